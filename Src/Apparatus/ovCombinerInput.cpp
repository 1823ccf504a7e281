// How the combiner answers the pointer: taps on the table stock serve base
// ingredients, a press holds a plate until it moves far enough to drag it
// or to combine it, a dragged item that fits lights a plate up, and a
// release drops it on a plate or puts a dish back.
#include <cmath>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovCombiner.h"
#include "Src/Apparatus/ovCombinerDrag.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovRandom.h"

namespace Ovenfly {
namespace {

float Distance(const Vector2& a, const Vector2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

CApparatusNode* CarriedCombinerNode(IItemNode* node)
{
  auto* dragged = dynamic_cast<CApparatusNode*>(node);
  // Item data is tested before GetItemData is called, so a node without any counts as not carried.
  // A null node needs no test of its own, because the cast turns it into null.
  const bool carried = dragged && dragged->m_pItemData && dragged->GetItemData().m_eNodeState == ITEM_NODE_DRAGGED;
  return carried ? dragged : nullptr;
}

CItemNode* DraggedCombinerNode(IItemNode* node) { return dynamic_cast<CItemNode*>(CarriedCombinerNode(node)); }

CItemNode* DroppedCombinerNode(CItemNode*& heldPlate, IItemNode* node)
{
  // The parameter is a reference, so the caller's own pointer is cleared and the next release is
  // judged by its node again.
  if (heldPlate) {
    heldPlate = nullptr;
    return nullptr;
  }
  return DraggedCombinerNode(node);
}

Vector2 CarriedPoint(const Vector2& point, const CApparatusNode* dragged)
{
  // A pointer at (0.5, 0.4) with a grab offset of (0, 0.1) gives (0.5, 0.5); with nothing dragged
  // the pointer itself is used.
  return dragged ? Vector2{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y} : point;
}

void SetPlateDrawScale(CItemNode* plate, float scale)
{
  // Highlight runs on each pointer move, so without this test the marks would be cleared again and
  // again while the scale stays the same.
  if (plate->m_fDrawScale == scale)
    return;
  plate->m_fDrawScale = scale;
  plate->ClearObjectMarks();
}

CItemNode* CCombiner::PressablePlate(const Vector2& point) const
{
  for (CItemNode* plate : m_lPlates)
    if (plate->m_bShown && plate->m_bActive && !plate->m_bTakeable && plate->m_bEnabled && plate->HitTest(point) &&
        !plate->GetItemData().m_held.empty())
      return plate;
  return nullptr;
}

int CCombiner::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* pressed = PressablePlate(point);
  // A click combiner hands the pressed plate to its target and then still tries the table stock.
  // Otherwise a pressed plate ends the tap here, and nothing is served.
  if (m_bClickAction) {
    if (pressed && m_pcTarget)
      m_pcTarget->TryAcceptItem(pressed);
  } else if (pressed) {
    return HoldPlate(pressed, point, dragSlot);
  }
  return ServeTableStock(point);
}

int CCombiner::HoldPlate(CItemNode* pressed, const Vector2& point, IItemNode** dragSlot)
{
  // All plates share the one drag node, so a carry still active on it is ended before a new press
  // is held.
  if (m_pcKindDragNode && m_pcKindDragNode->m_bActive) {
    ClearPlateNode(m_pcKindDragNode);
    OnItemArrived(m_pcKindDragNode->GetPlaceNumber());
  }
  // The slot is kept beyond this call and must stay valid: it is emptied now and filled by
  // StartPlateDrag only if the press becomes a drag.
  m_ppcDragSlot = dragSlot;
  if (dragSlot)
    *dragSlot = nullptr;
  m_pcHeldPlate = pressed;
  m_fHoldDistance = 0.0f;
  m_vPressPoint = m_vPointerPoint = m_vPreviousPointerPoint = point;
  return kTapDragStarted;
}

int CCombiner::ServeTableStock(const Vector2& point)
{
  // A combiner without a base ingredient has nothing on its table to serve.
  if (!HitTest(point) || !m_bEnabled || !m_pcBaseIngredient)
    return kTapNotHandled;
  int served = 0;
  for (CItemNode* plate : m_lPlates) {
    // With a count of 2 and three free plates, the first two in list order are served. At the
    // initial -1 the test 0 >= -1 holds at once, so nothing is served.
    if (served >= m_iTableIngredientOutputCount)
      break;
    // When the base is optional, a plate that is already active can still get it, but
    // m_bBasePlaced keeps it from being served twice.
    if (plate->m_bShown && plate->m_bEnabled && (!plate->m_bActive || m_bBaseIngredientOptional) &&
        plate->GetItemData().m_eNodeState == ITEM_NODE_IDLE && !plate->m_bBasePlaced && !plate->m_bCombined) {
      ServePlate(plate);
      ++served;
    }
  }
  return served > 0 ? kTapUsed : kTapNotHandled;
}

void CCombiner::ServePlate(CItemNode* plate)
{
  // With an optional base the plate may already hold ingredients, which clearing would lose.
  if (!m_bBaseIngredientOptional)
    ClearPlateNode(plate);
  plate->m_bActive = true;
  PlaceBase(plate);
  AddIngredient(plate, SItemRecord{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f});
  // Read after the ingredient is added, so the event and the test below see the output the plate
  // has by then.
  const COutputItem* output = plate->GetItemData().m_pOutputItem;
  SendApparatusEvent(EUserEventType::Placed, output, plate->GetPlaceNumber());
  PlaySound(APPARATUS_SOUND_STARTED, true);
  // The mask leaves 0 to 32767, so the amount added runs from 0.0005 to 0.0006.
  if (GetLocationNr() == 4)
    AddKitchenCounter(1343, 0.0005f + 0.0001f * float(Random() & 0x7FFF) / 32767.0f);
  else if (GetLocationNr() == 11 && IsNamed(output, "Sausage"))
    AddKitchenCounter(1345, 0.026f);
  const int place = plate->GetPlaceNumber();
  if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
    if (place >= 1 && place <= 10)
      tasks->MarkPlaceUsed(place);
  ResetTakeMoneyOrder();
}

bool CCombiner::OnPointerMove(const Vector2& point, IItemNode* node)
{
  if (m_pcHeldPlate) {
    m_vPointerPoint = point;
    // Measured straight from the press point, not along the path, so a pointer that wanders back
    // counts as near again.
    m_fHoldDistance = Distance(point, m_vPressPoint);
    const float dx = std::fabs(point.x - m_vPressPoint.x);
    const float dy = point.y - m_vPressPoint.y;
    // The stroke may slant: 0.10 sideways and 0.06 down counts, since 0.12 > 0.10, but 0.04 down
    // does not. While a ready plate's stroke stays in this range, no drag starts, however short
    // the stroke is.
    if (dy < 0.0f && 2.0f * std::fabs(dy) > dx && m_pcHeldPlate->m_bReadyToCombine) {
      // A downward stroke on a plate that waits for its combine action.
      if (m_fHoldDistance > m_fCombineSwipeDistance) {
        const COutputItem* output = m_pcHeldPlate->GetItemData().m_pOutputItem;
        if (output && output->m_eOutput == COutputItem::OUTPUT_DISH && m_bRequiresCombineAction)
          FinishCombining(m_pcHeldPlate);
        // The press ends here even if nothing was combined, so the rest of the stroke cannot drag
        // the plate.
        m_pcHeldPlate = nullptr;
      }
    } else if (!m_bRequiresCombineAction || m_fHoldDistance > m_fDragStartDistance || m_pcHeldPlate->m_bCombined) {
      StartPlateDrag(point);
    }
  }
  Highlight(point, CarriedCombinerNode(node));
  CApparatus::OnPointerMove(point, node);
  return false;
}

void CCombiner::StartPlateDrag(const Vector2& point)
{
  CItemNode* plate = m_pcHeldPlate;
  CItemNode* drag = m_pcKindDragNode;
  m_pcHeldPlate = nullptr;
  if (!drag)
    return;
  if (m_ppcDragSlot)
    *m_ppcDragSlot = drag;
  // The pickup comes before the drag node's objects are read below, as they decide how it hangs on
  // the pointer.
  PickUpItem(plate);
  const Ulmara::Layout::IObject* render = plate->GetItemData().m_pOutputObject;
  drag->m_home = render ? render->GetPosition() : plate->m_home;
  // Keeps the picture from jumping: a home of (0.50, 0.60) pressed at (0.52, 0.57) gives (-0.02,
  // 0.03), which CarriedPoint adds back to reach the home.
  drag->m_grabOffset = {drag->m_home.x - point.x, drag->m_home.y - point.y};
  // One visible picture without that property is enough to replace the offset for the whole drag
  // node.
  for (const SItemObject* record : drag->GetItemData().m_objects)
    if (record->visible && !record->object->HasProperty("IngredientPosition")) {
      // The picture rides on the pointer, above a finger.
      drag->m_grabOffset = {0.0f, TouchLift(plate->GetItemData().m_fOutputHeight)};
      break;
    }
  SendApparatusEvent(EUserEventType::DragStarted, drag->GetItemData().m_pOutputItem, plate->GetPlaceNumber());
  ResetTakeMoneyOrder();
}

void CCombiner::Highlight(const Vector2& point, CApparatusNode* dragged)
{
  const Vector2 at = CarriedPoint(point, dragged);
  CItemNode* lit = nullptr;
  for (CItemNode* plate : m_lPlates) {
    if (!plate->m_bEnabled)
      continue;
    // Only the first fitting plate lights up, even where plates overlap. With nothing dragged this
    // fails for each enabled plate, which is how the highlight goes out after a drop.
    if (dragged && !lit && plate->HitTest(at) && plate->m_bActive && !plate->m_bTakeable &&
        PlateTakes(plate, dragged)) {
      lit = plate;
      // The scale is still below the highlight only on the first move over the plate, so the sound
      // is not repeated while the item hovers.
      if (plate->m_fDrawScale < kHighlightScale)
        PlaySound(APPARATUS_SOUND_OBJ_DRAGED, true);
      SetPlateDrawScale(plate, kHighlightScale);
      continue;
    }
    SetPlateDrawScale(plate, 1.0f);
  }
}

bool CCombiner::PlateAccepts(CItemNode* plate, CItemNode* dragged) const
{
  return plate->GetItemData().GetStackLevel(dragged->GetItemData()).accepted;
}

bool CCombiner::PlateTakes(CItemNode* plate, CApparatusNode* dragged) const
{
  // PlateAccepts is virtual, so a combiner's own override decides for item nodes only; other nodes
  // are judged by the stack level alone.
  if (auto* item = dynamic_cast<CItemNode*>(dragged))
    return PlateAccepts(plate, item);
  return plate->GetItemData().GetStackLevel(dragged->GetItemData()).accepted;
}

bool CCombiner::OnPointerUp(const Vector2& point, IItemNode* node)
{
  // A press that never moved far enough was a tap on the plate.
  if (m_pcHeldPlate) {
    m_pcHeldPlate = nullptr;
    return false;
  }
  CApparatusNode* dragged = CarriedCombinerNode(node);
  if (!dragged)
    return false;
  // Only an item node carries a dish of a combiner.
  auto* item = dynamic_cast<CItemNode*>(dragged);
  // The same point as in Highlight, so the drop is tested where the item is drawn to be, not under
  // the finger.
  const Vector2 at = CarriedPoint(point, dragged);
  for (CItemNode* plate : m_lPlates) {
    if (!plate->HitTest(at) || !plate->m_bShown || !plate->m_bEnabled || plate->m_bTakeable)
      continue;
    // Wider than the highlight's test: an inactive plate can also take the item when the base is
    // optional or the place dish layout differs.
    const bool open = plate->m_bActive || m_bBaseIngredientOptional || m_bPlaceDishLayoutDiffers;
    if (open && PlateTakes(plate, dragged)) {
      // Taken before the drop, which may change what the dragged node holds; CountDrop needs the
      // item as it was carried.
      const COutputItem* output = dragged->GetItemData().m_pOutputItem;
      if (item)
        DropItemOnPlate(item, plate);
      else
        DropCarried(dragged, plate);
      plate->m_bActive = true;
      ResetTakeMoneyOrder();
      CountDrop(output, true);
      return true;
    }
    // A plate that does not take the item as an ingredient can still receive it as a whole dish,
    // if it is inactive and the dish is this combiner's own. If neither applies, the next plate
    // under the point is tried.
    if (item && !m_bPreventPlacingBackDish && !plate->m_bActive && ProducesItem(item)) {
      MoveItem(item, plate);
      ResetTakeMoneyOrder();
      return true;
    }
  }
  return false;
}

void CCombiner::CountDrop(const COutputItem* item, bool accepted)
{
  const int location = GetLocationNr();
  if (accepted) {
    if (location == 8 && IsNamed(item, "Beans"))
      AddKitchenCounter(1344, 1.0f);
    else if (location == 10 && IsNamed(item, "RedCaviar"))
      AddKitchenCounter(1344, 0.017f);
    // Keeps accepted drops away from the amounts below: a Carrot accepted in restaurant 6 adds
    // nothing, while one not accepted adds 1 to 4.
    return;
  }
  if (location == 6 && IsNamed(item, "Carrot"))
    AddKitchenCounter(1343, float(Random() % 4 + 1));
  else if (location == 1 && IsNamed(item, "Ham"))
    AddKitchenCounter(1344, 1.0f);
  else if (location == 15 && IsNamed(item, "Honey"))
    AddKitchenCounter(1343, 0.38f);
  else if (location == 16 && IsNamed(item, "Cheese"))
    AddKitchenCounter(1344, 0.15f);
}

} // namespace Ovenfly
