#include "Src/Game/ovNameIndexList.h"

namespace Ovenfly {

void CNameIndexList::Insert(int index, const char* name) { m_nodes.push_back({index, name ? name : ""}); }

int CNameIndexList::Find(const char* name) const
{
  if (name)
    for (const SNode& node : m_nodes)
      if (node.name == name)
        return node.index;
  return -1;
}

const char* CNameIndexList::NameAt(int index) const
{
  for (const SNode& node : m_nodes)
    if (node.index == index)
      return node.name.c_str();
  return nullptr;
}

} // namespace Ovenfly
