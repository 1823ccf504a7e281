/*
 * Lays carried waffles and honey on the two plates of a combiner and checks what that changes: the
 * highlight, the held records, the level statistic, the heap sound and the requested pictures.
 * Build makes the combiner and puts a plate on both places, so a test alters the kitchen or its
 * ingredients before calling it. Carry then makes a dragged node, and OnPointerMove or OnPointerUp
 * hands it to the combiner together with a pointer position.
 */
#include "Src/Apparatus/Location15/ovLoc15Combiner.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Nodes/ovLoc15WaffleNode.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/RestaurantKitchen.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Two plates of a waffle plate at x 0 and 0.5; waffles and honey go on a
// plate.
class Loc15Combiners : public RestaurantKitchen<15> {
protected:
  void SetUp() override
  {
    RestaurantKitchen::SetUp();
    plate = LevelledIngredient("Plate", 1, 0);
    square = LevelledIngredient("SquareWaffle", 1, 1);
    honey = LevelledIngredient("Honey", 1, 2);
    Dish("HoneyWaffle", {plate, square, honey});
    g_bMousePointer = true;
  }
  void TearDown() override
  {
    // The pointer flag is a global, so it is put back here for the tests that follow. The carried
    // node was built on the shelf and goes before the kitchen is taken down.
    g_bMousePointer = false;
    carried.reset();
    RestaurantKitchen::TearDown();
  }
  // Kept out of SetUp because some tests first set what the combiner is to find: the restaurant
  // number, other appliances of the same ingredient, or an ingredient's look.
  void Build()
  {
    Tools::ApparatusXml xml{{{"Name", "WafflePlates"}, {"BaseIngredient", "Plate"}}, {{"Dish", "HoneyWaffle"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}});
    combiner = Create<CLoc15Combiner>("Loc15Combiner", xml);
    combiner->Unlock();
    location->RebuildActiveApparatusList();
    for (int n = 1; n <= 2; ++n) {
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", n}}, Spot(n), {0.3f, 0.3f}));
      Bind(Sprite({{"ApparatusPart", "Output"}, {"Ingredient_Loc15", "Plate"}, {"IngredientCondition", "Raw"}},
                  {{"PlaceNR", n}}, Spot(n)));
    }
    combiner->RefreshVisuals();
    combiner->ResetAll();
    // The plates are laid by hand after the reset, so both nodes are active and already hold a
    // record; the tests compare sizes with a count taken before the drop, not with zero.
    for (int n = 1; n <= 2; ++n) {
      combiner->FindPlate(n)->m_bActive = true;
      combiner->AddIngredient(combiner->FindPlate(n), SItemRecord{plate, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f});
    }
    events.sent.clear();
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(combiner->BindLayoutObject(object, nullptr)); }
  // An item carried from a shelf with its picture's pivot half a unit to
  // the right, in the drag node of a kind of appliance.
  template <class Node = CItemNode>
  CApparatusNode& Carry(CIngredient* item)
  {
    if (!shelf)
      shelf = Add(new CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
    // The shelf is shared by all calls in a test, but the node is new each time: a reference from
    // an earlier Carry is dead once the next call has replaced it.
    carried = std::make_unique<Node>("Carried", shelf, true);
    carried->GetItemData().SetOutputItem(item, true);
    carried->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
    L::IObject* picture = Sprite({}, {});
    // The offset equals the distance between the plates. A picture held at pointer x -0.5 has its
    // pivot at x 0, on plate 1, while the pointer itself is over no plate.
    picture->SetPivotOffset({0.5f, 0.0f});
    carried->GetItemData().ShowObject(picture);
    return *carried;
  }
  static Vector2 Spot(int place) { return {0.5f * float(place - 1), 0.0f}; }

  CIngredient* plate = nullptr;
  CIngredient* square = nullptr;
  CIngredient* honey = nullptr;
  CLoc15Combiner* combiner = nullptr;
  CGenericApparatus* shelf = nullptr;
  std::unique_ptr<CApparatusNode> carried;
};

// The waffle iron carries its waffle in a node of its own kind, not an item
// node; the plates take it all the same.
TEST_F(Loc15Combiners, AWaffleCarriedFromTheIronLightsAPlateAndIsLaidOnIt)
{
  Build();
  // The round with a plain item node is the yardstick: the iron's node must give the same
  // highlight, end state and held record.
  for (const bool fromIron : {false, true}) {
    SCOPED_TRACE(fromIron ? "the waffle iron's node" : "an item node");
    CItemNode* target = combiner->FindPlate(1);
    const size_t before = target->GetItemData().m_held.size();
    CApparatusNode& waffle = fromIron ? Carry<CLoc15WaffleNode>(square) : Carry<CItemNode>(square);
    combiner->OnPointerMove({-0.5f, 0.0f}, &waffle);
    EXPECT_FLOAT_EQ(target->m_fDrawScale, CCombiner::kHighlightScale);
    ASSERT_TRUE(combiner->OnPointerUp({-0.5f, 0.0f}, &waffle));
    EXPECT_EQ(waffle.GetItemData().m_eNodeState, ITEM_NODE_USED);
    ASSERT_EQ(target->GetItemData().m_held.size(), before + 1);
    EXPECT_EQ(target->GetItemData().m_held.back().item, square);
    // A move with nothing carried takes the highlight back, so the scale returns to 1.
    combiner->OnPointerMove({-0.5f, 0.0f}, nullptr);
    EXPECT_FLOAT_EQ(target->m_fDrawScale, 1.0f);
    // The laid waffle has to go before the next round lays another. The plate record is put back
    // after the clear, as in Build.
    combiner->ClearPlateNode(target);
    target->m_bActive = true;
    combiner->AddIngredient(target, SItemRecord{plate, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f});
  }
}

TEST_F(Loc15Combiners, AWaffleLandsByItsPivotOtherItemsByThePointer)
{
  Build();
  ASSERT_NE(game->GetCurrentLocationSave(), nullptr);
  // The waffle is tested at pointer x + 0.5: -0.5 gives 0 and plate 1, 0 gives 0.5 and plate 2.
  // Honey is tested at the pointer itself, so -0.5 meets no plate and 0.5 meets plate 2.
  const struct {
    CIngredient* item;
    Vector2 pointer;
    int plate; // 0: refused
  } cases[] = {{square, {-0.5f, 0.0f}, 1}, {square, {0.0f, 0.0f}, 2}, {honey, {-0.5f, 0.0f}, 0}, {honey, {0.5f, 0.0f}, 2}};
  for (const auto& c : cases) {
    // Counted anew for every case because accepted items stay: plate 2 already holds the second
    // case's waffle when the honey arrives.
    const size_t before[2] = {combiner->FindPlate(1)->GetItemData().m_held.size(),
                              combiner->FindPlate(2)->GetItemData().m_held.size()};
    EXPECT_EQ(combiner->OnPointerUp(c.pointer, &Carry(c.item)), c.plate != 0) << c.item->GetName() << " " << c.pointer.x;
    for (int n = 1; n <= 2; ++n)
      EXPECT_EQ(combiner->FindPlate(n)->GetItemData().m_held.size(), before[n - 1] + (n == c.plate ? 1 : 0))
          << c.item->GetName() << " at " << c.pointer.x << " on plate " << n;
  }
}

TEST_F(Loc15Combiners, HoneyIsCountedInRestaurantFifteenOnly)
{
  for (int restaurant : {15, 14}) {
    // The pictures of the previous round go first, and the restaurant number is set before Build
    // so that the combiner is made under it.
    objects.clear();
    game->m_iCurrentLocation = restaurant;
    Build();
    SLocationSave* block = game->GetCurrentLocationSave();
    ASSERT_NE(block, nullptr);
    // Compared as a difference, so whatever the block held before the drop does not matter.
    const float before = block->levelStatistic;
    ASSERT_TRUE(combiner->OnPointerUp(Spot(1), &Carry(honey)));
    EXPECT_FLOAT_EQ(block->levelStatistic - before, restaurant == 15 ? 0.38f : 0.0f) << restaurant;
  }
}

TEST_F(Loc15Combiners, TheHeapSoundPlaysOnlyWhenTheFirstApplianceOfTheIngredientIsAHeap)
{
  auto heapOf = [this](CIngredient* item) {
    Tools::ApparatusXml xml{{{"Name", std::string(item->GetName()) + "Heap"}, {"BaseIngredient", item->GetName()}}};
    Levels(xml, 1, {});
    CHeap* heap = Create<CHeap>("Heap", xml);
    GiveSound(*heap, APPARATUS_SOUND_HEAP_OBJ_DROPED_ON_COMBINER);
    return heap;
  };
  CHeap* honeyHeap = heapOf(honey);
  // Added before the waffle heap, so it is the first appliance whose base ingredient is the
  // waffle. In the other order the heap would come first and the last check would fail.
  auto* iron = Add(new CGenericApparatus("Iron", "", 20, game.get(), &dispatcher));
  iron->m_pcBaseIngredient = square;
  CHeap* waffleHeap = heapOf(square);
  Build();
  // Both releases use x 0 but reach different plates: honey goes by the pointer to plate 1, the
  // waffle by its pivot at 0.5 to plate 2.
  ASSERT_TRUE(combiner->OnPointerUp(Spot(1), &Carry(honey)));
  ASSERT_TRUE(combiner->OnPointerUp(Spot(1), &Carry(square)));
  EXPECT_EQ(Plays(*honeyHeap, APPARATUS_SOUND_HEAP_OBJ_DROPED_ON_COMBINER), 1);
  EXPECT_EQ(Plays(*waffleHeap, APPARATUS_SOUND_HEAP_OBJ_DROPED_ON_COMBINER), 0) << "the iron comes first";
}

TEST_F(Loc15Combiners, APlateHoldsOnlyTheCurrentLevelsPicturesEvenOfAnIngredientThatLooksLikeAnother)
{
  honey->m_appearanceDependency = square;
  std::vector<std::unique_ptr<PlainResource>> resources;
  Build();
  // Level 0 is the current one. Each picture has a resource of its own, so the request counts show
  // which level was asked for.
  for (int level : {0, 1}) {
    L::CSpriteObject* picture =
        Sprite({{"ApparatusPart", "Output"}, {"Ingredient_Loc15", "Honey"}}, {{"PlaceNR", 1}, {"IngredientUpgrade", level}});
    resources.push_back(std::make_unique<PlainResource>());
    auto* source = new WhitePicture(nullptr);
    picture->SetImageSource(source);
    source->SetAsset(resources.back().get());
    Bind(picture);
  }
  location->m_bBuilt = true;
  combiner->AcquireResources();
  EXPECT_EQ(resources[0]->m_iRequestCount, 1);
  EXPECT_EQ(resources[1]->m_iRequestCount, 0) << "the item state's own rule would hold every level";
  // The release must mirror the acquire: level 0 goes from 1 back to 0, and level 1, which was not
  // requested, must not fall below 0.
  combiner->ReleaseResources();
  EXPECT_EQ(resources[0]->m_iRequestCount, 0);
  EXPECT_EQ(resources[1]->m_iRequestCount, 0);
  location->m_bBuilt = false;
  // The pictures point at resources local to this test, so they are destroyed before that vector
  // leaves its scope.
  objects.clear();
}

} // namespace
