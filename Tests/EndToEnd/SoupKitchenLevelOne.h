// Restaurant 28's level one, the soup kitchen's, as its end-to-end play plays
// it: for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"

#include <cmath>
#include <string>

namespace SoupKitchenLevelOne {

constexpr int kSoupKitchen = 28;
// The house stands far right of the first view: eleven short drags to the
// left, each one followed in full by the map, bring it into view.
constexpr SPoint kMapDragFrom{1000, 300}, kMapDragTo{778, 300};
constexpr int kMapDrags = 11;
constexpr SPoint kSoupKitchenPlay{752, 575};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v), each
// tap beside its zone's centre, which lies on the zone's diagonal: the soy
// machine's body and its two buttons (the press's, the milk machine's), the
// press's screw and the tofu it presses, the wok and its first pan, the
// plates' stock and first plate, the milk machine's tank and cup, the soup
// pot and its bowl, the guests and their tables.
constexpr SPoint kSoyMachine{128, 536}, kPressButton{88, 673}, kMilkButton{168, 673};
constexpr SPoint kPressScrew{326, 514}, kTofu{326, 586};
constexpr SPoint kWok{542, 600}, kWokPan{488, 558};
constexpr SPoint kPlateStock{783, 673}, kPlate{711, 579};
constexpr SPoint kMilkTank{182, 262}, kMilkCup{182, 363};
constexpr SPoint kSoupPot{668, 417}, kSoupBowl{668, 496};
// The soup warmer between the plates and the trash bin: its bay, where a kept bowl stands.
constexpr SPoint kSoupWarmer{990, 562}, kSoupWarmerHandle{990, 576}, kSoupWarmerBay{946, 543};
constexpr SPoint kGuests[2] = {{460, 270}, {856, 270}};
constexpr SPoint kTables[2] = {{460, 428}, {856, 428}};
constexpr SRgba kRoof{214, 64, 54, 255}, kWindow{167, 220, 245, 255}, kPlayGreen{40, 170, 60, 255};
constexpr SRgba kLampRed{220, 50, 50, 255}, kLampGreen{60, 190, 80, 255}, kScreenLit{250, 200, 60, 255};
constexpr SRgba kSoyMilk{246, 241, 220, 255}, kTofuWhite{233, 228, 207, 255}, kRiceGold{230, 180, 60, 255};
constexpr SRgba kPlateWhite{238, 241, 245, 255}, kCounter{170, 118, 84, 255}, kEmptyTank{216, 238, 246, 255};
constexpr SRgba kWall{240, 225, 190, 255}, kTile{221, 218, 210, 255}, kBench{216, 156, 92, 255};
constexpr SRgba kShine{255, 255, 255, 255};
// The soup bowl's red, the warmer's bay glowing and plain.
// Behind the warmer's closed glass door, the bowl and the glow.
constexpr SRgba kSoupRed{216, 68, 58, 255}, kBayGlow{251, 217, 168, 255}, kBayPlain{230, 225, 214, 255};
constexpr SRgba kSoupBehindGlass{213, 124, 122, 255}, kGlowBehindGlass{235, 221, 193, 255};

// The soy machine's tutorial: once the first batch is ready, the kitchen is
// shaded but for a hole around the machine's two buttons, with the box and
// its text whole above them and the girl beside it; the press button's tap
// closes it.
constexpr SPoint kSoyButtonsHole{88, 673}, kSoyButtonsShadedCounter{200, 600};
constexpr SRgba kSoyButtonLit{240, 236, 224, 255}, kSoyButtonsShadedBench{84, 57, 40, 255};
constexpr int kSoyButtonsBoxBottomMost = 640;

// Level one's map is shot at the first frame, its kitchen worked from the
// second.
constexpr long kSoupKitchenMapShot = 438;
constexpr long kSoupKitchenKitchen = 720;
constexpr long kSoupKitchenAfterPick = LevelOneAfterPick(kSoupKitchenMapShot, kSoupKitchenKitchen);

// The guest at the first place served from the frame, with the second's
// order too when asked: a batch of soy, rice in the wok, the soup pot and a
// plate laid, all at once; two seconds on, the soy machine's buttons are
// ready: the press switched on and its screw turned, the milk button's
// portion carried into the milk machine's tank; the fried rice laid on the
// plate, the pressed tofu on it, the tofu rice served, the milk machine's
// cup and the soup bowl to the second guest; the tables' coins taken, the
// last 470 frames on.
inline void ServeSoupKitchenGuests(CPlayScript& play, long t, bool second)
{
  play.Tap(t, kSoyMachine);
  play.Tap(t + 6, kWok);
  if (second)
    play.Tap(t + 12, kSoupPot);
  play.Tap(t + 18, kPlateStock);
  play.Tap(t + 140, kPressButton);
  play.Tap(t + 150, kPressScrew);
  if (second)
    play.Drag(t + 160, kMilkButton, kMilkTank);
  play.Drag(t + 200, kWokPan, kPlate);
  play.Drag(t + 290, kTofu, kPlate);
  play.Drag(t + 330, kPlate, kGuests[0]);
  play.Tap(t + 450, kTables[0]);
  if (!second)
    return;
  // The soup waits in the warmer until the second guest takes it.
  play.DragAndHold(t + 240, kSoupBowl, kSoupWarmer, 20);
  play.Drag(t + 360, kMilkCup, kGuests[1]);
  play.Drag(t + 390, kSoupWarmer, kGuests[1]);
  play.Tap(t + 470, kTables[1]);
}

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
inline void Play(CPlayScript& play, const std::string& dir)
{
  for (int drag = 0; drag < kMapDrags; ++drag)
    play.Drag(160 + 25 * drag, kMapDragFrom, kMapDragTo);
  EnterLevelOneFromMap(play, kSoupKitchenMapShot, kSoupKitchenPlay, dir);
  ServeSoupKitchenGuests(play, kSoupKitchenKitchen, true);
  play.Shot(760, dir + "/working.png");
  play.Shot(850, dir + "/ready.png");
  play.Shot(884, dir + "/portion.png");
  play.Shot(905, dir + "/pouring.png");
  play.Shot(940, dir + "/filled.png");
  play.Shot(1000, dir + "/pressed.png");
  play.Shot(1040, dir + "/laid.png");
  play.Shot(990, dir + "/door-open.png");
  play.Shot(1070, dir + "/kept.png");
  play.Shot(1120, dir + "/unkept.png");
  play.Shot(1160, dir + "/served.png");
  play.Shot(1360, dir + "/collected.png");
  play.Shot(1760, dir + "/won.png");
}

} // namespace SoupKitchenLevelOne
