#pragma once
#include <vector>

namespace tinyxml2 {
class XMLElement;
}
namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CApparatus;
class CIngredient;
class COutputItem;
class ILocationData;

// What the restaurant 21 appliances share.

// The ingredients the "Ingredient" children of the element's "Input" name,
// in file order; names the restaurant does not know are left out.
std::vector<CIngredient*> ParseInputIngredients(const tinyxml2::XMLElement* element, const ILocationData* location);
// The first recipe ingredient of a dish that is one of the inputs; null
// for an ingredient, for none, and for a dish without an input.
CIngredient* FirstInputOf(const COutputItem* item, const std::vector<CIngredient*>& inputs);
// The ingredient the part's "Ingredient_Loc%02d" names in the appliance's
// restaurant; null when there is none.
CIngredient* IngredientOfPart(const CApparatus& apparatus, const Ulmara::Layout::IObject* part);
// The first appliance handing out the ingredient as its base ingredient
// (not an optional one), of the unlocked ones when asked; null when none.
CApparatus* FindProvider(const ILocationData* location, const CIngredient* ingredient, bool unlockedOnly);
// An effect part starts looping from the start of its working interval:
// only when it is stopped, or always with force.
void StartPartEmitter(const Ulmara::Layout::IObject* part, bool force);

} // namespace Ovenfly
