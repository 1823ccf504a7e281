// Restaurant 17, the noodle stall, read from the content sources by the
// real restaurant loader: its noodle basket, bowl places and broth pot are
// the restaurant's own kinds, bound to their kitchen parts, and carried
// items are drawn.
#include <string>
#include <vector>

#include "Src/Apparatus/Location17/ovLoc17Combiner.h"
#include "Src/Apparatus/Location17/ovLoc17CookerCombiner.h"
#include "Src/Apparatus/Location17/ovLoc17Heap.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Nodes/ovQuadItemNodes.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kNoodleStall = 17;

TEST_F(DemoRestaurant, RestaurantSeventeenLoadsWithoutAWarningWithItsBasketBowlsAndPotBoundToTheirParts)
{
  Load(1, kNoodleStall);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  // The basket steams through its own effect; its carried noodles are its
  // drag picture itself.
  auto* basket = dynamic_cast<CLoc17Heap*>(Appliance("NoodleHeap"));
  ASSERT_NE(basket, nullptr);
  EXPECT_NE(basket->m_pcEffectPart, nullptr);
  EXPECT_NE(basket->m_pcDragNode->GetItemData().m_pSecondVisual, nullptr);
  // The bowl places are the restaurant's own nodes, drawn by themselves.
  auto* bowls = dynamic_cast<CLoc17Combiner*>(Appliance("Bowls"));
  ASSERT_NE(bowls, nullptr);
  for (int place = 1; place <= 2; ++place)
    EXPECT_NE(dynamic_cast<CLoc17ItemNode*>(bowls->FindPlate(place)), nullptr) << place;
  ExpectPlaces("Bowls", 2);
  // The pot's empty places take a noodle bowl before any broth is in them:
  // without that they would refuse every bowl.
  auto* pot = dynamic_cast<CLoc17CookerCombiner*>(Appliance("Pot"));
  ASSERT_NE(pot, nullptr);
  EXPECT_TRUE(pot->m_bBaseIngredientOptional);
  EXPECT_TRUE(pot->m_bAcceptsDishes);
  EXPECT_TRUE(pot->HitTest({0.55f, -0.88f})) << "its tap pours";
  EXPECT_FALSE(pot->HitTest({0.31f, -0.56f})) << "a place is not its tap";
  ASSERT_EQ(pot->m_lItemNodes.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    CApparatusNode* place = pot->Place(i);
    EXPECT_EQ(place->m_iPlace, int(i) + 1);
    EXPECT_FALSE(place->GetItemData().m_objects.empty()) << place->m_iPlace;
    EXPECT_TRUE(DrawsInKitchen(*location, place)) << place->m_iPlace;
  }
  EXPECT_TRUE(DrawsInKitchen(*location, pot->DragNode()));
  ExpectMakers({{"NoodleBowl", "Bowls"}, {"NoodleSoup", "Pot"}});
  EXPECT_NE(Appliance("Trash"), nullptr);
}

} // namespace
