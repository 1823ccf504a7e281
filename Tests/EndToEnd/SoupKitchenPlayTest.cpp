// Restaurant 28, the soup kitchen, reached from the map and its level one
// played headless: the map dragged by touch to the house and its play button
// clicked, then the kitchen worked by finger or by mouse: the soy machine
// switches the tofu press on and fills the milk machine (its first batch
// ready, the tutorial's box says what its buttons do), the wok fries rice,
// the soup maker cooks, the plates lay tofu rice, and both guests are
// served, their coins taken and the level won. By finger, levels two and
// three follow from the result, each played to its won result.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/SoupKitchenLevelOne.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace SoupKitchenLevelOne;

// The box's teal face and its cream letters; above the window's bottom the
// guests' patience bars are green too.
constexpr int kSoyButtonsWindowBottom = 300;
bool IsSoyButtonsBoxFace(const SRgba& p) { return p.g > 100 && p.g > p.r + 40 && p.g > p.b; }
bool IsSoyButtonsText(const SRgba& p) { return p.r > 230 && p.g > 220 && p.b > 170 && p.b < 215; }

void ExpectSoyButtonsTutorial(const std::string& shown, const std::string& closed)
{
  ExpectSpots(shown, {kShadedWall,
                      {kSoyButtonsHole.x, kSoyButtonsHole.y, kSoyButtonLit},
                      {kSoyButtonsShadedCounter.x, kSoyButtonsShadedCounter.y, kSoyButtonsShadedBench}});
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(shown, width, height);
  ASSERT_EQ(width, kWideWidth);
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = kSoyButtonsWindowBottom; y < height; ++y)
    for (int x = 0; x < width / 2; ++x)
      if (IsSoyButtonsBoxFace(PixelAt(pixels, width, x, y))) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_LE(left, right) << "no box in " << shown;
  // Whole inside the window and above the buttons it explains, its text
  // on its face from its first line to its last.
  EXPECT_GT(left, 0);
  EXPECT_GT(top, 0);
  EXPECT_LT(bottom, kSoyButtonsBoxBottomMost) << "the box covers the buttons";
  EXPECT_GT(right - left, 200) << "the box's face";
  EXPECT_GT(bottom - top, 100) << "the box's face";
  const int middle = (left + right) / 2;
  EXPECT_TRUE(AnyPixelNear(shown, middle, top + 22, IsSoyButtonsText)) << "the text's first line";
  EXPECT_TRUE(AnyPixelNear(shown, middle, (top + bottom) / 2, IsSoyButtonsText)) << "the text's middle";
  EXPECT_TRUE(AnyPixelNear(shown, middle, bottom - 30, IsSoyButtonsText)) << "the text's last line";
  // The girl in her magenta dress beside the box.
  int girl = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width / 2; ++x)
      if (const SRgba p = PixelAt(pixels, width, x, y);
          p.r > 160 && p.g < 90 && p.b > 90 && p.b < p.r && !(x >= left && x <= right && y >= top && y <= bottom))
        ++girl;
  EXPECT_GT(girl, 500) << "the girl";
  // Closed, the kitchen is lit again and the box gone.
  ExpectSpots(closed, {{200, 100, kWall}, {kSoyButtonsShadedCounter.x, kSoyButtonsShadedCounter.y, {168, 115, 80, 255}}});
  EXPECT_FALSE(AnyPixelNear(closed, middle, (top + bottom) / 2, IsSoyButtonsBoxFace)) << "the box stays";
}

// The record of the run in dir holds the tutorial of that id completed.
constexpr int kSoyButtonsTutorial = 10;
bool SoupKitchenTutorialCompleted(const std::string& dir, int id)
{
  auto record = std::make_unique<Ovenfly::SSaveData>();
  if (!ReadGameRecord(dir, *record))
    return false;
  return std::any_of(std::begin(record->tutorials), std::end(record->tutorials),
                     [&](const Ovenfly::STutorialSave& entry) { return entry.id == id && entry.completed != 0; });
}

