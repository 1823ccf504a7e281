/*
 * Checks which pictures a rice table shows when an ingredient is added to its plate. A table of
 * lettered pictures is bound to a newly created combiner for each case, then AddIngredient is
 * called directly on the plate and the visible letters are compared with the expected ones. The
 * choice depends on the type id set in the candidate dish, on the ingredient's own condition and
 * type id, and on its upgrade level. Each addition must also send one event.
 */
#include <string>

#include "Src/Apparatus/Location20/ovLoc20Combiner.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
namespace L = Ulmara::Layout;


// A rice table of one plate whose pictures are pineapple and shrimp
// variants, each marked with a letter: its condition, type id and level.
class Loc20Combiners : public Loc20Kitchen {
protected:
  // One bound picture and the letter that stands for it in the expected strings. An upgrade of -1
  // fits whatever level the ingredient has, as case two shows with level 1.
  struct Picture {
    char mark;
    const char* ingredient;
    const char* condition;
    int typeId;
    int upgrade;
  };
  static constexpr Picture kPictures[] = {
      {'A', "Pineapple", "", 1, -1},        {'B', "Pineapple", "Raw", 2, -1},      {'C', "Pineapple", "Cooked", 1, -1},
      {'D', "Pineapple", "Cooked", 2, 0},   {'E', "Pineapple", "Raw", 3, 1},       {'F', "Pineapple", "Combined", 1, -1},
      {'G', "Shrimp", "Raw", 1, -1},        {'H', "Shrimp", "Raw", 2, -1},
  };

  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    rice = LevelledIngredient("Rice", 1, 0);
    pineapple = LevelledIngredient("Pineapple", 2, 1);
    shrimp = LevelledIngredient("Shrimp", 1, 2);
    Dish("PlainBowl", {rice, pineapple, shrimp});
    CDish* typed = Dish("TypedBowl", {rice, pineapple});
    // Component 1 is the pineapple, after the rice, so this dish asks for pineapple of type 3.
    typed->m_components[1].typeId = 3;
  }
  // Builds a table whose single output is the named dish, since that dish decides the candidate's
  // type id. The events of the setup are cleared so that a test can count those of one addition.
  void Build(const char* output)
  {
    Tools::ApparatusXml xml{{{"Name", "RiceTable"}, {"BaseIngredient", "Rice"}}, {{"Dish", output}}};
    Levels(xml, 1, {{"PlaceCount", "1"}});
    combiner = Create<CLoc20Combiner>("Loc20Combiner", xml);
    for (const Picture& picture : kPictures) {
      L::IObject* object = Sprite({{"ApparatusPart", "Output"}, {"Ingredient_Loc20", picture.ingredient},
                                   {"IngredientCondition", picture.condition}},
                                  {{"PlaceNR", 1}, {"IngredientTypeID", picture.typeId}, {"IngredientUpgrade", picture.upgrade}});
      marks[object] = picture.mark;
      combiner->BindLayoutObject(object, nullptr);
    }
    combiner->RefreshVisuals();
    combiner->ResetAll();
    events.sent.clear();
  }
  // Reads the records held by the plate's item and skips those without a letter. Sorting makes the
  // result independent of the order of the records.
  std::string Shown()
  {
    std::string shown;
    for (const SItemObject* record : combiner->FindPlate(1)->GetItemData().m_objects)
      if (record->visible && marks.count(record->object))
        shown += marks[record->object];
    std::sort(shown.begin(), shown.end());
    return shown;
  }

  CIngredient* rice = nullptr;
  CIngredient* pineapple = nullptr;
  CIngredient* shrimp = nullptr;
  CLoc20Combiner* combiner = nullptr;
  std::map<const L::IObject*, char> marks;
};

TEST_F(Loc20Combiners, TheVariantShownFollowsTheCandidateTypeIdThenThePineappleRule)
{
  struct Case {
    const char* what;
    const char* output;
    bool isPineapple;
    int condition;
    int typeId;
    int level;
    const char* shown;
  };
  // Cooked pineapple adds type 2 to its own type. With type 1 that lets in A, B, C and D, while E
  // is type 3 and F is for the combined condition. In "TypedBowl" the dish's type 3 leaves E,
  // although raw pineapple would otherwise give A.
  const Case cases[] = {
      {"raw pineapple: type 1", "PlainBowl", true, ITEM_CONDITION_NONE, -1, 0, "A"},
      {"a level -1 picture fits level 1", "PlainBowl", true, ITEM_CONDITION_NONE, -1, 1, "A"},
      {"cooked pineapple: type 2, any condition but combined", "PlainBowl", true, ITEM_CONDITION_GRILLED, -1, 0, "BD"},
      {"cooked pineapple with its own type 1", "PlainBowl", true, ITEM_CONDITION_GRILLED, 1, 0, "ABCD"},
      {"combined pineapple", "PlainBowl", true, ITEM_CONDITION_COMBINED, -1, 0, "F"},
      {"a candidate's type id wins over the pineapple rule", "TypedBowl", true, ITEM_CONDITION_NONE, -1, 1, "E"},
      {"no type id: every fitting picture", "PlainBowl", false, ITEM_CONDITION_NONE, -1, 0, "GH"},
  };
  for (const Case& c : cases) {
    // The letters are keyed by object, so those of the previous table are dropped before new
    // pictures are bound.
    marks.clear();
    Build(c.output);
    CIngredient* item = c.isPineapple ? pineapple : shrimp;
    // Set before the addition because the level takes part in choosing the picture: E needs level
    // 1 and D level 0.
    item->SetUpgradeLevel(c.level, true);
    combiner->AddIngredient(combiner->FindPlate(1), {item, c.condition, c.typeId});
    EXPECT_EQ(Shown(), c.shown) << c.what;
    ASSERT_EQ(events.sent.size(), 1u) << c.what;
    EXPECT_EQ(events.sent[0], (SentEvent{kCombinedIngredient, "RiceTable", item->GetName(), 1})) << c.what;
    // The ingredients outlive the case, so the level is put back for the next one.
    item->SetUpgradeLevel(0, true);
  }
}

} // namespace
