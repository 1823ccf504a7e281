/*
 * Runs the bakery's plate node and the ordinary item node through the same drag and flight home
 * and compares what each reports. Both must end idle, tell their owner and send the return event,
 * while only the ordinary node plays the drop sound. A second test puts the plate node into a
 * state its update does not accept and expects the program to stop.
 */
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovLoc29Node.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;

using Loc29Nodes = KitchenNodeTest;

TEST_F(Loc29Nodes, ABakeryPlateFliesHomeSilentlyAnOrdinaryPlateWithItsSound)
{
  Tools::ApparatusXml xml{{{"Name", "Plates"}}};
  xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}});
  for (bool bakery : {true, false}) {
    auto owner = Parse<NotingApparatus>(xml, 2);
    owner->SetUpgradeLevel(0, true);
    GiveSound(*owner, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
    std::unique_ptr<CItemNode> node = bakery ? std::make_unique<CLoc29Node>("Plate_2", owner.get(), false)
                                             : std::make_unique<CItemNode>("Plate_2", owner.get(), false);
    node->m_iPlace = 2;
    node->m_bShown = node->m_bActive = true;
    node->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
    // The dragged update moves the node off its place, so the returning one has a displacement to
    // bring back to zero. Events are cleared between the two to keep just those of the flight
    // home, and a step of 1 s is long enough to finish it in one update.
    node->Update({0.3f, 0.4f}, 0.0f);
    node->GetItemData().m_eNodeState = ITEM_NODE_RETURNING;
    events.sent.clear();
    node->Update({0.0f, 0.0f}, 1.0f);
    EXPECT_FALSE(node->m_bActive) << bakery;
    EXPECT_EQ(node->GetItemData().m_eNodeState, ITEM_NODE_IDLE) << bakery;
    EXPECT_EQ(node->m_displacement.x, 0.0f) << bakery;
    EXPECT_EQ(owner->notes, std::vector<std::string>{"Arrived 2"}) << bakery;
    EXPECT_EQ(events.sent, (std::vector<SentEvent>{{int(EUserEventType::ItemReturned), "Plates", "NoOutput", 2}}))
        << bakery;
    EXPECT_EQ(Plays(*owner, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS), bakery ? 0 : 1);
  }
}

TEST_F(Loc29Nodes, AStateNoPlateUsesStopsTheProgram)
{
  Tools::ApparatusXml xml{{{"Name", "Plates"}}};
  xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}});
  auto owner = Parse<NotingApparatus>(xml, 2);
  CLoc29Node node("Plate_1", owner.get(), false);
  node.m_bShown = node.m_bActive = true;
  node.GetItemData().m_eNodeState = ITEM_NODE_WORKING;
  SR_EXPECT_FATAL(node.Update({0.0f, 0.0f}, 0.1f), "BAD EItemNodeState");
}

} // namespace
