// The mystery box reached online: the backend stand-in offers "Lootbox",
// the shop, opened from a restaurant over its task list, shows its tile
// with the store's price and a help button that opens the box's
// disclosure, and buying it completes the store purchase, gets the bought
// box from the wallet and opens it: the reveal shows its gold title, its
// gem card and its buttons on their faces, its gems are credited and the
// box is reported consumed. In the optimised build more boxes follow from
// Try again, with an appliance, an automatic machine, a restaurant, a
// cupcake upgrade and a refill: each card shows its item, and the record
// holds what it gave. Back in the task list, the task that the appliance's
// upgrade completed shows first, done, and is claimed there.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Tests/EndToEnd/StandInsRun.h"
#include "Tests/StandIns/StandInClock.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Save/ovSaveData.h"
#include "Tools/RewardAnswerWriter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int64_t kTwoDaysMs = 2 * 24 * 3600 * 1000LL;
// The heads-up display's task and add-coins buttons on the restaurant
// screen; in the shop, the mystery box's tile left of the coin packs with
// its help and buy buttons; the disclosure's back button.
constexpr SPoint kTaskButton{114, 25}, kAddCoins{496, 25}, kHelp{183, 237}, kBuy{117, 450}, kBack{639, 508};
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
// The intro's Unlock button.
constexpr SPoint kUnlock{910, 511};
#ifdef SR_SANITIZED
constexpr bool kMoreBoxes = false;
#else
constexpr bool kMoreBoxes = true;
#endif

// The loot-box screen's dark purple corner; on the reveal, the gem card's
// star and white frame in the middle, its amount below the star and the
// title above.
constexpr SRgba kLootBoxCorner{56, 33, 117, 255}, kCardStar{255, 215, 94, 255}, kCardFrame{250, 250, 250, 255};
constexpr SPoint kYouWin{640, 48}, kCardAmount{640, 407};
// The cards of three and of two rewards, across; on each the picture, the
// restaurant it is used in and an upgrade's or refill's note, down.
constexpr int kThreeCardsX[] = {380, 640, 899}, kTwoCardsX[] = {510, 769};
constexpr int kCardPictureY = 306, kCardUsedInY = 376, kCardNoteY = 240;
// The reveal's Try again button, its plain green face left of its title,
// and the red face of Close.
constexpr SPoint kTryAgain{640, 616};
constexpr SRgba kBuyFace{35, 143, 53, 255}, kCloseFace{220, 50, 40, 255};
// The reveal's Close, the shop's; the first row's claim button in the task
// list, a plain row and a lit one, done, and the claim button's face.
constexpr SPoint kCloseBox{1215, 18}, kCloseShop{1262, 16}, kTopClaim{900, 215};
constexpr SRgba kTaskRow{230, 218, 185, 255}, kTaskRowLit{250, 240, 215, 255}, kClaimFace{40, 170, 60, 255};
// The first restaurant's task of the grill at level 1, by save index, and
// its coins.
constexpr int kGrillTask = 3;
constexpr uint32_t kGrillTaskCoins = 30;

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

// The boxes a player gets after the first, each kind of reward the wallet
// gives besides gems: the first restaurant's grill raised to its last level,
// its automatic grill and the coffee cart (restaurant 7) opened; then the
// waffle house's (restaurant 15) cupcakes upgraded and refilled.
constexpr int kGrillIndex = 1, kGrillLevel = 3, kCartRestaurant = 7, kWaffleHouse = 15;
// A passive account's client picks its rewards itself: the cupcakes come
// as the game's refill table gives them for the first cupcake level, five
// with the upgrade and five with the refill; the wallet's counts go only to
// an active account.
constexpr int kUpgradeCupcakes = 5, kRefillCupcakes = 3, kLevelOneRefill = 5;
// The waffle house's cupcake ingredient and its cake stand, by save index;
// the stand's one level.
constexpr int kCupcakeIndex = 5, kCupcakeStandIndex = 6, kCupcakeStandLevel = 0;

std::vector<Tools::RewardAnswer> KitchenBox()
{
  Tools::RewardAnswer grill{"Apparatus"}, machine{"AutomaticMachine"}, restaurant{"Location"};
  grill.id = "D:1:A:" + std::to_string(kGrillIndex);
  grill.level = kGrillLevel;
  grill.change = kGrillLevel;
  grill.gemsEquivalent = 10;
  grill.subset = {*grill.id};
  machine.id = "D:1:U";
  machine.change = 1;
  machine.gemsEquivalent = 12;
  restaurant.id = "D:" + std::to_string(kCartRestaurant);
  restaurant.change = 1;
  restaurant.gemsEquivalent = 30;
  return {grill, machine, restaurant};
}

