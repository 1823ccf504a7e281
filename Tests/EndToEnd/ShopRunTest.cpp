// The heads-up display's add-coins button opens the shop over the map, and
// a coin pack is bought from the demo catalogue.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The first pack's price, white letters on its green buy button: centred on
// the button and inside its face (108 pixels wide).
void ExpectPriceInsideItsButton(const std::string& png)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  ASSERT_FALSE(pixels.empty());
  int left = width, right = -1;
  for (int y = kShopBuyY - 14; y <= kShopBuyY + 14; ++y)
    for (int x = kShopBuyX - 90; x <= kShopBuyX + 90; ++x)
      if (const SRgba c = PixelAt(pixels, width, x, y); c.r > 230 && c.g > 230 && c.b > 230) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_LE(left, right) << "no price";
  EXPECT_NEAR((left + right) / 2, kShopBuyX, 4) << "the price is off the button's middle";
  EXPECT_GT(left, kShopBuyX - 52);
  EXPECT_LT(right, kShopBuyX + 52);
}

void ShopRunOnce(const std::string& dir, bool mouse)
{
  ShopProbeTarget probe;
  ASSERT_NE(probe.Port(), 0);
  // A first run leaves the data folder the settings go into.
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData&) {}));
  // The network is the loopback stand-in: reachable, and marked as online.
  // The wallet's probes answer before the pack is bought: a run of set
  // frames holds its game time until they first answer.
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
  const SRgba buyFace{47, 148, 67, 255}, closeFace{200, 50, 50, 255};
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
  ExpectPriceInsideItsButton(dir + "/shop.png");
  // The corners that bound each currency's row of tiles draw nothing over
  // the sky.
  for (const auto& [x, y] : {std::pair{145, 180}, {703, 180}, {775, 180}, {1135, 180}})
    EXPECT_TRUE(AnyPixelNear(dir + "/shop.png", x, y, [](const SRgba& c) { return c.b > 200; }))
        << "a dark corner at " << x << "," << y;
  // The coin counter at the top shows the pack's coins: its digits changed.
  int width = 0, height = 0, changed = 0;
  const std::vector<unsigned char> before = ReadPng(dir + "/shop.png", width, height);
  const std::vector<unsigned char> after = ReadPng(dir + "/bought.png", width, height);
  // A screenshot that was not written must fail here, not read past the
  // end of its pixels.
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(before.size(), after.size());
  for (int y = 15; y < 36; ++y)
    for (int x = 290; x < 345; ++x)
      changed += !(PixelAt(before, width, x, y) == PixelAt(after, width, x, y));
  EXPECT_GT(changed, 20) << "the coin counter";
  // The store was told of the fulfilment: the purchase was made and none
  // stays open.
  EXPECT_EQ(ReadText(dir + "/data/store-purchases"), "[]");
}

// The number of pixels that differ between two screenshots within a box.
int ShopChangedPixels(const std::string& a, const std::string& b, int x0, int y0, int x1, int y1)
{
  int width = 0, height = 0, changed = 0;
  const std::vector<unsigned char> first = ReadPng(a, width, height);
  const std::vector<unsigned char> second = ReadPng(b, width, height);
  if (first.empty() || first.size() != second.size()) {
    ADD_FAILURE() << "screenshots missing or of other sizes: " << a << ", " << b;
    return -1;
  }
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      changed += !(PixelAt(first, width, x, y) == PixelAt(second, width, x, y));
  return changed;
}

// The no-connection notice's one button, below its text in the middle.
constexpr int kNoticeButtonX = 640, kNoticeButtonY = 408;

// Without "online.json" a price in the shop tells that there is no
// connection, and the notice's button and Escape each lead back to the
// shop; Escape then closes the shop, and on the map asks whether to leave.
TEST(ShopRun, OfflineAPurchaseSaysSoAndEveryStepLeadsBack)
{
  const std::string dir = MakeTestDir("ShopRunOffline");
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData&) {}));
  const std::string add = std::to_string(kShopAddCoinsX) + " " + std::to_string(kShopAddCoinsY);
  const std::string buy = std::to_string(kShopBuyX) + " " + std::to_string(kShopBuyY);
  const std::string ok = std::to_string(kNoticeButtonX) + " " + std::to_string(kNoticeButtonY);
  const std::string input = SkipLogos() + "160 screenshot map.png\n170 touch-down 1 " + add + "\n174 touch-up 1 " +
                            add + "\n230 screenshot shop.png\n240 touch-down 1 " + buy + "\n244 touch-up 1 " + buy +
                            "\n290 screenshot notice.png\n300 touch-down 1 " + ok + "\n304 touch-up 1 " + ok +
                            "\n350 screenshot back.png\n360 touch-down 1 " + buy + "\n364 touch-up 1 " + buy +
                            "\n410 screenshot notice2.png\n420 key escape\n470 screenshot escaped.png"
                            "\n480 key escape\n540 screenshot closed.png\n550 key escape\n600 screenshot exit.png\n";
  const SRun run = RunHeadless(dir, {"--frames", "610", "--input", WriteInput(dir, input)});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  const SRgba tile{228, 216, 184, 255};
  // The notice covers the middle of the shop.
  EXPECT_GT(ShopChangedPixels(dir + "/shop.png", dir + "/notice.png", 440, 300, 840, 420), 10000) << "no notice";
  EXPECT_GT(ShopChangedPixels(dir + "/shop.png", dir + "/notice2.png", 440, 300, 840, 420), 10000)
      << "no notice the second time";
  // Its button, and then Escape, bring the shop back as it was.
  for (const char* back : {"/back.png", "/escaped.png"}) {
    SCOPED_TRACE(back);
    ExpectSpots(dir + back, {{kShopBuyX, 250, tile}, {1050, 250, tile}});
    EXPECT_LT(ShopChangedPixels(dir + "/shop.png", dir + back, 0, 60, 1280, 720), 200);
  }
  // Escape closes the shop: the map is back; pressed again it asks.
  EXPECT_LT(ShopChangedPixels(dir + "/map.png", dir + "/closed.png", 0, 60, 1280, 720), 2000) << "the shop is open";
  EXPECT_GT(ShopChangedPixels(dir + "/closed.png", dir + "/exit.png", 440, 260, 840, 460), 20000)
      << "no exit question";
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
