// Restaurant 14's level one, the salad bar's, as its end-to-end play plays it:
// for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace SaladBarLevelOne {

constexpr int kSaladBar = 14;
// The house stands at map x 15.2, two units right of the rice bar:
// twenty-six short drags to the left, each one followed in full by the
// map, bring it into view.
constexpr SPoint kSaladBarDragFrom{1000, 300}, kSaladBarDragTo{778, 300};
constexpr int kSaladBarDrags = 26;
constexpr SPoint kSaladBarPlay{708, 575};
constexpr SSpot kSaladBarRoof{708, 270, {214, 64, 54, 255}}, kSaladBarDoor{708, 440, {110, 70, 40, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kSaladBarPlayGreen{680, 575, {40, 170, 60, 255}};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v), each
// tap beside its zone's centre: the bowls of lettuce and tomatoes, the
// oven and its two trays, the bowls' stack and the two bowls, the guests
// and their tables.
constexpr SPoint kSaladBarLettuce{122, 580}, kSaladBarTomatoes{284, 580};
constexpr SPoint kSaladBarOven{536, 600}, kSaladBarTrays[2] = {{478, 566}, {594, 566}};
constexpr SPoint kSaladBarStack{997, 668}, kSaladBarBowls[2] = {{932, 566}, {1062, 566}};
constexpr SPoint kSaladBarGuests[2] = {{460, 270}, {856, 270}}, kSaladBarTables[2] = {{460, 432}, {856, 432}};
// A tray's croutons and the dark oven behind an empty one; in a bowl, its
// lettuce above the middle, a tomato slice left of it and the croutons
// right of it, or the counter when nothing is there.
constexpr SPoint kSaladBarTrayCroutons[2] = {{474, 578}, {590, 578}};
constexpr SPoint kSaladBarBowlLettuce[2] = {{930, 566}, {1060, 566}}, kSaladBarBowlTomato[2] = {{905, 548}, {1035, 548}};
constexpr SPoint kSaladBarBowlCroutons[2] = {{948, 543}, {1078, 543}}, kSaladBarBowlMiddle[2] = {{928, 580}, {1058, 580}};
constexpr SRgba kSaladBarCrouton{230, 182, 90, 255}, kSaladBarOvenDark{60, 58, 56, 255};
constexpr SRgba kSaladBarLettuceGreen{108, 191, 60, 255}, kSaladBarTomatoRed{224, 57, 46, 255};
constexpr SRgba kSaladBarCounter{174, 122, 89, 255}, kSaladBarBowlWhite{244, 246, 248, 255};
// The ice maker, whose tap drops ice into the blender, and the
// blender's jug, tapped to pour the smoothie; a spot low in the jug: glass
// while empty, whirling pink at work, smoothie pink when done.
constexpr SPoint kSaladBarIceMaker{712, 590}, kSaladBarJug{809, 547}, kSaladBarJugLow{809, 591};
constexpr SRgba kSaladBarJugGlass{220, 238, 244, 255}, kSaladBarWhirl{240, 138, 160, 255};
constexpr SRgba kSaladBarSmoothie{238, 124, 149, 255};
// The ice maker's robot: its gem price on the offer, its visor above the
// machine, and the three cubes it makes on the machine's lid.
constexpr int kSaladBarRobotGems = 5, kSaladBarIceMakerIndex = 3;
constexpr SPoint kSaladBarRobotVisor{712, 445}, kSaladBarCubes[3] = {{694, 517}, {712, 517}, {730, 517}};
constexpr SRgba kSaladBarRobotBlue{31, 95, 143, 255}, kSaladBarCube{191, 230, 248, 255};
constexpr SRgba kSaladBarShine{255, 255, 255, 255}, kSaladBarBench{216, 156, 92, 255}, kSaladBarResult{250, 200, 40, 255};

// Level one's two guests served from the frame the kitchen is worked.
inline void SaladBarServeTwo(CPlayScript& play, long t)
{
  // Two bowls laid, lettuce and then tomatoes dragged into each.
  play.Tap(t, kSaladBarStack);
  play.Tap(t + 15, kSaladBarStack);
  play.Drag(t + 30, kSaladBarLettuce, kSaladBarBowls[0]);
  play.Drag(t + 50, kSaladBarLettuce, kSaladBarBowls[1]);
  play.Drag(t + 70, kSaladBarTomatoes, kSaladBarBowls[0]);
  play.Drag(t + 90, kSaladBarTomatoes, kSaladBarBowls[1]);
  // The first tray's croutons taken from the tray, the second's by a tap
  // on the oven, each onto a bowl.
  play.Drag(t + 110, kSaladBarTrays[0], kSaladBarBowls[0]);
  play.Drag(t + 130, kSaladBarOven, kSaladBarBowls[1]);
  play.Drag(t + 150, kSaladBarBowls[0], kSaladBarGuests[0]);
  // Ice into the blender, which whirls it into a smoothie.
  play.Tap(t + 168, kSaladBarIceMaker);
  // The second guest has sat down by then and orders a salad and a
  // smoothie: the salad is carried first, then the smoothie poured from
  // the full jug.
  play.Drag(t + 340, kSaladBarBowls[1], kSaladBarGuests[1]);
  play.Drag(t + 360, kSaladBarJug, kSaladBarGuests[1]);
  play.Tap(t + 430, kSaladBarTables[0]);
  play.Tap(t + 450, kSaladBarTables[1]);
}

// The frame its kitchen is worked from.
constexpr long kSaladBarWorked = 1100;

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
inline void Play(CPlayScript& play, const std::string& dir)
{
  for (int drag = 0; drag < kSaladBarDrags; ++drag)
    play.Drag(160 + 25 * drag, kSaladBarDragFrom, kSaladBarDragTo);
  EnterLevelOneFromMap(play, 820, kSaladBarPlay, dir);
  SaladBarServeTwo(play, kSaladBarWorked);
  // Level one's frame was clicked 148 frames before its kitchen is worked.
  play.Shot(kSaladBarWorked - 148 + kLevelStartShown, dir + "/start1.png");
  play.Shot(1208, dir + "/dressed.png");
  play.Shot(1228, dir + "/one-topped.png");
  play.Shot(1248, dir + "/topped.png");
  play.Shot(1300, dir + "/blending.png");
  play.Shot(1330, dir + "/first-served.png");
  play.Shot(1436, dir + "/blended.png");
  play.Shot(1458, dir + "/salad-served.png");
  play.Shot(1490, dir + "/smoothie-served.png");
  play.Shot(1520, dir + "/served.png");
  play.Shot(1690, dir + "/collected.png");
  play.Shot(2140, dir + "/won.png");
}

} // namespace SaladBarLevelOne
