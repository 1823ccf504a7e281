// The demo's first-level tutorial as a new player meets it: the kitchen
// shaded around the heap with the tutorial box over it, gone again before
// the first guest orders, and guests who wait with full patience until the
// first patty is cooked.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr SRgba kTutorialRunWall{240, 225, 190, 255};
constexpr SRgba kTutorialRunGuest{60, 90, 200, 255};
// The top of the first guest's patience meter, lit while her patience is whole.
constexpr SSpot kTutorialRunFullPatience{492, 72, {0, 180, 0, 255}};

// The wall through the tutorial's shade: the kitchen shows, darkened by half.
constexpr SRgba kTutorialRunShadedWall{120, 112, 95, 255};

TEST(TutorialRun, LevelOneStartsWithTheHeapShadedAndTheBoxShown)
{
  const std::string dir = MakeTestDir("TutorialRun");
  CPlayScript play(EnterLevelOne());
  play.Shot(455, dir + "/hint.png");
  play.Shot(640, dir + "/later.png");
  const SRun run = RunHeadless(dir, {"--frames", "650", "--input", WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  int width = 0, height = 0;
  const std::vector<unsigned char> hint = ReadPng(dir + "/hint.png", width, height);
  ASSERT_EQ(width, 1280);
  // The wall shows through the shade; the box's green face shows.
  ExpectColourNear(hint, width, 200, 100, kTutorialRunShadedWall, 16);
  // The hole's round corner shades the counter as the band beside it does.
  ExpectColourNear(hint, width, 103, 645, PixelAt(hint, width, 90, 645), 16);
  int face = 0;
  for (int y = 0; y < height; y += 4)
    for (int x = 0; x < width; x += 4)
      if (const SRgba p = PixelAt(hint, width, x, y); p.g > 100 && p.g > p.r + 40 && p.g > p.b)
        ++face;
  EXPECT_GT(face, 100) << "the box";
  // Closed by itself a few seconds on: the first guest orders in the lit kitchen.
  ExpectSpots(dir + "/later.png", {{200, 100, kTutorialRunWall}, {460, 300, kTutorialRunGuest}});
}

TEST(TutorialRun, GuestsWaitWithWholePatienceUntilTheFirstPattyIsCooked)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "played in the optimised build";
#endif
  // Level one lets a guest wait 30 s; 40 s into the level she still waits
  // untouched, and once a patty is cooked her patience runs.
  const std::string dir = MakeTestDir("TutorialRunWait");
  CPlayScript play(EnterLevelOne());
  play.Shot(2400, dir + "/waiting.png");
  play.Tap(2410, kGrill);
  play.Shot(3000, dir + "/cooked.png");
  const SRun run = RunHeadless(dir, {"--frames", "3010", "--input", WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  ExpectSpots(dir + "/waiting.png", {{460, 300, kTutorialRunGuest}, kTutorialRunFullPatience});
  int width = 0, height = 0;
  const std::vector<unsigned char> cooked = ReadPng(dir + "/cooked.png", width, height);
  ASSERT_EQ(width, 1280);
  EXPECT_NE(PixelAt(cooked, width, kTutorialRunFullPatience.x, kTutorialRunFullPatience.y),
            kTutorialRunFullPatience.colour);
}

} // namespace
