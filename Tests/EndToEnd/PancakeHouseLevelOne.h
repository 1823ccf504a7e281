// Restaurant 23's level one, the pancake house's, as its end-to-end play plays
// it: for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace PancakeHouseLevelOne {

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
inline void PancakeServeTwo(CPlayScript& play, long t)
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

// The frame its kitchen is worked from.
constexpr long kPancakeHouseWorked = 800;

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
inline void Play(CPlayScript& play, const std::string& dir)
{
  for (int drag = 0; drag < kPancakeMapDrags; ++drag)
    play.Drag(160 + 25 * drag, kPancakeMapDragFrom, kPancakeMapDragTo);
  EnterLevelOneFromMap(play, 528, kPancakeHousePlay, dir);
  PancakeServeTwo(play, kPancakeHouseWorked);
  // Level one's frame was clicked 140 frames before its kitchen is worked.
  play.Shot(kPancakeHouseWorked - 140 + kLevelStartShown, dir + "/start1.png");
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
}

} // namespace PancakeHouseLevelOne
