// Restaurant 32, the taqueria, reached from the map and its level one played
// headless: the map dragged to the house and its play button clicked, then
// the kitchen worked by finger or by mouse: a quesadilla and a burrito
// tapped together from the griddle's bowls and grilled on its two places,
// each laid on the rice of a plate of the table and carried to its guest,
// the nacho machine's basket, warmed by a tap, carried to the first guest
// beside the quesadilla, the ginger-ale tap's glass, poured by itself, to
// the second beside the burrito, both tables' coins taken, a mistaken plate of rice
// thrown into the bin; the adobo blender's jar, started by a tap on its
// base, blends and, tapped, hands its chicken to the oven, which roasts it
// behind its glass door; the roasted chicken laid on a plate's rice and
// carried to a third guest, its coins taken and the level won. By finger,
// levels two and three follow from the result, each played to its won
// result, level three with the adobo blender's robot bought on the offer
// over the upgrades.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/TaqueriaLevelOne.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace TaqueriaLevelOne;

// A round of a later level from the frame, as level one's: with a
// quesadilla, it is tapped together on the griddle's first place, laid on
// the first plate's rice and carried with a basket the nacho machine warmed
// to the guest at the first place; with a burrito, on the second place,
// the second plate and with the tap's glass to the guest at the second;
// each served table's coins taken.
void ServeTaqueriaRound(CPlayScript& play, long s, bool quesadilla, bool burrito)
{
  if (quesadilla) {
    play.Tap(s, kTaqueriaTortillas);
    play.Tap(s + 6, kTaqueriaCheese);
    play.Tap(s + 12, kTaqueriaBeef);
    play.Tap(s + 44, kTaqueriaRicePot);
    play.Tap(s + 60, kTaqueriaNachoMachine);
    play.Drag(s + 155, kTaqueriaGriddle[0], kTaqueriaPlates[0]);
    play.Drag(s + 200, kTaqueriaPlates[0], kTaqueriaGuests[0]);
    play.Drag(s + 220, kTaqueriaNachos, kTaqueriaGuests[0]);
    play.Tap(s + 430, kTaqueriaTables[0]);
  }
  if (burrito) {
    play.Tap(s + 24, kTaqueriaTortillas);
    play.Tap(s + 30, kTaqueriaBeans);
    play.Tap(s + 36, kTaqueriaBeef);
    play.Tap(s + 50, kTaqueriaRicePot);
    // Alone, it is grilled on the first place.
    play.Drag(s + 175, kTaqueriaGriddle[quesadilla ? 1 : 0], kTaqueriaPlates[1]);
    play.Drag(s + 330, kTaqueriaPlates[1], kTaqueriaGuests[1]);
    play.Drag(s + 350, kTaqueriaAle, kTaqueriaGuests[1]);
    play.Tap(s + 450, kTaqueriaTables[1]);
  }
}

// Level three's third guest from the frame: the roasted chicken of a jar
// the blender's robot blended by itself, tapped into the oven, laid on the
// first plate's rice once roasted and carried to the guest at the first
// place, between the burrito's steps; its coins taken.
void ServeTaqueriaRobotChicken(CPlayScript& play, long s)
{
  play.Tap(s, kTaqueriaBlenderJars);
  play.Tap(s + 44, kTaqueriaRicePot);
  play.Drag(s + 140, kTaqueriaOvenPlace, kTaqueriaPlates[0]);
  play.Drag(s + 200, kTaqueriaPlates[0], kTaqueriaGuests[0]);
  play.Tap(s + 430, kTaqueriaTables[0]);
}

// Levels two and three from level one's won result, worked from as long
// after their picks as level one: the quesadilla and the burrito, then a
// quesadilla for the third guest at the first place; in level three, entered
// buying the blender's robot on the offer, the roasted chicken of the
// robot's jar for the third and a burrito for the fourth at the second.
// Each level's result is shot into dir/won<level>.png, a settled kitchen
// into dir/level<level>.png; the robot beside its jars blended untouched
// into dir/robot.png, the robot's chicken on its plate into
// dir/robot-plated.png. Answers the frame after level three's result.
constexpr long kTaqueriaNextRound = 700;
long PlayTaqueriaLaterLevels(CPlayScript& play, long wonResult, const std::string& dir)
{
  long frame = wonResult + 10;
  for (const int level : {2, 3}) {
    const bool robot = level == 3;
    const long kitchen = robot ? EnterNextLevelBuyingOffer(play, frame, level, dir, LevelOneAfterPick(600, 880))
                               : EnterNextLevel(play, frame, level, dir, LevelOneAfterPick(600, 880));
    ServeTaqueriaRound(play, kitchen, true, true);
    const long next = kitchen + kTaqueriaNextRound;
    if (robot) {
      play.Shot(kitchen + 190, dir + "/robot.png");
      ServeTaqueriaRobotChicken(play, next);
      play.Shot(next + 170, dir + "/robot-plated.png");
    }
    ServeTaqueriaRound(play, next, !robot, robot);
    play.Shot(kitchen + 190, dir + "/level" + std::to_string(level) + ".png");
    frame = next + 450 + (level == 3 ? kResultCounted : kResultShown);
    play.Shot(frame, dir + "/won" + std::to_string(level) + ".png");
    frame += 10;
  }
  return frame;
}

