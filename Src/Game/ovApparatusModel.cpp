/*
 * Keeps an appliance's available flag and that of its automatic part equal, and works out which
 * dishes a place can still become from what it holds.
 */
#include "Src/Game/ovApparatusModel.h"

#include "Src/Game/ovItemData.h"

namespace Ovenfly {

SAutomaticPart* IApparatus::AttachAutomaticPart(const char* name, const char* nameId)
{
  m_automaticPart = std::make_unique<SAutomaticPart>(name, nameId);
  // The flag may have been set before the part existed, so the new part copies it here.
  m_automaticPart->available = m_bAvailable;
  return m_automaticPart.get();
}

void IApparatus::SetAvailable(bool available)
{
  m_bAvailable = available;
  if (m_automaticPart)
    m_automaticPart->available = available;
}

void IApparatus::FillItemOutputs(CItemData& place) const
{
  place.m_possibleOutputs.clear();
  for (COutputItem* output : GetOutputs()) {
    if (output->m_eOutput == COutputItem::OUTPUT_INGREDIENT)
      break;
    if (output->m_eOutput != COutputItem::OUTPUT_DISH)
      continue;
    // The cast relies on the OUTPUT_DISH test just above.
    auto* dish = static_cast<CDish*>(output);
    // With two items held, a two-component dish is left out and a three-component one goes on to
    // the match.
    if (dish->m_components.size() <= place.m_held.size())
      continue;
    // With nothing held this stays true, so each dish that has a component is listed.
    bool all = true;
    for (const SItemRecord& held : place.m_held)
      all = all && dish->HasComponent(held.item, held.condition);
    if (all)
      place.m_possibleOutputs.push_back(dish);
  }
}

} // namespace Ovenfly
