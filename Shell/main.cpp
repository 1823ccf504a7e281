#include "Shell/GameStartup.h"
#include "Shell/InputScript.h"
#include "Shell/ShellDisplay.h"
#include "Shell/ShellOptions.h"

#include "Platform/Audio/NullSink.h"
#include "Platform/Audio/WavSink.h"
#include "ZarN/ZAudioController.h"
#include "Framework/Core/Application/ulAS_Start.h"
#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Core/Application/ulKeyReaders.h"
#include "Framework/Core/Assets/ulAssetModule.h"
#include "Framework/Core/Saves/ulSaveModule.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/UrlLauncher.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovPlatformBridges.h"

#include "ZarN/ZCore.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZOsServices.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<bool> g_quit{false};

// The first signal asks for a clean stop at the next pump; a second one ends
// the program at once, even when it never pumps again (a script that does
// not return).
void OnSignal(int)
{
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  g_quit.store(true);
  static const char kNote[] = "saucepan: stopping; signal again to end at once\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kNote, sizeof kNote - 1);
}

// The content's start-up script, found in the system data.
constexpr const char* kStartupScript = "System/Scripts/Startup.lua";

// Main-loop passes still allowed; -1 = no limit. Counting starts with Run, so
// the pumps of start-up do not use up the passes.
long g_passesLeft = -1;
bool g_counting = false;
long g_pass = 0;
Ulmara::CApplication* g_application = nullptr;
CInputScript g_input;

// The platform's answer to every engine pump: the run ends when the program
// is told to end, has made its passes or has reached the exit state (the
// state sequence has ended: a desktop program then closes).
bool ShellPump()
{
  if (g_quit.load() || Zarn::IsExitRequested())
    return false;
  // Until the game screens take the pointer's device over at each update,
  // the pump hands it to the game, next to the engine's input step.
  Ovenfly::TakeMouseInputMode();
  // Until the shell follows the application's lifecycle, the window's
  // visibility suspends and resumes the game.
  Ovenfly::FollowWindowVisibility(Zarn::g_Engine.windowVisible);
  if (!g_counting)
    return true;
  if (g_application->GetCurrent().index == g_application->GetExitIndex())
    return false;
  if (g_passesLeft == 0)
    return false;
  // In a run of set frames, passes that wait for save files do not count:
  // their game time stands still, so a slow disk changes no frame.
  if (g_passesLeft > 0 && Ulmara::g_pSaveModule && !Ulmara::g_pSaveModule->IsIdle())
    return true;
  if (g_passesLeft > 0)
    --g_passesLeft;
  g_input.Feed(g_pass++);
  return true;
}

// A run of a set number of frames takes its game time from the passes, one
// frame time each, so the same run shows the same frames however fast the
// machine is.
constexpr float kFixedFrameTime = 1.0f / 50.0f;
float PassTime() { return float(g_pass) * kFixedFrameTime; }

// The game thread: the application's whole life.
void RunGame(const ShellOptions& options)
{
  Zarn::g_Engine.platformPump = ShellPump;
  g_passesLeft = options.frames;
  if (options.frames >= 0)
    Zarn::SetCustomTimeFunction(PassTime);

  SeedRandom(options.frames >= 0);
  SGameStartup game = CreateGame();
  Ulmara::CApplication* application = game.application;
  g_application = application;
  const bool fixedFrames = options.frames >= 0 && options.headless;
  if (fixedFrames)
    application->SetFrameLimiterEnabled(false);
  application->GetStartState()->SetStartupScript(kStartupScript);
  if (!options.startupScript.empty())
    application->GetStartState()->EnableExternalScript(options.startupScript.c_str());
  application->Init();
  if (fixedFrames)
    Ulmara::g_pAssetModule->SetLoadsFinishEachFrame(true);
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

  g_counting = true;
  application->Run();
  EndGame(game);
  g_application = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
  ShellOptions options;
  std::string error;
  if (!ParseShellOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "saucepan: %s\n%s", error.c_str(), ShellUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(ShellUsage(), stdout);
    return 0;
  }
  error = CheckShellPaths(options);
  if (!error.empty()) {
    std::fprintf(stderr, "saucepan: %s\n", error.c_str());
    return 2;
  }
  options.headless = ShouldRunHeadless(options);
  if (!options.inputScript.empty() && !g_input.Load(options.inputScript, error)) {
    std::fprintf(stderr, "saucepan: %s\n", error.c_str());
    return 2;
  }
  if (!options.dataDir.empty())
    Platform::System::SetDataFolder(options.dataDir);
  if (options.headless) {
    // A headless run opens no browser; addresses are only logged.
    Platform::System::SetUrlOpener(std::string());
    // No sound card needed: the output is discarded or written to a file.
    const std::string wav = options.audioOut;
    Platform::Audio::SetSinkFactory([wav]() -> std::unique_ptr<Platform::Audio::Sink> {
      if (wav.empty())
        return std::make_unique<Platform::Audio::NullSink>();
      return std::make_unique<Platform::Audio::WavSink>(wav);
    });
  }

  // The device comes first, on the window or headless; then the package
  // folder; then the game thread.
  ShellDisplay display;
  display.Create(options.headless, !options.screenshot.empty() || g_input.HasScreenshots());
  // Screenshots of the script are written on the game thread between two
  // frames, so the kept frame is never half presented.
  g_input.SetScreenshotWriter([&display](const std::string& path) {
    if (!display.WriteScreenshot(path))
      std::fprintf(stderr, "saucepan: cannot write %s\n", path.c_str());
  });
  const std::string content = options.contentDir.empty() ? SR_DEFAULT_CONTENT : options.contentDir;
  Zarn::VirtualFileSystem::MountPackageFolder(content.c_str());

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  // The game runs on its own thread; this one pumps the window's events.
  std::atomic<bool> gameDone{false};
  std::thread game([&] {
    RunGame(options);
    gameDone.store(true);
  });
  display.PumpUntil(gameDone);
  game.join();

  int status = 0;
  if (!options.screenshot.empty() && !display.HasFrame()) {
    std::fprintf(stderr, "saucepan: no frame to write to %s\n", options.screenshot.c_str());
    status = 1;
  } else if (!options.screenshot.empty() && !display.WriteScreenshot(options.screenshot)) {
    std::fprintf(stderr, "saucepan: cannot write %s\n", options.screenshot.c_str());
    status = 1;
  }
  display.Destroy();
  return status;
}
