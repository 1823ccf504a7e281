// Restaurant 32, the taqueria, read from the content sources by the real
// restaurant loader: its griddle, plate table and trash bin are the
// restaurant's own kinds, bound to their kitchen parts, and carried items
// are drawn.
#include <string>
#include <vector>

#include "Src/Apparatus/Location32/ovLoc32Combiner.h"
#include "Src/Apparatus/Location32/ovLoc32TrashBin.h"
#include "Src/Apparatus/Location32/ovLoc32TwoStepsCooker.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovOutputItem.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kTaqueria = 32;

TEST_F(DemoRestaurant, RestaurantThirtyTwoLoadsWithoutAWarningWithItsGriddleTableAndBinBoundToTheirParts)
{
  Load(1, kTaqueria);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  auto* griddle = dynamic_cast<CLoc32TwoStepsCooker*>(Appliance("Griddle"));
  ASSERT_NE(griddle, nullptr);
  // Each step of the recipe has its bowl to tap and its picture on the
  // griddle's sign; the beef's bowl closes the recipe.
  ASSERT_EQ(griddle->m_lInputs.size(), 4u);
  for (const auto& input : griddle->m_lInputs) {
    ASSERT_NE(input.ingredient, nullptr) << input.order;
    EXPECT_NE(input.zone, nullptr) << input.ingredient->GetName();
  }
  EXPECT_EQ(griddle->m_lIngredientPictures.size(), 4u);
  auto* table = dynamic_cast<CLoc32Combiner*>(Appliance("Table"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->m_lPlateZones.All().size(), 2u);
  // The bin answers to its zone alone.
  auto* trash = dynamic_cast<CLoc32TrashBin*>(Appliance("Trash"));
  ASSERT_NE(trash, nullptr);
  EXPECT_NE(trash->m_pZone, nullptr);
  ExpectPlaces("Griddle", 2);
  ExpectPlaces("Table", 2);
  // The table lays the plates a guest asks for, and draws them in the
  // guests' bubbles.
  for (const char* name : {"QuesadillaPlate", "BurritoPlate"}) {
    CDish* dish = location->FindDish(name);
    ASSERT_NE(dish, nullptr) << name;
    EXPECT_EQ(dish->m_pProducer, table) << name;
  }
}

// The griddle's bowls, tapped where the kitchen draws them, lay each recipe
// on the next free place as its dish.
TEST_F(DemoRestaurant, RestaurantThirtyTwosGriddleLaysEachRecipeTappedAtItsBowlsOnAPlace)
{
  Load(1, kTaqueria);
  auto* griddle = dynamic_cast<CLoc32TwoStepsCooker*>(Appliance("Griddle"));
  ASSERT_NE(griddle, nullptr);
  ASSERT_EQ(griddle->m_lPlaceNodes.size(), 2u);
  // The bowls in layout units, beside their zones' middles, which lie on
  // the zones' diagonals: the tortillas, the cheese, the beans and the beef.
  const Ulmara::Vector2 tortillas{-1.42f, -0.93f}, cheese{-1.17f, -0.93f}, beans{-0.92f, -0.93f}, beef{-0.67f, -0.93f};
  const struct {
    std::vector<Ulmara::Vector2> taps;
    const char* dish;
  } recipes[] = {{{tortillas, cheese, beef}, "Quesadilla"}, {{tortillas, beans, beef}, "Burrito"}};
  for (size_t i = 0; i < std::size(recipes); ++i) {
    for (const Ulmara::Vector2& at : recipes[i].taps)
      griddle->OnTap(at, nullptr);
    const COutputItem* laid = griddle->m_lPlaceNodes[i]->GetItemData().m_pOutputItem;
    EXPECT_STREQ(laid ? laid->GetName() : "", recipes[i].dish);
  }
}

} // namespace
