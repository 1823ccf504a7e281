/*
 * Runs a grill whose places are drawn by Spine pictures, picked by place number and current
 * upgrade level. OnPointerUp puts a combined dish on a free place, UpdatePlace redraws the place
 * for a cook stage, and OnTap starts a drag from a place that has something to take. The drag node
 * borrows the place's own layout picture instead of a copy, so OnItemArrived and OnItemUsed both
 * strip it from the node and put it back at the position saved while binding. Doors, glow and
 * sounds follow the same steps.
 */
#include "Src/Apparatus/Location22/ovLoc22Cooker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location22/ovLoc22CuttingBoard.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovCursorOffsetAdjustment.h"
#include "Src/Apparatus/ovDishLayoutDelegate.h"
#include "Src/Apparatus/ovHeldItemAnimation.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovItemNode.h"
#include "tinyxml2.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using L::IObject;

constexpr int kGrillLocation = 22;
constexpr int kProgressWord = 1343;
// Place numbers outside 1 to 10 are not reported to the tasks manager.
constexpr int kTaskPlaces = 10;

// The text is compared with the "Oven" property of the door pictures. Null for an unknown state
// makes SetDoorState hide the pictures of that place.
const char* DoorName(int state)
{
  switch (state) {
  case COOKER_DOOR_CLOSED: return "Closed";
  case COOKER_DOOR_HALF_OPEN: return "HalfOpen";
  case COOKER_DOOR_OPEN: return "Open";
  default: return nullptr;
  }
}

void ResetSpinePose(IObject* spine)
{
  if (Ulmara::CSpineAnimation* animation = AnimationOf(spine)) {
    animation->ClearAnimation();
    animation->SetToSetupPose();
  }
}

} // namespace

CLoc22Cooker::CLoc22Cooker(const char* name, const char* nameId, int kind, CGameData* gameData,
                           Ulmara::CEventDispatcher* dispatcher)
    : CCooker(name, nameId, kind, gameData, dispatcher), m_pGlow(std::make_unique<CGlowHelper>())
{
}

CLoc22Cooker::~CLoc22Cooker() { m_pGlow->Clear(); }

// Spine pictures, and dummies not marked "DragableItem", are kept here and do not reach the base
// class. The lists mix all places and upgrade levels, so lookups have to filter when they run.
bool CLoc22Cooker::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (object->GetTypeID() == L::OBJECT_SPINEANIM) {
    // RestoreSpine puts the picture back at this point after a drag or a level reset, so it has to
    // be read before anything moves the picture.
    const Vector2 at = object->GetPosition();
    m_vecPlaceSpines.push_back({at.x, at.y, object});
    m_pGlow->AddGlowOr(object, Ulmara::Vector4{255.0f, 0.0f, 0.0f, 255.0f}, 1.0f);
    return false;
  }
  if (object->GetTypeID() == L::OBJECT_DUMMY && !Is(GetPropertyApparatusPart(object), "DragableItem")) {
    // The corners are worked out once, here, and hit tests use this copy. Moving the dummy later
    // would not move its hit area.
    SZone zone{object, {}};
    GetSelectionQuad(*object, zone.corners.data());
    m_vecZones.push_back(zone);
    return false;
  }
  return CCooker::BindLayoutObject(object, kitchen);
}

void CLoc22Cooker::RegisterSpineEvents()
{
  CCooker::RegisterSpineEvents();
  RegisterDishLayoutDelegate(*this, *this);
  const Vector2 adjust = ReadCursorOffsetAdjustment(GetLocationNr(), GetName());
  m_fCursorAdjustX = adjust.x;
  m_fCursorAdjustY = adjust.y;
}

void CLoc22Cooker::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCooker::ParseEquipmentXML(element);
  if (const char* audio = element->Attribute("UseSandwichAudioFromApparatus"))
    m_strSandwichAudioApparatus = audio;
  // An input whose name is not found in the location data is skipped without a message, and the
  // grill then does not treat it as input.
  if (const tinyxml2::XMLElement* input = element->FirstChildElement("Input"))
    for (const tinyxml2::XMLElement* child = input->FirstChildElement(); child; child = child->NextSiblingElement())
      if (const CIngredient* ingredient =
              m_pcLocationData ? m_pcLocationData->FindIngredient(child->Attribute("Name")) : nullptr)
        m_vecInputIngredients.push_back(ingredient);
  // This covers the outputs known at this moment; a dish added to m_lOutputs later would not get
  // the grill as its producer here.
  for (COutputItem* output : m_lOutputs)
    if (IsDish(output))
      static_cast<CDish*>(output)->m_pProducer = this;
}

