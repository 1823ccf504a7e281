#pragma once
#include "Src/Currency/ovRequest.h"

namespace Ovenfly::Currency {

// Asks the wallet server for a new player; retried until it succeeds or the
// queue is cleared.
class CreateRequest : public Request {
public:
  explicit CreateRequest(ICurrencyManager* owner);

  void Send(const currency::RefOrString& token) override;
  void OnSuccess() override;
  void OnFailure(int32_t status) override;
  void Retry() override;
};

} // namespace Ovenfly::Currency
