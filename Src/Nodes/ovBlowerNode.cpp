/*
 * Takes a blown item from appearing (stage 0) through finished (stage 2) to spoiled (stage 3), and
 * hands it to the trash bin when its burn time ends or a drag is let go. OnWorking runs the stages
 * on one timer, which restarts at each change. Discard is the common exit for both endings. After
 * spoiling, the node idles until its effects have stopped and only then counts as trashed. The
 * place's node owns the item state; a drag node creates and frees none.
 */
#include "Src/Nodes/ovBlowerNode.h"

#include <algorithm>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovTrashBin.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {
namespace {

// The restaurant that counts lost balloons, and the one that counts the
// seconds its machines work.
constexpr int kBalloonLocation = 13;

} // namespace

CBlowerNode::CBlowerNode(const char* name, CApparatus* owner, bool dragNode) : CApparatusNode(name, owner, dragNode)
{
  m_iKeepPosition = 2;
  m_bDrawsSubstituteEmitters = true;
  // The drag node's m_pItemData stays null until the place's state is lent to it; Update does
  // nothing before that.
  if (dragNode)
    return;
  m_pItemData = new CItemData;
  m_pItemData->Init(owner ? owner->m_pcLocationData : nullptr, owner);
}

CBlowerNode::~CBlowerNode()
{
  // Mirrors the constructor: a drag node must not free the state it borrows.
  if (m_bDragNode)
    return;
  m_pItemData->Clear();
  delete m_pItemData;
}

bool CBlowerNode::HitTest(const Vector2& point) const
{
  // A point inside one quad is enough; with no selection zone set, nothing is hit.
  return std::any_of(m_lHitQuads.begin(), m_lHitQuads.end(),
                     [&point](const std::array<Vector2, 4>& quad) { return IsPointInQuad(point, quad.data()); });
}

void CBlowerNode::SetSelectionZone(const Ulmara::Layout::IObject* object)
{
  // The base call has to come first, as it computes the m_hitQuad that is copied below. Quads add
  // up over calls, so an item made of several objects can be grabbed by each of them.
  CApparatusNode::SetSelectionZone(object);
  std::array<Vector2, 4> quad;
  std::copy(std::begin(m_hitQuad), std::end(m_hitQuad), quad.begin());
  m_lHitQuads.insert(m_lHitQuads.begin(), quad);
}

void CBlowerNode::Reset()
{
  CApparatusNode::Reset();
  if (!m_bDragNode)
    m_pItemData->Reset();
  // The animation belongs to the item state, so the pointer must not outlive a reset.
  SetAppearAnimation(nullptr, 1.0f);
}

void CBlowerNode::SetAppearAnimation(Ulmara::CSpineAnimation* animation, float speedFactor)
{
  m_pAppearAnimation = animation;
  m_fSpeedFactor = speedFactor;
}

void CBlowerNode::Update(const Vector2& pointer, float dt)
{
  if (!m_bActive || !m_bShown || !m_pItemData)
    return;
  // The factor stretches or shortens the Spine time only while an appear animation is set; effects
  // keep real time. A 1 second animation with factor 0.25 fills 4 seconds of work.
  m_pItemData->UpdateSpineObjects(m_pAppearAnimation ? dt * m_fSpeedFactor : dt);
  m_pItemData->UpdateEffects(dt);
  RunStateHandler(pointer, dt);
}

