/*
 * Builds the metatables through which scripts reach native objects, and the checks made on each
 * access. RegisterLuaClassImpl fills a class metatable once; afterwards a key used on a proxy runs
 * LuaIndex or LuaNewIndex, which look it up there and return a function or run a property
 * accessor. The two are told apart by Lua type alone, so methods must stay functions and
 * properties userdata.
 */
#include "Framework/Core/Script/Lua/ulLuaExpose.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace Ulmara {

void SetLuaMethodRows(lua_State* L, std::span<const SLuaMethodRow> rows)
{
  for (const SLuaMethodRow& row : rows) {
    lua_pushcfunction(L, row.pfnFunction);
    lua_setfield(L, -2, row.szName);
  }
}

void SetLuaPropertyRows(lua_State* L, std::span<const SLuaPropertyRow> rows)
{
  for (const SLuaPropertyRow& row : rows) {
    void* memory = lua_newuserdata(L, sizeof(SLuaProperty));
    new (memory) SLuaProperty{row.pfnAccess};
    lua_setfield(L, -2, row.szName);
  }
}

namespace {

// Pushes metatable[key] of the object at index 1, or nothing (returning
// false) when the object has no metatable.
bool PushMetaField(lua_State* L)
{
  if (!lua_getmetatable(L, 1))
    return false;
  lua_pushvalue(L, 2);
  // A raw read; a missing key gives nil, for which LuaIndex returns no result.
  lua_rawget(L, -2);
  lua_remove(L, -2);
  return true;
}

} // namespace

int LuaIndex(lua_State* L)
{
  if (!PushMetaField(L))
    return 0;
  switch (lua_type(L, -1)) {
  case LUA_TFUNCTION:
    return 1;
  case LUA_TUSERDATA: {
    const auto* property = static_cast<const SLuaProperty*>(lua_touserdata(L, -1));
    // The class metatable still holds the property, so the pointer outlives the pop.
    lua_pop(L, 1);
    return property->pfnAccess(L, property, LUA_PROPERTY_READ);
  }
  default:
    return 0;
  }
}

int LuaNewIndex(lua_State* L)
{
  // Fixes the stack at object, key, value, so that after the pop below the value is on top, where
  // the accessor reads it.
  lua_settop(L, 3);
  if (!PushMetaField(L))
    return 0;
  if (lua_type(L, -1) == LUA_TUSERDATA) {
    const auto* property = static_cast<const SLuaProperty*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    property->pfnAccess(L, property, LUA_PROPERTY_WRITE);
  }
  return 0;
}

void RaiseLuaParameterMismatch(lua_State* L, size_t parameter, const char* kind)
{
  // A plain array, because lua_error leaves by longjmp and would skip a destructor; lua_pushstring
  // copies the text first.
  char text[512];
  std::snprintf(text, sizeof text, "Lua parameter mismatch: parameter number %zi, expected of type \"%s\"",
                static_cast<ssize_t>(parameter), kind);
  lua_pushstring(L, text);
  lua_error(L);
  __builtin_unreachable();
}

void RaiseLuaCastError(lua_State* L)
{
  luaL_error(L, "Failed to cast table");
  __builtin_unreachable();
}

bool LuaIsBoolean(lua_State* L, int index)
{
  return index != 0 && lua_type(L, index) == LUA_TBOOLEAN;
}

bool LuaIsString(lua_State* L, int index)
{
  return index != 0 && lua_isstring(L, index);
}

const char* LuaToString(lua_State* L, int index)
{
  return LuaIsString(L, index) ? lua_tostring(L, index) : nullptr;
}

void LuaPushFloat(lua_State* L, float value)
{
  lua_pushnumber(L, value);
}

// Compares names exactly, so a proxy of a derived class does not match its base. Index 0 counts as
// no value and raises, as does a detached proxy, which has lost its metatable.
bool CheckLuaTypeName(lua_State* L, int index, const char* className)
{
  const int type = index != 0 ? lua_type(L, index) : LUA_TNONE;
  if ((type != LUA_TUSERDATA && type != LUA_TLIGHTUSERDATA) || !lua_getmetatable(L, index))
    RaiseLuaCastError(L);
  lua_pushstring(L, "__type");
  lua_rawget(L, -2);
  bool match = false;
  if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER)
    match = std::strcmp(lua_tostring(L, -1), className) == 0;
  lua_pop(L, 2);
  return match;
}

void DetachLuaProxy(lua_State* L, int index)
{
  // Made absolute, since the pushes below would shift the meaning of a negative index.
  index = lua_absindex(L, index);
  if (lua_type(L, index) != LUA_TUSERDATA)
    return;
  // Only our proxies carry "__type"; anything else keeps its metatable.
  if (lua_getmetatable(L, index)) {
    lua_pushstring(L, "__type");
    lua_rawget(L, -2);
    const bool isProxy = lua_type(L, -1) == LUA_TSTRING;
    lua_pop(L, 2);
    if (!isProxy)
      return;
  }
  static_cast<SLuaProxy*>(lua_touserdata(L, index))->pObject = nullptr;
  lua_pushnil(L);
  lua_setmetatable(L, index);
}

void RegisterLuaClassImpl(lua_State* L, const char* registryName, const char* className,
                          void (*registerMethods)(lua_State*), lua_CFunction collect)
{
  // Both paths leave just the metatable on the stack, which CreateLuaProxy relies on.
  if (luaL_getmetatable(L, registryName) != LUA_TNIL)
    return;
  lua_pop(L, 1);

  luaL_newmetatable(L, registryName);
  registerMethods(L);
  // Set after the rows, so these keys win over a row of the same name.
  lua_pushstring(L, className);
  lua_setfield(L, -2, "__type");
  lua_pushcfunction(L, LuaIndex);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, LuaNewIndex);
  lua_setfield(L, -2, "__newindex");
  // Must be in place before a proxy gets this metatable: Lua marks a value for finalisation at
  // that moment.
  lua_pushcfunction(L, collect);
  lua_setfield(L, -2, "__gc");

  // The class table, reachable through the globals under the class name.
  lua_newtable(L);
  lua_pushvalue(L, -2);
  lua_setmetatable(L, -2);
  lua_setglobal(L, className);
}

} // namespace Ulmara
