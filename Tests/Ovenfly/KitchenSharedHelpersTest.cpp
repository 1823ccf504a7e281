/*
 * Checks three small matching rules that kitchens share: an item against a name, a property's
 * level against an upgrade level, and a dish against a component and its condition.
 */
#include <gtest/gtest.h>

#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Game/ovOutputItem.h"

namespace {

using namespace Ovenfly;

// One null rule for every kitchen that asks for an item by name: no item
// and no name never match, and neither stops the game.
TEST(KitchenSharedHelpers, AnItemIsNamedOnlyWhenThereIsOneWithThatName)
{
  COutputItem bun("Bun", COutputItem::OUTPUT_INGREDIENT, COutputItem::SERVING_OTHER);
  const struct {
    const COutputItem* item;
    const char* name;
    bool named;
  } cases[] = {{&bun, "Bun", true}, {&bun, "bun", false}, {&bun, "", false}, {&bun, nullptr, false},
               {nullptr, "Bun", false}, {nullptr, nullptr, false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsNamed(c.item, c.name), c.named) << (c.item ? "item " : "no item ") << (c.name ? c.name : "null");
}

// The wildcard works on the first argument only: AnyOr(-1, 3) holds while AnyOr(0, -1) does not,
// so swapping the arguments changes the answer.
TEST(KitchenSharedHelpers, ALevelPropertyHoldsForItsLevelOrForEveryLevelAtMinusOne)
{
  EXPECT_TRUE(AnyOr(-1, 0));
  EXPECT_TRUE(AnyOr(-1, 3));
  EXPECT_TRUE(AnyOr(2, 2));
  EXPECT_FALSE(AnyOr(2, 3));
  EXPECT_FALSE(AnyOr(0, -1));
}

TEST(KitchenSharedHelpers, ADishHoldsAComponentInAnyConditionOrInTheOneAsked)
{
  COutputItem patty("Patty", COutputItem::OUTPUT_INGREDIENT, COutputItem::SERVING_OTHER);
  COutputItem bun("Bun", COutputItem::OUTPUT_INGREDIENT, COutputItem::SERVING_OTHER);
  CDish burger("Burger", "HotMeal");
  burger.m_components.push_back({&patty, ITEM_CONDITION_GRILLED});
  EXPECT_TRUE(burger.HasComponent(&patty));
  EXPECT_TRUE(burger.HasComponent(&patty, ITEM_CONDITION_GRILLED));
  // NONE is a condition like the others and does not match a grilled patty; leaving the argument
  // out is what accepts any condition.
  EXPECT_FALSE(burger.HasComponent(&patty, ITEM_CONDITION_NONE));
  EXPECT_FALSE(burger.HasComponent(&bun));
  EXPECT_FALSE(burger.HasComponent(nullptr));
}

} // namespace
