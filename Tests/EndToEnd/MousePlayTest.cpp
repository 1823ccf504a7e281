// The restaurant map played with the mouse alone, from an input script: the
// clicks and drags a finger's taps and drags make, where it makes them.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The x of the middle of the first restaurant's red roof on the map's row
// 260; -1 when no roof is there.
int MouseMapRoofX(const std::string& png)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  if (pixels.empty())
    return -1;
  int first = -1, last = -1;
  for (int x = 0; x < width; ++x) {
    const SRgba p = PixelAt(pixels, width, x, 260);
    if (p.r > 180 && p.g < 80 && p.b < 70) {
      if (first < 0)
        first = x;
      last = x;
    }
  }
  return first < 0 ? -1 : (first + last) / 2;
}

TEST(MouseOnTheMap, ADragScrollsTheMapAndClicksOnThePlayButtonsOpenTheLevelSelection)
{
  const std::string dir = MakeTestDir("MouseMap");
  std::string script = SkipLogos() + "150 screenshot " + dir + "/map.png\n" + "152 mouse-move 900 400\n" +
                       "154 mouse-down 900 400\n";
  for (int step = 1; step <= 8; ++step)
    script += std::to_string(154 + 2 * step) + " mouse-move " + std::to_string(900 - 40 * step) + " 400\n";
  script += "172 mouse-up 580 400\n174 screenshot " + dir + "/scrolled.png\n";
  // Back where it started, the house's play button is clicked.
  script += "240 mouse-down 580 400\n";
  for (int step = 1; step <= 8; ++step)
    script += std::to_string(240 + 2 * step) + " mouse-move " + std::to_string(580 + 40 * step) + " 400\n";
  script += "258 mouse-up 900 400\n";
  const std::string play = std::to_string(kHouseX) + " " + std::to_string(kPlayY);
  script += "330 mouse-move " + play + "\n332 mouse-down " + play + "\n336 mouse-up " + play + "\n";
  // Then the play button of the restaurant's information.
  const std::string infoPlay = std::to_string(kInfoPlayX) + " " + std::to_string(kInfoPlayY);
  script += "348 screenshot " + dir + "/info.png\n350 mouse-move " + infoPlay + "\n352 mouse-down " + infoPlay +
            "\n356 mouse-up " + infoPlay + "\n";
  const SRun run = RunHeadless(dir, {"--frames", "520", "--screenshot", dir + "/select.png", "--input",
                                     WriteInput(dir, script)});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  // The map's display along the top edge: the level's star, the XP bar, the
  // coin and gem icons, each with its add button and the button's white
  // plus; no menu button.
  ExpectSpots(dir + "/map.png", {{56, 24, {250, 200, 40, 255}},
                                 {150, 25, {50, 50, 50, 255}},
                                 {265, 25, {240, 170, 30, 255}},
                                 {356, 25, {60, 110, 200, 255}},
                                 {374, 25, {255, 255, 255, 255}},
                                 {446, 25, {60, 200, 120, 255}},
                                 {528, 25, {60, 110, 200, 255}},
                                 {546, 25, {255, 255, 255, 255}},
                                 {42, 40, {113, 171, 230, 255}}});
  const int before = MouseMapRoofX(dir + "/map.png"), after = MouseMapRoofX(dir + "/scrolled.png");
  // The map may still be easing into place when a loaded machine draws this
  // frame late, so only roughly where it settles.
  EXPECT_NEAR(before, kHouseX, 30);
  EXPECT_LT(after, before - 150) << "the map follows the drag to the left";
  // The restaurant's information over the map, then its level selection
  // over the kitchen, blurred and darkened: level one's frame open.
  ExpectSpots(dir + "/info.png", {{640, 150, {230, 215, 180, 255}}, {580, 340, {40, 170, 60, 255}}});
  ExpectSpots(dir + "/select.png", {{640, 300, {50, 130, 110, 255}}, {445, 170, {230, 215, 180, 255}}, kShadedWall});
  // The blur softens the patty crate's left edge: two pixels by it lie
  // between the darkened worktop's blue (40) and the crate's (80).
  int width = 0, height = 0;
  const std::vector<unsigned char> select = ReadPng(dir + "/select.png", width, height);
  ASSERT_EQ(width, 1280);
  for (const int x : {110, 112}) {
    const int edge = PixelAt(select, width, x, 600).b;
    EXPECT_GT(edge, 44) << x;
    EXPECT_LT(edge, 76) << x;
  }
}

} // namespace
