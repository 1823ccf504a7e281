#include "Src/Apparatus/Location24/ovLoc24Parts.h"

#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

Ulmara::Layout::IObject* FindLevelPot(const std::vector<Ulmara::Layout::IObject*>& pots, int level, int place)
{
  for (Ulmara::Layout::IObject* pot : pots)
    if (GetPropertyApparatusUpgrade(pot) == level && GetPropertyPlaceNR(pot) == place)
      return pot;
  return nullptr;
}

} // namespace Ovenfly
