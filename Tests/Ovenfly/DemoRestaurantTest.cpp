// The demo's restaurants, read from the content sources by the real
// restaurant loader: every file they name exists, every appliance finds its
// parts in the kitchen layout and nothing is skipped with a warning.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Framework/Core/Assets/ulResourceDescriptorList.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulUserObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovLockedTableApparatusItem.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Apparatus/Location22/ovLoc22CuttingBoard.h"
#include "Src/Apparatus/Location22/ovLoc22Warmer.h"
#include "Src/Apparatus/Location22/ovLoc22Wrapper.h"
#include "Src/Apparatus/Location27/ovLoc27Combiner.h"
#include "Src/Apparatus/Location27/ovLoc27ContactGrill.h"
#include "Src/Apparatus/Location27/ovLoc27Grill.h"
#include "Src/Apparatus/Location27/ovLoc27Heap.h"
#include "Src/Apparatus/Location27/ovLoc27SpawnerCombiner.h"
#include "Src/Apparatus/Location27/ovLoc27TzatzikiMaker.h"
#include "Src/Apparatus/Location27/ovLoc27Wrapper.h"
#include "Src/Apparatus/Location28/ovLoc28Activator.h"
#include "Src/Apparatus/Location28/ovLoc28Combiner.h"
#include "Src/Apparatus/Location28/ovLoc28Cooker.h"
#include "Src/Apparatus/Location28/ovLoc28Press.h"
#include "Src/Apparatus/Location28/ovLoc28SoupMaker.h"
#include "Src/Apparatus/Location28/ovLoc28Spawner.h"
#include "Src/Apparatus/Location29/ovLoc29Combiner.h"
#include "Src/Apparatus/Location29/ovLoc29FoodWarmer.h"
#include "Src/Apparatus/Location29/ovLoc29Oven.h"
#include "Src/Apparatus/Location29/ovLoc29RollingPin.h"
#include "Src/Apparatus/Location29/ovLoc29TeaPot.h"
#include "Src/Apparatus/Location26/ovLoc26Blender.h"
#include "Src/Apparatus/Location26/ovLoc26CandyPress.h"
#include "Src/Apparatus/Location26/ovLoc26Freezer.h"
#include "Src/Apparatus/Location26/ovLoc26SyrupHeap.h"
#include "Src/Apparatus/Location24/ovLoc24Combiner.h"
#include "Src/Apparatus/Location24/ovLoc24CuttingBoard.h"
#include "Src/Apparatus/Location24/ovLoc24NoodleCooker.h"
#include "Src/Apparatus/Location24/ovLoc24RiceCooker.h"
#include "Src/Apparatus/Location24/ovLoc24Spawner.h"
#include "Src/Apparatus/Location24/ovLoc24Wok.h"
#include "Src/Apparatus/Location30/ovLoc30Combiner.h"
#include "Src/Apparatus/Location30/ovLoc30FoodWarmer.h"
#include "Src/Apparatus/Location30/ovLoc30Grill.h"
#include "Src/Apparatus/Location30/ovLoc30GrillBasket.h"
#include "Src/Apparatus/Location30/ovLoc30Heap.h"
#include "Src/Apparatus/Location30/ovLoc30Smoothie.h"
#include "Src/Apparatus/Location30/ovLoc30SoupMaker.h"
#include "Src/Game/ovDropHighlighter.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovCustomerType.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovLocationLoader.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Src/Game/ovSpecialOfferMachines.h"
#include "Tools/Spine/DemoSkeletons.h"
#include "Tools/Spine/GuestSkeleton.h"
#include "Src/Nodes/ovApparatusNode.h"
#include "Src/Nodes/ovItemNode.h"
#include "Src/Nodes/ovLoc30SmoothieNode.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "Tests/Ovenfly/SavedRecords.h"

#include "Tests/Ovenfly/DemoRestaurantFixture.h"

#include <gtest/gtest-spi.h>

namespace {

using namespace Ovenfly;
using namespace DemoContent;

TEST_F(DemoRestaurant, LoadsWithoutAWarningAndBindsEveryApplianceToItsKitchenParts)
{
  Load(1);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);

  const struct {
    const char* name;
    int kind;
    const char* base;
  } appliances[] = {
      {"PattyHeap", int(EApparatusKind::Heap), "Patty"},
      {"Grill", int(EApparatusKind::Cooker), "Patty"},
      {"Plates", int(EApparatusKind::Combiner), "Bun"},
      {"Trash", int(EApparatusKind::Trash), nullptr},
  };
  for (const auto& a : appliances) {
    CApparatus* apparatus = Appliance(a.name);
    ASSERT_NE(apparatus, nullptr) << a.name;
    EXPECT_EQ(apparatus->m_iKind, a.kind) << a.name;
    EXPECT_TRUE(apparatus->m_bAvailable) << a.name;
    CIngredient* base = apparatus->GetBaseIngredient();
    EXPECT_STREQ(base ? base->GetName() : nullptr, a.base) << a.name;
  }
  // Each place of the grill and each plate takes drops and shows its item.
  for (const char* name : {"Grill", "Plates"}) {
    const std::vector<CItemNode*> places = Places(Appliance(name));
    for (CItemNode* item : places) {
      EXPECT_NE(item->GetItemData().m_pSelectionObject, nullptr) << name << " place " << item->m_iPlace;
      EXPECT_FALSE(item->GetItemData().m_objects.empty()) << name << " place " << item->m_iPlace;
    }
    EXPECT_EQ(int(places.size()), 2) << name;
  }

  // Each appliance's sounds fill the rows of every level.
  const struct {
    const char* name;
    int sound;
  } sounds[] = {
      {"PattyHeap", APPARATUS_SOUND_OBJ_PICKED_UP}, {"Grill", APPARATUS_SOUND_STARTED},
      {"Grill", APPARATUS_SOUND_FINISHED},          {"Grill", APPARATUS_SOUND_BURNED},
      {"Plates", APPARATUS_SOUND_OBJ_DROPED},       {"Trash", APPARATUS_SOUND_FINISHED},
  };
  for (const auto& s : sounds) {
    CApparatus* apparatus = Appliance(s.name);
    apparatus->InitSounds();
    for (int row = 0; row < 5; ++row)
      EXPECT_NE(apparatus->m_apcSound[row][s.sound], nullptr) << s.name << " sound " << s.sound << " row " << row;
  }

  CDish* burger = location->FindDish("Burger");
  ASSERT_NE(burger, nullptr);
  EXPECT_EQ(burger->m_pProducer, Appliance("Plates"));
  ASSERT_EQ(burger->m_components.size(), 2u);
  EXPECT_EQ(burger->m_components[0].item, location->FindIngredient("Bun"));
  EXPECT_EQ(burger->m_components[1].item, location->FindIngredient("Patty"));
  EXPECT_EQ(burger->m_components[1].condition, ITEM_CONDITION_GRILLED);

  EXPECT_EQ(location->m_iCustomerPlaceCount, 2);
  for (const char* look : {"Regular", "Student", "Grandma"}) {
    SCustomerType* type = location->FindCustomerType(look);
    ASSERT_NE(type, nullptr) << look;
    ASSERT_NE(type->layout, nullptr) << look;
    for (int mood : {MOOD_HAPPY, MOOD_CONTENT, MOOD_ANGRY, MOOD_RAGING})
      EXPECT_FALSE(type->moodAnimations[mood].empty()) << look << " mood " << mood;
  }
}

