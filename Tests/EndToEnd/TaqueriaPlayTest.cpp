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
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kTaqueria = 32;
// The house stands at map x 10.2, three units right of the tea house:
// seventeen short drags to the left, each one followed in full by the map,
// bring it into view with its play button.
constexpr SPoint kTaqueriaDragFrom{1000, 300}, kTaqueriaDragTo{778, 300};
constexpr int kTaqueriaDrags = 17;
constexpr SPoint kTaqueriaPlay{871, 575};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v), each
// tap beside its zone's centre, which lies on the zone's diagonal: the
// griddle's bowls (the tortillas, the cheese, the beans and the beef, whose
// tap closes the recipe) and its two places, the table's rice pot and its
// two plates, the guests with their tables, and the trash bin.
constexpr SPoint kTaqueriaTortillas{129, 695}, kTaqueriaCheese{219, 695}, kTaqueriaBeans{309, 695}, kTaqueriaBeef{399, 695};
constexpr SPoint kTaqueriaGriddle[2] = {{183, 551}, {363, 551}};
constexpr SPoint kTaqueriaRicePot{777, 688};
constexpr SPoint kTaqueriaPlates[2] = {{705, 565}, {849, 565}};
constexpr SPoint kTaqueriaGuests[2] = {{460, 270}, {856, 270}};
constexpr SPoint kTaqueriaTables[2] = {{460, 432}, {856, 432}};
constexpr SPoint kTaqueriaTrash{1137, 569};
// The nacho machine between the table and the bin, and the basket it warms
// in front of it.
constexpr SPoint kTaqueriaNachoMachine{986, 540}, kTaqueriaNachos{986, 648};
// The machine's cheese pump, its basket's green and the chips' cheese in
// front of it, and the basket as the first guest orders it beside the plate.
constexpr SPoint kTaqueriaNachoPump{986, 512}, kTaqueriaNachoCheese{975, 642}, kTaqueriaNachosOrdered{612, 100};
constexpr SRgba kTaqueriaPumpOrange{240, 138, 28, 255}, kTaqueriaBasketGreen{47, 122, 58, 255};
constexpr SRgba kTaqueriaCounterEdge{203, 208, 215, 255};
// The ginger-ale tap's glass under its spout, a point low in it, the
// stream between the spout and the glass, and the glass as the second guest
// orders it beside the plate.
constexpr SPoint kTaqueriaAle{533, 600}, kTaqueriaAleLow{533, 622}, kTaqueriaAleStream{533, 545};
constexpr SPoint kTaqueriaAleOrdered{1008, 110};
constexpr SRgba kTaqueriaAleAmber{224, 160, 48, 255}, kTaqueriaGlassPale{219, 233, 238, 255};
constexpr SRgba kTaqueriaAleStreamGold{232, 176, 64, 255}, kTaqueriaAlcove{74, 52, 38, 255};
// The adobo blender on the tiles at the left, its base's button and its
// jars, a point low in each jar, and the oven between the benches with the
// middle of its chicken half (above the door folded down): raw behind the
// smoked glass, glowing once roasted, or the empty chamber.
constexpr SPoint kTaqueriaBlenderBase{110, 478}, kTaqueriaBlenderJars{104, 420};
constexpr SPoint kTaqueriaJarLow[2] = {{50, 445}, {140, 445}};
constexpr SPoint kTaqueriaOvenPlace{658, 456}, kTaqueriaOvenChicken{651, 452};
constexpr SRgba kTaqueriaJarGlass{216, 236, 242, 255}, kTaqueriaJarWhirl{176, 48, 30, 255};
constexpr SRgba kTaqueriaAdobo{142, 36, 22, 255}, kTaqueriaRawBehindGlass{156, 134, 127, 255};
constexpr SRgba kTaqueriaOvenEmpty{46, 41, 42, 255}, kTaqueriaRoasted{200, 120, 42, 255};
// The roasted chicken on the first plate's rice.
constexpr SPoint kTaqueriaPlatedChicken{688, 537};
constexpr SSpot kTaqueriaRoof{871, 270, {214, 64, 54, 255}}, kTaqueriaDoor{871, 440, {110, 70, 40, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kTaqueriaPlayGreen{840, 575, {40, 170, 60, 255}};
// Where the pictures show: the middle of each griddle place, the sign above
// the griddle, a plate's middle and, left of its beef, its cheese or beans.
constexpr SPoint kTaqueriaPlace[2] = {{172, 540}, {352, 540}};
constexpr SPoint kTaqueriaSign{262, 446};
constexpr SPoint kTaqueriaPlateMiddle[2] = {{694, 550}, {838, 550}};
constexpr SPoint kTaqueriaFilling[2] = {{658, 544}, {802, 544}};
constexpr SRgba kTaqueriaHotPlate{42, 42, 46, 255}, kTaqueriaSignBoard{242, 226, 192, 255};
constexpr SRgba kTaqueriaCheeseYellow{246, 210, 58, 255}, kTaqueriaBeansBrown{122, 62, 34, 255};
constexpr SRgba kTaqueriaBeefRed{168, 64, 46, 255}, kTaqueriaRawTortilla{240, 220, 160, 255};
// A grilled tortilla glows orange on the hot plate.
constexpr SRgba kTaqueriaGrilledGlow{255, 145, 0, 255};
constexpr SRgba kTaqueriaCarriedTortilla{216, 154, 60, 255}, kTaqueriaCounter{173, 121, 89, 255};
constexpr SRgba kTaqueriaPlateWhite{248, 248, 244, 255}, kTaqueriaRice{251, 251, 242, 255};
constexpr SRgba kTaqueriaBench{216, 156, 92, 255}, kTaqueriaShine{255, 255, 255, 255};
constexpr SRgba kTaqueriaResult{250, 200, 40, 255};
// The adobo blender's robot beside it, above the griddle's sign: its gem
// price on the offer, its teal body and its amber eye; the blender's save
// index.
constexpr int kTaqueriaRobotGems = 5, kTaqueriaBlenderIndex = 5;
constexpr SPoint kTaqueriaRobotBody{262, 374}, kTaqueriaRobotEye{256, 351};
constexpr SRgba kTaqueriaRobotTeal{42, 157, 143, 255}, kTaqueriaRobotEyeAmber{255, 176, 80, 255};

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
    for (int drag = 0; drag < kTaqueriaDrags; ++drag)
      play.Drag(160 + 25 * drag, kTaqueriaDragFrom, kTaqueriaDragTo);
    EnterLevelOneFromMap(play, 600, kTaqueriaPlay, dir);
    // A quesadilla tapped together on the first place, a burrito on the
    // second; rice laid on both plates.
    play.Tap(880, kTaqueriaTortillas);
    play.Tap(886, kTaqueriaCheese);
    play.Shot(891, dir + "/cheese-picked.png");
    play.Tap(892, kTaqueriaBeef);
    play.Shot(897, dir + "/grilling.png");
    play.Tap(904, kTaqueriaTortillas);
    play.Tap(910, kTaqueriaBeans);
    play.Tap(916, kTaqueriaBeef);
    play.Tap(924, kTaqueriaRicePot);
    play.Tap(930, kTaqueriaRicePot);
    // The nacho machine warms a basket while the tortillas grill.
    play.Shot(935, dir + "/nachos-before.png");
    play.Tap(940, kTaqueriaNachoMachine);
    // The blender's base starts its first jar.
    play.Tap(946, kTaqueriaBlenderBase);
    play.Shot(950, dir + "/nachos-warming.png");
    play.Shot(952, dir + "/blending.png");
    // Meanwhile the tap pours its first glass, filling in the last second.
    play.Shot(1000, dir + "/ale-empty.png");
    play.Shot(1030, dir + "/grilled.png");
    play.Shot(1060, dir + "/ale-pouring.png");
    // Each grilled one laid on a plate's rice and carried to its guest.
    play.Drag(1035, kTaqueriaGriddle[0], kTaqueriaPlates[0]);
    play.Shot(1046, dir + "/carried.png");
    play.Drag(1055, kTaqueriaGriddle[1], kTaqueriaPlates[1]);
    play.Shot(1075, dir + "/plated.png");
    // Blended, the jar's chicken goes into the oven.
    play.Shot(1072, dir + "/blended.png");
    play.Tap(1074, kTaqueriaBlenderJars);
    play.Shot(1078, dir + "/roasting.png");
    play.Drag(1080, kTaqueriaPlates[0], kTaqueriaGuests[0]);
    play.Shot(1095, dir + "/nachos-ordered.png");
    play.Drag(1100, kTaqueriaNachos, kTaqueriaGuests[0]);
    play.Shot(1108, dir + "/nachos-carried.png");
    play.Shot(1160, dir + "/first-served.png");
    // The second guest sits down later: the burrito waits on its plate;
    // the tap's glass of ginger ale goes with it.
    play.Shot(1205, dir + "/ale-ordered.png");
    play.Drag(1210, kTaqueriaPlates[1], kTaqueriaGuests[1]);
    play.Drag(1230, kTaqueriaAle, kTaqueriaGuests[1]);
    play.Shot(1238, dir + "/ale-carried.png");
    play.Shot(1300, dir + "/served.png");
    play.Tap(1310, kTaqueriaTables[0]);
    play.Tap(1330, kTaqueriaTables[1]);
    // Rice laid on a plate by mistake is thrown into the bin.
    play.Tap(1350, kTaqueriaRicePot);
    play.Shot(1380, dir + "/mistaken.png");
    play.Drag(1385, kTaqueriaPlates[0], kTaqueriaTrash);
    play.Shot(1480, dir + "/collected.png");
    // The third guest, in the first one's place, orders the roasted
    // chicken: laid on a plate's rice, carried to it, its coins taken.
    play.Tap(1490, kTaqueriaRicePot);
    play.Drag(1500, kTaqueriaOvenPlace, kTaqueriaPlates[0]);
    play.Shot(1520, dir + "/chicken-plated.png");
    play.Drag(1525, kTaqueriaPlates[0], kTaqueriaGuests[0]);
    play.Shot(1545, dir + "/chicken-carried.png");
    play.Tap(1600, kTaqueriaTables[0]);
    play.Shot(1890, dir + "/won.png");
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
