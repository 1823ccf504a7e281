// Restaurant 15, the waffle house, reached from the map and its level one
// played headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse: a plate laid from
// the stack, a ladle of batter carried from the bowl onto the waffle iron
// and the iron tapped to bake it, a strawberry carried from the crate into
// the blender's first jar; the shake carried to the first guest, the baked
// waffle onto the plate and the plate to the second guest, both tables'
// coins taken and the level won.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kWaffleHouse = 15;
// The house stands at map x 16.2, three units right of the rice bar:
// twenty-seven short drags to the left, each one followed in full by the
// map, bring it into view.
constexpr SPoint kWaffleHouseDragFrom{1000, 300}, kWaffleHouseDragTo{778, 300};
constexpr int kWaffleHouseDrags = 27;
constexpr SPoint kWaffleHousePlay{849, 575};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the
// batter bowl, the waffle iron with its lamp, the plates' stack and both
// plates, the strawberry crate, the blender's two jars, the guests and their
// tables.
constexpr SPoint kWaffleHouseBowl{100, 590}, kWaffleHouseIron{287, 576}, kWaffleHouseLamp{348, 619};
constexpr SPoint kWaffleHouseStock{546, 677}, kWaffleHousePlates[2] = {{482, 576}, {611, 576}};
constexpr SPoint kWaffleHouseCrate{791, 590}, kWaffleHouseJars[2] = {{935, 540}, {1029, 540}};
constexpr SPoint kWaffleHouseGuests[2] = {{460, 270}, {856, 270}}, kWaffleHouseTables[2] = {{460, 432}, {856, 432}};
// The house's red roof, its brown door and the green left of its play
// button's white arrow.
constexpr SSpot kWaffleHouseRoof{849, 270, {214, 64, 54, 255}}, kWaffleHouseDoor{849, 440, {110, 70, 40, 255}};
constexpr SSpot kWaffleHousePlayGreen{820, 575, {40, 170, 60, 255}};
// Below the iron's grid: its red base while empty or closed, batter, then
// the baked waffle.
constexpr SPoint kWaffleHouseIronGrid{287, 590};
constexpr SRgba kWaffleHouseIronRed{200, 54, 58, 255}, kWaffleHouseBatter{243, 217, 138, 255};
constexpr SRgba kWaffleHouseWaffle{217, 152, 58, 255}, kWaffleHouseLampIdle{110, 110, 120, 255};
constexpr SRgba kWaffleHouseLampLit{60, 220, 80, 255}, kWaffleHouseCounter{171, 119, 86, 255};
constexpr SRgba kWaffleHousePlate{238, 241, 245, 255}, kWaffleHouseMilk{90, 138, 210, 255};
constexpr SRgba kWaffleHouseShake{244, 166, 192, 255}, kWaffleHouseShine{255, 255, 255, 255};
constexpr SRgba kWaffleHouseBench{216, 156, 92, 255}, kWaffleHouseResult{250, 200, 40, 255};
// The waffle laid on the first plate, above the plate's middle.
constexpr SPoint kWaffleHouseOnPlate{482, 563};

