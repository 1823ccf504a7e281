/*
 * Checks the separate steps that prepare a restaurant level: moving extra customers in, spreading
 * the interior's bonuses, computing the level time, resetting and filling the customer places, and
 * reopening requests. The fixture builds a game with a timer display and one customer type. Each
 * test then writes straight into the location's queues and fields, calls one step and reads the
 * same fields back. Node tests plug in a factory that keeps every node it makes, so the calls a
 * node received can be compared exactly.
 */
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Src/Dialogs/Kit/ovBaseNode.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "ZarN/ZRenderDevice.h"
#include "Tests/Common/NullRestaurantParts.h"

namespace {

using namespace Ovenfly;

// A customer node that notes what the restaurant asks of it.
class NotedNode : public CBaseNode, public NullCustomerNode {
public:
  explicit NotedNode(const char* name) : CBaseNode(name) {}
  void Reset() override { calls.push_back("Reset"); }
  void Relayout() override { calls.push_back("Relayout"); }
  void SetCustomerRecord(SCustomerState* value) override { record = value; }
  SCustomerState* GetCustomerRecord() const override { return record; }
  std::vector<std::string> calls;
  SCustomerState* record = nullptr;
};

class NotedNodes : public NullRestaurantNodes {
public:
  Ulmara::ISceneNode* CreateCustomerNode(const char* name, int kind, SCustomerState*) override
  {
    // Kind 0 goes to the stands and every other kind to the moves, in the order of creation, so
    // index i in either list is the node of place i.
    auto* node = new NotedNode(name);
    (kind == 0 ? stands : moves).push_back(node);
    return node;
  }
  std::vector<NotedNode*> stands, moves;
};

class LevelStart : public RestaurantTest {
protected:
  Ovenfly::SGameParts Parts() override
  {
    SGameParts parts = AllParts();
    // The display pointer is caught when the game calls this factory; until then hud is null.
    parts.hud = [this](CGameData&) -> IHUD* { return hud = new TimerHUD(log, "HUD"); };
    return parts;
  }
  void SetUp() override
  {
    RestaurantTest::SetUp();
    game->Init();
    location->AddCustomerType("Chef", "", false, false, false, false);
  }

  // Queues a customer and returns a plain pointer to it. The pointer stays good when the
  // unique_ptr is moved to another queue, which is how a test can recognise a customer after the
  // move.
  CCustomer* Add(std::vector<std::unique_ptr<CCustomer>>& queue, float delay = 0.0f, float exitTime = 0.0f)
  {
    SCustomerType* chef = location->FindCustomerType("Chef");
    queue.push_back(std::make_unique<CCustomer>(0, chef));
    CCustomer* customer = queue.back().get();
    customer->m_fBaseDelay = customer->m_fWaitDelay = delay;
    customer->m_fBaseExitTime = customer->m_fExitTime = exitTime;
    return customer;
  }
  SLocationSave& Block() { return *game->GetCurrentLocationSave(); }

