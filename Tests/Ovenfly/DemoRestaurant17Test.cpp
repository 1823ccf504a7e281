// Restaurant 17, the noodle stall, read from the content sources by the
// real restaurant loader: its noodle basket, bowl places and broth pot are
// the restaurant's own kinds, bound to their kitchen parts, and carried
// items are drawn; its dumpling stove fries dumplings in its pans, topped
// there with scallions into potstickers; its bowls and pot stand on the
// noodle station, upgraded as one.
#include <string>
#include <vector>

#include "Src/Apparatus/Location17/ovLoc17Combiner.h"
#include "Src/Apparatus/Location17/ovLoc17Container.h"
#include "Src/Apparatus/Location17/ovLoc17CookerCombiner.h"
#include "Src/Apparatus/Location17/ovLoc17Heap.h"
#include "Src/Apparatus/ovMultiCooker.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationLoader.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Nodes/ovQuadItemNodes.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kNoodleStall = 17;
// The noodle station's save index: its place in the equipment file.
constexpr int kNoodleStationSaveIndex = 3;

// The levels the station's board pictures are shown for.
std::vector<int> ShownBoards(const CLoc17Container& station)
{
  std::vector<int> shown;
  for (const Ulmara::Layout::IObject* part : station.m_lDecorParts)
    if (part->IsVisible())
      shown.push_back(GetPropertyApparatusUpgrade(part));
  return shown;
}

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
  ExpectMakers({{"NoodleBowl", "Bowls"}, {"NoodleSoup", "Pot"}, {"Potstickers", "Pans"}});
  EXPECT_NE(Appliance("Trash"), nullptr);
}

// A tap on the stove's front lays raw dumplings in its first free pan, the
// next tap in the second; each pan fries its own for the cooking time;
// scallions dropped on a fried pan make it the potstickers a guest takes,
// lifted by a tap on the pan and drawn in the kitchen.
TEST_F(DemoRestaurant, RestaurantSeventeensDumplingStoveFriesDumplingsThatScallionsMakePotstickers)
{
  Load(1, kNoodleStall);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto* stove = dynamic_cast<CMultiCooker*>(Appliance("Pans"));
  ASSERT_NE(stove, nullptr);
  EXPECT_EQ(stove->m_iKind, int(EApparatusKind::MultiCooker));
  EXPECT_EQ(stove->m_iStage, int(ITEM_CONDITION_GRILLED));
  // Each pan draws its dumplings through its own node.
  ASSERT_EQ(stove->m_lPlaces.size(), 2u);
  for (CApparatusNode* pan : stove->m_lPlaces)
    EXPECT_TRUE(DrawsInKitchen(*location, pan)) << pan->m_iPlace;
  const Ulmara::Vector2 front = stove->GetPartPosition("SelectionZone", -1);
  const Ulmara::Vector2 pans[2] = {stove->GetPartPosition("SelectionZone", 1), stove->GetPartPosition("SelectionZone", 2)};
  EXPECT_FALSE(stove->HitTest(pans[0])) << "a pan is not the stove's front";
  IItemNode* slot = nullptr;
  for (int pan = 0; pan < 2; ++pan) {
    stove->OnTap(front, &slot);
    CItemData& item = stove->m_lPlaces[pan]->GetItemData();
    ASSERT_EQ(item.m_held.size(), 1u) << pan;
    EXPECT_STREQ(item.m_held[0].item->GetName(), "Dumpling");
    // Raw dumplings are not handed out.
    EXPECT_EQ(stove->OnTap(pans[pan], &slot), CApparatus::kTapNotHandled) << pan;
  }
  for (int frame = 0; frame < 64; ++frame)
    stove->Update({0.0f, 0.0f}, 0.05f);
  for (int pan = 0; pan < 2; ++pan)
    EXPECT_EQ(stove->m_lPlaces[pan]->GetItemData().m_eCondition, int(ITEM_CONDITION_GRILLED)) << pan;
  CApparatus* scallions = Appliance("ScallionHeap");
  ASSERT_NE(scallions, nullptr);
  IItemNode* pinch = nullptr;
  ASSERT_EQ(scallions->OnTap(scallions->GetPartPosition("SelectionZone", -1), &pinch), CApparatus::kTapDragStarted);
  ASSERT_NE(pinch, nullptr);
  pinch->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
  ASSERT_TRUE(DropOn(stove, pans[1], pinch));
  const COutputItem* dish = stove->m_lPlaces[1]->GetItemData().m_pOutputItem;
  ASSERT_NE(dish, nullptr);
  EXPECT_STREQ(dish->GetName(), "Potstickers");
  ASSERT_EQ(stove->OnTap(pans[1], &slot), CApparatus::kTapDragStarted);
  ASSERT_NE(slot, nullptr);
  // Carried, the potstickers keep the fried condition their dish asks for.
  EXPECT_EQ(slot->GetItemData().m_pOutputItem, dish);
  EXPECT_EQ(slot->GetItemData().m_eCondition, dish->m_ePreparation);
  EXPECT_TRUE(stove->m_lPlaces[1]->m_bTakeable);
  EXPECT_TRUE(DrawsInKitchen(*location, stove->m_pcKindDragNode));
}

