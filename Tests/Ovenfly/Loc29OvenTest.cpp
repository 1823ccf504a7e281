/*
 * Drives the bakery's two-place oven with pointer moves and releases and checks which doors open,
 * which drops are taken and which cake pictures show. The fixture builds the oven from an XML
 * description and layout objects, and a second apparatus supplies the carried dishes. A pointer
 * move sets the door states, a release places the dish, and UpdatePlace swaps the pictures for a
 * new cook stage. In these tests stage 1 is an assembled cake, 2 a cooked one and 3 a burned one.
 */
#include <string>
#include <vector>

#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/Location29/ovLoc29Oven.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Ovenfly/Loc29Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// The bakery's oven with two places side by side. At level 0 their drop
// zones overlap in the middle; at level 1 only place 1 has one. A cake is
// two layers, each drawn raw, cooked and burned.
class Loc29Ovens : public Loc29Kitchen {
protected:
  void SetUp() override
  {
    Loc29Kitchen::SetUp();
    cakeBase = LevelledIngredient("CakeBase", 1, 0);
    dough = LevelledIngredient("Dough", 1, 1);
    cake = Dish("Cake", {cakeBase, dough});
    pie = Dish("Pie", {dough});
    Tools::ApparatusXml xml{{{"Name", "Oven"}}, {{"Dish", "Cake"}}};
    Levels(xml, 2, {{"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "2"}, {"ActivateTime", "0.5"}});
    oven = Create<CLoc29Oven>("Loc29Oven", xml);
    for (int place = 1; place <= 2; ++place) {
      const Vector2 at = Spot(place);
      const std::string number = std::to_string(place);
      // The shift by 0.05 keeps the spot itself off the diagonal on which the area's two triangles
      // meet.
      oven->BindLayoutObject(
          Area({at.x + 0.05f, at.y - 0.05f}, {0.4f, 0.4f}, {{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}),
          nullptr);
      // Halving x pulls the centres to -0.125 and 0.125. With a width of 0.6, zone 1 spans -0.425
      // to 0.175 and zone 2 spans -0.175 to 0.425, so they share the stretch from -0.175 to 0.175.
      oven->BindLayoutObject(Area({at.x * 0.5f, at.y - 0.05f}, {0.6f, 0.4f}, {{"ApparatusPart", "Input"}},
                                  {{"PlaceNR", place}, {"ApparatusUpgrade", 0}}),
                             nullptr);
      oven->BindLayoutObject(Sprite({{"Oven", "Closed"}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}}), nullptr);
      oven->BindLayoutObject(Layers("Cake" + number, {{"PlaceNR", "int", number}}), nullptr);
    }
    oven->BindLayoutObject(Area({Spot(1).x + 0.05f, -0.05f}, {0.4f, 0.4f}, {{"ApparatusPart", "Input"}},
                                {{"PlaceNR", 1}, {"ApparatusUpgrade", 1}}),
                           nullptr);
    oven->BindLayoutObject(Layers("CakeDrag", {{"ApparatusPart", "string", "DragableItem"}}), nullptr);
    oven->RegisterSpineEvents();
    oven->RefreshVisuals();
    oven->ResetAll();
    oven->RefreshPresentation();
    combiner = Add(new CGenericApparatus("Table", "", 2, game.get(), &dispatcher));
  }
  void TearDown() override
  {
    g_bMousePointer = mouse;
    Loc29Kitchen::TearDown();
  }

  L::IObject* Layers(const std::string& name, std::vector<Tools::SLayoutProperty> properties)
  {
    std::vector<Tools::SLayoutObject> pictures;
    // The condition is the outer loop, so the records run base, dough for raw, then for cooked,
    // then for burned. ShownPictures keeps that order, and the expected name lists depend on it.
    for (const char* condition : {"Raw", "Cooked", "Burned"})
      for (const auto& [layer, type] : {std::pair<const char*, int>{"CakeBase", 1}, {"Dough", 2}})
        pictures.push_back(Picture(name + (type == 1 ? "Base" : "Dough") + condition, layer,
                                   {{"IngredientUpgrade", 0}, {"IngredientTypeID", type}},
                                   {{"IngredientCondition", "string", condition}}));
    return Scene(name, pictures, std::move(properties));
  }
  static Vector2 Spot(int place) { return {place == 1 ? -0.25f : 0.25f, 0.0f}; }
  CItemNode* Carry(CDish* dish, int stage)
  {
    CItemNode* node = Carried(combiner, dish, stage);
    // A zero offset keeps the spot where the cake was grabbed from shifting the points the tests
    // pass in.
    node->m_grabOffset = {0.0f, 0.0f};
    return node;
  }
  int Door(int place) const { return oven->m_lDoors[size_t(place - 1)].state; }
  void CloseAll() { oven->OnPointerMove({5.0f, 5.0f}, nullptr); }
  // A place holding a cake of that stage.
  void Bake(int place, int stage)
  {
    // Writes the node directly instead of dropping and cooking a cake, so the test needs no
    // cooking time to pass.
    CItemNode* node = oven->FindPlaceNode(place);
    node->m_bActive = true;
    node->GetItemData().m_iCookStage = stage;
  }
  std::vector<std::string> ShownPictures(int place) const
  {
    std::vector<std::string> names;
    for (const SItemObject* record : oven->FindPlaceNode(place)->GetItemData().m_objects)
      if (record->visible)
        names.push_back(record->object->GetName());
    return names;
  }

  static constexpr Vector2 kOnlyFirst{-0.35f, 0.0f};
  static constexpr Vector2 kBoth{0.0f, 0.0f}; // where the level 0 zones overlap
  // Read while the fixture is constructed, before a test can change the global, so TearDown can
  // restore the value for later tests.
  const bool mouse = g_bMousePointer;
  CIngredient* cakeBase = nullptr;
  CIngredient* dough = nullptr;
  CDish* cake = nullptr;
  CDish* pie = nullptr;
  CLoc29Oven* oven = nullptr;
  CGenericApparatus* combiner = nullptr;
};

TEST_F(Loc29Ovens, OnlyAnAssembledCakeOfThisOvenOpensADoorAndIsTaken)
{
  ASSERT_TRUE(oven->m_bHasOven);
  struct Case {
    CDish* dish;
    int stage;
    bool taken;
  };
  // The refused cases come first because the accepted cake fills place 1, which the checks after
  // the loop inspect. The pie fails because the oven lists only Cake, and the first cake fails on
  // its stage alone.
  for (const Case c : {Case{pie, 1, false}, Case{cake, 0, false}, Case{cake, 1, true}}) {
    CloseAll();
    CItemNode* carried = Carry(c.dish, c.stage);
    oven->OnPointerMove(kOnlyFirst, carried);
    EXPECT_EQ(Door(1), c.taken ? COOKER_DOOR_OPEN : COOKER_DOOR_CLOSED) << c.dish->GetName() << c.stage;
    EXPECT_EQ(oven->OnPointerUp(kOnlyFirst, carried), c.taken) << c.dish->GetName() << c.stage;
  }
  EXPECT_TRUE(oven->FindPlaceNode(1)->m_bActive);
  EXPECT_EQ(Door(1), COOKER_DOOR_CLOSED) << "baking behind a shut door";
  EXPECT_EQ(oven->FindPlaceNode(1)->GetItemData().m_eNodeState, ITEM_NODE_PLACED);
}

TEST_F(Loc29Ovens, OfTwoOverlappingEmptyZonesOnlyTheFirstDoorOpens)
{
  CItemNode* carried = Carry(cake, 1);
  oven->OnPointerMove(kBoth, carried);
  EXPECT_EQ(Door(1), COOKER_DOOR_OPEN);
  EXPECT_EQ(Door(2), COOKER_DOOR_CLOSED);
  ASSERT_TRUE(oven->OnPointerUp(kBoth, carried));
  EXPECT_TRUE(oven->FindPlaceNode(1)->m_bActive);
  EXPECT_FALSE(oven->FindPlaceNode(2)->m_bActive);
}

TEST_F(Loc29Ovens, TouchHalfOpensCookedPlacesAndAMouseOpensTheOneUnderIt)
{
  Bake(1, 2);
  Bake(2, 3);
  struct Case {
    bool mouse;
    int first;
    int second;
  };
  // The doors are not closed between the cases, so in the mouse case door 1 goes from half open to
  // fully open while door 2 stays as the touch case left it.
  for (const Case c : {Case{false, COOKER_DOOR_HALF_OPEN, COOKER_DOOR_HALF_OPEN},
                       Case{true, COOKER_DOOR_OPEN, COOKER_DOOR_HALF_OPEN}}) {
    g_bMousePointer = c.mouse;
    oven->OnPointerMove(kBoth, nullptr);
    EXPECT_EQ(Door(1), c.first) << c.mouse;
    EXPECT_EQ(Door(2), c.second) << c.mouse;
  }
}

TEST_F(Loc29Ovens, AfterAnUpgradePlacesWithoutADropZoneTakeNothing)
{
  ASSERT_TRUE(oven->SetUpgradeLevel(1, true));
  oven->RefreshPresentation();
  EXPECT_EQ(oven->ZoneOf(2), nullptr);
  // At level 0 the zone of place 2 reached x 0.425 and covered this point. At level 1 the one
  // remaining zone spans x -0.4 to 0, so the cake finds no place.
  EXPECT_FALSE(oven->OnPointerUp({0.3f, 0.0f}, Carry(cake, 1)));
  EXPECT_TRUE(oven->OnPointerUp({Spot(1).x, 0.0f}, Carry(cake, 1)));
  EXPECT_TRUE(oven->FindPlaceNode(1)->m_bActive);
}

TEST_F(Loc29Ovens, ACakeTurnsCookedAndABurnedOneShowsOnlyItsTopLayerBurned)
{
  ASSERT_TRUE(oven->OnPointerUp(kOnlyFirst, Carry(cake, 1)));
  CItemNode* place = oven->FindPlaceNode(1);
  // Leaves just the raw layers showing, so both cooked pictures must be switched on, and the raw
  // ones off, by the update itself.
  for (SItemObject* record : place->GetItemData().m_objects)
    record->visible = std::string(record->object->GetName()).ends_with("Raw");
  oven->UpdatePlace(place, 2);
  EXPECT_EQ(ShownPictures(1), (std::vector<std::string>{"Cake1BaseCooked", "Cake1DoughCooked"}));
  // The layout has a burned base picture too, yet it must stay hidden, and the cooked base has to
  // go as well. One picture is left of the two layers.
  oven->UpdatePlace(place, 3);
  EXPECT_EQ(ShownPictures(1), (std::vector<std::string>{"Cake1DoughBurned"}));
}

} // namespace
