// Restaurant 17's level one, the noodle stall's, as its end-to-end play plays
// it: for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace NoodleStallLevelOne {

constexpr int kNoodleStall = 17;
// The house stands at map x 17.2, two units right of the salad bar:
// twenty-nine short drags to the left, each one followed in full by the
// map, bring it into view.
constexpr SPoint kNoodleStallDragFrom{1000, 300}, kNoodleStallDragTo{778, 300};
constexpr int kNoodleStallDrags = 29;
constexpr SPoint kNoodleStallPlay{770, 575};
constexpr SSpot kNoodleStallRoof{770, 270, {214, 64, 54, 255}}, kNoodleStallDoor{770, 440, {110, 70, 40, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kNoodleStallPlayGreen{742, 575, {40, 170, 60, 255}};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v), each
// tap beside its zone's centre: the basket of noodles, the two bowl
// places, the pot's tap and its two places, the guests and their tables.
constexpr SPoint kNoodleStallBasket{140, 580};
constexpr SPoint kNoodleStallBowls[2] = {{381, 566}, {511, 566}};
constexpr SPoint kNoodleStallTap{842, 674}, kNoodleStallPot[2] = {{756, 559}, {928, 559}};
constexpr SPoint kNoodleStallGuests[2] = {{460, 270}, {856, 270}}, kNoodleStallTables[2] = {{460, 432}, {856, 432}};
// The steam above the basket; a bowl place's bowl and the noodles in it;
// a pot place's rim, the bowl set on it and the broth poured there.
constexpr SPoint kNoodleStallSteam{128, 520};
constexpr SPoint kNoodleStallBowlRed[2] = {{377, 580}, {507, 580}}, kNoodleStallBowlNoodles[2] = {{372, 552}, {502, 552}};
constexpr SPoint kNoodleStallPotBowl[2] = {{752, 565}, {924, 565}}, kNoodleStallPotBroth[2] = {{760, 545}, {932, 545}};
constexpr SRgba kNoodleStallRed{200, 48, 42, 255}, kNoodleStallNoodle{240, 207, 106, 255};
constexpr SRgba kNoodleStallCounter{175, 124, 92, 255}, kNoodleStallPotRim{125, 134, 143, 255};
constexpr SRgba kNoodleStallBroth{176, 104, 44, 255}, kNoodleStallShine{255, 255, 255, 255};
constexpr SRgba kNoodleStallBench{216, 156, 92, 255}, kNoodleStallResult{250, 200, 40, 255};
// The dumpling stove's front, tapped to fill a pan, and its first pan; the
// dumplings' underside there: the dark pan while empty, pale while raw,
// golden brown once fried.
constexpr SPoint kNoodleStallStove{1072, 612}, kNoodleStallPan{1037, 556}, kNoodleStallPanBottom{1037, 565};
// The bowl of scallions, and where their pinch lies on the fried dumplings.
constexpr SPoint kNoodleStallScallions{262, 605}, kNoodleStallPanScallions{1037, 545};
// The noodle station's board between the bowls and the pot.
constexpr SSpot kNoodleStallBoard{630, 602, {138, 90, 52, 255}};
constexpr SRgba kNoodleStallPanDark{58, 63, 70, 255}, kNoodleStallDumplingRaw{232, 222, 200, 255};
constexpr SRgba kNoodleStallDumplingFried{194, 122, 44, 255}, kNoodleStallScallionGreen{140, 207, 90, 255};

// Level one's two guests served from the frame the kitchen is worked.
inline void NoodleStallServeTwo(CPlayScript& play, long t)
{
  // The bowl places start laid: noodles dragged into each.
  play.Drag(t, kNoodleStallBasket, kNoodleStallBowls[0]);
  play.Drag(t + 20, kNoodleStallBasket, kNoodleStallBowls[1]);
  // Each noodle bowl set on the pot; its place lays a fresh bowl.
  play.Drag(t + 45, kNoodleStallBowls[0], kNoodleStallPot[0]);
  play.Drag(t + 70, kNoodleStallBowls[1], kNoodleStallPot[1]);
  // The tap pours broth into both bowls at once.
  play.Tap(t + 95, kNoodleStallTap);
  // Raw dumplings laid in the stove's first pan, where they fry.
  play.Tap(t + 102, kNoodleStallStove);
  play.Drag(t + 215, kNoodleStallPot[0], kNoodleStallGuests[0]);
  // The second guest has sat down by then and orders a soup and
  // potstickers: the dumplings have fried in the pan, and scallions
  // scattered over them make the potstickers.
  play.Drag(t + 305, kNoodleStallScallions, kNoodleStallPan);
  play.Drag(t + 330, kNoodleStallPot[1], kNoodleStallGuests[1]);
  play.Drag(t + 352, kNoodleStallPan, kNoodleStallGuests[1]);
  play.Tap(t + 420, kNoodleStallTables[0]);
  play.Tap(t + 440, kNoodleStallTables[1]);
}

// The frame its kitchen is worked from.
constexpr long kNoodleStallWorked = 1210;

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
inline void Play(CPlayScript& play, const std::string& dir)
{
  for (int drag = 0; drag < kNoodleStallDrags; ++drag)
    play.Drag(160 + 25 * drag, kNoodleStallDragFrom, kNoodleStallDragTo);
  EnterLevelOneFromMap(play, 900, kNoodleStallPlay, dir);
  NoodleStallServeTwo(play, kNoodleStallWorked);
  // Level one's frame was clicked 178 frames before its kitchen is worked.
  play.Shot(kNoodleStallWorked - 178 + kLevelStartShown, dir + "/start1.png");
  play.Shot(1250, dir + "/filled.png");
  play.Shot(1275, dir + "/one-on-pot.png");
  play.Shot(1300, dir + "/on-pot.png");
  play.Shot(1330, dir + "/frying.png");
  play.Shot(1420, dir + "/poured.png");
  play.Shot(1505, dir + "/first-served.png");
  play.Shot(1512, dir + "/fried.png");
  play.Shot(1536, dir + "/topped.png");
  play.Shot(1600, dir + "/potstickers-served.png");
  play.Shot(1620, dir + "/served.png");
  play.Shot(1790, dir + "/collected.png");
  play.Shot(2240, dir + "/won.png");
}

} // namespace NoodleStallLevelOne
