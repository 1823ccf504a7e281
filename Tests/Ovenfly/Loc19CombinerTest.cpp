/*
 * Sets up a taco board with one plate, drops carried ingredients on it and checks the pictures
 * shown, the preparations accepted and the event each drop sends. SetUp creates the combiner from
 * its XML, binds the zones and pictures and then taps the table, so a test starts with a tortilla
 * already on the plate. Carry makes the dragged node that goes to OnPointerUp, and Shown reads the
 * result back from the plate's own records. Drops within a test build on the same plate.
 */
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/Location19/ovLoc19Combiner.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/Loc19Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A taco board of one plate at the origin: tortillas from the table stock
// below it, then beans (TypeID 1), chicken (TypeID 2, expected grilled) and
// lettuce (no type). The plate has a picture of beans and of chicken for
// each type, and one of lettuce without a type.
class Loc19Combiners : public Loc19Kitchen {
protected:
  void SetUp() override
  {
    Loc19Kitchen::SetUp();
    tortilla = LevelledIngredient("Tortilla", 1, 0);
    beans = LevelledIngredient("Beans", 1, 1);
    chicken = LevelledIngredient("Chicken", 1, 2);
    lettuce = LevelledIngredient("Lettuce", 1, 3);
    CDish* taco = Dish("Taco", {tortilla, beans, chicken, lettuce});
    // Index 2 is the chicken, counting from the tortilla at 0. This alone decides that plain
    // chicken is refused and grilled chicken taken.
    taco->m_components[2].condition = ITEM_CONDITION_GRILLED;
    location->m_dishIndices.Insert(0, "Taco");
    Tools::ApparatusXml xml{{{"Name", "TacoBoard"}, {"BaseIngredient", "Tortilla"}}, {{"Dish", "Taco"}}};
    // Cheese is listed without a TypeID and must read back as 0, while lettuce is left out and
    // gets no entry.
    xml.extra = {{"TypeIds",
                  {},
                  {{"Ingredient", {{"Name", "Beans"}, {"TypeID", "1"}}, {}, {}},
                   {"Ingredient", {{"Name", "Chicken"}, {"TypeID", "2"}}, {}, {}},
                   {"Ingredient", {{"Name", "Cheese"}}, {}, {}}},
                  {}}};
    Levels(xml, 1, {{"PlaceCount", "1"}});
    combiner = Create<CLoc19Combiner>("Loc19Combiner", xml);
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kTable, {1.0f, 0.3f}));
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}, {0.0f, 0.0f}, {0.4f, 0.4f}));
    Picture("Tortilla", -1, "Bottom");
    // Keys join name and type, as in "Beans2". With both types bound for both ingredients, a wrong
    // plate type shows the wrong picture.
    for (const char* name : {"Beans", "Chicken"})
      for (int type : {1, 2})
        pictures[std::string(name) + std::to_string(type)] = Picture(name, type);
    pictures["Lettuce"] = Picture("Lettuce", -1);
    combiner->RefreshVisuals();
    combiner->ResetAll();
    shelf = Add(new CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without the
    // tortilla.
    ASSERT_EQ(combiner->OnTap(kTable, &slot), CApparatus::kTapUsed) << "a tortilla on the plate";
  }
  void TearDown() override
  {
    carried.reset();
    Loc19Kitchen::TearDown();
  }

  // False is also the answer for objects the combiner goes on to use, so it does not mean a
  // refusal.
  void Bind(L::IObject* object) { EXPECT_FALSE(combiner->BindLayoutObject(object, nullptr)); }
  L::IObject* Picture(const char* ingredient, int type, const char* part = nullptr)
  {
    std::vector<std::pair<const char*, const char*>> texts = {
        {"ApparatusPart", "Output"}, {"Ingredient_Loc19", ingredient}, {"IngredientCondition", "Raw"}};
    if (part)
      texts.push_back({"IngredientPart", part});
    std::vector<std::pair<const char*, int>> ints = {{"PlaceNR", 1}};
    if (type != -1)
      ints.push_back({"IngredientTypeID", type});
    L::IObject* picture = Sprite(texts, ints);
    Bind(picture);
    return picture;
  }
  // Reads the flag in the plate's record, not the sprite. A picture without a record fails the
  // test and does not pass for a hidden one.
  bool Shown(const char* picture)
  {
    for (const SItemObject* record : combiner->FindPlate(1)->GetItemData().m_objects)
      if (record->object == pictures[picture])
        return record->visible;
    ADD_FAILURE() << picture;
    return false;
  }
  // Replaces the node of the call before, so an older reference must not be kept. The preparation
  // goes on the node and on each held record; SetOutputItem comes first because the loop reaches
  // only records present by then.
  CItemNode& Carry(COutputItem* item, int preparation = ITEM_CONDITION_NONE)
  {
    carried = std::make_unique<CItemNode>("Carried", shelf, true);
    CItemData& data = carried->GetItemData();
    data.SetOutputItem(item, true);
    data.m_eCondition = preparation;
    for (SItemRecord& held : data.m_held)
      held.condition = preparation;
    data.m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_bActive = carried->m_bShown = true;
    return *carried;
  }

  static constexpr Vector2 kTable{0.0f, -0.6f};
  CIngredient* tortilla = nullptr;
  CIngredient* beans = nullptr;
  CIngredient* chicken = nullptr;
  CIngredient* lettuce = nullptr;
  CLoc19Combiner* combiner = nullptr;
  CApparatus* shelf = nullptr;
  std::map<std::string, L::IObject*> pictures;
  std::unique_ptr<CItemNode> carried;
  IItemNode* slot = nullptr;
};

