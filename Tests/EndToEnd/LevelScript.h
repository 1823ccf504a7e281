#pragma once
// The demo's level one played as a player plays it: the kitchen's places in
// window pixels and an input script that serves every guest.
#include <map>
#include <sstream>
#include <string>

#include "Tests/EndToEnd/ProgramRun.h"

struct SPoint {
  int x, y;
};

// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v of the
// layout's units).
constexpr SPoint kBunStock{838, 640};  // between the plates: serves a bun on the first free plate
constexpr SPoint kGrill{460, 583};     // the grill's body: a raw patty on its first free place
constexpr SPoint kGrillPlace[2] = {{388, 569}, {532, 569}};
constexpr SPoint kPlate[2] = {{766, 569}, {910, 569}};
constexpr SPoint kGuest[2] = {{460, 300}, {856, 300}};
constexpr SPoint kTable[2] = {{460, 432}, {856, 432}};
// The result screens' button back to the kitchen.
constexpr SPoint kContinue{640, 455};
// The result screens' counted numbers: earnings and tips, customers served
// and lost, earned today and the balance; the won screen's bonus coins and
// its three stars.
constexpr SPoint kResultNumbers[] = {{478, 294}, {640, 294}, {526, 336}, {814, 336}, {526, 372}, {814, 372}};
constexpr SPoint kResultBonusCoins{805, 294};
constexpr SPoint kResultStars[3] = {{532, 216}, {640, 216}, {748, 216}};

// A point of the kitchen on the 16:9 screen, on a screen of that width and
// the same height: narrower, the kitchen shrinks about the screen's centre
// by the screen's shape over 16:9, so that it spans the width.
SPoint KitchenAt(SPoint wide, int width);

// A point of the 16:9 screen in a window of that size, started so or
// resized during the run, where the picture keeps its shape between bars.
SPoint Letterboxed(SPoint wide, int width, int height);

// Lines of an input script, kept in frame order however they are added.
class CPlayScript {
public:
  // The start's lines join the script's in frame order, so a later line may
  // come before the last of them.
  explicit CPlayScript(const std::string& start)
  {
    std::istringstream lines(start);
    std::string line;
    while (std::getline(lines, line))
      if (const size_t space = line.find(' '); space != std::string::npos)
        m_lines.emplace(std::stol(line), line.substr(space + 1));
  }

  void Tap(long frame, SPoint at)
  {
    Add(frame, "touch-down 1", at);
    Add(frame + 2, "touch-up 1", at);
  }
  // Down, three steps along the way, then up where it ends, a few frames
  // after the last move so the item is carried there first.
  void Drag(long frame, SPoint from, SPoint to) { DragAndHold(frame, from, to, 0); }
  // A drag kept down where it ends for the frames before it lets go.
  void DragAndHold(long frame, SPoint from, SPoint to, long frames)
  {
    Add(frame, "touch-down 1", from);
    for (int step = 1; step <= 3; ++step)
      Add(frame + 3 * step, "touch-move 1",
          {from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
    Add(frame + 14, "touch-move 1", to);
    Add(frame + 15 + frames, "touch-up 1", to);
  }
  // Pressed and kept down where it landed for the frames, then released.
  void Hold(long frame, SPoint at, long frames)
  {
    Add(frame, "touch-down 1", at);
    Add(frame + frames, "touch-up 1", at);
  }
  // The mouse moved there first, then pressed and released.
  void Click(long frame, SPoint at)
  {
    Add(frame, "mouse-move", at);
    Add(frame + 1, "mouse-down", at);
    Add(frame + 4, "mouse-up", at);
  }
  void Shot(long frame, const std::string& path) { m_lines.emplace(frame, "screenshot " + path); }
  // A window event the shell maps: "hide" (minimised), "show" (restored),
  // "activate", "deactivate".
  void Page(long frame, const char* event) { m_lines.emplace(frame, event); }
  // The window's drawable area becomes that many pixels, as when its edge
  // is dragged.
  void Resize(long frame, int width, int height)
  {
    m_lines.emplace(frame, "resize " + std::to_string(width) + "x" + std::to_string(height));
  }

  // One of the window's page events ("hide", "show", "suspend", ...).
  void Page(long frame, const std::string& event) { m_lines.emplace(frame, event); }

  std::string Text() const
  {
    std::string text;
    for (const auto& [frame, line] : m_lines)
      text += std::to_string(frame) + " " + line + "\n";
    return text;
  }

private:
  void Add(long frame, const std::string& what, SPoint at)
  {
    m_lines.emplace(frame, what + " " + std::to_string(at.x) + " " + std::to_string(at.y));
  }

  std::multimap<long, std::string> m_lines;
};

// Level one entered on a screen of that width, with buns on both plates and
// two patties on the grill: the first cooked patty onto a bun, the burger
// to the first guest, and the coins of its table tapped until they are
// taken by frame 880. Level one has started by frame 440.
CPlayScript ServeFirstGuest(int width = kWideWidth);
// The three guests of level one served: the first, then each cooked patty
// onto a bun, each burger to its guest, and the coins of each table tapped
// until they are taken. Its won result shows by frame 1600.
CPlayScript ServeLevelOne();
// Level one served, then the result's continue button tapped at frame 1660.
CPlayScript PlayLevelOne();

// The script with the mouse in the finger's place: each line of finger 1
// becomes the mouse's line of the same moment and place.
std::string WithMouse(const std::string& script);
// The same from the frame on; earlier lines stay as they are.
std::string WithMouseFrom(const std::string& script, long frame);
// The script's lines before the frame.
std::string Before(const std::string& script, long frame);
// The script later by that many frames.
std::string Later(const std::string& script, long frames);

// A restaurant's level one entered from the map, which the script has
// brought to rest by the frame: the map's screenshot, the house's play
// button clicked, the information's play, then level one, each screen shot
// into dir (map.png, info.png, select.png, kitchen.png); the kitchen's is
// taken 232 frames after the map's.
void EnterLevelOneFromMap(CPlayScript& play, long frame, SPoint housePlay, const std::string& dir);
// EnterLevelOneFromMap's information and level selection were shown.
void ExpectInformationAndLevelSelection(const std::string& dir);

// The tutorials' gesture hint: how many pixels of its hand's pale face lie
// inside the box of the screenshot (from left, top to right, bottom).
int GestureHintPixels(const std::string& png, SPoint from, SPoint to);
