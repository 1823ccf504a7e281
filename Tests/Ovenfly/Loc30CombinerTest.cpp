/*
 * Exercises the serving board of restaurant 30 by releasing carried items over its plates and
 * reading back counts, held records and visible pictures. The fixture creates the ingredients and
 * one finished dish once, while each test builds its own board from a table of capacity rows. A
 * plate has to be served its base before items are dropped on it. From there an item travels from
 * the carried node through OnPointerUp into the plate, and a finished plate can be tapped and
 * dropped on another one.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Src/Apparatus/Location30/ovLoc30Combiner.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Save/ovSaveData.h"
#include "Platform/System/Log.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/RestaurantKitchen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 30's serving board with plates at x 0, 0.5 and 1.0: each
// takes grilled patties (which come with the basket's bun) and a salad
// garnish on its plate base.
class Loc30ServingBoards : public RestaurantKitchen<30> {
protected:
  void SetUp() override
  {
    // The base fixture goes first, because the helpers below work on the game and dispatcher it
    // provides.
    RestaurantKitchen::SetUp();
    base = LevelledIngredient("Plate", 1, 0);
    bun = LevelledIngredient("Bun", 1, 1);
    patty = LevelledIngredient("Patty", 1, 2);
    salad = LevelledIngredient("Salad", 1, 3);
    platter = Dish("Platter", {base, patty, patty, salad});
    // Components keep the order given to Dish, so indices 1 and 2 are the two patties. Only they
    // are marked grilled; the plate base at 0 and the salad at 3 are left alone.
    platter->m_components[1].condition = platter->m_components[2].condition = ITEM_CONDITION_GRILLED;
    grill = Add(new CGenericApparatus("Grill", "", 3, game.get(), &dispatcher));
    // This flag is global to the program, which is why TearDown puts it back to false.
    g_bMousePointer = true;
  }
  void TearDown() override
  {
    g_bMousePointer = false;
    // The carried node was constructed with the grill's pointer, so it is destroyed before the
    // base fixture tears down.
    carried.reset();
    RestaurantKitchen::TearDown();
  }
  // PlaceCount means two things here. In the level attributes it is the number of plates on the
  // board, while in each row it is the number of patties a plate has room for from that row's
  // level on.
  CLoc30Combiner* Build(const std::vector<Tools::XmlAttributes>& rows, int plates = 3)
  {
    Tools::XmlNode table{"AdditionalUpgradesByLevel", {}, {}, {}};
    for (const Tools::XmlAttributes& row : rows)
      table.children.push_back({"Upgrade", row, {}, {}});
    // The running number keeps names distinct, since one test builds several boards in the same
    // kitchen.
    Tools::ApparatusXml xml{{{"Name", "Board" + std::to_string(made++)}, {"BaseIngredient", "Plate"}},
                            {{"Dish", "Platter"}}};
    xml.extra.push_back(table);
    Levels(xml, 1, {{"PlaceCount", std::to_string(plates)}});
    auto* board = Create<CLoc30Combiner>("Loc30Combiner", xml);
    // Rows are measured against the player's progress here, so without this call no capacity would
    // be in force when the first item drops.
    board->RefreshBreakdownEligibility();
    for (int n = 1; n <= plates; ++n) {
      // Zones are 0.3 wide and 0.5 apart, so a release at Spot(n) meets plate n alone.
      EXPECT_FALSE(board->BindLayoutObject(
          Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", n}}, Spot(n), {0.3f, 0.3f}), nullptr));
      for (const auto& [condition, type] : PattyPictures())
        EXPECT_FALSE(board->BindLayoutObject(
            Sprite({{"ApparatusPart", "Output"}, {"Ingredient_Loc30", "Patty"}, {"IngredientCondition", condition}},
                   {{"PlaceNR", n}, {"IngredientTypeID", type}}, Spot(n)),
            nullptr));
    }
    return board;
  }
  // The first patty's pictures, then the second's, of each condition.
  static std::vector<std::pair<const char*, int>> PattyPictures()
  {
    // The number is the position in the dish that a picture belongs to. Positions 1 and 2 of the
    // platter are patties and position 3 is the salad, so the last entry should never be shown for
    // it.
    return {{"Raw", 1}, {"", 1}, {"Grill", 2}, {"Cooked", 2}, {"Grill", 3}};
  }
  // Places count from 1: place 1 is at x 0, place 3 at 1.0 and place 5 at 2.0.
  static Vector2 Spot(int place) { return {0.5f * float(place - 1), 0.0f}; }
  void Serve(CLoc30Combiner* board, int place)
  {
    // The base is put on directly instead of being dropped, because OnPointerUp refuses a plate
    // base.
    CItemNode* plate = board->FindPlate(place);
    plate->m_bActive = true;
    board->AddIngredient(plate, SItemRecord{base, ITEM_CONDITION_NONE, -1, 0});
  }
  // A grilled dish from the basket: its bun and that many cooked patties.
  CItemNode* Grilled(int patties)
  {
    // Starts from a node without an output item, which is then filled in by hand. Like Carry, this
    // invalidates the node returned before it.
    CItemNode* node = Carry(nullptr);
    CItemData& item = node->GetItemData();
    std::vector<CIngredient*> parts{bun};
    // Two patties give bun, patty, patty. The held records below mirror this list, and the bun in
    // it does not add to a plate's count.
    parts.insert(parts.end(), size_t(patties), patty);
    item.m_pOutputItem = Dish(("Grilled" + std::to_string(dishes++)).c_str(), parts);
    item.m_pOutputItem->m_ePreparation = ITEM_CONDITION_GRILLED;
    item.m_held.push_back({bun, ITEM_CONDITION_GRILLED});
    item.m_held.insert(item.m_held.end(), size_t(patties), SItemRecord{patty, ITEM_CONDITION_GRILLED});
    return node;
  }
  CItemNode* Carry(CIngredient* ingredient)
  {
    // Replacing the pointer destroys the previous node, so a returned node may be used only until
    // the next Carry or Grilled.
    carried = std::make_unique<CItemNode>("Carried", grill, true);
    CItemData& item = carried->GetItemData();
    if (ingredient)
      item.SetOutputItem(ingredient, true);
    item.m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_bActive = carried->m_bShown = true;
    return carried.get();
  }
  // Gives the conditions of visible pictures in record order. An empty string is a picture without
  // a condition, the plain one, and not a missing entry.
  std::vector<std::string> ShownConditions(CItemNode* plate)
  {
    std::vector<std::string> shown;
    for (const SItemObject* record : plate->GetItemData().m_objects)
      if (record->visible)
        shown.push_back(record->object->GetStringPropertyValue("IngredientCondition"));
    return shown;
  }

  CIngredient* base = nullptr;
  CIngredient* bun = nullptr;
  CIngredient* patty = nullptr;
  CIngredient* salad = nullptr;
  CDish* platter = nullptr;
  CApparatus* grill = nullptr;
  std::unique_ptr<CItemNode> carried;
  int made = 0;
  int dishes = 0;
};

TEST_F(Loc30ServingBoards, GrilledItemsCountAgainstTheCapacityInForce)
{
  struct Drop {
    int patties; // 0: a salad garnish, -1: a plate base
    bool taken;
    int count;
  };
  // Drops of one case pile up on the same plate, so each expected count includes the drops before
  // it.
  struct Case {
    const char* name;
    const char* capacity; // null: no row of level 0
    std::vector<Drop> drops;
  };
  // With room for 2, a single followed by a double would make 3, so the double is refused whole
  // and the count stays 1. Salad is taken even on a full plate and leaves the count unchanged.
  const Case cases[] = {
      {"singles", "2", {{1, true, 1}, {1, true, 2}, {1, false, 2}}},
      {"a double counts two", "2", {{2, true, 2}, {1, false, 2}, {0, true, 2}}},
      {"a double past the room", "2", {{1, true, 1}, {2, false, 1}}},
      {"no row in force takes garnish only", nullptr, {{1, false, 0}, {0, true, 0}}},
      {"the base is never taken", "3", {{-1, false, 0}}},
  };
  for (const Case& c : cases) {
    // A null capacity still yields a table, but its one row starts at level 4, which has not been
    // reached, so no patty fits.
    CLoc30Combiner* board = Build(c.capacity ? std::vector<Tools::XmlAttributes>{{{"Level", "0"}, {"PlaceCount", c.capacity}}}
                                             : std::vector<Tools::XmlAttributes>{{{"Level", "4"}, {"PlaceCount", "2"}}});
    Serve(board, 1);
    for (const Drop& d : c.drops) {
      CItemNode* node = d.patties > 0 ? Grilled(d.patties) : Carry(d.patties == 0 ? salad : base);
      EXPECT_EQ(board->OnPointerUp(Spot(1), node), d.taken) << c.name << " " << d.patties;
      EXPECT_EQ(board->GetPlateDishCount(1), d.count) << c.name << " " << d.patties;
    }
  }
}

TEST_F(Loc30ServingBoards, AGarnishLandsOnThePlateUnderItNotUnderThePointer)
{
  CLoc30Combiner* board = Build({{{"Level", "0"}, {"PlaceCount", "2"}}});
  Serve(board, 1);
  Serve(board, 2);
  CItemNode* garnish = Carry(salad);
  // The offset is 0.5, so a pointer at x 0 carries the salad at x 0.5, right over plate 2.
  garnish->m_grabOffset = {Spot(2).x - Spot(1).x, 0.0f};
  ASSERT_TRUE(board->OnPointerUp(Spot(1), garnish));
  auto holdsSalad = [&](int place) {
    const std::vector<SItemRecord>& held = board->FindPlate(place)->GetItemData().m_held;
    return std::any_of(held.begin(), held.end(), [&](const SItemRecord& r) { return r.item == salad; });
  };
  EXPECT_FALSE(holdsSalad(1));
  EXPECT_TRUE(holdsSalad(2));
}

TEST_F(Loc30ServingBoards, AFinishedPlateCarriesItsCountToAnotherPlate)
{
  CLoc30Combiner* board = Build({{{"Level", "0"}, {"PlaceCount", "2"}}});
  Serve(board, 1);
  // Two patties use up the capacity of 2. The salad that follows completes the platter because
  // garnish needs no room.
  ASSERT_TRUE(board->OnPointerUp(Spot(1), Grilled(2)));
  ASSERT_TRUE(board->OnPointerUp(Spot(1), Carry(salad)));
  ASSERT_EQ(board->FindPlate(1)->GetItemData().m_pOutputItem, platter);
  EXPECT_EQ(ShownConditions(board->FindPlate(1)), (std::vector<std::string>{"", "Grill"}))
      << "one picture per patty: plain and grilled, never raw or cooked";

  IItemNode* slot = nullptr;
  ASSERT_EQ(board->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  board->OnPointerMove({0.0f, 0.2f}, nullptr);
  ASSERT_NE(slot, nullptr);
  // The dish keeps its offset to the pointer that picked it up.
  EXPECT_TRUE(board->OnPointerUp({Spot(3).x, 0.2f}, slot));
  EXPECT_EQ(board->FindPlate(3)->GetItemData().m_pOutputItem, platter);
  // The count travels with the dish: plate 3 takes over the 2 and plate 1 drops to 0.
  EXPECT_EQ(board->GetPlateDishCount(3), 2);
  EXPECT_EQ(board->GetPlateDishCount(1), 0);

  // Using up the dish clears its plate's count, so the plate has its full room again.
  board->OnItemUsed(3);
  EXPECT_EQ(board->GetPlateDishCount(3), 0);
}

TEST_F(Loc30ServingBoards, APlatePastTheFourthTakesDishesUncountedWithALogLine)
{
  CLoc30Combiner* board = Build({{{"Level", "0"}, {"PlaceCount", "1"}}}, 5);
  Serve(board, 5);
  // The captured lines live in a shared list, so leftovers are cleared before the sink is
  // installed.
  LogLines().clear();
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  const bool taken = board->OnPointerUp(Spot(5), Grilled(1));
  // The sink is removed before the first check, so only lines from this one drop are captured and
  // a failing assertion cannot leave it installed.
  Platform::System::SetLogSink(nullptr);
  EXPECT_TRUE(taken);
  EXPECT_EQ(board->GetPlateDishCount(5), 0);
  // This has to be fatal, because the next check indexes the first line.
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_NE(LogLines()[0].find("plate 5"), std::string::npos) << LogLines()[0];
}

TEST_F(Loc30ServingBoards, RequestBubblesShowTheDishInGrilledAndPlainPictures)
{
  CLoc30Combiner* board = Build({{{"Level", "0"}, {"PlaceCount", "2"}}});
  SRequestVisual visual;
  visual.dish = platter;
  for (const auto& [condition, type] : PattyPictures())
    visual.records.push_back(std::make_unique<SItemObject>(
        true, Sprite({{"Ingredient_Loc30", "Patty"}, {"IngredientCondition", condition}}, {{"IngredientTypeID", type}}),
        -1, Vector2{}, Vector2{1.0f, 1.0f}, 0.0f));
  // The bubble is laid out from the dish alone, with no plate involved. The patty at position 1
  // shows its plain picture and the one at position 2 its grilled picture.
  board->LayoutDish(visual);
  std::vector<int> shown;
  for (const auto& record : visual.records)
    shown.push_back(record->visible ? 1 : 0);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 0, 0})) << "a patty's picture is that of its position";
}

} // namespace
