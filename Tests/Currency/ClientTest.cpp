/*
 * Runs a currency::Client against WalletTestServer instances on the loopback address and checks
 * the status each request ends with. A test gives a server a plan that turns a received message
 * into reply bytes, sends requests, and pumps the client's transport until none of them is
 * pending. Log lines go to the shared LogLines() list, which the fixture clears for each test. The
 * redirect tests bring in the second server and read standard output, and the last test counts
 * OpenSSL's allocations in a process of its own.
 */
#include "../Common/LogLines.h"
#include "Currency/Client.h"
#include "Currency/RefOrString.h"
#include "Platform/System/Log.h"
#include "WalletTestServer.h"

#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kClientKey[] = "Kq7Vb2Nm5Xc8Zl3P";
const char kClientAddress[] = "wallet.test:3100";
// Handed to the client as its last argument. In the tests below an answer half a day ahead of the
// device clock is taken and one two days ahead is refused.
constexpr double kOneDayMs = 86400000;

void CollectClientLog(const char* line) { LogLines().push_back(line); }

// The search moves on by one character after a hit, so overlapping occurrences count as well: "aa"
// is found twice in "aaa".
size_t CountOf(const std::string& text, const std::string& part)
{
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Gives each test a new client, an empty log and two servers with the same key. The client's
// address leads to the first server only; the second is reached through a redirect.
class ClientTest : public ::testing::Test {
protected:
  WalletNetScope scope;
  WalletTestServer server{kClientKey, kWalletDeviceMs};
  WalletTestServer second{kClientKey, kWalletDeviceMs};
  std::unique_ptr<currency::Client> client;

  ClientTest()
  {
    LogLines().clear();
    Platform::System::SetLogSink(CollectClientLog);
    scope.SetHost("wallet.test", {WalletLoopbackAddress(server.Port())});
    MakeClient(0);
  }
  ~ClientTest() override
  {
    // The client logs its repeat counts when it is destroyed, so it has to go while the sink is
    // still set.
    client.reset();
    Platform::System::SetLogSink(nullptr);
  }

  // Replaces the client, so ids from the former one are not found any more. An answer older than
  // lastServerTime is refused; an equal time still passes.
  void MakeClient(double lastServerTime)
  {
    client = std::make_unique<currency::Client>(kClientAddress, kClientKey, lastServerTime, kOneDayMs);
  }
  // An id the client does not know gives kStatusNone, which Settle takes as no longer pending.
  int32_t StatusOf(const std::string& id) const
  {
    const currency::Response* entry = client->Find(id);
    return entry ? entry->status : currency::kStatusNone;
  }
  // Pumps until none of the requests is pending any more.
  void Settle(const std::vector<std::string>& ids)
  {
    // If the pumping gives up, the assertion returns from Settle alone; the caller goes on and
    // compares whatever statuses there are.
    ASSERT_TRUE(PumpWalletUntil(client->Transport(), [&] {
      for (const std::string& id : ids)
        if (StatusOf(id) == currency::kStatusPending)
          return false;
      return true;
    }));
  }
  std::vector<int32_t> Statuses(const std::vector<std::string>& ids) const
  {
    std::vector<int32_t> statuses;
    for (const std::string& id : ids)
      statuses.push_back(StatusOf(id));
    return statuses;
  }
  std::vector<std::string> SendBatchOfTwo()
  {
    // The shared reference is made inside the batch that uses it, and the requests are to go out
    // as one message after EndBatch.
    client->BeginBatch();
    const currency::Reference shared = client->MakeReference("player.AAEC");
    // A braced list is evaluated from left to right, so index 0 is the Get and index 1 the Reward.
    // The tests compare statuses by these positions.
    std::vector<std::string> ids = {client->Get(currency::RefOrString(shared), 0),
                                    client->Reward(currency::RefOrString(shared))};
    client->EndBatch();
    return ids;
  }
  // One lone request answered as the plan says; its final status.
  int32_t SendOne(WalletTestServer& to, WalletTestServer::Plan plan)
  {
    // The plan stays in force for later messages until another call replaces it. A null plan
    // brings back the ordinary answers, which is how SendOneAnswered undoes an earlier plan.
    to.SetPlan(std::move(plan));
    const std::string id = client->Create();
    Settle({id});
    return StatusOf(id);
  }
  int32_t SendOneAnswered() { return SendOne(server, nullptr); }
};

TEST_F(ClientTest, ABatchSharesOneTokenAndBothAnswersArrive)
{
  const std::vector<std::string> ids = SendBatchOfTwo();
  Settle(ids);
  // The close that follows the answers fails nothing.
  EXPECT_EQ(SendOneAnswered(), currency::kStatusSucceeded);
  EXPECT_EQ(Statuses(ids), (std::vector<int32_t>{currency::kStatusSucceeded, currency::kStatusSucceeded}));
  const std::vector<SServedMessage> messages = server.Messages();
  const std::string& sent = messages.at(0).bytes;
  // A search backwards from position 0 can only match at the start, so this checks a prefix.
  EXPECT_EQ(sent.rfind("!meta\n1\n+2\n!batch\n2\n[1\n!token\n2\n", 0), 0u) << sent;
  // The token is written out once, and both requests point back to it as @0.
  EXPECT_EQ(CountOf(sent, "!token\n"), 1u);
  EXPECT_EQ(CountOf(sent, "@0\n"), 2u);
  EXPECT_EQ(messages.at(0).requestIds, ids);
}

// Answers are expected in the order of the requests. One that is passed over by a later answer
// becomes kStatusUnknown at once, and its own answer coming afterwards changes nothing, as the {1,
// 0} case shows. One still waiting when the replies end becomes kStatusCanceled.
TEST_F(ClientTest, ABatchWithMissingAnswersFailsOnlyThose)
{
  const struct {
    std::vector<size_t> answered;
    std::vector<int32_t> statuses;
  } cases[] = {
      {{0}, {currency::kStatusSucceeded, currency::kStatusCanceled}},
      {{1}, {currency::kStatusUnknown, currency::kStatusSucceeded}},
      {{1, 0}, {currency::kStatusUnknown, currency::kStatusSucceeded}},
  };
  for (const auto& c : cases) {
    server.SetPlan([&](const SServedMessage& message) {
      std::string bytes;
      for (size_t index : c.answered)
        bytes += server.Write(server.AnswerTo(message.requestIds.at(index)));
      return SServerReply{bytes};
    });
    const std::vector<std::string> ids = SendBatchOfTwo();
    Settle(ids);
    EXPECT_EQ(Statuses(ids), c.statuses) << "answered " << c.answered.size() << " from " << c.answered[0];
  }
}

// Three megabytes of save data deflated into a few kilobytes, for a field
// that keeps a chunk of at most 275,576 bytes.
TEST_F(ClientTest, AnAnswerWithAValueLargerThanItsFieldIsRefusedWithOneLogLineAndTheNextIsBelieved)
{
  const auto oversized = [&](const SServedMessage& message) {
    Tools::SWalletResponse answer = server.AnswerTo(message.requestIds.at(0));
    answer.form = Tools::EWalletForm::Deflate;
    answer.saves = {{"misc", std::string(size_t(3) << 20, 'd'), 0}};
    const std::string wire = server.Write(answer);
    // 3145728 bytes of data have to fit in less than 65536 on the wire, so the size shows only
    // once the answer is inflated.
    EXPECT_LT(wire.size(), size_t(64) << 10);
    return SServerReply{wire};
  };
  EXPECT_EQ(SendOne(server, oversized), currency::kStatusCanceled);
  EXPECT_EQ(SendOne(server, oversized), currency::kStatusCanceled);
  // The first refusal is logged at once and the second only counted; the count comes out when the
  // client is destroyed. The good answer in between shows that a refusal costs no later request.
  const std::string line = "wallet: an answer with a value larger than its field keeps was refused";
  EXPECT_EQ(LogLines(), std::vector<std::string>{line});
  EXPECT_EQ(SendOneAnswered(), currency::kStatusSucceeded);
  client.reset();
  EXPECT_EQ(LogLines(), (std::vector<std::string>{line, line + " (1 more times)"}));
}

// Each case changes one thing in an ordinary answer. The signature cases cover a missing one, one
// byte too many, one too few, and the right length made with another key.
TEST_F(ClientTest, EveryAnswerIsCheckedBeforeItIsBelieved)
{
  using Mutation = std::function<void(Tools::SWalletResponse&)>;
  const double twoDays = 2 * kOneDayMs;
  const struct {
    const char* name;
    double lastServerTime;
    Mutation mutate;
    int32_t status;
  } cases[] = {
      {"time equal to the last", kWalletDeviceMs, [](Tools::SWalletResponse&) {}, currency::kStatusSucceeded},
      {"time before the last", kWalletDeviceMs + 1, [](Tools::SWalletResponse&) {}, currency::kStatusIntegrity},
      {"no signature", 0, [](Tools::SWalletResponse& a) { a.withSignature = false; },
       currency::kStatusWrongSignature},
      {"33 bytes", 0, [](Tools::SWalletResponse& a) { a.signature = std::string(33, 'x'); },
       currency::kStatusWrongSignature},
      {"31 bytes", 0, [](Tools::SWalletResponse& a) { a.signature = std::string(31, 'x'); },
       currency::kStatusWrongSignature},
      {"another key's", 0, [](Tools::SWalletResponse& a) { a.signature = Tools::WalletSignature("other", "x"); },
       currency::kStatusWrongSignature},
      {"clock two days ahead", 0, [&](Tools::SWalletResponse& a) { *a.time += int64_t(twoDays); },
       currency::kStatusIntegrity},
      {"an error text", 0, [](Tools::SWalletResponse& a) { a.error = "not-enough"; }, currency::kStatusNotEnough},
  };
  for (const auto& c : cases) {
    // A new client for each case, so the last server time reached in one does not decide the next.
    MakeClient(c.lastServerTime);
    const int32_t status = SendOne(server, [&](const SServedMessage& message) {
      Tools::SWalletResponse answer = server.AnswerTo(message.requestIds.at(0));
      // The change comes before Write, which signs the answer as it then stands. A shifted time or
      // an added error text therefore carries a matching signature, and the status comes from the
      // check that is meant.
      c.mutate(answer);
      return SServerReply{server.Write(answer)};
    });
    EXPECT_EQ(status, c.status) << c.name;
    // Only an answer that passes the checks moves the last server time. "not-enough" turns down
    // the request, but the answer itself is believed, so it counts as passed.
    const bool passed = status == currency::kStatusSucceeded || status == currency::kStatusNotEnough;
    EXPECT_EQ(client->LastServerTime(), passed ? kWalletDeviceMs : c.lastServerTime) << c.name;
  }
}

// An answer from later in the day is taken, but the last server time stays
// at the device clock, so the answers after it are not refused as older.
TEST_F(ClientTest, AnAnswerFromLaterInTheDayLeavesTheAnswersAfterItBelieved)
{
  const int64_t later = int64_t(kOneDayMs / 2);
  // The order matters: had the first answer moved the last server time half a day on, the second
  // would be older than it and end as kStatusIntegrity.
  for (const int64_t ahead : {later, int64_t(0)}) {
    const int32_t status = SendOne(server, [&](const SServedMessage& message) {
      Tools::SWalletResponse answer = server.AnswerTo(message.requestIds.at(0));
      *answer.time += ahead;
      return SServerReply{server.Write(answer)};
    });
    EXPECT_EQ(status, currency::kStatusSucceeded) << ahead;
    EXPECT_EQ(client->LastServerTime(), kWalletDeviceMs) << ahead;
  }
}

// The stray answer arrives ahead of the real ones. It must not make the waiting requests count as
// passed over, nor leave an entry under its own id.
TEST_F(ClientTest, AnAnswerNobodyAwaitsChangesNothing)
{
  server.SetPlan([&](const SServedMessage& message) {
    std::string bytes = server.Write(server.AnswerTo("ffffffff-ffff-ffff-ffff-ffffffffffff"));
    for (const std::string& id : message.requestIds)
      bytes += server.Write(server.AnswerTo(id));
    return SServerReply{bytes};
  });
  const std::vector<std::string> ids = SendBatchOfTwo();
  Settle(ids);
  EXPECT_EQ(Statuses(ids), (std::vector<int32_t>{currency::kStatusSucceeded, currency::kStatusSucceeded}));
  EXPECT_EQ(client->Find("ffffffff-ffff-ffff-ffff-ffffffffffff"), nullptr);
}

// The answers reach the client in small pieces, and a piece that ends inside a value must mean
// waiting for more, not a failure.
TEST_F(ClientTest, AnswersTrickledByteByByteStillPass)
{
  server.SetPlan([&](const SServedMessage& message) { return SServerReply{server.AnswerAll(message), true}; });
  const std::vector<std::string> ids = SendBatchOfTwo();
  Settle(ids);
  EXPECT_EQ(Statuses(ids), (std::vector<int32_t>{currency::kStatusSucceeded, currency::kStatusSucceeded}));
}

// Requests answered before the garbage keep their status and the others are canceled. The lone
// request after each case shows that nothing of the broken stream is left in the reader or the
// digest.
TEST_F(ClientTest, GarbageEndsTheConnectionAndTheNextMessageStartsAfresh)
{
  const struct {
    size_t answered;
    const char* garbage;
    std::vector<int32_t> statuses;
  } cases[] = {
      {1, "?", {currency::kStatusSucceeded, currency::kStatusCanceled}},
      {0, "!response\n1\n+", {currency::kStatusCanceled, currency::kStatusCanceled}},
      // Every request answered: a cut-off object after them reaches no
      // later answer's digest.
      {2, "!response\n3\n$2\nab", {currency::kStatusSucceeded, currency::kStatusSucceeded}},
  };
  for (const auto& c : cases) {
    server.SetPlan([&](const SServedMessage& message) {
      std::string bytes;
      for (size_t index = 0; index < c.answered; ++index)
        bytes += server.Write(server.AnswerTo(message.requestIds.at(index)));
      return SServerReply{bytes + c.garbage};
    });
    const std::vector<std::string> ids = SendBatchOfTwo();
    Settle(ids);
    EXPECT_EQ(Statuses(ids), c.statuses) << c.garbage;
    EXPECT_EQ(SendOneAnswered(), currency::kStatusSucceeded) << c.garbage;
  }
}

// Captures standard output, where the client announces its redirects. GoogleTest allows one
// capture at a time, so each has to be ended exactly once: by Output(), or by the destructor in a
// test that never asked for the text.
class ClientRedirectTest : public ClientTest {
protected:
  ClientRedirectTest() { testing::internal::CaptureStdout(); }
  ~ClientRedirectTest() override
  {
    if (m_capturing)
      testing::internal::GetCapturedStdout();
  }
  // What the client printed; called once, at the end.
  const std::string& Output()
  {
    m_output = testing::internal::GetCapturedStdout();
    m_capturing = false;
    return m_output;
  }
  // The first server's answer moves the client to the second.
  int32_t Redirect(bool signedRedirect)
  {
    // The plan stays with the server after this returns (a late message of
    // the client still meets it): nothing of this frame by reference.
    return SendOne(server, [this, signedRedirect](const SServedMessage& message) {
      Tools::SWalletResponse answer = server.AnswerTo(message.requestIds.at(0));
      answer.redirect = second.Address();
      // 32 bytes is the length of a real signature, so it is the content that fails the check.
      if (!signedRedirect)
        answer.signature = std::string(32, 's');
      return SServerReply{server.Write(answer)};
    });
  }

private:
  std::string m_output;
  bool m_capturing = true;
};

// The request answered with a redirect is canceled even though the redirect is followed. The
// second server then serves one request and leaves the next without a reply, which sends the
// client back to its default address. Each server has seen two messages by the end.
TEST_F(ClientRedirectTest, ASignedRedirectIsFollowedUntilTheSecondServerFails)
{
  EXPECT_EQ(Redirect(true), currency::kStatusCanceled);
  EXPECT_EQ(SendOne(second, nullptr), currency::kStatusSucceeded);
  EXPECT_EQ(SendOne(second, [](const SServedMessage&) { return SServerReply{}; }), currency::kStatusNoResponse);
  EXPECT_EQ(SendOneAnswered(), currency::kStatusSucceeded);
  EXPECT_EQ(server.Messages().size(), 2u);
  EXPECT_EQ(second.Messages().size(), 2u);
  const std::string& printed = Output();
  EXPECT_EQ(CountOf(printed, "Redirecting to " + second.Address() + "\n"), 1u) << printed;
  EXPECT_EQ(CountOf(printed, std::string("Reverting to default address ") + kClientAddress + "\n"), 1u) << printed;
}

// The request is canceled just as with a signed redirect, but the client stays with the first
// server and leaves one line in the log.
TEST_F(ClientRedirectTest, AnUnsignedRedirectIsDropped)
{
  EXPECT_EQ(Redirect(false), currency::kStatusCanceled);
  EXPECT_EQ(SendOneAnswered(), currency::kStatusSucceeded);
  EXPECT_TRUE(second.Messages().empty());
  EXPECT_EQ(Output().find("Redirecting"), std::string::npos);
  EXPECT_EQ(LogLines().size(), 1u);
}

// A server redirecting in every answer fills no log: the line is written
// once, and how often it came when the client goes.
TEST_F(ClientRedirectTest, AnUnsignedRedirectComingAgainIsLoggedOnceWithItsCount)
{
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Redirect(false), currency::kStatusCanceled);
  const std::string line = "wallet: a redirect without a valid signature was dropped";
  EXPECT_EQ(LogLines(), std::vector<std::string>{line});
  // Of five dropped redirects one was logged when it came, which leaves four for the closing
  // count.
  client.reset();
  EXPECT_EQ(LogLines(), (std::vector<std::string>{line, line + " (4 more times)"}));
  EXPECT_TRUE(second.Messages().empty());
}

