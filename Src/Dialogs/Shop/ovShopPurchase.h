#pragma once
#include <string>

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {
class IWalletDialogHost;
namespace RVSWrapper {
struct SOffer;
}
} // namespace Ovenfly

namespace Ovenfly::Shop {

// Pack kinds of the shop's tiles.
enum EPackKind : int { CoinPack = 0, GemPack = 1, OfferPack = 2 };

// What buying needs of the store: only the operations the shop uses.
class IShopStore {
public:
  virtual ~IShopStore() = default;
  // Tiers 1 to 5 and 7 are products; the billing handler ignores the others.
  virtual void BuyPack(int kind, int tier) = 0;
  virtual void BuyProduct(const std::string& productId) = 0;
  virtual std::string GetProductPrice(const std::string& productId) = 0;
  virtual void RequestListing() = 0;
};

// The billing handler's store, unless a test put its own in (null returns
// to the billing handler's).
IShopStore& GetShopStore();
void SetShopStore(IShopStore* store);

// Every purchase of the game's dialogs passes here first: the network is
// there, the wallet host is reachable and, with the wallet's ping limit on,
// its best probe time is short enough.
bool PassesOnlineTest(const IWalletDialogHost& wallet);
// Runs the online test; a failed one opens the wallet's no-internet dialog
// and buys nothing.
bool BuyPackOnline(IWalletDialogHost& wallet, int kind, int tier);
// The offer's store product, with the same test; nothing without an offer.
void BuyOfferProduct(IWalletDialogHost& wallet, const RVSWrapper::SOffer* offer);
// A text object whose source is plain text.
bool ShowsPlainText(const Ulmara::Layout::IObject* object);
// The store's price of the offer's product, else the offer's own price
// text; written when the text shows plain text.
void SetOfferPriceText(Ulmara::Layout::IObject* text, const RVSWrapper::SOffer* offer);

} // namespace Ovenfly::Shop
