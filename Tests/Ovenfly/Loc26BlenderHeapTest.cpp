/*
 * Covers two syrup apparatus: a blender that refills and blends by itself, and a heap from which
 * portions are taken. The blender fixture builds its places through Build(), and the tests follow
 * each place from raw syrup to finished drink and back after serving. The heap fixture sets up
 * touch zones for two levels under one large selection rectangle, and its tests look at hits,
 * drags and direct delivery to a target. Both fixtures restore the global pointer mode, which some
 * tests switch between mouse and touch.
 */
#include <string>
#include <vector>

#include "Src/Apparatus/Location26/ovLoc26Blender.h"
#include "Src/Apparatus/Location26/ovLoc26SyrupHeap.h"
#include "Src/Apparatus/ovCombiner.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovLoc26BlenderNode.h"
#include "Tests/Ovenfly/Loc26Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A syrup blender of two places: each place's Output scene holds a raw and
// a cooked syrup picture; syrup blends into a syrup drink in 2 s.
class Loc26Blenders : public Loc26Kitchen {
protected:
  void SetUp() override
  {
    Loc26Kitchen::SetUp();
    syrup = LevelledIngredient("Syrup", 1, 3);
    drink = Dish("SyrupDrink", {syrup});
  }
  void TearDown() override
  {
    // The pointer mode is a global, so without this a test that ends in touch mode would change
    // the ones after it.
    g_bMousePointer = true;
    Loc26Kitchen::TearDown();
  }
  void Build(bool disabled = false)
  {
    Tools::ApparatusXml xml{{{"Name", "SyrupBlender"}, {"BaseIngredient", "Syrup"}}, {{"Dish", "SyrupDrink"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}});
    blender = Create<CLoc26Blender>("Loc26Blender", xml);
    blender->Unlock();
    for (const int id : {APPARATUS_SOUND_STARTED, APPARATUS_SOUND_WORKING, APPARATUS_SOUND_FINISHED})
      GiveSound(*blender, id);
    for (int n = 1; n <= 2; ++n) {
      L::IObject* zone = Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", n}}, Spot(n), {0.4f, 0.3f});
      // The Output sprite doubles as the touch zone of its place through this flag; the pictures
      // come separately in a scene below.
      AddBool(*zone, "SelectionZone", true);
      EXPECT_FALSE(blender->BindLayoutObject(zone, nullptr));
      std::vector<Tools::SLayoutObject> pictures;
      // Two pictures per place, told apart by condition, so Shown() can tell a raw place ("Raw1")
      // from a finished one ("Cooked1").
      for (const char* condition : {"Raw", "Cooked"})
        pictures.push_back(Picture(std::string(condition) + std::to_string(n), "Syrup", {{"IngredientUpgrade", 0}},
                                   {{"IngredientCondition", "string", condition}}));
      L::IObject* output = Scene("SyrupPlace" + std::to_string(n), pictures,
                                 {{"ApparatusPart", "string", "Output"}, {"PlaceNR", "int", std::to_string(n)},
                                  {"ApparatusUpgrade", "int", "0"}});
      EXPECT_FALSE(blender->BindLayoutObject(output, nullptr));
    }
    blender->RefreshVisuals();
    blender->ResetAll();
    // Disabled before the refresh at the end, so that the first fill happens while the blender is
    // off.
    if (disabled)
      blender->SetEnabled(false, 0);
    // Cleared just before the last call, so the ApparatusTurnedOn events a test finds after
    // Build() come from that call, which fills the empty places and starts them.
    events.sent.clear();
    blender->RefreshBreakdownEligibility();
  }
  CLoc26BlenderNode& Place(int n) { return *static_cast<CLoc26BlenderNode*>(blender->FindPlace(n)); }
  // An idle value of 0 means that the place is working. States are stored from index 0 while
  // places count from 1.
  bool Blending(int n) const { return blender->m_aPlaceStates[n - 1].idle == 0; }
  // Lists the visible pictures only, in the order of the item's object records.
  std::vector<std::string> Shown(int n)
  {
    std::vector<std::string> names;
    for (const SItemObject* record : Place(n).GetItemData().m_objects)
      if (record->visible)
        names.push_back(record->object->GetName());
    return names;
  }
  // Frames of 1/8 s add up without rounding error, and the 0.5 rounds the frame count to the
  // nearest: Run(2.0f) makes exactly 16 frames.
  void Run(float seconds)
  {
    for (int frame = 0; frame < int(seconds * 8.0f + 0.5f); ++frame)
      blender->Update({9.0f, 9.0f}, 0.125f);
  }
  // Puts place 1 at x = -0.5 and place 2 at x = 0.5.
  static Vector2 Spot(int n) { return {-0.5f + float(n - 1), 0.0f}; }

