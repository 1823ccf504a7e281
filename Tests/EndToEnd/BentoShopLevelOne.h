// Restaurant 20's level one, the bento shop's, as its end-to-end play plays
// it: for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace BentoShopLevelOne {

constexpr int kBentoShop = 20;
// The house stands at map x 20.2, seven units right of the rice bar:
// thirty-four short drags to the left, each one followed in full by the
// map, bring it into view with its red roof, its door and its play button.
constexpr SPoint kBentoShopDragFrom{1000, 300}, kBentoShopDragTo{778, 300};
constexpr int kBentoShopDrags = 34;
constexpr SPoint kBentoShopPlay{758, 575};
constexpr SSpot kBentoShopRoof{758, 270, {214, 64, 54, 255}}, kBentoShopDoor{758, 440, {110, 70, 40, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kBentoShopPlayGreen{730, 575, {40, 170, 60, 255}};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v), each
// tap beside its zone's centre: the chicken tray and the grill's place, the
// rice cooker's pot and its bowl, the plates' stock and the plate, the pork
// bowl, the wrapping table and its place, the boiler, the syrup rack, the
// ice shaver's cup, the guests and their tables.
constexpr SPoint kBentoShopChicken{135, 436}, kBentoShopGrill{135, 580};
constexpr SPoint kBentoShopPot{330, 544}, kBentoShopBowl{330, 666};
constexpr SPoint kBentoShopStock{531, 674}, kBentoShopPlate{531, 580};
constexpr SPoint kBentoShopPork{664, 443}, kBentoShopBoard{725, 664}, kBentoShopWrap{725, 580};
constexpr SPoint kBentoShopBoiler{927, 580};
constexpr SPoint kBentoShopSyrup{1114, 429}, kBentoShopCup{1143, 645};
constexpr SPoint kBentoShopGuests[2] = {{460, 270}, {856, 270}}, kBentoShopTables[2] = {{460, 432}, {856, 432}};
// Where the pictures show: the grill's place, the wrapping table's place
// above the folded dumplings, the plate's rice and skewer, the cup's ice
// and the boiler's glow under its pot.
constexpr SPoint kBentoShopOnGrill{120, 572}, kBentoShopOnBoard{719, 568};
constexpr SPoint kBentoShopPlateRice{497, 577}, kBentoShopPlateSkewer{533, 572};
constexpr SPoint kBentoShopIce{1137, 620}, kBentoShopGlow{921, 618};
constexpr SRgba kBentoShopWall{240, 225, 190, 255}, kBentoShopCoals{144, 96, 80, 255};
constexpr SRgba kBentoShopRawSkewer{235, 153, 146, 255}, kBentoShopGrilledSkewer{184, 106, 44, 255};
constexpr SRgba kBentoShopBamboo{217, 181, 106, 255}, kBentoShopPorkPink{217, 139, 134, 255};
constexpr SRgba kBentoShopPlateWhite{238, 241, 245, 255}, kBentoShopRice{251, 250, 244, 255};
constexpr SRgba kBentoShopSyrupIce{232, 67, 90, 255};
constexpr SRgba kBentoShopBoiling{168, 87, 46, 255}, kBentoShopBoiled{86, 130, 90, 255};
constexpr SRgba kBentoShopBroth{217, 160, 74, 255};
constexpr SRgba kBentoShopBench{216, 156, 92, 255}, kBentoShopShine{255, 255, 255, 255};
constexpr SRgba kBentoShopResult{250, 200, 40, 255};

// Level one's two guests served from the frame the kitchen is worked.
inline void BentoShopServeTwo(CPlayScript& play, long t)
{
  // A skewer from the tray onto the grill, the pot started, a plate from
  // the stock and a dough round on the wrapping table.
  play.Tap(t, kBentoShopChicken);
  play.Tap(t + 10, kBentoShopPot);
  play.Tap(t + 20, kBentoShopStock);
  play.Tap(t + 30, kBentoShopBoard);
  // The pork onto the dough, then a press and a swipe fold the dumplings.
  play.Drag(t + 40, kBentoShopPork, kBentoShopWrap);
  play.Drag(t + 60, kBentoShopWrap, {kBentoShopWrap.x + 120, kBentoShopWrap.y});
  // The dumplings into the boiler, the syrup onto the shaved ice, the
  // cooked rice and then the grilled skewer onto the plate: a bento.
  play.Drag(t + 100, kBentoShopWrap, kBentoShopBoiler);
  play.Drag(t + 120, kBentoShopSyrup, kBentoShopCup);
  play.Drag(t + 140, kBentoShopBowl, kBentoShopPlate);
  play.Drag(t + 160, kBentoShopGrill, kBentoShopPlate);
  // The bento and the shaved ice to the first guest, the boiled dumplings
  // to the second, both tables' coins taken.
  play.Drag(t + 190, kBentoShopPlate, kBentoShopGuests[0]);
  play.Drag(t + 270, kBentoShopCup, kBentoShopGuests[0]);
  play.Drag(t + 350, kBentoShopBoiler, kBentoShopGuests[1]);
  play.Tap(t + 430, kBentoShopTables[0]);
  play.Tap(t + 450, kBentoShopTables[1]);
}

// The map at rest after its drags, and the frame its kitchen is worked
// from.
constexpr long kBentoShopMapShot = 160 + 25 * kBentoShopDrags + 10, kBentoShopKitchen = kBentoShopMapShot + 280;

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
inline void Play(CPlayScript& play, const std::string& dir)
{
  for (int drag = 0; drag < kBentoShopDrags; ++drag)
    play.Drag(160 + 25 * drag, kBentoShopDragFrom, kBentoShopDragTo);
  const long map = kBentoShopMapShot;
  EnterLevelOneFromMap(play, map, kBentoShopPlay, dir);
  const long t = kBentoShopKitchen;
  BentoShopServeTwo(play, t);
  // Level one's frame was clicked 148 frames before its kitchen is worked.
  play.Shot(t - 148 + kLevelStartShown, dir + "/start1.png");
  play.Shot(t + 38, dir + "/started.png");
  play.Shot(t + 58, dir + "/filled.png");
  play.Shot(t + 98, dir + "/wrapped.png");
  play.Shot(t + 180, dir + "/mid.png");
  play.Shot(t + 300, dir + "/boiled.png");
  play.Shot(t + 348, dir + "/ordered.png");
  play.Shot(t + 420, dir + "/served.png");
  play.Shot(t + 600, dir + "/collected.png");
  play.Shot(t + 1000, dir + "/won.png");
}

} // namespace BentoShopLevelOne
