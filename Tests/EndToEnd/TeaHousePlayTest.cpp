// Restaurant 29, the tea house, reached from the map and its level one
// started headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse: dough laid on the
// board and rolled flat with a swipe, the lowest sheet laid on the table's
// cake base, the cake baked in the oven, kept in the warmer, refused by the
// guest who wants tea and served to the first guest, a cup of tea from the
// pot served to the second with one of the two cookies the cookie oven,
// tapped, bakes at once, both tables' coins taken and the level won. By
// finger, levels two and three follow from the result, each played to its
// won result, level three with the rolling pin's robot bought on the offer
// over the upgrades.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/TeaHouseLevelOne.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace TeaHouseLevelOne;

// Levels two and three, from level one's won result: level two's first two
// guests served as level one's, then the third at the first place once its
// table is clear; level three's four served in two rounds. Each level's
// result is shot into dir/won<level>.png, the first guest waiting for the
// cake into dir/level<level>.png. Level three is entered buying the rolling
// pin's robot on the offer, and its sheets are the robot's: the robot and
// its sheet on the untouched board before each round's first take are shot
// into dir/robot.png and dir/robot-again.png. Answers the frame after level
// three's result.
constexpr long kTeaHouseNextRound = 600;
long PlayTeaHouseLaterLevels(CPlayScript& play, long wonResult, const std::string& dir)
{
  long frame = wonResult + 10;
  for (const int level : {2, 3}) {
    const bool robot = level == 3;
    const long kitchen = robot ? EnterNextLevelBuyingOffer(play, frame, level, dir, kTeaHouseAfterPick)
                               : EnterNextLevel(play, frame, level, dir, kTeaHouseAfterPick);
    if (robot) {
      play.Shot(kitchen + 95, dir + "/robot.png");
      play.Shot(kitchen + kTeaHouseNextRound + 95, dir + "/robot-again.png");
    }
    ServeTeaHouseGuests(play, kitchen, true, false, robot);
    ServeTeaHouseGuests(play, kitchen + kTeaHouseNextRound, level == 3, false, robot);
    play.Shot(kitchen + 124, dir + "/level" + std::to_string(level) + ".png");
    // The last table cleared, the won result shows; level three's is
    // counted.
    frame = kitchen + kTeaHouseNextRound + 505 + (level == 3 ? kResultCounted : kResultShown);
    play.Shot(frame, dir + "/won" + std::to_string(level) + ".png");
    frame += 10;
  }
  return frame;
}

