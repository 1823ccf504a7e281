/*
 * Turns wallet calls into request messages and matches the signed answers to them by id. Message
 * enters a request in m_results as pending; Send then queues its id in m_awaited and hands the
 * text to the transport or the open batch. m_outstanding divides m_awaited into messages: its
 * front counts the unanswered requests of the message being answered. Bytes from OnData go through
 * the reader and reviver, which feed the digest and lead to OnResponse, where an answer is checked
 * and stored. OnMessageEnded closes each message and readies the reader and digest for the next.
 */
#include "Currency/Client.h"

#include "Currency/RefOrString.h"
#include "Currency/RequestId.h"
#include "Platform/Companion/Sha256.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Log.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace currency {

namespace {

constexpr size_t kSignatureSize = 32;

int32_t StatusForEnd(int endKind)
{
  // An end kind without a case of its own is reported as a socket error.
  switch (endKind) {
  case Sender::kEndClosed: return kStatusCanceled;
  case Sender::kEndNoAnswer: return kStatusNoResponse;
  case Sender::kEndTimedOut: return kStatusTimeout;
  default: return kStatusSocket;
  }
}

bool SignatureMatches(const std::string& signature, const std::string& digest)
{
  return signature.size() == kSignatureSize && Platform::Companion::DigestsMatch(signature, digest);
}

// The device clock in whole seconds, as milliseconds.
double DeviceTimeMs()
{
  // The division drops the part of a second: 1234567890 microseconds give 1234, then 1234000.0 ms.
  return double(Platform::System::WallClockMicroseconds() / 1000000) * 1000.0;
}

} // namespace

void Client::DigestDeleter::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

// m_sender is declared before m_defaultAddress and so is built first, while defaultAddress still
// holds its text. Swapping the two members would hand it a moved-from string.
Client::Client(std::string defaultAddress, std::string signingKey, double lastServerTime,
               double allowedClockDifference)
    : m_sender(*this, defaultAddress), m_defaultAddress(std::move(defaultAddress)),
      m_signingKey(std::move(signingKey)), m_lastServerTime(lastServerTime),
      m_allowedClockDifference(allowedClockDifference)
{
}

Client::~Client() = default;

// Runs write before returning, so the callers' lambdas may capture their arguments by reference.
// The id goes into both the message and the table, because an answer is matched by the id it
// carries.
template <typename Write>
std::string Client::Message(Write write)
{
  std::string requestId = MakeRequestId();
  Response pending;
  pending.status = kStatusPending;
  m_results.try_emplace(requestId, std::move(pending));
  binary::StringWritter message;
  write(message, requestId);
  Send(requestId, message.Text());
  return requestId;
}

std::string Client::Create()
{
  return Message([](binary::StringWritter& message, const std::string& id) { WriteCreate(message, id); });
}

std::string Client::Migrate(const binary::ValueWriter& token, std::string_view version, std::string_view platform,
                            std::string_view region, const std::map<std::string, uint64_t>& currencies,
                            const TextMap& states)
{
  return Message([&](binary::StringWritter& message, const std::string& id) {
    WriteMigrate(message, id, token, version, platform, region, currencies, states);
  });
}

std::string Client::Login(const binary::ValueWriter& token, const TextMap& identities, std::string_view version,
                          std::string_view platform, std::string_view region,
                          const std::vector<std::string>& saveNames)
{
  return Message([&](binary::StringWritter& message, const std::string& id) {
    WriteLogin(message, id, token, identities, version, platform, region, saveNames);
  });
}

std::string Client::Logout(const binary::ValueWriter& token, const TextMap& saves)
{
  return Message(
      [&](binary::StringWritter& message, const std::string& id) { WriteLogout(message, id, token, saves); });
}

std::string Client::Get(const binary::ValueWriter& token, double rewardsIterator)
{
  return Message(
      [&](binary::StringWritter& message, const std::string& id) { WriteGet(message, id, token, rewardsIterator); });
}

std::string Client::Get(const binary::ValueWriter& token, double rewardsIterator,
                        const std::vector<std::string>& fields)
{
  return Message([&](binary::StringWritter& message, const std::string& id) {
    WriteGet(message, id, token, rewardsIterator, &fields);
  });
}

std::string Client::Reward(const binary::ValueWriter& token)
{
  return Message([&](binary::StringWritter& message, const std::string& id) { WriteReward(message, id, token); });
}

std::string Client::Custom(const binary::ValueWriter& token, std::string_view command)
{
  return Message(
      [&](binary::StringWritter& message, const std::string& id) { WriteCustom(message, id, token, command); });
}

std::string Client::Custom(const binary::ValueWriter& token, std::string_view command, const std::string& body)
{
  return Message([&](binary::StringWritter& message, const std::string& id) {
    WriteCustom(message, id, token, command, &body);
  });
}

std::string Client::Reset(const binary::ValueWriter& token)
{
  return Message([&](binary::StringWritter& message, const std::string& id) { WriteReset(message, id, token); });
}

