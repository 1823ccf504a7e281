/*
 * Bakes assembled cakes. A cake dropped on a place's zone is copied into that place, UpdatePlace
 * changes its pictures, sounds and effects by cooking stage, and a tap moves it to the drag node.
 * Nodes have separate picture objects, so a cake passes between them by matching layout
 * properties, and the records' visible flags tell which layers it has. Hit zones are collected
 * while binding and assigned to places by RefreshPresentation, so pointer drops find nothing
 * before that. Doors follow OnPointerMove, while drops and used items close them directly.
 */
#include "Src/Apparatus/Location29/ovLoc29Oven.h"

#include <algorithm>
#include <string_view>
#include <tinyxml2.h>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulProperty.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/Location29/ovIngredientLevel.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovAchievementEvents.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

// Cooking stages used beside kCookedStage. Only an item at kCombined may be dropped into the oven
// or open an empty place's door.
constexpr int kCombined = 1;
constexpr int kBurned = 3;

bool Loc29OvenContains(const L::IObject* zone, const Vector2& point)
{
  // A null zone or one of another type contains no point, so a place without a zone for the
  // current upgrade simply isn't hit.
  const auto* dummy = dynamic_cast<const L::CDummyObject*>(zone);
  return dummy && dummy->ContainsPoint(point);
}

// Same "IngredientUpgrade", "IngredientTypeID", "Dish", ingredient and
// "ObjectDepiction"; the condition is compared by the caller.
bool SameLayer(const L::IObject* a, const L::IObject* b, int restaurant)
{
  return GetPropertyIngredientUpgrade(a) == GetPropertyIngredientUpgrade(b) &&
         GetPropertyIngredientTypeID(a) == GetPropertyIngredientTypeID(b) &&
         Text(GetPropertyDish(a)) == Text(GetPropertyDish(b)) &&
         Text(GetPropertyIngredientLoc(a, restaurant)) == Text(GetPropertyIngredientLoc(b, restaurant));
}

// Either flag makes a layer count as shown, so hiding one for good means clearing both, as
// HidePictures does.
bool Shown(const SItemObject* record) { return record->visible || record->object->IsVisible(); }

void HidePictures(CItemNode* node)
{
  if (node)
    for (SItemObject* record : node->GetItemData().m_objects) {
      record->visible = false;
      record->object->SetVisible(false);
    }
}

} // namespace

void CLoc29Oven::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCooker::ParseEquipmentXML(element);
  // Sized after the base class has parsed the element. Until then the table is empty and ZoneOf
  // answers null for any place.
  m_lZonePerPlace.assign(size_t(m_iMaxPlaceCount), nullptr);
}

bool CLoc29Oven::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  const int type = object->GetTypeID();
  const int place = GetPropertyPlaceNR(object);
  const std::string_view part = Text(GetPropertyApparatusPart(object));
  if (type == L::OBJECT_DUMMY && place != -1 && part == "Input") {
    // Zones of all upgrade levels are collected here; RefreshPresentation later picks the ones
    // that apply.
    m_lDropZones.push_back(object);
    return false;
  }
  // A nested layout becomes the main visual of the drag node or of the nodes with its place
  // number, so the item nodes must exist before the layout is bound. The drag node may be null,
  // hence the test in the loop below.
  if (type == L::OBJECT_LAYOUT2D) {
    std::vector<CItemNode*> nodes;
    if (part == "DragableItem")
      nodes.push_back(m_pDragNode);
    else
      for (CItemNode* node : m_lPlaceNodes)
        if (node->m_iPlace == place)
          nodes.push_back(node);
    for (CItemNode* node : nodes)
      if (node) {
        node->GetItemData().m_pMainVisual = object;
        ShowSceneObjects(node->GetItemData(), object);
      }
    return false;
  }
  return CCooker::BindLayoutObject(object, kitchen);
}