TEST(TeaHousePlay, TheMapLeadsIntoTheTeaHouseWhereCakeAndTeaServeBothGuestsAndTheLevelIsWonByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "TeaHouseMouse" : "TeaHouse");
    uint32_t gemsBefore = 0;
    ASSERT_TRUE(PrepareGameRecord(dir, [&gemsBefore](Ovenfly::SSaveData& record) {
      record.xpLevel = 10;
      record.locations[kTeaHouse - 1].access = 0;
      record.gems += kTeaHouseRobotGems;
      gemsBefore = record.gems;
    }));
    CPlayScript play(SkipLogos());
    TeaHouseLevelOne::Play(play, dir);
    // Levels two and three are played by finger alone.
    const long frames = mouse ? 1850 : LeaveForTheMap(play, PlayTeaHouseLaterLevels(play, 1840, dir), dir);
    // The map's part stays touch and click; the kitchen's is played either
    // way.
    const std::string script = mouse ? WithMouseFrom(play.Text(), kTeaHouseKitchen) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(frames), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // The cake kept warm a moment, the warmer full, the first level's place
    // used and the cookie oven standing empty complete their tasks in level
    // one.
    ExpectTaskStates(dir, kTeaHouse, {{3, true, 0.0f}, {4, true, 0.0f}, {5, true, 0.0f}, {6, true, 0.0f}});
    // The waiting guest: its order whole inside the bubble.
    ExpectWholeOrdersInBubbles(dir + "/cake-laid.png", 1);

    // Dragged, the map shows the tea house with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kTeaHouseRoof, kTeaHouseDoor, kTeaHousePlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The level starts with a bare board and the green tea pot on its shelf.
    ExpectSpots(dir + "/kitchen.png", {{kTeaHouseBallTop.x, kTeaHouseBallTop.y, kTeaHouseBoard},
                                       {kTeaHouseSheetEdge.x, kTeaHouseSheetEdge.y, kTeaHouseBoard},
                                       {1213, 420, {76, 170, 112, 255}}});
    // The bowl's tap lays round balls.
    ExpectSpots(dir + "/laid.png", {{kTeaHouseBallTop.x, kTeaHouseBallTop.y, kTeaHouseDough},
                                    {kTeaHouseSheetEdge.x, kTeaHouseSheetEdge.y, kTeaHouseBoard}});
    // Rolled, each ball lies flat and wide on the board.
    ExpectSpots(dir + "/rolled.png", {{kTeaHouseBallTop.x, kTeaHouseBallTop.y, kTeaHouseBoard},
                                      {kTeaHouseSheetEdge.x, kTeaHouseSheetEdge.y, kTeaHouseDough},
                                      {kTeaHouseLowestEdge.x, kTeaHouseLowestEdge.y, kTeaHouseDough}});
    // The swipe's hint runs up the board beside the balls once they are
    // laid, not before, and is gone once they are rolled.
    const SPoint hintFrom{250, 500}, hintTo{330, 700};
    EXPECT_EQ(GestureHintPixels(dir + "/kitchen.png", hintFrom, hintTo), 0);
    EXPECT_GT(GestureHintPixels(dir + "/laid.png", hintFrom, hintTo), 400);
    EXPECT_EQ(GestureHintPixels(dir + "/rolled.png", hintFrom, hintTo), 0);
    // The lowest sheet is taken first; the others stay.
    ExpectSpots(dir + "/dough-carried.png", {{kTeaHouseLowestEdge.x, kTeaHouseLowestEdge.y, kTeaHouseBoard},
                                             {kTeaHouseSheetEdge.x, kTeaHouseSheetEdge.y, kTeaHouseDough}});
    // The plate shows the sheet on its cake base.
    ExpectSpots(dir + "/cake-laid.png",
                {{kTeaHousePlate.x, 558, kTeaHouseDough}, {kTeaHousePlate.x, 578, kTeaHouseCakeBase}});
    // Carried from the table, the cake's base goes with the pointer.
    ExpectSpots(dir + "/cake-carried.png",
                {{kTeaHouseCarriedAt.x, kTeaHouseCarriedAt.y - (mouse ? 0 : kTeaHouseFingerLift), kTeaHouseCakeBase}});
    // Baking behind a closed door, the cake has left the plate; the warmer
    // is still empty.
    ExpectSpots(dir + "/baking.png", {{kTeaHousePlate.x, 570, {244, 240, 234, 255}},
                                      {kTeaHouseWarmer.x, 580, kTeaHouseWarmerInside}});
    // Moved from the oven, the baked cake lies in the warmer: its brown
    // dough on its golden base; the oven's door has shut behind it.
    ExpectSpots(dir + "/warmer.png", {{kTeaHouseWarmer.x, 567, kTeaHouseBakedDough},
                                      {kTeaHouseWarmer.x, 588, kTeaHouseCakeBase},
                                      {kTeaHouseOven.x, 690, kTeaHouseOvenFoot}});
    // The cookie oven's door shows no cookie while it bakes; then both lie
    // behind it, the second guest ordering one beside its tea, and the one
    // served leaves the other lying.
    ExpectSpots(dir + "/cookies-baking.png", {{kTeaHouseCookies[0].x, kTeaHouseCookies[0].y, kTeaHouseOvenDoor},
                                              {kTeaHouseCookies[1].x, kTeaHouseCookies[1].y, kTeaHouseOvenDoor}});
    ExpectSpots(dir + "/cookies-baked.png", {{kTeaHouseCookies[0].x, kTeaHouseCookies[0].y, kTeaHouseCookie},
                                             {kTeaHouseCookies[1].x, kTeaHouseCookies[1].y, kTeaHouseCookie},
                                             {kTeaHouseBubbleCookie.x, kTeaHouseBubbleCookie.y, kTeaHouseCookie}});
    ExpectSpots(dir + "/cookie-served.png", {{kTeaHouseCookies[0].x, kTeaHouseCookies[0].y, kTeaHouseOvenDoor},
                                             {kTeaHouseCookies[1].x, kTeaHouseCookies[1].y, kTeaHouseCookie}});
    ExpectWholeOrdersInBubbles(dir + "/cookies-baked.png", 2);
    // Refused by the guest who wants tea, the cake is back in the warmer as
    // it was taken.
    ExpectSpots(dir + "/refused.png", {{kTeaHouseWarmer.x, 567, kTeaHouseBakedDough},
                                       {kTeaHouseWarmer.x, 588, kTeaHouseCakeBase}});
    // Served, the cake has left the first guest's request bubble.
    ExpectSpots(dir + "/cake-served.png", {{568, 95, kTeaHouseWall}});
    // The cup taken and served, its place shows an empty cup for the next
    // brew to fill; the others stay full.
    ExpectSpots(dir + "/cup-emptied.png", {{kTeaHouseLastCupTop.x, kTeaHouseLastCupTop.y, kTeaHouseCupWhite},
                                           {kTeaHouseMiddleCupTop.x, kTeaHouseMiddleCupTop.y, kTeaHouseTea}});
    // Both served, the guests have gone and coins shine on both tables.
    ExpectSpots(dir + "/tea-served.png", {{kTeaHouseGuest1.x, 250, {233, 217, 180, 255}},
                                          {kTeaHouseGuest.x, 250, kTeaHouseWall},
                                          {kTeaHouseTable1.x, kTeaHouseTable1.y, kTeaHouseShine},
                                          {kTeaHouseTable.x, kTeaHouseTable.y, kTeaHouseShine}});
    // Tapped or clicked, the coins have left both tables.
    ExpectSpots(dir + "/collected.png", {{kTeaHouseTable1.x, kTeaHouseTable1.y, kTeaHouseBench},
                                         {kTeaHouseTable.x, kTeaHouseTable.y, kTeaHouseBench}});
    // Both guests served: the won result.
    ExpectWon(dir + "/won.png");
    if (mouse)
      continue;
    // Levels two and three start with their own numbers and goals; the
    // first guest's order whole in its bubble in each; each won, level
    // three's result counted, and the record holds the three.
    for (const char* level : {"/level2.png", "/level3.png"})
      ExpectWholeOrdersInBubbles(dir + level, 1);
    ExpectLaterLevelsWon(dir, kTeaHouse);
    ExpectLeftForTheMap(dir, kTeaHouse);
    // Level three's offer bought over the upgrades; in level three the robot
    // stands over the bowl, which is never tapped, and its sheet lies on the
    // board's lowest spot before each round's first take; laid on the cake
    // base, it makes level three's cakes (level three won). Level one's
    // kitchen had no robot.
    EXPECT_TRUE(HasWhiteTextNear(dir + "/offer3.png", 640, 314)) << "the offer's time left";
    ExpectMachineOffered(dir + "/offer3.png");
    for (const char* shot : {"/robot.png", "/robot-again.png"}) {
      SCOPED_TRACE(shot);
      ExpectSpots(dir + shot, {{kTeaHouseRobotBody.x, kTeaHouseRobotBody.y, kTeaHouseRobotPink},
                               {kTeaHouseRobotEye.x, kTeaHouseRobotEye.y, kTeaHouseRobotEyeYellow},
                               {kTeaHouseLowestSpot.x, kTeaHouseLowestSpot.y, kTeaHouseDough}});
    }
    ExpectSpots(dir + "/level3.png", {{kTeaHousePlate.x, 558, kTeaHouseDough}, {kTeaHousePlate.x, 578, kTeaHouseCakeBase}});
    EXPECT_FALSE(AnyPixelNear(dir + "/kitchen.png", kTeaHouseRobotBody.x, kTeaHouseRobotBody.y,
                              [](const SRgba& c) { return c == kTeaHouseRobotPink; }));
    auto record = std::make_unique<Ovenfly::SSaveData>();
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    EXPECT_EQ(record->gems, gemsBefore - kTeaHouseRobotGems);
    ExpectAutomaticBought(*record, kTeaHouse, kTeaHousePinIndex);
  }
}

} // namespace
