/*
 * Collects ingredients on a plate, dropped by the player or sent by another apparatus through
 * ReceiveItem. Both ways go through StackItem, which adds the record, matches the dish anew and
 * renews the accepted components. HasRoom and IsAccepted guard the plate, with the limit taken
 * from the capacity row chosen in RefreshBreakdownEligibility. ShowComponentObjects then selects
 * the pictures and puts the held items in recipe order. On pick-up the dish is marked combined and
 * the base picture is shown on the drag node.
 */
#include "Src/Apparatus/Location30/ovLoc30GrillBasket.h"

#include <algorithm>
#include <cstring>

#include "Src/Apparatus/Location30/ovLoc30DishCounts.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace {

// The drag node's picture of the base ingredient at that level, if any.
bool NamesBase(const SItemObject* record, const CIngredient* base, int restaurant)
{
  // The level is not compared here; both callers do that themselves. Without a base ingredient
  // nothing matches.
  return base && std::strcmp(GetPropertyIngredientLoc(record->object, restaurant), base->GetName()) == 0;
}

} // namespace

void CLoc30GrillBasket::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCombiner::ParseEquipmentXML(element);
  m_capacity.Parse(element, GetName());
}

void CLoc30GrillBasket::RefreshBreakdownEligibility()
{
  CCombiner::RefreshBreakdownEligibility();
  m_capacity.ChooseInForce(m_pcGameData ? m_pcGameData->GetCurrentLocationSave() : nullptr);
}

void CLoc30GrillBasket::RegisterSpineEvents()
{
  CCombiner::RegisterSpineEvents();
  CItemNode* plate = m_lPlates.empty() ? nullptr : m_lPlates.front();
  if (!plate || !m_pcKindDragNode)
    return;
  const int restaurant = GetLocationNr();
  // The drag node's base picture takes origin, scale and angle from a plate picture of equal
  // level, so that it lies the same way when lifted. The last matching pair stays in
  // m_pBaseObjectRecord, which PickUpItem shows.
  for (const SItemObject* onPlate : plate->GetItemData().m_objects)
    for (SItemObject* record : m_pcKindDragNode->GetItemData().m_objects) {
      if (GetPropertyUpgradeLevel(record->object) != GetPropertyUpgradeLevel(onPlate->object) ||
          !NamesBase(record, m_pcBaseIngredient, restaurant))
        continue;
      record->visible = true;
      record->origin = onPlate->origin;
      record->ownScale = onPlate->ownScale;
      record->angle = onPlate->angle;
      m_pBaseObjectRecord = record;
    }
}

void CLoc30GrillBasket::RefreshPresentation()
{
  CCombiner::RefreshPresentation();
  if (!m_pcBaseIngredient || !m_pcKindDragNode)
    return;
  CItemData& carried = m_pcKindDragNode->GetItemData();
  for (const SItemObject* record : carried.m_objects)
    if (NamesBase(record, m_pcBaseIngredient, GetLocationNr()) &&
        record->ingredientUpgrade == m_pcBaseIngredient->GetUpgradeLevel()) {
      carried.m_pMainVisual = record->object;
      break;
    }
}

// Compares the items held before the addition, so one item more than the count fits, which leaves
// the base out of it: with a count of 3 a plate holding 3 items takes a fourth, and one holding 4
// refuses.
bool CLoc30GrillBasket::HasRoom(const CItemNode* plate) const
{
  // Without a row in force the basket takes nothing, not even onto an
  // empty plate.
  return m_capacity.GetInForce() && m_capacity.GetPlaceCount() >= int(plate->m_pItemData->m_held.size());
}

bool CLoc30GrillBasket::IsAccepted(const COutputItem* item, const CItemNode* plate) const
{
  const std::vector<SItemRecord>& accepted = plate->m_pItemData->m_accepted;
  return item && std::any_of(accepted.begin(), accepted.end(), [item](const SItemRecord& r) { return r.item == item; });
}

bool CLoc30GrillBasket::PlateAccepts(CItemNode* plate, CItemNode* dragged) const
{
  const CItemData& carried = dragged->GetItemData();
  return HasRoom(plate) && carried.m_held.size() == 1 && IsAccepted(carried.m_held.front().item, plate);
}

bool CLoc30GrillBasket::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  CItemNode* held = m_pcHeldPlate;
  // The combining stroke runs towards smaller y and may drift sideways by less than twice its
  // rise. From a press at (100, 200) the point (130, 180) counts, since 30 < 40, while (150, 180)
  // does not. The plate must also be ready to combine.
  const bool stroke = held && point.y < m_vPressPoint.y &&
                      std::abs(point.x - m_vPressPoint.x) < 2.0f * (m_vPressPoint.y - point.y) &&
                      held->m_bReadyToCombine;
  if (!held || stroke || held->GetItemData().m_held.size() > 1)
    return CCombiner::OnPointerMove(point, dragged);
  // A basket with nothing on its base stays pressed: only the highlights
  // follow the pointer.
  m_pcHeldPlate = nullptr;
  CCombiner::OnPointerMove(point, dragged);
  m_pcHeldPlate = held;
  return false;
}

