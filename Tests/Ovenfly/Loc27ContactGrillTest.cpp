/*
 * Tests how restaurant 27's contact grill takes, shows and gives back wraps. SetUp binds two
 * places with their state parts, and State turns the visible part of a place into one letter, so
 * hover and drop can be read as "I", "D" or "A". Items arrive in nodes made by Lifted, whose
 * picture hangs above the pointer, and leave through OnTap and the grill's own drag node.
 * OnItemArrived or an update after the hand-over ends that drag.
 */
#include <initializer_list>
#include <map>
#include <string>

#include "Src/Apparatus/Location27/ovLoc27ContactGrill.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 27's contact grill of two places at y 0.5, pressing a pita
// wrap for 2 s; each place has its "Idle", "DraggedOn" and "Active" parts.
class Loc27ContactGrills : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 27;
    pita = LevelledIngredient("Pita", 1, 0);
    wrap = Dish("PitaWrap", {pita});
    Tools::ApparatusXml xml{{{"Name", "ContactGrill"}}, {{"Dish", "PitaWrap"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "4"}});
    grill = Create<CLoc27ContactGrill>("Loc27ContactGrill", xml);
    for (int place = 1; place <= 2; ++place) {
      Bind(PlaceZone(Spot(place), place));
      // BindStateParts returns the bound parts by name; they are kept for each place, with place 1
      // at index 0, so State can look them up later.
      parts[place - 1] = BindStateParts(grill, place);
    }
    grill->RefreshVisuals();
    grill->ResetAll();
    shelf = Add(new CGenericApparatus("Combiner", "", 2, game.get(), &dispatcher));
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(grill->BindLayoutObject(object, nullptr)); }
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  // Which state part shows on the place: I, D, A or - for none.
  std::string State(int place) { return ShownStates(parts[place - 1]); }
  // A wrap of that stage carried with its picture held 0.3 above the pointer.
  CItemNode* Lifted(int stage)
  {
    CItemNode* dragged = Carried(shelf, wrap, stage);
    // The picture sits at the pointer plus this offset: a pointer at y 0.2 shows the wrap at y
    // 0.5, right on a place.
    dragged->m_grabOffset = {0.0f, 0.3f};
    return dragged;
  }

  CIngredient* pita = nullptr;
  CDish* wrap = nullptr;
  CLoc27ContactGrill* grill = nullptr;
  std::map<std::string, L::IObject*> parts[2];
  CApparatus* shelf = nullptr;
};

TEST_F(Loc27ContactGrills, ThePointerNotTheDraggedPictureDecidesHoverAndDrop)
{
  struct Case {
    const char* what;
    Vector2 pointer;
    std::string hover;
    bool dropped;
  };
  // The rows swap the roles. In the second the pointer is at y 0.2 and the picture exactly on
  // place 2, and the place must stay idle and refuse the drop.
  const Case cases[] = {
      {"pointer on place 2, picture above it", Spot(2), "D", true},
      {"picture on place 2, pointer below it", {Spot(2).x, Spot(2).y - 0.3f}, "I", false},
  };
  for (const Case& c : cases) {
    grill->ResetAll();
    grill->ResetForLevel();
    CItemNode* dragged = Lifted(1);
    EXPECT_FALSE(grill->OnPointerMove(c.pointer, dragged));
    EXPECT_EQ(State(2), c.hover) << c.what;
    EXPECT_EQ(grill->OnPointerUp(c.pointer, dragged), c.dropped) << c.what;
    EXPECT_EQ(grill->FindPlaceNode(2)->m_bActive, c.dropped) << c.what;
    // A taken wrap turns the place active; a refused drop leaves it as the hover had it.
    EXPECT_EQ(State(2), c.dropped ? "A" : c.hover) << c.what;
  }
}

TEST_F(Loc27ContactGrills, AnItemThatIsNotCombinedTurnsEveryHoveredPlaceIdle)
{
  EXPECT_FALSE(grill->OnPointerMove(Spot(1), Lifted(1)));
  ASSERT_EQ(State(1), "D");
  for (int stage : {0, 2, 3}) {
    // A combined wrap hovers again in each round, so the place has to turn from "D" to "I" every
    // time and cannot just stay idle from the round before.
    grill->OnPointerMove(Spot(1), Lifted(1));
    EXPECT_FALSE(grill->OnPointerMove(Spot(1), Lifted(stage)));
    EXPECT_EQ(State(1), "I") << stage;
    EXPECT_EQ(State(2), "I") << stage;
    EXPECT_FALSE(grill->OnPointerUp(Spot(1), Lifted(stage))) << stage;
  }
}

TEST_F(Loc27ContactGrills, ATakenItemCarriesItsEffectsUntilItComesBackAndIsLiftedForAnyPointer)
{
  L::CEffectObject* steam = Effect({{"ApparatusState", "Active"}}, {{"ApparatusUpgrade", 0}});
  L::CSpriteObject* picture = Sprite({}, {{"ApparatusUpgrade", 0}}, {}, {0.1f, 0.32f});
  // The cooked wrap on place 1 shows both pictures.
  auto cooked = [&] {
    // The wrap is dropped at stage 1, the one stage the grill takes, and then set to stage 2 by
    // hand, which spares the 2 s of pressing. A failed ASSERT in here leaves only the lambda, not
    // the test.
    grill->ResetAll();
    ASSERT_TRUE(grill->OnPointerUp(Spot(1), Lifted(1)));
    CItemData& item = grill->FindPlaceNode(1)->GetItemData();
    item.m_iCookStage = 2;
    // The list holds raw pointers, so the records are deleted before clear drops them.
    for (SItemObject* record : item.m_objects)
      delete record;
    item.m_objects.clear();
    for (L::IObject* object : std::initializer_list<L::IObject*>{picture, steam})
      item.m_objects.push_back(new SItemObject(true, object, object->GetTypeID(), {}, {1.0f, 1.0f}, 0.0f));
  };
  CItemData& drag = grill->m_pDragNode->GetItemData();
  for (bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    cooked();
    IItemNode* slot = nullptr;
    EXPECT_EQ(grill->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
    ASSERT_EQ(slot, grill->m_pDragNode);
    EXPECT_FLOAT_EQ(grill->m_pDragNode->m_grabOffset.x, 0.0f);
    // The same lift as for a combiner plate: 0.08 for a picture 0.32 high plus 0.035, whichever
    // pointer is in use.
    EXPECT_FLOAT_EQ(grill->m_pDragNode->m_grabOffset.y, 0.08f + 0.035f) << "mouse " << mouse;
    // Place 1 showed a picture and an effect; only the effect is expected in this list.
    ASSERT_EQ(drag.m_effects.size(), 1u) << "mouse " << mouse;
    EXPECT_EQ(drag.m_effects.front().object, steam);
    grill->OnItemArrived(1);
    EXPECT_TRUE(drag.m_effects.empty()) << "back on its place";
  }
  g_bMousePointer = true;
  // Handed over: the next update lets the effects go.
  cooked();
  IItemNode* slot = nullptr;
  ASSERT_EQ(grill->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  ASSERT_FALSE(drag.m_effects.empty());
  // The state is set by hand to that of an item already handed over. The effects are not dropped
  // at once but by the next Update, whose pointer at (9, 9) is far from both places.
  drag.m_eNodeState = ITEM_NODE_USED;
  grill->Update({9.0f, 9.0f}, 0.01f);
  EXPECT_TRUE(drag.m_effects.empty());
}

} // namespace
