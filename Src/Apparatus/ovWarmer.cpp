/*
 * Runs a cabinet whose bays, numbered from 1, hold finished dishes behind doors. CreateItemNodes
 * makes a node for each bay and one drag node; BindLayoutObject then attaches layout objects to
 * them by place number, so the nodes have to exist first. A drop copies the dragged item's data
 * and pictures into a free bay, and a tap copies them into the drag node while the bay keeps its
 * own records, so a released item can return. Doors follow the pointer and settle when their
 * animations complete, while Update steps the fades of the warm parts.
 */
#include "Src/Apparatus/ovWarmer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/TrackEntry.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovUISoundIDs.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

using Ulmara::CSpineAnimation;
using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

// The door's animation turns round from the one it plays to the other.
void ReverseDoor(const IObject* door, const char* from, const char* to, float factor)
{
  CSpineAnimation* animation = AnimationOf(door);
  if (!animation)
    return;
  // The elapsed time has to be read before SetAnimation replaces what track 0 plays; afterwards it
  // would belong to the new animation.
  const float elapsed = animation->GetAnimationTime(0);
  const float duration = animation->GetAnimationDuration(from);
  animation->SetAnimation(to, false, 0);
  animation->SetTrackTime(0, ReversedDoorTime(elapsed, duration, animation->GetAnimationDuration(to), factor));
}

void PlayDoor(const IObject* door, const char* name)
{
  if (CSpineAnimation* animation = AnimationOf(door))
    animation->SetAnimation(name, false, 0);
}

// The user data of a door's complete listener: its warmer and place.
struct SDoorListener {
  CWarmer* warmer;
  int place;
};

// Where the item's main picture stands in its own layout: the shown
// picture of the main object, else its first shown picture.
Vector2 MainPictureOffset(const CItemData& item)
{
  // Remembers the first shown record while the loop goes on looking for the main picture, which
  // wins wherever it stands in the list. With no shown picture the offset is zero.
  const SItemObject* first = nullptr;
  for (const SItemObject* record : item.m_objects) {
    if (!record->object || !record->visible)
      continue;
    if (record->object == item.m_pMainVisual)
      return record->object->GetOffset();
    if (!first)
      first = record;
  }
  return first ? first->object->GetOffset() : Vector2{};
}

} // namespace

float ReversedDoorTime(float elapsed, float duration, float newDuration, float factor)
{
  // Guards the division: an animation without length starts the new one at its beginning.
  if (duration <= 0.0f)
    return 0.0f;
  // Leaving an opening of 0.8 s after 0.2 s with factor 0.8 gives (1 - 0.25 * 0.8) * newDuration,
  // so a closing of 1 s starts at 0.8 s and has 0.2 s left to play.
  return (1.0f - elapsed / duration * factor) * newDuration;
}

// Matches the node's own place number, not its index in the list; null for a number without a bay,
// which the callers take as nothing to do.
CItemNode* CWarmer::FindPlaceNode(int place) const
{
  for (CItemNode* node : m_lPlaceNodes)
    if (node->m_iPlace == place)
      return node;
  return nullptr;
}

// The result points into m_lDoors, so it must not be kept across a bind or unbind that changes the
// list.
CWarmer::SDoor* CWarmer::FindDoor(int place)
{
  for (auto it = m_lDoors.rbegin(); it != m_lDoors.rend(); ++it)
    if (it->place == place)
      return &*it;
  if (!m_lDoors.empty())
    Platform::System::LogTagged("Apparatus", "%s: place %d has no door; its door stays as it is", GetName(), place);
  return nullptr;
}

