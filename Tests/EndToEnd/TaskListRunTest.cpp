// The heads-up display's task button opens the restaurant's task list over
// the level selection; a finger drags it and it springs back; tasks
// completed since the list was last seen are revealed, and each claim pays
// its reward and takes its row away until every goal is achieved.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The task button, the second at the top left of the heads-up display.
constexpr int kTaskListButtonX = 114, kTaskListButtonY = 25;
// Restaurant 1's five tasks and their rewards together; the list shows
// three rows at a time.
constexpr int kTaskListTasks = 5;
constexpr unsigned kTaskListClaimCoins = 120, kTaskListClaimGems = 1;
constexpr int kTaskListClaimXp = 60;
// A completed task's row, lit.
constexpr SRgba kTaskListLitRow{250, 240, 215, 255};

void TaskListRunOnce(const std::string& dir, bool mouse)
{
  const std::string button = std::to_string(kTaskListButtonX) + " " + std::to_string(kTaskListButtonY);
  // By mouse every task was completed in levels played before; their claims
  // follow, each from the top row.
  if (mouse) {
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      for (int task = 0; task < kTaskListTasks; ++task)
        record.locations[0].tasks[task].state[0] = 1;
    }));
  }
  std::string input = EnterRestaurant() + "250 screenshot before.png\n260 touch-down 1 " + button +
                      "\n264 touch-up 1 " + button + "\n340 screenshot after.png\n";
  // By mouse every task is claimed from the top row, a shot taken with
  // two left; by finger the list is pulled down past its top and springs
  // back.
  if (mouse) {
    for (const int claim : {350, 400, 450, 530, 580}) {
      input += std::to_string(claim) + " touch-down 1 900 215\n" + std::to_string(claim + 4) + " touch-up 1 900 215\n";
      if (claim == 450)
        input += "520 screenshot claimed.png\n";
    }
    input += "660 screenshot done.png\n";
  } else {
    input += "350 touch-down 1 500 280\n353 touch-move 1 500 330\n356 touch-move 1 500 380\n"
             "359 touch-move 1 500 430\n362 touch-up 1 500 430\n365 screenshot dragged.png\n"
             "430 screenshot sprung.png\n";
  }
  const SRun run = RunHeadless(
      dir, {"--frames", mouse ? "670" : "440", "--input", WriteInput(dir, mouse ? WithMouse(input) : input)});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  if (mouse) {
    auto record = std::make_unique<Ovenfly::SSaveData>();
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    for (int task = 0; task < kTaskListTasks; ++task)
      EXPECT_EQ(record->locations[0].tasks[task].state[1], 1) << "task " << task << " claimed";
    EXPECT_EQ(record->coins, kTaskListClaimCoins);
    EXPECT_EQ(record->gems, kTaskListClaimGems);
    EXPECT_EQ(record->xp, kTaskListClaimXp);
  }

  // Before the tap the level selection's panel shows where the rows and the
  // first claim button will be, under its own title, which the drawing
  // clipped to the scrolled levels before it must not cut away.
  const SRgba panel{50, 130, 110, 255};
  ExpectSpots(dir + "/before.png", {{400, 320, panel}, {400, 430, panel}, {900, 215, panel}});
  EXPECT_TRUE(HasWhiteTextNear(dir + "/before.png", 640, 100)) << "the level selection's title";
  // The list: its title, three task rows with their claim buttons and the
  // back button below them, its white arrow at its middle.
  const SRgba row{230, 218, 185, 255}, claim{40, 170, 60, 255}, back{65, 110, 200, 255}, arrow{255, 255, 255, 255};
  // A completed task's row is lit.
  const SRgba shown = mouse ? kTaskListLitRow : row;
  ExpectSpots(dir + "/after.png", {{400, 200, shown}, {400, 320, shown}, {400, 430, shown}, {900, 215, claim},
                                   {900, 430, claim}, {600, 550, back}, {640, 550, arrow}});
  EXPECT_TRUE(HasWhiteTextNear(dir + "/after.png", 640, 100)) << "the title";
  // The first two pay coins, the third a gem: each row shows its own
  // reward's picture.
  const SRgba coin{240, 170, 30, 255}, gem{60, 200, 120, 255};
  ExpectSpots(dir + "/after.png", {{676, 210, coin}, {676, 318, coin}, {676, 425, gem}});
  // Every row prints its own task, coins and experience, not just the
  // first, dark on the row's beige.
  for (const int rowY : {210, 318, 426}) {
    SCOPED_TRACE("row at y " + std::to_string(rowY));
    EXPECT_TRUE(HasDarkTextNear(dir + "/after.png", 550, rowY)) << "the task";
    EXPECT_TRUE(HasDarkTextNear(dir + "/after.png", 711, rowY)) << "the coins";
    EXPECT_TRUE(HasDarkTextNear(dir + "/after.png", 711, rowY + 25)) << "the experience";
    EXPECT_FALSE(HasWhiteTextNear(dir + "/after.png", 550, rowY)) << "white on beige is hard to read";
  }
  if (!mouse) {
    // Pulled down, the first row leaves the list's top empty; let go, the
    // list springs back.
    ExpectSpots(dir + "/dragged.png", {{400, 200, panel}});
    ExpectSpots(dir + "/sprung.png", {{400, 200, row}, {400, 320, row}, {400, 430, row}});
    return;
  }
  // Three claimed, their rows are gone and the two others moved up, their
  // texts whole; the display counts the rewards. With every task claimed
  // the list says so.
  ExpectSpots(dir + "/claimed.png", {{400, 200, kTaskListLitRow}, {400, 320, kTaskListLitRow}, {400, 430, panel}});
  for (const int rowY : {210, 318})
    EXPECT_TRUE(HasDarkTextNear(dir + "/claimed.png", 550, rowY)) << "the task at y " << rowY;
  EXPECT_TRUE(HasWhiteTextNear(dir + "/claimed.png", 438, 25)) << "the coins";
  ExpectSpots(dir + "/done.png", {{400, 200, panel}, {400, 430, panel}});
  EXPECT_TRUE(HasWhiteTextNear(dir + "/done.png", 640, 328)) << "All goals achieved!";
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
