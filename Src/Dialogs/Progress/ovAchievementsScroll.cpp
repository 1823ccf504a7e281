/*
 * Keeps one vertical position for a list of rows and turns touch drags, inertia, wheel steps and
 * marker drags into changes of it. A scroll step goes through ScrollBy, which moves the rows' hit
 * centres, and then OnScrolled, which places their pictures and the marker; the two have to run as
 * a pair. Mouse input changes only m_target, which the position follows in Update, while touch
 * moves the position directly. The content field's centre and half size must be set before rows
 * are added, since AddRow derives the row places and the upper limit from them.
 */
#include "Src/Dialogs/Progress/ovAchievementsScroll.h"

#include <algorithm>
#include <cmath>

#include "Src/Dialogs/Progress/ovAchievementsScrollBarItem.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Kit/ovScrollInertia.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Game/ovWheelInput.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZViewport.h"

namespace Ovenfly {
namespace {

constexpr float kMoveThreshold = 0.00000012f;
constexpr float kPressReleaseDistance = 0.01f;

} // namespace

void SAchievementsScroll::Init(CGameData* gameData)
{
  m_pGameData = gameData;
  m_bEnabled = true;
  m_pointerMotion = GetSmoothedPointerMotion;
}

void SAchievementsScroll::SetContentField(const Vector2& centre)
{
  // Both limits start at the centre, so there is no scroll range until AddRow raises the maximum.
  m_origin = m_contentCentre = m_position = m_target = centre;
  m_fMinimum = m_fMaximum = centre.y;
  UpdateClipRect();
}

void SAchievementsScroll::SetContentHalfSize(const Vector2& half)
{
  m_contentHalf = half;
  UpdateClipRect();
}

void SAchievementsScroll::UpdateClipRect()
{
  const float width = float(std::max(0, Zarn::g_Device.backBufferWidth));
  const float height = float(std::max(0, Zarn::g_Device.backBufferHeight));
  m_clip.x = 0.0f;
  // Here y runs from -1 at the bottom to 1 at the top, while the scissor counts pixels from the
  // top. Centre 0 and half 0.5 on a height of 1000 give top 250 and height 500. The floors at 0
  // matter because Render casts these floats to uint32_t, which is undefined from -1 downwards.
  m_clip.top = std::max(0.0f, (1.0f - (m_contentCentre.y + m_contentHalf.y)) * 0.5f * height);
  m_clip.width = width;
  m_clip.height = std::max(0.0f, height * m_contentHalf.y);
}

void SAchievementsScroll::SetMarker(CRenderDataArray* marker, const Vector2& centre)
{
  // Takes ownership and frees the former marker. The centre must be where the marker is drawn now,
  // because later moves are differences from it.
  m_pMarker.reset(marker);
  m_markerCentre = centre;
}

void SAchievementsScroll::AddRow(CAchievementsScrollBarItem* row)
{
  if (!row)
    return;
  const float n = float(m_rows.size());
  const float rowHeight = 2.0f * row->GetRowHalf().y;
  row->SetCentre({m_position.x, m_position.y + m_contentHalf.y - n * rowHeight + row->GetRowHalf().y});
  row->UpdateVisibility(m_contentCentre, m_contentHalf);
  m_rows.push_back(row);
  // Only rows taller than the field in sum give a range: five rows of height 0.4 in a field of
  // half 0.5 give a maximum of 2.0 - 1.0 = 1.0 above the centre. This counts on equal row heights.
  if ((n + 1.0f) * rowHeight > 2.0f * m_contentHalf.y)
    m_fMaximum = (n + 1.0f) * rowHeight - 2.0f * m_contentHalf.y + m_contentCentre.y;
}

void SAchievementsScroll::SortRows()
{
  if (m_rows.empty())
    return;
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i + 1 < m_rows.size(); ++i) {
      CAchievementsScrollBarItem& current = *m_rows[i];
      CAchievementsScrollBarItem& next = *m_rows[i + 1];
      const float a = current.GetRatio();
      const float b = next.GetRatio();
      // The comparison is strict, so equal ratios stay put and the loop can end. Ratios must
      // already be capped at 1 by Refresh: an uncapped 1.5 beside a claimed 1.0 would be swapped
      // back and forth for ever.
      if (b > a || (a >= 1.0f && b >= 1.0f && !current.IsClaimedWord() && next.IsClaimedWord())) {
        current.SwapContent(next);
        swapped = true;
      }
    }
  }
  int claimed = 0;
  for (CAchievementsScrollBarItem* row : m_rows)
    claimed += row->GetRatio() >= 1.0f && row->IsClaimedWord() ? 1 : 0;
  // Moves the claimed rows out at the top: three claimed rows with a half height of 0.2 ask for
  // 1.2 above the centre, and a shorter list stops at its maximum.
  const float wanted =
      std::min(m_contentCentre.y + 2.0f * m_rows.front()->GetRowHalf().y * float(claimed), m_fMaximum);
  const float d = wanted - m_position.y;
  // The target moves along with the position, or Update would glide the list back under mouse
  // input.
  m_target.y += d;
  // Needed even when d is 0: it makes each row decide again whether its claim button shows, now
  // for the swapped content.
  ScrollBy(d);
  OnScrolled(0.0f, d);
}

