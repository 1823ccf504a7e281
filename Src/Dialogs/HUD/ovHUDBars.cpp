// The heads-up display's coin bar with its stars and its XP bar.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "ZarN/ZMath.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

using Ulmara::MagicParticles::CEmitter;

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
// Below the top target the fill stops at 0.96, so a bar that looks full means TargetHigh was met.
constexpr float kMostFill = 0.96f;
// This tiny step only gets the displacement moving. The sine in UpdateCoinBar then feeds on its
// own result and multiplies a small displacement by about 1.57 per update.
constexpr float kCoinBarSpeed = 0.00001f;
// Bar lengths per unit of dt, so a gain of 1.4 bars takes 2.8.
constexpr float kXPBarSpeed = 0.5f;

// The linear value of c between (c0, f0) and (c1, f1), kept between f0 and f1.
float Segment(float c, float c0, float f0, float c1, float f1)
{
  // Two equal thresholds give f1 at once instead of a division by zero.
  const float f = c1 > c0 ? f0 + (c - c0) * (f1 - f0) / (c1 - c0) : f1;
  // The bounds are sorted first because std::clamp needs low <= high, and a star position may
  // exceed the next one or 0.96.
  return std::clamp(f, std::min(f0, f1), std::max(f0, f1));
}

// A damaged record's highest level has no level after it.
int NextLevel(int level) { return level < std::numeric_limits<int>::max() ? level + 1 : level; }

// Touches only a playing emitter, so a stopped one stays stopped and a later Resume will not start
// it.
void HUDBarsPause(CEmitter* emitter)
{
  if (emitter && emitter->m_iState == CEmitter::kPlaying)
    emitter->m_iState = CEmitter::kPaused;
}

void Resume(CEmitter* emitter)
{
  if (emitter && emitter->m_iState == CEmitter::kPaused)
    emitter->m_iState = CEmitter::kPlaying;
}

} // namespace

// Null outside a level; callers must check it before reading targets or totals.
SLevelState* CHUD::Level() const
{
  ILocationData* location = m_pGameData ? m_pGameData->GetLocationData() : nullptr;
  return location ? location->GetLevelState() : nullptr;
}

void CHUD::PlaySound(unsigned id)
{
  if (ISoundLoader* sounds = m_pGameData ? m_pGameData->GetSoundLoader() : nullptr)
    sounds->PlayUISound(id, 0);
}

int CHUD::NextLevelXP(int level) const
{
  if (!m_pGameData)
    return 0;
  return m_pGameData->GetLevelXP(NextLevel(level));
}

// Coin bar.

float CHUD::GetCoinBarFill(uint32_t coins) const
{
  const SLevelState* level = Level();
  if (!level)
    return 0.0f;
  const float c = float(coins);
  const float t1 = float(unsigned(level->TargetLow)), t2 = float(unsigned(level->TargetMedium));
  const float t3 = float(unsigned(level->TargetHigh));
  // This test also catches a TargetHigh of zero, so the division by t3 below cannot meet zero.
  if (coins >= unsigned(level->TargetHigh))
    return 1.0f;
  if (!level->starMarksSet)
    return std::clamp(c / t3, 0.0f, kMostFill);
  // With targets 100, 200, 300 and marks at 0.3 and 0.6, 150 coins give 0.3 + 50 * 0.3 / 100 =
  // 0.45, and 250 give 0.6 + 50 * 0.36 / 100 = 0.78.
  if (c < t1)
    return Segment(c, 0.0f, 0.0f, t1, level->starLowPosition);
  if (c < t2)
    return Segment(c, t1, level->starLowPosition, t2, level->starMedPosition);
  return Segment(c, t2, level->starMedPosition, t3, kMostFill);
}

