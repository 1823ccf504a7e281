/*
 * Sends a named command once a session exists, files the extra values of its answer with the
 * manager, and chooses by status between a retry and giving up. A retry queues a new copy that
 * takes over the options and the storage index, so the stored record follows the live request.
 * Serialize and Restore turn the command into text and back for that record.
 */
#include "Src/Currency/ovCommandRequest.h"

#include "Currency/Client.h"
#include "Currency/Json/Parser.h"
#include "Currency/RefOrString.h"
#include "Currency/Status.h"
#include "Src/Currency/ovICurrencyManager.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Game/ovFormat.h"

#include <charconv>

namespace Ovenfly::Currency {

namespace {

using namespace currency;

constexpr const char* kRedeemCommand = "redeem";

// Nesting is not followed: a value inside an array or a nested object lands
// under the last key seen.
class ExtraJsonParser : public json::Parser::RootDelegate {
public:
  ExtraJsonParser(ICurrencyManager* owner, const std::string& command) : m_pOwner(owner), m_command(command) {}

  void Key(const std::string& key) override { m_key = key; }
  // Values are kept as text: null becomes an empty string, true "1" and false "0".
  void Null() override { Store({}); }
  void Boolean(bool value) override { Store(value ? "1" : "0"); }
  void Number(double value) override
  {
    // The longest double in this form has a sign, 309 digits, a point and 6 decimals, 317
    // characters in all, so the conversion fits. 2.5 is stored as "2.500000".
    char text[400];
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr;
    Store(std::string(text, size_t(end - text)));
  }
  void String(const std::string& value) override { Store(value); }
  // Children report to this same object, so {"a":{"b":1}} stores 1 under "b", and {"a":[1,2]}
  // stores 1 and then 2 under "a".
  Delegate* BeginChild() override { return this; }
  void EndChild(Delegate*) override {}
  void Error(int, int, int) override {}
  void Token(const char*, size_t) override {}
  void Done() override {}

private:
  void Store(const std::string& value)
  {
    // A value that comes before any key has no name to be filed under and is dropped.
    if (!m_key.empty())
      m_pOwner->SetExtra(m_command, m_key, value);
  }

  ICurrencyManager* m_pOwner;
  // A reference, so the command's name must outlive the parser; StoreExtra keeps the parser local
  // for the length of one call.
  const std::string& m_command;
  std::string m_key;
};

} // namespace

CommandRequest::CommandRequest(ICurrencyManager* owner, std::string name, std::string fields)
    : Request(owner, kRequestCommand), m_sCommandName(std::move(name)), m_sFields(std::move(fields))
{
  m_iPriority = 30;
}

void CommandRequest::Send(const currency::RefOrString& token)
{
  if (m_bSent)
    return;
  // A restorable command waits in its place, record and all, until there is
  // a session; any other is dropped unsent at the end of its cycle.
  if (m_pOwner->GetSessionToken().empty()) {
    m_bSent = !m_bRestorable;
    return;
  }
  m_bSent = true;
  Client& client = m_pOwner->GetClient();
  m_sRequestId = m_sFields.empty() ? client.Custom(token, m_sCommandName)
                                   : client.Custom(token, m_sCommandName, m_sFields);
  LogSent();
  LogDetail(m_sCommandName);
  // A promo code the player typed stays out of the log.
  if (m_sCommandName != kRedeemCommand)
    LogDetail(m_sFields);
}

void CommandRequest::StoreExtra(const std::string& extra) const
{
  if (extra.empty())
    return;
  ExtraJsonParser delegate(m_pOwner, m_sCommandName);
  json::Parser parser(delegate);
  parser.Feed(extra.data(), extra.size());
}

void CommandRequest::OnSuccess()
{
  LogSucceeded();
  const Client& client = m_pOwner->GetClient();
  const std::string extra = client.GetExtra(m_sRequestId);
  // Filed before the delegate is told, so its OnSuccess can already read the values from the
  // manager.
  StoreExtra(extra);
  const std::map<std::string, uint64_t> fields = client.GetFields(m_sRequestId);
  if (!fields.empty()) {
    LogDetail("Fields");
    for (const auto& [key, value] : fields) {
      std::string line;
      FormatString(line, "%s : %llu", key.c_str(), static_cast<unsigned long long>(value));
      LogDetail(line);
    }
  }
  // Two characters are just an empty object or array, not worth a log line.
  if (extra.size() > 2) {
    LogDetail("Extra");
    LogDetail(extra);
  }
  if (m_pDelegate)
    m_pDelegate->OnSuccess(this);
}

void CommandRequest::TellFailure(bool willRetry)
{
  if (m_pDelegate)
    m_pDelegate->OnFailure(this, willRetry);
}

void CommandRequest::OnFailure(int32_t status)
{
  LogFailed(std::string(StatusName(status)).c_str());
  switch (status) {
  case kStatusAgain:
  case kStatusCanceled:
  case kStatusInternal:
  case kStatusOverloaded:
  case kStatusSocket:
  case kStatusTimeout: Retry(); break;
  case kStatusExpired:
    m_pOwner->DropSession();
    Retry();
    break;
  case kStatusIntegrity:
  case kStatusNoResponse:
    // Without a limit Retry never reports a final failure, so the delegate hears of the trouble
    // here. With a limit it hears only when the attempts run out.
    if (m_iAttemptLimit == -1)
      TellFailure(true);
    Retry();
    break;
  case kStatusInvalid:
  case kStatusNotEnough:
    // These statuses are final: the delegate is told there is no retry, then the server state is
    // refreshed.
    TellFailure(false);
    m_pOwner->RefreshServerState(false);
    break;
  case kStatusMalformed:
    TellFailure(false);
    m_pOwner->DropSession();
    m_pOwner->RefreshServerState(false);
    break;
  default: TellFailure(false); break;
  }
}

void CommandRequest::Retry()
{
  // With a limit of 3, attempt 2 queues a copy numbered 3, and attempt 3 gives up and tells the
  // delegate. A negative limit never stops.
  if (m_iAttemptLimit >= 0 && m_iAttempt >= m_iAttemptLimit) {
    TellFailure(false);
    return;
  }
  auto* copy = new CommandRequest(m_pOwner, m_sCommandName, m_sFields);
  copy->m_bRestorable = m_bRestorable;
  copy->m_pDelegate = m_pDelegate;
  copy->m_iStorageIndex = m_iStorageIndex;
  copy->m_iAttemptLimit = m_iAttemptLimit;
  copy->m_iPriority = m_iPriority;
  copy->m_bReported = m_bReported;
  copy->m_iAttempt = m_iAttempt + 1;
  m_pOwner->GetRequestQueue().Requeue(copy);
  // The copy now holds the index, and two requests must not refer to the same stored record.
  m_iStorageIndex = -1;
}

std::string CommandRequest::Serialize() const
{
  return m_sCommandName.empty() ? std::string() : m_sCommandName + ";" + m_sFields;
}

bool CommandRequest::Restore(const std::string& payload)
{
  // Splits at the first semicolon, so fields may contain more of them but a name may not. "buy;"
  // restores a command without fields; text with no semicolon or no name is refused and changes
  // nothing.
  const size_t semicolon = payload.find(';');
  if (semicolon == std::string::npos || semicolon == 0)
    return false;
  m_sCommandName = payload.substr(0, semicolon);
  m_sFields = payload.substr(semicolon + 1);
  return true;
}

} // namespace Ovenfly::Currency
