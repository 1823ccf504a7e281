// Restaurant 23, the pancake house, reached from the map and its level one
// played headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse: a batch of
// dumplings tipped from the crate into the boiler, boiled under its lid and
// ladled into two portions; batter poured on the griddle by two taps on its
// jug, flipped half way and cooked; the glass of orange juice the press
// squeezed by itself carried to the first guest; the waffle iron tapped
// to bake two waffles at once, one carried to the second guest; a
// strawberry from the punnet cut on the board by three taps into slices;
// two plates laid from the stack, the slices and the pancake on the first
// and a portion on the second, served
// to the two guests, both tables' coins taken and the level won.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kPancakeHouse = 23;
// The house stands at map x 8.2, one unit right of the tea house: two more
// drags than the tea house's twelve bring it into view.
constexpr SPoint kPancakeMapDragFrom{1000, 300}, kPancakeMapDragTo{778, 300};
constexpr int kPancakeMapDrags = 14;
constexpr SPoint kPancakeHousePlay{808, 575};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v), each
// tap beside its zone's centre: the dumpling crate, the boiler's pot and
// its two portions on the tray, the batter jug, the griddle's first place,
// the plates' stack and two plates, the guests and their tables.
constexpr SPoint kPancakeCrate{126, 580}, kPancakePot{306, 580};
constexpr SPoint kPancakePortion[2] = {{428, 587}, {486, 587}};
constexpr SPoint kPancakeJug{565, 573}, kPancakeGriddlePlace{689, 573};
constexpr SPoint kPancakePlateStack{1010, 674}, kPancakePlate[2] = {{945, 573}, {1075, 573}};
// The juice press between the tables, the glass in its bay, the juice's
// stream above it and the glass in the first guest's bubble.
constexpr SPoint kPancakeJuice{665, 478}, kPancakeJuiceStream{665, 447}, kPancakeJuiceOrdered{622, 100};
constexpr SRgba kPancakeOrange{245, 166, 35, 255}, kPancakeBay{107, 90, 72, 255};
// The waffle iron left of the first table and the two waffles it bakes.
constexpr SPoint kPancakeIron{170, 420}, kPancakeWaffles[2] = {{138, 461}, {202, 461}};
// A pocket of each waffle, and the second guest's waffle in the bubble.
constexpr SPoint kPancakePockets[2] = {{121, 450}, {185, 450}}, kPancakeWaffleOrdered{1005, 92};
constexpr SRgba kPancakeWaffle{226, 166, 74, 255}, kPancakeIronPlate{74, 78, 86, 255};
// The strawberry punnet and the cutting board right of the second table,
// and the slices laid on the first plate's pancake.
constexpr SPoint kPancakeBerries{1010, 462}, kPancakeBoard{1160, 452};
constexpr SPoint kPancakeSliceFlesh{1155, 451}, kPancakeSlicesLaid{934, 556};
constexpr SRgba kPancakeSlicePink{244, 138, 140, 255}, kPancakeCrust{200, 132, 60, 255};
constexpr SPoint kPancakeGuests[2] = {{460, 270}, {856, 270}};
constexpr SPoint kPancakeTables[2] = {{460, 432}, {856, 432}};
// The house's red roof, brown door and the green left of its play button.
constexpr SSpot kPancakeRoof{808, 270, {214, 64, 54, 255}}, kPancakeDoor{808, 440, {110, 70, 40, 255}};
constexpr SSpot kPancakePlayGreen{776, 575, {40, 170, 60, 255}};
constexpr SRgba kPancakeCounter{170, 118, 84, 255}, kPancakeLid{168, 84, 40, 255}, kPancakeBatter{242, 226, 176, 255};
constexpr SRgba kPancakeBrown{220, 160, 96, 255}, kPancakeDumpling{232, 204, 132, 255};
constexpr SRgba kPancakeShine{255, 255, 255, 255}, kPancakeBench{216, 156, 92, 255}, kPancakeBackWall{200, 154, 122, 255};