TEST(WaffleHousePlay, TheMapLeadsIntoTheWaffleHouseWhereAShakeAndAWaffleOnAPlateServeBothGuestsByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "WaffleHouseMouse" : "WaffleHouse");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 10;
      record.locations[kWaffleHouse - 1].access = 0;
    }));
    CPlayScript play(SkipLogos());
    for (int drag = 0; drag < kWaffleHouseDrags; ++drag)
      play.Drag(160 + 25 * drag, kWaffleHouseDragFrom, kWaffleHouseDragTo);
    EnterLevelOneFromMap(play, 845, kWaffleHousePlay, dir);
    // A plate laid, batter carried onto the iron and the iron tapped to
    // bake it, a strawberry carried into the blender's first jar.
    const long start = 1125;
    play.Tap(start, kWaffleHouseStock);
    play.Drag(start + 10, kWaffleHouseBowl, kWaffleHouseIron);
    play.Shot(start + 30, dir + "/filled.png");
    play.Tap(start + 35, kWaffleHouseIron);
    play.Shot(start + 45, dir + "/baking.png");
    play.Drag(start + 50, kWaffleHouseCrate, kWaffleHouseJars[0]);
    play.Shot(start + 220, dir + "/baked.png");
    // The shake carried to the first guest; the waffle onto the plate, and
    // the plate to the second guest.
    play.Drag(start + 225, kWaffleHouseJars[0], kWaffleHouseGuests[0]);
    play.Shot(start + 305, dir + "/first-served.png");
    play.Drag(start + 310, kWaffleHouseIron, kWaffleHousePlates[0]);
    play.Shot(start + 335, dir + "/plated.png");
    play.Drag(start + 340, kWaffleHousePlates[0], kWaffleHouseGuests[1]);
    play.Shot(start + 420, dir + "/served.png");
    // Once the last guest is served the end shade fades in, which the
    // kitchen waits for before it takes a tap again.
    play.Tap(start + 440, kWaffleHouseTables[0]);
    play.Tap(start + 460, kWaffleHouseTables[1]);
    play.Shot(start + 600, dir + "/collected.png");
    play.Shot(start + 1050, dir + "/won.png");
    const std::string script = mouse ? WithMouseFrom(play.Text(), start) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(start + 1060), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;

    // Dragged, the map shows the waffle house with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kWaffleHouseRoof, kWaffleHouseDoor, kWaffleHousePlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The level starts with batter in the bowl, an empty iron with its lamp
    // out, no plate and milk in both jars.
    ExpectSpots(dir + "/kitchen.png", {{kWaffleHouseBowl.x, 575, kWaffleHouseBatter},
                                       {kWaffleHouseIronGrid.x, kWaffleHouseIronGrid.y, kWaffleHouseIronRed},
                                       {kWaffleHouseLamp.x, kWaffleHouseLamp.y, kWaffleHouseLampIdle},
                                       {kWaffleHousePlates[0].x, kWaffleHousePlates[0].y, kWaffleHouseCounter},
                                       {kWaffleHouseJars[0].x, kWaffleHouseJars[0].y, kWaffleHouseMilk},
                                       {kWaffleHouseJars[1].x, kWaffleHouseJars[1].y, kWaffleHouseMilk}});
    // The carried batter fills the iron; the tap closes it and lights its
    // lamp while the stack's tap has laid a plate.
    ExpectSpots(dir + "/filled.png", {{kWaffleHouseIronGrid.x, kWaffleHouseIronGrid.y, kWaffleHouseBatter}});
    ExpectSpots(dir + "/baking.png", {{kWaffleHouseIronGrid.x, kWaffleHouseIronGrid.y, kWaffleHouseIronRed},
                                      {kWaffleHouseLamp.x, kWaffleHouseLamp.y, kWaffleHouseLampLit},
                                      {kWaffleHousePlates[0].x, kWaffleHousePlates[0].y, kWaffleHousePlate}});
    // The shake, then the waffle on its plate, whole in the bubbles.
    ExpectWholeOrdersInBubbles(dir + "/baked.png", 1);
    ExpectWholeOrdersInBubbles(dir + "/plated.png", 1);
    // Mid-level: the waffle is baked, its lamp out, the first jar holds a
    // strawberry shake and the second its milk.
    ExpectSpots(dir + "/baked.png", {{kWaffleHouseIronGrid.x, kWaffleHouseIronGrid.y, kWaffleHouseWaffle},
                                     {kWaffleHouseLamp.x, kWaffleHouseLamp.y, kWaffleHouseLampIdle},
                                     {kWaffleHouseJars[0].x, kWaffleHouseJars[0].y, kWaffleHouseShake},
                                     {kWaffleHouseJars[1].x, kWaffleHouseJars[1].y, kWaffleHouseMilk}});
    // The shake served leaves coins on its table and milk in its jar.
    ExpectSpots(dir + "/first-served.png", {{kWaffleHouseJars[0].x, kWaffleHouseJars[0].y, kWaffleHouseMilk},
                                            {kWaffleHouseTables[0].x, kWaffleHouseTables[0].y, kWaffleHouseShine}});
    // Carried off the iron, the waffle lies on the plate and the iron is
    // empty again.
    ExpectSpots(dir + "/plated.png", {{kWaffleHouseOnPlate.x, kWaffleHouseOnPlate.y, kWaffleHouseWaffle},
                                      {kWaffleHouseIronGrid.x, kWaffleHouseIronGrid.y, kWaffleHouseIronRed}});
    // The plate served leaves the counter bare and coins on both tables.
    ExpectSpots(dir + "/served.png", {{kWaffleHousePlates[0].x, kWaffleHousePlates[0].y, kWaffleHouseCounter},
                                      {kWaffleHouseTables[0].x, kWaffleHouseTables[0].y, kWaffleHouseShine},
                                      {kWaffleHouseTables[1].x, kWaffleHouseTables[1].y, kWaffleHouseShine}});
    // Tapped or clicked, the coins have left both tables; then the level is won.
    ExpectSpots(dir + "/collected.png", {{kWaffleHouseTables[0].x, kWaffleHouseTables[0].y, kWaffleHouseBench},
                                         {kWaffleHouseTables[1].x, kWaffleHouseTables[1].y, kWaffleHouseBench}});
    ExpectSpots(dir + "/won.png", {{640, 150, kWaffleHouseResult}, {500, 150, kWaffleHouseResult}});
  }
}

} // namespace
