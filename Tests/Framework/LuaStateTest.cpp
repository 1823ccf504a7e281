/*
 * Runs chunks through the Lua state and checks the results from both sides: Lua asserts and Eval
 * results inside the script, stack height and collected errors and prints in C++. Fixture tests
 * get a new script manager before each test and drop it afterwards, so globals set in one test do
 * not reach the next. The plain TEST cases build their own CScriptManager and so keep its default
 * error handler. Errors, runaway loops and refused volumes are all checked for the same outcome: a
 * report of the right kind, with the state still usable.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Framework/LuaTestSupport.h"

#include "Framework/Core/Application/ulAppConfig.h"
#include "Framework/Core/Script/ulScript.h"

#include <fstream>
#include <map>

using namespace Ulmara;

using LuaStateTest = LuaFixture;

TEST_F(LuaStateTest, EnvironmentHasTheFrameworkGlobals)
{
  // A failed assert raises a Lua error, so Run gives false and LastError carries the reason. In
  // the loop the library name is the assert message, which tells which one is missing.
  EXPECT_TRUE(Run("assert(type(system) == 'table')\n"
                  "assert(type(print) == 'function')\n"
                  "assert(type(_G['.me']) == 'userdata')\n"
                  "assert(type(package.loaders[1]) == 'function' and package.loaders[2] == nil)\n"
                  "for _, lib in ipairs{'package', 'coroutine', 'table', 'os', 'string',\n"
                  "                     'math', 'utf8'} do\n"
                  "  assert(type(_G[lib]) == 'table', lib)\n"
                  "end\n"
                  "assert(io == nil and debug == nil)"))
      << LastError();
  // The userdata must hold the address of the CLuaState itself, so that a C function given only a
  // lua_State can find its way back to the owner.
  lua_getglobal(L(), ".me");
  EXPECT_EQ(lua_touserdata(L(), -1), &State());
  lua_pop(L(), 1);
  EXPECT_EQ(CLuaState::GetCurrent(), &State());
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaStateTest, SystemTableIsTheGlobal)
{
  // Writing through the C++ table object and reading by the script's name shows that both are one
  // table and not two copies.
  m_pManager->GetSystemTable().SetInteger("FPS_LIMIT_NONE", 3);
  EXPECT_EQ(Eval("system.FPS_LIMIT_NONE"), "3");
}

TEST_F(LuaStateTest, PrintJoinsWithTabsAndEndsWithANewline)
{
  struct Case {
    const char* call;
    const char* text;
  };
  // Whatever the number of arguments, one call must give one handler text. A number returned by
  // __tostring counts as text, so 7 arrives as "7\n".
  for (const Case& c : {Case{"print(1, 'a', nil)", "1\ta\tnil\n"}, Case{"print()", "\n"},
                        Case{"print(2.5, true)", "2.5\ttrue\n"},
                        Case{"print(setmetatable({}, {__tostring = function() return 7 end}))", "7\n"}}) {
    // The list keeps growing across calls, so without this the size check would fail from the
    // second case on.
    prints.clear();
    ASSERT_TRUE(Run(c.call)) << LastError();
    ASSERT_EQ(prints.size(), 1u) << c.call;
    EXPECT_EQ(prints[0], c.text) << c.call;
  }
}

TEST_F(LuaStateTest, PrintRefusesATostringThatGivesNoText)
{
  EXPECT_FALSE(Run("tostring = function() return {} end\nprint(1)"));
  EXPECT_EQ(LastError(), "[string \"test\"]:2: 'tostring' must return a string to 'print' (in test)");
  EXPECT_TRUE(prints.empty());
}

TEST_F(LuaStateTest, PrintWithoutHandlerIsDropped)
{
  State().SetPrintHandler(nullptr);
  // Both captures end before the first EXPECT; otherwise the test's own failure messages would be
  // swallowed or counted as printed text.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The assignment stands behind the print in the same chunk, so after is 1 only if print returned
  // normally.
  const bool ran = Run("print('nobody hears this') after = 1");
  const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ran) << LastError();
  EXPECT_EQ(out, "") << "the text went somewhere";
  EXPECT_EQ(Eval("after"), "1") << "the chunk stopped at print";
  EXPECT_TRUE(prints.empty());
}

TEST_F(LuaStateTest, ErrorsReachTheHandlerWithTheChunkName)
{
  struct Case {
    const char* code;
    const char* text;
  };
  // The first case fails while compiling and the others while running, yet both take the same path
  // to the handler. Lua adds a chunk name and line only to string messages, so 42 comes without a
  // position.
  for (const Case& c : {
           Case{"x = = 1", "[string \"test\"]:1: unexpected symbol near '=' (in test)"},
           Case{"\nerror('went wrong')", "[string \"test\"]:2: went wrong (in test)"},
           Case{"error(42)", "42 (in test)"},
           Case{"error({})", "(error object is not a string) (in test)"},
       }) {
    errors.clear();
    EXPECT_FALSE(Run(c.code)) << c.code;
    ASSERT_EQ(errors.size(), 1u) << c.code;
    EXPECT_EQ(errors[0], c.text);
    // The message must be popped on the error path too, or each failed chunk would leave a value
    // on the stack.
    EXPECT_EQ(lua_gettop(L()), 0);
  }
  // The state stays usable after a reported error.
  EXPECT_TRUE(Run("ok = true"));
}

TEST_F(LuaStateTest, ErrorWithoutHandlerIsFatal)
{
  // Level 0 keeps Lua from adding a position, so the fatal text holds just "nope" and the chunk
  // name.
  State().SetErrorHandler(nullptr);
  SR_EXPECT_FATAL(State().Execute("error('nope', 0)", "boot.lua"), "Lua nError: nope (in boot.lua)\n");
}

// Content files are run whole and as text: a NUL byte does not end a script
// early, and bytecode, which could break the VM's memory safety, never loads.
TEST_F(LuaStateTest, HostileScriptFilesAreReportedAndNothingOfThemRuns)
{
  // This compiles the chunk without running it, so ran stays nil unless the dumped bytecode is
  // executed later.
  ASSERT_EQ(luaL_loadstring(L(), "ran = 'bytecode'"), LUA_OK);
  std::string bytecode;
  // lua_dump may hand over the bytes in several pieces, so the writer appends. Returning 0 tells
  // Lua to go on. The lambda must not capture, as it becomes a plain function pointer; the string
  // travels through the void pointer.
  lua_dump(
      L(),
      [](lua_State*, const void* bytes, size_t size, void* out) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
        return 0;
      },
      &bytecode, 0);
  // lua_dump leaves the function on the stack.
  lua_pop(L(), 1);

  static const char kNulInside[] = "ran = 'before'\n\0ran = 'after'\n";
  struct Case {
    const char* name;
    std::string code;
    const char* error;
  };
  for (const Case& c : {Case{"nul.lua", std::string(kNulInside, sizeof kNulInside - 1), ":2: unexpected symbol"},
                        Case{"dumped.lua", bytecode, "attempt to load a binary chunk (mode is 't')"}}) {
    const std::string path = MakeTestDir("HostileScript") + "/" + c.name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded. Binary mode keeps the bytes unchanged.
    std::ofstream(path, std::ios::binary) << c.code;
    CScript script;
    // Loading only fetches the bytes and succeeds for both files; the refusal comes from Execute.
    ASSERT_TRUE(script.LoadFromFile(path.c_str())) << path;
    script.SetState(&State());
    errors.clear();
    script.Execute(false);
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(" (in " + path + ")"), std::string::npos) << errors[0];
    EXPECT_EQ(Eval("ran"), "nil") << c.name;
    EXPECT_EQ(lua_gettop(L()), 0);
  }
}

// A volume is content too: one that climbs out of the root is refused the way
// the file system refuses such paths, with either form of the call.
TEST_F(LuaStateTest, AddVolumeRefusesAPathThatLeavesTheRoot)
{
  CAppConfig config;
  SetGlobal("cfg", &config);
  struct Case {
    const char* path;
    bool kept;
  };
  // What counts is whether the path climbs above its start: Data/../../Outside goes one down and
  // two up, while Data/../Inside returns to the root and is kept.
  for (const Case& c : {Case{"../Outside.pkf", false}, Case{"Data/../../Outside", false}, Case{"..\\Outside", false},
                        Case{"..", false}, Case{"Data/../Inside", true}, Case{"Data/Main.pkf", true}}) {
    config.ClearVolumes();
    testing::internal::CaptureStderr();
    // Long brackets take backslashes literally, so ..\Outside reaches AddVolume unchanged.
    const bool ran = Run(std::string("local path = [[") + c.path + "]]\n"
                         "cfg:AddVolume(0, path)\n"
                         "cfg:AddVolume(1, path, 'named')");
    const std::string log = testing::internal::GetCapturedStderr();
    // A refusal is logged and does not raise a script error, so the chunk runs to its end either
    // way.
    ASSERT_TRUE(ran) << LastError();
    EXPECT_EQ(config.GetVolumes().size(), c.kept ? 2u : 0u) << c.path;
    EXPECT_EQ(log.find(std::string("refused \"") + c.path + "\"") != std::string::npos, !c.kept) << log;
  }
}

TEST(LuaScriptManager, DefaultErrorHandlerIsFatal)
{
  CScriptManager manager;
  SR_EXPECT_FATAL(manager.GetState().Execute("error('nope')", "startup"),
                  "Script error: [string \"startup\"]:1: nope (in startup)");
  SR_EXPECT_FATAL(manager.GetState().Execute("print(", "startup"), "Script error: ");
}

class LuaSandboxTest : public LuaFixture {};

TEST_F(LuaSandboxTest, GameScriptsReachNoFilesProcessesOrBytecode)
{
  // Eval gives an "<error: ...>" text when the expression itself fails, so a missing parent table
  // such as os would not pass as "nil". The last entry checks that require hands out the same
  // reduced os table.
  const char* const absent[] = {"io", "debug", "dofile", "loadfile", "os.exit", "os.execute", "os.remove",
                                "os.getenv", "package.loadlib", "package.searchers[3]", "require('os').exit"};
  for (const char* name : absent)
    EXPECT_EQ(Eval(std::string("tostring(") + name + ")"), "nil") << name;
  EXPECT_EQ(Eval("type(os.time())"), "number");
  EXPECT_EQ(Eval("type(os.clock())"), "number");
  EXPECT_EQ(Eval("load('return 1 + 2')()"), "3");
  // The fourth argument is the chunk's environment, so x is looked up in that table and gives 4.
  EXPECT_EQ(Eval("load('return x', 'chunk', 'bt', {x = 4})()"), "4");
  // Bytecode is refused whatever mode the script asks for.
  EXPECT_EQ(Eval("select(2, load(string.dump(function() return 5 end), 'dumped', 'b'))"),
            "attempt to load a binary chunk (mode is 't')");
  EXPECT_EQ(Eval("select(2, pcall(require, 'io')) ~= nil"), "true");
}

TEST_F(LuaSandboxTest, AStuckScriptIsEndedWithOneLogLineAndTheStateRunsOn)
{
  // pcall catches ordinary errors and a coroutine runs on a lua_State of its own, so either could
  // hide a loop from a limit that watched the main thread only or raised one catchable error.
  const struct {
    const char* name;
    const char* code;
  } cases[] = {
      {"a loop", "while true do end"},
      {"a loop behind its own pcall", "while true do pcall(function() while true do end end) end"},
      {"a loop in a coroutine", "coroutine.wrap(function() while true do end end)()"},
      {"coroutines behind a pcall", "while true do pcall(coroutine.wrap(function() while true do end end)) end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    // Execute gives true when the chunk failed, the reverse of Run.
    EXPECT_TRUE(State().Execute(c.code, "stuck"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("stopped after 50000000 instructions"), std::string::npos) << log;
    EXPECT_NE(log.find("the script was ended"), std::string::npos) << log;
    // This must come before Eval, which clears the error list.
    EXPECT_EQ(LastError(), "") << "not a script error of its own";
    EXPECT_EQ(Eval("1 + 1"), "2");
  }
}

TEST(LuaScriptManager, ErrorOutsideAProtectedCallPanics)
{
  CScriptManager manager;
  lua_State* L = manager.GetState().GetState();
  // lua_error takes its message from the top of the stack, so the push comes first. With no
  // protected call around it, Lua goes to the panic function.
  lua_pushstring(L, "unprotected");
  SR_EXPECT_FATAL(lua_error(L),
                  "Lua panic, error happend outside protected environment. Error: \"unprotected\"");
}

TEST(LuaScriptManager, CurrentStateFollowsTheManager)
{
  // This needs every earlier manager to be gone, as the current state is shared by the whole
  // process.
  EXPECT_EQ(CLuaState::GetCurrent(), nullptr);
  {
    CScriptManager manager;
    EXPECT_EQ(CLuaState::GetCurrent(), &manager.GetState());
  }
  EXPECT_EQ(CLuaState::GetCurrent(), nullptr);
}

// Script resources held in memory.
class FakeScripts : public IScriptResourceSource {
public:
  // Writes the code to a file because CScript is filled from a path. The number of scripts held so
  // far names the directory, so the first goes to FakeScripts0.
  void Add(const char* name, const char* code)
  {
    const std::string path = MakeTestDir("FakeScripts" + std::to_string(scripts.size())) + "/script.lua";
    std::ofstream(path) << code;
    auto& script = scripts[name];
    script = std::make_unique<Ulmara::CScript>();
    // A failed ASSERT returns from Add only; the calling test carries on.
    ASSERT_TRUE(script->LoadFromFile(path.c_str()));
  }
  bool HasScriptResource(const char* name) override { return scripts.count(name) != 0; }
  Ulmara::CScript* GetScriptResource(const char* name) override
  {
    // Counted before the lookup, so requests for unknown names count as well. The pointer returned
    // stays owned by the map.
    ++loads[name];
    auto it = scripts.find(name);
    return it == scripts.end() ? nullptr : it->second.get();
  }

  std::map<std::string, std::unique_ptr<Ulmara::CScript>> scripts;
  std::map<std::string, int> loads;
};

TEST_F(LuaStateTest, RequireFindsScriptResources)
{
  FakeScripts scripts;
  scripts.Add("Script:System.Scripts.Utils", "utilsLoaded = (utilsLoaded or 0) + 1");
  m_pManager->SetResourceSource(&scripts);

  // The script counts its own runs, so a second run would make utilsLoaded 2. require remembers
  // the loaded module and does not ask the source again.
  EXPECT_TRUE(Run("require 'Script:System.Scripts.Utils'\n"
                  "require 'Script:System.Scripts.Utils'\n"
                  "assert(utilsLoaded == 1)"))
      << LastError();
  EXPECT_EQ(scripts.loads["Script:System.Scripts.Utils"], 1);

  // The searcher called by hand hands out a loader that takes the name last.
  EXPECT_TRUE(Run("local loader = package.loaders[1]('Script:System.Scripts.Utils')\n"
                  "assert(type(loader) == 'function')\n"
                  "loader('Script:System.Scripts.Utils')\n"
                  "assert(utilsLoaded == 1)"))
      << LastError();
  // Going round require fetches the resource once more, from 1 to 2, yet utilsLoaded stayed 1: the
  // loader did not run the script a second time.
  EXPECT_EQ(scripts.loads["Script:System.Scripts.Utils"], 2);
}

TEST_F(LuaStateTest, MissingScriptResourceGivesTheSearcherText)
{
  FakeScripts scripts;
  m_pManager->SetResourceSource(&scripts);
  // The searcher returns its text instead of raising an error. It starts with a newline because
  // require appends it to its own "not found" message.
  EXPECT_EQ(Eval("package.loaders[1]('Script:Nowhere')"), "\nFailed to load resource.");

  EXPECT_FALSE(Run("require 'Script:Nowhere'"));
  EXPECT_NE(LastError().find("module 'Script:Nowhere' not found:"), std::string::npos) << LastError();
  EXPECT_NE(LastError().find("\nFailed to load resource."), std::string::npos) << LastError();

  // Having no source at all gives the same text as a source that lacks the script.
  m_pManager->SetResourceSource(nullptr);
  EXPECT_EQ(Eval("package.loaders[1]('Script:Nowhere')"), "\nFailed to load resource.");
}
