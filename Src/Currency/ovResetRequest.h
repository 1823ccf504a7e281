#pragma once
#include "Src/Currency/ovRequest.h"

#include <cstdint>
#include <string>

namespace Ovenfly::Currency {

// Tells the server the player reset the game; kept across restarts.
class ResetRequest : public Request {
public:
  explicit ResetRequest(ICurrencyManager* owner);

  void Send(const currency::RefOrString& token) override;
  void Cancel(int reason) override;
  void OnSuccess() override;
  void OnFailure(int32_t status) override;
  bool IsRestorable() const override { return true; }
  void Retry() override;
};

} // namespace Ovenfly::Currency
