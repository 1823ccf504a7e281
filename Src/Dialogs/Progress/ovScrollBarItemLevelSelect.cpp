/*
 * Shows one row of five level frames and lets the player pick a level from it. Frame states and
 * existence flags are worked out from the stored results and the level count, and both drawing and
 * pointer handling read them. A press marks a frame, and a release over that same frame sets the
 * current level and sends the event that leads into the game. The row's centre serves for clipping
 * and hit tests while its arrays move separately, so a scroll has to move both by the same amount.
 */
#include "Src/Dialogs/Progress/ovScrollBarItemLevelSelect.h"

#include <cmath>
#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

// Rows outside this band are off the list's field.
constexpr float kDrawnBelow = -0.9f;
// Slightly tighter than kDrawnBelow: a row centred at -0.87 is still drawn but no longer answers
// hover.
constexpr float kHoverBelow = -0.85f;
constexpr float kRowsAbove = 0.7f;
constexpr int kSpriteKind = 1;
constexpr int kTextKind = 4;

bool ScrollBarItemLevelSelectInside(const Vector2& point, const Vector2& centre, const Vector2& half)
{
  return std::fabs(point.x - centre.x) <= half.x && std::fabs(point.y - centre.y) <= half.y;
}

} // namespace

// Without game data or a location the result is zero levels and offset 0, though with no location
// the challenge flag may already be set. With 40 normal levels and an active challenge,
// resultOffset is 40, so the first challenge level reads result 40.
SLevelListCounts GetLevelListCounts(CGameData* gameData)
{
  SLevelListCounts counts;
  IChallengeManager* challenges = gameData ? gameData->GetChallengeManager() : nullptr;
  counts.challenge = challenges && challenges->IsChallengeActive();
  auto* location = dynamic_cast<CLocationData*>(gameData ? gameData->GetLocationData() : nullptr);
  if (!location)
    return counts;
  counts.levelCount = counts.challenge ? location->m_iChallengeLevelCount : location->m_iLevelCount;
  counts.resultOffset = counts.challenge ? location->m_iLevelCount : 0;
  return counts;
}

CScrollBarItemLevelSelect::CScrollBarItemLevelSelect(int row, const int32_t results[kFrames], int levelCount,
                                                     float halfWidth, float halfHeight, CGameData* gameData)
  : m_iRow(row), m_half{halfWidth, halfHeight}, m_iLevelCount(levelCount), m_pGameData(gameData)
{
  for (int i = 0; i < kFrames; ++i)
    m_results[i] = results ? results[i] : -1;
  ReadResults(levelCount);
}

// A negative result means locked. Existence is separate and comes from the level count: with 18
// levels, row 3 covers indices 15 to 19, so its first three frames exist and the last two do not.
void CScrollBarItemLevelSelect::ReadResults(int levelCount)
{
  for (int i = 0; i < kFrames; ++i) {
    m_frameState[i] = m_results[i] < 0 ? FrameLocked : FrameAvailable;
    m_frameExists[i] = kFrames * m_iRow + i < levelCount;
  }
}

void CScrollBarItemLevelSelect::Refresh(int levelCount)
{
  m_iLevelCount = levelCount;
  SLocationSave* block = m_pGameData ? m_pGameData->GetCurrentLocationSave() : nullptr;
  // Without a save record the old results and states stay as they were.
  if (!block)
    return;
  const int offset = GetLevelListCounts(m_pGameData).resultOffset;
  for (int i = 0; i < kFrames; ++i) {
    const int level = offset + kFrames * m_iRow + i; // 0-based
    m_results[i] = level >= 0 && level < kLevelsPerLocation ? block->bestResult[level] : -1;
  }
  ReadResults(levelCount);
}

void CScrollBarItemLevelSelect::SetFrame(int i, const Vector2& centre, const Vector2& halfSize)
{
  if (i < 0 || i >= kFrames)
    return;
  m_frameCentre[i] = centre;
  m_frameHalf = halfSize;
}

void CScrollBarItemLevelSelect::MoveArrays(const Vector2& delta)
{
  for (const auto& array : m_arrays)
    array->MoveBy(delta);
}

bool CScrollBarItemLevelSelect::IsElementDrawn(int frame, int tag, int value) const
{
  if (frame < 1 || frame > kFrames || !m_frameExists[frame - 1])
    return false;
  const int state = m_frameState[frame - 1];
  const int result = m_results[frame - 1];
  // An element tagged with the current state is drawn only when its value is kAnyValue; one tagged
  // kAnyState may also carry a star count. A result of -1 counts as 0 stars, so the element with
  // value 0 is drawn for results 0 and -1 alike.
  if (tag == state || tag == kAnyState) {
    if (value == kAnyValue)
      return true;
    return tag == kAnyState && (value == result || (value == 0 && result == -1));
  }
  // Reached only when the tag names a state the frame is not in, so an element tagged 0 with value
  // 8 appears while the frame's state is 3.
  return value == kLockValue && state == FrameLocked;
}

bool CScrollBarItemLevelSelect::IsNumberDrawn(int frame) const
{
  return frame >= 1 && frame <= kFrames && m_frameExists[frame - 1] && m_frameState[frame - 1] != FrameLocked;
}

