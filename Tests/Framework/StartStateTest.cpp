/*
 * Drives the application pass by pass and checks its start state: which scripts it runs, how long
 * its delay holds, what it does to the mouse buttons, and how it loads or writes the main save.
 * Scripts, flags and delay are set between the fixture's SetUp and app->Init(), because Init
 * already runs the scripts and enters the state; passes then move the application on. StartScripts
 * changes the working directory and StartSave the data folder. Both are process-wide, so TearDown
 * has to reset them for later tests.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/AppTestSupport.h"

#include "Framework/Core/Application/ulAS_Start.h"
#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Core/Saves/ulSaveModule.h"
#include "Framework/Core/Script/ulScriptModule.h"

#include "Platform/System/DataFolder.h"
#include "ZarN/ZSave.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using Ulmara::CApplicationEvent;

// Runs the test inside its own folder, as if the program were started there.
class StartScripts : public AppTest {
protected:
  // The old working directory is remembered before the switch. Relative names such as
  // "DebugStartup.lua" then resolve inside a folder named after the running test.
  void SetUp() override
  {
    AppTest::SetUp();
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(MakeTestDir(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override
  {
    std::filesystem::current_path(m_previous);
    AppTest::TearDown();
  }
  static void Write(const char* path, const char* text) { std::ofstream(path) << text; }
  std::filesystem::path m_previous;
};

TEST_F(StartScripts, ADebugStartupScriptLyingAroundIsNotRun)
{
  Write("DebugStartup.lua", "ranExternal = 1");
  // The name is set by default, but that alone does not run the script. LuaInteger gives -1 for a
  // global that was never assigned, which shows here that the file was left alone.
  EXPECT_STREQ(app->GetStartState()->GetExternalScript(), "DebugStartup.lua");
  app->Init();
  EXPECT_EQ(LuaInteger("ranExternal"), -1);
}

TEST_F(StartScripts, TheExternalScriptRunsWhenTheOptionNamesIt)
{
  Write("tweaks.lua", "ranExternal = system.Exit + 41");
  // EnableExternalScript both names the script and allows it to run. The script reads system.Exit,
  // which is 1, so 1 + 41 gives 42; without the published state names the lookup would fail.
  app->GetStartState()->EnableExternalScript("tweaks.lua");
  app->Init();
  EXPECT_EQ(LuaInteger("ranExternal"), 42); // ran after the state names were published
}

TEST_F(StartScripts, TheStartupScriptRunsFromTheMountedVolumes)
{
  std::filesystem::create_directories("Boot");
  Write("Boot/startup.lua", "ranStartup = 7");
  // Volumes have to be configured before Init, which mounts them and then looks for the start-up
  // script on them.
  app->GetConfig()->AddVolume(Ulmara::MOUNT_DIR, "Boot");
  app->GetStartState()->SetStartupScript("startup.lua");
  app->Init();
  EXPECT_EQ(LuaInteger("ranStartup"), 7);
}

TEST_F(StartScripts, AStartupScriptNoVolumeHasIsSkipped)
{
  Write("nowhere.lua", "ranStartup = 1"); // on disk, but on no volume
  app->GetStartState()->SetStartupScript("nowhere.lua");
  app->Init();
  EXPECT_EQ(LuaInteger("ranStartup"), -1);
  EXPECT_EQ(app->GetStartState()->GetStartupScriptFailure(), "no volume has nowhere.lua");
  EXPECT_EQ(app->GetCurrent().index, app->GetStartIndex()); // start-up went on
}

TEST_F(StartScripts, AMissingExternalScriptIsNotAnError)
{
  app->GetStartState()->EnableExternalScript("missing.lua");
  app->Init();
  // The start-up script is not the external one: nothing failed to run.
  EXPECT_EQ(app->GetStartState()->GetStartupScriptFailure(), "");
  EXPECT_EQ(app->GetCurrent().index, app->GetStartIndex());
}

TEST_F(AppTest, StartDelayHoldsTheStartStateUntilItRunsOut)
{
  // The first pass counts as 0.1 because of the cap, and thirteen more bring the total to 1.4 of
  // 1.5 seconds, so the state still holds with about 0.1 left. Two further passes reach 1.6, which
  // clears the delay even if the float sums are slightly off.
  TestState* game = AddState("Game");
  Queue(game->GetIndex());
  app->GetStartState()->SetStartDelay(1.5f);
  app->Init();
  PassWithDelta(0.5f); // delta is capped at 0.1
  EXPECT_EQ(app->GetCurrent().index, app->GetStartIndex());
  for (int pass = 0; pass < 13; ++pass)
    PassWithDelta(0.1f);
  EXPECT_EQ(app->GetCurrent().index, app->GetStartIndex());
  EXPECT_GT(app->GetStartState()->GetRemainingDelay(), 0.0f);
  PassWithDelta(0.1f);
  PassWithDelta(0.1f);
  EXPECT_EQ(app->GetCurrent().index, game->GetIndex());
}

TEST_F(AppTest, StartStateEntryResyncsInputAndMutesTheMouseButtons)
{
  app->Init();
  Ulmara::CMappedInput* input = Ulmara::g_pInputModule->GetInput();
  for (int key = 0; key < 3; ++key) {
    // While the start state is current, each of the three buttons has a function that reports it
    // as not pressed. Leaving the state has to remove these functions, or the buttons would stay
    // mute in later states.
    ASSERT_NE(input->Key(key).stateFunction, nullptr);
    EXPECT_FALSE(input->Key(key).stateFunction());
  }
  ASSERT_TRUE(app->RunPass()); // on to the exit state
  for (int key = 0; key < 3; ++key)
    EXPECT_EQ(input->Key(key).stateFunction, nullptr);
}

TEST_F(AppTest, StartStateScriptOperations)
{
  Ulmara::CAS_Start* start = app->GetStartState();
  TestState* a = AddState("A");
  TestState* b = AddState("B");
  // SetStartupState replaces the whole sequence, so only B with duration 2 remains after the
  // second call. AddStateToSequence appends instead.
  start->SetStartupState(a->GetIndex(), "x", -1.0f);
  start->SetStartupState(b->GetIndex(), "y", 2.0f);
  ASSERT_EQ(app->GetSequence().size(), 1u);
  EXPECT_EQ(app->GetSequence().front().index, b->GetIndex());
  EXPECT_FLOAT_EQ(app->GetSequence().front().duration, 2.0f);
  start->AddStateToSequence(a->GetIndex(), "z", -1.0f);
  EXPECT_EQ(app->GetSequence().size(), 2u);
  start->ClearStateSequence();
  EXPECT_TRUE(app->GetSequence().empty());

  EXPECT_STREQ(start->GetStartupScript(), "");
  EXPECT_STREQ(start->GetStartupLanguage(), "en");
  start->SetFlags(5);
  EXPECT_EQ(start->GetFlags(), 5u);

  // The returned configuration holds the defaults, checked here before anything changes them. The
  // pointer must not be used after ClearLogos.
  Ulmara::CLogoConfig* logo = start->AddLogo_Texture("Logos/first");
  start->AddLogo_SpineAnim("Logos/second");
  EXPECT_FLOAT_EQ(logo->m_fShowTime, 1.0f);
  EXPECT_FLOAT_EQ(logo->m_fFadeTime, 0.2f);
  EXPECT_TRUE(logo->m_bAllowCancel);
  EXPECT_EQ(logo->m_backgroundColor.a, 255);
  ASSERT_EQ(start->GetLogos().size(), 2u);
  EXPECT_EQ(start->GetLogos()[1].kind, Ulmara::SLogoEntry::SpineAnim);
  start->ClearLogos();
  EXPECT_TRUE(start->GetLogos().empty());
}

TEST_F(AppTest, ExitStateAsksForTheNextStateToNoEffect)
{
  app->Init();
  RunUntilCurrent(app->GetExitIndex());
  for (int pass = 0; pass < 3; ++pass)
    ASSERT_TRUE(app->RunPass());
  EXPECT_EQ(app->GetCurrent().index, app->GetExitIndex());
  EXPECT_EQ(app->GetNext().index, -1);
}

// The start state loads the game's main record (the empty name) in its first
// update and, when asked, writes the defaults over a missing save before it
// moves on.
class StartSave : public AppTest {
protected:
  void SetUp() override
  {
    AppTest::SetUp();
    Platform::System::SetDataFolder(MakeTestDir("StartSaveData"));
  }
  void TearDown() override
  {
    AppTest::TearDown();
    Platform::System::SetDataFolder("");
  }
  // A new application over the same data folder.
  void Restart()
  {
    // The folder name is copied before the old application goes. The base class functions are
    // called directly, because this class's own SetUp would select the StartSaveData folder and
    // lose the files a test wants to find again.
    const std::string data = Platform::System::GetDataFolder();
    AppTest::TearDown();
    AppTest::SetUp();
    Platform::System::SetDataFolder(data);
  }
  // Passes until the start state has been left (at most five seconds).
  void RunUntilExit()
  {
    for (int pass = 0; pass < 5000 && app->GetCurrent().index == app->GetStartState()->GetIndex(); ++pass) {
      ASSERT_TRUE(app->RunPass());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(app->GetCurrent().index, app->GetStartState()->GetIndex());
  }
  std::string SlotPath(int slot) { return CZarnSave::GetSlotPath(CZarnSave::GetDefaultEntry(), slot); }
};

TEST_F(StartSave, AMissingMainSaveIsWrittenWithTheDefaultsOnlyWhenAsked)
{
  for (bool clean : {false, true}) {
    SCOPED_TRACE(clean);
    if (clean)
      Restart();
    Platform::System::SetDataFolder(MakeTestDir(clean ? "StartSaveClean" : "StartSaveKeep"));
    app->GetStartState()->SetFlags(clean ? unsigned(Ulmara::StartFlag_CleanSaveIfNeeded) : 0u);
    app->Init();
    // The record has to be registered after Init, which sets up the save module, and before the
    // first update, which loads it. With the flag, the bytes in this buffer are what gets written,
    // and the record counts as loaded; without it, the record stays failed and no file appears.
    auto* data = static_cast<uint8_t*>(Ulmara::g_pSaveModule->RegisterRecord("", 8, nullptr));
    std::memset(data, 7, 8);
    RunUntilExit();
    const Ulmara::SSaveRecord* record = Ulmara::g_pSaveModule->FindRecord("");
    EXPECT_NE(record->failed, clean);
    EXPECT_EQ(record->loaded, clean);
    // Either slot may take the first save, so finding one of the two files is enough.
    EXPECT_EQ(std::filesystem::exists(SlotPath(0)) || std::filesystem::exists(SlotPath(1)), clean);
  }
}

TEST_F(StartSave, TheFirstUpdateLoadsTheMainSave)
{
  app->GetStartState()->SetFlags(Ulmara::StartFlag_CleanSaveIfNeeded);
  app->Init();
  auto* data = static_cast<uint8_t*>(Ulmara::g_pSaveModule->RegisterRecord("", 8, nullptr));
  std::memset(data, 7, 8);
  RunUntilExit(); // writes the sevens as the first save

  // The second run sets no flag and leaves its new buffer unfilled, so the sevens can only come
  // from the file the first run wrote. The buffer has to be fetched again because the earlier
  // pointer belongs to the previous application.
  Restart();
  app->Init();
  data = static_cast<uint8_t*>(Ulmara::g_pSaveModule->RegisterRecord("", 8, nullptr));
  RunUntilExit();
  const Ulmara::SSaveRecord* record = Ulmara::g_pSaveModule->FindRecord("");
  EXPECT_TRUE(record->loaded);
  EXPECT_FALSE(record->failed);
  EXPECT_EQ(data[0], 7);
  EXPECT_EQ(data[7], 7);
}

} // namespace