bool CWarmer::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  // Objects that name no part are gathered here, and RefreshVisuals later sorts them by upgrade
  // level into fixed and fading parts.
  if (!object->HasProperty("ApparatusPart")) {
    m_lPlainParts.push_back(object);
    return false;
  }
  const char* part = GetPropertyApparatusPart(object);
  if (!*part)
    return false;
  if (Is(part, "DragableItem")) {
    // Without a drag node the object is still claimed, but nothing is attached to it.
    if (m_pDragNode) {
      m_pDragNode->GetItemData().m_pOutputObject = object;
      // The flag keeps a second "DragableItem" object from attaching the delegate again; the
      // output pointer above still moves to the newest one.
      if (!m_bDragDelegateBound) {
        AttachSubstituteDelegate(kitchen, object, m_pDragNode->GetRenderFunction());
        m_bDragDelegateBound = true;
      }
    }
    return true;
  }
  if (Is(part, "WarmerDoorAnimation")) {
    // A door starts out closed, in step with the setup pose RefreshPresentation gives it.
    m_lDoors.push_back({object, GetPropertyPlaceNR(object), DOOR_CLOSED});
    return true;
  }
  const int place = GetPropertyPlaceNR(object);
  for (CItemNode* node : m_lPlaceNodes) {
    if (node->m_iPlace != place)
      continue;
    CItemData& item = node->GetItemData();
    if (Is(part, "SelectionZone")) {
      item.m_pSelectionObject = object;
      // First bounds, taken before the layout is laid out; RefreshVisuals sets them again from the
      // same zone.
      node->SetBounds(object);
    } else if (Is(part, "Output")) {
      item.m_pOutputObject = object;
      const float scale = GetPropertyScalePercent(object);
      // The property is a percentage: 80 becomes a fraction of 0.8. Zero or a negative value
      // counts as full size, so a parked dish cannot shrink to nothing.
      item.m_fFraction = scale > 0.0f ? scale * 0.01f : 1.0f;
      if (!node->m_bRenderBound) {
        AttachSubstituteDelegate(kitchen, object, node->GetRenderFunction());
        node->m_bRenderBound = true;
      }
    }
  }
  return false;
}

// Makes nodes up to the largest place count rather than the current level's, so an upgrade just
// has to show more of them.
void CWarmer::CreateItemNodes()
{
  m_pDragNode = new CItemNode("Warmer_dragable", this, true);
  m_pDragNode->m_bShown = true;
  m_pDragNode->SetRenderFunction([node = m_pDragNode] { node->RenderItem(); });
  m_pcDragNode = m_pDragNode;
  for (int place = 1; place <= m_iMaxPlaceCount; ++place) {
    // Names count from 0 but places from 1: place 1 is "Warmer_0".
    auto* node = new CItemNode(("Warmer_" + std::to_string(place - 1)).c_str(), this, false);
    node->GetItemData().m_iCookStage = 2;
    node->m_iPlace = place;
    // With a PlaceCount of 2, places 1 and 2 are shown and place 3 stays hidden. Without upgrade
    // data no bay is shown.
    node->m_bShown = m_pcUpgrade && place - 1 < m_pcUpgrade->PlaceCount;
    node->SetRenderFunction([node] { node->RenderItem(); });
    m_lPlaceNodes.push_back(node);
    m_lItemNodes.push_back(node);
  }
}

void CWarmer::RefreshVisuals()
{
  for (CItemNode* node : m_lPlaceNodes) {
    // The layout was bound before it was laid out: the bays take their
    // bounds and homes again from their laid-out selection zones.
    if (IObject* zone = node->GetItemData().m_pSelectionObject)
      node->SetBounds(zone);
    // A bay that already holds an item gets its door shown here, since OpenDoor may not have run
    // for it yet.
    if (node->m_bActive)
      if (SDoor* door = FindDoor(node->m_iPlace))
        door->object->SetVisible(true);
  }
  // The list is rebuilt from the plain parts, so each fade starts again as hidden with a zero
  // timer.
  m_lStateParts.clear();
  for (IObject* part : m_lPlainParts) {
    // Hiding comes before the level check, which is how parts of other levels disappear after an
    // upgrade.
    part->SetVisible(false);
    if (!IsPartOfLevel(part, GetUpgradeLevel()))
      continue;
    // A fading part of this level stays hidden until ShowStateParts starts it; the other parts
    // show at once.
    if (part->HasProperty("ApparatusState"))
      m_lStateParts.push_back({0.0f, 0, part});
    else
      part->SetVisible(true);
  }
  CApparatus::RefreshVisuals();
}

void CWarmer::SetEnabled(bool enabled, int place)
{
  // A negative place is ignored here instead of being passed on to SetPlacesEnabled.
  if (place >= 0)
    SetPlacesEnabled(enabled, place);
}

