/*
 * Passes the game's listing and purchase requests to the store and brings the answers back. Store
 * callbacks touch neither the product map nor the handler; they pack what they need into a step
 * for PostToGame, which runs it where those may be used. The store and the poster are read from
 * several threads, so they are copied out under g_setupLock. The handler is looked up when the
 * step runs, so an answer may reach a different one than was current at the request.
 */
#include "ZarN/BillingImpl.h"

#include "Platform/Store/PriceFormatter.h"
#include "Platform/System/Log.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

namespace Zarn::BillingImpl {
namespace {

constexpr const char* kLogTag = "Store";

// Set up before the store is used and read from its worker thread. The
// store comes last, so at exit its worker finishes while the rest is alive.
std::mutex g_setupLock;
std::function<void(std::function<void()>)> g_poster;
std::shared_ptr<Platform::Store::LocalStore> g_store;

// Game thread only.
std::map<std::string, ListingRef> g_productMap;
std::optional<Platform::Store::PriceFormatter> g_formatter;

// Returns a shared copy, so the store stays alive through the caller's use even if SetStore
// replaces it meanwhile.
std::shared_ptr<Platform::Store::LocalStore> Store()
{
  std::lock_guard hold(g_setupLock);
  return g_store;
}

// Any thread: the step runs on the game thread.
void PostToGame(std::function<void()> step)
{
  std::function<void(std::function<void()>)> poster;
  {
    // Only the copy is made under the lock. A poster that runs the step at once may lead back into
    // Store(), which would deadlock on this non-recursive mutex.
    std::lock_guard hold(g_setupLock);
    poster = g_poster;
  }
  if (poster)
    poster(std::move(step));
  else
    Platform::System::LogTagged(kLogTag, "a store answer is dropped: nothing takes answers to the game");
}

// Game thread: the handler current now hears it.
void Tell(const std::function<void(HandlerInterface&)>& report)
{
  if (HandlerInterface* handler = CurrentHandler)
    report(*handler);
  else
    Platform::System::LogTagged(kLogTag, "a store answer is dropped: no handler");
}

// Any thread.
void Report(std::function<void(HandlerInterface&)> report)
{
  PostToGame([report = std::move(report)] { Tell(report); });
}

// The set drops duplicate ids and makes the listings arrive in id order, not in the order asked.
// Ids the store did not list are left out, and the handler is called even when none were found.
void ReportListings(std::set<std::string> requested, Platform::Store::ListingInformation information)
{
  PostToGame([requested = std::move(requested), information = std::move(information)] {
    // An answer without a currency, such as a failed load, keeps the formatter already there.
    if (!information.currency.empty())
      g_formatter.emplace(information.currency, Platform::Store::UserLocaleName());
    std::vector<ListingRef> found;
    for (const std::string& id : requested) {
      auto listing = std::find_if(information.listings.begin(), information.listings.end(),
                                  [&id](const Platform::Store::ProductListing& l) { return l.productId == id; });
      if (listing == information.listings.end())
        continue;
      // An id already mapped keeps its first listing.
      found.push_back(
          g_productMap.emplace(id, std::make_shared<Platform::Store::ProductListing>(*listing)).first->second);
    }
    // Told last, so the handler can already use FindListing and GetListingPrice. The array lives
    // only for this call; a handler that keeps a listing must copy its ListingRef.
    Tell([&found](HandlerInterface& handler) { handler.OnListingReceived(found.data(), int(found.size())); });
  });
}

} // namespace

HandlerInterface::~HandlerInterface()
{
  // Compared first, so destroying an older handler does not unset a newer one.
  if (CurrentHandler == this)
    CurrentHandler = nullptr;
}

bool SPurchaseInfo::IsKnownProduct() const { return !productId.empty() && g_productMap.count(productId) != 0; }

std::string SPurchaseInfo::GetTransactionIdText() const { return transactionId.ToText(); }

void SetStore(std::shared_ptr<Platform::Store::LocalStore> store)
{
  std::lock_guard hold(g_setupLock);
  g_store = std::move(store);
}

void SetResultPoster(std::function<void(std::function<void()>)> poster)
{
  std::lock_guard hold(g_setupLock);
  g_poster = std::move(poster);
}

void RequestListing(const std::vector<std::string>& productIds)
{
  if (productIds.empty())
    return;
  std::set<std::string> requested(productIds.begin(), productIds.end());
  std::shared_ptr<Platform::Store::LocalStore> store = Store();
  // A failed load is reported as nothing found, so the handler may ask again.
  if (!store) {
    Platform::System::LogTagged(kLogTag, "no store to list products");
    ReportListings(std::move(requested), {});
    return;
  }
  store->LoadListingInformation([requested = std::move(requested)](Platform::Store::ListingInformation information) {
    // The error is only logged; the answer still goes on, so the handler hears back.
    if (!information.error.empty())
      Platform::System::LogTagged(kLogTag, "listing failed: %s", information.error.c_str());
    ReportListings(requested, std::move(information));
  });
}

// False means nothing was started and the handler will hear nothing. True means the outcome comes
// through the handler, even when there is no store.
bool StartPurchase(const ListingRef& listing)
{
  const std::string productId = GetListingProductId(listing);
  if (productId.empty())
    return false;
  std::shared_ptr<Platform::Store::LocalStore> store = Store();
  if (!store) {
    Report([](HandlerInterface& handler) { handler.OnPurchaseFailed("No store"); });
    return true;
  }
  store->RequestProductPurchase(productId, [productId](Platform::Store::PurchaseResults results) {
    using Platform::Store::PurchaseStatus;
    // An error wins over whatever the status says. Its text is copied into the step, since results
    // is gone by the time that runs.
    if (!results.error.empty()) {
      Report([error = results.error](HandlerInterface& handler) { handler.OnPurchaseFailed(error.c_str()); });
      return;
    }
    switch (results.status) {
    case PurchaseStatus::Succeeded:
    // Paid for but not fulfilled: handled as a success under its own
    // transaction, so the purchase reaches the game however it got here.
    case PurchaseStatus::NotFulfilled:
      // The product check waits for the posted step because it reads the product map. If the
      // listings were forgotten in the meantime, the purchase is reported as invalid.
      Report([purchase = SPurchaseInfo{productId, results.receipt, results.transactionId}](HandlerInterface& handler) {
        if (purchase.IsKnownProduct())
          handler.OnPurchaseSucceeded(purchase);
        else
          handler.OnPurchaseFailed("Invalid product");
      });
      return;
    case PurchaseStatus::NotPurchased:
      Report([](HandlerInterface& handler) { handler.OnPurchaseCancelled(); });
      return;
    case PurchaseStatus::AlreadyPurchased: break;
    }
    Report([](HandlerInterface& handler) { handler.OnPurchaseFailed("Already Purchased"); });
  });
  return true;
}

void ReportFulfillment(const SPurchaseInfo& purchase)
{
  if (std::shared_ptr<Platform::Store::LocalStore> store = Store())
    store->ReportConsumableFulfillment(purchase.productId, purchase.transactionId, {});
}

// Entries are not checked against the product map, so IsKnownProduct may be false for them, for
// instance before any listing has arrived.
std::vector<SPurchaseInfo> GetOpenPurchases()
{
  std::vector<SPurchaseInfo> open;
  if (!Store())
    return open;
  for (const Platform::Store::LocalStore::OpenPurchase& purchase : Platform::Store::LocalStore::ReadOpenPurchases())
    open.push_back({purchase.productId, purchase.receipt, purchase.transactionId});
  return open;
}

ListingRef FindListing(const std::string& productId)
{
  auto it = g_productMap.find(productId);
  return it == g_productMap.end() ? nullptr : it->second;
}

std::string GetListingProductId(const ListingRef& listing) { return listing ? listing->productId : std::string(); }

std::string GetListingPrice(const ListingRef& listing) { return listing ? FormatPrice(listing->price) : std::string(); }

std::string FormatPrice(const std::string& text)
{
  if (!g_formatter)
    return text;
  return g_formatter->Format(text).value_or(text);
}

// Listings held elsewhere stay valid through their shared references, but IsKnownProduct turns
// false until they are requested again.
void ForgetListings()
{
  g_productMap.clear();
  g_formatter.reset();
}

} // namespace Zarn::BillingImpl
