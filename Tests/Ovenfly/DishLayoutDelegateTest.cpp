/*
 * Registers layout delegates for two appliances of one location and checks which placement entries
 * receive them. GetPlacement creates the entries first; registering then sets the delegate in the
 * existing entries of that appliance only. FindPlacement never creates an entry, so the checks
 * leave the maps as they are.
 */
#include "Src/Apparatus/ovDishLayoutDelegate.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Tests/Ovenfly/ApparatusTestSupport.h"

namespace {

using namespace Ovenfly;

// The layout does nothing because only the delegate's address is compared.
struct QuietLayouter : CRequestBubble::DishLayoutDelegate {
  void LayoutDish(SRequestVisual&) override {}
};

TEST_F(ApparatusTest, ADishLayoutDelegateReachesOnlyItsAppliancesEntriesInEveryMap)
{
  auto* counter = Add(new CGenericApparatus("Counter", "", 2, game.get(), nullptr));
  auto* grill = Add(new CGenericApparatus("Grill", "", 3, game.get(), nullptr));
  const int counterIndex = location->GetApparatusIndex("Counter");
  const int grillIndex = location->GetApparatusIndex("Grill");
  CRequestBubble& bubble = location->m_dishBubble;
  // Both appliances have an entry at (1, 1), so only the appliance index tells them apart.
  bubble.GetPlacement(1, 1, counterIndex);
  bubble.GetPlacement(3, 2, counterIndex);
  bubble.GetPlacement(1, 1, grillIndex);

  QuietLayouter first, second;
  RegisterDishLayoutDelegate(*counter, first);
  EXPECT_EQ(bubble.FindPlacement(1, 1, counterIndex)->delegate, &first);
  EXPECT_EQ(bubble.FindPlacement(3, 2, counterIndex)->delegate, &first);
  EXPECT_EQ(bubble.FindPlacement(1, 1, grillIndex)->delegate, nullptr);
  EXPECT_EQ(bubble.FindPlacement(2, 1, counterIndex), nullptr) << "no entry is made";
  EXPECT_EQ(location->m_cupcakeBubble.FindPlacement(1, 1, counterIndex), nullptr);

  // A later registration replaces the earlier delegate in both counter entries.
  RegisterDishLayoutDelegate(*counter, second);
  EXPECT_EQ(bubble.FindPlacement(1, 1, counterIndex)->delegate, &second);
  EXPECT_EQ(bubble.FindPlacement(3, 2, counterIndex)->delegate, &second);
  RegisterDishLayoutDelegate(*grill, first);
  EXPECT_EQ(bubble.FindPlacement(1, 1, grillIndex)->delegate, &first);
  EXPECT_EQ(bubble.FindPlacement(1, 1, counterIndex)->delegate, &second);
}

} // namespace
