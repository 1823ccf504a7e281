/*
 * Builds a combiner table with two plates and checks which pictures a plate or a request bubble
 * shows and where a drop is accepted. Table binds the zones and pictures and returns a new table
 * on each call. Serve puts the bread on a plate, and AddIngredient, OnPointerUp or FindOutputItem
 * then changes the plate. Shown turns the visibility of a plate's records into digits, so its
 * strings depend on the order in which Table binds the pictures.
 */
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/Location32/ovLoc32Combiner.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/Loc32Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A table of two plates whose zones are 0.4 squares at x 0 and 1; each
// plate's own bounds reach 0.4 further right than its zone. A burrito is
// bread (the base), salsa and beans; each filling has a lone picture (type
// 0) and a dish picture (type 2) on every plate.
class Loc32Plates : public Loc32Kitchen {
protected:
  void SetUp() override
  {
    Loc32Kitchen::SetUp();
    bread = LevelledIngredient("Bread", 1, 0);
    salsa = LevelledIngredient("Salsa", 1, 1);
    beans = LevelledIngredient("Beans", 1, 2);
    burrito = Dish("Burrito", {bread, salsa, beans});
    heap = Add(new CGenericApparatus("SalsaHeap", "", 1, game.get(), &dispatcher));
  }

  CLoc32Combiner* Table()
  {
    Tools::ApparatusXml xml{{{"Name", "Table"}, {"BaseIngredient", "Bread"}}, {{"Dish", "Burrito"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}});
    auto* table = Create<CLoc32Combiner>("Loc32Combiner", xml);
    for (int place = 1; place <= 2; ++place) {
      table->BindLayoutObject(Square(Spot(place), {{"ApparatusPart", "SelectionZone"}}, place), nullptr);
      // The nesting gives each plate its records in the order Salsa 0, Salsa 2, Beans 0, Beans 2;
      // swapping the loops would change the meaning of Shown's digits.
      for (const char* name : {"Salsa", "Beans"})
        for (int type : {0, 2})
          table->BindLayoutObject(Sprite({{"ApparatusPart", "Output"}, {"Ingredient_Loc32", name}},
                                         {{"PlaceNR", place}, {"IngredientTypeID", type}, {"IngredientUpgrade", 0}},
                                         Spot(place)),
                                  nullptr);
    }
    // A later zone of place 1, away from the plates.
    table->BindLayoutObject(Square(kLaterZone, {{"ApparatusPart", "SelectionZone"}}, 1), nullptr);
    table->RefreshVisuals();
    table->ResetAll();
    // Plate 1 spans x -0.2 to 0.6 while its zone ends at 0.2, so a point at 0.35 tells bounds and
    // zone apart.
    for (CItemNode* plate : table->m_lPlates) {
      plate->m_boundsMin = {Spot(plate->GetPlaceNumber()).x - 0.2f, -0.2f};
      plate->m_boundsMax = {Spot(plate->GetPlaceNumber()).x + 0.6f, 0.2f};
    }
    return table;
  }
  static Vector2 Spot(int place) { return {float(place - 1), 0.0f}; }
  void Serve(CLoc32Combiner* table, int place)
  {
    CItemNode* plate = table->FindPlate(place);
    plate->m_bActive = true;
    // Bread has no picture on this table, and its record carries -1 where the fillings carry their
    // type 2.
    table->AddIngredient(plate, SItemRecord{bread, ITEM_CONDITION_NONE, -1, 0});
  }
  // Salsa lone, salsa dish, beans lone, beans dish.
  static std::string Shown(CItemNode* plate)
  {
    std::string shown;
    for (const SItemObject* record : plate->GetItemData().m_objects)
      shown += record->visible ? "1" : "0";
    return shown;
  }

  static constexpr Vector2 kLaterZone{0.0f, 1.0f};
  CIngredient* bread = nullptr;
  CIngredient* salsa = nullptr;
  CIngredient* beans = nullptr;
  CDish* burrito = nullptr;
  CApparatus* heap = nullptr;
};

