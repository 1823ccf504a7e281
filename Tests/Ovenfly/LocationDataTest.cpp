/*
 * Checks the real restaurant data object inside a central object whose other parts are fakes.
 * SetUp builds that pair, and each test then adds fake appliances and ingredients by hand, so no
 * file is read. The tests cover event subscriptions, look-ups by name, index and ingredient, the
 * cupcake heap and its refill price, and the discounts passed on to appliances. Look-ups of active
 * appliances read a separate list, so a test calls RebuildActiveApparatusList after changing what
 * is bought and before asking for them.
 */
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLocationLoader.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/KitchenFakes.h"

namespace {

using namespace Ovenfly;

// The real restaurant data of a central object whose other parts are fakes;
// appliances added to it are owned by it.
class LocationData : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    Tools::GameConfigXml config;
    config.refillUpgrades = {{{"Level", "1"}, {"Refill", "5"}, {"CostGems", "25"}}};
    SetConfig(config);
    SGameParts parts = AllParts();
    // A null part makes the central object build its own. If a fake stayed here, the cast below
    // would give null and the assertion would stop the test before its body.
    parts.locationData = nullptr;
    Make(true, std::move(parts));
    game->m_iCurrentLocation = 2;
    location = dynamic_cast<CLocationData*>(game->GetLocationData());
    ASSERT_NE(location, nullptr);
  }

  // Appliances count as bought unless the test says otherwise, so the next rebuild makes them
  // active. The returned pointer is borrowed and ends with the restaurant data.
  FakeApparatus* Add(const char* name, bool bought = true)
  {
    auto* apparatus = new FakeApparatus(name);
    apparatus->m_bBought = bought;
    // The size is read before the appliance is added, so it equals the position the appliance is
    // about to take: 0 for the first, 1 for the second. A repeated name gets a second node with
    // its own index.
    location->m_apparatusIndices.Insert(int(location->GetApparatusList().size()), name);
    location->AddApparatus(apparatus);
    return apparatus;
  }
  CIngredient* Ingredient(const char* name)
  {
    auto* ingredient = new CIngredient(name, "", true, false, game.get());
    location->AddIngredient(ingredient);
    return ingredient;
  }

  // Borrowed from the central object; it dangles once ReleaseManagers has run.
  CLocationData* location = nullptr;
};

// The program's central object, made without parts, has the real ones.
TEST_F(LocationData, TheCentralObjectMakesTheRealRestaurantDataAndLoader)
{
  // Lets go of the parts SetUp made. The location pointer is stale from here on, so the checks ask
  // the central object again.
  game->ReleaseManagers();
  Make(true);
  EXPECT_NE(dynamic_cast<CLocationData*>(game->GetLocationData()), nullptr);
  EXPECT_NE(dynamic_cast<CLocationLoader*>(game->GetRestaurantLoader()), nullptr);
}

TEST_F(LocationData, SubscribesItselfAndItsInteriorInOrderAndLetsGoWhenDeleted)
{
  // Comparing vectors checks the order of the ids as well as their presence.
  EXPECT_EQ(std::vector<int>(std::begin(CLocationData::kEvents), std::end(CLocationData::kEvents)),
            (std::vector<int>{44, 45, 43, 42, 64, 61, 63, 121, 124, 21}));
  EXPECT_EQ(std::vector<int>(std::begin(CEnvironmentData::kEvents), std::end(CEnvironmentData::kEvents)),
            (std::vector<int>{48, 38, 39, 40, 64, 102, 26, 112}));
  // Event 64 stands in both lists above and is written once here.
  const std::vector<int> all = {44, 45, 43, 42, 64, 61, 63, 121, 124, 21, 48, 38, 39, 40, 26};
  for (int id : all)
    EXPECT_TRUE(dispatcher.HasSubscribers(id)) << id;
  EXPECT_EQ(location->m_level.dispatcher, &dispatcher);
  // With an appliance present, the release below also has to delete a restaurant that is not
  // empty.
  Add("Grill");
  game->ReleaseManagers();
  for (int id : all)
    EXPECT_FALSE(dispatcher.HasSubscribers(id)) << id;
}