void CWarmer::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  for (SDoor& door : m_lDoors) {
    CSpineAnimation* animation = AnimationOf(door.object);
    if (!animation)
      continue;
    // Skins count from 0, so the door of place 1 wears "FoodWarmer0".
    animation->SetSkin(("FoodWarmer" + std::to_string(door.place - 1)).c_str());
    const Ulmara::FunctionMember<CWarmer, void, const CSpineAnimation::SEventFunctionParams&> listener(
        this, &CWarmer::OnDoorComplete);
    // The place number itself travels as the user data pointer, and OnDoorComplete casts it back.
    // It is not an address and must not be dereferenced.
    animation->SetCompleteListener(&listener, reinterpret_cast<void*>(intptr_t(door.place)));
    animation->SetToSetupPose();
    // A step of zero time brings the setup pose into effect without advancing the animation.
    animation->Update(0.0f);
  }
}

void CWarmer::OnDoorComplete(const CSpineAnimation::SEventFunctionParams& params)
{
  // A missing entry or animation becomes an empty name, which OnDoorEvent ignores because it is
  // neither "open" nor "close".
  const char* name = params.entry && params.entry->animation ? params.entry->animation->Name().c_str() : "";
  OnDoorEvent(int(reinterpret_cast<intptr_t>(params.userData)), name);
}

void CWarmer::OnDoorEvent(int place, const char* animation)
{
  // Moves a door from its travelling state to its resting one. Until this runs, OpenDoor and
  // CloseDoor treat the door as halfway and reverse it instead of starting afresh.
  const bool opened = Is(animation, "open");
  if (!opened && !Is(animation, "close"))
    return;
  ISoundLoader* sounds = m_pcGameData ? m_pcGameData->GetSoundLoader() : nullptr;
  // Missing game data ends here too, because it leaves the loader null.
  if (!sounds)
    ZARN_FATAL("GetSoundLoader(): return NULL");
  // Updates each record of the place, whereas FindDoor hands out just the last one.
  for (SDoor& door : m_lDoors)
    if (door.place == place)
      door.state = opened ? DOOR_OPEN : DOOR_CLOSED;
  sounds->PlayUISound(opened ? Sound_Warmer_Door_Open : Sound_Warmer_Door_Close, 0);
}

void CWarmer::OpenDoor(int place)
{
  SDoor* door = FindDoor(place);
  if (!door)
    return;
  // The kitchen hides every object it binds: a door is shown once it
  // opens, and closes shown.
  door->object->SetVisible(true);
  // A door that is open or opening is left alone, so OnPointerMove can call this on every move
  // without restarting the animation.
  if (door->state == DOOR_CLOSED) {
    PlayDoor(door->object, "open");
    door->state = DOOR_OPENING;
  } else if (door->state == DOOR_CLOSING) {
    // Turns the closing door round from where it stands. The factor 1.25 is the inverse of the 0.8
    // used in CloseDoor.
    ReverseDoor(door->object, "close", "open", 1.25f);
    door->state = DOOR_OPENING;
  }
}

void CWarmer::CloseDoor(int place)
{
  SDoor* door = FindDoor(place);
  if (!door)
    return;
  // Does nothing for a door that is closed or closing, which lets OnPointerMove call it for each
  // bay the item is not over.
  if (door->state == DOOR_OPEN) {
    PlayDoor(door->object, "close");
    door->state = DOOR_CLOSING;
  } else if (door->state == DOOR_OPENING) {
    ReverseDoor(door->object, "open", "close", 0.8f);
    door->state = DOOR_CLOSING;
  }
}

void CWarmer::OnItemReleased(IItemNode* node)
{
  CItemData& item = node->GetItemData();
  if (item.m_pOutputObject)
    item.m_pOutputObject->SetVisible(false);
  // The place is read before Reset, so the return to the bay does not depend on what Reset leaves
  // in the node.
  const int place = node->GetPlaceNumber();
  ShowStateParts(place);
  node->Reset();
  OnItemArrived(place);
}