// The mood bands are shares of a guest's patience left, so as it runs out a
// fresh guest turns content, angry and raging in turn, and each guest type
// has a transition animation for every change of mood.
// The demo with one skeleton description of a kind the tools do not know,
// set up and torn down as a test would be.
bool g_brokenDemosOwnSetUpRan = false;
class DemoWithABrokenSkeleton : public DemoRestaurant {
public:
  DemoWithABrokenSkeleton()
  {
    skeletonsFolder = MakeTestDir("broken_skeletons");
    std::ofstream(skeletonsFolder + "/Robot.json.nosuchkind") << "{}";
  }
  static void SetUpAndTearDown()
  {
    DemoWithABrokenSkeleton demo;
    demo.SetUp();
    demo.TearDown();
  }
  void TestBody() override {}

protected:
  void SetUpDemo() override
  {
    g_brokenDemosOwnSetUpRan = true;
    manager->AddResourceList("Configs/Tutorials.res", nullptr);
  }
};

TEST(DemoRestaurantFixture, ASkeletonThatCannotBeMadeFailsTheSetUpBeforeAFixturesOwnPart)
{
  g_brokenDemosOwnSetUpRan = false;
  EXPECT_FATAL_FAILURE(DemoWithABrokenSkeleton::SetUpAndTearDown(),
                       "Robot.json.nosuchkind: no skeleton kind \"nosuchkind\"");
  EXPECT_FALSE(g_brokenDemosOwnSetUpRan);
}

TEST_F(DemoRestaurant, AGuestsMoodWorsensInTurnAsItsPatienceRunsOutWithATransitionEachTime)
{
  Load(1);
  std::vector<int> reached;
  int flags = MOOD_HAPPY;
  for (int step = 999; step >= 0; --step) {
    const float left = float(step) / 1000.0f;
    for (const SMoodTime& band : location->m_moodTimes)
      if (band.MinTime < left && left <= band.MaxTime && !(band.mood & flags)) {
        flags |= band.mood;
        reached.push_back(band.mood);
        break;
      }
  }
  EXPECT_EQ(reached, (std::vector<int>{MOOD_CONTENT, MOOD_ANGRY, MOOD_RAGING}));
  for (const char* look : {"Regular", "Student", "Grandma"}) {
    SCustomerType* type = location->FindCustomerType(look);
    ASSERT_NE(type, nullptr) << look;
    for (int mood : {MOOD_HAPPY, MOOD_CONTENT, MOOD_ANGRY}) {
      EXPECT_FALSE(type->downTransitions[mood].empty()) << look << " from mood " << mood;
      EXPECT_FALSE(type->upTransitions[mood].empty()) << look << " into mood " << mood;
    }
  }
}

// The first restaurant offers its grill as an automatic machine from its
// third level on.
TEST_F(DemoRestaurant, TheFirstRestaurantOffersAnAutomaticGrill)
{
  Load(1);
  CSpecialOfferMachines machines(game.get());
  machines.Load(1);
  const SAutomaticMachine* machine = machines.FindByLocation(1);
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->machineType, EAutomaticMachineType::AutomaticOuputCooker);
  EXPECT_EQ(machine->gameLevel, 3);
  EXPECT_EQ(machine->duration, 24 * 3600);
  EXPECT_FLOAT_EQ(machine->cookingTime, 2.0f);
  EXPECT_EQ(machine->placeNr, 2);
  EXPECT_EQ(machine->apparatusNames, std::vector<std::string>{"Grill"});
  ASSERT_NE(Appliance("Grill"), nullptr);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

struct SGrillCoverCase {
  const char* name;
  int level;
  bool revealed, covered;
};

class DemoGrillCover : public DemoRestaurant, public testing::WithParamInterface<SGrillCoverCase> {};

// The plate over the grill's quick-heat light covers its level 1: on while
// the grill is at level 0, off when the restaurant is read again with the
// level bought in an earlier session, whether or not its reveal was seen.
TEST_P(DemoGrillCover, IsOnUntilTheGrillsLevelIsBoughtAndOffWhenTheRestaurantIsReadAgain)
{
  constexpr int kGrillSaveIndex = 1;
  const SGrillCoverCase& c = GetParam();
  changeRecord = [&c](SSaveData& record) {
    SApparatusSave& entry = record.locations[0].apparatus[0];
    entry.saveIndex = kGrillSaveIndex;
    entry.level = c.level;
    entry.bought = 1;
    entry.upgradeSteps[0] = 1;
    entry.upgradeSteps[1] = c.revealed;
  };
  Load(1);
  ASSERT_EQ(location->GetApparatusIndex("Grill"), kGrillSaveIndex);
  EXPECT_EQ(Appliance("Grill")->GetUpgradeLevel(), c.level);
  const CLockedTableApparatusItem* cover = nullptr;
  for (const auto& item : location->m_lockedTableObjects)
    if (item->m_pApparatusName && std::string(item->m_pApparatusName) == "Grill" && item->m_iUpgradeLevel == 1)
      cover = item.get();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->GetObject()->IsVisible(), c.covered);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(FirstRestaurant, DemoGrillCover,
                         testing::Values(SGrillCoverCase{"LevelZero", 0, false, true},
                                         SGrillCoverCase{"BoughtAndRevealed", 1, true, false},
                                         SGrillCoverCase{"BoughtNotYetRevealed", 1, false, false}),
                         [](const testing::TestParamInfo<SGrillCoverCase>& info) { return info.param.name; });

