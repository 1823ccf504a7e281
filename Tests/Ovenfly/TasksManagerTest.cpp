/*
 * Checks how the task table is read, how tasks map to their save entries, and how progress, the
 * badge and the task list follow from them. The first tests work on the table reader and the font
 * fitting alone; the rest run a manager through the shared fixture. Passing false to Ready holds
 * back loading, so a test can first plant save values or a table and then call LoadTasks itself. A
 * task's number is its save entry's index plus one.
 */
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovTask.h"
#include "Src/Managers/ovTasksManager.h"
#include "Tests/Ovenfly/TasksTestSupport.h"

using namespace Ovenfly;

namespace {

using tasks_support::HeldPlace;
using tasks_support::TasksFixture;

// The parsed document ends with this call, so the rows have to own their texts. The root element's
// name plays no part.
std::vector<STaskRow> ReadRows(const std::string& xml)
{
  tinyxml2::XMLDocument document;
  document.Parse(xml.c_str());
  return ReadTaskTable(document.FirstChildElement());
}

// A missing word, a different case, a trailing blank and an unknown word are each dropped without
// leaving a gap, so the fifth entry becomes row 0.
TEST(TaskTableReading, OnlyExactKindWordsAreAcceptedAndNumberedInOrder)
{
  const std::vector<STaskRow> rows = ReadRows(Tools::WriteTasksXml({
      {{"Name", "no kind"}},
      {{"Id", "serve"}, {"Name", "lower case"}},
      {{"Id", "Serve "}, {"Name", "trailing blank"}},
      {{"Id", "Cook"}, {"Name", "unknown"}},
      {{"Id", "Burn"}, {"Name", "first"}},
      {{"Id", "UseApparatus"}, {"Name", "second"}},
  }));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].kind, ETaskKind::Burn);
  EXPECT_EQ(rows[0].params.name, "first");
  EXPECT_EQ(rows[1].kind, ETaskKind::UseApparatus);
}

TEST(TaskTableReading, AbsentAttributesReadNullTextAndZero)
{
  // The second element has a valid kind but is not named Task, so it yields no row.
  const std::vector<STaskRow> rows = ReadRows("<Anything><Task Id=\"Repair\"/><Other Id=\"Burn\"/></Anything>");
  ASSERT_EQ(rows.size(), 1u);
  const STaskRow& row = rows[0];
  EXPECT_EQ(row.phraseId, "(null)");
  EXPECT_EQ(row.helpPhraseId, "(null)");
  EXPECT_EQ(row.params.name, "(null)");
  EXPECT_EQ(row.params.tz, "(null)");
  EXPECT_EQ(row.params.size + row.params.level + row.params.time + row.xp + row.coins + row.gems, 0);
  EXPECT_FALSE(row.ignore);
}

TEST(TaskTableReading, EveryKindWordMapsToItsPosition)
{
  // The word table must stay in the order of the enum. A word entered twice would fail at one of
  // its two positions.
  for (int n = 0; n < kTaskKindCount; ++n)
    EXPECT_EQ(TaskKindFromWord(kTaskKindWords[n]), n) << kTaskKindWords[n];
  EXPECT_EQ(TaskKindFromWord(nullptr), -1);
  EXPECT_STREQ(kTaskKindWords[int(ETaskKind::ServeWithPrior)], "ServeWithPrior");
}

TEST(TaskTextFitting, TheSizeDropsByWholeStepsAndNeverBelowOne)
{
  // Width 10 per unit of size against a limit of 55: 5 fits.
  EXPECT_EQ(FitFontSize(20.0f, 55.0f, [](float size) { return size * 10.0f; }), 5.0f);
  EXPECT_EQ(FitFontSize(20.0f, 500.0f, [](float size) { return size * 10.0f; }), 20.0f);
  // Nothing fits a limit of 0, so the search has to stop at 1 instead of running on to zero or
  // below.
  EXPECT_EQ(FitFontSize(20.0f, 0.0f, [](float size) { return size * 10.0f; }), 1.0f);
}

TEST_F(TasksFixture, SkippedEntriesTakeNoNumberAndTheFirstAcceptedUsesEntryZero)
{
  CTasksManager& tasks = Ready({{{"Id", "serve"}, {"Name", "Soup"}},
                                {{"Id", "UseApparatus"}, {"Name", "Grill"}, {"Size", "1"}}});
  // The misspelt first entry takes neither a number nor a save entry, so using the grill writes
  // entry 0.
  ASSERT_EQ(tasks.GetTasks().size(), 1u);
  EXPECT_EQ(Task(0).m_nId, 1);
  EXPECT_EQ(Task(0).m_pcText, "empty");
  tasks.OnApparatusUsed("Grill");
  EXPECT_EQ(Entry(0).state[0], 1);
}

