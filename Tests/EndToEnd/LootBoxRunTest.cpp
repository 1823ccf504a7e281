// The mystery box reached online: the backend stand-in offers "Lootbox",
// the shop shows its tile with the store's price and a help button that
// opens the box's disclosure, and buying it completes the store purchase,
// gets the bought box from the wallet and opens it: the reveal shows its
// gold title, its gem card and its buttons on their faces, its gems are
// credited and the box is reported consumed.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Tests/EndToEnd/StandInsRun.h"
#include "Tests/StandIns/StandInClock.h"
#include "Src/Save/ovSaveData.h"
#include "Tools/RewardAnswerWriter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int64_t kTwoDaysMs = 2 * 24 * 3600 * 1000LL;
// The heads-up display's add-coins button; in the shop, the mystery box's
// tile left of the coin packs with its help and buy buttons; the
// disclosure's back button.
constexpr SPoint kAddCoins{373, 25}, kHelp{183, 237}, kBuy{117, 450}, kBack{639, 508};
constexpr SRgba kTile{230, 215, 180, 255}, kGem{35, 119, 201, 255}, kHelpFace{60, 110, 200, 255};
constexpr SRgba kDisclosure{50, 130, 110, 255};
constexpr const char* kBoxAskedFor = "wallet custom lootbox {\"type\":\"get\"}";
constexpr const char* kBoxConsumed = "wallet custom lootbox {\"type\":\"consume\",\"locations\":[0],\"id\":\"standin-box-1\"}";
constexpr uint32_t kBoxGems = 25;
// The buy button of the coin pack sold at the box's price, "USD 4.99".
constexpr SPoint kSamePricePack{719, 450};

// How wide the white text on a button is, in pixels.
int WhiteTextWidth(const std::string& png, SPoint centre)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  int first = 0, last = -1;
  for (int dx = -70; dx <= 70 && !pixels.empty(); ++dx)
    for (int dy = -14; dy <= 14; ++dy) {
      const SRgba p = PixelAt(pixels, width, centre.x + dx, centre.y + dy);
      if (p.r > 230 && p.g > 230 && p.b > 230) {
        if (last < first)
          first = dx;
        last = dx;
        break;
      }
    }
  return last - first + 1;
}
// The loot-box screen's dark purple corner; on the reveal, the gem card's
// star and white frame in the middle, its amount below the star and the
// title above.
constexpr SRgba kLootBoxCorner{56, 33, 117, 255}, kCardStar{255, 215, 94, 255}, kCardFrame{250, 250, 250, 255};
constexpr SPoint kYouWin{640, 48}, kCardAmount{640, 407};
// The reveal's Try again button, its plain green face left of its title,
// and the red face of Close.
constexpr SPoint kTryAgain{640, 616};
constexpr SRgba kBuyFace{35, 143, 53, 255}, kCloseFace{220, 50, 40, 255};

// Whether a 7-pixel square of white lies in the caption's box around the
// centre: a mark drawn with the caption, as the caption's strokes are
// thinner than that.
bool WhiteBlockUnder(const std::string& png, SPoint centre)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  auto white = [&](int x, int y) {
    const SRgba p = PixelAt(pixels, width, x, y);
    return p.r > 230 && p.g > 230 && p.b > 230;
  };
  for (int y = centre.y - 20; y <= centre.y + 20 - 6; ++y)
    for (int x = centre.x - 60; x <= centre.x + 60 - 6; ++x) {
      bool solid = true;
      for (int dy = 0; dy < 7 && solid; ++dy)
        for (int dx = 0; dx < 7 && solid; ++dx)
          solid = white(x + dx, y + dy);
      if (solid)
        return true;
    }
  return false;
}

// The offer's content pack, which the backend lists and the game fetches
// before the shop opens: the demo's tile layout with a red "NEW" above the
// title, which only the pack's copy has.
constexpr char kLookPack[] = "LOOTBOX_LOOK";
constexpr SPoint kPackNote{110, 231};

nlohmann::json LootBoxLookPack()
{
  std::string layout = ReadText(std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/ShopMysteryBox.2dl");
  const std::string note = R"(    <Object Type="Text" Name="ShopMysteryBox/PackNote">
      <Properties>
        <Color Type="RGBA">220;30;40;255</Color>
        <Offset Type="Vector2">0;-0.09</Offset>
        <Size Type="Vector2">0.2;0.08</Size>
        <Asset Type="Asset">Font:Shop</Asset>
        <FontSize Type="float">24</FontSize>
      </Properties>
      <TextSource Type="Plain">
        <Properties>
          <Text Type="string">NEW</Text>
        </Properties>
      </TextSource>
    </Object>
)";
  const size_t end = layout.rfind("  </Objects>");
  if (end != std::string::npos)
    layout.insert(end, note);
  return {{{"name", kLookPack}, {"files", {{"Layouts/ShopMysteryBox.2dl", layout}}}}};
}

// The backend's loot-box offer, sold as the demo store's special-offer
// product and drawn by the demo's mystery-box tile from its content pack;
// the wallet holds a box from the second look on, as after a purchase.
nlohmann::json LootBoxStandIns()
{
  const nlohmann::json offer = {{"ID", "Lootbox"},
                                {"DLC", kLookPack},
                                {"ProductID", "sr_special_offer_hd"},
                                {"Price", "$4.99"},
                                {"LayoutPath", "ShopMysteryBox"},
                                {"DescriptorsFile", "ShopMysteryBox"}};
  Tools::RewardAnswer gems{"Gems"};
  gems.change = int(kBoxGems);
  return {{"offers",
           {{{"oid", "standin-lootbox"}, {"code", 1}, {"end", StandInNowMs() + kTwoDaysMs}, {"data", offer.dump()}}}},
          {"lootbox", {{"rewards", Tools::WriteRewardAnswer({gems})}, {"id", "standin-box-1"}}},
          {"lootboxFromGet", 2},
          {"contentPacks", LootBoxLookPack()}};
}

