#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"

#include "Framework/Core/Script/Lua/ulLuaState.h"
#include "ZarN/ZFatal.h"

#include <string>

namespace Ulmara {

void LuaProtectedCall(int argumentCount)
{
  CLuaState* state = CLuaState::GetCurrent();
  ZARN_CHECK(state != nullptr, "LuaProtectedCall: no Lua state");
  lua_State* L = state->GetState();
  if (lua_pcall(L, argumentCount, 0, 0) == LUA_OK)
    return;

  const std::string error = LuaErrorText(L, -1);
  lua_pop(L, 1);
  if (!state->HasErrorHandler())
    ZARN_FATAL("Lua nError: %s\n", error.c_str());
  state->ReportError(error.c_str());
}

} // namespace Ulmara
