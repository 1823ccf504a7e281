/*
 * Copies the queued events into a fresh body without emptying the queue.
 */
#include "RVS/Commands/HandleEvent.h"

namespace RVS::Commands {

nlohmann::json& HandleEvent::GetBody()
{
  nlohmann::json& body = BaseCommand::GetBody();
  body["events"] = m_events;
  return body;
}

} // namespace RVS::Commands
