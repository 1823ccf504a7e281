/*
 * Runs a restaurant challenge that recurs in fixed cycles, keeping its progress as a state word
 * and a time word in the restaurant's save block. Update drives it with countdowns and then
 * handles pending steps one at a time, so dialogs wait until the screen is free. UpdateState moves
 * the states and picks the restaurant; PostRewardIfDue opens the reward dialog for a challenge
 * that is played out or out of time. Time comes from the server, or else from the device clock
 * shifted by a saved offset.
 */
#include "Src/Managers/ovChallengeManager.h"

#include <cmath>
#include <cstddef>
#include <mutex>
#include <string>
#include <tinyxml2.h>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Platform/System/Clock.h"
#include "Src/AppStates/ovRestaurantSelection.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

// The block's last two achievement words hold the challenge.
static_assert(offsetof(SLocationSave, achievementWords) + 2 * sizeof(int32_t) == WordOffset(1594));
// A reference into the save block itself, so a write changes the save data at once and must be
// followed by SetSaveDirty.
int32_t& StateWord(SLocationSave& block) { return block.achievementWords[2]; }
// Seconds on the GetCurrentTime clock: stamped on selection, moved along by Update while the
// challenge runs, and -1 after a reset.
int32_t& TimeWord(SLocationSave& block) { return block.achievementWords[3]; }

constexpr float kStateCheckPeriod = 1.0f;
constexpr float kWindowCheckPeriod = 5.0f;
constexpr float kTimeRefreshPeriod = 10.0f;
constexpr float kCounterBlink = 0.1f;
// The coin counter's speed once a claimed reward was counted.
constexpr float kCountedCoinRate = 100.0f;
constexpr int kTimeoutShowSeconds = 6;
constexpr int kPlainTextNotification = 3;
constexpr double kStartPendingDelay = 300.0;
// Reaching this experience level may make a challenge eligible at once.
constexpr int kChallengeLevelReached = 11;

int64_t DeviceSeconds() { return Platform::System::WallClockMicroseconds() / 1000000; }

// Static storage keeps the raw pointers given to the notification and to SendChallenge valid even
// if a request outlasts the manager.
CChallengeManager::SNotificationListener g_notificationListener;
CChallengeManager::SSeenRequestDelegate g_seenDelegate;
CChallengeManager::SSelectRequestDelegate g_selectDelegate;

// Sends through the game data's wallet client, when it has one.
class CWalletChallengeCommands : public IChallengeCommands {
public:
  explicit CWalletChallengeCommands(CGameData* gameData) : m_pGameData(gameData) {}
  void SendChallenge(int location, const char* type, Currency::RequestDelegate* delegate) override
  {
    if (CCurrencyManager* currency = m_pGameData ? m_pGameData->GetCurrencyManager() : nullptr)
      currency->SendChallenge(location, type, delegate);
  }

private:
  CGameData* m_pGameData;
};

int Attribute(const tinyxml2::XMLElement* element, const char* name)
{
  return element ? Xml::Int(element, name) : 0;
}

bool IsState(SLocationSave& block, EChallengeState state) { return StateWord(block) == int(state); }

} // namespace

Ulmara::CString CChallengeManager::SNotificationListener::GetNotificationText(int value)
{
  if (value != kTimeoutValue)
    return "";
  SLoadedDictionary* dictionary = g_pGameData ? g_pGameData->GetMainDictionary() : nullptr;
  const char* phrase = dictionary ? dictionary->GetText("CHALLENGE_TIMEOUT") : nullptr;
  return FormatText("%s", phrase ? phrase : "").c_str();
}

// Retries on reason 3 only, while the select delegate retries on reason 2 only; the saved state is
// not rolled back on other reasons.
void CChallengeManager::SSeenRequestDelegate::OnCancelled(Currency::Request* request, int reason)
{
  if (request && reason == 3)
    request->Retry();
}

void CChallengeManager::SSelectRequestDelegate::OnCancelled(Currency::Request* request, int reason)
{
  if (request && reason == 2)
    request->Retry();
}

