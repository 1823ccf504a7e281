// Restaurant 25's level one, the diner's, as its end-to-end play plays it: for
// the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace DinerLevelOne {

constexpr int kDiner = 25;
// The soda machine's place in the diner's equipment file, as its record
// entry names it.
constexpr int kDinerSodaMachineSaveIndex = 4;
// The house stands at map x 9.2: sixteen short drags to the left, each one
// followed in full by the map, bring it into view with its red roof, its
// brown door and its play button.
constexpr SPoint kDinerDragFrom{1000, 300}, kDinerDragTo{778, 300};
constexpr int kDinerDrags = 16;
constexpr SPoint kDinerPlay{736, 575};
constexpr SSpot kDinerRoof{736, 270, {214, 64, 54, 255}}, kDinerDoor{736, 440, {110, 70, 40, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kDinerPlayGreen{705, 575, {40, 170, 60, 255}};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the
// glass under the soda machine's tap (a tap there takes it when full), the
// jet below the tap, the machine's lamp, and the guests with their tables.
constexpr SPoint kDinerSoda{658, 600}, kDinerJet{658, 535}, kDinerLamp{719, 461};
// The soda machine's bottle line (level 2): the entry left of the tap and
// the front position right of it, where the first bottle is taken.
constexpr SPoint kDinerBottleEntry{618, 612}, kDinerBottleFront{700, 612};
constexpr SRgba kDinerEmptyBottle{180, 188, 192, 255};
constexpr SPoint kDinerGuest1{460, 270}, kDinerTable1{460, 432};
constexpr SPoint kDinerGuest2{856, 270}, kDinerTable2{856, 432};
// The bare wall between the guests, where a carried item is let go.
constexpr SPoint kDinerWall{658, 200};
constexpr SRgba kDinerShakerGlass{232, 238, 242, 255}, kDinerCounterBack{176, 125, 93, 255};
constexpr SRgba kDinerEmptyGlass{220, 234, 240, 255}, kDinerSodaColour{106, 46, 26, 255};
constexpr SRgba kDinerJetColour{122, 56, 32, 255}, kDinerAlcove{58, 42, 42, 255};
constexpr SRgba kDinerLampIdle{110, 110, 120, 255}, kDinerLampLit{60, 220, 80, 255};
constexpr SRgba kDinerShine{255, 255, 255, 255}, kDinerBench{216, 156, 92, 255};
// The burger's way: the patty crate, the seasoning board's place (held to
// salt the patty), the stove's first plate, the buns and the plate.
constexpr SPoint kDinerCrate{100, 583}, kDinerBoard{258, 590}, kDinerStove1{402, 587};
constexpr SPoint kDinerBuns{986, 590}, kDinerPlate{863, 576};
// Where the pictures show: the patty on the board and on the stove's first
// plate, the bun and the patty on it on the plate.
constexpr SPoint kDinerBoardPatty{250, 590}, kDinerStovePatty{395, 587};
constexpr SPoint kDinerBun{863, 582}, kDinerBurgerPatty{863, 555};
constexpr SRgba kDinerRawPatty{230, 120, 130, 255}, kDinerGrilledPatty{110, 50, 30, 255};
constexpr SRgba kDinerPattyOnBun{120, 70, 40, 255};
constexpr SRgba kDinerBurner{58, 52, 56, 255}, kDinerBoardWood{190, 140, 90, 255};
constexpr SRgba kDinerBunColour{230, 180, 100, 255};

// Level one's map is shot at the first frame, its kitchen worked from the
// second.
constexpr long kDinerMapShot = 578;
constexpr long kDinerKitchen = 860;
constexpr long kDinerAfterPick = LevelOneAfterPick(kDinerMapShot, kDinerKitchen);

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
inline void Play(CPlayScript& play, const std::string& dir)
{
  for (int drag = 0; drag < kDinerDrags; ++drag)
    play.Drag(160 + 25 * drag, kDinerDragFrom, kDinerDragTo);
  EnterLevelOneFromMap(play, kDinerMapShot, kDinerPlay, dir);
  // A tap on the empty stove lays nothing: its patties come from the
  // board.
  play.Tap(862, kDinerStove1);
  // A patty from the crate onto the board, held there until salted and
  // so handed to the stove; a bun on the plate while it grills.
  play.Tap(870, kDinerCrate);
  play.Shot(878, dir + "/board.png");
  // Touched for a moment first, the board stops salting when let go.
  play.Hold(879, kDinerBoard, 4);
  play.Hold(885, kDinerBoard, 80);
  play.Shot(900, dir + "/salting.png");
  play.Tap(975, kDinerBuns);
  play.Shot(955, dir + "/filled.png");
  play.Shot(1000, dir + "/grilling.png");
  // The full glass carried to the wall and let go there flies back under
  // the tap, full still.
  play.Drag(1002, kDinerSoda, kDinerWall);
  play.Shot(1060, dir + "/glass-back.png");
  // Grilled, the patty is carried off and let go on the wall, and flies
  // back to the stove; then it goes onto the bun and the burger to the
  // first guest.
  play.Shot(1105, dir + "/grilled.png");
  play.Drag(1110, kDinerStove1, kDinerWall);
  play.Shot(1145, dir + "/patty-back.png");
  play.Drag(1150, kDinerStove1, kDinerPlate);
  play.Shot(1175, dir + "/burger.png");
  play.Drag(1180, kDinerPlate, kDinerGuest1);
  play.Shot(1225, dir + "/served.png");
  // The glass the machine filled meanwhile goes to the second guest once
  // that one orders; then both tables' coins are taken.
  play.Shot(1255, dir + "/refilled.png");
  play.Drag(1260, kDinerSoda, kDinerGuest2);
  play.Shot(1330, dir + "/served2.png");
  play.Tap(1340, kDinerTable1);
  // Coins still flying to a table are taken by a later tap.
  for (long frame : {1380, 1420, 1460})
    play.Tap(frame, kDinerTable2);
  play.Shot(1520, dir + "/collected.png");
  play.Shot(2030, dir + "/won.png");
}

} // namespace DinerLevelOne
