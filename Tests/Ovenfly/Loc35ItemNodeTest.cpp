/*
 * Drives an item node through CLoc35ItemNode::Update on a bare boiler and checks its stage, state
 * and pulse, the calls the boiler notes and the events sent. SetUp builds the boiler, and Place
 * makes a fresh node for place 2 in a given state and cook stage, so a case starts without timers
 * from an earlier one. The boiler is shared within a test, so loops that compare its notes clear
 * them first.
 */
#include <cmath>
#include <numbers>

#include "Src/Game/ovApparatusKind.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovLoc35ItemNode.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;

// A boiler place under a cooker that cooks 5 s and burns 4 s later.
class Loc35ItemNodes : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    game->m_iCurrentLocation = 35;
    Tools::ApparatusXml xml{{{"Name", "Boiler"}}};
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "2"}, {"CookingTime", "5"}, {"BurnTime", "4"}});
    boiler = Parse<NotingApparatus>(xml, int(EApparatusKind::Cooker));
    boiler->SetUpgradeLevel(0, true);
    GiveSound(*boiler, APPARATUS_SOUND_OBJ_DROPED);
    GiveSound(*boiler, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
  }
  std::unique_ptr<CLoc35ItemNode> Place(int state, int stage)
  {
    auto node = std::make_unique<CLoc35ItemNode>("Cooker_1", boiler.get(), false);
    node->m_iPlace = 2;
    node->m_bShown = node->m_bActive = true;
    node->GetItemData().m_eNodeState = state;
    node->GetItemData().m_iCookStage = stage;
    return node;
  }
  // The pulse is 1 - cos(phase), written here as cos(phase + pi) + 1: it is 0 at phase 0 and stays
  // between 0 and 2.
  static float Pulse(float phase) { return std::cos(phase + std::numbers::pi_v<float>) + 1.0f; }

  static constexpr Vector2 kNowhere{0.0f, 0.0f};
  std::unique_ptr<NotingApparatus> boiler;
};

TEST_F(Loc35ItemNodes, ADoneItemOnAPlaceThatDoesNotRunStillPulsesButNeitherBurnsNorCountsDown)
{
  struct Case {
    bool enabled;
    bool shown;
    bool active;
  };
  const Case cases[] = {{false, true, true}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    auto node = Place(ITEM_NODE_WORKING, 2);
    node->m_bEnabled = c.enabled;
    node->m_bShown = c.shown;
    node->m_bActive = c.active;
    node->m_fWorkTimer = 1.0f;
    // Ten frames of 1 s go well past the 4 s burn time, so a node that still ran its timer would
    // burn here. The phase grows by 6 per second, which gives 60.
    for (int frame = 0; frame < 10; ++frame)
      node->Update(kNowhere, 1.0f);
    EXPECT_EQ(node->GetItemData().m_iCookStage, 2);
    EXPECT_EQ(node->m_fWorkTimer, 1.0f);
    EXPECT_FLOAT_EQ(node->m_fPulsePhase, 60.0f);
    EXPECT_NEAR(node->m_fPulse, Pulse(60.0f), 1e-4f);
  }
  EXPECT_TRUE(boiler->notes.empty());
  EXPECT_TRUE(events.sent.empty());
}

TEST_F(Loc35ItemNodes, AnEnabledDoneItemPulsesOncePerFrameAndBurnsOnSchedule)
{
  auto node = Place(ITEM_NODE_WORKING, 2);
  for (int frame = 1; frame <= 3; ++frame) {
    node->Update(kNowhere, 1.0f);
    EXPECT_FLOAT_EQ(node->m_fPulsePhase, 6.0f * float(frame));
  }
  // 3 s have passed; 3.5 s is still short of the 4 s burn time, and the next half second reaches
  // it exactly.
  node->Update(kNowhere, 0.5f);
  EXPECT_EQ(node->GetItemData().m_iCookStage, 2);
  node->Update(kNowhere, 0.5f);
  EXPECT_EQ(node->GetItemData().m_iCookStage, 3);
  EXPECT_EQ(node->GetItemData().m_eNodeState, ITEM_NODE_IDLE);
  // The phase goes back to 0 before this frame's 6 * 0.5 is added; without that it would read 24.
  EXPECT_FLOAT_EQ(node->m_fPulsePhase, 3.0f) << "a burn restarts the pulse from this frame";
  EXPECT_NEAR(node->m_fPulse, Pulse(3.0f), 1e-5f);
  EXPECT_EQ(boiler->notes, std::vector<std::string>{"UpdatePlace 3"});
  EXPECT_EQ(events.Ids(), std::vector<int>{int(EUserEventType::Burned)});
}

TEST_F(Loc35ItemNodes, AReleasedItemLandsWithTheHomeDropSoundOnly)
{
  for (int stage : {2, 3}) {
    auto node = Place(ITEM_NODE_DRAGGED, stage);
    // The drag frame moves the node off its place, so that the return has a way to cover, which
    // one Update of 0.2 s completes.
    node->Update({0.3f, 0.0f}, 0.1f);
    node->GetItemData().m_eNodeState = ITEM_NODE_RETURNING;
    boiler->notes.clear();
    node->Update(kNowhere, 0.2f);
    EXPECT_FALSE(node->m_bActive);
    EXPECT_EQ(node->GetItemData().m_eNodeState, stage == 3 ? ITEM_NODE_IDLE : ITEM_NODE_WORKING);
    EXPECT_EQ(boiler->notes, (std::vector<std::string>{"Resome 2", "Arrived 2"}));
  }
  EXPECT_EQ(Plays(*boiler, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS), 2);
  EXPECT_EQ(Plays(*boiler, APPARATUS_SOUND_OBJ_DROPED), 0);
}

TEST_F(Loc35ItemNodes, AUsedItemKeepsItsEffectEntries)
{
  for (int state : {ITEM_NODE_USED, ITEM_NODE_TRASHED}) {
    auto node = Place(state, 2);
    node->GetItemData().m_effects.push_back({});
    // A non-zero pulse is set first, so that the check for 0 below proves a reset.
    node->m_fPulse = 1.0f;
    boiler->notes.clear();
    node->Update(kNowhere, 0.1f);
    EXPECT_EQ(node->GetItemData().m_effects.size(), 1u);
    EXPECT_EQ(boiler->notes, (std::vector<std::string>{"Used 2", "Hide 2"}));
    EXPECT_EQ(node->m_fPulse, 0.0f);
    EXPECT_EQ(node->GetItemData().m_eNodeState, ITEM_NODE_IDLE);
  }
}

TEST_F(Loc35ItemNodes, AStateOutsideTheRuleStopsTheProgram)
{
  for (int state : {-1, 7}) {
    auto node = Place(state, 0);
    // The state is checked even on a disabled node, so a bad value does not stay hidden on a place
    // that does not run.
    node->m_bEnabled = false;
    SR_EXPECT_FATAL(node->Update(kNowhere, 0.1f), "BAD EItemNodeState");
  }
}

} // namespace
