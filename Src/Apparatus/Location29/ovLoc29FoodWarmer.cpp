/*
 * Keeps cooked dishes on places behind doors. Hovering with a dish opens a free place's door,
 * dropping it copies the carried item's data and shown layers to that place, and a tap puts it
 * back on the single drag node. What a place looks like is spread over its node's m_bActive, its
 * flag in m_lDoorClosed and the visibility of its nested layout, so the paths that fill, empty or
 * restore a place change these together. The door flags get their size in RegisterSpineEvents;
 * until then the range checks make door calls do nothing.
 */
#include "Src/Apparatus/Location29/ovLoc29FoodWarmer.h"

#include <string>
#include <string_view>
#include <vector>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Location29/ovIngredientLevel.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovNames.h"
#include "Src/Nodes/ovApparatusNode.h"
#include "Src/Nodes/ovLoc29Node.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

} // namespace

void CLoc29FoodWarmer::CreateItemNodes()
{
  m_pDragNode = new CLoc29Node("Warmer_dragable", this, true);
  m_pDragNode->m_bShown = true;
  m_pDragNode->SetRenderFunction([node = m_pDragNode] { node->RenderItem(); });
  m_pcDragNode = m_pDragNode;
  // Nodes are made for each possible place, but only those within the upgrade's PlaceCount are
  // shown, and none without an upgrade. Names count from 0 and places from 1: with a maximum of 4
  // and a PlaceCount of 2, Warmer_0 and Warmer_1 are shown as places 1 and 2.
  for (int place = 1; place <= m_iMaxPlaceCount; ++place) {
    auto* node = new CLoc29Node(("Warmer_" + std::to_string(place - 1)).c_str(), this, false);
    node->GetItemData().m_iCookStage = kCookedStage;
    node->m_iPlace = place;
    node->m_bShown = m_pcUpgrade && place <= m_pcUpgrade->PlaceCount;
    node->SetRenderFunction([node] { node->RenderItem(); });
    m_lPlaceNodes.push_back(node);
    m_lItemNodes.push_back(node);
  }
}

void CLoc29FoodWarmer::RegisterSpineEvents()
{
  CApparatus::RegisterSpineEvents();
  m_lDoorClosed.assign(size_t(m_iMaxPlaceCount), 1);
}

bool CLoc29FoodWarmer::IsDoorClosed(int place) const
{
  // A number out of range reads as closed; the tests before the index also keep place 0 from
  // wrapping round to a huge unsigned one.
  return place < 1 || place > int(m_lDoorClosed.size()) || m_lDoorClosed[size_t(place - 1)];
}

void CLoc29FoodWarmer::SetDoorParts(int place, bool open)
{
  for (L::IObject* part : m_lPlainParts) {
    // Parts of other upgrade levels are left as they are, so only the current level's pair of
    // pictures is switched.
    if (GetPropertyPlaceNR(part) != place || GetPropertyApparatusUpgrade(part) != GetUpgradeLevel())
      continue;
    const std::string_view state = Text(GetPropertyApparatusState(part));
    if (state == "DraggedOff")
      part->SetVisible(open);
    else if (state == "DraggedOn")
      part->SetVisible(!open);
  }
}

void CLoc29FoodWarmer::PlayNamedSound(const char* sound) const
{
  if (const CApparatusSounds* sounds = m_pcLocationData ? m_pcLocationData->GetApparatusSounds() : nullptr)
    sounds->PlayNamed(GetName(), sound);
}

void CLoc29FoodWarmer::PlayDoorOpen(int place, bool force)
{
  CItemNode* node = FindPlaceNode(place);
  if (!m_bEnabled || place < 1 || place > int(m_lDoorClosed.size()))
    return;
  // Without force, only a closed door over an empty place opens. Force lifts those two conditions,
  // but not the enabled and range checks above.
  const bool closed = IsDoorClosed(place);
  if (!force && (!closed || (node && node->m_bActive)))
    return;
  SetDoorParts(place, true);
  // The sound belongs to the change of state, so forcing open a door that is already open redraws
  // its parts silently.
  if (closed)
    PlayNamedSound("OpenDoor");
  m_lDoorClosed[size_t(place - 1)] = 0;
}

