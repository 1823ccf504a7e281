// The interior-upgrade screen's pointer: touch and mouse presses on the
// interior items, and the camera's motion (drag and fling, edge scrolling and
// the wheel, the spring back into the soft range, the scripted move).
#include "Src/AppStates/ovLocationEnvironmentScreen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovDialogRenderer.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Interior/ovInfoBottom.h"
#include "Src/Game/ovEnvironmentData.h"
#include "Src/Game/ovEnvironmentItem.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovWheelInput.h"

namespace Ovenfly {
namespace {

using Ulmara::Vector2;

// Turns presses, drags, edge hovering and the wheel into item selection and scrolling of the
// interior. HandleInput offers the pointer to the HUD, tutorials, dialogs and upgrade strip, and
// what remains goes to the touch or the mouse handlers. These keep the pressed item in
// m_pCandidate until the release, and a press that becomes a drag clears it so that the release is
// no click. UpdateMotion then moves the camera once per frame according to m_eMotion. A positive
// ScrollBy step lowers the normalized position, which is why speeds toward larger positions are
// negated before the call.
constexpr float kMaxFlingSpeed = 2.8f;
constexpr float kMinInertiaSpeed = 0.5f;
constexpr float kTapDistance = 0.075f;
// Speed lost per second. A fling at the top speed of 2.8 falls to the minimum of 0.5 after about
// 0.66 seconds, (2.8 - 0.5) / 3.5.
constexpr float kInertiaBraking = 3.5f;
constexpr float kHoldTime = 0.1f;
constexpr float kTouchSpring = 0.5f;
constexpr float kMouseSpring = 0.25f;
// Compared with the step of one frame, not with a speed, so the point where the spring stops
// depends on the frame time.
constexpr float kSpringStop = 0.0001f;
constexpr float kAutoStop = 0.01f;
constexpr float kEdgeTopSpeed = 1.5f;
constexpr float kEdgeBraking = 6.0f;
constexpr float kWheelStep = 0.1f;
constexpr float kWheelFollow = 10.0f;

float LocationEnvironmentMotionSign(float value) { return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f; }

} // namespace

Vector2 CLocationEnvironmentScreen::CameraOffset() const
{
  const CEnvironmentData* interior = Interior();
  return interior ? Vector2{interior->m_fScroll, interior->m_fScrollY} : Vector2{};
}

bool CLocationEnvironmentScreen::IsUnder(CEnvironmentItem* item, const Vector2& point)
{
  return item->m_bEnabled && item->HitTest(point, CameraOffset());
}

// Does not look at m_bEnabled; the loop over the places in TouchPress tests that itself.
bool CLocationEnvironmentScreen::InPanelArea(CEnvironmentItem* item, const Vector2& point) const
{
  return item->GetPanel() && item->GetPanel()->Contains(point, CameraOffset());
}

// False only for an item whose panel is already in the Selected state; a tap on such an item goes
// to its buttons instead.
bool CLocationEnvironmentScreen::SelectsOnTap(const CEnvironmentItem* item)
{
  return !item->GetPanel() || item->GetPanel()->m_eState != CInfoBottom::Selected;
}

// Selected and resting panels stay as they are. A pressed panel first gets its look changed
// through ApplyLook, and then, like one in any other state, it starts to shrink.
void CLocationEnvironmentScreen::ResetPanelLook(CEnvironmentItem* item)
{
  CInfoBottom* panel = item->GetPanel();
  if (!panel || panel->m_eState == CInfoBottom::Selected || panel->m_eState == CInfoBottom::Rest)
    return;
  if (panel->m_eState == CInfoBottom::Pressed)
    panel->ApplyLook(true);
  panel->m_eState = CInfoBottom::Shrinking;
}

void CLocationEnvironmentScreen::Select(CEnvironmentItem* item)
{
  if (CEnvironmentData* interior = Interior())
    interior->SelectItem(item);
}

void CLocationEnvironmentScreen::Deselect()
{
  if (CEnvironmentData* interior = Interior())
    interior->DeselectItem();
}

// The variant for player input: it respects m_bDeselectAllowed on the selected item, while
// Deselect itself does not ask.
void CLocationEnvironmentScreen::DeselectOnInput()
{
  CEnvironmentData* interior = Interior();
  if (interior && interior->m_pSelected && !interior->m_pSelected->m_bDeselectAllowed)
    return;
  Deselect();
}

void CLocationEnvironmentScreen::HandleInput(float dt)
{
  if (m_bLoading)
    return;
  if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen(); loading && loading->IsShown())
    return;
  // Handled before the lock mode is read, so Escape reaches the dialogs in all lock modes.
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager(); dialogs && IsEscapePressed())
    dialogs->GoBack();
  TakeMouseInputMode();
  if (!g_bMouseInput)
    BeginTouchFrame();
  m_currentPointer = GetPointerPosition();
  Vector2 pressAt, releaseAt;
  const bool pressed = IsPointerPressed(pressAt);
  const bool released = IsPointerReleased(releaseAt);
  auto* hud = dynamic_cast<CHUD*>(m_pGameData->GetHUD());
  ITutorialsManager* tutorials = m_pGameData->GetTutorialsManager();
  // The HUD is asked first, and the tutorials only if it declines. A press taken by either ends
  // the whole call, so a release in the same frame is not handled.
  if (pressed && ((hud && hud->OnPointerDown(pressAt)) || (tutorials && tutorials->OnPointerDown(pressAt))))
    return;
  if (released) {
    // The tutorials hear the release but cannot take it, as their result is ignored; the HUD can.
    if (tutorials)
      tutorials->OnPointerUp(releaseAt);
    if (hud && hud->OnPointerUp(releaseAt))
      return;
  }
  const int lock = m_pGameData->m_iInputLockMode;
  auto* dialogs = dynamic_cast<CDialogManager*>(m_pGameData->GetDialogManager());
  CBaseDialogNode* top = dialogs && dialogs->GetRenderer() ? dialogs->GetRenderer()->GetTopDialog() : nullptr;
  // Lock mode 1 leaves the pointer to the top dialog alone, and the interior gets nothing even
  // when no dialog is there. Mode 0 does the same only while there is a top dialog.
  if (lock == 1 || (lock == 0 && top)) {
    if (top) {
      top->OnPointerMove(m_currentPointer);
      if (pressed)
        top->OnPointerDown(pressAt);
      if (released)
        top->OnPointerUp(releaseAt);
    }
    return;
  }
  IDialogManager* anyDialogs = m_pGameData->GetDialogManager();
  // Any lock value other than 0 and 1 ends here, with no receiver at all. A scripted move also
  // ignores presses until it has ended.
  if (lock != 0 || (anyDialogs && anyDialogs->HasOpenDialogs()) || m_eMotion == AutoMove)
    return;
  // The dialog's strip lies over the interior unless a tutorial leads.
  IEnvUpgradeDialog* strip = tutorials && tutorials->IsBlocking() ? nullptr : UpgradeDialog();
  // A press on the strip arms its button, so the release can fire it.
  if (pressed && strip && strip->IsUnder(pressAt)) {
    strip->OnPointerDown(pressAt);
  } else if (pressed) {
    if (g_bMouseInput)
      MousePress(pressAt);
    else
      TouchPress(pressAt);
  }
  if (released && !(strip && strip->OnPointerUp(releaseAt))) {
    if (g_bMouseInput)
      MouseRelease(releaseAt);
    else
      TouchRelease(releaseAt, dt);
  }
}

