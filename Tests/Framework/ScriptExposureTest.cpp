/*
 * Runs short Lua snippets against configuration, logo and console objects owned by the test, and
 * checks results from both sides. The fixture publishes the objects as Lua globals, so a script
 * call changes the very object whose getters or fields the C++ code then reads. Values going the
 * other way are compared as the text Lua prints, which also reveals whether a number is an integer
 * or a float. Method calls with a wrong argument type raise an error naming the position, whereas
 * property assignments of the wrong kind are ignored silently.
 */
#include "Tests/Framework/LuaTestSupport.h"

#include "Framework/Core/Application/ulAppConfig.h"
#include "Framework/Core/Application/ulLogoConfig.h"
#include "Framework/Core/Debug/Console/ulConsole.h"

#include <algorithm>

using namespace Ulmara;

namespace {

// The exposed objects are fixture members, so a fresh set with default values exists for every
// test, and scripts work on them through the pointers stored in the globals.
class ScriptExposure : public LuaFixture {
protected:
  void SetUp() override
  {
    LuaFixture::SetUp();
    SetGlobal("cfg", &config);
    SetGlobal("logo", &logo);
    SetGlobal("other", &other);
    SetGlobal<Console>("console", &console);
  }

  // Clears earlier errors first, so that the text returned belongs to this snippet. A snippet that
  // unexpectedly succeeds yields a marker that matches none of the expected messages.
  std::string Fails(const std::string& code)
  {
    errors.clear();
    return Run(code) ? "<no error>" : LastError();
  }

  CAppConfig config;
  CLogoConfig logo;
  CLogoConfig other;
  Console console;
};

} // namespace

// The printed form matters: "3" is a Lua integer, while "-1.0" and "1000000.0" are floats.
TEST_F(ScriptExposure, ANewConfigurationReportsItsDefaults)
{
  EXPECT_EQ(Eval("cfg:GetFPSLimit()"), "3");
  EXPECT_EQ(Eval("cfg:GetCustomFps()"), "-1.0");
  EXPECT_EQ(Eval("cfg:GetFullscreen()"), "false");
  EXPECT_EQ(Eval("cfg:GetSystemPointerFlag()"), "false");
  // The stored float is widened to Lua's double and no longer equals the literal 0.000001. Packing
  // the literal as 'f' and unpacking it rounds it the same way, which makes an exact comparison
  // possible.
  EXPECT_TRUE(Run("assert(cfg:GetAspectRatioMin() == string.unpack('f', string.pack('f', 0.000001)))")) << LastError();
  EXPECT_EQ(Eval("cfg:GetAspectRatioMax()"), "1000000.0");
  EXPECT_EQ(Eval("cfg:GetAspectRatioUnlimitedFlag()"), "true");
  EXPECT_EQ(Eval("cfg:GetRootPath()"), "");
  EXPECT_EQ(Eval("getmetatable(cfg).__type"), "Ulmara::CAppConfig");
}

TEST_F(ScriptExposure, ConfigurationSettersReachTheObject)
{
  ASSERT_TRUE(Run("cfg:SetRootPath('Content/')\n"
                  "cfg:SetFPSLimit(2) cfg:SetCustomFps(25)\n"
                  "cfg:SetFullscreen(true) cfg:SetSystemPointerFlag(true)\n"
                  "cfg:SetAspectRatioMin(1.25) cfg:SetAspectRatioMax(2.5) cfg:SetAspectRatioUnlimitedFlag(false)\n"
                  "cfg:AddLanguage('en') cfg:AddLanguage('de') cfg:AddLanguage('en')"))
      << LastError();
  EXPECT_STREQ(config.GetRootPath(), "Content/");
  EXPECT_EQ(config.GetFPSLimit(), 2);
  EXPECT_FLOAT_EQ(config.GetCustomFps(), 25.0f);
  EXPECT_TRUE(config.GetFullscreen());
  EXPECT_TRUE(config.GetSystemPointerFlag());
  EXPECT_FLOAT_EQ(config.GetAspectRatioMin(), 1.25f);
  EXPECT_FLOAT_EQ(config.GetAspectRatioMax(), 2.5f);
  EXPECT_FALSE(config.GetAspectRatioUnlimitedFlag());
  // The repeated "en" stays: languages are kept in call order without removing duplicates.
  EXPECT_EQ(config.GetLanguages(), (std::vector<std::string>{"en", "de", "en"}));
  EXPECT_EQ(Eval("cfg:GetRootPath()"), "Content/");

  // The second call runs on a list that is already empty and must not raise an error.
  ASSERT_TRUE(Run("cfg:ClearLanguages() cfg:ClearLanguages()")) << LastError();
  EXPECT_TRUE(config.GetLanguages().empty());
}

