#pragma once
#include <vector>

#include "Framework/Core/ulValueTypes.h"
#include "Src/Apparatus/Location28/ovLoc28LevelSpines.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// Restaurant 32's appliances are touched through dummy zones of the layout
// rather than through their places' own bounds.

// The zones of places, in binding order; a place's zone is the first one
// with its "PlaceNR".
class CLoc32PlaceZones {
public:
  void Add(Ulmara::Layout::IObject* object) { m_zones.push_back(object); }
  void Forget() { m_zones.clear(); }
  Ulmara::Layout::IObject* Find(int place) const;
  // A place without a zone is never hit.
  bool Contains(int place, const Ulmara::Vector2& point) const;
  const std::vector<Ulmara::Layout::IObject*>& All() const { return m_zones; }

private:
  std::vector<Ulmara::Layout::IObject*> m_zones; // the layout's
};

// Stores the object at its "ApparatusUpgrade" (read them back with
// LevelSpine); a level outside 0 to 3, or none, is ignored with a log line
// naming the owner and part.
void StoreLevelObject(LevelSpines& objects, Ulmara::Layout::IObject* object, const char* owner, const char* part);

} // namespace Ovenfly
