/*
 * Checks how a tap of restaurant 32 hands out finished drinks through its take zone and how the
 * drinks' pictures follow. Tap() builds an apparatus and binds zones and drinks for both levels
 * and two drag pictures before it sets level 0 and resets. Finish() then puts a place straight
 * into the finished state, so the tests need no cooking time. They tap at zone or drink positions
 * and read the result, the place nodes and the visibility of the pictures. Log lines go to a
 * shared list, which the test of stray objects counts.
 */
#include <string>
#include <vector>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location32/ovLoc32Spawner.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Nodes/ovLoc32GingerAleNode.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/Loc32Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A ginger-ale tap of two places (three at level 1) with drinks at x -1,
// 0 and 1 on y 1; level 0 takes in the zone at (0, -0.5), level 1 in the
// one at (2, -0.5). Each place has a drink picture for both tap levels.
class Loc32Drinks : public Loc32Kitchen {
protected:
  void SetUp() override
  {
    Loc32Kitchen::SetUp();
    ale = LevelledIngredient("GingerAle", 1, 0);
    drinkSpine = LoadSpineResource(TestDir(), "GingerAle32", {SpineClip("Fill", 2.0f), SpineClip("Idle", 1.0f)});
    LogLines().clear();
    // Set after the list is emptied, so that a test starts without lines of the set-up.
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  }
  // The sink is set through a free function and would outlive the fixture if it were not taken out
  // here.
  void TearDown() override
  {
    Platform::System::SetLogSink(nullptr);
    Loc32Kitchen::TearDown();
  }

  CLoc32Spawner* Tap()
  {
    Tools::ApparatusXml xml{{{"Name", "AleTap"}, {"BaseIngredient", "GingerAle"}}, {{"Ingredient", "GingerAle"}}};
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "2"}, {"CookingTime", "6"}});
    xml.upgrades.push_back({{"Level", "1"}, {"PlaceCount", "3"}, {"CookingTime", "6"}});
    auto* tap = Create<CLoc32Spawner>("Loc32Spawner", xml);
    for (int level = 0; level < 2; ++level) {
      L::CDummyObject* zone = Square(TakeZone(level), {{"ApparatusPart", "Output"}});
      AddInt(*zone, "ApparatusUpgrade", level);
      // The false result does not mean that the zone was turned down: the spawner returns false
      // for objects it keeps, too.
      EXPECT_FALSE(tap->BindLayoutObject(zone, nullptr));
      for (int place = 1; place <= 3; ++place)
        EXPECT_FALSE(tap->BindLayoutObject(Drink(place, level), nullptr));
    }
    for (int variant : {0, 1})
      tap->BindLayoutObject(Sprite({{"ApparatusPart", "DragableItem"}}, {{"IngredientUpgrade", variant}}), nullptr);
    // As the restaurant loads: the layout first, then the level.
    tap->SetUpgradeLevel(0, true);
    tap->RefreshVisuals();
    tap->ResetAll();
    return tap;
  }
  // Only ApparatusUpgrade tells the two drinks of a place apart. The place is not checked against
  // the place count, so a test can ask for place 9 to get a drink that belongs nowhere.
  L::CSpineAnimObject* Drink(int place, int level)
  {
    auto* drink = Object<L::CSpineAnimObject>({}, {{"PlaceNR", place}, {"IngredientUpgrade", 0}, {"ApparatusUpgrade", level}},
                                              Spot(place), {0.3f, 0.3f});
    drink->m_pAsset->SetValue(drinkSpine);
    drink->Update();
    return drink;
  }
  static Vector2 Spot(int place) { return {float(place - 2), 1.0f}; }
  static Vector2 TakeZone(int level) { return {2.0f * float(level), -0.5f}; }
  // Sets by hand what a tap looks for. m_bTakeable reads against its name: false means the drink
  // still stands at its place, and it turns true once the drink is handed out.
  static void Finish(CLoc32Spawner* tap, int place)
  {
    CItemNode* node = tap->FindPlaceNode(place);
    node->m_bActive = true;
    node->m_bTakeable = false;
    node->GetItemData().m_iCookStage = 2;
  }

  CIngredient* ale = nullptr;
  Ulmara::CResourceBase* drinkSpine = nullptr;
};

TEST_F(Loc32Drinks, AnywhereInTheTakeZoneTheFirstFinishedDrinkIsHandedOut)
{
  struct Case {
    const char* name;
    Vector2 at;
    int result;
  };
  // The zone reaches 0.2 from its centre, so the offset of 0.15 is still inside. Spot(2) is (0,
  // 1), far above the zone's top at y -0.3, though a finished drink stands there.
  const Case cases[] = {
      {"the zone's middle", TakeZone(0), CApparatus::kTapDragStarted},
      {"the zone's edge", {TakeZone(0).x + 0.15f, TakeZone(0).y + 0.15f}, CApparatus::kTapDragStarted},
      {"a drink outside the zone", Spot(2), CApparatus::kTapNotHandled},
  };
  for (const Case& c : cases) {
    CLoc32Spawner* tap = Tap();
    // Place 2 is finished before place 1, so that taking place 1 shows that the order of places
    // decides and not the order of finishing.
    Finish(tap, 2);
    Finish(tap, 1);
    IItemNode* slot = nullptr;
    EXPECT_EQ(tap->OnTap(c.at, &slot), c.result) << c.name;
    const bool taken = c.result == CApparatus::kTapDragStarted;
    EXPECT_EQ(slot, taken ? tap->m_pDragNode : nullptr) << c.name;
    EXPECT_EQ(tap->FindPlaceNode(1)->m_bTakeable, taken) << c.name;
    EXPECT_FALSE(tap->FindPlaceNode(2)->m_bTakeable) << c.name;
  }
}

