#include "Src/Currency/ovCommandRequest.h"

#include "Currency/Client.h"
#include "Currency/RefOrString.h"
#include "Src/Currency/ovICurrencyManager.h"

namespace Ovenfly::Currency {

CommandRequest::CommandRequest(ICurrencyManager* owner, std::string name, std::string fields)
    : Request(owner, kRequestCommand), m_sCommandName(std::move(name)), m_sFields(std::move(fields))
{
  m_iPriority = 30;
}

void CommandRequest::Send(const std::string& token)
{
  if (m_bSent)
    return;
  m_bSent = true;
  // Without a session the request keeps no id and its cycle drops it.
  if (m_pOwner->GetSessionToken().empty())
    return;
  currency::Client& client = m_pOwner->GetClient();
  const currency::RefOrString session(token);
  m_sRequestId = m_sFields.empty() ? client.Custom(session, m_sCommandName)
                                   : client.Custom(session, m_sCommandName, m_sFields);
  LogSent();
  LogDetail(m_sCommandName);
  LogDetail(m_sFields);
}

std::string CommandRequest::Serialize() const
{
  return m_sCommandName.empty() ? std::string() : m_sCommandName + ";" + m_sFields;
}

bool CommandRequest::Restore(const std::string& payload)
{
  const size_t semicolon = payload.find(';');
  if (semicolon == std::string::npos || semicolon == 0)
    return false;
  m_sCommandName = payload.substr(0, semicolon);
  m_sFields = payload.substr(semicolon + 1);
  return true;
}

} // namespace Ovenfly::Currency
