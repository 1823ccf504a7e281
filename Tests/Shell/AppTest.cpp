// The application object's launch and lifecycle, with a recording stand-in
// for the game's hooks.
#include "Shell/App.h"
#include "Shell/InputScript.h"

#include "Platform/Audio/NullSink.h"
#include "Platform/System/Cursor.h"
#include "ZarN/ZAudio.h"
#include "ZarN/ZOsServices.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZTextConvert.h"
#include "ZarN/ZTextInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// All hooks write to one list, so a test compares the order of the calls and notices an extra one.
struct CRecordingHooks : ILifecycleHooks {
  std::vector<std::string> calls;
  void InitPlatformServices() override { calls.push_back("init"); }
  void OnWindowShown() override { calls.push_back("shown"); }
  void OnWindowHidden() override { calls.push_back("hidden"); }
  void OnWindowActivationChanged() override { calls.push_back("activated"); }
  void SetDeactivationPending() override { calls.push_back("deactivation pending"); }
};

// The game thread only notes what the launch had made before it started.
class CLaunchRecordingApp : public App {
public:
  using App::App;
  // Atomic, as the game thread writes these and the test's thread reads them.
  std::atomic<int> gameRuns{0};
  std::atomic<bool> hadPageAndDevice{false};

protected:
  void RunGame() override
  {
    // Read at the very start of the game's run, so a page or device made later would leave it
    // false.
    hadPageAndDevice = GetPage() && Zarn::GetRenderDevice();
    ++gameRuns;
  }
};

// A global, so that the presenter set in SetUp can reach it without capturing anything.
std::vector<bool> g_cursorShown;

class AppLifecycle : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Engine state is global. It is reset before and after each test, so none starts with
    // another's device, flags or sound.
    Zarn::ResetEngineStateForTests();
    Platform::Audio::SetSinkFactory([] { return std::make_unique<Platform::Audio::NullSink>(); });
    g_cursorShown.clear();
    Platform::System::SetCursorPresenter([](bool visible) { g_cursorShown.push_back(visible); });
    options.headless = true;
    options.contentDir = ::testing::TempDir();
  }
  void TearDown() override
  {
    Platform::System::SetCursorPresenter(nullptr);
    Zarn::ResetEngineStateForTests();
  }

  // Declared in the fixture so that they outlive each test's local app, which is built on them.
  CRecordingHooks hooks;
  ShellOptions options;
  CInputScript input;
};

TEST_F(AppLifecycle, OnlyALaunchFromAStoppedProgramMakesThePageTheDeviceAndTheGameThread)
{
  // With either of these previous states the launch makes nothing and calls no hook, and
  // RunUiThread still has to return.
  for (int previous : {App::Running, App::Suspended}) {
    CLaunchRecordingApp app(hooks, options, input);
    app.OnLaunched(previous);
    app.RunUiThread();
    EXPECT_EQ(app.GetPage(), nullptr) << previous;
    EXPECT_EQ(Zarn::GetRenderDevice(), nullptr) << previous;
    EXPECT_EQ(app.gameRuns, 0) << previous;
    EXPECT_TRUE(hooks.calls.empty()) << previous;
  }
  CLaunchRecordingApp app(hooks, options, input);
  app.OnLaunched(App::NotRunning);
  app.RunUiThread();
  // RunUiThread returns only after the game has run, so the count can be read without a further
  // wait.
  EXPECT_EQ(app.gameRuns, 1);
  EXPECT_TRUE(app.hadPageAndDevice) << "the game thread starts last";
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"init"});
}

