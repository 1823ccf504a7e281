/*
 * Puts the current code into a body written afresh on each call.
 */
#include "RVS/Commands/Buy.h"

namespace RVS::Commands {

nlohmann::json& Buy::GetBody()
{
  nlohmann::json& body = BaseCommand::GetBody();
  body["code"] = m_code;
  return body;
}

} // namespace RVS::Commands
