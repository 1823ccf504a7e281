#pragma once
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

class CApparatus;

// Hands the appliance's dishes in the customers' request bubbles to the
// delegate: under the appliance's save index in every placement map of the
// restaurant's dish bubble that has an entry for it, replacing an earlier
// delegate. Appliances call it from their late initialisation.
void RegisterDishLayoutDelegate(const CApparatus& apparatus, CRequestBubble::DishLayoutDelegate& delegate);

} // namespace Ovenfly
