// Restaurant 14, the salad bar, read from the content sources by the real
// restaurant loader: its crouton oven is the restaurant's own spawner, its
// bowls of lettuce and tomatoes and its salad bowls are bound to their
// kitchen parts, and carried items are drawn.
#include <string>
#include <vector>

#include "Src/Apparatus/Location14/ovLoc14Spawner.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovOutputItem.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kSaladBar = 14;

TEST_F(DemoRestaurant, RestaurantFourteenLoadsWithoutAWarningWithItsOvenHeapsAndBowlsBoundToTheirParts)
{
  Load(1, kSaladBar);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  // The oven bakes on two trays, each its own node with the croutons'
  // picture, hit by its own zone; a tap on the oven takes the first done.
  auto* oven = dynamic_cast<CLoc14Spawner*>(Appliance("Oven"));
  ASSERT_NE(oven, nullptr);
  ASSERT_EQ(oven->m_lPlaceNodes.size(), 2u);
  const Ulmara::Vector2 trays[2] = {{-0.46f, -0.58f}, {-0.14f, -0.58f}};
  for (CItemNode* tray : oven->m_lPlaceNodes) {
    ASSERT_TRUE(tray->m_iPlace == 1 || tray->m_iPlace == 2);
    EXPECT_NE(dynamic_cast<CLoc14ItemNode*>(tray), nullptr) << tray->m_iPlace;
    EXPECT_TRUE(tray->HitTest(trays[tray->m_iPlace - 1])) << tray->m_iPlace;
    EXPECT_FALSE(tray->HitTest(trays[2 - tray->m_iPlace])) << tray->m_iPlace;
  }
  EXPECT_NE(dynamic_cast<CLoc14ItemNode*>(oven->m_pDragNode), nullptr);
  EXPECT_TRUE(oven->HitTest({-0.3f, -0.6f}));
  // Each tray draws its croutons through a node of its own: the kitchen
  // never shows a tray's pictures by itself.
  ExpectPlaces("Oven", 2);
  for (const char* name : {"LettuceHeap", "TomatoHeap"}) {
    CApparatus* heap = Appliance(name);
    ASSERT_NE(heap, nullptr) << name;
    EXPECT_EQ(heap->m_iKind, int(EApparatusKind::Heap)) << name;
    // A heap's carried item is its drag picture itself.
    EXPECT_NE(heap->m_pcDragNode->GetItemData().m_pSecondVisual, nullptr) << name;
  }
  CApparatus* plates = Appliance("Plates");
  ASSERT_NE(plates, nullptr);
  EXPECT_EQ(plates->m_iKind, int(EApparatusKind::Combiner));
  ExpectPlaces("Plates", 2);
  // A tap on the stack below the bowls lays a bowl.
  EXPECT_TRUE(plates->HitTest({0.98f, -0.86f}));
  ExpectMakers({{"Salad", "Plates"}});
  EXPECT_NE(Appliance("Trash"), nullptr);
}

} // namespace
