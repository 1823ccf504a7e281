#pragma once
#include <vector>

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// The pot of that level ("ApparatusUpgrade") and place ("PlaceNR"); null
// when there is none.
Ulmara::Layout::IObject* FindLevelPot(const std::vector<Ulmara::Layout::IObject*>& pots, int level, int place);

// Shows the level's pots of places 1 to placeCount in their setup pose with
// the skin and returns them in place order; a place without a Spine pot is
// left out.
std::vector<Ulmara::Layout::IObject*> ShowLevelPots(const std::vector<Ulmara::Layout::IObject*>& pots, int level,
                                                    int placeCount, const char* skin);

} // namespace Ovenfly
