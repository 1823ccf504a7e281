// The cooking cycle on the cooker's places: loading by tap, drop and
// hand-over, the display of each stage, taking an item off, its return, and
// the oven doors.
#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Particles/Particles.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Game/ovAchievementEvents.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovUISoundIDs.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

constexpr int kBakeryLocation = 8;

// The condition index ("Raw" 0, "Cooked" 2, "Burned" 3) of a stage; -2 for
// a stage without pictures.
int StageCondition(int stage)
{
  switch (stage) {
  case 0:
    return 0;
  case 2:
    return 2;
  case 3:
    return 3;
  default:
    return -2;
  }
}

const char* DoorText(int state)
{
  // The texts stand in the order of ECookerDoorState, since the state is used as the index, and
  // must equal the "Oven" values of the door objects.
  static const char* const kTexts[] = {"Closed", "HalfOpen", "Open"};
  return state >= 0 && state <= 2 ? kTexts[state] : "";
}

} // namespace

int CCooker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // The repair button sits beside the places; a broken cooker is repaired
  // through it.
  if (PressRepairButton(point))
    return kTapUsed;
  for (IItemNode* base : m_lItemNodes) {
    auto* node = static_cast<CItemNode*>(base);
    const bool hit = node->HitTest(point);
    // A raw item cannot be taken off; a tap on its place goes on to the body test below, which may
    // load another place.
    if (hit && node->GetItemData().m_iCookStage != 0) {
      if (!node->m_bShown)
        continue;
      // An item can be taken when it lies on an enabled place and is not in hand already:
      // MarkPlaceTaken leaves a place inactive and takeable until its item returns or is used.
      if (node->m_bActive && !node->m_bTakeable && node->m_bEnabled) {
        StartDragItem(node, point, dragSlot);
        return kTapDragStarted;
      }
    }
    if (node->m_bShown && hit && node->m_bEnabled)
      m_iLastTappedPlace = node->GetPlaceNumber();
  }
  if (HitTest(point) && m_bEnabled) {
    // The tasks hear of the tap before loading is tried, so it counts even when no place is free.
    if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
      tasks->OnApparatusUsed(GetName());
    return LoadItem(nullptr);
  }
  return kTapNotHandled;
}

// Differs from OnTap in that taking needs a hit on the item's pictures rather than on the place's
// zone. It also leaves out the repair button and does not report the use to the tasks.
int CCooker::TapByPictures(const Vector2& point, IItemNode** dragSlot)
{
  for (CItemNode* node : m_lPlaceNodes) {
    // A raw item is never dragged from here.
    if (node->HitTestObjects(point) && node->GetItemData().m_iCookStage != 0) {
      if (!node->m_bShown)
        continue;
      if (node->m_bActive && !node->m_bTakeable && node->m_bEnabled) {
        StartDragItem(node, point, dragSlot);
        return kTapDragStarted;
      }
    }
    if (node->m_bShown && node->HitTest(point) && node->m_bEnabled)
      m_iLastTappedPlace = node->GetPlaceNumber();
  }
  if (HitTest(point) && m_bEnabled)
    return LoadItem(nullptr);
  return kTapNotHandled;
}

