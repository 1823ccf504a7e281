#pragma once

namespace Ovenfly {

class ILocationData;

// Whether the restaurant has an ingredient of that name at that upgrade
// level: the bakery's appliances hold only the pictures of the ingredient
// levels in play.
bool IsIngredientAtLevel(const ILocationData* location, const char* name, int level);

} // namespace Ovenfly
