/*
 * Hands a pot's item over to the drag node and chooses which of its pictures and effects are seen
 * while it is carried.
 */
#include "Src/Apparatus/Location24/ovLoc24PotCooker.h"

#include <algorithm>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovApparatusNode.h"

namespace Ovenfly {

Vector2 CLoc24PotCooker::GrabOffset(const Vector2& picture, const Vector2& point, float height) const
{
  // With a mouse, a picture at (100, 50) grabbed at (90, 60) gives (10, -10) and keeps that
  // distance; by touch only the lift counts.
  return g_bMousePointer ? Vector2{picture.x - point.x, picture.y - point.y} : Vector2{0.0f, DragLift(height)};
}

void CLoc24PotCooker::TakeStageItem(CItemNode* place)
{
  const CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  from.CopyTo(to);
  MarkPlaceTaken(place);
  const int stage = from.m_iCookStage;
  const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0;
  // All go dark first, so just the matches below end up visible: at stage 2 and level 3 those are
  // the stage 2 records marked 3 or -1.
  for (SItemObject* record : to.m_objects)
    record->visible = false;
  for (SItemObject* record : to.m_objects) {
    if (record->condition != stage || (record->ingredientUpgrade != level && record->ingredientUpgrade != -1))
      continue;
    record->visible = true;
    record->UpdateTransform(place->m_home);
    if (record->ingredientUpgrade != -1)
      continue;
    StartPartEffect(record->object, true);
    // An effect already listed is not added again, so repeated takes do not pile up entries.
    if (std::none_of(to.m_effects.begin(), to.m_effects.end(),
                     [record](const SItemEffect& effect) { return effect.object == record->object; }))
      to.AddEffect(record->object, EmitterOf(record->object));
  }
}

} // namespace Ovenfly
