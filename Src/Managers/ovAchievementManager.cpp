/*
 * Counts what the player does and completes an achievement when its saved progress reaches the
 * configured target. The constructor reads the targets first and then restores the running
 * counters from the save. Game events, level results and purchases reach the On methods, which
 * change progress through AddProgress or SetProgress or call CompleteAchievement directly; that
 * method writes the final value and sends the notification. Runs of wins and losses live in
 * members until SaveCounters copies them to the save and marks it dirty.
 */
#include "Src/Managers/ovAchievementManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <tinyxml2.h>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

// Indexes the rules below name.
enum : int {
  // The values are positions in kIds and in the save's achievements. A name ending in First stands
  // for three neighbours, so XPLevelFirst covers 43, 44 and 45.
  WinRun = 0, NoLostCustomersRun = 1, DaysInARow = 2, PlayOneHour = 3, LevelsIn24H = 4,
  FullyUpgraded = 5, Serve100 = 8, TipsFirst = 12, CoinsAboveTarget = 18, GemsFirst = 19,
  UpgradeCoinsFirst = 22, XPForOneUpgrade = 25, DishesBinned = 26, Burned = 27, CustomersLost = 28,
  FastServe = 29, Repairman = 30, Moustache = 32, DrinksFirst = 33, LostLevels = 39, Unlock3 = 40,
  Unlock5 = 41, XPLevelFirst = 43, OneStarLevels = 46, NoBurningFirst = 47, Unlock7 = 50,
  Upgrade7 = 51, DailyCoins = 54, DailyGems = 55, CasinoSpent = 56, CasinoLosses = 57,
  CasinoWin = 58, ThreeStarLevels = 59, TVs = 60, MainDishless = 62, BurningAtOnce = 63, BurningMinute = 64,
};

constexpr float kDaySeconds = 86400.0f;
constexpr int kMaxStamps = 70;
constexpr int kStarSlots = 100;
// Left out of the star, unlock and TV totals in OnLevelResult and RecheckFromSave.
constexpr int kSkippedRestaurant = 9;

struct SThreeStarRow {
  int restaurant;
  int achievement;
};
// The indexes do not follow the restaurant numbers: restaurant 4 has index 36, which is
// "3StarsInLocation4" in kIds.
constexpr SThreeStarRow kThreeStarRows[] = {{1, 31}, {2, 37}, {3, 38}, {4, 36}, {5, 42},
                                            {6, 52}, {8, 53}, {10, 65}};

} // namespace

// The position is the key of the saved progress and of the ACHIEVEMENT_n_TITLE texts, so a new id
// belongs at the end; moving one would give its progress to another. The spellings are compared
// exactly with the configuration's AchievementID and must stay as they are.
const char* const CAchievementManager::kIds[kCount] = {
    "5LevelsWithoutLooses", "5LevelsWithoutLoosingClients", "Play10DaysInARow", "Play1H",
    "Complete50LevelsIn24H", "Upgrade1Restaurant100", "Upgrade3Restaurants100", "Upgrade5Restaurants100",
    "Serve100Customers", "Serve500Customers", "Serve5000Customers", "Earn1000000Coins", "Earn100TipCoins",
    "Earn1000TipCoins", "Earn10000TipCoins", "Earn20CoinsForTasks", "Earn50CoinsForTasks",
    "Earn200CoinsForTasks", "Earn100CoinsForTargetScore", "Spend10Diamonds", "Spend100Diamonds",
    "Spend1000Diamonds", "BuyUpgrades2000Coins", "BuyUpgrades5000Coins", "BuyUpgrades10000Coins",
    "Get1000XPForOneUpgrade", "10DishesToBinInOneLevel", "Burn100Dishes", "Loose50Customers",
    "Serve5CustomersIn3Sec", "CallRepairman10Times", "3StarsInLocation1", "Serve50CustomersWithMoustache",
    "Sell100Drinks", "Sell500Drinks", "Sell1000Drinks", "3StarsInLocation4", "3StarsInLocation2",
    "3StarsInLocation3", "LooseLevel3TimesInARow", "Unlock3Locations", "Unlock5Locations",
    "3StarsInLocation5", "ReachXPLevel2", "ReachXPLevel5", "ReachXPLevel10", "GoUp1Level",
    "GoUp9LevelsWithoutBurningDishes", "GoUp20LevelsWithoutBurningDishes", "GoUp30LevelsWithoutBurningDishes",
    "Unlock7Locations", "Upgrade7Restaurants100", "3StarsInLocation6", "3StarsInLocation8",
    "Get5000coinsDailyRewards", "Get10gemsDailyRewards", "Spend10000CoinsInCasino",
    "Lose15timesInCasinoInARow", "Win10000CoinsInCasinoInOneSpin", "3StarsInLevels250AnyLocation",
    "Buy6TvAnyLocation", "ThrowAwayFoodWhen0Coins ", "CompleteLevelWithoutMakingMainDish",
    "AtOnceHave9DishesBurning", "LeaveDishBuringFor1Min", "3StarsInLocation10",
};

