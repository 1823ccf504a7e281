/*
 * Checks the path from layout objects to the pictures in a customer's bubble. Build sorts the
 * objects by request count, place and appliance into placements; SelectVariants picks the object
 * that fits an ingredient's level; a customer's state then turns open requests into visuals
 * through those placements. Resource requests, discounts and the new layout after a change of
 * scale are tested on their own. The appliance index that the lookups take follows the order in
 * which SetUp creates the appliances.
 */
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovRequestBubble.h"
#include "Tests/Ovenfly/CustomerFixtures.h"

namespace {

using namespace Ovenfly;
using Tools::SLayoutObject;
using Ulmara::Layout::IObject;

// At namespace scope because the log sink is a lambda without captures and can reach nothing
// local. It is cleared before use, as lines would otherwise stay from one run to the next.
std::vector<std::string> g_logLines;

// Restaurant 4 with an oven (index 0), a grill (1) and a pot (2), and a
// bun with upgrade levels 1 to 3.
class RequestBubbles : public RestaurantTest {
protected:
  void SetUp() override
  {
    RestaurantTest::SetUp();
    bun = Ingredient("Bun", {1, 2, 3});
    patty = Ingredient("Patty", {0, 1});
    cheese = Ingredient("Cheese");
    oven = Apparatus("Oven");
    grill = Apparatus("Grill", patty);
    pot = Apparatus("Pot");
  }

  // The root object of a loaded layout by name.
  static IObject* Find(Ulmara::CResourceLayout2D* layout, const char* name)
  {
    // Objects may have no name, so the pointer is tested before a string is made from it. The
    // first match wins; null means none was found.
    for (IObject* object : layout->GetLayout()->GetRoot()->GetChildren())
      if (object->GetName() && std::string(object->GetName()) == name)
        return object;
    return nullptr;
  }
  // A layout "Top" holding one scene over "Layout2D:<inner>".
  IObject* SceneOver(const std::string& inner)
  {
    Ulmara::CResourceLayout2D* top = Layout(inner + "Top", {Scene("Holder", inner)});
    IObject* scene = Find(top, "Holder");
    EXPECT_NE(dynamic_cast<Ulmara::Layout::CSceneObject*>(scene)->GetLayout(), nullptr);
    return scene;
  }
  static IObject* Child(IObject* scene, size_t i)
  {
    return dynamic_cast<Ulmara::Layout::CSceneObject*>(scene)->GetLayout()->GetRoot()->GetChildren()[i];
  }
  // Hides the base fixture's Dish, which makes a CDish, so the tests below write
  // RestaurantTest::Dish for that one. A null place leaves RequestPlace out altogether, which
  // Build treats differently from a place out of range.
  static SLayoutObject Dish(const char* name, const char* place, const char* apparatus,
                            std::vector<Tools::SLayoutProperty> more = {})
  {
    std::vector<Tools::SLayoutProperty> properties = {{"Apparatus_Loc04", "string", apparatus}};
    if (place)
      properties.push_back({"RequestPlace", "string", place});
    properties.insert(properties.end(), more.begin(), more.end());
    return Sprite(name, properties);
  }

