/*
 * These tests check how the game writes appliances, ingredients, dishes, timers and rewards to the
 * save tables, mostly those of restaurant 3, and what it restores from them. Fake appliances and
 * ingredients supply the state, while real save records hold the tables, so a test reads the
 * result straight from the record. An entry is found by its saveIndex, the thing's index in the
 * restaurant, and -1 marks a free entry; position in the table and index are therefore often
 * different. The game must be bound to the records before it saves, and again whenever a test
 * makes a new game.
 */
#include <algorithm>
#include <cstring>

#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/SavedRecords.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;

// Hands out the offers a test puts in and notes each request to expire old ones, so the order of
// log lines shows when that happened.
class FakeOfferMachines : public FakePart<NullSpecialOfferMachines> {
public:
  using FakePart::FakePart;
  void ExpireOffers(int location) override { Note("ExpireOffers " + std::to_string(location)); }
  std::vector<SSpecialOffer> GetOffers() const override { return offers; }
  std::vector<SSpecialOffer> offers;
};

// The level screen with its level-start copy of the save record.
class LevelScreen : public FakeScreen {
public:
  using FakeScreen::FakeScreen;
  // Keeps nothing; it notes the id and level so that a test can count the calls.
  void KeepApparatusUpgrade(int id, int level) override
  {
    m_log.lines.push_back("Screen.Keep " + std::to_string(id) + " " + std::to_string(level));
  }
  // The screen stays the owner; the caller gets a borrowed pointer to the second record.
  SSaveData* GetLevelStartSave() override { return copy.get(); }
  std::unique_ptr<SSaveData> copy = std::make_unique<SSaveData>();
};

// The save tables of restaurant 3 written from a fake restaurant, with the
// records kept by a real save module.
class SaveTables : public KitchenTest {
protected:
  // Binds the records and selects restaurant 3. Init is not called here, so a test that needs it
  // calls it itself.
  void SetUp() override
  {
    KitchenTest::SetUp();
    records = std::make_unique<SavedRecords>(MakeTestDir("save_tables"));
    records->Bind(*game);
    game->m_iCurrentLocation = 3;
  }
  // The game is bound to the record data, so it is released and destroyed before the records go.
  void TearDown() override
  {
    if (game)
      game->ReleaseManagers();
    game.reset();
    records.reset();
    KitchenTest::TearDown();
  }

  SLocationSave& Block() { return *records->data->Location(3); }

  std::unique_ptr<SavedRecords> records;
};