// A null commands pointer falls back to the wallet client. LoadAllConfigs sizes its tables from
// the highest location known now, so the game data must already have it.
CChallengeManager::CChallengeManager(CGameData* gameData, std::unique_ptr<IChallengeCommands> commands)
  : m_pGameData(gameData), m_pCommands(std::move(commands))
{
  if (!m_pCommands)
    m_pCommands = std::make_unique<CWalletChallengeCommands>(gameData);
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    dispatcher->AddHandler(this, int(EUserEventType::NewLevelReached));
    dispatcher->AddHandler(this, int(EUserEventType::AppStateLoaded));
  }
  ClearConfig();
  m_pNotification = std::make_unique<CNotificationArg>();
  m_pNotification->m_iNotificationKind = kPlainTextNotification;
  m_pNotification->m_iShowTime = kTimeoutShowSeconds;
  m_pNotification->m_iValue = kTimeoutValue;
  m_pNotification->m_pListener = &g_notificationListener;
  LoadAllConfigs();
}

CChallengeManager::~CChallengeManager()
{
  ClearConfig();
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    dispatcher->RemoveHandler(this);
  }
}

SLocationSave* CChallengeManager::Block(int location) const
{
  return m_pGameData ? m_pGameData->GetLocationSave(location) : nullptr;
}

int CChallengeManager::GetState(int location) const
{
  SLocationSave* block = Block(location);
  return block ? StateWord(*block) : int(EChallengeState::None);
}

int CChallengeManager::GetRequiredLevel(int location) const
{
  return location >= 1 && location <= int(m_requiredLevel.size()) ? m_requiredLevel[location - 1] : -1;
}

bool CChallengeManager::HasChallenges(int location) const
{
  return location >= 1 && location <= int(m_hasChallenges.size()) && m_hasChallenges[location - 1] != 0;
}

// A null output pointer skips that part. False means the resource, such as Loc07 for location 7,
// was not found, and then no output is touched.
bool CChallengeManager::ReadConfig(int location, SConfig* config, int* requiredLevel, bool* hasChallenges) const
{
  std::string name;
  FormatString(name, "Loc%02d", location);
  if (!FindResource(name.c_str()))
    return false;
  WithXmlFile(name.c_str(), [&](const tinyxml2::XMLElement* root) {
    const tinyxml2::XMLElement* first = root ? root->FirstChildElement() : nullptr;
    // The search begins after the root's first child, so the elements sought must not stand first
    // under the root.
    auto find = [first](const char* element) { return first ? first->NextSiblingElement(element) : nullptr; };
    const tinyxml2::XMLElement* challenge = find("ChallengeLevels");
    if (hasChallenges)
      *hasChallenges = challenge != nullptr;
    if (config) {
      const auto* price = challenge ? challenge->FirstChildElement("Price") : nullptr;
      const auto* reward = challenge ? challenge->FirstChildElement("Reward") : nullptr;
      const auto* consolation = challenge ? challenge->FirstChildElement("Consolation") : nullptr;
      config->challengeLevels = Attribute(challenge, "Count");
      config->priceCoins = Attribute(price, "Coins");
      config->priceGems = Attribute(price, "Gems");
      config->rewardCoins = Attribute(reward, "Coins");
      config->rewardGems = Attribute(reward, "Gems");
      config->consolationCoins = Attribute(consolation, "Coins");
      config->consolationGems = Attribute(consolation, "Gems");
      const tinyxml2::XMLElement* levels = find("LevelCount");
      config->normalLevels = levels && levels->GetText() ? ParseInt(levels->GetText(), 0) : 0;
    }
    if (requiredLevel) {
      const tinyxml2::XMLElement* equipment = find("NewEquipment");
      const tinyxml2::XMLElement* apparatus = equipment ? equipment->FirstChildElement("Apparatus") : nullptr;
      // Restaurants 3 and 4 name the level on the appliance itself.
      const tinyxml2::XMLElement* carrier =
          location == 3 || location == 4 ? apparatus : apparatus ? apparatus->FirstChildElement() : nullptr;
      *requiredLevel = apparatus ? Attribute(carrier, "LevelNr") : -1;
      // These two override whatever the file gave: location 22 asks for level 31 and location 30
      // for level 28.
      if (location == 22)
        *requiredLevel = 31;
      else if (location == 30)
        *requiredLevel = 28;
    }
  });
  return true;
}

