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
#include "Tests/EndToEnd/CoffeeShopLevelOne.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CoffeeShopLevelOne;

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

// The map is shot once the drags have moved it, the kitchen worked 290
// frames later.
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
    const long k = CoffeeShopLevelOne::Play(play, dir);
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
