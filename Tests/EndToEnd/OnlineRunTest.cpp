// The program online against the wallet and backend stand-ins of sr_standins
// on 127.0.0.1: the wallet account set up, logged in again with its token,
// the backend session opened, and a passive account played on once the
// servers are gone.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Tests/EndToEnd/StandInsRun.h"
#include "Tests/StandIns/StandInClock.h"
#include "Src/Save/ovSaveData.h"
#include "Platform/System/Clock.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Where the game keeps the wallet's player token in its record.
constexpr int kPlayerTokenOffset = 273712;

// Level one entered by a finger or the mouse, a screenshot of it taken.
std::string PlayIntoLevelOne(const std::string& shot, bool mouse)
{
  const std::string input = EnterLevelOne() + "640 screenshot " + shot + "\n";
  return mouse ? WithMouse(input) : input;
}

std::string StoredPlayerToken(const std::string& dir)
{
  Ovenfly::SSaveData record;
  if (!ReadGameRecord(dir, record))
    return "no record";
  const char* token = reinterpret_cast<const char*>(record.Byte(kPlayerTokenOffset));
  return std::string(token, strnlen(token, 400));
}

// The text from the prefix to the end of its line.
std::string LineFrom(const std::string& text, const std::string& prefix)
{
  const size_t at = text.find(prefix);
  return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

// The script with every line from the frame on moved later.
std::string ShiftedScript(const std::string& script, long by, long from = 150)
{
  std::istringstream lines(script);
  std::string text, line;
  while (std::getline(lines, line)) {
    const long frame = std::stol(line);
    text += std::to_string(frame >= from ? frame + by : frame) + line.substr(line.find(' ')) + "\n";
  }
  return text;
}

// The update notice's title and buttons, and the frame by which it shows
// once the second run has logged in; the frames it holds the run back.
constexpr SPoint kUpdateNow{532, 408}, kUpdateLater{746, 408}, kUpdateTitle{640, 227};
constexpr long kUpdateShown = 300, kUpdateVisit = 200;
// The companion's restaurant sale: the map's rosette that opens it, the
// offer's unlock button, its old and new coin prices and its time left;
// the player's level, coins, gems and won levels that let it run, and the
// frames the visit holds the run back.
constexpr SPoint kSaleRosette{120, 208}, kSaleUnlock{640, 447};
constexpr SPoint kSaleOldCoins{543, 328}, kSaleNewCoins{762, 328}, kSaleTimer{698, 400};
constexpr int kSaleOfferId = 7, kSaleLevel = 6, kSaleProgress = 10, kSaleRestaurant = 3;
constexpr uint32_t kSaleCoins = 6000, kSaleGems = 30, kSaleOfferCoins = 4000, kSaleOfferGems = 25;
constexpr long kSaleVisit = 180;
bool IsSaleGreen(const SRgba& p) { return p.g > 100 && p.r < 80 && p.b < 80; }
bool IsSaleRosette(const SRgba& p) { return p.r > 200 && p.g > 100 && p.g < 180 && p.b < 90; }
bool IsUpdateNowFace(const SRgba& p) { return p.b > 180 && p.r < 120; }
bool IsUpdateLaterFace(const SRgba& p) { return p.r > 170 && p.g < 90 && p.b < 90; }
// Three spots of level one's kitchen, seen only with no dialog over it.
constexpr SSpot kLevelSpots[] = {
  {200, 100, {240, 225, 190, 255}}, {460, 300, {60, 90, 200, 255}}, {568, 110, {235, 190, 110, 255}}};

// A player who has played offline goes online: the first run sets up the
// wallet account and reports a level won; the second logs in with the token
// the first stored, and is told of a newer version.
TEST(OnlineRun, TheFirstRunSetsUpTheWalletAccountAndTheSecondLogsInWithTheStoredToken)
{
  const std::string dir = MakeTestDir("OnlineRunAccount");
  constexpr uint32_t kCoins = 4321;
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
    record.coins = kCoins;
    record.twoWeeksArmed = 0;
    record.lastSuspension = {};
  }));
  StandIns servers(dir, {{"walletFlags", {"update-available"}}});
  ASSERT_TRUE(servers.IsReady()) << servers.Text();
  servers.WriteOnlineSettings(dir);

  // A finger plays level one to its win while the account is created,
  // migrated, logged in and saved; back in the restaurant the window is
  // minimised, which logs the wallet out with the record, and the run ends
  // while it is.
  CPlayScript play = PlayLevelOne();
  play.Shot(1890, dir + "/back.png");
  play.Page(1900, "hide");
  ASSERT_EQ(RunUntil(dir, servers, play.Text(), dir + "/back.png", "wallet logout", 1), 0);
  const std::string first = servers.Text();
  EXPECT_LT(first.find("wallet custom levelPlayed "), first.find("wallet logout")) << first;
  EXPECT_EQ(CountOf(first, "wallet create"), 1u) << first;
  EXPECT_NE(first.find("wallet create standin-player-1\n"), std::string::npos) << first;
  // The migration carries the coins the player had.
  EXPECT_EQ(LineFrom(first, "wallet migrate"), "wallet migrate standin-player-1 coins " + std::to_string(kCoins));
  // The login names the new player and the device.
  const std::string login = LineFrom(first, "wallet login");
  ASSERT_EQ(login.rfind("wallet login standin-player-1 device ", 0), 0u) << first;
  const std::string device = login.substr(std::strlen("wallet login standin-player-1 device "));
  EXPECT_FALSE(device.empty());
  EXPECT_LT(first.find("wallet create"), first.find("wallet migrate"));
  EXPECT_LT(first.find("wallet migrate"), first.find("wallet login"));
  EXPECT_LT(first.find("wallet login"), first.find("wallet save"));
  // The level's coins reach the wallet, and the record keeps them too.
  const nlohmann::json level = nlohmann::json::parse(
    LineFrom(first, "wallet custom levelPlayed ").substr(std::strlen("wallet custom levelPlayed ")), nullptr, false);
  ASSERT_TRUE(level.is_object()) << first;
  EXPECT_EQ(level.value("location", 0), 1);
  EXPECT_EQ(level.value("id", 0), 1);
  EXPECT_EQ(level.value("status", ""), "completed");
  const int coins = level.value("coins", 0);
  EXPECT_GT(coins, 0);
  Ovenfly::SSaveData record;
  ASSERT_TRUE(ReadGameRecord(dir, record));
  EXPECT_GE(record.coins, kCoins + uint32_t(coins));
  EXPECT_EQ(StoredPlayerToken(dir).rfind("standin-player-1.", 0), 0u) << StoredPlayerToken(dir);
  // The hide notes its time in the record, which no autosave writes while
  // the window is hidden: the end wrote it as any end does.
  EXPECT_EQ(record.twoWeeksArmed, 1);
  EXPECT_GT(record.lastSuspension.seconds, 0);

  // The second run logs in with the stored token from the same device and
  // creates nothing; its login tells of a newer version, whose notice the
  // map shows until the mouse takes "Later". The player, now at the beach's
  // level with ten levels won and the coins and gems, is offered the
  // beach's restaurant by the companion's restaurant sale: a finger opens
  // the offer from the map's rosette and the mouse unlocks the restaurant at
  // the sale's prices. Then the mouse enters the level.
  ASSERT_TRUE(ReadGameRecord(dir, record));
  record.xpLevel = kSaleLevel;
  record.xp = 1000;
  record.coins = kSaleCoins;
  record.gems = kSaleGems;
  for (int won = 0; won < kSaleProgress; ++won)
    record.locations[0].bestResult[won] = 1;
  WriteGameRecord(dir, record);
  std::ofstream(dir + "/data/companion-answers")
      << "offer=" << kSaleOfferId << " 600 {\"locoff\": true}\n";
  const size_t before = first.size();
  const std::string update = dir + "/update.png", later = dir + "/later.png", inLevel = dir + "/second.png";
  const std::string sale = dir + "/sale.png", sold = dir + "/sold.png";
  CPlayScript secondPlay(WithMouse(ShiftedScript(EnterLevelOne(), kUpdateVisit + kSaleVisit)));
  secondPlay.Shot(kUpdateShown, update);
  secondPlay.Click(kUpdateShown + 10, kUpdateLater);
  secondPlay.Shot(kUpdateShown + 40, later);
  secondPlay.Tap(kUpdateShown + 50, kSaleRosette);
  secondPlay.Shot(kUpdateShown + 100, sale);
  secondPlay.Click(kUpdateShown + 110, kSaleUnlock);
  secondPlay.Shot(kUpdateShown + 170, sold);
  secondPlay.Shot(640 + kUpdateVisit + kSaleVisit, inLevel);
  ASSERT_EQ(RunUntil(dir, servers, secondPlay.Text(), inLevel, "wallet login standin-player-1 device " + device + "\n", 2),
            0);
  const std::string second = servers.Text().substr(before);
  EXPECT_EQ(second.find("wallet create"), std::string::npos) << second;
  EXPECT_EQ(second.find("wallet migrate"), std::string::npos) << second;
  EXPECT_TRUE(servers.Stop());
  // The notice with its title and its two buttons, each with its face and
  // caption; the map once it is declined; the level.
  EXPECT_TRUE(HasWhiteTextNear(update, kUpdateTitle.x, kUpdateTitle.y)) << "the title";
  EXPECT_TRUE(AnyPixelNear(update, kUpdateNow.x, kUpdateNow.y - 15, IsUpdateNowFace)) << "the update button";
  EXPECT_TRUE(AnyPixelNear(update, kUpdateLater.x, kUpdateLater.y - 15, IsUpdateLaterFace)) << "the later button";
  EXPECT_TRUE(HasWhiteTextNear(update, kUpdateNow.x, kUpdateNow.y)) << "Update";
  EXPECT_TRUE(HasWhiteTextNear(update, kUpdateLater.x, kUpdateLater.y)) << "Later";
  EXPECT_FALSE(HasWhiteTextNear(later, kUpdateTitle.x, kUpdateTitle.y)) << "the notice stayed";
  ExpectSpots(inLevel, {kLevelSpots[0], kLevelSpots[1], kLevelSpots[2]});
  // The sale: the rosette, the offer's prices and time left; once unlocked
  // the offer and the rosette are gone,
  // the record holds the restaurant open, the sale's prices paid and its id
  // as used, and the wallet heard of the restaurant bought.
  EXPECT_TRUE(HasDarkTextNear(sale, kSaleOldCoins.x, kSaleOldCoins.y)) << "5000";
  EXPECT_TRUE(AnyPixelNear(sale, kSaleNewCoins.x, kSaleNewCoins.y, IsSaleGreen)) << "4000";
  EXPECT_TRUE(HasDarkTextNear(sale, kSaleTimer.x, kSaleTimer.y)) << "00:09:59";
  EXPECT_TRUE(AnyPixelNear(later, kSaleRosette.x, kSaleRosette.y, IsSaleRosette)) << "the rosette";
  EXPECT_FALSE(AnyPixelNear(sold, kSaleNewCoins.x, kSaleNewCoins.y, IsSaleGreen)) << "the offer stayed";
  EXPECT_FALSE(AnyPixelNear(sold, kSaleRosette.x, kSaleRosette.y, IsSaleRosette)) << "the sale was used";
  ASSERT_TRUE(ReadGameRecord(dir, record));
  EXPECT_EQ(record.locations[kSaleRestaurant - 1].access, 0);
  EXPECT_EQ(record.coins, kSaleCoins - kSaleOfferCoins);
  EXPECT_EQ(record.gems, kSaleGems - kSaleOfferGems);
  EXPECT_EQ(record.saleOfferId, kSaleOfferId);
  const std::string bought = LineFrom(second, "wallet custom purchaseItem ");
  EXPECT_NE(bought.find("\"location\":3,"), std::string::npos) << second;
  EXPECT_NE(bought.find("\"type\":\"location\""), std::string::npos) << second;
}

