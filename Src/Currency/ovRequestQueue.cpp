/*
 * Carries wallet requests through a cycle: waiting to be sent, sent, polled for results, handed
 * over and disposed of. Tick runs one step of that state machine, either from the queue's own
 * thread or from the game thread, as m_bWorker decides. New requests wait in m_pending by
 * priority, CollectSent moves the sent ones to m_inFlight, and PollResults watches them until no
 * answer is outstanding. Requests with a stored form also get a numbered record in the local
 * settings, and two counters in the save bound the range of records that a start reads back.
 */
#include "Src/Currency/ovRequestQueue.h"

#include "Platform/System/Log.h"
#include "Platform/System/Wait.h"
#include "Src/Currency/ovCommandRequest.h"
#include "Src/Currency/ovGetRequest.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Save/ovInfoSaver.h"

#include <algorithm>
#include <climits>

namespace Ovenfly::Currency {
namespace {

std::string RecordName(int32_t index)
{
  std::string name;
  FormatString(name, "currency%u", uint32_t(index));
  return name;
}

// The group holding the two counters, or null without game data, record or
// saver.
SInfoValuePair* CounterGroup()
{
  if (!g_pGameData || !g_pGameData->GetSaveData() || !g_pGameData->GetInfoSaver())
    return nullptr;
  return &g_pGameData->GetInfoSaver()->FlagWordGroup();
}

// Records in use lie in the range from first up to, but not including, next; 0 and 0 is an empty
// store.
int32_t NextFree(const SInfoValuePair& group) { return group.Get(CIntArrayInfoSaver::kNextStoredRequestIndex); }
int32_t FirstStored(const SInfoValuePair& group) { return group.Get(CIntArrayInfoSaver::kFirstStoredRequestIndex); }

void SetCounters(SInfoValuePair& group, int32_t first, int32_t next)
{
  group.Set(CIntArrayInfoSaver::kFirstStoredRequestIndex, first);
  group.Set(CIntArrayInfoSaver::kNextStoredRequestIndex, next);
}

} // namespace

RequestQueue::RequestQueue(ICurrencyManager* owner) : m_pOwner(owner)
{
  SetName("RequestQueue");
  RestoreStoredRequests();
}

RequestQueue::~RequestQueue()
{
  m_bStop.store(true);
  while (m_bStepBusy.load())
    Platform::System::Wait(10);
  // Run reads this object's fields.
  Stop();
  // The records stay for the next start.
  for (Pending::value_type& request : m_pending)
    m_pOwner->EraseResult(request->m_sRequestId);
  for (InFlight::value_type& request : m_inFlight)
    m_pOwner->EraseResult(request->m_sRequestId);
}

bool RequestQueue::Run()
{
  // Busy is raised before the flag is read, so whoever clears the flag and
  // then waits for busy to fall never overlaps a step.
  m_bStepBusy.store(true);
  if (m_bWorker.load())
    Tick(0.1f);
  m_bStepBusy.store(false);
  Platform::System::Wait(10);
  return !m_bStop.load();
}

void RequestQueue::TickOnGameThread(float seconds)
{
  // A worker step may still be under way after m_bWorker is cleared, so busy is tested as well.
  if (!m_bWorker.load() && !m_bStepBusy.load())
    Tick(seconds);
}

void RequestQueue::SetWorkerMode(bool worker)
{
  if (worker) {
    m_bWorker.exchange(true);
    return;
  }
  m_bWorker.exchange(false);
  // On the queue's own thread busy belongs to the step that is making this call, and waiting for
  // it would never end.
  while (m_bStepBusy.load() && !IsBodyThread())
    Platform::System::Wait(1);
}

// Delegate callbacks run with m_mutex held and may come back into methods such as Add, so the
// mutex has to let its own thread lock it again. OnSendDue and OnAnswersReady are repeated on
// later ticks until something changes m_eState.
void RequestQueue::Tick(float seconds)
{
  std::lock_guard lock(m_mutex);
  if (m_fTimer > 0.0f)
    m_fTimer -= seconds;
  switch (m_eState) {
  case kWaitingToSend:
    if (m_fTimer <= 0.0f && m_pDelegate)
      m_pDelegate->OnSendDue();
    break;
  case kAnswersReady:
    if (m_pDelegate)
      m_pDelegate->OnAnswersReady();
    break;
  case kAdvance: Advance(); break;
  case kWaitingForAnswers: PollResults(); break;
  case kIdle: break;
  }
}

// Keeps m_pending sorted by falling priority; without byAttempt, equal ones stay in order of
// arrival. With it a request also passes equals that were tried less often: at priority 3, one on
// attempt 2 goes before one on attempt 0 but stays behind another on attempt 2.
void RequestQueue::Insert(std::unique_ptr<Request> request, bool byAttempt)
{
  auto it = m_pending.begin();
  for (; it != m_pending.end(); ++it) {
    const Request& other = **it;
    if (other.m_iPriority < request->m_iPriority ||
        (byAttempt && other.m_iPriority == request->m_iPriority && other.m_iAttempt < request->m_iAttempt))
      break;
  }
  m_pending.insert(it, std::move(request));
}

// Takes ownership. For any kind but GET, the first in-flight GET not yet marked cancelled is
// reported to the delegate as cancelled, and the owner is asked to refresh with the same reload
// flag.
void RequestQueue::Add(Request* request)
{
  if (!request)
    return;
  std::lock_guard lock(m_mutex);
  std::unique_ptr<Request> owned(request);
  StoreRequest(request);
  if (request->m_eKind != kRequestGet) {
    for (InFlight::value_type& flying : m_inFlight) {
      if (flying->m_eKind != kRequestGet)
        continue;
      auto* get = static_cast<GetRequest*>(flying.get());
      if (get->m_bCancelled)
        continue;
      if (m_pDelegate)
        m_pDelegate->OnRequestCancelled(get, kCancelReason);
      m_pOwner->RefreshServerState(get->m_bReload);
      break;
    }
  }
  Insert(std::move(owned), false);
  // The raw pointer is still good, since Insert moved the ownership and not the object. A queue
  // already in a cycle keeps its state.
  if (m_eState == kIdle)
    m_eState = request->m_bStepPending ? kAdvance : kWaitingToSend;
}

// Takes ownership of a request that has already left both lists; otherwise two owners would free
// it. A record it already has is rewritten under the same number.
void RequestQueue::Requeue(Request* request)
{
  if (!request)
    return;
  std::lock_guard lock(m_mutex);
  StoreRequest(request);
  Insert(std::unique_ptr<Request>(request), true);
  if (m_eState == kIdle)
    m_eState = kAdvance;
}

void RequestQueue::CollectSent()
{
  std::lock_guard lock(m_mutex);
  if (m_eState != kWaitingToSend)
    return;
  // Nothing unsent may be lost with the old cycle's list.
  for (auto it = m_inFlight.rbegin(); it != m_inFlight.rend(); ++it)
    m_pending.push_front(std::move(*it));
  m_inFlight.clear();
  // Every sent request is answered, even one behind an unsent one.
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    // With A and C sent and B not, A and C go in flight and B stays pending.
    if ((*it)->m_bSent) {
      m_inFlight.push_back(std::move(*it));
      it = m_pending.erase(it);
    } else {
      ++it;
    }
  }
  m_eState = kWaitingForAnswers;
}

