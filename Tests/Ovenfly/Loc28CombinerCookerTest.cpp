/*
 * A plate combiner and a two-place cooker share one fixture here. The combiner tests put pictures
 * on a plate and on the drag node, then check what PickUpItem and MoveItem carry from one to the
 * other. The cooker tests tap its wide zone and its places, step time with Update, and check which
 * places are loaded and when an item can be dragged. The last tests check the positions
 * GetPartPosition gives for a missing zone and for table pictures.
 */
#include <string>
#include <vector>

#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/Location28/ovLoc28Combiner.h"
#include "Src/Apparatus/Location28/ovLoc28Cooker.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/Loc28Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// There is no set-up of its own: each test builds the appliance it needs, and the tests that loop
// over cases build a new one each time, so nothing is left over from the case before.
class Loc28CombinerCooker : public Loc28Kitchen {
protected:
  // A plate combiner of one plate; its pictures and the drag node's are
  // separate objects.
  CLoc28Combiner* Combiner()
  {
    Tools::ApparatusXml xml{{{"Name", "Plates"}, {"BaseIngredient", "Soy"}}, {{"Ingredient", "Tofu"}}};
    Levels(xml, 1, {{"PlaceCount", "1"}});
    return Create<CLoc28Combiner>("Loc28Combiner", xml);
  }
  // A picture of an ingredient ("" none) and level (-1 none) on the item.
  SItemObject* Picture(CItemData& item, const char* ingredient, int level)
  {
    std::vector<std::pair<const char*, const char*>> texts;
    // A property that is not wanted is left off the sprite altogether, so a picture without an
    // ingredient differs from one that names another ingredient.
    if (*ingredient)
      texts.push_back({"Ingredient_Loc28", ingredient});
    std::vector<std::pair<const char*, int>> ints;
    if (level != -1)
      ints.push_back({"IngredientUpgrade", level});
    item.ShowIngredientObject(Sprite(texts, ints));
    // The new picture is expected at the end of the item's list. The pointer refers to the item's
    // own entry, so the caller must not delete it.
    return item.m_objects.back();
  }
  // A cooker of two places at (-0.5, 0.5) and (0.5, 0.5) cooking 2 s; the
  // appliance-wide zone, when given, covers place 1 and the body at (0, 0).
  CLoc28Cooker* Cooker(bool zone)
  {
    Tools::ApparatusXml xml{{{"Name", "Wok"}, {"BaseIngredient", "Tofu"}}, {{"Ingredient", "Tofu"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "9"}});
    auto* cooker = Create<CLoc28Cooker>("Loc28Cooker", xml);
    if (zone) {
      // The three corners form a triangle with its slanted side from (0.3, -0.2) to (-1, 1). At x
      // -0.5 that side is at about y 0.54, so place 1 at y 0.5 is just inside; at x 0 it is at
      // about 0.08, so the body is inside too. Place 2 lies outside.
      L::CDummyObject* wide = TapZone(kBody, {{"ApparatusPart", "SelectionZone"}}, -1,
                                      {{{-1.0f, -0.2f}, {0.3f, -0.2f}, {-1.0f, 1.0f}}});
      cooker->BindLayoutObject(wide, nullptr);
    }
    for (int place = 1; place <= 2; ++place) {
      cooker->BindLayoutObject(TapZone(Spot(place), {{"ApparatusPart", "SelectionZone"}}, place), nullptr);
      // Each place gets a raw and a cooked picture, so it has one to show at either stage.
      for (const char* condition : {"Raw", "Cooked"})
        cooker->BindLayoutObject(Sprite({{"ApparatusPart", "Output"}, {"IngredientCondition", condition}, {"Ingredient_Loc28", "Tofu"}},
                                        {{"PlaceNR", place}}, Spot(place), {0.3f, 0.3f}),
                                 nullptr);
    }
    cooker->RefreshVisuals();
    cooker->ResetAll();
    return cooker;
  }
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  static std::string Loaded(const CLoc28Cooker* cooker)
  {
    // One character stands for each place in list order, so "10" means that only the first place
    // is loaded.
    std::string loaded;
    for (const CItemNode* node : cooker->m_lPlaceNodes)
      loaded += node->m_bActive ? "1" : "0";
    return loaded;
  }

