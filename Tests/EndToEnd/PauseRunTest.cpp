// A level paused from the heads-up display: the blurred picture behind the
// pause menu shows the kitchen and the heads-up display where they stood,
// and each of the menu's buttons leads where it says: a restart keeps the
// tutorial the player finished, and a language chosen in the options turns
// the menu's words at once and stays chosen when the program ends during
// the level, running or paused, which keeps nothing the level earned.
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "ZarN/ZLanguage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The display's menu button, which pauses a running level.
constexpr SPoint kPauseRunMenuButton{42, 25};
// The first row of the kitchen window's frame under it.
constexpr int kPauseRunAboveWindow = 50;
// The menu's resume, restart and map buttons; the resume button's green
// face beside its arrow.
constexpr SPoint kPauseRunResume{640, 255}, kPauseRunRestart{640, 355}, kPauseRunMap{640, 406},
    kPauseRunOptions{640, 452};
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
// The options' language button and OK; the language list's third row, Malay
// (after the current language and Indonesian), and its close button.
constexpr SPoint kPauseRunLanguage{640, 359}, kPauseRunOptionsOk{640, 490}, kPauseRunMalay{760, 303},
    kPauseRunListClose{820, 110};
constexpr SSpot kPauseRunMalayChosen{485, 303, {245, 170, 60, 255}};
// The tick's star at the chosen row's right end; where it stood when its
// place was counted twice, above and beside the list.
constexpr SPoint kPauseRunTickOnRow{748, 303}, kPauseRunTickAside{855, 195};
// Left of the restart caption: "Restart" begins beyond it, the wider
// "Mula semula" before it.
constexpr SPoint kPauseRunBeforeRestart{572, 355};
// The level's tutorial, which the first patty cooked finishes.
constexpr int kPauseRunFirstCustomer = 2;
// The wall where the tutorial's shade would darken it.
constexpr SSpot kPauseRunLitWall{200, 100, {240, 225, 190, 255}};

// How many pixels of the rectangle differ between the two pictures.
int PauseRunDifferentPixels(const std::string& a, const std::string& b, int x0, int y0, int x1, int y1)
{
  int width = 0, height = 0, otherWidth = 0, otherHeight = 0;
  const std::vector<unsigned char> first = ReadPng(a, width, height), second = ReadPng(b, otherWidth, otherHeight);
  if (first.empty() || width != otherWidth || height != otherHeight)
    return -1;
  int different = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      different += PixelAt(first, width, x, y) == PixelAt(second, width, x, y) ? 0 : 1;
  return different;
}

// Pixels of the tutorial box's green face in the kitchen's lower left, where
// the level's tutorial shows it.
int PauseRunTutorialFace(const std::string& png)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  int face = 0;
  for (int y = 300; y < height; y += 2)
    for (int x = 0; x < width / 2; x += 2)
      if (const SRgba p = PixelAt(pixels, width, x, y); p.g > 100 && p.g > p.r + 40 && p.g > p.b)
        ++face;
  return face;
}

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

