/*
 * Runs the cycle of tap, test, wait and retest for the wallet dialogs. OnPointerUp passes a tap to
 * OnRetryTap, which closes at once if the problem is gone and otherwise arms the retest and starts
 * waiting. Update then drives three independent timers, for the wait, the slide and the retest.
 * Subclasses supply the test and may replace the steps around it. From building until closing the
 * dialog also listens for other dialogs loading or closing, to stay in front of them.
 */
#include "Src/Dialogs/Wallet/ovCurrencyRetryDialog.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/CriticalSection.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr size_t kSupportCodeLength = 63;

} // namespace

CCurrencyRetryDialog::CCurrencyRetryDialog(const char* layoutName, int kind, CGameData* gameData)
  : CCurrencyVerdictDialog(layoutName, kind, gameData)
{
}

CCurrencyRetryDialog::~CCurrencyRetryDialog()
{
  // Covers a dialog destroyed without OnClosed; the flag prevents a second removal.
  if (m_bHandlerAdded && m_pDispatcher) {
    Platform::System::CriticalSectionLock lock(Ulmara::GetDispatcherLock());
    m_pDispatcher->RemoveHandler(this);
  }
}

bool CCurrencyRetryDialog::BuildFromLayout()
{
  if (!CCurrencyVerdictDialog::BuildFromLayout())
    return false;
  // The flag keeps a repeated build from registering the handlers twice.
  if (m_pDispatcher && !m_bHandlerAdded) {
    Platform::System::CriticalSectionLock lock(Ulmara::GetDispatcherLock());
    m_pDispatcher->AddHandler(this, int(EUserEventType::DialogLoaded));
    m_pDispatcher->AddHandler(this, int(EUserEventType::DialogClosed));
    m_bHandlerAdded = true;
  }
  return true;
}

void CCurrencyRetryDialog::BindObject(IObject* object)
{
  if (object->GetTypeID() == L::OBJECT_SPINEANIM) {
    m_pSpinner = object;
    if (auto* spine = dynamic_cast<L::CSpineAnimObject*>(object))
      if (Ulmara::CSpineAnimation* animation = spine->GetAnimation())
        animation->SetAnimation("animation", true, 0);
    // The spinner's animation is set looping now, but it stays hidden until EnterWaiting shows it.
    object->SetVisible(false);
    return;
  }
  const char* role = GetPropertyUICurrency(object);
  if (Is(role, "OrigTextPos"))
    m_origTextPos = object->GetPosition();
  else if (Is(role, "MovedTextPos"))
    m_movedTextPos = object->GetPosition();
  else if (Is(role, "MovingText"))
    m_pMovingText = object;
  else if (*role)
    BindRole(object, role);
}

void CCurrencyRetryDialog::SetSupportCode(int code)
{
  // The code is stored even before its text exists; BindSupportCode prints it later.
  m_iSupportCode = code;
  if (!m_pSupportCode || m_supportFormat.IsEmpty())
    return;
  // 0 is no failure at all (a dialog opened before any, or for a passive
  // account, whose failures are not reported): nothing a player could quote.
  std::string text = code <= 0 ? std::string() : FormatNumbers(m_supportFormat.Get().c_str(), {code});
  if (text.size() > kSupportCodeLength)
    text.resize(kSupportCodeLength);
  SetPlainText(m_pSupportCode, text.c_str());
}

void CCurrencyRetryDialog::BindSupportCode(IObject* object)
{
  m_pSupportCode = object;
  // The format must be taken before SetSupportCode overwrites the object's text.
  m_supportFormat.Take(object);
  SetSupportCode(m_iSupportCode);
}

void CCurrencyRetryDialog::SetRetryCallback(ButtonCallback* callback) { m_pRetry.reset(callback); }

void CCurrencyRetryDialog::RunRetryCallback()
{
  if (m_pRetry)
    m_pRetry->Invoke();
}

bool CCurrencyRetryDialog::OnPointerUp(const Vector2& point)
{
  if (!TakeButtonTap(point))
    return false;
  OnRetryTap();
  return true;
}

void CCurrencyRetryDialog::OnRetryTap()
{
  // Sending is allowed again before the test, so the queue can move even if this tap does not
  // close the dialog.
  GetWalletHost().SetSendingAllowed(true);
  GetWalletHost().SetQueueDelay(kQueueDelay);
  if (IsProblemGone()) {
    OnProblemGone(true);
    return;
  }
  BeforeRetryCheck();
  StartRetryCheck();
}

void CCurrencyRetryDialog::StartRetryCheck()
{
  // Armed whether or not waiting starts, so a dialog without a spinner still retests.
  ArmRetryCheck();
  if (WaitsNow())
    EnterWaiting();
}

void CCurrencyRetryDialog::OnProblemGone(bool) { Close(true); }

void CCurrencyRetryDialog::EnterWaiting()
{
  // Without a spinner there is nothing to wait with.
  if (!m_pSpinner)
    return;
  m_bWaiting = true;
  m_fWaitTimer = kWaitTime;
  m_pSpinner->SetVisible(true);
  if (m_pOwner)
    m_pOwner->SetUIActive(false);
  // Resetting the slide time restarts the slide in Update; a value of kSlideTime means no slide is
  // running.
  m_fSlideTime = 0.0f;
}