void CLoc29FoodWarmer::PlayDoorClose(int place, bool force)
{
  if (place < 1 || place > int(m_lDoorClosed.size()))
    return;
  const bool closed = IsDoorClosed(place);
  // An open door stays open while its own item is carried about.
  const bool carried = m_pDragNode && m_pDragNode->m_bActive && m_pDragNode->m_iPlace == place;
  // Force closes the door even while its item is carried, and redraws a closed one. Unlike
  // opening, closing doesn't ask whether the warmer is enabled.
  if (!force && (closed || carried))
    return;
  SetDoorParts(place, false);
  if (!closed)
    PlayNamedSound("CloseDoor");
  m_lDoorClosed[size_t(place - 1)] = 1;
}

void CLoc29FoodWarmer::ShowPlaceLayout(int place, bool visible)
{
  // Several objects may carry the same place number, so the search goes on after a match.
  for (const auto& [number, object] : m_vecDishObjects)
    if (number == place)
      object->SetVisible(visible);
}

void CLoc29FoodWarmer::HideDragLayout()
{
  if (L::IObject* root = m_pDragNode ? m_pDragNode->GetItemData().m_pMainVisual : nullptr)
    root->SetVisible(false);
}

void CLoc29FoodWarmer::PlayIngredientSound(const CItemData& item, int kind) const
{
  if (item.m_held.empty() || !item.m_held.front().item || !m_pcLocationData)
    return;
  if (const CApparatusSounds* sounds = m_pcLocationData->GetApparatusSounds())
    sounds->Play(GetName(), kind, item.m_held.front().item->GetName(), -1);
}

void CLoc29FoodWarmer::RefreshPresentation()
{
  CWarmer::RefreshPresentation();
  const int count = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  for (int place = 1; place <= count && place <= int(m_lDoorClosed.size()); ++place) {
    // The flag is set before the forced close, so the pictures are put right without a CloseDoor
    // sound for each place.
    m_lDoorClosed[size_t(place - 1)] = 1;
    PlayDoorClose(place, true);
  }
  HideDragLayout();
  for (CItemNode* node : m_lPlaceNodes)
    ShowPlaceLayout(node->m_iPlace, false);
}

void CLoc29FoodWarmer::OnItemArrived(int place)
{
  // The generic warmer shows every picture of a place its item came back
  // to; a cake keeps the layers it showed when it was taken.
  CItemNode* node = FindPlaceNode(place);
  // The flags are saved and put back by position, which relies on m_objects keeping its order
  // across the base call. If the list has grown, the extra records keep what the base class gave
  // them.
  std::vector<bool> shown;
  if (node)
    for (const SItemObject* record : node->GetItemData().m_objects)
      shown.push_back(record->visible);
  CWarmer::OnItemArrived(place);
  if (node) {
    auto kept = shown.begin();
    for (SItemObject* record : node->GetItemData().m_objects)
      if (kept != shown.end())
        record->visible = *kept++;
  }
  ShowPlaceLayout(place, true);
  if (node)
    PlayIngredientSound(node->GetItemData(), APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
  HideDragLayout();
  // Forced, because the drag node may still be active for this place, and an unforced close would
  // then leave the door open.
  PlayDoorClose(place, true);
}

void CLoc29FoodWarmer::OnItemUsed(int place)
{
  for (CItemNode* node : m_lPlaceNodes)
    if (node->m_iPlace == place)
      node->Reset();
  HideDragLayout();
  PlayDoorClose(place, true);
}

void CLoc29FoodWarmer::Update(const Vector2& pointer, float dt)
{
  CWarmer::Update(pointer, dt);
  if (m_pDragNode)
    KeepDragLayoutAtHome(*m_pDragNode, m_pDragNode->GetItemData().m_pMainVisual);
}

CItemNode* CLoc29FoodWarmer::KeptItem(IItemNode* dragged) const
{
  auto* carried = dynamic_cast<CItemNode*>(dragged);
  // Both pointer handlers go through this test, so an item already marked used or returning
  // neither moves doors nor lands here. A null argument fails the cast and is refused as well.
  if (!carried || carried->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED ||
      !CanHold(carried->GetItemData().m_pOutputItem))
    return nullptr;
  return carried;
}

bool CLoc29FoodWarmer::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  CItemNode* carried = KeptItem(dragged);
  if (!carried)
    return false;
  // The hit test follows the carried dish and not the bare pointer: a pointer at (100, 200) with a
  // grab offset of (10, -30) tests (110, 170).
  const Vector2 at{point.x + carried->m_grabOffset.x, point.y + carried->m_grabOffset.y};
  const bool cooked = carried->GetItemData().m_iCookStage == kCookedStage;
  for (CItemNode* node : m_lPlaceNodes) {
    if (!node->m_bShown)
      continue;
    // Over an occupied place the unforced open changes nothing, so its door stays as it is. Places
    // that aren't hit are asked to close on each move, which is silent once they are closed.
    if (cooked && node->HitTestObjects(at))
      PlayDoorOpen(node->m_iPlace, false);
    else
      PlayDoorClose(node->m_iPlace, false);
  }
  return false;
}

