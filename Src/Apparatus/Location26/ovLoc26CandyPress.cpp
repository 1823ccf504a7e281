/*
 * Runs the candy presses: ingredients dropped on a place start its work, and the finished candy is
 * dragged off with the single drag node. OnPointerUp fills either a place or, while a finished
 * candy still lies there, that place's preorder node; StartPlace sets the place going, UpdatePlace
 * turns the held items into a dish at stage 2, and OnTap leads through StartDragItem and TakeItem
 * to the drag. Once the candy is used, OnPlaceEmptied clears the place and moves the preorder in.
 * Places, preorder nodes, animations, effects and pictures are tied together by the place number,
 * which starts at 1, and layout parts also by upgrade level.
 */
#include "Src/Apparatus/Location26/ovLoc26CandyPress.h"

#include <algorithm>
#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovDishLayoutDelegate.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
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

// The same counter CountCandy uses for finished chocolate bars, so the two values have to stay
// equal.
constexpr int kChocolateWord = 1344;

void ReadText(const tinyxml2::XMLElement* element, const char* name, std::string& out)
{
  // A missing attribute leaves the text as it was. The play methods treat an empty name as no such
  // animation.
  if (const char* value = element->Attribute(name))
    out = value;
}

// Plays once on the track; with step, shows its first frame at once.
void PlayOnTrack(Ulmara::CSpineAnimation* animation, const std::string& name, int track, bool step)
{
  animation->SetAnimation(name.c_str(), false, track);
  if (step)
    animation->Update(kPoseStep);
}

} // namespace

CLoc26CandyPress::CLoc26CandyPress(const char* name, const char* nameId, int kind, CGameData* gameData,
                                   Ulmara::CEventDispatcher* dispatcher)
    : CCooker(name, nameId, kind, gameData, dispatcher)
{
  SetCookingFrozen(true);
  // One press listens for all: if each press subscribed, a single recycled bar would be counted
  // several times.
  if (m_pcDispatcher && m_szName == "ChocolateBarPress") {
    m_pcDispatcher->AddHandler(this, int(EUserEventType::ItemRecycled));
    m_bSubscribed = true;
  }
}

CLoc26CandyPress::~CLoc26CandyPress()
{
  // Removed only if it was added, since the dispatcher may be null or the press a different one.
  // The dispatcher has to outlive a subscribed press.
  if (m_bSubscribed)
    m_pcDispatcher->RemoveHandler(this);
}

void CLoc26CandyPress::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCooker::ParseEquipmentXML(element);
  if (const tinyxml2::XMLElement* names = element->FirstChildElement("AnimationsNames")) {
    ReadText(names, "Working", m_strWorkingAnimation);
    ReadText(names, "Idle", m_strIdleAnimation);
    ReadText(names, "BaseIngredient", m_strBaseIngredientAnimation);
    ReadText(names, "AddApparatus", m_strAddApparatusAnimation);
    ReadText(names, "GreenLight", m_strGreenLightAnimation);
    ReadText(names, "RedLight", m_strRedLightAnimation);
    m_bIngredientLvlForWorkingUsed = names->BoolAttribute("IngredientLvlForWorkingUsed") ? 1 : 0;
  }
  auto* location = dynamic_cast<CLocationData*>(m_pcLocationData);
  const tinyxml2::XMLElement* outputs = element->FirstChildElement("Output");
  for (const tinyxml2::XMLElement* e = outputs ? outputs->FirstChildElement("OutputItem") : nullptr; e;
       e = e->NextSiblingElement("OutputItem")) {
    CDish* dish = location && e->Attribute("Dish") ? location->FindDish(e->Attribute("Dish")) : nullptr;
    if (!dish)
      continue;
    // Makes this press the dish's producer, which lets GetDishLevel take the level from the
    // press's base ingredient.
    dish->m_pProducer = this;
    // Maps a dish to the one it becomes in the hand. A target the location does not know is left
    // out, and the dish is then dragged unchanged.
    if (const char* converted = e->Attribute("OnDragConvertsTo"))
      if (CDish* target = location->FindDish(converted))
        m_mapDragConversions[dish] = target;
  }
}

