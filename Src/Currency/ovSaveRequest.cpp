/*
 * Uploads the changed save chunks, either as a plain save or as a logout that also ends the
 * session. Both kinds send through SendChunks and differ in how they update the account
 * afterwards. OnResultArrived acts only on a succeeded status, while OnFailure either gives up or
 * queues a copy. Each path that ends a logout also takes the queue out of worker mode, and then
 * tells the listeners.
 */
#include "Src/Currency/ovSaveRequest.h"

#include "Currency/Client.h"
#include "Currency/RefOrString.h"
#include "Currency/Status.h"
#include "Src/Currency/ovAccountRequest.h"
#include "Src/Currency/ovCloudHelper.h"
#include "Src/Currency/ovCurrencyAccount.h"
#include "Src/Game/ovFormat.h"

namespace Ovenfly::Currency {
namespace {

// The body both kinds send: the changed chunks under the session.
void SendChunks(Request& request, const currency::RefOrString& session, bool logout)
{
  ICurrencyAccount& manager = *ManagerOf(request);
  const ChunkMap chunks = manager.GetCloudHelper().BuildChangedChunks();
  currency::Client& client = manager.GetClient();
  request.m_sRequestId = logout ? client.Logout(session, chunks)
                                : client.Save(session, chunks);
  request.m_bSent = true;
  request.LogSent();
  for (const std::string& line : DescribeChunks(chunks, GetLocalSaveId()))
    Request::LogDetail(line);
}

bool Succeeded(const Request& request) { return request.m_iStatus == currency::kStatusSucceeded; }

} // namespace

std::vector<std::string> DescribeChunks(const ChunkMap& chunks, int32_t saveId)
{
  std::string names = "Chunks [";
  size_t total = 0;
  for (const auto& [name, bytes] : chunks) {
    // Chunks "a" with 3 bytes and "b" with 5 build "Chunks [a b ", whose last space then becomes
    // the closing bracket, and the size line reads "Total 8B".
    names += name + " ";
    total += bytes.size();
  }
  // This also catches an empty map, where the last character is still the opening bracket and
  // would be overwritten below.
  if (total == 0)
    return {};
  names.back() = ']';
  std::string id;
  std::string size;
  FormatString(id, "Id %d", saveId);
  FormatString(size, "Total %zuB", total);
  return {names, id, size};
}

SaveRequest::SaveRequest(ICurrencyManager* owner) : Request(owner, kRequestSave) { m_iPriority = 30; }

void SaveRequest::Send(const currency::RefOrString& token) { SendChunks(*this, token, false); }

void SaveRequest::OnResultArrived()
{
  if (!Succeeded(*this))
    return;
  ICurrencyAccount& manager = *ManagerOf(*this);
  manager.SetSaveInFlight(false);
  manager.NotifySessionCleared();
}

void SaveRequest::OnFailure(int32_t status)
{
  LogFailure(*this, status);
  switch (status) {
  case currency::kStatusExpired: ManagerOf(*this)->DropSession(); return;
  // These statuses end the request without a copy, as the expired one does.
  case currency::kStatusInternal:
  case currency::kStatusMalformed:
  case currency::kStatusNotAllowed: return;
  default: Retry();
  }
}

void SaveRequest::Retry() { RequeueCopy<SaveRequest>(*this); }

LogoutRequest::LogoutRequest(ICurrencyManager* owner) : Request(owner, kRequestLogout) { m_iPriority = 20; }

void LogoutRequest::Send(const currency::RefOrString& token) { SendChunks(*this, token, true); }

void LogoutRequest::OnResultArrived()
{
  if (!Succeeded(*this))
    return;
  ICurrencyAccount& manager = *ManagerOf(*this);
  manager.SetSession({});
  manager.SetLogoutInFlight(false);
  manager.SetSaveInFlight(false);
  manager.NotifySessionCleared();
  // The worker mode ends before NotifyLogout, so listeners already find the queue back with the
  // game thread.
  manager.GetRequestQueue().SetWorkerMode(false);
  manager.NotifyLogout(currency::kStatusSucceeded);
}

void LogoutRequest::OnFailure(int32_t status)
{
  LogFailure(*this, status);
  ICurrencyAccount& manager = *ManagerOf(*this);
  switch (status) {
  case currency::kStatusExpired:
    // The server has no session left to end: the logout is over, so the
    // queue leaves worker mode and shutdown waits for nothing.
    manager.SetSession({});
    [[fallthrough]];
  case currency::kStatusInternal:
  case currency::kStatusMalformed:
  case currency::kStatusNotAllowed:
    manager.SetLogoutInFlight(false);
    manager.GetRequestQueue().SetWorkerMode(false);
    manager.NotifyLogout(status);
    return;
  // The logout flag and the worker mode stay set here, because the copy still has to be sent and
  // answered.
  default: Retry();
  }
}

void LogoutRequest::Cancel(int reason)
{
  Request::Cancel(reason);
  ICurrencyAccount& manager = *ManagerOf(*this);
  manager.SetLogoutInFlight(false);
  // Only a LOGOUT the server may have seen can have ended the session.
  if (m_bSent)
    manager.SetSession({});
  // SetWorkerMode must not be used here: it waits for the worker's pass, and a cancel can come
  // from inside the queue's lock.
  manager.GetRequestQueue().LeaveWorkerModeLocked();
  manager.NotifyLogout(currency::kStatusCanceled);
}

void LogoutRequest::Retry() { RequeueCopy<LogoutRequest>(*this); }

} // namespace Ovenfly::Currency
