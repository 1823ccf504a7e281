// Restaurant 7, the coffee cart, reached from the map and its level one
// played headless by finger and by mouse: a handful of beans dragged onto
// the coffee maker brews both its cups, a tap bakes a croissant in the oven
// and another lays a plate; the first cup is topped with cream at the
// dispenser, the baked croissant kept in the warmer and then laid on the
// plate; each dish carried to its guest, both tables' coins taken and the
// level won. Served only the croissant plate, the level is lost once the
// other guest has waited too long.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/CoffeeCartLevelOne.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace CoffeeCartLevelOne;

// Levels two and three from the frame the kitchen is worked: level one's
// guests, then the second cup, brewed with the first, creamed for a third
// guest at the first place; level three's fourth guest, at the second
// place, is served a croissant baked after the first plate went out.
void CoffeeCartServeLater(CPlayScript& play, long t, int level, const std::string& dir)
{
  CoffeeCartServeTwo(play, t);
  play.Drag(t + 300, kCartCups[1], kCartDispenser);
  if (level == 3) {
    play.Tap(t + 350, kCartOven);
    play.Tap(t + 360, kCartStock);
    play.Drag(t + 500, kCartOven, kCartPlate);
  }
  // The third guest waits for its coffee with cream.
  play.Shot(t + 600, dir + "/orders" + std::to_string(level) + ".png");
  play.Drag(t + 610, kCartDispenser, kCartGuests[0]);
  for (int tap = 0; tap < 3; ++tap)
    play.Tap(t + 660 + 40 * tap, kCartTables[0]);
  if (level == 3) {
    // The fourth, seated late, waits for the second croissant plate.
    play.Shot(t + 790, dir + "/orders3-last.png");
    play.Drag(t + 800, kCartPlate, kCartGuests[1]);
    for (int tap = 0; tap < 3; ++tap)
      play.Tap(t + 850 + 40 * tap, kCartTables[1]);
  }
}

bool CoffeeCartRecord(const std::string& dir)
{
  return PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
    record.xpLevel = 10;
    record.locations[kCoffeeCart - 1].access = 0;
  });
}

