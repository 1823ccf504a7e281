/*
 * Logs in to a wallet server whose values differ from the local save and checks how the save is
 * brought into line. A test writes local state straight into the location record, passes the
 * server's values to LoginAndGet and then reads the same record, the log and the upgrades told to
 * the tasks. Keys have the form "D:restaurant:kind", with an item index added for appliances (A)
 * and interior items (E). The catalog set up here supplies the level limits that server values are
 * held to.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Src/Currency/ovItemCatalog.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/WalletServerStateSupport.h"

namespace {

constexpr int kReconcileLocation = 3;
constexpr int kReconcileOven = 12;
constexpr int kReconcileTable = 4;

// base and top bound the levels an item may take. The tests send values above top to see them cut.
Ovenfly::Currency::SCatalogItem ReconcileItem(const char* name, int base, int top)
{
  Ovenfly::Currency::SCatalogItem item;
  item.name = name;
  item.baseLevel = base;
  item.topLevel = top;
  return item;
}

} // namespace

// Restaurant 3 knows an oven (index 12, levels 1 to 5) and a table (interior
// index 4, counts 0 to 5); its tasks resource exists.
class WalletReconcileTest : public WalletServerStateTest {
protected:
  void SetUp() override
  {
    WalletServerStateTest::SetUp();
    WriteXml("Tasks_Loc03", "Tasks_Loc03.xml", "<Tasks/>");
  }
  // The catalog vector counts from 0 while restaurants count from 1, hence the - 1. Restaurant 3
  // alone gets items, so the others have nothing to look up.
  void PrepareCatalog() override
  {
    auto& catalog = Ovenfly::Currency::ItemCatalog();
    catalog.resize(kRestaurants);
    catalog[kReconcileLocation - 1].apparatus[kReconcileOven] = ReconcileItem("Oven", 1, 5);
    catalog[kReconcileLocation - 1].interior[kReconcileTable] = ReconcileItem("Table", 0, 5);
  }
  // Views the location record as plain 32-bit words, for the fields the tests address by word
  // number.
  int32_t* Words(int r) { return reinterpret_cast<int32_t*>(data->Location(r)); }
  // "D:3:..." values with the restaurants' bought states as they are.
  std::map<std::string, uint64_t> Values(std::map<std::string, uint64_t> values)
  {
    // Adds "D:r:L" for each restaurant that is open locally (access 0). Without it the server
    // would seem not to own them, and login would lock them, which would mix a second conflict
    // into the test.
    for (int r = 1; r <= kRestaurants; ++r)
      if (data->Location(r)->access == 0)
        values["D:" + std::to_string(r) + ":L"] = 1;
    return values;
  }
  // Uses the first apparatus entry. base is the level the oven falls back to when the server does
  // not list it.
  void PlaceOven(int level, int base)
  {
    Ovenfly::SApparatusSave& oven = data->Location(kReconcileLocation)->apparatus[0];
    oven.saveIndex = kReconcileOven;
    oven.level = level;
    oven.baseLevel = base;
  }
};

// The server reports 5 levels, so slots 1 to 4 go from -1 to 0 and slots 5 to 39 stay locked.
TEST_F(WalletReconcileTest, UnlockedLevelCountUnlocksTheSlotsBelowIt)
{
  int32_t* w = Words(kReconcileLocation);
  for (int slot = 1; slot < 40; ++slot)
    w[124 + slot] = -1;
  // A local value above the server's. It must come down to 5 as well, so this word follows the
  // server in both directions.
  w[13] = 9;
  ASSERT_TRUE(LoginAndGet(Fields(Values({{"D:3:V", 5}}))));
  for (int slot = 1; slot < 40; ++slot)
    EXPECT_EQ(w[124 + slot], slot < 5 ? 0 : -1) << slot;
  EXPECT_EQ(w[16], 5);
  EXPECT_EQ(w[13], 5);
  EXPECT_TRUE(Logged("Loc 3 unlocking levels [1 2 3 4 ]"));
  EXPECT_FALSE(Logged("Loc 3 locking levels"));
  EXPECT_TRUE(Logged("Client-server data conflict"));
}

// The server says 7 but the catalog ends at 5, so the oven goes from 3 to 5, and both the log and
// the tasks see the cut value.
TEST_F(WalletReconcileTest, AnApplianceRisesToItsTopLevelAndTellsTheTasks)
{
  PlaceOven(3, 1);
  ASSERT_TRUE(LoginAndGet(Fields(Values({{"D:3:A:12", 7}}))));
  EXPECT_EQ(data->Location(kReconcileLocation)->apparatus[0].level, 5);
  EXPECT_EQ(tasks->upgrades, std::vector<std::string>{"3:Oven:5"});
  EXPECT_TRUE(Logged("Loc 3 apparatus Oven lvl [local 3; server 5]"));
}

// Falls from 4 to 2, the base stored in the save entry, not to the catalog's base of 1. A fall is
// not told to the tasks as an upgrade.
TEST_F(WalletReconcileTest, AnApplianceTheServerLacksFallsToItsBase)
{
  PlaceOven(4, 2);
  ASSERT_TRUE(LoginAndGet(Fields(Values({}))));
  EXPECT_EQ(data->Location(kReconcileLocation)->apparatus[0].level, 2);
  EXPECT_TRUE(tasks->upgrades.empty());
}

// Level 2 with a running timer counts as 3 and so equals the server's 3. The timer and its end
// must stay untouched; comparing the bare level would report a conflict.
TEST_F(WalletReconcileTest, AnInteriorUpgradeInProgressCountsAsOneMore)
{
  Ovenfly::SEnvTimerSave& table = data->Location(kReconcileLocation)->envTimers[0];
  table.saveIndex = kReconcileTable;
  table.level = 2;
  table.running = 1;
  table.end.seconds = 500;
  ASSERT_TRUE(LoginAndGet(Fields(Values({{"D:3:E:4", 3}}))));
  EXPECT_EQ(table.level, 2);
  EXPECT_EQ(table.running, 1);
  EXPECT_EQ(table.end.seconds, 500);
  EXPECT_FALSE(Logged("env item"));
}

// Covers both directions: an item the server lacks is removed by setting its index to -1, and one
// only the server has is added in a free entry, with 9 cut to the top level 5.
TEST_F(WalletReconcileTest, InteriorItemsFollowTheServer)
{
  Ovenfly::SEnvTimerSave& table = data->Location(kReconcileLocation)->envTimers[0];
  table.saveIndex = kReconcileTable;
  table.level = 1;
  ASSERT_TRUE(LoginAndGet(Fields(Values({}))));
  EXPECT_EQ(table.saveIndex, -1);
  EXPECT_TRUE(Logged("Loc 3 env item Table [local 1; server not bought]"));
  // Rebuilds the fixture by hand so that the second half starts from an untouched save. The entry
  // is then looked up again instead of going through the earlier reference.
  TearDown();
  SetUp();
  ASSERT_TRUE(LoginAndGet(Fields(Values({{"D:3:E:4", 9}}))));
  Ovenfly::SEnvTimerSave& added = data->Location(kReconcileLocation)->envTimers[0];
  EXPECT_EQ(added.saveIndex, kReconcileTable);
  EXPECT_EQ(added.level, 5);
  EXPECT_EQ(tasks->upgrades, std::vector<std::string>{"3:Table:5"});
}

TEST_F(WalletReconcileTest, RestaurantsOneAndNineKeepTheirBoughtState)
{
  for (int r : {1, 9, kReconcileLocation})
    data->Location(r)->access = 0;
  // Passes the fields without Values, so the server confirms no restaurant as bought. Restaurant 3
  // is then locked with access 2, while 1 and 9 keep 0.
  ASSERT_TRUE(LoginAndGet(Fields({{"D:3:V", 1}})));
  EXPECT_EQ(data->Location(1)->access, 0);
  EXPECT_EQ(data->Location(9)->access, 0);
  EXPECT_EQ(data->Location(kReconcileLocation)->access, 2);
  EXPECT_TRUE(Logged("Loc 3 state [local purchased; server not purchased]"));
}

// H goes to word 1594 and C to word 14, replacing the local 2 with 7. The value sent for
// restaurant 4 must not reach its record.
TEST_F(WalletReconcileTest, ChallengeAndCupcakesTakeTheServerValues)
{
  int32_t* w = Words(kReconcileLocation);
  w[14] = 2;
  ASSERT_TRUE(LoginAndGet(Fields(Values({{"D:3:H", 4}, {"D:3:C", 7}, {"D:4:H", 9}}))));
  EXPECT_EQ(w[1594], 4);
  EXPECT_EQ(w[14], 7);
  EXPECT_NE(Words(4)[1594], 9);
  EXPECT_TRUE(Logged("Loc 3 challenge state [local"));
}
