// The heads-up display's add-coins button opens the shop over the map, and
// a coin pack is bought from the demo catalogue.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "Src/Save/ovSaveData.h"

namespace {

// The add-coins button, right of the coin counter at the top of the map.
constexpr int kShopAddCoinsX = 373, kShopAddCoinsY = 25;
// The buy button of the first coin pack (2,500 coins), bottom left.
constexpr int kShopBuyX = 227, kShopBuyY = 450;
// The close button's face in the top-right corner of the screen.
constexpr int kShopCloseX = 1262, kShopCloseY = 18;

// A loopback port that takes connections, for the wallet's reachability
// probes; closed with the object.
class ShopProbeTarget {
public:
  ShopProbeTarget()
  {
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(m_socket, 16) != 0 || getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    m_port = ntohs(address.sin_port);
  }
  ~ShopProbeTarget()
  {
    if (m_socket >= 0)
      close(m_socket);
  }
  int Port() const { return m_port; }

private:
  int m_socket = -1;
  int m_port = 0;
};

void ShopRunOnce(const std::string& dir, bool mouse)
{
  ShopProbeTarget probe;
  ASSERT_NE(probe.Port(), 0);
  // A first run leaves the data folder the settings go into.
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData&) {}));
  // The network is the loopback stand-in: reachable, and marked as online.
  // The wallet's first probe round starts after five seconds, so the pack
  // is bought after that.
  std::ofstream(dir + "/data/online.json") << "{\"probeHosts\": [\"127.0.0.1:" << probe.Port()
                                           << "\"], \"networkAvailable\": true}";
  const std::string add = std::to_string(kShopAddCoinsX) + " " + std::to_string(kShopAddCoinsY);
  const std::string buy = std::to_string(kShopBuyX) + " " + std::to_string(kShopBuyY);
  const std::string input = SkipLogos() + "170 touch-down 1 " + add + "\n174 touch-up 1 " + add +
                            "\n230 screenshot shop.png\n460 touch-down 1 " + buy + "\n464 touch-up 1 " + buy +
                            "\n540 screenshot bought.png\n";
  const SRun run =
      RunHeadless(dir, {"--frames", "550", "--input", WriteInput(dir, mouse ? WithMouse(input) : input)});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  // The shop: its two framed rows of pack tiles over the map.
  const SRgba tile{228, 216, 184, 255};
  // The buy buttons' green faces beside their prices, and the red close
  // button.
  const SRgba buyFace{60, 170, 80, 255}, closeFace{200, 50, 50, 255};
  ExpectSpots(dir + "/shop.png", {{kShopBuyX, 250, tile},
                                  {1050, 250, tile},
                                  {kShopBuyX - 48, kShopBuyY - 22, buyFace},
                                  {1051, kShopBuyY - 22, buyFace},
                                  {kShopCloseX, kShopCloseY - 8, closeFace}});
  // The pack's amount in dark letters on the cream tile, its price in white
  // on the button.
  EXPECT_TRUE(AnyPixelNear(dir + "/shop.png", kShopBuyX, 368,
                           [](const SRgba& c) { return c.r < 140 && c.g < 110 && c.b < 80; }))
      << "the pack's amount";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/shop.png", kShopBuyX, kShopBuyY)) << "the pack's price";
  // The coin counter at the top shows the pack's coins: its digits changed.
  int width = 0, height = 0, changed = 0;
  const std::vector<unsigned char> before = ReadPng(dir + "/shop.png", width, height);
  const std::vector<unsigned char> after = ReadPng(dir + "/bought.png", width, height);
  ASSERT_EQ(before.size(), after.size());
  for (int y = 15; y < 36; ++y)
    for (int x = 290; x < 345; ++x)
      changed += !(PixelAt(before, width, x, y) == PixelAt(after, width, x, y));
  EXPECT_GT(changed, 20) << "the coin counter";
  // The store was told of the fulfilment: the purchase was made and none
  // stays open.
  EXPECT_EQ(ReadText(dir + "/data/store-purchases"), "[]");
}

// With a finger and with the mouse alike.
TEST(ShopRun, TheAddCoinsButtonOpensTheShopAndACoinPackIsBought)
{
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    ShopRunOnce(MakeTestDir(mouse ? "ShopRunMouse" : "ShopRun"), mouse);
  }
}

} // namespace