void SAchievementsScroll::ArmReveal()
{
  for (size_t i = 0; i < m_rows.size(); ++i)
    m_rows[i]->ArmReveal(i > 0 ? m_rows[i - 1] : nullptr);
}

bool SAchievementsScroll::HasNoClaimable() const
{
  // An empty list gives true as well.
  return std::none_of(m_rows.begin(), m_rows.end(), [](const CAchievementsScrollBarItem* row) {
    return row->GetState() == CAchievementsScrollBarItem::Completed;
  });
}

bool SAchievementsScroll::ClaimByButton(CButtonNode* button)
{
  const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                  [button](CAchievementsScrollBarItem* row) { return row->GetClaimButton() == button; });
  // The null test comes first in effect: a row without a claim button would otherwise match a null
  // button.
  if (!button || found == m_rows.end())
    return false;
  const bool claimed = (*found)->Claim();
  for (auto next = found + 1; next != m_rows.end(); ++next)
    (*next)->Refresh();
  return claimed;
}

bool SAchievementsScroll::InContentField(const Vector2& point) const
{
  return std::fabs(point.x - m_contentCentre.x) <= m_contentHalf.x &&
         std::fabs(point.y - m_contentCentre.y) <= m_contentHalf.y;
}

bool SAchievementsScroll::OnPointerDown(const Vector2& point)
{
  const auto markPressed = [&] {
    for (CAchievementsScrollBarItem* row : m_rows)
      if (row->m_bEnabled && row->Contains(point)) {
        // The first enabled row under the point takes the press, and ScrollBy clears it again, so
        // scrolling cancels a press.
        row->m_bPressed = true;
        return true;
      }
    return false;
  };
  if (g_bMouseInput) {
    const bool onMarker = std::fabs(point.x - m_markerCentre.x) <= m_markerGrabHalf.x &&
                          std::fabs(point.y - m_markerCentre.y) <= m_markerGrabHalf.y;
    if (onMarker) {
      m_iMode = 1;
      m_press = m_lastPointer = point;
      // The limits are for the pointer, not the marker, and keep the grab distance. With the start
      // at 0.8 and a marker at 0.5 grabbed at 0.45, the pointer stops at 0.75, just when the
      // marker reaches 0.8.
      m_fLimitHigh = m_fMarkerStartY - (m_markerCentre.y - point.y);
      m_fLimitLow = m_fMarkerEndY - (m_markerCentre.y - point.y);
      m_target.y = std::clamp(m_target.y, m_fMinimum, std::max(m_fMinimum, m_fMaximum));
      return true;
    }
    return markPressed();
  }
  if (!InContentField(point))
    return false;
  m_press = m_lastPointer = point;
  m_fLastDragY = point.y;
  m_fSpeed = 0.0f;
  m_fPositionAtPress = m_position.y;
  m_iMode = 1;
  markPressed();
  return true;
}

// Changes add up with their sign, so small moves back and forth cancel out, and the clamp keeps
// one big jump from counting for more than kTickStep.
void SAchievementsScroll::AddTicks(float change) { m_fTicks += std::clamp(change, -kTickStep, kTickStep); }

