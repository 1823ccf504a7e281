#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Ulmara {

// What several resources naming one file share while any of them holds it:
// the first to ask reads the file, the last to let go frees what was read,
// and the next to ask reads it anew. A loader keeps one for its kind.
template <typename T>
class CSharedByPath {
public:
  // The value held for the path, or the one read makes (null: nothing is
  // kept). Resources load on the loader thread and the main thread alike;
  // a file is read under the lock, so two of its resources never read it at
  // once.
  template <typename Read>
  std::shared_ptr<T> Share(const std::string& path, Read&& read)
  {
    std::lock_guard<std::mutex> lock(m_lock);
    std::weak_ptr<T>& slot = m_held[path];
    if (std::shared_ptr<T> held = slot.lock())
      return held;
    std::shared_ptr<T> made = read();
    slot = made;
    return made;
  }

private:
  std::mutex m_lock;
  std::map<std::string, std::weak_ptr<T>> m_held;
};

} // namespace Ulmara
