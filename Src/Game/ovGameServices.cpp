// Services of the central object that the platform, the screens and the
// dialogs call at their own moments: store purchases, suspension and
// resumption, occasions and small bookkeeping on the record.
#include "Src/Game/ovGameData.h"

#include "Platform/Store/TransactionId.h"
#include "Platform/System/Log.h"
#include "RVS/Manager.h"
#include "Framework/Core/Saves/ulSaveModule.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Game/ovBillingHandler.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameClock.h"
#include "Src/Game/ovGameConfig.h"
#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovSocialBridges.h"
#include "Src/Game/ovUpdateCheck.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Managers/RVSWrapper/ovOfferStates.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "Src/Game/ovTimeValue.h"
#include "ZarN/ZAudioController.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <tinyxml2.h>
#include <utility>

namespace Ovenfly {
namespace {

// Amounts of one pack and the codes under which GrantPurchase reports them to the server manager.
struct SStorePack {
  int coins;
  int gems;
  int coinsCode; // 0: not reported
  int gemsCode;
};

// The row position is the pack number handed in with a purchase. The codes do not follow the
// positions (pack 5 reports coins as 6, pack 7 as 5), so a new row needs its codes chosen
// explicitly.
constexpr SStorePack kStorePacks[] = {
    {700, 2, 0, 0},          {2500, 10, 1, 8},     {8000, 35, 2, 9},     {15000, 60, 3, 10},
    {35000, 125, 4, 11},     {100000, 300, 6, 12}, {100000, 750, 7, 7},  {1000000, 5000, 5, 13},
};
constexpr int kPackCount = int(std::size(kStorePacks));

// Result-message kinds of a purchase and of the come-back reward.
constexpr int kBoughtCoins = 0;
// These kinds are row positions in kMessageKinds of ovGameEvents.cpp and have to change together
// with that table.
constexpr int kBoughtGems = 1;
constexpr int kBoughtCoinsAndGems = 2;
constexpr int kComeBackKind = 4;
// An amount of gems, unlike the message kinds above it.
constexpr int kComeBackGems = 5;

constexpr int kFirstPurchaseGroup = 5; // info word 68185
// Offers need some progress: more than this many positive words of the
// record's progress range.
constexpr int kOfferProgressFirstWord = 131;
// Together with the first word this covers words 131 to 230 of the record.
constexpr int kOfferProgressWords = 100;
// Compared with a strict greater-than, so ten positive words are enough and nine are not.
constexpr int kOfferProgressNeeded = 9;
constexpr size_t kFirstPurchaseIndex = 1;

// A map entry's name beyond this many characters names its occasion.
constexpr size_t kMapNamePrefix = 19;
// Two hours in seconds.
constexpr int32_t kNotificationSpanMinimum = 7200;

// 0..1; anything else, a broken float included, reads as the nearer end.
float Unit(float value) { return value > 1.0f ? 1.0f : value > 0.0f ? value : 0.0f; }

// Cuts the first 19 characters: a name of 25 characters leaves its last 6. A name of 19 characters
// or fewer is returned whole, so the result is empty only for an empty name.
std::string OccasionOfMap(const std::string& name)
{
  return name.size() > kMapNamePrefix ? name.substr(kMapNamePrefix) : name;
}

// One pack's amount; an index the table lacks grants nothing.
int PackAmount(int pack, bool gems)
{
  // Guards the table index. Pack 3 gives 15000 coins or 60 gems, while pack 8 is logged and gives
  // 0.
  if (pack < 0 || pack >= kPackCount) {
    Platform::System::LogTagged("GameData", "store pack %d unknown", pack);
    return 0;
  }
  return gems ? kStorePacks[pack].gems : kStorePacks[pack].coins;
}

} // namespace

// The match is exact and case-sensitive, so "EN" is not found. Several codes share one id, such as
// "pt" and "br" with 16. A null or unknown code gives kNoLanguage.
int LanguageFromCode(const char* code)
{
  static const struct {
    const char* code;
    int id;
  } kCodes[] = {{"en", 1}, {"us", 1}, {"uk", 1}, {"de", 2},      {"fr", 3},       {"ca", 3},  {"es", 5},
                {"la", 5}, {"it", 7}, {"nl", 8}, {"se", 13},     {"ru", 9},       {"jp", 10}, {"pl", 11},
                {"cz", 12}, {"tr", 14}, {"pt", 16}, {"br", 16},  {"ms", 17},      {"lt", 22}, {"zh-Hans", 18},
                {"zh-Hant", 19}, {"id", 20}, {"ko", 21}};
  for (const auto& row : kCodes)
    if (code && std::strcmp(code, row.code) == 0)
      return row.id;
  return kNoLanguage;
}

// Folds the ids 0, 4, 6 and 15 into 1, 3, 5 and 16, which are ids that LanguageFromCode can
// return. Other values pass through unchanged.
int NormalizeLanguage(int language)
{
  switch (language) {
  case 0: return 1;
  case 4: return 3;
  case 6: return 5;
  case 15: return 16;
  default: return language;
  }
}

// Takes one purchase from the store, grants it once and has it written. True tells the store to
// leave the transaction open, and CompleteSavedPurchases confirms a granted one later. False is
// returned only after a grant without a save module, when there is no write to wait for.
bool CGameData::ProcessPurchaseResult(int coinsPack, int gemsPack, int status, const char* message,
                                      const char* productId, const char* receipt)
{
  if (!m_bInitialised) {
    // The first update after Init grants it; until that grant is written
    // the store must keep the transaction open, or a quit loses it.
    m_keptPurchases.push_back({coinsPack, gemsPack, status, message ? message : "", productId ? productId : "",
                               receipt ? receipt : ""});
    if (m_pSaveModule)
      SetSaveDirty();
    return true;
  }
  if (!m_pSaveData) {
    if (m_pSaveModule)
      SetSaveDirty();
    // Nothing was credited, so the store must not complete the transaction.
    return true;
  }
  // The message parameter carries the transaction id, which is what marks and lists are keyed by.
  // Without an id a repeated delivery cannot be recognised.
  const std::string transaction = message ? message : "";
  // This test stands before any grant. A transaction still in one of the waiting lists is not
  // added again, because IsPurchaseCredited is false until it has left both.
  if (!transaction.empty() && HoldsPurchaseCredit(transaction)) {
    // Handed back by the store after its grant: completed once the grant is
    // on disk, never granted again.
    if (IsPurchaseCredited(transaction))
      m_savingPurchases.push_back(transaction);
    return true;
  }
  // Only 0 and 2 lead to a grant. Every other status leaves here with no event posted and no mark
  // set.
  if (status != 0 && status != 2)
    return true;
  if (RVSWrapper::RVSManager* wrapper = RVSWrapper::GetGameBackend())
    if (RVSWrapper::COfferStates* states = wrapper->GetOfferStates(); states && !states->GetInAppPurchased())
      states->SetInAppPurchased(true);
  if (m_pInfoSaver) {
    SInfoValuePair& first = m_pInfoSaver->Group(kFirstPurchaseGroup);
    if (first.Get(kFirstPurchaseIndex) != 1)
      first.Set(kFirstPurchaseIndex, 1);
  }
  CStringArg arg(productId ? productId : "");
  Post(int(EUserEventType::InAppPurchased), &arg);
  GrantPurchase(coinsPack, gemsPack, status);
  if (!m_pSaveModule)
    return false;
  // The store hears of the fulfilment only once the grant is on disk, and
  // the grant and the transaction's mark go there in one write.
  SetSaveDirty();
  // The mark has to be in the record before SaveThrough runs. Were it added afterwards, a quit
  // between two writes could leave the grant on disk without its mark, and the store's next
  // delivery would be granted again.
  if (!transaction.empty()) {
    MarkPurchaseCredited(transaction);
    m_unsavedPurchases.push_back(transaction);
  }
  // The result may be ignored: if the save is held or blocked, the dirty flag set above and the
  // unsaved list let a later save carry the purchase.
  SaveThrough();
  return true;
}

// Puts the transaction at the front of the remembered marks. An id that cannot be parsed or is
// already held changes nothing, so repeated calls do not push out older marks.
void CGameData::MarkPurchaseCredited(const std::string& transactionId)
{
  const std::optional<Platform::Store::TransactionId> id = Platform::Store::TransactionId::FromText(transactionId);
  if (!id || HoldsPurchaseCredit(transactionId))
    return;
  // Both records need the mark. A level that is left brings back the level-start copy, and without
  // the mark there the same purchase could be granted again.
  for (SSaveData* record : {m_pSaveData, GetLevelStartRecord()}) {
    if (!record)
      continue;
    // The oldest mark goes: its purchase was completed long before.
    std::memmove(record->creditedPurchases[1], record->creditedPurchases[0],
                 sizeof record->creditedPurchases - sizeof record->creditedPurchases[0]);
    // Newest first: the move above shifted the others back by one place and freed slot 0. It has
    // to be memmove, as the two ranges overlap. The id's bytes must fit the 16 bytes of a slot.
    std::memcpy(record->creditedPurchases[0], id->bytes.data(), id->bytes.size());
  }
  SetSaveDirty();
}

// Answers from memory, so it is true as soon as the mark is set, before any write. Use
// IsPurchaseCredited when the disk matters. An id whose mark has been pushed out reads as not
// held.
bool CGameData::HoldsPurchaseCredit(const std::string& transactionId) const
{
  const std::optional<Platform::Store::TransactionId> id = Platform::Store::TransactionId::FromText(transactionId);
  if (!id || !m_pSaveData)
    return false;
  for (const uint8_t(&mark)[16] : m_pSaveData->creditedPurchases)
    if (std::memcmp(mark, id->bytes.data(), sizeof mark) == 0)
      return true;
  return false;
}

// Stricter than HoldsPurchaseCredit: the mark must exist and the transaction must have left both
// waiting lists. After a restart the lists start without it, so a mark loaded with the record
// counts as written.
bool CGameData::IsPurchaseCredited(const std::string& transactionId) const
{
  auto waiting = [&transactionId](const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), transactionId) != list.end();
  };
  return HoldsPurchaseCredit(transactionId) && !waiting(m_unsavedPurchases) && !waiting(m_savingPurchases);
}

