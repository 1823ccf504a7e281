#pragma once
#include "Src/Game/ovApparatusKind.h"
#include "Src/Game/ovRestaurantParts.h"

namespace Ovenfly {

// The equipment file's type names with their kind and creator, in table
// order. "CoinsCollector" only gives a kind: it has no creator. Until a
// restaurant class is written, its row builds the class of its kind (the
// cooker combiners' is the auto-cooker combiner they derive from).
constexpr int kApparatusFactoryRowCount = 135;
extern const SApparatusFactoryEntry g_ApparatusFactory[kApparatusFactoryRowCount];

} // namespace Ovenfly
