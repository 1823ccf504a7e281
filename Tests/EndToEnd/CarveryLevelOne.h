// Restaurant 18's level one, the carvery's, as its end-to-end play plays it:
// for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace CarveryLevelOne {

constexpr int kCarvery = 18;
// The house stands at map x 18.2: thirty-one short drags to the left, each
// one followed in full by the map, bring it into view.
constexpr SPoint kCarveryDragFrom{1000, 300}, kCarveryDragTo{778, 300};
constexpr int kCarveryDrags = 31;
constexpr SPoint kCarveryPlay{696, 575};
constexpr SSpot kCarveryRoof{696, 270, {214, 64, 54, 255}}, kCarveryDoor{696, 440, {110, 70, 40, 255}};
constexpr SSpot kCarveryPlayGreen{667, 575, {40, 170, 60, 255}};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the
// wood pile and the roast heap at the left, the oven's first door, the
// carver's slicer and its first slice, the bread stock and the first plate,
// the cider barrel and its mug, the guests and their tables.
constexpr SPoint kCarveryWood{86, 662}, kCarveryHeap{86, 533};
constexpr SPoint kCarveryDoor1{233, 558}, kCarverySlicer{503, 576}, kCarverySlice1{582, 576};
constexpr SPoint kCarverySlice2{632, 576};
constexpr SPoint kCarveryBread{813, 673}, kCarveryPlate1{748, 569};
constexpr SPoint kCarveryBarrel{1108, 511}, kCarveryMug{1108, 612};
// The firebox below the doors, and a spot of its middle-sized fire beside
// the smallest.
constexpr SPoint kCarveryFirebox{298, 662}, kCarverySmallFire{298, 668}, kCarveryMiddleFire{278, 668};
constexpr SPoint kCarveryGuests[2] = {{460, 270}, {856, 270}}, kCarveryTables[2] = {{460, 432}, {856, 432}};
constexpr SRgba kCarveryMouth{42, 26, 20, 255}, kCarveryIron{74, 78, 88, 255}, kCarveryGlow{232, 128, 30, 255};
constexpr SRgba kCarveryBlade{122, 128, 140, 255}, kCarveryBoard{216, 178, 122, 255}, kCarveryRawPink{238, 156, 156, 255};
constexpr SRgba kCarveryBaked{138, 74, 34, 255}, kCarverySliceRed{176, 96, 58, 255}, kCarveryBreadGold{232, 194, 122, 255};
constexpr SRgba kCarveryPlateWhite{238, 241, 245, 255}, kCarveryGlass{238, 244, 248, 255}, kCarveryCider{224, 160, 32, 255};
constexpr SRgba kCarveryFlame{240, 90, 26, 255}, kCarveryFlameCore{255, 208, 64, 255};
// The cider tap's robot beside the barrel: its gem price on the offer, its
// copper body and its green eye; the tap's save index.
constexpr int kCarveryRobotGems = 5, kCarveryTapIndex = 5;
constexpr SPoint kCarveryRobotBody{1228, 560}, kCarveryRobotEye{1221, 532};
constexpr SRgba kCarveryRobotCopper{200, 120, 60, 255}, kCarveryRobotEyeGreen{112, 240, 160, 255};
constexpr SRgba kCarveryShine{255, 255, 255, 255}, kCarveryBench{216, 156, 92, 255}, kCarveryResult{250, 200, 40, 255};

// Level one's map is shot at the first frame, its kitchen worked from the
// second.
constexpr long kCarveryMapShot = 960;
constexpr long kCarveryKitchen = 1240;
constexpr long kCarveryAfterPick = LevelOneAfterPick(kCarveryMapShot, kCarveryKitchen);

// Both guests served from the frame: the log heats the oven while the tap
// pours and the roast goes in; the door shuts over it, bread is laid; the
// firebox, shut by the pile once its log had landed, opened on the fire the
// log feeds, then shut again; the door opens again once the roast has
// baked; the baked roast carved, a slice laid on the bread, the sandwich
// and the full mug served, the coins taken, the last 470 frames on. The
// roast's other slice is left on the carver. With the tap's robot bought the
// barrel is never tapped: the robot keeps the mug filling.
inline void ServeCarveryGuests(CPlayScript& play, long start, bool robot = false)
{
  play.Tap(start, kCarveryWood);
  if (!robot)
    play.Tap(start + 40, kCarveryBarrel);
  play.Drag(start + 50, kCarveryHeap, kCarveryDoor1);
  play.Tap(start + 75, kCarveryDoor1);
  play.Tap(start + 85, kCarveryBread);
  play.Tap(start + 95, kCarveryFirebox);
  play.Tap(start + 140, kCarveryFirebox);
  play.Tap(start + 220, kCarveryDoor1);
  play.Drag(start + 250, kCarveryDoor1, kCarverySlicer);
  play.Drag(start + 335, kCarverySlice1, kCarveryPlate1);
  play.Drag(start + 360, kCarveryPlate1, kCarveryGuests[0]);
  play.Drag(start + 380, kCarveryMug, kCarveryGuests[1]);
  play.Tap(start + 450, kCarveryTables[0]);
  play.Tap(start + 470, kCarveryTables[1]);
}

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
// Answers its start frame.
inline long Play(CPlayScript& play, const std::string& dir)
{
  for (int drag = 0; drag < kCarveryDrags; ++drag)
    play.Drag(160 + 25 * drag, kCarveryDragFrom, kCarveryDragTo);
  EnterLevelOneFromMap(play, kCarveryMapShot, kCarveryPlay, dir);
  const long start = kCarveryKitchen;
  ServeCarveryGuests(play, start);
  play.Shot(start + 70, dir + "/roast-in.png");
  play.Shot(start + 110, dir + "/baking.png");
  play.Shot(start + 135, dir + "/fire.png");
  play.Shot(start + 240, dir + "/baked.png");
  play.Shot(start + 280, dir + "/carving.png");
  play.Shot(start + 355, dir + "/laid.png");
  play.Shot(start + 440, dir + "/served.png");
  play.Shot(start + 600, dir + "/collected.png");
  play.Shot(start + 1040, dir + "/won.png");
  return start;
}

} // namespace CarveryLevelOne