// Of 22 appliances the first is skipped, which leaves indices 1 to 20 for entries 0 to 19 and no
// room for index 21. Entry 0 therefore describes appliance 1, and entry 1 describes appliance 2.
TEST_F(SaveTables, TwentyOfTwentyOneSavedAppliancesAreStoredWithTheirState)
{
  for (int i = 0; i < 22; ++i) {
    FakeApparatus* apparatus = Apparatus(("A" + std::to_string(i)).c_str());
    apparatus->level = 2;
    apparatus->baseLevel = 1;
    // Even indices are bought, so entry 0 (index 1) is a case not bought and entry 1 (index 2) a
    // bought one.
    apparatus->m_bBought = i % 2 == 0;
    apparatus->m_bShown = true;
  }
  appliances[0]->m_bSkipSave = true;
  appliances[1]->m_iUpgradeCounter = 2;
  appliances[1]->SetAutomaticFlags(0x13);
  // This state counts as broken too: entry 1, which belongs to this appliance, is saved with
  // broken set to 1.
  appliances[2]->m_iRepairState = IApparatus::REPAIR_BROKEN_UNAFFORDABLE;
  // Preset so that a value left alone can be told from one written as 0.
  Block().apparatus[0].broken = 1;

  game->SaveApparatusStates();
  const SApparatusSave* table = Block().apparatus;
  EXPECT_EQ(table[0].saveIndex, 1) << "the skipped appliance takes no entry";
  EXPECT_EQ(table[19].saveIndex, 20) << "the 21st saved appliance is lost";
  EXPECT_EQ(table[0].level, 2);
  EXPECT_EQ(table[0].baseLevel, 1);
  EXPECT_EQ(table[0].flags[0], 0x13);
  EXPECT_EQ(table[0].broken, 1) << "automatic mode leaves the broken byte as it was";
  EXPECT_EQ(table[0].bought, 0);
  EXPECT_EQ(table[0].shown, 1) << "not bought but shown";
  EXPECT_EQ(table[1].bought, 1);
  // m_bShown is set on each appliance, yet the bought one is saved with 0, so the byte depends on
  // both flags.
  EXPECT_EQ(table[1].shown, 0);
  EXPECT_EQ(table[1].broken, 1);
  EXPECT_EQ(std::vector<uint8_t>(table[0].upgradeSteps, table[0].upgradeSteps + 5),
            (std::vector<uint8_t>{1, 1, 1, 0, 0}))
      << "counter 2 sets bytes 55 to 57 only";
  // This appliance's counter was never set, and step 0 alone is marked.
  EXPECT_EQ(std::vector<uint8_t>(table[1].upgradeSteps, table[1].upgradeSteps + 5),
            (std::vector<uint8_t>{1, 0, 0, 0, 0}));

  // The appliance of index 21 finds no free entry.
  game->UpdateApparatusSaveData(true);
  // All 20 entries are taken by indices 1 to 20. A further update must neither push one out for
  // index 21 nor let in the skipped index 0.
  for (const SApparatusSave& entry : Block().apparatus) {
    EXPECT_NE(entry.saveIndex, 0);
    EXPECT_NE(entry.saveIndex, 21);
  }
}

// Covers the three ways in which the broken state travels: saving all states, saving one
// appliance's state and restoring. In each, the automatic appliance is passed over while the plain
// one is handled.
TEST_F(SaveTables, AnApplianceInAutomaticModeIsNeverSavedOrRestoredAsBroken)
{
  FakeApparatus* automatic = Apparatus("Auto");
  automatic->SetAutomaticFlags(SAutomaticPart::kAutomaticMode);
  automatic->m_iRepairState = IApparatus::REPAIR_BROKEN;
  FakeApparatus* plain = Apparatus("Plain");
  game->SaveApparatusStates();
  EXPECT_EQ(Block().apparatus[0].broken, 0);

  game->SaveApparatusBroken(automatic, true);
  game->SaveApparatusBroken(plain, true);
  EXPECT_EQ(Block().apparatus[0].broken, 0);
  EXPECT_EQ(Block().apparatus[1].broken, 1);

  // Forces a broken byte that saving would not have written, so that the restore has to ignore it
  // by itself.
  Block().apparatus[0].broken = 1;
  automatic->m_iRepairState = IApparatus::REPAIR_ARMED;
  game->RestoreBrokenAppliances();
  EXPECT_EQ(automatic->calls, std::vector<std::string>{});
  EXPECT_EQ(plain->calls, std::vector<std::string>{"Break"}) << "broken again without the event";
  EXPECT_TRUE(plain->IsBroken());
}

// Nothing has been saved before, so the first call takes free entry 0 and fills in index and level
// as well as the broken byte. The second call finds that entry again, and entry 1 stays free.
TEST_F(SaveTables, BrokenStatesOfUnsavedAppliancesTakeTheFirstFreeEntry)
{
  FakeApparatus* grill = Apparatus("Grill");
  FakeApparatus* heap = Apparatus("Heap");
  heap->portions = 7;
  location->heap = heap;
  grill->level = 3;
  game->ClearSaveDirty();
  game->SaveApparatusBroken(grill, true);
  EXPECT_TRUE(game->IsSaveDirty());
  EXPECT_EQ(Block().apparatus[0].saveIndex, 0);
  EXPECT_EQ(Block().apparatus[0].level, 3);
  EXPECT_EQ(Block().apparatus[0].broken, 1);
  // The heap's portions are written along with the broken state, although the call was about the
  // grill.
  EXPECT_EQ(Block().cupcakes, 7);
  game->SaveApparatusBroken(grill, false);
  EXPECT_EQ(Block().apparatus[0].broken, 0);
  EXPECT_EQ(Block().apparatus[1].saveIndex, -1);
  // A null appliance is accepted; the check is just that the call returns.
  game->SaveApparatusBroken(nullptr, true);
}

