/*
 * Describes the mask kind's binary record as one "Asset" value and gives scripts the step back to
 * the base object.
 */
#include "Framework/Layout/ulMaskObject.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
namespace Ulmara::Layout {

CMaskObjectLoader::CMaskObjectLoader() : CRecordObjectLoader(OBJECT_MASK, {{PROP_ASSET, "Asset"}}) {}

void CMaskObject::RegisterLuaMethods(lua_State* L)
{
  static const SLuaMethodRow methods[] = {
      {"GetBaseObject", &LuaMethodCall<CMaskObject, &IObject::GetBaseObject>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
