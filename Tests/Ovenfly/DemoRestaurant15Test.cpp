// Restaurant 15, the waffle house, read from the content sources by the real
// restaurant loader: its batter bowl, waffle iron, plates and blender are
// the restaurant's own kinds, bound to their kitchen parts, and carried
// items are drawn.
#include <string>
#include <vector>

#include "Src/Apparatus/Location15/ovLoc15Blender.h"
#include "Src/Apparatus/Location15/ovLoc15Combiner.h"
#include "Src/Apparatus/Location15/ovLoc15Cupcakes.h"
#include "Src/Apparatus/Location15/ovLoc15Heap.h"
#include "Src/Apparatus/Location15/ovLoc15WaffleCooker.h"
#include "Src/Currency/ovItemCatalog.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovIngredient.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kWaffleHouse = 15;

// The appliance's places hold their pictures and draw them, and so does its
// carried item.
void ExpectWaffleHousePlaces(CLocationData* location, const char* name, int count)
{
  auto* apparatus = dynamic_cast<CApparatus*>(location->FindApparatus(name));
  ASSERT_NE(apparatus, nullptr) << name;
  int places = 0;
  for (IItemNode* item : apparatus->m_lItemNodes) {
    auto* node = dynamic_cast<CApparatusNode*>(item);
    if (!node || node->GetPlaceNumber() < 1 || node == apparatus->m_pcDragNode)
      continue;
    ++places;
    EXPECT_FALSE(node->GetItemData().m_objects.empty()) << name << " place " << node->GetPlaceNumber();
    EXPECT_TRUE(DrawsInKitchen(*location, node)) << name << " place " << node->GetPlaceNumber();
  }
  EXPECT_EQ(places, count) << name;
  auto* drag = dynamic_cast<CApparatusNode*>(apparatus->m_pcDragNode);
  ASSERT_NE(drag, nullptr) << name;
  EXPECT_FALSE(drag->GetItemData().m_objects.empty()) << name;
  EXPECT_TRUE(DrawsInKitchen(*location, drag)) << name;
}

TEST_F(DemoRestaurant, RestaurantFifteenLoadsWithoutAWarningWithItsOwnAppliancesBoundToTheirParts)
{
  Load(1, kWaffleHouse);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  auto* bowl = dynamic_cast<CLoc15Heap*>(Appliance("BatterBowl"));
  ASSERT_NE(bowl, nullptr);
  auto* iron = dynamic_cast<CLoc15WaffleCooker*>(Appliance("WaffleIron"));
  ASSERT_NE(iron, nullptr);
  ASSERT_NE(dynamic_cast<CLoc15Combiner*>(Appliance("Plates")), nullptr);
  ASSERT_NE(dynamic_cast<CLoc15Blender*>(Appliance("Blender")), nullptr);
  // The iron names the bowl as the source of its batter and switches it on.
  EXPECT_EQ(iron->m_szTriggerApparatus, "BatterBowl");
  EXPECT_TRUE(bowl->m_bActivated);
  EXPECT_EQ(iron->m_alTapZones[0].size(), 1u);
  ExpectWaffleHousePlaces(location, "WaffleIron", 1);
  ExpectPlaces("Plates", 2);
  ExpectWaffleHousePlaces(location, "Blender", 2);
  // The plates make the waffle a guest asks for, the blender the shake.
  ExpectMakers({{"WafflePlate", "Plates"}, {"StrawberryShake", "Blender"}});
  const CIngredient* waffle = location->FindIngredient("SquareWaffle");
  ASSERT_NE(waffle, nullptr);
  EXPECT_EQ(waffle->m_pRequiredIngredient, location->FindIngredient("Batter"));
  EXPECT_NE(Appliance("StrawberryHeap"), nullptr);
  EXPECT_NE(Appliance("Trash"), nullptr);
}

} // namespace

namespace {

TEST_F(DemoRestaurant, RestaurantFifteensCakeStandIsItsRefillableCupcakeHeapWhoseButtonTakesATap)
{
  Load(1, kWaffleHouse);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  auto* stand = dynamic_cast<CLoc15Cupcakes*>(Appliance("Cupcakes"));
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(location->FindCupcakeHeap(), stand);
  EXPECT_TRUE(stand->IsRefillable());
  EXPECT_EQ(stand->m_lPortionParts.size(), 5u);
  EXPECT_EQ(stand->m_lSelectionQuads.size(), 1u);
  // The cupcake is laid on a plate, which makes the dish a guest asks for
  // besides its order.
  const CDish* cupcake = location->FindDish("CupcakePlate");
  ASSERT_NE(cupcake, nullptr);
  EXPECT_TRUE(cupcake->m_bHasLimitedComponent);
  ExpectMakers({{"CupcakePlate", "Plates"}});
  EXPECT_NE(location->m_pRefillPanel, nullptr);
  // The stand's refill button, built from its layout once the restaurant
  // has loaded, takes a tap on its face over the stand.
  ASSERT_NE(location->m_pRefillButton, nullptr);
  EXPECT_TRUE(location->m_pRefillButton->AsButtonNode()->HitTest({0.05f, -0.19f}));
  EXPECT_FALSE(location->m_pRefillButton->AsButtonNode()->HitTest({0.05f, 0.1f}));
  // The wallet knows the stand, the seventh appliance, as the restaurant's
  // cupcake appliance, which a holiday present asks for.
  Currency::ItemCatalog().assign(kWaffleHouse, {});
  Currency::BuildEquipmentCatalog();
  EXPECT_EQ(Currency::FindRestaurantCatalog(kWaffleHouse)->cupcakeApparatus, 6);
  Currency::ItemCatalog().clear();
}

} // namespace