void CCurrencyRetryDialog::LeaveWaiting()
{
  m_bWaiting = false;
  m_fWaitTimer = kWaitTime;
  if (m_pOwner)
    m_pOwner->SetUIActive(true);
  m_fSlideTime = 0.0f;
}

void CCurrencyRetryDialog::Update(float seconds)
{
  if (m_bWaiting) {
    if (m_pSpinner)
      m_pSpinner->Tick(seconds);
    m_fWaitTimer -= seconds;
    // The wait can outlast its timer for as long as WaitsNow refuses.
    if (m_fWaitTimer <= 0.0f && WaitsNow())
      LeaveWaiting(); // the spinner stays for the fade
  }
  if (m_fSlideTime < kSlideTime)
    Slide(seconds);
  // Zero means not armed, so no retest runs before the first tap. Afterwards the timer rearms
  // itself on every expiry.
  if (m_fRetryCheck > 0.0f) {
    m_fRetryCheck -= seconds;
    if (m_fRetryCheck <= 0.0f) {
      m_fRetryCheck = kRetryPeriod;
      if (IsProblemGone())
        OnProblemGone(false);
    }
  }
}

void CCurrencyRetryDialog::Slide(float seconds)
{
  m_fSlideTime = std::min(m_fSlideTime + seconds, kSlideTime);
  // The spinner is hidden only when the slide out has finished, so its fade can be seen.
  if (m_fSlideTime >= kSlideTime && m_pSpinner)
    m_pSpinner->SetVisible(m_bWaiting);
  // The sine eases the slide out. Halfway, at 0.15 of 0.3 seconds, k is about 0.707, so the
  // spinner's alpha is 180 when waiting begins and 74 when it ends.
  const float k = std::sin(m_fSlideTime / kSlideTime * std::numbers::pi_v<float> / 2.0f);
  const Vector2 from = m_bWaiting ? m_movedTextPos : m_origTextPos;
  const Vector2 to = m_bWaiting ? m_origTextPos : m_movedTextPos;
  const float alphaFrom = m_bWaiting ? 0.0f : 255.0f;
  const float alphaTo = m_bWaiting ? 255.0f : 0.0f;
  m_iSpinnerAlpha = std::clamp(int(alphaFrom + (alphaTo - alphaFrom) * k), 0, 255);
  if (m_pSpinner)
    m_pSpinner->SetAlphaI(uint8_t(m_iSpinnerAlpha));
  if (!m_pMovingText)
    return;
  const Vector2 at{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
  m_pMovingText->SetPosition(at);
  if (m_pSupportCode)
    m_pSupportCode->SetPosition({at.x + m_supportOffset.x, at.y + m_supportOffset.y});
}

void CCurrencyRetryDialog::OnShow()
{
  CCurrencyVerdictDialog::OnShow();
  if (m_pSupportCode && m_pMovingText) {
    const Vector2 code = m_pSupportCode->GetPosition();
    const Vector2 text = m_pMovingText->GetPosition();
    // Measured before any slide moves the text, so Slide can keep the support code at its layout
    // distance.
    m_supportOffset = {code.x - text.x, code.y - text.y};
  }
}

void CCurrencyRetryDialog::OnClosed()
{
  if (m_bWaiting)
    LeaveWaiting();
  // The UI is made active even if no wait was running, so closing cannot leave it blocked.
  if (m_pOwner)
    m_pOwner->SetUIActive(true);
  RestoreHud(true);
  if (m_bHandlerAdded && m_pDispatcher) {
    Platform::System::CriticalSectionLock lock(Ulmara::GetDispatcherLock());
    m_pDispatcher->RemoveHandler(this);
    m_bHandlerAdded = false;
  }
  m_pRetry.reset();
}

void CCurrencyRetryDialog::Clear()
{
  CCurrencyVerdictDialog::Clear();
  m_pSpinner = m_pMovingText = m_pSupportCode = nullptr;
  m_supportFormat.Clear();
  m_origTextPos = m_movedTextPos = m_supportOffset = {0.0f, 0.0f};
  m_bWaiting = false;
  m_fWaitTimer = kWaitTime;
  // A full slide time marks the slide as finished, so a rebuilt dialog does not start by sliding.
  // The support code number is not reset here and is printed again when its text is bound.
  m_fSlideTime = kSlideTime;
  m_fRetryCheck = 0.0f;
  m_iSpinnerAlpha = 0;
}

void CCurrencyRetryDialog::OnEvent(const Ulmara::SEvent* event)
{
  if (!event || (event->id != int(EUserEventType::DialogLoaded) && event->id != int(EUserEventType::DialogClosed)))
    return;
  auto* dialogs = m_pOwner ? dynamic_cast<CDialogManager*>(m_pOwner->GetDialogManager()) : nullptr;
  if (!dialogs)
    return;
  // The order decides the stacking: the privacy dialog is raised second and so ends up above this
  // one.
  dialogs->BringDialogToFront(m_iKind);
  if (KeepsPrivacyOnTop())
    dialogs->BringDialogToFront(EDialogID::PrivacyPolicy);
}

} // namespace Ovenfly
