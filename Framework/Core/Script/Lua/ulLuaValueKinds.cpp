/*
 * Moves integers, bytes, Vector2 and RGBA values between C++ and the Lua stack. Field reads go
 * through a push, raw lookup, convert and pop, so the stack ends level after a read, while a push
 * function leaves exactly one new value on top.
 */
#include "Framework/Core/Script/Lua/ulLuaValueKinds.h"

#include "Framework/Core/Script/Lua/ulLuaState.h"
#include "ZarN/ZFatal.h"

namespace Ulmara {

namespace {

// Pushes table[name] without metamethods.
void PushRawField(lua_State* L, int table, const char* name)
{
  lua_pushstring(L, name);
  lua_rawget(L, table);
}

float ReadNumberField(lua_State* L, int table, const char* name)
{
  PushRawField(L, table, name);
  const float value = static_cast<float>(lua_tonumberx(L, -1, nullptr));
  lua_pop(L, 1);
  return value;
}

unsigned int ReadByteField(lua_State* L, int table, const char* name)
{
  PushRawField(L, table, name);
  // The value is read before the pop because the stack slot is gone afterwards. Only the low eight
  // bits survive: 300 reads as 44 and -1 as 255.
  const lua_Integer value = LuaToExactInteger(L, -1);
  lua_pop(L, 1);
  return static_cast<unsigned int>(value) & 0xFFu;
}

// Expects the value on top and its table directly below. The insert puts the key under the value,
// the order lua_rawset takes, and the table is then at -3; both are popped.
void SetRawField(lua_State* L, const char* name)
{
  lua_pushstring(L, name);
  lua_insert(L, -2);
  lua_rawset(L, -3);
}

} // namespace

// Strings convert too: "7" gives 7 and 2.0 gives 2, but 2.5 has no exact integer and gives 0.
lua_Integer LuaToExactInteger(lua_State* L, int index)
{
  return lua_tointegerx(L, index, nullptr);
}

Vector2 ReadLuaVector2(lua_State* L, int index)
{
  // Each field read pushes a key, which would shift a relative index such as -1 away from the
  // table.
  const int table = lua_absindex(L, index);
  Vector2 value;
  value.x = ReadNumberField(L, table, "x");
  value.y = ReadNumberField(L, table, "y");
  return value;
}

void PushLuaVector2(lua_State* L, float x, float y)
{
  lua_createtable(L, 0, 2);
  lua_pushnumber(L, x);
  SetRawField(L, "x");
  lua_pushnumber(L, y);
  SetRawField(L, "y");
}

RGBA ReadLuaRGBA(lua_State* L, int index)
{
  const int table = lua_absindex(L, index);
  const unsigned int r = ReadByteField(L, table, "r");
  const unsigned int g = ReadByteField(L, table, "g");
  const unsigned int b = ReadByteField(L, table, "b");
  const unsigned int a = ReadByteField(L, table, "a");
  return RGBA(r, g, b, a);
}

void PushLuaRGBA(lua_State* L, const RGBA& colour)
{
  lua_createtable(L, 0, 4);
  lua_pushinteger(L, colour.r);
  SetRawField(L, "r");
  lua_pushinteger(L, colour.g);
  SetRawField(L, "g");
  lua_pushinteger(L, colour.b);
  SetRawField(L, "b");
  lua_pushinteger(L, colour.a);
  SetRawField(L, "a");
}

void PushLuaInteger(int32_t value)
{
  lua_State* L = CLuaState::GetCurrentLua();
  ZARN_CHECK(L != nullptr, "PushLuaInteger: no Lua state");
  lua_pushinteger(L, value);
}

void PushLuaByte(lua_State* L, unsigned int value)
{
  lua_pushinteger(L, value & 0xFFu);
}

} // namespace Ulmara
