// Restaurant 24's level one, the noodle bar's, as its end-to-end play plays
// it: for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace NoodleBarLevelOne {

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
// The noodle press on the wall between the window and the clock: its green
// button, its chute where the pressed ramen lies, and its lamp.
constexpr SPoint kNoodleBarPressButton{283, 153}, kNoodleBarPressChute{245, 165}, kNoodleBarPressLamp{283, 129};
constexpr SRgba kNoodleBarPressedRamen{236, 216, 144, 255}, kNoodleBarChute{60, 64, 72, 255};
constexpr SRgba kNoodleBarLampLit{255, 210, 58, 255}, kNoodleBarPressSteel{176, 180, 188, 255};
constexpr SPoint kNoodleBarGuests[2] = {{460, 270}, {856, 270}};
constexpr SPoint kNoodleBarTables[2] = {{460, 428}, {856, 428}};
constexpr SRgba kNoodleBarPaleNoodles{232, 216, 144, 255}, kNoodleBarFriedNoodles{176, 112, 44, 255};
constexpr SRgba kNoodleBarBoardWood{201, 147, 88, 255}, kNoodleBarDuckSlice{240, 196, 166, 255};
constexpr SRgba kNoodleBarTray{162, 35, 28, 255}, kNoodleBarBowl{70, 110, 190, 255};
constexpr SRgba kNoodleBarWall{233, 217, 180, 255}, kNoodleBarRiceWhite{251, 251, 246, 255};
constexpr SRgba kNoodleBarEmptyPot{90, 90, 98, 255}, kNoodleBarRamenBroth{234, 193, 101, 255};
constexpr SRgba kNoodleBarCounter{174, 122, 90, 255}, kNoodleBarBench{216, 156, 92, 255};
constexpr SRgba kNoodleBarShine{255, 255, 255, 255};

// Circles drawn on the wok with a finger held down, 15 degrees a frame,
// until it has gone round twice: the wok's gesture needs one full turn
// after its first three steps.
inline std::string StirLines(long frame, SPoint centre, int radius)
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

// Level one's map is shot at the first frame, its kitchen worked from the
// second.
constexpr long kNoodleBarMapShot = 318;
constexpr long kNoodleBarKitchen = 560;
constexpr long kNoodleBarAfterPick = LevelOneAfterPick(kNoodleBarMapShot, kNoodleBarKitchen);

// The guests at both places served from the frame: rice and ramen put on, a
// duck laid on the board and the wok stirred; six taps chop the duck through
// its three stages; a tray and a bowl laid, noodles from the wok on the
// tray, rice and duck in the bowl; the noodles and the dumplings to the
// first guest, whose table is cleared 230 frames later; the second guest
// has sat down by the time ramen is laid in a new bowl, and gets it with the
// duck rice. Without the second, only the first guest's dishes are made.
// Pressed, the ramen comes from the noodle press, whose pressed nest is
// handed to the noodle cooker instead of the cooker's own tap.
inline void ServeNoodleBarGuests(CPlayScript& play, long start, bool second, bool pressed = false)
{
  play = CPlayScript(play.Text() + StirLines(start + 40, {kNoodleBarWok.x, kNoodleBarWok.y - 6}, 40));
  play.Tap(start + 170, kNoodleBarTrays);
  play.Drag(start + 190, kNoodleBarWokNoodles, kNoodleBarPlates[0]);
  play.Drag(start + 290, kNoodleBarPlates[0], kNoodleBarGuests[0]);
  play.Drag(start + 320, kNoodleBarDumplings, kNoodleBarGuests[0]);
  play.Tap(start + 550, kNoodleBarTables[0]);
  if (!second)
    return;
  play.Tap(start, kNoodleBarRiceCooker);
  if (pressed) {
    play.Tap(start + 10, kNoodleBarPressButton);
    play.Tap(start + 160, kNoodleBarPressChute);
  } else {
    play.Tap(start + 10, kNoodleBarNoodleCooker);
  }
  play.Drag(start + 20, kNoodleBarDucks, kNoodleBarBoard);
  for (int tap = 0; tap < 6; ++tap)
    play.Tap(start + 110 + 8 * tap, kNoodleBarBoard);
  play.Tap(start + 180, kNoodleBarBowls);
  play.Drag(start + 220, kNoodleBarRice, kNoodleBarPlates[1]);
  play.Drag(start + 250, kNoodleBarBoard, kNoodleBarPlates[1]);
  play.Tap(start + 350, kNoodleBarBowls);
  play.Drag(start + 360, kNoodleBarRamen, kNoodleBarPlates[0]);
  play.Drag(start + 390, kNoodleBarPlates[0], kNoodleBarGuests[1]);
  play.Drag(start + 420, kNoodleBarPlates[1], kNoodleBarGuests[1]);
  play.Tap(start + 570, kNoodleBarTables[1]);
}

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
inline void Play(CPlayScript& play, const std::string& dir)
{
  play.Drag(160, kNoodleBarDragFrom, kNoodleBarDragTo);
  play.Drag(230, kNoodleBarDragFrom, kNoodleBarDragTo);
  EnterLevelOneFromMap(play, kNoodleBarMapShot, kNoodleBarPlay, dir);
  ServeNoodleBarGuests(play, kNoodleBarKitchen, true, true);
  play.Shot(kNoodleBarKitchen + 60, dir + "/pressing.png");
  play.Shot(kNoodleBarKitchen + 150, dir + "/pressed.png");
  play.Shot(660, dir + "/stirred.png");
  play.Shot(724, dir + "/chopped.png");
  play.Shot(788, dir + "/rice-carried.png");
  play.Shot(840, dir + "/laid.png");
  play.Shot(945, dir + "/served.png");
  play.Shot(1100, dir + "/second-served.png");
  play.Shot(1300, dir + "/collected.png");
  play.Shot(1700, dir + "/won.png");
}

} // namespace NoodleBarLevelOne
