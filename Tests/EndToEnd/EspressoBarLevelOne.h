// Restaurant 21's level one, the espresso bar's, as its end-to-end play plays
// it: for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace EspressoBarLevelOne {

constexpr int kEspressoBar = 21;
// The house stands at map x 21.2, near the map's right end: thirty-five
// short drags to the left, each one followed in full by the map, bring it
// into view.
constexpr SPoint kEspressoDragFrom{1000, 300}, kEspressoDragTo{778, 300};
constexpr int kEspressoDrags = 35;
constexpr SPoint kEspressoPlay{900, 575};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the cup
// stack, the bean bag, the coffee machine's body and its first place, the
// cream dispenser's place, the guests and their tables.
constexpr SPoint kEspressoCups{93, 547}, kEspressoBeans{93, 662}, kEspressoMachine{334, 560};
constexpr SPoint kEspressoPlace{269, 641}, kEspressoDispenser{694, 641};
// The clear cups, the iced machine's body and its belt's end.
constexpr SPoint kEspressoIcedCups{838, 558}, kEspressoIcedMachine{1000, 540}, kEspressoBeltEnd{1118, 630};
constexpr SPoint kEspressoGuests[2] = {{460, 270}, {856, 270}}, kEspressoTables[2] = {{460, 432}, {856, 432}};
// The pastry oven on its shelf and its place, the coffee machine's second
// place and the serving tray.
constexpr SPoint kEspressoOven{100, 432}, kEspressoOvenPlace{89, 436}, kEspressoPlace2{399, 641}, kEspressoTray{546, 634};
// The croissant's golden crust in the oven, the oven's lit window once it is
// taken, and the counter showing above the empty tray.
constexpr SPoint kEspressoCroissant{84, 426}, kEspressoAboveTray{546, 598};
constexpr SRgba kEspressoCrust{224, 160, 64, 255}, kEspressoOvenLight{240, 168, 72, 255};
constexpr SRgba kEspressoCounter{168, 115, 81, 255};
// On the tray: the paper cup's white body and red band, and the croissant
// beside it.
constexpr SPoint kEspressoTrayCup{528, 620}, kEspressoTrayBand{528, 640}, kEspressoTrayCroissant{580, 640};
constexpr SRgba kEspressoBand{200, 74, 58, 255};
// The house's red roof, its brown door and the green left of its play
// button's white arrow.
constexpr SSpot kEspressoRoof{900, 270, {214, 64, 54, 255}}, kEspressoDoor{900, 440, {110, 70, 40, 255}};
constexpr SSpot kEspressoPlayGreen{868, 575, {40, 170, 60, 255}};
// A cup's white body and its rim, where the coffee shows once brewed; the
// cream's dome above the dispenser's cup; the belt's pouring point and end.
constexpr int kEspressoCupY = 650, kEspressoRimY = 622, kEspressoCreamY = 608;
constexpr SPoint kEspressoBeltStart{946, 640}, kEspressoPour{1018, 640}, kEspressoBeltEndSpot{1118, 640};
constexpr SRgba kEspressoMachineDark{90, 42, 36, 255}, kEspressoDispenserDark{74, 80, 88, 255};
constexpr SRgba kEspressoIcedDark{30, 52, 72, 255}, kEspressoIcedSide{36, 90, 136, 255};
constexpr SRgba kEspressoCup{248, 248, 250, 255}, kEspressoRim{220, 220, 228, 255};
constexpr SRgba kEspressoClearCup{230, 242, 250, 255}, kEspressoIcedCoffee{122, 74, 42, 255};
constexpr SRgba kEspressoCoffee{58, 32, 20, 255}, kEspressoCream{255, 253, 244, 255};
constexpr SRgba kEspressoWall{240, 225, 190, 255}, kEspressoShine{255, 255, 255, 255};
constexpr SRgba kEspressoBench{216, 156, 92, 255}, kEspressoResult{250, 200, 40, 255};

// Level one's three guests served from the frame the kitchen is worked.
inline void EspressoServeThree(CPlayScript& play, long t)
{
  // A tap on the clear cups ts one along the iced machine's belt, a
  // tap on the paper cups sets one on the coffee machine; beans dragged
  // onto each machine brew them. The coffee goes under the cream
  // dispenser; the iced coffee, taken at the belt's end, to the first
  // guest and the topped coffee to the second; both tables' coins are
  // taken.
  play.Tap(t, kEspressoIcedCups);
  play.Tap(t + 5, kEspressoCups);
  play.Tap(t + 50, kEspressoCups);
  play.Tap(t + 60, kEspressoOven);
  play.Drag(t + 10, kEspressoBeans, kEspressoMachine);
  play.Drag(t + 30, kEspressoBeans, kEspressoIcedMachine);
  play.Drag(t + 140, kEspressoPlace, kEspressoDispenser);
  play.Drag(t + 260, kEspressoBeltEnd, kEspressoGuests[0]);
  play.Drag(t + 290, kEspressoDispenser, kEspressoGuests[1]);
  play.Tap(t + 350, kEspressoTables[0]);
  play.Tap(t + 370, kEspressoTables[1]);
  // A second cup brews from the beans left in the machine, and a tap on
  // the oven bakes a croissant; the coffee goes onto the tray, then the
  // croissant, and the tray to the third guest at the first table.
  play.Drag(t + 310, kEspressoPlace2, kEspressoTray);
  play.Drag(t + 330, kEspressoOvenPlace, kEspressoTray);
  play.Drag(t + 560, kEspressoTray, kEspressoGuests[0]);
  play.Tap(t + 630, kEspressoTables[0]);
}

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
// Answers its start frame.
inline long Play(CPlayScript& play, const std::string& dir)
{
  for (int drag = 0; drag < kEspressoDrags; ++drag)
    play.Drag(160 + 25 * drag, kEspressoDragFrom, kEspressoDragTo);
  EnterLevelOneFromMap(play, 1060, kEspressoPlay, dir);
  const long start = 1400;
  EspressoServeThree(play, start);
  // Level one's frame was clicked 208 frames before its kitchen is worked.
  play.Shot(start - 208 + kLevelStartShown, dir + "/start1.png");
  play.Shot(start + 60, dir + "/started.png");
  play.Shot(start + 135, dir + "/brewed.png");
  play.Shot(start + 170, dir + "/pouring.png");
  // The second guest's order popped up and the first one's not yet served;
  // then the first guest gone with its iced coffee.
  play.Shot(start + 258, dir + "/ready.png");
  play.Shot(start + 288, dir + "/topped.png");
  play.Shot(start + 340, dir + "/served.png");
  play.Shot(start + 500, dir + "/collected.png");
  play.Shot(start + 305, dir + "/baked.png");
  play.Shot(start + 329, dir + "/traycoffee.png");
  play.Shot(start + 348, dir + "/taken.png");
  play.Shot(start + 620, dir + "/servedthird.png");
  play.Shot(start + 760, dir + "/collectedthird.png");
  play.Shot(start + 1290, dir + "/won.png");
  return start;
}

} // namespace EspressoBarLevelOne
