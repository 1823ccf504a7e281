/*
 * Drives a real RequestQueue with probe requests and a fake manager, and checks ordering,
 * cancelling, timing, threading and storage. A test adds requests and ticks the queue, which calls
 * back into the manager: OnSendDue sends the head of the queue, and OnAnswersReady hands out the
 * statuses the test put in the results map. Probes use their own name as request id, so a test can
 * fill in an answer before the request is sent. Callbacks, erasures and probe deletions land in
 * one shared log whose exact order is compared. Stored records and their two counters live outside
 * the queue, which is how a restart can be played by replacing the queue object.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Currency/Client.h"
#include "Currency/RefOrString.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"
#include "Src/Currency/ovCommandRequest.h"
#include "Src/Currency/ovGetRequest.h"
#include "Src/Currency/ovLogRequest.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Currency/ovResetRequest.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Save/ovInfoSaver.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"

namespace {

using namespace Ovenfly::Currency;
using Ovenfly::ICurrencyManager;

// A request that answers to a name and notes what happens to it.
class QueueProbeRequest : public Request {
public:
  // The log is held by reference and written to even in the destructor, so it has to outlive the
  // probe.
  QueueProbeRequest(ICurrencyManager* owner, std::vector<std::string>& log, std::string name, ERequestKind kind,
                    int32_t priority, int32_t attempt = 0)
      : Request(owner, kind), m_log(log), m_name(std::move(name))
  {
    // Set after the base constructor has run, so the test's priority and attempt replace whatever
    // the request would have by itself.
    m_iPriority = priority;
    m_iAttempt = attempt;
  }
  // Makes the moment of deletion visible, so a test can check that the queue frees a request after
  // its result has been erased.
  ~QueueProbeRequest() override { m_log.push_back("deleted " + m_name); }
  // Contacts no server. It marks the request sent and takes the name as id, the key under which
  // GetResultStatus and EraseResult later look for it.
  void Send(const currency::RefOrString&) override
  {
    m_bSent = true;
    m_sRequestId = m_name;
  }
  void OnSuccess() override { m_log.push_back("success " + m_name); }
  void OnFailure(int32_t status) override { m_log.push_back("failure " + m_name + " " + std::to_string(status)); }

  std::vector<std::string>& m_log;
  std::string m_name;
};

// Being a real GetRequest, it is found by HasInFlight(kRequestGet) and keeps the base class's
// cancel behaviour; just the sending is replaced.
class QueueProbeGet : public GetRequest {
public:
  QueueProbeGet(ICurrencyManager* owner, std::string id, bool reload) : GetRequest(owner, reload, {}), m_id(std::move(id)) {}
  void Send(const currency::RefOrString&) override
  {
    m_bSent = true;
    m_sRequestId = m_id;
  }
  std::string m_id;
};

// The currency manager as the queue sees it, over a result table the test
// fills. Sends go to a real wallet client that is never polled.
class QueueFakeManager : public ICurrencyManager, public ICurrencyManager::RequestQueueDelegate {
public:
  // A queue owner keeps no account.
  Ovenfly::ICurrencyAccount* GetAccount() override { return nullptr; }
  currency::Client& GetClient() override { return client; }
  const std::string& GetSessionToken() const override { return token; }
  RequestQueue& GetRequestQueue() override { return *queue; }
  void RefreshServerState(bool reload) override { log.push_back(std::string("refresh ") + (reload ? "reload" : "keep")); }
  // An id without an entry yields 0, which OnAnswersReady treats as neither success nor failure.
  // In these tests 1 means still pending, 2 success and anything higher a failure status.
  int32_t GetResultStatus(const std::string& requestId) override
  {
    auto it = results.find(requestId);
    return it == results.end() ? 0 : it->second;
  }
  void EraseResult(const std::string& requestId) override
  {
    // A request that was never sent has an empty id. Leaving it out of the log means that an
    // "erase" entry proves the request had been sent.
    if (!requestId.empty())
      log.push_back("erase " + requestId);
  }
  void PollConnection() override { ++polls; }
  // The server-state request's part of the manager, which no queue test sends.
  bool IsActiveMode() const override { return false; }
  uint64_t GetDataStamp() const override { return 0; }
  void SetDataStamp(uint64_t) override {}
  void StoreStamp() override {}
  void SetFirstCheckDone(bool) override {}
  void NotifyGetAnswer(GetRequest*) override {}
  int32_t GetPendingCoins() const override { return 0; }
  int32_t GetPendingGems() const override { return 0; }
  void AddPendingCurrency(int32_t, int32_t) override {}
  void SubtractPendingCurrency(int32_t, int32_t, bool) override {}
  void AddAdjustments(int32_t, int32_t) override {}
  void ApplyAdjustments() override {}
  int32_t GetPendingNotification() const override { return 0; }
  void SetPendingNotification(int32_t) override {}
  void SetRefreshAfterNextScreen(bool) override {}
  void SetOffersRefreshDue(bool) override {}
  void SetPendingLevelDelta(int32_t) override {}
  void RefreshOffers() override {}

  // One request per cycle, the head of the queue.
  void OnSendDue() override
  {
    ++sendDue;
    // Captured before anything else touches the queue, so the timer test sees the value that made
    // the send due.
    sendDueTimer = queue->GetTimer();
    EnterStep();
    // With nothing pending the step must still be left, or the next EnterStep would count an
    // overlap that never happened.
    if (queue->GetPending().empty()) {
      LeaveStep();
      return;
    }
    Request* head = queue->GetPending().front().get();
    head->Send(currency::RefOrString(token));
    // The kind is noted while the request is still at the head of the pending list; CollectSent
    // then takes the sent request out of it.
    sent.push_back(head->m_eKind);
    queue->CollectSent();
    LeaveStep();
  }
  void OnAnswersReady() override
  {
    EnterStep();
    // Statuses 0 and 1 match neither branch, so an unanswered request gets no callback.
    for (const std::unique_ptr<Request>& request : queue->GetInFlight()) {
      if (request->m_iStatus == 2)
        request->OnSuccess();
      else if (request->m_iStatus > 2)
        request->OnFailure(request->m_iStatus);
    }
    // The delegate has to move the queue on itself; the state set here lets the next tick finish
    // the cycle.
    queue->SetState(RequestQueue::kAdvance);
    LeaveStep();
  }
  void OnRequestCancelled(Request* request, int reason) override
  {
    // Logged before Cancel is called, so whatever the request does in response, such as asking for
    // a refresh, comes after this entry.
    log.push_back(std::string("cancelled ") + RequestKindName(request->m_eKind) + " " + std::to_string(reason));
    request->Cancel(reason);
  }

  void EnterStep()
  {
    // exchange returns the previous value, so true means another step was still inside when this
    // one came in. The overlap is counted rather than asserted, because this may run on the worker
    // thread.
    if (inStep.exchange(true))
      overlaps.fetch_add(1);
  }
  void LeaveStep() { inStep.store(false); }

  // Cycles until the queue is idle, at most a bounded number of ticks.
  void RunUntilIdle(float seconds = 0.1f)
  {
    // The limit of 200 ticks turns a queue that never settles into a failed expectation instead of
    // a hanging test.
    for (int i = 0; i < 200 && queue->GetState() != RequestQueue::kIdle; ++i)
      queue->Tick(seconds);
  }

  currency::Client client{"127.0.0.1:9", "queue-test-key", 0, 0};
  std::string token = "session";
  std::unique_ptr<RequestQueue> queue;
  std::map<std::string, int32_t> results;
  std::vector<std::string> log;
  // The kinds sent, in order; the requests themselves are gone by the end.
  std::vector<ERequestKind> sent;
  int polls = 0;
  // Atomic because the worker thread raises it while the test thread waits for it to change.
  std::atomic<int> sendDue{0};
  float sendDueTimer = 0;
  std::atomic<bool> inStep{false};
  std::atomic<int> overlaps{0};
};

class WalletQueue : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    Platform::System::SetDataFolder(MakeTestDir("wallet_queue"));
    Make(false);
    // Drops lines logged during set-up, since some tests compare the complete list of lines.
    LogLines().clear();
    Platform::System::SetLogSink([](const char* line) { LogLines().push_back(line); });
  }
  void TearDown() override
  {
    // The queue must go before the manager does. The manager's members are destroyed in reverse
    // order, so its log would die before the queue, and probes still queued would write their
    // deletion to a dead vector.
    manager.queue.reset();
    Platform::System::SetLogSink(nullptr);
    Platform::System::SetDataFolder("");
    GameDataTest::TearDown();
  }

  RequestQueue& Start()
  {
    // The new queue is constructed before the assignment frees an old one, so callers that already
    // have a queue reset it first; Restart does so. Stored requests are already pending when this
    // returns.
    manager.queue = std::make_unique<RequestQueue>(&manager);
    manager.queue->SetDelegate(&manager);
    return *manager.queue;
  }
  // A restart: the queue goes, its records stay, a new one restores them.
  RequestQueue& Restart()
  {
    manager.queue.reset();
    // Cleared so that the kinds counted afterwards belong to the new queue alone. The event log is
    // kept.
    manager.sent.clear();
    return Start();
  }
  // Returns a bare pointer that the caller passes to Add or Requeue, from where the queue owns it.
  QueueProbeRequest* Probe(std::string name, ERequestKind kind = kRequestCommand, int32_t priority = 30, int32_t attempt = 0)
  {
    return new QueueProbeRequest(&manager, manager.log, std::move(name), kind, priority, attempt);
  }
  CommandRequest* Command(const std::string& name, const std::string& fields, bool restorable)
  {
    auto* command = new CommandRequest(&manager, name, fields);
    command->m_bRestorable = restorable;
    return command;
  }
  std::vector<std::string> PendingNames() const
  {
    std::vector<std::string> names;
    // The cast is unchecked, so this may be called only while all pending requests are probes.
    for (const std::unique_ptr<Request>& request : manager.queue->GetPending())
      names.push_back(static_cast<const QueueProbeRequest&>(*request).m_name);
    return names;
  }
  Ovenfly::SInfoValuePair& Counters() { return game->GetInfoSaver()->FlagWordGroup(); }
  // One past the last record: after records 0 and 1 are written it is 2. Together with FirstStored
  // it bounds the range a new queue reads.
  int32_t NextFree() { return Counters().Get(Ovenfly::CIntArrayInfoSaver::kNextStoredRequestIndex); }
  int32_t FirstStored() { return Counters().Get(Ovenfly::CIntArrayInfoSaver::kFirstStoredRequestIndex); }
  // An index without a record gives an empty string, so gaps and erased records look the same
  // here.
  std::vector<std::string> Records(int count)
  {
    std::vector<std::string> records;
    for (int i = 0; i < count; ++i)
      records.push_back(Ovenfly::GetStoredValue("currency" + std::to_string(i)));
    return records;
  }

  QueueFakeManager manager;
};

struct QueueArrival {
  const char* name;
  int32_t priority;
  int32_t attempt;
  bool requeue;
};

TEST_F(WalletQueue, PendingOrderFollowsPriorityThenAttemptThenArrival)
{
  struct Case {
    std::vector<QueueArrival> arrivals;
    std::vector<std::string> order;
  };
  // The second and fourth cases differ in the way in: requeued y and z, with attempts 1 and 2,
  // pass the waiting x, while m, added with attempt 3, stays behind n. The third shows that equal
  // attempts keep arrival order, and the last that priority outweighs attempts: "lo" with attempt
  // 5 stays behind "hi" with none.
  const std::vector<Case> cases = {
      {{{"a", 30, 0, false}, {"b", 30, 0, false}, {"c", 80, 0, false}}, {"c", "a", "b"}},
      {{{"x", 30, 0, false}, {"y", 30, 1, true}, {"z", 30, 2, true}}, {"z", "y", "x"}},
      {{{"p", 30, 1, true}, {"q", 30, 1, true}, {"r", 30, 1, true}}, {"p", "q", "r"}},
      {{{"n", 30, 0, false}, {"m", 30, 3, false}}, {"n", "m"}},
      {{{"hi", 30, 0, false}, {"lo", 10, 5, true}, {"top", 70, 0, true}}, {"top", "hi", "lo"}},
  };
  for (const Case& c : cases) {
    RequestQueue& queue = Start();
    for (const QueueArrival& arrival : c.arrivals) {
      Request* request = Probe(arrival.name, kRequestCommand, arrival.priority, arrival.attempt);
      if (arrival.requeue)
        queue.Requeue(request);
      else
        queue.Add(request);
    }
    EXPECT_EQ(PendingNames(), c.order) << "first arrival " << c.arrivals.front().name;
    manager.queue.reset();
  }
}

TEST_F(WalletQueue, OnlyANonGetArrivalCancelsTheGetInFlight)
{
  RequestQueue& queue = Start();
  auto* get = new QueueProbeGet(&manager, "get1", true);
  queue.Add(get);
  // One tick is enough to send, as a fresh queue's timer does not hold back the first request.
  queue.Tick(0.1f);
  ASSERT_EQ(queue.GetState(), RequestQueue::kWaitingForAnswers);
  ASSERT_TRUE(queue.HasInFlight(kRequestGet));

  // A second get leaves the first one alone: no cancel entry, no refresh.
  queue.Add(new QueueProbeGet(&manager, "get2", false));
  EXPECT_TRUE(manager.log.empty());
  EXPECT_FALSE(get->m_bCancelled);

  queue.Add(Probe("cmd"));
  // The 4 is the cancel reason. The refresh asks for a reload, matching the true that get1 was
  // created with.
  EXPECT_EQ(manager.log, (std::vector<std::string>{"cancelled GET 4", "refresh reload"}));
  EXPECT_TRUE(get->m_bCancelled);
  // Once cancelled it is left alone.
  queue.Add(Probe("cmd2"));
  EXPECT_EQ(manager.log.size(), 2u);
}

TEST_F(WalletQueue, ACycleWaitsForPendingAnswersAndDropsUnansweredRequestsSilently)
{
  RequestQueue& queue = Start();
  queue.Add(Probe("answered"));
  queue.Add(Probe("unknown"));
  // Status 1 keeps the cycle waiting. The first tick sends, and the two after it poll once each,
  // hence two polls and an unchanged state.
  manager.results["answered"] = 1;
  manager.queue->Tick(0.1f); // sends "answered"
  manager.queue->Tick(0.1f);
  manager.queue->Tick(0.1f);
  EXPECT_EQ(queue.GetState(), RequestQueue::kWaitingForAnswers);
  EXPECT_EQ(manager.polls, 2);

  // From here "answered" gets its success call. "unknown" has no entry, so its status 0 ends the
  // wait without a callback, and it is erased and deleted all the same.
  manager.results["answered"] = 2;
  manager.RunUntilIdle();
  EXPECT_EQ(manager.log, (std::vector<std::string>{"success answered", "erase answered", "deleted answered",
                                                   "erase unknown", "deleted unknown"}));
  EXPECT_EQ(manager.sent.size(), 2u);
  EXPECT_TRUE(queue.GetPending().empty());
  EXPECT_TRUE(queue.GetInFlight().empty());
}

TEST_F(WalletQueue, TheSendTimerFallsByTheFrameOnTheGameThreadAndByATenthInTheWorker)
{
  RequestQueue& queue = Start();
  queue.SetTimer(0.35f);
  queue.Add(Probe("slow"));
  for (int i = 0; i < 10 && manager.sendDue == 0; ++i)
    queue.TickOnGameThread(0.25f);
  // Two frames of 0.25 take 0.35 to 0.10 and then to -0.15, where the send falls due. A fixed step
  // of 0.1 would have given about -0.05.
  EXPECT_NEAR(manager.sendDueTimer, -0.15f, 1e-4f);

  queue.SetWorkerMode(true);
  // The game thread leaves the step to the worker.
  const int before = manager.polls;
  queue.TickOnGameThread(0.25f);
  EXPECT_EQ(manager.polls, before);
  // The answer is in place before the worker starts, so the worker can finish the wait and give up
  // worker mode.
  manager.results["slow"] = 2;
  queue.Start();
  // The worker hands the step back once the answers are in.
  for (int i = 0; i < 5000 && queue.IsWorkerMode(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_FALSE(queue.IsWorkerMode());
  manager.RunUntilIdle();

  queue.SetTimer(0.35f);
  // Reset so that the wait below sees the worker's send and not the earlier one.
  manager.sendDue.store(0);
  queue.Add(Probe("worker"));
  queue.SetWorkerMode(true);
  // Sleeps of one millisecond, at most 5000 of them, give the worker real time to run without
  // letting a failure hang the test.
  for (int i = 0; i < 5000 && manager.sendDue == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  queue.SetWorkerMode(false);
  EXPECT_EQ(manager.sendDue.load(), 1);
  // Four worker steps of 0.1 take 0.35 to -0.05, whatever the frame time of the game thread is.
  EXPECT_NEAR(manager.sendDueTimer, -0.05f, 1e-4f);
}

TEST_F(WalletQueue, WorkerAndGameThreadNeverStepAtOnceWhileTheGameKeepsAdding)
{
  RequestQueue& queue = Start();
  queue.Start();
  int added = 0;
  for (int round = 0; round < 300; ++round) {
    const std::string name = "r" + std::to_string(round);
    // Stored before the request is added, so its answer exists by the time it can be sent.
    manager.results[name] = 2;
    queue.Add(Probe(name));
    ++added;
    // Rounds 0, 3, 6 and so on leave the step to the game thread and the others give it to the
    // worker, so the step changes hands again and again while requests are still under way.
    queue.SetWorkerMode(round % 3 != 0);
    for (int i = 0; i < 3; ++i)
      queue.TickOnGameThread(0.1f);
  }
  // The game thread takes over for good and drains what is left, so the counts below are read from
  // a queue at rest.
  queue.SetWorkerMode(false);
  for (int i = 0; i < 5000 && queue.GetState() != RequestQueue::kIdle; ++i)
    queue.TickOnGameThread(0.1f);
  EXPECT_EQ(queue.GetState(), RequestQueue::kIdle);
  EXPECT_EQ(manager.overlaps.load(), 0);
  // Equal counts show that none of the 300 requests was lost or sent twice over during the
  // handovers.
  EXPECT_EQ(int(manager.sent.size()), added);
}

TEST_F(WalletQueue, RestorableRequestsSurviveARestartAndAreSentAgain)
{
  RequestQueue& queue = Start();
  queue.Add(Command("daily", "{\"day\":3}", true));
  queue.Add(new LogRequest(&manager, "line one\nline two"));
  queue.Add(Command("passing", "{}", false));
  // A record is the kind's number, "&" and the request's own text; for a command that is name, ";"
  // and fields. The line break in the log text is kept as it is. "passing" is not restorable, so
  // it writes nothing and the next free index stays at 2.
  EXPECT_EQ(Records(3), (std::vector<std::string>{"1&daily;{\"day\":3}", "11&line one\nline two", ""}));
  EXPECT_EQ(NextFree(), 2);
  EXPECT_EQ(FirstStored(), 0);

  RequestQueue& restarted = Restart();
  ASSERT_EQ(restarted.GetPending().size(), 2u);
  // The casts rely on the command being ahead of the log request in the pending order.
  const auto& command = static_cast<const CommandRequest&>(*restarted.GetPending().front());
  const auto& log = static_cast<const LogRequest&>(*restarted.GetPending().back());
  EXPECT_EQ(command.m_sCommandName, "daily");
  EXPECT_EQ(command.m_sFields, "{\"day\":3}");
  EXPECT_EQ(command.m_iStorageIndex, 0);
  EXPECT_EQ(log.m_sText, "line one\nline two");
  EXPECT_EQ(log.m_iStorageIndex, 1);
  // Restored requests set the queue going by themselves; no further Add is needed to have them
  // sent.
  EXPECT_EQ(restarted.GetState(), RequestQueue::kWaitingToSend);

  // No results are filled in, so both requests end unanswered. Their records are removed
  // nonetheless, and with the store empty both counters return to 0.
  manager.RunUntilIdle();
  ASSERT_EQ(manager.sent.size(), 2u);
  EXPECT_EQ(manager.sent[0], kRequestCommand);
  EXPECT_EQ(manager.sent[1], kRequestLog);
  // Each finished request took its record along.
  EXPECT_EQ(Records(2), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(NextFree(), 0);
  EXPECT_EQ(FirstStored(), 0);
}

TEST_F(WalletQueue, ARecordFinishedOutOfOrderIsNotSentAgain)
{
  RequestQueue& queue = Start();
  queue.Add(new LogRequest(&manager, "log text")); // record 0, priority 0
  queue.Add(new ResetRequest(&manager));           // record 1, priority 50, sent first
  queue.Tick(0.1f);
  ASSERT_EQ(manager.sent.size(), 1u);
  ASSERT_EQ(manager.sent[0], kRequestReset);
  // Stops as soon as the reset has finished, before the log request has its turn.
  for (int i = 0; i < 10 && !queue.GetInFlight().empty(); ++i)
    queue.Tick(0.1f);
  EXPECT_EQ(Records(2), (std::vector<std::string>{"11&log text", ""}));
  // Record 1 is gone but record 0 is still waiting, so the range stays 0 to 2 with a gap at its
  // end. Moving the first index past 0 would lose the log request at the next start.
  EXPECT_EQ(FirstStored(), 0);
  EXPECT_EQ(NextFree(), 2);

  RequestQueue& restarted = Restart();
  ASSERT_EQ(restarted.GetPending().size(), 1u);
  EXPECT_EQ(restarted.GetPending().front()->m_eKind, kRequestLog);
  manager.RunUntilIdle();
  EXPECT_EQ(Records(2), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(NextFree(), 0);
}

TEST_F(WalletQueue, ARestoreSkipsGapsAndDropsOnlyTheUnreadableRecord)
{
  // The range set below covers 3 to 6: a reset, a command with an empty name, a gap at 5 and a
  // log. The nameless command is the unreadable one.
  Ovenfly::SetStoredValue("currency3", "8&");
  Ovenfly::SetStoredValue("currency4", "1&;nameless");
  Ovenfly::SetStoredValue("currency6", "11&kept");
  Counters().Set(Ovenfly::CIntArrayInfoSaver::kFirstStoredRequestIndex, 3);
  Counters().Set(Ovenfly::CIntArrayInfoSaver::kNextStoredRequestIndex, 7);

  RequestQueue& queue = Start();
  ASSERT_EQ(queue.GetPending().size(), 2u);
  EXPECT_EQ(queue.GetPending().front()->m_eKind, kRequestReset);
  EXPECT_EQ(queue.GetPending().front()->m_iStorageIndex, 3);
  EXPECT_EQ(queue.GetPending().back()->m_eKind, kRequestLog);
  EXPECT_EQ(queue.GetPending().back()->m_iStorageIndex, 6);
  EXPECT_TRUE(manager.log.empty()) << "nothing is cancelled";
  EXPECT_EQ(Ovenfly::GetStoredValue("currency4"), "");
  // One line for record 4 and none for 5: an empty record is an ordinary gap, not damage.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Wallet: stored request currency4 is unreadable; removed"}));

  // The reset goes first; then only the log's record is left.
  queue.Tick(0.1f);
  for (int i = 0; i < 10 && !queue.GetInFlight().empty(); ++i)
    queue.Tick(0.1f);
  // With record 3 finished, the first index skips the removed 4 and the empty 5 and lands on 6,
  // the next live record.
  EXPECT_EQ(FirstStored(), 6);
  EXPECT_EQ(NextFree(), 7);
  // A new record goes after the last.
  queue.Add(new ResetRequest(&manager));
  EXPECT_EQ(Ovenfly::GetStoredValue("currency7"), "8&");
}

// Counters from a damaged record or a cloud copy: a start reads no more
// records than the queue holds and says once what it dropped.
TEST_F(WalletQueue, AHostileStoredRangeIsBoundedOrResetBeforeAnythingIsRead)
{
  // Ranges that are too long are cut to the limit and still restore records 0 and 999. Ranges that
  // make no sense restore nothing and set both counters to 0. The end near INT32_MAX also covers
  // index arithmetic close to overflow.
  const struct {
    const char* what;
    int32_t first, next;
    size_t restored;
    int32_t firstAfter, nextAfter;
    const char* logged;
  } cases[] = {
      {"two million entries", 0, 2000000, 2, 0, RequestQueue::kStoredRequestLimit, "requests from 1000 dropped"},
      {"the whole positive range", 0, INT32_MAX - 1, 2, 0, RequestQueue::kStoredRequestLimit,
       "requests from 1000 dropped"},
      {"a negative first index", -5, 3, 0, 0, 0, "out of order"},
      {"a reversed range", 10, 4, 0, 0, 0, "out of order"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogLines().clear();
    // Written anew for every case, because the cancel at the end of the previous one clears the
    // store. Records 999 and 1000 sit on either side of the limit.
    Ovenfly::SetStoredValue("currency0", "11&first");
    Ovenfly::SetStoredValue("currency999", "11&last");
    Ovenfly::SetStoredValue("currency1000", "11&beyond");
    Counters().Set(Ovenfly::CIntArrayInfoSaver::kFirstStoredRequestIndex, c.first);
    Counters().Set(Ovenfly::CIntArrayInfoSaver::kNextStoredRequestIndex, c.next);

    RequestQueue& queue = Restart();
    EXPECT_EQ(queue.GetPending().size(), c.restored);
    if (c.restored == 2) {
      EXPECT_EQ(queue.GetPending().front()->m_iStorageIndex, 0);
      EXPECT_EQ(queue.GetPending().back()->m_iStorageIndex, 999);
    }
    EXPECT_EQ(FirstStored(), c.firstAfter);
    EXPECT_EQ(NextFree(), c.nextAfter);
    // A single line even for two million claimed entries, so the dropped part is reported as a
    // whole and not record by record.
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_NE(LogLines()[0].find(c.logged), std::string::npos) << LogLines()[0];
    // Gets rid of the restored requests so they do not carry over into the next case.
    queue.CancelAll(0);
  }
}

TEST_F(WalletQueue, CancelAllTellsTheDelegateAndClearsTheStore)
{
  RequestQueue& queue = Start();
  queue.Add(Command("a", "", true));
  queue.Add(new ResetRequest(&manager));
  // Priority 90 puts the probe ahead of the reset and the command, so the tick sends it and leaves
  // those two pending. That gives CancelAll both lists to deal with.
  queue.Add(Probe("plain", kRequestCommand, 90));
  queue.Tick(0.1f);
  ASSERT_EQ(queue.GetInFlight().size(), 1u);

  // Reason 2 (a migration) is the one a reset is not queued again for.
  queue.CancelAll(2);
  // Pending first, then in flight.
  EXPECT_EQ(manager.log, (std::vector<std::string>{"cancelled RESET 2", "cancelled COMMAND 2", "cancelled COMMAND 2",
                                                   "erase plain", "deleted plain"}));
  // The cancelled reset has not been queued again, so nothing is left to send. The log above has
  // an "erase" for the probe alone, as the other two were never sent and had no id.
  EXPECT_EQ(queue.GetState(), RequestQueue::kIdle);
  EXPECT_EQ(Records(2), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(NextFree(), 0);
  EXPECT_EQ(FirstStored(), 0);
}

} // namespace
