#pragma once
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Platform/System/CriticalSection.h"

namespace Ulmara {

// The one synchronous dispatcher: sending calls the handlers at once on the
// sender's thread. Changes requested during a send wait for the outermost send
// to end, so the handler lists never change under a running send.
// Registration and removal take the process-wide dispatcher lock; sending does not.
class CEventDispatcher {
public:
  struct SPendingOp {
    enum : int { AddListener = 0, Subscribe = 1, Remove = 2 };
    int op;
    IEventHandler* handler;
    int id;
  };

  CEventDispatcher() = default;
  ~CEventDispatcher();
  CEventDispatcher(const CEventDispatcher&) = delete;
  CEventDispatcher& operator=(const CEventDispatcher&) = delete;

  void SendEvent(const SEvent* event);
  void Send(int id, CEventArgs* args = nullptr)
  {
    SEvent event{id, args};
    SendEvent(&event);
  }

  void AddHandler(IEventHandler* handler, int id);
  void AddGlobalHandler(IEventHandler* handler);
  void RemoveHandler(IEventHandler* handler);

  bool HasSubscribers(int id) const { return m_subscribers.count(id) != 0; }

private:
  void ApplyPendingChanges();
  void RemoveNow(IEventHandler* handler);
  void SubscribeNow(IEventHandler* handler, int id);

  // Handlers of an id in subscription order, keyed by a running number so
  // that a removal among thousands of layouts is no linear search.
  std::map<int, std::map<uint64_t, IEventHandler*>> m_subscribers;
  // Each handler's {id, number} subscriptions, oldest first.
  std::unordered_map<IEventHandler*, std::vector<std::pair<int, uint64_t>>> m_subscriptions;
  uint64_t m_uNextSubscription = 0;
  std::vector<IEventHandler*> m_listeners;
  std::vector<SPendingOp> m_pending;
  int m_iDepth = 0;
};

// Shared by every user of the dispatcher.
Platform::System::CriticalSection& GetDispatcherLock();

} // namespace Ulmara
