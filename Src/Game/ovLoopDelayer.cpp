/*
 * Plays the members of a group in turn, with a random pause after each. SGroup::Update drives a
 * two-state cycle: a member runs for its duration and is stopped, then its delay passes and the
 * next one starts. Animations and effects differ only in how they start, stop and find their
 * duration, which is read once on construction. AddAsset sorts members into groups by name.
 */
#include "Src/Game/ovLoopDelayer.h"

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/AnimationState.h"
#include "Src/Game/ovRandom.h"

namespace Ovenfly {

CLoopDelayer::SAnimation::SAnimation(Ulmara::Layout::CSpineAnimObject* object, float minDelay, float maxDelay)
  : object(object)
{
  this->minDelay = minDelay;
  this->maxDelay = maxDelay;
  Ulmara::CSpineAnimation* instance = object ? object->GetAnimation() : nullptr;
  // The length comes from whatever plays on track 0 at this moment, so the animation must be set
  // before the object is added; otherwise duration keeps its default.
  if (instance && instance->GetState())
    if (const Platform::Spine::TrackEntry* entry = instance->GetState()->GetCurrent(0))
      duration = entry->animationEnd - entry->animationStart;
}

void CLoopDelayer::SAnimation::Start()
{
  // Started as a loop; it is the group's timer that ends it through Stop.
  if (Ulmara::CSpineAnimation* instance = object ? object->GetAnimation() : nullptr)
    instance->SetAnimation(animation.c_str(), true, track);
}

void CLoopDelayer::SAnimation::Stop()
{
  if (Ulmara::CSpineAnimation* instance = object ? object->GetAnimation() : nullptr)
    instance->ClearAnimation();
}

CLoopDelayer::SEffect::SEffect(Ulmara::Layout::CEffectObject* object, float minDelay, float maxDelay)
  : object(object)
{
  this->minDelay = minDelay;
  this->maxDelay = maxDelay;
  // Converts milliseconds to seconds: 2500 becomes 2.5.
  if (Ulmara::MagicParticles::CEmitter* emitter = object ? object->GetEmitter() : nullptr)
    duration = float(Platform::Particles::Magic_GetDuration(emitter->m_iHandle) * 0.001);
}

void CLoopDelayer::SEffect::Start()
{
  if (object)
    object->EmitterStart();
}

void CLoopDelayer::SEffect::Stop()
{
  if (object)
    object->EmitterKill();
}

void CLoopDelayer::SGroup::Update(float dt)
{
  if (members.empty())
    return;
  elapsed += dt;
  IAsset& member = *members[size_t(current)];
  if (waiting) {
    if (elapsed > member.currentDelay) {
      // Time beyond the limit is dropped, not carried over, so at most one change of state happens
      // per call.
      elapsed = 0.0f;
      waiting = false;
      // Wraps to the first member after the last; a group of one restarts the same member.
      current = current + 1 < int(members.size()) ? current + 1 : 0;
      members[size_t(current)]->Start();
    }
  } else if (elapsed > member.duration) {
    elapsed = 0.0f;
    waiting = true;
    member.Stop();
    member.currentDelay = member.minDelay;
    // The random part runs from 0 to 32767, so delays of 2 and 5 give a pause from 2 to 5 seconds,
    // both ends included. If the maximum isn't above the minimum, the pause is the minimum.
    if (member.maxDelay > member.minDelay)
      member.currentDelay += float(Random() & 0x7fff) * (member.maxDelay - member.minDelay) / 32767.0f;
  }
}

void CLoopDelayer::AddSpineAnimation(Ulmara::Layout::CSpineAnimObject* object, const char* group, float minDelay,
                                     float maxDelay)
{
  AddAsset(group, new SAnimation(object, minDelay, maxDelay));
}

// Takes ownership of the asset at once. A member joining an existing group is stopped, because
// another member may be playing; the first one of a group is left as it is. A null group name
// gives the asset a group of its own.
void CLoopDelayer::AddAsset(const char* group, IAsset* asset)
{
  std::unique_ptr<IAsset> owned(asset);
  if (group)
    for (const std::unique_ptr<SGroup>& existing : m_groups)
      if (existing->name == group) {
        existing->members.push_back(std::move(owned));
        // The raw pointer is still valid here, as the group now owns the object.
        asset->Stop();
        return;
      }
  auto created = std::make_unique<SGroup>();
  created->name = group ? group : "";
  created->members.push_back(std::move(owned));
  m_groups.push_back(std::move(created));
}

} // namespace Ovenfly