TEST_F(LocationData, LookUpsMatchExactNamesAndTheFirstEntryWins)
{
  FakeApparatus* grill = Add("Grill");
  grill->m_sAlternativeName = "BBQ";
  FakeApparatus* locked = Add("Oven", false);
  Add("Grill");
  location->RebuildActiveApparatusList();

  // The general look-up also accepts the alternative name. The active one does not, although this
  // grill is bought and in the active list.
  EXPECT_EQ(location->FindApparatus("BBQ"), grill);
  EXPECT_EQ(location->FindActiveApparatus("BBQ"), nullptr);
  EXPECT_EQ(location->FindApparatus("grill"), nullptr) << "letter case counts";
  EXPECT_EQ(location->FindApparatus("Oven"), locked);
  EXPECT_EQ(location->FindActiveApparatus("Oven"), nullptr);
  // The three calls of Add gave Grill 0, Oven 1 and Grill 2, and the smaller index is returned.
  EXPECT_EQ(location->GetApparatusIndex("Grill"), 0) << "the first node of a name twice";
  EXPECT_EQ(location->GetApparatusIndex("Nothing"), -1);
  EXPECT_EQ(location->GetApparatusAt(-1), nullptr);
  // The index leads to a name and the name to an appliance. So -1 is not refused as such: it gives
  // null above only because no node carried it.
  location->m_apparatusIndices.Insert(-1, "Oven");
  EXPECT_EQ(location->GetApparatusAt(-1), locked) << "a node may carry -1";
  EXPECT_EQ(location->GetDishIndex("Soup"), -1);
  EXPECT_EQ(location->FindIngredient(nullptr), nullptr);

  CIngredient* meat = Ingredient("Meat");
  // Both appliances now share one base ingredient. The grill comes first in the list and is found
  // even while hidden; the active look-up finds neither, as one is hidden and the other not
  // bought.
  locked->base = meat;
  grill->base = meat;
  grill->m_bHidden = true;
  EXPECT_EQ(location->FindApparatusByIngredient(meat), grill);
  EXPECT_EQ(location->FindApparatusByIngredient(nullptr), nullptr);
  EXPECT_EQ(location->FindActiveApparatusByIngredient(meat), nullptr) << "hidden, or not active";
  location->RebuildActiveApparatusList();
  EXPECT_TRUE(meat->m_bAvailable) << "the base ingredient of an active appliance is shown";
}

TEST_F(LocationData, CustomerTypeAndAlternativeLookUpsAreFatal)
{
  location->AddCustomerType("Chef", "ChefLayout", true, false, true, false);
  SCustomerType* chef = location->FindCustomerType("Chef");
  EXPECT_TRUE(chef->Manga);
  EXPECT_TRUE(chef->Child);
  EXPECT_EQ(chef->moodAnimations.size(), 4u);
  EXPECT_EQ(chef->upTransitions.size(), 3u);
  // An unknown name ends in a fatal error rather than a null result, so callers need no null check
  // but must ask for known types only.
  SR_EXPECT_FATAL(location->FindCustomerType("chef"), "Couldn't find chef type character layout");
  SR_EXPECT_FATAL(location->GetAlternative(chef), "Alternative for Chef not found");
}

TEST_F(LocationData, TheCupcakeHeapIsTheFirstActiveCountLimitedHeap)
{
  FakeApparatus* counter = Add("Counter");
  counter->countLimited = true; // not a heap
  FakeApparatus* heap = Add("Cupcakes", false);
  heap->m_iKind = IApparatus::KIND_HEAP;
  heap->countLimited = true;
  location->RebuildActiveApparatusList();
  // The heap has the right kind and limit but is not bought, so only the look-up over all
  // appliances sees it. Count and price then fall back to 0.
  EXPECT_EQ(location->FindCupcakeHeap(), nullptr);
  EXPECT_EQ(location->FindAnyCupcakeHeap(), heap);
  EXPECT_EQ(location->GetCupcakeCount(), 0);
  EXPECT_EQ(location->GetCupcakeRefillPrice(), 0);
  // No active heap is not the same as an empty one, so the answer is false although the count is
  // 0.
  EXPECT_FALSE(location->IsCupcakeHeapEmpty());

  heap->m_bBought = true;
  location->RebuildActiveApparatusList();
  EXPECT_EQ(location->FindCupcakeHeap(), heap);
  EXPECT_TRUE(location->IsCupcakeHeapEmpty());
  heap->portions = 3;
  EXPECT_EQ(location->GetCupcakeCount(), 3);
  EXPECT_FALSE(location->IsCupcakeHeapEmpty());
}