void CLoc29Oven::UnbindLayout()
{
  m_lDropZones.clear();
  // The table keeps its size and loses only its pointers into the layout, so it can be filled
  // again without another parse.
  std::fill(m_lZonePerPlace.begin(), m_lZonePerPlace.end(), nullptr);
  CCooker::UnbindLayout();
}

L::IObject* CLoc29Oven::ZoneOf(int place) const
{
  return place >= 1 && place <= int(m_lZonePerPlace.size()) ? m_lZonePerPlace[size_t(place - 1)] : nullptr;
}

void CLoc29Oven::ShowNodeLayout(CItemNode* node, bool visible)
{
  if (L::IObject* layout = node ? node->GetItemData().m_pMainVisual : nullptr)
    layout->SetVisible(visible);
}

bool CLoc29Oven::OwnsOutput(const COutputItem* item) const
{
  return item && std::find(m_lOutputs.begin(), m_lOutputs.end(), item) != m_lOutputs.end();
}

void CLoc29Oven::ShowIdleParts()
{
  for (L::IObject* part : m_lUpgradeParts) {
    const int level = GetPropertyApparatusUpgrade(part);
    // Parts that name no place or no upgrade level aren't door or place pictures this method
    // decides on. Of the rest, Active parts are hidden at each level and Idle ones shown only at
    // the current level: at level 2, an Idle part of level 1 goes dark.
    if (GetPropertyPlaceNR(part) == -1 || level == -1)
      continue;
    const std::string_view state = Text(GetPropertyApparatusState(part));
    if (state == "Active")
      part->SetVisible(false);
    else if (state == "Idle")
      part->SetVisible(level == GetUpgradeLevel());
  }
}

void CLoc29Oven::RegisterSpineEvents()
{
  CApparatus::RegisterSpineEvents();
  Ulmara::CResourceBase* shader = FindResource("SaturateShader");
  for (CItemNode* node : m_lPlaceNodes)
    for (SItemObject* record : node->GetItemData().m_objects) {
      L::IObject* picture = record->object;
      // Update finds the value under this property name. If a picture already has the property,
      // registering again only resets the value instead of adding a second one.
      if (auto* value = dynamic_cast<L::CGenericProperty<float>*>(picture->FindProperty("ShaderParameter_Float")))
        value->SetValue(0.5f);
      else
        picture->GetProperties()->AddProperty(
            new L::CGenericProperty<float>("ShaderParameter_Float", L::PROP_FLOAT, 0.5f));
      if (shader)
        picture->SetShader(shader);
    }
  ShowIdleParts();
}

void CLoc29Oven::RefreshPresentation()
{
  CCooker::RefreshPresentation();
  for (CItemNode* node : m_lPlaceNodes) {
    HidePictures(node);
    // The node is freed along with its pictures, since an active place without visible layers
    // would still refuse a drop.
    node->m_bActive = false;
  }
  ShowIdleParts();
  HidePictures(m_pDragNode);
  if (m_pDragNode)
    m_pDragNode->m_bActive = false;
  // Assignments from an earlier upgrade are dropped first. At level 2, the level 2 zone of place 3
  // goes to index 2, while zones of other levels are ignored; hit tests therefore follow an
  // upgrade only once this has run.
  std::fill(m_lZonePerPlace.begin(), m_lZonePerPlace.end(), nullptr);
  for (L::IObject* zone : m_lDropZones) {
    const int place = GetPropertyPlaceNR(zone);
    if (GetPropertyApparatusUpgrade(zone) == GetUpgradeLevel() && place >= 1 && place <= int(m_lZonePerPlace.size()))
      m_lZonePerPlace[size_t(place - 1)] = zone;
  }
}

void CLoc29Oven::OnItemArrived(int place)
{
  CCooker::OnItemArrived(place);
  // The cake is back on its place, so the drag node's copy is hidden in both layout and layers;
  // otherwise the cake would be seen twice.
  ShowNodeLayout(m_pDragNode, false);
  HidePictures(m_pDragNode);
  ShowNodeLayout(FindPlaceNode(place), true);
}