// The blocking counterpart of the normal path: it marks the transaction, writes and waits for the
// outcome. With a save module present, true means the mark has been written. It grants nothing
// itself.
bool CGameData::WritePurchaseCredit(const std::string& transactionId)
{
  if (!m_pSaveData || !Platform::Store::TransactionId::FromText(transactionId))
    return false;
  if (IsPurchaseCredited(transactionId))
    return true;
  MarkPurchaseCredited(transactionId);
  // Without a save module nothing is ever written, so nothing waits.
  if (!m_pSaveModule)
    return true;
  // A retry after a refused save finds the transaction still listed, and this test keeps it from
  // being listed twice.
  if (std::find(m_unsavedPurchases.begin(), m_unsavedPurchases.end(), transactionId) == m_unsavedPurchases.end())
    m_unsavedPurchases.push_back(transactionId);
  // On refusal the transaction stays in the unsaved list, so the next permitted save takes it
  // along.
  if (!SaveThrough())
    return false;
  // The record's pending count and failure flag describe this write only after the module has
  // finished, so they are read after the wait.
  m_pSaveModule->WaitUntilIdle();
  const Ulmara::SSaveRecord* record = m_pSaveModule->FindRecord(m_saveDataName);
  if (!record || record->writeFailed || record->pendingSaves != 0)
    return false;
  // Leaving the id in the list would make CompleteSavedPurchases confirm it as well, and
  // IsPurchaseCredited would go on answering false.
  m_savingPurchases.erase(std::remove(m_savingPurchases.begin(), m_savingPurchases.end(), transactionId),
                          m_savingPurchases.end());
  return true;
}

