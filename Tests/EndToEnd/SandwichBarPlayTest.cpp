// Restaurant 22's level 30 played headless from an input script: a ham
// sandwich laid on a plate, toasted on the grill, cut on the board into two
// halves, and each half carried to its guest.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Restaurant 22's house stands right of the first one's on the map; the
// play button of its level selection starts the highest level.
constexpr int kSandwichBarHouseX = 1000;
constexpr SPoint kSandwichLevelsPlay{802, 537};
// The kitchen in window pixels: the ham heap, the board's place with the
// two halves it cuts a sandwich into, the grill's place and the first plate.
constexpr SPoint kSandwichHamHeap{172, 576};
constexpr SPoint kSandwichBoard{406, 576};
constexpr SPoint kSandwichHalf[2] = {{370, 576}, {442, 576}};
constexpr SPoint kSandwichGrill{604, 576};
constexpr SPoint kSandwichPlate{766, 569};
constexpr SRgba kSandwichBread{240, 215, 160, 255}, kSandwichHam{230, 130, 140, 255};
constexpr SRgba kSandwichBoardWood{180, 130, 80, 255}, kSandwichPlateWhite{250, 250, 250, 255};
constexpr SRgba kSandwichWall{240, 225, 190, 255};

// The board cuts sandwiches from the restaurant's level 30 on: the game
// record of a player who has bought restaurant 22 and come that far.
void OpenSandwichBarAtLevelThirty(const std::string& dir)
{
  const SRun first = RunHeadless(dir, {"--frames", kOnTheMap, "--input", WriteInput(dir, SkipLogos())});
  ASSERT_TRUE(first.exited && first.status == 0) << first.err;
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  Ovenfly::SLocationSave& block = record->locations[22 - 1];
  block.access = 0;
  block.highestLevel = block.lastLevel = 30;
  WriteGameRecord(dir, *record);
}

TEST(SandwichBarPlay, AHamSandwichIsCutOnTheBoardAndEachHalfServedToAGuest)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  const std::string dir = MakeTestDir("SandwichBar");
  OpenSandwichBarAtLevelThirty(dir);
  CPlayScript play(EnterRestaurant(kSandwichBarHouseX));
  play.Tap(300, kSandwichLevelsPlay);
  play.Tap(450, kBunStock);
  play.Drag(460, kSandwichHamHeap, kSandwichPlate);
  play.Shot(485, dir + "/laid.png");
  play.Drag(490, kSandwichPlate, kSandwichGrill);
  play.Shot(515, dir + "/toasting.png");
  play.Drag(640, kSandwichGrill, kSandwichBoard);
  play.Shot(665, dir + "/whole.png");
  play.Tap(670, kSandwichBoard);
  play.Shot(690, dir + "/cut.png");
  play.Drag(720, kSandwichHalf[0], kGuest[0]);
  play.Shot(728, dir + "/carried.png");
  play.Shot(780, dir + "/served.png");
  play.Drag(930, kSandwichHalf[1], kGuest[1]);
  play.Shot(990, dir + "/both-served.png");
  const SRun run = RunHeadless(dir, {"--frames", "1000", "--input", WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  // The plate's bread with the ham on it; toasted on the grill, the sandwich
  // then lies whole on the board.
  ExpectSpots(dir + "/laid.png", {{766, 575, kSandwichBread}, {766, 548, kSandwichHam}});
  ExpectSpots(dir + "/toasting.png", {{kSandwichGrill.x, kSandwichGrill.y, kSandwichHam}, {766, 575, kSandwichPlateWhite}});
  ExpectSpots(dir + "/whole.png", {{kSandwichBoard.x, kSandwichBoard.y, kSandwichBread}});
  // One tap cuts it: two halves, ham on bread, with the board between them.
  ExpectSpots(dir + "/cut.png", {{kSandwichHalf[0].x, kSandwichHalf[0].y, kSandwichHam},
                                 {kSandwichHalf[0].x, kSandwichHalf[0].y + 18, kSandwichBread},
                                 {kSandwichHalf[1].x, kSandwichHalf[1].y, kSandwichHam},
                                 {kSandwichBoard.x, kSandwichBoard.y, kSandwichBoardWood}});
  // Taken, the first half leaves the second lying; given to the first guest,
  // it serves the demo's first guest (the achievement's notice) and the
  // guest leaves; the second half serves the second guest.
  ExpectSpots(dir + "/carried.png", {{kSandwichHalf[0].x, kSandwichHalf[0].y + 18, kSandwichBoardWood},
                                     {kSandwichHalf[1].x, kSandwichHalf[1].y, kSandwichHam}});
  ExpectSpots(dir + "/served.png", {{430, 88, {50, 130, 110, 255}}, {kGuest[0].x, 180, kSandwichWall}});
  ExpectSpots(dir + "/both-served.png", {{kSandwichHalf[1].x, kSandwichHalf[1].y, kSandwichBoardWood},
                                         {kGuest[1].x, 180, kSandwichWall}});

  // The run kept the restaurant's progress.
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->locations[22 - 1].highestLevel, 30);
}

} // namespace