TEST_F(DemoRestaurant, EachLevelAsksMoreCoinsThanTheOneBefore)
{
  Load(1);
  int previous[3] = {0, 0, 0};
  for (int level = 1; level <= 3; ++level) {
    ASSERT_TRUE(game->StartLevel(level)) << level;
    const SLevelState& state = *location->GetLevelState();
    const int targets[3] = {state.TargetLow, state.TargetMedium, state.TargetHigh};
    for (int i = 0; i < 3; ++i) {
      EXPECT_GT(targets[i], previous[i]) << "level " << level << " target " << i;
      previous[i] = targets[i];
    }
    EXPECT_EQ(state.customersAtStart, level + 2) << level;
  }
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

// Restaurant 22's board cuts the toasted ham sandwich into the two halves
// its guests order, each half a picture of its own.
TEST_F(DemoRestaurant, RestaurantTwentyTwoLoadsWithoutAWarningWithItsBoardCuttingSandwichesInTwo)
{
  Load(1, 22);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  auto* board = dynamic_cast<CLoc22CuttingBoard*>(Appliance("Board"));
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(board->m_bAvailable);
  EXPECT_EQ(board->m_vecSpineObjects.size(), 2u);
  EXPECT_EQ(board->m_mapStageObjects["SandwichBread"].size(), 1u);
  EXPECT_EQ(board->m_lstSelectionZones.size(), 1u);
  // "AdditionalData_Loc22" holds a taken half a little higher.
  EXPECT_FLOAT_EQ(board->m_vCursorAdjust.x, 0.0f);
  EXPECT_FLOAT_EQ(board->m_vCursorAdjust.y, 0.02f);
  for (const char* name : {"HamHeap", "Plates", "Grill", "Trash"})
    EXPECT_NE(Appliance(name), nullptr) << name;
  // The warmer keeps the board's halves, each in a picture of its own, and
  // the wrapper rolls a sandwich on its bread.
  auto* warmer = dynamic_cast<CLoc22Warmer*>(Appliance("Warmer"));
  ASSERT_NE(warmer, nullptr);
  for (const int count : {1, 2})
    EXPECT_NE(warmer->FindHalfPicture(location->FindIngredient("Half_SandwichBread"), 1, count), nullptr) << count;
  auto* wrapper = dynamic_cast<CLoc22Wrapper*>(Appliance("Wrapper"));
  ASSERT_NE(wrapper, nullptr);
  EXPECT_NE(wrapper->m_pSpine, nullptr);
  EXPECT_EQ(wrapper->m_vecBaseInputs, (std::vector<const CIngredient*>{location->FindIngredient("SandwichBread")}));
  for (const char* name : {"Plates", "Wrapper", "Grill", "Board", "Warmer"})
    EXPECT_TRUE(DrawsCarriedItem(name)) << name;

  CDish* whole = location->FindDish("HamSandwich");
  CDish* half = location->FindDish("HalfHamSandwich");
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(half, nullptr);
  // The plates lay the sandwich, the grill toasts it last; the bubbles show
  // each dish under its last maker.
  EXPECT_EQ(whole->m_pProducer, Appliance("Grill"));
  EXPECT_EQ(half->m_pProducer, board);
  EXPECT_TRUE(board->AcceptsItem(whole));
  EXPECT_FALSE(board->AcceptsItem(half)) << "its own cut is never cut again";
  ASSERT_EQ(half->m_components.size(), 3u);
  EXPECT_EQ(half->m_components[2].item, location->FindIngredient("Half_SandwichBread"));
}

// Restaurant 30's kitchen: each of its appliances is the restaurant's own
// kind, every place takes drops and shows its item, and each dish is drawn
// under its last maker that is no cooker or warmer.
TEST_F(DemoRestaurant, RestaurantThirtyLoadsWithoutAWarningWithEveryApplianceOnItsPlaces)
{
  Load(1, 30);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  EXPECT_NE(dynamic_cast<CLoc30Heap*>(Appliance("PattyHeap")), nullptr);
  EXPECT_NE(dynamic_cast<CLoc30GrillBasket*>(Appliance("Basket")), nullptr);
  EXPECT_NE(dynamic_cast<CLoc30Grill*>(Appliance("Grill")), nullptr);
  EXPECT_NE(dynamic_cast<CLoc30FoodWarmer*>(Appliance("Warmer")), nullptr);
  EXPECT_NE(dynamic_cast<CLoc30Combiner*>(Appliance("Plates")), nullptr);
  EXPECT_NE(dynamic_cast<CLoc30Smoothie*>(Appliance("Blender")), nullptr);
  EXPECT_NE(dynamic_cast<CLoc30SoupMaker*>(Appliance("SoupMaker")), nullptr);
  for (const char* name : {"StrawberryHeap", "Trash"})
    EXPECT_NE(Appliance(name), nullptr) << name;
  // The soup maker's bowls are hit by their zones' bounds and drawn from
  // their own layouts.
  const struct {
    const char* name;
    int places;
    bool bowls;
  } placed[] = {{"Basket", 1, false}, {"Grill", 2, false}, {"Warmer", 2, false}, {"Plates", 2, false},
                {"SoupMaker", 3, true}};
  for (const auto& a : placed) {
    CApparatus* apparatus = Appliance(a.name);
    ASSERT_NE(apparatus, nullptr) << a.name;
    EXPECT_TRUE(apparatus->m_bAvailable) << a.name;
    const std::vector<CItemNode*> places = Places(apparatus);
    for (CItemNode* item : places) {
      const CItemData& data = item->GetItemData();
      EXPECT_NE(a.bowls ? data.m_pOutputObject : data.m_pSelectionObject, nullptr) << a.name << " place " << item->m_iPlace;
      EXPECT_FALSE(data.m_objects.empty()) << a.name << " place " << item->m_iPlace;
    }
    EXPECT_EQ(int(places.size()), a.places) << a.name;
  }
  EXPECT_NE(dynamic_cast<CLoc30Smoothie*>(Appliance("Blender"))->FindSmoothieNode(1), nullptr);

  ExpectMakers({{"Burger", "Basket"}, {"Platter", "Plates"}, {"BerrySmoothie", "Blender"}, {"PlainSoup", "SoupMaker"}});
}

// The plates are served their base from a stock that lies in their zone.
TEST_F(DemoRestaurant, RestaurantThirtysPlateStockLiesInThePlatesZone)
{
  Load(1, 30);
  auto* plates = dynamic_cast<CLoc30Combiner*>(Appliance("Plates"));
  ASSERT_NE(plates, nullptr);
  ASSERT_FALSE(plates->m_lTableIngredients.empty());
  EXPECT_TRUE(plates->HitTest(plates->m_lTableIngredients.front()->GetPosition()));
}

// A rectangular zone is two triangles split along a diagonal, and a point
// on an edge is outside: the patty heap's zone centre is no hit, a point
// just beside it is.
TEST_F(DemoRestaurant, RestaurantThirtysHeapIsNotHitOnItsZonesDiagonal)
{
  Load(1, 30);
  CApparatus* heap = Appliance("PattyHeap");
  ASSERT_NE(heap, nullptr);
  const Ulmara::Vector2 centre = heap->GetPartPosition("SelectionZone", -1);
  EXPECT_FALSE(heap->HitTest(centre));
  EXPECT_TRUE(heap->HitTest({centre.x + 0.03f, centre.y - 0.03f}));
  EXPECT_FALSE(heap->HitTest({centre.x + 0.3f, centre.y}));
}

// The blender's jar and its carried smoothie are drawn in the kitchen.
TEST_F(DemoRestaurant, RestaurantThirtysBlenderJarAndCarriedSmoothieAreDrawnInTheKitchen)
{
  Load(1, 30);
  auto* machine = dynamic_cast<CLoc30Smoothie*>(Appliance("Blender"));
  ASSERT_NE(machine, nullptr);
  CLoc30SmoothieNode* blender = machine->FindSmoothieNode(1);
  ASSERT_NE(blender, nullptr);
  EXPECT_TRUE(IsDrawnInKitchen(blender));
  EXPECT_TRUE(DrawsCarriedItem("Blender"));
}

// The soup maker's bowls and its carried bowl are drawn in the kitchen. Its
// body is hit as a rectangle, its centre included; a tap there cooks one
// batch that fills every open bowl and shows the soup in it.
TEST_F(DemoRestaurant, RestaurantThirtysSoupMakerFillsAndShowsEveryBowlAfterATap)
{
  Load(1, 30);
  auto* maker = dynamic_cast<CLoc30SoupMaker*>(Appliance("SoupMaker"));
  ASSERT_NE(maker, nullptr);
  EXPECT_TRUE(DrawsCarriedItem("SoupMaker"));
  for (CItemNode* bowl : maker->m_lPlaceNodes)
    EXPECT_TRUE(IsDrawnInKitchen(bowl)) << "place " << bowl->m_iPlace;
  const COutputItem* soup = location->FindIngredient("Soup");
  ASSERT_NE(soup, nullptr);
  auto shown = [](const CItemNode* bowl) {
    int count = 0;
    for (const SItemObject* record : bowl->m_pItemData->m_objects)
      count += record->visible ? 1 : 0;
    return count;
  };
  std::vector<std::pair<CItemNode*, int>> bowls;
  for (int place = 1; place <= 3; ++place) {
    CItemNode* bowl = maker->FindPlaceNode(place);
    ASSERT_NE(bowl, nullptr) << place;
    bowls.emplace_back(bowl, shown(bowl));
  }
  const Ulmara::Vector2 centre = maker->GetPartPosition("SelectionZone", -1);
  EXPECT_TRUE(maker->HitTest(centre));
  IItemNode* slot = nullptr;
  ASSERT_EQ(maker->OnTap(centre, &slot), CApparatus::kTapUsed);
  for (int frame = 0; frame < 600; ++frame)
    maker->Update({0.0f, 0.0f}, 0.05f);
  for (const auto& [bowl, before] : bowls) {
    const std::vector<SItemRecord>& held = bowl->m_pItemData->m_held;
    EXPECT_TRUE(std::any_of(held.begin(), held.end(), [soup](const SItemRecord& r) { return r.item == soup; }))
        << "place " << bowl->m_iPlace;
    EXPECT_GT(shown(bowl), before) << "place " << bowl->m_iPlace;
    ASSERT_NE(bowl->m_pItemData->m_pOutputObject, nullptr);
    EXPECT_TRUE(bowl->m_pItemData->m_pOutputObject->IsVisible()) << "place " << bowl->m_iPlace;
  }
}

// A strawberry carried over a bowl of soup makes the bowl grow by the drop
// highlighter's factor and back as it leaves; dropped, it makes a berry
// soup, shows the strawberry and the bowl shrinks back.
TEST_F(DemoRestaurant, RestaurantThirtysBowlOfSoupGrowsUnderAStrawberryAndTakesIt)
{
  Load(1, 30);
  auto* maker = dynamic_cast<CLoc30SoupMaker*>(Appliance("SoupMaker"));
  CApparatus* heap = Appliance("StrawberryHeap");
  ASSERT_TRUE(maker && heap);
  IItemNode* slot = nullptr;
  ASSERT_EQ(maker->OnTap(maker->GetPartPosition("SelectionZone", -1), &slot), CApparatus::kTapUsed);
  for (int frame = 0; frame < 60; ++frame)
    maker->Update({0.0f, 0.0f}, 0.05f);
  ASSERT_EQ(heap->OnTap({-1.48f, -0.18f}, &slot), CApparatus::kTapDragStarted);
  auto* berry = dynamic_cast<CItemNode*>(slot);
  ASSERT_NE(berry, nullptr);
  berry->m_grabOffset = {0.0f, 0.0f};
  CItemNode* bowl = maker->FindPlaceNode(2);
  Ulmara::Layout::IObject* root = bowl->GetItemData().m_pOutputObject;
  const Ulmara::Vector2 on{1.2389f, -0.3533f};
  const float before = root->GetScale().x;
  // The soup picture in the bowl grows with its root.
  const Ulmara::Layout::IObject* picture = nullptr;
  for (const SItemObject* record : bowl->m_pItemData->m_objects)
    if (record->visible && record->object && GetPropertyIngredientLoc(record->object, 30) == std::string("Soup"))
      picture = record->object;
  ASSERT_NE(picture, nullptr);
  const float drawn = picture->GetWorldTransform().scaleX;
  EXPECT_FALSE(maker->OnPointerMove(on, berry));
  EXPECT_FLOAT_EQ(root->GetScale().x, before * CDropHighlighter::Instance().GetFactor());
  maker->Update({0.0f, 0.0f}, 0.05f);
  bowl->Update(on, 0.05f);
  EXPECT_FLOAT_EQ(picture->GetWorldTransform().scaleX, drawn * CDropHighlighter::Instance().GetFactor())
      << "the soup grows with its bowl";
  maker->OnPointerMove({on.x, on.y + 0.5f}, berry);
  EXPECT_FLOAT_EQ(root->GetScale().x, before);
  maker->OnPointerMove(on, berry);
  EXPECT_TRUE(maker->OnPointerUp(on, berry));
  EXPECT_EQ(bowl->GetItemData().m_pOutputItem, location->FindDish("BerrySoup"));
  EXPECT_FLOAT_EQ(root->GetScale().x, before) << "the bowl that took it shrinks back";
  const auto& pictures = bowl->m_pItemData->m_objects;
  EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(), [](const SItemObject* record) {
    const char* name = record->visible && record->object ? record->object->GetName() : nullptr;
    return name && std::string(name).ends_with("Strawberry");
  })) << "the strawberry shows on the soup";
}

