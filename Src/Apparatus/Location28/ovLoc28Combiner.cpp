/*
 * Adds picture matching to the base combiner's move and pick-up. Each override notes which
 * pictures are visible, lets the base class do its step, then shows the matching pictures on the
 * receiving side.
 */
#include "Src/Apparatus/Location28/ovLoc28Combiner.h"

#include <cstring>
#include <vector>

#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

bool CLoc28Combiner::IsSameIngredientPicture(const SItemObject& a, const SItemObject& b) const
{
  const int restaurant = GetLocationNr();
  return GetPropertyIngredientUpgrade(a.object) == GetPropertyIngredientUpgrade(b.object) &&
         std::strcmp(GetPropertyIngredientLoc(a.object, restaurant), GetPropertyIngredientLoc(b.object, restaurant)) ==
             0;
}

namespace {

// The pictures selected before the combiner's own move changed them.
std::vector<const SItemObject*> Selected(const CItemData& item)
{
  std::vector<const SItemObject*> selected;
  for (const SItemObject* record : item.m_objects)
    if (record->visible)
      selected.push_back(record);
  return selected;
}

} // namespace

bool CLoc28Combiner::MoveItem(CItemNode* dragged, CItemNode* plate)
{
  // Without a drag node the list is empty, so the loops below change nothing.
  const std::vector<const SItemObject*> carried =
      m_pcKindDragNode ? Selected(m_pcKindDragNode->GetItemData()) : std::vector<const SItemObject*>{};
  const bool moved = CCombiner::MoveItem(dragged, plate);
  for (SItemObject* target : plate->GetItemData().m_objects)
    for (const SItemObject* picture : carried)
      if (IsSameIngredientPicture(*target, *picture))
        target->visible = true;
  return moved;
}

void CLoc28Combiner::PickUpItem(CItemNode* plate)
{
  // The list holds pointers, not copies, and the positions are read after the base step, so the
  // plate's records must outlive that step.
  const std::vector<const SItemObject*> onPlate = Selected(plate->GetItemData());
  CCombiner::PickUpItem(plate);
  if (!m_pcKindDragNode)
    return;
  for (const SItemObject* picture : onPlate)
    for (SItemObject* carried : m_pcKindDragNode->GetItemData().m_objects) {
      if (!IsSameIngredientPicture(*picture, *carried))
        continue;
      carried->visible = true;
      // The carried picture takes over the plate picture's three positions along with its
      // visibility. If several plate pictures match one carried record, the last one's positions
      // stay.
      carried->origin = picture->origin;
      carried->drawnPosition = picture->drawnPosition;
      carried->basePosition = picture->basePosition;
    }
}

} // namespace Ovenfly
