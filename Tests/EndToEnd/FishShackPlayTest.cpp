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
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kFishShack = 19;
// The house stands at map x 19.2, one unit right of the carvery:
// thirty-two short drags to the left, each one followed in full by the
// map, bring it into view.
constexpr SPoint kFishShackDragFrom{1000, 300}, kFishShackDragTo{778, 300};
constexpr int kFishShackDrags = 32;
constexpr SPoint kFishShackPlay{836, 575};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the
// sink's basin and its take zone beside it, the cooker's front below its
// two places, the wrapper's tortilla stack and its mat, the guests and
// their tables.
constexpr SPoint kFishShackBasin{129, 576}, kFishShackTake{233, 576};
constexpr SPoint kFishShackCooker{417, 622}, kFishShackFish[2] = {{366, 562}, {467, 562}};
constexpr SPoint kFishShackStack{748, 665}, kFishShackMat{748, 569};
constexpr SPoint kFishShackGuests[2] = {{460, 270}, {856, 270}}, kFishShackTables[2] = {{460, 432}, {856, 432}};
constexpr SSpot kFishShackRoof{836, 270, {214, 64, 54, 255}}, kFishShackDoor{836, 440, {110, 70, 40, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kFishShackPlayGreen{808, 575, {40, 170, 60, 255}};
// The cooker's places and their lamps below them; the wrap's middle, its
// fish, and its lettuce to the upper left.
constexpr SPoint kFishShackLamps[2] = {{366, 617}, {467, 617}};
constexpr SPoint kFishShackWrapFish{740, 572}, kFishShackWrapLettuce{720, 560};
// The sink's two drainboard places, where washed lettuce lies.
constexpr SPoint kFishShackDrained[2] = {{223, 552}, {223, 592}};
constexpr SRgba kFishShackDrainboard{214, 221, 227, 255}, kFishShackWashedLettuce{92, 184, 64, 255};
constexpr SRgba kFishShackGrate{38, 40, 45, 255}, kFishShackLampOff{28, 29, 33, 255};
constexpr SRgba kFishShackRawFish{240, 184, 176, 255}, kFishShackCookedFish{224, 160, 64, 255};
constexpr SRgba kFishShackYellow{245, 197, 66, 255}, kFishShackGreen{60, 200, 80, 255};
constexpr SRgba kFishShackMatStraw{216, 196, 138, 255}, kFishShackTortilla{242, 220, 168, 255};
constexpr SRgba kFishShackLettuce{93, 184, 64, 255}, kFishShackRolled{210, 168, 105, 255};
constexpr SRgba kFishShackBench{216, 156, 92, 255}, kFishShackShine{255, 255, 255, 255};
constexpr SRgba kFishShackResult{250, 200, 40, 255};
// The sink's robot below the warmer: its gem price on the offer, its
// blue body and its yellow eye, and the first of the three plates where it
// lays its lettuce; the sink's save index.
constexpr int kFishShackRobotGems = 5, kFishShackSinkIndex = 0;
constexpr SPoint kFishShackRobotBody{215, 510}, kFishShackRobotEye{227, 491}, kFishShackRobotPlate{233, 540};
constexpr SRgba kFishShackRobotBlue{58, 120, 192, 255}, kFishShackRobotEyeYellow{240, 240, 112, 255};
// The warmer's place on the wall, the salsa bowl, the taco board's shells
// and its place; on the taco, a point of the salsa spread on the bare shell
// (under the fish once it is laid), a point of the fish right of it, and
// one above the fish where the salsa spooned over it shows.
constexpr SPoint kFishShackWarmer{175, 415}, kFishShackWarmerFish{190, 418};
constexpr SPoint kFishShackSalsaBowl{597, 670}, kFishShackShells{950, 670}, kFishShackBoard{950, 580};
// The lime crate, the cutting board, and a spot of the floor between the
// tables where nothing takes what is let go.
constexpr SPoint kFishShackLimeCrate{176, 670}, kFishShackLimeBoard{588, 580}, kFishShackNowhere{640, 470};
// On the cutting board, a point of the whole lime and one of the wedges'
// rind; on the taco, a point of the wedges' rind at its right.
constexpr SPoint kFishShackBoardLime{590, 582}, kFishShackBoardWedges{590, 588}, kFishShackTacoLime{975, 586};
constexpr SRgba kFishShackCuttingBoard{127, 191, 138, 255}, kFishShackLime{95, 178, 50, 255}, kFishShackRind{47, 110, 22, 255}, kFishShackTacoRind{70, 122, 37, 255};
constexpr SPoint kFishShackTacoSalsa{940, 574}, kFishShackTacoFish{964, 574}, kFishShackTacoTopping{944, 562};
constexpr SRgba kFishShackWarmerShelf{251, 227, 196, 255}, kFishShackSalsa{210, 58, 38, 255};
constexpr SRgba kFishShackShell{240, 212, 142, 255}, kFishShackBoardWood{181, 121, 63, 255};

// A round of a later level from the frame: with a wrap, the sink washed
// (unless its drainboard still holds lettuce), a fish started and the wrap
// filled, rolled and carried to the guest at the first place; with a taco,
// a fish started on the cooker's next free place, kept in the warmer and
// laid on a shell of the board after the salsa and the cut lime's wedges,
// and the taco carried to the guest at its place; each served table's
// coins taken.
struct SFishShackRound {
  bool wrap, wash, taco;
  int tacoFish, tacoGuest;
};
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
    for (int drag = 0; drag < kFishShackDrags; ++drag)
      play.Drag(160 + 25 * drag, kFishShackDragFrom, kFishShackDragTo);
    const long map = 160 + 25 * kFishShackDrags + 10;
    EnterLevelOneFromMap(play, map, kFishShackPlay, dir);
    const long t = map + 280;
    // One tap washes lettuce on both sink places; two taps start two fish;
    // a tap on the wrapper lays the first tortilla.
    play.Tap(t, kFishShackBasin);
    play.Tap(t + 6, kFishShackCooker);
    play.Tap(t + 12, kFishShackCooker);
    play.Tap(t + 20, kFishShackStack);
    play.Shot(t + 30, dir + "/started.png");
    // A second after the tap the washed lettuce lies on both drainboard places.
    play.Shot(t + 75, dir + "/washed.png");
    // The first wrap: lettuce, fish and salsa dropped on it, then a swipe
    // rolls it.
    play.Drag(t + 80, kFishShackTake, kFishShackMat);
    play.Shot(t + 110, dir + "/lettuce.png");
    // Let go on the floor, a cooked fish flies back to its place.
    play.Drag(t + 112, kFishShackFish[0], kFishShackNowhere);
    play.Drag(t + 150, kFishShackFish[0], kFishShackMat);
    play.Drag(t + 175, kFishShackSalsaBowl, kFishShackMat);
    play.Shot(t + 198, dir + "/filled.png");
    play.Drag(t + 200, kFishShackMat, {kFishShackMat.x + 120, kFishShackMat.y});
    // Meanwhile a tap lays a shell on the taco board, which refuses the
    // rolled wrap: it flies back to the mat.
    play.Tap(t + 222, kFishShackShells);
    play.Shot(t + 255, dir + "/rolled.png");
    play.Drag(t + 257, kFishShackMat, kFishShackBoard);
    play.Shot(t + 290, dir + "/refused.png");
    play.Drag(t + 293, kFishShackMat, kFishShackGuests[0]);
    play.Shot(t + 328, dir + "/first-served.png");
    // The other fish waits in the warmer, and flies back there when let go
    // on the floor, while a lime from the crate is cut on the cutting board
    // in three taps; the cut wedges fly back to the board the same way.
    play.Drag(t + 330, kFishShackFish[1], kFishShackWarmer);
    play.Shot(t + 360, dir + "/warmed.png");
    play.Drag(t + 365, kFishShackWarmer, kFishShackNowhere);
    play.Drag(t + 405, kFishShackLimeCrate, kFishShackLimeBoard);
    play.Shot(t + 425, dir + "/lime.png");
    for (long tap : {430, 440, 450})
      play.Tap(t + tap, kFishShackLimeBoard);
    play.Shot(t + 460, dir + "/cut.png");
    play.Drag(t + 470, kFishShackLimeBoard, kFishShackNowhere);
    // The taco: salsa from the bowl, the wedges, then the warmed fish.
    play.Drag(t + 505, kFishShackSalsaBowl, kFishShackBoard);
    play.Shot(t + 535, dir + "/salsa.png");
    play.Drag(t + 540, kFishShackLimeBoard, kFishShackBoard);
    play.Drag(t + 560, kFishShackWarmer, kFishShackBoard);
    play.Shot(t + 590, dir + "/taco.png");
    play.Drag(t + 600, kFishShackBoard, kFishShackGuests[1]);
    play.Shot(t + 675, dir + "/served.png");
    play.Tap(t + 685, kFishShackTables[0]);
    play.Tap(t + 705, kFishShackTables[1]);
    play.Shot(t + 855, dir + "/collected.png");
    play.Shot(t + 1275, dir + "/won.png");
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
