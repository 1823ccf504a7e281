/*
 * Works out which dish a plate's items make by comparing item counts, and chooses the pictures
 * that show it. MatchDishByCounts leaves its result in the item data, as the output item and the
 * list of dishes still possible; FindCompletedDish reports a match, and ShowComponentObjects draws
 * from the same data, so matching has to run before showing.
 */
#include "Src/Apparatus/Location30/ovLoc30DishCounts.h"

#include <algorithm>
#include <cstring>

#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

CDish* MatchDishByCounts(CItemData& item, const std::vector<COutputItem*>& outputs, COutputItem* base)
{
  item.m_possibleOutputs.clear();
  item.m_pOutputItem = base;
  item.m_iCookStage = 0;
  CDish* exact = nullptr;
  for (COutputItem* output : outputs) {
    if (!output || output->m_eOutput != COutputItem::OUTPUT_DISH)
      continue;
    auto* dish = static_cast<CDish*>(output);
    // Counting keeps duplicates apart, and conditions are ignored. For a plate holding A and A, a
    // dish of A, A and B is still possible, while one of A and B is ruled out.
    const bool covers = std::all_of(item.m_held.begin(), item.m_held.end(), [&](const SItemRecord& held) {
      auto same = [&](const SItemRecord& r) { return r.item == held.item; };
      return std::count_if(dish->m_components.begin(), dish->m_components.end(), same) >=
             std::count_if(item.m_held.begin(), item.m_held.end(), same);
    });
    if (!covers)
      continue;
    // Covering every held item with the same total means that the contents are equal. If several
    // dishes fit exactly, the last one wins.
    if (dish->m_components.size() == item.m_held.size())
      exact = dish;
    else
      item.m_possibleOutputs.push_back(dish);
  }
  if (exact)
    item.m_pOutputItem = exact;
  return exact;
}

void FindCompletedDish(CApparatus& owner, CItemNode& plate, bool requiresCombineAction)
{
  CItemData& item = plate.GetItemData();
  if (requiresCombineAction)
    plate.m_bReadyToCombine = false;
  CDish* dish = MatchDishByCounts(item, owner.m_lOutputs, owner.GetBaseIngredient());
  if (!dish)
    return;
  // The dish is only flagged as ready here; no event or report goes out.
  if (requiresCombineAction) {
    plate.m_bReadyToCombine = true;
    return;
  }
  item.m_iCookStage = 1;
  owner.SendApparatusEvent(EUserEventType::Combined, dish, plate.GetPlaceNumber());
  CGameData* game = owner.m_pcGameData;
  if (!game)
    return;
  game->MarkDishPrepared(dish->GetName());
  // Dishes with a preparation condition are marked as prepared but don't reach achievements or
  // tasks.
  if (dish->m_ePreparation != ITEM_CONDITION_NONE)
    return;
  if (IAchievementManager* achievements = game->GetAchievementsMan())
    achievements->OnMainDishMade();
  if (ITasksManager* tasks = game->GetTasksManager())
    tasks->OnDishMade(dish->GetName(), dish);
}

void SelectComponentObjects(const CDish& dish, const std::vector<SItemRecord>* held,
                            const CItemData::ObjectList& objects, const COutputItem* base, const char* condition,
                            const ILocationData* location)
{
  if (!location)
    return;
  std::vector<SItemRecord> unshown = held ? *held : std::vector<SItemRecord>{};
  int position = 1;
  for (const SItemRecord& component : dish.m_components) {
    if (!component.item)
      continue;
    if (held) {
      auto found = std::find_if(unshown.begin(), unshown.end(),
                                [&](const SItemRecord& r) { return r.item == component.item; });
      if (found == unshown.end())
        continue;
      // Each held item pays for one component, so a single A doesn't show both A pictures of a
      // dish.
      unshown.erase(found);
    }
    const int index = location->GetIngredientIndex(component.item->GetName());
    const int upgrade = component.item->GetUpgradeLevel();
    const bool isBase = component.item == base;
    for (SItemObject* record : objects) {
      const int type = GetPropertyIngredientTypeID(record->object);
      const char* text = GetPropertyIngredientCondition(record->object);
      // A type of -1 fits any position, an ingredientUpgrade of -1 any level and an empty text any
      // condition.
      if (record->ingredientIndex != index || (type != -1 && type != position) ||
          (record->ingredientUpgrade != -1 && record->ingredientUpgrade != upgrade) ||
          (*text && std::strcmp(text, condition) != 0))
        continue;
      record->visible = true;
      // The base shows all its matching pictures, other components only the first.
      if (!isBase)
        break;
    }
    // Components not held are skipped without taking a position: for a dish of base, A, B and C
    // with B missing, A is at 1 and C at 2.
    if (!isBase)
      ++position;
  }
}

void ShowComponentObjects(CItemData& item, const COutputItem* base, const char* condition,
                          const ILocationData* location)
{
  for (SItemObject* record : item.m_objects)
    record->visible = false;
  // An unfinished plate borrows the first dish still possible; with none, all pictures stay
  // hidden.
  const CDish* dish = item.m_pOutputItem && item.m_pOutputItem->m_eOutput == COutputItem::OUTPUT_DISH
                          ? static_cast<const CDish*>(item.m_pOutputItem)
                          : item.m_possibleOutputs.empty() ? nullptr : item.m_possibleOutputs.front();
  if (dish)
    SelectComponentObjects(*dish, &item.m_held, item.m_objects, base, condition, location);
}

} // namespace Ovenfly
