#pragma once
#include "Src/Game/ovTimeValue.h"

namespace Ovenfly {

class CGameData;
class CEnvironmentItemData;
struct SEnvUpgrade;

// One interior item at one place of the interior screen: the level bought,
// the level that can be bought next and the timer of a running upgrade.
class CEnvironmentItem {
public:
  // A negative place is place 0.
  CEnvironmentItem(CGameData* game, CEnvironmentItemData* data, int place);

  // The description's level after the current one (level 1 when nothing is
  // bought); null at the last level.
  void RefreshLevel();
  // The running upgrade ends: the next level becomes current.
  void TakeNextLevel();
  // Starts the upgrade to the next level, ending whole seconds from now.
  void BeginUpgrade(float seconds);
  // A saved level and upgrade. An upgrade that starts after now (the clock
  // went back) runs its full length from now; true then, and the item needs
  // saving again.
  bool RestoreState(int level, const STimeValue& start, const STimeValue& end, bool upgrading);
  // The save index of the item's place.
  int GetSaveIndex() const;
  // Level number of the current level; 0 while nothing is bought.
  int GetLevelNumber() const;
  // The description's level of that number; null when it has none.
  SEnvUpgrade* FindLevel(int number) const;
  // 0 at the last level; otherwise the next level's last value of the bonus
  // minus the current level's values of it.
  float GetBonusIncrease(int kind) const;

  bool m_bFinishing = false;
  bool m_bUpgrading = false;
  int m_iPlace;
  CEnvironmentItemData* m_pData;            // not owned
  SEnvUpgrade* m_pCurrentLevel = nullptr;   // in the description
  SEnvUpgrade* m_pNextLevel = nullptr;      // in the description
  STimeValue m_start;
  STimeValue m_end;
  bool m_bEnabled = true;
  bool m_bSuspended = false;
  CGameData* m_pGameData; // not owned
};

} // namespace Ovenfly
