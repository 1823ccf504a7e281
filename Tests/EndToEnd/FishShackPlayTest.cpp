// Restaurant 19, the fish shack, reached from the map and its level one
// played headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse: the sink washes
// lettuce on both its places at one tap, the cooker cooks two fish, the
// wrapper lays a tortilla, takes the lettuce, a fish and salsa and is swiped to
// roll the first guest's wrap; the other fish is kept in the warmer on the
// wall, then laid on a taco shell of the taco board over the salsa from the
// salsa bowl, which goes on top of the fish, with lime wedges cut from a
// lime of the crate by taps on the cutting board, and the taco carried to
// the second guest (a fish, the wrap and the wedges let go where nothing
// takes them fly back); both tables' coins taken and the level won. By
// mouse, levels two and three follow from the result, each played to its
// won result, level three with the sink's robot bought on the offer over
// the upgrades.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/FishShackLevelOne.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace FishShackLevelOne;

void ServeFishShackRound(CPlayScript& play, long s, const SFishShackRound& round)
{
  if (round.wrap) {
    if (round.wash)
      play.Tap(s, kFishShackBasin);
    play.Tap(s + 6, kFishShackCooker);
    play.Tap(s + 20, kFishShackStack);
    play.Drag(s + 80, kFishShackTake, kFishShackMat);
    play.Drag(s + 150, kFishShackFish[0], kFishShackMat);
    play.Drag(s + 175, kFishShackSalsaBowl, kFishShackMat);
    play.Drag(s + 200, kFishShackMat, {kFishShackMat.x + 120, kFishShackMat.y});
    play.Drag(s + 240, kFishShackMat, kFishShackGuests[0]);
    play.Tap(s + 320, kFishShackTables[0]);
  }
  if (round.taco) {
    // Level one's steps for its taco, at its moments.
    play.Tap(s + 12, kFishShackCooker);
    play.Tap(s + 222, kFishShackShells);
    play.Drag(s + 330, kFishShackFish[round.tacoFish], kFishShackWarmer);
    play.Drag(s + 405, kFishShackLimeCrate, kFishShackLimeBoard);
    for (long tap : {430, 440, 450})
      play.Tap(s + tap, kFishShackLimeBoard);
    play.Drag(s + 505, kFishShackSalsaBowl, kFishShackBoard);
    play.Drag(s + 540, kFishShackLimeBoard, kFishShackBoard);
    play.Drag(s + 560, kFishShackWarmer, kFishShackBoard);
    play.Drag(s + 600, kFishShackBoard, kFishShackGuests[round.tacoGuest]);
    play.Tap(s + 685, kFishShackTables[round.tacoGuest]);
  }
}

// Levels two and three from level one's won result, worked from as long
// after their picks as level one: level two's wrap and taco, then a taco
// for its third guest at the first place; level three's wrap and taco
// twice, entered buying the sink's robot on the offer: its lettuce is the
// robot's, the basin never tapped. Each level's result is shot into
// dir/won<level>.png, a settled kitchen into dir/level<level>.png; the
// robot and its washed lettuce before the first take into dir/robot.png.
// Answers the frame after level three's result.
constexpr long kFishShackNextRound = 700;
long PlayFishShackLaterLevels(CPlayScript& play, long wonResult, long afterPick, const std::string& dir)
{
  long frame = wonResult + 10;
  for (const int level : {2, 3}) {
    const bool robot = level == 3;
    const long kitchen = robot ? EnterNextLevelBuyingOffer(play, frame, level, dir, afterPick)
                               : EnterNextLevel(play, frame, level, dir, afterPick);
    if (robot)
      play.Shot(kitchen + 75, dir + "/robot.png");
    ServeFishShackRound(play, kitchen, {true, !robot, true, 1, 1});
    const long next = kitchen + kFishShackNextRound;
    if (level == 2)
      ServeFishShackRound(play, next, {false, false, true, 0, 0});
    else
      ServeFishShackRound(play, next, {true, false, true, 1, 1});
    play.Shot(kitchen + 110, dir + "/level" + std::to_string(level) + ".png");
    frame = next + 685 + (level == 3 ? kResultCounted : kResultShown);
    play.Shot(frame, dir + "/won" + std::to_string(level) + ".png");
    frame += 10;
  }
  return frame;
}

