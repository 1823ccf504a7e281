/*
 * Checks what the two-plate cup counter draws, accepts, completes and announces. The fixture
 * builds ingredients, dishes and the counter, then binds one picture scene per cup and plate. Most
 * tests write held items straight into a plate and call a single counter method, so a failure
 * points at that step; the drop test goes through pointer input instead. Events are a shared list
 * that set-up empties last, so an exact comparison sees what the test itself caused. Picture names
 * start with their set's cup, so a list of shown names tells both which set was picked and what it
 * shows.
 */
#include <algorithm>
#include <string>

#include "Platform/System/Log.h"
#include "Src/Apparatus/Location21/ovLoc21Combiner.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc21Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// Restaurant 21's counter of two plates; hot and iced cups are its inputs.
// Each cup has a picture set per plate: the cups, coffee, sugar pictures for
// one to three sugars, and the sleeve and lid for cup levels 0 and 1.
class Loc21Combiners : public Loc21Kitchen {
protected:
  void SetUp() override
  {
    Loc21Kitchen::SetUp();
    hot = LevelledIngredient("HotCup", 2, 0);
    iced = LevelledIngredient("IcedCup", 1, 1);
    coffee = LevelledIngredient("Coffee", 1, 2);
    sugar = LevelledIngredient("Sugar", 1, 3);
    lid = LevelledIngredient("SleeveAndLid", 1, 4);
    // DrinkA and DrinkB share one recipe, so nothing but their order in the counter's dish list
    // can decide between them.
    drinkA = Dish("DrinkA", {hot, coffee});
    drinkB = Dish("DrinkB", {hot, coffee});
    sweet = Dish("Sweet", {hot, sugar});
    Tools::ApparatusXml xml{{{"Name", "Counter"}}, {{"Dish", "DrinkA"}, {"Dish", "DrinkB"}, {"Dish", "Sweet"}}};
    xml.extra = {Tools::MakeInputNode({"HotCup", "IcedCup"})};
    Levels(xml, 1, {{"PlaceCount", "2"}});
    counter = Create<CLoc21Combiner>("Loc21Combiner", xml);
    // Gives four scenes: HotCup1, IcedCup1, HotCup2 and IcedCup2.
    for (int place = 1; place <= 2; ++place)
      for (const char* cup : {"HotCup", "IcedCup"})
        Bind(Set(cup, place));
    events.sent.clear();
  }
  void TearDown() override
  {
    objects.clear();
    Loc21Kitchen::TearDown();
  }

  // The picture set of a cup at a plate, its pictures named "<cup>.<what>".
  L::IObject* Set(const std::string& cup, int place)
  {
    // The list of numbers is taken by value because the lambda adds to it. Level 0 goes in here
    // for all pictures, so the calls below name just what sets one apart, such as the sugar count
    // or the lid position.
    auto picture = [this, &cup](const char* what, const char* ingredient, std::vector<std::pair<const char*, int>> ints) {
      ints.push_back({"IngredientUpgrade", 0});
      return Picture(cup + "." + what, ingredient, ints);
    };
    // The plate number is part of the scene's name but not of its pictures' names, so the expected
    // lists read the same for both plates.
    return Scene(cup + std::to_string(place),
                 {picture("HotCup", "HotCup", {}), picture("IcedCup", "IcedCup", {}), picture("Coffee", "Coffee", {}),
                  picture("Sugar1", "Sugar", {{"IngredientTypeID", 1}}),
                  picture("Sugar2", "Sugar", {{"IngredientTypeID", 2}}),
                  picture("Sugar3", "Sugar", {{"IngredientTypeID", 3}}),
                  picture("Lid1", "SleeveAndLid", {{"IngredientPosition", 1}}),
                  picture("Lid2", "SleeveAndLid", {{"IngredientPosition", 2}})},
                 {{"ApparatusPart", "string", "Output"}, {"Ingredient_Loc21", "string", cup},
                  {"PlaceNR", "int", std::to_string(place)}});
  }
  // False is the normal answer, even for a scene whose plate does not exist; a true would fail the
  // test.
  void Bind(L::IObject* object) { EXPECT_FALSE(counter->BindLayoutObject(object, nullptr)); }
  // The result of FindPlate is used without a check, so place has to be 1 or 2.
  CItemNode& Plate(int place) { return *counter->FindPlate(place); }
  // Replaces what the plate holds, in the given order, so the last item counts as the one added
  // last. The counter is not told: pictures, accepted items and the finished dish stay as they
  // were until a test calls the method that updates them.
  void Hold(int place, std::vector<CIngredient*> items)
  {
    CItemData& item = Plate(place).GetItemData();
    item.m_held.clear();
    for (CIngredient* ingredient : items)
      item.m_held.push_back(SItemRecord{ingredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0});
  }
  // Sorts the names, so expected lists are alphabetical and do not depend on the order of the
  // records.
  static std::vector<std::string> Shown(const CItemData::ObjectList& records)
  {
    std::vector<std::string> shown;
    for (const SItemObject* record : records)
      if (record->visible)
        shown.emplace_back(record->object->GetName());
    std::sort(shown.begin(), shown.end());
    return shown;
  }
  // Plates are not reset between calls, so a second call on the same plate also checks that the
  // pictures of the first are hidden again.
  std::vector<std::string> ShownOnPlate(int place, std::vector<CIngredient*> items)
  {
    Hold(place, std::move(items));
    counter->ShowIngredientParts(&Plate(place));
    return Shown(Plate(place).GetItemData().m_objects);
  }

