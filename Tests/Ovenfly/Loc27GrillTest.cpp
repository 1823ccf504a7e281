/*
 * Tests restaurant 27's grill: its upgrade effects, the lift of a dragged item, the sounds of the
 * source appliance and the count of grilled food. Grilled puts one ingredient on place 1 at a
 * chosen stage, and StartDrag then lifts it into the drag node, so a test calls them in that
 * order. The effects are bound first and shown only by a later RefreshPresentation for the current
 * level. Counting is the one part that runs the cooking time through Update.
 */
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Platform/Particles/Particles.h"
#include "Src/Apparatus/Location27/ovLoc27Grill.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 27's grill of two places at y 0.5 and two levels, grilling the
// mackerel, potato and pita a shelf supplies for 2 s.
class Loc27Grills : public GrillPlateKitchen<CLoc27Grill> {
protected:
  void SetUp() override
  {
    GrillPlateKitchen::SetUp();
    game->m_iCurrentLocation = 27;
    MakeGrill("Loc27Grill", 2);
    // The shelf counts as the source of mackerel only. That is why mackerel sounds on it below and
    // pita stays silent, though both nodes are carried from the shelf.
    shelf->m_pcBaseIngredient = ingredients["Mackerel"];
    for (int id : {APPARATUS_SOUND_FINISHED, APPARATUS_SOUND_OBJ_PICKED_UP, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS})
      GiveSound(*shelf, id);
  }
  // The ingredient grilled to that stage on place 1.
  void Grilled(const char* name, int stage)
  {
    // The reset empties place 1, so Grilled can be called again within a test.
    grill->ResetAll();
    ASSERT_TRUE(grill->ReceiveItemNode(Carried(shelf, ingredients[name])));
    // The stage is written directly and no time passes, so nothing that happens on the way to it,
    // such as counting, takes place here.
    Place(1).GetItemData().m_iCookStage = stage;
  }
  // A picture the drag node shows for a cooked ingredient of that name (none:
  // a picture naming no ingredient).
  void DragPicture(const char* ingredient, float height)
  {
    std::vector<std::pair<const char*, const char*>> texts = {{"IngredientCondition", "Cooked"}};
    // A null name leaves the ingredient text out altogether, which makes the picture one that no
    // ingredient matches.
    if (ingredient)
      texts.push_back({"Ingredient_Loc27", ingredient});
    L::CSpriteObject* sprite = Sprite(texts, {{"IngredientUpgrade", 0}}, {}, {0.1f, height});
    grill->m_pDragNode->GetItemData().m_objects.push_back(new SItemObject(false, sprite, 1, {}, {1.0f, 1.0f}, 0.0f));
  }
  IItemNode* StartDrag()
  {
    IItemNode* slot = nullptr;
    // The slot starts as null, so a caller sees null if StartDragItem does not fill it in.
    grill->StartDragItem(&Place(1), Spot(1), &slot);
    return slot;
  }
};

TEST_F(Loc27Grills, OnlyEffectsOfOneLevelWithoutARestaurantPartAreUpgradeEffects)
{
  L::CEffectObject* levelZero = Effect({}, {{"ApparatusUpgrade", 0}});
  L::CEffectObject* levelOne = Effect({{"LocationPart", ""}}, {{"ApparatusUpgrade", 1}});
  L::CEffectObject* everyLevel = Effect({}, {{"ApparatusUpgrade", -1}});
  L::CEffectObject* restaurantPart = Effect({{"LocationPart", "Floor"}}, {{"ApparatusUpgrade", 0}});
  // All four start visible, so the hidden state expected of the first two must come from binding,
  // as must their loop flag.
  for (L::CEffectObject* effect : {levelZero, levelOne, everyLevel, restaurantPart}) {
    effect->SetVisible(true);
    EXPECT_FALSE(grill->BindLayoutObject(effect, nullptr));
  }
  EXPECT_EQ(grill->m_vecUpgradeEffects, (std::vector<L::IObject*>{levelZero, levelOne}));
  for (L::CEffectObject* effect : {levelZero, levelOne}) {
    EXPECT_FALSE(effect->IsVisible()) << "hidden until a refresh";
    EXPECT_TRUE(effect->m_pLoop->GetValue());
  }
  // Effects for every level (-1) or for a restaurant part are left as they were: still visible and
  // not set to loop.
  EXPECT_TRUE(everyLevel->IsVisible());
  EXPECT_FALSE(everyLevel->m_pLoop->GetValue());
}

TEST_F(Loc27Grills, EachRefreshShowsTheLevelsEffectsFromRandomPointsOfTheirInterval)
{
  std::vector<L::CEffectObject*> effects = {Effect({}, {{"ApparatusUpgrade", 0}}), Effect({}, {{"ApparatusUpgrade", 0}}),
                                            Effect({}, {{"ApparatusUpgrade", 1}})};
  for (L::CEffectObject* effect : effects)
    grill->BindLayoutObject(effect, nullptr);
  // A fixed seed makes the random start points the same on each run with the same C library.
  std::srand(27);
  struct Case {
    int level;
    std::string shown;
  };
  // Each digit stands for one effect in binding order. Returning to level 0 at the end shows that
  // effects hidden by level 1 come back.
  for (const Case& c : {Case{0, "110"}, Case{1, "001"}, Case{0, "110"}}) {
    grill->SetUpgradeLevel(c.level, true);
    grill->RefreshPresentation();
    std::string shown;
    std::vector<double> positions;
    for (L::CEffectObject* effect : effects) {
      shown += effect->IsVisible() ? '1' : '0';
      if (!effect->IsVisible())
        continue;
      EXPECT_TRUE(Playing(effect)) << c.level;
      positions.push_back(Platform::Particles::Magic_GetPosition(effect->GetEmitter()->m_iHandle));
    }
    EXPECT_EQ(shown, c.shown) << c.level;
    for (double position : positions) {
      EXPECT_GE(position, 0.0);
      EXPECT_LE(position, 1000.0);
    }
    // Only level 0 has two effects to compare; level 1 shows a single one.
    if (positions.size() == 2) {
      EXPECT_NE(positions[0], positions[1]) << "two effects of one level do not pulse together";
    }
  }
  // Only shown effects run on.
  const double before = Platform::Particles::Magic_GetPosition(effects[2]->GetEmitter()->m_iHandle);
  // The loop above ended at level 0, so the third effect is hidden and its position must not move
  // during this 0.1 s.
  grill->Update({9.0f, 9.0f}, 0.1f);
  EXPECT_EQ(Platform::Particles::Magic_GetPosition(effects[2]->GetEmitter()->m_iHandle), before);
}

