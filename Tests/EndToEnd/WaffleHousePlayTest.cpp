// Restaurant 15, the waffle house, reached from the map and its level one
// played headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse: a plate laid from
// the stack, a ladle of batter carried from the bowl onto the waffle iron
// and the iron tapped to bake it, a strawberry carried from the crate into
// the blender's first jar, the cream mixer on the wall shelf tapped to whip
// two cups of cream; the shake carried to the first guest, the baked waffle
// onto the plate (let go over the bare wall first, it goes back onto the
// iron) and the plate to the second guest, who asks for a cup of cream
// besides. The house's cake
// stand, bought, holds its last cupcake: the guest who asks for one besides
// its order gets it on a plate, the empty stand's refill button opens the
// refill panel; left undecided, the refill tutorial puts the panel away and
// points at the button, and a refill for gems fills the stand again; one
// cupcake of it goes onto a plate, and a cup of cream is clicked over to the
// second guest. Then both tables' coins taken, the level
// won, and the kitchen upgrades' cake stand row, showing the cupcakes left,
// refills the stand once more. From the upgrades, levels two and three are
// played by mouse to their won results, each serving a cupcake of the
// refilled stand; the record keeps what is left.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/WaffleHouseLevelOne.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace WaffleHouseLevelOne;

// Where a cupcake of the stand shows its frosting.
SPoint FrostingOf(SPoint cupcake) { return {cupcake.x, cupcake.y - 4}; }

// Whether the stand shows a cupcake at its place in the screenshot.
bool ShowsCupcake(const std::string& png, SPoint cupcake)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  const SPoint at = FrostingOf(cupcake);
  const SRgba seen = PixelAt(pixels, width, at.x, at.y);
  return std::abs(seen.r - kWaffleHouseFrosting.r) <= 16 && std::abs(seen.g - kWaffleHouseFrosting.g) <= 16 &&
         std::abs(seen.b - kWaffleHouseFrosting.b) <= 16;
}

// Whether a cup of cream stands at the mixer's place in the screenshot.
bool ShowsCreamCup(const std::string& png, SPoint cup)
{
  return AnyPixelNear(png, cup.x, cup.y, [](const SRgba& c) {
    return std::abs(c.r - kWaffleHouseCupCream.r) <= 6 && std::abs(c.g - kWaffleHouseCupCream.g) <= 6 &&
           std::abs(c.b - kWaffleHouseCupCream.b) <= 6;
  });
}

// The stand shows exactly its first count cupcakes.
void ExpectStandShows(const std::string& png, int count)
{
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(ShowsCupcake(png, kWaffleHouseCupcakes[i]), i < count) << png << ": cupcake " << i + 1;
}

// The later levels' guest at the first place served its shake from the
// frame, with the second's waffle too when asked: a strawberry blended in
// the blender's first jar (each round's shake from the same jar), a plate
// laid and batter baked on the iron; the shake to the first guest, the
// waffle onto the plate and the plate to the second. In the level's first
// round the cream mixer whips and a cup of cream follows the waffle, and
// the guest the level's draw gives the cupcake request gets a cupcake of
// the stand on a plate. With the iron's robot bought the iron is neither
// filled nor tapped: the robot's waffle is taken off it. The tables' coins
// taken, the last 560 frames on.
void ServeWaffleHouseGuests(CPlayScript& play, long t, bool first, bool second, int cupcakeGuest,
                            bool robot = false)
{
  play.Drag(t + 50, kWaffleHouseCrate, kWaffleHouseJars[0]);
  play.Drag(t + 225, kWaffleHouseJars[0], kWaffleHouseGuests[0]);
  if (first) {
    play.Tap(t + 385, kWaffleHouseStock);
    play.Drag(t + 395, kWaffleHouseStand, kWaffleHousePlates[0]);
    play.Drag(t + (cupcakeGuest == 0 ? 420 : 480), kWaffleHousePlates[0], kWaffleHouseGuests[cupcakeGuest]);
  }
  play.Tap(t + 500, kWaffleHouseTables[0]);
  if (!second)
    return;
  play.Tap(t, kWaffleHouseStock);
  if (robot) {
    // The robot's first waffle, taken and let go over the bare wall, goes
    // back to the robot, from which it is taken again.
    if (first)
      play.Drag(t + 255, kWaffleHouseIron, kWaffleHouseBareWall);
  } else {
    play.Drag(t + 10, kWaffleHouseBowl, kWaffleHouseIron);
    play.Tap(t + 35, kWaffleHouseIron);
  }
  play.Drag(t + 322, kWaffleHouseIron, kWaffleHousePlates[0]);
  // A plate let go on its guest right after the waffle landed on it flies
  // back: the waffle is let settle first.
  play.Drag(t + 360, kWaffleHousePlates[0], kWaffleHouseGuests[1]);
  if (first) {
    play.Tap(t + 70, kWaffleHouseMixerHead);
    play.Drag(t + 445, kWaffleHouseCreamCups[0], kWaffleHouseGuests[1]);
  }
  play.Tap(t + 560, kWaffleHouseTables[1]);
}

