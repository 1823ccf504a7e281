#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Sound/ulSoundHandle.h"
#include "Framework/Core/ulValueTypes.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovInteriorUIParts.h"
#include "Src/Game/ovTimeValue.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CGameData;
class CEnvironmentItemData;
struct SEnvUpgrade;

// The layout objects an item shows at one upgrade level, with their extent.
struct SEnvLevelGroup {
  int level = 0;
  std::vector<Ulmara::Layout::IObject*> parts; // not owned
  float minX = 9.0f;
  float maxX = -9.0f;
};

// One interior item at one place of the interior screen: its pictures per
// level, the idle and playing cycle of its animations with the sound of the
// playing phase, its info panel, the timer of a running upgrade and the zones
// that select it.
class CEnvironmentItem {
public:
  using IObject = Ulmara::Layout::IObject;
  using Quad = std::array<Ulmara::Vector2, 4>;

  // A negative place is place 0.
  CEnvironmentItem(CGameData* game, CEnvironmentItemData* data, int place);
  ~CEnvironmentItem();
  CEnvironmentItem(const CEnvironmentItem&) = delete;
  CEnvironmentItem& operator=(const CEnvironmentItem&) = delete;

  // One object of the interior screen that names this item and place.
  void AddLayoutObject(IObject* object);
  // The description's level after the current one (level 1 when nothing is
  // bought, null at the last level); replays the default animation and
  // shows the prices.
  void RefreshLevel();
  // A paid upgrade settled without the completion events: the next level
  // becomes current.
  void TakeNextLevel();
  // Starts the upgrade to the next level, ending whole seconds from now.
  void BeginUpgrade(float seconds);
  // The upgrade ends: events 48 and 39, tasks and achievements told.
  void CompleteUpgrade();
  // A saved level and upgrade. An upgrade that starts after now (the clock
  // went back) runs its full length from now; true then, and the item needs
  // saving again.
  bool RestoreState(int level, const STimeValue& start, const STimeValue& end, bool upgrading);

  // "<name>_lvl<n>_<suffix>", "<name>_lvl<n>_Idle" with an idle cycle, else
  // "<name>_lvl<n>"; n is the level shown, 1 to 3.
  std::string AnimationName(const char* suffix) const;
  void PlayAnimation(const char* suffix);
  void ApplyLevelAlpha();
  // The item is on screen when its panel or shown level overlaps the view.
  void UpdateVisibility(float scroll);
  void Update(float dt, float scroll);
  void RequestResources();
  void ReleaseResources();
  void ShowSelected();
  void HideSelected();
  bool HitTest(const Ulmara::Vector2& point, const Ulmara::Vector2& offset);
  bool HitSelectionZones(const Ulmara::Vector2& point, const Ulmara::Vector2& offset) const;
  bool IsPanelSelected() const;
  bool PressButtons(const Ulmara::Vector2& point, const Ulmara::Vector2& offset);
  bool ReleaseButtons(const Ulmara::Vector2& point, const Ulmara::Vector2& offset);
  void RestartUpgradeEffects();
  // After a dialog closed: the music ducks again while the sound plays.
  void ReapplyMusicDucking();
  // The loop-complete listener of the Spine animations.
  void OnLoopComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);

  // The save index of the item's place.
  int GetSaveIndex() const;
  // Level number of the current level; 0 while nothing is bought.
  int GetLevelNumber() const;
  // The level whose pictures show: the coming one while upgrading.
  int GetDisplayedLevel() const;
  // The description's level of that number; null when it has none.
  SEnvUpgrade* FindLevel(int number) const;
  // 0 at the last level; otherwise the next level's last value of the bonus
  // minus the current level's values of it.
  float GetBonusIncrease(int kind) const;
  const char* GetName() const;
  // Null without the game's interior parts or before the layout gave one.
  IItemPanel* GetItemPanel() const { return m_pPanel.get(); }
  CInfoBottom* GetPanel() const { return m_pPanel ? m_pPanel->AsInfoBottom() : nullptr; }

  bool m_bFinishing = false;
  bool m_bSoundPlaying = false;
  bool m_bUpgrading = false;
  int m_iPlace;
  CEnvironmentItemData* m_pData;            // not owned
  SEnvUpgrade* m_pCurrentLevel = nullptr;   // in the description
  SEnvUpgrade* m_pNextLevel = nullptr;      // in the description
  STimeValue m_start;
  STimeValue m_end;
  STimeValue m_lastTick;
  STimeValue m_now;
  bool m_bEnabled = true;
  // A tutorial may keep the item selected.
  bool m_bDeselectAllowed = true;
  bool m_bActivePhase = false;
  bool m_bKeepProgress = false;
  bool m_bResourcesRequested = false;
  bool m_bSuspended = false;
  bool m_bOnScreen = true;
  float m_fKeepTime = 0.0f;
  int m_iActiveTime = -1; // loops of the playing phase
  int m_iIdleTime = -1;   // loops of the idle phase
  int m_iLoopCount = 0;
  CGameData* m_pGameData; // not owned
  SEnvLevelGroup m_levelGroups[3];
  // Sound objects with their "EnvItemUpgrade" level (-1: any).
  std::vector<std::pair<IObject*, int>> m_sounds;
  std::vector<IObject*> m_spines;
  Ulmara::SSoundHandle m_hSound;
  bool m_bSoundStarted = false;
  std::vector<IObject*> m_requested;
  std::vector<IObject*> m_upgradeEffects;
  std::vector<Quad> m_selectionZones;
  float m_fMinX = 9.0f; // the panel's extent
  float m_fMaxX = -9.0f;
  std::string m_sAnimation; // the name last played

private:
  // The music fades back to full and the sound stops.
  void EndActivePhase(bool immediately);
  void PrepareActivePhase();
  void PlaySound();
  void StopSound();
  SEnvLevelGroup& DisplayedGroup();
  void RequestObject(IObject* object);
  void Send(int id);

  std::unique_ptr<IItemPanel> m_pPanel;
};

} // namespace Ovenfly
