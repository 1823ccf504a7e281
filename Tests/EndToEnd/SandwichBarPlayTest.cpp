// Restaurant 22's level 30 played headless from an input script: a ham
// sandwich laid on a plate, toasted on the grill, cut on the board into two
// halves, and each half carried to its guest, the first with a cookie the
// oven baked when tapped, the second with the cup the coffee machine
// brewed by itself. Won, level 30 asks for a rating in the store. Its
// levels one to three, whose guests want whole toasted sandwiches, are
// played in turn to their won results; the restaurant completed, its
// dialog's close leads to the map.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Tests/EndToEnd/SandwichBarLevelThirty.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

using namespace SandwichBarLevelThirty;

// The game record opened at level 30.
void OpenSandwichBarAtLevelThirty(const std::string& dir)
{
  const SRun first = RunHeadless(dir, {"--frames", kOnTheMap, "--input", WriteInput(dir, SkipLogos())});
  ASSERT_TRUE(first.exited && first.status == 0) << first.err;
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  OpenAtLevelThirty(*record);
  WriteGameRecord(dir, *record);
}

// The record opened at level 30, then the restaurant entered and the level
// started from its level selection.
CPlayScript StartLevelThirty(const std::string& dir)
{
  OpenSandwichBarAtLevelThirty(dir);
  return Start();
}

