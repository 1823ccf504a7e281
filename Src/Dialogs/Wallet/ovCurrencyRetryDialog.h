#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovCurrencyDialogHooks.h"
#include "Src/Dialogs/Kit/ovPhraseFormat.h"
#include "Src/Dialogs/Wallet/ovCurrencyVerdictDialog.h"

namespace Ovenfly {

// A verdict whose button waits for the wallet's problem to go away: a tap
// re-arms the wallet's queue and either closes the dialog or shows the
// spinner for a while, the text sliding aside; every second after a tap the
// problem is tested again and the dialog closes once it is gone.
class CCurrencyRetryDialog : public CCurrencyVerdictDialog,
                             public Ulmara::IEventHandler,
                             public ICurrencyRetryDialog {
public:
  static constexpr float kWaitTime = 7.0f;
  static constexpr float kSlideTime = 0.3f;
  static constexpr float kRetryPeriod = 1.0f;
  static constexpr float kQueueDelay = 1.0f;

  CCurrencyRetryDialog(const char* layoutName, int kind, CGameData* gameData);
  ~CCurrencyRetryDialog() override;

  bool BuildFromLayout() override;
  bool OnPointerUp(const Vector2& point) override;
  void OnShow() override;
  void OnClosed() override;
  void Update(float seconds) override;
  void Clear() override;
  void OnEvent(const Ulmara::SEvent* event) override;
  // The button retries rather than goes back: Escape closes the dialog.
  CButtonNode* GetBackButton() override { return nullptr; }

  // The support code of the last failed request, printed into the
  // "Support_Code" text's own text; -1 prints nothing.
  void SetSupportCode(int code) override;
  // Takes the callback; the previous one is deleted.
  void SetRetryCallback(ButtonCallback* callback) override;

  // What tests read.
  bool IsWaiting() const { return m_bWaiting; }
  float GetWaitTimer() const { return m_fWaitTimer; }
  float GetSlideTime() const { return m_fSlideTime; }
  float GetRetryCheck() const { return m_fRetryCheck; }
  int GetSpinnerAlpha() const { return m_iSpinnerAlpha; }
  IObject* GetSpinner() const { return m_pSpinner; }
  IObject* GetMovingText() const { return m_pMovingText; }
  IObject* GetSupportCodeText() const { return m_pSupportCode; }
  bool HasRetryCallback() const { return m_pRetry != nullptr; }

protected:
  // Whether the wallet's problem has gone.
  virtual bool IsProblemGone() = 0;
  // Whether the waiting state may start and end now.
  virtual bool WaitsNow() { return true; }
  // Dialog 84 stays above this one.
  virtual bool KeepsPrivacyOnTop() const { return true; }
  // A "UI_Currency" role other than the moving text and its points.
  virtual void BindRole(IObject*, const char*) {}
  // The tap, after the button took it.
  virtual void OnRetryTap();
  // Before the retry check starts after a tap that found the problem.
  virtual void BeforeRetryCheck() {}
  // The problem is gone: the dialog closes.
  virtual void OnProblemGone(bool tapped);

  void BindObject(IObject* object) override;
  // The "Support_Code" text: its own text becomes the format.
  void BindSupportCode(IObject* object);
  void EnterWaiting();
  void ArmRetryCheck() { m_fRetryCheck = kRetryPeriod; }
  // The check armed and, when it may, the waiting state entered.
  void StartRetryCheck();
  void RunRetryCallback();
  std::unique_ptr<ButtonCallback> TakeRetryCallback() { return std::move(m_pRetry); }

private:
  void LeaveWaiting();
  void Slide(float seconds);

  IObject* m_pSpinner = nullptr;     // the layout's
  IObject* m_pMovingText = nullptr;  // the layout's
  IObject* m_pSupportCode = nullptr; // the layout's
  Vector2 m_origTextPos{0.0f, 0.0f};
  Vector2 m_movedTextPos{0.0f, 0.0f};
  Vector2 m_supportOffset{0.0f, 0.0f};
  CPhraseFormat m_supportFormat;
  int m_iSupportCode = 0;
  bool m_bWaiting = false;
  bool m_bHandlerAdded = false;
  float m_fWaitTimer = kWaitTime;
  float m_fSlideTime = kSlideTime;
  float m_fRetryCheck = 0.0f;
  int m_iSpinnerAlpha = 0;
  std::unique_ptr<ButtonCallback> m_pRetry;
};

} // namespace Ovenfly
