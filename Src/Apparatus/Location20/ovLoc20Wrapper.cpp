/*
 * Runs a table of up to four places in one of two modes, chosen by IsAutomatic(). By hand, OnTap
 * lays a base, OnPointerUp drops fillings on it, a press followed by enough movement in
 * OnPointerMove starts the wrapping animation, and that animation's completion marks the place as
 * wrapped. In automatic mode Update counts m_fAutoTimer down, StartWorking starts one free place,
 * and the completion adds all components at once. Both modes share the filled and wrapped flags,
 * indexed by place number minus one, and OnItemUsed clears them when a dish leaves. ResetForLevel
 * must come first, since it sets skins, listeners and the list of supplying appliances.
 */
#include "Src/Apparatus/Location20/ovLoc20Wrapper.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLockedTableApparatusItem.h"
#include "Src/Game/ovNames.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

namespace {

// The pose is reset too, because in Spine clearing the tracks leaves the bones where the last
// animation put them.
void Loc20WrapperRestart(Ulmara::CSpineAnimation* animation)
{
  animation->ClearAnimation();
  animation->SetToSetupPose();
}

} // namespace

CLoc20Wrapper::~CLoc20Wrapper()
{
  m_sSkinName.clear();
  m_vecLoadedObjects.clear();
  m_vecOutputParts.clear();
  m_vecAutoMarkers.clear();
  m_vecInputAppliances.clear();
}

int CLoc20Wrapper::BaseLevel() const { return m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0; }

void CLoc20Wrapper::MakeZoneQuad(Vector2 quad[4], const IObject& object) const { GetSelectionQuad(object, quad); }

// Sorts the layout objects by mode and place. Objects taken by one of the branches here return
// false, and only the rest get the base class's answer. A Spine object or place zone with a number
// outside 1 to 4 is dropped silently.
bool CLoc20Wrapper::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const int type = object->GetTypeID();
  const int slot = Slot(GetPropertyPlaceNR(object));
  const bool automatic = GetPropertyApparatusAutomatic(object);
  if (type == L::OBJECT_SPINEANIM) {
    if (slot >= 0 && automatic) {
      m_apAutoSpine[slot] = object;
    } else if (slot >= 0) {
      m_apPlaceSpine[slot] = object;
      // This resting scale is what HighlightPlaces enlarges from and what PlaceBase restores.
      m_avPlaceScale[slot] = object->GetScale();
    }
  } else if (type == L::OBJECT_SPRITE2D && Is(GetPropertyApparatusPart(object), "Output")) {
    m_vecOutputParts.push_back(object);
  } else if (type == L::OBJECT_SPRITE2D && automatic) {
    m_vecAutoMarkers.push_back(object);
    if (slot >= 0)
      m_apAutoMarkers[slot] = object;
  } else if (Is(GetPropertyApparatusPart(object), "SelectionZone")) {
    if (!object->HasProperty("PlaceNR") || GetPropertyPlaceNR(object) == -1)
      MakeZoneQuad(m_Zone, *object);
    else if (slot >= 0)
      MakeZoneQuad(automatic ? m_aAutoZones[slot] : m_aPlaceZones[slot], *object);
  } else {
    return CCombiner::BindLayoutObject(object, kitchen);
  }
  return false;
}

// Writes to other appliances' m_bEnabled, so it has an effect only after ResetForLevel has filled
// the list.
void CLoc20Wrapper::EnableInputAppliances()
{
  for (CApparatus* input : m_vecInputAppliances)
    input->m_bEnabled = !IsAutomatic();
}