TEST(LootBoxRun, TheShopsMysteryBoxTileExplainsTheBoxAndABoxBoughtThereOpensWithItsGemsByFingerAndMouse)
{
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "LootBoxRunMouse" : "LootBoxRun");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData&) {}));
    StandIns servers(dir, LootBoxStandIns());
    ASSERT_TRUE(servers.IsReady()) << servers.Text();
    servers.WriteOnlineSettings(dir);

    // The wallet is logged in and the offer known by frame 600.
    CPlayScript play(SkipLogos());
    play.Tap(600, kAddCoins);
    play.Shot(680, dir + "/shop.png");
    play.Tap(700, kHelp);
    play.Shot(780, dir + "/disclosure.png");
    play.Tap(800, kBack);
    play.Shot(880, dir + "/back.png");
    play.Tap(960, kBuy);
    play.Shot(1800, dir + "/opened.png");
    const std::string script = mouse ? WithMouse(play.Text()) : play.Text();
    ASSERT_EQ(RunUntil(dir, servers, script, dir + "/opened.png", kBoxConsumed, 1), 0);

    // The tile: the box's gem on the parchment, the help button's face, the
    // price in white on the buy button.
    ExpectSpots(dir + "/shop.png", {{60, 240, kTile}, {117, 335, kGem}, {176, 242, kHelpFace}});
    EXPECT_TRUE(HasWhiteTextNear(dir + "/shop.png", kBuy.x, kBuy.y)) << "the offer's price";
    // The tile is drawn from the offer's content pack, fetched through the
    // backend's content list, checked and kept in the data folder.
    EXPECT_TRUE(AnyPixelNear(dir + "/shop.png", kPackNote.x, kPackNote.y,
                             [](const SRgba& p) { return p.r > 180 && p.g < 80 && p.b < 90; }))
        << "the pack's red note";
    EXPECT_EQ(CountOf(servers.Text(), "backend pack LOOTBOX_LOOK.PK2.zip"), 1u) << servers.Text();
    EXPECT_EQ(CountOf(servers.Text(), "backend pack LOOTBOX_LOOK.P00.zip"), 1u) << servers.Text();
    EXPECT_TRUE(std::filesystem::exists(dir + "/data/DLC/LOOTBOX_LOOK.PK2"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/data/DLC/LOOTBOX_LOOK.P00"));
    // The tile shows the store's listed price, as the coin pack of that
    // price does, not the offer's own "$4.99".
    // "USD 4.99" fitted inside its button is some 68 pixels wide, "$4.99"
    // at that size under 50.
    const int packWidth = WhiteTextWidth(dir + "/shop.png", kSamePricePack);
    EXPECT_GT(packWidth, 60);
    EXPECT_NEAR(WhiteTextWidth(dir + "/shop.png", kBuy), packWidth, 2);
    // The store lists the offer's product too, in its own price format.
    EXPECT_NE(ReadText(dir + "/data/local-settings").find("sr_special_offer_hd_Price\tUSD 4.99"), std::string::npos);
    // Help opens the disclosure over the shop; back closes it.
    ExpectSpots(dir + "/disclosure.png", {{640, 450, kDisclosure}, {400, 150, kDisclosure}});
    ExpectSpots(dir + "/back.png", {{60, 240, kTile}, {117, 335, kGem}});
    // The purchase went through the store, which was told of its fulfilment;
    // the game asked the wallet for the box it bought (after the look at
    // start that found none), opened it over the shop on the loot-box
    // screen and reported it consumed; its gems are kept.
    EXPECT_EQ(ReadText(dir + "/data/store-purchases"), "[]");
    EXPECT_EQ(CountOf(servers.Text(), kBoxAskedFor), 2u) << servers.Text();
    ExpectSpots(dir + "/opened.png", {{100, 600, kLootBoxCorner}, {640, 290, kCardStar}, {556, 330, kCardFrame}});
    EXPECT_TRUE(AnyPixelNear(dir + "/opened.png", kYouWin.x, kYouWin.y,
                             [](const SRgba& p) { return p.r > 230 && p.g > 190 && p.g < 230 && p.b < 120; }))
        << "the reveal's title in its gold";
    // Try again and Close on their faces, their titles over them.
    ExpectSpots(dir + "/opened.png", {{590, 628, kBuyFace}, {1228, 18, kCloseFace}});
    EXPECT_TRUE(HasWhiteTextNear(dir + "/opened.png", kTryAgain.x, kTryAgain.y)) << "its title";
    EXPECT_FALSE(WhiteBlockUnder(dir + "/opened.png", kTryAgain)) << "a mark under the title";
    EXPECT_TRUE(HasWhiteTextNear(dir + "/opened.png", kCardAmount.x, kCardAmount.y)) << "the card's gems";
    Ovenfly::SSaveData record;
    ASSERT_TRUE(ReadGameRecord(dir, record));
    EXPECT_EQ(record.gems, kBoxGems);
    EXPECT_TRUE(servers.Stop());
  }
}

} // namespace
