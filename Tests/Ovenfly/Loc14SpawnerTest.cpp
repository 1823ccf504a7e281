/*
 * Checks which points hit a place of a Loc14Spawner once two selection zones have been bound to
 * it. The spawner is built from written XML, the zones are bound one after the other, and HitTest
 * must follow the first zone with its rotation.
 */
#include <cmath>

#include "Src/Apparatus/Location14/ovLoc14Spawner.h"
#include "Tests/Ovenfly/RestaurantKitchen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

using Loc14Spawners = RestaurantKitchen<14>;

TEST_F(Loc14Spawners, APlaceIsHitByTheTurnedZoneItWasFirstGiven)
{
  LevelledIngredient("Dough", 1, 0);
  Tools::ApparatusXml xml{{{"Name", "DoughMaker"}}, {{"Ingredient", "Dough"}}};
  Levels(xml, 1, {{"PlaceCount", "1"}, {"CookingTime", "2"}});
  auto* spawner = Create<CLoc14Spawner>("Loc14Spawner", xml);
  EXPECT_EQ(spawner->m_pDragNode->GetName(), "Loc14Spawner_dragable");
  CItemNode* place = spawner->FindPlaceNode(1);
  ASSERT_NE(dynamic_cast<CLoc14ItemNode*>(place), nullptr);
  EXPECT_EQ(place->GetName(), "Dough");

  // A long zone turned a quarter, then a second zone elsewhere.
  L::IObject* first = Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}, {0.0f, 0.0f}, {0.8f, 0.1f});
  // The quarter turn makes the 0.8 by 0.1 zone narrow and tall, about 0.05 to each side and 0.4 up
  // and down. So y 0.3 is inside and x 0.3 is not.
  first->SetAngle(float(M_PI) * 0.5f);
  EXPECT_FALSE(spawner->BindLayoutObject(first, nullptr));
  EXPECT_FALSE(spawner->BindLayoutObject(
      Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}, {1.0f, 0.0f}, {0.2f, 0.2f}), nullptr));
  spawner->RefreshVisuals();
  EXPECT_TRUE(place->HitTest({0.0f, 0.3f})) << "inside the turned zone";
  EXPECT_FALSE(place->HitTest({0.3f, 0.0f})) << "outside it, though inside the unturned rectangle";
  EXPECT_FALSE(place->HitTest({1.0f, 0.0f})) << "the second zone is not taken";
}

} // namespace