// Level one's two guests served from the frame the kitchen is worked.
void PancakeServeTwo(CPlayScript& play, long t)
{
  // A batch tipped into the boiler; the jug's first tap lifts a ladle of
  // batter, its second pours it on the griddle; two plates laid.
  play.Tap(t, kPancakeCrate);
  play.Tap(t + 20, kPancakeJug);
  play.Tap(t + 35, kPancakeJug);
  play.Tap(t + 50, kPancakePlateStack);
  play.Tap(t + 65, kPancakePlateStack);
  // A tap starts the waffle iron, which bakes both its waffles at once.
  play.Tap(t + 80, kPancakeIron);
  // A strawberry from the punnet onto the board, cut by three taps into
  // slices, which are laid on the first plate for the pancake to come.
  play.Drag(t + 90, kPancakeBerries, kPancakeBoard);
  for (int cut = 0; cut < 3; ++cut)
    play.Tap(t + 115 + 12 * cut, kPancakeBoard);
  play.Drag(t + 150, kPancakeBoard, kPancakePlate[0]);
  // The boiled batch ladled into two portions, one laid on the second
  // plate; the pancake, flipped and cooked, on the first.
  // The juice the press squeezed by itself goes to the first guest.
  play.Drag(t + 175, kPancakeJuice, kPancakeGuests[0]);
  play.Tap(t + 210, kPancakePot);
  play.Drag(t + 225, kPancakePortion[1], kPancakePlate[1]);
  play.Drag(t + 250, kPancakeGriddlePlace, kPancakePlate[0]);
  // Each plate to its guest, then both tables' coins.
  play.Drag(t + 275, kPancakePlate[0], kPancakeGuests[0]);
  // A waffle for the second guest, the other left on the iron.
  play.Drag(t + 330, kPancakeWaffles[0], kPancakeGuests[1]);
  play.Drag(t + 390, kPancakePlate[1], kPancakeGuests[1]);
  play.Tap(t + 480, kPancakeTables[0]);
  play.Tap(t + 500, kPancakeTables[1]);
}

// Levels two and three from the frame the kitchen is worked: level one's
// guests, then a second pancake and the press's next glass for a third
// guest at the first place; level three's fourth guest, at the second, is
// served the batch's other portion and the iron's other waffle.
void PancakeServeLater(CPlayScript& play, long t, int level, const std::string& dir)
{
  PancakeServeTwo(play, t);
  play.Tap(t + 295, kPancakeJug);
  play.Tap(t + 310, kPancakeJug);
  play.Tap(t + 410, kPancakePlateStack);
  if (level == 3) {
    play.Tap(t + 420, kPancakePlateStack);
    play.Drag(t + 430, kPancakePortion[0], kPancakePlate[1]);
  }
  play.Drag(t + 530, kPancakeGriddlePlace, kPancakePlate[0]);
  // The third guest waits for its pancake and juice.
  play.Shot(t + 680, dir + "/orders" + std::to_string(level) + ".png");
  play.Drag(t + 690, kPancakePlate[0], kPancakeGuests[0]);
  play.Drag(t + 710, kPancakeJuice, kPancakeGuests[0]);
  for (int tap = 0; tap < 3; ++tap)
    play.Tap(t + 760 + 40 * tap, kPancakeTables[0]);
  if (level == 3) {
    play.Shot(t + 870, dir + "/orders3-last.png");
    play.Drag(t + 880, kPancakePlate[1], kPancakeGuests[1]);
    play.Drag(t + 900, kPancakeWaffles[1], kPancakeGuests[1]);
    for (int tap = 0; tap < 3; ++tap)
      play.Tap(t + 950 + 40 * tap, kPancakeTables[1]);
  }
}

