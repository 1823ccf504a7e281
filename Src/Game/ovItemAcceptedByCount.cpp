/*
 * Refills the accepted list by comparing, for each component of each candidate dish, how often the
 * dish uses its item with how many are held.
 */
#include "Src/Game/ovItemAcceptedByCount.h"

#include <algorithm>

#include "Src/Game/ovItemData.h"
#include "Src/Game/ovOutputItem.h"

namespace Ovenfly {

void RebuildAcceptedByCount(CItemData& item)
{
  item.m_accepted.clear();
  int highest = 0;
  for (const SItemRecord& held : item.m_held)
    highest = std::max(highest, held.order);
  for (const CDish* dish : item.m_possibleOutputs) {
    for (const SItemRecord& component : dish->m_components) {
      auto same = [&component](const SItemRecord& r) { return r.item == component.item; };
      const auto needed = std::count_if(dish->m_components.begin(), dish->m_components.end(), same);
      const auto held = std::count_if(item.m_held.begin(), item.m_held.end(), same);
      // If a dish uses an item twice and one is held, 1 >= 2 fails and the item is still offered;
      // with two held it is skipped.
      if (held >= needed)
        continue;
      const bool offered = std::any_of(item.m_accepted.begin(), item.m_accepted.end(), [&](const SItemRecord& r) {
        return r.item == component.item && r.condition == component.condition;
      });
      if (offered && (component.order == -1 || component.order <= highest))
        continue;
      item.m_accepted.push_back(component);
    }
  }
}

} // namespace Ovenfly
