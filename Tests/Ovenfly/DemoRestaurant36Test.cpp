// Restaurant 36, the rice bar, read from the content sources by the real
// restaurant loader: its rice cooker, plates, chilled case and grill are
// the restaurant's own kinds, bound to their kitchen parts, and carried
// items are drawn.
#include <string>
#include <vector>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location36/ovLoc36Combiner.h"
#include "Src/Apparatus/Location36/ovLoc36Cooker.h"
#include "Src/Apparatus/Location36/ovLoc36Fridge.h"
#include "Src/Apparatus/Location36/ovLoc36Grill.h"
#include "Src/Apparatus/Location36/ovLoc36TwoStepsCooker.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Nodes/ovLoc36ItemNodes.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kRiceBar = 36;

TEST_F(DemoRestaurant, RestaurantThirtySixLoadsWithoutAWarningWithItsCookerAndPlatesBoundToTheirParts)
{
  Load(1, kRiceBar);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  auto* cooker = dynamic_cast<CLoc36TwoStepsCooker*>(Appliance("RiceCooker"));
  ASSERT_NE(cooker, nullptr);
  EXPECT_NE(cooker->m_pIngredientSelection, nullptr);
  ASSERT_EQ(cooker->m_lDishZones.size(), 1u);
  EXPECT_STREQ(GetPropertyDish(cooker->m_lDishZones.front()), "ShrimpRice");
  // Each ingredient of the recipe has its button and its picture in the
  // cooker's window.
  ASSERT_EQ(cooker->m_lInputs.size(), 2u);
  for (const auto& input : cooker->m_lInputs)
    EXPECT_NE(input.zone, nullptr) << input.order;
  EXPECT_EQ(cooker->m_lIngredientPictures.size(), 2u);
  // The wells' cooked pictures are hidden when the kitchen loads; only the
  // carried portion's look layout has their picture loaded with it, so
  // without it a cooked batch would not show.
  ASSERT_NE(cooker->m_pDragNode, nullptr);
  const Ulmara::Layout::IObject* carried = cooker->m_pDragNode->GetItemData().m_pOutputObject;
  ASSERT_NE(carried, nullptr);
  EXPECT_EQ(carried->GetTypeID(), Ulmara::Layout::OBJECT_LAYOUT2D);
  auto* plates = dynamic_cast<CLoc36Combiner*>(Appliance("Plates"));
  ASSERT_NE(plates, nullptr);
  // The plates draw their places; the cooker's wells show its own cooked
  // pictures, which the kitchen draws where they stand.
  ExpectPlaces("RiceCooker", 2, false);
  ExpectPlaces("Plates", 2);
  // The cooker makes the shrimp rice, the plates the bowl a guest asks for.
  ExpectMakers({{"ShrimpRice", "RiceCooker"}, {"ShrimpBowl", "Plates"}});
  // The chilled case holds a bowl on its one shelf, drawn by its place; a
  // tap on it with the shelf empty lays nothing.
  auto* fridge = dynamic_cast<CLoc36Fridge*>(Appliance("Fridge"));
  ASSERT_NE(fridge, nullptr);
  ExpectPlaces("Fridge", 1);
  EXPECT_TRUE(DrawsCarriedItem("Fridge"));
  EXPECT_EQ(fridge->OnTap({-0.3f, -0.6f}, nullptr), CApparatus::kTapNotHandled);
  EXPECT_TRUE(fridge->FindPlate(1)->GetItemData().m_held.empty());
}