// Sorts the press's own layout parts into lists and leaves the rest to CCooker. Nothing is
// filtered by level here; the lists hold the parts of all levels, and the level is compared at
// each use, so an upgrade needs no new binding.
bool CLoc26CandyPress::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const char* part = GetPropertyApparatusPart(object);
  switch (object->GetTypeID()) {
  case L::OBJECT_DUMMY:
    if (Is(part, "SelectionZone")) {
      m_selectionZones.Add(*object);
      return false;
    }
    break;
  case L::OBJECT_SPRITE2D:
    if (Is(part, "DragableItem")) {
      // The drag node has to exist before its pictures are bound. Without it they are still listed
      // for resources, but the node never shows them.
      if (m_pDragNode) {
        CItemData& item = m_pDragNode->GetItemData();
        item.m_bHasDraggablePart = true;
        item.m_pOutputObject = object;
        object->SetVisible(false);
        item.ShowIngredientObject(object);
        // Done for the first drag picture only, so the node's render function is hooked into the
        // layout once. The list must therefore be appended to after this check.
        if (m_vecDragPictures.empty() && kitchen)
          AttachSubstituteDelegate(kitchen, object, m_pDragNode->GetRenderFunction());
      }
      m_vecDragPictures.push_back(object);
      return false;
    }
    if (Is(part, "Output")) {
      m_vecOutputPictures.push_back(object);
      return false;
    }
    break;
  case L::OBJECT_EFFECT:
    m_vecEffects.push_back(object);
    return false;
  case L::OBJECT_SPINEANIM: {
    auto record = std::make_unique<SPressAnimation>();
    record->object = object;
    record->place = GetPropertyPlaceNR(object);
    record->level = GetPropertyApparatusUpgrade(object);
    m_vecPressAnimations.push_back(std::move(record));
    return false;
  }
  default:
    break;
  }
  return CCooker::BindLayoutObject(object, kitchen);
}

// Drops the pointers into the layout before CCooker unbinds. The list of requested objects is
// cleared without releasing them, so ReleaseResources has to run first.
void CLoc26CandyPress::UnbindLayout()
{
  m_vecPressAnimations.clear();
  m_vecOutputPictures.clear();
  m_vecEffects.clear();
  m_vecDragPictures.clear();
  m_vecAcquiredObjects.clear();
  m_selectionZones.m_zones.clear();
  CCooker::UnbindLayout();
}

void CLoc26CandyPress::CreateItemNodes()
{
  CCooker::CreateItemNodes();
  const int shown = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  // Nodes are made for the largest possible place count, and the current upgrade only decides
  // which are shown. With 3 places at most and 2 in the upgrade, places 1 and 2 are shown and 3 is
  // hidden.
  for (int i = 0; i < m_iMaxPlaceCount; ++i) {
    const std::string name = "Cooker_" + std::to_string(i + 1) + "_preorder";
    auto node = std::make_unique<CItemNode>(name.c_str(), this, false);
    node->m_iPlace = i + 1;
    node->m_bShown = i < shown;
    if (m_pcBaseIngredient)
      node->GetItemData().SetOutputItem(m_pcBaseIngredient, true);
    m_vecPreorderNodes.push_back(std::move(node));
  }
}

// Calls CApparatus directly, so no CCooker step runs in between, and registers the press itself as
// the delegate that later receives LayoutDish.
void CLoc26CandyPress::RegisterSpineEvents()
{
  CApparatus::RegisterSpineEvents();
  RegisterDishLayoutDelegate(*this, *this);
}

// Null when the layout has no animation for the place at the current level; callers check for that
// and go on without one.
CLoc26CandyPress::SPressAnimation* CLoc26CandyPress::FindPressAnimation(int place)
{
  for (const auto& record : m_vecPressAnimations)
    if (record->place == place && record->level == GetUpgradeLevel())
      return record.get();
  return nullptr;
}

CItemNode* CLoc26CandyPress::FindPreorderNode(int place) const
{
  for (const auto& node : m_vecPreorderNodes)
    if (node->GetPlaceNumber() == place)
      return node.get();
  return nullptr;
}

// With a base ingredient its level holds for every place. Otherwise the place must hold exactly
// one item; an empty place or several items give -1.
int CLoc26CandyPress::PlaceIngredientLevel(int place) const
{
  if (m_pcBaseIngredient)
    return m_pcBaseIngredient->GetUpgradeLevel();
  CItemNode* node = FindPlaceNode(place);
  const auto* held = node ? &node->GetItemData().m_held : nullptr;
  if (held && held->size() == 1 && held->front().item)
    return held->front().item->GetUpgradeLevel();
  return -1;
}

