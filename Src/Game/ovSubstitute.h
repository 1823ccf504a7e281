#pragma once
#include "Framework/Layout/ulUserObject.h"

namespace Ovenfly {

// Puts a user object named "<name>.Substitute" right after the object in its
// container (or reuses the one there) and hands it the delegate, which then
// draws in the object's place. Null without a container to put it in.
Ulmara::Layout::CUserObject* AttachSubstituteDelegate(Ulmara::Layout::IObject* object,
                                                      Ulmara::Layout::CUserObject::Delegate* delegate);

} // namespace Ovenfly
