// Restaurant 14, the salad bar, reached from the map and its level one
// played headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse: two salad bowls
// laid from their stack, lettuce and tomatoes dragged from their bowls into
// each, the croutons the oven has baked on both its trays dragged on top,
// each salad carried to its guest; the second guest's strawberry smoothie
// blended from the ice maker's ice and poured from the blender's jug;
// both tables' coins taken and the level won.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/SaladBarLevelOne.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace SaladBarLevelOne;

// A salad made from the frame: a bowl laid on the first free place, which
// is the first, lettuce, tomatoes and the tray's croutons, which the oven
// has baked again, dragged into it.
void SaladBarMakeSalad(CPlayScript& play, long t, int tray)
{
  play.Tap(t, kSaladBarStack);
  play.Drag(t + 10, kSaladBarLettuce, kSaladBarBowls[0]);
  play.Drag(t + 30, kSaladBarTomatoes, kSaladBarBowls[0]);
  play.Drag(t + 50, kSaladBarTrays[tray], kSaladBarBowls[0]);
}

// Levels two and three from the frame the kitchen is worked: level one's
// guests, then a salad for a third guest at the first place; level three's
// fourth guest, at the second place, wants one more.
void SaladBarServeLater(CPlayScript& play, long t, int level, const std::string& dir)
{
  SaladBarServeTwo(play, t);
  SaladBarMakeSalad(play, t + 480, 0);
  // The third guest waits for its salad.
  play.Shot(t + 610, dir + "/orders" + std::to_string(level) + ".png");
  play.Drag(t + 620, kSaladBarBowls[0], kSaladBarGuests[0]);
  if (level == 3)
    SaladBarMakeSalad(play, t + 640, 1);
  for (int tap = 0; tap < 3; ++tap)
    play.Tap(t + 710 + 40 * tap, kSaladBarTables[0]);
  if (level == 3) {
    play.Shot(t + 800, dir + "/orders3-last.png");
    play.Drag(t + 810, kSaladBarBowls[0], kSaladBarGuests[1]);
    for (int tap = 0; tap < 3; ++tap)
      play.Tap(t + 860 + 40 * tap, kSaladBarTables[1]);
  }
}