// The numbers are handed over in a fixed order: place, press level, then ingredient level. Place 2
// of a level 1 press with a level 3 ingredient gives 2, 1, 3, or just 2, 1 without the ingredient.
std::string CLoc26CandyPress::AnimationName(const std::string& format, int place, bool withIngredient) const
{
  // Content texts: only integer conversions are filled.
  if (withIngredient)
    return FormatNumbers(format.c_str(), {place, GetUpgradeLevel(), PlaceIngredientLevel(place)});
  return FormatNumbers(format.c_str(), {place, GetUpgradeLevel()});
}

void CLoc26CandyPress::PlayAddApparatusAnimation(int place)
{
  SPressAnimation* press = FindPressAnimation(place);
  Ulmara::CSpineAnimation* animation = press ? AnimationOf(press->object) : nullptr;
  if (!animation || m_strAddApparatusAnimation.empty())
    return;
  // Track 0 carries the press's own look, track 1 its idle, filling and working motion, track 2
  // the lights. Going back to the setup pose undoes what the other tracks have posed, so this has
  // to come before the idle and light animations.
  animation->ClearAnimationTrack(0);
  animation->SetToSetupPose();
  PlayOnTrack(animation, AnimationName(m_strAddApparatusAnimation, place, false), 0, true);
}

void CLoc26CandyPress::PlayBaseIngredientAnimation(int place)
{
  SPressAnimation* press = FindPressAnimation(place);
  Ulmara::CSpineAnimation* animation = press ? AnimationOf(press->object) : nullptr;
  if (animation && !m_strBaseIngredientAnimation.empty())
    PlayOnTrack(animation, AnimationName(m_strBaseIngredientAnimation, place, false), 1, false);
}

void CLoc26CandyPress::PlayIdleAnimation(int place)
{
  SPressAnimation* press = FindPressAnimation(place);
  Ulmara::CSpineAnimation* animation = press ? AnimationOf(press->object) : nullptr;
  if (!animation)
    return;
  // A press without an idle animation rests in its setup pose; clearing track 1 keeps the last
  // working motion from going on.
  if (m_strIdleAnimation.empty()) {
    animation->ClearAnimationTrack(1);
    animation->SetToSetupPose();
    return;
  }
  PlayOnTrack(animation, AnimationName(m_strIdleAnimation, place, false), 1, true);
}

void CLoc26CandyPress::PlayWorkingAnimation(int place)
{
  SPressAnimation* press = FindPressAnimation(place);
  Ulmara::CSpineAnimation* animation = press ? AnimationOf(press->object) : nullptr;
  if (!animation || m_strWorkingAnimation.empty())
    return;
  // Uses track 1 like the idle animation and so replaces it, while the light on track 2 keeps its
  // own animation.
  const std::string name = AnimationName(m_strWorkingAnimation, place, m_bIngredientLvlForWorkingUsed != 0);
  PlayOnTrack(animation, name, 1, false);
  // A shortened work ends with its animation.
  const float length = animation->GetAnimationDuration(name.c_str());
  // Skips the start of the animation: with a length of 3 seconds and work shortened to 2 it begins
  // at 1, and both end together. A shorter animation plays from its beginning.
  if (m_bDurationOverride && length > m_fDurationOverride)
    animation->SetTrackTime(1, length - m_fDurationOverride);
}

void CLoc26CandyPress::PlayLightAnimation(int place, const std::string& format)
{
  SPressAnimation* press = FindPressAnimation(place);
  Ulmara::CSpineAnimation* animation = press ? AnimationOf(press->object) : nullptr;
  if (animation && !format.empty())
    PlayOnTrack(animation, AnimationName(format, place, false), 2, true);
}

// Also forgets the place's finishing mark; if it stayed, the next candy on that place would get no
// "Finishing" effects.
void CLoc26CandyPress::EmptyNode(CItemNode& node)
{
  ClearPlace(node);
  std::erase(m_vecFinishingPlaces, node.GetPlaceNumber());
}

// A null state means the effects of any state. Hiding interrupts the effect first and then makes
// it invisible, which also stops Update from advancing it.
void CLoc26CandyPress::ShowPlaceEffects(int place, const char* state, bool visible)
{
  for (IObject* effect : m_vecEffects) {
    if (GetPropertyPlaceNR(effect) != place || !IsPartOfLevel(effect, GetUpgradeLevel()))
      continue;
    if (state && !Is(GetPropertyApparatusState(effect), state))
      continue;
    if (visible) {
      StartPartEffect(effect, true);
    } else {
      InterruptPartEffect(effect);
      effect->SetVisible(false);
    }
  }
}