void SAchievementsScroll::OnPointerMove(const Vector2& point)
{
  if (g_bMouseInput) {
    if (m_iMode != 1)
      return;
    const float y = std::clamp(point.y, std::min(m_fLimitLow, m_fLimitHigh), std::max(m_fLimitLow, m_fLimitHigh));
    const float travel = m_fMarkerStartY - m_fMarkerEndY;
    // Scales marker travel to list travel: with a range of 2 and a travel of 0.8, pulling down by
    // 0.1 raises the target by 0.25. Storing the clamped y afterwards means that movement beyond
    // the marker's end does not count.
    if (travel != 0.0f)
      m_target.y = std::clamp(m_target.y + (m_fMaximum - m_fMinimum) / travel * (m_lastPointer.y - y), m_fMinimum,
                              std::max(m_fMinimum, m_fMaximum));
    m_lastPointer = {point.x, y};
    return;
  }
  if (!m_bEnabled || m_iMode != 1 || std::fabs(point.y - m_press.y) <= kMoveThreshold)
    return;
  m_lastPointer = point;
  // Measured from the last handled point, so a move skipped by the threshold above is included in
  // the next step. Beyond a limit the step shrinks with the overshoot: at 0.02 past it, 1 / (0.02
  // * 50 + 1) halves the step.
  float step = point.y - m_fLastDragY;
  if (m_position.y < m_fMinimum)
    step *= 1.0f / (std::fabs(m_fMinimum - m_position.y) * m_fDragResistance + 1.0f);
  else if (m_position.y > m_fMaximum)
    step *= 1.0f / (std::fabs(m_position.y - m_fMaximum) * m_fDragResistance + 1.0f);
  ScrollBy(step);
  OnScrolled(0.0f, step);
  AddTicks(step);
  m_fLastDragY = point.y;
}

void SAchievementsScroll::ScrollBy(float dy)
{
  m_position.y += dy;
  for (CAchievementsScrollBarItem* row : m_rows) {
    row->MoveCentre(dy);
    row->UpdateVisibility(m_contentCentre, m_contentHalf);
    row->m_bPressed = false;
  }
}

void SAchievementsScroll::Update(float dt)
{
  const float before = m_position.y;
  if (!g_bMouseInput) {
    if (m_bEnabled && m_iMode == 1) {
      const float motion = m_pointerMotion ? m_pointerMotion().y : 0.0f;
      // The speed is renewed while the finger holds the list, so the inertia starts from the last
      // motion when the mode returns to 0; a finger at rest leaves no speed.
      m_fSpeed = std::fabs(motion) < m_fStopSpeed ? 0.0f : std::clamp(motion, -m_fMaxSpeed, m_fMaxSpeed);
      if (m_fSpeed != 0.0f && std::fabs(m_lastPointer.y - m_press.y) > kPressReleaseDistance && m_pPressedButton) {
        // A drag, not a tap: the claim button lets go without claiming.
        m_pPressedButton->SetState(m_pPressedButton->m_baseState);
        if (g_pPressedButton == m_pPressedButton)
          g_pPressedButton = nullptr;
        m_pPressedButton = nullptr;
      }
      m_fPositionAtPress = m_position.y;
    } else if (m_bEnabled && m_iMode == 0) {
      const float next = SScrollInertia{m_fMaxSpeed, m_fFriction, m_fSpring}.Step(before, m_fSpeed, m_fMinimum,
                                                                                 m_fMaximum, dt);
      ScrollBy(next - before);
      OnScrolled(0.0f, next - before);
    }
  } else {
    if (m_iMode == 0 && m_bEnabled) {
      const float amount = GetWheelAmount();
      if (amount != 0.0f && InContentField(GetPointerPosition()))
        m_target.y = std::clamp(m_target.y - m_fWheelStep * amount, m_fMinimum, std::max(m_fMinimum, m_fMaximum));
    }
    if (m_target.y != m_position.y) {
      // Covers a share of the remaining distance: at 60 frames a second 15 / 60 is a quarter, so a
      // distance of 0.4 shrinks by 0.1 first. The snap ends an approach that would otherwise creep
      // on.
      float next = before + (m_target.y - before) * m_fFollowRate * dt;
      if (std::fabs(m_target.y - next) < m_fSnapDistance)
        next = m_target.y;
      ScrollBy(next - before);
      OnScrolled(0.0f, next - before);
    }
  }
  for (CAchievementsScrollBarItem* row : m_rows)
    row->Update(dt);
  // Counts only what this call moved; touch drags were already counted in OnPointerMove.
  AddTicks(before - m_position.y);
  if (std::fabs(m_fTicks) > kTickDistance) {
    if (m_pGameData)
      m_pGameData->GetSoundLoader()->PlayUISound(Sound_Scroll, 0);
    m_fTicks = 0.0f;
  }
}