// A skipped ingredient takes no entry but keeps its index: Salt has index 2 and lands in entry 1.
// The new mark is stored as shown, the acknowledged mark as bought.
TEST_F(SaveTables, IngredientsAndDishesAreStoredByIndex)
{
  CIngredient* meat = Ingredient("Meat");
  SIngredientUpgrade first;
  first.Level = 1;
  meat->AddUpgrade(first);
  meat->SelectFirstUpgrade();
  meat->m_bNewMark = true;
  CIngredient* skipped = Ingredient("Skipped");
  skipped->m_bSkipSave = true;
  CIngredient* salt = Ingredient("Salt");
  salt->m_bAcknowledged = true;
  game->SaveIngredientUpgrades(false);
  const SIngredientSave* table = Block().ingredients;
  EXPECT_EQ(table[0].saveIndex, 0);
  EXPECT_EQ(table[0].level, 1);
  EXPECT_EQ(table[0].shown, 1);
  EXPECT_EQ(table[0].baseLevel, 1);
  EXPECT_EQ(table[1].saveIndex, 2);
  EXPECT_EQ(table[1].bought, 1);
  EXPECT_EQ(table[1].shown, 0);
  EXPECT_EQ(table[2].saveIndex, -1);

  location->dishes = {"Soup", "Steak"};
  // Steak is dish 1 but is placed in entry 4, so marking it must search by saveIndex. The result
  // is the dish index 1, not the entry number, and -1 for an unknown dish.
  Block().dishes[4].saveIndex = 1;
  EXPECT_EQ(game->MarkDishPrepared("Steak"), 1);
  EXPECT_EQ(Block().dishes[4].prepared, 1);
  EXPECT_EQ(game->MarkDishPrepared("Cake"), -1);
}

// Three timers end 500, 100 and 900 seconds from now. The stored name follows the earliest end,
// from SOFA to LAMP, and TABLE doesn't replace it. The earliest and latest ends are tracked apart,
// here +100 and +900.
TEST_F(SaveTables, TheEarliestNotifiedInteriorTimerKeepsItsName)
{
  STimeValue now;
  now.SetToGameTime();
  const STimeValue later{now.seconds + 500, 0};
  const STimeValue sooner{now.seconds + 100, 0};
  const STimeValue last{now.seconds + 900, 0};
  game->SaveTimedItem("SOFA", 4, 2, &now, &later, true);
  EXPECT_STREQ(records->data->textArrays[2], "SOFA");
  game->SaveTimedItem("LAMP", 5, 1, &now, &sooner, true);
  EXPECT_STREQ(records->data->textArrays[2], "LAMP");
  game->SaveTimedItem("TABLE", 6, 1, &now, &last, true);
  EXPECT_STREQ(records->data->textArrays[2], "LAMP") << "a later end leaves the earliest";
  EXPECT_EQ(records->data->earliestEnvUpgradeEnd, sooner.seconds);
  EXPECT_EQ(records->data->latestEnvUpgradeEnd, last.seconds);
  // Entries are filled in the order of saving, so LAMP with key 5 is in entry 1, although it ends
  // first.
  EXPECT_EQ(Block().envTimers[1].saveIndex, 5);
  EXPECT_EQ(Block().envTimers[1].end.seconds, sooner.seconds);

  // Once the earliest end has passed, a later one takes its place.
  records->data->earliestEnvUpgradeEnd = now.seconds - 10;
  // The recorded earliest end now lies 10 seconds in the past, so even an end 900 seconds away
  // replaces it and its name.
  game->SaveTimedItem("TABLE", 6, 1, &now, &last, true);
  EXPECT_STREQ(records->data->textArrays[2], "TABLE");
  // The same key reuses its entry; a start and end of null are 0.
  game->SaveTimedItem(nullptr, 6, 3, nullptr, nullptr, false);
  EXPECT_EQ(Block().envTimers[2].level, 3);
  EXPECT_EQ(Block().envTimers[2].end.seconds, 0);
}