void CLoc26CandyPress::RefreshPresentation()
{
  CCooker::RefreshPresentation();
  const int places = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  for (const auto& press : m_vecPressAnimations) {
    // A press held still for a waiting preorder must move again, because the preorders are emptied
    // below.
    press->paused = false;
    press->object->SetVisible(press->place >= 1 && press->place <= places && press->level == GetUpgradeLevel());
  }
  for (int place = 1; place <= places; ++place) {
    // The order matters: the first call resets the whole pose, and the idle and green light
    // animations are then laid over it.
    PlayAddApparatusAnimation(place);
    PlayIdleAnimation(place);
    PlayLightAnimation(place, m_strGreenLightAnimation);
  }
  for (IObject* picture : m_vecOutputPictures)
    picture->SetVisible(false);
  for (IObject* effect : m_vecEffects) {
    InterruptPartEffect(effect);
    effect->SetVisible(false);
  }
  EmptyShownPlaces();
  if (m_pDragNode)
    for (SItemObject* picture : m_pDragNode->GetItemData().m_objects)
      picture->visible = false;
}

void CLoc26CandyPress::ResetForLevel()
{
  CCooker::ResetForLevel();
  // A replay or a fast start resets the level after the presentation.
  EmptyShownPlaces();
}

// Empties the preorders along with the places, otherwise a waiting order would move into the fresh
// level. Places beyond the upgrade's count are left alone.
void CLoc26CandyPress::EmptyShownPlaces()
{
  const int places = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  for (CItemNode* place : m_lPlaceNodes)
    if (place->GetPlaceNumber() <= places)
      EmptyNode(*place);
  for (const auto& preorder : m_vecPreorderNodes)
    if (preorder->GetPlaceNumber() <= places)
      EmptyNode(*preorder);
}

void CLoc26CandyPress::AcquireResources()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded())
    return;
  CCooker::AcquireResources();
  if (!m_vecAcquiredObjects.empty())
    return; // already held: the counts stay balanced
  // Each request is noted, so ReleaseResources gives back exactly these objects even if the level
  // has changed in the meantime.
  auto request = [this](IObject* object) {
    RequestLayoutPart(object);
    m_vecAcquiredObjects.push_back(object);
  };
  const int level = GetUpgradeLevel();
  for (const auto& press : m_vecPressAnimations)
    if (press->level == level)
      request(press->object);
  for (IObject* effect : m_vecEffects)
    if (IsPartOfLevel(effect, level))
      request(effect);
  for (IObject* picture : m_vecOutputPictures) {
    picture->SetVisible(false);
    if (IsPartOfLevel(picture, level))
      request(picture);
  }
  for (IObject* picture : m_vecDragPictures) {
    picture->SetVisible(false);
    // Drag pictures follow the level of the candy or ingredient they show, not that of the press,
    // hence the different test.
    if (IsCandyPictureOfCurrentLevel(picture))
      request(picture);
  }
}

void CLoc26CandyPress::ReleaseResources()
{
  CCooker::ReleaseResources();
  for (IObject* object : m_vecAcquiredObjects)
    ReleaseLayoutPart(object);
  // Emptying the list is also what allows the next AcquireResources to request again. After an
  // upgrade the old parts have to be released before the new ones are acquired.
  m_vecAcquiredObjects.clear();
}

bool CLoc26CandyPress::InZone(const Vector2& point, int place) const
{
  return m_selectionZones.ContainsPoint(point, place, GetUpgradeLevel());
}

