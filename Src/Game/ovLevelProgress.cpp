/*
 * Moves level progress between the running game and the current restaurant's save block: the last
 * and highest level, the best results and the play counts. The methods that use the block fetch it
 * anew and do nothing, or answer 0 or false, when it is absent, while LoadLocation treats missing
 * save data or a missing save module as fatal. ResetLevelState stands apart: it writes no block
 * itself and passes the reset on to whichever helpers exist.
 */
#include <algorithm>

#include "Platform/System/Log.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

// Level n's entry of a per-level table of the block (word 23 + n or 123 + n);
// null outside 1 to 100, so that a bad number never reaches the words after
// the table.
int32_t* LevelEntry(int32_t (&table)[kLevelsPerLocation], int level)
{
  if (level < 1 || level > kLevelsPerLocation) {
    Platform::System::LogTagged("LevelProgress", "level %d is outside the saved levels", level);
    return nullptr;
  }
  return &table[level - 1];
}

} // namespace

void CGameData::LoadLocation()
{
  if (!m_pSaveData || !m_pSaveModule)
    ZARN_FATAL("LoadLocation(): Could not load. SaveData or SaveModule is NULL");
  auto* location = dynamic_cast<CLocationData*>(m_pLocationData);
  SLocationSave* block = GetCurrentLocationSave();
  if (!location || !block)
    return;
  const bool challenge = m_pChallengeManager && m_pChallengeManager->IsChallengeActive();
  // During a challenge the highest level is the challenge's own number, while the last level still
  // comes from the block.
  location->m_iHighestLevel = challenge ? location->m_iChallengeLevelNr : block->highestLevel;
  location->SetCurrentLevelNr(block->lastLevel);
}

void CGameData::SaveCurrentLevel()
{
  SLocationSave* block = GetCurrentLocationSave();
  if (!block || !m_pSaveModule || !m_pLocationData)
    return;
  const int level = GetCurrentLevelNr();
  block->lastLevel = level;
  // The highest level only rises: saving level 3 after reaching 12 sets lastLevel to 3 and keeps
  // 12.
  block->highestLevel = std::max(block->highestLevel, level);
  SetSaveDirty();
}

void CGameData::AdvanceLevel()
{
  SLocationSave* block = GetCurrentLocationSave();
  auto* location = dynamic_cast<CLocationData*>(m_pLocationData);
  if (!block || !m_pSaveModule || !location)
    return;
  const int next = GetCurrentLevelNr() + 1;
  block->lastLevel = next;
  if (next > block->highestLevel) {
    block->highestLevel = next;
    const bool challenge = m_pChallengeManager && m_pChallengeManager->IsChallengeActive();
    location->m_iHighestLevel = challenge ? location->m_iChallengeLevelNr : next;
  }
  SetSaveDirty();
}

void CGameData::SetLevelResult(int level, int result)
{
  SLocationSave* block = GetCurrentLocationSave();
  if (!block || !m_pSaveModule || !m_pLocationData)
    return;
  if (m_pChallengeManager && m_pChallengeManager->IsChallengeActive()) {
    // A challenge result counts at most 1 and is stored behind the ordinary levels: with 40
    // levels, challenge level 3 uses entry 43. GetLevelResult adds no such offset, so its caller
    // passes the final number.
    result = std::min(result, 1);
    level += m_pLocationData->GetLevelCount();
  }
  if (int32_t* best = LevelEntry(block->bestResult, level))
    *best = std::max(*best, int32_t(result));
}

int CGameData::GetLevelResult(int level)
{
  SLocationSave* block = m_pLocationData ? GetCurrentLocationSave() : nullptr;
  const int32_t* best = block ? LevelEntry(block->bestResult, level) : nullptr;
  return best ? *best : 0;
}

void CGameData::IncrementLevelPlayCount() { AddToPlayCount(1); }

void CGameData::DecrementLevelPlayCount() { AddToPlayCount(-1); }

void CGameData::AddToPlayCount(int delta)
{
  SLocationSave* block = GetCurrentLocationSave();
  if (!block || !m_pSaveModule || !m_pLocationData)
    return;
  if (int32_t* count = LevelEntry(block->playCount, GetCurrentLevelNr())) {
    *count += delta;
    SetSaveDirty();
  }
}

bool CGameData::IsBreakdownLevelRun()
{
  SLocationSave* block = m_pLocationData ? GetCurrentLocationSave() : nullptr;
  const int32_t* count = block ? LevelEntry(block->playCount, GetCurrentLevelNr()) : nullptr;
  // True for play counts 1, 5, 10, 15 and so on; 0 passes too, since 0 % 5 is 0.
  return count && (*count == 1 || *count % 5 == 0);
}

void CGameData::ResetLevelState()
{
  if (m_pRestaurantLoader)
    m_pRestaurantLoader->ResetFlags();
  if (m_pLocationData)
    m_pLocationData->ResetLevelState();
  if (m_pDialogManager)
    m_pDialogManager->RefreshLevelDialogs();
  if (m_pTasksManager)
    m_pTasksManager->ResetLevel();
}

} // namespace Ovenfly
