#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Listeners of one event. Additions wait in a pending area until the next
// notification, so a listener may add listeners to the list it is called
// from (they hear the next notification, not this one). A list must not be
// notified again from inside one of its listeners.
namespace RVS::Utils {

template <typename... Args>
class ListenerList {
public:
  using Function = std::function<void(Args...)>;
  // Keeps a tracked listener alive; once released the listener is dropped.
  using Handle = std::shared_ptr<Function>;

  void Add(Function function, bool once = false)
  {
    std::lock_guard hold(m_pendingLock);
    m_pendingOwned.push_back({std::make_shared<Function>(std::move(function)), once ? 1 : -1});
  }

  // Called while the handle is kept: once, by the next notification, or by
  // every notification unless once is false.
  Handle AddTracked(Function function, bool once = true)
  {
    Handle handle = std::make_shared<Function>(std::move(function));
    std::lock_guard hold(m_pendingLock);
    m_pendingTracked.push_back({handle, once ? 1 : -1});
    return handle;
  }

  void MergePending()
  {
    std::lock_guard pending(m_pendingLock);
    std::lock_guard list(m_listLock);
    MoveInto(m_owned, m_pendingOwned);
    MoveInto(m_tracked, m_pendingTracked);
  }

  // Tracked listeners first, then owned ones, each in order of addition.
  void Notify(const Args&... args)
  {
    MergePending();
    std::lock_guard hold(m_listLock);
    for (size_t i = 0; i < m_tracked.size();) {
      Handle function = m_tracked[i].function.lock();
      if (!function) {
        m_tracked.erase(m_tracked.begin() + ptrdiff_t(i));
        continue;
      }
      (*function)(args...);
      if (m_tracked[i].count >= 0)
        m_tracked.erase(m_tracked.begin() + ptrdiff_t(i));
      else
        ++i;
    }
    for (size_t i = 0; i < m_owned.size();) {
      Handle function = m_owned[i].function;
      (*function)(args...);
      if (m_owned[i].count >= 0)
        m_owned.erase(m_owned.begin() + ptrdiff_t(i));
      else
        ++i;
    }
  }

  // Active and pending listeners.
  size_t Count() const
  {
    std::lock_guard pending(m_pendingLock);
    std::lock_guard list(m_listLock);
    return m_owned.size() + m_pendingOwned.size() + m_tracked.size() + m_pendingTracked.size();
  }

private:
  // Count: -1 stays, 1 is called once.
  struct Owned {
    Handle function;
    int count;
  };
  struct Tracked {
    std::weak_ptr<Function> function;
    int count;
  };

  template <typename Entry>
  static void MoveInto(std::vector<Entry>& active, std::vector<Entry>& pending)
  {
    active.insert(active.end(), std::make_move_iterator(pending.begin()), std::make_move_iterator(pending.end()));
    pending.clear();
  }

  std::vector<Owned> m_owned;
  std::vector<Owned> m_pendingOwned;
  std::vector<Tracked> m_tracked;
  std::vector<Tracked> m_pendingTracked;
  mutable std::mutex m_listLock;
  mutable std::mutex m_pendingLock;
};

} // namespace RVS::Utils
