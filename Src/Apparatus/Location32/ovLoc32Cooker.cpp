/*
 * Turns taps, hovering and drops into loading, lifting and placing items, with the doors following
 * the pointer. The cook stage decides what is allowed: an item at stage 0 cannot be lifted, only
 * one at stage 1 can be dropped in, and stages 2 and 3 keep a door ajar. Hover and drop test the
 * same point, so the door that opens matches the place a drop would aim for.
 */
#include "Src/Apparatus/Location32/ovLoc32Cooker.h"

#include <algorithm>
#include <cstring>

#include "Src/Game/ovApparatusKind.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

} // namespace

bool CLoc32Cooker::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  if (object->GetTypeID() == L::OBJECT_DUMMY && object->HasProperty("PlaceNR") && GetPropertyPlaceNR(object) != -1 &&
      Is(GetPropertyApparatusPart(object), "SelectionZone"))
    m_lPlaceZones.Add(object);
  return CCooker::BindLayoutObject(object, kitchen);
}

void CLoc32Cooker::UnbindLayout()
{
  m_lPlaceZones.Forget();
  CCooker::UnbindLayout();
}

// Outputs are compared by pointer, and an item without an output item fails at once, so callers
// need no null check of their own.
bool CLoc32Cooker::ProducesOutput(const CItemData& item) const
{
  return item.m_pOutputItem && std::find(m_lOutputs.begin(), m_lOutputs.end(), item.m_pOutputItem) != m_lOutputs.end();
}

// The result is false on every path: the doors move, but the pointer is never claimed. A dragged
// item this cooker does not produce leaves the doors as they are.
bool CLoc32Cooker::OnPointerMove(const Vector2& point, IItemNode* draggedBase)
{
  if (!m_bHasOven)
    return false;
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  bool accepted = false;
  bool returning = false;
  Vector2 at = point;
  if (dragged && !dragged->m_bTakeable) {
    const CItemData& item = dragged->GetItemData();
    if (!ProducesOutput(item))
      return false;
    accepted = true;
    const int state = item.m_eNodeState;
    const CApparatus* owner = dragged->GetOwner();
    // An item that came from a cooker opens the door of the place recorded in the drag node,
    // wherever the pointer is; the other doors keep their state.
    returning = (state == ITEM_NODE_DRAGGED || state == ITEM_NODE_RETURNING) && owner &&
                owner->m_iKind == int(EApparatusKind::Cooker);
    // The grab offset is added as in OnPointerUp: a pointer at (100, 50) with offset (10, -5)
    // tests (110, 45).
    if (state == ITEM_NODE_DRAGGED)
      at = {point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  }
  bool opened = false;
  for (CItemNode* node : m_lPlaceNodes) {
    if (!node->m_bShown || !node->m_bEnabled)
      continue;
    const int place = node->GetPlaceNumber();
    const bool hit = m_lPlaceZones.Contains(place, at);
    if (returning) {
      if (m_pDragNode && place == m_pDragNode->GetPlaceNumber()) {
        SetDoorState(COOKER_DOOR_OPEN, place, true);
        opened = true;
      }
    } else if (accepted && hit) {
      const bool keepShut = GetLocationNr() == kClosedDoorsLocation && dragged->GetItemData().m_iCookStage == 2;
      // At most one door is opened for a hit, so of two overlapping zones the first place in the
      // list wins. An occupied place under the item keeps its door state.
      if (!node->m_bActive && !opened && !keepShut) {
        SetDoorState(COOKER_DOOR_OPEN, place, true);
        opened = true;
      }
    } else {
      const int stage = node->GetItemData().m_iCookStage;
      if (node->m_bActive && (stage == 2 || stage == 3)) {
        // A finger never opens a door fully: the item would hide under it.
        if (g_bMousePointer && hit && !opened) {
          SetDoorState(COOKER_DOOR_OPEN, place, true);
          opened = true;
        } else {
          SetDoorState(COOKER_DOOR_HALF_OPEN, place, true);
        }
      } else {
        SetDoorState(COOKER_DOOR_CLOSED, place, true);
      }
    }
  }
  return false;
}

bool CLoc32Cooker::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  auto* source = dynamic_cast<CItemNode*>(draggedBase);
  if (!source)
    return false;
  CItemData& item = source->GetItemData();
  // Checked before any place is looked at, so a refused item stays untouched in its source.
  if (item.m_eNodeState != ITEM_NODE_DRAGGED || !ProducesOutput(item) || item.m_iCookStage != 1)
    return false;
  const Vector2 at{point.x + source->m_grabOffset.x, point.y + source->m_grabOffset.y};
  for (CItemNode* place : m_lPlaceNodes) {
    if (!m_lPlaceZones.Contains(place->GetPlaceNumber(), at) || !place->m_bShown || place->m_bActive ||
        !place->m_bEnabled)
      continue;
    // The copy is taken while the source still holds its data; only then is the source marked
    // used, and the place gets its own node state and a burned time of zero.
    item.CopyTo(place->GetItemData());
    MoveItemVisual(source, place, false);
    place->m_bActive = true;
    item.m_eNodeState = ITEM_NODE_USED;
    source->m_bTakeable = true;
    UpdatePlace(place, 0);
    place->GetItemData().m_eNodeState = ITEM_NODE_PLACED;
    place->m_fBurnedTime = 0.0f;
    SetDoorState(COOKER_DOOR_CLOSED, place->GetPlaceNumber(), true);
    ResetTakeMoneyOrder();
    PlaySound(APPARATUS_SOUND_STARTED, true);
    PlaySound(APPARATUS_SOUND_WORKING, false);
    return true;
  }
  return false;
}

int CLoc32Cooker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  for (CItemNode* node : m_lPlaceNodes) {
    // A raw item is never lifted: it has only just gone in.
    if (m_lPlaceZones.Contains(node->GetPlaceNumber(), point) && node->GetItemData().m_iCookStage != 0) {
      if (!node->m_bShown)
        continue;
      if (node->m_bActive && !node->m_bTakeable && node->m_bEnabled) {
        StartDragItem(node, point, dragSlot);
        return kTapDragStarted;
      }
    }
    // The place is remembered even when nothing can be lifted, and the loop goes on, so the tap
    // can still load an item below.
    if (node->m_bShown && node->HitTest(point) && node->m_bEnabled)
      m_iLastTappedPlace = node->GetPlaceNumber();
  }
  if (HitTest(point) && m_bEnabled) {
    // The task is told of the tap before loading, whatever LoadItem then returns.
    if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
      tasks->OnApparatusUsed(GetName());
    return LoadItem(nullptr);
  }
  return kTapNotHandled;
}

} // namespace Ovenfly
