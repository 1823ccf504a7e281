/*
 * Binds plates and their pictures from the layout and carries a plate's content with the pointer.
 * A pick-up copies the plate into the drag node and raises m_bPickedUp, which tells OnPointerMove
 * to adjust the position once. Drops sound like the apparatus the item came from and are then left
 * to CLoc20Combiner. The drag node has pictures of its own, paired with those of a plate by
 * ingredient and level, and their visibility is copied on pick-up and again on return.
 */
#include "Src/Apparatus/Location27/ovLoc27Combiner.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Location27/ovLoc27Parts.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovSubstitute.h"
#include "Src/Nodes/ovApparatusNode.h"
#include "Src/Nodes/ovLoc27CombinerNode.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

namespace {

// The first picture of the other item of the same ingredient and level.
const SItemObject* Loc27CombinerSamePicture(const CItemData& item, const SItemObject& record)
{
  // Both values must match: ingredient 2 at level 1 is no partner for ingredient 2 at level 0.
  for (const SItemObject* other : item.m_objects)
    if (other->ingredientIndex == record.ingredientIndex && other->ingredientUpgrade == record.ingredientUpgrade)
      return other;
  return nullptr;
}

} // namespace

void CLoc27Combiner::CreateItemNodes() { CreatePlates<CLoc27CombinerNode>("Combiner_Dragable"); }

// The order of the tests matters. A part with a PlaceNR goes to its plate first, so a
// "SelectionZone" reaches the branch below only without a place number, and then serves the whole
// combiner.
bool CLoc27Combiner::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  const char* part = GetPropertyApparatusPart(object);
  if (!object->HasProperty("ApparatusPart")) {
    if (object->GetTypeID() != L::OBJECT_DUMMY)
      m_lLevelParts.push_back(object);
  } else if (object->HasProperty("PlaceNR")) {
    BindPlatePart(object, kitchen, GetPropertyPlaceNR(object));
  } else if (Is(part, "SelectionZone")) {
    m_pcSelectionZone = object;
    SetSelectionRect(object);
  } else if (Is(part, "DragableItem") && m_pcKindDragNode) {
    m_pcKindDragNode->GetItemData().ShowIngredientObject(object);
    if (kitchen)
      AttachSubstituteDelegate(kitchen, object, m_pcKindDragNode->GetRenderFunction());
  } else if (Is(part, "TableIngredient")) {
    // Inserted at the front, so the list runs in reverse binding order.
    m_lTableIngredients.insert(m_lTableIngredients.begin(), object);
  }
  return false;
}

void CLoc27Combiner::BindPlatePart(IObject* object, L::CLayout2D* kitchen, int place)
{
  const char* part = GetPropertyApparatusPart(object);
  for (CItemNode* plate : m_lPlates) {
    if (plate->GetPlaceNumber() != place)
      continue;
    CItemData& item = plate->GetItemData();
    if (Is(part, "SelectionZone")) {
      item.m_pSelectionObject = object;
      plate->SetBounds(object);
    } else if (Is(part, "Output")) {
      AcquireSubLayout(object);
      object->SetVisible(false);
      item.ShowIngredientObject(object);
      // Later outputs are only added as pictures; the first alone sets up drawing. If that first
      // one is a sub-layout, m_pOutputObject is not set here, and PickUpItem falls back to the
      // plate's home position.
      if (plate->m_bRenderBound)
        continue;
      if (object->GetTypeID() != L::OBJECT_LAYOUT2D)
        item.m_pOutputObject = object;
      if (kitchen)
        AttachSubstituteDelegate(kitchen, object, plate->GetRenderFunction());
      plate->m_bRenderBound = true;
    }
  }
}

