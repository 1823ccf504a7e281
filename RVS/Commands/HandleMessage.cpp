/*
 * Builds the report of a handled message. A button of -1, the initial value, is still sent; only
 * kNoButton omits it.
 */
#include "RVS/Commands/HandleMessage.h"

namespace RVS::Commands {

nlohmann::json& HandleMessage::GetBody()
{
  nlohmann::json& body = BaseCommand::GetBody();
  body["mid"] = m_messageId;
  body["type"] = m_type;
  if (m_button != kNoButton)
    body["btn"] = m_button;
  if (!m_action.empty())
    body["action"] = m_action;
  return body;
}

} // namespace RVS::Commands