void CLocationEnvironmentScreen::TouchPress(const Vector2& point)
{
  CEnvironmentData* interior = Interior();
  if (!interior)
    return;
  CEnvironmentItem* selected = interior->m_pSelected;
  bool taken = false;
  if (selected && InPanelArea(selected, point)) {
    m_pCandidate = selected;
    // Only a button that takes the press keeps the selected item as candidate; otherwise the
    // search below starts afresh over all places.
    taken = selected->PressButtons(point, CameraOffset());
  }
  if (!taken) {
    m_pCandidate = nullptr;
    // Selection zones of all enabled items are tried before any panel area, so a zone wins over a
    // panel that belongs to an earlier item. Within each pass the first match in list order wins.
    for (const auto& item : interior->GetPlaces())
      if (item->m_bEnabled && item->HitSelectionZones(point, CameraOffset())) {
        m_pCandidate = item.get();
        break;
      }
    if (!m_pCandidate)
      for (const auto& item : interior->GetPlaces())
        if (item->m_bEnabled && InPanelArea(item.get(), point)) {
          m_pCandidate = item.get();
          break;
        }
  }
  m_bPressed = true;
  m_fTimeSincePress = 0.0f;
  m_pressPosition = m_previousPointer = m_currentPointer = point;
  // A new touch stops whatever motion was running, be it a fling or the spring back. The recorded
  // steps are cleared too, so a later fling is measured from this drag alone.
  m_eMotion = Still;
  std::fill(std::begin(m_afRecentSteps), std::end(m_afRecentSteps), 0.0f);
  m_fInertiaSpeed = 0.0f;
  m_bInertia = false;
}