// A name of 150 characters goes into a field of 100, which it fills completely. The first byte of
// the next field is set to 'z' beforehand to reveal a write past the end.
TEST_F(SaveTables, ALongTimerNameFillsTheFieldWithoutRunningPastIt)
{
  STimeValue now;
  now.SetToGameTime();
  const STimeValue end{now.seconds + 100, 0};
  const std::string name(150, 'x');
  records->data->textArrays[3][0] = 'z';
  game->SaveTimedItem(name.c_str(), 1, 1, &now, &end, true);
  // The length is passed explicitly because the full field has no terminating zero to stop at.
  EXPECT_EQ(std::string(records->data->textArrays[2], 100), std::string(100, 'x'));
  EXPECT_EQ(records->data->textArrays[3][0], 'z') << "the next field is untouched";
}

// Restaurants 1 to 6 are configured and 7 is not. Init sets the first flag to 1 for all six, the
// second to 1 for 3, 5 and 6 and to -1 for 1 and 4, and leaves restaurant 7 as it was.
TEST_F(SaveTables, InitWritesTheRestaurantFlagsOfEveryConfiguredRestaurant)
{
  Tools::GameConfigXml config;
  for (int nr = 1; nr <= 6; ++nr)
    config.locations.push_back({{"Nr", std::to_string(nr)}});
  SetConfig(config);
  // The parts are fixed when the game is made, so the old managers are released, a new game is
  // made without location data, and the records are bound to it.
  game->ReleaseManagers();
  SGameParts parts = AllParts();
  parts.locationData = nullptr;
  Make(true, std::move(parts));
  records->Bind(*game);
  // Copied by value before Init; a reference would show the values after it and prove nothing.
  const SLocationSave unconfigured = *records->data->Location(7);
  game->Init();
  struct Case {
    int nr, first, second;
  };
  const int before[] = {unconfigured.challengeAvailable, unconfigured.challengeWords[0]};
  for (const Case& c : {Case{1, 1, -1}, Case{3, 1, 1}, Case{4, 1, -1}, Case{5, 1, 1}, Case{6, 1, 1},
                        Case{7, before[0], before[1]}}) {
    EXPECT_EQ(records->data->Location(c.nr)->challengeAvailable, c.first) << c.nr;
    EXPECT_EQ(records->data->Location(c.nr)->challengeWords[0], c.second) << c.nr;
  }
}

// Writes the tables, drops the game and opens the records again, so the values checked have gone
// through the save module. A counter of 4 marks all five steps, which makes the last one,
// upgradeSteps[4], equal to 1.
TEST_F(SaveTables, TablesSurviveTheSaveModule)
{
  FakeApparatus* grill = Apparatus("Grill");
  grill->level = 4;
  grill->m_iUpgradeCounter = 4;
  grill->m_bBought = true;
  Ingredient("Meat")->m_bAcknowledged = true;
  game->SaveLevelProgressAll();
  EXPECT_TRUE(game->IsSaveDirty());
  records->Save();

  // The game goes before the records are opened again, since it is bound to the data that Open
  // replaces or refills.
  game->ReleaseManagers();
  game.reset();
  records->Open(true);
  // Stops the test if the record wasn't loaded; the checks below would otherwise say nothing about
  // the saved tables.
  ASSERT_TRUE(records->module->FindRecord(kSaveDataName)->loaded);
  const SLocationSave& block = *records->data->Location(3);
  EXPECT_EQ(block.apparatus[0].saveIndex, 0);
  EXPECT_EQ(block.apparatus[0].level, 4);
  EXPECT_EQ(block.apparatus[0].upgradeSteps[4], 1);
  EXPECT_EQ(block.apparatus[1].saveIndex, -1);
  EXPECT_EQ(block.ingredients[0].bought, 1);
}

