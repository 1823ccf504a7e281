// The kitchen upgrades' tutorial read in every language of the game: after
// level one the restaurant's kitchen button opens the upgrades, whose
// tutorial box, sized to its text, stands in the list's empty space clear
// of the row above it and of the buttons below it, however many lines the
// language takes.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The restaurant information's kitchen button; the tutorial's box shows by
// frame 230.
constexpr SPoint kTutorialRunKitchen{478, 472};
constexpr long kTutorialRunShot = 250;
// The list's empty space in window pixels: the second row's lower border is
// its last two lines, the interior button starts below it.
constexpr int kRowsBottom = 275, kButtonsTop = 481;
// Columns through the box, left of the girl beside it, and the panel's
// beige they show where the box is not.
constexpr int kBoxColumns[] = {300, 352, 400};
constexpr int kClearance = 8;
constexpr SRgba kTutorialPanel{230, 215, 180, 255}, kTutorialRowBorder{210, 190, 150, 255};
constexpr SRgba kTutorialBoxBorder{20, 60, 50, 255};

class KitchenTutorialLanguages : public ::testing::TestWithParam<SGameLanguage> {
protected:
  // A player who has won level one and bought no upgrade, made once for
  // the runs of a process.
  static void SetUpTestSuite()
  {
    s_record = MakeTestDir("KitchenTutorialRecord");
    s_prepared = PrepareGameRecord(s_record, [](Ovenfly::SSaveData& record) { record.firstLevelCompleted = 1; });
  }
  static inline std::string s_record;
  static inline bool s_prepared = false;
};

TEST_P(KitchenTutorialLanguages, TheBoxKeepsClearOfTheRowAboveAndTheButtonsBelow)
{
  if (SkippedUnderSanitizers(GetParam(), "id"))
    GTEST_SKIP() << "every language in the optimised build";
  ASSERT_TRUE(s_prepared);
  const std::string dir = MakeTestDir(std::string("KitchenTutorialIn") + GetParam().name);
  CopyRecordData(s_record, dir);
  CPlayScript script(SkipLogos());
  script.Tap(180, {kHouseX, kPlayY});
  script.Tap(196, kTutorialRunKitchen);
  const std::string shot = dir + "/tutorial.png";
  script.Shot(kTutorialRunShot, shot);
  const SRun run = RunHeadless(dir, {"--frames", std::to_string(kTutorialRunShot + 1), "--input",
                                     WriteInput(dir, script.Text())},
                               GetParam().locale);
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(shot, width, height);
  ASSERT_EQ(width, kWideWidth) << shot;
  for (const int x : kBoxColumns) {
    SCOPED_TRACE("column " + std::to_string(x));
    int top = kButtonsTop, bottom = kRowsBottom;
    for (int y = kRowsBottom + 1; y < kButtonsTop; ++y)
      if (!(PixelAt(pixels, width, x, y) == kTutorialPanel)) {
        top = std::min(top, y);
        bottom = y;
      }
    bool border = false;
    for (int y = top; y <= bottom; ++y)
      border = border || PixelAt(pixels, width, x, y) == kTutorialBoxBorder;
    ASSERT_TRUE(border) << "no box in " << shot;
    EXPECT_TRUE(PixelAt(pixels, width, x, kRowsBottom) == kTutorialRowBorder) << "the row's border is covered";
    EXPECT_GT(top - kRowsBottom, kClearance) << "the box meets the row above";
    EXPECT_GT(kButtonsTop - bottom, kClearance) << "the box meets the buttons below";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, KitchenTutorialLanguages, ::testing::ValuesIn(kGameLanguages), GameLanguageName);

} // namespace
