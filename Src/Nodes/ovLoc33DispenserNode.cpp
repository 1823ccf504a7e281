/*
 * Drives one place of a dispenser through its timed work and through the dragging of its item.
 * Update is the per-frame entry: it ticks the pictures, lets the state handler run and then acts
 * on the node state it finds. OnWorking moves the work timer forward, and FinishCream closes the
 * work by resetting the timer and telling the owner. The item data is shared by nearly all of
 * this, and Reset brings it back to a freshly filled place.
 */
#include "Src/Nodes/ovLoc33DispenserNode.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLocations.h"
#include "Src/Nodes/ovHeldItemNames.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

} // namespace

void CLoc33DispenserNode::SortHeldItems() { SortHeldItemsByName(m_pItemData->m_held); }

std::string CLoc33DispenserNode::JoinHeldNames() const { return JoinHeldItemNames(m_pItemData->m_held); }

CLoc33DispenserNode::CLoc33DispenserNode(const char* name, CApparatus* owner, bool dragNode)
    : CDispenserNode(name, owner, dragNode)
{
  m_iKeepPosition = 1;
}

CLoc33DispenserNode::~CLoc33DispenserNode()
{
  // Only the pointers are dropped; the objects themselves are not deleted here.
  m_lObjects.clear();
  m_lMoreObjects.clear();
}

bool CLoc33DispenserNode::HitTest(const Vector2& point) const
{
  // The cast gives null both for a missing selection object and for one that is not a dummy, so
  // either way nothing is hit.
  auto* mesh = dynamic_cast<const L::CDummyObject*>(m_pSelectionObject);
  return mesh && mesh->ContainsPoint(point);
}

Vector2 CLoc33DispenserNode::GetSelectionOffset() const
{
  return m_pSelectionObject ? m_pSelectionObject->GetOffset() : Vector2{0.0f, 0.0f};
}

void CLoc33DispenserNode::SetSpineObject(L::IObject* object) { m_pSpineObject = dynamic_cast<L::CSpineAnimObject*>(object); }

void CLoc33DispenserNode::StartPourEffect()
{
  if (m_pPourEffect)
    StartPartEffect(m_pPourEffect, true);
  // The parts switch to their active look even when the place has no pour effect.
  ShowActiveParts();
}

void CLoc33DispenserNode::StopPourEffect()
{
  // Only the effect ends here; the parts stay active until ShowIdleParts is called.
  if (m_pPourEffect)
    InterruptPartEffect(m_pPourEffect);
}

void CLoc33DispenserNode::ShowStateParts(const char* shown, const char* hidden)
{
  if (!m_pItemData)
    return;
  // Records marked -1 belong to automatic mode. At upgrade level 2 without it, only records marked
  // 2 are touched.
  const int level = m_pOwner->IsAutomaticModeOn() ? -1 : m_pOwner->GetUpgradeLevel();
  for (SItemObject* record : m_pItemData->m_objects) {
    if (!record->object || record->apparatusUpgrade != level)
      continue;
    // A record whose state is missing or is neither of the two names keeps its visibility.
    const char* state = GetPropertyApparatusState(record->object);
    if (state && std::strcmp(state, shown) == 0)
      record->visible = true;
    else if (state && std::strcmp(state, hidden) == 0)
      record->visible = false;
  }
}

void CLoc33DispenserNode::ShowActiveParts() { ShowStateParts("Active", "Idle"); }

void CLoc33DispenserNode::ShowIdleParts() { ShowStateParts("Idle", "Active"); }

void CLoc33DispenserNode::Reset()
{
  CDispenserNode::Reset();
  // Cleared ahead of the early return, so a drag node loses the flag too.
  m_bFilled = false;
  if (m_bDragNode || !m_pItemData)
    return;
  CItemData& item = *m_pItemData;
  // This can only hide a record, never show one; ShowIdleParts below turns the idle ones on.
  for (SItemObject* record : item.m_objects)
    record->visible = record->visible && IsScene(record);
  // The old items must go before the owner fills in the new ones, and the accepted items are
  // worked out after that.
  item.m_held.clear();
  m_pOwner->FillItemOutputs(item);
  item.UpdateAcceptedItems();
  ShowIdleParts();
}

void CLoc33DispenserNode::MoveDragObject(const Vector2& at)
{
  if (L::IObject* object = m_pItemData->m_pSecondVisual) {
    object->SetOffset(at);
    object->UpdateTransform();
  }
}

