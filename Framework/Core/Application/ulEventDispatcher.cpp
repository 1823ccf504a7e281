#include "Framework/Core/Application/ulEventDispatcher.h"

#include <algorithm>

namespace Ulmara {

Platform::System::CriticalSection& GetDispatcherLock()
{
  static Platform::System::CriticalSection lock;
  return lock;
}

CEventDispatcher::~CEventDispatcher()
{
  Platform::System::CriticalSectionLock guard(GetDispatcherLock());
  m_subscribers.clear();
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
  if (it != m_subscribers.end()) {
    const std::vector<IEventHandler*>& handlers = it->second;
    for (size_t i = 0; i < handlers.size(); ++i)
      handlers[i]->OnEvent(event);
  }
  if (--m_iDepth == 0)
    ApplyPendingChanges();
}

void CEventDispatcher::AddHandler(IEventHandler* handler, int id)
{
  Platform::System::CriticalSectionLock guard(GetDispatcherLock());
  if (m_iDepth > 0)
    m_pending.push_back({SPendingOp::Subscribe, handler, id});
  else
    m_subscribers[id].push_back(handler);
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
  for (auto it = m_subscribers.begin(); it != m_subscribers.end();) {
    std::vector<IEventHandler*>& handlers = it->second;
    auto found = std::find(handlers.begin(), handlers.end(), handler);
    if (found != handlers.end())
      handlers.erase(found);
    it = handlers.empty() ? m_subscribers.erase(it) : std::next(it);
  }
}

void CEventDispatcher::ApplyPendingChanges()
{
  Platform::System::CriticalSectionLock guard(GetDispatcherLock());
  for (const SPendingOp& op : m_pending) {
    switch (op.op) {
    case SPendingOp::AddListener: m_listeners.push_back(op.handler); break;
    case SPendingOp::Subscribe: m_subscribers[op.id].push_back(op.handler); break;
    case SPendingOp::Remove: RemoveNow(op.handler); break;
    default: break;
    }
  }
  m_pending.clear();
}

} // namespace Ulmara