// The grill is restaurant 36's own kind, bound to its two places whose
// pictures it draws itself, and a tap on its body lays a raw squid on a
// free place, which is grilled and then lifted by touching its picture.
TEST_F(DemoRestaurant, RestaurantThirtySixsGrillIsBoundToItsPlacesAndGrillsASquidLaidByATap)
{
  Load(1, kRiceBar);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  auto* grill = dynamic_cast<CLoc36Grill*>(Appliance("Grill"));
  ASSERT_NE(grill, nullptr);
  ExpectPlaces("Grill", 2);
  EXPECT_TRUE(DrawsCarriedItem("Grill"));
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  IItemNode* slot = nullptr;
  ASSERT_EQ(grill->OnTap({1.35f, -0.7f}, &slot), CApparatus::kTapUsed);
  CItemNode* place = grill->FindPlaceNode(1);
  ASSERT_NE(place, nullptr);
  EXPECT_TRUE(place->m_bActive);
  const COutputItem* squid = place->GetItemData().m_pOutputItem;
  EXPECT_STREQ(squid ? squid->GetName() : "", "Squid");
  // The condition of the squid's picture that shows.
  auto shown = [place]() {
    int condition = -1;
    for (const SItemObject* record : place->GetItemData().m_objects)
      if (record->visible)
        condition = record->condition;
    return condition;
  };
  EXPECT_EQ(shown(), 0);
  for (int frame = 0; frame < 60; ++frame)
    grill->Update({9.0f, 9.0f}, 0.05f);
  EXPECT_EQ(place->GetItemData().m_iCookStage, 2);
  EXPECT_EQ(shown(), 2);
  slot = nullptr;
  EXPECT_EQ(grill->OnTap({1.23f, -0.6f}, &slot), CApparatus::kTapDragStarted);
  EXPECT_NE(slot, nullptr);
}

// A cooked portion lifted from the cooker's pick-up area and let go where
// nothing takes it is back on its well; carried to a laid plate, it makes a
// shrimp bowl there, well after well; a bowl carried on to the chilled case
// waits there.
TEST_F(DemoRestaurant, RestaurantThirtySixsCookedPortionsReturnToTheirWellOrGoOntoTheLaidPlatesWellAfterWell)
{
  Load(1, kRiceBar);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto* cooker = dynamic_cast<CLoc36TwoStepsCooker*>(Appliance("RiceCooker"));
  auto* plates = dynamic_cast<CLoc36Combiner*>(Appliance("Plates"));
  ASSERT_TRUE(cooker && plates);
  // Beside a zone's centre, which lies on its diagonal, as a finger lands.
  auto beside = [](const Ulmara::Layout::IObject* zone) {
    const Ulmara::Vector2 at = zone->GetPosition();
    return Ulmara::Vector2{at.x + 0.03f, at.y - 0.01f};
  };
  IItemNode* slot = nullptr;
  for (const auto& input : cooker->m_lInputs)
    cooker->OnTap(beside(input.zone), &slot);
  ASSERT_EQ(cooker->OnTap(beside(cooker->m_lDishZones.front()), &slot), CApparatus::kTapUsed);
  for (int frame = 0; frame < 60; ++frame)
    cooker->Update({9.0f, 9.0f}, 0.05f);
  ASSERT_FALSE(plates->m_lTableIngredients.empty());
  for (int plate = 0; plate < 2; ++plate)
    plates->OnTap(plates->m_lTableIngredients.front()->GetPosition(), &slot);
  // Let go where nothing takes it, a portion is back on its well.
  ASSERT_EQ(cooker->OnTap(beside(cooker->m_pIngredientSelection), &slot), CApparatus::kTapDragStarted);
  auto* dropped = dynamic_cast<CItemNode*>(slot);
  ASSERT_NE(dropped, nullptr);
  EXPECT_FALSE(plates->OnPointerUp({9.0f, 9.0f}, dropped));
  cooker->OnItemReleased(dropped);
  for (int frame = 0; frame < 20; ++frame)
    dropped->Update({9.0f, 9.0f}, 0.05f);
  CItemNode* well = cooker->FindPlaceNode(1);
  ASSERT_NE(well, nullptr);
  ASSERT_NE(well->GetItemData().m_pOutputObject, nullptr);
  EXPECT_TRUE(well->GetItemData().m_pOutputObject->IsVisible());
  EXPECT_TRUE(well->m_bActive);
  for (int place = 1; place <= 2; ++place) {
    SCOPED_TRACE(place);
    CItemNode* plate = plates->FindPlate(place);
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(plate->m_bActive);
    slot = nullptr;
    ASSERT_EQ(cooker->OnTap(beside(cooker->m_pIngredientSelection), &slot), CApparatus::kTapDragStarted);
    auto* carried = dynamic_cast<CItemNode*>(slot);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->GetPlaceNumber(), place);
    const Ulmara::Vector2 on = beside(plate->GetItemData().m_pSelectionObject);
    ASSERT_TRUE(DropOn(plates, on, carried));
    const COutputItem* made = plate->GetItemData().m_pOutputItem;
    EXPECT_STREQ(made ? made->GetName() : "", "ShrimpBowl");
    // The used portion leaves its well, so the next pick-up takes the next.
    carried->Update({9.0f, 9.0f}, 0.02f);
  }
  // A bowl lifted from its plate and let go on the empty case waits on its
  // shelf, and the plate is free again.
  auto* fridge = dynamic_cast<CLoc36Fridge*>(Appliance("Fridge"));
  ASSERT_NE(fridge, nullptr);
  CItemNode* plate = plates->FindPlate(1);
  const Ulmara::Vector2 onPlate = beside(plate->GetItemData().m_pSelectionObject);
  slot = nullptr;
  ASSERT_EQ(plates->OnTap(onPlate, &slot), CApparatus::kTapDragStarted);
  plates->OnPointerMove({onPlate.x, onPlate.y + 0.3f}, nullptr);
  auto* bowl = dynamic_cast<CItemNode*>(plates->m_pcDragNode);
  ASSERT_NE(bowl, nullptr);
  CItemNode* shelf = fridge->FindPlate(1);
  const Ulmara::Vector2 onShelf = beside(shelf->GetItemData().m_pSelectionObject);
  ASSERT_TRUE(DropOn(fridge, onShelf, bowl));
  const COutputItem* kept = shelf->GetItemData().m_pOutputItem;
  EXPECT_STREQ(kept ? kept->GetName() : "", "ShrimpBowl");
  EXPECT_TRUE(shelf->m_bActive);
  EXPECT_FALSE(shelf->GetItemData().m_held.empty());
  // Its plate, rice and shrimp show on the shelf.
  int pictures = 0;
  for (const SItemObject* record : shelf->GetItemData().m_objects)
    pictures += record->visible ? 1 : 0;
  EXPECT_EQ(pictures, 3);
}