void CHUD::PlaceStarMarkers(uint32_t t1, uint32_t t2, uint32_t t3)
{
  const SLevelState* level = Level();
  // Without a top target there is no scale to place the stars on.
  if (t3 == 0 || !m_pCoinBounds) {
    if (!m_pCoinBounds)
      Missing("Coins_FillBounds");
    return;
  }
  // Marks set by the level replace the passed targets. They are turned back into coin amounts so
  // that the same scale places them: 0.3 of t3 = 300 becomes 90.
  if (level && level->starMarksSet) {
    t1 = Zarn::SaturatingCast<uint32_t>(double(t3) * level->starLowPosition);
    t2 = Zarn::SaturatingCast<uint32_t>(double(t3) * level->starMedPosition);
  }
  const float x = m_pCoinBounds->GetPosition().x;
  const float w = m_pCoinBounds->GetSize().x * m_pCoinBounds->GetScale().x;
  // The bounds' position is their centre. With x = 0, w = 0.6 and t3 = 300 a coin is 0.002 wide,
  // so 90 coins land at -0.3 + 0.18 = -0.12. The third star sits on the right edge.
  const float left = x - w / 2.0f, unit = w / float(t3);
  const float places[3] = {left + float(t1) * unit, left + float(t2) * unit, x + w / 2.0f};
  for (int i = 0; i < 3; ++i) {
    if (!m_stars[i] || !m_stars[i]->object) {
      Missing("Effect_Star");
      continue;
    }
    IObject* star = m_stars[i]->object;
    PlaceLayoutObject(star, {places[i], star->GetOffset().y});
  }
}

void CHUD::OnTableCoinsCollected()
{
  if (m_pCoinsGet)
    m_pCoinsGet->Restart();
  if (m_coinQueue.empty())
    return;
  // New totals are pushed at the front, so the back holds the oldest one still to be counted.
  const uint32_t total = m_coinQueue.back();
  m_coinQueue.pop_back();
  SetLevelCoins(int(total));
  const float target = GetCoinBarFill(total);
  // This path only raises the bar. It starts from the fill shown now, so a total arriving in
  // mid-animation goes on without a jump.
  if (target > m_coinBar.fill) {
    m_coinBar.direction = 1;
    m_coinBar.animating = true;
    m_coinBar.displacement = 0.0f;
    m_coinBar.start = m_coinBar.fill;
    m_coinBar.delta = target - m_coinBar.fill;
  }
  const SLevelState* level = Level();
  // Looks at the level's real total, not the queued one. Each collection starts at most one
  // overflow effect, the first that has stopped, so up to three can overlap.
  if (level && unsigned(level->total) >= unsigned(level->TargetHigh))
    for (SEffectElement* overflow : m_overflows)
      if (overflow && overflow->emitter && overflow->emitter->m_iState == CEmitter::kStopped) {
        overflow->emitter->Restart();
        break;
      }
}

void CHUD::OnCoinsLost()
{
  const SLevelState* level = Level();
  if (!level)
    return;
  // A loss does not go through the queue: text and bar target come straight from the level's
  // total.
  SetLevelCoins(level->total);
  const float target = GetCoinBarFill(unsigned(level->total));
  if (target < m_coinBar.fill) {
    m_coinBar.direction = -1;
    m_coinBar.animating = true;
    m_coinBar.start = m_coinBar.fill;
    m_coinBar.delta = target - m_coinBar.fill;
    // A falling bar runs its displacement backwards, from the whole delta to zero, so it has to
    // start at delta where a rising one starts at zero.
    m_coinBar.displacement = m_coinBar.delta;
  }
}

void CHUD::UpdateCoinBar(float dt)
{
  if (!m_coinBar.animating)
    return;
  SCoinBar& bar = m_coinBar;
  const float e = bar.displacement + kCoinBarSpeed * dt;
  float t = bar.delta != 0.0f ? e / bar.delta : 1.0f;
  // A rising bar ends at t = 1 and a falling one at t = 0. FinishCoinBar leaves the fill alone, so
  // the code below still places the final value in this same update.
  if (t <= 0.0f || t >= 1.0f) {
    t = t <= 0.0f ? 0.0f : 1.0f;
    FinishCoinBar();
  }
  if (bar.direction > 0) {
    bar.displacement = bar.delta * std::sin(t * kHalfPi);
    bar.fill = bar.start + bar.displacement;
  } else {
    // Equals delta * (1 - cos(t * pi / 2)): the whole delta at t = 1 and zero at t = 0, which
    // takes the fill from start to start + delta.
    bar.displacement = bar.delta * (std::sin(t * kHalfPi + 3.0f * kHalfPi) + 1.0f);
    bar.fill = bar.start + bar.delta - bar.displacement;
  }
  m_coinClip.SetVisibleFraction(bar.fill);
}

