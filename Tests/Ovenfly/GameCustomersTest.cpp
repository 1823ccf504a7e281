// The level's customers: the schedule, spawning, the hand-over between
// walking and standing nodes, time-up and the collection at the end.
#include "Tests/Ovenfly/GameTestSupport.h"

#include <algorithm>

#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovCustomerType.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovCustomerNode.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Ovenfly/SavedRecords.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;

// The recorder counts events by their plain int id.
constexpr int kStartEnter = int(EUserEventType::CustomerStartEnter);
constexpr int kCoinsTaken = int(EUserEventType::CoinsTakenFromCustomer);

// The level shown and running over restaurant 4 with three customer places
// (real records and nodes), a 60 s clock and targets 10, 20 and 30; the
// schedule is the test's.
class GameCustomers : public GameTest {
protected:
  // The place count has to be set before CreateCustomers, and the customer type must exist before
  // Schedule looks it up by name. The targets are used by the collection tests, where 10 is the
  // first one.
  void SetUp() override
  {
    GameTest::SetUp();
    records = std::make_unique<SavedRecords>(MakeTestDir("game-customers"));
    records->Bind(*game);
    location->m_iLevelNr = 2;
    location->m_iLevelCount = 5;
    RegisterLevelFiles();
    location->m_iCustomerPlaceCount = 3;
    location->CreateCustomers();
    location->PlaceCustomers();
    location->AddCustomerType("Regular", "Layout2D:NoRegular", false, false, false, false);
    dish = Dish("Burger", nullptr, {Ingredient("Bun")});
    SLevelState& state = location->m_level;
    state.levelTime = 60.0f;
    state.TargetLow = 10;
    state.TargetMedium = 20;
    state.TargetHigh = 30;
  }
  // Goes backwards through what was built. The level goes first, then the customers and queues are
  // cleared while the location is still there, and the records stay until the game they were bound
  // to is gone.
  void TearDown() override
  {
    level.reset();
    location->ResetCustomers();
    location->ClearCustomerQueues();
    game->ReleaseManagers();
    game.reset();
    records.reset();
    GameTest::TearDown();
  }

  // Schedule entries: (delay, EnterPos), each ordering the burger.
  void Schedule(std::vector<std::pair<float, int>> entries)
  {
    for (const auto& [delay, place] : entries) {
      auto customer = std::make_unique<CCustomer>(int(location->m_levelCustomers.size()),
                                                  location->FindCustomerType("Regular"));
      customer->m_sCharacterName = "Regular";
      customer->m_fWaitDelay = delay;
      customer->m_iEnterPos = place;
      customer->m_fExitTime = 30.0f;
      customer->AddRequest(dish);
      location->m_levelCustomers.push_back(std::move(customer));
    }
  }
  // Enters the level and runs it (the start dialog closed).
  void Start()
  {
    Enter();
    RunUntilShown();
    ASSERT_TRUE(level->IsSceneShown());
    game->m_eGameStatus = 0;
    events.ids.clear();
  }
  // Places count from 1, the node lists below from 0. A place keeps its record when the customer
  // changes, so a reference to it stays good but will later describe someone else.
  SCustomerState& Record(int place) { return *location->FindCustomerByPlace(place); }
  CCustomerNode& MoveNode(int place) { return *static_cast<CCustomerNode*>(location->m_moveNodes[size_t(place - 1)]); }
  CCustomerNode& StandNode(int place) { return *static_cast<CCustomerNode*>(location->m_standNodes[size_t(place - 1)]); }
  // Frames of dt until the time; answers the times at which the event came.
  std::vector<float> RunFor(float seconds, int event, float dt = 0.25f)
  {
    std::vector<float> times;
    for (float t = dt; t <= seconds + 1e-4f; t += dt) {
      const int before = events.Count(event);
      Frame(dt);
      if (events.Count(event) > before)
        times.push_back(t);
    }
    return times;
  }
  // Frames of dt until the event comes (at most the seconds given).
  void RunUntil(int event, float seconds = 10.0f, float dt = 0.25f)
  {
    const int before = events.Count(event);
    for (float t = 0.0f; t < seconds && events.Count(event) == before; t += dt)
      Frame(dt);
    ASSERT_GT(events.Count(event), before) << "event " << event << " did not come";
  }

