#pragma once
#include <vector>

namespace Ulmara {
class CResourceBase;
}
namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// Gives back what a dialog loaded in two stages holds: the objects its
// second stage requested (forced, the list emptied) and, when the first
// stage requested them, the layout's resource containers.
void ReleaseStagedLayout(std::vector<Ulmara::Layout::IObject*>& requested, Ulmara::CResourceBase* layout,
                         bool& containersRequested);

} // namespace Ovenfly