void CLocationEnvironmentScreen::TouchRelease(const Vector2& point, float dt)
{
  if (!m_bPressed) {
    // Reached when the press was taken elsewhere, for example by the strip. With no candidate and
    // no drag, the mouse path only resets the panels.
    MouseRelease(point);
    return;
  }
  m_bPressed = false;
  if (m_eMotion == Dragging) {
    float sum = 0.0f;
    for (float step : m_afRecentSteps)
      sum += step;
    // The mean step divided by the frame time. Steps averaging 0.02 at a dt of 0.016 give 1.25;
    // averaging 0.05 they give 3.125, which is cut to 2.8. Slots a short drag never filled count
    // as zero and lower the result.
    const float speed = dt > 0.0f ? sum / float(kRecentSteps) / dt : 0.0f;
    m_fInertiaSpeed = std::clamp(speed, -kMaxFlingSpeed, kMaxFlingSpeed);
    m_bInertia = true;
    // Even a speed of zero goes through Inertia: MoveByTouch finds it below the minimum and
    // chooses Still or SpringBack.
    m_eMotion = Inertia;
  } else if (m_eMotion == Still) {
    if (!m_pCandidate)
      DeselectOnInput();
    else if (SelectsOnTap(m_pCandidate))
      Select(m_pCandidate);
    else
      m_pCandidate->ReleaseButtons(point, CameraOffset());
    m_pCandidate = nullptr;
  }
}

void CLocationEnvironmentScreen::MousePress(const Vector2& point)
{
  CEnvironmentData* interior = Interior();
  if (!interior)
    return;
  m_pCandidate = nullptr;
  CEnvironmentItem* selected = interior->m_pSelected;
  // The selected item's buttons come before list order, so an item earlier in the list cannot take
  // the press from them.
  if (selected && selected->PressButtons(point, CameraOffset()))
    m_pCandidate = selected;
  for (const auto& owned : interior->GetPlaces()) {
    CEnvironmentItem* item = owned.get();
    if (m_pCandidate) {
      ResetPanelLook(item);
    } else if (IsUnder(item, point)) {
      m_pCandidate = item;
      item->PressButtons(point, CameraOffset());
    }
  }
  if (selected && selected != m_pCandidate)
    DeselectOnInput();
  // The press may become a drag that pans the interior.
  m_bPressed = true;
  m_pressPosition = m_previousPointer = point;
  // Only an old drag is ended. Edge scrolling or a spring back goes on until the pointer has moved
  // far enough to start a new drag.
  if (m_eMotion == Dragging)
    m_eMotion = Still;
}

void CLocationEnvironmentScreen::DragWithMouse()
{
  CEnvironmentData* interior = Interior();
  if (!m_bPressed || !interior)
    return;
  if (m_eMotion != Dragging) {
    const float dx = m_currentPointer.x - m_pressPosition.x, dy = m_currentPointer.y - m_pressPosition.y;
    // Moving by 0.05 in both axes is a distance of about 0.071 and still a tap; 0.06 and 0.05 give
    // about 0.078 and start the drag.
    if (std::sqrt(dx * dx + dy * dy) < kTapDistance)
      return;
    // A drag is no tap: the pressed item gets no click.
    m_eMotion = Dragging;
    if (m_pCandidate)
      ResetPanelLook(m_pCandidate);
    m_pCandidate = nullptr;
    // ScrollAtEdges is not called during a drag, so speed left here would carry over into the next
    // edge scroll.
    m_fEdgeSpeed = m_fEdgeAcceleration = 0.0f;
  }
  interior->ScrollBy(m_currentPointer.x - m_previousPointer.x);
}