void CChallengeManager::LoadAllConfigs()
{
  const int count = m_pGameData ? m_pGameData->GetHighestLocationNr() : 0;
  m_requiredLevel.assign(size_t(std::max(count, 0)), -1);
  m_hasChallenges.assign(size_t(std::max(count, 0)), 0);
  for (int n = 1; n <= count; ++n) {
    bool has = false;
    if (ReadConfig(n, nullptr, &m_requiredLevel[n - 1], &has))
      m_hasChallenges[n - 1] = has ? 1 : 0;
  }
}

// Clearing first means that location 0 or a missing resource leaves zeros, not the former
// location's values; the level count passed to the location data is then 0 too.
void CChallengeManager::LoadConfig()
{
  ClearConfig();
  if (m_iCurrentLocation > 0)
    ReadConfig(m_iCurrentLocation, &m_config, nullptr, nullptr);
  if (auto* location = dynamic_cast<CLocationData*>(m_pGameData ? m_pGameData->GetLocationData() : nullptr))
    location->m_iChallengeLevelCount = m_config.challengeLevels;
}

void CChallengeManager::ClearConfig() { m_config = SConfig{}; }

void CChallengeManager::OnEvent(const Ulmara::SEvent* event)
{
  if (!event || !m_pGameData)
    return;
  if (event->id == int(EUserEventType::AppStateLoaded)) {
    const auto* arg = event->args && event->args->m_iKind == CDialogArg::kKind
                          ? static_cast<const CDialogArg*>(event->args)
                          : nullptr;
    if (arg && IsMapScreen(arg->GetApplicationStateID()) && m_pGameData->HasAppState(arg->GetApplicationStateID())) {
      // Loading a map screen ends challenge mode. The reward check is only requested here; Update
      // carries it out once the screen is free for it.
      m_bChallengeMode = false;
      m_bRefreshPending = true;
    }
  } else if (event->id == int(EUserEventType::NewLevelReached)) {
    const auto* arg = event->args && event->args->m_iKind == CIntArg::kKind
                          ? static_cast<const CIntArg*>(event->args)
                          : nullptr;
    if (arg && arg->m_iValue == kChallengeLevelReached && m_bActive)
      UpdateState();
  }
}

// Returns 0 while the time is unknown. A server time other than 0 wins; the device clock counts
// only after SyncLocalClock has allowed it and found its offset.
int64_t CChallengeManager::GetCurrentTime() const
{
  IServerManager* server = m_pGameData ? m_pGameData->GetServerManager() : nullptr;
  if (const int64_t serverTime = server ? server->GetServerTime() : 0)
    return serverTime;
  return m_bLocalClockAllowed ? DeviceSeconds() + m_iLocalOffset : 0;
}

void CChallengeManager::StoreDeviceTime()
{
  if (SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr)
    save->challengeTimer = float(DeviceSeconds());
}

// Without server time, carries on from a saved challenge: the difference between its time word and
// the saved device time turns device time into challenge time. With 5000 and 4000 saved the offset
// is 1000, so a device clock of 4600 reads as 5600. The first selected or started location
// decides.
void CChallengeManager::SyncLocalClock()
{
  IServerManager* server = m_pGameData ? m_pGameData->GetServerManager() : nullptr;
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  if (m_bLocalClockAllowed || !save || (server && server->GetServerTime() != 0))
    return;
  for (int n = 1; n <= m_pGameData->GetHighestLocationNr(); ++n) {
    SLocationSave* block = Block(n);
    if (!block || !(IsState(*block, EChallengeState::Selected) || IsState(*block, EChallengeState::Started)))
      continue;
    m_bLocalClockAllowed = true;
    m_iLocalOffset = int64_t(TimeWord(*block)) - int64_t(save->challengeTimer);
    StoreDeviceTime();
    m_pGameData->SetSaveDirty();
    return;
  }
}

