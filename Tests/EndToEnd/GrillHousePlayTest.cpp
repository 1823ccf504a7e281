// Restaurant 30, the grill house, reached from the map and its level one
// started headless: the map dragged by touch and the house's play button
// clicked, then the kitchen worked by finger or by mouse.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kGrillHouse = 30;
// The house stands right of the first view: two long drags to the left take
// the map to its right end, where it rests however the drags were timed,
// with the house's red roof, its door's window and its play button.
constexpr SPoint kGrillHouseDragFrom{1200, 300}, kGrillHouseDragTo{100, 300};
constexpr SPoint kGrillHousePlay{1063, 575};
constexpr SSpot kGrillHouseRoof{1090, 300, {214, 64, 54, 255}}, kGrillHouseWindow{1063, 420, {167, 220, 245, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kGrillHousePlayGreen{1035, 575, {40, 170, 60, 255}};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the
// grill basket's bun stock and its place, the strawberry heap and the
// blender.
constexpr SPoint kGrillHouseBuns{280, 670}, kGrillHouseBasket{280, 570};
constexpr SPoint kGrillHouseStrawberries{100, 432}, kGrillHouseBlender{244, 420};
constexpr SRgba kGrillHouseBun{235, 190, 110, 255}, kGrillHouseStrawberry{210, 40, 60, 255};

TEST(GrillHousePlay, TheMapLeadsIntoTheGrillHouseWhoseLevelOneIsWorkedByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "GrillHouseMouse" : "GrillHouse");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 5;
      record.locations[kGrillHouse - 1].access = 0;
    }));
    CPlayScript play(SkipLogos());
    play.Drag(160, kGrillHouseDragFrom, kGrillHouseDragTo);
    play.Drag(180, kGrillHouseDragFrom, kGrillHouseDragTo);
    play.Shot(238, dir + "/map.png");
    play.Click(240, kGrillHousePlay);
    play.Shot(262, dir + "/info.png");
    play.Click(270, {kInfoPlayX, kInfoPlayY});
    play.Shot(360, dir + "/select.png");
    play.Click(370, {kLevelOneX, kLevelOneY});
    play.Tap(520, kGrillHouseBuns);
    play.Drag(540, kGrillHouseStrawberries, kGrillHouseBlender);
    play.Shot(552, dir + "/carried.png");
    play.Shot(660, dir + "/ordered.png");
    // The map's part stays touch and click; the kitchen's, from frame 520,
    // is played either way.
    std::string script = play.Text();
    if (mouse) {
      const size_t kitchenStart = script.find("\n520 ");
      ASSERT_NE(kitchenStart, std::string::npos);
      script = script.substr(0, kitchenStart + 1) + WithMouse(script.substr(kitchenStart + 1));
    }
    const SRun run = RunHeadless(dir, {"--frames", "670", "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;

    // Dragged, the map shows the grill house with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kGrillHouseRoof, kGrillHouseWindow, kGrillHousePlayGreen});
    ExpectSpots(dir + "/info.png", {{640, 150, {230, 215, 180, 255}}, {580, 340, {40, 170, 60, 255}}});
    ExpectSpots(dir + "/select.png", {{640, 300, {50, 130, 110, 255}}});
    // A strawberry taken from its heap is carried above the finger, at the
    // mouse pointer itself.
    const SPoint finger{208, 423};
    const int lift = mouse ? 0 : 38;
    ExpectSpots(dir + "/carried.png", {{finger.x - 3, finger.y - lift, kGrillHouseStrawberry},
                                       {kGrillHouseStrawberries.x, kGrillHouseStrawberries.y, kGrillHouseStrawberry}});
    // The bun stock's tap laid a bun in the basket; the first guest waits
    // at the first place and asks for a platter with a grilled patty.
    ExpectSpots(dir + "/ordered.png", {{kGrillHouseBasket.x, kGrillHouseBasket.y, kGrillHouseBun},
                                       {460, 300, {60, 90, 200, 255}},
                                       {568, 80, {103, 56, 30, 255}}});
  }
}

} // namespace