void CLoc29Oven::OnItemUsed(int place)
{
  CCooker::OnItemUsed(place);
  ShowNodeLayout(m_pDragNode, false);
  HidePictures(m_pDragNode);
  HidePictures(FindPlaceNode(place));
  for (L::IObject* part : m_lUpgradeParts) {
    if (GetPropertyPlaceNR(part) != place || GetPropertyApparatusUpgrade(part) != GetUpgradeLevel())
      continue;
    const std::string_view state = Text(GetPropertyApparatusState(part));
    // The place returns to its empty look: Idle parts on, Active parts off. Parts in other states,
    // such as Burning, aren't touched here.
    if (state == "Active" || state == "Idle")
      part->SetVisible(state == "Idle");
  }
  // The cake taken out went elsewhere: its door shuts now, not at the next
  // pointer move, which in the frame of the drop came before it.
  if (!IsAutomaticModeOn())
    SetDoorState(COOKER_DOOR_CLOSED, place, true);
}

void CLoc29Oven::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  if (m_pDragNode)
    KeepDragLayoutAtHome(*m_pDragNode, m_pDragNode->GetItemData().m_pMainVisual);
  // Cooked cakes darken with their place's pulse.
  for (CItemNode* node : m_lPlaceNodes) {
    if (node->GetItemData().m_iCookStage != kCookedStage)
      continue;
    // Only visible layers take the pulse; the hidden variants keep the value they had.
    for (SItemObject* record : node->GetItemData().m_objects)
      if (record->visible)
        if (auto* value =
                dynamic_cast<L::CGenericProperty<float>*>(record->object->FindProperty("ShaderParameter_Float")))
          value->SetValue(node->m_fPulse);
  }
}

void CLoc29Oven::PlayIngredientSound(const CItemData& item, int kind) const
{
  if (item.m_held.empty() || !item.m_held.front().item || !m_pcLocationData)
    return;
  if (const CApparatusSounds* sounds = m_pcLocationData->GetApparatusSounds())
    sounds->Play(GetName(), kind, item.m_held.front().item->GetName(), -1);
}

bool CLoc29Oven::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  // Only an assembled cake from this oven's own outputs is accepted, and only while it is being
  // dragged; a baked one is refused here.
  if (!dragged || dragged->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED ||
      !OwnsOutput(dragged->GetItemData().m_pOutputItem) || dragged->GetItemData().m_iCookStage != kCombined)
    return false;
  const Vector2 at{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  for (CItemNode* place : m_lPlaceNodes) {
    // The place must be hit, shown, enabled and empty. Otherwise the next place is tried, so
    // overlapping zones can still offer a free one.
    if (!Loc29OvenContains(ZoneOf(place->m_iPlace), at) || !place->m_bShown || place->m_bActive || !place->m_bEnabled)
      continue;
    CItemData& item = place->GetItemData();
    // The data is copied before the pictures move, because MoveItemVisual sends its events with
    // the target's output item.
    dragged->GetItemData().CopyTo(item);
    MoveItemVisual(dragged, place, false);
    place->m_bActive = true;
    dragged->GetItemData().m_eNodeState = ITEM_NODE_USED;
    // OnPointerMove treats a takeable node as nothing carried, so the doors stop reacting to this
    // cake from here on.
    dragged->m_bTakeable = true;
    // Turns the layers into their "Raw" variants. It starts from the layers already shown, so it
    // has to follow MoveItemVisual.
    UpdatePlace(place, 0);
    item.m_eNodeState = ITEM_NODE_PLACED;
    // CopyTo took over the dragged item's data, so the place's state and cooking time are set
    // afresh for the new cake.
    item.m_fCookTime = 0.0f;
    SetDoorState(COOKER_DOOR_CLOSED, place->m_iPlace, true);
    ResetTakeMoneyOrder();
    PlayIngredientSound(item, APPARATUS_SOUND_STARTED);
    PlaySound(APPARATUS_SOUND_WORKING, false);
    return true;
  }
  return false;
}