// Levels two and three, from level one's won result: level one's two guests
// served as there, then the third at the first place once its table is
// clear, level three's fourth at the second beside it. Each level's result
// is shot into dir/won<level>.png, both guests waiting for their orders
// into dir/level<level>.png. Answers the frame after level three's result.
constexpr long kSoupKitchenNextRound = 560;
long PlaySoupKitchenLaterLevels(CPlayScript& play, long wonResult, const std::string& dir)
{
  long frame = wonResult + 10;
  for (const int level : {2, 3}) {
    const long kitchen = EnterNextLevel(play, frame, level, dir, kSoupKitchenAfterPick);
    ServeSoupKitchenGuests(play, kitchen, true);
    ServeSoupKitchenGuests(play, kitchen + kSoupKitchenNextRound, level == 3);
    play.Shot(kitchen + 320, dir + "/level" + std::to_string(level) + ".png");
    // The last table cleared, the won result shows; level three's is
    // counted.
    frame = kitchen + kSoupKitchenNextRound + 470 + (level == 3 ? kResultCounted : kResultShown);
    play.Shot(frame, dir + "/won" + std::to_string(level) + ".png");
    frame += 10;
  }
  return frame;
}

TEST(SoupKitchenPlay, TheSoyMachineSwitchesThePressAndFillsTheMilkMachineUntilBothGuestsAreServedByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "SoupKitchenMouse" : "SoupKitchen");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 9;
      record.locations[kSoupKitchen - 1].access = 0;
    }));
    CPlayScript play(SkipLogos());
    SoupKitchenLevelOne::Play(play, dir);
    // Levels two and three are played by finger alone.
    const long frames = mouse ? 1770 : LeaveForTheMap(play, PlaySoupKitchenLaterLevels(play, 1760, dir), dir);
    // The map's part stays touch and click; the kitchen's is played either
    // way.
    const std::string script = mouse ? WithMouseFrom(play.Text(), kSoupKitchenKitchen) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(frames), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // Tofu rice made and served, the plates' combinations and the tables'
    // coins counted: level one alone leaves the tasks of two dishes open,
    // the three levels complete them; no tip was missed in either.
    if (mouse)
      ExpectTaskStates(dir, kSoupKitchen, {{3, false, 1.0f}, {4, false, 1.0f}, {5, true, 4.0f}, {6, false, 2.0f},
                                           {7, false, 2.0f}, {8, true, 0.0f}});
    else
      ExpectTaskStates(dir, kSoupKitchen, {{3, true, 5.0f}, {4, true, 5.0f}, {5, true, 18.0f}, {6, true, 10.0f},
                                           {7, true, 9.0f}, {8, true, 0.0f}});
    // Both guests: their orders whole inside the bubbles.
    ExpectWholeOrdersInBubbles(dir + "/laid.png", 2);
    // The first batch ready, the tutorial explains the machine's buttons;
    // the press button's tap closes it and switches the press on as ever.
    ExpectSoyButtonsTutorial(dir + "/ready.png", dir + "/portion.png");
    EXPECT_TRUE(SoupKitchenTutorialCompleted(dir, kSoyButtonsTutorial)) << "the soy machine's tutorial";

    // Dragged, the map shows the soup kitchen's red roof, its window and its
    // play button; its information, then its level selection.
    ExpectSpots(dir + "/map.png", {{752, 260, kRoof}, {752, 420, kWindow}, {725, 575, kPlayGreen}});
    ExpectInformationAndLevelSelection(dir);
    // The level starts in the lit kitchen, both of the soy machine's lamps
    // red and no plate laid on the counter.
    ExpectSpots(dir + "/kitchen.png", {{640, 100, kWall},
                                       {1000, 150, kWall},
                                       {78, 547, kLampRed},
                                       {158, 547, kLampRed},
                                       {694, 583, kCounter}});
    // The soy machine's screen is lit while its batch runs; the stock's tap
    // laid a plate.
    ExpectSpots(dir + "/working.png", {{100, 560, kScreenLit}, {694, 583, kPlateWhite}, {660, 583, kPlateWhite}});
    // The press's lamp is green once its button switched it on; the portion
    // lifted from the other button filled the milk machine's tank; the fried
    // rice lies on the plate.
    ExpectSpots(dir + "/filled.png", {{78, 547, kLampGreen}, {172, 270, kSoyMilk}, {160, 280, kSoyMilk},
                                      {680, 575, kRiceGold}});
    // The press has pressed its tofu, and the tank has drained into a cup.
    // The first guest's bubble draws the tofu rice whole: its fried rice, its
    // tofu and its plate.
    ExpectSpots(dir + "/pressed.png", {{316, 590, kTofuWhite},
                                       {300, 590, kTofuWhite},
                                       {172, 270, kEmptyTank},
                                       {552, 88, kRiceGold},
                                       {590, 88, kTofuWhite},
                                       {567, 103, kPlateWhite}});
    // The tofu carried from the press lies on the rice: the tofu rice laid.
    ExpectSpots(dir + "/laid.png", {{711, 568, kTofuWhite}, {680, 575, kRiceGold}, {650, 585, kPlateWhite}});
    // Held over the warmer, the bowl opens its glass door, folded up at its
    // hinge; let go, the bowl stands in the bay, which glows, behind the
    // shut door with its handle. Carried on, the bowl leaves the bay, and
    // served, the glow has faded.
    auto handle = [](const SRgba& c) { return c.r < 90 && c.g < 90 && c.b < 100; };
    EXPECT_FALSE(AnyPixelNear(dir + "/door-open.png", kSoupWarmerHandle.x, kSoupWarmerHandle.y, handle));
    ExpectSpots(dir + "/kept.png", {{kSoupWarmer.x, kSoupWarmer.y + 8, kSoupBehindGlass}, {kSoupWarmerBay.x, kSoupWarmerBay.y, kGlowBehindGlass}});
    EXPECT_TRUE(AnyPixelNear(dir + "/kept.png", kSoupWarmerHandle.x, kSoupWarmerHandle.y, handle));
    EXPECT_FALSE(AnyPixelNear(dir + "/unkept.png", kSoupWarmer.x, kSoupWarmer.y + 4,
                              [](const SRgba& c) { return c.r > 190 && c.g < 100; }));
    ExpectSpots(dir + "/served.png", {{kSoupWarmer.x, kSoupWarmer.y + 4, kBayPlain}, {kSoupWarmerBay.x, kSoupWarmerBay.y, kBayPlain}});
    // Served: the first guest's tofu rice earns the first-guest achievement;
    // the plate and the soup bowl are gone and coins shine on both tables.
    ExpectSpots(dir + "/served.png", {{415, 80, {50, 130, 110, 255}},
                                      {694, 583, kCounter},
                                      {1072, 400, kTile},
                                      {kTables[0].x, kTables[0].y, kShine},
                                      {kTables[1].x, kTables[1].y, kShine}});
    // The coins have left the tables and filled the coin bar.
    ExpectSpots(dir + "/collected.png", {{kTables[0].x, kTables[0].y, kBench},
                                         {kTables[1].x, kTables[1].y, kBench},
                                         {730, 25, {240, 190, 40, 255}}});
    // Both guests served: the won result.
    ExpectWon(dir + "/won.png");
    if (mouse)
      continue;
    // Levels two and three start with their own numbers and goals; the
    // guests' orders whole in their bubbles in each; each won, level three's
    // result counted, and the record holds the three.
    for (const char* level : {"/level2.png", "/level3.png"})
      ExpectWholeOrdersInBubbles(dir + level, 2);
    ExpectLaterLevelsWon(dir, kSoupKitchen);
    ExpectLeftForTheMap(dir, kSoupKitchen);
  }
}

} // namespace
