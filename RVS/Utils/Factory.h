#pragma once
#include "RVS/Utils/ListenerList.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace RVS::Utils {

// The records of one kind by id, built by the first creator that makes one
// of a JSON element, with listeners for what comes, changes and goes.
template <typename T>
class Factory {
public:
  // None when the element is not one of its records.
  using Creator = std::function<std::unique_ptr<T>(const nlohmann::json&)>;
  // (record, restored from storage)
  using Listeners = ListenerList<T*, bool>;

  virtual ~Factory() = default;

  void AddCreator(Creator creator) { m_creators.push_back(std::move(creator)); }

  // False when no creator made a record of the element.
  bool Put(const std::string& id, const nlohmann::json& element, bool restored)
  {
    std::unique_ptr<T> record;
    for (const Creator& creator : m_creators)
      if ((record = creator(element)))
        break;
    if (!record)
      return false;
    T* stored = record.get();
    auto found = m_records.find(id);
    if (found == m_records.end()) {
      m_records.emplace(id, std::move(record));
      addedListeners.Notify(stored, restored);
    } else {
      found->second = std::move(record);
      updatedListeners.Notify(stored, restored);
    }
    return true;
  }

  // Every record whose id is not kept goes, in id order.
  void RemoveMissing(const std::set<std::string>& kept)
  {
    for (auto it = m_records.begin(); it != m_records.end();) {
      if (kept.count(it->first)) {
        ++it;
        continue;
      }
      removedListeners.Notify(it->second.get(), false);
      it = m_records.erase(it);
    }
  }
  void Clear() { RemoveMissing({}); }

  const std::map<std::string, std::unique_ptr<T>>& GetRecords() const { return m_records; }
  T* Find(const std::string& id) const
  {
    auto found = m_records.find(id);
    return found == m_records.end() ? nullptr : found->second.get();
  }

  Listeners addedListeners;
  Listeners updatedListeners;
  // Told just before the record is deleted.
  Listeners removedListeners;

private:
  std::map<std::string, std::unique_ptr<T>> m_records;
  std::deque<Creator> m_creators;
};

} // namespace RVS::Utils