void CLoc20Wrapper::RefreshBreakdownEligibility()
{
  CApparatus::RefreshBreakdownEligibility();
  ITutorialsManager* tutorials = m_pcGameData ? m_pcGameData->GetTutorialsManager() : nullptr;
  // While a tutorial runs, the supplying appliances keep whatever enabled state they have. Without
  // game data this counts as no tutorial.
  if (!tutorials || !tutorials->IsTutorialRunning())
    EnableInputAppliances();
  if (!IsAutomatic())
    return;
  if (auto* location = dynamic_cast<CLocationData*>(m_pcLocationData))
    for (const auto& item : location->m_lockedTableObjects)
      if (item->m_pApparatusName && Is(item->m_pApparatusName, GetName()))
        item->Hide();
}

// Clearing m_bTakeable makes the place answer taps again, since OnTap skips places that have it
// set.
void CLoc20Wrapper::OnItemArrived(int place)
{
  if (CItemNode* plate = FindPlate(place)) {
    ShowOutput(plate);
    plate->m_bTakeable = false;
  }
}

void CLoc20Wrapper::ReleaseResources()
{
  CCombiner::ReleaseResources();
  ReleaseKeptParts(m_vecLoadedObjects);
}

// Spine objects and markers are requested for the current mode only. Output pictures are filtered
// by ingredient level alone, so those of both modes are requested, and ShowOutput picks the right
// one.
void CLoc20Wrapper::AcquireResources()
{
  CCombiner::AcquireResources();
  if (IsAutomatic()) {
    for (IObject* spine : m_apAutoSpine)
      if (spine)
        RequestKeptPart(spine, m_vecLoadedObjects);
    for (IObject* marker : m_vecAutoMarkers)
      RequestKeptPart(marker, m_vecLoadedObjects);
  } else {
    for (IObject* spine : m_apPlaceSpine)
      if (spine)
        RequestKeptPart(spine, m_vecLoadedObjects);
  }
  if (m_pcBaseIngredient && m_pcBaseIngredient->GetCurrentUpgrade())
    for (IObject* output : m_vecOutputParts)
      if (GetPropertyIngredientUpgrade(output) == BaseLevel())
        RequestKeptPart(output, m_vecLoadedObjects);
}

// The filled flag matters in automatic mode: a place stays inactive until its wrap is complete,
// and without the flag StartWorking could choose it a second time.
bool CLoc20Wrapper::IsFree(const CItemNode& place) const
{
  return place.m_bShown && !place.m_bActive && place.m_bEnabled && !place.m_bTakeable &&
         !IsWrapped(place.GetPlaceNumber()) && !IsFilled(place.GetPlaceNumber());
}

// Numbers outside 1 to 4 are ignored, which ResetForLevel relies on when it calls OnItemUsed with
// -1.
void CLoc20Wrapper::SetFlags(int place, bool wrapped, bool filled)
{
  if (Slot(place) < 0)
    return;
  m_abWrapped[Slot(place)] = wrapped;
  m_abFilled[Slot(place)] = filled;
}

// Starts at most one place per call, and only once the timer has run out. With a cooking time of 6
// the timer goes back to 6 after each start, so the next free place follows 6 seconds later. With
// no free place the timer stays at or below zero and Update tries again each frame.
void CLoc20Wrapper::StartWorking(bool playSound)
{
  if (m_fAutoTimer <= 0.0f) {
    for (CItemNode* place : m_lPlates) {
      if (!IsFree(*place))
        continue;
      const int slot = Slot(place->GetPlaceNumber());
      IObject* spine = slot >= 0 ? m_apAutoSpine[slot] : nullptr;
      if (Ulmara::CSpineAnimation* animation = AnimationOf(spine)) {
        place->GetItemData().m_pOutputObject = spine;
        spine->SetVisible(true);
        Loc20WrapperRestart(animation);
        char name[16];
        // Place 3 plays "Wrap3"; the completion of this animation is what finishes the dish.
        std::snprintf(name, sizeof name, "Wrap%d", place->GetPlaceNumber());
        PlayPartAnimation(spine, name, 0, false);
      }
      CApparatus::StartWorking(playSound);
      SetFlags(place->GetPlaceNumber(), false, true);
      place->GetItemData().m_iCookStage = 0;
      m_fAutoTimer = GetCookingTime();
      if (slot >= 0 && m_apAutoMarkers[slot])
        m_apAutoMarkers[slot]->SetVisible(false);
      break;
    }
  }
  EnableInputAppliances();
}