std::string Client::Save(const binary::ValueWriter& token, const TextMap& saves)
{
  return Message(
      [&](binary::StringWritter& message, const std::string& id) { WriteSave(message, id, token, saves); });
}

std::string Client::Log(const binary::ValueWriter& token, std::string_view text)
{
  return Message([&](binary::StringWritter& message, const std::string& id) { WriteLog(message, id, token, text); });
}

std::string Client::MetaHeader() const
{
  binary::StringWritter header;
  WriteMetaHeader(header, m_protocolLevel);
  return header.Text();
}

// Ids join m_awaited in the order their requests are written, which OnResponse relies on. A
// batched id is queued at once but counted in m_outstanding only by EndBatch, so no answer can
// match it before the batch is sent.
void Client::Send(std::string requestId, const std::string& message)
{
  m_awaited.push_back(std::move(requestId));
  if (m_batchOpen) {
    m_batchRequests += message;
    ++m_batchRequestCount;
    return;
  }
  m_answerSeen = false;
  m_outstanding.push_back(1);
  m_sender.Append(MetaHeader() + message);
}

void Client::BeginBatch()
{
  // Batches do not nest: a second call changes nothing, and the first EndBatch sends what was
  // gathered.
  if (m_batchOpen)
    return;
  m_batchOpen = true;
  m_batch.Begin(m_envelope, 2, "batch");
  m_batch.BeginArray(m_sharedValues, binary::NestedBuilder::kUnknownCount);
}

// Returns the token's place in the batch's shared array: 0 for the first, 1 for the second.
// EndBatch restarts the count, so a reference belongs to the batch it was made in.
Reference Client::MakeReference(const std::string& token)
{
  m_sharedValues.Value(RefOrString(token));
  return Reference(m_referenceCount++);
}

void Client::EndBatch()
{
  if (!m_batchOpen)
    return;
  m_sharedValues.End();
  m_batch.Number(m_batchRequestCount);
  m_batch.End();
  // A batch without requests sends nothing, even with shared values in it, and adds no count,
  // since no message end will come to remove one.
  if (m_batchRequestCount > 0) {
    m_answerSeen = false;
    m_outstanding.push_back(m_batchRequestCount);
    m_sender.Append(MetaHeader() + m_envelope.Text() + m_batchRequests);
  }
  m_envelope.Clear();
  m_batchRequests.clear();
  m_batchRequestCount = 0;
  m_referenceCount = 0;
  m_batchOpen = false;
}

const Response* Client::Find(const std::string& requestId) const
{
  const auto entry = m_results.find(requestId);
  return entry == m_results.end() ? nullptr : &entry->second;
}

void Client::Erase(const std::string& requestId) { m_results.erase(requestId); }

// An unknown id gives a default value (0 or empty), just like an answer without that field; Find
// tells the two apart.
template <typename Field>
Field Client::Copy(const std::string& requestId, Field Response::* field) const
{
  const Response* entry = Find(requestId);
  return entry ? entry->*field : Field();
}

std::map<std::string, uint64_t> Client::GetFields(const std::string& id) const { return Copy(id, &Response::fields); }
std::string Client::GetPlayerToken(const std::string& id) const { return Copy(id, &Response::playerToken); }
std::string Client::GetSessionToken(const std::string& id) const { return Copy(id, &Response::sessionToken); }
std::string Client::GetExtra(const std::string& id) const { return Copy(id, &Response::extra); }
std::vector<std::string> Client::GetRewards(const std::string& id) const { return Copy(id, &Response::rewards); }
double Client::GetRewardsIterator(const std::string& id) const { return Copy(id, &Response::rewardsIterator); }
std::map<std::string, std::string> Client::GetSaves(const std::string& id) const { return Copy(id, &Response::saves); }
std::set<std::string> Client::GetFlags(const std::string& id) const { return Copy(id, &Response::flags); }

bool Client::HasFlag(const std::string& requestId, std::string_view flag) const
{
  const Response* entry = Find(requestId);
  return entry && entry->flags.count(std::string(flag)) != 0;
}

// A reader error lasts until OnMessageEnded resets the reader, so the rest of a refused answer
// stops here and the oversized line is noted once per message. Compact goes before Append so that
// bytes already read do not pile up in front of the new ones.
bool Client::OnData(const char* bytes, size_t length)
{
  if (m_reader.Error() != 0)
    return false;
  m_reader.Compact();
  m_reader.Append(bytes, length);
  const bool parsed = m_reader.Parse();
  if (m_reader.Error() == binary::Reader::kRefusedByTarget)
    m_oversizedAnswers.Note();
  return parsed && m_reader.Error() == 0;
}

void Client::AddDigestBytes(const char* bytes, size_t length) { EVP_DigestUpdate(Digest(), bytes, length); }

evp_md_ctx_st* Client::Digest()
{
  if (!m_digest) {
    // The context must be in place first: RestartDigest returns early while m_digest is null.
    m_digest.reset(EVP_MD_CTX_new());
    RestartDigest();
  }
  return m_digest.get();
}

