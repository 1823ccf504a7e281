// The interior-upgrade screen reached from input scripts by touch and with
// the mouse: the table's panel over it, selected by a tap, whose info button
// opens the item's information (dialog 37: the table pictured at the level
// it is bought at, the interior's completion as a pie, and with the mouse
// the companion's interior sale with its sticker), whose price button buys
// the table's first level and whose finish-now button pays gems to end the
// upgrade at once; then the strip along the bottom, a dark band with the
// orange kitchen-upgrade button and the green play button on its right,
// which opens the level selection.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The information's interior button; the strip's kitchen and play buttons.
constexpr SPoint kStripInfoInterior{802, 472};
constexpr SSpot kStripBand{640, 700, {50, 50, 50, 255}}, kStripKitchen{1018, 684, {192, 102, 26, 255}},
    kStripPlay{1130, 684, {40, 170, 60, 255}};
// The table's panel above it: its name, where a tap selects it; its info
// button; its price button, where the finish-now button takes its place
// while the table is built.
constexpr SPoint kPanelName{1072, 292}, kPanelInfo{953, 394}, kPanelPrice{1101, 394};
// The information's close and upgrade buttons.
constexpr SPoint kInfoClose{1018, 76}, kInfoUpgrade{856, 544};
// The display's XP bar: a tenth of it from its left end, and past that.
constexpr SSpot kStripXPFilled{221, 20, {97, 208, 103, 255}}, kStripXPEmpty{240, 20, {50, 50, 50, 255}};
// The information's picture box: its wall, and the table's top at its first
// and second levels.
constexpr SSpot kInfoItemsWall{250, 210, {90, 120, 148, 255}}, kInfoTable1{330, 270, {150, 100, 50, 255}},
    kInfoTable2{330, 270, {190, 130, 60, 255}};
// The completion pie beside its percentage, whose centre is (323, 436): a
// point a third of the way round from its top, clockwise, and one two
// thirds of the way; the pie's pale disc and its green share.
constexpr SPoint kInfoPieThird{336, 428}, kInfoPieTwoThirds{310, 444};
constexpr SRgba kInfoPieDisc{244, 236, 216, 255}, kInfoPieShare{63, 154, 72, 255};
// The sale: the red sticker reading the percentage, and the old price
// struck through below the price.
constexpr SSpot kInfoSticker{950, 480, {200, 60, 60, 255}}, kInfoStickerBeige{950, 480, {230, 215, 180, 255}};
constexpr SPoint kInfoStickerText{982, 490}, kInfoOldPrice{700, 580};

// The information's clock, and the bars' label lines above it, from the
// first to the last.
constexpr SPoint kInteriorInfoClock{560, 490};
constexpr int kInteriorInfoLabelsTop = 200, kInteriorInfoLabelsBottom = 440;

// The pixels of the box that the clock's glints light up: near white on the
// beige frame.
int InteriorStripGlints(const std::string& png, SPoint from, SPoint to)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  int glints = 0;
  for (int y = from.y; y < to.y && !pixels.empty(); ++y)
    for (int x = from.x; x < to.x; ++x)
      if (const SRgba p = PixelAt(pixels, width, x, y); p.r >= 250 && p.g >= 240 && p.b >= 200)
        ++glints;
  return glints;
}

// The table's entry in the first restaurant's record: level and whether its
// upgrade runs; none before the table is bought.
const Ovenfly::SEnvTimerSave* InteriorStripTableEntry(const Ovenfly::SSaveData& record)
{
  for (const Ovenfly::SEnvTimerSave& entry : record.locations[0].envTimers)
    if (entry.saveIndex == 1)
      return &entry;
  return nullptr;
}

