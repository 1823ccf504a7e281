#pragma once
#include <string>

namespace Ovenfly {

// What the store wrappers need of the billing handler. Its completions come
// on platform threads and reach the game through the pending-call queue.
class IBillingHandler {
public:
  virtual ~IBillingHandler() = default;
  virtual void AddProduct(const std::string& productId, const std::string& defaultPrice, int coinTier, int gemTier,
                          int offerValue) = 0;
  virtual std::string GetProductPrice(const std::string& productId) = 0;
  virtual void Purchase(const std::string& productId) = 0;
  virtual void RequestListing() = 0;
  virtual bool IsReady() const = 0;
};

} // namespace Ovenfly
