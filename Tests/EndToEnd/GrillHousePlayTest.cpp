// Restaurant 30, the grill house, reached from the map and its level one
// played headless: the map dragged by touch and the house's play button
// clicked, then the kitchen worked by finger or by mouse until both guests
// are served, the first also a strawberry waffle from the waffle iron, their
// coins collected and the level won. With the mouse,
// levels two and three follow from the result, each played to its won
// result.
#include "Tests/Common/FatalCatcher.h"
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

constexpr int kGrillHouse = 30;
// The house stands right of the first view: three short drags to the left,
// each one followed in full by the map, bring it into view with its red
// roof, its door's window and its play button.
constexpr SPoint kGrillHouseDragFrom{1000, 300}, kGrillHouseDragTo{778, 300};
constexpr SPoint kGrillHousePlay{1063, 575};
constexpr SSpot kGrillHouseRoof{1090, 300, {214, 64, 54, 255}}, kGrillHouseWindow{1063, 420, {167, 220, 245, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kGrillHousePlayGreen{1035, 575, {40, 170, 60, 255}};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the
// grill basket's bun stock and its place, the patty heap (beside its zone's
// centre, which lies on the zone's diagonal and so is no hit), the grill's
// first place, the warmer's, the plates' stock and first plate, the first
// guest, the strawberry heap and the blender, the soup pot and its first
// bowl, the second guest and the two guests' tables.
constexpr SPoint kGrillHouseBuns{280, 670}, kGrillHouseBasket{280, 570};
constexpr SPoint kGrillHousePatties{130, 590}, kGrillHouseGrill{424, 576}, kGrillHouseWarmer{633, 576};
constexpr SPoint kGrillHousePlates{889, 670}, kGrillHousePlate{824, 569}, kGrillHouseGuest{460, 270};
constexpr SPoint kGrillHouseStrawberries{100, 432}, kGrillHouseBlender{244, 420};
constexpr SPoint kGrillHouseSoupPot{1086, 408}, kGrillHouseBowl{1007, 487}, kGrillHouseSecondGuest{856, 270};
constexpr SPoint kGrillHouseTables[2] = {{460, 428}, {856, 428}};
// The waffle iron on the wall between the window and the clock: its red
// button, its plate (a strawberry is dropped there, a press takes the
// waffle), and the waffle in the first guest's bubble.
constexpr SPoint kGrillHouseIronButton{245, 192}, kGrillHouseIronPlate{245, 165}, kGrillHouseWaffleTaken{245, 150};
constexpr SRgba kGrillHouseWaffle{226, 166, 74, 255}, kGrillHouseIronPlateGrey{74, 78, 86, 255};
// Held here, a carried strawberry is over the third bowl, lifted above a
// finger or at the mouse's tip; the bowl's blue side.
constexpr SPoint kGrillHouseBerryOverBowl{1165, 500};
constexpr SRgba kGrillHouseBowlBlue{70, 110, 190, 255};
constexpr SRgba kGrillHouseBun{235, 190, 110, 255}, kGrillHouseStrawberry{210, 40, 60, 255};
constexpr SRgba kGrillHousePatty{230, 120, 130, 255}, kGrillHouseSoup{240, 154, 85, 255};
constexpr SRgba kGrillHouseWall{240, 225, 190, 255}, kGrillHouseTileFace{251, 247, 238, 255};
constexpr SRgba kGrillHouseBench{216, 156, 92, 255}, kGrillHouseShine{255, 255, 255, 255};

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

// Level one's map is shot at the first frame, its kitchen worked from the
// second.
constexpr long kGrillHouseMapShot = 238;
constexpr long kGrillHouseKitchen = 520;
constexpr long kGrillHouseAfterPick = LevelOneAfterPick(kGrillHouseMapShot, kGrillHouseKitchen);

// The guests at both places served from the frame: a bun and a patty
// stacked in the basket, the burger grilled for two seconds, kept warm, laid
// on a plate and carried to the first guest; a strawberry blended into a
// smoothie while the soup pot fills its bowls, both carried to the second
// guest; both tables' coins taken. Without the second, only the platter is
// served.
void ServeGrillHouseGuests(CPlayScript& play, long start, bool second)
{
  play.Tap(start, kGrillHouseBuns);
  play.Drag(start + 20, kGrillHousePatties, kGrillHouseBasket);
  play.Drag(start + 60, {kGrillHouseBasket.x + 10, kGrillHouseBasket.y + 14}, kGrillHouseGrill);
  play.Drag(start + 220, kGrillHouseGrill, kGrillHouseWarmer);
  play.Tap(start + 250, kGrillHousePlates);
  play.Drag(start + 270, kGrillHouseWarmer, kGrillHousePlate);
  play.Drag(start + 310, kGrillHousePlate, kGrillHouseGuest);
  play.Tap(start + 590, kGrillHouseTables[0]);
  if (!second)
    return;
  play.Drag(start + 340, kGrillHouseStrawberries, kGrillHouseBlender);
  play.Tap(start + 360, kGrillHouseSoupPot);
  play.Drag(start + 490, kGrillHouseBlender, kGrillHouseSecondGuest);
  play.Drag(start + 520, kGrillHouseBowl, kGrillHouseSecondGuest);
  play.Tap(start + 610, kGrillHouseTables[1]);
}

// Level one's first guest also wants a strawberry waffle: the iron's button
// tapped, a strawberry dropped on the baked waffle, which is carried to her
// after her platter.
void ServeGrillHouseWaffle(CPlayScript& play, long start)
{
  play.Tap(start + 100, kGrillHouseIronButton);
  play.Drag(start + 290, kGrillHouseStrawberries, kGrillHouseIronPlate);
  play.Drag(start + 400, kGrillHouseWaffleTaken, kGrillHouseGuest);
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
    for (const long frame : {160, 185, 210})
      play.Drag(frame, kGrillHouseDragFrom, kGrillHouseDragTo);
    EnterLevelOneFromMap(play, kGrillHouseMapShot, kGrillHousePlay, dir);
    ServeGrillHouseGuests(play, kGrillHouseKitchen, true);
    ServeGrillHouseWaffle(play, kGrillHouseKitchen);
    play.Shot(700, dir + "/baking.png");
    play.Shot(830, dir + "/waffle.png");
    play.Shot(870, dir + "/waffle-ordered.png");
    play.Shot(592, dir + "/burger-carried.png");
    play.Shot(660, dir + "/grilling.png");
    play.Shot(751, dir + "/burger-to-warmer.png");
    play.Shot(872, dir + "/carried.png");
    play.Shot(980, dir + "/served.png");
    play.Shot(960, dir + "/blending.png");
    play.Shot(1000, dir + "/soup.png");
    play.Shot(1100, dir + "/second-served.png");
    // A strawberry carried over the third bowl of soup, which takes it: the
    // bowl is drawn larger while the berry hovers, then takes it.
    play.DragAndHold(1150, kGrillHouseStrawberries, kGrillHouseBerryOverBowl, 30);
    play.Shot(1185, dir + "/berry-over-bowl.png");
    // Tapped or clicked, the coins fly to the bar at once.
    play.Shot(1300, dir + "/collected.png");
    play.Shot(1700, dir + "/won.png");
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
