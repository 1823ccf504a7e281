/*
 * Plays the opening of one box on a Spine object and grows it on the way. StartPopup queues
 * "popup"; its start event switches scaling on, and its end plays "open", whose end runs the
 * reveal callback. The "explosion" event runs the effects callback whenever the animation fires
 * it. Growth does not run by itself: the owner has to call UpdateScale each frame, after the
 * animation has moved on.
 */
#include <algorithm>

#include "Framework/Core/ulFunction.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Dialogs/LootBox/ovLootBoxIntroDialog.h"

namespace Ovenfly {

namespace {

using Box = CLootBoxIntroDialog::CLootBox;
using LootBoxSpineParams = Ulmara::CSpineAnimation::SEventFunctionParams;
using BoxListener = Ulmara::FunctionMember<Box, void, const LootBoxSpineParams&>;

bool LootBoxIsAnimation(const LootBoxSpineParams& params, const char* name)
{
  return params.entry && params.entry->animation && params.entry->animation->Name() == name;
}

} // namespace

Box::CLootBox(Ulmara::Layout::IObject* box, Callback reveal, Callback openEffects)
  : m_pBox(box), m_reveal(std::move(reveal)), m_openEffects(std::move(openEffects))
{
  // Without a box the base scale keeps its default, and SetScale and StartPopup later do nothing.
  if (m_pBox)
    m_baseScale = m_pBox->GetScale();
  m_targetScale = {m_baseScale.x * kGrowth, m_baseScale.y * kGrowth};
  if (Ulmara::CSpineAnimation* animation = Animation()) {
    animation->ClearEventListeners();
    const BoxListener explosion(this, &Box::OnExplosion);
    animation->SetEventListener("explosion", &explosion, nullptr);
  }
}

Box::~CLootBox()
{
  if (Ulmara::CSpineAnimation* animation = Animation())
    animation->ClearEventListeners();
  // The layout object lives on after this one, so it gets its first size back.
  ResetScale();
}

Ulmara::CSpineAnimation* Box::Animation() const { return AnimationOf(m_pBox); }

void Box::StartPopup()
{
  Ulmara::CSpineAnimation* animation = Animation();
  if (!animation)
    return;
  // One listener each for the whole sequence: a listener replaced while it
  // runs would be freed under its own call.
  const BoxListener start(this, &Box::OnPopupStart);
  const BoxListener complete(this, &Box::OnPopupComplete);
  animation->SetStartListener(&start, nullptr);
  animation->SetCompleteListener(&complete, nullptr);
  animation->AddAnimation("popup", false, 0.0f, 0);
}

void Box::OnPopupStart(const LootBoxSpineParams& params)
{
  // The listener hears the start of "open" as well; the name test keeps that from switching
  // scaling on again.
  if (LootBoxIsAnimation(params, "popup"))
    m_bScaling = true;
}

void Box::OnPopupComplete(const LootBoxSpineParams& params)
{
  if (LootBoxIsAnimation(params, "open")) {
    OnOpenComplete(params);
    return;
  }
  if (!LootBoxIsAnimation(params, "popup"))
    return;
  // A last step while m_bScaling is still set, since UpdateScale does nothing without it.
  UpdateScale();
  m_bScaling = false;
  if (Ulmara::CSpineAnimation* animation = Animation())
    animation->SetAnimation("open", false, 0);
}

void Box::OnOpenComplete(const LootBoxSpineParams&)
{
  if (m_reveal)
    m_reveal();
}

void Box::OnExplosion(const LootBoxSpineParams&)
{
  if (m_openEffects)
    m_openEffects();
}

void Box::UpdateScale()
{
  Ulmara::CSpineAnimation* animation = Animation();
  const Platform::Spine::TrackEntry* entry =
      m_bScaling && animation && animation->GetState() ? animation->GetState()->GetCurrent(0) : nullptr;
  // A track of zero length would divide by zero below.
  if (!entry || entry->animationEnd <= 0.0f)
    return;
  // A trackTime of 0.3 with an animationEnd of 0.6 gives 0.5, halfway between base and target
  // scale. Time past the end is held at 1.
  const float progress = std::clamp(entry->trackTime / entry->animationEnd, 0.0f, 1.0f);
  SetScale({m_baseScale.x + (m_targetScale.x - m_baseScale.x) * progress,
            m_baseScale.y + (m_targetScale.y - m_baseScale.y) * progress});
}

void Box::ResetScale()
{
  m_bScaling = false;
  SetScale(m_baseScale);
}

void Box::SetScale(const Vector2& scale)
{
  if (!m_pBox)
    return;
  m_pBox->SetScaleProperty(scale);
  m_pBox->Update();
}

} // namespace Ovenfly
