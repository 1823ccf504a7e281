/*
 * Exercises a counter that assembles dishes on plates: a base ingredient opens a plate and gives
 * it a type, further ingredients join it, and the type decides which picture set is drawn. SetUp
 * writes the recipes and a list of typed inputs, creates the counter and a wok that portions come
 * from, and binds a zone and the picture sets for each plate. Tests that put something on a plate
 * call Open first, and again after ResetForLevel when they go on. The last tests turn to the
 * request bubble, where the counter picks pictures by the same types.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "Src/Apparatus/Location24/ovLoc24Combiner.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

using Names = std::vector<std::string>;

// Restaurant 24's counter of two plates 0.4 wide at x -0.25 and 0.25. Trays
// (type 1) and bowls (type 2) are its bases; every plate has a picture set
// per type, with the duck drawn plain and in soup (StateNr 1).
class Loc24Combiners : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 24;
    tray = LevelledIngredient("Tray", 1, 0);
    bowl = LevelledIngredient("Bowl", 1, 1);
    duck = LevelledIngredient("Duck", 1, 2);
    soup = LevelledIngredient("Soup", 1, 3);
    noodles = LevelledIngredient("Noodles", 1, 4);
    duckSoup = Dish("DuckSoup", {bowl, soup, duck});
    duckTray = Dish("DuckTray", {tray, duck});
    Dish("NoodleTray", {tray, noodles});
    Dish("NoodleBowl", {bowl, noodles});
    Tools::ApparatusXml xml{{{"Name", "Counter"}},
                            {{"Dish", "DuckSoup"}, {"Dish", "DuckTray"}, {"Dish", "NoodleTray"}, {"Dish", "NoodleBowl"}}};
    // A later entry for the same ingredient wins; unknown names are left out.
    Tools::XmlNode inputs;
    inputs.name = "Input";
    // Bowl comes first with type 7 and then with 2, and Unknown matches no ingredient, so the
    // counter should end up with tray 1 and bowl 2.
    for (auto [name, type] : {std::pair{"Tray", "1"}, {"Bowl", "7"}, {"Bowl", "2"}, {"Unknown", "3"}}) {
      Tools::XmlNode input;
      input.name = "Ingredient";
      input.attributes = {{"Name", name}, {"TypeID", type}};
      inputs.children.push_back(input);
    }
    xml.extra = {inputs};
    Levels(xml, 1, {{"PlaceCount", "2"}});
    counter = Create<CLoc24Combiner>("Loc24Combiner", xml);
    Tools::ApparatusXml wokXml{{{"Name", "Wok"}, {"BaseIngredient", "Noodles"}}, {{"Ingredient", "Noodles"}}};
    Levels(wokXml, 1, {{"PlaceCount", "1"}, {"CookingTime", "1"}});
    wok = Create<CApparatus>("Loc24Wok", wokXml);
    for (int place = 1; place <= 2; ++place) {
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, {X(place), 0.0f}, {0.4f, 0.4f}));
      // Both sets go onto the same plate, four scenes in all, so choosing the right set is up to
      // the counter.
      for (int type : {1, 2})
        Bind(Set(type, place));
    }
    counter->RegisterSpineEvents();
    events.sent.clear();
  }

  static float X(int place) { return place == 1 ? -0.25f : 0.25f; }
  L::IObject* Set(int type, int place)
  {
    const std::string set = "Set" + std::to_string(type);
    return Scene(set + "_" + std::to_string(place),
                 {Picture(set + ".Tray", "Tray", {{"IngredientUpgrade", 0}}),
                  Picture(set + ".Bowl", "Bowl", {{"IngredientUpgrade", 0}}),
                  Picture(set + ".Soup", "Soup", {{"IngredientUpgrade", 0}}),
                  Picture(set + ".Duck", "Duck", {{"IngredientUpgrade", 0}}),
                  Picture(set + ".DuckInSoup", "Duck", {{"IngredientUpgrade", 0}, {"StateNr", 1}})},
                 {{"ApparatusPart", "string", "Output"},
                  {"PlaceNR", "int", std::to_string(place)},
                  {"IngredientTypeID", "int", std::to_string(type)}});
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(counter->BindLayoutObject(object, nullptr)); }
  CItemNode& Plate(int place) { return *counter->FindPlate(place); }
  void Open()
  {
    // Shows and enables all plates by hand; a test does this before its first item.
    for (CItemNode* plate : counter->m_lPlates)
      plate->m_bShown = plate->m_bEnabled = true;
  }
  static SItemRecord Record(CIngredient* ingredient) { return SItemRecord{ingredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0}; }
  Names Shown(int place)
  {
    Names shown;
    for (const SItemObject* record : Plate(place).GetItemData().m_objects)
      if (record->visible)
        shown.emplace_back(record->object->GetName());
    std::sort(shown.begin(), shown.end());
    return shown;
  }
  // A portion of noodles carried from the wok, its zone 0.2 wide.
  std::unique_ptr<CItemNode> Portion()
  {
    // Built directly in the dragged state, with an output and a zone of its own, since the overlap
    // with a plate is judged by that zone. The caller owns the node.
    auto portion = std::make_unique<CItemNode>("Portion", wok, true);
    portion->GetItemData().SetOutputItem(noodles, true);
    portion->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
    portion->GetItemData().m_pSelectionObject =
        Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.0f, 0.0f}, {0.2f, 0.2f});
    return portion;
  }

  CIngredient *tray = nullptr, *bowl = nullptr, *duck = nullptr, *soup = nullptr, *noodles = nullptr;
  CDish *duckSoup = nullptr, *duckTray = nullptr;
  CLoc24Combiner* counter = nullptr;
  CApparatus* wok = nullptr;
};

TEST_F(Loc24Combiners, InputsKeepTheirLastTypeInFileOrderAndUnknownNamesAreLeftOut)
{
  ASSERT_EQ(counter->m_mapInputTypeID.size(), 2u);
  EXPECT_EQ(counter->m_mapInputTypeID[0], (std::pair<CIngredient*, int>{tray, 1}));
  EXPECT_EQ(counter->m_mapInputTypeID[1], (std::pair<CIngredient*, int>{bowl, 2}));
  // The duck is skipped and the bowl is the first base in the list, so its type 2 wins over the
  // tray, although the tray comes first in the input map.
  EXPECT_EQ(counter->GetBaseTypeID({Record(duck), Record(bowl), Record(tray)}), 2);
  EXPECT_EQ(counter->GetBaseTypeID({Record(duck)}), -1);
}

TEST_F(Loc24Combiners, ATappedBaseFillsTheFirstEmptyPlateWithItsType)
{
  Open();
  counter->ReceiveItem(Record(duck), wok);
  EXPECT_FALSE(Plate(1).m_bActive) << "a duck is no base";
  counter->ReceiveItem(Record(bowl), wok);
  EXPECT_EQ(counter->PlateTypeID(1), 2);
  EXPECT_TRUE(Plate(1).m_bActive);
  // Set 1 has a bowl picture for this plate too, but it belongs to the tray type and stays hidden.
  EXPECT_EQ(Shown(1), (Names{"Set2.Bowl"})) << "the bowl's own set only";
  counter->ReceiveItem(Record(tray), wok);
  EXPECT_EQ(counter->PlateTypeID(2), 1) << "the occupied plate is passed over";
  EXPECT_EQ(Shown(2), (Names{"Set1.Tray"}));
  events.sent.clear();
  counter->ReceiveItem(Record(tray), wok);
  EXPECT_TRUE(events.sent.empty()) << "every plate is full";
  // -1 marks a plate without a base. Plate 1 gets there by being used, plate 2 by the level reset.
  counter->OnItemUsed(1);
  EXPECT_EQ(counter->PlateTypeID(1), -1);
  counter->ResetForLevel();
  EXPECT_EQ(counter->PlateTypeID(2), -1);
}

TEST_F(Loc24Combiners, SoupInABowlSwitchesTheDuckToItsSoupPicture)
{
  struct Case {
    CIngredient* base;
    Names shown;
  };
  for (const Case& c : {Case{bowl, {"Set2.Bowl", "Set2.DuckInSoup", "Set2.Soup"}},
                        Case{tray, {"Set1.Duck", "Set1.DuckInSoup", "Set1.Soup", "Set1.Tray"}}}) {
    counter->ResetForLevel();
    Open();
    counter->ReceiveItem(Record(c.base), wok);
    // The duck goes in before the soup, so the soup has to change a picture that is already on the
    // plate.
    counter->AddIngredient(&Plate(1), Record(duck));
    if (c.base == bowl) {
      EXPECT_EQ(Shown(1), (Names{"Set2.Bowl", "Set2.Duck"})) << "no soup yet: the plain duck";
    }
    counter->AddIngredient(&Plate(1), Record(soup));
    // In the bowl the soup replaces the plain duck by the one in soup. On a tray it makes no such
    // choice, and both duck pictures show.
    EXPECT_EQ(Shown(1), c.shown) << c.base->GetName();
  }
}

TEST_F(Loc24Combiners, AWokPortionLandsOnTheNearestOverlappedPlate)
{
  Open();
  counter->ReceiveItem(Record(bowl), wok);
  counter->ReceiveItem(Record(tray), wok);
  std::unique_ptr<CItemNode> portion = Portion();
  // Both plates take noodles. The pointer is over plate 1, the portion
  // carried mostly over plate 2.
  portion->m_grabOffset = {0.2f, 0.0f};
  // The pointer plus the grab offset puts the portion at x 0.1, so its zone spans 0.0 to 0.2.
  // Plate 1 ends at -0.05 and plate 2 begins at 0.05: the pointer is inside plate 1, while the
  // portion touches plate 2.
  const Vector2 pointer{-0.1f, 0.0f};
  EXPECT_TRUE(Plate(1).HitTest(pointer));
  EXPECT_EQ(counter->FindNearestPlate(portion.get(), {0.1f, 0.0f}), 2);
  // Far from both plates there is no overlap, and the answer is -1.
  EXPECT_EQ(counter->FindNearestPlate(portion.get(), {2.0f, 2.0f}), -1);
  // Hovering enlarges the plate that a release would pick, not the one under the pointer.
  counter->OnPointerMove(pointer, portion.get());
  EXPECT_FLOAT_EQ(Plate(2).m_fDrawScale, CCombiner::kHighlightScale);
  EXPECT_FLOAT_EQ(Plate(1).m_fDrawScale, 1.0f);
  ASSERT_TRUE(counter->OnPointerUp(pointer, portion.get()));
  EXPECT_EQ(portion->GetItemData().m_eNodeState, ITEM_NODE_USED);
  EXPECT_EQ(Plate(2).GetItemData().m_held.size(), 2u);
  EXPECT_EQ(Plate(1).GetItemData().m_held.size(), 1u);
  EXPECT_EQ(events.sent.back(), (SentEvent{kCombined, "Counter", Plate(2).GetName(), 2}));
}

TEST_F(Loc24Combiners, ADropNeedsAPlateWithABase)
{
  Open();
  std::unique_ptr<CItemNode> portion = Portion();
  // The plates are open and the portion is right over plate 1, but it holds no base, so the drop
  // is refused and the drag goes on.
  EXPECT_FALSE(counter->OnPointerUp({X(1), 0.0f}, portion.get()));
  EXPECT_EQ(portion->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
}

TEST_F(Loc24Combiners, TheBubbleShowsOnlyThePicturesOfTheDishsBaseType)
{
  auto group = [this](int type) {
    const std::string name = "Bubble" + std::to_string(type);
    Scene(name, {Picture(name + ".Duck", "Duck", {{"IngredientUpgrade", 0}}),
                 Picture(name + ".Soup", "Soup", {{"IngredientUpgrade", 0}}),
                 Picture(name + ".Tray", "Tray", {{"IngredientUpgrade", 0}}),
                 Picture(name + ".Noodles", "Noodles", {{"IngredientUpgrade", 0}})},
          {});
    Tools::SLayoutObject holder;
    holder.type = "Layout2D";
    holder.typeId = 3;
    holder.name = name;
    holder.properties = {{"IngredientTypeID", "int", std::to_string(type)}};
    holder.record = Tools::AssetRecord("Layout2D:" + name);
    return holder;
  };
  L::IObject* bubble = Scene("Bubble", {group(1), group(2)}, {});
  // The wok's noodles come cooked; the tray has no condition.
  CDish* wokNoodles = Dish("WokNoodles", {tray, noodles});
  // Component 1 is the noodles, after the tray. The pictures name no condition, and the grilled
  // noodles must still find theirs.
  wokNoodles->m_components[1].condition = ITEM_CONDITION_GRILLED;
  struct Case {
    CDish* dish;
    Names shown;
  };
  // The groups have no bowl picture, so duck soup shows two pictures for its three ingredients.
  const Case cases[] = {{duckSoup, {"Bubble2.Duck", "Bubble2.Soup"}},
                        {duckTray, {"Bubble1.Duck", "Bubble1.Tray"}},
                        {wokNoodles, {"Bubble1.Noodles", "Bubble1.Tray"}}};
  for (const auto& [dish, expected] : cases) {
    SRequestVisual visual;
    visual.object = bubble;
    visual.dish = dish;
    // Records are made for both groups, eight in all; after LayoutDish those of the other type and
    // of ingredients the dish lacks must be invisible.
    for (L::IObject* holder : Children(bubble))
      for (L::IObject* picture : Children(holder))
        visual.records.push_back(std::make_unique<SItemObject>(true, picture, 0, Vector2{}, Vector2{1.0f, 1.0f}, 0.0f));
    counter->LayoutDish(visual);
    Names shown;
    for (const auto& record : visual.records)
      if (record->visible)
        shown.emplace_back(record->object->GetName());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected) << dish->GetName();
  }
}

TEST_F(Loc24Combiners, ItRegistersItselfForItsDishesInTheBubble)
{
  const int index = location->GetApparatusIndex("Counter");
  // The placement is requested first and the registration repeated after it, because SetUp
  // registered before this placement was asked for.
  location->m_dishBubble.GetPlacement(1, 1, index);
  counter->RegisterSpineEvents();
  EXPECT_EQ(location->m_dishBubble.FindPlacement(1, 1, index)->delegate,
            static_cast<CRequestBubble::DishLayoutDelegate*>(counter));
}

} // namespace
