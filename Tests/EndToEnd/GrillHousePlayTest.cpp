// Restaurant 30, the grill house, reached from the map and its level one
// played headless: the map dragged by touch and the house's play button
// clicked, then the kitchen worked by finger or by mouse until both guests
// are served, the first also a strawberry waffle from the waffle iron, their
// coins collected and the level won. With the mouse,
// levels two and three follow from the result, each played to its won
// result.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/GrillHouseLevelOne.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace GrillHouseLevelOne;

// The widest run of the third bowl's blue across its side.
int GrillHouseBowlWidth(const std::string& png)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> rgba = ReadPng(png, width, height);
  int widest = 0;
  for (int y = 478; y <= 500 && y < height; ++y) {
    int run = 0;
    for (int x = 1080; x < 1250 && x < width; ++x) {
      const SRgba p = PixelAt(rgba, width, x, y);
      const bool blue = std::abs(p.r - kGrillHouseBowlBlue.r) + std::abs(p.g - kGrillHouseBowlBlue.g) +
                            std::abs(p.b - kGrillHouseBowlBlue.b) < 30;
      run = blue ? run + 1 : 0;
      widest = std::max(widest, run);
    }
  }
  return widest;
}

// Levels two and three, from level one's won result: level two's first two
// guests served as level one's, then the third at the first place once its
// table is clear; level three's four served in two rounds. Each level's
// result is shot into dir/won<level>.png, the second guest waiting for her
// smoothie and soup into dir/level<level>.png. Answers the frame after level
// three's result.
constexpr long kGrillHouseNextRound = 650;
long PlayGrillHouseLaterLevels(CPlayScript& play, long wonResult, const std::string& dir)
{
  long frame = wonResult + 10;
  for (const int level : {2, 3}) {
    const long kitchen = EnterNextLevel(play, frame, level, dir, kGrillHouseAfterPick);
    ServeGrillHouseGuests(play, kitchen, true);
    ServeGrillHouseGuests(play, kitchen + kGrillHouseNextRound, level == 3);
    play.Shot(kitchen + 480, dir + "/level" + std::to_string(level) + ".png");
    // The last table cleared, the won result shows; level three's is
    // counted.
    frame = kitchen + kGrillHouseNextRound + 610 + (level == 3 ? kResultCounted : kResultShown);
    play.Shot(frame, dir + "/won" + std::to_string(level) + ".png");
    frame += 10;
  }
  return frame;
}

