// Restaurant 35, the samovar cafe, reached from the map and its level one
// started headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse: the samovar
// tapped twice pours tea into both glasses, the second waiting half full
// while the first takes the hot water; the first glass served to the first
// guest, the second set beside the blini the table laid on a plate, and
// that tea set served to the second; meanwhile the smoker's ham handed to
// the cutting board, its slice folded in dough by the wrapper and the
// pelmeni boiled, then served to the third guest with the glass of orange
// juice the juice press on the wall squeezed by itself; a second ham's slice laid
// on the blini the griddle fried, and that ham blini served to the fourth;
// every table's coins taken and the level won. With the mouse, levels two
// and three follow from the result, each played to its won result.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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

// From the frame, tea for the guest at the first place and, for a tea set,
// the guest at the second: the samovar tapped twice pours both glasses, a
// tap on the table lays a blini; the first glass to the first guest, the
// second onto the blini's plate and the tea set to the second guest; the
// tables' coins taken.
void ServeCafeTea(CPlayScript& play, long start, bool teaSet)
{
  play.Tap(start, kCafeSamovar);
  play.Drag(start + 150, kCafeGlasses[0], kCafeGuests[0]);
  play.Tap(start + 250, kCafeTables[0]);
  if (!teaSet)
    return;
  play.Tap(start + 58, kCafeSamovar);
  play.Tap(start + 64, kCafeBlini);
  play.Drag(start + 255, kCafeGlasses[1], kCafePlate);
  play.Drag(start + 280, kCafePlate, kCafeGuests[1]);
  play.Tap(start + 370, kCafeTables[1]);
}

// From the frame, pelmeni for the guest at the first place, who comes once
// the tea's guest has left it: a ham smoked and a dough round laid, the ham
// handed to the cutting board, its slice onto the dough, folded by a press
// and a swipe, boiled and served; the table's coins taken.
void ServeCafePelmeni(CPlayScript& play, long start)
{
  play.Tap(start + 10, kCafeSmoker);
  play.Tap(start + 20, kCafeWrapper);
  play.Tap(start + 80, kCafeHam);
  play.Drag(start + 190, kCafeSlice, kCafeOntoWrap);
  play.Drag(start + 215, kCafeWrap, {kCafeWrap.x + 120, kCafeWrap.y});
  play.Drag(start + 300, kCafeWrap, kCafeIntoPot);
  play.Drag(start + 510, kCafePot, kCafeGuests[0]);
  play.Tap(start + 560, kCafeTables[0]);
}

// From the frame, a ham blini for the guest at the second place: the
// griddle fries a blini while a ham is smoked, the ham's slice laid on it,
// and the ham blini served; the table's coins taken.
void ServeCafeHamBlini(CPlayScript& play, long start)
{
  play.Tap(start, kCafeGriddle);
  play.Tap(start + 5, kCafeSmoker);
  play.Tap(start + 100, kCafeHam);
  play.Drag(start + 160, kCafeSlice, kCafeOntoGriddle);
  play.Drag(start + 300, kCafeGriddlePan, kCafeGuests[1]);
  play.Tap(start + 360, kCafeTables[1]);
}

// Levels two and three, from level one's won result: the tea, the tea set
// and the pelmeni as in level one, then at the first place a glass of tea;
// level two's last guest gets a ham blini, level three's a tea set and its
// last a ham blini. Each level's result is shot into dir/won<level>.png, the
// pelmeni's guest waiting into dir/level<level>.png. Answers the frame after
// level three's result.
constexpr long kCafeNextRound = 800;
long PlayCafeLaterLevels(CPlayScript& play, long wonResult, const std::string& dir)
{
  long frame = wonResult + 10;
  for (const int level : {2, 3}) {
    const long kitchen = EnterNextLevel(play, frame, level, dir, kCafeAfterPick);
    ServeCafeTea(play, kitchen, true);
    ServeCafePelmeni(play, kitchen);
    const long second = kitchen + kCafeNextRound;
    ServeCafeTea(play, second, level == 3);
    // One pointer: the blini's taps and drags come between the tea's.
    const long blini = second + (level == 3 ? 400 : 20);
    ServeCafeHamBlini(play, blini);
    play.Shot(kitchen + 505, dir + "/level" + std::to_string(level) + ".png");
    // The last table cleared, the won result shows; level three's is
    // counted.
    frame = blini + 360 + (level == 3 ? kResultCounted : kResultShown);
    play.Shot(frame, dir + "/won" + std::to_string(level) + ".png");
    frame += 10;
  }
  return frame;
}

