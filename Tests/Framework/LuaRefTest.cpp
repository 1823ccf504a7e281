/*
 * Handles such as CLuaRef, CLuaTable and CLuaFunction keep a Lua value alive through a numbered
 * slot, with -1 for no value. The tests watch two things throughout: the slot numbers, which show
 * when a reference is taken or freed, and the stack height, which each operation must leave as its
 * contract says. Several tests close the state while handles still exist, since a handle may
 * outlive its state. The last ones cover errors raised inside and outside protected calls.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Framework/LuaTestSupport.h"

using namespace Ulmara;

using LuaRefTest = LuaFixture;

TEST_F(LuaRefTest, NoValuePushesNilAndCostsNothingToRelease)
{
  CLuaRef none;
  EXPECT_EQ(none.GetRef(), -1);
  const int top = lua_gettop(L());
  // Push returns the index of the new value, and it adds one even for an empty handle, so callers
  // can rely on the height.
  EXPECT_EQ(none.Push(), top + 1);
  EXPECT_TRUE(lua_isnil(L(), -1));
  lua_pop(L(), 1);
  none.Release();
  EXPECT_EQ(none.GetRef(), -1);
}

TEST_F(LuaRefTest, CaptureOfNilGivesNone)
{
  lua_pushnil(L());
  CLuaRef ref;
  ref.Capture();
  EXPECT_EQ(ref.GetRef(), -1);
  EXPECT_EQ(lua_gettop(L()), 1) << "Capture leaves the stack unchanged";
  lua_pop(L(), 1);
}

TEST_F(LuaRefTest, CopyIsAnIndependentReferenceToTheSameTable)
{
  auto first = std::make_unique<CLuaTable>();
  CLuaTable copy(*first);
  EXPECT_NE(copy.GetRef(), -1);
  EXPECT_NE(copy.GetRef(), first->GetRef());
  // The value is written through the first handle and read through the copy after the first is
  // gone: the slots differ, the table is shared.
  first->SetInteger("seen", 7);
  first.reset();

  CLuaRef field = copy.GetField("seen");
  field.Push();
  EXPECT_EQ(lua_tointeger(L(), -1), 7);
  lua_pop(L(), 1);
}

TEST_F(LuaRefTest, AssignmentReleasesTheOldReference)
{
  CLuaTable a;
  CLuaTable b;
  const int oldRef = b.GetRef();
  b = a;
  // The old slot was freed first, so the new reference reuses it.
  EXPECT_EQ(b.GetRef(), oldRef);
  a.SetInteger("shared", 1);
  CLuaRef shared = b.GetField("shared");
  EXPECT_NE(shared.GetRef(), -1);

  // Self-assignment needs care because assignment frees the old slot first; the table must still
  // be referenced afterwards.
  b = b;
  EXPECT_NE(b.GetRef(), -1);
  // Built from an empty reference, a table handle holds nothing, whereas the default constructor
  // creates a new table.
  b = CLuaTable(CLuaRef());
  EXPECT_EQ(b.GetRef(), -1);
}

TEST_F(LuaRefTest, TableOperationsKeepTheStackHeight)
{
  CLuaTable table;
  CLuaRef value;
  lua_pushstring(L(), "text");
  value.Capture();
  lua_pop(L(), 1);

  const int top = lua_gettop(L());
  table.SetInteger("int", -5);
  table.SetNumber("num", 0.5f);
  // Only the low byte is kept: 0x1FF becomes 255.
  table.SetByte("byte", 0x1FF);
  table.SetString("str", "s");
  // A null string stores nil, so the field is simply absent.
  table.SetString("nostr", nullptr);
  table.SetValue("val", value);
  table.SetValue("nilval", CLuaRef());
  EXPECT_EQ(table.GetField("missing").GetRef(), -1);
  EXPECT_EQ(lua_gettop(L()), top);

  table.Push();
  lua_setglobal(L(), "t");
  EXPECT_TRUE(Run("assert(math.type(t.int) == 'integer' and t.int == -5)\n"
                  "assert(t.num == 0.5 and t.byte == 255 and t.str == 's')\n"
                  "assert(t.nostr == nil and t.val == 'text' and t.nilval == nil)"))
      << LastError();

  table.RemoveField("int");
  table.SetNil("str");
  EXPECT_TRUE(Run("assert(t.int == nil and t.str == nil and t.num == 0.5)")) << LastError();
}

TEST_F(LuaRefTest, GetFieldUsesMetamethods)
{
  ASSERT_TRUE(Run("proxyTable = setmetatable({}, {__index = function(_, k) return k .. '!' end})"));
  lua_getglobal(L(), "proxyTable");
  // Starting from an empty reference avoids creating a table that Capture would replace at once.
  CLuaTable table{CLuaRef()};
  table.Capture();
  lua_pop(L(), 1);
  // The field is read with metamethods: the table is empty, so __index answers 'hi' with 'hi!'.
  CLuaRef value = table.GetField("hi");
  value.Push();
  EXPECT_STREQ(lua_tostring(L(), -1), "hi!");
  lua_pop(L(), 1);
}

TEST_F(LuaRefTest, PushLuaRefAddsOneValueAndReleases)
{
  CLuaTable table;
  table.SetInteger("x", 3);
  const int top = lua_gettop(L());
  PushLuaRef(table);
  EXPECT_EQ(lua_gettop(L()), top + 1);
  EXPECT_TRUE(lua_istable(L(), -1));
  lua_pop(L(), 1);
  // Only the table's own reference is left: the next one reuses the slot of
  // the temporary copies.
  CLuaTable other;
  EXPECT_NE(other.GetRef(), table.GetRef());
}

TEST_F(LuaRefTest, ReleasingAfterTheStateIsGoneDoesNothing)
{
  CLuaTable table;
  CLuaFunction function;
  ASSERT_TRUE(Run("function f() end"));
  lua_getglobal(L(), "f");
  function.Capture();
  lua_pop(L(), 1);

  m_pManager.reset();
  EXPECT_EQ(CLuaState::GetCurrent(), nullptr);
  // Closing the state does not change the handle's number. Release then only resets it to -1, as
  // there is no slot left to free.
  EXPECT_NE(table.GetRef(), -1);
  table.Release();
  EXPECT_EQ(table.GetRef(), -1);
  // function is destroyed here, after its state.
}

TEST_F(LuaRefTest, AReferenceOfAClosedStateTouchesNothingInTheNextOne)
{
  auto old = std::make_unique<CLuaTable>();
  m_pManager.reset();
  m_pManager = std::make_unique<CScriptManager>();
  // The new state hands out the same slot numbers the old one did.
  CLuaTable fresh;
  fresh.SetInteger("kept", 5);
  // The test needs this clash: with equal numbers, an old handle that ignored its state would read
  // or free the new table.
  ASSERT_EQ(fresh.GetRef(), old->GetRef());
  old->Push();
  EXPECT_TRUE(lua_isnil(L(), -1)) << "the old reference counts as none";
  lua_pop(L(), 1);
  old.reset();
  CLuaTable next; // would take the slot had the release freed it
  EXPECT_NE(next.GetRef(), fresh.GetRef());
  CLuaRef kept = fresh.GetField("kept");
  kept.Push();
  EXPECT_EQ(lua_tointeger(L(), -1), 5);
  lua_pop(L(), 1);
}

TEST(LuaRefNoState, HandlesWithoutAStateDoNothing)
{
  // This test uses no fixture, so no state exists. Even a default table handle, which otherwise
  // creates a table, stays at -1.
  ASSERT_EQ(CLuaState::GetCurrent(), nullptr);
  CLuaRef ref;
  CLuaRef copy(ref);
  copy = ref;
  copy.Release();
  EXPECT_EQ(copy.GetRef(), -1);
  CLuaSelfRef self;
  CLuaTable table;
  EXPECT_EQ(table.GetRef(), -1);
}

TEST_F(LuaRefTest, ProtectedCallReportsTheBareTextAndRestoresTheStack)
{
  ASSERT_TRUE(Run("function fails(a, b) error(a .. b, 0) end\n"
                  "function fine(a) called = a end"));
  const int top = lua_gettop(L());

  // The function goes on the stack first, then its arguments. The protected call removes them all,
  // whether it fails or succeeds.
  lua_getglobal(L(), "fails");
  lua_pushstring(L(), "bo");
  lua_pushstring(L(), "om");
  LuaProtectedCall(2);
  EXPECT_EQ(lua_gettop(L()), top);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "boom");

  lua_getglobal(L(), "fine");
  lua_pushinteger(L(), 5);
  LuaProtectedCall(1);
  EXPECT_EQ(lua_gettop(L()), top);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Run("assert(called == 5)"));
}

TEST_F(LuaRefTest, ProtectedCallErrorValuesThatAreNoText)
{
  ASSERT_TRUE(Run("function throw(v) error(v) end"));
  struct Case {
    const char* value;
    const char* text;
  };
  // error adds a position only to strings, so the number 12 arrives bare and is turned into text.
  // A table or nil has no text form here and gets a fixed message.
  for (const Case& c : {Case{"12", "12"}, Case{"{}", "(error object is not a string)"},
                        Case{"nil", "(error object is not a string)"}}) {
    errors.clear();
    ASSERT_TRUE(Run(std::string("v = ") + c.value));
    lua_getglobal(L(), "throw");
    lua_getglobal(L(), "v");
    LuaProtectedCall(1);
    ASSERT_EQ(errors.size(), 1u) << c.value;
    EXPECT_EQ(errors[0], c.text) << c.value;
  }
}

TEST_F(LuaRefTest, ProtectedCallWithoutHandlerIsFatal)
{
  State().SetErrorHandler(nullptr);
  // False means that the chunk ran, which the call below needs to find the function.
  ASSERT_FALSE(State().Execute("function fails() error('bad', 0) end", "test"));
  lua_getglobal(L(), "fails");
  SR_EXPECT_FATAL(LuaProtectedCall(0), "Lua nError: bad\n");
}

TEST_F(LuaRefTest, TableOperationOnANonTableOutsideAProtectedCallPanics)
{
  lua_pushinteger(L(), 3);
  CLuaTable notTable{CLuaRef()};
  // Capture does not check the type, so a table handle can hold a number; this shows only when a
  // field is set.
  notTable.Capture();
  lua_pop(L(), 1);
  // No protected call surrounds this operation, so the error goes to Lua's panic function and ends
  // as a fatal error instead of reaching the error handler.
  SR_EXPECT_FATAL(notTable.SetInteger("x", 1),
                  "Lua panic, error happend outside protected environment. Error: \"attempt to index a number value\"");
}