void CWarmer::OnItemArrived(int place)
{
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  CItemData& item = node->GetItemData();
  // Brings the item back without copying anything: PickUpItem left the bay its own records and
  // merely cleared this flag and hid the output, so turning them on again is enough.
  node->m_bActive = true;
  for (SItemObject* record : item.m_objects)
    record->visible = true;
  // Undoes the mark PickUpItem set while the item was away.
  node->m_bTakeable = false;
  // Effects still running are interrupted first, then those for the item's cook stage are brought
  // up to date.
  item.InterruptEffects();
  item.UpdateConditionEffects(item.m_iCookStage, false);
  if (item.m_pOutputObject)
    item.m_pOutputObject->SetVisible(true);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, item.m_pOutputItem, place);
  PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
}

void CWarmer::ReleaseResources()
{
  if (!ReleaseGuarded())
    return;
  // The same level filter as in AcquireResources, so requests and releases cover the same parts as
  // long as the level stays the same between them. Doors are not filtered by level.
  for (const IObject* part : m_lPlainParts)
    if (IsPartOfLevel(part, GetUpgradeLevel()))
      ReleaseLayoutPart(part);
  for (const SDoor& door : m_lDoors)
    ReleaseLayoutPart(door.object);
}

void CWarmer::AcquireResources()
{
  if (!AcquireGuarded())
    return;
  for (const IObject* part : m_lPlainParts)
    if (IsPartOfLevel(part, GetUpgradeLevel()))
      RequestLayoutPart(part);
  for (const SDoor& door : m_lDoors)
    RequestLayoutPart(door.object);
}

void CWarmer::ReleaseItemEffects()
{
  if (m_pDragNode)
    m_pDragNode->GetItemData().m_effects.clear();
  for (CItemNode* node : m_lPlaceNodes)
    node->GetItemData().DestroyEffects();
}

void CWarmer::OnItemUsed(int place)
{
  if (CItemNode* node = FindPlaceNode(place))
    node->Reset();
}

void CWarmer::UnbindLayout()
{
  // These lists and the nodes' records point at layout objects, so they are emptied before the
  // base class unbinds. The nodes themselves stay.
  m_lPlainParts.clear();
  m_lStateParts.clear();
  m_lDoors.clear();
  for (CItemNode* node : m_lPlaceNodes)
    node->GetItemData().ClearObjects();
  if (m_pDragNode)
    m_pDragNode->GetItemData().ClearObjects();
  CApparatus::UnbindLayout();
}

void CWarmer::Update(const Vector2& pointer, float dt)
{
  for (CItemNode* node : m_lPlaceNodes) {
    // Fades are stepped bay by bay, and each call touches just the parts of its own place, so a
    // part advances once per frame.
    UpdatePlaceParts(node->m_iPlace, dt);
    node->Update(pointer, dt);
  }
  if (m_pDragNode)
    m_pDragNode->Update(pointer, dt);
  for (SDoor& door : m_lDoors)
    if (CSpineAnimation* animation = AnimationOf(door.object))
      animation->Update(dt);
  CApparatus::Update(pointer, dt);
}

Vector2 CWarmer::GetPartPosition(const char* part, int place)
{
  // Places start at 1; zero, negative and unknown numbers give the origin, as does a part that is
  // not bound.
  CItemNode* node = place > 0 ? FindPlaceNode(place) : nullptr;
  if (!node)
    return {0.0f, 0.0f};
  const CItemData& item = node->GetItemData();
  if (Is(part, "SelectionZone") && item.m_pSelectionObject)
    return item.m_pSelectionObject->GetPosition();
  if (Is(part, "Output") && item.m_pOutputObject)
    return item.m_pOutputObject->GetPosition();
  return {0.0f, 0.0f};
}