bool CLoc29Oven::OnPointerMove(const Vector2& point, IItemNode* draggedBase)
{
  if (!m_bHasOven)
    return false;
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  bool carried = false;
  bool takenOut = false;
  Vector2 at = point;
  if (dragged && !dragged->m_bTakeable) {
    const CItemData& item = dragged->GetItemData();
    // An item this oven doesn't put out leaves the doors exactly as they are.
    if (!OwnsOutput(item.m_pOutputItem))
      return false;
    carried = true;
    const int state = item.m_eNodeState;
    // True only for this oven's own drag node, that is, for a cake lifted from one of its places
    // or on its way back there.
    takenOut = (state == ITEM_NODE_DRAGGED || state == ITEM_NODE_RETURNING) && dragged == m_pDragNode;
    // A returning item no longer follows the pointer, so the grab offset counts only while it is
    // dragged.
    if (state == ITEM_NODE_DRAGGED)
      at = {point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  }
  bool opened = false;
  for (CItemNode* place : m_lPlaceNodes) {
    if (!place->m_bShown || !place->m_bEnabled)
      continue;
    const int number = place->m_iPlace;
    const bool hit = Loc29OvenContains(ZoneOf(number), at);
    if (carried && takenOut) {
      // While a cake is out, its own place's door is held open and the other doors are left alone.
      if (number == m_pDragNode->m_iPlace)
        SetDoorState(COOKER_DOOR_OPEN, number, true);
      continue;
    }
    if (carried && hit && !place->m_bActive) {
      // Only an assembled cake opens a door; a baked one leaves them be.
      if (dragged->GetItemData().m_iCookStage == kCombined) {
        // Just one door opens per move. If the zones of places 1 and 2 overlap under the cake,
        // place 1 opens and place 2 is told to close.
        SetDoorState(opened ? COOKER_DOOR_CLOSED : COOKER_DOOR_OPEN, number, true);
        opened = true;
      }
      continue;
    }
    const int stage = place->GetItemData().m_iCookStage;
    // A finished cake keeps its door half open as a sign that it can be taken. A mouse over it
    // opens the door fully, unless another door opened in this pass; without a mouse pointer it
    // stays half open.
    if (place->m_bActive && (stage == kCookedStage || stage == kBurned)) {
      const bool full = g_bMousePointer && hit && !opened;
      SetDoorState(full ? COOKER_DOOR_OPEN : COOKER_DOOR_HALF_OPEN, number, true);
      opened = opened || full;
    } else {
      // Reached by empty places that aren't hit and by places still baking.
      SetDoorState(COOKER_DOOR_CLOSED, number, true);
    }
  }
  return false;
}

int CLoc29Oven::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // The repair button comes first, so a press on it can't also pick up a cake behind it.
  if (PressRepairButton(point))
    return kTapUsed;
  for (CItemNode* node : m_lPlaceNodes) {
    const bool hit = node->HitTestObjects(point);
    // An item at stage 0 can't be taken out, nor can one whose node is inactive or already
    // takeable.
    if (hit && node->GetItemData().m_iCookStage != 0 && node->m_bShown && node->m_bActive && !node->m_bTakeable &&
        node->m_bEnabled) {
      StartDragItem(node, point, dragSlot);
      return kTapDragStarted;
    }
    // Remembers the place even though nothing was lifted from it; the loop goes on, as a later
    // place may hold a cake under the same point.
    if (node->m_bShown && hit && node->m_bEnabled)
      m_iLastTappedPlace = node->m_iPlace;
  }
  if (HitTest(point) && m_bEnabled) {
    // No cake was lifted, but the tap hit the oven itself: the task manager is told first, and the
    // result of the load attempt answers the tap.
    if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
      tasks->OnApparatusUsed(GetName());
    return LoadItem(nullptr);
  }
  return kTapNotHandled;
}