  // Tasks that note the customers who took their place.
  class SeatedTasks : public FakePart<NullTasksManager> {
  public:
    using FakePart::FakePart;
    void OnCustomerEntered(int) override { Note("OnCustomerEntered"); }
    void SetLastCustomerPhase(bool on) override { Note(on ? "LastCustomer" : "NotLastCustomer"); }
  };
  // Replaces only the task manager and leaves the other parts as the base fixture chose them.
  SGameParts Parts() override
  {
    SGameParts parts = GameTest::Parts();
    parts.tasks = [this](CGameData&, IGamePart*) -> ITasksManager* { return new SeatedTasks(log, "Tasks"); };
    return parts;
  }

  std::unique_ptr<SavedRecords> records;
  CDish* dish = nullptr;
};

TEST_F(GameCustomers, DueCustomersComeAtMostOneASecond)
{
  Schedule({{0.0f, 0}, {0.0f, 0}, {0.0f, 0}});
  Start();
  // All three are due at once, yet they come a full second apart: at 0.25, 1.25 and 2.25 s. The
  // third falls in the next call, which counts from 0 again and so reports 0.25.
  EXPECT_EQ(RunFor(2.0f, kStartEnter), (std::vector<float>{0.25f, 1.25f}));
  EXPECT_TRUE(Lines("Tasks.LastCustomer").empty());
  EXPECT_EQ(RunFor(1.0f, kStartEnter), (std::vector<float>{0.25f})) << "at 2.25 s";
  EXPECT_EQ(Lines("Tasks.LastCustomer").size(), 1u) << "the list's last customer walks in";
  EXPECT_EQ(level->GetNextCustomer(), 3u);
  for (int place : {1, 2, 3})
    EXPECT_NE(Record(place).m_iState, CCustomerNode::NO_CUSTOMER) << "every place taken once";
}

TEST_F(GameCustomers, NoCustomerComesInTheLastFiveSecondsAndTheDueOnesAreLostAtTimeUp)
{
  Schedule({{0.0f, 0}, {0.0f, 0}});
  Start();
  // After 4.5 s there is still half a second left, so time-up has not interfered yet when the
  // checks below run.
  location->m_level.timeLeft = 5.0f;
  EXPECT_TRUE(RunFor(4.5f, kStartEnter).empty());
  // Two positions move through the list. The schedule cursor passes an entry when it becomes due,
  // while the next customer moves on only when one walks in or is given up at time-up. Here both
  // entries are due and nobody has come.
  EXPECT_EQ(level->GetScheduleCursor(), 2u);
  EXPECT_EQ(level->GetNextCustomer(), 0u);
  Frame(0.75f); // the clock reaches 0: time-up, carried out by the next frame
  Frame(0.25f);
  EXPECT_EQ(location->m_level.counters[0], 2) << "never spawned counts as lost";
  EXPECT_EQ(level->GetNextCustomer(), 2u);
}

TEST_F(GameCustomers, WithTheClockStoppedDueEntriesDoNotAdvance)
{
  Schedule({{0.5f, 0}});
  Start();
  location->m_level.timeRunning = false;
  EXPECT_TRUE(RunFor(2.0f, kStartEnter).empty());
  EXPECT_EQ(level->GetScheduleCursor(), 0u);
  location->m_level.timeRunning = true;
  // The two seconds with the clock stopped do not count towards the delay of 0.5 s. An entry
  // without delay comes in the first frame, at 0.25 s, and this one correspondingly at 0.75 s.
  EXPECT_EQ(RunFor(1.0f, kStartEnter), (std::vector<float>{0.75f}));
}