TEST(CoffeeCartPlay, TheMapLeadsIntoTheCoffeeCartWhereEveryApplianceServesBothGuestsByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "CoffeeCartMouse" : "CoffeeCart");
    ASSERT_TRUE(CoffeeCartRecord(dir));
    CPlayScript play(SkipLogos());
    const long k = CoffeeCartLevelOne::Play(play, dir);
    long end = k + 910;
    // The touch pass goes on to levels two and three, won by frames 900
    // and 1100 of their kitchens.
    if (!mouse) {
      const long two = EnterNextLevel(play, k + 910, 2, dir, kLevelStartWorked);
      CoffeeCartServeLater(play, two, 2, dir);
      const long three = EnterNextLevel(play, two + 910, 3, dir, kLevelStartWorked);
      CoffeeCartServeLater(play, three, 3, dir);
      play.Shot(three + 1200, dir + "/won3.png");
      end = LeaveForTheMap(play, three + 1210, dir);
    }
    const std::string script = mouse ? WithMouseFrom(play.Text(), k) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(end), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // The waiting guest: its order whole inside the bubble.
    ExpectWholeOrdersInBubbles(dir + "/brewed.png", 1);
    if (!mouse) {
      // Each level starts on its number and goal; the later guests' orders
      // whole in their bubbles; level three won and the record holds the
      // three levels won.
      ExpectLevelStarts({dir + "/start1.png", dir + "/start2.png", dir + "/start3.png"});
      for (const char* orders : {"/orders2.png", "/orders3.png", "/orders3-last.png"})
        ExpectWholeOrdersInBubbles(dir + orders, 1);
      ExpectWonResult(dir + "/won3.png");
      ExpectThreeLevelsWon(dir, kCoffeeCart);
      ExpectLeftForTheMap(dir, kCoffeeCart);
    }

    // Dragged, the map shows the coffee cart with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kCartRoof, kCartDoor, kCartPlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The level starts with two empty cups, a free dispenser with its green
    // lamp, an empty oven and shelf and no plate.
    ExpectSpots(dir + "/kitchen.png", {{kCartCupInside[0].x, kCartCupInside[0].y, kCartEmptyCup},
                                       {kCartCupInside[1].x, kCartCupInside[1].y, kCartEmptyCup},
                                       {kCartDispenserCup.x, kCartDispenserCup.y, kCartCounter},
                                       {kCartLamp.x, kCartLamp.y, kCartGreen},
                                       {kCartInOven.x, kCartInOven.y, kCartOvenWindow},
                                       {kCartOnShelf.x, kCartOnShelf.y, kCartShelf},
                                       {kCartOnPlate.x, kCartOnPlate.y, kCartCounter}});
    // One handful brews both cups, the oven bakes a raw croissant and the
    // stock's tap laid a plate.
    ExpectSpots(dir + "/brewing.png", {{kCartCupInside[0].x, kCartCupInside[0].y, kCartEmptyCup},
                                       {kCartInOven.x, kCartInOven.y, kCartRaw},
                                       {kCartPlateMiddle.x, kCartPlateMiddle.y, kCartPlateWhite}});
    ExpectSpots(dir + "/brewed.png", {{kCartCupInside[0].x, kCartCupInside[0].y, kCartCoffee},
                                      {kCartCupInside[1].x, kCartCupInside[1].y, kCartCoffee},
                                      {kCartInOven.x, kCartInOven.y, kCartBaking}});
    // The first cup stands on the dispenser; its place has a fresh empty cup,
    // which no portion is left to brew.
    ExpectSpots(dir + "/creaming.png", {{kCartCupInside[0].x, kCartCupInside[0].y, kCartEmptyCup},
                                        {kCartCupInside[1].x, kCartCupInside[1].y, kCartCoffee},
                                        {kCartDispenserCup.x, kCartDispenserCup.y, kCartCupWhite},
                                        {kCartDispenserCoffee.x, kCartDispenserCoffee.y, kCartCoffee}});
    // The baked croissant moves from the oven to the warmer's shelf, then to
    // the plate.
    ExpectSpots(dir + "/warm.png", {{kCartInOven.x, kCartInOven.y, kCartOvenWindow},
                                    {kCartOnShelf.x, kCartOnShelf.y, kCartCroissant}});
    // Taken out, the croissant leaves the shelf empty and goes with the
    // pointer.
    ExpectSpots(dir + "/warm-carried.png",
                {{kCartOnShelf.x, kCartOnShelf.y, kCartShelf},
                 {kCartCarriedAt.x, kCartCarriedAt.y - (mouse ? 0 : kCartFingerLift), kCartCroissant}});
    ExpectSpots(dir + "/plated.png", {{kCartOnShelf.x, kCartOnShelf.y, kCartShelf},
                                      {kCartOnPlate.x, kCartOnPlate.y, kCartCroissant}});
    // The dispenser has topped the cup with cream, its lamp turned amber.
    ExpectSpots(dir + "/creamed.png",
                {{kCartCream.x, kCartCream.y, kCartCreamWhite}, {kCartLamp.x, kCartLamp.y, kCartAmber}});
    // Each dish served leaves coins on its guest's table.
    ExpectSpots(dir + "/first-served.png", {{kCartDispenserCup.x, kCartDispenserCup.y, kCartCounter},
                                            {kCartLamp.x, kCartLamp.y, kCartGreen},
                                            {kCartTables[0].x, kCartTables[0].y, kCartShine}});
    ExpectSpots(dir + "/served.png", {{kCartPlateMiddle.x, kCartPlateMiddle.y, kCartCounter},
                                      {kCartTables[0].x, kCartTables[0].y, kCartShine},
                                      {kCartTables[1].x, kCartTables[1].y, kCartShine}});
    // Tapped or clicked, the coins have left both tables; then the level is won.
    ExpectSpots(dir + "/collected.png", {{kCartTables[0].x, kCartTables[0].y, kCartBench},
                                         {kCartTables[1].x, kCartTables[1].y, kCartBench}});
    ExpectSpots(dir + "/won.png", {{640, 150, {250, 200, 40, 255}}, {500, 150, {250, 200, 40, 255}}});
  }
}

TEST(CoffeeCartPlay, ServedOnlyTheCroissantPlateTheCoffeeCartsLevelIsLostByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "CoffeeCartLostMouse" : "CoffeeCartLost");
    ASSERT_TRUE(CoffeeCartRecord(dir));
    CPlayScript play(SkipLogos());
    const long k = CoffeeCartEnter(play, dir);
    play.Tap(k + 20, kCartOven);
    play.Tap(k + 30, kCartStock);
    play.Drag(k + 160, kCartOven, kCartPlate);
    play.Drag(k + 330, kCartPlate, kCartGuests[1]);
    play.Tap(k + 390, kCartTables[1]);
    play.Shot(k + 2000, dir + "/waiting.png");
    play.Shot(k + 3600, dir + "/lost.png");
    const std::string script = mouse ? WithMouseFrom(play.Text(), k) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(k + 3610), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // The first guest still waits for a coffee with cream, the second has
    // paid for the croissant plate; then the lost result's grey panel over
    // the shaded kitchen, with its numbers counted.
    ExpectSpots(dir + "/waiting.png", {{kCartGuests[0].x, kCartGuests[0].y + 30, {60, 90, 200, 255}},
                                       {560, 95, {250, 250, 250, 255}},
                                       {kCartOnPlate.x, kCartOnPlate.y, kCartCounter},
                                       {kCartTables[1].x, kCartTables[1].y, kCartBench}});
    ExpectSpots(dir + "/lost.png", {{640, 150, {150, 150, 160, 255}}, {200, 600, {70, 75, 80, 255}}});
    for (const SPoint& number : kResultNumbers)
      EXPECT_TRUE(HasDarkTextNear(dir + "/lost.png", number.x, number.y)) << number.x << ", " << number.y;
  }
}

} // namespace