void CLoc29Oven::TakeItem(CItemNode* place)
{
  // The layers are read from the place's pictures, so they move while the place still holds the
  // cake; marking it taken comes last.
  MoveItemVisual(place, m_pDragNode, true);
  m_pDragNode->GetItemData().CopyEffectsFrom(place->GetItemData());
  MarkPlaceTaken(place);
}

// Hands over the look of a cake, not its data, which callers copy themselves. The source's layout
// is hidden but its layer flags stay, while the target's flags are rebuilt from them.
void CLoc29Oven::MoveItemVisual(CItemNode* source, CItemNode* target, bool reposition)
{
  CItemData& from = source->GetItemData();
  CItemData& to = target->GetItemData();
  ShowNodeLayout(target, true);
  ShowNodeLayout(source, false);
  SendApparatusEvent(EUserEventType::Placed, to.m_pOutputItem, target->m_iPlace);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, to.m_pOutputItem, target->m_iPlace);
  target->m_bTakeable = false;
  to.m_iCurrentIngredientIndex = from.m_iCurrentIngredientIndex;
  // Used when a cake is lifted: the drag layout starts exactly where the place's layout lies, and
  // that becomes its home to return to. A drop into the oven skips this, so the place's layout
  // keeps its own position.
  if (reposition && from.m_pMainVisual && to.m_pMainVisual) {
    to.m_pMainVisual->SetOffset(from.m_pMainVisual->GetOffset());
    to.m_pMainVisual->UpdateTransform();
    target->m_home = target->m_current = from.m_pMainVisual->GetOffset();
  }
  // The target shows the source's layers, each on its first matching picture.
  const int restaurant = GetLocationNr();
  for (SItemObject* record : to.m_objects)
    record->visible = false;
  for (const SItemObject* shown : from.m_objects) {
    if (!Shown(shown))
      continue;
    // The condition has to agree as well, so a cooked layer turns on only a cooked picture. A
    // layer that has no counterpart in the target isn't shown there.
    for (SItemObject* record : to.m_objects)
      if (SameLayer(shown->object, record->object, restaurant) &&
          Text(GetPropertyIngredientCondition(shown->object)) == Text(GetPropertyIngredientCondition(record->object)) &&
          Text(GetPropertyObjectDepiction(shown->object)) == Text(GetPropertyObjectDepiction(record->object))) {
        record->visible = true;
        break;
      }
  }
}

void CLoc29Oven::StopActiveEffects(int place)
{
  const int baseLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  for (const L::IObject* effect : m_lActiveEffects) {
    const int level = GetPropertyApparatusUpgrade(effect);
    const int ingredient = GetPropertyIngredientUpgrade(effect);
    const int number = GetPropertyPlaceNR(effect);
    // A value of -1 means the effect isn't tied to that key. At oven level 3, base level 2 and
    // place 1, an effect with (-1, 2, 1) stops, while one with (3, 1, 1) runs on because its
    // ingredient level differs.
    if ((level == -1 || level == GetUpgradeLevel()) && (ingredient == -1 || ingredient == baseLevel) &&
        (number == -1 || number == place))
      if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(effect))
        StopEmitter(emitter);
  }
}

void CLoc29Oven::OnPlacePickedUp(int place)
{
  for (SCookerStatePart& part : m_lStateParts) {
    if (GetPropertyPlaceNR(part.object) != place)
      continue;
    // A part that is already done keeps its phase; any other falls back to idle and silences the
    // finished sound.
    if (part.phase != COOKER_PART_DONE) {
      part.phase = COOKER_PART_IDLE;
      StopSound(APPARATUS_SOUND_FINISHED_IDLE, false);
    }
    InterruptPartEffect(part.object);
  }
  if (CItemNode* node = FindPlaceNode(place))
    PlayIngredientSound(node->GetItemData(), APPARATUS_SOUND_OBJ_PICKED_UP);
  // Effects without a place number are shared, so taking a cake from one place interrupts them for
  // the others too.
  for (const L::IObject* effect : m_lFinishedEffects)
    if (const int number = GetPropertyPlaceNR(effect); number == -1 || number == place)
      InterruptPartEffect(effect);
  StopActiveEmitters(place);
  for (const L::IObject* effect : m_lActiveEffects)
    if (const int number = GetPropertyPlaceNR(effect); number == -1 || number == place)
      InterruptPartEffect(effect);
}

