// Restaurant 25, the diner, reached from the map and its level one started
// headless: the map dragged to the house and its play button clicked, then
// the kitchen worked by finger or by mouse: the soda machine's first glass
// carried to the first guest, the glass it fills next to the second, both
// tables' coins taken and the level won.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kDiner = 25;
// The house stands at map x 9.2: sixteen short drags to the left, each one
// followed in full by the map, bring it into view with its red roof, its
// brown door and its play button.
constexpr SPoint kDinerDragFrom{1000, 300}, kDinerDragTo{778, 300};
constexpr int kDinerDrags = 16;
constexpr SPoint kDinerPlay{736, 575};
constexpr SSpot kDinerRoof{736, 270, {214, 64, 54, 255}}, kDinerDoor{736, 440, {110, 70, 40, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kDinerPlayGreen{705, 575, {40, 170, 60, 255}};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the
// glass under the soda machine's tap (a tap there takes it when full), the
// jet below the tap, the machine's lamp, and the guests with their tables.
constexpr SPoint kDinerSoda{658, 600}, kDinerJet{658, 535}, kDinerLamp{719, 461};
constexpr SPoint kDinerGuest1{460, 270}, kDinerTable1{460, 432};
constexpr SPoint kDinerGuest2{856, 270}, kDinerTable2{856, 432};
constexpr SRgba kDinerEmptyGlass{220, 234, 240, 255}, kDinerSodaColour{106, 46, 26, 255};
constexpr SRgba kDinerJetColour{122, 56, 32, 255}, kDinerAlcove{58, 42, 42, 255};
constexpr SRgba kDinerLampIdle{110, 110, 120, 255}, kDinerLampLit{60, 220, 80, 255};
constexpr SRgba kDinerShine{255, 255, 255, 255}, kDinerBench{216, 156, 92, 255};

TEST(DinerPlay, TheMapLeadsIntoTheDinerWhereTheSodaMachineServesBothGuestsAndTheLevelIsWonByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "DinerMouse" : "Diner");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 10;
      record.locations[kDiner - 1].access = 0;
    }));
    CPlayScript play(SkipLogos());
    for (int drag = 0; drag < kDinerDrags; ++drag)
      play.Drag(160 + 25 * drag, kDinerDragFrom, kDinerDragTo);
    EnterLevelOneFromMap(play, 578, kDinerPlay, dir);
    // The machine has filled its first glass when the first guest orders:
    // it is carried there and the table's coins taken; the glass filled
    // meanwhile goes to the second guest once that one orders.
    play.Shot(955, dir + "/filled.png");
    play.Drag(960, kDinerSoda, kDinerGuest1);
    play.Shot(968, dir + "/carried.png");
    play.Shot(1000, dir + "/served.png");
    play.Tap(1060, kDinerTable1);
    play.Shot(1200, dir + "/refilled.png");
    play.Drag(1220, kDinerSoda, kDinerGuest2);
    play.Shot(1290, dir + "/served2.png");
    play.Tap(1300, kDinerTable2);
    play.Shot(1420, dir + "/collected.png");
    play.Shot(1990, dir + "/won.png");
    // The map's part stays touch and click; the kitchen's, from frame 860,
    // is played either way.
    const std::string script = mouse ? WithMouseFrom(play.Text(), 860) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", "2000", "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;

    // Dragged, the map shows the diner with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kDinerRoof, kDinerDoor, kDinerPlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The level starts with the first glass filling: an empty glass under
    // the running jet, the lamp dark.
    ExpectSpots(dir + "/kitchen.png", {{kDinerSoda.x, kDinerSoda.y, kDinerEmptyGlass},
                                       {kDinerJet.x, kDinerJet.y, kDinerJetColour},
                                       {kDinerLamp.x, kDinerLamp.y, kDinerLampIdle}});
    // Filled: the glass is full of soda, the jet has stopped and the lamp
    // is lit.
    ExpectSpots(dir + "/filled.png", {{kDinerSoda.x, kDinerSoda.y, kDinerSodaColour},
                                      {kDinerJet.x, kDinerJet.y, kDinerAlcove},
                                      {kDinerLamp.x, kDinerLamp.y, kDinerLampLit}});
    // Carried toward the first guest, the full glass goes with the finger
    // or the mouse; the machine shows an empty glass and a dark lamp.
    ExpectSpots(dir + "/carried.png", {{550, 165, kDinerSodaColour},
                                       {kDinerSoda.x, kDinerSoda.y, kDinerEmptyGlass},
                                       {kDinerLamp.x, kDinerLamp.y, kDinerLampIdle}});
    // Served, the first guest leaves coins shining on the table, and the
    // machine fills the next glass.
    ExpectSpots(dir + "/served.png", {{kDinerTable1.x, kDinerTable1.y, kDinerShine},
                                      {kDinerJet.x, kDinerJet.y, kDinerJetColour}});
    // The second guest orders while the next glass stands full.
    ExpectSpots(dir + "/refilled.png", {{kDinerGuest2.x, 300, {63, 154, 90, 255}},
                                        {kDinerSoda.x, kDinerSoda.y, kDinerSodaColour},
                                        {kDinerLamp.x, kDinerLamp.y, kDinerLampLit}});
    // Served too, the second guest's coins shine; the first table's were
    // taken.
    ExpectSpots(dir + "/served2.png", {{kDinerTable2.x, kDinerTable2.y, kDinerShine},
                                       {kDinerTable1.x, kDinerTable1.y, kDinerBench}});
    // Tapped or clicked, the coins have left both tables.
    ExpectSpots(dir + "/collected.png", {{kDinerTable1.x, kDinerTable1.y, kDinerBench},
                                         {kDinerTable2.x, kDinerTable2.y, kDinerBench}});
    // Both guests served: the won result.
    ExpectSpots(dir + "/won.png", {{640, 150, {250, 200, 40, 255}}, {500, 150, {250, 200, 40, 255}}});
  }
}

} // namespace
