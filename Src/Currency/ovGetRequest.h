#pragma once
#include "Src/Currency/ovRequest.h"

#include <string>
#include <vector>

namespace Ovenfly::Currency {

// Fetches the player's state as the server keeps it. A cancelled GET
// ignores its answer.
class GetRequest : public Request {
public:
  GetRequest(ICurrencyManager* owner, bool reload, std::vector<std::string> keys);

  void Cancel(int reason) override;

  // Empty: every value.
  std::vector<std::string> m_keys;
  bool m_bReload;
  bool m_bCancelled = false;
};

} // namespace Ovenfly::Currency
