// The demo's first-level tutorial as a new player meets it: the kitchen
// shaded around the heap with the tutorial box over it, gone again before
// the first guest orders, and guests who wait with full patience until the
// first patty is cooked.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr SRgba kTutorialRunWall{240, 225, 190, 255};
constexpr SRgba kTutorialRunGuest{60, 90, 200, 255};
// The top of the first guest's patience meter, lit while her patience is whole.
constexpr SSpot kTutorialRunFullPatience{492, 72, {0, 180, 0, 255}};

// The top of the patty heap's crate, bottom left of the counter.
constexpr int kTutorialRunHeapTop = 530;
// Below the window, whose hills are green too.
constexpr int kTutorialRunWindowBottom = 300;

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
  // The box stands whole above the heap it explains: its face, in the
  // kitchen's lower left (below the window's green hills), ends above the
  // heap's top, and its edges stretch along it (no column of it taller than
  // its middle one).
  int left = width, right = -1, top = height, bottom = -1;
  const auto isFace = [](const SRgba& p) { return p.g > 100 && p.g > p.r + 40 && p.g > p.b; };
  for (int y = kTutorialRunWindowBottom; y < height; ++y)
    for (int x = 0; x < width / 2; ++x)
      if (isFace(PixelAt(hint, width, x, y))) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_LE(left, right) << "no box";
  EXPECT_LT(bottom, kTutorialRunHeapTop) << "the box covers the heap";
  int middleTop = height, middleBottom = -1;
  for (int y = kTutorialRunWindowBottom; y < height; ++y)
    if (isFace(PixelAt(hint, width, (left + right) / 2, y))) {
      middleTop = std::min(middleTop, y);
      middleBottom = std::max(middleBottom, y);
    }
  EXPECT_LE(bottom - top, middleBottom - middleTop + 8) << "a piece of the box stretched across it";
  // Over the shade only the help shows lit: no guest's coat shows undimmed,
  // and the girl in her magenta dress stands beside the box, off its face.
  int litCoats = 0, girlBeside = 0, girlOnFace = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const SRgba p = PixelAt(hint, width, x, y);
      if (std::abs(p.r - kTutorialRunGuest.r) < 25 && std::abs(p.g - kTutorialRunGuest.g) < 25 &&
          std::abs(p.b - kTutorialRunGuest.b) < 25)
        ++litCoats;
      if (p.r > 160 && p.g < 90 && p.b > 90 && p.b < p.r) {
        const bool onFace = x >= left && x <= right && y >= top && y <= bottom;
        ++(onFace ? girlOnFace : girlBeside);
      }
    }
  EXPECT_EQ(litCoats, 0) << "a guest drawn over the shade";
  EXPECT_GT(girlBeside, 500) << "the girl";
  EXPECT_EQ(girlOnFace, 0) << "the girl over the box";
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