// On a 4:3 screen the kitchen is drawn smaller; a bowl the drop highlight
// enlarged and then let go keeps that smaller scale, as does the soup in it.
TEST_F(DemoRestaurant, RestaurantThirtysBowlKeepsTheNarrowScreensScaleAfterItsDropHighlight)
{
  screenWidth = 960;
  screenHeight = 720;
  Load(1, 30);
  ASSERT_FALSE(HasFatalFailure());
  auto* maker = dynamic_cast<CLoc30SoupMaker*>(Appliance("SoupMaker"));
  CApparatus* heap = Appliance("StrawberryHeap");
  ASSERT_TRUE(maker && heap);
  IItemNode* slot = nullptr;
  ASSERT_EQ(maker->OnTap(maker->GetPartPosition("SelectionZone", -1), &slot), CApparatus::kTapUsed);
  for (int frame = 0; frame < 60; ++frame)
    maker->Update({0.0f, 0.0f}, 0.05f);
  ASSERT_EQ(heap->OnTap(heap->GetPartPosition("SelectionZone", -1), &slot), CApparatus::kTapDragStarted);
  auto* berry = dynamic_cast<CItemNode*>(slot);
  ASSERT_NE(berry, nullptr);
  berry->m_grabOffset = {0.0f, 0.0f};
  CItemNode* bowl = maker->FindPlaceNode(2);
  Ulmara::Layout::IObject* root = bowl->GetItemData().m_pOutputObject;
  const float fitted = 960.0f / 720.0f / (16.0f / 9.0f); // the layout draws its bowls at scale 1
  ASSERT_FLOAT_EQ(root->GetScale().x, fitted);
  ASSERT_FALSE(location->m_levelCustomers.empty());
  for (const auto& guest : location->m_levelCustomers) {
    ASSERT_NE(guest->m_pSpine, nullptr);
    EXPECT_FLOAT_EQ(guest->m_pSpine->GetScale().x, fitted) << "the guests walk at their kitchen's scale";
  }
  // Off the zone's middle: a point on its rectangle's diagonal is outside.
  const Ulmara::Vector2 middle = maker->GetPartPosition("SelectionZone", 2), on{middle.x + 0.01f, middle.y + 0.01f};
  EXPECT_FALSE(maker->OnPointerMove(on, berry));
  EXPECT_FLOAT_EQ(root->GetScale().x, fitted * CDropHighlighter::Instance().GetFactor());
  maker->OnPointerMove({on.x, on.y + 0.5f}, berry);
  EXPECT_FLOAT_EQ(root->GetScale().x, fitted) << "the bowl shrinks back to the kitchen's scale, not the layout's";
  maker->OnPointerMove(on, berry);
  EXPECT_TRUE(maker->OnPointerUp(on, berry));
  EXPECT_EQ(bowl->GetItemData().m_pOutputObject, root);
  EXPECT_FLOAT_EQ(root->GetScale().x, fitted) << "the bowl that took it shrinks back to the kitchen's scale";
  maker->Update({0.0f, 0.0f}, 0.05f);
  bowl->Update(on, 0.05f);
  int soups = 0;
  for (const SItemObject* record : bowl->m_pItemData->m_objects)
    if (record->visible && record->object && GetPropertyIngredientLoc(record->object, 30) == std::string("Soup")) {
      ++soups;
      EXPECT_FLOAT_EQ(record->object->GetWorldTransform().scaleX, fitted * record->object->GetScale().x)
          << "the soup is drawn at its bowl's scale";
    }
  EXPECT_GT(soups, 0) << "the bowl shows its soup";
}