bool CWarmer::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  if (m_lDoors.empty())
    return false;
  Vector2 at = point;
  bool holdable = false;
  // The cast also gives null when nothing is dragged. Then holdable stays false and the loop below
  // closes the doors of all shown bays.
  if (auto* node = dynamic_cast<CItemNode*>(dragged)) {
    const CItemData& item = node->GetItemData();
    if (item.m_eNodeState == ITEM_NODE_DRAGGED && CanHold(item.m_pOutputItem)) {
      holdable = true;
      // The hit test uses the item's position, not the finger's: the grab offset holds the lift
      // that OnTap gives a picked-up dish. OnPointerUp adds the same offset, so the door that
      // opens belongs to the bay that would take the item.
      at = {point.x + node->m_grabOffset.x, point.y + node->m_grabOffset.y};
    }
  }
  for (CItemNode* node : m_lPlaceNodes) {
    if (!node->m_bShown)
      continue;
    if (holdable && node->HitTest(at))
      OpenDoor(node->m_iPlace);
    else
      CloseDoor(node->m_iPlace);
  }
  return false;
}

bool CWarmer::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  auto* carried = dynamic_cast<CItemNode*>(dragged);
  if (!carried || carried->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  CItemData& item = carried->GetItemData();
  const Vector2 at{point.x + carried->m_grabOffset.x, point.y + carried->m_grabOffset.y};
  // Only cook stages 1 and 2 may be parked, and only for outputs this warmer accepts.
  const bool parkable = (item.m_iCookStage == 1 || item.m_iCookStage == 2) && CanHold(item.m_pOutputItem);
  if (!parkable)
    return false;
  for (CItemNode* node : m_lPlaceNodes) {
    // The bay an item was lifted from is inactive but marked takeable, so it is passed over here;
    // a return there goes through OnItemReleased instead.
    if (!node->m_bShown || !node->m_bEnabled || node->m_bActive || node->m_bTakeable || !node->HitTest(at))
      continue;
    if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
      tasks->OnFoodWarmerItemPlaced(node);
    CItemData& place = node->GetItemData();
    // The data goes first: CopyItemVisuals reads the bay's held items to show their sprites but
    // does not copy them itself.
    item.CopyTo(place);
    place.m_eNodeState = ITEM_NODE_IDLE;
    CopyItemVisuals(carried, node);
    node->m_bActive = true;
    if (place.m_pOutputObject)
      place.m_pOutputObject->SetVisible(true);
    ShowStateParts(node->m_iPlace);
    // Marks the dragged item as spent once the bay has its own copy. From then on the check at the
    // top of this method refuses the carrier.
    item.m_eNodeState = ITEM_NODE_USED;
    carried->m_bTakeable = true;
    AnnouncePlaced(node);
    return true;
  }
  return false;
}

bool CWarmer::SetUpgradeLevel(int level, bool force)
{
  return ApplyUpgradeLevel(level, force, [this] {
    const float activateTime = m_pcUpgrade->ActivateTime;
    // Alpha steps per second: an ActivateTime of 0.5 s gives 510. Zero or less falls back to 255,
    // which avoids a division by zero.
    m_iFadeRate = activateTime > 0.0f ? int(255.0f / activateTime) : 255;
    for (size_t i = 0; i < m_lPlaceNodes.size(); ++i)
      m_lPlaceNodes[i]->m_bShown = int(i) < m_pcUpgrade->PlaceCount;
  });
}

void CWarmer::ResetForLevel()
{
  for (CItemNode* node : m_lPlaceNodes)
    node->Reset();
  for (SStatePart& part : m_lStateParts) {
    // Timer, alpha, visibility and phase are reset together; a leftover timer would make the next
    // fade-in start partly bright.
    part.fadeTimer = 0.0f;
    part.object->SetAlphaI(0);
    part.object->SetVisible(false);
    part.phase = 0;
  }
  if (m_pDragNode)
    m_pDragNode->Reset();
}