// Levels two and three, from the kitchen upgrades opened after level one's
// result: level one's two guests served as there, the cupcake to the first
// in level two, to the second in level three; then level two's third at
// the first place once its table is clear, level three's fourth at the
// second beside it. Each level's result is shot into dir/won<level>.png,
// the second guest waiting for its waffle and cream into
// dir/level<level>.png. Level three is entered buying the iron's robot on
// the offer made over the upgrades, and its waffles are the robot's: the
// robot's first waffle done on the untouched iron is shot into
// dir/robot.png, that waffle on its plate into dir/robot-plated.png and the
// robot baking the next into dir/robot-baking.png; the same for the second
// into the shots named "-again". Answers the frame after level three's
// result.
constexpr long kWaffleHouseNextRound = 700;
long PlayWaffleHouseLaterLevels(CPlayScript& play, long upgrades, const std::string& dir)
{
  long kitchen = EnterNextLevelFromUpgrades(play, upgrades, 2, dir, kWaffleHouseAfterPick);
  long frame = 0;
  for (const int level : {2, 3}) {
    const bool robot = level == 3;
    if (robot) {
      kitchen = EnterNextLevelBuyingOffer(play, frame, level, dir, kWaffleHouseAfterPick);
      for (const long round : {0L, kWaffleHouseNextRound}) {
        const std::string again = round ? "-again" : "";
        play.Shot(kitchen + round + 300, dir + "/robot" + again + ".png");
        play.Shot(kitchen + round + 340, dir + "/robot-plated" + again + ".png");
        play.Shot(kitchen + round + 400, dir + "/robot-baking" + again + ".png");
      }
    }
    ServeWaffleHouseGuests(play, kitchen, true, true, level - 2, robot);
    ServeWaffleHouseGuests(play, kitchen + kWaffleHouseNextRound, false, level == 3, -1, robot);
    play.Shot(kitchen + 320, dir + "/level" + std::to_string(level) + ".png");
    // The last table cleared, the won result shows; level three's is
    // counted.
    frame = kitchen + kWaffleHouseNextRound + (level == 3 ? 560 + kResultCounted : 500 + kResultShown);
    play.Shot(frame, dir + "/won" + std::to_string(level) + ".png");
    frame += 10;
  }
  return frame;
}