// Turns pack numbers into amounts and queues one message, and ShowMessage adds them to the
// balance. A negative pack means that currency was not bought. Status 0 with coin pack 1 and gem
// pack 1 queues 2500 coins and 10 gems as one message of kind 2.
void CGameData::GrantPurchase(int coinsPack, int gemsPack, int status)
{
  if (!m_bInitialised || !m_pSaveData || (status != 0 && status != 2))
    return;
  // With status 2 the pack numbers are the amounts themselves.
  auto grant = [&](int pack, bool gems) {
    if (pack < 0)
      return 0;
    // With status 2 a value of 300 grants 300 directly, and nothing is reported to the server
    // manager.
    if (status == 2)
      return pack;
    const int amount = PackAmount(pack, gems);
    // Pack 0 has no codes and is left out of the report, as is an index beyond the table.
    if (pack >= 1 && pack < kPackCount && m_pServerManager)
      m_pServerManager->ReportPurchase(gems ? kStorePacks[pack].gemsCode : kStorePacks[pack].coinsCode, amount);
    return amount;
  };
  const int coins = grant(coinsPack, false);
  const int gems = grant(gemsPack, true);
  if (coinsPack >= 0)
    QueueResultMessage(gemsPack >= 0 ? kBoughtCoinsAndGems : kBoughtCoins, coins, gemsPack >= 0 ? gems : 0, 0, true,
                       true);
  else if (gemsPack >= 0)
    QueueResultMessage(kBoughtGems, 0, gems, 0, true, true);
}