std::vector<Tools::RewardAnswer> CupcakeBox()
{
  const std::string cupcakes = "D:" + std::to_string(kWaffleHouse) + ":C";
  Tools::RewardAnswer upgrade{"CupcakesUpgrade"}, refill{"CupcakesRefill"};
  upgrade.id = cupcakes;
  upgrade.level = 1;
  upgrade.change = 1;
  upgrade.gemsEquivalent = 8;
  upgrade.additionalItems = {{cupcakes, kUpgradeCupcakes}};
  refill.id = cupcakes;
  refill.change = kRefillCupcakes;
  refill.gemsEquivalent = 6;
  return {upgrade, refill};
}

// The backend's loot-box offer, sold as the demo store's special-offer
// product and drawn by the demo's mystery-box tile from its content pack;
// the wallet holds a box from the second look on, as after a purchase, the
// cupcakes' only when asked for, and none after the last. The content list
// names a broken content server first.
nlohmann::json LootBoxStandIns(bool cupcakeBox)
{
  const nlohmann::json offer = {{"ID", "Lootbox"},
                                {"DLC", kLookPack},
                                {"ProductID", "sr_special_offer_hd"},
                                {"Price", "$4.99"},
                                {"LayoutPath", "ShopMysteryBox"},
                                {"DescriptorsFile", "ShopMysteryBox"}};
  Tools::RewardAnswer gems{"Gems"};
  gems.change = int(kBoxGems);
  nlohmann::json boxes = {{{"rewards", Tools::WriteRewardAnswer({gems})}, {"id", "standin-box-1"}},
                          {{"rewards", Tools::WriteRewardAnswer(KitchenBox())}, {"id", "standin-box-2"}}};
  if (cupcakeBox)
    boxes.push_back({{"rewards", Tools::WriteRewardAnswer(CupcakeBox())}, {"id", "standin-box-3"}});
  boxes.push_back(nlohmann::json::object());
  return {{"offers",
           {{{"oid", "standin-lootbox"}, {"code", 1}, {"end", StandInNowMs() + kTwoDaysMs}, {"data", offer.dump()}}}},
          {"lootboxes", boxes},
          {"lootboxFromGet", 2},
          {"contentPacks", LootBoxLookPack()},
          {"contentBrokenMirror", true}};
}

