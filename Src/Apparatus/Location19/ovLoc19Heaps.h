#pragma once

namespace Ovenfly {

class CApparatus;
class COutputItem;
class ILocationData;

// The first appliance of the restaurant whose base ingredient is the item;
// null when none (or no item).
CApparatus* FindApparatusByBaseIngredient(ILocationData* location, const COutputItem* item);
// That appliance plays the sound from its own table; nothing without one.
void PlayBaseIngredientSound(ILocationData* location, const COutputItem* item, int sound);

} // namespace Ovenfly
