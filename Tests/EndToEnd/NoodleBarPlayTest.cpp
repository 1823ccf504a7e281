// Restaurant 24, the noodle bar, reached from the map and its level one
// played headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse: the wok stirred
// until its noodles fry, a duck chopped on the board, the plates laid with
// a tray and a bowl, fried noodles on the tray, and the first guest served
// the noodles and the steamer's dumplings.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr int kNoodleBar = 24;
// The house stands at map x 3.2, four units right of the first view: two
// long drags to the left, 70 frames apart, each cut short by its release,
// move the map 3.1 units and show the house right of the middle, with its
// red roof, its brown door and its play button: spots well inside each,
// as the map may settle a few pixels either way.
constexpr SPoint kNoodleBarDragFrom{1100, 300}, kNoodleBarDragTo{380, 300};
constexpr SPoint kNoodleBarPlay{964, 575};
constexpr SSpot kNoodleBarRoof{991, 290, {214, 64, 54, 255}}, kNoodleBarDoor{964, 465, {110, 70, 40, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kNoodleBarPlayGreen{936, 575, {40, 170, 60, 255}};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v).
constexpr SPoint kNoodleBarDucks{108, 556}, kNoodleBarBoard{287, 576}, kNoodleBarWok{489, 576};
constexpr SPoint kNoodleBarWokNoodles{489, 562}, kNoodleBarTrays{705, 677}, kNoodleBarBowls{842, 677};
constexpr SPoint kNoodleBarPlates[2] = {{705, 569}, {842, 569}};
constexpr SPoint kNoodleBarRiceCooker{1007, 590}, kNoodleBarRice{1007, 554};
constexpr SPoint kNoodleBarNoodleCooker{118, 455}, kNoodleBarRamen{118, 410};
constexpr SPoint kNoodleBarDumplings{1180, 403};
constexpr SPoint kNoodleBarGuests[2] = {{460, 270}, {856, 270}};
constexpr SRgba kNoodleBarPaleNoodles{232, 216, 144, 255}, kNoodleBarFriedNoodles{176, 112, 44, 255};
constexpr SRgba kNoodleBarBoardWood{201, 147, 88, 255}, kNoodleBarDuckSlice{240, 196, 166, 255};
constexpr SRgba kNoodleBarTray{162, 35, 28, 255}, kNoodleBarBowl{70, 110, 190, 255};
constexpr SRgba kNoodleBarWall{233, 217, 180, 255};

// Circles drawn on the wok with a finger held down, 15 degrees a frame,
// until it has gone round twice: the wok's gesture needs one full turn
// after its first three steps.
std::string StirLines(long frame, SPoint centre, int radius)
{
  std::string lines;
  auto point = [&](int step) {
    const double angle = step * 3.14159265358979 / 12.0;
    return std::to_string(centre.x + int(std::lround(radius * std::cos(angle)))) + " " +
           std::to_string(centre.y + int(std::lround(radius * std::sin(angle))));
  };
  lines += std::to_string(frame) + " touch-down 1 " + point(0) + "\n";
  for (int step = 1; step <= 48; ++step)
    lines += std::to_string(frame + step) + " touch-move 1 " + point(step) + "\n";
  lines += std::to_string(frame + 50) + " touch-up 1 " + point(48) + "\n";
  return lines;
}

TEST(NoodleBarPlay, TheMapLeadsIntoTheNoodleBarWhereTheWokBoardPlatesAndSteamerServeTheFirstGuestByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "NoodleBarMouse" : "NoodleBar");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 6;
      record.locations[kNoodleBar - 1].access = 0;
    }));
    CPlayScript play(SkipLogos() + StirLines(600, {kNoodleBarWok.x, kNoodleBarWok.y - 6}, 40));
    play.Drag(160, kNoodleBarDragFrom, kNoodleBarDragTo);
    play.Drag(230, kNoodleBarDragFrom, kNoodleBarDragTo);
    play.Shot(318, dir + "/map.png");
    play.Click(320, kNoodleBarPlay);
    play.Shot(342, dir + "/info.png");
    play.Click(350, {kInfoPlayX, kInfoPlayY});
    play.Shot(440, dir + "/select.png");
    play.Click(450, {kLevelOneX, kLevelOneY});
    play.Shot(550, dir + "/kitchen.png");
    // Rice and ramen put on, a duck laid on the board, the wok stirred.
    play.Tap(560, kNoodleBarRiceCooker);
    play.Tap(570, kNoodleBarNoodleCooker);
    play.Drag(580, kNoodleBarDucks, kNoodleBarBoard);
    play.Shot(660, dir + "/stirred.png");
    // Six taps chop the duck through its three stages.
    for (int tap = 0; tap < 6; ++tap)
      play.Tap(670 + 8 * tap, kNoodleBarBoard);
    play.Shot(724, dir + "/chopped.png");
    // A tray and a bowl laid; noodles from the wok on the tray, rice and
    // duck in the bowl.
    play.Tap(730, kNoodleBarTrays);
    play.Tap(740, kNoodleBarBowls);
    play.Drag(750, kNoodleBarWokNoodles, kNoodleBarPlates[0]);
    play.Drag(780, kNoodleBarRice, kNoodleBarPlates[1]);
    play.Drag(810, kNoodleBarBoard, kNoodleBarPlates[1]);
    play.Shot(840, dir + "/laid.png");
    // Both plates and the dumplings served, then ramen in a new bowl for the
    // second guest.
    play.Drag(850, kNoodleBarPlates[0], kNoodleBarGuests[0]);
    play.Drag(880, kNoodleBarPlates[1], kNoodleBarGuests[1]);
    play.Drag(910, kNoodleBarDumplings, kNoodleBarGuests[0]);
    play.Tap(940, kNoodleBarBowls);
    play.Drag(950, kNoodleBarRamen, kNoodleBarPlates[0]);
    play.Drag(980, kNoodleBarPlates[0], kNoodleBarGuests[1]);
    play.Shot(1060, dir + "/served.png");
    std::string script = play.Text();
    if (mouse) {
      const size_t kitchenStart = script.find("\n560 ");
      ASSERT_NE(kitchenStart, std::string::npos);
      script = script.substr(0, kitchenStart + 1) + WithMouse(script.substr(kitchenStart + 1));
    }
    const SRun run = RunHeadless(dir, {"--frames", "1070", "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;

    // Dragged, the map shows the noodle bar with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kNoodleBarRoof, kNoodleBarDoor, kNoodleBarPlayGreen});
    ExpectSpots(dir + "/info.png", {{640, 150, {230, 215, 180, 255}}, {580, 340, {40, 170, 60, 255}}});
    ExpectSpots(dir + "/select.png", {{640, 300, {50, 130, 110, 255}}});
    // The lit kitchen: pale noodles in the wok, the board bare.
    ExpectSpots(dir + "/kitchen.png", {{640, 100, {240, 225, 190, 255}},
                                       {kNoodleBarWokNoodles.x, kNoodleBarWokNoodles.y + 4, kNoodleBarPaleNoodles},
                                       {kNoodleBarBoard.x, kNoodleBarBoard.y - 4, kNoodleBarBoardWood}});
    // Stirred round, the wok fries its noodles.
    ExpectSpots(dir + "/stirred.png", {{510, 566, kNoodleBarFriedNoodles}});
    // Six taps slice the duck on the board.
    ExpectSpots(dir + "/chopped.png", {{262, 572, kNoodleBarDuckSlice}, {300, 572, kNoodleBarDuckSlice}});
    // The first plate holds a tray with the wok's noodles, the second a bowl.
    ExpectSpots(dir + "/laid.png", {{kNoodleBarPlates[0].x, 560, {178, 114, 46, 255}},
                                    {kNoodleBarPlates[0].x, 575, kNoodleBarTray},
                                    {kNoodleBarPlates[1].x, 575, kNoodleBarBowl}});
    // Noodles and dumplings served: the first guest has gone, and his first
    // dish earned the first-guest achievement's banner.
    ExpectSpots(dir + "/served.png", {{415, 80, {50, 130, 110, 255}}, {kNoodleBarGuests[0].x, 250, kNoodleBarWall}});
  }
}

} // namespace
