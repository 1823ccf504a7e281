/*
 * Drives a two-compartment candy freezer through its pointer calls and checks what the player
 * would see and hear. A candy enters through OnPointerUp, moves to the shared drag node on OnTap
 * and goes back to its compartment on OnItemReleased. After these steps the tests read the lights,
 * the visible pictures, the sent events and the played sounds. The fixture has to bind the layout
 * and refresh the freezer before a test can rely on the lights.
 */
#include <memory>
#include <string>
#include <vector>

#include "Src/Apparatus/Location26/ovLoc26Freezer.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLockedTableApparatusItem.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/Loc26Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// The candy freezer of two compartments side by side, each with an anchor,
// a picture per bar and "Active" and "Idle" lights; the drag node has its
// own pictures of the bars.
class Loc26Freezers : public Loc26Kitchen {
protected:
  // The base setup runs first, because it creates the game, the ingredients and the supplier used
  // below.
  void SetUp() override
  {
    Loc26Kitchen::SetUp();
    Tools::ApparatusXml xml{{{"Name", "Freezer"}}, {{"Dish", "MilkChocolate"}, {"Dish", "DarkChocolate"}}};
    Levels(xml, 2, {{"PlaceCount", "2"}});
    freezer = Create<CLoc26Freezer>("Loc26Freezer", xml);
    for (int place = 1; place <= 2; ++place) {
      const Vector2 at = Spot(place);
      // Each zone is 0.4 wide and centred on its spot, so the first covers x from -0.7 to -0.3 and
      // the second from 0.3 to 0.7, with a gap between them.
      freezer->BindLayoutObject(Object<L::CDummyObject>({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, at,
                                                        {0.4f, 0.4f}),
                                nullptr);
      freezer->BindLayoutObject(Object<L::CDummyObject>({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, at),
                                nullptr);
      for (const char* bar : {"MilkChocolate", "DarkChocolate"})
        freezer->BindLayoutObject(Sprite({{"ApparatusPart", "Output"}, {"Dish", bar}}, {{"PlaceNR", place}}, at),
                                  nullptr);
      for (const char* state : {"Active", "Idle"}) {
        // Places count from 1 but the array from 0. The pointers are kept so that Light can look
        // at the sprites later.
        lights[place - 1].push_back(Sprite({{"ApparatusPart", "Indicator"}, {"ApparatusState", state}}, {{"PlaceNR", place}}));
        freezer->BindLayoutObject(lights[place - 1].back(), nullptr);
      }
    }
    for (const char* bar : {"MilkChocolate", "DarkChocolate"}) {
      // These carry no place number: one drag node serves both compartments, so one picture per
      // bar is enough.
      L::CSpriteObject* carried = Sprite({{"ApparatusPart", "DragableItem"}, {"Dish", bar}}, {});
      AddBool(*carried, "DraggableObject", true);
      freezer->BindLayoutObject(carried, nullptr);
    }
    freezer->RefreshPresentation();
    // The order matters, since tests refer to the drop sound as restaurantSounds[0] and to the
    // pick-up sound as restaurantSounds[1].
    RestaurantSound("ChocolateBarPress", "Apparatus_Obj_Droped");
    RestaurantSound("ChocolateBarPress", "Apparatus_Obj_Picked_Up");
  }
  void TearDown() override
  {
    // The pointer mode is a global that a test switches off; restoring it here works even when
    // that test stops early on an ASSERT.
    g_bMousePointer = true;
    Loc26Kitchen::TearDown();
  }
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  // Joins the states of all visible lights, so two lit at once give "ActiveIdle" and none gives an
  // empty string. Comparing with a single state therefore also proves that the other light is out.
  std::string Light(int place) const
  {
    std::string shown;
    for (const L::IObject* light : lights[place - 1])
      if (light->IsVisible())
        shown += light->GetStringPropertyValue("ApparatusState");
    return shown;
  }
  // Lists every visible picture, so one left over from another bar makes the comparison fail as
  // well.
  static std::vector<std::string> ShownDishes(CItemNode& node)
  {
    std::vector<std::string> names;
    for (const SItemObject* record : node.GetItemData().m_objects)
      if (record->visible)
        names.push_back(record->dish);
    return names;
  }
  // Drops the item on the middle of a compartment and returns whether the freezer took it. The
  // default stage 2 is the cooked one.
  bool Store(int place, COutputItem* item, int stage = 2)
  {
    return freezer->OnPointerUp(Spot(place), Carried(supplier, item, stage));
  }

  CLoc26Freezer* freezer = nullptr;
  std::vector<L::IObject*> lights[2];
  IItemNode* slot = nullptr;
};

TEST_F(Loc26Freezers, OnlyFinishedCandiesItKeepsAreStoredOnAHit)
{
  struct Case {
    const char* what;
    COutputItem* item;
    int stage;
    bool stored;
  };
  // Stages 1 and 2 are accepted, 0 and 3 are not. Cocoa is refused even at stage 2, because it is
  // not among the freezer's dishes.
  Case cases[] = {
      {"raw bar", milkBar, 0, false}, {"burned bar", milkBar, 3, false}, {"cocoa", cocoa, 2, false},
      {"cooked bar", milkBar, 2, true}, {"combined bar", darkBar, 1, true},
  };
  for (const Case& c : cases) {
    // Empties the compartment, so a row is not affected by a candy stored in the row before it.
    freezer->ResetForLevel();
    EXPECT_EQ(Store(1, c.item, c.stage), c.stored) << c.what;
    EXPECT_EQ(freezer->FindPlaceNode(1)->m_bActive, c.stored) << c.what;
  }
  freezer->ResetForLevel();
  CItemNode* carried = Carried(supplier, milkBar, 2);
  // The hit test uses the pointer plus this offset: (-0.5, 0.5) becomes (-0.5, -0.5), below the
  // zone, which spans y from 0.3 to 0.7.
  carried->m_grabOffset = {0.0f, -1.0f};
  EXPECT_FALSE(freezer->OnPointerUp(Spot(1), carried)) << "the pointer plus its offset misses";
}

TEST_F(Loc26Freezers, AStoredCandyLightsItsCompartmentAndShowsItsPicture)
{
  EXPECT_EQ(Light(1), "Idle");
  EXPECT_EQ(Light(2), "Idle");
  ASSERT_TRUE(Store(2, darkBar));
  EXPECT_EQ(Light(2), "Active");
  EXPECT_EQ(Light(1), "Idle");
  EXPECT_EQ(ShownDishes(*freezer->FindPlaceNode(2)), (std::vector<std::string>{"DarkChocolate"}));
  // Guards the index below: with fewer than two events the unsigned subtraction would wrap around.
  ASSERT_GE(events.sent.size(), 2u);
  // The placing is reported before the turning on, and both events carry the compartment number 2.
  EXPECT_EQ(events.sent[events.sent.size() - 2], (SentEvent{int(EUserEventType::Placed), "Freezer", "DarkChocolate", 2}));
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::ApparatusTurnedOn), "Freezer", "DarkChocolate", 2}));
  EXPECT_EQ(RestaurantPlays().size(), 1u) << "the chocolate press's drop sound";
  EXPECT_EQ(RestaurantPlays().back(), restaurantSounds[0].get());
}

