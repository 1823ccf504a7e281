/*
 * Follows a stacked burger through the grill of restaurant 30: being accepted, cooking, being
 * lifted off and reaching a food warmer. The first fixture has three square places and covers
 * flames, acceptance and the time statistic. The second builds another grill with triangular
 * places and a separate body zone, and loads one cooked burger so that taps and dragging can be
 * tested. Cook stages are written straight into the place's item data instead of waiting for the
 * cooking time to pass.
 */
#include <map>

#include "Framework/Layout/ulDummyObject.h"
#include <string>
#include <vector>

#include "Src/Apparatus/Location30/ovLoc30FoodWarmer.h"
#include "Src/Apparatus/Location30/ovLoc30Grill.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 30's grill of three places in a row at y 0.5, grilling a
// burger stack for 2 s.
class Loc30Grills : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 30;
    bun = LevelledIngredient("Bun", 1, 0);
    patty = LevelledIngredient("Patty", 1, 1);
    burger = Dish("Burger", {bun, patty});
    Tools::ApparatusXml xml{{{"Name", "Grill"}}, {{"Dish", "Burger"}}};
    Levels(xml, 1, {{"PlaceCount", "3"}, {"CookingTime", "2"}, {"BurnTime", "9"}});
    grill = Create<CLoc30Grill>("Loc30Grill", xml);
    for (int place = 1; place <= 3; ++place)
      grill->BindLayoutObject(
          Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.4f, 0.4f}), nullptr);
    // Visuals are refreshed and the grill is reset after its zones are bound, which leaves three
    // known, empty places.
    grill->RefreshVisuals();
    grill->ResetAll();
    // The basket does no work of its own here; it is only the apparatus the carried stacks come
    // from.
    basket = Add(new CGenericApparatus("Basket", "", 2, game.get(), &dispatcher));
  }
  // Places 1, 2 and 3 are at x -1, 0 and 1.
  static Vector2 Spot(int place) { return {-1.0f + float(place - 1), 0.5f}; }
  CItemNode* Stack(int stage)
  {
    CItemNode* carried = Carried(basket, burger, stage);
    // The held records match the burger's two components, so the stack is complete and only its
    // stage decides whether it is taken.
    carried->GetItemData().m_held = {{bun}, {patty}};
    return carried;
  }

  CIngredient* bun = nullptr;
  CIngredient* patty = nullptr;
  CDish* burger = nullptr;
  CLoc30Grill* grill = nullptr;
  CApparatus* basket = nullptr;
};

TEST_F(Loc30Grills, IdleFlamesShowForOpenPlacesInStaggeredPhases)
{
  std::vector<L::CEffectObject*> flames;
  // A fourth flame is bound although the grill has three places, to show that a flame without an
  // open place stays dark.
  for (int place = 1; place <= 4; ++place) {
    flames.push_back(Effect({{"ApparatusState", "Idle"}}, {{"PlaceNR", place}}));
    EXPECT_FALSE(grill->BindLayoutObject(flames.back(), nullptr));
  }
  // The flames are brought in line with the open places by this refresh, after they have been
  // bound.
  grill->RefreshBreakdownEligibility();
  for (int n = 0; n < 3; ++n)
    EXPECT_TRUE(flames[n]->IsVisible()) << n;
  EXPECT_FALSE(flames[3]->IsVisible());
  // The first starts at its beginning, the later ones ahead of it.
  const float start = flames[0]->GetEmitter()->GetProgress();
  EXPECT_LT(start, flames[1]->GetEmitter()->GetProgress());
  EXPECT_LT(start, flames[2]->GetEmitter()->GetProgress());
}

TEST_F(Loc30Grills, OnlyACombinedStackOfItsDishIsTaken)
{
  struct Case {
    int stage;
    bool taken;
  };
  // Only stage 1 passes. A raw stack is not combined yet, and one at stage 2 or 3 has already been
  // cooked.
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, false}}) {
    // Clears place 1, which would otherwise keep the stack accepted at stage 1 and be occupied for
    // the cases after it.
    grill->ResetAll();
    EXPECT_EQ(grill->OnPointerUp(Spot(1), Stack(c.stage)), c.taken) << c.stage;
    EXPECT_EQ(grill->FindPlaceNode(1)->m_bActive, c.taken) << c.stage;
  }
}

