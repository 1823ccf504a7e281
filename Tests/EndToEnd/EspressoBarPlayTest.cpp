// Restaurant 21, the espresso bar, reached from the map and its level one
// played headless: the map dragged to the house and its play button
// clicked, then the kitchen worked by finger or by mouse: a tap on the
// clear cups starts one along the iced coffee machine's belt and a tap on
// the paper cups sets one on the coffee machine; beans dragged from their
// bag onto each machine brew both; the coffee is carried under the cream
// dispenser; the iced coffee, taken at the belt's end, goes to the first
// guest and the topped coffee to the second; a second coffee and a
// croissant the pastry oven bakes on a tap are put together on the tray for
// a third guest at the first table; every table's coins taken and the level
// won.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/EspressoBarLevelOne.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace EspressoBarLevelOne;

// Levels two and three from the frame the kitchen is worked: level one's
// guests, then an iced coffee for a fourth guest at the second place;
// level three's fifth guest, at the first, wants a coffee with cream.
void EspressoServeLater(CPlayScript& play, long t, int level, const std::string& dir)
{
  EspressoServeThree(play, t);
  play.Tap(t + 400, kEspressoIcedCups);
  play.Drag(t + 410, kEspressoBeans, kEspressoIcedMachine);
  if (level == 3) {
    play.Tap(t + 440, kEspressoCups);
    play.Drag(t + 450, kEspressoBeans, kEspressoMachine);
    play.Drag(t + 600, kEspressoPlace, kEspressoDispenser);
  }
  // The fourth guest waits for its iced coffee.
  play.Shot(t + 690, dir + "/orders" + std::to_string(level) + ".png");
  play.Drag(t + 700, kEspressoBeltEnd, kEspressoGuests[1]);
  for (int tap = 0; tap < 3; ++tap)
    play.Tap(t + 750 + 40 * tap, kEspressoTables[1]);
  if (level == 3) {
    play.Shot(t + 880, dir + "/orders3-last.png");
    play.Drag(t + 890, kEspressoDispenser, kEspressoGuests[0]);
    for (int tap = 0; tap < 3; ++tap)
      play.Tap(t + 940 + 40 * tap, kEspressoTables[0]);
  }
}

