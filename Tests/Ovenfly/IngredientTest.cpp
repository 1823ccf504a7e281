/*
 * Checks how ingredients are read from XML, raised and lowered through upgrade levels, priced in
 * gems, and how they pull their dependants along. Each test builds ingredients and fake appliances
 * through the kitchen fixture, writes save entries straight into the block, then compares the
 * ingredient, the block, the refill table and the log. Upgrade events reach a recording handler
 * that is registered after the base fixture is up and removed before it goes down. The wood tests
 * build their ingredient on the stack, because they check a derived class with its own burn speed
 * table.
 */
#include <tinyxml2.h>

#include "Framework/Layout/ulEffectObject.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tools/GameXmlWriter.h"

namespace {

using namespace Ovenfly;

// The dispatcher and the recorded events work with plain ints, so the enum values are converted
// once here.
constexpr int kPre = int(EUserEventType::PreUpgradeIngredient);
constexpr int kPost = int(EUserEventType::UpgradeIngredient);

// Remembers which ingredient each upgrade event carried.
class UpgradeEvents : public Ulmara::IEventHandler {
public:
  // The id is stored before the argument is checked, so an event with a wrong argument still shows
  // up in ids but adds nothing to ingredients. The cast relies on the handler being registered for
  // the two upgrade events alone.
  void OnEvent(const Ulmara::SEvent* event) override
  {
    ids.push_back(event->id);
    const auto* arg = static_cast<const CUpgradeIngredientArg*>(event->args);
    // A failed ASSERT returns from OnEvent, which keeps the line below from reading the pointer
    // out of an argument of another kind.
    ASSERT_EQ(arg->m_iKind, CUpgradeIngredientArg::kKind);
    ingredients.push_back(arg->m_pIngredient);
  }
  std::vector<int> ids;
  std::vector<CIngredient*> ingredients;
};

class Ingredients : public KitchenTest {
protected:
  // The base fixture has to run first, because game and dispatcher are used right after it.
  // Restaurant 4 is the number that later appears in the expected "Server.Purchase 4 ..." lines.
  void SetUp() override
  {
    KitchenTest::SetUp();
    game->m_iCurrentLocation = 4;
    dispatcher.AddHandler(&events, kPre);
    dispatcher.AddHandler(&events, kPost);
  }
  void TearDown() override
  {
    // The handler is a member of the fixture, so it is taken out before the base class tears down
    // and before the member itself is destroyed.
    dispatcher.RemoveHandler(&events);
    KitchenTest::TearDown();
  }
  // Adds one record per level, each priced at 100 gems and earning income plus its own number.
  // Levels(bun, {0, 1, 2}, 10) therefore gives incomes of 10, 11 and 12, which the percentage
  // tests count on.
  static void Levels(CIngredient* ingredient, std::initializer_list<int> levels, int income = 0)
  {
    for (int level : levels) {
      SIngredientUpgrade upgrade;
      upgrade.Level = level;
      upgrade.IncomeCoins = income + level;
      upgrade.CostGems = 100;
      ingredient->AddUpgrade(upgrade);
      // The highest level is raised by hand along with the record, since these records do not come
      // through ParseXML. The order of the list does not matter because the larger value is kept.
      ingredient->m_iHighestLevel = std::max(ingredient->m_iHighestLevel, level);
    }
  }
  // A failed ASSERT leaves this helper but not the calling test, which then goes on with an
  // unparsed ingredient. The document is destroyed on return, so the later checks read what the
  // ingredient holds after its XML is gone.
  void Parse(CIngredient* ingredient, const char* xml)
  {
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(xml), tinyxml2::XML_SUCCESS);
    ingredient->ParseXML(document.RootElement());
  }

  UpgradeEvents events;
};

