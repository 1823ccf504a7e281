/*
 * Follows an item over a cutting board: dropped by OnPointerUp, cut by counted taps, dragged off
 * by one more tap, then returned by OnItemArrived or consumed by OnItemUsed. SetUp builds an onion
 * heap beside the board, because the carried node belongs to the heap and the pick-up sound plays
 * there. Carry refills that one node for each drop, and the table-driven tests call ResetForLevel
 * so that each case starts with an empty board. Twelve taps finish an item at the default timing,
 * which is why that number recurs in the loops.
 */
#include <algorithm>
#include <lua.hpp>

#include "Framework/Core/Script/Lua/ulLuaState.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Src/Apparatus/Location19/ovLoc19CuttingBoard.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Ovenfly/Loc19Support.h"
#include "Tests/Ovenfly/SparkEffect.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

constexpr int kStateChanged = int(EUserEventType::EventApparatusStateChanged);

// A board that takes onions and the onion salad (its first component is the
// onion) and cuts them into "CutOnion"; 4.7 s of cooking time (2.3 s while
// broken) make 4 taps a stage. The board lies at the origin; the onion has
// its four stage pictures, a tap effect and a heap.
class Loc19Boards : public Loc19Kitchen {
protected:
  void SetUp() override
  {
    Loc19Kitchen::SetUp();
    spark = OvenflyTest::LoadSpark(TestDir());
    onion = LevelledIngredient("Onion", 1, 0);
    pepper = LevelledIngredient("Pepper", 1, 1);
    salad = Dish("OnionSalad", {onion, pepper});
    cutOnion = Dish("CutOnion", {onion});
    Tools::ApparatusXml heapXml{{{"Name", "Onions"}, {"BaseIngredient", "Onion"}}, {{"Ingredient", "Onion"}}};
    // Five levels, 0 to 4, since the sound test raises the heap to level 4.
    Levels(heapXml, 5, {});
    heap = Create<CHeap>("Heap", heapXml);
    GiveSound(*heap, APPARATUS_SOUND_OBJ_PICKED_UP);

    Tools::ApparatusXml xml{{{"Name", "Board"}}, {{"Dish", "CutOnion"}}};
    // The grill preparation given to the output is what the tests find on the cut item as
    // ITEM_CONDITION_GRILLED.
    xml.outputAttributes = {{"Preparation", "Grill"}};
    xml.extra = {Items("Input", {{"Ingredient", "Onion"}, {"Dish", "OnionSalad"}, {"Spoon", "Onion"}})};
    Levels(xml, 1, {{"PlaceCount", "1"}, {"CookingTime", "4.7"}, {"BrokenTime", "2.3"}});
    board = Create<CLoc19CuttingBoard>("Loc19CuttingBoard", xml);
    Bind(Sprite({}, {}, {0.0f, 0.0f}, {0.6f, 0.4f}), "SelectionZone");
    // PlaceNR holds the cutting stage here, 0 for whole to 3 for cut; the board itself has a
    // single place.
    for (int stage = 0; stage <= 3; ++stage) {
      stages.push_back(Sprite({{"Ingredient_Loc19", "Onion"}}, {{"PlaceNR", stage}}));
      Bind(stages.back());
    }
    // For the tap effect, ApparatusState carries the name of the ingredient being cut, not a state
    // of the board.
    auto* effect = Object<L::CEffectObject>({{"ApparatusState", "Onion"}}, {});
    effect->m_pEmitterName->SetValue("Spark");
    effect->m_pAsset->SetValue(spark.get());
    effect->Update();
    Bind(effect);
    board->RefreshVisuals();
    location->RebuildActiveApparatusList();
    board->ResetAll();
    carried = std::make_unique<CItemNode>("Carried", heap, true);
    events.sent.clear();
  }
  void TearDown() override
  {
    carried.reset();
    board->DestroyTapEffects(); // the clones go before their effect file
    // The bound effect object still points at spark through its asset, so it has to go before
    // spark is reset.
    objects.clear();
    spark.reset();
    Loc19Kitchen::TearDown();
  }