TEST_F(GameCustomers, ACustomerWalksInStandsAtItsPlaceAndGoesOutAfterPaying)
{
  Schedule({{0.0f, 2}});
  Start();
  Frame(0.25f);
  // The same record goes from the walking node to the standing node and back; only the nodes'
  // m_pState and m_bFree change.
  SCustomerState& record = Record(2);
  ASSERT_EQ(record.m_iState, CCustomerNode::WALKING_IN);
  EXPECT_FALSE(MoveNode(2).m_bFree);
  EXPECT_EQ(MoveNode(2).m_pState, &record);

  RunUntil(int(EUserEventType::CustomerEntered));
  EXPECT_EQ(events.Count(int(EUserEventType::CustomerEntered)), 1);
  EXPECT_EQ(events.Count(int(EUserEventType::CustomerCame)), 1);
  EXPECT_TRUE(MoveNode(2).m_bFree) << "handed to the standing node";
  EXPECT_FALSE(StandNode(2).m_bFree);
  EXPECT_EQ(StandNode(2).m_pState, &record);
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Tasks.OnCustomerEntered"), 1);

  // Paid with 4 coins: out through the walking node, the coins wait.
  record.m_iCoins = 4;
  record.Pay(false);
  CObjectArg arg(&StandNode(2));
  // Send does its work before it returns, so the hand-over back to the walking node is checked
  // without a frame in between.
  dispatcher.Send(int(EUserEventType::CustomerStartExit), &arg);
  EXPECT_TRUE(StandNode(2).m_bFree);
  EXPECT_FALSE(MoveNode(2).m_bFree);
  EXPECT_EQ(MoveNode(2).m_pState, &record);
  EXPECT_EQ(events.Count(int(EUserEventType::CustomerQuit)), 1);
  MoveNode(2).m_bMayWalk = true;
  RunUntil(int(EUserEventType::CustomerExited));
  EXPECT_EQ(record.m_iState, CCustomerNode::GONE_COINS_WAITING);
  EXPECT_FALSE(MoveNode(2).m_bFree) << "the coins still wait";

  // Tapping the coins frees the place; a second credit gives nothing.
  game->CollectCustomerCoins(2);
  EXPECT_EQ(record.m_iState, CCustomerNode::NO_CUSTOMER);
  EXPECT_TRUE(MoveNode(2).m_bFree);
  EXPECT_EQ(location->m_level.total, 4);
  game->CollectCustomerCoins(2);
  EXPECT_EQ(location->m_level.total, 4);
  EXPECT_EQ(events.Count(kCoinsTaken), 1);
}

TEST_F(GameCustomers, AnEnterPosEntryWaitsForItsPlaceAndOneBeyondTheTablesTakesAnyPlace)
{
  Schedule({{0.0f, 1}, {0.0f, 1}, {0.0f, 9}});
  Start();
  // The second entry waits for place 1, and the third waits behind it although places 2 and 3 are
  // free: entries are never overtaken.
  EXPECT_EQ(RunFor(2.5f, kStartEnter), (std::vector<float>{0.25f}));
  SCustomerState& first = Record(1);
  // Kept as a pointer for the comparison further down, because the record of place 1 will be
  // reused by the second entry.
  CCustomer* firstCustomer = first.m_pCustomer;
  EXPECT_NE(first.m_iState, CCustomerNode::NO_CUSTOMER) << "the customer in play is not wiped";
  EXPECT_EQ(first.m_pCustomer, location->m_levelCustomers[0].get());
  EXPECT_EQ(level->GetNextCustomer(), 1u);

  // Walking in, then standing. Without a bubble to show its order in, the
  // customer pays once it stands and goes out; the waiting entry comes to its
  // place, then the one beyond the tables takes any free place.
  for (int i = 0; i < 40 && !MoveNode(1).m_bFree; ++i)
    Frame(0.25f);
  for (int i = 0; i < 40 && MoveNode(1).m_bFree; ++i)
    Frame(0.25f);
  ASSERT_EQ(first.m_iState, CCustomerNode::LEAVING_WITH_TIP);
  ASSERT_EQ(MoveNode(1).m_pState, &first);
  // The place still counts as taken while its customer is walking out.
  EXPECT_EQ(level->GetNextCustomer(), 1u);
  MoveNode(1).m_bMayWalk = true;
  const std::vector<float> came = RunFor(12.0f, kStartEnter);
  ASSERT_EQ(came.size(), 2u);
  EXPECT_NE(Record(1).m_iState, CCustomerNode::NO_CUSTOMER);
  EXPECT_NE(Record(1).m_pCustomer, firstCustomer);
  EXPECT_EQ(level->GetNextCustomer(), 3u);
}

