/*
 * Steps item nodes through Update with chosen frame times and checks where the item goes. The
 * state lives in the item data, while the node keeps the flight, work and pulse values, so a test
 * sets a state by hand and lets the next Update act on it. Outcomes are read from the notes the
 * owner records, the user events sent, the sounds played and the node's own fields. A node must be
 * both shown and active before Update, or its state handler does not run. The remaining tests
 * cover hit areas, resets and the lift under a finger.
 */
#include <cmath>
#include <numbers>

#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;

class ItemNodes : public KitchenNodeTest {
protected:
  // An appliance of that kind with one level: cooking 5 s, burning 4 s.
  std::unique_ptr<NotingApparatus> Owner(int kind, const char* name = "Grill")
  {
    Tools::ApparatusXml xml{{{"Name", name}}};
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}, {"CookingTime", "5"}, {"BurnTime", "4"}});
    auto owner = Parse<NotingApparatus>(xml, kind);
    // Level 0 is the only upgrade given, so its times are the 5 s and 4 s that the cooker tests
    // count out in frames.
    owner->SetUpgradeLevel(0, true);
    // Both drop sounds are supplied so that Plays can count them; which of the two is heard
    // depends on the kind of appliance.
    GiveSound(*owner, APPARATUS_SOUND_OBJ_DROPED);
    GiveSound(*owner, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
    return owner;
  }
  // A shown, active place node at home (0, 0) whose item is in that state.
  static std::unique_ptr<CItemNode> Place(CApparatus& owner, int state, int place = 1)
  {
    auto node = std::make_unique<CItemNode>("Cooker_1", &owner, false);
    node->m_iPlace = place;
    node->m_bShown = node->m_bActive = true;
    node->GetItemData().m_eNodeState = state;
    return node;
  }
  // Releases the item at a point: the drag step, then the flight state.
  static void Release(CApparatusNode& node, Vector2 at)
  {
    node.GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
    // The drag step with zero time records the displacement from home and the flight duration.
    // Setting the returning state without it would leave the node no flight to make.
    node.Update(at, 0.0f);
    node.GetItemData().m_eNodeState = ITEM_NODE_RETURNING;
  }
  // Pointer position for updates in which the pointer should not matter, since only a dragged item
  // follows it.
  static constexpr Vector2 kNowhere{0.0f, 0.0f};
};

// The third case is a diagonal of length 0.6, so it takes as long as the first and both axes
// shrink at the same rate. In the second, two frames of 0.03125 s add up to exactly 0.0625 s,
// values a float holds without rounding, so the item is already at home but still active until the
// third frame.
TEST_F(ItemNodes, AReleasedItemFliesStraightHomeAndLandsOnceItsTimeExceedsDistanceOverSix)
{
  auto owner = Owner(9);
  CIngredient* bun = Ingredient("Bun");
  struct Case {
    Vector2 release;
    float dt;
    int framesToLand;
  };
  // 0.6 away flies 0.1 s; 0.375 away 0.0625 s (a frame that reaches
  // exactly that time does not land yet).
  const Case cases[] = {{{0.6f, 0.0f}, 0.04f, 3}, {{0.0f, -0.375f}, 0.03125f, 3}, {{0.36f, 0.48f}, 0.04f, 3}};
  for (const Case& c : cases) {
    CApparatusNode node("Node", owner.get(), false);
    CItemData item;
    item.SetOutputItem(bun, false);
    node.m_pItemData = &item;
    node.m_iPlace = 2;
    node.m_bShown = node.m_bActive = true;
    Release(node, c.release);
    EXPECT_FLOAT_EQ(node.m_fFlightDuration, std::hypot(c.release.x, c.release.y) / 6.0f);
    for (int frame = 1; frame < c.framesToLand; ++frame) {
      node.Update(kNowhere, c.dt);
      ASSERT_TRUE(node.m_bActive) << "frame " << frame;
      // Share of the way still to go. In the first case one frame of 0.04 s out of 0.1 s leaves
      // 0.6, so x should be 0.36.
      const float left = 1.0f - frame * c.dt / node.m_fFlightDuration;
      EXPECT_NEAR(node.m_displacement.x, c.release.x * left, 1e-5f);
      EXPECT_NEAR(node.m_displacement.y, c.release.y * left, 1e-5f);
    }
    // Clearing here limits the checks below to what the landing frame itself reports.
    events.sent.clear();
    owner->notes.clear();
    node.Update(kNowhere, c.dt);
    EXPECT_FALSE(node.m_bActive);
    EXPECT_EQ(item.m_eNodeState, ITEM_NODE_IDLE);
    EXPECT_EQ(node.m_displacement.x, 0.0f);
    EXPECT_EQ(node.m_fFlightTimer, 0.0f);
    EXPECT_EQ(owner->notes, std::vector<std::string>{"Arrived 2"});
    EXPECT_EQ(events.sent, (std::vector<SentEvent>{{int(EUserEventType::ItemReturned), "Grill", "Bun", 2}}));
  }
  EXPECT_EQ(Plays(*owner, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS), 3);
}

