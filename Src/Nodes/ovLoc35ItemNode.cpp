/*
 * Sends a place whose owner is a Cooker through UpdateOnCooker and any other through the base
 * update. StepPulse here lets only cook stage 3 through, so UpdateOnCooker steps the pulse of
 * stage 2 itself.
 */
#include "Src/Nodes/ovLoc35ItemNode.h"

#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Game/ovItemData.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

CLoc35ItemNode::CLoc35ItemNode(const char* name, CApparatus* owner, bool dragNode) : CItemNode(name, owner, dragNode)
{
  m_iCookerLandingSound = APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS;
  m_bCookerStopsUsedEffects = false;
}

void CLoc35ItemNode::Update(const Vector2& pointer, float dt)
{
  if (m_pOwner && m_pOwner->m_iKind == int(EApparatusKind::Cooker))
    UpdateOnCooker(pointer, dt);
  else
    CItemNode::Update(pointer, dt);
}

void CLoc35ItemNode::UpdateOnCooker(const Vector2& pointer, float dt)
{
  const CItemData& item = *m_pItemData;
  if (item.m_eNodeState < 0 || item.m_eNodeState >= kItemNodeStateCount)
    ZARN_FATAL("BAD EItemNodeState");
  // The call names CItemNode because this class's StepPulse would drop stage 2. Standing before
  // the check below, it also pulses a place that is hidden or disabled.
  if (item.m_eNodeState == ITEM_NODE_WORKING && !m_bDragNode && item.m_iCookStage == 2)
    CItemNode::StepPulse(dt);
  if (m_bShown && m_bActive && m_bEnabled)
    CItemNode::UpdateOnCooker(pointer, dt);
}

void CLoc35ItemNode::StepPulse(float dt)
{
  if (m_pItemData->m_iCookStage == 3)
    CItemNode::StepPulse(dt);
}

} // namespace Ovenfly
