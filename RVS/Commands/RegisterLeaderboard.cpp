/*
 * Listens to its own success answers and marks the limited leaderboard they name as registered.
 * Answers that name no known limited leaderboard change nothing.
 */
#include "RVS/Commands/RegisterLeaderboard.h"

#include "Platform/System/Log.h"
#include "RVS/Context/Leaderboard.h"
#include "RVS/Modules/BaseModule.h"
#include "RVS/Modules/LeaderboardI.h"
#include "RVS/Utils/ResponseData.h"

namespace RVS::Commands {

void RegisterLeaderboard::Init(const Object* other)
{
  BaseCommand::Init(other);
  // The module is looked up at each answer rather than kept: the manager
  // may drop it first when it goes.
  if (!m_listening && GetManager()) {
    // Keeps a repeated Init from adding a second listener. While there is no manager the flag
    // stays false, so a later Init can still add it.
    m_listening = true;
    successListeners.Add([this](Utils::ResponseData* answer) { OnRegistered(*answer); });
  }
}

void RegisterLeaderboard::OnRegistered(Utils::ResponseData& answer)
{
  const nlohmann::json& result = answer.GetCommandResult();
  // The object check comes first because the key lookups after it need an object.
  if (!result.is_object() || !result.contains("lid") || result["lid"].is_null())
    return;
  if (!result["lid"].is_string()) {
    Platform::System::LogTagged("RVS", "RegisterLeaderboard: \"lid\" of another type is ignored");
    return;
  }
  auto* module = GetManager() ? GetManager()->GetModule<Modules::LeaderboardI>() : nullptr;
  Context::Leaderboard* record = module ? module->FindLeaderboard(result["lid"].get<std::string>()) : nullptr;
  // The cast gives null for a missing record as well as for another kind of leaderboard.
  if (auto* limited = dynamic_cast<Context::LimitedLeaderboard*>(record))
    limited->registered = true;
}

} // namespace RVS::Commands
