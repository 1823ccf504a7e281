#include "Tests/EndToEnd/LevelScript.h"

#include "Tests/EndToEnd/ProgramRun.h"

#include <sstream>

CPlayScript ServeLevelOne()
{
  CPlayScript play(EnterLevelOne());
  play.Tap(450, kBunStock);
  play.Tap(456, kBunStock);
  play.Tap(462, kGrill);
  play.Tap(468, kGrill);
  play.Drag(630, kGrillPlace[0], kPlate[0]);
  play.Drag(650, kGrillPlace[1], kPlate[1]);
  play.Drag(710, kPlate[0], kGuest[0]);
  play.Tap(740, kBunStock);
  play.Tap(746, kGrill);
  for (long frame : {790, 830, 870})
    play.Tap(frame, kTable[0]);
  // The second guest wants two burgers.
  play.Drag(930, kGrillPlace[0], kPlate[0]);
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