// Restaurant 29's kitchen: each of its appliances is the restaurant's own
// kind and finds its parts in the kitchen layout, every place shows its
// item, and each dish is drawn under its last maker that is no cooker or
// warmer.
TEST_F(DemoRestaurant, RestaurantTwentyNineLoadsWithoutAWarningWithEveryApplianceBoundToItsParts)
{
  Load(1, 29);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  auto* pin = dynamic_cast<CLoc29RollingPin*>(Appliance("RollingPin"));
  ASSERT_NE(pin, nullptr);
  EXPECT_NE(pin->m_pPin, nullptr);
  EXPECT_NE(pin->m_pInputArea, nullptr);
  EXPECT_NE(pin->m_pTakeArea, nullptr);
  ASSERT_EQ(pin->m_lSpots.size(), 3u);
  for (const auto& spot : pin->m_lSpots)
    EXPECT_NE(spot->m_pBall, nullptr) << "spot " << spot->m_iPlace;
  EXPECT_NE(dynamic_cast<CLoc29Combiner*>(Appliance("Table")), nullptr);
  EXPECT_NE(dynamic_cast<CLoc29Oven*>(Appliance("Oven")), nullptr);
  EXPECT_NE(dynamic_cast<CLoc29FoodWarmer*>(Appliance("Warmer")), nullptr);
  auto* pot = dynamic_cast<CLoc29TeaPot*>(Appliance("TeaPot"));
  ASSERT_NE(pot, nullptr);
  EXPECT_EQ(pot->m_lFinishingTracks.size(), 1u);
  EXPECT_NE(Appliance("Trash"), nullptr);
  const struct {
    const char* name;
    int places;
  } placed[] = {{"Table", 2}, {"Oven", 2}, {"Warmer", 2}, {"TeaPot", 3}};
  for (const auto& a : placed)
    ExpectPlaces(a.name, a.places);
  ExpectMakers({{"Cake", "Table"}, {"CupOfTea", "TeaPot"}});
}

// Restaurant 29's oven turns each plain layer of a laid cake into its raw,
// then its baked picture; a layer without one would vanish in the oven and
// reach the warmer with nothing to show. The baked cake is the one a guest
// asks for.
TEST_F(DemoRestaurant, RestaurantTwentyNinesOvenShowsEveryLayerOfALaidCakeRawAndBaked)
{
  Load(1, 29);
  auto* oven = dynamic_cast<CLoc29Oven*>(Appliance("Oven"));
  ASSERT_NE(oven, nullptr);
  ASSERT_FALSE(oven->m_lPlaceNodes.empty());
  CItemNode* place = oven->m_lPlaceNodes.front();
  const struct {
    int stage;
    const char* condition;
  } stages[] = {{0, "Raw"}, {2, "Cooked"}};
  for (const auto& s : stages) {
    // As the table's plate shows a laid cake: its plain pictures.
    int layers = 0;
    for (SItemObject* record : place->GetItemData().m_objects) {
      record->object->SetVisible(false);
      record->visible = !*GetPropertyIngredientCondition(record->object) &&
                        *GetPropertyIngredientLoc(record->object, 29);
      layers += record->visible;
    }
    ASSERT_GT(layers, 0);
    oven->UpdatePlace(place, s.stage);
    int shown = 0;
    for (const SItemObject* record : place->GetItemData().m_objects)
      if (record->visible) {
        EXPECT_STREQ(GetPropertyIngredientCondition(record->object), s.condition) << record->object->GetName();
        ++shown;
      }
    EXPECT_EQ(shown, layers) << s.condition;
  }
  // A guest takes only a cake in the condition the oven leaves it.
  CDish* cake = location->FindDish("Cake");
  ASSERT_NE(cake, nullptr);
  EXPECT_EQ(cake->m_ePreparation, ITEM_CONDITION_BAKED);
}

// Restaurant 29's guests ask for a cake and a cup of tea: a lone request's
// bubble shows the cake's plain layers with their baked looks drawn over
// them, and the cup's body with its tea.
TEST_F(DemoRestaurant, RestaurantTwentyNinesRequestBubblesShowTheWholeCakeAndTheWholeCup)
{
  Load(1, 29);
  const struct {
    const char* dish;
    int pictures;
  } dishes[] = {{"Cake", 4}, {"CupOfTea", 2}};
  for (const auto& d : dishes)
    EXPECT_EQ(BubblePictures(d.dish), d.pictures) << d.dish;
}

// Restaurant 26, the candy shop: its press, freezer, caramel pot and
// blender are the restaurant's own kinds, bound to their kitchen parts; its
// balloon pump is the shared blower, fed by the box's tap, and its bin is
// the "TrashBin" the blower throws a balloon let go into.
TEST_F(DemoRestaurant, RestaurantTwentySixLoadsWithoutAWarningWithItsPressFreezerPotAndBlender)
{
  Load(1, 26);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  auto* press = dynamic_cast<CLoc26CandyPress*>(Appliance("ChocolateBarPress"));
  auto* freezer = dynamic_cast<CLoc26Freezer*>(Appliance("Freezer"));
  auto* pot = dynamic_cast<CLoc26SyrupHeap*>(Appliance("SyrupHeap"));
  auto* blender = dynamic_cast<CLoc26Blender*>(Appliance("Blender"));
  ASSERT_NE(press, nullptr);
  ASSERT_NE(freezer, nullptr);
  ASSERT_NE(pot, nullptr);
  ASSERT_NE(blender, nullptr);
  for (const char* name : {"MassHeap", "TrashBin", "BalloonBox"})
    EXPECT_NE(Appliance(name), nullptr) << name;
  CApparatus* pump = Appliance("BalloonPump");
  ASSERT_NE(pump, nullptr);
  EXPECT_EQ(pump->m_iKind, int(EApparatusKind::Blower));
  EXPECT_EQ(Appliance("BalloonBox")->m_iKind, int(EApparatusKind::Heap));
  EXPECT_EQ(Appliance("TrashBin")->m_iKind, int(EApparatusKind::Trash));
  EXPECT_EQ(press->m_selectionZones.m_zones.size(), 2u);
  EXPECT_EQ(press->m_vecOutputPictures.size(), 2u);
  EXPECT_EQ(freezer->m_vecIndicators.size(), 4u);
  EXPECT_EQ(pot->m_selectionZones.m_zones.size(), 2u);
  for (const char* name : {"ChocolateBarPress", "Freezer"})
    EXPECT_TRUE(DrawsCarriedItem(name)) << name;
  ASSERT_NE(blender->m_pcKindDragNode, nullptr);
  EXPECT_TRUE(blender->m_pcKindDragNode->m_bRenderBound);
  ExpectMakers({{"CaramelChocolate", "ChocolateBarPress"}, {"Milkshake", "Blender"}, {"RedBalloon", "BalloonPump"}});
}

