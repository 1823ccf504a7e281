#pragma once
#include <vector>

#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// Restaurant 35's appliances are hit through invisible "SelectionZone"
// dummies: one per place, found by its "PlaceNR", and one without a place
// for the machine itself.
class CLoc35Zones {
public:
  // One empty entry per place, 1 to count.
  void Allocate(int count);
  // The layout went away: every zone is forgotten, the places kept.
  void Forget();
  // Keeps a dummy "SelectionZone"; false for any other object. A place
  // number outside 1 to the place count is ignored with a log line.
  bool Bind(Ulmara::Layout::IObject* object, const char* owner);
  // A zone never bound is never hit.
  bool PlaceContains(int place, const Ulmara::Vector2& point) const;
  bool MachineContains(const Ulmara::Vector2& point) const;
  Ulmara::Layout::IObject* Place(int place) const;
  Ulmara::Layout::IObject* Machine() const { return m_pMachine; }

  // Stores the dummy as that place's zone (or the machine's for -1).
  void Store(Ulmara::Layout::IObject* object, int place, const char* owner);

private:
  std::vector<Ulmara::Layout::IObject*> m_places; // the layout's
  Ulmara::Layout::IObject* m_pMachine = nullptr;  // the layout's
};

// The dummy-object point test; false for a missing object or another kind.
bool DummyContains(const Ulmara::Layout::IObject* object, const Ulmara::Vector2& point);

} // namespace Ovenfly
