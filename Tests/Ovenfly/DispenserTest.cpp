/*
 * Drives a dispenser with dropped cups, presses and time steps, and checks its state, the item on
 * its place and the events it sends. A press on the body switches it on or off. A press on the
 * place does the same, except that a dispenser that is off with a cup on its place starts a drag
 * of that cup. While it is on over a cup, Update takes it from active through finished to burning.
 */
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovDispenser.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"
#include "Tests/Ovenfly/SparkEffect.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// A soda tap: its body spans (-0.3, -0.3) to (0.3, 0.3), the cup place is
// the middle of it. Syrup fills a cup in two seconds and overflows three
// seconds later.
class Dispensers : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    syrup = Ingredient("Syrup");
    cup = Ingredient("Cup");
    location->m_ingredientIndices.Insert(0, "Syrup");
    location->m_ingredientIndices.Insert(1, "Cup");
    // The dish and its ingredients are made before Build, whose XML refers to them by name.
    Dish("Cola", {cup, syrup});
    tap = Add(Build().release());
    location->RebuildActiveApparatusList();
    tap->ResetAll();
    // Drops whatever the setup has sent, so a test finds only the events it caused.
    events.sent.clear();
  }

  // Returns an unlocked dispenser at upgrade level 0 with a single place. The caller owns it:
  // SetUp releases it to Add, while the ownership test keeps it in order to destroy it itself.
  std::unique_ptr<CDispenser> Build()
  {
    Tools::ApparatusXml xml{{{"Name", "SodaTap"}, {"BaseIngredient", "Syrup"}}};
    xml.outputs.push_back({"Dish", "Cola"});
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}, {"CookingTime", "2"}, {"BurnTime", "3"}});
    auto dispenser = Parse<CDispenser>(xml, int(EApparatusKind::Dispenser));
    dispenser->CreateItemNodes();
    dispenser->SetUpgradeLevel(0, true);
    dispenser->Unlock();
    // The zone without a PlaceNR is the body, the one with it belongs to place 1. Both are centred
    // on the origin, so the place's zone lies inside the body's.
    for (L::IObject* object : {Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.6f, 0.6f}),
                               Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}, {0.2f, 0.2f}),
                               Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", 1}}, {0.1f, 0.1f}),
                               Sprite({{"ApparatusPart", "DragableItem"}}, {}, {0.1f, 0.1f})})
      EXPECT_FALSE(dispenser->BindLayoutObject(object, nullptr));
    dispenser->RefreshVisuals();
    return dispenser;
  }
  L::CSpriteObject* Sprite(std::vector<std::pair<const char*, const char*>> texts,
                           std::vector<std::pair<const char*, int>> ints, Vector2 size)
  {
    return Object<L::CSpriteObject>(std::move(texts), std::move(ints), {0.0f, 0.0f}, size);
  }
  // A cup carried from elsewhere is released over the place.
  bool DropCup(CDispenser& dispenser)
  {
    // The node is a fixture member because tests read its state after the drop; another drop
    // replaces it. It is marked as dragged first, since the release is meant to end a drag. The
    // result tells whether the dispenser took the cup.
    carried = std::make_unique<CItemNode>("CupDrag", &dispenser, true);
    carried->GetItemData().SetOutputItem(cup, true);
    carried->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
    return dispenser.OnPointerUp(kOnPlace, carried.get());
  }
  // Steps of 0.125 make 16 updates for 2 seconds and 24 for 3. The small tolerance keeps a
  // rounding error in the duration from adding one more step.
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
      tap->Update({0.0f, 0.0f}, kFrame);
  }
  CApparatusNode& Place() { return *tap->m_lPlaces.front(); }

  static constexpr float kFrame = 0.125f;
  static constexpr Vector2 kOnPlace{0.0f, 0.0f};
  // x = 0.25 is inside the body, which reaches 0.3, but outside the place's zone, which ends at
  // 0.1. A press here can therefore switch a dispenser with a filled place without starting a
  // drag.
  static constexpr Vector2 kOnBodyOnly{0.25f, 0.0f};
  CIngredient* syrup = nullptr;
  CIngredient* cup = nullptr;
  CDispenser* tap = nullptr;
  std::unique_ptr<CItemNode> carried;
  // Receives the dragged node from OnTap when a drag starts; a press that only switches leaves it
  // as it was.
  IItemNode* slot = nullptr;
};

