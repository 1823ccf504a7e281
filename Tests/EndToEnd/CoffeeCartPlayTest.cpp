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
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kCoffeeCart = 7;
// The house stands at map x 14.2, one unit right of the rice bar: two
// drags more than the rice bar's twenty-two bring it into view.
constexpr SPoint kCartDragFrom{1000, 300}, kCartDragTo{778, 300};
constexpr int kCartDrags = 24;
constexpr SPoint kCartPlay{784, 575};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the beans
// sack, the coffee maker's body and its two cups, the cream dispenser's
// place, the oven, the warmer's shelf, the plates' stock and plate, and the
// guests with their tables.
constexpr SPoint kCartBeans{93, 569}, kCartMaker{280, 520}, kCartCups[2] = {{237, 590}, {323, 590}};
constexpr SPoint kCartDispenser{496, 608}, kCartOven{712, 576}, kCartWarmer{921, 576};
constexpr SPoint kCartStock{1130, 670}, kCartPlate{1130, 572};
constexpr SPoint kCartGuests[2] = {{460, 270}, {856, 270}}, kCartTables[2] = {{460, 432}, {856, 432}};
// The red roof and brown door of the house, and the green left of its play
// button's white arrow.
constexpr SSpot kCartRoof{784, 270, {214, 64, 54, 255}}, kCartDoor{784, 440, {110, 70, 40, 255}};
constexpr SSpot kCartPlayGreen{752, 575, {40, 170, 60, 255}};
// Inside each cup on the coffee maker, the cup's middle on the dispenser,
// the cream on top of it and the dispenser's lamp; a croissant in the oven,
// on the warmer's shelf and on the plate, and the plate's middle.
constexpr SPoint kCartCupInside[2] = {{232, 583}, {318, 583}};
constexpr SPoint kCartDispenserCup{496, 612}, kCartDispenserCoffee{496, 597};
constexpr SPoint kCartCream{491, 582}, kCartLamp{527, 494};
constexpr SPoint kCartInOven{700, 566}, kCartOnShelf{905, 570}, kCartOnPlate{1114, 560}, kCartPlateMiddle{1130, 572};
constexpr SRgba kCartEmptyCup{239, 239, 242, 255}, kCartCoffee{90, 46, 18, 255}, kCartCupWhite{250, 250, 250, 255};
constexpr SRgba kCartCreamWhite{255, 250, 240, 255}, kCartGreen{48, 192, 80, 255}, kCartAmber{245, 166, 35, 255};
constexpr SRgba kCartOvenWindow{240, 200, 120, 255}, kCartRaw{244, 228, 192, 255}, kCartBaking{231, 141, 17, 255};
constexpr SRgba kCartShelf{251, 230, 208, 255};
constexpr SRgba kCartCroissant{216, 144, 44, 255}, kCartCounter{170, 118, 84, 255}, kCartPlateWhite{238, 241, 245, 255};
constexpr SRgba kCartShine{255, 255, 255, 255}, kCartBench{216, 156, 92, 255};
// Three quarters of the way from the warmer to the plate, the carried
// croissant lies under the mouse, above the finger.
constexpr SPoint kCartCarriedAt{1055, 573};
constexpr int kCartFingerLift = 36;

// Enters level one of the coffee cart from the map; answers the frame the
// kitchen is worked from.
long CoffeeCartEnter(CPlayScript& play, const std::string& dir)
{
  for (int drag = 0; drag < kCartDrags; ++drag)
    play.Drag(160 + 25 * drag, kCartDragFrom, kCartDragTo);
  const long enter = 160 + 25 * kCartDrags + 28;
  EnterLevelOneFromMap(play, enter, kCartPlay, dir);
  return enter + 290;
}

// Level one's two guests served from the frame the kitchen is worked: one
// handful of beans brews both cups, the oven bakes a croissant and a plate
// is laid; the first cup creamed and carried to the first guest, the
// croissant kept warm, plated and carried to the second; both tables' coins
// taken.
void CoffeeCartServeTwo(CPlayScript& play, long k)
{
  play.Drag(k, kCartBeans, kCartMaker);
  play.Tap(k + 20, kCartOven);
  play.Tap(k + 30, kCartStock);
  play.Drag(k + 130, kCartCups[0], kCartDispenser);
  play.Drag(k + 160, kCartOven, kCartWarmer);
  play.Drag(k + 200, kCartWarmer, kCartPlate);
  play.Drag(k + 260, kCartDispenser, kCartGuests[0]);
  play.Drag(k + 330, kCartPlate, kCartGuests[1]);
  // The first table is tapped twice: its first tap comes while the level's
  // end shade fades in once both guests are served, and the kitchen takes
  // no tap until the shade has nearly reached its target.
  play.Tap(k + 370, kCartTables[0]);
  play.Tap(k + 390, kCartTables[1]);
  play.Tap(k + 450, kCartTables[0]);
}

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
    const long k = CoffeeCartEnter(play, dir);
    CoffeeCartServeTwo(play, k);
    // Level one's frame was clicked 158 frames before its kitchen is worked.
    play.Shot(k - 158 + kLevelStartShown, dir + "/start1.png");
    play.Shot(k + 60, dir + "/brewing.png");
    play.Shot(k + 128, dir + "/brewed.png");
    play.Shot(k + 150, dir + "/creaming.png");
    play.Shot(k + 180, dir + "/warm.png");
    play.Shot(k + 211, dir + "/warm-carried.png");
    play.Shot(k + 220, dir + "/plated.png");
    play.Shot(k + 258, dir + "/creamed.png");
    play.Shot(k + 290, dir + "/first-served.png");
    play.Shot(k + 360, dir + "/served.png");
    play.Shot(k + 600, dir + "/collected.png");
    play.Shot(k + 900, dir + "/won.png");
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