// The upgrade level is read on each call, so an upgrade switches the place to another picture
// without binding again.
IObject* CLoc22Cooker::FindPlaceSpine(int place) const
{
  for (const SPlaceSpine& entry : m_vecPlaceSpines)
    if (GetPropertyPlaceNR(entry.object) == place && GetPropertyApparatusUpgrade(entry.object) == GetUpgradeLevel())
      return entry.object;
  return nullptr;
}

// Compares by object identity, so it also answers whether a picture is one of the grill's own. The
// result points into m_vecPlaceSpines and must not be kept across a change of that vector.
const CLoc22Cooker::SPlaceSpine* CLoc22Cooker::FindEntry(const IObject* object) const
{
  for (const SPlaceSpine& entry : m_vecPlaceSpines)
    if (entry.object == object)
      return &entry;
  return nullptr;
}

void CLoc22Cooker::RestoreSpine(const SPlaceSpine& entry) const
{
  entry.object->SetPosition({entry.x, entry.y});
  entry.object->Update();
}

// Zones are tried in binding order, so the first bound wins where two overlap. The place found may
// be hidden, disabled or occupied; callers check that themselves.
CItemNode* CLoc22Cooker::FindPlaceAt(const Vector2& point) const
{
  for (const SZone& zone : m_vecZones)
    if (GetPropertyApparatusUpgrade(zone.object) == GetUpgradeLevel() && IsPointInQuad(point, zone.corners.data()))
      return FindPlaceNode(GetPropertyPlaceNR(zone.object));
  return nullptr;
}

// The order of the dish's components decides, not the order of the inputs. A plain ingredient
// gives null even when it is itself an input, because it has no components to search.
const COutputItem* CLoc22Cooker::FindInputIngredient(const COutputItem* output) const
{
  if (!IsDish(output))
    return nullptr;
  for (const SItemRecord& component : static_cast<const CDish*>(output)->m_components)
    if (std::find(m_vecInputIngredients.begin(), m_vecInputIngredients.end(), component.item) !=
        m_vecInputIngredients.end())
      return component.item;
  return nullptr;
}

// Doors count from 0 and places from 1, so place 3 is the door with index 2. A place without a
// door gives -1.
int CLoc22Cooker::GetDoorState(int place) const
{
  for (const SCookerDoor& door : m_lDoors)
    if (door.index == place - 1)
      return door.state;
  return -1;
}

// The name is ignored and the position is that of the place's zone, not of its Spine picture.
// Place 0 or less, or a place with no zone at this level, gives the origin.
Vector2 CLoc22Cooker::GetPartPosition(const char* /*name*/, int place)
{
  if (place > 0)
    for (const SZone& zone : m_vecZones)
      if (GetPropertyPlaceNR(zone.object) == place && GetPropertyApparatusUpgrade(zone.object) == GetUpgradeLevel())
        return zone.object->GetPosition();
  return {0.0f, 0.0f};
}

void CLoc22Cooker::PlayNamedSound(const char* sound) const
{
  if (const CApparatusSounds* sounds = m_pcLocationData ? m_pcLocationData->GetApparatusSounds() : nullptr)
    sounds->PlayNamed(GetName(), sound);
}

// Sounds are looked up under the apparatus named in the equipment XML, not under this grill's own
// name. An output without an input ingredient stays silent.
void CLoc22Cooker::PlaySandwichSound(int kind, const COutputItem* output) const
{
  const COutputItem* input = FindInputIngredient(output);
  const CApparatusSounds* sounds = m_pcLocationData ? m_pcLocationData->GetApparatusSounds() : nullptr;
  if (input && sounds)
    sounds->Play(m_strSandwichAudioApparatus.c_str(), kind, input->GetName(), -1);
}

