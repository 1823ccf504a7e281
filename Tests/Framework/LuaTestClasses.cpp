/*
 * Connects the test classes to Lua in both directions. Each RegisterLuaMethods passes tables of
 * script names and call wrappers to the state, through which scripts reach the C++ objects. Fire
 * goes the other way and calls a script function that SetCallback stored earlier.
 */
#include "Tests/Framework/LuaTestClasses.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Core/Script/Lua/ulLuaState.h"

using namespace Ulmara;

namespace LuaTest {

void CThing::Fire(int value)
{
  // Lua expects the function below its arguments, so it is pushed first. Fire(5) stacks function,
  // context, 5, and the 2 passed to the call counts the last two.
  m_cFunction.Push();
  m_cContext.Push();
  lua_pushinteger(CLuaState::GetCurrentLua(), value);
  LuaProtectedCall(2);
}

namespace {

// A row written by hand: checks its arguments with CheckLuaArguments and
// counts the calls.
int LuaRawCall(lua_State* L)
{
  // The check comes before the object is used. With the object, an int and a string on the stack,
  // the string is at -1, the int at -2 and the object at -3.
  CheckLuaArguments<int, const char*>(L);
  if (CThing* thing = GetLuaObject<CThing>(L, -3))
    ++thing->m_iRawCalls;
  return 0;
}

} // namespace

void CThing::RegisterLuaMethods(lua_State* L)
{
  // SetPosition and SetOffset write the same field but take a const reference and a value, so both
  // kinds of parameter pass through the wrapper.
  static const SLuaMethodRow methods[] = {
      {"SetCount", &LuaMethodCall<CThing, &CThing::SetCount>},
      {"GetCount", &LuaMethodCall<CThing, &CThing::GetCount>},
      {"SetFlags", &LuaMethodCall<CThing, &CThing::SetFlags>},
      {"GetFlags", &LuaMethodCall<CThing, &CThing::GetFlags>},
      {"SetEnabled", &LuaMethodCall<CThing, &CThing::SetEnabled>},
      {"GetEnabled", &LuaMethodCall<CThing, &CThing::GetEnabled>},
      {"SetScale", &LuaMethodCall<CThing, &CThing::SetScale>},
      {"GetScale", &LuaMethodCall<CThing, &CThing::GetScale>},
      {"SetName", &LuaMethodCall<CThing, &CThing::SetName>},
      {"GetName", &LuaMethodCall<CThing, &CThing::GetName>},
      {"SetPosition", &LuaMethodCall<CThing, &CThing::SetPosition>},
      {"SetOffset", &LuaMethodCall<CThing, &CThing::SetOffset>},
      {"GetPosition", &LuaMethodCall<CThing, &CThing::GetPosition>},
      {"SetColor", &LuaMethodCall<CThing, &CThing::SetColor>},
      {"SetColorN", &LuaMethodCall<CThing, &CThing::SetColorN>},
      {"GetColor", &LuaMethodCall<CThing, &CThing::GetColor>},
      {"SetLink", &LuaMethodCall<CThing, &CThing::SetLink>},
      {"GetLink", &LuaMethodCall<CThing, &CThing::GetLink>},
      {"SetCallback", &LuaMethodCall<CThing, &CThing::SetCallback>},
      {"Fire", &LuaMethodCall<CThing, &CThing::Fire>},
      {"RawCall", &LuaRawCall},
  };
  // These rows reach the fields directly, so Scale and GetScale give the same number.
  static const SLuaPropertyRow properties[] = {
      {"Scale", &LuaPropertyAccess<CThing, &CThing::m_fScale>},
      {"Position", &LuaPropertyAccess<CThing, &CThing::m_vPosition>},
      {"Color", &LuaPropertyAccess<CThing, &CThing::m_cColor>},
  };
  SetLuaMethodRows(L, methods);
  SetLuaPropertyRows(L, properties);
}

void CSpecialThing::RegisterLuaMethods(lua_State* L)
{
  // GetCount is inherited, so its member pointer has a CThing type although the row names
  // CSpecialThing; the wrapper has to accept that mix.
  static const SLuaMethodRow methods[] = {
      {"GetSpecial", &LuaMethodCall<CSpecialThing, &CSpecialThing::GetSpecial>},
      {"GetCount", &LuaMethodCall<CSpecialThing, &CSpecialThing::GetCount>},
      {"GetBaseObject", &LuaMethodCall<CSpecialThing, &CSpecialThing::GetBaseObject>},
  };
  SetLuaMethodRows(L, methods);
}

void CHelper::RegisterLuaMethods(lua_State* L)
{
  // CastToSpecial gives null for a CThing that is no CSpecialThing, and for null itself.
  static const SLuaMethodRow methods[] = {
      {"CastToSpecial", &LuaMethodCall<CHelper, &CHelper::CastToSpecial>},
      {"Sum", &LuaMethodCall<CHelper, &CHelper::Sum>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace LuaTest
