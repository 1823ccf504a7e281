#pragma once
#include "Currency/Json/Builder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Ovenfly {
class ICurrencyManager;
}

namespace Ovenfly::Currency {

class CommandRequest;
class RequestDelegate;

// Writes a command's fields as one JSON object, in the order they are added,
// and makes the request with the options set on it.
class CommandBuilder : public json::StringBuilder {
public:
  CommandBuilder();

  CommandBuilder& AddInt(std::string_view key, int32_t value);
  CommandBuilder& AddDouble(std::string_view key, double value);
  CommandBuilder& AddString(std::string_view key, std::string_view value);
  // An array of numbers.
  CommandBuilder& AddIntList(std::string_view key, const std::vector<int32_t>& values);

  // A new request, owned by the caller.
  CommandRequest* Build(ICurrencyManager* manager);

  bool IsFirstField() const { return m_root.IsFirst(); }

  std::string m_sCommandName;
  RequestDelegate* m_pDelegate = nullptr;
  int32_t m_iAttemptLimit = -1;
  bool m_bReported = false;
  bool m_bRestorable = false;

private:
  json::Builder m_writer{*this};
  json::Builder::Scope m_root{m_writer, json::Builder::Scope::kObject};
  bool m_bOpen = true;
};

} // namespace Ovenfly::Currency