// A backend offer drawn by the offer pop-up of the given name, selling the
// store's product of coins or gems, whose picture the pop-up shows; the
// pop-ups come on entering the map, lowest priority first, each once a day.
struct SPopupOffer {
  const char* name;
  const char* product;
  bool coins;
  int amount;
};
constexpr SPopupOffer kPopupOffers[] = {
  {"CoinsSmallPopup", "sr_2.500_coins_hd", true, 2500}, {"ChefsDealPopup", "sr_8.000_coins_hd", true, 8000},
  {"MysteryBoxPopup", "sr_60_gems_hd", false, 60},      {"CoinsBigPopup", "sr_100.000_coins_hd", true, 100000},
  {"GemsBigPopup", "sr_300_gems_hd", false, 300},       {"GemsSmallPopup", "sr_10_gems_hd", false, 10},
  {"Beginner'sPackPopup", "sr_15.000_coins_hd", true, 15000}, {"StarterPackPopup", "sr_starter_pack_hd", false, 35},
  {"CloudbistroPopup", "sr_5.000_gems_hd", false, 5000}};

// The starter pack's pop-up sells the store's pack, whose contents the
// wallet names once it is bought: coins, gems and cupcakes for the burger
// kitchen.
constexpr size_t kStarterPackPopup = 7;
constexpr const char* kStarterPackOffer = "standin-starter-pack";
constexpr int kStarterPackCoins = 1200, kStarterPackGems = 15, kStarterPackCupcakes = 4;
nlohmann::json StarterPackAnswer()
{
  return {{"coins", kStarterPackCoins}, {"gems", kStarterPackGems}, {"cupcakes", kStarterPackCupcakes},
          {"location", 1},           {"unlockCupcakes", "0"},       {"offerId", kStarterPackOffer}};
}

nlohmann::json PopupOffers()
{
  nlohmann::json offers = nlohmann::json::array();
  int priority = 0;
  for (const SPopupOffer& offer : kPopupOffers) {
    ++priority;
    const nlohmann::json popup = {{"Name", offer.name},         {"DLC", "OFFER_POPUPS"},
                                  {"DescriptorsFile", "OfferPopup"}, {"LayoutPath", "OfferPopup"},
                                  {"Priority", priority},           {"ShowOnceOnEntranceToMainMenu", true},
                                  {"ShowOnceEveryDay", true}};
    offers.push_back({{"oid", std::string("standin-") + offer.name},
                      {"code", priority},
                      {"data",
                       {{"ID", &offer == &kPopupOffers[kStarterPackPopup] ? std::string("Starter_Pack_1")
                                                                            : std::string(offer.name) + "Offer"},
                        {"ProductID", offer.product},
                        {"LayoutPath", "OfferPopup"},
                        {"DescriptorsFile", "OfferPopup"},
                        {offer.coins ? "Coins" : "Gems", offer.amount},
                        {"PopupDialog", popup},
                        {"Visibility", {{offer.coins ? "Gems" : "Coins", false}}},
                        {"PhraseIDs", {{"Amount", offer.coins ? "REDEEM_COINS" : "REDEEM_GEMS"}}},
                        {"IntsForPhraseFormatting", {{"Amount", {offer.amount}}}}}}});
  }
  return offers;
}

// A partner promotion with two hours left: the shop's first tile, left of
// its coin packs. Its button leads to the partner's page while the
// partner's game is not installed.
constexpr const char* kPromoLink = "https://partner.example.org/cloudbistro";
nlohmann::json PromoOffer()
{
  const nlohmann::json data = {{"ID", "CB_Promo"},
                               {"LayoutPath", "ShopPromoTile"},
                               {"DescriptorsFile", "ShopPromoTile"},
                               {"AppPromotion", {{"NotInstalled", true}, {"WebLink", {{"winstore", kPromoLink}}}}},
                               {"ShowShopButton", true}};
  return {{"oid", "standin-promo"}, {"code", 10}, {"end", StandInNowMs() + 2 * 3600 * 1000}, {"data", data}};
}
constexpr SPoint kPromoAddCoins{373, 25}, kPromoShopClose{1262, 18};
// The map's shop button, slid in below the display on the right while the
// promotion runs: its green face, "Shop" and the time left in white.
constexpr SPoint kMapShopButton{1180, 137}, kMapShopCaption{1180, 122}, kMapShopTimer{1180, 152};
constexpr SSpot kMapShopFace{1130, 140, {47, 148, 67, 255}};
constexpr SPoint kPromoVisit{117, 450}, kPromoTitle{117, 258}, kPromoTimer{117, 372};
constexpr long kPromoLaterShot = 1290 + 3000;
// The game's no-internet notice: its panel, its text and OK.
constexpr SSpot kPromoNoInternetPanel{400, 300, {50, 130, 110, 255}};
constexpr int kPromoNoInternetText = 292;
constexpr SPoint kPromoNoInternetOk{640, 429};

// Whether the two pictures are alike within halfWidth and halfHeight of the
// point.
bool SameAround(const std::string& first, const std::string& second, SPoint at, int halfWidth, int halfHeight)
{
  int width = 0, height = 0, otherWidth = 0, otherHeight = 0;
  const std::vector<unsigned char> a = ReadPng(first, width, height), b = ReadPng(second, otherWidth, otherHeight);
  if (a.empty() || width != otherWidth || height != otherHeight)
    return false;
  for (int y = at.y - halfHeight; y <= at.y + halfHeight; ++y)
    for (int x = at.x - halfWidth; x <= at.x + halfWidth; ++x) {
      const SRgba p = PixelAt(a, width, x, y), q = PixelAt(b, width, x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b)
        return false;
    }
  return true;
}