// Two and a half cycles after kCycleStart this gives kCycleStart plus two cycles. Before
// kCycleStart the truncation rounds up, so unless the time falls exactly on a boundary, the start
// lies ahead of it and CheckWindow opens nothing.
int64_t CChallengeManager::GetWindowStart() const
{
  const double cycles = std::trunc(double(GetCurrentTime() - kCycleStart) / double(kCycleLength));
  return kCycleStart + kCycleLength * int64_t(cycles);
}

// Only opens a period; Update closes it. The period covers the first kPeriodLength seconds of a
// cycle, its end excluded.
void CChallengeManager::CheckWindow()
{
  if (m_bActive)
    return;
  const int64_t clock = GetCurrentTime();
  const int64_t start = GetWindowStart();
  if (start <= clock && clock < start + kPeriodLength) {
    m_bActive = true;
    m_iPeriodEnd = start + kPeriodLength;
  }
}

// The order matters: the window can open only once the clock is known, and UpdateState acts on
// m_bActive as CheckWindow leaves it.
void CChallengeManager::Refresh()
{
  if (GetCurrentTime() == 0)
    SyncLocalClock();
  CheckWindow();
  UpdateState();
  PostRewardIfDue();
}

void CChallengeManager::Send(int location, const char* type, Currency::RequestDelegate* delegate)
{
  if (m_pCommands)
    m_pCommands->SendChallenge(location, type, delegate);
}

void CChallengeManager::SetBadge(int location, bool shown)
{
  if (!OnMap())
    return;
  if (auto* map = dynamic_cast<CRestaurantSelection*>(m_pGameData->GetCurrentAppState()))
    map->ShowChallengeBadge(location, shown);
}

void CChallengeManager::UpdateState()
{
  if (!m_pGameData)
    return;
  SetBadge(0, false);
  const int count = m_pGameData->GetHighestLocationNr();
  // With no period open, a challenge selected but not started turns Seen and the timeout notice is
  // scheduled, one per call. Started ones are left for PostRewardIfDue to find.
  if (!m_bActive) {
    for (int n = 1; n <= count; ++n) {
      SLocationSave* block = Block(n);
      if (block && IsState(*block, EChallengeState::Selected)) {
        StateWord(*block) = int(EChallengeState::Seen);
        m_pGameData->SetSaveDirty();
        Send(n, "seen", &g_seenDelegate);
        m_bTimeoutPending = true;
        break;
      }
    }
    return;
  }
  const int64_t t = GetCurrentTime();
  const int64_t periodStart = m_iPeriodEnd - kPeriodLength;
  auto inPeriod = [&](int64_t time) { return time >= periodStart && time < m_iPeriodEnd; };
  int chosen = 0;
  int64_t latestFinished = INT64_MIN;
  for (int n = 1; n <= count && !chosen; ++n) {
    SLocationSave* block = Block(n);
    if (!block)
      continue;
    const int state = StateWord(*block);
    const int64_t time = TimeWord(*block);
    // A challenge still selected within this period is kept and ends the search; one stamped
    // outside it turns Seen, here without a timeout notice.
    if (state == int(EChallengeState::Selected)) {
      if (inPeriod(time)) {
        chosen = n;
      } else {
        StateWord(*block) = int(EChallengeState::Seen);
        m_pGameData->SetSaveDirty();
        Send(n, "seen", &g_seenDelegate);
      }
    } else if (state > int(EChallengeState::Started)) {
      if (time > latestFinished)
        latestFinished = time;
      else if (state == int(EChallengeState::RewardPending))
        chosen = n;
    } else if (state == int(EChallengeState::Started) && inPeriod(time)) {
      chosen = n;
    }
  }
  // A challenge that got past Started within this period uses the period up: no other is offered,
  // even if the loop chose one, and the badge stays cleared.
  if (latestFinished >= periodStart)
    return;
  if (!chosen) {
    // No new pick is made in the last kLastDay seconds of the period; a challenge the loop has
    // already chosen is not affected.
    if (t >= m_iPeriodEnd - kLastDay)
      return;
    std::vector<int> fresh, seen;
    CollectCandidates(fresh, seen);
    if (fresh.empty()) {
      // Seen restaurants return only when no fresh one is left, and only once kSeenAgain seconds
      // have passed since their time word. All that qualify are reset, though just one is drawn
      // below.
      for (int n : seen) {
        SLocationSave* block = Block(n);
        if (int64_t(TimeWord(*block)) + kSeenAgain > t)
          continue;
        StateWord(*block) = int(EChallengeState::None);
        TimeWord(*block) = -1;
        m_pGameData->SetSaveDirty();
        Send(n, "reset");
        fresh.push_back(n);
      }
    }
    if (fresh.empty())
      return;
    chosen = fresh.size() == 1 ? fresh[0] : fresh[size_t(RandomIndex(int(fresh.size())))];
  }
  SetBadge(chosen, true);
  SLocationSave* block = Block(chosen);
  if (block && StateWord(*block) < int(EChallengeState::Selected)) {
    StateWord(*block) = int(EChallengeState::Selected);
    // Time word and device time are stamped together, because SyncLocalClock depends on their
    // difference.
    TimeWord(*block) = int32_t(t);
    StoreDeviceTime();
    m_bStartPending = true;
    m_pGameData->SetSaveDirty();
    Send(chosen, "select", &g_selectDelegate);
  }
  m_iCurrentLocation = chosen;
}