// The list is emptied by the exchange before the loop starts, so a purchase kept while the loop
// runs goes into a new list and does not disturb the iteration.
void CGameData::ProcessPendingPurchase()
{
  if (!m_bInitialised)
    return;
  // Each grant queues its transaction for completion once written.
  for (const SKeptPurchase& kept : std::exchange(m_keptPurchases, {}))
    ProcessPurchaseResult(kept.coins, kept.gems, kept.status, kept.message.c_str(), kept.product.c_str(),
                          kept.receipt.c_str());
}

// Waits until the main record has no save outstanding and its write has not failed. After a
// failure the transactions stay listed, and a later successful save releases them.
void CGameData::CompleteSavedPurchases()
{
  if (m_savingPurchases.empty() || !m_pSaveModule)
    return;
  const Ulmara::SSaveRecord* record = m_pSaveModule->FindRecord(m_saveDataName);
  if (!record || record->pendingSaves > 0 || record->writeFailed)
    return;
  auto* store = dynamic_cast<CBillingHandler*>(Zarn::BillingImpl::CurrentHandler);
  for (const std::string& transaction : std::exchange(m_savingPurchases, {}))
    if (store)
      store->ConfirmPurchase(transaction);
}

// Null when there is no current state or when it is not a screen, so callers have to test the
// result.
IAppStateScreen* CGameData::GetCurrentScreen() { return dynamic_cast<IAppStateScreen*>(GetCurrentAppState()); }

void CGameData::OnEnterBackground()
{
  m_bNoSuspension = false;
  m_bWelcomeTested = false;
  if (m_pAchievementManager)
    m_pAchievementManager->OnSuspend();
  // The time is stamped only after a state beyond the start screen has loaded. A suspension during
  // startup thus keeps the earlier stamp. It must come before ScheduleNotifications, which counts
  // the offer's minutes from it.
  if (m_pSaveData && m_iCurrentAppStateKind != StartScreen && g_bGameScreenLoaded) {
    m_pSaveData->lastSuspension.SetToGameTime();
    m_pSaveData->twoWeeksArmed = 1;
  }
  if (m_pServerManager)
    m_pServerManager->OnPause();
  if (m_pCurrencyManager)
    m_pCurrencyManager->OnPause();
  // The backend can exist without its manager, so both are tested before the pause is passed on.
  if (RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend();
      backend && backend->GetManager() && !OnlinePartsOwned())
    backend->GetManager()->OnPause();
  // Only marks the record as changed; no write is requested in this method.
  if (m_pSaveModule && m_pSaveData)
    SetSaveDirty();
  IAppStateScreen* screen = GetCurrentScreen();
  if (m_pDialogManager && m_pDialogManager->SuspendBlur() && screen)
    screen->SetSceneVisible(true);
  if (m_pDialogManager)
    m_pDialogManager->EndSliderDrag();
  ScheduleNotifications();
  if (m_pDialogManager && m_pDialogManager->HasOpenDialogs())
    m_pDialogManager->SuspendTopDialog();
  if (screen)
    screen->OnSuspend();
  m_bAppActive = false;
}