// The tile's title and its button's caption, and the hours, minutes and
// seconds left, which tick on between the two pictures.
void ExpectPromoTile(const std::string& shot, const std::string& later)
{
  SCOPED_TRACE(shot);
  EXPECT_TRUE(HasDarkTextNear(shot, kPromoTitle.x, kPromoTitle.y)) << "the title";
  EXPECT_TRUE(HasWhiteTextNear(shot, kPromoVisit.x, kPromoVisit.y)) << "the button's caption";
  EXPECT_TRUE(HasDarkTextNear(shot, kPromoTimer.x, kPromoTimer.y)) << "the time left";
  EXPECT_TRUE(HasDarkTextNear(later, kPromoTimer.x, kPromoTimer.y)) << "the time left later";
  EXPECT_FALSE(SameAround(shot, later, kPromoTimer, 60, 14)) << "the time left did not tick on";
}

// The pop-up's parchment, its close button, its buy bar with the price, the
// picture of what it sells, its title and the amount sold ("2500 coins") in
// dark ink, and its turned sale sticker; the map's sky once it is closed.
constexpr SPoint kPopupClose{862, 191}, kPopupBuy{640, 429}, kPopupPicture{640, 306}, kPopupTitle{640, 213},
                 kPopupAmount{600, 374};
constexpr SSpot kPopupParchment{450, 400, {232, 218, 180, 255}}, kPopupMapSky{300, 80, {116, 180, 232, 255}};
// The level selection's back button, after the restaurant's information.
constexpr SPoint kPopupLevelsBack{478, 538};
// The sale sticker on the parchment's top left corner, turned down to the
// right, both its ends red; its white "SALE!" turned with it: high at its
// start, low at its end.
constexpr SSpot kPopupStickerStart{395, 185, {200, 60, 60, 255}}, kPopupStickerEnd{480, 230, {200, 60, 60, 255}};
constexpr SPoint kPopupStickerTextStart{410, 192}, kPopupStickerTextEnd{462, 219}, kPopupStickerAboveEnd{462, 189};

bool IsPopupCoin(const SRgba& p) { return p.r > 200 && p.g > 130 && p.g < 200 && p.b < 80; }
bool IsPopupGem(const SRgba& p) { return p.g > p.r + 40 || p.b > p.r + 40; }
bool IsPopupInk(const SRgba& p) { return p.r < 140 && p.g < 110 && p.b < 80; }

void ExpectOfferPopup(const std::string& png, bool coins)
{
  ExpectSpots(png, {kPopupParchment});
  EXPECT_TRUE(AnyPixelNear(png, kPopupTitle.x, kPopupTitle.y, IsPopupInk)) << "the title";
  EXPECT_TRUE(AnyPixelNear(png, kPopupAmount.x, kPopupAmount.y, IsPopupInk)) << "the amount";
  EXPECT_TRUE(HasDarkTextNear(png, kPopupBuy.x, kPopupBuy.y)) << "the price";
  EXPECT_TRUE(AnyPixelNear(png, kPopupPicture.x, kPopupPicture.y, coins ? IsPopupCoin : IsPopupGem))
    << (coins ? "the coins" : "the gems");
  EXPECT_FALSE(AnyPixelNear(png, kPopupPicture.x, kPopupPicture.y, coins ? IsPopupGem : IsPopupCoin))
    << "the other picture, hidden by the offer";
  ExpectSpots(png, {kPopupStickerStart, kPopupStickerEnd});
  EXPECT_TRUE(HasWhiteTextNear(png, kPopupStickerTextStart.x, kPopupStickerTextStart.y)) << "the sticker's text";
  EXPECT_TRUE(HasWhiteTextNear(png, kPopupStickerTextEnd.x, kPopupStickerTextEnd.y)) << "the sticker's text";
  EXPECT_FALSE(HasWhiteTextNear(png, kPopupStickerAboveEnd.x, kPopupStickerAboveEnd.y))
    << "the sticker's text, not turned with it";
}

// The map's special-offers button, the special offers' first pack's buy bar
// and their close button; the half-price offer's first pack is the coin pack
// of 35,000.
constexpr SPoint kOffersButton{120, 208}, kOffersFirstBuy{294, 472}, kOffersBack{1093, 76};
constexpr uint32_t kHalfPriceFirstPackCoins = 35000;
// The frame by which the special offers have opened over the map by
// themselves.
constexpr long kOffersOpened = 250;
// Their title, countdown and parchment; the four packs' pictures (coins,
// gems, coins, gems), amounts, "50%" stickers and struck old prices.
constexpr SPoint kOffersTitle{640, 90}, kOffersTimer{640, 187};
constexpr SSpot kOffersParchment{640, 510, {232, 218, 180, 255}};
// Spots of the parchment left and right of the packs, below them and left
// of the countdown.
constexpr SPoint kOffersMargins[] = {{172, 300}, {1106, 300}, {640, 515}, {250, 187}};
constexpr int kOffersPackX[] = {294, 524, 755, 985};
constexpr int kOffersPictureY = 317, kOffersAmountY = 378, kOffersStickerDX = 61, kOffersStickerY = 248,
              kOffersOldPriceY = 432;

bool IsOffersSticker(const SRgba& p) { return p.r > 170 && p.g < 90 && p.b < 90; }
// A pack's bonus in green below its amount; the countdown's label left of
// it; the badge on the map's special-offers button.
constexpr int kOffersExtraY = 407;
constexpr SPoint kOffersEndsIn{396, 187}, kOffersBadge{148, 181};
bool IsOffersBonus(const SRgba& p) { return p.g > 100 && p.g > p.r + 40 && p.g > p.b + 40; }

void ExpectSpecialOffers(const std::string& png)
{
  ExpectSpots(png, {kOffersParchment});
  EXPECT_TRUE(AnyPixelNear(png, kOffersTitle.x, kOffersTitle.y, IsPopupInk)) << "the title";
  EXPECT_TRUE(HasWhiteTextNear(png, kOffersTimer.x, kOffersTimer.y)) << "the countdown";
  for (size_t i = 0; i < std::size(kOffersPackX); ++i) {
    SCOPED_TRACE("pack " + std::to_string(i + 1));
    const int x = kOffersPackX[i];
    EXPECT_TRUE(AnyPixelNear(png, x, kOffersPictureY, i % 2 == 0 ? IsPopupCoin : IsPopupGem)) << "the picture";
    EXPECT_TRUE(AnyPixelNear(png, x, kOffersAmountY, IsPopupInk)) << "the amount";
    EXPECT_TRUE(AnyPixelNear(png, x + kOffersStickerDX, kOffersStickerY, IsOffersSticker)) << "the sticker";
    EXPECT_TRUE(HasWhiteTextNear(png, x + kOffersStickerDX, kOffersStickerY)) << "the sticker's percent";
    EXPECT_TRUE(AnyPixelNear(png, x, kOffersOldPriceY, IsOffersSticker)) << "the old price's line";
    EXPECT_TRUE(HasWhiteTextNear(png, x, kOffersFirstBuy.y)) << "the price";
  }
}

// Standard base64 with "=" padding.
std::string OnlineBase64(const std::string& text)
{
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < text.size(); i += 3) {
    const size_t n = std::min<size_t>(3, text.size() - i);
    uint32_t bits = 0;
    for (size_t k = 0; k < 3; ++k)
      bits = bits << 8 | (k < n ? uint8_t(text[i + k]) : 0u);
    for (size_t k = 0; k < 4; ++k)
      out += k <= n ? kDigits[bits >> (18 - 6 * k) & 63] : '=';
  }
  return out;
}

// Offers the player is given by their states, which the backend keeps for
// the client: one that ran for an hour once the shop's prompt had been seen,
// and ended half an hour ago; two that come back an hour after an offer
// ended if the player comes by meanwhile: after the first, whose wait runs,
// and after one that ended three hours ago, whose wait the player missed,
// so that a wait of its own starts now. None has a pop-up.
constexpr int64_t kHourMs = 3600 * 1000;
nlohmann::json WaitingOffers()
{
  const auto after = [](const char* expired) {
    return nlohmann::json{
      {"AfterOfferExpired", {{"ExpiredOfferID", expired}, {"WaitDurationInHours", 1}, {"MustLoginDuringWaitInterval", true}}}};
  };
  return {{{"oid", "standin-trigger"},
           {"code", 20},
           {"data",
            {{"ID", "ChefsTrigger"},
             {"InGameTrigger", {{"Event", "EnterShopDialogDisplayed"}}},
             {"InGameTimer", {{"OfferDurationInHours", 1}}}}}},
          {{"oid", "standin-comeback"}, {"code", 21}, {"data", {{"ID", "ChefsComeback"}, {"Conditions", after("ChefsTrigger")}}}},
          {{"oid", "standin-late"}, {"code", 22}, {"data", {{"ID", "ChefsLate"}, {"Conditions", after("ChefsEarlier")}}}}};
}
nlohmann::json WaitingOfferStates(int64_t nowMs)
{
  const auto ended = [](int64_t at) {
    return nlohmann::json{{"Trigger", {{"EventHappened", true}, {"OfferEndTimestamp", at}}}};
  };
  return {{"GenericData", {{"InAppPurchased", false}}},
          {"ChefsTrigger", ended(nowMs - kHourMs / 2)},
          {"ChefsEarlier", ended(nowMs - 3 * kHourMs)}};
}

