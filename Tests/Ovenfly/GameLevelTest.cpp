// The level's frame by game status, its events and commands, and the end of
// a run with its result.
#include "Tests/Ovenfly/GameTestSupport.h"

#include <climits>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovApparatusParts.h"
#include "Src/Dialogs/Progress/ovWinScreenDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovItemData.h"
#include "Src/Managers/ovAchievementManager.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "Platform/System/Log.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/SavedRecords.h"
#include "Tools/GameXmlWriter.h"
#include "Tests/Common/NullManagers.h"
#include "Tests/Common/NullApparatusKind.h"

namespace {

using namespace Ovenfly;
using Strings = std::vector<std::string>;

// An appliance that notes its updates and the items handed back to it.
class LoggedApparatus : public NullApparatusKind {
public:
  // The log is held by reference, so the list passed in must outlive the appliance. In the
  // fixtures it is a member, and TearDown drops the game before the members go.
  LoggedApparatus(const char* name, CGameData* game, Strings& log)
    : NullApparatusKind(name, "", 3, game, game->GetDispatcher()), m_log(log)
  {
    m_bBought = true;
  }
  // std::to_string writes a float with six decimals, so a step of 0.5 is noted as "Grill.Update
  // 0.500000" and the expected lists must spell it that way.
  void Update(const Vector2&, float dt) override { m_log.push_back(std::string(GetName()) + ".Update " + std::to_string(dt)); }
  void OnItemReleased(IItemNode*) override { m_log.push_back(std::string(GetName()) + ".OnItemReleased"); }
  void ReleaseRepairmanResources() override { m_log.push_back(std::string(GetName()) + ".ReleaseRepairmanResources"); }
  void InitSounds() override { m_log.push_back(std::string(GetName()) + ".InitSounds"); }
  void ResetItems() override { m_log.push_back(std::string(GetName()) + ".ResetItems"); }
  Strings& m_log;
};

// The level shown over restaurant 4, level 2 of 5 with targets 10, 20 and 30
// and 60 seconds, two appliances in the active list; the records are kept by
// a real save module.
class GameLevel : public GameTest {
protected:
  // The records are bound and the level files, appliances and targets are in place before Enter(),
  // because the level starts from them. Each test then begins with the level shown, its start
  // dialog 10 open and the status at 1.
  void SetUp() override
  {
    GameTest::SetUp();
    records = std::make_unique<SavedRecords>(MakeTestDir("game-level"));
    records->Bind(*game);
    location->m_iLevelNr = 2;
    location->m_iLevelCount = 5;
    RegisterLevelFiles();
    KeepLevelOpen();
    for (const char* name : {"Grill", "Oven"}) {
      auto* apparatus = new LoggedApparatus(name, game.get(), calls);
      // The size is read before the appliance is added, so the index is the position it is about
      // to take: with an empty list Grill gets 0 and Oven gets 1.
      location->m_apparatusIndices.Insert(int(location->GetApparatusList().size()), name);
      location->AddApparatus(apparatus);
    }
    location->RebuildActiveApparatusList();
    SLevelState& state = location->m_level;
    state.levelTime = 60.0f;
    state.TargetLow = 10;
    state.TargetMedium = 20;
    state.TargetHigh = 30;
    Enter();
    RunUntilShown();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a level that
    // never came up; TearDown still runs.
    ASSERT_TRUE(level->IsSceneShown());
    // Calls noted on the way into the level are dropped, since the tests compare the whole list
    // and not just its tail.
    calls.clear();
  }
  // The order goes from user to used: the level first, then the managers, then the game, and only
  // then the records whose save data the game was bound to.
  void TearDown() override
  {
    level.reset();
    game->ReleaseManagers();
    game.reset();
    records.reset();
    GameTest::TearDown();
  }

  // Records count from zero, so entry 3 is restaurant 4. Inside the block it is the same: level 2
  // is entry 1 of playCount and bestResult.
  SLocationSave& Block() { return records->data->locations[3]; }
  float TimeLeft() const { return location->m_level.timeLeft; }
  void Send(int id, Ulmara::CEventArgs* args = nullptr) { dispatcher.Send(id, args); }

