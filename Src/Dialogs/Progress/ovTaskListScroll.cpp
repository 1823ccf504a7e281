// The task list's scrolling, reveal and collapse, run by its Update.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Src/Dialogs/Progress/ovTaskListDialog.h"
#include "Src/Dialogs/Kit/ovScrollInertia.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovWheelInput.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Managers/ovTask.h"
#include "Src/Managers/ovTasksManager.h"

namespace Ovenfly {
namespace {

using TaskListScrollRow = STaskListRow;

// How far a touch must travel from its press point before the list starts to drag.
constexpr float kDragStart = 0.03f;
constexpr float kSettleDistance = 0.0001f;
constexpr float kVisibleMargin = 0.1f;

} // namespace

// Runs from 0 to 1 within the scroll range; beyond either end the overshoot is added in content
// heights. With maximum 0.5 and height 1, offset 0.6 gives 1.1. A list too short to scroll has no
// range, so its whole offset counts as overshoot.
float CTaskListDialog::Fraction() const
{
  const float height = m_fContentHeight > 0.0f ? m_fContentHeight : 1.0f;
  if (int(m_rows.size()) <= kRowsWithoutScrolling || m_fMaximum <= 0.0f)
    return m_fOffset / height;
  if (m_fOffset < 0.0f)
    return m_fOffset / height;
  if (m_fOffset > m_fMaximum)
    return 1.0f + (m_fOffset - m_fMaximum) / height;
  return m_fOffset / m_fMaximum;
}

float CTaskListDialog::Rubber() const
{
  if (int(m_rows.size()) <= kRowsWithoutScrolling)
    return 1.0f / (m_fDragResistance * std::fabs(m_fFraction) + 1.0f);
  if (m_fFraction > 1.0f)
    return 1.0f / (m_fDragResistance * (m_fFraction - 1.0f) + 1.0f);
  if (m_fFraction < 0.0f)
    return 1.0f / (m_fDragResistance * std::fabs(m_fFraction) + 1.0f);
  return 1.0f;
}

// The marker goes down from its start as the fraction grows and stops at its ends during
// overshoot. m_sliderAt remembers the last place because the array can only be moved by a
// difference.
void CTaskListDialog::PlaceSlider()
{
  Vector2 at{m_markerStart.x, m_markerStart.y - m_fTravel * m_fFraction};
  if (m_fFraction < 0.0f)
    at = m_markerStart;
  else if (m_fFraction > 1.0f)
    at = m_markerEnd;
  if (m_pSlider)
    m_pSlider->MoveBy({at.x - m_sliderAt.x, at.y - m_sliderAt.y});
  m_sliderAt = at;
}

// Chooses what follows a finished movement: a spring back from the overshoot, or rest. The spring
// distance is signed, negative above the start of the list.
void CTaskListDialog::Settle()
{
  m_fFraction = Fraction();
  if (int(m_rows.size()) > kRowsWithoutScrolling) {
    if (m_fFraction < 0.0f) {
      m_iMode = SpringBack;
      m_fSpringDistance = m_fOffset;
    } else if (m_fFraction > 1.0f) {
      m_iMode = SpringBack;
      m_fSpringDistance = m_fOffset - m_fMaximum;
    } else {
      m_iMode = Idle;
    }
    return;
  }
  m_iMode = m_fOffset != 0.0f ? SpringBack : Idle;
  m_fSpringDistance = m_fOffset;
}

// The wheel moves a target and the list glides after it, covering 30% of the remaining way in a
// tick of 0.02 s at rate 15. The pointer must be over the content to change the target, but the
// glide goes on without it.
void CTaskListDialog::Wheel(float dt)
{
  if (m_iMode == Idle && InContentField(m_pointer)) {
    const float amount = GetWheelAmount();
    if (amount != 0.0f)
      m_fWheelTarget = std::clamp(m_fWheelTarget - m_fWheelStep * amount, 0.0f, std::max(0.0f, m_fMaximum));
  }
  if (m_iMode != Idle)
    return;
  const float step = (m_fWheelTarget - m_fWheelPosition) * m_fFollowRate * dt;
  // Once the target is reached the offset is left alone, so other code can set it.
  if (step == 0.0f)
    return;
  m_fWheelPosition += step;
  m_fOffset = std::clamp(m_fWheelPosition, 0.0f, std::max(0.0f, m_fMaximum));
  m_fFraction = Fraction();
  PlaceSlider();
}

void CTaskListDialog::Scroll(float dt)
{
  const float y = m_smoothed.y;
  switch (m_iMode) {
  case Idle:
    // The current y becomes the reference, so the distance spent on crossing the threshold does
    // not make the list jump.
    if (!g_bMouseInput && m_bPointerPressed &&
        std::hypot(m_smoothed.x - m_press.x, m_smoothed.y - m_press.y) > kDragStart) {
      m_iMode = Drag;
      m_fPointerY = y;
    }
    break;
  case Drag: {
    const float step = y - m_fPointerY;
    m_fPointerY = y;
    // While a row button is held the list stands still. The steps add up with their sign, so a
    // finger trembling back and forth does not reach the cancel distance.
    if (m_pPressedRowButton) {
      m_fPressDrag += step;
      if (std::fabs(m_fPressDrag) > m_fPressCancel) {
        // A drag, not a tap: the button lets go without its click.
        m_pPressedRowButton->SetState(m_pPressedRowButton->m_baseState);
        if (g_pPressedButton == m_pPressedRowButton)
          g_pPressedButton = nullptr;
        m_pPressedRowButton = nullptr;
      }
      break;
    }
    m_fRubber = Rubber();
    // Refreshed on each drag tick because Fling starts from this speed.
    m_fSpeed = m_pointerMotion ? m_pointerMotion().y : 0.0f;
    m_fOffset += m_fRubber * step;
    m_fCollapseOffset += step;
    m_fFraction = Fraction();
    PlaceSlider();
    break;
  }
  case Fling: {
    // Friction takes a fixed amount per second and stops at zero, so it cannot reverse the motion:
    // at 0.02 s ticks, speed 1 drops by 0.14 each time and is gone on the eighth.
    const float slowdown = m_fFriction * dt;
    m_fSpeed = m_fSpeed > 0.0f ? std::max(0.0f, m_fSpeed - slowdown) : std::min(0.0f, m_fSpeed + slowdown);
    if (std::fabs(m_fSpeed) > m_fStopSpeed) {
      m_fRubber = Rubber();
      m_fOffset += m_fRubber * m_fSpeed * dt;
      m_fFraction = Fraction();
      PlaceSlider();
    } else {
      m_fSpeed = 0.0f;
      Settle();
    }
    break;
  }
  // The pull grows with the distance from the end, and the speed builds up over ticks until
  // arrival resets it.
  case SpringBack: {
    const float acceleration = m_fSpring * m_fSpringDistance;
    m_fSpringSpeed += acceleration * dt;
    m_fOffset -= 0.5f * acceleration * dt * dt + m_fSpringSpeed * dt;
    m_fPrevFraction = m_fFraction;
    m_fFraction = Fraction();
    if (int(m_rows.size()) > kRowsWithoutScrolling) {
      // Being back in range means the spring has arrived, so the list snaps to the nearer end:
      // from 1.02 to 0.98 lands on the maximum. The offset is set first because the next line
      // overwrites the fraction it reads.
      if (m_fFraction >= 0.0f && m_fFraction <= 1.0f) {
        m_fOffset = m_fFraction < 0.5f ? 0.0f : m_fMaximum;
        m_fFraction = m_fFraction < 0.5f ? 0.0f : 1.0f;
        m_iMode = Idle;
        m_fSpringSpeed = 0.0f;
      } else {
        m_fSpringDistance = m_fFraction < 0.0f ? m_fOffset : m_fOffset - m_fMaximum;
      }
    } else if ((m_fFraction > 0.0f) != (m_fPrevFraction > 0.0f) || m_fFraction == 0.0f ||
               (m_fFraction < 0.0f) != (m_fPrevFraction < 0.0f)) {
      m_fOffset = m_fSpringDistance = m_fFraction = 0.0f;
      m_iMode = Idle;
      m_fSpringSpeed = 0.0f;
    }
    PlaceSlider();
    break;
  }
  // The grab delta keeps the marker from jumping under the pointer, and m_offset is removed
  // because the marker's ends are kept without it. With the start at 0.8 and travel 0.6, a marker
  // at 0.5 gives fraction 0.5.
  case MarkerDrag: {
    const float sliderY =
        std::clamp(std::clamp(y, m_fLimitLow, m_fLimitHigh) - m_fGrabDelta - m_offset.y, m_markerEnd.y, m_markerStart.y);
    m_fFraction = m_fTravel != 0.0f ? (m_markerStart.y - sliderY) / m_fTravel : 0.0f;
    m_fOffset = m_fMaximum * m_fFraction;
    // Keeps the wheel in step; otherwise its glide would pull the list to an old target once the
    // mode is Idle.
    m_fWheelPosition = m_fWheelTarget = m_fOffset;
    PlaceSlider();
    // After a release the marker still finishes its way to the pointer, which Update holds fixed
    // meanwhile.
    if (m_bMouseReleasePending && std::fabs(m_smoothed.y - m_pointer.y) < kSettleDistance) {
      m_iMode = Idle;
      m_bMouseReleasePending = false;
    }
    break;
  }
  default:
    break;
  }
}

// Classes rows by their places before any collapse shift. The claimed row keeps its last class.
// With top 0.8 and pitch 0.2, a centre at 0.75 spans 0.65 to 0.85 and is CutAbove.
void CTaskListDialog::ComputeVisibility()
{
  const float top = m_contentHigh.y;
  const float bottom = m_contentLow.y;
  for (size_t n = 0; n < m_rows.size(); ++n) {
    if (m_bClaimRunning && int(n) + 1 == m_iClaimedRow)
      continue;
    const float centre = m_fRowY - float(n) * m_fPitch + m_fOffset + m_offset.y;
    const float rowTop = centre + 0.5f * m_fPitch;
    const float rowBottom = centre - 0.5f * m_fPitch;
    int& visibility = m_rows[n]->visibility;
    if (rowBottom >= top + kVisibleMargin)
      visibility = TaskListScrollRow::Outside;
    else if (rowBottom < top && rowTop > top)
      visibility = TaskListScrollRow::CutAbove;
    else if (rowTop <= top && rowBottom >= bottom)
      visibility = TaskListScrollRow::Inside;
    else if (rowBottom < bottom && rowTop > bottom)
      visibility = TaskListScrollRow::CutBelow;
    else
      visibility = TaskListScrollRow::Outside;
  }
}

void CTaskListDialog::RunReveal(float dt)
{
  m_fRevealTimer += dt;
  int k = 0;
  for (const auto& row : m_rows) {
    if (row->display != TaskListScrollRow::Waiting && row->display != TaskListScrollRow::Revealing)
      continue;
    // k counts only rows still waiting or revealing, so rows already shown add no delay: at first
    // the starts are 0, 0.25, 0.5.
    const float start = m_fRevealDelay * float(k++);
    if (row->revealStarted) {
      row->revealFactor =
          m_fTickTime > 0.0f ? std::clamp((m_fRevealTimer - start) / m_fTickTime, 0.0f, 1.0f) : 1.0f;
      if (row->tick)
        row->tick->Advance(dt);
      // The end of the tick effect finishes the row, not the fade. A row without a tick finishes
      // on the update after its start.
      if (!row->tick || row->tick->IsStopped()) {
        row->display = TaskListScrollRow::Shown;
        row->revealFinished = true;
        row->revealFactor = 1.0f;
        if (row->tick)
          row->tick->ShowFinished(m_fTickTime);
        row->task->m_bCompletionShown = true;
      }
    } else if (m_fRevealTimer >= start) {
      row->display = TaskListScrollRow::Revealing;
      row->revealStarted = true;
      if (row->tick)
        row->tick->Play();
    }
  }
  // A row finished in this pass was still counted, so the end is noticed one update later and
  // progress is saved once for all rows.
  if (k > 0)
    return;
  m_bRevealRunning = false;
  m_fRevealTimer = 0.0f;
  if (CTasksManager* tasks = Tasks())
    tasks->SaveProgress();
}

void CTaskListDialog::RunCollapse(float dt)
{
  m_fClaimTimer += dt;
  const int claimed = m_iClaimedRow;
  bool allDone = true;
  // The claimed row is 1-based, so used as an index it already points at the row below it.
  for (size_t i = size_t(claimed); i < m_rows.size(); ++i) {
    STaskListRow& row = *m_rows[i];
    // Rows out of view neither animate nor hold up the end of the collapse.
    if (row.visibility == TaskListScrollRow::Outside || row.collapseDone)
      continue;
    const float delay = float(int(i) - claimed) * m_fCollapseDelay;
    if (m_fClaimTimer >= delay) {
      const float t = std::min(1.0f, (m_fClaimTimer - delay) / m_fCollapseTime);
      // The sine makes the row start fast and slow down: half the time covers about 0.71 of the
      // way.
      row.collapseFraction = std::sin(t * std::numbers::pi_v<float> / 2.0f);
      row.collapseDone = t >= 1.0f;
    }
    allDone = allDone && row.collapseDone;
  }
  const float c = std::min(1.0f, m_fClaimTimer / m_fCollapseTime);
  const int rows = int(m_rows.size());
  // Going from four rows to three ends scrolling, so the maximum shrinks to zero; a longer list
  // loses one pitch. At fraction 1, maximum 0.6 and pitch 0.2, the offset slides from 0.6 to 0.4.
  if (rows == kRowsWithoutScrolling + 1)
    m_fOffset = (m_fMaximum - m_fMaximum * c) * m_fFraction - m_fCollapseOffset;
  else if (rows > kRowsWithoutScrolling + 1)
    m_fOffset = (m_fMaximum - m_fPitch * c) * m_fFraction - m_fCollapseOffset;
  if (m_fClaimTimer / m_fCollapseTime > 1.0f && allDone)
    RemoveClaimedRow();
}

// Destroys the row with its buttons, so indexes taken earlier no longer fit. The maximum is
// recomputed before the offset is clamped and the fraction derived, as both depend on it.
void CTaskListDialog::RemoveClaimedRow()
{
  if (m_iClaimedRow >= 1 && m_iClaimedRow <= int(m_rows.size()))
    m_rows.erase(m_rows.begin() + (m_iClaimedRow - 1));
  m_bClaimRunning = false;
  m_iMode = Idle;
  m_fClaimTimer = 0.0f;
  m_iClaimedRow = 0;
  RecomputeMaximum();
  m_fCollapseOffset = 0.0f;
  for (const auto& row : m_rows) {
    row->collapseDone = false;
    row->collapseFraction = 0.0f;
  }
  CheckListActive();
  m_fOffset = std::clamp(m_fOffset, 0.0f, std::max(0.0f, m_fMaximum));
  m_fFraction = Fraction();
  SetOffset(m_offset);
  ComputeVisibility();
}

// Shares m_fRevealTimer with RunReveal; effect n starts n * 0.25 s after the timer's zero.
void CTaskListDialog::UpdateAllGoals(float dt)
{
  m_fRevealTimer += dt;
  for (size_t n = 0; n < m_allGoalsEffects.size(); ++n) {
    CTickEffect& effect = *m_allGoalsEffects[n];
    if (m_fRevealTimer < float(n) * m_fRevealDelay || effect.IsFrozen())
      continue;
    effect.Advance(dt);
    if (effect.IsStopped())
      effect.ShowFinished(m_fTickTime);
  }
}

void CTaskListDialog::Update(float dt)
{
  if (!m_bListActive) {
    // The last claimed row still leaves the list.
    if (m_bClaimRunning)
      RunCollapse(dt);
    UpdateAllGoals(dt);
    if (m_pBackButton)
      m_pBackButton->Update(dt);
    return;
  }
  const float before = m_fOffset;
  if (!m_bMouseReleasePending && g_bMouseInput && m_pointerPosition)
    m_pointer = m_pointerPosition();
  if (g_bMouseInput) {
    if (int(m_rows.size()) > kRowsWithoutScrolling) {
      Wheel(dt);
      if (m_iMode == MarkerDrag)
        m_pointer.y = std::clamp(m_pointer.y, m_fLimitLow, m_fLimitHigh);
    } else {
      m_pointer.y = m_fLimitHigh;
    }
    // Only y is smoothed for the mouse; touch uses the pointer directly, so a drag has no lag.
    m_smoothed.x = m_pointer.x;
    m_smoothed.y += (m_pointer.y - m_smoothed.y) * m_fFollowRate * dt;
  } else {
    m_smoothed = m_pointer;
  }
  // Scroll goes first because a running collapse overwrites the offset it sets; slider, rows and
  // visibility then follow the final value.
  Scroll(dt);
  if (m_bRevealRunning)
    RunReveal(dt);
  // The collapse keeps the fraction the claim started with.
  if (m_bClaimRunning)
    RunCollapse(dt);
  PlaceSlider();
  PlaceRows();
  ComputeVisibility();
  if (m_pBackButton)
    m_pBackButton->Update(dt);
  for (const auto& row : m_rows) {
    row->claimButton->Update(dt);
    row->helpButton->Update(dt);
  }
  // Travel is summed with its sign and each update's share is capped, so one big jump counts as a
  // single step towards the sound.
  m_fTicks += std::clamp(before - m_fOffset, -kTickStep, kTickStep);
  if (std::fabs(m_fTicks) > kTickDistance) {
    if (m_pOwner)
      m_pOwner->GetSoundLoader()->PlayUISound(Sound_Scroll, 0);
    m_fTicks = 0.0f;
  }
}

} // namespace Ovenfly
