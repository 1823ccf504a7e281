/*
 * Sends the player's reset to the server and, once it succeeds, puts the account's setup and save
 * state back to a fresh start. A failure that HandleAccountFailure accepts, or a cancel other than
 * for migration, puts a copy back in the queue.
 */
#include "Src/Currency/ovResetRequest.h"

#include "Currency/Client.h"
#include "Currency/RefOrString.h"
#include "Src/Currency/ovAccountRequest.h"
#include "Src/Currency/ovCurrencyAccount.h"
#include "Src/Currency/ovICurrencyManager.h"

namespace Ovenfly::Currency {

ResetRequest::ResetRequest(ICurrencyManager* owner) : Request(owner, kRequestReset) { m_iPriority = 50; }

void ResetRequest::Send(const currency::RefOrString& token)
{
  m_sRequestId = m_pOwner->GetClient().Reset(token);
  m_bSent = true;
  LogSent();
}

void ResetRequest::OnSuccess()
{
  LogSucceeded();
  ICurrencyAccount* manager = ManagerOf(*this);
  if (!manager)
    return;
  manager->SetSetupFlag(true);
  if (!manager->GetPlayerToken().empty())
    manager->EnsureSession();
  manager->NotifyReset();
  // Cleared after the notification, so whatever a listener does to the save flag or timer during
  // NotifyReset is overwritten here.
  manager->SetSaveInFlight(false);
  manager->SetSaveTimer(0.0f);
}

void ResetRequest::OnFailure(int32_t status)
{
  LogFailure(*this, status);
  if (HandleAccountFailure(*this, status, false))
    Retry();
}

void ResetRequest::Cancel(int reason)
{
  Request::Cancel(reason);
  // Reason 2: the account was migrated, which starts it afresh anyway.
  if (reason != 2)
    Retry();
}

void ResetRequest::Retry() { RequeueCopy<ResetRequest>(*this); }

} // namespace Ovenfly::Currency
