/*
 * Adds two flags to the offer pop-up: one makes BuildFromLayout post the loot-box notice, the
 * other lets StorePriority through to the base class. SetLootBoxFlags has to run before the build
 * to affect the notice. Clear and OnTimerEnded put back false and true, so the choice made for one
 * opening does not carry over to the next.
 */
#include "Src/Dialogs/Shop/ovLootboxPopupDialog.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

CLootboxPopupDialog::CLootboxPopupDialog(CGameData* gameData)
  : COfferPopupDialog("MysteryBoxPopup", EDialogID::MysteryBoxPopup, gameData), m_listener(gameData)
{
}

void CLootboxPopupDialog::SetLootBoxFlags(bool notify, bool storePriority)
{
  m_bNotify = notify;
  m_bStorePriority = storePriority;
}

bool CLootboxPopupDialog::BuildFromLayout()
{
  // The notice receives the address of a member, which is valid only as long as this dialog
  // exists.
  if (m_bNotify)
    ShowLootboxNotification(m_pOwner, kLootBoxNotificationFromPopup, &m_listener);
  if (SSaveData* record = m_pOwner ? m_pOwner->GetSaveData() : nullptr)
    record->lootBoxIntroDue = 0;
  return COfferPopupDialog::BuildFromLayout();
}

void CLootboxPopupDialog::AddLayoutRootObject(IObject* object)
{
  // Null and all other parts are left to the base class.
  if (!object || !Is(object->GetStringPropertyValue("UI_OfferPopupPart"), "Button_LootboxHelp")) {
    COfferPopupDialog::AddLayoutRootObject(object);
    return;
  }
  object->SetVisible(true);
  MakeButton(object, MakeButtonCallback([this] {
               CDialogArg arg;
               arg.m_iDialogId = EDialogID::LootBoxDisclosure;
               if (m_pDispatcher)
                 m_pDispatcher->Send(int(EUserEventType::ShowDialog), &arg);
             }),
             1);
}

void CLootboxPopupDialog::StorePriority(int priority)
{
  if (m_bStorePriority)
    COfferPopupDialog::StorePriority(priority);
}

void CLootboxPopupDialog::Clear()
{
  SetLootBoxFlags(false, true);
  COfferPopupDialog::Clear();
}

void CLootboxPopupDialog::OnTimerEnded() { SetLootBoxFlags(false, true); }

} // namespace Ovenfly
