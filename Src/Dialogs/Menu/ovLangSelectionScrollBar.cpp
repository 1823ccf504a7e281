/*
 * Keeps a list of language rows, a marker and a clip rectangle in step with one scroll position.
 * That position is a y coordinate: it equals the field's centre when the list is at its top and
 * grows as the rows move up. Touch moves the rows directly and leaves a velocity for Update, while
 * the mouse only sets a target that Update eases towards. The field's centre and size must be set
 * before rows are added, because AddItem places each row and extends the range from them.
 */
#include "Src/Dialogs/Menu/ovLangSelectionScrollBar.h"

#include <algorithm>
#include <cmath>

#include "Src/Dialogs/Kit/ovScissor.h"
#include "Src/Dialogs/Menu/ovScrollBarItemLanguage.h"
#include "Src/Dialogs/Kit/ovScrollInertia.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Game/ovWheelInput.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"

namespace Ovenfly {

namespace {

// Whether the current screen still loads its resources.
bool IsScreenLoading(CGameData* game)
{
  // A screen without this interface, like a missing game, counts as not loading.
  auto* screen = game ? dynamic_cast<IAppStateScreen*>(game->GetCurrentAppState()) : nullptr;
  return screen && screen->IsLoadingResources();
}

} // namespace

void CLangSelectionScrollBar::SetContentField(const Vector2& centre)
{
  m_contentCentre = centre;
  // An empty list has no range to scroll; AddItem raises the maximum once the rows outgrow the
  // field.
  m_fPosition = m_fMinimum = m_fMaximum = m_fTarget = centre.y;
}

void CLangSelectionScrollBar::SetContentSize(const Vector2& half) { m_contentHalf = half; }

void CLangSelectionScrollBar::SetMarker(CRenderDataArray* marker, const Vector2& centre)
{
  // Deletes any earlier marker. The centre must be where the marker really is, as later moves are
  // only differences from it.
  m_pMarker.reset(marker);
  m_markerCentre = centre;
}

bool CLangSelectionScrollBar::InContentField(const Vector2& point) const
{
  return std::fabs(point.x - m_contentCentre.x) <= m_contentHalf.x &&
         std::fabs(point.y - m_contentCentre.y) <= m_contentHalf.y;
}

// The inner max keeps the upper bound from falling below the lower one, which std::clamp does not
// allow.
float CLangSelectionScrollBar::Clamped(float y) const { return std::clamp(y, m_fMinimum, std::max(m_fMinimum, m_fMaximum)); }

void CLangSelectionScrollBar::AddItem(CScrollBarItemLanguage* row)
{
  m_rows.push_back(row);
  const float n = float(m_rows.size());
  const float h = row->m_half.y;
  // Rows are taken to be equally high. With the centre at 0, a half height of 0.5 and rows of half
  // height 0.1, the first lies at 0.4 and the sixth at -0.6; six rows need 1.2 of the 1.0
  // available, so the maximum becomes 0.2.
  const float y = m_fPosition + m_contentHalf.y - h - 2.0f * h * (n - 1.0f);
  row->m_centre.x = m_contentCentre.x;
  row->MoveBy(y - row->m_centre.y);
  if (2.0f * h * n > 2.0f * m_contentHalf.y)
    m_fMaximum = m_contentCentre.y + 2.0f * h * n - 2.0f * m_contentHalf.y;
}

void CLangSelectionScrollBar::SortItems()
{
  // The chosen row rises to the top, one exchange at a time.
  for (bool moved = true; moved;) {
    // At most one row may be Selected: two would keep changing places without end.
    moved = false;
    for (size_t i = 0; i + 1 < m_rows.size(); ++i)
      if (m_rows[i + 1]->GetState() == CScrollBarItemLanguage::Selected) {
        m_rows[i]->Swap(*m_rows[i + 1]);
        moved = true;
      }
  }
  for (CScrollBarItemLanguage* row : m_rows)
    row->RefreshName();
  // The others by their names, compared byte by byte.
  for (bool moved = true; moved;) {
    moved = false;
    // Starts at 1 so that row 0, the chosen one, stays out of the name order.
    for (size_t i = 1; i + 1 < m_rows.size(); ++i)
      if (m_rows[i + 1]->m_sName.compare(m_rows[i]->m_sName) < 0) {
        m_rows[i]->Swap(*m_rows[i + 1]);
        moved = true;
      }
  }
  const float top = std::min(m_contentCentre.y, m_fMaximum);
  ScrollBy(top - m_fPosition);
  m_fTarget = m_fPosition;
  // Without this an earlier fling would carry the list away from its top again.
  m_fVelocity = m_fPreviousVelocity = 0.0f;
  UpdateMarker();
}

void CLangSelectionScrollBar::ScrollBy(float dy)
{
  // Applies no limits; callers bound the movement themselves. Even a dy of 0 clears the presses.
  m_fPosition += dy;
  for (CScrollBarItemLanguage* row : m_rows) {
    row->MoveBy(dy);
    row->m_bPressed = false;
  }
}

void CLangSelectionScrollBar::AddTicks(float change)
{
  // The sum is signed, so movement up and down cancels out. What exceeds the distance is dropped
  // at a tick, so one call plays at most one sound.
  m_fTicks += std::clamp(change, -kTickStep, kTickStep);
  if (std::fabs(m_fTicks) <= kTickDistance)
    return;
  if (m_pGameData)
    m_pGameData->GetSoundLoader()->PlayUISound(Sound_Scroll, 0);
  m_fTicks = 0.0f;
}

bool CLangSelectionScrollBar::OnPointerDown(const Vector2& point)
{
  const auto pressRow = [&] {
    for (CScrollBarItemLanguage* row : m_rows)
      if (row->OnPointerDown(point))
        return true;
    return false;
  };
  if (g_bMouseInput) {
    if (std::fabs(point.x - m_markerCentre.x) <= m_markerHalf.x &&
        std::fabs(point.y - m_markerCentre.y) <= m_markerHalf.y) {
      m_bPressed = true;
      m_current = m_last = point;
      // The limits are for the pointer, not the marker's centre, so the grip offset is kept. With
      // the centre at 0.3, a press at 0.35 and ends at 0.4 and -0.4, the pointer may go from 0.45
      // to -0.35.
      m_fDragLow = m_fMarkerStartY - (m_markerCentre.y - point.y);
      m_fDragHigh = m_fMarkerEndY - (m_markerCentre.y - point.y);
      m_fTarget = Clamped(m_fTarget);
      return true;
    }
    return pressRow();
  }
  if (!InContentField(point))
    return false;
  m_press = m_current = m_last = point;
  m_bPressed = true;
  // A touch halts a list that is still gliding.
  m_fVelocity = m_fPreviousVelocity = 0.0f;
  pressRow();
  return true;
}

void CLangSelectionScrollBar::OnPointerMove(const Vector2& point)
{
  if (!m_bPressed)
    return;
  if (g_bMouseInput) {
    const float y = std::clamp(point.y, std::min(m_fDragLow, m_fDragHigh), std::max(m_fDragLow, m_fDragHigh));
    const float travel = m_fMarkerStartY - m_fMarkerEndY;
    // Scales marker travel to list range: with a range of 0.2 and a travel of 0.8, pulling the
    // marker down by 0.1 raises the target by 0.025.
    if (travel != 0.0f)
      m_fTarget = Clamped(m_fTarget + (m_fMaximum - m_fMinimum) / travel * (m_last.y - y));
    // Keeps the limited y, so movement past an end does not count.
    m_last = m_current = {point.x, y};
    return;
  }
  m_current = point;
  if (std::fabs(point.y - m_press.y) <= m_fDragThreshold)
    return;
  // Beyond an end the step shrinks with the overshoot: at 0.02 past it the divisor is 0.02 * 50 +
  // 1 = 2, so the list follows at half speed.
  float step = point.y - m_last.y;
  if (m_fPosition < m_fMinimum)
    step /= std::fabs(m_fMinimum - m_fPosition) * m_fDragResistance + 1.0f;
  else if (m_fPosition > m_fMaximum)
    step /= std::fabs(m_fPosition - m_fMaximum) * m_fDragResistance + 1.0f;
  ScrollBy(step);
  AddTicks(step);
  UpdateMarker();
  m_last = point;
}

void CLangSelectionScrollBar::OnPointerUp(const Vector2& point)
{
  if (IsScreenLoading(m_pGameData))
    return;
  if (m_bPressed && !g_bMouseInput)
    m_fVelocity = m_fPreviousVelocity; // the fling
  m_bPressed = false;
  if (!InContentField(point)) {
    for (CScrollBarItemLanguage* row : m_rows)
      row->m_bPressed = false;
    return;
  }
  CScrollBarItemLanguage* chosen = nullptr;
  // The first row to accept the release wins; later rows are not asked and only lose their press.
  for (CScrollBarItemLanguage* row : m_rows)
    if (!chosen && row->OnPointerUp(point))
      chosen = row;
    else
      row->m_bPressed = false;
  if (!chosen)
    return;
  // All rows are deselected before one is selected, which keeps the single choice SortItems relies
  // on.
  for (CScrollBarItemLanguage* row : m_rows)
    row->Deselect();
  if (m_pGameData)
    m_pGameData->GetSoundLoader()->PlayUISound(Sound_Language_Selected, 0);
  chosen->Select();
  // The names follow the new language at once.
  for (CScrollBarItemLanguage* row : m_rows)
    row->RefreshName();
}

void CLangSelectionScrollBar::Update(float dt)
{
  const float before = m_fPosition;
  if (!g_bMouseInput) {
    if (!m_bPressed) {
      const float next =
          SScrollInertia{m_fMaxSpeed, m_fFriction, m_fSpring}.Step(before, m_fVelocity, m_fMinimum, m_fMaximum, dt);
      ScrollBy(next - before);
      UpdateMarker();
    } else {
      // Keeps the sample before the newest one; OnPointerUp flings with it.
      m_fPreviousVelocity = m_fVelocity;
      const float motion = std::clamp(GetSmoothedPointerMotion().y, -m_fMaxSpeed, m_fMaxSpeed);
      m_fVelocity = std::fabs(motion) < m_fMinFlingSpeed ? 0.0f : motion;
    }
  } else {
    const float wheel = GetWheelAmount();
    if (!m_bPressed && wheel != 0.0f && InContentField(GetPointerPosition()))
      m_fTarget = Clamped(m_fTarget - wheel * m_fWheelStep);
    if (m_fTarget != m_fPosition) {
      // Covers a share of the remaining gap each frame, a quarter of it at 60 frames a second. The
      // snap below ends the approach.
      float next = m_fPosition + dt * m_fEasingRate * (m_fTarget - m_fPosition);
      if (std::fabs(m_fTarget - next) < m_fSnapDistance)
        next = m_fTarget;
      ScrollBy(next - m_fPosition);
      UpdateMarker();
    }
  }
  // Drag steps were already counted in OnPointerMove and fall outside this difference.
  AddTicks(m_fPosition - before);
  // Movement still under the drag threshold is forgotten here, so it does not add up into a jump
  // when dragging begins.
  m_last = m_current;
  for (CScrollBarItemLanguage* row : m_rows)
    row->Update(dt);
}

void CLangSelectionScrollBar::UpdateMarker()
{
  float y = m_fMarkerStartY;
  // At the minimum the marker is at its start, at the maximum at its end. For a range of 0 to 0.2
  // and ends at 0.4 and -0.4, position 0.05 puts it at 0.2. The clamp holds it at an end while the
  // list is stretched past its range.
  if (m_fMaximum > m_fMinimum)
    y = std::clamp(m_fMarkerEndY + (m_fMaximum - m_fPosition) / (m_fMaximum - m_fMinimum) *
                                       (m_fMarkerStartY - m_fMarkerEndY),
                   std::min(m_fMarkerEndY, m_fMarkerStartY), std::max(m_fMarkerEndY, m_fMarkerStartY));
  if (m_pMarker)
    m_pMarker->MoveBy({0.0f, y - m_markerCentre.y});
  m_markerCentre.y = y;
}

void CLangSelectionScrollBar::MoveContent(const Vector2& offset)
{
  // The offset is absolute, so only the change since the last call is applied and repeating a call
  // moves nothing.
  const Vector2 d{offset.x - m_offset.x, offset.y - m_offset.y};
  m_offset = offset;
  m_contentCentre = {m_contentCentre.x + d.x, m_contentCentre.y + d.y};
  for (float* y : {&m_fPosition, &m_fMinimum, &m_fMaximum, &m_fTarget, &m_fMarkerStartY, &m_fMarkerEndY})
    *y += d.y;
  m_markerCentre = {m_markerCentre.x + d.x, m_markerCentre.y + d.y};
  if (m_pMarker)
    m_pMarker->MoveBy(d);
  for (CScrollBarItemLanguage* row : m_rows) {
    row->m_centre.x += d.x;
    // Moved directly and not through ScrollBy, so the rows keep their presses.
    row->MoveBy(d.y);
  }
  UpdateScissor();
}

void CLangSelectionScrollBar::UpdateScissor()
{
  // The full screen width, the content field's height.
  const float aspect = GetScreenAspect();
  // Taken from the aspect and field as they are now; a change to either needs another call.
  m_scissor.SetFromCorners({-aspect, m_contentCentre.y - m_contentHalf.y},
                           {aspect, m_contentCentre.y + m_contentHalf.y});
  m_scissor.SetVisibleFraction(1.0f);
}

void CLangSelectionScrollBar::RenderRows()
{
  // Only the rows are clipped and drawn here, not the marker.
  DrawScissored(m_scissor, [this] {
    for (CScrollBarItemLanguage* row : m_rows)
      row->Render();
  });
}

} // namespace Ovenfly
