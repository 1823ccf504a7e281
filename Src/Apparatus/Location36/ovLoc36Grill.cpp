/*
 * Turns a tap into a drag if it touches the picture of an item past stage 0; otherwise a tap on
 * the enabled grill reports its use and loads an item.
 */
#include "Src/Apparatus/Location36/ovLoc36Grill.h"

#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

int CLoc36Grill::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  for (CItemNode* node : m_lPlaceNodes) {
    if (node->HitTestObjects(point) && node->GetItemData().m_iCookStage != 0 && node->m_bShown && node->m_bActive &&
        !node->m_bTakeable && node->m_bEnabled) {
      StartDragItem(node, point, dragSlot);
      return kTapDragStarted;
    }
    // There is no return here: a later place may still start a drag.
    if (node->m_bShown && node->m_bEnabled && node->HitTest(point))
      m_iLastTappedPlace = node->GetPlaceNumber();
  }
  if (!HitTest(point) || !m_bEnabled)
    return kTapNotHandled;
  if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
    tasks->OnApparatusUsed(GetName());
  return LoadItem(nullptr);
}

} // namespace Ovenfly
