#pragma once
#include <cstdint>
#include <map>
#include <vector>

namespace Zarn::Text {

// Records appended under a key and reached by index; nothing is ever
// removed, so an index stays valid as long as the registry.
template <class Key, class Record> class IndexedRegistry {
public:
  // -1 when the key is absent.
  int32_t Find(const Key& key) const
  {
    const auto found = m_index.find(key);
    return found == m_index.end() ? -1 : found->second;
  }
  // -1, changing nothing, when the key is already there.
  int32_t Add(const Key& key, Record record)
  {
    const auto [at, added] = m_index.emplace(key, int32_t(m_records.size()));
    if (!added)
      return -1;
    m_records.push_back(std::move(record));
    return at->second;
  }
  Record& operator[](int32_t index) { return m_records[size_t(index)]; }
  const Record& operator[](int32_t index) const { return m_records[size_t(index)]; }
  int32_t Size() const { return int32_t(m_records.size()); }

private:
  std::map<Key, int32_t> m_index;
  std::vector<Record> m_records;
};

} // namespace Zarn::Text
