// The level's frame: loading, the pending command and the game status.
#include "Src/AppStates/ovGame.h"

#include "Src/Game/ovGameData.h"
#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovWindowCallbacks.h"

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
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager())
    dialogs->Update();
  if (m_bLevelLoaderStarted && !m_bRestaurantLoaded)
    AdvanceRestaurantLoader();
  if (m_bLoading && !RunLoadingStage())
    return;
  if (loading && loading->IsShown()) {
    IDialogManager* dialogs = m_pGameData->GetDialogManager();
    if (IsResourceLoaderIdle() && dialogs && dialogs->HasOpenDialogs())
      loading->Hide();
    return;
  }
  TakePendingCommand();
}

void CGame::HandleInput(float)
{
  if (!m_bRestaurantLoaded || m_bLoading)
    return;
  if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen(); loading && loading->IsShown())
    return;
}

void CGame::OnEvent(const Ulmara::SEvent*) {}

} // namespace Ovenfly
