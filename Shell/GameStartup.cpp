#include "Shell/GameStartup.h"

#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Saves/ulSaveModule.h"
#include "Src/Game/ovGameData.h"
#include "Src/Dialogs/ovSpineRenderer.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovSharedRenderers.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZFatal.h"

namespace {

// Where the demo content declares the game's configuration files.
constexpr const char* kGameResources = "Configs/GameResources.res";

} // namespace

Ovenfly::CGameData* CreateGameData(Ulmara::CApplication& application)
{
  return new Ovenfly::CGameData(application.GetDispatcher(), application.GetEnvController(), application.GetConfig());
}

void StartGameData(Ovenfly::CGameData& game)
{
  Ulmara::CSaveModule* module = Ulmara::g_pSaveModule;
  if (!module)
    ZARN_FATAL("StartGameData: no save module");
  game.m_saveDataName = Ovenfly::kSaveDataName;
  game.m_tutorialsSaveDataName = Ovenfly::kTutorialsSaveDataName;
  auto* data = static_cast<Ovenfly::SSaveData*>(
      module->RegisterRecord(game.m_saveDataName, int(Ovenfly::kSaveDataSize), new Ovenfly::CDataIniter()));
  auto* tutorials = static_cast<Ovenfly::STutorialsSaveData*>(module->RegisterRecord(
      game.m_tutorialsSaveDataName, int(Ovenfly::kTutorialsSaveDataSize), new Ovenfly::CTutorialsDataIniter()));
  module->Load(game.m_saveDataName);
  module->Load(game.m_tutorialsSaveDataName);
  module->WaitUntilIdle();
  game.SetSaveData(data, tutorials, module);

  Ulmara::CResourceManager::GetInstance()->AddResourceList(kGameResources, nullptr);
  Ovenfly::InstallSpineRendering(*Ulmara::CResourceManager::GetInstance());
  Ovenfly::FindLanguageFonts();
  game.CreateManagers();
  game.LoadHints();
  game.Init();
}

void EndGameData(Ovenfly::CGameData* game)
{
  if (!game)
    return;
  game->ReleaseManagers();
  delete game;
  Ovenfly::ClearSharedRenderers();
  Ovenfly::ResetLanguageFonts();
}
