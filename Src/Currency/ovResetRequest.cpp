#include "Src/Currency/ovResetRequest.h"

#include "Currency/Client.h"
#include "Currency/RefOrString.h"
#include "Src/Currency/ovICurrencyManager.h"

namespace Ovenfly::Currency {

ResetRequest::ResetRequest(ICurrencyManager* owner) : Request(owner, kRequestReset) { m_iPriority = 50; }

void ResetRequest::Send(const std::string& token)
{
  m_sRequestId = m_pOwner->GetClient().Reset(currency::RefOrString(token));
  m_bSent = true;
  LogSent();
}

} // namespace Ovenfly::Currency