TEST_F(Loc26Freezers, ATakenCandyFollowsThePointerWithoutLiftAndDimsItsLight)
{
  // Both pointer modes must behave alike, so the whole sequence runs once for each.
  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    freezer->ResetForLevel();
    ASSERT_TRUE(Store(1, milkBar));
    // The tap is off centre but still inside the zone, so a drag that started from the
    // compartment's middle would fail the home checks below.
    const Vector2 tap{Spot(1).x + 0.05f, Spot(1).y - 0.05f};
    ASSERT_EQ(freezer->OnTap(tap, &slot), CApparatus::kTapDragStarted);
    EXPECT_EQ(slot, freezer->m_pDragNode);
    CItemNode& drag = *freezer->m_pDragNode;
    EXPECT_EQ(drag.m_grabOffset.x, 0.0f);
    EXPECT_EQ(drag.m_grabOffset.y, 0.0f);
    EXPECT_FLOAT_EQ(drag.m_home.x, tap.x);
    EXPECT_FLOAT_EQ(drag.m_home.y, tap.y);
    EXPECT_EQ(ShownDishes(drag), (std::vector<std::string>{"MilkChocolate"}));
    // The compartment counts as empty as soon as the drag starts, before the candy is dropped
    // anywhere.
    EXPECT_EQ(Light(1), "Idle");
    EXPECT_FALSE(freezer->FindPlaceNode(1)->m_bActive);
    EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::DragStarted), "Freezer", "MilkChocolate", 1}));
    EXPECT_EQ(RestaurantPlays().back(), restaurantSounds[1].get()) << "the press's pick-up sound";
  }
  EXPECT_EQ(freezer->OnTap(Spot(2), &slot), CApparatus::kTapNotHandled) << "an empty compartment";
}

