// Restaurant 24, the noodle bar, reached from the map and its level one
// played headless to a win: the map dragged to the house and its play
// button clicked, then the kitchen worked by finger or by mouse: the wok
// stirred until its noodles fry, a duck chopped on the board, rice and ramen
// cooked (the ramen pressed by the noodle press first), the plates laid
// with trays and bowls, both guests served, their
// coins collected and the won result shown. By finger, levels two and three
// follow from the result, each played to its won result.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NoodleBarLevelOne.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace NoodleBarLevelOne;

// Levels two and three, from level one's won result: level two's first two
// guests served as level one's, then the third at the first place once its
// table is clear; level three's four served in two rounds. Each level's
// result is shot into dir/won<level>.png, its second guest waiting into
// dir/level<level>.png. Answers the frame after level three's result.
constexpr long kNoodleBarNextRound = 650;
long PlayNoodleBarLaterLevels(CPlayScript& play, long wonResult, const std::string& dir)
{
  long frame = wonResult + 10;
  for (const int level : {2, 3}) {
    const long kitchen = EnterNextLevel(play, frame, level, dir, kNoodleBarAfterPick);
    ServeNoodleBarGuests(play, kitchen, true);
    ServeNoodleBarGuests(play, kitchen + kNoodleBarNextRound, level == 3);
    play.Shot(kitchen + 385, dir + "/level" + std::to_string(level) + ".png");
    // The last table cleared, the won result shows; level three's is
    // counted.
    frame = kitchen + kNoodleBarNextRound + 570 + (level == 3 ? kResultCounted : kResultShown);
    play.Shot(frame, dir + "/won" + std::to_string(level) + ".png");
    frame += 10;
  }
  return frame;
}

