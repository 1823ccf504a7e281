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
#include "Tests/EndToEnd/PancakeHouseLevelOne.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace PancakeHouseLevelOne;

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
    PancakeHouseLevelOne::Play(play, dir);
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
    const std::string script = mouse ? WithMouseFrom(play.Text(), kPancakeHouseWorked) : play.Text();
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
