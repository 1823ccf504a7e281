// Restaurant 33's level one, the coffee shop's, as its end-to-end play plays
// it: for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace CoffeeShopLevelOne {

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
inline void ServeCoffeeShopGuests(CPlayScript& play, long k, bool cream, bool second)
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
constexpr int kCoffeeShopDragsEnd = 160 + 25 * kCoffeeShopDrags;
constexpr long kCoffeeShopMapShot = kCoffeeShopDragsEnd + 28, kCoffeeShopKitchen = kCoffeeShopMapShot + 290;
constexpr long kCoffeeShopAfterPick = LevelOneAfterPick(kCoffeeShopMapShot, kCoffeeShopKitchen);

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
// Answers its k frame.
inline long Play(CPlayScript& play, const std::string& dir)
{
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
  return k;
}

} // namespace CoffeeShopLevelOne
