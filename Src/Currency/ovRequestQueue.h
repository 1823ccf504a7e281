#pragma once
#include "Src/Currency/ovICurrencyManager.h"
#include "Src/Currency/ovRequest.h"
#include "ZarN/ZThread.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Ovenfly::Currency {

// Orders the wallet requests by priority and runs one send cycle at a time.
// Restorable requests are kept in the local settings as "currency%u" records
// between the two stored-request counters of the save record. The step runs
// on the game thread, or on the queue's own thread while the worker flag is
// set; the lists are guarded so the game thread may add requests meanwhile.
class RequestQueue : public CThread {
public:
  enum EState : int32_t {
    kIdle = 0,
    kWaitingToSend = 1,
    kAnswersReady = 2,
    kAdvance = 3,
    kWaitingForAnswers = 4,
  };
  // The reason the queue passes when it cancels.
  static constexpr int kCancelReason = 4;
  // The most stored requests a start brings back.
  static constexpr int32_t kStoredRequestLimit = 1000;

  using Pending = std::list<std::unique_ptr<Request>>;
  using InFlight = std::vector<std::unique_ptr<Request>>;

  // Restores the stored requests; the owner then sets the delegate and
  // starts the thread.
  explicit RequestQueue(ICurrencyManager* owner);
  ~RequestQueue() override;

  void SetDelegate(ICurrencyManager::RequestQueueDelegate* delegate) { m_pDelegate = delegate; }

  // Both take the request; null is ignored.
  void Add(Request* request);
  void Requeue(Request* request);

  void Tick(float seconds);
  // The game thread's step: only while the worker neither owns nor runs it.
  void TickOnGameThread(float seconds);
  // Handing the step back waits until the worker has finished its pass.
  void SetWorkerMode(bool worker);
  bool IsWorkerMode() const { return m_bWorker.load(); }
  // For callers inside the queue's lock, where waiting for the worker's pass
  // would wait for the lock they hold.
  void LeaveWorkerModeLocked() { m_bWorker.store(false); }
  bool IsStepBusy() const { return m_bStepBusy.load(); }

  void CollectSent();
  // Keep: a request whose own answer is being handled, which must outlive
  // the call.
  void CancelAll(int reason, const Request* keep = nullptr);
  void CancelLogout();
  bool HasPendingCommand(const std::string& name);
  // Waiting or in flight with that delegate.
  bool HasDelegate(const RequestDelegate* delegate);
  void ForgetDelegate(const RequestDelegate* delegate);
  bool HasInFlight(ERequestKind kind);
  void ClearStoredRequests();

  // Hold the lock while reading the lists when the worker may run.
  std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(m_mutex); }
  const Pending& GetPending() const { return m_pending; }
  const InFlight& GetInFlight() const { return m_inFlight; }
  EState GetState() const { return m_eState; }
  void SetState(EState state) { m_eState = state; }
  float GetTimer() const { return m_fTimer; }
  void SetTimer(float seconds) { m_fTimer = seconds; }

  bool Run() override;

private:
  void Insert(std::unique_ptr<Request> request, bool byAttempt);
  void PollResults();
  void Advance();
  // Answers, records and the object of a request that leaves the queue.
  void Dispose(std::unique_ptr<Request> request);
  void StoreRequest(Request* request);
  void RemoveStoredRequest(Request* request);
  void RestoreStoredRequests();
  // Moves the first stored index past missing records; both counters go
  // back to 0 once no record is left.
  void TrimStoredRange();

  InFlight m_inFlight;
  Pending m_pending;
  std::atomic<bool> m_bStepBusy{false};
  std::atomic<bool> m_bWorker{false};
  ICurrencyManager* m_pOwner;
  ICurrencyManager::RequestQueueDelegate* m_pDelegate = nullptr;
  float m_fTimer = 0.0f;
  EState m_eState = kIdle;
  std::atomic<bool> m_bStop{false};
  std::recursive_mutex m_mutex;
};

} // namespace Ovenfly::Currency