// Released exactly at home, the distance and the duration are both 0. A timer of 0 does not exceed
// a duration of 0, and dividing one by the other gives NaN, so this flight needs its own way to
// land. The node was given no place, hence the -1 in the note.
TEST_F(ItemNodes, AFlightOfNoLengthLandsAtTheFirstUpdateWithoutNaN)
{
  auto owner = Owner(9);
  CApparatusNode node("Node", owner.get(), false);
  CItemData item;
  node.m_pItemData = &item;
  node.m_bShown = node.m_bActive = true;
  Release(node, node.m_home);
  EXPECT_EQ(node.m_fFlightDuration, 0.0f);
  node.Update(kNowhere, 0.0f);
  EXPECT_FALSE(node.m_bActive);
  EXPECT_FALSE(std::isnan(node.m_displacement.x) || std::isnan(node.m_displacement.y));
  EXPECT_EQ(owner->notes, std::vector<std::string>{"Arrived -1"});
}

TEST_F(ItemNodes, TheReturnNamesTheOwnersDefaultOutputElseNoOutput)
{
  CIngredient* meat = Ingredient("Meat");
  for (bool withDefault : {true, false}) {
    auto owner = Owner(9);
    owner->m_pcLastOutput = withDefault ? meat : nullptr;
    CApparatusNode node("Node", owner.get(), false);
    CItemData item;
    node.m_pItemData = &item;
    node.m_bShown = node.m_bActive = true;
    Release(node, {0.1f, 0.0f});
    events.sent.clear();
    // One second is far beyond the flight of about 0.017 s, so a single update lands the item. The
    // item has no output of its own, which leaves the name to the owner's default.
    node.Update(kNowhere, 1.0f);
    ASSERT_EQ(events.sent.size(), 1u);
    EXPECT_EQ(events.sent[0].item, withDefault ? "Meat" : "NoOutput");
  }
}

TEST_F(ItemNodes, AHiddenOrInactiveNodeRunsNoStateHandler)
{
  auto owner = Owner(9);
  // One flag is off in each round, which shows that either alone blocks the handler. The used
  // state is a good probe, because a handler that ran would have set it to idle and left a note
  // with the owner.
  for (bool shown : {false, true}) {
    CApparatusNode node("Node", owner.get(), false);
    CItemData item;
    node.m_pItemData = &item;
    node.m_bShown = shown;
    node.m_bActive = !shown;
    item.m_eNodeState = ITEM_NODE_USED;
    node.Update(kNowhere, 1.0f);
    node.Render(); // draws nothing and needs no screen
    EXPECT_EQ(item.m_eNodeState, ITEM_NODE_USED);
  }
  EXPECT_TRUE(owner->notes.empty());
}