TEST(LootBoxRun, TheShopsMysteryBoxTileExplainsTheBoxAndABoxBoughtThereOpensWithItsGemsByFingerAndMouse)
{
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "LootBoxRunMouse" : "LootBoxRun");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      // The grill's machine is offered from the first restaurant's third
      // level; the coffee cart may be unlocked; the waffle house is open.
      record.locations[0].highestLevel = 3;
      record.locations[kCartRestaurant - 1].access = 1;
      record.locations[kWaffleHouse - 1].access = 0;
    }));
    // Played in the optimised build: more boxes, the kitchen's by mouse
    // and finger, the cupcakes' by finger.
    const bool kitchenBox = kMoreBoxes, cupcakeBox = kMoreBoxes && !mouse;
    StandIns servers(dir, LootBoxStandIns(cupcakeBox));
    ASSERT_TRUE(servers.IsReady()) << servers.Text();
    servers.WriteOnlineSettings(dir);

    // The restaurant's task list is open when the shop is opened over it,
    // so every box is opened over the list. The wallet is logged in and the
    // offer known by frame 600.
    CPlayScript play(EnterRestaurant());
    play.Tap(260, kTaskButton);
    play.Shot(340, dir + "/tasks.png");
    play.Tap(600, kAddCoins);
    play.Shot(680, dir + "/shop.png");
    play.Tap(700, kHelp);
    play.Shot(780, dir + "/disclosure.png");
    play.Tap(800, kBack);
    play.Shot(880, dir + "/back.png");
    play.Tap(960, kBuy);
    play.Shot(1800, dir + "/opened.png");
    // The further boxes, which the wallet holds already, are opened from
    // the intro that Try again leads back to; then the box and the shop are
    // closed, back to the task list, and its top row is claimed.
    long last = 1800;
    if (kitchenBox) {
      play.Tap(1820, kTryAgain);
      play.Tap(1960, kUnlock);
      play.Shot(last = 2800, dir + "/kitchen.png");
    }
    if (cupcakeBox) {
      play.Tap(2820, kTryAgain);
      play.Tap(2960, kUnlock);
      play.Shot(last = 3800, dir + "/cupcakes.png");
    }
    if (kitchenBox) {
      play.Tap(last + 20, kCloseBox);
      play.Tap(last + 120, kCloseShop);
      play.Shot(last + 200, dir + "/refreshed.png");
      play.Tap(last + 220, kTopClaim);
      play.Shot(last + 300, dir + "/claimed.png");
    }
    const std::string lastConsumed = cupcakeBox   ? "\"id\":\"standin-box-3\"}"
                                     : kitchenBox ? "\"id\":\"standin-box-2\"}"
                                                  : kBoxConsumed;
    const std::string script = mouse ? WithMouse(play.Text()) : play.Text();
    ASSERT_EQ(RunUntil(dir, servers, script, dir + (kitchenBox ? "/claimed.png" : "/opened.png"), lastConsumed, 1),
              0);

    // Before the shop the list shows the restaurant's open tasks, none
    // done: the first row plain.
    ExpectSpots(dir + "/tasks.png", {{400, 200, kTaskRow}, {400, 320, kTaskRow}, {900, 215, kClaimFace}});

    // The tile: the box's gem on the parchment, the help button's face, the
    // price in white on the buy button.
    ExpectSpots(dir + "/shop.png", {{60, 240, kTile}, {117, 335, kGem}, {176, 242, kHelpFace}});
    EXPECT_TRUE(HasWhiteTextNear(dir + "/shop.png", kBuy.x, kBuy.y)) << "the offer's price";
    // The tile is drawn from the offer's content pack, fetched through the
    // backend's content list, checked and kept in the data folder.
    EXPECT_TRUE(AnyPixelNear(dir + "/shop.png", kPackNote.x, kPackNote.y,
                             [](const SRgba& p) { return p.r > 180 && p.g < 80 && p.b < 90; }))
        << "the pack's red note";
    // The content server listed first fails both archives, one missing,
    // the other no archive: each is fetched from the next server.
    const std::string journal = servers.Text();
    for (const std::string archive : {"LOOTBOX_LOOK.PK2.zip", "LOOTBOX_LOOK.P00.zip"}) {
      SCOPED_TRACE(archive);
      EXPECT_EQ(CountOf(journal, "backend broken pack " + archive + "\n"), 1u) << journal;
      EXPECT_EQ(CountOf(journal, "backend pack " + archive + "\n"), 1u) << journal;
      EXPECT_LT(journal.find("backend broken pack " + archive + "\n"), journal.find("backend pack " + archive + "\n"))
        << journal;
    }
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
    // Help opens the disclosure over the shop, its back button on its face
    // beside the caption; back closes it.
    ExpectSpots(dir + "/disclosure.png", {{640, 450, kDisclosure}, {400, 150, kDisclosure}, {600, 508, kHelpFace}});
    ExpectSpots(dir + "/back.png", {{60, 240, kTile}, {117, 335, kGem}});
    // The purchase went through the store, which was told of its fulfilment;
    // the game asked the wallet for the box it bought (after the look at
    // start that found none), opened it over the shop on the loot-box
    // screen and reported it consumed; its gems are kept.
    EXPECT_EQ(ReadText(dir + "/data/store-purchases"), "[]");
    // Closing the box looks once more for a bought one, unless the last
    // box's consume is still unanswered then.
    const size_t looks = cupcakeBox ? 4u : kitchenBox ? 3u : 2u;
    EXPECT_GE(CountOf(servers.Text(), kBoxAskedFor), looks) << servers.Text();
    EXPECT_LE(CountOf(servers.Text(), kBoxAskedFor), looks + (kitchenBox ? 1u : 0u)) << servers.Text();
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
    EXPECT_EQ(record.gems, kBoxGems) << "no reward exchanged for gems";
    // Each card: its item's picture (the icon's white disc, the cupcake's
    // pink frosting), its name in white and, for kitchen items, the
    // restaurant it is used in in gold; the cupcake cards' notes above.
    const auto gold = [](const SRgba& p) { return p.r > 230 && p.g > 180 && p.g < 230 && p.b < 150; };
    if (kitchenBox) {
      const auto disc = [](const SRgba& p) { return p.r > 240 && p.g > 240 && p.b > 240; };
      for (const int x : {kThreeCardsX[0], kThreeCardsX[1], kThreeCardsX[2]}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(AnyPixelNear(dir + "/kitchen.png", x + 22, kCardPictureY + 22, disc)) << "the item's picture";
        EXPECT_TRUE(HasWhiteTextNear(dir + "/kitchen.png", x, kCardAmount.y)) << "its name";
      }
      EXPECT_TRUE(AnyPixelNear(dir + "/kitchen.png", kThreeCardsX[0], kCardUsedInY, gold)) << "the grill's restaurant";
      EXPECT_TRUE(AnyPixelNear(dir + "/kitchen.png", kThreeCardsX[1], kCardUsedInY, gold)) << "the machine's";
      const Ovenfly::SLocationSave& first = record.locations[0];
      int grillLevel = -1;
      for (const Ovenfly::SApparatusSave& entry : first.apparatus)
        if (entry.saveIndex == kGrillIndex)
          grillLevel = entry.level;
      EXPECT_EQ(grillLevel, kGrillLevel) << "the grill";
      // Owned: the restaurant's slot, filled from the last, never ends.
      const Ovenfly::SSpecialOfferSlot& machine = record.Slot(Ovenfly::kSpecialOfferSlots - 1);
      EXPECT_EQ(machine.location, 1) << "the automatic grill";
      EXPECT_EQ(machine.endTime, -1) << "the automatic grill owned";
      EXPECT_EQ(record.locations[kCartRestaurant - 1].access, 0) << "the coffee cart open";
      // The wallet is told the restaurant of each item given.
      EXPECT_EQ(CountOf(servers.Text(), "\"locations\":[1,1,7],\"id\":\"standin-box-2\"}"), 1u) << servers.Text();
      // The grill's upgrade completed its task while the list lay under the
      // shop and the box: back on top, the list shows that task first and
      // lit, its text on it, the tasks still open below it plain; its claim
      // pays that task's reward and takes its row away.
      ExpectSpots(dir + "/refreshed.png", {{400, 200, kTaskRowLit}, {400, 320, kTaskRow}, {900, 215, kClaimFace}});
      EXPECT_TRUE(HasDarkTextNear(dir + "/refreshed.png", 550, 210)) << "the grill's task";
      ExpectSpots(dir + "/claimed.png", {{400, 200, kTaskRow}});
      EXPECT_EQ(first.tasks[kGrillTask].state[0], 1) << "the grill's task done";
      EXPECT_EQ(first.tasks[kGrillTask].state[1], 1) << "and claimed";
      EXPECT_EQ(record.coins, kGrillTaskCoins);
    }
    if (cupcakeBox) {
      const auto frosting = [](const SRgba& p) { return p.r > 220 && p.g < 180 && p.b > 150 && p.b < 230; };
      for (const int x : {kTwoCardsX[0], kTwoCardsX[1]}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(AnyPixelNear(dir + "/cupcakes.png", x, kCardPictureY - 10, frosting)) << "the cupcake";
        EXPECT_TRUE(HasWhiteTextNear(dir + "/cupcakes.png", x, kCardAmount.y)) << "its name";
        EXPECT_TRUE(AnyPixelNear(dir + "/cupcakes.png", x, kCardUsedInY, gold)) << "its restaurant";
        EXPECT_TRUE(AnyPixelNear(dir + "/cupcakes.png", x, kCardNoteY, gold)) << "upgraded or refilled";
      }
      const Ovenfly::SLocationSave& waffleHouse = record.locations[kWaffleHouse - 1];
      EXPECT_EQ(waffleHouse.cupcakes, 2 * kLevelOneRefill) << "the waffle house's cupcakes";
      int cupcakeLevel = -1;
      for (const Ovenfly::SIngredientSave& entry : waffleHouse.ingredients)
        if (entry.saveIndex == kCupcakeIndex)
          cupcakeLevel = entry.level;
      EXPECT_EQ(cupcakeLevel, 1) << "the cupcake ingredient";
      bool standOwned = false;
      for (const Ovenfly::SApparatusSave& entry : waffleHouse.apparatus)
        standOwned = standOwned || (entry.saveIndex == kCupcakeStandIndex && entry.level >= kCupcakeStandLevel);
      EXPECT_TRUE(standOwned) << "the cupcake stand";
      EXPECT_EQ(CountOf(servers.Text(), "\"locations\":[15,15],\"id\":\"standin-box-3\"}"), 1u) << servers.Text();
    }
    EXPECT_TRUE(servers.Stop());
  }
}

// The warning that a box's oven came while its restaurant's level ran,
// opened over the map: its OK button shows its face beside the caption,
// and a finger on it closes the warning.
TEST(LootBoxRun, TheWarningShowsItsOkButtonOnItsFaceAndClosesByIt)
{
  const std::string dir = MakeTestDir("LootBoxWarningRun");
  constexpr SPoint kOk{640, 377};
  CPlayScript play(SkipLogos());
  play.Page(160, "dialog " + std::to_string(Ovenfly::EDialogID::LootBoxWarning));
  play.Shot(250, dir + "/warning.png");
  play.Tap(260, kOk);
  play.Shot(320, dir + "/closed.png");
  const SRun run = RunHeadless(dir, {"--frames", "321", "--input", WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  ExpectSpots(dir + "/warning.png", {{470, 300, kDisclosure}, {600, kOk.y, kHelpFace}});
  // The map's sky without the dialog's shade.
  ExpectSpots(dir + "/closed.png", {{300, 80, {116, 180, 232, 255}}});
}

} // namespace
