/*
 * Pictures warmed items with the warmer's own layout parts, grouped by place and chosen by
 * ingredient and upgrade level. When an item arrives, its copied pictures are hidden and the
 * matching parts shown. When it is carried, CopyItemVisuals does the reverse: the drag node shows
 * the copied pictures and the parts of the place left behind go dark. Binding has to fill the part
 * map before resources are acquired or parts shown.
 */
#include "Src/Apparatus/Location7/ovLoc7Warmer.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;

namespace {

// The static cast is unchecked, so callers must test IsDish first. Components without an item are
// skipped.
bool InRecipe(const COutputItem* dish, const char* ingredient)
{
  const auto& components = static_cast<const CDish*>(dish)->m_components;
  return std::any_of(components.begin(), components.end(), [ingredient](const SItemRecord& component) {
    return component.item && std::strcmp(component.item->GetName(), ingredient) == 0;
  });
}

} // namespace

CLoc7Warmer::~CLoc7Warmer()
{
  m_mIngredientParts.clear();
  m_lHeldResources.clear();
}

// Location 0 is used while there is no game data.
const char* CLoc7Warmer::IngredientOf(const IObject* object) const
{
  return GetPropertyIngredientLoc(object, m_pcGameData ? m_pcGameData->m_iCurrentLocation : 0);
}

bool CLoc7Warmer::BindLayoutObject(IObject* object, Ulmara::Layout::CLayout2D* kitchen)
{
  // A part that names an ingredient is kept here and does not reach the base class; one with an
  // empty name goes to it.
  if (*IngredientOf(object))
    m_mIngredientParts[GetPropertyPlaceNR(object)].push_back(object);
  else
    CWarmer::BindLayoutObject(object, kitchen);
  return false;
}

void CLoc7Warmer::CreateItemNodes()
{
  CWarmer::CreateItemNodes();
  // The carried pictures are copies of another appliance's (the oven's
  // croissant): they draw where PickUpItem places them, moved by the drag.
  m_pDragNode->SetRenderFunction([drag = m_pDragNode] { drag->RenderPlacedItem(); });
}

void CLoc7Warmer::OnItemArrived(int place)
{
  CWarmer::OnItemArrived(place);
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  CItemData& item = node->GetItemData();
  ShowIngredientParts(item.m_pOutputItem, place);
  // The warmer's own parts picture the item.
  for (SItemObject* record : item.m_objects)
    record->visible = false;
}

void CLoc7Warmer::ReleaseResources()
{
  CWarmer::ReleaseResources();
  // Releases what was recorded on acquiring, not what matches the current level, so an upgrade in
  // between leaves nothing over.
  for (const IObject* part : m_lHeldResources)
    ReleaseObjectResource(part, false, true);
  m_lHeldResources.clear();
}

void CLoc7Warmer::AcquireResources()
{
  CWarmer::AcquireResources();
  if (!m_pcUpgrade)
    return;
  for (const auto& [place, parts] : m_mIngredientParts)
    for (IObject* part : parts)
      if (GetPropertyApparatusUpgrade(part) == m_pcUpgrade->Level) {
        RequestLayoutPart(part);
        m_lHeldResources.push_back(part);
      }
}

void CLoc7Warmer::ResetForLevel()
{
  CWarmer::ResetForLevel();
  // A null item hides all of a place's parts.
  for (CItemNode* node : m_lPlaceNodes)
    ShowIngredientParts(nullptr, node->GetPlaceNumber());
}

void CLoc7Warmer::PickUpItem(CItemNode* place)
{
  CWarmer::PickUpItem(place);
  const IObject* display = place->GetItemData().m_pOutputObject;
  const Vector2 offset = display ? display->GetOffset() : Vector2{};
  for (SItemObject* record : m_pDragNode->GetItemData().m_objects)
    record->UpdateTransform(offset);
}

// The two nodes must differ, because the target's records are deleted before the source's are
// read. The target gets copies of its own, so deleting them later does not touch the source.
void CLoc7Warmer::CopyItemVisuals(CItemNode* from, CItemNode* to)
{
  const CItemData& source = from->GetItemData();
  CItemData& target = to->GetItemData();
  for (SItemObject* record : target.m_objects)
    delete record;
  target.m_objects.clear();
  for (const SItemObject* record : source.m_objects) {
    auto* copy = new SItemObject(*record);
    copy->visible = false;
    copy->placed = false; // the node lays it out again
    target.m_objects.push_back(copy);
  }
  // A place shows its item through the warmer's parts, so its copied pictures stay hidden; only
  // the drag node goes on to choose among them.
  if (to != m_pDragNode) {
    ShowIngredientParts(target.m_pOutputItem, to->GetPlaceNumber());
    return;
  }
  const COutputItem* item = target.m_pOutputItem;
  for (SItemObject* record : target.m_objects) {
    if (record->condition != 2 || !record->draggableItem || !item)
      continue;
    // For a dish, a picture shows if its ingredient is in the recipe. For a plain item the level
    // decides: an item at level 2 shows the pictures with ingredientUpgrade 2.
    record->visible = IsDish(item) ? InRecipe(item, IngredientOf(record->object))
                                   : record->ingredientUpgrade == item->GetUpgradeLevel();
  }
  ShowIngredientParts(nullptr, from->GetPlaceNumber());
}

void CLoc7Warmer::ShowIngredientParts(const COutputItem* item, int place)
{
  const int level = GetUpgradeLevel();
  for (IObject* part : m_mIngredientParts[place]) {
    // Hiding first clears what an earlier item or level left on. At level 1, a dish with two
    // ingredients then shows the level 1 parts of both, while a plain item shows only parts
    // bearing its own name.
    part->SetVisible(false);
    if (!item || GetPropertyApparatusUpgrade(part) != level)
      continue;
    const char* ingredient = IngredientOf(part);
    part->SetVisible(IsDish(item) ? InRecipe(item, ingredient) : std::strcmp(ingredient, item->GetName()) == 0);
  }
}

} // namespace Ovenfly
