/*
 * Checks the candy shop's free functions and its selection zones against small hand-built dishes,
 * sprites and sounds. Most tests walk a table of cases, build the input for each row, call one
 * function and compare the result with the row's last column. The inherited kitchen supplies the
 * ingredients, the two bars and the supplier, and records the sounds played. Played sounds and
 * save counters keep growing within a test, so the loops compare against a value taken just before
 * the call.
 */
#include <cmath>
#include <string>
#include <vector>

#include "Src/Apparatus/Location26/ovLoc26Candy.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/Loc26Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

class Loc26Candies : public Loc26Kitchen {};

TEST_F(Loc26Candies, SourceSoundsAreChosenByNameInTheirOrderThenByExactPileNames)
{
  const L::CSoundObject* chocolate = RestaurantSound("ChocolateBarPress", "Apparatus_Obj_Droped");
  const L::CSoundObject* gummy = RestaurantSound("GummyBearPress", "Apparatus_Obj_Droped");
  const L::CSoundObject* lollipop = RestaurantSound("LollipopPress", "Apparatus_Obj_Droped", "Mint");
  const L::CSoundObject* sugar = RestaurantSound("LollipopPress", "Apparatus_Obj_Droped", "Sugar");
  const L::CSoundObject* sticks = RestaurantSound("StickPile", "Apparatus_Obj_Droped");
  const L::CSoundObject* bows = RestaurantSound("BowtiePile", "Apparatus_Obj_Droped");
  const L::CSoundObject* blue = RestaurantSound("BlueWrapperPile", "Apparatus_Obj_Droped");
  const L::CSoundObject* orange = RestaurantSound("OrangeWrapperPile", "Apparatus_Obj_Droped");
  // A pick-up sound of the same press is registered too, so a lookup that ignored the sound kind
  // could find the wrong object.
  RestaurantSound("ChocolateBarPress", "Apparatus_Obj_Picked_Up");
  struct Case {
    const char* item;
    const L::CSoundObject* heard; // null: nothing
  };
  // Rows with two matching words fix the search order: "ChocolateGummyBear" is chocolate before
  // gummy bear, "GummyBearLolipop" is gummy bear before lolipop, and "LolipopString" is lolipop
  // before string. The item names use "Lolipop" with a single l in the middle, so "Lollipop"
  // matches nothing. Piles need the whole name, which is why "SticksAndBowties" is silent.
  const Case cases[] = {
      {"MilkChocolate", chocolate},      {"ChocolateGummyBear", chocolate}, {"RedGummyBear", gummy},
      {"GummyBearLolipop", gummy},       {"CherryLolipop", lollipop},       {"LolipopString", lollipop},
      {"RedString", sugar},              {"Sticks", sticks},                {"Bowties", bows},
      {"BlueWrapper", blue},             {"OrangeWrapper", orange},         {"SticksAndBowties", nullptr},
      {"GreenWrapper", nullptr},         {"Lollipop", nullptr},             {"", nullptr},
  };
  for (const Case& c : cases) {
    COutputItem item(c.item, COutputItem::OUTPUT_INGREDIENT, COutputItem::SERVING_OTHER);
    const size_t before = RestaurantPlays().size();
    PlayCandySourceSound(&item, APPARATUS_SOUND_OBJ_DROPED);
    const auto heard = RestaurantPlays();
    if (c.heard) {
      // This has to be an ASSERT, because back() on the next line is undefined when nothing has
      // been played.
      ASSERT_EQ(heard.size(), before + 1) << c.item;
      EXPECT_EQ(heard.back(), c.heard) << c.item;
    } else {
      EXPECT_EQ(heard.size(), before) << c.item;
    }
  }
  PlayCandySourceSound(nullptr, APPARATUS_SOUND_OBJ_DROPED);
  // Eleven of the fifteen rows name a sound, so a total of 11 shows that the null item added none.
  EXPECT_EQ(RestaurantPlays().size(), 11u) << "no item plays nothing";
}

