/*
 * Carries the shop's purchases and prices to the store behind IShopStore. The buying functions run
 * the online test first and reach the store when it passes; a failure opens the wallet's
 * no-internet dialog instead.
 */
#include "Src/Dialogs/Shop/ovShopPurchase.h"

#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"
#include "Src/Game/ovBillingHandler.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovStore.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"

namespace Ovenfly::Shop {

namespace {

class CBillingStore final : public IShopStore {
public:
  void BuyPack(int kind, int tier) override
  {
    // Other kinds, OfferPack among them, buy nothing here: offers are bought by product id.
    if (kind == CoinPack)
      CBillingHandler::GetInstance().PurchaseCoins(tier);
    else if (kind == GemPack)
      CBillingHandler::GetInstance().PurchaseGems(tier);
  }
  void BuyProduct(const std::string& productId) override { PurchaseProduct(productId); }
  // The qualified name is needed: a bare GetProductPrice would find this method and call itself.
  std::string GetProductPrice(const std::string& productId) override { return Ovenfly::GetProductPrice(productId); }
  void RequestListing() override { RequestProductListing(); }
};

// Not owned: a store set here must outlive its use or be replaced with null first.
IShopStore* g_pShopStore = nullptr;

} // namespace

IShopStore& GetShopStore()
{
  static CBillingStore billing;
  return g_pShopStore ? *g_pShopStore : billing;
}

void SetShopStore(IShopStore* store) { g_pShopStore = store; }

bool PassesOnlineTest(const IWalletDialogHost& wallet)
{
  if (!IsNetworkAvailable() || !wallet.IsHostReachable())
    return false;
  // A probe time of exactly kSlowProbeMs still passes.
  return !wallet.IsPingLimitOn() || wallet.GetBestProbeTime() <= IWalletDialogHost::kSlowProbeMs;
}

bool BuyPackOnline(IWalletDialogHost& wallet, int kind, int tier)
{
  if (!PassesOnlineTest(wallet)) {
    wallet.ShowNoInternetDialog(nullptr);
    return false;
  }
  GetShopStore().BuyPack(kind, tier);
  // True means the request was handed to the store, not that the purchase went through.
  return true;
}

void BuyOfferProduct(IWalletDialogHost& wallet, const RVSWrapper::SOffer* offer)
{
  if (!offer)
    return;
  if (!PassesOnlineTest(wallet)) {
    wallet.ShowNoInternetDialog(nullptr);
    return;
  }
  GetShopStore().BuyProduct(offer->descriptor.ProductID);
}

bool ShowsPlainText(const Ulmara::Layout::IObject* object)
{
  // The cast of a null object gives null, so callers may pass a text that was not found.
  const auto* text = dynamic_cast<const Ulmara::Layout::CTextObject*>(object);
  const Ulmara::Layout::ITextSource* source = text ? text->GetTextSource() : nullptr;
  return source && source->GetTypeID() == Ulmara::Layout::ITextSource::TYPE_PLAIN;
}

void SetOfferPriceText(Ulmara::Layout::IObject* text, const RVSWrapper::SOffer* offer)
{
  if (!offer || !ShowsPlainText(text))
    return;
  const std::string& product = offer->descriptor.ProductID;
  const std::string price = product.empty() ? offer->descriptor.Price : GetShopStore().GetProductPrice(product);
  SetPlainText(text, price.c_str());
}

} // namespace Ovenfly::Shop
