// Restaurant 25, the diner, reached from the map and its level one started
// headless: the map dragged to the house and its play button clicked, then
// the kitchen worked by finger or by mouse: a patty from the crate salted
// on the seasoning board by holding it, grilled on the stove, let go on the
// wall and flown back, carried onto a bun and the burger taken to the first
// guest; the full glass let go on the wall flies back to the machine; the
// soda machine's glass to the second, both tables' coins taken and the
// level won. The mouse plays with the soda machine upgraded to its bottle
// line; by finger, levels two and three follow from the result, each
// played to its won result.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/DinerLevelOne.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

using namespace DinerLevelOne;

// A grilled patty on the stove's first plate pulses red: brown or red, but
// neither the raw pink nor the bare burner.
bool IsGrilledPatty(const std::string& png)
{
  return AnyPixelNear(png, kDinerStovePatty.x, kDinerStovePatty.y, [](const SRgba& c) {
    const SRgba& brown = kDinerGrilledPatty;
    const bool isBrown = std::abs(c.r - brown.r) <= 16 && std::abs(c.g - brown.g) <= 16 && std::abs(c.b - brown.b) <= 16;
    return isBrown || (c.r > 100 && c.g < 40 && c.b < 30);
  });
}

// The guest at the first place served from the frame, with the second's
// soda too when asked: a patty from the crate held on the board until
// salted and so handed to the stove, a bun on the plate while it grills,
// the grilled patty onto the bun and the burger to the guest; the glass the
// machine filled to the second guest; the tables' coins taken (those still
// flying by later taps), the last 590 frames on.
void ServeDinerGuests(CPlayScript& play, long t, bool second)
{
  play.Tap(t, kDinerCrate);
  play.Hold(t + 15, kDinerBoard, 80);
  play.Tap(t + 105, kDinerBuns);
  play.Drag(t + 280, kDinerStove1, kDinerPlate);
  play.Drag(t + 310, kDinerPlate, kDinerGuest1);
  play.Tap(t + 470, kDinerTable1);
  if (!second)
    return;
  play.Drag(t + 390, kDinerSoda, kDinerGuest2);
  for (long frame : {510, 550, 590})
    play.Tap(t + frame, kDinerTable2);
}

// Levels two and three, from level one's won result: level one's two
// guests served as there, then level two's third at the first place once
// its table is clear, level three's fourth at the second beside it. Each
// level's result is shot into dir/won<level>.png, the first guest waiting
// for the burger into dir/level<level>.png. Answers the frame after level
// three's result.
constexpr long kDinerNextRound = 600;
long PlayDinerLaterLevels(CPlayScript& play, long wonResult, const std::string& dir)
{
  long frame = wonResult + 10;
  for (const int level : {2, 3}) {
    const long kitchen = EnterNextLevel(play, frame, level, dir, kDinerAfterPick);
    ServeDinerGuests(play, kitchen + 10, true);
    ServeDinerGuests(play, kitchen + 10 + kDinerNextRound, level == 3);
    play.Shot(kitchen + 250, dir + "/level" + std::to_string(level) + ".png");
    // The last table cleared, the won result shows; level three's is
    // counted.
    frame = kitchen + 10 + kDinerNextRound + (level == 3 ? 590 + kResultCounted : 470 + kResultShown);
    play.Shot(frame, dir + "/won" + std::to_string(level) + ".png");
    frame += 10;
  }
  return frame;
}

