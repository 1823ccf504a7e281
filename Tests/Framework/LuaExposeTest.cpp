/*
 * Scripts reach C++ objects through userdata proxies, and these tests fix the rules for proxy
 * identity, argument conversion, errors and lifetime. The fixture publishes three C++ objects as
 * globals; tests run script text against them, then check results with script asserts or by
 * reading the members directly. Scripts that must fail go through one helper that compares the
 * reported text. The objects belong to C++, not to Lua, so either an object or the Lua state may
 * go first, and both orders are tested.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Framework/LuaTestClasses.h"
#include "Tests/Framework/LuaTestSupport.h"

using namespace Ulmara;
using LuaTest::CHelper;
using LuaTest::CSpecialThing;
using LuaTest::CThing;

namespace {

const std::string kCastError = "[string \"test\"]:1: Failed to cast table (in test)";

} // namespace

class LuaExposeTest : public LuaFixture {
protected:
  void SetUp() override
  {
    LuaFixture::SetUp();
    SetGlobal("thing", &thing);
    SetGlobal("other", &other);
    SetGlobal("helper", &helper);
  }

  // Runs code that must fail and gives the reported error.
  std::string Fails(const std::string& code)
  {
    // Old errors are dropped first, so the text returned can only come from this run.
    errors.clear();
    // A script that wrongly succeeds gives a marker that equals no expected error, so the
    // comparison fails and shows the cause.
    if (Run(code))
      return "<no error>";
    return LastError();
  }

  CThing thing;
  CThing other;
  CHelper helper;
};

TEST_F(LuaExposeTest, SameObjectGivesTheSameProxy)
{
  SetGlobal("again", &thing);
  // rawequal compares the userdata themselves, so this proves that one proxy is reused rather than
  // two that merely count as equal.
  EXPECT_TRUE(Run("assert(rawequal(thing, again))\nassert(not rawequal(thing, other))")) << LastError();
  // A null pointer carries no class to deduce, so the type is named. It is published as nil, not
  // as a proxy to nothing.
  SetGlobal<CThing>("nothing", nullptr);
  EXPECT_EQ(Eval("nothing"), "nil");
}

TEST_F(LuaExposeTest, MetatableAndClassTable)
{
  EXPECT_EQ(Eval("getmetatable(thing).__type"), "LuaTest::CThing");
  EXPECT_EQ(Eval("getmetatable(thing).__name"), "LuaExposed.LuaTest::CThing");
  // Lua appends a colon and an address to the name. The pattern stops at the first colon after the
  // double one and so cuts the address off.
  EXPECT_EQ(Eval("tostring(thing):match('^[^:]+::[^:]+')"), "LuaExposed.LuaTest::CThing");
  // Game scripts have no debug library: the test hands them the registry.
  lua_pushvalue(L(), LUA_REGISTRYINDEX);
  lua_setglobal(L(), "registry");
  EXPECT_EQ(Eval("rawequal(getmetatable(thing), registry['LuaExposed.LuaTest::CThing'])"), "true");
  EXPECT_EQ(Eval("type(_G['LuaTest::CThing'].GetCount)"), "function");
  // Registered on first use only.
  EXPECT_EQ(Eval("_G['LuaTest::CSpecialThing']"), "nil");
}

TEST_F(LuaExposeTest, MethodCallsConvertArgumentsAndResults)
{
  // Numeric text is accepted for a float, a null name reads as nil, and an object returned by a
  // getter is the proxy already known. The final select shows that a void method returns no value
  // at all rather than nil; its SetCount(1) is also why the member ends at 1.
  EXPECT_TRUE(Run("thing:SetCount(-12)\n"
                  "assert(math.type(thing:GetCount()) == 'integer' and thing:GetCount() == -12)\n"
                  "thing:SetEnabled(true)\n"
                  "assert(thing:GetEnabled() == true)\n"
                  "thing:SetScale('0.25')\n"
                  "assert(thing:GetScale() == 0.25)\n"
                  "assert(thing:GetName() == nil)\n"
                  "thing:SetName('chef')\n"
                  "assert(thing:GetName() == 'chef')\n"
                  "thing:SetLink(other)\n"
                  "assert(rawequal(thing:GetLink(), other))\n"
                  "assert(other:GetLink() == nil)\n"
                  "assert(select('#', thing:SetCount(1)) == 0)"))
      << LastError();
  EXPECT_EQ(thing.m_iCount, 1);
  EXPECT_TRUE(thing.m_bEnabled);
  EXPECT_EQ(thing.m_sName, "chef");
  EXPECT_EQ(thing.m_pLink, &other);
}

TEST_F(LuaExposeTest, NumberAndTextArgumentRules)
{
  struct Case {
    const char* call;
    const char* check;
  };
  // A number with a fraction has no integer form and reads as 0 instead of raising an error.
  // Larger integers keep their low 32 bits: 0x100000005 becomes 5, and -1 read as unsigned becomes
  // 4294967295. Numbers given as a name become text.
  for (const Case& c : {
           Case{"thing:SetCount(2.5)", "thing:GetCount() == 0"},
           Case{"thing:SetCount('7')", "thing:GetCount() == 7"},
           Case{"thing:SetCount(7.0)", "thing:GetCount() == 7"},
           Case{"thing:SetCount(0x100000005)", "thing:GetCount() == 5"},
           Case{"thing:SetFlags(-1)", "thing:GetFlags() == 4294967295"},
           Case{"thing:SetName(12)", "thing:GetName() == '12'"},
           Case{"thing:SetName(1.5)", "thing:GetName() == '1.5'"},
       }) {
    ASSERT_TRUE(Run(std::string(c.call) + "\nassert(" + c.check + ")")) << c.call << ": " << LastError();
  }
}

TEST_F(LuaExposeTest, WrongArgumentKindsRaiseTheMismatch)
{
  // Another library's userdata, as a file handle of io would be.
  lua_newuserdata(L(), 8);
  // The new metatable lies on top of the userdata. Setting it pops it, and publishing the global
  // pops the userdata, so the stack is level again.
  luaL_newmetatable(L(), "LuaTest.ForeignStream");
  lua_setmetatable(L(), -2);
  lua_setglobal(L(), "stream");
  struct Case {
    const char* call;
    std::string error;
  };
  // The number in the message counts the arguments after the object, so a wrong third value of
  // SetColorN is reported as 3. Numbers are not taken as booleans, and a proxy of the wrong class
  // is a mismatch, whereas a link that is no userdata fails the cast instead.
  for (const Case& c : {
           Case{"thing:SetEnabled(nil)", Mismatch(1, "bool")},
           Case{"thing:SetEnabled(1)", Mismatch(1, "bool")},
           Case{"thing:SetCount('seven')", Mismatch(1, "int")},
           Case{"thing:SetCount({})", Mismatch(1, "int")},
           Case{"thing:SetFlags(true)", Mismatch(1, "unsigned int")},
           Case{"thing:SetScale(nil)", Mismatch(1, "float")},
           Case{"thing:SetName({})", Mismatch(1, "const char*")},
           Case{"thing:SetPosition(nil)", Mismatch(1, "const Vector2")},
           Case{"thing:SetPosition(3)", Mismatch(1, "const Vector2")},
           Case{"thing:SetPosition('x')", Mismatch(1, "const Vector2")},
           Case{"thing:SetOffset(1)", Mismatch(1, "Vector2")},
           Case{"thing:SetColor(1)", Mismatch(1, "const RGBA")},
           Case{"thing:SetColorN(1, 2, 'x', 4)", Mismatch(3, "byte")},
           Case{"thing:SetLink(helper)", Mismatch(1, "LuaTest::CThing")},
           // Another library's userdata has no "__type".
           Case{"thing:SetLink(stream)", Mismatch(1, "LuaTest::CThing")},
           Case{"helper:Sum(1, nil)", Mismatch(2, "int")},
           // Too few arguments: the object stands where the argument should.
           Case{"thing:SetCount()", Mismatch(1, "int")},
           Case{"thing:RawCall(1, {})", Mismatch(2, "const char*")},
       }) {
    EXPECT_EQ(Fails(c.call), c.error) << c.call;
  }
  // Arguments are checked before the method runs, so none of the failed calls has changed the
  // object.
  EXPECT_EQ(thing.m_iCount, 0);
  EXPECT_EQ(thing.m_vPosition.x, 0.0f);
}

TEST_F(LuaExposeTest, ObjectThatIsNoProxyFailsTheCast)
{
  // Positions are counted from the top of the stack. In thing:SetCount(1, 2) the 2 is taken as the
  // argument and the 1 stands where the object is expected, so the cast fails. In
  // thing.SetCount(5) the argument is valid, but there is no object below it.
  for (const char* call : {"thing.GetCount()", "thing.SetCount(5)", "thing.GetCount({})",
                           "thing.GetCount(nil)", "_G['LuaTest::CThing'].GetCount(_G['LuaTest::CThing'])",
                           "thing:SetLink(5)", "thing:SetLink(nil)", "thing:SetLink(_G['.me'])",
                           "thing:SetCount(1, 2)"}) {
    EXPECT_EQ(Fails(call), kCastError) << call;
  }
  EXPECT_EQ(thing.m_iCount, 0);
}

TEST_F(LuaExposeTest, ProxyOfAnotherClassDoesNothing)
{
  // The helper is a real proxy, so the cast error is not raised, but its class does not fit. The
  // call is dropped silently and returns nothing.
  EXPECT_TRUE(Run("local getCount = thing.GetCount\n"
                  "local setCount = thing.SetCount\n"
                  "assert(select('#', getCount(helper)) == 0)\n"
                  "setCount(helper, 9)"))
      << LastError();
  EXPECT_EQ(thing.m_iCount, 0);
  // Arguments are checked before the object.
  EXPECT_EQ(Fails("thing.SetCount(helper, 'x')"), Mismatch(1, "int"));
}

TEST_F(LuaExposeTest, HandWrittenRowsCheckWithCheckLuaArguments)
{
  // Rows written by hand follow the same conversions: the text '2' passes as an int and the number
  // 3 as a string.
  EXPECT_TRUE(Run("thing:RawCall(1, 'a')\nthing:RawCall('2', 3)")) << LastError();
  EXPECT_EQ(thing.m_iRawCalls, 2);
}

TEST_F(LuaExposeTest, UnknownFieldsReadNilAndIgnoreWrites)
{
  // Writes to a proxy never create fields, not even over a method name. The __type entry belongs
  // to the metatable and cannot be read through the object.
  EXPECT_TRUE(Run("assert(thing.Missing == nil)\n"
                  "thing.Missing = 5\n"
                  "assert(thing.Missing == nil)\n"
                  "thing.GetCount = 5\n"
                  "assert(type(thing.GetCount) == 'function')\n"
                  "assert(thing.__type == nil)"))
      << LastError();
}

TEST_F(LuaExposeTest, PropertyRowsReadAndWriteTheirMembers)
{
  // Unlike method arguments, a property value of the wrong kind is ignored without an error, so
  // Scale stays at 3 and Position keeps its table's values. Reading Position builds a new table
  // each time, so changing p.x does not reach the object. Colour parts keep their low byte, which
  // turns 256 into 0.
  EXPECT_TRUE(Run("assert(thing.Scale == 1)\n"
                  "thing.Scale = 2\n"
                  "assert(thing.Scale == 2 and thing:GetScale() == 2)\n"
                  "thing.Scale = '3'\n"
                  "thing.Scale = 'not a number'\n"
                  "thing.Position = {x = 1, y = -2}\n"
                  "thing.Position = 5\n"
                  "local p = thing.Position\n"
                  "assert(p.x == 1 and p.y == -2)\n"
                  "p.x = 100\n"
                  "assert(thing.Position.x == 1)\n"
                  "assert(not rawequal(thing.Position, thing.Position))\n"
                  "thing.Color = {r = 1, g = 2, b = 3, a = 256}\n"
                  "thing.Color = 'red'\n"
                  "local c = thing.Color\n"
                  "assert(c.r == 1 and c.g == 2 and c.b == 3 and c.a == 0)"))
      << LastError();
  EXPECT_EQ(thing.m_fScale, 3.0f);
  EXPECT_EQ(thing.m_vPosition.y, -2.0f);
  EXPECT_EQ(thing.m_cColor, RGBA(1, 2, 3, 0));
}

TEST_F(LuaExposeTest, VectorAndColourArgumentsAndResults)
{
  // Missing coordinates read as 0. Fields are read raw, so the x = 9 offered by the metatable is
  // not seen. Colour parts follow the integer rules and then keep one byte: 128.5 gives 0, 300
  // gives 300 - 256 = 44, and -1 gives 255.
  EXPECT_TRUE(Run("thing:SetPosition({x = 3})\n"
                  "local p = thing:GetPosition()\n"
                  "assert(p.x == 3 and p.y == 0)\n"
                  "thing:SetOffset(setmetatable({y = 4}, {__index = {x = 9}}))\n"
                  "p = thing:GetPosition()\n"
                  "assert(p.x == 0 and p.y == 4)\n"
                  "thing:SetColor({r = 255, g = 128.5, b = 300, a = -1})\n"
                  "local c = thing:GetColor()\n"
                  "assert(c.r == 255 and c.g == 0 and c.b == 44 and c.a == 255)\n"
                  "thing:SetColorN(256, -1, '7', 1.0)\n"
                  "c = thing:GetColor()\n"
                  "assert(c.r == 0 and c.g == 255 and c.b == 7 and c.a == 1)"))
      << LastError();
}

TEST_F(LuaExposeTest, CastsAndOneProxyPerClassLevel)
{
  CSpecialThing special;
  // The class named here decides the proxy's class, even though the object is really a
  // CSpecialThing.
  SetGlobal<CThing>("asBase", &special);
  // One object has a separate proxy for each class level, and each is reused when asked for again.
  // Both reach the same C++ object, so a count set through one is read through the other. A proxy
  // offers only the rows of its own class: the special one has no SetCount. A cast that does not
  // fit gives nil.
  EXPECT_TRUE(Run("local s = helper:CastToSpecial(asBase)\n"
                  "assert(getmetatable(s).__type == 'LuaTest::CSpecialThing')\n"
                  "assert(not rawequal(s, asBase))\n"
                  "assert(rawequal(s, helper:CastToSpecial(asBase)))\n"
                  "assert(s:GetSpecial() == 42)\n"
                  "assert(rawequal(s:GetBaseObject(), asBase))\n"
                  "asBase:SetCount(3)\n"
                  "assert(s:GetCount() == 3)\n"
                  "assert(s.SetCount == nil and asBase.GetSpecial == nil)\n"
                  "assert(helper:CastToSpecial(thing) == nil)\n"
                  "special = s"))
      << LastError();
  EXPECT_EQ(special.m_iCount, 3);
}

TEST_F(LuaExposeTest, DestroyedObjectCannotBeReached)
{
  auto doomed = std::make_unique<CSpecialThing>();
  SetGlobal<CThing>("keptBase", doomed.get());
  SetGlobal<CSpecialThing>("keptSpecial", doomed.get());
  // The method is fetched while the object lives, because the proxy can no longer be indexed
  // afterwards.
  ASSERT_TRUE(Run("getCount = keptBase.GetCount\nassert(keptBase:GetCount() == 0)"));
  // Destroying the object strips the metatable from its proxies at both class levels, while the
  // script still holds the userdata.
  doomed.reset();

  for (const char* call : {"keptBase:GetCount()", "keptSpecial:GetSpecial()", "keptBase.Scale = 3"}) {
    EXPECT_NE(Fails(call).find("attempt to index a userdata value"), std::string::npos) << call;
  }
  // A method taken earlier sees a value without metatable.
  EXPECT_EQ(Fails("getCount(keptBase)"), kCastError);
  EXPECT_EQ(Fails("thing:SetLink(keptBase)"), kCastError);
  // Collecting after the destruction checks that the dead proxies can be cleaned up without their
  // object.
  EXPECT_TRUE(Run("collectgarbage()")) << LastError();
}

TEST_F(LuaExposeTest, ObjectsOutliveTheStateThatHeldTheirProxies)
{
  auto survivor = std::make_unique<CThing>();
  SetGlobal("survivor", survivor.get());
  ASSERT_TRUE(Run("survivor:SetCount(4)\nkeep = {survivor, survivor}"));
  // Closing the state collects every proxy; none deletes its object.
  m_pManager.reset();
  EXPECT_EQ(survivor->GetCount(), 4);
  // The object is destroyed after the state that held its proxies, so its destructor has no state
  // left to clean up in.
  survivor.reset();
}

TEST_F(LuaExposeTest, ScriptCallbacksErrorsAreReportedAndTheCallerGoesOn)
{
  // Level 0 makes error add no position, so the bare text is reported. Fire(-1) fails inside the
  // callback only: the script carries on, Fire(2) stores 'ctx2', and Run still succeeds.
  ASSERT_TRUE(Run("thing:SetCallback({name = 'ctx'}, function(context, value)\n"
                  "  if value < 0 then error('negative ' .. value, 0) end\n"
                  "  seen = context.name .. value\n"
                  "end)\n"
                  "thing:Fire(-1)\n"
                  "thing:Fire(2)\n"
                  "after = true"))
      << LastError();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "negative -1");
  EXPECT_EQ(Eval("seen"), "ctx2");
  EXPECT_EQ(Eval("after"), "true");

  // Not checked when kept: a non-function fails when called.
  errors.clear();
  ASSERT_TRUE(Run("thing:SetCallback(nil, 5)\nthing:Fire(1)"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("attempt to call a number value"), std::string::npos) << errors[0];
  // A nil context is stored as no reference, which is -1.
  EXPECT_EQ(thing.m_cContext.GetRef(), -1);
}

TEST_F(LuaExposeTest, PublishedAsGlobalsAndInTheSystemTable)
{
  // Both tables are given the same object and must hand out the same proxy.
  State().GetGlobals().SetObject("Published", &thing);
  m_pManager->GetSystemTable().SetObject("Published", &thing);
  m_pManager->GetSystemTable().SetObject<CThing>("Nothing", nullptr);
  EXPECT_TRUE(Run("assert(rawequal(Published, thing) and rawequal(system.Published, thing))\n"
                  "assert(system.Nothing == nil)"))
      << LastError();
  State().GetGlobals().RemoveField("Published");
  EXPECT_EQ(Eval("Published"), "nil");
}

TEST_F(LuaExposeTest, ObjectGetsAFreshProxyInALaterState)
{
  ASSERT_TRUE(Run("thing:SetCount(1)"));
  m_pManager.reset();
  // SetUp publishes thing again in the new state. The proxy noted for the old state must not be
  // reused there, or the object would show up as whatever now sits in that slot.
  SetUp(); // a new state; its registry slots mean something else
  ASSERT_TRUE(Run("filler = {}"));
  SetGlobal("again", &thing);
  // The count of 1 survives because it lives in the C++ object, not in the proxy.
  EXPECT_TRUE(Run("assert(getmetatable(again).__type == 'LuaTest::CThing')\n"
                  "assert(again:GetCount() == 1)\n"
                  "assert(rawequal(thing, again))"))
      << LastError();
}
