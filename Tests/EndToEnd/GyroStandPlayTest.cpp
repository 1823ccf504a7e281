// Restaurant 27, the gyro stand, reached from the map and its level one
// played headless: the map dragged by touch and the house's play button
// clicked, then the kitchen worked by finger or by mouse until both guests
// are served, the first also a cup of orange juice from the juice
// dispenser, their coins collected and the level won. Every appliance of
// the kitchen takes part. With the mouse, levels two and three follow from
// the result, each played to its won result.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/GyroStandLevelOne.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace GyroStandLevelOne;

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
    GyroStandLevelOne::Play(play, dir);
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