TEST_F(Loc30Grills, ATakenDishIsGrilledForTheWarmerAndLeavesItsBottomBehind)
{
  // The bun picture is marked as the bottom part in the drag scene alone, so the effect on the
  // carried dish can be told from the picture at the place.
  L::IObject* dragScene =
      Scene("BurgerDrag",
            {Picture("DragBun", "Bun", {{"IngredientTypeID", 0}}, {{"IngredientPart", "string", "Bottom"}}),
             Picture("DragPatty", "Patty", {{"IngredientTypeID", 1}})},
            {{"ApparatusPart", "string", "DragableItem"}});
  L::IObject* placeScene = Scene("BurgerPlace",
                                 {Picture("PlaceBun", "Bun", {{"IngredientTypeID", 0}}),
                                  Picture("PlacePatty", "Patty", {{"IngredientTypeID", 1}})},
                                 {{"ApparatusPart", "string", "Output"}, {"PlaceNR", "int", "1"}});
  grill->BindLayoutObject(dragScene, nullptr);
  grill->BindLayoutObject(placeScene, nullptr);
  ASSERT_TRUE(grill->OnPointerUp(Spot(1), Stack(1)));
  CItemNode& place = *grill->FindPlaceNode(1);
  // Makes the burger cooked at once, without running updates for the 2 s of cooking time.
  place.GetItemData().m_iCookStage = 2;
  IItemNode* slot = nullptr;
  grill->StartDragItem(&place, Spot(1), &slot);
  ASSERT_NE(slot, nullptr);
  std::vector<std::string> shown;
  for (const SItemObject* record : slot->GetItemData().m_objects)
    if (record->visible)
      shown.push_back(record->object->GetName());
  // The bottom bun is bound to the drag node but hidden, so of its two pictures only the patty is
  // seen travelling.
  EXPECT_EQ(shown, std::vector<std::string>{"DragPatty"});
  // The preparation is stored on the dish object itself. The new stack carried to the warmer below
  // points to the same burger, which is how it passes the warmer's check for grilled dishes.
  EXPECT_EQ(burger->m_ePreparation, ITEM_CONDITION_GRILLED);

  Tools::ApparatusXml xml{{{"Name", "Warmer"}}, {{"Dish", "Burger"}}};
  Levels(xml, 1, {{"PlaceCount", "1"}});
  auto* warmer = Create<CLoc30FoodWarmer>("Loc30FoodWarmer", xml);
  // The warmer's zone is at x 3, well clear of the grill's last place at x 1.
  warmer->BindLayoutObject(CentredZone({3.0f, 0.5f}, {0.4f, 0.4f}, 1), nullptr);
  warmer->ResetAll();
  EXPECT_TRUE(warmer->OnPointerUp({3.0f, 0.5f}, Stack(2)));
}

TEST_F(Loc30Grills, GrillTimeCountsPlacesTimesSecondsInRestaurantThirtyOnly)
{
  // In restaurant 30, three places times 0.5 s give 1.5, although no place holds a dish. In
  // restaurant 20 the same update adds nothing.
  for (const auto& [restaurant, counted] : {std::pair{30, 1.5f}, {20, 0.0f}}) {
    game->m_iCurrentLocation = restaurant;
    // The statistic is a running sum, so it starts from zero for each restaurant.
    Block().levelStatistic3 = 0.0f;
    grill->Update({9.0f, 9.0f}, 0.5f);
    EXPECT_FLOAT_EQ(Block().levelStatistic3, counted) << restaurant;
  }
}

