#pragma once
#include <string>
#include <strings.h>
#include <vector>

namespace Ulmara::Layout {

// Loaders of one family, owned, each under its type code and its type name;
// the property and the object loader collections are such tables.
template <class Loader>
class CLoaderTable {
public:
  CLoaderTable() = default;
  ~CLoaderTable()
  {
    for (SEntry& entry : m_entries)
      delete entry.loader;
  }
  CLoaderTable(const CLoaderTable&) = delete;
  CLoaderTable& operator=(const CLoaderTable&) = delete;

  // ASCII case-insensitive; null when none.
  Loader* Find(const char* typeName) const
  {
    if (!typeName)
      return nullptr;
    for (const SEntry& entry : m_entries)
      if (strcasecmp(entry.name.c_str(), typeName) == 0)
        return entry.loader;
    return nullptr;
  }
  Loader* Find(int type) const
  {
    for (const SEntry& entry : m_entries)
      if (entry.type == type)
        return entry.loader;
    return nullptr;
  }

protected:
  // The table owns the loader.
  void AddLoader(const char* typeName, Loader* loader) { m_entries.push_back({loader, loader->GetType(), typeName}); }

private:
  struct SEntry {
    Loader* loader;
    int type;
    std::string name;
  };

  std::vector<SEntry> m_entries;
};

} // namespace Ulmara::Layout
