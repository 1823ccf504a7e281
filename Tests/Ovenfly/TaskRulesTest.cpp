/*
 * Plays short scenes against the task manager and checks when each kind of task completes. A test
 * hands its table to Ready, reports game events such as servings, money taken or a level's end,
 * and reads back the task or its save entry. The save entries outlive a call to Ready, so tests
 * that loop over cases clear the completion flag in state[0] between them. Time moves only through
 * Update or a replaced clock, which keeps the results exact.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Src/Dialogs/Menu/ovExitDialog.h"
#include "Src/Game/ovCustomerType.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovTasksManager.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/TasksTestSupport.h"

using namespace Ovenfly;

namespace {

using tasks_support::HeldPlace;
using tasks_support::TasksFixture;

// The defaults describe a happy guest without dishes, so a test spells out just what its rule
// looks at.
STaskCustomer Guest(int order, bool child, bool woman, int mood = MOOD_HAPPY, std::vector<std::string> dishes = {})
{
  return {order, child, woman, mood, std::move(dishes)};
}

class TaskRules : public TasksFixture {};

TEST_F(TaskRules, ServeWithAWindowCompletesInsideItAndRestartsAtOneAfter)
{
  CTasksManager& tasks = Ready({{{"Id", "Serve"}, {"Name", "Soup|Pie"}, {"Time", "30"}, {"Size", "3"}},
                                {{"Id", "Serve"}, {"Name", "Soup"}, {"Time", "30"}, {"Size", "3"}}});
  // The steps put the servings at 1, 11 and 31 s. The first task accepts either dish and has its
  // three at 11 s with the second pie. The second counts soups alone and has two when its window
  // runs out.
  for (float step : {1.0f, 10.0f, 20.0f}) {
    tasks.Update(step);
    tasks.OnDishServed("Pie", nullptr);
    tasks.OnDishServed("Soup", nullptr);
  }
  EXPECT_TRUE(Task(0).m_bCompleted);
  // The second saw two soups inside 30 s; the third came at 31 s.
  EXPECT_FALSE(Task(1).m_bCompleted);
  // The late soup is not lost: it opens a new window as its first dish, so the count is 1 and the
  // timer starts again from 0.
  EXPECT_EQ(Task(1).m_anCounters[0], 1);
  EXPECT_EQ(Task(1).m_fTimer, 0.0f);
}

TEST_F(TaskRules, AMakeWhoseWindowRanOutSavesProgressOne)
{
  CTasksManager& tasks = Ready({{{"Id", "Make"}, {"Name", "Soup"}, {"Time", "20"}, {"Size", "5"}}});
  tasks.OnDishMade("Soup", nullptr);
  tasks.OnDishMade("Soup", nullptr);
  EXPECT_EQ(SavedProgress(0), 2.0f);
  // Exactly 20 s against a Time of 20 already ends the window. The next dish therefore saves 1,
  // where a running window would have saved 3.
  tasks.Update(20.0f);
  tasks.OnDishMade("Soup", nullptr);
  EXPECT_EQ(SavedProgress(0), 1.0f);
  EXPECT_EQ(Task(0).m_fTimer, 0.0f);
}

TEST_F(TaskRules, ServeInaRowCountsOnlyUnbrokenRunsOfTheMark)
{
  struct Case {
    const char* name;
    std::vector<STaskCustomer> guests;
    bool completed;
  };
  // Size 2 needs two marked guests next to each other. Child, woman, child has two children but a
  // longest run of one, so it stays open.
  const Case cases[] = {
      {"two children", {Guest(1, true, false), Guest(2, true, false)}, true},
      {"a woman between", {Guest(1, true, false), Guest(2, false, true), Guest(3, true, false)}, false},
      {"a man between", {Guest(1, true, false), Guest(2, false, false), Guest(3, true, false)}, false},
      {"one child", {Guest(1, true, false)}, false},
  };
  for (const Case& c : cases) {
    CTasksManager& tasks = Ready({{{"Id", "ServeInaRow"}, {"Name", "Child"}, {"Size", "2"}}});
    for (const STaskCustomer& guest : c.guests) {
      tasks.OnCustomerEntered(guest.order);
      tasks.OnCustomerServed(guest);
    }
    EXPECT_EQ(Task(0).m_bCompleted, c.completed) << c.name;
    // Clears the saved completion so that one case's result cannot carry over into the next.
    Entry(0).state[0] = 0;
  }
}

// Currency 0 is coins and 1 is gems. The 99 coins fall one short of 100, and the 150 gems complete
// the gems task without touching the coins task.
TEST_F(TaskRules, GetFreeCoinsNeedsTheGrantAndClosesTheTaskDialogs)
{
  CTasksManager& tasks = Ready({{{"Id", "GetFree"}, {"Name", "Coins"}, {"Size", "100"}},
                                {{"Id", "GetFree"}, {"Name", "Gems"}, {"Size", "1"}}});
  tasks.OnFreeCurrency(0, 99);
  tasks.OnFreeCurrency(1, 150);
  EXPECT_FALSE(Task(0).m_bCompleted);
  ASSERT_TRUE(Task(1).m_bCompleted);
  EXPECT_EQ(dialogs->closed, (std::vector<int>{26, 27}));
  tasks.OnFreeCurrency(0, 150);
  EXPECT_TRUE(Task(0).m_bCompleted);
  // The second completion closes two dialogs again, which brings the record from two entries to
  // four.
  EXPECT_EQ(dialogs->closed.size(), 4u);
}

// Following the game's page pays its one-time reward: coins when the
// configuration gives coins, else gems.
TEST_F(TaskRules, TheFollowRewardCompletesTheGetFreeTaskOfItsCurrency)
{
  // In the first case the 5 gems would also meet the gems task, so its staying open shows that
  // coins were paid instead of gems and not along with them.
  const struct {
    const char* config;
    bool coinsDone, gemsDone;
  } cases[] = {{"<GameConfig FollowRewardCoins='150' FollowRewardGems='5'/>", true, false},
               {"<GameConfig FollowRewardGems='5'/>", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    for (int k : {0, 1})
      Entry(k).state[0] = 0;
    Ready({{{"Id", "GetFree"}, {"Name", "Coins"}, {"Size", "100"}},
           {{"Id", "GetFree"}, {"Name", "Gems"}, {"Size", "5"}}});
    WriteXml("XmlFile:Configs.GameConfig", "GameConfig.xml", c.config);
    // The reward is paid once per save, so the mark is taken back before each case.
    data->shortMessageFollowed = 0;
    CExitDialog exit(game.get());
    exit.GrantFollowReward();
    EXPECT_EQ(Task(0).m_bCompleted, c.coinsDone);
    EXPECT_EQ(Task(1).m_bCompleted, c.gemsDone);
  }
}

TEST_F(TaskRules, ServeWithPriorNeedsTheDishOrdersInARunAtTheHead)
{
  // Each inner list is one guest's order. An order counts as a soup order when soup is among its
  // dishes, as with soup and pie in the first case.
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> served; // in serving order, all waiting at first
    bool completed;
  };
  const Case cases[] = {
      {"dish first", {{"Soup"}, {"Soup", "Pie"}, {"Pie"}}, true},
      {"dish after another", {{"Pie"}, {"Soup"}, {"Pie"}}, false},
      {"run broken", {{"Soup"}, {"Pie"}, {"Soup"}}, false},
      {"no dish", {{"Pie"}, {"Pie"}, {"Pie"}}, false},
  };
  for (const Case& c : cases) {
    CTasksManager& tasks = Ready({{{"Id", "ServeWithPrior"}, {"Name", "Soup"}}});
    // The guests enter before the first is served, so the other orders are still waiting while one
    // is served. That is what makes serving the soups first a choice.
    for (size_t n = 0; n < c.served.size(); ++n)
      tasks.OnCustomerEntered(int(n));
    for (size_t n = 0; n < c.served.size(); ++n)
      tasks.OnCustomerServed(Guest(int(n), false, false, MOOD_HAPPY, c.served[n]));
    EXPECT_EQ(Task(0).m_bCompleted, c.completed) << c.name;
    Entry(0).state[0] = 0;
  }
}

TEST_F(TaskRules, PlayInTimeComparesTheZonesTimeOfDayStrictly)
{
  constexpr int64_t kMidnight = 1700006400; // a UTC midnight
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    const char* tz;
    int64_t utc;
    int32_t local;
    bool completed;
  };
  // Both ends are excluded. In the first case 10:59:59 UTC plus an hour gives 11:59:59, just
  // inside; in the second 11:00:00 plus an hour gives 12:00:00, which equals the end and fails.
  // With GMT+02:30, 07:30:30 UTC becomes 10:00:30, and the device's own offset of 7200 s is
  // ignored, since it would give 09:30:30. A range is not wrapped over midnight, so 00:00 does not
  // match 23:00 to 01:00.
  const Case cases[] = {
      {"local inside", "10:00:00", "12:00:00", "", kMidnight + 11 * 3600 + 59 * 60 + 59 - 3600, 3600, true},
      {"local at the end", "10:00:00", "12:00:00", "", kMidnight + 11 * 3600, 3600, false},
      {"local at the start", "10:00:00", "12:00:00", "", kMidnight + 10 * 3600, 0, false},
      {"half-hour zone", "10:00:00", "10:01:00", "GMT+02:30", kMidnight + 7 * 3600 + 30 * 60 + 30, 0, true},
      {"zone ignores local", "10:00:00", "10:01:00", "GMT+02:30", kMidnight + 7 * 3600 + 30 * 60 + 30, 7200, true},
      {"negative zone", "06:00:00", "08:00:00", "GMT-5", kMidnight + 12 * 3600, 0, true},
      {"across midnight", "23:00:00", "01:00:00", "", kMidnight, 0, false},
      {"hours above 23 are local", "10:00:00", "12:00:00", "GMT+24", kMidnight + 11 * 3600, 0, true},
  };
  for (const Case& c : cases) {
    CTasksManager& tasks = Ready({{{"Id", "PlayInTime"}, {"TimeFrom", c.from}, {"TimeTo", c.to}, {"Tz", c.tz}}});
    // The clock is replaced before the level ends, because OnLevelEnd is where the time of day is
    // compared.
    tasks.SetClock([&c] { return STaskClock{c.utc, c.local}; });
    tasks.OnLevelEnd();
    EXPECT_EQ(Task(0).m_bCompleted, c.completed) << c.name;
    Entry(0).state[0] = 0;
  }
}

TEST_F(TaskRules, RestaurantCountersGrowBeforeTheRules)
{
  struct Case {
    int restaurant;
    void (*report)(CTasksManager&, const CItemData&);
    float expected;
  };
  // Each counting case has a near miss beside it where one exists: the same restaurant with
  // another dish, or the same dish in the neighbouring restaurant.
  const Case cases[] = {
      {10, [](CTasksManager& t, const CItemData&) { t.OnDishMade("SushiRoundTuna", nullptr); }, 1.0f},
      {10, [](CTasksManager& t, const CItemData&) { t.OnDishMade("Soup", nullptr); }, 0.0f},
      {9, [](CTasksManager& t, const CItemData&) { t.OnDishMade("SushiRoundTuna", nullptr); }, 0.0f},
      {16, [](CTasksManager& t, const CItemData& d) { t.OnDishServed("Taco", &d); }, 1.0f},
      {15, [](CTasksManager& t, const CItemData& d) { t.OnDishServed("Taco", &d); }, 0.0f},
      {8, [](CTasksManager& t, const CItemData&) { t.OnCustomerEntered(3); }, 1.0f},
  };
  // The sauce is in the item twice, yet the restaurant 16 case expects 1: a serving adds one,
  // however often the sauce occurs.
  HeldPlace taco(1, {"Tortilla", "ChiliSauce", "ChiliSauce"});
  for (const Case& c : cases) {
    // The table is empty, so the counter has to grow without a task asking for it.
    CTasksManager& tasks = Ready({});
    game->m_iCurrentLocation = c.restaurant;
    // The counter lives in the save and would otherwise carry over between cases for the same
    // restaurant.
    data->Location(c.restaurant)->levelStatistic3 = 0.0f;
    c.report(tasks, taco.data);
    EXPECT_EQ(data->Location(c.restaurant)->levelStatistic3, c.expected) << c.restaurant;
  }
}

TEST_F(TaskRules, TakeMoneySequencesBreakOnAWrongSpotOrAKitchenTouch)
{
  struct Case {
    const char* name;
    const char* direction;
    std::vector<int> spots; // -1: a kitchen interaction
    bool completed;
  };
  // Four spots must be taken in strict order. In 0, 1, 1, 2, 3 the second 1 breaks the run, and 2
  // and 3 cannot revive it because a run starts at 0. After 0, 2 the next 0 starts afresh and 0,
  // 1, 2, 3 completes. From right to left a run must start at 3, so 2, 1, 0 never begins.
  const Case cases[] = {
      {"left to right", "FromLeftToRight", {0, 1, 2, 3}, true},
      {"repeated spot", "FromLeftToRight", {0, 1, 1, 2, 3}, false},
      {"touch between", "FromLeftToRight", {0, 1, -1, 2, 3}, false},
      {"fresh start after a break", "FromLeftToRight", {0, 2, 0, 1, 2, 3}, true},
      {"right to left", "FromRightToLeft", {3, 2, 1, 0}, true},
      {"wrong start", "FromRightToLeft", {2, 1, 0}, false},
  };
  for (const Case& c : cases) {
    CTasksManager& tasks = Ready({{{"Id", "TakeMoney"}, {"Name", c.direction}}});
    for (int spot : c.spots)
      spot < 0 ? tasks.ResetTakeMoneyOrder() : tasks.OnMoneyTaken(spot);
    EXPECT_EQ(Task(0).m_bCompleted, c.completed) << c.name;
    Entry(0).state[0] = 0;
  }
}

TEST_F(TaskRules, HoldOnFoodWarmerCompletesStrictlyInsideTimePlusMinusSize)
{
  // Time 10 and Size 2 give the open range from 8 to 12 s: 9 and 11 complete, while 8 and 12
  // themselves do not.
  for (auto [held, completed] : {std::pair{9.0f, true}, {11.0f, true}, {8.0f, false}, {12.0f, false}}) {
    CTasksManager& tasks = Ready({{{"Id", "HoldOnFoodWarmer"}, {"Name", "Soup"}, {"Time", "10"}, {"Size", "2"}}});
    // The place holds a bowl as well; it is enough that the named dish is among the contents.
    HeldPlace place(1, {"Bowl", "Soup"});
    tasks.OnFoodWarmerItemPlaced(&place);
    tasks.Update(held);
    tasks.OnFoodWarmerItemTaken(&place);
    EXPECT_EQ(Task(0).m_bCompleted, completed) << held;
    // The timer went with the item.
    tasks.OnFoodWarmerItemTaken(&place);
    Entry(0).state[0] = 0;
  }
}

TEST_F(TaskRules, BurnCompletesOnceProgressReachesSize)
{
  Ready({{{"Id", "Burn"}, {"Size", "2"}}, {{"Id", "Burn"}, {"Size", "1"}}});
  // One event advances both tasks by one, which meets a Size of 1 but leaves the Size of 2
  // halfway.
  dispatcher.Send(int(EUserEventType::Burned));
  EXPECT_FALSE(Task(0).m_bCompleted);
  EXPECT_TRUE(Task(1).m_bCompleted);
  dispatcher.Send(int(EUserEventType::Burned));
  EXPECT_TRUE(Task(0).m_bCompleted);
}

TEST_F(TaskRules, TakeMoneyAllWithoutATimeHasNoWindow)
{
  CTasksManager& tasks = Ready({{{"Id", "TakeMoney"}, {"Name", "All"}, {"Size", "3"}},
                                {{"Id", "TakeMoney"}, {"Name", "All"}, {"Time", "5"}, {"Size", "3"}}});
  // The money is taken at 0, 3 and 6 s. Without a Time the three simply add up; with a Time of 5
  // the window is over by the third, which becomes the first of a new count.
  for (int spot : {0, 1}) {
    tasks.OnMoneyTaken(spot);
    tasks.Update(3.0f);
  }
  tasks.OnMoneyTaken(2);
  EXPECT_TRUE(Task(0).m_bCompleted);
  EXPECT_FALSE(Task(1).m_bCompleted);
  EXPECT_EQ(Task(1).m_fProgress, 1.0f);
}

TEST_F(TaskRules, OutOfRangeContentMatchesNothing)
{
  std::string eleven;
  for (int n = 0; n < 11; ++n)
    eleven += (n ? "|I" : "I") + std::to_string(n);
  CTasksManager& tasks = Ready({{{"Id", "ServeAll"}, {"Name", eleven}, {"Time", "60"}, {"Size", "1"}},
                                {{"Id", "ServeMood"}, {"Name", "Happy|Raging"}, {"Size", "1"}},
                                {{"Id", "Upgrade"}, {"Name", "RestInfo100"}, {"Size", "41"}},
                                {{"Id", "Upgrade"}, {"Name", "RestInfo100"}, {"Size", "0"}}});
  // The eleventh name has no counter: counting it would write past the ten.
  HeldPlace all(1, {"I0", "I1", "I2", "I3", "I4", "I5", "I6", "I7", "I8", "I9", "I10"});
  tasks.OnDishServed("Plate", &all.data);
  EXPECT_TRUE(Task(0).m_bCompleted);
  // The kind is read back to see that counting the long list left the task's other fields intact.
  EXPECT_EQ(Task(0).m_eKind, ETaskKind::ServeAll);
  // Mood 16 matches neither listed name. Raging alone completes the task, so the names in the list
  // are alternatives.
  tasks.OnCustomerServed(Guest(1, false, false, 16));
  EXPECT_FALSE(Task(1).m_bCompleted);
  tasks.OnCustomerServed(Guest(2, false, false, MOOD_RAGING));
  EXPECT_TRUE(Task(1).m_bCompleted);
  // Size names the restaurant here. The values of 1 and 40 are filled so that moving 0 or 41 to
  // the nearest restaurant would wrongly complete a task.
  data->Location(1)->infoPercent = 100.0f;
  data->Location(40)->infoPercent = 100.0f;
  dispatcher.Send(int(EUserEventType::TaskCompleted));
  EXPECT_FALSE(Task(2).m_bCompleted);
  EXPECT_FALSE(Task(3).m_bCompleted);
}

TEST_F(TaskRules, RestInfo100CompletesFromTheNamedRestaurantsValues)
{
  Ready({{{"Id", "Upgrade"}, {"Name", "RestInfo100"}, {"Size", "7"}}});
  data->Location(7)->infoPercent = 99.0f;
  // The rule reads the value when the event arrives, so the event is sent after each change: 99 is
  // not enough, 100 is.
  dispatcher.Send(int(EUserEventType::TaskCompleted));
  EXPECT_FALSE(Task(0).m_bCompleted);
  data->Location(7)->infoPercent = 100.0f;
  dispatcher.Send(int(EUserEventType::TaskCompleted));
  EXPECT_TRUE(Task(0).m_bCompleted);
}

TEST_F(TaskRules, LevelEndRulesReadTheLevelsFlags)
{
  CTasksManager& tasks = Ready({{{"Id", "KeepLevel"}, {"Name", "WithoutAngryMood"}},
                                {{"Id", "KeepLevel"}, {"Name", "WithoutRagingMood"}},
                                {{"Id", "Serve"}, {"Name", "InSuccession"}},
                                {{"Id", "Complete"}, {"Name", "WithAllTips"}},
                                {{"Id", "RepeatLevel"}}});
  tasks.ResetForLevel();
  tasks.OnCustomerEntered(1);
  tasks.OnCustomerEntered(2);
  // An angry guest spoils the first task but not the second, which concerns raging guests.
  tasks.OnCustomerMood(MOOD_ANGRY);
  tasks.OnCustomerServed(Guest(2, false, false));
  tasks.OnCustomerServed(Guest(1, false, false));
  tasks.OnLevelEnd();
  EXPECT_FALSE(Task(0).m_bCompleted);
  EXPECT_TRUE(Task(1).m_bCompleted);
  EXPECT_FALSE(Task(2).m_bCompleted) << "the second guest was served out of turn";
  EXPECT_TRUE(Task(3).m_bCompleted);
  EXPECT_FALSE(Task(4).m_bCompleted);
  // A new level forgets the angry mood and the broken serving order, so the first and third tasks
  // can complete at the next level end.
  tasks.ResetForLevel();
  tasks.OnCustomerEntered(3);
  tasks.OnCustomerServed(Guest(3, false, false));
  // Guest 4 leaves without having been served, and the run of guests served in turn must survive
  // that.
  tasks.OnCustomerLeft(4);
  // The repeat task stayed open at the first level end; it takes this report to complete it.
  tasks.OnLevelRepeated();
  tasks.OnLevelEnd();
  EXPECT_TRUE(Task(0).m_bCompleted);
  EXPECT_TRUE(Task(2).m_bCompleted);
  EXPECT_TRUE(Task(4).m_bCompleted);
}

} // namespace
