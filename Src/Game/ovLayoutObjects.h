#pragma once
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"

// What the game asks of a layout object of any kind; a missing object is of
// no kind and has no emitter or animation.
namespace Ovenfly {

inline bool IsSpine(const Ulmara::Layout::IObject* object)
{
  return object && object->GetTypeID() == Ulmara::Layout::OBJECT_SPINEANIM;
}

inline bool IsScene(const Ulmara::Layout::IObject* object)
{
  return object && object->GetTypeID() == Ulmara::Layout::OBJECT_LAYOUT2D;
}

inline Ulmara::MagicParticles::CEmitter* EmitterOf(Ulmara::Layout::IObject* object)
{
  auto* effect = dynamic_cast<Ulmara::Layout::CEffectObject*>(object);
  return effect ? effect->GetEmitter() : nullptr;
}

inline Ulmara::CSpineAnimation* SpineOf(Ulmara::Layout::IObject* object)
{
  auto* spine = dynamic_cast<Ulmara::Layout::CSpineAnimObject*>(object);
  return spine ? spine->GetAnimation() : nullptr;
}

// A posing step: long enough to apply a spine's first frame, too short to
// move it; some appliances take the coarser step they were drawn with.
constexpr float kPoseStep = 0.0001f;
constexpr float kCoarsePoseStep = 0.001f;

} // namespace Ovenfly