void CLoc20Wrapper::OnItemUsed(int place)
{
  // Has to be read before SetFlags clears this place, or a full table could never be recognised.
  const bool allWrapped = std::all_of(std::begin(m_abWrapped), std::end(m_abWrapped), [](bool w) { return w; });
  CCombiner::OnItemUsed(place);
  if (m_pcKindDragNode) {
    m_pcKindDragNode->m_bActive = false;
    for (SItemObject* record : m_pcKindDragNode->GetItemData().m_objects)
      record->visible = false;
  }
  SetFlags(place, false, false);
  if (IsAutomatic()) {
    if (allWrapped) {
      // With all places wrapped the timer has been running below zero. Restarting it makes the
      // freed place wait a full cooking time instead of being refilled at once.
      m_fAutoTimer = GetCookingTime();
      PlaySound(APPARATUS_SOUND_WORKING, false);
    }
    StartWorking(true);
    return;
  }
  const int slot = Slot(place);
  IObject* spine = slot >= 0 ? m_apPlaceSpine[slot] : nullptr;
  if (Ulmara::CSpineAnimation* animation = AnimationOf(spine)) {
    spine->SetVisible(false);
    Loc20WrapperRestart(animation);
    animation->Update(kCoarsePoseStep);
  }
}

void CLoc20Wrapper::Update(const Vector2& pointer, float dt)
{
  CCombiner::Update(pointer, dt);
  if (IsAutomatic()) {
    // The timer keeps falling while wraps are under way, so several places can be in work together
    // if their animations outlast the cooking time.
    m_fAutoTimer -= dt;
    if (m_fAutoTimer <= 0.0f)
      StartWorking(true);
    for (IObject* spine : m_apAutoSpine)
      if (Ulmara::CSpineAnimation* animation = AnimationOf(spine))
        animation->Update(dt);
    return;
  }
  for (IObject* spine : m_apPlaceSpine)
    if (Ulmara::CSpineAnimation* animation = AnimationOf(spine); animation && spine->IsVisible())
      animation->Update(dt);
}

bool CLoc20Wrapper::HitTest(const Vector2& point) const { return IsPointInQuad(point, m_Zone); }

bool CLoc20Wrapper::HitTestPlace(int place, const Vector2& point) const
{
  const int slot = Slot(place);
  return slot >= 0 && IsPointInQuad(point, IsAutomatic() ? m_aAutoZones[slot] : m_aPlaceZones[slot]);
}

// Needs a dragged item. The filled flag shows that a base lies there, and GetStackLevel decides
// whether the place still accepts this item.
CItemNode* CLoc20Wrapper::FillingPlace(const Vector2& at, CItemNode* dragged) const
{
  for (CItemNode* place : m_lPlates)
    if (IsFilled(place->GetPlaceNumber()) && HitTestPlace(place->GetPlaceNumber(), at) &&
        place->GetItemData().GetStackLevel(dragged->GetItemData()).accepted && place->m_bShown &&
        place->m_bEnabled && !place->m_bTakeable)
      return place;
  return nullptr;
}