int CCooker::LoadItem(CIngredient* ingredient)
{
  CItemNode* place = nullptr;
  for (IItemNode* base : m_lItemNodes) {
    auto* node = static_cast<CItemNode*>(base);
    // A place whose item is in hand is inactive but still takeable. Testing both flags keeps it
    // reserved, so that an item coming back finds its place empty.
    if (node->m_bShown && !node->m_bActive && !node->m_bTakeable && node->m_bEnabled) {
      place = node;
      break;
    }
  }
  if (!place)
    return kTapNotHandled;
  CItemData& item = place->GetItemData();
  // A place that already holds its base item keeps it; the given ingredient fills only an empty
  // one.
  if (ingredient && !item.m_pOutputItem)
    item.SetOutputItem(ingredient, true);
  // The raw pictures of the item's level.
  place->m_bActive = true;
  const CIngredient* shown = ingredient ? ingredient : m_pcBaseIngredient;
  // The level of the given ingredient goes before that of the base one. With neither it is -1, and
  // only pictures without a level of their own match.
  const int level = shown ? shown->GetUpgradeLevel() : -1;
  for (SItemObject* record : item.m_objects) {
    record->visible = false;
    if ((record->ingredientUpgrade == -1 || record->ingredientUpgrade == level) && record->condition == 0 &&
        !record->draggableItem)
      record->visible = true;
  }
  // UpdatePlace is virtual. The generic one works out the visible flags again through
  // ShowConditionObjects, while a replacement may start from those set above.
  UpdatePlace(place, 0);
  item.m_eNodeState = ITEM_NODE_PLACED;
  // The placing is announced before the turning on, the same order that MoveItemVisual keeps for
  // dishes.
  SendApparatusEvent(EUserEventType::Placed, item.m_pOutputItem, place->GetPlaceNumber());
  PlaySound(APPARATUS_SOUND_STARTED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, item.m_pOutputItem, place->GetPlaceNumber());
  const COutputItem* output = item.m_pOutputItem;
  if (GetLocationNr() == kSeafoodLocation && output && Is(output->GetName(), "Shrimp"))
    AddKitchenCounter(1344, GetUpgradeLevel() == 3 ? 4.0f : 3.0f);
  else if (GetLocationNr() == kBakeryLocation)
    AddKitchenCounter(1343, 0.046f);
  ResetTakeMoneyOrder();
  return kTapUsed;
}

// Takes a dish at stage 1 that is one of this cooker's outputs. Outputs are compared by pointer,
// so a different dish object of the same name is refused, and so are single ingredients.
bool CCooker::AcceptsRawDish(const CItemData& item) const
{
  return IsDish(item.m_pOutputItem) && item.m_iCookStage == 1 &&
         std::find(m_lOutputs.begin(), m_lOutputs.end(), item.m_pOutputItem) != m_lOutputs.end();
}

void CCooker::PutOnPlace(CItemNode* source, CItemNode* place, bool dropped)
{
  // The copy comes first because MoveItemVisual sends its events with the target's output item.
  source->GetItemData().CopyTo(place->GetItemData());
  MoveItemVisual(source, place, false);
  place->m_bActive = true;
  if (dropped) {
    // A dropped node is marked used and takeable for the code that runs the drag, while an offered
    // one is cleared at once. Either happens after MoveItemVisual, which still reads the source's
    // stage and item.
    source->GetItemData().m_eNodeState = ITEM_NODE_USED;
    source->m_bTakeable = true;
  } else {
    source->Reset();
  }
  // The dish arrived at stage 1, for which StageCondition gives -2, so MoveItemVisual showed no
  // raw, cooked or burned picture. Stage 0 now brings up the raw ones.
  UpdatePlace(place, 0);
  place->GetItemData().m_eNodeState = ITEM_NODE_PLACED;
  place->m_fBurnedTime = 0.0f;
  // OnPointerMove may have opened the door while the dish hung over the place.
  SetDoorState(COOKER_DOOR_CLOSED, place->GetPlaceNumber(), true);
  ResetTakeMoneyOrder();
  PlaySound(APPARATUS_SOUND_STARTED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
}

bool CCooker::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  if (CApparatus::OnPointerUp(point, dragged))
    return true;
  CItemNode* source = AsItemNode(dragged);
  if (!source || source->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED || !AcceptsRawDish(source->GetItemData()))
    return false;
  // Tests where the held picture is and not where the pointer is. With the pointer at (100, 200)
  // and an offset of (0, -60), the place at (100, 140) gets the dish.
  const Vector2 at{point.x + source->m_grabOffset.x, point.y + source->m_grabOffset.y};
  for (CItemNode* place : m_lPlaceNodes)
    if (place->HitTest(at) && place->m_bShown && !place->m_bActive && place->m_bEnabled) {
      PutOnPlace(source, place, true);
      return true;
    }
  return false;
}

