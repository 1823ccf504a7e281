/*
 * Checks which layout objects the task help dialog shows for a restaurant and task. SetUp builds a
 * small marked layout and loads it into a dialog, which sorts the objects into shared, fallback
 * and per-task lists. The tests then count those lists, or call SetTask followed by OnShow and
 * look at the list and phrase chosen.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Progress/ovTaskListHelp.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/ProgressDialogsSupport.h"

namespace {

using namespace Ovenfly;
using namespace progress_dialogs;

Tools::SLayoutObject TaskHelpMarked(const char* name, int restaurant, int task)
{
  return ButtonLayouts::Sprite(name, "0.1;0.1", "0;0",
                               {{"TaskListHelpLocation", "int", std::to_string(restaurant)},
                                {"TaskListHelpTaskID", "int", std::to_string(task)}});
}

// Shared, fallback with the help text, restaurant 4's task 2, and two
// objects marked outside the table.
std::vector<Tools::SLayoutObject> TaskHelpLayout()
{
  return {GoalsTag(ButtonLayouts::Sprite("Common", "1;1", "0;0", {}), "TaskListHelpScreenPart", "Common_Data"),
          GoalsLabel("HelpText", {{"TaskListHelpScreenPart", "string", "Default_Help_Text"}}),
          ButtonLayouts::Sprite("Fallback", "0.5;0.5", "0;0", {}),
          TaskHelpMarked("Own", 4, 2),
          TaskHelpMarked("Restaurant41", 41, 1),
          TaskHelpMarked("Task0", 4, 0),
          GoalsNested("Close", {{"TaskListHelpScreenPart", "string", "Button_Close"}}, "0.5;-0.5")};
}

class TaskListHelpTest : public ProgressDialogFixture {
protected:
  void SetUp() override
  {
    ProgressDialogFixture::SetUp();
    Build();
    // Restaurant 4 matches the object marked 4 and 2, so task 2 finds an object of its own.
    game->m_iCurrentLocation = 4;
    LoadLayout("TaskListHelp", TaskHelpLayout());
    dialog = std::make_unique<CTaskListHelp>(game.get());
    ASSERT_TRUE(dialog->BuildFromLayout());
  }
  void TearDown() override
  {
    // The dialog was built on the fixture's game, so it goes before the fixture is torn down.
    dialog.reset();
    ProgressDialogFixture::TearDown();
  }
  // Indices start at 1, and summing the whole table also catches an object filed under a wrong
  // task.
  size_t AllArrays() const
  {
    size_t count = dialog->GetShared().size() + dialog->GetFallback().size();
    for (int r = 1; r <= CTaskListHelp::kSide; ++r)
      for (int t = 1; t <= CTaskListHelp::kSide; ++t)
        count += dialog->TaskList(r, t).size();
    return count;
  }

  std::unique_ptr<CTaskListHelp> dialog;
};

TEST_F(TaskListHelpTest, ObjectsSortIntoSharedFallbackAndTheirTaskAndOutsideTheTableNever)
{
  EXPECT_EQ(dialog->GetShared().size(), 1u);
  EXPECT_EQ(dialog->GetFallback().size(), 2u) << "the help text is a fallback object";
  EXPECT_EQ(dialog->TaskList(4, 2).size(), 1u);
  // One shared, two fallback and one own object make four of the seven; the close button is
  // reached through GetOkButton instead.
  EXPECT_EQ(AllArrays(), 4u) << "restaurant 41 and task 0 are dropped";
  ASSERT_NE(dialog->GetOkButton(), nullptr);
  ASSERT_NE(dialog->GetHelpText(), nullptr);
}

TEST_F(TaskListHelpTest, ATaskShowsItsOwnObjectsOrTheFallbackWithItsHelpPhrase)
{
  struct Case {
    int task;
    bool own;
  };
  // Task 3 is inside the table but has no objects, while 0 and 41 lie outside it; these three must
  // show the fallback.
  for (const Case& c : {Case{2, true}, Case{3, false}, Case{0, false}, Case{41, false}}) {
    SCOPED_TRACE(c.task);
    dialog->SetTask(c.task, "HELP_" + std::to_string(c.task));
    dialog->OnShow();
    EXPECT_EQ(dialog->GetRestaurant(), 4);
    EXPECT_EQ(&dialog->ShownList(), c.own ? &dialog->TaskList(4, 2) : &dialog->GetFallback());
    dialog->Render();
  }
  dialog->SetTask(3, "HELP_3");
  dialog->OnShow();
  EXPECT_EQ(dialog->GetHelpText()->GetElement(0)->text, "HELP_3");
}

TEST_F(TaskListHelpTest, TheCloseButtonClosesTheDialog)
{
  dialog->OnShow();
  CButtonNode* ok = dialog->GetOkButton();
  // Events recorded while showing are dropped, so the count covers the tap alone.
  events.ids.clear();
  Tap(*dialog, ok->GetCenter());
  EXPECT_EQ(events.Count(int(EUserEventType::CloseDialog)), 1);
}

} // namespace
