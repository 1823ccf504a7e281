/*
 * Plays the one-time reveal of an appliance upgrade, either by fading a cover sprite or by running
 * a particle effect. Start shows the object and sets m_bActive; Update then has to be called each
 * frame until it returns true, when the object is hidden again. The effect variant needs Prepare
 * beforehand to get its emitter.
 */
#include "Src/Game/ovLockedTableApparatusItem.h"

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Particles/Particles.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

using Ulmara::MagicParticles::CEmitter;

// The name is kept as a pointer, so its text must outlive this item.
CLockedTableApparatusItem::CLockedTableApparatusItem(Ulmara::Layout::IObject* object, const char* apparatusName)
    : m_pApparatusName(apparatusName), m_iUpgradeLevel(GetPropertyApparatusUpgrade(object)), m_pObject(object)
{
}

void CLockedTableApparatusItem::Hide() { m_pObject->SetVisible(false); }

void CLockedTableApparatusLayoutObj::Start(float duration)
{
  m_pObject->SetVisible(true);
  m_bActive = true;
  m_fDuration = duration;
}

bool CLockedTableApparatusLayoutObj::Update(float dt)
{
  m_fElapsed += dt;
  // With a duration of 2 seconds, alpha is 0.75 after 0.5 seconds and 0 after 2. The fade ends on
  // the first update past the duration, when alpha turns negative.
  const float alpha = 1.0f - m_fElapsed / m_fDuration;
  if (alpha >= 0.0f) {
    m_pObject->SetColorAlphaF(alpha);
    return false;
  }
  m_bActive = false;
  // Reset so that another Start fades from full opacity.
  m_fElapsed = 0.0f;
  Hide();
  return true;
}

CLockedTableApparatusEffect::~CLockedTableApparatusEffect()
{
  if (m_pEmitter && m_pEmitter->m_pOwner)
    m_pEmitter->m_pOwner->ReleaseEmitter(m_pEmitter, true);
}

void CLockedTableApparatusEffect::Prepare()
{
  auto* effect = dynamic_cast<Ulmara::Layout::CEffectObject*>(m_pObject);
  Ulmara::MagicParticles::CEffectFile* file = effect ? effect->GetEffectFile() : nullptr;
  const char* name = effect ? effect->m_pEmitterName->GetValue() : nullptr;
  // The emitter is taken only once, so repeated calls don't acquire a second one that the
  // destructor wouldn't release.
  if (!m_pEmitter && file && name)
    m_pEmitter = file->GetEmitter(name, true);
}

void CLockedTableApparatusEffect::Render()
{
  auto* effect = dynamic_cast<Ulmara::Layout::CEffectObject*>(m_pObject);
  if (!m_pEmitter || !effect || !m_pObject->IsVisible())
    return;
  effect->ApplyToEmitter(m_pEmitter, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f);
  m_pEmitter->Render();
}

void CLockedTableApparatusEffect::Start(float)
{
  m_pObject->SetVisible(true);
  m_bActive = true;
  if (!m_pEmitter)
    return;
  // An emitter still winding down has its interrupt cancelled before it is restarted.
  if (m_pEmitter->m_iState == CEmitter::kStopping)
    Platform::Particles::Magic_SetInterrupt(m_pEmitter->m_iHandle, false);
  Platform::Particles::Magic_EmitterToInterval1(m_pEmitter->m_iHandle);
  m_pEmitter->m_iState = CEmitter::kPlaying;
}

bool CLockedTableApparatusEffect::Update(float dt)
{
  if (m_pEmitter) {
    m_pEmitter->Update(dt);
    // Without an emitter this test is skipped, and the reveal ends on its first update.
    if (m_pEmitter->m_iState != CEmitter::kStopped)
      return false;
  }
  m_bActive = false;
  Hide();
  return true;
}

} // namespace Ovenfly