// The counterpart of OnPointerUp for a dish that is handed over without a drag: no position
// counts, and the first free place takes it. On false the offered node is unchanged.
bool CCooker::TryAcceptItem(IItemNode* offered)
{
  CItemNode* source = AsItemNode(offered);
  if (!source || !AcceptsRawDish(source->GetItemData()))
    return false;
  for (CItemNode* place : m_lPlaceNodes)
    if (place->m_bShown && !place->m_bActive && place->m_bEnabled) {
      PutOnPlace(source, place, false);
      return true;
    }
  return false;
}

// Brings sounds, emitters, tint, state parts and pictures into line with a stage. Stages 0, 2 and
// 3 have a look of their own; for another stage just the item's effects and pictures are renewed.
void CCooker::UpdatePlace(CItemNode* node, int stage)
{
  CItemData& item = node->GetItemData();
  const int place = node->GetPlaceNumber();
  item.InterruptEffects();
  item.UpdateConditionEffects(stage, true);
  // A part without a place number follows the stage of whichever place was updated last.
  auto ownParts = [place](const SCookerStatePart& part) {
    const int partPlace = GetPropertyPlaceNR(part.object);
    return partPlace == -1 || partPlace == place;
  };
  if (stage == 0) {
    for (SCookerStatePart& part : m_lStateParts)
      if (ownParts(part))
        part.object->SetVisible(!Is(GetPropertyApparatusState(part.object), "Burning"));
    StartActiveEmitters(place, false);
    StopPlaceEmitters(place);
    TintPlace(place, 0);
  } else if (stage == 2) {
    PlaySound(APPARATUS_SOUND_FINISHED, true);
    StopSound(APPARATUS_SOUND_WORKING, false);
    PlaySound(APPARATUS_SOUND_FINISHED_IDLE, false);
    StartFinishedEmitters(place);
    TintPlace(place, 2);
  } else if (stage == 3) {
    // Reported on each call with stage 3, so this must be called once per burned item and not as a
    // plain redraw.
    if (IAchievementManager* achievements = m_pcGameData ? m_pcGameData->GetAchievementsMan() : nullptr)
      achievements->OnGameEvent(int(EAchievementEvent::DishBurned));
    PlaySound(APPARATUS_SOUND_BURNED, true);
    StopSound(APPARATUS_SOUND_FINISHED_IDLE, false);
    // The reverse of stage 0: there the "Burning" parts are hidden, here the "Active" ones.
    for (SCookerStatePart& part : m_lStateParts)
      if (ownParts(part))
        part.object->SetVisible(!Is(GetPropertyApparatusState(part.object), "Active"));
    StopActiveEmitters(place);
    StartPlaceEmitters(place);
  }
  ShowConditionObjects(node, stage, item.m_pOutputItem, false);
}