// Both lists stay empty below kMinXPLevel. Location 1 skips the access check. The required level
// must be above 0 and no higher than highestLevel: for location 22, which asks for 31, a
// highestLevel of 30 fails and 31 passes.
void CChallengeManager::CollectCandidates(std::vector<int>& fresh, std::vector<int>& seen) const
{
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  if (!save || save->xpLevel < kMinXPLevel)
    return;
  for (int n = 1; n <= m_pGameData->GetHighestLocationNr(); ++n) {
    SLocationSave* block = Block(n);
    if (n == kNoChallengeRestaurant || !block || (n != 1 && block->access != 0) || !HasChallenges(n))
      continue;
    const int required = GetRequiredLevel(n);
    if (required <= 0 || required > block->highestLevel)
      continue;
    const int state = StateWord(*block);
    if (state < int(EChallengeState::Selected))
      fresh.push_back(n);
    else if (state == int(EChallengeState::Seen))
      seen.push_back(n);
  }
}

// Returns the challenge level just before the first later one whose result is still negative. With
// 40 normal and 5 challenge levels, i = 1 looks at level 42, the second challenge level; a
// negative result there returns 1. If none is negative, the count of 5 is returned.
int CChallengeManager::GetNextLevelNumber() const
{
  if (m_iCurrentLocation == 0)
    return 1;
  const SLocationSave* block = Block(m_iCurrentLocation);
  const int normal = m_config.normalLevels;
  const int count = m_config.challengeLevels;
  for (int i = 1; block && i < count; ++i) {
    const int level = normal + 1 + i;
    if (level >= 1 && level <= kLevelsPerLocation && block->bestResult[level - 1] < 0)
      return i;
  }
  return count;
}

// firstIndex is the number of normal levels: with 40 and a count of 5, levels 41 to 45 must each
// have a result above 0. A level beyond kLevelsPerLocation fails before the table is read.
bool CChallengeManager::AreChallengeLevelsCompleted(const SLocationSave* block, int count, int firstIndex)
{
  if (!block || count < 1 || firstIndex < 1)
    return false;
  for (int level = firstIndex + 1; level <= firstIndex + count; ++level)
    if (level > kLevelsPerLocation || block->bestResult[level - 1] <= 0)
      return false;
  return true;
}

// The current location uses the config in memory, so LoadConfig must have run for it; others are
// read from their resource.
bool CChallengeManager::AreAllLevelsPlayed(int location) const
{
  SConfig config = m_config;
  if (location != m_iCurrentLocation && !ReadConfig(location, &config, nullptr, nullptr))
    return false;
  return AreChallengeLevelsCompleted(Block(location), config.challengeLevels, config.normalLevels);
}

void CChallengeManager::SelectLocation(int location)
{
  m_iCurrentLocation = location;
  LoadConfig();
}

