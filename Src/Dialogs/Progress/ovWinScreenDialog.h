#pragma once
#include <vector>

#include "Src/Dialogs/Progress/ovResultScreenDialog.h"

namespace Ulmara {
class CSpineAnimation;
}

namespace Ovenfly {

// The result screen of a won level: pays the income and a reached bonus
// at show, reveals the stars one after another, counts the earnings, tips
// and bonus up, opens the safe of a bonus level and may ask once, after a
// fifth level, for a rating in the store.
class CWinScreenDialog : public CResultScreenDialog {
public:
  static constexpr const char* kLayoutName = "WinScreen";
  static constexpr const char* kNoBonusLayoutName = "WinScreenNoBonus";
  static constexpr const char* kChallengeLayoutName = "ChallengeWinScreen";
  // The level whose screen has no bonus part when it pays none.
  static constexpr int kNoBonusLevel = 40;
  static constexpr float kStarInterval = 1.1f;
  static constexpr int kStars = 3;

  explicit CWinScreenDialog(CGameData* gameData);
  ~CWinScreenDialog() override;

  // Set by the level before it opens the screen.
  void SetResult(int stars, bool bonusReached, bool restaurantCompleted);

  void Load(int step) override;
  bool BuildFromLayout() override;
  void OnOpen() override;
  void OnShow() override;
  void Update(float dt) override;
  void ForgetOwnParts() override;

  // What tests read.
  int GetStars() const { return m_iStars; }
  bool IsBonusReached() const { return m_bBonusReached; }
  bool IsRestaurantCompleted() const { return m_bRestaurantCompleted; }
  bool IsRevealingStars() const { return m_bRevealingStars; }
  bool IsRateUsPending() const { return m_bRateUsPending; }
  IObject* GetStarEffect(int index) const { return m_pStars[index]; }
  bool UsesNoBonusLayout() const { return m_bNoBonusLayout; }

protected:
  bool AddOwnPart(IObject* object, const std::string& part, const std::string& state) override;
  bool IsHelpButtonOffered() const override { return !m_bChallenge && !m_bNoBonusLayout; }

private:
  // Outside a challenge and not level 40 without a bonus.
  bool HasBonusPart() const { return !m_bChallenge && !m_bNoBonusLayout; }
  void ChooseContinueTarget();
  void ShowSafe(bool open);
  void ShowBonusParts(int nextBonusLevel);
  void DecideRateUs();
  void AskForRating();
  void RevealStars(float dt);
  void OpenSafe(float dt);
  Ulmara::CSpineAnimation* SafeAnimation() const;

  int m_iStars = 0;
  bool m_bBonusReached = false;
  bool m_bRestaurantCompleted = false;
  bool m_bNoBonusLayout = false;
  bool m_bRevealingStars = false;
  bool m_bSafeSoundPlayed = false;
  bool m_bRateUsPending = false;
  int m_iBonus = 0;
  float m_fStarTime = 0.0f;
  float m_starTimers[kStars + 1] = {};
  // Into the loaded layout; forgotten with it.
  IObject* m_pStars[kStars] = {};
  IObject* m_pBalanceEffect = nullptr;
  IObject* m_pLockEffect = nullptr;
  IObject* m_pGlitterEffect = nullptr;
  IObject* m_pSafe = nullptr;
  IObject* m_pBonusCoins = nullptr;
  IObject* m_pHelpPicture = nullptr;
  std::vector<IObject*> m_bonusReachedParts;
  std::vector<IObject*> m_otherBonusParts;
};

} // namespace Ovenfly