int CWarmer::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* taken = nullptr;
  // Takes the first bay under the point that is shown, filled and enabled.
  for (CItemNode* node : m_lPlaceNodes)
    if (node->m_bShown && node->m_bActive && node->HitTest(point) && node->m_bEnabled) {
      taken = node;
      break;
    }
  if (!taken)
    return kTapNotHandled;
  if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
    tasks->OnFoodWarmerItemTaken(taken);
  // The drag node can carry one item. If it still holds an earlier one, that item goes back to its
  // bay before PickUpItem overwrites the node.
  if (m_pDragNode->m_bActive) {
    ShowStateParts(m_pDragNode->m_iPlace);
    OnItemArrived(m_pDragNode->m_iPlace);
    m_pDragNode->Reset();
  }
  FadeOutStateParts(taken->m_iPlace);
  if (dragSlot)
    *dragSlot = m_pDragNode;
  PickUpItem(taken);
  const CItemData& carried = m_pDragNode->GetItemData();
  // The first visible picture that is not an ingredient position sets how far the dish is lifted
  // from the touch point. The bay's output offset then replaces the home that PickUpItem took from
  // the bay.
  for (const SItemObject* record : carried.m_objects) {
    if (!record->visible || record->object->HasProperty("IngredientPosition"))
      continue;
    if (const IObject* output = taken->GetItemData().m_pOutputObject)
      m_pDragNode->m_home = m_pDragNode->m_current = output->GetOffset();
    m_pDragNode->m_grabOffset = {0.0f, TouchLift(record->height)};
    break;
  }
  return AnnounceDragStart(taken);
}

void CWarmer::AnnouncePlaced(CItemNode* place)
{
  // Reads the item from the bay, so it has to run after the item has been copied there.
  SendApparatusEvent(EUserEventType::Placed, place->GetItemData().m_pOutputItem, place->m_iPlace);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, place->GetItemData().m_pOutputItem, place->m_iPlace);
  PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
  ResetTakeMoneyOrder();
}

int CWarmer::AnnounceDragStart(const CItemNode* taken)
{
  // The item comes from the drag node, so PickUpItem must have filled it; the place is still that
  // of the bay it left.
  SendApparatusEvent(EUserEventType::DragStarted, m_pDragNode->GetItemData().m_pOutputItem, taken->m_iPlace);
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  StopSound(APPARATUS_SOUND_WORKING, false);
  ResetTakeMoneyOrder();
  return kTapDragStarted;
}

void CWarmer::PickUpItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  from.CopyTo(to);
  CopyItemVisuals(place, m_pDragNode);
  m_pDragNode->m_bActive = true;
  if (to.m_pOutputObject) {
    if (from.m_pOutputObject)
      to.m_pOutputObject->SetOffset(from.m_pOutputObject->GetOffset());
    to.m_pOutputObject->SetVisible(true);
  }
  // The bay is only switched off. Its item data and records stay, and OnItemArrived relies on them
  // if the drag fails.
  place->m_bActive = false;
  if (from.m_pOutputObject)
    from.m_pOutputObject->SetVisible(false);
  m_pDragNode->m_home = m_pDragNode->m_current = place->m_home;
  // Remembers the home bay, which OnTap uses to send back an item that is still being carried.
  m_pDragNode->m_iPlace = place->m_iPlace;
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  // Reserves the empty bay while its item is out, so OnPointerUp does not park anything there.
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
}

bool CWarmer::CanHold(const COutputItem* item) const
{
  // Compares pointers, so the item has to be the very object listed in m_lOutputs and not an equal
  // copy. Null is refused.
  return item && std::find(m_lOutputs.begin(), m_lOutputs.end(), item) != m_lOutputs.end();
}