TEST(InteriorStripRun, TheTablesPanelOpensItsInformationBuysItAndFinishesItForGemsThenThePlayButtonOpensTheLevelSelection)
{
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "StripMouse" : "Strip");
    ASSERT_TRUE(PrepareGameRecord(dir, [mouse](Ovenfly::SSaveData& record) {
      record.firstLevelCompleted = 1;
      record.coins = 150;
      record.gems = 5;
      // Ten levels won: enough for the companion's offers.
      if (mouse)
        for (int level = 0; level < 10; ++level)
          record.locations[0].bestResult[level] = 1;
    }));
    // With the mouse the interior is on sale: a fifth off its coin prices.
    if (mouse)
      std::ofstream(dir + "/data/companion-answers") << "offer=5 600 {\"env\": 20}\n";
    CPlayScript script(SkipLogos());
    script.Tap(180, {kHouseX, kPlayY});
    script.Tap(300, kStripInfoInterior);
    script.Shot(420, dir + "/interior.png");
    script.Tap(430, kPanelName);
    script.Shot(445, dir + "/selected.png");
    script.Tap(450, kPanelInfo);
    script.Shot(480, dir + "/info.png");
    script.Tap(490, kInfoClose);
    // The first level costs 100 coins (80 on sale) and takes five minutes;
    // two gems end it now.
    script.Tap(510, kPanelPrice);
    script.Shot(530, dir + "/building.png");
    if (mouse) {
      // Finished from the information, whose button pays the gems now; the
      // build ends within half a second and the information shows the next.
      script.Tap(540, kPanelInfo);
      script.Shot(570, dir + "/info-building.png");
      script.Tap(575, kInfoUpgrade);
      script.Shot(600, dir + "/info-built.png");
      script.Shot(650, dir + "/info-next.png");
      script.Tap(655, kInfoClose);
    } else {
      script.Tap(540, kPanelPrice);
    }
    const long built = mouse ? 670 : 620;
    script.Shot(built, dir + "/built.png");
    script.Tap(built + 10, {kStripPlay.x, kStripPlay.y});
    const std::string input = mouse ? WithMouse(script.Text()) : script.Text();
    const SRun run = RunHeadless(dir, {"--frames", "800", "--screenshot", dir + "/select.png", "--input",
                                       WriteInput(dir, input)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    ExpectSpots(dir + "/interior.png", {kStripBand, kStripKitchen, kStripPlay});
    // At rest the panel names the table; selected, it shows the blue info
    // button and the green price of 100 coins.
    EXPECT_TRUE(HasDarkTextNear(dir + "/interior.png", kPanelName.x, kPanelName.y));
    ExpectSpots(dir + "/selected.png", {{kPanelInfo.x - 10, kPanelInfo.y, {58, 120, 210, 255}},
                                        {kPanelPrice.x - 65, kPanelPrice.y + 8, {40, 160, 60, 255}}});
    EXPECT_TRUE(HasDarkTextNear(dir + "/selected.png", kPanelName.x, kPanelName.y));
    EXPECT_TRUE(HasWhiteTextNear(dir + "/selected.png", kPanelPrice.x + 14, kPanelPrice.y));
    // The information: its beige frame, the table's name, the bars' labels
    // beside the bars, the price and the upgrade button's caption on its face.
    ExpectSpots(dir + "/info.png", {{300, 560, {230, 215, 180, 255}}, {820, 220, {50, 50, 50, 255}}});
    for (const SPoint text : {SPoint{640, 76}, SPoint{532, 220}, SPoint{532, 382}, SPoint{424, 436}, SPoint{711, 544}})
      EXPECT_TRUE(HasDarkTextNear(dir + "/info.png", text.x, text.y)) << text.x << "," << text.y;
    EXPECT_TRUE(HasWhiteTextNear(dir + "/info.png", 856, 544)) << "the upgrade button's caption";
    // The table pictured at the level it is bought at, in its box; nothing
    // of the interior done yet: the pie empty.
    ExpectSpots(dir + "/info.png", {kInfoItemsWall, kInfoTable1, {kInfoPieThird.x, kInfoPieThird.y, kInfoPieDisc},
                                    {kInfoPieTwoThirds.x, kInfoPieTwoThirds.y, kInfoPieDisc}});
    if (mouse) {
      // On sale: the sticker reads the fifth off, the old price is struck
      // through below the new.
      ExpectSpots(dir + "/info.png", {kInfoSticker});
      EXPECT_TRUE(HasWhiteTextNear(dir + "/info.png", kInfoStickerText.x, kInfoStickerText.y)) << "20%";
      EXPECT_TRUE(HasDarkTextNear(dir + "/info.png", kInfoOldPrice.x, kInfoOldPrice.y)) << "the old price";
    } else {
      ExpectSpots(dir + "/info.png", {kInfoStickerBeige});
    }
    // Bought: the time left runs over the panel, the finish-now button
    // asks two gems; finished, the table stands with its first star and the
    // next level's price.
    EXPECT_TRUE(HasWhiteTextNear(dir + "/building.png", 1090, 358)) << "the time left";
    ExpectSpots(dir + "/building.png", {{kPanelPrice.x - 65, kPanelPrice.y + 8, {112, 64, 176, 255}}});
    EXPECT_TRUE(HasWhiteTextNear(dir + "/building.png", kPanelPrice.x + 38, kPanelPrice.y)) << "the gems";
    if (mouse) {
      // While the table is built the information counts its time down on a
      // row of its own, clear of the bars' labels, and its button finishes
      // the build for the two gems beside it; paid, the button goes.
      EXPECT_TRUE(HasWhiteTextNear(dir + "/info-building.png", 712, 490)) << "the time left";
      EXPECT_TRUE(HasDarkTextNear(dir + "/info-building.png", 532, 382)) << "the tip time's label";
      EXPECT_TRUE(HasDarkTextNear(dir + "/info-building.png", 711, 544)) << "the gems";
      EXPECT_TRUE(HasWhiteTextNear(dir + "/info-building.png", kInfoUpgrade.x, kInfoUpgrade.y)) << "its caption";
      ExpectSpots(dir + "/info-built.png", {{kInfoUpgrade.x + 40, kInfoUpgrade.y, {230, 215, 180, 255}}});
      // Built: a third of the interior's levels done fill a third of the
      // pie, and the table is pictured at its second level, the next.
      ExpectSpots(dir + "/info-next.png", {kInfoTable2, {kInfoPieThird.x, kInfoPieThird.y, kInfoPieShare},
                                           {kInfoPieTwoThirds.x, kInfoPieTwoThirds.y, kInfoPieDisc}});
      EXPECT_TRUE(HasDarkTextNear(dir + "/info-next.png", 424, 436)) << "33%";
      // The clock's glints twinkle at its rim, none over the labels above.
      for (const char* shot : {"/info-building.png", "/info-next.png"}) {
        SCOPED_TRACE(shot);
        EXPECT_GT(InteriorStripGlints(dir + shot, {kInteriorInfoClock.x - 30, kInteriorInfoClock.y - 35},
                                      {kInteriorInfoClock.x + 50, kInteriorInfoClock.y + 30}),
                  0);
        EXPECT_EQ(InteriorStripGlints(dir + shot, {kInteriorInfoClock.x - 80, kInteriorInfoLabelsTop},
                                      {kInteriorInfoClock.x + 80, kInteriorInfoLabelsBottom}),
                  0);
      }
    }
    ExpectSpots(dir + "/built.png", {{kPanelPrice.x - 65, kPanelPrice.y + 8, {40, 160, 60, 255}}});
    // The display's XP bar counts the first level's 10 experience of 100:
    // filled a tenth of the way, dark beyond.
    ExpectSpots(dir + "/built.png", {kStripXPFilled, kStripXPEmpty});
    // The level selection's panel over the interior.
    ExpectSpots(dir + "/select.png", {{640, 300, {50, 130, 110, 255}}});
    Ovenfly::SSaveData record{};
    ASSERT_TRUE(ReadGameRecord(dir, record));
    EXPECT_EQ(record.coins, mouse ? 70u : 50u) << "a fifth off with the mouse";
    EXPECT_EQ(record.gems, 3u);
    const Ovenfly::SEnvTimerSave* table = InteriorStripTableEntry(record);
    ASSERT_NE(table, nullptr) << "the table was bought";
    EXPECT_EQ(table->level, 1);
    EXPECT_EQ(table->running, 0) << "finished now";
    EXPECT_EQ(record.xp, 10) << "the first level's reward";
  }
}

} // namespace
