/*
 * Runs the real list of special offers against restaurant files the tests write, a save they
 * prepare and a clock they set. Loading a restaurant reads its file, checks the saved offer state
 * and makes a machine for each offer that hasn't ended. Expiring later changes the save but leaves
 * the machines in place, while clearing removes them and detaches them from the appliances. The
 * fixture describes a restaurant in memory, so a test edits that description first and then loads
 * it, either directly or through the restaurant's own refresh.
 */
#include <memory>
#include <string>

#include "Platform/System/Clock.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Game/ovSpecialOfferMachines.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/ApparatusTestSupport.h"

namespace {

using namespace Ovenfly;

// The clock source works in microseconds, while the save and the tests count in seconds.
constexpr int64_t kSecond = 1000000;
constexpr int kNow = 1700000000;
// The save files an offer under this type number, whereas the restaurant file spells out the
// type's name.
constexpr int kAutoCooker = int(EAutomaticMachineType::AutomaticAutoCooker);
constexpr int kHeapMachine = int(EAutomaticMachineType::AutomaticHeapMachine);

// Restaurant 1 with a grill that has an automatic part, the real offer list
// and a wall clock the test sets. Its file offers an automatic cooker for
// the grill and a heap machine.
class SpecialOfferMachines : public ApparatusTest {
protected:
  void SetUp() override
  {
    Platform::System::SetWallClockSource([this] { return wall * kSecond; });
    ApparatusTest::SetUp();
    Tools::ApparatusXml xml{{{"Name", "Grill"}}};
    xml.upgrades.push_back({{"Level", "0"}, {"CookingTime", "5"}});
    grill = Add(Parse<CGenericApparatus>(xml).release());
    // The automatic part is what a machine gets attached to in the refresh test.
    grill->AttachAutomaticPart("Grill", "");
    grill->SetUpgradeLevel(0, true);
    restaurant.levelCount = "12";
    // The first offer fills in its attributes and names a fryer that is never built; the second
    // gives nothing but its type, which shows the defaults.
    restaurant.specialOffers = {
        {{{"Type", "AutomaticAutoCooker"},
          {"NameID", "OFFER_GRILL"},
          {"GameLevel", "3"},
          {"CostCoins", "100"},
          {"CostCoinsSecond", "50"},
          {"CostGems", "20"},
          {"CostGemsSecond", "12"},
          {"RewardXP", "30"},
          {"DurationInHours", "2"},
          {"CookingTime", "6"},
          {"PlaceNr", "4"},
          {"HidePlaceCountInKitchen", "true"}},
         {"Grill", "Fryer"}},
        {{{"Type", "AutomaticHeapMachine"}}},
    };
  }
  void TearDown() override
  {
    ApparatusTest::TearDown();
    // Comes last because the source captures this fixture and the base class may still ask for the
    // time.
    Platform::System::SetWallClockSource(nullptr);
  }
  void AdjustParts(SGameParts& parts) override
  {
    // Puts the real list into the game and keeps a pointer to it, so that the tests can call it
    // directly.
    parts.specialOfferMachines = [this](CGameData& game) { return machines = new CSpecialOfferMachines(&game); };
  }

  // Writes the file anew each time, so changes a test makes to the description reach the list.
  void Load()
  {
    WriteXml("Loc01", "Loc01.xml", Tools::WriteRestaurantXml(restaurant));
    machines->Load(1);
  }
  SSaveData& Save() { return *game->GetSaveData(); }
  int Count() const { return int(machines->GetMachines(1).size()); }

