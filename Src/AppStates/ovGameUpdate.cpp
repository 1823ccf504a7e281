// The level's frame: loading, the pending command and the game status.
#include "Src/AppStates/ovGame.h"

#include "Src/Dialogs/ovHUD.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovWindowCallbacks.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

void CGame::Update(float dt)
{
  RunQueuedWindowCallbacks();
  if (!m_pGameData->IsAppActive())
    return;
  ILoadingScreen* loading = m_pGameData->GetLoadingScreen();
  if (loading)
    loading->Update(dt);
  if (CMusicPlayer* music = m_pGameData->GetMusicPlayer())
    music->Update(dt);
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  if (dialogs)
    dialogs->Update();
  if (m_bLevelLoaderStarted && !m_bRestaurantLoaded)
    AdvanceRestaurantLoader();
  if (m_bLoading && !RunLoadingStage())
    return;
  if (loading && loading->IsShown()) {
    if (IsResourceLoaderIdle() && dialogs && dialogs->HasOpenDialogs())
      loading->Hide();
    return;
  }
  if (RunPendingCommand())
    return;

  switch (m_pGameData->m_eGameStatus) {
  case 0: UpdateRunning(dt); break;
  case 1: UpdatePaused(); break;
  case 2:
    if (CCoinsEffectsManager* coins = CoinsEffects())
      coins->Update(dt);
    break;
  default: ZARN_FATAL("Unknown m_eGameStatus");
  }

  auto* hud = dynamic_cast<CHUD*>(m_pGameData->GetHUD());
  if (hud) {
    if (dialogs && !dialogs->HasOpenDialogs())
      hud->SetHiddenByDialog(false);
    hud->Update(dt);
  }
  m_pGameData->Update(dt);
}

void CGame::UpdateRunning(float dt)
{
  SLevelState* level = Level();
  if (level && level->timeRunning) {
    UpdateLevelTimer(dt);
    AddSpecialCounter(14, 1343, dt * 0.0133f);
  }
  UpdateAppliances(dt);
  CLocationData* location = Location();
  if (location)
    location->UpdateUpgradeReveal(dt);
  UpdateEndWarning();
  if (CCoinsEffectsManager* coins = CoinsEffects())
    coins->Update(dt);
}

void CGame::HandleInput(float)
{
  if (!m_bRestaurantLoaded || m_bLoading)
    return;
  if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen(); loading && loading->IsShown())
    return;
}

} // namespace Ovenfly
