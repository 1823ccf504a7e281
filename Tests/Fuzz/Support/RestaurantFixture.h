/*
 * Describes one small restaurant as structures and has the Tools writers turn them into XML texts.
 * GameConfig gives the general configuration, which Restaurant extends before writing it along
 * with the other seven files. The files refer to each other by name, such as Grill, Meat, Steak,
 * Chef and Happy, so renaming an entry in one place means renaming it in the others. The caller
 * gets the texts by position.
 */
#pragma once
#include "Tools/GameXmlWriter.h"

#include <string>
#include <utility>
#include <vector>

// Restaurant 3 as the restaurant targets read it, made with our own writers.
namespace Fuzz::Fixture {

// The game configuration of the game targets: levels, restaurants, refills.
inline Tools::GameConfigXml GameConfig()
{
  Tools::GameConfigXml config;
  // Level 1 needs 100 XP and level 4 needs 400.
  for (int nr = 1; nr <= 4; ++nr)
    config.xpLevels.push_back({{"Nr", std::to_string(nr)},
                               {"XP", std::to_string(nr * 100)},
                               {"BonusCoins", "50"},
                               {"BonusGems", "1"}});
  // Restaurant 3 gets RealNr 13 and XPLevel 3, which stays within the four levels above.
  for (int nr : {1, 2, 3})
    config.locations.push_back({{"Nr", std::to_string(nr)},
                                {"RealNr", std::to_string(nr + 10)},
                                {"XPLevel", std::to_string(nr)},
                                {"CostCoins", "500"},
                                {"AppState", "RestaurantSelection"}});
  config.refillUpgrades = {{{"Level", "1"}, {"Refill", "5"}, {"CostGems", "3"}},
                           {{"Level", "2"}, {"Refill", "8"}, {"CostGems", "6"}}};
  config.requestTimes = {30, 45, 60};
  config.requestDelay = 12;
  return config;
}

inline Tools::XmlNode Node(const char* name, Tools::XmlAttributes attributes, std::vector<Tools::XmlNode> children = {})
{
  // The braces fill the node's members in order, the last one left empty. Attributes and children
  // were taken by value, so they can be moved on.
  return {name, std::move(attributes), std::move(children), {}};
}

inline Tools::XmlNode Upgrade(int level, Tools::XmlAttributes more = {}, std::vector<Tools::XmlNode> children = {})
{
  // Level comes first and the extra attributes follow: Upgrade(2, {{"IncomeCoins", "15"}}) gives
  // Level 2, then IncomeCoins 15. Names are not compared, so passing another Level would add a
  // second one.
  Tools::XmlAttributes attributes = {{"Level", std::to_string(level)}};
  attributes.insert(attributes.end(), more.begin(), more.end());
  return Node("Upgrade", std::move(attributes), std::move(children));
}

// Level one of the fixture: two customers, a breakdown and music.
inline Tools::LevelXml Level()
{
  Tools::LevelXml level;
  level.attributes = {{"StarLowPosition", "0.3"}, {"StarMedPosition", "0.6"}, {"TargetHigh", "300"}};
  level.bias = {{"TimeInSeconds", "20"}, {"TimeMultiplier", "1.5"}};
  // The types come from customerTypes and the orders from the dishes file. The second customer has
  // no MaxTip, so a customer without that attribute is covered too.
  level.customers = {{{{"Type", "Chef"}, {"Delay", "2"}, {"MaxTip", "4"}}, {"Steak", "Tea"}},
                     {{{"Type", "Kid"}, {"Delay", "3"}}, {"Steak"}}};
  level.breaks = {{{"Apparatus", "Grill"}, {"MinDelay", "5"}, {"MaxDelay", "9"}}};
  level.music = {"w001"};
  return level;
}

// Its files: the game configuration, then the ingredient, dish, equipment,
// restaurant, interior, customer mood and level one files.
inline std::vector<std::string> Restaurant()
{
  // Starts from the shared configuration, so its levels, locations and refills stay, and adds the
  // parts that concern restaurant 3 and its customers.
  Tools::GameConfigXml config = GameConfig();
  config.rootAttributes = {{"WinLoseCoinsEffectDelay", "0.5"}};
  config.xpRates = {{{"Location", "3"}, {"XPRate", "1.5"}}};
  config.customerTypes = {{{"Name", "Chef"}, {"Layout", "ChefLayout"}, {"Woman", "true"}},
                          {{"Name", "Kid"}, {"Layout", "KidLayout"}, {"Child", "true"}}};
  config.customerAlternatives = {{{"Name", "Chef"}, {"Alternative", "Kid"}}};
  config.dishTimeIncrement = "1.25";
  // The two ranges meet at 5 without a gap, and their names are the ones the mood file lists.
  config.moods = {{{"Name", "Happy"}, {"MinTime", "0"}, {"MaxTime", "5"}},
                  {{"Name", "Angry"}, {"MinTime", "5"}, {"MaxTime", "9"}}};
  config.cupcakeUnlockPrices = {{{"Location", "3"}, {"CostCoins", "300"}, {"CostGems", "4"}}};

  // The three ingredients differ in their upgrades: Meat has levels with income and a price, Wood
  // has only level 0, and the limited Cupcake has levels without any values.
  const std::string ingredients = Tools::WriteIngredientsXml(
      {Node("Ingredient", {{"Name", "Meat"}, {"NameID", "MEAT"}},
            {Upgrade(1, {{"IncomeCoins", "10"}}), Upgrade(2, {{"IncomeCoins", "15"}, {"CostGems", "3"}})}),
       Node("Ingredient", {{"Name", "Wood"}, {"Type", "Loc18WoodIngredient"}}, {Upgrade(0)}),
       Node("Ingredient", {{"Name", "Cupcake"}, {"Limited", "true"}}, {Upgrade(1), Upgrade(2)})});
  // Steak uses two ingredients, one with an Order and one without, while Tea has none at all.
  const std::string dishes = Tools::WriteDishesXml(
      {Node("Dish", {{"Name", "Steak"}, {"Type", "HotMeal"}, {"Preparation", "Grill"}},
            {Node("Ingredient", {{"Name", "Meat"}, {"Order", "2"}, {"TypeID", "0"}, {"Preparation", "Grill"}}),
             Node("Ingredient", {{"Name", "Cupcake"}, {"TypeID", "5"}, {"Preparation", "Bake"}})}),
       Node("Dish", {{"Name", "Tea"}, {"Type", "Drink"}, {"Preparation", "Boil"}})});
  // Grill and Heap are the two types that RestaurantHost.h registers factories for. AutoGrill has
  // no Type and names Grill as its parent instead.
  const std::string equipment = Tools::WriteEquipmentXml(
      {Node("Apparatus", {{"Name", "Grill"}, {"Type", "Grill"}}),
       Node("Apparatus", {{"Name", "Cupcakes"}, {"Type", "Heap"}}),
       Node("Apparatus", {{"Name", "AutoGrill"}, {"NameID", "AUTO"}, {"Special", "true"}, {"Parent", "Grill"}},
            {Node("UpgradeList", {}, {Upgrade(1, {{"PlaceCount", "3"}})})})});
  Tools::RestaurantXml restaurant;
  // "Nothing" matches no entry of the equipment file, unlike Grill.
  restaurant.startingApparatus = {"Grill", "Nothing"};
  restaurant.startingIngredients = {{"Meat", 2}};
  restaurant.levelCount = "12";
  restaurant.newEquipment = {{"Cupcakes", 1}};
  restaurant.levelBonus = {{2, 50}, {5, 80}};
  restaurant.kitchenUpgrades = {{"Apparatus", "Grill"}, {"Decoration", "Plant"}, {"Ingredient", "Meat"}};
  const auto bonus = [](const char* type, const char* value) {
    return Node("Bonus", {{"Type", type}, {"Value", value}});
  };
  // The durations come with one, two and three parts: "45", "1:30" and "2:00:00". Sofa's levels go
  // from 1 to 3, and Lamp starts at 3, so levels here are neither consecutive nor bound to begin
  // at 1.
  const std::string interior = Tools::WriteInteriorXml(
      {Node("Item", {{"Name", "Sofa"}, {"Type", "Seat"}, {"PlaceCount", "3"}},
            {Upgrade(1, {{"UpgradeDuration", "1:30"}, {"CostCoins", "100"}}, {bonus("TipsIncrease", "0.5")}),
             Upgrade(3, {{"UpgradeDuration", "2:00:00"}}, {bonus("ExtraClient", "1"), bonus("Confetti", "9")})}),
       Node("Item", {{"Name", "Lamp"}, {"PlaceCount", "0"}},
            {Upgrade(3, {{"UpgradeDuration", "45"}}, {bonus("TipTimeIncrease", "0.25")})})});
  Tools::MoodConfigXml mood;
  mood.blendDuration = "0.2";
  // Happy and Angry repeat the configuration's moods; Content, used below, appears only in this
  // file.
  mood.moods = {{"Happy", {"Smile", "Wave"}}, {"Angry", {"Frown"}}};
  mood.down = {{"Content", {"Sigh"}}};
  mood.up = {{"Happy", {"Cheer"}}};

  const std::string gameConfig = Tools::WriteGameConfigXml(config);
  // The order must match kRestaurantFiles in RestaurantHost.h, which pairs each position with a
  // resource name.
  return {gameConfig, ingredients, dishes, equipment, Tools::WriteRestaurantXml(restaurant), interior,
          Tools::WriteMoodConfigXml(mood), Tools::WriteLevelXml(Level())};
}

} // namespace Fuzz::Fixture