// Moves the doors to follow the pointer and always returns false, so the movement is never
// reported as handled. A press without door objects has nothing to do here.
bool CLoc26CandyPress::OnPointerMove(const Vector2& point, IItemNode* draggedBase)
{
  if (m_lDoorObjects.empty())
    return false;
  CItemNode* dragged = AsItemNode(draggedBase);
  const CItemData* carried = dragged && !dragged->m_bTakeable ? &dragged->GetItemData() : nullptr;
  // Something carried that is neither an output of this press nor its base ingredient leaves the
  // doors as they are.
  if (carried && std::find(m_lOutputs.begin(), m_lOutputs.end(), carried->m_pOutputItem) == m_lOutputs.end() &&
      carried->m_pOutputItem != m_pcBaseIngredient)
    return false;
  // True for an item dragged from, or returning to, any apparatus of the cooker kind. The door of
  // the drag node's place then stays open until the item is back or used.
  const bool fromCooker = carried &&
                          (carried->m_eNodeState == ITEM_NODE_DRAGGED || carried->m_eNodeState == ITEM_NODE_RETURNING) &&
                          dragged->GetOwner() && dragged->GetOwner()->m_iKind == int(EApparatusKind::Cooker);
  bool opened = false;
  for (CItemNode* place : m_lPlaceNodes) {
    if (!place->m_bShown || !place->m_bEnabled)
      continue;
    const int number = place->GetPlaceNumber();
    const bool hovered = InZone(point, number);
    if (fromCooker) {
      if (m_pDragNode && number == m_pDragNode->GetPlaceNumber())
        SetDoorState(COOKER_DOOR_OPEN, number, true);
    } else if (carried) {
      // Only the first free place under the pointer opens, even where zones overlap.
      if (hovered && !place->m_bActive && !opened) {
        SetDoorState(COOKER_DOOR_OPEN, number, true);
        opened = true;
      }
    } else {
      const int stage = place->GetItemData().m_iCookStage;
      if (!place->m_bActive || (stage != 2 && stage != 3)) {
        SetDoorState(COOKER_DOOR_CLOSED, number, true);
      } else {
        // Hovering opens a finished place only with a mouse pointer; without one the door stays
        // half open as the sign that the candy can be taken.
        const bool open = g_bMousePointer && hovered && !opened;
        SetDoorState(open ? COOKER_DOOR_OPEN : COOKER_DOOR_HALF_OPEN, number, true);
        opened |= open;
      }
    }
  }
  return false;
}

// Adds the items one at a time and refreshes outputs and accepted items after each, because what
// fits next depends on what is already held. The target must be empty if it is to end up with the
// dragged items alone.
void CLoc26CandyPress::TakeIngredients(CItemData& target, const CItemData& dragged)
{
  target.m_pOutputItem = dragged.m_pOutputItem;
  for (const SItemRecord& record : dragged.m_held) {
    target.AddItem(record);
    FillItemOutputs(target);
    target.UpdateAcceptedItems();
  }
}

bool CLoc26CandyPress::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  CItemNode* dragged = AsItemNode(draggedBase);
  if (!dragged)
    return false;
  CItemData& carried = dragged->GetItemData();
  // Only uncooked goods in the hand may be dropped here; a finished candy has another cook stage
  // and is turned away.
  if (carried.m_eNodeState != ITEM_NODE_DRAGGED || carried.m_iCookStage != 0)
    return false;
  for (CItemNode* place : m_lPlaceNodes) {
    const int number = place->GetPlaceNumber();
    if (!place->m_bShown || !place->m_bEnabled || !InZone(point, number))
      continue;
    CItemData& item = place->GetItemData();
    CItemNode* target = nullptr;
    // An unfinished place takes the item itself. If a finished candy still lies there, the drop
    // goes to the preorder node, which has its own rules on what it accepts, and waits until the
    // place is emptied.
    if (item.m_iCookStage == 0 && item.GetStackLevel(carried).accepted)
      target = place;
    else if (item.m_iCookStage == 2)
      if (CItemNode* preorder = FindPreorderNode(number); preorder && preorder->GetItemData().GetStackLevel(carried).accepted)
        target = preorder;
    // A place that refuses the item does not end the search, so an overlapping zone further on may
    // still take it.
    if (!target)
      continue;
    const bool preorderDrop = target != place;
    const COutputItem* droppedItem = carried.m_pOutputItem;
    // The press wears the skin named after the dropped ingredient, set before any animation starts
    // so that the first frame already shows it. Other outputs leave the skin unchanged.
    if (droppedItem && droppedItem->m_eOutput == COutputItem::OUTPUT_INGREDIENT)
      if (SPressAnimation* press = FindPressAnimation(number))
        if (Ulmara::CSpineAnimation* animation = AnimationOf(press->object))
          animation->SetSkin(droppedItem->GetName());
    CItemData& into = target->GetItemData();
    TakeIngredients(into, carried);
    if (!preorderDrop)
      place->m_bActive = true;
    // Marks the item as used up and its node as takeable again, which keeps a second drop and the
    // door logic from treating it as still in the hand.
    carried.m_eNodeState = ITEM_NODE_USED;
    dragged->m_bTakeable = true;
    UpdatePlace(target, 0);
    ResetTakeMoneyOrder();
    const char* outputName = into.m_pOutputItem ? into.m_pOutputItem->GetName() : "";
    // The base ingredient only fills the press and reports the placing. Any other ingredient sets
    // the work going.
    if (droppedItem && droppedItem == m_pcBaseIngredient) {
      PlayBaseIngredientAnimation(number);
      SendApparatusEvent(EUserEventType::Placed, outputName, number);
    } else {
      PlayWorkingAnimation(number);
      if (!preorderDrop) {
        // Leaves before the drop sound below, since StartPlace plays the starting and working
        // sounds itself.
        StartPlace(place, false);
        return true;
      }
      if (SPressAnimation* press = FindPressAnimation(number)) {
        if (Ulmara::CSpineAnimation* animation = AnimationOf(press->object))
          animation->Update(kPoseStep);
        // The finished candy is still in the press, so the working animation is posed at its start
        // and held there. OnPlaceEmptied lets it run on.
        press->paused = true;
      }
    }
    if (CApparatus* owner = dragged->GetOwner())
      owner->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
    return true;
  }
  return false;
}

