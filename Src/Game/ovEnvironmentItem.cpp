#include "Src/Game/ovEnvironmentItem.h"

#include "Src/Game/ovEnvironmentData.h"

namespace Ovenfly {
namespace {

bool Earlier(const STimeValue& a, const STimeValue& b)
{
  return a.seconds != b.seconds ? a.seconds < b.seconds : a.microseconds < b.microseconds;
}

} // namespace

CEnvironmentItem::CEnvironmentItem(CGameData* game, CEnvironmentItemData* data, int place)
    : m_iPlace(place < 0 ? 0 : place), m_pData(data), m_pGameData(game)
{
}

SEnvUpgrade* CEnvironmentItem::FindLevel(int number) const
{
  if (!m_pData)
    return nullptr;
  for (SEnvUpgrade& level : m_pData->m_upgrades)
    if (level.level == number)
      return &level;
  return nullptr;
}

int CEnvironmentItem::GetLevelNumber() const { return m_pCurrentLevel ? m_pCurrentLevel->level : 0; }

void CEnvironmentItem::RefreshLevel() { m_pNextLevel = FindLevel(GetLevelNumber() + 1); }

void CEnvironmentItem::TakeNextLevel()
{
  m_bUpgrading = m_bFinishing = false;
  m_start = m_end = STimeValue();
  if (!m_pNextLevel)
    return;
  m_pCurrentLevel = m_pNextLevel;
  RefreshLevel();
}

void CEnvironmentItem::BeginUpgrade(float seconds)
{
  m_start.SetToGameTime();
  m_end = m_start;
  m_end.seconds += int32_t(seconds);
  m_bUpgrading = true;
}

bool CEnvironmentItem::RestoreState(int level, const STimeValue& start, const STimeValue& end, bool upgrading)
{
  if (SEnvUpgrade* saved = FindLevel(level))
    m_pCurrentLevel = saved;
  RefreshLevel();
  if (!upgrading || start.seconds <= 0 || end.seconds <= 0 || !Earlier(start, end)) {
    m_start = m_end = STimeValue();
    m_bUpgrading = m_bFinishing = false;
    return false;
  }
  m_bUpgrading = true;
  STimeValue now;
  now.SetToGameTime();
  if (Earlier(now, start)) {
    m_start = now;
    m_end = STimeValue{now.seconds + (end.seconds - start.seconds), 0};
    return true;
  }
  m_start = start;
  m_end = end;
  return false;
}

int CEnvironmentItem::GetSaveIndex() const
{
  const int first = m_pData ? m_pData->m_iSaveIndex : 0;
  return m_iPlace >= 1 ? first + m_iPlace - 1 : first;
}

float CEnvironmentItem::GetBonusIncrease(int kind) const
{
  if (!m_pNextLevel)
    return 0.0f;
  float increase = 0.0f;
  for (const SEnvBonus& bonus : m_pNextLevel->bonuses)
    if (bonus.kind == kind)
      increase = bonus.value;
  if (m_pCurrentLevel)
    for (const SEnvBonus& bonus : m_pCurrentLevel->bonuses)
      if (bonus.kind == kind)
        increase -= bonus.value;
  return increase;
}

} // namespace Ovenfly
