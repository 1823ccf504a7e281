// Level one read in Japanese, Korean and both Chinese scripts: the level
// selection's back caption, the start pop-up's title and goal, and after the
// level is played the won screen's title, labels and numbers, are drawn as
// text, and no character is drawn as the red box of a glyph the font lacks.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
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

// The won result is shown by frame 1600 and its numbers are counted by 1800.
constexpr long kWonShot = 1800;
constexpr SRgba kWonPanel{250, 200, 40, 255};
// A place of the panel left of the title, which no language's text reaches.
constexpr SPoint kWonPanelSpot{420, 150};
// The won screen's title and its labels: earnings, tips and the bonus
// (centred), served and lost, earned today and the balance (to their ends).
constexpr SPoint kWonTitle{640, 160};
constexpr SPoint kWonLabels[] = {{478, 266}, {640, 266}, {820, 266}, {498, 336}, {786, 336}, {498, 372}, {786, 372}};
// The start pop-up's title, and its goal's label, which ends before the
// number.
constexpr SPoint kStartTitle{628, 262};
constexpr SPoint kStartGoal{604, 303};
// The level selection on the way in, and its back button's caption beside
// the arrow.
constexpr long kSelectShot = 290;
constexpr SPoint kSelectBackCaption{505, 538};

struct SLanguage {
  const char* locale;
  const char* name;
};

class LevelStartLanguages : public ::testing::TestWithParam<SLanguage> {};

// One run each: the start pop-up, then, where a level is played (the
// optimised build: under the sanitizers a level lasts minutes), the won
// screen.
TEST_P(LevelStartLanguages, TheStartAndWonScreensDrawTheirTextsAsText)
{
  const std::string language = GetParam().locale;
  const std::string dir = MakeTestDir("LevelStartIn" + language);
#ifdef SR_SANITIZED
  const bool played = false;
#else
  const bool played = true;
#endif
  CPlayScript play = played ? ServeLevelOne() : CPlayScript(EnterLevelOne());
  const std::string select = dir + "/select.png";
  play.Shot(kSelectShot, select);
  // The pop-up stands whole, grown in, at one of these frames.
  std::vector<std::string> shots;
  for (int frame = 334; frame <= 352; frame += 3) {
    shots.push_back(dir + "/start" + std::to_string(frame) + ".png");
    play.Shot(frame, shots.back());
  }
  const std::string won = dir + "/won.png";
  if (played)
    play.Shot(kWonShot, won);
  const long frames = played ? kWonShot + 1 : 353;
  const SRun run =
      RunHeadless(dir, {"--frames", std::to_string(frames), "--input", WriteInput(dir, play.Text())}, language);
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
  if (shown.empty()) {
    ADD_FAILURE() << "no frame shows the pop-up";
  } else {
    EXPECT_TRUE(HasWhiteTextNear(shown, kStartTitle.x, kStartTitle.y)) << "the level's title in " << shown;
    EXPECT_TRUE(HasWhiteTextNear(shown, kStartGoal.x, kStartGoal.y)) << "the goal in " << shown;
    EXPECT_EQ(RedBoxPixels(pixels, width, height), 0) << shown;
  }
  EXPECT_TRUE(HasWhiteTextNear(select, kSelectBackCaption.x, kSelectBackCaption.y)) << "the back caption";
  pixels = ReadPng(select, width, height);
  EXPECT_EQ(RedBoxPixels(pixels, width, height), 0) << select;
  if (!played)
    return;

  pixels = ReadPng(won, width, height);
  ASSERT_EQ(width, 1280) << won;
  ASSERT_TRUE(Near(PixelAt(pixels, width, kWonPanelSpot.x, kWonPanelSpot.y), kWonPanel)) << "no won screen in " << won;
  EXPECT_TRUE(HasDarkTextNear(won, kWonTitle.x, kWonTitle.y)) << "the title";
  for (const SPoint& label : kWonLabels)
    EXPECT_TRUE(HasDarkTextNear(won, label.x, label.y)) << "the label at " << label.x << ", " << label.y;
  for (const SPoint& number : kResultNumbers)
    EXPECT_TRUE(HasDarkTextNear(won, number.x, number.y)) << "the number at " << number.x << ", " << number.y;
  EXPECT_TRUE(HasDarkTextNear(won, kResultBonusCoins.x, kResultBonusCoins.y)) << "the bonus coins";
  EXPECT_EQ(RedBoxPixels(pixels, width, height), 0) << won;
}

INSTANTIATE_TEST_SUITE_P(Scripts, LevelStartLanguages,
                         ::testing::Values(SLanguage{"ja", "Japanese"}, SLanguage{"ko", "Korean"},
                                           SLanguage{"zh_CN", "SimplifiedChinese"},
                                           SLanguage{"zh_TW", "TraditionalChinese"}),
                         [](const ::testing::TestParamInfo<SLanguage>& info) { return std::string(info.param.name); });

} // namespace
