// Restaurant 26's level one, the candy shop's, as its end-to-end play plays
// it: for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace CandyShopLevelOne {

constexpr int kCandyShop = 26;
// The task of balloons lost, fourth in the restaurant's table.
constexpr int kCandyShopBalloonTask = 3;
// The house stands at map x 4.2: seven short drags to the left, each one
// followed in full by the map, bring it into view with its red roof and its
// play button.
constexpr SPoint kCandyShopDragFrom{1000, 300}, kCandyShopDragTo{778, 300};
constexpr SPoint kCandyShopPlay{905, 575};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the mass
// crate (beside its zone's centre, which lies on the zone's diagonal and so
// is no hit), the press's two places, the caramel pot's first drip, the
// freezer's two compartments, the blender, the guests and their tables.
constexpr SPoint kCandyShopMass{129, 587};
constexpr SPoint kCandyShopPress[2] = {{316, 583}, {424, 583}};
constexpr SPoint kCandyShopCaramel{568, 583};
constexpr SPoint kCandyShopFreezer[2] = {{784, 590}, {892, 590}};
constexpr SPoint kCandyShopBlender{244, 403};
// The balloon box left of the pump, the pump, the balloon blown above its
// nozzle, and the bare wall between the guests where a balloon is let go.
constexpr SPoint kCandyShopBalloonBox{50, 439}, kCandyShopPump{143, 380}, kCandyShopBalloon{136, 300};
constexpr SPoint kCandyShopLetGo{660, 230};
constexpr SRgba kCandyShopBalloonRed{224, 40, 58, 255};
constexpr SPoint kCandyShopGuest[2] = {{460, 270}, {856, 270}};
constexpr SPoint kCandyShopTables[2] = {{460, 428}, {856, 428}};
// The tabletop right of the second table: its wrapper pile, its two plates
// and the wrapped bar's cream label on the first.
constexpr SPoint kCandyShopWrappers{1008, 450};
constexpr SPoint kCandyShopPlates[2] = {{1094, 450}, {1188, 450}};
constexpr SPoint kCandyShopLabel{1084, 442};
constexpr SRgba kCandyShopWrapperBlue{58, 127, 212, 255}, kCandyShopBoard{201, 143, 82, 255};
constexpr SRgba kCandyShopLabelCream{251, 246, 232, 255};
// The won result's replay button.
constexpr SPoint kCandyShopReplay{510, 480};
constexpr SRgba kCandyShopPressSlot{59, 34, 22, 255}, kCandyShopChocolate{138, 80, 48, 255};
constexpr SRgba kCandyShopCaramelStripe{224, 154, 40, 255}, kCandyShopCompartment{140, 196, 230, 255};
constexpr SRgba kCandyShopActiveLight{48, 200, 80, 255}, kCandyShopIdleLight{138, 148, 154, 255};
constexpr SRgba kCandyShopWall{240, 225, 190, 255}, kCandyShopBench{216, 156, 92, 255};

// Level one's map is shot at the first frame, its kitchen worked from the
// second.
constexpr long kCandyShopMapShot = 338;
constexpr long kCandyShopKitchen = 620;
constexpr long kCandyShopAfterPick = LevelOneAfterPick(kCandyShopMapShot, kCandyShopKitchen);

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
inline void Play(CPlayScript& play, const std::string& dir)
{
  for (long frame = 160; frame <= 310; frame += 25)
    play.Drag(frame, kCandyShopDragFrom, kCandyShopDragTo);
  EnterLevelOneFromMap(play, kCandyShopMapShot, kCandyShopPlay, dir);
  // Mass and caramel on each place of the press.
  play.Drag(620, kCandyShopMass, kCandyShopPress[0]);
  play.Drag(650, kCandyShopCaramel, kCandyShopPress[0]);
  play.Drag(680, kCandyShopMass, kCandyShopPress[1]);
  play.Drag(710, kCandyShopCaramel, kCandyShopPress[1]);
  play.Shot(740, dir + "/pressing.png");
  // A balloon blown while the press works, carried to the bare wall and
  // let go there: lost to the bin, which takes its price. The next one is
  // for the first guest.
  play.Tap(742, kCandyShopBalloonBox);
  play.Shot(800, dir + "/blowing.png");
  play.Shot(840, dir + "/blown.png");
  play.Drag(842, kCandyShopPump, kCandyShopLetGo);
  play.Shot(864, dir + "/lost.png");
  play.Tap(862, kCandyShopBalloonBox);
  play.Shot(866, dir + "/pressed.png");
  // The first bar to the first guest, the second kept in the freezer, then
  // taken out for the second guest with a milkshake.
  play.Drag(870, kCandyShopPress[0], kCandyShopGuest[0]);
  play.Drag(900, kCandyShopPress[1], kCandyShopFreezer[0]);
  play.Tap(920, kCandyShopWrappers);
  play.Shot(930, dir + "/frozen.png");
  play.Drag(932, kCandyShopFreezer[0], kCandyShopPlates[0]);
  play.Shot(950, dir + "/wrapped.png");
  play.Drag(952, kCandyShopPlates[0], kCandyShopGuest[1]);
  play.Drag(970, kCandyShopBlender, kCandyShopGuest[1]);
  play.Shot(981, dir + "/shake.png");
  play.Drag(990, kCandyShopPump, kCandyShopGuest[0]);
  play.Shot(1040, dir + "/served.png");
  play.Tap(1050, kCandyShopTables[0]);
  play.Tap(1070, kCandyShopTables[1]);
  play.Shot(1240, dir + "/collected.png");
  play.Shot(1640, dir + "/won.png");
}

} // namespace CandyShopLevelOne