  CIngredient* bun = nullptr;
  CIngredient* patty = nullptr;
  CIngredient* cheese = nullptr;
  FakeApparatus* oven = nullptr;
  FakeApparatus* grill = nullptr;
  FakeApparatus* pot = nullptr;
};

TEST_F(RequestBubbles, BuildSortsDishObjectsIntoTheNineMaps)
{
  Layout("PizzaParts", {Sprite("Base"), Sprite("Slot", {{"IngredientPosition", "int", "0"}})});
  Layout("Dishes",
         {Dish("A", "2/3", "Grill"),
          Dish("B", "1/1", "Oven", {{"Ingredient_Loc04", "string", "Bun"}, {"IngredientUpgrade", "int", "1"}}),
          Dish("C", "1/1", "Oven", {{"Ingredient_Loc04", "string", "Bun"}, {"IngredientUpgrade", "int", "2"}}),
          Dish("D", "1/1", "Oven"), Dish("E", nullptr, "Oven"), Dish("F", "4/1", "Oven"),
          Scene("Pizza", "PizzaParts",
                {{"RequestPlace", "string", "1/2"}, {"Apparatus_Loc04", "string", "Oven"}}),
          Dish("G", "1/1", "Fryer"), Dish("H", "2/1", "Grill")});
  IObject* dishes = SceneOver("Dishes");
  CRequestBubble& bubble = location->m_dishBubble;
  g_logLines.clear();
  Platform::System::SetLogSink([](const char* line) { g_logLines.emplace_back(line); });
  bubble.Build(dishes);
  Platform::System::SetLogSink(nullptr);

  // Only F, at place 4 of 1, is logged. E has no place at all and is passed over in silence,
  // though both are still collected.
  EXPECT_EQ(g_logLines.size(), 1u) << "the place outside the bubble";
  // With three places to a row the index is (3 - 1) × 3 + (2 - 1) = 7. The text puts the place
  // first and the request count second, FindPlacement the other way round.
  EXPECT_EQ(bubble.GetMap(7).size(), 1u) << "2/3 is row 3, column 2";
  ASSERT_NE(bubble.FindPlacement(3, 2, 1), nullptr);
  EXPECT_EQ(bubble.FindPlacement(3, 2, 1)->current, Child(dishes, 0));

  // B, C and D share one place and appliance and so one placement. D names no ingredient and
  // becomes the default; the other two become variants in layout order.
  CRequestBubble::SPlacement* first = bubble.FindPlacement(1, 1, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->current, Child(dishes, 3));
  EXPECT_EQ(first->defaultObject, Child(dishes, 3));
  EXPECT_EQ(first->variants, (std::vector<IObject*>{Child(dishes, 1), Child(dishes, 2)}));
  EXPECT_TRUE(bubble.m_bHasVariants);

  CRequestBubble::SPlacement* pizza = bubble.FindPlacement(2, 1, 0);
  ASSERT_NE(pizza, nullptr);
  EXPECT_EQ(pizza->current, Child(dishes, 6));
  EXPECT_TRUE(pizza->hasIngredientPosition) << "from an object below the scene";
  EXPECT_FALSE(first->hasIngredientPosition);

  // The missing fryer stops the build: H is neither sorted nor collected.
  EXPECT_EQ(bubble.FindPlacement(1, 2, 1), nullptr);
  EXPECT_EQ(bubble.m_layoutObjects.size(), 9u) << "A to F, the pizza's two parts and G";
  EXPECT_EQ(bubble.FindPlacement(0, 1, 0), nullptr);
  EXPECT_EQ(bubble.FindPlacement(1, 4, 0), nullptr);

  // Variants follow the ingredient's level; without one the default shows.
  const std::pair<int, IObject*> levels[] = {{2, Child(dishes, 2)}, {1, Child(dishes, 1)}, {3, Child(dishes, 3)}};
  // first points to the bubble's own placement and can be kept across the loop, because
  // SelectVariants swaps the current object inside it. Level 3 has no variant, so D shows again.
  for (const auto& [level, shown] : levels) {
    bun->SetUpgradeLevel(level, true);
    bubble.SelectVariants();
    EXPECT_EQ(first->current, shown) << level;
  }

  // Delegates reach every map that has the appliance.
  struct Layouter : CRequestBubble::DishLayoutDelegate {
    void LayoutDish(SRequestVisual&) override {}
  } layouter;
  // Index 0 is the oven, which has placements in two maps; the grill's placement stays without a
  // delegate. After the Clear below, first and pizza must not be used any more.
  bubble.SetDishLayoutDelegate(0, &layouter);
  EXPECT_EQ(first->delegate, &layouter);
  EXPECT_EQ(pizza->delegate, &layouter);
  EXPECT_EQ(bubble.FindPlacement(3, 2, 1)->delegate, nullptr);

  bubble.Clear();
  EXPECT_TRUE(bubble.m_layoutObjects.empty());
  EXPECT_EQ(bubble.FindPlacement(1, 1, 0), nullptr);
}

TEST_F(RequestBubbles, RequestsHoldOnePerCallForObjectsOfTheCurrentLevel)
{
  auto* ding = new PlainResource();
  Ulmara::CResourceManager::GetInstance()->AddResource("Sound:Ding", ding);
  auto sound = [](const char* name, std::vector<Tools::SLayoutProperty> properties) {
    return Object("Sound", 7, name, std::move(properties), Tools::SoundRecord("Sound:Ding"));
  };
  Layout("Frame", {sound("Edge", {})});
  Layout("Plates", {sound("Level1", {{"Ingredient_Loc04", "string", "Bun"}, {"IngredientUpgrade", "int", "1"}}),
                    sound("Level2", {{"Ingredient_Loc04", "string", "Bun"}, {"IngredientUpgrade", "int", "2"}}),
                    sound("Any", {{"Ingredient_Loc04", "string", "Bun"}, {"IngredientUpgrade", "int", "-1"}}),
                    sound("Cheese", {{"Ingredient_Loc04", "string", "Cheese"}}),
                    sound("Plain", {})});
  CRequestBubble& bubble = location->m_cupcakeBubble;
  // Base objects are kept apart: Edge is requested without naming an ingredient, but does not
  // count among the five m_layoutObjects. Plain, built from Plates and also without an ingredient,
  // is collected and yet not requested.
  bubble.AddBaseObjects(SceneOver("Frame"));
  bubble.Build(SceneOver("Plates"));
  ASSERT_EQ(bubble.m_layoutObjects.size(), 5u);
  // Cheese names no level it could miss; being unavailable is what keeps it out. Level2 stays out
  // because the bun is at level 1, and -1 fits whatever level the bun has.
  cheese->m_bAvailable = false;
  const int before = ding->m_iRequestCount;
  // Requests are not merged, so 3 objects × 2 calls give 6, and a single ReleaseObjects gives all
  // 6 back.
  bubble.RequestObjects();
  bubble.RequestObjects();
  std::vector<std::string> names;
  for (IObject* object : bubble.m_requestedObjects)
    names.emplace_back(object->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Level1", "Any", "Edge", "Level1", "Any", "Edge"}));
  EXPECT_EQ(ding->m_iRequestCount - before, 6);
  bubble.ReleaseObjects();
  EXPECT_TRUE(bubble.m_requestedObjects.empty());
  EXPECT_EQ(ding->m_iRequestCount, before);
}

TEST_F(RequestBubbles, DiscountsAreComputedInSinglePrecision)
{
  // The discount applies to the given level, or to all levels for -1; a price of -1 means no
  // discount. Exact arithmetic gives 70 for 100 at 30 percent off and 49.5 for 55 at 10 percent;
  // the expected 71 and 50 fit a float result rounded up, so computing in another type could
  // change prices.
  const struct {
    int percent, level;
    std::vector<int> costs, expected;
  } cases[] = {
      {20, -1, {100, 55}, {80, 44}},
      {30, -1, {100}, {71}},
      {10, -1, {55}, {50}},
      {50, 2, {100, 100}, {-1, 50}},
  };
  for (const auto& c : cases) {
    CIngredient ingredient("Fries", "", false, false, game.get());
    for (size_t i = 0; i < c.costs.size(); ++i) {
      SIngredientUpgrade upgrade;
      upgrade.Level = int(i) + 1;
      upgrade.CostCoins = c.costs[i];
      ingredient.AddUpgrade(upgrade);
    }
    ingredient.SetDiscount(c.percent, c.level);
    std::vector<int> prices;
    for (const SIngredientUpgrade& upgrade : ingredient.m_upgrades) {
      prices.push_back(upgrade.newCoinPrice);
      EXPECT_EQ(upgrade.percentDiscount, upgrade.newCoinPrice != -1);
      EXPECT_EQ(upgrade.discountPercent, upgrade.newCoinPrice != -1 ? c.percent : -1);
    }
    EXPECT_EQ(prices, c.expected) << c.percent;
  }
}

TEST_F(RequestBubbles, VisualsTakeSlotsOnlyForRequestsWithAPlacement)
{
  // The grill's burger in a two-request bubble, first place: a scene of a
  // bun, a patty of level 1, cheese and a burned bun.
  Layout("BurgerParts", {Sprite("Bun", {{"Ingredient_Loc04", "string", "Bun"}, {"Offset", "Vector2", "0.5;0.25"}}),
                         Sprite("Patty1", {{"Ingredient_Loc04", "string", "Patty"}, {"IngredientUpgrade", "int", "1"}}),
                         Sprite("Cheese", {{"Ingredient_Loc04", "string", "Cheese"}}),
                         Sprite("Burned", {{"Ingredient_Loc04", "string", "Bun"},
                                           {"IngredientCondition", "string", "Burned"}})});
  Layout("Burgers", {Scene("Burger", "BurgerParts",
                           {{"RequestPlace", "string", "1/2"}, {"Apparatus_Loc04", "string", "Grill"},
                            {"Offset", "Vector2", "1;0"}, {"Scale", "Vector2", "2;2"}})});
  location->m_dishBubble.Build(SceneOver("Burgers"));
  CDish* burger = RestaurantTest::Dish("Burger", grill, {bun, patty});
  // Nothing in the bubble belongs to the pot, so the soup is a request without a placement. It
  // still counts towards the two open requests that select the burger's "1/2" place.
  CDish* soup = RestaurantTest::Dish("Soup", pot, {cheese});

  SCustomerType type("Redhead", "");
  CCustomer customer(0, &type);
  customer.AddRequest(burger);
  customer.AddRequest(soup);
  SCustomerState place(0.5f, 1.0f, 0, &location->m_moodTimes, 1);
  place.m_pLocation = location;
  place.m_pDishBubble = &location->m_dishBubble;
  place.m_pCustomer = &customer;
  place.BuildRequestVisuals();
  ASSERT_EQ(place.m_requestVisuals.size(), 1u);
  const SRequestVisual& visual = *place.m_requestVisuals[0];
  EXPECT_EQ(visual.slot, 1);
  EXPECT_EQ(visual.dish, burger);
  EXPECT_TRUE(visual.ownsObject);
  EXPECT_NE(visual.object, location->m_dishBubble.FindPlacement(2, 1, 1)->current) << "a clone";
  EXPECT_FALSE(place.m_bNoRequestVisuals);
  ASSERT_EQ(visual.records.size(), 4u) << "the scene's children";
  std::vector<bool> shown;
  for (const auto& record : visual.records)
    shown.push_back(record->visible);
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false}))
      << "the patty is at level 0, cheese is no component, a burned bun never matches";
  // The bun stands where the scene puts it, its offset and scale counted
  // once: 1 + 2 × 0.5 across, 2 × 0.25 up, drawn twice as large.
  EXPECT_FLOAT_EQ(visual.records[0]->drawnPosition.x, 2.0f) << "the clone's offset";
  EXPECT_FLOAT_EQ(visual.records[0]->drawnPosition.y, 0.5f);
  EXPECT_FLOAT_EQ(visual.records[0]->object->GetWorldTransform().scaleX * visual.records[0]->ownScale.x, 2.0f);

  patty->SetUpgradeLevel(1, true);
  // Rebuilding replaces the visuals, so the reference visual from above is not used after this
  // call and the list is read afresh.
  place.BuildRequestVisuals();
  EXPECT_TRUE(place.m_requestVisuals[0]->records[1]->visible) << "the patty's level now fits";

  // The burger served: one open request left, and no one-request placement.
  customer.m_requests.front().open = 0;
  place.BuildRequestVisuals();
  EXPECT_TRUE(place.m_requestVisuals.empty());
  EXPECT_TRUE(place.m_bNoRequestVisuals);
}