TEST_F(ScriptExposure, FrameRateKindTakesExactIntegersOnly)
{
  // A number without an exact integer value, such as 2.5, is stored as 0 instead of raising an
  // error. The string '1' and the float 2.0 convert. 7 and -1 show that the setter does no range
  // check.
  const std::pair<const char*, int> cases[] = {{"2.5", 0}, {"'1'", 1}, {"2.0", 2}, {"7", 7}, {"-1", -1}};
  for (const auto& [argument, stored] : cases) {
    // None of the cases expects 99, so a setter that stored nothing would be noticed.
    config.SetFPSLimit(99);
    ASSERT_TRUE(Run(std::string("cfg:SetFPSLimit(") + argument + ")")) << LastError();
    EXPECT_EQ(config.GetFPSLimit(), stored) << argument;
  }
}

// Leaving out the third argument and passing nil both give an empty name, which is why entries 1
// and 2 are checked alike.
TEST_F(ScriptExposure, AddVolumeTakesANameOrNone)
{
  ASSERT_TRUE(Run("cfg:ClearVolumes()\n" // on an empty list
                  "cfg:AddVolume(1, 'Data/Main', 'main')\n"
                  "cfg:AddVolume(0, 'Data/Loose')\n"
                  "cfg:AddVolume(0, 'Data/Loose', nil)"))
      << LastError();
  auto& volumes = config.GetVolumes();
  ASSERT_EQ(volumes.size(), 3u);
  EXPECT_EQ(volumes[0]->kind, MOUNT_PKF);
  EXPECT_EQ(volumes[0]->path, "Data/Main");
  EXPECT_EQ(volumes[0]->name, "main");
  for (int i : {1, 2}) {
    EXPECT_EQ(volumes[i]->kind, MOUNT_DIR);
    EXPECT_EQ(volumes[i]->path, "Data/Loose");
    EXPECT_EQ(volumes[i]->name, "");
    // Adding a volume only records it in the configuration; nothing is mounted by the script call.
    EXPECT_EQ(volumes[i]->mounted, nullptr);
  }
  ASSERT_TRUE(Run("cfg:ClearVolumes()")) << LastError();
  EXPECT_TRUE(config.GetVolumes().empty());
}

TEST_F(ScriptExposure, WrongArgumentsRaiseTheMismatchOfTheirPosition)
{
  // With several bad arguments the first one is reported, as SetWindowSize('wide', 'tall') shows
  // with position 1. Booleans are strict, so 1 and 0 are refused. CopySettings has two failures:
  // an object of another class gives the usual mismatch, but a plain number fails earlier, at the
  // cast to a table, with its own message.
  const std::pair<const char*, std::string> cases[] = {
      {"cfg:SetFPSLimit('fast')", Mismatch(1, "int")},
      {"cfg:SetCustomFps({})", Mismatch(1, "float")},
      {"cfg:SetFullscreen(1)", Mismatch(1, "bool")},
      {"cfg:SetRootPath(nil)", Mismatch(1, "const char*")},
      {"cfg:AddVolume('dir', 'p', 'n')", Mismatch(1, "int")},
      {"cfg:AddVolume(0, {}, 'n')", Mismatch(2, "const char*")},
      {"cfg:AddVolume(0, 'p', {})", Mismatch(3, "const char*")},
      {"cfg:AddVolume(0, {})", Mismatch(2, "const char*")},
      {"cfg:AddLanguage(true)", Mismatch(1, "const char*")},
      {"logo:SetBackgroundColorN(1, 2, 'x', 4)", Mismatch(3, "byte")},
      {"logo:SetBackgroundColor(7)", Mismatch(1, "const RGBA")},
      {"logo:SetSize('big')", Mismatch(1, "const Vector2")},
      {"logo:SetAllowCancel(0)", Mismatch(1, "bool")},
      {"logo:CopySettings(cfg)", Mismatch(1, "Ulmara::CLogoConfig")},
      {"logo:CopySettings(5)", "[string \"test\"]:1: Failed to cast table (in test)"},
      {"console:SetTopLeftCorner(1, 'top')", Mismatch(2, "float")},
      {"console:SetWindowSize('wide', 'tall')", Mismatch(1, "float")},
      {"console:SetWindowVisible('yes')", Mismatch(1, "bool")},
      {"console:PrintGroupCommands(false)", Mismatch(1, "const char*")},
  };
  for (const auto& [code, error] : cases)
    EXPECT_EQ(Fails(code), error) << code;
  // The four failed AddVolume calls must not leave a half-filled entry behind.
  EXPECT_TRUE(config.GetVolumes().empty());
}