  CIngredient* syrup = nullptr;
  CDish* drink = nullptr;
  CLoc26Blender* blender = nullptr;
  IItemNode* slot = nullptr;
};

// Being disabled does not stop the refill: both places show raw syrup and blend, with one event
// and one start sound each. The events name no item and carry -1 for the place.
TEST_F(Loc26Blenders, EveryPlaceRefillsAndBlendsAtOnceEvenWhileDisabled)
{
  Build(true);
  EXPECT_FALSE(blender->m_bEnabled);
  for (int n = 1; n <= 2; ++n) {
    EXPECT_TRUE(Blending(n)) << n;
    EXPECT_EQ(Shown(n), (std::vector<std::string>{"Raw" + std::to_string(n)}));
  }
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{int(EUserEventType::ApparatusTurnedOn), "SyrupBlender", "", -1},
                                                 {int(EUserEventType::ApparatusTurnedOn), "SyrupBlender", "", -1}}));
  EXPECT_EQ(Plays(*blender, APPARATUS_SOUND_STARTED), 2);
}

TEST_F(Loc26Blenders, AFinishedPlaceHoldsTheDrinkAndAnotherFinishChangesNothing)
{
  Build();
  // 16 frames of 0.125 s reach the 2 s cooking time exactly, so this also checks that the place
  // finishes on that frame and not on the one after it.
  Run(2.0f);
  EXPECT_FALSE(Blending(1));
  const CItemData& item = Place(1).GetItemData();
  EXPECT_EQ(item.m_pOutputItem, drink);
  EXPECT_EQ(item.m_iCookStage, 2);
  EXPECT_EQ(Shown(1), (std::vector<std::string>{"Cooked1"}));
  // Two sounds, because both places finish in the same run.
  EXPECT_EQ(Plays(*blender, APPARATUS_SOUND_FINISHED), 2);
  // Finishing a place that is already done must leave the sound count, the held syrup and the
  // picture as they are.
  blender->FinishPlace(1);
  EXPECT_EQ(Plays(*blender, APPARATUS_SOUND_FINISHED), 2);
  EXPECT_EQ(item.m_held.size(), 1u);
  EXPECT_EQ(Shown(1), (std::vector<std::string>{"Cooked1"}));
}

TEST_F(Loc26Blenders, AServedDrinkIsTakenWithoutLiftAndThePlaceRefills)
{
  Build();
  Run(2.0f);
  // Releasing the drag node makes the drink available again, so the same place can be taken once
  // with the mouse and once by touch. The grab offset stays zero in both modes.
  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    ASSERT_EQ(blender->OnTap(Spot(2), &slot), CApparatus::kTapDragStarted);
    EXPECT_EQ(blender->m_pcKindDragNode->GetItemData().m_pOutputItem, drink);
    EXPECT_EQ(blender->m_pcKindDragNode->m_grabOffset.x, 0.0f);
    EXPECT_EQ(blender->m_pcKindDragNode->m_grabOffset.y, 0.0f);
    blender->OnItemReleased(blender->m_pcKindDragNode);
  }
  EXPECT_EQ(blender->OnTap({3.0f, 3.0f}, &slot), CApparatus::kTapNotHandled);
  // Use, not release, is what empties the place: it goes back to raw syrup and blends again, while
  // place 1 keeps its drink.
  blender->OnItemUsed(2);
  EXPECT_TRUE(Blending(2));
  EXPECT_EQ(Shown(2), (std::vector<std::string>{"Raw2"}));
  EXPECT_EQ(Place(2).GetItemData().m_pOutputItem, syrup);
  EXPECT_FALSE(Blending(1)) << "the other place still waits to be served";
}

// Takes note of what a click heap hands over.
class NotingCooker : public CCooker {
public:
  using CCooker::CCooker;
  // The comma expression counts the call and then accepts the item by returning true.
  bool ReceiveItemNode(CItemNode*) override { return ++received, true; }
  int received = 0;
};
// Counts items that arrive by ReceiveItem; the click test expects this to stay at 0.
class NotingCombiner : public CCombiner {
public:
  using CCombiner::CCombiner;
  void ReceiveItem(const SItemRecord&, CApparatus*) override { ++received; }
  int received = 0;
};