// The size the command line gives is the headless screen's, up to the
// device the game draws on.
TEST_F(AppLifecycle, AHeadlessLaunchMakesItsScreenTheSizeTheCommandLineGives)
{
  // argv needs writable characters, which the strings' data() gives. The count of 4 leaves out the
  // closing null.
  std::string arguments[] = {"saucepan", "--headless", "--size", "960x720"};
  char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(), nullptr};
  std::string error;
  // Parsing fills the fixture's options, so it has to come before the app is built from them.
  ASSERT_TRUE(ParseShellOptions(4, argv, options, error)) << error;
  CLaunchRecordingApp app(hooks, options, input);
  app.OnLaunched(App::NotRunning);
  app.RunUiThread();
  ASSERT_EQ(app.gameRuns, 1);
  EXPECT_FLOAT_EQ(Zarn::g_Device.panelWidth, 960.0f);
  EXPECT_FLOAT_EQ(Zarn::g_Device.panelHeight, 720.0f);
  ASSERT_TRUE(Zarn::g_Device.windowBounds);
  float width = 0.0f, height = 0.0f;
  Zarn::g_Device.windowBounds(width, height);
  EXPECT_FLOAT_EQ(width, 960.0f);
  EXPECT_FLOAT_EQ(height, 720.0f);
  // The back buffer has the same 960x720 as the panel, with no scaling between them.
  EXPECT_EQ(Zarn::g_Device.backBufferWidth, 960);
  EXPECT_EQ(Zarn::g_Device.backBufferHeight, 720);
}

TEST_F(AppLifecycle, VisibilityAndActivationReachTheEngineAndTheHooks)
{
  CLaunchRecordingApp app(hooks, options, input);
  // Cleared by hand, so that a true value below can come only from the call under test.
  Zarn::g_Device.lifecycleChanged = false;
  app.OnWindowVisibilityChanged(false);
  EXPECT_FALSE(Zarn::g_Engine.windowVisible);
  EXPECT_TRUE(Zarn::g_Device.lifecycleChanged) << "interrupted";
  EXPECT_TRUE(Zarn::g_Engine.inputRefreshRequested);
  EXPECT_TRUE(g_cursorShown.empty());

  Zarn::g_Device.lifecycleChanged = false;
  Zarn::g_Engine.inputRefreshRequested = false;
  Zarn::SetCursorVisible(false);
  // Emptied after the setting is changed, so the one entry expected below comes from the window
  // showing again.
  g_cursorShown.clear();
  app.OnWindowVisibilityChanged(true);
  EXPECT_TRUE(Zarn::g_Engine.windowVisible);
  EXPECT_FALSE(Zarn::g_Device.lifecycleChanged);
  EXPECT_FALSE(Zarn::g_Engine.inputRefreshRequested);
  EXPECT_EQ(g_cursorShown, std::vector<bool>{false}) << "the cursor setting is applied again";

  using Platform::Window::Activation;
  // Activation by pointer and by code both give "activated"; losing the focus gives "deactivation
  // pending".
  for (Activation state : {Activation::ByPointer, Activation::Deactivated, Activation::ByCode})
    app.OnWindowActivated(state);
  EXPECT_EQ(hooks.calls,
            (std::vector<std::string>{"hidden", "shown", "activated", "deactivation pending", "activated"}));
  EXPECT_TRUE(Zarn::g_Engine.windowVisible) << "a lost focus changes nothing else";
}