TEST_F(Loc26Candies, CandyCountsGoToTheirWordByExactNameAndMarkTheSave)
{
  struct Case {
    const char* candy;
    int word; // 0: counted nowhere
    float amount;
  };
  // Names must match in full: "MilkChocolateBar" starts with a counted name and "String" ends one,
  // yet neither is counted. A gummy bear adds 0.009 to its word, while a chocolate or a string
  // adds a whole 1.
  const Case cases[] = {
      {"BlueGummyBear", 1343, 0.009f}, {"RedGummyBear", 1343, 0.009f}, {"YellowGummyBear", 1343, 0.009f},
      {"MilkChocolate", 1344, 1.0f},   {"DarkChocolate", 1344, 1.0f},  {"BlueString", 1345, 1.0f},
      {"RedString", 1345, 1.0f},       {"YellowString", 1345, 1.0f},   {"GreenGummyBear", 0, 0.0f},
      {"WhiteChocolate", 0, 0.0f},     {"String", 0, 0.0f},            {"MilkChocolateBar", 0, 0.0f},
  };
  for (const Case& c : cases) {
    COutputItem candy(c.candy, COutputItem::OUTPUT_DISH, COutputItem::SERVING_OTHER);
    // Rows share the counters, so each row is judged by the difference. The second gummy bear, for
    // example, starts from the 0.009 left by the first.
    const float before[3] = {Counter(1343), Counter(1344), Counter(1345)};
    // Without this reset the flag set by an earlier counted candy would still be up when an
    // uncounted row is checked.
    game->ClearSaveDirty();
    CountCandy(*supplier, &candy);
    // All three words are compared, so a candy that also leaked into a neighbouring word would
    // fail.
    for (int word = 1343; word <= 1345; ++word)
      EXPECT_FLOAT_EQ(Counter(word) - before[word - 1343], word == c.word ? c.amount : 0.0f) << c.candy << " " << word;
    EXPECT_EQ(game->IsSaveDirty(), c.word != 0) << c.candy;
  }
}

TEST_F(Loc26Candies, ADishLevelComesFromItsPressThenItsOnlyOrMostFrequentComponent)
{
  // With the mass at level 1 and the milk at 0, the returned level tells which component decided.
  mass->SetUpgradeLevel(1, true);
  EXPECT_EQ(GetDishLevel(nullptr), -1);
  EXPECT_EQ(GetDishLevel(milkBar), 1) << "two components once each: the first wins";
  CDish* single = Dish("MilkOnly", {milk});
  EXPECT_EQ(GetDishLevel(single), 0);
  CDish* mostly = Dish("DoubleMilk", {mass, milk, milk});
  EXPECT_EQ(GetDishLevel(mostly), 0) << "milk occurs most often";
  CDish* none = Dish("Nothing", {});
  EXPECT_EQ(GetDishLevel(none), -1);

  FakeApparatus press("Press");
  // Level 2 belongs to neither the mass nor the milk, so a result of 2 can only come from the
  // press.
  CIngredient* gum = LevelledIngredient("Gum", 3, 3);
  gum->SetUpgradeLevel(2, true);
  press.base = gum;
  milkBar->m_pProducer = &press;
  EXPECT_EQ(GetDishLevel(milkBar), 2) << "the press's base ingredient decides";
  press.base = nullptr;
  EXPECT_EQ(GetDishLevel(milkBar), 1) << "a press without one leaves it to the components";
  // The press is a local object while the bar belongs to the fixture, so the pointer is cleared
  // before the press goes out of scope.
  milkBar->m_pProducer = nullptr;
}