// Restaurant 26's press as a replay leaves it: mass from the crate and
// caramel from the pot, dropped on either place, press a caramel bar. A bar
// kept in the freezer and served from it is put away, its picture gone.
// Points lie beside the zones' centres, as a finger lands.
TEST_F(DemoRestaurant, RestaurantTwentySixsPressPressesBarsAfterAReplayAndTheFreezerPutsAServedOneAway)
{
  Load(1, 26);
  ASSERT_TRUE(game->StartLevel(1));
  // A replay resets the kitchen as the level screen does: the restaurant's
  // reset, then each appliance's own once more, with no refresh after.
  location->ResetForLevel();
  for (IApparatus* apparatus : location->GetApparatusList())
    if (auto* real = dynamic_cast<CApparatus*>(apparatus))
      real->ResetForLevel();
  auto* press = dynamic_cast<CLoc26CandyPress*>(Appliance("ChocolateBarPress"));
  auto* freezer = dynamic_cast<CLoc26Freezer*>(Appliance("Freezer"));
  CApparatus* crate = Appliance("MassHeap");
  CApparatus* pot = Appliance("SyrupHeap");
  ASSERT_TRUE(press && freezer && crate && pot);
  auto drop = [](CApparatus* from, Ulmara::Vector2 at, CApparatus* to, Ulmara::Vector2 on) {
    IItemNode* slot = nullptr;
    if (from->OnTap(at, &slot) != CApparatus::kTapDragStarted || !slot)
      return false;
    return DropOn(to, on, slot);
  };
  const Ulmara::Vector2 crateAt{-1.42f, -0.63f}, potAt{-0.2f, -0.6f};
  for (const float x : {-0.9f, -0.6f}) {
    const Ulmara::Vector2 place{x + 0.02f, -0.6f};
    EXPECT_TRUE(drop(crate, crateAt, press, place)) << "mass on the place at " << x;
    EXPECT_TRUE(drop(pot, potAt, press, place)) << "caramel on the place at " << x;
  }
  for (int frame = 0; frame < 60; ++frame)
    press->Update({9.0f, 9.0f}, 0.05f);
  for (int place = 1; place <= 2; ++place) {
    CItemNode* node = press->FindPlaceNode(place);
    ASSERT_NE(node, nullptr) << place;
    const COutputItem* candy = node->GetItemData().m_pOutputItem;
    EXPECT_STREQ(candy ? candy->GetName() : "", "CaramelChocolate") << place;
  }
  const Ulmara::Vector2 compartment{0.42f, -0.62f};
  ASSERT_TRUE(drop(press, {-0.58f, -0.6f}, freezer, compartment));
  IItemNode* slot = nullptr;
  ASSERT_EQ(freezer->OnTap(compartment, &slot), CApparatus::kTapDragStarted);
  auto* carried = dynamic_cast<CItemNode*>(slot);
  ASSERT_NE(carried, nullptr);
  auto shown = [carried] {
    const auto& pictures = carried->GetItemData().m_objects;
    return std::count_if(pictures.begin(), pictures.end(), [](const SItemObject* p) { return p->visible; });
  };
  EXPECT_GT(shown(), 0);
  carried->GetItemData().m_eNodeState = ITEM_NODE_USED; // as a guest takes it
  freezer->Update({9.0f, 9.0f}, 0.05f);
  EXPECT_FALSE(carried->m_bActive);
  EXPECT_EQ(shown(), 0);
}

// Restaurant 27's kitchen: each of its appliances is the restaurant's own
// kind and finds its parts in the kitchen layout, every place shows its
// item, and each dish is drawn under its last maker that is no cooker.
TEST_F(DemoRestaurant, RestaurantTwentySevenLoadsWithoutAWarningWithEveryApplianceBoundToItsParts)
{
  Load(1, 27);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  for (const char* name : {"MackerelHeap", "PotatoHeap"}) {
    auto* heap = dynamic_cast<CLoc27Heap*>(Appliance(name));
    ASSERT_NE(heap, nullptr) << name;
    EXPECT_FALSE(heap->m_lTableParts.empty()) << name;
  }
  EXPECT_NE(dynamic_cast<CLoc27Grill*>(Appliance("Grill")), nullptr);
  auto* oven = dynamic_cast<CLoc27SpawnerCombiner*>(Appliance("PitaOven"));
  ASSERT_NE(oven, nullptr);
  // Each oven place is drawn where its render node stands.
  for (int place = 1; place <= 2; ++place) {
    auto* node = dynamic_cast<CApparatusNode*>(oven->FindItemNode(place));
    ASSERT_NE(node, nullptr) << "oven place " << place;
    EXPECT_NE(node->GetItemData().m_pOutputObject, nullptr) << "oven place " << place;
    EXPECT_FALSE(node->GetItemData().m_objects.empty()) << "oven place " << place;
  }
  auto* maker = dynamic_cast<CLoc27TzatzikiMaker*>(Appliance("TzatzikiMaker"));
  ASSERT_NE(maker, nullptr);
  EXPECT_TRUE(maker->HitTest({1.3f, -0.15f}));
  EXPECT_FALSE(maker->HitTest({1.3f, -0.38f})) << "a jar is no tap on the pot";
  EXPECT_EQ(maker->StirringCycles(0), 2);
  EXPECT_NE(dynamic_cast<CLoc27Combiner*>(Appliance("Plates")), nullptr);
  auto* wrapper = dynamic_cast<CLoc27Wrapper*>(Appliance("Wrapper"));
  ASSERT_NE(wrapper, nullptr);
  ASSERT_NE(wrapper->m_apPlaceSpine[0], nullptr);
  EXPECT_EQ(CLoc27Wrapper::FindAnimation(wrapper->m_apPlaceSpine[0], "add_", location->FindIngredient("Mackerel")),
            "add_Mackerel");
  EXPECT_EQ(wrapper->m_vecOutputParts.size(), 1u);
  auto* press = dynamic_cast<CLoc27ContactGrill*>(Appliance("ContactGrill"));
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(press->m_vecStateParts.size(), 3u);
  EXPECT_NE(Appliance("Trash"), nullptr);
  const struct {
    const char* name;
    int places;
  } placed[] = {{"Grill", 2}, {"TzatzikiMaker", 2}, {"Plates", 2}, {"Wrapper", 1}, {"ContactGrill", 1}};
  for (const auto& a : placed) {
    CApparatus* apparatus = Appliance(a.name);
    ASSERT_NE(apparatus, nullptr) << a.name;
    EXPECT_TRUE(apparatus->m_bAvailable) << a.name;
    const std::vector<CItemNode*> places = Places(apparatus);
    for (CItemNode* item : places) {
      // The wrapper's place is drawn by its skeleton.
      if (a.name != std::string("Wrapper")) {
        EXPECT_FALSE(item->GetItemData().m_objects.empty()) << a.name << " place " << item->m_iPlace;
      }
    }
    EXPECT_EQ(int(places.size()), a.places) << a.name;
  }
  for (const char* name : {"Grill", "TzatzikiMaker", "Plates", "Wrapper", "ContactGrill"})
    EXPECT_TRUE(DrawsCarriedItem(name)) << name;
  ExpectMakers({{"Gyro", "PitaOven"}, {"GrillPlate", "Plates"}, {"PitaWrap", "Wrapper"}});
}

// Restaurant 27's tzatziki maker: a tap on its pot stirs one batch, after
// which each jar is full and shows its picture.
TEST_F(DemoRestaurant, RestaurantTwentySevensTzatzikiMakerShowsAFullJarOnEachPlaceAfterATap)
{
  Load(1, 27);
  ASSERT_TRUE(game->StartLevel(1));
  auto* maker = dynamic_cast<CLoc27TzatzikiMaker*>(Appliance("TzatzikiMaker"));
  ASSERT_NE(maker, nullptr);
  IItemNode* slot = nullptr;
  ASSERT_EQ(maker->OnTap({1.3f, -0.15f}, &slot), CApparatus::kTapUsed);
  for (int frame = 0; frame < 200; ++frame)
    maker->Update({9.0f, 9.0f}, 0.05f);
  for (int place = 1; place <= 2; ++place) {
    CItemNode* jar = maker->FindPlaceNode(place);
    ASSERT_NE(jar, nullptr) << place;
    EXPECT_EQ(jar->GetItemData().m_iCookStage, 2) << place;
    const auto& pictures = jar->GetItemData().m_objects;
    EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(), [](const SItemObject* r) { return r->visible; }))
        << "place " << place;
  }
}


