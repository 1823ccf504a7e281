/*
 * Checks how reward ids are read, how draws are kept even, and how each reward tool turns filed
 * pictures and saved progress into one reward. The first two tests need no game; the others use
 * the fixture's configured restaurants. Their usual path is to set the save state, file pictures,
 * inject draws where chance matters, call Resolve and read the fields it filled in. A change of -1
 * marks a reward exchanged for gems.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Src/Game/ovRandom.h"
#include "Src/Rewards/ovCupcakesUpgradeRewardsTools.h"
#include "Src/Rewards/ovReward.h"
#include "Src/Rewards/ovRewardCatalog.h"
#include "Src/Rewards/ovRewardsTools.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/RewardsTestSupport.h"

namespace {

using namespace Ovenfly;
using RewardListing = std::vector<std::pair<int, int>>;

TEST(RewardIds, FieldsAfterTheColonsNameRestaurantAndIndex)
{
  struct Case {
    const char* id;
    int restaurant;
    int index;
  };
  // The second field is the restaurant and the fourth the index. A fifth field, as in "D:7:A:1:9",
  // voids the index but not the restaurant, while an empty restaurant field reads as 0.
  for (const Case& c : {Case{"D:12:I:4", 12, 4}, Case{"D:12:C", 12, -1}, Case{"D12", -1, -1},
                        Case{"D:7:A:1:9", 7, -1}, Case{"D::I:3", 0, 3}}) {
    int restaurant = -1;
    int index = -1;
    ReadRewardId(c.id, restaurant, index);
    EXPECT_EQ(restaurant, c.restaurant) << c.id;
    EXPECT_EQ(index, c.index) << c.id;
  }
  EXPECT_EQ(RewardTypeFromName("CupcakesRefill"), RewardCupcakesRefill);
  // Names are matched with their case, and one that is not known falls back to gems.
  EXPECT_EQ(RewardTypeFromName("apparatus"), RewardGems);
  EXPECT_EQ(RewardTypeFromName("Chest"), RewardGems);
}

TEST(RewardShuffle, EveryOrderOfThreeIsEquallyLikely)
{
  // The fixed seed makes every run draw the same sequence, so the tolerance below cannot fail by
  // chance.
  uint32_t state = 12345;
  SetRandomSource([&state] {
    state = state * 1103515245u + 12345u;
    // Keeps 15 bits, so a draw lies between 0 and 32767, the range the rejection check further
    // down counts on.
    return int((state >> 16) & 0x7fff);
  });
  std::map<std::string, int> seen;
  constexpr int kRuns = 60000;
  for (int run = 0; run < kRuns; ++run) {
    std::vector<std::string> ids{"a", "b", "c"};
    ShuffleUniform(ids);
    ++seen[ids[0] + ids[1] + ids[2]];
  }
  EXPECT_EQ(seen.size(), 6u);
  // 60000 runs over six orders make 10000 each; the allowed deviation is a twentieth of that, 500.
  for (const auto& [order, count] : seen)
    EXPECT_NEAR(count, kRuns / 6, kRuns / 6 / 20) << order;
  // Draws above the last whole multiple of the range are drawn again.
  std::vector<int> draws{32767, 32766, 4};
  size_t next = 0;
  SetRandomSource([&] { return draws[next++]; });
  // Of the 32768 possible draws, 0 to 32765 are whole threes. So 32767 and 32766 are thrown back,
  // and 4 leaves 1 when divided by 3.
  EXPECT_EQ(RandomBelow(3), 1);
  EXPECT_EQ(next, 3u);
  // The source refers to locals of this test, so it must be gone before they are.
  SetRandomSource({});
}

class RewardsToolsTest : public RewardsFixture {};

TEST_F(RewardsToolsTest, CatalogAccessorsAndSaveWritersFollowTheWrittenFiles)
{
  EXPECT_EQ(FindApparatusSaveIndex(2, "CupcakeStand"), 3);
  EXPECT_EQ(FindApparatusSaveIndex(2, "Promo"), -1);
  EXPECT_EQ(GetApparatusMaxLevel(2, 0), 3);
  EXPECT_EQ(GetApparatusFirstLevel(2, 1), 2);
  EXPECT_EQ(GetIngredientMaxLevel(2, 1), 3);
  // The name lookups take the index first and the restaurant second, the other way round from the
  // level lookups above.
  EXPECT_EQ(GetApparatusNameId(1, 2), "ID_Grill");
  EXPECT_EQ(GetIngredientNameId(9, 2), "");
  // Restaurant 7 has no config from the fixture; its name is made from the number alone.
  EXPECT_EQ(GetLocationName(7), "LOCATION_07");
  // Without an entry: 0, or -1 for new equipment and unknown appliances.
  EXPECT_EQ(GetSavedApparatusLevel(*data, 2, 0), 0);
  // The grill is listed as new equipment, so without an entry it reads -1 where the oven reads 0.
  EXPECT_EQ(GetSavedApparatusLevel(*data, 2, 1), -1);
  EXPECT_EQ(GetSavedApparatusLevel(*data, 2, 9), -1);
  EXPECT_EQ(GetSavedCupcakeLevel(*data, 2), 0);

  SLocationSave& block = BlockOf(2);
  // Slot 0 is taken by another appliance, so the new entry must land in slot 1. Entries are found
  // by their saveIndex, not by their position.
  block.apparatus[0].saveIndex = 5;
  block.apparatus[0].level = 1;
  CRewardsTools::SetSavedApparatusLevel(2, 0, 3, 1, *data);
  const SApparatusSave* added = FindSavedApparatusEntry(block, 0);
  ASSERT_EQ(added, &block.apparatus[1]);
  EXPECT_EQ(added->level, 3);
  EXPECT_EQ(added->baseLevel, 1);
  EXPECT_EQ(added->flags[0] + added->broken + added->bought, 0);
  // The entry for 5 already exists, so its level is replaced and the base level 9 is ignored.
  CRewardsTools::SetSavedApparatusLevel(2, 5, 2, 9, *data);
  EXPECT_EQ(block.apparatus[0].level, 2);
  EXPECT_EQ(block.apparatus[0].baseLevel, -1) << "an existing entry keeps its second value";

  CCupcakesUpgradeRewardsTools::SetSavedIngredientLevel(2, 1, 3, 1, *data);
  const SIngredientSave* cupcake = FindSavedIngredientEntry(block, 1);
  ASSERT_NE(cupcake, nullptr);
  EXPECT_EQ(cupcake->level, 3);
  EXPECT_EQ(cupcake->baseLevel, 1);
  EXPECT_EQ(cupcake->unused1[0], -1);
  EXPECT_EQ(GetSavedCupcakeLevel(*data, 2), 3);

  // A full table and a restaurant outside 1 to 40 change nothing.
  for (int i = 0; i < 20; ++i)
    block.apparatus[i].saveIndex = 100 + i;
  // Taken once the 20 slots hold 100 to 119: appliance 0 now has neither an entry nor a free slot
  // to go to.
  const SLocationSave before = block;
  CRewardsTools::SetSavedApparatusLevel(2, 0, 3, 1, *data);
  CRewardsTools::SetSavedApparatusLevel(41, 0, 3, 1, *data);
  // Comparing the bytes catches a stray write anywhere in the block, not only in the table.
  EXPECT_EQ(std::memcmp(&before, &block, sizeof block), 0);
}

TEST_F(RewardsToolsTest, EachToolFilesItsPicturesByTheRestaurantsState)
{
  // 1: never opened but always open; 2: open, oven and cupcakes at their top,
  // machine level reached; 3: may be unlocked; 4: locked; 5: open with the
  // machine owned and cupcakes below their top.
  SetRestaurant(2, 0, 7);
  SetRestaurant(3, 1);
  SetRestaurant(5, 0, 7);
  CRewardsTools::SetSavedApparatusLevel(2, 0, 3, 1, *data);
  OwnCupcakeStand(2, 3);
  OwnCupcakeStand(5, 1);
  // Only this saved offer tells restaurant 5 from 2 for the machine: both reached level 7, above
  // the offer's level 5.
  data->SetSpecialMachineOffer(5, 1, -1, SSaveData::OfferMinus1);

  struct Case {
    int type;
    // By list number: what can be given now, what is not open yet, and what the player already has
    // in full.
    std::array<RewardListing, 3> lists;
  };
  using L = RewardListing;
  // Index -1 stands for a reward of the whole restaurant, 0 for the oven, 1 for the cupcake.
  // Refills have an empty last list, since even restaurant 2 with its top cupcakes can be
  // refilled.
  const Case cases[] = {
      {RewardLocation, {L{{3, -1}}, L{{4, -1}}, L{{1, -1}, {2, -1}, {5, -1}}}},
      {RewardApparatus, {L{{1, 0}, {5, 0}}, L{{3, 0}, {4, 0}}, L{{2, 0}}}},
      {RewardAutomaticMachine, {L{{2, -1}}, L{{1, -1}, {3, -1}, {4, -1}}, L{{5, -1}}}},
      {RewardCupcakesUpgrade, {L{{1, 1}, {5, 1}}, L{{3, 1}, {4, 1}}, L{{2, 1}}}},
      {RewardCupcakesRefill, {L{{2, -1}, {5, -1}}, L{{1, -1}, {3, -1}, {4, -1}}, L{}}},
  };
  for (const Case& c : cases) {
    for (int r = 1; r <= 5; ++r) {
      Picture(c.type, r, c.type == RewardApparatus ? "Oven" : nullptr, 1);
      // Restaurant-wide and cupcake items gather their pictures in one candidate.
      if (c.type != RewardLocation)
        Picture(c.type, r, c.type == RewardApparatus ? "Oven" : nullptr, 2);
    }
    for (int list = 0; list < 3; ++list)
      EXPECT_EQ(Listed(c.type, list), c.lists[size_t(list)]) << "type " << c.type << " list " << list;
  }
  // The second picture joined the first one's candidate instead of being dropped.
  EXPECT_EQ(helper->GetTool(RewardCupcakesUpgrade).FindCandidate(5, 1)->objects.size(), 2u);

  // A picture without PlaceNR is left out, with a log line.
  Picture(RewardApparatus, -1, "Oven");
  EXPECT_TRUE(Logged("no PlaceNR"));
  EXPECT_EQ(helper->GetTool(RewardApparatus).FindCandidate(-1, -1), nullptr);
}

TEST_F(RewardsToolsTest, ApparatusSubsetEndsAtTheFirstIdWithoutCandidate)
{
  SetRestaurant(2, 0);
  CRewardsTools::SetSavedApparatusLevel(2, 0, 3, 1, *data);
  Picture(RewardApparatus, 1, "Oven");
  Picture(RewardApparatus, 1, "Grill");
  Picture(RewardApparatus, 2, "Oven");
  Picture(RewardApparatus, 4, "Oven");
  // Both lists are asserted first, because the expected results below depend on which candidates
  // are maxed or closed.
  ASSERT_EQ(Listed(RewardApparatus, CRewardsTools::ListMaxed), (RewardListing{{2, 0}}));
  ASSERT_EQ(Listed(RewardApparatus, CRewardsTools::ListNotOpen), (RewardListing{{4, 0}}));
  CRewardsTools& tool = helper->GetTool(RewardApparatus);

  struct Case {
    std::vector<std::string> subset;
    int restaurant, index, level, change;
  };
  // In the second case the grill at level 4 against a saved -1 gives the change of 5. In the
  // first, restaurant 3 has no picture and therefore no candidate.
  const Case cases[] = {
      // Later ids were available, but the search ends at the missing one:
      // the card shows a maxed oven, exchanged.
      {{"D:3:A:0", "D:1:A:0", "D:1:A:1"}, 2, 0, 3, -1},
      // A not-open one is passed over; the new grill has no saved level.
      {{"D:4:A:0", "D:1:A:1", "D:1:A:0"}, 1, 1, 4, 5},
      {{}, 2, 0, 3, -1},
  };
  for (const Case& c : cases) {
    // Draws 1 and 2 keep three ids in their order.
    InjectDraws({1, 2});
    SReward reward;
    reward.type = RewardApparatus;
    reward.subset = c.subset;
    tool.Resolve(reward);
    const std::string at = c.subset.empty() ? "empty" : c.subset.front();
    EXPECT_EQ(reward.restaurant, c.restaurant) << at;
    EXPECT_EQ(reward.index, c.index) << at;
    EXPECT_EQ(reward.level, c.level) << at;
    EXPECT_EQ(reward.change, c.change) << at;
    EXPECT_EQ(tool.IsExchanged(reward), c.change == -1) << at;
  }
}

TEST_F(RewardsToolsTest, RestaurantWideRewardsIgnoreTheirSubsets)
{
  SetRestaurant(3, 1);
  // Reached level 9 is past the machine's level 5, so restaurant 2 is the only one with a machine
  // to give.
  SetRestaurant(2, 0, 9);
  for (int r = 2; r <= 4; ++r) {
    Picture(RewardLocation, r);
    Picture(RewardAutomaticMachine, r);
  }
  for (int type : {RewardLocation, RewardAutomaticMachine}) {
    SReward reward;
    reward.type = type;
    // Restaurant 4 is locked; were the subset followed, it would be the one asked for.
    reward.subset = {"D:4", "D:4"};
    helper->GetTool(type).Resolve(reward);
    EXPECT_EQ(reward.restaurant, type == RewardLocation ? 3 : 2);
    EXPECT_EQ(reward.change, 1);
  }
}

TEST_F(RewardsToolsTest, CupcakeRewardsPassOverOutgrownRestaurantsUnlessNoneOtherIsLeft)
{
  // A reached level of 20 still counts while 45 is outgrown; the test does not pin the exact limit
  // between them.
  for (int r : {2, 3, 5})
    SetRestaurant(r, 0, r == 3 ? 20 : 45);
  for (int r : {2, 3, 5}) {
    OwnCupcakeStand(r, 2);
    Picture(RewardCupcakesRefill, r, nullptr, 2);
  }
  // A value set here, so a change of 8 can be traced to the refill entry of cupcake level 2, the
  // level each stand is given.
  game->FindCupcakesRefill(2)->refill = 8;
  CRewardsTools& refill = helper->GetTool(RewardCupcakesRefill);
  // Four different draw sequences must all lead to restaurant 3, so the choice cannot be luck.
  for (int draws = 0; draws < 4; ++draws) {
    InjectDraws({draws, draws + 1, draws * 7});
    SReward reward;
    reward.type = RewardCupcakesRefill;
    refill.Resolve(reward);
    EXPECT_EQ(reward.restaurant, 3);
    EXPECT_EQ(reward.change, 8) << "the refill of cupcake level 2";
  }
  SetRestaurant(3, 0, 60);
  SReward outgrown;
  outgrown.type = RewardCupcakesRefill;
  refill.Resolve(outgrown);
  // With every restaurant outgrown, the last candidate tried is kept. The list is read after
  // Resolve, so back() follows whatever order Resolve left it in.
  EXPECT_EQ(outgrown.restaurant, refill.List(CRewardsTools::ListAvailable).back()->restaurant);
  EXPECT_EQ(outgrown.change, 8);
}

TEST_F(RewardsToolsTest, NothingToShowLeavesAnExchangedRewardGemsOnly)
{
  // No picture of the type was filed at all.
  SReward reward;
  reward.type = RewardLocation;
  reward.gemsEquivalent = 15;
  helper->GetTool(RewardLocation).Resolve(reward);
  EXPECT_EQ(reward.change, -1);
  EXPECT_EQ(reward.restaurant, -1);
  EXPECT_TRUE(Logged("gems only"));
  const uint32_t gems = data->gems;
  // Applying an exchanged reward pays its gemsEquivalent, here 15, instead of unlocking anything.
  helper->GetTool(RewardLocation).Apply(reward);
  EXPECT_EQ(data->gems, gems + 15);
}

} // namespace
