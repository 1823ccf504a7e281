/*
 * Stores selection zones by level and place, and offers free functions that appliances combine to
 * carry an item, find the appliance behind an ingredient and pose layout parts. A pick-up runs
 * BeginPickUp, which returns where the picture was, and then EndPickUp, which moves the drag node
 * there and copies the item over. DropPoint depends on the dragged state that EndPickUp sets.
 * Parts taken with RequestKeptPart stay in the caller's list until ReleaseKeptParts releases them.
 */
#include "Src/Apparatus/Shared/ovKitchenParts.h"

#include <algorithm>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;

namespace {

constexpr float kShortestTime = 0.01f;

} // namespace

bool CLoc20PlaceZones::Bind(const IObject& object)
{
  const int level = GetPropertyApparatusUpgrade(&object);
  const int place = GetPropertyPlaceNR(&object);
  if (level < 0 || level > 3 || place < 1 || place > 4)
    return false;
  // Places count from 1 in the layout and from 0 in the tables, so place 4 at level 3 goes to
  // m_quads[3][3].
  GetSelectionQuad(object, m_quads[level][place - 1]);
  m_set[level][place - 1] = true;
  return true;
}

bool CLoc20PlaceZones::Contains(int level, int place, const Ulmara::Vector2& point) const
{
  // The set flag refuses a zone that was never bound before its all-zero quad is tested.
  if (level < 0 || level > 3 || place < 1 || place > 4 || !m_set[level][place - 1])
    return false;
  return IsPointInQuad(point, m_quads[level][place - 1]);
}

Ulmara::Vector2 CLoc20PlaceZones::Center(int level, int place) const
{
  if (level < 0 || level > 3 || place < 1 || place > 4)
    return {0.0f, 0.0f};
  const Ulmara::Vector2* quad = m_quads[level][place - 1];
  // Corners 0 and 2 are taken as opposite ones: (10, 20) and (30, 60) give (20, 40).
  return {(quad[0].x + quad[2].x) * 0.5f, (quad[0].y + quad[2].y) * 0.5f};
}

void RequestKeptPart(IObject* part, std::vector<IObject*>& kept)
{
  RequestLayoutPart(part);
  kept.push_back(part);
}

void ReleaseKeptParts(std::vector<IObject*>& kept)
{
  for (const IObject* part : kept)
    ReleaseObjectResource(part, false, true);
  // Emptying the list keeps a second call from releasing the same parts again.
  kept.clear();
}

bool PlayPartAnimation(IObject* object, const char* name, int track, bool loop)
{
  Ulmara::CSpineAnimation* animation = AnimationOf(object);
  if (!animation)
    return false;
  animation->SetAnimation(name, loop, track);
  animation->Update(kCoarsePoseStep);
  return true;
}

Ulmara::Vector2 DropPoint(const Ulmara::Vector2& pointer, const CItemNode* dragged)
{
  if (!dragged || dragged->m_pItemData->m_eNodeState != ITEM_NODE_DRAGGED)
    return pointer;
  return {pointer.x + dragged->m_grabOffset.x, pointer.y + dragged->m_grabOffset.y};
}

Ulmara::Vector2 PickUpOffset(const IObject* picture, const Ulmara::Vector2& point)
{
  if (!g_bMouseInput)
    return {0.0f, TouchLift(picture ? picture->GetSize().y : 0.0f)};
  // Without a picture the offset is (0, 0). A picture at (100, 50) grabbed at (90, 45) gives (10,
  // 5), and the pointer plus that offset is the picture's place again.
  const Ulmara::Vector2 at = picture ? picture->GetOffset() : point;
  return {at.x - point.x, at.y - point.y};
}

Ulmara::Vector2 BeginPickUp(CApparatus& owner, CItemNode& drag, CItemNode& place)
{
  owner.PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  drag.m_bActive = true;
  IObject* picture = place.GetItemData().m_pOutputObject;
  if (!picture)
    return place.m_home;
  picture->SetVisible(false);
  return picture->GetOffset();
}

void EndPickUp(CItemNode& drag, CItemNode& place, const Ulmara::Vector2& at)
{
  drag.m_home = at;
  drag.m_iPlace = place.GetPlaceNumber();
  place.GetItemData().CopyTo(drag.GetItemData());
  place.m_bTakeable = true;
  drag.m_bTakeable = false;
  // Set after CopyTo, so the drag node ends up dragged whatever state the copy brought along.
  drag.GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
}

CApparatus* FindByBaseIngredient(const ILocationData* location, const COutputItem* item)
{
  if (!location || !item)
    return nullptr;
  // Items are matched by pointer, not by name. The first match ends the search, even if it is not
  // a CApparatus and the result is null.
  for (IApparatus* apparatus : location->GetApparatusList())
    if (static_cast<const COutputItem*>(apparatus->GetBaseIngredient()) == item)
      return dynamic_cast<CApparatus*>(apparatus);
  return nullptr;
}

void PlayBaseIngredientSound(const ILocationData* location, const COutputItem* item, int sound)
{
  if (CApparatus* apparatus = FindByBaseIngredient(location, item))
    apparatus->PlayEntrySound(sound);
}

bool IsNamed(const COutputItem* item, const char* name) { return item && Is(item->GetName(), name); }

bool AnyOr(int value, int level) { return value == -1 || value == level; }

void ShowSceneObjects(CItemData& item, const IObject* scene)
{
  for (IObject* child : GetSceneChildren(scene))
    item.ShowObjectAt(child, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1);
}

void LogSkipped(const char* apparatus, const char* what, int value)
{
  Platform::System::LogTagged("Apparatus", "%s: %s %d has no slot; left out", apparatus, what, value);
}

// A 2 s animation that must last 4 s plays at 0.5; with a time of 0 the floor gives 2 / 0.01 =
// 200.
float StretchSpeed(float length, float time) { return length / std::max(time, kShortestTime); }

} // namespace Ovenfly