// The bun is created before the XML is parsed, since the dependency and the required ingredient
// are expected to resolve to that very object. The first dependency names something that does not
// exist, and the upgrade levels come unsorted as 0, 2, 1, 4.
TEST_F(Ingredients, ParsingReadsEveryPartInItsOrder)
{
  CIngredient* bun = Ingredient("Bun");
  Ovenfly::CIngredient* cupcake = Ingredient("Cupcake", true);
  Parse(cupcake, R"(<Ingredient SkipSave="true">
      <AppearenceDependency TargetName="Nothing"/>
      <AppearenceDependency TargetName="Bun"/>
      <DependantsList>
        <Dependant Type="Apparatus" Name="Grill"/>
        <Dependant Type="Ingredient" Name="Bun"/>
        <Dependant Type="Dish" Name="Burger"/>
      </DependantsList>
      <Upgrade Level="0" CostGems="5" RefillCostGems="70"/>
      <Upgrade Level="2" CostGems="7" CostCoins="30" IncomeCoins="4" DiscardCostCoins="2" RewardXP="9"
               PreExpirationTime="1.5" ExpirationTime="3.25" RefillCostGems="80"/>
      <Upgrade Level="1" RefillCostGems="60"/>
      <Upgrade Level="4" RefillCostGems="90"/>
      <RequiredIngredient Name="Bun"/>
    </Ingredient>)");
  EXPECT_TRUE(cupcake->m_bSkipSave);
  ASSERT_TRUE(cupcake->m_appearanceDependency.has_value());
  EXPECT_EQ(*cupcake->m_appearanceDependency, bun) << "the last element wins";
  ASSERT_EQ(cupcake->m_dependants.size(), 3u);
  EXPECT_EQ(cupcake->m_dependants[0].kind, SIngredientDependant::KIND_APPARATUS);
  EXPECT_EQ(cupcake->m_dependants[1].kind, SIngredientDependant::KIND_INGREDIENT);
  // A dependant type other than Apparatus or Ingredient is kept as KIND_OTHER with its name, not
  // dropped, which is why the list has three entries.
  EXPECT_EQ(cupcake->m_dependants[2].kind, SIngredientDependant::KIND_OTHER);
  EXPECT_EQ(cupcake->m_dependants[2].name, "Burger");
  ASSERT_EQ(cupcake->m_upgrades.size(), 4u);
  // The highest level is the largest Level attribute, not the number of records: four records
  // here, but a top of 4 with level 3 absent.
  EXPECT_EQ(cupcake->m_iHighestLevel, 4);
  // The record is looked up by its level number. Level 2 is the second element in the XML and
  // would be missed by a lookup that used the number as a position.
  const SIngredientUpgrade* two = cupcake->FindUpgrade(2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->CostGems, 7);
  EXPECT_EQ(two->CostCoins, 30);
  EXPECT_EQ(two->IncomeCoins, 4);
  EXPECT_EQ(two->DiscardCostCoins, 2);
  EXPECT_EQ(two->RewardXP, 9);
  EXPECT_FLOAT_EQ(two->PreExpirationTime, 1.5f);
  EXPECT_FLOAT_EQ(two->ExpirationTime, 3.25f);
  // The XML gives neither value, so both keep -1, which stands for "not given". The gem price test
  // below relies on -1 not being taken as a percentage.
  EXPECT_EQ(two->count, -1);
  EXPECT_EQ(two->discountPercent, -1);
  EXPECT_EQ(cupcake->m_pRequiredIngredient, bun);
  // Refill rows 1 to 3 take the levels' gem prices; levels 0 and 4 have no row.
  EXPECT_EQ(game->GetCupcakesRefill(1).costGems, 60);
  EXPECT_EQ(game->GetCupcakesRefill(2).costGems, 80);
  // Row 3 stays at 0 because the XML has no level 3 to fill it. Level 4's price of 90 must not
  // slip into it.
  EXPECT_EQ(game->GetCupcakesRefill(3).costGems, 0);

  // A plain ingredient leaves the refill table alone and has no dependency.
  CIngredient* patty = Ingredient("Patty");
  // The patty has a level 1 priced at 99, so row 1 would change from 60 to 99 if ingredients made
  // without the second argument also wrote to the table.
  Parse(patty, R"(<Ingredient><Upgrade Level="1" RefillCostGems="99"/></Ingredient>)");
  EXPECT_EQ(game->GetCupcakesRefill(1).costGems, 60);
  EXPECT_FALSE(patty->m_appearanceDependency.has_value());
  EXPECT_FALSE(patty->m_bSkipSave);
}

