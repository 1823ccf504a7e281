#pragma once
#include <list>
#include <string>

namespace Ovenfly {

// A restaurant's names with their save indices (positions in the save
// record's tables), in the order the restaurant files give them. A name given
// twice answers with its first entry.
class CNameIndexList {
public:
  void Insert(int index, const char* name);
  void Clear() { m_nodes.clear(); }
  bool IsEmpty() const { return m_nodes.empty(); }
  // -1 when the name is not registered.
  int Find(const char* name) const;
  // The name of the first entry with that index; null when none.
  const char* NameAt(int index) const;

private:
  struct SNode {
    int index;
    std::string name;
  };
  std::list<SNode> m_nodes;
};

} // namespace Ovenfly