// The key goes in before any answer bytes, so a signature matches only if it is the SHA-256 of the
// key followed by the covered bytes.
void Client::RestartDigest()
{
  if (!m_digest)
    return; // nothing summed yet: the digest starts when it is made
  EVP_DigestInit_ex(m_digest.get(), EVP_sha256(), nullptr);
  EVP_DigestUpdate(m_digest.get(), m_signingKey.data(), m_signingKey.size());
}

// A finished context takes no more bytes until it is started again, hence the restart. Call this
// once per answer: a second call would give the digest of the key alone.
std::string Client::FinishDigest()
{
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(Digest(), digest, &length);
  RestartDigest();
  return std::string(reinterpret_cast<const char*>(digest), length);
}

void Client::OnResponse(Response& record)
{
  // A redirect settles no request: the ids of its message stay awaited until OnMessageEnded closes
  // them.
  if (!record.redirect.empty()) {
    FollowRedirect(record);
    return;
  }
  // Only the requests of the message being answered may be answered; an
  // answer for any other id is dropped and touches no entry.
  const int32_t pending = m_outstanding.empty() ? 0 : m_outstanding.front();
  // With m_outstanding {2, 1} and m_awaited {a, b, c}, just a and b may be answered now. The min
  // keeps the range inside m_awaited.
  const auto candidates = m_awaited.begin() + std::min<ptrdiff_t>(pending, ptrdiff_t(m_awaited.size()));
  if (std::find(m_awaited.begin(), candidates, record.requestId) == candidates) {
    RestartDigest();
    return;
  }
  // Requests sent before this one whose answers never came.
  while (m_awaited.front() != record.requestId) {
    // If b is answered while a is in front, a becomes kStatusUnknown and leaves the queue. The
    // search above found the id, so the loop ends.
    const auto skipped = m_results.find(m_awaited.front());
    if (skipped != m_results.end())
      skipped->second.status = kStatusUnknown;
    PopAwaited();
  }
  const int32_t verdict = Verdict(record, FinishDigest());
  if (verdict != kStatusNone) {
    record.status = verdict;
  } else {
    // Never past the device clock: one answer from later in the day would
    // refuse every answer after it as older.
    m_lastServerTime = std::min(record.time, DeviceTimeMs());
    m_answerSeen = true;
  }
  // The request may have been erased while it was awaited; its answer is then discarded, but the
  // queue must still move on.
  const auto entry = m_results.find(record.requestId);
  if (entry != m_results.end())
    entry->second = std::move(record);
  PopAwaited();
}

// Must run before OnResponse updates m_lastServerTime. An answer as old as the last accepted one
// passes, an older one fails. The clock test works both ways: with 60000 allowed, a time 61000
// ahead of or behind the device is refused.
int32_t Client::Verdict(const Response& record, const std::string& digest) const
{
  if (m_lastServerTime > record.time)
    return kStatusIntegrity;
  if (!SignatureMatches(record.signature, digest))
    return kStatusWrongSignature;
  if (std::fabs(DeviceTimeMs() - record.time) > m_allowedClockDifference)
    return kStatusIntegrity;
  return kStatusNone;
}

void Client::FollowRedirect(const Response& record)
{
  // Whoever can change the address can read every later request: only the
  // server holding the key may move the client.
  if (!SignatureMatches(record.signature, FinishDigest())) {
    m_unsignedRedirects.Note();
    return;
  }
  std::printf("Redirecting to %s\n", record.redirect.c_str());
  std::fflush(stdout);
  m_sender.SetAddress(record.redirect);
  m_redirected = true;
  // Counts the redirect itself as a checked answer, or OnMessageEnded would go back to the default
  // address at once. The next message sent clears this, so the new server has to give a checked
  // answer of its own.
  m_answerSeen = true;
}

// Keeps both queues in step, as the front count covers the ids at the front of m_awaited, which
// must not be empty here.
void Client::PopAwaited()
{
  m_awaited.pop_front();
  if (!m_outstanding.empty())
    --m_outstanding.front();
}

void Client::FailFront(int32_t status)
{
  const auto entry = m_results.find(m_awaited.front());
  if (entry != m_results.end())
    entry->second.status = status;
  PopAwaited();
}

void Client::RevertAddress()
{
  m_sender.SetAddress(m_defaultAddress);
  std::printf("Reverting to default address %s\n", m_defaultAddress.c_str());
  std::fflush(stdout);
  m_redirected = false;
}

void Client::OnMessageEnded(int endKind)
{
  // A redirected server that gave no checked answer is not kept.
  if (m_redirected && !m_answerSeen)
    RevertAddress();
  // With m_outstanding {2, 1} and m_awaited {b, c, d}, b and c get the end's status while
  // PopAwaited counts the front down to 0. That count is then removed, and d stays for the next
  // message.
  if (!m_outstanding.empty()) {
    while (m_outstanding.front() > 0 && !m_awaited.empty())
      FailFront(StatusForEnd(endKind));
    m_outstanding.pop_front();
  }
  // Bytes of an answer cut short must not reach the next answer's digest.
  RestartDigest();
  m_reader.Reset();
  m_reviver.Clear();
}

} // namespace currency
