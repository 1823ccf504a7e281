/*
 * Checks which dishes a two-place food warmer accepts, how it hands them out again and what it
 * draws meanwhile, plus the hit area of a heap. Dishes arrive as carried nodes released over a
 * place, and a tap moves them to the warmer's single drag node. A second fixture builds another
 * warmer with glows and dish pictures, so the fading of a place can be followed as dishes come and
 * go. Several tests run once for mouse and once for touch by switching a global flag.
 */
#include <string>
#include <vector>

#include "Framework/Layout/ulDummyObject.h"
#include "Src/Apparatus/Location30/ovLoc30FoodWarmer.h"
#include "Src/Apparatus/Location30/ovLoc30Heap.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 30's food warmer with two places side by side at y 0.5.
class Loc30Warmers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    // The restaurant number is changed once the borrowed kitchen is up and before the warmer is
    // created.
    game->m_iCurrentLocation = 30;
    steak = LevelledIngredient("Steak", 1, 0);
    burger = Dish("GrilledSteak", {steak});
    burger->m_ePreparation = ITEM_CONDITION_GRILLED;
    // Made of the same steak as the burger, the pie differs in its preparation and is not in the
    // warmer's dish list.
    pie = Dish("SteakPie", {steak});
    pie->m_ePreparation = ITEM_CONDITION_BAKED;
    Tools::ApparatusXml xml{{{"Name", "Warmer"}}, {{"Dish", "GrilledSteak"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}});
    warmer = Create<CLoc30FoodWarmer>("Loc30FoodWarmer", xml);
    for (int place = 1; place <= 2; ++place) {
      L::CDummyObject* zone = CentredZone(Spot(place), {0.4f, 0.4f}, place);
      EXPECT_FALSE(warmer->BindLayoutObject(zone, nullptr));
    }
    // The reset comes after the zones are bound, so the warmer starts the tests with its places
    // known and empty.
    warmer->ResetAll();
    grill = Add(new CGenericApparatus("Grill", "", 3, game.get(), &dispatcher));
  }
  // Place 1 is at x -0.5 and place 2 at x 0.5. With zones 0.4 wide, the two do not touch.
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  // Lists each record whether it is visible or not, so it tells which pictures were collected
  // rather than which are on screen.
  std::vector<std::string> Shown(CItemNode& node)
  {
    std::vector<std::string> names;
    for (const SItemObject* record : node.GetItemData().m_objects)
      names.push_back(record->object->GetName());
    return names;
  }

  CIngredient* steak = nullptr;
  CDish* burger = nullptr;
  CDish* pie = nullptr;
  CLoc30FoodWarmer* warmer = nullptr;
  CApparatus* grill = nullptr;
};

TEST_F(Loc30Warmers, ANestedOutputShowsItsSpritesUpToAndIntoItsFirstNestedScene)
{
  Scene("Inner", {Picture("InnerA", "Steak"), Picture("InnerB", "Steak")}, {});
  Tools::SLayoutObject nested;
  // This entry refers to the scene Inner by its asset record, which makes Inner a child in the
  // middle of Outer.
  nested.type = "Layout2D";
  nested.typeId = 3;
  nested.name = "Nested";
  nested.record = Tools::AssetRecord("Layout2D:Inner");
  L::IObject* output = Scene("Outer", {Picture("Before", "Steak"), nested, Picture("After", "Steak")},
                             {{"ApparatusPart", "string", "Output"}, {"PlaceNR", "int", "2"}});
  EXPECT_FALSE(warmer->BindLayoutObject(output, nullptr));
  CItemNode& place = *warmer->FindPlaceNode(2);
  // The walk takes Before, descends into Inner for its two pictures and ends there, so After is
  // left out.
  EXPECT_EQ(Shown(place), (std::vector<std::string>{"Before", "InnerA", "InnerB"}));
  // The main visual is the outer scene that was bound, not the nested one its last pictures came
  // from.
  EXPECT_EQ(place.GetItemData().m_pMainVisual, output);
  EXPECT_TRUE(Shown(*warmer->FindPlaceNode(1)).empty());

  L::IObject* unplaced = Scene("Loose", {Picture("Loose", "Steak")}, {{"ApparatusPart", "string", "Output"}});
  EXPECT_FALSE(warmer->BindLayoutObject(unplaced, nullptr));
  // Place 2 still has the three pictures from above, so the scene without a number was not added
  // to it.
  EXPECT_EQ(Shown(place).size(), 3u) << "an Output without PlaceNR goes to no place";
}

