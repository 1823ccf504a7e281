/*
 * Runs the game object's services without a level: purchases, languages, suspension and
 * resumption, notifications, occasions, script tables and the progress reset. The fixtures put the
 * wall clock under the test's control and record posted events and calls to the fake server and
 * screens, so a test acts on the game and then reads the record, the log and the event list. Many
 * tests build a fresh game for each case; its managers are released before it is destroyed, and
 * the save record lives on, so values left there reach the next case. The reset tests use saved
 * records on disk instead and open them again to see what the next run would read.
 */
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tests/Ovenfly/SavedRecords.h"
#include "Tests/Ovenfly/RvsWrapperSupport.h"

#include "Framework/Core/Script/ulScriptModule.h"
#include "Platform/Companion/LocalNotifications.h"
#include "Platform/System/BusyIndicator.h"
#include "Platform/System/Languages.h"
#include "Src/Game/ovPendingCalls.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Registry/ovGameParts.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveDataView.h"
#include "ZarN/ZCore.h"

#include <cstring>
#include <lua.hpp>

namespace {

using namespace Ovenfly;

constexpr int32_t kNow = 1714608000; // 2024-05-02 00:00:00 UTC

class Services : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    // The clock source gives microseconds while the tests count in whole seconds, so changing the
    // member now moves the game's time at once. The lambda holds this fixture, which is why
    // TearDown() has to take it out again.
    Platform::System::SetWallClockSource([this] { return int64_t(now) * 1000000; });
    Platform::System::SetLocalUtcOffset(0);
    Platform::Companion::ClearScheduledNotifications();
    g_bGameScreenLoaded = false;
    dispatcher.AddGlobalHandler(&events);
  }
  void TearDown() override
  {
    // The dispatcher holds a pointer to the recorder, so it is taken out before the base fixture
    // is torn down.
    dispatcher.RemoveHandler(&events);
    GameDataTest::TearDown();
    Platform::System::SetWallClockSource(nullptr);
    Platform::System::SetLocalUtcOffset(0, true);
    Platform::System::SetPreferredLanguages(std::nullopt);
    Platform::Companion::ClearScheduledNotifications();
    SetClockShift(0);
    g_bGameScreenLoaded = false;
  }
  SGameParts Parts()
  {
    SGameParts parts = AllParts();
    // No dictionary is supplied as a part. A test that needs texts puts a loaded one into
    // GetMainDictionary() and empties it again afterwards.
    parts.mainDictionary = nullptr;
    return parts;
  }
  CGameData& Ready()
  {
    CGameData& central = Make(true, Parts());
    central.Init();
    // Init() itself may mark the save dirty, log calls and post events. Clearing all of it here
    // leaves each test with only the effects of its own calls.
    central.ClearSaveDirty();
    log.lines.clear();
    events.ids.clear();
    events.values.clear();
    return central;
  }

  int32_t now = kNow;
  EventRecorder events;
};

TEST_F(Services, PurchasesGrantTheirPacksThroughAMessage)
{
  struct Case {
    int coinsPack, gemsPack, status;
    bool queued;
    int kind, coins, gems;
    std::vector<std::string> reports;
  };
  // With status 0 the numbers pick a pack, so coin pack 3 gives 15000 coins. With status 2 they
  // are the amounts themselves, so 1234 gives 1234 coins and nothing is reported to the server.
  // Pack 0 is granted but not reported either. Status 1 grants nothing, and -1 means no pack of
  // that sort. The message kind is 0 for coins, 1 for gems and 2 for both.
  const Case cases[] = {
      {3, -1, 0, true, 0, 15000, 0, {"Server.ReportPurchase 3 15000"}},
      {0, -1, 0, true, 0, 700, 0, {}},
      {6, 6, 0, true, 2, 100000, 750, {"Server.ReportPurchase 7 100000", "Server.ReportPurchase 7 750"}},
      {1234, -1, 2, true, 0, 1234, 0, {}},
      {-1, 2, 0, true, 1, 0, 35, {"Server.ReportPurchase 9 35"}},
      {-1, 7, 2, true, 1, 0, 7, {}},
      {1, -1, 1, false, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.coinsPack) + " " + std::to_string(c.gemsPack) + " " + std::to_string(c.status));
    // The game clears the backend's states when it goes: one per run.
    RvsOfflineBackend backend("purchase_grants");
    CGameData& central = Ready();
    const bool granted = c.status == 0 || c.status == 2;
    EXPECT_EQ(central.ProcessPurchaseResult(c.coinsPack, c.gemsPack, c.status, "msg", "pack.id", "receipt"), !granted)
        << "false lets the store complete the transaction";
    // A purchase of both sorts is reported in two calls, coins first and gems second.
    EXPECT_EQ(Lines("Server.ReportPurchase"), c.reports);
    std::list<SResultMessage>& messages = central.GetResultMessages();
    ASSERT_EQ(messages.size(), c.queued ? 1u : 0u);
    if (c.queued) {
      const SResultMessage& m = messages.front();
      EXPECT_EQ(m.kind, c.kind);
      EXPECT_EQ(m.coins, c.coins);
      EXPECT_EQ(m.gems, c.gems);
      EXPECT_TRUE(m.inLevel);
      EXPECT_TRUE(m.credit);
      // The record marks the message kind as waiting too, besides the entry in the list.
      EXPECT_EQ(data->ResultMessage(c.kind).state, 1);
    }
    EXPECT_EQ(events.Count(int(EUserEventType::InAppPurchased)), granted ? 1 : 0);
    EXPECT_EQ(*data->Word(68185), granted ? 1 : 0);
    EXPECT_EQ(backend.wrapper->GetOfferStates()->GetInAppPurchased(), granted) << "the backend's offers learn of it";
    // The record outlives the game, so the purchase word and the message states are set back by
    // hand below. Left at 1, they would make the checks of the next case meaningless.
    game->ReleaseManagers();
    game.reset();
    *data->Word(68185) = 0;
    for (int kind : {0, 1, 2})
      data->ResultMessage(kind).state = 0;
  }
}

