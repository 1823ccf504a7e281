/*
 * Tests a basket that stacks dropped ingredients on a bun and works out which dish the stack
 * makes. The fixture builds a one-plate basket whose bun is already in place, and the tests drop
 * items on it from a shelf. They follow a drop from the capacity check through ordering and dish
 * matching to the animation it plays, and then the pick-up of the whole stack. The capacity comes
 * from a level table that has to be refreshed when progress changes.
 */
#include <map>
#include <string>
#include <vector>

#include "Src/Apparatus/Location30/ovLoc30DishCounts.h"
#include "Src/Apparatus/Location30/ovLoc30GrillBasket.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;

// Restaurant 30's basket of one plate at the origin, stacking a bun with
// patty, cheese and onion into burgers; capacity 3 from level 0 on.
class Loc30Baskets : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 30;
    int index = 0;
    for (const char* name : {"Bun", "Patty", "Cheese", "Onion"})
      items[name] = LevelledIngredient(name, 1, index++);
    burger = Dish("Burger", {items["Bun"], items["Patty"], items["Cheese"], items["Onion"]});
    // Both dishes contain a bun and a patty, so a stack of just those two leaves either one
    // possible.
    doubleBurger = Dish("DoubleBurger", {items["Bun"], items["Patty"], items["Patty"]});
    basket = MakeBasket({{{"Level", "0"}, {"PlaceCount", "3"}}});
    shelf = Add(new CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
  }
  // The level's PlaceCount of 1 is the number of plates, while the PlaceCount in a row is how many
  // items fit on top of the bun.
  CLoc30GrillBasket* MakeBasket(const std::vector<Tools::XmlAttributes>& rows)
  {
    Tools::XmlNode table{"AdditionalUpgradesByLevel", {}, {}, {}};
    for (const Tools::XmlAttributes& row : rows)
      table.children.push_back({"Upgrade", row, {}, {}});
    // Numbered names keep the baskets apart, since some tests make more than one.
    Tools::ApparatusXml xml{{{"Name", "Basket" + std::to_string(made++)}, {"BaseIngredient", "Bun"}},
                            {{"Dish", "Burger"}, {"Dish", "DoubleBurger"}}};
    xml.extra.push_back(table);
    Levels(xml, 1, {{"PlaceCount", "1"}});
    auto* b = Create<CLoc30GrillBasket>("Loc30GrillBasket", xml);
    b->RefreshBreakdownEligibility();
    // The plate is prepared by hand: it is made active, gets a 0.4 square around the origin as its
    // hit area and receives the bun that drops are stacked on.
    Plate(b).m_bActive = true;
    Plate(b).SetBounds(Sprite({}, {}, {0.0f, 0.0f}, {0.4f, 0.4f}));
    b->AddIngredient(&Plate(b), SItemRecord{items["Bun"], ITEM_CONDITION_NONE, -1, 0});
    return b;
  }
  static CItemNode& Plate(CLoc30GrillBasket* b) { return *b->m_lPlates.front(); }
  // Acts on the fixture's own basket only; tests with another basket call its OnPointerUp
  // themselves.
  bool Drop(const char* name) { return basket->OnPointerUp({0.0f, 0.0f}, Carried(shelf, items[name])); }
  std::vector<std::string> Held()
  {
    std::vector<std::string> names;
    // Each entry joins the item's name with its order, so one comparison covers both the sequence
    // and the stored numbers.
    for (const SItemRecord& held : Plate(basket).GetItemData().m_held)
      names.push_back(held.item->GetName() + std::string(":") + std::to_string(held.order));
    return names;
  }

  // Looking up an unknown name with operator[] adds a null entry, so names used in tests must
  // match those listed in SetUp.
  std::map<std::string, CIngredient*> items;
  CDish* burger = nullptr;
  CDish* doubleBurger = nullptr;
  CLoc30GrillBasket* basket = nullptr;
  CApparatus* shelf = nullptr;
  int made = 0;
};

TEST_F(Loc30Baskets, DishesFollowItemCountsWhateverTheConditions)
{
  struct Case {
    std::vector<std::pair<const char*, int>> held; // item, condition
    const char* exact;
    std::vector<const char*> candidates;
  };
  // Conditions are mixed on purpose and must not matter, nor must the order of items. A bun and
  // two patties match DoubleBurger exactly and leave no candidates. A third patty or a second
  // cheese exceeds both recipes, so nothing remains.
  const Case cases[] = {
      {{{"Bun", 0}}, nullptr, {"Burger", "DoubleBurger"}},
      {{{"Bun", 0}, {"Patty", 2}}, nullptr, {"Burger", "DoubleBurger"}},
      {{{"Bun", 2}, {"Patty", 0}, {"Patty", 3}}, "DoubleBurger", {}},
      {{{"Bun", 0}, {"Onion", 0}, {"Patty", 0}, {"Cheese", 1}}, "Burger", {}},
      {{{"Bun", 0}, {"Patty", 0}, {"Patty", 0}, {"Patty", 0}}, nullptr, {}},
      {{{"Bun", 0}, {"Cheese", 0}, {"Cheese", 0}}, nullptr, {}},
  };
  for (const Case& c : cases) {
    CItemData item;
    for (const auto& [name, condition] : c.held)
      item.m_held.push_back({items[name], condition});
    // The exact match is the return value, while dishes that are still reachable are written into
    // the item.
    const CDish* exact = MatchDishByCounts(item, basket->m_lOutputs, items["Bun"]);
    EXPECT_EQ(exact ? exact->GetName() : std::string("none"), c.exact ? c.exact : "none") << c.held.size();
    std::vector<std::string> candidates;
    for (const CDish* dish : item.m_possibleOutputs)
      candidates.push_back(dish->GetName());
    EXPECT_EQ(candidates, std::vector<std::string>(c.candidates.begin(), c.candidates.end())) << c.held.size();
  }
}

