/*
 * Moves an alpha between 0 and 1 over time and applies it to a layout object's colour or to a
 * particle emitter. FadeIn and FadeOut set the state, and Update, called each frame, steps the
 * alpha until it reaches its end and the state becomes shown or hidden.
 */
#include "Src/Apparatus/Location18/ovLoc18Faders.h"
#include "Src/Game/ovLayoutObjects.h"

#include <algorithm>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"

namespace Ovenfly {

namespace {

// The next alpha of a fade and whether it has reached its end.
bool Step(int fade, float& alpha, float in, float out, float dt)
{
  if (fade == CLoc18Object::FADE_IN) {
    // Speeds are alpha per second: at the default 2.0 a full fade in takes half a second, at 0.5 a
    // fade out takes two.
    alpha = std::clamp(alpha + in * dt, 0.0f, 1.0f);
    return alpha >= 1.0f;
  }
  alpha = std::clamp(alpha - out * dt, 0.0f, 1.0f);
  return alpha <= 0.0f;
}

} // namespace

void CLoc18Object::SetAlpha(float alpha)
{
  m_fAlpha = std::clamp(alpha, 0.0f, 1.0f);
  if (!m_pObject)
    return;
  // The clamp above keeps this within a byte; 0.5 becomes 127.
  m_pObject->SetColorAlphaI(uint8_t(m_fAlpha * 255.0f));
  m_pObject->UpdateColor();
}

void CLoc18Object::Update(float dt)
{
  if (!m_pObject || (m_eFade != FADE_IN && m_eFade != FADE_OUT))
    return;
  float alpha = m_fAlpha;
  const bool done = Step(m_eFade, alpha, m_fFadeInSpeed, m_fFadeOutSpeed, dt);
  SetAlpha(alpha);
  if (done)
    m_eFade = m_eFade == FADE_IN ? FADE_SHOWN : FADE_HIDDEN;
}

void CLoc18Effect::FadeIn()
{
  m_eFade = FADE_IN;
  if (auto* emitter = EmitterOf(m_pEffectObject))
    emitter->Play();
}

void CLoc18Effect::Update(float dt)
{
  auto* emitter = EmitterOf(m_pEffectObject);
  if (!emitter || m_eFade == FADE_HIDDEN)
    return;
  if (m_eFade == FADE_SHOWN) {
    emitter->Update(dt);
    return;
  }
  const bool done = Step(m_eFade, m_fAlpha, m_fFadeInSpeed, m_fFadeOutSpeed, dt);
  // The emitter runs on during a fade, and stops once the alpha is 0.
  emitter->Update(dt);
  emitter->m_fColor[3] = m_fAlpha;
  if (!done)
    return;
  if (m_eFade == FADE_IN) {
    m_eFade = FADE_SHOWN;
  } else {
    m_eFade = FADE_HIDDEN;
    emitter->Stop();
  }
}

} // namespace Ovenfly