// Needs a place that already has its ingredients. With holds the place is also marked active,
// which a direct drop has done before the call but a preorder moving in has not.
void CLoc26CandyPress::StartPlace(CItemNode* place, bool holds)
{
  const int number = place->GetPlaceNumber();
  CItemData& item = place->GetItemData();
  if (holds)
    place->m_bActive = true;
  ShowPlaceEffects(number, "Active", true);
  PlayLightAnimation(number, m_strRedLightAnimation);
  item.m_eNodeState = ITEM_NODE_PLACED;
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, item.m_pOutputItem ? item.m_pOutputItem->GetName() : "",
                     number);
  PlaySound(APPARATUS_SOUND_STARTED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
}

// Compares the held items with each dish's components in any order and returns the first fit, or
// null.
CDish* CLoc26CandyPress::FindCandy(const CItemData& item) const
{
  for (COutputItem* output : m_lOutputs) {
    if (!IsDish(output))
      continue;
    auto* dish = static_cast<CDish*>(output);
    // Equal counts are required, otherwise a place that holds only part of a recipe would already
    // pass the test below.
    if (dish->m_components.size() != item.m_held.size())
      continue;
    // Each component is matched once: two masses are no milk bar.
    std::vector<const COutputItem*> left;
    for (const SItemRecord& component : dish->m_components)
      left.push_back(component.item);
    const bool all = std::all_of(item.m_held.begin(), item.m_held.end(), [&left](const SItemRecord& held) {
      const auto found = std::find(left.begin(), left.end(), held.item);
      if (found == left.end())
        return false;
      left.erase(found);
      return true;
    });
    if (all)
      return dish;
  }
  return nullptr;
}

IObject* CLoc26CandyPress::FindOutputPicture(int place, const CDish* dish) const
{
  if (!dish)
    return nullptr;
  const int level = GetDishLevel(dish);
  for (IObject* picture : m_vecOutputPictures) {
    if (GetPropertyPlaceNR(picture) != place || GetPropertyApparatusUpgrade(picture) != GetUpgradeLevel())
      continue;
    const int dishUpgrade = picture->HasProperty("DishUpgrade") ? picture->GetIntPropertyValue("DishUpgrade") : -1;
    const char* name = GetPropertyDish(picture);
    // The dish's name only has to contain the picture's, so a "GummyBear" picture serves
    // "BlueGummyBear" as well as "RedGummyBear". Here DishUpgrade -1 fits any level, while the
    // press level above must match exactly.
    if ((dishUpgrade == -1 || dishUpgrade == level) && *name && std::strstr(dish->GetName(), name))
      return picture;
  }
  return nullptr;
}

// Stage 2 is the finished candy: the press goes back to idle and green light, and the held items
// become a dish. Other stages pass straight to CCooker.
void CLoc26CandyPress::UpdatePlace(CItemNode* node, int stage)
{
  const int number = node->GetPlaceNumber();
  if (stage == 2) {
    PlayIdleAnimation(number);
    PlayLightAnimation(number, m_strGreenLightAnimation);
    CItemData& item = node->GetItemData();
    if (CDish* candy = FindCandy(item)) {
      // Set before CCooker is called, so it already sees the finished dish. TakeItem later relies
      // on it to find the same picture again.
      item.m_pOutputItem = candy;
      if (IObject* picture = FindOutputPicture(number, candy))
        picture->SetVisible(true);
      CountCandy(*this, candy);
    }
    ShowPlaceEffects(number, nullptr, false);
  }
  CCooker::UpdatePlace(node, stage);
}

