/*
 * Asks the server for pending rewards and only logs the number in the answer; it grants nothing
 * itself. A failure queues a copy when the shared account handler says so.
 */
#include "Src/Currency/ovRewardRequest.h"

#include "Currency/Client.h"
#include "Currency/RefOrString.h"
#include "Currency/Status.h"
#include "Src/Currency/ovAccountRequest.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Game/ovFormat.h"

namespace Ovenfly::Currency {

RewardRequest::RewardRequest(ICurrencyManager* owner) : Request(owner, kRequestReward) { m_iPriority = 10; }

void RewardRequest::Send(const currency::RefOrString& token)
{
  m_sRequestId = m_pOwner->GetClient().Reward(token);
  m_bSent = true;
  LogSent();
}

void RewardRequest::OnSuccess()
{
  LogSucceeded();
  const currency::Response* result = m_pOwner->GetClient().Find(m_sRequestId);
  const double pending = result ? result->pendingRewards : 0.0;
  // The upper bound is 2 to the power of 31, so the cast to int cannot overflow. A NaN fails the
  // comparison, 0.5 logs nothing and 2.9 logs as 2.
  if (pending >= 1.0 && pending < 2147483648.0) {
    std::string line;
    FormatString(line, "%d pending", int(pending));
    LogDetail(line);
  }
}

void RewardRequest::OnFailure(int32_t status)
{
  LogFailure(*this, status);
  if (HandleAccountFailure(*this, status, true))
    Retry();
}

void RewardRequest::Retry() { RequeueCopy<RewardRequest>(*this); }

} // namespace Ovenfly::Currency
