#include "Src/Nodes/ovHeldItemNames.h"

#include <cstring>
#include <utility>


namespace Ovenfly {

namespace {

const char* HeldName(const SItemRecord& held) { return held.item ? held.item->GetName() : ""; }

} // namespace

void SortHeldItemsByName(std::vector<SItemRecord>& held)
{
  // A selection sort keeps equal names in a fixed order without needing a
  // strict weak ordering from the records.
  for (size_t i = 0; i < held.size(); ++i) {
    size_t smallest = i;
    for (size_t j = i + 1; j < held.size(); ++j)
      if (std::strcmp(HeldName(held[j]), HeldName(held[smallest])) < 0)
        smallest = j;
    std::swap(held[i], held[smallest]);
  }
}

std::string JoinHeldItemNames(const std::vector<SItemRecord>& held)
{
  std::string key;
  for (const SItemRecord& record : held)
    key += (key.empty() ? "" : "_") + std::string(HeldName(record));
  return key;
}

} // namespace Ovenfly