// The last offer states the client sent the backend.
nlohmann::json SentOfferStates(const std::string& journal)
{
  constexpr char kBlob[] = "backend blob Offers ";
  const size_t at = journal.rfind(kBlob);
  if (at == std::string::npos)
    return nullptr;
  const size_t from = at + sizeof kBlob - 1;
  return nlohmann::json::parse(journal.substr(from, journal.find('\n', from) - from), nullptr, false);
}

// The backend request a killed program left in flight, as its client keeps
// it in the data folder's settings: a refresh carrying the offer states.
void WriteRequestLeftInFlight(const std::string& dir)
{
  const nlohmann::json state = {
    {"cmd", "refresh"}, {"pid", "standin-player"}, {"ccd", {nlohmann::json::object()}}, {"blobs", {{"Offers", "e30="}}}};
  std::ofstream(dir + "/data/local-settings") << "RVS::STATE\t" << OnlineBase64(state.dump()) << "\n";
}

// What the backend pushes with every answer besides offers: a warning, two
// events (one complex), a message with a button, a daily reward and one
// whose code is no number, two leaderboards (one limited) with their
// content id, a subscription and the server's "rl" text.
nlohmann::json BackendPushed()
{
  return {{"warn", {{{"code", 7}, {"msg", "Kitchen maintenance at midnight"}}}},
          {"rl", "standin-rl"},
          {"events",
           {{{"eid", "tasting"}, {"code", 3}},
            {{"eid", "festival"}, {"code", 4}, {"action", 1}, {"value", {{"stage", 2}}}, {"flag", "open"}}}},
          {"messages",
           {{{"mid", "welcome"}, {"title", "Hello"}, {"body", "Welcome back"}, {"buttons", {{{"bid", 1}, {"name", "OK"}}}}}}},
          {"rewards",
           {{{"rid", "daily"}, {"code", 1}, {"tot", 5}, {"data", {{"coins", 100}}}}, {{"rid", "odd"}, {"code", "two"}}}},
          {"lboards",
           {{{"lid", "weekly"}, {"name", "Weekly"}, {"reg", 1000}, {"exists", true}},
            {{"lid", "alltime"}, {"name", "All time"}, {"start", 0}, {"end", 0}}}},
          {"lcid", "standin-boards"},
          {"subscriptions", {{{"valid", 1767225600000}, {"platform", 4}}}}};
}