// Restaurant 24's kitchen: each of its appliances is the restaurant's own
// kind and finds its parts in the kitchen layout, the two stacks lay the
// plates with their types, and each dish is drawn under its last maker.
TEST_F(DemoRestaurant, RestaurantTwentyFourLoadsWithoutAWarningWithEveryApplianceBoundToItsParts)
{
  Load(1, 24);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  auto* wok = dynamic_cast<CLoc24Wok*>(Appliance("Wok"));
  ASSERT_NE(wok, nullptr);
  ASSERT_NE(wok->m_pStirGesture, nullptr);
  EXPECT_EQ(wok->m_pStirGesture->InitializationSteps, 3);
  EXPECT_NE(wok->FindTakeZone(), nullptr);
  EXPECT_EQ(wok->m_vecIdleSprites.size(), 1u);
  EXPECT_NE(wok->FindIndicator(), nullptr);
  EXPECT_EQ(wok->GetLevelValue(1, 0), 20);
  EXPECT_TRUE(DrawsCarriedItem("Wok"));

  auto* board = dynamic_cast<CLoc24CuttingBoard*>(Appliance("Board"));
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->m_lstSelectionZones.size(), 1u);
  for (int stage = 0; stage <= 3; ++stage)
    EXPECT_NE(board->FindStageObject("Duck", 1, stage), nullptr) << "stage " << stage;
  EXPECT_TRUE(board->AcceptsItem(location->FindIngredient("Duck")));
  // The chopped duck is carried with a picture of the duck's level.
  const int duckLevel = location->FindIngredient("Duck")->GetUpgradeLevel();
  const CItemData::ObjectList& carriedDuck = board->m_pDragNode->GetItemData().m_objects;
  EXPECT_TRUE(std::any_of(carriedDuck.begin(), carriedDuck.end(),
                          [duckLevel](const SItemObject* record) { return record->ingredientUpgrade == duckLevel; }));

  auto* plates = dynamic_cast<CLoc24Combiner*>(Appliance("Plates"));
  ASSERT_NE(plates, nullptr);
  const std::vector<std::pair<CIngredient*, int>> types = {{location->FindIngredient("Tray"), 1},
                                                           {location->FindIngredient("Bowl"), 2}};
  EXPECT_EQ(plates->m_mapInputTypeID, types);
  ASSERT_EQ(plates->m_lPlates.size(), 2u);
  for (CItemNode* plate : plates->m_lPlates) {
    int typed[3] = {0, 0, 0};
    for (const SItemObject* record : plate->GetItemData().m_objects)
      if (record->typeId >= 1 && record->typeId <= 2)
        ++typed[record->typeId];
    EXPECT_GT(typed[1], 0) << "place " << plate->m_iPlace;
    EXPECT_GT(typed[2], 0) << "place " << plate->m_iPlace;
  }
  for (const char* stack : {"TrayHeap", "BowlHeap"}) {
    CApparatus* heap = Appliance(stack);
    ASSERT_NE(heap, nullptr) << stack;
    EXPECT_EQ(heap->m_bClickAction, 1) << stack;
    EXPECT_EQ(heap->m_pcTarget, plates) << stack;
  }

  auto* noodles = dynamic_cast<CLoc24NoodleCooker*>(Appliance("NoodleCooker"));
  auto* rice = dynamic_cast<CLoc24RiceCooker*>(Appliance("RiceCooker"));
  auto* steamer = dynamic_cast<CLoc24Spawner*>(Appliance("Steamer"));
  ASSERT_NE(noodles, nullptr);
  ASSERT_NE(rice, nullptr);
  ASSERT_NE(steamer, nullptr);
  // The cookers' places are hit by their zones, the steamer's by its zone's
  // bounds.
  const std::pair<const char*, CItemNode*> places[] = {
      {"NoodleCooker", noodles->FindPlaceNode(1)}, {"RiceCooker", rice->FindPlaceNode(1)}, {"Steamer", steamer->FindPlaceNode(1)}};
  for (const auto& [name, place] : places) {
    ASSERT_NE(place, nullptr) << name;
    const CItemData& item = place->GetItemData();
    EXPECT_TRUE(item.m_pSelectionObject || !item.m_extraObjects.empty()) << name;
    EXPECT_FALSE(item.m_objects.empty()) << name;
    EXPECT_TRUE(DrawsCarriedItem(name)) << name;
  }
  // Done rice glows towards a colour of its own: without one it would fade
  // to nothing every other frame.
  ASSERT_NE(rice->FindOutputSprite(1), nullptr);
  EXPECT_GT(GetPropertyGlowColor(rice->FindOutputSprite(1)).w, 0.0f);
  // A drag moves the carried pictures from where the layout puts them: they
  // lie where their place shows the item, or a drag would start elsewhere.
  auto carriedFrom = [](CCooker* appliance, Ulmara::Vector2 at) {
    const CItemData::ObjectList& carried = appliance->m_pDragNode->GetItemData().m_objects;
    EXPECT_FALSE(carried.empty()) << appliance->GetName();
    for (const SItemObject* record : carried) {
      EXPECT_NEAR(record->object->GetPosition().x, at.x, 1e-4f) << appliance->GetName();
      EXPECT_NEAR(record->object->GetPosition().y, at.y, 1e-4f) << appliance->GetName();
    }
  };
  carriedFrom(board, board->FindStageObject("Duck", 1, 3)->GetPosition());
  carriedFrom(rice, rice->FindPlaceNode(1)->m_home);
  carriedFrom(noodles, noodles->FindPlaceNode(1)->m_home);
  for (const char* name : {"DuckHeap", "Trash"})
    EXPECT_NE(Appliance(name), nullptr) << name;

  ExpectMakers({{"WokNoodles", "Plates"}, {"DuckRice", "Plates"}, {"RamenBowl", "Plates"}, {"SteamedDumplings", "Steamer"}});
}

// Restaurant 28's kitchen: each appliance is the restaurant's own kind and
// finds its parts; each dish is drawn under its last maker.
TEST_F(DemoRestaurant, RestaurantTwentyEightLoadsWithoutAWarningWithEveryApplianceBoundToItsParts)
{
  Load(1, 28);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  auto* soy = dynamic_cast<CLoc28Activator*>(Appliance("SoyMachine"));
  ASSERT_NE(soy, nullptr);
  EXPECT_EQ(soy->m_lButtons.size(), 2u);
  EXPECT_EQ(soy->m_lIndicators.size(), 4u);
  EXPECT_EQ(soy->GetPlaceCount(), 2);
  auto* press = dynamic_cast<CLoc28Press*>(Appliance("TofuPress"));
  auto* soup = dynamic_cast<CLoc28SoupMaker*>(Appliance("SoupMaker"));
  for (CLoc28SoupMaker* maker : {static_cast<CLoc28SoupMaker*>(press), soup}) {
    ASSERT_NE(maker, nullptr);
    EXPECT_NE(maker->m_pPickUpZone, nullptr) << maker->GetName();
    EXPECT_NE(maker->FindPlaceNode(1)->GetItemData().m_pOutputObject, nullptr) << maker->GetName();
  }
  auto* milk = dynamic_cast<CLoc28Spawner*>(Appliance("MilkMachine"));
  ASSERT_NE(milk, nullptr);
  EXPECT_NE(milk->TankAnimation(), nullptr);
  EXPECT_NE(milk->m_pInputZone, nullptr);
  EXPECT_EQ(milk->Source(), soy);
  auto* wok = dynamic_cast<CLoc28Cooker*>(Appliance("Wok"));
  ASSERT_NE(wok, nullptr);
  EXPECT_NE(wok->m_pZone, nullptr);
  EXPECT_NE(dynamic_cast<CLoc28Combiner*>(Appliance("Plates")), nullptr);
  EXPECT_NE(Appliance("Trash"), nullptr);
  for (const char* name : {"Wok", "Plates"})
    EXPECT_TRUE(DrawsCarriedItem(name)) << name;
  ExpectMakers({{"TofuRice", "Plates"}, {"SoyMilkCup", "MilkMachine"}, {"MisoSoup", "SoupMaker"}});
}