bool CLoc29FoodWarmer::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  CItemNode* carried = KeptItem(dragged);
  if (!carried)
    return false;
  const Vector2 at{point.x + carried->m_grabOffset.x, point.y + carried->m_grabOffset.y};
  CItemData& item = carried->GetItemData();
  for (CItemNode* node : m_lPlaceNodes) {
    if (node->m_bTakeable || !node->m_bEnabled || !node->m_bShown || node->m_bActive || !node->HitTestObjects(at))
      continue;
    const COutputItem* output = item.m_pOutputItem;
    // The first free place under the dish settles the matter: an item that isn't a cooked dish is
    // refused here, before anything has been changed, and no further place is tried.
    if (item.m_iCookStage != kCookedStage || !output || output->m_eOutput != COutputItem::OUTPUT_DISH)
      return false;
    if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
      tasks->OnFoodWarmerItemPlaced(node);
    PlayDoorClose(node->m_iPlace, true);
    CItemData& place = node->GetItemData();
    // The place has picture objects of its own, so the cake's layers are carried over by matching
    // pictures rather than by sharing them.
    MatchShownPictures(item, place, GetLocationNr());
    ShowPlaceLayout(node->m_iPlace, true);
    item.CopyTo(place);
    place.m_eNodeState = ITEM_NODE_IDLE;
    node->m_bActive = true;
    if (place.m_pOutputObject)
      place.m_pOutputObject->SetVisible(true);
    // With this state KeptItem no longer accepts the carried node, so a further pointer event
    // can't place the same dish twice.
    item.m_eNodeState = ITEM_NODE_USED;
    carried->m_bTakeable = true;
    SendApparatusEvent(EUserEventType::Placed, place.m_pOutputItem, node->m_iPlace);
    SendApparatusEvent(EUserEventType::ApparatusTurnedOn, place.m_pOutputItem, node->m_iPlace);
    PlayIngredientSound(place, APPARATUS_SOUND_OBJ_DROPED);
    PlaySound(APPARATUS_SOUND_WORKING, false);
    ResetTakeMoneyOrder();
    return true;
  }
  return false;
}

void CLoc29FoodWarmer::ResetForLevel()
{
  CWarmer::ResetForLevel();
  for (L::IObject* part : m_lPlainParts) {
    // Doors are switched by visibility alone, so their parts must start a level opaque, which is
    // an alpha of 255.
    part->SetAlphaI(255);
    part->UpdateTransform();
  }
}

