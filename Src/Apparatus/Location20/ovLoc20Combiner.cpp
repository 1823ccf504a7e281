/*
 * Adds an ingredient to a plate and turns on the plate's pictures that match it. The record goes
 * into the plate's data first, then the dish and the accepted items are refreshed, and only then
 * is the wanted type id read from the possible outputs, so the choice reflects the new content.
 */
#include "Src/Apparatus/Location20/ovLoc20Combiner.h"

#include <cstring>

#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

namespace {

bool IsCooked(int condition) { return condition == ITEM_CONDITION_GRILLED || condition == ITEM_CONDITION_BAKED; }

// A combined item takes only "Combined" pictures and an uncooked one takes blank or "Raw"; every
// other condition, such as grilled, takes whatever is not "Combined".
bool Loc20CombinerConditionFits(const SItemObject& shown, int condition)
{
  const char* text = GetPropertyIngredientCondition(shown.object);
  const bool combined = std::strcmp(text, "Combined") == 0;
  if (condition == ITEM_CONDITION_COMBINED)
    return combined;
  if (condition == ITEM_CONDITION_NONE)
    return !*text || std::strcmp(text, "Raw") == 0;
  return !combined;
}

} // namespace

int CLoc20Combiner::WantedTypeId(const CItemData& plate, const SItemRecord& record)
{
  for (const CDish* dish : plate.m_possibleOutputs)
    for (const SItemRecord& component : dish->m_components)
      if (component.typeId != -1)
        return component.typeId;
  // A pineapple without a typed dish gets type 2 when grilled or baked and type 1 otherwise.
  if (record.item && std::strcmp(record.item->GetName(), "Pineapple") == 0)
    return IsCooked(record.condition) ? 2 : 1;
  return -1;
}

void CLoc20Combiner::AddIngredient(CItemNode* plate, const SItemRecord& record)
{
  CItemData& item = plate->GetItemData();
  item.AddItem(record);
  UpdatePlateDish(plate);
  item.UpdateAcceptedItems();
  const int wanted = WantedTypeId(item, record);
  const int index =
      m_pcLocationData && record.item ? m_pcLocationData->GetIngredientIndex(record.item->GetName()) : -1;
  const int upgrade = record.item ? record.item->GetUpgradeLevel() : 0;
  for (SItemObject* shown : item.m_objects) {
    if (!Loc20CombinerConditionFits(*shown, record.condition) || index < 0 || shown->ingredientIndex != index ||
        (shown->ingredientUpgrade != -1 && shown->ingredientUpgrade != upgrade))
      continue;
    const int type = GetPropertyIngredientTypeID(shown->object);
    // With no wanted type, every picture that got this far is shown; otherwise the record's own
    // type passes beside the wanted one.
    if (wanted == -1 || type == wanted || type == record.typeId)
      shown->visible = true;
  }
  item.UpdateIngredientPositions();
  PlayHeapDropSound(record.item);
  plate->ClearObjectMarks();
  SendApparatusEvent(EUserEventType::CombinedIngredient, record.item, plate->GetPlaceNumber());
}

} // namespace Ovenfly