TEST_F(Loc32Plates, LonePicturesShowUntilThePlateIsADish)
{
  CLoc32Combiner* table = Table();
  Serve(table, 1);
  CItemNode* plate = table->FindPlate(1);
  table->AddIngredient(plate, SItemRecord{salsa, ITEM_CONDITION_NONE, 2, 0});
  EXPECT_EQ(Shown(plate), "1100") << "type 2 and the lone type 0";
  table->AddIngredient(plate, SItemRecord{beans, ITEM_CONDITION_NONE, 2, 0});
  ASSERT_EQ(plate->GetItemData().m_pOutputItem, burrito);
  EXPECT_EQ(Shown(plate), "0101") << "a dish shows no lone pictures";
}

TEST_F(Loc32Plates, ABubbleNeverShowsTheLonePictures)
{
  CLoc32Combiner* table = Table();
  SRequestVisual visual;
  visual.dish = burrito;
  struct Picture {
    const char* ingredient;
    int type; // -1: none
    int variant;
    bool shown;
  };
  // Row by row: the lone type is hidden; the dish type at the right level shows; beans with no
  // type and variant -1 show; variant 1 is hidden because the beans are at level 0; corn is hidden
  // because the burrito has none.
  const Picture pictures[] = {
      {"Salsa", 0, 0, false}, {"Salsa", 2, 0, true}, {"Beans", -1, -1, true},
      {"Beans", 2, 1, false}, {"Corn", 2, 0, false},
  };
  for (const Picture& p : pictures) {
    std::vector<std::pair<const char*, int>> ints{{"IngredientUpgrade", p.variant}};
    // A picture without a type gets no IngredientTypeID property at all, rather than one of -1.
    if (p.type != -1)
      ints.push_back({"IngredientTypeID", p.type});
    visual.records.push_back(std::make_unique<SItemObject>(true, Sprite({{"Ingredient_Loc32", p.ingredient}}, ints), -1,
                                                           Vector2{}, Vector2{1.0f, 1.0f}, 0.0f));
  }
  table->LayoutDish(visual);
  // The records were added in the order of the rows, so one index serves both.
  for (size_t i = 0; i < visual.records.size(); ++i)
    EXPECT_EQ(visual.records[i]->visible, pictures[i].shown) << i;
}

TEST_F(Loc32Plates, OnlyThePlatesFirstZoneTakesADrop)
{
  struct Case {
    const char* name;
    Vector2 at;
    bool taken;
  };
  const Case cases[] = {
      {"in the zone", {0.1f, 0.0f}, true},
      {"on the plate's bounds beside its zone", {0.35f, 0.0f}, false},
      {"in a later zone of the same place", kLaterZone, false},
  };
  for (const Case& c : cases) {
    // A new table for each case keeps a filling accepted in one from being counted in the next.
    CLoc32Combiner* table = Table();
    Serve(table, 1);
    CItemNode* carried = Carried(heap, salsa);
    // Without an offset the drop is judged exactly at the point of the case.
    carried->m_grabOffset = {0.0f, 0.0f};
    EXPECT_EQ(table->OnPointerUp(c.at, carried), c.taken) << c.name;
    // The bread alone makes 1 item, and an accepted salsa makes it 2.
    EXPECT_EQ(table->FindPlate(1)->GetItemData().m_held.size(), c.taken ? 2u : 1u) << c.name;
  }
}

TEST_F(Loc32Plates, AnOutputLookUpShowsTheDishPicturesOfItsItems)
{
  CLoc32Combiner* table = Table();
  // The look-up changes the plate it is asked about: plate 2 was never served, yet it becomes
  // active and shows its dish pictures. A name the table does not know gives null.
  ASSERT_NE(table->FindOutputItem("Burrito", 2), nullptr);
  CItemNode* plate = table->FindPlate(2);
  EXPECT_TRUE(plate->m_bActive);
  EXPECT_EQ(Shown(plate), "0101");
  EXPECT_EQ(table->FindOutputItem("Nothing", 2), nullptr);
}

} // namespace
