/*
 * Runs a steamer's place from PLACED to a finished drink and leaves being carried to
 * UpdateOnSpawner. In PLACED it calls the owner's StartPlace on each update without changing the
 * state itself; in WORKING it counts the time, gives one early notice and ends in FinishDrink. An
 * owner that is no ISpawnerPlaces gets none of the spawner calls, but the timer still runs.
 */
#include "Src/Nodes/ovLoc33SteamerNode.h"

#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovManagers.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

void CLoc33SteamerNode::Update(const Vector2& pointer, float dt)
{
  if (!m_bShown || !m_bActive || !m_bEnabled || !m_pOwner)
    return;
  CItemData& item = *m_pItemData;
  if (item.m_eNodeState < 0 || item.m_eNodeState >= kItemNodeStateCount)
    ZARN_FATAL("BAD EItemNodeState");
  auto* spawner = dynamic_cast<ISpawnerPlaces*>(m_pOwner);
  switch (item.m_eNodeState) {
  case ITEM_NODE_PLACED:
    if (spawner)
      spawner->StartPlace(m_iPlace);
    break;
  case ITEM_NODE_WORKING: {
    m_fWorkTimer += dt;
    const float duration = WorkDuration();
    const float warnTime = m_pOwner->m_pcUpgrade ? m_pOwner->m_pcUpgrade->ActivateTime : 0.0f;
    // With a duration of 10 and an ActivateTime of 3, the notice comes once the timer passes 7. It
    // stands before the finish check, so one long frame still gives both in order.
    if (!m_bWarned && duration > 0.0f && duration - m_fWorkTimer < warnTime) {
      m_bWarned = true;
      if (spawner)
        spawner->PreFinishPlace(m_iPlace);
    }
    if (m_fWorkTimer >= duration)
      FinishDrink();
    break;
  }
  case ITEM_NODE_IDLE:
    break;
  default: // carried out, home and away as any spawner's
    UpdateOnSpawner(pointer, dt);
    break;
  }
}

void CLoc33SteamerNode::FinishDrink()
{
  CItemData& item = *m_pItemData;
  m_pOwner->AddKitchenCounter(1344, 0.1f);
  item.m_eNodeState = ITEM_NODE_IDLE;
  if (auto* spawner = dynamic_cast<ISpawnerPlaces*>(m_pOwner))
    spawner->FinishPlace(m_iPlace);
  ITasksManager* tasks = m_pOwner->m_pcGameData ? m_pOwner->m_pcGameData->GetTasksManager() : nullptr;
  if (tasks)
    tasks->OnApparatusUsed(m_pOwner->GetName());
  item.m_iCookStage = 2;
  // Comes after FinishPlace, so whatever that does to the animation cannot replace this one.
  if (auto* steamer = dynamic_cast<ISteamerPlaces*>(m_pOwner))
    steamer->PlayOverWorking(m_iPlace);
  m_fWorkTimer = 0.0f;
  m_pOwner->SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, m_iPlace);
  if (tasks && item.m_pOutputItem)
    tasks->OnDishMade(item.m_pOutputItem->GetName(), nullptr);
}

} // namespace Ovenfly
