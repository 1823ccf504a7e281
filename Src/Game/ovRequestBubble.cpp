/*
 * Sorts the dish objects of a bubble layout into nine maps keyed by appliance save index, then
 * decides which objects need their resources and which one each place shows. Build fills both the
 * maps and a flat list of drawable objects; RequestObjects walks the flat list and the frame,
 * SelectVariants walks the maps. Requests are noted in m_requestedObjects, and ReleaseObjects
 * works from that list alone, which Clear leaves untouched.
 */
#include "Src/Game/ovRequestBubble.h"

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::IObject;

int Restaurant() { return g_pGameData ? g_pGameData->m_iCurrentLocation : 0; }

void CollectNonScenes(IObject* object, std::vector<IObject*>& out)
{
  if (!IsScene(object)) {
    out.push_back(object);
    return;
  }
  for (IObject* child : GetSceneChildren(object))
    CollectNonScenes(child, out);
}

bool HasIngredientPosition(const IObject* object)
{
  if (GetPropertyIngredientPosition(object) != -1)
    return true;
  for (const IObject* child : GetSceneChildren(object))
    if (HasIngredientPosition(child))
      return true;
  return false;
}

bool InRange(int value) { return value >= 1 && value <= 3; }

} // namespace

CRequestBubble::SPlacement* CRequestBubble::FindPlacement(int row, int column, int saveIndex)
{
  if (!InRange(row) || !InRange(column))
    return nullptr;
  // Row 2, column 3 gives (2 - 1) * 3 + (3 - 1) = 5, the sixth of the nine maps.
  PlacementMap& map = m_maps[(row - 1) * kColumns + (column - 1)];
  auto it = map.find(saveIndex);
  return it == map.end() ? nullptr : &it->second;
}

// Creates an empty placement when the save index has none. Row and column are not checked here, so
// the caller must have them within 1 to 3 before the array is indexed.
CRequestBubble::SPlacement& CRequestBubble::GetPlacement(int row, int column, int saveIndex)
{
  return m_maps[(row - 1) * kColumns + (column - 1)][saveIndex];
}

void CRequestBubble::AddBaseObjects(IObject* object)
{
  for (IObject* child : GetSceneChildren(object))
    m_baseObjects.push_back(child);
}

void CRequestBubble::Build(IObject* object)
{
  const int restaurant = Restaurant();
  for (IObject* dish : GetSceneChildren(object)) {
    // Runs before the place is checked, so the pictures of a dish without a usable row or column
    // are still candidates for RequestObjects.
    CollectNonScenes(dish, m_layoutObjects);
    const int row = GetPropertyRequestPlaceRow(dish);
    const int column = GetPropertyRequestPlaceColumn(dish);
    if (row == -1)
      continue;
    if (!InRange(row) || !InRange(column)) {
      // Such a place has no map; the object would land outside them.
      Platform::System::LogTagged("Restaurant", "RequestPlace %d/%d is outside the bubble; skipped", column, row);
      continue;
    }
    const bool hasPosition = HasIngredientPosition(dish);
    const int index = m_pLocation ? m_pLocation->GetApparatusIndex(GetPropertyApparatusLoc(dish, restaurant)) : -1;
    if (index < 0)
      return; // the layouts list their dishes by appliance; the rest are left out
    SPlacement& placement = GetPlacement(row, column, index);
    placement.hasIngredientPosition = hasPosition;
    // m_pLocation cannot be null here: without it the index is -1 and Build has already returned.
    if (m_pLocation->FindIngredient(GetPropertyIngredientLoc(dish, restaurant))) {
      placement.variants.push_back(dish);
      m_bHasVariants = true;
    } else {
      // A later plain dish for the same place and appliance replaces this one, while variants add
      // up.
      placement.current = placement.defaultObject = dish;
    }
  }
}

// Reaches only placements that already exist, so it has to follow Build; a save index found in no
// map is ignored.
void CRequestBubble::SetDishLayoutDelegate(int saveIndex, DishLayoutDelegate* delegate)
{
  for (PlacementMap& map : m_maps) {
    auto it = map.find(saveIndex);
    if (it != map.end())
      it->second.delegate = delegate;
  }
}

bool CRequestBubble::ShowsCurrentLevel(const IObject* object, bool anyLevel) const
{
  const char* name = GetPropertyIngredientLoc(object, Restaurant());
  const CIngredient* ingredient = *name && m_pLocation ? m_pLocation->FindIngredient(name) : nullptr;
  if (!ingredient)
    return false;
  const int level = GetPropertyIngredientUpgrade(object);
  // For an ingredient at level 2, an object of level 2 passes either way, while one of level -1
  // passes only with anyLevel.
  return (anyLevel && level == -1) || level == ingredient->GetUpgradeLevel();
}

void CRequestBubble::Request(IObject* object)
{
  // A nested layout is given back with its pictures, so it takes them so.
  if (object->GetTypeID() == Ulmara::Layout::OBJECT_LAYOUT2D)
    RequestObjectResource(object);
  else
    RequestResource(GetObjectResource(object));
  // The ingredient's level can change before the release, so the release goes by this list instead
  // of testing the levels again.
  m_requestedObjects.push_back(object);
}

void CRequestBubble::RequestObjects()
{
  for (IObject* object : m_layoutObjects) {
    const char* name = GetPropertyIngredientLoc(object, Restaurant());
    const CIngredient* ingredient = *name && m_pLocation ? m_pLocation->FindIngredient(name) : nullptr;
    if (ingredient && ingredient->m_bAvailable && ShowsCurrentLevel(object, true))
      Request(object);
  }
  for (IObject* object : m_baseObjects)
    Request(object);
}

void CRequestBubble::ReleaseObjects()
{
  for (IObject* object : m_requestedObjects)
    ReleaseObjectResource(object, false, false);
  m_requestedObjects.clear();
}

void CRequestBubble::SelectVariants()
{
  if (!m_bHasVariants)
    return;
  for (PlacementMap& map : m_maps)
    for (auto& [index, placement] : map) {
      placement.current = placement.defaultObject;
      // The first match wins, and without one the default object stays, which is null if the place
      // has only variants.
      for (IObject* variant : placement.variants)
        if (ShowsCurrentLevel(variant, false)) {
          placement.current = variant;
          break;
        }
    }
}

void CRequestBubble::Clear()
{
  m_baseObjects.clear();
  m_layoutObjects.clear();
  for (PlacementMap& map : m_maps)
    map.clear();
}

} // namespace Ovenfly
