// Restaurant 20, the bento shop, reached from the map and its level one
// played headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse until both guests
// are served, their coins collected and the level won. Every appliance of
// the kitchen takes part: the grill, the rice cooker and the plate make a
// bento, the wrapping table and the boiler the dumplings, the ice shaver
// the shaved ice.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/BentoShopLevelOne.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace BentoShopLevelOne;

// Levels two and three from the frame the kitchen is worked: level one's
// guests, then a bento and a shaved ice for a third guest at the first
// place; level three's fourth guest, at the second, wants dumplings.
void BentoShopServeLater(CPlayScript& play, long t, int level, const std::string& dir)
{
  BentoShopServeTwo(play, t);
  play.Tap(t + 460, kBentoShopChicken);
  play.Tap(t + 470, kBentoShopPot);
  play.Tap(t + 480, kBentoShopStock);
  if (level == 3) {
    play.Tap(t + 490, kBentoShopBoard);
    play.Drag(t + 500, kBentoShopPork, kBentoShopWrap);
    play.Drag(t + 520, kBentoShopWrap, {kBentoShopWrap.x + 120, kBentoShopWrap.y});
    play.Drag(t + 560, kBentoShopWrap, kBentoShopBoiler);
  }
  play.Drag(t + 580, kBentoShopSyrup, kBentoShopCup);
  play.Drag(t + 620, kBentoShopBowl, kBentoShopPlate);
  play.Drag(t + 640, kBentoShopGrill, kBentoShopPlate);
  // The third guest waits for its bento and shaved ice.
  play.Shot(t + 660, dir + "/orders" + std::to_string(level) + ".png");
  play.Drag(t + 670, kBentoShopPlate, kBentoShopGuests[0]);
  play.Drag(t + 690, kBentoShopCup, kBentoShopGuests[0]);
  for (int tap = 0; tap < 3; ++tap)
    play.Tap(t + 740 + 40 * tap, kBentoShopTables[0]);
  if (level == 3) {
    play.Shot(t + 840, dir + "/orders3-last.png");
    play.Drag(t + 850, kBentoShopBoiler, kBentoShopGuests[1]);
    for (int tap = 0; tap < 3; ++tap)
      play.Tap(t + 900 + 40 * tap, kBentoShopTables[1]);
  }
}

TEST(BentoShopPlay, TheMapLeadsIntoTheBentoShopWhereEveryApplianceServesBothGuestsByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "BentoShopMouse" : "BentoShop");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 10;
      record.locations[kBentoShop - 1].access = 0;
    }));
    CPlayScript play(SkipLogos());
    BentoShopLevelOne::Play(play, dir);
    const long t = kBentoShopKitchen;
    long end = t + 1010;
    // The mouse pass goes on to levels two and three, won by frames 1000
    // and 1150 of their kitchens.
    if (mouse) {
      const long two = EnterNextLevel(play, t + 1010, 2, dir, kLevelStartWorked);
      BentoShopServeLater(play, two, 2, dir);
      const long three = EnterNextLevel(play, two + 1050, 3, dir, kLevelStartWorked);
      BentoShopServeLater(play, three, 3, dir);
      play.Shot(three + 1350, dir + "/won3.png");
      end = LeaveForTheMap(play, three + 1360, dir);
    }
    // The map's part stays touch and click; the kitchen's is played either
    // way.
    const std::string script = mouse ? WithMouseFrom(play.Text(), t) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(end), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // The waiting guest: its order whole inside the bubble.
    ExpectWholeOrdersInBubbles(dir + "/mid.png", 1);
    if (mouse) {
      // Each level starts on its number and goal; the later guests' orders
      // whole in their bubbles; level three won and the record holds the
      // three levels won.
      ExpectLevelStarts({dir + "/start1.png", dir + "/start2.png", dir + "/start3.png"});
      for (const char* orders : {"/orders2.png", "/orders3.png", "/orders3-last.png"})
        ExpectWholeOrdersInBubbles(dir + orders, 1);
      ExpectWonResult(dir + "/won3.png");
      ExpectThreeLevelsWon(dir, kBentoShop);
      ExpectLeftForTheMap(dir, kBentoShop);
    }

    // Dragged, the map shows the bento shop with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kBentoShopRoof, kBentoShopDoor, kBentoShopPlayGreen});
    ExpectInformationAndLevelSelection(dir);
    // The level starts with a bare grill, a bare wrapping table and an
    // empty plate.
    ExpectSpots(dir + "/kitchen.png", {{640, 100, kBentoShopWall},
                                       {kBentoShopOnGrill.x, kBentoShopOnGrill.y, kBentoShopCoals},
                                       {kBentoShopOnBoard.x, kBentoShopOnBoard.y, kBentoShopBamboo},
                                       {kBentoShopPlateRice.x, kBentoShopPlateRice.y, kBentoShopPlateWhite}});
    ExpectSpots(dir + "/started.png", {{kBentoShopOnGrill.x, kBentoShopOnGrill.y, kBentoShopRawSkewer}});
    // The pork lies on the dough; folded, the dumplings leave the board
    // bare above them.
    ExpectSpots(dir + "/filled.png", {{kBentoShopOnBoard.x, kBentoShopOnBoard.y, kBentoShopPorkPink}});
    ExpectSpots(dir + "/wrapped.png", {{kBentoShopOnBoard.x, kBentoShopOnBoard.y, kBentoShopBamboo}});
    // Mid-level: the bento laid, the ice red with syrup, the dumplings
    // boiling and the grill empty again.
    ExpectSpots(dir + "/mid.png", {{kBentoShopPlateRice.x, kBentoShopPlateRice.y, kBentoShopRice},
                                   {kBentoShopPlateSkewer.x, kBentoShopPlateSkewer.y, kBentoShopGrilledSkewer},
                                   {kBentoShopIce.x, kBentoShopIce.y, kBentoShopSyrupIce},
                                   {kBentoShopGlow.x, kBentoShopGlow.y, kBentoShopBoiling},
                                   {kBentoShopOnGrill.x, kBentoShopOnGrill.y, kBentoShopCoals}});
    // The bento and the ice served, the plate is empty; the dumplings are
    // boiled.
    ExpectSpots(dir + "/boiled.png", {{kBentoShopPlateRice.x, kBentoShopPlateRice.y, kBentoShopPlateWhite},
                                      {kBentoShopGlow.x, kBentoShopGlow.y, kBentoShopBoiled}});
    // The second guest's bubble draws the boiled dumplings in their broth.
    ExpectSpots(dir + "/ordered.png", {{950, 114, kBentoShopBroth}});
    // Both guests served: coins shine on both tables; tapped or clicked,
    // they have left the tables; then the level is won.
    ExpectSpots(dir + "/served.png", {{kBentoShopTables[0].x, kBentoShopTables[0].y, kBentoShopShine},
                                      {kBentoShopTables[1].x, kBentoShopTables[1].y, kBentoShopShine}});
    ExpectSpots(dir + "/collected.png", {{kBentoShopTables[0].x, kBentoShopTables[0].y, kBentoShopBench},
                                         {kBentoShopTables[1].x, kBentoShopTables[1].y, kBentoShopBench},
                                         {730, 25, {240, 190, 40, 255}}});
    ExpectSpots(dir + "/won.png", {{640, 150, kBentoShopResult}, {500, 150, kBentoShopResult}});
  }
}

} // namespace
