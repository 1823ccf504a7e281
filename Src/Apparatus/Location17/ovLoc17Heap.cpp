/*
 * Picks up the heap's particle effect at layout binding, restarts it on a presentation refresh and
 * advances it on each update.
 */
#include "Src/Apparatus/Location17/ovLoc17Heap.h"

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/ovApparatusLayout.h"

namespace Ovenfly {

using Ulmara::MagicParticles::CEmitter;

bool CLoc17Heap::BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen)
{
  // A later effect object replaces an earlier one, so the last one bound is the one driven.
  if (dynamic_cast<Ulmara::Layout::CEffectObject*>(object)) {
    m_pcEffectPart = object;
    object->SetVisible(true);
  }
  return CHeap::BindLayoutObject(object, kitchen);
}

void CLoc17Heap::RefreshPresentation()
{
  // Without a bound effect or its emitter the refresh does nothing.
  CEmitter* emitter = m_pcEffectPart ? EmitterOf(m_pcEffectPart) : nullptr;
  if (!emitter)
    return;
  // Always from the start of its interval, even when it was playing.
  emitter->SetLoopMode(1);
  emitter->m_iState = CEmitter::kStopped;
  emitter->Play();
}

void CLoc17Heap::Update(const Vector2& pointer, float dt)
{
  if (CEmitter* emitter = m_pcEffectPart ? EmitterOf(m_pcEffectPart) : nullptr)
    emitter->Update(dt);
  CHeap::Update(pointer, dt);
}

} // namespace Ovenfly