// Called on each move in manual mode. A null item, or one that no longer fits, takes the else
// branch and brings the picture back to its resting scale.
void CLoc20Wrapper::HighlightPlaces(const Vector2& point, CItemNode* dragged)
{
  const Vector2 at = DropPoint(point, dragged);
  for (CItemNode* place : m_lPlates) {
    IObject* picture = place->GetItemData().m_pOutputObject;
    const int slot = Slot(place->GetPlaceNumber());
    if (!place->m_bEnabled || !place->m_bActive || !picture || slot < 0)
      continue;
    const Vector2 stored = m_avPlaceScale[slot];
    const float current = picture->GetScale().x;
    if (dragged && IsFilled(place->GetPlaceNumber()) && place->m_bShown && !place->m_bTakeable &&
        HitTestPlace(place->GetPlaceNumber(), at) &&
        place->GetItemData().GetStackLevel(dragged->GetItemData()).accepted) {
      // Enlarged, the place stays at the limit: each move sounds again.
      if (current <= kHighlightScale * stored.x) {
        PlaySound(APPARATUS_SOUND_OBJ_DRAGED, true);
        // Scaled from the stored value and not the current one, so repeated moves do not add up:
        // at a resting scale of 0.5 and a factor of 1.2 the picture stays at 0.6.
        picture->SetScaleProperty({kHighlightScale * stored.x, kHighlightScale * stored.y});
        picture->UpdateTransform();
      }
    } else if (current != stored.x) {
      picture->SetScaleProperty(stored);
      picture->UpdateTransform();
    }
  }
}

bool CLoc20Wrapper::OnPointerMove(const Vector2& point, IItemNode* draggedBase)
{
  if (!IsAutomatic()) {
    CItemNode* pressed = m_iPressedPlace > 0 ? FindPlate(m_iPressedPlace) : nullptr;
    const float dx = point.x - m_vWrapPressPoint.x;
    const float dy = point.y - m_vWrapPressPoint.y;
    // Compares squared distances, which saves a square root. With the limit 0.04, that is 0.2
    // units, a move of 0.15 by 0.15 gives 0.045 and starts the wrapping, while 0.1 by 0.15 gives
    // 0.0325 and does not.
    if (pressed && dx * dx + dy * dy > m_fSwipeDistanceSq) {
      StartWrapping(pressed);
      // Forgetting the press lets one press start the wrapping at most once.
      m_iPressedPlace = -1;
      return false;
    }
    HighlightPlaces(point, AsItemNode(draggedBase));
  }
  return CCombiner::OnPointerMove(point, draggedBase);
}

// Releasing the pointer ends a pending press, so the swipe must pass its limit before that. Items
// owned by this table are refused, which keeps a finished wrap from being dropped as a filling.
bool CLoc20Wrapper::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  m_iPressedPlace = -1;
  CItemNode* dragged = AsItemNode(draggedBase);
  if (!dragged || dragged->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED || dragged->GetOwner() == this)
    return false;
  CItemNode* place = FillingPlace(DropPoint(point, dragged), dragged);
  if (!place)
    return false;
  place->m_bActive = true;
  ResetTakeMoneyOrder();
  dragged->m_bTakeable = true;
  dragged->GetItemData().m_eNodeState = ITEM_NODE_USED;
  // The source is told that its place has been emptied; an item without an owner skips this.
  if (CApparatus* owner = dragged->GetOwner())
    owner->OnItemLeftPlace(dragged->GetPlaceNumber());
  DropItemOnPlate(dragged, place);
  PlayAddAnimation(place, dragged->GetItemData().m_pOutputItem);
  return true;
}

void CLoc20Wrapper::InstallWrapListener(IObject* spine, int place)
{
  Ulmara::CSpineAnimation* animation = AnimationOf(spine);
  if (!animation)
    return;
  const Ulmara::FunctionMember<CLoc20Wrapper, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> listener(
      this, &CLoc20Wrapper::OnSpineEvent);
  // The plate travels as user data and comes back in OnSpineEvent, which ignores a null one.
  animation->SetCompleteListener(&listener, FindPlate(place));
}

