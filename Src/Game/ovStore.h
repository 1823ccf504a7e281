#pragma once
#include <functional>
#include <memory>
#include <string>

namespace Ovenfly {

class IBillingHandler;

// Makes the one billing handler on the first store call that needs it.
// Replacing the maker drops the handler made so far.
void SetBillingHandlerMaker(std::function<std::unique_ptr<IBillingHandler>()> maker);

// Game thread. Without a maker these do nothing, and the price is "".
void AddStoreProduct(const std::string& productId, const std::string& defaultPrice, int coinTier, int gemTier,
                     int offerValue);
std::string GetProductPrice(const std::string& productId);
void PurchaseProduct(const std::string& productId);
void RequestProductListing();
// Only once the game data is initialised and the handler is ready.
bool IsStoreReady();

} // namespace Ovenfly