TEST_F(Loc26Candies, APictureShowsOnlyForItsDishOrIngredientAtTheAskedLevelsAndState)
{
  // The texts and ints become the sprite's properties; dishLevel, draggable and condition are the
  // arguments of the call. A condition of -1 asks for none, so a "Raw" picture is then accepted.
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> texts;
    std::vector<std::pair<const char*, int>> ints;
    int dishLevel;
    int draggable;
    int condition;
    bool shown;
  };
  // The milk bar is made of mass and milk, both at level 0 here. That is why a milk picture for
  // level 1 stays hidden, while one with a type ID still shows: without an item list there is no
  // record to compare the type with.
  const Case cases[] = {
      {"its dish", {{"Dish", "MilkChocolate"}}, {}, 0, 1, 2, true},
      {"another dish", {{"Dish", "DarkChocolate"}}, {}, 0, 1, 2, false},
      {"dish of another level", {{"Dish", "MilkChocolate"}}, {{"DishUpgrade", 1}}, 0, 1, 2, false},
      {"dish of its level", {{"Dish", "MilkChocolate"}}, {{"DishUpgrade", 1}}, 1, 1, 2, true},
      {"not for dragging", {{"Dish", "MilkChocolate"}}, {{"DraggableObject", 0}}, 0, 1, 2, false},
      {"for dragging", {{"Dish", "MilkChocolate"}}, {{"DraggableObject", 1}}, 0, 1, 2, true},
      {"raw picture of a cooked dish", {{"Dish", "MilkChocolate"}, {"IngredientCondition", "Raw"}}, {}, 0, 1, 2, false},
      {"raw picture, no condition asked", {{"Dish", "MilkChocolate"}, {"IngredientCondition", "Raw"}}, {}, 0, 1, -1, true},
      {"a component", {{"Ingredient_Loc26", "Milk"}}, {}, 0, 1, 2, true},
      {"not a component", {{"Ingredient_Loc26", "Cocoa"}}, {}, 0, 1, 2, false},
      {"component of another level", {{"Ingredient_Loc26", "Milk"}}, {{"IngredientUpgrade", 1}}, 0, 1, 2, false},
      {"component of another type", {{"Ingredient_Loc26", "Milk"}}, {{"IngredientTypeID", 4}}, 0, 1, 2, true},
      {"component not for dragging", {{"Ingredient_Loc26", "Milk"}}, {{"DraggableObject", 0}}, 0, 1, 2, false},
      {"neither dish nor ingredient", {}, {}, 0, 1, 2, false},
  };
  for (const Case& c : cases) {
    // "DraggableObject" is a flag.
    std::vector<std::pair<const char*, int>> ints;
    // A row stores the flag as 0 or 1 among its ints, so it is held back here and added as a bool
    // after the sprite is built.
    for (const auto& [name, value] : c.ints)
      if (std::string(name) != "DraggableObject")
        ints.emplace_back(name, value);
    L::CSpriteObject* sprite = Sprite(c.texts, ints);
    for (const auto& [name, value] : c.ints)
      if (std::string(name) == "DraggableObject")
        AddBool(*sprite, name, value != 0);
    SItemObject picture(true, sprite, -1, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f);
    SelectCandyPicture(picture, milkBar, c.dishLevel, c.draggable, nullptr, c.condition);
    EXPECT_EQ(picture.visible, c.shown) << c.what;
  }

  // An item list replaces the components, and a typed record wants its type.
  L::CSpriteObject* typed = Sprite({{"Ingredient_Loc26", "Milk"}}, {{"IngredientTypeID", 4}});
  // The three calls below share one picture, so the last one also shows that a hidden picture can
  // become visible again.
  SItemObject picture(true, typed, -1, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f);
  std::vector<SItemRecord> items{{cocoa}};
  SelectCandyPicture(picture, milkBar, 0, 1, &items, 2);
  EXPECT_FALSE(picture.visible) << "milk is not in the list";
  items = {{milk, 0, 5}};
  SelectCandyPicture(picture, milkBar, 0, 1, &items, 2);
  EXPECT_FALSE(picture.visible) << "a record of type 5 is not type 4";
  items = {{milk, 0, 4}};
  // There is no dish and its level is -1, so the milk record of type 4 alone has to make the
  // picture visible.
  SelectCandyPicture(picture, nullptr, -1, 1, &items, 0);
  EXPECT_TRUE(picture.visible) << "held items picture without a dish";
}

