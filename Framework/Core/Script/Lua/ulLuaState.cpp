/*
 * Owns a Lua state and runs script text in it under an instruction budget. One state at a time is
 * current, and references and hooks find it through GetCurrent. Between EnterRun and LeaveRun the
 * counting hook charges the budget and ends an overlong run with a Lua error, which
 * LuaReportRunError logs instead of passing on. Reporting must come before LeaveRun, since the
 * outermost one clears the overrun mark.
 */
#include "Framework/Core/Script/Lua/ulLuaState.h"

#include "Framework/Core/Script/Lua/ulLuaRef.h"
#include "Platform/System/Log.h"
#include "ZarN/ZFatal.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace Ulmara {

namespace {

CLuaState* g_pCurrentState = nullptr;
// Incremented before use: the first state gets 1, so the 0 of an unused handle does not match it.
uint32_t g_uLastSerial = 0;

void* LuaAlloc(void* /*ud*/, void* block, size_t /*oldSize*/, size_t newSize)
{
  // Lua asks for size 0 to free a block, and what realloc does with that size is not portable. A
  // null block makes realloc act as malloc.
  if (newSize == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, newSize);
}

const luaL_Reg kStandardLibraries[] = {
    {"_G", luaopen_base},          {LUA_LOADLIBNAME, luaopen_package},
    {LUA_COLIBNAME, luaopen_coroutine}, {LUA_TABLIBNAME, luaopen_table},
    {LUA_IOLIBNAME, luaopen_io},   {LUA_OSLIBNAME, luaopen_os},
    {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},
    {LUA_UTF8LIBNAME, luaopen_utf8}, {LUA_DBLIBNAME, luaopen_debug},
};

// Instructions between two calls of the counting hook.
constexpr int kHookInterval = 1000;

void CountRunInstructions(lua_State* L, lua_Debug*)
{
  CLuaState* state = CLuaState::GetCurrent();
  if (state)
    state->CountHook(L);
}

bool CallHandler(const std::unique_ptr<LuaTextHandler>& handler, const char* text)
{
  if (!handler)
    return false;
  // The clone is what runs, so a handler that replaces itself during the call does not destroy the
  // running object.
  std::unique_ptr<LuaTextHandler> copy(handler->Clone());
  copy->Invoke(text);
  return true;
}

} // namespace

const char* LuaErrorText(lua_State* L, int index)
{
  if (const char* text = lua_isstring(L, index) ? lua_tostring(L, index) : nullptr)
    return text;
  return "(error object is not a string)";
}

// Passing an empty CLuaRef stops CLuaTable from making a table in whichever state is current
// before this one exists.
CLuaState::CLuaState() : m_pGlobals(std::make_unique<CLuaTable>(CLuaRef()))
{
  m_uSerial = ++g_uLastSerial;
  m_pState = lua_newstate(LuaAlloc, nullptr);
  ZARN_CHECK(m_pState != nullptr, "Failed to create Lua state");
  MakeCurrent();

  const int top = lua_gettop(m_pState);
  for (const luaL_Reg& library : kStandardLibraries) {
    luaL_requiref(m_pState, library.name, library.func, 1);
    lua_pop(m_pState, 1);
  }

  lua_getglobal(m_pState, "_G");
  m_pGlobals->Capture();
  lua_pop(m_pState, 1);

  lua_pushlightuserdata(m_pState, this);
  lua_setglobal(m_pState, ".me");
  lua_settop(m_pState, top);
  // Coroutines made later take the hook from the main thread.
  lua_sethook(m_pState, CountRunInstructions, LUA_MASKCOUNT, kHookInterval);
}

void CLuaState::EnterRun()
{
  // Only the outermost run resets the count; nested runs spend the same budget.
  if (m_iRunDepth++ == 0) {
    m_uRunHooks = 0;
    m_bRanTooLong = false;
  }
}