TEST(SandwichBarPlay, AHamSandwichIsCutOnTheBoardAndEachHalfServedWithTheOvensCookieOrTheMachinesCoffee)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  const std::string dir = MakeTestDir("SandwichBar");
  CPlayScript play = StartLevelThirty(dir);
  SandwichBarLevelThirty::Play(play, dir);
  // Marked online as a run against the stand-ins is, with no desktop to
  // open the store's page on.
  std::ofstream(dir + "/data/online.json") << "{\"networkAvailable\": true}";
  const SRun run = RunCommand(HeadlessCommand(dir, {"--frames", std::to_string(kSandwichWon + 10), "--input",
                                                    WriteInput(dir, play.Text())}),
                              dir, {{"LANGUAGE", "en"}, {"LC_ALL", ""}, {"LANG", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  // The plate's bread with the ham on it; toasted on the grill, the sandwich
  // then lies whole on the board.
  ExpectSpots(dir + "/laid.png", {{766, 575, kSandwichBread}, {766, 548, kSandwichHam}});
  ExpectSpots(dir + "/toasting.png", {{kSandwichGrill.x, kSandwichGrill.y, kSandwichHam}, {766, 575, kSandwichPlateWhite}});
  ExpectSpots(dir + "/whole.png", {{kSandwichBoard.x, kSandwichBoard.y, kSandwichBread}});
  // Carried halfway to the board, the toasted sandwich is drawn above the
  // finger.
  ExpectSpots(dir + "/toast-carried.png", {{505, 531, kSandwichHam}, {505, 545, kSandwichBread}});
  // Each guest's half sandwich with its cookie or coffee whole in the bubble.
  ExpectWholeOrdersInBubbles(dir + "/cut.png", 1);
  ExpectWholeOrdersInBubbles(dir + "/served.png", 1);
  // One tap cuts it: two halves, ham on bread, with the board between them.
  ExpectSpots(dir + "/cut.png", {{kSandwichHalf[0].x, kSandwichHalf[0].y, kSandwichHam},
                                 {kSandwichHalf[0].x, kSandwichHalf[0].y + 18, kSandwichBread},
                                 {kSandwichHalf[1].x, kSandwichHalf[1].y, kSandwichHam},
                                 {kSandwichBoard.x, kSandwichBoard.y, kSandwichBoardWood}});
  // Taken, the first half leaves the second lying and is drawn above the
  // finger on its way; given to the first guest,
  // it serves the demo's first guest (the achievement's notice) and the
  // guest leaves; the second half serves the second guest.
  ExpectSpots(dir + "/carried.png", {{kSandwichHalf[0].x, kSandwichHalf[0].y + 18, kSandwichBoardWood},
                                     {kSandwichHalf[1].x, kSandwichHalf[1].y, kSandwichHam},
                                     {415, 385, kSandwichHam},
                                     {415, 400, kSandwichBread}});
  ExpectSpots(dir + "/served.png", {{430, 88, {50, 130, 110, 255}}, {kGuest[0].x, 180, kSandwichWall}});
  // Tapped, the oven bakes with its tray empty, then both cookies lie on
  // it; the first guest's leaves the other lying.
  ExpectSpots(dir + "/laid.png", {{kSandwichCookieSide[0].x, kSandwichCookieSide[0].y, kSandwichTray},
                                  {kSandwichCookieSide[1].x, kSandwichCookieSide[1].y, kSandwichTray}});
  ExpectSpots(dir + "/cookies.png", {{kSandwichCookieSide[0].x, kSandwichCookieSide[0].y, kSandwichCookie},
                                     {kSandwichCookieSide[1].x, kSandwichCookieSide[1].y, kSandwichCookie}});
  ExpectSpots(dir + "/cookie-carried.png", {{kSandwichCookieSide[0].x, kSandwichCookieSide[0].y, kSandwichTray},
                                            {kSandwichCookieSide[1].x, kSandwichCookieSide[1].y, kSandwichCookie}});
  // The machine brewed the cup the second guest orders beside the half;
  // taken, the cup leaves its bay; given, the coffee leaves the bubble and
  // the machine brews the next cup.
  ExpectSpots(dir + "/coffee.png", {{kSandwichCoffeeTop.x, kSandwichCoffeeTop.y, kSandwichCoffeeBrown},
                                    {kSandwichCoffeeOrdered.x, kSandwichCoffeeOrdered.y, kSandwichCoffeeBrown}});
  ExpectSpots(dir + "/coffee-carried.png", {{kSandwichCupSide.x, kSandwichCupSide.y, kSandwichBay}});
  ExpectSpots(dir + "/coffee-served.png", {{kSandwichCoffeeOrdered.x, kSandwichCoffeeOrdered.y, {255, 255, 255, 255}},
                                           {kSandwichCoffeeStream.x, kSandwichCoffeeStream.y, kSandwichCoffeeBrown}});
  ExpectSpots(dir + "/both-served.png", {{kSandwichHalf[1].x, kSandwichHalf[1].y, kSandwichBoardWood},
                                         {kGuest[1].x, 180, kSandwichWall}});

  // Won, level 30 asks once for a rating in the store; headless the
  // prompt takes its first answer, rate, which opens the store's review page
  // where there is a route out. The record keeps that level 30 has asked
  // and one prompt fewer left.
  EXPECT_TRUE(HasDarkTextNear(dir + "/won.png", kSandwichWinTitle.x, kSandwichWinTitle.y)) << "Level 30";
  const std::string prompt = "Enjoying Saucepan Rush?\nPlease rate us in the store: it only takes a moment!\n";
  size_t prompts = 0;
  for (size_t at = run.err.find(prompt); at != std::string::npos; at = run.err.find(prompt, at + 1))
    ++prompts;
  EXPECT_EQ(prompts, 1u) << run.err;
  const size_t review = run.err.find("OpenUrl: ms-windows-store:REVIEW?PFN=");
  // The run kept the restaurant's progress.
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->locations[22 - 1].highestLevel, 30);
  EXPECT_EQ(record->locations[22 - 1].rateShown[30 - 1], 1);
  EXPECT_EQ(record->rateUsLeft, 6);
  EXPECT_EQ(record->ratingRewardPending, review != std::string::npos ? 1 : 0);
}

// The other way to the guests: the sandwich laid and rolled on the
// wrapper's mat, toasted, cut, and both halves kept in the warmer until
// each is carried to its guest; the oven's cookie goes to the first, the
// machine's coffee to the second.
TEST(SandwichBarPlay, ARolledSandwichIsCutAndItsHalvesKeptWarmUntilServed)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "SandwichWarmerMouse" : "SandwichWarmer");
    CPlayScript play = StartLevelThirty(dir);
    play.Tap(450, kWrapperBread);
    play.Drag(460, kSandwichHamHeap, kWrapperMat);
    play.Shot(485, dir + "/filled.png");
    // A swipe over the mat rolls the sandwich.
    play.Tap(500, kSandwichOven);
    play.Drag(520, {kWrapperMat.x - 40, kWrapperMat.y}, {kWrapperMat.x + 40, kWrapperMat.y});
    play.Drag(580, kWrapperMat, kSandwichGrill);
    play.Shot(588, dir + "/rolled-carried.png");
    play.Shot(610, dir + "/toasting.png");
    play.Drag(750, kSandwichGrill, kSandwichBoard);
    play.Tap(780, kSandwichBoard);
    play.Drag(810, kSandwichHalf[0], kWarmer);
    play.Shot(818, dir + "/half-carried.png");
    play.Drag(840, kSandwichHalf[1], kWarmer);
    play.Shot(870, dir + "/warm.png");
    play.Drag(860, kSandwichCookies[1], kGuest[0]);
    play.Shot(868, dir + "/cookie-carried.png");
    play.Drag(890, kWarmerHalf[0], kGuest[0]);
    play.Shot(898, dir + "/carried.png");
    play.Shot(950, dir + "/served.png");
    play.Drag(930, kSandwichCoffee, kGuest[1]);
    play.Shot(938, dir + "/coffee-carried.png");
    play.Drag(980, kWarmerHalf[1], kGuest[1]);
    play.Shot(1040, dir + "/both-served.png");
    const std::string input = mouse ? WithMouse(play.Text()) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", "1050", "--input", WriteInput(dir, input)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;

    // The ham laid on the mat's bread; rolled, the sandwich is carried to
    // the grill, drawn above the finger, and toasts there.
    ExpectSpots(dir + "/filled.png", {{kWrapperMat.x, kWrapperMat.y, kSandwichHam}});
    ExpectSpots(dir + "/rolled-carried.png", {{631, 459, kSandwichHam}, {631, 474, kSandwichBread}});
    ExpectSpots(dir + "/toasting.png", {{kSandwichGrill.x, kSandwichGrill.y, kSandwichHam}});
    // A half from the board on its way to the warmer.
    ExpectSpots(dir + "/half-carried.png", {{253, 470, kSandwichHam}, {253, 455, kSandwichBread}});
    // Both guests' orders whole while their patience runs low.
    ExpectWholeOrdersInBubbles(dir + "/warm.png", 2);
    // Both halves lie in the warmer, the board empty.
    ExpectSpots(dir + "/warm.png", {{kWarmerHalf[0].x, kWarmerHalf[0].y, kSandwichHam},
                                    {kWarmerHalf[1].x, kWarmerHalf[1].y, kSandwichHam},
                                    {kSandwichHalf[0].x, kSandwichHalf[0].y, kSandwichBoardWood}});
    // The first half, carried from the warmer above the finger, is served
    // and leaves the second in the warmer; the second serves the other
    // guest.
    ExpectSpots(dir + "/carried.png", {{316, 320, kSandwichHam}, {316, 304, kSandwichBread}});
    ExpectSpots(dir + "/served.png", {{kWarmerHalf[1].x, kWarmerHalf[1].y, kSandwichHam},
                                      {kGuest[0].x, 180, kSandwichWall}});
    // The second of the oven's cookies taken for the first guest, the first
    // left lying; the brewed cup, taken from its bay on its way to the
    // second guest.
    ExpectSpots(dir + "/cookie-carried.png", {{kSandwichCookieSide[0].x, kSandwichCookieSide[0].y, kSandwichCookie},
                                              {kSandwichCookieSide[1].x, kSandwichCookieSide[1].y, kSandwichTray}});
    ExpectSpots(dir + "/coffee-carried.png", {{kSandwichCupSide.x, kSandwichCupSide.y, kSandwichBay}});
    ExpectSpots(dir + "/both-served.png", {{kGuest[1].x, 180, kSandwichWall}});
  }
}