// Gain and burn speed are given in hundredths, and the ratio is gain divided by speed, cut to a
// whole number. For level 0 that is 0.6 / 0.2 = 3. Levels with no usable speed answer 0, so
// callers never see a division by zero.
TEST_F(Ingredients, WoodBurnsEachLevelAtItsOwnSpeed)
{
  CLoc18WoodIngredient wood("Wood", "WoodId", false, true, game.get());
  EXPECT_STREQ(wood.GetName(), "Wood");
  EXPECT_EQ(wood.m_sNameId, "WoodId");
  EXPECT_EQ(wood.m_eOutput, COutputItem::OUTPUT_INGREDIENT);
  EXPECT_EQ(wood.m_eServing, COutputItem::SERVING_OTHER);
  tinyxml2::XMLDocument document;
  ASSERT_EQ(document.Parse(R"(<Ingredient Type="Loc18WoodIngredient" TemperatureGain="60">
      <Upgrade Level="0"/><Upgrade Level="1"/><Upgrade Level="2"/>
      <BurnSpeeds>
        <Speed Level="0" BurnSpeed="20"/>
        <Speed Level="1" BurnSpeed="7.5"/>
        <Speed Level="9" BurnSpeed="5"/>
        <Speed Level="2" BurnSpeed=""/>
      </BurnSpeeds>
    </Ingredient>)"),
            tinyxml2::XML_SUCCESS);
  wood.ParseXML(document.RootElement());
  // The table runs from 0 to the highest upgrade level, here 0 to 2. The speed for level 9 lies
  // outside it and must neither be stored nor make the table grow.
  ASSERT_EQ(wood.m_burnSpeeds.size(), 3u);
  EXPECT_FLOAT_EQ(wood.m_fTemperatureGain, 0.6f);
  EXPECT_EQ(wood.GetLevelRatio(0, 0), 3);
  EXPECT_EQ(wood.GetLevelRatio(1, 0), 8) << "0.6 / 0.075, truncated";
  EXPECT_EQ(wood.GetLevelRatio(2, 0), 0) << "no speed given";
  EXPECT_EQ(wood.GetLevelRatio(9, 0), 0) << "outside the levels";
  CIngredient plain("Bun", nullptr, false, false, game.get());
  EXPECT_EQ(plain.GetLevelRatio(0, 0), 0);
  // A null name id becomes an empty string. The same plain ingredient also shows that the base
  // class answers 0 for the ratio.
  EXPECT_EQ(plain.m_sNameId, "");
}

// Sends the wood through the writer and back, so a change to the element or attribute names on one
// side alone fails here.
TEST_F(Ingredients, WoodWrittenByTheGameXmlWriterReadsBack)
{
  const Tools::XmlNode written{
      "Ingredient",
      {{"Name", "Wood"}, {"Type", "Loc18WoodIngredient"}, {"TemperatureGain", "40"}},
      {{"Upgrade", {{"Level", "0"}}, {}, {}},
       {"BurnSpeeds", {}, {{"Speed", {{"Level", "0"}, {"BurnSpeed", "10"}}, {}, {}}}, {}}},
      {}};
  tinyxml2::XMLDocument document;
  ASSERT_EQ(document.Parse(Tools::WriteIngredientsXml({written}).c_str()), tinyxml2::XML_SUCCESS);
  CLoc18WoodIngredient wood("Wood", "", false, true, game.get());
  // The writer wraps the ingredients in a root element, so ParseXML gets the child. The tests
  // above pass the root because there the ingredient is the root itself.
  wood.ParseXML(document.RootElement()->FirstChildElement("Ingredient"));
  EXPECT_FLOAT_EQ(wood.m_fTemperatureGain, 0.4f);
  ASSERT_EQ(wood.m_burnSpeeds.size(), 1u);
  EXPECT_EQ(wood.GetLevelRatio(0, 0), 4) << "0.4 / 0.1";
}