void CHUD::FinishCoinBar()
{
  m_coinBar.animating = false;
  const SLevelState* level = Level();
  if (!level)
    return;
  // Stars follow the level's total rather than the bar's fill, which may still trail behind queued
  // totals.
  const unsigned earned = unsigned(level->total);
  const unsigned targets[3] = {unsigned(level->TargetLow), unsigned(level->TargetMedium),
                               unsigned(level->TargetHigh)};
  for (int i = 0; i < 3; ++i)
    if (!m_bStarReached[i] && earned >= targets[i]) {
      m_bStarReached[i] = true;
      // ResetStar left the emitter paused near its beginning; resuming plays the star's effect
      // from there.
      Resume(GetStarEmitter(i));
      // Relies on the three star sounds having consecutive ids.
      PlaySound(Sound_Reached_1st_Star + unsigned(i));
    }
  // Takes back stars whose target is above the total after a loss.
  for (int i = 0; i < 3; ++i)
    if (m_bStarReached[i] && targets[i] > earned)
      ResetStar(i);
  SetLevelCoins(level->total);
}

CEmitter* CHUD::GetStarEmitter(int index) const
{
  return index >= 0 && index < 3 && m_stars[index] ? m_stars[index]->emitter : nullptr;
}

void CHUD::ResetStar(int index)
{
  // A negative index resets all three stars.
  if (index < 0) {
    for (int i = 0; i < 3; ++i)
      ResetStar(i);
    return;
  }
  if (index > 2)
    return;
  m_bStarReached[index] = false;
  if (CEmitter* emitter = GetStarEmitter(index)) {
    // A short step after the restart, then a pause, holds the effect near its beginning until the
    // star is reached.
    emitter->Restart();
    emitter->Update(0.05f);
    HUDBarsPause(emitter);
  }
}

void CHUD::UpdateStars(float dt)
{
  for (int i = 0; i < 3; ++i) {
    CEmitter* emitter = GetStarEmitter(i);
    if (!emitter)
      continue;
    emitter->Update(dt);
    if (emitter->m_iState != CEmitter::kStopped)
      continue;
    // Rests on its late frame.
    emitter->Restart();
    // Ten steps add up to 2.1 of effect time before the pause, which keeps a star whose effect ran
    // out on display.
    for (int step = 0; step < 10; ++step)
      emitter->Update(0.21f);
    HUDBarsPause(emitter);
  }
  for (SEffectElement* overflow : m_overflows)
    if (overflow && overflow->emitter)
      overflow->emitter->Update(dt);
}

bool CHUD::IsCountingCoins() const
{
  return m_coinBar.animating || (m_pCoinsGet && m_pCoinsGet->m_iState != CEmitter::kStopped);
}

void CHUD::ResetLevelDisplay()
{
  SetLevelCoins(0);
  m_coinBar.fill = m_coinBar.delta = m_coinBar.displacement = 0.0f;
  m_coinBar.animating = false;
  // Totals left from before the reset must not be counted into the new display.
  m_coinQueue.clear();
  m_coinClip.SetVisibleFraction(0.0f);
  const SLevelState* level = Level();
  SetCustomersRemaining(level ? level->customers : 0);
  ResetStar(-1);
}

// XP bar.

void CHUD::SetXPLevel(int level, int target)
{
  // SetXPText and SetXPTextFromRatio print the target stored here, so set the level before the
  // text.
  m_iShownLevel = level;
  m_iShownTarget = target;
  char text[16];
  std::snprintf(text, sizeof text, "%d", level);
  SetRoleText(TextXPLevel, text);
}

