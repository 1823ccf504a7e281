/*
 * Lays cups on a coffee-shop table, pours single ingredients or whole drinks into them and checks
 * what each plate then holds, shows and plays. The base fixture builds ingredients, dishes, two
 * source appliances and a two-place table, then binds a zone and a cup picture for each place.
 * Most tests follow one path: a tap on the table lays a cup, a carried node is released over a
 * plate, and the plate's item data, pictures and animation track are read back. The derived
 * fixture adds pictures for the table's drag node and checks picking a cup up and letting it go.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location33/ovLoc33CupParts.h"
#include "Src/Apparatus/Location33/ovLoc33Tabletop.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Nodes/ovLoc33CombinerNode.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/Loc29Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// The coffee shop's tabletop: cups on plates side by side at y 0 below the
// table's area. Espresso, milk and cream drive the cup's animation; sugar
// only shows its own picture.
class Loc33Tabletops : public Loc29Kitchen {
protected:
  // Ingredients come first because the dishes are built from them, and dishes and appliances come
  // before the table, whose XML refers to the dishes by name. Zones and pictures are bound before
  // the table refreshes its visuals and resets.
  void SetUp() override
  {
    Loc29Kitchen::SetUp();
    game->m_iCurrentLocation = 33;
    cup = LevelledIngredient("Cup", 1, 0);
    espresso = LevelledIngredient("Espresso", 1, 1);
    milk = LevelledIngredient("Milk", 1, 2);
    cream = LevelledIngredient("Cream", 1, 3);
    sugar = LevelledIngredient("Sugar", 1, 4);
    latte = Dish("Latte", {cup, espresso, milk});
    cappuccino = Dish("Cappuccino", {cup, espresso, milk, cream});
    sweet = Dish("SweetEspresso", {cup, espresso, sugar});
    // The last component is the sugar. Sugar belongs in a cup only when grilled, which is why the
    // tests carry it as ITEM_CONDITION_GRILLED and expect raw sugar to be refused.
    sweet->m_components.back().condition = ITEM_CONDITION_GRILLED;
    // Drinks other appliances hand over, made of the same ingredients.
    foam = Dish("Foam", {espresso, milk, cream});
    // Its components equal those of foam, but only this dish is listed under IgnoredInput, so a
    // refusal must come from recognising the drink and not from its ingredients.
    spoiled = Dish("Spoiled", {espresso, milk, cream});
    espressoMilk = Dish("EspressoMilk", {espresso, milk});
    heap = Add(new CGenericApparatus("EspressoHeap", "", int(EApparatusKind::Heap), game.get(), &dispatcher));
    machine = Add(new CGenericApparatus("Machine", "", int(EApparatusKind::AutoCooker), game.get(), &dispatcher));
    table = MakeTable(2, {});
    for (int place = 1; place <= 2; ++place) {
      const Vector2 at = Plate(place);
      table->BindLayoutObject(
          Area({at.x, at.y}, {0.4f, 0.4f}, {{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}), nullptr);
      // Places count from 1 and the array from 0, so the picture of place 2 is at index 1.
      cupSpines[size_t(place - 1)] = CupContents(place);
    }
    table->RegisterSpineEvents();
    table->RefreshVisuals();
    table->ResetAll();
  }

  // Builds a bought table with the given number of places and a zone for the table itself. The
  // counter gives each table its own name: the fixture's is Tabletop1, and a test that builds more
  // gets Tabletop2 and up. The attributes in more go on the root element, next to Name and
  // BaseIngredient.
  CLoc33Tabletop* MakeTable(int places, Tools::XmlAttributes more)
  {
    Tools::ApparatusXml xml{{{"Name", "Tabletop" + std::to_string(++tables)}, {"BaseIngredient", "Cup"}},
                            {{"Dish", "Latte"}, {"Dish", "Cappuccino"}, {"Dish", "SweetEspresso"}}};
    xml.attributes.insert(xml.attributes.end(), more.begin(), more.end());
    // The cup's animations are named after these ingredients in this order, for example
    // Espresso_Milk for a cup with the first two. Sugar is left out, so it has no part in the
    // animation.
    Tools::XmlNode main{"MainAnimationIngredients", {}, {}, {}};
    for (const char* name : {"Espresso", "Milk", "Cream"})
      main.children.push_back({"Ingredient", {{"Name", name}}, {}, {}});
    xml.extra.push_back(main);
    xml.extra.push_back({"IgnoredInput", {}, {{"OutputItem", {{"Dish", "Spoiled"}}, {}, {}}}, {}});
    // Names the drink whose pictures stand for espresso plus milk. FindDisplayHelperDish returns
    // this name for a latte, whose main ingredients are exactly these two.
    xml.extra.push_back({"OutputDisplayHelper", {}, {{"OutputItem", {{"Dish", "EspressoMilk"}}, {}, {}}}, {}});
    Levels(xml, 1, {{"PlaceCount", std::to_string(places)}});
    CLoc33Tabletop* made = Create<CLoc33Tabletop>("Loc33Tabletop", xml);
    made->m_bBought = true;
    // Without a PlaceNR this zone stands for the table and not for a plate; a tap inside it lays
    // cups.
    made->BindLayoutObject(Area({0.0f, 1.0f}, {1.0f, 0.3f}, {{"ApparatusPart", "SelectionZone"}}), nullptr);
    return made;
  }
  // The plate's "Output" container: the cup's Spine picture (it shows the
  // espresso and everything poured on it) and, one container deeper, a
  // sugar picture. Returns the Spine picture.
  L::CSpineAnimObject* CupContents(int place)
  {
    // Cream_Milk_Espresso holds the same ingredients in reverse and has the same length, so a test
    // that finds Espresso_Milk_Cream on the track also proves the order of the names. The lengths
    // matter as well: a picture resting on its last frame reads 0.5 or 0.8.
    auto* spine = MakeSpineObject(LoadSpineResource(
        TestDir(), "Cup" + std::to_string(place),
        {{"Espresso", 0.5f}, {"Espresso_Milk", 0.5f}, {"Espresso_Milk_Cream", 0.8f}, {"Cream_Milk_Espresso", 0.8f}}));
    AddText(*spine, "Ingredient_Loc33", "Espresso");
    auto* inner = new L::CContainerObject(nullptr);
    auto* sugarPicture = new L::CSpriteObject(nullptr);
    AddText(*sugarPicture, "Ingredient_Loc33", "Sugar");
    AddText(*sugarPicture, "IngredientCondition", "Cooked");
    inner->AddChild(sugarPicture);
    auto* output = Object<L::CContainerObject>({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}});
    output->AddChild(spine);
    output->AddChild(inner);
    // False does not mean the container went unused: the tests later find this very Spine picture
    // as the cup's picture.
    EXPECT_FALSE(table->BindLayoutObject(output, nullptr));
    return spine;
  }

  static Vector2 Plate(int place) { return {place == 1 ? -0.5f : 0.5f, 0.0f}; }
  CLoc33CombinerNode* Cup(int place) const { return table->FindCup(place); }
  // Lists the held items in the order they were added, as pointers, so comparisons check the
  // identity of each item as well as the sequence.
  std::vector<COutputItem*> Held(int place) const
  {
    std::vector<COutputItem*> items;
    for (const SItemRecord& record : Cup(place)->GetItemData().m_held)
      items.push_back(record.item);
    return items;
  }
  // The item of the appliance, held in that condition.
  CItemNode* From(CApparatus* source, COutputItem* item, int condition)
  {
    // The source matters as much as the condition: raw espresso is taken from the heap but refused
    // from the machine. The condition is written to the first held record, so the node must
    // already hold one.
    CItemNode* node = Carried(source, item);
    node->GetItemData().m_held.front().condition = condition;
    return node;
  }
  // A drink of several items carried from the machine.
  CItemNode* Drink(CDish* dish)
  {
    CItemNode* node = Carried(machine, dish);
    CItemData& item = node->GetItemData();
    // Whatever the node held gives way to one record per component, each with that component's
    // condition. Foam thus arrives as espresso, milk and cream in a single release, the case in
    // which a cup gains several items at once.
    item.m_held.clear();
    for (const SItemRecord& component : dish->m_components)
      item.m_held.push_back(component);
    return node;
  }
  // The fixture's table sets no TableIngredientOutputCount, so one call lays one cup: the first on
  // plate 1, the second on plate 2. Tests that need both plates call it twice. A failed assertion
  // leaves only this helper, and the calling test runs on.
  void LayCups() { ASSERT_EQ(table->OnTap(kTable, nullptr), CApparatus::kTapUsed); }
  // The cup already shows a drink's picture, as after an earlier drink.
  void ShowCupPicture(int place)
  {
    // Raw espresso from the heap is refused while the cup has no picture, so tests that pour
    // ingredient by ingredient call this first. Both the pointer and the visibility are set, as a
    // cup in use has both.
    Cup(place)->m_pCupObject = cupSpines[size_t(place - 1)];
    cupSpines[size_t(place - 1)]->SetVisible(true);
  }
  static float Time(const L::CSpineAnimObject* spine) { return spine->GetAnimation()->GetAnimationTime(0); }

  static constexpr Vector2 kTable{0.0f, 1.0f};
  int tables = 0;
  CIngredient *cup = nullptr, *espresso = nullptr, *milk = nullptr, *cream = nullptr, *sugar = nullptr;
  CDish *latte = nullptr, *cappuccino = nullptr, *sweet = nullptr, *foam = nullptr, *spoiled = nullptr,
        *espressoMilk = nullptr;
  CGenericApparatus* heap = nullptr;
  CGenericApparatus* machine = nullptr;
  CLoc33Tabletop* table = nullptr;
  // Indexed by place minus one.
  std::array<L::CSpineAnimObject*, 2> cupSpines{};
};

TEST_F(Loc33Tabletops, ATapLaysAtMostTheTableOutputCountOfCupsClampedToOneToTen)
{
  struct Case {
    const char* count; // null: no attribute
    int firstTap;
  };
  // Twelve places leave room for the upper limit of ten to show. A missing count, 0 and 1 all give
  // one cup a tap, 3 is used as it stands, and 25 is cut to 10.
  const Case cases[] = {{nullptr, 1}, {"0", 1}, {"1", 1}, {"3", 3}, {"25", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count ? c.count : "none");
    Tools::XmlAttributes more;
    if (c.count)
      more.push_back({"TableIngredientOutputCount", c.count});
    CLoc33Tabletop* tabletop = MakeTable(12, more);
    auto laid = [tabletop] {
      int n = 0;
      // A plate counts only when its single record has an item, so a plate with an empty record or
      // with more than a cup is left out.
      for (const CItemNode* plate : tabletop->m_lPlates)
        n += plate->m_pItemData->m_held.size() == 1 && plate->m_pItemData->m_held.front().item != nullptr;
      return n;
    };
    ASSERT_EQ(tabletop->OnTap(kTable, nullptr), CApparatus::kTapUsed);
    EXPECT_EQ(laid(), c.firstTap);
    // Plates that already hold a cup do not count towards the next tap.
    ASSERT_EQ(tabletop->OnTap(kTable, nullptr), CApparatus::kTapUsed);
    // With a count of 3 the second tap brings the total to 6. With 25 the first tap lays 10 and
    // the second can fill only the 2 plates left, which is where the limit of 12 applies.
    EXPECT_EQ(laid(), std::min(12, 2 * c.firstTap));
  }
}

TEST_F(Loc33Tabletops, ATapOnACupPressesItOnlyOnceItHoldsMoreThanTheCup)
{
  LayCups();
  EXPECT_EQ(Held(1), (std::vector<COutputItem*>{cup}));
  // Only the start of a drag is ruled out; which other result the tap gives is left open.
  EXPECT_NE(table->OnTap(Plate(1), nullptr), CApparatus::kTapDragStarted) << "an empty cup stays";
  ASSERT_TRUE(table->OnPointerUp(Plate(1), From(machine, sugar, ITEM_CONDITION_GRILLED)));
  EXPECT_EQ(table->OnTap(Plate(1), nullptr), CApparatus::kTapDragStarted);
}

TEST_F(Loc33Tabletops, AcceptingDependsOnSourceConditionTheCupPictureAndIgnoredDrinks)
{
  // Both plates get a cup, but only the second gets a picture. The rows for espresso differ in
  // place for that reason: place 2 isolates the source, place 1 isolates the missing picture.
  LayCups();
  LayCups();
  ShowCupPicture(2);
  struct Case {
    const char* what;
    int place;
    std::function<CItemNode*()> carried;
    bool taken;
  };
  const Case cases[] = {
      {"raw espresso from its heap", 2, [&] { return From(heap, espresso, ITEM_CONDITION_NONE); }, true},
      {"raw espresso from elsewhere", 2, [&] { return From(machine, espresso, ITEM_CONDITION_NONE); }, false},
      {"espresso while the cup shows no picture", 1, [&] { return From(heap, espresso, ITEM_CONDITION_NONE); },
       false},
      {"cooked sugar from a machine", 1, [&] { return From(machine, sugar, ITEM_CONDITION_GRILLED); }, true},
      {"raw sugar from its heap", 1, [&] { return From(heap, sugar, ITEM_CONDITION_NONE); }, false},
      {"an ignored drink", 1, [&] { return Drink(spoiled); }, false},
      {"a drink of the cup's next items", 1, [&] { return Drink(foam); }, true},
  };
  for (const Case& c : cases) {
    CItemNode* carried = c.carried();
    // The rows only ask and never release anything, so no row pours into a cup that a later row
    // relies on.
    EXPECT_EQ(table->AcceptsItem(carried, Cup(c.place)), c.taken) << c.what;
  }
}

TEST_F(Loc33Tabletops, ARawMainIngredientFromItsHeapIsAddedNotSwallowed)
{
  LayCups();
  ShowCupPicture(1);
  CItemNode* carried = From(heap, espresso, ITEM_CONDITION_NONE);
  ASSERT_TRUE(table->OnPointerUp(Plate(1), carried));
  // A swallowed ingredient could also end up used, so the held list and the animation track are
  // checked too: the espresso must follow the cup in the list and its animation must be playing.
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
  EXPECT_EQ(Held(1), (std::vector<COutputItem*>{cup, espresso}));
  EXPECT_EQ(Track(cupSpines[0], 0), "Espresso");
}

TEST_F(Loc33Tabletops, SeveralItemsAtOncePlayFromTheEndOneByOneFromTheStart)
{
  LayCups();
  LayCups();
  // No picture was set for this cup beforehand; the release itself has to find it.
  ASSERT_TRUE(table->OnPointerUp(Plate(1), Drink(foam)));
  EXPECT_EQ(Cup(1)->m_pCupObject, cupSpines[0]) << "the drink's cup picture is found";
  EXPECT_EQ(Track(cupSpines[0], 0), "Espresso_Milk_Cream");
  // 0.8 is the full length of this animation, so the cup appears already filled and the pouring is
  // not played.
  EXPECT_FLOAT_EQ(Time(cupSpines[0]), 0.8f);
  EXPECT_EQ(Cup(1)->GetItemData().m_pOutputItem, cappuccino);

  ShowCupPicture(2);
  struct Step {
    CIngredient* added;
    const char* animation;
  };
  // Each step adds the next main ingredient, so the animation name grows by one part and starts
  // again at time 0, running, so that the pouring is seen. The order here matches the order in
  // MainAnimationIngredients.
  for (const Step& step : {Step{espresso, "Espresso"}, Step{milk, "Espresso_Milk"}, Step{cream, "Espresso_Milk_Cream"}}) {
    ASSERT_TRUE(table->OnPointerUp(Plate(2), From(heap, step.added, ITEM_CONDITION_NONE))) << step.animation;
    EXPECT_EQ(Track(cupSpines[1], 0), step.animation);
    EXPECT_FLOAT_EQ(Time(cupSpines[1]), 0.0f) << step.animation;
    EXPECT_FALSE(cupSpines[1]->m_bPaused);
  }
  // Both ways of filling must end in the same dish: a cup with all three main ingredients.
  EXPECT_EQ(Cup(2)->GetItemData().m_pOutputItem, cappuccino);
}

TEST_F(Loc33Tabletops, APlainIngredientShowsItsNestedPictureAndLeavesTheAnimation)
{
  LayCups();
  ASSERT_TRUE(table->OnPointerUp(Plate(1), From(machine, sugar, ITEM_CONDITION_GRILLED)));
  bool sugarShown = false;
  // The plate has one sprite, the sugar picture in the inner container, so the type alone is
  // enough to find its record.
  for (const SItemObject* record : Cup(1)->GetItemData().m_objects)
    if (record->object->GetTypeID() == L::OBJECT_SPRITE2D)
      sugarShown = record->visible;
  EXPECT_TRUE(sugarShown) << "pictures of nested containers belong to the plate";
  // Sugar is no main ingredient, so the cup gets no animated picture from it.
  EXPECT_EQ(Cup(1)->m_pCupObject, nullptr);
  EXPECT_EQ(Held(1), (std::vector<COutputItem*>{cup, sugar}));
}

TEST_F(Loc33Tabletops, AUsedDrinkIsReplacedByAFreshCup)
{
  LayCups();
  ASSERT_TRUE(table->OnPointerUp(Plate(1), Drink(foam)));
  // The argument is the place number, counted from 1. Besides the held list, everything the drink
  // left behind has to go: the cup's picture pointer, the visible Spine picture and the list of
  // added ingredients.
  table->OnItemUsed(1);
  EXPECT_EQ(Held(1), (std::vector<COutputItem*>{cup}));
  EXPECT_TRUE(Cup(1)->m_bActive);
  EXPECT_EQ(Cup(1)->m_pCupObject, nullptr);
  EXPECT_FALSE(cupSpines[0]->IsVisible());
  EXPECT_TRUE(Cup(1)->m_addedIngredients.empty());
}

TEST_F(Loc33Tabletops, ABubbleShowsTheDisplayHelperPicturesAndTheOtherComponents)
{
  struct Case {
    const char* stored; // "Dish"
    int ingredient;     // index; -1 none
    int ingredientUpgrade;
    bool shown;
  };
  // A latte has the ingredients with index 0, 1 and 2. A picture that names a dish is matched by
  // that dish and by level, while one with an empty dish text is matched by its own ingredient; a
  // picture without any ingredient is shown regardless.
  const Case cases[] = {
      {"EspressoMilk", 1, 0, true},  // the picture of the drink's main ingredients
      {"EspressoMilk", 1, 1, false}, // of another level
      {"Mocha", 1, 0, false},        // another drink's
      {"", 0, 0, true},              // the cup
      {"", 4, 0, false},             // sugar is not in a latte
      {"", -1, -1, true},            // no ingredient: a frame
  };
  SRequestVisual visual;
  visual.dish = latte;
  for (const Case& c : cases) {
    L::CSpriteObject* picture = Sprite({{"Dish", c.stored}}, {});
    visual.records.push_back(std::make_unique<SItemObject>(false, picture, -1, Vector2{}, Vector2{1.0f, 1.0f}, 0.0f));
    visual.records.back()->ingredientIndex = c.ingredient;
    visual.records.back()->ingredientUpgrade = c.ingredientUpgrade;
  }
  table->LayoutDish(visual);
  // Records were added in the order of the cases, so the same index addresses both.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(visual.records[i]->visible, cases[i].shown) << i;
  // The cup is not a main ingredient and plays no part in the match: espresso and milk are left,
  // which is the helper's drink. A cappuccino adds cream, no helper covers all three, and the
  // result is an empty name.
  EXPECT_EQ(table->FindDisplayHelperDish(latte->m_components), "EspressoMilk");
  EXPECT_EQ(table->FindDisplayHelperDish(cappuccino->m_components), "") << "three main ingredients";
}

// A drink no display helper names shows the pictures of its components only,
// not every unnamed picture at its ingredient's level.
TEST_F(Loc33Tabletops, ABubbleOfADrinkWithoutADisplayHelperShowsOnlyItsComponents)
{
  ASSERT_EQ(table->FindDisplayHelperDish(cappuccino->m_components), "");
  SRequestVisual visual;
  visual.dish = cappuccino;
  for (int ingredient : {0, 4}) {
    L::CSpriteObject* picture = Sprite({{"Dish", ""}}, {});
    visual.records.push_back(std::make_unique<SItemObject>(false, picture, -1, Vector2{}, Vector2{1.0f, 1.0f}, 0.0f));
    visual.records.back()->ingredientIndex = ingredient;
    // Each picture gets its ingredient's real level, so the level matches for both and only
    // membership in the dish can tell them apart.
    visual.records.back()->ingredientUpgrade = (ingredient == 4 ? sugar : cup)->GetUpgradeLevel();
  }
  table->LayoutDish(visual);
  EXPECT_TRUE(visual.records[0]->visible) << "the cup";
  EXPECT_FALSE(visual.records[1]->visible) << "sugar is not in a cappuccino";
}

TEST_F(Loc33Tabletops, AMissingCupAnimationLeavesThePoseWithALogLine)
{
  L::CSpineAnimObject* spine = cupSpines[0];
  // Puts the picture at the end of Espresso and pauses it, which gives a known pose: time 0.5 on
  // track 0.
  ASSERT_TRUE(PlaySpineAnimation(spine, "Espresso", true, false, true));
  LogLines().clear();
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  EXPECT_FALSE(PlaySpineAnimation(spine, "Tea", false, false, false));
  // The sink is removed before the checks, so the count covers only the lines written by the
  // failed call.
  Platform::System::SetLogSink(nullptr);
  EXPECT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(Track(spine, 0), "Espresso");
  EXPECT_FLOAT_EQ(Time(spine), 0.5f);
  // Name, time and pause together show that the failed call left the earlier pose untouched.
  EXPECT_TRUE(spine->m_bPaused);
}

// The drag node's own cup pictures: a Spine picture of the espresso per
// display helper ("" for cups without one) and a sugar picture.
class Loc33TabletopDrags : public Loc33Tabletops {
protected:
  void SetUp() override
  {
    Loc33Tabletops::SetUp();
    auto* looks = Object<L::CContainerObject>({{"ApparatusPart", "DragableItem"}}, {});
    // Both pictures show espresso and differ only in their Dish text, so the choice between them
    // depends on the display helper alone. The helper name also keeps the two resource names
    // distinct.
    for (const char* helper : {"", "EspressoMilk"}) {
      auto* spine = MakeSpineObject(LoadSpineResource(TestDir(), std::string("Dragged") + helper, {{"Espresso", 0.5f}}));
      AddText(*spine, "Ingredient_Loc33", "Espresso");
      AddText(*spine, "Dish", helper);
      looks->AddChild(spine);
    }
    auto* sugarPicture = new L::CSpriteObject(nullptr);
    AddText(*sugarPicture, "Ingredient_Loc33", "Sugar");
    looks->AddChild(sugarPicture);
    ASSERT_FALSE(table->BindLayoutObject(looks, nullptr));
    // Both sounds are set up so that their plays can be counted apart: one for a drop, one for the
    // return to the starting place.
    GiveSound(*table, APPARATUS_SOUND_OBJ_DROPED);
    GiveSound(*table, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
  }
  // The shown pictures of a node: "Spine:<Dish>" or "Sprite".
  static std::vector<std::string> Shown(const CItemNode* node)
  {
    // Keeps the order of the node's records. A Spine picture with an empty dish gives just
    // "Spine:", so the picture for cups without a helper can be told from the one for
    // EspressoMilk.
    std::vector<std::string> shown;
    for (const SItemObject* record : node->m_pItemData->m_objects)
      if (record->visible)
        shown.push_back(record->object->GetTypeID() == L::OBJECT_SPINEANIM ? "Spine:" + record->dish : "Sprite");
    return shown;
  }
  CItemNode* Drag() const { return table->m_pcKindDragNode; }
};

TEST_F(Loc33TabletopDrags, ADraggedCupShowsItsOwnPicturesOfWhatThePlateShows)
{
  struct Case {
    const char* what;
    std::function<void()> fill;
    std::vector<std::string> dragged;
  };
  const Case cases[] = {
      {"espresso and milk at once", [&] { ASSERT_TRUE(table->OnPointerUp(Plate(1), Drink(espressoMilk))); },
       {"Spine:EspressoMilk"}},
      {"espresso, then sugar",
       [&] {
         ShowCupPicture(1);
         ASSERT_TRUE(table->OnPointerUp(Plate(1), From(heap, espresso, ITEM_CONDITION_NONE)));
         ASSERT_TRUE(table->OnPointerUp(Plate(1), From(machine, sugar, ITEM_CONDITION_GRILLED)));
       },
       {"Spine:", "Sprite"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the cup of the previous row, so that the fresh tap lays one on plate 1 again.
    table->ResetAll();
    LayCups();
    c.fill();
    // Taken before the pick-up, as the plate's list must be the same afterwards. Only its output
    // object is hidden while the cup is dragged.
    const std::vector<std::string> onPlate = Shown(Cup(1));
    table->PickUpItem(Cup(1));
    EXPECT_EQ(Shown(Drag()), c.dragged);
    EXPECT_EQ(Shown(Cup(1)), onPlate) << "the plate keeps its pictures for the return";
    EXPECT_FALSE(Cup(1)->GetItemData().m_pOutputObject->IsVisible());
    EXPECT_EQ(Drag()->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
    // Ends the drag, so the next row does not start with a cup still in hand.
    table->OnItemReleased(Drag());
  }
}

TEST_F(Loc33TabletopDrags, ACupFlownBackShowsWhatItHoldsAndSoundsItsReturn)
{
  LayCups();
  ASSERT_TRUE(table->OnPointerUp(Plate(1), Drink(espressoMilk)));
  const std::vector<std::string> onPlate = Shown(Cup(1));
  ASSERT_EQ(std::count(onPlate.begin(), onPlate.end(), "Sprite"), 0) << "no sugar in the cup";
  // Filling the cup may already have played this sound, so the later check compares with this
  // count and not with zero.
  const int dropped = Plays(*table, APPARATUS_SOUND_OBJ_DROPED);
  table->PickUpItem(Cup(1));
  // No customer or appliance takes the cup, so the release sends it back to its plate.
  table->OnItemReleased(Drag());
  EXPECT_EQ(Shown(Cup(1)), onPlate);
  EXPECT_TRUE(Cup(1)->m_bActive);
  EXPECT_FALSE(Cup(1)->m_bTakeable);
  EXPECT_TRUE(Cup(1)->GetItemData().m_pOutputObject->IsVisible());
  EXPECT_EQ(Plays(*table, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS), 1);
  EXPECT_EQ(Plays(*table, APPARATUS_SOUND_OBJ_DROPED), dropped);
}

// The cup's pictures of its ingredients' current levels are held while the
// level runs, hidden ones too, since any of them may show after a drop;
// another level's and pictures of no level are not the tabletop's to hold.
TEST_F(Loc33Tabletops, ItHoldsThePlatesPicturesOfTheirIngredientsCurrentLevelsOnly)
{
  // The sugar needs a second level before the loop can switch it to level 1.
  SIngredientUpgrade second;
  second.Level = 1;
  sugar->AddUpgrade(second);
  std::array<L::CSpriteObject*, 3> pictures{};
  auto* looks = Object<L::CContainerObject>({{"ApparatusPart", "Output"}}, {{"PlaceNR", 1}});
  for (size_t i = 0; i < pictures.size(); ++i) {
    pictures[i] = new L::CSpriteObject(nullptr);
    AddText(*pictures[i], "Ingredient_Loc33", "Sugar");
    // The first two pictures belong to levels 0 and 1; the third gets no level at all and must not
    // be held in either round.
    if (i < 2)
      AddInt(*pictures[i], "IngredientUpgrade", int(i));
    looks->AddChild(pictures[i]);
  }
  ASSERT_FALSE(table->BindLayoutObject(looks, nullptr));
  auto held = [this](const L::IObject* picture) {
    return std::count(table->m_lHeldResources.begin(), table->m_lHeldResources.end(), picture);
  };
  table->AcquireResources();
  EXPECT_TRUE(table->m_lHeldResources.empty()) << "the restaurant is not loaded";
  location->m_bBuilt = true;
  for (int level : {0, 1}) {
    sugar->SetUpgradeLevel(level, true);
    table->AcquireResources();
    // At level 1 only picture 1 is held, and exactly once. Releasing at the end of each round
    // keeps the count from carrying over into the next.
    for (size_t i = 0; i < pictures.size(); ++i)
      EXPECT_EQ(held(pictures[i]), int(i) == level ? 1 : 0) << "level " << level << ", picture " << i;
    table->ReleaseResources();
    EXPECT_TRUE(table->m_lHeldResources.empty()) << level;
  }
  location->m_bBuilt = false;
}

} // namespace
