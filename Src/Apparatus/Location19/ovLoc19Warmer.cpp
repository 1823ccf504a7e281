/*
 * Adds ingredient parts and ingredient sounds on top of the restaurant 7 warmer. The overrides for
 * arrival, pick-up and copying call CLoc7Warmer first and then choose a sound from the node's held
 * list. AcquireResources and ShowIngredientParts both walk m_mIngredientParts and match parts by
 * apparatus level and ingredient level; the first asks the location data for the ingredient, the
 * second compares with the item it is given.
 */
#include "Src/Apparatus/Location19/ovLoc19Warmer.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;

// Only the first held record picks the sound; a node that holds nothing stays silent.
void CLoc19Warmer::PlayHeldItemSound(CItemNode* node, int sound) const
{
  const CItemData& item = node->GetItemData();
  if (!item.m_held.empty())
    PlayBaseIngredientSound(m_pcLocationData, item.m_held.front().item, sound);
}

bool CLoc19Warmer::IsCurrentIngredientPart(const IObject* part) const
{
  const CIngredient* ingredient = m_pcLocationData ? m_pcLocationData->FindIngredient(IngredientOf(part)) : nullptr;
  return ingredient && GetPropertyApparatusUpgrade(part) == GetUpgradeLevel() &&
         GetPropertyIngredientUpgrade(part) == ingredient->GetUpgradeLevel();
}

void CLoc19Warmer::OnItemArrived(int place)
{
  CLoc7Warmer::OnItemArrived(place);
  if (CItemNode* node = FindPlaceNode(place))
    PlayHeldItemSound(node, APPARATUS_SOUND_OBJ_DROPED);
}

void CLoc19Warmer::AcquireResources()
{
  CLoc7Warmer::AcquireResources();
  if (!m_pcUpgrade)
    return;
  // Recorded with the restaurant 7 parts, so the release gives back exactly
  // what was requested.
  for (const auto& [place, parts] : m_mIngredientParts)
    for (IObject* part : parts)
      if (IsCurrentIngredientPart(part)) {
        RequestLayoutPart(part);
        m_lHeldResources.push_back(part);
      }
}

void CLoc19Warmer::PickUpItem(CItemNode* place)
{
  CLoc7Warmer::PickUpItem(place);
  PlayHeldItemSound(place, APPARATUS_SOUND_OBJ_PICKED_UP);
}

void CLoc19Warmer::CopyItemVisuals(CItemNode* from, CItemNode* to)
{
  CLoc7Warmer::CopyItemVisuals(from, to);
  // A pick-up copies to the drag node too; only a put-in sounds as a drop.
  if (to != m_pDragNode)
    PlayHeldItemSound(from, APPARATUS_SOUND_OBJ_DROPED);
}

// A null item just hides the place's parts. For an item at level 2 in a level 1 warmer, only parts
// marked apparatus 1 and ingredient 2 that carry its name end up visible.
void CLoc19Warmer::ShowIngredientParts(const COutputItem* item, int place)
{
  for (IObject* part : m_mIngredientParts[place]) {
    part->SetVisible(false);
    if (item && GetPropertyApparatusUpgrade(part) == GetUpgradeLevel() &&
        GetPropertyIngredientUpgrade(part) == item->GetUpgradeLevel() &&
        std::strcmp(IngredientOf(part), item->GetName()) == 0)
      part->SetVisible(true);
  }
}

} // namespace Ovenfly