// A syrup heap of level 0 touched in a turned zone at the origin; a zone of
// level 1 lies beside it. Its selection rectangle covers both.
class Loc26SyrupHeaps : public Loc26Kitchen {
protected:
  void SetUp() override
  {
    Loc26Kitchen::SetUp();
    syrup = LevelledIngredient("Syrup", 1, 3);
    Tools::ApparatusXml xml{{{"Name", "SyrupHeap"}, {"BaseIngredient", "Syrup"}}};
    Levels(xml, 2, {});
    heap = Create<CLoc26SyrupHeap>("Loc26SyrupHeap", xml);
    // A long, thin zone of level 0, turned by 0.5 rad, so a hit test that ignored the angle would
    // give other results at its ends.
    L::CDummyObject* zone = PlaceZone({0.0f, 0.0f}, -1, 0, {0.4f, 0.1f});
    zone->SetAngle(0.5f);
    heap->BindLayoutObject(zone, nullptr);
    heap->BindLayoutObject(PlaceZone({0.6f, 0.0f}, 2, 1), nullptr);
    // The rectangle is large enough to hold the test points of both levels, which makes it useless
    // for telling them apart.
    heap->SetSelectionRect(Zone({0.3f, 0.0f}, {2.0f, 2.0f}));
    heap->ResetAll();
  }
  void TearDown() override
  {
    g_bMousePointer = true;
    Loc26Kitchen::TearDown();
  }

  CIngredient* syrup = nullptr;
  CLoc26SyrupHeap* heap = nullptr;
  IItemNode* slot = nullptr;
};

// The heap's own hit test looks at the zones of the current level, where the base class accepts
// anything in the rectangle. Seen along the turned zone, (0.15, -0.08) lies about 0.17 out and
// almost on the long axis, so it hits; (0.15, 0.08) lies about 0.14 off that axis and misses. The
// point (0.6, 0) belongs to level 1.
TEST_F(Loc26SyrupHeaps, OnlyZonesOfTheCurrentLevelAreHitEvenInsideTheRectangle)
{
  struct Case {
    Vector2 point;
    bool hit;
  };
  const Case cases[] = {{{0.0f, 0.0f}, true}, {{0.15f, -0.08f}, true}, {{0.15f, 0.08f}, false}, {{0.6f, 0.0f}, false}};
  for (const Case& c : cases) {
    // The qualified call skips the override and asks the base class, which finds all four points.
    EXPECT_TRUE(heap->CApparatus::HitTest(c.point)) << c.point.x << " " << c.point.y;
    EXPECT_EQ(heap->HitTest(c.point), c.hit) << c.point.x << " " << c.point.y;
    EXPECT_EQ(heap->OnTap(c.point, &slot), c.hit ? CApparatus::kTapDragStarted : CApparatus::kTapNotHandled);
  }
  // Changing the level swaps the two zones: the one beside the origin now counts and the turned
  // one no longer does.
  heap->SetUpgradeLevel(1, true);
  EXPECT_TRUE(heap->HitTest({0.6f, 0.0f}));
  EXPECT_FALSE(heap->HitTest({0.0f, 0.0f}));
}

// The portion sits exactly at the pointer in both modes, with no offset. Disabling the heap then
// makes the same tap go unhandled.
TEST_F(Loc26SyrupHeaps, APortionFollowsThePointerWithoutLiftUnlessTheHeapIsDisabled)
{
  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    ASSERT_EQ(heap->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapDragStarted);
    EXPECT_EQ(slot, heap->m_pDragNode);
    EXPECT_EQ(heap->m_pDragNode->m_grabOffset.x, 0.0f);
    EXPECT_EQ(heap->m_pDragNode->m_grabOffset.y, 0.0f);
    EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::DragStarted), "SyrupHeap", "Syrup", -1}));
  }
  heap->SetEnabled(false, 0);
  EXPECT_EQ(heap->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapNotHandled);
}

TEST_F(Loc26SyrupHeaps, AClickHeapServesACookerButNeverACombiner)
{
  auto* cooker = Add(new NotingCooker("Pot", "", 3, game.get(), &dispatcher));
  auto* combiner = Add(new NotingCombiner("Plates", "", 2, game.get(), &dispatcher));
  // In click mode a tap sends a portion straight to the target and reports kTapUsed instead of
  // starting a drag.
  heap->m_bClickAction = 1;
  heap->m_pcTarget = combiner;
  // The point is inside the zone, so the refusal comes from the kind of target.
  EXPECT_EQ(heap->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(combiner->received, 0);
  heap->m_pcTarget = cooker;
  EXPECT_EQ(heap->OnTap({0.6f, 0.0f}, &slot), CApparatus::kTapNotHandled) << "outside the zones";
  EXPECT_EQ(heap->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(cooker->received, 1);
}

} // namespace