TEST_F(LocationData, TheRefillPriceTakesTheNextLevelsDiscountRoundedDown)
{
  FakeApparatus* heap = Add("Cupcakes");
  heap->m_iKind = IApparatus::KIND_HEAP;
  heap->countLimited = true;
  CIngredient* cupcake = Ingredient("Cupcake");
  heap->base = cupcake;
  SIngredientUpgrade first;
  first.Level = 1;
  SIngredientUpgrade second;
  second.Level = 2;
  cupcake->AddUpgrade(first);
  cupcake->AddUpgrade(second);
  // Puts the cupcake at level 1, which makes level 2 the next one, whose discount decides the
  // price.
  cupcake->SelectFirstUpgrade();
  location->RebuildActiveApparatusList();
  EXPECT_EQ(location->GetCupcakeRefillPrice(), 25);

  location->SetIngredientDiscount(10, "Cupcake", 2);
  // The refill costs 25 gems in the configuration set by SetUp; 10 percent off leaves 22.5, which
  // is cut to 22.
  EXPECT_EQ(location->GetCupcakeRefillPrice(), 22) << "floor of 22.5";
  EXPECT_EQ(cupcake->FindUpgrade(2)->discountPercent, 10);
  EXPECT_EQ(cupcake->FindUpgrade(1)->discountPercent, -1) << "only the level asked for";
}

TEST_F(LocationData, DiscountsAndPricesReachTheAppliancesByName)
{
  FakeApparatus* grill = Add("Grill");
  FakeApparatus* oven = Add("Oven");
  FakeApparatus* second = Add("Oven");
  // A null name addresses all three appliances, while a name reaches both that carry it. The item
  // offer differs: it stops at the first Oven, and an unknown name is ignored.
  location->SetApparatusDiscount(20, nullptr, -1);
  location->SetApparatusDiscount(30, "Oven", 2);
  location->SetApparatusItemOffer("Oven", 3, 100, 5);
  location->SetApparatusItemOffer("Nothing", 3, 100, 5);
  EXPECT_EQ(grill->calls, (std::vector<std::string>{"SetDiscount 20 -1"}));
  EXPECT_EQ(oven->calls, (std::vector<std::string>{"SetDiscount 20 -1", "SetDiscount 30 2", "SetNewPrice 3 100 5"}));
  EXPECT_EQ(second->calls, (std::vector<std::string>{"SetDiscount 20 -1", "SetDiscount 30 2"}));

  location->RebuildActiveApparatusList();
  // Drops the discount notes so that only the enabling calls are compared.
  grill->calls.clear();
  location->SetApparatusEnabled(false, nullptr, 2);
  location->SetApparatusEnabled(true, grill, 1);
  EXPECT_EQ(grill->calls, (std::vector<std::string>{"SetEnabled 0 2", "SetEnabled 1 1"}));
}

TEST_F(LocationData, TheCurrentLevelRaisesTheHighestOnly)
{
  struct Case {
    int highest, level, expected;
  };
  // Level 5 is below the highest level 7 and leaves it alone; above 3 it lifts the highest to 5.
  for (const Case& c : {Case{7, 5, 7}, Case{3, 5, 5}}) {
    location->m_iHighestLevel = c.highest;
    location->SetCurrentLevelNr(c.level);
    EXPECT_EQ(location->m_iLevelNr, c.level);
    EXPECT_EQ(location->m_iHighestLevel, c.expected);
    EXPECT_EQ(location->GetLastOpenLevelNr(), c.expected);
  }
  EXPECT_EQ(location->GetLocationNr(), 2);
}

TEST_F(LocationData, AutomaticModeIsReadFromTheSavedEntry)
{
  FakeApparatus* machine = Add("Machine");
  Add("Other");
  EXPECT_FALSE(location->IsApparatusAutomaticOn(machine));
  SLocationSave& block = *game->GetCurrentLocationSave();
  // The entry is found by its saveIndex, 0 for the machine added first, and not by its position 3
  // in the table.
  block.apparatus[3].saveIndex = 0;
  block.apparatus[3].flags[0] = 0x10;
  EXPECT_TRUE(location->IsApparatusAutomaticOn(machine));
  EXPECT_FALSE(location->IsApparatusAutomaticOn(nullptr));
  // The entry is still there, but restaurant 0 is now the current one, so the answer turns false.
  game->m_iCurrentLocation = 0;
  EXPECT_FALSE(location->IsApparatusAutomaticOn(machine));
}

} // namespace
