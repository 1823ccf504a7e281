/*
 * Keeps an appliance's selection dummies and tests points against them. Allocate has to set the
 * place count before Bind can store a numbered zone. The tests reach a place's zone through Place,
 * whose null for an unbound or out of range number becomes a miss in DummyContains.
 */
#include "Src/Apparatus/Location35/ovLoc35Zones.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulDummyObject.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

bool DummyContains(const Ulmara::Layout::IObject* object, const Ulmara::Vector2& point)
{
  auto* dummy = dynamic_cast<const Ulmara::Layout::CDummyObject*>(object);
  return dummy && dummy->ContainsPoint(point);
}

void CLoc35Zones::Allocate(int count)
{
  m_places.assign(size_t(count > 0 ? count : 0), nullptr);
}

void CLoc35Zones::Forget()
{
  std::fill(m_places.begin(), m_places.end(), nullptr);
  m_pMachine = nullptr;
}

bool CLoc35Zones::Bind(Ulmara::Layout::IObject* object, const char* owner)
{
  if (object->GetTypeID() != Ulmara::Layout::OBJECT_DUMMY ||
      std::strcmp(GetPropertyApparatusPart(object), "SelectionZone") != 0)
    return false;
  // A dummy without "PlaceNR" and one whose number is -1 both become the machine's zone. The
  // result is true even when Store ignores the number, so the caller still treats the object as
  // handled.
  Store(object, object->HasProperty("PlaceNR") ? GetPropertyPlaceNR(object) : -1, owner);
  return true;
}

void CLoc35Zones::Store(Ulmara::Layout::IObject* object, int place, const char* owner)
{
  if (place == -1) {
    m_pMachine = object;
    return;
  }
  if (place < 1 || size_t(place) > m_places.size()) {
    Platform::System::LogTagged("Apparatus", "%s: SelectionZone of place %d outside 1 to %d; ignored", owner, place,
                                int(m_places.size()));
    return;
  }
  // Place 1 sits at index 0; a second zone for the same place replaces the first.
  m_places[size_t(place - 1)] = object;
}

Ulmara::Layout::IObject* CLoc35Zones::Place(int place) const
{
  return place >= 1 && size_t(place) <= m_places.size() ? m_places[size_t(place - 1)] : nullptr;
}

bool CLoc35Zones::PlaceContains(int place, const Ulmara::Vector2& point) const
{
  return DummyContains(Place(place), point);
}

bool CLoc35Zones::MachineContains(const Ulmara::Vector2& point) const { return DummyContains(m_pMachine, point); }

} // namespace Ovenfly