// Moves the content by copy and keeps the plate reserved through m_bTakeable until the item lands
// or is used.
void CLoc27Combiner::PickUpItem(CItemNode* plate)
{
  CItemNode* drag = m_pcKindDragNode;
  if (!drag)
    return;
  CItemData& item = plate->GetItemData();
  CItemData& carried = drag->GetItemData();
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  drag->m_bActive = true;
  plate->m_bActive = false;
  const Vector2 at = item.m_pOutputObject ? item.m_pOutputObject->GetOffset() : plate->m_home;
  if (IObject* render = carried.m_pOutputObject) {
    render->SetOffset(at);
    render->UpdateTransform();
  }
  drag->m_home = drag->m_current = at;
  drag->m_iPlace = plate->GetPlaceNumber();
  item.CopyTo(carried);
  if (item.m_pOutputObject)
    item.m_pOutputObject->SetVisible(false);
  plate->m_bTakeable = true;
  drag->m_bTakeable = false;
  carried.m_eNodeState = ITEM_NODE_DRAGGED;
  // Gives the drag pictures the origin and visibility of their partners on the plate, so the
  // carried dish looks the same. Pictures without a partner keep their own values.
  for (SItemObject* record : carried.m_objects)
    if (const SItemObject* onPlate = Loc27CombinerSamePicture(item, *record)) {
      record->origin = onPlate->origin;
      record->visible = onPlate->visible;
    }
  m_bPickedUp = true;
}

bool CLoc27Combiner::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  // Cleared before the base call, so that only a pick-up made during this move counts.
  m_bPickedUp = false;
  CCombiner::OnPointerMove(point, dragged);
  if (!m_bPickedUp)
    return false;
  // Where the pick-up put it, lifted by its picture for every kind of
  // pointer.
  m_bPickedUp = false;
  // Not null here, since PickUpItem raises the flag only after checking the drag node.
  CItemNode* drag = m_pcKindDragNode;
  drag->m_home = drag->m_current;
  // The first visible picture without an "IngredientPosition" sets the lift from its height, with
  // no sideways shift. If there is none, the offset stays as the base call left it.
  for (const SItemObject* record : drag->GetItemData().m_objects)
    if (record->visible && !record->object->HasProperty("IngredientPosition")) {
      drag->m_grabOffset = {0.0f, DragLift(record->object->GetSize().y)};
      break;
    }
  return false;
}

bool CLoc27Combiner::OnPointerUp(const Vector2& point, IItemNode* node)
{
  // The combiner's own plate flies back instead.
  if (node && node == m_pcKindDragNode) {
    m_pcHeldPlate = nullptr;
    return false;
  }
  return CCombiner::OnPointerUp(point, node);
}

// The sound comes first, because its source is found through the dragged item's output, which the
// drop may change.
void CLoc27Combiner::DropItemOnPlate(CItemNode* dragged, CItemNode* plate)
{
  PlaySourceDropSound(dragged);
  CLoc20Combiner::DropItemOnPlate(dragged, plate);
}

bool CLoc27Combiner::MoveItem(CItemNode* dragged, CItemNode* plate)
{
  PlaySourceDropSound(dragged);
  return CLoc20Combiner::MoveItem(dragged, plate);
}

// Silent when nothing is dragged or no apparatus is found as the item's source.
void CLoc27Combiner::PlaySourceDropSound(CItemNode* dragged)
{
  if (!dragged)
    return;
  if (CApparatus* source = FindItemSource(m_pcLocationData, dragged->GetItemData().m_pOutputItem))
    source->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
}

// Doesn't call the base version, so the plate's flags are set here: it holds its item again and is
// no longer reserved.
void CLoc27Combiner::OnItemArrived(int place)
{
  CItemNode* plate = FindPlate(place);
  if (!plate)
    return;
  plate->m_bActive = true;
  plate->m_bTakeable = false;
  // Takes visibility back from the drag node, which must therefore still hold its pictures when
  // the item lands.
  if (m_pcKindDragNode)
    for (SItemObject* record : plate->GetItemData().m_objects)
      if (const SItemObject* carried = Loc27CombinerSamePicture(m_pcKindDragNode->GetItemData(), *record))
        record->visible = carried->visible;
  PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
}

} // namespace Ovenfly
