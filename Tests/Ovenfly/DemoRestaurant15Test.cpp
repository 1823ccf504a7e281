// Restaurant 15, the waffle house, read from the content sources by the real
// restaurant loader: its batter bowl, waffle iron, plates and blender are
// the restaurant's own kinds, bound to their kitchen parts, and carried
// items are drawn.
#include <string>
#include <vector>

#include "Src/Apparatus/Location15/ovLoc15Blender.h"
#include "Src/Apparatus/Location15/ovLoc15Combiner.h"
#include "Src/Apparatus/Location15/ovLoc15CreamMixer.h"
#include "Src/Apparatus/Location15/ovLoc15Cupcakes.h"
#include "Src/Apparatus/Location15/ovLoc15Heap.h"
#include "Src/Apparatus/Location15/ovLoc15WaffleCooker.h"
#include "Src/Currency/ovItemCatalog.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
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

namespace {

// The cream mixer on the wall shelf: tapped on its head or its bowl it
// whips a batch, one cup for each of its two places; full, it takes no tap,
// and a cup taken frees a place for the next batch. The second guest of
// every level asks for a cup.
TEST_F(DemoRestaurant, RestaurantFifteensCreamMixerWhipsACupForEachFreePlaceWhenItsHeadOrBowlIsTapped)
{
  Load(1, kWaffleHouse);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  auto* mixer = dynamic_cast<CLoc15CreamMixer*>(Appliance("CreamMixer"));
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->m_lTapZones.size(), 2u);
  ASSERT_EQ(mixer->m_lPlaceNodes.size(), 2u);
  for (CItemNode* place : mixer->m_lPlaceNodes)
    EXPECT_FALSE(place->GetItemData().m_objects.empty()) << "place " << place->m_iPlace;
  EXPECT_FALSE(mixer->m_pDragNode->GetItemData().m_objects.empty()) << "the carried cup";
  ExpectMakers({{"CreamCup", "CreamMixer"}});
  for (int level = 1; level <= location->GetLevelCount(); ++level) {
    Load(level, kWaffleHouse);
    ASSERT_GE(location->m_levelCustomers.size(), 2u) << "level " << level;
    bool asks = false;
    for (const SCustomerRequest& request : location->m_levelCustomers[1]->m_requests)
      asks = asks || (request.dish && std::string(request.dish->GetName()) == "CreamCup");
    EXPECT_TRUE(asks) << "level " << level;
  }
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  mixer = dynamic_cast<CLoc15CreamMixer*>(Appliance("CreamMixer"));
  ASSERT_NE(mixer, nullptr);
  auto run = [&](float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.02f)
      mixer->Update({9.0f, 9.0f}, 0.02f);
  };
  auto cups = [&] {
    int filled = 0;
    for (const CItemNode* place : mixer->m_lPlaceNodes)
      filled += place->m_bActive ? 1 : 0;
    return filled;
  };
  const Ulmara::Vector2 head{-1.5f, -0.02f}, bowl{-1.53f, -0.19f}, wall{-1.3f, -0.05f}, cup{-1.27f, -0.22f};
  IItemNode* slot = nullptr;
  EXPECT_EQ(mixer->OnTap(wall, &slot), CApparatus::kTapNotHandled) << "the wall between its zones";
  ASSERT_EQ(mixer->OnTap(head, &slot), CApparatus::kTapUsed);
  run(2.1f);
  EXPECT_EQ(cups(), 2);
  EXPECT_EQ(mixer->OnTap(bowl, &slot), CApparatus::kTapNotHandled) << "both places full";
  ASSERT_EQ(mixer->OnTap(cup, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, mixer->m_pDragNode);
  EXPECT_EQ(cups(), 1);
  mixer->m_pDragNode->Reset();
  EXPECT_EQ(mixer->OnTap(bowl, &slot), CApparatus::kTapUsed) << "a place free";
}

// The robot bought: the kitchen draws its node where its waffle stands; the
// node shows nothing while the robot bakes and the done waffle once it is
// done, until the waffle is taken off the iron.
TEST_F(DemoRestaurant, RestaurantFifteensRobotShowsItsDoneWaffleOnTheIronUntilItIsTaken)
{
  Load(1, kWaffleHouse);
  auto* iron = dynamic_cast<CLoc15WaffleCooker*>(Appliance("WaffleIron"));
  ASSERT_NE(iron, nullptr);
  SAutomaticPart* robot = iron->GetAutomaticPart();
  ASSERT_NE(robot, nullptr);
  ASSERT_NE(robot->itemNode, nullptr);
  CItemNode* machine = robot->itemNode;
  EXPECT_TRUE(DrawsInKitchen(*location, machine));
  ASSERT_TRUE(game->StartLevel(1));
  iron->SetAutomaticMode(true);
  location->ResetForLevel();
  iron->RefreshPresentation();
  EXPECT_FALSE(machine->m_bActive) << "baking";
  // Without a machine of its own the robot's cycle takes no time.
  iron->Update({9.0f, 9.0f}, 0.02f);
  EXPECT_TRUE(robot->Has(SAutomaticPart::kFinished));
  EXPECT_TRUE(machine->m_bActive && machine->IsShown()) << "done";
  bool cooked = false;
  for (const SItemObject* record : machine->GetItemData().m_objects)
    cooked = cooked || (record->visible && std::string(GetPropertyIngredientCondition(record->object)) == "Cooked");
  EXPECT_TRUE(cooked) << "the done waffle's picture";
  IItemNode* slot = nullptr;
  ASSERT_EQ(iron->OnTap({-0.98f, -0.6f}, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, iron->m_pcDragNode);
  EXPECT_FALSE(machine->m_bActive) << "taken";
}

} // namespace
