#pragma once
#include "Framework/Core/ulValueTypes.h"

namespace Ovenfly {

class CApparatus;

// What the restaurant 23 cookers share.

// The colour of a pulse at that timer: the colour at odd whole timer values,
// white at even ones, alpha full.
Ulmara::RGBA PulseTowardWhite(const Ulmara::RGBA& colour, float timer);
// The appliance works for half its current cooking time.
void HalveCookingTime(CApparatus& apparatus);

} // namespace Ovenfly
