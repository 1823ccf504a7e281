/*
 * Writes the ids under their kind's key; a kind without one, such as the initial 7, sends none.
 */
#include "RVS/Commands/GetFriends.h"

#include "RVS/Commands/IdKind.h"

namespace RVS::Commands {

nlohmann::json& GetFriends::GetBody()
{
  nlohmann::json& body = BaseCommand::GetBody();
  if (const char* key = IdKindKey(m_idKind, false))
    body[key] = m_ids;
  if (m_sendFlags)
    body["flags"] = m_flags;
  return body;
}

} // namespace RVS::Commands