bool CChallengeManager::HasNoConsolationResult() const
{
  for (int n = 1; m_pGameData && n <= m_pGameData->GetHighestLocationNr(); ++n)
    if (GetState(n) == int(EChallengeState::Consoled))
      return false;
  return true;
}

// During a period this is 300 while a start dialog waits, otherwise 0. Between periods it is the
// time to the next cycle's start, or 0 when no fresh restaurant exists; seen ones do not count.
double CChallengeManager::GetSecondsUntilNextChallenge() const
{
  if (m_bActive)
    return m_bStartPending ? kStartPendingDelay : 0.0;
  std::vector<int> fresh, seen;
  CollectCandidates(fresh, seen);
  if (fresh.empty())
    return 0.0;
  return double(GetWindowStart() + kCycleLength - GetCurrentTime());
}

void CChallengeManager::SendEvent(int id, Ulmara::CEventArgs* args)
{
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr)
    dispatcher->Send(id, args);
}

void CChallengeManager::ShowDialog(int dialog)
{
  // The argument lives on the stack, so a handler must not keep a pointer to it after Send
  // returns.
  CDialogArg arg;
  arg.m_iDialogId = dialog;
  arg.m_bFlag = true;
  SendEvent(int(EUserEventType::ShowDialog), &arg);
}

// Takes the first challenge that is started or awaits its reward. The dialog is due when its
// levels are all completed, no period is open, or its time word lies outside the period. The saved
// state is not changed here, so a later call may ask again.
void CChallengeManager::PostRewardIfDue()
{
  if (!m_pGameData)
    return;
  int found = 0;
  for (int n = 1; n <= m_pGameData->GetHighestLocationNr() && !found; ++n) {
    const int state = GetState(n);
    if (state == int(EChallengeState::Started) || state == int(EChallengeState::RewardPending))
      found = n;
  }
  if (!found)
    return;
  m_iCurrentLocation = found;
  LoadConfig();
  SLocationSave* block = Block(found);
  const bool allPlayed = m_config.challengeLevels > 0 && m_config.normalLevels > 0 &&
                         AreChallengeLevelsCompleted(block, m_config.challengeLevels, m_config.normalLevels);
  const int64_t time = block ? TimeWord(*block) : 0;
  const bool outside = time < m_iPeriodEnd - kPeriodLength || time >= m_iPeriodEnd;
  if (allPlayed || !m_bActive || outside)
    ShowDialog(EDialogID::ChallengeReward);
}

bool CChallengeManager::OnMap() const { return m_pGameData && IsMapScreen(m_pGameData->m_iCurrentAppStateKind); }

bool CChallengeManager::NoDialogOpen() const
{
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  return !dialogs || !dialogs->HasOpenDialogs();
}

int CChallengeManager::TopDialog() const
{
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  return dialogs ? dialogs->GetTopDialogKind() : 0;
}

bool CChallengeManager::TutorialAllows() const
{
  ITutorialsManager* tutorials = m_pGameData->GetTutorialsManager();
  return !tutorials || !tutorials->IsTutorialRunning() || tutorials->IsPaused();
}

