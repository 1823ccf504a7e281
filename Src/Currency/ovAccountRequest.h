#pragma once
#include "Src/Currency/ovICurrencyManager.h"
#include "Src/Currency/ovRequest.h"
#include "Src/Currency/ovRequestQueue.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Ovenfly {
class ICurrencyAccount;
}

namespace Ovenfly::Currency {

// A new LOGIN, MIGRATE, LOGOUT or SAVE for the manager; null for any other
// kind.
Request* MakeAccountRequest(ICurrencyManager& manager, ERequestKind kind);

// The account side of the manager that owns the request, or null when the
// owner keeps no account (a test's queue owner).
ICurrencyAccount* ManagerOf(const Request& request);

// The region the login and the migration send: the manager's part, else
// the territory of the user's locale ("en_US.UTF-8" gives "US").
std::string RegionName(const ICurrencyAccount& manager);

// LogFailed with the wallet client's name of the status.
void LogFailure(const Request& request, int32_t status);

// What RESET and REWARD do after a failure: "expired" and "malformed" open
// the session again, "invalid" ends the request in passive mode. True when
// the request is to be retried.
bool HandleAccountFailure(Request& request, int32_t status, bool retryExpired);

// A new request of the same kind, one attempt further.
template <class T, class... Args>
T* NextAttempt(const Request& request, Args&&... args)
{
  auto* copy = new T(request.m_pOwner, std::forward<Args>(args)...);
  copy->m_iAttempt = request.m_iAttempt + 1;
  copy->m_bReported = request.m_bReported;
  return copy;
}

// Nothing for a request that no manager owns.
template <class T, class... Args>
void RequeueCopy(const Request& request, Args&&... args)
{
  if (request.m_pOwner)
    request.m_pOwner->GetRequestQueue().Requeue(NextAttempt<T>(request, std::forward<Args>(args)...));
}

} // namespace Ovenfly::Currency
