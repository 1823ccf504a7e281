// Restaurant 19's level one, the fish shack's, as its end-to-end play plays
// it: for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace FishShackLevelOne {

constexpr int kFishShack = 19;
// The house stands at map x 19.2, one unit right of the carvery:
// thirty-two short drags to the left, each one followed in full by the
// map, bring it into view.
constexpr SPoint kFishShackDragFrom{1000, 300}, kFishShackDragTo{778, 300};
constexpr int kFishShackDrags = 32;
constexpr SPoint kFishShackPlay{836, 575};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the
// sink's basin and its take zone beside it, the cooker's front below its
// two places, the wrapper's tortilla stack and its mat, the guests and
// their tables.
constexpr SPoint kFishShackBasin{129, 576}, kFishShackTake{233, 576};
constexpr SPoint kFishShackCooker{417, 622}, kFishShackFish[2] = {{366, 562}, {467, 562}};
constexpr SPoint kFishShackStack{748, 665}, kFishShackMat{748, 569};
constexpr SPoint kFishShackGuests[2] = {{460, 270}, {856, 270}}, kFishShackTables[2] = {{460, 432}, {856, 432}};
constexpr SSpot kFishShackRoof{836, 270, {214, 64, 54, 255}}, kFishShackDoor{836, 440, {110, 70, 40, 255}};
// The green left of the play button's white arrow.
constexpr SSpot kFishShackPlayGreen{808, 575, {40, 170, 60, 255}};
// The cooker's places and their lamps below them; the wrap's middle, its
// fish, and its lettuce to the upper left.
constexpr SPoint kFishShackLamps[2] = {{366, 617}, {467, 617}};
constexpr SPoint kFishShackWrapFish{740, 572}, kFishShackWrapLettuce{720, 560};
// The sink's two drainboard places, where washed lettuce lies.
constexpr SPoint kFishShackDrained[2] = {{223, 552}, {223, 592}};
constexpr SRgba kFishShackDrainboard{214, 221, 227, 255}, kFishShackWashedLettuce{92, 184, 64, 255};
constexpr SRgba kFishShackGrate{38, 40, 45, 255}, kFishShackLampOff{28, 29, 33, 255};
constexpr SRgba kFishShackRawFish{240, 184, 176, 255}, kFishShackCookedFish{224, 160, 64, 255};
constexpr SRgba kFishShackYellow{245, 197, 66, 255}, kFishShackGreen{60, 200, 80, 255};
constexpr SRgba kFishShackMatStraw{216, 196, 138, 255}, kFishShackTortilla{242, 220, 168, 255};
constexpr SRgba kFishShackLettuce{93, 184, 64, 255}, kFishShackRolled{210, 168, 105, 255};
constexpr SRgba kFishShackBench{216, 156, 92, 255}, kFishShackShine{255, 255, 255, 255};
constexpr SRgba kFishShackResult{250, 200, 40, 255};
// The sink's robot below the warmer: its gem price on the offer, its
// blue body and its yellow eye, and the first of the three plates where it
// lays its lettuce; the sink's save index.
constexpr int kFishShackRobotGems = 5, kFishShackSinkIndex = 0;
constexpr SPoint kFishShackRobotBody{215, 510}, kFishShackRobotEye{227, 491}, kFishShackRobotPlate{233, 540};
constexpr SRgba kFishShackRobotBlue{58, 120, 192, 255}, kFishShackRobotEyeYellow{240, 240, 112, 255};
// The warmer's place on the wall, the salsa bowl, the taco board's shells
// and its place; on the taco, a point of the salsa spread on the bare shell
// (under the fish once it is laid), a point of the fish right of it, and
// one above the fish where the salsa spooned over it shows.
constexpr SPoint kFishShackWarmer{175, 415}, kFishShackWarmerFish{190, 418};
constexpr SPoint kFishShackSalsaBowl{597, 670}, kFishShackShells{950, 670}, kFishShackBoard{950, 580};
// The lime crate, the cutting board, and a spot of the floor between the
// tables where nothing takes what is let go.
constexpr SPoint kFishShackLimeCrate{176, 670}, kFishShackLimeBoard{588, 580}, kFishShackNowhere{640, 470};
// On the cutting board, a point of the whole lime and one of the wedges'
// rind; on the taco, a point of the wedges' rind at its right.
constexpr SPoint kFishShackBoardLime{590, 582}, kFishShackBoardWedges{590, 588}, kFishShackTacoLime{975, 586};
constexpr SRgba kFishShackCuttingBoard{127, 191, 138, 255}, kFishShackLime{95, 178, 50, 255}, kFishShackRind{47, 110, 22, 255}, kFishShackTacoRind{70, 122, 37, 255};
constexpr SPoint kFishShackTacoSalsa{940, 574}, kFishShackTacoFish{964, 574}, kFishShackTacoTopping{944, 562};
constexpr SRgba kFishShackWarmerShelf{251, 227, 196, 255}, kFishShackSalsa{210, 58, 38, 255};
constexpr SRgba kFishShackShell{240, 212, 142, 255}, kFishShackBoardWood{181, 121, 63, 255};

