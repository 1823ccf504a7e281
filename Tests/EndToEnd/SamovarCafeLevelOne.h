// Restaurant 35's level one, the samovar cafe's, as its end-to-end play plays
// it: for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace SamovarCafeLevelOne {

constexpr int kSamovarCafe = 35;
// The house stands at map x 12.2, five units right of the tea house:
// twenty short drags to the left, each one followed in full by the map,
// bring it into view.
constexpr SPoint kCafeDragFrom{1000, 300}, kCafeDragTo{778, 300};
constexpr int kCafeDrags = 20;
constexpr SPoint kCafePlay{942, 575};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the
// samovar's body (a tap pours the first empty glass), its two glasses, the
// table's blini stack (a tap lays a blini on the first free plate), its
// first plate, and the guests with their tables.
constexpr SPoint kCafeSamovar{1036, 511}, kCafeGlasses[2] = {{928, 655}, {1144, 655}};
constexpr SPoint kCafeBlini{676, 590}, kCafePlate{503, 583};
constexpr SPoint kCafeGuests[2] = {{460, 270}, {856, 270}}, kCafeTables[2] = {{460, 432}, {856, 432}};
// The house's red roof, its brown door and the green left of its play
// button's white arrow.
constexpr SSpot kCafeRoof{942, 270, {214, 64, 54, 255}}, kCafeDoor{942, 440, {110, 70, 40, 255}};
constexpr SSpot kCafePlayGreen{910, 575, {40, 170, 60, 255}};
// The samovar's tap, where a glass fills with hot water.
constexpr SPoint kCafeTap{1036, 655};
constexpr SRgba kCafeGlass{238, 244, 248, 255}, kCafeTea{176, 90, 28, 255}, kCafeCounter{195, 201, 208, 255};
constexpr SRgba kCafePlateWhite{250, 250, 250, 255}, kCafeBliniGold{234, 184, 90, 255};
constexpr SRgba kCafeWall{240, 225, 190, 255}, kCafeShine{255, 255, 255, 255}, kCafeBench{216, 156, 92, 255};
// The pelmeni line: the smoker's body (a tap smokes a ham) and its smoked
// ham (a tap hands it to the cutting board), the board's slice, the
// wrapper's board beside its dough stack (a tap lays a dough round) and its
// place, and the boiler; each beside its zone's centre, which lies on the
// diagonal that no zone holds.
constexpr SPoint kCafeSmoker{190, 378}, kCafeHam{190, 454}, kCafeSlice{233, 576};
constexpr SPoint kCafeWrapper{330, 614}, kCafeWrap{341, 569}, kCafePot{820, 569};
// Where a carried slice or plate of pelmeni is let go over the wrapper's
// place and the boiler: below them, as a finger lifts what it carries.
constexpr SPoint kCafeOntoWrap{341, 590}, kCafeIntoPot{820, 590};
// The pelmeni line's colours: the ham hanging in the smoker, its smoke, the
// smoker's bare tray and the smoked ham on it, the meat under the slicer,
// the cutting board's and the wrapper's wood, the sliced meat on the dough,
// raw pelmeni, boiled ones in the guest's bubble, the boiler's steel and its
// glow while it boils.
constexpr SRgba kCafeHanging{217, 122, 92, 255}, kCafeSmoke{205, 203, 197, 255}, kCafeTray{88, 84, 78, 255};
constexpr SRgba kCafeSmoked{153, 68, 46, 255}, kCafeMeat{164, 68, 46, 255}, kCafeBoard{192, 138, 80, 255};
constexpr SRgba kCafeWrapBoard{224, 192, 144, 255}, kCafeRawPelmeni{246, 238, 220, 255};
constexpr SRgba kCafeBoiledPelmeni{240, 216, 168, 255}, kCafeSteel{154, 164, 174, 255}, kCafeGlow{196, 141, 114, 255};
// The griddle at the back of the counter: its stove (a tap fries a blini
// in the pan), its pan, and where a carried slice is let go over the pan.
constexpr SPoint kCafeGriddle{300, 484}, kCafeGriddlePan{300, 445}, kCafeOntoGriddle{300, 462};
// The pan's cast iron, the blini fried in it and the slice laid on that, and
// the slice of the ham blini in the fourth guest's bubble.
constexpr SRgba kCafePan{60, 60, 68, 255}, kCafeFried{234, 184, 90, 255}, kCafeHamSlice{200, 96, 74, 255};
constexpr SSpot kCafeHamBliniOrdered{964, 95, {232, 160, 144, 255}};
// Three quarters of the way from the first glass to the first guest: the
// carried glass's tea lies under the finger or mouse (its drag offset is
// nought), its rim above.
constexpr SPoint kCafeCarriedAt{577, 367};
// The juice press on the wall between the window and the clock: its glass
// (a press takes it) with the juice in it, the juice running from its
// spout while it squeezes, and the juice in the third guest's bubble.
constexpr SPoint kCafeJuice{245, 307}, kCafeJuiceIn{245, 312}, kCafeJuiceStream{245, 284}, kCafeJuiceOrdered{612, 100};
constexpr SRgba kCafeOrange{245, 166, 35, 255}, kCafeJuiceBay{74, 56, 40, 255}, kCafeBubbleWhite{255, 255, 255, 255};

