#pragma once
#include "Framework/Layout/ulUserObject.h"

namespace Ulmara::Layout {
class CLayout2D;
class IObject;
} // namespace Ulmara::Layout

namespace Ovenfly {

// Puts a game object in the place of a layout object of the kitchen: the
// user object right after it when there is one, else a new "<name>.Substitute"
// inserted there. The layout object is hidden, the substitute shown. An object
// inside a scene gets its substitute in that scene's container.
void AttachSubstituteDelegate(Ulmara::Layout::CLayout2D* kitchen, Ulmara::Layout::IObject* object,
                              Ulmara::Layout::CUserObject::Delegate* delegate);

} // namespace Ovenfly