TEST_F(ItemNodes, AUsedOrTrashedItemLeavesThePlaceAndResetsTheNode)
{
  auto owner = Owner(9);
  for (int state : {ITEM_NODE_USED, ITEM_NODE_TRASHED}) {
    CApparatusNode node("Node", owner.get(), true);
    CItemData item;
    node.m_pItemData = &item;
    node.m_iPlace = 3;
    node.m_bShown = node.m_bActive = true;
    // These fields are set away from their reset values first, so the checks below can only pass
    // if the reset really ran.
    node.m_bTakeable = node.m_bEnabled = false;
    node.m_fWorkTimer = 2.0f;
    item.m_eNodeState = state;
    owner->notes.clear();
    node.Update(kNowhere, 0.1f);
    EXPECT_EQ(owner->notes, std::vector<std::string>{"Used 3"});
    EXPECT_FALSE(node.m_bActive);
    EXPECT_TRUE(node.m_bEnabled);
    EXPECT_TRUE(node.m_bTakeable) << "a drag node is takeable after a reset";
    EXPECT_EQ(node.m_fWorkTimer, 0.0f);
    EXPECT_EQ(item.m_eNodeState, ITEM_NODE_IDLE);
  }
}

TEST_F(ItemNodes, TheSelectionQuadTurnsWithTheObject)
{
  auto owner = Owner(9);
  CApparatusNode node("Node", owner.get(), false);
  // The quarter turn swaps the half sizes 0.25 and 0.125. The zone then reaches from 0 to 0.5 in
  // y, which takes in 0.45, but only to 0.625 in x, which leaves out 0.7.
  node.SetSelectionZone(Zone({0.5f, 0.25f}, {0.5f, 0.25f}, std::numbers::pi_v<float> / 2.0f));
  EXPECT_NEAR(node.GetCenter().x, 0.5f, 1e-6f);
  EXPECT_NEAR(node.GetCenter().y, 0.25f, 1e-6f);
  EXPECT_TRUE(node.HitTest({0.5f, 0.45f})) << "turned upright";
  EXPECT_FALSE(node.HitTest({0.7f, 0.25f}));
}

TEST_F(ItemNodes, TheHitRectangleHoldsItsEdgesAndTurnsWithTheObject)
{
  auto owner = Owner(9);
  CItemNode node("Node", owner.get(), false);
  node.SetBounds(Zone({0.5f, 0.25f}, {0.5f, 0.25f}));
  EXPECT_EQ(node.m_home.x, 0.5f);
  // The rectangle spans 0.25 to 0.75 in x and 0.125 to 0.375 in y. All these bounds are exact in
  // binary, so the points lie precisely on the edge and would miss if the comparison were strict.
  for (Vector2 edge : {Vector2{0.75f, 0.25f}, Vector2{0.25f, 0.125f}, Vector2{0.5f, 0.375f}, Vector2{0.75f, 0.375f}})
    EXPECT_TRUE(node.HitTest(edge)) << edge.x << " " << edge.y;
  EXPECT_FALSE(node.HitTest({0.76f, 0.25f}));
  EXPECT_FALSE(node.HitTest({0.5f, 0.45f}));
  EXPECT_TRUE(node.HitTest({0.7f, 0.25f}));

  node.SetBounds(Zone({0.5f, 0.25f}, {0.5f, 0.25f}, std::numbers::pi_v<float> / 2.0f));
  EXPECT_TRUE(node.HitTest({0.5f, 0.45f}));
  EXPECT_FALSE(node.HitTest({0.7f, 0.25f}));
}

// Retaining keeps both held items and the cook stage; otherwise one held item remains and the
// stage returns to 0. The flags behave the same in both rounds: ready to combine survives,
// combined and warned are cleared.
TEST_F(ItemNodes, AResetKeepsARetainedItemStateAndDropsAnyOther)
{
  auto owner = Owner(9);
  CIngredient* meat = Ingredient("Meat");
  CIngredient* bun = Ingredient("Bun");
  for (bool retain : {true, false}) {
    CItemNode node("AutomaticApparatusNode", owner.get(), false);
    node.m_bRetainItemState = retain;
    node.m_bReadyToCombine = node.m_bCombined = node.m_bWarned = true;
    node.GetItemData().AddItem({meat});
    node.GetItemData().AddItem({bun});
    node.GetItemData().m_iCookStage = 2;
    node.Reset();
    EXPECT_EQ(node.GetItemData().m_held.size(), retain ? 2u : 1u);
    EXPECT_EQ(node.GetItemData().m_iCookStage, retain ? 2 : 0);
    EXPECT_TRUE(node.m_bReadyToCombine);
    EXPECT_FALSE(node.m_bCombined || node.m_bWarned);
  }
}