  CIngredient *hot = nullptr, *iced = nullptr, *coffee = nullptr, *sugar = nullptr, *lid = nullptr;
  CDish *drinkA = nullptr, *drinkB = nullptr, *sweet = nullptr;
  CLoc21Combiner* counter = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(Loc21Combiners, TheCupAddedLastPicksThePictureSet)
{
  EXPECT_EQ(ShownOnPlate(1, {hot, coffee}), (Names{"HotCup.Coffee", "HotCup.HotCup"}));
  // The added iced cup moves the whole drink to its own set: the hot cup and the coffee held
  // before it are now drawn from IcedCup pictures too, and no picture of the HotCup set stays.
  EXPECT_EQ(ShownOnPlate(1, {hot, coffee, iced}), (Names{"IcedCup.Coffee", "IcedCup.HotCup", "IcedCup.IcedCup"}));
  EXPECT_EQ(ShownOnPlate(2, {iced, hot}), (Names{"HotCup.HotCup", "HotCup.IcedCup"}));
}

TEST_F(Loc21Combiners, APlateShowsThePictureOfItsSugarCountWhileABubbleShowsThoseUpToIt)
{
  // Two sugars on a plate show Sugar2 alone; the bubble below shows Sugar1 and Sugar2 for the same
  // recipe.
  EXPECT_EQ(ShownOnPlate(1, {hot, sugar, sugar}), (Names{"HotCup.HotCup", "HotCup.Sugar2"}));

  CDish* twoSugars = Dish("TwoSugars", {hot, sugar, sugar});
  SRequestVisual visual;
  visual.dish = twoSugars;
  // The records are made by hand from the first scene kept for the hot cup. All start visible, so
  // Sugar3 and both lids are missing from the result only if LayoutDish hides them.
  for (L::IObject* picture : Children(counter->m_mOutputParts[hot][0]))
    visual.records.push_back(std::make_unique<SItemObject>(true, picture, -1, Vector2{}, Vector2{1.0f, 1.0f}, 0.0f));
  counter->LayoutDish(visual);
  Names shown;
  for (const auto& record : visual.records)
    if (record->visible)
      shown.emplace_back(record->object->GetName());
  EXPECT_EQ(shown, (Names{"HotCup.HotCup", "HotCup.Sugar1", "HotCup.Sugar2"}));
}

TEST_F(Loc21Combiners, TheSleeveAndLidFollowTheCupsLevel)
{
  for (int level : {0, 1}) {
    hot->SetUpgradeLevel(level, true);
    // The cup's own pictures are of level 0; only the lid is looked at.
    const Names shown = ShownOnPlate(1, {hot, lid});
    EXPECT_TRUE(std::count(shown.begin(), shown.end(), "HotCup.Lid" + std::to_string(level + 1)) == 1) << level;
    // The wanted lid is level + 1 and the other is 2 - level: level 0 shows Lid1 and not Lid2,
    // level 1 shows Lid2 and not Lid1.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "HotCup.Lid" + std::to_string(2 - level)), 0) << level;
  }
}

TEST_F(Loc21Combiners, WithoutACupAPlateAndABubbleShowNothing)
{
  EXPECT_TRUE(ShownOnPlate(1, {coffee, sugar}).empty());
  SRequestVisual visual;
  visual.dish = Dish("NoCup", {coffee, sugar});
  // The bubble is offered the hot cup's pictures, all visible, though the dish has no cup;
  // LayoutDish must hide every one of them.
  for (L::IObject* picture : Children(counter->m_mOutputParts[hot][0]))
    visual.records.push_back(std::make_unique<SItemObject>(true, picture, -1, Vector2{}, Vector2{1.0f, 1.0f}, 0.0f));
  counter->LayoutDish(visual);
  for (const auto& record : visual.records)
    EXPECT_FALSE(record->visible) << record->object->GetName();
}

TEST_F(Loc21Combiners, TheFirstCompleteOutputWinsWithOneCombinedEvent)
{
  Hold(1, {hot, coffee});
  counter->UpdatePlateDish(&Plate(1));
  const CItemData& item = Plate(1).GetItemData();
  EXPECT_EQ(item.m_pOutputItem, drinkA);
  EXPECT_EQ(item.m_iCookStage, 1);
  // DrinkB is complete with the same two items, but it must leave the possible outputs once DrinkA
  // is chosen.
  EXPECT_EQ(std::count(item.m_possibleOutputs.begin(), item.m_possibleOutputs.end(), drinkB), 0);
  // One event and one task entry, although two recipes match.
  EXPECT_EQ(events.Ids(), std::vector<int>{kCombined});
  EXPECT_EQ(tasks->dishes, std::vector<std::string>{"DrinkA"});
}

TEST_F(Loc21Combiners, ADrinkTakesAThirdSugarButNotAFourth)
{
  // Tries zero to three sugars beside the cup: with 0, 1 or 2 held another is accepted, with 3 it
  // is not.
  for (int held = 0; held <= 3; ++held) {
    std::vector<CIngredient*> items{hot};
    items.insert(items.end(), size_t(held), sugar);
    Hold(1, items);
    CItemData& item = Plate(1).GetItemData();
    // Sweet is the only candidate left. Its recipe lists sugar once, so the second and third
    // portions are accepted beyond what the recipe asks for.
    item.m_possibleOutputs = {sweet};
    counter->UpdateAcceptedItems(&Plate(1));
    const bool takesSugar = std::any_of(item.m_accepted.begin(), item.m_accepted.end(),
                                        [this](const SItemRecord& r) { return r.item == sugar; });
    EXPECT_EQ(takesSugar, held < 3) << held << " sugars held";
  }
}

TEST_F(Loc21Combiners, WithoutACurrentLevelNoResourcesAreRequested)
{
  location->m_bBuilt = true;
  // The level is kept aside and put back, so the same call is tried without and with it on an
  // otherwise unchanged counter.
  SApparatusUpgrade* level = counter->m_pcUpgrade;
  counter->m_pcUpgrade = nullptr;
  counter->AcquireResources();
  EXPECT_FALSE(counter->m_bResourcesHeld);
  counter->m_pcUpgrade = level;
  counter->AcquireResources();
  EXPECT_TRUE(counter->m_bResourcesHeld);
  // Undoes the acquisition and then the built flag before the fixture is torn down.
  counter->ReleaseResources();
  location->m_bBuilt = false;
}

TEST_F(Loc21Combiners, ADroppedCoffeeJoinsTheCupAndFinishesTheDrink)
{
  // The drop area of plate 1 lies at the origin; the release at (2, 2) misses it and the one at
  // (0, 0) hits it.
  Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}, {0.0f, 0.0f}, {0.4f, 0.4f}));
  Hold(1, {hot});
  Plate(1).m_bActive = true;
  counter->MoveItem(nullptr, &Plate(1));
  // Drops what putting the cup on the plate may have sent, so the list below starts with the
  // coffee.
  events.sent.clear();
  CItemNode carried("Coffee", nullptr, true);
  carried.GetItemData().SetOutputItem(coffee, true);
  carried.GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
  // A refused drop must leave the carried node usable, because the same node is dropped again on
  // the next line.
  EXPECT_FALSE(counter->OnPointerUp({2.0f, 2.0f}, &carried)) << "beside every plate";
  ASSERT_TRUE(counter->OnPointerUp({0.0f, 0.0f}, &carried));
  EXPECT_EQ(carried.GetItemData().m_eNodeState, ITEM_NODE_USED);
  // Order matters in this comparison: first the ingredient joining the cup, then the finished
  // dish, both for plate 1.
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{int(EUserEventType::CombinedIngredient), "Counter", "Coffee", 1},
                                                 {kCombined, "Counter", "DrinkA", 1}}));
  EXPECT_EQ(Plate(1).GetItemData().m_pOutputItem, drinkA);
  EXPECT_EQ(Shown(Plate(1).GetItemData().m_objects), (Names{"HotCup.Coffee", "HotCup.HotCup"}));
}