void CWarmer::CopyItemVisuals(CItemNode* from, CItemNode* to)
{
  CItemData& source = from->GetItemData();
  CItemData& target = to->GetItemData();
  // The two nodes must be different: the target's effects and records are destroyed before the
  // source's are read.
  target.DestroyEffects();
  for (SItemObject* record : target.m_objects)
    delete record;
  target.m_objects.clear();
  // Each node owns and deletes its own records, but the layout objects they point to stay shared.
  // That is why the main picture's pointer can be carried over unchanged.
  for (const SItemObject* record : source.m_objects)
    target.m_objects.push_back(new SItemObject(*record));
  target.m_pMainVisual = source.m_pMainVisual;
  // Effects are anchored at a bay's output in both directions: the source's when an item is
  // lifted, the target's when it is parked.
  const IObject* effectAnchor = (to == m_pDragNode ? source : target).m_pOutputObject;
  for (SItemObject* record : target.m_objects)
    if (record->object && record->object->GetTypeID() == L::OBJECT_EFFECT)
      target.CopyRunningEffect(source, record->object, effectAnchor);
  for (const SItemRecord& held : target.m_held)
    target.ShowItemSprites(held);
  // The copies' objects stand in the source appliance's layout: a parked
  // picture keeps its place beside the item's main picture, which stands on
  // the bay's output; taken out, the pictures keep their places in the bay.
  // The target draws them where their records are placed.
  const Vector2 main = to == m_pDragNode ? Vector2{} : MainPictureOffset(target);
  for (SItemObject* record : target.m_objects) {
    if (to == m_pDragNode) {
      record->ownScale = {1.0f, 1.0f};
      record->PlaceAt(record->origin, record->placementOffset);
    } else if (target.m_pOutputObject && record->object) {
      // Scales the dish to the bay and places it relative to the main picture: with that at (100,
      // 50), a picture at (110, 45) lands at (10, -5) from the output's position.
      record->ownScale = {target.m_fFraction, target.m_fFraction};
      const Vector2 own = record->object->GetOffset();
      record->PlaceAt(target.m_pOutputObject->GetPosition(), {own.x - main.x, own.y - main.y});
    } else {
      // Without an output to stand on, the record keeps its present origin.
      record->UpdateTransform(record->origin);
    }
  }
  // Replaces the RenderItem function from CreateItemNodes, since the node now draws copied records
  // at their own placement.
  to->SetRenderFunction([to] { to->RenderPlacedItem(); });
}

void CWarmer::ShowStateParts(int place)
{
  for (SStatePart& part : m_lStateParts)
    if (GetPropertyPlaceNR(part.object) == place) {
      part.object->SetVisible(true);
      // The timer is left as it is, so a part caught while fading out brightens from its present
      // alpha instead of jumping to black.
      part.phase = 1;
    }
}

void CWarmer::FadeOutStateParts(int place)
{
  for (SStatePart& part : m_lStateParts)
    if (GetPropertyPlaceNR(part.object) == place)
      part.phase = 3;
}

void CWarmer::SetPartAlpha(SStatePart& part)
{
  // At a rate of 510 a timer of 0.25 s gives 127. The mask keeps the low byte, so a product above
  // 255 would wrap round; UpdatePlaceParts avoids that on fade-in by setting full alpha itself
  // once the time is over.
  part.object->SetAlphaI(uint8_t(int(float(m_iFadeRate) * part.fadeTimer) & 0xFF));
}

void CWarmer::UpdatePlaceParts(int place, float dt)
{
  // With no upgrade data the time is zero, and the first step longer than zero shows the part
  // fully.
  const float activateTime = m_pcUpgrade ? m_pcUpgrade->ActivateTime : 0.0f;
  for (SStatePart& part : m_lStateParts) {
    if (GetPropertyPlaceNR(part.object) != place)
      continue;
    if (part.phase == 1) {
      part.fadeTimer += dt;
      if (part.fadeTimer > activateTime) {
        // The overshoot is cut off so that a later fade-out takes ActivateTime and no longer.
        part.fadeTimer = std::max(activateTime, 0.0f);
        part.object->SetAlphaI(255);
        part.phase = 2;
      } else {
        SetPartAlpha(part);
      }
    } else if (part.phase == 2) {
      // In location 2 each fully shown part adds to the statistic every frame: at level 0 that is
      // 0.0005 per second, at level 1 0.001. Two parts on one place count twice.
      if (GetLocationNr() == 2)
        if (SLocationSave* block = m_pcGameData ? m_pcGameData->GetCurrentLocationSave() : nullptr)
          block->levelStatistic3 += float(GetUpgradeLevel() + 1) * dt * 0.0005f;
    } else if (part.phase == 3) {
      part.fadeTimer -= dt;
      if (part.fadeTimer <= 0.0f) {
        part.fadeTimer = 0.0f;
        part.object->SetAlphaI(0);
        part.object->SetVisible(false);
        part.phase = 0;
        // The save is marked as changed when the fade-out ends, not on each frame that adds to the
        // statistic.
        if (GetLocationNr() == 2 && m_pcGameData)
          m_pcGameData->SetSaveDirty();
      } else {
        SetPartAlpha(part);
      }
    }
  }
}

} // namespace Ovenfly
