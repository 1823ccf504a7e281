/*
 * Chooses which ingredient pictures show on a plate and in a requested dish. AddIngredient stores
 * the item first, because the dish search, the accepted counts and the copy number all read the
 * held list, and then turns on the pictures that fit. LayoutDish makes a similar choice for a
 * request, but hides all its pictures first, while AddIngredient leaves those already shown as
 * they are.
 */
#include "Src/Apparatus/Location36/ovLoc36Combiner.h"

#include <algorithm>
#include <cstring>

#include "Src/Apparatus/Location30/ovLoc30DishCounts.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovCombinerDrag.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovItemAcceptedByCount.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"

namespace Ovenfly {
namespace {

const char* DependenceOf(const SItemObject* record)
{
  return record->object->GetStringPropertyValue("DependenceOnIngredient");
}

// A picture of level -1 fits any level; one of level 2 does not fit an item of level 3.
bool LevelFits(const SItemObject* record, const COutputItem* item)
{
  return record->ingredientUpgrade == -1 || record->ingredientUpgrade == item->GetUpgradeLevel();
}

} // namespace

bool CLoc36Combiner::DrawsCarriedPicture(const SItemObject& plate, const SItemObject& carried) const
{
  // A missing property and an empty one count as equal.
  auto same = [](const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; };
  const int location = GetLocationNr();
  return same(GetPropertyIngredientLoc(plate.object, location), GetPropertyIngredientLoc(carried.object, location)) &&
         plate.ingredientUpgrade == carried.ingredientUpgrade && plate.apparatusUpgrade == carried.apparatusUpgrade &&
         GetPropertyIngredientTypeID(plate.object) == GetPropertyIngredientTypeID(carried.object) &&
         same(DependenceOf(&plate), DependenceOf(&carried));
}

void CLoc36Combiner::UpdatePlateDish(CItemNode* plate) { FindCompletedDish(*this, *plate, m_bRequiresCombineAction); }

bool CLoc36Combiner::HasIngredient(const char* name, const std::vector<SItemRecord>& held) const
{
  // Items are compared by pointer, so the held item has to be the location data's own ingredient
  // object. An unknown name is never held.
  const CIngredient* ingredient = m_pcLocationData && name ? m_pcLocationData->FindIngredient(name) : nullptr;
  return ingredient && std::any_of(held.begin(), held.end(),
                                   [ingredient](const SItemRecord& entry) { return entry.item == ingredient; });
}

bool CLoc36Combiner::DependenceMet(const SItemObject* record, const std::vector<SItemRecord>& held) const
{
  const char* dependence = DependenceOf(record);
  return !dependence || !*dependence || HasIngredient(dependence, held);
}

void CLoc36Combiner::AddIngredient(CItemNode* plate, const SItemRecord& record)
{
  CItemData& item = plate->GetItemData();
  item.AddItem(record);
  UpdatePlateDish(plate);
  RebuildAcceptedByCount(item);
  if (record.item && m_pcLocationData) {
    // The new item is already in the list and counts itself. Adding a second slice gives 2, which
    // turns on the picture of type 2, while that of type 1 stays on from the first slice. Type -1
    // fits every copy.
    const int copies = int(std::count_if(item.m_held.begin(), item.m_held.end(),
                                         [&record](const SItemRecord& held) { return held.item == record.item; }));
    const int index = m_pcLocationData->GetIngredientIndex(record.item->GetName());
    for (SItemObject* shown : item.m_objects) {
      const int type = GetPropertyIngredientTypeID(shown->object);
      // The index test keeps an ingredient without an index from matching pictures that have none
      // either.
      if (index >= 0 && shown->ingredientIndex == index && CombinerConditionFits(shown, record.condition) &&
          LevelFits(shown, record.item) && (type == -1 || type == copies) && DependenceMet(shown, item.m_held))
        shown->visible = true;
    }
  }
  PlaySupplierDropSound(record.item);
  plate->ClearObjectMarks();
  SendApparatusEvent(EUserEventType::CombinedIngredient, record.item, plate->GetPlaceNumber());
}

void CLoc36Combiner::PlaySupplierDropSound(const COutputItem* item)
{
  if (!item || !m_pcLocationData)
    return;
  for (IApparatus* apparatus : m_pcLocationData->GetApparatusList()) {
    if (apparatus->GetBaseIngredient() != item)
      continue;
    // Only the first supplier counts, whatever its kind.
    auto* supplier = dynamic_cast<CApparatus*>(apparatus);
    // The Heap given to an apparatus that is no CApparatus has no effect, as the next test also
    // asks for a supplier. If the first supplier is of another kind, no sound plays, even when a
    // heap follows it in the list.
    const auto kind = supplier ? EApparatusKind(supplier->m_iKind) : EApparatusKind::Heap;
    if (supplier && (kind == EApparatusKind::Heap || kind == EApparatusKind::Cooker || kind == EApparatusKind::HeapMachine))
      supplier->PlaySound(APPARATUS_SOUND_HEAP_OBJ_DROPED_ON_COMBINER, true);
    return;
  }
}

void CLoc36Combiner::LayoutDish(SRequestVisual& visual)
{
  // Hiding comes before the early return, so a request without a dish shows nothing.
  for (const auto& record : visual.records)
    record->visible = false;
  if (!visual.dish || !m_pcLocationData)
    return;
  const std::vector<SItemRecord>& components = visual.dish->m_components;
  for (const SItemRecord& component : components) {
    if (!component.item)
      continue;
    const int index = m_pcLocationData->GetIngredientIndex(component.item->GetName());
    // Pictures of type 0 stay hidden here. The dependence is tested against the whole component
    // list, so the order of the components does not matter.
    for (const auto& record : visual.records)
      if (index >= 0 && record->ingredientIndex == index && GetPropertyIngredientTypeID(record->object) != 0 &&
          LevelFits(record.get(), component.item) && DependenceMet(record.get(), components))
        record->visible = true;
  }
}

} // namespace Ovenfly