  void Bind(L::IObject* object, const char* boolean = nullptr)
  {
    if (boolean)
      AddBool(*object, boolean, true);
    EXPECT_FALSE(board->BindLayoutObject(object, nullptr));
  }
  // Returns the same node each time, cleared first so nothing of the last item stays. The
  // condition is the cooking stage, 0 raw and 3 burned, not the preparation. A zero grab offset
  // keeps an earlier drag from shifting the drop.
  CItemNode& Carry(COutputItem* item, int condition = 0)
  {
    CItemData& data = carried->GetItemData();
    data.Clear();
    data.SetOutputItem(item, true);
    data.m_iCookStage = condition;
    data.m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_grabOffset = {0.0f, 0.0f};
    return *carried;
  }
  // One digit per picture in stage order, so the position of the 1 is the stage shown.
  std::string Stages() const
  {
    std::string shown;
    for (const L::IObject* part : stages)
      shown += part->IsVisible() ? "1" : "0";
    return shown;
  }
  int Tap(const Vector2& at = {0.0f, 0.0f}) { return board->OnTap(at, &slot); }
  CItemData& Place() { return board->FindPlaceNode(1)->GetItemData(); }

  std::unique_ptr<Ulmara::CResourceEffect> spark;
  CIngredient* onion = nullptr;
  CIngredient* pepper = nullptr;
  CDish* salad = nullptr;
  CDish* cutOnion = nullptr;
  CHeap* heap = nullptr;
  CLoc19CuttingBoard* board = nullptr;
  std::vector<L::IObject*> stages;
  std::unique_ptr<CItemNode> carried;
  IItemNode* slot = nullptr;
};

TEST_F(Loc19Boards, EachStageTakesTheWholeCookingSecondsInTapsAndShowsTheNextPicture)
{
  struct Case {
    bool broken;
    float cookingTime;
    int perStage;
  };
  // Under a second still takes a tap: none would leave the item on the board.
  for (const Case c : {Case{false, 4.7f, 4}, Case{true, 4.7f, 2}, Case{false, 0.5f, 1}}) {
    SCOPED_TRACE(c.cookingTime);
    // The time and the repair state are set before ResetForLevel so that the new tap count comes
    // from them. Whole seconds count: 4.7 gives 4 taps a stage, the broken time of 2.3 gives 2,
    // and 0.5 would give 0 but is raised to 1.
    board->m_pcUpgrade->CookingTime = c.cookingTime;
    board->m_iRepairState = c.broken ? IApparatus::REPAIR_BROKEN : IApparatus::REPAIR_ARMED;
    board->ResetForLevel();
    events.sent.clear();
    ASSERT_TRUE(board->OnPointerUp({0.1f, 0.1f}, &Carry(onion)));
    EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED) << "the heap refills";
    EXPECT_EQ(Stages(), "1000");
    for (int tap = 1; tap <= 3 * c.perStage; ++tap) {
      // Only the pictures advance on the way. The cooking stage jumps from 0 to 2 with the last
      // tap, the 12th at 4 taps a stage.
      ASSERT_EQ(Place().m_iCookStage, 0) << "still raw before tap " << tap;
      // A counted tap still answers not handled, so progress can be seen only in the event and the
      // pictures.
      EXPECT_EQ(Tap(), CApparatus::kTapNotHandled);
      // Searches from the back, because the last tap sends Cooked after its "Taps" event and the
      // newest event is then the wrong one.
      const SentEvent& last = [&]() -> const SentEvent& {
        for (auto e = events.sent.rbegin(); e != events.sent.rend(); ++e)
          if (e->id == kStateChanged)
            return *e;
        return events.sent.back();
      }();
      EXPECT_EQ(last, (SentEvent{kStateChanged, "Board", "Taps", tap}));
      // At 4 taps a stage, taps 1 to 3 give 0, tap 4 gives 1 and tap 12 gives 3, the last picture.
      const int stage = tap / c.perStage;
      std::string expected = "0000";
      expected[std::size_t(stage)] = '1';
      EXPECT_EQ(Stages(), expected) << "after tap " << tap;
    }
    EXPECT_EQ(Place().m_iCookStage, 2);
    EXPECT_EQ(Place().m_eCondition, ITEM_CONDITION_GRILLED);
    EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::Cooked), "Board", "CutOnion", 1}));
  }
}

