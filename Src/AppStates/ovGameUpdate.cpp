// The level's frame: loading, the pending command and the game status.
#include "Src/AppStates/ovGame.h"

#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Managers/ovAchievementManager.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

void CGame::Update(float dt)
{
  UpdateFrame(dt);
  // Saves and the wallet read the level's phase: it follows the game status
  // that the level's start, its dialogs and its result move, so the result
  // screens are no longer a running level.
  m_pGameData->m_iLevelPhase = m_pGameData->m_eGameStatus;
}

void CGame::ReportPause(bool paused)
{
  if (paused == m_bPauseReported)
    return;
  m_bPauseReported = paused;
  if (IAchievementManager* achievements = m_pGameData->GetAchievementsMan())
    achievements->OnGameEvent(int(paused ? EAchievementEvent::Paused : EAchievementEvent::Resumed));
}

void CGame::UpdateFrame(float dt)
{
  if (!BeginScreenUpdate(dt))
    return;
  if (m_bLevelLoaderStarted && !m_bRestaurantLoaded)
    AdvanceRestaurantLoader();
  if (m_bLoading && !RunLoadingStage())
    return;
  if (HoldForLoadingScreen())
    return;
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

  // A stopped level neither pauses nor resumes: the report waits for the
  // next run or dialog.
  if (m_pGameData->m_eGameStatus != 2)
    ReportPause(m_pGameData->m_eGameStatus == 1);
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  if (auto* hud = dynamic_cast<CHUD*>(m_pGameData->GetHUD()); hud && dialogs && !dialogs->HasOpenDialogs())
    hud->SetHiddenByDialog(false);
  UpdateScreenParts(dt);
}

void CGame::UpdateRunning(float dt)
{
  SLevelState* level = Level();
  if (level && level->timeRunning) {
    UpdateLevelTimer(dt);
    AddSpecialCounter(14, 1343, dt * 0.0133f);
  }
  UpdateAppliances(dt);
  UpdateCustomers(dt);
  CLocationData* location = Location();
  if (location) {
    location->UpdateUpgradeReveal(dt);
    location->UpdateDecorations(dt);
  }
  UpdateEndWarning();
  if (ITasksManager* tasks = m_pGameData->GetTasksManager())
    tasks->Update(dt);
  if (CCoinsEffectsManager* coins = CoinsEffects())
    coins->Update(dt);
}

} // namespace Ovenfly
