// Restaurant 18, the carvery, reached from the map and its level one
// played headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse: a log thrown from
// the wood pile heats the oven, a raw roast carried from the heap into the
// oven's open first door, the door shut while it bakes and opened again,
// the firebox opened on the fire the log feeds and shut again,
// the baked roast carved on the carver, a slice laid on the bread of the
// first plate and that sandwich served to the first guest; the cider tap
// opened and its full mug served to the second; both tables' coins taken
// and the level won. With the mouse, levels two and three follow from the
// result, the wood pile's next level bought in the kitchen upgrades before
// level two, their later guests served the roast's second slice and more
// cider, each level played to its won result, level three with the cider
// tap's robot bought on the offer over the upgrades.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/CarveryLevelOne.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <string>

namespace {

using namespace CarveryLevelOne;

// The kitchen upgrades: the wood pile's row below the roast's, the claim
// button, and the pile in the picture, tinted once bought.
constexpr SPoint kCarveryWoodRow{352, 249}, kCarveryUpgradeClaim{910, 497}, kCarveryWoodStar{398, 249};
bool IsCarveryGoldStar(const SRgba& c) { return c.r > 220 && c.g > 185 && c.b < 90; }
// The wood pile's bar's title line above it: the columns from its first
// brown letter to its last. "Firewood" spans more of them than "Pieces",
// the bar's own title, would.
constexpr int kCarveryTitleLeft = 780, kCarveryTitleRight = 1040, kCarveryTitleTop = 212, kCarveryTitleBottom = 234;
constexpr int kCarveryFirewoodWidth = 62;
int CarveryTitleWidth(const std::string& png)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  int first = -1, last = -1;
  for (int x = kCarveryTitleLeft; x < kCarveryTitleRight && width > 0; ++x)
    for (int y = kCarveryTitleTop; y < kCarveryTitleBottom; ++y) {
      const SRgba p = PixelAt(pixels, width, x, y);
      if (p.r < 170 && p.g < 130 && p.b < 100 && p.r > p.b + 30) {
        first = first < 0 ? x : first;
        last = x;
        break;
      }
    }
  return first < 0 ? 0 : last - first + 1;
}

// The next guest at the first place served from the frame with the slice
// left on the carver, laid on new bread; with the other, the next at the
// second with another mug of cider; the tables' coins taken, the last 440
// frames on.
void ServeCarveryNextGuests(CPlayScript& play, long t, bool other, bool robot = false)
{
  play.Tap(t, kCarveryBread);
  if (other && !robot)
    play.Tap(t + 40, kCarveryBarrel);
  play.Drag(t + 200, kCarverySlice2, kCarveryPlate1);
  play.Drag(t + 300, kCarveryPlate1, kCarveryGuests[0]);
  play.Tap(t + 420, kCarveryTables[0]);
  if (!other)
    return;
  play.Drag(t + 320, kCarveryMug, kCarveryGuests[1]);
  play.Tap(t + 440, kCarveryTables[1]);
}

// Levels two and three, from level one's won result: level one's two
// guests served as there, then level two's third at the first place with
// the roast's second slice, level three's fourth at the second beside it.
// Each level's result is shot into dir/won<level>.png, both guests waiting
// for their orders into dir/level<level>.png. Level three is entered buying
// the cider tap's robot on the offer, and its mugs are the robot's: the
// robot and the mug it filled under the untouched tap before each round's
// serving are shot into dir/robot.png and dir/robot-again.png. Answers the
// frame after level three's result.
constexpr long kCarveryNextRound = 560;
long PlayCarveryLaterLevels(CPlayScript& play, long wonResult, const std::string& dir)
{
  long frame = wonResult + 10;
  for (const int level : {2, 3}) {
    long kitchen = 0;
    if (level == 2) {
      // In the kitchen upgrades after level one the wood pile's row is
      // selected and its next level bought before the play button.
      play.Tap(frame, kContinue);
      play.Tap(frame + 125, kCarveryWoodRow);
      play.Shot(frame + 135, dir + "/wood-row.png");
      play.Tap(frame + 140, kCarveryUpgradeClaim);
      play.Shot(frame + 225, dir + "/wood-bought.png");
      kitchen = EnterNextLevelFromUpgrades(play, frame + 235, level, dir, kCarveryAfterPick);
    } else {
      kitchen = EnterNextLevelBuyingOffer(play, frame, level, dir, kCarveryAfterPick);
      play.Shot(kitchen + 370, dir + "/robot.png");
      play.Shot(kitchen + kCarveryNextRound + 310, dir + "/robot-again.png");
    }
    const bool robot = level == 3;
    ServeCarveryGuests(play, kitchen, robot);
    ServeCarveryNextGuests(play, kitchen + kCarveryNextRound, level == 3, robot);
    play.Shot(kitchen + 355, dir + "/level" + std::to_string(level) + ".png");
    // The last table cleared, the won result shows; level three's is
    // counted.
    frame = kitchen + kCarveryNextRound + 440 + (level == 3 ? kResultCounted : kResultShown);
    play.Shot(frame, dir + "/won" + std::to_string(level) + ".png");
    frame += 10;
  }
  return frame;
}

