#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Platform::Store {

// What a purchase of a product ends with when the player goes ahead.
enum class PurchaseOutcome { Succeed, Cancel, Fail, NotFulfilled, AlreadyPurchased };

struct CatalogueProduct {
  std::string id;
  // As the market lists it, e.g. "$0.99".
  std::string price;
  PurchaseOutcome outcome = PurchaseOutcome::Succeed;
  // The error a failing purchase reports.
  std::string message;
  // What the store's confirmation calls it ("2,500 coins"); the id when
  // empty. Initialised so that a table of products may leave it out.
  std::string name = {};
};

// The local store's catalogue, a JSON file:
//   {"market": "US", "currency": "USD",
//    "products": [{"id": "...", "name": "...", "price": "$0.99", "outcome": "succeed"}, ...]}
// outcome is "succeed" (the default), "cancel", "fail" (with "message"),
// "notFulfilled" or "alreadyPurchased". An empty currency leaves prices as
// listed.
struct Catalogue {
  std::string market;
  std::string currency;
  std::vector<CatalogueProduct> products;

  const CatalogueProduct* Find(const std::string& id) const;
};

// nullopt with a message naming the file when it cannot be read or is not a
// catalogue; a product without an id or with an unknown outcome makes the
// whole file bad, so a typo never turns into a different purchase.
std::optional<Catalogue> ReadCatalogue(const std::string& path, std::string& error);
std::optional<Catalogue> ParseCatalogue(const std::string& text, std::string& error);

const char* OutcomeName(PurchaseOutcome outcome);

} // namespace Platform::Store
