#pragma once

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CItemNode;
class ILocationData;

// Whether the restaurant has an ingredient of that name at that upgrade
// level: the bakery's appliances hold only the pictures of the ingredient
// levels in play.
bool IsIngredientAtLevel(const ILocationData* location, const char* name, int level);

// A carried node draws its pictures moved by its drag offset from its home,
// so the layout holding them stays at the home while the node is active;
// moved along as well, the item would be drawn twice as far as the pointer
// went, and would stay in the air while it flies home.
void KeepDragLayoutAtHome(const CItemNode& drag, Ulmara::Layout::IObject* layout);

} // namespace Ovenfly
