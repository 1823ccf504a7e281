/*
 * Lets an auto-cooker's places take dropped ingredients as well as give out what they hold. Takes
 * decides whether a place accepts a carried item, and both the highlight during a drag and the
 * drop itself use it, so the two agree on zones and stacking. A drop merges the carried records
 * into the place and marks the carried item used; a tap goes the other way and hands the place's
 * item to the drag node.
 */
#include "Src/Apparatus/Location35/ovLoc35AutoCookerCombiner.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovOutputItem.h"

namespace Ovenfly {

bool CLoc35AutoCookerCombiner::BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen)
{
  m_zones.Bind(object, GetName());
  return CAutoCookerCombiner::BindLayoutObject(object, kitchen);
}

void CLoc35AutoCookerCombiner::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CAutoCookerCombiner::ParseEquipmentXML(element);
  m_zones.Allocate(m_iMaxPlaceCount);
}

void CLoc35AutoCookerCombiner::UnbindLayout()
{
  CAutoCookerCombiner::UnbindLayout();
  m_zones.Forget();
}

bool CLoc35AutoCookerCombiner::HitTest(const Vector2& point) const { return m_zones.MachineContains(point); }

int CLoc35AutoCookerCombiner::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (m_iRepairState != REPAIR_REPAIRED && m_bEnabled) {
    if (TapRepairButton(point))
      return kTapUsed;
    if (HitTest(point) && m_eCookState == COOK_IDLE && !IsAutomatic()) {
      StartCooking(true);
      return kTapUsed;
    }
  }
  for (IItemNode* base : m_lItemNodes) {
    auto* place = static_cast<CApparatusNode*>(base);
    if (!m_zones.PlaceContains(place->m_iPlace, point) || !place->m_bShown || place->m_bTakeable ||
        !place->m_bEnabled || !place->GetItemData().m_pOutputItem)
      continue;
    // The item leaves through the drag node; the lambda gives HandOutItem the way to take it off
    // this place.
    HandOutItem(*DragNode(), *place, dragSlot, [this, place] { TakeItem(place); });
    return kTapDragStarted;
  }
  return kTapNotHandled;
}

bool CLoc35AutoCookerCombiner::Takes(CApparatusNode* place, const Vector2& point, const CItemData& carried) const
{
  return m_zones.PlaceContains(place->m_iPlace, point) && !place->m_bTakeable &&
         place->GetItemData().GetStackLevel(carried).accepted;
}

bool CLoc35AutoCookerCombiner::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  auto* carried = dynamic_cast<CApparatusNode*>(dragged);
  const Vector2 at = carried ? DropPoint(point, *carried) : point;
  bool lit = false;
  for (IItemNode* base : m_lItemNodes) {
    auto* place = static_cast<CApparatusNode*>(base);
    if (!place->m_bEnabled)
      continue;
    float scale = 1.0f;
    // At most one place is lit: after the first match the other enabled places go back to a scale
    // of 1.
    if (carried && !lit && place->m_bActive && Takes(place, at, carried->GetItemData())) {
      lit = true;
      scale = kHighlightScale;
      // The sound belongs to the move that lights the place; on later moves its scale is already
      // kHighlightScale.
      if (place->m_fDrawScale < kHighlightScale)
        PlaySound(APPARATUS_SOUND_OBJ_DRAGED, true);
    }
    if (place->m_fDrawScale != scale) {
      place->m_fDrawScale = scale;
      place->ClearObjectMarks();
    }
  }
  return false;
}

bool CLoc35AutoCookerCombiner::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  // The base class gets the drop first; when it handles it, nothing is combined here.
  if (CApparatus::OnPointerUp(point, dragged))
    return true;
  auto* carried = dynamic_cast<CApparatusNode*>(dragged);
  if (!carried)
    return false;
  CItemData& item = carried->GetItemData();
  const bool dish = item.m_pOutputItem && item.m_pOutputItem->m_eOutput == COutputItem::OUTPUT_DISH;
  if (item.m_eNodeState != ITEM_NODE_DRAGGED || dish)
    return false;
  const Vector2 at = DropPoint(point, *carried);
  for (IItemNode* base : m_lItemNodes) {
    auto* place = static_cast<CApparatusNode*>(base);
    CItemData& target = place->GetItemData();
    // A place without an output item takes a drop only when the base ingredient is optional.
    if (!place->m_bShown || !place->m_bEnabled || !Takes(place, at, item) ||
        !(target.m_pOutputItem || m_bBaseIngredientOptional))
      continue;
    // A carried item holding several records lands without this sound.
    if (item.m_held.size() == 1)
      PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
    // Takes judged the carried item as a whole; its records then join one by one.
    for (const SItemRecord& held : item.m_held)
      target.CombineItem(held, place->m_iPlace);
    place->m_bActive = true;
    ResetTakeMoneyOrder();
    item.m_eNodeState = ITEM_NODE_USED;
    return true;
  }
  return false;
}

// Returns what the base class found, unchanged; the work added here is a side effect, marking
// pictures visible for each component of an active place's dish. It hides nothing.
CItemData* CLoc35AutoCookerCombiner::FindOutputItem(const char* dishName, int place)
{
  CItemData* found = CApparatus::FindOutputItem(dishName, place);
  IItemNode* node = FindItemNode(place);
  if (!node)
    return found;
  CItemData& item = node->GetItemData();
  const COutputItem* output = item.m_pOutputItem;
  if (!output || output->m_eOutput != COutputItem::OUTPUT_DISH || !static_cast<CApparatusNode*>(node)->m_bActive)
    return found;
  for (const SItemRecord& component : static_cast<const CDish*>(output)->m_components) {
    const int index =
        m_pcLocationData && component.item ? m_pcLocationData->GetIngredientIndex(component.item->GetName()) : -1;
    // In a record, -1 matches anything. One with appliance level 2, ingredient level -1 and index
    // 3 shows at machine level 2 for the component whose index is 3, whatever that component's
    // level.
    for (SItemObject* record : item.m_objects)
      if ((record->apparatusUpgrade == -1 || record->apparatusUpgrade == GetUpgradeLevel()) &&
          (record->ingredientUpgrade == -1 ||
           (component.item && record->ingredientUpgrade == component.item->GetUpgradeLevel())) &&
          (record->ingredientIndex == -1 || record->ingredientIndex == index))
        record->visible = true;
  }
  return found;
}

} // namespace Ovenfly