void CBlowerNode::OnWorking(const Vector2& /*pointer*/, float dt)
{
  if (!m_bEnabled)
    return;
  m_fWorkTimer += dt;
  CItemData& item = *m_pItemData;
  const SApparatusUpgrade* upgrade = m_pOwner->m_pcUpgrade;
  if (item.m_iCookStage == 0) {
    // Without an upgrade there is no cooking time, and the item stays in stage 0.
    if (upgrade && m_fWorkTimer >= upgrade->CookingTime) {
      item.m_iCookStage = 2;
      item.m_eCondition = m_pOwner->m_iStage;
      for (SItemRecord& held : item.m_held)
        held.condition = m_pOwner->m_iStage;
      m_fWorkTimer = 0.0f;
      item.SelectEffectObjects(2, m_pOwner->m_eApparatusState);
      item.UpdateConditionEffects(2, true);
      // The base joins after the loop above, so its record must carry the condition itself.
      if (CIngredient* base = m_pOwner->m_pcBaseIngredient)
        item.CombineItem(SItemRecord{base, m_pOwner->m_iStage, -1, 0, 0.3f, 0.0f}, m_iPlace);
      // The finished item's Spine objects go back to normal speed.
      SetAppearAnimation(nullptr, 1.0f);
      ReportDishMade(*this);
      m_pOwner->PlaySound(APPARATUS_SOUND_FINISHED, true);
    }
  } else if (item.m_iCookStage == 2) {
    if (m_pOwner->IsCookingFrozen()) {
      // Cancels the step added above, so a freeze holds back both the warning and the burning.
      m_fWorkTimer -= dt;
      return;
    }
    // The flag lets the warning animation start once, not on each tick after PreBurnTime. With
    // times of 6 and 10, it starts at 6 seconds and the item spoils at 10.
    if (!item.m_bPreExpired && upgrade && upgrade->PreBurnTime > 0.0f && m_fWorkTimer >= upgrade->PreBurnTime) {
      item.m_bPreExpired = true;
      for (const SItemRecord& held : item.m_held)
        item.PlayPreDisperseAnimation(held.item);
    }
    if (upgrade && upgrade->BurnTime > 0.0f && m_fWorkTimer >= upgrade->BurnTime) {
      item.m_iCookStage = 3;
      item.m_eCondition = ITEM_CONDITION_BURNED;
      for (SItemRecord& held : item.m_held) {
        held.condition = ITEM_CONDITION_BURNED;
        item.PlayPreDisperseAnimation(held.item);
        item.PlayDisperseAnimation(held.item, "Add", "PreDisperse");
      }
      m_fWorkTimer = 0.0f;
      m_pOwner->m_eApparatusState = APPARATUS_STATE_BURNING;
      item.SelectEffectObjects(3, APPARATUS_STATE_BURNING);
      item.UpdateConditionEffects(3, false);
      Discard(DragObjectPosition(), true);
      // Must follow Discard, which marks the item trashed: idling instead lets OnIdle wait for the
      // burned effects to finish.
      item.m_eNodeState = ITEM_NODE_IDLE;
      if (m_pOwner->GetLocationNr() == kBalloonLocation) {
        m_pOwner->AddKitchenCounter(1344, 1.0f);
        m_pOwner->StopSound(APPARATUS_SOUND_WORKING, false);
        m_pOwner->PlaySound(APPARATUS_SOUND_BURNED, true);
      }
    }
  }
  if (m_pOwner->GetLocationNr() == kSeafoodLocation)
    m_pOwner->AddKitchenCounter(1345, dt * 0.0008f);
}

void CBlowerNode::OnIdle(const Vector2& /*pointer*/, float /*dt*/)
{
  if (m_pItemData->m_iCookStage != 3)
    return;
  // Effects without an emitter do not count, so an item with no running effect is trashed on the
  // first idle tick.
  const bool running = std::any_of(m_pItemData->m_effects.begin(), m_pItemData->m_effects.end(),
                                   [](const SItemEffect& effect) {
                                     return effect.emitter &&
                                            effect.emitter->m_iState != Ulmara::MagicParticles::CEmitter::kStopped;
                                   });
  if (!running)
    m_pItemData->m_eNodeState = ITEM_NODE_TRASHED;
}

void CBlowerNode::OnRemoved(const Vector2& pointer, float dt)
{
  // The base handling waits until the discard animation is over, so that it can be seen to its
  // end.
  if (m_pItemData->IsDiscardAnimationRunning())
    return;
  CApparatusNode::OnRemoved(pointer, dt);
}

void CBlowerNode::OnReturning(const Vector2& /*pointer*/, float /*dt*/)
{
  // A released balloon never flies home: it is thrown away where it is.
  CItemData& item = *m_pItemData;
  for (const SItemRecord& held : item.m_held)
    item.PlayDiscardAnimation(held.item);
  const Vector2 at = DragObjectPosition();
  // The drag moves the item by a displacement and not by its layout position, so both are added:
  // an object at (1, 2) displaced by (0.5, -0.5) is dropped at (1.5, 1.5).
  Discard({at.x + m_displacement.x, at.y + m_displacement.y}, false);
  SendItemReturned();
  CGameData* game = m_pOwner->m_pcGameData;
  if (ITasksManager* tasks = game ? game->GetTasksManager() : nullptr)
    tasks->OnBalloonLost();
  if (m_pOwner->GetLocationNr() == kBalloonLocation)
    m_pOwner->AddKitchenCounter(1344, 1.0f);
  m_pOwner->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
}

Vector2 CBlowerNode::DragObjectPosition() const
{
  const Ulmara::Layout::IObject* object = m_pItemData->m_pOutputObject;
  // Without an output object, the middle of the latest hit quad serves as the position.
  return object ? object->GetPosition() : GetCenter();
}

void CBlowerNode::Discard(const Vector2& point, bool byTime)
{
  // Set before the bin is looked up, so the item counts as trashed even in a restaurant without
  // one.
  m_pItemData->m_eNodeState = ITEM_NODE_TRASHED;
  ILocationData* location = m_pOwner->m_pcLocationData;
  if (auto* bin = location ? dynamic_cast<CTrashBin*>(location->FindApparatus("TrashBin")) : nullptr)
    bin->DiscardItem(*this, point, byTime, byTime);
}

} // namespace Ovenfly