TEST_F(Loc19Combiners, ThePlateShowsThePicturesOfItsLargestType)
{
  EXPECT_EQ(combiner->m_mTypeIds, (std::map<std::string, int>{{"Beans", 1}, {"Chicken", 2}, {"Cheese", 0}}));
  CItemData& plate = combiner->FindPlate(1)->GetItemData();
  EXPECT_EQ(combiner->PlateType(plate), 1) << "no typed ingredient yet";

  struct Step {
    COutputItem* item;
    int preparation;
    int type;
    const char* shown; // beans 1, beans 2, chicken 1, chicken 2, lettuce
  };
  // Lettuce has no type, so the plate stays at 1. Beans of type 1 add "Beans1". Chicken of type 2
  // raises the plate to 2, which also swaps the beans already there from "Beans1" to "Beans2":
  // "10001" becomes "01011".
  const Step steps[] = {
      {lettuce, ITEM_CONDITION_NONE, 1, "00001"},
      {beans, ITEM_CONDITION_NONE, 1, "10001"},
      {chicken, ITEM_CONDITION_GRILLED, 2, "01011"},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(combiner->OnPointerUp({0.0f, 0.0f}, &Carry(step.item, step.preparation))) << step.item->GetName();
    EXPECT_EQ(combiner->PlateType(plate), step.type) << step.item->GetName();
    std::string shown;
    for (const char* name : {"Beans1", "Beans2", "Chicken1", "Chicken2", "Lettuce"})
      shown += Shown(name) ? "1" : "0";
    EXPECT_EQ(shown, step.shown) << "after " << step.item->GetName();
    EXPECT_EQ(events.sent.back(),
              (SentEvent{int(EUserEventType::CombinedIngredient), "TacoBoard", step.item->GetName(), 1}));
  }
}

TEST_F(Loc19Combiners, AnItemInAnotherPreparationThanThePlateExpectsIsRefused)
{
  struct Case {
    COutputItem* item;
    int preparation;
    bool taken;
  };
  // The preparation must match exactly: beans expected plain are refused when grilled. The
  // refusals come first on the same plate, so the last two rows also show that a refused item
  // leaves its component open.
  const Case cases[] = {
      {chicken, ITEM_CONDITION_NONE, false},
      {beans, ITEM_CONDITION_GRILLED, false},
      {chicken, ITEM_CONDITION_GRILLED, true},
      {beans, ITEM_CONDITION_NONE, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(combiner->OnPointerUp({0.0f, 0.0f}, &Carry(c.item, c.preparation)), c.taken)
        << c.item->GetName() << " prepared " << c.preparation;
}

} // namespace
