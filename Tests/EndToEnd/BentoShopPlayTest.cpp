// Restaurant 20, the bento shop, reached from the map and its level one
// played headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse until both guests
// are served, their coins collected and the level won. Every appliance of
// the kitchen takes part: the grill, the rice cooker and the plate make a
// bento, the wrapping table and the boiler the dumplings, the ice shaver
// the shaved ice.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kBentoShop = 20;
// The house stands at map x 20.2, seven units right of the rice bar:
// thirty-four short drags to the left, each one followed in full by the
// map, bring it into view with its red roof, its door and its play button.
constexpr SPoint kBentoShopDragFrom{1000, 300}, kBentoShopDragTo{778, 300};
constexpr int kBentoShopDrags = 34;
constexpr SPoint kBentoShopPlay{758, 575};
constexpr SSpot kBentoShopRoof{758, 270, {214, 64, 54, 255}}, kBentoShopDoor{758, 440, {110, 70, 40, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kBentoShopPlayGreen{730, 575, {40, 170, 60, 255}};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v), each
// tap beside its zone's centre: the chicken tray and the grill's place, the
// rice cooker's pot and its bowl, the plates' stock and the plate, the pork
// bowl, the wrapping table and its place, the boiler, the syrup rack, the
// ice shaver's cup, the guests and their tables.
constexpr SPoint kBentoShopChicken{135, 436}, kBentoShopGrill{135, 580};
constexpr SPoint kBentoShopPot{330, 544}, kBentoShopBowl{330, 666};
constexpr SPoint kBentoShopStock{531, 674}, kBentoShopPlate{531, 580};
constexpr SPoint kBentoShopPork{664, 443}, kBentoShopBoard{725, 664}, kBentoShopWrap{725, 580};
constexpr SPoint kBentoShopBoiler{927, 580};
constexpr SPoint kBentoShopSyrup{1114, 429}, kBentoShopCup{1143, 645};
constexpr SPoint kBentoShopGuests[2] = {{460, 270}, {856, 270}}, kBentoShopTables[2] = {{460, 432}, {856, 432}};
// Where the pictures show: the grill's place, the wrapping table's place
// above the folded dumplings, the plate's rice and skewer, the cup's ice
// and the boiler's glow under its pot.
constexpr SPoint kBentoShopOnGrill{120, 572}, kBentoShopOnBoard{719, 568};
constexpr SPoint kBentoShopPlateRice{497, 577}, kBentoShopPlateSkewer{533, 572};
constexpr SPoint kBentoShopIce{1137, 620}, kBentoShopGlow{921, 618};
constexpr SRgba kBentoShopWall{240, 225, 190, 255}, kBentoShopCoals{144, 96, 80, 255};
constexpr SRgba kBentoShopRawSkewer{235, 153, 146, 255}, kBentoShopGrilledSkewer{184, 106, 44, 255};
constexpr SRgba kBentoShopBamboo{217, 181, 106, 255}, kBentoShopPorkPink{217, 139, 134, 255};
constexpr SRgba kBentoShopPlateWhite{238, 241, 245, 255}, kBentoShopRice{251, 250, 244, 255};
constexpr SRgba kBentoShopSyrupIce{232, 67, 90, 255};
constexpr SRgba kBentoShopBoiling{168, 87, 46, 255}, kBentoShopBoiled{86, 130, 90, 255};
constexpr SRgba kBentoShopBroth{217, 160, 74, 255};
constexpr SRgba kBentoShopBench{216, 156, 92, 255}, kBentoShopShine{255, 255, 255, 255};
constexpr SRgba kBentoShopResult{250, 200, 40, 255};

// Level one's two guests served from the frame the kitchen is worked.
void BentoShopServeTwo(CPlayScript& play, long t)
{
  // A skewer from the tray onto the grill, the pot started, a plate from
  // the stock and a dough round on the wrapping table.
  play.Tap(t, kBentoShopChicken);
  play.Tap(t + 10, kBentoShopPot);
  play.Tap(t + 20, kBentoShopStock);
  play.Tap(t + 30, kBentoShopBoard);
  // The pork onto the dough, then a press and a swipe fold the dumplings.
  play.Drag(t + 40, kBentoShopPork, kBentoShopWrap);
  play.Drag(t + 60, kBentoShopWrap, {kBentoShopWrap.x + 120, kBentoShopWrap.y});
  // The dumplings into the boiler, the syrup onto the shaved ice, the
  // cooked rice and then the grilled skewer onto the plate: a bento.
  play.Drag(t + 100, kBentoShopWrap, kBentoShopBoiler);
  play.Drag(t + 120, kBentoShopSyrup, kBentoShopCup);
  play.Drag(t + 140, kBentoShopBowl, kBentoShopPlate);
  play.Drag(t + 160, kBentoShopGrill, kBentoShopPlate);
  // The bento and the shaved ice to the first guest, the boiled dumplings
  // to the second, both tables' coins taken.
  play.Drag(t + 190, kBentoShopPlate, kBentoShopGuests[0]);
  play.Drag(t + 270, kBentoShopCup, kBentoShopGuests[0]);
  play.Drag(t + 350, kBentoShopBoiler, kBentoShopGuests[1]);
  play.Tap(t + 430, kBentoShopTables[0]);
  play.Tap(t + 450, kBentoShopTables[1]);
}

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
    for (int drag = 0; drag < kBentoShopDrags; ++drag)
      play.Drag(160 + 25 * drag, kBentoShopDragFrom, kBentoShopDragTo);
    const long map = 160 + 25 * kBentoShopDrags + 10;
    EnterLevelOneFromMap(play, map, kBentoShopPlay, dir);
    const long t = map + 280;
    BentoShopServeTwo(play, t);
    // Level one's frame was clicked 148 frames before its kitchen is worked.
    play.Shot(t - 148 + kLevelStartShown, dir + "/start1.png");
    play.Shot(t + 38, dir + "/started.png");
    play.Shot(t + 58, dir + "/filled.png");
    play.Shot(t + 98, dir + "/wrapped.png");
    play.Shot(t + 180, dir + "/mid.png");
    play.Shot(t + 300, dir + "/boiled.png");
    play.Shot(t + 348, dir + "/ordered.png");
    play.Shot(t + 420, dir + "/served.png");
    play.Shot(t + 600, dir + "/collected.png");
    play.Shot(t + 1000, dir + "/won.png");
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
