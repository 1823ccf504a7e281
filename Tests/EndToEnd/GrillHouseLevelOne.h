// Restaurant 30's level one, the grill house's, as its end-to-end play plays
// it: for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace GrillHouseLevelOne {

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
inline void ServeGrillHouseGuests(CPlayScript& play, long start, bool second)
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
inline void ServeGrillHouseWaffle(CPlayScript& play, long start)
{
  play.Tap(start + 100, kGrillHouseIronButton);
  play.Drag(start + 290, kGrillHouseStrawberries, kGrillHouseIronPlate);
  play.Drag(start + 400, kGrillHouseWaffleTaken, kGrillHouseGuest);
}

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
inline void Play(CPlayScript& play, const std::string& dir)
{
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
}

} // namespace GrillHouseLevelOne
