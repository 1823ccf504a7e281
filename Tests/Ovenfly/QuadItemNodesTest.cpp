/*
 * Gives two kinds of item node the same two zones, one after the other, and checks which zone each
 * keeps. CLoc14ItemNode holds on to the first, CLoc17ItemNode moves to the last.
 */
#include <memory>

#include "Src/Nodes/ovQuadItemNodes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;

using QuadItemNodes = KitchenNodeTest;

TEST_F(QuadItemNodes, ASpawnerPlaceKeepsTheFirstZoneAPlateTakesTheLast)
{
  Tools::ApparatusXml xml{{{"Name", "Counter"}}};
  xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}});
  auto owner = Parse<NotingApparatus>(xml, 2);
  // The centres lie 1.0 apart in x and the zones are 0.2 wide, so a point that hits one cannot hit
  // the other.
  const Vector2 first{0.0f, 0.5f}, second{1.0f, 0.0f};
  for (bool plate : {false, true}) {
    std::unique_ptr<CItemNode> node;
    if (plate)
      node = std::make_unique<CLoc17ItemNode>("Plate", owner.get(), false);
    else
      node = std::make_unique<CLoc14ItemNode>("Place", owner.get(), false);
    node->SetBounds(Zone(first, {0.2f, 0.2f}));
    node->SetBounds(Zone(second, {0.2f, 0.2f}));
    EXPECT_EQ(node->HitTest(first), !plate) << plate;
    EXPECT_EQ(node->HitTest(second), plate) << plate;
    EXPECT_FLOAT_EQ(node->GetCenter().x, plate ? 1.0f : 0.0f) << plate;
    EXPECT_EQ(node->m_home.y, plate ? 0.0f : 0.5f) << "a plate's home stays its own; a place's is the first zone's";
  }
}

} // namespace