TEST(TaqueriaPlay, TheGriddlesRecipesAndTheOvensChickenArePlatedAndServedWithTheNachoMachinesBasketAndTheTapsGingerAleByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "TaqueriaMouse" : "Taqueria");
    uint32_t gemsBefore = 0;
    ASSERT_TRUE(PrepareGameRecord(dir, [&gemsBefore](Ovenfly::SSaveData& record) {
      record.xpLevel = 10;
      record.locations[kTaqueria - 1].access = 0;
      record.gems += kTaqueriaRobotGems;
      gemsBefore = record.gems;
    }));
    CPlayScript play(SkipLogos());
    TaqueriaLevelOne::Play(play, dir);
    // Levels two and three are played by finger alone.
    const long frames = mouse ? 1900 : LeaveForTheMap(play, PlayTaqueriaLaterLevels(play, 1890, dir), dir);
    // The map's part stays touch and click; the kitchen's, from frame 880,
    // is played either way.
    const std::string script = mouse ? WithMouseFrom(play.Text(), 880) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(frames), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // The waiting guest: its order whole inside the bubble, the plate
    // beside the nachos too.
    ExpectWholeOrdersInBubbles(dir + "/grilled.png", 1);
    ExpectWholeOrdersInBubbles(dir + "/nachos-ordered.png", 1);
    ExpectWholeOrdersInBubbles(dir + "/ale-ordered.png", 1);
    ExpectWholeOrdersInBubbles(dir + "/chicken-plated.png", 1);

    // Dragged, the map shows the taqueria with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kTaqueriaRoof, kTaqueriaDoor, kTaqueriaPlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The level starts with a bare griddle, a blank sign and empty plates.
    ExpectSpots(dir + "/kitchen.png",
                {{kTaqueriaPlace[0].x, kTaqueriaPlace[0].y, kTaqueriaHotPlate},
                 {kTaqueriaPlace[1].x, kTaqueriaPlace[1].y, kTaqueriaHotPlate},
                 {kTaqueriaSign.x, kTaqueriaSign.y, kTaqueriaSignBoard},
                 {kTaqueriaPlateMiddle[0].x, kTaqueriaPlateMiddle[0].y, kTaqueriaPlateWhite},
                 {kTaqueriaPlateMiddle[1].x, kTaqueriaPlateMiddle[1].y, kTaqueriaPlateWhite}});
    // The sign shows the cheese just tapped; nothing is on the griddle yet.
    ExpectSpots(dir + "/cheese-picked.png", {{kTaqueriaSign.x, kTaqueriaSign.y, kTaqueriaCheeseYellow},
                                             {kTaqueriaPlace[0].x, kTaqueriaPlace[0].y, kTaqueriaHotPlate}});
    // The beef closed the recipe: its tortilla lies raw on the first place.
    ExpectSpots(dir + "/grilling.png", {{kTaqueriaSign.x, kTaqueriaSign.y, kTaqueriaBeefRed},
                                        {kTaqueriaPlace[0].x, kTaqueriaPlace[0].y, kTaqueriaRawTortilla},
                                        {kTaqueriaPlace[1].x, kTaqueriaPlace[1].y, kTaqueriaHotPlate}});
    // Both grilled, and rice on both plates.
    ExpectSpots(dir + "/grilled.png", {{kTaqueriaPlace[0].x, kTaqueriaPlace[0].y, kTaqueriaGrilledGlow},
                                       {kTaqueriaPlace[1].x, kTaqueriaPlace[1].y, kTaqueriaGrilledGlow},
                                       {kTaqueriaPlateMiddle[0].x, kTaqueriaPlateMiddle[0].y, kTaqueriaRice},
                                       {kTaqueriaPlateMiddle[1].x, kTaqueriaPlateMiddle[1].y, kTaqueriaRice}});
    // Carried, the grilled quesadilla has left its place; a finger lifts it
    // above itself, the mouse carries it at its point.
    const int carriedY = mouse ? 565 : 530;
    ExpectSpots(dir + "/carried.png", {{574, carriedY, kTaqueriaCarriedTortilla},
                                       {574, mouse ? 530 : 565, kTaqueriaCounter},
                                       {kTaqueriaPlace[0].x, kTaqueriaPlace[0].y, kTaqueriaHotPlate}});
    // Laid on the rice, the quesadilla shows its cheese and the burrito its
    // beans beside the beef; the griddle is bare again.
    ExpectSpots(dir + "/plated.png", {{kTaqueriaFilling[0].x, kTaqueriaFilling[0].y, kTaqueriaCheeseYellow},
                                      {kTaqueriaFilling[1].x, kTaqueriaFilling[1].y, kTaqueriaBeansBrown},
                                      {kTaqueriaPlateMiddle[0].x, kTaqueriaPlateMiddle[0].y, kTaqueriaBeefRed},
                                      {kTaqueriaPlace[0].x, kTaqueriaPlace[0].y, kTaqueriaHotPlate},
                                      {kTaqueriaPlace[1].x, kTaqueriaPlace[1].y, kTaqueriaHotPlate}});
    // The first guest is served and left coins; the burrito still waits.
    ExpectSpots(dir + "/first-served.png",
                {{kTaqueriaPlateMiddle[0].x, kTaqueriaPlateMiddle[0].y, kTaqueriaPlateWhite},
                 {kTaqueriaFilling[1].x, kTaqueriaFilling[1].y, kTaqueriaBeansBrown},
                 {kTaqueriaTables[0].x, kTaqueriaTables[0].y, kTaqueriaShine}});
    // Both served: the plates are empty and coins shine on both tables.
    ExpectSpots(dir + "/served.png", {{kTaqueriaPlateMiddle[1].x, kTaqueriaPlateMiddle[1].y, kTaqueriaPlateWhite},
                                      {kTaqueriaTables[0].x, kTaqueriaTables[0].y, kTaqueriaShine},
                                      {kTaqueriaTables[1].x, kTaqueriaTables[1].y, kTaqueriaShine}});
    // The nacho machine stands beside the table with nothing in front of it
    // until, tapped, it has warmed a basket; the first guest orders it beside
    // the plate and, carried away, the basket leaves its place.
    for (const char* shot : {"/nachos-before.png", "/nachos-warming.png"})
      ExpectSpots(dir + shot, {{kTaqueriaNachoPump.x, kTaqueriaNachoPump.y, kTaqueriaPumpOrange},
                               {kTaqueriaNachos.x, kTaqueriaNachos.y, kTaqueriaCounterEdge}});
    ExpectSpots(dir + "/nachos-ordered.png", {{kTaqueriaNachos.x, kTaqueriaNachos.y, kTaqueriaBasketGreen},
                                              {kTaqueriaNachoCheese.x, kTaqueriaNachoCheese.y, kTaqueriaPumpOrange},
                                              {kTaqueriaNachosOrdered.x, kTaqueriaNachosOrdered.y, kTaqueriaBasketGreen}});
    ExpectSpots(dir + "/nachos-carried.png", {{kTaqueriaNachos.x, kTaqueriaNachos.y, kTaqueriaCounterEdge}});
    // The tap's glass stands empty under the spout while it is made, fills
    // under a running stream in its last second, stands full with the
    // stream stopped as the second guest orders it beside the plate, and
    // leaves the spout once taken.
    ExpectSpots(dir + "/ale-empty.png", {{kTaqueriaAle.x, kTaqueriaAle.y, kTaqueriaGlassPale},
                                         {kTaqueriaAleLow.x, kTaqueriaAleLow.y, kTaqueriaGlassPale},
                                         {kTaqueriaAleStream.x, kTaqueriaAleStream.y, kTaqueriaAlcove}});
    ExpectSpots(dir + "/ale-pouring.png", {{kTaqueriaAle.x, kTaqueriaAle.y, kTaqueriaGlassPale},
                                           {kTaqueriaAleLow.x, kTaqueriaAleLow.y, kTaqueriaAleAmber},
                                           {kTaqueriaAleStream.x, kTaqueriaAleStream.y, kTaqueriaAleStreamGold}});
    ExpectSpots(dir + "/ale-ordered.png", {{kTaqueriaAle.x, kTaqueriaAle.y, kTaqueriaAleAmber},
                                           {kTaqueriaAleStream.x, kTaqueriaAleStream.y, kTaqueriaAlcove},
                                           {kTaqueriaAleOrdered.x, kTaqueriaAleOrdered.y, kTaqueriaAleAmber}});
    ExpectSpots(dir + "/ale-carried.png", {{kTaqueriaAle.x, kTaqueriaAle.y, kTaqueriaAlcove}});
    // Rice lies on the first plate, then the bin took it; tapped or
    // clicked, the coins have left both tables.
    ExpectSpots(dir + "/mistaken.png", {{kTaqueriaPlateMiddle[0].x, kTaqueriaPlateMiddle[0].y, kTaqueriaRice}});
    ExpectSpots(dir + "/collected.png", {{kTaqueriaPlateMiddle[0].x, kTaqueriaPlateMiddle[0].y, kTaqueriaPlateWhite},
                                         {kTaqueriaTables[0].x, kTaqueriaTables[0].y, kTaqueriaBench},
                                         {kTaqueriaTables[1].x, kTaqueriaTables[1].y, kTaqueriaBench}});
    // The blender's first jar whirls while the second stands empty; once
    // blended it holds its adobo; tapped, it is empty again and the raw
    // chicken lies in the oven behind the closed glass door, which folds
    // down over the roasted chicken. Laid on the plate's rice it leaves the
    // oven empty, and carried to the third guest, the plate.
    ExpectSpots(dir + "/blending.png", {{kTaqueriaJarLow[0].x, kTaqueriaJarLow[0].y, kTaqueriaJarWhirl},
                                        {kTaqueriaJarLow[1].x, kTaqueriaJarLow[1].y, kTaqueriaJarGlass}});
    ExpectSpots(dir + "/blended.png", {{kTaqueriaJarLow[0].x, kTaqueriaJarLow[0].y, kTaqueriaAdobo},
                                       {kTaqueriaJarLow[1].x, kTaqueriaJarLow[1].y, kTaqueriaJarGlass}});
    ExpectSpots(dir + "/roasting.png", {{kTaqueriaJarLow[0].x, kTaqueriaJarLow[0].y, kTaqueriaJarGlass},
                                        {kTaqueriaOvenChicken.x, kTaqueriaOvenChicken.y, kTaqueriaRawBehindGlass}});
    ExpectSpots(dir + "/ale-ordered.png", {{kTaqueriaOvenChicken.x, kTaqueriaOvenChicken.y, kTaqueriaGrilledGlow}});
    ExpectSpots(dir + "/chicken-plated.png",
                {{kTaqueriaPlatedChicken.x, kTaqueriaPlatedChicken.y, kTaqueriaRoasted},
                 {kTaqueriaOvenChicken.x, kTaqueriaOvenChicken.y, kTaqueriaOvenEmpty}});
    ExpectSpots(dir + "/chicken-carried.png",
                {{kTaqueriaPlateMiddle[0].x, kTaqueriaPlateMiddle[0].y, kTaqueriaPlateWhite}});
    // All three guests served: the won result.
    ExpectSpots(dir + "/won.png", {{640, 150, kTaqueriaResult}, {500, 150, kTaqueriaResult}});
    if (mouse)
      continue;
    // Levels two and three start with their own numbers and goals; the
    // first guest's order whole in its bubble in each; each won, level
    // three's result counted, and the record holds the three.
    for (const char* level : {"/level2.png", "/level3.png"})
      ExpectWholeOrdersInBubbles(dir + level, 1);
    ExpectLaterLevelsWon(dir, kTaqueria);
    ExpectLeftForTheMap(dir, kTaqueria);
    // Level three's offer bought over the upgrades; in level three the robot
    // stands beside the blender, whose base is never tapped, and both jars
    // hold their adobo; the chicken of one, tapped into the oven and
    // roasted, lies on the plate's rice for the third guest (level three
    // won). Level one's kitchen had no robot.
    EXPECT_TRUE(HasWhiteTextNear(dir + "/offer3.png", 640, 314)) << "the offer's time left";
    ExpectMachineOffered(dir + "/offer3.png");
    ExpectSpots(dir + "/robot.png", {{kTaqueriaRobotBody.x, kTaqueriaRobotBody.y, kTaqueriaRobotTeal},
                                     {kTaqueriaRobotEye.x, kTaqueriaRobotEye.y, kTaqueriaRobotEyeAmber},
                                     {kTaqueriaJarLow[0].x, kTaqueriaJarLow[0].y, kTaqueriaAdobo},
                                     {kTaqueriaJarLow[1].x, kTaqueriaJarLow[1].y, kTaqueriaAdobo}});
    ExpectSpots(dir + "/robot-plated.png",
                {{kTaqueriaPlatedChicken.x, kTaqueriaPlatedChicken.y, kTaqueriaRoasted},
                 {kTaqueriaOvenChicken.x, kTaqueriaOvenChicken.y, kTaqueriaOvenEmpty}});
    EXPECT_FALSE(AnyPixelNear(dir + "/kitchen.png", kTaqueriaRobotBody.x, kTaqueriaRobotBody.y,
                              [](const SRgba& c) { return c == kTaqueriaRobotTeal; }));
    auto record = std::make_unique<Ovenfly::SSaveData>();
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    EXPECT_EQ(record->gems, gemsBefore - kTaqueriaRobotGems);
    ExpectAutomaticBought(*record, kTaqueria, kTaqueriaBlenderIndex);
  }
}

} // namespace