int CLoc29FoodWarmer::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* taken = TakeTappedDish(point, dragSlot);
  if (!taken)
    return kTapNotHandled;
  if (L::IObject* root = m_pDragNode->GetItemData().m_pMainVisual)
    root->SetVisible(true);
  for (const SItemObject* record : m_pDragNode->GetItemData().m_objects) {
    // The first visible picture without an "IngredientPosition" sets the drag's start and offset,
    // and the loop ends there.
    if (!record->visible || record->object->HasProperty("IngredientPosition"))
      continue;
    const L::IObject* anchor = taken->GetItemData().m_pOutputObject;
    // The drag starts where the dish lay on its place; without an output object the node keeps its
    // former home.
    m_pDragNode->m_home = m_pDragNode->m_current = anchor ? anchor->GetOffset() : m_pDragNode->m_home;
    // A mouse keeps the cake where it lay under the pointer; a finger lifts it.
    const Vector2 home = m_pDragNode->m_home;
    // With home at (300, 200) and the mouse at (310, 190) the offset is (-10, 10), so pointer plus
    // offset gives the home again and the cake doesn't jump. For a finger the lift depends on the
    // picture's height.
    m_pDragNode->m_grabOffset = g_bMousePointer ? Vector2{home.x - point.x, home.y - point.y}
                                                : Vector2{0.0f, DragLift(record->object->GetSize().y)};
    break;
  }
  SendApparatusEvent(EUserEventType::DragStarted, m_pDragNode->GetItemData().m_pOutputItem, taken->m_iPlace);
  PlayIngredientSound(taken->GetItemData(), APPARATUS_SOUND_OBJ_PICKED_UP);
  StopSound(APPARATUS_SOUND_WORKING, false);
  ResetTakeMoneyOrder();
  return kTapDragStarted;
}

void CLoc29FoodWarmer::MatchShownPictures(const CItemData& source, CItemData& target, int restaurant)
{
  // All target layers are cleared first, so nothing from an earlier dish remains visible.
  for (SItemObject* record : target.m_objects)
    record->visible = false;
  for (const SItemObject* shown : source.m_objects) {
    // A layer counts as shown by its record's flag or by the picture's own visibility, since
    // either may be the one that is set.
    if (!shown->visible && !(shown->object && shown->object->IsVisible()))
      continue;
    for (SItemObject* record : target.m_objects)
      if (IsSamePicture(shown->object, record->object, restaurant) &&
          Text(GetPropertyObjectDepiction(shown->object)) == Text(GetPropertyObjectDepiction(record->object))) {
        record->visible = true;
        // Each shown layer turns on its first match only. A layer without a counterpart in the
        // target is dropped from view.
        break;
      }
  }
}

template <class Visit>
void CLoc29FoodWarmer::ForHeldPictures(Visit visit) const
{
  // Dish pictures follow the base ingredient's level, other pictures the level of their own
  // ingredient. Acquiring and releasing both walk this selection, so the levels have to be the
  // same at both calls for requests and releases to pair up.
  const int baseLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  std::vector<const CItemNode*> nodes(m_lPlaceNodes.begin(), m_lPlaceNodes.end());
  if (m_pDragNode)
    nodes.push_back(m_pDragNode);
  for (const CItemNode* node : nodes)
    for (const SItemObject* record : node->m_pItemData->m_objects) {
      const L::IObject* picture = record->object;
      const int level = GetPropertyIngredientUpgrade(picture);
      const char* ingredient = GetPropertyIngredientLoc(picture, GetLocationNr());
      const bool dish = !Text(GetPropertyDish(picture)).empty();
      const bool held = dish ? level == baseLevel : IsIngredientAtLevel(m_pcLocationData, ingredient, level);
      if (held)
        visit(picture);
    }
}

void CLoc29FoodWarmer::AcquireResources()
{
  const bool loaded = m_pcLocationData && m_pcLocationData->IsLoaded();
  CWarmer::AcquireResources();
  if (loaded)
    ForHeldPictures(RequestLayoutPart);
}

void CLoc29FoodWarmer::ReleaseResources()
{
  // Both conditions are read before the base release runs, so the decision rests on what was held
  // on entry and not on what that call leaves behind.
  const bool held = m_pcLocationData && m_pcLocationData->IsLoaded() && m_bResourcesHeld;
  CWarmer::ReleaseResources();
  if (held)
    ForHeldPictures(ReleaseLayoutPart);
}

} // namespace Ovenfly