TEST_F(Loc26Candies, PicturesOfTheCurrentLevelFollowTheDishOrIngredientLevel)
{
  // The supplier acts as the bar's press here: with the mass as its base ingredient, the level of
  // "MilkChocolate" follows the level of the mass.
  supplier->m_pcBaseIngredient = mass;
  supplier->m_lOutputs.push_back(milkBar);
  milkBar->m_pProducer = supplier;
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> texts;
    std::vector<std::pair<const char*, int>> ints;
    bool current;
  };
  // A picture without a level fits whatever level is current. An unknown dish is refused even at
  // level 0, and a picture that names neither dish nor ingredient is never current.
  const Case cases[] = {
      {"dish of any level", {{"Dish", "MilkChocolate"}}, {}, true},
      {"dish of level 1", {{"Dish", "MilkChocolate"}}, {{"DishUpgrade", 1}}, false},
      {"unknown dish of level 0", {{"Dish", "WhiteChocolate"}}, {{"DishUpgrade", 0}}, false},
      {"ingredient of any level", {{"Ingredient_Loc26", "Milk"}}, {}, true},
      {"ingredient of level 1", {{"Ingredient_Loc26", "ChocolateMass"}}, {{"IngredientUpgrade", 1}}, false},
      {"ingredient of level 0", {{"Ingredient_Loc26", "ChocolateMass"}}, {{"IngredientUpgrade", 0}}, true},
      {"plain picture", {}, {}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsCandyPictureOfCurrentLevel(Sprite(c.texts, c.ints)), c.current) << c.what;
  mass->SetUpgradeLevel(1, true);
  // The same properties gave false in the table while the mass was at level 0.
  EXPECT_TRUE(IsCandyPictureOfCurrentLevel(Sprite({{"Dish", "MilkChocolate"}}, {{"DishUpgrade", 1}})))
      << "the press's mass went up a level";
}

TEST_F(Loc26Candies, SelectionZonesAreTurnedRectanglesMatchedByPlaceAndLevel)
{
  CPlaceSelectionZones zones;
  // The rectangle is 1.0 by 0.2. After a quarter turn it reaches 0.5 up and down but only 0.1
  // sideways, so (0, 0.4) is inside and (0.4, 0) is outside.
  L::CDummyObject* turned = PlaceZone({0.0f, 0.0f}, 1, 0, {1.0f, 0.2f});
  turned->SetAngle(float(M_PI) / 2.0f);
  zones.Add(*turned);
  zones.Add(*PlaceZone({2.0f, 0.0f}, 2, 1));
  EXPECT_TRUE(zones.ContainsPoint({0.0f, 0.4f}, 1, 0)) << "along the turned length";
  EXPECT_FALSE(zones.ContainsPoint({0.4f, 0.0f}, 1, 0)) << "where the unturned rectangle would be";
  // The point is inside the turned zone in both checks, so only the wrong place, then the wrong
  // level, can refuse it.
  EXPECT_FALSE(zones.ContainsPoint({0.0f, 0.4f}, 2, 0));
  EXPECT_FALSE(zones.ContainsPoint({0.0f, 0.4f}, 1, 1));
  // In a query -1 stands for any place or any level. The second zone covers x from 1.8 to 2.2 and
  // y from -0.2 to 0.2.
  EXPECT_TRUE(zones.ContainsPoint({2.0f, 0.1f}, -1, -1));
  EXPECT_TRUE(zones.ContainsPoint({2.0f, 0.1f}, 2, -1));
  const SPlaceSelectionZone* zone = zones.Find(2, 1);
  ASSERT_NE(zone, nullptr);
  EXPECT_NEAR(zone->centre.x, 2.0f, 1e-5f);
  EXPECT_NEAR(zone->centre.y, 0.0f, 1e-5f);
  // Place 2 exists only at level 1, so both numbers have to match.
  EXPECT_EQ(zones.Find(2, 0), nullptr);

  // A dummy without properties is still added, with -1 for the place and level it does not state.
  L::CDummyObject bare(nullptr);
  zones.Add(bare);
  EXPECT_EQ(zones.m_zones.back().place, -1);
  EXPECT_EQ(zones.m_zones.back().level, -1);
}

} // namespace