// Status 1 is an answer still awaited and ends the pass; above 1 is final and is passed over on
// later polls, so OnResultArrived runs once for it. A request without an id gets 0, which holds
// nothing up.
void RequestQueue::PollResults()
{
  m_pOwner->PollConnection();
  for (InFlight::value_type& request : m_inFlight) {
    if (request->m_iStatus > 1)
      continue;
    const int32_t status = request->m_sRequestId.empty() ? 0 : m_pOwner->GetResultStatus(request->m_sRequestId);
    request->m_iStatus = status;
    if (status > 1)
      request->OnResultArrived();
    if (status == 1)
      return;
  }
  // Clearing the flag hands the following ticks to the game thread, so OnAnswersReady is called
  // there.
  m_bWorker.store(false);
  m_eState = kAnswersReady;
}

// Runs at most one pending Step for each call, in-flight requests before waiting ones. An unsent
// in-flight request returns the queue to sending; when every one is sent and has no step left, the
// whole batch is disposed of.
void RequestQueue::Advance()
{
  if (!m_inFlight.empty()) {
    for (InFlight::value_type& request : m_inFlight) {
      if (request->m_bStepPending) {
        request->Step();
        return;
      }
      if (!request->m_bSent) {
        m_eState = kWaitingToSend;
        return;
      }
    }
    InFlight done = std::move(m_inFlight);
    m_inFlight.clear();
    for (InFlight::value_type& request : done)
      Dispose(std::move(request));
    // kAdvance, not kWaitingToSend, so that waiting requests get their steps before the next send.
    m_eState = m_pending.empty() ? kIdle : kAdvance;
    return;
  }
  for (Pending::value_type& request : m_pending)
    if (request->m_bStepPending) {
      request->Step();
      return;
    }
  m_eState = m_pending.empty() ? kIdle : kWaitingToSend;
}

