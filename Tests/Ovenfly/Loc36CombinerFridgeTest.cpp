/*
 * Checks a sushi table and a fridge by the pictures they show and their answers to taps. For the
 * table, a test puts ingredients on the plate, moves a roll onto it or lays out a bubble, and
 * compares a string of 1s and 0s with one digit per picture. Whether a plate's picture appears
 * depends on the ingredient, on which copy of it was added and on another ingredient that may have
 * to be there already. For the fridge, taps on its body and on a plate's picture zone are told
 * apart.
 */
#include <memory>
#include <string>
#include <vector>

#include "Src/Apparatus/Location36/ovLoc36Combiner.h"
#include "Src/Apparatus/Location36/ovLoc36Fridge.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/Loc32Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 36's sushi table of one plate: a roll is rice (the base), two
// pieces of fish, seaweed and sesame; the plate pictures the first and the
// second fish, fish at any count, and sesame that only shows on seaweed.
class Loc36Sushi : public Loc32Kitchen {
protected:
  void SetUp() override
  {
    Loc32Kitchen::SetUp();
    game->m_iCurrentLocation = 36;
    rice = LevelledIngredient("Rice", 1, 0);
    fish = LevelledIngredient("Fish", 1, 1);
    seaweed = LevelledIngredient("Seaweed", 1, 2);
    sesame = LevelledIngredient("Sesame", 1, 3);
    // Fish is listed twice, so the dish has room for a second copy, which selects the picture with
    // type 2.
    roll = Dish("Roll", {rice, fish, fish, seaweed, sesame});
    Tools::ApparatusXml xml{{{"Name", "Table"}, {"BaseIngredient", "Rice"}}, {{"Dish", "Roll"}}};
    Levels(xml, 1, {{"PlaceCount", "1"}});
    table = Create<CLoc36Combiner>("Loc36Combiner", xml);
    // The binding order is the digit order of Shown(): first fish, second fish, fish at any count,
    // sesame on seaweed.
    for (const Picture& p : {Picture{"Fish", 1, ""}, Picture{"Fish", 2, ""}, Picture{"Fish", -1, ""},
                             Picture{"Sesame", -1, "Seaweed"}})
      table->BindLayoutObject(Object(p, 1), nullptr);
    table->RefreshVisuals();
    table->ResetAll();
  }

  struct Picture {
    const char* ingredient;
    int type; // -1: none
    const char* dependence;
  };
  L::CSpriteObject* Object(const Picture& p, int place)
  {
    std::vector<std::pair<const char*, const char*>> texts{{"ApparatusPart", "Output"},
                                                           {"Ingredient_Loc36", p.ingredient}};
    if (*p.dependence)
      texts.push_back({"DependenceOnIngredient", p.dependence});
    std::vector<std::pair<const char*, int>> ints{{"IngredientUpgrade", 0}};
    if (place != -1)
      ints.push_back({"PlaceNR", place});
    // -1 leaves the property off the object, which is not the same as 0: the bubble test has a
    // picture with type 0.
    if (p.type != -1)
      ints.push_back({"IngredientTypeID", p.type});
    return Sprite(texts, ints);
  }
  std::string Shown()
  {
    std::string shown;
    for (const SItemObject* record : table->FindPlate(1)->GetItemData().m_objects)
      shown += record->visible ? "1" : "0";
    return shown;
  }
  void Add(CIngredient* ingredient) { table->AddIngredient(table->FindPlate(1), SItemRecord{ingredient, 0, -1, 0}); }

  CIngredient* rice = nullptr;
  CIngredient* fish = nullptr;
  CIngredient* seaweed = nullptr;
  CIngredient* sesame = nullptr;
  CDish* roll = nullptr;
  CLoc36Combiner* table = nullptr;
};

TEST_F(Loc36Sushi, EachCopyOfAnIngredientSelectsItsOwnPictures)
{
  table->FindPlate(1)->m_bActive = true;
  Add(rice);
  Add(fish);
  EXPECT_EQ(Shown(), "1010") << "the first fish and the fish of any count";
  Add(fish);
  EXPECT_EQ(Shown(), "1110");
}

TEST_F(Loc36Sushi, ADependentPictureWaitsForItsIngredient)
{
  struct Case {
    const char* name;
    std::vector<CIngredient*> adds;
    const char* shown;
  };
  // The dependence is tested at the moment the sesame is added: the same three items give "0000"
  // or "0001" according to their order.
  const Case cases[] = {
      {"sesame without seaweed", {rice, sesame}, "0000"},
      {"seaweed after the sesame does not re-test it", {rice, sesame, seaweed}, "0000"},
      {"sesame on seaweed", {rice, seaweed, sesame}, "0001"},
  };
  for (const Case& c : cases) {
    table->ResetForLevel();
    // The visible flags are cleared by hand, so that a case cannot show pictures left over from
    // the one before.
    for (SItemObject* record : table->FindPlate(1)->GetItemData().m_objects)
      record->visible = false;
    for (CIngredient* ingredient : c.adds)
      Add(ingredient);
    EXPECT_EQ(Shown(), c.shown) << c.name;
  }
}