void CCooker::ShowConditionObjects(CItemNode* node, int stage, const COutputItem* output, bool hideDragParts)
{
  CItemData& item = node->GetItemData();
  const int condition = StageCondition(stage);
  const bool dish = IsDish(output);
  for (SItemObject* record : item.m_objects) {
    // Everything is hidden first. Below, only the record's flag is raised again; the layout object
    // of a picture stays hidden.
    record->visible = false;
    record->object->SetVisible(false);
    // Null for a record without an ingredient, and also when there is no location data.
    CIngredient* named = record->ingredientIndex != -1 && m_pcLocationData
                             ? m_pcLocationData->GetIngredientAt(record->ingredientIndex)
                             : nullptr;
    const bool levelMatches = [&] {
      return named && (record->ingredientUpgrade == -1 || record->ingredientUpgrade == named->GetUpgradeLevel());
    }();
    if (dish) {
      // A dish shows the pictures of its current ingredient index. If that is 4, records of index
      // 2 are left hidden, while those of index -1 go on to the effect branch.
      if (record->ingredientIndex != -1 && record->ingredientIndex != item.m_iCurrentIngredientIndex)
        continue;
      if (!named) {
        item.StartStateEffect(*record);
        continue;
      }
      const auto& components = static_cast<const CDish*>(output)->m_components;
      const bool component = std::any_of(components.begin(), components.end(),
                                         [named](const SItemRecord& c) { return c.item == named; });
      // A dish's picture needs a component of that name in the dish, a fitting level and the
      // stage's condition. Draggable pictures are held back on request here, whereas for a single
      // ingredient they never show on the place.
      record->visible = component && levelMatches && record->condition == condition &&
                        !(hideDragParts && record->draggableItem);
    } else {
      if (!named) {
        item.StartStateEffect(*record);
        continue;
      }
      record->visible =
          named == output && levelMatches && record->condition == condition && !record->draggableItem;
    }
  }
}

void CCooker::TintPlace(int place, int condition)
{
  // All bits set gives 255 in each channel, the colour used when none was bound for the condition.
  uint32_t color = ~0u;
  for (const SCookerColorEffect& effect : m_lColorEffects)
    if (effect.condition == condition) {
      color = effect.color;
      break;
    }
  // The lowest byte goes to the first channel: 0x80402010 becomes 0x10, 0x20, 0x40 and 0x80.
  const Ulmara::RGBA rgba{uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), uint8_t(color >> 24)};
  for (IObject* object : m_lActiveEffects) {
    const int partPlace = GetPropertyPlaceNR(object);
    auto* effect = dynamic_cast<L::CEffectObject*>(object);
    if ((partPlace == -1 || partPlace == place) && effect && effect->GetEmitter()) {
      object->SetColorProperty(rgba);
      object->MarkDirty();
    }
  }
}

void CCooker::HandOutPlaceItem(CItemNode* place, IItemNode** dragSlot)
{
  PrepareHandOut(place, dragSlot);
  TakeItem(place);
}

void CCooker::PrepareHandOut(CItemNode* place, IItemNode** dragSlot)
{
  if (!IsAutomaticModeOn())
    OnPlacePickedUp(place->GetPlaceNumber());
  if (m_pDragNode->m_bActive) {
    // There is one drag node for all places. An item still on it must land before the copy below,
    // because OnItemArrived reads the cook time from the drag node, and Reset or CopyTo would
    // replace it.
    OnItemArrived(m_pDragNode->GetPlaceNumber());
    m_pDragNode->Reset();
  }
  place->GetItemData().CopyTo(m_pDragNode->GetItemData());
  if (dragSlot)
    *dragSlot = m_pDragNode;
}

// Without a drag node nothing is taken and the slot stays unchanged. The event goes out last, when
// the drag node already holds the item it reports.
void CCooker::StartDragItem(IItemNode* base, const Vector2& point, IItemNode** dragSlot)
{
  auto* place = static_cast<CItemNode*>(base);
  if (!m_pDragNode)
    return;
  PrepareHandOut(place, dragSlot);
  TakeAndAnchor(place, point);
  SendApparatusEvent(EUserEventType::DragStarted, m_pDragNode->GetItemData().m_pOutputItem, place->GetPlaceNumber());
  ResetTakeMoneyOrder();
}

void CCooker::TakeAndAnchor(CItemNode* place, const Vector2& point)
{
  // AnchorDrag looks through the drag node's records, which TakeItem has just built, so the two
  // cannot change places.
  TakeItem(place);
  AnchorDrag(m_pDragNode->GetItemData(), point, false);
}