TEST(EspressoBarPlay, TheMapLeadsIntoTheEspressoBarWhereTwoCoffeesAndACoffeeWithACroissantServeThreeGuestsByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "EspressoBarMouse" : "EspressoBar");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.xpLevel = 10;
      record.locations[kEspressoBar - 1].access = 0;
    }));
    CPlayScript play(SkipLogos());
    const long start = EspressoBarLevelOne::Play(play, dir);
    long end = start + 1300;
    // The touch pass goes on to levels two and three, won by frames 1000
    // and 1200 of their kitchens. The automatic baker is offered on the way
    // to level two and closed; level one's kitchen was worked 48 frames
    // later than others are.
    if (!mouse) {
      const long two = EnterNextLevel(play, start + 1300, 2, dir, kLevelStartWorked, true) + 48;
      EspressoServeLater(play, two, 2, dir);
      const long three = EnterNextLevel(play, two + 1050, 3, dir, kLevelStartWorked) + 48;
      EspressoServeLater(play, three, 3, dir);
      play.Shot(three + 1450, dir + "/won3.png");
      end = LeaveForTheMap(play, three + 1460, dir);
    }
    const std::string script = mouse ? WithMouseFrom(play.Text(), start) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(end), "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    if (!mouse) {
      // Each level starts on its number and goal; the later guests' orders
      // whole in their bubbles; level three won and the record holds the
      // three levels won.
      ExpectLevelStarts({dir + "/start1.png", dir + "/start2.png", dir + "/start3.png"});
      for (const char* orders : {"/orders2.png", "/orders3.png", "/orders3-last.png"})
        ExpectWholeOrdersInBubbles(dir + orders, 1);
      ExpectWonResult(dir + "/won3.png");
      ExpectThreeLevelsWon(dir, kEspressoBar);
      ExpectLeftForTheMap(dir, kEspressoBar);
    }
    // Dragged, the map shows the espresso bar with its play button; its
    // information, then its level selection over its kitchen.
    ExpectSpots(dir + "/map.png", {kEspressoRoof, kEspressoDoor, kEspressoPlayGreen});
    ExpectInformationAndLevelSelection(dir);
    const int place = kEspressoPlace.x, cream = kEspressoDispenser.x;
    auto at = [](SPoint p, SRgba c) { return SSpot{p.x, p.y, c}; };
    // The level starts with the coffee machine, the dispenser and the belt
    // empty.
    ExpectSpots(dir + "/kitchen.png", {{place, kEspressoCupY, kEspressoMachineDark},
                                       {cream, kEspressoCupY, kEspressoDispenserDark},
                                       at(kEspressoBeltStart, kEspressoIcedDark),
                                       at(kEspressoPour, kEspressoIcedDark)});
    // The taps set an empty paper cup on the machine and a clear one on the
    // belt, coming in from the left.
    ExpectSpots(dir + "/started.png", {{place, kEspressoCupY, kEspressoCup},
                                       {place, kEspressoRimY, kEspressoRim},
                                       at(kEspressoBeltStart, kEspressoClearCup),
                                       at(kEspressoPour, kEspressoIcedDark)});
    // Mid-level the coffee is brewed while the belt's cup, held at the
    // nozzle, fills with iced coffee; carried under the dispenser, the
    // coffee waits for its cream, which then tops it.
    ExpectSpots(dir + "/brewed.png", {{place, kEspressoRimY, kEspressoCoffee},
                                      {place, kEspressoCupY, kEspressoCup},
                                      at(kEspressoPour, kEspressoIcedCoffee)});
    ExpectSpots(dir + "/pouring.png", {{cream, kEspressoCupY, kEspressoCup},
                                       {cream, kEspressoRimY, kEspressoCoffee},
                                       {place, kEspressoCupY, kEspressoMachineDark},
                                       at(kEspressoPour, kEspressoIcedCoffee),
                                       at(kEspressoBeltEndSpot, kEspressoIcedSide)});
    // The iced coffee and the cream coffee whole in both guests' bubbles;
    // the cream coffee still whole once the first guest has its own.
    ExpectWholeOrdersInBubbles(dir + "/ready.png", 2);
    ExpectWholeOrdersInBubbles(dir + "/topped.png", 1);
    // The iced coffee has ridden on to the belt's end.
    ExpectSpots(dir + "/ready.png", {at(kEspressoBeltEndSpot, kEspressoIcedCoffee), at(kEspressoPour, kEspressoIcedDark)});
    ExpectSpots(dir + "/topped.png", {{cream, kEspressoCupY, kEspressoCup}, {cream, kEspressoCreamY, kEspressoCream}});
    // Both served, the belt and the dispenser are empty, the second guest
    // has gone and coins shine on both tables.
    ExpectSpots(dir + "/served.png", {at(kEspressoBeltEndSpot, kEspressoIcedSide),
                                      {cream, kEspressoCupY, kEspressoDispenserDark},
                                      {kEspressoGuests[1].x, 250, kEspressoWall},
                                      {kEspressoTables[0].x, kEspressoTables[0].y, kEspressoShine},
                                      {kEspressoTables[1].x, kEspressoTables[1].y, kEspressoShine}});
    // Tapped or clicked, the coins have left both tables.
    ExpectSpots(dir + "/collected.png", {{kEspressoTables[0].x, kEspressoTables[0].y, kEspressoBench},
                                         {kEspressoTables[1].x, kEspressoTables[1].y, kEspressoBench}});
    // The croissant is baked beside the second brewed coffee; the coffee
    // has left the machine for the tray while the croissant waits, then the
    // croissant has left the oven and lies on the tray beside it; once the
    // third guest is served with both the tray is empty, the guest gone and
    // the first table's coins shine, then are taken.
    ExpectSpots(dir + "/baked.png", {at(kEspressoCroissant, kEspressoCrust),
                                     {kEspressoPlace2.x, kEspressoRimY, kEspressoCoffee},
                                     {kEspressoPlace2.x, kEspressoCupY, kEspressoCup},
                                     at(kEspressoAboveTray, kEspressoCounter)});
    ExpectSpots(dir + "/traycoffee.png",
                {at(kEspressoCroissant, kEspressoCrust), {kEspressoPlace2.x, kEspressoRimY, kEspressoMachineDark},
                 at(kEspressoTrayBand, kEspressoBand)});
    ExpectSpots(dir + "/taken.png", {at(kEspressoCroissant, kEspressoOvenLight), at(kEspressoTrayCup, kEspressoCup),
                                     at(kEspressoTrayBand, kEspressoBand), at(kEspressoTrayCroissant, kEspressoCrust)});
    ExpectSpots(dir + "/servedthird.png", {at(kEspressoAboveTray, kEspressoCounter),
                                           {kEspressoGuests[0].x, 250, kEspressoWall},
                                           {kEspressoTables[0].x, kEspressoTables[0].y, kEspressoShine}});
    ExpectSpots(dir + "/collectedthird.png", {{kEspressoTables[0].x, kEspressoTables[0].y, kEspressoBench}});
    // Then the level is won.
    ExpectSpots(dir + "/won.png", {{640, 150, kEspressoResult}, {500, 150, kEspressoResult}});
  }
}

