#pragma once
#include "Framework/Layout/ulUserObject.h"

namespace Ulmara::Layout {
class CLayout2D;
class IObject;
} // namespace Ulmara::Layout

namespace Ovenfly {

// Puts a game object in the place of a layout object of the kitchen: the
// user object right after it when there is one, else a new "<name>.Substitute"
// inserted there. The layout object is hidden, the substitute shown.
void AttachSubstituteDelegate(Ulmara::Layout::CLayout2D* kitchen, Ulmara::Layout::IObject* object,
                              Ulmara::Layout::CUserObject::Delegate* delegate);

// A part without "ApparatusUpgrade" (or with -1) belongs to every level.
bool IsPartOfLevel(const Ulmara::Layout::IObject* object, int level);

} // namespace Ovenfly
