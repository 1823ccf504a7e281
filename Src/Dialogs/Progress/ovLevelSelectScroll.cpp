/*
 * Scrolls a column of level rows inside a fixed field and keeps a position marker in step with it.
 * A touch drag moves the list at once and Update lets it coast afterwards, while the mouse marker
 * and wheel only shift m_target, which Update then follows. Either way a movement goes through
 * ScrollBy, for the position and row centres, and then through OnScrolled with the same distance,
 * for the drawn arrays and the marker. The field has to be set before rows are added, because each
 * row is placed from the current position.
 */
#include "Src/Dialogs/Progress/ovLevelSelectScroll.h"

#include <algorithm>
#include <cmath>

#include "Src/Dialogs/Progress/ovScrollBarItemLevelSelect.h"
#include "Src/Dialogs/Kit/ovScrollInertia.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Game/ovWheelInput.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZRenderDevice.h"

namespace Ovenfly {
namespace {

constexpr float kDragThreshold = 0.03f;

// Rounds up so that a partly filled row still counts: with five frames to a row, 11 levels give
// (11 + 4) / 5 = 3 rows.
int RowsFor(int levelCount)
{
  const int frames = CScrollBarItemLevelSelect::kFrames;
  return levelCount > 0 ? (levelCount + frames - 1) / frames : 0;
}

} // namespace

void SLevelSelectScroll::Init(const Vector2& contentCentre, const Vector2& contentHalf, CGameData* gameData)
{
  m_pGameData = gameData;
  m_contentHalf = contentHalf;
  SetContentField(contentCentre);
}

// Collapses the scroll range to the single point centre.y, which stays the minimum; rows added
// later raise the maximum. Rows already in the list are not moved.
void SLevelSelectScroll::SetContentField(const Vector2& centre)
{
  m_origin = m_contentCentre = m_position = m_target = centre;
  m_fMinimum = m_fMaximum = centre.y;
  UpdateClipRect();
}

void SLevelSelectScroll::SetContentHalfSize(const Vector2& half)
{
  m_contentHalf = half;
  UpdateClipRect();
}

void SLevelSelectScroll::SetMarker(CRenderDataArray* marker, const Vector2& centre)
{
  m_pMarker.reset(marker);
  m_markerCentre = centre;
}

float SLevelSelectScroll::RowHeight() const { return m_rows.empty() ? 0.0f : 2.0f * m_rows[0]->GetHalfSize().y; }

// The maximum is the position at which the last row's lower edge meets the bottom of the field.
// With a height of 2.6, a half height of 0.8 and a centre of 0 it becomes 1.0. A list that fits
// leaves the maximum as it is.
void SLevelSelectScroll::RaiseMaximum(int rows)
{
  const float height = RowHeight() * float(rows) + m_fTopMargin;
  if (height > 2.0f * m_contentHalf.y)
    m_fMaximum = height - 2.0f * m_contentHalf.y + m_contentCentre.y;
}

void SLevelSelectScroll::AddRow(CScrollBarItemLevelSelect* row)
{
  if (!row)
    return;
  m_rows.push_back(row);
  const int r = int(m_rows.size()) - 1;
  const float half = row->GetHalfSize().y;
  // Y grows upwards, so later rows get smaller values. Starting from m_position rather than the
  // field's centre keeps a new row aligned even when the list is already scrolled.
  row->SetCentre({m_position.x, m_position.y + m_contentHalf.y - m_fTopMargin - 2.0f * half * float(r) - half});
  m_iRowCount = int(m_rows.size());
  RaiseMaximum(m_iRowCount);
}

void SLevelSelectScroll::RefreshRows(int levelCount)
{
  for (CScrollBarItemLevelSelect* row : m_rows)
    row->Refresh(levelCount);
  m_iRowCount = RowsFor(levelCount);
}

void SLevelSelectScroll::ScrollBy(float dy, bool cancelPresses)
{
  m_position.y += dy;
  for (CScrollBarItemLevelSelect* row : m_rows) {
    row->MoveCentre(dy);
    if (cancelPresses)
      row->CancelPress();
  }
}

// Brings the last row whose first frame is not locked to the top of the field, or as near as the
// maximum allows. With rows 0.4 high, row 3 and an unscrolled list, d is 1.2, cut to 1.0 if the
// maximum lies 1.0 above the centre.
void SLevelSelectScroll::ScrollToLastOpenRow()
{
  int last = 0;
  for (CScrollBarItemLevelSelect* row : m_rows)
    if (row->GetFrameState(0) != CScrollBarItemLevelSelect::FrameLocked)
      last = row->GetIndex();
  float d = m_contentCentre.y - m_position.y + RowHeight() * float(last);
  if (m_position.y + d > m_fMaximum)
    d = m_fMaximum - m_position.y;
  // The target moves by the same distance, otherwise the mouse branch of Update would pull the
  // list back.
  m_target.y += d;
  ScrollBy(d, false);
  OnScrolled(0.0f, d);
}

bool SLevelSelectScroll::InContentField(const Vector2& point) const
{
  return std::fabs(point.x - m_contentCentre.x) <= m_contentHalf.x &&
         std::fabs(point.y - m_contentCentre.y) <= m_contentHalf.y;
}

bool SLevelSelectScroll::OnPointerDown(const Vector2& point)
{
  const bool inField = InContentField(point);
  if (g_bMouseInput) {
    const bool onMarker = m_pMarker && std::fabs(point.x - m_markerCentre.x) <= m_markerGrabHalf.x &&
                          std::fabs(point.y - m_markerCentre.y) <= m_markerGrabHalf.y;
    if (onMarker) {
      if (!m_bEnabled)
        return false;
      m_press = m_lastPointer = point;
      m_iMode = 1;
      // The limits are shifted by the distance between pointer and marker centre, so a marker
      // grabbed off centre can still reach both ends of its track and no further.
      m_fLimitHigh = m_fMarkerStartY - (m_markerCentre.y - point.y);
      m_fLimitLow = m_fMarkerEndY - (m_markerCentre.y - point.y);
      m_target.y = std::clamp(m_target.y, m_fMinimum, m_fMaximum);
      m_bPointerOverList = true;
      return true;
    }
    if (!inField)
      return false;
    for (CScrollBarItemLevelSelect* row : m_rows)
      row->OnPointerDown(point);
    if (!m_bEnabled)
      return false;
    m_bPointerOverList = true;
    return true;
  }
  if (!inField)
    return false;
  if (m_bEnabled) {
    m_press = m_lastPointer = m_prevPointer = point;
    m_iMode = 1;
    // Dropping the old speed stops a coasting list under the finger.
    m_fSampledSpeed = m_fSpeed = 0.0f;
    m_fPositionAtPress = m_position.y;
  }
  for (CScrollBarItemLevelSelect* row : m_rows)
    row->OnPointerDown(point);
  return true;
}

// A signed sum: moving back cancels moving forward, and one large jump counts for no more than
// kTickStep.
void SLevelSelectScroll::AddTicks(float change) { m_fTicks += std::clamp(change, -kTickStep, kTickStep); }

void SLevelSelectScroll::OnPointerMove(const Vector2& point)
{
  if (!m_bEnabled)
    return;
  if (m_iMode == 1 && g_bMouseInput) {
    const float y = std::clamp(point.y, m_fLimitLow, m_fLimitHigh);
    const float travel = m_fMarkerStartY - m_fMarkerEndY;
    // Converts marker travel to list travel, with opposite sign: for a range of 1.0 and a track of
    // 0.5, pulling the marker down 0.1 raises the target by 0.2.
    if (travel != 0.0f)
      m_target.y = std::clamp(m_target.y + (m_fMaximum - m_fMinimum) / travel * (m_lastPointer.y - y), m_fMinimum,
                              m_fMaximum);
    // Stores the clamped y, so pointer movement beyond the track's end adds nothing to the target.
    m_lastPointer = {point.x, y};
  } else if (m_iMode == 1 && std::fabs(point.y - m_press.y) > kDragThreshold) {
    m_lastPointer = point;
    float step = point.y - m_prevPointer.y;
    // Past either end the step shrinks with the overshoot: at a resistance of 10 and an overshoot
    // of 0.1 it is halved.
    if (m_position.y < m_fMinimum)
      step *= 1.0f / (std::fabs(m_fMinimum - m_position.y) * m_fDragResistance + 1.0f);
    else if (m_position.y > m_fMaximum)
      step *= 1.0f / (std::fabs(m_fMaximum - m_position.y) * m_fDragResistance + 1.0f);
    // A real drag cancels the rows' presses, so letting go does not count as a tap on a level.
    ScrollBy(step, true);
    OnScrolled(0.0f, step);
    AddTicks(step);
  }
  if (InContentField(point))
    for (CScrollBarItemLevelSelect* row : m_rows)
      row->OnPointerMove(point, m_contentCentre, m_contentHalf);
}

void SLevelSelectScroll::OnPointerUp(const Vector2& point)
{
  m_bPointerOverList = false;
  m_iMode = 0;
  for (CScrollBarItemLevelSelect* row : m_rows)
    row->OnPointerUp(point, m_contentCentre, m_contentHalf);
}

void SLevelSelectScroll::InertiaStep(float dt)
{
  const float p = m_position.y;
  const float next =
      SScrollInertia{m_fMaxSpeed, m_fFriction, m_fSpring}.Step(p, m_fSpeed, m_fMinimum, m_fMaximum, dt);
  ScrollBy(next - p, true);
  OnScrolled(0.0f, next - p);
  AddTicks(next - p);
}

void SLevelSelectScroll::Update(float dt)
{
  if (!g_bMouseInput) {
    if (m_iMode == 1) {
      // The speed trails the sample by one update, so after release the list coasts with the
      // sample before the latest one.
      m_fSpeed = m_fSampledSpeed;
      const float motion = GetSmoothedPointerMotion().y;
      m_fSampledSpeed = std::fabs(motion) < m_fStopSpeed ? 0.0f : std::clamp(motion, -m_fMaxSpeed, m_fMaxSpeed);
      m_fPositionAtPress = m_position.y;
    } else {
      InertiaStep(dt);
    }
  } else {
    if (m_iMode == 0 && m_bEnabled) {
      const float w = GetWheelAmount();
      if (w != 0.0f && InContentField(GetPointerPosition()))
        m_target.y = std::clamp(m_target.y - m_fWheelStep * w, m_fMinimum, m_fMaximum);
    }
    if (m_target.y != m_position.y) {
      const float before = m_position.y;
      // Covers a fraction of the remaining gap each frame; a rate of 5 and a dt of 0.02 close a
      // tenth of it. The snap below ends the approach, which would otherwise go on in ever smaller
      // steps.
      float next = before + m_fFollowRate * (m_target.y - before) * dt;
      if (std::fabs(m_target.y - next) <= m_fSnapDistance)
        next = m_target.y;
      ScrollBy(next - before, false);
      OnScrolled(0.0f, next - before);
      AddTicks(next - before);
    }
  }
  if (std::fabs(m_fTicks) > kTickDistance) {
    if (m_pGameData)
      m_pGameData->GetSoundLoader()->PlayUISound(Sound_Scroll, 0);
    m_fTicks = 0.0f;
  }
  // Becomes the baseline for the next touch step, so it must be stored after this frame's pointer
  // handling.
  m_prevPointer = m_lastPointer;
}

void SLevelSelectScroll::OnScrolled(float dx, float dy)
{
  for (CScrollBarItemLevelSelect* row : m_rows)
    row->MoveArrays({dx, dy});
  float markerY = m_fMarkerStartY;
  // The minimum puts the marker at its start and the maximum at its end. For a range of 0 to 1 and
  // a track from 0.5 to -0.5, position 0.25 gives 0.25. A list without range keeps the marker at
  // the start and avoids dividing by zero.
  if (m_fMaximum > m_fMinimum)
    markerY = std::clamp((m_fMaximum - m_position.y) / (m_fMaximum - m_fMinimum) * (m_fMarkerStartY - m_fMarkerEndY) +
                             m_fMarkerEndY,
                         m_fMarkerEndY, m_fMarkerStartY);
  if (m_pMarker)
    m_pMarker->MoveBy({0.0f, markerY - m_markerCentre.y});
  m_markerCentre.y = markerY;
}

// Takes an absolute offset and applies only the change, so repeating the same value moves nothing.
// The range and the marker track must shift before OnScrolled, which computes the marker's y from
// them.
void SLevelSelectScroll::SetOffset(const Vector2& offset)
{
  const Vector2 d{offset.x - m_offset.x, offset.y - m_offset.y};
  m_offset = offset;
  for (Vector2* point : {&m_origin, &m_contentCentre, &m_position})
    *point = {point->x + d.x, point->y + d.y};
  if (g_bMouseInput)
    m_target = {m_target.x + d.x, m_target.y + d.y};
  m_fMinimum += d.y;
  m_fMaximum += d.y;
  m_fMarkerStartY += d.y;
  m_fMarkerEndY += d.y;
  m_markerCentre.x += d.x;
  for (CScrollBarItemLevelSelect* row : m_rows)
    row->SetCentre({row->GetCentre().x + d.x, row->GetCentre().y + d.y});
  OnScrolled(d.x, d.y);
  const float pixels = d.y * 0.5f * float(Zarn::g_Device.backBufferHeight);
  m_clip.top = uint32_t(std::max(0.0f, float(m_clip.top) - pixels));
}

// Turns field units, where -1 to 1 spans the screen upwards, into pixels counted from the top. At
// a height of 1000, centre 0 and half height 0.8 give top 100 and height 800. Negative values are
// cut to 0 before the unsigned conversion, which could not represent them.
void SLevelSelectScroll::UpdateClipRect()
{
  const float height = float(Zarn::g_Device.backBufferHeight);
  m_clip.left = 0;
  m_clip.top = uint32_t(std::max(0.0f, (1.0f - (m_contentCentre.y + m_contentHalf.y)) * 0.5f * height));
  m_clip.width = uint32_t(std::max(0, Zarn::g_Device.backBufferWidth));
  m_clip.height = uint32_t(std::max(0.0f, m_contentHalf.y * height));
}

void SLevelSelectScroll::OpenAllLevels()
{
  SLocationSave* block = m_pGameData ? m_pGameData->GetCurrentLocationSave() : nullptr;
  if (!block)
    return;
  const SLevelListCounts counts = GetLevelListCounts(m_pGameData);
  // Only negative results are raised to 0, so results already earned survive. The second bound
  // keeps the index within the location's block.
  for (int level = counts.resultOffset; level < counts.resultOffset + counts.levelCount && level < kLevelsPerLocation;
       ++level)
    if (block->bestResult[level] < 0)
      block->bestResult[level] = 0;
  block->highestLevel = counts.levelCount;
  RefreshRows(counts.levelCount);
  RaiseMaximum(m_iRowCount);
  m_pGameData->SetSaveDirty();
}

// Drops only the pointers to the rows, which the dialog owns.
void SLevelSelectScroll::Clear()
{
  m_ownedArrays.clear();
  m_pMarker.reset();
  m_rows.clear();
  m_iRowCount = 0;
}

} // namespace Ovenfly
