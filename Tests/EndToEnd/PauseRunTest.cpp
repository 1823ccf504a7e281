// A level paused from the heads-up display: the blurred picture behind the
// pause menu shows the kitchen and the heads-up display where they stood,
// and each of the menu's buttons leads where it says.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The display's menu button, which pauses a running level.
constexpr SPoint kPauseRunMenuButton{42, 25};
// The first row of the kitchen window's frame under it.
constexpr int kPauseRunAboveWindow = 50;
// The menu's resume, restart and map buttons; the resume button's green
// face beside its arrow.
constexpr SPoint kPauseRunResume{640, 255}, kPauseRunRestart{640, 355}, kPauseRunMap{640, 430};
constexpr SSpot kPauseRunResumeFace{600, 255, {40, 170, 60, 255}};
// The menu's hourglass in its top left corner, its first frame: the sand
// in the upper bulb under the wooden cap.
constexpr SSpot kPauseRunHourglassSand{510, 200, {230, 180, 60, 255}}, kPauseRunHourglassCap{510, 187, {120, 75, 40, 255}};
// The first plate, which holds the bun served before the pause until the
// level starts again.
constexpr SSpot kPauseRunBunOnPlate{kPlate[0].x, kPlate[0].y, {235, 190, 110, 255}},
    kPauseRunEmptyPlate{kPlate[0].x, kPlate[0].y, {217, 228, 240, 255}};
// The map's sky, with no dialog's shade over it.
constexpr SSpot kPauseRunMapSky{300, 80, {116, 180, 232, 255}};

// The lowest blue row of the column within the rows, or -1: the display's
// menu button is blue, the wall beneath it is not (the window's sky further
// down is). Blue by the ratio of blue to red, which the dialogs' shade keeps
// as it darkens the copy by half; a margin in levels would lose the button's
// dark lower lip under the shade.
int LowestBlueRow(const std::string& png, int x, int fromY, int toY)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  int last = -1;
  for (int y = fromY; y < toY && !pixels.empty(); ++y) {
    const SRgba p = PixelAt(pixels, width, x, y);
    if (p.b * 10 > p.r * 13)
      last = y;
  }
  return last;
}

TEST(PauseRun, TheBlurredDisplayBehindThePauseMenuStandsWhereItStoodAndResumeRestartAndMapLeadOn)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "played in the optimised build";
#endif
  const std::string dir = MakeTestDir("PauseDisplay");
  // Level one runs from frame 440: the tutorial's first step is taken, a
  // bun served and two patties put on the grill, where they burn; once the
  // tutorial is over the display's menu button pauses the level. Resume
  // goes on with the level; paused again, restart begins it afresh; paused
  // once more, map leaves it for the restaurant map.
  CPlayScript play(EnterLevelOne());
  play.Tap(450, kBunStock);
  play.Tap(462, kGrill);
  play.Tap(468, kGrill);
  play.Shot(1300, dir + "/running.png");
  play.Tap(1310, kPauseRunMenuButton);
  play.Shot(1400, dir + "/paused.png");
  play.Tap(1410, kPauseRunResume);
  play.Shot(1450, dir + "/resumed.png");
  play.Tap(1460, kPauseRunMenuButton);
  play.Tap(1550, kPauseRunRestart);
  play.Shot(1700, dir + "/restarted.png");
  play.Tap(1710, kPauseRunMenuButton);
  play.Shot(1790, dir + "/pausedAgain.png");
  play.Tap(1800, kPauseRunMap);
  play.Shot(1950, dir + "/map.png");
  const SRun run = RunHeadless(dir, {"--frames", "1960", "--input", WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  const int running = LowestBlueRow(dir + "/running.png", kPauseRunMenuButton.x, 0, kPauseRunAboveWindow);
  const int paused = LowestBlueRow(dir + "/paused.png", kPauseRunMenuButton.x, 0, kPauseRunAboveWindow);
  ASSERT_GT(running, 0);
  ASSERT_GT(paused, 0) << "no display behind the pause menu";
  // The blur spreads the button's edge by a pixel or two at most.
  EXPECT_NEAR(paused, running, 2) << "the display's copy moved";

  ExpectSpots(dir + "/paused.png", {kPauseRunResumeFace, kPauseRunHourglassSand, kPauseRunHourglassCap});
  ExpectSpots(dir + "/resumed.png", {kPauseRunBunOnPlate});
  EXPECT_FALSE(AnyPixelNear(dir + "/resumed.png", kPauseRunResumeFace.x, kPauseRunResumeFace.y,
                            [](const SRgba& p) { return p.g > 150 && p.r < 80 && p.b < 90; }))
      << "the menu stayed open after resume";
  ExpectSpots(dir + "/restarted.png", {kPauseRunEmptyPlate});
  ExpectSpots(dir + "/pausedAgain.png", {kPauseRunResumeFace});
  ExpectSpots(dir + "/map.png", {kPauseRunMapSky});
}

} // namespace
