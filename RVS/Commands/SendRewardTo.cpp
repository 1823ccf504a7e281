/*
 * Adds the reward to the shared request body, and the target id when its kind has a key.
 */
#include "RVS/Commands/SendRewardTo.h"

#include "RVS/Commands/IdKind.h"

namespace RVS::Commands {

nlohmann::json& SendRewardTo::GetBody()
{
  nlohmann::json& body = BaseCommand::GetBody();
  if (const char* key = IdKindKey(m_idKind, true))
    body[key] = m_targetId;
  body["reward"] = m_reward;
  return body;
}

} // namespace RVS::Commands