void CScrollBarItemLevelSelect::Render()
{
  if (!(m_centre.y > kDrawnBelow && m_centre.y < kRowsAbove))
    return;
  for (const auto& array : m_arrays) {
    if (array->m_iObjectKind == kSpriteKind) {
      if (!array->m_bVisible)
        continue;
      auto* sprites = static_cast<CSpriteDataArray*>(array.get());
      for (int i = 0; i < sprites->m_iCount; ++i)
        if (SSpriteElement* element = sprites->GetElement(i);
            element && IsElementDrawn(element->id, element->flags, element->layer))
          RenderSpriteElement(*element);
    } else if (array->m_iObjectKind == kTextKind) {
      auto* texts = static_cast<CTextDataArray*>(array.get());
      for (int i = 0; i < texts->m_iCount; ++i) {
        STextElement* element = texts->GetElement(i);
        if (!element || element->flags != kNumberTag || !IsNumberDrawn(element->id))
          continue;
        // The number is written at draw time from the row: element 3 of row 2 shows 13.
        STextElement::SetText(*element, std::to_string(kFrames * m_iRow + element->id).c_str());
        RenderTextElement(*element);
      }
    } else {
      array->Render();
    }
  }
}

bool CScrollBarItemLevelSelect::InRow(const Vector2& point) const { return ScrollBarItemLevelSelectInside(point, m_centre, m_half); }

// Frame x is absolute and y is relative to the row, so the hit areas follow the row as it scrolls.
// The result says nothing about existence or lock.
int CScrollBarItemLevelSelect::FrameAt(const Vector2& point) const
{
  for (int i = 0; i < kFrames; ++i)
    if (ScrollBarItemLevelSelectInside(point, {m_frameCentre[i].x, m_centre.y + m_frameCentre[i].y}, m_frameHalf))
      return i;
  return -1;
}

void CScrollBarItemLevelSelect::PlaySound(unsigned id) const
{
  if (m_pGameData)
    m_pGameData->GetSoundLoader()->PlayUISound(id, 0);
}

bool CScrollBarItemLevelSelect::OnPointerDown(const Vector2& point)
{
  if (!m_bEnabled || !InRow(point))
    return false;
  const int frame = FrameAt(point);
  if (frame < 0 || !m_frameExists[frame] || m_frameState[frame] == FrameLocked)
    return false;
  m_iPressedFrame = frame;
  m_frameState[frame] = FramePressed;
  m_bPressed = true;
  PlaySound(Sound_Level_Selection_Button_Clicked);
  return true;
}

void CScrollBarItemLevelSelect::OnPointerMove(const Vector2& point, const Vector2& contentCentre,
                                              const Vector2& contentHalf)
{
  if (!g_bMouseInput)
    return;
  // While a press is held no frame counts as hovered, so the pressed frame keeps its look and a
  // hover look left on another frame is cleared.
  const bool over = ScrollBarItemLevelSelectInside(point, contentCentre, contentHalf) && InRow(point) && !m_bPressed &&
                    m_centre.y > kHoverBelow && m_centre.y < kRowsAbove;
  const int hovered = over ? FrameAt(point) : -1;
  for (int i = 0; i < kFrames; ++i) {
    if (m_frameState[i] == FrameLocked)
      continue;
    if (i == hovered) {
      if (m_frameState[i] != FrameMouseOver)
        PlaySound(Sound_Level_Selection_Button_Hover);
      m_frameState[i] = FrameMouseOver;
    } else if (m_frameState[i] == FrameMouseOver) {
      m_frameState[i] = FrameAvailable;
    }
  }
}

bool CScrollBarItemLevelSelect::OnPointerUp(const Vector2& point, const Vector2& contentCentre,
                                            const Vector2& contentHalf)
{
  const int frame = m_iPressedFrame;
  if (!m_bEnabled || !m_bPressed || frame < 0 || !m_frameExists[frame])
    return false;
  // The press is cleared before the target is checked, so a release elsewhere leaves nothing
  // pressed; it still returns true because the row had taken the press.
  m_frameState[frame] = FrameAvailable;
  m_bPressed = false;
  m_iPressedFrame = -1;
  if (FrameAt(point) != frame || !ScrollBarItemLevelSelectInside(point, contentCentre, contentHalf) || !m_pGameData)
    return true;
  // Level numbers start at 1: frame 3 of row 2 gives 14. It is set before the event goes out, so
  // the game that opens finds the new level.
  if (auto* location = dynamic_cast<CLocationData*>(m_pGameData->GetLocationData()))
    location->SetCurrentLevelNr(kFrames * m_iRow + frame + 1);
  Ulmara::CEventDispatcher* dispatcher = m_pGameData->GetDispatcher();
  if (!dispatcher)
    return true;
  const int kind = m_pGameData->m_iCurrentAppStateKind;
  if (kind == GameScreen) {
    dispatcher->Send(int(EUserEventType::FastLevelStart));
  } else if (kind == LocationScreen || kind == EnvUpgrades || m_pGameData->HasAppState(kind)) {
    CDialogArg arg;
    arg.m_iStateId = GameScreen;
    dispatcher->Send(int(EUserEventType::ShowAppState), &arg);
  }
  return true;
}

// Drops a press without choosing a level. The index is -1 when nothing is pressed, hence the test
// before it is used.
void CScrollBarItemLevelSelect::CancelPress()
{
  if (m_iPressedFrame >= 0)
    m_frameState[m_iPressedFrame] = FrameAvailable;
  m_bPressed = false;
  m_iPressedFrame = -1;
}

} // namespace Ovenfly
