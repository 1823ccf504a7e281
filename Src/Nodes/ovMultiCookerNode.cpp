/*
 * Takes an item on a multi-place cooker from placing through cooking to burning. Update advances
 * animations and effects, then runs the handler for the node state; OnPlaced clears the timer and
 * OnWorking counts it up, calling Cook and later Burn. The item's cook stage and condition record
 * how far it is. ShowStateEffects reads the stage, so code that changes the stage does so before
 * calling it.
 */
#include "Src/Nodes/ovMultiCookerNode.h"

#include <string>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLayoutObjects.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

const char* StageName(int stage)
{
  static const char* const kNames[] = {"Raw", "Combined", "Cooked", "Burned"};
  return stage >= 0 && stage < 4 ? kNames[stage] : "Raw";
}

} // namespace

void CMultiCookerNode::Update(const Vector2& pointer, float dt)
{
  if (!m_bActive || !m_bShown || !m_pItemData)
    return;
  for (const SItemSpine& spine : m_pItemData->m_spineObjects)
    if (spine.animation)
      spine.animation->Update(dt);
  m_pItemData->UpdateEffects(dt);
  RunStateHandler(pointer, dt);
}

void CMultiCookerNode::OnPlaced(const Vector2& /*pointer*/, float /*dt*/)
{
  m_pItemData->m_eNodeState = ITEM_NODE_WORKING;
  m_pItemData->m_iCookStage = 0;
  m_fWorkTimer = m_fBurnedTime = 0.0f;
  ShowStateEffects();
}

// One timer serves both phases, as Cook sets it back to 0: with CookingTime 5 and BurnTime 4, the
// item is done at 5 seconds and burns 4 seconds later.
void CMultiCookerNode::OnWorking(const Vector2& /*pointer*/, float dt)
{
  if (!m_bEnabled)
    return;
  m_fWorkTimer += dt;
  CItemData& item = *m_pItemData;
  item.FadeInEffects(dt);
  const SApparatusUpgrade* upgrade = m_pOwner->m_pcUpgrade;
  // Cook sets the condition to the owner's stage but does not itself move the cook stage from 0,
  // so the condition is what leads a done item here. Once the owner's stage moves on, the two
  // differ and the item can cook again.
  if (item.m_iCookStage == 2 || item.m_eCondition == m_pOwner->m_iStage) {
    if (m_pOwner->IsCookingFrozen()) {
      // Takes back the time added above, so freezing holds the burn but not the cooking.
      m_fWorkTimer -= dt;
      return;
    }
    // A pan without a burn time keeps its item.
    if (upgrade && upgrade->BurnTime > 0.0f && m_fWorkTimer >= upgrade->BurnTime)
      Burn();
  } else if (item.m_iCookStage == 0) {
    const float duration = m_pOwner->m_bDurationOverride ? m_pOwner->m_fDurationOverride
                           : upgrade                     ? upgrade->CookingTime
                                                         : 0.0f;
    if (m_fWorkTimer >= duration)
      Cook();
  }
}

void CMultiCookerNode::Cook()
{
  CItemData& item = *m_pItemData;
  item.m_eCondition = m_pOwner->m_iStage;
  for (SItemRecord& held : item.m_held) {
    held.condition = m_pOwner->m_iStage;
    item.SelectItemSprite(held, 2, held.typeId);
  }
  m_fWorkTimer = 0.0f;
  ShowStateEffects();
  // The outputs are filled before the event, which carries the item's output.
  m_pOwner->FillItemOutputs(item);
  item.UpdateAcceptedItems();
  m_pOwner->SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, m_iPlace);
  m_pOwner->PlaySound(APPARATUS_SOUND_FINISHED, true);
  m_pOwner->StopSound(APPARATUS_SOUND_WORKING, false);
  m_pOwner->PlaySound(APPARATUS_SOUND_FINISHED_IDLE, false);
  ReportDishMade(*this);
}