TEST_F(TasksFixture, IgnoredTasksAreListedButNeverComplete)
{
  for (const char* ignore : {"1", "true"}) {
    CTasksManager& tasks = Ready({{{"Id", "Burn"}, {"Size", "1"}, {"Ignore", ignore}}});
    ASSERT_EQ(tasks.GetTasks().size(), 1u);
    EXPECT_TRUE(Task(0).m_bIgnored);
    Entry(0).state[0] = 1; // a save that says otherwise is not believed
    tasks.LoadTasks(kRestaurant);
    for (int n = 0; n < 3; ++n)
      dispatcher.Send(int(EUserEventType::Burned));
    EXPECT_FALSE(Task(0).m_bCompleted) << ignore;
    // Progress still counts the three burns although the task needs one; just the completion and
    // the place in the list are withheld.
    EXPECT_EQ(Task(0).m_fProgress, 3.0f);
    EXPECT_EQ(tasks.FillTaskList().size(), 0u);
    Entry(0).state[0] = 0;
  }
}

TEST_F(TasksFixture, CompletionSavesTheEntryAndRecountsTheBadgeWithoutPaying)
{
  CTasksManager& tasks = Ready({{{"Id", "Burn"}, {"Size", "5"}},
                                {{"Id", "Repair"}, {"Name", "Oven"}, {"Size", "2"}, {"Coins", "90"}, {"Xp", "7"}}});
  const uint32_t coins = data->coins;
  const int xp = data->xp;
  // Listens to events from here on, to show that completing a task posts none. It is a local
  // object, so it is taken off the dispatcher again within the test.
  EventRecorder posted;
  dispatcher.AddGlobalHandler(&posted);
  tasks.OnApparatusRepaired("Oven");
  EXPECT_EQ(Entry(1).state[0], 0);
  // Progress is saved at each step, not just on completion.
  EXPECT_EQ(SavedProgress(1), 1.0f);
  tasks.OnApparatusRepaired("Oven");
  dispatcher.RemoveHandler(&posted);
  const STaskSave& entry = Entry(1);
  // The first flag means completed and the second claimed. Coins and experience are left alone
  // here, even though the row offers both.
  EXPECT_EQ(entry.state[0], 1);
  EXPECT_EQ(entry.state[1], 0);
  EXPECT_EQ(entry.state[2], 0);
  EXPECT_EQ(SavedProgress(1), 2.0f);
  EXPECT_EQ(entry.unused[0], -1);
  EXPECT_EQ(entry.unused[1], -1);
  EXPECT_EQ(hud->badge, 1);
  EXPECT_EQ(data->coins, coins);
  EXPECT_EQ(data->xp, xp);
  EXPECT_TRUE(posted.ids.empty());
  EXPECT_EQ(tasks.GetCompletedCount(), 1);
  EXPECT_EQ(tasks.GetClaimedCount(), 0);
}

TEST_F(TasksFixture, TheBadgeCountsTheSaveEntriesAndWaitsOffTheMap)
{
  CTasksManager& tasks = Ready({{{"Id", "Burn"}, {"Size", "1"}}});
  // An entry no task of the table writes still counts: the block is the truth.
  Entry(39).state[0] = 1;
  Entry(38).state[0] = 1;
  // Completed and already claimed, so this entry does not add to the badge and the count stays at
  // 1.
  Entry(38).state[1] = 1;
  tasks.UpdateHudTaskCount();
  EXPECT_EQ(hud->badge, 1);
  game->m_iCurrentAppStateKind = RestaurantSelection;
  // Compares the number of badge updates, not the badge itself, so that an update with an
  // unchanged number would show too.
  const int counts = hud->counts;
  dispatcher.Send(int(EUserEventType::Burned));
  EXPECT_EQ(Entry(0).state[0], 1);
  EXPECT_EQ(hud->counts, counts);
  game->m_iCurrentAppStateKind = GameScreen;
  tasks.UpdateHudTaskCount();
  // Entry 39 and the burn saved meanwhile make two; the update that was held back is caught up
  // here.
  EXPECT_EQ(hud->badge, 2);
}

TEST_F(TasksFixture, SavedProgressAddsToTheNextCount)
{
  Ready({{{"Id", "UseApparatus"}, {"Name", "Grill"}, {"Size", "9"}}}, false);
  // The saved value must be in place before LoadTasks reads it; one more use then gives 2 + 1 = 3.
  SetSavedProgress(0, 2.0f);
  manager->LoadTasks(kRestaurant);
  manager->OnApparatusUsed("Grill");
  EXPECT_EQ(Task(0).m_fProgress, 3.0f);
  EXPECT_EQ(SavedProgress(0), 3.0f);
}

TEST_F(TasksFixture, ClaimedIncomeFeedsClaimIncomeAtTheNextLoad)
{
  Ready({{{"Id", "ClaimIncome"}, {"Size", "300"}}}, false);
  *data->Word(67927 + kRestaurant) = 500;
  manager->LoadTasks(kRestaurant);
  EXPECT_TRUE(Task(0).m_bCompleted);
  EXPECT_EQ(Task(0).m_fProgress, 500.0f);
  EXPECT_EQ(*data->Word(67927 + kRestaurant), 0);
  // Loading moved the income into the task and zeroed it in the save, so a second load leaves 500
  // and does not make it 1000.
  manager->LoadTasks(kRestaurant);
  EXPECT_EQ(Task(0).m_fProgress, 500.0f);
}

