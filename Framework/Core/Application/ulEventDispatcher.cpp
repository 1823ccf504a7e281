/*
 * Delivers each event to the global listeners first and then to the handlers subscribed to its id,
 * in subscription order. A depth counter marks running sends: while it is above zero, additions
 * and removals go into a pending list, and the outermost send applies them when it ends. Id
 * subscriptions are held in two maps, by id and by handler, which must be changed together.
 */
#include "Framework/Core/Application/ulEventDispatcher.h"

#include <algorithm>

namespace Ulmara {

Platform::System::CriticalSection& GetDispatcherLock()
{
  // A function-local static is built on first use, so the lock exists however early the first
  // dispatcher registers a handler.
  static Platform::System::CriticalSection lock;
  return lock;
}

CEventDispatcher::~CEventDispatcher()
{
  // Only the pointers are dropped; handlers are not owned and not deleted.
  Platform::System::CriticalSectionLock guard(GetDispatcherLock());
  m_subscribers.clear();
  m_subscriptions.clear();
  m_listeners.clear();
  m_pending.clear();
}

void CEventDispatcher::SendEvent(const SEvent* event)
{
  ++m_iDepth;
  // Indexing is safe: no list changes while a send runs.
  for (size_t i = 0; i < m_listeners.size(); ++i)
    m_listeners[i]->OnEvent(event);
  auto it = m_subscribers.find(event->id);
  if (it != m_subscribers.end())
    for (const auto& [number, handler] : it->second)
      handler->OnEvent(event);
  // A handler may send again, which raises the depth to 2; that inner send returns it to 1 and
  // leaves the pending list alone, because the outer loops are still walking the lists.
  if (--m_iDepth == 0)
    ApplyPendingChanges();
}

void CEventDispatcher::AddHandler(IEventHandler* handler, int id)
{
  Platform::System::CriticalSectionLock guard(GetDispatcherLock());
  // A handler added during a send does not hear the event being sent.
  if (m_iDepth > 0)
    m_pending.push_back({SPendingOp::Subscribe, handler, id});
  else
    SubscribeNow(handler, id);
}

void CEventDispatcher::SubscribeNow(IEventHandler* handler, int id)
{
  // Numbers only grow, so the map order by number is the order of subscription.
  const uint64_t number = m_uNextSubscription++;
  m_subscribers[id].emplace(number, handler);
  m_subscriptions[handler].emplace_back(id, number);
}

void CEventDispatcher::AddGlobalHandler(IEventHandler* handler)
{
  Platform::System::CriticalSectionLock guard(GetDispatcherLock());
  if (m_iDepth > 0)
    m_pending.push_back({SPendingOp::AddListener, handler, -1});
  else
    m_listeners.push_back(handler);
}

void CEventDispatcher::RemoveHandler(IEventHandler* handler)
{
  Platform::System::CriticalSectionLock guard(GetDispatcherLock());
  // The handler stays in the lists until the outermost send has ended, so it can still be called
  // by the sends in progress.
  if (m_iDepth > 0)
    m_pending.push_back({SPendingOp::Remove, handler, -1});
  else
    RemoveNow(handler);
}

void CEventDispatcher::RemoveNow(IEventHandler* handler)
{
  auto listener = std::find(m_listeners.begin(), m_listeners.end(), handler);
  if (listener != m_listeners.end()) {
    // Its id subscriptions, if any, stay.
    m_listeners.erase(listener);
    return;
  }
  auto subscriptions = m_subscriptions.find(handler);
  if (subscriptions == m_subscriptions.end())
    return;
  // One removal takes the earliest subscription of each id; a handler
  // subscribed twice to an id keeps hearing it through the later one.
  std::vector<std::pair<int, uint64_t>>& entries = subscriptions->second;
  std::vector<int> done;
  // With entries {4,0}, {5,1}, {4,2} the first two go and {4,2} stays for the next removal.
  std::erase_if(entries, [&](const std::pair<int, uint64_t>& entry) {
    const auto [id, number] = entry;
    if (std::find(done.begin(), done.end(), id) != done.end())
      return false;
    done.push_back(id);
    auto handlers = m_subscribers.find(id);
    handlers->second.erase(number);
    // Dropping the empty id keeps HasSubscribers truthful, since it only tests whether the key
    // exists.
    if (handlers->second.empty())
      m_subscribers.erase(handlers);
    return true;
  });
  if (entries.empty())
    m_subscriptions.erase(subscriptions);
}

void CEventDispatcher::ApplyPendingChanges()
{
  Platform::System::CriticalSectionLock guard(GetDispatcherLock());
  // Requests run in the order they were made, so a subscription followed by a removal in the same
  // send cancels out.
  for (const SPendingOp& op : m_pending) {
    switch (op.op) {
    case SPendingOp::AddListener: m_listeners.push_back(op.handler); break;
    case SPendingOp::Subscribe: SubscribeNow(op.handler, op.id); break;
    case SPendingOp::Remove: RemoveNow(op.handler); break;
    default: break;
    }
  }
  m_pending.clear();
}

} // namespace Ulmara