void CGameData::ScheduleNotifications()
{
  if (!m_pSaveData || !m_pMainDictionary || !m_pMainDictionary->pDictionary)
    return;
  SSaveData& data = *m_pSaveData;
  const int32_t now = GameSecondsNow();
  auto text = [this](const char* phrase) {
    const char* found = m_pMainDictionary->GetText(phrase);
    return std::string(found ? found : "");
  };
  // The number links a notification to its NOTIFICATION_TITLE_n and NOTIFICATION_BODY_n phrases. A
  // body passed in replaces the phrase, which number 5 uses to insert the item's name.
  auto schedule = [&](int n, double delay, const std::string* body = nullptr) {
    const std::string number = std::to_string(n);
    const std::string title = text(("NOTIFICATION_TITLE_" + number).c_str());
    const std::string plain = body ? *body : text(("NOTIFICATION_BODY_" + number).c_str());
    ScheduleLocalNotification(title.c_str(), delay, plain.c_str());
  };

  // One day in seconds; the next call uses fourteen days.
  schedule(1, 86400.0);
  schedule(3, 1209600.0);
  const int64_t minutes = (int64_t(now) - data.lastSuspension.seconds) / 60;
  // The minutes since the suspension are taken off and one is added. With 60 minutes left and 10
  // gone, 51 minutes remain, or 3060 seconds. An offer already over would give a negative delay,
  // which is passed as 0.
  const int64_t offer = (int64_t(m_iOfferMinutes) - minutes + 1) * 60;
  schedule(4, double(offer > 0 ? offer : 0));
  if (m_pChallengeManager)
    schedule(6, m_pChallengeManager->GetNotificationDelay());
  // The interior item whose upgrade ends first, by its phrase.
  const std::string itemPhrase(data.textArrays[2], strnlen(data.textArrays[2], sizeof data.textArrays[2]));
  // Without a phrase for the stored item there is no name to show, and notification 5 is not
  // scheduled.
  if (const char* item = m_pMainDictionary->GetText(itemPhrase.c_str())) {
    const std::string body = FormatText(text("NOTIFICATION_BODY_5").c_str(), item);
    schedule(5, double(int64_t(data.earliestEnvUpgradeEnd) - now), &body);
  }
  // The second upgrade notice needs the first end still ahead and the last more than two hours
  // after it. Ends 3600 and 14400 seconds from now are 10800 apart, so the delay is 14400.
  // Otherwise the delay passed is 0.
  const bool spread = data.earliestEnvUpgradeEnd > now &&
                      int64_t(data.latestEnvUpgradeEnd) - data.earliestEnvUpgradeEnd > kNotificationSpanMinimum;
  schedule(2, spread ? double(int64_t(data.latestEnvUpgradeEnd) - now) : 0.0);
}

void CGameData::OnEnterForeground()
{
  if (m_pFacebook)
    m_pFacebook->ProcessPendingAction();
  if (m_pServerManager) {
    m_pServerManager->OnResume();
    ResumeClockShift(m_startTickSeconds, m_startGameTime);
  }
  if (m_pCurrencyManager)
    m_pCurrencyManager->OnResume();
  if (RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend(); backend && !OnlinePartsOwned())
    backend->OnResume();
  NotifyCompanionResumed();
  if (m_pAchievementManager)
    m_pAchievementManager->OnResume();
  // Picks up a rating reward noted in the record; ProcessResultMessages queues its message in the
  // next update and clears the note.
  if (m_pSaveData)
    m_bRateReward = m_pSaveData->ratingRewardPending != 0;
  if (m_pDialogManager && m_pDialogManager->HasOpenDialogs())
    m_pDialogManager->ResumeTopDialog();
  if (IAppStateScreen* screen = GetCurrentScreen())
    screen->OnResume();
  // Set before the event, so listeners of ResumeGame already find the game active.
  m_bAppActive = true;
  Post(int(EUserEventType::ResumeGame));
}

// With reload the list is read anew from the configuration, without it the present list is only
// filtered. In both cases an empty result falls back to the occasion of the saved map, so the list
// can stay empty only if that map is not found.
void CGameData::UpdateOccasions(bool reload)
{
  if (reload) {
    m_occasions.clear();
    WithXmlFile(kGameConfig, [this](const tinyxml2::XMLElement* root) {
      const tinyxml2::XMLElement* list = root ? root->FirstChildElement("Occasions") : nullptr;
      Xml::ForEachChild(list, "Occasion", [this](const tinyxml2::XMLElement* e) {
        // An occasion counts while its start lies in the past and its end in the future.
        if (SecondsSinceDate(e->Attribute("Start")) > 0.0 && SecondsSinceDate(e->Attribute("End")) < 0.0)
          m_occasions.push_back(Xml::Text(e, "Name"));
      });
    });
  }
  // An occasion that has a map of its own is shown by that map.
  if (!m_occasions.empty())
    for (const SAppStateEntry& entry : m_appStates) {
      auto same = std::find(m_occasions.begin(), m_occasions.end(), OccasionOfMap(entry.name));
      if (same != m_occasions.end())
        m_occasions.erase(same);
    }
  if (m_occasions.empty())
    if (const SAppStateEntry* saved = GetAppStateEntry(SelectionKind(m_pSaveView ? m_pSaveView->SelectionState() : 0)))
      m_occasions.push_back(OccasionOfMap(saved->name));
  if (m_pHUD)
    m_pHUD->SelectOccasionEffect();
}

