/*
 * Checks how event arguments cross from C++ into Lua handlers. Exposed argument types arrive as
 * proxies bound to the C++ object's lifetime, and the simple ones arrive as plain values. The
 * tests first define a global Lua function, then deliver an argument to it and inspect what the
 * script stored.
 */
#include "Src/Game/ovEventArgs.h"
#include "Tests/Framework/LuaTestSupport.h"

using namespace Ovenfly;

namespace {

class EventArgsLua : public LuaFixture {
protected:
  // Delivers the argument to the global function "handle" as the tutorials
  // manager would, with the value 'seen' first.
  void Deliver(IBaseArgInterface& arg, int eventId)
  {
    // The function is looked up on each delivery, so a test must have run its script before
    // calling this. A script that sets no "tag" gets nil as the first value.
    Ulmara::CLuaFunction handler(State().GetGlobals().GetField("handle"));
    arg.CallLuaFunction(handler, State().GetGlobals().GetField("tag"), eventId);
  }
};

TEST_F(EventArgsLua, AKeptArgumentReachesScriptsAsOneProxy)
{
  ASSERT_TRUE(Run("tag = 'seen'\nseen = {}\n"
                  "function handle(first, id, arg) seen[#seen + 1] = {first, id, arg} end"));
  CNotificationArg kept;
  Deliver(kept, 72);
  Deliver(kept, 72);
  EXPECT_EQ(LastError(), "");
  // rawequal skips any __eq metamethod, so this proves one and the same proxy and not just two
  // that compare equal.
  EXPECT_EQ(Eval("rawequal(seen[1][3], seen[2][3])"), "true");
  EXPECT_EQ(Eval("seen[1][1] .. ' ' .. seen[1][2]"), "seen 72");
  EXPECT_EQ(Eval("getmetatable(seen[1][3]).__type"), "Ovenfly::CNotificationArg");
  EXPECT_EQ(Eval("getmetatable(_G['Ovenfly::CNotificationArg']).__name"), "LuaExposed.Ovenfly::CNotificationArg");
}

TEST_F(EventArgsLua, AProxyOfADestroyedArgumentReachesNothing)
{
  ASSERT_TRUE(Run("function handle(first, id, arg) kept = arg end"));
  {
    // The inner scope destroys the argument while the script still holds its proxy in "kept". The
    // proxy then loses its metatable, so the method call below raises an error.
    CApparatusArg stack("Grill", "Steak", 2);
    Deliver(stack, 13);
    EXPECT_EQ(Eval("kept:GetApparatus() .. kept:GetOutputItem() .. kept:GetPlaceNr()"), "GrillSteak2");
  }
  EXPECT_EQ(Eval("getmetatable(kept)"), "nil");
  EXPECT_FALSE(Run("return kept:GetPlaceNr()"));
}

TEST_F(EventArgsLua, GettersCheckTheirReceiver)
{
  ASSERT_TRUE(Run("function handle(first, id, arg) last = arg end"));
  CCustomerArg customer("Soup", 4);
  Deliver(customer, 9);
  EXPECT_EQ(Eval("last:GetRequest() .. last:GetPlaceNr()"), "Soup4");
  CApparatusArg apparatus("Grill", nullptr, -1);
  Deliver(apparatus, 11);
  // select('#') counts returned values, so this tells no result at all from a returned nil. A
  // proxy of another type yields nothing, while a plain number raises the cast error below.
  EXPECT_EQ(Eval("select('#', _G['Ovenfly::CCustomerArg'].GetPlaceNr(last))"), "0");
  EXPECT_EQ(Eval("last:GetOutputItem()"), "nil");
  EXPECT_FALSE(Run("_G['Ovenfly::CCustomerArg'].GetPlaceNr(5)"));
  EXPECT_NE(LastError().find("Failed to cast table"), std::string::npos) << LastError();
}

TEST_F(EventArgsLua, UnexposedArgumentsArriveAsPlainValues)
{
  // math.type gives nil for values that are not numbers, and type then supplies the name. This is
  // how -7 reports integer and 0.5 reports float.
  ASSERT_TRUE(Run("function handle(first, id, arg) last = arg; kind = math.type(arg) or type(arg) end"));
  struct Case {
    const char* name;
    std::unique_ptr<IBaseArgInterface> arg;
    const char* value;
    const char* kind;
  };
  Case cases[] = {
      {"null text", std::make_unique<CStringArg>(nullptr), "nil", "nil"},
      {"text", std::make_unique<CStringArg>("Promo"), "Promo", "string"},
      {"integer", std::make_unique<CIntArg>(-7), "-7", "integer"},
      {"number", std::make_unique<CFloatArg>(0.5f), "0.5", "float"},
  };
  for (Case& c : cases) {
    Deliver(*c.arg, 130);
    EXPECT_EQ(Eval("last"), c.value) << c.name;
    EXPECT_EQ(Eval("kind"), c.kind) << c.name;
  }
}

TEST_F(EventArgsLua, TheTutorialHandlerGetsTheManagerFirst)
{
  ASSERT_TRUE(Run("function handle(manager, id, arg) got = {manager, id, arg:GetDialogID()} end"));
  CDialogArg dialog;
  dialog.m_iDialogId = 26;
  Ulmara::CLuaFunction handler(State().GetGlobals().GetField("handle"));
  dialog.CallLuaFunction(handler, {}, 89);
  // tostring is needed because the empty first value arrives as nil, and joining nil to a string
  // raises an error in Lua.
  EXPECT_EQ(Eval("tostring(got[1]) .. ' ' .. got[2] .. ' ' .. got[3]"), "nil 89 26");
}

} // namespace