CAchievementManager::CAchievementManager(CGameData* gameData) : m_pGameData(gameData)
{
  // Comes first because the copies below read the targets it fills in.
  ReadConfiguration();
  // An achievement without configuration copies as 0. Tests with >= then pass at once, but
  // CompleteAchievement refuses it, so nothing is granted.
  auto copy = [this](int n) { return m_enabled[n] ? int(m_target[n]) : 0; };
  m_iXPForUpgrade = copy(XPForOneUpgrade);
  m_iLostLevelsTarget = copy(LostLevels);
  m_iWinRunTarget = copy(WinRun);
  m_iDishesBinnedTarget = copy(DishesBinned);
  m_iCoinsAboveTarget = copy(CoinsAboveTarget);
  m_iCasinoLossesTarget = copy(CasinoLosses);
  m_iCasinoWinTarget = copy(CasinoWin);
  m_iBurningMinutesTarget = copy(BurningMinute);
  m_iBurningDishesTarget = copy(BurningAtOnce);
  // The configuration counts hours: 1 becomes 3600 seconds.
  m_fPlayTimeTarget = float(m_target[PlayOneHour]) * 3600.0f;
  LoadCounters(true);
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr) {
    // The dispatcher's handlers are changed under its lock, here and in the destructor.
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    dispatcher->AddHandler(this, int(EUserEventType::NewLevelReached));
  }
  // One notification object is reused for every completion and freed in the destructor.
  m_pNotification = new CNotificationArg();
  m_pNotification->m_iNotificationKind = 0;
  m_pNotification->m_pListener = this;
}

CAchievementManager::~CAchievementManager()
{
  // The handler is taken off before anything is freed, so that no event reaches a half-destroyed
  // manager.
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    dispatcher->RemoveHandler(this);
  }
  delete m_pNotification;
}

void CAchievementManager::ReadConfiguration()
{
  WithXmlFile("XmlFile:Configs.Achievements", [this](const tinyxml2::XMLElement* root) {
    Xml::ForEachChild(root, "Achievement", [this](const tinyxml2::XMLElement* element) {
      const std::string id = Xml::Text(element, "AchievementID");
      const auto* found = std::find_if(std::begin(kIds), std::end(kIds), [&](const char* k) { return id == k; });
      // An unknown id is skipped; if an id appears twice, the later element wins.
      if (found == std::end(kIds))
        return;
      const auto n = size_t(found - std::begin(kIds));
      m_target[n] = uint32_t(Xml::Int(element, "CollectCount"));
      m_enabled[n] = true;
      // An id without an analytics name keeps an empty one.
      const char* name = element->Attribute("FlurryEventID");
      m_analyticsName[n] = name ? name : "";
    });
  });
}

SSaveData* CAchievementManager::Save() const { return m_pGameData ? m_pGameData->GetSaveData() : nullptr; }