TEST_F(Loc27Grills, ADragIsLiftedByItsIngredientPictureAlone)
{
  struct Case {
    const char* ingredient;
    float height, lift;
  };
  // The lifts fit a quarter of the picture's height kept between 0.065 and 0.09: 0.32 gives 0.08,
  // while 0.2 would give 0.05 and is raised, and 0.8 would give 0.2 and is cut. A picture that
  // names no ingredient gives no lift.
  const Case cases[] = {
      {"Mackerel", 0.2f, 0.065f}, {"Mackerel", 0.32f, 0.08f}, {"Mackerel", 0.8f, 0.09f}, {nullptr, 0.32f, 0.0f}};
  for (const Case& c : cases) {
    for (bool mouse : {true, false}) {
      Grilled("Mackerel", 2);
      CItemData& drag = grill->m_pDragNode->GetItemData();
      // Whatever the drag node already shows is removed, so the picture added next is the only one
      // that can set the lift.
      for (SItemObject* record : drag.m_objects)
        delete record;
      drag.m_objects.clear();
      DragPicture(c.ingredient, c.height);
      g_bMousePointer = mouse;
      IItemNode* slot = StartDrag();
      ASSERT_EQ(slot, grill->m_pDragNode);
      EXPECT_FLOAT_EQ(grill->m_pDragNode->m_grabOffset.x, 0.0f);
      EXPECT_FLOAT_EQ(grill->m_pDragNode->m_grabOffset.y, c.lift)
          << (c.ingredient ? c.ingredient : "none") << " " << c.height << " mouse " << mouse;
    }
  }
  // The inner loop ends on touch, so the global flag is put back here.
  g_bMousePointer = true;
  EXPECT_EQ(events.Ids().back(), int(EUserEventType::DragStarted));
}

TEST_F(Loc27Grills, ItemsSoundOnTheApplianceTheyCameFrom)
{
  Grilled("Mackerel", 1);
  // The place goes from stage 1 to stage 2, and reaching that stage plays the finished sound.
  grill->UpdatePlace(&Place(1), 2);
  EXPECT_EQ(Plays(*shelf, APPARATUS_SOUND_FINISHED), 1) << "done";
  StartDrag();
  EXPECT_EQ(Plays(*shelf, APPARATUS_SOUND_OBJ_PICKED_UP), 1) << "picked up";
  // The item flies back to place 1, which has a sound of its own, different from the one for
  // picking up.
  grill->OnItemArrived(1);
  EXPECT_EQ(Plays(*shelf, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS), 1) << "flown back";

  // Pita comes from no appliance: silent, and the drag still starts.
  Grilled("Pita", 2);
  grill->UpdatePlace(&Place(1), 2);
  EXPECT_EQ(StartDrag(), grill->m_pDragNode);
  // Both counts still stand at 1 from the mackerel, so the pita added nothing.
  EXPECT_EQ(Plays(*shelf, APPARATUS_SOUND_FINISHED), 1);
  EXPECT_EQ(Plays(*shelf, APPARATUS_SOUND_OBJ_PICKED_UP), 1);
}

TEST_F(Loc27Grills, RestaurantTwentySevenCountsItsGrilledFoodByNameWithoutCase)
{
  struct Case {
    int restaurant;
    const char* name;
    float counted;
  };
  CIngredient* shouted = LevelledIngredient("POTATO", 1, 3);
  ingredients["POTATO"] = shouted;
  // The new ingredient becomes a component of the dish before Grilled asks the grill to take it.
  plate->m_components.push_back({shouted});
  // Mackerel and the potato written in capitals add 0.3, pita adds 0.2, and the same mackerel in
  // restaurant 20 adds nothing.
  const Case cases[] = {{27, "Mackerel", 0.3f}, {27, "POTATO", 0.3f}, {27, "Pita", 0.2f}, {20, "Mackerel", 0.0f}};
  for (const Case& c : cases) {
    game->m_iCurrentLocation = c.restaurant;
    // The counter is shared by the rows, so it starts from zero in each.
    Block().kitchenCounter = 0.0f;
    Grilled(c.name, 0);
    // Five updates of 0.5 s make 2.5 s, enough to pass the 2 s of grilling; the stage check below
    // confirms that the food was done when the counter is read.
    for (int n = 0; n < 5; ++n)
      grill->Update({9.0f, 9.0f}, 0.5f);
    ASSERT_EQ(Place(1).GetItemData().m_iCookStage, 2) << c.name;
    EXPECT_FLOAT_EQ(Block().kitchenCounter, c.counted) << c.restaurant << " " << c.name;
  }
}

} // namespace
