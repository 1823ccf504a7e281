/*
 * Builds a record from each element of the answer's "warn" array, logs its message and then
 * notifies the listeners.
 */
#include "RVS/Modules/Warning.h"

#include "RVS/Context/Warning.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/ResponseData.h"

#include <nlohmann/json.hpp>

namespace RVS::Modules {

void Warning::OnResponse(Utils::ResponseData& answer)
{
  const nlohmann::json& data = answer.data;
  if (!data.is_object() || !data.contains("warn") || !data["warn"].is_array())
    return;
  for (const nlohmann::json& element : data["warn"]) {
    std::unique_ptr<Context::Warning> warning = Context::BuildRecord<Context::Warning>("warning", this, element);
    // An element that yields no record is passed over, and the ones after it are still told.
    if (!warning)
      continue;
    Utils::LogThrough(*this, Utils::kWarning, "Modules::Warning('<red>%s</>')", warning->message.c_str());
    warningListeners.Notify(warning.get());
  }
}

} // namespace RVS::Modules