TEST_F(TasksFixture, ATableOfMoreThanFortyKeepsFortyAndTheSaveBeyondIsUntouched)
{
  std::vector<Tools::XmlAttributes> rows(45, {{"Id", "Burn"}, {"Size", "1"}});
  // Copied before anything is loaded, to show afterwards that tasks 41 to 45 did not spill into
  // the next restaurant's entries.
  const STaskSave after = data->Location(kRestaurant + 1)->tasks[0];
  CTasksManager& tasks = Ready(rows);
  EXPECT_EQ(tasks.GetTasks().size(), 40u);
  dispatcher.Send(int(EUserEventType::Burned));
  EXPECT_EQ(tasks.GetCompletedCount(), 40);
  EXPECT_EQ(std::memcmp(&data->Location(kRestaurant + 1)->tasks[0], &after, sizeof(after)), 0);
}

TEST_F(TasksFixture, ResetForLevelKeepsProgressAndWarmerTimers)
{
  CTasksManager& tasks = Ready({{{"Id", "HoldOnFoodWarmer"}, {"Name", "Soup"}, {"Time", "10"}, {"Size", "2"}},
                                {{"Id", "UseApparatus"}, {"Name", "Grill"}, {"Size", "5"}},
                                {{"Id", "Serve"}, {"Name", "Soup"}, {"Time", "30"}, {"Size", "5"}}});
  HeldPlace place(2, {"Soup"});
  tasks.OnApparatusUsed("Grill");
  tasks.OnFoodWarmerItemPlaced(&place);
  tasks.Update(5.0f);
  // Gives the third task a count, so that the reset has something to clear.
  tasks.OnDishServed("Soup", nullptr);
  tasks.ResetForLevel();
  EXPECT_EQ(Task(1).m_fProgress, 1.0f);
  EXPECT_EQ(Task(2).m_fTimer, 0.0f);
  EXPECT_EQ(Task(2).m_anCounters[0], 0);
  // The warmer time runs on across the reset: 5 + 4 = 9 s lies between 8 and 12. Had the reset
  // cleared it, 4 s would not complete the task.
  tasks.Update(4.0f);
  tasks.OnFoodWarmerItemTaken(&place);
  EXPECT_TRUE(Task(0).m_bCompleted);
}

TEST_F(TasksFixture, TextsComeFromTheGameDictionariesAndFallBackToEmpty)
{
  CTasksManager& tasks = Ready({{{"Id", "Burn"}, {"PhraseId", "TASK_BURN"}},
                                {{"Id", "Burn"}, {"PhraseId", "TASK_MISSING"}},
                                {{"Id", "Burn"}, {"PhraseId", "TASK_CLAIMED"}}});
  // The dictionary arrives after the tasks are loaded, so the texts must be looked up when the
  // list is filled.
  auto* resource = LoadDictionary("Tasks", {{"TASK_BURN", "Burn a dish"}});
  game->GetDictionaryList()->AddUnique(new SLoadedDictionary(resource, resource->GetDictionary()));
  // A claimed task leaves the list, so two of the three rows remain.
  Task(2).m_bClaimed = true;
  const std::vector<STask*> rows = tasks.FillTaskList();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->m_pcText, "Burn a dish");
  EXPECT_EQ(rows[1]->m_pcText, "empty");
}

// The demo's first table: three burgers served and the grill used show the
// badge with two tasks to claim; the dishes over the levels, the grill's
// upgrade and the income claimed stay open.
TEST_F(TasksFixture, TheDemoTableIsMetByPlayingTheFirstLevel)
{
  std::ifstream demo(std::string(SR_SOURCE_DIR) + "/Content/Data/Configs/Tasks_Loc01.xml");
  const std::string text(std::istreambuf_iterator<char>(demo), {});
  // A file that cannot be opened reads as empty text, so the test stops here and not at a puzzling
  // task count.
  ASSERT_FALSE(text.empty());
  CTasksManager& tasks = Ready({}, false);
  // The demo table is stored under the name of the restaurant loaded next, so it must be written
  // before LoadTasks.
  WriteXml("Tasks_Loc04", "Demo.xml", text);
  tasks.LoadTasks(kRestaurant);
  ASSERT_EQ(tasks.GetTasks().size(), 5u);
  tasks.ResetForLevel();
  tasks.OnApparatusUsed("Grill");
  for (int n = 0; n < 3; ++n)
    tasks.OnDishServed("Burger", nullptr);
  EXPECT_EQ(hud->badge, 2);
  for (int open : {2, 3, 4})
    EXPECT_FALSE(Task(open).m_bCompleted) << "task " << open;
}

} // namespace
