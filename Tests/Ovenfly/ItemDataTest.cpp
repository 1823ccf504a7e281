/*
 * Checks the state of one place on an appliance: what it holds, which dishes can still be made
 * from it, which items it accepts next, and its timer. Most tests put a bun on a combiner, let the
 * appliance fill in the possible dishes and derive the accepted items from them. Combining then
 * narrows both lists until a dish is complete. Stacking, resetting and copying are tested on the
 * same kind of place, partly with lists written by hand.
 */
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/KitchenFakes.h"

namespace {

using namespace Ovenfly;

// Makes a record with condition 0, which means raw, and weight 0.3. The order is the component's
// position in a dish, counted from 0.
SItemRecord Raw(COutputItem* item, int typeId = -1, int order = 0) { return {item, 0, typeId, order, 0.3f, 0}; }

// Keeps the appliance events' arguments as texts.
class ItemDataEvents : public Ulmara::IEventHandler {
public:
  // Turns each event into a text such as "33 Combiner Cheese 2": event id, appliance, item and
  // place. A failed kind check returns before the argument's texts are read.
  void OnEvent(const Ulmara::SEvent* event) override
  {
    const auto* arg = static_cast<const CApparatusArg*>(event->args);
    ASSERT_EQ(arg->m_iKind, CApparatusArg::kKind);
    seen.push_back(std::to_string(event->id) + " " + arg->m_szApparatus + " " + arg->m_szItem + " " +
                   std::to_string(arg->m_iPlace));
  }
  std::vector<std::string> seen;
};

// A combiner whose outputs are the burgers {bun, patty}, {bun, cheese} and
// {bun, cheese, patty}, with one place.
class ItemState : public KitchenTest {
protected:
  // The orders matter to the tests below. Cheese is at 1 in both of its burgers, but the patty is
  // at 1 in PattyBurger and at 2 in FullBurger. The outputs are listed in the order in which the
  // possible dishes are expected.
  void SetUp() override
  {
    KitchenTest::SetUp();
    game->m_iCurrentLocation = 4;
    bun = Ingredient("Bun");
    cheese = Ingredient("Cheese");
    patty = Ingredient("Patty");
    pattyBurger = Dish("PattyBurger", {Raw(bun), Raw(patty, -1, 1)});
    cheeseBurger = Dish("CheeseBurger", {Raw(bun), Raw(cheese, -1, 1)});
    fullBurger = Dish("FullBurger", {Raw(bun), Raw(cheese, -1, 1), Raw(patty, -1, 2)});
    combiner = Apparatus("Combiner");
    combiner->outputs = {pattyBurger, cheeseBurger, fullBurger};
    // The place is bound to its location and appliance here, and the later Init calls in the tests
    // do the same for their own places.
    place.Init(location, combiner);
    dispatcher.AddHandler(&events, int(EUserEventType::CombinedIngredient));
  }
  void TearDown() override
  {
    dispatcher.RemoveHandler(&events);
    KitchenTest::TearDown();
  }
  // Dishes are held through unique pointers, so the returned pointer stays valid when the vector
  // grows.
  CDish* Dish(const char* name, std::vector<SItemRecord> components)
  {
    dishes.push_back(std::make_unique<CDish>(name, "HotMeal"));
    dishes.back()->m_components = std::move(components);
    return dishes.back().get();
  }
  // The place holding a bun, ready for the next part.
  void HoldBun()
  {
    // The order of the three calls matters. The bun must be held before dishes can be matched
    // against it, and the accepted items are worked out from those dishes.
    place.SetOutputItem(bun, true);
    combiner->FillItemOutputs(place);
    place.UpdateAcceptedItems();
  }