// The four numbers are ingredient index, its level, appliance index and its level. {2, 3, 4, 2}
// thus gives ingredient 2 at level 3 and appliance 4 at level 2. Restaurant 5 isn't the current
// one, so its tables alone are changed.
TEST_F(SaveTables, ARewardUnlocksItsIngredientAndApplianceOnceUnlessTheWalletHasThem)
{
  server->rewards[5] = {2, 3, 4, 2};
  server->loggedIn = true;
  // Logged in and with the last argument false, the call leaves the tables untouched; with true it
  // fills them.
  game->GrantReward(0, 0, 0, 5, false);
  SLocationSave& other = *records->data->Location(5);
  EXPECT_EQ(other.ingredients[0].saveIndex, -1) << "the wallet grants it itself";

  game->GrantReward(0, 0, 0, 5, true);
  EXPECT_EQ(other.ingredients[0].saveIndex, 2);
  EXPECT_EQ(other.ingredients[0].level, 3);
  EXPECT_EQ(other.ingredients[0].baseLevel, 3);
  EXPECT_EQ(other.ingredients[0].unused1[0], -1);
  EXPECT_EQ(other.apparatus[0].saveIndex, 4);
  EXPECT_EQ(other.apparatus[0].level, 2);
  EXPECT_EQ(other.apparatus[0].baseLevel, 2);
  game->GrantReward(0, 0, 0, 5, true);
  // A repeated grant finds the index already stored and takes no second entry.
  EXPECT_EQ(other.ingredients[1].saveIndex, -1) << "once";
  EXPECT_EQ(other.apparatus[1].saveIndex, -1);

  // In the current restaurant's screen the things themselves take the levels.
  server->rewards[3] = {0, 2, 1, 3};
  CIngredient* cheese = Ingredient("Cheese");
  SIngredientUpgrade level2;
  level2.Level = 2;
  cheese->AddUpgrade(level2);
  // Takes index 0, so that Oven becomes index 1, the appliance named by the reward.
  Apparatus("Grill");
  FakeApparatus* oven = Apparatus("Oven");
  game->m_iCurrentAppStateKind = LocationScreen;
  game->GrantReward(0, 0, 0, 3, true);
  EXPECT_EQ(cheese->GetUpgradeLevel(), 2);
  EXPECT_EQ(oven->m_iStoredLevel, 3);
  EXPECT_EQ(oven->calls, std::vector<std::string>{"SetUpgradeLevel 3 forced"});
}

