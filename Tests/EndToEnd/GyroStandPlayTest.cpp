// Restaurant 27, the gyro stand, reached from the map and its level one
// played headless: the map dragged by touch and the house's play button
// clicked, then the kitchen worked by finger or by mouse until both guests
// are served, the first also a cup of orange juice from the juice
// dispenser, their coins collected and the level won. Every appliance of
// the kitchen takes part. With the mouse, levels two and three follow from
// the result, each played to its won result.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
void ServeGyroStandGuests(CPlayScript& play, long start, bool second)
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
void ServeGyroStandJuice(CPlayScript& play, long start)
{
  play.Drag(start + 60, kGyroStandCups, {kGyroStandDispenserBay.x, kGyroStandDispenserBay.y + 29});
  play.Tap(start + 80, kGyroStandLever);
  play.Tap(start + 270, kGyroStandLever);
  play.Drag(start + 420, kGyroStandDispenserBay, kGyroStandGuests[0]);
}

// Levels two and three, from level one's won result: level two's first two
// guests served as level one's, then the third at the first place once its
// table is clear; level three's four served in two rounds. Each level's
// result is shot into dir/won<level>.png, the second guest's order, its
// potato plated into dir/level<level>.png. Answers the frame after level three's result.
constexpr long kGyroStandNextRound = 650;
long PlayGyroStandLaterLevels(CPlayScript& play, long wonResult, const std::string& dir)
{
  long frame = wonResult + 10;
  for (const int level : {2, 3}) {
    const long kitchen = EnterNextLevel(play, frame, level, dir, kGyroStandAfterPick);
    ServeGyroStandGuests(play, kitchen, true);
    ServeGyroStandGuests(play, kitchen + kGyroStandNextRound, level == 3);
    play.Shot(kitchen + 395, dir + "/level" + std::to_string(level) + ".png");
    // The last table cleared, the won result shows; level three's is
    // counted.
    frame = kitchen + kGyroStandNextRound + 570 + (level == 3 ? kResultCounted : kResultShown);
    play.Shot(frame, dir + "/won" + std::to_string(level) + ".png");
    frame += 10;
  }
  return frame;
}