void CLoc26CandyPress::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  for (const auto& press : m_vecPressAnimations)
    if (press->object->IsVisible() && !press->paused)
      if (Ulmara::CSpineAnimation* animation = AnimationOf(press->object))
        animation->Update(dt);
  for (IObject* effect : m_vecEffects)
    if (effect->IsVisible())
      if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(effect))
        emitter->Update(dt);
  // An ActivateTime of -1 means the upgrade has no finishing phase.
  if (!m_pcUpgrade || m_pcUpgrade->ActivateTime == -1.0f)
    return;
  float threshold = m_pcUpgrade->ActivateTime;
  // Keeps the finishing phase as long as before when work is shortened. With CookingTime 5,
  // ActivateTime 4 and an override of 2 the threshold is 4 - (5 - 2) = 1, again 1 second before
  // the end. It never drops below 0.
  if (m_bDurationOverride)
    threshold = std::max(0.0f, threshold - (m_pcUpgrade->CookingTime - m_fDurationOverride));
  for (CItemNode* place : m_lPlaceNodes) {
    CItemData& item = place->GetItemData();
    const int number = place->GetPlaceNumber();
    const bool marked = std::find(m_vecFinishingPlaces.begin(), m_vecFinishingPlaces.end(), number) !=
                        m_vecFinishingPlaces.end();
    // The mark lets the effects start once per candy instead of on each frame after the threshold.
    // EmptyNode takes it off.
    if (item.m_eNodeState != ITEM_NODE_WORKING || marked || place->m_fWorkTimer <= threshold)
      continue;
    m_vecFinishingPlaces.push_back(number);
    ShowPlaceEffects(place->GetPlaceNumber(), "Finishing", true);
    for (IObject* effect : m_vecEffects)
      if (GetPropertyPlaceNR(effect) == place->GetPlaceNumber() && Is(GetPropertyApparatusState(effect), "Active"))
        InterruptPartEffect(effect);
  }
}

int CLoc26CandyPress::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  for (CItemNode* place : m_lPlaceNodes) {
    const int number = place->GetPlaceNumber();
    if (!place->m_bShown || !place->m_bEnabled || !InZone(point, number))
      continue;
    // A drag needs a place that is active and past stage 0. TakeItem clears m_bActive and sets
    // m_bTakeable, so a candy already in the hand cannot be picked up twice.
    if (place->GetItemData().m_iCookStage != 0 && place->m_bActive && !place->m_bTakeable) {
      StartDragItem(place, point, dragSlot);
      return kTapDragStarted;
    }
    // The tap is only remembered, and the loop goes on, as an overlapping place may still have a
    // candy to give.
    m_iLastTappedPlace = number;
  }
  return kTapNotHandled;
}

void CLoc26CandyPress::StartDragItem(IItemNode* base, const Vector2& /*point*/, IItemNode** dragSlot)
{
  auto* place = static_cast<CItemNode*>(base);
  if (!m_pDragNode)
    return;
  if (!IsAutomaticModeOn())
    OnPlacePickedUp(place->GetPlaceNumber());
  // There is just one drag node. If it is still busy with an earlier candy, that one is settled
  // with its own place before the node is reset and used again.
  if (m_pDragNode->m_bActive) {
    OnItemArrived(m_pDragNode->GetPlaceNumber());
    m_pDragNode->Reset();
  }
  CItemData& carried = m_pDragNode->GetItemData();
  place->GetItemData().CopyTo(carried);
  // Only the carried copy is converted; the place keeps its own dish, by which TakeItem finds the
  // Output picture. It has to happen before TakeItem, which chooses the drag pictures from the
  // carried dish.
  if (const auto converted = m_mapDragConversions.find(carried.m_pOutputItem); converted != m_mapDragConversions.end())
    carried.m_pOutputItem = converted->second;
  if (dragSlot)
    *dragSlot = m_pDragNode;
  TakeItem(place);
  m_pDragNode->m_grabOffset = {0.0f, 0.0f};
  // Runs after TakeItem, which has made the fitting picture visible and set m_home. Only the first
  // visible picture is moved there.
  for (SItemObject* picture : carried.m_objects)
    if (picture->visible) {
      picture->placementOffset = {0.0f, 0.0f};
      picture->UpdateTransform(m_pDragNode->m_home);
      break;
    }
  SendApparatusEvent(EUserEventType::DragStarted, carried.m_pOutputItem, place->GetPlaceNumber());
  ResetTakeMoneyOrder();
}

