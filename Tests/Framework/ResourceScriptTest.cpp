/*
 * Follows Lua scripts from a package into the script module's state. Mount packs the files with a
 * resource list, mounts the package and requests the group "Boot"; a test then loads with
 * LoadRequested, or in the background with QueueRequested, and looks at Lua globals, resource
 * state and collected errors. The scripts leave their mark in globals, so a run too many, too few
 * or out of order shows in a value. Module and manager are made anew for each test and are also
 * reachable through process-wide pointers, which SetUp sets and TearDown clears.
 */
#include "Tests/Common/FatalCatcher.h"

#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Script/ulResourceScript.h"
#include "Framework/Core/Script/ulScript.h"
#include "Framework/Core/Script/ulScriptModule.h"
#include "Tools/PkfWriter.h"
#include "Tools/ZWriter.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Ulmara;

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Script resources read from a package by a resource manager, run in a
// script module whose errors are collected.
class ScriptResources : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::VirtualFileSystem::Shutdown();
    dir = MakeTestDir(std::string("ScriptRes") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    module = std::make_unique<CScriptModule>();
    g_pScriptModule = module.get();
    FunctionMember<ScriptResources, void, const char*> onError(this, &ScriptResources::OnError);
    State().SetErrorHandler(&onError);
    manager = std::make_unique<CResourceManager>();
    CResourceManager::SetInstance(manager.get());
    manager->AddLoader(new CResourceScript::CLoader());
  }
  void TearDown() override
  {
    // The manager goes first, while the script module still exists. The volume object is freed
    // last, after the file system it was mounted in has shut down.
    manager.reset();
    CResourceManager::SetInstance(nullptr);
    g_pScriptModule = nullptr;
    module.reset();
    Zarn::VirtualFileSystem::Shutdown();
    volume.reset();
  }

  void OnError(const char* text) { errors.emplace_back(text); }
  CLuaState& State() { return module->GetManager().GetState(); }

  // Packs the files (".z" names are compressed from their text), mounts the
  // package and reads the list "Boot.res" into the group "Boot".
  void Mount(const std::vector<std::pair<std::string, std::string>>& files, const std::string& list)
  {
    Tools::PkfWriter writer;
    std::string error;
    for (const auto& [name, text] : files) {
      // The length check keeps size() - 2 from wrapping around on very short names. "Packed.lua.z"
      // is compressed, "Plain.lua" is stored as it is.
      const bool zipped = name.size() > 2 && name.substr(name.size() - 2) == ".z";
      EXPECT_TRUE(writer.AddFile(name, zipped ? Tools::MakeZ(text.data(), text.size()) : Bytes(text), error)) << error;
    }
    EXPECT_TRUE(writer.AddFile("Boot.res", Bytes("<Resources>" + list + "</Resources>"), error)) << error;
    // A failed ASSERT returns from Mount only; the calling test goes on.
    ASSERT_TRUE(writer.Write(dir + "/Content", error)) << error;
    volume = std::make_unique<Zarn::VirtualFileSystem::Volume::CVolumePkf_Win8>((dir + "/Content").c_str());
    volume->Mount();
    manager->AddResourceList("Boot.res", "Boot");
    // No script has run at this point: the test itself chooses how the requested group is loaded.
    manager->RequestGroup("Boot");
  }

  CResourceScript* Find(const char* name)
  {
    // The cast also gives nullptr when the name belongs to a resource of another type.
    return dynamic_cast<CResourceScript*>(manager->FindResource(name));
  }

  // A global of the module's state as text ("nil" when unset).
  std::string Global(const char* name)
  {
    lua_State* L = State().GetState();
    lua_getglobal(L, name);
    // luaL_tolstring pushes its result on top of the global, hence the two pops. The text is
    // copied first, because Lua may collect the string once it is off the stack.
    std::string text = luaL_tolstring(L, -1, nullptr);
    lua_pop(L, 2);
    return text;
  }

  // Execute reports failure with a true value, so the result is turned round: true means the code
  // ran.
  bool Run(const char* code) { return !State().Execute(code, "test"); }

  std::string dir;
  std::unique_ptr<CScriptModule> module;
  std::unique_ptr<CResourceManager> manager;
  std::unique_ptr<Zarn::VirtualFileSystem::Volume::CVolumePkf_Win8> volume;
  std::vector<std::string> errors;
};

