/*
 * Runs one spot's dough ball picture and its particle effect. Placing shows the ball unflattened
 * and starts the effect, flattening plays the ball's default Spine animation, and the completion
 * listener then marks the spot flattened. The ball picture's visibility is itself the record of
 * whether a ball lies here, while m_bFlattened keeps a finished ball from being rolled again. The
 * listener holds this spot's address, so it has to be registered after the layout is bound and
 * removed by Unbind.
 */
#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/Location29/ovLoc29RollingPin.h"
#include "Src/Apparatus/ovApparatusLayout.h"

namespace Ovenfly {

using Spot = CLoc29RollingPin::DoughtBallSpot;

void Spot::PoseFlatten(float time)
{
  Ulmara::CSpineAnimation* animation = AnimationOf(m_pBall);
  if (!animation)
    return;
  animation->SetAnimation(m_szFlattenAnimation, false, 0);
  animation->SetTrackTime(0, time);
  // A zero-length update applies the pose at the chosen time without letting the animation run on.
  animation->Update(0.0f);
}

void Spot::PlaceBall()
{
  if (IsBallVisible())
    return;
  SetBallVisible(true);
  StartPartEffect(m_pEffect, false);
  PoseFlatten(0.0f);
  // PoseFlatten leaves the flatten animation set on track 0; clearing it lets the ball rest until
  // StartFlattening.
  if (Ulmara::CSpineAnimation* animation = AnimationOf(m_pBall))
    animation->ClearAnimation();
}

void Spot::Clear()
{
  m_bFlattened = false;
  SetBallVisible(false);
}

void Spot::SetBallVisible(bool visible)
{
  if (m_pBall)
    m_pBall->SetVisible(visible);
}

// A spot with no ball picture bound counts as empty, so StartFlattening ignores it.
bool Spot::IsBallVisible() const { return m_pBall && m_pBall->IsVisible(); }

void Spot::Update(float dt)
{
  if (m_pBall)
    m_pBall->Tick(dt);
  if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(m_pEffect))
    emitter->Update(dt);
}

void Spot::StartFlattening()
{
  if (m_bFlattened || !IsBallVisible())
    return;
  // The roll line stays over a ball for many frames: it starts flattening once.
  if (auto* spine = dynamic_cast<Ulmara::Layout::CSpineAnimObject*>(m_pBall); spine && !spine->AnimationIsPlaying())
    spine->AnimationPlayDefault();
}

void Spot::ReleaseResources()
{
  for (const Ulmara::Layout::IObject* object : {m_pBall, m_pEffect})
    if (object)
      ReleaseLayoutPart(object);
}

void Spot::AcquireResources()
{
  for (const Ulmara::Layout::IObject* object : {m_pBall, m_pEffect})
    if (object)
      RequestLayoutPart(object);
}

void Spot::Reset()
{
  // Unlike Clear, this also stops the effect and returns the ball to its unflattened pose.
  if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(m_pEffect))
    StopEmitter(emitter);
  SetBallVisible(false);
  m_bFlattened = false;
  PoseFlatten(0.0f);
  if (Ulmara::CSpineAnimation* animation = AnimationOf(m_pBall))
    animation->ClearAnimation();
}

void Spot::RegisterSpineEvents()
{
  if (Ulmara::CSpineAnimation* animation = AnimationOf(m_pBall)) {
    const Ulmara::FunctionMember<Spot, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> listener(
        this, &Spot::OnAnimationComplete);
    animation->SetCompleteListener(&listener, m_pBall);
  }
  if (m_pEffect)
    m_pEffect->SetVisible(true);
}

void Spot::OnAnimationComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& /*params*/) { MarkFlattened(); }

void Spot::ShowFlattened()
{
  SetBallVisible(true);
  Ulmara::CSpineAnimation* animation = AnimationOf(m_pBall);
  // The animation's full duration is its last pose: one lasting 1.2 seconds is posed at 1.2, with
  // nothing played and no completion awaited.
  PoseFlatten(animation ? animation->GetAnimationDuration(m_szFlattenAnimation) : 0.0f);
}

void Spot::Unbind()
{
  // The ball's animation outlives neither the layout nor this spot's listener.
  if (Ulmara::CSpineAnimation* animation = AnimationOf(m_pBall))
    animation->SetCompleteListener(nullptr, nullptr);
  m_pBall = nullptr;
  m_pEffect = nullptr;
}

} // namespace Ovenfly
