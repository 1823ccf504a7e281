/*
 * Finds place zones by their place number and files layout objects that depend on the upgrade
 * level under that level.
 */
#include "Src/Apparatus/Location32/ovLoc32Zones.h"

#include <cstddef>

#include "Platform/System/Log.h"
#include "Src/Apparatus/Location35/ovLoc35Zones.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

Ulmara::Layout::IObject* CLoc32PlaceZones::Find(int place) const
{
  for (Ulmara::Layout::IObject* zone : m_zones)
    if (GetPropertyPlaceNR(zone) == place)
      return zone;
  return nullptr;
}

bool CLoc32PlaceZones::Contains(int place, const Ulmara::Vector2& point) const
{
  return DummyContains(Find(place), point);
}

void StoreLevelObject(LevelSpines& objects, Ulmara::Layout::IObject* object, const char* owner, const char* part)
{
  const int level = GetPropertyApparatusUpgrade(object);
  // A negative level is caught before the cast to size_t, which would turn it into a huge number.
  if (level < 0 || std::size_t(level) >= objects.size()) {
    Platform::System::LogTagged("Apparatus", "%s: %s of level %d outside 0 to 3; ignored", owner, part, level);
    return;
  }
  // A second object of the same level replaces the first.
  objects[std::size_t(level)] = object;
}

} // namespace Ovenfly