// The save holds the last result as a sign: above 0 a win, below 0 a loss, 0 none. In memory these
// are 0, 1 and 2. Streaks of {1, 4, 2, 3} give a last result of 0, a result run of 4, a run of 2
// without burning and of 3 without a lost customer.
void CAchievementManager::LoadCounters(bool withCasino)
{
  SSaveData* save = Save();
  if (!save)
    return;
  const int32_t last = save->achievementStreaks[0];
  m_iResultRun = save->achievementStreaks[1];
  m_iRunWithoutBurning = save->achievementStreaks[2];
  m_iRunWithoutLostCustomers = save->achievementStreaks[3];
  if (withCasino)
    m_iCasinoLossRun = save->achievementCounter;
  m_iLastResult = last == 0 ? 2 : last < 0 ? 1 : 0;
  // The win run has no slot of its own. It is taken from the result run, which counts wins only
  // when the last result was one; otherwise m_iWinRun keeps its value.
  if (m_iLastResult == 0)
    m_iWinRun = m_iResultRun;
}

void CAchievementManager::SaveCounters()
{
  if (SSaveData* save = Save()) {
    // The reverse of the sign coding in LoadCounters; the two must change together.
    save->achievementStreaks[0] = m_iLastResult == 0 ? 1 : m_iLastResult == 1 ? -1 : 0;
    save->achievementStreaks[1] = m_iResultRun;
    save->achievementStreaks[2] = m_iRunWithoutBurning;
    save->achievementStreaks[3] = m_iRunWithoutLostCustomers;
    save->achievementCounter = m_iCasinoLossRun;
  }
  if (m_pGameData)
    m_pGameData->SetSaveDirty();
}

void CAchievementManager::ResetFromSave()
{
  m_bDishBurned = m_bCustomerLost = false;
  // Set to 0 first because LoadCounters fills the win run only after a win. The casino loss run is
  // left as it is.
  m_iWinRun = m_iRunWithoutBurning = 0;
  m_fPlayTimeStep = m_fPlayTime = 0.0f;
  LoadCounters(false);
}

uint32_t CAchievementManager::GetProgress(int n) const
{
  const SSaveData* save = Save();
  return save && n >= 0 && n < kCount ? uint32_t(save->achievements[n].progress) : 0;
}

// There is no separate flag: completed means that the progress has reached the target. IsEnabled
// is asked first, so a target that was never configured is not compared.
bool CAchievementManager::IsCompleted(int n) const { return IsEnabled(n) && GetProgress(n) >= m_target[n]; }

void CAchievementManager::AddProgress(int n, uint32_t amount)
{
  SSaveData* save = Save();
  if (!IsEnabled(n) || !save)
    return;
  // Completion is one-way.
  if (IsCompleted(n))
    return;
  // With a target of 100 and a progress of 95, adding 3 stores 98, while adding 10 completes the
  // achievement and stores 100, not 105. The save is changed but not marked dirty here;
  // SaveCounters does that.
  const uint32_t sum = GetProgress(n) + amount;
  if (sum < m_target[n])
    save->achievements[n].progress = int32_t(sum);
  else
    CompleteAchievement(n);
}

// Unlike AddProgress this replaces the value and may lower it, which is how a broken run goes back
// to 0. A completed achievement is left alone, so its progress cannot fall.
void CAchievementManager::SetProgress(int n, int32_t value)
{
  SSaveData* save = Save();
  if (!IsEnabled(n) || !save || IsCompleted(n))
    return;
  if (value < int32_t(m_target[n]))
    save->achievements[n].progress = value;
  else
    CompleteAchievement(n);
}

void CAchievementManager::SetUnlessCompleted(int n, int32_t value)
{
  if (!IsCompleted(n))
    SetProgress(n, value);
}

