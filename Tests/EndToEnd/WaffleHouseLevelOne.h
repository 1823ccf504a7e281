// Restaurant 15's level one, the waffle house's, as its end-to-end play plays
// it: for the play and for the per-kitchen frame benchmark alike.
#pragma once

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Src/Save/ovSaveData.h"

#include <cmath>
#include <string>

namespace WaffleHouseLevelOne {

constexpr int kWaffleHouse = 15;
// The house stands at map x 16.2, three units right of the rice bar:
// twenty-seven short drags to the left, each one followed in full by the
// map, bring it into view.
constexpr SPoint kWaffleHouseDragFrom{1000, 300}, kWaffleHouseDragTo{778, 300};
constexpr int kWaffleHouseDrags = 27;
constexpr SPoint kWaffleHousePlay{849, 575};
// The kitchen in window pixels (x = 640 + 360 u, y = 360 - 360 v): the
// batter bowl, the waffle iron with its lamp, the plates' stack and both
// plates, the strawberry crate, the blender's two jars, the guests and their
// tables.
constexpr SPoint kWaffleHouseBowl{100, 590}, kWaffleHouseIron{287, 576}, kWaffleHouseLamp{348, 619};
constexpr SPoint kWaffleHouseStock{546, 677}, kWaffleHousePlates[2] = {{482, 576}, {611, 576}};
constexpr SPoint kWaffleHouseCrate{791, 590}, kWaffleHouseJars[2] = {{935, 540}, {1029, 540}};
constexpr SPoint kWaffleHouseGuests[2] = {{460, 270}, {856, 270}}, kWaffleHouseTables[2] = {{460, 432}, {856, 432}};
// The cream mixer on the wall shelf left of the first table: its head, its
// bowl, the two cups it whips and the shelf's wall between them.
constexpr SPoint kWaffleHouseMixerHead{100, 367}, kWaffleHouseMixerBowl{90, 440};
constexpr SPoint kWaffleHouseCreamCups[2] = {{184, 436}, {232, 436}};
// Three quarters of the way from the first cup to the second guest.
constexpr SPoint kWaffleHouseCreamCarried{688, 312};
constexpr SRgba kWaffleHouseMixerSteel{184, 192, 200, 255}, kWaffleHouseWhippedCream{251, 247, 238, 255};
constexpr SRgba kWaffleHouseCupCream{246, 230, 196, 255};
// The house's red roof, its brown door and the green left of its play
// button's white arrow.
constexpr SSpot kWaffleHouseRoof{849, 270, {214, 64, 54, 255}}, kWaffleHouseDoor{849, 440, {110, 70, 40, 255}};
constexpr SSpot kWaffleHousePlayGreen{820, 575, {40, 170, 60, 255}};
// Below the iron's grid: its red base while empty or closed, batter, then
// the baked waffle.
constexpr SPoint kWaffleHouseIronGrid{287, 590};
constexpr SRgba kWaffleHouseIronRed{200, 54, 58, 255}, kWaffleHouseBatter{243, 217, 138, 255};
constexpr SRgba kWaffleHouseWaffle{217, 152, 58, 255}, kWaffleHouseLampIdle{110, 110, 120, 255};
constexpr SRgba kWaffleHouseLampLit{60, 220, 80, 255}, kWaffleHouseCounter{171, 119, 86, 255};
constexpr SRgba kWaffleHousePlate{238, 241, 245, 255}, kWaffleHouseMilk{90, 138, 210, 255};
constexpr SRgba kWaffleHouseShake{244, 166, 192, 255}, kWaffleHouseShine{255, 255, 255, 255};
constexpr SRgba kWaffleHouseBench{216, 156, 92, 255}, kWaffleHouseResult{250, 200, 40, 255};
// The waffle laid on the first plate, above the plate's middle.
constexpr SPoint kWaffleHouseOnPlate{482, 563};
// The tiles above the iron, where nothing takes a carried item.
constexpr SPoint kWaffleHouseBareWall{287, 470};
// The guest the level's draw gives the cupcake request.
constexpr int kWaffleHouseCupcakeGuest = 0;
// The cake stand between the tables (the equipment's seventh appliance):
// its bottom tray's three cupcakes, its top tray's two, and the refill
// button over it; the refill panel above the guests with its refill and
// close buttons, its price and the player's gems.
constexpr int kWaffleHouseIronIndex = 1, kWaffleHouseStandIndex = 6, kWaffleHouseGems = 12, kWaffleHouseRefillPrice = 3;
constexpr int kWaffleHouseRefillCount = 5;
// The waffle iron's robot: its gem price on the offer, its steel head and
// its eye above the iron.
constexpr int kWaffleHouseRobotGems = 5;
constexpr SPoint kWaffleHouseRobotHead{286, 479}, kWaffleHouseRobotEye{298, 465};
constexpr SRgba kWaffleHouseRobotSteel{127, 168, 200, 255}, kWaffleHouseRobotEyeCyan{96, 224, 240, 255};
// The middle of the iron's dark lid, where the robot's steam rises.
constexpr SPoint kWaffleHouseLid{287, 540};
constexpr SPoint kWaffleHouseStand{658, 436}, kWaffleHouseRefillButton{658, 430};
constexpr SPoint kWaffleHouseCupcakes[5] = {{618, 450}, {658, 450}, {698, 450}, {638, 404}, {678, 404}};
constexpr SPoint kWaffleHousePanelRefill{568, 324}, kWaffleHousePanelClose{712, 324};
constexpr SPoint kWaffleHousePanelPrice{647, 216}, kWaffleHousePanelGems{647, 266};
// A cupcake's frosting a little above its middle; the refill button's green
// beside its plus; the panel's tick and cross faces.
constexpr SRgba kWaffleHouseFrosting{247, 168, 200, 255}, kWaffleHouseRefillGreen{60, 180, 90, 255};
constexpr SPoint kWaffleHouseRefillFace{646, 418}, kWaffleHouseCupcakeOnPlate{482, 554};
constexpr int kWaffleHousePlateGap = kWaffleHousePlates[1].x - kWaffleHousePlates[0].x;
constexpr SPoint kWaffleHouseTickFace{530, 324}, kWaffleHouseCrossFace{750, 324};
constexpr SRgba kWaffleHouseTickGreen{47, 148, 67, 255}, kWaffleHouseCrossRed{190, 60, 60, 255};
// The kitchen upgrades: the cake stand's row below the strawberries' and
// the refill button of its details.
constexpr SPoint kWaffleHouseUpgradeCupcakeRow{352, 249}, kWaffleHouseUpgradeRefill{467, 508};
// The count of cupcakes left, written above the refill button.
constexpr SPoint kWaffleHouseUpgradeCount{467, 468};
// Inside the tutorial box's green face above the stand.
constexpr SPoint kWaffleHouseTutorialText[] = {{658, 270}, {658, 290}, {658, 310}, {658, 330}};

// Level one's map is shot at the first frame, its kitchen worked from the
// second.
constexpr long kWaffleHouseMapShot = 845;
constexpr long kWaffleHouseKitchen = 1125;
constexpr long kWaffleHouseAfterPick = LevelOneAfterPick(kWaffleHouseMapShot, kWaffleHouseKitchen);

// The record the play starts from: the restaurant open, the player
// experienced enough, with gems, and the cake stand bought with one cupcake
// left.
inline void PrepareRecord(Ovenfly::SSaveData& record)
{
  record.xpLevel = 10;
  record.gems = kWaffleHouseGems;
  Ovenfly::SLocationSave& block = record.locations[kWaffleHouse - 1];
  block.access = 0;
  block.cupcakes = 1;
  for (Ovenfly::SApparatusSave& entry : block.apparatus)
    if (entry.saveIndex < 0) {
      entry.saveIndex = kWaffleHouseStandIndex;
      entry.bought = entry.shown = 1;
      break;
    }
}

// Level one from the logos: the map dragged to the house, its information
// and level selection, then the kitchen as the play works it, its shots
// (kitchen.png as the level starts, won.png on its result) into dir.
// Answers its result's frame.
inline long Play(CPlayScript& play, const std::string& dir)
{
  for (int drag = 0; drag < kWaffleHouseDrags; ++drag)
    play.Drag(160 + 25 * drag, kWaffleHouseDragFrom, kWaffleHouseDragTo);
  EnterLevelOneFromMap(play, kWaffleHouseMapShot, kWaffleHousePlay, dir);
  // A plate laid, batter carried onto the iron and the iron tapped to
  // bake it, a strawberry carried into the blender's first jar.
  const long start = kWaffleHouseKitchen;
  play.Tap(start, kWaffleHouseStock);
  play.Drag(start + 10, kWaffleHouseBowl, kWaffleHouseIron);
  play.Shot(start + 30, dir + "/filled.png");
  play.Tap(start + 35, kWaffleHouseIron);
  play.Shot(start + 45, dir + "/baking.png");
  play.Drag(start + 50, kWaffleHouseCrate, kWaffleHouseJars[0]);
  // A finger on the cream mixer's head whips a batch of two cups.
  play.Tap(start + 70, kWaffleHouseMixerHead);
  play.Shot(start + 100, dir + "/whipping.png");
  play.Shot(start + 220, dir + "/baked.png");
  // The shake carried to the first guest; once the second guest's order
  // has popped up in its bubble, the waffle onto the plate, and the plate
  // to the second guest.
  play.Drag(start + 225, kWaffleHouseJars[0], kWaffleHouseGuests[0]);
  // The waffle taken off the iron and let go over the bare wall goes back
  // onto the iron.
  play.Drag(start + 255, kWaffleHouseIron, kWaffleHouseBareWall);
  play.Shot(start + 320, dir + "/first-served.png");
  play.Drag(start + 322, kWaffleHouseIron, kWaffleHousePlates[0]);
  play.Shot(start + 340, dir + "/plated.png");
  play.Drag(start + 343, kWaffleHousePlates[0], kWaffleHouseGuests[1]);
  // A plate laid again and the last cupcake carried from the stand onto
  // it: the empty stand's button opens the refill panel.
  play.Tap(start + 360, kWaffleHouseStock);
  play.Drag(start + 370, kWaffleHouseStand, kWaffleHousePlates[0]);
  play.Shot(start + 395, dir + "/cupcake-plated.png");
  play.Tap(start + 400, kWaffleHouseRefillButton);
  play.Shot(start + 420, dir + "/refill-panel.png");
  // Undecided, the player is shown the refill button: the panel put away,
  // the button lit in the shade with the box pointing at it. A tap closes
  // the box; the button, held while the box is read, opens the panel
  // again and its refill buys the stand full.
  play.Shot(start + 545, dir + "/tutorial.png");
  play.Tap(start + 550, kWaffleHouseRefillButton);
  play.Shot(start + 565, dir + "/tutorial-closed.png");
  play.Tap(start + 570, kWaffleHouseRefillButton);
  play.Tap(start + 595, kWaffleHousePanelRefill);
  play.Shot(start + 615, dir + "/refilled.png");
  // A cupcake of the full stand onto a plate laid beside, so the stand is
  // short of one when the level ends; the first plate to the guest who
  // asked for the cupcake.
  play.Tap(start + 620, kWaffleHouseStock);
  play.Drag(start + 630, kWaffleHouseStand, kWaffleHousePlates[1]);
  play.Drag(start + 650, kWaffleHousePlates[0], kWaffleHouseGuests[kWaffleHouseCupcakeGuest]);
  // The mouse carries the first cup of cream to the second guest.
  play.Drag(start + 670, kWaffleHouseCreamCups[0], kWaffleHouseGuests[1]);
  play.Shot(start + 681, dir + "/cream-carried.png");
  play.Shot(start + 735, dir + "/served.png");
  // Once the last guest is served the end shade fades in, which the
  // kitchen waits for before it takes a tap again.
  play.Tap(start + 740, kWaffleHouseTables[0]);
  play.Tap(start + 760, kWaffleHouseTables[1]);
  play.Shot(start + 880, dir + "/collected.png");
  const long won = start + 1330;
  play.Shot(won, dir + "/won.png");
  return won;
}

} // namespace WaffleHouseLevelOne