// What a cut item holds is what a plate it is dropped on receives: the
// components of a cut dish, or a cut ingredient itself, in the board's
// preparation; holding nothing, a cut ingredient would vanish on a plate.
TEST_F(Loc19Boards, ACutItemHoldsWhatItIsMadeOfForThePlateItIsDroppedOn)
{
  struct Case {
    const char* what;
    COutputItem* output;
  };
  for (const Case c : {Case{"a cut dish", cutOnion}, Case{"a cut ingredient", onion}}) {
    SCOPED_TRACE(c.what);
    board->m_lOutputs = {c.output};
    board->ResetForLevel();
    ASSERT_TRUE(board->OnPointerUp({0.0f, 0.0f}, &Carry(onion)));
    // The place holds the result from the moment of the drop, before the first tap; cutting
    // changes its stage and preparation.
    ASSERT_EQ(Place().m_pOutputItem, c.output);
    for (int tap = 0; tap < 12; ++tap)
      Tap();
    ASSERT_EQ(Place().m_iCookStage, 2);
    ASSERT_EQ(Place().m_held.size(), 1u);
    EXPECT_EQ(Place().m_held.front().item, onion);
    if (c.output == onion) {
      EXPECT_EQ(Place().m_held.front().condition, ITEM_CONDITION_GRILLED);
    }
  }
}

TEST_F(Loc19Boards, ScriptsAndUpgradesSeeThreeTimesTheTapsOfAStage)
{
  Ulmara::CLuaState lua;
  int table = 0;
  // The unknown name must overwrite the 0 with -1, so -1 stands for no table. A known name yields
  // a reference in the Lua registry.
  board->GetInfoValue(&table, "Anything");
  EXPECT_EQ(table, -1);
  board->GetInfoValue(&table, "TapsRequired");
  ASSERT_NE(table, -1);
  lua_rawgeti(lua.GetState(), LUA_REGISTRYINDEX, table);
  lua_getfield(lua.GetState(), -1, "TapsRequired");
  // The type is checked before lua_tostring, which would also turn a number into "12" and hide the
  // difference.
  ASSERT_TRUE(lua_type(lua.GetState(), -1) == LUA_TSTRING);
  EXPECT_STREQ(lua_tostring(lua.GetState(), -1), "12");
  lua_pop(lua.GetState(), 2);
  EXPECT_EQ(board->GetLevelValue(0, 0), 12);
  EXPECT_EQ(board->GetLevelValue(0, 5), 0);
}

TEST_F(Loc19Boards, OnlyListedUnburnedItemsDroppedOnTheZoneAreTaken)
{
  CIngredient* garlic = LevelledIngredient("Garlic", 1, 2);
  struct Case {
    const char* what;
    COutputItem* item;
    int condition;
    Vector2 at;
    bool taken;
    const char* boardIngredient;
  };
  // The refused rows differ from the accepted onion in one thing each: stage 3, an item not in the
  // input list, or a drop at x 0.5 where the zone ends at 0.3. The salad takes its ingredient name
  // from its first component, and both accepted items become the same cut onion.
  const Case cases[] = {
      {"burned onion", onion, 3, {0.0f, 0.0f}, false, ""},
      {"unlisted garlic", garlic, 0, {0.0f, 0.0f}, false, ""},
      {"onion off the zone", onion, 0, {0.5f, 0.0f}, false, ""},
      {"listed salad", salad, 0, {0.0f, 0.0f}, true, "Onion"},
      {"listed onion", onion, 0, {0.0f, 0.0f}, true, "Onion"},
  };
  for (const Case& c : cases) {
    board->ResetForLevel();
    EXPECT_EQ(board->OnPointerUp(c.at, &Carry(c.item, c.condition)), c.taken) << c.what;
    EXPECT_EQ(board->m_sIngredient, c.boardIngredient) << c.what;
    EXPECT_EQ(board->FindPlaceNode(1)->m_bActive, c.taken) << c.what;
    if (c.taken) {
      EXPECT_EQ(Place().m_pOutputItem, cutOnion) << c.what;
    }
  }
}