TEST_F(Loc30Warmers, AnOutputAnchorWithoutScalePercentReadsMinusOne)
{
  // This anchor leaves ScalePercent out on purpose. The value read is then -1, which stays
  // distinct from a real scale, while a given 80 is kept as 80 and not turned into 0.8.
  L::CDummyObject* plain = Zone(Spot(1), {0.1f, 0.1f});
  AddText(*plain, "ApparatusPart", "Output");
  AddInt(*plain, "PlaceNR", 1);
  L::CDummyObject* scaled = Zone(Spot(2), {0.1f, 0.1f});
  AddText(*scaled, "ApparatusPart", "Output");
  AddInt(*scaled, "PlaceNR", 2);
  AddFloat(*scaled, "ScalePercent", 80.0f);
  warmer->BindLayoutObject(plain, nullptr);
  warmer->BindLayoutObject(scaled, nullptr);
  EXPECT_FLOAT_EQ(warmer->FindPlaceNode(1)->GetItemData().m_fFraction, -1.0f);
  EXPECT_FLOAT_EQ(warmer->FindPlaceNode(2)->GetItemData().m_fFraction, 80.0f);
}

TEST_F(Loc30Warmers, OnlyAGrilledDishInStageOneOrTwoIsTakenOnAHit)
{
  struct Case {
    const char* what;
    bool grilled;
    int stage;
    bool taken;
  };
  // The stages run 0 raw, 1 combined, 2 cooked, 3 burned. A grilled dish passes at 1 and 2, and
  // the baked one fails even at 2.
  const Case cases[] = {
      {"grilled, combined", true, 1, true}, {"grilled, cooked", true, 2, true},
      {"grilled, raw", true, 0, false},     {"grilled, burned", true, 3, false},
      {"baked, cooked", false, 2, false},
  };
  for (const Case& c : cases) {
    // Frees place 1 again, since a dish accepted in an earlier case would still be lying there.
    warmer->ResetForLevel();
    CItemNode* dragged = Carried(grill, c.grilled ? burger : pie, c.stage);
    EXPECT_EQ(warmer->OnPointerUp(Spot(1), dragged), c.taken) << c.what;
    EXPECT_EQ(warmer->FindPlaceNode(1)->m_bActive, c.taken) << c.what;
  }
  // Both zones span y 0.3 to 0.7, so a release at y -1 reaches neither, although the dish itself
  // would be accepted.
  EXPECT_FALSE(warmer->OnPointerUp({0.0f, -1.0f}, Carried(grill, burger, 2))) << "a miss";
}

TEST_F(Loc30Warmers, ATapHandsTheDishOutWithoutLiftForMouseAndTouch)
{
  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    warmer->ResetForLevel();
    ASSERT_TRUE(warmer->OnPointerUp(Spot(2), Carried(grill, burger, 2)));
    IItemNode* slot = nullptr;
    // A tap away from the zones is turned down even though place 2 has a dish ready.
    EXPECT_EQ(warmer->OnTap({5.0f, 5.0f}, &slot), CApparatus::kTapNotHandled);
    ASSERT_EQ(warmer->OnTap(Spot(2), &slot), CApparatus::kTapDragStarted) << mouse;
    auto* drag = static_cast<CItemNode*>(slot);
    EXPECT_EQ(drag->GetItemData().m_pOutputItem, burger);
    EXPECT_EQ(drag->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
    // The dish hangs exactly at the pointer in both modes; a finger gets no extra lift here.
    EXPECT_FLOAT_EQ(drag->m_grabOffset.y, 0.0f) << mouse;
    // The place is free as soon as the drag starts, not only when the dish is dropped elsewhere.
    EXPECT_FALSE(warmer->FindPlaceNode(2)->m_bActive);
  }
  // Puts the global flag back to mouse after the touch pass.
  g_bMousePointer = true;
}