// The kitchen upgrades list the noodle station as one row, not its bowls
// and pot; its upgrade raises both, the pot pouring in half the time, and
// lacquers its board.
TEST_F(DemoRestaurant, RestaurantSeventeensNoodleStationIsOneUpgradeRowThatRaisesItsBowlsAndPot)
{
  Load(1, kNoodleStall);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  auto* station = dynamic_cast<CLoc17Container*>(Appliance("Station"));
  ASSERT_NE(station, nullptr);
  ASSERT_EQ(station->m_children.size(), 2u);
  EXPECT_EQ(station->m_children[0], Appliance("Bowls"));
  EXPECT_EQ(station->m_children[1], Appliance("Pot"));
  const auto* loader = dynamic_cast<const CLocationLoader*>(game->GetRestaurantLoader());
  ASSERT_NE(loader, nullptr);
  std::vector<std::string> rows;
  for (const SKitchenUpgradeRow& row : loader->GetKitchenUpgradeRows())
    rows.push_back(row.name);
  EXPECT_EQ(rows, (std::vector<std::string>{"Station", "Broth"}));
  EXPECT_EQ(ShownBoards(*station), std::vector<int>{0});
  EXPECT_FLOAT_EQ(Appliance("Pot")->GetCookingTime(), 2.0f);
  ASSERT_TRUE(station->SetUpgradeLevel(1, false));
  EXPECT_EQ(Appliance("Bowls")->GetUpgradeLevel(), 1);
  EXPECT_EQ(Appliance("Pot")->GetUpgradeLevel(), 1);
  EXPECT_FLOAT_EQ(Appliance("Pot")->GetCookingTime(), 1.0f);
  station->RefreshVisuals();
  EXPECT_EQ(ShownBoards(*station), std::vector<int>{1});
}

// A record whose noodle station was upgraded, read again, puts its bowls
// and pot at the station's level, though their own entries say nothing.
TEST_F(DemoRestaurant, RestaurantSeventeensUpgradedStationIsReadAgainWithItsBowlsAndPotAtItsLevel)
{
  changeRecord = [](SSaveData& record) {
    SApparatusSave& entry = record.locations[kNoodleStall - 1].apparatus[0];
    entry.saveIndex = kNoodleStationSaveIndex;
    entry.level = 1;
    entry.baseLevel = 0;
    entry.bought = 1;
    entry.upgradeSteps[0] = entry.upgradeSteps[1] = 1;
  };
  Load(1, kNoodleStall);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(Appliance("Station")->GetUpgradeLevel(), 1);
  EXPECT_EQ(Appliance("Bowls")->GetUpgradeLevel(), 1);
  EXPECT_EQ(Appliance("Pot")->GetUpgradeLevel(), 1);
  EXPECT_FLOAT_EQ(Appliance("Pot")->GetCookingTime(), 1.0f);
}

} // namespace
