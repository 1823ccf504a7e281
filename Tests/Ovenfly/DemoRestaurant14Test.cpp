// Restaurant 14, the salad bar, read from the content sources by the real
// restaurant loader: its crouton oven is the restaurant's own spawner, its
// bowls of lettuce and tomatoes and its salad bowls are bound to their
// kitchen parts, and carried items are drawn; its ice maker drops ice into
// the blender, which whirls it into a smoothie that a guest takes.
#include <string>
#include <vector>

#include "Src/Apparatus/Location14/ovLoc14Spawner.h"
#include "Src/Apparatus/ovBlender.h"
#include "Src/Apparatus/ovHeapMachine.h"
#include "Src/Game/ovApparatusNames.h"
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
  ExpectMakers({{"Salad", "Plates"}, {"Smoothie", "Blender"}});
  EXPECT_NE(Appliance("Trash"), nullptr);
}

// A tap on the ice maker drops ice into the blender, which whirls it with
// its strawberries for its cooking time; the jug then holds the smoothie,
// which a tap on the jug lifts as the dish a guest takes. The finger held
// on the maker makes ice until it is lifted.
TEST_F(DemoRestaurant, RestaurantFourteensIceMakerDropsIceThatTheBlenderWhirlsIntoASmoothie)
{
  Load(1, kSaladBar);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto* blender = dynamic_cast<CBlender*>(Appliance("Blender"));
  auto* maker = dynamic_cast<CHeapMachine*>(Appliance("IceMaker"));
  ASSERT_NE(blender, nullptr);
  ASSERT_NE(maker, nullptr);
  EXPECT_EQ(blender->m_iKind, int(EApparatusKind::Blender));
  EXPECT_EQ(maker->m_iKind, int(EApparatusKind::HeapMachine));
  IItemNode* slot = nullptr;
  const Ulmara::Vector2 onMaker = maker->GetPartPosition("SelectionZone", -1);
  EXPECT_EQ(maker->OnTap(onMaker, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(blender->m_eApparatusState, APPARATUS_STATE_ACTIVE);
  EXPECT_EQ(maker->m_eApparatusState, APPARATUS_STATE_ACTIVE);
  for (int frame = 0; frame < 25; ++frame)
    maker->Update(onMaker, 0.05f);
  EXPECT_EQ(maker->GetPortionCount(), 1);
  EXPECT_FALSE(maker->OnPointerUp(onMaker, nullptr));
  EXPECT_EQ(maker->m_eApparatusState, APPARATUS_STATE_IDLE);
  for (int frame = 0; frame < 50; ++frame)
    blender->Update({0.0f, 0.0f}, 0.05f);
  ASSERT_EQ(blender->m_eApparatusState, APPARATUS_STATE_FINISHED);
  const COutputItem* drink = blender->m_pcPlaceNode->GetItemData().m_pOutputItem;
  ASSERT_NE(drink, nullptr) << "the finished jug holds no dish";
  EXPECT_STREQ(drink->GetName(), "Smoothie");
  ASSERT_EQ(blender->OnTap(blender->GetPartPosition("Output", 1), &slot), CApparatus::kTapDragStarted);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->GetItemData().m_pOutputItem, drink);
  // The glass is drawn where the kitchen holds the blender's carried item.
  EXPECT_TRUE(DrawsInKitchen(*location, blender->m_pcKindDragNode));
}

} // namespace