TEST_F(AppLifecycle, TheDeferralCompletesAfterTheSuspendStepWhichWaitsForTheFrameAndResumptionRestartsTheSound)
{
  Platform::Gfx::HeadlessPresenter presenter(64, 64);
  // The presenter has to be in place before CreateDevice makes the device for it.
  Zarn::g_Device.presenter = &presenter;
  Zarn::CreateDevice();
  Zarn::StartAudio();
  ASSERT_TRUE(Zarn::IsAudioStarted());
  CLaunchRecordingApp app(hooks, options, input);

  // A frame being drawn on the game thread holds the device.
  std::atomic<bool> frameHeld{false}, endFrame{false};
  std::thread game([&] {
    // Taken on the game thread and held until endFrame, so the suspend step has to wait for it.
    Zarn::LockRender();
    frameHeld = true;
    while (!endFrame)
      std::this_thread::yield();
    Zarn::UnlockRender();
  });
  while (!frameHeld)
    std::this_thread::yield();

  std::atomic<bool> completed{false}, suspendedFirst{false};
  // OnSuspending has to return while the step still waits: the frame is released further down on
  // this same thread, so a blocking call would never end.
  app.OnSuspending([&] {
    // Noted inside the completion call and stored before completed is set, so the loop that waits
    // for completed sees the final value.
    suspendedFirst = !Zarn::g_Engine.windowVisible && !Zarn::IsAudioStarted();
    completed = true;
  });
  std::this_thread::yield();
  // The render lock is still held here, so this holds however the threads are scheduled.
  EXPECT_FALSE(completed) << "not while the frame is drawn";
  endFrame = true;
  game.join();
  while (!completed)
    std::this_thread::yield();
  EXPECT_TRUE(suspendedFirst);

  app.OnResuming();
  EXPECT_TRUE(Zarn::IsAudioStarted()) << "before the window shows again";
  // Resuming does not show the window; that takes a visibility change of its own.
  EXPECT_FALSE(Zarn::g_Engine.windowVisible);
  EXPECT_TRUE(Zarn::g_Device.lifecycleChanged);
  // The presenter is a local, so the global pointer is cleared before it goes.
  Zarn::g_Device.presenter = nullptr;
}

TEST_F(AppLifecycle, ASuspensionTellsTheGameItsWindowIsHiddenUnlessItWasAlready)
{
  Platform::Gfx::HeadlessPresenter presenter(64, 64);
  Zarn::g_Device.presenter = &presenter;
  Zarn::CreateDevice();
  CLaunchRecordingApp app(hooks, options, input);
  // Waits for the completion, so the captured flag outlives its use and the hook list is complete
  // when it is read.
  auto suspend = [&app] {
    std::atomic<bool> completed{false};
    app.OnSuspending([&completed] { completed = true; });
    while (!completed)
      std::this_thread::yield();
  };
  Zarn::g_Engine.windowVisible = true;
  suspend();
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"hidden"});
  app.OnResuming();

  // Hidden first, then suspended: the game hears of the hide once.
  app.OnWindowVisibilityChanged(true);
  app.OnWindowVisibilityChanged(false);
  suspend();
  app.OnResuming();
  // The second "hidden" comes from the visibility change. The suspension after it adds none, and
  // neither resumption adds a "shown".
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"hidden", "shown", "hidden"}));
  Zarn::g_Device.presenter = nullptr;
}

// The game thread feeds a script's typed text while the game shows the
// text box; the box's line is what it reads back.
class CTypingApp : public App {
public:
  // Keeps its own reference to the script, which RunGame feeds from.
  CTypingApp(ILifecycleHooks& hooks, const ShellOptions& options, CInputScript& input)
      : App(hooks, options, input), m_input(input)
  {
  }
  std::string line;

protected:
  void RunGame() override
  {
    // The box has to be shown before the script is fed, and the line is read before it is hidden
    // again.
    Zarn::SetTextInputVisible(true);
    // The 1 matches the number that opens the script's line, "1 text", so this call delivers the
    // typed text.
    m_input.Feed(1);
    char typed[Zarn::kTextInputLineSize];
    Zarn::ReadTextInputLine(typed);
    line = typed;
    Zarn::SetTextInputVisible(false);
  }

private:
  CInputScript& m_input;
};

TEST_F(AppLifecycle, AScriptsTypedTextReachesTheShownTextBox)
{
  // Starts from an empty line, so the text read back is the script's alone.
  Zarn::SetTextInputLine("");
  std::string error;
  ASSERT_TRUE(input.Parse("1 text \"SAUCEPAN\"\n", error)) << error;
  CTypingApp app(hooks, options, input);
  // Set before the launch, because the game thread feeds the script as soon as it runs.
  input.SetPageEventHandler([&app](const SScriptedInput& event) { app.RunScriptedPageEvent(event); });
  app.OnLaunched(App::NotRunning);
  app.RunUiThread();
  // Takes the page out of the global text input while the app still exists.
  Zarn::SetTextInputPage({});
  EXPECT_EQ(app.line, "SAUCEPAN");
}

} // namespace
