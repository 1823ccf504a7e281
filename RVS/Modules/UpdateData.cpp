/*
 * Walks the command results in order and hands each "ud" object first to the registered blobs,
 * then to the listener, which therefore finds the blobs already updated.
 */
#include "RVS/Modules/UpdateData.h"

#include "RVS/Context/Blob.h"
#include "RVS/Context/SessionI.h"
#include "RVS/Context/Settings.h"
#include "RVS/ManagerListener.h"
#include "RVS/Utils/ResponseData.h"

#include <nlohmann/json.hpp>

namespace RVS::Modules {

void UpdateData::OnResponse(Utils::ResponseData& answer)
{
  if (!answer.commandResults.is_array())
    return;
  for (size_t i = 0; i < answer.commandResults.size(); ++i) {
    const nlohmann::json& result = answer.GetCommandResult(int64_t(i));
    if (!result.contains("ud") || !result["ud"].is_object())
      continue;
    const nlohmann::json& update = result["ud"];
    if (update.contains("blobs") && update["blobs"].is_object() && GetSettings()) {
      const nlohmann::json& blobs = update["blobs"];
      // A registered blob the answer leaves out is emptied.
      for (const auto& [name, blob] : GetSettings()->GetBlobs())
        blob->Uncompress(blobs.value(name, nlohmann::json()), false);
    }
    const std::string sessionId = GetSession() ? GetSession()->GetData().GetSessionId() : std::string();
    // The id is remembered per "ud", not per answer: with two of them in a new session, the first
    // reports a change and the second does not.
    const bool changed = sessionId != lastSessionId;
    lastSessionId = sessionId;
    // Results and commands are paired by index; a result beyond the command list comes with a null
    // command.
    if (GetListener())
      GetListener()->OnUpdateData(i < answer.commands.size() ? answer.commands[i] : nullptr, update, changed);
  }
}

} // namespace RVS::Modules
