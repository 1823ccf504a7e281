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
#include "Tests/EndToEnd/SamovarCafeLevelOne.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace SamovarCafeLevelOne;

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
    const long start = SamovarCafeLevelOne::Play(play, dir);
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