void CLocationEnvironmentScreen::MouseRelease(const Vector2& point)
{
  CEnvironmentData* interior = Interior();
  if (!interior)
    return;
  m_bPressed = false;
  if (m_eMotion == Dragging) {
    // A mouse drag ends without a fling: the view either stays or springs back if it was left in
    // the edge zone.
    m_eMotion = std::fabs(interior->GetNormalizedPosition()) >= interior->m_fHiddenStart ? SpringBack : Still;
    return;
  }
  CEnvironmentItem* selected = interior->m_pSelected;
  const auto& places = interior->GetPlaces();
  // The item was selected before the press, so there is nothing to select; its buttons fire only
  // if the pointer is still over it.
  if (m_pCandidate && m_pCandidate == selected) {
    if (IsUnder(selected, point))
      selected->ReleaseButtons(point, CameraOffset());
    return;
  }
  if (!m_pCandidate) {
    for (const auto& item : places)
      if (!(item.get() == selected && IsUnder(item.get(), point)))
        ResetPanelLook(item.get());
    return;
  }
  auto under = std::find_if(places.begin(), places.end(), [&](const auto& item) { return IsUnder(item.get(), point); });
  if (under == places.end())
    return;
  CEnvironmentItem* item = under->get();
  item->ReleaseButtons(point, CameraOffset());
  if (!SelectsOnTap(item))
    return;
  // Press and release must meet on the same item; pressing one and releasing over another selects
  // neither.
  if (item == m_pCandidate)
    Select(item);
  for (auto later = std::next(under); later != places.end(); ++later)
    ResetPanelLook(later->get());
}

void CLocationEnvironmentScreen::StartAutoMove(float target)
{
  CEnvironmentData* interior = Interior();
  m_fAutoTarget = target;
  m_eMotion = AutoMove;
  m_bAutoBraking = false;
  m_fAutoSpeed = 0.0f;
  m_bMoveTowardLarger = interior && interior->GetNormalizedPosition() < target;
  const float sign = m_bMoveTowardLarger ? 1.0f : -1.0f;
  m_fAutoAcceleration = 1.0f * sign;
  m_fAutoBrakeAcceleration = -3.0f * sign;
  // All three values take the sign of the direction, so a move toward smaller positions runs at -2
  // with a brake of +3. Top speed is reached after 2 seconds.
  m_fAutoTopSpeed = 2.0f * sign;
}

void CLocationEnvironmentScreen::UpdateMotion(float dt)
{
  CEnvironmentData* interior = Interior();
  // This test also covers the helpers below: all but DragWithMouse use Interior() without a test
  // of their own.
  if (!interior)
    return;
  if (m_eMotion == AutoMove) {
    MoveAutomatically(dt);
  } else {
    if (m_eMotion == SpringBack)
      ReturnIntoRange(dt);
    if (g_bMouseInput) {
      DragWithMouse();
      if (m_eMotion != Dragging)
        ScrollAtEdges(dt);
      FollowWheel(dt);
    } else {
      MoveByTouch(dt);
    }
  }
  interior->ApplyScroll(false);
}

void CLocationEnvironmentScreen::MoveAutomatically(float dt)
{
  CEnvironmentData* interior = Interior();
  m_fAutoSpeed += (m_bAutoBraking ? m_fAutoBrakeAcceleration : m_fAutoAcceleration) * dt;
  // Braking stops at zero instead of turning the move around.
  if (m_bMoveTowardLarger ? m_fAutoSpeed < 0.0f : m_fAutoSpeed > 0.0f)
    m_fAutoSpeed = 0.0f;
  if (m_bMoveTowardLarger ? m_fAutoSpeed > m_fAutoTopSpeed : m_fAutoSpeed < m_fAutoTopSpeed)
    m_fAutoSpeed = m_fAutoTopSpeed;
  interior->ScrollBy(-m_fAutoSpeed * dt);
  const float n = interior->GetNormalizedPosition();
  const bool outward = m_bMoveTowardLarger ? n > 0.0f : n < 0.0f;
  // Running into the edge zone ends the move early. The end event is sent here as well, so a
  // listener hears of the end whether or not the target was reached.
  if (outward && std::fabs(n) >= interior->m_fHiddenStart) {
    m_eMotion = SpringBack;
    m_pGameData->GetDispatcher()->Send(int(EUserEventType::EnvAutoMoveEnded));
    return;
  }
  // Passed means beyond the target in the direction of the move, so a move
  // between two negative positions does not brake at its start.
  if (m_bMoveTowardLarger ? n > m_fAutoTarget : n < m_fAutoTarget)
    m_bAutoBraking = true;
  // The braking flag is needed because a move also starts slowly: at a dt of 0.005 the first speed
  // is 0.005, already below the stop limit. As braking begins only past the target, the view comes
  // to rest beyond it.
  if (m_bAutoBraking && std::fabs(m_fAutoSpeed) < kAutoStop) {
    m_eMotion = Still;
    m_pGameData->GetDispatcher()->Send(int(EUserEventType::EnvAutoMoveEnded));
  }
}

