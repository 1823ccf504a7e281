// A coin pack bought online, the program killed the moment the store holds
// the paid purchase: the next start against the same servers grants the
// pack once and completes the purchase.
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Tests/EndToEnd/StandInsRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The add-coins button on the map; in the shop, the buy button of the first
// coin pack.
constexpr SPoint kKillAddCoins{373, 25}, kKillPackBuy{227, 450};
constexpr uint32_t kKillPackCoins = 2500;

// The balance with the coins still to be shown.
uint32_t KillRunCoins(Ovenfly::SSaveData& record)
{
  const Ovenfly::SResultMessageSave& bought = record.ResultMessage(0);
  return record.coins + uint32_t(bought.state == 1 ? bought.coins : 0);
}

// Polls often, so the kill lands right after the store's write.
bool WaitForPaidPurchase(const std::string& path, pid_t child)
{
  for (int i = 0; i < 120000; ++i) {
    if (ReadText(path).find("productId") != std::string::npos)
      return true;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child)
      return false;
    usleep(1000);
  }
  return false;
}

TEST(PurchaseKill, APackBoughtThenKilledByTheSystemIsThereOnceAfterTheRestart)
{
  const std::string dir = MakeTestDir("PurchaseKill");
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData&) {}));
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  const uint32_t coinsBefore = KillRunCoins(*record);
  StandIns servers(dir);
  ASSERT_TRUE(servers.IsReady()) << servers.Text();
  servers.WriteOnlineSettings(dir);
  const std::string open = dir + "/data/store-purchases";

  // The wallet is reachable well before frame 600.
  CPlayScript play(SkipLogos());
  play.Tap(600, kKillAddCoins);
  play.Tap(700, kKillPackBuy);
  const std::vector<std::pair<std::string, std::string>> english = {{"LANGUAGE", "en"}, {"LC_ALL", ""}, {"LANG", ""}};
  const pid_t bought =
      Spawn(HeadlessCommand(dir, {"--frames", "1000000", "--input", WriteInput(dir, play.Text())}), dir, english);
  const bool paid = WaitForPaidPurchase(open, bought);
  kill(bought, SIGKILL);
  int status = 0;
  ASSERT_TRUE(WaitForEnd(bought, status));
  ASSERT_TRUE(paid) << ReadText(dir + "/stderr.txt");
  ASSERT_TRUE(WIFSIGNALED(status));

  // The next start resumes the purchase; the store hears once the grant is
  // written.
  const pid_t restarted = Spawn(HeadlessCommand(dir, {"--frames", "1000000", "--input", WriteInput(dir, SkipLogos())}),
                                dir, english);
  const bool completed = WaitForText(open, "[]");
  kill(restarted, SIGTERM);
  ASSERT_TRUE(WaitForEnd(restarted, status));
  EXPECT_TRUE(completed) << ReadText(open);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(dir + "/stderr.txt");
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(KillRunCoins(*record), coinsBefore + kKillPackCoins) << "the pack once";
  EXPECT_TRUE(servers.Stop());
}

} // namespace
