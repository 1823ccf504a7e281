#include "Framework/Layout/ulLayoutHelper.h"

namespace Ulmara::Layout {

void CLayoutHelper::RegisterLuaMethods(lua_State*) {}

} // namespace Ulmara::Layout