TEST_F(Loc32Drinks, APickedUpDrinkHidesAndTheDragPictureOfItsLevelShowsAtThePlace)
{
  CLoc32Spawner* tap = Tap();
  Finish(tap, 2);
  // The nodes are in place order from index 0, so index 1 is place 2, the finished one.
  CLoc32GingerAleNode* place = tap->m_lGingerAleNodes[1];
  ASSERT_NE(place->CurrentDrink(), nullptr);
  EXPECT_TRUE(place->CurrentDrink()->IsVisible());
  ASSERT_EQ(tap->OnTap(TakeZone(0), nullptr), CApparatus::kTapDragStarted);
  EXPECT_FALSE(place->CurrentDrink()->IsVisible());
  const auto& pictures = tap->m_pDragNode->GetItemData().m_objects;
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_TRUE(pictures.front()->visible);
  EXPECT_FALSE(pictures.back()->visible);
  EXPECT_FLOAT_EQ(pictures.front()->basePosition.x, place->m_home.x);
  EXPECT_FLOAT_EQ(pictures.front()->basePosition.y, place->m_home.y);
  // The argument is the place number, not the index.
  tap->OnItemArrived(2);
  EXPECT_TRUE(place->CurrentDrink()->IsVisible()) << "a returned drink shows again";
}

TEST_F(Loc32Drinks, AfterAnUpgradeTheNewLevelsZoneAndDrinksAreInForce)
{
  CLoc32Spawner* tap = Tap();
  // Fetched before the upgrade, because CurrentDrink() answers for the new level afterwards.
  L::CSpineAnimObject* oldDrink = tap->m_lGingerAleNodes[0]->CurrentDrink();
  ASSERT_TRUE(tap->SetUpgradeLevel(1, true));
  EXPECT_EQ(tap->m_pTakeZone, tap->m_apOutputZones[1]);
  EXPECT_FALSE(oldDrink->IsVisible());
  tap->RefreshPresentation();
  for (CLoc32GingerAleNode* node : tap->m_lGingerAleNodes) {
    ASSERT_NE(node->CurrentDrink(), nullptr) << node->m_iPlace;
    EXPECT_TRUE(node->CurrentDrink()->IsVisible()) << node->m_iPlace;
    EXPECT_EQ(GetPropertyApparatusUpgrade(node->CurrentDrink()), 1) << node->m_iPlace;
  }
  // Place 3 exists from level 1 on. The tap at the old zone comes first, since a successful tap
  // would take the one finished drink and leave nothing to refuse.
  Finish(tap, 3);
  EXPECT_EQ(tap->OnTap(TakeZone(0), nullptr), CApparatus::kTapNotHandled);
  EXPECT_EQ(tap->OnTap(TakeZone(1), nullptr), CApparatus::kTapDragStarted);
}

TEST_F(Loc32Drinks, StrayObjectsGoElsewhereOrAreIgnoredWithALogLine)
{
  CLoc32Spawner* tap = Tap();
  // A drink of no place is one of the spawner's own parts.
  L::CSpineAnimObject* stray = Drink(9, 0);
  const size_t parts = tap->m_lStateParts.size();
  EXPECT_FALSE(tap->BindLayoutObject(stray, nullptr));
  ASSERT_EQ(tap->m_lStateParts.size(), parts + 1);
  EXPECT_EQ(tap->m_lStateParts.back().object, stray);
  LogLines().clear();
  L::CDummyObject* zone = Square({5.0f, 5.0f}, {{"ApparatusPart", "Output"}});
  // Level 4 is past the two that Tap() sets up: the zone is not stored, and exactly one line is
  // logged for it.
  AddInt(*zone, "ApparatusUpgrade", 4);
  EXPECT_FALSE(tap->BindLayoutObject(zone, nullptr));
  EXPECT_EQ(LogLines().size(), 1u);
  for (L::IObject* stored : tap->m_apOutputZones)
    EXPECT_NE(stored, zone);
}

TEST_F(Loc32Drinks, ATapWithoutATakeZoneTakesNothing)
{
  CLoc32Spawner* tap = Tap();
  tap->m_pTakeZone = nullptr;
  // A finished drink and a point inside the level's zone leave the missing m_pTakeZone as the one
  // reason for the refusal.
  Finish(tap, 1);
  EXPECT_EQ(tap->OnTap(TakeZone(0), nullptr), CApparatus::kTapNotHandled);
}

} // namespace
