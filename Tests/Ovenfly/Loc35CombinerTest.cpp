/*
 * Checks how restaurant 35's table builds dishes on its plates, and how the list of accepted items
 * is worked out from recipes. A tap on the table's own zone lays dough on a plate, and Drop then
 * adds ingredients through OnPointerUp. The tests read the plate's output item and its visible
 * pictures to see which dish was reached and at which positions its parts are drawn. Dough must
 * come first, as a plate without it refuses drops, and OnItemUsed empties a plate between cases.
 * The last test needs no kitchen and calls RebuildAcceptedByCount on a bare item state.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/System/Log.h"
#include "Src/Apparatus/Location35/ovLoc35Combiner.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Game/ovItemAcceptedByCount.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/RestaurantKitchen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;

// Restaurant 35's table with two plates at x 0 and 1 and the table's own
// zone at x 3: dough is laid from the table, meat and onion dropped on it.
// Both dishes need meat twice at most.
class Loc35Combiners : public RestaurantKitchen<35> {
protected:
  void SetUp() override
  {
    RestaurantKitchen::SetUp();
    dough = LevelledIngredient("Dough", 1, 0);
    meat = LevelledIngredient("Meat", 1, 1);
    onion = LevelledIngredient("Onion", 1, 2);
    pelmeni = LevelledIngredient("Pelmeni", 1, 3);
    // Needs two meat and two onion, while the pie needs one meat and one pelmeni. With dough alone
    // on a plate both dishes are still possible; a second meat or any onion leaves just this one.
    dumplings = Dish("Dumplings", {dough, meat, meat, onion, onion});
    pie = Dish("Pie", {dough, meat, pelmeni});
    shelf = Add(new CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
    Tools::ApparatusXml xml{{{"Name", "Table"}, {"BaseIngredient", "Dough"}}, {{"Dish", "Dumplings"}, {"Dish", "Pie"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}});
    table = Create<CLoc35Combiner>("Loc35Combiner", xml);
    for (int place = 1; place <= 2; ++place) {
      Bind(CentredZone(Spot(place), {0.4f, 0.4f}, place));
      for (CIngredient* item : {meat, onion})
        for (int type : {-1, 1, 2, 3})
          Bind(Picture(place, item, type));
    }
    // Place -1 marks the zone as the table's own rather than a plate's.
    Bind(CentredZone(kTableSpot, {0.4f, 0.4f}, -1));
  }
  void TearDown() override
  {
    // The carried node was made with a pointer to the shelf, so it goes before the base class
    // takes the kitchen down.
    carried.reset();
    RestaurantKitchen::TearDown();
  }
  void Bind(Ulmara::Layout::IObject* object) { EXPECT_FALSE(table->BindLayoutObject(object, nullptr)); }
  Ulmara::Layout::IObject* Picture(int place, const CIngredient* item, int type)
  {
    auto* picture = Sprite({{"ApparatusPart", "Output"}, {"Ingredient_Loc35", item->GetName()}},
                           {{"PlaceNR", place}, {"IngredientTypeID", type}}, Spot(place));
    // The key joins name and type, so meat at position 1 on plate 1 is {1, "Meat1"}. Shown and the
    // any-position test look pictures up by it.
    pictures[{place, std::string(item->GetName()) + std::to_string(type)}] = picture;
    return picture;
  }
  // The plate's shown pictures by ingredient and position ("Meat1", "Onion-1").
  std::vector<std::string> Shown(int place)
  {
    // The result follows the order of the map's keys, not the drawing order. '-' sorts before the
    // digits, so "Meat-1" comes ahead of "Meat1" in the expected lists.
    std::vector<std::string> shown;
    for (const auto& [key, object] : pictures)
      if (key.first == place)
        for (const SItemObject* record : table->FindPlate(place)->GetItemData().m_objects)
          if (record->object == object && record->visible)
            shown.push_back(key.second);
    return shown;
  }
  CItemNode* Carry(CIngredient* ingredient)
  {
    // Each call replaces the node of the previous one, so a pointer returned earlier is dead from
    // here on.
    carried = std::make_unique<CItemNode>("Carried", shelf, true);
    CItemData& item = carried->GetItemData();
    item.SetOutputItem(ingredient, true);
    // Set by hand to look like an item in mid-drag, as no pick-up from the shelf takes place.
    item.m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_bActive = carried->m_bShown = true;
    return carried.get();
  }
  bool Drop(int place, CIngredient* ingredient) { return table->OnPointerUp(Spot(place), Carry(ingredient)); }
  static Vector2 Spot(int place) { return {float(place - 1), 0.0f}; }
  static constexpr Vector2 kTableSpot{3.0f, 0.0f};

  CIngredient* dough = nullptr;
  CIngredient* meat = nullptr;
  CIngredient* onion = nullptr;
  CIngredient* pelmeni = nullptr;
  CDish* dumplings = nullptr;
  CDish* pie = nullptr;
  CApparatus* shelf = nullptr;
  CLoc35Combiner* table = nullptr;
  std::map<std::pair<int, std::string>, Ulmara::Layout::IObject*> pictures;
  std::unique_ptr<CItemNode> carried;
  IItemNode* slot = nullptr;
};

TEST_F(Loc35Combiners, ATapOnTheTableZoneLaysTheBaseAndAnyOtherTapIsNotHandled)
{
  table->m_bClickAction = 1;
  EXPECT_EQ(table->OnTap({5.0f, 5.0f}, &slot), CApparatus::kTapNotHandled);
  // The plate has a zone at this spot, but nothing has been laid on it yet.
  EXPECT_EQ(table->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled) << "an empty plate is not offered";
  EXPECT_FALSE(table->FindPlate(1)->m_bActive);
  EXPECT_EQ(table->OnTap(kTableSpot, &slot), CApparatus::kTapUsed);
  EXPECT_TRUE(table->FindPlate(1)->m_bActive);
  ASSERT_EQ(table->FindPlate(1)->GetItemData().m_held.size(), 1u);
  EXPECT_EQ(table->FindPlate(1)->GetItemData().m_held[0].item, dough);
}

TEST_F(Loc35Combiners, APlateTakesAnItemOnlyWhileSomeCandidateDishNeedsMoreOfIt)
{
  ASSERT_EQ(table->OnTap(kTableSpot, &slot), CApparatus::kTapUsed);
  struct Step {
    CIngredient* item;
    bool taken;
  };
  // Dumplings need two of each, so the third meat and the third onion are refused. The second meat
  // is taken although the pie has no use for it, because one dish needing it is enough.
  const Step steps[] = {{meat, true}, {meat, true}, {meat, false}, {onion, true}, {onion, true}, {onion, false}};
  for (size_t n = 0; n < std::size(steps); ++n)
    EXPECT_EQ(Drop(1, steps[n].item), steps[n].taken) << "drop " << n << " of " << steps[n].item->GetName();
  EXPECT_EQ(table->FindPlate(1)->GetItemData().m_pOutputItem, dumplings);
  // Plate 1 got the dough, so plate 2 is still without a base.
  EXPECT_FALSE(Drop(2, meat)) << "a plate without the base is closed";
}

TEST_F(Loc35Combiners, EachAddedIngredientTakesTheNextPositionWhateverItsItem)
{
  ASSERT_EQ(table->OnTap(kTableSpot, &slot), CApparatus::kTapUsed);
  ASSERT_TRUE(Drop(1, meat));
  EXPECT_EQ(Shown(1), (std::vector<std::string>{"Meat-1", "Meat1"}));
  ASSERT_TRUE(Drop(1, meat));
  ASSERT_TRUE(Drop(1, onion));
  // Positions count all added ingredients together, without the dough: meat 1, meat 2, onion 3.
  // The onion therefore shows as "Onion3" and not "Onion1".
  EXPECT_EQ(Shown(1), (std::vector<std::string>{"Meat-1", "Meat1", "Meat2", "Onion-1", "Onion3"}));
}

TEST_F(Loc35Combiners, AFinishedDishShowsItsComponentsInRecipeOrder)
{
  struct Case {
    const char* what;
    std::vector<CIngredient*> added;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"added in recipe order", {meat, meat, onion, onion},
       {"Meat-1", "Meat1", "Meat2", "Onion-1", "Onion3"}},
      {"added out of order", {onion, meat, onion, meat}, {"Meat-1", "Meat1", "Meat2", "Onion-1", "Onion3"}},
  };
  for (const Case& c : cases) {
    // Clears what the previous case left on plate 1, so the tap can lay a fresh base there.
    table->OnItemUsed(1);
    ASSERT_EQ(table->OnTap(kTableSpot, &slot), CApparatus::kTapUsed) << c.what;
    for (CIngredient* item : c.added)
      ASSERT_TRUE(Drop(1, item)) << c.what;
    EXPECT_EQ(table->FindPlate(1)->GetItemData().m_pOutputItem, dumplings) << c.what;
    EXPECT_EQ(Shown(1), c.shown) << c.what;
  }
}

TEST_F(Loc35Combiners, ComponentsPicturedAtAnyPositionLeaveTheNextOneWhereItWas)
{
  // Meat drawn only by its any-position picture: both onions start at 1.
  for (const auto& [key, object] : pictures)
    if (key.first == 1 && key.second.rfind("Meat", 0) == 0 && key.second != "Meat-1")
      for (SItemObject* record : table->FindPlate(1)->GetItemData().m_objects)
        if (record->object == object)
          record->ingredientIndex = -1;
  // Called directly with the recipe; no ingredient has been laid on the plate. Neither meat moves
  // the position on, so the onions take 1 and 2 instead of 3 and 4.
  table->ShowComponentObjects(table->FindPlate(1), *dumplings);
  EXPECT_EQ(Shown(1), (std::vector<std::string>{"Meat-1", "Onion-1", "Onion1", "Onion2"}));
}

TEST_F(Loc35Combiners, PelmeniDroppedInRestaurant35CountFourInWord1343)
{
  struct Case {
    int restaurant;
    CIngredient* item;
    float counted;
  };
  const Case cases[] = {{35, pelmeni, 4.0f}, {35, meat, 0.0f}, {34, pelmeni, 0.0f}};
  for (const Case& c : cases) {
    game->m_iCurrentLocation = c.restaurant;
    table->OnItemUsed(1);
    ASSERT_EQ(table->OnTap(kTableSpot, &slot), CApparatus::kTapUsed);
    // The statistic adds up over the cases, so the change is compared and not the total.
    const float before = game->GetLocationSave(c.restaurant)->levelStatistic;
    ASSERT_TRUE(Drop(1, c.item)) << c.item->GetName();
    EXPECT_FLOAT_EQ(game->GetLocationSave(c.restaurant)->levelStatistic - before, c.counted)
        << c.restaurant << " " << c.item->GetName();
  }
}

TEST_F(Loc35Combiners, AZoneOutsideThePlacesIsIgnoredWithALogLineAndAPlateWithoutOneIsNeverHit)
{
  LogLines().clear();
  // The lambda captures nothing and so converts to a plain function pointer; the lines go to the
  // shared list, which is cleared first.
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  Bind(CentredZone({9.0f, 9.0f}, {0.4f, 0.4f}, 3));
  Bind(CentredZone({9.0f, 9.0f}, {0.4f, 0.4f}, 0));
  // The sink is removed before the first ASSERT, which could otherwise leave the test with it
  // still in place.
  Platform::System::SetLogSink(nullptr);
  ASSERT_EQ(LogLines().size(), 2u);
  EXPECT_NE(LogLines()[0].find("place 3"), std::string::npos) << LogLines()[0];
  // Both zones cover this point, so an unhandled tap shows that neither was kept.
  EXPECT_EQ(table->OnTap({9.0f, 9.0f}, &slot), CApparatus::kTapNotHandled);

  table->m_zones.Allocate(2); // both plates lose their zones
  table->FindPlate(1)->m_bActive = true;
  // The plate is given dough by hand, so it would take meat by its recipe. That leaves the missing
  // zone as the reason for the refusal.
  table->AddIngredient(table->FindPlate(1), SItemRecord{dough});
  EXPECT_FALSE(Drop(1, meat));
  EXPECT_EQ(table->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled);
}

// The accepted list by counts, straight on an item state.
TEST(Loc35AcceptedByCount, OffersWhatACandidateStillNeedsOncePerStackLevelAboveTheHeldOnes)
{
  COutputItem a("A", COutputItem::OUTPUT_INGREDIENT, COutputItem::SERVING_OTHER);
  COutputItem b("B", COutputItem::OUTPUT_INGREDIENT, COutputItem::SERVING_OTHER);
  CDish twice("Twice", nullptr), once("Once", nullptr);
  twice.m_components = {{&a, 0, -1, 0}, {&a, 0, -1, 0}, {&b, 0, -1, 0}};
  // Needs a once, with 2 in the last field where the other recipe has 0. That difference makes a
  // appear a second time in the fourth case.
  once.m_components = {{&a, 0, -1, 2}, {&b, 0, -1, 0}};
  struct Case {
    const char* what;
    std::vector<SItemRecord> held;
    std::vector<CDish*> candidates;
    std::vector<const COutputItem*> accepted;
  };
  // An item is listed once however many are still needed: two a missing or one a missing both give
  // a single a. With both held, a drops out and b remains.
  const Case cases[] = {
      {"nothing held", {}, {&twice}, {&a, &b}},
      {"one a held of two", {{&a}}, {&twice}, {&a, &b}},
      {"both a held", {{&a}, {&a}}, {&twice}, {&b}},
      {"a again for a level above the held ones", {}, {&twice, &once}, {&a, &b, &a}},
      {"no candidate", {{&a}}, {}, {}},
  };
  for (const Case& c : cases) {
    CItemData item;
    item.m_held = c.held;
    item.m_possibleOutputs = c.candidates;
    // An old entry is left in the list on purpose. The case without candidates expects an empty
    // result, so the rebuild must replace the list and not add to it.
    item.m_accepted = {{&b}};
    RebuildAcceptedByCount(item);
    std::vector<const COutputItem*> accepted;
    for (const SItemRecord& r : item.m_accepted)
      accepted.push_back(r.item);
    EXPECT_EQ(accepted, c.accepted) << c.what;
  }
}

} // namespace