TEST_F(Services, APurchaseWithoutARecordIsNotCompleted)
{
  // The game is built without binding a save record, so Init() runs with nothing to credit the
  // purchase to. The result is true, which keeps the store's transaction open.
  game = std::make_unique<CGameData>(&dispatcher, nullptr, nullptr, Registry::WithRequiredParts(Parts()));
  CGameData& central = *game;
  central.CreateManagers();
  central.Init();
  EXPECT_TRUE(central.ProcessPurchaseResult(3, -1, 0, "", "id", ""));
  EXPECT_TRUE(central.GetResultMessages().empty());
  EXPECT_TRUE(Lines("Server.ReportPurchase").empty());
}

TEST_F(Services, APurchaseBeforeInitWaits)
{
  CGameData& central = Make(true, Parts());
  // Before Init() the result only repeats whether the wallet is logged in, so the log-in is set
  // first to get true. The purchase is marked as pending and no message is queued yet.
  server->loggedIn = true;
  EXPECT_TRUE(central.ProcessPurchaseResult(2, -1, 0, "", "id", "")) << "the wallet's log-in state";
  EXPECT_TRUE(central.IsPurchasePending());
  EXPECT_TRUE(central.GetResultMessages().empty());
}

TEST_F(Services, LanguageCodesAndNormalisedIds)
{
  // Codes are matched exactly, with case: "en" is 1, but "EN" gives 23, the id for a code that is
  // not known. A bare "zh" gives 23 too, because it does not say which script is meant. Null is a
  // case of its own.
  const std::pair<const char*, int> codes[] = {{"en", 1}, {"us", 1},       {"ca", 3},       {"la", 5},  {"se", 13},
                                               {"br", 16}, {"pt", 16},     {"zh-Hans", 18}, {"zh-Hant", 19},
                                               {"lt", 22}, {"EN", 23},     {"zh", 23},      {"", 23}};
  for (const auto& [code, id] : codes)
    EXPECT_EQ(LanguageFromCode(code), id) << code;
  EXPECT_EQ(LanguageFromCode(nullptr), kNoLanguage);
  // Some ids are folded into a neighbour, 0 into 1, 4 into 3, 6 into 5 and 15 into 16, while 2, 16
  // and 19 stay as they are.
  const std::pair<int, int> ids[] = {{0, 1}, {4, 3}, {6, 5}, {15, 16}, {19, 19}, {16, 16}, {2, 2}};
  for (const auto& [id, normal] : ids)
    EXPECT_EQ(NormalizeLanguage(id), normal) << id;
  EXPECT_EQ(AppStateKindFromName("Start"), 7);
  EXPECT_EQ(AppStateKindFromName("WelcomeScreen"), 0);
  EXPECT_EQ(AppStateKindFromName("start"), -1);
  EXPECT_EQ(AppStateKindFromName(nullptr), -1);
}