// A connection that works is not enough to stay: one wrongly signed answer from the second server
// sends the client back, and the next request reaches the first.
TEST_F(ClientRedirectTest, ASecondServerWithoutGoodAnswersIsLeft)
{
  EXPECT_EQ(Redirect(true), currency::kStatusCanceled);
  const int32_t status = SendOne(second, [&](const SServedMessage& message) {
    Tools::SWalletResponse answer = second.AnswerTo(message.requestIds.at(0));
    answer.signature = std::string(32, 'w');
    return SServerReply{second.Write(answer)};
  });
  EXPECT_EQ(status, currency::kStatusWrongSignature);
  EXPECT_EQ(SendOneAnswered(), currency::kStatusSucceeded);
  EXPECT_EQ(server.Messages().size(), 2u);
  EXPECT_EQ(CountOf(Output(), "Reverting to default address"), 1u);
}

TEST_F(ClientRedirectTest, TheSigningKeyIsNeverWrittenOut)
{
  const currency::RefOrString token("player.AAEC");
  const std::string login = client->Login(token, {{"device", "d-1"}}, "1.0", "linux", "eu", {"main"});
  Settle({login});
  Settle(SendBatchOfTwo());
  // The unsigned redirect leaves a log line and the signed one a printed line, so both outputs
  // have text to search. The signed one comes second because it moves the client on to the server
  // that then replies with garbage.
  Redirect(false);
  Redirect(true);
  SendOne(second, [](const SServedMessage&) { return SServerReply{"?"}; });
  SendOneAnswered();
  const std::string& printed = Output();
  // Without this check and the one on the log, the searches for the key would also pass on empty
  // output.
  EXPECT_NE(printed.find("Redirecting"), std::string::npos);
  EXPECT_EQ(printed.find(kClientKey), std::string::npos);
  ASSERT_FALSE(LogLines().empty());
  for (const std::string& line : LogLines())
    EXPECT_EQ(line.find(kClientKey), std::string::npos) << line;
}