void CLocationEnvironmentScreen::ReturnIntoRange(float dt)
{
  CEnvironmentData* interior = Interior();
  const float n = interior->GetNormalizedPosition();
  const float edge = interior->m_fHiddenStart;
  // An edge zone that only holds the ends leaves nothing to spring back from.
  float d = 0.0f;
  if (edge < 1.0f) {
    // How far the view is into the edge zone, from 0 to 1. With an edge of 0.8 and a position of
    // 0.9 it is 0.5; the sine gives 0.707, and the touch factor a speed of about 0.35. The pull
    // fades toward the edge, so the steps shrink until the stop test below ends the motion.
    const float overshoot = (std::clamp(std::fabs(n), edge, 1.0f) - edge) / (1.0f - edge);
    const float factor = g_bMouseInput ? kMouseSpring : kTouchSpring;
    d = LocationEnvironmentMotionSign(n) * std::sin(overshoot * std::numbers::pi_v<float> / 2.0f) * factor * dt;
  }
  interior->ScrollBy(d);
  if (std::fabs(d) < kSpringStop)
    m_eMotion = Still;
}

void CLocationEnvironmentScreen::ScrollAtEdges(float dt)
{
  CEnvironmentData* interior = Interior();
  const float width = m_fEdgeBandWidth;
  const float t = m_fAspectRatio > 0.0f ? m_currentPointer.x / m_fAspectRatio : 0.0f;
  const float limit = 1.0f - width;
  float depth = 0.0f;
  if (width > 0.0f && (t <= -limit || t >= limit) && m_currentPointer.y <= m_fEdgeBandTop) {
    // Zero at the band's inner border and 1 at the screen's side, negative on the left. With a
    // width of 0.1 and t at 0.95 the depth is 0.5, which asks for a speed of 0.75.
    depth = (t - std::clamp(t, -limit, limit)) / width;
    m_eMotion = EdgeScroll;
    m_bMoveTowardLarger = depth > 0.0f;
  } else if (m_eMotion == EdgeScroll) {
    m_eMotion = EdgeBrake;
  }
  const float speedFor = kEdgeTopSpeed * depth;
  const float brake = m_bMoveTowardLarger ? kEdgeBraking : -kEdgeBraking;
  if (m_eMotion == EdgeScroll) {
    // A previous depth of zero counts as the same side, so entering the band starts an
    // acceleration. A pointer that rests at one depth matches no branch below and keeps the
    // current mode.
    const bool sameSide = LocationEnvironmentMotionSign(depth) == LocationEnvironmentMotionSign(m_fPreviousEdgeDepth) || m_fPreviousEdgeDepth == 0.0f;
    if (speedFor == 0.0f) {
      m_bEdgeAccelerating = false;
      m_fEdgeAcceleration = brake;
    } else if (sameSide && std::fabs(depth) > std::fabs(m_fPreviousEdgeDepth)) {
      m_bEdgeAccelerating = true;
      // Using the wanted speed as the acceleration means that it takes about one second from rest
      // to reach it, whatever the depth.
      m_fEdgeAcceleration = speedFor;
    } else if (sameSide && std::fabs(depth) < std::fabs(m_fPreviousEdgeDepth)) {
      m_bEdgeAccelerating = false;
      m_fEdgeAcceleration = brake;
    }
    if (m_bEdgeAccelerating) {
      m_fEdgeSpeed += m_fEdgeAcceleration * dt;
      if ((speedFor < 0.0f && m_fEdgeSpeed < speedFor) || (speedFor > 0.0f && m_fEdgeSpeed > speedFor)) {
        m_fEdgeSpeed = speedFor;
        m_fEdgeAcceleration = 0.0f;
      }
      interior->ScrollBy(-(0.5f * m_fEdgeAcceleration * dt * dt + m_fEdgeSpeed * dt));
    } else {
      // Moving back toward the screen's middle slows at 6 per second, so a drop from 1.5 to 0.75
      // takes 0.125 seconds.
      m_fEdgeSpeed -= m_fEdgeAcceleration * dt;
      if ((speedFor < 0.0f && m_fEdgeSpeed > speedFor) || (speedFor > 0.0f && m_fEdgeSpeed < speedFor)) {
        m_fEdgeSpeed = speedFor;
        m_fEdgeAcceleration = 0.0f;
      }
      interior->ScrollBy(-(m_fEdgeSpeed * dt - 0.5f * m_fEdgeAcceleration * dt * dt));
    }
  } else if (m_eMotion == EdgeBrake) {
    m_fEdgeSpeed -= m_fEdgeAcceleration * dt;
    const bool stopped = m_bMoveTowardLarger ? m_fEdgeSpeed <= 0.0f : m_fEdgeSpeed >= 0.0f;
    // The acceleration last set serves as the brake. Once the wanted speed was reached it is zero
    // and could not slow anything, so the scroll is then stopped at once.
    if (stopped || std::fabs(m_fEdgeAcceleration) < 0.001f) {
      m_fEdgeSpeed = m_fEdgeAcceleration = 0.0f;
      if (std::fabs(interior->GetNormalizedPosition()) >= interior->m_fHiddenStart)
        m_eMotion = SpringBack;
    }
    interior->ScrollBy(-(m_fEdgeSpeed * dt - 0.5f * m_fEdgeAcceleration * dt * dt));
  }
  m_fPreviousEdgeDepth = depth;
  // Keeps speed from building up against the end of the interior, which would delay a scroll the
  // other way.
  if (interior->m_bAtScrollLimit)
    m_fEdgeSpeed = m_fEdgeAcceleration = 0.0f;
}

