// The central object's game events, its per-frame update with auto-saving,
// result messages and timed dialogs, and the coins of served customers.
#include "Src/Game/ovGameData.h"

#include "Framework/Core/Saves/ulSaveModule.h"

namespace Ovenfly {

void CGameData::SaveNow()
{
  if (!m_pSaveModule)
    return;
  m_pSaveModule->Save(m_saveDataName, 0);
  m_pSaveModule->Save(m_tutorialsSaveDataName, 0);
}

void CGameData::SetUIActive(bool active)
{
  m_bUIActive = active;
  if (m_pDialogManager)
    m_pDialogManager->SetButtonsActive(active);
  if (m_pHUD)
    for (unsigned selector : {2u, 4u, 128u, 256u})
      m_pHUD->SetButtonActive(active, selector);
}

} // namespace Ovenfly
