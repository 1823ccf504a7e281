/*
 * Builds the timed input scripts that end-to-end runs play back, and checks the pictures those
 * runs leave behind. Positions are written for the wide 720-high layout, and two mappers turn them
 * into pixels for other window sizes. The level scripts grow in layers: serving the first guest is
 * extended to the whole level, then to the tap that continues. The text helpers work on a finished
 * script, one line per event with its frame number first, to cut it, delay it or change touches to
 * mouse input.
 */
#include "Tests/EndToEnd/LevelScript.h"

#include "Tests/EndToEnd/ProgramRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

// Scales about the window's centre, and never enlarges. At width 960 the scale is 960 / 720 /
// (16/9) = 0.75, so y 720 lands at 360 + 360 * 0.75 = 630; from 1280 upwards the scale stays 1 and
// only x shifts.
SPoint KitchenAt(SPoint wide, int width)
{
  constexpr float kHeight = 720.0f;
  const float scale = std::min(1.0f, float(width) / kHeight / (16.0f / 9.0f));
  return {int(std::lround(float(width) / 2.0f + float(wide.x - kWideWidth / 2) * scale)),
          int(std::lround(kHeight / 2.0f + (float(wide.y) - kHeight / 2.0f) * scale))};
}

// Scales first and then adds the box's corner, since the bars around the picture are in window
// pixels.
SPoint Letterboxed(SPoint wide, int width, int height)
{
  const SPictureBox box = PictureIn(width, height);
  return {box.left + int(std::lround(float(wide.x) * box.scale)),
          box.top + int(std::lround(float(wide.y) * box.scale))};
}

CPlayScript ServeFirstGuest(int width)
{
  CPlayScript play(EnterLevelOne(kHouseX, width));
  auto at = [width](SPoint wide) { return KitchenAt(wide, width); };
  play.Tap(450, at(kBunStock));
  play.Tap(456, at(kBunStock));
  play.Tap(462, at(kGrill));
  play.Tap(468, at(kGrill));
  // Two burgers are plated but only the first is served here; the one on kPlate[1] stays for a
  // script that carries on.
  play.Drag(630, at(kGrillPlace[0]), at(kPlate[0]));
  play.Drag(650, at(kGrillPlace[1]), at(kPlate[1]));
  play.Drag(710, at(kPlate[0]), at(kGuest[0]));
  for (long frame : {790, 830, 870})
    play.Tap(frame, at(kTable[0]));
  return play;
}

CPlayScript ServeLevelOne()
{
  CPlayScript play = ServeFirstGuest();
  // These frames fall before the table taps at 790 to 870 already added, so calls here do not
  // follow frame order.
  play.Tap(740, kBunStock);
  play.Tap(746, kGrill);
  // The second guest wants two burgers.
  play.Drag(930, kGrillPlace[0], kPlate[0]);
  // Serves the burger that ServeFirstGuest left on the second plate.
  play.Drag(950, kPlate[1], kGuest[1]);
  play.Drag(975, kPlate[0], kGuest[1]);
  play.Tap(1000, kBunStock);
  play.Tap(1006, kGrill);
  play.Tap(1040, kTable[1]);
  play.Tap(1060, kTable[0]);
  play.Tap(1100, kTable[1]);
  play.Tap(1140, kTable[1]);
  // The third guest comes to the first place once its table is cleared.
  play.Drag(1180, kGrillPlace[0], kPlate[0]);
  play.Drag(1210, kPlate[0], kGuest[0]);
  for (long frame : {1300, 1340, 1380})
    play.Tap(frame, kTable[0]);
  return play;
}

CPlayScript PlayLevelOne()
{
  CPlayScript play = ServeLevelOne();
  play.Tap(1660, kContinue);
  return play;
}

// Turns "450 touch-down 1 300 200" into "450 mouse-down 300 200". Only contact 1 is converted;
// other lines pass through unchanged.
std::string WithMouse(const std::string& script)
{
  std::istringstream lines(script);
  std::string text, line;
  while (std::getline(lines, line)) {
    for (const char* kind : {"down", "move", "up"}) {
      const std::string touch = std::string(" touch-") + kind + " 1 ";
      if (const size_t at = line.find(touch); at != std::string::npos) {
        line.replace(at, touch.size(), std::string(" mouse-") + kind + " ");
        break;
      }
    }
    text += line + "\n";
  }
  return text;
}

std::string WithMouseFrom(const std::string& script, long frame)
{
  std::istringstream lines(script);
  std::string before, after, line;
  // atol stops at the space after the frame number. The given frame itself already goes to the
  // mouse part.
  while (std::getline(lines, line))
    (std::atol(line.c_str()) < frame ? before : after) += line + "\n";
  return before + WithMouse(after);
}

std::string Before(const std::string& script, long frame)
{
  std::istringstream lines(script);
  std::string before, line;
  while (std::getline(lines, line))
    if (std::atol(line.c_str()) < frame)
      before += line + "\n";
  return before;
}

// Lines without a space are dropped, and std::stol throws if a line with one does not start with a
// number.
std::string Later(const std::string& script, long frames)
{
  std::istringstream lines(script);
  std::string line, text;
  while (std::getline(lines, line))
    if (const size_t space = line.find(' '); space != std::string::npos)
      text += std::to_string(std::stol(line) + frames) + line.substr(space) + "\n";
  return text;
}

// Each click comes after the shot of the screen it leaves. With frame 100, info.png is taken at
// 124 and its play button clicked at 132.
void EnterLevelOneFromMap(CPlayScript& play, long frame, SPoint housePlay, const std::string& dir)
{
  play.Shot(frame, dir + "/map.png");
  play.Click(frame + 2, housePlay);
  play.Shot(frame + 24, dir + "/info.png");
  play.Click(frame + 32, {kInfoPlayX, kInfoPlayY});
  play.Shot(frame + 122, dir + "/select.png");
  play.Click(frame + 132, {kLevelOneX, kLevelOneY});
  play.Shot(frame + 232, dir + "/kitchen.png");
}

// Needs the script from EnterLevelOneFromMap to have been run with the same dir.
void ExpectInformationAndLevelSelection(const std::string& dir)
{
  // The information's panel and its green play button; the level
  // selection's panel over the kitchen.
  ExpectSpots(dir + "/info.png", {{640, 150, {230, 215, 180, 255}}, {580, 340, {40, 170, 60, 255}}});
  ExpectSpots(dir + "/select.png", {{640, 300, {50, 130, 110, 255}}});
}

int GestureHintPixels(const std::string& png, SPoint from, SPoint to)
{
  // The face colour of the hint's picture; the kitchens have none so pale.
  constexpr SRgba kFace{255, 246, 234, 255};
  constexpr int kTolerance = 6;
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  int count = 0;
  // The rectangle is clamped to the picture and excludes its far edges, so an empty one counts 0.
  for (int y = std::max(from.y, 0); y < std::min(to.y, height); ++y)
    for (int x = std::max(from.x, 0); x < std::min(to.x, width); ++x) {
      const SRgba p = PixelAt(pixels, width, x, y);
      // Each colour channel must match by itself, red from 249 up for instance; alpha is ignored.
      count += std::abs(p.r - kFace.r) <= kTolerance && std::abs(p.g - kFace.g) <= kTolerance &&
               std::abs(p.b - kFace.b) <= kTolerance;
    }
  return count;
}
