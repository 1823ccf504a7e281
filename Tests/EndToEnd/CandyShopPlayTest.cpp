// Restaurant 26, the candy shop, reached from the map and its level one
// played headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse: chocolate mass
// and caramel pressed into bars on both places of the press, one bar kept
// in the freezer, then wrapped on the tabletop on a wrapper its pile laid,
// a milkshake taken from the blender, a balloon blown on the pump and let
// go on the wall, lost to the bin, and the next one taken to the first
// guest, both guests served, their coins collected and the level won. With
// the mouse, levels two and three follow from the result, each played to
// its won result. Then the last level won is replayed, and the press
// presses again.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/CandyShopLevelOne.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace CandyShopLevelOne;

// The later levels' guest at the first place served from the frame, with
// the second's order too when asked: mass and caramel on the press's first
// place (and its second), the first bar to the first guest; the second
// kept in the freezer, then wrapped on the tabletop's wrapper and served
// with the blender's milkshake; the tables' coins taken, the last 450
// frames on.
void ServeCandyShopGuests(CPlayScript& play, long t, bool second)
{
  play.Drag(t, kCandyShopMass, kCandyShopPress[0]);
  play.Drag(t + 30, kCandyShopCaramel, kCandyShopPress[0]);
  play.Drag(t + 250, kCandyShopPress[0], kCandyShopGuest[0]);
  play.Tap(t + 430, kCandyShopTables[0]);
  if (!second)
    return;
  play.Drag(t + 60, kCandyShopMass, kCandyShopPress[1]);
  play.Drag(t + 90, kCandyShopCaramel, kCandyShopPress[1]);
  play.Drag(t + 280, kCandyShopPress[1], kCandyShopFreezer[0]);
  play.Tap(t + 300, kCandyShopWrappers);
  play.Drag(t + 312, kCandyShopFreezer[0], kCandyShopPlates[0]);
  play.Drag(t + 332, kCandyShopPlates[0], kCandyShopGuest[1]);
  play.Drag(t + 350, kCandyShopBlender, kCandyShopGuest[1]);
  play.Tap(t + 450, kCandyShopTables[1]);
}

// Levels two and three, from level one's won result: their first two
// guests served as level one's but for the balloon, which they do not ask
// for, then level two's third at the first place once its table is clear,
// level three's fourth at the second beside it. Each level's result is
// shot into dir/won<level>.png, the second guest waiting for its wrapped
// bar and milkshake into dir/level<level>.png. Answers the frame of level three's counted result.
constexpr long kCandyShopNextRound = 560;
long PlayCandyShopLaterLevels(CPlayScript& play, long wonResult, const std::string& dir)
{
  long frame = wonResult + 10;
  for (const int level : {2, 3}) {
    const long kitchen = EnterNextLevel(play, frame, level, dir, kCandyShopAfterPick);
    ServeCandyShopGuests(play, kitchen, true);
    ServeCandyShopGuests(play, kitchen + kCandyShopNextRound, level == 3);
    play.Shot(kitchen + 310, dir + "/level" + std::to_string(level) + ".png");
    // The last table cleared, the won result shows; level three's is
    // counted.
    frame = kitchen + kCandyShopNextRound + 450 + (level == 3 ? kResultCounted : kResultShown);
    play.Shot(frame, dir + "/won" + std::to_string(level) + ".png");
    frame += 10;
  }
  return frame;
}