  int64_t wall = kNow;
  Tools::RestaurantXml restaurant;
  CGenericApparatus* grill = nullptr;
  CSpecialOfferMachines* machines = nullptr;
};

TEST_F(SpecialOfferMachines, EachOfferOfTheRestaurantFileBecomesAMachineInFileOrder)
{
  Load();
  ASSERT_EQ(Count(), 2);
  SAutomaticMachine* first = machines->FindByLocation(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, machines->GetMachines(1)[0]) << "the first machine of the restaurant";
  EXPECT_EQ(first->typeName, "AutomaticAutoCooker");
  EXPECT_EQ(first->typeId, kAutoCooker);
  EXPECT_EQ(first->nameId, "OFFER_GRILL");
  EXPECT_EQ(first->gameLevel, 3);
  EXPECT_EQ(first->costCoins, 100);
  EXPECT_EQ(first->costCoinsSecond, 50);
  EXPECT_EQ(first->costGems, 20);
  EXPECT_EQ(first->costGemsSecond, 12);
  EXPECT_EQ(first->rewardXP, 30);
  // The file gives hours and the machine keeps seconds: 2 * 3600.
  EXPECT_EQ(first->duration, 7200);
  EXPECT_FLOAT_EQ(first->cookingTime, 6.0f);
  EXPECT_EQ(first->placeNr, 4);
  EXPECT_TRUE(first->hidePlaceCount);
  EXPECT_FALSE(first->hidePreparationTime);
  EXPECT_EQ(first->apparatusNames, (std::vector<std::string>{"Grill", "Fryer"}));

  auto* second = static_cast<SAutomaticMachine*>(machines->GetMachines(1)[1]);
  EXPECT_EQ(second->typeId, kHeapMachine);
  EXPECT_EQ(second->costGems, 0) << "missing attributes read as 0";
  EXPECT_FALSE(second->hidePlaceCount);
  EXPECT_TRUE(second->apparatusNames.empty());
  ASSERT_EQ(machines->GetOffers().size(), 2u);
  EXPECT_EQ(machines->GetOffers()[0].gameLevel, 3);
  EXPECT_EQ(machines->FindByLocation(2), nullptr);

  // The same file again, without a Clear in between, must not add its two offers a second time.
  Load();
  EXPECT_EQ(Count(), 2) << "a second load keeps one machine per offer";
  machines->Clear();
  EXPECT_EQ(Count(), 0);
}

TEST_F(SpecialOfferMachines, TheLevelCountIsStoredOnlyOverANegativeWord)
{
  // Just -1 gives way to the file's 12. A saved 0 is a real value and stays, as 5 does.
  for (int saved : {-1, 0, 5}) {
    machines->Clear();
    Save().Location(1)->mapLevelCount = saved;
    // Setting up the case may mark the save as changed; the flag has to tell what Load did.
    game->ClearSaveDirty();
    Load();
    EXPECT_EQ(Save().Location(1)->mapLevelCount, saved < 0 ? 12 : saved) << saved;
    EXPECT_EQ(game->IsSaveDirty(), saved < 0) << saved;
  }
}

TEST_F(SpecialOfferMachines, TheSavedOfferStateDecidesWhetherAMachineIsMade)
{
  // Keeps the automatic cooker alone, so the count is 0 or 1 and follows the one saved state.
  restaurant.specialOffers.resize(1);
  struct Case {
    int status; // -1: no slot
    int endTime;
    int machinesMade;
    int statusAfter;
  };
  // The end is exclusive: an offer with 10 seconds left still gets its machine, while one ending
  // exactly now gets none and is saved as stopped.
  const Case cases[] = {
      {-1, 0, 1, SSaveData::OfferNoSlot},
      {SSaveData::OfferRunning, kNow + 10, 1, SSaveData::OfferRunning},
      {SSaveData::OfferRunning, kNow, 0, SSaveData::OfferStopped},
      {SSaveData::OfferStopped, 0, 0, SSaveData::OfferStopped},
      {SSaveData::OfferMinus1, 0, 1, SSaveData::OfferMinus1},
  };
  for (const Case& c : cases) {
    machines->Clear();
    // Emptied before each case, so that the one with status -1 finds nothing left by the case
    // before it.
    Save().Slot(59) = {};
    if (c.status >= 0)
      Save().SetSpecialMachineOffer(1, kAutoCooker, c.endTime, c.status);
    Load();
    EXPECT_EQ(Count(), c.machinesMade) << c.status << " " << c.endTime - kNow;
    EXPECT_EQ(Save().GetSpecialMachineOfferStatus(1), c.statusAfter) << c.status << " " << c.endTime - kNow;
    if (c.machinesMade && c.status == SSaveData::OfferRunning) {
      EXPECT_EQ(machines->FindByLocation(1)->endTime, c.endTime) << "the machine reads the running offer";
    }
  }
}

TEST_F(SpecialOfferMachines, ExpiringEndsOnlyRunningOffersWhoseTimeIsOverAndKeepsTheMachines)
{
  restaurant.specialOffers.resize(1);
  Load();
  // Saved after loading, so the machine already exists when its offer runs out.
  Save().SetSpecialMachineOffer(1, kAutoCooker, kNow + 60, SSaveData::OfferRunning);
  machines->ExpireOffers(1);
  EXPECT_EQ(Save().GetSpecialMachineOfferStatus(1), SSaveData::OfferRunning) << "a minute left";
  // Exactly the end time, which already counts as over.
  wall = kNow + 60;
  machines->ExpireOffers(2);
  EXPECT_EQ(Save().GetSpecialMachineOfferStatus(1), SSaveData::OfferRunning) << "another restaurant's expiry";
  // With -1 the expiry isn't limited to one restaurant, so it reaches restaurant 1, which the call
  // for restaurant 2 passed by.
  machines->ExpireOffers(-1);
  EXPECT_EQ(Save().GetSpecialMachineOfferStatus(1), SSaveData::OfferStopped);
  EXPECT_EQ(Save().GetSpecialMachineOfferEndTime(1, kAutoCooker), 0);
  // Loading would make no machine for a stopped offer, but expiry doesn't take away one that is
  // already there.
  EXPECT_EQ(Count(), 1);
}

TEST_F(SpecialOfferMachines, TheRestaurantsRefreshAttachesItsMachinesToTheAppliancesUntilTheyAreCleared)
{
  // Writes the file without loading it; the refresh is what has to read it.
  WriteXml("Loc01", "Loc01.xml", Tools::WriteRestaurantXml(restaurant));
  location->AddPendingRefresh(ILocationData::REFRESH_AUTOMATIC);
  location->ApplyPendingChanges();
  ASSERT_EQ(Count(), 2);
  // The link runs both ways: the grill's part points to the machine and the machine lists the
  // grill.
  EXPECT_EQ(grill->GetAutomaticPart()->machine, machines->FindByLocation(1));
  EXPECT_EQ(machines->FindByLocation(1)->attached, (std::vector<CApparatus*>{grill})) << "the fryer is no appliance";

  location->AddPendingRefresh(ILocationData::REFRESH_AUTOMATIC);
  location->ApplyPendingChanges();
  EXPECT_EQ(Count(), 2) << "the machines are read once";

  // Destroying the machines without this detaching would leave the grill's part with a dangling
  // pointer.
  machines->Clear();
  EXPECT_EQ(grill->GetAutomaticPart()->machine, nullptr) << "no part keeps a machine that is gone";
}

} // namespace