// The base class resets first, then timer, appliances, skins and flags are set up, and the call to
// OnItemUsed at the end relies on all of them.
void CLoc20Wrapper::ResetForLevel()
{
  CCombiner::ResetForLevel();
  m_bIdle = 1;
  m_iPressedPlace = -1;
  m_vWrapPressPoint = {0.0f, 0.0f};
  // A full cooking time passes before the first automatic wrap, as StartWorking does nothing to
  // the places while the timer is above zero.
  m_fAutoTimer = GetCookingTime();
  PlaySound(APPARATUS_SOUND_WORKING, false);
  m_vecInputAppliances.clear();
  const auto* dish = m_lOutputs.empty() ? nullptr : dynamic_cast<const CDish*>(m_lOutputs.front());
  for (const SItemRecord& component : dish ? dish->m_components : std::vector<SItemRecord>{}) {
    CApparatus* input = FindByBaseIngredient(m_pcLocationData, component.item);
    // This table may itself supply one of the components; listed here, it would switch itself off
    // in automatic mode.
    if (input && input != this)
      m_vecInputAppliances.push_back(input);
  }
  // The skin is chosen once: later ingredient upgrades keep the wraps' look.
  if (m_sSkinName.empty()) {
    auto levelOf = [this](const char* name) {
      const CIngredient* ingredient = m_pcLocationData ? m_pcLocationData->FindIngredient(name) : nullptr;
      return ingredient ? ingredient->GetUpgradeLevel() : 0;
    };
    char skin[48];
    // Butterfish at level 1 and Pork at level 2 give "fish_01lvl_pork_02lvl". An ingredient that
    // is not found counts as level 0.
    std::snprintf(skin, sizeof skin, "fish_%02dlvl_pork_%02dlvl", levelOf("Butterfish"), levelOf("Pork"));
    m_sSkinName = skin;
  }
  const bool automatic = IsAutomatic();
  // Automatic mode shows all places. By hand a PlaceCount of 3 shows places 1 to 3 and hides 4,
  // and without an upgrade the places stay as they are.
  for (CItemNode* place : m_lPlates)
    if (automatic || (m_pcUpgrade && place->GetPlaceNumber() <= m_pcUpgrade->PlaceCount))
      place->m_bShown = true;
    else if (m_pcUpgrade)
      place->m_bShown = false;
  for (int slot = 0; slot < kPlaces; ++slot) {
    IObject* spine = automatic ? m_apAutoSpine[slot] : m_apPlaceSpine[slot];
    if (!spine)
      continue;
    spine->SetVisible(false);
    Ulmara::CSpineAnimation* animation = AnimationOf(spine);
    if (!animation)
      continue;
    Loc20WrapperRestart(animation);
    if (automatic) {
      char skin[48];
      std::snprintf(skin, sizeof skin, "%s%02dLVL", m_pcBaseIngredient ? m_pcBaseIngredient->GetName() : "",
                    BaseLevel());
      animation->SetSkin(skin);
      animation->ClearEventListeners();
    } else {
      animation->SetSkin(m_sSkinName.c_str());
      animation->Update(kCoarsePoseStep);
    }
    // Adding one turns the index back into a place number.
    InstallWrapListener(spine, slot + 1);
  }
  // Cleared before the last call below, which would otherwise see flags from the previous level
  // and might take the table for full.
  std::fill(std::begin(m_abWrapped), std::end(m_abWrapped), false);
  std::fill(std::begin(m_abFilled), std::end(m_abFilled), false);
  std::fill(std::begin(m_abWrapping), std::end(m_abWrapping), false);
  for (IObject* marker : m_vecAutoMarkers)
    marker->SetVisible(automatic);
  for (IObject* output : m_vecOutputParts)
    output->SetVisible(false);
  // No place has this number, so no flags change. The call hides the dragged pictures and, in
  // automatic mode, goes on to StartWorking, which updates the supplying appliances.
  OnItemUsed(-1);
}