  CIngredient* bun = nullptr;
  CIngredient* cheese = nullptr;
  CIngredient* patty = nullptr;
  CDish* pattyBurger = nullptr;
  CDish* cheeseBurger = nullptr;
  CDish* fullBurger = nullptr;
  FakeApparatus* combiner = nullptr;
  std::vector<std::unique_ptr<CDish>> dishes;
  CItemData place;
  ItemDataEvents events;
};

// Type names are compared exactly, so "drink" in lower case is no drink and ends up as serving 2,
// just like a null type. Preparations work the same way: unknown or null text gives
// ITEM_CONDITION_NONE.
TEST_F(ItemState, DishesTakeTheirServingKindFromTheirType)
{
  const struct {
    const char* type;
    int serving;
  } cases[] = {{"HotMeal", 0}, {"Drink", 1}, {"Dessert", 2}, {nullptr, 2}, {"drink", 2}};
  for (const auto& c : cases) {
    CDish dish("Soup", c.type);
    EXPECT_EQ(dish.m_eServing, c.serving) << (c.type ? c.type : "null");
    EXPECT_EQ(dish.m_eOutput, COutputItem::OUTPUT_DISH);
    EXPECT_EQ(dish.GetUpgradeLevel(), 0);
  }
  EXPECT_EQ(bun->m_eServing, COutputItem::SERVING_OTHER);
  EXPECT_TRUE(fullBurger->HasComponent(cheese, 0));
  // A component matches on item and condition together. The burger asks for raw cheese, so a
  // grilled one does not count.
  EXPECT_FALSE(fullBurger->HasComponent(cheese, ITEM_CONDITION_GRILLED));
  const struct {
    const char* text;
    EItemCondition condition;
  } preparations[] = {{"Grill", ITEM_CONDITION_GRILLED}, {"Bake", ITEM_CONDITION_BAKED},
                      {"Combined", ITEM_CONDITION_COMBINED}, {"None", ITEM_CONDITION_NONE},
                      {"Fry", ITEM_CONDITION_NONE},          {nullptr, ITEM_CONDITION_NONE}};
  for (const auto& p : preparations)
    EXPECT_EQ(ItemConditionFromPreparation(p.text), p.condition) << (p.text ? p.text : "null");
}

// The fraction is the timer divided by the duration, so 3 of 5 seconds gives 0.6. The steps run on
// one place, each starting where the last one ended, and steps that overshoot stop at 0 or at 5.
TEST_F(ItemState, TimersStayBetweenZeroAndTheDuration)
{
  EXPECT_EQ(place.m_iCookStage, 0);
  EXPECT_EQ(place.m_eNodeState, ITEM_NODE_IDLE);
  EXPECT_EQ(place.m_fTimer, 5.0f);
  EXPECT_EQ(place.m_fDuration, 5.0f);
  EXPECT_EQ(place.m_fFraction, 1.0f);
  const struct {
    bool up;
    float dt, timer, fraction;
  } steps[] = {
      {true, 1.0f, 5.0f, 1.0f},  // full: counting up does nothing
      {false, 2.0f, 3.0f, 0.6f}, {false, 4.0f, 0.0f, 0.0f}, {false, 1.0f, 0.0f, 0.0f},
      {true, 1.0f, 1.0f, 0.2f},  {true, 9.0f, 5.0f, 1.0f},
  };
  for (const auto& s : steps) {
    if (s.up)
      place.CountUp(s.dt);
    else
      place.CountDown(s.dt);
    EXPECT_FLOAT_EQ(place.m_fTimer, s.timer);
    EXPECT_FLOAT_EQ(place.m_fFraction, s.fraction);
  }
}

TEST_F(ItemState, CombiningNarrowsTheDishesAndAcceptedItems)
{
  HoldBun();
  EXPECT_EQ(place.m_possibleOutputs, (std::vector<CDish*>{pattyBurger, cheeseBurger, fullBurger}));
  EXPECT_TRUE(place.HasItem(Raw(cheese)));
  EXPECT_TRUE(place.HasItem(Raw(patty)));
  // Cheese comes from two dishes and so does the patty, once at order 1 and once at order 2.
  // Duplicates are judged by item and condition, not by order, which leaves two entries instead of
  // four.
  EXPECT_EQ(place.m_accepted.size(), 2u) << "each pair once";

  EXPECT_TRUE(place.CombineItem(Raw(cheese), 2));
  EXPECT_EQ(place.m_pOutputItem, cheeseBurger);
  // Bun and cheese complete the CheeseBurger, so it becomes the output and leaves the list.
  // PattyBurger has no cheese and drops out. FullBurger still needs its patty, which is now the
  // one accepted item.
  EXPECT_EQ(place.m_possibleOutputs, (std::vector<CDish*>{fullBurger}));
  ASSERT_EQ(place.m_accepted.size(), 1u);
  EXPECT_EQ(place.m_accepted[0].item, patty);
  EXPECT_FALSE(place.HasItem(Raw(cheese)));
  // The cheese was handed in with order 0 and is held with order 1, its place in the dish.
  EXPECT_EQ(place.m_held[1].order, 1) << "the first possible dish's order";
  EXPECT_EQ(events.seen, (std::vector<std::string>{"33 Combiner Cheese 2"}));

  EXPECT_TRUE(place.CombineItem(Raw(patty), 2));
  EXPECT_EQ(place.m_pOutputItem, fullBurger);
  EXPECT_TRUE(place.m_possibleOutputs.empty());
  EXPECT_TRUE(place.m_accepted.empty());

  // A grilled patty is no component: nothing is formed.
  CItemData other;
  other.Init(location, combiner);
  other.SetOutputItem(bun, true);
  combiner->FillItemOutputs(other);
  EXPECT_FALSE(other.CombineItem({patty, ITEM_CONDITION_GRILLED, -1, 0, 0.3f, 0}, 1));
  EXPECT_EQ(other.m_pOutputItem, nullptr);
  // The failed attempt also clears the output and the possible dishes, so the bun that was set as
  // output before is gone.
  EXPECT_TRUE(other.m_possibleOutputs.empty());
}

// Late contains a bun as well, but it is listed behind the cheese, and a plain ingredient among
// the outputs ends the search.
TEST_F(ItemState, FillingStopsAtTheFirstIngredientOutput)
{
  CDish* late = Dish("Late", {Raw(bun), Raw(cheese)});
  combiner->outputs = {pattyBurger, cheese, late};
  HoldBun();
  EXPECT_EQ(place.m_possibleOutputs, (std::vector<CDish*>{pattyBurger}));
}

// Both rounds make the same calls, and only the restaurant differs. The counter is set back to 0
// before each round, since it lives in the block and would add up.
TEST_F(ItemState, OnlyCheeseCombinedInRestaurant16IsCounted)
{
  const struct {
    int restaurant;
    float expected;
  } cases[] = {{16, 0.30f}, {4, 0.0f}};
  for (const auto& c : cases) {
    game->m_iCurrentLocation = c.restaurant;
    Block().kitchenCounter = 0.0f;
    CItemData first, second;
    first.Init(location, combiner);
    second.Init(location, combiner);
    first.SetOutputItem(cheese, true);
    first.AddItem(Raw(cheese));
    first.CombineItem(Raw(cheese), 1);
    second.CombineItem(Raw(patty), 2);
    second.CombineItem(Raw(cheese), 2);
    // Compared with a tolerance because the value is a float that is added to step by step.
    EXPECT_NEAR(Block().kitchenCounter, c.expected, 1e-6f) << c.restaurant;
  }
}

// Setting a dish as output adds its components, not the dish itself: one cheese plus three parts
// makes four records. With false only the output changes, and null adds nothing.
TEST_F(ItemState, OutputItemsAddTheirRecords)
{
  place.SetOutputItem(nullptr, true);
  EXPECT_TRUE(place.m_held.empty());
  place.SetOutputItem(cheese, true);
  place.SetOutputItem(fullBurger, true);
  ASSERT_EQ(place.m_held.size(), 4u);
  EXPECT_EQ(place.m_held[0].item, cheese);
  EXPECT_EQ(place.m_held[0].typeId, -1);
  EXPECT_FLOAT_EQ(place.m_held[0].weight, 0.3f);
  EXPECT_EQ(place.m_held[1].item, bun);
  EXPECT_EQ(place.m_held[3].item, patty);
  EXPECT_EQ(place.m_pOutputItem, fullBurger);
  place.SetOutputItem(bun, false);
  EXPECT_EQ(place.m_pOutputItem, bun);
  EXPECT_EQ(place.m_held.size(), 4u);

  COutputItem odd("Odd", 7, 2);
  // An output kind that is neither ingredient nor dish stops with a fatal error.
  SR_EXPECT_FATAL(place.SetOutputItem(&odd, true), "SetOutputItem pcItem->m_eOutput is not defined");
}

// The level starts at 0, and a held item fits when its accepted order is at most one above the
// level reached so far. Cheese at order 1 lifts it to 1. The patty, also accepted at order 1, then
// leaves it there.
TEST_F(ItemState, StackLevelsFollowTheAcceptedOrders)
{
  HoldBun();
  const struct {
    const char* what;
    std::vector<SItemRecord> held;
    COutputItem* output;
    int condition;
    bool worked;
    bool accepted;
    int level;
  } cases[] = {
      {"nothing held", {}, nullptr, 0, false, true, 0},
      {"a raw cheese", {Raw(cheese)}, nullptr, 0, false, true, 1},
      // The place accepts patty and cheese both at order 1.
      {"cheese then patty", {Raw(cheese), Raw(patty)}, nullptr, 0, false, true, 1},
      {"patty then cheese", {Raw(patty), Raw(cheese)}, nullptr, 0, false, true, 1},
      {"a grilled cheese", {Raw(cheese)}, nullptr, 2, false, false, 0},
      {"a bun is not accepted", {Raw(bun)}, nullptr, 0, false, false, 0},
      {"worked without output", {Raw(cheese)}, nullptr, 0, true, false, 0},
      {"an ingredient output", {}, cheese, 0, true, true, 0},
      {"a burnt ingredient output", {}, cheese, 4, false, false, 0},
      {"a dish output", {}, cheeseBurger, 0, false, false, 0},
  };
  for (const auto& c : cases) {
    CItemData dragged;
    dragged.Init(location, combiner);
    dragged.m_held = c.held;
    dragged.m_pOutputItem = c.output;
    dragged.m_eCondition = c.condition;
    dragged.m_bWorked = c.worked;
    const SStackLevel result = place.GetStackLevel(dragged);
    EXPECT_EQ(result.accepted, c.accepted) << c.what;
    EXPECT_EQ(result.level, c.level) << c.what;
  }

  // Orders more than one above the top are passed over.
  place.m_accepted = {{cheese, 0, -1, 3, 0.3f, 0}, {cheese, 0, -1, 1, 0.3f, 0}};
  CItemData high;
  high.Init(location, combiner);
  high.m_held = {Raw(cheese)};
  EXPECT_EQ(place.GetStackLevel(high).level, 1);
  place.m_accepted.pop_back();
  EXPECT_FALSE(place.GetStackLevel(high).accepted);
  // The list was overwritten by hand above, so it is derived again from the possible dishes.
  place.UpdateAcceptedItems();

  // A dish of cheese and patty fits on the bun, level by level.
  CDish topping("Topping", nullptr);
  topping.m_components = {Raw(cheese, -1, 1), Raw(patty, -1, 2)};
  CItemData dragged;
  dragged.Init(location, combiner);
  dragged.m_pOutputItem = &topping;
  const SStackLevel result = place.GetStackLevel(dragged);
  EXPECT_TRUE(result.accepted);
  // As components the cheese and patty carry orders 1 and 2 and reach level 2, while the same two
  // as loose records reached only 1.
  EXPECT_EQ(result.level, 2);
}

// The accepted entry has order -1, which fits at any position, so the worked flag alone causes the
// refusal. Clearing that flag is the one change before the second check.
TEST_F(ItemState, AWorkedPlaceWithoutOutputIsRefusedEverywhere)
{
  CItemData dragged;
  dragged.Init(location, combiner);
  dragged.m_held = {Raw(cheese)};
  dragged.m_bWorked = true;
  CItemData open;
  open.Init(location, combiner);
  open.m_accepted = {{cheese, 0, -1, -1, 0.3f, 0}};
  EXPECT_FALSE(open.GetStackLevel(dragged).accepted);
  dragged.m_bWorked = false;
  EXPECT_TRUE(open.GetStackLevel(dragged).accepted);
  EXPECT_EQ(open.GetStackLevel(dragged).level, -1) << "an any-position match";
}

TEST_F(ItemState, ResetKeepsTheBaseItemRaw)
{
  // The place is filled with values that differ from a fresh one, so every reset shows. The bun is
  // first among the held items, which makes it the base.
  place.SetOutputItem(fullBurger, true);
  ASSERT_EQ(place.m_held.size(), 3u);
  place.m_held[0].condition = ITEM_CONDITION_GRILLED;
  place.m_iCookStage = 3;
  place.m_eNodeState = ITEM_NODE_WORKING;
  place.m_eCondition = ITEM_CONDITION_BURNED;
  place.m_bWorked = true;
  place.m_bApparatusFlags[0] = place.m_bApparatusFlags[1] = place.m_bApparatusFlags[2] = true;
  place.m_fTimer = 1.0f;
  place.m_accepted = {Raw(cheese)};
  place.m_possibleOutputs = {fullBurger};
  place.Reset();
  ASSERT_EQ(place.m_held.size(), 1u);
  EXPECT_EQ(place.m_held[0].item, bun);
  EXPECT_EQ(place.m_held[0].condition, 0);
  // The output goes back from the burger to the base item, matching the single record that is
  // left. The bun was grilled above and must be raw again.
  EXPECT_EQ(place.m_pOutputItem, bun);
  EXPECT_EQ(place.m_iCookStage, 0);
  EXPECT_EQ(place.m_eNodeState, ITEM_NODE_IDLE);
  EXPECT_EQ(place.m_eCondition, 0);
  EXPECT_FALSE(place.m_bWorked);
  EXPECT_TRUE(place.m_bApparatusFlags[0]) << "the first flag is the appliance's to clear";
  EXPECT_FALSE(place.m_bApparatusFlags[1]);
  EXPECT_EQ(place.m_fTimer, 5.0f);
  EXPECT_TRUE(place.m_accepted.empty());
  EXPECT_TRUE(place.m_possibleOutputs.empty());

  // A single ingredient keeps its output.
  CItemData single;
  single.Init(location, combiner);
  single.SetOutputItem(cheese, true);
  single.Reset();
  EXPECT_EQ(single.m_pOutputItem, cheese);
}

// The target starts with two patties, so a copy that appended would end with four records instead
// of two. Cook stage, condition and timer are carried over along with the items.
TEST_F(ItemState, CopyingCarriesTheItemsAndState)
{
  HoldBun();
  place.CombineItem(Raw(cheese), 1);
  place.m_bWorked = true;
  place.m_iCookStage = 2;
  place.m_eCondition = ITEM_CONDITION_BAKED;
  place.m_fTimer = 2.0f;
  // This is 2 of 5 seconds. The copy still has 1.0 from its own Init, which shows that the
  // fraction is not carried over although the timer is.
  place.m_fFraction = 0.4f;
  CItemData drag;
  drag.Init(location, combiner);
  drag.m_held = {Raw(patty), Raw(patty)};
  place.CopyTo(drag);
  EXPECT_EQ(drag.m_held.size(), 2u);
  EXPECT_EQ(drag.m_held[1].item, cheese);
  EXPECT_EQ(drag.m_possibleOutputs, place.m_possibleOutputs);
  EXPECT_EQ(drag.m_pOutputItem, cheeseBurger);
  EXPECT_TRUE(drag.m_bWorked);
  EXPECT_EQ(drag.m_iCookStage, 2);
  EXPECT_EQ(drag.m_eCondition, ITEM_CONDITION_BAKED);
  EXPECT_EQ(drag.m_fTimer, 2.0f);
  EXPECT_EQ(drag.m_fFraction, 1.0f);
  EXPECT_TRUE(drag.m_accepted.empty()) << "accepted items are not copied";
}

} // namespace