  std::unique_ptr<SavedRecords> records;
  Strings calls;
};

TEST_F(GameLevel, RunningAdvancesTheClockAndTheAppliancesInListOrderPausedAndStoppedDoNot)
{
  // Status 0 runs the level, 1 pauses it and 2 stops it. Half a second takes the clock from 60 to
  // 59.5, and as whole seconds round up, the display value stays at 60.
  game->m_eGameStatus = 0;
  Frame(0.5f);
  EXPECT_FLOAT_EQ(TimeLeft(), 59.5f);
  EXPECT_EQ(location->m_level.wholeSeconds, 60);
  EXPECT_EQ(calls, (Strings{"Grill.Update 0.500000", "Oven.Update 0.500000"}));

  // The clock is not set back between the rounds, so both statuses must leave the 59.5 of the
  // running frame untouched.
  for (int status : {1, 2}) {
    SCOPED_TRACE(status);
    calls.clear();
    game->m_eGameStatus = status;
    Frame(0.5f);
    EXPECT_FLOAT_EQ(TimeLeft(), 59.5f);
    EXPECT_TRUE(calls.empty());
  }
}

TEST_F(GameLevel, ALevelStartFillsTheSoundTableOfEveryActiveAppliance)
{
  level->ResetLevel();
  EXPECT_EQ(calls, (Strings{"Grill.InitSounds", "Oven.InitSounds"}));
}

// Once the level's scene is set up, and again after the resolution changed,
// every active appliance re-arms its places' effects, after its sound table
// is filled.
TEST_F(GameLevel, ALevelStartAndAResolutionChangeReArmEveryActiveAppliancesPlaces)
{
  level->SetUpLevelScene();
  Strings noted;
  // Other calls may be noted during the scene setup, so two kinds are picked out in the order they
  // came. The result shows both sound tables filled before the first re-arm, not one appliance
  // finished after the other.
  for (const std::string& call : calls)
    if (call.find(".ResetItems") != std::string::npos || call.find(".InitSounds") != std::string::npos)
      noted.push_back(call);
  EXPECT_EQ(noted, (Strings{"Grill.InitSounds", "Oven.InitSounds", "Grill.ResetItems", "Oven.ResetItems"}));
  calls.clear();
  // The list was just cleared and is compared whole, so this also proves that a resolution change
  // does not fill the sound tables again.
  Send(int(EUserEventType::ResolutionChanged));
  EXPECT_EQ(calls, (Strings{"Grill.ResetItems", "Oven.ResetItems"}));
}

// Coins left on a full restaurant count their time only while the level
// runs or has stopped, never while it is paused.
TEST_F(GameLevel, TheCoinEffectsStandStillWhilePaused)
{
  const int fullTables = int(EUserEventType::FullTableCoins);
  location->m_iCustomerPlaceCount = 1;
  location->m_coinsEffects.ShowCoins(1, 5);
  // The coins are shown once, before the loop, so the paused round comes first, with no counted
  // time behind it. Fifteen frames of 0.1 make 1.5 seconds, long enough for the event to be sent
  // in a round where time counts.
  for (const auto& [status, counted] : {std::pair{1, false}, std::pair{2, true}, std::pair{0, true}}) {
    SCOPED_TRACE(status);
    game->m_eGameStatus = status;
    events.ids.clear();
    for (int i = 0; i < 15; ++i)
      Frame(0.1f);
    EXPECT_EQ(events.Count(fullTables) > 0, counted);
  }
}

// The level whose tasks manager and coin effects note their turn in the
// appliances' list.
class GameFrameOrder : public GameLevel, public Ulmara::IEventHandler {
protected:
  class NotedTasks : public NullTasksManager {
  public:
    explicit NotedTasks(Strings& calls) : m_calls(calls) {}
    void Update(float) override { m_calls.push_back("Tasks.Update"); }
    Strings& m_calls;
  };
  // Takes the parts of the level fixture and swaps just the tasks maker. The noted tasks write
  // into the same list as the appliances, which is what makes their order comparable.
  SGameParts Parts() override
  {
    SGameParts parts = GameLevel::Parts();
    parts.tasks = [this](CGameData&, IGamePart*) -> ITasksManager* { return new NotedTasks(calls); };
    return parts;
  }
  void OnEvent(const Ulmara::SEvent* event) override
  {
    // A global handler is called for other events too, so the id is checked to keep them out of
    // the compared list.
    if (event->id == int(EUserEventType::FullTableCoins))
      calls.push_back("Coins");
  }
};

TEST_F(GameFrameOrder, ARunningFrameTakesTheAppliancesThenTheTasksThenTheCoins)
{
  dispatcher.AddGlobalHandler(this);
  location->m_iCustomerPlaceCount = 1;
  location->m_coinsEffects.ShowCoins(1, 5);
  game->m_eGameStatus = 0;
  // A single frame of one full second is enough for the coin effect to send its event, so all the
  // turns fall into this one frame.
  Frame(1.0f);
  dispatcher.RemoveHandler(this);
  EXPECT_EQ(calls, (Strings{"Grill.Update 1.000000", "Oven.Update 1.000000", "Tasks.Update", "Coins"}));
}

TEST_F(GameLevel, TheClockStopsWhileTheLevelSaysSoAndWholeSecondsRoundUpToZero)
{
  game->m_eGameStatus = 0;
  location->m_level.timeRunning = false;
  Frame(1.0f);
  EXPECT_FLOAT_EQ(TimeLeft(), 60.0f);
  location->m_level.timeRunning = true;
  // From 0.25 a step of 0.1 leaves 0.15, which rounds up to 1. The next step of 0.2 takes the time
  // below zero, and the whole seconds read 0.
  location->m_level.timeLeft = 0.25f;
  Frame(0.1f);
  EXPECT_EQ(location->m_level.wholeSeconds, 1);
  Frame(0.2f);
  EXPECT_EQ(location->m_level.wholeSeconds, 0);
  // A time no int holds, as a level file may give, counts as the most.
  location->m_level.timeLeft = 1e30f;
  // Converting a float beyond the range of int is undefined in C++, so the value has to be capped
  // at INT_MAX before the conversion.
  Frame(0.1f);
  EXPECT_EQ(location->m_level.wholeSeconds, INT_MAX);
}

TEST_F(GameLevel, PausedWithBothStartFlagsClosesTheDialogAndCountsOnePlay)
{
  EXPECT_EQ(game->m_eGameStatus, 1);
  EXPECT_EQ(dialogs->open, (std::vector<int>{10}));
  // A frame without the start event must change nothing: the dialog stays open and no play is
  // counted.
  Frame();
  EXPECT_EQ(Block().playCount[1], 0);
  EXPECT_EQ(dialogs->open, (std::vector<int>{10}));

  Send(63);
  EXPECT_TRUE(level->IsLevelStarted());
  Frame();
  // The second frame shows that the start is handled once; if its flags stayed set, the play count
  // would go on to 2.
  Frame();
  EXPECT_TRUE(dialogs->open.empty());
  EXPECT_EQ(Block().playCount[1], 1);
}

// Saving waits while a level runs and only then: the phase follows the
// level's flow, and the recorded result is written at the next tick.
TEST_F(GameLevel, TheLevelPhaseFollowsTheFlowAndTheRecordedResultIsSavedAtOnce)
{
  ASSERT_EQ(game->m_iCurrentAppStateKind, GameScreen);
  game->m_saveDataName = kSaveDataName;
  game->m_tutorialsSaveDataName = kTutorialsSaveDataName;
  Frame();
  EXPECT_EQ(game->m_iLevelPhase, 1) << "under the level-start dialog";
  Send(63);
  Frame();
  // The dialog manager lets the level run once its dialog is closed.
  game->m_eGameStatus = 0;
  Frame();
  EXPECT_EQ(game->m_iLevelPhase, 0);
  // The data is marked dirty first, so the refusal below comes from the running level and not from
  // there being nothing to save.
  game->SetSaveDirty();
  EXPECT_FALSE(game->SaveIfAllowed()) << "never during a running level";

  // A total of 30 meets the third target, which gives the three stars read back from the save
  // further down.
  location->m_level.total = 30;
  level->SetPendingCommand(8);
  Frame();
  EXPECT_EQ(game->m_iLevelPhase, 2);
  game->AutoSaveTick(0.02f);
  // The check must wait for the save module to finish its work; reopening the records earlier
  // could read them before the result was written.
  records->module->WaitUntilIdle();
  records->Open(true);
  EXPECT_EQ(records->data->locations[3].bestResult[1], 3);
  EXPECT_EQ(records->data->locations[3].playCount[1], 1);
  // The game is bound to the reopened records before the run goes on, so that the replay below
  // works with the data the fixture now holds.
  records->Bind(*game);

  // A replay runs its level start again.
  Send(20);
  Frame();
  EXPECT_EQ(game->m_iLevelPhase, 1);
}

// The level over a sound loader that keeps the hold of the game sounds.
class GameLevelSounds : public GameLevel {
protected:
  class HoldingSounds : public FakeSoundLoader {
  public:
    using FakeSoundLoader::FakeSoundLoader;
    void SetGameSoundsHeld(bool on) override { held = on; }
    bool AreGameSoundsHeld() const override { return held; }
    bool held = false;
  };
  SGameParts Parts() override
  {
    SGameParts parts = GameLevel::Parts();
    // The assignment inside the return keeps a second pointer to the loader, through which the
    // test reads the flag while the game is alive.
    parts.soundLoader = [this](CGameData&) -> ISoundLoader* { return holding = new HoldingSounds(log, "SoundLoader"); };
    return parts;
  }
  HoldingSounds* holding = nullptr; // owned by the central object
};

TEST_F(GameLevelSounds, TheAppliancesAreHeldQuietUnderTheLevelStartDialogUntilTheLevelStarts)
{
  ASSERT_EQ(dialogs->open, (std::vector<int>{10}));
  EXPECT_TRUE(holding->held) << "held once the level is prepared";
  Frame();
  EXPECT_TRUE(holding->held);
  Send(int(EUserEventType::StartLevel)); // the dialog's start action
  // The hold ends while the event is being sent, before another frame runs, so the appliances are
  // not quiet for the first frame of the level.
  EXPECT_FALSE(holding->held);
  Frame();
  Frame();
  EXPECT_TRUE(dialogs->open.empty());
  EXPECT_FALSE(holding->held);
}

TEST_F(GameLevel, AnUnknownStatusStops)
{
  // Statuses 0, 1 and 2 are handled, and 3 is the first value past them. It must end in a fatal
  // error and not pass for a running, paused or stopped level.
  game->m_eGameStatus = 3;
  SR_EXPECT_FATAL(Frame(), "Unknown m_eGameStatus");
}

TEST_F(GameLevel, TheEndRecordsTheStarsUnlocksTheNextLevelAndOpensTheResultDialog)
{
  struct Case {
    int total, levelNr;
    int dialog, best, next, lastLevel;
  };
  // With targets 10, 20 and 30, reaching a target is enough: 9 earns nothing, 10 earns one star
  // and 30 earns three. A win at level 2 sets lastLevel to 3, while a win at level 5 of 5 leaves
  // it at 1.
  const Case cases[] = {
      {9, 2, 13, -1, -1, 1},  // no star: lost
      {10, 2, 36, 1, 0, 3},   // one star unlocks and moves on
      {30, 2, 36, 3, 0, 3},
      {30, 5, 36, 3, 0, 1},   // the last level: the restaurant is done
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + " at level " + std::to_string(c.levelNr));
    // Every result goes back to -1, the value of a level not yet unlocked, and level 1 to 0. An
    // unlock then shows as -1 turning into 0 in the entry after the played level.
    std::fill(std::begin(Block().bestResult), std::end(Block().bestResult), -1);
    Block().bestResult[0] = 0;
    Block().lastLevel = 1;
    Block().highestLevel = 1;
    location->m_iLevelNr = c.levelNr;
    location->m_level.total = c.total;
    dialogs->open.clear();
    game->m_eGameStatus = 0;
    // Setting the command does nothing by itself. The next Frame carries it out: it stores the
    // stars, sets the status to 2 and opens the dialog for the result.
    level->SetPendingCommand(8);
    Frame();
    EXPECT_EQ(game->m_eGameStatus, 2);
    EXPECT_EQ(dialogs->open, (std::vector<int>{c.dialog}));
    EXPECT_EQ(Block().bestResult[c.levelNr - 1], c.best);
    EXPECT_EQ(Block().bestResult[c.levelNr], c.next);
    EXPECT_EQ(Block().lastLevel, c.lastLevel);
    EXPECT_EQ(events.Count(149) > 0, true);
  }
}