TEST(FishShackPlay, TheMapLeadsIntoTheFishShackWhereAWrapIsRolledAndAWarmedFishAndACutLimeAreLaidOnASalsaTacoByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "FishShackMouse" : "FishShack");
    uint32_t gemsBefore = 0;
    ASSERT_TRUE(PrepareGameRecord(dir, [&gemsBefore](Ovenfly::SSaveData& record) {
      record.xpLevel = 10;
      record.locations[kFishShack - 1].access = 0;
      record.gems += kFishShackRobotGems;
      gemsBefore = record.gems;
    }));
    CPlayScript play(SkipLogos());
    FishShackLevelOne::Play(play, dir);
    const long map = kFishShackMapShot, t = kFishShackKitchen;
    // Levels two and three are played by mouse alone.
    const long frames =
        mouse ? LeaveForTheMap(play, PlayFishShackLaterLevels(play, t + 1275, LevelOneAfterPick(map, t), dir), dir) : t + 1285;
    const std::string script = mouse ? WithMouseFrom(play.Text(), t) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(frames), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // The waiting guest: its order whole inside the bubble.
    ExpectWholeOrdersInBubbles(dir + "/lettuce.png", 1);
    // Dragged, the map shows the fish shack with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kFishShackRoof, kFishShackDoor, kFishShackPlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The level starts with an empty cooker, its lamps off, and a bare mat.
    ExpectSpots(dir + "/kitchen.png", {{kFishShackFish[0].x, kFishShackFish[0].y, kFishShackGrate},
                                       {kFishShackFish[1].x, kFishShackFish[1].y, kFishShackGrate},
                                       {kFishShackLamps[0].x, kFishShackLamps[0].y, kFishShackLampOff},
                                       {kFishShackMat.x, kFishShackMat.y, kFishShackMatStraw}});
    // Two raw fish cook under yellow lamps; a tortilla lies on the mat; the
    // lettuce is still in the basin, the drainboard bare.
    ExpectSpots(dir + "/started.png", {{kFishShackDrained[0].x, kFishShackDrained[0].y, kFishShackDrainboard},
                                       {kFishShackDrained[1].x, kFishShackDrained[1].y, kFishShackDrainboard},
                                       {kFishShackFish[0].x, kFishShackFish[0].y, kFishShackRawFish},
                                       {kFishShackFish[1].x, kFishShackFish[1].y, kFishShackRawFish},
                                       {kFishShackLamps[0].x, kFishShackLamps[0].y, kFishShackYellow},
                                       {kFishShackLamps[1].x, kFishShackLamps[1].y, kFishShackYellow},
                                       {kFishShackMat.x, kFishShackMat.y, kFishShackTortilla}});
    ExpectSpots(dir + "/washed.png", {{kFishShackDrained[0].x, kFishShackDrained[0].y, kFishShackWashedLettuce},
                                      {kFishShackDrained[1].x, kFishShackDrained[1].y, kFishShackWashedLettuce}});
    // The washed lettuce is on the tortilla; the first fish is cooked, its
    // lamp green.
    ExpectSpots(dir + "/lettuce.png", {{kFishShackWrapFish.x, kFishShackWrapFish.y, kFishShackLettuce},
                                       {kFishShackFish[0].x, kFishShackFish[0].y, kFishShackCookedFish},
                                       {kFishShackLamps[0].x, kFishShackLamps[0].y, kFishShackGreen}});
    // The fish has left its place, whose lamp is off, for the wrap.
    ExpectSpots(dir + "/filled.png", {{kFishShackWrapFish.x, kFishShackWrapFish.y, kFishShackCookedFish},
                                      {kFishShackWrapLettuce.x, kFishShackWrapLettuce.y, kFishShackLettuce},
                                      {kFishShackFish[0].x, kFishShackFish[0].y, kFishShackGrate},
                                      {kFishShackLamps[0].x, kFishShackLamps[0].y, kFishShackLampOff}});
    // The swipe's hint runs along the mat once the wrap is filled, not
    // before, and is gone once the wrap is rolled.
    const SPoint hintFrom{640, 500}, hintTo{860, 690};
    EXPECT_EQ(GestureHintPixels(dir + "/lettuce.png", hintFrom, hintTo), 0);
    EXPECT_GT(GestureHintPixels(dir + "/filled.png", hintFrom, hintTo), 400);
    EXPECT_EQ(GestureHintPixels(dir + "/rolled.png", hintFrom, hintTo), 0);
    // Swiped, the wrap is rolled.
    ExpectSpots(dir + "/rolled.png", {{kFishShackWrapFish.x, kFishShackWrapFish.y, kFishShackRolled},
                                      {kFishShackWrapLettuce.x, kFishShackWrapLettuce.y, kFishShackRolled}});
    // The first wrap served leaves coins on its table and a bare mat.
    ExpectSpots(dir + "/first-served.png", {{kFishShackMat.x, kFishShackMat.y, kFishShackMatStraw},
                                            {kFishShackTables[0].x, kFishShackTables[0].y, kFishShackShine},
                                            {kFishShackTables[1].x, kFishShackTables[1].y, kFishShackBench}});
    // The taco board, holding a shell, refused the rolled wrap, which is
    // back on the mat.
    ExpectSpots(dir + "/refused.png", {{kFishShackWrapFish.x, kFishShackWrapFish.y, kFishShackRolled},
                                       {kFishShackTacoTopping.x, kFishShackTacoTopping.y, kFishShackShell}});
    // The whole lime on the cutting board, then its wedges after three taps.
    ExpectSpots(dir + "/lime.png", {{kFishShackBoardLime.x, kFishShackBoardLime.y, kFishShackLime},
                                    {kFishShackWarmerFish.x, kFishShackWarmerFish.y, kFishShackCookedFish}});
    ExpectSpots(dir + "/cut.png", {{kFishShackBoardWedges.x, kFishShackBoardWedges.y, kFishShackRind}});
    // The second guest's taco whole in its bubble; the fish kept in the
    // warmer, its cooker place bare.
    ExpectWholeOrdersInBubbles(dir + "/warmed.png", 1);
    ExpectSpots(dir + "/warmed.png", {{kFishShackWarmerFish.x, kFishShackWarmerFish.y, kFishShackCookedFish},
                                      {kFishShackFish[1].x, kFishShackFish[1].y, kFishShackGrate},
                                      {kFishShackLamps[1].x, kFishShackLamps[1].y, kFishShackLampOff}});
    ExpectSpots(dir + "/kitchen.png", {{kFishShackWarmerFish.x, kFishShackWarmerFish.y, kFishShackWarmerShelf},
                                       {kFishShackBoard.x, kFishShackBoard.y, kFishShackBoardWood}});
    // On its own the salsa is spread over the middle of the shell; the
    // wedges, let go on the floor, are back on the cutting board.
    ExpectSpots(dir + "/salsa.png", {{kFishShackTacoSalsa.x, kFishShackTacoSalsa.y, kFishShackSalsa},
                                     {kFishShackTacoTopping.x, kFishShackTacoTopping.y, kFishShackShell},
                                     {kFishShackBoardWedges.x, kFishShackBoardWedges.y, kFishShackRind}});
    // The fish from the warmer lies where the salsa was, which now tops it,
    // the wedges beside it; the warmer and the cutting board are empty again.
    ExpectSpots(dir + "/taco.png", {{kFishShackTacoSalsa.x, kFishShackTacoSalsa.y, kFishShackCookedFish},
                                    {kFishShackTacoFish.x, kFishShackTacoFish.y, kFishShackCookedFish},
                                    {kFishShackTacoTopping.x, kFishShackTacoTopping.y, kFishShackSalsa},
                                    {kFishShackTacoLime.x, kFishShackTacoLime.y, kFishShackTacoRind},
                                    {kFishShackWarmerFish.x, kFishShackWarmerFish.y, kFishShackWarmerShelf},
                                    {kFishShackBoardWedges.x, kFishShackBoardWedges.y, kFishShackCuttingBoard}});
    ExpectSpots(dir + "/served.png", {{kFishShackMat.x, kFishShackMat.y, kFishShackMatStraw},
                                      {kFishShackBoard.x, kFishShackBoard.y, kFishShackBoardWood},
                                      {kFishShackTables[0].x, kFishShackTables[0].y, kFishShackShine},
                                      {kFishShackTables[1].x, kFishShackTables[1].y, kFishShackShine}});
    // Tapped or clicked, the coins have left both tables; then the level is won.
    ExpectSpots(dir + "/collected.png", {{kFishShackTables[0].x, kFishShackTables[0].y, kFishShackBench},
                                         {kFishShackTables[1].x, kFishShackTables[1].y, kFishShackBench}});
    ExpectSpots(dir + "/won.png", {{640, 150, kFishShackResult}, {500, 150, kFishShackResult}});
    if (!mouse)
      continue;
    // Levels two and three start with their own numbers and goals; the
    // first guest's order whole in its bubble in each; each won, level
    // three's result counted, and the record holds the three.
    for (const char* level : {"/level2.png", "/level3.png"})
      ExpectWholeOrdersInBubbles(dir + level, 1);
    ExpectLaterLevelsWon(dir, kFishShack);
    ExpectLeftForTheMap(dir, kFishShack);
    // Level three's offer bought over the upgrades; in level three the robot
    // stands below the warmer, the basin is never tapped, and the lettuce
    // it laid and washed on its first plate waits there before the first
    // take; its lettuce goes into both rounds' wraps (level three won).
    // Level one's kitchen had no robot.
    EXPECT_TRUE(HasWhiteTextNear(dir + "/offer3.png", 640, 314)) << "the offer's time left";
    ExpectMachineOffered(dir + "/offer3.png");
    ExpectSpots(dir + "/robot.png", {{kFishShackRobotBody.x, kFishShackRobotBody.y, kFishShackRobotBlue},
                                     {kFishShackRobotEye.x, kFishShackRobotEye.y, kFishShackRobotEyeYellow},
                                     {kFishShackRobotPlate.x, kFishShackRobotPlate.y, kFishShackWashedLettuce}});
    EXPECT_FALSE(AnyPixelNear(dir + "/kitchen.png", kFishShackRobotBody.x, kFishShackRobotBody.y,
                              [](const SRgba& c) { return c == kFishShackRobotBlue; }));
    auto record = std::make_unique<Ovenfly::SSaveData>();
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    EXPECT_EQ(record->gems, gemsBefore - kFishShackRobotGems);
    ExpectAutomaticBought(*record, kFishShack, kFishShackSinkIndex);
  }
}

} // namespace