// Level 2147483647 is dropped while 1000 is kept, leaving two of the three records. The table then
// has 1001 entries, 0 to 1000, and its last one works: 0.6 / 0.2 = 3.
TEST_F(Ingredients, AnAbsurdUpgradeLevelIsIgnored)
{
  // It would have sized the wood's per-level table by its value.
  CLoc18WoodIngredient wood("Wood", "WoodId", false, true, game.get());
  tinyxml2::XMLDocument document;
  ASSERT_EQ(document.Parse(R"(<Ingredient TemperatureGain="60">
      <Upgrade Level="0"/><Upgrade Level="2147483647"/><Upgrade Level="1000"/>
      <BurnSpeeds><Speed Level="1000" BurnSpeed="20"/></BurnSpeeds>
    </Ingredient>)"),
            tinyxml2::XML_SUCCESS);
  wood.ParseXML(document.RootElement());
  EXPECT_EQ(wood.m_upgrades.size(), 2u);
  EXPECT_EQ(wood.m_iHighestLevel, 1000);
  EXPECT_EQ(wood.m_burnSpeeds.size(), 1001u);
  EXPECT_EQ(wood.GetLevelRatio(1000, 0), 3);
}

// Level 1 is set first so that there is something to clear. A result of false does not mean that
// nothing happened: after -1 the current upgrade is null, with or without force.
TEST_F(Ingredients, MinusOneLeavesNoLevelAndAnswersFalse)
{
  CIngredient* bun = Ingredient("Bun");
  Levels(bun, {0, 1});
  ASSERT_TRUE(bun->SetUpgradeLevel(1, false));
  EXPECT_FALSE(bun->SetUpgradeLevel(-1, false));
  EXPECT_EQ(bun->GetCurrentUpgrade(), nullptr);
  EXPECT_FALSE(bun->SetUpgradeLevel(-1, true));
  EXPECT_EQ(bun->GetCurrentUpgrade(), nullptr);
  EXPECT_FALSE(bun->SetUpgradeLevel(5, false)) << "no record of that level";
  EXPECT_EQ(bun->GetCurrentUpgrade(), nullptr);
}

// Walks one ingredient through a first upgrade, refused repeats, a forced repeat, the top level
// and an unloaded restaurant. The steps build on each other, so the request counts below depend on
// their order.
TEST_F(Ingredients, ForceReappliesTheCurrentLevel)
{
  CIngredient* bun = Ingredient("Bun");
  Levels(bun, {0, 1, 2}, 10);
  Block().baseIngredientIncome = 10.0f;
  Block().bestIngredientIncome = 12.0f;
  // Effects of level 1, of any level and of level 2.
  PlainResource files[3];
  Ulmara::Layout::CEffectObject effects[3] = {Ulmara::Layout::CEffectObject(nullptr),
                                              Ulmara::Layout::CEffectObject(nullptr),
                                              Ulmara::Layout::CEffectObject(nullptr)};
  // An effect applies when its number equals the level reached, and -1 matches every level.
  const int upgrades[3] = {1, -1, 2};
  for (int i = 0; i < 3; ++i) {
    AddText(effects[i], "IngredientState", "GetsUpgraded");
    AddInt(effects[i], "IngredientUpgrade", upgrades[i]);
    // Each effect gets its own counted resource, so m_iRequestCount tells which effects currently
    // hold their files.
    effects[i].m_pAsset->SetValue(&files[i]);
    bun->AddUpgradeEffect(&effects[i]);
  }
  Ulmara::Layout::CEffectObject other(nullptr);
  // This effect carries no "GetsUpgraded" state, so the ingredient must not take it in.
  bun->AddUpgradeEffect(&other);
  EXPECT_EQ(bun->m_upgradeEffects.size(), 3u) << "only effects that get upgraded";

  ASSERT_TRUE(bun->SetUpgradeLevel(1, false));
  EXPECT_EQ(events.ids, (std::vector<int>{kPre, kPost}));
  EXPECT_EQ(events.ingredients, (std::vector<CIngredient*>{bun, bun}));
  EXPECT_EQ(bun->GetUpgradeLevel(), 1);
  // Worked out as (11 - 10) / (12 - 10) = 50 percent, with 11 being level 1's income from Levels.
  EXPECT_FLOAT_EQ(Block().infoPercent, 50.0f) << "income 11 between 10 and 12";
  EXPECT_EQ(files[0].m_iRequestCount, 1);
  EXPECT_EQ(files[1].m_iRequestCount, 1);
  EXPECT_EQ(files[2].m_iRequestCount, 0);
  EXPECT_TRUE(effects[0].IsVisible());
  EXPECT_FALSE(effects[2].IsVisible());
  EXPECT_TRUE(game->IsSaveDirty());

  // Events and percentage are cleared so that the two refused calls can be seen to leave them
  // alone. Without force, neither the current level nor a lower one is applied.
  events.ids.clear();
  Block().infoPercent = 0.0f;
  EXPECT_FALSE(bun->SetUpgradeLevel(1, false));
  EXPECT_FALSE(bun->SetUpgradeLevel(0, false));
  EXPECT_TRUE(events.ids.empty());
  EXPECT_FLOAT_EQ(Block().infoPercent, 0.0f);

  ASSERT_TRUE(bun->SetUpgradeLevel(1, true));
  EXPECT_EQ(events.ids, (std::vector<int>{kPre, kPost}));
  EXPECT_FLOAT_EQ(Block().infoPercent, 50.0f);
  EXPECT_EQ(files[0].m_iRequestCount, 1) << "released and requested again";
  EXPECT_EQ(files[1].m_iRequestCount, 1);

  ASSERT_TRUE(bun->SetUpgradeLevel(2, false));
  EXPECT_TRUE(bun->m_bAtTopLevel);
  // Moving from level 1 to 2 releases the file of level 1 and requests that of level 2. The effect
  // for any level ends at one request, not two. The income of 12 now equals the upper bound,
  // giving 100 percent.
  EXPECT_EQ(files[0].m_iRequestCount, 0);
  EXPECT_EQ(files[1].m_iRequestCount, 1);
  EXPECT_EQ(files[2].m_iRequestCount, 1);
  EXPECT_FLOAT_EQ(Block().infoPercent, 100.0f);

  // Without a loaded restaurant no resources move.
  location->loaded = false;
  // Force is needed because level 0 lies below the current level 2. The level changes, but the
  // file of level 2 keeps its request.
  ASSERT_TRUE(bun->SetUpgradeLevel(0, true));
  EXPECT_EQ(files[2].m_iRequestCount, 1);
}