// A point beside a zone's centre, which lies on the zone's diagonal, as a
// finger lands.
Ulmara::Vector2 BesideCentre(const Ulmara::Layout::IObject* zone)
{
  const Ulmara::Vector2 at = zone->GetPosition();
  return {at.x + 0.03f, at.y - 0.01f};
}

// Restaurant 28's soy machine with its kitchen's own parts: a finished batch
// switches the press on from the left button and lifts a portion from the
// right one; dropped on the milk machine's tank, it fills the tank while the
// soy machine pours, and the filled tank's portion makes a cup. Taps land
// beside the zones' centres, which lie on their diagonals.
TEST_F(DemoRestaurant, RestaurantTwentyEightsSoyMachineSwitchesThePressAndFillsTheMilkMachine)
{
  Load(1, 28);
  ASSERT_TRUE(game->StartLevel(1));
  // As the level screen starts it: the appliances present themselves, the
  // milk machine's tank listeners among them.
  location->ResetForLevel();
  auto* soy = dynamic_cast<CLoc28Activator*>(Appliance("SoyMachine"));
  auto* press = dynamic_cast<CLoc28Press*>(Appliance("TofuPress"));
  auto* milk = dynamic_cast<CLoc28Spawner*>(Appliance("MilkMachine"));
  ASSERT_TRUE(soy && press && milk);
  auto button = [soy](const char* target) {
    for (const CLoc28Activator::SButton& b : soy->m_lButtons)
      if (std::string(GetPropertyTargetApparatus(b.zone)) == target)
        return b.zone;
    return static_cast<Ulmara::Layout::IObject*>(nullptr);
  };
  ASSERT_NE(button("TofuPress"), nullptr);
  ASSERT_NE(button("MilkMachine"), nullptr);
  IItemNode* slot = nullptr;
  ASSERT_EQ(soy->OnTap(BesideCentre(soy->m_pSelectionZone), &slot), CApparatus::kTapUsed);
  for (int frame = 0; frame < 50; ++frame)
    soy->Update({9.0f, 9.0f}, 0.05f);
  EXPECT_FALSE(press->m_bActivated);
  soy->OnTap(BesideCentre(button("TofuPress")), &slot);
  EXPECT_TRUE(press->m_bActivated);
  ASSERT_EQ(soy->OnTap(BesideCentre(button("MilkMachine")), &slot), CApparatus::kTapDragStarted);
  ASSERT_EQ(slot, soy->m_pcDragNode);
  ASSERT_TRUE(DropOn(milk, BesideCentre(milk->m_pInputZone), slot));
  EXPECT_EQ(milk->m_nFillCount, 1);
  EXPECT_TRUE(soy->m_bPouring);
  EXPECT_FALSE(milk->CanActivate()) << "a full tank takes no second portion";
  for (int frame = 0; frame < 60; ++frame)
    milk->Update({9.0f, 9.0f}, 0.05f);
  CItemNode* cup = milk->FindPlaceNode(1);
  ASSERT_NE(cup, nullptr);
  EXPECT_EQ(cup->GetItemData().m_iCookStage, 2) << "the filled tank's portion makes a cup";
  EXPECT_EQ(milk->m_nFillCount, 0);
}

// Restaurant 28's plates as the level start leaves them: a tap on their
// stock lays a plate on the first place, and fried rice from the wok and
// tofu from the press dropped on it are shown there; picked up, the tofu
// rice carries all three.
TEST_F(DemoRestaurant, RestaurantTwentyEightsPlatesShowThePlateAndTheRiceAndTofuLaidOnIt)
{
  Load(1, 28);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto* plates = dynamic_cast<CLoc28Combiner*>(Appliance("Plates"));
  auto* wok = dynamic_cast<CLoc28Cooker*>(Appliance("Wok"));
  auto* press = dynamic_cast<CLoc28Press*>(Appliance("TofuPress"));
  ASSERT_TRUE(plates && wok && press);
  auto shows = [](CItemNode* node, const char* ingredient) {
    for (const SItemObject* record : node->GetItemData().m_objects)
      if (record->visible && std::string(GetPropertyIngredientLoc(record->object, 28)) == ingredient)
        return true;
    return false;
  };
  CItemNode* plate = plates->FindPlate(1);
  ASSERT_NE(plate, nullptr);
  const Ulmara::Vector2 onPlate = BesideCentre(plate->GetItemData().m_pSelectionObject);
  auto drop = [&](IItemNode* slot) { return DropOn(plates, onPlate, slot); };
  IItemNode* slot = nullptr;
  ASSERT_FALSE(plates->m_lTableIngredients.empty());
  ASSERT_EQ(plates->OnTap(plates->m_lTableIngredients.front()->GetPosition(), &slot), CApparatus::kTapUsed);
  EXPECT_TRUE(shows(plate, "Plate"));

  ASSERT_EQ(wok->OnTap(BesideCentre(wok->m_pZone), &slot), CApparatus::kTapUsed);
  press->Activate();
  ASSERT_EQ(press->OnTap(BesideCentre(press->m_pSelectionZone), &slot), CApparatus::kTapUsed);
  for (int frame = 0; frame < 60; ++frame) {
    wok->Update({9.0f, 9.0f}, 0.05f);
    press->Update({9.0f, 9.0f}, 0.05f);
  }
  CItemNode* pan = wok->FindPlaceNode(1);
  ASSERT_NE(pan, nullptr);
  wok->StartDragItem(pan, pan->m_home, &slot);
  ASSERT_TRUE(drop(slot)) << "the fried rice";
  EXPECT_TRUE(shows(plate, "Rice"));
  ASSERT_EQ(press->OnTap(BesideCentre(press->m_pPickUpZone), &slot), CApparatus::kTapDragStarted);
  ASSERT_TRUE(drop(slot)) << "the tofu";
  EXPECT_TRUE(shows(plate, "Tofu"));
  EXPECT_TRUE(shows(plate, "Plate"));

  ASSERT_EQ(plates->OnTap(onPlate, &slot), CApparatus::kTapDragStarted);
  plates->OnPointerMove({onPlate.x, onPlate.y + 0.3f}, nullptr);
  auto* carried = dynamic_cast<CItemNode*>(plates->m_pcDragNode);
  ASSERT_NE(carried, nullptr);
  for (const char* ingredient : {"Plate", "Rice", "Tofu"})
    EXPECT_TRUE(shows(carried, ingredient)) << ingredient;
}

} // namespace
