#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Src/Currency/ovMigrateRequest.h"
#include "Src/Managers/ovChallengeManager.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/WalletAccountSupport.h"

namespace {

using namespace Ovenfly::Currency;

// A fresh record with the given number of restaurants and no catalog.
class MigrationSourceTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    source.save = std::make_unique<Ovenfly::SSaveData>();
    Ovenfly::CDataIniter defaults;
    defaults.SetData(source.save.get());
    defaults.Init();
    source.restaurants.resize(9);
    for (size_t r = 0; r < source.restaurants.size(); ++r)
      source.restaurants[r].number = int32_t(r + 1);
  }
  int32_t* Block(int r) { return source.save->Word(7 + (r - 1) * 1606); }
  std::vector<std::string> Keys(const SMigrationRecord& record) const
  {
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.numbers)
      keys.push_back(key);
    return keys;
  }

  SMigrationSource source;
};

// A new record holds its creation time as the last daily visit and as the
// first restaurant's income start, so those two dates go along.
TEST_F(MigrationSourceTest, AFreshSaveGivesOnlyTheBalancesAndItsDates)
{
  source.gameTime = 1700000000;
  const std::string created = std::to_string(*source.save->Word(65092));
  ASSERT_EQ(std::to_string(Block(1)[1340]), created);
  const SMigrationRecord record = BuildMigrationRecord(source);
  EXPECT_EQ(Keys(record), (std::vector<std::string>{"coins", "gems", "level", "xp"}));
  EXPECT_EQ(record.numbers.at("level"), 1);
  const std::map<std::string, std::string> texts = {{"daily", "{\"lastDate\":" + created + "}"},
                                                    {"generatingCoins", "{\"1\":" + created + "}"},
                                                    {"twoWeeks", "{\"lastDate\":1700000000}"}};
  EXPECT_EQ(record.texts, texts);

  // A record whose dates were never set has the two-weeks date only.
  *source.save->Word(65092) = 0;
  Block(1)[1340] = 0;
  EXPECT_EQ(BuildMigrationRecord(source).texts,
            (std::map<std::string, std::string>{{"twoWeeks", "{\"lastDate\":1700000000}"}}));
}

TEST_F(MigrationSourceTest, PendingResultMessagesAddTheirPositiveAmounts)
{
  source.save->coins = 10;
  source.save->gems = 2;
  source.pendingAmounts = {{5, -3}, {-7, 4}};
  const SMigrationRecord record = BuildMigrationRecord(source);
  EXPECT_EQ(record.numbers.at("coins"), 15);
  EXPECT_EQ(record.numbers.at("gems"), 6);
}

TEST_F(MigrationSourceTest, AnApplianceCountsOnlyAboveItsBaseLevel)
{
  const std::vector<std::pair<int32_t, bool>> cases = {{2, false}, {3, true}};
  for (const auto& [level, written] : cases) {
    int32_t* entry = Block(3) + 259;
    entry[0] = 5;
    entry[1] = level;
    entry[2] = 2;
    const SMigrationRecord record = BuildMigrationRecord(source);
    EXPECT_EQ(record.numbers.count("D:3:A:5"), written ? 1u : 0u) << level;
    if (written) {
      EXPECT_EQ(record.numbers.at("D:3:A:5"), level);
    }
  }
}

TEST_F(MigrationSourceTest, RestaurantStatesWriteHAndAChallengeConsolation)
{
  const std::vector<std::pair<int32_t, bool>> cases = {{2, false}, {5, true}};
  for (const auto& [state, written] : cases) {
    Block(4)[1594] = state;
    const SMigrationRecord record = BuildMigrationRecord(source);
    EXPECT_EQ(record.numbers.count("D:4:H"), written ? 1u : 0u) << state;
    EXPECT_EQ(record.texts.count("challenge"), written ? 1u : 0u) << state;
    if (written) {
      EXPECT_EQ(record.numbers.at("D:4:H"), 5);
      EXPECT_EQ(record.texts.at("challenge"), "{\"consolation\":1}");
    }
  }
}

TEST_F(MigrationSourceTest, AnOpenRestaurantIsMarkedExceptTheNinth)
{
  Block(8)[0] = 0;
  Block(9)[0] = 0;
  const SMigrationRecord record = BuildMigrationRecord(source);
  EXPECT_EQ(record.numbers.count("D:8:L"), 1u);
  EXPECT_EQ(record.numbers.count("D:9:L"), 0u);
}

TEST_F(MigrationSourceTest, PlayedLevelsCountUpToTheFirstNegativeWord)
{
  int32_t* levels = Block(2) + 124;
  levels[0] = 1;
  levels[1] = 1;
  levels[2] = 1;
  levels[3] = -1;
  const SMigrationRecord record = BuildMigrationRecord(source);
  EXPECT_EQ(record.numbers.at("D:2:V"), 3);
  EXPECT_EQ(record.texts.at("levelPlayed"), "{\"givenBonuses\":{\"2\":[1]}}");
}

class WalletMigrateTest : public WalletAccountTest {};

// The worker reads a copy taken on the game thread, never the live record.
TEST_F(WalletMigrateTest, TheWorkerReadsTheRecordAsItWasWhenTheCopyWasTaken)
{
  data->coins = 42;
  const std::unique_ptr<SMigrationSource> source = SMigrationSource::Take();
  data->coins = 7;
  EXPECT_EQ(BuildMigrationRecord(*source).numbers.at("coins"), 42);
}

TEST_F(WalletMigrateTest, AnAccountNotSetUpIsMigratedThenLogsIn)
{
  StoreAccount("player.AAEC");
  SetWalletFlags(0);
  data->coins = 42;
  StartAccount();
  ASSERT_TRUE(Pump([this] { return Served("login") > 0; }));
  EXPECT_EQ(Served("migrate"), 1);
  EXPECT_EQ(Served("twoWeeks"), 1);
  EXPECT_EQ(manager->GetWalletFlags() & 1, 1);
  EXPECT_TRUE(Logged("\tCurrencies\n\t\tcoins : 42\n"));
}

} // namespace

namespace {

// A new account: the challenge manager's "select" is queued while the
// account is still being made, and the migration that sets the account up
// cancels what waits. The select is the one record of the chosen restaurant
// the server has, so it must still reach it.
TEST_F(WalletMigrateTest, ASelectQueuedBeforeANewAccountExistsReachesTheServerAfterTheMigration)
{
  Script("create", [](Tools::SWalletResponse& answer) { answer.playerToken = Tools::SWalletToken{"player.AAEC", "AB"}; });
  Script("login", Session("session"));
  StartAccount();
  Ovenfly::CChallengeManager::SSelectRequestDelegate delegate;
  manager->SendChallenge(1, "select", &delegate);
  ASSERT_TRUE(Settle([this] { return Served("login") > 0; }, {kRequestCommand, kRequestMigrate, kRequestLogin}));
  EXPECT_EQ(Served("migrate"), 1);
  EXPECT_EQ(Served("\"select\""), 1);
}

} // namespace