// The companion's half-price offer is told to the player once the map is
// loaded: its notification opens the special offers over the map by
// themselves, the mouse buys the first pack and a finger closes them. Then,
// the backend session opened, its offers' pop-ups open over the map one at
// a time: the first shows once the wallet has logged in, its price bought
// with the mouse credits its coins to the record, and a finger closes it.
// The half-price offer also shows the map's special-offers button: a finger
// opens the special offers, the mouse buys the first pack again and a
// finger closes them. In the optimised build each visit to a restaurant and
// back brings the next pop-up, closed by mouse and finger in turn; the
// starter pack's is bought first by the mouse, and the wallet's pack of
// coins, gems and the burger kitchen's cupcakes reaches the record. What
// every answer pushes besides the offers is read by the game's client: the
// warning logged, a malformed reward left out, the leaderboards and the
// subscription kept, the leaderboards' content id named in later requests.
// The backend request a killed run left in flight is sent before the
// session opens. The offers' states the backend kept reach the client,
// which marks the offers waiting for an ended one as the player came by.
// Once the internet is gone, the partner promotion's button in the shop
// opens the game's no-internet notice instead of its page.
TEST(OnlineRun, TheBackendOpensASessionAndItsOffersPopUpAndSell)
{
  const std::string dir = MakeTestDir("OnlineRunBackend");
  nlohmann::json offers = PopupOffers();
  offers.push_back(PromoOffer());
  for (const nlohmann::json& waiting : WaitingOffers())
    offers.push_back(waiting);
  const int64_t statesMs = StandInNowMs();
  StandIns servers(dir, {{"offers", offers},
                         {"backendPushed", BackendPushed()},
                         {"starterPack", StarterPackAnswer()},
                         {"offerStates", WaitingOfferStates(statesMs)}});
  ASSERT_TRUE(servers.IsReady()) << servers.Text();
  CConnectivityProbe internet(true);
  ASSERT_NE(internet.Port(), 0);
  servers.WriteOnlineSettings(dir, internet.Port());
  std::ofstream(dir + "/data/companion-answers") << "offer=3 600 {\"hprice\": true}\n";
  WriteRequestLeftInFlight(dir);
  CPlayScript play(SkipLogos());
  // The half-price offer's notification opens the special offers over the
  // map by itself; the pop-ups wait until they are closed.
  play.Shot(kOffersOpened, dir + "/offersOpened.png");
  play.Click(kOffersOpened + 10, kOffersFirstBuy);
  play.Shot(kOffersOpened + 160, dir + "/offersOpenedBought.png");
  play.Tap(kOffersOpened + 170, kOffersBack);
  play.Shot(kOffersOpened + 200, dir + "/offersOpenedClosed.png");
  play.Shot(740, dir + "/popup0.png");
  play.Click(750, kPopupBuy);
  play.Shot(900, dir + "/bought.png");
  play.Tap(910, kPopupClose);
  play.Shot(950, dir + "/closed0.png");
  play.Tap(960, kOffersButton);
  play.Shot(1000, dir + "/offers.png");
  play.Click(1010, kOffersFirstBuy);
  play.Shot(1160, dir + "/offersBought.png");
  play.Tap(1170, kOffersBack);
  play.Shot(1200, dir + "/offersClosed.png");
  play.Tap(1210, kPromoAddCoins);
  play.Shot(1290, dir + "/promo.png");
  // The test holds the program still for over a second after the first
  // picture; if it stops it too late, the frames between the two pictures
  // take over a second themselves (a still shop draws about 2,000 frames a
  // second here).
  play.Shot(kPromoLaterShot, dir + "/promoLater.png");
  play.Click(kPromoLaterShot + 10, kPromoVisit);
  play.Tap(kPromoLaterShot + 30, kPromoShopClose);
  play.Shot(kPromoLaterShot + 90, dir + "/shopClosed.png");
  // The map's shop button opens the shop too.
  play.Tap(kPromoLaterShot + 100, kMapShopButton);
  play.Shot(kPromoLaterShot + 180, dir + "/shopFromButton.png");
  play.Tap(kPromoLaterShot + 190, kPromoShopClose);
  play.Shot(kPromoLaterShot + 250, dir + "/shopButtonClosed.png");
#ifdef SR_SANITIZED
  const size_t shown = 1;
#else
  const size_t shown = std::size(kPopupOffers);
#endif
  constexpr long kVisit = 450;
  // Back from the restaurant, the map rests with it as near its middle as
  // the map's left end lets it stand.
  constexpr int kHouseBackX = 576;
  for (size_t i = 1; i < shown; ++i) {
    const long at = kPromoLaterShot + 300 + long(i - 1) * kVisit;
    const bool mouse = i % 2 == 1;
    const auto press = [&](long frame, SPoint point) { mouse ? play.Click(frame, point) : play.Tap(frame, point); };
    press(at, {i == 1 ? kHouseX : kHouseBackX, kPlayY});
    press(at + 16, {kInfoPlayX, kInfoPlayY});
    press(at + 80, kPopupLevelsBack);
    play.Shot(at + 260, dir + "/popup" + std::to_string(i) + ".png");
    if (i == kStarterPackPopup) {
      press(at + 262, kPopupBuy);
    }
    press(at + 270, kPopupClose);
    play.Shot(at + 290, dir + "/closed" + std::to_string(i) + ".png");
  }
  const std::string last =
    shown == 1 ? dir + "/shopButtonClosed.png" : dir + "/closed" + std::to_string(shown - 1) + ".png";
  const long lastShot = shown == 1 ? kPromoLaterShot + 250 : kPromoLaterShot + 300 + long(shown - 2) * kVisit + 290;
  // Then the internet goes: the promotion's button in the shop tells so,
  // and the notice's OK leaves the shop.
  play.Tap(lastShot + 10, kPromoAddCoins);
  play.Click(lastShot + 100, kPromoVisit);
  const std::string noInternet = dir + "/noInternet.png", answered = dir + "/noInternetAnswered.png";
  play.Shot(lastShot + 130, noInternet);
  play.Tap(lastShot + 140, kPromoNoInternetOk);
  play.Shot(lastShot + 170, answered);
  // The promotion's time left runs on the wall clock: the program is held
  // still for over a second between its two pictures. The probe's answer
  // is kept a quarter of a second: the hold that takes the internet away
  // outlasts it.
  const std::vector<SMidwayAnswers> holds{{dir + "/promo.png", "", 1500, {}},
                                          {last, "", 300, [&internet] { internet.GoOffline(); }}};
  // Bought, the starter pack is delivered once the wallet has answered; its
  // confirmation comes last.
  const std::string awaited = shown > kStarterPackPopup
                                ? std::string("starter_pack {\"type\":\"consume\",\"id\":\"") + kStarterPackOffer + "\"}"
                                : std::string("backend open-session");
  ASSERT_EQ(RunUntil(dir, servers, play.Text(), holds, answered, awaited, 1), 0);

  for (size_t i = 0; i < shown; ++i) {
    SCOPED_TRACE(kPopupOffers[i].name);
    ExpectOfferPopup(dir + "/popup" + std::to_string(i) + ".png", kPopupOffers[i].coins);
    ExpectSpots(dir + "/closed" + std::to_string(i) + ".png", {kPopupMapSky});
  }
  // The special offers over the map, opened by themselves and then by the
  // map's button, still there once bought from, and the map again once
  // closed.
  ExpectSpecialOffers(dir + "/offersOpened.png");
  ExpectSpecialOffers(dir + "/offersOpenedBought.png");
  // Closed: their parchment's margins are gone, whether the first pop-up
  // has come yet or not (the wallet's login decides).
  const auto parchmentMargins = [](const std::string& shot) {
    int width = 0, height = 0, parchment = 0;
    const std::vector<unsigned char> pixels = ReadPng(shot, width, height);
    for (const SPoint& margin : kOffersMargins) {
      const SRgba p = pixels.empty() ? SRgba{} : PixelAt(pixels, width, margin.x, margin.y);
      parchment += std::abs(p.r - kOffersParchment.colour.r) + std::abs(p.g - kOffersParchment.colour.g) +
                       std::abs(p.b - kOffersParchment.colour.b) <
                   40;
    }
    return parchment;
  };
  EXPECT_EQ(parchmentMargins(dir + "/offersOpenedBought.png"), int(std::size(kOffersMargins)));
  EXPECT_LT(parchmentMargins(dir + "/offersOpenedClosed.png"), int(std::size(kOffersMargins)))
    << "the special offers stayed";
  ExpectSpecialOffers(dir + "/offers.png");
  ExpectSpecialOffers(dir + "/offersBought.png");
  ExpectSpots(dir + "/offersClosed.png", {kPopupMapSky});
  ExpectPromoTile(dir + "/promo.png", dir + "/promoLater.png");
  // Its button opens the partner's page, and the shop closes to the map.
  EXPECT_EQ(CountOf(ReadText(dir + "/stderr.txt"), std::string("OpenUrl: ") + kPromoLink + "\n"), 1u)
      << ReadText(dir + "/stderr.txt");
  ExpectSpots(dir + "/shopClosed.png", {kPopupMapSky});
  // The shop button on the map with the promotion's time left; a finger on
  // it opens the shop with the promotion's tile, closed to the map again.
  for (const char* shot : {"/closed0.png", "/shopClosed.png", "/shopButtonClosed.png"}) {
    SCOPED_TRACE(shot);
    ExpectSpots(dir + shot, {kMapShopFace});
    EXPECT_TRUE(HasWhiteTextNear(dir + shot, kMapShopCaption.x, kMapShopCaption.y)) << "Shop";
    EXPECT_TRUE(HasWhiteTextNear(dir + shot, kMapShopTimer.x, kMapShopTimer.y)) << "the time left";
  }
  EXPECT_TRUE(HasDarkTextNear(dir + "/shopFromButton.png", kPromoTitle.x, kPromoTitle.y)) << "the promotion's title";
  ExpectSpots(dir + "/shopButtonClosed.png", {kPopupMapSky});
  // Offline, the promotion's button opens the game's no-internet notice
  // over the shop, its text and OK white on its panel, and opens no page;
  // answered, the shop with the promotion is there again.
  ExpectSpots(noInternet, {kPromoNoInternetPanel});
  EXPECT_TRUE(HasWhiteTextNear(noInternet, 640, kPromoNoInternetText)) << "No internet connection.";
  EXPECT_TRUE(HasWhiteTextNear(noInternet, kPromoNoInternetOk.x, kPromoNoInternetOk.y)) << "OK";
  EXPECT_TRUE(HasDarkTextNear(answered, kPromoTitle.x, kPromoTitle.y)) << "the promotion's title";
  EXPECT_FALSE(AnyPixelNear(answered, kPromoNoInternetPanel.x, kPromoNoInternetPanel.y,
                            [](const SRgba& p) { return p == kPromoNoInternetPanel.colour; }))
      << "the notice stayed";
  // Bought: the coins in the display while the pop-up stays, and in the
  // record, with the special offers' pack.
  ExpectOfferPopup(dir + "/bought.png", true);
  Ovenfly::SSaveData record;
  ASSERT_TRUE(ReadGameRecord(dir, record));
  if (shown <= kStarterPackPopup) {
    EXPECT_EQ(record.coins, uint32_t(kPopupOffers[0].amount) + 2 * kHalfPriceFirstPackCoins);
  } else {
    // The starter pack: asked for once bought, granted as the wallet
    // answered, told to the player, and confirmed with its offer id.
    EXPECT_EQ(record.coins, uint32_t(kPopupOffers[0].amount) + 2 * kHalfPriceFirstPackCoins + kStarterPackCoins);
    EXPECT_EQ(record.gems, uint32_t(kStarterPackGems));
    EXPECT_EQ(record.locations[0].cupcakes, kStarterPackCupcakes);
    const std::string journal = servers.Text();
    EXPECT_EQ(CountOf(journal, "wallet custom starter_pack {\"type\":\"get\",\"id\":\"\"}\n"), 1u) << journal;
    EXPECT_NE(ReadText(dir + "/stderr.txt").find("1200 coins, 15 gems and 4 cupcakes were added."), std::string::npos);
  }
  // What the backend pushed: its warning logged, the reward whose code is
  // no number left out with a warning and every other record read; the
  // leaderboards and the subscription kept for the next run.
  const std::string log = ReadText(dir + "/stderr.txt");
  EXPECT_NE(log.find("Modules::Warning('Kitchen maintenance at midnight')"), std::string::npos) << log;
  EXPECT_NE(log.find("Modules::Reward: an element without a numeric \"code\" is skipped"), std::string::npos) << log;
  EXPECT_EQ(log.find("record not built"), std::string::npos) << log;
  EXPECT_EQ(log.find("an element without a text"), std::string::npos) << log;
  const std::string settings = ReadText(dir + "/data/local-settings");
  EXPECT_NE(settings.find("RVS::LEADERBOARDS::CONTENT\tstandin-boards"), std::string::npos) << settings;
  EXPECT_NE(servers.Text().find("backend lcid standin-boards"), std::string::npos) << servers.Text();
  // The request a killed run left in flight goes first, then the session
  // opens; none is left.
  const std::string journal = servers.Text();
  EXPECT_LT(journal.find("backend refresh\n"), journal.find("backend open-session\n")) << journal;
  EXPECT_NE(settings.find("RVS::STATE\t\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("\"lid\":\"weekly\""), std::string::npos) << settings;
  EXPECT_NE(settings.find("player_subscriptions\t[{\"platform\":4,\"valid\":1767225600000}]"), std::string::npos)
    << settings;
  // The offers' states the backend kept reached the client, which came by
  // while the first offer's wait ran and after the other's: both are
  // marked, and the late one's wait starts an hour from now. The ended
  // offer stays ended.
  const nlohmann::json states = SentOfferStates(journal);
  ASSERT_TRUE(states.is_object()) << journal;
  EXPECT_EQ(states["ChefsTrigger"], WaitingOfferStates(statesMs)["ChefsTrigger"]);
  EXPECT_EQ(states["ChefsComeback"].value("LogedInDuringWaitInterval", false), true) << states.dump();
  EXPECT_FALSE(states["ChefsComeback"].contains("MissedInitialInterval")) << states.dump();
  EXPECT_EQ(states["ChefsLate"].value("LogedInDuringWaitInterval", false), true) << states.dump();
  EXPECT_EQ(states["ChefsLate"].value("MissedInitialInterval", false), true) << states.dump();
  EXPECT_GE(states["ChefsLate"].value("OfferStartTimestamp", int64_t(0)), statesMs + kHourMs) << states.dump();
  EXPECT_TRUE(servers.Stop());
}

