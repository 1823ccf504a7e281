/*
 * Checks restaurant 35's boiler from the drop of a dish to its being picked up and put back. The
 * fixture builds the kitchen, binds zones, doors and effects to the boiler, and moves time by hand
 * through Run; the tests then read place nodes, drag node and doors directly. The usual path is
 * OnPointerUp to drop, Run to reach a cook stage, OnTap to move the item to the drag node and
 * OnItemReleased to send it back. Tests that loop over cases reset the boiler first, because its
 * state outlives a case.
 */
#include <map>
#include <string>
#include <vector>

#include "Src/Apparatus/Location35/ovLoc35Boiler.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovLoc35ItemNode.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 35's pot of two places at y 0.5 boiling dumplings for 2 s
// (burned 2 s later), with a door per place and the drag node's own
// "Active" and "Burning" effects.
class Loc35Boilers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 35;
    dough = LevelledIngredient("Dough", 1, 0);
    dumplings = Dish("Dumplings", {dough});
    Tools::ApparatusXml xml{{{"Name", "Pot"}}, {{"Dish", "Dumplings"}}};
    // The level values go into xml before Create receives it. Cooking for 2 s and burning for 2 s
    // put stage 2 at 2 s and stage 3 at 4 s after a drop; the Run lengths in the tests depend on
    // these sums.
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "2"}});
    boiler = Create<CLoc35Boiler>("Loc35Boiler", xml);
    for (int place = 1; place <= 2; ++place) {
      Bind(PlaceZone(Spot(place), place));
      boiler->BindLayoutObject(Sprite({{"Oven", "Closed"}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}}), nullptr);
    }
    for (const char* state : {"Active", "Burning"}) {
      dragEffects[state] = Effect({{"ApparatusPart", "DragableItem"}, {"ApparatusState", state}}, {});
      Bind(dragEffects[state]);
    }
    boiler->RefreshVisuals();
    boiler->ResetAll();
    shelf = Add(new CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
  }
  // The expected false does not mean that the object was refused: the bowl scene bound through
  // here still becomes m_pDragLayout.
  void Bind(L::IObject* object) { EXPECT_FALSE(boiler->BindLayoutObject(object, nullptr)); }
  // Place 1 is at (-0.5, 0.5) and place 2 at (0.5, 0.5); places count from 1.
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  void Run(float seconds)
  {
    // Time advances in whole steps of 0.5 s, so Run(2.5f) makes five updates, at t 0 to 2. The
    // pointer stays at (9, 9), far from both places.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.5f)
      boiler->Update({9.0f, 9.0f}, 0.5f);
  }
  // The node is dereferenced unchecked, so place must be 1 or 2.
  CItemData& Item(int place) { return boiler->FindPlaceNode(place)->GetItemData(); }
  std::vector<std::string> DragPictures() const
  {
    // Lists the records in their stored order, hidden ones included. Each picture needs a name,
    // since a std::string cannot be built from null.
    std::vector<std::string> names;
    for (const SItemObject* record : boiler->m_pDragNode->GetItemData().m_objects)
      names.push_back(record->object->GetName());
    return names;
  }

  CIngredient* dough = nullptr;
  CDish* dumplings = nullptr;
  CLoc35Boiler* boiler = nullptr;
  std::map<std::string, L::CEffectObject*> dragEffects;
  CApparatus* shelf = nullptr;
  // Filled by OnTap with the node that the drag starts from.
  IItemNode* slot = nullptr;
};

TEST_F(Loc35Boilers, ItsPlacesAndDragNodeAreRestaurant35Nodes)
{
  EXPECT_NE(dynamic_cast<CLoc35ItemNode*>(boiler->m_pDragNode), nullptr);
  ASSERT_EQ(boiler->m_lPlaceNodes.size(), 2u);
  for (CItemNode* node : boiler->m_lPlaceNodes)
    EXPECT_NE(dynamic_cast<CLoc35ItemNode*>(node), nullptr);
}