void SAchievementsScroll::PlaceRows()
{
  // SetOffset shifts m_position and m_origin alike, so their difference is pure scrolling and the
  // dialog's offset has to be added separately.
  const Vector2 displacement{m_offset.x + m_position.x - m_origin.x, m_offset.y + m_position.y - m_origin.y};
  for (CAchievementsScrollBarItem* row : m_rows)
    row->PlaceAt(displacement);
}

void SAchievementsScroll::OnScrolled(float, float)
{
  PlaceRows();
  float markerY = m_fMarkerStartY;
  // The minimum puts the marker at its start and the maximum at its end: with a range of 0 to 2, a
  // track from 0.8 to 0 and position 0.5 it stands at 0.6. The clamp holds it on the track during
  // elastic overshoot, and without a range it rests at the start.
  if (m_fMaximum > m_fMinimum)
    markerY = std::clamp((m_fMaximum - m_position.y) / (m_fMaximum - m_fMinimum) * (m_fMarkerStartY - m_fMarkerEndY) +
                             m_fMarkerEndY,
                         std::min(m_fMarkerEndY, m_fMarkerStartY), std::max(m_fMarkerEndY, m_fMarkerStartY));
  if (m_pMarker)
    m_pMarker->MoveBy({0.0f, markerY - m_markerCentre.y});
  m_markerCentre.y = markerY;
}

void SAchievementsScroll::SetOffset(const Vector2& offset)
{
  // The offset is absolute and only the difference is applied, so repeating a call moves nothing.
  const Vector2 d{offset.x - m_offset.x, offset.y - m_offset.y};
  m_offset = offset;
  for (Vector2* point : {&m_origin, &m_contentCentre, &m_position, &m_target})
    *point = {point->x + d.x, point->y + d.y};
  m_fMinimum += d.y;
  m_fMaximum += d.y;
  m_fMarkerStartY += d.y;
  m_fMarkerEndY += d.y;
  // Only x is moved here. OnScrolled below works out y from the shifted track and moves the
  // picture by the difference from the old m_markerCentre.y, which must therefore stay unshifted
  // until then.
  m_markerCentre.x += d.x;
  if (m_pMarker)
    m_pMarker->MoveBy({d.x, 0.0f});
  for (CAchievementsScrollBarItem* row : m_rows) {
    row->SetCentre({row->GetCentre().x + d.x, row->GetCentre().y + d.y});
    row->UpdateVisibility(m_contentCentre, m_contentHalf);
  }
  OnScrolled(0.0f, 0.0f);
  UpdateClipRect();
}

void SAchievementsScroll::Render()
{
  Zarn::Render::SetScissor(uint32_t(m_clip.x), uint32_t(m_clip.top), uint32_t(m_clip.width), uint32_t(m_clip.height));
  for (CAchievementsScrollBarItem* row : m_rows)
    row->RenderSprites();
  // A row half out of the field shows only its part inside, texts and claim
  // button with its picture.
  for (CAchievementsScrollBarItem* row : m_rows)
    row->RenderEffects();
  Zarn::Render::EndScissor();
}

void SAchievementsScroll::Clear()
{
  m_pMarker.reset();
  // Forgets the rows without deleting them; the marker above is freed because the scroll owns it.
  m_rows.clear();
  m_pPressedButton = nullptr;
  m_iMode = 0;
  m_fSpeed = 0.0f;
}

} // namespace Ovenfly