TEST_F(Loc36Sushi, ARollMovedOntoThePlateShowsThePlatesOwnPicturesOfTheSameItems)
{
  // Another table's plate pictures the second fish, the sesame on seaweed
  // and a sesame of its own kind, with layout objects of its own.
  Tools::ApparatusXml xml{{{"Name", "Counter"}, {"BaseIngredient", "Rice"}}, {{"Dish", "Roll"}}};
  Levels(xml, 1, {{"PlaceCount", "1"}});
  auto* counter = Create<CLoc36Combiner>("Loc36Combiner", xml);
  // Pictures are matched by ingredient, type and dependence, since the two plates have different
  // layout objects: the fish of type 2 finds the second digit and the sesame on seaweed the
  // fourth. The sesame without a dependence has no counterpart and shows nothing.
  for (const Picture& p : {Picture{"Fish", 2, ""}, Picture{"Sesame", -1, "Seaweed"}, Picture{"Sesame", -1, ""}})
    counter->BindLayoutObject(Object(p, 1), nullptr);
  counter->RefreshVisuals();
  counter->ResetAll();
  CItemNode* from = counter->FindPlate(1);
  from->m_bActive = true;
  // No ingredient is put on the source plate; its pictures are just switched on, so the result
  // follows from what it shows.
  for (SItemObject* record : from->GetItemData().m_objects)
    record->visible = true;
  ASSERT_TRUE(table->MoveItem(from, table->FindPlate(1)));
  EXPECT_EQ(Shown(), "0101") << "the second fish and the sesame on seaweed";
}

TEST_F(Loc36Sushi, HasIngredientLooksTheNameUpAmongTheHeldItems)
{
  const std::vector<SItemRecord> held{{fish, 0, -1, 0}};
  EXPECT_TRUE(table->HasIngredient("Fish", held));
  EXPECT_FALSE(table->HasIngredient("Seaweed", held));
  EXPECT_FALSE(table->HasIngredient("Eel", held)) << "no such ingredient";
  EXPECT_FALSE(table->HasIngredient(nullptr, held));
}

TEST_F(Loc36Sushi, ABubbleShowsNoTypeZeroAndOnlyDependenciesOfTheDish)
{
  CDish* plain = Dish("PlainRoll", {rice, fish, sesame});
  const Picture pictures[] = {
      {"Fish", 0, ""}, {"Fish", 2, ""}, {"Sesame", -1, "Seaweed"}, {"Seaweed", -1, ""},
  };
  struct Case {
    CDish* dish;
    const char* shown;
  };
  // The roll hides just the fish of type 0. The plain roll has no seaweed, so the seaweed and the
  // sesame that depends on it are hidden too; its single fish still gets the type 2 picture, as
  // the type is not compared with the number of copies in the dish.
  for (const Case& c : {Case{roll, "0111"}, Case{plain, "0100"}}) {
    SRequestVisual visual;
    visual.dish = c.dish;
    for (const Picture& p : pictures)
      visual.records.push_back(
          std::make_unique<SItemObject>(true, Object(p, -1), -1, Vector2{}, Vector2{1.0f, 1.0f}, 0.0f));
    table->LayoutDish(visual);
    std::string shown;
    for (const auto& record : visual.records)
      shown += record->visible ? "1" : "0";
    EXPECT_EQ(shown, c.shown) << c.dish->GetName();
  }
}

// Restaurant 36's fridge of two plates, each touched through a picture zone
// at y 0.5; its body spans the screen's middle.
class Loc36Fridges : public Loc32Kitchen {
protected:
  void SetUp() override
  {
    Loc32Kitchen::SetUp();
    game->m_iCurrentLocation = 36;
    cake = LevelledIngredient("Cake", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "Fridge"}, {"BaseIngredient", "Cake"}}, {{"Ingredient", "Cake"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}});
    fridge = Create<CLoc36Fridge>("Loc36Fridge", xml);
    // The body lies behind the plates as well, so a tap at y 0.5 has to find the picture zone,
    // while (0, -1) meets the body alone.
    fridge->SetSelectionRect(Sprite({}, {}, {0.0f, 0.0f}, {3.0f, 3.0f}));
    fridge->ResetAll();
    for (int place = 1; place <= 2; ++place)
      fridge->FindPlate(place)->GetItemData().m_extraObjects.push_back(Square(Spot(place), {}));
  }
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }

  CIngredient* cake = nullptr;
  CLoc36Fridge* fridge = nullptr;
};

TEST_F(Loc36Fridges, ATapOnTheBodyAddsNothingAndAPictureTapHoldsAFullPlate)
{
  // Cake is the fridge's base ingredient, yet a tap on the body does not put one on a plate.
  EXPECT_EQ(fridge->OnTap({0.0f, -1.0f}, nullptr), CApparatus::kTapNotHandled);
  for (CItemNode* plate : fridge->m_lPlates)
    EXPECT_TRUE(plate->GetItemData().m_held.empty()) << plate->GetPlaceNumber();
  EXPECT_EQ(fridge->OnTap(Spot(2), nullptr), CApparatus::kTapNotHandled) << "an empty plate";
  CItemNode* plate = fridge->FindPlate(2);
  plate->m_bActive = true;
  plate->GetItemData().AddItem(SItemRecord{cake, 0, -1, 0});
  IItemNode* slot = nullptr;
  EXPECT_EQ(fridge->OnTap(Spot(2), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(fridge->m_pcHeldPlate, plate);
}

} // namespace
