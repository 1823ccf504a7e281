/*
 * Drives one wok node by hand through a drag, a release and the flight back. While dragged, the
 * node turns the pointer into a landing point on the pan's rim and a flight time; once returning,
 * updates with elapsed time move it there until it clears its active flag and tells its owner. The
 * owner here records those calls, so their order can be checked.
 */
#include <cmath>

#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovLoc24WokNode.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A wok place at home (0.9, 0.9) whose pan centre is (0.2, -0.1) with a rim
// of radius 0.3; the picture sits 0.05 above the node.
class WokNodes : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    Tools::ApparatusXml xml{{{"Name", "Wok"}}};
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}, {"CookingTime", "5"}, {"BurnTime", "4"}});
    owner = Parse<NotingApparatus>(xml, 3);
    owner->SetUpgradeLevel(0, true);
    GiveSound(*owner, APPARATUS_SOUND_OBJ_DROPED);
    node = std::make_unique<CLoc24WokNode>("Wok_1", owner.get(), false);
    node->m_iPlace = 1;
    node->m_bShown = node->m_bActive = true;
    node->m_home = {0.9f, 0.9f};
    node->m_anchor = kAnchor;
    node->m_fRimRadius = 0.3f;
    node->m_pictureOffset = {0.0f, 0.05f};
  }
  void TearDown() override
  {
    // The node holds a plain pointer to the owner, so it goes first.
    node.reset();
    owner.reset();
    KitchenNodeTest::TearDown();
  }
  void Drag(Vector2 to)
  {
    node->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
    // Home and flight time are worked out in this call without time passing.
    node->Update(to, 0.0f);
  }
  // Lets go and runs frames until the item lands.
  void Land()
  {
    node->GetItemData().m_eNodeState = ITEM_NODE_RETURNING;
    // At most 100 frames of 0.05 s, or 5 s, so a node that never lands cannot hang the test.
    for (int frame = 0; frame < 100 && node->m_bActive; ++frame)
      node->Update({0.0f, 0.0f}, 0.05f);
  }

  static constexpr Vector2 kAnchor{0.2f, -0.1f};
  std::unique_ptr<NotingApparatus> owner;
  std::unique_ptr<CLoc24WokNode> node;
};

TEST_F(WokNodes, AReleasedItemComesToRestOnTheRimWhereItWasPulled)
{
  struct Case {
    Vector2 release;
    Vector2 rim;
  };
  // The last case is 0.3 right and 0.4 up from the centre, length 0.5; scaled by 0.3 / 0.5 it
  // gives 0.18 and 0.24, so (0.38, 0.14).
  const Case cases[] = {
      {{0.7f, -0.1f}, {0.5f, -0.1f}},   // straight right
      {{1.7f, -0.1f}, {0.5f, -0.1f}},   // further right, same point
      {{0.2f, 0.3f}, {0.2f, 0.2f}},     // straight up
      {{0.5f, 0.3f}, {0.38f, 0.14f}},   // 3-4-5 to the upper right
  };
  for (const Case& c : cases) {
    Drag(c.release);
    EXPECT_NEAR(node->m_home.x, c.rim.x, 1e-5f) << c.release.x << " " << c.release.y;
    EXPECT_NEAR(node->m_home.y, c.rim.y, 1e-5f) << c.release.x << " " << c.release.y;
    const float pulled = std::hypot(c.release.x - kAnchor.x, c.release.y - kAnchor.y);
    // A pull of 0.5 takes 0.5 / 6, about 0.083 s.
    EXPECT_NEAR(node->m_fFlightDuration, pulled / 6.0f, 1e-5f) << "measured from the centre";
    node->GetItemData().m_eNodeState = ITEM_NODE_RETURNING;
    node->Update({0.0f, 0.0f}, node->m_fFlightDuration * 0.5f);
    EXPECT_NEAR(node->m_displacement.x, (c.release.x + c.rim.x) * 0.5f - kAnchor.x, 1e-5f) << "halfway";
    EXPECT_NEAR(node->m_displacement.y, (c.release.y + c.rim.y) * 0.5f - kAnchor.y, 1e-5f) << "halfway";
    Land();
    // Landing cleared the flag, and Land only runs frames while it is set.
    node->m_bActive = true;
  }
}

TEST_F(WokNodes, TheDraggedPictureFollowsThePointerByItsOffset)
{
  L::CSpriteObject picture(nullptr);
  node->GetItemData().m_pMainVisual = &picture;
  node->m_grabOffset = {0.1f, 0.0f};
  Drag({0.4f, 0.4f});
  // 0.4 of pointer plus 0.1 of grab offset; in y 0.4 plus the picture's own 0.05.
  EXPECT_NEAR(picture.GetOffset().x, 0.5f, 1e-5f);
  EXPECT_NEAR(picture.GetOffset().y, 0.45f, 1e-5f);
  // The picture is a local that dies before TearDown destroys the node.
  node->GetItemData().m_pMainVisual = nullptr;
}

TEST_F(WokNodes, ABurnedItemLandsIdleAnyOtherCooksOnAndBothResumeTheTimer)
{
  for (int stage : {3, 0, 2}) {
    node->m_bActive = true;
    node->GetItemData().m_iCookStage = stage;
    owner->notes.clear();
    events.sent.clear();
    Drag({0.7f, -0.1f});
    Land();
    EXPECT_EQ(node->GetItemData().m_eNodeState, stage == 3 ? ITEM_NODE_IDLE : ITEM_NODE_WORKING) << stage;
    // The timer resumes before the arrival is reported.
    EXPECT_EQ(owner->notes, (std::vector<std::string>{"Resome 1", "Arrived 1"})) << stage;
    EXPECT_EQ(events.Ids(), std::vector<int>{int(EUserEventType::ItemReturned)}) << stage;
    EXPECT_FALSE(node->m_bActive);
  }
  // Plays are not cleared between passes: one for each of the three landings.
  EXPECT_EQ(Plays(*owner, APPARATUS_SOUND_OBJ_DROPED), 3);
}

TEST_F(WokNodes, AReleaseRightOnTheCentreKeepsTheLastRimPoint)
{
  Drag({0.2f, 0.3f});
  Drag(kAnchor);
  EXPECT_NEAR(node->m_home.x, 0.2f, 1e-5f);
  EXPECT_NEAR(node->m_home.y, 0.2f, 1e-5f);
  // No pull means no direction and a time of 0 / 6, so landing must not divide by the flight time.
  EXPECT_EQ(node->m_fFlightDuration, 0.0f);
  Land();
  EXPECT_FALSE(std::isnan(node->m_displacement.x) || std::isnan(node->m_displacement.y));
  EXPECT_EQ(node->GetItemData().m_eNodeState, ITEM_NODE_WORKING);
}

} // namespace