void CChallengeManager::Update(float seconds)
{
  if (!m_pGameData)
    return;
  // The first call only tries to settle the clock; countdowns and pending steps begin with the
  // second.
  if (m_bFirstUpdate) {
    m_bFirstUpdate = false;
    if (GetCurrentTime() == 0)
      SyncLocalClock();
    return;
  }
  m_fStateCheck -= seconds;
  if (m_fStateCheck <= 0.0f) {
    m_fStateCheck = kStateCheckPeriod;
    const int64_t clock = GetCurrentTime();
    // Leaving the period on either side closes it, so a clock set back does too. m_bActive is
    // cleared before UpdateState so that its inactive branch runs.
    if (m_bActive && (clock >= m_iPeriodEnd || clock < m_iPeriodEnd - kPeriodLength)) {
      m_bActive = false;
      m_bLocalClockAllowed = false;
      m_bRefreshPending = true;
      UpdateState();
    }
  }
  m_fWindowCheck -= seconds;
  if (m_fWindowCheck <= 0.0f) {
    m_fWindowCheck = kWindowCheckPeriod;
    // No new period opens while a reward check is pending or the reward dialog is on top, so the
    // old challenge is dealt with before another is picked.
    if (!m_bActive && !m_bRefreshPending && TopDialog() != EDialogID::ChallengeReward) {
      CheckWindow();
      if (m_bActive)
        UpdateState();
    }
  }
  m_fTimeRefresh -= seconds;
  if (m_fTimeRefresh <= 0.0f) {
    m_fTimeRefresh = kTimeRefreshPeriod;
    if (m_bActive && m_iCurrentLocation) {
      const int64_t clock = GetCurrentTime();
      SLocationSave* block = Block(m_iCurrentLocation);
      // An unknown time of 0 must not overwrite the stamp. Refreshing it keeps it near the present
      // for a later SyncLocalClock.
      if (clock != 0 && block &&
          (IsState(*block, EChallengeState::Selected) || IsState(*block, EChallengeState::Started))) {
        TimeWord(*block) = int32_t(clock);
        m_pGameData->SetSaveDirty();
      }
      StoreDeviceTime();
    }
  }
  // Each of the next steps ends the update once it has acted.
  const bool onMap = OnMap();
  if (m_bRefreshPending && ((onMap && NoDialogOpen()) || TopDialog() == EDialogID::LevelSelect) &&
      TutorialAllows()) {
    m_bRefreshPending = false;
    PostRewardIfDue();
    return;
  }
  if (m_bStartPending && onMap && TutorialAllows() && NoDialogOpen()) {
    // Cleared before UpdateState, which sets it again if it picks another restaurant. LoadConfig
    // comes after because it reads the m_iCurrentLocation that UpdateState may have changed.
    m_bStartPending = false;
    UpdateState();
    m_pGameData->m_iCurrentLocation = m_iCurrentLocation;
    LoadConfig();
    ShowDialog(EDialogID::ChallengeStart);
    return;
  }
  if (m_bTimeoutPending && onMap) {
    m_bTimeoutPending = false;
    m_pNotification->m_text = g_notificationListener.GetNotificationText(kTimeoutValue);
    // This argument belongs to the manager, not the stack, so it stays valid after the call.
    SendEvent(int(EUserEventType::ShowNotification), m_pNotification.get());
    return;
  }
  if (m_bLevelStartPending && onMap && NoDialogOpen()) {
    m_bLevelStartPending = false;
    // More than 2 seconds must remain: with an end of 1000, a clock of 997 opens the restaurant
    // and 998 does not. The flag is already cleared, so a refused start is not tried again.
    if (GetCurrentTime() + 2 < m_iPeriodEnd) {
      m_bChallengeMode = true;
      if (auto* map = dynamic_cast<CRestaurantSelection*>(m_pGameData->GetCurrentAppState()))
        map->OpenRestaurantInfo(m_iCurrentLocation);
    }
    return;
  }
  // Holds on across updates until the HUD has counted the coins, then returns to the saved
  // selection screen if the player is elsewhere, and only then clears the flag. Without a HUD
  // there is no wait.
  if (m_bRewardClaimed) {
    IHUD* hud = m_pGameData->GetHUD();
    auto* display = dynamic_cast<CHUD*>(hud);
    if (hud && hud->IsCountingCoins()) {
      if (!onMap && display)
        display->ShowCountingLook();
      m_fCounterBlink += seconds;
      if (m_fCounterBlink > kCounterBlink) {
        m_fCounterBlink = 0.0f;
        if (ISoundLoader* sounds = m_pGameData->GetSoundLoader())
          sounds->PlayUISound(Sound_Money_Counter, 0);
      }
      return;
    }
    if (display)
      display->SetCoinCountDownRate(kCountedCoinRate);
    if (!onMap) {
      if (SAppStateEntry* map = m_pGameData->GetSavedSelectionState()) {
        CDialogArg arg;
        arg.m_iStateId = map->kind;
        SendEvent(int(EUserEventType::ShowAppState), &arg);
      }
    }
    m_bRewardClaimed = false;
  }
}

} // namespace Ovenfly
