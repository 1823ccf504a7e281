// Restaurant 17, the noodle stall, reached from the map and its level one
// played headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse: noodles dragged
// from the steaming basket into both laid bowls, both noodle bowls set on
// the broth pot, whose bowl places lay fresh bowls at once, the pot's tap
// tapped to pour broth into both, each soup carried to its guest, the
// second guest's potstickers laid raw in a pan of the dumpling stove by a
// tap on its front, fried there, topped with scallions from their bowl and
// carried to it, both tables' coins taken and the level won. The bowls and
// the pot stand on the noodle station's board, plain wood at level 0.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NoodleStallLevelOne.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace NoodleStallLevelOne;

// Levels two and three from the frame the kitchen is worked: level one's
// guests, then a noodle soup poured for a third guest at the first place
// (level three: and one for a fourth at the second).
void NoodleStallServeLater(CPlayScript& play, long t, int level, const std::string& dir)
{
  NoodleStallServeTwo(play, t);
  play.Drag(t + 460, kNoodleStallBasket, kNoodleStallBowls[0]);
  play.Drag(t + 480, kNoodleStallBowls[0], kNoodleStallPot[0]);
  if (level == 3) {
    play.Drag(t + 500, kNoodleStallBasket, kNoodleStallBowls[1]);
    play.Drag(t + 520, kNoodleStallBowls[1], kNoodleStallPot[1]);
  }
  play.Tap(t + 540, kNoodleStallTap);
  // The third guest waits for its soup.
  play.Shot(t + 660, dir + "/orders" + std::to_string(level) + ".png");
  play.Drag(t + 670, kNoodleStallPot[0], kNoodleStallGuests[0]);
  for (int tap = 0; tap < 3; ++tap)
    play.Tap(t + 720 + 40 * tap, kNoodleStallTables[0]);
  if (level == 3) {
    play.Shot(t + 840, dir + "/orders3-last.png");
    play.Drag(t + 850, kNoodleStallPot[1], kNoodleStallGuests[1]);
    for (int tap = 0; tap < 3; ++tap)
      play.Tap(t + 900 + 40 * tap, kNoodleStallTables[1]);
  }
}

