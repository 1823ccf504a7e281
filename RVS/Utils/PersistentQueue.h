#pragma once
#include <nlohmann/json.hpp>

#include <mutex>
#include <string>

namespace RVS {
class Object;
}

namespace RVS::Utils {

// Items ({"key", "val"} texts) the server must get exactly once, across
// restarts: added to the pending list, taken as a batch that goes with every
// request until an accepted answer commits it. Both lists live in storage,
// the batch under the name and the pending items under name + "::pending".
class PersistentQueue {
public:
  // The owner reaches the storage and outlives the queue.
  PersistentQueue(const Object& owner, std::string name);

  void Load();
  void Add(const std::string& key, const std::string& value);
  // The batch in flight, or the pending items when none is.
  nlohmann::json TakeBatch();
  void Commit();

private:
  // With the lock held.
  void Store();

  const Object& m_owner;
  const std::string m_name;
  nlohmann::json m_pending = nlohmann::json::array();
  nlohmann::json m_inFlight = nlohmann::json::array();
  std::mutex m_lock;
};

} // namespace RVS::Utils
