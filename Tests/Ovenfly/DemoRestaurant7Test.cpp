// Restaurant 7, the coffee cart, read from the content sources by the real
// restaurant loader: its coffee maker, cream dispenser, oven and warmer are
// the restaurant's own kinds, bound to their kitchen parts, and carried
// items are drawn.
#include <string>
#include <vector>

#include "Src/Apparatus/Location7/ovLoc7CoffeeMaker.h"
#include "Src/Apparatus/Location7/ovLoc7Cooker.h"
#include "Src/Apparatus/Location7/ovLoc7CreamDispenser.h"
#include "Src/Apparatus/Location7/ovLoc7Warmer.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kCoffeeCart = 7;

TEST_F(DemoRestaurant, RestaurantSevenLoadsWithoutAWarningWithItsOwnAppliancesBoundToTheirParts)
{
  Load(1, kCoffeeCart);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  auto* maker = dynamic_cast<CLoc7CoffeeMaker*>(Appliance("CoffeeMaker"));
  auto* dispenser = dynamic_cast<CLoc7CreamDispenser*>(Appliance("CreamDispenser"));
  auto* oven = dynamic_cast<CLoc7Cooker*>(Appliance("Oven"));
  auto* warmer = dynamic_cast<CLoc7Warmer*>(Appliance("Warmer"));
  ASSERT_TRUE(maker && dispenser && oven && warmer);
  // The machine finds its beans by their names.
  EXPECT_NE(maker->m_pCoffeeBeans, nullptr);
  EXPECT_NE(Appliance("CoffeePile"), nullptr);
  // The dispenser's lamps and the warmer's croissant on its shelf.
  EXPECT_EQ(dispenser->m_mStateParts["Active"].size(), 1u);
  EXPECT_EQ(dispenser->m_mStateParts["Idle"].size(), 1u);
  EXPECT_EQ(warmer->m_mIngredientParts[1].size(), 1u);
  ExpectPlaces("CoffeeMaker", 2);
  ExpectPlaces("CreamDispenser", 1);
  ExpectPlaces("Oven", 1);
  // The warmer's shelf holds no pictures of its own: it shows its
  // croissant part, and the carried croissant's pictures once one is put in.
  EXPECT_TRUE(IsDrawnInKitchen(warmer->FindPlaceNode(1)));
  EXPECT_TRUE(DrawsCarriedItem("Warmer"));
  ExpectPlaces("Plates", 1);
  // The carried cups show their own pictures: the cup and what is in it.
  for (CCooker* cups : std::initializer_list<CCooker*>{maker, dispenser}) {
    int carried = 0;
    for (const SItemObject* record : cups->m_pDragNode->GetItemData().m_objects)
      carried += record->draggableItem;
    EXPECT_EQ(carried, 3) << cups->GetName();
  }
  ExpectMakers({{"Coffee", "CoffeeMaker"}, {"CreamCoffee", "CreamDispenser"}, {"CroissantPlate", "Plates"}});
}

// A tap on the oven lays a croissant, which shows raw while it bakes and
// baked once its time is up.
TEST_F(DemoRestaurant, RestaurantSevensOvenShowsItsCroissantRawThenBaked)
{
  Load(1, kCoffeeCart);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto* oven = dynamic_cast<CLoc7Cooker*>(Appliance("Oven"));
  ASSERT_NE(oven, nullptr);
  CItemNode* place = oven->FindPlaceNode(1);
  ASSERT_NE(place, nullptr);
  auto shown = [&] {
    std::string conditions;
    for (const SItemObject* record : place->GetItemData().m_objects)
      if (record->visible)
        conditions += std::string(conditions.empty() ? "" : " ") + GetPropertyIngredientCondition(record->object);
    return conditions;
  };
  IItemNode* slot = nullptr;
  ASSERT_EQ(oven->OnTap(oven->m_pSelectionZone->GetPosition(), &slot), CApparatus::kTapUsed);
  for (int frame = 0; frame < 10; ++frame)
    oven->Update({9.0f, 9.0f}, 0.02f);
  EXPECT_EQ(shown(), "Raw");
  for (int frame = 0; frame < 60; ++frame)
    oven->Update({9.0f, 9.0f}, 0.05f);
  EXPECT_EQ(shown(), "Cooked");
}

// A baked croissant put in the warmer and taken out again is carried with
// its own picture: the oven's place holds the croissant's looks, whose
// carried sprite the warmer shows on its drag node.
TEST_F(DemoRestaurant, RestaurantSevensCroissantTakenFromTheWarmerShowsItsCarriedPicture)
{
  Load(1, kCoffeeCart);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto* oven = dynamic_cast<CLoc7Cooker*>(Appliance("Oven"));
  auto* warmer = dynamic_cast<CLoc7Warmer*>(Appliance("Warmer"));
  ASSERT_TRUE(oven && warmer);
  IItemNode* slot = nullptr;
  ASSERT_EQ(oven->OnTap(oven->m_pSelectionZone->GetPosition(), &slot), CApparatus::kTapUsed);
  for (int frame = 0; frame < 70; ++frame)
    oven->Update({9.0f, 9.0f}, 0.05f);
  ASSERT_EQ(oven->OnTap(oven->m_pSelectionZone->GetPosition(), &slot), CApparatus::kTapDragStarted);
  CItemNode* shelf = warmer->FindPlaceNode(1);
  ASSERT_NE(shelf, nullptr);
  ASSERT_TRUE(warmer->OnPointerUp(shelf->m_home, slot));
  ASSERT_EQ(warmer->OnTap(shelf->m_home, &slot), CApparatus::kTapDragStarted);
  std::vector<std::string> carried;
  for (const SItemObject* record : warmer->m_pDragNode->GetItemData().m_objects)
    if (record->visible)
      carried.push_back(record->object->GetName() ? record->object->GetName() : "");
  EXPECT_EQ(carried, std::vector<std::string>{"Carried"});
}

} // namespace