void CMultiCookerNode::Burn()
{
  CItemData& item = *m_pItemData;
  // Stage 3 must be set before ShowStateEffects, which then shows the "Burning" effects, and it
  // also keeps OnReturning from putting the item back to work.
  item.m_iCookStage = 3;
  item.m_eNodeState = ITEM_NODE_IDLE;
  item.m_eCondition = ITEM_CONDITION_BURNED;
  for (SItemRecord& held : item.m_held) {
    held.condition = ITEM_CONDITION_BURNED;
    item.SelectItemSprite(held, 3, held.typeId);
  }
  ShowStageAnimation(3);
  m_fWorkTimer = 0.0f;
  ShowStateEffects();
  m_pOwner->SendApparatusEvent(EUserEventType::Burned, item.m_pOutputItem, m_iPlace);
  m_pOwner->PlaySound(APPARATUS_SOUND_BURNED, true);
  m_pOwner->StopSound(APPARATUS_SOUND_FINISHED_IDLE, false);
}

void CMultiCookerNode::OnIdle(const Vector2& /*pointer*/, float dt) { m_pItemData->FadeInEffects(dt); }

void CMultiCookerNode::OnDragged(const Vector2& pointer, float dt)
{
  CApparatusNode::OnDragged(pointer, dt);
  m_pItemData->FadeOutEffects(dt);
}

void CMultiCookerNode::OnReturning(const Vector2& pointer, float dt)
{
  CItemData* item = m_pItemData;
  CApparatusNode::OnReturning(pointer, dt);
  // Home again, a done item burns down from where it left off.
  if (!m_bActive && item->m_eNodeState == ITEM_NODE_IDLE && item->m_iCookStage != 3)
    item->m_eNodeState = ITEM_NODE_WORKING;
}

bool CMultiCookerNode::IsStateEffect(const L::IObject* object) const
{
  const std::string state = GetPropertyApparatusState(object);
  return m_pItemData->m_iCookStage == 3 ? state == "Burning" : state == "Active";
}

// An effect that does not fit the state is only hidden here, not stopped.
void CMultiCookerNode::ShowStateEffects()
{
  CItemData& item = *m_pItemData;
  for (SItemObject* record : item.m_objects) {
    if (record->object->GetTypeID() != L::OBJECT_EFFECT)
      continue;
    record->visible = IsStateEffect(record->object);
    for (SItemEffect& effect : item.m_effects)
      if (effect.object == record->object && record->visible)
        CItemData::StartEffect(effect, true);
  }
}

void CMultiCookerNode::ShowStageAnimation(int stage)
{
  CItemData& item = *m_pItemData;
  // The flag keeps a second call from adding the same Spine objects again.
  if (!m_bSpinesRegistered) {
    m_bSpinesRegistered = true;
    for (const SItemObject* record : item.m_objects)
      if (IsSpine(record))
        item.AddSpineObject(record->object);
  }
  const CIngredient* base = m_pOwner->m_pcBaseIngredient;
  // Stage 2 at base level 1 gives "Cooked_lvl1"; no base ingredient counts as level 0, and a stage
  // outside 0 to 3 as "Raw".
  const std::string name = std::string(StageName(stage)) + "_lvl" + std::to_string(base ? base->GetUpgradeLevel() : 0);
  SItemObject* chosen = nullptr;
  // All Spine pictures go off and the first one whose instance knows the animation is kept; if
  // none does, no Spine picture shows.
  for (SItemObject* record : item.m_objects) {
    if (!IsSpine(record))
      continue;
    Ulmara::CSpineAnimation* animation = item.SpineInstance(record->object);
    if (!chosen && animation && animation->DoesAnimationExist(name.c_str()))
      chosen = record;
    record->visible = false;
  }
  if (!chosen)
    return;
  if (chosen->delay > 0.0f)
    chosen->pending = true;
  else
    chosen->visible = true;
  chosen->object->SetVisible(true);
  Ulmara::CSpineAnimation* animation = item.SpineInstance(chosen->object);
  animation->SetAnimation(name.c_str(), false, 0);
  // One step at once, so the new pose is in place before the next Update.
  animation->Update(kPoseStep);
}

// Looks at track 0 only, the track ShowStageAnimation plays on.
bool CMultiCookerNode::IsAnimationPlaying() const
{
  if (!m_pItemData)
    return false;
  for (const SItemSpine& spine : m_pItemData->m_spineObjects)
    if (spine.animation && spine.animation->IsPlaying(0))
      return true;
  return false;
}

} // namespace Ovenfly