// The bun earns 11 at level 1. Equal bounds would divide by zero, and a bound of 0 counts as not
// set, so in those cases the stored 7 stays. Only 9 to 13 gives a result: (11 - 9) / (13 - 9) = 50
// percent.
TEST_F(Ingredients, EqualIncomeBoundsLeaveThePercentageAlone)
{
  CIngredient* bun = Ingredient("Bun");
  Levels(bun, {0, 1}, 10);
  const struct {
    float lo, hi, expected;
  } cases[] = {{10.0f, 10.0f, 7.0f}, {0.0f, 12.0f, 7.0f}, {10.0f, 0.0f, 7.0f}, {9.0f, 13.0f, 50.0f}};
  for (const auto& c : cases) {
    Block().infoPercent = 7.0f;
    Block().baseIngredientIncome = c.lo;
    Block().bestIngredientIncome = c.hi;
    // Force is needed from the second round on, when level 1 is already the current level and
    // would otherwise be refused.
    ASSERT_TRUE(bun->SetUpgradeLevel(1, true));
    EXPECT_FLOAT_EQ(Block().infoPercent, c.expected) << c.lo << " " << c.hi;
  }
}

// The level asked of the bun is passed on to its dependants even though the bun has no record for
// it. Appliances and ingredients are followed by name, while the KIND_OTHER entry and the unknown
// name produce no report.
TEST_F(Ingredients, DependantsFollowAndEachBoughtStepIsReported)
{
  CIngredient* sauce = Ingredient("Sauce");
  Levels(sauce, {0, 1, 2, 3});
  FakeApparatus* grill = Apparatus("Grill");
  FakeApparatus* oven = Apparatus("Oven");
  CIngredient* bun = Ingredient("Bun");
  Levels(bun, {0, 1});
  bun->m_dependants = {{SIngredientDependant::KIND_APPARATUS, "Grill"},
                       {SIngredientDependant::KIND_INGREDIENT, "Sauce"},
                       {SIngredientDependant::KIND_APPARATUS, "Oven"},
                       {SIngredientDependant::KIND_OTHER, "Grill"},
                       {SIngredientDependant::KIND_APPARATUS, "Missing"}};
  // Grill stored at 1 from its first level 1; the oven at 0 below its first
  // level 2; the sauce at 1 from its first level 0.
  Block().apparatus[3] = {};
  Block().apparatus[3].saveIndex = 0;
  Block().apparatus[3].level = 1;
  Block().apparatus[3].baseLevel = 1;
  Block().apparatus[5] = {};
  Block().apparatus[5].saveIndex = 1;
  Block().apparatus[5].level = 0;
  Block().apparatus[5].baseLevel = 2;
  Block().ingredients[2] = {};
  Block().ingredients[2].saveIndex = 0;
  Block().ingredients[2].level = 1;
  Block().ingredients[2].baseLevel = 0;

  log.lines.clear();
  EXPECT_FALSE(bun->SetUpgradeLevel(3, false)) << "the bun has no level 3";
  EXPECT_EQ(bun->GetCurrentUpgrade(), nullptr);
  EXPECT_EQ(grill->level, 3);
  EXPECT_EQ(oven->level, 3);
  EXPECT_EQ(sauce->GetUpgradeLevel(), 3);
  // A report names each stored level that was left behind, from the old one up to one below the
  // new: going from 1 to 3 reports 1 and 2. The oven has none because its stored 0 lies below its
  // first level 2.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Server.Purchase 4 apparatus Grill 1",
                                                 "Server.Purchase 4 apparatus Grill 2",
                                                 "Server.Purchase 4 ingredient Sauce 1",
                                                 "Server.Purchase 4 ingredient Sauce 2"}));
  EXPECT_EQ(Block().apparatus[3].level, 3);
  EXPECT_EQ(Block().apparatus[5].level, 3) << "updated without reports";
  EXPECT_EQ(Block().ingredients[2].level, 3);
  EXPECT_TRUE(events.ids.size() == 2u) << "only the sauce's own events";

  // A stored level above the new one is lowered without reports.
  log.lines.clear();
  grill->level = 0;
  Block().apparatus[3].level = 2;
  // Keeps the grill as the one dependant, so the log speaks for it alone.
  bun->m_dependants.resize(1);
  bun->SetUpgradeLevel(1, false);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(Block().apparatus[3].level, 1);
}

