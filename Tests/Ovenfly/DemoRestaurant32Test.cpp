// Restaurant 32, the taqueria, read from the content sources by the real
// restaurant loader: its griddle, plate table and trash bin are the
// restaurant's own kinds, bound to their kitchen parts, and carried items
// are drawn.
#include <string>
#include <vector>

#include "Src/Apparatus/Location32/ovLoc32Combiner.h"
#include "Src/Apparatus/Location32/ovLoc32Cooker.h"
#include "Src/Apparatus/Location32/ovLoc32MultiBlender.h"
#include "Src/Apparatus/Location32/ovLoc32TrashBin.h"
#include "Src/Apparatus/Location32/ovLoc32TwoStepsCooker.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemObject.h"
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

// The adobo blender and the oven it feeds, at both of their levels: a tap
// on the blender's base starts a jar, a tap on its jars once it has blended
// lays a raw chicken half in the oven, which roasts it; the roasted chicken
// is laid on a plate's rice as the plate of chicken the table draws in the
// guests' bubbles.
TEST_F(DemoRestaurant, RestaurantThirtyTwosAdoboBlenderFeedsTheOvenWhoseChickenTheTableLaysOnRice)
{
  Load(1, kTaqueria);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  auto* blender = dynamic_cast<CLoc32MultiBlender*>(Appliance("AdoboBlender"));
  auto* oven = dynamic_cast<CLoc32Cooker*>(Appliance("Oven"));
  auto* table = dynamic_cast<CLoc32Combiner*>(Appliance("Table"));
  ASSERT_TRUE(blender && oven && table);
  CDish* plate = location->FindDish("ChickenPlate");
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->m_pProducer, table);
  EXPECT_EQ(oven->m_lPlaceZones.All().size(), 1u);
  EXPECT_EQ(BubblePictures("ChickenPlate"), 2);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  EXPECT_NE(blender->m_pStartZone, nullptr);
  for (const int level : {0, 1}) {
    SCOPED_TRACE(level);
    blender->SetUpgradeLevel(level, true);
    oven->SetUpgradeLevel(level, true);
    location->ResetForLevel();
    ASSERT_NE(blender->m_pStartZone, nullptr);
    ASSERT_NE(blender->m_pTakeZone, nullptr);
    EXPECT_EQ(GetPropertyApparatusUpgrade(blender->m_pStartZone), level);
    // The base, then the jars, in layout units.
    const Ulmara::Vector2 base{-1.47f, -0.32f}, jars{-1.47f, -0.16f}, ovenPlace{0.05f, -0.27f};
    EXPECT_EQ(blender->OnTap(base, nullptr), CApparatus::kTapNotHandled);
    EXPECT_EQ(blender->m_aPlaceStates[0].idle, 0);
    EXPECT_EQ(blender->m_aPlaceStates[1].idle, 1);
    for (int frame = 0; frame < 50; ++frame)
      blender->Update({9.0f, 9.0f}, 0.05f);
    EXPECT_EQ(blender->m_aPlaceStates[0].idle, 1);
    CItemNode* roasting = Places(oven).at(0);
    EXPECT_FALSE(roasting->m_bActive);
    blender->OnTap(jars, nullptr);
    EXPECT_TRUE(roasting->m_bActive);
    EXPECT_EQ(roasting->GetItemData().m_iCookStage, 0);
    for (int frame = 0; frame < 50; ++frame)
      oven->Update({9.0f, 9.0f}, 0.05f);
    EXPECT_EQ(roasting->GetItemData().m_iCookStage, 2);
    // Rice on the first plate, the roasted chicken dropped on it.
    IItemNode* slot = nullptr;
    table->OnTap({0.38f, -0.91f}, &slot);
    slot = nullptr;
    ASSERT_EQ(oven->OnTap(ovenPlace, &slot), CApparatus::kTapDragStarted);
    ASSERT_TRUE(DropOn(table, {0.15f, -0.5f}, slot));
    CItemNode* laidOn = Places(table).at(0);
    const COutputItem* laid = laidOn->GetItemData().m_pOutputItem;
    EXPECT_STREQ(laid ? laid->GetName() : "", "ChickenPlate");
    // Carried, the plate shows its rice and chicken and nothing else of the
    // plate looks.
    table->PickUpItem(laidOn);
    std::vector<std::string> carried;
    for (const SItemObject* record : table->m_pcKindDragNode->GetItemData().m_objects)
      if (record->visible)
        carried.emplace_back(record->object->GetName());
    EXPECT_EQ(carried, (std::vector<std::string>{"Rice", "Chicken"}));
  }
}

} // namespace
