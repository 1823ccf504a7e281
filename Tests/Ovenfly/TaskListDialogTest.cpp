/*
 * Tests the task list dialog from the saved task flags to the rows, payments and events. Open
 * writes a task table, builds a game around it, sets the flags and loads the tasks before it shows
 * the dialog, as the rows point at the loaded tasks. The tests then act through taps, pointer
 * calls and timed updates, and check the rows as well as the save block and the recorded events.
 * Since the animations advance with the time passed to Update, each test controls exactly how far
 * they get.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/Layout/ulTextObject.h"
#include "Src/AppStates/ovGame.h"
#include "Src/AppStates/ovLocationEnvironmentScreen.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Progress/ovTaskListDialog.h"
#include "Src/Dialogs/Progress/ovTaskListHelp.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovTask.h"
#include "Src/Managers/ovTasksManager.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Ovenfly/ProgressDialogsSupport.h"

namespace {

using namespace Ovenfly;
using namespace progress_dialogs;
using TaskRow = STaskListRow;

// The table name in Open, "Tasks_Loc04", and the location in the wallet command depend on this
// number.
constexpr int kTaskListRestaurant = 4;

// The dialog manager as the task list asks it for the help dialog.
class TaskListDialogs : public HUDTest::FakeDialogs {
public:
  using FakeDialogs::FakeDialogs;
  // Only the help dialog can be found, and only after Open has set it; other kinds give null.
  CBaseDialogNode* FindDialog(int kind) override { return kind == EDialogID::TaskListHelp ? help : nullptr; }
  IGamePart* GetTaskListDialog() override { return taskList; }
  CBaseDialogNode* help = nullptr;
  // The screens' leave handlers reach the open list through this pointer. It stays null unless a
  // test sets it, and it owns nothing.
  IGamePart* taskList = nullptr;
};

// The field is 0.6 high and the pitch 0.2, so three rows fit and a fourth needs scrolling. The
// single claim button, help button and texts are templates from which the rows get theirs.
std::vector<Tools::SLayoutObject> TaskListLayout()
{
  return {GoalsBox("Field", "UI_ScrollBox_Part", "ContentField", "2;0.6"),
          GoalsBox("Pitch", "TaskListScreenPart", "Dummy_TaskOffset", "2;0.2", "0;0.2"),
          GoalsBox("HelpPlace", "TaskListScreenPart", "Dummy_Button_Help", "0.1;0.1", "0.4;0.2"),
          GoalsBox("Grab", "UI_ScrollBox_Part", "MarkerSelectionZone", "0.1;0.1"),
          GoalsNested("Claim", {{"TaskListScreenPart", "string", "Button_Claim"}}, "0.7;0.2"),
          GoalsNested("Help", {{"TaskListScreenPart", "string", "Button_Help"}}, "0.4;0.2"),
          GoalsNested("Back", {{"TaskListScreenPart", "string", "Button_Back"}}, "-0.8;-0.8"),
          GoalsLabel("Task", {{"TaskListScreenPart", "string", "Text_Task"}}, "-0.3;0.2"),
          GoalsLabel("Coins", {{"TaskListScreenPart", "string", "Text_Coins"}}, "0.1;0.2"),
          GoalsTag(ButtonLayouts::Sprite("CoinIcon", "0.05;0.05", "0.2;0.2", {}), "TaskListScreenPart", "Object_Coins"),
          GoalsTag(GoalsTag(ButtonLayouts::Sprite("Done", "0.05;0.05", "0.3;0.2", {}), "TaskListScreenPart", "Object_TaskRow"),
              "TaskListScreenPartState", "Active"),
          ButtonLayouts::Effect("Tick", {{"TaskListScreenPart", "string", "Effect_Tick"}}),
          GoalsTag(ButtonLayouts::Sprite("Top", "0.01;0.01", "0.9;0.25", {}), "UI_ScrollBox_Part", "MarkerStartPos"),
          GoalsTag(ButtonLayouts::Sprite("Bottom", "0.01;0.01", "0.9;-0.25", {}), "UI_ScrollBox_Part", "MarkerEndPos"),
          GoalsTag(ButtonLayouts::Sprite("Slider", "0.05;0.05", "0.9;0.25", {}), "TaskListScreenPart", "Slider"),
          GoalsTag(ButtonLayouts::Sprite("AllDone", "0.5;0.5", "0;0", {}), "TaskListScreenPartState", "AllGoalsAchieved")};
}

// One task as the table and the save describe it: the first three fields go into the table,
// completed into state[0] and shown into state[2]. The claimed flag, state[1], is left for the
// dialog to set.
struct TaskListCase {
  int coins;
  int gems;
  int xp;
  bool completed;
  bool shown;
};

class TaskListDialogTest : public ProgressDialogFixture {
protected:
  void SetUp() override { ProgressDialogFixture::SetUp(); }
  // Both dialogs were built on the game, so they go before the base fixture takes the game down.
  void TearDown() override
  {
    dialog.reset();
    help.reset();
    ProgressDialogFixture::TearDown();
  }
  // The tasks of restaurant 4 in table order, then the dialog shown (over
  // the demo's layout when asked).
  CTaskListDialog& Open(const std::vector<TaskListCase>& entries, bool demo = false)
  {
    std::vector<Tools::XmlAttributes> rows;
    // Tasks are numbered from 1 in table order, so entry n has the id n + 1 in the rows but the
    // index n in the save block.
    for (size_t n = 0; n < entries.size(); ++n)
      rows.push_back({{"Id", "Burn"},
                      {"Size", "5"},
                      {"Coins", std::to_string(entries[n].coins)},
                      {"Gems", std::to_string(entries[n].gems)},
                      {"Xp", std::to_string(entries[n].xp)},
                      {"HelpPhraseId", "HELP_" + std::to_string(n + 1)}});
    WriteXml("Tasks_Loc04", "Tasks_Loc04.xml", Tools::WriteTasksXml(rows));
    // Null tasks make the game use its own tasks manager. The fake dialog manager is made when the
    // game asks for it, and the pointer kept here is only for setting its members later.
    Build(HUDTest::UsualLayout(), true, [this](SGameParts& parts) {
      parts.tasks = nullptr;
      parts.dialogs = [this](CGameData&) -> IDialogManager* { return taskDialogs = new TaskListDialogs(log, "Dialogs"); };
    });
    game->m_iCurrentLocation = kTaskListRestaurant;
    game->m_iCurrentAppStateKind = GameScreen;
    game->GetCurrencyManager()->SetSession("session");
    // The flags must be in the save block before LoadTasks, which takes the completed state from
    // there.
    for (size_t n = 0; n < entries.size(); ++n) {
      Block().tasks[n].state[0] = entries[n].completed ? 1 : 0;
      Block().tasks[n].state[2] = entries[n].shown ? 1 : 0;
    }
    tasks = dynamic_cast<CTasksManager*>(game->GetTasksManager());
    EXPECT_NE(tasks, nullptr);
    tasks->LoadTasks(kTaskListRestaurant);
    if (demo)
      LoadDemoLayout("TaskList", {{"Layout2D:Goals.Claim", "GoalsClaimButton"},
                                  {"Layout2D:Goals.Help", "GoalsHelpButton"},
                                  {"Layout2D:Goals.Back", "GoalsBackButton"},
                                  {"Layout2D:Goals.Ok", "GoalsOkButton"}});
    else
      LoadLayout("TaskList", TaskListLayout());
    help = std::make_unique<CTaskListHelp>(game.get());
    taskDialogs->help = help.get();
    dialog = std::make_unique<CTaskListDialog>(game.get());
    EXPECT_TRUE(dialog->BuildFromLayout());
    // The rows are built on showing, so GetRows is of use only after this call.
    dialog->OnShow();
    return *dialog;
  }
  std::vector<int> Ids() const
  {
    std::vector<int> ids;
    for (const auto& row : dialog->GetRows())
      ids.push_back(row->task->m_nId);
    return ids;
  }
  // Frames of dt until the time passed.
  void Run(float seconds, float dt = 0.01f)
  {
    for (float t = 0.0f; t < seconds - 1e-6f; t += dt)
      dialog->Update(dt);
  }
  // This lies at the height of the first row but away from the help and claim buttons, at x 0.4
  // and 0.7, so a press here takes hold of the list.
  Vector2 FieldPoint() const { return {0.0f, 0.2f}; }

  TaskListDialogs* taskDialogs = nullptr;
  CTasksManager* tasks = nullptr;
  std::unique_ptr<CTaskListHelp> help;
  std::unique_ptr<CTaskListDialog> dialog;
};

TEST_F(TaskListDialogTest, AClaimPaysThroughTheGameDataAndTheRowsBelowSlideUpInTurn)
{
  // Tasks 2 and 4 are completed and already shown, so no reveal runs and their claim buttons work
  // at once.
  CTaskListDialog& d = Open({{5, 0, 1, false, false},
                             {25, 0, 7, true, true},
                             {3, 0, 1, false, false},
                             {0, 2, 4, true, true},
                             {1, 0, 1, false, false}});
  EXPECT_EQ(Ids(), (std::vector<int>{2, 4, 1, 3, 5})) << "completed first, in table order";
  const uint32_t coins = game->GetSaveView()->Coins();
  const int xp = game->GetSaveView()->Experience();
  events.ids.clear();
  events.values.clear();
  Tap(d, d.GetRows()[0]->claimButton->GetCenter());
  ASSERT_TRUE(d.IsClaimRunning());
  // This is the task's index in the table, not its place in the list, which is 0. The same 1
  // appears in the save block and in the wallet command.
  EXPECT_EQ(d.GetClaimedRow(), 1);
  EXPECT_EQ(game->GetSaveView()->Coins(), coins + 25);
  EXPECT_EQ(game->GetSaveView()->Experience(), xp + 7);
  EXPECT_EQ(Block().tasks[1].state[1], 1) << "saved claimed";
  EXPECT_EQ(events.Count(int(EUserEventType::CoinsAddedToBalance)), 1);
  // The 25 coins count towards four achievements, with the full amount for each.
  EXPECT_EQ(Lines("Achievements.AddProgress"),
            (std::vector<std::string>{"Achievements.AddProgress 11 25", "Achievements.AddProgress 15 25",
                                      "Achievements.AddProgress 16 25", "Achievements.AddProgress 17 25"}));
  EXPECT_EQ(WalletCommands(*game, "task"), (std::vector<std::string>{"{\"id\":1,\"location\":4}"}));

  // A claim during the collapse is refused.
  Tap(d, d.GetRows()[1]->claimButton->GetCenter());
  EXPECT_EQ(Block().tasks[3].state[1], 0);

  // The first row below starts at once and each further one 0.05 s later. At 0.04 s only the first
  // moves, at 0.06 s the second has begun, and at 0.12 s the first has arrived while the second
  // has moved for 0.07 s. The fourth starts at 0.15 s and ends at 0.27 s, well within the Run that
  // follows.
  d.Update(0.04f);
  EXPECT_GT(d.GetRows()[1]->collapseFraction, 0.0f);
  EXPECT_EQ(d.GetRows()[2]->collapseFraction, 0.0f) << "0.05 s after the row above";
  d.Update(0.02f);
  EXPECT_GT(d.GetRows()[2]->collapseFraction, 0.0f);
  d.Update(0.06f);
  EXPECT_FLOAT_EQ(d.GetRows()[1]->collapseFraction, 1.0f) << "0.12 s each";
  EXPECT_LT(d.GetRows()[2]->collapseFraction, 1.0f);
  Run(0.3f);
  EXPECT_FALSE(d.IsClaimRunning());
  // The claimed row leaves the list only when the collapse is over, so until then the indices
  // above still count it.
  EXPECT_EQ(Ids(), (std::vector<int>{4, 1, 3, 5}));

  // Gems go through the game data with their event.
  const uint32_t gems = game->GetSaveView()->Gems();
  events.ids.clear();
  events.values.clear();
  // The first row is now task 4, which pays 2 gems and no coins.
  Tap(d, d.GetRows()[0]->claimButton->GetCenter());
  EXPECT_EQ(game->GetSaveView()->Gems(), gems + 2);
  EXPECT_EQ(events.Count(int(EUserEventType::EarnedGems)), 1);
  // The log still holds the line of the first claim, so one line means that this claim added none.
  EXPECT_EQ(Lines("Achievements.AddProgress 11").size(), 1u) << "no coins this time";
}

TEST_F(TaskListDialogTest, TheLastClaimLeavesTheAllGoalsStateAndLoopsTheBackButton)
{
  CTaskListDialog& d = Open({{10, 0, 1, true, true}});
  ASSERT_NE(d.GetBackButton(), nullptr);
  EXPECT_EQ(d.GetBackButton()->m_pCurrentSet->id, 0);
  EXPECT_TRUE(d.IsListActive());
  Tap(d, d.GetRows()[0]->claimButton->GetCenter());
  // The button set, the list state and the slider change with the claim itself, while the row is
  // still there; it goes only when the collapse ends.
  EXPECT_EQ(d.GetBackButton()->m_pCurrentSet->id, 1);
  EXPECT_FALSE(d.IsListActive());
  EXPECT_FALSE(d.IsSliderShown());
  Run(0.3f);
  EXPECT_TRUE(d.GetRows().empty());
}

TEST_F(TaskListDialogTest, NewlyCompletedTasksRevealAQuarterSecondApartAndClosingMarksThemShown)
{
  // The first two are completed but not yet shown, so they wait for a reveal; the third has
  // nothing to reveal.
  CTaskListDialog& d = Open({{1, 0, 1, true, false}, {1, 0, 1, true, false}, {1, 0, 1, false, false}});
  ASSERT_TRUE(d.IsRevealRunning());
  d.Update(0.01f);
  EXPECT_EQ(d.GetRows()[0]->display, TaskRow::Revealing);
  EXPECT_EQ(d.GetRows()[1]->display, TaskRow::Waiting);
  // The time is now 0.24 s, just short of the second reveal at 0.25 s; the next 0.02 s pass it.
  Run(0.23f);
  EXPECT_EQ(d.GetRows()[1]->display, TaskRow::Waiting);
  Run(0.02f);
  EXPECT_EQ(d.GetRows()[1]->display, TaskRow::Revealing);
  EXPECT_EQ(d.GetRows()[2]->display, TaskRow::NotCompleted);
  // Closing marks both tasks, although the second reveal has only just begun, and writes the flag
  // to the save block as well.
  d.OnClosed();
  EXPECT_TRUE(tasks->GetTasks()[0]->m_bCompletionShown);
  EXPECT_TRUE(tasks->GetTasks()[1]->m_bCompletionShown);
  EXPECT_EQ(Block().tasks[1].state[2], 1);
}

TEST_F(TaskListDialogTest, ThreeRowsNeverScrollAndSpringBackToZero)
{
  CTaskListDialog& d = Open({{1, 0, 1, false, false}, {1, 0, 1, false, false}, {1, 0, 1, false, false}});
  EXPECT_FALSE(d.IsSliderShown());
  // A pointer speed of zero keeps the release from turning into a fling, so only the spring can
  // move the list.
  d.m_pointerMotion = [] { return Vector2{0.0f, 0.0f}; };
  const Vector2 at = FieldPoint();
  ASSERT_TRUE(d.OnPointerDown(at));
  // The first move starts the drag, and the offset is measured from there: 0.2 - 0.1 gives 0.1.
  // Without resistance the third move would give 0.2, but the list has no room to scroll and stays
  // below 0.15.
  d.OnPointerMove({at.x, at.y + 0.1f});
  d.Update(0.01f);
  ASSERT_EQ(d.GetMode(), CTaskListDialog::Drag);
  d.OnPointerMove({at.x, at.y + 0.2f});
  d.Update(0.01f);
  EXPECT_NEAR(d.GetOffset(), 0.1f, 1e-5f) << "no resistance at the start";
  d.OnPointerMove({at.x, at.y + 0.3f});
  d.Update(0.01f);
  EXPECT_GT(d.GetOffset(), 0.1f);
  EXPECT_LT(d.GetOffset(), 0.15f) << "against the rubber";
  d.OnPointerUp({at.x, at.y + 0.3f});
  EXPECT_EQ(d.GetMode(), CTaskListDialog::SpringBack);
  Run(1.0f);
  EXPECT_EQ(d.GetMode(), CTaskListDialog::Idle);
  // The comparison is exact: the spring must end on zero itself, not merely near it.
  EXPECT_EQ(d.GetOffset(), 0.0f);
}

TEST_F(TaskListDialogTest, FlingsAreCappedAndSlowDownWhileSlowReleasesDoNotMove)
{
  // Six rows of 0.2 need 1.2, twice the height of the field, so this list can scroll.
  std::vector<TaskListCase> entries(6, {1, 0, 1, false, false});
  CTaskListDialog& d = Open(entries);
  EXPECT_TRUE(d.IsSliderShown());
  // The slow release comes first and leaves no fling running, so the fast pass starts with a list
  // that can be pressed again.
  for (float speed : {0.005f, 9.0f}) {
    SCOPED_TRACE(speed);
    d.m_pointerMotion = [speed] { return Vector2{0.0f, speed}; };
    const Vector2 at = FieldPoint();
    d.OnPointerDown(at);
    d.OnPointerMove({at.x, at.y + 0.05f});
    d.Update(0.01f);
    d.OnPointerMove({at.x, at.y + 0.06f});
    d.Update(0.01f);
    const float released = d.GetOffset();
    d.OnPointerUp({at.x, at.y + 0.06f});
    if (speed < 0.01f) {
      EXPECT_NE(d.GetMode(), CTaskListDialog::Fling);
      continue;
    }
    ASSERT_EQ(d.GetMode(), CTaskListDialog::Fling);
    // The speed of 9 is cut to 2.8. It then falls by 7 each second, so 0.1 s takes off 0.7 and
    // leaves 2.1.
    EXPECT_FLOAT_EQ(d.GetSpeed(), 2.8f);
    d.Update(0.1f);
    EXPECT_NEAR(d.GetSpeed(), 2.8f - 0.7f, 1e-4f);
    EXPECT_GT(d.GetOffset(), released);
  }
}

TEST_F(TaskListDialogTest, DraggingAPressedClaimButtonCancelsItWithoutClaiming)
{
  CTaskListDialog& d = Open({{1, 0, 1, true, true}, {1, 0, 1, false, false}});
  // The row owns the button; the plain pointer holds because nothing here rebuilds the rows.
  CButtonNode* claim = d.GetRows()[0]->claimButton.get();
  const Vector2 at = claim->GetCenter();
  d.OnPointerDown(at);
  EXPECT_EQ(claim->m_state, Pressed);
  // The drag starts at 0.04 below the press, and the distances count from there: 0.06 is 0.02
  // further and keeps the press, 0.15 is 0.11 further and cancels it.
  d.OnPointerMove({at.x, at.y - 0.04f});
  d.Update(0.01f);
  d.OnPointerMove({at.x, at.y - 0.06f});
  d.Update(0.01f);
  EXPECT_EQ(claim->m_state, Pressed) << "0.02 past the drag start";
  d.OnPointerMove({at.x, at.y - 0.15f});
  d.Update(0.01f);
  EXPECT_NE(claim->m_state, Pressed) << "0.11 past the drag start";
  // The pointer is back on the button when it is released, which must not revive the cancelled
  // press.
  d.OnPointerMove(at);
  d.OnPointerUp(at);
  EXPECT_FALSE(d.IsClaimRunning());
  EXPECT_EQ(Block().tasks[0].state[1], 0);
}

TEST_F(TaskListDialogTest, TheHelpButtonOpensTheHelpDialogWithItsTask)
{
  CTaskListDialog& d = Open({{1, 0, 1, false, false}, {1, 0, 1, false, false}});
  events.ids.clear();
  events.values.clear();
  Tap(d, d.GetRows()[1]->helpButton->GetCenter());
  // The list gives the help dialog its task directly, while the event carries only the dialog's
  // id.
  EXPECT_EQ(help->GetTaskNumber(), 2);
  ASSERT_EQ(events.Count(int(EUserEventType::ShowDialog)), 1);
  EXPECT_EQ(events.values.back(), EDialogID::TaskListHelp);
}

TEST_F(TaskListDialogTest, TheDemoLayoutGivesEveryRowItsButtonsAndClaimsFromThem)
{
  CTaskListDialog& d = Open({{50, 0, 10, true, true}, {20, 0, 5, false, false}, {100, 1, 30, false, false}}, true);
  ASSERT_EQ(d.GetRows().size(), 3u);
  ASSERT_NE(d.GetBackButton(), nullptr);
  EXPECT_FALSE(d.IsSliderShown()) << "three rows fit";
  for (const auto& row : d.GetRows()) {
    EXPECT_LT(row->claimButton->GetCenter().x, 99.0f) << "built from the claim template";
    EXPECT_LT(row->helpButton->GetCenter().x, 99.0f) << "built from the help template";
  }
  // A larger y is higher on the screen, so the first row lies above the second.
  EXPECT_GT(d.GetRows()[0]->claimButton->GetCenter().y, d.GetRows()[1]->claimButton->GetCenter().y);
  const uint32_t coins = game->GetSaveView()->Coins();
  Tap(d, d.GetRows()[0]->claimButton->GetCenter());
  EXPECT_EQ(game->GetSaveView()->Coins(), coins + 50);
  // The rows are drawn here in the middle of a claim, before the collapse has moved them.
  d.Render();
  Run(0.3f);
  EXPECT_EQ(d.GetRows().size(), 2u);
}

// The rows share the layout's text objects: each row prints its own texts at
// its own place, so none may draw a mesh cached by another row.
TEST_F(TaskListDialogTest, EveryRowDrawsItsOwnTextsAtItsOwnRow)
{
  CTaskListDialog& d = Open({{50, 0, 10, false, false}, {20, 0, 5, false, false}, {100, 1, 30, false, false}});
  d.Render();
  ASSERT_EQ(d.GetRows().size(), 3u);
  // Gathers the height of each row's task text in row order; three values in the end mean that no
  // row went without one.
  std::vector<float> taskY;
  for (const auto& row : d.GetRows())
    for (TaskRow::SEntry& entry : row->entries) {
      STextElement* text = FindTextElement(entry.array.get(), -2, -2, -2);
      // Entries without a text, such as pictures, are passed over, as are texts of other parts.
      if (!text || (entry.part != TaskRow::CoinsText && entry.part != TaskRow::TaskText))
        continue;
      auto* object = dynamic_cast<Ulmara::Layout::CTextObject*>(text->object);
      ASSERT_NE(object, nullptr);
      EXPECT_FALSE(object->GetGeometryCaching()) << "printed at each row, never one cached mesh";
      EXPECT_EQ(object->GetCachedGeometry(), nullptr);
      EXPECT_TRUE(text->ownText);
      if (entry.part == TaskRow::CoinsText)
        EXPECT_EQ(text->text, std::to_string(row->task->m_nCoins));
      else
        taskY.push_back(text->position.y + text->parentOffset.y);
    }
  ASSERT_EQ(taskY.size(), 3u);
  EXPECT_NEAR(taskY[0] - taskY[1], 0.2f, 1e-4f) << "one pitch apart";
  EXPECT_NEAR(taskY[1] - taskY[2], 0.2f, 1e-4f);
}

// The rows point at the restaurant's tasks: leaving the level or the
// interior screen drops them, and the next showing builds them again.
TEST_F(TaskListDialogTest, LeavingTheLevelOrTheInteriorScreenDropsTheRows)
{
  CTaskListDialog& d = Open({{1, 0, 1, true, true}, {1, 0, 1, false, false}});
  // Leaving finds the list through the dialog manager, so the fake one must know it.
  taskDialogs->taskList = &d;
  const auto leaveLevel = [] { Ovenfly::CGame(nullptr, nullptr).OnLeave(); };
  const auto leaveInterior = [] { CLocationEnvironmentScreen(nullptr, nullptr).OnLeave(); };
  // The two lambdas have different types, so they are wrapped in one function type to share a
  // list.
  for (const auto& leave : {std::function<void()>(leaveLevel), std::function<void()>(leaveInterior)}) {
    // On the second pass this also shows that OnShow has built the rows again.
    ASSERT_EQ(d.GetRows().size(), 2u);
    leave();
    EXPECT_TRUE(d.GetRows().empty());
    d.OnShow();
  }
  EXPECT_EQ(d.GetRows().size(), 2u);
}

// Tasks reloaded under an open list (a reward's upgrade) take its rows; the
// refresh shows them again as they now stand.
TEST_F(TaskListDialogTest, ARefreshFillsTheRowsAgainFromTheReloadedTasks)
{
  CTaskListDialog& d = Open({{1, 0, 1, false, false}, {1, 0, 1, false, false}});
  // Neither null nor a dialog that is no task list may disturb the open rows.
  RefreshTaskListRows(nullptr);
  RefreshTaskListRows(help.get());
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
  // The flag has to be set before the reload, which reads it, and the refresh has to come after,
  // because the rows must point at the newly loaded tasks.
  Block().tasks[1].state[0] = 1;
  tasks->LoadTasks(kTaskListRestaurant);
  RefreshTaskListRows(&d);
  EXPECT_EQ(Ids(), (std::vector<int>{2, 1})) << "the completed task comes first";
  EXPECT_TRUE(d.GetRows()[0]->task->m_bCompleted);
}

} // namespace
