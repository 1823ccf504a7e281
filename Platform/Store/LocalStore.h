#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Store/TransactionId.h"
#include "Platform/System/ThreadPool.h"

namespace Platform::Store {

struct ProductListing {
  std::string productId;
  // As the catalogue lists it.
  std::string price;
};

// All listings of the application. A load that failed has an error and
// nothing else.
struct ListingInformation {
  std::string error;
  std::string market;
  std::string currency;
  std::vector<ProductListing> listings;
};

enum class PurchaseStatus { Succeeded = 0, AlreadyPurchased = 1, NotFulfilled = 2, NotPurchased = 3 };

// A purchase that failed has an error, the store's message, and nothing
// else; otherwise the status, with the receipt and transaction of a
// purchase that was paid for (Succeeded, NotFulfilled).
struct PurchaseResults {
  std::string error;
  PurchaseStatus status = PurchaseStatus::NotPurchased;
  std::string receipt;
  TransactionId transactionId;
};

// A store on this machine: listings and purchase outcomes come from a
// catalogue file, and paid purchases stay open, in "store-purchases" in the
// data folder, until their fulfilment is reported. A product with an open
// purchase is not sold again: buying it answers NotFulfilled with that
// purchase. Every operation runs in turn on the store's own worker thread,
// and its answer is given there.
class LocalStore {
public:
  // askPlayer: a purchase first asks the player to buy or cancel (a message
  // box); otherwise it ends as the catalogue says.
  LocalStore(std::string cataloguePath, bool askPlayer);
  // Finishes the operations already asked for.
  ~LocalStore();

  LocalStore(const LocalStore&) = delete;
  LocalStore& operator=(const LocalStore&) = delete;

  void LoadListingInformation(std::function<void(ListingInformation)> done);
  void RequestProductPurchase(std::string productId, std::function<void(PurchaseResults)> done);
  // An empty product id matches the transaction of any product. done (may
  // be empty) hears whether an open purchase was fulfilled.
  void ReportConsumableFulfillment(std::string productId, TransactionId transactionId,
                                   std::function<void(bool fulfilled)> done);

  // The purchases still open, oldest first.
  struct OpenPurchase {
    std::string productId;
    TransactionId transactionId;
    std::string receipt;
  };
  static std::vector<OpenPurchase> ReadOpenPurchases();
  // Whether an operation of any store is asked for and not yet answered.
  static bool HasOperationsInFlight();

private:
  PurchaseResults Purchase(const std::string& productId);
  bool Fulfil(const std::string& productId, const TransactionId& transactionId);

  const std::string m_cataloguePath;
  const bool m_askPlayer;
  System::ThreadPool m_worker{1};
};

} // namespace Platform::Store
