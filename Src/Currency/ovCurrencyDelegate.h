#pragma once
#include <cstdint>

namespace Ovenfly::Currency {

class GetRequest;

// A listener of the currency manager; every operation is optional.
// Listeners add and remove themselves and are never owned by the manager.
class CurrencyDelegate {
public:
  virtual void OnLoginSucceeded() {}
  virtual void OnLoginFailed(int32_t /*status*/) {}
  virtual void OnLogoutSucceeded() {}
  virtual void OnLogoutFailed(int32_t /*status*/) {}
  virtual void OnSessionCleared() {}
  virtual void OnGetAnswer(GetRequest* /*data*/) {}
  // A store purchase left to the wallet server finished; result 0
  // succeeded, 1 failed, 2 could not be finished.
  virtual void OnPurchaseFinished(int /*coins*/, int /*gems*/, int /*kind*/, int /*result*/) {}
  virtual void OnAnswersArrived() {}
  virtual void OnReset() {}

protected:
  // Listeners are never deleted through this interface.
  ~CurrencyDelegate() = default;
};

} // namespace Ovenfly::Currency
