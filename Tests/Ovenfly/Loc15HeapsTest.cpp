/*
 * Checks two heaps that hand out portions by tap: cupcakes, where numbered pictures show how many
 * are left, and a batter bowl that works only while it is activated. Build creates a heap with a
 * zone around the origin, so a tap at (0, 0) starts a drag that fills slot. The tests then set the
 * portion count, the activation or the node's end state directly and read back pictures, sounds
 * and counts.
 */
#include "Src/Apparatus/Location15/ovLoc15Cupcakes.h"
#include "Src/Apparatus/Location15/ovLoc15Heap.h"
#include "Src/Game/ovApparatusNames.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Ovenfly/RestaurantKitchen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A heap at (0, 0) with a selection zone, a drag picture and, per kind, its
// own pictures.
class Loc15Heaps : public RestaurantKitchen<15> {
protected:
  template <class T>
  T* Build(const char* type, const char* ingredient)
  {
    LevelledIngredient(ingredient, 1, 0);
    Tools::ApparatusXml xml{{{"Name", type}, {"BaseIngredient", ingredient}}, {{"Ingredient", ingredient}}};
    Levels(xml, 1, {});
    T* heap = Create<T>(type, xml);
    heap->Unlock();
    Bind(heap, Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.0f, 0.0f}, {0.4f, 0.4f}));
    Bind(heap, Sprite({{"ApparatusPart", "DragableItem"}}, {}));
    return heap;
  }
  static void Bind(CApparatus* heap, L::IObject* object) { EXPECT_FALSE(heap->BindLayoutObject(object, nullptr)); }
  // One digit per picture in the order given, "1" for visible, so a whole row is compared at once.
  static std::string Shown(const std::vector<L::IObject*>& parts)
  {
    std::string shown;
    for (const L::IObject* part : parts)
      shown += part->IsVisible() ? "1" : "0";
    return shown;
  }
  IItemNode* slot = nullptr;
};