TEST_F(Loc35Boilers, ADragLayoutShowsItsNestedSceneAndStopsAfterIt)
{
  Scene("Broth", {Picture("Broth1", "Dough"), Picture("Broth2", nullptr)}, {});
  Tools::SLayoutObject nested;
  nested.type = "Layout2D";
  nested.typeId = 3;
  nested.name = "Nested";
  nested.properties = Tools::AssetRecord("Layout2D:Broth");
  // The nested layout sits between two plain pictures, so the result shows both that its content
  // is put in its place and that the walk ends there: "After" is missing from the expected list.
  L::IObject* bowl = Scene("Bowl", {Picture("Before", "Dough"), nested, Picture("After", "Dough")},
                           {{"ApparatusPart", "string", "DragableItem"}});
  Bind(bowl);
  EXPECT_EQ(boiler->m_pDragLayout, bowl);
  EXPECT_EQ(boiler->m_pDragNode->GetItemData().m_pOutputObject, bowl);
  EXPECT_EQ(DragPictures(), (std::vector<std::string>{"Before", "Broth1", "Broth2"}));
}

TEST_F(Loc35Boilers, ATakenItemShowsTheDragEffectsOfItsStage)
{
  const struct {
    int stage;
    const char* playing;
    const char* quiet;
  } cases[] = {{2, "Active", "Burning"}, {3, "Burning", "Active"}};
  for (const auto& c : cases) {
    // The previous case leaves an item on the drag node and a worked timer, so both resets come
    // before the next drop.
    boiler->ResetAll();
    boiler->ResetForLevel();
    ASSERT_TRUE(boiler->OnPointerUp(Spot(1), Carried(shelf, dumplings, 1)));
    // 2.5 s is past cooking (2 s) but short of burning (4 s), giving stage 2; 4.5 s is past both,
    // giving stage 3.
    Run(c.stage == 2 ? 2.5f : 4.5f);
    ASSERT_EQ(Item(1).m_iCookStage, c.stage);
    // Reaching the stage is not enough to start the drag effect; it has to wait for the tap.
    EXPECT_FALSE(Playing(dragEffects[c.playing])) << c.stage;
    ASSERT_EQ(boiler->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted) << c.stage;
    EXPECT_EQ(slot, boiler->m_pDragNode);
    EXPECT_TRUE(Playing(dragEffects[c.playing])) << c.stage;
    EXPECT_FALSE(Playing(dragEffects[c.quiet])) << c.stage;
    // The effects follow the carried item and never belong to its state.
    boiler->Update({9.0f, 9.0f}, 0.1f);
    EXPECT_TRUE(boiler->m_pDragNode->GetItemData().m_effects.empty());
  }
}