int CLoc20Wrapper::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // As long as a place is free, a tap in the table zone lays a base, even where that zone overlaps
  // a place. With no free place the tap falls through to the places below.
  if (!IsAutomatic() && m_bEnabled && HitTest(point)) {
    for (CItemNode* place : m_lPlates) {
      if (!IsFree(*place))
        continue;
      PlaceBase(place);
      AddIngredient(place, {m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f});
      SendApparatusEvent(EUserEventType::Placed, place->GetItemData().m_pOutputItem, place->GetPlaceNumber());
      return kTapUsed;
    }
  }
  for (CItemNode* place : m_lPlates) {
    const int n = place->GetPlaceNumber();
    // A place in the middle of its wrapping animation cannot be pressed or picked up.
    if ((Slot(n) >= 0 && m_abWrapping[Slot(n)]) || place->GetItemData().m_iCookStage == 0 || !place->m_bShown ||
        !place->m_bActive || place->m_bTakeable || !place->m_bEnabled || !HitTestPlace(n, point))
      continue;
    if (IsWrapped(n)) {
      if (dragSlot)
        *dragSlot = m_pcKindDragNode;
      PickUpItem(place);
      m_pcKindDragNode->m_grabOffset = PickUpOffset(place->GetItemData().m_pOutputObject, point);
      // The event names the place picked up (not a pending press).
      SendApparatusEvent(EUserEventType::DragStarted, m_lOutputs.empty() ? nullptr : m_lOutputs.front(), n);
      return kTapDragStarted;
    }
    // An empty accepted list means that no filling is missing. Only the press is noted here, and
    // OnPointerMove decides whether it becomes a swipe.
    if (place->GetItemData().m_accepted.empty()) {
      m_iPressedPlace = n;
      m_vWrapPressPoint = point;
      return kTapUsed;
    }
  }
  return kTapNotHandled;
}

void CLoc20Wrapper::PlaceBase(CItemNode* plate)
{
  if (IsAutomatic())
    return;
  const int slot = Slot(plate->GetPlaceNumber());
  IObject* spine = slot >= 0 ? m_apPlaceSpine[slot] : nullptr;
  if (Ulmara::CSpineAnimation* animation = AnimationOf(spine)) {
    spine->SetVisible(true);
    plate->GetItemData().m_pOutputObject = spine;
    // HighlightPlaces may have left the Spine object enlarged from its last use.
    spine->SetScaleProperty(m_avPlaceScale[slot]);
    spine->UpdateTransform();
    Loc20WrapperRestart(animation);
    char name[64];
    std::snprintf(name, sizeof name, "add_%s_%02dlvl", m_pcBaseIngredient ? m_pcBaseIngredient->GetName() : "",
                  BaseLevel());
    PlayPartAnimation(spine, name, 0, false);
  }
  PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  // From here on FillingPlace can offer this place to a dragged filling, and IsFree no longer
  // returns it.
  SetFlags(plate->GetPlaceNumber(), false, true);
  plate->GetItemData().m_iCookStage = 0;
  plate->m_bActive = true;
}

// The drag node carries pictures for several ingredient levels; only those of the current base
// level are shown, and the last of them becomes its output object.
void CLoc20Wrapper::PickUpItem(CItemNode* plate)
{
  CItemNode* drag = m_pcKindDragNode;
  if (!drag)
    return;
  const Vector2 at = BeginPickUp(*this, *drag, *plate);
  CItemData& carried = drag->GetItemData();
  for (SItemObject* record : carried.m_objects) {
    record->visible = record->ingredientUpgrade == BaseLevel();
    if (!record->visible)
      continue;
    carried.m_pOutputObject = record->object;
    record->UpdateTransform(at);
  }
  EndPickUp(*drag, *plate, at);
}

void CLoc20Wrapper::PlayAddAnimation(CItemNode* place, const COutputItem* item)
{
  if (!item)
    return;
  char name[64];
  std::snprintf(name, sizeof name, "add_%s", item->GetName());
  // The track is the number of items the place holds: with two held the animation goes on track 2.
  // Spine can play it alongside the base animation, which PlaceBase puts on track 0.
  const int track = int(place->GetItemData().m_held.size());
  // A place without its Spine object is skipped.
  for (IObject* spine : m_apPlaceSpine)
    if (spine && GetPropertyPlaceNR(spine) == place->GetPlaceNumber())
      PlayPartAnimation(spine, name, track, false);
}

