/*
 * Gives an answer at most one outcome: a content list with a new id is parsed, a lone open-session
 * answer reports the content as up to date, and otherwise a new bare "cid" reports changed
 * content.
 */
#include "RVS/Modules/DLC.h"

#include "RVS/Commands/OpenSession.h"
#include "RVS/Context/DLC.h"
#include "RVS/Utils/ResponseData.h"

#include <nlohmann/json.hpp>

namespace RVS::Modules {

void DLC::OnResponse(Utils::ResponseData& answer)
{
  auto* context = dynamic_cast<Context::DLC*>(GetDLC());
  const nlohmann::json& data = answer.data;
  if (!context || !data.is_object())
    return;
  if (data.contains("dlc") && !data["dlc"].is_null()) {
    const nlohmann::json& list = data["dlc"];
    const nlohmann::json cid = list.is_object() ? list.value("cid", nlohmann::json()) : nlohmann::json();
    // A list whose id the context already has falls through to the checks below.
    if (cid.is_string() && cid.get_ref<const std::string&>() != context->GetContentId()) {
      lastContentId = cid.get<std::string>();
      context->ParseDLC(list, false);
      return;
    }
  }
  // Looked up at each answer rather than kept: the manager may drop the
  // command first when it goes.
  const Commands::BaseCommand* openSession = GetManager() ? GetManager()->GetCommand<Commands::OpenSession>() : nullptr;
  if (answer.owner && answer.commandResults.is_array() && answer.commandResults.size() == 1 &&
      !answer.commands.empty() && answer.commands.front() == openSession) {
    upToDateListeners.Notify(context);
    return;
  }
  // Compared with the last id noted here, not the context's: from an empty start, "a", "a", "b"
  // notifies twice.
  if (data.contains("cid") && data["cid"].is_string() && data["cid"].get_ref<const std::string&>() != lastContentId) {
    lastContentId = data["cid"].get<std::string>();
    contentChangedListeners.Notify(context);
  }
}

} // namespace RVS::Modules