TEST(NoodleBarPlay, TheMapLeadsIntoTheNoodleBarWhereBothGuestsAreServedAndTheLevelIsWonByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "NoodleBarMouse" : "NoodleBar");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 6;
      record.locations[kNoodleBar - 1].access = 0;
    }));
    CPlayScript play(SkipLogos());
    NoodleBarLevelOne::Play(play, dir);
    // Levels two and three are played by finger alone.
    const long frames = mouse ? 1710 : LeaveForTheMap(play, PlayNoodleBarLaterLevels(play, 1700, dir), dir);
    const std::string script = mouse ? WithMouseFrom(play.Text(), kNoodleBarKitchen) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(frames), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // The waiting guest: its order whole inside the bubble.
    ExpectWholeOrdersInBubbles(dir + "/served.png", 1);
    // The noodle press's button lights its lamp while it presses, its chute
    // empty; pressed, the nest of ramen lies in the chute and the lamp is
    // out; tapped, the nest goes to the noodle cooker and the chute is
    // empty again.
    ExpectSpots(dir + "/pressing.png", {{kNoodleBarPressLamp.x, kNoodleBarPressLamp.y, kNoodleBarLampLit},
                                        {kNoodleBarPressChute.x, kNoodleBarPressChute.y - 12, kNoodleBarChute}});
    ExpectSpots(dir + "/pressed.png", {{kNoodleBarPressLamp.x, kNoodleBarPressLamp.y, kNoodleBarPressSteel},
                                       {kNoodleBarPressChute.x, kNoodleBarPressChute.y, kNoodleBarPressedRamen}});
    ExpectSpots(dir + "/laid.png", {{kNoodleBarPressChute.x, kNoodleBarPressChute.y - 12, kNoodleBarChute}});

    // Dragged, the map shows the noodle bar with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kNoodleBarRoof, kNoodleBarDoor, kNoodleBarPlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The lit kitchen: pale noodles in the wok, the board bare.
    ExpectSpots(dir + "/kitchen.png", {{640, 100, {240, 225, 190, 255}},
                                       {kNoodleBarWokNoodles.x, kNoodleBarWokNoodles.y + 4, kNoodleBarPaleNoodles},
                                       {kNoodleBarBoard.x, kNoodleBarBoard.y - 4, kNoodleBarBoardWood}});
    // Stirred round, the wok fries its noodles.
    ExpectSpots(dir + "/stirred.png", {{510, 566, kNoodleBarFriedNoodles}});
    // The stir's hint circles the idle wok from the start and is gone once
    // it is stirred.
    const SPoint hintFrom{390, 490}, hintTo{600, 680};
    EXPECT_GT(GestureHintPixels(dir + "/kitchen.png", hintFrom, hintTo), 400);
    EXPECT_EQ(GestureHintPixels(dir + "/stirred.png", hintFrom, hintTo), 0);
    // Six taps slice the duck on the board.
    ExpectSpots(dir + "/chopped.png", {{262, 572, kNoodleBarDuckSlice}, {300, 572, kNoodleBarDuckSlice}});
    // The glowing rice is done in its pot while the duck is chopped.
    EXPECT_TRUE(AnyPixelNear(dir + "/chopped.png", kNoodleBarRice.x, kNoodleBarRice.y - 3,
                             [](const SRgba& c) { return c.r > 235 && c.g > 225 && c.b > 200; }));
    // Taken, the rice leaves its pot empty and rides above the finger, or
    // where the mouse took hold of it.
    const SPoint pointer{924, 561};
    const int lift = mouse ? 0 : 33;
    ExpectSpots(dir + "/rice-carried.png", {{pointer.x, pointer.y - lift, kNoodleBarRiceWhite},
                                            {kNoodleBarRice.x, kNoodleBarRice.y, kNoodleBarEmptyPot}});
    // The first plate holds a tray with the wok's noodles, the second a bowl
    // of rice under the chopped duck.
    ExpectSpots(dir + "/laid.png", {{kNoodleBarPlates[0].x, 560, {178, 114, 46, 255}},
                                    {kNoodleBarPlates[0].x, 575, kNoodleBarTray},
                                    {kNoodleBarPlates[1].x, 575, kNoodleBarBowl},
                                    {kNoodleBarPlates[1].x, 560, kNoodleBarRiceWhite},
                                    {kNoodleBarPlates[1].x, 545, kNoodleBarDuckSlice}});
    // The first guest's bubble asks for the wok's noodles on their tray, not
    // for a bare tray.
    EXPECT_TRUE(AnyPixelNear(dir + "/laid.png", 535, 92,
                             [](const SRgba& c) { return c.r > 190 && c.g > 125 && c.g < 175 && c.b < 100; }));
    // Noodles and dumplings served: the first guest leaves his place, and his
    // first dish earned the first-guest achievement's banner; ramen waits in a
    // new bowl on the first plate.
    ExpectSpots(dir + "/served.png", {{415, 80, {50, 130, 110, 255}},
                                      {kNoodleBarGuests[0].x, 250, kNoodleBarWall},
                                      {kNoodleBarPlates[0].x, 560, kNoodleBarRamenBroth},
                                      {kNoodleBarPlates[0].x, 575, kNoodleBarBowl}});
    // The second guest has her ramen and her duck rice: both plates are
    // bare and coins shine on both tables.
    ExpectSpots(dir + "/second-served.png", {{kNoodleBarPlates[0].x, 575, kNoodleBarCounter},
                                             {kNoodleBarPlates[1].x, 560, kNoodleBarCounter},
                                             {kNoodleBarTables[0].x, kNoodleBarTables[0].y, kNoodleBarShine},
                                             {kNoodleBarTables[1].x, kNoodleBarTables[1].y, kNoodleBarShine}});
    // The coins have left the tables and filled the coin bar.
    ExpectSpots(dir + "/collected.png", {{kNoodleBarTables[0].x, kNoodleBarTables[0].y, kNoodleBarBench},
                                         {kNoodleBarTables[1].x, kNoodleBarTables[1].y, kNoodleBarBench},
                                         {730, 25, {240, 190, 40, 255}}});
    // Both guests served: the won result.
    ExpectWon(dir + "/won.png");
    if (mouse)
      continue;
    // Levels two and three start with their own numbers and goals; the
    // second guest's order whole in its bubble in each; each won,
    // level three's result counted, and the record holds the three.
    for (const char* level : {"/level2.png", "/level3.png"})
      ExpectWholeOrdersInBubbles(dir + level, 1);
    ExpectLaterLevelsWon(dir, kNoodleBar);
    ExpectLeftForTheMap(dir, kNoodleBar);
  }
}

} // namespace