// Both records, the live one and the level-start copy, get the reward at once in either phase. The
// ingredient and the appliance themselves change at once only in phase 1; in phase 0 a refresh bit
// for the appliances is left pending instead.
TEST_F(SaveTables, ARewardInTheLevelScreenReachesItsLevelStartCopyAndWaitsWhileTheLevelRuns)
{
  CIngredient* cheese = Ingredient("Cheese");
  SIngredientUpgrade level2;
  level2.Level = 2;
  cheese->AddUpgrade(level2);
  Apparatus("Grill");
  FakeApparatus* oven = Apparatus("Oven");
  LevelScreen screen(log);
  game->m_pGameState = &screen;
  game->m_iCurrentAppStateKind = GameScreen;
  // The waiting case has to come first: once the second case has raised the cheese to level 2,
  // startLevel would no longer match. The second case uses restaurant 4, whose tables don't hold
  // the first reward.
  const struct {
    int location, phase;
    bool upgraded; // the ingredient and the appliance at once
    std::vector<std::string> ovenCalls;
    unsigned refreshes;
  } cases[] = {{3, 0, false, {}, ILocationData::REFRESH_CUPCAKES | ILocationData::REFRESH_APPARATUS},
               {4, 1, true, {"SetUpgradeLevel 3 forced"}, ILocationData::REFRESH_CUPCAKES}};
  const int startLevel = cheese->GetUpgradeLevel();
  for (const auto& c : cases) {
    // Both records start out equal, so the entries checked below must have been written to each of
    // them.
    std::memcpy(screen.copy.get(), records->data, sizeof(SSaveData));
    server->rewards[c.location] = {0, 2, 1, 3};
    game->m_iCurrentLocation = c.location;
    game->m_iLevelPhase = c.phase;
    oven->calls.clear();
    location->pendingRefreshes = 0;
    log.lines.clear();
    game->GrantReward(0, 0, 0, c.location, true);
    for (SSaveData* record : {records->data, screen.copy.get()}) {
      const SLocationSave& block = *record->Location(c.location);
      EXPECT_EQ(block.ingredients[0].saveIndex, 0) << c.location;
      EXPECT_EQ(block.ingredients[0].level, 2) << c.location;
      EXPECT_EQ(block.apparatus[0].saveIndex, 1) << c.location;
      EXPECT_EQ(block.apparatus[0].level, 3) << c.location;
    }
    EXPECT_EQ(cheese->GetUpgradeLevel(), c.upgraded ? 2 : startLevel) << "a running level waits";
    // The stored level is 3 even while the level runs; what differs is whether SetUpgradeLevel was
    // called.
    EXPECT_EQ(oven->m_iStoredLevel, 3);
    EXPECT_EQ(oven->calls, c.ovenCalls) << c.location;
    EXPECT_EQ(location->pendingRefreshes, c.refreshes) << c.location;
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Screen.Keep 1 3"), 1) << c.location;
  }
  // The screen is a local object, so the game must let go of it before it is destroyed.
  game->m_pGameState = nullptr;
}

// The offer {4, 1, 5} is for restaurant 4 from level 5. With highest level 3 it isn't available,
// with 5 it is. After that a saved slot for the same machine decides by its end time.
TEST_F(SaveTables, ASpecialOfferMachineIsAvailableFromItsLevelUntilItHasASavedState)
{
  game->ReleaseManagers();
  SGameParts parts = AllParts();
  FakeOfferMachines* machines = nullptr;
  parts.specialOfferMachines = [&](CGameData&) -> ISpecialOfferMachines* {
    return machines = new FakeOfferMachines(log, "Machines");
  };
  Make(true, std::move(parts));
  records->Bind(*game);
  // Set after Make, because the factory creates the fake and fills in the pointer while the game
  // is being made.
  machines->offers = {{4, 1, 5}, {6, 1, 1}};
  records->data->Location(4)->highestLevel = 3;
  log.lines.clear();
  EXPECT_FALSE(game->IsSpecialOfferMachineAvailable(4)) << "offered from level 5";
  // Asking for availability first expires old offers of that restaurant, and does so once.
  EXPECT_EQ(log.lines, std::vector<std::string>{"Machines.ExpireOffers 4"});
  records->data->Location(4)->highestLevel = 5;
  EXPECT_TRUE(game->IsSpecialOfferMachineAvailable(4));

  STimeValue now;
  now.SetToGameTime();
  // The slot carries the same 4 and 1 as the offer. Its end time of 0 is long past, so the machine
  // is no longer available although the level is reached.
  records->data->Slot(59) = {4, 1, 0, 0, 0};
  EXPECT_FALSE(game->IsSpecialOfferMachineAvailable(4)) << "its offer has ended";
  records->data->Slot(59).endTime = now.seconds + 600;
  EXPECT_TRUE(game->IsSpecialOfferMachineAvailable(4)) << "its offer runs";
  // No offer is listed for restaurant 5, so the answer is false without any saved state.
  EXPECT_FALSE(game->IsSpecialOfferMachineAvailable(5));
}

// The record data is there but the module passed is null. Saving then writes nothing: the entry
// keeps -1, where a saved grill would have put 0.
TEST_F(SaveTables, WithoutASaveModuleTheApplianceTablesStayUntouched)
{
  Apparatus("Grill");
  game->SetSaveData(records->data, records->tutorials, nullptr);
  game->SaveApparatusStates();
  EXPECT_EQ(Block().apparatus[0].saveIndex, -1);
}

} // namespace
