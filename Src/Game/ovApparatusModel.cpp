#include "Src/Game/ovApparatusModel.h"

#include "Src/Game/ovItemData.h"

namespace Ovenfly {

void IApparatus::FillItemOutputs(CItemData& place) const
{
  place.m_possibleOutputs.clear();
  for (COutputItem* output : GetOutputs()) {
    if (output->m_eOutput == COutputItem::OUTPUT_INGREDIENT)
      break;
    if (output->m_eOutput != COutputItem::OUTPUT_DISH)
      continue;
    auto* dish = static_cast<CDish*>(output);
    if (dish->m_components.size() <= place.m_held.size())
      continue;
    bool all = true;
    for (const SItemRecord& held : place.m_held)
      all = all && dish->HasComponent(held.item, held.condition);
    if (all)
      place.m_possibleOutputs.push_back(dish);
  }
}

} // namespace Ovenfly
