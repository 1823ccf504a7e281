#include "Shell/App.h"
#include "Shell/GameLifecycleHooks.h"
#include "Shell/GameStartup.h"
#include "Shell/InputScript.h"
#include "Shell/ShellOptions.h"

#include "Platform/Audio/NullSink.h"
#include "Platform/Audio/WavSink.h"
#include "Platform/System/Clock.h"
#include "Platform/Store/LocalStore.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Memory.h"
#include "Platform/System/UrlLauncher.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovBillingHandler.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovStore.h"
#include "Src/Game/ovUpdateCheck.h"
#include "ZarN/BillingImpl.h"
#include "ZarN/ZOsServices.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// The first signal asks for a clean stop at the next pump; a second one ends
// the program at once, even when it never pumps again (a script that does
// not return).
void OnSignal(int)
{
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  Zarn::ExitApplication();
  static const char kNote[] = "saucepan: stopping; signal again to end at once\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kNote, sizeof kNote - 1);
}

} // namespace

int main(int argc, char** argv)
{
  Platform::System::MapLargeBlocksApart();
  ShellOptions options;
  std::string error;
  if (!ParseShellOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "saucepan: %s\n%s", error.c_str(), ShellUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(ShellHelp(SR_DEFAULT_CONTENT, Platform::System::GetDataFolder(), GameLanguages()).c_str(), stdout);
    return 0;
  }
  if (options.contentDir.empty())
    options.contentDir = SR_DEFAULT_CONTENT;
  error = CheckShellPaths(options);
  if (!error.empty()) {
    std::fprintf(stderr, "saucepan: %s\n", error.c_str());
    return 2;
  }
  options.headless = ShouldRunHeadless(options);
  CInputScript input;
  if (!options.inputScript.empty() && !input.Load(options.inputScript, error)) {
    std::fprintf(stderr, "saucepan: %s\n", error.c_str());
    return 2;
  }
  if (!options.dataDir.empty())
    Platform::System::SetDataFolder(options.dataDir);
  if (options.clockStart >= 0)
    Platform::System::StartWallClockAt(options.clockStart);
  // Windowed, the player is asked before anything is bought.
  const std::string catalogue =
      options.storeCatalogue.empty() ? options.contentDir + "/StoreCatalogue.json" : options.storeCatalogue;
  Zarn::BillingImpl::SetStore(std::make_shared<Platform::Store::LocalStore>(catalogue, !options.headless));
  Ovenfly::SetBillingHandlerMaker([] { return Ovenfly::CBillingHandler::MakeStoreLink(); });
  std::shared_ptr<Platform::Audio::StepClock> gameTimeAudio;
  if (options.headless) {
    // A headless run opens no browser; addresses are only logged.
    Platform::System::SetUrlOpener(std::string());
    // No sound card needed: the output is discarded or written to a file.
    // A recording of a run of set frames follows its game time, however
    // fast the machine makes the frames.
    const std::string wav = options.audioOut;
    if (!wav.empty() && options.frames >= 0)
      gameTimeAudio = std::make_shared<Platform::Audio::StepClock>();
    Platform::Audio::SetSinkFactory([wav, gameTimeAudio]() -> std::unique_ptr<Platform::Audio::Sink> {
      if (wav.empty())
        return std::make_unique<Platform::Audio::NullSink>();
      return std::make_unique<Platform::Audio::WavSink>(wav, Platform::Audio::ChannelMaskOfCount(2), gameTimeAudio);
    });
  }

  // Asked before the application object exists; its answer waits for the
  // game thread, and the check is held until exit.
  const std::unique_ptr<Ovenfly::SampleCallbackClass> updateCheck = Ovenfly::StartUpdateCheck();
  CGameLifecycleHooks hooks;
  App app(hooks, options, input);
  app.SetGameTimeAudioClock(gameTimeAudio);
  // Screenshots of the script are written on the game thread between two
  // frames, so the kept frame is never half presented.
  input.SetScreenshotWriter([&app](const std::string& path) {
    if (!app.GetPage()->WriteScreenshot(path))
      std::fprintf(stderr, "saucepan: cannot write %s\n", path.c_str());
  });
  input.SetPageEventHandler([&app](const SScriptedInput& event) { app.RunScriptedPageEvent(event); });
  // Opened by the game's dialog manager, as the game's own code opens one.
  input.SetDialogOpener([](int id) {
    Ovenfly::IDialogManager* dialogs = Ovenfly::g_pGameData ? Ovenfly::g_pGameData->GetDialogManager() : nullptr;
    if (!dialogs)
      return;
    // The coming-soon notice opens with the layout of its opening: a
    // restaurant's, as the beach's house opens it.
    if (id == Ovenfly::EDialogID::ComingSoon)
      dialogs->ShowComingSoon(false);
    else
      dialogs->ShowDialog(id, false, 0);
  });

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  App::WatchTerminalStop();

  app.OnLaunched(App::NotRunning);
  app.RunUiThread();
  // The store's last answers are given while the game's queue still exists.
  Zarn::BillingImpl::SetStore(nullptr);

  if (!app.GetGameFailure().empty()) {
    std::fprintf(stderr, "saucepan: %s\n", app.GetGameFailure().c_str());
    return 1;
  }
  int status = 0;
  if (!options.screenshot.empty() && !app.GetPage()->HasFrame()) {
    std::fprintf(stderr, "saucepan: no frame to write to %s\n", options.screenshot.c_str());
    status = 1;
  } else if (!options.screenshot.empty() && !app.GetPage()->WriteScreenshot(options.screenshot)) {
    std::fprintf(stderr, "saucepan: cannot write %s\n", options.screenshot.c_str());
    status = 1;
  }
  return status;
}
