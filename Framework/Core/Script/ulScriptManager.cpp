#include "Framework/Core/Script/ulScriptManager.h"

#include "Framework/Core/Script/ulScript.h"
#include "Platform/System/Log.h"
#include "ZarN/ZFatal.h"

#include <cstring>

namespace Ulmara {

namespace {

void ScriptErrorIsFatal(const char* text)
{
  ZARN_FATAL("Script error: %s", text);
}

// Scripts reach no files, so what they print is the only line they can leave.
void ScriptPrintIsLogged(const char* text)
{
  const size_t length = std::strlen(text);
  Platform::System::Log("Script: %.*s", static_cast<int>(length && text[length - 1] == '\n' ? length - 1 : length), text);
}

int LuaPanic(lua_State* L)
{
  const char* text = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
  ZARN_FATAL("Lua panic, error happend outside protected environment. Error: \"%s\"",
             text ? text : "(error object is not a string)");
}

// `print` of the framework: the tostring of every argument, tab separated and
// ending in a newline, goes to the current state's print handler (or nowhere).
int LuaPrint(lua_State* L)
{
  const int count = lua_gettop(L);
  lua_getglobal(L, "tostring");
  const int tostring = lua_gettop(L);
  luaL_Buffer buffer;
  luaL_buffinit(L, &buffer);
  for (int i = 1; i <= count; ++i) {
    if (i > 1)
      luaL_addchar(&buffer, '\t');
    lua_pushvalue(L, tostring);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    if (!lua_isstring(L, -1))
      return luaL_error(L, "'tostring' must return a string to 'print'");
    luaL_addvalue(&buffer);
  }
  luaL_addchar(&buffer, '\n');
  luaL_pushresult(&buffer);
  if (CLuaState* state = CLuaState::GetCurrent())
    state->ReportPrint(lua_tostring(L, -1));
  return 0;
}

CScriptManager* ManagerOf(lua_State* L)
{
  return static_cast<CScriptManager*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// Runs the script resource named by the last argument.
int LuaResourceLoader(lua_State* L)
{
  const char* name = luaL_checkstring(L, lua_gettop(L) > 0 ? lua_gettop(L) : 1);
  ManagerOf(L)->RunScriptResource(name, false);
  return 0;
}

// Searcher of `require`: the loader for a known script resource, else the
// text that `require` adds to its report. The name goes along as the loader's
// last argument.
int LuaResourceSearcher(lua_State* L)
{
  const char* name = lua_tostring(L, 1);
  CScriptManager* manager = ManagerOf(L);
  IScriptResourceSource* source = manager->GetResourceSource();
  if (!name || !source || !source->HasScriptResource(name)) {
    lua_pushstring(L, "\nFailed to load resource.");
    return 1;
  }
  lua_pushlightuserdata(L, manager);
  lua_pushcclosure(L, LuaResourceLoader, 1);
  lua_pushstring(L, name);
  return 2;
}

// `load` with the mode fixed to text: Lua never verifies bytecode.
int LuaLoadTextOnly(lua_State* L)
{
  const int arguments = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  for (int argument : {1, 2}) {
    if (argument <= arguments)
      lua_pushvalue(L, argument);
    else
      lua_pushnil(L);
  }
  lua_pushstring(L, "t");
  // An environment given as nil is not the same as none.
  if (arguments >= 4)
    lua_pushvalue(L, 4);
  lua_call(L, arguments >= 4 ? 4 : 3, LUA_MULTRET);
  return lua_gettop(L) - arguments;
}

// Game scripts come with the content: they reach no files, processes, native
// libraries or the VM's internals, and of the system only its clock.
void RestrictLibraries(lua_State* L)
{
  for (const char* name : {"dofile", "loadfile", LUA_IOLIBNAME, LUA_DBLIBNAME}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  lua_newtable(L);
  lua_getglobal(L, LUA_OSLIBNAME);
  for (const char* name : {"clock", "date", "difftime", "time"}) {
    lua_getfield(L, -1, name);
    lua_setfield(L, -3, name);
  }
  lua_pop(L, 1);
  lua_pushvalue(L, -1);
  lua_setglobal(L, LUA_OSLIBNAME);

  lua_getglobal(L, LUA_LOADLIBNAME);
  lua_getfield(L, -1, "loaded");
  lua_pushvalue(L, -3);
  lua_setfield(L, -2, LUA_OSLIBNAME);
  for (const char* name : {LUA_IOLIBNAME, LUA_DBLIBNAME}) {
    lua_pushnil(L);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_setfield(L, -2, "loadlib");
  // Only the preload searcher stays; the resource searcher joins it below.
  lua_getfield(L, -1, "searchers");
  for (lua_Integer i = static_cast<lua_Integer>(luaL_len(L, -1)); i >= 2; --i) {
    lua_pushnil(L);
    lua_rawseti(L, -2, i);
  }
  lua_pop(L, 3);

  lua_getglobal(L, "load");
  lua_pushcclosure(L, LuaLoadTextOnly, 1);
  lua_setglobal(L, "load");
}

} // namespace

CScriptManager::CScriptManager()
{
  static FunctionFunction<void, const char*> defaultErrorHandler(ScriptErrorIsFatal);
  m_cState.SetErrorHandler(&defaultErrorHandler);
  static FunctionFunction<void, const char*> defaultPrintHandler(ScriptPrintIsLogged);
  m_cState.SetPrintHandler(&defaultPrintHandler);

  lua_State* L = m_cState.GetState();
  const int top = lua_gettop(L);
  lua_atpanic(L, LuaPanic);
  RestrictLibraries(L);

  lua_getglobal(L, LUA_LOADLIBNAME);
  lua_pushnil(L);
  lua_setfield(L, -2, "loaders");
  lua_newtable(L);
  lua_pushlightuserdata(L, this);
  lua_pushcclosure(L, LuaResourceSearcher, 1);
  lua_rawseti(L, -2, 1);
  // `require` consults "searchers": the resource searcher goes right after
  // the preload searcher so resource names win over files.
  lua_getfield(L, -2, "searchers");
  lua_rawgeti(L, -2, 1);
  for (lua_Integer i = static_cast<lua_Integer>(luaL_len(L, -2)); i >= 2; --i) {
    lua_rawgeti(L, -2, i);
    lua_rawseti(L, -3, i + 1);
  }
  lua_rawseti(L, -2, 2);
  lua_pop(L, 1);
  lua_setfield(L, -2, "loaders");
  lua_pop(L, 1);

  lua_pushcfunction(L, LuaPrint);
  lua_setglobal(L, "print");

  m_pSystem = std::make_unique<CLuaTable>();
  m_pSystem->Push();
  lua_setglobal(L, "system");
  lua_settop(L, top);
}

void CScriptManager::AddEnumTable(const char* name, std::span<const SLuaEnumEntry> entries)
{
  m_cState.MakeCurrent();
  CLuaTable table;
  for (const SLuaEnumEntry& entry : entries)
    table.SetInteger(entry.szName, entry.iValue);
  m_pSystem->SetValue(name, table);
}

bool CScriptManager::RunScriptResource(const char* name, bool force)
{
  CScript* script = m_pResourceSource && name ? m_pResourceSource->GetScriptResource(name) : nullptr;
  if (!script)
    return false;
  script->SetState(&m_cState);
  script->Execute(force);
  return true;
}

CScriptManager::~CScriptManager()
{
  m_cState.MakeCurrent();
  m_pSystem.reset();
}

} // namespace Ulmara