TEST(NoodleStallPlay, TheMapLeadsIntoTheNoodleStallWhereOnePourOfTheBrothPotServesBothGuestsAndAPanFriesPotstickersByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "NoodleStallMouse" : "NoodleStall");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 10;
      record.locations[kNoodleStall - 1].access = 0;
    }));
    CPlayScript play(SkipLogos());
    NoodleStallLevelOne::Play(play, dir);
    long end = 2250;
    // The touch pass goes on to levels two and three, won by frames 950
    // and 1150 of their kitchens.
    if (!mouse) {
      const long two = EnterNextLevel(play, 2250, 2, dir, kLevelStartWorked);
      NoodleStallServeLater(play, two, 2, dir);
      const long three = EnterNextLevel(play, two + 1000, 3, dir, kLevelStartWorked);
      NoodleStallServeLater(play, three, 3, dir);
      play.Shot(three + 1350, dir + "/won3.png");
      end = LeaveForTheMap(play, three + 1360, dir);
    }
    const std::string script = mouse ? WithMouseFrom(play.Text(), kNoodleStallWorked) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(end), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // The waiting guest: its order whole inside the bubble.
    ExpectWholeOrdersInBubbles(dir + "/on-pot.png", 1);
    if (!mouse) {
      // Each level starts on its number and goal; the later guests' soups
      // whole in their bubbles; level three won and the record holds the
      // three levels won.
      ExpectLevelStarts({dir + "/start1.png", dir + "/start2.png", dir + "/start3.png"});
      for (const char* orders : {"/orders2.png", "/orders3.png", "/orders3-last.png"})
        ExpectWholeOrdersInBubbles(dir + orders, 1);
      ExpectWonResult(dir + "/won3.png");
      ExpectThreeLevelsWon(dir, kNoodleStall);
      ExpectLeftForTheMap(dir, kNoodleStall);
    }
    // The second guest's soup and potstickers stand whole side by side.
    ExpectWholeOrdersInBubbles(dir + "/fried.png", 1);
    ExpectWholeOrdersInBubbles(dir + "/topped.png", 1);
    // The stove's first pan stands empty until a tap on its front lays raw
    // dumplings in it; they fry golden, are topped with scallions and
    // leave the pan empty when taken.
    ExpectSpots(dir + "/on-pot.png", {{kNoodleStallPanBottom.x, kNoodleStallPanBottom.y, kNoodleStallPanDark}});
    ExpectSpots(dir + "/frying.png", {{kNoodleStallPanBottom.x, kNoodleStallPanBottom.y, kNoodleStallDumplingRaw}});
    ExpectSpots(dir + "/fried.png", {{kNoodleStallPanBottom.x, kNoodleStallPanBottom.y, kNoodleStallDumplingFried}});
    ExpectSpots(dir + "/topped.png", {{kNoodleStallPanScallions.x, kNoodleStallPanScallions.y, kNoodleStallScallionGreen}});
    ExpectSpots(dir + "/potstickers-served.png",
                {{kNoodleStallPanBottom.x, kNoodleStallPanBottom.y, kNoodleStallPanDark}});

    ExpectSpots(dir + "/map.png", {kNoodleStallRoof, kNoodleStallDoor, kNoodleStallPlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The level starts with both bowls laid and the pot's places empty,
    // the basket steaming.
    ExpectSpots(dir + "/kitchen.png", {{kNoodleStallBowlRed[0].x, kNoodleStallBowlRed[0].y, kNoodleStallRed},
                                       {kNoodleStallBowlRed[1].x, kNoodleStallBowlRed[1].y, kNoodleStallRed},
                                       {kNoodleStallBowlNoodles[0].x, kNoodleStallBowlNoodles[0].y, kNoodleStallCounter},
                                       {kNoodleStallPotBowl[0].x, kNoodleStallPotBowl[0].y, kNoodleStallPotRim},
                                       {kNoodleStallPotBowl[1].x, kNoodleStallPotBowl[1].y, kNoodleStallPotRim},
                                       kNoodleStallBoard});
    auto steaming = [](const SRgba& c) { return c.r > 240 && c.g > 240; };
    EXPECT_TRUE(AnyPixelNear(dir + "/kitchen.png", kNoodleStallSteam.x, kNoodleStallSteam.y, steaming));
    EXPECT_TRUE(AnyPixelNear(dir + "/served.png", kNoodleStallSteam.x, kNoodleStallSteam.y, steaming));
    ExpectSpots(dir + "/filled.png", {{kNoodleStallBowlNoodles[0].x, kNoodleStallBowlNoodles[0].y, kNoodleStallNoodle},
                                      {kNoodleStallBowlNoodles[1].x, kNoodleStallBowlNoodles[1].y, kNoodleStallNoodle}});
    // Set on the pot, a noodle bowl leaves a fresh empty bowl on its place.
    ExpectSpots(dir + "/one-on-pot.png", {{kNoodleStallPotBowl[0].x, kNoodleStallPotBowl[0].y, kNoodleStallRed},
                                          {kNoodleStallPotBowl[1].x, kNoodleStallPotBowl[1].y, kNoodleStallPotRim},
                                          {kNoodleStallBowlRed[0].x, kNoodleStallBowlRed[0].y, kNoodleStallRed},
                                          {kNoodleStallBowlNoodles[0].x, kNoodleStallBowlNoodles[0].y, kNoodleStallCounter},
                                          {kNoodleStallBowlNoodles[1].x, kNoodleStallBowlNoodles[1].y, kNoodleStallNoodle}});
    ExpectSpots(dir + "/on-pot.png", {{kNoodleStallPotBowl[1].x, kNoodleStallPotBowl[1].y, kNoodleStallRed},
                                      {kNoodleStallBowlRed[1].x, kNoodleStallBowlRed[1].y, kNoodleStallRed},
                                      {kNoodleStallBowlNoodles[1].x, kNoodleStallBowlNoodles[1].y, kNoodleStallCounter}});
    // Mid-level: the tap's pour fills both bowls on the pot with broth.
    ExpectSpots(dir + "/poured.png", {{kNoodleStallPotBroth[0].x, kNoodleStallPotBroth[0].y, kNoodleStallBroth},
                                      {kNoodleStallPotBroth[1].x, kNoodleStallPotBroth[1].y, kNoodleStallBroth}});
    // Each soup served leaves coins on its table.
    ExpectSpots(dir + "/first-served.png", {{kNoodleStallPotBowl[0].x, kNoodleStallPotBowl[0].y, kNoodleStallPotRim},
                                            {kNoodleStallPotBroth[1].x, kNoodleStallPotBroth[1].y, kNoodleStallBroth},
                                            {kNoodleStallTables[0].x, kNoodleStallTables[0].y, kNoodleStallShine}});
    ExpectSpots(dir + "/served.png", {{kNoodleStallPotBowl[1].x, kNoodleStallPotBowl[1].y, kNoodleStallPotRim},
                                      {kNoodleStallTables[0].x, kNoodleStallTables[0].y, kNoodleStallShine},
                                      {kNoodleStallTables[1].x, kNoodleStallTables[1].y, kNoodleStallShine}});
    // Tapped or clicked, the coins have left both tables; then the level is won.
    ExpectSpots(dir + "/collected.png", {{kNoodleStallTables[0].x, kNoodleStallTables[0].y, kNoodleStallBench},
                                         {kNoodleStallTables[1].x, kNoodleStallTables[1].y, kNoodleStallBench}});
    ExpectSpots(dir + "/won.png", {{640, 150, kNoodleStallResult}, {500, 150, kNoodleStallResult}});
  }
}

} // namespace
