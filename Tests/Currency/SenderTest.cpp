/*
 * Drives currency::Sender against real loopback sockets while the clock and the name lookup are
 * faked. A test registers addresses for a host name, appends a message and calls Poll in a loop
 * until the delegate hears how it ended. The server's plan decides what comes back: an answer,
 * nothing, a stall, a trickle or an endless stream. Time limits are reached by setting the tick,
 * so no test waits for them in real time.
 */
#include "Currency/Sender.h"
#include "WalletTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const char kSenderKey[] = "Sk4Tr9Pq2Wx7Yz1M";

// Keeps what the transport reports.
class SenderRecorder : public currency::Sender::Delegate {
public:
  std::string data;
  std::vector<int> ends;
  // Runs before the first bytes are stored, so a test can change the clock or the address while
  // the transport is in the middle of a read.
  std::function<void()> onFirstData;

  bool OnData(const char* bytes, size_t length) override
  {
    // Empty data is what marks the first call, so a fresh recorder triggers the hook again.
    if (data.empty() && onFirstData)
      onFirstData();
    data.append(bytes, length);
    return true;
  }
  void OnMessageEnded(int endKind) override { ends.push_back(endKind); }
};

const char kSenderAnswer[] = "!response\n0\n";

class SenderTest : public ::testing::Test {
protected:
  // The messages here carry no request id, and without a plan the server answers ids only, which
  // would be an empty reply. A fixed answer is therefore set for every test.
  SenderTest()
  {
    server.SetPlan([](const SServedMessage&) { return SServerReply{kSenderAnswer}; });
  }

  // The scope comes first so that its clock and resolver are in place before the server starts,
  // and are removed last.
  WalletNetScope scope;
  WalletTestServer server{kSenderKey, kWalletDeviceMs};
  SenderRecorder recorder;

  // The host is registered before the sender exists, so a lookup finds it at any time. The 3100 in
  // the address has no effect: the resolver returns the listed addresses with their own ports.
  std::unique_ptr<currency::Sender> MakeSender(Platform::Net::AddressList addresses)
  {
    scope.SetHost("wallet.test", std::move(addresses));
    return std::make_unique<currency::Sender>(recorder, "wallet.test:3100");
  }
  // The count covers everything since the recorder was last replaced, not just new ends.
  bool PumpUntilEnds(currency::Sender& sender, size_t count)
  {
    return PumpWalletUntil(sender, [&] { return recorder.ends.size() >= count; });
  }
};

// The brackets around "::1" are dropped, and its own colons do not split it because the last colon
// counts. Without a colon the whole text is the host and the port becomes 3100.
TEST(SenderAddress, HostAndPortAreSplitAtTheLastColon)
{
  const struct {
    const char* address;
    const char* host;
    const char* port;
  } cases[] = {
      {"example:4000", "example", "4000"},
      {"[::1]:3100", "::1", "3100"},
      {"example", "example", "3100"},
      {"", "", "3100"},
  };
  for (const auto& c : cases) {
    const currency::Sender::SHostPort parsed = currency::Sender::ParseAddress(c.address);
    EXPECT_EQ(parsed.host, c.host) << c.address;
    EXPECT_EQ(parsed.port, c.port) << c.address;
  }
}

TEST_F(SenderTest, AMessageEndsClosedWhenAnsweredAndWithoutAnswerWhenNot)
{
  const struct {
    const char* reply;
    int end;
  } cases[] = {{kSenderAnswer, currency::Sender::kEndClosed}, {"", currency::Sender::kEndNoAnswer}};
  auto sender = MakeSender({WalletLoopbackAddress(server.Port())});
  for (const auto& c : cases) {
    // The plan refers to c, so the message has to end before the loop goes on to the next case.
    server.SetPlan([&](const SServedMessage&) { return SServerReply{c.reply}; });
    // Assigned in place, since the sender keeps reporting to this same object.
    recorder = SenderRecorder();
    sender->Append("!create\n0\n");
    ASSERT_TRUE(PumpUntilEnds(*sender, 1));
    EXPECT_EQ(recorder.ends, std::vector<int>{c.end}) << c.reply;
    EXPECT_EQ(recorder.data, c.reply);
  }
  ASSERT_EQ(server.Messages().size(), 2u);
  EXPECT_EQ(server.Messages()[1].bytes, "!create\n0\n");
}

// Polls at 10000 and the first at 10001 leave the message open; the second one past the limit ends
// it.
TEST_F(SenderTest, AStalledServerTimesOutAtTheSecondStepPastTenSeconds)
{
  server.SetPlan([](const SServedMessage&) { return SServerReply{"", false, true}; });
  auto sender = MakeSender({WalletLoopbackAddress(server.Port())});
  sender->Append("!create\n0\n");
  // The server records a message once it has read all of it, so from here on the sender is waiting
  // for the answer.
  ASSERT_TRUE(PumpWalletUntil(*sender, [&] { return server.Messages().size() == 1; }));
  scope.SetTick(10000);
  sender->Poll();
  scope.SetTick(10001);
  sender->Poll();
  EXPECT_TRUE(recorder.ends.empty());
  sender->Poll();
  EXPECT_EQ(recorder.ends, std::vector<int>{currency::Sender::kEndTimedOut});
}