// Whether a state is acceptable depends on the appliance kind, so each pair gets its own owner and
// node. Kind 4 shows the other side: even 42 passes through it unchanged.
TEST_F(ItemNodes, AStateTheKindNeverUsesStopsTheProgram)
{
  struct Case {
    int kind;
    int state;
  };
  const Case fatal[] = {{3, 7}, {3, -1}, {2, 1}, {2, 2}, {1, 1}, {13, 2}, {5, 1}, {6, 2}, {7, 9}};
  for (const Case& c : fatal) {
    auto owner = Owner(c.kind);
    auto node = Place(*owner, c.state);
    SR_EXPECT_FATAL(node->Update(kNowhere, 0.1f), "BAD EItemNodeState");
  }
  auto trash = Owner(4);
  auto node = Place(*trash, 42);
  node->Update(kNowhere, 0.1f); // a kind without a rule does nothing
  EXPECT_EQ(node->GetItemData().m_eNodeState, 42);
}

TEST_F(ItemNodes, ACookerItemCooksThenBurnsAndTellsEachStage)
{
  CDish* steak = Dish("Steak", {Ingredient("Meat")});
  auto owner = Owner(3);
  owner->m_iStage = ITEM_CONDITION_GRILLED;
  auto node = Place(*owner, ITEM_NODE_PLACED);
  node->GetItemData().SetOutputItem(steak, false);
  node->GetItemData().AddItem({steak->m_components[0].item});
  // This update only moves the item from placed to working. Its second does not count towards
  // cooking, as the loop below still needs five full frames.
  node->Update(kNowhere, 1.0f);
  EXPECT_EQ(node->GetItemData().m_eNodeState, ITEM_NODE_WORKING);
  EXPECT_EQ(owner->notes, std::vector<std::string>{"Show 1"});

  int frame = 0;
  // The frame limit turns a stage that never changes into a failed check instead of an endless
  // loop.
  while (node->GetItemData().m_iCookStage == 0 && frame < 20) {
    node->Update(kNowhere, 1.0f);
    ++frame;
  }
  EXPECT_EQ(frame, 5) << "cooked in the frame that reaches 5 s";
  EXPECT_EQ(node->GetItemData().m_eCondition, ITEM_CONDITION_GRILLED);
  EXPECT_EQ(node->GetItemData().m_held[0].condition, ITEM_CONDITION_GRILLED);
  EXPECT_EQ(tasks->dishes, std::vector<std::string>{"Steak"});
  EXPECT_EQ(achievements->rechecks, 1);

  // Done: the pulse runs from 0 while the burn countdown goes.
  node->Update(kNowhere, 0.25f);
  // The pulse is cos(6t + pi) + 1 for this step: at t = 0 it is 0, and 0.25 s gives the 1.5 in the
  // formula, about 0.93.
  EXPECT_NEAR(node->m_fPulse, std::cos(1.5f + std::numbers::pi_v<float>) + 1.0f, 1e-5f);
  frame = 0;
  while (node->GetItemData().m_iCookStage == 2 && frame < 20) {
    node->Update(kNowhere, 1.0f);
    ++frame;
  }
  // The quarter second above already counts: after three more frames 3.25 s have passed, after the
  // fourth 4.25 s.
  EXPECT_EQ(frame, 4) << "burned once 4 s have passed since it was cooked";
  EXPECT_EQ(node->GetItemData().m_eNodeState, ITEM_NODE_IDLE);
  EXPECT_EQ(node->GetItemData().m_eCondition, ITEM_CONDITION_BURNED);
  // The number after Show is the place, 1, whereas those after UpdatePlace match the cook stages 2
  // and 3.
  EXPECT_EQ(owner->notes, (std::vector<std::string>{"Show 1", "UpdatePlace 2", "UpdatePlace 3"}));
  EXPECT_EQ(events.Ids(), (std::vector<int>{int(EUserEventType::Cooked), int(EUserEventType::Burned)}));
  EXPECT_EQ(events.sent[1], (SentEvent{int(EUserEventType::Burned), "Grill", "Steak", 1}));
}