// A grill whose places are triangles in the lower left halves of their
// 0.4 squares, with a grilled burger on place 1 and the body a strip
// below the places.
class Loc30GrillTaps : public Loc30Grills {
protected:
  void SetUp() override
  {
    Loc30Grills::SetUp();
    Tools::ApparatusXml xml{{{"Name", "Shaped"}}, {{"Dish", "Burger"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "9"}, {"ActivateTime", "0.5"}});
    shaped = Create<CLoc30Grill>("Loc30Grill", xml);
    for (int place = 1; place <= 2; ++place)
      shaped->BindLayoutObject(CentredZone(Spot(place), {0.4f, 0.4f}, place), nullptr);
    // This zone has no PlaceNR, which makes it the grill's body and not a further place.
    shaped->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kBody, {3.0f, 0.4f}), nullptr);
    shaped->BindLayoutObject(Scene("ShapedDrag", {Picture("DragPatty", "Patty", {{"IngredientTypeID", 1}})},
                                   {{"ApparatusPart", "string", "DragableItem"}}),
                             nullptr);
    shaped->BindLayoutObject(Scene("ShapedPlace", {Picture("PlacePatty", "Patty", {{"IngredientTypeID", 1}})},
                                   {{"ApparatusPart", "string", "Output"}, {"PlaceNR", "int", "1"}}),
                             nullptr);
    shaped->RefreshVisuals();
    shaped->ResetAll();
    // Loading place 1 here leaves place 2 as the only free one, which the test of tapping the body
    // depends on.
    ASSERT_TRUE(shaped->OnPointerUp(Spot(1), Stack(1)));
    Place(1).GetItemData().m_iCookStage = 2;
    // Forgets whatever the setup reported, so a test sees only the uses it causes itself.
    tasks->used.clear();
  }
  void TearDown() override
  {
    // Set here and not in the tests, so it also takes effect when an assertion stops a touch pass
    // early.
    g_bMousePointer = true;
    Loc30Grills::TearDown();
  }
  CItemNode& Place(int place) { return *shaped->FindPlaceNode(place); }
  // Gives a point relative to a place's centre, which keeps the offsets in the tests independent
  // of where the place is.
  static Vector2 At(int place, float dx, float dy) { return {Spot(place).x + dx, Spot(place).y + dy}; }
  // Where the node draws its first shown picture.
  static Vector2 Drawn(const IItemNode* node)
  {
    const auto* drag = static_cast<const CItemNode*>(node);
    // Hidden records are skipped, because a drag scene may hold pictures that are not shown.
    for (const SItemObject* record : drag->m_pItemData->m_objects)
      if (record->visible)
        return {record->object->GetPosition().x + drag->m_displacement.x,
                record->object->GetPosition().y + drag->m_displacement.y};
    // Returned when nothing is visible. Two such results differ by zero, so the drag test's
    // expected movement would fail instead of passing by accident.
    return {99.0f, 99.0f};
  }

  static constexpr Vector2 kBody{0.0f, -0.5f};
  CLoc30Grill* shaped = nullptr;
};

TEST_F(Loc30GrillTaps, ADishIsTakenOnlyWhereItsPlaceShapeIsAndHangsWithoutLift)
{
  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    const char* pointer = mouse ? "mouse" : "touch";
    IItemNode* slot = nullptr;
    // Inside the place's square but outside its triangle.
    EXPECT_EQ(shaped->OnTap(At(1, 0.15f, 0.15f), &slot), CApparatus::kTapNotHandled) << pointer;
    EXPECT_EQ(slot, nullptr) << pointer;
    // The offsets add up to -0.2, which lies in the lower left half. The earlier point, 0.15 both
    // ways, is within the 0.2 reach of the square but past the slanted edge.
    ASSERT_EQ(shaped->OnTap(At(1, -0.1f, -0.1f), &slot), CApparatus::kTapDragStarted) << pointer;
    ASSERT_EQ(slot, shaped->m_pDragNode) << pointer;
    EXPECT_FLOAT_EQ(shaped->m_pDragNode->m_grabOffset.x, 0.0f) << pointer;
    EXPECT_FLOAT_EQ(shaped->m_pDragNode->m_grabOffset.y, 0.0f) << pointer;
    // The place still counts as takeable while its dish is being carried.
    EXPECT_TRUE(Place(1).m_bTakeable) << pointer;
    // The dish goes back for the next pointer.
    shaped->OnItemReleased(shaped->m_pDragNode);
    shaped->m_pDragNode->Reset();
    // The second pass needs a cooked dish to take, so the stage is set again after the dish has
    // gone back.
    Place(1).GetItemData().m_iCookStage = 2;
  }
}