void CLuaState::LeaveRun()
{
  if (--m_iRunDepth == 0 && m_bRanTooLong) {
    m_bRanTooLong = false;
    lua_sethook(m_pState, CountRunInstructions, LUA_MASKCOUNT, kHookInterval);
  }
}

void CLuaState::CountHook(lua_State* L)
{
  // Each call stands for 1000 instructions, so the fifth one charges 5000. After an overrun the
  // counting stops and calls inside the run raise at once.
  if (m_iRunDepth == 0 || (!m_bRanTooLong && ++m_uRunHooks * kHookInterval <= kRunInstructionBudget))
    return;
  // From now on raised at every instruction, so a script's own pcall cannot
  // keep it going: the first one outside the pcall ends the run.
  m_bRanTooLong = true;
  // Hooks belong to a thread and L may be a coroutine, so the main thread is set as well.
  lua_sethook(L, CountRunInstructions, LUA_MASKCOUNT, 1);
  lua_sethook(m_pState, CountRunInstructions, LUA_MASKCOUNT, 1);
  luaL_error(L, "stopped after %d instructions", int(kRunInstructionBudget));
}

void LuaReportRunError(CLuaState& state, const char* text)
{
  if (state.RanTooLong()) {
    Platform::System::LogTagged("Lua", "%s; the script was ended and the game goes on", text);
    return;
  }
  if (!state.HasErrorHandler())
    ZARN_FATAL("Lua nError: %s\n", text);
  state.ReportError(text);
}

CLuaState::~CLuaState()
{
  // Release works on the current state, and finalisers may too, so it must be this one before
  // lua_close.
  MakeCurrent();
  m_pGlobals->Release();
  // Runs every remaining finaliser, the proxies' "__gc" among them.
  lua_close(m_pState);
  m_pState = nullptr;
  if (g_pCurrentState == this)
    g_pCurrentState = nullptr;
  m_pErrorHandler.reset();
  m_pPrintHandler.reset();
}

bool CLuaState::Execute(const char* text, const char* chunkName)
{
  return Execute(text, std::strlen(text), chunkName);
}

// Returns true on failure. Mode "t" refuses precompiled chunks, and a load error is reported the
// same way as a run error.
bool CLuaState::Execute(const char* text, size_t length, const char* chunkName)
{
  MakeCurrent();
  lua_State* L = m_pState;
  const int top = lua_gettop(L);
  int status = luaL_loadbufferx(L, text, length, chunkName, "t");
  EnterRun();
  if (status == LUA_OK)
    status = lua_pcall(L, 0, 0, 0);
  if (status == LUA_OK) {
    LeaveRun();
    return false;
  }

  const char* error = LuaErrorText(L, -1);
  const char* name = chunkName ? chunkName : "(null)";
  // Built before lua_settop drops the error string it copies.
  const std::string report = std::string(error) + " (in " + name + ")";
  lua_settop(L, top);
  LuaReportRunError(*this, report.c_str());
  LeaveRun();
  return true;
}

void CLuaState::SetErrorHandler(const LuaTextHandler* handler)
{
  // Stores a clone, so the caller keeps its own handler; null removes the stored one.
  m_pErrorHandler.reset(handler ? handler->Clone() : nullptr);
}

void CLuaState::SetPrintHandler(const LuaTextHandler* handler)
{
  m_pPrintHandler.reset(handler ? handler->Clone() : nullptr);
}

bool CLuaState::ReportError(const char* text) { return CallHandler(m_pErrorHandler, text); }
bool CLuaState::ReportPrint(const char* text) { return CallHandler(m_pPrintHandler, text); }

void CLuaState::MakeCurrent() { g_pCurrentState = this; }
CLuaState* CLuaState::GetCurrent() { return g_pCurrentState; }

lua_State* CLuaState::GetCurrentLua()
{
  return g_pCurrentState ? g_pCurrentState->m_pState : nullptr;
}

} // namespace Ulmara
