#pragma once
#include "Src/Currency/ovRequest.h"

#include <string>

namespace Ovenfly::Currency {

// Tells the server the player reset the game; kept across restarts.
class ResetRequest : public Request {
public:
  explicit ResetRequest(ICurrencyManager* owner);

  void Send(const std::string& token) override;
  bool IsRestorable() const override { return true; }
};

} // namespace Ovenfly::Currency