// OpenSSL's memory, counted from the start of a fresh process.
size_t g_openSslBlocks = 0;

// Frees are not subtracted: the count tells whether OpenSSL ever asked for memory, not how much it
// holds.
void* CountedOpenSslMalloc(size_t bytes, const char*, int)
{
  ++g_openSslBlocks;
  return std::malloc(bytes);
}
void* CountedOpenSslRealloc(void* block, size_t bytes, const char*, int)
{
  ++g_openSslBlocks;
  return std::realloc(block, bytes);
}
void CountedOpenSslFree(void* block, const char*, int) { std::free(block); }

// A client that no server has answered has not started OpenSSL, which would
// take its memory (and read its configuration) for nothing; its first answer
// is checked as ever (the tests above).
TEST(ClientDigest, NoDigestIsMadeBeforeAnAnswer)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe"); // a new process: OpenSSL not started by earlier tests
  // OpenSSL accepts other memory functions only before its first allocation, so exit code 2 means
  // it was already in use, 1 that the client made it allocate, and 0 that it did not. The inner
  // block destroys the client before the count is read, so its destructor is covered too. _Exit
  // skips static destructors and exit handlers, which could change the outcome.
  EXPECT_EXIT(
      {
        if (!CRYPTO_set_mem_functions(CountedOpenSslMalloc, CountedOpenSslRealloc, CountedOpenSslFree))
          std::_Exit(2); // started before the client
        {
          WalletNetScope netScope;
          currency::Client lone(kClientAddress, kClientKey, 0, kOneDayMs);
          lone.Create();
        }
        std::_Exit(g_openSslBlocks == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

} // namespace