void CLoc33DispenserNode::Update(const Vector2& pointer, float dt)
{
  if (!m_bActive || !m_bShown || !m_pItemData)
    return;
  if (m_pSpineObject)
    m_pSpineObject->Tick(dt);
  if (m_pPourEffect)
    m_pPourEffect->Tick(dt);
  CItemData& item = *m_pItemData;
  // Effects, delays and the state handler also run for a disabled place; only the switch below
  // needs m_bEnabled.
  item.UpdateEffects(dt);
  item.UpdateObjectDelays(dt);
  RunStateHandler(pointer, dt);
  if (!m_bEnabled)
    return;
  switch (item.m_eNodeState) {
  case ITEM_NODE_DRAGGED:
    FollowPointer(pointer);
    MoveDragObject(m_current);
    break;
  case ITEM_NODE_RETURNING:
    // The drag step placed the picture without the grab offset; the
    // flight takes it off, so the picture jumps once at the release.
    MoveDragObject({m_home.x + m_displacement.x - m_grabOffset.x, m_home.y + m_displacement.y - m_grabOffset.y});
    break;
  case ITEM_NODE_USED:
  case ITEM_NODE_TRASHED:
    if (item.m_pSecondVisual)
      item.m_pSecondVisual->SetVisible(false);
    // The owner is told first, because Reset clears the held items.
    m_pOwner->OnItemUsed(m_iPlace);
    Reset();
    break;
  default:
    break;
  }
}

void CLoc33DispenserNode::OnWorking(const Vector2& pointer, float dt)
{
  if (!m_bEnabled)
    return;
  CItemData& item = *m_pItemData;
  // Only stage 0 is the pouring work; later stages are left to the base class.
  if (item.m_iCookStage != 0) {
    CDispenserNode::OnWorking(pointer, dt);
    return;
  }
  m_fWorkTimer += dt;
  // An override beats the upgrade's time. With neither, the duration is 0 and the work ends on the
  // first call.
  const float duration = m_pOwner->m_bDurationOverride ? m_pOwner->m_fDurationOverride
                         : m_pOwner->m_pcUpgrade       ? m_pOwner->m_pcUpgrade->CookingTime
                                                       : 0.0f;
  item.SetDelayedActiveAlpha(duration > 0.0f ? m_fWorkTimer / duration : 1.0f);
  // A paused picture is released when the time left is no longer than its animation: with 5 s of
  // work and a 2 s animation, it starts at 3 s.
  if (Ulmara::CSpineAnimation* animation = m_pSpineObject ? m_pSpineObject->GetAnimation() : nullptr;
      animation && m_pSpineObject->m_bPaused) {
    const char* current = animation->GetCurrentAnimationName(0);
    // The pour ends with the work.
    if (current && duration - m_fWorkTimer <= animation->GetAnimationDuration(current))
      m_pSpineObject->m_bPaused = false;
  }
  if (m_fWorkTimer >= duration)
    FinishCream();
  if (m_pOwner->GetLocationNr() == kSeafoodLocation)
    m_pOwner->AddKitchenCounter(1345, dt * 0.0008f);
}

void CLoc33DispenserNode::FinishCream()
{
  CItemData& item = *m_pItemData;
  item.m_eNodeState = ITEM_NODE_IDLE;
  // Stage 2 sends later OnWorking calls to the base class instead of pouring again.
  item.m_iCookStage = 2;
  item.m_eCondition = m_pOwner->m_iStage;
  ShowIdleParts();
  m_pOwner->SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, m_iPlace);
  // Items that already have a condition keep it.
  for (SItemRecord& held : item.m_held)
    if (held.condition == ITEM_CONDITION_NONE)
      held.condition = m_pOwner->m_iStage;
  m_fWorkTimer = 0.0f;
  m_pOwner->OnItemLeftPlace(m_iPlace);
  m_pOwner->StopSound(APPARATUS_SOUND_WORKING, false);
  // Not every owner has state animations, so the cast may give null and the step is skipped.
  if (auto* animations = dynamic_cast<IStateAnimations*>(m_pOwner)) {
    animations->ResetPartSpines();
    animations->PlayStateAnimation(APPARATUS_STATE_FINISHED, true);
  }
  m_pOwner->m_eApparatusState = APPARATUS_STATE_FINISHED;
  m_pOwner->PlaySound(APPARATUS_SOUND_FINISHED, true);
  ReportDishMade(*this);
}

} // namespace Ovenfly