// The espresso bar's appliances by save index: the coffee machine and the
// pastry oven.
constexpr int kEspressoCoffeeMakerIndex = 2, kEspressoPastryOvenIndex = 6;
// The automatic baker beside the oven: its casing, the lamp lit amber while
// it bakes and green once the croissant is done.
constexpr SPoint kEspressoBaker{205, 455}, kEspressoBakerLamp{205, 394};
constexpr SRgba kEspressoBakerCasing{60, 110, 158, 255}, kEspressoLampBusy{240, 160, 32, 255};
constexpr SRgba kEspressoLampReady{60, 220, 80, 255};

const Ovenfly::SApparatusSave* EspressoEntry(const Ovenfly::SLocationSave& block, int index)
{
  for (const Ovenfly::SApparatusSave& entry : block.apparatus)
    if (entry.saveIndex == index)
      return &entry;
  return nullptr;
}

// Level one again, from a record in which the pastry oven's automatic baker
// is bought and switched on and the coffee machine upgraded once: the oven
// bakes a croissant and, once it is taken, the next one with no tap on it;
// the upgraded machine brews its coffee a second sooner; the coffee and
// the first croissant on the tray serve the third guest after the iced
// coffee has served the first.
TEST(EspressoBarPlay, TheBoughtAutomaticBakerBakesCroissantsUntappedAndTheUpgradedCoffeeMachineBrewsFaster)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: played in the optimised build";
#endif
  const std::string dir = MakeTestDir("EspressoBarAutomatic");
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
    record.xpLevel = 10;
    Ovenfly::SLocationSave& block = record.locations[kEspressoBar - 1];
    block.access = 0;
    Ovenfly::SApparatusSave* entry = nullptr;
    for (Ovenfly::SApparatusSave& candidate : block.apparatus)
      if (!entry && candidate.saveIndex == -1)
        entry = &candidate;
    ASSERT_NE(entry, nullptr);
    entry->saveIndex = kEspressoCoffeeMakerIndex;
    entry->level = 1;
    entry->baseLevel = 0;
    entry->bought = 1;
    entry->upgradeSteps[0] = entry->upgradeSteps[1] = 1;
    // The offer's slot, taken from the end as the game takes them: bought
    // and switched on (end time -1).
    for (int s = Ovenfly::kSpecialOfferSlots - 1; s >= 0; --s)
      if (Ovenfly::SSpecialOfferSlot& slot = record.Slot(s); slot.location == 0) {
        slot = {kEspressoBar, int(Ovenfly::EAutomaticMachineType::AutomaticAutoCooker), -1, 0, 0};
        break;
      }
  }));
  CPlayScript play(SkipLogos());
  for (int drag = 0; drag < kEspressoDrags; ++drag)
    play.Drag(160 + 25 * drag, kEspressoDragFrom, kEspressoDragTo);
  EnterLevelOneFromMap(play, 1060, kEspressoPlay, dir);
  // The first two guests' drinks started as before; the oven is never
  // tapped. The coffee and the croissant go onto the tray once the iced
  // coffee has served the first guest, whose coins are taken so that the
  // third guest sits down, and the tray goes to the third guest.
  const long start = 1400;
  play.Shot(start, dir + "/baked.png");
  play.Tap(start, kEspressoIcedCups);
  play.Tap(start + 5, kEspressoCups);
  play.Drag(start + 10, kEspressoBeans, kEspressoMachine);
  play.Drag(start + 30, kEspressoBeans, kEspressoIcedMachine);
  play.Shot(start + 90, dir + "/brewed.png");
  play.Drag(start + 260, kEspressoBeltEnd, kEspressoGuests[0]);
  play.Drag(start + 280, kEspressoPlace, kEspressoTray);
  play.Drag(start + 300, kEspressoOvenPlace, kEspressoTray);
  play.Shot(start + 318, dir + "/taken.png");
  play.Tap(start + 350, kEspressoTables[0]);
  play.Shot(start + 460, dir + "/again.png");
  play.Drag(start + 560, kEspressoTray, kEspressoGuests[0]);
  play.Shot(start + 620, dir + "/servedthird.png");
  const SRun run = RunHeadless(dir, {"--frames", std::to_string(start + 630), "--input", WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  auto at = [](SPoint p, SRgba c) { return SSpot{p.x, p.y, c}; };
  // The level starts with the baker beside the empty oven at work, its lamp
  // amber; by the first tap its croissant is in the oven and its lamp green.
  ExpectSpots(dir + "/kitchen.png", {at(kEspressoBaker, kEspressoBakerCasing), at(kEspressoBakerLamp, kEspressoLampBusy),
                                     at(kEspressoCroissant, kEspressoOvenLight)});
  ExpectSpots(dir + "/baked.png", {at(kEspressoCroissant, kEspressoCrust), at(kEspressoBakerLamp, kEspressoLampReady)});
  // The upgraded machine has brewed the coffee a second after its beans,
  // long before the first level's machine does.
  ExpectSpots(dir + "/brewed.png", {{kEspressoPlace.x, kEspressoRimY, kEspressoCoffee},
                                    {kEspressoPlace.x, kEspressoCupY, kEspressoCup}});
  // The croissant taken onto the tray beside the coffee, the baker has
  // started the next by itself, which lies in the oven a while later.
  ExpectSpots(dir + "/taken.png", {at(kEspressoTrayCup, kEspressoCup), at(kEspressoTrayCroissant, kEspressoCrust),
                                   at(kEspressoCroissant, kEspressoOvenLight), at(kEspressoBakerLamp, kEspressoLampBusy)});
  ExpectSpots(dir + "/again.png", {at(kEspressoCroissant, kEspressoCrust), at(kEspressoBakerLamp, kEspressoLampReady)});
  // The tray served the third guest.
  ExpectSpots(dir + "/servedthird.png", {at(kEspressoAboveTray, kEspressoCounter),
                                         {kEspressoGuests[0].x, 250, kEspressoWall},
                                         {kEspressoTables[0].x, kEspressoTables[0].y, kEspressoShine}});
  // The record keeps the oven in automatic mode and the machine upgraded.
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  const Ovenfly::SLocationSave& block = record->locations[kEspressoBar - 1];
  const Ovenfly::SApparatusSave* oven = EspressoEntry(block, kEspressoPastryOvenIndex);
  ASSERT_NE(oven, nullptr);
  EXPECT_NE(oven->flags[0] & Ovenfly::SAutomaticPart::kAutomaticMode, 0);
  const Ovenfly::SApparatusSave* machine = EspressoEntry(block, kEspressoCoffeeMakerIndex);
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->level, 1);
  int offerEnd = 0;
  for (int s = 0; s < Ovenfly::kSpecialOfferSlots; ++s)
    if (record->Slot(s).location == kEspressoBar)
      offerEnd = record->Slot(s).endTime;
  EXPECT_EQ(offerEnd, -1) << "the offer is no longer bought and on";
}

} // namespace
