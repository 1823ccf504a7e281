#pragma once
#include <vector>

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// The pot of that level ("ApparatusUpgrade") and place ("PlaceNR"); null
// when there is none.
Ulmara::Layout::IObject* FindLevelPot(const std::vector<Ulmara::Layout::IObject*>& pots, int level, int place);

} // namespace Ovenfly
