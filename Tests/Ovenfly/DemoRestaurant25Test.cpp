// Restaurant 25, the diner, read from the content sources by the real
// restaurant loader: its soda machine finds its filling, zone, glass place,
// lamps and carried glass in the kitchen layout, and fills a glass a guest
// takes.
#include <string>
#include <vector>

#include "Src/Apparatus/Location25/ovLoc25SodaBehaviours.h"
#include "Src/Apparatus/Location25/ovLoc25SodaMachine.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kDiner = 25;
// The middle of the machine's alcove, in layout units.
constexpr Vector2 kAlcove{0.0f, -0.6f};

CLoc25SodaMachine* SodaMachine(CLocationData* location)
{
  return dynamic_cast<CLoc25SodaMachine*>(location->FindApparatus("SodaMachine"));
}

TEST_F(DemoRestaurant, RestaurantTwentyFiveLoadsWithoutAWarningWithItsSodaMachineBoundToItsParts)
{
  Load(1, kDiner);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 1);
  CLoc25SodaMachine* machine = SodaMachine(location);
  ASSERT_NE(machine, nullptr);
  EXPECT_TRUE(machine->m_bAvailable);
  EXPECT_NE(dynamic_cast<CLoc25SodaMachine::DefaultApparatusImpl*>(machine->GetBehaviour()), nullptr);
  ASSERT_EQ(machine->m_vecSpines.size(), 1u);
  EXPECT_NE(AnimationOf(machine->m_vecSpines.front().object), nullptr) << "the filling has its skeleton";
  EXPECT_EQ(machine->FindSpine("Apparatus", -1), machine->m_vecSpines.front().object);
  EXPECT_EQ(machine->m_aZones[0].size(), 1u);
  EXPECT_TRUE(machine->HitTest(kAlcove));
  ASSERT_EQ(machine->m_vecBottlePlaces.size(), 1u);
  EXPECT_EQ(machine->m_lStateParts.size(), 2u) << "the idle and the active lamp";
  EXPECT_EQ(machine->m_lPlaceNodes.size(), 1u);
  EXPECT_TRUE(DrawsCarriedItem("SodaMachine"));
  EXPECT_NE(Appliance("Trash"), nullptr);
  CDish* soda = location->FindDish("Soda");
  ASSERT_NE(soda, nullptr);
  EXPECT_EQ(soda->m_pProducer, machine);
}

// The filling lasts the machine's cooking time; then a tap lifts the full
// glass, drawn where the glass stood, as the soda a guest orders.
TEST_F(DemoRestaurant, RestaurantTwentyFivesSodaMachineFillsAGlassInItsCookingTimeAndATapLiftsIt)
{
  Load(1, kDiner);
  CLoc25SodaMachine* machine = SodaMachine(location);
  ASSERT_NE(machine, nullptr);
  // As the level's start does: the machine begins its first filling.
  location->ResetForLevel();
  const float cooking = machine->GetCookingTime();
  ASSERT_GT(cooking, 0.0f);
  IItemNode* carried = nullptr;
  for (float t = 0.0f; t < cooking - 0.1f; t += 0.05f)
    machine->Update({9.0f, 9.0f}, 0.05f);
  EXPECT_EQ(machine->OnTap(kAlcove, &carried), CApparatus::kTapNotHandled) << "still filling";
  for (int frame = 0; frame < 4; ++frame)
    machine->Update({9.0f, 9.0f}, 0.05f);
  ASSERT_EQ(machine->OnTap(kAlcove, &carried), CApparatus::kTapDragStarted);
  ASSERT_NE(carried, nullptr);
  const CItemData& glass = carried->GetItemData();
  EXPECT_EQ(glass.m_pOutputItem, location->FindDish("Soda"));
  EXPECT_EQ(glass.m_eCondition, static_cast<CDish*>(glass.m_pOutputItem)->m_ePreparation);
  int shown = 0;
  for (const SItemObject* record : glass.m_objects)
    shown += record->visible;
  EXPECT_EQ(shown, 1) << "the full glass";
  const Vector2 stood = machine->m_vecBottlePlaces.front()->GetOffset();
  const Vector2 home = static_cast<CItemNode*>(carried)->m_home;
  EXPECT_FLOAT_EQ(home.x, stood.x);
  EXPECT_FLOAT_EQ(home.y, stood.y);
}

// A guest's bubble shows the glass the machine fills.
TEST_F(DemoRestaurant, RestaurantTwentyFivesRequestBubbleShowsTheGlassOfSoda)
{
  Load(1, kDiner);
  EXPECT_EQ(BubblePictures("Soda"), 1);
}

} // namespace
