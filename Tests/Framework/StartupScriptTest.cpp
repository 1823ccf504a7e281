/*
 * Runs Lua start-up scripts against a real application and checks what they change, which objects
 * and constants they can see, and how their errors are handled. A test packs its scripts into a
 * package, names the start-up script and calls app->Init(), which mounts the package, runs the
 * script and then mounts the volumes the script added. Other tests run code directly in the
 * initialised Lua state through Run and Fails. Script errors during start-up are logged and
 * start-up goes on, while afterwards they are fatal unless a handler collects them.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/AppTestSupport.h"
#include "Tests/Framework/LuaTestSupport.h"

#include "Framework/Core/Application/ulAS_Start.h"
#include "Framework/Core/Application/ulAppContext.h"
#include "Framework/Core/Application/ulLogo.h"
#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Script/ulScriptModule.h"
#include "Tools/Image/BmpWriter.h"
#include "Tools/PkfWriter.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <filesystem>
#include <fstream>

namespace {

using Ulmara::CLogoConfig;
using Ulmara::SLogoEntry;

// Start-up scripts in a package that the game's start-up code adds as the
// first configured volume, as the program does with its content package.
class StartupScripts : public AppTest {
protected:
  void SetUp() override
  {
    AppTest::SetUp();
    dir = MakeTestDir(std::string("Startup") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The state is added before Init so that its name is published to scripts as system.Game. It
    // gets index 2, after Start with 0 and Exit with 1.
    game = AddState("Game");
    std::filesystem::create_directories(dir + "/Loose");
    std::ofstream(dir + "/Loose/extra.txt") << "extra";
  }

  // Writes the files into one package and configures it as a volume. Call it before Init, since
  // the volume is only mounted there. The full path is passed because the package lies in the
  // test's folder, not in the content folder.
  void Pack(const std::vector<std::pair<std::string, std::string>>& files)
  {
    Tools::PkfWriter writer;
    std::string error;
    for (const auto& [name, text] : files)
      ASSERT_TRUE(writer.AddFile(name, std::vector<uint8_t>(text.begin(), text.end()), error)) << error;
    ASSERT_TRUE(writer.Write(dir + "/Boot", error)) << error;
    app->GetConfig()->AddVolume(Ulmara::MOUNT_PKF, (dir + "/Boot").c_str());
  }

  // Runs code in the application's state with errors collected.
  bool Run(const std::string& code)
  {
    Ulmara::CLuaState& state = Ulmara::g_pScriptModule->GetManager().GetState();
    // The handler collects the error texts in place of the fatal exit, and the list is emptied
    // first, so it holds the errors of this run alone. Execute returns true on failure, hence the
    // negation.
    Ulmara::FunctionMember<StartupScripts, void, const char*> onError(this, &StartupScripts::OnError);
    state.SetErrorHandler(&onError);
    errors.clear();
    return !state.Execute(code.c_str(), "test");
  }
  // Gives the last error text. A run that unexpectedly succeeds gives "<no error>", so the
  // comparison fails with a readable value instead of reading an empty list.
  std::string Fails(const std::string& code) { return Run(code) ? "<no error>" : errors.back(); }
  void OnError(const char* text) { errors.emplace_back(text); }

  std::string dir;
  TestState* game = nullptr;
  std::vector<std::string> errors;
};

// The script expects the global LOOSE, which the test puts in front of it as an extra first line.
// The order matters in two places: SetStartupState comes before AddStateToSequence because it
// replaces the sequence, and CopySettings comes after the first logo's show time and background
// are set, so that both reach the second logo.
const char* const kStartup = R"(
local cfg, start = AppConfig, system.AppStart
assert(rawequal(cfg, system.AppConfig) and rawequal(start, AppStart))
cfg:SetRootPath('Game/')
cfg:SetFPSLimit(system.FPS_LIMIT_CUSTOM)
cfg:SetCustomFps(25)
cfg:SetAspectRatioUnlimitedFlag(false)
cfg:SetAspectRatioMin(1.25)
cfg:SetAspectRatioMax(2)
cfg:SetSystemPointerFlag(true)
cfg:AddVolume(system.MOUNT_DIR, LOOSE)
cfg:AddLanguage('en')
cfg:AddLanguage('de')
start:SetStartDelay(1.5)
start:SetStartupLanguage('de')
start:SetStartupState(system.Game, 'first', 2)
start:AddStateToSequence(system.Exit, 'second', -1)
local logo = start:AddLogo_Texture('Logos/Studio.bmp')
logo.ShowTime = 3
logo:SetBackgroundColorN(0, 0, 0, 255)
start:AddLogo_SpineAnim('Logos/Intro.json'):CopySettings(logo)
start:SetFlags(system.StartStateFlag.PreloadResources)
)";

} // namespace

TEST_F(StartupScripts, AStartupScriptConfiguresTheApplicationThroughThePublishedObjects)
{
  const std::vector<uint8_t> bmp = Tools::MakeBmp(Tools::SImage(4, 4), 24);
  // The bitmap lies below "Game/" in the package, while the script asks for "Logos/Studio.bmp". It
  // can only be found if the root path set by the script is put in front.
  Pack({{"Boot/Startup.lua", std::string("LOOSE = '") + dir + "/Loose'\n" + kStartup},
        {"Game/Logos/Studio.bmp", std::string(bmp.begin(), bmp.end())}});
  app->GetStartState()->SetStartupScript("Boot/Startup.lua");
  app->Init();

  Ulmara::CAppConfig* config = app->GetConfig();
  EXPECT_STREQ(config->GetRootPath(), "Game/");
  // The custom limit of 25 frames per second gives 1 / 25 = 0.04 seconds per frame.
  EXPECT_FLOAT_EQ(app->GetFrameTimeLimit(), 0.04f);
  EXPECT_FLOAT_EQ(Zarn::g_Engine.minAspect, 1.25f);
  EXPECT_FLOAT_EQ(Zarn::g_Engine.maxAspect, 2.0f);
  EXPECT_TRUE(app->GetContext()->m_bSystemPointer);
  EXPECT_EQ(app->GetContext()->m_languages, (std::vector<std::string>{"en", "de"}));
  EXPECT_EQ(app->GetContext()->m_sLanguageCode, "de");

  // The volume the script added is mounted after it ran.
  ASSERT_EQ(app->GetVolumes().size(), 2u);
  // Index 0 is the package and index 1 the loose folder. The script gave that volume no name.
  EXPECT_EQ(config->GetVolumes()[1]->name, "");
  EXPECT_TRUE(Zarn::VirtualFileSystem::Exists("extra.txt"));

  Ulmara::CAS_Start* start = app->GetStartState();
  EXPECT_FLOAT_EQ(start->GetStartDelay(), 1.5f);
  EXPECT_EQ(start->GetFlags(), unsigned(Ulmara::StartFlag_PreloadResources));
  // The preload target is the startup state the script chose, not the exit state that follows it
  // in the sequence.
  EXPECT_EQ(start->GetPreloadState(), game);
  ASSERT_EQ(app->GetSequence().size(), 2u);
  EXPECT_EQ(app->GetSequence().front().index, game->GetIndex());
  EXPECT_EQ(app->GetSequence().front().text, "first");
  EXPECT_FLOAT_EQ(app->GetSequence().front().duration, 2.0f);
  EXPECT_EQ(app->GetSequence().back().index, app->GetExitIndex());

  const std::vector<SLogoEntry>& logos = start->GetLogos();
  ASSERT_EQ(logos.size(), 2u);
  // The entry keeps the path as the script wrote it, without the root path.
  EXPECT_EQ(logos[0].path, "Logos/Studio.bmp");
  EXPECT_EQ(logos[0].kind, SLogoEntry::Texture);
  EXPECT_FLOAT_EQ(logos[0].config->m_fShowTime, 3.0f);
  EXPECT_EQ(logos[1].kind, SLogoEntry::SpineAnim);
  // The second logo never had a show time set itself; 3 instead of the default 1 shows that
  // CopySettings worked.
  EXPECT_FLOAT_EQ(logos[1].config->m_fShowTime, 3.0f);
  EXPECT_EQ(logos[1].config->m_backgroundColor, Ulmara::RGBA(0, 0, 0, 255));

  // The logos load from below the root path while the start state runs.
  RunUntilResourcesIdle();
  EXPECT_TRUE(logos[0].logo->GetResource()->IsLoaded());
}

TEST_F(StartupScripts, AStartupScriptThatRunsThroughOrIsMissingIsTold)
{
  Pack({{"Boot/Startup.lua", "ran = 1"}});
  app->GetStartState()->SetStartupScript("Boot/Startup.lua");
  app->Init();
  EXPECT_EQ(app->GetStartState()->GetStartupScriptFailure(), "");
  // The scripts can be run again after Init. A missing file leaves a failure text behind, whereas
  // the successful run before it left none.
  app->GetStartState()->SetStartupScript("Boot/Missing.lua");
  app->GetStartState()->RunStartupScripts();
  EXPECT_EQ(app->GetStartState()->GetStartupScriptFailure(), "no volume has Boot/Missing.lua");
}

TEST_F(StartupScripts, ScriptsSeeTheGlobalsTheConstantsAndTheConsoleClass)
{
  app->Init();
  // Game scripts have no debug library: the test hands them the registry.
  lua_State* L = Ulmara::g_pScriptModule->GetManager().GetState().GetState();
  // Pushes the registry table and then stores it in a global, which pops it again, so the Lua
  // stack ends as it began.
  lua_pushvalue(L, LUA_REGISTRYINDEX);
  lua_setglobal(L, "registry");
  // The rawequal checks demand the very same userdata in both places, not merely equal ones.
  // Console has no global object, so its class table is looked up in the registry by its exposed
  // name. The constants are compared with literal numbers because scripts may depend on their
  // values.
  EXPECT_TRUE(Run("for _, name in ipairs{'AppConfig', 'AppStart', 'LayoutHelper'} do\n"
                  "  assert(type(_G[name]) == 'userdata', name)\n"
                  "  assert(rawequal(_G[name], system[name]), name)\n"
                  "end\n"
                  "assert(getmetatable(AppStart).__type == 'Ulmara::CAS_Start')\n"
                  "assert(getmetatable(LayoutHelper).__type == 'Ulmara::Layout::CLayoutHelper')\n"
                  "assert(type(system.LayoutHelper.CastToSprite) == 'function')\n"
                  "assert(Console == nil and system.Console == nil)\n"
                  "local console = registry['LuaExposed.Ulmara::Console']\n"
                  "assert(console.__type == 'Ulmara::Console' and type(console.ScrollToBottom) == 'function')\n"
                  "assert(system.Start == 0 and system.Exit == 1 and system.Game == 2)\n"
                  "assert(system.FPS_LIMIT_HIGH == 0 and system.MOUNT_PKF_ASYNC == 2)\n"
                  "assert(system.StartStateFlag.WaitForSave == 4)"))
      << errors.front();
}

TEST_F(StartupScripts, StartStateMethodsFromLua)
{
  app->Init();
  // Each setter is read back through its getter in the same chunk. Of the two SetStartupState
  // calls only the second may remain, which the checks on the sequence below confirm from the C++
  // side.
  EXPECT_TRUE(Run("assert(AppStart:GetExternalScript() == 'DebugStartup.lua')\n"
                  "assert(AppStart:GetStartupScript() == '')\n"
                  "assert(AppStart:GetStartupLanguage() == 'en')\n"
                  "AppStart:SetStartupScript('Boot/Other.lua') AppStart:SetExternalScript('Tweaks.lua')\n"
                  "assert(AppStart:GetStartupScript() == 'Boot/Other.lua')\n"
                  "assert(AppStart:GetExternalScript() == 'Tweaks.lua')\n"
                  "AppStart:SetFlags(5) assert(AppStart:GetFlags() == 5)\n"
                  "AppStart:SetStartupState(system.Exit, 'a', 1)\n"
                  "AppStart:SetStartupState(system.Game, 'b', 2)"))
      << errors.front();
  ASSERT_EQ(app->GetSequence().size(), 1u);
  EXPECT_EQ(app->GetSequence().front().index, game->GetIndex());
  EXPECT_EQ(app->GetSequence().front().text, "b");
  EXPECT_TRUE(Run("AppStart:ClearStateSequence()")) << errors.front();
  EXPECT_TRUE(app->GetSequence().empty());

  // Lua counts i from 1 to 4, while the kinds run from 0 to 3 in the order of the four names. So
  // 'Logo1' has kind 0 and 'Logo4' kind 3. The fifth logo is kept in a global so that later chunks
  // can still reach it.
  EXPECT_TRUE(Run("local kinds = {}\n"
                  "for i, add in ipairs{'AddLogo_Texture', 'AddLogo_TexAnim', 'AddLogo_SpineAnim', 'AddLogo_Directory'} do\n"
                  "  local logo = AppStart[add](AppStart, 'Logo' .. i)\n"
                  "  assert(getmetatable(logo).__type == 'Ulmara::CLogoConfig')\n"
                  "  assert(logo:GetShowTime() == 1 and logo:GetAllowCancel())\n"
                  "end\n"
                  "kept = AppStart:AddLogo_Texture('Kept')"))
      << errors.front();
  const std::vector<SLogoEntry>& logos = app->GetStartState()->GetLogos();
  ASSERT_EQ(logos.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(logos[i].kind, i);
    EXPECT_EQ(logos[i].path, "Logo" + std::to_string(i + 1));
  }

  // Parameter numbers leave out the object itself, so the first argument after the colon is number
  // 1. A state has to be given by its index, as the name 'Game' is refused, and a missing argument
  // is reported like one of the wrong type.
  EXPECT_EQ(Fails("kept:CopySettings(AppStart)"), Mismatch(1, "Ulmara::CLogoConfig"));
  EXPECT_EQ(Fails("AppStart:SetStartupState('Game', 'x', 1)"), Mismatch(1, "int"));
  EXPECT_EQ(Fails("AppStart:AddStateToSequence(2, 'x', 'long')"), Mismatch(3, "float"));
  EXPECT_EQ(Fails("AppStart:SetFlags('all')"), Mismatch(1, "unsigned int"));
  EXPECT_EQ(Fails("AppStart:SetStartDelay()"), Mismatch(1, "float"));

  // A configuration freed by ClearLogos can no longer be reached.
  EXPECT_TRUE(Run("AppStart:ClearLogos()")) << errors.front();
  EXPECT_TRUE(app->GetStartState()->GetLogos().empty());
  // Clearing the logos must also cut the Lua object off from the freed configuration. The global
  // still exists, but indexing it raises an ordinary Lua error instead of touching released
  // memory.
  EXPECT_NE(Fails("kept:SetShowTime(2)").find("attempt to index a userdata value (global 'kept')"), std::string::npos)
      << errors.back();
}

TEST_F(StartupScripts, ExecuteScriptRunsAFileFromTheVolumesOnce)
{
  // Part.lua runs on both calls and counts to 2, so a file is executed anew for each call. The
  // missing None.lua between them does not stop the calling script.
  Pack({{"Boot/Startup.lua", "AppStart:ExecuteScript('Boot/Part.lua') AppStart:ExecuteScript('Boot/None.lua')\n"
                             "AppStart:ExecuteScript('Boot/Part.lua')"},
        {"Boot/Part.lua", "parts = (parts or 0) + 1"}});
  app->GetStartState()->SetStartupScript("Boot/Startup.lua");
  app->Init();
  EXPECT_EQ(LuaInteger("parts"), 2);
}

TEST_F(StartupScripts, AnErrorInAStartupScriptIsLoggedAndStartupGoesOn)
{
  Pack({{"Boot/Startup.lua", "AppStart:SetStartDelay(2)\n"
                             "AppStart:ExecuteScript('Boot/Broken.lua')\n"
                             "AppConfig:SetFPSLimit(system.FPS_LIMIT_LOW)\n"
                             "error('boom')\n"
                             "AppConfig:SetFPSLimit(system.FPS_LIMIT_HIGH)"},
        {"Boot/Broken.lua", "local x = = 1"}});
  // The assignment stands before the failing call, so the global shows that the external script
  // was started even though the start-up script had failed. This file is read from disk by its
  // full path, not from a volume.
  std::ofstream(dir + "/Tweaks.lua") << "tweaked = 1 AppConfig:AddLanguage(nil)";
  app->GetStartState()->SetStartupScript("Boot/Startup.lua");
  app->GetStartState()->EnableExternalScript((dir + "/Tweaks.lua").c_str());

  // Standard error is captured only around Init, because the log is the only place where all three
  // errors appear.
  testing::internal::CaptureStderr();
  app->Init();
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_NE(log.find("Start-up script error: [string \"Boot/Broken.lua\"]:1: unexpected symbol near '=' "
                     "(in Boot/Broken.lua)\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Start-up script error: [string \"Boot/Startup.lua\"]:4: boom (in Boot/Startup.lua)\n"),
            std::string::npos)
      << log;
  // A parameter mismatch carries no line number, unlike the two errors above.
  EXPECT_NE(log.find("Start-up script error: Lua parameter mismatch: parameter number 1, expected of type "
                     "\"const char*\" (in " + dir + "/Tweaks.lua)\n"),
            std::string::npos)
      << log;
  EXPECT_FLOAT_EQ(app->GetStartState()->GetStartDelay(), 2.0f);
  // The low limit gives 0.04 seconds per frame. It was set after the broken file and before
  // 'boom', so neither error undid it.
  EXPECT_FLOAT_EQ(app->GetFrameTimeLimit(), 0.04f); // what ran before the error holds
  EXPECT_EQ(LuaInteger("tweaked"), 1);
  // The start-up script's first error is kept for whoever supplied it; the
  // external script's are not.
  EXPECT_EQ(app->GetStartState()->GetStartupScriptFailure(),
            "[string \"Boot/Broken.lua\"]:1: unexpected symbol near '=' (in Boot/Broken.lua)");

  // Once start-up is over, script errors are fatal again.
  Ulmara::CLuaState& state = Ulmara::g_pScriptModule->GetManager().GetState();
  // This runs without a collecting handler, so the same kind of error that was only logged during
  // Init now ends in the fatal message.
  SR_EXPECT_FATAL(state.Execute("error('later')", "later"), "Script error: [string \"later\"]:1: later (in later)");
}

TEST_F(StartupScripts, AMissingExternalScriptIsLoggedAndStartupGoesOn)
{
  // Enabling a script that cannot be read gives one log line and nothing else; Init still returns
  // normally.
  app->GetStartState()->EnableExternalScript((dir + "/Gone.lua").c_str());
  testing::internal::CaptureStderr();
  app->Init();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("startup: cannot read start-up script \"" + dir + "/Gone.lua\"; none run\n"), std::string::npos)
      << log;
}

TEST_F(StartupScripts, TheSystemScriptsRunOnLoadingAndAgainAtModuleInitialisation)
{
  std::filesystem::create_directories(contentDir + "/System/Scripts");
  // Both scripts have to be on disk before Init, which reads this resource list. Only Utils asks
  // to be executed on loading, so it runs twice, then and at module initialisation, while Math
  // runs once.
  std::ofstream(contentDir + "/System/Configs/SystemResources.res")
      << R"(<Resources><Directory Path="System" ExplicitDir="False">
              <Script Name="Script:System.Scripts.Utils" FileName="Utils" ExecuteOnLoad="True"/>
              <Script Name="Script:System.Scripts.Math" FileName="Math"/>
            </Directory></Resources>)";
  // The "or 0" lets the first run start from an unset global, so the value counts the runs.
  // Reading system.SCR_CENTER and system.LayoutObjectType requires the constants to be published
  // before the system scripts run.
  std::ofstream(contentDir + "/System/Scripts/Utils.lua")
      << "utils = (utils or 0) + 1 center = system.SCR_CENTER user = system.LayoutObjectType.UserObject";
  std::ofstream(contentDir + "/System/Scripts/Math.lua") << "math2 = (math2 or 0) + 1";
  app->Init();
  EXPECT_EQ(LuaInteger("utils"), 2);
  EXPECT_EQ(LuaInteger("math2"), 1);
  EXPECT_EQ(LuaInteger("center"), 2048);
  EXPECT_EQ(LuaInteger("user"), 16);
}