// Replaces the whole list; a null or empty name leaves it empty. The name must not point into
// m_occasions, for instance a result of GetFirstOccasionName, because the list is cleared before
// the name is read.
void CGameData::SetOccasion(const char* name)
{
  m_occasions.clear();
  if (name && *name)
    m_occasions.emplace_back(name);
}

// The pointer belongs to the first list entry and holds only until m_occasions changes. Null means
// there is no occasion.
const char* CGameData::GetFirstOccasionName() const
{
  return m_occasions.empty() ? nullptr : m_occasions.front().c_str();
}

std::string CGameData::GetContentPackName(const char* occasion)
{
  std::string name;
  FormatString(name, "Customers_%s", occasion ? occasion : "");
  return name;
}

void CGameData::RefreshHolidayDialog()
{
  if (m_pDialogManager && !m_occasions.empty())
    m_pDialogManager->RefreshHolidayOccasion(m_occasions.front().c_str());
}

void CGameData::ApplySoundVolume()
{
  // Muting sends 0 to the sound group and leaves the saved volume as it was, so the player's
  // setting returns when the sound is unmuted.
  if (m_pSoundLoader && m_pSaveData)
    Zarn::SetSoundGroupVolume(0, m_pSoundLoader->IsMuted() ? 0.0f : Unit(m_pSaveData->sfxVolume));
}

void CGameData::ApplyMusicSetting()
{
  if (m_pMusicPlayer && m_pSaveData) {
    m_pMusicPlayer->m_fMusicSetting = Unit(m_pSaveData->musicVolume);
    m_pMusicPlayer->ApplyVolume();
  }
}

void CGameData::ApplyLevelAndVolumes()
{
  if (m_pSaveView)
    StepXPCursors(m_pSaveView->ExperienceLevel() + 1);
  ApplyMusicSetting();
  ApplySoundVolume();
}

void CGameData::MarkIncomeReady()
{
  if (!m_pSaveData)
    return;
  const uint32_t now = uint32_t(GameSecondsNow());
  for (SLocationSave& block : m_pSaveData->locations) {
    const int32_t start = block.idleIncomeStart.seconds;
    // Added as unsigned because signed overflow is undefined in C++. A start of 1000 with a period
    // of 600 is ready from 1600 on.
    const int32_t end = int32_t(uint32_t(start) + uint32_t(block.idleIncomePeriod));
    // A start of 0 or less means no income is running, and a block already marked ready is left
    // untouched.
    if (start > 0 && int32_t(now) >= end && block.idleIncomeReady == 0)
      block.idleIncomeReady = 1;
  }
}

void CGameData::RefreshTimedState()
{
  if (m_pMainDictionary && m_pMainDictionary->pDictionary)
    GetOffersMan()->UpdateOfferNotifications("");
  MarkIncomeReady();
  SetSaveDirty();
}

void CGameData::UpdateGeneratingCoins(int level)
{
  // A level beyond the last one of the location is ignored, so callers may pass the number that
  // follows the final level.
  if (!m_pLocationData || level > m_pLocationData->GetLevelCount())
    return;
  std::string name;
  // Level 7 of location 3 reads "Level_07_Loc03".
  FormatString(name, "Level_%02d_Loc%02d", level, m_iCurrentLocation);
  WithXmlFile(name.c_str(), [this](const tinyxml2::XMLElement* root) {
    SLocationSave* block = GetCurrentLocationSave();
    if (!root || !block)
      return;
    const int coins = Xml::Int(root, "GeneratingCoins");
    // The stored value only rises: with 40 stored, a level worth 55 replaces it and one worth 30
    // does not. Replaying an early level thus cannot lower the idle income.
    if (coins > block->idleIncomeValue) {
      block->idleIncomeValue = coins;
      SetSaveDirty();
    }
  });
}