TEST(GrillHousePlay, TheMapLeadsIntoTheGrillHouseWhereBothGuestsAreServedAndTheLevelIsWonByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "GrillHouseMouse" : "GrillHouse");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 5;
      record.locations[kGrillHouse - 1].access = 0;
    }));
    CPlayScript play(SkipLogos());
    GrillHouseLevelOne::Play(play, dir);
    // Levels two and three are played with the mouse alone.
    const long frames = mouse ? LeaveForTheMap(play, PlayGrillHouseLaterLevels(play, 1700, dir), dir) : 1710;
    // The map's part stays touch and click; the kitchen's is played either
    // way.
    const std::string script = mouse ? WithMouseFrom(play.Text(), kGrillHouseKitchen) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(frames), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // The second guest: her smoothie and soup whole inside the bubble.
    ExpectWholeOrdersInBubbles(dir + "/soup.png", 1);
    // The waffle iron bakes while the first guest waits for her platter and
    // her waffle, both whole in her bubble; a strawberry dropped on the baked
    // waffle lies on it; carried to her after the platter, it leaves the
    // bubble and the iron's plate is bare again.
    ExpectSpots(dir + "/baking.png", {{235, 152, kGrillHouseIronPlateGrey}});
    ExpectWholeOrdersInBubbles(dir + "/baking.png", 1);
    ExpectSpots(dir + "/waffle.png", {{kGrillHouseIronPlate.x, 150, kGrillHouseStrawberry},
                                      {kGrillHouseIronPlate.x - 28, 170, kGrillHouseWaffle}});
    ExpectSpots(dir + "/served.png", {{235, 152, kGrillHouseIronPlateGrey}});

    // Dragged, the map shows the grill house with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kGrillHouseRoof, kGrillHouseWindow, kGrillHousePlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The level starts in the lit kitchen: restaurant 1's first-level
    // tutorial stays away.
    ExpectSpots(dir + "/kitchen.png",
                {{640, 100, kGrillHouseWall}, {1000, 150, kGrillHouseWall}, {200, 300, kGrillHouseWall}});
    // The burger taken from the basket is drawn at the pointer, lifted
    // above the finger, its patty on its bun; the basket is left empty.
    const int lift = mouse ? 0 : 38;
    const SPoint pointer{390, 580};
    ExpectSpots(dir + "/burger-carried.png", {{360, pointer.y - lift - 18, kGrillHousePatty},
                                              {360, pointer.y - lift - 4, kGrillHouseBun}});
    EXPECT_FALSE(AnyPixelNear(dir + "/burger-carried.png", kGrillHouseBasket.x, kGrillHouseBasket.y,
                              [](const SRgba& c) { return c == kGrillHouseBun; }));
    // On the grill, raw, while the first guest waits for a platter.
    ExpectSpots(dir + "/grilling.png", {{kGrillHouseGrill.x, kGrillHouseGrill.y - 20, kGrillHousePatty},
                                        {kGrillHouseGrill.x, kGrillHouseGrill.y + 4, kGrillHouseBun},
                                        {550, 76, {120, 70, 40, 255}}});
    // Taken off the grill, the grilled burger hangs where the pointer has
    // come on its way to the warmer, without lift, and the grill is bare.
    ExpectSpots(dir + "/burger-to-warmer.png", {{550, 575, kGrillHouseBun},
                                                {560, 560, {120, 70, 40, 255}},
                                                {kGrillHouseGrill.x, kGrillHouseGrill.y, {66, 66, 75, 255}}});
    // A strawberry taken from its heap is carried above the finger, at the
    // mouse pointer itself.
    const SPoint finger{208, 423};
    ExpectSpots(dir + "/carried.png", {{finger.x - 3, finger.y - lift, kGrillHouseStrawberry},
                                       {kGrillHouseStrawberries.x, kGrillHouseStrawberries.y - 8, kGrillHouseStrawberry}});
    // Served: the first guest's platter earns the first-guest achievement,
    // whose green banner with its cream text covers the bubble.
    ExpectSpots(dir + "/served.png", {{415, 80, {50, 130, 110, 255}}});
    EXPECT_TRUE(AnyPixelNear(dir + "/served.png", 640, 97,
                             [](const SRgba& c) { return c.r > 240 && c.g > 225 && c.b > 180; }));
    // The strawberry lies in the blender's jar; two seconds after the pot's
    // tap every bowl holds soup.
    ExpectSpots(dir + "/blending.png", {{240, 440, kGrillHouseStrawberry}});
    ExpectSpots(dir + "/soup.png",
                {{1007, 470, kGrillHouseSoup}, {1086, 470, kGrillHouseSoup}, {1165, 470, kGrillHouseSoup}});
    // The second guest has her smoothie and her soup: the first bowl is gone,
    // the second still full, and coins shine on both tables.
    ExpectSpots(dir + "/second-served.png", {{kGrillHouseBowl.x, 484, kGrillHouseTileFace},
                                             {1086, 470, kGrillHouseSoup},
                                             {kGrillHouseTables[0].x, kGrillHouseTables[0].y, kGrillHouseShine},
                                             {kGrillHouseTables[1].x, kGrillHouseTables[1].y, kGrillHouseShine}});
    // The third bowl, its side measured across, grows by the highlight's
    // tenth under the berry.
    const int plainBowl = GrillHouseBowlWidth(dir + "/soup.png"), raisedBowl = GrillHouseBowlWidth(dir + "/berry-over-bowl.png");
    EXPECT_GE(plainBowl, 60);
    // The berry itself is drawn over the bowls, not behind them.
    ExpectSpots(dir + "/berry-over-bowl.png",
                {{kGrillHouseBerryOverBowl.x - 3, kGrillHouseBerryOverBowl.y - lift, kGrillHouseStrawberry}});
    EXPECT_GE(raisedBowl * 100, plainBowl * 106) << "the bowl under the berry is drawn " << raisedBowl << " pixels wide, "
                                                 << plainBowl << " without it";
    // The coins have left the tables and filled the coin bar.
    ExpectSpots(dir + "/collected.png", {{kGrillHouseTables[0].x, kGrillHouseTables[0].y, kGrillHouseBench},
                                         {kGrillHouseTables[1].x, kGrillHouseTables[1].y, kGrillHouseBench},
                                         {730, 25, {240, 190, 40, 255}}});
    // Both guests served: the won result.
    ExpectWon(dir + "/won.png");
    if (!mouse)
      continue;
    // Levels two and three start with their own numbers and goals; the
    // second guest's order whole in its bubble in each; each won, level
    // three's result counted, and the record holds the three.
    for (const char* level : {"/level2.png", "/level3.png"})
      ExpectWholeOrdersInBubbles(dir + level, 1);
    ExpectLaterLevelsWon(dir, kGrillHouse);
    ExpectLeftForTheMap(dir, kGrillHouse);
  }
}

} // namespace
