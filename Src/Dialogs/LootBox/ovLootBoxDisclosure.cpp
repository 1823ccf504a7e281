/*
 * Shows a help page straight from its layout and closes it through a Back button. Loading asks for
 * each root object, and AddLayoutRootObject then picks out the root that becomes the button. The
 * button belongs to the dialog's list, so m_pBack only borrows it.
 */
#include "Src/Dialogs/LootBox/ovLootBoxDisclosure.h"

#include "Framework/Layout/ulLayout2D.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly {

namespace {

constexpr int kCloseSet = 1;

} // namespace

CButton* AddLootBoxCloseButton(CBaseDialogNode& dialog, IObject* container)
{
  auto* button = new CButton(container->GetName(), container);
  button->SetState(Available);
  button->SelectSet(kCloseSet);
  // The callback keeps a reference to the dialog, so the button must not outlive it.
  button->SetCallback(MakeButtonCallback([&dialog] { dialog.Close(false); }));
  dialog.m_buttons.PushBack(button);
  return button;
}

CLootBoxDisclosure::CLootBoxDisclosure(CGameData* gameData)
  : CStagedLayoutDialog(kLayoutName, EDialogID::LootBoxDisclosure, gameData)
{
  m_bLoadsInSteps = true;
  m_pLayoutResource = FindResource(kLayoutName);
}

CLootBoxDisclosure::~CLootBoxDisclosure() = default;

void CLootBoxDisclosure::RequestStagedObjects(const std::vector<IObject*>& roots)
{
  for (IObject* object : roots)
    RequestStaged(object);
}

bool CLootBoxDisclosure::BuildFromLayout()
{
  Ulmara::Layout::CLayout2D* layout = GetLayout();
  return layout && layout->GetRoot() && CBaseDialogNode::BuildFromLayout();
}

void CLootBoxDisclosure::AddLayoutRootObject(IObject* object)
{
  // The first match wins; a further "Button_Back" makes no second button.
  if (!m_pBack && object->GetTypeID() == Ulmara::Layout::OBJECT_LAYOUT2D &&
      Is(GetPropertyUILootBoxDisclosurePart(object), "Button_Back"))
    m_pBack = AddLootBoxCloseButton(*this, object);
}

void CLootBoxDisclosure::Clear()
{
  CBaseDialogNode::Clear();
  // The pointer must not outlast the button, and only a null m_pBack lets the next build bind
  // again.
  m_pBack = nullptr;
}

} // namespace Ovenfly