TEST_F(GameCustomers, TimeUpSendsEveryoneInsideOutAndCountsThemLost)
{
  Schedule({{0.0f, 1}, {0.0f, 3}, {30.0f, 0}});
  Start();
  // The two customers come at 0.25 and 1.25 s, so this is just long enough for both to be inside.
  RunFor(1.25f, kStartEnter);
  ASSERT_EQ(level->GetNextCustomer(), 2u);
  const int exits = events.Count(int(EUserEventType::CustomerStartExit));
  level->SetPendingCommand(13);
  // The pending command is carried out by the next frame. A frame of no length does that without
  // moving the clock or the walkers.
  Frame(0.0f);
  EXPECT_EQ(location->m_level.counters[0], 3) << "two inside, one never spawned";
  EXPECT_EQ(events.Count(int(EUserEventType::CustomerStartExit)) - exits, 2);
  for (int place : {1, 3})
    EXPECT_EQ(Record(place).m_iState, CCustomerNode::LEAVING);
  // Both positions stand at the end of the list, so the entry due at 30 s cannot come any more.
  EXPECT_EQ(level->GetNextCustomer(), 3u);
  EXPECT_EQ(level->GetScheduleCursor(), 3u);
}

// Three tables whose customers all left coins; the schedule is done.
class GameCollection : public GameCustomers {
protected:
  // Fills places from 1 upwards; an empty list leaves them all without a customer. The state is
  // set directly after paying, which skips the walk out, so the restaurant counts as empty at
  // once.
  void LeftCoins(std::vector<int> coins)
  {
    for (int place = 1; place <= int(coins.size()); ++place) {
      SCustomerState& record = Record(place);
      record.m_iCoins = coins[size_t(place - 1)];
      record.Pay(false);
      record.m_iState = CCustomerNode::GONE_COINS_WAITING;
    }
  }
};

TEST_F(GameCollection, TablesAreCollectedHalfASecondApartFromThreeSecondsAfterTheRestaurantEmptied)
{
  // Nothing is scheduled, so the restaurant is empty from the first frame on and the three seconds
  // start there.
  Start();
  LeftCoins({3, 4, 5});
  // The first table is due in the twelfth frame, at 12 * 0.25 = 3.0 s, and the others follow two
  // frames apart.
  EXPECT_EQ(RunFor(5.0f, kCoinsTaken), (std::vector<float>{3.0f, 3.5f, 4.0f}));
  EXPECT_EQ(level->GetTableStates(), (std::vector<int>{2, 2, 2}));
  EXPECT_TRUE(level->IsCollectionRunning());
  EXPECT_EQ(location->m_level.total, 12) << "each table credited once";
  EXPECT_EQ(game->m_eGameStatus, 2) << "the level ended";
  EXPECT_EQ(events.Count(149), 1);
}

TEST_F(GameCollection, ATableTappedBeforeItsTurnIsNotCreditedAgain)
{
  Start();
  LeftCoins({3, 4, 5});
  Frame(0.25f);
  // Coins taken by hand need both calls: the first credits the 4 coins and empties the place, the
  // second tells the collection that table 2 is done.
  game->CollectCustomerCoins(2);
  location->m_coinsEffects.CollectTable(2);
  RunFor(5.0f, kCoinsTaken);
  EXPECT_EQ(location->m_level.total, 12);
  // One event from the tap and two from the collection; a repeated credit would show as a fourth
  // event or a total of 16.
  EXPECT_EQ(events.Count(kCoinsTaken), 3);
}

TEST_F(GameCollection, TheCelebrationOnlyWhenEarnedPlusTableCoinsExceedTheFirstTarget)
{
  struct Case {
    int earned;
    std::vector<int> coins;
    bool celebrated;
  };
  // The first target is 10 and has to be exceeded. 0 + 10 coins on the tables is not enough, 1 +
  // 10 is. The last two rows have empty tables, so the earned coins decide alone.
  const Case cases[] = {{0, {3, 4, 3}, false}, {1, {3, 4, 3}, true}, {6, {}, false}, {11, {}, true}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.earned);
    // Played over: the loading stages run again.
    level->ResetLevel();
    // Frames of no length run the loading stages without starting the level's time.
    for (int i = 0; i < 10 && level->IsLoading(); ++i)
      Frame(0.0f);
    game->m_eGameStatus = 0;
    // Clears what the previous row left on the tables. The total, too, is set only after the level
    // was reset.
    for (int place : {1, 2, 3})
      Record(place).Reset();
    location->m_level.total = c.earned;
    LeftCoins(c.coins);
    // Drops the sounds of loading and of earlier rows, so that exactly one line means this row
    // played it.
    log.lines.clear();
    Frame(0.25f);
    const bool played = std::count(log.lines.begin(), log.lines.end(), "SoundLoader.Play 43") == 1;
    EXPECT_EQ(played, c.celebrated);
  }
}

} // namespace