TEST_F(ScriptExposure, LogoConfigurationMethodsAndDefaults)
{
  EXPECT_EQ(Eval("logo:GetShowTime()"), "1.0");
  // 0.2 has no exact float form, so it takes the same trip through 'f'. The 0.59375 below is
  // 19/32, which is exact, and can be compared directly.
  EXPECT_TRUE(Run("assert(logo:GetFadeTime() == string.unpack('f', string.pack('f', 0.2)))")) << LastError();
  EXPECT_EQ(Eval("logo:GetAllowCancel()"), "true");
  EXPECT_TRUE(Run("local c = logo:GetBackgroundColor()\n"
                  "assert(c.r == 255 and c.g == 255 and c.b == 255 and c.a == 255)\n"
                  "local s, p = logo:GetSize(), logo:GetPosition()\n"
                  "assert(s.x == 0.59375 and s.y == 0.59375 and p.x == 0)"))
      << LastError();

  ASSERT_TRUE(Run("logo:SetBackgroundColorN(256, 1, 2, 300)\n"
                  "logo:SetSize({x = 0.5, y = 0.25}) logo:SetPosition({x = -0.5, y = 0.75})\n"
                  "logo:SetMinTime(0.5) logo:SetShowTime(2) logo:SetFadeTime(0.25) logo:SetAllowCancel(false)"))
      << LastError();
  // Components are cut to a byte without an error: 256 becomes 0 and 300 becomes 300 - 256 = 44.
  EXPECT_EQ(logo.m_backgroundColor, RGBA(0, 1, 2, 44));
  EXPECT_FLOAT_EQ(logo.m_size.y, 0.25f);
  EXPECT_FLOAT_EQ(logo.m_position.x, -0.5f);
  EXPECT_FLOAT_EQ(logo.m_fMinTime, 0.5f);
  EXPECT_FLOAT_EQ(logo.m_fShowTime, 2.0f);
  EXPECT_FLOAT_EQ(logo.m_fFadeTime, 0.25f);
  EXPECT_FALSE(logo.m_bAllowCancel);

  // The copy goes from the argument into the receiver. The colour 9, 8, 7, 6 is set first so that
  // the overwrite is visible.
  ASSERT_TRUE(Run("other:SetBackgroundColor({r = 9, g = 8, b = 7, a = 6}) other:CopySettings(logo)")) << LastError();
  EXPECT_EQ(other.m_backgroundColor, logo.m_backgroundColor);
  EXPECT_FLOAT_EQ(other.m_size.x, 0.5f);
  EXPECT_FALSE(other.m_bAllowCancel);
  // Each keeps its own proxy.
  EXPECT_EQ(Eval("rawequal(logo, other)"), "false");
}

TEST_F(ScriptExposure, LogoConfigurationPropertiesStoreOnlyValuesOfTheirKind)
{
  ASSERT_TRUE(Run("logo.MinTime = 2")) << LastError();
  EXPECT_FLOAT_EQ(logo.m_fMinTime, 2.0f);
  // A numeric string is converted, as Lua itself does in arithmetic, while 'soon' in the next step
  // is not.
  ASSERT_TRUE(Run("logo.MinTime = '3'")) << LastError();
  EXPECT_FLOAT_EQ(logo.m_fMinTime, 3.0f);
  // None of these four assignments raises an error, and the fields keep what they had: 3 from the
  // step before, and the defaults for the rest.
  ASSERT_TRUE(Run("logo.MinTime = 'soon' logo.ShowTime = {} logo.Size = 5 logo.BackgroundColor = 'red'"))
      << LastError();
  EXPECT_FLOAT_EQ(logo.m_fMinTime, 3.0f);
  EXPECT_FLOAT_EQ(logo.m_fShowTime, 1.0f);
  EXPECT_FLOAT_EQ(logo.m_size.x, 0.59375f);
  EXPECT_EQ(logo.m_backgroundColor, RGBA(255, 255, 255, 255));

  ASSERT_TRUE(Run("logo.Size = {x = 1, y = 2} logo.Position = {y = 3} logo.FadeTime = 0.5\n"
                  "logo.BackgroundColor = {r = 1, g = 2, b = 3, a = 4}\n"
                  "logo.AllowCancel = false"))
      << LastError();
  EXPECT_FLOAT_EQ(logo.m_size.y, 2.0f);
  EXPECT_FLOAT_EQ(logo.m_position.x, 0.0f);
  EXPECT_FLOAT_EQ(logo.m_position.y, 3.0f);
  EXPECT_FLOAT_EQ(logo.m_fFadeTime, 0.5f);
  EXPECT_EQ(logo.m_backgroundColor, RGBA(1, 2, 3, 4));
  // Assigning to the unknown name raises no error but does not reach the field, and reading it
  // back below gives nil.
  EXPECT_TRUE(logo.m_bAllowCancel); // no property of that name
  // Size.y is 2 and MinTime is still 3 from the numeric string, hence 5.0.
  EXPECT_EQ(Eval("logo.Size.y + logo.MinTime"), "5.0");
  EXPECT_EQ(Eval("logo.BackgroundColor.b"), "3");
  EXPECT_EQ(Eval("logo.AllowCancel"), "nil");
}

