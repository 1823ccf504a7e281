/*
 * Drives the challenge manager through its cycle against ten generated restaurants, a simulated
 * device clock and a server time that the tests set. A typical test writes a challenge state and
 * time into the restaurants' save blocks, builds the manager with Start and calls Refresh, which
 * picks, resumes or expires a challenge. Update then opens the dialogs or posts the timeout note.
 * Results are read from the same save blocks, from the list of recorded commands and from the
 * recorded user events. The save must be prepared before Refresh and the app state before Update,
 * since both act on what they find.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/System/Clock.h"
#include "Src/Dialogs/Events/ovChallengeDialogHost.h"
#include "Src/Currency/ovRequest.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovChallengeManager.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tools/GameXmlWriter.h"
#include "Tests/Common/NullManagers.h"

namespace {

using Ovenfly::CChallengeManager;
using Ovenfly::EChallengeState;

// A cycle start well inside the 32-bit time words.
constexpr int64_t kChallengeCycle = CChallengeManager::kCycleStart + CChallengeManager::kCycleLength * 1500;
constexpr int kChallengeRestaurants = 10;

// One recorded command. The delegate is not owned here; it is kept so that a test can play the
// request queue and call OnCancelled on it.
struct SentChallenge {
  int location;
  std::string type;
  bool withDelegate;
  Ovenfly::Currency::RequestDelegate* delegate;
};

// The manager owns this object, so the records go by reference into a vector of the fixture and
// stay readable after the manager is replaced.
class RecordedChallengeCommands : public Ovenfly::IChallengeCommands {
public:
  explicit RecordedChallengeCommands(std::vector<SentChallenge>& sent) : m_sent(sent) {}
  void SendChallenge(int location, const char* type, Ovenfly::Currency::RequestDelegate* delegate) override
  {
    m_sent.push_back({location, type, delegate != nullptr, delegate});
  }

private:
  std::vector<SentChallenge>& m_sent;
};

class ChallengeTutorials : public FakePart<Ovenfly::NullTutorialsManager> {
public:
  using FakePart::FakePart;
  bool IsTutorialRunning() const override { return running; }
  bool running = false;
};

// Send does nothing, so a delegate that wants its request sent again shows only in the retry
// count.
class ChallengeRetriedRequest : public Ovenfly::Currency::Request {
public:
  ChallengeRetriedRequest() : Request(nullptr, Ovenfly::Currency::kRequestCommand) {}
  void Send(const currency::RefOrString&) override {}
  void Retry() override { ++retries; }
  int retries = 0;
};

// Ten restaurants, every one with three challenge levels after five normal
// ones from level 4 on, restaurant 5 without challenges; the player at
// experience level 10 with every restaurant open and played to level 6.
class ChallengeManagerTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    // The tests count in seconds and the clock source answers in millionths of a second. The
    // lambda captures the fixture, so TearDown has to remove it.
    Platform::System::SetWallClockSource([this] { return device * 1000000; });
    // A fixed seed makes the random draws the same in every run.
    Ovenfly::SeedRandom(7);
    Tools::GameConfigXml config;
    for (int nr = 1; nr <= kChallengeRestaurants; ++nr)
      config.locations.push_back({{"Nr", std::to_string(nr)}});
    SetConfig(config);
    for (int nr = 1; nr <= kChallengeRestaurants; ++nr) {
      Tools::RestaurantXml restaurant;
      restaurant.levelCount = "5";
      // The list holds the level count, then the price, the reward and the consolation: three
      // levels for 100 coins and 2 gems, 900 coins to win, 1 gem as consolation. An amount left
      // out reads as 0, as the reward's gems do.
      if (nr != 5)
        restaurant.challengeLevels = {"3", {{"Coins", "100"}, {"Gems", "2"}}, {{"Coins", "900"}}, {{"Gems", "1"}}};
      // The level that brings the new equipment can be written in two forms, directly or as an
      // item of a group. Both must give the required level 4, so restaurants 3 and 4 take the
      // first form and the others the second.
      if (nr == 3 || nr == 4)
        restaurant.newEquipment = {{"Grill", 4}};
      else
        restaurant.newEquipmentGroup = {{"Item", {{"Name", "Grill"}, {"LevelNr", "4"}}, {}, ""}};
      const std::string name = "Loc" + std::string(nr < 10 ? "0" : "") + std::to_string(nr);
      WriteXml(name.c_str(), name + ".xml", Tools::WriteRestaurantXml(restaurant));
    }
    Ovenfly::SGameParts parts = AllParts();
    // The game gets the object; the fixture keeps a plain pointer only to switch the running flag
    // later.
    parts.tutorials = [this](Ovenfly::CGameData&) -> Ovenfly::ITutorialsManager* {
      return tutorialsFake = new ChallengeTutorials(log, "Tutorials");
    };
    // The dictionary holds the one text that the timeout note needs, with its placeholders still
    // in it.
    parts.mainDictionary = [this](Ovenfly::CGameData&) -> Ovenfly::SLoadedDictionary* {
      Ulmara::CResourceDictionary* main = LoadDictionary("ChallengeMain", {{"CHALLENGE_TIMEOUT", "Over %d%% %s"}});
      return new Ovenfly::SLoadedDictionary(main, main->GetDictionary());
    };
    Make(true, std::move(parts));
    game->Init();
    // Ten is the lowest experience level at which a challenge is offered, so a test needs only one
    // step down to cross the limit.
    data->xpLevel = 10;
    for (int nr = 1; nr <= kChallengeRestaurants; ++nr) {
      // Access 0 is an open restaurant, and level 6 lies above the required level 4, so neither
      // rules a restaurant out until a test changes it.
      Ovenfly::SLocationSave* block = game->GetLocationSave(nr);
      block->access = 0;
      block->highestLevel = 6;
    }
    dispatcher.AddGlobalHandler(&events);
  }
  void TearDown() override
  {
    // The manager works on the game and the handler list points at a member of this fixture, so
    // both go before the base class takes the game down.
    dispatcher.RemoveHandler(&events);
    manager.reset();
    Platform::System::SetWallClockSource(nullptr);
    GameDataTest::TearDown();
  }

  // Builds a new manager over the save as it stands. A second call replaces the first manager, but
  // the save blocks and the recorded commands carry over, so command checks cover all managers of
  // a test.
  CChallengeManager& Start()
  {
    manager = std::make_unique<CChallengeManager>(game.get(), std::make_unique<RecordedChallengeCommands>(sent));
    return *manager;
  }
  // The challenge state and its time live in words 2 and 3 of the restaurant's save block. Both
  // helpers return references, so tests write through them as well as read.
  int32_t& State(int nr) { return game->GetLocationSave(nr)->achievementWords[2]; }
  int32_t& Time(int nr) { return game->GetLocationSave(nr)->achievementWords[3]; }
  // The restaurants named never had a challenge; every other one keeps a
  // finished challenge of long ago.
  void OnlyEligible(std::initializer_list<int> open)
  {
    // Time 1000 lies far before the cycle under test. A finished challenge with a time inside the
    // running period would block every new choice, as the test for the last day shows.
    for (int nr = 1; nr <= kChallengeRestaurants; ++nr) {
      const bool fresh = std::find(open.begin(), open.end(), nr) != open.end();
      State(nr) = fresh ? -1 : int(EChallengeState::Finished);
      Time(nr) = fresh ? -1 : 1000;
    }
  }
  std::vector<std::string> Sent() const
  {
    std::vector<std::string> lines;
    for (const SentChallenge& s : sent)
      lines.push_back(s.type + " " + std::to_string(s.location));
    return lines;
  }
  // The dialogs asked for with event 26.
  std::vector<int> ShownDialogs() const
  {
    // ids and values run in parallel: for a dialog event the value at the same index is the
    // dialog's ID.
    std::vector<int> shown;
    for (size_t i = 0; i < events.ids.size(); ++i)
      if (events.ids[i] == int(Ovenfly::EUserEventType::ShowDialog))
        shown.push_back(events.values[i]);
    return shown;
  }

  // In seconds. The save keeps such a time as a float, which at this size moves in steps of 128;
  // 1700000000 is a multiple of 128 and so is stored exactly, and elapsed times come out to the
  // second.
  int64_t device = 1700000000;
  std::vector<SentChallenge> sent;
  std::unique_ptr<CChallengeManager> manager;
  ChallengeTutorials* tutorialsFake = nullptr;
  EventRecorder events;
};

TEST_F(ChallengeManagerTest, ConfigurationsGiveTheRequiredLevelsAndTheirExceptions)
{
  CChallengeManager& m = Start();
  for (int nr : {1, 2, 3, 4, 6})
    EXPECT_EQ(m.GetRequiredLevel(nr), 4) << nr;
  // There are only ten restaurants, so number 22 has no configuration and answers -1.
  EXPECT_EQ(m.GetRequiredLevel(22), -1);
  EXPECT_FALSE(m.HasChallenges(5));
  EXPECT_TRUE(m.HasChallenges(4));
  m.SelectLocation(2);
  const CChallengeManager::SConfig& config = m.GetConfig();
  EXPECT_EQ(config.challengeLevels, 3);
  EXPECT_EQ(config.normalLevels, 5);
  EXPECT_EQ(config.priceCoins, 100);
  EXPECT_EQ(config.priceGems, 2);
  EXPECT_EQ(config.rewardCoins, 900);
  EXPECT_EQ(config.rewardGems, 0);
  EXPECT_EQ(config.consolationGems, 1);
}

// One row of the clock table: which time source is available, and the period state and clock value
// that Refresh must arrive at.
struct ChallengePeriodCase {
  const char* name;
  int64_t server;       // 0: offline
  int started;          // a started restaurant for the local clock; 0 none
  int64_t startedTime;  // its challenge time
  int64_t deviceElapsed;
  bool active;
  int64_t clock;
};

class ChallengePeriods : public ChallengeManagerTest, public ::testing::WithParamInterface<ChallengePeriodCase> {};

// The timer is saved before the device clock moves on, so the manager is built as if the game had
// been closed for deviceElapsed seconds.
TEST_P(ChallengePeriods, FollowTheServerOrTheDeviceClock)
{
  const ChallengePeriodCase& c = GetParam();
  server->serverTime = c.server;
  if (c.started) {
    State(c.started) = int(EChallengeState::Started);
    Time(c.started) = int32_t(c.startedTime);
    data->challengeTimer = float(device);
    device += c.deviceElapsed;
  }
  CChallengeManager& m = Start();
  m.Refresh();
  EXPECT_EQ(m.IsPeriodActive(), c.active);
  EXPECT_EQ(m.GetCurrentTime(), c.clock);
  if (c.active) {
    EXPECT_EQ(m.GetEndTime(), kChallengeCycle + CChallengeManager::kPeriodLength);
  }
}

// The period is half open: it covers the cycle start and second 313199, while second 313200 is
// already outside. Offline, the clock is the started challenge's time plus the elapsed device
// time, 5000 + 120 = 5120; without a started challenge it is 0 and no period is active.
INSTANTIATE_TEST_SUITE_P(
    Clock, ChallengePeriods,
    ::testing::Values(
        ChallengePeriodCase{"CycleStart", kChallengeCycle, 0, 0, 0, true, kChallengeCycle},
        ChallengePeriodCase{"LastSecond", kChallengeCycle + 313199, 0, 0, 0, true, kChallengeCycle + 313199},
        ChallengePeriodCase{"PeriodOver", kChallengeCycle + 313200, 0, 0, 0, false, kChallengeCycle + 313200},
        ChallengePeriodCase{"BeforeCycle", kChallengeCycle - 1, 0, 0, 0, false, kChallengeCycle - 1},
        ChallengePeriodCase{"OfflineContinues", 0, 3, kChallengeCycle + 5000, 120, true, kChallengeCycle + 5120},
        ChallengePeriodCase{"OfflineNothingKnown", 0, 0, 0, 0, false, 0}),
    [](const ::testing::TestParamInfo<ChallengePeriodCase>& info) { return std::string(info.param.name); });

// The clock is worked out on each call, so 600 seconds on the device show at once as 5600, before
// any refresh. After the refresh, the update 10 seconds later writes 5610 back to the save
// together with the device time it belongs to, the pair from which the next offline start
// continues.
TEST_F(ChallengeManagerTest, OfflineTheStartedChallengeContinuesFromItsLastRefreshedTime)
{
  State(3) = int(EChallengeState::Started);
  Time(3) = int32_t(kChallengeCycle + 5000);
  data->challengeTimer = float(device);
  CChallengeManager& m = Start();
  m.Update(0.0f); // the first update only syncs
  EXPECT_TRUE(m.IsLocalClockAllowed());
  EXPECT_TRUE(events.ids.empty());
  device += 600;
  EXPECT_EQ(m.GetCurrentTime(), kChallengeCycle + 5600);
  m.Refresh();
  ASSERT_TRUE(m.IsPeriodActive());
  EXPECT_EQ(m.GetCurrentLocation(), 3);
  device += 10;
  m.Update(10.0f);
  EXPECT_EQ(Time(3), kChallengeCycle + 5610);
  EXPECT_FLOAT_EQ(data->challengeTimer, float(device));
}

TEST_F(ChallengeManagerTest, NothingIsOfferedBelowExperienceLevelTenOrInRestaurantNine)
{
  server->serverTime = kChallengeCycle + 100;
  OnlyEligible({9});
  // Far above the limit of ten, so the level cannot be what keeps restaurant 9 out.
  data->xpLevel = 30;
  Start().Refresh();
  EXPECT_EQ(manager->GetCurrentLocation(), 0);
  OnlyEligible({1});
  data->xpLevel = 9;
  Start().Refresh();
  EXPECT_EQ(manager->GetCurrentLocation(), 0);
  EXPECT_TRUE(sent.empty());
  data->xpLevel = 10;
  Start().Refresh();
  EXPECT_EQ(manager->GetCurrentLocation(), 1);
  EXPECT_EQ(State(1), int(EChallengeState::Selected));
  EXPECT_EQ(Time(1), kChallengeCycle + 100);
  EXPECT_TRUE(manager->IsStartPending());
  // The list spans all three managers, so this also shows that the first two sent nothing.
  EXPECT_EQ(Sent(), std::vector<std::string>{"select 1"});
}

// Each of the three fails for its own reason: 2 is locked, 4 has reached level 3 where 4 is
// required, and 5 has no challenge levels.
TEST_F(ChallengeManagerTest, ARestaurantNotYetAtItsRequiredLevelOrLockedIsNoCandidate)
{
  server->serverTime = kChallengeCycle + 100;
  OnlyEligible({2, 4, 5});
  game->GetLocationSave(2)->access = 2;
  game->GetLocationSave(4)->highestLevel = 3;
  Start().Refresh();
  EXPECT_EQ(manager->GetCurrentLocation(), 0);
}

// Restaurant 1 was seen over 46 days ago, long enough to be offered again, yet it is neither
// chosen nor reset while a restaurant that never had a challenge is available.
TEST_F(ChallengeManagerTest, ANewRestaurantGoesBeforeASeenOne)
{
  server->serverTime = kChallengeCycle + 100;
  OnlyEligible({1, 2});
  State(1) = int(EChallengeState::Seen);
  Time(1) = int32_t(kChallengeCycle - 4000000);
  Start().Refresh();
  EXPECT_EQ(manager->GetCurrentLocation(), 2);
  EXPECT_EQ(State(1), int(EChallengeState::Seen));
  EXPECT_EQ(Sent(), std::vector<std::string>{"select 2"});
}

// Only the migration's clearing of the queue sends a selection again.
TEST_F(ChallengeManagerTest, ASelectCancelledByTheMigrationIsSentAgain)
{
  server->serverTime = kChallengeCycle + 100;
  OnlyEligible({3});
  Start().Refresh();
  ASSERT_EQ(Sent(), std::vector<std::string>{"select 3"});
  ASSERT_NE(sent[0].delegate, nullptr);
  ChallengeRetriedRequest request;
  // Only reason 2 brings a retry here. The delegate for seen commands, tested further down,
  // ignores 2 and retries on 3.
  for (int reason : {0, 1, 3, 4})
    sent[0].delegate->OnCancelled(&request, reason);
  EXPECT_EQ(request.retries, 0);
  sent[0].delegate->OnCancelled(&request, 2);
  EXPECT_EQ(request.retries, 1);
}

// The limit is inclusive: one second short of it nothing happens, and at exactly that age the
// restaurant is chosen. The reset command must go out before the select command.
TEST_F(ChallengeManagerTest, ASeenRestaurantIsResetThirtyFiveDaysAfterItsTime)
{
  const int64_t now = kChallengeCycle + 100;
  server->serverTime = now;
  OnlyEligible({1});
  State(1) = int(EChallengeState::Seen);
  Time(1) = int32_t(now - CChallengeManager::kSeenAgain + 1);
  Start().Refresh();
  EXPECT_EQ(manager->GetCurrentLocation(), 0);
  EXPECT_TRUE(sent.empty());
  Time(1) = int32_t(now - CChallengeManager::kSeenAgain);
  Start().Refresh();
  EXPECT_EQ(manager->GetCurrentLocation(), 1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"reset 1", "select 1"}));
  EXPECT_EQ(State(1), int(EChallengeState::Selected));
}

// The last day begins exactly at the period's end less kLastDay, and that second already counts.
// In the second half there is time enough, but restaurant 7 finished a challenge in this period,
// which blocks the free restaurants 1 and 2 too.
TEST_F(ChallengeManagerTest, NoChoiceInTheLastDayOrAfterAFinishedChallengeOfThePeriod)
{
  OnlyEligible({1, 2});
  server->serverTime = kChallengeCycle + CChallengeManager::kPeriodLength - CChallengeManager::kLastDay;
  Start().Refresh();
  EXPECT_EQ(manager->GetCurrentLocation(), 0);
  server->serverTime = kChallengeCycle + 100;
  State(7) = int(EChallengeState::Finished);
  Time(7) = int32_t(kChallengeCycle + 50);
  Start().Refresh();
  EXPECT_EQ(manager->GetCurrentLocation(), 0);
  EXPECT_TRUE(sent.empty());
}

TEST_F(ChallengeManagerTest, ASelectionOfAnEarlierPeriodIsSeenWithATimeoutAndItsSeenIsResent)
{
  server->serverTime = kChallengeCycle + CChallengeManager::kPeriodLength + 10;
  // This has to come first, because it overwrites the state and time of all ten restaurants,
  // number 6 included.
  OnlyEligible({});
  State(6) = int(EChallengeState::Selected);
  Time(6) = int32_t(kChallengeCycle + 10);
  CChallengeManager& m = Start();
  m.Refresh();
  EXPECT_EQ(State(6), int(EChallengeState::Seen));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Sent()[0], "seen 6");
  EXPECT_TRUE(sent[0].withDelegate);
  EXPECT_TRUE(m.IsTimeoutPending());

  CChallengeManager::SSeenRequestDelegate delegate;
  ChallengeRetriedRequest request;
  delegate.OnCancelled(&request, 2);
  EXPECT_EQ(request.retries, 0);
  delegate.OnCancelled(&request, 3);
  EXPECT_EQ(request.retries, 1);
}

// Off the map the note stays pending instead of being dropped. On the map one update goes to the
// refresh and the next one sends the note, whose text still has its placeholders unfilled.
TEST_F(ChallengeManagerTest, TheTimeoutNotificationWaitsForAMapAndKeepsItsText)
{
  server->serverTime = kChallengeCycle + CChallengeManager::kPeriodLength + 10;
  State(6) = int(EChallengeState::Selected);
  Time(6) = int32_t(kChallengeCycle + 10);
  CChallengeManager& m = Start();
  m.Refresh();
  game->m_iCurrentAppStateKind = Ovenfly::LocationScreen;
  for (int i = 0; i < 3; ++i)
    m.Update(0.016f);
  EXPECT_EQ(events.Count(int(Ovenfly::EUserEventType::ShowNotification)), 0);
  game->m_iCurrentAppStateKind = Ovenfly::RestaurantSelection;
  m.Update(0.016f); // the pending refresh goes first
  m.Update(0.016f);
  ASSERT_EQ(events.Count(int(Ovenfly::EUserEventType::ShowNotification)), 1);
  const Ovenfly::CNotificationArg& note = m.GetTimeoutNotification();
  EXPECT_EQ(note.m_iNotificationKind, 3);
  EXPECT_EQ(note.m_iShowTime, 6);
  EXPECT_EQ(note.m_iValue, 600);
  EXPECT_STREQ(note.m_text.c_str(), "Over %d%% %s");
  EXPECT_STREQ(note.m_pListener->GetNotificationText(599).c_str(), "");
}

// A running tutorial holds the start dialog back without losing it: the start stays pending
// through four updates and is used up once the dialog opens. Opening also makes restaurant 8 the
// current location.
TEST_F(ChallengeManagerTest, UpdateOpensTheStartDialogOnAMapWithNothingOpenAndNoTutorial)
{
  server->serverTime = kChallengeCycle + 100;
  OnlyEligible({8});
  game->m_iCurrentAppStateKind = Ovenfly::RestaurantSelection;
  tutorialsFake->running = true;
  CChallengeManager& m = Start();
  m.Refresh();
  for (int i = 0; i < 4; ++i)
    m.Update(0.016f);
  EXPECT_TRUE(ShownDialogs().empty());
  tutorialsFake->running = false;
  m.Update(0.016f); // the pending refresh
  m.Update(0.016f);
  EXPECT_EQ(ShownDialogs(), std::vector<int>{Ovenfly::EDialogID::ChallengeStart});
  EXPECT_EQ(game->m_iCurrentLocation, 8);
  EXPECT_EQ(m.GetLevelCount(), 3);
  EXPECT_FALSE(m.IsStartPending());
}

// The start dialog's host marks the entered challenge for the game data's
// manager, which opens its restaurant in challenge mode on the map, its
// information showing the challenge part.
TEST_F(ChallengeManagerTest, AnEnteredChallengeTurnsChallengeModeOnOnceOnTheMap)
{
  OnlyEligible({8});
  Ovenfly::SGameParts parts = AllParts();
  parts.challenges = [](Ovenfly::CGameData& central) -> Ovenfly::IChallengeManager* {
    return new CChallengeManager(&central);
  };
  // The fixture's central object gives way to one with the real manager.
  game->ReleaseManagers();
  game.reset();
  Make(true, std::move(parts));
  game->Init();
  server->serverTime = kChallengeCycle + 100;
  game->m_iCurrentAppStateKind = Ovenfly::RestaurantSelection;
  // The cast holds because the factory above made this very type.
  auto& m = *static_cast<CChallengeManager*>(game->GetChallengeManager());
  m.Refresh();
  // The loop stops at the first dialog, so the test does not depend on which update opens it.
  for (int i = 0; i < 10 && ShownDialogs().empty(); ++i)
    m.Update(0.016f);
  ASSERT_EQ(ShownDialogs(), std::vector<int>{Ovenfly::EDialogID::ChallengeStart});
  EXPECT_FALSE(m.IsChallengeActive());

  EXPECT_FALSE(m.IsShowChallenge());
  // Two separate hosts are used on purpose of the check: what they set is kept in the manager, not
  // in the host. SetEntered only leaves a request, which the next update on the map turns into
  // challenge mode.
  Ovenfly::MakeChallengeDialogHost(game.get())->ShowInRestaurantInfo();
  EXPECT_TRUE(m.IsShowChallenge()) << "the information opens with its challenge part";
  Ovenfly::MakeChallengeDialogHost(game.get())->SetEntered();
  EXPECT_TRUE(m.IsLevelStartPending());
  m.Update(0.016f);
  EXPECT_FALSE(m.IsLevelStartPending());
  EXPECT_TRUE(m.IsChallengeActive());
}

TEST_F(ChallengeManagerTest, UpdateShowsTheRewardDialogWhenEveryChallengeLevelWasPlayed)
{
  server->serverTime = kChallengeCycle + 100;
  OnlyEligible({2});
  State(2) = int(EChallengeState::Started);
  Time(2) = int32_t(kChallengeCycle + 50);
  Ovenfly::SLocationSave* block = game->GetLocationSave(2);
  // The five normal levels take indices 0 to 4, so the three challenge levels are 5 to 7. A result
  // of -1 counts as not played: with two results the next level number is 2, with all three it is
  // 3, the level count, and the reward is due.
  block->bestResult[5] = 1;
  block->bestResult[6] = 1;
  block->bestResult[7] = -1;
  game->m_iCurrentAppStateKind = Ovenfly::RestaurantSelection;
  CChallengeManager& m = Start();
  m.Refresh();
  EXPECT_EQ(m.GetNextLevelNumber(), 2);
  m.Update(0.016f);
  m.Update(0.016f);
  EXPECT_TRUE(ShownDialogs().empty());
  block->bestResult[7] = 1;
  EXPECT_EQ(m.GetNextLevelNumber(), 3);
  m.RequestRefresh();
  m.Update(0.016f);
  EXPECT_EQ(ShownDialogs(), std::vector<int>{Ovenfly::EDialogID::ChallengeReward});
}

TEST_F(ChallengeManagerTest, TheNextChallengeIsScheduledOnlyWhenOneIsEligible)
{
  // The period is 313200 seconds long, so this is second 313600 of the cycle, and the next cycle
  // starts kCycleLength - 313600 seconds later.
  server->serverTime = kChallengeCycle + CChallengeManager::kPeriodLength + 400;
  OnlyEligible({});
  CChallengeManager& m = Start();
  m.Refresh();
  EXPECT_EQ(m.GetSecondsUntilNextChallenge(), 0.0);
  // Only the state changes, and no refresh follows: eligibility is looked up on each call. The
  // answer 0 stands for no next challenge.
  State(2) = int(EChallengeState::None);
  EXPECT_EQ(m.GetSecondsUntilNextChallenge(), double(CChallengeManager::kCycleLength - 313600));
  State(4) = int(EChallengeState::Consoled);
  EXPECT_FALSE(m.HasNoConsolationResult());
}

// The restaurant information shows the challenge part while the flag is
// set; its close button clears it, and a challenge that stops meanwhile is
// marked.
TEST_F(ChallengeManagerTest, TheShowChallengeFlagStaysUntilClearedAndAChallengeThatStoppedIsMarked)
{
  // The calls go through the interface that the dialogs use. The flag outlives an update, and
  // clearing it leaves the ended mark in place.
  Ovenfly::IChallengeManager& challenges = Start();
  EXPECT_FALSE(challenges.IsShowChallenge());
  challenges.SetShowChallenge(true);
  challenges.Update(0.5f);
  EXPECT_TRUE(challenges.IsShowChallenge());
  EXPECT_FALSE(manager->HasEndedWhileShown());
  challenges.MarkEndedWhileShown();
  challenges.SetShowChallenge(false);
  EXPECT_FALSE(challenges.IsShowChallenge());
  EXPECT_TRUE(manager->HasEndedWhileShown());
}

} // namespace
