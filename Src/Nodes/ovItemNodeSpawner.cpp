// The item-node rules of spawners and warmers: a spawner's place times its
// item's work and tells the spawner its steps; a warmer's place keeps a
// parked item warm, and both carry their items out and home.
#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovManagers.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {
namespace {

} // namespace

// Takes an item from placed through working to idle with cook stage 2, then handles its drag. An
// owner without ISpawnerPlaces still gets the timing, events and sounds.
void CItemNode::UpdateOnSpawner(const Vector2& pointer, float dt)
{
  CItemData& item = *m_pItemData;
  CheckState(item.m_eNodeState, true);
  auto* spawner = dynamic_cast<ISpawnerPlaces*>(m_pOwner);
  switch (item.m_eNodeState) {
  case ITEM_NODE_PLACED:
    item.m_iCookStage = 0;
    // The state is not changed in this branch, so the call repeats each frame for as long as the
    // item stays placed.
    if (spawner)
      spawner->StartPlace(m_iPlace);
    break;
  case ITEM_NODE_WORKING: {
    m_fWorkTimer += dt;
    const float duration = m_pOwner->m_bDurationOverride ? m_pOwner->m_fDurationOverride : m_pOwner->GetCookingTime();
    // Runs ahead of the finish test, so the spawner hears the early notice first even when one
    // long frame crosses both moments.
    BeforeSpawnerWorkEnds(duration);
    if (m_fWorkTimer >= duration) {
      // State, stage and timer are settled before FinishPlace and the event, so their receivers
      // find a finished item.
      item.m_eNodeState = ITEM_NODE_IDLE;
      item.m_iCookStage = 2;
      m_fWorkTimer = 0.0f;
      if (spawner)
        spawner->FinishPlace(m_iPlace);
      m_pOwner->SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, m_iPlace);
      ITasksManager* tasks = m_pOwner->m_pcGameData ? m_pOwner->m_pcGameData->GetTasksManager() : nullptr;
      if (tasks && item.m_pOutputItem)
        tasks->OnDishMade(item.m_pOutputItem->GetName(), nullptr);
    }
    // Charged per frame and per working place: a total dt of 10 adds 0.002, and two places working
    // side by side add twice that.
    if (m_pOwner->GetLocationNr() == kSeafoodLocation)
      m_pOwner->AddKitchenCounter(1345, dt * 0.0002f);
    break;
  }
  case ITEM_NODE_DRAGGED:
    FollowPointer(pointer);
    break;
  case ITEM_NODE_RETURNING:
    if (!AdvanceFlight(dt))
      break;
    m_pOwner->OnItemArrived(m_iPlace);
    Reset();
    SendItemReturned();
    m_pOwner->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
    m_pOwner->PlaySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
    break;
  case ITEM_NODE_USED:
  case ITEM_NODE_TRASHED:
    m_pOwner->OnItemUsed(m_iPlace);
    Reset();
    break;
  default:
    break;
  }
}

// Gives the spawner one notice shortly before the work ends. With duration 5 and ActivateTime 1 it
// comes in the first frame whose timer is past 4.
void CItemNode::BeforeSpawnerWorkEnds(float duration)
{
  // Without an upgrade the lead is 0, so the notice comes no earlier than the frame that ends the
  // work.
  const float warnTime = m_pOwner->m_pcUpgrade ? m_pOwner->m_pcUpgrade->ActivateTime : 0.0f;
  if (m_bWarned || duration <= 0.0f || duration - m_fWorkTimer >= warnTime)
    return;
  // The flag keeps later frames of the same work from repeating the notice.
  m_bWarned = true;
  if (auto* spawner = dynamic_cast<ISpawnerPlaces*>(m_pOwner))
    spawner->PreFinishPlace(m_iPlace);
}

// Runs a parked item's effects and drag. The output object's visibility is the switch: while it is
// missing or hidden, nothing past the state check happens.
void CItemNode::UpdateOnWarmer(const Vector2& pointer, float dt)
{
  CItemData& item = *m_pItemData;
  CheckState(item.m_eNodeState, false);
  // The place shows nothing while its picture is hidden.
  if (!item.m_pOutputObject || !item.m_pOutputObject->IsVisible())
    return;
  item.UpdateEffects(dt);
  item.UpdateSpineObjects(dt);
  auto* warmer = dynamic_cast<IWarmerPlaces*>(m_pOwner);
  switch (item.m_eNodeState) {
  case ITEM_NODE_DRAGGED:
    // Effects fade while the item is away from its place, both under the pointer and on the way
    // home.
    item.FadeOutEffects(dt);
    FollowPointer(pointer);
    break;
  case ITEM_NODE_RETURNING:
    item.FadeOutEffects(dt);
    if (!AdvanceFlight(dt))
      break;
    // Hiding the picture also stops this rule from the next frame on, until the object is shown
    // again.
    item.m_pOutputObject->SetVisible(false);
    if (warmer)
      warmer->ShowStateParts(m_iPlace);
    // The place number is read again after this call, so Reset has to leave m_iPlace alone.
    Reset();
    m_pOwner->OnItemArrived(m_iPlace);
    SendItemReturned();
    break;
  case ITEM_NODE_USED:
  case ITEM_NODE_TRASHED:
    item.m_pOutputObject->SetVisible(false);
    // An item that is gone lets the place's state parts fade out, while one that came home has
    // them shown again.
    if (warmer)
      warmer->FadeOutStateParts(m_iPlace);
    m_pOwner->OnItemUsed(m_iPlace);
    Reset();
    break;
  default:
    break;
  }
}

} // namespace Ovenfly