void CAchievementManager::CompleteAchievement(int n)
{
  SSaveData* save = Save();
  // A second call returns here, so callers may repeat the call while their condition holds and the
  // player still sees one notification.
  if (!IsEnabled(n) || !save || IsCompleted(n))
    return;
  // Written before the events are sent, so that their handlers already find the achievement
  // completed. Without a dispatcher it still counts, just without a notice.
  save->achievements[n].progress = int32_t(m_target[n]);
  Ulmara::CEventDispatcher* dispatcher = m_pGameData->GetDispatcher();
  if (!dispatcher)
    return;
  dispatcher->Send(int(EUserEventType::AchievementCompleted));
  // The texts and the notification count from 1: index 0 shows ACHIEVEMENT_1_TITLE.
  m_pNotification->m_text = GetNotificationText(n + 1);
  m_pNotification->m_iShowTime = 3;
  m_pNotification->m_iValue = n + 1;
  dispatcher->Send(int(EUserEventType::ShowNotification), m_pNotification);
}

Ulmara::CString CAchievementManager::GetNotificationText(int value)
{
  CDictionaryList* dictionaries = m_pGameData ? m_pGameData->GetDictionaryList() : nullptr;
  // A phrase the dictionary lacks is shown as its own id.
  auto phrase = [dictionaries](const char* id) {
    const char* text = dictionaries ? dictionaries->GetText(id) : nullptr;
    return text ? text : id;
  };
  Ulmara::CString text = phrase("ACHIEVEMENT_UNLOCKED");
  text += '\n';
  text += phrase(Ulmara::CString::Format("ACHIEVEMENT_%d_TITLE", value).c_str());
  return text;
}

// Counts completed achievements whose claimed mark is still 0. Without a save the loop does not
// run and the answer is 0.
int CAchievementManager::GetUnclaimedCount() const
{
  const SSaveData* save = Save();
  int count = 0;
  for (int n = 0; save && n < kCount; ++n)
    count += IsCompleted(n) && save->achievements[n].claimed == 0 ? 1 : 0;
  return count;
}

int CAchievementManager::GetClaimedCount() const
{
  const SSaveData* save = Save();
  int count = 0;
  for (int n = 0; save && n < kCount; ++n)
    count += IsEnabled(n) && save->achievements[n].claimed != 0 ? 1 : 0;
  return count;
}

void CAchievementManager::OnEvent(const Ulmara::SEvent* event)
{
  if (event && event->id == int(EUserEventType::NewLevelReached))
    SetXPLevelProgress();
}

// The same level goes to all three achievements: with targets of 2, 5 and 10, level 5 completes
// the first two and leaves the third at 5.
void CAchievementManager::SetXPLevelProgress()
{
  if (const SSaveData* save = Save())
    for (int n = XPLevelFirst; n < XPLevelFirst + 3; ++n)
      SetProgress(n, save->xpLevel);
}

// Leaves the burned-dish and lost-customer flags alone; the LevelStarted event clears those.
void CAchievementManager::ClearLevelCounters()
{
  m_iDishesBinned = 0;
  m_iServeStreak = 0;
  m_fFastServeClock = 0.0f;
  m_bFastServeDone = false;
  m_bMainDishMade = false;
}

