/*
 * Helpers the account requests share: a factory picks the class for a request kind, and a failure
 * policy turns a status into retry or stop. The policy reaches the account through the request's
 * owner, so it also works for a request without one.
 */
#include "Src/Currency/ovAccountRequest.h"

#include "Currency/Status.h"
#include "Src/Currency/ovCurrencyAccount.h"
#include "Src/Currency/ovLoginRequest.h"
#include "Src/Currency/ovMigrateRequest.h"
#include "Src/Currency/ovSaveRequest.h"

#include <cstdlib>
#include <string>

namespace Ovenfly::Currency {

Request* MakeAccountRequest(ICurrencyManager& manager, ERequestKind kind)
{
  switch (kind) {
  case kRequestLogin: return new LoginRequest(&manager);
  case kRequestMigrate: return new MigrateRequest(&manager);
  case kRequestLogout: return new LogoutRequest(&manager);
  case kRequestSave: return new SaveRequest(&manager);
  default: return nullptr;
  }
}

ICurrencyAccount* ManagerOf(const Request& request) { return request.m_pOwner ? request.m_pOwner->GetAccount() : nullptr; }

std::string RegionName(const ICurrencyAccount& manager)
{
  if (manager.GetParts().regionName)
    return manager.GetParts().regionName();
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value)
      continue;
    // The first variable that is set decides. "pt_BR.UTF-8" has its underscore at 2 and its dot at
    // 5, so two characters, "BR", are taken; "C" has no underscore and gives an empty region
    // without a look at the later names.
    const std::string locale(value);
    const size_t under = locale.find('_');
    if (under == std::string::npos)
      return {};
    const size_t end = locale.find_first_of(".@", under);
    return locale.substr(under + 1, end == std::string::npos ? std::string::npos : end - under - 1);
  }
  return {};
}

void LogFailure(const Request& request, int32_t status)
{
  request.LogFailed(std::string(currency::StatusName(status)).c_str());
}

bool HandleAccountFailure(Request& request, int32_t status, bool retryExpired)
{
  ICurrencyAccount* manager = ManagerOf(request);
  switch (status) {
  case currency::kStatusAgain:
  case currency::kStatusCanceled:
  case currency::kStatusOverloaded:
  case currency::kStatusTimeout: return true;
  case currency::kStatusExpired:
  case currency::kStatusMalformed:
    // The session goes whether or not the caller wants a retry.
    if (manager)
      manager->DropSession();
    return retryExpired;
  case currency::kStatusInvalid: return !manager || manager->IsActiveMode();
  default: return true;
  }
}

} // namespace Ovenfly::Currency