TEST_F(Loc26Freezers, ACandyBroughtBackLightsItsCompartmentAgain)
{
  ASSERT_TRUE(Store(1, milkBar));
  ASSERT_EQ(freezer->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  // The release gets only the drag node, so the freezer itself has to remember that the candy came
  // from compartment 1.
  freezer->OnItemReleased(freezer->m_pDragNode);
  EXPECT_EQ(Light(1), "Active");
  EXPECT_TRUE(freezer->FindPlaceNode(1)->m_bActive);
  EXPECT_EQ(ShownDishes(*freezer->FindPlaceNode(1)), (std::vector<std::string>{"MilkChocolate"}));
}

TEST_F(Loc26Freezers, ARefreshOnlyShowsLockedCoversOfHigherLevels)
{
  L::CSpriteObject* higher = Sprite({}, {{"ApparatusUpgrade", 1}});
  L::CSpriteObject* current = Sprite({}, {{"ApparatusUpgrade", 0}});
  L::CSpriteObject* other = Sprite({}, {{"ApparatusUpgrade", 1}});
  // All covers start hidden, so one that is visible after the refresh was shown by it.
  for (L::CSpriteObject* cover : {higher, current, other})
    cover->SetVisible(false);
  location->m_lockedTableObjects.push_back(std::make_unique<CLockedTableApparatusLayoutObj>(higher, "Freezer"));
  location->m_lockedTableObjects.push_back(std::make_unique<CLockedTableApparatusLayoutObj>(current, "Freezer"));
  location->m_lockedTableObjects.push_back(std::make_unique<CLockedTableApparatusLayoutObj>(other, "Blender"));
  freezer->RefreshPresentation();
  // The freezer is at level 0, so only its own cover for level 1 lies above it. The blender's
  // cover has the same level but another appliance name.
  EXPECT_TRUE(higher->IsVisible());
  EXPECT_FALSE(current->IsVisible());
  EXPECT_FALSE(other->IsVisible());
  freezer->SetUpgradeLevel(1, true);
  freezer->RefreshPresentation();
  EXPECT_TRUE(higher->IsVisible()) << "a refresh never hides a cover";
  current->SetVisible(true);
  other->SetVisible(true);
  // Unlike a refresh, this call hides covers: at level 1 the freezer's covers for levels 0 and 1
  // both go.
  freezer->RegisterSpineEvents();
  EXPECT_FALSE(higher->IsVisible());
  EXPECT_FALSE(current->IsVisible());
  EXPECT_TRUE(other->IsVisible()) << "another appliance's cover";
  location->m_lockedTableObjects.clear();
}

TEST_F(Loc26Freezers, AnOutputOfNoKnownPlaceBindsNothing)
{
  // One count serves both compartments, because the setup binds the same set of objects to each.
  const size_t before = freezer->FindPlaceNode(1)->GetItemData().m_objects.size();
  // The three sprites have no place number, a negative one, and 7, which is beyond the two
  // compartments. Each bind must return false and leave both nodes unchanged.
  EXPECT_FALSE(freezer->BindLayoutObject(Sprite({{"ApparatusPart", "Output"}, {"Dish", "MilkChocolate"}}, {}), nullptr));
  EXPECT_FALSE(freezer->BindLayoutObject(
      Sprite({{"ApparatusPart", "Output"}, {"Dish", "MilkChocolate"}}, {{"PlaceNR", -1}}), nullptr));
  EXPECT_FALSE(freezer->BindLayoutObject(
      Sprite({{"ApparatusPart", "Output"}, {"Dish", "MilkChocolate"}}, {{"PlaceNR", 7}}), nullptr));
  EXPECT_EQ(freezer->FindPlaceNode(1)->GetItemData().m_objects.size(), before);
  EXPECT_EQ(freezer->FindPlaceNode(2)->GetItemData().m_objects.size(), before);
}

} // namespace