TEST(PancakeHousePlay, APancakeFlippedOnTheGriddleThePressesJuiceTheIronsWaffleAndBoiledDumplingsServeBothGuestsAndTheLevelIsWonByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "PancakeHouseMouse" : "PancakeHouse");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 10;
      record.locations[kPancakeHouse - 1].access = 0;
    }));
    CPlayScript play(SkipLogos());
    for (int drag = 0; drag < kPancakeMapDrags; ++drag)
      play.Drag(160 + 25 * drag, kPancakeMapDragFrom, kPancakeMapDragTo);
    EnterLevelOneFromMap(play, 528, kPancakeHousePlay, dir);
    constexpr long kWorked = 800;
    PancakeServeTwo(play, kWorked);
    // Level one's frame was clicked 140 frames before its kitchen is worked.
    play.Shot(kWorked - 140 + kLevelStartShown, dir + "/start1.png");
    play.Shot(812, dir + "/lid-closing.png");
    play.Shot(845, dir + "/poured.png");
    play.Shot(890, dir + "/baking.png");
    play.Shot(972, dir + "/juice.png");
    play.Shot(983, dir + "/juice-carried.png");
    play.Shot(1000, dir + "/boiled.png");
    play.Shot(1022, dir + "/ladled.png");
    play.Shot(1045, dir + "/portion-laid.png");
    play.Shot(1070, dir + "/pancake-laid.png");
    play.Shot(946, dir + "/cut.png");
    play.Shot(1125, dir + "/waffles.png");
    play.Shot(1138, dir + "/waffle-carried.png");
    play.Shot(1270, dir + "/served.png");
    play.Shot(1450, dir + "/collected.png");
    play.Shot(1890, dir + "/won.png");
    long end = 1900;
    // The touch pass goes on to levels two and three, won by frames 975
    // and 1175 of their kitchens.
    if (!mouse) {
      const long two = EnterNextLevel(play, 1900, 2, dir, kLevelStartWorked);
      PancakeServeLater(play, two, 2, dir);
      const long three = EnterNextLevel(play, two + 1020, 3, dir, kLevelStartWorked);
      PancakeServeLater(play, three, 3, dir);
      play.Shot(three + 1400, dir + "/won3.png");
      end = LeaveForTheMap(play, three + 1410, dir);
    }
    const std::string script = mouse ? WithMouseFrom(play.Text(), kWorked) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(end), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // The waiting guest: its order whole inside the bubble.
    ExpectWholeOrdersInBubbles(dir + "/ladled.png", 1);
    if (!mouse) {
      // Each level starts on its number and goal; the later guests' orders
      // whole in their bubbles; level three won and the record holds the
      // three levels won.
      ExpectLevelStarts({dir + "/start1.png", dir + "/start2.png", dir + "/start3.png"});
      for (const char* orders : {"/orders2.png", "/orders3.png", "/orders3-last.png"})
        ExpectWholeOrdersInBubbles(dir + orders, 1);
      ExpectWonResult(dir + "/won3.png");
      ExpectThreeLevelsWon(dir, kPancakeHouse);
      ExpectLeftForTheMap(dir, kPancakeHouse);
    }

    // Dragged, the map shows the pancake house with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kPancakeRoof, kPancakeDoor, kPancakePlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The level starts with no portion on the tray and no lid on the pot.
    ExpectSpots(dir + "/kitchen.png", {{kPancakePortion[0].x - 4, 583, kPancakeCounter}, {298, 490, kPancakeBackWall}});
    // The tipped batch closes the lid; the jug's second tap pours raw
    // batter on the griddle's first place.
    // The press squeezes from the start, the juice running into the glass;
    // done, the stream stops and the first guest orders the glass; carried
    // away, it leaves the bay empty, and once it is given the press starts
    // the next one.
    ExpectSpots(dir + "/kitchen.png", {{kPancakeJuiceStream.x, kPancakeJuiceStream.y, kPancakeOrange}});
    ExpectSpots(dir + "/juice.png", {{kPancakeJuice.x, kPancakeJuice.y, kPancakeOrange},
                                     {kPancakeJuiceStream.x, kPancakeJuiceStream.y, kPancakeBay},
                                     {kPancakeJuiceOrdered.x, kPancakeJuiceOrdered.y, kPancakeOrange}});
    ExpectSpots(dir + "/juice-carried.png", {{kPancakeJuice.x, kPancakeJuice.y, kPancakeBay}});
    ExpectSpots(dir + "/boiled.png", {{kPancakeJuiceOrdered.x, kPancakeJuiceOrdered.y, kPancakeShine},
                                      {kPancakeJuiceStream.x, kPancakeJuiceStream.y, kPancakeOrange}});
    // The iron's plates stay empty while it bakes; then both waffles lie
    // on it, the second guest orders one, and the one taken leaves the
    // other lying.
    ExpectSpots(dir + "/baking.png", {{kPancakePockets[0].x, kPancakePockets[0].y, kPancakeIronPlate},
                                      {kPancakePockets[1].x, kPancakePockets[1].y, kPancakeIronPlate}});
    ExpectSpots(dir + "/waffles.png", {{kPancakePockets[0].x, kPancakePockets[0].y, kPancakeWaffle},
                                       {kPancakePockets[1].x, kPancakePockets[1].y, kPancakeWaffle},
                                       {kPancakeWaffleOrdered.x, kPancakeWaffleOrdered.y, kPancakeWaffle}});
    ExpectSpots(dir + "/waffle-carried.png", {{kPancakePockets[0].x, kPancakePockets[0].y, kPancakeIronPlate},
                                              {kPancakePockets[1].x, kPancakePockets[1].y, kPancakeWaffle}});
    ExpectSpots(dir + "/lid-closing.png", {{298, 490, kPancakeLid}});
    ExpectSpots(dir + "/poured.png", {{683, 562, kPancakeBatter}});
    // Boiled, the batch shows golden in the open pot, pulsing toward white.
    EXPECT_TRUE(AnyPixelNear(dir + "/boiled.png", 298, 538, [](const SRgba& c) { return c.r > 200 && c.b < 130; }));
    // Ladled, both portions wait on the tray; the second is laid on the
    // second plate, the first stays.
    ExpectSpots(dir + "/ladled.png", {{424, 583, kPancakeDumpling}, {482, 583, kPancakeDumpling}});
    ExpectSpots(dir + "/portion-laid.png", {{1075, 565, kPancakeDumpling}, {424, 583, kPancakeDumpling},
                                            {482, 583, kPancakeCounter}});
    // The pancake, flipped and cooked, lies on the first plate beside the
    // slices, and no second one hangs in the middle of the wall.
    ExpectSpots(dir + "/pancake-laid.png", {{982, 566, kPancakeCrust}, {684, 361, {240, 225, 190, 255}}});
    // Cut by the taps, the strawberry's slices lie on the board, then on
    // the pancake.
    ExpectSpots(dir + "/cut.png", {{kPancakeSliceFlesh.x, kPancakeSliceFlesh.y, kPancakeSlicePink}});
    ExpectSpots(dir + "/pancake-laid.png", {{kPancakeSlicesLaid.x, kPancakeSlicesLaid.y, kPancakeSlicePink}});
    // Both served, coins shine on both tables; taken, the benches show.
    ExpectSpots(dir + "/served.png", {{kPancakeTables[0].x, kPancakeTables[0].y, kPancakeShine},
                                      {kPancakeTables[1].x, kPancakeTables[1].y, kPancakeShine}});
    ExpectSpots(dir + "/collected.png", {{kPancakeTables[0].x, kPancakeTables[0].y, kPancakeBench},
                                         {kPancakeTables[1].x, kPancakeTables[1].y, kPancakeBench}});
    // Both guests served: the won result.
    ExpectSpots(dir + "/won.png", {{640, 150, {250, 200, 40, 255}}, {500, 150, {250, 200, 40, 255}}});
  }
}

} // namespace
