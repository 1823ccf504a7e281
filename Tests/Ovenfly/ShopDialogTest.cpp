/*
 * Runs the shop's number formatting, its scroll and the whole shop dialog without a display,
 * feeding in pointer events and reading back state. The first tests work on plain functions and a
 * bare scroll. The dialog tests write small layouts to disk, load them as resources, open the shop
 * through the dialog manager and tap its tiles. Purchases end in a recording store and
 * connectivity answers come from a fake wallet, so a test can set the conditions, tap and compare
 * what was bought. A freshly opened shop refuses presses while its scroll settles, so tests that
 * tap must settle it first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "Framework/Layout/ulTextObject.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/Log.h"
#include "Platform/System/UrlLauncher.h"
#include "Src/Dialogs/Shop/ovBPromoOffer.h"
#include "Src/Dialogs/Shop/ovInAppLayout.h"
#include "Src/Dialogs/Shop/ovMysteryBoxOffer.h"
#include "Src/Dialogs/Shop/ovOfferLayout.h"
#include "Src/Dialogs/Shop/ovOfferTimer.h"
#include "Src/Dialogs/Shop/ovShopDialog.h"
#include "Src/Dialogs/Shop/ovShopPurchase.h"
#include "Src/Dialogs/Shop/ovShopScroll.h"
#include "Src/Game/ovAppInfo.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/RvsWrapperSupport.h"
#include "Tests/Ovenfly/WalletDialogsSupport.h"

namespace {

using namespace WalletDialogsSupport;
using Ovenfly::Shop::CInAppLayout;
using Ovenfly::Shop::COfferLayout;
using Ovenfly::Shop::CShopDialog;
using Ovenfly::Shop::SShopScroll;
using ShopLevel = Platform::System::NetworkConnectivityLevel;

// The separator starts strictly above one thousand: 1000 stays "1000" while 1001 becomes "1,001".
// A negative amount is written plainly, which matters because -1 is also what the amount lookup
// returns for a bad tier.
TEST(ShopPackAmounts, AreWrittenInGroupsOfThreeAboveOneThousand)
{
  const struct {
    int amount;
    const char* text;
  } cases[] = {{700, "700"},         {1000, "1000"},       {2500, "2,500"},          {5000, "5,000"},
               {100000, "100,000"}, {1000000, "1,000,000"}, {1001, "1,001"}, {-1, "-1"}};
  for (const auto& c : cases)
    EXPECT_EQ(Ovenfly::Shop::FormatPackAmount(c.amount), c.text) << c.amount;
  // Tiers count from 0. Gem tier 8 and coin tier -1 lie outside their tables and give -1 instead
  // of reading past the ends.
  EXPECT_EQ(Ovenfly::Shop::GetPackAmount(Ovenfly::Shop::CoinPack, 7), 1000000);
  EXPECT_EQ(Ovenfly::Shop::GetPackAmount(Ovenfly::Shop::GemPack, 0), 2);
  EXPECT_EQ(Ovenfly::Shop::GetPackAmount(Ovenfly::Shop::GemPack, 8), -1);
  EXPECT_EQ(Ovenfly::Shop::GetPackAmount(Ovenfly::Shop::CoinPack, -1), -1);
}

// A scroll over content from left to right on a screen of half width 1.
SShopScroll ShopScrollOver(float left, float right)
{
  SShopScroll scroll;
  // The limits are offsets, not content positions: the minimum brings the right end of the content
  // to the right edge of the screen, the maximum brings its left end to the left edge.
  scroll.SetLimits(left, right, 1.0f);
  return scroll;
}

// Content starting outside the play window stops settling early and is
// snapped back frame by frame: enough frames for either.
void ShopSettle(SShopScroll& scroll)
{
  // Far more than a glide needs. A distance of 2.0 takes about 16 steps of 0.1, then roughly 20
  // quarter steps to get within 0.002.
  for (int frame = 0; frame < 300; ++frame)
    scroll.Update();
}

TEST(ShopScroll, ContentThatFitsCollapsesToOneCentredOffsetWithPlay)
{
  // The right end gives 1.0 - 1.0 = 0 and the left end gives -1.0 + 0.6 = -0.4. The minimum would
  // exceed the maximum, so both become the middle, -0.2, and the bounds add 0.05 of play on either
  // side.
  SShopScroll scroll = ShopScrollOver(-0.6f, 1.0f);
  EXPECT_FLOAT_EQ(scroll.minimum, -0.2f);
  EXPECT_FLOAT_EQ(scroll.maximum, -0.2f);
  EXPECT_FLOAT_EQ(scroll.lowerBound, -0.25f);
  EXPECT_FLOAT_EQ(scroll.upperBound, -0.15f);
  EXPECT_TRUE(scroll.settling);
  ShopSettle(scroll);
  EXPECT_FALSE(scroll.settling);
  // Settling may stop anywhere inside the play, so the offset is compared with the bounds and not
  // with -0.2 itself.
  EXPECT_GE(scroll.offset, scroll.lowerBound);
  EXPECT_LE(scroll.offset, scroll.upperBound);
}

TEST(ShopScroll, WideContentGlidesToItsLeftEnd)
{
  // Content 4.5 wide on a screen 2 wide leaves a real range: 1.0 - 1.5 = -0.5 up to -1.0 + 3.0 =
  // 2.0. The target is the maximum, the offset that shows the left end.
  SShopScroll scroll = ShopScrollOver(-3.0f, 1.5f);
  EXPECT_FLOAT_EQ(scroll.minimum, -0.5f);
  EXPECT_FLOAT_EQ(scroll.maximum, 2.0f);
  EXPECT_FLOAT_EQ(scroll.targetPosition.x, 2.0f);
  // Steps are a quarter of the way, at most 0.1.
  scroll.Update();
  // A quarter of the 2.0 still to go would be 0.5, so the cap of 0.1 decides the first step.
  EXPECT_FLOAT_EQ(scroll.offset, 0.1f);
  ShopSettle(scroll);
  EXPECT_NEAR(scroll.offset, 2.0f, 0.002f);
  // Content whose right end is left of the screen's jumps to the minimum.
  SShopScroll shifted = ShopScrollOver(-3.0f, 0.5f);
  // Here the minimum is 1.0 - 0.5 = 0.5, above the starting offset of 0. The last position jumps
  // along with the offset, so the jump isn't taken for movement still to be made.
  EXPECT_FLOAT_EQ(shifted.offset, 0.5f);
  EXPECT_FLOAT_EQ(shifted.lastPosition.x, 0.5f);
}

// Over a button the pointer may wander 0.035 before the press turns into a drag, elsewhere only
// 0.001. Both limits are exclusive, so each pair of cases sits on the limit and just beyond it.
TEST(ShopScroll, ADragStartsOnlyBeyondItsThresholdAndCancelsThePress)
{
  Ovenfly::CButtonNode button("ShopPressed");
  const struct {
    float dx;
    bool overButton, drags;
  } cases[] = {{0.001f, false, false}, {0.0011f, false, true}, {0.035f, true, false}, {0.036f, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    // Each case takes a fresh scroll, since a drag begun in one would carry over. The button is
    // shared, so its state is set back to pressed below.
    SShopScroll scroll = ShopScrollOver(-3.0f, 1.5f);
    scroll.pressed = true;
    scroll.pressPosition = {0.0f, 0.0f};
    button.m_state = Ovenfly::Pressed;
    scroll.pressedButton = c.overButton ? &button : nullptr;
    scroll.Move({c.dx, 0.0f}, 0.0f);
    EXPECT_EQ(scroll.dragging, c.drags);
    if (c.overButton) {
      // Starting a drag must both forget the button and return it to its available state,
      // otherwise it would stay drawn as pressed after the pointer has left it.
      EXPECT_EQ(scroll.pressedButton == nullptr, c.drags);
      EXPECT_EQ(button.m_state, c.drags ? Ovenfly::Available : Ovenfly::Pressed);
    }
  }
}

// Positions here are pointer positions. The release compares its own position with the last one
// and moves the target by the difference, limited to 0.35 either way.
TEST(ShopScroll, AReleaseMovesTheTargetAtMostOneStepAndSnapsBackIntoRange)
{
  SShopScroll scroll = ShopScrollOver(-3.0f, 1.5f);
  ShopSettle(scroll);
  scroll.pressed = scroll.dragging = true;
  scroll.lastPosition = {0.0f, 0.0f};
  scroll.Release({-1.0f, 0.0f});
  EXPECT_FALSE(scroll.pressed);
  EXPECT_FALSE(scroll.dragging);
  // The pointer moved by -1.0 since the last position, and the limit cuts that to -0.35.
  EXPECT_FLOAT_EQ(scroll.targetPosition.x, -0.35f);
  // Past the maximum, the target also moves by the distance back to it.
  scroll.offset = 2.2f;
  scroll.pressed = scroll.dragging = true;
  scroll.lastPosition = {0.0f, 0.0f};
  scroll.Release({0.1f, 0.0f});
  // The offset of 2.2 is 0.2 beyond the maximum of 2.0, so the 0.1 of the drag is joined by -0.2
  // and the target ends at -0.1.
  EXPECT_NEAR(scroll.targetPosition.x, 0.1f - 0.2f, 1e-6f);
  // The wheel stops at the nearer end of the range.
  scroll.offset = 1.95f;
  scroll.targetPosition = scroll.lastPosition = {0.0f, 0.0f};
  scroll.Move({0.0f, 0.0f}, 1.0f);
  // Only 2.0 - 1.95 = 0.05 is left before the maximum, so the wheel moves the target by no more
  // than that. Turning it back has room enough and takes the target down by 0.1, from 0.05 to
  // -0.05.
  EXPECT_NEAR(scroll.targetPosition.x, 0.05f, 1e-6f);
  scroll.Move({0.0f, 0.0f}, -1.0f);
  EXPECT_NEAR(scroll.targetPosition.x, -0.05f, 1e-6f);
}

// The store as the shop uses it: what was bought is recorded.
class ShopRecordingStore : public Ovenfly::Shop::IShopStore {
public:
  // The pair is kind and tier, in that order, and the tests compare whole lists, so a second,
  // unwanted purchase would show as well.
  void BuyPack(int kind, int tier) override { packs.push_back({kind, tier}); }
  void BuyProduct(const std::string& productId) override { products.push_back(productId); }
  // The price is made from the product id, so a price text on a tile also proves which product it
  // was asked for.
  std::string GetProductPrice(const std::string& productId) override { return "$" + productId; }
  void RequestListing() override { ++listings; }
  std::vector<std::pair<int, int>> packs;
  std::vector<std::string> products;
  int listings = 0;
};

// A wallet whose ping limit and waiting animation the test sets.
class ShopWallet : public FakeWalletHost {
public:
  // Both answers are read on each call, so a test can change them while the shop is open.
  bool IsPingLimitOn() const override { return pingLimit; }
  bool IsWaitingAnimationShown() const override { return waiting; }
  bool pingLimit = false;
  bool waiting = false;
};

// Builds an object of the shop layout itself. The last property gives its role, by which the shop
// tells its parts apart, and offsets and sizes are written as "x;y" text. Callers' extra
// properties come first in the list.
Tools::SLayoutObject ShopPart(const char* type, int typeId, const char* name, const char* part, const char* offset,
                              const char* size, Props more = {})
{
  more.push_back({"Offset", "Vector2", offset});
  more.push_back({"Size", "Vector2", size});
  more.push_back({"UI_InGameShopPart", "string", part});
  return ButtonLayouts::Child(type, typeId, name, std::move(more));
}

// The same for an object inside a pack tile, whose role stands under a different property name
// than in the shop layout.
Tools::SLayoutObject ShopTilePart(const char* type, int typeId, const char* name, const char* part,
                                  const char* offset, const char* size, Props more = {})
{
  more.push_back({"Offset", "Vector2", offset});
  more.push_back({"Size", "Vector2", size});
  more.push_back({"UI_BuyDialogFramePart", "string", part});
  return ButtonLayouts::Child(type, typeId, name, std::move(more));
}

// Takes the object by value and returns it changed, so it can wrap a part inside an initializer
// list.
Tools::SLayoutObject ShopWithText(Tools::SLayoutObject object, const char* text)
{
  Tools::SLayoutTextSource source;
  source.text = text;
  object.textSource = source;
  return object;
}

// The id is the pack's tier: it selects the amount, the price and what gets bought. The record
// makes the tile an instance of the shared tile layout, and the scroll flag puts it among the
// objects that move with the scroll.
Tools::SLayoutObject ShopTile(const char* name, const char* part, const char* uiId, const char* offset)
{
  Tools::SLayoutObject tile = ShopPart("Layout2D", 3, name, part, offset, "0.5;0.8",
                                       {{"UI_ID", "int", uiId}, {"ScrollableObject", "bool", "True"}});
  tile.record = Tools::AssetRecord("Layout2D:ShopTestTile");
  return tile;
}

// A corner is 0.1 wide about its offset, so the coin corners at -1 reach out to -1.05. With the
// spacing of 0.1 and half an offer tile, 0.3, that puts the first offer at -1.45.
Tools::SLayoutObject ShopCorner(const char* name, const char* part, const char* corner, const char* offset)
{
  return ShopPart("Sprite2D", 1, name, part, offset, "0.1;0.1",
                  {{"SideCorner", "string", corner}, {"ScrollableObject", "bool", "True"}});
}

// The test shop's coin frame ends at -1.05, the spacing is 0.1 and every
// offer tile is 0.6 wide: tile n stands at -1.45 - 0.7 n.
constexpr float kFirstOfferX = -1.45f, kOfferStep = 0.7f;

// Adds a small shop to the wallet dialogs fixture: two pack tiles, their frames, a close button
// and a layout for offer tiles. Tests may change the loaded layout, the connection or the
// backend's offers before they open the shop.
class ShopDialogTest : public WalletDialogsFixture {
protected:
  void SetUp() override
  {
    WalletDialogsFixture::SetUp();
    // The store is set globally and points into this fixture, so TearDown has to clear it before
    // the fixture is destroyed.
    Ovenfly::Shop::SetShopStore(&store);
    const Props face = {{"UI_SetID", "int", "0"}};
    // One layout serves both tiles: it holds coin and gem icons with their own ids and both amount
    // texts. The texts start as "0", so an amount read later must have been written by the shop.
    Write("ShopTestTile",
          {ShopTilePart("Sprite2D", 1, "Frame", "Sprite_Frame", "0;0", "0.5;0.8"),
           ShopTilePart("Sprite2D", 1, "Coin1", "Sprite_Coin", "0;0.2", "0.1;0.1", {{"UI_ID", "int", "1"}}),
           ShopTilePart("Sprite2D", 1, "Coin2", "Sprite_Coin", "0;0.2", "0.1;0.1", {{"UI_ID", "int", "2"}}),
           ShopTilePart("Sprite2D", 1, "Gem7", "Sprite_Gem", "0;0.2", "0.1;0.1", {{"UI_ID", "int", "7"}}),
           ShopWithText(ShopTilePart("Text", 4, "Coins", "CoinsAmount_Text", "0;0", "0.4;0.1"), "0"),
           ShopWithText(ShopTilePart("Text", 4, "Gems", "GemsAmount_Text", "0;0", "0.4;0.1"), "0"),
           [] {
             Tools::SLayoutObject buy = ShopTilePart("Layout2D", 3, "Buy", "Button_Buy", "0;-0.2", "0.3;0.15");
             buy.record = Tools::AssetRecord("Layout2D:WalletFace");
             return buy;
           }(),
           ShopWithText(ShopTilePart("Text", 4, "Price", "Button_Text", "0;-0.2", "0.3;0.1"), ""),
           ShopTilePart("Dummy", 0, "Zone", "Dummy_Button", "0;-0.2", "0.3;0.15")});
    WriteOfferTile();
    Tools::SLayoutObject close = ShopPart("Layout2D", 3, "Close", "Button_Close", "0;0", "0.1;0.1");
    close.record = Tools::AssetRecord("Layout2D:WalletFace");
    Write("Shop", {ShopPart("Sprite2D", 1, "Back", "Object_Background", "0;0", "4;2"),
                   ShopPart("Dummy", 0, "Scroll", "Dummy_ScrollHitZone", "0;0", "4;1.6"),
                   ShopPart("Dummy", 0, "Spacing", "Dummy_OfferSpacing", "0;0", "0.1;0.1"),
                   ShopCorner("CoinTL", "Sprite_CoinsBg", "TopLeftCorner", "-1;0.5"),
                   ShopCorner("CoinBL", "Sprite_CoinsBg", "BottomLeftCorner", "-1;-0.5"),
                   ShopCorner("GemTR", "Sprite_GemsBg", "TopRightCorner", "1;0.5"),
                   ShopTile("CoinPack", "Scene_InAppCoins", "2", "-0.5;0"),
                   ShopTile("GemPack", "Scene_InAppGems", "7", "0.5;0"),
                   close});
    // The stream is a temporary that closes at the end of this statement, so the list is complete
    // on disk before the manager reads it in the next one.
    std::ofstream(TestDir() + "/ShopTest.res") << "<R><Layout2D Name='Layout2D:ShopTestTile' FileName='ShopTestTile'/>"
                                                  "<Layout2D Name='Layout2D:ShopTestOffer' FileName='ShopTestOffer'/>"
                                                  "<Layout2D Name='Shop' FileName='Shop'/></R>";
    Manager()->AddResourceList("ShopTest.res", nullptr);
    // The tile layouts load before the shop, whose objects refer to them. Each request made here
    // is paired with a release in TearDown.
    for (const char* name : {"Layout2D:ShopTestTile", "Layout2D:ShopTestOffer", "Shop"}) {
      Ulmara::CResourceBase* resource = Manager()->FindResource(name);
      ASSERT_NE(resource, nullptr) << name;
      resource->BeginLoad();
      resource->EndLoad();
      Ulmara::CResourceManager::Request(resource, false);
    }
    shop = &Dialog<CShopDialog>(EDialogID::Shop);
    shop->m_pLayoutResource = Manager()->FindResource("Shop");
    shop->SetWalletHost(&shopWallet);
    // The indexes 2 and 7 are the tiers given to the two tiles in the shop layout. Prices at other
    // indexes would not appear on them.
    std::strcpy(game->GetSaveData()->coinPackPrices[2], "$2.99");
    std::strcpy(game->GetSaveData()->gemPackPrices[7], "$99.99");
  }
  // The dialogs go first, while the store and the layouts they use still exist. Only then is the
  // store cleared and the layouts released and unloaded, the shop before the tiles it refers to.
  void TearDown() override
  {
    if (game)
      game->ReleaseManagers();
    game.reset();
    Ovenfly::Shop::SetShopStore(nullptr);
    // A fixed connection profile is global and would otherwise decide the outcome of later tests.
    Platform::System::UnfixInternetConnectionProfile();
    for (const char* name : {"Shop", "Layout2D:ShopTestTile", "Layout2D:ShopTestOffer"})
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name)) {
        Ulmara::CResourceManager::Release(resource, false);
        resource->Unload();
      }
    WalletDialogsFixture::TearDown();
  }
  static void ShopOnline(bool online)
  {
    // An empty profile stands for having no connection at all, as opposed to one with a lower
    // level of access.
    if (online)
      Platform::System::FixInternetConnectionProfile(Platform::System::ConnectionProfile{ShopLevel::InternetAccess});
    else
      Platform::System::FixInternetConnectionProfile(std::nullopt);
  }
  CShopDialog& OpenShop()
  {
    manager->ShowDialog(EDialogID::Shop, false, 0);
    EXPECT_TRUE(manager->IsTopDialog(EDialogID::Shop));
    return *shop;
  }
  // After reporting a missing kind it still has to return a reference and takes the first tile, so
  // the shop must be open with at least one.
  CInAppLayout& Tile(int kind)
  {
    for (const auto& tile : shop->GetPackTiles())
      if (tile->GetKind() == kind)
        return *tile;
    ADD_FAILURE() << kind;
    return *shop->GetPackTiles().front();
  }
  // Null, an object that isn't a text and a text without a string all give an empty string, so a
  // comparison fails readably instead of crashing.
  static std::string ShopText(Ulmara::Layout::IObject* object)
  {
    auto* text = dynamic_cast<Ulmara::Layout::CTextObject*>(object);
    return text && text->GetText() ? text->GetText() : "";
  }
  // A tap on the tile's buy button, where the scroll shows it.
  void TapBuy(CInAppLayout& tile)
  {
    // Tile centres are in layout coordinates and don't include the scroll. Adding the offset gives
    // the point on the screen where the pointer has to land.
    const Vector2 at = tile.GetBuyButton()->GetCenter();
    const Vector2 shown{at.x + shop->GetScroll()->offset, at.y};
    EXPECT_TRUE(shop->OnPointerDown(shown));
    EXPECT_TRUE(shop->OnPointerUp(shown));
  }
  void Settle()
  {
    // The frame limit keeps a scroll that never comes to rest from hanging the test.
    for (int frame = 0; frame < 500 && shop->GetScroll()->settling; ++frame)
      shop->Update(0.016f);
  }

  // An offer tile: its background, countdown, title and buy button.
  void WriteOfferTile()
  {
    // A third role property marks the parts of an offer tile, so the two part builders above don't
    // serve here.
    const auto part = [](const char* type, int typeId, const char* name, const char* role, const char* offset,
                         const char* size, Props more = {}) {
      more.push_back({"Offset", "Vector2", offset});
      more.push_back({"Size", "Vector2", size});
      more.push_back({"UI_BuyDialogScreenPart", "string", role});
      return ButtonLayouts::Child(type, typeId, name, std::move(more));
    };
    Tools::SLayoutObject spin = part("SpineAnim", 9, "Spin", "Timer_Anim", "0;0.3", "0.1;0.1");
    spin.record = Tools::SpineAnimRecord("SpineAnim:WalletSpin", "", "");
    Tools::SLayoutObject buy = part("Layout2D", 3, "Buy", "Button_Buy", "0;-0.3", "0.3;0.15");
    buy.record = Tools::AssetRecord("Layout2D:WalletFace");
    Write("ShopTestOffer",
          {part("Sprite2D", 1, "Back", "Background", "0;0", "0.6;0.8"), spin,
           ShopWithText(part("Text", 4, "Days", "Timer", "0;0.2", "0.5;0.1"), "%d d %d h %d m"),
           ShopWithText(part("Text", 4, "Clock", "TimerSeconds", "0;0.2", "0.5;0.1"), ""),
           ShopWithText(part("Text", 4, "Title", "Title", "0;0.1", "0.5;0.1", {{"ObjectMetaDataKey", "string", "Title"}}),
                        "title"),
           buy, ShopWithText(part("Text", 4, "Price", "Button_Text", "0;-0.3", "0.3;0.1"), ""),
           part("Dummy", 0, "Zone", "Dummy_Button", "0;-0.3", "0.3;0.15")});
  }
  // A running offer drawn by the test tile.
  static nlohmann::json ShopOffer(const std::string& id, int priority, nlohmann::json more = nlohmann::json::object())
  {
    // The id also forms the product id, which makes the price text and the recorded purchase
    // traceable to the offer: "DealA" shows "$product.DealA".
    nlohmann::json descriptor = RvsUsableDescriptor(id, std::move(more));
    descriptor["LayoutPath"] = "Layout2D:ShopTestOffer";
    descriptor["Priority"] = priority;
    descriptor["ProductID"] = "product." + id;
    return descriptor;
  }
  std::vector<std::string> OfferTileIds() const
  {
    // The order is that of the shop's own list. A tile without an offer appears as "?" and so
    // still breaks a comparison.
    std::vector<std::string> ids;
    for (COfferLayout* tile : shop->GetOfferTiles())
      ids.push_back(tile->GetOffer() ? tile->GetOffer()->descriptor.ID : "?");
    return ids;
  }
  COfferLayout& OfferTile(const std::string& id)
  {
    for (COfferLayout* tile : shop->GetOfferTiles())
      if (tile->GetOffer() && tile->GetOffer()->descriptor.ID == id)
        return *tile;
    ADD_FAILURE() << id;
    return *shop->GetOfferTiles().front();
  }
  // The shown tiles stand one step apart from the coin packs leftwards.
  void ExpectShownTilesPacked(size_t count) const
  {
    // Hidden tiles are skipped and take no place: three shown tiles stand at -1.45, -2.15 and
    // -2.85. The count is asserted first because the loop indexes the positions by it.
    std::vector<float> xs;
    for (COfferLayout* tile : shop->GetOfferTiles())
      if (tile->IsShown())
        xs.push_back(tile->GetPosition().x);
    ASSERT_EQ(xs.size(), count);
    for (size_t i = 0; i < count; ++i)
      EXPECT_NEAR(xs[i], kFirstOfferX - float(i) * kOfferStep, 1e-5f) << i;
  }

  ShopRecordingStore store;
  ShopWallet shopWallet;
  CShopDialog* shop = nullptr;
};


// Covers one full opening and closing: what the shop builds, what it changes in the HUD and the
// wallet, and that closing undoes all of it.
TEST_F(ShopDialogTest, OpeningBuildsThePackTilesAndRestsTheDisplayButtons)
{
  OpenShop();
  EXPECT_EQ(store.listings, 1);
  ASSERT_EQ(shop->GetPackTiles().size(), 2u);
  CInAppLayout& coins = Tile(Ovenfly::Shop::CoinPack);
  CInAppLayout& gems = Tile(Ovenfly::Shop::GemPack);
  // The amounts follow from the layout ids, coin tier 2 and gem tier 7, and the prices from the
  // save data filled in SetUp.
  EXPECT_EQ(ShopText(coins.GetAmountText()), "8,000");
  EXPECT_EQ(ShopText(gems.GetAmountText()), "5,000");
  EXPECT_EQ(ShopText(coins.GetPriceText()), "$2.99");
  EXPECT_EQ(ShopText(gems.GetPriceText()), "$99.99");
  EXPECT_TRUE(coins.GetAmountText()->IsVisible());
  // The frames and tiles are drawn scrolled, and shown.
  EXPECT_EQ(shop->GetScrollables().size(), 5u);
  for (const auto& record : shop->GetScrollables()) {
    EXPECT_TRUE(record->attached);
    EXPECT_TRUE(record->object->IsVisible()) << record->object->GetName();
  }
  EXPECT_EQ(HudState(ButtonAddCoins), Hidden);
  EXPECT_EQ(HudState(ButtonAddGems), Hidden);
  EXPECT_TRUE(hud->AreButtonsLocked());
  EXPECT_EQ(shopWallet.listeners.size(), 1u);
  // The two frames with their spacing fit the screen: one centred offset.
  SShopScroll& scroll = *shop->GetScroll();
  EXPECT_FLOAT_EQ(scroll.minimum, 0.0f);
  EXPECT_FLOAT_EQ(scroll.maximum, 0.0f);
  EXPECT_FLOAT_EQ(scroll.lowerBound, -0.05f);

  // Closing destroys the tiles and the scroll, so the references taken above must not be used
  // after this call.
  manager->CloseAllDialogs(true, true);
  EXPECT_EQ(HudState(ButtonAddCoins), Available);
  EXPECT_EQ(HudState(ButtonAddGems), Available);
  EXPECT_FALSE(hud->AreButtonsLocked());
  EXPECT_TRUE(shopWallet.listeners.empty());
  EXPECT_TRUE(shop->GetPackTiles().empty());
  EXPECT_EQ(shop->GetScroll(), nullptr);
}

// A shop layout of 50,000 root objects, their names repeating or empty and
// every other one scrolled: it opens, and each object is left out by
// exactly one of the shop's two nodes, so it is drawn once.
TEST_F(ShopDialogTest, EachObjectOfAShopOfFiftyThousandIsDrawnByOneOfItsTwoNodes)
{
  constexpr int kObjects = 50000;
  // The hit zone takes index 0, so object i of the loop below stands at index i + 1 and both nodes
  // hold one entry more than kObjects.
  std::vector<Tools::SLayoutObject> objects = {ShopPart("Dummy", 0, "Scroll", "Dummy_ScrollHitZone", "0;0", "4;1.6")};
  for (int i = 0; i < kObjects; ++i) {
    Props more = {{"Offset", "Vector2", "0;0"}, {"Size", "Vector2", "0.1;0.1"}};
    if (i % 2 == 0)
      more.push_back({"ScrollableObject", "bool", "True"});
    // With names empty or repeated, an object can only be told apart by its index. Matching by
    // name would leave out the wrong ones.
    objects.push_back(ButtonLayouts::Child("Dummy", 0, i % 3 == 0 ? "" : "Same", std::move(more)));
  }
  // Replaces the layout SetUp loaded: it is released and unloaded before the new file is written
  // and read. The new request gives the release in TearDown its counterpart.
  Ulmara::CResourceBase* resource = Manager()->FindResource("Shop");
  Ulmara::CResourceManager::Release(resource, false);
  resource->Unload();
  Write("Shop", objects);
  resource->BeginLoad();
  resource->EndLoad();
  Ulmara::CResourceManager::Request(resource, false);

  OpenShop();
  EXPECT_EQ(shop->GetScrollables().size(), size_t(kObjects / 2));
  const CLayout2DNode* fixed = shop->m_pLayoutNode;
  const CLayout2DNode* scrolled = shop->GetScrolledNode();
  ASSERT_NE(fixed, nullptr);
  ASSERT_NE(scrolled, nullptr);
  ASSERT_EQ(fixed->m_overrides.size(), size_t(kObjects + 1));
  ASSERT_EQ(scrolled->m_overrides.size(), size_t(kObjects + 1));
  size_t wrong = 0;
  // A set entry means that the node leaves the object out. Equal entries in both nodes mean an
  // object drawn twice or not at all.
  for (size_t i = 0; i < fixed->m_overrides.size(); ++i)
    wrong += bool(fixed->m_overrides[i]) == bool(scrolled->m_overrides[i]);
  EXPECT_EQ(wrong, 0u) << "objects drawn twice or never";
  // Even i were flagged as scrolled, so the fixed node must leave out the odd indexes here. One
  // report is enough, hence the break: a shift by one would otherwise report every object.
  for (size_t i = 1; i < fixed->m_overrides.size(); ++i)
    if (bool(fixed->m_overrides[i]) != ((i - 1) % 2 == 0)) {
      ADD_FAILURE() << "object " << i << " drawn by the wrong node";
      break;
    }
}

// A purchase needs a connection, a reachable server and, only while the ping limit is on, a probe
// of at most 4500. Without the limit even 9000 passes.
TEST_F(ShopDialogTest, APackIsBoughtOnlyWhenTheOnlineTestPasses)
{
  const struct {
    bool online, reachable, pingLimit;
    uint32_t probe;
    bool buys;
  } cases[] = {{false, true, false, 10, false},
               {true, false, false, 10, false},
               {true, true, false, 9000, true},
               {true, true, true, 4500, true},
               {true, true, true, 4501, false}};
  OpenShop();
  Settle();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.online << c.reachable << c.pingLimit << " " << c.probe);
    ShopOnline(c.online);
    shopWallet.reachable = c.reachable;
    shopWallet.pingLimit = c.pingLimit;
    shopWallet.probeTime = c.probe;
    shopWallet.noInternetShown = 0;
    store.packs.clear();
    TapBuy(Tile(Ovenfly::Shop::CoinPack));
    // A refused purchase shows the message exactly once and a successful one not at all. The
    // counter is reset for each case.
    EXPECT_EQ(shopWallet.noInternetShown, c.buys ? 0 : 1);
    EXPECT_EQ(shopWallet.withCallback, 0);
    if (c.buys)
      EXPECT_EQ(store.packs, (std::vector<std::pair<int, int>>{{Ovenfly::Shop::CoinPack, 2}}));
    else
      EXPECT_TRUE(store.packs.empty());
  }
  store.packs.clear();
  // The last case left the limit on with a probe of 4501, which would refuse this purchase too.
  // The connection and the server are still up from that case.
  shopWallet.pingLimit = false;
  TapBuy(Tile(Ovenfly::Shop::GemPack));
  EXPECT_EQ(store.packs, (std::vector<std::pair<int, int>>{{Ovenfly::Shop::GemPack, 7}}));
}

TEST_F(ShopDialogTest, PressesAreRefusedWhileSettlingOrWaitingAndADragCancelsATilePress)
{
  ShopOnline(true);
  OpenShop();
  CInAppLayout& coins = Tile(Ovenfly::Shop::CoinPack);
  // No offset is added here: the content fits, so the settled scroll rests within 0.05 of 0, and
  // the button is 0.3 wide.
  const Vector2 at = coins.GetBuyButton()->GetCenter();
  // Even content that fits starts out settling, so the first press is refused for that reason
  // alone.
  ASSERT_TRUE(shop->GetScroll()->settling);
  EXPECT_FALSE(shop->OnPointerDown(at));
  Settle();
  shopWallet.waiting = true;
  EXPECT_FALSE(shop->OnPointerDown(at));
  shopWallet.waiting = false;
  // A press on the buy button, dragged away: nothing is bought.
  ASSERT_TRUE(shop->OnPointerDown(at));
  EXPECT_EQ(shop->GetScroll()->pressedButton, coins.GetBuyButton());
  // A move of 0.2 is well beyond the 0.035 allowed over a button, so the press becomes a drag and
  // the release buys nothing.
  shop->OnPointerMove({at.x + 0.2f, at.y});
  EXPECT_TRUE(shop->GetScroll()->dragging);
  EXPECT_EQ(shop->GetScroll()->pressedButton, nullptr);
  shop->OnPointerUp({at.x + 0.2f, at.y});
  EXPECT_TRUE(store.packs.empty());
  // The close button closes.
  Tap(*shop, shop->GetCloseButton());
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::Shop));
}

TEST_F(ShopDialogTest, WithoutItsLayoutTheShopDoesNotOpenAndRegistersNothing)
{
  // The failed opening must leave no trace: no wallet listener, the add buttons still available
  // and the HUD unlocked.
  shop->m_pLayoutResource = nullptr;
  manager->ShowDialog(EDialogID::Shop, false, 0);
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::Shop));
  EXPECT_TRUE(shopWallet.listeners.empty());
  EXPECT_EQ(HudState(ButtonAddCoins), Available);
  EXPECT_FALSE(hud->AreButtonsLocked());
}

TEST_F(ShopDialogTest, OffersGetTilesInPriorityOrderAndTheShopGlidesToThem)
{
  // The backend is filled before the shop opens, since the tiles asserted below are built during
  // opening.
  RvsOfflineBackend backend("shop_tiles");
  const uint64_t end = backend.clockMs + 7200000;
  backend.Add(1, ShopOffer("VideoAds", 0), end);
  backend.Add(2, ShopOffer("DealA", 2), end);
  backend.Add(3, ShopOffer("DealB", 2), end);
  // Three of the six offers get no tile: "VideoAds" despite its valid layout, this one because its
  // layout can't be found, and "Ineligible" because its level condition isn't met.
  nlohmann::json missing = ShopOffer("NoLayout", 0);
  missing["LayoutPath"] = "Layout2D:NotThere";
  backend.Add(4, missing, end);
  backend.Add(5, ShopOffer("Lootbox", 1), end);
  backend.Add(6, ShopOffer("Ineligible", 0, {{"Conditions", {{"MinXpLevel", 99}}}}), end);
  OpenShop();
  // Equal priorities stand in the reverse of the backend's order.
  EXPECT_EQ(OfferTileIds(), (std::vector<std::string>{"Lootbox", "DealB", "DealA"}));
  // The id decides the tile's class: "Lootbox" gets the mystery box tile.
  EXPECT_NE(dynamic_cast<Ovenfly::Shop::CMysteryBoxOffer*>(&OfferTile("Lootbox")), nullptr);
  ExpectShownTilesPacked(3);
  // The content no longer fits: the shop glides to its left end, the offers.
  SShopScroll& scroll = *shop->GetScroll();
  EXPECT_LT(scroll.minimum, scroll.maximum);
  EXPECT_FLOAT_EQ(scroll.targetPosition.x, scroll.maximum);
  // Each tile took its offer's price and texts.
  EXPECT_EQ(ShopText(OfferTile("DealA").GetPriceText()), "$product.DealA");

  // An expired tile hides, ends its offer and leaves no gap.
  COfferLayout& middle = OfferTile("DealB");
  // One millisecond in the past is enough. A single update then hides the tile, ends the offer and
  // moves "DealA" from -2.85 to -2.15.
  middle.SetEndTime(backend.clockMs - 1);
  shop->Update(0.016f);
  EXPECT_FALSE(middle.IsShown());
  EXPECT_EQ(backend.wrapper->GetOffers().at(2)->serverState, 2);
  ExpectShownTilesPacked(2);
  // The backend is a local and is destroyed before TearDown, so the shop is closed while it still
  // exists.
  manager->CloseAllDialogs(true, true);
}

TEST_F(ShopDialogTest, AnOfferRemovedWhileItsButtonIsPressedLosesItsTileAndAnUpdateMovesItsEnd)
{
  ShopOnline(true);
  RvsOfflineBackend backend("shop_removal");
  const uint64_t end = backend.clockMs + 7200000;
  backend.Add(1, ShopOffer("First", 1), end);
  backend.Add(2, ShopOffer("Second", 2), end);
  OpenShop();
  Settle();
  COfferLayout& first = OfferTile("First");
  // The centre is copied, because removing the offer below destroys the tile and its button with
  // it.
  const Vector2 at = first.GetBuyButton()->GetCenter();
  ASSERT_TRUE(shop->OnPointerDown({at.x + shop->GetScroll()->offset, at.y}));
  ASSERT_EQ(shop->GetScroll()->pressedButton, first.GetBuyButton());

  backend.Remove(1, "First");
  EXPECT_EQ(OfferTileIds(), std::vector<std::string>{"Second"});
  // Both the scroll and the global pointer referred to the removed tile's button. Left set, the
  // release below would reach a destroyed object.
  EXPECT_EQ(shop->GetScroll()->pressedButton, nullptr);
  EXPECT_EQ(Ovenfly::g_pPressedButton, nullptr);
  ExpectShownTilesPacked(1);
  shop->OnPointerUp({at.x + shop->GetScroll()->offset, at.y});
  EXPECT_TRUE(store.products.empty());

  // An update hands the tile its new end, and the countdown runs again.
  COfferLayout& second = OfferTile("Second");
  // An end of 0 lies in the past, so the timer counts as expired, and the update has to revive it
  // rather than merely prolong it.
  second.SetEndTime(0);
  ASSERT_TRUE(second.GetTimer()->HasExpired());
  const uint64_t later = backend.clockMs + 2 * 86400000ull;
  backend.wrapper->OnServerOfferUpdated(
      RvsOfferRecord(backend.wrapper->GetManager(), 2, ShopOffer("Second", 2), later).get(), false);
  EXPECT_EQ(second.GetEndTime(), later);
  EXPECT_FALSE(second.GetTimer()->HasExpired());

  // The tile buys its offer's product.
  Settle();
  const Vector2 buy = second.GetBuyButton()->GetCenter();
  const Vector2 shown{buy.x + shop->GetScroll()->offset, buy.y};
  EXPECT_TRUE(shop->OnPointerDown(shown));
  EXPECT_TRUE(shop->OnPointerUp(shown));
  EXPECT_EQ(store.products, std::vector<std::string>{"product.Second"});

  // The closed shop is unloaded with its tiles, and hears no more.
  manager->CloseAllDialogs(true, true);
  EXPECT_TRUE(shop->GetOfferTiles().empty());
  // A removal after closing must not reach the shop, whose tiles are already gone.
  backend.Remove(2, "Second");
}

TEST_F(ShopDialogTest, ThePromotionTileOnlyOpensItsPageAndOnlyWhileNotInstalled)
{
  ShopOnline(true);
  RvsOfflineBackend backend("shop_promotion");
  // The link is stored under the running build's store name, so the offer has an address for
  // whichever store that is.
  const nlohmann::json link = {{Ovenfly::GetStoreName(), "https://example.org/partner"}};
  backend.Add(1, ShopOffer("CB_Promo", 1, {{"AppPromotion", {{"WebLink", link}, {"NotInstalled", true}}}}),
              backend.clockMs + 7200000);
  OpenShop();
  Settle();
  ASSERT_EQ(OfferTileIds(), std::vector<std::string>{"CB_Promo"});
  COfferLayout& promo = OfferTile("CB_Promo");
  ASSERT_NE(dynamic_cast<Ovenfly::Shop::CBPromoOffer*>(&promo), nullptr);
  // Headless, an opened address is only logged.
  Platform::System::SetUrlOpener("");
  LogLines().clear();
  // The sink is a plain function without captures, so the lines go into a shared list, which is
  // cleared first to drop what earlier tests left there.
  Platform::System::SetLogSink([](const char* line) { LogLines().push_back(line); });
  // Called directly, without a tap. The first call finds the app not installed and opens the page.
  // The second, after the flag is turned off, must open nothing, so exactly one line is expected.
  promo.Buy();
  backend.wrapper->GetOffers().front()->descriptor.AppPromotion.NotInstalled = false;
  promo.Buy();
  // The sink and the opener are global and go back to their defaults before any check.
  Platform::System::SetLogSink(nullptr);
  Platform::System::SetUrlOpener(std::nullopt);
  size_t opened = 0;
  for (const std::string& line : LogLines())
    opened += line.find("https://example.org/partner") != std::string::npos;
  EXPECT_EQ(opened, 1u);
  EXPECT_TRUE(store.products.empty());
  manager->CloseAllDialogs(true, true);
}

} // namespace