TEST(CandyShopPlay, TheMapLeadsIntoTheCandyShopWhereThePressFreezerAndBlenderServeBothGuestsByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "CandyShopMouse" : "CandyShop");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 7;
      record.locations[kCandyShop - 1].access = 0;
    }));
    CPlayScript play(SkipLogos());
    CandyShopLevelOne::Play(play, dir);
    // With the mouse, levels two and three follow from the result, and the
    // last won result is the one replayed.
    const long replay = mouse ? PlayCandyShopLaterLevels(play, 1640, dir) : 1650;
    // Replayed, the level starts again and the press presses once more.
    play.Tap(replay, kCandyShopReplay);
    play.Shot(replay + 50, dir + "/replay.png");
    play.Tap(replay + 60, {kLevelOneX, kLevelOneY});
    play.Shot(replay + 150, dir + "/replayed.png");
    play.Drag(replay + 160, kCandyShopMass, kCandyShopPress[0]);
    play.Drag(replay + 190, kCandyShopCaramel, kCandyShopPress[0]);
    play.Shot(replay + 350, dir + "/pressed-again.png");
    const std::string script = mouse ? WithMouseFrom(play.Text(), kCandyShopKitchen) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(replay + 360), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // The balloon let go counts once for the task of balloons lost, which
    // two complete.
    {
      auto record = std::make_unique<Ovenfly::SSaveData>();
      ASSERT_TRUE(ReadGameRecord(dir, *record));
      const Ovenfly::STaskSave& lost = record->locations[kCandyShop - 1].tasks[kCandyShopBalloonTask];
      float progress = 0.0f;
      std::memcpy(&progress, &lost.state[3], sizeof progress);
      EXPECT_EQ(progress, 1.0f) << "balloons lost";
      EXPECT_EQ(lost.state[0], 0) << "the task wants two";
    }

    // Dragged, the map shows the candy shop's play button; its information,
    // then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {{kCandyShopPlay.x, 290, {214, 64, 54, 255}},
                                   {kCandyShopPlay.x - 28, kCandyShopPlay.y, {40, 170, 60, 255}}});
    ExpectInformationAndLevelSelection(dir);
    // The lit kitchen: both press places and the freezer's first
    // compartment empty.
    ExpectSpots(dir + "/kitchen.png", {{640, 100, kCandyShopWall},
                                       {kCandyShopPress[0].x, 590, kCandyShopPressSlot},
                                       {kCandyShopPress[1].x, 590, kCandyShopPressSlot},
                                       {kCandyShopFreezer[0].x, 596, kCandyShopCompartment}});
    // Filled, the press works with its places shut while the first guest
    // asks for a caramel bar; two seconds on, each place holds one.
    ExpectSpots(dir + "/pressing.png", {{kCandyShopPress[0].x, 590, kCandyShopPressSlot},
                                        {kCandyShopPress[1].x, 590, kCandyShopPressSlot},
                                        {550, 95, kCandyShopChocolate}});
    ExpectSpots(dir + "/pressed.png", {{295, 580, kCandyShopChocolate},
                                       {kCandyShopPress[0].x, 590, kCandyShopCaramelStripe},
                                       {kCandyShopPress[1].x, 590, kCandyShopCaramelStripe}});
    // The first guest's bar stands whole inside its bubble.
    ExpectWholeOrdersInBubbles(dir + "/pressed.png", 1);
    // The pump blows the balloon the box sent it: nothing above the nozzle
    // while it works, the red balloon once blown; let go on the wall, it is
    // gone from the pump and the bin's price rises where it was let go.
    EXPECT_FALSE(AnyPixelNear(dir + "/blowing.png", kCandyShopBalloon.x, kCandyShopBalloon.y,
                              [](const SRgba& c) { return c.r > 200 && c.g < 80; }));
    ExpectSpots(dir + "/blown.png", {{kCandyShopBalloon.x, kCandyShopBalloon.y, kCandyShopBalloonRed}});
    for (const SPoint at : {kCandyShopBalloon, kCandyShopLetGo})
      EXPECT_FALSE(AnyPixelNear(dir + "/lost.png", at.x, at.y, [](const SRgba& c) { return c.r > 200 && c.g < 80; }))
          << at.x << ", " << at.y;
    // The price rises from where the balloon was let go (a finger carries
    // it a little above the touch).
    bool price = false;
    for (int y = kCandyShopLetGo.y - 90; y <= kCandyShopLetGo.y; y += 10)
      price = price || HasWhiteTextNear(dir + "/lost.png", kCandyShopLetGo.x, y);
    EXPECT_TRUE(price) << "the bin's -2";
    // The first bar served, the second kept in the freezer, whose light
    // shows it busy; the press is empty again.
    ExpectSpots(dir + "/frozen.png", {{770, 590, kCandyShopChocolate},
                                      {kCandyShopFreezer[0].x, 540, kCandyShopActiveLight},
                                      {kCandyShopFreezer[1].x, 540, kCandyShopIdleLight},
                                      {kCandyShopPress[0].x, 590, kCandyShopPressSlot},
                                      {kCandyShopPress[1].x, 590, kCandyShopPressSlot}});
    // The second guest's wrapped bar and milkshake stand whole inside its
    // bubble; the pile's tap laid a wrapper on the first plate only.
    ExpectWholeOrdersInBubbles(dir + "/frozen.png", 1);
    ExpectSpots(dir + "/frozen.png", {{kCandyShopPlates[0].x, kCandyShopPlates[0].y - 4, kCandyShopWrapperBlue},
                                      {kCandyShopPlates[1].x, kCandyShopPlates[1].y + 2, kCandyShopBoard}});
    // The bar from the freezer dropped on the wrapper is wrapped there.
    ExpectSpots(dir + "/wrapped.png", {{kCandyShopLabel.x, kCandyShopLabel.y, kCandyShopLabelCream},
                                       {kCandyShopFreezer[0].x, 596, kCandyShopCompartment}});
    // The first guest's balloon and the second's milkshake, each whole in
    // its bubble.
    ExpectWholeOrdersInBubbles(dir + "/shake.png", 2);
    // The milkshake carried off leaves the blender's jar.
    EXPECT_FALSE(AnyPixelNear(dir + "/shake.png", 244, 420, [](const SRgba& c) { return c.r > 240 && c.g < 215; }));
    // Both guests served: coins shine on both tables, the freezer's
    // compartment is empty and idle, and the bar it gave is nowhere left
    // behind.
    ExpectSpots(dir + "/served.png", {{kCandyShopTables[0].x, kCandyShopTables[0].y, {255, 255, 255, 255}},
                                      {kCandyShopTables[1].x, kCandyShopTables[1].y, {255, 255, 255, 255}},
                                      {kCandyShopFreezer[0].x, 596, kCandyShopCompartment},
                                      {kCandyShopFreezer[0].x, 540, kCandyShopIdleLight},
                                      {kCandyShopPlates[0].x, kCandyShopPlates[0].y + 2, kCandyShopBoard},
                                      {640, 360, kCandyShopWall}});
    // The coins have left the tables and filled the coin bar.
    ExpectSpots(dir + "/collected.png", {{kCandyShopTables[0].x, kCandyShopTables[0].y, kCandyShopBench},
                                         {kCandyShopTables[1].x, kCandyShopTables[1].y, kCandyShopBench},
                                         {730, 25, {240, 190, 40, 255}}});
    // Both guests served: the won result, with its replay button.
    ExpectSpots(dir + "/won.png", {{640, 150, {250, 200, 40, 255}},
                                   {500, 150, {250, 200, 40, 255}},
                                   {kCandyShopReplay.x, kCandyShopReplay.y, {60, 110, 200, 255}}});
    if (mouse) {
      // Levels two and three start with their own numbers and goals; the
      // second guest's order whole in its bubble in each; each won, level
      // three's result counted, and the record holds the three.
      for (const char* level : {"/level2.png", "/level3.png"})
        ExpectWholeOrdersInBubbles(dir + level, 1);
      ExpectLaterLevelsWon(dir, kCandyShop);
    }
    // Replayed: the level's pop-up, then the kitchen reset, whose press
    // takes mass and caramel again and presses a bar.
    ExpectSpots(dir + "/replay.png", {{640, 300, {50, 130, 110, 255}}});
    ExpectSpots(dir + "/replayed.png", {{640, 100, kCandyShopWall}, {kCandyShopPress[0].x, 590, kCandyShopPressSlot}});
    ExpectSpots(dir + "/pressed-again.png", {{295, 580, kCandyShopChocolate},
                                             {kCandyShopPress[0].x, 590, kCandyShopCaramelStripe},
                                             {kCandyShopPress[1].x, 590, kCandyShopPressSlot}});
  }
}

} // namespace
