/*
 * Decides which dragged items a plate takes and which pictures it shows once they are added.
 * PlateAccepts compares the dragged item's condition with the plate's accepted records.
 * AddIngredient then stores the record, recomputes the plate's type from everything held and
 * switches the pictures to that type. The types come from m_mTypeIds, which ParseEquipmentXML
 * fills, so parsing has to precede the first plate.
 */
#include "Src/Apparatus/Location19/ovLoc19Combiner.h"

#include <algorithm>
#include <vector>

#include <tinyxml2.h>

#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

namespace {

// Item and condition must match within the same record; the item is compared by pointer, not by
// name.
bool HasPair(const std::vector<SItemRecord>& accepted, const COutputItem* item, int preparation)
{
  return std::any_of(accepted.begin(), accepted.end(), [&](const SItemRecord& record) {
    return record.item == item && record.condition == preparation;
  });
}

} // namespace

CLoc19Combiner::~CLoc19Combiner() { m_mTypeIds.clear(); }

void CLoc19Combiner::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCombiner::ParseEquipmentXML(element);
  const tinyxml2::XMLElement* types = element->FirstChildElement("TypeIds");
  // Entries without a name are skipped and a repeated name keeps its last TypeID. A missing TypeID
  // becomes 0, which can't raise a plate above type 1.
  for (const tinyxml2::XMLElement* entry = types ? types->FirstChildElement("Ingredient") : nullptr; entry;
       entry = entry->NextSiblingElement("Ingredient"))
    if (const char* name = entry->Attribute("Name"))
      m_mTypeIds[name] = entry->IntAttribute("TypeID", 0);
}

bool CLoc19Combiner::PlateAccepts(CItemNode* plate, CItemNode* dragged) const
{
  const CItemData& carried = dragged->GetItemData();
  const COutputItem* item = carried.m_pOutputItem;
  const int preparation = carried.m_eCondition;
  const std::vector<SItemRecord>& accepted = plate->GetItemData().m_accepted;
  if (!item)
    return false;
  if (item->m_eOutput == COutputItem::OUTPUT_INGREDIENT)
    return HasPair(accepted, item, preparation);
  // A dish passes if the plate accepts all its components, each checked in the condition of the
  // dragged dish and not in the one its own record carries.
  const auto& components = static_cast<const CDish*>(item)->m_components;
  return std::all_of(components.begin(), components.end(), [&](const SItemRecord& component) {
    return HasPair(accepted, component.item, preparation);
  });
}

int CLoc19Combiner::PlateType(const CItemData& plate) const
{
  // Ingredients of types 1 and 3 make a type 3 plate; one that isn't listed leaves the type as it
  // is.
  int type = 1;
  for (const SItemRecord& held : plate.m_held) {
    auto found = held.item ? m_mTypeIds.find(held.item->GetName()) : m_mTypeIds.end();
    if (found != m_mTypeIds.end())
      type = std::max(type, found->second);
  }
  return type;
}

void CLoc19Combiner::AddIngredient(CItemNode* plate, const SItemRecord& record)
{
  CItemData& item = plate->GetItemData();
  // The record goes in first, because the type and the held indices below are read from the held
  // list and must include the new ingredient.
  item.AddItem(record);
  UpdatePlateDish(plate);
  item.UpdateAcceptedItems();
  const int type = PlateType(item);
  std::vector<int> heldIndices;
  for (const SItemRecord& held : item.m_held)
    if (held.item && m_pcLocationData)
      heldIndices.push_back(m_pcLocationData->GetIngredientIndex(held.item->GetName()));
  for (SItemObject* shown : item.m_objects) {
    const int objectType = GetPropertyIngredientTypeID(shown->object);
    const bool held = shown->ingredientIndex >= 0 &&
                      std::find(heldIndices.begin(), heldIndices.end(), shown->ingredientIndex) != heldIndices.end();
    // Besides the pictures of held ingredients, typed pictures already on show are visited, since
    // a change of type may have to hide them.
    if (!held && !(objectType != -1 && shown->visible))
      continue;
    // When a plate goes from type 1 to type 3, its visible type 1 pictures are hidden here and the
    // type 3 ones of held ingredients are shown below. A picture with type -1 belongs to no
    // variant and skips this test.
    if (objectType != -1 && objectType != type) {
      shown->visible = false;
      continue;
    }
    const CIngredient* ingredient =
        m_pcLocationData ? m_pcLocationData->FindIngredient(GetPropertyIngredientLoc(shown->object, GetLocationNr()))
                         : nullptr;
    const int upgrade = GetPropertyIngredientUpgrade(shown->object);
    // Upgrade -1 fits every level; otherwise the picture must be made for the ingredient's current
    // level, or it stays as it was.
    if (upgrade == -1 || (ingredient && upgrade == ingredient->GetUpgradeLevel()))
      shown->visible = true;
  }
  item.UpdateIngredientPositions();
  PlayBaseIngredientSound(m_pcLocationData, record.item, APPARATUS_SOUND_OBJ_DROPED);
  plate->ClearObjectMarks();
  SendApparatusEvent(EUserEventType::CombinedIngredient, record.item, plate->GetPlaceNumber());
}

} // namespace Ovenfly
