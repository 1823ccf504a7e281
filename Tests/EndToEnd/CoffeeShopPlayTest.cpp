// Restaurant 33, the coffee shop, reached from the map and its level one
// started headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse: beans carried
// from the sack, which looks dug into meanwhile, and poured into
// the grinder's hopper and a cup ground full, the cup brewed with milk in
// the espresso machine into a latte, topped with cream under the cream
// dispenser's nozzle for the first guest, with a croissant of the two
// that the pastry oven, tapped, bakes at once, a second cup
// brewed the same way and poured into a mug on the tabletop, sugared and
// served to the second guest; meanwhile milk poured into the milk
// steamer's jug, steamed and poured into the second mug, the second
// guest's other order; both tables' coins taken and the level won. By
// finger, levels two and three follow from the result, each played to its
// won result.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kCoffeeShopNr = 33;
// The house stands at map x 11.2: twenty short drags to the left, each one
// followed in full by the map, bring it into view.
constexpr SPoint kCoffeeShopDragFrom{1000, 300}, kCoffeeShopDragTo{778, 300};
constexpr int kCoffeeShopDrags = 20;
constexpr SPoint kCoffeeShopPlay{582, 575};
constexpr SSpot kCoffeeShopRoof{582, 270, {214, 64, 54, 255}}, kCoffeeShopDoor{582, 440, {110, 70, 40, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kCoffeeShopPlayGreen{550, 575, {40, 170, 60, 255}};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the bean
// sack and the cups, the grinder's hopper and its cup's place, the espresso
// machine's place, the milk jug, the tabletop, its first saucer and the
// sugar bowl, and the guests with their tables.
constexpr SPoint kCoffeeShopBeans{82, 562}, kCoffeeShopCups{82, 677};
constexpr SPoint kCoffeeShopHopper{251, 504}, kCoffeeShopGrinderCup{251, 634};
constexpr SPoint kCoffeeShopEspressoCup{460, 591}, kCoffeeShopEspressoDrink{460, 627};
constexpr SPoint kCoffeeShopMilk{640, 576};
constexpr SPoint kCoffeeShopTabletop{863, 660}, kCoffeeShopMug{798, 619}, kCoffeeShopSugar{1058, 583};
constexpr SPoint kCoffeeShopGuest1{460, 300}, kCoffeeShopTable1{460, 432};
constexpr SPoint kCoffeeShopGuest2{856, 300}, kCoffeeShopTable2{856, 432};
// The grinder's red body, its hopper's window and the counter under its
// spout; the cup set under the espresso machine's group head.
constexpr SPoint kCoffeeShopGrinderBody{250, 560}, kCoffeeShopHopperWindow{251, 520}, kCoffeeShopUnderSpout{250, 628};
constexpr SPoint kCoffeeShopGroupHead{455, 528}, kCoffeeShopFallingGrounds{251, 590};
constexpr SRgba kCoffeeShopEmptyHopper{218, 229, 236, 255}, kCoffeeShopBeansColour{90, 52, 24, 255};
constexpr SRgba kCoffeeShopGrounds{122, 74, 36, 255}, kCoffeeShopCounter{163, 110, 74, 255};
// The beans at the bean sack's mouth: heaped, or dug into while a handful
// is carried.
constexpr SPoint kCoffeeShopBeanStock{82, 520};
constexpr SRgba kCoffeeShopHeapedBeans{90, 52, 24, 255}, kCoffeeShopDugBeans{46, 26, 12, 255};
constexpr SRgba kCoffeeShopCupWhite{250, 250, 250, 255}, kCoffeeShopBench{216, 156, 92, 255};
// A mug's foam and sugar on each saucer, and the mug itself; the latte in
// the espresso machine's glass: its coffee near the floor, its milk cap.
constexpr SPoint kCoffeeShopFoam1{794, 590}, kCoffeeShopSugar1{798, 582};
constexpr SPoint kCoffeeShopFoam2{924, 590}, kCoffeeShopSugar2{928, 582};
constexpr SPoint kCoffeeShopDrinkCoffee{460, 640}, kCoffeeShopDrinkTop{460, 630};
constexpr SRgba kCoffeeShopMugBlue{76, 124, 200, 255}, kCoffeeShopFoam{252, 248, 240, 255};
constexpr SRgba kCoffeeShopSugarWhite{255, 255, 255, 255}, kCoffeeShopLatte{168, 112, 60, 255};
// The milk steamer on the wall: its switch, its jug (where milk is dropped
// and the steamed milk taken), the jug's floor and brim, the steam over it;
// the second mug and the steamed milk under its foam.
constexpr SPoint kCoffeeShopSteamSwitch{724, 434}, kCoffeeShopSteamJug{700, 506}, kCoffeeShopSteamJugDrop{700, 528};
constexpr SPoint kCoffeeShopJugFloor{700, 522}, kCoffeeShopJugBrim{700, 492}, kCoffeeShopSteam{684, 462};
constexpr SPoint kCoffeeShopMug2{928, 619}, kCoffeeShopSteamedMilk2{924, 601};
constexpr SRgba kCoffeeShopJugGlass{220, 230, 236, 255}, kCoffeeShopJugMilk{248, 244, 234, 255};
// The cream dispenser's cup: its coffee, and the nozzle the cream grows
// over.
constexpr SPoint kCoffeeShopCreamCup{1065, 519}, kCoffeeShopCreamCoffee{1065, 530}, kCoffeeShopCreamTop{1064, 488};
constexpr SRgba kCoffeeShopNozzle{200, 208, 216, 255}, kCoffeeShopCream{251, 236, 203, 255};
// The cream on the first guest's cream latte (left of its croissant), and
// under the foam of the
// second guest's two mugs, in their bubbles.
constexpr SPoint kCoffeeShopBubbleCream{525, 87}, kCoffeeShopBubbleLatte{916, 94}, kCoffeeShopBubbleMilk{1006, 94};
constexpr SRgba kCoffeeShopGreySteam{140, 140, 150, 255}, kCoffeeShopSteamedMilk{234, 220, 196, 255};
// The pastry oven on the wall between the window and the clock, its two
// croissants behind the glass door, the glass itself, and the croissant
// in the first guest's bubble beside the cream latte.
constexpr SPoint kCoffeeShopOven{245, 300}, kCoffeeShopCroissants[2] = {{213, 323}, {257, 323}};
// A pocket of crust on each croissant, between its ridges.
constexpr SPoint kCoffeeShopCrusts[2] = {{210, 321}, {254, 321}};
constexpr SPoint kCoffeeShopBubbleCroissant{606, 96};
constexpr SRgba kCoffeeShopCrust{224, 160, 64, 255}, kCoffeeShopOvenDoor{74, 52, 38, 255};

// The spot's pixel is not within 16 of its colour in a screenshot.
void ExpectCoffeeShopSpotOff(const std::string& png, SSpot spot)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  ASSERT_FALSE(pixels.empty()) << png;
  const SRgba seen = PixelAt(pixels, width, spot.x, spot.y);
  const auto near = [](int a, int b) { return a - b <= 16 && b - a <= 16; };
  EXPECT_FALSE(near(seen.r, spot.colour.r) && near(seen.g, spot.colour.g) && near(seen.b, spot.colour.b))
      << png << " at " << spot.x << ", " << spot.y << ": " << seen;
}

// The guests at both places served from the frame k, the first a cream
// latte or a latte: the tapped table lays a mug on each saucer; beans
// into the grinder's hopper and a cup under its spout; milk dropped on the
// steamer's jug and the steamer switched on; the ground cup set under the
// espresso machine and milk poured on it, a second cup ground; the steamed
// milk into the second mug; the latte under the cream dispenser and from
// there to the first guest (or to the guest straight from the machine); the
// second cup brewed with milk, poured into the first mug and sugared; both
// mugs to the second guest; both tables' coins taken. Without the second,
// only the first guest's latte is made. With the cream, the pastry oven is
// tapped and one of its two croissants goes to the first guest after the
// latte.
void ServeCoffeeShopGuests(CPlayScript& play, long k, bool cream, bool second)
{
  play.Drag(k + 10, kCoffeeShopBeans, kCoffeeShopHopper);
  play.Drag(k + 35, kCoffeeShopCups, kCoffeeShopGrinderCup);
  play.Drag(k + 130, kCoffeeShopGrinderCup, kCoffeeShopEspressoCup);
  play.Drag(k + 160, kCoffeeShopMilk, kCoffeeShopEspressoCup);
  if (cream) {
    play.Drag(k + 320, kCoffeeShopEspressoDrink, kCoffeeShopCreamCup);
    play.Tap(k + 200, kCoffeeShopOven);
    play.Drag(k + 430, kCoffeeShopCreamCup, kCoffeeShopGuest1);
    play.Drag(k + 450, kCoffeeShopCroissants[0], kCoffeeShopGuest1);
  } else {
    play.Drag(k + 320, kCoffeeShopEspressoDrink, kCoffeeShopGuest1);
  }
  play.Tap(k + 700, kCoffeeShopTable1);
  if (!second)
    return;
  play.Tap(k, kCoffeeShopTabletop);
  play.Drag(k + 62, kCoffeeShopMilk, kCoffeeShopSteamJugDrop);
  play.Tap(k + 104, kCoffeeShopSteamSwitch);
  play.Drag(k + 180, kCoffeeShopCups, kCoffeeShopGrinderCup);
  play.Drag(k + 250, kCoffeeShopSteamJug, kCoffeeShopMug2);
  play.Drag(k + 360, kCoffeeShopGrinderCup, kCoffeeShopEspressoCup);
  play.Drag(k + 390, kCoffeeShopMilk, kCoffeeShopEspressoCup);
  play.Drag(k + 540, kCoffeeShopEspressoDrink, kCoffeeShopMug);
  play.Drag(k + 570, kCoffeeShopSugar, kCoffeeShopMug);
  play.Drag(k + 600, kCoffeeShopMug, kCoffeeShopGuest2);
  play.Drag(k + 625, kCoffeeShopMug2, kCoffeeShopGuest2);
  play.Tap(k + 720, kCoffeeShopTable2);
}

// Levels two and three, from level one's won result: level two's first two
// guests served as level one's but for a plain latte, then the third at the
// first place once its table is clear; level three's four served in two
// rounds. Each level's result is shot into dir/won<level>.png, the second
// guest waiting for the sweet latte into dir/level<level>.png. Answers the
// frame after level three's result.
constexpr long kCoffeeShopNextRound = 760;
// The map is shot once the drags have moved it, the kitchen worked 290
// frames later.
constexpr int kCoffeeShopDragsEnd = 160 + 25 * kCoffeeShopDrags;
constexpr long kCoffeeShopMapShot = kCoffeeShopDragsEnd + 28, kCoffeeShopKitchen = kCoffeeShopMapShot + 290;
constexpr long kCoffeeShopAfterPick = LevelOneAfterPick(kCoffeeShopMapShot, kCoffeeShopKitchen);
long PlayCoffeeShopLaterLevels(CPlayScript& play, long wonResult, const std::string& dir)
{
  long frame = wonResult + 10;
  for (const int level : {2, 3}) {
    const long kitchen = EnterNextLevel(play, frame, level, dir, kCoffeeShopAfterPick);
    ServeCoffeeShopGuests(play, kitchen, false, true);
    ServeCoffeeShopGuests(play, kitchen + kCoffeeShopNextRound, false, level == 3);
    play.Shot(kitchen + 538, dir + "/level" + std::to_string(level) + ".png");
    // The last table cleared, the won result shows; level three's is
    // counted.
    frame = kitchen + kCoffeeShopNextRound + 720 + (level == 3 ? kResultCounted : kResultShown);
    play.Shot(frame, dir + "/won" + std::to_string(level) + ".png");
    frame += 10;
  }
  return frame;
}

TEST(CoffeeShopPlay, TheMapLeadsIntoTheCoffeeShopWhereTwoLattesServeBothGuestsAndTheLevelIsWonByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "CoffeeShopMouse" : "CoffeeShop");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 11;
      record.locations[kCoffeeShopNr - 1].access = 0;
    }));
    CPlayScript play(SkipLogos());
    for (int drag = 0; drag < kCoffeeShopDrags; ++drag)
      play.Drag(160 + 25 * drag, kCoffeeShopDragFrom, kCoffeeShopDragTo);
    EnterLevelOneFromMap(play, kCoffeeShopMapShot, kCoffeeShopPlay, dir);
    const long k = kCoffeeShopKitchen;
    ServeCoffeeShopGuests(play, k, true, true);
    play.Shot(k + 18, dir + "/beans-carried.png");
    play.Shot(k + 60, dir + "/grinding.png");
    play.Shot(k + 100, dir + "/jug-half.png");
    play.Shot(k + 124, dir + "/steaming.png");
    play.Shot(k + 128, dir + "/ground.png");
    play.Shot(k + 150, dir + "/cup-set.png");
    play.Shot(k + 232, dir + "/over-steamed.png");
    play.Shot(k + 240, dir + "/brewing.png");
    play.Shot(k + 215, dir + "/baking.png");
    play.Shot(k + 345, dir + "/baked.png");
    play.Shot(k + 472, dir + "/croissant-served.png");
    play.Shot(k + 275, dir + "/milk-poured.png");
    play.Shot(k + 318, dir + "/brewed.png");
    play.Shot(k + 340, dir + "/cream-topping.png");
    play.Shot(k + 428, dir + "/creamed.png");
    play.Shot(k + 450, dir + "/latte-served.png");
    play.Shot(k + 538, dir + "/brewed2.png");
    play.Shot(k + 560, dir + "/poured.png");
    play.Shot(k + 590, dir + "/sugared.png");
    play.Shot(k + 620, dir + "/sweet-served.png");
    play.Shot(k + 880, dir + "/collected.png");
    play.Shot(k + 1200, dir + "/won.png");
    // Levels two and three are played by finger alone.
    const long frames = mouse ? k + 1210 : LeaveForTheMap(play, PlayCoffeeShopLaterLevels(play, k + 1200, dir), dir);
    const std::string script = mouse ? WithMouseFrom(play.Text(), k) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(frames), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;

    // Dragged, the map shows the coffee shop with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kCoffeeShopRoof, kCoffeeShopDoor, kCoffeeShopPlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The level starts with an empty hopper and no cup under the spout.
    ExpectSpots(dir + "/kitchen.png", {{kCoffeeShopGrinderBody.x, kCoffeeShopGrinderBody.y, {200, 60, 52, 255}},
                                       {kCoffeeShopHopperWindow.x, kCoffeeShopHopperWindow.y, kCoffeeShopEmptyHopper},
                                       {kCoffeeShopUnderSpout.x, kCoffeeShopUnderSpout.y, kCoffeeShopCounter},
                                       {kCoffeeShopBeanStock.x, kCoffeeShopBeanStock.y, kCoffeeShopHeapedBeans}});
    // The sack's beans look dug into while a handful is carried to the
    // hopper, and heaped again once it is dropped in.
    ExpectSpots(dir + "/beans-carried.png", {{kCoffeeShopBeanStock.x, kCoffeeShopBeanStock.y, kCoffeeShopDugBeans}});
    // The beans fill the hopper and the cup under the spout is ground full.
    ExpectSpots(dir + "/ground.png", {{kCoffeeShopHopperWindow.x, kCoffeeShopHopperWindow.y, kCoffeeShopBeansColour},
                                      {245, 628, kCoffeeShopGrounds},
                                      {kCoffeeShopBeanStock.x, kCoffeeShopBeanStock.y, kCoffeeShopHeapedBeans}});
    // The tapped table lays an empty mug on each saucer: no foam, no sugar.
    ExpectSpots(dir + "/grinding.png", {{kCoffeeShopMug.x, kCoffeeShopMug.y, kCoffeeShopMugBlue},
                                        {kCoffeeShopFoam1.x, kCoffeeShopFoam1.y, kCoffeeShopCounter},
                                        {kCoffeeShopSugar1.x, kCoffeeShopSugar1.y, kCoffeeShopCounter},
                                        {kCoffeeShopFoam2.x, kCoffeeShopFoam2.y, kCoffeeShopCounter},
                                        {kCoffeeShopSugar2.x, kCoffeeShopSugar2.y, kCoffeeShopCounter}});
    // The cup stands under the espresso machine's group head while the
    // second one is ground, and the latte rises in the machine's glass: its
    // coffee under a cap of milk, full once brewed.
    ExpectSpots(dir + "/brewing.png",
                {{kCoffeeShopGroupHead.x, kCoffeeShopGroupHead.y, kCoffeeShopCupWhite},
                 {kCoffeeShopFallingGrounds.x, kCoffeeShopFallingGrounds.y, kCoffeeShopGrounds},
                 {kCoffeeShopDrinkCoffee.x, kCoffeeShopDrinkCoffee.y, kCoffeeShopLatte},
                 {kCoffeeShopDrinkTop.x, kCoffeeShopDrinkTop.y, kCoffeeShopFoam}});
    ExpectSpots(dir + "/brewed.png", {{kCoffeeShopDrinkCoffee.x, kCoffeeShopDrinkCoffee.y, kCoffeeShopLatte},
                                      {kCoffeeShopDrinkTop.x, kCoffeeShopDrinkTop.y, kCoffeeShopLatte}});
    // Both guests' orders stand whole inside their bubbles.
    ExpectWholeOrdersInBubbles(dir + "/brewed.png", 2);
    // The first guest's cream latte stands under its cream.
    ExpectSpots(dir + "/brewed.png", {{kCoffeeShopBubbleCream.x, kCoffeeShopBubbleCream.y, kCoffeeShopCream}});
    // The second guest's two mugs are each their own drink: the sweet
    // latte's coffee in the first, the steamed milk in the second.
    ExpectSpots(dir + "/brewed.png", {{kCoffeeShopBubbleLatte.x, kCoffeeShopBubbleLatte.y, kCoffeeShopLatte},
                                      {kCoffeeShopBubbleMilk.x, kCoffeeShopBubbleMilk.y, kCoffeeShopSteamedMilk}});
    // The pastry oven's door shows no croissant while it bakes; then both
    // lie behind it, and the one served leaves the other lying.
    ExpectSpots(dir + "/baking.png", {{kCoffeeShopCrusts[0].x, kCoffeeShopCrusts[0].y, kCoffeeShopOvenDoor},
                                      {kCoffeeShopCrusts[1].x, kCoffeeShopCrusts[1].y, kCoffeeShopOvenDoor}});
    ExpectSpots(dir + "/baked.png", {{kCoffeeShopCrusts[0].x, kCoffeeShopCrusts[0].y, kCoffeeShopCrust},
                                     {kCoffeeShopCrusts[1].x, kCoffeeShopCrusts[1].y, kCoffeeShopCrust}});
    ExpectSpots(dir + "/croissant-served.png",
                {{kCoffeeShopCrusts[0].x, kCoffeeShopCrusts[0].y, kCoffeeShopOvenDoor},
                 {kCoffeeShopCrusts[1].x, kCoffeeShopCrusts[1].y, kCoffeeShopCrust}});
    ExpectSpots(dir + "/brewed.png", {{kCoffeeShopBubbleCroissant.x, kCoffeeShopBubbleCroissant.y, kCoffeeShopCrust}});
    // The brewed latte dropped under the cream dispenser's nozzle stands in
    // its cup with no cream yet; topped, the cream covers the nozzle's tip.
    ExpectSpots(dir + "/cream-topping.png", {{kCoffeeShopCreamCoffee.x, kCoffeeShopCreamCoffee.y, kCoffeeShopLatte},
                                             {kCoffeeShopCreamTop.x, kCoffeeShopCreamTop.y, kCoffeeShopNozzle}});
    ExpectSpots(dir + "/creamed.png", {{kCoffeeShopCreamCoffee.x, kCoffeeShopCreamCoffee.y, kCoffeeShopLatte},
                                       {kCoffeeShopCreamTop.x, kCoffeeShopCreamTop.y, kCoffeeShopCream}});
    // Milk dropped on the steamer's empty jug fills it to half by itself,
    // with no steam; switched on, a white puff rises; left on, the jug full,
    // the milk over-steams under grey steam.
    ExpectSpots(dir + "/kitchen.png", {{kCoffeeShopJugFloor.x, kCoffeeShopJugFloor.y, kCoffeeShopJugGlass},
                                       {kCoffeeShopJugBrim.x, kCoffeeShopJugBrim.y, kCoffeeShopJugGlass}});
    ExpectSpots(dir + "/jug-half.png", {{kCoffeeShopJugFloor.x, kCoffeeShopJugFloor.y, kCoffeeShopJugMilk},
                                        {kCoffeeShopJugBrim.x, kCoffeeShopJugBrim.y, kCoffeeShopJugGlass}});
    ExpectCoffeeShopSpotOff(dir + "/jug-half.png", {kCoffeeShopSteam.x, kCoffeeShopSteam.y, {255, 255, 255, 255}});
    ExpectSpots(dir + "/steaming.png", {{kCoffeeShopSteam.x, kCoffeeShopSteam.y, {255, 255, 255, 255}},
                                        {kCoffeeShopJugBrim.x, kCoffeeShopJugBrim.y, kCoffeeShopJugGlass}});
    ExpectSpots(dir + "/over-steamed.png", {{kCoffeeShopSteam.x, kCoffeeShopSteam.y, kCoffeeShopGreySteam},
                                            {kCoffeeShopJugBrim.x, kCoffeeShopJugBrim.y, kCoffeeShopJugMilk}});
    // The steamed milk taken to the second mug shows under its foam there,
    // and an empty jug stands in the steamer again.
    ExpectSpots(dir + "/milk-poured.png", {{kCoffeeShopFoam2.x, kCoffeeShopFoam2.y, kCoffeeShopFoam},
                                           {kCoffeeShopSteamedMilk2.x, kCoffeeShopSteamedMilk2.y, kCoffeeShopSteamedMilk},
                                           {kCoffeeShopFoam1.x, kCoffeeShopFoam1.y, kCoffeeShopCounter},
                                           {kCoffeeShopJugFloor.x, kCoffeeShopJugFloor.y, kCoffeeShopJugGlass}});
    // The latte poured into the first mug shows its foam but not the
    // steamed milk's colour; the sugar shows once dropped.
    ExpectSpots(dir + "/poured.png", {{kCoffeeShopFoam1.x, kCoffeeShopFoam1.y, kCoffeeShopFoam},
                                      {kCoffeeShopSugar1.x, kCoffeeShopSugar1.y, kCoffeeShopCounter},
                                      {kCoffeeShopFoam2.x, kCoffeeShopFoam2.y, kCoffeeShopFoam}});
    ExpectCoffeeShopSpotOff(dir + "/poured.png", {kCoffeeShopFoam1.x - 4, kCoffeeShopSteamedMilk2.y, kCoffeeShopSteamedMilk});
    ExpectSpots(dir + "/sugared.png", {{kCoffeeShopFoam1.x, kCoffeeShopFoam1.y, kCoffeeShopFoam},
                                       {kCoffeeShopSugar1.x, kCoffeeShopSugar1.y, kCoffeeShopSugarWhite},
                                       {kCoffeeShopSugar2.x, kCoffeeShopSugar2.y, kCoffeeShopCounter}});
    // Served its latte, the first guest has gone and coins shine on its
    // table.
    ExpectSpots(dir + "/sweet-served.png", {{kCoffeeShopGuest1.x, 250, {233, 217, 180, 255}},
                                            {kCoffeeShopTable1.x, kCoffeeShopTable1.y, {255, 255, 255, 255}}});
    // Both served and both tables' coins taken.
    ExpectSpots(dir + "/collected.png", {{kCoffeeShopGuest2.x, 250, {240, 225, 190, 255}},
                                         {kCoffeeShopTable1.x, kCoffeeShopTable1.y, kCoffeeShopBench},
                                         {kCoffeeShopTable2.x, kCoffeeShopTable2.y, kCoffeeShopBench}});
    // Both guests served: the won result.
    ExpectWon(dir + "/won.png");
    if (mouse)
      continue;
    // Levels two and three start with their own numbers and goals; the
    // second guest's order whole in its bubble in each; each won, level
    // three's result counted, and the record holds the three.
    for (const char* level : {"/level2.png", "/level3.png"})
      ExpectWholeOrdersInBubbles(dir + level, 1);
    ExpectLaterLevelsWon(dir, kCoffeeShopNr);
    ExpectLeftForTheMap(dir, kCoffeeShopNr);
  }
}

} // namespace