// Calls the catching up directly with four starts: already equal, above the new level, a normal
// rise, and below the first level. Only the normal rise is reported, 1 to 4 giving 1, 2 and 3, but
// the stored level ends at the new one in all four.
TEST_F(Ingredients, AnIngredientReportCatchesTheSavedLevelUpWithTheStepsBought)
{
  struct Case {
    int stored;
    int lowest;
    int level;
    std::vector<std::string> reports;
  };
  const Case cases[] = {
      {2, 0, 2, {}},
      {3, 0, 1, {}},
      {1, 1, 4, {"Server.Purchase 4 ingredient Sauce 1", "Server.Purchase 4 ingredient Sauce 2",
                 "Server.Purchase 4 ingredient Sauce 3"}},
      {0, 1, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " to " << c.level << " from " << c.lowest);
    SIngredientSave& entry = Block().ingredients[7];
    // Clearing the entry first keeps one case's values out of the next. The reference points into
    // the block, so the checks below read what the call stored.
    entry = {};
    entry.saveIndex = 5;
    entry.level = c.stored;
    entry.baseLevel = c.lowest;
    log.lines.clear();
    CatchUpSavedIngredient(*game, 5, c.level, "Sauce");
    EXPECT_EQ(log.lines, c.reports);
    EXPECT_EQ(entry.level, c.level);
  }
  CatchUpSavedIngredient(*game, 6, 3, "Sauce");
  EXPECT_EQ(Block().ingredients[7].level, 3) << "another index's entry stays";
  EXPECT_TRUE(log.lines.empty());
}

