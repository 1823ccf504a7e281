// Restaurant 36's level one, the rice bar's, as its end-to-end play plays it:
// for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace RiceBarLevelOne {

constexpr int kRiceBar = 36;
// The house stands at map x 13.2, six units right of the tea house:
// twenty-two short drags to the left, each one followed in full by the
// map, bring it into view.
constexpr SPoint kRiceBarDragFrom{1000, 300}, kRiceBarDragTo{778, 300};
constexpr int kRiceBarDrags = 22;
constexpr SPoint kRiceBarPlay{863, 575};
constexpr SSpot kRiceBarRoof{864, 270, {214, 64, 54, 255}}, kRiceBarDoor{864, 440, {110, 70, 40, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kRiceBarPlayGreen{835, 575, {40, 170, 60, 255}};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v), each
// tap beside its zone's centre: the rice, shrimp and recipe-card buttons
// under the cooker and the plates' stock.
constexpr SPoint kRiceBarRice{122, 664}, kRiceBarShrimp{248, 664}, kRiceBarCard{385, 664};
constexpr SPoint kRiceBarStock{806, 672};
// The cooker's window (rice left, shrimp right), its two wells and the two
// plates.
constexpr SPoint kRiceBarRiceIn{222, 573}, kRiceBarShrimpIn{273, 573};
constexpr SPoint kRiceBarWells[2] = {{172, 529}, {316, 529}}, kRiceBarPlates[2] = {{730, 583}, {874, 583}};
// The shared pick-up area between the wells, the guests and their tables.
constexpr SPoint kRiceBarPickUp{255, 526};
constexpr SPoint kRiceBarGuests[2] = {{460, 270}, {856, 270}}, kRiceBarTables[2] = {{460, 432}, {856, 432}};
constexpr SRgba kRiceBarWindow{244, 234, 216, 255}, kRiceBarRiceWhite{251, 251, 246, 255};
constexpr SRgba kRiceBarShrimpPink{240, 126, 94, 255}, kRiceBarWellDark{62, 62, 70, 255};
constexpr SRgba kRiceBarCounter{170, 118, 84, 255}, kRiceBarPlate{238, 241, 245, 255};
// A laid bowl: its shrimp above the middle and its rice below.
constexpr SPoint kRiceBarBowlShrimp[2] = {{716, 555}, {860, 555}}, kRiceBarBowlRice[2] = {{730, 575}, {874, 575}};
constexpr SRgba kRiceBarBench{216, 156, 92, 255}, kRiceBarShine{255, 255, 255, 255};
constexpr SRgba kRiceBarResult{250, 200, 40, 255};
// The chilled case's shelf with a bowl's shrimp and rice on it.
constexpr SPoint kRiceBarCase{532, 583}, kRiceBarCaseShrimp{518, 555}, kRiceBarCaseRice{532, 575};
constexpr SRgba kRiceBarCaseGlass{214, 236, 245, 255};
// The grill's body, where a tap lays a squid, and its first place.
constexpr SPoint kRiceBarGrill{1126, 612}, kRiceBarGrillPlace{1075, 575};
constexpr SRgba kRiceBarSquidRaw{233, 223, 230, 255}, kRiceBarSquidGrilled{255, 141, 0, 255};
// The tea urn above the grill, tapped on its body, and the cup under its
// tap; the soup pot between the tables and the bowl it ladles out beside
// it.
constexpr SPoint kRiceBarUrn{1076, 420}, kRiceBarCup{1138, 488}, kRiceBarStream{1137, 474};
constexpr SPoint kRiceBarCupInside{1128, 472}, kRiceBarBelowTap{1138, 490};
constexpr SPoint kRiceBarSoup{711, 478}, kRiceBarSoupBowl{700, 488};
// A guest's bubble: the tea beside the first guest's bowl, the soup beside
// the second's.
constexpr SPoint kRiceBarTeaOrdered{618, 90}, kRiceBarSoupOrdered{1018, 100};
constexpr SRgba kRiceBarTeaGreen{127, 174, 60, 255}, kRiceBarEmptyCup{138, 116, 88, 255};
constexpr SRgba kRiceBarBroth{217, 154, 78, 255}, kRiceBarLacquer{31, 31, 36, 255};
// The gyoza cooker on the tiles left of the benches: its front between the
// pans, where a tap lays gyoza in the first free pan, its two pans, a point
// of the gyoza in each, and below it the pan's floor; the gyoza on the first
// plate and in the third guest's bubble.
constexpr SPoint kRiceBarGyozaFront{220, 430}, kRiceBarPans[2] = {{166, 440}, {274, 440}};
constexpr SPoint kRiceBarGyoza[2] = {{166, 432}, {274, 432}}, kRiceBarPanFloor{166, 445};
constexpr SPoint kRiceBarPlatedGyoza{730, 578}, kRiceBarGyozaOrdered{600, 95};
constexpr SRgba kRiceBarGyozaRaw{243, 236, 216, 255}, kRiceBarGyozaFried{227, 165, 72, 255};
constexpr SRgba kRiceBarGyozaBurned{74, 48, 32, 255}, kRiceBarPan{42, 42, 48, 255};
constexpr SRgba kRiceBarGrout{213, 205, 189, 255};
constexpr SRgba kRiceBarTile{251, 247, 238, 255}, kRiceBarCounterTop{200, 154, 122, 255};

// Level one's map is shot at the first frame, its kitchen worked from the
// second.
constexpr long kRiceBarMapShot = 720;
constexpr long kRiceBarKitchen = 1000;
constexpr long kRiceBarAfterPick = LevelOneAfterPick(kRiceBarMapShot, kRiceBarKitchen);

// Every round's start from the frame: the rice and the shrimp onto the
// recipe card, the card, the urn, and two taps on the stock.
inline void StartRiceBarRound(CPlayScript& play, long start)
{
  play.Tap(start, kRiceBarRice);
  play.Tap(start + 10, kRiceBarShrimp);
  play.Tap(start + 20, kRiceBarCard);
  play.Tap(start + 30, kRiceBarUrn);
  play.Tap(start + 60, kRiceBarStock);
  play.Tap(start + 75, kRiceBarStock);
}

// Level one's three guests served from the frame: the recipe tapped in
// (rice, shrimp, then the card of the dish they make, which starts both
// wells); the urn's tap fills its cup while the rice cooks; the stock's taps
// lay both plates while the batch cooks; a tap on the gyoza cooker's front
// lays gyoza in its first pan, left there to fry and burn; the tea to the
// first guest; each portion lifted from the shared pick-up area onto a
// plate, the first well's before the second's; the first bowl waits in the
// chilled case before it is carried to the first guest, the soup the pot
// ladled out by itself to the second; the next tap fills the second pan,
// whose gyoza are laid on a plate for the third guest, who sits down in the
// first one's place; every table's coins taken, the last 930 frames on.
inline void ServeRiceBarFirstGuests(CPlayScript& play, long start)
{
  StartRiceBarRound(play, start);
  play.Tap(start + 101, kRiceBarGrill);
  play.Tap(start + 105, kRiceBarGyozaFront);
  play.Drag(start + 200, kRiceBarCup, kRiceBarGuests[0]);
  play.Drag(start + 305, kRiceBarPickUp, kRiceBarPlates[0]);
  play.Drag(start + 335, kRiceBarPickUp, kRiceBarPlates[1]);
  play.Drag(start + 365, kRiceBarPlates[0], kRiceBarCase);
  play.Drag(start + 395, kRiceBarCase, kRiceBarGuests[0]);
  play.Drag(start + 420, kRiceBarSoup, kRiceBarGuests[1]);
  play.Tap(start + 440, kRiceBarGyozaFront);
  play.Drag(start + 480, kRiceBarPlates[1], kRiceBarGuests[1]);
  play.Tap(start + 570, kRiceBarTables[0]);
  play.Tap(start + 590, kRiceBarTables[1]);
  play.Tap(start + 600, kRiceBarStock);
  play.Drag(start + 610, kRiceBarPans[1], kRiceBarPlates[0]);
  play.Drag(start + 755, kRiceBarPlates[0], kRiceBarGuests[0]);
  play.Tap(start + 930, kRiceBarTables[0]);
}

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
inline void Play(CPlayScript& play, const std::string& dir)
{
  for (int drag = 0; drag < kRiceBarDrags; ++drag)
    play.Drag(160 + 25 * drag, kRiceBarDragFrom, kRiceBarDragTo);
  EnterLevelOneFromMap(play, kRiceBarMapShot, kRiceBarPlay, dir);
  ServeRiceBarFirstGuests(play, kRiceBarKitchen);
  play.Shot(1018, dir + "/tapped.png");
  play.Shot(1040, dir + "/cooking.png");
  play.Shot(1100, dir + "/laid.png");
  play.Shot(1112, dir + "/gyoza-raw.png");
  play.Shot(1240, dir + "/gyoza-fried.png");
  play.Shot(1110, dir + "/squid.png");
  play.Shot(1290, dir + "/grilled.png");
  play.Shot(1300, dir + "/cooked.png");
  play.Shot(1165, dir + "/tea.png");
  play.Shot(1208, dir + "/tea-carried.png");
  play.Shot(1225, dir + "/tea-served.png");
  play.Shot(1330, dir + "/one-plated.png");
  play.Shot(1360, dir + "/plated.png");
  play.Shot(1390, dir + "/kept.png");
  play.Shot(1412, dir + "/soup-ordered.png");
  play.Shot(1428, dir + "/soup-carried.png");
  play.Shot(1475, dir + "/first-served.png");
  play.Shot(1560, dir + "/served.png");
  play.Shot(1640, dir + "/gyoza-plated.png");
  play.Shot(1750, dir + "/gyoza-ordered.png");
  play.Shot(1775, dir + "/gyoza-carried.png");
  play.Shot(1925, dir + "/gyoza-paid.png");
  play.Shot(2060, dir + "/gyoza-collected.png");
  play.Shot(1730, dir + "/collected.png");
  play.Shot(2200, dir + "/won.png");
}

} // namespace RiceBarLevelOne