// The gyoza cooker is restaurant 36's pot-and-pan cooker: a tap on its
// front lays raw gyoza in its first pan, which shows the pan's Spine
// picture in the skin "Raw", then "Cooked" once fried and "Burned" when
// left; the next tap fills the second pan, and a fried one is lifted by a
// tap on its pan.
TEST_F(DemoRestaurant, RestaurantThirtySixsGyozaCookerShowsItsPansRawCookedAndBurned)
{
  Load(1, kRiceBar);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  auto* cooker = dynamic_cast<CLoc36Cooker*>(Appliance("GyozaCooker"));
  ASSERT_NE(cooker, nullptr);
  EXPECT_NE(cooker->m_pBodyAnimation, nullptr);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto skin = [cooker](int place) -> std::string {
    CLoc36ItemNode* node = nullptr;
    for (CLoc36ItemNode* candidate : cooker->m_lSpinePlaces)
      node = candidate->m_iPlace == place ? candidate : node;
    auto* pan = node ? dynamic_cast<Ulmara::Layout::CSpineAnimObject*>(node->m_pSpinePicture) : nullptr;
    if (!pan || !pan->IsVisible())
      return "hidden";
    Ulmara::CSpineAnimation* animation = pan->GetAnimation();
    return animation && animation->GetSkinNameCurrent() ? animation->GetSkinNameCurrent() : "none";
  };
  EXPECT_EQ(skin(1), "hidden");
  IItemNode* slot = nullptr;
  ASSERT_EQ(cooker->OnTap({-1.1666667f, -0.2f}, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(skin(1), "Raw");
  EXPECT_EQ(skin(2), "hidden");
  for (int frame = 0; frame < 50; ++frame)
    cooker->Update({9.0f, 9.0f}, 0.05f);
  EXPECT_EQ(skin(1), "Cooked");
  ASSERT_EQ(cooker->OnTap({-1.1666667f, -0.2f}, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(skin(2), "Raw");
  for (int frame = 0; frame < 110; ++frame)
    cooker->Update({9.0f, 9.0f}, 0.05f);
  EXPECT_EQ(skin(1), "Burned");
  EXPECT_EQ(skin(2), "Cooked");
  slot = nullptr;
  EXPECT_EQ(cooker->OnTap({-1.0166667f, -0.2222222f}, &slot), CApparatus::kTapDragStarted);
  EXPECT_NE(slot, nullptr);
}

} // namespace

