// A level paused from the heads-up display: the blurred picture behind the
// pause menu shows the kitchen and the heads-up display where they stood.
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

TEST(PauseRun, TheBlurredDisplayBehindThePauseMenuStandsWhereItStood)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "played in the optimised build";
#endif
  const std::string dir = MakeTestDir("PauseDisplay");
  // Level one runs from frame 440: the tutorial's first step is taken, a
  // bun served and two patties put on the grill, where they burn; once the
  // tutorial is over the display's menu button pauses the level.
  CPlayScript play(EnterLevelOne());
  play.Tap(450, kBunStock);
  play.Tap(462, kGrill);
  play.Tap(468, kGrill);
  play.Shot(1300, dir + "/running.png");
  play.Tap(1310, kPauseRunMenuButton);
  play.Shot(1400, dir + "/paused.png");
  const SRun run = RunHeadless(dir, {"--frames", "1410", "--input", WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  const int running = LowestBlueRow(dir + "/running.png", kPauseRunMenuButton.x, 0, kPauseRunAboveWindow);
  const int paused = LowestBlueRow(dir + "/paused.png", kPauseRunMenuButton.x, 0, kPauseRunAboveWindow);
  ASSERT_GT(running, 0);
  ASSERT_GT(paused, 0) << "no display behind the pause menu";
  // The blur spreads the button's edge by a pixel or two at most.
  EXPECT_NEAR(paused, running, 2) << "the display's copy moved";
}

} // namespace