void CLocationEnvironmentScreen::FollowWheel(float dt)
{
  // The wheel turned over an open dialog is the dialog's, not the interior's.
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  // An open dialog only blocks new wheel turns; the distance still left to the old target is
  // scrolled to its end.
  const float amount = dialogs && dialogs->HasOpenDialogs() ? 0.0f : GetWheelAmount();
  if (amount != 0.0f)
    m_fWheelTarget += kWheelStep * amount;
  if (std::fabs(m_fWheelTarget - m_fWheelPosition) <= 0.001f)
    return;
  // Covers a share of the remaining way, so the view slows as it arrives. An amount of 2 puts the
  // target 0.2 ahead, and at a dt of 0.016 the first step is 0.032.
  const float step = (m_fWheelTarget - m_fWheelPosition) * kWheelFollow * dt;
  m_fWheelPosition += step;
  Interior()->ScrollBy(step);
}

void CLocationEnvironmentScreen::MoveByTouch(float dt)
{
  CEnvironmentData* interior = Interior();
  m_fTimeSincePress += dt;
  if (m_eMotion == Inertia) {
    const bool atEdge = std::fabs(interior->GetNormalizedPosition()) >= interior->m_fHiddenStart;
    if (atEdge)
      m_eMotion = SpringBack;
    if (std::fabs(m_fInertiaSpeed) < kMinInertiaSpeed) {
      m_fInertiaSpeed = 0.0f;
      m_bInertia = false;
      // Overrides the state set above for a slow fling, with the same choice at the edge; a fast
      // one that has reached the edge still takes its step below and springs back from the next
      // frame.
      m_eMotion = atEdge ? SpringBack : Still;
    } else {
      m_fInertiaSpeed -= kInertiaBraking * dt * LocationEnvironmentMotionSign(m_fInertiaSpeed);
      interior->ScrollBy(m_fInertiaSpeed * dt);
    }
  } else if (m_eMotion == Still && m_bPressed) {
    const float dx = m_currentPointer.x - m_pressPosition.x, dy = m_currentPointer.y - m_pressPosition.y;
    // Moving away before the hold time has passed is a plain drag: the candidate is dropped and
    // the selection stays as it was.
    if (std::sqrt(dx * dx + dy * dy) >= kTapDistance) {
      m_eMotion = Dragging;
      m_pCandidate = nullptr;
    } else if (m_fTimeSincePress > kHoldTime) {
      CEnvironmentItem* selected = interior->m_pSelected;
      if (selected && selected != m_pCandidate)
        DeselectOnInput();
      // A finger that rests longer than the hold time selects or deselects now, without waiting
      // for the release. The state becomes Dragging, so the release that follows is not taken as a
      // tap a second time.
      m_eMotion = Dragging;
      if (!m_pCandidate)
        DeselectOnInput();
      else if (SelectsOnTap(m_pCandidate))
        Select(m_pCandidate);
      m_pCandidate = nullptr;
    }
  } else if (m_eMotion == Dragging && m_bPressed) {
    const float step = m_currentPointer.x - m_previousPointer.x;
    interior->ScrollBy(step);
    // Shifts the steps up by one to free slot 0 for the newest, dropping the oldest. The ranges
    // overlap toward higher addresses, so the copy must run from the back.
    std::copy_backward(std::begin(m_afRecentSteps), std::end(m_afRecentSteps) - 1, std::end(m_afRecentSteps));
    m_afRecentSteps[0] = step;
  }
}

} // namespace Ovenfly