TEST_F(Loc15Heaps, CupcakePicturesFollowThePortionsByTheirNumber)
{
  auto* cupcakes = Build<CLoc15Cupcakes>("Loc15Cupcakes", "Cupcake");
  std::vector<L::IObject*> pictures;
  for (int n = 1; n <= 4; ++n) {
    pictures.push_back(Sprite({{"ApparatusPart", "HeapItem"}}, {{"PlaceNR", n}}));
    Bind(cupcakes, pictures.back());
  }
  // With 3 portions the pictures numbered 1 to 3 show and 4 is hidden. Taking a portion hides the
  // highest visible number, and returning it shows that same one.
  cupcakes->SetCupcakeCounts(3);
  cupcakes->RefreshVisuals();
  EXPECT_EQ(Shown(pictures), "1110");

  ASSERT_EQ(cupcakes->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(Shown(pictures), "1100") << "the take hides cupcake 3";
  cupcakes->ReturnPortion({0.0f, 0.0f});
  EXPECT_EQ(Shown(pictures), "1110") << "putting it back shows cupcake 3 again";

  // Portion 5 has no picture to hide, so the take gives null and leaves the row as it was.
  cupcakes->SetCupcakeCounts(5);
  cupcakes->RefreshVisuals();
  EXPECT_EQ(Shown(pictures), "1111");
  EXPECT_EQ(cupcakes->TakePortion(), nullptr) << "more portions than pictures";
  EXPECT_EQ(Shown(pictures), "1111");
}

TEST_F(Loc15Heaps, ABowlWorksOnlyWhileItsWaffleCookerActivatesIt)
{
  auto* bowl = Build<CLoc15Heap>("Loc15Heap", "Batter");
  std::vector<L::IObject*> table;
  for (const char* state : {"Idle", "Active"}) {
    table.push_back(Sprite({{"ApparatusPart", "TableIngredient"}, {"ApparatusState", state}}, {{"IngredientUpgrade", 0}}));
    Bind(bowl, table.back());
  }
  // The batter is set on the drag node at binding, before the bowl is activated or tapped.
  EXPECT_EQ(bowl->m_pDragNode->GetItemData().m_pOutputItem, location->FindIngredient("Batter"));
  struct Case {
    bool activated;
    int tap;
    const char* idleShown;
  };
  for (const Case& c : {Case{false, CApparatus::kTapNotHandled, "00"}, Case{true, CApparatus::kTapDragStarted, "10"}}) {
    // Set by hand in place of the waffle cooker; RefreshVisuals carries the flag over to the drag
    // node.
    bowl->m_bActivated = c.activated;
    bowl->RefreshVisuals();
    EXPECT_EQ(bowl->m_pDragNode->m_bActive, c.activated);
    bowl->RefreshIngredientParts(true);
    // The second picture is hidden here so that the comparison rests on the idle one: "00" for a
    // bowl switched off, "10" for one switched on.
    table[1]->SetVisible(false);
    EXPECT_EQ(Shown(table), c.idleShown) << c.activated;
    EXPECT_EQ(bowl->OnTap({0.0f, 0.0f}, &slot), c.tap) << c.activated;
  }
}

TEST_F(Loc15Heaps, ACarriedBatterPortionEndsWithoutBeingCountedOffTheBowl)
{
  auto* bowl = Build<CLoc15Heap>("Loc15Heap", "Batter");
  L::IObject* idle =
      Sprite({{"ApparatusPart", "TableIngredient"}, {"ApparatusState", "Idle"}}, {{"IngredientUpgrade", 0}});
  Bind(bowl, idle);
  GiveSound(*bowl, APPARATUS_SOUND_OBJ_DROPED);
  GiveSound(*bowl, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
  bowl->m_bActivated = true;
  bowl->RefreshVisuals();
  // Both counts start at 3, so a portion wrongly taken off would show as 2 after the first round.
  bowl->m_iPortions = bowl->m_iLevelPortions = 3;
  struct Case {
    int end;
    int drops;
    int returns;
    bool idleShown;
  };
  // A used portion plays the drop sound and leaves the idle stock hidden. A trashed one is silent
  // and a returned one plays its own sound; both bring the stock back.
  const Case cases[] = {{ITEM_NODE_USED, 1, 0, false}, {ITEM_NODE_TRASHED, 0, 0, true}, {ITEM_NODE_RETURNING, 0, 1, true}};
  for (const Case& c : cases) {
    gameSounds->played.clear();
    ASSERT_EQ(bowl->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapDragStarted) << c.end;
    ASSERT_EQ(slot, bowl->m_pDragNode);
    EXPECT_FALSE(idle->IsVisible()) << "the take hides the idle stock";
    CItemData& item = slot->GetItemData();
    item.m_eNodeState = c.end;
    // The bowl may have been switched off meanwhile: the portion still ends.
    bowl->m_pDragNode->m_bActive = false;
    bowl->m_pDragNode->m_bShown = false;
    // One update must bring the node back to idle from any of these ends, or the tap of the next
    // round would not start a drag.
    bowl->Update({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(item.m_eNodeState, ITEM_NODE_IDLE) << c.end;
    EXPECT_EQ(Plays(*bowl, APPARATUS_SOUND_OBJ_DROPED), c.drops) << c.end;
    EXPECT_EQ(Plays(*bowl, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS), c.returns) << c.end;
    EXPECT_EQ(idle->IsVisible(), c.idleShown) << c.end;
    EXPECT_EQ(bowl->m_iPortions, 3) << c.end;
    // The node was hidden to imitate the switched-off bowl; it is shown again for the next take.
    bowl->m_pDragNode->m_bShown = true;
  }
  // The bowl's node has no working state, so the update must stop with a fatal error instead of
  // ignoring it.
  bowl->m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_WORKING;
  SR_EXPECT_FATAL(bowl->Update({0.0f, 0.0f}, 0.1f), "BAD EItemNodeState");
}

} // namespace
