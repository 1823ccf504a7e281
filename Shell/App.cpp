#include "Shell/App.h"
#include "Shell/GameStartup.h"
#include "Shell/InputScript.h"

#include "Framework/Core/Application/ulAS_Start.h"
#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Core/Application/ulKeyReaders.h"
#include "Framework/Core/Assets/ulAssetModule.h"
#include "Framework/Core/Saves/ulSaveModule.h"
#include "Platform/Audio/AudioEngine.h"
#include "Platform/Store/LocalStore.h"
#include "Platform/System/Counter.h"
#include "Platform/System/Log.h"
#include "Src/Currency/ovHostPinger.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovPlatformBridges.h"
#include "ZarN/ZAudio.h"
#include "ZarN/ZAudioClock.h"
#include "ZarN/ZAudioController.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZOsServices.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>

namespace {

// The content's start-up script, found in the system data.
constexpr const char* kStartupScript = "System/Scripts/Startup.lua";
constexpr const char* kSplashPicture = "Splash.bmp";

// A run of a set number of frames takes its game time from the passes, one
// frame time each, so the same run shows the same frames however fast the
// machine is.
constexpr int kPassesPerSecond = 50;
constexpr float kFixedFrameTime = 1.0f / float(kPassesPerSecond);
constexpr int kSoundFramesPerPass = Platform::Audio::kSampleRate / kPassesPerSecond;

std::atomic<bool> g_terminalStop{false};
std::atomic<bool> g_terminalContinue{false};

// The game thread's run: main-loop passes still allowed (-1 = no limit);
// counting starts with the main loop, so the pumps of start-up do not use
// up the passes.
struct SRun {
  App* app = nullptr;
  const ShellOptions* options = nullptr;
  CInputScript* input = nullptr;
  Ulmara::CApplication* application = nullptr;
  long passesLeft = -1;
  bool counting = false;
  long pass = 0;
  Platform::Audio::StepClock* audioClock = nullptr;
};
SRun g_run;

// SAUCEPAN_FRAME_TIMES=FILE (for the benchmarks): a line per pass,
// "frame wall_ms process_cpu_ms game_cpu_ms game_asleep_ms", each lasting
// from its pump to the next one's; a pass that does not count (waiting for
// a save) repeats the number of the frame before it. Asleep is the game thread's time
// neither running nor waiting for a processor (from the kernel's schedstat).
class CFrameTimes {
public:
  void Open()
  {
    if (const char* path = std::getenv("SAUCEPAN_FRAME_TIMES"); path && *path)
      m_file = std::fopen(path, "w");
  }
  void Close()
  {
    Begin(-1); // the last frame's line
    if (m_file)
      std::fclose(m_file);
    m_file = nullptr;
    m_frame = -1;
  }
  // At the pump that starts the frame.
  void Begin(long frame)
  {
    if (!m_file)
      return;
    const SStamp now = Take();
    if (m_frame >= 0)
      std::fprintf(m_file, "%ld %.3f %.3f %.3f %.3f\n", m_frame, Ms(now.wall - m_last.wall),
                   Ms(now.processCpu - m_last.processCpu), Ms(now.threadCpu - m_last.threadCpu),
                   Ms((now.wall - m_last.wall) - (now.onCpu - m_last.onCpu) - (now.queued - m_last.queued)));
    m_frame = frame;
    m_last = now;
  }

private:
  struct SStamp {
    int64_t wall = 0, processCpu = 0, threadCpu = 0, onCpu = 0, queued = 0; // ns
  };
  static int64_t Clock(clockid_t id)
  {
    timespec t{};
    clock_gettime(id, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
  }
  static SStamp Take()
  {
    SStamp stamp;
    stamp.wall = Clock(CLOCK_MONOTONIC);
    stamp.processCpu = Clock(CLOCK_PROCESS_CPUTIME_ID);
    stamp.threadCpu = Clock(CLOCK_THREAD_CPUTIME_ID);
    if (std::FILE* sched = std::fopen("/proc/thread-self/schedstat", "r")) {
      long long onCpu = 0, queued = 0;
      if (std::fscanf(sched, "%lld %lld", &onCpu, &queued) == 2) {
        stamp.onCpu = onCpu;
        stamp.queued = queued;
      }
      std::fclose(sched);
    }
    return stamp;
  }
  static double Ms(int64_t ns) { return double(ns) / 1e6; }

  std::FILE* m_file = nullptr;
  long m_frame = -1;
  SStamp m_last;
};
CFrameTimes g_frameTimes;

float PassTime() { return float(g_run.pass) * kFixedFrameTime; }

// The same time in counter units, for the sounds' positions: the mixer takes
// one pass of sound per pass, so the positions must not follow the wall clock.
uint64_t PassCounter() { return uint64_t(g_run.pass) * Zarn::g_Engine.counterFrequency / kPassesPerSecond; }

// The platform's counter in a headless run of set frames, in nanoseconds:
// what the engine measures by it (a silent contact's time-out, the loading
// dots) then follows the passes too. Other threads read it while the game
// thread counts.
constexpr uint64_t kCounterFrequency = 1000000000;
bool PassCounterReading(uint64_t& value)
{
  value = uint64_t(std::atomic_ref<long>(g_run.pass).load()) * (kCounterFrequency / kPassesPerSecond);
  return true;
}
bool PassCounterFrequency(uint64_t& value)
{
  value = kCounterFrequency;
  return true;
}

// The platform's answer to every engine pump: the run ends when the program
// is told to end, has made its passes or has reached the exit state (the
// state sequence has ended: a desktop program then closes).
bool ShellPump()
{
  if (Zarn::IsExitRequested())
    return false;
  // Until the game screens take the pointer's device over at each update,
  // the pump hands it to the game, next to the engine's input step.
  Ovenfly::TakeMouseInputMode();
  if (!g_run.counting)
    return true;
  // The last frame ends here, before the engine stops.
  if (g_run.application->GetCurrent().index == g_run.application->GetExitIndex() || g_run.passesLeft == 0) {
    g_frameTimes.Close();
    return false;
  }
  // In a run of set frames, passes that wait for save files do not count:
  // their game time stands still, so a slow disk changes no frame. Each is
  // still a frame drawn, timed on a line of its own.
  // The same holds until the wallet's connectivity probes have first
  // answered (for a few seconds at most) and while the store works on an
  // operation: how many frames pass before a probe connects or a purchase
  // is answered would otherwise depend on the machine's speed.
  const bool savesWait = Ulmara::g_pSaveModule && !Ulmara::g_pSaveModule->IsIdle();
  const bool onlineWait =
      Ovenfly::Currency::CHostPinger::HoldForFirstAnswers() || Platform::Store::LocalStore::HasOperationsInFlight();
  if (g_run.passesLeft > 0 && (savesWait || onlineWait)) {
    g_frameTimes.Begin(g_run.pass - 1);
    return true;
  }
  if (g_run.passesLeft > 0)
    --g_run.passesLeft;
  g_frameTimes.Begin(g_run.pass);
  const long pass = g_run.pass;
  g_run.input->Feed(pass);
  std::atomic_ref<long>(g_run.pass).store(pass + 1);
  if (g_run.audioClock)
    g_run.audioClock->Advance(kSoundFramesPerPass);
  return true;
}

} // namespace

App::App(ILifecycleHooks& hooks, const ShellOptions& options, CInputScript& input)
    : m_hooks(hooks), m_options(options), m_input(input)
{
  m_ui->BindToCurrentThread();
}

App::~App()
{
  if (m_game.joinable())
    m_game.join();
  if (m_suspendTask.joinable())
    m_suspendTask.join();
  Zarn::SetTextInputPage({});
  if (m_page)
    m_page->Destroy();
}

void App::OnLaunched(int previousState)
{
  // The page, the device and the game thread already exist.
  if (previousState == Running || previousState == Suspended)
    return;
  Ovenfly::SetUiDispatcher(m_ui);
  m_hooks.InitPlatformServices();
  m_page = std::make_shared<MainPage>(*m_ui);
  MainPage::SSettings settings;
  settings.headless = m_options.headless;
  settings.width = m_options.width;
  settings.height = m_options.height;
  settings.keepLastFrame = !m_options.screenshot.empty() || m_input.HasScreenshots();
  settings.splashPicture = m_options.contentDir + "/" + kSplashPicture;
  Platform::Window::WindowCallbacks handlers;
  handlers.visibility = [this](bool visible) { OnWindowVisibilityChanged(visible); };
  handlers.activation = [this](Platform::Window::Activation state) { OnWindowActivated(state); };
  m_page->Create(settings, std::move(handlers));
  Zarn::SetTextInputPage(m_page);
  Zarn::VirtualFileSystem::MountPackageFolder(m_options.contentDir.c_str());

  m_game = std::thread([this] {
    // An exception escaping the game ends the program: the UI thread stops
    // and the failure is reported.
    try {
      RunGame();
    } catch (const std::exception& error) {
      m_gameFailure = error.what();
    }
    m_gameDone.store(true);
  });
}

void App::RunGame()
{
  Zarn::g_Engine.platformPump = ShellPump;
  g_run = SRun{this, &m_options, &m_input, nullptr, m_options.frames, false, 0, m_audioClock.get()};
  if (m_options.frames >= 0)
    Zarn::SetCustomTimeFunction(PassTime);
  if (m_audioClock)
    Zarn::SetCustomAudioCounter(PassCounter);
  // A window's run keeps the wall clock: its frame limiter waits on it.
  const bool fixedFrames = m_options.frames >= 0 && m_options.headless;
  if (fixedFrames)
    Platform::System::SetCounterSource(PassCounterReading, PassCounterFrequency);

  SeedRandom(m_options.frames >= 0);
  SGameStartup game = CreateGame();
  Ulmara::CApplication* application = game.application;
  g_run.application = application;
  if (fixedFrames)
    application->SetFrameLimiterEnabled(false);
  application->GetStartState()->SetStartupScript(kStartupScript);
  if (!m_options.startupScript.empty())
    application->GetStartState()->EnableExternalScript(m_options.startupScript.c_str());
  application->Init();
  if (fixedFrames)
    Ulmara::g_pAssetModule->SetLoadsFinishEachFrame(true);
  // The passes that wait for save files run the game's update with its time
  // standing still: how many there are must not depend on the disk.
  if (m_options.frames >= 0 && Ulmara::g_pSaveModule)
    Ulmara::g_pSaveModule->SetSavesFinishEachUpdate(true);
  // Content whose start-up script does not run would show nothing and end
  // as if all went well.
  const std::string& failure = application->GetStartState()->GetStartupScriptFailure();
  if (!failure.empty())
    ZARN_FATAL("Start-up script %s failed: %s", kStartupScript, failure.c_str());
  StartGame(game);
  // The game binds its keys as its screens are entered; until it does, they
  // are bound here, so that they skip the start-up logos.
  if (Ulmara::CMappedInput* input = Ulmara::GetMappedInput())
    Ulmara::InstallKeyReaders(*input);

  g_run.counting = true;
  g_frameTimes.Open();
  application->Run();
  g_frameTimes.Close();
  EndGame(game);
  if (fixedFrames)
    Platform::System::SetCounterSource({}, {});
  g_run = SRun{};
}

void App::OnSuspending(std::function<void()> deferral)
{
  m_visibleBeforeSuspend = Zarn::g_Engine.windowVisible;
  // The game takes a suspension as it takes a hide: it logs out and keeps
  // the running level as interrupted. A hidden window has done so already.
  if (m_visibleBeforeSuspend)
    m_hooks.OnWindowHidden();
  if (m_suspendTask.joinable())
    m_suspendTask.join();
  m_suspendTask = std::thread([this, deferral = std::move(deferral)] { RunSuspendStep(deferral); });
}

void App::RunSuspendStep(const std::function<void()>& deferral)
{
  // Waits for a frame being drawn to end before it touches the device.
  Zarn::Suspend();
  deferral();
}

void App::OnResuming()
{
  Zarn::g_Device.lifecycleChanged = true;
  Zarn::StartAudio();
  Zarn::ResumeAudio();
}

void App::OnWindowVisibilityChanged(bool visible)
{
  Zarn::g_Engine.windowVisible = visible;
  if (!visible) {
    Zarn::g_Device.lifecycleChanged = true;
    Zarn::g_Engine.inputRefreshRequested = true;
  }
  Zarn::UpdateDisplayMetrics();
  if (visible) {
    Zarn::SetCursorVisible(Zarn::IsCursorVisible());
    m_hooks.OnWindowShown();
  } else {
    m_hooks.OnWindowHidden();
  }
}

void App::OnWindowActivated(Platform::Window::Activation state)
{
  if (state == Platform::Window::Activation::Deactivated)
    m_hooks.SetDeactivationPending();
  else
    m_hooks.OnWindowActivationChanged();
}

void App::OnUnhandledException(const std::exception& error) { Platform::System::Log("saucepan: %s\n", error.what()); }

void App::WatchTerminalStop()
{
  std::signal(SIGTSTP, [](int) { g_terminalStop.store(true); });
  std::signal(SIGCONT, [](int) { g_terminalContinue.store(true); });
}

void App::TakeTerminalStop()
{
  if (g_terminalStop.exchange(false))
    OnSuspending([] { std::raise(SIGSTOP); });
  if (g_terminalContinue.exchange(false)) {
    // Nothing else tells a terminal's program that its window shows again.
    OnResuming();
    if (m_visibleBeforeSuspend && m_page && m_page->IsWindowVisible())
      OnWindowVisibilityChanged(true);
  }
}

void App::RunUiThread()
{
  while (m_game.joinable() && !m_gameDone.load()) {
    try {
      TakeTerminalStop();
      if (m_page)
        m_page->Pump();
    } catch (const std::exception& error) {
      OnUnhandledException(error);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  // The game's last posts may wait for this thread.
  m_ui->RunPosted();
  if (m_game.joinable())
    m_game.join();
}

void App::RunScriptedPageEvent(const SScriptedInput& event)
{
  std::promise<void> suspended;
  m_ui->PostAndWait([&] {
    using Platform::Window::Activation;
    switch (event.kind) {
    case SScriptedInput::Hide: OnWindowVisibilityChanged(false); break;
    case SScriptedInput::Show: OnWindowVisibilityChanged(true); break;
    case SScriptedInput::Activate: m_page->OnWindowActivation(Activation::ByPointer); break;
    case SScriptedInput::Deactivate: m_page->OnWindowActivation(Activation::Deactivated); break;
    case SScriptedInput::Suspend: OnSuspending([&suspended] { suspended.set_value(); }); break;
    case SScriptedInput::Resume: OnResuming(); break;
    case SScriptedInput::Text: m_page->TypeText(event.text.c_str()); break;
    case SScriptedInput::Resize: m_page->Resize(event.width, event.height); break;
    default: break;
    }
  });
  if (event.kind == SScriptedInput::Suspend)
    suspended.get_future().wait();
}
