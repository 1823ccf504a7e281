/*
 * Puts dragged ingredients on plates and works out which of a plate's pictures show afterwards.
 * OnPointerUp looks for a plate that accepts the item and hands both to the base's drop.
 * AddIngredient records the item, updates the dish and then sets the visible flags of the layers
 * by comparing their type numbers with the highest one showing.
 */
#include "Src/Apparatus/Location18/ovLoc18Combiner.h"

#include <algorithm>
#include <string>

#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

bool CLoc18Combiner::PlateAccepts(CItemNode* plate, CItemNode* dragged) const
{
  const COutputItem* item = dragged->GetItemData().m_pOutputItem;
  return item && item->m_eOutput == COutputItem::OUTPUT_INGREDIENT && CCombiner::PlateAccepts(plate, dragged);
}

bool CLoc18Combiner::OnPointerUp(const Vector2& point, IItemNode* node)
{
  // A release with a held plate lets go of that plate and ends there, before any drop is tried.
  if (m_pcHeldPlate) {
    m_pcHeldPlate = nullptr;
    return false;
  }
  auto* dragged = dynamic_cast<CItemNode*>(node);
  if (!dragged || dragged->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  const Vector2 at{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  // Only onto a plate already in use; a dish is never put back.
  for (CItemNode* plate : m_lPlates)
    if (plate->HitTest(at) && plate->m_bShown && plate->m_bEnabled && !plate->m_bTakeable && plate->m_bActive &&
        PlateAccepts(plate, dragged)) {
      DropItemOnPlate(dragged, plate);
      plate->m_bActive = true;
      ResetTakeMoneyOrder();
      return true;
    }
  return false;
}

void CLoc18Combiner::AddIngredient(CItemNode* plate, const SItemRecord& record)
{
  CItemData& item = plate->GetItemData();
  item.AddItem(record);
  UpdatePlateDish(plate);
  item.UpdateAcceptedItems();
  std::string heldNames;
  for (const SItemRecord& held : item.m_held)
    if (held.item)
      heldNames += held.item->GetName();
  // The highest type showing before the new ingredient's layers are added; -1 when no visible
  // layer has a type.
  int top = -1;
  for (const SItemObject* shown : item.m_objects)
    if (shown->visible)
      top = std::max(top, GetPropertyIngredientTypeID(shown->object));

  const auto* added = dynamic_cast<const CIngredient*>(record.item);
  const int addedIndex = m_pcLocationData && added ? m_pcLocationData->GetIngredientIndex(added->GetName()) : -2;
  const int addedUpgrade = added ? added->GetUpgradeLevel() : -1;
  const int mode = record.typeId;
  for (SItemObject* layer : item.m_objects) {
    if (layer->ingredientIndex != addedIndex || (layer->ingredientUpgrade != -1 && layer->ingredientUpgrade != addedUpgrade))
      continue;
    const int type = GetPropertyIngredientTypeID(layer->object);
    // With top 3 and mode -1, a layer of type 2 is skipped while types 3 and 4 show; mode 1 shows
    // type 3 alone. Untyped layers pass in every mode, as does any layer while top is -1.
    if (!(type == -1 || top == -1 || (mode == -1 && type >= top) || (mode == 1 && type == top)))
      continue;
    layer->visible = true;
    if (type <= top)
      continue;
    // Raised inside the loop, so the ingredient's remaining layers are measured against the new
    // top.
    top = type;
    // The new top layer covers the lower layers of everything on the plate.
    for (SItemObject* other : item.m_objects) {
      const int otherType = GetPropertyIngredientTypeID(other->object);
      const CIngredient* owner =
          m_pcLocationData ? m_pcLocationData->FindIngredient(GetPropertyIngredientLoc(other->object, GetLocationNr()))
                           : nullptr;
      // Layers of ingredients that are not on the plate, or are drawn for another upgrade level,
      // keep their state. For the rest, with top now 4, a type 4 layer shows and a type 2 layer
      // hides.
      if (otherType == -1 || !owner || heldNames.find(owner->GetName()) == std::string::npos ||
          other->ingredientUpgrade != owner->GetUpgradeLevel())
        continue;
      if (otherType == top)
        other->visible = true;
      else if (otherType < top)
        other->visible = false;
    }
  }
  item.UpdateIngredientPositions();
  // The drop sound is played by the appliance that supplies the ingredient, if that is a heap or
  // heap machine.
  if (CApparatus* source = FindByBaseIngredient(m_pcLocationData, record.item))
    if (source->m_iKind == int(EApparatusKind::Heap) || source->m_iKind == int(EApparatusKind::HeapMachine))
      source->PlayEntrySound(APPARATUS_SOUND_OBJ_DROPED);
  plate->ClearObjectMarks();
  SendApparatusEvent(EUserEventType::CombinedIngredient, record.item, plate->GetPlaceNumber());
}

} // namespace Ovenfly
