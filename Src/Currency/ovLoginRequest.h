#pragma once
#include "Src/Currency/ovRequest.h"

#include <cstdint>
#include <string>

namespace Ovenfly {
class ICurrencyAccount;
}

namespace Ovenfly::Currency {

// Opens a session for a player set up on the server and takes the account's
// mode, flags and notifications from the answer. Never stored.
class LoginRequest : public Request {
public:
  explicit LoginRequest(ICurrencyManager* owner);

  void Send(const currency::RefOrString& token) override;
  void Cancel(int reason) override;
  void OnSuccess() override;
  void OnFailure(int32_t status) override;
  void Retry() override;

  // The player id part of a token's text; empty when it has none.
  static std::string PlayerIdOf(const std::string& token);

  bool m_bListenersTold = false;

private:
  void TellListeners(int32_t status);
  // The server's copy of the save and its player token; true when the copy
  // replaced the records.
  bool TakeSavesAndToken(ICurrencyAccount& manager);
  void ReadNotifications();
};

} // namespace Ovenfly::Currency