TEST_F(Loc30Baskets, ThreeItemsGoOnTheBaseAndAreHeldInRecipeOrder)
{
  for (const char* name : {"Onion", "Patty", "Cheese"})
    EXPECT_TRUE(Drop(name)) << name;
  // The items were dropped as onion, patty, cheese but are held as the recipe lists them.
  EXPECT_EQ(Held(), (std::vector<std::string>{"Bun:0", "Patty:1", "Cheese:2", "Onion:3"}));
  EXPECT_EQ(Plate(basket).GetItemData().m_pOutputItem, burger);
  // A completed stack is at stage 1, the one stage at which restaurant 30's grill accepts it.
  EXPECT_EQ(Plate(basket).GetItemData().m_iCookStage, 1);
  // The plate now holds four records, but the bun does not use up capacity, so exactly three were
  // counted.
  EXPECT_FALSE(Drop("Patty")) << "the fourth item is past the capacity";
}

TEST_F(Loc30Baskets, EachDropPlaysItsAddAnimationOnTheTrackOfItsPlaceInTheStack)
{
  CItemData& plate = Plate(basket).GetItemData();
  plate.AddSpineObject(Spine("BasketStack", {{"Patty_Add"}, {"Cheese_Add"}}, {}, {}));
  ASSERT_EQ(plate.m_spineObjects.size(), 1u);
  Ulmara::CSpineAnimation* stack = plate.m_spineObjects.front().animation;
  // A mouse drops at its tip; a finger below the basket drops the item it
  // carries lifted above it.
  ASSERT_TRUE(Drop("Patty"));
  CItemNode* cheese = Carried(shelf, items["Cheese"]);
  // The pointer is at y -0.3, outside the plate's 0.4 square, and the offset brings the cheese
  // back to the origin.
  cheese->m_grabOffset = {0.0f, 0.3f};
  ASSERT_TRUE(basket->OnPointerUp({0.0f, -0.3f}, cheese));
  EXPECT_EQ(stack->GetCurrentAnimationName(0), nullptr) << "the base was never dropped";
  // The track number is the item's position in the stack: bun 0, patty 1, cheese 2.
  EXPECT_STREQ(stack->GetCurrentAnimationName(1), "Patty_Add");
  EXPECT_STREQ(stack->GetCurrentAnimationName(2), "Cheese_Add");
}

TEST_F(Loc30Baskets, WithoutALevelZeroRowNothingIsAcceptedUntilARowIsInForce)
{
  CLoc30GrillBasket* late = MakeBasket({{{"Level", "2"}, {"PlaceCount", "3"}}});
  CItemNode empty("Empty", nullptr, false);
  EXPECT_FALSE(late->OnPointerUp({0.0f, 0.0f}, Carried(shelf, items["Patty"])));
  // An empty node has no items at all, so the refusal comes from the missing capacity and not from
  // a full plate.
  EXPECT_FALSE(late->HasRoom(&empty)) << "not even an empty plate";
  Block().highestLevel = 3;
  // Raising the level alone is not enough, as the row for level 2 comes into force with this
  // refresh.
  late->RefreshBreakdownEligibility();
  EXPECT_TRUE(late->HasRoom(&empty));
  EXPECT_TRUE(late->OnPointerUp({0.0f, 0.0f}, Carried(shelf, items["Patty"])));
}

TEST_F(Loc30Baskets, APressPicksTheStackUpOnlyOnceItHoldsMoreThanItsBase)
{
  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    struct Case {
      std::vector<const char*> added;
      Vector2 moveTo;
      bool picked;
    };
    // The last case moves by only 0.01, showing that the slightest move is enough once something
    // lies on the bun.
    const Case cases[] = {
        {{}, {0.3f, 0.0f}, false},
        {{"Patty"}, {0.3f, 0.0f}, true},
        {{"Patty"}, {0.0f, 0.01f}, true},
    };
    for (const Case& c : cases) {
      CLoc30GrillBasket* b = MakeBasket({{{"Level", "0"}, {"PlaceCount", "3"}}});
      for (const char* name : c.added)
        ASSERT_TRUE(b->OnPointerUp({0.0f, 0.0f}, Carried(shelf, items[name])));
      IItemNode* slot = nullptr;
      // Even a lone bun reports a started drag; whether the stack really leaves shows in the slot
      // after the move.
      ASSERT_EQ(b->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapDragStarted);
      b->OnPointerMove(c.moveTo, nullptr);
      EXPECT_EQ(slot != nullptr, c.picked) << mouse << " " << c.added.size();
      if (c.picked) {
        EXPECT_EQ(static_cast<CItemNode*>(slot)->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
      } else {
        EXPECT_FALSE(b->OnPointerUp({0.3f, 0.0f}, Carried(shelf, items["Patty"])))
            << "a release while held only lets go";
        // The refused release has still ended the hold, so the next press starts afresh.
        EXPECT_EQ(b->m_pcHeldPlate, nullptr);
      }
    }
  }
  g_bMousePointer = true;
}

} // namespace