// The sound depends on the state being left: Closed to Open plays "Open", and any other state to
// Closed plays "Close". HalfOpen to Open, or a change to HalfOpen, is silent. Repeating a state is
// silent too, which lets OnPointerMove call this on each move.
void CLoc22Cooker::SetDoorState(int state, int place, bool playSound)
{
  const char* name = DoorName(state);
  if (m_lDoors.empty())
    return;
  for (SCookerDoor& door : m_lDoors) {
    if (door.index != place - 1)
      continue;
    if (door.state != state && playSound) {
      if (state == COOKER_DOOR_OPEN && door.state == COOKER_DOOR_CLOSED)
        PlayNamedSound("Open");
      else if (state == COOKER_DOOR_CLOSED)
        PlayNamedSound("Close");
    }
    door.state = state;
  }
  // The pictures are set even when the state did not change, so they are brought in line with the
  // current upgrade level as well.
  for (IObject* part : m_lDoorObjects)
    if (GetPropertyApparatusUpgrade(part) == GetUpgradeLevel() && GetPropertyPlaceNR(part) == place)
      part->SetVisible(name && Is(part->GetStringPropertyValue("Oven"), name));
}

// Sorts each usable place into one of three cases: an item lifted from this grill is in hand, a
// fitting item hovers over the place, or neither. The result is false on every path.
bool CLoc22Cooker::OnPointerMove(const Vector2& point, IItemNode* draggedBase)
{
  CItemNode* dragged = AsItemNode(draggedBase);
  bool accepted = false, own = false;
  Vector2 at = point;
  if (dragged && !dragged->m_bTakeable) {
    const CItemData& item = dragged->GetItemData();
    accepted = IsDish(item.m_pOutputItem) &&
               std::find(m_lOutputs.begin(), m_lOutputs.end(), item.m_pOutputItem) != m_lOutputs.end();
    // A returning item still counts as the grill's own, so the door of its place is held open
    // until it lands. Doors of other places keep their state meanwhile.
    own = accepted && (item.m_eNodeState == ITEM_NODE_DRAGGED || item.m_eNodeState == ITEM_NODE_RETURNING) &&
          dragged->GetOwner() == this;
    // The item hangs beside the pointer, so the test uses the item's position: a pointer at (100,
    // 50) with a grab offset of (-10, 5) tests (90, 55). OnPointerUp adds the same offset, so the
    // door that opens belongs to the place that would take the drop.
    if (item.m_eNodeState == ITEM_NODE_DRAGGED)
      at = {point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  }
  const CItemNode* under = FindPlaceAt(at);
  bool opened = false;
  for (CItemNode* place : m_lPlaceNodes) {
    if (!place->m_bShown || !place->m_bEnabled)
      continue;
    const int number = place->GetPlaceNumber();
    if (own) {
      if (m_pDragNode && number == m_pDragNode->GetPlaceNumber())
        SetDoorState(COOKER_DOOR_OPEN, number, true);
    } else if (accepted && place == under) {
      // A door opens just for a combined item over an empty place. Over an occupied place the door
      // is left as it is.
      if (!place->m_bActive && !opened && dragged->GetItemData().m_iCookStage == ITEM_CONDITION_COMBINED) {
        SetDoorState(COOKER_DOOR_OPEN, number, true);
        opened = true;
      }
    } else {
      const int stage = place->GetItemData().m_iCookStage;
      // Stage 2 is done and stage 3 is burned. Such a place stands half open to show there is
      // something to take, and opens fully under a mouse pointer; other places are closed.
      if (place->m_bActive && (stage == 2 || stage == 3)) {
        const bool open = g_bMousePointer && place == under && !opened;
        SetDoorState(open ? COOKER_DOOR_OPEN : COOKER_DOOR_HALF_OPEN, number, true);
        opened |= open;
      } else {
        SetDoorState(COOKER_DOOR_CLOSED, number, true);
      }
    }
  }
  return false;
}

// Takes one of the grill's own outputs, still dragged and combined, onto a free place. All
// refusals come before the first change, so a false result leaves both nodes as they were.
bool CLoc22Cooker::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  CItemNode* source = AsItemNode(draggedBase);
  if (!source)
    return false;
  CItemData& carried = source->GetItemData();
  if (carried.m_eNodeState != ITEM_NODE_DRAGGED || carried.m_iCookStage != ITEM_CONDITION_COMBINED ||
      std::find(m_lOutputs.begin(), m_lOutputs.end(), carried.m_pOutputItem) == m_lOutputs.end())
    return false;
  CItemNode* place = FindPlaceAt({point.x + source->m_grabOffset.x, point.y + source->m_grabOffset.y});
  if (!place || !place->m_bShown || !place->m_bEnabled || place->m_bActive || place->m_bTakeable)
    return false;
  // The copy comes first, while the source still holds the item; after it the source is marked
  // used.
  carried.CopyTo(place->GetItemData());
  MoveItemVisual(source, place, false);
  place->m_bActive = true;
  carried.m_eNodeState = ITEM_NODE_USED;
  source->m_bTakeable = true;
  UpdatePlace(place, 0);
  place->GetItemData().m_eNodeState = ITEM_NODE_PLACED;
  // Burn time left over from the place's previous item must not count against the new one.
  place->m_fBurnedTime = 0.0f;
  SetDoorState(COOKER_DOOR_CLOSED, place->GetPlaceNumber(), true);
  ResetTakeMoneyOrder();
  if (GetLocationNr() == kGrillLocation)
    AddKitchenCounter(kProgressWord, 1.0f);
  PlaySound(APPARATUS_SOUND_STARTED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
  const int number = place->GetPlaceNumber();
  if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr;
      tasks && number >= 1 && number <= kTaskPlaces)
    tasks->MarkPlaceUsed(number);
  return true;
}