  TimerHUD* hud = nullptr;
  NotedNodes nodes; // outlives the restaurant that uses it
};

TEST_F(LevelStart, ExtraCustomersMoveInUpToTheInteriorsCount)
{
  // Three are allowed and one counts as added already, so 3 - 1 = 2 of the five extras move. The
  // level queue grows from 1 to 3, and 3 extras stay behind.
  Block().envExtraCustomers = 3;
  location->m_iExtraCustomersAdded = 1;
  Add(location->m_levelCustomers);
  std::vector<CCustomer*> extras;
  for (int i = 0; i < 5; ++i)
    extras.push_back(Add(location->m_extraCustomers));
  location->ApplyInteriorBonuses();
  ASSERT_EQ(location->m_levelCustomers.size(), 3u);
  EXPECT_EQ(location->m_levelCustomers[1].get(), extras[0]);
  EXPECT_EQ(location->m_levelCustomers[2].get(), extras[1]);
  EXPECT_EQ(location->m_extraCustomers.size(), 3u);
  EXPECT_EQ(location->m_iExtraCustomersAdded, 3);
  EXPECT_EQ(location->m_level.customers, 3);
  EXPECT_EQ(location->m_level.customersAtStart, 3);
  EXPECT_EQ(hud->customers, 3);

  location->ApplyInteriorBonuses();
  EXPECT_EQ(location->m_levelCustomers.size(), 3u) << "a second call moves none";
}

TEST_F(LevelStart, TheTipsBonusFractionGoesToTheFirstCustomers)
{
  // Everyone gets the whole part of the bonus, and the fraction decides how many at the front get
  // one more. For 2.5 and 4 customers, each gets 2 and 0.5 * 4 = 2 of them get 3. For 0.25 and 3
  // customers, the share is 0.75 and still one customer gets it.
  struct Case {
    float bonus;
    int customers;
    std::vector<float> added;
  } cases[] = {{2.5f, 4, {3.0f, 3.0f, 2.0f, 2.0f}}, {0.25f, 3, {1.0f, 0.0f, 0.0f}}, {1.0f, 2, {1.0f, 1.0f}}};
  for (const Case& c : cases) {
    location->ClearCustomerQueues();
    Block().envTipsBonus = c.bonus;
    Block().envExitTimeBonus = 4.0f;
    Block().envTipTimeBonus = 0.5f;
    for (int i = 0; i < c.customers; ++i) {
      CCustomer* customer = Add(location->m_levelCustomers, 7.0f, 10.0f);
      customer->m_fBaseMaxTip = 5.0f;
      customer->m_fBaseTipTime = 2.0f;
    }
    location->ApplyInteriorBonuses();
    for (int i = 0; i < c.customers; ++i) {
      const CCustomer& customer = *location->m_levelCustomers[size_t(i)];
      EXPECT_FLOAT_EQ(customer.m_fMaxTip, 5.0f + c.added[size_t(i)]) << c.bonus << " customer " << i;
      EXPECT_FLOAT_EQ(customer.m_fExitTime, 14.0f);
      EXPECT_FLOAT_EQ(customer.m_fTipTime, 2.5f);
      EXPECT_FLOAT_EQ(customer.m_fWaitDelay, 7.0f) << "the delay is not changed";
    }
  }
}

TEST_F(LevelStart, TheLevelTimeCoversTheCustomersAndTheWalk)
{
  // The device is global and the walk depends on its size, so the size is fixed here and put back
  // at the end. EXPECT does not leave the test on failure, so the restoring lines are still
  // reached.
  const auto saved = std::make_pair(Zarn::g_Device.backBufferWidth, Zarn::g_Device.backBufferHeight);
  Zarn::g_Device.backBufferWidth = 1920;
  Zarn::g_Device.backBufferHeight = 1080;
  Add(location->m_levelCustomers, 2.0f, 10.0f);
  Add(location->m_levelCustomers, 3.0f, 8.0f);
  location->m_level.TimeMultiplier = 1.5f;
  location->m_level.TimeInSeconds = 10.0f;
  location->ComputeLevelTime();
  EXPECT_FLOAT_EQ(location->m_level.levelTime, 41.5f);
  EXPECT_FLOAT_EQ(location->m_level.timeLeft, 41.5f);
  EXPECT_EQ(location->m_level.wholeSeconds, 42);
  EXPECT_FLOAT_EQ(hud->speed, 3.0f / 41.5f);

  // With a base of 10 the total was 41.5, so the rest adds 31.5. A base of -31.5 gives exactly
  // zero and -40 gives -8.5; the whole seconds must be 0 for both.
  for (float base : {-31.5f, -40.0f}) {
    location->m_level.TimeInSeconds = base;
    location->ComputeLevelTime();
    EXPECT_EQ(location->m_level.wholeSeconds, 0) << base;
  }
  Zarn::g_Device.backBufferWidth = saved.first;
  Zarn::g_Device.backBufferHeight = saved.second;
}

TEST_F(LevelStart, CustomerPlacesAreResetAndFilled)
{
  location->m_pNodes = &nodes;
  location->m_iCustomerPlaceCount = 2;
  location->CreateCustomers();
  location->m_placeRects[1] = {0.1f, 0.2f, 0.3f, 0.4f};
  ASSERT_EQ(nodes.moves.size(), 2u);
  // A state other than idle gives the reset something to undo.
  location->m_customerStates[1]->m_iState = SCustomerState::STATE_PAID;
  location->ResetCustomers();
  for (size_t i = 0; i < 2; ++i) {
    // The whole list is compared, so a second Reset or an early Relayout would fail too.
    EXPECT_EQ(nodes.moves[i]->calls, std::vector<std::string>{"Reset"});
    EXPECT_EQ(nodes.stands[i]->calls, std::vector<std::string>{"Reset"});
    EXPECT_EQ(nodes.moves[i]->record, location->m_customerStates[i].get());
  }
  EXPECT_EQ(location->m_customerStates[1]->m_iState, SCustomerState::STATE_IDLE);

  location->PlaceCustomers();
  const SCustomerState& second = *location->m_customerStates[1];
  EXPECT_FLOAT_EQ(second.m_bounds[0], 0.1f);
  EXPECT_FLOAT_EQ(second.m_bounds[3], 0.4f);
  EXPECT_TRUE(second.m_flags[3]) << "the visual tables exist";
  EXPECT_EQ(location->m_customersRenderers[0]->Count(), 2);
  EXPECT_EQ(location->m_customersRenderers[1]->Count(), 2);
  EXPECT_EQ(nodes.moves[0]->calls.back(), "Relayout");
  // Filling again must replace the earlier entries: the count stays 2 instead of growing to 4.
  location->PlaceCustomers();
  EXPECT_EQ(location->m_customersRenderers[1]->Count(), 2) << "filled afresh";
  location->Clear();
}

TEST_F(LevelStart, ReopenedRequestsAreOpenAgain)
{
  CCustomer* customer = Add(location->m_levelCustomers);
  customer->m_requests = {{0, nullptr}, {1, nullptr}};
  customer->m_bRequestsOpen = false;
  location->ReopenRequests();
  for (const SCustomerRequest& request : customer->m_requests)
    EXPECT_EQ(request.open, 1);
  EXPECT_TRUE(customer->m_bRequestsOpen);
}

} // namespace