void CLoc29Oven::ShowPlaceIndicator(int place)
{
  CCooker::ShowPlaceIndicator(place);
  // The place's Idle parts give way once the base class has shown its indicator; OnItemUsed brings
  // them back when the place is emptied.
  for (L::IObject* part : m_lUpgradeParts)
    if (GetPropertyPlaceNR(part) == place && GetPropertyApparatusUpgrade(part) == GetUpgradeLevel() &&
        Text(GetPropertyApparatusState(part)) == "Idle")
      part->SetVisible(false);
}

void CLoc29Oven::UpdatePlace(CItemNode* node, int stage)
{
  CItemData& item = node->GetItemData();
  const int place = node->m_iPlace;
  // Effects of the former stage are interrupted before those of the new one are chosen, so the two
  // don't run together.
  item.InterruptEffects();
  item.UpdateConditionEffects(stage, true);
  // Selects parts that have a state and belong either to this place or, with -1, to no particular
  // one. Parts without a state are never switched by the stage.
  auto ownParts = [place](const L::IObject* part) {
    const int number = GetPropertyPlaceNR(part);
    return !Text(GetPropertyApparatusState(part)).empty() && (number == -1 || number == place);
  };
  if (stage == kCookedStage) {
    PlaySound(APPARATUS_SOUND_FINISHED, true);
    StopSound(APPARATUS_SOUND_WORKING, false);
    // This sound goes on after the baking sound has ended, until the cake burns or OnPlacePickedUp
    // stops it.
    PlaySound(APPARATUS_SOUND_FINISHED_IDLE, false);
    StartFinishedEmitters(place);
    TintPlace(place, kCookedStage);
    StopActiveEffects(place);
    ShowConditionVariant(node, "Cooked");
  } else if (stage == kBurned) {
    if (IAchievementManager* achievements = m_pcGameData ? m_pcGameData->GetAchievementsMan() : nullptr)
      achievements->OnGameEvent(int(EAchievementEvent::DishBurned));
    PlaySound(APPARATUS_SOUND_BURNED, true);
    StopSound(APPARATUS_SOUND_FINISHED_IDLE, false);
    for (L::IObject* part : m_lUpgradeParts) {
      if (!ownParts(part))
        continue;
      const std::string_view state = Text(GetPropertyApparatusState(part));
      const bool sprite = part->GetTypeID() == L::OBJECT_SPRITE2D;
      // Hides sprites marked Idle and non-sprites marked Active and shows the other parts, Burning
      // ones included. An Active sprite thus stays visible on a burned place.
      part->SetVisible(!((!sprite && state == "Active") || (sprite && state == "Idle")));
    }
    StopActiveEmitters(place);
    StartPlaceEmitters(place);
    ShowBurnedLayer(node);
  } else if (stage == 0) {
    // A fresh cake shows all of the place's parts with a state except the Burning ones, which
    // undoes what an earlier burned cake left on.
    for (L::IObject* part : m_lUpgradeParts)
      if (ownParts(part))
        part->SetVisible(Text(GetPropertyApparatusState(part)) != "Burning");
    StartActiveEmitters(place, false);
    for (const L::IObject* effect : m_lFinishedEffects)
      if (const int number = GetPropertyPlaceNR(effect); number == -1 || number == place)
        InterruptPartEffect(effect);
    TintPlace(place, 0);
    ShowConditionVariant(node, "Raw");
  } else {
    // The remaining stages use the pictures that name no condition.
    ShowConditionVariant(node, "");
  }
}