// The warmer with a warm glow over each place, fading in over 0.5 s, and
// the dish pictures of its places and its drag node.
class Loc30WarmerGlows : public Loc30Warmers {
protected:
  void SetUp() override
  {
    Loc30Warmers::SetUp();
    Tools::ApparatusXml xml{{{"Name", "Glowing"}}, {{"Dish", "GrilledSteak"}}};
    // ActivateTime sets how long a glow takes to fade, which the 0.6 s updates in the tests are
    // chosen to exceed.
    Levels(xml, 1, {{"PlaceCount", "2"}, {"ActivateTime", "0.5"}});
    glowing = Create<CLoc30FoodWarmer>("Loc30FoodWarmer", xml);
    for (int place = 1; place <= 2; ++place) {
      glowing->BindLayoutObject(CentredZone(Spot(place), {0.4f, 0.4f}, place), nullptr);
      // Glows are stored in place order, because Glow looks up place n at index n - 1.
      glows.push_back(Sprite({{"ApparatusState", "Active"}}, {{"PlaceNR", place}}));
      glowing->BindLayoutObject(glows.back(), nullptr);
      const std::string name = "WarmSteak" + std::to_string(place);
      glowing->BindLayoutObject(Scene(name, {Picture(name + "Steak", "Steak")},
                                      {{"ApparatusPart", "string", "Output"}, {"PlaceNR", "int", std::to_string(place)}}),
                                nullptr);
    }
    glowing->BindLayoutObject(
        Scene("WarmSteakDrag", {Picture("DragSteak", "Steak")}, {{"ApparatusPart", "string", "DragableItem"}}), nullptr);
    // The anchors the dish is carried by.
    for (int place = 0; place <= 2; ++place) {
      // Place 0 stands for the drag anchor: it sits at the origin and gets no PlaceNR. Places 1
      // and 2 become output anchors at their own spots.
      L::CDummyObject* anchor = Zone(place ? Spot(place) : Vector2{0.0f, 0.0f}, {0.1f, 0.1f});
      AddText(*anchor, "ApparatusPart", place ? "Output" : "DragableItem");
      if (place)
        AddInt(*anchor, "PlaceNR", place);
      glowing->BindLayoutObject(anchor, nullptr);
    }
    // Refresh and reset run last, once the zones, glows, pictures and anchors are all bound.
    glowing->RefreshVisuals();
    glowing->ResetAll();
  }
  void TearDown() override
  {
    // TearDown also runs when a fatal assertion ends a test halfway, so a touch pass cannot leak
    // its setting into later tests.
    g_bMousePointer = true;
    Loc30Warmers::TearDown();
  }
  // The phase of the place's glow: 0 hidden, 1 fading in, 2 shown, 3
  // fading out.
  int Glow(int place) const
  {
    // Finds the part by comparing object pointers. The result is -1 if the glow was never bound,
    // which matches no phase.
    for (const CWarmer::SStatePart& part : glowing->m_lStateParts)
      if (part.object == glows[size_t(place - 1)])
        return part.phase;
    return -1;
  }
  // Where the node draws its dish's picture.
  static Vector2 Drawn(const IItemNode* node)
  {
    const auto* drag = static_cast<const CItemNode*>(node);
    // Reading the front record relies on there being exactly one, the single picture of the drag
    // scene.
    EXPECT_EQ(drag->m_pItemData->m_objects.size(), 1u);
    const L::IObject* picture = drag->m_pItemData->m_objects.front()->object;
    // The picture keeps its own position while the node is carried, and the displacement is what
    // moves it, so the drawn spot is their sum.
    return {picture->GetPosition().x + drag->m_displacement.x, picture->GetPosition().y + drag->m_displacement.y};
  }

  CLoc30FoodWarmer* glowing = nullptr;
  std::vector<L::IObject*> glows;
};

