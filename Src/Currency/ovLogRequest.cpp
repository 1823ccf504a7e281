/*
 * Uploads one text as a log and keeps trying: a passing failure, an expired session or a cancel
 * leads to Retry, which queues a copy with the same text, priority and storage index.
 */
#include "Src/Currency/ovLogRequest.h"

#include "Currency/Client.h"
#include "Currency/RefOrString.h"
#include "Currency/Status.h"
#include "Src/Currency/ovAccountRequest.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovICurrencyManager.h"
#include "Src/Game/ovFormat.h"

#include <utility>

namespace Ovenfly::Currency {

LogRequest::LogRequest(ICurrencyManager* owner, std::string text) : Request(owner, kRequestLog), m_sText(std::move(text)) {}

void LogRequest::Send(const currency::RefOrString& token)
{
  // One object uploads at most once; a repeat goes through the fresh copy that Retry makes.
  if (m_bSent)
    return;
  m_bSent = true;
  m_sRequestId = m_pOwner->GetClient().Log(token, m_sText);
  LogSent();
  std::string total;
  FormatString(total, "Total : %zuB", m_sText.size());
  LogDetail(total);
}

void LogRequest::OnFailure(int32_t status)
{
  LogFailure(*this, status);
  switch (status) {
  case currency::kStatusAgain:
  case currency::kStatusCanceled:
  case currency::kStatusOverloaded:
  case currency::kStatusTimeout: Retry(); return;
  case currency::kStatusExpired:
    if (m_pOwner)
      m_pOwner->DropSession();
    Retry();
    return;
  // Any other status ends the upload without a copy.
  default: return;
  }
}

void LogRequest::Cancel(int reason)
{
  Request::Cancel(reason);
  Retry();
}

void LogRequest::Retry()
{
  if (!m_pOwner)
    return;
  // The copy takes over the stored record, so the text is kept once.
  LogRequest* copy = NextAttempt<LogRequest>(*this, m_sText);
  // This object is left with -1, so it no longer refers to the record that the copy now holds.
  copy->m_iStorageIndex = std::exchange(m_iStorageIndex, -1);
  copy->m_iPriority = m_iPriority;
  m_pOwner->GetRequestQueue().Requeue(copy);
}

} // namespace Ovenfly::Currency