void CAchievementManager::OnGameEvent(int kind)
{
  SLocationSave* block = m_pGameData ? m_pGameData->GetCurrentLocationSave() : nullptr;
  // Cases that end in break go on to SaveCounters at the bottom; those that return either have
  // nothing to save or see to it themselves.
  switch (EAchievementEvent(kind)) {
  case EAchievementEvent::PlayTimeCheck:
    CheckPlayTime();
    return;
  case EAchievementEvent::LevelStarted:
    m_iDishesBinned = 0;
    m_bMainDishMade = m_bBurningAlert = m_bDishBurned = m_bCustomerLost = false;
    return;
  case EAchievementEvent::Paused:
    m_bPaused = true;
    return;
  case EAchievementEvent::Resumed:
    m_bPaused = false;
    return;
  case EAchievementEvent::LevelLeft:
    ClearLevelCounters();
    return;
  case EAchievementEvent::RestaurantUnlocked:
    for (int n : {Unlock3, Unlock5, Unlock7})
      AddProgress(n, 1);
    break;
  case EAchievementEvent::DishBinned:
    // Equality fires once per level, when the count reaches the target. A target of 0 does not
    // match, because the count is at least 1 here.
    if (++m_iDishesBinned == m_iDishesBinnedTarget) {
      CompleteAchievement(DishesBinned);
      SaveCounters();
    }
    if (m_pGameData && m_pGameData->m_iCurrentLocation == 3 && block) {
      // The random part adds at most 0.00005 to a fixed 0.00015, so a binned dish adds between
      // 0.00015 and 0.0002.
      block->levelStatistic3 += float(std::rand() % 32768) * 5e-5f / 32767.0f + 1e-5f + 1.4e-4f;
      m_pGameData->SetSaveDirty();
    }
    return;
  case EAchievementEvent::RepairmanCalled:
    AddProgress(Repairman, 1);
    break;
  case EAchievementEvent::ThreeStarsReached:
    CheckThreeStarRestaurants();
    break;
  case EAchievementEvent::XPLevelCheck:
    SetXPLevelProgress();
    break;
  case EAchievementEvent::LevelWon:
    // OnLevelResult runs the same branch for a win, so one win must be reported through only one
    // of the two, or its runs count double.
    WonBranch();
    break;
  case EAchievementEvent::DishBurned:
    // The flag keeps WonBranch from extending the run for this level, even if the level is won
    // later.
    m_bDishBurned = true;
    m_iRunWithoutBurning = 0;
    AddProgress(Burned, 1);
    for (int n = NoBurningFirst; n < NoBurningFirst + 3; ++n)
      SetProgress(n, 0);
    break;
  case EAchievementEvent::CustomerLost:
    m_bCustomerLost = true;
    AddProgress(CustomersLost, 1);
    m_iRunWithoutLostCustomers = 0;
    SetProgress(NoLostCustomersRun, 0);
    // A lost customer breaks the win run too; WonBranch extends it only for levels without one.
    m_iWinRun = 0;
    SetProgress(WinRun, 0);
    if (block)
      block->achievementWords[0] = block->achievementWords[1] = 0;
    break;
  case EAchievementEvent::RestaurantFullyUpgraded:
    // One fully upgraded restaurant counts towards four achievements at once, which differ in
    // their targets.
    for (int n : {int(FullyUpgraded), 6, 7, int(Upgrade7)})
      AddProgress(n, 1);
    break;
  default:
    return;
  }
  SaveCounters();
}

void CAchievementManager::WonBranch()
{
  if (!m_bDishBurned) {
    ++m_iRunWithoutBurning;
    for (int n = NoBurningFirst; n < NoBurningFirst + 3; ++n)
      SetProgress(n, m_iRunWithoutBurning);
  }
  if (!m_bCustomerLost) {
    ++m_iRunWithoutLostCustomers;
    if (m_iRunWithoutLostCustomers >= int(m_target[NoLostCustomersRun]))
      CompleteAchievement(NoLostCustomersRun);
    else
      SetProgress(NoLostCustomersRun, m_iRunWithoutLostCustomers);
    if (SLocationSave* block = m_pGameData ? m_pGameData->GetCurrentLocationSave() : nullptr) {
      const int level = m_pGameData->GetCurrentLevelNr();
      int32_t* words = block->achievementWords;
      // words[0] is the run of levels won one after another and words[1] the last level won. From
      // {3, 7}, winning level 8 gives {4, 8}, while winning level 10, or 7 again, gives a run of
      // 1. With no level stored the run goes on from words[0] and is held to at least 1.
      words[0] = words[1] > 0 && words[1] != level - 1 ? 1 : std::max(words[0] + 1, 1);
      words[1] = level;
    }
    ++m_iWinRun;
  }
  if (m_iWinRun >= m_iWinRunTarget)
    CompleteAchievement(WinRun);
  else
    SetProgress(WinRun, m_iWinRun);
  RecordLevelWon();
  SaveCounters();
}

