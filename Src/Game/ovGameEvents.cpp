// The central object's game events, its per-frame update with auto-saving,
// result messages and timed dialogs, and the coins of served customers.
#include "Src/Game/ovGameData.h"
#include "ZarN/ZMath.h"

#include "Framework/Core/Saves/ulSaveModule.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovPlatformResults.h"
#include "Src/Game/ovReturnRewards.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovAchievementEvents.h"

#include <algorithm>
#include <memory>
#include <cmath>

namespace Ovenfly {
namespace {

// The periods below share the unit of dt and are tested with a strict greater-than, so a timer
// standing exactly at 2.0 waits for one more frame.
constexpr float kSaveCooldown = 2.0f;
constexpr float kWelcomePeriod = 2.0f;
constexpr float kHolidayPeriod = 2.0f;
constexpr float kListingPeriod = 3.0f;
constexpr float kServerMessageDelay = 1.0f;

// An index into kMessageKinds: it has to follow the RATE_FINISHED row if rows are moved.
constexpr int kRateRewardKind = 3;
constexpr int kTipCountingRestaurant = 5;

// Tells MessageBody which amounts of the message fill the placeholders of the body, and in what
// order.
enum EAmounts { None, Coins, Gems, CoinsGems, CoinsGemsThird };
// Zero is a real sound number in the table, so silence needs a value below it.
constexpr int kNoSound = -1;

// Title and body are phrase ids that ShowMessage looks up in a dictionary, not text for the
// player.
struct SMessageKind {
  const char* title;
  const char* body;
  EAmounts amounts;
  int sound;
};

// The position of a row is its message kind, so the order is a contract: kinds 0 to 2 are
// purchases, 3 the rating reward, 4 the come-back reward, 5 and 6 server points, 20 the failed
// transaction. A row inserted in the middle shifts the constants here and in ovGameServices.cpp.
const SMessageKind kMessageKinds[kResultMessageKinds] = {
    {"BUY_FINISHED_COINS_TITLE", "BUY_FINISHED_COINS_BODY", Coins, 1},
    {"BUY_FINISHED_GEMS_TITLE", "BUY_FINISHED_GEMS_BODY", Gems, 0},
    {"BUY_FINISHED_COINS_AND_GEMS_TITLE", "BUY_FINISHED_COINS_AND_GEMS_BODY", CoinsGems, 58},
    {"RATE_FINISHED_TITLE", "RATE_FINISHED_BODY", None, kNoSound},
    {"COME_BACK_REWARD_TITLE", "COME_BACK_REWARD_BODY", None, 0},
    {"POINTS_FROM_SERVER_TITLE", "POINTS_FROM_SERVER_BODY", Coins, 1},
    {"POINTS_FROM_SERVER_TITLE", "POINTS_FROM_SERVER_BODY_GEMS", Gems, 0},
    {"NO_INTERNET", "CONNECT_TO_INTERNET", None, kNoSound},
    {"TWITTER_ERROR_TITLE", "TWITTER_ERROR_MESSAGE", None, kNoSound},
    {"TWITTER_FOLLOWED_TITLE", "TWITTER_FOLLOWED_BODY", Coins, 1},
    {"TWITTER_FOLLOWED_TITLE", "TWITTER_FOLLOWED_BODY_GEMS", Gems, 0},
    {"INFO", "FACEBOOK_INVITED_MESSAGE", None, kNoSound},
    {"FB_CONNECTED_TITLE", "FB_CONNECTED_BODY", Coins, 1},
    {"FB_CONNECTED_TITLE", "FB_CONNECTED_BODY_GEMS", Gems, 0},
    {"FB_PAGE_FOLLOWED_TITLE", "FB_PAGE_FOLLOWED_BODY_GEMS", Gems, 0},
    {"FB_PAGE_LIKED_TITLE", "FB_PAGE_LIKED_BODY", Coins, 1},
    {"FB_PAGE_LIKED_TITLE", "FB_PAGE_LIKED_BODY_GEMS", Gems, 0},
    {"INFO", "FB_INVITED_MESSAGE_GEMS", None, kNoSound},
    {"FB_BONUS_FOR_INVITE_TITLE", "FB_BONUS_FOR_INVITE_BODY", None, 58},
    {"NO_MORE_OFFERS_TITLE", "NO_MORE_OFFERS_BODY", None, kNoSound},
    {"TRANSACTION_FAILED_TITLE", "TRANSACTION_FAILED_BODY", None, kNoSound},
    {"TRANSACTION_RESTORED_TITLE", "TRANSACTION_RESTORED_BODY", None, kNoSound},
    {"DIALOGUE_COPIED_TITLE", "DIALOGUE_COPIED_NOTE", None, kNoSound},
    {"INFO", "LOAD_CORRUPT", None, kNoSound},
    {"CONGRATULATION", "BRAMOL_OFFER", CoinsGems, 58},
    {"SUBSCRIPTION_SUCCEEDED_TITLE", "SUBSCRIPTION_SUCCEEDED_BODY", None, kNoSound},
    {"SUBSCRIPTION_FAILED_TITLE", "SUBSCRIPTION_FAILED_BODY", None, kNoSound},
    {"NO_VIDEO_AVAILABLE_TITLE", "NO_VIDEO_AVAILABLE_MESSAGE", None, kNoSound},
    {"BUY_FINISHED_COINS_AND_GEMS_TITLE", "BUY_FINISHED_COINS_GEMS_CUPCAKES_BODY", CoinsGemsThird, 58},
};
// Its body comes from the second dictionary.
constexpr int kTransactionFailedKind = 20;

// Server points wait for the cloud dialogs.
bool WaitsForCloudDialogs(int kind) { return kind == 5 || kind == 6; }

// Turns a missing dictionary or an unknown phrase into an empty string, because constructing
// std::string from a null pointer is undefined.
std::string Phrase(const SLoadedDictionary* dictionary, const char* id)
{
  const char* text = dictionary ? dictionary->GetText(id) : nullptr;
  return text ? text : "";
}

// Indexes the table without a check of its own; ProcessResultMessages has already tested the range
// of the kind. A message of kind 2 with 700 coins and 2 gems puts 700 into the first placeholder
// and 2 into the second.
std::string MessageBody(const std::string& phrase, const SResultMessage& m)
{
  switch (kMessageKinds[m.kind].amounts) {
  case Coins: return FormatNumbers(phrase.c_str(), {m.coins});
  case Gems: return FormatNumbers(phrase.c_str(), {m.gems});
  case CoinsGems: return FormatNumbers(phrase.c_str(), {m.coins, m.gems});
  case CoinsGemsThird: return FormatNumbers(phrase.c_str(), {m.coins, m.gems, m.third});
  case None: break;
  }
  return phrase;
}

// The interrupted-level record (restaurant, level, experience, challenge
// word; its time): the next start reports the level from it.
constexpr int kInterruptedLevelWords[] = {68196, 68197, 68198, 68199, 68181};

// The options the player sets are theirs whatever becomes of the level, and
// a suspension's note of the level must reach the next start: the
// level-start copy, which a left or ended level comes back to, takes them
// as they are now.
void KeepInLevelStart(const SSaveData& live, SSaveData& levelStart)
{
  // Balances and progress are deliberately absent from this list: copying them would carry what
  // the level earned so far into the record that a left level returns to.
  levelStart.sfxVolume = live.sfxVolume;
  levelStart.musicVolume = live.musicVolume;
  levelStart.language = live.language;
  levelStart.languageChosen = live.languageChosen;
  for (const int word : kInterruptedLevelWords)
    *levelStart.Word(word) = *live.Word(word);
}

} // namespace

void CGameData::OnEvent(const Ulmara::SEvent* event)
{
  if (!event)
    return;
  // The argument object is recognised by m_iKind before each static_cast below, since the cast
  // itself checks nothing. An event without a matching argument skips the part that needs one.
  const Ulmara::CEventArgs* args = event->args;
  switch (EUserEventType(event->id)) {
  case EUserEventType::AppStateLoaded:
    if (args && args->m_iKind == CDialogArg::kKind && static_cast<const CDialogArg*>(args)->m_iStateId != StartScreen)
      g_bGameScreenLoaded = true;
    // Notifications never carry over from one screen to the next.
    if (m_pNotificationManager)
      m_pNotificationManager->Clear();
    if (m_pTutorialsManager)
      m_pTutorialsManager->LoadAllTutorials(false);
    break;
  case EUserEventType::OfferOpened:
  case EUserEventType::OfferTimeEnded: {
    if (!args || args->m_iKind != COfferArg::kKind)
      break;
    const auto* offer = static_cast<const COfferArg*>(args);
    if (offer->m_iOfferKind != COfferArg::kOccasionOffer)
      break;
    // The end of an occasion rebuilds the list from the configuration, while an opening offer
    // replaces the list with its own id. An opening offer with an empty id leaves the current list
    // in place.
    if (event->id == int(EUserEventType::OfferTimeEnded)) {
      UpdateOccasions(true);
      ClearOccasionWelcomeBits();
      break;
    }
    if (!offer->m_id.empty())
      SetOccasion(offer->m_id.c_str());
    // The pack is requested before UpdateOccasions, which drops a name that has a map of its own
    // and may put another in its place. The holiday text set afterwards therefore uses the name
    // left at the front, which can differ from the one requested here.
    RequestContentPack(GetFirstOccasionName());
    UpdateOccasions(false);
    if (m_bInitialised && m_pDialogManager && GetFirstOccasionName())
      m_pDialogManager->SetHolidayText(GetFirstOccasionName());
    break;
  }
  case EUserEventType::DialogClosed:
    // The timers restart only when no dialog is left open, so the welcome check and the holiday
    // attempts leave a full period of quiet after the last one closes.
    if (!m_pDialogManager || !m_pDialogManager->HasOpenDialogs())
      m_fWelcomeTimer = m_fHolidayTimer = m_fHolidayBonusTimer = 0.0f;
    break;
  case EUserEventType::OffersRefresh:
    if (m_pOffersManager && m_pOffersManager->IsHoliday()) {
      // This pointer refers to a string inside m_occasions. UpdateOccasions(true) clears that
      // list, so the pointer must not be read after the call.
      const char* occasion = GetFirstOccasionName();
      if (occasion && *occasion)
        UpdateOccasions(true);
      ClearOccasionWelcomeBits();
    } else {
      RequestContentPack(GetFirstOccasionName());
    }
    break;
  default: break;
  }
}

// Repeated calls are cheap once the pack is ready, as the download starts only for a pack that can
// be fetched and is not there yet. A null or empty occasion asks for nothing.
void CGameData::RequestContentPack(const char* occasion)
{
  if (!occasion || !*occasion || !m_pServerManager)
    return;
  const std::string pack = GetContentPackName(occasion);
  if (m_pServerManager->CanDownloadContentPack(pack.c_str()) && !m_pServerManager->IsContentPackReady(pack.c_str()))
    m_pServerManager->DownloadContentPack(pack.c_str());
}

// The store is made by its factory at the first call that needs it. If the factory gives null, the
// next call asks it again.
IStore* CGameData::GetStore()
{
  if (!m_pStore && m_parts.store)
    m_pStore = m_parts.store(*this);
  return m_pStore;
}

// Before initialisation the answer is false without touching GetStore, so asking too early does
// not create the store.
bool CGameData::IsStoreAvailable()
{
  IStore* store = m_bInitialised ? GetStore() : nullptr;
  return store && store->IsAvailable();
}

bool CGameData::TutorialBlocks() const { return m_pTutorialsManager && m_pTutorialsManager->IsBlocking(); }

bool CGameData::IsDialogOpen(int kind) const { return m_pDialogManager && m_pDialogManager->IsDialogOpen(kind); }

// Runs one frame, and the order matters. Store and platform results come in first, then
// AutoSaveTick may write the record and clear m_bSaveDirty, which ProcessResultMessages tests
// further down in the same call. Purchases kept from before initialisation are granted just ahead
// of the step that confirms written ones.
void CGameData::Update(float dt)
{
  if (IStore* store = GetStore())
    store->PumpResults();
  PollPlatformResults();
  AutoSaveTick(dt);

  const bool dialogsOpen = m_pDialogManager && m_pDialogManager->HasOpenDialogs();
  // The notice waits until the player is off the game screen or a dialog is open there. The flag
  // is cleared before the busy test, so a cloud save in progress at that moment drops the notice
  // instead of delaying it.
  if (m_bCloudPlaying && (m_iCurrentAppStateKind != GameScreen || dialogsOpen)) {
    m_bCloudPlaying = false;
    if (!m_pServerManager || !m_pServerManager->IsCloudSaveBusy())
      ShowDialog(EDialogID::ICloudPlaying);
  }

  if (m_pSoundLoader)
    m_pSoundLoader->Update(dt);
  if (m_pAchievementManager)
    m_pAchievementManager->UpdatePlayTime(dt);
  if (m_pTutorialsManager)
    m_pTutorialsManager->Update(dt);
  // The countdown is fed after the offers have advanced, so it shows the end of the offer that is
  // current in this frame.
  if (m_pOffersManager) {
    m_pOffersManager->Update(dt);
    m_iOfferCountdownEnd = m_pOffersManager->GetCurrentOfferEnd();
    m_countdown.Update(STimeValue{m_iOfferCountdownEnd, 0});
  }

  CheckPauseOnFocusLoss();
  if (m_pServerManager && m_pServerManager->IsRunning())
    m_pServerManager->Update(dt);
  if (m_pCurrencyManager)
    m_pCurrencyManager->Update(dt);
  // The same ownership test guards the pause and resume calls in ovGameServices.cpp; the three
  // must agree, or the backend would be driven in one phase and skipped in another.
  if (RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend(); backend && !OnlinePartsOwned())
    backend->Update(dt);

  // A pending mode of 1 or 2 is held while there is no application state, a tutorial blocks or a
  // holiday dialog is open. It is reset to 0 after one attempt, even without a dialog manager.
  if ((m_iUpdatesMode == 1 || m_iUpdatesMode == 2) && HasAppState(m_iCurrentAppStateKind) && !TutorialBlocks() &&
      !IsDialogOpen(EDialogID::HolidayDailyBonus) && !IsDialogOpen(EDialogID::HolidayDialog)) {
    if (m_pDialogManager)
      m_pDialogManager->ShowUpdates(m_iUpdatesMode);
    m_iUpdatesMode = 0;
  }

  ProcessResultMessages(dt);

  m_fWelcomeTimer += dt;
  if (m_fWelcomeTimer > kWelcomePeriod) {
    m_fWelcomeTimer = 0.0f;
    CheckWelcomeBonus();
    CheckTwoWeeksReward();
  }

  ShowPendingCloudLoaded();
  ProcessPendingPurchase();
  // Follows ProcessPendingPurchase because a purchase granted there may enter m_savingPurchases at
  // once. It is confirmed here as soon as the save module reports the record written, which can be
  // several frames later.
  CompleteSavedPurchases();
  ShowPendingUnlockDialog();
  if (m_pChallengeManager)
    m_pChallengeManager->Update(dt);

  // The iterator advances only when the entry stays, since erase already returns the next one. A
  // dialog that cannot open starts over: with a period of 5, a refused attempt is followed by the
  // next one more than 5 later.
  for (auto entry = m_timedDialogs.begin(); entry != m_timedDialogs.end();) {
    entry->elapsed += dt;
    if (entry->elapsed > entry->period) {
      entry->elapsed = 0.0f;
      if (m_pDialogManager && m_pDialogManager->TryOpen(entry->kind)) {
        entry = m_timedDialogs.erase(entry);
        continue;
      }
    }
    ++entry;
  }

  // Time does not count while the updates dialog is open. The flag is not cleared here, so
  // attempts repeat each period for as long as it stays set.
  if (m_bHolidayDialog && !IsDialogOpen(EDialogID::Updates)) {
    m_fHolidayTimer += dt;
    if (m_fHolidayTimer > kHolidayPeriod) {
      m_fHolidayTimer = 0.0f;
      if (m_pDialogManager)
        m_pDialogManager->TryOpenHoliday();
    }
  }
  if (m_bHolidayBonus && !IsDialogOpen(EDialogID::Updates)) {
    m_fHolidayBonusTimer += dt;
    if (m_fHolidayBonusTimer > kHolidayPeriod) {
      m_fHolidayBonusTimer = 0.0f;
      if (m_pDialogManager)
        m_pDialogManager->TryShowHolidayDailyBonus();
    }
  }

  m_fListingTimer += dt;
  // The timer keeps growing while the store is unavailable, so after a long outage the retry comes
  // in the first frame that finds the store ready. IsStoreAvailable has just obtained the store,
  // which is why GetStore is used below without a null test.
  if (m_fListingTimer > kListingPeriod && IsStoreAvailable()) {
    m_fListingTimer = 0.0f;
    if (m_pServerManager && m_pServerManager->RetryFailedProductListings())
      GetStore()->RequestProductListing();
  }
}

// Alternates between two phases. While m_bSaveCooldown is false the timer runs; once it is true a
// save is due, the timer rests and each tick tries to write until SaveIfAllowed succeeds.
void CGameData::AutoSaveTick(float dt)
{
  if (!m_bSaveCooldown) {
    // The request lifts the timer to its limit, and adding dt carries it over: 2.0 plus 0.016 is
    // above 2.0, so the save is due in the same tick. A request made while a save is already due
    // waits and shortens the next cooldown.
    if (g_bSaveAtOnce) {
      g_bSaveAtOnce = false;
      g_fAutoSaveTimer = kSaveCooldown;
    }
    g_fAutoSaveTimer += dt;
    if (g_fAutoSaveTimer > kSaveCooldown) {
      m_bSaveCooldown = true;
      g_fAutoSaveTimer = 0.0f;
    }
  }
  // With nothing dirty SaveIfAllowed refuses and the save stays due, so the first change after a
  // quiet spell is written at the next tick without a new wait.
  if (m_bSaveCooldown && SaveIfAllowed())
    m_bSaveCooldown = false;
}

// The ordinary way to disk, closed during a running level and while a hold or blocker is set. True
// means a write was requested, and the dirty flag is cleared only then.
bool CGameData::SaveIfAllowed()
{
  if (!m_bSaveDirty || !m_pSaveModule || InRunningLevel() || m_bSaveHold || m_bSaveBlocker[0] || m_bSaveBlocker[1])
    return false;
  SaveNow();
  m_bSaveDirty = false;
  return true;
}

// Writes without waiting for the autosave and also works inside a level, where it stores the
// level-start record in place of the live one. It does not ask whether anything is dirty. False
// means that no write was requested, so the unsaved purchases stay listed for a later save.
bool CGameData::SaveThrough()
{
  if (!m_bInitialised || !m_pSaveModule || !m_pSaveData || m_bSaveHold || m_bSaveBlocker[0] || m_bSaveBlocker[1])
    return false;
  SSaveData* levelStart = InUnfinishedLevel() ? GetLevelStartRecord() : nullptr;
  if (!levelStart) {
    SaveNow();
    m_bSaveDirty = false;
    return true;
  }
  KeepInLevelStart(*m_pSaveData, *levelStart);
  // The module copies the record when asked to write it, so the live one is
  // back in place before anything else runs.
  const auto live = std::make_unique<SSaveData>(*m_pSaveData);
  *m_pSaveData = *levelStart;
  m_pSaveModule->Save(m_saveDataName, 0);
  *m_pSaveData = *live;
  // Tutorial completions are kept across a restored level: their own record
  // holds nothing of the level's progress.
  m_pSaveModule->Save(m_tutorialsSaveDataName, 0);
  // MarkPurchaseCredited puts its marks into the level-start record as well, so the record just
  // written holds them and the transactions may move on. m_bSaveDirty is left alone here, because
  // the live record itself has not been written.
  m_savingPurchases.insert(m_savingPurchases.end(), m_unsavedPurchases.begin(), m_unsavedPurchases.end());
  m_unsavedPurchases.clear();
  return true;
}

// Outside a level this is the ordinary save, which also returns false when nothing is dirty.
bool CGameData::SaveBeforeEnd()
{
  if (!InUnfinishedLevel() || !GetLevelStartRecord())
    return SaveIfAllowed();
  // Written even when nothing is dirty: a pause lets the autosave write the
  // live record, with what the level earned so far.
  return SaveThrough();
}

// Null means that there is no second record to keep in step: the game screen is not current, or it
// has no level-start copy. Callers that change a balance or a purchase mark have to apply it to
// both records.
SSaveData* CGameData::GetLevelStartRecord()
{
  IAppStateScreen* screen = m_iCurrentAppStateKind == GameScreen ? GetCurrentScreen() : nullptr;
  return screen ? screen->GetLevelStartSave() : nullptr;
}

void CGameData::SaveNow()
{
  if (!m_pSaveModule)
    return;
  m_pSaveModule->Save(m_saveDataName, 0);
  m_pSaveModule->Save(m_tutorialsSaveDataName, 0);
  // A purchase passes from m_unsavedPurchases to m_savingPurchases when its write is requested,
  // and CompleteSavedPurchases confirms it when that write is done. Moving it before the save
  // request would let an earlier finished write vouch for it.
  m_savingPurchases.insert(m_savingPurchases.end(), m_unsavedPurchases.begin(), m_unsavedPurchases.end());
  m_unsavedPurchases.clear();
}

void CGameData::ProcessResultMessages(float dt)
{
  if (m_bRateReward && m_pSaveData) {
    // Both the flag and the record's pending field are cleared, because OnEnterForeground raises
    // the flag again from that field and the reward would be queued a second time.
    m_bRateReward = false;
    m_pSaveData->ratingRewardPending = 0;
    m_pSaveData->rateUsLeft = 0;
    QueueResultMessage(kRateRewardKind, 0, 0, 0, true, false);
  }
  // The cloud dialogs hold server points back, and a little longer.
  if (IsDialogOpen(EDialogID::ICloud) || IsDialogOpen(EDialogID::ICloudLoaded))
    m_fServerMessageDelay = 0.0f;
  else
    m_fServerMessageDelay += dt;

  // Messages wait until the record that credits them is written.
  if (m_bSaveDirty || (m_pServerManager && m_pServerManager->IsWalletDialogOnTop()))
    return;
  for (auto message = m_resultMessages.begin(); message != m_resultMessages.end();) {
    // A held message is stepped over rather than stopping the loop, so later messages that may be
    // shown now can overtake it.
    const bool held = (InRunningLevel() && !message->inLevel) ||
                      (WaitsForCloudDialogs(message->kind) && !(m_fServerMessageDelay > kServerMessageDelay));
    // The range test comes before the table is indexed, here and in the methods called below.
    if (held || message->kind < 0 || message->kind >= kResultMessageKinds) {
      ++message;
      continue;
    }
    // Restarting the delay spaces server messages out: with kinds 5 and 6 both queued, the first
    // is shown and the second is held until more than 1.0 has passed.
    if (WaitsForCloudDialogs(message->kind))
      m_fServerMessageDelay = 0.0f;
    ShowMessage(*message);
    ClearResultMessage(*message);
    const int sound = kMessageKinds[message->kind].sound;
    if (sound != kNoSound && m_pSoundLoader)
      m_pSoundLoader->PlayUISound(unsigned(sound), 0);
    // The entry goes last, since the sound lookup above still reads its kind. Erase yields the
    // next position, so the loop has no increment on this path.
    message = m_resultMessages.erase(message);
  }
}

// Puts the message on screen and then, if it carries a credit, adds its amounts to the balance.
// Purchases queued by GrantPurchase are credited here. The caller guarantees a valid kind.
void CGameData::ShowMessage(const SResultMessage& message)
{
  const SMessageKind& kind = kMessageKinds[message.kind];
  const SLoadedDictionary* bodies = message.kind == kTransactionFailedKind ? m_pSecondDictionary : m_pMainDictionary;
  const std::string title = Phrase(m_pMainDictionary, kind.title);
  const std::string body = MessageBody(Phrase(bodies, kind.body), message);
  const std::string ok = Phrase(m_pMainDictionary, "OK");
  ShowMessageDialog(title.c_str(), body.c_str(), ok.c_str(), nullptr);
  SetBusyIndicator(false);

  // The effects come ahead of the exit for a third amount, so they play for such messages too.
  // That exit skips the coin and gem credit and both calls to the server manager.
  if (m_pHUD)
    m_pHUD->PlayEarnEffects(message.coins > 0, message.gems > 0);
  // A third amount is credited where it belongs (the cupcakes).
  if (message.third > 0)
    return;
  if (message.credit) {
    if (message.coins > 0)
      AddCoins(message.coins, true, true);
    if (message.gems > 0)
      AddGems(message.gems, true, true);
    // The level-start copy is what a left level comes back to: the credit
    // is kept there as well.
    if (SSaveData* levelStart = GetLevelStartRecord()) {
      // Negative amounts count as zero, matching the tests before AddCoins and AddGems. If 700
      // coins are shown in the middle of a level, both records receive them, and leaving the level
      // does not take them back.
      levelStart->coins = AddedBalance(levelStart->coins, std::max(0, message.coins));
      levelStart->gems = AddedBalance(levelStart->gems, std::max(0, message.gems));
    }
    if (m_pServerManager)
      m_pServerManager->ReducePendingAmounts(message.coins, message.gems);
  }
  if (m_pServerManager)
    m_pServerManager->OnResultMessageShown();
}

// Keeps one entry per kind. A second call with another period returns the existing entry with its
// old period and elapsed time. The pointer refers into m_timedDialogs and is dead once that entry
// is erased.
STimedDialog* CGameData::AddTimedDialog(float period, int kind)
{
  for (STimedDialog& entry : m_timedDialogs)
    if (entry.kind == kind)
      return &entry;
  return &m_timedDialogs.emplace_back(STimedDialog{period, 0.0f, kind});
}

// Ends a wait from outside and tells the dialog manager. An entry whose dialog opened in Update is
// erased there without this notice, and a kind that is not waiting does nothing.
void CGameData::RemoveTimedDialog(int kind)
{
  auto entry = std::find_if(m_timedDialogs.begin(), m_timedDialogs.end(),
                            [kind](const STimedDialog& e) { return e.kind == kind; });
  if (entry == m_timedDialogs.end())
    return;
  if (m_pDialogManager)
    m_pDialogManager->OnTimerEnded(kind);
  m_timedDialogs.erase(entry);
}

bool CGameData::HasTimedDialog(int kind) const
{
  return std::any_of(m_timedDialogs.begin(), m_timedDialogs.end(),
                     [kind](const STimedDialog& e) { return e.kind == kind; });
}

void CGameData::SetUIActive(bool active)
{
  m_bUIActive = active;
  if (m_pDialogManager)
    m_pDialogManager->SetButtonsActive(active);
  // Each of the four selectors is passed in a call of its own; HUD buttons outside them are not
  // touched here.
  if (m_pHUD)
    for (unsigned selector : {2u, 4u, 128u, 256u})
      m_pHUD->SetButtonActive(active, selector);
}

void CGameData::ShowPendingUnlockDialog()
{
  // The request waits for the screen it was made for and for tutorials to finish. It is withdrawn
  // before the dialog is shown, so it is served once.
  if (m_iUnlockLocation > 0 && m_iUnlockScreenKind == m_iCurrentAppStateKind && !TutorialBlocks()) {
    if (m_pDialogManager)
      m_pDialogManager->SetUnlockLocation(m_iUnlockLocation);
    m_iUnlockLocation = -1;
    m_iUnlockScreenKind = 9;
    ShowDialog(EDialogID::UnlockLocation);
  }
  // Exactly 0.0 stands for nothing pending, so a value of zero is not handed to the screen. The
  // value is dropped after the attempt even if the current state is not a screen.
  if (m_fUnlockValue != 0.0f && HasAppState(m_iCurrentAppStateKind)) {
    if (IAppStateScreen* screen = GetCurrentScreen())
      screen->ReceiveValues(m_fUnlockValue, m_iUnlockNumber);
    m_fUnlockValue = 0.0f;
  }
}

void CGameData::ShowPendingCloudLoaded()
{
  if (m_bCloudLoaded && HasAppState(m_iCurrentAppStateKind)) {
    ShowDialog(EDialogID::ICloudLoaded);
    m_bCloudLoaded = false;
  }
}

void CGameData::CheckPauseOnFocusLoss()
{
  // Reading and clearing happen in one exchange, so a focus loss reported between a separate read
  // and write cannot be wiped out.
  const bool lost = g_bFocusLost.exchange(false);
  if (!lost && !m_bPausePending)
    return;
  const bool loadingShown = m_pLoadingScreen && m_pLoadingScreen->IsShown();
  if (InRunningLevel() && !loadingShown) {
    // A blocking tutorial postpones the pause through m_bPausePending, and later frames come back
    // here until the tutorial ends and no dialog is open. With the level-start dialog on top
    // nothing is postponed.
    if (TutorialBlocks()) {
      if (!m_pDialogManager || !m_pDialogManager->IsTopDialog(EDialogID::LevelStart))
        m_bPausePending = true;
    } else if (!m_pDialogManager || !m_pDialogManager->HasOpenDialogs()) {
      ShowDialog(EDialogID::Pause);
      m_bPausePending = false;
    }
  } else if (m_iCurrentAppStateKind == EnvUpgrades && !m_bPausePending && m_pLocationData) {
    // With no pause pending, getting this far means the focus was lost just now, so the interior
    // is told once per loss.
    m_pLocationData->OnInteriorFocusLost();
  }
}

void CGameData::CollectCustomerCoins(int customerId)
{
  unsigned coins = 0;
  unsigned tip = 0;
  // A non-null state also proves that m_pLocationData exists, which the lines below rely on. Null
  // means there was nothing to collect, and no event is posted.
  void* state = m_pLocationData ? m_pLocationData->TakeCustomerCoins(customerId, coins, tip) : nullptr;
  if (!state)
    return;
  const unsigned total = coins + tip;
  // Rounded up after both rates are applied: 20 coins and a tip of 5 at rates 1.0 and 1.5 make
  // 37.5, which gives 38 experience.
  const int experience = Zarn::SaturatingCast<int>(
      std::ceil(double(total) * m_pLocationData->GetLevelXPRate() * m_pLocationData->GetRestaurantXPRate()));
  if (m_iCurrentLocation == kTipCountingRestaurant)
    if (SLocationSave* block = GetLocationSave(kTipCountingRestaurant))
      block->levelStatistic3 += float(tip);
  // The coins go to the earnings of the level, not to the balance. They are added before the
  // event, so its listeners find the new totals.
  m_pLocationData->AddLevelEarnings(total, coins, tip, experience);
  Post(int(EUserEventType::EarnedLevelCoins));
  AddXP(experience, true);
  if (tip == 0 && m_pTasksManager)
    m_pTasksManager->OnTipMissed();
  IAchievementManager* achievements = GetAchievementsMan();
  achievements->AddProgress(kEarnCoinsAchievement, total);
  achievements->SaveCounters();
  CObjectArg arg(state);
  Post(int(EUserEventType::CoinsTakenFromCustomer), &arg);
}

// Works through the global pointer because it has no object of its own, and does nothing until the
// game is initialised.
void CGameData::OnResolutionChanged()
{
  CGameData* game = g_pGameData;
  if (!game || !game->m_bInitialised)
    return;
  game->Post(int(EUserEventType::ResolutionChanged));
  if (game->m_pDialogManager && game->m_pDialogManager->MarkResolutionChanged())
    if (IAppStateScreen* screen = game->GetCurrentScreen())
      screen->SetSceneVisible(true);
}

} // namespace Ovenfly