// A round of a later level from the frame: with a wrap, the sink washed
// (unless its drainboard still holds lettuce), a fish started and the wrap
// filled, rolled and carried to the guest at the first place; with a taco,
// a fish started on the cooker's next free place, kept in the warmer and
// laid on a shell of the board after the salsa and the cut lime's wedges,
// and the taco carried to the guest at its place; each served table's
// coins taken.
struct SFishShackRound {
  bool wrap, wash, taco;
  int tacoFish, tacoGuest;
};

// The map at rest after its drags, and the frame its kitchen is worked
// from.
constexpr long kFishShackMapShot = 160 + 25 * kFishShackDrags + 10, kFishShackKitchen = kFishShackMapShot + 280;

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
inline void Play(CPlayScript& play, const std::string& dir)
{
  for (int drag = 0; drag < kFishShackDrags; ++drag)
    play.Drag(160 + 25 * drag, kFishShackDragFrom, kFishShackDragTo);
  const long map = kFishShackMapShot;
  EnterLevelOneFromMap(play, map, kFishShackPlay, dir);
  const long t = kFishShackKitchen;
  // One tap washes lettuce on both sink places; two taps start two fish;
  // a tap on the wrapper lays the first tortilla.
  play.Tap(t, kFishShackBasin);
  play.Tap(t + 6, kFishShackCooker);
  play.Tap(t + 12, kFishShackCooker);
  play.Tap(t + 20, kFishShackStack);
  play.Shot(t + 30, dir + "/started.png");
  // A second after the tap the washed lettuce lies on both drainboard places.
  play.Shot(t + 75, dir + "/washed.png");
  // The first wrap: lettuce, fish and salsa dropped on it, then a swipe
  // rolls it.
  play.Drag(t + 80, kFishShackTake, kFishShackMat);
  play.Shot(t + 110, dir + "/lettuce.png");
  // Let go on the floor, a cooked fish flies back to its place.
  play.Drag(t + 112, kFishShackFish[0], kFishShackNowhere);
  play.Drag(t + 150, kFishShackFish[0], kFishShackMat);
  play.Drag(t + 175, kFishShackSalsaBowl, kFishShackMat);
  play.Shot(t + 198, dir + "/filled.png");
  play.Drag(t + 200, kFishShackMat, {kFishShackMat.x + 120, kFishShackMat.y});
  // Meanwhile a tap lays a shell on the taco board, which refuses the
  // rolled wrap: it flies back to the mat.
  play.Tap(t + 222, kFishShackShells);
  play.Shot(t + 255, dir + "/rolled.png");
  play.Drag(t + 257, kFishShackMat, kFishShackBoard);
  play.Shot(t + 290, dir + "/refused.png");
  play.Drag(t + 293, kFishShackMat, kFishShackGuests[0]);
  play.Shot(t + 328, dir + "/first-served.png");
  // The other fish waits in the warmer, and flies back there when let go
  // on the floor, while a lime from the crate is cut on the cutting board
  // in three taps; the cut wedges fly back to the board the same way.
  play.Drag(t + 330, kFishShackFish[1], kFishShackWarmer);
  play.Shot(t + 360, dir + "/warmed.png");
  play.Drag(t + 365, kFishShackWarmer, kFishShackNowhere);
  play.Drag(t + 405, kFishShackLimeCrate, kFishShackLimeBoard);
  play.Shot(t + 425, dir + "/lime.png");
  for (long tap : {430, 440, 450})
    play.Tap(t + tap, kFishShackLimeBoard);
  play.Shot(t + 460, dir + "/cut.png");
  play.Drag(t + 470, kFishShackLimeBoard, kFishShackNowhere);
  // The taco: salsa from the bowl, the wedges, then the warmed fish.
  play.Drag(t + 505, kFishShackSalsaBowl, kFishShackBoard);
  play.Shot(t + 535, dir + "/salsa.png");
  play.Drag(t + 540, kFishShackLimeBoard, kFishShackBoard);
  play.Drag(t + 560, kFishShackWarmer, kFishShackBoard);
  play.Shot(t + 590, dir + "/taco.png");
  play.Drag(t + 600, kFishShackBoard, kFishShackGuests[1]);
  play.Shot(t + 675, dir + "/served.png");
  play.Tap(t + 685, kFishShackTables[0]);
  play.Tap(t + 705, kFishShackTables[1]);
  play.Shot(t + 855, dir + "/collected.png");
  play.Shot(t + 1275, dir + "/won.png");
}

} // namespace FishShackLevelOne