// Counts an endless answer's bytes, per step too; refuses them far past any
// limit so that a transport without one still ends.
class EndlessAnswerRecorder : public currency::Sender::Delegate {
public:
  // 64 MiB, about twice the most that any case below accepts, so reaching it fails the test
  // instead of running on.
  static constexpr size_t kFar = size_t(64) << 20;
  size_t bytes = 0;
  size_t largestStep = 0;
  std::vector<int> ends;
  std::function<void()> onFirstData;

  bool OnData(const char*, size_t length) override
  {
    if (bytes == 0 && onFirstData)
      onFirstData();
    bytes += length;
    return bytes < kFar;
  }
  void OnMessageEnded(int endKind) override { ends.push_back(endKind); }
  bool PumpUntilEnd(currency::Sender& sender)
  {
    size_t before = 0;
    // The condition is checked between polls, so bytes - before is what a single Poll delivered.
    return PumpWalletUntil(sender, [&] {
      largestStep = std::max(largestStep, bytes - before);
      before = bytes;
      return !ends.empty();
    });
  }
};

TEST_F(SenderTest, AnEndlessAnswerIsReadAFewHundredKilobytesAStepAndCutAtItsLimit)
{
  // Sends the first line and then filler until the connection breaks.
  server.SetPlan([](const SServedMessage&) { return SServerReply{"!response\n", false, false, true}; });
  scope.SetHost("wallet.test", {WalletLoopbackAddress(server.Port())});
  struct {
    const char* name;
    bool late;
    int end;
    // The most bytes a case may deliver, with some slack: 33 MiB when the time limit has not
    // passed, 1 MiB when it has.
    size_t most;
  } cases[] = {
      {"in time", false, currency::Sender::kEndClosed, size_t(33) << 20},
      {"past ten seconds", true, currency::Sender::kEndTimedOut, size_t(1) << 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scope.SetTick(0);
    EndlessAnswerRecorder endless;
    // Moves the clock past the limit from inside the first read, so the rest of that step already
    // runs late.
    if (c.late)
      endless.onFirstData = [this] { scope.SetTick(10001); };
    currency::Sender sender(endless, "wallet.test:3100");
    sender.Append("!create\n0\n");
    ASSERT_TRUE(endless.PumpUntilEnd(sender));
    EXPECT_EQ(endless.ends, std::vector<int>{c.end});
    EXPECT_LE(endless.bytes, c.most);
    // Bounds what one Poll may take to 257 KiB, so a fast server cannot keep the caller in a
    // single step.
    EXPECT_LE(endless.largestStep, size_t(257) << 10);
  }
}

TEST_F(SenderTest, TheTimeLimitPassingWhileAStepReadsEndsThatStepAndOnlyOneMoreReadsWhatIsThere)
{
  // One write, so the whole answer is in the socket when it becomes readable.
  const std::string answer(size_t(16) << 10, 'a');
  server.SetPlan([&](const SServedMessage&) { return SServerReply{answer, false, true}; });
  auto sender = MakeSender({WalletLoopbackAddress(server.Port())});
  recorder.onFirstData = [this] { scope.SetTick(10001); };
  sender->Append("!create\n0\n");
  // Stops right after the step that brought the first bytes. That step saw the clock jump and must
  // have given up after at most 256 of the 16384 bytes.
  ASSERT_TRUE(PumpWalletUntil(*sender, [&] { return !recorder.data.empty(); }));
  EXPECT_LE(recorder.data.size(), 256u);
  // The one further step collects everything that had already arrived, and only the step after it
  // reports the timeout.
  sender->Poll();
  EXPECT_EQ(recorder.data, answer);
  EXPECT_TRUE(recorder.ends.empty());
  sender->Poll();
  EXPECT_EQ(recorder.ends, std::vector<int>{currency::Sender::kEndTimedOut});
}

// The first address refuses, so the message has to reach the second one. The clock is not moved,
// and the recorder sees a single end for both tries.
TEST_F(SenderTest, ARefusedAddressIsLeftAtOnce)
{
  RefusingPort refusing;
  auto sender = MakeSender({WalletLoopbackAddress(refusing.Port()), WalletLoopbackAddress(server.Port())});
  sender->Append("!create\n0\n");
  ASSERT_TRUE(PumpUntilEnds(*sender, 1));
  EXPECT_EQ(recorder.ends, std::vector<int>{currency::Sender::kEndClosed});
  EXPECT_EQ(server.Messages().size(), 1u);
}

TEST_F(SenderTest, AHangingConnectIsLeftAfterFiveSeconds)
{
  // Its queue is full, so a connect neither succeeds nor fails and only the time limit can move
  // the sender on.
  FullBacklogPort hanging;
  auto sender = MakeSender({WalletLoopbackAddress(hanging.Port()), WalletLoopbackAddress(server.Port())});
  // The list ages with the connect; its renewal must not race the move.
  WalletResolutionHold hold(scope, 1);
  sender->Append("!create\n0\n");
  // The connect must have begun before the clock moves.
  ASSERT_TRUE(PumpWalletUntil(*sender, [&] { return scope.Answered() == 1; }));
  // An answered lookup does not mean that the connect was started. These polls let the sender pick
  // up the list and begin while the tick has not moved.
  for (int step = 0; step < 20; ++step) {
    sender->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Exactly 5000 is still within the limit, so the second address must not have been used; 5001 is
  // past it.
  scope.SetTick(5000);
  sender->Poll();
  EXPECT_TRUE(server.Messages().empty());
  scope.SetTick(5001);
  ASSERT_TRUE(PumpUntilEnds(*sender, 1));
  EXPECT_EQ(recorder.ends, std::vector<int>{currency::Sender::kEndClosed});
  EXPECT_EQ(server.Messages().size(), 1u);
}

// Two failed connects still make one message, so one end is reported, after the last address.
TEST_F(SenderTest, WhenEveryAddressFailsTheMessageGetsNoAnswer)
{
  RefusingPort first, second;
  auto sender = MakeSender({WalletLoopbackAddress(first.Port()), WalletLoopbackAddress(second.Port())});
  sender->Append("!create\n0\n");
  ASSERT_TRUE(PumpUntilEnds(*sender, 1));
  EXPECT_EQ(recorder.ends, std::vector<int>{currency::Sender::kEndNoAnswer});
}

TEST_F(SenderTest, AnAddressSetDuringAnAnswerServesTheNextMessage)
{
  WalletTestServer second(kSenderKey, kWalletDeviceMs);
  const std::string answer(2000, 'a');
  // Sent byte by byte, so the answer is still arriving when the hook sets the new address.
  server.SetPlan([&](const SServedMessage&) { return SServerReply{answer, true}; });
  second.SetPlan([](const SServedMessage&) { return SServerReply{kSenderAnswer}; });
  auto sender = MakeSender({WalletLoopbackAddress(server.Port())});
  recorder.onFirstData = [&] { sender->SetAddress(second.Address()); };
  sender->Append("!first\n0\n");
  sender->Append("!second\n0\n");
  ASSERT_TRUE(PumpUntilEnds(*sender, 2));
  // Both messages end normally: the first keeps its connection until its 2000 bytes are in, and
  // the change applies from the second on.
  EXPECT_EQ(recorder.ends, (std::vector<int>{currency::Sender::kEndClosed, currency::Sender::kEndClosed}));
  EXPECT_EQ(recorder.data.substr(0, answer.size()), answer);
  ASSERT_EQ(server.Messages().size(), 1u);
  EXPECT_EQ(server.Messages()[0].bytes, "!first\n0\n");
  ASSERT_EQ(second.Messages().size(), 1u);
  EXPECT_EQ(second.Messages()[0].bytes, "!second\n0\n");
}

TEST(SenderRotation, SuccessiveMessagesGoRoundTheAddressesOfTheirHost)
{
  WalletNetScope scope;
  // One server listens on three loopback addresses at the same port, so a single list of messages
  // shows the order in which they were used.
  WalletTestServer server(kSenderKey, kWalletDeviceMs, 0, {"127.0.0.2", "127.0.0.3"});
  server.SetPlan([](const SServedMessage&) { return SServerReply{kSenderAnswer}; });
  scope.SetHost("wallet.test", {WalletLoopbackAddress(server.Port(), "127.0.0.1"),
                                WalletLoopbackAddress(server.Port(), "127.0.0.2"),
                                WalletLoopbackAddress(server.Port(), "127.0.0.3")});
  SenderRecorder recorder;
  currency::Sender sender(recorder, "wallet.test:3100");
  for (size_t sent = 1; sent <= 4; ++sent) {
    sender.Append("!create\n0\n");
    // Waiting for each end keeps one message under way at a time, so the server's order is the
    // sending order.
    ASSERT_TRUE(PumpWalletUntil(sender, [&] { return recorder.ends.size() >= sent; }));
  }
  EXPECT_EQ(recorder.ends, std::vector<int>(4, currency::Sender::kEndClosed));
  std::vector<std::string> used;
  for (const SServedMessage& message : server.Messages())
    used.push_back(message.local);
  // The local address is the one the client connected to. With three in the list, the fourth
  // message is back at the first.
  EXPECT_EQ(used, (std::vector<std::string>{"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.1"}));
}

} // namespace
