#pragma once
#include "Src/Currency/ovRequest.h"

#include <cstdint>
#include <string>

namespace Ovenfly::Currency {

// Asks the server for the player's pending rewards after a login in active
// mode. Never stored.
class RewardRequest : public Request {
public:
  explicit RewardRequest(ICurrencyManager* owner);

  void Send(const currency::RefOrString& token) override;
  void OnSuccess() override;
  void OnFailure(int32_t status) override;
  void Retry() override;
};

} // namespace Ovenfly::Currency