void RequestQueue::Dispose(std::unique_ptr<Request> request)
{
  m_pOwner->EraseResult(request->m_sRequestId);
  RemoveStoredRequest(request.get());
}

// Empties both lists but for keep, which is looked for only among the in-flight requests. The
// lists are settled before the first callback, so a request queued by a callback survives and no
// loop runs over a changing list.
void RequestQueue::CancelAll(int reason, const Request* keep)
{
  std::lock_guard lock(m_mutex);
  std::vector<std::unique_ptr<Request>> gathered;
  for (Pending::value_type& request : m_pending)
    gathered.push_back(std::move(request));
  InFlight kept;
  for (InFlight::value_type& request : m_inFlight)
    (request.get() == keep ? kept : gathered).push_back(std::move(request));
  m_pending.clear();
  m_inFlight = std::move(kept);
  for (std::unique_ptr<Request>& request : gathered) {
    if (m_pDelegate)
      m_pDelegate->OnRequestCancelled(request.get(), reason);
    Dispose(std::move(request));
  }
  // A callback may have queued new requests.
  m_eState = m_pending.empty() && m_inFlight.empty() ? kIdle : kAdvance;
}

void RequestQueue::CancelLogout()
{
  std::lock_guard lock(m_mutex);
  std::unique_ptr<Request> logout;
  for (auto it = m_inFlight.begin(); it != m_inFlight.end() && !logout; ++it)
    if ((*it)->m_eKind == kRequestLogout) {
      // Out of the list before the delegate hears of it, so a callback no longer finds it there.
      logout = std::move(*it);
      m_inFlight.erase(it);
      break;
    }
  for (auto it = m_pending.begin(); it != m_pending.end() && !logout; ++it)
    if ((*it)->m_eKind == kRequestLogout) {
      logout = std::move(*it);
      m_pending.erase(it);
      break;
    }
  if (!logout)
    return;
  if (m_pDelegate)
    m_pDelegate->OnRequestCancelled(logout.get(), kCancelReason);
  Dispose(std::move(logout));
}

bool RequestQueue::HasPendingCommand(const std::string& name)
{
  std::lock_guard lock(m_mutex);
  auto named = [&name](const std::unique_ptr<Request>& request) {
    // The kind is tested first because the cast is valid for a CommandRequest alone.
    return request->m_eKind == kRequestCommand && static_cast<const CommandRequest&>(*request).m_sCommandName == name;
  };
  return std::any_of(m_pending.begin(), m_pending.end(), named) ||
         std::any_of(m_inFlight.begin(), m_inFlight.end(), named);
}

bool RequestQueue::HasDelegate(const RequestDelegate* delegate)
{
  std::lock_guard lock(m_mutex);
  auto with = [delegate](const std::unique_ptr<Request>& request) { return request->m_pDelegate == delegate; };
  // Null is ruled out, or it would match requests that have no delegate.
  return delegate && (std::any_of(m_pending.begin(), m_pending.end(), with) ||
                      std::any_of(m_inFlight.begin(), m_inFlight.end(), with));
}

// For a delegate about to go away: its requests stay queued but no longer point to it.
void RequestQueue::ForgetDelegate(const RequestDelegate* delegate)
{
  std::lock_guard lock(m_mutex);
  for (const std::unique_ptr<Request>& request : m_pending)
    if (request->m_pDelegate == delegate)
      request->m_pDelegate = nullptr;
  for (const std::unique_ptr<Request>& request : m_inFlight)
    if (request->m_pDelegate == delegate)
      request->m_pDelegate = nullptr;
}

bool RequestQueue::HasInFlight(ERequestKind kind)
{
  std::lock_guard lock(m_mutex);
  return std::any_of(m_inFlight.begin(), m_inFlight.end(),
                     [kind](const std::unique_ptr<Request>& request) { return request->m_eKind == kind; });
}