// One entry for each case: "True", "true", no ExecuteOnLoad, and a zipped file listed twice, once
// to run and once idle. With ExplicitDir="False" the file "Plain" in "Game" is looked for as
// Game\Scripts\Plain.lua.
const char* const kList = R"(
  <Directory Path="Game" ExplicitDir="False">
    <Script Name="Script:Game.Runs" FileName="Runs" ExecuteOnLoad="True"/>
    <Script Name="Script:Game.LowerCase" FileName="LowerCase" ExecuteOnLoad="true"/>
    <Script Name="Script:Game.Plain" FileName="Plain"/>
    <Script Name="Script:Game.Packed" FileName="Packed" Zipped="True" ExecuteOnLoad="True"/>
    <Script Name="Script:Game.PackedIdle" FileName="Packed" Zipped="True"/>
  </Directory>)";

// Each script raises its own global by one: "nil" means it never ran, "1" one run, "2" a second
// run.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"Game/Scripts/Runs.lua", "runs = (runs or 0) + 1"},
    {"Game/Scripts/LowerCase.lua", "lower = (lower or 0) + 1"},
    {"Game/Scripts/Plain.lua", "plain = (plain or 0) + 1"},
    {"Game/Scripts/Packed.lua.z", "packed = (packed or 0) + 1 -- compressed"},
};

} // namespace

TEST_F(ScriptResources, ExecuteOnLoadRunsOnCommitOnlyWhenExactlyTrue)
{
  Mount(kFiles, kList);
  manager->LoadRequested();
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();

  for (const char* name : {"Script:Game.Runs", "Script:Game.LowerCase", "Script:Game.Plain", "Script:Game.Packed"}) {
    ASSERT_NE(Find(name), nullptr) << name;
    EXPECT_TRUE(Find(name)->IsLoaded()) << name;
    EXPECT_EQ(Find(name)->m_sKindName, "Script");
  }
  EXPECT_EQ(Find("Script:Game.Plain")->m_sPath, "Game\\Scripts\\Plain.lua");
  EXPECT_EQ(Global("runs"), "1");
  EXPECT_EQ(Global("lower"), "nil");
  EXPECT_EQ(Global("plain"), "nil");
  EXPECT_EQ(Global("packed"), "1"); // the idle copy of the same file did not run
  EXPECT_TRUE(Find("Script:Game.Runs")->GetScript()->IsExecuted());
  EXPECT_FALSE(Find("Script:Game.Plain")->GetScript()->IsExecuted());

  // The size is the text with its NUL; compressed texts count uncompressed.
  EXPECT_EQ(Find("Script:Game.Plain")->GetMemorySize(), std::string("plain = (plain or 0) + 1").size() + 1);
  // 40 characters and the NUL make 41 bytes, whatever the size in the package.
  EXPECT_EQ(Find("Script:Game.Packed")->GetMemorySize(),
            std::string("packed = (packed or 0) + 1 -- compressed").size() + 1);
}

TEST_F(ScriptResources, RequireRunsAScriptResourceOnce)
{
  Mount(kFiles, kList);
  manager->LoadRequested();
  // The second require is answered from package.loaded. Clearing that entry and changing the
  // letter case both force a new search, which finds the same resource; "plain" stays 1 because a
  // script that was executed is not run again.
  ASSERT_TRUE(Run("require 'Script:Game.Plain'\n"
                  "require 'Script:Game.Plain'\n"
                  "package.loaded['Script:Game.Plain'] = nil\n"
                  "require 'script:game.plain'\n" // resource names ignore letter case
                  "require 'Script:Game.Runs'"))
      << errors.front();
  EXPECT_EQ(Global("plain"), "1");
  EXPECT_EQ(Global("runs"), "1"); // already ran on commit

  EXPECT_FALSE(Run("require 'Script:Game.Nowhere'"));
  ASSERT_EQ(errors.size(), 1u);
  // Lua's own preload line comes first, then the text of the resource lookup. Only this part is
  // compared, as the handler's text may hold more around it.
  EXPECT_NE(errors[0].find("module 'Script:Game.Nowhere' not found:\n\tno field package.preload['Script:Game.Nowhere']\n"
                           "Failed to load resource."),
            std::string::npos)
      << errors[0];
}