void CLoc29Oven::ShowConditionVariant(CItemNode* node, const char* condition)
{
  CItemData& item = node->GetItemData();
  const int restaurant = GetLocationNr();
  // The shown layers are gathered before any variant is turned on. Doing both in one pass over the
  // same list could take a newly shown variant for one of the old layers.
  std::vector<const SItemObject*> shown;
  for (SItemObject* record : item.m_objects)
    if (Shown(record)) {
      shown.push_back(record);
      record->visible = false;
      record->object->SetVisible(false);
    }
  // For example, a visible jam layer marked "Raw" goes dark and its "Cooked" picture comes on. A
  // layer without a variant for the condition stays hidden.
  for (const SItemObject* old : shown)
    for (SItemObject* record : item.m_objects)
      if (SameLayer(old->object, record->object, restaurant) &&
          Text(GetPropertyIngredientCondition(record->object)) == condition) {
        record->visible = true;
        break;
      }
}

void CLoc29Oven::ShowBurnedLayer(CItemNode* node)
{
  CItemData& item = node->GetItemData();
  int top = -1;
  std::string_view depiction;
  for (const SItemObject* record : item.m_objects)
    if (Shown(record)) {
      // Finds the highest type number among the visible layers: with 1, 2 and 4 shown, top is 4.
      // The loop must finish before the next one, which hides the very pictures it reads.
      top = std::max(top, GetPropertyIngredientTypeID(record->object));
      depiction = Text(GetPropertyObjectDepiction(record->object));
    }
  const int restaurant = GetLocationNr();
  for (SItemObject* record : item.m_objects) {
    L::IObject* picture = record->object;
    picture->SetVisible(false);
    // The whole stack gives way to the "Burned" picture of the top layer, and only at the level
    // its ingredient has now. The pictures themselves are hidden above, so just the record's flag
    // marks the layer as shown.
    record->visible = Text(GetPropertyIngredientCondition(picture)) == "Burned" &&
                      GetPropertyIngredientTypeID(picture) == top &&
                      Text(GetPropertyObjectDepiction(picture)) == depiction &&
                      IsIngredientAtLevel(m_pcLocationData, GetPropertyIngredientLoc(picture, restaurant),
                                          GetPropertyIngredientUpgrade(picture));
  }
}

bool CLoc29Oven::HoldsPictureResources(const L::IObject* picture) const
{
  const int level = GetPropertyIngredientUpgrade(picture);
  // A dish picture follows the base ingredient's level, and without a base ingredient it isn't
  // held at all. Other pictures follow their own ingredient.
  if (!Text(GetPropertyDish(picture)).empty())
    return m_pcBaseIngredient && level == m_pcBaseIngredient->GetUpgradeLevel();
  return IsIngredientAtLevel(m_pcLocationData, GetPropertyIngredientLoc(picture, GetLocationNr()), level);
}

template <class Visit>
void CLoc29Oven::ForResourceObjects(Visit visit) const
{
  const int baseLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  for (const auto* list : {&m_lDoorObjects, &m_lUpgradeParts, &m_lTableIngredientParts})
    for (const L::IObject* part : *list) {
      const int level = GetPropertyApparatusUpgrade(part);
      const int ingredient = GetPropertyIngredientUpgrade(part);
      // As with the effects, -1 fits any level, so parts common to all upgrades are always
      // included.
      if ((level == -1 || level == GetUpgradeLevel()) && (ingredient == -1 || ingredient == baseLevel))
        visit(part);
    }
  for (const CItemNode* node : m_lPlaceNodes)
    for (const SItemObject* record : node->m_pItemData->m_objects)
      if (HoldsPictureResources(record->object))
        visit(record->object);
}

void CLoc29Oven::AcquireResources()
{
  // Requests and releases run through the same selection, so an upgrade or ingredient level that
  // changes in between would make them cover different objects. Release before changing a level
  // and acquire afterwards.
  if (AcquireGuarded())
    ForResourceObjects(RequestLayoutPart);
}

void CLoc29Oven::ReleaseResources()
{
  if (ReleaseGuarded())
    ForResourceObjects(ReleaseLayoutPart);
}

} // namespace Ovenfly