TEST(GyroStandPlay, TheMapLeadsIntoTheGyroStandWhereBothGuestsAreServedAndTheLevelIsWonByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "GyroStandMouse" : "GyroStand");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 8;
      record.locations[kGyroStand - 1].access = 0;
    }));
    CPlayScript play(SkipLogos());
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
    // Levels two and three are played with the mouse alone.
    const long frames = mouse ? LeaveForTheMap(play, PlayGyroStandLaterLevels(play, 1770, dir), dir) : 1780;
    // The map's part stays touch and click; the kitchen's is played either
    // way.
    const std::string script = mouse ? WithMouseFrom(play.Text(), kGyroStandKitchen) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(frames), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;

    // Dragged, the map shows the gyro stand with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kGyroStandRoof, kGyroStandWindow, kGyroStandPlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The lit kitchen: raw pitas in the oven, the board bare, no jar filled.
    ExpectSpots(dir + "/kitchen.png", {{640, 100, kGyroStandWall},
                                       {460, 572, kGyroStandRawPita},
                                       {568, 572, kGyroStandRawPita},
                                       {kGyroStandWrap.x, kGyroStandWrap.y, kGyroStandBoardPaper},
                                       {kGyroStandJars[0].x, kGyroStandJars[0].y, kGyroStandCounterEdge}});
    // The heap's mackerels raw on both grill places, both pitas baked, a
    // lavash laid on the board.
    ExpectSpots(dir + "/grilling.png", {{233, 567, kGyroStandRawMackerel},
                                        {327, 567, kGyroStandRawMackerel},
                                        {460, 572, kGyroStandBakedPita},
                                        {568, 572, kGyroStandBakedPita},
                                        {kGyroStandWrap.x, kGyroStandWrap.y, kGyroStandLavash}});
    // Grilled; the first guest's bubble draws the grilled mackerel in the gyro.
    ExpectSpots(dir + "/grilled.png", {{320, 567, kGyroStandGrilledMackerel}, {542, 93, kGyroStandGrilledMackerel}});
    // Stirred twice, the maker fills both jars.
    ExpectSpots(dir + "/tzatziki.png", {{kGyroStandJars[0].x, kGyroStandJars[0].y, kGyroStandJar},
                                        {kGyroStandJars[1].x, kGyroStandJars[1].y, kGyroStandJar},
                                        {kGyroStandJars[0].x, 480, kGyroStandJarLid}});
    // The oven's first pita holds the grilled mackerel and a jar of tzatziki,
    // the lavash the other mackerel.
    ExpectSpots(dir + "/assembled.png", {{440, 565, kGyroStandGrilledMackerel},
                                         {488, 558, kGyroStandJar},
                                         {kGyroStandWrap.x, kGyroStandWrap.y, kGyroStandGrilledMackerel}});
    // The swipe's hint runs along the board once the mackerel is on the
    // lavash, not before, and is gone once the wrap is rolled.
    const SPoint hintFrom{870, 520}, hintTo{1080, 700};
    EXPECT_EQ(GestureHintPixels(dir + "/grilled.png", hintFrom, hintTo), 0);
    EXPECT_GT(GestureHintPixels(dir + "/assembled.png", hintFrom, hintTo), 400);
    EXPECT_EQ(GestureHintPixels(dir + "/rolled.png", hintFrom, hintTo), 0);
    // Both guests' orders, the second's platter and wrap side by side, whole in
    // the bubbles while the gyro is carried to the first (once served, it
    // shrinks out of its bubble).
    ExpectWholeOrdersInBubbles(dir + "/rolled.png", 2);
    ExpectWholeOrdersInBubbles(dir + "/plated.png", 1);
    // A cup from the stack stands empty in the dispenser's bay; the lever
    // on, the cup fills with orange juice while the first guest waits for
    // her gyro and her juice, both whole in her bubble; carried to her,
    // it leaves the bay dark again.
    ExpectSpots(dir + "/cup.png", {{kGyroStandDispenserBay.x, kGyroStandDispenserBay.y, kGyroStandCup}});
    ExpectWholeOrdersInBubbles(dir + "/juice.png", 1);
    ExpectSpots(dir + "/juice.png", {{kGyroStandDispenserBay.x, kGyroStandDispenserBay.y, kGyroStandJuice}});
    ExpectSpots(dir + "/served.png", {{kGyroStandDispenserBay.x, kGyroStandDispenserBay.y, kGyroStandBay}});
    // Swiped, the lavash rolls into a wrap; in the contact grill it presses
    // and leaves the board bare; the grilled potato lies on its plate, and
    // the second guest's bubble draws it.
    ExpectSpots(dir + "/rolled.png", {{950, 576, kGyroStandRolledWrap}, {1165, 600, kGyroStandPressIdle},
                                      {925, 92, kGyroStandGrilledPotato}});
    ExpectSpots(dir + "/pressing.png", {{1165, 600, kGyroStandPressHot}, {960, 576, kGyroStandBoardPaper}});
    ExpectSpots(dir + "/plated.png", {{690, 562, kGyroStandGrilledPotato}});
    // Both guests served: the first-guest banner, the first guest gone, coins
    // shining on both tables.
    ExpectSpots(dir + "/served.png", {{415, 80, {50, 130, 110, 255}},
                                      {kGyroStandGuests[0].x, 250, {233, 217, 180, 255}},
                                      {kGyroStandTables[0].x, kGyroStandTables[0].y, kGyroStandShine},
                                      {kGyroStandTables[1].x, kGyroStandTables[1].y, kGyroStandShine}});
    // The coins have left the tables and filled the coin bar.
    ExpectSpots(dir + "/collected.png", {{kGyroStandTables[0].x, kGyroStandTables[0].y, kGyroStandBench},
                                         {kGyroStandTables[1].x, kGyroStandTables[1].y, kGyroStandBench},
                                         {730, 25, {240, 190, 40, 255}}});
    // Both guests served: the won result.
    ExpectWon(dir + "/won.png");
    if (!mouse)
      continue;
    // Levels two and three start with their own numbers and goals; the
    // second guest's order whole in its bubble in each; each won, level
    // three's result counted, and the record holds the three.
    for (const char* level : {"/level2.png", "/level3.png"})
      ExpectWholeOrdersInBubbles(dir + level, 1);
    ExpectLaterLevelsWon(dir, kGyroStand);
    ExpectLeftForTheMap(dir, kGyroStand);
  }
}

} // namespace