void CLoc20Wrapper::StartWrapping(CItemNode* place)
{
  const int slot = Slot(place->GetPlaceNumber());
  for (IObject* spine : m_apPlaceSpine) {
    Ulmara::CSpineAnimation* animation = AnimationOf(spine);
    // While the animation on track 0 is still playing, such as the base being laid, the swipe has
    // no effect. OnPointerMove has dropped the press by then, so a new one is needed.
    if (!animation || !animation->IsComplete(0) || GetPropertyPlaceNR(spine) != place->GetPlaceNumber())
      continue;
    spine->SetVisible(true);
    Loc20WrapperRestart(animation);
    char name[32];
    std::snprintf(name, sizeof name, "wrapping_%02dlvl", BaseLevel());
    PlayPartAnimation(spine, name, 0, false);
    if (slot >= 0)
      m_abWrapping[slot] = true;
    PlaySound(APPARATUS_SOUND_STARTED, true);
    return;
  }
}

// Hides before it shows, because the picture wanted now may be the one already on display. If none
// matches mode and level, m_pOutputObject keeps its former value.
void CLoc20Wrapper::ShowOutput(CItemNode* place)
{
  CItemData& item = place->GetItemData();
  if (item.m_pOutputObject)
    item.m_pOutputObject->SetVisible(false);
  for (IObject* output : m_vecOutputParts) {
    if (GetPropertyPlaceNR(output) != place->GetPlaceNumber())
      continue;
    output->SetVisible(false);
    if (GetPropertyApparatusAutomatic(output) == IsAutomatic() && GetPropertyIngredientUpgrade(output) == BaseLevel()) {
      output->SetVisible(true);
      item.m_pOutputObject = output;
    }
  }
}

void CLoc20Wrapper::OnSpineEvent(const Ulmara::CSpineAnimation::SEventFunctionParams& params)
{
  if (auto* place = static_cast<CItemNode*>(params.userData))
    OnWrapComplete(place);
}

void CLoc20Wrapper::OnWrapComplete(CItemNode* place)
{
  const int n = place->GetPlaceNumber();
  const int slot = Slot(n);
  if (slot < 0)
    return;
  const COutputItem* output = m_lOutputs.empty() ? nullptr : m_lOutputs.front();
  if (!IsAutomatic()) {
    // The listener also fires when a base or filling animation ends; without the wrapping flag
    // these would turn an unfinished place into a dish.
    if (!m_abWrapping[slot])
      return;
    m_abWrapping[slot] = false;
    m_abWrapped[slot] = true;
    ShowOutput(place);
    // Classes built on this one may run in another location, where the counter is left alone.
    // Automatic wraps do not reach this line.
    if (GetLocationNr() == kCountedLocation)
      AddKitchenCounter(kWrapsWord, 1.0f);
    SendApparatusEvent(EUserEventType::Combined, output, n);
    return;
  }
  // StartWorking left the place at stage 0 and inactive; both must change before OnTap will hand
  // out the dish.
  place->GetItemData().m_iCookStage = 1;
  place->m_bActive = true;
  if (const auto* dish = dynamic_cast<const CDish*>(output))
    for (const SItemRecord& component : dish->m_components)
      AddIngredient(place, component);
  StopSound(APPARATUS_SOUND_WORKING, false);
  // The working sound resumes only if another place is free to be filled. This place no longer
  // counts, as it is active and filled.
  if (std::any_of(m_lPlates.begin(), m_lPlates.end(), [this](const CItemNode* p) { return IsFree(*p); }))
    PlaySound(APPARATUS_SOUND_WORKING, false);
  if (m_apAutoMarkers[slot])
    m_apAutoMarkers[slot]->SetVisible(true);
  ShowOutput(place);
  m_abWrapped[slot] = true;
  SendApparatusEvent(EUserEventType::Combined, output, n);
}

} // namespace Ovenfly
