#pragma once
#include "Src/Dialogs/Events/ovChallengeDialogBase.h"

namespace Ovenfly {

// The end of a restaurant challenge: the reward when every challenge level
// was played, else the consolation (once in all), else nothing; one button
// claims it and tells the wallet server.
class CChallengeRewardDialog : public CChallengeDialogBase {
public:
  static constexpr const char* kLayoutName = "ChallengeReward";
  // Above this many coins the display counts up in larger steps.
  static constexpr int kLargeReward = 15000;
  static constexpr int kLargeCountStep = 500;
  static constexpr int kCountStep = 170;

  explicit CChallengeRewardDialog(CGameData* gameData);

  bool OnPointerUp(const Vector2& point) override;
  void Clear() override;
  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;
  void OnShow() override;

  bool IsWon() const { return m_bWon; }
  bool IsConsolation() const { return m_bConsolation; }
  int GetCoins() const { return m_iCoins; }
  int GetGems() const { return m_iGems; }
  CButtonNode* GetOkButton() const { return m_pOk; }

protected:
  bool ShowsRestaurantObjects() const override { return true; }

private:
  void DecideOutcome();
  void Sort(IObject* object);
  void Grant();
  // Off the restaurant maps the display shows the result look.
  void ShowResultLook();

  bool m_bWon = false;
  bool m_bConsolation = false;
  int m_iCoins = -1;
  int m_iGems = -1;
  CButtonNode* m_pOk = nullptr; // owned by the base's list
};

} // namespace Ovenfly
