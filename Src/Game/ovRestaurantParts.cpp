/*
 * Keeps the appliance factory's registered rows in one list, searched by exact type name.
 */
#include "Src/Game/ovRestaurantParts.h"

#include <algorithm>
#include <vector>

namespace Ovenfly {
namespace {

std::vector<SApparatusFactoryEntry>& Rows()
{
  static std::vector<SApparatusFactoryEntry> rows;
  return rows;
}

} // namespace

const SApparatusFactoryEntry* FindApparatusFactoryEntry(const char* type)
{
  if (type)
    for (const SApparatusFactoryEntry& row : Rows())
      if (row.type == type)
        return &row;
  return nullptr;
}

void RegisterApparatusFactoryEntry(SApparatusFactoryEntry entry)
{
  // Removing the old row first keeps each type unique. Changing the list can invalidate row
  // pointers handed out earlier.
  UnregisterApparatusFactoryEntry(entry.type.c_str());
  Rows().push_back(std::move(entry));
}

void UnregisterApparatusFactoryEntry(const char* type)
{
  // A null type matches no row, so nothing is removed.
  std::erase_if(Rows(), [type](const SApparatusFactoryEntry& row) { return type && row.type == type; });
}

} // namespace Ovenfly
