/*
 * Builds the game's objects, fits the screen's shape to the window and takes everything down
 * again. App::RunGame calls SeedRandom and CreateGame, initialises the application, then calls
 * StartGame, runs the main loop and ends with EndGame. SGameStartup carries the application, the
 * game data and the start state between these steps. The game data is built on the application's
 * dispatcher, environment controller and configuration, so it has to be deleted before the
 * application.
 */
#include "Shell/GameStartup.h"

#include "Framework/Core/Application/ulAppConfig.h"
#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Saves/ulSaveModule.h"
#include "Src/AppStates/ovGame.h"
#include "Src/AppStates/ovLocation.h"
#include "Src/AppStates/ovLocationEnvironmentScreen.h"
#include "Src/AppStates/ovRestaurantSelection.h"
#include "Src/AppStates/ovStart.h"
#include "Src/Dialogs/Kit/ovOvenflyLoading.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovSharedRenderers.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Registry/ovGameParts.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveKeeper.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZViewport.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

constexpr float kWidest = 16.0f / 9.0f;
constexpr float kNarrowest = 4.0f / 3.0f;
constexpr unsigned kFixedSeed = 20260101;
constexpr const char* kLanguages[] = {"en", "de", "fr", "ja", "ru", "it", "es", "id",
                                      "ko", "ms", "pt-BR", "lt", "zh-Hans", "zh-Hant", "pl"};

} // namespace

// Divides the longer side by the shorter, so a portrait window counts like a landscape one, then
// clamps the result to 4:3 up to 16:9. 1080 by 1920 gives 16:9, 1000 by 1000 gives 1 and is raised
// to 4:3, and 2560 by 1080 gives about 2.37 and is cut to 16:9. A size of zero or less, which
// would spoil the division, gives 16:9.
float FitAspectRatio(float width, float height)
{
  if (width <= 0.0f || height <= 0.0f)
    return kWidest;
  const float ratio = width < height ? height / width : width / height;
  return ratio > kWidest ? kWidest : std::max(kNarrowest, ratio);
}

std::span<const char* const> GameLanguages() { return kLanguages; }

// A fixed seed makes the random draws repeat from run to run; App asks for it when the number of
// frames is set. Otherwise the seed is the time in whole seconds.
void SeedRandom(bool fixed)
{
  const unsigned seed = fixed ? kFixedSeed : unsigned(std::time(nullptr));
  // The game draws from its own generator; the C library's serves the rest.
  Ovenfly::SeedRandom(seed);
  std::srand(seed);
}

SGameStartup CreateGame()
{
  SGameStartup startup;
  auto* application = new Ulmara::CApplication();
  startup.application = application;
  Ovenfly::SGameParts managers = Ovenfly::Registry::GameParts();
  Ovenfly::RVSWrapper::SetGameBackend(Ovenfly::RVSWrapper::RVSManager::GetInstance());
  startup.game = new Ovenfly::CGameData(application->GetDispatcher(), application->GetEnvController(),
                                        application->GetConfig(), std::move(managers));
  Ovenfly::SStartParts parts;
  parts.mapState = [application](const Ovenfly::SSelectionMapEntry& map) -> Ulmara::IApplicationState* {
    return new Ovenfly::CRestaurantSelection(application, application->GetConfig(), map.kind);
  };
  // The loading screen's function outlives this call, so it captures a copy of the pointer and not
  // the local startup object.
  Ovenfly::CGameData* game = startup.game;
  parts.loadingScreen = [game]() -> Ovenfly::ILoadingScreen* { return new Ovenfly::COvenflyLoading(game); };
  startup.startState =
      application->RegisterState("OvenflyStart", new Ovenfly::CStart(application, application->GetConfig(), parts));
  // The restaurant screen, then the level it starts.
  auto* location = new Ovenfly::CLocation(application, application->GetConfig());
  application->RegisterState("Location", location);
  // The game data keeps a pointer to this state, as it does below for the interior and the level,
  // besides the registration by name.
  startup.game->m_pLocationState = location;
  auto* interior = new Ovenfly::CLocationEnvironmentScreen(application, application->GetConfig());
  application->RegisterState("LocationEnvironment", interior);
  startup.game->m_pEnvironmentState = interior;
  auto* level = new Ovenfly::CGame(application, application->GetConfig());
  application->RegisterState("Game", level);
  startup.game->m_pGameState = level;
  startup.game->m_saveDataName = Ovenfly::kSaveDataName;
  startup.game->m_tutorialsSaveDataName = Ovenfly::kTutorialsSaveDataName;

  Ulmara::CAppConfig* config = application->GetConfig();
  config->SetAspectRatioUnlimitedFlag(false);
  config->AddVolume(Ulmara::MOUNT_PKF, "VFS/Data-Win8-Full", "");
  for (const char* language : kLanguages)
    config->AddLanguage(language);

  using Ulmara::CApplicationEvent;
  // The state sequence is emptied first, so that the start state appended next is its first entry.
  application->OnEvent(CApplicationEvent(CApplicationEvent::ClearStates));
  application->OnEvent(CApplicationEvent(CApplicationEvent::AppendState, startup.startState, "", 0, -1.0f));
  return startup;
}

// Runs after the application's Init: the save module must exist by now, or the program ends with a
// fatal error.
void StartGame(SGameStartup& startup)
{
  // The window's own shape: the back buffer takes the one fitted from it.
  const float ratio = FitAspectRatio(float(Zarn::g_Device.windowWidth), float(Zarn::g_Device.windowHeight));
  Ulmara::CAppConfig* config = startup.application->GetConfig();
  // The same value as minimum and maximum leaves one permitted shape, here and in the engine's own
  // range below.
  config->SetAspectRatioMin(ratio);
  config->SetAspectRatioMax(ratio);
  Zarn::SetAspectRange(ratio, ratio);

  if (!Ulmara::g_pSaveModule)
    ZARN_FATAL("StartGame: no save module");
  Ovenfly::RegisterSaveRecords(*Ulmara::g_pSaveModule);
}

// The order matters: save, mark the game active, release the managers, then delete the game data
// and last the application it was built on. Both pointers are set to null, so the startup object
// keeps none to deleted objects.
void EndGame(SGameStartup& startup)
{
  if (startup.game) {
    // The autosave waits between writes; a change made just before the
    // window closed would otherwise be lost.
    startup.game->SaveBeforeEnd();
    // A run can end while the window is hidden. The managers' release waits
    // for the game to be resumed, and nothing resumes it now.
    startup.game->SetAppActive(true);
    startup.game->ReleaseManagers();
    delete startup.game;
    startup.game = nullptr;
  }
  Ovenfly::ClearSharedRenderers();
  Ovenfly::ResetLanguageFonts();
  delete startup.application;
  startup.application = nullptr;
}
