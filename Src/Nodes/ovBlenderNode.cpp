/*
 * Moves a drink through cook stage 0 (being made), 2 (finished) and 3 (spoiled). OnWorking drives
 * one timer through two phases, cooking and then burning, while OnIdle counts a separate timer
 * against the expiry times of the held ingredients. FinishDrink links the phases, and both ways of
 * spoiling end in Spoil. The item state may belong to another node, so ownership decides who
 * resets and frees it.
 */
#include "Src/Nodes/ovBlenderNode.h"

#include <algorithm>

#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLocations.h"

namespace Ovenfly {
namespace {

const SIngredientUpgrade* ExpiryOf(const SItemRecord& held)
{
  // This check is what makes the downcast below valid; an empty record or another kind of output
  // has no expiry.
  if (!held.item || held.item->m_eOutput != COutputItem::OUTPUT_INGREDIENT)
    return nullptr;
  return static_cast<const CIngredient*>(held.item)->GetCurrentUpgrade();
}

} // namespace

CBlenderNode::CBlenderNode(const char* name, CApparatus* owner, bool dragNode, int keepPosition)
    : CBlenderNode(name, owner, dragNode, keepPosition, true)
{
}

CBlenderNode::CBlenderNode(const char* name, CApparatus* owner, bool dragNode, int keepPosition, bool ownsItem)
    : CApparatusNode(name, owner, dragNode), m_bOwnsItem(ownsItem)
{
  m_iKeepPosition = keepPosition;
  m_bDrawsSubstituteEmitters = true;
  // A borrowing node leaves m_pItemData null here; it has to be set before a state handler runs,
  // since the handlers use it unchecked.
  if (!ownsItem)
    return;
  m_pItemData = new CItemData;
  m_pItemData->Init(owner ? owner->m_pcLocationData : nullptr, owner);
}

CBlenderNode::~CBlenderNode()
{
  if (!m_bOwnsItem)
    return;
  m_pItemData->Clear();
  delete m_pItemData;
}

void CBlenderNode::Reset()
{
  CApparatusNode::Reset();
  // A borrowed item state is the place's: resetting it would empty the
  // place the drag came from.
  if (m_bOwnsItem)
    m_pItemData->Reset();
}

void CBlenderNode::OnWorking(const Vector2& /*pointer*/, float dt)
{
  if (!m_bEnabled)
    return;
  m_fWorkTimer += dt;
  CItemData& item = *m_pItemData;
  if (item.m_iCookStage == 0) {
    // The override wins over the upgrade. With neither, the duration is 0, so the alpha goes
    // straight to 1 and the drink finishes on the first tick. With a duration of 5, a timer at 2.5
    // gives alpha 0.5.
    const float duration = m_pOwner->m_bDurationOverride ? m_pOwner->m_fDurationOverride
                           : m_pOwner->m_pcUpgrade       ? m_pOwner->m_pcUpgrade->CookingTime
                                                         : 0.0f;
    item.SetDelayedActiveAlpha(duration > 0.0f ? m_fWorkTimer / duration : 1.0f);
    if (m_fWorkTimer >= duration)
      FinishDrink();
  } else if (item.m_iCookStage == 2) {
    if (m_pOwner->IsCookingFrozen()) {
      // Takes back the step added above, so frozen time never counts towards burning; the return
      // also skips the counter below.
      m_fWorkTimer -= dt;
      return;
    }
    const float burnTime = m_pOwner->m_pcUpgrade ? m_pOwner->m_pcUpgrade->BurnTime : 0.0f;
    // A burn time of 0 means the finished drink cannot overflow.
    if (burnTime > 0.0f && m_fWorkTimer >= burnTime)
      Overflow();
  }
  if (m_pOwner->GetLocationNr() == kSeafoodLocation)
    m_pOwner->AddKitchenCounter(1345, dt * 0.0008f);
}

void CBlenderNode::FinishDrink()
{
  CItemData& item = *m_pItemData;
  item.m_iCookStage = 2;
  item.m_eCondition = m_pOwner->m_iStage;
  for (SItemRecord& held : item.m_held)
    held.condition = m_pOwner->m_iStage;
  // The same timer now measures burn time, so it must start again from 0.
  m_fWorkTimer = 0.0f;
  if (CIngredient* base = m_pOwner->m_pcBaseIngredient)
    item.CombineItem(SItemRecord{base, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f}, m_iPlace);
  item.SelectEffectObjects(2, m_pOwner->m_eApparatusState);
  item.UpdateConditionEffects(2, true);
  item.SetIngredientActivity(true, "StartsDisperse");
  if (auto* animations = dynamic_cast<IStateAnimations*>(m_pOwner)) {
    animations->ResetPartSpines();
    animations->PlayStateAnimation(APPARATUS_STATE_FINISHED, true);
  }
  // Set only now: the effects above were selected with the appliance's previous state.
  m_pOwner->m_eApparatusState = APPARATUS_STATE_FINISHED;
  ReportDishMade(*this);
}

void CBlenderNode::Overflow()
{
  CItemData& item = *m_pItemData;
  for (SItemRecord& held : item.m_held) {
    held.condition = ITEM_CONDITION_BURNED;
    item.PlayPreDisperseAnimation(held.item);
    item.PlayDisperseAnimation(held.item, "Add", "PreDisperse");
  }
  item.m_bOverflowed = true;
  // Spoil receives the burning state as an argument because the appliance itself switches to it
  // only afterwards.
  Spoil(APPARATUS_STATE_BURNING);
  m_pOwner->m_eApparatusState = APPARATUS_STATE_BURNING;
}

void CBlenderNode::Spoil(int apparatusState)
{
  CItemData& item = *m_pItemData;
  // Stage 3 also stops OnIdle, which handles stage 2 only, so a spoiled drink cannot spoil again.
  item.m_iCookStage = 3;
  item.m_eNodeState = ITEM_NODE_IDLE;
  item.m_eCondition = ITEM_CONDITION_BURNED;
  m_fWorkTimer = m_fIdleTimer = 0.0f;
  item.SelectEffectObjects(3, apparatusState);
  item.UpdateConditionEffects(3, true);
  m_pOwner->PlaySound(APPARATUS_SOUND_BURNED, true);
}

void CBlenderNode::OnIdle(const Vector2& /*pointer*/, float dt)
{
  CItemData& item = *m_pItemData;
  if (item.m_iCookStage != 2 || m_pOwner->IsCookingFrozen())
    return;
  m_fIdleTimer += dt;
  bool dispersed = false;
  for (SItemRecord& held : item.m_held) {
    const SIngredientUpgrade* upgrade = ExpiryOf(held);
    if (!upgrade)
      continue;
    // The flag belongs to the whole item: the first ingredient to reach its time sets it, and the
    // others do not repeat the warning.
    if (!item.m_bPreExpired && upgrade->PreExpirationTime > 0.0f && m_fIdleTimer >= upgrade->PreExpirationTime) {
      item.m_bPreExpired = true;
      item.SetIngredientActivity(true, "StartsDisperse");
    }
    if (upgrade->ExpirationTime > 0.0f && m_fIdleTimer > upgrade->ExpirationTime &&
        held.condition != ITEM_CONDITION_BURNED) {
      held.condition = ITEM_CONDITION_BURNED;
      item.PlayPreDisperseAnimation(held.item);
      // The call stands left of the "or" so that it runs for each expired ingredient; the other
      // way round, one success would skip the rest.
      dispersed = item.PlayDisperseAnimation(held.item, "Add", "PreDisperse") || dispersed;
    }
  }
  // Without a disperse picture the spoiled drink keeps its place's look.
  if (dispersed)
    Spoil(m_pOwner->m_eApparatusState);
}

} // namespace Ovenfly
