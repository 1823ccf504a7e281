/*
 * Passes the restaurant loader's calls on to the central game object and remembers the one level
 * file it holds, so that taking a new file first gives back the old one. The calls meant for the
 * location or the interior screen go through a dynamic_cast and do nothing when the object is
 * absent or of another type.
 */
#include "Src/Game/ovLevelParts.h"

#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"

namespace Ovenfly {

void CLevelParts::AcquireLevelFile(int level)
{
  ReleaseLevelFile();
  // The number is kept only on success; after a failed call it stays 0 and ReleaseLevelFile has
  // nothing to give back.
  if (m_pGameData->GetLevelFile(level))
    m_iHeldLevel = level;
}

void CLevelParts::ReleaseLevelFile()
{
  if (m_iHeldLevel)
    m_pGameData->ReleaseLevelFile(m_iHeldLevel);
  m_iHeldLevel = 0;
}

void CLevelParts::RefreshRefillButton()
{
  if (auto* location = dynamic_cast<CLocationData*>(m_pGameData->GetLocationData()))
    location->RefreshRefillButton();
}

void CLevelParts::LoadLocation() { m_pGameData->LoadLocation(); }

void CLevelParts::UpdateGeneratingCoins(int level) { m_pGameData->UpdateGeneratingCoins(level); }

void CLevelParts::StartLevel(int level) { m_pGameData->StartLevel(level); }

void CLevelParts::PrepareInteriorScreen()
{
  if (auto* screen = dynamic_cast<IAppStateScreen*>(m_pGameData->m_pEnvironmentState)) {
    screen->CollectEnvItems();
    screen->RestoreEnvUpgrades();
  }
}

void CLevelParts::RequestInteriorResources()
{
  if (auto* location = dynamic_cast<CLocationData*>(m_pGameData->GetLocationData()))
    location->m_interior.RequestResources();
}

void CLevelParts::RecomputeInteriorBonuses()
{
  if (auto* location = dynamic_cast<CLocationData*>(m_pGameData->GetLocationData()))
    location->m_interior.RecomputeBonuses();
}

} // namespace Ovenfly
