/*
 * Turns the time spent in a phase into a rising whole number and writes it to the phase and
 * balance texts while particle emitters run alongside. SetEffect and SetText fill the slots first;
 * Open, SetTiming and Begin must then run in that order, since Open zeroes the balance that Begin
 * stores and restarts the emitters that Begin may stop. Update drives RunPhase, and Render draws
 * the effects apart from the layout.
 */
#include "Src/Dialogs/Progress/ovResultCountUp.h"

#include <cmath>
#include <string>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Dialogs/Kit/ovButton.h"

namespace Ovenfly {

namespace {

using Ulmara::MagicParticles::CEmitter;

// Indexed by phase, so the order must follow EPhase.
constexpr int kPhaseText[] = {CResultCountUp::EarningsText, CResultCountUp::TipsText, CResultCountUp::BonusText};

} // namespace

// The object must not be null once phase and place are in range. Bonus is refused because
// m_effects holds only two sets.
void CResultCountUp::SetEffect(int phase, int place, IObject* object)
{
  if ((phase != Earnings && phase != Tips) || place < 1 || place > kPlaces)
    return;
  SCoinEffect& entry = m_effects[phase][place - 1];
  // Filling a place again would otherwise leak the copy made before.
  if (m_bOwnCopies && entry.emitter)
    CEmitter::Destroy(entry.emitter);
  auto* effect = dynamic_cast<Ulmara::Layout::CEffectObject*>(object);
  CEmitter* emitter = effect ? effect->GetEmitter() : nullptr;
  entry = {false, 0.0f, object, m_bOwnCopies && emitter ? emitter->Duplicate(true) : emitter};
  // Drawn by the screen at its offset; the layout must not draw it again.
  object->SetVisible(false);
  if (entry.emitter)
    entry.emitter->Restart();
}

void CResultCountUp::Forget()
{
  for (auto& set : m_effects)
    for (SCoinEffect& entry : set) {
      if (m_bOwnCopies && entry.emitter)
        CEmitter::Destroy(entry.emitter);
      entry = {};
    }
  for (IObject*& text : m_texts)
    text = nullptr;
}

void CResultCountUp::Open()
{
  m_bCounting = true;
  m_iCounted = 0;
  m_iBalanceBefore = 0;
  m_fPhaseTime = 0.0f;
  m_fTickTimer = 0.0f;
  for (bool& done : m_bDone)
    done = false;
  for (auto& set : m_effects)
    for (SCoinEffect& entry : set) {
      entry.frozen = false;
      if (entry.emitter)
        entry.emitter->Restart();
    }
}

// With a delay of 0.5 and a third effect lasting 2, the starts are 0, 0.5 and 1 and the count time
// is 3.
void CResultCountUp::SetTiming(float delay)
{
  for (auto& set : m_effects)
    for (int i = 0; i < kPlaces; ++i)
      set[i].startTime = delay * float(i);
  const CEmitter* third = m_effects[Earnings][kPlaces - 1].emitter;
  m_fEffectDuration = third ? third->GetDuration() : 0.0f;
  m_fCountTime = 2.0f * delay + m_fEffectDuration;
}

void CResultCountUp::Begin(int balanceBefore, int earnings, int tips, int bonus)
{
  m_iBalanceBefore = balanceBefore;
  m_iAmounts[Earnings] = earnings;
  m_iAmounts[Tips] = tips;
  m_iAmounts[Bonus] = bonus;
  for (int phase : {Earnings, Tips})
    if (m_iAmounts[phase] == 0)
      for (SCoinEffect& entry : m_effects[phase])
        if (entry.emitter)
          entry.emitter->Stop();
}

CResultCountUp::SStep CResultCountUp::Update(float dt)
{
  SStep step;
  if (!m_bCounting)
    return step;
  m_fPhaseTime += dt;
  // A phase that ends lets the next one run in the same update; one still counting stops the loop,
  // so later phases wait.
  for (int phase = Earnings; phase < kPhases; ++phase)
    if (!m_bDone[phase] && !RunPhase(phase, dt))
      break;
  if (m_bDone[Earnings] && m_bDone[Tips] && m_bDone[Bonus]) {
    m_bCounting = false;
    step.finished = true;
  }
  // At most one tick per update; the rest carries over, so a timer at 0.25 ticks and keeps 0.05.
  if (m_fTickTimer > kTickInterval) {
    m_fTickTimer -= kTickInterval;
    step.tick = true;
  }
  return step;
}

bool CResultCountUp::RunPhase(int phase, float dt)
{
  m_fTickTimer += dt;
  const int amount = m_iAmounts[phase];
  if (amount == 0) {
    // Nothing to count, but the balance still shows what the player has.
    ShowBalance(0);
    m_bDone[phase] = true;
    return true;
  }
  // Bonus would index past the two effect sets.
  if (phase != Bonus)
    AdvanceEffects(phase, dt);
  // A count time of 0 has nothing to spread the amount over: it is all there.
  const double share = m_fCountTime > 0.0f ? double(amount) * double(m_fPhaseTime) / double(m_fCountTime)
                                           : double(amount) + 1.0;
  // The earnings and tips end once the count passes the amount, the bonus
  // once it reaches it.
  const bool ended = phase == Bonus ? share >= double(amount) : share > double(amount);
  // An amount of 100 over 4 seconds shows 25 after 1 second. On ending, the exact amount is taken,
  // so a long frame cannot overshoot it.
  const int value = ended ? amount : int(std::trunc(share));
  // Must come before the amount joins m_iCounted, or this phase would enter the balance twice.
  ShowBalance(value);
  if (ended) {
    m_fPhaseTime = 0.0f;
    m_bDone[phase] = true;
    m_iCounted += amount;
  }
  Write(kPhaseText[phase], value);
  return ended;
}

void CResultCountUp::AdvanceEffects(int phase, float dt)
{
  for (SCoinEffect& entry : m_effects[phase]) {
    if (!entry.emitter || entry.frozen || m_fPhaseTime < entry.startTime)
      continue;
    // With a duration of 2 an effect stops advancing at about 1.8. Once frozen it is still
    // rendered, held in its last state.
    if (0.9f * m_fEffectDuration > entry.emitter->GetProgress() + dt)
      entry.emitter->Update(dt);
    else
      entry.frozen = true;
  }
}

void CResultCountUp::ShowBalance(int value)
{
  Write(CurrentBalance, value + m_iCounted + m_iBalanceBefore);
  Write(EarnedToday, value + m_iCounted);
}

void CResultCountUp::AddPaid(int amount)
{
  // Raising the balance before, not the counted sum, leaves the earned-today figure alone.
  m_iBalanceBefore += amount;
  Write(CurrentBalance, m_iCounted + m_iBalanceBefore);
}

void CResultCountUp::Write(int text, int value)
{
  if (m_texts[text])
    SetPlainText(m_texts[text], std::to_string(value).c_str());
}

void CResultCountUp::Render(const Vector2& offset) const
{
  for (const auto& set : m_effects)
    for (const SCoinEffect& entry : set) {
      auto* effect = dynamic_cast<const Ulmara::Layout::CEffectObject*>(entry.object);
      if (!effect || !entry.emitter)
        continue;
      effect->ApplyToEmitter(entry.emitter, offset, {1.0f, 1.0f}, 0.0f);
      entry.emitter->Render();
    }
}

} // namespace Ovenfly