// The holiday present's button, its blue face, the names of what it gives
// and its picture; the waffle house, whose cake stand takes it, and the
// cupcakes the wallet's answer gives.
constexpr SPoint kPresentButton{640, 428}, kPresentName{640, 371}, kPresentPlace{640, 400}, kPresentPicture{640, 310};
constexpr SSpot kPresentFace{610, 440, {60, 110, 200, 255}};
constexpr int kPresentRestaurant = 15, kPresentCupcakes = 3;
bool IsCupcakePink(const SRgba& p) { return p.r > 180 && p.g < 150 && p.b > 120; }
// The holiday daily bonus's present button, and the German "Open" on it.
constexpr SPoint kHolidayPresent{640, 344};
constexpr SSpot kHolidayPanel{540, 420, {50, 130, 110, 255}};
// German, chosen in the game's options.
constexpr int kGerman = 2;
// Levels won before the companion's bonus offers count; the frames a
// finger's visit to them takes before it enters level one.
constexpr int kBonusOfferLevels = 10;
constexpr long kBonusOffersVisit = 120;

// On Christmas Eve 2024, set by the program's date and the servers' clock,
// the holiday present opens over the map in the player's German for the
// waffle house, the one open restaurant with a cake stand: a tap opens it
// and shows the refill, a second takes it, the wallet hears it consumed and
// the record keeps the restaurant's new cupcakes. Then the wallet's daily
// check finds a holiday bonus due: its dialog opens, a finger takes the
// present's two gems into the record and the wallet hears the bonus was
// used. With the servers
// gone, the passive account plays on as offline: the level is entered with
// no dialog over it, the run ends well, and the account stays in the record.
// Offline, the companion's coins and gems bonus offers are told to the
// player: their notification opens the special offers over the map by
// themselves, each pack with its bonus, once for these offers. A finger
// closes them; the map's special-offers button carries their badge, and a
// finger opens them again.
TEST(OnlineRun, APassiveAccountPlaysOnWhenTheServersAreGone)
{
  const std::string dir = MakeTestDir("OnlineRunGone");
  {
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.language = kGerman;
      record.languageChosen = 1;
      record.locations[kPresentRestaurant - 1].access = 0;
    }));
    std::tm christmasEve{};
    christmasEve.tm_year = 2024 - 1900;
    christmasEve.tm_mon = 11;
    christmasEve.tm_mday = 24;
    christmasEve.tm_hour = 12;
    StandIns servers(dir, {{"daily", {{"bonus", "1"}}}, {"occasion", {{"change", kPresentCupcakes}}},
                           {"clockStart", Platform::System::FromLocalCalendar(christmasEve)}});
    ASSERT_TRUE(servers.IsReady()) << servers.Text();
    servers.WriteOnlineSettings(dir);
    CPlayScript play(SkipLogos());
    play.Shot(400, dir + "/present.png");
    play.Tap(410, kPresentButton);
    play.Shot(412, dir + "/held.png");
    play.Shot(600, dir + "/revealed.png");
    play.Tap(700, kPresentButton);
    play.Shot(720, dir + "/holiday.png");
    play.Tap(730, kHolidayPresent);
    play.Shot(900, dir + "/taken.png");
    ASSERT_EQ(RunUntil(dir, servers, play.Text(), SMidwayAnswers{}, dir + "/taken.png", "wallet custom daily {\"type\":\"usedBonus\"",
                       1, {"--date", "2024-12-24"}),
              0);
    ASSERT_TRUE(servers.Stop());
    // The present first, its title, note and caption on a blue button;
    // opened, the refill of the waffle house's cupcakes in words and
    // picture, and the thanks on the button that takes it.
    const std::string present = dir + "/present.png", revealed = dir + "/revealed.png";
    ExpectSpots(present, {kHolidayPanel, kPresentFace});
    // A finger holding the button keeps its face under it.
    ExpectSpots(dir + "/held.png", {kPresentFace});
    EXPECT_TRUE(HasWhiteTextNear(present, 640, 213)) << "Frohe Feiertage!";
    EXPECT_TRUE(HasWhiteTextNear(present, 640, 382)) << "the note";
    EXPECT_TRUE(HasWhiteTextNear(present, kPresentButton.x, kPresentButton.y)) << "Öffnen";
    EXPECT_TRUE(HasWhiteTextNear(revealed, 640, 249)) << "Cupcakes aufgefüllt!";
    EXPECT_TRUE(HasWhiteTextNear(revealed, kPresentName.x, kPresentName.y)) << "Cupcakes";
    EXPECT_TRUE(HasWhiteTextNear(revealed, kPresentPlace.x, kPresentPlace.y)) << "Waffelhaus";
    // Names, not the longer phrase ids they are looked up by.
    EXPECT_FALSE(HasWhiteTextNear(revealed, 550, kPresentName.y)) << "INGREDIENT_CUPCAKE";
    EXPECT_FALSE(HasWhiteTextNear(revealed, 566, kPresentPlace.y)) << "LOCATION_15";
    EXPECT_TRUE(AnyPixelNear(revealed, kPresentPicture.x, kPresentPicture.y, IsCupcakePink)) << "the cupcakes";
    ExpectSpots(revealed, {kPresentFace});
    EXPECT_TRUE(HasWhiteTextNear(revealed, kPresentButton.x, kPresentButton.y)) << "Danke!";
    // Then the daily bonus's panel with its German title and the caption
    // on the present.
    ExpectSpots(dir + "/holiday.png", {kHolidayPanel});
    EXPECT_TRUE(HasWhiteTextNear(dir + "/holiday.png", 640, 247)) << "the title";
    EXPECT_TRUE(HasWhiteTextNear(dir + "/holiday.png", kHolidayPresent.x, kHolidayPresent.y)) << "the caption";
    ExpectSpots(dir + "/taken.png", {kPopupMapSky});
    Ovenfly::SSaveData record;
    ASSERT_TRUE(ReadGameRecord(dir, record));
    EXPECT_EQ(record.gems, 2u);
    EXPECT_EQ(record.locations[kPresentRestaurant - 1].cupcakes, kPresentCupcakes);
    EXPECT_EQ(CountOf(servers.Text(), "wallet custom occasion {\"type\":\"consume\",\"id\":\"Christmas\"}\n"), 1u);
  }
  const std::string token = StoredPlayerToken(dir);
  ASSERT_EQ(token.rfind("standin-player-1.", 0), 0u) << token;

  // Ten levels won are enough progress for the companion's bonus offers:
  // coins on the first four coin packs, gems on the first two gem packs.
  {
    Ovenfly::SSaveData record;
    ASSERT_TRUE(ReadGameRecord(dir, record));
    for (int level = 0; level < kBonusOfferLevels; ++level)
      record.locations[0].bestResult[level] = 1;
    WriteGameRecord(dir, record);
  }
  std::ofstream(dir + "/data/companion-answers") << "offer=4 600 {\"coins1.2\": [2, 3, 4, 5], \"gems1.2\": [2, 3]}\n";
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string shot = dir + (mouse ? "/mouse.png" : "/touch.png");
    // The finger first closes the bonus offers that opened by themselves,
    // opens them again from the map and goes back; the next run has no
    // dialog over the map.
    const long later = mouse ? 0 : kBonusOffersVisit;
    CPlayScript play(mouse ? PlayIntoLevelOne(shot, true) : ShiftedScript(EnterLevelOne(), later));
    if (!mouse) {
      play.Shot(150, dir + "/bonusOpened.png");
      play.Tap(160, kOffersBack);
      play.Shot(190, dir + "/bonusMap.png");
      play.Tap(200, kOffersButton);
      play.Shot(240, dir + "/bonusOffers.png");
      play.Tap(250, kOffersBack);
      play.Shot(640 + later, shot);
    }
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(650 + later), "--input", WriteInput(dir, play.Text())});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    std::filesystem::remove(dir + "/data/companion-answers");
    // The level, with no dialog over it.
    ExpectSpots(shot, {kLevelSpots[0], kLevelSpots[1], kLevelSpots[2]});
    EXPECT_EQ(StoredPlayerToken(dir), token);
  }
  // The offers button with its badge; the offers in German, opened by
  // themselves and from the button, each pack with its bonus and no sale
  // sticker, the countdown with its label.
  EXPECT_TRUE(AnyPixelNear(dir + "/bonusMap.png", kOffersBadge.x, kOffersBadge.y, IsOffersSticker)) << "the badge";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/bonusMap.png", kOffersBadge.x, kOffersBadge.y)) << "the badge's mark";
  for (const std::string& offers : {dir + "/bonusOpened.png", dir + "/bonusOffers.png"}) {
    SCOPED_TRACE(offers);
    ExpectSpots(offers, {kOffersParchment});
    EXPECT_TRUE(AnyPixelNear(offers, kOffersEndsIn.x, kOffersEndsIn.y, IsPopupInk)) << "Endet in";
    EXPECT_TRUE(HasWhiteTextNear(offers, kOffersTimer.x, kOffersTimer.y)) << "the countdown";
    for (size_t i = 0; i < std::size(kOffersPackX); ++i) {
      SCOPED_TRACE("pack " + std::to_string(i + 1));
      const int x = kOffersPackX[i];
      EXPECT_TRUE(AnyPixelNear(offers, x, kOffersPictureY, i % 2 == 0 ? IsPopupCoin : IsPopupGem)) << "the picture";
      EXPECT_TRUE(AnyPixelNear(offers, x, kOffersAmountY, IsPopupInk)) << "the amount";
      EXPECT_TRUE(AnyPixelNear(offers, x, kOffersExtraY, IsOffersBonus)) << "the bonus";
      EXPECT_FALSE(AnyPixelNear(offers, x + kOffersStickerDX, kOffersStickerY, IsOffersSticker)) << "a sticker";
      EXPECT_TRUE(HasWhiteTextNear(offers, x, kOffersFirstBuy.y)) << "the price";
    }
  }
}