// The restaurant-completed dialog's teal panel and its close button.
constexpr SSpot kSandwichCompletedPanel{450, 250, {50, 130, 110, 255}};
constexpr SPoint kSandwichCompletedClose{640, 438};
// The map's sky and the red roof of the sandwich bar's house.
constexpr SRgba kSandwichSky{114, 179, 231, 255}, kSandwichRoof{214, 64, 54, 255};

// Levels one to three served from the frame the kitchen is worked: each
// guest's sandwich laid on a plate (bread from the stock, ham from the
// heap), toasted on the grill and carried whole to the guest, each table's
// coins taken. Level one has two guests, level two a third at the first
// place, level three a fourth at the second.
void SandwichBarServe(CPlayScript& play, long t, int level, const std::string& dir)
{
  play.Tap(t, kBunStock);
  play.Tap(t + 6, kBunStock);
  play.Drag(t + 12, kSandwichHamHeap, kPlate[0]);
  play.Drag(t + 32, kSandwichHamHeap, kPlate[1]);
  play.Drag(t + 52, kPlate[0], kSandwichGrill);
  play.Drag(t + 210, kSandwichGrill, kGuest[0]);
  play.Drag(t + 230, kPlate[1], kSandwichGrill);
  if (level >= 2) {
    play.Tap(t + 250, kBunStock);
    play.Drag(t + 260, kSandwichHamHeap, kPlate[0]);
  }
  play.Tap(t + 290, kTable[0]);
  play.Tap(t + 330, kTable[0]);
  play.Drag(t + 390, kSandwichGrill, kGuest[1]);
  if (level >= 2)
    play.Drag(t + 410, kPlate[0], kSandwichGrill);
  if (level == 3) {
    play.Tap(t + 430, kBunStock);
    play.Drag(t + 440, kSandwichHamHeap, kPlate[0]);
  }
  play.Tap(t + 470, kTable[1]);
  play.Tap(t + 510, kTable[1]);
  play.Tap(t + 550, kTable[1]);
  if (level == 1)
    return;
  // The third guest waits for its sandwich.
  play.Shot(t + 560, dir + "/orders" + std::to_string(level) + ".png");
  play.Drag(t + 570, kSandwichGrill, kGuest[0]);
  if (level == 3)
    play.Drag(t + 590, kPlate[0], kSandwichGrill);
  play.Tap(t + 620, kTable[0]);
  play.Tap(t + 660, kTable[0]);
  play.Tap(t + 700, kTable[0]);
  if (level == 2)
    return;
  play.Shot(t + 740, dir + "/orders3-last.png");
  play.Drag(t + 750, kSandwichGrill, kGuest[1]);
  play.Tap(t + 800, kTable[1]);
  play.Tap(t + 840, kTable[1]);
  play.Tap(t + 880, kTable[1]);
}