// A cupcake's price grows by the portions in the heap times the rise in gems per portion between
// two refill rows. For level 2 that is 12 x (2.5 - 2) = 6 on top of 100. Each row holds portions
// first and gems second.
TEST_F(Ingredients, GemPricesFollowTheRefillTableAndDiscounts)
{
  game->FindCupcakesRefill(1)[0] = {10, 20};  // 2 gems a portion
  game->FindCupcakesRefill(2)[0] = {20, 50};  // 2.5
  // Zero portions would make the price per portion a division by zero, so this row must lead to no
  // surcharge at all.
  game->FindCupcakesRefill(3)[0] = {0, 90};   // no portions
  FakeApparatus* heap = Apparatus("CupcakeHeap");
  heap->countLimited = true;
  heap->portions = 12;
  location->heap = heap;

  CIngredient* cupcake = Ingredient("Cupcake", true);
  Levels(cupcake, {0, 1, 2, 3});
  SIngredientUpgrade* three = cupcake->FindUpgrade(3);
  three->percentDiscount = true;
  three->discountPercent = 25;
  CIngredient* bun = Ingredient("Bun");
  Levels(bun, {0, 1, 2, 3});
  bun->FindUpgrade(3)->percentDiscount = true;
  bun->FindUpgrade(3)->discountPercent = 25;
  bun->FindUpgrade(2)->discountedGemPrice = true;
  bun->FindUpgrade(2)->discountedGems = 40;

  // A level without a record answers -1, not 0, so an unknown level cannot be taken for a free
  // one.
  EXPECT_EQ(cupcake->GetUpgradeCostGems(7, false), -1);
  EXPECT_EQ(bun->GetUpgradeCostGems(7, true), -1);
  EXPECT_EQ(cupcake->GetUpgradeCostGems(2, false), 106) << "12 x 0.5 more than level 1";
  EXPECT_EQ(cupcake->GetUpgradeCostGems(3, false), 100) << "level 3's row has no portions";
  EXPECT_EQ(cupcake->GetUpgradeCostGems(1, false), 100) << "level 0 has no row";
  // With the count no longer limited the portions stop mattering, so the later checks see the
  // plain 100 and the discounts alone.
  heap->countLimited = false;
  EXPECT_EQ(cupcake->GetUpgradeCostGems(2, false), 100);

  ASSERT_TRUE(cupcake->SetUpgradeLevel(2, false));
  EXPECT_TRUE(cupcake->HasNextLevelDiscount());
  // The 25 percent stands on level 3's record, the one after the current level 2, yet it lowers
  // the price asked for level 2: 100 - 25 = 75. Passing false leaves discounts out.
  EXPECT_EQ(cupcake->GetUpgradeCostGems(2, true), 75);
  EXPECT_EQ(cupcake->GetUpgradeCostGems(2, false), 100);
  ASSERT_TRUE(bun->SetUpgradeLevel(2, false));
  EXPECT_EQ(bun->GetUpgradeCostGems(3, true), 100) << "a plain ingredient never gets the percent";
  // A fixed discounted price works for a plain ingredient too and replaces the 100 outright.
  EXPECT_EQ(bun->GetUpgradeCostGems(2, true), 40);
  EXPECT_EQ(bun->GetUpgradeCostGems(2, false), 100);

  // A discount flag without a percent is no surcharge.
  three->percentDiscount = false;
  three->discountedGemPrice = true;
  three->discountPercent = -1;
  // If -1 were used as a percentage, the price would come out as 101.
  EXPECT_EQ(cupcake->GetUpgradeCostGems(2, true), 100);
}

// The ingredient has no unlock level of its own. It answers 0 until an appliance names it as its
// base; "Other" does not, so its 3 is ignored. With two appliances built on the bun, the toaster's
// 5 is the answer.
TEST_F(Ingredients, UnlockLevelComesFromTheApplianceBuiltOnIt)
{
  CIngredient* bun = Ingredient("Bun");
  EXPECT_EQ(bun->GetUnlockLevel(), 0);
  Apparatus("Other")->unlockLevel = 3;
  FakeApparatus* toaster = Apparatus("Toaster");
  toaster->base = bun;
  toaster->unlockLevel = 5;
  Apparatus("Second")->base = bun;
  EXPECT_EQ(bun->GetUnlockLevel(), 5);
}

} // namespace
