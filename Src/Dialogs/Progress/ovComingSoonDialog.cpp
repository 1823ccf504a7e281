/*
 * Shows a notice in one of two layouts and, while the save's follow state is 0, a button that
 * opens a web page. A caller picks the layout first and then posts the opening, since the layout
 * cannot change once it is loaded. Building walks the layout's root objects, turns the marked
 * containers into buttons and remembers the parts that belong to the follow offer. Those parts are
 * shown or hidden together from the save, on opening, after a tap and when the followed event
 * arrives.
 */
#include "Src/Dialogs/Progress/ovComingSoonDialog.h"

#include <cstring>
#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Platform/System/Log.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutNodeParts.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovFacebookHelper.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"
#include "Src/Save/ovSaveDataView.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

// The game's page on the social network; its address follows the online
// settings' page pattern.
constexpr const char* kGamePageName = "SaucepanRushGame";

} // namespace

CComingSoonDialog::CComingSoonDialog(CGameData* gameData)
  : CBaseDialogNode("ComingSoonDialog", EDialogID::ComingSoon, gameData)
{
  // The handler is added under the dispatcher's lock, and the destructor removes it the same way,
  // so no event reaches a destroyed dialog.
  if (m_pDispatcher) {
    Platform::System::CriticalSectionLock lock(Ulmara::GetDispatcherLock());
    m_pDispatcher->AddHandler(this, int(EUserEventType::FacebookPageFollowed));
  }
}

CComingSoonDialog::~CComingSoonDialog()
{
  if (m_pDispatcher) {
    Platform::System::CriticalSectionLock lock(Ulmara::GetDispatcherLock());
    m_pDispatcher->RemoveHandler(this);
  }
}

void CComingSoonDialog::SetLayout(const char* name)
{
  // The loaded layout is released by the same resource it was requested by.
  if (m_bLoaded) {
    Platform::System::LogTagged("ComingSoon", "The layout stays while the dialog holds it");
    return;
  }
  // A null name clears the choice.
  m_pLayoutResource = name ? FindResource(name) : nullptr;
}

void CComingSoonDialog::Open()
{
  CDialogArg arg;
  arg.m_iDialogId = EDialogID::ComingSoon;
  // The owner's dispatcher comes first and the dialog's own is the fallback; with neither, nothing
  // is posted.
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher)
    dispatcher->Send(int(EUserEventType::ShowDialog), &arg);
}

void CComingSoonDialog::ShowForRestaurant()
{
  SetLayout(kRestaurantLayout);
  Open();
}

void CComingSoonDialog::ShowForMap()
{
  SetLayout(kMapLayout);
  Open();
}

bool CComingSoonDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return false;
  // The old node goes only after the layout was found, so a failed build leaves it in place. The
  // new one must exist before the walk, because each root object's button is handed to it.
  delete m_pLayoutNode;
  m_pLayoutNode = new CLayout2DNode(kLayoutNodeName, m_pLayoutResource);
  m_pFollowPiece = nullptr;
  for (IObject* object : layout->GetRoot()->GetChildren())
    AddLayoutRootObject(object);
  // Joined after the whole walk, when both the button and its dummy are known whatever their order
  // in the layout.
  AddButtonPiece(m_pFollowButton, m_pFollowPiece);
  m_pFollowPiece = nullptr;
  return true;
}

void CComingSoonDialog::AddLayoutRootObject(IObject* object)
{
  // The pointers from before the visit tell whether this root object produced a button: a changed
  // pointer means it was created during the visit, even from a nested object.
  CButtonNode* close = m_pClose;
  CButtonNode* follow = m_pFollowButton;
  VisitLayoutObject(*this, object, [this](IObject* visited) { AddObject(visited); });
  // A button built from this root object is drawn in its place.
  if (m_pClose != close)
    DrawButtonForObject(m_pLayoutNode, object, m_pClose);
  if (m_pFollowButton != follow)
    DrawButtonForObject(m_pLayoutNode, object, m_pFollowButton);
}

void CComingSoonDialog::AddObject(IObject* object)
{
  const char* part = GetPropertyUIRestUnlockScreenPart(object);
  const int kind = object->GetTypeID();
  const bool container = kind == L::OBJECT_LAYOUT2D || kind == L::OBJECT_CONTAINER;
  if (Is(part, "Button_Close") && container) {
    m_pClose = CreateButton("Button_Close", object, int(EUserEventType::CloseDialog), nullptr);
  } else if (Is(part, "NewsLetter")) {
    if (container) {
      m_pFollowContainer = object;
      // Event 0 and no argument: the work of a tap is done in OnPointerUp.
      m_pFollowButton = CreateButton("Button_NewsLetter", object, 0, nullptr);
    } else if (kind == L::OBJECT_TEXT) {
      m_pFollowText = object;
    } else if (kind == L::OBJECT_DUMMY) {
      m_pFollowPiece = object;
    }
  }
}

void CComingSoonDialog::RefreshFollowParts()
{
  SSaveDataView* view = m_pOwner ? m_pOwner->GetSaveView() : nullptr;
  // Without an owner or a save view the offer stays hidden.
  const bool shown = view && view->SocialFollowState() == 0;
  if (m_pFollowButton)
    m_pFollowButton->SetVisible(shown);
  for (IObject* object : {m_pFollowContainer, m_pFollowText})
    if (object)
      object->SetVisible(shown);
}

void CComingSoonDialog::OnShow() { RefreshFollowParts(); }

bool CComingSoonDialog::OnPointerUp(const Vector2& point)
{
  // Counts as a tap only if the press began on the button and the release is still over it.
  if (m_pFollowButton && m_pFollowButton->IsVisible() && m_pFollowButton->m_state == Pressed &&
      m_pFollowButton->HitTest(point)) {
    if (IsInternetAvailable()) {
      // Marked at once: the page itself never reports back.
      if (SSaveDataView* view = m_pOwner->GetSaveView())
        view->SocialFollowState() = 1;
      m_pOwner->SetSaveDirty();
      OpenFacebookPage(kGamePageName);
    } else {
      IDialogManager* dialogs = m_pOwner->GetDialogManager();
      // The offline notice is held back while a currency dialog is on top.
      if (!dialogs || !CCurrencyManager::IsCurrencyDialogId(dialogs->GetTopDialogKind())) {
        CDialogArg arg;
        arg.m_iDialogId = EDialogID::CurrencyNoInternet;
        m_pOwner->GetDispatcher()->Send(int(EUserEventType::ShowDialog), &arg);
      }
    }
    m_pFollowButton->OnPointerUp(point);
    // After a successful tap the state is 1, so this hides the offer; offline it is still 0 and
    // the button stays.
    RefreshFollowParts();
    return true;
  }
  return m_bVisible && CBaseDialogNode::OnPointerUp(point);
}

void CComingSoonDialog::Clear()
{
  CBaseDialogNode::Clear();
  // These point into the layout and to buttons the base has just cleared, so none may outlive this
  // call.
  m_pFollowContainer = m_pFollowText = m_pFollowPiece = nullptr;
  m_pFollowButton = m_pClose = nullptr;
}

void CComingSoonDialog::OnEvent(const Ulmara::SEvent* event)
{
  if (event && event->id == int(EUserEventType::FacebookPageFollowed))
    RefreshFollowParts();
}

} // namespace Ovenfly