TEST(WaffleHousePlay, TheMapLeadsIntoTheWaffleHouseWhereAShakeAWaffleAndACupcakeServeItsGuestsAndGemsRefillItsCakeStand)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  {
    const std::string dir = MakeTestDir("WaffleHouse");
    ASSERT_TRUE(PrepareGameRecord(dir, WaffleHouseLevelOne::PrepareRecord));
    CPlayScript play(SkipLogos());
    const long won = WaffleHouseLevelOne::Play(play, dir);
    // The result's continue opens the kitchen upgrades; the cake stand's
    // row shows its cupcakes and the refill's price, and its refill button
    // fills the stand again.
    play.Tap(won + 10, kContinue);
    play.Tap(won + 245, kWaffleHouseUpgradeCupcakeRow);
    play.Shot(won + 255, dir + "/upgrade-row.png");
    play.Tap(won + 260, kWaffleHouseUpgradeRefill);
    play.Shot(won + 290, dir + "/upgrade-refilled.png");
    // From the upgrades, levels two and three.
    const long frames = LeaveForTheMap(play, PlayWaffleHouseLaterLevels(play, won + 300, dir), dir);
    // The kitchen by finger, the refill, the coins, the upgrades and the
    // later levels by mouse.
    const std::string script = WithMouseFrom(play.Text(), kWaffleHouseKitchen + 400);
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(frames), "--input", WriteInput(dir, script)});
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
    // Tapped, the cream mixer whips in its bowl; done, two cups of cream
    // stand beside it.
    ExpectSpots(dir + "/kitchen.png", {{kWaffleHouseMixerBowl.x, kWaffleHouseMixerBowl.y, kWaffleHouseMixerSteel}});
    ExpectSpots(dir + "/whipping.png", {{kWaffleHouseMixerBowl.x, 422, kWaffleHouseWhippedCream}});
    EXPECT_FALSE(ShowsCreamCup(dir + "/kitchen.png", kWaffleHouseCreamCups[0]));
    EXPECT_FALSE(ShowsCreamCup(dir + "/whipping.png", kWaffleHouseCreamCups[0]));
    for (const SPoint cup : kWaffleHouseCreamCups)
      EXPECT_TRUE(ShowsCreamCup(dir + "/baked.png", cup)) << "cup at " << cup.x;
    ExpectSpots(dir + "/baked.png", {{kWaffleHouseMixerBowl.x, kWaffleHouseMixerBowl.y, kWaffleHouseMixerSteel}});
    // Mid-level: the waffle is baked, its lamp out, the first jar holds a
    // strawberry shake and the second its milk.
    ExpectSpots(dir + "/baked.png", {{kWaffleHouseIronGrid.x, kWaffleHouseIronGrid.y, kWaffleHouseWaffle},
                                     {kWaffleHouseLamp.x, kWaffleHouseLamp.y, kWaffleHouseLampIdle},
                                     {kWaffleHouseJars[0].x, kWaffleHouseJars[0].y, kWaffleHouseShake},
                                     {kWaffleHouseJars[1].x, kWaffleHouseJars[1].y, kWaffleHouseMilk}});
    // The shake served leaves milk in its jar; its guest stays for the
    // cupcake it asks for besides, so its table has no coins yet. The second
    // guest's bubble shows its waffle on a plate while the waffle is still in
    // the iron.
    ExpectWholeOrdersInBubbles(dir + "/first-served.png", 2);
    ExpectSpots(dir + "/first-served.png", {{kWaffleHouseJars[0].x, kWaffleHouseJars[0].y, kWaffleHouseMilk},
                                            {kWaffleHouseTables[0].x, kWaffleHouseTables[0].y, kWaffleHouseBench}});
    // Carried off the iron, the waffle lies on the plate and the iron is
    // empty again.
    ExpectSpots(dir + "/plated.png", {{kWaffleHouseOnPlate.x, kWaffleHouseOnPlate.y, kWaffleHouseWaffle},
                                      {kWaffleHouseIronGrid.x, kWaffleHouseIronGrid.y, kWaffleHouseIronRed}});
    // The stand holds its last cupcake; the guest at the first table asks
    // for one besides its shake, and the cupcake goes onto a plate: the
    // stand is empty and its refill button shows over it.
    ExpectStandShows(dir + "/kitchen.png", 1);
    ExpectStandShows(dir + "/cupcake-plated.png", 0);
    ExpectSpots(dir + "/cupcake-plated.png",
                {{kWaffleHouseCupcakeOnPlate.x, kWaffleHouseCupcakeOnPlate.y, kWaffleHouseFrosting},
                 {kWaffleHouseRefillFace.x, kWaffleHouseRefillFace.y, kWaffleHouseRefillGreen}});
    const std::vector<SOrderBubble> bubbles = FindOrderBubbles(dir + "/cupcake-plated.png");
    EXPECT_TRUE(std::any_of(bubbles.begin(), bubbles.end(), [](const SOrderBubble& bubble) {
      return bubble.right < kWaffleHouseGuests[kWaffleHouseCupcakeGuest].x && bubble.dishPixels > 0;
    })) << "no cupcake bubble left of the guest";
    // The plates served leave the first place bare and coins on both
    // tables; the cupcake taken from the full stand lies on the second plate,
    // the stand one short. The coins' shine flickers about each table.
    ExpectSpots(dir + "/served.png",
                {{kWaffleHousePlates[0].x, kWaffleHousePlates[0].y, kWaffleHouseCounter},
                 {kWaffleHouseCupcakeOnPlate.x + kWaffleHousePlateGap, kWaffleHouseCupcakeOnPlate.y, kWaffleHouseFrosting}});
    ExpectStandShows(dir + "/served.png", kWaffleHouseRefillCount - 1);
    // Clicked, the cup follows the mouse three quarters of the way to the
    // guest; served, it has gone to the second guest, the second cup waits on
    // the shelf.
    EXPECT_TRUE(ShowsCreamCup(dir + "/cream-carried.png", kWaffleHouseCreamCarried));
    EXPECT_FALSE(ShowsCreamCup(dir + "/cream-carried.png", kWaffleHouseCreamCups[0]));
    EXPECT_FALSE(ShowsCreamCup(dir + "/served.png", kWaffleHouseCreamCups[0]));
    EXPECT_TRUE(ShowsCreamCup(dir + "/served.png", kWaffleHouseCreamCups[1]));
    for (const SPoint table : kWaffleHouseTables)
      EXPECT_TRUE(AnyPixelNear(dir + "/served.png", table.x, table.y,
                               [](const SRgba& c) { return c == kWaffleHouseShine; }))
          << "no coins on the table at " << table.x;
    // The button opens the panel over the guests: the refill's price and
    // the player's gems written beside their gems, the tick and the cross;
    // the button itself is put away.
    ExpectSpots(dir + "/refill-panel.png", {{kWaffleHouseTickFace.x, kWaffleHouseTickFace.y, kWaffleHouseTickGreen},
                                            {kWaffleHouseCrossFace.x, kWaffleHouseCrossFace.y, kWaffleHouseCrossRed}});
    EXPECT_TRUE(HasDarkTextNear(dir + "/refill-panel.png", kWaffleHousePanelPrice.x, kWaffleHousePanelPrice.y));
    EXPECT_TRUE(HasDarkTextNear(dir + "/refill-panel.png", kWaffleHousePanelGems.x, kWaffleHousePanelGems.y));
    EXPECT_FALSE(AnyPixelNear(dir + "/refill-panel.png", kWaffleHouseRefillFace.x, kWaffleHouseRefillFace.y,
                              [](const SRgba& c) { return c == kWaffleHouseRefillGreen; }));
    // The tutorial has put the panel away: the button shows again in the
    // shade's hole, the box beside it. Its tap closed the box, not opening
    // the panel.
    for (const std::string shot : {"/tutorial.png", "/tutorial-closed.png"}) {
      SCOPED_TRACE(shot);
      EXPECT_FALSE(AnyPixelNear(dir + shot, kWaffleHouseTickFace.x, kWaffleHouseTickFace.y,
                                [](const SRgba& c) { return c == kWaffleHouseTickGreen; }));
      ExpectSpots(dir + shot, {{kWaffleHouseRefillFace.x, kWaffleHouseRefillFace.y, kWaffleHouseRefillGreen}});
    }
    auto boxText = [&](const std::string& shot) {
      return std::any_of(std::begin(kWaffleHouseTutorialText), std::end(kWaffleHouseTutorialText),
                         [&](SPoint at) {
                           return AnyPixelNear(dir + shot, at.x, at.y, [](const SRgba& p) {
                             return p.g > 100 && p.g > p.r + 40 && p.g > p.b;
                           });
                         });
    };
    EXPECT_TRUE(boxText("/tutorial.png"));
    EXPECT_FALSE(boxText("/tutorial-closed.png"));
    // The tick refills the stand: all five cupcakes, the panel gone.
    ExpectStandShows(dir + "/refilled.png", kWaffleHouseRefillCount);
    EXPECT_FALSE(HasDarkTextNear(dir + "/refilled.png", kWaffleHousePanelPrice.x, kWaffleHousePanelPrice.y));
    // Tapped or clicked, the coins have left both tables; then the level is won.
    ExpectSpots(dir + "/collected.png", {{kWaffleHouseTables[0].x, kWaffleHouseTables[0].y, kWaffleHouseBench},
                                         {kWaffleHouseTables[1].x, kWaffleHouseTables[1].y, kWaffleHouseBench}});
    ExpectSpots(dir + "/won.png", {{640, 150, kWaffleHouseResult}, {500, 150, kWaffleHouseResult}});
    // Levels two and three start with their own numbers and goals; the
    // second guest's order whole in its bubble in each; each won, level
    // three's result counted, and the record holds the three.
    for (const char* level : {"/level2.png", "/level3.png"})
      ExpectWholeOrdersInBubbles(dir + level, 1);
    ExpectLaterLevelsWon(dir, kWaffleHouse);
    ExpectLeftForTheMap(dir, kWaffleHouse);
    // Level three's offer over the upgrades, bought there: its timer and
    // its unlock button; then the upgrades again with the waffle iron's row
    // chosen. In level three the robot hangs over the iron, which is never
    // filled nor tapped; each waffle it bakes lies done on the iron, is
    // taken off it onto a plate, leaving the iron empty, and served (level
    // three won), the first after flying back to the robot once. Level
    // one's kitchen had no robot.
    EXPECT_TRUE(HasWhiteTextNear(dir + "/offer3.png", 640, 314)) << "the offer's time left";
    ExpectMachineOffered(dir + "/offer3.png");
    ExpectSpots(dir + "/offer3.png", {{560, 429, {40, 160, 70, 255}}});
    ExpectSpots(dir + "/bought3.png", {{300, 310, {245, 165, 60, 255}}, {600, 430, {40, 170, 60, 255}}});
    auto steam = [](const SRgba& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    for (const std::string again : {"", "-again"}) {
      SCOPED_TRACE(again);
      ExpectSpots(dir + "/robot" + again + ".png",
                  {{kWaffleHouseRobotHead.x, kWaffleHouseRobotHead.y, kWaffleHouseRobotSteel},
                   {kWaffleHouseRobotEye.x, kWaffleHouseRobotEye.y, kWaffleHouseRobotEyeCyan},
                   {kWaffleHouseIronGrid.x, kWaffleHouseIronGrid.y, kWaffleHouseWaffle}});
      ExpectSpots(dir + "/robot-plated" + again + ".png",
                  {{kWaffleHouseOnPlate.x, kWaffleHouseOnPlate.y, kWaffleHouseWaffle},
                   {kWaffleHouseIronGrid.x, kWaffleHouseIronGrid.y, kWaffleHouseIronRed},
                   {kWaffleHouseRobotHead.x, kWaffleHouseRobotHead.y, kWaffleHouseRobotSteel}});
      // Steam rises over the iron's lid while the robot bakes the next
      // waffle, and none once its waffle is done.
      EXPECT_TRUE(AnyPixelNear(dir + "/robot-baking" + again + ".png", kWaffleHouseLid.x, kWaffleHouseLid.y, steam));
      EXPECT_FALSE(AnyPixelNear(dir + "/robot" + again + ".png", kWaffleHouseLid.x, kWaffleHouseLid.y, steam));
    }
    EXPECT_FALSE(AnyPixelNear(dir + "/kitchen.png", kWaffleHouseRobotHead.x, kWaffleHouseRobotHead.y,
                              [](const SRgba& c) { return c == kWaffleHouseRobotSteel; }));
    // The cake stand's row of the upgrades shows the refill's price on its
    // button and the cupcakes left above it; bought there, it costs the same
    // gems.
    for (const std::string shot : {"/upgrade-row.png", "/upgrade-refilled.png"}) {
      SCOPED_TRACE(shot);
      EXPECT_TRUE(HasDarkTextNear(dir + shot, kWaffleHouseUpgradeRefill.x, kWaffleHouseUpgradeRefill.y));
      EXPECT_TRUE(HasDarkTextNear(dir + shot, kWaffleHouseUpgradeCount.x, kWaffleHouseUpgradeCount.y));
    }
    // The stand, one short when the level ended, was full again after the
    // upgrades' refill, and levels two and three took a cupcake each: the
    // record holds the rest, and the gems fell by both refills' price.
    auto record = std::make_unique<Ovenfly::SSaveData>();
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    EXPECT_EQ(record->locations[kWaffleHouse - 1].cupcakes, kWaffleHouseRefillCount - 2);
    EXPECT_EQ(record->gems, kWaffleHouseGems - 2 * kWaffleHouseRefillPrice - kWaffleHouseRobotGems);
    ExpectAutomaticBought(*record, kWaffleHouse, kWaffleHouseIronIndex);
  }
}

} // namespace
