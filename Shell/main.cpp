#include "Shell/ShellOptions.h"

#include "Platform/System/DataFolder.h"
#include "Platform/System/UrlLauncher.h"

#include "ZarN/ZCore.h"
#include "ZarN/ZOsServices.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

std::atomic<bool> g_quit{false};

void OnSignal(int) { g_quit.store(true); }

// The game thread: engine start-up, the main loop, and shutdown.
void RunGame(const ShellOptions& options)
{
  Zarn::Init();
  Zarn::g_Engine.running = Zarn::Pump();
  for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    if (g_quit.load() || Zarn::IsExitRequested() || !Zarn::g_Engine.running)
      break;
    Zarn::UpdateFrameTime();
    Zarn::g_Engine.running = Zarn::Pump();
    if (!Zarn::g_Engine.running)
      Zarn::Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Zarn::Shutdown();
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
  options.headless = ShouldRunHeadless(options);
  if (!options.dataDir.empty())
    Platform::System::SetDataFolder(options.dataDir);
  // A headless run opens no browser; addresses are only logged.
  if (options.headless)
    Platform::System::SetUrlOpener(std::string());

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  std::thread game(RunGame, std::cref(options));
  game.join();
  return 0;
}