void CAchievementManager::OnLevelResult(int result, int stars)
{
  // Counts equal results in a row: a win, a loss and a loss leave a run of 2. A result of 0 is a
  // win.
  if (result == m_iLastResult) {
    ++m_iResultRun;
  } else {
    m_iResultRun = 1;
    m_iLastResult = result;
  }
  if (result == 0) {
    WonBranch();
    if (stars > 2)
      AddProgress(ThreeStarLevels, 1);
    if (!m_bMainDishMade)
      CompleteAchievement(MainDishless);
    // Counted afresh over the restaurants, not added up, so winning the same level again does not
    // raise it.
    int starred = 0;
    if (m_pGameData)
      for (const SLocation& location : m_pGameData->GetLocations())
        if (const SLocationSave* block = location.Nr != kSkippedRestaurant
                                             ? m_pGameData->GetLocationSave(location.Nr) : nullptr)
          starred += int(std::count_if(block->bestResult, block->bestResult + kStarSlots, [](int32_t s) { return s > 0; }));
    SetUnlessCompleted(OneStarLevels, starred);
  } else {
    // The run is at least 1 here, so a target of 0, an achievement without configuration, does not
    // match.
    if (m_iResultRun == m_iLostLevelsTarget)
      CompleteAchievement(LostLevels);
    m_iWinRun = 0;
    SetProgress(WinRun, 0);
  }
  // Cleared after the branches: m_bMainDishMade is read above, and clearing it sooner would
  // complete MainDishless on any win.
  ClearLevelCounters();
  SaveCounters();
}

void CAchievementManager::RecordLevelWon()
{
  SSaveData* save = Save();
  if (!save || IsCompleted(LevelsIn24H))
    return;
  STimeValue now;
  now.SetToGameTime();
  // The stored count serves as an index below, so a value outside 0 to 70 is held to that range.
  int count = std::clamp(save->timestampCount, 0, kMaxStamps);
  int drop = 0;
  for (int i = 0; i < count; ++i)
    if (float(now.seconds - save->timestampSeconds[i]) > kDaySeconds) {
      drop = i + 1;
      break;
    }
  // Only 70 stamps fit: the oldest goes first when no stale one made room.
  if (drop == 0 && count == kMaxStamps)
    drop = 1;
  // Both arrays move down by the same amount, so the seconds and microseconds of a stamp stay at
  // the same index.
  std::copy(save->timestampSeconds + drop, save->timestampSeconds + count, save->timestampSeconds);
  std::copy(save->timestampMicroseconds + drop, save->timestampMicroseconds + count, save->timestampMicroseconds);
  count -= drop;
  // A full list has lost at least one stamp by now, so at most 69 remain and the new one fits.
  save->timestampSeconds[count] = now.seconds;
  save->timestampMicroseconds[count] = now.microseconds;
  save->timestampCount = ++count;
  if (IsEnabled(LevelsIn24H) && count >= int(m_target[LevelsIn24H])) {
    CompleteAchievement(LevelsIn24H);
    SaveCounters();
  }
}

void CAchievementManager::OnCustomerServed(int kind)
{
  SLocationSave* block = m_pGameData ? m_pGameData->GetCurrentLocationSave() : nullptr;
  const int restaurant = m_pGameData ? m_pGameData->m_iCurrentLocation : 0;
  if (kind == 1) {
    AddProgress(Moustache, 1);
    if (restaurant == 1 && block) {
      block->levelStatistic += 1.0f;
      m_pGameData->SetSaveDirty();
    }
  } else if (((kind == 3 && restaurant == 28) || (kind == 4 && restaurant == 32)) && block) {
    block->levelStatistic3 += 1.0f;
    m_pGameData->SetSaveDirty();
  }
  for (int n = Serve100; n < Serve100 + 3; ++n)
    AddProgress(n, 1);
  // The clock runs from the first customer of a streak and is not restarted by the next ones. With
  // a window of 3 seconds and a count of 5, serving at 0, 1, 2, 2.5 and 2.9 completes FastServe;
  // if the fourth came at 3.2, it would start a new streak of 1.
  if (m_iServeStreak != 0 && m_fFastServeClock < m_fFastServeWindow) {
    if (++m_iServeStreak == m_iFastServeCount) {
      CompleteAchievement(FastServe);
      // Stops the clock in UpdatePlayTime until ClearLevelCounters runs.
      m_bFastServeDone = true;
      SaveCounters();
      return;
    }
  } else {
    m_iServeStreak = 1;
    m_fFastServeClock = 0.0f;
  }
  SaveCounters();
}

