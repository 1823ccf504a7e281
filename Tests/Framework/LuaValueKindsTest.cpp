/*
 * Checks how tables and numbers pass between Lua and the engine's value types. A chunk stores a
 * table in a global, C++ pushes it and reads it, and the stack height shows that the reader left
 * nothing behind. The push tests go the other way.
 */
#include "Tests/Framework/LuaTestSupport.h"

#include <cstring>

using namespace Ulmara;

using LuaValueKindsTest = LuaFixture;

TEST_F(LuaValueKindsTest, ReadVector2FromTables)
{
  struct Case {
    const char* table;
    float x, y;
  };
  // Numeric strings convert, while missing or unreadable fields give 0. The last case gives 0 and
  // not 4 because the metatable's __index is not consulted.
  for (const Case& c : {Case{"{x = 3}", 3, 0}, Case{"{x = '2.5', y = 1}", 2.5f, 1},
                        Case{"{}", 0, 0}, Case{"{x = 'no', y = true}", 0, 0},
                        Case{"{1, 2, x = -1, y = 0.5, z = 9}", -1, 0.5f},
                        Case{"setmetatable({}, {__index = {x = 4, y = 4}})", 0, 0}}) {
    ASSERT_TRUE(Run(std::string("v = ") + c.table)) << LastError();
    lua_getglobal(L(), "v");
    lua_pushinteger(L(), 99); // the index is relative to the top
    const Vector2 v = ReadLuaVector2(L(), -2);
    EXPECT_EQ(lua_gettop(L()), 2) << c.table;
    lua_settop(L(), 0);
    EXPECT_EQ(v.x, c.x) << c.table;
    EXPECT_EQ(v.y, c.y) << c.table;
  }
}

TEST_F(LuaValueKindsTest, ReadRGBAFromTheTopTable)
{
  struct Case {
    const char* table;
    RGBA colour;
  };
  // Values are cut to their low byte: 300 - 256 = 44, and -1 becomes 255. 128.5 has no integer
  // form and gives 0, while 2.0 gives 2.
  for (const Case& c : {Case{"{r = 255, g = 128.5, b = 300, a = -1}", RGBA(255, 0, 44, 255)},
                        Case{"{}", RGBA(0, 0, 0, 0)},
                        Case{"{r = '16', g = 'x', b = 2.0, a = 1}", RGBA(16, 0, 2, 1)}}) {
    ASSERT_TRUE(Run(std::string("c = ") + c.table)) << LastError();
    lua_getglobal(L(), "c");
    EXPECT_EQ(ReadLuaRGBA(L()), c.colour) << c.table;
    EXPECT_EQ(lua_gettop(L()), 1);
    lua_settop(L(), 0);
  }
}

TEST_F(LuaValueKindsTest, PushedTablesAreNewAndPlain)
{
  PushLuaVector2(L(), 1.5f, -2.0f);
  lua_setglobal(L(), "v");
  PushLuaRGBA(L(), RGBA(1, 2, 3, 255));
  lua_setglobal(L(), "c");
  EXPECT_TRUE(Run("assert(v.x == 1.5 and v.y == -2)\n"
                  "assert(math.type(c.a) == 'integer')\n"
                  "assert(c.r == 1 and c.g == 2 and c.b == 3 and c.a == 255)"))
      << LastError();
}

TEST_F(LuaValueKindsTest, IntegerAndBytePushes)
{
  // No state is passed here, so the value goes to the current one, which must be the fixture's.
  PushLuaInteger(-1);
  EXPECT_TRUE(lua_isinteger(L(), -1));
  EXPECT_EQ(lua_tointeger(L(), -1), -1);
  PushLuaByte(L(), 0x1FF);
  EXPECT_EQ(lua_tointeger(L(), -1), 255);
  lua_settop(L(), 0);
}

TEST(LuaValueKinds, ColourKeepsTheLowBytes)
{
  // 0x101 keeps 0x01 and 0xFF03 keeps 0x03.
  const RGBA colour(0x101, 2, 0xFF03, 4);
  EXPECT_EQ(colour.r, 1);
  EXPECT_EQ(colour.b, 3);
  uint32_t word;
  static_assert(sizeof word == sizeof colour);
  // Copying the bytes shows the layout in memory; the expected word holds on a little-endian
  // machine.
  std::memcpy(&word, &colour, sizeof word);
  EXPECT_EQ(word, 0x04030201u) << "r is the lowest byte";
}
