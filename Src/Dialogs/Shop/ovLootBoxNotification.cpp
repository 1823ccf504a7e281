/*
 * Posts the loot-box notice and opens the two dialogs that belong to it. A level-up event goes
 * from CLootBoxLevelUpHandler to MaybeShowLootboxNotification, which checks the saved state and
 * marks it before ShowLootboxNotification sends the notice. A tap reported to
 * CLootBoxNotificationListener opens the MysteryBoxPopup dialog directly, while LootBoxIntro is
 * requested through the dispatcher or brought forward. When the game data or a service they depend
 * on is absent, the functions return without an error.
 */
#include "Src/Dialogs/Shop/ovLootBoxNotification.h"

#include <mutex>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Game/ovGameData.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

namespace {

constexpr const char* kNotificationPhrase = "LOOTBOX_NOTIFICATION";
// The test against it is "<=", so level 7 is the first that qualifies.
constexpr int kMinimumXPLevel = 6;
constexpr int32_t kLootboxesEnabledBit = 32;
constexpr int32_t kNotificationPosted = 1;

} // namespace

void ShowLootboxNotification(CGameData* gameData, int seconds, CNotificationArgListener* listener)
{
  Ulmara::CEventDispatcher* dispatcher = gameData ? gameData->GetDispatcher() : nullptr;
  if (!dispatcher)
    return;
  // The argument is a local object, so a receiver must not keep its address after this function
  // returns.
  CNotificationArg arg;
  arg.m_iNotificationKind = 2;
  arg.m_text = kNotificationPhrase;
  arg.m_iShowTime = seconds;
  // The same constant that OnNotificationAction compares its action with.
  arg.m_iValue = kLootBoxNotificationAction;
  arg.m_pListener = listener;
  dispatcher->Send(int(EUserEventType::ShowNotification), &arg);
}

void MaybeShowLootboxNotification(CGameData* gameData)
{
  SSaveData* save = gameData ? gameData->GetSaveData() : nullptr;
  CIntArrayInfoSaver* info = gameData ? gameData->GetInfoSaver() : nullptr;
  if (!save || !info || save->xpLevel <= kMinimumXPLevel)
    return;
  if (!(info->FlagWordGroup().Get(CIntArrayInfoSaver::kFlagWordIndex) & kLootboxesEnabledBit))
    return;
  SInfoValuePair& state = info->LootBoxIntroGroup();
  if (state.Get(0) > 0)
    return;
  // Marked before the notice is sent, so a second call, even one made while the notice is being
  // handled, stops at the test above.
  state.SetFirst(kNotificationPosted);
  ShowLootboxNotification(gameData, kLootBoxNotificationAfterLevel, nullptr);
}

void OpenLootBoxDialog(CGameData* gameData)
{
  IDialogManager* dialogs = gameData ? gameData->GetDialogManager() : nullptr;
  Ulmara::CEventDispatcher* dispatcher = gameData ? gameData->GetDispatcher() : nullptr;
  // An open dialog blocks the request, but a missing dialog manager does not: the event is then
  // sent without that check.
  if (!dispatcher || (dialogs && dialogs->IsDialogOpen(EDialogID::LootBoxIntro)))
    return;
  CDialogArg arg;
  arg.m_iDialogId = EDialogID::LootBoxIntro;
  dispatcher->Send(int(EUserEventType::ShowDialog), &arg);
}

// Tries three cases in order: already on top, nothing to do; open but covered, moved to the front;
// otherwise, requested through the dispatcher. The middle case needs the concrete CDialogManager,
// so another implementation of the interface falls through to the request.
void BringLootBoxDialogUp(CGameData* gameData)
{
  IDialogManager* dialogs = gameData ? gameData->GetDialogManager() : nullptr;
  if (dialogs && dialogs->IsTopDialog(EDialogID::LootBoxIntro))
    return;
  // The manager leaves an open dialog where it is on a show request, so the
  // box would open unseen under the other dialog.
  if (auto* manager = dynamic_cast<CDialogManager*>(dialogs); manager && manager->IsDialogOpen(EDialogID::LootBoxIntro)) {
    manager->BringDialogToFront(EDialogID::LootBoxIntro);
    return;
  }
  Ulmara::CEventDispatcher* dispatcher = gameData ? gameData->GetDispatcher() : nullptr;
  if (!dispatcher)
    return;
  CDialogArg arg;
  arg.m_iDialogId = EDialogID::LootBoxIntro;
  dispatcher->Send(int(EUserEventType::ShowDialog), &arg);
}

void ShowLootboxPopup(CGameData* gameData, bool notify)
{
  IDialogManager* dialogs = gameData ? gameData->GetDialogManager() : nullptr;
  if (!dialogs || dialogs->IsDialogOpen(EDialogID::MysteryBoxPopup))
    return;
  auto* popup = dynamic_cast<CBaseDialogNode*>(dialogs->FindDialog(EDialogID::MysteryBoxPopup));
  if (!popup)
    return;
  // The flags must be in place before RequestOpen, since CLootboxPopupDialog reads the notify flag
  // while it builds. A pop-up without this interface still opens, just without flags.
  if (auto* flags = dynamic_cast<ILootBoxPopup*>(popup))
    flags->SetLootBoxFlags(notify, false);
  popup->RequestOpen();
}

void CLootBoxNotificationListener::OnNotificationAction(int action)
{
  if (action != kLootBoxNotificationAction)
    return;
  if (INotificationManager* notifications = m_pGameData ? m_pGameData->GetNotificationManager() : nullptr)
    notifications->LeaveOneSecondMore();
  // Passing false keeps a pop-up opened from the notice from posting the notice again.
  ShowLootboxPopup(m_pGameData, false);
}

// Registers a raw pointer to this object, which the destructor takes back under the same lock. The
// destructor reaches the dispatcher through the game data, so the game data must outlive the
// handler.
CLootBoxLevelUpHandler::CLootBoxLevelUpHandler(CGameData* gameData) : m_pGameData(gameData)
{
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    dispatcher->AddHandler(this, int(EUserEventType::NewLevelReached));
  }
}

CLootBoxLevelUpHandler::~CLootBoxLevelUpHandler()
{
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    dispatcher->RemoveHandler(this);
  }
}

void CLootBoxLevelUpHandler::OnEvent(const Ulmara::SEvent* event)
{
  if (!event || event->id != int(EUserEventType::NewLevelReached) || !m_pGameData)
    return;
  const int screen = m_pGameData->m_iCurrentAppStateKind;
  // The maps run their own check on this event; a level posts at its end.
  if (IsMapScreen(screen) || screen == GameScreen)
    return;
  MaybeShowLootboxNotification(m_pGameData);
}

} // namespace Ovenfly