void CAchievementManager::OnDrinkSold()
{
  for (int n = DrinksFirst; n < DrinksFirst + 3; ++n)
    AddProgress(n, 1);
}

void CAchievementManager::OnGemsSpent(uint32_t amount)
{
  for (int n = GemsFirst; n < GemsFirst + 3; ++n)
    AddProgress(n, amount);
}

void CAchievementManager::OnUpgradeBought(int coins, int experience)
{
  // An upgrade without experience does not count its coins either.
  if (experience <= 0)
    return;
  for (int n = UpgradeCoinsFirst; n < UpgradeCoinsFirst + 3; ++n)
    AddProgress(n, uint32_t(coins));
  if (experience >= m_iXPForUpgrade) {
    CompleteAchievement(XPForOneUpgrade);
    SaveCounters();
  }
}

void CAchievementManager::OnDailyReward(int days, int coins, int gems)
{
  // The days are a running total and replace the progress; the coins and gems belong to this one
  // reward and are added.
  SetProgress(DaysInARow, days);
  AddProgress(DailyCoins, uint32_t(coins));
  AddProgress(DailyGems, uint32_t(gems));
}

void CAchievementManager::OnCasinoCoinsSpent(uint32_t amount) { AddProgress(CasinoSpent, amount); }

void CAchievementManager::OnCasinoSpin(bool won, bool coinPrize, int amount)
{
  if (won) {
    if (coinPrize && amount >= m_iCasinoWinTarget) {
      CompleteAchievement(CasinoWin);
      SaveCounters();
    }
    // A win of any prize ends the losing run, though only a coin prize can complete CasinoWin.
    m_iCasinoLossRun = 0;
  } else if (++m_iCasinoLossRun >= m_iCasinoLossesTarget) {
    CompleteAchievement(CasinoLosses);
  }
  SaveCounters();
}

void CAchievementManager::OnInteriorItemBought(const char* name, int level)
{
  // A TV counts at level 1 only, so raising the same one to level 2 does not count it again.
  if (level == 1 && name && std::strcmp(name, "TV") == 0)
    AddProgress(TVs, 1);
  SaveCounters();
}

void CAchievementManager::CheckPlayTime()
{
  if (m_fPlayTime > m_fPlayTimeTarget && !IsCompleted(PlayOneHour)) {
    CompleteAchievement(PlayOneHour);
    SaveCounters();
  }
}

void CAchievementManager::UpdatePlayTime(float dt)
{
  if (m_bSuspended)
    return;
  // Pausing stops the serving clock but not the play time.
  if (!m_bPaused && !m_bFastServeDone)
    m_fFastServeClock += dt;
  // Time is gathered in steps of a little over 5 seconds, and the target is checked once per step.
  // With a step of 5.1 and a dt of 0.1, the 5.1 goes to the play time and the 0.1 begins the next
  // step, so no time is lost.
  if (m_fPlayTimeStep > 5.0f) {
    m_fPlayTime += m_fPlayTimeStep;
    CheckPlayTime();
    m_fPlayTimeStep = dt;
  } else {
    m_fPlayTimeStep += dt;
  }
  CheckBurningDishes();
}