void CGameData::StoreSocialId()
{
  const std::string id = m_pFacebook ? m_pFacebook->GetFacebookId() : std::string();
  if (!id.empty() && m_pSaveData) {
    char* field = m_pSaveData->textArrays[1];
    const size_t size = sizeof m_pSaveData->textArrays[1];
    // The whole field is cleared first, so a shorter id leaves no tail of a longer one. An id that
    // fills the field has no terminating zero, so readers must limit their length.
    std::memset(field, 0, size);
    std::memcpy(field, id.data(), std::min(id.size(), size));
    SetSaveDirty();
  }
  // Reported even when there was no id to store.
  if (m_pServerManager)
    m_pServerManager->SetSocialIdStored();
}

void CGameData::OnRestaurantMapEntered()
{
  if (m_pFacebook)
    PostFacebookRefresh();
  ShowWaitingUpdateQuestion();
}

void CGameData::QueueComeBackReward()
{
  const int64_t serverTime = m_pServerManager ? m_pServerManager->GetServerTime() : 0;
  // A server time of 0 or less is treated as unknown: the reward is still queued, but the record
  // keeps its earlier reward time.
  if (serverTime > 0 && m_pSaveData) {
    m_pSaveData->lastTwoWeeksReward = int32_t(uint32_t(uint64_t(serverTime)));
    SetSaveDirty();
  }
  QueueResultMessage(kComeBackKind, 0, kComeBackGems, 0, true, true);
}

void CGameData::ResetProgressState()
{
  m_bScreenEntered = false;
  m_bLevelUpPending = false;
  m_pendingLevelUps.clear();
  if (m_pSaveView)
    m_pSaveView->ExperienceLevel() = 1;
  m_pCurrentXPLevel = m_pNextXPLevel = nullptr;
  // The cursors point into m_xpLevels: the current one at the row numbered 1, the next at the row
  // behind it, or null if there is none. If no row has number 1, FindXPCursors chooses them.
  for (auto row = m_xpLevels.begin(); row != m_xpLevels.end(); ++row)
    if (row->Nr == 1) {
      m_pCurrentXPLevel = &*row;
      if (std::next(row) != m_xpLevels.end())
        m_pNextXPLevel = &*std::next(row);
      break;
    }
  if (!m_pCurrentXPLevel)
    FindXPCursors();
  if (m_pAchievementManager)
    m_pAchievementManager->ResetFromSave();
  if (m_bInitialised && m_pSpecialOfferMachines) {
    // Cleared before loading, so nothing from the earlier progress survives beside the machines
    // loaded for each location.
    m_pSpecialOfferMachines->Clear();
    for (const SLocation& location : m_locations)
      m_pSpecialOfferMachines->Load(location.Nr);
  }
  if (m_pDialogManager)
    m_pDialogManager->ResetProgressFlags();
}

// A level without a row takes the experience of the last row, so levels past the table keep its
// final value. An empty table gives 0.
int CGameData::GetLevelXP(int level) const
{
  for (const SXPLevel& row : m_xpLevels)
    if (int(row.Nr) == level)
      return row.XP;
  return m_xpLevels.empty() ? 0 : m_xpLevels.back().XP;
}

// Only the second value is kept; ScheduleNotifications reads it as the minutes left of the offer.
void CGameData::SetOfferValues(int, int second) { m_iOfferMinutes = second; }

// Counts the positive words from 131 to 230 and needs at least ten of them. Without a record the
// answer is no.
bool CGameData::HasEnoughProgressForOffers() const
{
  if (!m_pSaveData)
    return false;
  int positive = 0;
  for (int word = kOfferProgressFirstWord; word < kOfferProgressFirstWord + kOfferProgressWords; ++word)
    if (*m_pSaveData->Word(word) > 0)
      ++positive;
  return positive > kOfferProgressNeeded;
}

void CGameData::RecheckOffers()
{
  if (m_pOffersManager)
    m_pOffersManager->Refresh();
}

} // namespace Ovenfly
