// The sandwich bar's level 30 as its end-to-end play plays it, for the play
// and the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Src/Save/ovSaveData.h"

#include <string>

namespace SandwichBarLevelThirty {

// Restaurant 22's house stands right of the first one's on the map; the
// play button of its level selection starts the highest level.
constexpr int kSandwichBarHouseX = 1000;
constexpr SPoint kSandwichLevelsPlay{802, 537};
// The kitchen in window pixels: the ham heap, the board's place with the
// two halves it cuts a sandwich into, the grill's place and the first plate.
constexpr SPoint kSandwichHamHeap{172, 576};
constexpr SPoint kSandwichBoard{406, 576};
constexpr SPoint kSandwichHalf[2] = {{370, 576}, {442, 576}};
constexpr SPoint kSandwichGrill{604, 576};
constexpr SPoint kSandwichPlate{766, 569};
constexpr SRgba kSandwichBread{240, 215, 160, 255}, kSandwichHam{230, 130, 140, 255};
constexpr SRgba kSandwichBoardWood{180, 130, 80, 255}, kSandwichPlateWhite{250, 250, 250, 255};
constexpr SRgba kSandwichWall{240, 225, 190, 255};
// The wrapper right of the second guest: its bread stock below its mat; the
// warmer left of the first guest with the places of its two halves.
constexpr SPoint kWrapperBread{658, 504};
constexpr SPoint kWrapperMat{658, 432};
// A carried half is held above the finger: it lands on the warmer with the
// finger at the warmer's lower edge.
constexpr SPoint kWarmer{136, 470};
constexpr SPoint kWarmerHalf[2] = {{100, 432}, {172, 432}};
// The coffee machine right of the second guest's table and the cup it
// brews in its bay.
constexpr SPoint kSandwichCoffee{1038, 470}, kSandwichCoffeeTop{1035, 461}, kSandwichCupSide{1030, 475};
constexpr SPoint kSandwichCoffeeStream{1035, 450}, kSandwichCoffeeOrdered{1000, 90};
constexpr SRgba kSandwichCoffeeBrown{91, 58, 30, 255}, kSandwichBay{58, 61, 68, 255};
// The cookie oven right of the coffee machine, tapped on its window, and
// the two cookies it bakes on its tray.
constexpr SPoint kSandwichOven{1170, 425}, kSandwichCookies[2] = {{1160, 476}, {1220, 476}};
constexpr SPoint kSandwichCookieSide[2] = {{1148, 477}, {1208, 477}};
constexpr SRgba kSandwichCookie{217, 167, 96, 255}, kSandwichTray{170, 176, 184, 255};
// The win screen over the kitchen once the day ends, its title.
constexpr long kSandwichWon = 1520;
constexpr SPoint kSandwichWinTitle{640, 158};

// The level's kitchen is first worked on this frame.
constexpr long kSandwichKitchen = 450;

// The board cuts sandwiches from the restaurant's level 30 on: a player
// who has bought restaurant 22 and come that far.
inline void OpenAtLevelThirty(Ovenfly::SSaveData& record)
{
  Ovenfly::SLocationSave& block = record.locations[22 - 1];
  block.access = 0;
  block.highestLevel = block.lastLevel = 30;
}

// The restaurant entered and the level started from its level selection.
inline CPlayScript Start()
{
  CPlayScript play(EnterRestaurant(kSandwichBarHouseX));
  play.Tap(300, kSandwichLevelsPlay);
  return play;
}

// The level worked from kSandwichKitchen to its won result, its shots
// (won.png on its result) into dir.
inline void Play(CPlayScript& play, const std::string& dir)
{
play.Tap(450, kBunStock);
play.Drag(460, kSandwichHamHeap, kSandwichPlate);
play.Shot(485, dir + "/laid.png");
play.Tap(478, kSandwichOven);
play.Drag(490, kSandwichPlate, kSandwichGrill);
play.Shot(515, dir + "/toasting.png");
play.Drag(640, kSandwichGrill, kSandwichBoard);
play.Shot(648, dir + "/toast-carried.png");
play.Shot(665, dir + "/whole.png");
play.Tap(670, kSandwichBoard);
play.Shot(690, dir + "/cut.png");
// A cookie for the first guest, the other left on the tray.
play.Shot(695, dir + "/cookies.png");
play.Drag(700, kSandwichCookies[0], kGuest[0]);
play.Shot(708, dir + "/cookie-carried.png");
play.Drag(720, kSandwichHalf[0], kGuest[0]);
play.Shot(728, dir + "/carried.png");
play.Shot(780, dir + "/served.png");
// The second guest's coffee, brewed by the machine by itself.
play.Shot(795, dir + "/coffee.png");
play.Drag(800, kSandwichCoffee, kGuest[1]);
play.Shot(808, dir + "/coffee-carried.png");
play.Shot(830, dir + "/coffee-served.png");
play.Drag(930, kSandwichHalf[1], kGuest[1]);
play.Shot(990, dir + "/both-served.png");
play.Shot(kSandwichWon, dir + "/won.png");
}

} // namespace SandwichBarLevelThirty