void CAchievementManager::CheckBurningDishes()
{
  ILocationData* location = m_pGameData ? m_pGameData->GetLocationData() : nullptr;
  // A target of 0 means not configured and -1 already reached; in both cases the cookers are not
  // visited.
  if (m_iBurningDishesTarget <= 0 || !location)
    return;
  int burning = 0;
  for (IApparatus* apparatus : location->GetApparatusList())
    if (apparatus && apparatus->m_iKind == int(EApparatusKind::Cooker))
      if (const auto* cooker = dynamic_cast<const CCooker*>(apparatus))
        burning += cooker->CountBurningPlaces();
  if (burning != m_iBurningDishesTarget)
    return;
  m_iBurningDishesTarget = -1;
  CompleteAchievement(BurningAtOnce);
  SaveCounters();
}

void CAchievementManager::OnSuspend()
{
  m_bSuspended = true;
  // The play time starts again from 0, so a suspension in between breaks the stretch that
  // PlayOneHour asks for.
  m_fPlayTime = 0.0f;
  CheckPlayTime();
}

void CAchievementManager::CheckThreeStarRestaurants()
{
  if (!m_pGameData)
    return;
  for (const SLocation& location : m_pGameData->GetLocations()) {
    const SLocationSave* block = m_pGameData->GetLocationSave(location.Nr);
    if (!block)
      continue;
    // Counts the levels with three stars or more. A restaurant without a row in kThreeStarRows
    // changes nothing.
    const int count =
        int(std::count_if(block->bestResult, block->bestResult + kStarSlots, [](int32_t s) { return s >= 3; }));
    for (const SThreeStarRow& row : kThreeStarRows)
      if (row.restaurant == location.Nr)
        SetUnlessCompleted(row.achievement, count);
  }
}

// Brings progress in line with what the save records. The totals are counted afresh and set, not
// added, so running it again does not raise them.
void CAchievementManager::RecheckFromSave()
{
  SSaveData* save = Save();
  if (!save)
    return;
  m_iResultRun = save->achievementStreaks[1];
  m_iRunWithoutBurning = save->achievementStreaks[2];
  m_iRunWithoutLostCustomers = save->achievementStreaks[3];
  m_iCasinoLossRun = save->achievementCounter;
  STimeValue now;
  now.SetToGameTime();
  int withTV = 0, unlocked = 0, starred = 0, threeStars = 0;
  // m_pGameData needs no test here: Save returned a record, so it is not null.
  for (const SLocation& location : m_pGameData->GetLocations()) {
    const SLocationSave* block = location.Nr != kSkippedRestaurant ? m_pGameData->GetLocationSave(location.Nr)
                                                                   : nullptr;
    if (!block)
      continue;
    // A TV counts when its entry has a level or when its running timer has already ended. The
    // break counts a restaurant once, even with several matching entries.
    for (const SEnvTimerSave& entry : block->envTimers)
      if (entry.saveIndex == location.TVSaveIndex &&
          ((entry.running && entry.end.seconds <= now.seconds) || entry.level > 0)) {
        ++withTV;
        break;
      }
    // Restaurant 1 is open without being unlocked and is not counted; an access of 0 means open.
    unlocked += location.Nr != 1 && block->access == 0 ? 1 : 0;
    for (int32_t stars : block->bestResult) {
      starred += stars > 0 ? 1 : 0;
      threeStars += stars >= 3 ? 1 : 0;
    }
  }
  CheckThreeStarRestaurants();
  SetUnlessCompleted(Unlock7, unlocked);
  SetUnlessCompleted(ThreeStarLevels, threeStars);
  SetUnlessCompleted(TVs, withTV);
  SetUnlessCompleted(OneStarLevels, starred);
  for (int n = NoBurningFirst; n < NoBurningFirst + 3; ++n)
    SetUnlessCompleted(n, m_iRunWithoutBurning);
  SetUnlessCompleted(DaysInARow, save->consecutiveDays);
  // At level 1 the three XP achievements keep the progress they have.
  if (save->xpLevel > 1)
    for (int n = XPLevelFirst; n < XPLevelFirst + 3; ++n)
      SetUnlessCompleted(n, save->xpLevel);
  SaveCounters();
}

} // namespace Ovenfly