TEST(DinerPlay, TheMapLeadsIntoTheDinerWhereTheBoardAndStoveMakeTheBurgerAndTheSodaMachineTheSodaAndTheLevelIsWonByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "DinerMouse" : "Diner");
    ASSERT_TRUE(PrepareGameRecord(dir, [mouse](Ovenfly::SSaveData& record) {
      record.xpLevel = 10;
      record.locations[kDiner - 1].access = 0;
      // The mouse plays with the soda machine's bottle line, bought as the
      // upgrades write it.
      if (mouse) {
        Ovenfly::SApparatusSave& soda = record.locations[kDiner - 1].apparatus[0];
        soda.saveIndex = kDinerSodaMachineSaveIndex;
        soda.level = 2;
        soda.baseLevel = 0;
        soda.bought = 1;
        soda.shown = 0;
        std::fill(std::begin(soda.upgradeSteps), std::end(soda.upgradeSteps), uint8_t(0));
        soda.upgradeSteps[0] = soda.upgradeSteps[1] = soda.upgradeSteps[2] = 1;
      }
    }));
    CPlayScript play(SkipLogos());
    DinerLevelOne::Play(play, dir);
    // Levels two and three are played by finger alone.
    const long frames = mouse ? 2040 : LeaveForTheMap(play, PlayDinerLaterLevels(play, 2030, dir), dir);
    // The map's part stays touch and click; the kitchen's is played either
    // way.
    const std::string script = mouse ? WithMouseFrom(play.Text(), kDinerKitchen) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(frames), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // The burger's and the soda's bubbles hold their orders whole.
    ExpectWholeOrdersInBubbles(dir + "/burger.png", 1);
    ExpectWholeOrdersInBubbles(dir + "/served.png", 1);

    // Dragged, the map shows the diner with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kDinerRoof, kDinerDoor, kDinerPlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The level starts with the first glass filling: an empty glass under
    // the running jet, the lamp dark. On the bottle line the first bottle
    // fills under the jet while the second waits empty at the entry.
    ExpectSpots(dir + "/kitchen.png", {{kDinerJet.x, kDinerJet.y, kDinerJetColour},
                                       {kDinerLamp.x, kDinerLamp.y, kDinerLampIdle}});
    if (mouse)
      ExpectSpots(dir + "/kitchen.png", {{kDinerBottleEntry.x, kDinerBottleEntry.y, kDinerEmptyBottle}});
    else
      ExpectSpots(dir + "/kitchen.png", {{kDinerSoda.x, kDinerSoda.y, kDinerEmptyGlass}});
    // Filled: the glass is full of soda, the jet has stopped and the lamp
    // is lit; on the line the first bottle stands full at the front and the
    // second full under the tap behind it.
    ExpectSpots(dir + "/filled.png", {{kDinerSoda.x, kDinerSoda.y, kDinerSodaColour},
                                      {kDinerJet.x, kDinerJet.y, kDinerAlcove},
                                      {kDinerLamp.x, kDinerLamp.y, kDinerLampLit}});
    if (mouse)
      ExpectSpots(dir + "/filled.png", {{kDinerBottleFront.x, kDinerBottleFront.y, kDinerSodaColour},
                                        {kDinerBottleEntry.x, kDinerBottleEntry.y, kDinerAlcove}});
    // The crate's patty lies raw on the board; held, the board salted it
    // and the stove grills it, raw still, beside the bun laid on the plate.
    ExpectSpots(dir + "/board.png", {{kDinerBoardPatty.x, kDinerBoardPatty.y, kDinerRawPatty},
                                     {kDinerStovePatty.x, kDinerStovePatty.y, kDinerBurner}});
    // The shaker stands upright beside the board; while the board is held it
    // is turned over the patty, its glass off its place.
    ExpectSpots(dir + "/board.png", {{308, 535, kDinerShakerGlass}, {320, 525, kDinerCounterBack}});
    ExpectSpots(dir + "/salting.png", {{308, 535, kDinerCounterBack}, {320, 525, {255, 255, 255, 255}}});
    ExpectSpots(dir + "/grilling.png", {{kDinerBoardPatty.x, kDinerBoardPatty.y, kDinerBoardWood},
                                        {kDinerStovePatty.x, kDinerStovePatty.y, kDinerRawPatty},
                                        {kDinerBun.x, kDinerBun.y, kDinerBunColour}});
    // Let go on the wall, the glass is back under the tap, full, the lamp
    // lit.
    ExpectSpots(dir + "/glass-back.png", {{kDinerSoda.x, kDinerSoda.y, kDinerSodaColour},
                                          {kDinerLamp.x, kDinerLamp.y, kDinerLampLit}});
    EXPECT_TRUE(IsGrilledPatty(dir + "/patty-back.png")) << "back on the stove";
    // Grilled, the patty is brown on the stove; carried onto the bun, it
    // is the burger on the plate, and the stove's plate is bare.
    EXPECT_TRUE(IsGrilledPatty(dir + "/grilled.png")) << "grilled";
    ExpectSpots(dir + "/burger.png", {{kDinerStovePatty.x, kDinerStovePatty.y, kDinerBurner},
                                      {kDinerBurgerPatty.x, kDinerBurgerPatty.y, kDinerPattyOnBun},
                                      {kDinerBun.x, kDinerBun.y, kDinerBunColour}});
    // Served, the first guest leaves coins shining on the table.
    ExpectSpots(dir + "/served.png", {{kDinerTable1.x, kDinerTable1.y, kDinerShine}});
    // The second guest orders while the next glass stands full.
    ExpectSpots(dir + "/refilled.png", {{kDinerGuest2.x, 300, {63, 154, 90, 255}},
                                        {kDinerSoda.x, kDinerSoda.y, kDinerSodaColour},
                                        {kDinerLamp.x, kDinerLamp.y, kDinerLampLit}});
    // Served too, the second guest's coins shine beside the first's. On
    // the line the waiting bottle has ridden to the front and the next one
    // fills under the jet.
    ExpectSpots(dir + "/served2.png", {{kDinerTable2.x, kDinerTable2.y, kDinerShine},
                                       {kDinerTable1.x, kDinerTable1.y, kDinerShine}});
    if (mouse)
      ExpectSpots(dir + "/served2.png", {{kDinerBottleFront.x, kDinerBottleFront.y, kDinerSodaColour},
                                         {kDinerJet.x, kDinerJet.y, kDinerJetColour}});
    // Tapped or clicked, the coins have left both tables.
    ExpectSpots(dir + "/collected.png", {{kDinerTable1.x, kDinerTable1.y, kDinerBench},
                                         {kDinerTable2.x, kDinerTable2.y, kDinerBench}});
    // Both guests served: the won result.
    ExpectWon(dir + "/won.png");
    if (mouse)
      continue;
    // Levels two and three start with their own numbers and goals; the
    // first guest's order whole in its bubble in each; each won, level
    // three's result counted, and the record holds the three.
    for (const char* level : {"/level2.png", "/level3.png"})
      ExpectWholeOrdersInBubbles(dir + level, 1);
    ExpectLaterLevelsWon(dir, kDiner);
    ExpectLeftForTheMap(dir, kDiner);
  }
}

} // namespace
