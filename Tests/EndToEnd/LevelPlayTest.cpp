// Level one of the demo restaurant, played headless from an input script as
// a player plays it with the mouse or a finger.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/WavReader.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

// The restaurant screen after a level: its kitchen upgrades' panel and play
// button over the shaded kitchen.
constexpr SSpot kUpgradesPanel{640, 200, {230, 215, 180, 255}}, kUpgradesPlay{680, 430, {40, 170, 60, 255}};

// Cuts the game record's most recently written slot to half its length.
void CutNewestGameSlot(const std::string& dir)
{
  const fs::path first = dir + "/data/Saves/0.save", second = dir + "/data/Saves/1.save";
  const fs::path newest = fs::last_write_time(first) > fs::last_write_time(second) ? first : second;
  fs::resize_file(newest, fs::file_size(newest) / 2);
}

constexpr SRgba kLevelSelectWinPanel{250, 200, 40, 255};
// The won result is shown by frame 1600; its third star has flared by 1725.
constexpr long kLevelSelectWonShot = 1800;

// Whether an earned star rests at its place: its body lights every pixel
// within 5 of the place (its upper arms narrow above that), where the
// flare's sparks alone leave gaps.
bool LevelSelectStarShown(const std::vector<unsigned char>& pixels, int width, SPoint at)
{
  for (int y = at.y - 5; y <= at.y + 5; ++y)
    for (int x = at.x - 5; x <= at.x + 5; ++x)
      if (const SRgba p = PixelAt(pixels, width, x, y); !(p.r > 250 && p.g > 235 && p.b > 150))
        return false;
  return true;
}

// A level lasts minutes under the sanitizers: played in the optimised build
// only, where the program meets freed memory reused.
class LevelPlay : public ::testing::Test {
protected:
  void SetUp() override
  {
#ifdef SR_SANITIZED
    GTEST_SKIP() << "played in the optimised build";
#endif
  }
};

// Once the second guest is served the window is narrowed to 4:3, where the
// game keeps its 16:9 picture scaled between bars; the level is paused from
// the display's menu button and resumed there, and the third guest served
// with the mouse at the kitchen's places in the picture. The window is
// widened again before the level is won.
constexpr long kResized = 1105, kPaused = 1120, kPause = 100, kWidenedAgain = 1420 + kPause;
constexpr int kBoxedWidth = 960;
// The display's menu button, which pauses a running level, and the pause
// menu's resume button.
constexpr SPoint kMenuButton{42, 25}, kResume{640, 255};
// The pause menu's beige panel on the 16:9 screen: from left, top to right,
// bottom, as measured along its row 330 and its column 500.
constexpr int kPauseMenuPanel[4] = {464, 170, 815, 481}, kPauseMenuRow = 330, kPauseMenuColumn = 500;

// The first and last pixel of the pause menu's panel on the line from the
// point in the step's direction, length pixels long; -1 when none.
std::pair<int, int> PauseMenuPanelRun(const std::vector<unsigned char>& pixels, int width, SPoint from, SPoint step,
                                      int length)
{
  int first = -1, last = -1;
  for (int i = 0; i < length; ++i) {
    const SRgba p = PixelAt(pixels, width, from.x + step.x * i, from.y + step.y * i);
    if (std::abs(p.r - 233) < 12 && std::abs(p.g - 217) < 12 && std::abs(p.b - 180) < 12) {
      if (first < 0)
        first = i;
      last = i;
    }
  }
  return {first, last};
}

