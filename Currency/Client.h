#pragma once
#include "Currency/Binary/Builder.h"
#include "Currency/Binary/NestedBuilder.h"
#include "Currency/Binary/Reader.h"
#include "Currency/Reference.h"
#include "Currency/RequestMessages.h"
#include "Currency/Response.h"
#include "Currency/ResponseReviver.h"
#include "Currency/Sender.h"
#include "Platform/System/RepeatedLine.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct evp_md_ctx_st;

namespace currency {

// The wallet server's client: builds request messages, hands them to its
// transport, checks every answer's signature and clock and keeps the result
// of each request under its id until the request layer erases it.
class Client : public ResponseReviver::Delegate, public Sender::Delegate {
public:
  Client(std::string defaultAddress, std::string signingKey, double lastServerTime, double allowedClockDifference);
  ~Client() override;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Each builds one message and returns the new request's id.
  std::string Create();
  std::string Migrate(const binary::ValueWriter& token, std::string_view version, std::string_view platform,
                      std::string_view region, const std::map<std::string, uint64_t>& currencies,
                      const TextMap& states);
  std::string Login(const binary::ValueWriter& token, const TextMap& identities, std::string_view version,
                    std::string_view platform, std::string_view region, const std::vector<std::string>& saveNames);
  std::string Logout(const binary::ValueWriter& token, const TextMap& saves);
  std::string Get(const binary::ValueWriter& token, double rewardsIterator);
  std::string Get(const binary::ValueWriter& token, double rewardsIterator, const std::vector<std::string>& fields);
  std::string Reward(const binary::ValueWriter& token);
  std::string Custom(const binary::ValueWriter& token, std::string_view command);
  std::string Custom(const binary::ValueWriter& token, std::string_view command, const std::string& body);
  std::string Reset(const binary::ValueWriter& token);
  std::string Save(const binary::ValueWriter& token, const TextMap& saves);
  std::string Log(const binary::ValueWriter& token, std::string_view text);

  // Requests built between these go out as one message sharing the values
  // made by MakeReference.
  void BeginBatch();
  Reference MakeReference(const std::string& token);
  void EndBatch();

  // The entry of a request, or null; valid until the table next changes.
  const Response* Find(const std::string& requestId) const;
  void Erase(const std::string& requestId);

  std::map<std::string, uint64_t> GetFields(const std::string& requestId) const;
  std::string GetPlayerToken(const std::string& requestId) const;
  std::string GetSessionToken(const std::string& requestId) const;
  std::string GetExtra(const std::string& requestId) const;
  std::vector<std::string> GetRewards(const std::string& requestId) const;
  double GetRewardsIterator(const std::string& requestId) const;
  std::map<std::string, std::string> GetSaves(const std::string& requestId) const;
  std::set<std::string> GetFlags(const std::string& requestId) const;
  bool HasFlag(const std::string& requestId, std::string_view flag) const;
  bool IsPassive(const std::string& requestId) const { return HasFlag(requestId, "passive"); }
  bool ShouldCheckInternet(const std::string& requestId) const { return HasFlag(requestId, "check-internet"); }
  bool IsRedeemEnabled(const std::string& requestId) const { return HasFlag(requestId, "enable-redeem"); }
  bool AreLootboxesEnabled(const std::string& requestId) const { return HasFlag(requestId, "enable-lootboxes"); }
  bool ArePlayerLogsEnabled(const std::string& requestId) const { return HasFlag(requestId, "enable-player-logs"); }
  bool IsDeviceChanged(const std::string& requestId) const { return HasFlag(requestId, "device-changed"); }

  double LastServerTime() const { return m_lastServerTime; }
  double AllowedClockDifference() const { return m_allowedClockDifference; }

  // Answers and the ends of messages arrive from inside its Poll.
  Sender& Transport() { return m_sender; }

private:
  struct DigestDeleter {
    void operator()(evp_md_ctx_st* context) const;
  };

  void OnResponse(Response& record) override;
  void AddDigestBytes(const char* bytes, size_t length) override;
  bool OnData(const char* bytes, size_t length) override;
  void OnMessageEnded(int endKind) override;

  template <typename Write>
  std::string Message(Write write);
  void Send(std::string requestId, const std::string& message);
  std::string MetaHeader() const;
  void FollowRedirect(const Response& record);
  int32_t Verdict(const Response& record, const std::string& digest) const;
  void FailFront(int32_t status);
  void PopAwaited();
  void RevertAddress();
  // The digest of the answer so far; the digest starts again.
  std::string FinishDigest();
  void RestartDigest();
  // The answers' digest, made with the first answer: OpenSSL starts (and
  // reads its configuration, a few MiB) only once a server answers.
  evp_md_ctx_st* Digest();
  template <typename Field>
  Field Copy(const std::string& requestId, Field Response::* field) const;

  std::map<std::string, Response> m_results;
  ResponseReviver m_reviver{*this};
  binary::Reader m_reader{m_reviver};
  std::unique_ptr<evp_md_ctx_st, DigestDeleter> m_digest;
  Sender m_sender;
  // One count per message handed over: its requests still unanswered.
  std::deque<int32_t> m_outstanding;
  std::deque<std::string> m_awaited;
  std::string m_defaultAddress;
  std::string m_signingKey;
  double m_lastServerTime;
  double m_allowedClockDifference;
  std::string m_batchRequests;
  binary::StringWritter m_envelope;
  binary::ObjectBuilder m_batch;
  binary::ArrayBuilder m_sharedValues;
  int32_t m_referenceCount = 0;
  int32_t m_batchRequestCount = 0;
  int32_t m_protocolLevel = 2;
  bool m_batchOpen = false;
  bool m_redirected = false;
  Platform::System::RepeatedLine m_unsignedRedirects{"wallet", "a redirect without a valid signature was dropped"};
  Platform::System::RepeatedLine m_oversizedAnswers{"wallet", "an answer with a value larger than its field keeps was refused"};
  // A checked answer has arrived since the last message was handed over.
  bool m_answerSeen = false;
};

} // namespace currency
