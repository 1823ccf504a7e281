/*
 * Checks the helpers that turn an offer into what the shop shows and buys. Phrases are filled with
 * the offer's numbers, layout objects take visibility and text from the offer by their metadata
 * key, and a price comes from the store or from the offer itself. Buying goes through a fake store
 * that notes product ids and a fake wallet that counts the no-internet notices. The store and the
 * connection profile are set for the whole process, so the purchase fixture resets both.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Framework/Layout/ulProperty.h"
#include "Framework/Layout/ulPropertyCollection.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Platform/System/Connectivity.h"
#include "Src/Dialogs/Shop/ovOfferMetaData.h"
#include "Src/Dialogs/Shop/ovShopPurchase.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Tests/Ovenfly/WalletDialogsSupport.h"

namespace {

using Ovenfly::RVSWrapper::SOffer;
namespace L = Ulmara::Layout;

TEST(ShopOfferPhrase, FillsItsPlaceholdersOnlyWithEnoughNumbers)
{
  // Numbers beyond the placeholders are ignored, while too few leave the entire phrase as written.
  // In "100%% sure, %%d stays, %d left" the pair %% becomes a percent sign first, so the d after
  // it takes no number and the 4 goes to the last placeholder.
  const struct {
    const char* phrase;
    std::vector<int32_t> numbers;
    const char* shown;
  } cases[] = {{"%d coins and %d gems", {5, 7, 9}, "5 coins and 7 gems"},
               {"%d coins and %d gems", {5}, "%d coins and %d gems"},
               {"%d%% off %s", {30}, "30% off %s"},
               {"%d%% OFF", {50}, "50% OFF"},
               {"100%% sure, %%d stays, %d left", {4}, "100% sure, %d stays, 4 left"},
               {"No numbers", {1}, "No numbers"}};
  for (const auto& c : cases)
    EXPECT_EQ(Ovenfly::Shop::FormatOfferPhrase(c.phrase, c.numbers), c.shown) << c.phrase;
}

// A text object carrying its metadata key.
struct ShopOfferText : L::CTextObject {
  explicit ShopOfferText(const char* key, const char* text) : L::CTextObject(nullptr)
  {
    // The key travels as a string property of the object, and this is the only link between the
    // object and the entries of the offer's descriptor.
    auto* property = new L::CStringProperty("ObjectMetaDataKey", L::PROP_STRING);
    property->SetValue(key);
    GetProperties()->AddProperty(property);
    SetTextSource(new L::CPlainText(text));
  }
  // GetText may return null, from which a std::string must not be built.
  std::string Shown() const { return GetText() ? GetText() : ""; }
};

TEST(ShopOfferMetaData, SetsVisibilityAndPlainTextByTheObjectsKey)
{
  SOffer offer(nullptr);
  offer.descriptor.Visibility = {{"Badge", false}, {"Ribbon", true}};
  offer.descriptor.PlainText = {{"Badge", "Only today"}};
  ShopOfferText badge("Badge", "Sale"), ribbon("Ribbon", "Ribbon"), other("Other", "Other"), none("", "None");
  // The ribbon starts hidden, so its being visible afterwards can only come from the offer's
  // entry. The badge goes the opposite way.
  ribbon.SetVisible(false);
  for (L::IObject* object : {static_cast<L::IObject*>(&badge), static_cast<L::IObject*>(&ribbon),
                             static_cast<L::IObject*>(&other), static_cast<L::IObject*>(&none)})
    Ovenfly::Shop::ApplyOfferMetaData(object, &offer);
  EXPECT_FALSE(badge.IsVisible());
  EXPECT_EQ(badge.Shown(), "Only today");
  EXPECT_TRUE(ribbon.IsVisible());
  EXPECT_EQ(ribbon.Shown(), "Ribbon");
  EXPECT_TRUE(other.IsVisible());
  // An object with an empty key matches no entry and keeps its text.
  EXPECT_EQ(none.Shown(), "None");
  // Without an offer nothing changes.
  Ovenfly::Shop::ApplyOfferMetaData(&ribbon, nullptr);
  EXPECT_TRUE(ribbon.IsVisible());
}

class ShopOfferStore : public Ovenfly::Shop::IShopStore {
public:
  void BuyPack(int, int) override {}
  void BuyProduct(const std::string& productId) override { bought.push_back(productId); }
  // Knows a price for "box" alone; other ids get an empty string.
  std::string GetProductPrice(const std::string& productId) override { return productId == "box" ? "$4.49" : ""; }
  void RequestListing() override {}
  std::vector<std::string> bought;
};

class ShopOfferPurchase : public ::testing::Test {
protected:
  void SetUp() override { Ovenfly::Shop::SetShopStore(&store); }
  void TearDown() override
  {
    // The store is a member of this fixture, so the global pointer to it must be cleared before
    // the fixture is destroyed.
    Ovenfly::Shop::SetShopStore(nullptr);
    Platform::System::UnfixInternetConnectionProfile();
  }
  ShopOfferStore store;
  WalletDialogsSupport::FakeWalletHost wallet;
};

TEST_F(ShopOfferPurchase, TheOfferPriceIsTheStoresOrTheOffersOwn)
{
  SOffer offer(nullptr);
  offer.descriptor.ProductID = "box";
  offer.descriptor.Price = "$9.99";
  ShopOfferText price("", "");
  Ovenfly::Shop::SetOfferPriceText(&price, &offer);
  EXPECT_EQ(price.Shown(), "$4.49");
  // With no product id there is nothing to ask the store for, and the offer's own price takes
  // over.
  offer.descriptor.ProductID.clear();
  Ovenfly::Shop::SetOfferPriceText(&price, &offer);
  EXPECT_EQ(price.Shown(), "$9.99");
  // A null offer leaves the text of the previous call in place.
  Ovenfly::Shop::SetOfferPriceText(&price, nullptr);
  EXPECT_EQ(price.Shown(), "$9.99");
}

TEST_F(ShopOfferPurchase, AnOfferIsBoughtOnlyOnlineAndOnlyWithAnOffer)
{
  SOffer offer(nullptr);
  offer.descriptor.ProductID = "box";
  // No profile means offline. The purchase is refused although wallet.reachable is true, and the
  // notice appears instead.
  Platform::System::FixInternetConnectionProfile(std::nullopt);
  wallet.reachable = true;
  Ovenfly::Shop::BuyOfferProduct(wallet, &offer);
  EXPECT_EQ(wallet.noInternetShown, 1);
  EXPECT_TRUE(store.bought.empty());
  Platform::System::FixInternetConnectionProfile(
      Platform::System::ConnectionProfile{Platform::System::NetworkConnectivityLevel::InternetAccess});
  // Online but without an offer, the call does nothing: no purchase, and the notice count is still
  // 1 at the end of the test.
  Ovenfly::Shop::BuyOfferProduct(wallet, nullptr);
  EXPECT_TRUE(store.bought.empty());
  Ovenfly::Shop::BuyOfferProduct(wallet, &offer);
  EXPECT_EQ(store.bought, std::vector<std::string>{"box"});
  EXPECT_EQ(wallet.noInternetShown, 1);
}

} // namespace