TEST_F(GameLevel, TheWinScreenLearnsItsStarsTheFirstWinOfABonusLevelAndTheRestaurantsCompletion)
{
  CWinScreenDialog win(game.get());
  // The fake dialog manager is given this dialog for the win id, so the values the level passes on
  // can be read from it after the frame.
  dialogs->built[EDialogID::Win] = &win;
  location->m_levelEntries = {{2, 30}, {5, 60}};
  // The bonus needs three things at once: the level is in m_levelEntries, it is the highest level
  // reached, and its earlier result is 0. Each of the next three cases breaks one of them.
  // Completion depends on the level number being the level count of 5.
  const struct {
    const char* what;
    int levelNr, highest, previous, total;
    bool bonus, completed;
  } cases[] = {
      {"first win of the highest listed level", 2, 2, 0, 30, true, false},
      {"a replay of it", 2, 2, 1, 30, false, false},
      {"a listed level below the highest", 2, 3, 0, 10, false, false},
      {"an unlisted level", 3, 3, 0, 30, false, false},
      {"the last level", 5, 5, 0, 30, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::fill(std::begin(Block().bestResult), std::end(Block().bestResult), 0);
    Block().bestResult[c.levelNr - 1] = c.previous;
    location->m_iLevelNr = c.levelNr;
    location->m_iHighestLevel = c.highest;
    location->m_level.total = c.total;
    dialogs->open.clear();
    game->m_eGameStatus = 0;
    level->SetPendingCommand(8);
    Frame();
    ASSERT_EQ(dialogs->open, (std::vector<int>{EDialogID::Win}));
    EXPECT_EQ(win.GetStars(), location->m_level.GetStars());
    EXPECT_EQ(win.IsBonusReached(), c.bonus);
    EXPECT_EQ(win.IsRestaurantCompleted(), c.completed);
  }
}

TEST_F(GameLevel, ReplayingACompletedLevelKeepsTheRecordAnUncompletedOneRollsItBack)
{
  for (int event : {20, 21}) {
    SCOPED_TRACE(event);
    // The snapshot of the last level start holds these coins.
    const uint32_t start = records->data->coins;
    records->data->coins = start + 500;
    game->m_eGameStatus = 2;
    Send(event);
    Frame();
    EXPECT_EQ(game->m_eGameStatus, 1);
    EXPECT_EQ(records->data->coins, event == 20 ? start + 500 : start);
    EXPECT_EQ(dialogs->open, (std::vector<int>{10}));
    // The replay passes through the last loading stages again.
    for (int frame = 0; frame < 3; ++frame)
      Frame();
    EXPECT_FALSE(level->IsLoading());
    // Exactly one entry is expected: passing the loading stages again must not open a second start
    // dialog over the first.
    EXPECT_EQ(dialogs->open, (std::vector<int>{10}));
    EXPECT_FLOAT_EQ(TimeLeft(), 60.0f);
  }
}

TEST_F(GameLevel, LeavingThroughEventTwentyEightTakesBackTheCountedPlay)
{
  Send(63);
  Frame();
  ASSERT_EQ(Block().playCount[1], 1);
  // The play was counted at the start, so leaving early must bring the count from 1 back to 0 and
  // not just skip a later step.
  Send(28);
  Frame();
  EXPECT_EQ(Block().playCount[1], 0);
  EXPECT_EQ(game->m_eGameStatus, 2);
}

TEST_F(GameLevel, CoinEventsReTintABrokenAppliancesRepairButtonAndLeavingReleasesTheRepairman)
{
  auto* grill = dynamic_cast<CApparatus*>(location->FindApparatus("Grill"));
  Ulmara::Layout::CTextObject text(nullptr);
  Ulmara::Layout::CDummyObject button(nullptr);
  AddText(text, "ApparatusPart", "RepairText");
  AddText(button, "ApparatusPart", "RepairButton");
  ASSERT_TRUE(grill->BindLayoutObject(&text, nullptr));
  ASSERT_TRUE(grill->BindLayoutObject(&button, nullptr));
  SApparatusUpgrade record;
  record.RepairCostCoins = 40;
  grill->m_pcUpgrade = &record;
  grill->m_iRepairState = IApparatus::REPAIR_BROKEN;
  struct Case {
    unsigned coins;
    int event;
    int state;
  };
  // The repair costs 40 coins. With 10 the button turns unaffordable, and with 50 it goes back to
  // plain broken, so the state must follow the coins in both directions.
  const Case cases[] = {{10, 70, IApparatus::REPAIR_BROKEN_UNAFFORDABLE}, {50, 69, IApparatus::REPAIR_BROKEN}};
  for (const Case& c : cases) {
    // The coins are set before the event is sent, because the handler compares the cost with the
    // balance at that moment.
    game->GetSaveView()->Coins() = c.coins;
    Send(c.event);
    EXPECT_EQ(grill->m_iRepairState, c.state) << c.event;
  }
  // The record is a local of this test, so the appliance must let go of it before the test
  // returns.
  grill->m_pcUpgrade = nullptr;

  Send(18);
  EXPECT_EQ(calls, (Strings{"Grill.ReleaseRepairmanResources", "Oven.ReleaseRepairmanResources"}));
}

TEST_F(GameLevel, ADialogOpenedDuringADragTakesTheItemBackAndSendsItemReturnedFirst)
{
  COutputItem soup("Soup", COutputItem::OUTPUT_DISH, COutputItem::SERVING_HOT_MEAL);
  TestItemNode item(2);
  item.data.m_eNodeState = ITEM_NODE_DRAGGED;
  item.data.m_pApparatus = location->GetActiveApparatus()[1];
  item.data.m_pOutputItem = &soup;
  level->SetDragNode(&item);
  game->m_eGameStatus = 0;
  struct Watcher : Ulmara::IEventHandler {
    void OnEvent(const Ulmara::SEvent* event) override
    {
      // The cast relies on the watcher being registered for event 17 alone, whose arguments are a
      // CApparatusArg.
      auto* arg = static_cast<const CApparatusArg*>(event->args);
      // The number of open dialogs is noted at the moment of the event. A count of 0 proves that
      // the item was returned before dialog 5 opened; the other order would give 1.
      seen.push_back(std::string(arg->m_szApparatus) + " " + arg->m_szItem + " " + std::to_string(arg->m_iPlace) +
                     " dialogs " + std::to_string(dialogs->open.size()));
    }
    StackDialogs* dialogs = nullptr;
    Strings seen;
  } watcher;
  watcher.dialogs = dialogs;
  // The start dialog 10 is still open from SetUp and would spoil the count that the watcher notes.
  dialogs->open.clear();
  dispatcher.AddHandler(&watcher, 17);
  CDialogArg arg;
  arg.m_iDialogId = 5;
  Send(26, &arg);
  dispatcher.RemoveHandler(&watcher);
  EXPECT_EQ(calls, (Strings{"Oven.OnItemReleased"}));
  EXPECT_EQ(watcher.seen, (Strings{"Oven Soup 2 dialogs 0"}));
  EXPECT_EQ(dialogs->open, (std::vector<int>{5}));
  EXPECT_EQ(level->GetDragNode(), nullptr);
}

TEST_F(GameLevel, ADialogOpenedWithoutADragOrWhileStoppedHandsNothingBack)
{
  COutputItem soup("Soup", COutputItem::OUTPUT_DISH, COutputItem::SERVING_HOT_MEAL);
  TestItemNode item(2);
  item.data.m_pApparatus = location->GetActiveApparatus()[0];
  item.data.m_pOutputItem = &soup;
  struct Case {
    int state, status;
  };
  // Each case breaks one condition of the hand-back: the first item is already returning in a
  // running level, the second is dragged but the level is stopped. In both the drag node must stay
  // as it was.
  for (const Case c : {Case{ITEM_NODE_RETURNING, 0}, Case{ITEM_NODE_DRAGGED, 2}}) {
    item.data.m_eNodeState = c.state;
    game->m_eGameStatus = c.status;
    level->SetDragNode(&item);
    CDialogArg arg;
    arg.m_iDialogId = 5;
    Send(26, &arg);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(level->GetDragNode(), &item);
  }
  // The item is a local, so the level must not keep a pointer to it past the end of the test.
  level->SetDragNode(nullptr);
}

// The level whose tasks, tutorials, achievements, notifications and offers
// note the calls the level makes of them.
class GameManagers : public GameLevel {
protected:
  class NotedTasks : public FakePart<NullTasksManager> {
  public:
    using FakePart::FakePart;
    void SaveProgress() override { Note("SaveProgress"); }
    void MarkReplayTasks() override { Note("MarkReplayTasks"); }
    void MarkCustomerLost() override { Note("MarkCustomerLost"); }
    void EvaluateLevel() override { Note("EvaluateLevel"); }
    void CloseLevel() override { Note("CloseLevel"); }
  };
  class NotedTutorials : public FakePart<NullTutorialsManager> {
  public:
    using FakePart::FakePart;
    void RestartScreenTutorials() override { Note("RestartScreenTutorials"); }
  };
  class NotedAchievements : public FakePart<NullAchievementManager> {
  public:
    using FakePart::FakePart;
    void SaveCounters() override { Note("SaveCounters"); }
    void OnGameEvent(int kind) override { Note("OnGameEvent " + std::to_string(kind)); }
    void CompleteAchievement(int achievement) override { Note("Complete " + std::to_string(achievement)); }
    void OnLevelResult(int result, int stars) override
    {
      Note("OnLevelResult " + std::to_string(result) + " " + std::to_string(stars));
    }
    // Gives a goal of 5 coins above the third target. A total of 40 is 10 above 30 and passes it,
    // which is why just that case expects achievement 18.
    int GetCoinsAboveTargetGoal() const override { return 5; }
  };
  class NotedNotifications : public FakePart<NullNotificationManager> {
  public:
    using FakePart::FakePart;
    void NotifyLootBoxUnlocked() override { Note("NotifyLootBoxUnlocked"); }
  };
  class NotedOffers : public QuietOffers {
  public:
    using QuietOffers::QuietOffers;
    void Refresh() override { Note("Refresh"); }
  };
  SGameParts Parts() override
  {
    SGameParts parts = GameLevel::Parts();
    parts.tasks = [this](CGameData&, IGamePart*) -> ITasksManager* { return new NotedTasks(log, "Tasks"); };
    parts.tutorials = [this](CGameData&) -> ITutorialsManager* { return new NotedTutorials(log, "Tutorials"); };
    parts.achievements = [this](CGameData&) -> IAchievementManager* { return new NotedAchievements(log, "Achievements"); };
    parts.notifications = [this](CGameData&) -> INotificationManager* { return new NotedNotifications(log, "Notes"); };
    parts.offers = [this](CGameData&) -> IOffersManager* { return new NotedOffers(log, "Offers"); };
    return parts;
  }
  // The managers' calls since the last look.
  Strings ManagerCalls()
  {
    Strings seen;
    for (const std::string& line : log.lines)
      for (const char* part : {"Tasks.", "Tutorials.", "Achievements.", "Notes.", "Offers."})
        if (line.rfind(part, 0) == 0)
          seen.push_back(line);
    // Emptying the log makes each look start fresh, so tests also call this method just to throw
    // away what came before the step they check.
    log.lines.clear();
    return seen;
  }
};

TEST_F(GameManagers, TheEndOfALevelReportsToTheManagersInTheirTurn)
{
  struct Case {
    bool replay;
    int lost, total;
    Strings calls;
  };
  const Strings closing = {"Tasks.SaveProgress", "Tasks.CloseLevel", "Notes.NotifyLootBoxUnlocked", "Offers.Refresh"};
  // Takes the list by value and appends the four closing calls, which a lost and a won level
  // share.
  auto with = [&closing](Strings calls) {
    calls.insert(calls.end(), closing.begin(), closing.end());
    return calls;
  };
  // Each lost customer gives one pair of event 12 and MarkCustomerLost, so two lost give two
  // pairs. OnLevelResult gets 1 for a lost level and 0 for a won one, then the stars: 9 coins give
  // "1 0" and 20 give "0 2".
  const Case cases[] = {
      {false, 0, 9, with({"Tasks.EvaluateLevel", "Achievements.OnLevelResult 1 0"})},
      {false, 1, 20, with({"Achievements.OnGameEvent 12", "Tasks.MarkCustomerLost", "Tasks.EvaluateLevel",
                           "Achievements.OnLevelResult 0 2"})},
      // Three stars for the first time, 10 coins above the third target.
      {true, 2, 40, with({"Tasks.MarkReplayTasks", "Achievements.OnGameEvent 12", "Tasks.MarkCustomerLost",
                          "Achievements.OnGameEvent 12", "Tasks.MarkCustomerLost", "Tasks.EvaluateLevel",
                          "Achievements.OnGameEvent 8", "Achievements.OnLevelResult 0 3", "Achievements.Complete 18",
                          "Achievements.SaveCounters"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + " coins, " + std::to_string(c.lost) + " lost");
    if (c.replay) {
      game->m_eGameStatus = 2;
      Send(20);
      // The replay passes through the last loading stages again.
      for (int frame = 0; frame < 4; ++frame)
        Frame();
      ASSERT_FALSE(level->IsLoading());
    }
    location->m_iLevelNr = 2;
    // An earlier result of 0 makes three stars new in the last case; with a 3 already recorded it
    // would not be the first time.
    Block().bestResult[1] = 0;
    location->m_level.total = c.total;
    location->m_level.counters[0] = c.lost;
    game->m_eGameStatus = 0;
    ManagerCalls();
    level->SetPendingCommand(8);
    Frame();
    EXPECT_EQ(ManagerCalls(), c.calls);
  }
}

TEST_F(GameManagers, ReplaysRestartTheTutorialsAndAbandonedRunsAndStartsAreReported)
{
  struct Case {
    int event;
    Strings calls;
  };
  // Events 21 and 28 give up a run and report game event 4. Event 20 replays a completed level, so
  // it restarts the tutorials without reporting an abandoned run.
  const Case cases[] = {
      {63, {"Achievements.OnGameEvent 1"}},
      {20, {"Tutorials.RestartScreenTutorials"}},
      {21, {"Tutorials.RestartScreenTutorials", "Achievements.OnGameEvent 4"}},
      {28, {"Achievements.OnGameEvent 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // A replay before passes through the last loading stages first.
    for (int frame = 0; frame < 4; ++frame)
      Frame();
    ASSERT_FALSE(level->IsLoading());
    // The start event belongs to the paused level under its start dialog, the other three to a
    // stopped one.
    game->m_eGameStatus = c.event == 63 ? 1 : 2;
    ManagerCalls();
    Send(c.event);
    Frame();
    Strings seen = ManagerCalls();
    // Leaving and replaying also forget the tasks' level counts.
    std::erase(seen, "Tasks.ResetLevel");
    EXPECT_EQ(seen, c.calls);
  }
}

TEST_F(GameManagers, ADialogOverTheLevelIsReportedAsAPauseAndItsCloseAsAResume)
{
  game->m_eGameStatus = 0;
  Frame();
  ManagerCalls();
  // As the dialog manager does when the pause menu opens and closes again.
  game->m_eGameStatus = 1;
  // Two frames pass in the new status but a single report is expected, so the level has to report
  // the change of status and not the status itself.
  Frame();
  Frame();
  EXPECT_EQ(ManagerCalls(), Strings{"Achievements.OnGameEvent 2"});
  game->m_eGameStatus = 0;
  Frame();
  Frame();
  EXPECT_EQ(ManagerCalls(), Strings{"Achievements.OnGameEvent 3"});

  // Left while paused: the achievements do not stay paused.
  game->m_eGameStatus = 1;
  Frame();
  ManagerCalls();
  level->OnLeave();
  Strings left = ManagerCalls();
  // Leaving may call other managers as well; here just the achievements' calls are compared.
  std::erase_if(left, [](const std::string& call) { return call.rfind("Achievements.", 0) != 0; });
  EXPECT_EQ(left, Strings{"Achievements.OnGameEvent 3"});
}

constexpr int kFastServeAchievement = 29;

// The level over the real achievements manager.
class GameLevelAchievements : public GameLevel {
protected:
  SGameParts Parts() override
  {
    Tools::AchievementsXml xml;
    xml.achievements.push_back({{"AchievementID", CAchievementManager::kIds[kFastServeAchievement]},
                                {"FlurryEventID", "event"},
                                {"CollectCount", "4"}});
    WriteXml("XmlFile:Configs.Achievements", "Achievements.xml", Tools::WriteAchievementsXml(xml));
    SGameParts parts = GameLevel::Parts();
    // The empty maker leaves this part to the real manager, and the static_cast in the test
    // depends on that.
    parts.achievements = nullptr;
    return parts;
  }
};

// Four serves within three seconds of level time make the fast-serve
// achievement; seconds under the pause menu are not level time.
TEST_F(GameLevelAchievements, TheFastServeClockStandsStillWhileThePauseMenuIsOpen)
{
  auto& achievements = *static_cast<CAchievementManager*>(game->GetAchievementsMan());
  game->m_eGameStatus = 0;
  Frame();
  achievements.OnCustomerServed(0);
  Frame(0.5f);
  achievements.OnCustomerServed(0);
  // The pause menu opens over the level for ten seconds.
  game->m_eGameStatus = 1;
  // A hundred frames of 0.1 are ten seconds. Without them the serves fall at 0, 0.5, 1.0 and 1.5
  // seconds of level time; if the pause counted, the last would come 11.5 seconds after the first.
  for (int frame = 0; frame < 100; ++frame)
    Frame(0.1f);
  game->m_eGameStatus = 0;
  Frame(0.5f);
  achievements.OnCustomerServed(0);
  // Three serves are one short of the CollectCount of 4, so this also shows that time under the
  // menu adds nothing.
  EXPECT_FALSE(achievements.IsCompleted(kFastServeAchievement));
  Frame(0.5f);
  achievements.OnCustomerServed(0);
  EXPECT_TRUE(achievements.IsCompleted(kFastServeAchievement));
}

// A decoration that notes the time it was advanced by.
class NotedDecoration : public Ulmara::Layout::CDummyObject {
public:
  NotedDecoration() : CDummyObject(nullptr) {}
  void Tick(float dt) override { ticks.push_back(dt); }
  std::vector<float> ticks;
};

TEST_F(GameLevel, RunningFramesAdvanceTheDecorativeEffectsAndAnimations)
{
  NotedDecoration effect, animation;
  location->m_effectDecorations.push_back(&effect);
  location->m_spineDecorations.push_back(&animation);
  // The same step is taken in all three statuses, so the single tick expected below can come from
  // the running frame alone.
  for (int status : {0, 1, 2}) {
    game->m_eGameStatus = status;
    Frame(0.25f);
  }
  // Both decorations are locals and the lists hold plain pointers to them, so they are taken out
  // before the test ends.
  location->m_effectDecorations.pop_back();
  location->m_spineDecorations.pop_back();
  EXPECT_EQ(effect.ticks, (std::vector<float>{0.25f}));
  EXPECT_EQ(animation.ticks, (std::vector<float>{0.25f}));
}

// Restaurant 23 counts, at the end of a level, the items left on the
// appliances that are still to be cooked.
TEST_F(GameLevel, TheEndCountsTheUncookedItemsLeftOnTheAppliancesInRestaurantTwentyThree)
{
  COutputItem bun("Bun", COutputItem::OUTPUT_INGREDIENT, COutputItem::SERVING_HOT_MEAL);
  struct Case {
    bool held;
    int state, stage;
  };
  // An item counts when it lies at its place, placed or working, with a cook stage below 2. The
  // first two cases fit, which makes the 2 expected for restaurant 23.
  const Case cases[] = {
      {true, ITEM_NODE_PLACED, 0},  {true, ITEM_NODE_WORKING, 1},  // counted
      {true, ITEM_NODE_WORKING, 2}, {true, ITEM_NODE_PLACED, 3},   // cooked, burned
      {true, ITEM_NODE_DRAGGED, 0}, {true, ITEM_NODE_TRASHED, 0},  // away from the place
      {false, ITEM_NODE_IDLE, 0},                                  // an empty place
  };
  auto* grill = dynamic_cast<CApparatus*>(location->FindApparatus("Grill"));
  for (const Case& c : cases) {
    // Place numbers continue from the nodes the appliance already has, so no two nodes share a
    // number.
    auto* node = new TestItemNode(int(grill->m_lItemNodes.size()) + 1);
    node->data.m_pOutputItem = c.held ? &bun : nullptr;
    node->data.m_eNodeState = c.state;
    node->data.m_iCookStage = c.stage;
    grill->m_lItemNodes.push_back(node);
  }
  for (int restaurant : {4, 23}) {
    SCOPED_TRACE(restaurant);
    game->m_iCurrentLocation = restaurant;
    SLocationSave& block = records->data->locations[restaurant - 1];
    // The counter adds up from level to level, so the test compares the growth and not the value.
    const float before = block.kitchenCounter;
    game->m_eGameStatus = 0;
    level->SetPendingCommand(8);
    Frame();
    EXPECT_FLOAT_EQ(block.kitchenCounter - before, restaurant == 23 ? 2.0f : 0.0f);
  }
  game->m_iCurrentLocation = 4;
}

// The end of a won level reads the results of the saved levels only, however
// many levels the restaurant claims.
TEST_F(GameLevel, AWonLevelEndsPromptlyWhateverLevelCountTheRestaurantClaims)
{
  LogLines().clear();
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  // A check that walked through every claimed level would take over two thousand million steps
  // here, and reading past the saved levels would show in the log lines counted below.
  location->m_iLevelCount = INT_MAX;
  location->m_level.total = 30;
  game->m_eGameStatus = 0;
  level->SetPendingCommand(8);
  Frame();
  // The sink is removed before the checks, so that lines logged later do not end up in the shared
  // list.
  Platform::System::SetLogSink(nullptr);
  EXPECT_EQ(game->m_eGameStatus, 2);
  EXPECT_EQ(Block().bestResult[1], 3);
  EXPECT_EQ(Block().lastLevel, 3) << "not the last level: the run moves on";
  const auto outside = std::count_if(LogLines().begin(), LogLines().end(), [](const std::string& line) {
    return line.find("outside the saved levels") != std::string::npos;
  });
  EXPECT_EQ(outside, 0);
}

} // namespace