TEST_F(ItemNodes, AFrozenCookerHoldsTheBurnCountdownAndThePulse)
{
  auto owner = Owner(3);
  auto node = Place(*owner, ITEM_NODE_WORKING);
  node->GetItemData().m_iCookStage = 2;
  node->Update(kNowhere, 3.0f);
  const float pulse = node->m_fPulse;
  // At 3 s of the 4 s the countdown is held; ten frozen seconds add nothing. After thawing, one
  // more second makes exactly 4 and the item burns, so reaching the limit is enough here, unlike
  // in a flight.
  owner->SetCookingFrozen(true);
  for (int i = 0; i < 10; ++i)
    node->Update(kNowhere, 1.0f);
  EXPECT_EQ(node->GetItemData().m_iCookStage, 2);
  EXPECT_EQ(node->m_fWorkTimer, 3.0f);
  EXPECT_EQ(node->m_fPulse, pulse);
  owner->SetCookingFrozen(false);
  node->Update(kNowhere, 1.0f);
  EXPECT_EQ(node->GetItemData().m_iCookStage, 3);
}

TEST_F(ItemNodes, ACookerItemFlownHomeResumesUnlessItBurned)
{
  auto owner = Owner(3);
  for (int stage : {2, 3}) {
    auto node = Place(*owner, ITEM_NODE_DRAGGED, 2);
    node->GetItemData().m_iCookStage = stage;
    node->m_fPulse = 1.5f;
    // Carried 0.3 from home, the item needs 0.05 s to return: one frame of 0.03 s falls short, the
    // second makes 0.06 s and lands it.
    node->Update({0.3f, 0.0f}, 0.1f);
    EXPECT_EQ(node->m_fPulse, 0.0f) << "no pulse while carried";
    node->GetItemData().m_eNodeState = ITEM_NODE_RETURNING;
    owner->notes.clear();
    events.sent.clear();
    node->Update(kNowhere, 0.03f);
    EXPECT_TRUE(node->m_bActive) << "0.05 s of flight";
    node->Update(kNowhere, 0.03f);
    EXPECT_FALSE(node->m_bActive);
    // Landing puts a cooked item back to work so that its burn countdown can go on, while a burned
    // one has nothing left to do and turns idle. The owner receives the same two notes either way.
    EXPECT_EQ(node->GetItemData().m_eNodeState, stage == 3 ? ITEM_NODE_IDLE : ITEM_NODE_WORKING);
    EXPECT_EQ(owner->notes, (std::vector<std::string>{"Resome 2", "Arrived 2"}));
    EXPECT_EQ(events.Ids(), std::vector<int>{int(EUserEventType::ItemReturned)});
  }
  EXPECT_EQ(Plays(*owner, APPARATUS_SOUND_OBJ_DROPED), 2);
}

TEST_F(ItemNodes, ACookerItemThatLeftHidesThePlaceIndicatorAndResets)
{
  auto owner = Owner(3);
  auto node = Place(*owner, ITEM_NODE_USED, 4);
  node->m_fPulse = 1.0f;
  node->Update(kNowhere, 0.1f);
  // The order matters to the check: the owner first hears that the item is used, then that the
  // indicator goes. Kind 9 reports only the first.
  EXPECT_EQ(owner->notes, (std::vector<std::string>{"Used 4", "Hide 4"}));
  EXPECT_FALSE(node->m_bActive);
  EXPECT_EQ(node->m_fPulse, 0.0f);
}

TEST_F(ItemNodes, TouchLiftsADraggedItemAndAMouseDoesNot)
{
  struct Case {
    bool mouse;
    float height;
    float lift;
  };
  // The lift does not keep pace with the height: 0.1 gives 0.1, but 0.5 gives only 0.125. With a
  // mouse it is 0 whatever the height.
  const Case cases[] = {{true, 0.3f, 0.0f}, {false, 0.1f, 0.1f}, {false, 0.32f, 0.115f}, {false, 0.5f, 0.125f}};
  for (const Case& c : cases) {
    g_bMousePointer = c.mouse;
    EXPECT_NEAR(TouchLift(c.height), c.lift, 1e-6f) << c.height;
  }
  // The pointer flag is global, so it is set back to mouse for the tests that run after this one
  // in the same process.
  g_bMousePointer = true;
}

} // namespace
