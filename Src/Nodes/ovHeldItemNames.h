#pragma once
#include <string>
#include <vector>

#include "Src/Game/ovOutputItem.h"

namespace Ovenfly {

// A cup's recipe key is its held items' names in name order, joined by "_".
void SortHeldItemsByName(std::vector<SItemRecord>& held);
std::string JoinHeldItemNames(const std::vector<SItemRecord>& held);

} // namespace Ovenfly
