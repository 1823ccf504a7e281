/*
 * Calls a Lua function from native code under lua_pcall and hands a failure to the current state's
 * reporting.
 */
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
  state->EnterRun();
  if (lua_pcall(L, argumentCount, 0, 0) == LUA_OK) {
    state->LeaveRun();
    return;
  }

  // Copied, since the pop lets Lua collect the string.
  const std::string error = LuaErrorText(L, -1);
  lua_pop(L, 1);
  LuaReportRunError(*state, error.c_str());
  state->LeaveRun();
}

} // namespace Ulmara