TEST_F(Dispensers, ATapOnAFilledPlaceDragsWhileOffAndSwitchesOffWhileOn)
{
  const struct {
    bool on;
    int result;
  } cases[] = {{false, CApparatus::kTapDragStarted}, {true, CApparatus::kTapUsed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.on);
    // The first case ends in the middle of a drag, so each case starts again from an empty place
    // and a dispenser that is off.
    tap->ResetAll();
    ASSERT_TRUE(DropCup(*tap));
    if (c.on) {
      // Pressed beside the place, because a press on the filled place would start a drag instead.
      ASSERT_EQ(tap->OnTap(kOnBodyOnly, &slot), CApparatus::kTapUsed);
    }
    // Forgets the switching-on above, so the event and the slot checked below come from the press
    // under test.
    events.sent.clear();
    slot = nullptr;
    EXPECT_EQ(tap->OnTap(kOnPlace, &slot), c.result);
    EXPECT_EQ(slot != nullptr, !c.on);
    // Idle in both cases: the drag leaves it off, and the other press switches it off.
    EXPECT_EQ(tap->m_bIdle, 1);
    if (c.on) {
      ASSERT_FALSE(events.sent.empty());
      EXPECT_EQ(events.sent.back(), (SentEvent{kTurnedOff, "SodaTap", "", 1}));
    } else {
      EXPECT_EQ(tap->m_pcKindDragNode->m_pItemData, &Place().GetItemData()) << "the drag shows the place's cup";
      EXPECT_EQ(Place().GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
    }
  }
}

// Two running-tap effects: one the layout draws, one its place draws in the
// cup's depth order.
TEST_F(Dispensers, AnActiveEffectMarkedForThePlaceIsDrawnByThePlaceNotByTheLayout)
{
  using MP = Ulmara::MagicParticles::CEmitter;
  // A local of this test, so it is destroyed before the fixture's objects that use it; they are
  // cleared at the end for that reason.
  std::unique_ptr<Ulmara::CResourceEffect> spark = OvenflyTest::LoadSpark(TestDir());
  ASSERT_TRUE(spark);
  // Builds an effect for the active state of place 1 and hides it before binding, so any later
  // visibility comes from the dispenser.
  auto effect = [&](std::vector<std::pair<const char*, const char*>> texts) {
    texts.emplace_back("ApparatusState", "Active");
    auto* object = Object<L::CEffectObject>(std::move(texts), {{"PlaceNR", 1}, {"RenderSubstituteNr", 1}});
    object->m_pEmitterName->SetValue("Spark");
    object->m_pAsset->SetValue(spark.get());
    object->Update();
    object->SetVisible(false);
    EXPECT_NE(object->GetEmitter(), nullptr);
    EXPECT_TRUE(tap->BindLayoutObject(object, nullptr));
    return object;
  };
  L::CEffectObject* layoutDrawn = effect({});
  L::CEffectObject* placeDrawn = effect({{"RenderSubstitute", "ApparatusNode"}});
  const SItemObject* record = nullptr;
  // The place's item data holds a record with its own visible flag, apart from the object's. This
  // lets the place draw an effect that is hidden in the layout.
  for (const SItemObject* shown : Place().GetItemData().m_objects)
    if (shown->object == placeDrawn)
      record = shown;
  ASSERT_NE(record, nullptr) << "handed to the place when bound";

  ASSERT_TRUE(DropCup(*tap));
  ASSERT_EQ(tap->OnTap(kOnBodyOnly, &slot), CApparatus::kTapUsed); // switched on
  EXPECT_TRUE(layoutDrawn->IsVisible());
  EXPECT_FALSE(placeDrawn->IsVisible()) << "the layout must not draw it too";
  EXPECT_TRUE(record->visible);
  for (const L::CEffectObject* object : {layoutDrawn, placeDrawn})
    EXPECT_EQ(object->GetEmitter()->m_iState, MP::kPlaying);

  ASSERT_EQ(tap->OnTap(kOnBodyOnly, &slot), CApparatus::kTapUsed); // switched off
  // Switching off leaves the emitters stopping rather than playing, for both ways of drawing.
  for (const L::CEffectObject* object : {layoutDrawn, placeDrawn})
    EXPECT_EQ(object->GetEmitter()->m_iState, MP::kStopping) << "dies out";
  EXPECT_FALSE(placeDrawn->IsVisible());
  objects.clear(); // before the effect file goes
}

TEST_F(Dispensers, SwitchedOnOverAnEmptyPlaceItRefusesCupsUntilSwitchedOff)
{
  // With no cup to drag, a press on the place switches the dispenser on. It then counts as running
  // empty, and the flag is cleared when it is switched off.
  ASSERT_EQ(tap->OnTap(kOnPlace, &slot), CApparatus::kTapUsed);
  EXPECT_TRUE(tap->m_bRunningEmpty);
  EXPECT_EQ(events.sent.back(), (SentEvent{kTurnedOn, "SodaTap", "", 1}));
  EXPECT_FALSE(DropCup(*tap));
  ASSERT_EQ(tap->OnTap(kOnPlace, &slot), CApparatus::kTapUsed);
  EXPECT_FALSE(tap->m_bRunningEmpty);
  EXPECT_TRUE(DropCup(*tap));
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
  EXPECT_EQ(tap->m_eApparatusState, APPARATUS_STATE_IDLE) << "a drop does not switch it on";
}

TEST_F(Dispensers, ACupFillsThenOverflowsAndSwitchedOnAgainWhenFilledItIsFinishedAtOnce)
{
  ASSERT_TRUE(DropCup(*tap));
  ASSERT_EQ(tap->OnTap(kOnBodyOnly, &slot), CApparatus::kTapUsed);
  EXPECT_FALSE(tap->m_bRunningEmpty);
  EXPECT_EQ(tap->m_eApparatusState, APPARATUS_STATE_ACTIVE);
  // 16 updates add up to the cooking time of 2 seconds.
  Run(2.0f);
  CItemData& item = Place().GetItemData();
  EXPECT_EQ(tap->m_eApparatusState, APPARATUS_STATE_FINISHED);
  EXPECT_EQ(item.m_iCookStage, 2);
  EXPECT_EQ(item.m_held.size(), 2u) << "the syrup went into the cup";
  // Off and on again with a filled cup: the state goes to idle and straight back to finished, with
  // no update in between, so the cup is not filled a second time.
  ASSERT_EQ(tap->OnTap(kOnBodyOnly, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(tap->m_eApparatusState, APPARATUS_STATE_IDLE);
  ASSERT_EQ(tap->OnTap(kOnBodyOnly, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(tap->m_eApparatusState, APPARATUS_STATE_FINISHED);
  // 24 further updates reach the burn time of 3 seconds, which spoils the item and marks it as
  // overflowed.
  Run(3.0f);
  EXPECT_EQ(tap->m_eApparatusState, APPARATUS_STATE_BURNING);
  EXPECT_EQ(item.m_eCondition, ITEM_CONDITION_BURNED);
  EXPECT_TRUE(item.m_bOverflowed);
}

TEST_F(Dispensers, OnlyAPlaceNodeOwnsItsItemStateAndADragInFlightIsFreedOnce)
{
  std::unique_ptr<CDispenser> own = Build();
  // The drag node shows the place's item state through the same pointer. Only the place node may
  // delete it, or destroying the dispenser during a drag would free it twice.
  auto* drag = static_cast<CDispenserNode*>(own->m_pcKindDragNode);
  auto* place = static_cast<CDispenserNode*>(own->m_lPlaces.front());
  EXPECT_FALSE(drag->OwnsItemData());
  EXPECT_TRUE(place->OwnsItemData());
  ASSERT_TRUE(DropCup(*own));
  ASSERT_EQ(own->OnTap(kOnPlace, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(drag->m_pItemData, place->m_pItemData);
  own.reset(); // the sanitizer reports a second delete of the shared state
}

} // namespace
