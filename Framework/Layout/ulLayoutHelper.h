#pragma once
#include "Framework/Core/Script/Lua/ulLuaExpose.h"

namespace Ulmara::Layout {

// The scripts' converter between layout object proxies, published as
// "LayoutHelper". Its conversions arrive with the layout objects' script
// classes; until then it is an empty class.
class CLayoutHelper {
  ULMARA_LUA_EXPOSE(CLayoutHelper, "Ulmara::Layout::CLayoutHelper");
};

} // namespace Ulmara::Layout
