#pragma once
#include "Framework/Core/ulValueTypes.h"

#include <lua.hpp>

#include <cstdint>

// Vector2 and RGBA travel as plain tables {x, y} and {r, g, b, a}: tables from
// scripts are read field by field (raw reads) and never kept; tables given to
// scripts are new ones that belong to the script.
namespace Ulmara {

// Missing or non-numeric fields read as 0.
Vector2 ReadLuaVector2(lua_State* L, int index);
void PushLuaVector2(lua_State* L, float x, float y);

// Each field as an exact integer (0 when it has none), cut to 8 bits.
RGBA ReadLuaRGBA(lua_State* L, int index = -1);
void PushLuaRGBA(lua_State* L, const RGBA& colour);

// Onto the framework's (current) Lua state.
void PushLuaInteger(int32_t value);
void PushLuaByte(lua_State* L, unsigned int value);

// A number or numeric string as an exact integer, 0 when it has none.
lua_Integer LuaToExactInteger(lua_State* L, int index);

} // namespace Ulmara
