/*
 * Hands an event argument to a Lua handler through the current Lua state. CallLuaFunction pushes
 * the handler and its first value, then FinishCall adds the event id and the argument and makes
 * the protected call. The PushToLua overrides decide what a script sees: a plain number or string,
 * or the argument object with the getters its method table registers.
 */
#include "Src/Game/ovEventArgs.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"

namespace Ovenfly {

using Ulmara::LuaMethodCall;
using Ulmara::SLuaMethodRow;

// Lua expects the function below its arguments, so the push order is fixed. Without a current Lua
// state it returns before the first push and the handler is not called.
void IBaseArgInterface::CallLuaFunction(const Ulmara::CLuaFunction& function, Ulmara::CLuaRef value, int eventId)
{
  lua_State* L = Ulmara::CLuaState::GetCurrentLua();
  if (!L)
    return;
  function.Push();
  Ulmara::PushLuaRef(std::move(value));
  FinishCall(L, eventId);
}

void IBaseArgInterface::FinishCall(lua_State* L, int eventId)
{
  lua_pushinteger(L, eventId);
  // An override must leave exactly one value on the stack, because the 3 below counts value, event
  // id and argument; otherwise the call would take the wrong slot as the function.
  PushToLua(L);
  Ulmara::LuaProtectedCall(3);
}

void CIntArg::PushToLua(lua_State* L) { lua_pushinteger(L, m_iValue); }
void CFloatArg::PushToLua(lua_State* L) { lua_pushnumber(L, m_fValue); }
void CStringArg::PushToLua(lua_State* L) { Ulmara::PushLuaResult(L, m_szText); }

void CApparatusArg::PushToLua(lua_State* L) { Ulmara::PushToLua(L, this); }
void CCustomerArg::PushToLua(lua_State* L) { Ulmara::PushToLua(L, this); }
void CDialogArg::PushToLua(lua_State* L) { Ulmara::PushToLua(L, this); }
void CEnvUpgradeArg::PushToLua(lua_State* L) { Ulmara::PushToLua(L, this); }
void CNotificationArg::PushToLua(lua_State* L) { Ulmara::PushToLua(L, this); }
void CObjectArg::PushToLua(lua_State* L) { Ulmara::PushToLua(L, this); }
void COfferArg::PushToLua(lua_State* L) { Ulmara::PushToLua(L, this); }
void CUpgradeIngredientArg::PushToLua(lua_State* L) { Ulmara::PushToLua(L, this); }

void CApparatusArg::RegisterLuaMethods(lua_State* L)
{
  // Scripts depend on the quoted names, so a getter can be renamed in C++ as long as its row keeps
  // the string.
  static const SLuaMethodRow methods[] = {
      {"GetApparatus", &LuaMethodCall<CApparatusArg, &CApparatusArg::GetApparatus>},
      {"GetOutputItem", &LuaMethodCall<CApparatusArg, &CApparatusArg::GetOutputItem>},
      {"GetPlaceNr", &LuaMethodCall<CApparatusArg, &CApparatusArg::GetPlaceNr>},
  };
  Ulmara::SetLuaMethodRows(L, methods);
}

void CCustomerArg::RegisterLuaMethods(lua_State* L)
{
  static const SLuaMethodRow methods[] = {
      {"GetRequest", &LuaMethodCall<CCustomerArg, &CCustomerArg::GetRequest>},
      {"GetPlaceNr", &LuaMethodCall<CCustomerArg, &CCustomerArg::GetPlaceNr>},
  };
  Ulmara::SetLuaMethodRows(L, methods);
}

void CDialogArg::RegisterLuaMethods(lua_State* L)
{
  static const SLuaMethodRow methods[] = {
      {"GetApplicationStateID", &LuaMethodCall<CDialogArg, &CDialogArg::GetApplicationStateID>},
      {"GetDialogID", &LuaMethodCall<CDialogArg, &CDialogArg::GetDialogID>},
  };
  Ulmara::SetLuaMethodRows(L, methods);
}

void CEnvUpgradeArg::RegisterLuaMethods(lua_State* L)
{
  static const SLuaMethodRow methods[] = {
      {"GetName", &LuaMethodCall<CEnvUpgradeArg, &CEnvUpgradeArg::GetName>},
      {"GetPlaceNr", &LuaMethodCall<CEnvUpgradeArg, &CEnvUpgradeArg::GetPlaceNr>},
  };
  Ulmara::SetLuaMethodRows(L, methods);
}

// Scripts can only pass these on or test their type.
void CNotificationArg::RegisterLuaMethods(lua_State*) {}
void CObjectArg::RegisterLuaMethods(lua_State*) {}
void COfferArg::RegisterLuaMethods(lua_State*) {}
void CUpgradeIngredientArg::RegisterLuaMethods(lua_State*) {}

} // namespace Ovenfly
