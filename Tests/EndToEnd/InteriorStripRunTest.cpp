// The strip along the bottom of the interior-upgrade screen, reached from
// input scripts by touch and with the mouse: a dark band with the orange
// kitchen-upgrade button and the green play button on its right, which
// opens the level selection.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The information's interior button; the strip's kitchen and play buttons.
constexpr SPoint kStripInfoInterior{802, 472};
constexpr SSpot kStripBand{640, 700, {50, 50, 50, 255}}, kStripKitchen{1018, 684, {192, 102, 26, 255}},
    kStripPlay{1130, 684, {40, 170, 60, 255}};

TEST(InteriorStripRun, TheInteriorShowsItsStripWhosePlayButtonOpensTheLevelSelection)
{
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "StripMouse" : "Strip");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) { record.firstLevelCompleted = 1; }));
    CPlayScript script(SkipLogos());
    script.Tap(180, {kHouseX, kPlayY});
    script.Tap(300, kStripInfoInterior);
    script.Shot(420, dir + "/interior.png");
    script.Tap(430, {kStripPlay.x, kStripPlay.y});
    const std::string input = mouse ? WithMouse(script.Text()) : script.Text();
    const SRun run = RunHeadless(dir, {"--frames", "600", "--screenshot", dir + "/select.png", "--input",
                                       WriteInput(dir, input)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    ExpectSpots(dir + "/interior.png", {kStripBand, kStripKitchen, kStripPlay});
    // The level selection's panel over the interior.
    ExpectSpots(dir + "/select.png", {{640, 300, {50, 130, 110, 255}}});
  }
}

} // namespace