// Lifting goes by the layout zones, while m_iLastTappedPlace goes by each node's own hit test. An
// item still at stage 0 cannot be lifted.
int CLoc22Cooker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* under = FindPlaceAt(point);
  for (CItemNode* place : m_lPlaceNodes) {
    if (place == under && place->GetItemData().m_iCookStage != 0 && place->m_bShown && place->m_bActive &&
        !place->m_bTakeable && place->m_bEnabled) {
      StartDragItem(place, point, dragSlot);
      return kTapDragStarted;
    }
    if (place->m_bShown && place->m_bEnabled && place->HitTest(point))
      m_iLastTappedPlace = place->GetPlaceNumber();
  }
  return kTapNotHandled;
}

void CLoc22Cooker::StartDragItem(IItemNode* base, const Vector2& /*point*/, IItemNode** dragSlot)
{
  auto* place = static_cast<CItemNode*>(base);
  if (!m_pDragNode)
    return;
  HandOutPlaceItem(place, dragSlot);
  // By now the item is in the drag node, so the sound and the event read the output from there and
  // not from the place.
  PlaySandwichSound(APPARATUS_SOUND_OBJ_PICKED_UP, m_pDragNode->GetItemData().m_pOutputItem);
  SendApparatusEvent(EUserEventType::DragStarted, m_pDragNode->GetItemData().m_pOutputItem, place->GetPlaceNumber());
  ResetTakeMoneyOrder();
}