// The pause menu's panel in a screenshot of a screen of the given size,
// where the 16:9 picture stands letterboxed: its edges within the tolerance
// of their scaled places.
void ExpectPauseMenuPanelAtItsScaledPlace(const std::string& shot, int screenWidth, int screenHeight, int tolerance)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(shot, width, height);
  ASSERT_EQ(height, screenHeight);
  auto boxed = [&](SPoint wide) { return Letterboxed(wide, screenWidth, screenHeight); };
  const SPoint from = boxed({kPauseMenuPanel[0], kPauseMenuPanel[1]});
  const SPoint to = boxed({kPauseMenuPanel[2], kPauseMenuPanel[3]});
  const SPoint across = boxed({0, kPauseMenuRow}), down = boxed({kPauseMenuColumn, 0});
  const auto [left, right] = PauseMenuPanelRun(pixels, width, {0, across.y}, {1, 0}, width);
  const auto [top, bottom] = PauseMenuPanelRun(pixels, width, {down.x, 0}, {0, 1}, height);
  EXPECT_NEAR(left, from.x, tolerance);
  EXPECT_NEAR(right, to.x, tolerance);
  EXPECT_NEAR(top, from.y, tolerance);
  EXPECT_NEAR(bottom, to.y, tolerance);
}

TEST_F(LevelPlay, AGuestIsServedABurgerFromTheGrillAndThePlatesAndTheLevelIsWon)
{
  const std::string dir = MakeTestDir("Play");
  CPlayScript play(Before(PlayLevelOne().Text(), kResized));
  auto boxed = [](SPoint wide) { return Letterboxed(wide, kBoxedWidth, 720); };
  play.Resize(kResized, kBoxedWidth, 720);
  play.Tap(kPaused, boxed(kMenuButton));
  play.Tap(kPaused + kPause, boxed(kResume));
  // The third guest's lines of ServeLevelOne, later by the pause.
  play.Drag(1180 + kPause, boxed(kGrillPlace[0]), boxed(kPlate[0]));
  play.Drag(1210 + kPause, boxed(kPlate[0]), boxed(kGuest[0]));
  for (long frame : {1300, 1340, 1380})
    play.Tap(frame + kPause, boxed(kTable[0]));
  play.Resize(kWidenedAgain, kWideWidth, 720);
  play.Tap(1660 + kPause, kContinue);
  const struct {
    long frame;
    const char* name;
  } moments[] = {{480, "loaded"},   {600, "ordered"},   {625, "cooked"},       {700, "assembled"},
                 {760, "served"},   {820, "notified"}, {900, "collected"}, {1100, "notice-gone"},
                 {1650 + kPause, "won"}, {1890 + kPause, "back"}};
  for (const auto& moment : moments)
    play.Shot(moment.frame, dir + "/" + moment.name + ".png");
  for (const auto& moment : {std::pair{kResized + 5, "resized"}, {kPaused + 80, "paused"},
                             {kPaused + kPause + 10, "resumed"}, {1400 + kPause, "third-collected"}})
    play.Shot(moment.first, dir + "/" + moment.second + ".png");
  const SRun run = RunHeadless(dir, {"--frames", std::to_string(1900 + kPause), "--audio-out", dir + "/out.wav",
                                     "--input", WriteInput(dir, WithMouseFrom(play.Text(), kResized))});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  constexpr SRgba kRaw{230, 120, 130, 255}, kBun{235, 190, 110, 255}, kPatty{120, 70, 40, 255};
  constexpr SRgba kWall{240, 225, 190, 255}, kGuestBody{60, 90, 200, 255}, kEmptyGrill{70, 70, 80, 255};
  // A tap on the grill lays a raw patty on each place; the bun stock fills both plates.
  ExpectSpots(dir + "/loaded.png", {{kGrillPlace[0].x, kGrillPlace[0].y, kRaw},
                                    {kGrillPlace[1].x, kGrillPlace[1].y, kRaw},
                                    {766, 548, kBun},
                                    {910, 548, kBun}});
  // The first guest's burger, then the second's two, whole in their bubbles.
  ExpectWholeOrdersInBubbles(dir + "/ordered.png", 1);
  ExpectWholeOrdersInBubbles(dir + "/collected.png", 1);
  // The first guest stands at the first place and orders a burger.
  ExpectSpots(dir + "/ordered.png", {{kGuest[0].x, kGuest[0].y, kGuestBody}, {568, 92, kPatty}, {568, 110, kBun}});
  // The patties have cooked: brown, pulsing a little, no longer raw.
  {
    int width = 0, height = 0;
    const std::vector<unsigned char> pixels = ReadPng(dir + "/cooked.png", width, height);
    ASSERT_EQ(width, 1280);
    for (const SPoint& place : kGrillPlace)
      ExpectColourNear(pixels, width, place.x, place.y, {135, 66, 24, 255}, 30);
  }
  // Each cooked patty was carried onto a bun: two burgers, an empty grill.
  ExpectSpots(dir + "/assembled.png", {{766, 548, kPatty},
                                       {910, 548, kPatty},
                                       {766, 572, kBun},
                                       {kGrillPlace[0].x, kGrillPlace[0].y, kEmptyGrill}});
  // Served, the guest has left its place and its coins shine on the table.
  ExpectSpots(dir + "/served.png", {{kGuest[0].x, kGuest[0].y, kWall}, {460, 425, {255, 255, 255, 255}}});
  // The first guest served completes the demo's first achievement: its pop-up
  // has slid down over the top of the screen, and slides away again.
  constexpr SRgba kNotice{50, 130, 110, 255};
  ExpectSpots(dir + "/notified.png", {{430, 88, kNotice}, {850, 88, kNotice}});
  ExpectSpots(dir + "/notice-gone.png", {{430, 88, kWall}, {850, 88, kWall}});
  // The coins tapped fill the coin bar; the second guest waits at the second place.
  ExpectSpots(dir + "/collected.png", {{730, 25, {240, 190, 40, 255}}, {kGuest[1].x, kGuest[1].y, kGuestBody}});
  // Its bubble asks for two whole burgers side by side, with white bubble
  // between them and at its right edge.
  constexpr SRgba kBubbleWhite{255, 255, 255, 255};
  ExpectSpots(dir + "/collected.png", {{924, 92, kPatty},
                                       {924, 110, kBun},
                                       {1004, 92, kPatty},
                                       {1004, 110, kBun},
                                       {964, 92, kBubbleWhite},
                                       {1043, 92, kBubbleWhite}});
  // Narrowed, the window shows the whole 16:9 picture scaled between black
  // bars: the display's menu button and clock at its top corners, the
  // kitchen below, the third guest's order whole in its bubble.
  auto inBox = [&boxed](SPoint wide, SRgba colour) {
    const SPoint at = boxed(wide);
    return SSpot{at.x, at.y, colour};
  };
  constexpr SRgba kBar{0, 0, 0, 255}, kCoinBarEmpty{50, 50, 50, 255}, kCoinBarFilled{240, 190, 40, 255};
  // The level's coin bar where the third guest's coins reach.
  constexpr SPoint kCoinBarEnd{955, 25};
  ExpectSpots(dir + "/resized.png",
              {{480, 45, kBar},
               {10, 700, kBar},
               inBox({42, 40}, {60, 110, 200, 255}),
               inBox({1220, 30}, {200, 220, 245, 255}),
               inBox({766, 548}, kBun),
               inBox(kGuest[0], {63, 154, 90, 255}), // the third guest's green coat
               inBox(kCoinBarEnd, kCoinBarEmpty),
               inBox({10, 300}, kWall),
               inBox({1270, 300}, kWall)},
              kBoxedWidth);
  ExpectWholeOrdersInBubbles(dir + "/resized.png", 1, PictureIn(kBoxedWidth, 720));
  const SPoint resumeFace = boxed({600, 255});
  // The pause menu, opened there with the mouse, stands whole at its scaled
  // place over the whole picture shaded; the bars stay black.
  ExpectSpots(dir + "/paused.png",
              {{480, 45, kBar}, {resumeFace.x, resumeFace.y, {40, 170, 60, 255}}, inBox({10, 300}, kShadedWall.colour),
               inBox({1270, 300}, kShadedWall.colour), inBox({200, 600}, kShadedCrate.colour)},
              kBoxedWidth);
  ExpectPauseMenuPanelAtItsScaledPlace(dir + "/paused.png", kBoxedWidth, 720, 2);
  // Resumed, the third guest is served with the mouse in the narrow window
  // and its coins tapped into the coin bar.
  EXPECT_FALSE(AnyPixelNear(dir + "/resumed.png", resumeFace.x, resumeFace.y,
                            [](const SRgba& p) { return p.g > 150 && p.r < 80 && p.b < 90; }))
      << "the menu stayed open after resume";
  ExpectSpots(dir + "/third-collected.png",
              {inBox(kGuest[0], kWall), inBox(kCoinBarEnd, kCoinBarFilled)}, kBoxedWidth);
  // Every guest served: the won result over the shaded kitchen, the window
  // widened to 16:9 again.
  ExpectSpots(dir + "/won.png", {{640, 150, {250, 200, 40, 255}}, kShadedCrate});

  // Beside the game-start sound, the level's own sounds reached the output.
  const std::vector<int> loudness = PeaksByHalfSecond(ReadWavFile(dir + "/out.wav"));
  auto loud = [](int peak) { return peak > 8000; };
  const auto startSound = std::find_if(loudness.begin(), loudness.end(), loud);
  // The music beneath is never loud.
  const auto afterIt = std::find_if_not(startSound, loudness.end(), loud);
  EXPECT_GT(std::count_if(afterIt, loudness.end(), loud), 1);

  // The result's button leads back to the restaurant, which opens on its kitchen upgrades.
  ExpectSpots(dir + "/back.png", {kUpgradesPanel, kUpgradesPlay, kShadedCrate});

  // Left for the restaurant, the game was saved: the coins earned, level one
  // completed with stars, level two open.
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  const uint32_t coins = record->coins;
  EXPECT_GT(coins, 0u);
  EXPECT_GT(record->locations[0].bestResult[0], 0);
  EXPECT_EQ(record->locations[0].highestLevel, 2);

  // The next run starts from that progress and keeps it when it saves again
  // (entering the restaurant saves).
  const std::string enterRestaurant = WriteInput(dir, EnterRestaurant());
  ASSERT_TRUE(RunHeadless(dir, {"--frames", "400", "--input", enterRestaurant}).exited);
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->coins, coins);
  EXPECT_EQ(record->locations[0].highestLevel, 2);

  // A newest slot cut short is passed over for the other, good one.
  CutNewestGameSlot(dir);
  const SRun cut = RunHeadless(dir, {"--frames", "400", "--input", enterRestaurant});
  ASSERT_TRUE(cut.exited && cut.status == 0) << cut.err;
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->coins, coins);
  EXPECT_EQ(record->locations[0].highestLevel, 2);

  // On the narrowest screen the game allows (4:3) the map loses its sides,
  // and the heads-up display, the restaurant information and the kitchen
  // are fitted to the width: tapped where they stand there, the same places
  // serve the first guest, whose coins are taken into the level's coin bar.
  constexpr int kNarrow = 960;
  const std::string narrow = MakeTestDir("PlayNarrow");
  CPlayScript narrowPlay = ServeFirstGuest(kNarrow);
  narrowPlay.Shot(std::atol(kOnTheMap), narrow + "/map.png");
  narrowPlay.Shot(kInfoShown, narrow + "/info.png");
  for (const auto& moment : {std::pair{480, "loaded"}, {700, "assembled"}, {760, "served"}, {900, "collected"}})
    narrowPlay.Shot(moment.first, narrow + "/" + moment.second + ".png");
  const SRun narrowRun = RunHeadless(
      narrow, {"--size", "960x720", "--frames", "910", "--input", WriteInput(narrow, narrowPlay.Text())});
  ASSERT_TRUE(narrowRun.exited && narrowRun.status == 0) << narrowRun.err;
  auto at = [](SPoint wide, SRgba colour) {
    const SPoint narrowed = KitchenAt(wide, kNarrow);
    return SSpot{narrowed.x, narrowed.y, colour};
  };
  ExpectSpots(narrow + "/loaded.png", {at(kGrillPlace[0], kRaw), at(kGrillPlace[1], kRaw), at({766, 548}, kBun)},
              kNarrow);
  ExpectSpots(narrow + "/assembled.png",
              {at({766, 548}, kPatty), at({766, 572}, kBun), at(kGrillPlace[0], kEmptyGrill)}, kNarrow);
  ExpectWholeOrdersInBubbles(narrow + "/assembled.png", 1);
  // The level's coin bar along the top edge is empty until the table's
  // coins are tapped.
  constexpr SPoint kNarrowCoinBar{600, 25};
  ExpectSpots(narrow + "/served.png",
              {at(kGuest[0], kWall), at({460, 425}, {255, 255, 255, 255}),
               {kNarrowCoinBar.x, kNarrowCoinBar.y, kCoinBarEmpty}},
              kNarrow);
  ExpectSpots(narrow + "/collected.png", {{kNarrowCoinBar.x, kNarrowCoinBar.y, kCoinBarFilled}}, kNarrow);
  // The map's display keeps its left end on screen: the level's star before
  // the XP bar.
  constexpr SRgba kStar{250, 200, 40, 255}, kBarDark{50, 50, 50, 255};
  ExpectSpots(narrow + "/map.png", {{42, 18, kStar}, {165, 18, kBarDark}}, kNarrow);
  // The information's outer columns are drawn whole: the stars and bars of
  // the upgrades on the left, the last of the boxes and the help button on
  // the right.
  ExpectSpots(narrow + "/info.png",
              {{22, 155, kStar}, {120, 155, kBarDark}, {920, 160, {61, 61, 61, 255}}, {915, 262, {103, 142, 212, 255}}},
              kNarrow);
}

