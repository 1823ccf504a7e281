#include "Tests/Fuzz/Seeds/SeedList.h"

#include "Src/Save/ovSaveData.h"
#include "Tools/GameXmlWriter.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

namespace {

using Ovenfly::SSaveData;

// One change of the game record, as the game targets read them.
void Change(Fuzz::Seed& seed, size_t byteOffset, int32_t value)
{
  const uint32_t word = uint32_t(byteOffset / 4);
  uint8_t bytes[8];
  std::memcpy(bytes, &word, 4);
  std::memcpy(bytes + 4, &value, 4);
  seed.insert(seed.end(), bytes, bytes + 8);
}

Fuzz::Seed Text(const std::string& text)
{
  return Fuzz::Seed(text.begin(), text.end());
}

Tools::GameConfigXml Config()
{
  Tools::GameConfigXml config;
  for (int nr = 1; nr <= 4; ++nr)
    config.xpLevels.push_back({{"Nr", std::to_string(nr)},
                               {"XP", std::to_string(nr * 100)},
                               {"BonusCoins", "50"},
                               {"BonusGems", "1"}});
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

} // namespace

SR_FUZZ_SEEDS(game_start)
{
  const Fuzz::Seed config = Text(Tools::WriteGameConfigXml(Config()));
  Fuzz::Seed fresh = config;
  fresh.push_back(0);
  Fuzz::Seed played = fresh;
  Change(played, offsetof(SSaveData, xpLevel), 3);
  Change(played, offsetof(SSaveData, xp), 250);
  Change(played, offsetof(SSaveData, pendingLevelUps), 2);
  Change(played, offsetof(SSaveData, mapScreenKind), 2);
  Change(played, offsetof(SSaveData, saleOfferId), 2);
  Change(played, offsetof(SSaveData, locations) + sizeof(Ovenfly::SLocationSave), 0);
  Change(played, offsetof(SSaveData, intArrays) + 7 * 400 + 59 * 20, 2);
  Change(played, offsetof(SSaveData, intArrays) + 7 * 400 + 59 * 20 + 4, 1);
  Change(played, offsetof(SSaveData, intArrays) + 7 * 400 + 59 * 20 + 8, 100);
  return {config, fresh, played};
}

SR_FUZZ_SEEDS(ingredients)
{
  return {
      Text(R"(<Ingredients>
  <Ingredient Name="Bun" SkipSave="true">
    <Upgrade Level="0" IncomeCoins="3" CostGems="0"/>
    <Upgrade Level="1" IncomeCoins="5" CostGems="20" CostCoins="100" RefillCostGems="60" RewardXP="4"
             PreExpirationTime="1.5" ExpirationTime="3.25"/>
    <Upgrade Level="2" IncomeCoins="8" CostGems="40" RefillCostGems="80"/>
    <DependantsList><Dependant Type="Apparatus" Name="Grill"/><Dependant Type="Ingredient" Name="Patty"/></DependantsList>
    <AppearenceDependency TargetName="Patty"/>
    <RequiredIngredient Name="Patty"/>
  </Ingredient>
  <Ingredient Name="Patty"><Upgrade Level="1" CostGems="10"/></Ingredient>
</Ingredients>)"),
      Text(R"(<Ingredients>
  <Ingredient Type="Loc18WoodIngredient" TemperatureGain="60">
    <Upgrade Level="0"/><Upgrade Level="1"/><Upgrade Level="2"/>
    <BurnSpeeds>
      <Speed Level="0" BurnSpeed="20"/><Speed Level="1" BurnSpeed="7.5"/>
      <Speed Level="9" BurnSpeed="5"/><Speed Level="2" BurnSpeed=""/>
    </BurnSpeeds>
  </Ingredient>
</Ingredients>)"),
  };
}

namespace {

Tools::XmlNode Node(const char* name, Tools::XmlAttributes attributes, std::vector<Tools::XmlNode> children = {})
{
  return {name, std::move(attributes), std::move(children), {}};
}

Tools::XmlNode Upgrade(int level, Tools::XmlAttributes more = {}, std::vector<Tools::XmlNode> children = {})
{
  Tools::XmlAttributes attributes = {{"Level", std::to_string(level)}};
  attributes.insert(attributes.end(), more.begin(), more.end());
  return Node("Upgrade", std::move(attributes), std::move(children));
}

// The pieces of a restaurant_files input, in the target's order.
Fuzz::Seed Restaurant(const std::vector<std::string>& files)
{
  Fuzz::Seed seed;
  for (size_t i = 0; i < files.size(); ++i) {
    if (i)
      seed.push_back(0);
    seed.insert(seed.end(), files[i].begin(), files[i].end());
  }
  return seed;
}

} // namespace

SR_FUZZ_SEEDS(restaurant_files)
{
  Tools::GameConfigXml config = Config();
  config.rootAttributes = {{"WinLoseCoinsEffectDelay", "0.5"}};
  config.xpRates = {{{"Location", "3"}, {"XPRate", "1.5"}}};
  config.customerTypes = {{{"Name", "Chef"}, {"Layout", "ChefLayout"}, {"Woman", "true"}},
                          {{"Name", "Kid"}, {"Layout", "KidLayout"}, {"Child", "true"}}};
  config.customerAlternatives = {{{"Name", "Chef"}, {"Alternative", "Kid"}}};
  config.dishTimeIncrement = "1.25";
  config.moods = {{{"Name", "Happy"}, {"MinTime", "0"}, {"MaxTime", "5"}},
                  {{"Name", "Angry"}, {"MinTime", "5"}, {"MaxTime", "9"}}};
  config.cupcakeUnlockPrices = {{{"Location", "3"}, {"CostCoins", "300"}, {"CostGems", "4"}}};

  const std::string ingredients = Tools::WriteIngredientsXml(
      {Node("Ingredient", {{"Name", "Meat"}, {"NameID", "MEAT"}},
            {Upgrade(1, {{"IncomeCoins", "10"}}), Upgrade(2, {{"IncomeCoins", "15"}, {"CostGems", "3"}})}),
       Node("Ingredient", {{"Name", "Wood"}, {"Type", "Loc18WoodIngredient"}}, {Upgrade(0)}),
       Node("Ingredient", {{"Name", "Cupcake"}, {"Limited", "true"}}, {Upgrade(1), Upgrade(2)})});
  const std::string dishes = Tools::WriteDishesXml(
      {Node("Dish", {{"Name", "Steak"}, {"Type", "HotMeal"}, {"Preparation", "Grill"}},
            {Node("Ingredient", {{"Name", "Meat"}, {"Order", "2"}, {"TypeID", "0"}, {"Preparation", "Grill"}}),
             Node("Ingredient", {{"Name", "Cupcake"}, {"TypeID", "5"}, {"Preparation", "Bake"}})}),
       Node("Dish", {{"Name", "Tea"}, {"Type", "Drink"}, {"Preparation", "Boil"}})});
  const std::string equipment = Tools::WriteEquipmentXml(
      {Node("Apparatus", {{"Name", "Grill"}, {"Type", "Grill"}}),
       Node("Apparatus", {{"Name", "Cupcakes"}, {"Type", "Heap"}}),
       Node("Apparatus", {{"Name", "AutoGrill"}, {"NameID", "AUTO"}, {"Special", "true"}, {"Parent", "Grill"}},
            {Node("UpgradeList", {}, {Upgrade(1, {{"PlaceCount", "3"}})})})});
  Tools::RestaurantXml restaurant;
  restaurant.startingApparatus = {"Grill", "Nothing"};
  restaurant.startingIngredients = {{"Meat", 2}};
  restaurant.levelCount = "12";
  restaurant.newEquipment = {{"Cupcakes", 1}};
  restaurant.levelBonus = {{2, 50}, {5, 80}};
  restaurant.kitchenUpgrades = {{"Apparatus", "Grill"}, {"Decoration", "Plant"}, {"Ingredient", "Meat"}};
  const auto bonus = [](const char* type, const char* value) { return Node("Bonus", {{"Type", type}, {"Value", value}}); };
  const std::string interior = Tools::WriteInteriorXml(
      {Node("Item", {{"Name", "Sofa"}, {"Type", "Seat"}, {"PlaceCount", "3"}},
            {Upgrade(1, {{"UpgradeDuration", "1:30"}, {"CostCoins", "100"}}, {bonus("TipsIncrease", "0.5")}),
             Upgrade(3, {{"UpgradeDuration", "2:00:00"}}, {bonus("ExtraClient", "1"), bonus("Confetti", "9")})}),
       Node("Item", {{"Name", "Lamp"}, {"PlaceCount", "0"}},
            {Upgrade(3, {{"UpgradeDuration", "45"}}, {bonus("TipTimeIncrease", "0.25")})})});
  Tools::MoodConfigXml mood;
  mood.blendDuration = "0.2";
  mood.moods = {{"Happy", {"Smile", "Wave"}}, {"Angry", {"Frown"}}};
  mood.down = {{"Content", {"Sigh"}}};
  mood.up = {{"Happy", {"Cheer"}}};

  const std::string gameConfig = Tools::WriteGameConfigXml(config);
  return {Restaurant({gameConfig, ingredients, dishes, equipment, Tools::WriteRestaurantXml(restaurant), interior,
                      Tools::WriteMoodConfigXml(mood)}),
          Restaurant({gameConfig, "<Ingredients/>", "<Dishes/>", "<Equipment/>",
                      Tools::WriteRestaurantXml(Tools::RestaurantXml{}), "<Environment/>", "<Config/>"})};
}
