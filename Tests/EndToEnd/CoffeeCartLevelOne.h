// Restaurant 7's level one, the coffee cart's, as its end-to-end play plays
// it: for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace CoffeeCartLevelOne {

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
inline long CoffeeCartEnter(CPlayScript& play, const std::string& dir)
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
inline void CoffeeCartServeTwo(CPlayScript& play, long k)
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

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
// Answers its k frame.
inline long Play(CPlayScript& play, const std::string& dir)
{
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
  return k;
}

} // namespace CoffeeCartLevelOne