TEST(CarveryPlay, TheMapLeadsIntoTheCarveryWhereTheWoodOvenBakesARoastCarvedIntoASandwichAndTheTapPoursCiderByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "CarveryMouse" : "Carvery");
    uint32_t gemsBefore = 0;
    ASSERT_TRUE(PrepareGameRecord(dir, [&gemsBefore](Ovenfly::SSaveData& record) {
      record.xpLevel = 10;
      record.locations[kCarvery - 1].access = 0;
      record.gems += kCarveryRobotGems;
      gemsBefore = record.gems;
    }));
    CPlayScript play(SkipLogos());
    const long start = CarveryLevelOne::Play(play, dir);
    // Levels two and three are played with the mouse alone.
    const long frames = mouse ? LeaveForTheMap(play, PlayCarveryLaterLevels(play, start + 1040, dir), dir) : start + 1050;
    const std::string script = mouse ? WithMouseFrom(play.Text(), start) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(frames), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // Both guests: the sandwich and the cider whole inside their bubbles.
    ExpectWholeOrdersInBubbles(dir + "/laid.png", 2);

    // Dragged, the map shows the carvery with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kCarveryRoof, kCarveryDoor, kCarveryPlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The level starts with the oven's doors open on its dark mouths, the
    // firebox open and aglow with the smallest fire of a cold oven, the
    // carver's blade idle, a bare plate and an empty mug under the tap.
    ExpectSpots(dir + "/kitchen.png", {{kCarveryDoor1.x, kCarveryDoor1.y, kCarveryMouth},
                                       {300, 660, kCarveryGlow},
                                       {kCarverySmallFire.x, kCarverySmallFire.y, kCarveryFlameCore},
                                       {kCarveryMiddleFire.x, kCarveryMiddleFire.y, kCarveryGlow},
                                       {503, 559, kCarveryBlade},
                                       {748, 575, kCarveryPlateWhite},
                                       {kCarveryMug.x, kCarveryMug.y, kCarveryGlass}});
    // The raw roast lies behind the open door; the empty mug stands under
    // the pouring tap.
    ExpectSpots(dir + "/roast-in.png", {{233, 568, kCarveryRawPink}, {kCarveryMug.x, kCarveryMug.y, kCarveryGlass}});
    // Mid-level the shut door hides the baking roast and bread lies on the
    // first plate.
    ExpectSpots(dir + "/baking.png", {{kCarveryDoor1.x, kCarveryDoor1.y, kCarveryIron},
                                      {748, 566, kCarveryBreadGold}});
    // Opened on the burning log, the firebox shows the larger fire of a hot
    // oven; shut again, its iron flap covers it.
    ExpectSpots(dir + "/fire.png", {{kCarveryMiddleFire.x, kCarveryMiddleFire.y, kCarveryFlame}});
    // Opened again, the door shows the baked roast at its place; the first
    // guest's bubble asks for the sandwich with its slice on the bread.
    ExpectSpots(dir + "/baked.png", {{240, 575, kCarveryBaked}, {568, 94, kCarverySliceRed},
                                     {kCarveryMiddleFire.x, kCarveryMiddleFire.y, kCarveryIron},
                                     {330, 665, kCarveryIron}});
    // The baked roast is carved under the blade, the oven's place is empty
    // again and the mug has filled.
    ExpectSpots(dir + "/carving.png", {{490, 590, kCarveryBaked},
                                       {kCarveryDoor1.x, kCarveryDoor1.y, kCarveryMouth},
                                       {1108, 625, kCarveryCider}});
    // One slice lies on the bread, the other waits on the carver.
    ExpectSpots(dir + "/laid.png", {{748, 557, kCarverySliceRed}, {632, 576, kCarverySliceRed},
                                    {kCarverySlice1.x, kCarverySlice1.y, kCarveryBoard}});
    // Both served: coins shine on both tables, the plate is bare and an
    // empty mug stands under the tap again.
    ExpectSpots(dir + "/served.png", {{kCarveryTables[0].x, kCarveryTables[0].y, kCarveryShine},
                                      {kCarveryTables[1].x, kCarveryTables[1].y, kCarveryShine},
                                      {748, 575, kCarveryPlateWhite},
                                      {kCarveryMug.x, kCarveryMug.y, kCarveryGlass}});
    // Tapped or clicked, the coins have left both tables; then the level is won.
    ExpectSpots(dir + "/collected.png", {{kCarveryTables[0].x, kCarveryTables[0].y, kCarveryBench},
                                         {kCarveryTables[1].x, kCarveryTables[1].y, kCarveryBench}});
    ExpectSpots(dir + "/won.png", {{640, 150, kCarveryResult}, {500, 150, kCarveryResult}});
    if (!mouse)
      continue;
    // Levels two and three start with their own numbers and goals; both
    // guests' orders whole in their bubbles in each; each won, level three's
    // result counted, and the record holds the three.
    for (const char* level : {"/level2.png", "/level3.png"})
      ExpectWholeOrdersInBubbles(dir + level, 2);
    ExpectLaterLevelsWon(dir, kCarvery);
    ExpectLeftForTheMap(dir, kCarvery);
    // The wood pile's row offered its next level, and bought it: its star
    // filled, and the record keeps the pile at level 1.
    EXPECT_FALSE(AnyPixelNear(dir + "/wood-row.png", kCarveryWoodStar.x, kCarveryWoodStar.y, IsCarveryGoldStar));
    // Its bar counts the pile's level under the statistic's own name.
    EXPECT_GE(CarveryTitleWidth(dir + "/wood-row.png"), kCarveryFirewoodWidth) << "the bar titled \"Firewood\"";
    EXPECT_TRUE(AnyPixelNear(dir + "/wood-bought.png", kCarveryWoodStar.x, kCarveryWoodStar.y, IsCarveryGoldStar));
    auto record = std::make_unique<Ovenfly::SSaveData>();
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    int woodLevel = -1;
    for (const Ovenfly::SApparatusSave& entry : record->locations[kCarvery - 1].apparatus)
      if (entry.saveIndex >= 0)
        woodLevel = std::max(woodLevel, entry.level);
    EXPECT_EQ(woodLevel, 1);
    // Level three's offer bought over the upgrades; in level three the robot
    // stands beside the barrel, which is never tapped, and a full mug waits
    // under the tap before each round's cider is served (level three won).
    // Level one's kitchen had no robot.
    EXPECT_TRUE(HasWhiteTextNear(dir + "/offer3.png", 640, 314)) << "the offer's time left";
    ExpectMachineOffered(dir + "/offer3.png");
    for (const char* shot : {"/robot.png", "/robot-again.png"}) {
      SCOPED_TRACE(shot);
      ExpectSpots(dir + shot, {{kCarveryRobotBody.x, kCarveryRobotBody.y, kCarveryRobotCopper},
                               {kCarveryRobotEye.x, kCarveryRobotEye.y, kCarveryRobotEyeGreen},
                               {1108, 625, kCarveryCider}});
    }
    EXPECT_FALSE(AnyPixelNear(dir + "/kitchen.png", kCarveryRobotBody.x, kCarveryRobotBody.y,
                              [](const SRgba& c) { return c == kCarveryRobotCopper; }));
    EXPECT_EQ(record->gems, gemsBefore - kCarveryRobotGems);
    ExpectAutomaticBought(*record, kCarvery, kCarveryTapIndex);
  }
}

} // namespace