TEST_F(Loc30WarmerGlows, ADroppedDishLightsItsPlaceAndATapFadesItOutAndRelightsTheDishSentHome)
{
  ASSERT_EQ(glowing->m_lStateParts.size(), 2u);
  EXPECT_EQ(Glow(1), 0);
  // A mouse drops at its tip, a finger below the place drops its lifted dish.
  ASSERT_TRUE(glowing->OnPointerUp(Spot(1), Carried(grill, burger, 2)));
  CItemNode* lifted = Carried(grill, burger, 2);
  // The pointer is at y 0.2, below the zone, and the offset of 0.3 puts the dish at 0.5, the
  // middle of place 2.
  lifted->m_grabOffset = {0.0f, 0.3f};
  ASSERT_TRUE(glowing->OnPointerUp({Spot(2).x, Spot(2).y - 0.3f}, lifted));
  EXPECT_EQ(Glow(1), 1);
  EXPECT_EQ(Glow(2), 1);
  EXPECT_TRUE(glows[0]->IsVisible());
  // 0.6 s is longer than the 0.5 s fade, so the glow reaches its shown phase in one step. The
  // pointer is far off and touches no place.
  glowing->Update({9.0f, 9.0f}, 0.6f);
  EXPECT_EQ(Glow(1), 2);

  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    IItemNode* slot = nullptr;
    ASSERT_EQ(glowing->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted) << mouse;
    EXPECT_EQ(Glow(1), 3) << "the taken dish's place fades";
    // Place 2's dish is taken while place 1's is still carried: it goes
    // home and its place lights again.
    ASSERT_EQ(glowing->OnTap(Spot(2), &slot), CApparatus::kTapDragStarted) << mouse;
    // There is one drag node, so the second tap has to send the first dish home. Place 1 turns
    // from fading out to fading in while place 2 starts to fade out.
    EXPECT_EQ(Glow(1), 1) << mouse;
    EXPECT_EQ(Glow(2), 3) << mouse;
    // Releasing the node returns the second dish too, and the update finishes the fades, so the
    // touch pass begins with both places filled.
    glowing->OnItemReleased(glowing->m_pDragNode);
    glowing->Update({9.0f, 9.0f}, 0.6f);
  }
}

TEST_F(Loc30WarmerGlows, ACarriedDishFollowsThePointerOneToOne)
{
  ASSERT_TRUE(glowing->OnPointerUp(Spot(1), Carried(grill, burger, 2)));
  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    IItemNode* slot = nullptr;
    ASSERT_EQ(glowing->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted) << mouse;
    // The first update gives a reference position. Only the difference between two updates is
    // compared, so a constant offset between pointer and picture does not matter.
    glowing->Update(Spot(1), 0.01f);
    const Vector2 first = Drawn(slot);
    glowing->Update({Spot(1).x + 0.5f, Spot(1).y - 0.2f}, 0.01f);
    const Vector2 second = Drawn(slot);
    EXPECT_NEAR(second.x - first.x, 0.5f, 1e-4f) << mouse;
    EXPECT_NEAR(second.y - first.y, -0.2f, 1e-4f) << mouse;
    // Sends the dish back to place 1, where the next pass taps it again.
    glowing->OnItemReleased(slot);
  }
}

// Restaurant 30's heap whose zone is a triangle inside its selection square.
TEST_F(Loc30Warmers, AHeapIsHitInsideItsZoneMeshOnly)
{
  Tools::ApparatusXml xml{{{"Name", "Buns"}, {"BaseIngredient", "Steak"}}};
  Levels(xml, 1, {{"PlaceCount", "1"}});
  auto* heap = Create<CLoc30Heap>("Loc30Heap", xml);
  // Asked before anything is bound, the heap has no area and reports a miss.
  EXPECT_FALSE(heap->HitTest({0.0f, 0.0f})) << "no zone, no shape";
  L::CDummyObject* zone = Zone({0.0f, 0.0f}, {1.0f, 1.0f});
  AddText(*zone, "ApparatusPart", "SelectionZone");
  // The lower left half of the unit square.
  std::vector<Ulmara::SVertex> mesh(3, Ulmara::SVertex{});
  // The corners come out as (-0.5, -0.5), (0.5, -0.5) and (-0.5, 0.5), so the slanted edge is the
  // line where x + y is 0.
  mesh[0].x = mesh[0].y = mesh[1].y = mesh[2].x = -0.5f;
  mesh[1].x = mesh[2].y = 0.5f;
  zone->SetMesh(mesh);
  // The mesh is set and the transform updated before the heap receives the zone.
  zone->UpdateTransform();
  heap->BindLayoutObject(zone, nullptr);
  // Here x + y is -0.6, inside the triangle. The next point gives 0.6, which is beyond the slanted
  // edge yet still within the square.
  EXPECT_TRUE(heap->HitTest({-0.3f, -0.3f}));
  EXPECT_FALSE(heap->HitTest({0.3f, 0.3f})) << "inside the square, outside the mesh";
}

} // namespace