TEST_F(Loc30GrillTaps, ACarriedDishFollowsThePointerOneToOne)
{
  IItemNode* slot = nullptr;
  ASSERT_EQ(shaped->OnTap(At(1, -0.1f, -0.1f), &slot), CApparatus::kTapDragStarted);
  shaped->Update(At(1, -0.1f, -0.1f), 0.01f);
  const Vector2 first = Drawn(slot);
  // From (-0.1, -0.1) to (0.6, -0.4) the pointer moves by 0.7 and -0.3, and the picture has to
  // cover the same distance.
  shaped->Update(At(1, 0.6f, -0.4f), 0.01f);
  const Vector2 second = Drawn(slot);
  EXPECT_NEAR(second.x - first.x, 0.7f, 1e-4f);
  EXPECT_NEAR(second.y - first.y, -0.3f, 1e-4f);
}

TEST_F(Loc30GrillTaps, ATapOnTheBodyLoadsAFreePlaceWithoutCountingAsUse)
{
  // No slot is passed, since this tap loads a place and starts no drag.
  EXPECT_EQ(shaped->OnTap(kBody, nullptr), CApparatus::kTapUsed);
  EXPECT_TRUE(Place(2).m_bActive);
  EXPECT_TRUE(tasks->used.empty());
  // This point lies below the body strip, so it belongs to no zone of the grill.
  EXPECT_EQ(shaped->OnTap({0.0f, -2.0f}, nullptr), CApparatus::kTapNotHandled);
}

TEST_F(Loc30GrillTaps, AReturningCookedDishLeavesThePlaceEmittersOff)
{
  L::CEffectObject* active = Effect({{"ApparatusState", "Active"}}, {{"PlaceNR", 1}});
  shaped->BindLayoutObject(active, nullptr);
  // The effect is bound after the fixture's own refresh, so the visuals are refreshed once more.
  shaped->RefreshVisuals();
  IItemNode* slot = nullptr;
  ASSERT_EQ(shaped->OnTap(At(1, -0.1f, -0.1f), &slot), CApparatus::kTapDragStarted);
  shaped->ResomeCooker(1);
  EXPECT_FALSE((active->GetEmitter()->m_iState == Ulmara::MagicParticles::CEmitter::kPlaying)) << "a cooked dish starts no active effect";
  // The same call is repeated with the stage back at 0, which shows that the stage decides whether
  // the effect starts.
  Place(1).GetItemData().m_iCookStage = 0;
  shaped->ResomeCooker(1);
  EXPECT_TRUE((active->GetEmitter()->m_iState == Ulmara::MagicParticles::CEmitter::kPlaying));
}

TEST_F(Loc30GrillTaps, APlaceIndicatorStartsThePlacesActiveEffects)
{
  L::CEffectObject* active = Effect({{"ApparatusState", "Active"}}, {{"PlaceNR", 2}});
  shaped->BindLayoutObject(active, nullptr);
  shaped->RefreshVisuals();
  // Stopping the effect first, and asserting that it is off, ensures that the indicator call is
  // what starts it.
  shaped->StopActiveEmitters(2);
  ASSERT_FALSE((active->GetEmitter()->m_iState == Ulmara::MagicParticles::CEmitter::kPlaying));
  shaped->ShowPlaceIndicator(2);
  EXPECT_TRUE((active->GetEmitter()->m_iState == Ulmara::MagicParticles::CEmitter::kPlaying));
}

} // namespace
