/*
 * Adds a help button to the offer tile and keeps it on its dummy when the tile moves. Build runs
 * the base tile first, then wraps the help layout in a button and remembers the selection dummy
 * inside it. PlaceButton moves the buy button and then this one. Without a help layout the tile
 * works as a plain offer.
 */
#include "Src/Dialogs/Shop/ovMysteryBoxOffer.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly::Shop {

namespace L = Ulmara::Layout;
using L::IObject;

void CMysteryBoxOffer::Build()
{
  COfferLayout::Build();
  IObject* help = nullptr;
  for (IObject* object : ChildrenOf(m_pScene))
    if (Is(GetPropertyUIBuyDialogScreenPart(object), "Button_Help") && object->GetTypeID() == L::OBJECT_LAYOUT2D) {
      help = object;
      break;
    }
  if (!help)
    return;
  help->SetVisible(true);
  m_pHelpButton = new CButton(help->GetName(), help);
  // Forced: a new button already counts as available, and only a state
  // change shows its face and title.
  m_pHelpButton->SetState(Available, true);
  // Only the game data is captured, not the tile; a null pointer or a missing dispatcher makes a
  // press do nothing.
  CGameData* gameData = m_pGameData;
  m_pHelpButton->SetCallback(MakeButtonCallback([gameData] {
    CDialogArg arg;
    arg.m_iDialogId = EDialogID::LootBoxDisclosure;
    if (Ulmara::CEventDispatcher* dispatcher = gameData ? gameData->GetDispatcher() : nullptr)
      dispatcher->Send(int(EUserEventType::ShowDialog), &arg);
  }));
  m_buttons.push_back(m_pHelpButton);
  for (IObject* object : ChildrenOf(help))
    if (object->GetTypeID() == L::OBJECT_DUMMY && GetPropertySelectionZone(object)) {
      m_pHelpZone = object;
      break;
    }
  PlaceHelpButton();
}

void CMysteryBoxOffer::PlaceHelpButton()
{
  if (!m_pHelpButton || !m_pHelpZone)
    return;
  // The old hit area goes first, so the button answers only where the dummy now stands.
  m_pHelpButton->ClearHitQuads();
  m_pHelpButton->m_pSelectionZone = nullptr;
  m_pHelpButton->AddSelectionZone(m_pHelpZone, {0.0f, 0.0f}, {1.0f, 1.0f});
}

void CMysteryBoxOffer::PlaceButton()
{
  COfferLayout::PlaceButton();
  PlaceHelpButton();
}

} // namespace Ovenfly::Shop