void CLoc30GrillBasket::StackItem(CItemNode* plate, SItemRecord record)
{
  CItemData& item = plate->GetItemData();
  // Read before adding, so that the order equals the new item's index: the third item gets 2.
  const int position = int(item.m_held.size());
  item.AddItem(record);
  item.m_held.back().order = position;
  UpdatePlateDish(plate);
  item.CollectAcceptedComponents();
}

void CLoc30GrillBasket::SendIngredientAmount()
{
  const int count = m_lPlates.empty() ? 0 : int(m_lPlates.front()->GetItemData().m_held.size());
  SendApparatusEvent(EUserEventType::EventApparatusStateChanged, "IngredientAmount", count);
}

void CLoc30GrillBasket::ReceiveItem(const SItemRecord& record, CApparatus* source)
{
  CItemNode* plate = m_lPlates.empty() ? nullptr : m_lPlates.front();
  // An inactive plate takes an item only when the base is optional. A refused item causes no sound
  // and no event.
  if (!plate || !plate->m_bShown || !plate->m_bEnabled || plate->m_bTakeable ||
      !(plate->m_bActive || m_bBaseIngredientOptional) || !HasRoom(plate) || !IsAccepted(record.item, plate))
    return;
  StackItem(plate, record);
  ShowComponentObjects(plate);
  plate->m_bActive = true;
  ResetTakeMoneyOrder();
  if (source)
    source->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  SendApparatusEvent(EUserEventType::Placed, record.item, plate->GetPlaceNumber());
  SendIngredientAmount();
}

void CLoc30GrillBasket::DropItemOnPlate(CItemNode* dragged, CItemNode* plate)
{
  if (CApparatus* owner = dragged->GetOwner())
    owner->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  CItemData& carried = dragged->GetItemData();
  carried.m_eNodeState = ITEM_NODE_USED;
  const SItemRecord record = carried.m_held.front();
  StackItem(plate, record);
  plate->GetItemData().UpdateIngredientPositions();
  PlayAddAnimation(plate->GetItemData(), record.item);
  PlayHeapDropSound(record.item);
  plate->ClearObjectMarks();
  SendApparatusEvent(EUserEventType::CombinedIngredient, record.item, plate->GetPlaceNumber());
  SendIngredientAmount();
  ShowComponentObjects(plate);
}

void CLoc30GrillBasket::UpdatePlateDish(CItemNode* plate)
{
  FindCompletedDish(*this, *plate, m_bRequiresCombineAction);
}

void CLoc30GrillBasket::ShowComponentObjects(CItemNode* plate)
{
  CItemData& item = plate->GetItemData();
  // The qualifier is needed because the member of the same name hides the free function.
  Ovenfly::ShowComponentObjects(item, m_pcBaseIngredient, "Raw", m_pcLocationData);
  const COutputItem* output = item.m_pOutputItem;
  // The exact dish sets the order, else the first candidate; with neither the held items stay as
  // they were stacked.
  const CDish* dish = output && output->m_eOutput == COutputItem::OUTPUT_DISH ? static_cast<const CDish*>(output)
                      : item.m_possibleOutputs.empty()                      ? nullptr
                                                                            : item.m_possibleOutputs.front();
  if (dish)
    OrderHeldItems(dish, item);
  plate->ClearObjectMarks();
}

// Puts held items in recipe order, passing over components not held; held items the dish lacks
// drift to the end. For a recipe of bun, salad, meat, bun and held bun, bun, meat, the first bun
// stays, salad is skipped, and meat swaps with the second bun, giving bun, meat, bun.
void CLoc30GrillBasket::OrderHeldItems(const CDish* dish, CItemData& item)
{
  std::vector<SItemRecord>& held = item.m_held;
  size_t cursor = 0;
  for (const SItemRecord& component : dish->m_components) {
    if (cursor >= held.size())
      return;
    auto found = std::find_if(held.begin() + std::ptrdiff_t(cursor), held.end(),
                              [&](const SItemRecord& r) { return r.item == component.item; });
    if (found == held.end())
      continue;
    // Swapping the orders before the records leaves each order value with its slot, so the order
    // still follows the position.
    std::swap(found->order, held[cursor].order);
    std::iter_swap(found, held.begin() + std::ptrdiff_t(cursor));
    ++cursor;
  }
}

void CLoc30GrillBasket::PickUpItem(CItemNode* plate)
{
  CCombiner::PickUpItem(plate);
  if (!m_pcKindDragNode)
    return;
  // The mark goes on the dish record itself. CLoc30Grill::TakeItem later replaces it with grilled,
  // the preparation the food warmer asks for.
  if (COutputItem* output = m_pcKindDragNode->GetItemData().m_pOutputItem)
    if (output->m_eOutput == COutputItem::OUTPUT_DISH)
      output->m_ePreparation = ITEM_CONDITION_COMBINED;
  if (m_pBaseObjectRecord)
    m_pBaseObjectRecord->visible = true;
}

} // namespace Ovenfly