// Turns the place's picture into the lifted one by adding the same layout object to the drag node
// as a record. Needs a drag node, which StartDragItem has checked for.
void CLoc22Cooker::TakeItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  IObject* spine = FindPlaceSpine(place->GetPlaceNumber());
  if (from.m_pOutputObject)
    from.m_pOutputObject->SetVisible(false);
  if (from.m_iCookStage == 2 && spine)
    m_pGlow->StopGlow(spine);
  CItemData& to = m_pDragNode->GetItemData();
  MarkPlaceTaken(place);
  if (!spine) {
    ApplyDragCursorOffsetAt(*m_pDragNode, 0.0f, {0.0f, 0.0f}, {m_fCursorAdjustX, m_fCursorAdjustY});
    return;
  }
  const Vector2 offset = spine->GetOffset();
  m_pDragNode->m_home = m_pDragNode->m_current = offset;
  to.ShowObjectAt(spine, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1);
  // The lifted item shows a tenth larger, grown about the picture's own
  // point, and a burned one keeps its smoke in front of it.
  const float displayScale = to.m_pOutputObject ? to.m_pOutputObject->GetScale().x : 1.0f;
  // A scale of zero counts as 1 so the division below stays defined. With a display scale of 0.8
  // and a picture scale of 0.5 the result is 0.8 / 0.5 * 1.1 = 1.76.
  const float partScale = spine->GetScale().x != 0.0f ? spine->GetScale().x : 1.0f;
  const float scale = displayScale / partScale * 1.1f;
  SItemObject* spinePart = nullptr;
  SItemObject* smoke = nullptr;
  // Hides the records ahead of the Spine picture and stops there. For a burned item the effects
  // found on the way stay visible, and the first of them is kept as the smoke.
  for (SItemObject* record : to.m_objects) {
    record->visible = false;
    if (record->object == spine) {
      spinePart = record;
      break;
    }
    if (from.m_iCookStage == 3 && record->object->GetTypeID() == L::OBJECT_EFFECT) {
      record->visible = true;
      if (!smoke)
        smoke = record;
    }
  }
  if (from.m_iCookStage == 3)
    to.UpdateConditionEffects(3, true);
  if (spinePart) {
    spinePart->visible = true;
    // Takes back what the growth adds to the offset. With a scale of 1.1 and an offset of (200,
    // 100) the origin is (-20, -10), so 220 - 20 is 200 again.
    spinePart->origin = {-(scale - 1.0f) * offset.x, -(scale - 1.0f) * offset.y};
    spinePart->UpdateTransformScaled(scale);
    if (smoke) {
      smoke->origin = spinePart->origin;
      smoke->drawnPosition = spinePart->drawnPosition;
      auto& parts = to.m_objects;
      const auto smokeAt = std::find(parts.begin(), parts.end(), smoke);
      // The record is moved, not copied, or it would be owned twice. The insert position is looked
      // up after the erase because erasing can shift the records.
      parts.erase(smokeAt);
      parts.insert(std::find(parts.begin(), parts.end(), spinePart), smoke);
    }
    ApplyDragCursorOffset(*m_pDragNode, *spinePart, {m_fCursorAdjustX, m_fCursorAdjustY});
  }
}

// The records belong to the drag node and are deleted; the Spine objects belong to the layout and
// stay. Without this the node would go on showing a picture that the place needs again.
void CLoc22Cooker::DropDragSpineParts()
{
  if (!m_pDragNode)
    return;
  CItemData& carried = m_pDragNode->GetItemData();
  auto& parts = carried.m_objects;
  for (auto it = parts.begin(); it != parts.end();) {
    if (FindEntry((*it)->object)) {
      delete *it;
      it = parts.erase(it);
    } else {
      ++it;
    }
  }
  carried.DestroyEffects();
}

void CLoc22Cooker::OnItemArrived(int number)
{
  // Read before the base call, which may empty the drag node. If nothing was there, the sound
  // falls back on the place's own output.
  const COutputItem* returned = m_pDragNode ? m_pDragNode->GetItemData().m_pOutputItem : nullptr;
  CCooker::OnItemArrived(number);
  DropDragSpineParts();
  CItemNode* place = FindPlaceNode(number);
  IObject* spine = FindPlaceSpine(number);
  if (!place || !spine)
    return;
  // TakeItem stopped the glow of a cooked item. A burned one had none and gets none back.
  if (place->GetItemData().m_iCookStage == 2)
    m_pGlow->StartGlow(spine);
  if (const SPlaceSpine* entry = FindEntry(spine))
    RestoreSpine(*entry);
  spine->SetVisible(true);
  PlaySandwichSound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, returned ? returned : place->GetItemData().m_pOutputItem);
}

// The picture is hidden, but still moved back to its layout position, so the next item on this
// place starts there.
void CLoc22Cooker::OnItemUsed(int number)
{
  CCooker::OnItemUsed(number);
  DropDragSpineParts();
  if (IObject* spine = FindPlaceSpine(number)) {
    m_pGlow->StopGlow(spine);
    spine->SetVisible(false);
    if (const SPlaceSpine* entry = FindEntry(spine))
      RestoreSpine(*entry);
  }
}

void CLoc22Cooker::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  m_pGlow->Update(dt);
}