// On the map, the promo-code button; in its dialog the text box, OK and the
// delete button; the verdict's and the reward's button.
constexpr SPoint kRedeemButton{120, 130}, kCodeBox{640, 325}, kCodeOk{550, 415}, kCodeDelete{820, 327};
constexpr SPoint kAnswer{640, 408};
constexpr SRgba kParchment{230, 215, 180, 255}, kOkFace{47, 148, 67, 255};
// The required update's question, its OK and No; the promo-code dialog's
// close button.
constexpr SPoint kRequiredText{640, 288}, kRequiredOk{552, 380}, kRequiredNo{728, 380}, kCodeClose{730, 415};
// The integrity error shows once the code's first try has failed, the
// redeem error once its third is answered; the redeem error's OK.
constexpr long kIntegrityShown = 2420, kInvalidShown = 3050;
// The integrity error again, over the redeem error, once the wallet's
// periodic save is refused; it closes by itself once the save sent anew
// after "Try again" is taken.
constexpr long kOutOfStepShown = kInvalidShown + 120, kOutOfStepGone = kOutOfStepShown + 160;
// The keep-alive the backend asks for; when the program is hidden and shown
// again, long before its backend client's background time would close the
// session.
constexpr int kRedeemRefreshMs = 2000;
constexpr long kRedeemHidden = kOutOfStepGone + 100, kRedeemShown = kRedeemHidden + 2;
constexpr SPoint kErrorOk{640, 399};
// The promo-code dialog's margins, outside the notices' parchment, in the
// blurred and shaded backdrop.
void ExpectCodeDialogBehind(const std::string& shot)
{
  constexpr SRgba kShadedFrame{115, 108, 90, 255};
  ExpectSpots(shot, {{400, 200, kShadedFrame}, {875, 330, kShadedFrame}, {640, 457, kShadedFrame}});
}
// The paste bubble above the end of "BADPAN" in the box.
constexpr SPoint kPasteBubble{584, 285};
bool IsPasteGreen(const SRgba& p) { return p.g > 130 && p.r < 70 && p.b < 90; }

