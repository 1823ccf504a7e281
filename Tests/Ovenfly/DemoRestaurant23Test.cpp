// Restaurant 23, the pancake house, read from the content sources by the
// real restaurant loader: its griddle and boiler are the restaurant's own
// kinds and find their pictures in the kitchen layout.
#include "Src/Apparatus/Location23/ovLoc23Boiler.h"
#include "Src/Apparatus/Location23/ovLoc23Cooker.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovOutputItem.h"

#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

bool IsPancakeHouseWhite(const Ulmara::RGBA& c) { return c.r == 255 && c.g == 255 && c.b == 255; }

// The drag node's pictures of a condition at the first ingredient level.
int PancakeHouseDragPictures(const CApparatus* apparatus, int condition)
{
  auto* drag = dynamic_cast<CItemNode*>(apparatus->m_pcDragNode);
  if (!drag)
    return 0;
  int pictures = 0;
  for (const SItemObject* record : drag->GetItemData().m_objects)
    pictures += record->draggableItem && record->condition == condition && record->ingredientUpgrade == 0;
  return pictures;
}

TEST_F(DemoRestaurant, RestaurantTwentyThreeLoadsWithoutAWarningWithItsGriddleAndBoilerBoundToTheirParts)
{
  Load(1, 23);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);

  // The griddle: a Spine pancake on each of its two places, the ladle its
  // first tap shows, a pulse colour of its own, and a picture for the
  // cooked pancake it hands over.
  auto* griddle = dynamic_cast<CLoc23Cooker*>(Appliance("Griddle"));
  ASSERT_NE(griddle, nullptr);
  for (int place = 0; place < 2; ++place)
    EXPECT_NE(griddle->m_aPlaceSpine[place], nullptr) << "place " << place + 1;
  EXPECT_EQ(griddle->m_aPlaceSpine[2], nullptr);
  ASSERT_NE(griddle->m_pInput, nullptr);
  EXPECT_STREQ(griddle->m_pInput->GetName(), "Batter");
  EXPECT_EQ(griddle->m_vecInputObjects.size(), 1u);
  EXPECT_FALSE(IsPancakeHouseWhite(griddle->m_rgbaPulse));
  EXPECT_EQ(PancakeHouseDragPictures(griddle, 2), 1);

  // The boiler: the lid of its first level, two portion pictures, the
  // batch's raw, boiled and burned looks on its pot place, a pulse colour,
  // and the portion it hands over.
  auto* boiler = dynamic_cast<CLoc23Boiler*>(Appliance("Boiler"));
  ASSERT_NE(boiler, nullptr);
  EXPECT_NE(boiler->m_aLidSpine[0], nullptr);
  EXPECT_EQ(boiler->m_vecHeapObjects.size(), 2u);
  EXPECT_FALSE(IsPancakeHouseWhite(boiler->m_rgbaPulse));
  ASSERT_FALSE(boiler->m_lPlaceNodes.empty());
  CItemNode* pot = boiler->m_lPlaceNodes.front();
  int looks = 0;
  for (const SItemObject* record : pot->GetItemData().m_objects)
    looks += record->apparatusUpgrade == 0;
  EXPECT_EQ(looks, 3);
  EXPECT_TRUE(IsDrawnInKitchen(pot));
  EXPECT_EQ(PancakeHouseDragPictures(boiler, 2), 1);

  // The crate tips its batches into the boiler.
  CApparatus* heap = Appliance("DumplingHeap");
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->m_iKind, int(EApparatusKind::Heap));
  EXPECT_EQ(heap->m_szTargetName, "Boiler");

  // Two plates, each showing what is laid on it, make both dishes.
  CApparatus* plates = Appliance("Plates");
  ASSERT_NE(plates, nullptr);
  EXPECT_EQ(plates->m_iKind, int(EApparatusKind::Combiner));
  const std::vector<CItemNode*> places = Places(plates);
  for (CItemNode* item : places) {
    EXPECT_FALSE(item->GetItemData().m_objects.empty()) << "plate " << item->m_iPlace;
    EXPECT_TRUE(IsDrawnInKitchen(item)) << "plate " << item->m_iPlace;
  }
  EXPECT_EQ(int(places.size()), 2);
  // A tap on the stack of plates below them lays a plate.
  EXPECT_TRUE(plates->HitTest({0.98f, -0.86f}));
  for (const char* dish : {"Pancake", "DumplingPlate"}) {
    CDish* found = location->FindDish(dish);
    ASSERT_NE(found, nullptr) << dish;
    EXPECT_EQ(found->m_pProducer, plates) << dish;
  }
  EXPECT_NE(Appliance("Trash"), nullptr);

  for (const char* name : {"Griddle", "Boiler", "Plates"})
    EXPECT_TRUE(DrawsCarriedItem(name)) << name;
}

} // namespace