// The first fitting record settles both values. If none fits, the drag node keeps its former home
// and offset.
void CCooker::AnchorDrag(const CItemData& item, const Vector2& point, bool orShown)
{
  for (const SItemObject* record : item.m_objects) {
    if (!(record->visible || (orShown && record->object->IsVisible())) ||
        record->object->HasProperty("IngredientPosition"))
      continue;
    m_pDragNode->m_home = record->object->GetPosition();
    m_pDragNode->m_grabOffset = GrabOffset(m_pDragNode->m_home, point, record->object->GetSize().y);
    return;
  }
}

Vector2 CCooker::GrabOffset(const Vector2& /*picture*/, const Vector2& /*point*/, float height) const
{
  return {0.0f, TouchLift(height)};
}

void CCooker::TakeItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  // Stages other than cooked and burned count as raw here, so stage 1 gives 0 and not the -2 of
  // StageCondition.
  const int condition = from.m_iCookStage == 2 ? 2 : from.m_iCookStage == 3 ? 3 : 0;
  // The drag node shows the place's pictures of the item's condition.
  for (SItemObject* record : to.m_objects)
    delete record;
  // The records were deleted just above, so the list must be emptied before new ones go in; the
  // drag node owns its records.
  to.m_objects.clear();
  for (const SItemObject* record : from.m_objects) {
    // An item with a draggable part is carried by those pictures, even if they are hidden on the
    // place: a cooked one takes the draggable records of condition 2. Other items take along what
    // is visible now.
    const bool copied = from.m_bHasDraggablePart ? record->draggableItem && record->condition == condition
                                                 : record->visible;
    if (!copied)
      continue;
    // The record is new but points to the same layout object as the place's own.
    auto* copy = new SItemObject(true, record->object, record->typeId, record->origin, record->ownScale, record->angle);
    to.m_objects.push_back(copy);
  }
  if (from.m_bOutputIsScene)
    to.CopyEffectsFrom(from);
  if (from.m_pOutputObject)
    from.m_pOutputObject->SetVisible(false);
  MarkPlaceTaken(place);
}

void CCooker::MarkPlaceTaken(CItemNode* place)
{
  m_pDragNode->m_bActive = true;
  m_pDragNode->m_bTakeable = false;
  // Remembers where the item came from; OnItemReleased and OnPointerMove find the place to return
  // to by this number.
  m_pDragNode->m_iPlace = place->GetPlaceNumber();
  m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bActive = false;
  place->m_bTakeable = true;
  if (!IsAutomaticModeOn())
    SetDoorState(COOKER_DOOR_OPEN, place->GetPlaceNumber(), true);
}

// Expects the target to hold the copied item already, since the events name the target's output.
// Stage and pictures are judged by the source. The generic cooker ignores the reposition flag.
void CCooker::MoveItemVisual(CItemNode* source, CItemNode* target, bool /*reposition*/)
{
  CItemData& from = source->GetItemData();
  CItemData& to = target->GetItemData();
  SendApparatusEvent(EUserEventType::Placed, to.m_pOutputItem, target->GetPlaceNumber());
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, to.m_pOutputItem, target->GetPlaceNumber());
  if (from.m_pOutputObject)
    from.m_pOutputObject->SetVisible(false);
  target->m_bTakeable = false;
  to.m_iCurrentIngredientIndex = from.m_iCurrentIngredientIndex;
  ShowConditionObjects(target, from.m_iCookStage, from.m_pOutputItem, to.m_bHasDraggablePart);
}

