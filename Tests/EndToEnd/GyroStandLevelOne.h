// Restaurant 27's level one, the gyro stand's, as its end-to-end play plays
// it: for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace GyroStandLevelOne {

constexpr int kGyroStand = 27;
// The house stands at map x 5.2: eight short drags to the left, each one
// followed in full by the map, bring it into view with its red roof, its
// door's window and its play button.
constexpr SPoint kGyroStandDragFrom{1000, 300}, kGyroStandDragTo{778, 300};
constexpr SPoint kGyroStandPlay{1047, 575};
constexpr SSpot kGyroStandRoof{1074, 300, {214, 64, 54, 255}}, kGyroStandWindow{1047, 420, {167, 220, 245, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kGyroStandPlayGreen{1019, 575, {40, 170, 60, 255}};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the
// heaps (beside their zones' centres, which lie on the zones' diagonals),
// the grill's places, the pita oven's, the tzatziki maker's pot and its
// jars, the plates' stock and first plate, the wrapper's board and place,
// the contact grill, the guests and their tables.
constexpr SPoint kGyroStandMackerels{90, 575}, kGyroStandPotatoes{108, 424};
constexpr SPoint kGyroStandGrill[2] = {{233, 576}, {327, 576}};
constexpr SPoint kGyroStandOven{460, 576};
constexpr SPoint kGyroStandPot{1108, 414}, kGyroStandJars[2] = {{1058, 500}, {1158, 500}};
constexpr SPoint kGyroStandPlates{748, 670}, kGyroStandPlate{694, 569};
constexpr SPoint kGyroStandBoard{971, 650}, kGyroStandWrap{971, 576};
constexpr SPoint kGyroStandPress{1166, 583};
constexpr SPoint kGyroStandGuests[2] = {{460, 270}, {856, 270}};
constexpr SPoint kGyroStandTables[2] = {{460, 432}, {856, 432}};
// The juice dispenser on the wall between the window and the clock: its bay,
// where the cup stands under the tap, its red lever, and the stack of cups
// under it.
constexpr SPoint kGyroStandDispenserBay{245, 176}, kGyroStandLever{289, 154}, kGyroStandCups{245, 290};
constexpr SRgba kGyroStandJuice{245, 166, 35, 255}, kGyroStandBay{74, 78, 86, 255}, kGyroStandCup{238, 244, 248, 255};
constexpr SRgba kGyroStandWall{240, 225, 190, 255}, kGyroStandTile{251, 247, 238, 255};
constexpr SRgba kGyroStandRawPita{251, 243, 224, 255}, kGyroStandBakedPita{238, 196, 124, 255};
constexpr SRgba kGyroStandRawMackerel{143, 179, 201, 255}, kGyroStandGrilledMackerel{201, 138, 62, 255};
constexpr SRgba kGyroStandJar{250, 250, 242, 255}, kGyroStandJarLid{79, 143, 184, 255};
constexpr SRgba kGyroStandBoardPaper{247, 242, 230, 255}, kGyroStandLavash{242, 228, 196, 255};
constexpr SRgba kGyroStandRolledWrap{230, 196, 136, 255}, kGyroStandGrilledPotato{232, 180, 80, 255};
constexpr SRgba kGyroStandPressIdle{46, 51, 56, 255}, kGyroStandPressHot{148, 80, 43, 255};
// The counter's back edge, where the jars stand.
constexpr SRgba kGyroStandCounterEdge{183, 133, 104, 255};
constexpr SRgba kGyroStandBench{216, 156, 92, 255}, kGyroStandShine{255, 255, 255, 255};

// Level one's map is shot at the first frame, its kitchen worked from the
// second.
constexpr long kGyroStandMapShot = 368;
constexpr long kGyroStandKitchen = 650;
constexpr long kGyroStandAfterPick = LevelOneAfterPick(kGyroStandMapShot, kGyroStandKitchen);

// The guests at both places served from the frame: two mackerels onto the
// grill, a batch of tzatziki stirred and a lavash laid on the wrapping board
// while the pitas bake; the grilled mackerels onto a pita and the lavash, a
// potato onto the grill, the tzatziki from its full jar onto the pita: a
// gyro; the wrap pressed and swiped to roll it, the gyro to the first guest,
// the rolled wrap into the contact grill; a plate from the stock, the
// grilled potato onto it and to the second guest, then the pressed wrap;
// both tables cleared. Without the second, only the first guest's gyro is
// made.
inline void ServeGyroStandGuests(CPlayScript& play, long start, bool second)
{
  play.Drag(start, kGyroStandMackerels, kGyroStandGrill[0]);
  play.Tap(start + 40, kGyroStandPot);
  play.Drag(start + 160, kGyroStandGrill[0], kGyroStandOven);
  play.Drag(start + 220, kGyroStandJars[0], kGyroStandOven);
  play.Drag(start + 299, kGyroStandOven, kGyroStandGuests[0]);
  play.Tap(start + 550, kGyroStandTables[0]);
  if (!second)
    return;
  play.Drag(start + 20, kGyroStandMackerels, kGyroStandGrill[1]);
  play.Tap(start + 50, kGyroStandBoard);
  play.Drag(start + 180, kGyroStandGrill[1], kGyroStandWrap);
  play.Drag(start + 200, kGyroStandPotatoes, kGyroStandGrill[0]);
  play.Drag(start + 250, kGyroStandWrap, {kGyroStandWrap.x + 120, kGyroStandWrap.y});
  play.Drag(start + 320, kGyroStandWrap, kGyroStandPress);
  play.Tap(start + 350, kGyroStandPlates);
  play.Drag(start + 370, kGyroStandGrill[0], kGyroStandPlate);
  play.Drag(start + 400, kGyroStandPlate, kGyroStandGuests[1]);
  play.Drag(start + 480, kGyroStandPress, kGyroStandGuests[1]);
  play.Tap(start + 570, kGyroStandTables[1]);
}

// Level one's first guest also wants a cup of orange juice: a cup from the
// stack set in the dispenser's bay, its lever turned on, turned off once the
// cup is full, and the cup carried to her after her gyro.
inline void ServeGyroStandJuice(CPlayScript& play, long start)
{
  play.Drag(start + 60, kGyroStandCups, {kGyroStandDispenserBay.x, kGyroStandDispenserBay.y + 29});
  play.Tap(start + 80, kGyroStandLever);
  play.Tap(start + 270, kGyroStandLever);
  play.Drag(start + 420, kGyroStandDispenserBay, kGyroStandGuests[0]);
}

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
inline void Play(CPlayScript& play, const std::string& dir)
{
  for (long frame = 160; frame <= 335; frame += 25)
    play.Drag(frame, kGyroStandDragFrom, kGyroStandDragTo);
  EnterLevelOneFromMap(play, kGyroStandMapShot, kGyroStandPlay, dir);
  ServeGyroStandGuests(play, kGyroStandKitchen, true);
  ServeGyroStandJuice(play, kGyroStandKitchen);
  play.Shot(kGyroStandKitchen + 78, dir + "/cup.png");
  play.Shot(kGyroStandKitchen + 260, dir + "/juice.png");
  play.Shot(730, dir + "/grilling.png");
  play.Shot(790, dir + "/grilled.png");
  play.Shot(845, dir + "/tzatziki.png");
  play.Shot(890, dir + "/assembled.png");
  play.Shot(960, dir + "/rolled.png");
  play.Shot(990, dir + "/pressing.png");
  play.Shot(1045, dir + "/plated.png");
  play.Shot(1190, dir + "/served.png");
  play.Shot(1390, dir + "/collected.png");
  play.Shot(1770, dir + "/won.png");
}

} // namespace GyroStandLevelOne
