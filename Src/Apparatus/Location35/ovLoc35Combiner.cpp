/*
 * Keeps an assembly table's plates, zones and stacked pictures in step with what lies on them.
 * Layout objects are offered to the zones, which later answer hits on the table and, through a
 * shared pointer, on the plates. An ingredient enters through AddIngredient, which stores it,
 * looks for a dish and shows the picture at the next free position. Once a dish is found,
 * ShowComponentObjects replaces that arrival order with recipe order.
 */
#include "Src/Apparatus/Location35/ovLoc35Combiner.h"

#include <algorithm>
#include <cstring>

#include "Src/Apparatus/Location30/ovLoc30DishCounts.h"
#include "Src/Apparatus/Location35/ovLoc35ZoneNode.h"
#include "Src/Apparatus/ovCombinerDrag.h"
#include "Src/Game/ovItemAcceptedByCount.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"

namespace Ovenfly {

namespace {

// A picture of the item at that stacking position (-1: any position).
bool Pictures(const SItemObject* record, int index, const SItemRecord& held, int position)
{
  if (record->ingredientIndex < 0 || record->ingredientIndex != index ||
      !CombinerConditionFits(record, held.condition))
    return false;
  // A picture with upgrade -1 fits every level, otherwise the level must match exactly. The held
  // item is read without a check, so callers pass records that have one.
  if (record->ingredientUpgrade != -1 && record->ingredientUpgrade != held.item->GetUpgradeLevel())
    return false;
  const int type = GetPropertyIngredientTypeID(record->object);
  return type == -1 || type == position;
}

} // namespace

bool CLoc35Combiner::BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen)
{
  // The result of Bind is not used, so the base class also sees objects the zones have taken.
  m_zones.Bind(object, GetName());
  return CCombiner::BindLayoutObject(object, kitchen);
}

void CLoc35Combiner::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCombiner::ParseEquipmentXML(element);
  m_zones.Allocate(m_iMaxPlaceCount);
}

void CLoc35Combiner::CreateItemNodes()
{
  CreatePlates<CLoc35ZoneNode>("Combiner_Dragable");
  // The cast holds because CreatePlates has just made these plates as CLoc35ZoneNode.
  for (CItemNode* plate : m_lPlates)
    static_cast<CLoc35ZoneNode*>(plate)->m_pZones = &m_zones;
}

void CLoc35Combiner::UnbindLayout()
{
  CCombiner::UnbindLayout();
  m_zones.Forget();
}

bool CLoc35Combiner::HitTest(const Vector2& point) const { return m_zones.MachineContains(point); }

void CLoc35Combiner::UpdatePlateDish(CItemNode* plate) { FindCompletedDish(*this, *plate, m_bRequiresCombineAction); }

void CLoc35Combiner::AddIngredient(CItemNode* plate, const SItemRecord& record)
{
  CItemData& item = plate->GetItemData();
  item.AddItem(record);
  UpdatePlateDish(plate);
  RebuildAcceptedByCount(item);
  // Only visible pictures that fit the new condition count. With positions 1 and 2 showing, the
  // new picture goes to 3; on an empty plate it goes to 1.
  int highest = 0;
  for (const SItemObject* shown : item.m_objects)
    if (shown->visible && CombinerConditionFits(shown, record.condition))
      highest = std::max(highest, GetPropertyIngredientTypeID(shown->object));
  const int index =
      m_pcLocationData && record.item ? m_pcLocationData->GetIngredientIndex(record.item->GetName()) : -1;
  for (SItemObject* shown : item.m_objects)
    if (record.item && Pictures(shown, index, record, highest + 1))
      shown->visible = true;
  if (item.m_pOutputItem && item.m_pOutputItem->m_eOutput == COutputItem::OUTPUT_DISH)
    ShowComponentObjects(plate, *static_cast<const CDish*>(item.m_pOutputItem));
  PlayHeapDropSound(record.item);
  plate->ClearObjectMarks();
  SendApparatusEvent(EUserEventType::CombinedIngredient, record.item, plate->GetPlaceNumber());
}

void CLoc35Combiner::ShowComponentObjects(CItemNode* plate, const CDish& dish)
{
  CItemData& item = plate->GetItemData();
  for (SItemObject* shown : item.m_objects)
    shown->visible = false;
  // If the second of three components has only any-position pictures, the first stands at 1 and
  // the third at 2, leaving no gap in the stack.
  int position = 1;
  for (const SItemRecord& component : dish.m_components) {
    if (!component.item)
      continue;
    const int index = m_pcLocationData ? m_pcLocationData->GetIngredientIndex(component.item->GetName()) : -1;
    bool placed = false;
    for (SItemObject* shown : item.m_objects) {
      if (!Pictures(shown, index, component, position))
        continue;
      shown->visible = true;
      placed = placed || GetPropertyIngredientTypeID(shown->object) == position;
    }
    // Pictures for any position leave the next component where it was.
    if (placed)
      ++position;
  }
}

void CLoc35Combiner::DropItemOnPlate(CItemNode* dragged, CItemNode* plate)
{
  // A dragged node may carry no output, so its name is compared only after the null test.
  const COutputItem* output = dragged->GetItemData().m_pOutputItem;
  if (GetLocationNr() == 35 && output && std::strcmp(output->GetName(), "Pelmeni") == 0)
    AddKitchenCounter(1343, 4.0f);
  CCombiner::DropItemOnPlate(dragged, plate);
}

} // namespace Ovenfly
