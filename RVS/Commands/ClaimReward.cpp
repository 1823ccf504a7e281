/*
 * Copies the queued rewards into a fresh body, leaving the queue as it was.
 */
#include "RVS/Commands/ClaimReward.h"

namespace RVS::Commands {

nlohmann::json& ClaimReward::GetBody()
{
  nlohmann::json& body = BaseCommand::GetBody();
  body["rewards"] = m_rewards;
  return body;
}

} // namespace RVS::Commands
