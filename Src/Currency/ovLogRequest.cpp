#include "Src/Currency/ovLogRequest.h"

#include "Currency/Client.h"
#include "Currency/RefOrString.h"
#include "Src/Currency/ovICurrencyManager.h"
#include "Src/Game/ovFormat.h"

namespace Ovenfly::Currency {

LogRequest::LogRequest(ICurrencyManager* owner, std::string text) : Request(owner, kRequestLog), m_sText(std::move(text)) {}

void LogRequest::Send(const std::string& token)
{
  if (m_bSent)
    return;
  m_bSent = true;
  m_sRequestId = m_pOwner->GetClient().Log(currency::RefOrString(token), m_sText);
  LogSent();
  std::string total;
  FormatString(total, "Total : %zuB", m_sText.size());
  LogDetail(total);
}

} // namespace Ovenfly::Currency