// Started in a window of 21:9, wider than the game draws, the game shows its
// 16:9 picture scaled to the window's height between black side bars: the
// map, the restaurant's information and the level each stand whole inside
// it, and a click on the display's menu button where it stands in the
// picture pauses the level under the pause menu.
TEST_F(LevelPlay, AFirstWindowOf21To9ShowsTheGameBetweenSideBarsAndItsMenuButtonPausesTheLevel)
{
  constexpr int kUltraWide = 2560, kUltraHigh = 1080;
  const std::string dir = MakeTestDir("UltraWide");
  auto boxed = [](SPoint wide) { return Letterboxed(wide, kUltraWide, kUltraHigh); };
  CPlayScript play(SkipLogos());
  play.Shot(std::atol(kOnTheMap), dir + "/map.png");
  play.Tap(180, boxed({kHouseX, kPlayY}));
  play.Shot(kInfoShown, dir + "/info.png");
  play.Tap(196, boxed({kInfoPlayX, kInfoPlayY}));
  play.Tap(300, boxed({kLevelOneX, kLevelOneY}));
  play.Shot(480, dir + "/level.png");
  play.Click(490, boxed(kMenuButton));
  play.Shot(530, dir + "/paused.png");
  const SRun run = RunHeadless(dir, {"--size", std::to_string(kUltraWide) + "x" + std::to_string(kUltraHigh),
                                     "--frames", "540", "--input", WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  auto inBox = [&boxed](SPoint wide, SRgba colour) {
    const SPoint at = boxed(wide);
    return SSpot{at.x, at.y, colour};
  };
  // The picture spans x 320 to 2240; beside it, the bars.
  constexpr SRgba kBar{0, 0, 0, 255};
  const SSpot bars[] = {{0, 540, kBar}, {319, 20, kBar}, {319, 1079, kBar}, {2240, 540, kBar}, {2559, 20, kBar}};
  for (const char* shot : {"map", "info", "level", "paused"}) {
    SCOPED_TRACE(shot);
    for (const SSpot& bar : bars)
      ExpectSpots(dir + "/" + shot + ".png", {bar}, kUltraWide);
  }
  // The map's sky, the first house's roof and its play button's arrow, the
  // display's XP bar near the picture's left end.
  ExpectSpots(dir + "/map.png",
              {inBox({640, 100}, {124, 177, 230, 255}), inBox({kHouseX, 260}, {200, 50, 40, 255}),
               inBox({kHouseX, kPlayY}, {250, 250, 250, 255}), inBox({160, 18}, {50, 50, 50, 255}),
               inBox({220, 18}, {50, 50, 50, 255})},
              kUltraWide);
  // The information whole: its panel, play button and close button.
  ExpectSpots(dir + "/info.png",
              {inBox({640, 150}, {230, 215, 180, 255}), inBox({580, 340}, {60, 175, 75, 255}),
               inBox({1130, 102}, {220, 50, 40, 255}), inBox({1108, 268}, {60, 110, 200, 255})},
              kUltraWide);
  // In the level the display's menu button stands at the picture's top
  // left corner, the kitchen's wall beside it, both under the first
  // tutorial's shade, which halves them.
  ExpectSpots(dir + "/level.png", {inBox({42, 30}, {30, 55, 100, 255}), inBox({200, 100}, kShadedWall.colour)},
              kUltraWide);
  // Clicked there, the pause menu stands whole at its scaled place, its
  // resume button green.
  ExpectSpots(dir + "/paused.png", {inBox({600, 255}, {40, 170, 60, 255})}, kUltraWide);
  ExpectPauseMenuPanelAtItsScaledPlace(dir + "/paused.png", kUltraWide, kUltraHigh, 3);
}

// Nobody served: every guest walks away and the level ends lost once its
// clock has run out.
TEST_F(LevelPlay, ALevelNobodyServesEndsLost)
{
  const std::string dir = MakeTestDir("Lost");
  CPlayScript play(EnterLevelOne());
  play.Shot(1000, dir + "/waiting.png");
  play.Shot(3150, dir + "/lost.png");
  play.Tap(3160, kContinue);
  play.Shot(3390, dir + "/back.png");
  const SRun run = RunHeadless(dir, {"--frames", "3400", "--input", WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  // Still running with guests waiting, then the lost result's grey panel over the shaded kitchen.
  ExpectSpots(dir + "/waiting.png", {{200, 100, {240, 225, 190, 255}}, {kGuest[0].x, kGuest[0].y, {60, 90, 200, 255}}});
  ExpectSpots(dir + "/lost.png", {{640, 150, {150, 150, 160, 255}}, kShadedCrate});
  // Its title says the level was lost, wider than the won screen's "Level 1".
  EXPECT_TRUE(HasDarkTextNear(dir + "/lost.png", 740, 160)) << "the title's last word";
  // Its numbers counted: nothing earned, every guest lost.
  for (const SPoint& number : kResultNumbers)
    EXPECT_TRUE(HasDarkTextNear(dir + "/lost.png", number.x, number.y)) << number.x << ", " << number.y;
  ExpectSpots(dir + "/back.png", {kUpgradesPanel, kUpgradesPlay, kShadedCrate});
  // Saved once back in the restaurant: no coins earned, level one still the highest.
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->coins, 0u);
  EXPECT_EQ(record->locations[0].bestResult[0], 0);
  EXPECT_EQ(record->locations[0].highestLevel, 1);
  EXPECT_EQ(record->locations[0].playCount[0], 1);
}

TEST_F(LevelPlay, LevelOnePickedInTheLevelSelectionIsWonWithItsStarsAndNumbers)
{
  const std::string dir = MakeTestDir("LevelSelectWin");
  CPlayScript play = ServeLevelOne();
  play.Shot(290, dir + "/select.png");
  play.Shot(kLevelSelectWonShot, dir + "/won.png");
  const SRun run = RunHeadless(dir, {"--frames", std::to_string(kLevelSelectWonShot + 10), "--input",
                                     WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  // Level one open in the level selection, level two locked.
  ExpectSpots(dir + "/select.png",
              {{445, 170, {230, 215, 180, 255}}, {500, 170, {50, 50, 50, 255}}, {525, 183, {70, 70, 80, 255}}});
  EXPECT_TRUE(HasDarkTextNear(dir + "/select.png", kLevelOneX, 188)) << "level one's number";

  // The won screen: every guest served in time earns all three stars, each
  // resting whole where it flared, and every number is counted.
  int width = 0, height = 0;
  const std::vector<unsigned char> won = ReadPng(dir + "/won.png", width, height);
  ASSERT_EQ(width, 1280);
  ExpectColourNear(won, width, 640, 150, kLevelSelectWinPanel, 16);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(LevelSelectStarShown(won, width, kResultStars[i])) << "star " << i + 1;
  for (const SPoint& number : kResultNumbers)
    EXPECT_TRUE(HasDarkTextNear(dir + "/won.png", number.x, number.y)) << number.x << ", " << number.y;
  EXPECT_TRUE(HasDarkTextNear(dir + "/won.png", kResultBonusCoins.x, kResultBonusCoins.y));
}

// The level selection's frames of levels two and three, beside level one's.
constexpr SPoint kLevelTwo{525, 202}, kLevelThree{640, 202};
// The level-up pop-up's OK, the special offer's close and the kitchen
// upgrades' play button.
constexpr SPoint kLevelUpOverResultOk{640, 430}, kOfferClose{862, 191}, kUpgradesPlayButton{680, 430};
// The kitchen upgrades' tutorial box, which the first visit after level one
// shows and a tap closes.
constexpr SPoint kUpgradesTutorialBox{352, 357};
// The restaurant-completed dialog: its teal panel, the star under its
// picture and its blue close button.
constexpr SSpot kCompletedPanel{450, 250, {50, 130, 110, 255}}, kCompletedStar{640, 357, {250, 200, 40, 255}},
    kCompletedClose{620, 438, {60, 110, 200, 255}};

// Burgers onto the plates: each plate's bun and a patty on the grill at the
// frame, each cooked patty onto its bun 200 frames later (a patty cooks in
// three seconds and burns four after).
void MakeBurgers(CPlayScript& play, long frame, int count)
{
  for (int i = 0; i < count; ++i)
    play.Tap(frame + 6 * i, kBunStock);
  for (int i = 0; i < count; ++i)
    play.Tap(frame + 12 + 6 * i, kGrill);
  for (int i = 0; i < count; ++i)
    play.Drag(frame + 200 + 20 * i, kGrillPlace[i], kPlate[i]);
}

void TakeCoins(CPlayScript& play, long frame, int place)
{
  for (int k = 0; k < 4; ++k)
    play.Tap(frame + 40 * k, kTable[place]);
}

// Levels two and three of the first restaurant served from the frame its
// kitchen shows: a guest wanting one burger at the first place, one wanting
// two at the second, one wanting one at the first, one wanting two there
// (level three: and one more wanting two there). Two burgers wait on the
// plates before each guest sits down.
void ServeLevelTwoOrThree(CPlayScript& play, long start, bool third)
{
  MakeBurgers(play, start, 2);
  play.Drag(start + 270, kPlate[0], kGuest[0]);
  MakeBurgers(play, start + 310, 1);
  TakeCoins(play, start + 340, 0);
  play.Drag(start + 600, kPlate[0], kGuest[1]);
  play.Drag(start + 625, kPlate[1], kGuest[1]);
  MakeBurgers(play, start + 660, 2);
  TakeCoins(play, start + 690, 1);
  play.Drag(start + 1110, kPlate[0], kGuest[0]);
  MakeBurgers(play, start + 1150, 1);
  TakeCoins(play, start + 1180, 0);
  play.Drag(start + 1460, kPlate[0], kGuest[0]);
  play.Drag(start + 1485, kPlate[1], kGuest[0]);
  TakeCoins(play, start + 1540, 0);
  if (!third)
    return;
  MakeBurgers(play, start + 1550, 2);
  play.Drag(start + 1870, kPlate[0], kGuest[0]);
  play.Drag(start + 1895, kPlate[1], kGuest[0]);
  TakeCoins(play, start + 1950, 0);
}

// The first restaurant played through in one run: level one with the mouse
// alone, under the whole heads-up display, level two by touch and level three
// with the mouse, each won, the last ending on the restaurant-completed
// dialog.
TEST_F(LevelPlay, TheFirstRestaurantsThreeLevelsAreWonByMouseAndTouchAndCompleteIt)
{
  const std::string dir = MakeTestDir("MouseLevel");
  CPlayScript play(WithMouse(PlayLevelOne().Text()));
  play.Shot(640, dir + "/level.png");
  play.Shot(1650, dir + "/won.png");
  play.Shot(1890, dir + "/back.png");
  // Level two from the kitchen upgrades' play, once their tutorial's box is
  // closed, and the level selection.
  constexpr long kLevelTwoStart = 1894;
  play.Tap(kLevelTwoStart, kUpgradesTutorialBox);
  play.Tap(1900, kUpgradesPlayButton);
  play.Tap(2000, kLevelTwo);
  ServeLevelTwoOrThree(play, 2150, false);
  // Won, the player has reached experience level 2: its pop-up over the result.
  play.Tap(4060, kLevelUpOverResultOk);
  play.Shot(4150, dir + "/won2.png");
  play.Tap(4200, kContinue);
  // Back in the restaurant the automatic grill is offered from level three on.
  play.Tap(4440, kOfferClose);
  play.Tap(4540, kUpgradesPlayButton);
  constexpr long kLevelThreeStart = 4640;
  play.Tap(kLevelThreeStart, kLevelThree);
  ServeLevelTwoOrThree(play, kLevelThreeStart + 150, true);
  play.Tap(7110, kLevelUpOverResultOk);
  play.Shot(7200, dir + "/won3.png");
  play.Tap(7250, kContinue);
  play.Shot(7400, dir + "/completed.png");
  // At experience level 3 the map asks the player to sign in to the
  // cloud; declined, it rests on the restaurant.
  const long frames = CloseCompletedForTheMap(play, 7410, dir, true);
  const std::string script = WithMouseFrom(play.Text(), kLevelThreeStart);
  // Levels one and three with the mouse alone, level two by touch alone.
  std::istringstream lines(script);
  int touches = 0;
  for (std::string line; std::getline(lines, line);) {
    const long frame = std::atol(line.c_str());
    const bool touch = line.find(" touch-") != std::string::npos;
    const bool mouse = line.find(" mouse-") != std::string::npos;
    const bool levelTwo = frame >= kLevelTwoStart && frame < kLevelThreeStart;
    ASSERT_FALSE(levelTwo ? mouse : touch) << line;
    touches += touch;
  }
  ASSERT_GT(touches, 0);
  const SRun run = RunHeadless(dir, {"--frames", std::to_string(frames), "--input", WriteInput(dir, script)});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  // The level under the whole display along the top edge: the menu and task
  // buttons (the task button's face beside its clipboard), the level's star, the XP bar, the coin and gem icons, the coin
  // bar and the timer.
  ExpectSpots(dir + "/level.png", {{42, 40, {60, 110, 200, 255}},
                                   {92, 25, {60, 110, 200, 255}},
                                   {182, 24, {250, 200, 40, 255}},
                                   {230, 25, {50, 50, 50, 255}},
                                   {388, 25, {240, 170, 30, 255}},
                                   {568, 25, {60, 200, 120, 255}},
                                   {870, 25, {50, 50, 50, 255}},
                                   {1220, 30, {200, 220, 245, 255}}});
  // The level on its star, the coin and gem balances beside their icons.
  for (const int x : {186, 438, 614})
    EXPECT_TRUE(HasWhiteTextNear(dir + "/level.png", x, 25)) << x;
  // Every guest served: the won result over the blurred kitchen, then the
  // restaurant's kitchen upgrades.
  ExpectSpots(dir + "/won.png", {{640, 150, {250, 200, 40, 255}}, kShadedCrate});
  ExpectSpots(dir + "/back.png", {kUpgradesPanel, kUpgradesPlay, kShadedCrate});
  // Levels two and three won in turn, then the restaurant completed.
  for (const char* won : {"/won2.png", "/won3.png"})
    ExpectSpots(dir + won, {{640, 150, {250, 200, 40, 255}}, kShadedCrate});
  ExpectSpots(dir + "/completed.png", {kCompletedPanel, kCompletedStar, kCompletedClose, kShadedCrate});
  EXPECT_TRUE(HasWhiteTextNear(dir + "/completed.png", 640, 386)) << "the verdict";

  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_GT(record->coins, 0u);
  for (int level = 0; level < 3; ++level)
    EXPECT_GT(record->locations[0].bestResult[level], 0) << "level " << level + 1;
  EXPECT_EQ(record->locations[0].highestLevel, 3);
  ExpectLeftForTheMap(dir, 1);
}

} // namespace
