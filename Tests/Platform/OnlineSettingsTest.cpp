#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"
#include "Platform/System/OnlineSettings.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/LogLines.h"

namespace {

using Platform::System::GetOnlineSettings;
using Platform::System::OnlineSettings;

class OnlineSettingsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    LogLines().clear();
    Platform::System::SetLogSink([](const char* line) { LogLines().push_back(line); });
  }
  void TearDown() override
  {
    Platform::System::SetLogSink(nullptr);
    Platform::System::SetDataFolder("");
  }
  // A fresh data folder holding the text as "online.json", or no file.
  void UseFolder(const std::string& name, const std::string* text)
  {
    const std::string folder = MakeTestDir("online_settings_" + name) + "/";
    if (text)
      std::ofstream(folder + "online.json") << *text;
    Platform::System::SetDataFolder(folder);
  }
};

TEST_F(OnlineSettingsTest, EveryFieldIsReadAndAnythingElseLeavesTheGameOffline)
{
  struct Case {
    const char* name;
    const char* text; // null: no file
    OnlineSettings expected;
  };
  const std::vector<Case> cases = {
      {"none", nullptr, {}},
      {"full",
       R"({"walletAddress":"127.0.0.1:3100","signingKey":"Kq3vT8mZp1Lx7Rb2","probeHosts":["127.0.0.1:80","b"],)"
       R"("networkAvailable":true,"backendDevelopmentHost":"dev","backendProductionHost":"prod",)"
       R"("backendDevelopmentPort":18081,"backendProductionPort":18080,"backendKey":"k7t2m9x4p1q8z"})",
       {"127.0.0.1:3100", "Kq3vT8mZp1Lx7Rb2", {"127.0.0.1:80", "b"}, true, "dev", "prod", 18081, 18080,
        "k7t2m9x4p1q8z", "", "", "", "", "", ""}},
      {"typed",
       R"({"walletAddress":7,"probeHosts":["a",3,"",null],"networkAvailable":"yes","backendProductionHost":1,)"
       R"("backendDevelopmentPort":-1,"backendProductionPort":70000,"backendKey":false})",
       {"", "", {"a"}, false, "", "", 0, 0, "", "", "", "", "", "", ""}},
      {"broken", R"({"signingKey":"Kq3vT8mZp1Lx7Rb2",)", {}},
      {"array", R"(["walletAddress"])", {}},
  };
  for (const Case& c : cases) {
    const std::string text = c.text ? c.text : "";
    UseFolder(c.name, c.text ? &text : nullptr);
    const OnlineSettings settings = GetOnlineSettings();
    EXPECT_EQ(settings.walletAddress, c.expected.walletAddress) << c.name;
    EXPECT_EQ(settings.signingKey, c.expected.signingKey) << c.name;
    EXPECT_EQ(settings.probeHosts, c.expected.probeHosts) << c.name;
    EXPECT_EQ(settings.networkAvailable, c.expected.networkAvailable) << c.name;
    EXPECT_EQ(settings.backendDevelopmentHost, c.expected.backendDevelopmentHost) << c.name;
    EXPECT_EQ(settings.backendProductionHost, c.expected.backendProductionHost) << c.name;
    EXPECT_EQ(settings.backendDevelopmentPort, c.expected.backendDevelopmentPort) << c.name;
    EXPECT_EQ(settings.backendProductionPort, c.expected.backendProductionPort) << c.name;
    EXPECT_EQ(settings.backendKey, c.expected.backendKey) << c.name;
  }
  // A broken file is named in the log, never its text.
  ASSERT_EQ(LogLines().size(), 2u);
  for (const std::string& line : LogLines())
    EXPECT_EQ(line.find("Kq3vT8mZp1Lx7Rb2"), std::string::npos) << line;
}

TEST_F(OnlineSettingsTest, TheFileIsReadOnceAndNeverWritten)
{
  const std::string text = R"({"walletAddress":"first:1"})";
  UseFolder("once", &text);
  EXPECT_EQ(GetOnlineSettings().walletAddress, "first:1");
  std::ofstream(Platform::System::GetDataFolder() + "online.json") << R"({"walletAddress":"second:2"})";
  EXPECT_EQ(GetOnlineSettings().walletAddress, "first:1");
  std::ifstream file(Platform::System::GetDataFolder() + "online.json");
  std::string kept((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, R"({"walletAddress":"second:2"})");
}

// A TCP port of 127.0.0.1 held for the test: listening, or bound only, so
// that connections to it are refused and nobody else takes it meanwhile.
class HeldPort {
public:
  explicit HeldPort(bool listening) : m_fd(socket(AF_INET, SOCK_STREAM, 0))
  {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && (!listening || listen(m_fd, 4) == 0) &&
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      m_port = ntohs(address.sin_port);
  }
  ~HeldPort() { close(m_fd); }
  int Port() const { return m_port; }

private:
  int m_fd;
  int m_port = 0;
};

TEST_F(OnlineSettingsTest, AConnectivityProbeOfThisMachineDecidesWhetherTheInternetIsThere)
{
  using Platform::System::GetInternetConnectionProfile;
  using Platform::System::NetworkConnectivityLevel;
  Platform::System::UnfixInternetConnectionProfile();
  UseFolder("machine", nullptr);
  const auto machine = GetInternetConnectionProfile();
  const HeldPort closed(false), open(true);
  ASSERT_NE(closed.Port(), 0);
  ASSERT_NE(open.Port(), 0);
  const auto probe = [](const std::string& address) { return R"({"connectivityProbe":")" + address + R"("})"; };
  const std::string closedProbe = probe("127.0.0.1:" + std::to_string(closed.Port()));
  UseFolder("closed", &closedProbe);
  EXPECT_EQ(GetOnlineSettings().connectivityProbe, "127.0.0.1:" + std::to_string(closed.Port()));
  EXPECT_FALSE(GetInternetConnectionProfile()) << "a refused connection is no internet";
  const std::string openProbe = probe("localhost:" + std::to_string(open.Port()));
  UseFolder("open", &openProbe);
  const auto reached = GetInternetConnectionProfile();
  ASSERT_TRUE(reached);
  EXPECT_EQ(reached->level, NetworkConnectivityLevel::InternetAccess);
  // A probe elsewhere, or no address at all, leaves the machine to tell,
  // and is named once in the log.
  int folder = 0;
  for (const char* other : {"backend.example:80", "127.0.0.1", "127.0.0.1:http"}) {
    const std::string text = probe(other);
    UseFolder("other" + std::to_string(++folder), &text);
    LogLines().clear();
    for (int i = 0; i < 2; ++i) {
      const auto answer = GetInternetConnectionProfile();
      ASSERT_EQ(answer.has_value(), machine.has_value()) << other;
      if (answer) {
        EXPECT_EQ(answer->level, machine->level) << other;
      }
    }
    EXPECT_EQ(LogLines().size(), 1u) << other;
  }
}

} // namespace

TEST(OnlineHosts, OnlyThisMachinesOwnNamesAndAddressesCountAsLoopback)
{
  for (const char* host : {"127.0.0.1", "127.0.0.2", "127.255.255.254", "localhost", "::1", "[::1]"})
    EXPECT_TRUE(Platform::System::IsLoopbackHost(host)) << host;
  for (const char* host : {"backend.example", "127.0.0.1.example", "128.0.0.1", "10.0.0.1", "127.0.0",
                           "127.0.0.256", "localhost.example", "", "0.0.0.0"})
    EXPECT_FALSE(Platform::System::IsLoopbackHost(host)) << host;
}
