// Level one's start pop-up read in Japanese and traditional Chinese: the
// title and the goal are drawn as text, and no character is drawn as the
// red box of a glyph the font lacks.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Red boxes of missing glyphs: pure red, as nothing of the demo is drawn.
int RedBoxPixels(const std::vector<unsigned char>& pixels, int width, int height)
{
  int red = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const SRgba p = PixelAt(pixels, width, x, y);
      red += p.r > 240 && p.g < 16 && p.b < 16;
    }
  return red;
}

bool Near(const SRgba& a, const SRgba& b)
{
  return std::abs(a.r - b.r) <= 16 && std::abs(a.g - b.g) <= 16 && std::abs(a.b - b.b) <= 16;
}

class LevelStartLanguages : public ::testing::TestWithParam<const char*> {};

TEST_P(LevelStartLanguages, TheTitleAndGoalAreDrawnAsText)
{
  const std::string language = GetParam();
  const std::string dir = MakeTestDir("LevelStartIn" + language);
  std::string input = EnterLevelOne();
  // The pop-up stands whole, grown in, at one of these frames.
  std::vector<std::string> shots;
  for (int frame = 334; frame <= 352; frame += 3) {
    shots.push_back(dir + "/start" + std::to_string(frame) + ".png");
    input += std::to_string(frame) + " screenshot " + shots.back() + "\n";
  }
  const SRun run = RunHeadless(dir, {"--frames", "353", "--input", WriteInput(dir, input)}, language);
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  const SRgba face{50, 130, 110, 255};
  std::string shown;
  std::vector<unsigned char> pixels;
  int width = 0, height = 0;
  for (const std::string& shot : shots) {
    pixels = ReadPng(shot, width, height);
    if (width == 1280 && Near(PixelAt(pixels, width, 540, 320), face) && Near(PixelAt(pixels, width, 750, 250), face)) {
      shown = shot;
      break;
    }
  }
  ASSERT_FALSE(shown.empty()) << "no frame shows the pop-up";
  EXPECT_TRUE(HasWhiteTextNear(shown, 633, 241)) << "the level's title in " << shown;
  EXPECT_TRUE(HasWhiteTextNear(shown, 577, 317)) << "the goal in " << shown;
  EXPECT_EQ(RedBoxPixels(pixels, width, height), 0) << shown;
}

INSTANTIATE_TEST_SUITE_P(Scripts, LevelStartLanguages, ::testing::Values("ja", "zh_TW"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "ja" ? std::string("Japanese")
                                                                  : std::string("TraditionalChinese");
                         });

} // namespace