// A code the wallet answers only with time-outs shows the time-out dialog
// after its last try; OK closes it over the promo-code dialog, where the
// announced code, typed after the first is deleted, wins coins and gems
// that the record keeps, and the reward is reported used. Opened again,
// the dialog draws the code typed into its box. A code only a newer version
// takes asks for the update, and "No" closes that question over the
// promo-code dialog, where a code typed after the old one is deleted is
// drawn. Opened once more, a code whose every try the wallet finds failing
// its integrity test opens the integrity error; once the wallet answers
// again "Try again" closes it, and the code tried anew is unknown: the
// redeem error says so. While it is read, the wallet refuses the periodic
// save as failing its integrity test: the integrity error opens over it,
// the promo-code dialog still drawn behind both, and once "Try again" has
// the save taken, the redeem error is on top again until its OK is taken.
// Meanwhile the backend,
// which asks for a refresh every two seconds, answers the first refresh
// with its session expired: a second later the client opens a new one,
// whose first refresh is answered with the session gone, and the client
// opens a third at once; and the wallet's first save and first "get" time
// out and are sent again. Then the program is hidden and shown again: its
// backend client counts the session's pause, and the map is drawn as it
// was.
TEST(OnlineRun, ATimedOutCodeShowsTheTimeOutDialogAndTheAnnouncedCodeWinsItsReward)
{
  const std::string dir = MakeTestDir("OnlineRunRedeem");
  const nlohmann::json settings = {
    {"walletFlags", {"enable-redeem"}},
    {"redeem",
     {{"code", "SAUCEPAN"},
      {"name", "Common"},
      {"codes",
       {{"SAUCEPAN", {{"type", "Coins_Gems"}, {"name", "Common"}, {"coins", 500}, {"gems", 5}, {"id", 1}}},
        {"NEWPAN", {{"error", "Version"}}}}}}},
    {"walletVerdict",
     {{{"status", "timeout"}, {"kind", "custom"}, {"match", "LATEPAN"}, {"count", 3}},
      {{"status", "integrity"}, {"kind", "custom"}, {"match", "BADPAN"}, {"count", 2}},
      {{"status", "timeout"}, {"kind", "save"}, {"count", 1}},
      {{"status", "timeout"}, {"kind", "get"}, {"count", 1}},
      // The periodic save after the one sent again.
      {{"status", "integrity"}, {"kind", "save"}, {"skip", 1}}}},
    {"backendPushed", {{"refresh", kRedeemRefreshMs}, {"delay", 0}}},
    {"backendErrors",
     {{{"cmd", "refresh"}, {"error", {{"domain", "basic"}, {"code", 1011}, {"sessEndsIn", 1000}}}},
      {{"cmd", "refresh"}, {"session", 2}, {"error", {{"domain", "basic"}, {"code", 1000}}}}}}};
  StandIns servers(dir, settings);
  ASSERT_TRUE(servers.IsReady()) << servers.Text();
  servers.WriteOnlineSettings(dir);

  // The account is logged in and the code announced by frame 520; a code's
  // three tries with their back-offs end by frame 1300.
  CPlayScript play(SkipLogos() + "620 text \"LATEPAN\"\n1490 text \"SAUCEPAN\"\n1890 text \"NEWPAN\"\n"
                   "2130 text \"ABC\"\n2290 text \"BADPAN\"\n");
  play.Tap(520, kRedeemButton);
  play.Tap(600, kCodeBox);
  play.Tap(680, kCodeOk);
  play.Shot(1400, dir + "/verdict.png");
  play.Tap(1420, kAnswer);
  play.Shot(1440, dir + "/closed.png");
  play.Tap(1450, kCodeDelete);
  play.Tap(1470, kCodeBox);
  play.Tap(1540, kCodeOk);
  play.Tap(1720, kAnswer);
  play.Shot(1800, dir + "/collected.png");
  play.Tap(1850, kRedeemButton);
  play.Tap(1870, kCodeBox);
  play.Shot(1945, dir + "/typedAgain.png");
  play.Tap(1950, kCodeOk);
  play.Shot(2050, dir + "/required.png");
  play.Tap(2060, kRequiredNo);
  play.Shot(2080, dir + "/requiredClosed.png");
  play.Tap(2090, kCodeDelete);
  play.Tap(2110, kCodeBox);
  play.Shot(2175, dir + "/typedAfterNo.png");
  play.Tap(2210, kCodeClose);
  play.Shot(2240, dir + "/end.png");
  const std::string paste = dir + "/paste.png", integrity = dir + "/integrity.png", invalid = dir + "/invalid.png";
  play.Tap(2250, kRedeemButton);
  play.Tap(2270, kCodeBox);
  play.Tap(2310, kCodeBox);
  play.Shot(2325, paste);
  play.Tap(2340, kCodeOk);
  play.Shot(kIntegrityShown, integrity);
  play.Tap(kIntegrityShown + 10, kAnswer);
  play.Shot(kIntegrityShown + 60, dir + "/retried.png");
  play.Shot(kInvalidShown, invalid);
  // From here a finger and the mouse take turns.
  const std::string outOfStep = dir + "/outOfStep.png", outOfStepGone = dir + "/outOfStepGone.png";
  play.Shot(kOutOfStepShown, outOfStep);
  play.Tap(kOutOfStepShown + 10, kAnswer);
  play.Shot(kOutOfStepGone, outOfStepGone);
  play.Click(kOutOfStepGone + 10, kErrorOk);
  play.Shot(kOutOfStepGone + 40, dir + "/invalidClosed.png");
  play.Tap(kOutOfStepGone + 50, kCodeClose);
  play.Shot(kOutOfStepGone + 80, dir + "/closedAgain.png");
  const std::string shown = dir + "/shownAgain.png";
  play.Page(kRedeemHidden, "hide");
  play.Page(kRedeemShown, "show");
  play.Shot(kRedeemShown + 60, shown);
  const std::string script = play.Text(), byMouse = Before(script, kOutOfStepShown);
  ASSERT_EQ(RunUntil(dir, servers, WithMouse(byMouse) + script.substr(byMouse.size()), shown,
                     "wallet custom redeem {\"type\":\"validate\",\"id\":\"BADPAN\",\"version\":\"1.0\"}\n", 1),
            0);
  const std::string journal = servers.Text();
  EXPECT_EQ(CountOf(journal, "{\"type\":\"validate\",\"id\":\"LATEPAN\",\"version\":\"1.0\"} verdict timeout\n"), 3u)
    << journal;
  EXPECT_EQ(CountOf(journal, "wallet custom redeem {\"type\":\"validate\",\"id\":\"SAUCEPAN\",\"version\":\"1.0\"}\n"), 1u)
    << journal;
  EXPECT_LT(journal.find("LATEPAN"), journal.find("\"id\":\"SAUCEPAN\""));

  // The time-out dialog, its OK on its parchment over the promo-code
  // dialog's OK; once answered, the promo-code dialog is on top again.
  ExpectSpots(dir + "/verdict.png", {{640, 395, kOkFace}, {550, 415, kParchment}});
  ExpectSpots(dir + "/closed.png", {{550, 415, kOkFace}, {640, 395, kParchment}});
  // The box still shows the code typed before the notice, in white from
  // its left end.
  EXPECT_TRUE(HasWhiteTextNear(dir + "/closed.png", 530, kCodeBox.y)) << "the box lost its text";
  // Opened again, the box shows the code typed into it, as it does once
  // the update question was declined and the code deleted and typed anew.
  EXPECT_TRUE(HasWhiteTextNear(dir + "/typedAgain.png", 530, kCodeBox.y)) << "NEWPAN is not drawn";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/typedAfterNo.png", 500, kCodeBox.y)) << "ABC is not drawn";
  EXPECT_FALSE(HasWhiteTextNear(dir + "/typedAfterNo.png", 580, kCodeBox.y)) << "NEWPAN is still there";
  // The reward collected, the map with no dialog over it.
  ExpectSpots(dir + "/collected.png", {{470, 300, {214, 64, 54, 255}}});
  Ovenfly::SSaveData record;
  ASSERT_TRUE(ReadGameRecord(dir, record));
  EXPECT_EQ(record.coins, 500u);
  EXPECT_EQ(record.gems, 5u);
  // The required update's question with OK and No over the promo-code
  // dialog, which is on top again once No was taken, and then closed.
  const std::string required = dir + "/required.png";
  EXPECT_TRUE(HasWhiteTextNear(required, kRequiredText.x, kRequiredText.y)) << "the question";
  EXPECT_TRUE(HasWhiteTextNear(required, kRequiredOk.x, kRequiredOk.y)) << "OK";
  EXPECT_TRUE(HasWhiteTextNear(required, kRequiredNo.x, kRequiredNo.y)) << "No";
  ExpectSpots(dir + "/requiredClosed.png", {{550, 415, kOkFace}});
  ExpectSpots(dir + "/end.png", {{470, 300, {214, 64, 54, 255}}});
  // The first save and the first "get" timed out and were sent again.
  for (const std::string kind : {"save", "get"}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(CountOf(journal, "wallet " + kind + " verdict timeout\n"), 1u) << journal;
    EXPECT_LT(journal.find("wallet " + kind + " verdict timeout\n"), journal.find("wallet " + kind + "\n")) << journal;
  }
  // The backend's session ended by its errors and opened again after each:
  // the one told to expire in a second, then the one dropped.
  EXPECT_EQ(CountOf(journal, "backend refresh error basic 1011\n"), 1u) << journal;
  EXPECT_EQ(CountOf(journal, "backend refresh error basic 1000\n"), 1u) << journal;
  ASSERT_EQ(CountOf(journal, "backend open-session\n"), 3u) << journal;
  const size_t second = journal.find("backend open-session\n", journal.find("backend open-session\n") + 1);
  const size_t third = journal.rfind("backend open-session\n");
  EXPECT_LT(journal.find("backend refresh error basic 1011\n"), second) << journal;
  EXPECT_LT(second, journal.find("backend refresh error basic 1000\n")) << journal;
  EXPECT_LT(journal.find("backend refresh error basic 1000\n"), third) << journal;
  // Hidden, the program paused its backend client in the third session,
  // which counted the pause; shown again, the map is drawn as before.
  EXPECT_NE(ReadText(dir + "/data/local-settings").find("RVS::SESSION::PAUSES\t1\n"), std::string::npos)
    << ReadText(dir + "/data/local-settings");
  ExpectSpots(shown, {{470, 300, {214, 64, 54, 255}}});
  // The code failing the integrity test: two tries refused, the third
  // answered as unknown.
  EXPECT_EQ(CountOf(journal, "{\"type\":\"validate\",\"id\":\"BADPAN\",\"version\":\"1.0\"} verdict integrity\n"), 2u)
    << journal;
  // A second tap into the box while typing shows the paste bubble, captioned,
  // at the code's end, over the delete button's left.
  EXPECT_TRUE(AnyPixelNear(paste, kPasteBubble.x, kPasteBubble.y, IsPasteGreen)) << "the paste bubble";
  EXPECT_TRUE(HasWhiteTextNear(paste, kPasteBubble.x, kPasteBubble.y)) << "the paste bubble's caption";
  EXPECT_FALSE(AnyPixelNear(dir + "/integrity.png", kPasteBubble.x, kPasteBubble.y, IsPasteGreen)) << "it stayed";
  // The integrity error's title and "Try again" on its green face over the
  // parchment, still shown while the wallet tries again after the tap; the
  // redeem error's text and its OK over the promo-code dialog, which is on
  // top again once OK is taken, and then closed.
  for (const std::string& shot : {integrity, dir + "/retried.png"}) {
    SCOPED_TRACE(shot);
    ExpectSpots(shot, {{610, 420, kOkFace}, {520, 330, kParchment}});
    EXPECT_TRUE(HasDarkTextNear(shot, 640, 238)) << "Out of step";
    EXPECT_TRUE(HasWhiteTextNear(shot, kAnswer.x, kAnswer.y)) << "Try again";
  }
  ExpectSpots(invalid, {{610, 400, kOkFace}, {640, 330, kParchment}, {550, 415, kParchment}});
  EXPECT_TRUE(HasDarkTextNear(invalid, 640, 274)) << "That code did not work";
  EXPECT_FALSE(HasDarkTextNear(invalid, 640, 238)) << "the integrity error stayed";
  ExpectCodeDialogBehind(invalid);
  // The refused save opens the integrity error over the redeem error: the
  // backdrop taken then still holds the promo-code dialog beneath the
  // redeem error (whose parchment the notice's covers whole). Answered,
  // the save sent anew is taken and the redeem error is on top again.
  const size_t refusedSave = journal.find("wallet save verdict integrity\n");
  ASSERT_NE(refusedSave, std::string::npos) << journal;
  EXPECT_NE(journal.find("wallet save\n", refusedSave), std::string::npos) << journal;
  ExpectSpots(outOfStep, {{610, 420, kOkFace}, {520, 330, kParchment}});
  ExpectCodeDialogBehind(outOfStep);
  EXPECT_TRUE(HasDarkTextNear(outOfStep, 640, 238)) << "Out of step";
  EXPECT_TRUE(HasWhiteTextNear(outOfStep, kAnswer.x, kAnswer.y)) << "Try again";
  ExpectSpots(outOfStepGone, {{610, 400, kOkFace}, {640, 330, kParchment}});
  ExpectCodeDialogBehind(outOfStepGone);
  EXPECT_TRUE(HasDarkTextNear(outOfStepGone, 640, 274)) << "That code did not work";
  EXPECT_FALSE(HasDarkTextNear(outOfStepGone, 640, 238)) << "the integrity error stayed";
  ExpectSpots(dir + "/invalidClosed.png", {{550, 415, kOkFace}, {640, 395, kParchment}});
  ExpectSpots(dir + "/closedAgain.png", {{470, 300, {214, 64, 54, 255}}});
  ASSERT_TRUE(ReadGameRecord(dir, record));
  EXPECT_EQ(record.coins, 500u) << "an unknown code pays nothing";
  EXPECT_TRUE(servers.Stop());
}

} // namespace
