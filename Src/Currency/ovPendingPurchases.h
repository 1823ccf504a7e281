#pragma once
#include <string>
#include <vector>

namespace Ovenfly::Currency {

// A store purchase the game left to the wallet server: kept in the local
// settings until the wallet manager has finished it, so that a restart
// between the store's answer and the next login loses nothing.
struct SPendingPurchase {
  std::string transactionId;
  int coins = 0;
  int gems = 0;
  int kind = 0;
};

// Appends the purchase; one whose id is empty or could break the stored list
// is refused with a log line.
void KeepPendingPurchase(const SPendingPurchase& purchase);
// In hand-over order; damaged entries are skipped with a log line.
std::vector<SPendingPurchase> LoadPendingPurchases();
// Empties the list.
void ClearPendingPurchases();

} // namespace Ovenfly::Currency
