#pragma once
#include <map>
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

  std::map<int, std::vector<IEventHandler*>> m_subscribers;
  std::vector<IEventHandler*> m_listeners;
  std::vector<SPendingOp> m_pending;
  int m_iDepth = 0;
};

// Shared by every user of the dispatcher.
Platform::System::CriticalSection& GetDispatcherLock();

} // namespace Ulmara