TEST_F(Loc19Boards, ACutItemIsPickedUpByTheNextTapAndComesBackUncut)
{
  ASSERT_TRUE(board->OnPointerUp({0.0f, 0.0f}, &Carry(onion)));
  for (int tap = 0; tap < 12; ++tap)
    Tap();
  // Cleared so that the check of the ids below covers just two taps: the one off the zone, which
  // sends nothing, and the pick-up, which sends DragStarted and no tap count.
  events.sent.clear();
  EXPECT_EQ(Tap({0.9f, 0.0f}), CApparatus::kTapNotHandled) << "off the zone";
  ASSERT_EQ(Tap(), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, board->m_pDragNode);
  EXPECT_EQ(events.Ids(), std::vector<int>{int(EUserEventType::DragStarted)}) << "a pick-up is no tap";
  EXPECT_EQ(board->m_pDragNode->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
  EXPECT_EQ(Stages(), "0000");
  EXPECT_EQ(Plays(*heap, APPARATUS_SOUND_OBJ_PICKED_UP), 1);

  board->OnItemArrived(1);
  EXPECT_EQ(Stages(), "0001") << "back on the board, still cut";
  // The returned item keeps its last stage, so the next tap picks it up again and no cutting
  // starts over.
  EXPECT_EQ(Tap(), CApparatus::kTapDragStarted);
  board->OnItemUsed(1);
  EXPECT_EQ(Stages(), "0000");
  EXPECT_FALSE(board->FindPlaceNode(1)->m_bActive);
  EXPECT_EQ(Tap(), CApparatus::kTapNotHandled) << "an empty board counts nothing";
}

TEST_F(Loc19Boards, TouchLiftsThePickedUpItemAboveTheFingerAndAMouseKeepsItsGrab)
{
  struct Case {
    bool mouse;
    Vector2 offset;
  };
  // The flag is a global shared with the rest of the program, so its old value is put back at the
  // end.
  const bool saved = g_bMouseInput;
  // With a mouse the offset is the item's centre minus the pointer: 0 - 0.1 and 0 - 0.05. With
  // touch it is 0.1 straight up, wherever the tap landed.
  for (const Case c : {Case{true, {-0.1f, -0.05f}}, Case{false, {0.0f, 0.1f}}}) {
    board->ResetForLevel();
    ASSERT_TRUE(board->OnPointerUp({0.0f, 0.0f}, &Carry(onion)));
    for (int tap = 0; tap < 12; ++tap)
      Tap();
    g_bMouseInput = c.mouse;
    ASSERT_EQ(Tap({0.1f, 0.05f}), CApparatus::kTapDragStarted);
    EXPECT_NEAR(board->m_pDragNode->m_grabOffset.x, c.offset.x, 1e-5f) << "mouse " << c.mouse;
    EXPECT_NEAR(board->m_pDragNode->m_grabOffset.y, c.offset.y, 1e-5f) << "mouse " << c.mouse;
    board->OnItemUsed(1);
  }
  g_bMouseInput = saved;
}

TEST_F(Loc19Boards, TheHeapPlaysFromTheRowOfItsLevelAndModeAndNothingPastTheTable)
{
  // The automatic mode is a flag on this part, so the part must be attached before the loop writes
  // to it.
  heap->AttachAutomaticPart("AutoOnions", "");
  struct Case {
    int level;
    bool automatic;
    std::size_t plays; // row = level, plus 5 in automatic mode; the table ends at row 8
  };
  // The cases fall on row 4, row 3 + 5 = 8, the last one, and row 4 + 5 = 9. The last case has no
  // row and plays nothing, yet the drag must still start.
  for (const Case c : {Case{4, false, 1}, Case{3, true, 1}, Case{4, true, 0}}) {
    heap->SetUpgradeLevel(c.level, true);
    if (c.automatic)
      heap->GetAutomaticPart()->flags |= SAutomaticPart::kAutomaticMode;
    else
      heap->GetAutomaticPart()->flags &= ~SAutomaticPart::kAutomaticMode;
    board->ResetForLevel();
    ASSERT_TRUE(board->OnPointerUp({0.0f, 0.0f}, &Carry(onion)));
    for (int tap = 0; tap < 12; ++tap)
      Tap();
    // The list of played sounds grows over the cases, so only the difference across the pick-up
    // tap is compared.
    const std::size_t before = gameSounds->played.size();
    ASSERT_EQ(Tap(), CApparatus::kTapDragStarted);
    EXPECT_EQ(gameSounds->played.size() - before, c.plays) << "level " << c.level << " automatic " << c.automatic;
    board->OnItemUsed(1);
  }
}

} // namespace