void CHUD::SetXPText(int xp)
{
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d", xp, m_iShownTarget);
  SetRoleText(TextXP, text);
}

void CHUD::SetXPTextFromRatio(float ratio)
{
  // Rounds up: a target of 250 at ratio 0.33 gives 82.5 and shows 83.
  SetXPText(int(std::ceil(float(m_iShownTarget) * ratio)));
}

void CHUD::RefreshXPBar()
{
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  if (!save)
    return;
  const float ratio = m_pGameData->GetXPRatio();
  SetXPLevel(save->xpLevel, NextLevelXP(save->xpLevel));
  SetXPText(save->xp);
  m_xp.shownRatio = ratio;
  m_xpClip.SetVisibleFraction(ratio);
  m_xp.animating = false;
  m_xp.held = false;
}

void CHUD::AnimateXPGain()
{
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  if (!save)
    return;
  const int level = save->xpLevel;
  float target = m_pGameData->GetXPRatio();
  m_xp.levelsPassed = 0;
  // The target is measured in whole bars from the shown level. Shown level 3 at 0.8 and saved
  // level 5 at 0.2 give a target of 2.2 and a delta of 1.4. The 64-bit difference cannot overflow.
  if (m_iShownLevel < level)
    target += float(int64_t(level) - m_iShownLevel);
  // With nothing to gain, or a shown level above the saved one, the display jumps to the saved
  // state.
  if (m_iShownLevel > level || target <= m_xp.shownRatio) {
    SetXPLevel(level, NextLevelXP(level));
    SetXPText(save->xp);
    m_xp.shownRatio = target;
    m_xpClip.SetVisibleFraction(target);
    return;
  }
  m_xp.animating = true;
  m_xp.elapsed = 0.0f;
  m_xp.start = m_xp.shownRatio;
  m_xp.delta = target - m_xp.shownRatio;
  // The first tick sounds at once.
  m_xp.tickTimer = 5.0f;
}

void CHUD::UpdateXP(float dt)
{
  if (!m_xp.animating || m_xp.held)
    return;
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  m_xp.elapsed += kXPBarSpeed * dt;
  const float t = std::clamp(m_xp.elapsed / m_xp.delta, 0.0f, 1.0f);
  // Eases out towards start + delta, less the levels already passed: a raw 1.9 after one level
  // shows 0.9.
  m_xp.shownRatio = m_xp.delta * std::sin(t * kHalfPi) + m_xp.start - float(m_xp.levelsPassed);
  // A long frame may pass more than one level.
  while (m_xp.shownRatio >= 1.0f) {
    ++m_xp.levelsPassed;
    m_xp.shownRatio -= 1.0f;
    const int reached = NextLevel(m_iShownLevel);
    SetXPLevel(reached, NextLevelXP(reached));
    // The event carries the level after the one reached: going from 3 to 4 sends 5.
    CIntArg arg(NextLevel(reached));
    if (m_pDispatcher)
      m_pDispatcher->Send(int(EUserEventType::NewLevelReached), &arg);
  }
  if (m_xp.elapsed >= m_xp.delta || m_xp.elapsed <= 0.0f) {
    m_xp.animating = false;
    // Ends on the saved number, since the text computed from the ratio is rounded.
    if (save)
      SetXPText(save->xp);
  } else {
    SetXPTextFromRatio(m_xp.shownRatio);
  }
  m_xpClip.SetVisibleFraction(m_xp.shownRatio);
  m_xp.tickTimer += dt;
  if (m_xp.tickTimer > 0.25f) {
    PlaySound(Sound_XP_Counter);
    m_xp.tickTimer = 0.0f;
  }
}

void CHUD::StopXPBarEffect()
{
  // UpdateXP returns early while held, but the animation stays active, so ReleaseXPBar lets it go
  // on from the same point.
  m_xp.held = true;
  HUDBarsPause(m_pXPBar);
}

void CHUD::ReleaseXPBar()
{
  if (!m_xp.held)
    return;
  m_xp.held = false;
  Resume(m_pXPBar);
}

} // namespace Ovenfly
