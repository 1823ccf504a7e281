// The kitchen-upgrade list's scrolling (wheel, marker, finger, fling, rubber
// band, spring and the automatic slide), its pointer input and the machine
// switch.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Dialogs/Upgrade/ovApparatusRow.h"
#include "Src/Dialogs/Upgrade/ovSpecialOfferRow.h"
#include "Src/Dialogs/Upgrade/ovUpgradeDialog.h"
#include "Src/Dialogs/HUD/ovShopButton.h"
#include "Src/Dialogs/HUD/ovUpgradesButton.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovWheelInput.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"

namespace Ovenfly {

namespace {

// A slide whose whole distance is shorter than this ends at once, which also keeps UpdateScroll
// from dividing by a distance near zero.
constexpr float kSlideEndTolerance = 0.001f;
// An eased value approaches its target by shrinking steps, so being this close counts as having
// arrived.
constexpr float kMarkerCatchUp = 0.0001f;
constexpr float kScrollSoundStep = 0.06f;
constexpr float kScrollSoundDistance = 0.3f;

bool Inside(const Vector2& point, const Vector2& center, const Vector2& size)
{
  return std::fabs(point.x - center.x) <= size.x / 2 && std::fabs(point.y - center.y) <= size.y / 2;
}

} // namespace

void CUpgradeDialog::SetListGeometry(float pitch, float visibleHeight, float topMargin, const Vector2& center,
                                     const Vector2& size)
{
  // The lower bounds protect later divisions: PlaceRowButtons divides by the pitch and Fraction by
  // the visible height.
  m_fPitch = std::max(pitch, 0.001f);
  m_fVisibleHeight = std::max(visibleHeight, 0.001f);
  m_fTopMargin = topMargin;
  m_listCenter = center;
  m_listSize = size;
  // Y grows upwards, so the first row sits half a pitch below the list's top edge and later rows
  // have smaller y. With center.y 0, size.y 300 and pitch 100 the rows rest at 100, 0 and -100.
  m_firstRowCenter = {center.x, center.y + size.y / 2 - m_fPitch / 2};
  for (size_t i = 0; i < m_rows.size(); ++i)
    m_rows[i]->m_fBaseY = m_firstRowCenter.y - float(i) * m_fPitch;
  LayoutRows();
}

void CUpgradeDialog::SetMarkerGeometry(float trackEnd, float trackLength, const Vector2& center, const Vector2& size)
{
  // The track end is the marker's y at fraction 0; the marker moves down from there by up to the
  // track length as the list scrolls.
  m_fTrackEnd = trackEnd;
  m_fTrackLength = trackLength;
  m_markerCenter = center;
  m_markerSize = size;
  RefreshMarker();
}

void CUpgradeDialog::SetSwitchGeometry(float left, float width, const Vector2& touchCenter, const Vector2& touchSize)
{
  m_fSwitchLeft = left;
  m_fSwitchWidth = width;
  m_switchTouchCenter = touchCenter;
  m_switchTouchSize = touchSize;
}

bool CUpgradeDialog::InList(const Vector2& point) const
{
  // The geometry is stored without the dialog's offset, so the offset is taken off the point
  // before comparing.
  return Inside({point.x - m_offset.x, point.y - m_offset.y}, m_listCenter, m_listSize);
}

bool CUpgradeDialog::InSwitch(const Vector2& point) const
{
  return Inside({point.x - m_offset.x, point.y - m_offset.y}, m_switchTouchCenter, m_switchTouchSize);
}

bool CUpgradeDialog::OnMarker(const Vector2& point) const
{
  return m_fTrackLength > 0.0f &&
         Inside({point.x - m_offset.x, point.y - m_offset.y}, {m_markerCenter.x, m_fMarkerY}, m_markerSize);
}

// Scroll position as a share of the scroll length, 0 to 1 between the ends. Past an end the excess
// is measured in visible heights instead. With scroll length 400 and visible height 300, a scroll
// of 200 gives 0.5, -30 gives -0.1 and 460 gives 1.2.
float CUpgradeDialog::Fraction() const
{
  const bool scrolls = int(m_rows.size()) > kVisibleRows && m_fScrollLength > 0.0f;
  // A list that fits has no range to scroll through, so any value other than 0 means it is
  // displaced.
  if (!scrolls)
    return m_fScroll / m_fVisibleHeight;
  if (m_fScroll < 0.0f)
    return m_fScroll / m_fVisibleHeight;
  if (m_fScroll > m_fScrollLength)
    return (m_fScroll - m_fScrollLength) / m_fVisibleHeight + 1.0f;
  return m_fScroll / m_fScrollLength;
}

// Past an end the list follows the finger less the further it is out.
float CUpgradeDialog::Resistance(bool byRowCount) const
{
  const float f = Fraction();
  // Dragging passes true, so a short list resists in both directions from its rest position. A
  // fling passes false and then meets resistance only below 0 or above 1. Each formula gives 1 at
  // the end itself, so the list does not jerk when it crosses it.
  if (byRowCount && int(m_rows.size()) <= kVisibleRows)
    return 1.0f / (kRubberConstant * std::fabs(f) + 1.0f);
  if (f > 1.0f)
    return 1.0f / (kRubberConstant * (f - 1.0f) + 1.0f);
  if (f < 0.0f)
    return 1.0f / (kRubberConstant * std::fabs(f) + 1.0f);
  return 1.0f;
}

void CUpgradeDialog::RefreshMarker()
{
  // The clamp holds the marker at the end of its track while the list itself is pulled past its
  // end.
  m_fMarkerY = m_fTrackEnd - std::clamp(Fraction(), 0.0f, 1.0f) * m_fTrackLength;
}

void CUpgradeDialog::PlaceRowButtons()
{
  // Rounding down matters for negative scrolls: with pitch 100, a scroll of -30 gives -1, where a
  // plain cast would give 0. A scroll of 250 gives 2.
  const int first = int(std::floor(m_fScroll / m_fPitch));
  for (size_t i = 0; i < m_rows.size(); ++i) {
    CRow& row = *m_rows[i];
    // The range includes both ends, one row more than kVisibleRows, because a partly scrolled list
    // shows a piece of a row at the top and at the bottom.
    row.m_bVisible = int(i) >= first && int(i) <= first + kVisibleRows;
    if (CUpgradesButton* button = row.m_pButton.get()) {
      const Vector2 at{m_offset.x, m_offset.y + m_fScroll};
      button->ApplyOffset(at);
      button->SetPosition(at);
      button->RecalculateHitBox();
    }
  }
  RefreshMarker();
}

// Finds the visible row whose band, half a pitch either side of its scrolled centre, holds the
// point. Rows with a disabled button are passed over; rows without a button can be hit. Depends on
// the visibility flags last set by PlaceRowButtons.
CRow* CUpgradeDialog::RowUnder(const Vector2& point, bool asTap)
{
  if (!InList(point))
    return nullptr;
  for (const auto& row : m_rows) {
    const float y = m_offset.y + row->m_fBaseY + m_fScroll;
    if (row->m_bVisible && std::fabs(point.y - y) <= m_fPitch / 2 &&
        (!row->m_pButton || row->m_pButton->m_bInputEnabled)) {
      if (asTap)
        SelectRow(row.get(), true);
      return row.get();
    }
  }
  return nullptr;
}

void CUpgradeDialog::ScrollToRow(const char* name)
{
  const int count = int(m_rows.size());
  // A null or unknown name leaves the index at the row count, so the slide then heads for the end
  // of the list.
  int index = count;
  for (int i = 0; i < count; ++i)
    if (name && m_rows[size_t(i)]->GetName() == name) {
      index = i + 1;
      break;
    }
  float target = 0.0f;
  // The index counts from 1. The target is the bottom edge of the row two further on, or of the
  // last row, so the wanted row has neighbours below it. With 10 rows, pitch 100, margin 20 and
  // visible height 300, the third row gives 520 and so a scroll of 220. The first two rows scroll
  // to the top.
  if (index >= 3)
    target = float(index < count - 2 ? index + 2 : count) * m_fPitch + m_fTopMargin;
  target = target < m_fVisibleHeight ? 0.0f : target - m_fVisibleHeight;
  m_fSlideStart = m_fScroll;
  m_fSlideDistance = target - m_fScroll;
  m_fSlideElapsed = 0.0f;
  m_iScrollState = Sliding;
}

void CUpgradeDialog::EndSlide()
{
  // The state leaves Sliding before the event is posted, since the pointer handlers refuse input
  // during a slide.
  m_iScrollState = Idle;
  Post(int(EUserEventType::KitchenUpgradeAutoSlideEnded));
}

void CUpgradeDialog::UpdateScroll(const Vector2& point, float dt)
{
  const bool touch = !g_bMouseInput;
  const bool many = int(m_rows.size()) > kVisibleRows;
  switch (m_iScrollState) {
  case MarkerDrag: {
    // The grab distance recorded at the press is added back, so the marker keeps its place
    // relative to the pointer.
    const float target = std::clamp(m_pointer.y - m_offset.y + m_fMarkerGrab, m_fTrackEnd - m_fTrackLength, m_fTrackEnd);
    // Capping the factor at 1 keeps a long frame from overshooting the target.
    m_fPointerSmoothedY += (target - m_fPointerSmoothedY) * std::min(1.0f, kSmoothing * dt);
    m_fMarkerY = std::clamp(m_fPointerSmoothedY, m_fTrackEnd - m_fTrackLength, m_fTrackEnd);
    // Turns the marker's y back into a fraction: with track end 200 and length 100, y 150 gives
    // 0.5.
    const float f = m_fTrackLength > 0.0f ? -(m_fMarkerY - m_fTrackEnd) / m_fTrackLength : 0.0f;
    m_fScroll = m_fScrollLength * f;
    // After the release the drag goes on until the smoothed position has caught up, so the list
    // does not stop short.
    if (m_bReleased && std::fabs(m_fPointerSmoothedY - target) <= kMarkerCatchUp) {
      m_iScrollState = Idle;
      m_bReleased = false;
    }
    break;
  }
  case Idle:
    if (!m_bTouchHeld)
      break;
    m_fHoldTime += dt;
    // A drag needs both enough movement in this frame and enough distance from the press.
    // Scrolling begins with the next frame's movement, so the list does not jump by the distance
    // already covered.
    if (std::hypot(point.x - m_prevPoint.x, point.y - m_prevPoint.y) >= kDragStartMove &&
        std::hypot(point.x - m_pressPoint.x, point.y - m_pressPoint.y) > kDragStartDistance) {
      m_fSpringSpeed = 0.0f;
      m_iScrollState = ListDrag;
    } else if (m_fHoldTime > kTapHoldTime) {
      m_fSpringSpeed = 0.0f;
      if (std::hypot(point.x - m_pressPoint.x, point.y - m_pressPoint.y) > kDragStartDistance)
        m_iScrollState = ListDrag;
      RowUnder(point, true);
      // Without a drag the hold ends here. Clearing the flag keeps the release from tapping the
      // row a second time and lets Settle act again.
      m_bTouchHeld = m_iScrollState == ListDrag;
    }
    break;
  case ListDrag:
    if (!touch)
      break;
    // The latest frame's finger speed is kept as the fling speed for the release; a zero-length
    // frame leaves the previous value.
    if (dt > 0.0f)
      m_fFlingSpeed = (point.y - m_prevPoint.y) / dt;
    m_fScroll += (point.y - m_prevPoint.y) * Resistance(true);
    break;
  case Flinging: {
    if (!touch)
      break;
    // A frame's slowing can step over the stop band; crossing it stops.
    const float before = m_fFlingSpeed;
    if (before > kStopSpeed)
      m_fFlingSpeed -= kFlingDeceleration * dt;
    else if (before < -kStopSpeed)
      m_fFlingSpeed += kFlingDeceleration * dt;
    // A speed already inside the band also ends the fling, because the second test holds for it.
    // Settle, called next in Update, then starts a spring back if the list stopped past an end.
    if ((before > kStopSpeed) ? m_fFlingSpeed <= kStopSpeed : m_fFlingSpeed >= -kStopSpeed) {
      m_fFlingSpeed = 0.0f;
      m_iScrollState = Idle;
    } else {
      m_fScroll += m_fFlingSpeed * dt * Resistance(false);
    }
    break;
  }
  case SpringBack: {
    // The displacement is signed, positive past the far end, and the movement is subtracted, so
    // the list is pulled back from either side.
    const float a = kSpringConstant * m_fDisplacement;
    m_fSpringSpeed += a * dt;
    m_fScroll -= 0.5f * a * dt * dt + m_fSpringSpeed * dt;
    const float f = Fraction();
    if (many) {
      // The first step that lands inside the range ends the spring, and the scroll snaps to the
      // end it came from. A fraction of 0.02 becomes scroll 0, and 0.98 becomes the full scroll
      // length.
      if (f >= 0.0f && f <= 1.0f) {
        m_fScroll = f < 0.5f ? 0.0f : m_fScrollLength;
        m_iScrollState = Idle;
        m_fSpringSpeed = 0.0f;
      } else {
        m_fDisplacement = f < 0.0f ? m_fScroll : m_fScroll - m_fScrollLength;
      }
    } else if ((f > 0.0f) != (m_fPrevFraction > 0.0f) || f == 0.0f) {
      // A short list rests at 0 only. A change of sign since the previous frame's fraction means
      // the step crossed 0.
      m_fScroll = m_fDisplacement = m_fSpringSpeed = 0.0f;
      m_iScrollState = Idle;
    } else {
      m_fDisplacement = m_fScroll;
    }
    break;
  }
  case Sliding: {
    // A slide pauses here, without ending, while scrolling is disabled.
    if (!m_bScrollEnabled)
      break;
    // A list already in place still ends its slide through EndSlide, so the event is posted in
    // this case too.
    if (std::fabs(m_fSlideDistance) < kSlideEndTolerance) {
      EndSlide();
      break;
    }
    m_fSlideElapsed += kSlideSpeed * dt;
    // Elapsed is a distance covered at constant speed, so longer slides take longer. The sine then
    // starts fast and eases out: with distance -200 and elapsed 100, t is 0.5 and the list has
    // moved about -141.
    const float t = std::fabs(m_fSlideElapsed / m_fSlideDistance);
    if (t > 1.0f) {
      m_fScroll = m_fSlideStart + m_fSlideDistance;
      EndSlide();
    } else {
      m_fScroll = m_fSlideStart + m_fSlideDistance * std::clamp(std::sin(t * std::numbers::pi_v<float> / 2), 0.0f, 1.0f);
    }
    break;
  }
  default: break;
  }
}

// Starts the spring when nothing else is moving the list and it lies outside its range. A finger
// still held on the list postpones this, and drags, flings and slides are left alone.
void CUpgradeDialog::Settle()
{
  if (m_iScrollState != Idle && m_iScrollState != MarkerDrag)
    return;
  if (m_iScrollState == Idle && m_bTouchHeld)
    return;
  const float f = Fraction();
  if (int(m_rows.size()) > kVisibleRows) {
    if (f < 0.0f || f > 1.0f) {
      m_iScrollState = SpringBack;
      m_fDisplacement = f < 0.0f ? m_fScroll : m_fScroll - m_fScrollLength;
    }
  } else if (f != 0.0f) {
    m_iScrollState = SpringBack;
    m_fDisplacement = m_fScroll;
  }
}

// The order matters. Wheel and state machine move the scroll, Settle may start a spring, and only
// then are the fraction and the buttons refreshed. The previous point is stored after
// UpdateScroll, which measures the frame's movement against it.
void CUpgradeDialog::Update(float dt)
{
  UpdatePending();
  const Vector2 point = m_pointer;
  const bool many = int(m_rows.size()) > kVisibleRows;
  if (g_bMouseInput && many && m_bScrollEnabled && m_fScrollLength > 0.0f) {
    // Wheel values are kept in marker track units; without a track the visible height stands in,
    // so the wheel still works.
    const float track = m_fTrackLength > 0.0f ? m_fTrackLength : m_fVisibleHeight;
    const float w = GetWheelAmount();
    // Equal target and smoothed values mean no glide is running, so the glide restarts from the
    // current scroll, which other input may have changed. With scroll 100, length 400 and track
    // 200 it starts at 50. A further turn during a glide only shifts the target.
    if (InList(point) && w != 0.0f && m_iScrollState == Idle) {
      // The wheel moves the marker; the list follows it.
      if (m_fWheelTarget == m_fWheelSmoothed)
        m_fWheelTarget = m_fWheelSmoothed = m_fScroll * track / m_fScrollLength;
      m_fWheelTarget = std::clamp(m_fWheelTarget - kWheelFactor * w, 0.0f, track);
    }
    if (m_iScrollState == Idle && m_fWheelTarget != m_fWheelSmoothed) {
      m_fWheelSmoothed += (m_fWheelTarget - m_fWheelSmoothed) * std::min(1.0f, kSmoothing * dt);
      if (std::fabs(m_fWheelTarget - m_fWheelSmoothed) <= kMarkerCatchUp)
        m_fWheelSmoothed = m_fWheelTarget;
      // The inverse conversion: 80 on a track of 200 with scroll length 400 gives scroll 160. The
      // clamp keeps the wheel from pulling the list past an end.
      m_fScroll = std::clamp(m_fWheelSmoothed, 0.0f, track) * m_fScrollLength / track;
    }
  }
  UpdateScroll(point, dt);
  Settle();
  m_fPrevFraction = Fraction();
  PlaceRowButtons();
  m_prevPoint = point;
  for (const auto& row : m_rows)
    if (row->m_pButton)
      row->m_pButton->Update(dt);
  if (m_pShopButton)
    m_pShopButton->Update(dt);
  if (m_pSelected) {
    m_pSelected->UpdateTimer();
    if (m_pSelected->GetKind() == CRow::KIND_SPECIAL_OFFER) {
      // An expired offer shows zeros rather than negative parts. 3725 seconds reads 01:02:05.
      const int left = std::max(0, m_pSelected->GetRemainingSeconds());
      std::string time;
      FormatString(time, "%02d:%02d:%02d", left / 3600, left / 60 % 60, left % 60);
      SetDetailText("Text_Timer", time, -1, -1);
    }
  }
  // Each frame adds at most one step, so a sudden jump counts little and the sound needs several
  // frames of movement. Movements in opposite directions cancel out.
  m_fScrollSoundAccumulator += std::clamp(m_fScroll - m_fLastScroll, -kScrollSoundStep, kScrollSoundStep);
  m_fLastScroll = m_fScroll;
  if (std::fabs(m_fScrollSoundAccumulator) > kScrollSoundDistance) {
    PlaySound(Sound_Scroll);
    m_fScrollSoundAccumulator = 0.0f;
  }
}

// ---- pointer ----

bool CUpgradeDialog::OnPointerDown(const Vector2& point)
{
  if (m_iScrollState == Sliding || IsPurchasePending())
    return false;
  m_pressPoint = m_pointer = point;
  bool taken = false;
  if (m_bSwitchEnabled && m_bSwitchShown && InSwitch(point)) {
    m_bSliderHeld = true;
    m_bSwitchedDuringHold = false;
    taken = true;
  } else if (!g_bMouseInput) {
    // With scrolling disabled a touch cannot become a drag, so the row is selected on the press.
    // Otherwise the selection waits for a long hold or the release.
    if (InList(point) && !m_bScrollEnabled) {
      taken = RowUnder(point, true) != nullptr;
    } else if (InList(point)) {
      m_bTouchHeld = true;
      m_fHoldTime = m_fFlingSpeed = 0.0f;
      // A press catches a running fling or spring. Setting the previous point to the press keeps
      // the next frame from measuring a leap from an older position.
      m_iScrollState = Idle;
      m_prevPoint = point;
      taken = true;
    } else {
      taken = CBaseDialogNode::OnPointerDown(point) || (m_pShopButton && m_pShopButton->OnPointerDown(point));
    }
  } else if (InList(point) && RowUnder(point, true)) {
    taken = true;
  } else if (CBaseDialogNode::OnPointerDown(point) || (m_pShopButton && m_pShopButton->OnPointerDown(point))) {
    taken = true;
  } else if (int(m_rows.size()) > kVisibleRows && m_bScrollEnabled && OnMarker(point)) {
    m_iScrollState = MarkerDrag;
    m_fMarkerGrab = m_fMarkerY - (point.y - m_offset.y);
    m_fPointerSmoothedY = m_fMarkerY;
    taken = true;
  }
  // A mouse release sets this flag even when no marker was dragged; left set, it could end a new
  // marker drag in its first frame.
  if (taken)
    m_bReleased = false;
  return taken;
}

bool CUpgradeDialog::OnPointerMove(const Vector2& point)
{
  if (m_iScrollState == Sliding)
    return false;
  // Update reads this stored point, so drags advance once per frame however many move events
  // arrive.
  m_pointer = point;
  bool taken = false;
  if (g_bMouseInput) {
    taken = CBaseDialogNode::OnPointerMove(point);
    if (m_pShopButton && m_pShopButton->OnPointerMove(point))
      taken = true;
  }
  if (!m_bSliderHeld)
    return taken;
  // Leaving the switch area drops the hold, so a release afterwards does not count as a click.
  if (!InSwitch(point)) {
    m_bSliderHeld = false;
    return taken;
  }
  auto* row = dynamic_cast<CApparatusRow*>(m_pSelected);
  const float knob = row ? row->m_fSwitch : 0.0f;
  const float x = point.x - m_offset.x;
  const float middle = m_fSwitchLeft + m_fSwitchWidth / 2;
  // Dragging past the middle, away from the knob's present side, flips the switch, at most once
  // per hold. With left 100 and width 60 the middle is 130.
  const bool fromLeft = knob < 0.5f && x > middle;
  const bool fromRight = knob >= 0.5f && x < middle;
  if (!m_bSwitchedDuringHold && (fromLeft || fromRight))
    SwitchFromSlider(fromLeft);
  return true;
}

void CUpgradeDialog::SwitchFromSlider(bool on)
{
  SetSwitch(m_bSwitchShown, on);
  m_bSwitchedDuringHold = true;
  RefreshDetails();
  Post(int(EUserEventType::ApparatusSwitch));
}

// A click flips the switch only when knob and bar agree on its present side; a selection that is
// not an apparatus row counts as left.
void CUpgradeDialog::ToggleSwitchByClick()
{
  auto* row = dynamic_cast<CApparatusRow*>(m_pSelected);
  const bool left = !row || row->m_fSwitch < 0.5f;
  if (left && !m_bSwitchBarShown)
    SwitchFromSlider(true);
  else if (!left && m_bSwitchBarShown)
    SwitchFromSlider(false);
}

bool CUpgradeDialog::OnPointerUp(const Vector2& point)
{
  if (m_iScrollState == Sliding)
    return false;
  bool taken = CBaseDialogNode::OnPointerUp(point);
  if (m_pShopButton && m_pShopButton->OnPointerUp(point)) {
    m_pShopButton->InvokeCallback();
    taken = true;
  }
  if (g_bMouseInput) {
    // For the mouse this only records the release; UpdateScroll finishes the marker drag once the
    // marker has caught up.
    m_bReleased = true;
  } else {
    if (m_iScrollState == ListDrag) {
      m_fFlingSpeed = std::clamp(m_fFlingSpeed, -kMaxFlingSpeed, kMaxFlingSpeed);
      m_iScrollState = Flinging;
    } else if (m_iScrollState == Idle && m_bTouchHeld) {
      // RowUnder stands first in the condition so that the tap selects its row even when something
      // else already took the release.
      taken = RowUnder(point, true) != nullptr || taken;
    }
    m_bTouchHeld = false;
  }
  if (m_bSliderHeld) {
    m_bSliderHeld = false;
    if (!m_bSwitchedDuringHold && InSwitch(point))
      ToggleSwitchByClick();
    taken = true;
  }
  return taken;
}

// ---- the switch ----

void CUpgradeDialog::SetSwitch(bool shown, bool on)
{
  m_bSwitchShown = shown;
  ShowDetail("Switch_Slider_Part", shown, -1, -1);
  const bool held = m_bSliderHeld || m_bSwitchedDuringHold;
  ShowDetail("Switch_Slider", shown && !held, -1, -1);
  ShowDetail("Switch_Slider_Selected", shown && held, -1, -1);
  auto* row = dynamic_cast<CApparatusRow*>(m_pSelected);
  // Only an owned machine is really switched. The mode changes and resources are loaded just when
  // the wanted state differs from the present one, so a repeated call with the same state skips
  // that work.
  if (row && row->HasOwnedMachine()) {
    CApparatus* apparatus = row->Apparatus();
    SAutomaticPart* part = apparatus ? apparatus->GetAutomaticPart() : nullptr;
    auto* machine = part ? dynamic_cast<SAutomaticMachine*>(part->machine) : nullptr;
    if (machine && row->IsMachineSwitchedOn() != on) {
      machine->SwitchAutomaticMode(on);
      if (!on && m_pOwner)
        m_pOwner->RestoreBrokenAppliances();
      RequestRestaurantResources();
      LoadRequestedResourcesNow();
    }
    row->m_fSwitch = on ? 1.0f : 0.0f;
  } else if (row) {
    // Without an owned machine the knob stays at the left whatever was asked for.
    row->m_fSwitch = 0.0f;
  }
  m_bSwitchBarShown = shown && on;
  ShowDetail("Switch_Slider_Bar_Middle", m_bSwitchBarShown, -1, -1);
  PlaceRowButtons();
}

} // namespace Ovenfly