  static constexpr Vector2 kBody{0.0f, 0.0f};
};

TEST_F(Loc28CombinerCooker, APickUpLendsTheSelectedPlatePicturesPlacesToTheirMatches)
{
  struct Case {
    const char* name;
    const char* plateIngredient;
    int plateLevel;
    bool selected;
    const char* dragIngredient;
    int dragLevel;
    bool lent;
  };
  // Only a selected plate picture with the same ingredient and level lends its place. Two pictures
  // that both name no ingredient count as equal, so the third case matches on level alone.
  const Case cases[] = {
      {"same ingredient and level", "Tofu", 0, true, "Tofu", 0, true},
      {"not selected", "Tofu", 0, false, "Tofu", 0, false},
      {"neither named, same level", "", 1, true, "", 1, true},
      {"another level", "Tofu", 0, true, "Tofu", 1, false},
      {"another ingredient", "Tofu", 0, true, "Soy", 0, false},
  };
  for (const Case& c : cases) {
    CLoc28Combiner* combiner = Combiner();
    CItemNode* plate = combiner->m_lPlates.front();
    SItemObject* onPlate = Picture(plate->GetItemData(), c.plateIngredient, c.plateLevel);
    onPlate->visible = c.selected;
    // The plate's and the drag's pictures start at different points, so the position after the
    // pick-up shows whether it was lent or kept.
    onPlate->drawnPosition = onPlate->basePosition = {0.25f, 0.75f};
    SItemObject* carried = Picture(combiner->m_pcKindDragNode->GetItemData(), c.dragIngredient, c.dragLevel);
    carried->drawnPosition = carried->basePosition = {-1.0f, -1.0f};
    plate->GetItemData().SetOutputItem(tofu, true);
    combiner->PickUpItem(plate);
    const Vector2 expected = c.lent ? Vector2{0.25f, 0.75f} : Vector2{-1.0f, -1.0f};
    // One coordinate is read from the drawn position and the other from the base position, so both
    // have to be copied.
    EXPECT_FLOAT_EQ(carried->drawnPosition.x, expected.x) << c.name;
    EXPECT_FLOAT_EQ(carried->basePosition.y, expected.y) << c.name;
  }
}

TEST_F(Loc28CombinerCooker, AMoveSelectsTheTargetPicturesOfTheCarriedIngredients)
{
  CLoc28Combiner* combiner = Combiner();
  CItemNode* plate = combiner->m_lPlates.front();
  CItemData& drag = combiner->m_pcKindDragNode->GetItemData();
  // The drag shows tofu and hides soy, and the item it carries is tofu. After the move the plate's
  // own pictures must show the same choice.
  Picture(drag, "Tofu", 0)->visible = true;
  Picture(drag, "Soy", 0)->visible = false;
  SItemObject* tofuOnPlate = Picture(plate->GetItemData(), "Tofu", 0);
  SItemObject* soyOnPlate = Picture(plate->GetItemData(), "Soy", 0);
  drag.SetOutputItem(tofu, true);
  combiner->MoveItem(combiner->m_pcKindDragNode, plate);
  EXPECT_TRUE(tofuOnPlate->visible);
  EXPECT_FALSE(soyOnPlate->visible);
}

TEST_F(Loc28CombinerCooker, TheZoneCooksOnTheFirstFreePlaceUntilAllAreBusy)
{
  CLoc28Cooker* cooker = Cooker(true);
  struct Step {
    int result;
    const char* loaded;
  };
  // Two taps fill places 1 and 2 in turn. The third finds none free and is not handled, so it can
  // pass on to something else.
  for (const Step& step : {Step{CApparatus::kTapUsed, "10"}, Step{CApparatus::kTapUsed, "11"},
                           Step{CApparatus::kTapNotHandled, "11"}})
    EXPECT_EQ(cooker->OnTap(kBody, nullptr), step.result) << step.loaded;
  EXPECT_EQ(Loaded(cooker), "11");
  // Loading a place puts nothing into the used list of the tasks.
  EXPECT_TRUE(tasks->used.empty());
}