TEST_F(Services, TheSystemLanguageIsTheFirstOneOffered)
{
  struct Case {
    std::vector<std::string> system;
    std::vector<std::string> offered;
    int language;
  };
  // The system's order decides and the region is dropped, so "fr-CA" finds the offered "fr" and
  // gives 3. For Chinese the region chooses the script: TW and HK lead to 19, CN to 18. When
  // nothing matches, or the system names no language, the result is 1, English.
  const Case cases[] = {
      {{"fr-CA"}, {"de", "fr"}, 3},
      {{"pt-PT"}, {"pt"}, 16},
      {{"pt-BR"}, {"pt"}, 16},
      // Traditional Chinese reads its own texts, else the next language.
      {{"zh-Hant-TW", "de"}, {"en", "de"}, 2},
      {{"zh-Hant-TW", "de"}, {"de"}, 2},
      {{"zh-TW"}, {"en", "zh-Hans", "zh-Hant"}, 19},
      {{"zh-HK"}, {"en", "zh-Hans", "zh-Hant"}, 19},
      {{"zh-CN"}, {"en", "zh-Hans", "zh-Hant"}, 18},
      {{"es-MX", "it"}, {"es", "it"}, 5},
      {{"ru"}, {"de"}, 1},
      {{}, {"de"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system.empty() ? "none" : c.system.front());
    Platform::System::SetPreferredLanguages(c.system);
    // Added language codes pile up in the game object, so each case needs a new one to offer only
    // its own list.
    CGameData& central = Make(false, Parts());
    for (const std::string& code : c.offered)
      central.AddLanguageCode(code);
    EXPECT_EQ(central.DetectSystemLanguage(), c.language);
    game->ReleaseManagers();
    game.reset();
  }
}

TEST_F(Services, AppliedLanguageReachesTheRecordAndTheServer)
{
  Platform::System::SetPreferredLanguages(std::vector<std::string>{"de-AT"});
  CGameData& central = Ready();
  // Detection considers only languages that were added, so "de" must be offered before "de-AT" can
  // become language 2.
  central.AddLanguageCode("de");
  central.DetectAndApplyLanguage();
  EXPECT_EQ(data->language, 2);
  EXPECT_EQ(Lines("Server.SetLanguage"), std::vector<std::string>{"Server.SetLanguage 2"});
}

TEST_F(Services, SuspensionStoresItsTimeOnlyAfterAGameScreen)
{
  struct Case {
    int kind;
    bool loaded;
    bool stored;
  };
  // The first case meets both conditions. Each of the others misses one: the start screen does not
  // count even with the flag set, and the game screen does not count while the flag is clear.
  const Case cases[] = {{RestaurantSelection, true, true},
                        {StartScreen, true, false},
                        {GameScreen, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    data->lastSuspension = {100, 0};
    data->twoWeeksArmed = 0;
    CGameData& central = Ready();
    central.m_iCurrentAppStateKind = c.kind;
    g_bGameScreenLoaded = c.loaded;
    central.OnEnterBackground();
    EXPECT_EQ(data->lastSuspension.seconds, c.stored ? kNow : 100);
    EXPECT_EQ(data->twoWeeksArmed, c.stored ? 1 : 0);
    EXPECT_FALSE(central.IsAppActive());
    EXPECT_FALSE(central.m_bNoSuspension);
    // The server is told of the pause in all three cases, also when no time is stored.
    EXPECT_EQ(Lines("Server."), std::vector<std::string>{"Server.OnPause"});
    // Managers are released only while active.
    central.SetAppActive(true);
    game->ReleaseManagers();
    game.reset();
  }
}

TEST_F(Services, NotificationsGoOutInTheirOrder)
{
  // Title and body 5 belong to a finished upgrade. Its body has a text and a number placeholder,
  // and the item name reaches the text one through the ITEM_OVEN key stored in the record.
  std::vector<std::pair<std::string, std::string>> phrases = {{"ITEM_OVEN", "Oven"},
                                                              {"NOTIFICATION_BODY_5", "%s is ready %d"}};
  for (int n = 1; n <= 6; ++n) {
    phrases.push_back({"NOTIFICATION_TITLE_" + std::to_string(n), "T" + std::to_string(n)});
    if (n != 5)
      phrases.push_back({"NOTIFICATION_BODY_" + std::to_string(n), "B" + std::to_string(n)});
  }
  Ulmara::CResourceDictionary* dictionary = LoadDictionary("Main", phrases);
  struct Case {
    const char* name;
    int32_t earliest, latest;
    std::vector<std::string> titles;
  };
  // T5 needs an earliest end that lies ahead; one that equals the current time counts as passed.
  // T2 also needs the latest end to be more than 7200 seconds after the earliest, so 7201 brings
  // it and 7200 does not. In the second case the gap is 9000, yet both are dropped because the
  // earliest has passed.
  const Case cases[] = {
      {"both ahead, far apart", kNow + 600, kNow + 600 + 7201, {"T1", "T3", "T4", "T5", "T2"}},
      {"earliest passed", kNow, kNow + 9000, {"T1", "T3", "T4"}},
      {"two hours apart", kNow + 600, kNow + 600 + 7200, {"T1", "T3", "T4", "T5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Platform::Companion::ClearScheduledNotifications();
    data->earliestEnvUpgradeEnd = c.earliest;
    data->latestEnvUpgradeEnd = c.latest;
    std::strcpy(data->textArrays[2], "ITEM_OVEN");
    // 125 seconds hold two whole minutes. With the offer value of 10 set below, T4 is due in 10 -
    // 2 + 1 = 9 minutes, or 540 seconds.
    data->lastSuspension = {kNow - 125, 0};
    CGameData& central = Ready();
    *central.GetMainDictionary() = SLoadedDictionary(dictionary, dictionary->GetDictionary());
    central.SetOfferValues(0, 10);
    central.ScheduleNotifications();
    const auto scheduled = Platform::Companion::GetScheduledNotifications();
    std::vector<std::string> titles;
    for (const auto& n : scheduled)
      titles.push_back(n.title);
    EXPECT_EQ(titles, c.titles);
    // At least three entries must be there before they are read by index; the fourth and fifth
    // depend on the case.
    ASSERT_GE(scheduled.size(), 3u);
    // One day; the second entry, T3, comes after 14 days. Neither depends on the upgrade times of
    // the case.
    EXPECT_EQ(scheduled[0].delaySeconds, 86400.0);
    EXPECT_EQ(scheduled[0].body, "B1");
    EXPECT_EQ(scheduled[1].delaySeconds, 1209600.0);
    EXPECT_EQ(scheduled[2].delaySeconds, (10 - 2 + 1) * 60.0) << "two whole minutes since the suspension";
    if (scheduled.size() >= 4) {
      EXPECT_EQ(scheduled[3].body, "Oven is ready %d") << "only the one text is filled";
      EXPECT_EQ(scheduled[3].delaySeconds, 600.0);
    }
    if (scheduled.size() == 5) {
      EXPECT_EQ(scheduled[4].delaySeconds, 600.0 + 7201.0);
    }
    *central.GetMainDictionary() = SLoadedDictionary();
    game->ReleaseManagers();
    game.reset();
  }
}

TEST_F(Services, WithoutADictionaryNothingIsScheduled)
{
  // Ready() leaves the dictionary empty, so there are no texts to show, and even the notifications
  // with a fixed delay are left out.
  CGameData& central = Ready();
  central.ScheduleNotifications();
  EXPECT_TRUE(Platform::Companion::GetScheduledNotifications().empty());
}

TEST_F(Services, ResumptionShiftsTheClockAndPostsResumeGame)
{
  // Ticks are milliseconds: 1000000 is second 1000, the value given to m_startTickSeconds below,
  // so tick and wall clock start from the same moment.
  uint64_t tick = 1000000;
  Platform::System::SetTickSource([&tick] { return tick; });
  Platform::Companion::ResetResumeCount();
  CGameData& central = Ready();
  FakeScreen screen(log);
  central.GetAppStateEntries().push_back(SAppStateEntry{});
  SAppStateEntry& entry = central.GetAppStateEntries().back();
  entry.kind = RestaurantSelection;
  entry.state = &screen;
  // The current kind has to match the entry's kind, since that is how the game finds the screen to
  // suspend and resume.
  central.m_iCurrentAppStateKind = RestaurantSelection;
  central.m_startTickSeconds = 1000;
  central.m_startGameTime = {kNow, 0};
  central.OnEnterBackground();
  // The wall clock jumps a day ahead while only an hour passes.
  now = kNow + 86400;
  tick = (1000 + 3600) * 1000;
  data->ratingRewardPending = 1;
  central.OnEnterForeground();
  // The shift is the time the wall clock gained beyond the ticks: 86400 - 3600 = 82800 seconds.
  // Only the hour that really passed then counts as game time.
  EXPECT_EQ(GetClockShift(), 86400 - 3600);
  EXPECT_EQ(Platform::Companion::GetResumeCount(), 1);
  EXPECT_TRUE(central.IsAppActive());
  EXPECT_TRUE(central.IsRateRewardPending());
  EXPECT_EQ(events.ids.back(), int(EUserEventType::ResumeGame));
  // The prefix "S" catches both the Server and the Screen lines, which puts their order under
  // test: the server is told before the screen, both ways.
  EXPECT_EQ(Lines("S"), (std::vector<std::string>{"Server.OnPause", "Screen.OnSuspend", "Server.OnResume",
                                                  "Screen.OnResume"}));
  // The entry must let go of the screen, and the tick source of the local counter, before both go
  // out of scope.
  entry.state = nullptr;
  Platform::System::SetTickSource(nullptr);
}

TEST_F(Services, HidingTheWindowSuspendsTheGameOnItsOwnThread)
{
  // A window can be hidden before there is any game; the queued call must then pass without one.
  OnWindowHidden();
  RunDeferredCalls();
  CGameData& central = Make(true, Parts());
  OnWindowHidden();
  RunDeferredCalls();
  EXPECT_TRUE(central.IsAppActive()) << "not before Init";
  central.Init();
  log.lines.clear();
  // Each call comes twice, yet one pause and one resume result, because a state the game is
  // already in is not applied again.
  for (bool visible : {false, false, true, true}) {
    if (visible)
      OnWindowShown();
    else
      OnWindowHidden();
  }
  EXPECT_TRUE(Lines("Server.On").empty()) << "queued for the game thread";
  RunDeferredCalls();
  EXPECT_EQ(Lines("Server.On"), (std::vector<std::string>{"Server.OnPause", "Server.OnResume"}));
  EXPECT_TRUE(central.IsAppActive());
}

TEST_F(Services, ALostFocusBecomesTheAutoPauseRequestOnceThereIsAGame)
{
  CGameData& central = Make(true, Parts());
  // The flag is a global and may hold a value from before, so it is cleared first. It travels in
  // two steps: the deferred calls turn DeactivationPending into g_bFocusLost, and
  // CheckPauseOnFocusLoss() uses that up.
  g_bFocusLost = false;
  DeactivationPending = true;
  RunDeferredCalls();
  EXPECT_FALSE(DeactivationPending);
  EXPECT_TRUE(g_bFocusLost);
  central.CheckPauseOnFocusLoss();
  EXPECT_FALSE(g_bFocusLost);
}

TEST_F(Services, TheBusyIndicatorHoldsTheUiOnlyOnceTheGameIsInitialised)
{
  CGameData& central = Make(true, Parts());
  central.SetUIActive(true);
  // Before Init() the indicator itself already appears; only its hold on the UI waits for the
  // game.
  SetBusyIndicator(true);
  EXPECT_TRUE(Platform::System::IsBusyIndicatorShown());
  EXPECT_TRUE(central.IsUIActive()) << "not before Init";
  central.Init();
  SetBusyIndicator(true);
  EXPECT_FALSE(central.IsUIActive());
  SetBusyIndicator(false);
  EXPECT_FALSE(Platform::System::IsBusyIndicatorShown());
  EXPECT_TRUE(central.IsUIActive());
}

class OccasionsTest : public Services {
protected:
  CGameData& WithMaps(std::vector<Tools::XmlAttributes> occasions, int savedKind)
  {
    // The configuration, the saved map kind and the named screens are all in place before
    // CreateManagers(), so that the occasions list can be drawn up from them.
    Tools::GameConfigXml config;
    config.occasions = std::move(occasions);
    SetConfig(config);
    data->mapScreenKind = savedKind;
    CGameData& central = Make(false, Parts());
    for (auto [kind, name] : {std::pair{2, "RestaurantSelection"}, std::pair{6, "RestaurantSelectionParadise"},
                              std::pair{7, "RestaurantSelectionMountains"}}) {
      SAppStateEntry& entry = central.GetAppStateEntries().emplace_back();
      entry.kind = kind;
      entry.name = name;
    }
    central.CreateManagers();
    return central;
  }
  static std::vector<std::string> List(CGameData& central)
  {
    return {central.GetOccasions().begin(), central.GetOccasions().end()};
  }
};

TEST_F(OccasionsTest, TheListHoldsTheActiveOnesOrTheSavedMap)
{
  // The clock stands at 2 May 2024, so Christmas and Paradise are running, Halloween ended months
  // ago and Birthday starts a day too late.
  const Tools::XmlAttributes christmas{{"Name", "Christmas"}, {"Start", "2024-04-01"}, {"End", "2024-06-01"}};
  const Tools::XmlAttributes paradise{{"Name", "Paradise"}, {"Start", "2024-04-01"}, {"End", "2024-06-01"}};
  const Tools::XmlAttributes over{{"Name", "Halloween"}, {"Start", "2023-10-01"}, {"End", "2023-11-01"}};
  const Tools::XmlAttributes ahead{{"Name", "Birthday"}, {"Start", "2024-05-03"}, {"End", "2024-06-01"}};
  struct Case {
    const char* name;
    std::vector<Tools::XmlAttributes> occasions;
    int savedKind;
    std::vector<std::string> list;
  };
  // Paradise is a map as well as an occasion. It is left out of the list even while active, and
  // appears only when its kind, 6, is the saved one. The saved map counts only when no other
  // occasion runs, so Christmas wins over kind 7, and a kind out of range falls back to the first
  // map.
  const Case cases[] = {
      {"none active, Paradise saved", {over, ahead}, 6, {"Paradise"}},
      {"an active map, first map saved", {paradise}, 2, {"RestaurantSelection"}},
      {"active ones", {christmas, over, paradise}, 7, {"Christmas"}},
      {"saved kind outside 1 to 8", {}, 12, {"RestaurantSelection"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGameData& central = WithMaps(c.occasions, c.savedKind);
    EXPECT_EQ(List(central), c.list);
    game->ReleaseManagers();
    game.reset();
  }
}

TEST_F(OccasionsTest, SetOccasionReplacesTheList)
{
  CGameData& central = WithMaps({}, 2);
  central.SetOccasion("Christmas");
  EXPECT_STREQ(central.GetFirstOccasionName(), "Christmas");
  central.SetOccasion("");
  EXPECT_EQ(central.GetFirstOccasionName(), nullptr);
  EXPECT_EQ(CGameData::GetContentPackName("Christmas"), "Customers_Christmas");
}

TEST_F(Services, BookkeepingOnTheRecord)
{
  Tools::GameConfigXml config;
  config.xpLevels = {{{"Nr", "1"}, {"XP", "0"}}, {{"Nr", "2"}, {"XP", "100"}}, {{"Nr", "3"}, {"XP", "250"}}};
  SetConfig(config);
  CGameData& central = Ready();
  EXPECT_EQ(central.GetLevelXP(2), 100);
  EXPECT_EQ(central.GetLevelXP(99), central.GetXPLevels().back().XP) << "beyond the table: the last row";

  // Idle income: only a positive start whose period has passed.
  for (SLocationSave& block : data->locations)
    block.idleIncomeReady = 0;
  // Income is ready when start plus period has been reached. The first sum is exactly kNow and
  // counts; the second is one second ahead and does not. The third would lie in the past, but a
  // start of 0 means that none is running.
  data->locations[0].idleIncomeStart = {kNow - 100, 0};
  data->locations[0].idleIncomePeriod = 100;
  data->locations[1].idleIncomeStart = {kNow - 99, 0};
  data->locations[1].idleIncomePeriod = 100;
  data->locations[2].idleIncomeStart = {0, 0};
  data->locations[2].idleIncomePeriod = -5;
  central.MarkIncomeReady();
  EXPECT_EQ(data->locations[0].idleIncomeReady, 1);
  EXPECT_EQ(data->locations[1].idleIncomeReady, 0);
  EXPECT_EQ(data->locations[2].idleIncomeReady, 0);

  // The record keeps only the low 32 bits of the server time, so 0x1'0000'0005 is stored as 5.
  server->serverTime = 0x1'0000'0005;
  central.QueueComeBackReward();
  EXPECT_EQ(data->lastTwoWeeksReward, 5);
  ASSERT_EQ(central.GetResultMessages().size(), 1u);
  EXPECT_EQ(central.GetResultMessages().front().kind, 4);
  EXPECT_EQ(central.GetResultMessages().front().gems, 5);
  EXPECT_TRUE(central.GetResultMessages().front().inLevel);

  central.StoreSocialId();
  EXPECT_EQ(Lines("Server.SetSocialIdStored").size(), 1u);
  EXPECT_STREQ(data->textArrays[1], "");
}

TEST_F(Services, RefreshTimedStateNeedsTheOffersManager)
{
  Ulmara::CResourceDictionary* dictionary = LoadDictionary("Main", {{"OK", "OK"}});
  SGameParts parts = Parts();
  parts.offers = nullptr;
  CGameData& central = Make(true, parts);
  *central.GetMainDictionary() = SLoadedDictionary(dictionary, dictionary->GetDictionary());
  // The manager is asked for only when a dictionary is loaded. With the dictionary emptied below,
  // the same call gets by without it and still marks the save dirty.
  SR_EXPECT_FATAL(central.RefreshTimedState(), "GetOffersMan(): return NULL");
  *central.GetMainDictionary() = SLoadedDictionary();
  central.RefreshTimedState();
  EXPECT_TRUE(central.IsSaveDirty());
}

TEST_F(Services, ScriptsSeeTheGameTables)
{
  Ulmara::CScriptModule module;
  // The module is made current before the game is built, so that the game can enter its tables
  // there. For the same reason the game goes before the pointer is cleared.
  Ulmara::g_pScriptModule = &module;
  CGameData& central = Ready();
  (void)central;
  lua_State* L = module.GetManager().GetState().GetState();
  // The script value of the Start screen is 8, one above the 7 that AppStateKindFromName() gives.
  // A dialog name with an apostrophe is no Lua identifier and needs the bracket form. The two
  // counts at the end catch names that are missing or were added by mistake.
  const std::pair<const char*, int> checks[] = {
      {"return system.UserEventTypes.Requested", 9},
      {"return system.UserEventTypes.DialogClosed", int(EUserEventType::DialogClosed)},
      {"return system.UserEventTypes.FB_LogedIn", int(EUserEventType::FB_LogedIn)},
      {"return system.UserEventTypes.GotIntiverPoints", int(EUserEventType::GotIntiverPoints)},
      {"return system.UserEventTypes.AnimationFinished", 150},
      {"return system.AppStates.Start", 8},
      {"return system.Dialogs.AchievmentUnlocked", 1},
      {"return system.Dialogs.HolidayDialog", 76},
      {"return system.Dialogs[\"Beginner'sPackPopup\"]", 95},
      {"return system.Dialogs.CloudbistroPopup", 97},
      {"return system.HUD.ButtonAddGems", 256},
      {"local n = 0 for _ in pairs(system.UserEventTypes) do n = n + 1 end return n", 142},
      {"local n = 0 for _ in pairs(system.Dialogs) do n = n + 1 end return n", 97},
  };
  for (const auto& [script, value] : checks) {
    ASSERT_EQ(luaL_dostring(L, script), LUA_OK) << script;
    EXPECT_EQ(lua_tointeger(L, -1), value) << script;
    // Each script leaves its result on the Lua stack; it is popped so that the stack does not grow
    // from check to check.
    lua_pop(L, 1);
  }
  game->ReleaseManagers();
  game.reset();
  Ulmara::g_pScriptModule = nullptr;
}

} // namespace

namespace {

class ProgressReset : public Services {
protected:
  void SetUp() override
  {
    Services::SetUp();
    records = std::make_unique<SavedRecords>(MakeTestDir("progress_reset"));
  }
  void TearDown() override
  {
    // The game is bound to the saved records, so it is released and destroyed before they are
    // closed.
    if (game)
      game->ReleaseManagers();
    game.reset();
    records.reset();
    Services::TearDown();
  }
  CGameData& Bound()
  {
    game = std::make_unique<CGameData>(&dispatcher, nullptr, nullptr, Registry::WithRequiredParts(Parts()));
    // Unlike Ready(), this binds the records on disk, so a reset can be saved and read back. The
    // fake selection screen is entered as the current kind's state to log what the reset sends to
    // it.
    records->BindReady(*game);
    SAppStateEntry& entry = game->GetAppStateEntries().emplace_back();
    entry.kind = RestaurantSelection;
    entry.state = &selection;
    return *game;
  }
  // Progress and the values a reset keeps.
  void Play(SSaveData& d)
  {
    d.coins = 5000;
    d.xpLevel = 7;
    d.consecutiveDays = 4;
    d.locations[2].challengeAvailable = 11;
    d.locations[2].challengeWords[0] = 12;
    d.locations[2].challengeWords[1] = 13;
    d.locations[2].highestLevel = 9;
    std::strcpy(d.gemPackPrices[7], "99.99 EUR");
    d.keptStateWord = 44;
    *d.Word(68185) = 1;
    // Tutorials are held in two places, the save record and a record of their own, and the reset
    // has to wipe both.
    d.tutorials[0].id = 5;
    records->tutorials->tutorials[3] = {8, 1, {}, {0, 0}};
  }
  void ExpectKept(const SSaveData& d)
  {
    EXPECT_EQ(d.locations[2].challengeAvailable, 11);
    EXPECT_EQ(d.locations[2].challengeWords[0], 12);
    EXPECT_EQ(d.locations[2].challengeWords[1], 13);
    EXPECT_STREQ(d.gemPackPrices[7], "99.99 EUR");
    EXPECT_EQ(d.keptStateWord, 44);
    // Word() cannot be called on a const record, so the cast is there only to read.
    EXPECT_EQ(*const_cast<SSaveData&>(d).Word(68185), 1);
  }

  std::unique_ptr<SavedRecords> records;
  FakeScreen selection{log};
};

TEST_F(ProgressReset, RunsOnlyOnTheRestaurantSelection)
{
  RvsOfflineBackend backend("progress_reset");
  backend.wrapper->GetOfferStates()->SetInAppPurchased(true);
  CGameData& central = Bound();
  SSaveData& d = *records->data;
  Play(d);
  central.m_iCurrentAppStateKind = GameScreen;
  central.m_bSaveHold = true;
  central.RequestProgressReset();
  // The request only lifts the save hold and asks for a change of screen. The reset itself waits:
  // refused on the game screen, it stays requested, which is why the later call succeeds without a
  // second request.
  EXPECT_FALSE(central.m_bSaveHold);
  ASSERT_EQ(events.Count(int(EUserEventType::ShowAppState)), 1);
  EXPECT_EQ(events.values.back(), -1) << "a screen, not a dialog";
  EXPECT_FALSE(central.PerformProgressReset());
  EXPECT_EQ(d.coins, 5000u);

  central.m_iCurrentAppStateKind = RestaurantSelection;
  events.ids.clear();
  ASSERT_TRUE(central.PerformProgressReset());
  EXPECT_FALSE(central.PerformProgressReset()) << "once per request";
  EXPECT_EQ(d.coins, 0u);
  EXPECT_EQ(d.xpLevel, 1);
  EXPECT_EQ(d.locations[2].highestLevel, 1) << "the default";
  ExpectKept(d);
  EXPECT_EQ(d.mapMarker, 35);
  EXPECT_EQ(d.resetMarker, 1);
  EXPECT_EQ(d.tutorials[0].id, -1);
  EXPECT_EQ(records->tutorials->tutorials[3].id, -1);
  EXPECT_EQ(records->tutorials->tutorials[3].completed, 0);
  // Play() left zeros in this field, so -1 shows that the whole entry went back to its defaults
  // and not just the id.
  EXPECT_EQ(records->tutorials->tutorials[3].unused1[1], -1);
  EXPECT_EQ(central.GetConsecutiveDays(), 0);
  EXPECT_FALSE(central.IsSaveDirty());
  const std::vector<int> posted = {int(EUserEventType::OffersRefresh), int(EUserEventType::ICloudSaveLoaded),
                                   int(EUserEventType::AppStateLoaded)};
  // Other events may be posted in between; only these three are picked out, and their order is
  // what counts.
  std::vector<int> seen;
  for (int id : events.ids)
    if (std::find(posted.begin(), posted.end(), id) != posted.end())
      seen.push_back(id);
  EXPECT_EQ(seen, posted);
  EXPECT_EQ(Lines("Screen."), std::vector<std::string>{"Screen.Refresh"});
  EXPECT_EQ(Lines("Server.ResetWallet").size(), 1u);
  EXPECT_FALSE(backend.wrapper->GetOfferStates()->GetInAppPurchased()) << "the backend's offer states start afresh";

  // What the next run reads.
  records->module->WaitUntilIdle();
  game->ReleaseManagers();
  game.reset();
  records->Open(true);
  ExpectKept(*records->data);
  EXPECT_EQ(records->data->mapMarker, 35);
  EXPECT_EQ(records->data->coins, 0u);
}

TEST_F(ProgressReset, UnderTheSaveHoldItSavesTheKeptValuesAtOnce)
{
  CGameData& central = Bound();
  SSaveData& d = *records->data;
  Play(d);
  central.m_iCurrentAppStateKind = RestaurantSelection;
  central.RequestProgressReset();
  // The hold is set after the request, because the request would clear it. The reset lifts it in
  // turn and sends the screen command 12 where it otherwise sends a refresh.
  central.m_bSaveHold = true;
  ASSERT_TRUE(central.PerformProgressReset());
  EXPECT_FALSE(central.m_bSaveHold);
  EXPECT_EQ(Lines("Screen."), std::vector<std::string>{"Screen.Command 12"});
  records->module->WaitUntilIdle();
  game->ReleaseManagers();
  game.reset();
  records->Open(true);
  ExpectKept(*records->data);
  EXPECT_EQ(records->data->coins, 0u);
}

TEST_F(ProgressReset, WithoutASaveModuleOnlyTheTutorialsAreWiped)
{
  CGameData& central = Ready();
  Play(*data);
  // Play() writes to the tutorials of the records on disk, not to those of this game, so the entry
  // to be wiped is set here separately.
  tutorials->tutorials[3].id = 8;
  central.m_iCurrentAppStateKind = RestaurantSelection;
  central.RequestProgressReset();
  ASSERT_TRUE(central.PerformProgressReset());
  // There is no save module to reset the record through, so the call still succeeds but the coins
  // stay.
  EXPECT_EQ(data->coins, 5000u);
  EXPECT_EQ(tutorials->tutorials[3].id, -1);
}

} // namespace