void CCooker::SetDoorState(int state, int place, bool playSound)
{
  if (!m_bHasOven)
    return;
  for (SCookerDoor& door : m_lDoors) {
    // Place 3 is door index 2. A door already in the wanted state is passed over, so repeated
    // calls from OnPointerMove make no sound.
    if (door.index != place - 1 || door.state == state)
      continue;
    door.state = state;
    ISoundLoader* sounds = m_pcGameData ? m_pcGameData->GetSoundLoader() : nullptr;
    // Closing has its own sound; half open and open share the other.
    if (playSound && sounds)
      sounds->PlayUISound(state == COOKER_DOOR_CLOSED ? Sound_Oven_Close : Sound_Oven_Open, 0);
  }
  // The pictures are set even when the state did not change, which brings a newly reached level's
  // doors into line.
  for (IObject* part : m_lDoorObjects) {
    const int level = GetPropertyApparatusUpgrade(part);
    // A door object must name its level; one without a level is not touched here.
    if (level == -1 || level != GetUpgradeLevel() || GetPropertyPlaceNR(part) != place)
      continue;
    part->SetVisible(Is(part->GetStringPropertyValue("Oven"), DoorText(state)));
  }
}

// Sets the doors for the pointer's position and leaves the move itself to others by returning
// false throughout. A held item that is not one of this cooker's dishes ends it before a door
// moves.
bool CCooker::OnPointerMove(const Vector2& point, IItemNode* draggedBase)
{
  if (!m_bHasOven)
    return false;
  CItemNode* dragged = AsItemNode(draggedBase);
  bool candidate = false;
  bool cookerItem = false;
  Vector2 at = point;
  if (dragged && !dragged->m_bTakeable) {
    const CItemData& item = dragged->GetItemData();
    if (!IsDish(item.m_pOutputItem) ||
        std::find(m_lOutputs.begin(), m_lOutputs.end(), item.m_pOutputItem) == m_lOutputs.end())
      return false;
    candidate = true;
    const int state = item.m_eNodeState;
    CApparatus* owner = dragged->GetOwner();
    // Tells a dish that came off a cooker, in hand or flying home, from one brought to be cooked.
    cookerItem = (state == ITEM_NODE_DRAGGED || state == ITEM_NODE_RETURNING) && owner &&
                 owner->m_iKind == int(EApparatusKind::Cooker);
    // A held item is tested at its picture, as in OnPointerUp; a returning one leaves the
    // pointer's own position in use.
    if (state == ITEM_NODE_DRAGGED)
      at = {point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  }
  bool opened = false;
  for (IItemNode* base : m_lItemNodes) {
    auto* node = static_cast<CItemNode*>(base);
    if (!node->m_bShown || !node->m_bEnabled)
      continue;
    const bool hit = node->HitTest(at);
    const int place = node->GetPlaceNumber();
    if (candidate && cookerItem) {
      // The door the item came from stays open for its return; the doors of the other places are
      // left as they are.
      if (m_pDragNode && place == m_pDragNode->GetPlaceNumber()) {
        SetDoorState(COOKER_DOOR_OPEN, place, true);
        opened = true;
      }
    } else if (candidate && hit) {
      const bool keepShut = GetLocationNr() == kClosedDoorsLocation && dragged->GetItemData().m_iCookStage == 2;
      // One free place under the dish opens. An occupied place, or a cooked dish at the location
      // that keeps its doors closed, leaves the door unchanged.
      if (!node->m_bActive && !opened && !keepShut) {
        SetDoorState(COOKER_DOOR_OPEN, place, true);
        opened = true;
      }
    } else {
      const int stage = node->GetItemData().m_iCookStage;
      // With no dish over the place the door shows the stage: ajar for cooked or burned, shut
      // otherwise. A mouse over a finished item opens it fully, one door at a time; with two
      // overlapping places the second stays ajar.
      if (node->m_bActive && (stage == 2 || stage == 3)) {
        if (g_bMousePointer && hit && !opened) {
          SetDoorState(COOKER_DOOR_OPEN, place, true);
          opened = true;
        } else {
          SetDoorState(COOKER_DOOR_HALF_OPEN, place, true);
        }
      } else {
        SetDoorState(COOKER_DOOR_CLOSED, place, true);
      }
    }
  }
  return false;
}

void CCooker::OnItemReleased(IItemNode* base)
{
  CItemNode* drag = AsItemNode(base);
  if (!drag)
    return;
  CItemData& item = drag->GetItemData();
  drag->m_bActive = false;
  if (item.m_pOutputObject)
    item.m_pOutputObject->SetVisible(false);
  item.StopEffects();
  // A burned item returns without restarting the place's fades and emitters; others go through
  // ResomeCooker first.
  if (item.m_iCookStage == 3) {
    item.m_eNodeState = ITEM_NODE_IDLE;
  } else {
    ResomeCooker(drag->GetPlaceNumber());
    item.m_eNodeState = ITEM_NODE_WORKING;
  }
  // Comes after the resume and takes the cook time from the drag node, which therefore must not be
  // reset before this call.
  OnItemArrived(drag->GetPlaceNumber());
  if (drag->m_iKeepPosition == 0)
    drag->m_fFlightTimer = 0.0f;
}

void CCooker::OnItemArrived(int placeNumber)
{
  if (IsAutomaticModeOn())
    return; // the automatic part plays its own arrival
  CItemNode* place = FindPlaceNode(placeNumber);
  if (!place)
    return;
  CItemData& item = place->GetItemData();
  // Ends the reservation made by MarkPlaceTaken: the place is occupied again and its item can be
  // taken once more.
  place->m_bActive = true;
  place->m_bTakeable = false;
  item.InterruptEffects();
  item.UpdateConditionEffects(item.m_iCookStage, true);
  const int stage = item.m_iCookStage;
  SetDoorState(stage == 2 || stage == 3 ? COOKER_DOOR_HALF_OPEN : COOKER_DOOR_CLOSED, placeNumber, true);
  if (m_pDragNode) {
    // The place goes on from the drag node's cook time, not from the value it had when the item
    // was picked up.
    item.m_fCookTime = m_pDragNode->GetItemData().m_fCookTime;
    m_pDragNode->GetItemData().m_effects.clear();
  }
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, item.m_pOutputItem, placeNumber);
}

