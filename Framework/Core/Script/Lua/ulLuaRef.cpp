/*
 * Keeps Lua values alive for native code as numbered registry references, each stamped with the
 * serial of the state it was taken in. TakeRef sets the stamp; Push and Release compare it first,
 * so a number from a closed state does not reach the registry of its successor. The table setters
 * share SetFieldWith, and Detach cuts a proxy off from its object before giving up the reference.
 */
#include "Framework/Core/Script/Lua/ulLuaRef.h"

#include "Framework/Core/Script/Lua/ulLuaExpose.h"
#include "Framework/Core/Script/Lua/ulLuaState.h"
#include "ZarN/ZFatal.h"

namespace Ulmara {

namespace {

lua_State* RequireLua()
{
  lua_State* L = CLuaState::GetCurrentLua();
  ZARN_CHECK(L != nullptr, "CLuaRef: no Lua state");
  return L;
}

void PushName(lua_State* L, const char* name)
{
  if (name)
    lua_pushstring(L, name);
  else
    lua_pushnil(L);
}

} // namespace

CLuaRef::CLuaRef(const CLuaRef& other)
{
  *this = other;
}

// A stale source pushes nil, for which luaL_ref returns -1, so the copy ends up empty.
CLuaRef& CLuaRef::operator=(const CLuaRef& other)
{
  if (this == &other)
    return *this;
  Release();
  if (other.m_iRef != kNone) {
    if (lua_State* L = CLuaState::GetCurrentLua()) {
      other.Push();
      TakeRef(L);
    }
  }
  return *this;
}

CLuaRef& CLuaRef::operator=(CLuaRef&& other) noexcept
{
  if (this != &other) {
    Release();
    m_iRef = other.m_iRef;
    m_uStateSerial = other.m_uStateSerial;
    other.m_iRef = kNone;
  }
  return *this;
}

// Serials are compared, not addresses, since a new state may be allocated where a closed one was.
bool CLuaRef::IsOfCurrentState() const
{
  const CLuaState* state = CLuaState::GetCurrent();
  return state && state->GetSerial() == m_uStateSerial;
}

// L must belong to the current state, whose serial is recorded.
void CLuaRef::TakeRef(lua_State* L)
{
  m_iRef = luaL_ref(L, LUA_REGISTRYINDEX);
  m_uStateSerial = CLuaState::GetCurrent()->GetSerial();
}

int CLuaRef::Push() const
{
  lua_State* L = RequireLua();
  if (m_iRef == kNone || !IsOfCurrentState())
    lua_pushnil(L);
  else
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_iRef);
  return lua_gettop(L);
}

void CLuaRef::Capture()
{
  lua_State* L = RequireLua();
  Release();
  // TakeRef pops its value, so it is given a duplicate.
  lua_pushvalue(L, -1);
  TakeRef(L);
}

void CLuaRef::Release()
{
  if (m_iRef == kNone)
    return;
  if (IsOfCurrentState())
    luaL_unref(CLuaState::GetCurrentLua(), LUA_REGISTRYINDEX, m_iRef);
  m_iRef = kNone;
}

void PushLuaRef(CLuaRef ref)
{
  CLuaRef copy(ref);
  copy.Push();
  // The stack slot keeps the value alive from here on.
  copy.Release();
  ref.Release();
}

CLuaTable::CLuaTable()
{
  lua_State* L = CLuaState::GetCurrentLua();
  if (!L)
    return;
  lua_newtable(L);
  TakeRef(L);
}

// The context is read only during the call, so callers may pass the address of a parameter. The
// stack grows to table, key, value; lua_settable takes the last two and the pop removes the table.
void CLuaTable::SetFieldWith(const char* name, void (*pushValue)(lua_State*, const void*),
                             const void* context)
{
  lua_State* L = RequireLua();
  Push();
  PushName(L, name);
  pushValue(L, context);
  lua_settable(L, -3);
  lua_pop(L, 1);
}

void CLuaTable::SetInteger(const char* name, int32_t value)
{
  SetFieldWith(name, [](lua_State* L, const void* v) {
    lua_pushinteger(L, *static_cast<const int32_t*>(v));
  }, &value);
}

void CLuaTable::SetNumber(const char* name, float value)
{
  SetFieldWith(name, [](lua_State* L, const void* v) {
    lua_pushnumber(L, *static_cast<const float*>(v));
  }, &value);
}

void CLuaTable::SetByte(const char* name, unsigned int value)
{
  SetFieldWith(name, [](lua_State* L, const void* v) {
    // Keeps the low eight bits: 300 is stored as 44.
    lua_pushinteger(L, *static_cast<const unsigned int*>(v) & 0xFFu);
  }, &value);
}

void CLuaTable::SetString(const char* name, const char* text)
{
  SetFieldWith(name, [](lua_State* L, const void* v) {
    PushName(L, static_cast<const char*>(v));
  }, text);
}

void CLuaTable::SetValue(const char* name, const CLuaRef& value)
{
  SetFieldWith(name, [](lua_State*, const void* v) {
    static_cast<const CLuaRef*>(v)->Push();
  }, &value);
}

void CLuaTable::RemoveField(const char* name)
{
  SetFieldWith(name, [](lua_State* L, const void*) { lua_pushnil(L); }, nullptr);
}

CLuaRef CLuaTable::GetField(const char* name) const
{
  lua_State* L = RequireLua();
  const int top = lua_gettop(L);
  Push();
  PushName(L, name);
  lua_gettable(L, -2);
  CLuaRef value;
  value.Capture();
  lua_settop(L, top);
  return value;
}

bool CLuaSelfRef::IsCurrent() const { return m_iRef != kNone && IsOfCurrentState(); }

void CLuaSelfRef::CaptureProxy() { Capture(); }

void CLuaSelfRef::Detach()
{
  // The state may be closed by the time the object dies; the number is then forgotten without a
  // Lua call.
  if (!IsCurrent()) {
    m_iRef = kNone;
    return;
  }
  lua_State* L = CLuaState::GetCurrentLua();
  Push();
  DetachLuaProxy(L, -1);
  lua_pop(L, 1);
  Release();
}

} // namespace Ulmara