// Needs the drag node, which StartDragItem has checked. The candy changes from the place's Output
// picture to the node's drag pictures, and m_iPlace remembers where it came from for the doors and
// for its return.
void CLoc26CandyPress::TakeItem(CItemNode* place)
{
  ShowCandyPictures(*m_pDragNode, 1);
  m_pDragNode->m_bActive = true;
  m_pDragNode->m_bTakeable = false;
  m_pDragNode->m_iPlace = place->GetPlaceNumber();
  m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
  m_pDragNode->m_bShown = true;
  place->m_bActive = false;
  place->m_bTakeable = true;
  const COutputItem* output = place->GetItemData().m_pOutputItem;
  // Without its Output picture the candy leaves from where the drag node is.
  if (IObject* picture = IsDish(output) ? FindOutputPicture(place->GetPlaceNumber(), static_cast<const CDish*>(output))
                                        : nullptr) {
    picture->SetVisible(false);
    // Home and current position both start at the hidden picture, so the candy shows up exactly
    // where it lay.
    m_pDragNode->m_home = m_pDragNode->m_current = picture->GetPosition();
  }
}

// Turns back the picture change of TakeItem: the candy is seen on its place again and the drag
// pictures disappear. The node and place flags are not touched here.
void CLoc26CandyPress::ResomeCooker(int place)
{
  CItemNode* node = FindPlaceNode(place);
  const COutputItem* output = node ? node->GetItemData().m_pOutputItem : nullptr;
  if (IsDish(output))
    if (IObject* picture = FindOutputPicture(place, static_cast<const CDish*>(output)))
      picture->SetVisible(true);
  if (m_pDragNode)
    for (SItemObject* picture : m_pDragNode->GetItemData().m_objects)
      picture->visible = false;
}

void CLoc26CandyPress::OnItemUsed(int place)
{
  CCooker::OnItemUsed(place);
  OnPlaceEmptied(place);
}

// Frees the place for good and brings in its preorder. The place is cleared first, because
// TakeIngredients adds to whatever is held.
void CLoc26CandyPress::OnPlaceEmptied(int number)
{
  OnItemLeftPlace(number);
  CItemNode* place = FindPlaceNode(number);
  if (!place)
    return;
  EmptyNode(*place);
  CItemNode* preorder = FindPreorderNode(number);
  if (preorder && !preorder->GetItemData().m_held.empty()) {
    // Copied before the preorder is emptied, otherwise there would be nothing left to move.
    TakeIngredients(place->GetItemData(), preorder->GetItemData());
    EmptyNode(*preorder);
    // An empty accepted list means that no ingredient is missing, so work starts at once. If the
    // preorder held just a part, the place waits for the next drop.
    if (place->GetItemData().m_accepted.empty())
      StartPlace(place, true);
  }
  // The working animation held since the preorder drop now runs on from its start; StartPlace does
  // not play it again.
  if (SPressAnimation* press = FindPressAnimation(number))
    press->paused = false;
}

// Gives the first Output picture of the place at the current level. Other parts, or a place
// without such a picture, get the centre of the touch zone, and without a zone the origin.
Vector2 CLoc26CandyPress::GetPartPosition(const char* part, int place)
{
  if (Is(part, "Output"))
    for (IObject* picture : m_vecOutputPictures)
      if (GetPropertyPlaceNR(picture) == place && GetPropertyApparatusUpgrade(picture) == GetUpgradeLevel())
        return picture->GetPosition();
  if (const SPlaceSelectionZone* zone = m_selectionZones.Find(place, GetUpgradeLevel()))
    return zone->centre;
  return {0.0f, 0.0f};
}

void CLoc26CandyPress::LayoutDish(SRequestVisual& visual) { LayoutCandyDish(visual); }

void CLoc26CandyPress::OnEvent(const Ulmara::SEvent* event)
{
  // Other events and a null event are ignored. Only the press named "ChocolateBarPress"
  // subscribes, so the others get nothing from the dispatcher.
  if (!event || event->id != int(EUserEventType::ItemRecycled))
    return;
  const auto* arg = dynamic_cast<const CApparatusArg*>(event->args);
  // Counts only if the event names an apparatus, by a text that is neither null nor empty, and the
  // item is exactly one of the two chocolate bars.
  if (arg && arg->GetApparatus() && *arg->GetApparatus() && IsChocolateBar(arg->GetOutputItem()))
    AddKitchenCounter(kChocolateWord, 1.0f);
}

} // namespace Ovenfly