TEST(SandwichBarPlay, LevelsOneToThreeAreWonWithWholeToastedSandwichesByMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  const std::string dir = MakeTestDir("SandwichLevels");
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
    record.xpLevel = 10;
    record.locations[22 - 1].access = 0;
  }));
  CPlayScript play(EnterLevelOne(kSandwichBarHouseX));
  // Level one's frame is tapped at frame 300.
  play.Shot(300 + kLevelStartShown, dir + "/start1.png");
  const long one = 300 + kLevelStartWorked;
  SandwichBarServe(play, one, 1, dir);
  // The won results show by frames 700, 850 and 1050 of their kitchens.
  const long two = EnterNextLevel(play, one + 760, 2, dir, kLevelStartWorked);
  SandwichBarServe(play, two, 2, dir);
  const long three = EnterNextLevel(play, two + 910, 3, dir, kLevelStartWorked);
  SandwichBarServe(play, three, 3, dir);
  play.Shot(three + 1250, dir + "/won3.png");
  // Continued, the last level won completes the restaurant; its dialog's
  // close leads to the restaurant map, which shows the restaurant left.
  play.Tap(three + 1260, kContinue);
  play.Shot(three + 1420, dir + "/completed.png");
  play.Tap(three + 1430, kSandwichCompletedClose);
  play.Shot(three + 1460, dir + "/map.png");
  const SRun run = RunHeadless(dir, {"--frames", std::to_string(three + 1465), "--input",
                                     WriteInput(dir, WithMouseFrom(play.Text(), one))});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  // Each level starts on its number and goal; the later guests' sandwiches
  // whole in their bubbles; level three won and the record holds the three
  // levels won.
  ExpectLevelStarts({dir + "/start1.png", dir + "/start2.png", dir + "/start3.png"});
  for (const char* orders : {"/orders2.png", "/orders3.png", "/orders3-last.png"})
    ExpectWholeOrdersInBubbles(dir + orders, 1);
  ExpectWonResult(dir + "/won3.png");
  ExpectThreeLevelsWon(dir, 22);
  // The restaurant completed, then the map under the sky with the sandwich
  // bar's house in its middle.
  ExpectSpots(dir + "/completed.png",
              {kSandwichCompletedPanel, {kSandwichCompletedClose.x, kSandwichCompletedClose.y, {60, 110, 200, 255}}});
  ExpectSpots(dir + "/map.png", {{640, 60, kSandwichSky}, {640, 270, kSandwichRoof}});
}

} // namespace