// From the frame on, the pause menu's options opened with the mouse, Malay
// chosen from their language list (shot into chosen, when named, before the
// list closes), the list and the options closed 200 frames on.
void ChooseMalayInThePauseMenusOptions(CPlayScript& play, long frame, const std::string& chosen = "")
{
  play.Click(frame, kPauseRunOptions);
  play.Click(frame + 50, kPauseRunLanguage);
  play.Click(frame + 100, kPauseRunMalay);
  if (!chosen.empty())
    play.Shot(frame + 140, chosen);
  play.Click(frame + 150, kPauseRunListClose);
  play.Click(frame + 200, kPauseRunOptionsOk);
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
  // once more, the mouse opens the options, chooses Malay from the language
  // list, closes it and the options, and resumes; the system then ends the
  // program during the level. The next start's pause menu leaves the level
  // for the restaurant map.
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
  ChooseMalayInThePauseMenusOptions(play, 1800, dir + "/chosen.png");
  play.Shot(2040, dir + "/pausedInMalay.png");
  play.Click(2050, kPauseRunResume);
  const std::string resumedInMalay = dir + "/resumedInMalay.png";
  play.Shot(2150, resumedInMalay);
  // The level still runs when the system ends the program.
  ASSERT_EQ(RunUntilShotThenSignal(dir, play.Text(), resumedInMalay), "");
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->language, Zarn::LANG_MS) << "the language chosen in the level was lost by its end";
  EXPECT_TRUE(std::any_of(std::begin(record->tutorials), std::end(record->tutorials),
                          [](const Ovenfly::STutorialSave& entry) {
                            return entry.id == kPauseRunFirstCustomer && entry.completed != 0;
                          }))
      << "the restart lost the finished tutorial";

  // The next start enters level one again, in Malay, pauses it and leaves
  // it for the map.
  CPlayScript again(EnterLevelOne());
  again.Tap(450, kPauseRunMenuButton);
  again.Tap(540, kPauseRunMap);
  again.Shot(690, dir + "/map.png");
  const SRun run = RunHeadless(dir, {"--frames", "700", "--input", WriteInput(dir, again.Text())});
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
  // Started afresh, the kitchen is lit: the tutorial finished before the
  // restart stays finished, in the record as well.
  ExpectSpots(dir + "/restarted.png", {kPauseRunEmptyPlate, kPauseRunLitWall});
  EXPECT_EQ(PauseRunTutorialFace(dir + "/restarted.png"), 0) << "the finished tutorial shows again";
  ExpectSpots(dir + "/pausedAgain.png", {kPauseRunResumeFace});
  // Malay chosen from the list; closed, the menu behind the options speaks
  // it: its restart, map and options captions are other words now.
  ExpectSpots(dir + "/chosen.png", {kPauseRunMalayChosen});
  const auto star = [](const SRgba& p) { return p.r > 245 && p.g > 235 && p.b > 150; };
  EXPECT_TRUE(AnyPixelNear(dir + "/chosen.png", kPauseRunTickOnRow.x, kPauseRunTickOnRow.y, star))
      << "no tick on the chosen row";
  EXPECT_FALSE(AnyPixelNear(dir + "/chosen.png", kPauseRunTickAside.x, kPauseRunTickAside.y, star))
      << "the tick beside the list";
  const std::string english = dir + "/pausedAgain.png", malay = dir + "/pausedInMalay.png";
  ExpectSpots(malay, {kPauseRunResumeFace});
  EXPECT_FALSE(HasDarkTextNear(english, kPauseRunBeforeRestart.x, kPauseRunBeforeRestart.y));
  EXPECT_TRUE(HasDarkTextNear(malay, kPauseRunBeforeRestart.x, kPauseRunBeforeRestart.y)) << "the restart caption";
  for (const SPoint at : {kPauseRunRestart, kPauseRunMap, kPauseRunOptions}) {
    EXPECT_GT(PauseRunDifferentPixels(english, malay, at.x - 50, at.y - 12, at.x + 50, at.y + 12), 50)
        << "the caption at " << at.x << ", " << at.y << " kept its words";
    EXPECT_TRUE(HasWhiteTextNear(malay, at.x, at.y) || HasDarkTextNear(malay, at.x, at.y)) << at.x << ", " << at.y;
  }
  // Resumed, the guests order as before.
  ExpectWholeOrdersInBubbles(dir + "/resumedInMalay.png", 1);
  ExpectSpots(dir + "/map.png", {kPauseRunMapSky});
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->language, Zarn::LANG_MS);
}

// The first guest served and its coins taken, the level is paused and Malay
// chosen in the menu's options; the system ends the program with the menu
// still open, longer than the autosave waits. The record keeps the language
// and the coins and experience the level began with, not what the
// unfinished level earned.
TEST(PauseRun, TheProgramEndedWithThePauseMenuOpenKeepsTheChosenLanguageButNotWhatTheUnfinishedLevelEarned)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "played in the optimised build";
#endif
  const std::string dir = MakeTestDir("PauseEnd");
  constexpr uint32_t kLevelStartCoins = 500;
  int32_t levelStartXP = -1;
  ASSERT_TRUE(PrepareGameRecord(dir, [&levelStartXP](Ovenfly::SSaveData& record) {
    record.coins = kLevelStartCoins;
    levelStartXP = record.xp;
  }));
  CPlayScript play = ServeFirstGuest();
  play.Tap(890, kPauseRunMenuButton);
  ChooseMalayInThePauseMenusOptions(play, 980);
  const std::string paused = dir + "/pausedInMalay.png";
  play.Shot(1320, paused);
  ASSERT_EQ(RunUntilShotThenSignal(dir, play.Text(), paused), "");
  // The menu was open, in Malay, when the program ended.
  ExpectSpots(paused, {kPauseRunResumeFace});
  EXPECT_TRUE(HasDarkTextNear(paused, kPauseRunBeforeRestart.x, kPauseRunBeforeRestart.y)) << "the restart caption";
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->language, Zarn::LANG_MS) << "the language chosen in the level was lost by its end";
  EXPECT_EQ(record->coins, kLevelStartCoins) << "the unfinished level's coins were kept";
  EXPECT_EQ(record->xp, levelStartXP) << "the unfinished level's experience was kept";
}

} // namespace
