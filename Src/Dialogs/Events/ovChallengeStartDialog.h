#pragma once
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Events/ovChallengeDialogBase.h"
#include "Src/Dialogs/Kit/ovCurrencyDialogHooks.h"
#include "Src/Dialogs/Kit/ovPhraseFormat.h"

namespace Ovenfly {

// The offer to take part in a restaurant challenge: its price, reward and
// restaurant, a countdown to the window's end, a participate and a close
// button, and an error view for failed content downloads. Joining pays the
// price, opens the first challenge level and enters the restaurant.
class CChallengeStartDialog : public CChallengeDialogBase, public Ulmara::IEventHandler, public IBusyDialog {
public:
  static constexpr const char* kLayoutName = "ChallengeParticipation";

  explicit CChallengeStartDialog(CGameData* gameData);
  ~CChallengeStartDialog() override;

  void OnEvent(const Ulmara::SEvent* event) override;
  bool OnPointerUp(const Vector2& point) override;
  void Render() override;
  void OnClosed() override;
  void Update(float dt) override;
  void Clear() override;
  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;

  // Runs the affordability test: the participate button shows set 1 when
  // the price can be paid, else set 2.
  bool TestAffordable();
  // (hours, minutes, seconds) of the time left; false when none is left.
  static bool SplitTimeLeft(int64_t seconds, int& hours, int& minutes, int& secs);

  // While its download view shows, the wallet's dialogs wait.
  bool IsBusy() const override;

  CButtonNode* GetParticipateButton() const { return m_pParticipate; }
  CButtonNode* GetCloseButton() const { return m_pClose; }
  IObject* GetCountdownText() const { return m_pCountdown; }

protected:
  bool ShowsRestaurantObjects() const override { return false; }

private:
  void Sort(IObject* object);
  void ShowAmount(IObject* object, int amount);
  void RefreshCountdown();
  void Join();
  void EnterRestaurant();
  void ShowError(const char* name);
  void Subscribe(bool on);

  CButtonNode* m_pClose = nullptr;       // owned by the base's list
  CButtonNode* m_pParticipate = nullptr; // owned by the base's list
  IObject* m_pCountdown = nullptr;       // the layout's
  CPhraseFormat m_countdownFormat; // read in the current language at each tick
  float m_fCountdownTimer = 0.0f;
  IObject* m_pFailureSprite = nullptr; // the layout's
  std::vector<IObject*> m_view, m_failed, m_downloading;
  bool m_bSubscribed = false;
};

} // namespace Ovenfly