TEST(SamovarCafePlay, TheMapLeadsIntoTheSamovarCafeWhereTeaAndPelmeniFromTheSmokerServeEveryGuestByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "SamovarCafeMouse" : "SamovarCafe");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 10;
      record.locations[kSamovarCafe - 1].access = 0;
    }));
    CPlayScript play(SkipLogos());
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
    // Levels two and three are played with the mouse alone.
    const long frames = mouse ? LeaveForTheMap(play, PlayCafeLaterLevels(play, start + 1160, dir), dir) : start + 1170;
    const std::string script = mouse ? WithMouseFrom(play.Text(), start) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(frames), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // The waiting guests: their orders whole inside the bubbles.
    ExpectWholeOrdersInBubbles(dir + "/glass-carried.png", 1);
    ExpectWholeOrdersInBubbles(dir + "/boiled.png", 1);
    ExpectWholeOrdersInBubbles(dir + "/blini-ordered.png", 1);
    // Dragged, the map shows the samovar cafe with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kCafeRoof, kCafeDoor, kCafePlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The level starts with both glasses empty beside the brass samovar and
    // both plates bare.
    ExpectSpots(dir + "/kitchen.png", {{kCafeGlasses[0].x, 650, kCafeGlass},
                                       {kCafeGlasses[1].x, 650, kCafeGlass},
                                       {kCafePlate.x, kCafePlate.y, kCafePlateWhite},
                                       {604, 583, kCafePlateWhite},
                                       {1036, 520, {216, 164, 64, 255}}});
    // Mid-level the first glass fills with hot water under the tap while
    // the pot pours into the second, half full; the tap has laid a blini.
    ExpectSpots(dir + "/waiting.png", {{kCafeTap.x, 660, kCafeTea},
                                       {kCafeTap.x, 640, kCafeGlass},
                                       {kCafeGlasses[0].x, 650, kCafeCounter},
                                       {kCafeGlasses[1].x, 665, kCafeTea},
                                       {kCafeGlasses[1].x, 645, kCafeGlass},
                                       {kCafeGlasses[1].x, 550, {154, 78, 30, 255}},
                                       {kCafePlate.x, kCafePlate.y, kCafeBliniGold}});
    // Served, the first glass has left the bubble and coins shine on the
    // first table; its place holds an empty glass again while the second
    // fills at the tap.
    ExpectSpots(dir + "/glass-served.png", {{568, 95, kCafeWall},
                                            {kCafeTables[0].x, kCafeTables[0].y, kCafeShine},
                                            {kCafeGlasses[0].x, 650, kCafeGlass},
                                            {kCafeTap.x, 660, kCafeTea}});
    // Carried, the glass goes with the pointer.
    ExpectSpots(dir + "/glass-carried.png",
                {{kCafeCarriedAt.x, kCafeCarriedAt.y, kCafeTea}, {kCafeCarriedAt.x, 350, kCafeGlass}});
    // The glass set on the plate stands behind its blini.
    ExpectSpots(dir + "/tea-set.png", {{521, 565, kCafeTea}, {kCafePlate.x, 590, kCafeBliniGold}});
    // Both served, the second guest has gone, the plate is bare and coins
    // shine on both tables.
    ExpectSpots(dir + "/served.png", {{kCafePlate.x, kCafePlate.y, kCafePlateWhite},
                                      {kCafeGuests[1].x, 250, kCafeWall},
                                      {kCafeTables[0].x, kCafeTables[0].y, kCafeShine},
                                      {kCafeTables[1].x, kCafeTables[1].y, kCafeShine}});
    // Tapped or clicked, the coins have left both tables.
    ExpectSpots(dir + "/collected.png", {{kCafeTables[0].x, kCafeTables[0].y, kCafeBench},
                                         {kCafeTables[1].x, kCafeTables[1].y, kCafeBench}});
    // The smoker's ham hangs still at first on its bare tray; the tap
    // smokes it, then lays it on the tray; handed on, the ham is sliced
    // under the board's knife while the tray is bare again.
    ExpectSpots(dir + "/kitchen.png", {{172, 420, kCafeHanging}, {172, 461, kCafeTray}, {216, 337, kCafeWall}});
    ExpectSpots(dir + "/smoking.png", {{172, 420, kCafeHanging}, {216, 337, kCafeSmoke}, {172, 461, kCafeTray}});
    ExpectSpots(dir + "/smoked.png", {{172, 461, kCafeSmoked}});
    ExpectSpots(dir + "/slicing.png", {{172, 461, kCafeTray}, {163, 588, kCafeMeat}});
    // The slice has left the board for the dough round; the swipe folds
    // them into pelmeni, which go into the glowing boiler raw.
    ExpectSpots(dir + "/filled.png", {{226, 583, kCafeBoard}, {330, 570, kCafeMeat}});
    ExpectSpots(dir + "/wrapped.png", {{330, 584, kCafeRawPelmeni}, {330, 570, kCafeWrapBoard}});
    ExpectSpots(dir + "/boiling.png",
                {{330, 584, kCafeWrapBoard}, {809, 565, kCafeRawPelmeni}, {809, 614, kCafeGlow}});
    // Boiled, they are what the third guest's bubble shows; served, they
    // leave the boiler and the bubble, coins shine on the guest's table and
    // are taken with a tap.
    ExpectSpots(dir + "/boiled.png", {{567, 105, kCafeBoiledPelmeni}});
    // The juice press has squeezed its glass by itself, its spout dry once
    // it is full; the third guest orders it beside the pelmeni, both whole
    // in the bubble; served, it leaves the bubble and the press squeezes the
    // next, the juice running.
    ExpectSpots(dir + "/squeezed.png", {{kCafeJuiceIn.x, kCafeJuiceIn.y, kCafeOrange},
                                        {kCafeJuiceStream.x, kCafeJuiceStream.y, kCafeJuiceBay}});
    ExpectWholeOrdersInBubbles(dir + "/juice-ordered.png", 1);
    ExpectSpots(dir + "/juice-ordered.png", {{kCafeJuiceOrdered.x, kCafeJuiceOrdered.y, kCafeOrange}});
    ExpectSpots(dir + "/boiled.png", {{kCafeJuiceOrdered.x, kCafeJuiceOrdered.y, kCafeBubbleWhite},
                                      {kCafeJuiceStream.x, kCafeJuiceStream.y, kCafeOrange}});
    ExpectSpots(dir + "/pelmeni-served.png",
                {{809, 567, kCafeSteel}, {567, 105, kCafeWall}, {kCafeTables[0].x, kCafeTables[0].y, kCafeShine}});
    ExpectSpots(dir + "/pelmeni-collected.png", {{kCafeTables[0].x, kCafeTables[0].y, kCafeBench}});
    // The griddle's pan starts bare; a tap on its stove fries a blini in it,
    // on which the board's second slice is laid: the ham blini the fourth
    // guest's bubble shows. Carried to the guest, it leaves the pan bare and
    // the bubble gone.
    ExpectSpots(dir + "/kitchen.png", {{kCafeGriddlePan.x, 448, kCafePan}});
    ExpectSpots(dir + "/griddled.png", {{kCafeGriddlePan.x, 448, kCafeFried}});
    ExpectSpots(dir + "/ham-blini.png", {{286, 444, kCafeHamSlice}, {270, 452, kCafeFried}});
    ExpectSpots(dir + "/blini-ordered.png", {kCafeHamBliniOrdered, {286, 444, kCafeHamSlice}});
    ExpectSpots(dir + "/blini-served.png",
                {{kCafeGriddlePan.x, 448, kCafePan}, {kCafeHamBliniOrdered.x, kCafeHamBliniOrdered.y, kCafeWall}});
    // Every guest served: the won result.
    ExpectWon(dir + "/won.png");
    if (!mouse)
      continue;
    // Levels two and three start with their own numbers and goals; the
    // pelmeni's guest's order whole in its bubble in each; each won,
    // level three's result counted, and the record holds the three.
    for (const char* level : {"/level2.png", "/level3.png"})
      ExpectWholeOrdersInBubbles(dir + level, 1);
    ExpectLaterLevelsWon(dir, kSamovarCafe);
    ExpectLeftForTheMap(dir, kSamovarCafe);
  }
}

} // namespace
