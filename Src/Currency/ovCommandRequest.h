#pragma once
#include "Src/Currency/ovRequest.h"

#include <string>

namespace Ovenfly::Currency {

// A named command with its JSON fields; the one kind that is restorable only
// when its creator asks.
class CommandRequest : public Request {
public:
  CommandRequest(ICurrencyManager* owner, std::string name, std::string fields);

  void Send(const std::string& token) override;
  bool IsRestorable() const override { return m_bRestorable; }
  std::string Serialize() const override;
  bool Restore(const std::string& payload) override;

  bool m_bRestorable = false;
  std::string m_sCommandName;
  // The JSON object, or empty for a command without fields.
  std::string m_sFields;
};

} // namespace Ovenfly::Currency