TEST_F(RequestBubbles, TheSpecialVisualUsesTheCupcakeBubblesOwnObjectAndTablesFollowTheBubbles)
{
  Layout("Cupcakes", {Dish("Cake", "1/1", "Oven")});
  location->m_cupcakeBubble.Build(SceneOver("Cupcakes"));
  // The last argument marks the ingredient as Limited. Burger, created before Cake, has no such
  // component, so the search has to pass over it.
  CIngredient* cupcake = Ingredient("Cupcake", {1}, true);
  RestaurantTest::Dish("Burger", grill, {patty});
  CDish* cake = RestaurantTest::Dish("Cake", oven, {cupcake});
  SCustomerState place(0.5f, 1.0f, 0, &location->m_moodTimes, 1);
  place.m_pLocation = location;
  place.m_pDishBubble = &location->m_dishBubble;
  place.m_pCupcakeBubble = &location->m_cupcakeBubble;
  place.BuildSpecialVisual();
  ASSERT_EQ(place.m_specialVisuals.size(), 1u);
  const SRequestVisual& visual = *place.m_specialVisuals[0];
  EXPECT_EQ(visual.dish, cake) << "the first dish with a Limited component";
  // Here the bubble's own object is shown instead of a clone, so the visual must not delete it.
  EXPECT_FALSE(visual.ownsObject);
  EXPECT_EQ(visual.object, location->m_cupcakeBubble.FindPlacement(1, 1, 0)->current);
  ASSERT_EQ(visual.records.size(), 1u);

  // A table has one entry per object its bubble lists: none for the dish bubble, which was not
  // built here, and one for the cupcake bubble. flags[3] is set while the tables exist and cleared
  // when they are freed.
  place.AllocateVisualTables();
  ASSERT_NE(place.m_pDishTable, nullptr);
  EXPECT_TRUE(place.m_pDishTable->empty()) << "the dish bubble lists no objects";
  EXPECT_EQ(place.m_pCupcakeTable->size(), 1u);
  EXPECT_TRUE(place.m_flags[3]);
  place.FreeVisualTables();
  EXPECT_EQ(place.m_pCupcakeTable, nullptr);
  EXPECT_FALSE(place.m_flags[3]);
}

TEST_F(RequestBubbles, ANewScaleHasTheRecordsLaidOutAgain)
{
  SRequestVisual visual;
  IObject* plain = objects.emplace_back(std::make_unique<Ulmara::Layout::CSpriteObject>(nullptr)).get();
  visual.records.push_back(std::make_unique<SItemObject>(true, plain, 0, Ulmara::Vector2{}, Ulmara::Vector2{1, 1}, 0.0f));
  // Both marks are set by hand, so that a SetScale that clears them can be told from one that
  // returns early. The scale starts at 1, and 1.15 is the first real change.
  visual.records[0]->placed = true;
  visual.flags[3] = true;
  visual.SetScale(1.0f);
  EXPECT_TRUE(visual.records[0]->placed) << "the same scale changes nothing";
  EXPECT_TRUE(visual.flags[3]);
  visual.SetScale(1.15f);
  EXPECT_FALSE(visual.records[0]->placed);
  EXPECT_FALSE(visual.flags[3]);
  EXPECT_FLOAT_EQ(visual.scale, 1.15f);
}

} // namespace
