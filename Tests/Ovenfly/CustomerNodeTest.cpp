/*
 * Drives one CCustomerNode by hand, frame by frame, through walking in, ordering, waiting, being
 * served and leaving, and checks its state and the calls and events it sends out. The fixture
 * joins the node, a customer, a place and a two-dish order to an event recorder and a log of task
 * calls. Tests jump to a phase by writing m_iState or calling Waiting, then advance time with
 * Update or Run. The main order runs on m_iState and m_fWaitingTime, the second request on
 * m_iStateWord with a patience of its own. Dishes reach the node through one shared dragged item,
 * which Dragged sets up again for each use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovCustomerType.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovCustomerNode.h"
#include "Src/Nodes/ovItemNode.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;

// Puts the five kinds of call it overrides into one list, so a test can compare their order as
// well as their number.
class ServeTasks : public NullTasksManager {
public:
  void OnDishServed(const char* dish, const CItemData*) override { calls.push_back(std::string("served ") + dish); }
  void OnCustomerServed(const STaskCustomer&) override { calls.push_back("satisfied"); }
  void OnCustomerLeft(int) override { calls.push_back("lost"); }
  void OnCustomerMood(int mood) override { calls.push_back("mood " + std::to_string(mood)); }
  void OnSecondRequestMissed() override { calls.push_back("second missed"); }
  std::vector<std::string> calls;
};

// A standing node for place 1 of restaurant 36 with a "Redhead" customer of
// patience 10 and largest tip 5, standing at (0.5, -0.2); its order is a
// "HotDog" (two sausages, one coin each) and a "Pie".
class CustomerNodes : public RestaurantTest {
protected:
  void SetUp() override
  {
    // The base part has to run first: game, location and dispatcher, used from here on, are
    // inherited from RestaurantTest.
    RestaurantTest::SetUp();
    game->Init();
    Ovenfly::SLocation record36;
    record36.Nr = 36;
    game->AddSLocation(record36);
    game->m_iCurrentLocation = 36;
    // The recorder is registered before the node enters, so the CustomerStartEnter event sent
    // during SetUp is counted too.
    dispatcher.AddGlobalHandler(&events);
    type = std::make_unique<SCustomerType>("Redhead", "");
    customer = std::make_unique<CCustomer>(0, type.get());
    customer->AttachSpine(SpineObject(SpineResource(
        "Redhead", {{"walking"}, {"turning", 1.0f, {{0.5f, "side"}}}, {"turning_back", 1.0f, {{0.5f, "side"}}},
                    {"happy_a"}})), game->GetRestaurantUI());
    // This is the patience in seconds: an unserved customer gives up once its waiting time passes
    // it. The tip shrinks in proportion to the share of it already used.
    customer->m_fExitTime = 10.0f;
    customer->m_fMaxTip = 5.0f;
    // With one coin per sausage and two sausages, a hot dog pays 2 coins; the payment checks rely
    // on that sum.
    Ingredient("Sausage")->m_upgrades.front().IncomeCoins = 1;
    hotDog = Dish("HotDog", nullptr, {location->FindIngredient("Sausage"), location->FindIngredient("Sausage")});
    pie = Dish("Pie", nullptr, {Ingredient("Apple")});
    state = std::make_unique<SCustomerState>(0.25f, 1.0f, 0, &location->m_moodTimes, 1);
    state->m_pGameData = game.get();
    state->m_pLocation = location;
    state->m_positions[3] = {0.4f, 0.8f};
    // The node takes index 5 as the spot to stand on: the walk in stops at x 0.5, and y is already
    // -0.2 after the first step.
    state->m_positions[5] = {0.5f, -0.2f};
    node = std::make_unique<CCustomerNode>("CustomerStandNode_1", 0, &dispatcher, location);
    node->m_pState = state.get();
    node->SetWalkBounds();
    node->m_bFree = false;
    node->StartEnter(customer.get(), state.get(), type.get());
    for (CDish* dish : {hotDog, pie})
      Order(dish);
  }
  void TearDown() override
  {
    // The node holds plain pointers to the state, the customer and the type, so it goes first. The
    // recorder must leave the dispatcher here as well, because the inherited dispatcher outlives
    // this class's members.
    node.reset();
    state.reset();
    customer.reset();
    dispatcher.RemoveHandler(&events);
    RestaurantTest::TearDown();
  }
  Ovenfly::SGameParts Parts() override
  {
    Ovenfly::SGameParts parts = AllParts();
    // The fixture keeps only a plain pointer to the log for its checks and never deletes it; the
    // object is handed to whoever calls the factory.
    parts.tasks = [this](CGameData&, IGamePart*) -> ITasksManager* { return tasks = new ServeTasks(); };
    return parts;
  }

  void Order(CDish* dish)
  {
    auto entry = std::make_unique<SRequestVisual>();
    entry->dish = dish;
    // Slots count from 1 and follow the order of the calls: the size is read before the entry is
    // added, so the hot dog gets slot 1 and the pie slot 2.
    entry->slot = int(state->m_requestVisuals.size()) + 1;
    state->m_requestVisuals.push_back(std::move(entry));
  }
  // Straight to waiting with the order shown.
  void Waiting(float waited)
  {
    // Only the shown flag and the timer are set. The taken and served flags keep their values, so
    // a test that goes through the order again has to clear them itself.
    for (const auto& entry : state->m_requestVisuals) {
      entry->shown = true;
      entry->timer = node->m_fOrderPopTime;
    }
    state->m_iState = CCustomerNode::WAITING;
    node->m_fWaitingTime = waited;
  }
  // A dragged place holding the dish, as cooked as the dish asks, grabbed
  // (0.2, 0.1) away from the pointer.
  CItemNode& Dragged(CDish* dish)
  {
    // Every call hands back the same node with its dish, condition and state overwritten. A test
    // that wants another condition must therefore set it after the call, and must check the result
    // of one serve before preparing the next.
    CItemData& item = dragged.GetItemData();
    item.m_pOutputItem = dish;
    item.m_eCondition = dish->m_ePreparation;
    item.m_eNodeState = ITEM_NODE_DRAGGED;
    dragged.m_grabOffset = {0.2f, 0.1f};
    return dragged;
  }
  int Count(int id) const { return events.Count(id); }
  // A cupcake as the customer's second request, showing 1 s after it starts
  // and waiting 4 s.
  CDish* SecondRequest()
  {
    CDish* cupcake = Dish("Cupcake", nullptr, {Ingredient("Frosting", {0}, true)});
    customer->m_bHasSpecialRequest = true;
    customer->m_pSpecialRequest = cupcake;
    customer->m_fSecondRequestDelay = 1.0f;
    customer->m_fSecondPatience = 4.0f;
    // The entry is made by hand because StartEnter already ran in SetUp, when the customer had no
    // special request yet.
    auto entry = std::make_unique<SRequestVisual>();
    entry->dish = cupcake;
    entry->slot = 1;
    state->m_specialVisuals.push_back(std::move(entry));
    return cupcake;
  }
  void Run(float seconds, float dt = 0.05f)
  {
    // The small tolerance keeps rounding in the summed steps from adding a frame: 0.2 s at 0.05 s
    // is meant to be four updates, even if t ends up slightly below 0.2.
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
      node->Update(dt);
  }

  EventRecorder events;
  ServeTasks* tasks = nullptr;
  std::unique_ptr<SCustomerType> type;
  std::unique_ptr<CCustomer> customer;
  std::unique_ptr<SCustomerState> state;
  std::unique_ptr<CCustomerNode> node;
  CDish* hotDog = nullptr;
  CDish* pie = nullptr;
  CItemNode dragged{"Grill_DragNode", nullptr, true};
  // Bound to the node above when the fixture is constructed, so it has to stay declared after it.
  CItemData& item = dragged.GetItemData();
};

TEST_F(CustomerNodes, ACupcakeGuestEntersWithItsCupcakeOrderAndWaitsForItAfterItsDishes)
{
  CDish* cupcake = Dish("Cupcake", nullptr, {Ingredient("Frosting", {0}, true)});
  customer->m_bHasSpecialRequest = true;
  customer->m_pSpecialRequest = cupcake;
  customer->m_fSecondRequestDelay = 1.0f;
  customer->m_fSecondPatience = 4.0f;
  CRequestBubble cupcakes{location};
  state->m_pCupcakeBubble = &cupcakes;
  // Entering a second time, now with the special request set, is what creates the cupcake's entry.
  node->StartEnter(customer.get(), state.get(), type.get());
  ASSERT_EQ(state->m_specialVisuals.size(), 1u);
  EXPECT_EQ(state->m_specialVisuals.front()->dish, cupcake);

  // Its dishes served before the cupcake bubble shows, the guest stays for
  // the cupcake.
  Order(hotDog);
  Waiting(0.0f);
  node->StartSecondRequest();
  node->m_bHovered = true;
  ASSERT_TRUE(node->Serve(&Dragged(hotDog)));
  // Half a second is well inside the 1 s delay, so the cupcake has not appeared yet and only the
  // pending request can hold the customer here.
  Run(0.5f);
  EXPECT_EQ(state->m_iState, CCustomerNode::WAITING);
  EXPECT_EQ(Count(int(EUserEventType::CustomerStartExit)), 0);
}

TEST_F(CustomerNodes, WalksInAtItsSpeedAndOutAgainOnEitherSide)
{
  const float aspect = Ulmara::EngineBridge::GetScreenAspect();
  EXPECT_FLOAT_EQ(node->m_start.x, -aspect - 0.2f);
  EXPECT_FLOAT_EQ(node->m_exit.x, aspect + 0.2f);
  EXPECT_EQ(Count(int(EUserEventType::CustomerStartEnter)), 1);
  // The walk goes at one unit per second, so the duration equals the distance from the start, 0.2
  // beyond the left edge, to the target at x 0.5.
  EXPECT_FLOAT_EQ(node->m_fWalkDuration, 0.5f + aspect + 0.2f);
  const struct {
    int side;
    float startX;
  } cases[] = {{SCustomerState::LEFT_SCR, node->m_start.x}, {SCustomerState::RIGHT_SCR, node->m_exit.x}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    state->m_iState = CCustomerNode::WALKING_IN;
    state->m_iWalkSide = c.side;
    node->m_position = {c.startX, 0.0f};
    node->Update(0.1f);
    // A customer from the left moves by +0.1 in 0.1 s and one from the right by -0.1. The
    // condition relies on LEFT_SCR being zero.
    EXPECT_NEAR(node->m_position.x, c.startX + (c.side ? -0.1f : 0.1f), 1e-5f);
    EXPECT_FLOAT_EQ(node->m_position.y, -0.2f);
    // The limit of 100 steps, 10 s of walking, turns a customer that never arrives into a failed
    // check instead of an endless loop.
    for (int i = 0; i < 100 && state->m_iState == CCustomerNode::WALKING_IN; ++i)
      node->Update(0.1f);
    EXPECT_EQ(state->m_iState, CCustomerNode::BUBBLE_POPPING);
    EXPECT_FLOAT_EQ(node->m_position.x, 0.5f) << "stops on its target";

    // Leaving waits for the turn's "side" event, then walks to its edge.
    state->m_iState = CCustomerNode::LEAVING;
    node->m_bMayWalk = false;
    // Half a second of walking would move it by 0.5, so an unchanged x shows that the flag alone
    // holds it back.
    node->Update(0.5f);
    EXPECT_FLOAT_EQ(node->m_position.x, 0.5f);
    node->m_bMayWalk = true;
    for (int i = 0; i < 100 && state->m_iState == CCustomerNode::LEAVING; ++i)
      node->Update(0.1f);
    EXPECT_EQ(state->m_iState, CCustomerNode::GONE_COINS_WAITING);
    // The customer crosses the screen: one that came from the left goes out past m_exit on the
    // right, and one from the right goes out past m_start on the left.
    EXPECT_TRUE(c.side ? node->m_position.x < node->m_start.x : node->m_position.x > node->m_exit.x);
  }
  EXPECT_EQ(Count(int(EUserEventType::CustomerEntered)), 2);
  EXPECT_EQ(Count(int(EUserEventType::CustomerExited)), 2);
  EXPECT_FALSE(node->m_bFree) << "its coins still wait";

  // With the coins taken, the same walk off the screen ends in NO_CUSTOMER and frees the node,
  // where the rounds above stopped at GONE_COINS_WAITING.
  state->m_bCoinsTaken = true;
  state->m_iState = CCustomerNode::LEAVING;
  node->Update(10.0f);
  EXPECT_EQ(state->m_iState, CCustomerNode::NO_CUSTOMER);
  EXPECT_TRUE(node->m_bFree);

  node->m_bFree = false;
  state->m_iState = CCustomerNode::WALKING_IN;
  // 2 is neither of the two sides, and the node has to report it rather than pick a direction.
  state->m_iWalkSide = 2;
  SR_EXPECT_FATAL(node->Update(0.1f), "Start side (LEFT_SCR, RIGHT_SCR) not set");
}

TEST_F(CustomerNodes, WaitsOnlyOnceTheLastDishOfTheOrderShows)
{
  state->m_iState = CCustomerNode::BUBBLE_POPPING;
  // Nineteen steps make 0.19 s, just short of the bubble's 0.2 s; the next one of 0.011 s brings
  // the sum to 0.201 s and opens it.
  for (int i = 0; i < 19; ++i)
    node->Update(0.01f);
  EXPECT_EQ(state->m_iState, CCustomerNode::BUBBLE_POPPING);
  node->Update(0.011f);
  EXPECT_EQ(state->m_iState, CCustomerNode::ORDERING);
  EXPECT_NEAR(node->m_fBubbleScale, 1.0f, 1e-4f);

  // The first dish pops up over 0.1 s, the second 0.05 s later.
  std::vector<int> shown;
  int frames = 0;
  // Entry n holds the number of dishes shown after n + 1 frames. Ten frames of 0.0101 s make 0.101
  // s, just over the first dish's 0.1 s, so it appears at index 9; the second follows four frames
  // later, at index 13.
  while (state->m_iState == CCustomerNode::ORDERING && frames < 100) {
    node->Update(0.0101f);
    ++frames;
    shown.push_back(state->m_requestVisuals[0]->shown + state->m_requestVisuals[1]->shown);
  }
  EXPECT_EQ(state->m_iState, CCustomerNode::WAITING);
  EXPECT_EQ(shown[8], 0);
  EXPECT_EQ(shown[9], 1);
  EXPECT_EQ(shown[12], 1);
  EXPECT_EQ(shown[13], 2);
  EXPECT_EQ(frames, 15) << "waiting starts the frame after the last dish shows";
  EXPECT_EQ(Count(int(EUserEventType::Requested)), 2);
}

TEST_F(CustomerNodes, TheTipShrinksWithTheWaitAndAnExhaustedPatienceLeavesWithout)
{
  // The tip is the largest tip times the share of patience left, rounded up: after 4 of 10 s it is
  // 5 x 6 / 10 = 3, and at 10 s nothing is left. A complete order still ends in LEAVING_WITH_TIP
  // when that tip is 0.
  const struct {
    const char* what;
    float waited;
    bool served;
    int state, tip;
  } cases[] = {
      {"served early", 4.0f, true, CCustomerNode::LEAVING_WITH_TIP, 3},
      {"served exactly at the patience", 10.0f, true, CCustomerNode::LEAVING_WITH_TIP, 0},
      {"waited longer", 9.95f, false, CCustomerNode::LEAVING, 0},
  };
  // No patience regained per dish here.
  state->m_fDishTimeIncrement = 0.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rounds share one order, state, task log and recorder, so whatever the previous round
    // left behind is cleared before the next.
    for (const auto& entry : state->m_requestVisuals)
      entry->taken = entry->served = false;
    state->m_iCoins = 0;
    state->m_bSatisfied = false;
    tasks->calls.clear();
    events.ids.clear();
    Waiting(c.waited);
    if (c.served) {
      EXPECT_TRUE(node->Serve(&Dragged(hotDog)));
      EXPECT_TRUE(node->Serve(&Dragged(pie)));
    }
    // For the unserved customer this step takes the wait from 9.95 to 10.05 s, past the patience
    // of 10.
    node->Update(0.1f);
    EXPECT_EQ(state->m_iState, c.state);
    EXPECT_EQ(state->m_iTip, c.tip);
    EXPECT_EQ(Count(int(EUserEventType::CustomerStartExit)), 1);
    EXPECT_EQ(state->m_iCoins, c.served ? 2 : 0);
    EXPECT_EQ(tasks->calls, c.served ? (std::vector<std::string>{"served HotDog", "served Pie", "satisfied"})
                                     : std::vector<std::string>{"lost"});
  }
}

TEST_F(CustomerNodes, OnlyAWantedDishIsTakenAndCounted)
{
  Waiting(4.0f);
  SLocationSave* block = game->GetCurrentLocationSave();
  ASSERT_NE(block, nullptr);

  // A dish not cooked as the order asks is refused and stays with the player.
  CItemNode& raw = Dragged(hotDog);
  // Set after Dragged, which has just given the item the condition the order asks for. A wrong
  // condition leaves the item in the player's hand, unlike an unwanted dish, which is sent back.
  item.m_eCondition = ITEM_CONDITION_BURNED;
  EXPECT_FALSE(node->Serve(&raw));
  EXPECT_EQ(item.m_eNodeState, ITEM_NODE_DRAGGED);

  EXPECT_TRUE(node->Serve(&Dragged(hotDog)));
  EXPECT_EQ(item.m_eNodeState, ITEM_NODE_USED);
  EXPECT_FLOAT_EQ(block->kitchenCounter, 4.0f) << "two sausages";
  // A quarter of the 10 s patience is 2.5 s, so the wait drops from 4.0 to 1.5.
  EXPECT_FLOAT_EQ(node->m_fWaitingTime, 1.5f) << "a quarter of the patience regained";
  EXPECT_EQ(Count(int(EUserEventType::RequestCompleted)), 1);

  // The second hot dog is not wanted: it flies back and counts nothing.
  EXPECT_FALSE(node->Serve(&Dragged(hotDog)));
  EXPECT_EQ(item.m_eNodeState, ITEM_NODE_RETURNING);
  EXPECT_FLOAT_EQ(block->kitchenCounter, 4.0f);
  EXPECT_EQ(Count(int(EUserEventType::RequestCompleted)), 1);
}

TEST_F(CustomerNodes, HoveringAWantedDishHighlightsItsEntryAndTheCustomer)
{
  Waiting(0.0f);
  // The bounds run left, bottom, right, top and make the unit square here.
  state->m_bounds[0] = 0.0f;
  state->m_bounds[1] = 0.0f;
  state->m_bounds[2] = 1.0f;
  state->m_bounds[3] = 1.0f;
  const struct {
    const char* what;
    Vector2 point;
    CDish* dish;
    bool accepts;
    bool hovered;
  } cases[] = {
      {"the pie over the bubble's edge", {0.8f, 0.9f}, pie, true, true},
      {"outside", {0.8f, 1.1f}, pie, true, false},
      {"a dish not ordered", {0.5f, 0.5f}, nullptr, true, false},
      {"a customer that takes no dishes", {0.5f, 0.5f}, pie, false, false},
  };
  // Stands in for the null dish in the table: a real dish that matches no entry of the order.
  CDish other("Soup", "HotMeal");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    state->m_bAcceptsDishes = c.accepts;
    // The grab offset of (0.2, 0.1) puts the edge case on (1.0, 1.0).
    EXPECT_EQ(node->UpdateHover(c.point, &Dragged(c.dish ? c.dish : &other)), c.hovered);
    // The first round enlarges the pie's entry, so the rounds after it also prove that a lost
    // hover brings the scale back to 1.0. The hot dog's entry must not react at all.
    EXPECT_FLOAT_EQ(state->m_requestVisuals[1]->scale, c.hovered ? 1.1f : 1.0f);
    EXPECT_FLOAT_EQ(state->m_requestVisuals[0]->scale, 1.0f);
    EXPECT_FLOAT_EQ(customer->m_fLighten, c.hovered ? 0.1f : 0.0f);
  }
}

TEST_F(CustomerNodes, ASecondRequestPopsUpAfterItsDelayAndEndsWhenItsOwnPatienceRunsOut)
{
  CDish* cupcake = SecondRequest();
  Waiting(0.0f);
  node->StartSecondRequest();
  // The second request goes through the same phases as the main order but keeps them in
  // m_iStateWord, while m_iState stays at WAITING.
  EXPECT_EQ(state->m_iStateWord, CCustomerNode::BUBBLE_POPPING);
  Run(0.95f);
  EXPECT_FALSE(customer->m_bSecondRequestStarted);
  Run(0.1f);
  EXPECT_TRUE(customer->m_bSecondRequestStarted && customer->m_bSecondRequestShown);
  // The time since the start is now 1.25 s: the 1 s delay, then the bubble's pop. The 0.15 s run
  // below brings it to 1.4 s, when the cupcake itself is shown.
  Run(0.2f);
  EXPECT_EQ(state->m_iStateWord, CCustomerNode::ORDERING);
  EXPECT_NEAR(node->m_fSecondPopScale, 1.0f, 1e-4f);
  Run(0.15f);
  EXPECT_EQ(state->m_iStateWord, CCustomerNode::WAITING);
  EXPECT_EQ(Count(int(EUserEventType::Requested)), 1);

  // Over the bubble the cupcake is wanted like any dish of the order.
  state->m_bounds[0] = state->m_bounds[1] = 0.0f;
  state->m_bounds[2] = state->m_bounds[3] = 1.0f;
  EXPECT_TRUE(node->UpdateHover({0.3f, 0.3f}, &Dragged(cupcake)));
  EXPECT_FLOAT_EQ(state->m_specialVisuals[0]->scale, 1.1f);

  Run(2.0f);
  EXPECT_NEAR(node->m_fSecondRatio, 0.5f, 0.05f);
  // The red part follows the ratio, cut down to a whole number: a ratio of 0.5 gives 110.
  EXPECT_EQ(state->m_colors[1].r, uint8_t(node->m_fSecondRatio * 220.0f));
  // Together with the 2 s above this makes 4.05 s, past the cupcake's 4 s. The whole test takes
  // about 5.5 s, less than the customer's own 10 s, so no "lost" call may join the list.
  Run(2.05f);
  EXPECT_EQ(state->m_iStateWord, CCustomerNode::NO_CUSTOMER) << "ended unserved, then closed";
  EXPECT_FLOAT_EQ(node->m_fSecondRatio, 1.0f);
  EXPECT_FALSE(customer->m_bSecondRequestShown);
  EXPECT_EQ(tasks->calls, std::vector<std::string>{"second missed"});
  EXPECT_FALSE(node->UpdateHover({0.3f, 0.3f}, &Dragged(cupcake)));
  EXPECT_FALSE(node->Serve(&Dragged(cupcake)));
  EXPECT_EQ(item.m_eNodeState, ITEM_NODE_RETURNING) << "no longer wanted";
}

TEST_F(CustomerNodes, ACustomerWithAllItsDishesWaitsForItsSecondRequestAndPaysOnceItIsServed)
{
  CDish* cupcake = SecondRequest();
  // With the increment left on, each served dish would take time off the wait and raise the tip
  // checked at the end.
  state->m_fDishTimeIncrement = 0.0f;
  Waiting(2.0f);
  // Opens the second request directly, skipping its delay and its pop.
  state->m_iStateWord = CCustomerNode::WAITING;
  customer->m_bSecondRequestStarted = customer->m_bSecondRequestShown = true;
  state->m_specialVisuals[0]->shown = true;
  ASSERT_TRUE(node->Serve(&Dragged(hotDog)));
  ASSERT_TRUE(node->Serve(&Dragged(pie)));
  EXPECT_FALSE(state->m_bSatisfied) << "the cupcake is still open";
  // Once the served dishes have closed, only the cupcake keeps it.
  Run(0.2f);
  // Read only after the served dishes have closed, since the wait still grows until then. After
  // that the main patience stands still while the cupcake is open.
  const float waited = node->m_fWaitingTime;
  Run(0.5f);
  EXPECT_EQ(state->m_iState, CCustomerNode::WAITING);
  EXPECT_FLOAT_EQ(node->m_fWaitingTime, waited);

  ASSERT_TRUE(node->Serve(&Dragged(cupcake)));
  EXPECT_TRUE(state->m_bSatisfied);
  Run(0.15f);
  EXPECT_EQ(state->m_iStateWord, CCustomerNode::NO_CUSTOMER);
  EXPECT_EQ(state->m_iState, CCustomerNode::LEAVING_WITH_TIP);
  EXPECT_EQ(state->m_iTip, 4) << "ceil(5 x (10 - 2.1) / 10)";
  EXPECT_EQ(Count(int(EUserEventType::CustomerStartExit)), 1);
}

TEST_F(CustomerNodes, MoodBandsMarkTheTasksAndAnAngryCustomerPlaysItsMoodSound)
{
  // The state was built with the address of this list, so assigning to it changes the bands the
  // node reads. They are shares of patience left: after 6 of 10 s it is 0.4, which is angry, and
  // after 8.5 s it is 0.15, which is raging.
  location->m_moodTimes = {{MOOD_CONTENT, 0.5f, 0.8f}, {MOOD_ANGRY, 0.2f, 0.5f}, {MOOD_RAGING, -1.0f, 0.2f}};
  Ulmara::Layout::CSoundObject angry(nullptr);
  type->sounds[SCustomerType::SOUND_MOOD_ANGRY] = &angry;
  auto* sounds = dynamic_cast<FakeSoundLoader*>(game->GetSoundLoader());
  ASSERT_NE(sounds, nullptr);
  // Flags, marks and sounds add up from step to step, so each row lists everything so far. Happy
  // and content set a flag but neither mark the tasks nor play the sound.
  const struct {
    float waited;
    int flags;
    std::vector<std::string> marks;
    size_t moodSounds;
  } steps[] = {
      {1.0f, MOOD_HAPPY, {}, 0},
      {3.0f, MOOD_HAPPY | MOOD_CONTENT, {}, 0},
      {6.0f, MOOD_HAPPY | MOOD_CONTENT | MOOD_ANGRY, {"mood 4"}, 1},
      {8.5f, MOOD_HAPPY | MOOD_CONTENT | MOOD_ANGRY | MOOD_RAGING, {"mood 4", "mood 8"}, 2},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.waited);
    Waiting(step.waited);
    node->Update(0.01f);
    EXPECT_EQ(state->m_iMoodFlags, step.flags);
    EXPECT_EQ(tasks->calls, step.marks);
    EXPECT_EQ(std::count(sounds->played.begin(), sounds->played.end(), &angry), long(step.moodSounds));
  }
  // The sound object is local to this test while the type lives until the fixture is destroyed, so
  // the pointer is taken back.
  type->sounds[SCustomerType::SOUND_MOOD_ANGRY] = nullptr;
}

TEST_F(CustomerNodes, OnlyTheEndOfAnAnimationThatDoesNotGoOnChoosesTheIdleMood)
{
  type->moodAnimations[MOOD_HAPPY] = {"happy_a"};
  // Mood animations are allowed during the walk on purpose: if the end of a loop counted as the
  // end of the animation, "happy_a" would replace "walking".
  customer->m_iNoMoodAnimations = 0;
  Ulmara::CSpineAnimation* animation = customer->GetAnimation();
  ASSERT_NE(animation, nullptr);
  // The walk loops past its end many times and keeps walking.
  for (int i = 0; i < 15 && state->m_iState == CCustomerNode::WALKING_IN; ++i)
    node->Update(0.1f);
  ASSERT_EQ(state->m_iState, CCustomerNode::WALKING_IN);
  EXPECT_STREQ(animation->GetCurrentAnimationName(0), "walking");
  while (state->m_iState == CCustomerNode::WALKING_IN)
    node->Update(0.1f);
  EXPECT_STREQ(animation->GetCurrentAnimationName(0), "turning_back");
  // Raised by hand so that its return to 0 can only come from the end of the turn.
  customer->m_iNoMoodAnimations = 1;
  Run(0.6f, 0.1f);
  EXPECT_EQ(customer->m_iNoMoodAnimations, 0) << "the turn back ended";
  EXPECT_STREQ(animation->GetCurrentAnimationName(0), "happy_a");
}

// The restaurant's language switch gives each node with a customer the type
// of that customer in the new language.
TEST_F(CustomerNodes, TheRestaurantHandsANodeItsCustomersTypeForTheLanguage)
{
  SCustomerType alternative("Redhead_Alt", "");
  ICustomerNode& asTheRestaurantSeesIt = *node;
  asTheRestaurantSeesIt.SetCustomerType(&alternative);
  EXPECT_EQ(node->m_pType, &alternative);
  EXPECT_EQ(asTheRestaurantSeesIt.GetCustomerRecord(), state.get()) << "the customer stays";
}

} // namespace

