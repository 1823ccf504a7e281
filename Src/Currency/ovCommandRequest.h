#pragma once
#include "Src/Currency/ovRequest.h"

#include <string>

namespace Ovenfly::Currency {

// A named command with its JSON fields; the one kind that is restorable only
// when its creator asks. The "extra" values of its answer go to the manager
// by command name and key.
class CommandRequest : public Request {
public:
  CommandRequest(ICurrencyManager* owner, std::string name, std::string fields);

  void Send(const currency::RefOrString& token) override;
  void OnSuccess() override;
  void OnFailure(int32_t status) override;
  bool IsRestorable() const override { return m_bRestorable; }
  void Retry() override;
  std::string Serialize() const override;
  bool Restore(const std::string& payload) override;

  // Files each value of an extra answer under the command's name.
  void StoreExtra(const std::string& extra) const;

  bool m_bRestorable = false;
  std::string m_sCommandName;
  // The JSON object, or empty for a command without fields.
  std::string m_sFields;

private:
  void TellFailure(bool willRetry);
};

} // namespace Ovenfly::Currency
