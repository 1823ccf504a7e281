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

constexpr int kSoupKitchen = 28;
// The house stands far right of the first view: eleven short drags to the
// left, each one followed in full by the map, bring it into view.
constexpr SPoint kMapDragFrom{1000, 300}, kMapDragTo{778, 300};
constexpr int kMapDrags = 11;
constexpr SPoint kSoupKitchenPlay{752, 575};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v), each
// tap beside its zone's centre, which lies on the zone's diagonal: the soy
// machine's body and its two buttons (the press's, the milk machine's), the
// press's screw and the tofu it presses, the wok and its first pan, the
// plates' stock and first plate, the milk machine's tank and cup, the soup
// pot and its bowl, the guests and their tables.
constexpr SPoint kSoyMachine{128, 536}, kPressButton{88, 673}, kMilkButton{168, 673};
constexpr SPoint kPressScrew{326, 514}, kTofu{326, 586};
constexpr SPoint kWok{542, 600}, kWokPan{488, 558};
constexpr SPoint kPlateStock{783, 673}, kPlate{711, 579};
constexpr SPoint kMilkTank{182, 262}, kMilkCup{182, 363};
constexpr SPoint kSoupPot{668, 417}, kSoupBowl{668, 496};
// The soup warmer between the plates and the trash bin: its bay, where a kept bowl stands.
constexpr SPoint kSoupWarmer{990, 562}, kSoupWarmerHandle{990, 576}, kSoupWarmerBay{946, 543};
constexpr SPoint kGuests[2] = {{460, 270}, {856, 270}};
constexpr SPoint kTables[2] = {{460, 428}, {856, 428}};
constexpr SRgba kRoof{214, 64, 54, 255}, kWindow{167, 220, 245, 255}, kPlayGreen{40, 170, 60, 255};
constexpr SRgba kLampRed{220, 50, 50, 255}, kLampGreen{60, 190, 80, 255}, kScreenLit{250, 200, 60, 255};
constexpr SRgba kSoyMilk{246, 241, 220, 255}, kTofuWhite{233, 228, 207, 255}, kRiceGold{230, 180, 60, 255};
constexpr SRgba kPlateWhite{238, 241, 245, 255}, kCounter{170, 118, 84, 255}, kEmptyTank{216, 238, 246, 255};
constexpr SRgba kWall{240, 225, 190, 255}, kTile{221, 218, 210, 255}, kBench{216, 156, 92, 255};
constexpr SRgba kShine{255, 255, 255, 255};
// The soup bowl's red, the warmer's bay glowing and plain.
// Behind the warmer's closed glass door, the bowl and the glow.
constexpr SRgba kSoupRed{216, 68, 58, 255}, kBayGlow{251, 217, 168, 255}, kBayPlain{230, 225, 214, 255};
constexpr SRgba kSoupBehindGlass{213, 124, 122, 255}, kGlowBehindGlass{235, 221, 193, 255};

// The soy machine's tutorial: once the first batch is ready, the kitchen is
// shaded but for a hole around the machine's two buttons, with the box and
// its text whole above them and the girl beside it; the press button's tap
// closes it.
constexpr SPoint kSoyButtonsHole{88, 673}, kSoyButtonsShadedCounter{200, 600};
constexpr SRgba kSoyButtonLit{240, 236, 224, 255}, kSoyButtonsShadedBench{84, 57, 40, 255};
constexpr int kSoyButtonsBoxBottomMost = 640;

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

// Level one's map is shot at the first frame, its kitchen worked from the
// second.
constexpr long kSoupKitchenMapShot = 438;
constexpr long kSoupKitchenKitchen = 720;
constexpr long kSoupKitchenAfterPick = LevelOneAfterPick(kSoupKitchenMapShot, kSoupKitchenKitchen);

// The guest at the first place served from the frame, with the second's
// order too when asked: a batch of soy, rice in the wok, the soup pot and a
// plate laid, all at once; two seconds on, the soy machine's buttons are
// ready: the press switched on and its screw turned, the milk button's
// portion carried into the milk machine's tank; the fried rice laid on the
// plate, the pressed tofu on it, the tofu rice served, the milk machine's
// cup and the soup bowl to the second guest; the tables' coins taken, the
// last 470 frames on.
void ServeSoupKitchenGuests(CPlayScript& play, long t, bool second)
{
  play.Tap(t, kSoyMachine);
  play.Tap(t + 6, kWok);
  if (second)
    play.Tap(t + 12, kSoupPot);
  play.Tap(t + 18, kPlateStock);
  play.Tap(t + 140, kPressButton);
  play.Tap(t + 150, kPressScrew);
  if (second)
    play.Drag(t + 160, kMilkButton, kMilkTank);
  play.Drag(t + 200, kWokPan, kPlate);
  play.Drag(t + 290, kTofu, kPlate);
  play.Drag(t + 330, kPlate, kGuests[0]);
  play.Tap(t + 450, kTables[0]);
  if (!second)
    return;
  // The soup waits in the warmer until the second guest takes it.
  play.DragAndHold(t + 240, kSoupBowl, kSoupWarmer, 20);
  play.Drag(t + 360, kMilkCup, kGuests[1]);
  play.Drag(t + 390, kSoupWarmer, kGuests[1]);
  play.Tap(t + 470, kTables[1]);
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
    for (int drag = 0; drag < kMapDrags; ++drag)
      play.Drag(160 + 25 * drag, kMapDragFrom, kMapDragTo);
    EnterLevelOneFromMap(play, kSoupKitchenMapShot, kSoupKitchenPlay, dir);
    ServeSoupKitchenGuests(play, kSoupKitchenKitchen, true);
    play.Shot(760, dir + "/working.png");
    play.Shot(850, dir + "/ready.png");
    play.Shot(884, dir + "/portion.png");
    play.Shot(905, dir + "/pouring.png");
    play.Shot(940, dir + "/filled.png");
    play.Shot(1000, dir + "/pressed.png");
    play.Shot(1040, dir + "/laid.png");
    play.Shot(990, dir + "/door-open.png");
    play.Shot(1070, dir + "/kept.png");
    play.Shot(1120, dir + "/unkept.png");
    play.Shot(1160, dir + "/served.png");
    play.Shot(1360, dir + "/collected.png");
    play.Shot(1760, dir + "/won.png");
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
