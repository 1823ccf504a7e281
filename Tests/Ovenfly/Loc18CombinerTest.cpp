/*
 * Checks how the location 18 combiner stacks the ingredient pictures of a pizza and which carried
 * items its plate accepts. SetUp binds the zones and one picture per ingredient, then taps the
 * table zone so that each case starts with dough on the plate. Ingredients arrive either through
 * AddIngredient, where the case picks the stacking mode, or through OnPointerUp as a player's
 * drop, and Shown reads back which pictures are visible.
 */
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/Location18/ovLoc18Combiner.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/Loc18Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A pizza board of one plate at the origin: dough from the table stock
// (layer 0), then sauce (layer 1), cheese (layer 2) and basil (no layer).
class Loc18Combiners : public Loc18Kitchen {
protected:
  void SetUp() override
  {
    Loc18Kitchen::SetUp();
    dough = LevelledIngredient("Dough", 1, 0);
    sauce = LevelledIngredient("Sauce", 1, 1);
    cheese = LevelledIngredient("Cheese", 1, 2);
    basil = LevelledIngredient("Basil", 1, 3);
    pizza = Dish("Pizza", {dough, sauce, cheese, basil});
    location->m_dishIndices.Insert(0, "Pizza");
    Tools::ApparatusXml xml{{{"Name", "PizzaBoard"}, {"BaseIngredient", "Dough"}}, {{"Dish", "Pizza"}}};
    Levels(xml, 1, {{"PlaceCount", "1"}});
    combiner = Create<CLoc18Combiner>("Loc18Combiner", xml);
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kTable, {1.0f, 0.3f}));
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}, {0.0f, 0.0f}, {0.4f, 0.4f}));
    pictures = {Picture("Dough", 0), Picture("Sauce", 1), Picture("Cheese", 2), Picture("Basil", -1)};
    combiner->RefreshVisuals();
    combiner->ResetAll();
    shelf = Add(new CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
    ASSERT_EQ(combiner->OnTap(kTable, &slot), CApparatus::kTapUsed) << "dough on the plate";
  }
  void TearDown() override
  {
    // The carried node points to the shelf, so it has to go before the base fixture removes the
    // kitchen.
    carried.reset();
    Loc18Kitchen::TearDown();
  }

  void Bind(L::IObject* object) { EXPECT_FALSE(combiner->BindLayoutObject(object, nullptr)); }
  L::IObject* Picture(const char* ingredient, int type)
  {
    std::vector<std::pair<const char*, int>> ints = {{"PlaceNR", 1}, {"IngredientUpgrade", 0}};
    // Type -1 leaves the layer property out altogether, which is how the basil gets no layer.
    if (type != -1)
      ints.push_back({"IngredientTypeID", type});
    L::IObject* picture = Sprite(
        {{"ApparatusPart", "Output"}, {"Ingredient_Loc18", ingredient}, {"IngredientCondition", "Raw"}}, ints);
    Bind(picture);
    return picture;
  }
  // Dough, sauce, cheese and basil as "1" shown or "0" not.
  std::string Shown()
  {
    // The digits follow the order of the pictures member. A picture without a record on the plate
    // adds no digit, so a missing binding shows up as a string that is too short.
    std::string shown;
    for (L::IObject* picture : pictures)
      for (const SItemObject* record : combiner->FindPlate(1)->GetItemData().m_objects)
        if (record->object == picture)
          shown += record->visible ? "1" : "0";
    return shown;
  }
  CItemNode& Carry(COutputItem* item)
  {
    // Each call replaces the node, so a reference from an earlier Carry no longer holds.
    carried = std::make_unique<CItemNode>("Carried", shelf, true);
    CItemData& data = carried->GetItemData();
    data.SetOutputItem(item, true);
    data.m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_bActive = carried->m_bShown = true;
    return *carried;
  }

  static constexpr Vector2 kTable{0.0f, -0.6f};
  CIngredient* dough = nullptr;
  CIngredient* sauce = nullptr;
  CIngredient* cheese = nullptr;
  CIngredient* basil = nullptr;
  CDish* pizza = nullptr;
  CLoc18Combiner* combiner = nullptr;
  CApparatus* shelf = nullptr;
  std::vector<L::IObject*> pictures;
  std::unique_ptr<CItemNode> carried;
  IItemNode* slot = nullptr;
};

TEST_F(Loc18Combiners, AHigherLayerCoversTheLowerOnesInBothStackingModes)
{
  EXPECT_EQ(Shown(), "1000") << "the dough alone";
  struct Step {
    COutputItem* item;
    int mode;
    const char* shown; // dough, sauce, cheese, basil
  };
  // Any order (-1): a layer at or above the top shows and covers the lower
  // ones. Mode 1: only a layer equal to the top shows.
  const Step steps[] = {
      {sauce, 1, "1000"},
      {basil, 1, "1001"},
      {sauce, -1, "0101"},
      {cheese, -1, "0011"},
  };
  // Starting from dough at layer 0, sauce in mode 1 stays hidden because 1 is not 0. Basil has no
  // layer, so it shows and covers nothing. Sauce in mode -1 shows, since 1 is above 0, and hides
  // the dough; cheese at 2 then hides the sauce, while the basil stays.
  for (const Step& step : steps) {
    combiner->AddIngredient(combiner->FindPlate(1), SItemRecord{step.item, ITEM_CONDITION_NONE, step.mode, 0, 0.3f, 0.0f});
    EXPECT_EQ(Shown(), step.shown) << step.item->GetName() << " mode " << step.mode;
    // The event goes out for the hidden sauce of the first step too: stacking decides what is
    // drawn, not whether the ingredient was combined.
    EXPECT_EQ(events.sent.back(),
              (SentEvent{int(EUserEventType::CombinedIngredient), "PizzaBoard", step.item->GetName(), 1}));
  }
}

TEST_F(Loc18Combiners, APlateTakesIngredientsButNeverADish)
{
  EXPECT_FALSE(combiner->OnPointerUp({0.0f, 0.0f}, &Carry(pizza))) << "a dish";
  EXPECT_FALSE(combiner->OnPointerUp({0.0f, 2.0f}, &Carry(sauce))) << "beside the plate";
  EXPECT_TRUE(combiner->OnPointerUp({0.0f, 0.0f}, &Carry(sauce)));
  // The dropped sauce hides the dough, as mode -1 does in the case above.
  EXPECT_EQ(Shown(), "0100");
}

} // namespace
