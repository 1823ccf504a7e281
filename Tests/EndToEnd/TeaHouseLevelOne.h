// Restaurant 29's level one, the tea house's, as its end-to-end play plays it:
// for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace TeaHouseLevelOne {

constexpr int kTeaHouse = 29;
// The house stands at map x 7.2, five units right of the grill house:
// twelve short drags to the left, each one followed in full by the map,
// bring it into view with its red roof, its brown door and its play button.
constexpr SPoint kTeaHouseDragFrom{1000, 300}, kTeaHouseDragTo{778, 300};
constexpr int kTeaHouseDrags = 12;
constexpr SPoint kTeaHousePlay{892, 575};
constexpr SSpot kTeaHouseRoof{892, 270, {214, 64, 54, 255}}, kTeaHouseDoor{892, 440, {110, 70, 40, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kTeaHousePlayGreen{860, 575, {40, 170, 60, 255}};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the
// dough bowl, the board's lowest spot, a swipe up the board, the table's
// cake-base stock and first plate, the oven's and the warmer's first
// places, the tea pot (a tap takes its highest full cup), and the second
// and first guests with their tables.
constexpr SPoint kTeaHouseBowl{64, 571}, kTeaHouseLowestSpot{208, 665};
constexpr SPoint kTeaHouseSwipeFrom{208, 688}, kTeaHouseSwipeTo{208, 508};
constexpr SPoint kTeaHouseStock{478, 677}, kTeaHousePlate{424, 576};
constexpr SPoint kTeaHouseOven{694, 590}, kTeaHouseWarmer{939, 590};
constexpr SPoint kTeaHousePot{1205, 408}, kTeaHouseGuest{856, 270}, kTeaHouseTable{856, 432};
constexpr SPoint kTeaHouseGuest1{460, 270}, kTeaHouseTable1{460, 432};
// A round ball stands above its spot's middle; a rolled sheet lies wide
// across it.
constexpr SPoint kTeaHouseBallTop{208, 591}, kTeaHouseSheetEdge{168, 607}, kTeaHouseLowestEdge{168, 665};
constexpr SRgba kTeaHouseDough{244, 223, 180, 255}, kTeaHouseBoard{220, 178, 122, 255};
constexpr SRgba kTeaHouseCakeBase{224, 168, 80, 255};
constexpr SRgba kTeaHouseWarmerInside{240, 200, 144, 255}, kTeaHouseWall{240, 225, 190, 255};
constexpr SRgba kTeaHouseBakedDough{184, 100, 44, 255}, kTeaHouseShine{255, 255, 255, 255};
constexpr SRgba kTeaHouseBench{216, 156, 92, 255};
// Below a shut oven door its body shows; an open door lies over it.
constexpr SRgba kTeaHouseOvenFoot{155, 103, 57, 255};
// The pot's highest cup, and the top of a cup: tea, or the white of an
// empty cup.
constexpr SPoint kTeaHouseLastCupTop{1151, 439}, kTeaHouseMiddleCupTop{1079, 439};
constexpr SRgba kTeaHouseTea{168, 96, 44, 255}, kTeaHouseCupWhite{250, 250, 250, 255};
// A carried cake's base lies under the mouse, above the finger.
constexpr SPoint kTeaHouseCarriedAt{626, 586};
constexpr int kTeaHouseFingerLift = 36;
// The cookie oven on the wall between the window and the clock, its two
// cookies behind the glass door (their middles, between the chips), and the
// cookie in the second guest's bubble beside the tea.
constexpr SPoint kTeaHouseCookieOven{245, 300}, kTeaHouseCookies[2] = {{213, 323}, {257, 323}};
constexpr SPoint kTeaHouseBubbleCookie{1007, 100};
constexpr SRgba kTeaHouseCookie{216, 154, 72, 255}, kTeaHouseOvenDoor{58, 48, 36, 255};
// The rolling pin's robot over the bowl: its gem price on the offer, its
// pink body and its yellow eye; the pin's save index.
constexpr int kTeaHouseRobotGems = 5, kTeaHousePinIndex = 0;
constexpr SPoint kTeaHouseRobotBody{64, 450}, kTeaHouseRobotEye{54, 420};
constexpr SRgba kTeaHouseRobotPink{200, 106, 154, 255}, kTeaHouseRobotEyeYellow{248, 224, 112, 255};

// Level one's map is shot at the first frame, its kitchen worked from the
// second.
constexpr long kTeaHouseMapShot = 478;
constexpr long kTeaHouseKitchen = 760;
constexpr long kTeaHouseAfterPick = LevelOneAfterPick(kTeaHouseMapShot, kTeaHouseKitchen);

// The guests at both places served from the frame: a tap on the bowl lays a
// ball on each spot, a swipe up the board rolls them flat in the pin's
// second, and the lowest sheet is laid on the cake base the stock's tap put
// on the first plate; the cake baked for two seconds, moved to the warmer
// and from there to the first guest; a cup of tea carried to the second;
// both tables' coins taken. Without the second, only the cake is served.
// With the cookie, the cookie oven is tapped and one of its cookies goes to
// the second guest before the tea. With the pin's robot bought the bowl is
// neither tapped nor the board swiped: the robot's sheet is taken off the
// board.
inline void ServeTeaHouseGuests(CPlayScript& play, long start, bool second, bool cookie = false, bool robot = false)
{
  if (!robot) {
    play.Tap(start, kTeaHouseBowl);
    play.Drag(start + 15, kTeaHouseSwipeFrom, kTeaHouseSwipeTo);
  }
  play.Tap(start + 60, kTeaHouseStock);
  play.Drag(start + 100, kTeaHouseLowestSpot, kTeaHousePlate);
  play.Drag(start + 130, kTeaHousePlate, kTeaHouseOven);
  play.Drag(start + 280, kTeaHouseOven, kTeaHouseWarmer);
  play.Drag(start + 345, kTeaHouseWarmer, kTeaHouseGuest1);
  play.Tap(start + 485, kTeaHouseTable1);
  if (!second)
    return;
  if (cookie) {
    play.Tap(start + 200, kTeaHouseCookieOven);
    play.Drag(start + 370, kTeaHouseCookies[0], kTeaHouseGuest);
  }
  play.Drag(start + 395, kTeaHousePot, kTeaHouseGuest);
  play.Tap(start + 505, kTeaHouseTable);
}

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
inline void Play(CPlayScript& play, const std::string& dir)
{
  for (int drag = 0; drag < kTeaHouseDrags; ++drag)
    play.Drag(160 + 25 * drag, kTeaHouseDragFrom, kTeaHouseDragTo);
  EnterLevelOneFromMap(play, kTeaHouseMapShot, kTeaHousePlay, dir);
  ServeTeaHouseGuests(play, kTeaHouseKitchen, true, true);
  play.Shot(975, dir + "/cookies-baking.png");
  play.Shot(1100, dir + "/cookies-baked.png");
  play.Shot(1150, dir + "/cookie-served.png");
  play.Shot(770, dir + "/laid.png");
  play.Shot(858, dir + "/rolled.png");
  play.Shot(874, dir + "/dough-carried.png");
  play.Shot(884, dir + "/cake-laid.png");
  play.Shot(902, dir + "/cake-carried.png");
  play.Shot(1030, dir + "/baking.png");
  play.Shot(1058, dir + "/warmer.png");
  // Offered to the guest who wants tea, the cake is refused and flies
  // back into the warmer.
  play.Drag(1060, kTeaHouseWarmer, kTeaHouseGuest);
  play.Shot(1100, dir + "/refused.png");
  play.Shot(1135, dir + "/cake-served.png");
  play.Shot(1200, dir + "/cup-emptied.png");
  play.Shot(1240, dir + "/tea-served.png");
  play.Shot(1415, dir + "/collected.png");
  play.Shot(1840, dir + "/won.png");
}

} // namespace TeaHouseLevelOne
