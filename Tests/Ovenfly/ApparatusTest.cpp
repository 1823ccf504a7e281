/*
 * Checks what appliances have in common: reading their equipment element, upgrade records and the
 * level rule, prices and discounts, the factory table, and containers that hand records on to
 * children. An ApparatusXml lists attributes, outputs, upgrade records, child type and children in
 * that order; Parse reads it into a new appliance and ParseInto into an existing one. Outputs and
 * children are looked up by name while parsing, so they have to be made first. Levels are set
 * after parsing, because a level without a record is refused.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <tinyxml2.h>

#include "Src/Apparatus/Location18/ovLoc18Cooker.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovApparatusContainer.h"
#include "Src/Apparatus/ovAutoCooker.h"
#include "Src/Apparatus/ovAutoCookerCombiner.h"
#include "Src/Apparatus/ovBlender.h"
#include "Src/Apparatus/ovBlower.h"
#include "Src/Apparatus/ovCombiner.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Apparatus/ovDispenser.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Apparatus/ovHeapMachine.h"
#include "Src/Apparatus/ovMultiBlender.h"
#include "Src/Apparatus/ovMultiCooker.h"
#include "Src/Apparatus/ovSpawner.h"
#include "Src/Apparatus/ovWarmer.h"
#include "Src/Apparatus/Location15/ovLoc15WaffleCooker.h"
#include "Src/Apparatus/ovApparatusFactory.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Apparatus/ovTrashBin.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovRandom.h"
#include "Tests/Ovenfly/ApparatusTestSupport.h"
#include "Tests/Common/NullApparatusKind.h"

namespace {

using namespace Ovenfly;
using Tools::ApparatusXml;

TEST_F(ApparatusTest, AFreshApplianceIsIdleSafeAndHitOnlyAtItsUnsetCorner)
{
  NullApparatusKind apparatus("Grill", nullptr, 3, game.get(), game->GetDispatcher());
  EXPECT_STREQ(apparatus.GetName(), "Grill");
  // The null id passed to the constructor is stored as an empty string.
  EXPECT_EQ(apparatus.m_szNameId, "");
  EXPECT_EQ(apparatus.m_eApparatusState, APPARATUS_STATE_IDLE);
  EXPECT_EQ(apparatus.m_iRepairState, IApparatus::REPAIR_SAFE);
  // 10 is the level before any record has been read, so it must not be used as an index or taken
  // for a real upgrade.
  EXPECT_EQ(apparatus.m_iLevel, 10);
  EXPECT_EQ(apparatus.m_pcLocationData, location);
  // Until the rectangle is set it has no usable area: (2, 2) hits, but 0.01 to the left or 0.01
  // further down misses.
  EXPECT_TRUE(apparatus.HitTest({2.0f, 2.0f}));
  EXPECT_FALSE(apparatus.HitTest({1.99f, 2.0f}));
  EXPECT_FALSE(apparatus.HitTest({2.0f, 2.01f}));
  EXPECT_FALSE(apparatus.SetUpgradeLevel(0, true)) << "the base takes no level";
  // Starts at 0, so reading -1 afterwards proves that the unknown query wrote its answer.
  int value = 0;
  apparatus.GetInfoValue(&value, "Anything");
  EXPECT_EQ(value, -1);
  EXPECT_EQ(apparatus.OnTap({0, 0}, nullptr), CApparatus::kTapNotHandled);
}

TEST_F(ApparatusTest, TheSelectionRectangleIncludesItsEdges)
{
  NullApparatusKind apparatus("Grill", "", 3, game.get(), nullptr);
  apparatus.m_rcSelection[0] = 0.5f;  // right
  apparatus.m_rcSelection[1] = 0.25f; // bottom
  apparatus.m_rcSelection[2] = -0.5f; // left
  apparatus.m_rcSelection[3] = -0.25f; // top
  // Opposite corners count as inside. The outside points leave by 0.01 on one axis while the other
  // stays in range, so each axis is tested by itself.
  for (Vector2 inside : {Vector2{0.5f, 0.25f}, Vector2{-0.5f, -0.25f}, Vector2{0.0f, 0.0f}})
    EXPECT_TRUE(apparatus.HitTest(inside)) << inside.x << "," << inside.y;
  for (Vector2 outside : {Vector2{0.51f, 0.0f}, Vector2{0.0f, -0.26f}})
    EXPECT_FALSE(apparatus.HitTest(outside)) << outside.x << "," << outside.y;
}

TEST_F(ApparatusTest, UpgradeRecordsKeepFileOrderAndTheirDefaults)
{
  auto apparatus = Parse<CGenericApparatus>(
      {{{"Name", "Grill"}},
       {},
       {{{"Level", "2"}, {"CookingTime", "0"}, {"Count", "0"}, {"PlaceCount", "3"}},
        {{"Level", "0"}, {"CookingTime", "4.5"}, {"Count", "7"}, {"RepairCostCoins", "12"}, {"PreBurnTime", "1.5"},
         {"HidePlaceCountInKitchen", "true"}},
        {{"Level", "1"}, {"CostCoins", "100"}, {"CostGems", "3"}, {"RewardXP", "9"}}}});
  // The records are deliberately out of order in the element: an index into m_lUpgrades is not a
  // level. Use FindUpgrade to get the record of a level.
  ASSERT_EQ(apparatus->m_lUpgrades.size(), 3u);
  EXPECT_EQ(apparatus->m_lUpgrades[0]->Level, 2);
  EXPECT_EQ(apparatus->m_lUpgrades[1]->Level, 0);
  EXPECT_EQ(apparatus->m_lUpgrades[2]->Level, 1);
  // Parsing ends at level 0 although the first record is for level 2.
  EXPECT_EQ(apparatus->m_iLevel, 0);
  // Both maxima are taken over all the records; here they come from the first one, so neither is
  // simply the last value read.
  EXPECT_EQ(apparatus->m_iMaxLevel, 2);
  EXPECT_EQ(apparatus->m_iMaxPlaceCount, 3);

  const SApparatusUpgrade& two = *apparatus->m_lUpgrades[0];
  // A written "0" for CookingTime or Count reads as -1, the same as leaving it out, so a record
  // cannot express zero for these two.
  EXPECT_EQ(two.CookingTime, -1.0f);
  EXPECT_EQ(two.count, -1);
  EXPECT_EQ(two.RepairCostCoins, -1);
  EXPECT_EQ(two.BrokenTime, -1.0f);
  const SApparatusUpgrade& zero = *apparatus->m_lUpgrades[1];
  EXPECT_EQ(zero.CookingTime, 4.5f);
  EXPECT_EQ(zero.count, 7);
  EXPECT_EQ(zero.RepairCostCoins, 12);
  EXPECT_EQ(zero.PreBurnTime, 1.5f);
  // Unlike the fields above, a missing PlaceCount is 0 and not -1.
  EXPECT_EQ(zero.PlaceCount, 0) << "no PlaceCount";
  EXPECT_TRUE(zero.hidePlaceCount);
  EXPECT_EQ(zero.ExpirationTime, -1.0f);
  const SApparatusUpgrade& one = *apparatus->m_lUpgrades[2];
  EXPECT_EQ(one.CostCoins, 100);
  EXPECT_EQ(one.CostGems, 3);
  EXPECT_EQ(one.RewardXP, 9);
  EXPECT_EQ(one.newCoinPrice, -1);

  EXPECT_EQ(apparatus->GetBaseLevel(), 2) << "the first record's level";
  EXPECT_EQ(apparatus->GetHighestLevel(), 2);
  // The argument is a level, not a position: level 0 is the second record, with 4.5. Level 7 has
  // no record and gives -1.
  EXPECT_EQ(apparatus->GetCookTime(0), 4.5f);
  EXPECT_EQ(apparatus->GetCookTime(7), -1.0f);
}

TEST_F(ApparatusTest, AnApplianceWithoutRecordsTakesNoLevel)
{
  auto apparatus = Parse<CGenericApparatus>({{{"Name", "Grill"}}});
  EXPECT_EQ(apparatus->m_iLevel, 10);
  // Force does not help: without a record the call is refused and m_pcUpgrade stays null.
  EXPECT_FALSE(apparatus->SetUpgradeLevel(0, true)) << "level 0 has no record";
  EXPECT_EQ(apparatus->m_pcUpgrade, nullptr);
}

TEST_F(ApparatusTest, TheLevelRuleClearsOutsideTheRangeAndOnlyRisesUnlessForced)
{
  auto apparatus = ThreeLevels<CGenericApparatus>();
  EXPECT_TRUE(apparatus->SetUpgradeLevel(1, false));
  EXPECT_EQ(apparatus->GetUpgradeLevel(), 1);
  EXPECT_FALSE(apparatus->m_bMaxLevel);
  // False has two meanings. Here the request is turned down and level 1 stays in force; for a
  // level out of range, further down, the current level is lost as well.
  EXPECT_FALSE(apparatus->SetUpgradeLevel(1, false)) << "the same level without force";
  EXPECT_FALSE(apparatus->SetUpgradeLevel(0, false)) << "a lower level without force";
  EXPECT_EQ(apparatus->m_iLevel, 1);
  EXPECT_TRUE(apparatus->SetUpgradeLevel(0, true));
  EXPECT_EQ(apparatus->GetUpgradeLevel(), 0);

  EXPECT_TRUE(apparatus->UpgradeToNextLevel());
  EXPECT_TRUE(apparatus->UpgradeToNextLevel());
  EXPECT_EQ(apparatus->GetUpgradeLevel(), 2);
  // m_bMaxLevel follows the level: it was false at level 1 and is true once level 2, the highest,
  // is reached.
  EXPECT_TRUE(apparatus->m_bMaxLevel);
  EXPECT_FALSE(apparatus->UpgradeToNextLevel()) << "at the highest level";
  EXPECT_EQ(apparatus->GetUpgradeLevel(), 2);

  for (int outside : {-1, 3}) {
    EXPECT_FALSE(apparatus->SetUpgradeLevel(outside, true)) << outside;
    EXPECT_EQ(apparatus->m_iLevel, -1);
    EXPECT_EQ(apparatus->m_pcUpgrade, nullptr);
    // After clearing, GetUpgradeLevel answers 0, just as it does for a real level 0. To tell them
    // apart, look at m_iLevel, which is -1, or at m_pcUpgrade, which is null.
    EXPECT_EQ(apparatus->GetUpgradeLevel(), 0);
  }
}

TEST_F(ApparatusTest, PricesAreWorkedOutInSinglePrecision)
{
  struct Case {
    int costCoins;
    int percent; // SetDiscount; -1: SetNewPrice with newCoins
    int newCoins;
    int expectedPrice;
    int expectedPercent;
  };
  // Fractions go up: 999 less 20 percent is 799.2 and becomes 800. 1000 less 30 percent is
  // expected as 701, because single precision lands slightly above 700 before rounding; in the
  // same way a price of 700 gives 31 percent. Doing the sums in double could change these results.
  // A cost of 0 gives 0 percent rather than a division by zero.
  const Case cases[] = {
      {1000, 20, 0, 800, 20}, {999, 20, 0, 800, 20}, {1000, 30, 0, 701, 30}, {1000, 25, 0, 750, 25},
      {1000, -1, 750, 750, 25}, {1000, -1, 700, 700, 31}, {0, -1, 10, 10, 0},
  };
  for (const Case& c : cases) {
    auto apparatus =
        Parse<CGenericApparatus>({{{"Name", "Grill"}}, {}, {{{"Level", "0"}, {"CostCoins", std::to_string(c.costCoins)}}}});
    // Level -1 is no record's level, yet the discount reaches the record; a real level, as in the
    // next test, aims at that one record.
    if (c.percent >= 0)
      apparatus->SetDiscount(c.percent, -1);
    else
      apparatus->SetNewPrice(0, c.newCoins, 30);
    const SApparatusUpgrade& record = *apparatus->m_lUpgrades[0];
    EXPECT_EQ(record.newCoinPrice, c.expectedPrice) << c.costCoins << " " << c.percent << " " << c.newCoins;
    EXPECT_EQ(record.discountPercent, c.expectedPercent) << c.costCoins << " " << c.percent << " " << c.newCoins;
    EXPECT_TRUE(record.percentDiscount);
    EXPECT_EQ(record.discountedGemPrice, c.percent < 0) << "only a new price touches the gems";
  }
}

TEST_F(ApparatusTest, DiscountsAimAtOneLevelAndTheNextLevelQueriesReadThem)
{
  auto apparatus = ThreeLevels<CGenericApparatus>();
  // No level has been set yet, so there is no current record to count on from, and the price comes
  // from the first one.
  EXPECT_EQ(apparatus->GetNextLevelCoinPrice(true), 100) << "the first record without a current one";
  apparatus->SetUpgradeLevel(0, true);
  apparatus->SetDiscount(10, 2);
  EXPECT_FALSE(apparatus->HasNextLevelDiscount()) << "level 1 is next";
  // An untouched record reads -1, while a cleared one reads 0 further down, so both values mean
  // that there is no discount.
  EXPECT_EQ(apparatus->GetNextLevelDiscountPercent(), -1);
  // The arguments are level, coins and gems. Level 1 costs 200 coins and 5 gems, so 150 coins make
  // 25 percent off and the gems fall to 2.
  apparatus->SetNewPrice(1, 150, 2);
  EXPECT_TRUE(apparatus->HasNextLevelCoinDiscount());
  EXPECT_TRUE(apparatus->HasNextLevelGemDiscount());
  EXPECT_EQ(apparatus->GetNextLevelDiscountPercent(), 25);
  // True asks for the price with the discount applied, false for the regular one.
  EXPECT_EQ(apparatus->GetNextLevelCoinPrice(true), 150);
  EXPECT_EQ(apparatus->GetNextLevelCoinPrice(false), 200);
  EXPECT_EQ(apparatus->GetNextLevelGemPrice(true), 2);
  EXPECT_EQ(apparatus->GetNextLevelGemPrice(false), 5);
  apparatus->ClearDiscounts();
  EXPECT_FALSE(apparatus->HasNextLevelDiscount());
  EXPECT_EQ(apparatus->GetNextLevelDiscountPercent(), 0);
  // Level 2 had its own 10 percent from earlier, so clearing has to go through the records and not
  // just the next one.
  EXPECT_EQ(apparatus->FindUpgrade(2)->newCoinPrice, -1);
  apparatus->SetUpgradeLevel(2, false);
  EXPECT_EQ(apparatus->GetNextLevelCoinPrice(true), -1) << "no next record";
  EXPECT_EQ(apparatus->GetNextLevelDiscountPercent(), 0);
  // A level without a record is a fatal error here, whereas SetUpgradeLevel answers it with false.
  SR_EXPECT_FATAL(apparatus->SetNewPrice(7, 1, 1), "CApparatus::SetNewPrice 7 upgrade level doesn't exist");
}

TEST_F(ApparatusTest, TheElementNamesOutputsBaseIngredientAndClickTarget)
{
  // Ingredients and dishes have to exist before parsing; "Pizza" is never made and so drops out of
  // the outputs.
  CIngredient* meat = Ingredient("Meat");
  CIngredient* bun = Ingredient("Bun");
  CDish* burger = Dish("Burger", {meat, bun});
  CDish* steak = Dish("Steak", {meat});
  auto combiner = Parse<CGenericApparatus>({{{"Name", "Board"},
                                             {"SkipSave", "true"},
                                             {"BaseIngredient", "Meat"},
                                             {"Action", "Click"},
                                             {"TargetApparatus", "Grill"}},
                                            {{"Dish", "Burger"}, {"Dish", "Pizza"}, {"Ingredient", "Bun"}, {"Dish", "Steak"}}},
                                           2);
  EXPECT_TRUE(combiner->m_bSkipSave);
  EXPECT_EQ(combiner->m_pcBaseIngredient, meat);
  EXPECT_EQ(combiner->m_bClickAction, 1);
  EXPECT_EQ(combiner->m_szTargetName, "Grill");
  // Dishes and ingredients share one list and keep the order of the element.
  EXPECT_EQ(combiner->m_lOutputs, (std::vector<COutputItem*>{burger, bun, steak})) << "the unknown dish is skipped";
  EXPECT_EQ(combiner->m_pcLastOutput, steak);
  // The last output is the dish "Steak", so the flag is 0 even though an ingredient came just
  // before it.
  EXPECT_EQ(combiner->m_bLastOutputIngredient, 0);
  // Kind 2 enters itself as producer of its dishes, which the kinds in the loop below must not do.
  EXPECT_EQ(burger->m_pProducer, combiner.get());

  // Set to null explicitly, so a producer found later can only have come from parsing one of the
  // two kinds.
  Dish("Soup", {meat})->m_pProducer = nullptr;
  for (int kind : {3, 6}) {
    auto cooker = Parse<CGenericApparatus>({{{"Name", "Pot"}, {"Action", "click"}}, {{"Dish", "Soup"}}}, kind);
    EXPECT_EQ(location->FindDish("Soup")->m_pProducer, nullptr) << "cookers and warmers are no producers";
    EXPECT_EQ(cooker->m_bClickAction, 0) << "only Click, in that case";
  }
}

TEST_F(ApparatusTest, ADishWithoutTheNonOptionalBaseIngredientIsFatal)
{
  CIngredient* meat = Ingredient("Meat");
  Dish("Salad", {Ingredient("Leaf")});
  Dish("Steak", {meat});
  // The same dish without meat is accepted once BaseIngredientOptional is set.
  auto optional = Parse<CGenericApparatus>(
      {{{"Name", "Grill"}, {"BaseIngredient", "Meat"}, {"BaseIngredientOptional", "true"}}, {{"Dish", "Salad"}}});
  EXPECT_EQ(optional->m_lOutputs.size(), 1u);
  // "Steak" contains the base ingredient and passes; "Salad" then stops the parse, and the message
  // names both the ingredient and the dish.
  SR_EXPECT_FATAL(Parse<CGenericApparatus>({{{"Name", "Grill"}, {"BaseIngredient", "Meat"}},
                                            {{"Dish", "Steak"}, {"Dish", "Salad"}}}),
                  "\nParseEquipmentXML(): Meat doesn't exist in Salad");
}

TEST_F(ApparatusTest, RandomRangeIncludesBothEndsAndDrawsNothingForAnEmptyRange)
{
  // A fixed seed keeps the draws repeatable, so the check that 200 of them cover all four values
  // cannot fail by chance from run to run.
  SeedRandom(7);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i)
    seen.insert(RandomRange(1, 4));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
  // Learns the first number of this seed. The seed is then set again, and if either empty range
  // had used up a number, the final Random would give a later one.
  SeedRandom(7);
  const int first = Random();
  SeedRandom(7);
  EXPECT_EQ(RandomRange(5, 5), 5);
  // A reversed range gives its first bound back instead of failing or swapping the two.
  EXPECT_EQ(RandomRange(5, 3), 5);
  EXPECT_EQ(Random(), first) << "no number was drawn";
  // A range wider than the source never reaches its upper values.
  for (int i = 0; i < 2000; ++i)
    EXPECT_LE(RandomRange(0, 39999), 32767);
}

// Every row: its type name, kind, creator and the class it builds.
TEST_F(ApparatusTest, EveryFactoryRowBuildsItsClassWithItsKind)
{
  int containers = 0;
  for (const SApparatusFactoryEntry& row : g_ApparatusFactory) {
    const SApparatusFactoryEntry* found = FindApparatusFactoryEntry(row.type.c_str());
    ASSERT_EQ(found, &row) << row.type << " is found as itself, so no name repeats";
    // The one row without a creator: it can be found by name and has a kind, but its create must
    // not be called.
    if (row.type == "CoinsCollector") {
      EXPECT_EQ(row.kind, 22);
      EXPECT_FALSE(row.create);
      continue;
    }
    ASSERT_TRUE(row.create) << row.type;
    // No row uses kind 8 or 17, so neither can be built through the table.
    EXPECT_NE(row.kind, 8);
    EXPECT_NE(row.kind, 17);
    // The creator hands over ownership of the new appliance, hence the unique_ptr.
    std::unique_ptr<IApparatus> made(row.create("Name", "ID", row.kind, game.get(), game->GetDispatcher()));
    auto* apparatus = dynamic_cast<CApparatus*>(made.get());
    ASSERT_NE(apparatus, nullptr) << row.type;
    EXPECT_EQ(apparatus->m_iKind, row.kind) << row.type;
    EXPECT_STREQ(apparatus->GetName(), "Name");
    const bool container = row.kind == 10 || row.kind == 19;
    containers += container;
    // The kind decides the expected class, and dynamic_cast also accepts classes derived from it.
    // A kind without a branch falls through to CGenericApparatus, so a new kind with a class of
    // its own needs a branch here.
    if (container)
      EXPECT_NE(dynamic_cast<CApparatusContainer*>(apparatus), nullptr) << row.type;
    else if (row.kind == 3)
      EXPECT_NE(dynamic_cast<CCooker*>(apparatus), nullptr) << row.type;
    else if (row.kind == 1)
      EXPECT_NE(dynamic_cast<CHeap*>(apparatus), nullptr) << row.type;
    else if (row.kind == 2)
      EXPECT_NE(dynamic_cast<CCombiner*>(apparatus), nullptr) << row.type;
    else if (row.kind == 4)
      EXPECT_NE(dynamic_cast<CTrashBin*>(apparatus), nullptr) << row.type;
    else if (row.kind == 5)
      EXPECT_NE(dynamic_cast<CAutoCooker*>(apparatus), nullptr) << row.type;
    else if (row.kind == 20)
      EXPECT_NE(dynamic_cast<CLoc15WaffleCooker*>(apparatus), nullptr) << row.type;
    else if (row.kind == 15 || row.kind == 18)
      EXPECT_NE(dynamic_cast<CAutoCookerCombiner*>(apparatus), nullptr) << row.type;
    else if (row.kind == 6)
      EXPECT_NE(dynamic_cast<CWarmer*>(apparatus), nullptr) << row.type;
    else if (row.kind == 7)
      EXPECT_NE(dynamic_cast<CSpawner*>(apparatus), nullptr) << row.type;
    else if (row.kind == 13)
      EXPECT_NE(dynamic_cast<CHeapMachine*>(apparatus), nullptr) << row.type;
    else if (row.kind == 9)
      EXPECT_NE(dynamic_cast<CDispenser*>(apparatus), nullptr) << row.type;
    else if (row.kind == 11)
      EXPECT_NE(dynamic_cast<CBlower*>(apparatus), nullptr) << row.type;
    else if (row.kind == 12)
      EXPECT_NE(dynamic_cast<CBlender*>(apparatus), nullptr) << row.type;
    else if (row.kind == 14)
      EXPECT_NE(dynamic_cast<CMultiBlender*>(apparatus), nullptr) << row.type;
    else if (row.kind == 16)
      EXPECT_NE(dynamic_cast<CMultiCooker*>(apparatus), nullptr) << row.type;
    else if (row.kind == int(EApparatusKind::Loc18Cooker))
      EXPECT_NE(dynamic_cast<CLoc18Cooker*>(apparatus), nullptr) << row.type;
    else
      EXPECT_NE(dynamic_cast<CGenericApparatus*>(apparatus), nullptr) << row.type;
  }
  // Counted over the whole table: exactly two rows are of kind 10 or 19.
  EXPECT_EQ(containers, 2);
  struct Named {
    const char* type;
    int kind;
  };
  for (Named named : {Named{"Heap", 1}, Named{"Loc23AutoCooker", 5}, Named{"Loc17CookerCombiner", 18},
                      Named{"Loc32Trash", 4}, Named{"Loc36Grill", 3}})
    EXPECT_EQ(FindApparatusFactoryEntry(named.type)->kind, named.kind) << named.type;
  EXPECT_EQ(&g_ApparatusFactory[0], FindApparatusFactoryEntry("Heap"));
  EXPECT_EQ(g_ApparatusFactory[kApparatusFactoryRowCount - 1].type, "Loc36Grill");
  // Positions are part of the check: row 54 is restaurant 23 and row 55 is restaurant 22, so
  // sorting the table by name would fail here.
  EXPECT_EQ(g_ApparatusFactory[54].type, "Loc23AutoCooker") << "before Loc22AutoCooker";
  EXPECT_EQ(g_ApparatusFactory[55].type, "Loc22AutoCooker");
  // The lookup is case-sensitive, and an unknown, empty or null name gives null instead of a
  // default row.
  for (const char* unknown : {"heap", "Teleporter", ""})
    EXPECT_EQ(FindApparatusFactoryEntry(unknown), nullptr) << unknown;
  EXPECT_EQ(FindApparatusFactoryEntry(nullptr), nullptr);
}

// The equipment types of restaurants 22 to 36 by the kind each is read as.
TEST_F(ApparatusTest, EveryLaterRestaurantTypeHasARowOfItsKind)
{
  struct Kind {
    int kind;
    std::vector<const char*> types;
  };
  const Kind kinds[] = {
      {1, {"Loc22Heap", "Loc26SyrupHeap", "Loc27Heap", "Loc30Heap", "Loc33Heap"}},
      {2, {"Loc22Wrapper", "Loc24Combiner", "Loc25CookerCombiner", "Loc25SeasoningBoard", "Loc26Tabletop",
           "Loc27Combiner", "Loc27Wrapper", "Loc28Combiner", "Loc29Combiner", "Loc30GrillBasket", "Loc30Combiner",
           "Loc32Combiner", "Loc33Tabletop", "Loc35Wrapper", "Loc35Combiner", "Loc36Combiner", "Loc36Fridge"}},
      {3, {"Loc22CuttingBoard", "Loc22Cooker", "Loc23Boiler", "Loc23Cooker", "Loc23CuttingBoard",
           "Loc24CuttingBoard", "Loc24NoodleCooker", "Loc24RiceCooker", "Loc24Wok", "Loc25SodaMachine",
           "Loc26CandyPress", "Loc27ContactGrill", "Loc27Grill", "Loc27TzatzikiMaker", "Loc28Cooker", "Loc29Oven",
           "Loc30Grill", "Loc30SmoothieMachine", "Loc32TwoStepsCooker", "Loc32Cooker", "Loc35CuttingBoard",
           "Loc35Boiler", "Loc36TwoStepsCooker", "Loc36Cooker", "Loc36Grill"}},
      {4, {"Loc32Trash", "Loc33Trash"}},
      {5, {"Loc22AutoCooker", "Loc23AutoCooker", "Loc28Press", "Loc28Activator", "Loc28SoupMaker",
           "Loc29RollingPin", "Loc29TeaPot", "Loc30SoupMaker", "Loc32NachoMachine", "Loc33AutoCooker",
           "Loc33Grinder", "Loc33EspressoMachine", "Loc33Scoop", "Loc35Samovar"}},
      {6, {"Loc22Warmer", "Loc26Freezer", "Loc29FoodWarmer", "Loc30FoodWarmer"}},
      {7, {"Loc22Spawner", "Loc23Spawner", "Loc24Spawner", "Loc28Spawner", "Loc32Spawner", "Loc33MilkSteamer",
           "Loc36Spawner"}},
      {9, {"Loc33CreamDispenser", "Loc36Dispenser"}},
      {14, {"Loc26Blender", "Loc32MultiBlender"}},
      {15, {"Loc35AutoCooker", "Loc35AutoCookerCombiner"}},
      {18, {"Loc27SpawnerCombiner"}},
  };
  // Counts the names looked up, for comparison with the table at the end.
  size_t listed = 0;
  for (const Kind& kind : kinds)
    for (const char* type : kind.types) {
      const SApparatusFactoryEntry* row = FindApparatusFactoryEntry(type);
      ASSERT_NE(row, nullptr) << type;
      EXPECT_EQ(row->kind, kind.kind) << type;
      EXPECT_TRUE(row->create) << type;
      ++listed;
    }
  // Checks the other direction: the loop finds listed types that are missing from the table, and
  // this count finds rows that are missing from the list. A new row for restaurant 22 or later
  // therefore has to be added above as well.
  const size_t rows = std::count_if(std::begin(g_ApparatusFactory), std::end(g_ApparatusFactory),
                                    [](const SApparatusFactoryEntry& row) {
                                      // Skips "Loc" and reads the digits up to the first letter,
                                      // so "Loc22Heap" gives 22. The offset is applied before the
                                      // prefix is tested, so a type name needs at least three
                                      // characters.
                                      const int restaurant = std::atoi(row.type.c_str() + 3);
                                      return row.type.rfind("Loc", 0) == 0 && restaurant >= 22;
                                    });
  EXPECT_EQ(rows, listed) << "no row beyond the list";
}

TEST_F(ApparatusTest, AContainerPassesItsRecordsAndLevelsToItsChildren)
{
  auto* oven = Add(new CGenericApparatus("Oven", "", 3, game.get(), nullptr));
  auto* sink = Add(new CGenericApparatus("Sink", "", 3, game.get(), nullptr));
  // The oven is bought and the sink is left locked, which decides below whether a child gets a
  // record along with its level.
  oven->m_bBought = true;
  auto* counter = Add(new CApparatusContainer("Counter", "", 10, game.get(), nullptr));
  ApparatusXml xml{{{"Name", "Counter"}, {"ChildrenUpgradesSeparate", "true"}},
                   {},
                   {{{"Level", "0"}, {"CookingTime", "10"}, {"PlaceCount", "3"}},
                    {{"Level", "1"}, {"CookingTime", "5"}, {"PlaceCount", "3"}},
                    {{"Level", "2"}, {"CookingTime", "4"}, {"PlaceCount", "2"}}},
                   "Cooker",
                   {"Oven", "Nowhere", "Sink"}};
  ParseInto(*counter, xml);
  EXPECT_TRUE(counter->m_bChildrenUpgradesSeparate);
  EXPECT_TRUE(counter->m_bShowsChildren);
  // The child type "Cooker" becomes its factory kind, 3.
  EXPECT_EQ(counter->m_eChildKind, 3);
  EXPECT_EQ(counter->m_children, (std::vector<IApparatus*>{oven, sink})) << "the unknown child is skipped";
  // The children were parsed with no records of their own; all three come from the container's
  // element.
  EXPECT_EQ(oven->m_lUpgrades.size(), 3u) << "each child reads the container's records";
  EXPECT_EQ(sink->m_iMaxLevel, 2);

  EXPECT_TRUE(counter->SetUpgradeLevel(0, true));
  // Level 0 has 3 places and takes 10 seconds: 3 * 60 / 10 = 18 items a minute.
  EXPECT_FLOAT_EQ(counter->m_fItemsPerMinute, 18.0f);
  EXPECT_TRUE(counter->SetUpgradeLevel(2, false));
  EXPECT_EQ(counter->GetUpgradeLevel(), 2);
  EXPECT_EQ(oven->GetUpgradeLevel(), 2);
  EXPECT_EQ(sink->m_iLevel, 2) << "a locked child only takes the level";
  // A locked child can have a level without a record, so code that reads m_pcUpgrade has to allow
  // for null.
  EXPECT_EQ(sink->m_pcUpgrade, nullptr);
  // The refusal stops at the container, so the children keep level 2 as well.
  EXPECT_FALSE(counter->SetUpgradeLevel(1, false));
  EXPECT_EQ(oven->GetUpgradeLevel(), 2);
}

// Kinds with fixed per-place records keep to them whoever sets the places:
// their own element, or a container handing on its upgrades afterwards.
TEST_F(ApparatusTest, KindsWithFixedPlaceRecordsKeepToThemThroughAContainersUpgrades)
{
  // The first five types are expected to stay at 4 places whatever is parsed. "Cooker" is the
  // contrast: it follows the records and ends at 6.
  const struct {
    const char* type;
    int places;
  } cases[] = {{"MultiBlender", 4}, {"Loc15Blender", 4}, {"Loc15WaffleCooker", 4},
               {"Loc7CoffeeMaker", 4}, {"Loc21CoffeeMaker", 4}, {"Cooker", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const SApparatusFactoryEntry* row = FindApparatusFactoryEntry(c.type);
    ASSERT_NE(row, nullptr);
    // All the cases share one game and children are found by name, so each appliance needs a name
    // of its own.
    const std::string child = std::string(c.type) + "Child";
    auto* apparatus = dynamic_cast<CApparatus*>(
        Add(row->create(child.c_str(), "", row->kind, game.get(), game->GetDispatcher())));
    ASSERT_NE(apparatus, nullptr);
    // Asks for 2 places through the child's own element, before the container offers 6.
    ParseInto(*apparatus, {{{"Name", child}}, {}, {{{"Level", "0"}, {"PlaceCount", "2"}}}});
    const std::string name = std::string(c.type) + "Counter";
    auto* counter = Add(new CApparatusContainer(name.c_str(), "", 10, game.get(), nullptr));
    // Hands the container's record to the child: the cooker goes from 2 to 6 places, the fixed
    // kinds stay at 4.
    ParseInto(*counter, {{{"Name", name}}, {}, {{{"Level", "0"}, {"PlaceCount", "6"}}}, c.type, {child}});
    EXPECT_EQ(apparatus->m_iMaxPlaceCount, c.places);
    // A later element asks for 5. The cooker keeps 6, as the maximum does not fall, and the fixed
    // kinds still have 4.
    ParseInto(*apparatus, {{{"Name", child}}, {}, {{{"Level", "1"}, {"PlaceCount", "5"}}}});
    EXPECT_EQ(apparatus->m_iMaxPlaceCount, c.places) << "its own element";
  }
}

TEST_F(ApparatusTest, AContainerWithAnUnknownChildTypeKeepsItsDefaultKind)
{
  auto* counter = Add(new CApparatusContainer("Counter", "", 10, game.get(), nullptr));
  ParseInto(*counter, {{{"Name", "Counter"}}, {}, {}, "Spaceship", {}});
  // "Spaceship" has no factory row, so the container keeps kind 4 and parsing goes on without an
  // error.
  EXPECT_EQ(counter->m_eChildKind, 4);
  EXPECT_FALSE(counter->m_bChildrenUpgradesSeparate);
}

// Every kind builds a node per place, so a record with more places than any
// appliance has is refused by name.
TEST_F(ApparatusTest, AnUpgradeWithMorePlacesThanAnyApplianceHasIsRefusedNamingTheFile)
{
  // Set before parsing, because the error message is expected to name the equipment file by this
  // number, written with two digits as Loc05.
  game->m_iCurrentLocation = 5;
  // 64 is itself allowed; refusal starts above it.
  auto fits = Parse<CGenericApparatus>({{{"Name", "Grill"}}, {}, {{{"Level", "0"}, {"PlaceCount", "64"}}}});
  EXPECT_EQ(fits->m_iMaxPlaceCount, 64);
  // Refused while parsing, before a node could be built for each of the million places.
  SR_EXPECT_FATAL(Parse<CGenericApparatus>({{{"Name", "Grill"}}, {}, {{{"Level", "0"}, {"PlaceCount", "1000000"}}}}),
                  "Equipment_Loc05: Grill has PlaceCount 1000000, more than 64");
}

} // namespace
