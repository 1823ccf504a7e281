#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Store/LocalStore.h"
#include "Platform/Store/TransactionId.h"

// The engine's store layer over the local store. It is called on the game
// thread; store answers are handed back through the result poster and reach
// the current handler on the thread that runs the posted calls (the game
// thread), so the product map, the formatter and the handler's tables are
// only ever touched there.
namespace Zarn::BillingImpl {

// One product listing, shared by the product map and whoever keeps it.
using ListingRef = std::shared_ptr<const Platform::Store::ProductListing>;

struct SPurchaseInfo {
  std::string productId;
  std::string receipt;
  Platform::Store::TransactionId transactionId;

  // A product id the product map holds.
  bool IsKnownProduct() const;
  // The transaction GUID in braces.
  std::string GetTransactionIdText() const;
  const std::string& GetReceiptText() const { return receipt; }
};

class HandlerInterface {
public:
  // A handler going away stops being the current one.
  virtual ~HandlerInterface();
  virtual void RequestListing() {}
  // The listings found among those asked for; count is their number.
  virtual void OnListingReceived(const ListingRef* /*listings*/, int /*count*/) {}
  virtual void OnPurchaseSucceeded(SPurchaseInfo /*purchase*/) {}
  virtual void OnPurchaseDelivered(int /*value*/) {}
  virtual void OnPurchaseFailed(const char* /*message*/) {}
  virtual void OnPurchaseCancelled() {}
};

// Game thread. Results arriving while there is none are dropped.
inline HandlerInterface* CurrentHandler = nullptr;

// The store the layer speaks to; without one, listings fail and purchases
// cannot start.
void SetStore(std::shared_ptr<Platform::Store::LocalStore> store);
// Hands a store answer to the game thread; without one, answers are dropped.
void SetResultPoster(std::function<void(std::function<void()>)> poster);

void RequestListing(const std::vector<std::string>& productIds);
// False when the listing has no product id.
bool StartPurchase(const ListingRef& listing);
void ReportFulfillment(const SPurchaseInfo& purchase);
// The store's paid purchases not yet fulfilled, oldest first; none without
// a store.
std::vector<SPurchaseInfo> GetOpenPurchases();

ListingRef FindListing(const std::string& productId);
std::string GetListingProductId(const ListingRef& listing);
// The listing's price through FormatPrice.
std::string GetListingPrice(const ListingRef& listing);
// As listed until a listing with a currency arrived, and for a text that is
// not a number.
std::string FormatPrice(const std::string& text);

// Forgets the listings and the formatter (tests start afresh with it).
void ForgetListings();

} // namespace Zarn::BillingImpl