// Level one's map is shot at the first frame, its kitchen worked from the
// second.
constexpr long kCafeMapShot = 680;
constexpr long kCafeKitchen = 1000;
constexpr long kCafeAfterPick = LevelOneAfterPick(kCafeMapShot, kCafeKitchen);

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
// Answers its start frame.
inline long Play(CPlayScript& play, const std::string& dir)
{
  for (int drag = 0; drag < kCafeDrags; ++drag)
    play.Drag(160 + 25 * drag, kCafeDragFrom, kCafeDragTo);
  EnterLevelOneFromMap(play, kCafeMapShot, kCafePlay, dir);
  // Two taps on the samovar pour both glasses, the second once the pot
  // is back; a tap on the table lays a blini. The first glass goes to the
  // first guest, the second onto the blini's plate, and the tea set to
  // the second guest; both tables' coins are taken.
  const long start = kCafeKitchen;
  play.Tap(start, kCafeSamovar);
  // The smoker started and a dough round laid while the tea pours.
  play.Tap(start + 10, kCafeSmoker);
  play.Tap(start + 20, kCafeWrapper);
  // The griddle fries a blini meanwhile.
  play.Tap(start + 30, kCafeGriddle);
  play.Shot(start + 150, dir + "/griddled.png");
  play.Shot(start + 40, dir + "/smoking.png");
  play.Tap(start + 58, kCafeSamovar);
  play.Tap(start + 64, kCafeBlini);
  // Smoked, the ham goes to the cutting board, which slices it.
  play.Shot(start + 76, dir + "/smoked.png");
  play.Tap(start + 80, kCafeHam);
  play.Shot(start + 110, dir + "/slicing.png");
  play.Shot(start + 90, dir + "/waiting.png");
  play.Drag(start + 150, kCafeGlasses[0], kCafeGuests[0]);
  play.Shot(start + 162, dir + "/glass-carried.png");
  play.Shot(start + 180, dir + "/glass-served.png");
  // The slice onto the dough, then a press and a swipe fold the pelmeni.
  play.Drag(start + 190, kCafeSlice, kCafeOntoWrap);
  play.Shot(start + 210, dir + "/filled.png");
  play.Drag(start + 215, kCafeWrap, {kCafeWrap.x + 120, kCafeWrap.y});
  play.Shot(start + 252, dir + "/wrapped.png");
  play.Drag(start + 255, kCafeGlasses[1], kCafePlate);
  play.Shot(start + 275, dir + "/tea-set.png");
  play.Drag(start + 280, kCafePlate, kCafeGuests[1]);
  // The pelmeni into the boiler.
  play.Drag(start + 300, kCafeWrap, kCafeIntoPot);
  // A second ham smoked and sliced, its slice laid on the griddle's blini.
  play.Tap(start + 235, kCafeSmoker);
  play.Tap(start + 330, kCafeHam);
  play.Drag(start + 390, kCafeSlice, kCafeOntoGriddle);
  play.Shot(start + 420, dir + "/ham-blini.png");
  play.Shot(start + 320, dir + "/boiling.png");
  play.Shot(start + 340, dir + "/served.png");
  play.Tap(start + 350, kCafeTables[0]);
  play.Tap(start + 370, kCafeTables[1]);
  play.Shot(start + 500, dir + "/collected.png");
  // Boiled, the pelmeni go to the third guest, who pays.
  play.Shot(start + 505, dir + "/boiled.png");
  // The glass the juice press squeezed by itself meanwhile to the third
  // guest first.
  play.Shot(start + 465, dir + "/squeezed.png");
  play.Drag(start + 470, kCafeJuice, kCafeGuests[0]);
  play.Shot(start + 480, dir + "/juice-ordered.png");
  play.Drag(start + 510, kCafePot, kCafeGuests[0]);
  play.Shot(start + 540, dir + "/pelmeni-served.png");
  play.Tap(start + 560, kCafeTables[0]);
  play.Shot(start + 700, dir + "/pelmeni-collected.png");
  // The ham blini to the fourth guest, who pays.
  play.Shot(start + 590, dir + "/blini-ordered.png");
  play.Drag(start + 600, kCafeGriddlePan, kCafeGuests[1]);
  play.Shot(start + 640, dir + "/blini-served.png");
  play.Tap(start + 660, kCafeTables[1]);
  play.Shot(start + 1160, dir + "/won.png");
  return start;
}

} // namespace SamovarCafeLevelOne
