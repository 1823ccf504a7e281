/*
 * Shows one of two update notices, both kept in the same layout, and answers its buttons. Show
 * stores the mode and sends the request to open. While the layout loads, RequestStagedObjects
 * hides the roots and sorts them into two groups, building hidden buttons on the way.
 * BuildFromLayout then reveals the group that m_iMode selects. The mode has to be set before
 * loading starts, and Clear resets it, so each opening needs its own Show.
 */
#include "Src/Dialogs/Menu/ovUpdateGameVersionDialog.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/HUD/ovNoticeHud.h"
#include "Src/Dialogs/Kit/ovStagedLayout.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovPendingCalls.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovStoreRating.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr int kUpdateSet = 1, kDeclineSet = 0;

bool IsOneOf(const char* part, std::initializer_list<const char*> names)
{
  for (const char* name : names)
    if (Is(part, name))
      return true;
  return false;
}

} // namespace

CUpdateGameVersionDialog::CUpdateGameVersionDialog(CGameData* gameData)
  : CStagedLayoutDialog(kLayoutName, EDialogID::Updates, gameData)
{
  m_bLoadsInSteps = true;
  m_pLayoutResource = FindResource(kLayoutName);
}

CUpdateGameVersionDialog::~CUpdateGameVersionDialog() = default;

void CUpdateGameVersionDialog::Show(int mode)
{
  // Stored before the event goes out, so that whatever the event starts already finds the mode.
  m_iMode = mode;
  CDialogArg arg;
  arg.m_iDialogId = m_iKind;
  Ulmara::SEvent event{int(EUserEventType::ShowDialog), &arg};
  // The node's own dispatcher serves only when there is no owner. With no dispatcher the request
  // is dropped, but the mode stays stored.
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher)
    dispatcher->SendEvent(&event);
}

CUpdateGameVersionDialog::SGroup* CUpdateGameVersionDialog::CurrentGroup()
{
  return m_iMode == ModeNeeded ? &m_needed : m_iMode == ModeOptional ? &m_optional : nullptr;
}

CButton* CUpdateGameVersionDialog::BuildButton(IObject* container, ButtonCallback* action, int set)
{
  // The caller has already allocated the action, so refusing the object means deleting it here, or
  // it would leak.
  if (!IsContainerKind(container->GetTypeID())) {
    delete action;
    return nullptr;
  }
  auto* button = new CButton(container->GetName(), container);
  button->SelectSet(set);
  button->SetCallback(action);
  button->SetVisible(false);
  m_buttons.PushBack(button);
  return button;
}

int CUpdateGameVersionDialog::ModeOfPart(const char* part)
{
  if (IsOneOf(part, {"Needed_TitleText", "Needed_BodyText", "Needed_UpdateText", "Needed_Frame", "Needed_UpdateButton"}))
    return ModeNeeded;
  if (IsOneOf(part, {"Optional_TitleText", "Optional_BodyText", "Optional_UpdateText", "Optional_NoText",
                     "Optional_Frame", "Optional_UpdateButton", "Optional_NoButton"}))
    return ModeOptional;
  return ModeNone;
}

void CUpdateGameVersionDialog::Sort(IObject* object)
{
  const char* part = GetPropertyUIUpdateGameVersionPart(object);
  const int mode = ModeOfPart(part);
  if (mode == ModeNone)
    return;
  SGroup& group = mode == ModeNeeded ? m_needed : m_optional;
  // Makes a new action for each call, because BuildButton takes over the one it receives.
  const auto update = [this] { return MakeButtonCallback([this] { OnUpdate(); }); };
  CButton* button = nullptr;
  if (Is(part, "Needed_UpdateButton") || Is(part, "Optional_UpdateButton"))
    button = BuildButton(object, update(), kUpdateSet);
  else if (Is(part, "Optional_NoButton"))
    button = BuildButton(object, MakeButtonCallback([this] { OnDecline(); }), kDeclineSet);
  if (button)
    group.buttons.push_back(button);
  // A button's container is listed here as well as its button: RequestStagedObjects hid the
  // container, so BuildFromLayout has to show both.
  group.objects.push_back(object);
}

void CUpdateGameVersionDialog::RequestStagedObjects(const std::vector<IObject*>& roots)
{
  for (IObject* object : roots) {
    // Everything starts hidden, so parts of the other notice and objects with no known part stay
    // out of view.
    object->SetVisible(false);
    // The chosen notice's objects are read to their faces before its
    // buttons are built from them; the other notice is never loaded.
    if (m_iMode != ModeNone && ModeOfPart(GetPropertyUIUpdateGameVersionPart(object)) == m_iMode)
      RequestStagedTree({object});
    Sort(object);
  }
  if (SGroup* group = CurrentGroup())
    group->requested = true;
}

bool CUpdateGameVersionDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout || !layout->GetRoot())
    return false;
  // Clear undoes this with WakeHudButtons when a layout node existed.
  RestHudButtons(m_pOwner);
  if (!CBaseDialogNode::BuildFromLayout())
    return false;
  if (SGroup* group = CurrentGroup()) {
    for (CButton* button : group->buttons)
      button->SetVisible(true);
    for (IObject* object : group->objects)
      object->SetVisible(true);
  }
  return true;
}

void CUpdateGameVersionDialog::OnUpdate()
{
  QueuePendingCall(OpenStoreProductPageOrWarn);
  // With ModeNeeded the dialog stays open, and each further click queues the store page again.
  if (m_iMode == ModeOptional)
    Close(false);
}

void CUpdateGameVersionDialog::OnDecline() { Close(false); }

void CUpdateGameVersionDialog::Clear()
{
  // Read before the base's Clear, so that it describes the state before the teardown.
  const bool wasBuilt = m_pLayoutNode != nullptr;
  CBaseDialogNode::Clear();
  if (wasBuilt)
    WakeHudButtons(m_pOwner);
  // The groups only borrow their buttons and objects, so they are emptied along with the layout to
  // leave no stale pointers.
  m_needed = {};
  m_optional = {};
  m_iMode = ModeNone;
}

} // namespace Ovenfly