TEST_F(Loc28CombinerCooker, ARawItemIsNeverDraggedButACookedOneIs)
{
  CLoc28Cooker* cooker = Cooker(true);
  ASSERT_EQ(cooker->OnTap(kBody, nullptr), CApparatus::kTapUsed);
  // Place 1 holds a raw item under the zone: the tap falls through and
  // loads place 2.
  IItemNode* slot = nullptr;
  EXPECT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapUsed);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(Loaded(cooker), "11");
  // Six steps of 0.5 s make 3 s, past the 2 s of cooking and well short of the 9 s burn time, so
  // the item is cooked and not burnt.
  for (int step = 0; step < 6; ++step)
    cooker->Update({9.0f, 9.0f}, 0.5f);
  ASSERT_EQ(cooker->FindPlaceNode(1)->GetItemData().m_iCookStage, 2);
  EXPECT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, cooker->m_pDragNode);
}

TEST_F(Loc28CombinerCooker, ACookerWithoutItsZoneIsNeverHit)
{
  // The places still have their zones and pictures; only the wide zone is missing, and that alone
  // makes the hit test and the tap fail.
  CLoc28Cooker* cooker = Cooker(false);
  EXPECT_FALSE(cooker->HitTest(kBody));
  EXPECT_EQ(cooker->OnTap(kBody, nullptr), CApparatus::kTapNotHandled);
  EXPECT_EQ(Loaded(cooker), "00");
  // The place number -1 asks for the part that belongs to no place. As none is bound, the position
  // comes back as zero.
  const Vector2 none = cooker->GetPartPosition("SelectionZone", -1);
  EXPECT_FLOAT_EQ(none.x + none.y, 0.0f);
}

TEST_F(Loc28CombinerCooker, TheTableIngredientIsTheFirstPartThatFits)
{
  struct Part {
    std::vector<std::pair<const char*, int>> levels;
    Vector2 at;
  };
  struct Case {
    const char* name;
    std::vector<Part> parts; // in list order
    Vector2 expected;
  };
  // A level that a part does not name never rules it out. In the first case the part without
  // levels wins by coming first, although the second names the right level. In the last case the
  // ingredient's level is wrong, so the part is dropped even though the appliance's level fits,
  // and the zero position comes back.
  const Case cases[] = {
      {"no level fits at once", {{{}, {1.0f, 0.0f}}, {{{"IngredientUpgrade", 0}}, {2.0f, 0.0f}}}, {1.0f, 0.0f}},
      {"the ingredient's level", {{{{"IngredientUpgrade", 1}}, {1.0f, 0.0f}}, {{{"IngredientUpgrade", 0}}, {2.0f, 0.0f}}},
       {2.0f, 0.0f}},
      {"the appliance's level",
       {{{{"ApparatusUpgrade", 1}}, {1.0f, 0.0f}}, {{{"ApparatusUpgrade", 0}}, {3.0f, 0.0f}}},
       {3.0f, 0.0f}},
      {"the ingredient's level wins over the appliance's",
       {{{{"IngredientUpgrade", 1}, {"ApparatusUpgrade", 0}}, {1.0f, 0.0f}}},
       {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    CLoc28Cooker* cooker = Cooker(true);
    // The list is filled directly, so its order is exactly that of the case, which decides between
    // parts that both fit.
    cooker->m_lTableIngredientParts.clear();
    for (const Part& part : c.parts)
      cooker->m_lTableIngredientParts.push_back(Sprite({{"ApparatusPart", "TableIngredient"}}, part.levels, part.at));
    const Vector2 at = cooker->GetPartPosition("TableIngredient", -1);
    EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.name;
    EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.name;
  }
}

} // namespace