TEST_F(Loc21Combiners, ItDrawsItsDishesInTheRequestBubble)
{
  const int index = location->GetApparatusIndex("Counter");
  // The placement is requested before RegisterSpineEvents, which is then expected to enter the
  // counter as its delegate.
  location->m_dishBubble.GetPlacement(1, 1, index);
  counter->RegisterSpineEvents();
  ASSERT_NE(location->m_dishBubble.FindPlacement(1, 1, index), nullptr);
  // The cast turns the counter into the base type that the placement stores, so two pointers of
  // the same type are compared.
  EXPECT_EQ(location->m_dishBubble.FindPlacement(1, 1, index)->delegate,
            static_cast<CRequestBubble::DishLayoutDelegate*>(counter));
}

TEST_F(Loc21Combiners, AnOutputPartOfNoPlateIsLeftOutWithALogLine)
{
  // The sink is a plain function pointer, so the lambda can capture nothing and writes to the
  // shared LogLines() list.
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  for (int place : {0, 5}) {
    // Emptied for each place, so a line logged for place 0 cannot satisfy the check for place 5.
    LogLines().clear();
    Bind(Set("HotCup", place));
    EXPECT_TRUE(std::any_of(LogLines().begin(), LogLines().end(), [place](const std::string& l) {
      return l.find("output of place " + std::to_string(place)) != std::string::npos;
    })) << place;
  }
  // The sink is global and would otherwise go on collecting lines in later tests.
  Platform::System::SetLogSink(nullptr);
  EXPECT_EQ(ShownOnPlate(1, {hot}), (Names{"HotCup.HotCup"})) << "plate 1 keeps its set";
}

} // namespace
