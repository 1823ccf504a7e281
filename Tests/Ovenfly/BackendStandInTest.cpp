// The backend stand-in of sr_standins, asked over HTTP on loopback as the
// game's backend client asks it.
#include "Tests/StandIns/BackendStandIn.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "Platform/Companion/HttpTransfer.h"

namespace {

// Sends eight requests and expects six journal lines. The first refresh is told together with its
// error. That error line counts as a change, so the second refresh is told again, without its
// error, and the third and fourth stay silent. After events, one more refresh is told and the last
// is silent.
TEST(BackendStandInJournal, ARunOfKeepAliveRefreshesIsToldOnceAndAgainAfterAChange)
{
  std::mutex linesLock;
  std::vector<std::string> lines;
  // The journal callback runs while the test thread waits for its answer, hence the lock around
  // the shared lines.
  BackendStandIn backend("key", 0, [&](const std::string& line) {
    std::lock_guard hold(linesLock);
    lines.push_back(line);
  });
  backend.SetErrors(nlohmann::json::array({{{"cmd", "refresh"}, {"error", {{"domain", "basic"}, {"code", 1011}}}}}));
  const auto ask = [&backend](const std::string& command) {
    Platform::Companion::HttpTransfer transfer("http://127.0.0.1:" + std::to_string(backend.Port()) + "/");
    transfer.SetPost(nlohmann::json{{"cmd", command}, {"data", nlohmann::json::object()}}.dump(), "");
    EXPECT_TRUE(transfer.Perform().succeeded) << command;
  };
  for (const char* command : {"open-session", "refresh", "refresh", "refresh", "refresh", "events", "refresh", "refresh"})
    ask(command);
  std::lock_guard hold(linesLock);
  const std::vector<std::string> expected = {
      "backend open-session", "backend refresh",        "backend refresh error basic 1011", "backend refresh",
      "backend events",       "backend refresh",
  };
  EXPECT_EQ(lines, expected);
}

} // namespace
