/*
 * Runs one emitter for a tick mark and draws it at a displaced position. The emitter is acquired
 * once at construction, and its m_iState is the only playback state, so the control methods and
 * the queries agree without flags of their own. The owner must call Advance to move time on;
 * RenderMoved only draws.
 */
#include "Src/Dialogs/Kit/ovTickEffect.h"

#include "Framework/Resources/Effect/ulMagicEmitter.h"

namespace Ovenfly {

using Ulmara::MagicParticles::CEmitter;

CTickEffect::CTickEffect(IObject* effect)
{
  m_element.object = effect;
  m_element.emitter = AcquireEffectEmitter(effect, m_element.file);
  // Copied once; RenderMoved uses this scale even if the object's scale changes later.
  if (effect)
    m_element.scale = effect->GetScale();
}

void CTickEffect::Play()
{
  if (m_element.emitter)
    m_element.emitter->Restart();
}

void CTickEffect::Stop()
{
  if (m_element.emitter)
    m_element.emitter->m_iState = CEmitter::kStopped;
}

void CTickEffect::Freeze()
{
  if (m_element.emitter)
    m_element.emitter->m_iState = CEmitter::kPaused;
}

void CTickEffect::Advance(float dt)
{
  if (m_element.emitter)
    m_element.emitter->Update(dt);
}

void CTickEffect::ShowFinished(float tickTime)
{
  if (!m_element.emitter)
    return;
  // Starts over so the result does not depend on earlier playback. For a tick time of 0.5 the ten
  // steps of 0.045 reach 0.45, which is 90 percent of it.
  m_element.emitter->Restart();
  for (int step = 0; step < 10; ++step)
    m_element.emitter->Update(0.09f * tickTime);
  // Comes last, since pausing before the updates would not leave the emitter at the end of the
  // run.
  Freeze();
}

bool CTickEffect::IsStopped() const { return !m_element.emitter || m_element.emitter->m_iState == CEmitter::kStopped; }
bool CTickEffect::IsFrozen() const { return m_element.emitter && m_element.emitter->m_iState == CEmitter::kPaused; }
bool CTickEffect::IsPlaying() const
{
  return m_element.emitter && m_element.emitter->m_iState == CEmitter::kPlaying;
}

float CTickEffect::GetDuration() const { return m_element.emitter ? m_element.emitter->GetDuration() : 0.0f; }

void CTickEffect::RenderMoved(const Vector2& displacement)
{
  // A frozen tick passes this test, so a finished one stays visible.
  if (IsStopped() || !m_element.object)
    return;
  // The emitter is posed at the object's own offset from the base it is
  // given, so the base is where the object's parent stands, moved.
  const Vector2 at = m_element.object->GetPosition(), own = m_element.object->GetLocalPosition();
  // With at.x 10, scale 2, own.x 3 and a displacement of 1, the base is 10 - 6 + 1 = 5.
  m_element.position = {at.x - m_element.scale.x * own.x + displacement.x,
                        at.y - m_element.scale.y * own.y + displacement.y};
  RenderEffectElement(m_element);
}

} // namespace Ovenfly
