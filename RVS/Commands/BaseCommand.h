#pragma once
#include "RVS/Object.h"
#include "RVS/Utils/ResponseListener.h"

#include <nlohmann/json.hpp>

#include <string>

namespace RVS::Commands {

// One named operation of the backend protocol. Its answers reach the
// listener lists of its response-listener base.
class BaseCommand : public Object, public Utils::ResponseListener {
public:
  explicit BaseCommand(std::string name);

  // Through the manager; a body that is not an object is taken from GetBody
  // when the command joins its request. True only when this made the
  // session send.
  virtual bool Send(const nlohmann::json* body, bool now);
  virtual bool Send(bool now);
  // The body written afresh.
  virtual nlohmann::json& GetBody();

  const std::string& GetName() const { return m_name; }
  bool AllowsRepeats() const { return m_repeat != 0; }

protected:
  // A command that stands at most once in a request.
  BaseCommand(std::string name, int32_t repeat);

  nlohmann::json m_body = nlohmann::json::object();

private:
  const std::string m_name;
  const int32_t m_repeat;
};

} // namespace RVS::Commands
