/*
 * Requests a new player and passes the token from the answer to the manager; a failure of any
 * status queues another try.
 */
#include "Src/Currency/ovCreateRequest.h"

#include "Currency/Client.h"
#include "Currency/Status.h"
#include "Src/Currency/ovICurrencyManager.h"
#include "Src/Currency/ovRequestQueue.h"

#include <string>

namespace Ovenfly::Currency {

CreateRequest::CreateRequest(ICurrencyManager* owner) : Request(owner, kRequestCreate) { m_iPriority = 80; }

void CreateRequest::Send(const currency::RefOrString& /*token*/)
{
  m_sRequestId = m_pOwner->GetClient().Create();
  m_bSent = true;
  LogSent();
}

void CreateRequest::OnSuccess()
{
  LogSucceeded();
  // The id kept by Send finds this request's own answer in the client.
  m_pOwner->OnPlayerCreated(m_pOwner->GetClient().GetPlayerToken(m_sRequestId));
}

void CreateRequest::OnFailure(int32_t status)
{
  LogFailed(std::string(currency::StatusName(status)).c_str());
  Retry();
}

void CreateRequest::Retry()
{
  // A fresh object starts unsent, while the attempt count and the reported flag carry over. No
  // limit is checked here.
  auto* copy = new CreateRequest(m_pOwner);
  copy->m_iAttempt = m_iAttempt + 1;
  copy->m_bReported = m_bReported;
  m_pOwner->GetRequestQueue().Requeue(copy);
}

} // namespace Ovenfly::Currency