void CLoc22Cooker::ResetForLevel()
{
  CCooker::ResetForLevel();
  m_pGlow->ResetAll();
  // Walks the pictures of all upgrade levels, not just the current one, so none stays visible from
  // an earlier level.
  for (const SPlaceSpine& entry : m_vecPlaceSpines) {
    entry.object->SetVisible(false);
    RestoreSpine(entry);
    ResetSpinePose(entry.object);
  }
}

// Redraws a place for a cook stage. The stage sets the condition, the glow and the animation
// prefix; then the level skin is applied and each held item is posed on the same Spine picture.
void CLoc22Cooker::UpdatePlace(CItemNode* node, int stage)
{
  CCooker::UpdatePlace(node, stage);
  CItemData& item = node->GetItemData();
  const int number = node->GetPlaceNumber();
  const COutputItem* input = nullptr;
  for (const SItemRecord& held : item.m_held)
    if (std::find(m_vecInputIngredients.begin(), m_vecInputIngredients.end(), held.item) !=
        m_vecInputIngredients.end())
      input = held.item;
  IObject* spine = FindPlaceSpine(number);
  const char* prefix = "";
  if (stage == 2) {
    item.m_eCondition = ITEM_CONDITION_NONE;
    prefix = PreparationName(m_iStage);
    // Parts marked "Active" belong to a grill at work, so they go dark when the item is done.
    for (IObject* part : m_lUpgradeParts)
      if (GetPropertyPlaceNR(part) == number && Is(GetPropertyApparatusState(part), "Active"))
        part->SetVisible(false);
    for (SCookerStatePart& part : m_lStateParts)
      if (GetPropertyPlaceNR(part.object) == number && Is(GetPropertyApparatusState(part.object), "Active"))
        part.object->SetVisible(false);
    if (spine)
      m_pGlow->StartGlow(spine);
  } else if (stage == 3) {
    item.m_eCondition = ITEM_CONDITION_BURNED;
    prefix = "Burn";
    if (spine)
      m_pGlow->StopGlow(spine);
  }
  if (!spine)
    return;
  item.m_pOutputObject = spine;
  spine->SetVisible(true);
  // The old pose is cleared before the skin changes. The setup pose is applied again below because
  // Spine slots take up the attachments of a new skin through it.
  ResetSpinePose(spine);
  ApplyIngredientLevelSkin(spine, m_pcBaseIngredient);
  if (Ulmara::CSpineAnimation* animation = AnimationOf(spine))
    animation->SetToSetupPose();
  // The item's index goes along with each animation, and empty entries are skipped without
  // renumbering, so later items keep their own index.
  for (size_t i = 0; i < item.m_held.size(); ++i) {
    const COutputItem* held = item.m_held[i].item;
    if (!held)
      continue;
    if (stage == 3)
      PlayHeldItemLevelAnimation(spine, held, "Burn", int(i));
    else
      PlayHeldItemAnimation(spine, held, input, prefix, int(i), "");
  }
}

// Shows a dish in a guest's bubble the way UpdatePlace shows it on the grill, with the "Grill"
// prefix fixed. The skin level comes from the dish's first component.
void CLoc22Cooker::LayoutDish(SRequestVisual& visual)
{
  const COutputItem* input = FindInputIngredient(visual.dish);
  // Only a Spine picture can show the toasted dish; other pictures are left
  // as the bubble chose them.
  if (!input || !visual.object || visual.object->GetTypeID() != L::OBJECT_SPINEANIM)
    return;
  IObject* spine = nullptr;
  for (const auto& record : visual.records) {
    // At most one record stays visible, even if the same object is listed twice. If none matches,
    // all are hidden and nothing is posed.
    const bool mine = !spine && record->object == visual.object;
    record->visible = mine;
    if (mine)
      spine = record->object;
  }
  if (!spine)
    return;
  const auto& components = visual.dish->m_components;
  ResetSpinePose(spine);
  ApplyIngredientLevelSkin(spine, components.empty() ? nullptr : components.front().item);
  if (Ulmara::CSpineAnimation* animation = AnimationOf(spine))
    animation->SetToSetupPose();
  for (size_t i = 0; i < components.size(); ++i)
    if (components[i].item)
      PlayHeldItemAnimation(spine, components[i].item, input, "Grill", int(i), "");
}

} // namespace Ovenfly
