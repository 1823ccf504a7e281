/*
 * Checks the restaurant information dialog's figures and button actions without building a layout,
 * and the script tables it and the interior strip publish. The fixture points the dialog at
 * restaurant 4 and keeps that restaurant's save block. Most tests write fields into the block,
 * call ComputeStatistics, and then read the getters or the same block, because the computation
 * also writes back to it. Presses go in through Activate and the wallet's answer through its
 * delegate. Their effects are read from the recorded events and the shared log, so tests clear
 * these just before the action they judge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/Core/Script/ulScriptModule.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Interior/ovEnvUpgradeDialog.h"
#include "Src/Dialogs/Progress/ovRestaurantInfoDialog.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovTimeValue.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "Tools/GameXmlWriter.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;
using RI = CRestaurantInfoDialog;

// The wallet client as the claim sees it.
class IncomeWallet : public FakeServer {
public:
  using FakeServer::FakeServer;
  // Read from a plain flag so a test can take the wallet offline between two claims; it starts out
  // online.
  bool IsWalletOnline() const override { return online; }
  void SendGeneratingCoins(int location, int coins, const std::shared_ptr<IRequestDelegate>& delegate) override
  {
    // The delegate is logged only as present or absent, so a claim of 500 in restaurant 4 reads "4
    // 500 delegate" online and "4 500 none" offline.
    Note("GeneratingCoins " + std::to_string(location) + " " + std::to_string(coins) +
         (delegate ? " delegate" : " none"));
  }
  void QueueGetRequest() override { Note("QueueGetRequest"); }
  bool online = true;
};

// A challenge that is always active and in its period, so the shown flag alone decides whether it
// gets in the way of the dialog's buttons.
class OfferedChallenge : public FakePart<NullChallengeManager> {
public:
  using FakePart::FakePart;
  bool IsShowChallenge() const override { return shown; }
  void SetShowChallenge(bool show) override { shown = show; }
  bool IsChallengeActive() const override { return true; }
  bool IsPeriodActive() const override { return true; }
  bool shown = false;
};

// Every event the dialog sends, with its argument's values.
struct InfoEvents : Ulmara::IEventHandler {
  void OnEvent(const Ulmara::SEvent* event) override
  {
    // A line starts with the event's id, and the argument's kind decides what follows: "25 state 4
    // dialog -1" for a dialog argument, "69 value 0" for an integer. No argument, or one of
    // another kind, leaves the bare id, as in "60". The kind has to be checked before the cast,
    // since the static_cast itself verifies nothing.
    std::string line = std::to_string(event->id);
    if (event->args && event->args->m_iKind == CDialogArg::kKind) {
      const auto* arg = static_cast<const CDialogArg*>(event->args);
      line += " state " + std::to_string(arg->m_iStateId) + " dialog " + std::to_string(arg->m_iDialogId);
    } else if (event->args && event->args->m_iKind == CIntArg::kKind) {
      line += " value " + std::to_string(static_cast<const CIntArg*>(event->args)->m_iValue);
    }
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

// Gives the game clock in seconds, the scale the save block's idleIncomeStart is compared in, so
// tests can place a start in the past or the future by plain subtraction.
int SecondsNowForInfo()
{
  STimeValue now;
  return now.SetToGameTime();
}

// Restaurant 4's information with its level-1 and task files written by the
// game XML writer, a main dictionary whose decimal separator is ",", an
// online wallet and a challenge that can be offered.
class RestaurantInfoDialogTest : public RestaurantTest {
protected:
  SGameParts Parts() override
  {
    SGameParts parts = AllParts();
    // The factory hands the part to the game and keeps a plain pointer to it in the fixture. Both
    // wallet and challenge therefore stay null until the game has created its parts, and the
    // fixture never deletes them.
    parts.server = [this](CGameData&) -> IServerManager* { return server = wallet = new IncomeWallet(log, "Wallet"); };
    parts.challenges = [this](CGameData&) -> IChallengeManager* {
      return challenge = new OfferedChallenge(log, "Challenge");
    };
    parts.mainDictionary = [this](CGameData&) -> SLoadedDictionary* {
      // The comma makes the separator visible in the results: a text such as "0,01" shows that it
      // came from the dictionary and not from the number formatting.
      Ulmara::CResourceDictionary* main = LoadDictionary("InfoMain", {{"LOC_STATISTICS_DECIMAL", ","}});
      return new SLoadedDictionary(main, main->GetDictionary());
    };
    return parts;
  }
  void SetUp() override
  {
    // The order matters: the dialog takes the game's pointer, and the block is looked up in the
    // initialised game. The log is cleared last so that nothing written during start-up counts in
    // a test.
    RestaurantTest::SetUp();
    game->Init();
    dialog = std::make_unique<RI>(game.get());
    dialog->SetLocation(4);
    block = game->GetLocationSave(4);
    dispatcher.AddGlobalHandler(&events);
    log.lines.clear();
  }
  void TearDown() override
  {
    // The handler is a member of the fixture, so it has to leave the dispatcher before the fixture
    // goes. The dialog holds a plain pointer to the game and is destroyed before the base class
    // tears down.
    dispatcher.RemoveHandler(&events);
    dialog.reset();
    RestaurantTest::TearDown();
  }
  // Writes only the coins that level 1 generates. The file name carries restaurant 4's number and
  // has to match the location given to the dialog in SetUp.
  void WriteLevelOne(int coins)
  {
    Tools::LevelXml level;
    level.generatingCoins = std::to_string(coins);
    WriteXml("Level_01_Loc04", "Level_01_Loc04.xml", Tools::WriteLevelXml(level));
  }
  // Writes one task for each entry, in order; true marks a task that the percentage leaves out.
  void WriteTasks(const std::vector<bool>& ignored)
  {
    std::vector<Tools::XmlAttributes> tasks;
    for (bool ignore : ignored)
      tasks.push_back({{"Ignore", ignore ? "true" : "false"}});
    WriteXml("Tasks_Loc04", "Tasks_Loc04.xml", Tools::WriteTasksXml(tasks));
  }

  std::unique_ptr<RI> dialog;
  SLocationSave* block = nullptr;
  IncomeWallet* wallet = nullptr;
  OfferedChallenge* challenge = nullptr;
  InfoEvents events;
};

TEST(RestaurantInfoScriptTables, PublishingTwiceLeavesOneTableWithTheKeysAndValues)
{
  Ulmara::CScriptModule module;
  // The publishing goes through this global, which points at a local module here. It is set back
  // to null at the end of the test so that it doesn't outlive the module. Both dialogs work with a
  // null game because publishing needs none.
  Ulmara::g_pScriptModule = &module;
  CRestaurantInfoDialog info(nullptr);
  CEnvUpgradeDialog environment(nullptr);
  Ulmara::CLuaState& lua = module.GetManager().GetState();
  // A stale key from an older table must not survive the publishing.
  EXPECT_FALSE(lua.Execute("RestaurantInfo = { Stale = 9 } EnvironmentUpgrade = { Stale = 9 }", "seed"));
  // The second round shows that publishing again replaces the table and adds nothing to it.
  for (int round = 0; round < 2; ++round) {
    info.PublishScriptTable();
    environment.PublishScriptTable();
  }
  const struct {
    const char* table;
    int keys;
    const char* checks;
  } cases[] = {
      {"RestaurantInfo", 6,
       "t.ButtonClose == 1 and t.ButtonClaim == 4 and t.ButtonPlay == 1048576 and t.ButtonHelp == 2097152 and "
       "t.ButtonKitchen == 4194304 and t.ButtonInterior == 8388608"},
      {"EnvironmentUpgrade", 2, "t.ButtonKitchenUpgrades == 1 and t.ButtonPlay == 2"},
  };
  for (const auto& c : cases) {
    // Counting with pairs catches leftovers as well as missing keys: if Stale survived,
    // RestaurantInfo would count 7 instead of 6 and the assert would fail. Execute is expected to
    // return false when a script ran without an error.
    const std::string script = std::string("local t = ") + c.table +
                               " local n = 0 for _ in pairs(t) do n = n + 1 end assert(n == " +
                               std::to_string(c.keys) + " and " + c.checks + ")";
    EXPECT_FALSE(lua.Execute(script.c_str(), c.table)) << c.table;
  }
  Ulmara::g_pScriptModule = nullptr;
}

TEST(EnvUpgradeDialogBuild, BuildsNothingOffTheInteriorScreen)
{
  CEnvUpgradeDialog environment(nullptr);
  EXPECT_FALSE(environment.BuildFromLayout());
  EXPECT_EQ(environment.GetFoodUpgradeButton(), nullptr);
  EXPECT_EQ(environment.GetPlayButton(), nullptr);
}

TEST_F(RestaurantInfoDialogTest, StatisticsFromTheSaveBlockAndFiles)
{
  WriteLevelOne(100);
  WriteTasks({false, false, true, false, false});
  block->mapLevelCount = 5;
  // The results add up to 7 stars. The two levels with result 0 count as locked, which leaves
  // three won levels and 9 possible stars for the income bonus.
  const int results[] = {3, 3, 1, 0, 0};
  for (int i = 0; i < 5; ++i)
    block->bestResult[i] = results[i];
  // Kitchen: (min(5, 3) - 1) + (2 - 1) + (3 - 0) over 3 + 3 steps.
  block->apparatusUpgradeSteps = 3;
  block->ingredientUpgradeSteps = 3;
  // Level 5 is capped at 3, so this one adds 3 - 1 = 2 steps. The second adds 1, the ingredient 3,
  // and the third apparatus nothing because it stands at its base level: 6 of 6 steps, or 100
  // percent.
  block->apparatus[0].saveIndex = 0, block->apparatus[0].level = 5, block->apparatus[0].baseLevel = 1;
  block->apparatus[1].saveIndex = 1, block->apparatus[1].level = 2, block->apparatus[1].baseLevel = 1;
  block->apparatus[2].saveIndex = 2, block->apparatus[2].level = 0, block->apparatus[2].baseLevel = 0;
  block->ingredients[0].saveIndex = 0, block->ingredients[0].level = 3, block->ingredients[0].baseLevel = 0;
  // Interior: min(4, 3) + 1 over 8 steps.
  block->envUpgradeSteps = 8;
  // The interior entries are numbered from 1, the kitchen ones above from 0. Level 4 is capped at
  // 3 and the other adds 1, which makes 4 of 8 steps.
  block->envTimers[0].saveIndex = 1, block->envTimers[0].level = 4;
  block->envTimers[1].saveIndex = 2, block->envTimers[1].level = 1;
  // Tasks: 2 of the 4 that are not ignored are done.
  block->tasks[0].state[0] = 1;
  block->tasks[1].state[0] = 1;
  dialog->ComputeStatistics();

  EXPECT_EQ(dialog->GetStarCount(3), 2);
  EXPECT_EQ(dialog->GetStarCount(2), 0);
  EXPECT_EQ(dialog->GetStarCount(1), 1);
  EXPECT_EQ(dialog->GetLockedLevels(), 2);
  // 100 + ceil(100 x 7 / 9 x 0.2).
  EXPECT_EQ(dialog->GetDailyIncome(), 116);
  // The block keeps the plain 100 from the level file; the star bonus of 16 (15.56 rounded up)
  // appears only in the daily income.
  EXPECT_EQ(block->idleIncome, 100);
  EXPECT_EQ(block->idleIncomeValue, 100);
  EXPECT_FLOAT_EQ(dialog->GetKitchenPercent(), 6.0f / 6.0f * 100.0f);
  EXPECT_FLOAT_EQ(dialog->GetInteriorPercent(), 4.0f / 8.0f * 100.0f);
  EXPECT_FLOAT_EQ(dialog->GetTasksPercent(), 50.0f);
  // The saved count includes the ignored task, although the percentage divides by 4.
  EXPECT_EQ(block->taskCount, 5);
}

TEST_F(RestaurantInfoDialogTest, IncomeWaitsForLevelOneAndTasksNeverDivideByZero)
{
  WriteLevelOne(250);
  // With both tasks ignored, nothing is left to divide by, and the percentage has to come out as
  // 0.
  WriteTasks({true, true});
  block->mapLevelCount = 3;
  dialog->ComputeStatistics();
  EXPECT_EQ(dialog->GetDailyIncome(), 0);
  EXPECT_EQ(block->idleIncome, 0);
  // The file's value is stored even before level 1 is won; only the income that is paid stays 0.
  EXPECT_EQ(block->idleIncomeValue, 250);
  EXPECT_FLOAT_EQ(dialog->GetTasksPercent(), 0.0f);
  // Winning level 1 with all 3 stars gives the full bonus of a fifth: 250 + 50 = 300.
  block->bestResult[0] = 3;
  dialog->ComputeStatistics();
  // 250 + ceil(250 x 3 / 3 x 0.2).
  EXPECT_EQ(dialog->GetDailyIncome(), 300);
  EXPECT_EQ(block->idleIncome, 250);
}

TEST_F(RestaurantInfoDialogTest, MissingFilesKeepTheSavedIncomeAndCountNoTasks)
{
  // No level or task file is written here. The saved value of 40 has to survive, while the old
  // task count of 9 must be replaced by 0.
  block->idleIncome = 0;
  block->idleIncomeValue = 40;
  block->taskCount = 9;
  dialog->ComputeStatistics();
  EXPECT_EQ(block->idleIncomeValue, 40);
  EXPECT_EQ(block->taskCount, 0);
  EXPECT_FLOAT_EQ(dialog->GetTasksPercent(), 0.0f);
}

TEST_F(RestaurantInfoDialogTest, SpecialValuesUseTheirFormatAboveTheirThresholdWithTheSeparator)
{
  // The rows pin the thresholds and the formats. For restaurant 12, 0.01 still gives "0" and 0.011
  // gives "0,01", so the limit itself is excluded. For restaurant 18, 5400 is divided by 3600 and
  // gives "1,5". Restaurant 14 rounds 3.256 to two decimals and keeps four for its third value.
  // Restaurant 6 cuts 1.5 and 3.5 down to "1" and "3" without rounding.
  const struct {
    int restaurant;
    float values[3];
    const char* texts[3];
  } cases[] = {
      {12, {0.01f, 0.0f, 0.0f}, {"0", "0", "0"}},
      {12, {0.011f, 2.5f, 0.0f}, {"0,01", "2", "0"}},
      {18, {0.0f, 5400.0f, 0.5f}, {"0", "1,5", "0,5"}},
      {14, {3.256f, 0.005f, 0.00012f}, {"3,26", "0", "0,0001"}},
      {6, {1.5f, 2.5f, 3.5f}, {"1", "2", "3"}},
  };
  for (const auto& c : cases) {
    SLocation record;
    record.Nr = c.restaurant;
    game->AddSLocation(record);
    SLocationSave* saved = game->GetLocationSave(c.restaurant);
    saved->levelStatistic = c.values[0];
    saved->kitchenCounter = c.values[1];
    saved->levelStatistic3 = c.values[2];
    // The restaurant's number selects the formats, so the dialog has to be moved to it before the
    // statistics are computed.
    dialog->SetLocation(c.restaurant);
    dialog->ComputeStatistics();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(dialog->GetSpecialText(i), c.texts[i]) << c.restaurant << " special " << i + 1;
  }
}

TEST_F(RestaurantInfoDialogTest, IncomeRunsWhileThePeriodLastsAndAFutureStartIsResetToNow)
{
  block->idleIncome = 1;
  block->idleIncomeValue = 500;
  block->idleIncomePeriod = 3600;
  // One minute into a period of 3600 seconds, so the income is still running.
  block->idleIncomeStart.seconds = SecondsNowForInfo() - 60;
  dialog->ComputeStatistics();
  EXPECT_EQ(dialog->GetIncomeState(), RI::Running);
  EXPECT_FALSE(dialog->IsClaimable());

  // A start ahead of the clock would stretch the wait far beyond one period, so computing the
  // statistics pulls it back to the present.
  const int future = SecondsNowForInfo() + 100000;
  block->idleIncomeStart.seconds = future;
  dialog->ComputeStatistics();
  EXPECT_LT(block->idleIncomeStart.seconds, future);
  EXPECT_LE(block->idleIncomeStart.seconds, SecondsNowForInfo());
}

TEST_F(RestaurantInfoDialogTest, AClaimCreditsTheIncomeReportsItAndHoldsTheClose)
{
  block->idleIncome = 1;
  block->idleIncomeValue = 500;
  block->idleIncomePeriod = 3600;
  // Twice the period has passed, so the income is finished and can be claimed.
  block->idleIncomeStart.seconds = SecondsNowForInfo() - 7200;
  block->idleIncomeReady = 1;
  dialog->ComputeStatistics();
  ASSERT_EQ(dialog->GetClaimAmount(), 500);
  // The balance is taken before the press so that the credit is checked as a difference, whatever
  // the save started with.
  const uint32_t coins = data->coins;
  events.lines.clear();
  log.lines.clear();

  EXPECT_TRUE(dialog->Activate(RI::ButtonClaim));
  EXPECT_EQ(data->coins, coins + 500);
  EXPECT_EQ(*data->Word(67927 + 4), 500);
  EXPECT_EQ(block->idleIncomeReady, 0);
  // The claim starts the next period now; the five seconds allow for the clock moving on between
  // the press and the check.
  EXPECT_GE(block->idleIncomeStart.seconds, SecondsNowForInfo() - 5);
  EXPECT_FALSE(dialog->IsClosingDone());
  EXPECT_EQ(events.lines, (std::vector<std::string>{"69 value 0", "60"}));
  EXPECT_EQ(Lines("Achievements.AddProgress"), (std::vector<std::string>{"Achievements.AddProgress 11 500"}));
  EXPECT_EQ(Lines("SoundLoader.Play"), (std::vector<std::string>{"SoundLoader.Play 56"}));
  EXPECT_EQ(Lines("Wallet.GeneratingCoins"), (std::vector<std::string>{"Wallet.GeneratingCoins 4 500 delegate"}));

  // An offline claim is still reported with the same restaurant and amount, but without a delegate
  // to receive an answer.
  wallet->online = false;
  log.lines.clear();
  dialog->Activate(RI::ButtonClaim);
  EXPECT_EQ(Lines("Wallet.GeneratingCoins").size(), 1u);
  EXPECT_EQ(Lines("Wallet.GeneratingCoins").front(), "Wallet.GeneratingCoins 4 500 none");
}

TEST_F(RestaurantInfoDialogTest, ClaimAndHelpDoNothingWhileTheChallengeIsShown)
{
  block->idleIncome = 1;
  block->idleIncomeValue = 500;
  block->idleIncomeStart.seconds = SecondsNowForInfo() - 7200;
  block->idleIncomePeriod = 3600;
  dialog->ComputeStatistics();
  challenge->shown = true;
  const uint32_t coins = data->coins;
  events.lines.clear();
  // Activate returns true because the button belongs to the dialog, even though the press has no
  // effect; only the unchanged balance and the empty event list show that it was held back.
  EXPECT_TRUE(dialog->Activate(RI::ButtonClaim));
  EXPECT_TRUE(dialog->Activate(RI::ButtonHelp));
  EXPECT_EQ(data->coins, coins);
  EXPECT_TRUE(events.lines.empty());
  challenge->shown = false;
  EXPECT_TRUE(dialog->Activate(RI::ButtonHelp));
  EXPECT_EQ(events.lines, (std::vector<std::string>{"26 state -1 dialog 7"}));
}

TEST_F(RestaurantInfoDialogTest, TheWalletAnswerMovesTheIncomeStartOnlyForAKnownRestaurant)
{
  // Adds restaurants 1 to 3 beside the fixture's 4, so that 5 and 0 in the rows below are unknown.
  for (int nr : {1, 2, 3})
    game->AddSLocation([nr] {
      SLocation record;
      record.Nr = nr;
      return record;
    }());
  // An answer counts only if both texts are numbers, the time isn't negative and the restaurant
  // exists. A longer time such as 999999 is accepted but limited to one day, 86400 seconds.
  const struct {
    const char* timeLeft;
    const char* location;
    int restaurant; // whose start moves; 0 for none
    int expectedLeft;
  } cases[] = {
      {"3600", "2", 2, 3600},
      {"999999", "4", 4, 86400},
      {"abc", "2", 0, 0},
      {"3600", "x", 0, 0},
      {"3600", "5", 0, 0},
      {"3600", "0", 0, 0},
      {"-5", "2", 0, 0},
  };
  for (const auto& c : cases) {
    // 17 lies far from the current time, so a start that was moved by mistake is noticed in each
    // of the four restaurants.
    for (int nr = 1; nr <= 4; ++nr)
      game->GetLocationSave(nr)->idleIncomeStart.seconds = 17;
    // The delegate takes no arguments and reads the answer from the wallet's extras, so these have
    // to be filled before OnSuccess is called.
    wallet->extras = {{"generatingCoins.timeleft", c.timeLeft}, {"generatingCoins.location", c.location}};
    log.lines.clear();
    dialog->GetGeneratingCoinsDelegate().OnSuccess();
    for (int nr = 1; nr <= 4; ++nr) {
      const int start = game->GetLocationSave(nr)->idleIncomeStart.seconds;
      if (nr == c.restaurant)
        EXPECT_NEAR(start, SecondsNowForInfo() - 86400 + c.expectedLeft, 5) << c.timeLeft << " " << c.location;
      else
        EXPECT_EQ(start, 17) << c.timeLeft << " " << c.location << " restaurant " << nr;
    }
    // Only an accepted answer queues one follow-up request.
    EXPECT_EQ(Lines("Wallet.QueueGetRequest").size(), c.restaurant ? 1u : 0u) << c.timeLeft << " " << c.location;
  }
}

TEST_F(RestaurantInfoDialogTest, ButtonsLeadIntoTheRestaurant)
{
  const struct {
    int button;
    int leaveReason;
    std::string event;
  } cases[] = {
      {RI::ButtonPlay, EDialogID::LevelSelect, "25 state 4 dialog -1"},
      {RI::ButtonKitchen, EDialogID::KitchenUpgrades, "25 state 4 dialog -1"},
      {RI::ButtonInterior, 14, "25 state 5 dialog -1"},
  };
  for (const auto& c : cases) {
    // Location and leave reason are reset before each press so that one row can't pass on the
    // values another left. The interior row expects 14, the reason set here.
    game->m_iCurrentLocation = 1;
    game->m_iLeaveReason = 14;
    events.lines.clear();
    EXPECT_TRUE(dialog->Activate(c.button));
    EXPECT_EQ(game->m_iCurrentLocation, 4);
    EXPECT_EQ(game->m_iLeaveReason, c.leaveReason);
    EXPECT_EQ(events.lines, std::vector<std::string>{c.event});
  }
  // A button id the dialog doesn't know is reported as not handled.
  EXPECT_FALSE(dialog->Activate(0x40));
}

TEST_F(RestaurantInfoDialogTest, ABarNeverFillsBelowZero)
{
  // Three different inputs to the bars: a negative percentage is raised to 0, 0.25 passes through
  // unchanged, and 3 extra customers out of a total of 0 give 0 instead of a division by zero.
  block->infoPercent = -50.0f;
  block->kitchenSpeedProgress = 0.25f;
  block->envExtraCustomers = 3;
  block->totalExtraCustomers = 0;
  dialog->ComputeStatistics();
  EXPECT_FLOAT_EQ(dialog->GetBarFraction(0), 0.0f);
  EXPECT_FLOAT_EQ(dialog->GetBarFraction(1), 0.25f);
  EXPECT_FLOAT_EQ(dialog->GetBarFraction(2), 0.0f);
}

} // namespace