TEST_F(ScriptResources, AnUnloadedResourceHasNoScriptToRun)
{
  Mount(kFiles, kList);
  manager->LoadRequested();
  // The group has to give up its resources before UnloadUnused can find them unused. Find still
  // returns the entry afterwards, without its content.
  manager->ReleaseGroup("Boot");
  manager->UnloadUnused();
  EXPECT_FALSE(Find("Script:Game.Plain")->IsLoaded());
  EXPECT_EQ(Find("Script:Game.Plain")->GetScript(), nullptr);
  EXPECT_EQ(Find("Script:Game.Plain")->GetMemorySize(), 0u);
  // require gives true when a module returns no value, so this passes without a script. The global
  // below shows that nothing ran.
  EXPECT_TRUE(Run("assert(require 'Script:Game.Plain' == true)")) << errors.front();
  EXPECT_EQ(Global("plain"), "nil");
}

TEST_F(ScriptResources, ABackgroundLoadRunsTheScriptWhenCommittedOnTheGameThread)
{
  Mount(kFiles, kList);
  manager->QueueRequested();
  // At least 5000 waits of 1 ms, about five seconds, before the test gives up; the ASSERT after
  // the loop tells that from success.
  for (int step = 0; step < 5000 && !Find("Script:Game.Packed")->IsLoaded(); ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Checked before ProcessLoaded: the file may already be read on the other thread, but the
    // script must not have run until the commit here.
    EXPECT_EQ(Global("packed"), Find("Script:Game.Packed")->IsLoaded() ? "1" : "nil");
    manager->GetAsyncLoader()->ProcessLoaded();
    manager->GetAsyncLoader()->ClearDone();
  }
  ASSERT_TRUE(Find("Script:Game.Packed")->IsLoaded());
  EXPECT_EQ(Global("packed"), "1");
}

TEST_F(ScriptResources, AMissingScriptFileIsFatalWhenLoaded)
{
  // Without a Directory element the path is the bare file name; Zipped adds ".z" to it. The load
  // is started by hand, so each failure is caught separately.
  Mount(kFiles, R"(<Script Name="Script:Gone" FileName="Gone"/><Script Name="Script:GonePacked" FileName="Gone" Zipped="True"/>)");
  SR_EXPECT_FATAL(Find("Script:Gone")->BeginLoad(), "Failed to open \"Gone.lua\"");
  SR_EXPECT_FATAL(Find("Script:GonePacked")->BeginLoad(), "Failed to open \"Gone.lua.z\"");
}

TEST_F(ScriptResources, ModuleInitRunsTheSystemScriptsAgainOnlyOnItsFirstCall)
{
  Mount({{"System/Scripts/Utils.lua", "order = (order or '') .. 'U'"},
         {"System/Scripts/Math.lua", "order = (order or '') .. 'M'"}},
        R"(<Directory Path="System" ExplicitDir="False">
             <Script Name="Script:System.Scripts.Utils" FileName="Utils" ExecuteOnLoad="True"/>
             <Script Name="Script:System.Scripts.Math" FileName="Math" ExecuteOnLoad="True"/>
           </Directory>)");
  manager->LoadRequested(); // by name: Math commits first
  EXPECT_EQ(Global("order"), "MU");
  EXPECT_TRUE(module->Init());
  // Init runs Utils, then Math, although both ran on commit: "MU" followed by "UM". The second
  // call returns false and adds nothing.
  EXPECT_EQ(Global("order"), "MUUM");
  EXPECT_FALSE(module->Init());
  EXPECT_EQ(Global("order"), "MUUM");
}

TEST_F(ScriptResources, ModuleInitWithoutSystemScriptsRunsNothing)
{
  Mount(kFiles, kList);
  // The list is known but nothing was loaded, and the absence of system scripts is neither a
  // failure nor an error report.
  EXPECT_TRUE(module->Init());
  EXPECT_TRUE(errors.empty());
}

TEST_F(ScriptResources, ErrorsOfACommittedScriptReachTheErrorHandler)
{
  Mount({{"Broken.lua", "local x = \n"}}, R"(<Script Name="Script:Broken" FileName="Broken" ExecuteOnLoad="True"/>)");
  manager->LoadRequested();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "[string \"Broken.lua\"]:2: unexpected symbol near <eof> (in Broken.lua)");
  // A script that failed to compile still counts as executed, so the flag tells of an attempt, not
  // of success.
  EXPECT_TRUE(Find("Script:Broken")->GetScript()->IsExecuted());
}