void CCooker::OnItemUsed(int placeNumber)
{
  if (IsAutomaticModeOn())
    return; // the automatic part starts over by itself
  CItemNode* place = FindPlaceNode(placeNumber);
  if (!place)
    return;
  PlaceEmitters(place);
  // A tiny step after the move runs the emitters at their new position with almost no time
  // passing, before the place is reset.
  for (SItemEffect& effect : place->GetItemData().m_effects)
    if (effect.emitter)
      effect.emitter->Update(0.001f);
  place->Reset();
}

void CCooker::PlaceEmitters(CItemNode* node)
{
  CItemData& item = node->GetItemData();
  for (const SItemObject* record : item.m_objects) {
    if (record->object->GetTypeID() != L::OBJECT_EFFECT)
      continue;
    for (SItemEffect& effect : item.m_effects) {
      // An emitter belongs to a record when both point to the same layout object.
      if (effect.object != record->object || !effect.emitter)
        continue;
      const Ulmara::MagicParticles::CEffectFile* file = effect.emitter->m_pOwner;
      // Layout positions are scaled by half the effect file's reference height and y is turned
      // over. With a height of 768, (0.5, 0.25) becomes (192, -96). Without a file the scale is 1.
      const float s = file ? float(file->m_iReferenceHeight) * 0.5f : 1.0f;
      const Vector2 p = record->object->GetPosition();
      const int handle = effect.emitter->m_iHandle;
      // The position mode is switched just for this one call and then put back, so the emitter
      // otherwise keeps its own mode.
      const bool mode = Platform::Particles::Magic_GetEmitterPositionMode(handle);
      Platform::Particles::Magic_SetEmitterPositionMode(handle, true);
      effect.emitter->SetPosition({p.x * s, -p.y * s}, true);
      Platform::Particles::Magic_SetEmitterPositionMode(handle, mode);
    }
  }
}

} // namespace Ovenfly