TEST(SaladBarPlay, TheMapLeadsIntoTheSaladBarWhereTheOvensCroutonsTopTwoSaladsAndTheBlenderMakesASmoothieByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "SaladBarMouse" : "SaladBar");
    uint32_t gemsBefore = 0;
    ASSERT_TRUE(PrepareGameRecord(dir, [&gemsBefore](Ovenfly::SSaveData& record) {
      record.xpLevel = 10;
      record.locations[kSaladBar - 1].access = 0;
      record.gems += kSaladBarRobotGems;
      gemsBefore = record.gems;
    }));
    CPlayScript play(SkipLogos());
    SaladBarLevelOne::Play(play, dir);
    long end = 2150;
    // The mouse pass goes on to levels two and three, won by frames 950
    // and 1100 of their kitchens.
    if (mouse) {
      const long two = EnterNextLevel(play, 2150, 2, dir, kLevelStartWorked);
      SaladBarServeLater(play, two, 2, dir);
      // Level three is entered buying the ice maker's robot on the offer
      // made over the upgrades: the machine makes its cubes untapped.
      const long three = EnterNextLevelBuyingOffer(play, two + 1000, 3, dir, kLevelStartWorked);
      play.Shot(three + 150, dir + "/icerobot.png");
      SaladBarServeLater(play, three, 3, dir);
      play.Shot(three + 1300, dir + "/won3.png");
      end = LeaveForTheMap(play, three + 1310, dir);
    }
    const std::string script = mouse ? WithMouseFrom(play.Text(), kSaladBarWorked) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(end), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // Level one meets each of the level tasks of other kinds: guests served
    // happy, two salads within the window, lettuce and tomato served, the
    // level played within the day's hours and finished before its last
    // guest's time ran out, no guest lost, a tip earned, a salad laid, both
    // of the restaurant's dishes made and a level won without a guest lost.
    ExpectTaskStates(dir, kSaladBar, {{3, true, 0.0f}, {4, true, 0.0f}, {5, true, 0.0f}, {6, true, 0.0f},
                                      {7, true, 0.0f}, {8, true, 0.0f}, {9, true, 0.0f}, {10, true, 0.0f},
                                      {11, true, 0.0f}, {12, true, 0.0f}});
    // The topped salad whole inside the waiting guest's bubble.
    ExpectWholeOrdersInBubbles(dir + "/topped.png", 1);
    // The second guest's salad and smoothie stand whole side by side in
    // its bubble, before and as the salad is carried there.
    ExpectWholeOrdersInBubbles(dir + "/blended.png", 1);
    ExpectWholeOrdersInBubbles(dir + "/salad-served.png", 1);
    if (mouse) {
      // Each level starts on its number and goal; the later guests' salads
      // whole in their bubbles; level three won and the record holds the
      // three levels won.
      ExpectLevelStarts({dir + "/start1.png", dir + "/start2.png", dir + "/start3.png"});
      for (const char* orders : {"/orders2.png", "/orders3.png", "/orders3-last.png"})
        ExpectWholeOrdersInBubbles(dir + orders, 1);
      ExpectWonResult(dir + "/won3.png");
      ExpectThreeLevelsWon(dir, kSaladBar);
      ExpectLeftForTheMap(dir, kSaladBar);
      // Level three's offer bought over the upgrades; in level three the
      // robot hangs over the ice maker, which has made its three cubes by
      // itself before it was first tapped, and its ice made the smoothie
      // served (level three won). Level one's kitchen had neither.
      EXPECT_TRUE(HasWhiteTextNear(dir + "/offer3.png", 640, 314)) << "the offer's time left";
      ExpectMachineOffered(dir + "/offer3.png");
      ExpectSpots(dir + "/icerobot.png", {{kSaladBarRobotVisor.x, kSaladBarRobotVisor.y, kSaladBarRobotBlue}});
      for (const SPoint cube : kSaladBarCubes)
        ExpectSpots(dir + "/icerobot.png", {{cube.x, cube.y, kSaladBarCube}});
      EXPECT_FALSE(AnyPixelNear(dir + "/kitchen.png", kSaladBarRobotVisor.x, kSaladBarRobotVisor.y,
                                [](const SRgba& c) { return c == kSaladBarRobotBlue; }));
      EXPECT_FALSE(AnyPixelNear(dir + "/kitchen.png", kSaladBarCubes[1].x, kSaladBarCubes[1].y,
                                [](const SRgba& c) { return c == kSaladBarCube; }));
      auto record = std::make_unique<Ovenfly::SSaveData>();
      ASSERT_TRUE(ReadGameRecord(dir, *record));
      EXPECT_EQ(record->gems, gemsBefore - kSaladBarRobotGems);
      ExpectAutomaticBought(*record, kSaladBar, kSaladBarIceMakerIndex);
    }

    ExpectSpots(dir + "/map.png", {kSaladBarRoof, kSaladBarDoor, kSaladBarPlayGreen});
    // The blender's jug stands empty until ice is dropped in; it
    // whirls pink while it works, stands full of smoothie when done and is
    // empty again once the glass is poured.
    ExpectSpots(dir + "/dressed.png", {{kSaladBarJugLow.x, kSaladBarJugLow.y, kSaladBarJugGlass}});
    ExpectSpots(dir + "/blending.png", {{kSaladBarJugLow.x, kSaladBarJugLow.y, kSaladBarWhirl}});
    ExpectSpots(dir + "/blended.png", {{kSaladBarJugLow.x, kSaladBarJugLow.y, kSaladBarSmoothie}});
    ExpectSpots(dir + "/smoothie-served.png", {{kSaladBarJugLow.x, kSaladBarJugLow.y, kSaladBarJugGlass}});
    ExpectInformationAndLevelSelection(dir);
    // The level starts with empty trays and no bowls laid.
    ExpectSpots(dir + "/kitchen.png", {{kSaladBarTrayCroutons[0].x, kSaladBarTrayCroutons[0].y, kSaladBarOvenDark},
                                       {kSaladBarTrayCroutons[1].x, kSaladBarTrayCroutons[1].y, kSaladBarOvenDark},
                                       {kSaladBarBowlMiddle[0].x, kSaladBarBowlMiddle[0].y, kSaladBarCounter},
                                       {kSaladBarBowlMiddle[1].x, kSaladBarBowlMiddle[1].y, kSaladBarCounter}});
    // Mid-level: both bowls hold lettuce and tomatoes while the oven has
    // baked croutons on both trays by itself.
    ExpectSpots(dir + "/dressed.png", {{kSaladBarBowlLettuce[0].x, kSaladBarBowlLettuce[0].y, kSaladBarLettuceGreen},
                                       {kSaladBarBowlLettuce[1].x, kSaladBarBowlLettuce[1].y, kSaladBarLettuceGreen},
                                       {kSaladBarBowlTomato[0].x, kSaladBarBowlTomato[0].y, kSaladBarTomatoRed},
                                       {kSaladBarBowlTomato[1].x, kSaladBarBowlTomato[1].y, kSaladBarTomatoRed},
                                       {kSaladBarTrayCroutons[0].x, kSaladBarTrayCroutons[0].y, kSaladBarCrouton},
                                       {kSaladBarTrayCroutons[1].x, kSaladBarTrayCroutons[1].y, kSaladBarCrouton}});
    // The first tray's croutons top the first bowl; the oven's tap hands
    // over the second tray's to the second.
    ExpectSpots(dir + "/one-topped.png", {{kSaladBarBowlCroutons[0].x, kSaladBarBowlCroutons[0].y, kSaladBarCrouton},
                                          {kSaladBarBowlCroutons[1].x, kSaladBarBowlCroutons[1].y, kSaladBarCounter},
                                          {kSaladBarTrayCroutons[0].x, kSaladBarTrayCroutons[0].y, kSaladBarOvenDark},
                                          {kSaladBarTrayCroutons[1].x, kSaladBarTrayCroutons[1].y, kSaladBarCrouton}});
    ExpectSpots(dir + "/topped.png", {{kSaladBarBowlCroutons[0].x, kSaladBarBowlCroutons[0].y, kSaladBarCrouton},
                                      {kSaladBarBowlCroutons[1].x, kSaladBarBowlCroutons[1].y, kSaladBarCrouton},
                                      {kSaladBarTrayCroutons[1].x, kSaladBarTrayCroutons[1].y, kSaladBarOvenDark}});
    // Each salad served leaves coins on its table, and the oven bakes
    // again on the emptied tray.
    ExpectSpots(dir + "/first-served.png", {{kSaladBarBowlMiddle[0].x, kSaladBarBowlMiddle[0].y, kSaladBarCounter},
                                            {kSaladBarBowlMiddle[1].x, kSaladBarBowlMiddle[1].y, kSaladBarBowlWhite},
                                            {kSaladBarTrayCroutons[0].x, kSaladBarTrayCroutons[0].y, kSaladBarCrouton},
                                            {kSaladBarTables[0].x, kSaladBarTables[0].y, kSaladBarShine}});
    ExpectSpots(dir + "/served.png", {{kSaladBarBowlMiddle[1].x, kSaladBarBowlMiddle[1].y, kSaladBarCounter},
                                      {kSaladBarTables[0].x, kSaladBarTables[0].y, kSaladBarShine},
                                      {kSaladBarTables[1].x, kSaladBarTables[1].y, kSaladBarShine}});
    // Tapped or clicked, the coins have left both tables; then the level is won.
    ExpectSpots(dir + "/collected.png", {{kSaladBarTables[0].x, kSaladBarTables[0].y, kSaladBarBench},
                                         {kSaladBarTables[1].x, kSaladBarTables[1].y, kSaladBarBench}});
    ExpectSpots(dir + "/won.png", {{640, 150, kSaladBarResult}, {500, 150, kSaladBarResult}});
  }
}

} // namespace
