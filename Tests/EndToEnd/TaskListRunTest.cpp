// The heads-up display's task button opens the restaurant's task list over
// the level selection.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The task button, the second at the top left of the heads-up display.
constexpr int kTaskListButtonX = 114, kTaskListButtonY = 25;

void TaskListRunOnce(const std::string& dir, bool mouse)
{
  const std::string button = std::to_string(kTaskListButtonX) + " " + std::to_string(kTaskListButtonY);
  const std::string input = EnterRestaurant() + "250 screenshot before.png\n260 touch-down 1 " + button +
                            "\n264 touch-up 1 " + button + "\n340 screenshot after.png\n";
  const SRun run =
      RunHeadless(dir, {"--frames", "350", "--input", WriteInput(dir, mouse ? WithMouse(input) : input)});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  // Before the tap the level selection's panel shows where the rows and the
  // first claim button will be, under its own title, which the drawing
  // clipped to the scrolled levels before it must not cut away.
  const SRgba panel{50, 130, 110, 255};
  ExpectSpots(dir + "/before.png", {{400, 320, panel}, {400, 430, panel}, {900, 215, panel}});
  EXPECT_TRUE(HasWhiteTextNear(dir + "/before.png", 640, 100)) << "the level selection's title";
  // The list: its title, three task rows with their claim buttons and the
  // back button below them, its white arrow at its middle.
  const SRgba row{230, 218, 185, 255}, claim{40, 170, 60, 255}, back{65, 110, 200, 255}, arrow{255, 255, 255, 255};
  ExpectSpots(dir + "/after.png", {{400, 200, row}, {400, 320, row}, {400, 430, row}, {900, 215, claim},
                                   {900, 430, claim}, {600, 550, back}, {640, 550, arrow}});
  EXPECT_TRUE(HasWhiteTextNear(dir + "/after.png", 640, 100)) << "the title";
  // Every row prints its own task, coins and experience, not just the
  // first, dark on the row's beige.
  for (const int rowY : {210, 318, 426}) {
    SCOPED_TRACE("row at y " + std::to_string(rowY));
    EXPECT_TRUE(HasDarkTextNear(dir + "/after.png", 550, rowY)) << "the task";
    EXPECT_TRUE(HasDarkTextNear(dir + "/after.png", 711, rowY)) << "the coins";
    EXPECT_TRUE(HasDarkTextNear(dir + "/after.png", 711, rowY + 25)) << "the experience";
    EXPECT_FALSE(HasWhiteTextNear(dir + "/after.png", 550, rowY)) << "white on beige is hard to read";
  }
}

// With a finger and with the mouse alike.
TEST(TaskListRun, TheHudsTaskButtonOpensTheTaskListWithItsRows)
{
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    TaskListRunOnce(MakeTestDir(mouse ? "TaskListRunMouse" : "TaskListRun"), mouse);
  }
}

} // namespace