void RequestQueue::StoreRequest(Request* request)
{
  const std::string form = request->GetStoredForm();
  SInfoValuePair* counters = CounterGroup();
  // Without the counters a record could never be found again.
  if (form.empty() || !counters)
    return;
  if (request->m_iStorageIndex >= 0) {
    SetStoredValue(RecordName(request->m_iStorageIndex), form);
    return;
  }
  const int32_t index = NextFree(*counters);
  if (index < 0 || index == INT32_MAX) {
    Platform::System::LogTagged("Wallet", "stored-request index %d is out of range; request not stored", index);
    return;
  }
  // With next at 4 the text goes to "currency4" and next becomes 5.
  SetStoredValue(RecordName(index), form);
  request->m_iStorageIndex = index;
  counters->Set(CIntArrayInfoSaver::kNextStoredRequestIndex, index + 1);
}

void RequestQueue::RemoveStoredRequest(Request* request)
{
  SInfoValuePair* counters = CounterGroup();
  const int32_t index = request->m_iStorageIndex;
  // An index outside the range is a record that a reset has already let go.
  if (!counters || index < FirstStored(*counters) || index >= NextFree(*counters))
    return;
  RemoveStoredValue(RecordName(index));
  request->m_iStorageIndex = -1;
  TrimStoredRange();
}

// Moves first past removed records. Of records 2, 3 and 4, removing 3 leaves first at 2, and
// removing 2 then takes it to 4. When none are left both counters return to 0 and numbering starts
// over.
void RequestQueue::TrimStoredRange()
{
  SInfoValuePair* counters = CounterGroup();
  if (!counters)
    return;
  int32_t first = FirstStored(*counters);
  const int32_t next = NextFree(*counters);
  while (first < next && GetStoredValue(RecordName(first)).empty())
    ++first;
  if (first >= next)
    SetCounters(*counters, 0, 0);
  else if (first != FirstStored(*counters))
    counters->Set(CIntArrayInfoSaver::kFirstStoredRequestIndex, first);
}

void RequestQueue::ClearStoredRequests()
{
  std::lock_guard lock(m_mutex);
  SInfoValuePair* counters = CounterGroup();
  if (!counters)
    return;
  for (int32_t index = FirstStored(*counters); index < NextFree(*counters); ++index)
    RemoveStoredValue(RecordName(index));
  SetCounters(*counters, 0, 0);
}

void RequestQueue::RestoreStoredRequests()
{
  SInfoValuePair* counters = CounterGroup();
  if (!counters)
    return;
  const int32_t first = FirstStored(*counters);
  const int32_t next = NextFree(*counters);
  if (first < 0 || next < first) {
    Platform::System::LogTagged("Wallet", "stored-request counters %d and %d are out of order; store reset", first, next);
    SetCounters(*counters, 0, 0);
    return;
  }
  // The counters come from the record, which a damaged file or a cloud copy
  // may have set to anything: a start reads no more than the queue can hold.
  int32_t end = next;
  if (int64_t(next) - first > kStoredRequestLimit) {
    // Cannot overflow, since next already lies further from first than the limit.
    end = first + kStoredRequestLimit;
    Platform::System::LogTagged("Wallet", "stored-request range %d to %d holds more than %d; requests from %d dropped",
                                first, next, kStoredRequestLimit, end);
    counters->Set(CIntArrayInfoSaver::kNextStoredRequestIndex, end);
  }
  std::vector<std::string> names;
  names.reserve(size_t(end - first));
  for (int32_t index = first; index < end; ++index)
    names.push_back(RecordName(index));
  const std::vector<std::string> forms = GetStoredValues(names);
  for (size_t i = 0; i < forms.size(); ++i) {
    // A record removed out of order leaves a gap.
    if (forms[i].empty())
      continue;
    Request* request = CreateRequestFromString(m_pOwner, forms[i]);
    if (!request) {
      Platform::System::LogTagged("Wallet", "stored request %s is unreadable; removed", names[i].c_str());
      RemoveStoredValue(names[i]);
      continue;
    }
    // Set before Add, so that StoreRequest rewrites this record and does not give the request a
    // second one.
    request->m_iStorageIndex = first + int32_t(i);
    Add(request);
  }
  // Takes leading gaps, among them unreadable records just removed, out of the range.
  TrimStoredRange();
}

} // namespace Ovenfly::Currency
