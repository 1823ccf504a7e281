// Restaurant 32's level one, the taqueria's, as its end-to-end play plays it:
// for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace TaqueriaLevelOne {

constexpr int kTaqueria = 32;
// The house stands at map x 10.2, three units right of the tea house:
// seventeen short drags to the left, each one followed in full by the map,
// bring it into view with its play button.
constexpr SPoint kTaqueriaDragFrom{1000, 300}, kTaqueriaDragTo{778, 300};
constexpr int kTaqueriaDrags = 17;
constexpr SPoint kTaqueriaPlay{871, 575};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v), each
// tap beside its zone's centre, which lies on the zone's diagonal: the
// griddle's bowls (the tortillas, the cheese, the beans and the beef, whose
// tap closes the recipe) and its two places, the table's rice pot and its
// two plates, the guests with their tables, and the trash bin.
constexpr SPoint kTaqueriaTortillas{129, 695}, kTaqueriaCheese{219, 695}, kTaqueriaBeans{309, 695}, kTaqueriaBeef{399, 695};
constexpr SPoint kTaqueriaGriddle[2] = {{183, 551}, {363, 551}};
constexpr SPoint kTaqueriaRicePot{777, 688};
constexpr SPoint kTaqueriaPlates[2] = {{705, 565}, {849, 565}};
constexpr SPoint kTaqueriaGuests[2] = {{460, 270}, {856, 270}};
constexpr SPoint kTaqueriaTables[2] = {{460, 432}, {856, 432}};
constexpr SPoint kTaqueriaTrash{1137, 569};
// The nacho machine between the table and the bin, and the basket it warms
// in front of it.
constexpr SPoint kTaqueriaNachoMachine{986, 540}, kTaqueriaNachos{986, 648};
// The machine's cheese pump, its basket's green and the chips' cheese in
// front of it, and the basket as the first guest orders it beside the plate.
constexpr SPoint kTaqueriaNachoPump{986, 512}, kTaqueriaNachoCheese{975, 642}, kTaqueriaNachosOrdered{612, 100};
constexpr SRgba kTaqueriaPumpOrange{240, 138, 28, 255}, kTaqueriaBasketGreen{47, 122, 58, 255};
constexpr SRgba kTaqueriaCounterEdge{203, 208, 215, 255};
// The ginger-ale tap's glass under its spout, a point low in it, the
// stream between the spout and the glass, and the glass as the second guest
// orders it beside the plate.
constexpr SPoint kTaqueriaAle{533, 600}, kTaqueriaAleLow{533, 622}, kTaqueriaAleStream{533, 545};
constexpr SPoint kTaqueriaAleOrdered{1008, 110};
constexpr SRgba kTaqueriaAleAmber{224, 160, 48, 255}, kTaqueriaGlassPale{219, 233, 238, 255};
constexpr SRgba kTaqueriaAleStreamGold{232, 176, 64, 255}, kTaqueriaAlcove{74, 52, 38, 255};
// The adobo blender on the tiles at the left, its base's button and its
// jars, a point low in each jar, and the oven between the benches with the
// middle of its chicken half (above the door folded down): raw behind the
// smoked glass, glowing once roasted, or the empty chamber.
constexpr SPoint kTaqueriaBlenderBase{110, 478}, kTaqueriaBlenderJars{104, 420};
constexpr SPoint kTaqueriaJarLow[2] = {{50, 445}, {140, 445}};
constexpr SPoint kTaqueriaOvenPlace{658, 456}, kTaqueriaOvenChicken{651, 452};
constexpr SRgba kTaqueriaJarGlass{216, 236, 242, 255}, kTaqueriaJarWhirl{176, 48, 30, 255};
constexpr SRgba kTaqueriaAdobo{142, 36, 22, 255}, kTaqueriaRawBehindGlass{156, 134, 127, 255};
constexpr SRgba kTaqueriaOvenEmpty{46, 41, 42, 255}, kTaqueriaRoasted{200, 120, 42, 255};
// The roasted chicken on the first plate's rice.
constexpr SPoint kTaqueriaPlatedChicken{688, 537};
constexpr SSpot kTaqueriaRoof{871, 270, {214, 64, 54, 255}}, kTaqueriaDoor{871, 440, {110, 70, 40, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kTaqueriaPlayGreen{840, 575, {40, 170, 60, 255}};
// Where the pictures show: the middle of each griddle place, the sign above
// the griddle, a plate's middle and, left of its beef, its cheese or beans.
constexpr SPoint kTaqueriaPlace[2] = {{172, 540}, {352, 540}};
constexpr SPoint kTaqueriaSign{262, 446};
constexpr SPoint kTaqueriaPlateMiddle[2] = {{694, 550}, {838, 550}};
constexpr SPoint kTaqueriaFilling[2] = {{658, 544}, {802, 544}};
constexpr SRgba kTaqueriaHotPlate{42, 42, 46, 255}, kTaqueriaSignBoard{242, 226, 192, 255};
constexpr SRgba kTaqueriaCheeseYellow{246, 210, 58, 255}, kTaqueriaBeansBrown{122, 62, 34, 255};
constexpr SRgba kTaqueriaBeefRed{168, 64, 46, 255}, kTaqueriaRawTortilla{240, 220, 160, 255};
// A grilled tortilla glows orange on the hot plate.
constexpr SRgba kTaqueriaGrilledGlow{255, 145, 0, 255};
constexpr SRgba kTaqueriaCarriedTortilla{216, 154, 60, 255}, kTaqueriaCounter{173, 121, 89, 255};
constexpr SRgba kTaqueriaPlateWhite{248, 248, 244, 255}, kTaqueriaRice{251, 251, 242, 255};
constexpr SRgba kTaqueriaBench{216, 156, 92, 255}, kTaqueriaShine{255, 255, 255, 255};
constexpr SRgba kTaqueriaResult{250, 200, 40, 255};
// The adobo blender's robot beside it, above the griddle's sign: its gem
// price on the offer, its teal body and its amber eye; the blender's save
// index.
constexpr int kTaqueriaRobotGems = 5, kTaqueriaBlenderIndex = 5;
constexpr SPoint kTaqueriaRobotBody{262, 374}, kTaqueriaRobotEye{256, 351};
constexpr SRgba kTaqueriaRobotTeal{42, 157, 143, 255}, kTaqueriaRobotEyeAmber{255, 176, 80, 255};

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
inline void Play(CPlayScript& play, const std::string& dir)
{
  for (int drag = 0; drag < kTaqueriaDrags; ++drag)
    play.Drag(160 + 25 * drag, kTaqueriaDragFrom, kTaqueriaDragTo);
  EnterLevelOneFromMap(play, 600, kTaqueriaPlay, dir);
  // A quesadilla tapped together on the first place, a burrito on the
  // second; rice laid on both plates.
  play.Tap(880, kTaqueriaTortillas);
  play.Tap(886, kTaqueriaCheese);
  play.Shot(891, dir + "/cheese-picked.png");
  play.Tap(892, kTaqueriaBeef);
  play.Shot(897, dir + "/grilling.png");
  play.Tap(904, kTaqueriaTortillas);
  play.Tap(910, kTaqueriaBeans);
  play.Tap(916, kTaqueriaBeef);
  play.Tap(924, kTaqueriaRicePot);
  play.Tap(930, kTaqueriaRicePot);
  // The nacho machine warms a basket while the tortillas grill.
  play.Shot(935, dir + "/nachos-before.png");
  play.Tap(940, kTaqueriaNachoMachine);
  // The blender's base starts its first jar.
  play.Tap(946, kTaqueriaBlenderBase);
  play.Shot(950, dir + "/nachos-warming.png");
  play.Shot(952, dir + "/blending.png");
  // Meanwhile the tap pours its first glass, filling in the last second.
  play.Shot(1000, dir + "/ale-empty.png");
  play.Shot(1030, dir + "/grilled.png");
  play.Shot(1060, dir + "/ale-pouring.png");
  // Each grilled one laid on a plate's rice and carried to its guest.
  play.Drag(1035, kTaqueriaGriddle[0], kTaqueriaPlates[0]);
  play.Shot(1046, dir + "/carried.png");
  play.Drag(1055, kTaqueriaGriddle[1], kTaqueriaPlates[1]);
  play.Shot(1075, dir + "/plated.png");
  // Blended, the jar's chicken goes into the oven.
  play.Shot(1072, dir + "/blended.png");
  play.Tap(1074, kTaqueriaBlenderJars);
  play.Shot(1078, dir + "/roasting.png");
  play.Drag(1080, kTaqueriaPlates[0], kTaqueriaGuests[0]);
  play.Shot(1095, dir + "/nachos-ordered.png");
  play.Drag(1100, kTaqueriaNachos, kTaqueriaGuests[0]);
  play.Shot(1108, dir + "/nachos-carried.png");
  play.Shot(1160, dir + "/first-served.png");
  // The second guest sits down later: the burrito waits on its plate;
  // the tap's glass of ginger ale goes with it.
  play.Shot(1205, dir + "/ale-ordered.png");
  play.Drag(1210, kTaqueriaPlates[1], kTaqueriaGuests[1]);
  play.Drag(1230, kTaqueriaAle, kTaqueriaGuests[1]);
  play.Shot(1238, dir + "/ale-carried.png");
  play.Shot(1300, dir + "/served.png");
  play.Tap(1310, kTaqueriaTables[0]);
  play.Tap(1330, kTaqueriaTables[1]);
  // Rice laid on a plate by mistake is thrown into the bin.
  play.Tap(1350, kTaqueriaRicePot);
  play.Shot(1380, dir + "/mistaken.png");
  play.Drag(1385, kTaqueriaPlates[0], kTaqueriaTrash);
  play.Shot(1480, dir + "/collected.png");
  // The third guest, in the first one's place, orders the roasted
  // chicken: laid on a plate's rice, carried to it, its coins taken.
  play.Tap(1490, kTaqueriaRicePot);
  play.Drag(1500, kTaqueriaOvenPlace, kTaqueriaPlates[0]);
  play.Shot(1520, dir + "/chicken-plated.png");
  play.Drag(1525, kTaqueriaPlates[0], kTaqueriaGuests[0]);
  play.Shot(1545, dir + "/chicken-carried.png");
  play.Tap(1600, kTaqueriaTables[0]);
  play.Shot(1890, dir + "/won.png");
}

} // namespace TaqueriaLevelOne