TEST_F(Loc35Boilers, ACookedItemPutBackHalfOpensItsDoorAndKeepsItsTimer)
{
  ASSERT_TRUE(boiler->OnPointerUp(Spot(1), Carried(shelf, dumplings, 1)));
  Run(2.5f);
  ASSERT_EQ(Item(1).m_iCookStage, 2);
  // Read before the tap, with no Update until the comparison, so any difference would come from
  // the pick-up or the release itself.
  const float worked = boiler->FindPlaceNode(1)->m_fWorkTimer;
  ASSERT_EQ(boiler->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  // Doors are indexed from 0, so entry 0 belongs to place 1.
  EXPECT_EQ(boiler->m_lDoors[0].state, COOKER_DOOR_OPEN);
  EXPECT_TRUE(Playing(dragEffects["Active"]));
  boiler->OnItemReleased(boiler->m_pDragNode);
  EXPECT_EQ(boiler->m_lDoors[0].state, COOKER_DOOR_HALF_OPEN);
  EXPECT_EQ(Item(1).m_iCookStage, 2);
  EXPECT_FLOAT_EQ(boiler->FindPlaceNode(1)->m_fWorkTimer, worked);
  EXPECT_TRUE(boiler->FindPlaceNode(1)->m_bActive);
  EXPECT_FALSE(boiler->FindPlaceNode(1)->m_bTakeable);
  // Back on its place the drag effects wind down.
  EXPECT_NE(dragEffects["Active"]->GetEmitter()->m_iState, Ulmara::MagicParticles::CEmitter::kPlaying);
  // The boiling goes on from where it was: burned 4 s after the drop.
  Run(2.0f);
  // 2.5 s before the pick-up and 2 s after the release make 4.5 s, past the burning mark at 4 s.
  EXPECT_EQ(Item(1).m_iCookStage, 3);
}

TEST_F(Loc35Boilers, AMouseHoldsTheTakenPictureWhereItTookItAFingerLiftsIt)
{
  L::CSpriteObject* picture = Sprite({}, {{"ApparatusUpgrade", 0}}, {0.1f, 0.7f}, {0.1f, 0.32f});
  // With the mouse the offset is picture minus press point: (0.1, 0.7) - (-0.5, 0.5) = (0.6, 0.2).
  // With a finger the picture's own position drops out and the offset is (0, 0.115).
  const struct {
    bool mouse;
    Vector2 offset;
  } cases[] = {{true, {0.1f - Spot(1).x, 0.7f - Spot(1).y}}, {false, {0.0f, 0.08f + 0.035f}}};
  for (const auto& c : cases) {
    g_bMousePointer = c.mouse;
    boiler->ResetAll();
    boiler->ResetForLevel();
    ASSERT_TRUE(boiler->OnPointerUp(Spot(1), Carried(shelf, dumplings, 1)));
    Run(2.5f);
    CItemData& item = Item(1);
    // The item holds raw pointers, so clear() alone would leak the records. They are replaced by a
    // single picture at a known position, which makes the offset predictable.
    for (SItemObject* record : item.m_objects)
      delete record;
    item.m_objects.clear();
    item.m_objects.push_back(new SItemObject(true, picture, picture->GetTypeID(), {}, {1.0f, 1.0f}, 0.0f));
    ASSERT_EQ(boiler->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
    EXPECT_NEAR(boiler->m_pDragNode->m_grabOffset.x, c.offset.x, 1e-5f) << "mouse " << c.mouse;
    EXPECT_NEAR(boiler->m_pDragNode->m_grabOffset.y, c.offset.y, 1e-5f) << "mouse " << c.mouse;
  }
  // The flag is global, so the false from the finger case would otherwise carry over into later
  // tests of the same process.
  g_bMousePointer = true;
}

TEST_F(Loc35Boilers, PicturesMoveByIngredientAndConditionToTheDragLayoutAndBack)
{
  // Both pictures are for dough and differ just in their condition, so the choice between them
  // rests on the item being cooked.
  L::IObject* bowl = Scene("Bowl",
                           {Picture("BowlRaw", "Dough", {}, {{"IngredientCondition", "string", "Raw"}}),
                            Picture("BowlCooked", "Dough", {}, {{"IngredientCondition", "string", "Cooked"}})},
                           {{"ApparatusPart", "string", "DragableItem"}});
  Bind(bowl);
  L::CSpriteObject* cooked =
      Sprite({{"Ingredient_Loc35", "Dough"}, {"IngredientCondition", "Cooked"}}, {{"ApparatusUpgrade", 0}});
  ASSERT_TRUE(boiler->OnPointerUp(Spot(1), Carried(shelf, dumplings, 1)));
  Run(2.5f);
  CItemData& item = Item(1);
  for (SItemObject* record : item.m_objects)
    delete record;
  item.m_objects.clear();
  item.m_objects.push_back(new SItemObject(true, cooked, cooked->GetTypeID(), {}, {1.0f, 1.0f}, 0.0f));
  auto shown = [](const CItemData& data) {
    std::vector<std::string> names;
    for (const SItemObject* record : data.m_objects)
      if (record->visible)
        names.push_back(record->object->GetName() ? record->object->GetName() : "place picture");
    return names;
  };
  ASSERT_EQ(boiler->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(shown(boiler->m_pDragNode->GetItemData()), std::vector<std::string>{"BowlCooked"});
  // The place keeps its record during the drag but hides it; the release below makes the same
  // record visible again.
  EXPECT_TRUE(shown(item).empty());
  EXPECT_TRUE(bowl->IsVisible());
  boiler->OnItemReleased(boiler->m_pDragNode);
  EXPECT_EQ(shown(item), std::vector<std::string>{"place picture"});
  EXPECT_TRUE(shown(boiler->m_pDragNode->GetItemData()).empty());
}

} // namespace
