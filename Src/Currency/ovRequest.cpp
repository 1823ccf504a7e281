/*
 * Gives wallet requests their shared parts: kind names, log lines, the stored text form and the
 * way back from it. GetStoredForm writes the kind number, an ampersand and the payload, and
 * CreateRequestFromString reads that back, so the two have to change together. Only command, reset
 * and log requests can be rebuilt.
 */
#include "Src/Currency/ovRequest.h"

#include "Src/Currency/ovCommandRequest.h"
#include "Src/Currency/ovLogRequest.h"
#include "Src/Currency/ovResetRequest.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovLogger.h"

#include <iterator>

namespace Ovenfly::Currency {

// Names stand in the order of ERequestKind; the empty one at 6 keeps REWARD at 7, and a number
// outside the table gives an empty text.
const char* RequestKindName(int32_t kind)
{
  static const char* const kNames[] = {"INVALID", "COMMAND", "CREATE",  "MIGRATE", "GET", "LOGIN",
                                       "",        "REWARD",  "RESET",   "LOGOUT",  "SAVE", "LOG"};
  return kind >= 0 && kind < int32_t(std::size(kNames)) ? kNames[kind] : "";
}

Request::~Request()
{
  m_sRequestId.clear();
  m_pOwner = nullptr;
  m_pDelegate = nullptr;
  m_iStorageIndex = -1;
  m_iPriority = 0;
  m_eKind = kRequestInvalid;
}

void Request::Cancel(int reason)
{
  LogCancelled();
  if (m_pDelegate)
    m_pDelegate->OnCancelled(this, reason);
}

void Request::LogLine(const char* format, const char* statusName) const
{
  std::string line;
  // A null status name becomes an empty text, since %s needs a valid pointer.
  FormatString(line, format, m_sRequestId.c_str(), RequestKindName(m_eKind), statusName ? statusName : "");
  Logging::Logger& logger = Logging::Logger::Instance();
  logger.WriteTimestamp();
  logger.Write(line);
}

void Request::LogSent() const { LogLine("[%.4s] %s request"); }
void Request::LogSucceeded() const { LogLine("[%.4s] %s success"); }
void Request::LogFailed(const char* statusName) const { LogLine("[%.4s] %s failure [%s]", statusName); }
void Request::LogCancelled() const { LogLine("[%.4s] %s cancelled"); }

void Request::LogDetail(const std::string& text) { Logging::Logger::Instance().WriteNested(text); }

std::string Request::GetStoredForm() const
{
  if (!IsRestorable())
    return {};
  std::string form;
  FormatString(form, "%d%c%s", int(m_eKind), '&', Serialize().c_str());
  return form;
}

Request* CreateRequestFromString(ICurrencyManager* owner, const std::string& storedForm)
{
  // Splitting at the first ampersand leaves later ones in the payload: "1&a&b" is kind 1 with
  // payload "a&b".
  const size_t amp = storedForm.find('&');
  if (storedForm.empty() || amp == std::string::npos)
    return nullptr;
  const std::string payload = storedForm.substr(amp + 1);
  switch (ParseIntOrMinusOne(storedForm.substr(0, amp).c_str())) {
  case kRequestCommand: {
    auto* command = new CommandRequest(owner, {}, {});
    if (!command->Restore(payload)) {
      delete command;
      return nullptr;
    }
    return command;
  }
  case kRequestReset: return new ResetRequest(owner);
  case kRequestLog: return new LogRequest(owner, payload);
  default: return nullptr;
  }
}

// Status 5 gives 19; a status outside the table, such as 27, gives -1 like the entries without a
// code.
int GetSupportCode(int32_t status)
{
  // By status 0 to 26; -1 where the dialogs show no code.
  static const int kCodes[] = {0, 0, 0, 1, -1, 19, 2, 3, 4, 5, 6, 7, -1, 8, 9, 10, 11, 12, 13, 14, -1, -1, 15, 16, 17, -1, 18};
  return status >= 0 && status < int32_t(std::size(kCodes)) ? kCodes[status] : -1;
}

} // namespace Ovenfly::Currency
