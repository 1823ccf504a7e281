/*
 * Builds starting inputs for the targets that read the game's own files: the configuration with
 * changes to the save record, the ingredient list, and the full set of restaurant files. Inputs
 * made of several parts are joined by zero bytes, so the order and number of the parts matter.
 * Base content comes from the shared restaurant fixture and the XML writers.
 */
#include "Tests/Fuzz/Seeds/SeedList.h"
#include "Tests/Fuzz/Support/RestaurantFixture.h"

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
  // Each change takes eight bytes: the index of a 32-bit word, then its new value, both in the
  // byte order of the machine. Offset 12 becomes word 3. The offset must be a multiple of 4, as
  // the division would turn 14 into word 3 too.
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

} // namespace

SR_FUZZ_SEEDS(game_start)
{
  const Fuzz::Seed config = Text(Tools::WriteGameConfigXml(Fuzz::Fixture::GameConfig()));
  Fuzz::Seed fresh = config;
  // The zero ends the configuration, so the changes appended to the copy below start right behind
  // it. The first seed has no such zero.
  fresh.push_back(0);
  Fuzz::Seed played = fresh;
  Change(played, offsetof(SSaveData, xpLevel), 3);
  Change(played, offsetof(SSaveData, xp), 250);
  Change(played, offsetof(SSaveData, pendingLevelUps), 2);
  Change(played, offsetof(SSaveData, mapScreenKind), 2);
  Change(played, offsetof(SSaveData, saleOfferId), 2);
  // One whole SLocationSave past the start, which is the first word of the second location.
  Change(played, offsetof(SSaveData, locations) + sizeof(Ovenfly::SLocationSave), 0);
  // 7 * 400 + 59 * 20 is 3980 bytes, so this is word 995 of intArrays, and the next two lines set
  // words 996 and 997. The numbers are written out and must be worked out again if the array's
  // layout changes.
  Change(played, offsetof(SSaveData, intArrays) + 7 * 400 + 59 * 20, 2);
  Change(played, offsetof(SSaveData, intArrays) + 7 * 400 + 59 * 20 + 4, 1);
  Change(played, offsetof(SSaveData, intArrays) + 7 * 400 + 59 * 20 + 8, 100);
  return {config, fresh, played};
}

SR_FUZZ_SEEDS(ingredients)
{
  // In the first list "Bun" refers to "Patty" before that is defined, and "Patty" has a level 1
  // but no level 0. In the second, one burn speed is for level 9 although the upgrades end at 2,
  // and another is empty.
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

// The pieces of a restaurant_files input, in the target's order.
Fuzz::Seed Restaurant(const std::vector<std::string>& files)
{
  Fuzz::Seed seed;
  for (size_t i = 0; i < files.size(); ++i) {
    // Tests the index and not the seed's size, so an empty first file still gets its separator:
    // seven files always give six zeros.
    if (i)
      seed.push_back(0);
    seed.insert(seed.end(), files[i].begin(), files[i].end());
  }
  return seed;
}

} // namespace

SR_FUZZ_SEEDS(restaurant_files)
{
  const std::vector<std::string> files = Fuzz::Fixture::Restaurant();
  return {Restaurant(files),
          Restaurant({files[0], "<Ingredients/>", "<Dishes/>", "<Equipment/>",
                      Tools::WriteRestaurantXml(Tools::RestaurantXml{}), "<Environment/>", "<Config/>"})};
}
