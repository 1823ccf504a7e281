#pragma once
#include <cstdint>
#include <string>

namespace currency {
class RefOrString;
}
namespace Ovenfly {
class ICurrencyManager;
}

namespace Ovenfly::Currency {

// The kind is the first field of a stored request and names it in the log.
enum ERequestKind : int32_t {
  kRequestInvalid = 0,
  kRequestCommand = 1,
  kRequestCreate = 2,
  kRequestMigrate = 3,
  kRequestGet = 4,
  kRequestLogin = 5,
  kRequestReward = 7,
  kRequestReset = 8,
  kRequestLogout = 9,
  kRequestSave = 10,
  kRequestLog = 11,
};

const char* RequestKindName(int32_t kind);

class Request;

// Every operation is optional.
class RequestDelegate {
public:
  virtual ~RequestDelegate() = default;
  virtual void OnSuccess(Request* /*request*/) {}
  virtual void OnFailure(Request* /*request*/, bool /*willRetry*/) {}
  virtual void OnCancelled(Request* /*request*/, int /*reason*/) {}
};

// One exchange with the wallet server, owned by the request queue from the
// moment it is added.
class Request {
public:
  Request(ICurrencyManager* owner, ERequestKind kind) : m_pOwner(owner), m_eKind(kind) {}
  virtual ~Request();
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

  // The token is the session text, or inside a batch a reference to it.
  virtual void Send(const currency::RefOrString& token) = 0;
  virtual void Cancel(int reason);
  virtual void OnSuccess() {}
  virtual void OnFailure(int32_t /*status*/) {}
  virtual bool IsRestorable() const { return false; }
  virtual void Retry() {}
  virtual void Step() {}
  virtual std::string Serialize() const { return {}; }
  virtual bool Restore(const std::string& /*payload*/) { return true; }
  virtual void OnResultArrived() {}

  void LogSent() const;
  void LogSucceeded() const;
  void LogFailed(const char* statusName) const;
  void LogCancelled() const;
  // A detail line one level below the request's own lines.
  static void LogDetail(const std::string& text);

  // "%d&%s" of the kind and payload; empty when not restorable.
  std::string GetStoredForm() const;

  std::string m_sRequestId;
  ICurrencyManager* m_pOwner;
  RequestDelegate* m_pDelegate = nullptr;
  int32_t m_iStorageIndex = -1;
  int32_t m_iPriority = 0;
  int32_t m_iAttempt = 0;
  // -1: no limit.
  int32_t m_iAttemptLimit = -1;
  int32_t m_iStatus = 0;
  ERequestKind m_eKind;
  bool m_bReported = false;
  bool m_bSent = false;
  bool m_bStepPending = false;

private:
  void LogLine(const char* format, const char* statusName = nullptr) const;
};

// A request rebuilt from its stored form, or null; owned by the caller.
Request* CreateRequestFromString(ICurrencyManager* owner, const std::string& storedForm);

// The code the currency dialogs show for a status; -1 for none.
int GetSupportCode(int32_t status);

} // namespace Ovenfly::Currency