TEST_F(ScriptExposure, ConsoleMethodsReachTheConsole)
{
  console.RegisterCommand("System", "help", "[group=all]");
  ASSERT_TRUE(Run("console:Print('hello') console:Warning('careful') console:Error('broken 100%')\n"
                  "console:WriteToLog() console:PrintGroupCommands('Nope') console:PrintCommands()\n"
                  "console:ExecuteCommand('help me')"))
      << LastError();
  std::vector<std::pair<std::string, int>> lines;
  // GetLines holds the newest line first, so walking it backwards restores the order of printing.
  for (auto it = console.GetLines().rbegin(); it != console.GetLines().rend(); ++it)
    lines.emplace_back(it->text, it->severity);
  // The number is the severity: 0 for Print, 1 for Warning, 2 for Error. "broken 100%" arrives
  // unchanged, so script text is not treated as a format string. ExecuteCommand first echoes its
  // input behind ">" and then adds the fixed error line, although a "help" command is registered.
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{
                       {"hello", 0},
                       {"careful", 1},
                       {"broken 100%", 2},
                       {"Writing to log is not supported on this platform. Aborting.", 1},
                       {"Command group \"Nope\" not found!", 2},
                       {" - All available commands - ", 0},
                       {"help [group=all]", 0},
                       {"------------------------------------", 0},
                       {">help me", 0},
                       {"Do not use framework console, please.", 2},
                   }));
  // The stored command lacks the ">" that the echoed line carries.
  EXPECT_EQ(console.GetLastCommand(), "help me");
  ASSERT_TRUE(Run("console:Clear()")) << LastError();
  EXPECT_TRUE(console.GetLines().empty());

  ASSERT_TRUE(Run("console:SetTopLeftCorner(0.25, 0.5) console:SetWindowSize(3, 4)\n"
                  "console:SetSmallWindowSize(1, 2) console:SetBigWindowSize(5, 6)\n"
                  "console:SetScrollWidth(0.1) console:SetControlButtonWidth(0.2) console:SetPadding(0.3)\n"
                  "console:SetFontSize(20) console:SetFontSize(0) console:SetFont('Font:System.Fonts.Console')"))
      << LastError();
  EXPECT_EQ(Eval("console:GetTopLeftCornerX() + console:GetTopLeftCornerY()"), "0.75");
  EXPECT_EQ(Eval("console:GetWindowWidth() * console:GetWindowHeight()"), "12.0");
  EXPECT_EQ(Eval("console:GetSmallWindowHeight() + console:GetBigWindowWidth()"), "7.0");
  // The later SetFontSize(0) had no effect, so the earlier 20 is still in place.
  EXPECT_EQ(Eval("console:GetFontSize()"), "20.0");

  ASSERT_TRUE(Run("console:Show() console:ToggleGroupButtons() console:ToggleControlButtons()")) << LastError();
  EXPECT_EQ(Eval("console:GetWindowVisible()"), "true");
  // The current size was 3 by 4 before the window was shown; now it is the big size, 5 by 6.
  EXPECT_EQ(Eval("console:GetWindowWidth() * console:GetWindowHeight()"), "30.0"); // the big window
  EXPECT_EQ(Eval("console:GetGroupButtonsVisible()"), "false");
  EXPECT_EQ(Eval("console:GetControlButtonsVisible()"), "false");
  ASSERT_TRUE(Run("console:Toggle() console:ToggleCommandButtons()")) << LastError();
  EXPECT_FALSE(console.GetWindowVisible());
  EXPECT_FALSE(console.GetCommandButtonsVisible());
  // Hide on a hidden window changes nothing, so the Toggle after it shows the window.
  ASSERT_TRUE(Run("console:Hide() console:Toggle()")) << LastError();
  EXPECT_TRUE(console.GetWindowVisible());
}
