/*
 * Runs up to four boiling places, each with its own zone, state parts, effects and Spine track.
 * OnPointerMove lights free places under an acceptable item, OnPointerUp copies the item into one
 * and starts boiling, UpdatePlace reacts to the cook stages, and OnTap starts the drag of a done
 * or burned item. m_aiPlaceState holds the last state set on a place, so hovering switches parts
 * and asks for sounds only on a real change. Layout objects of all levels are gathered at binding
 * and mostly filtered by upgrade level at use; ResetForLevel brings them to the idle start.
 */
#include "Src/Apparatus/Location20/ovLoc20Boiler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location7/ovLoc7CoffeeParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
using Ulmara::MagicParticles::CEmitter;
namespace L = Ulmara::Layout;


CLoc20Boiler::~CLoc20Boiler()
{
  m_vecLoadedObjects.clear();
  m_vecSpineObjects.clear();
  m_vecStateParts.clear();
  m_vecOutputParts.clear();
  m_vecEffects.clear();
}

// The order of the tests decides: an effect that also carries a state goes to the effects, not to
// the state parts. What fits no test falls to CCooker.
bool CLoc20Boiler::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const int type = object->GetTypeID();
  const char* part = GetPropertyApparatusPart(object);
  if (type == L::OBJECT_SPINEANIM)
    m_vecSpineObjects.push_back(object);
  else if (type == L::OBJECT_EFFECT)
    m_vecEffects.push_back(object);
  else if (Is(part, "SelectionZone"))
    m_PlaceZones.Bind(*object);
  else if (type == L::OBJECT_LAYOUT2D && Is(part, "Output")) {
    BindCoffeeOutput(*this, object, kitchen, false);
    m_vecOutputParts.push_back(object);
  } else if (*GetPropertyApparatusState(object))
    m_vecStateParts.push_back(object);
  else
    return CCooker::BindLayoutObject(object, kitchen);
  return false;
}

bool CLoc20Boiler::IsFree(const CItemNode& place)
{
  return place.m_bEnabled && place.m_bShown && !place.m_bTakeable && !place.m_bActive;
}

bool CLoc20Boiler::ZoneContains(int place, const Vector2& point) const
{
  return m_PlaceZones.Contains(GetUpgradeLevel(), place, point);
}

IObject* CLoc20Boiler::CurrentOutput(int place) const
{
  for (IObject* output : m_vecOutputParts)
    if (GetPropertyPlaceNR(output) == place && GetPropertyApparatusUpgrade(output) == GetUpgradeLevel())
      return output;
  return nullptr;
}

IObject* CLoc20Boiler::CurrentSpine() const
{
  for (IObject* spine : m_vecSpineObjects)
    if (GetPropertyApparatusUpgrade(spine) == GetUpgradeLevel() && AnimationOf(spine))
      return spine;
  return nullptr;
}

// Names are compared, not pointers, so a different item object with the name of an output is
// accepted. Null is refused, and with no outputs nothing fits.
bool CLoc20Boiler::AcceptsItem(const COutputItem* output) const
{
  if (!output || output->m_ePreparation != ITEM_CONDITION_NONE)
    return false;
  return std::any_of(m_lOutputs.begin(), m_lOutputs.end(),
                     [output](const COutputItem* own) { return std::strcmp(own->GetName(), output->GetName()) == 0; });
}

void CLoc20Boiler::ShowPlaceState(int place, const char* state)
{
  for (IObject* part : m_vecStateParts) {
    if (GetPropertyPlaceNR(part) != place)
      continue;
    part->SetVisible(false);
    if (GetPropertyApparatusUpgrade(part) == GetUpgradeLevel() && Is(GetPropertyApparatusState(part), state))
      part->SetVisible(true);
  }
}

void CLoc20Boiler::SetPlaceState(int place, int state, const char* name)
{
  // Places count from 1 and the array from 0, so place 4 is stored at index 3. A number outside 1
  // to 4 still switches parts but is not stored.
  if (place >= 1 && place <= kPlaces)
    m_aiPlaceState[place - 1] = state;
  ShowPlaceState(place, name);
}

void CLoc20Boiler::StartPlaceTrack(int place)
{
  char name[48];
  // Level 2 and place 3 give 02lvl_cooker_cooking_3 on track 3. Track 0 carries the idle
  // animation, so places can start and stop without touching it.
  std::snprintf(name, sizeof name, "%02dlvl_cooker_cooking_%d", GetUpgradeLevel(), place);
  PlayPartAnimation(CurrentSpine(), name, place, true);
}

void CLoc20Boiler::ClearPlaceTrack(int place)
{
  if (Ulmara::CSpineAnimation* animation = AnimationOf(CurrentSpine()))
    animation->ClearAnimationTrack(place);
}

void CLoc20Boiler::StartPlaceEffects(int place, const char* state)
{
  for (IObject* effect : m_vecEffects)
    if (GetPropertyPlaceNR(effect) == place && GetPropertyApparatusUpgrade(effect) == GetUpgradeLevel() &&
        Is(GetPropertyApparatusState(effect), state) && EmitterOf(effect))
      StartPartEffect(effect, true);
}

void CLoc20Boiler::StopPlaceEffects(int place, bool immediately)
{
  for (IObject* effect : m_vecEffects) {
    if (GetPropertyPlaceNR(effect) != place)
      continue;
    if (immediately)
      StopEmitter(EmitterOf(effect));
    else
      InterruptPartEffect(effect);
  }
}

void CLoc20Boiler::OnItemArrived(int place)
{
  CCooker::OnItemArrived(place);
  CItemNode* node = FindPlaceNode(place);
  const bool burned = node && node->GetItemData().m_iCookStage == 3;
  StartPlaceEffects(place, burned ? "Burning" : "Active");
}

void CLoc20Boiler::ReleaseResources()
{
  CCooker::ReleaseResources();
  ReleaseKeptParts(m_vecLoadedObjects);
}

// Effects are requested for all levels and even without an upgrade, spines and state parts only
// for the current level. The list keeps what was requested, so ReleaseResources doesn't depend on
// the level still being the same.
void CLoc20Boiler::AcquireResources()
{
  CCooker::AcquireResources();
  if (m_pcUpgrade) {
    for (IObject* spine : m_vecSpineObjects)
      if (GetPropertyApparatusUpgrade(spine) == m_pcUpgrade->Level)
        RequestKeptPart(spine, m_vecLoadedObjects);
    for (IObject* part : m_vecStateParts)
      if (GetPropertyApparatusUpgrade(part) == m_pcUpgrade->Level)
        RequestKeptPart(part, m_vecLoadedObjects);
  }
  for (IObject* effect : m_vecEffects)
    RequestKeptPart(effect, m_vecLoadedObjects);
}

void CLoc20Boiler::OnItemUsed(int place)
{
  CCooker::OnItemUsed(place);
  SetPlaceState(place, PLACE_IDLE, "Idle");
  StopPlaceEffects(place, false);
}

// A request inside the gap is dropped, not delayed. At 0.016 seconds a frame, a sound sets 0.02,
// which Update lowers to 0.004; a request in the next frame is lost, and one in the frame after
// that plays.
void CLoc20Boiler::PlayHoverSound(bool& pending, float& delay, int sound)
{
  if (!pending)
    return;
  pending = false;
  if (delay > 0.0f)
    return;
  delay = kHoverSoundGap;
  PlaySound(sound, true);
}

void CLoc20Boiler::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  for (IObject* spine : m_vecSpineObjects)
    if (Ulmara::CSpineAnimation* animation = AnimationOf(spine); animation && spine->IsVisible())
      animation->Update(dt);
  for (const IObject* effect : m_vecEffects)
    if (CEmitter* emitter = EmitterOf(effect))
      emitter->Update(dt);
  PlayHoverSound(m_bDragSoundPending, m_fDragSoundDelay, APPARATUS_SOUND_OBJ_DRAGED);
  // Playing the idle sound picks its broken variant while broken.
  PlayHoverSound(m_bIdleSoundPending, m_fIdleSoundDelay, APPARATUS_SOUND_FINISHED_IDLE);
  m_fDragSoundDelay -= dt;
  m_fIdleSoundDelay -= dt;
}

Vector2 CLoc20Boiler::GetPartPosition(const char* /*part*/, int place)
{
  const IObject* output = place > 0 ? CurrentOutput(place) : nullptr;
  return output ? output->GetOffset() : Vector2{0.0f, 0.0f};
}

bool CLoc20Boiler::OnPointerMove(const Vector2& point, IItemNode* draggedBase)
{
  CItemNode* dragged = AsItemNode(draggedBase);
  const Vector2 at = HoverPoint(point, dragged);
  const bool acceptable = dragged && dragged->GetItemData().m_iCookStage == 1 &&
                          AcceptsItem(dragged->GetItemData().m_pOutputItem);
  for (CItemNode* node : m_lPlaceNodes) {
    // Occupied places are skipped, so a boiling place keeps Active and a done one keeps the
    // DraggedOn that UpdatePlace gave it.
    if (!IsFree(*node))
      continue;
    const int place = node->GetPlaceNumber();
    if (place < 1 || place > kPlaces)
      continue;
    if (acceptable && ZoneContains(place, at)) {
      if (m_aiPlaceState[place - 1] != PLACE_DRAGGED_ON) {
        SetPlaceState(place, PLACE_DRAGGED_ON, "DraggedOn");
        // Only a flag is set here; Update plays the sound, so one move across several places gives
        // at most one sound of each kind.
        m_bDragSoundPending = true;
      }
    } else if (m_aiPlaceState[place - 1] != PLACE_IDLE) {
      SetPlaceState(place, PLACE_IDLE, "Idle");
      m_bIdleSoundPending = true;
    }
  }
  return false;
}

// Nothing is changed until a free place under the drop point is found, so on false the carried
// item is as it was. The first match takes the item.
bool CLoc20Boiler::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  CItemNode* dragged = AsItemNode(draggedBase);
  if (!dragged)
    return false;
  CItemData& carried = dragged->GetItemData();
  if (carried.m_eNodeState != ITEM_NODE_DRAGGED || carried.m_iCookStage != 1 || !AcceptsItem(carried.m_pOutputItem))
    return false;
  const Vector2 at = HoverPoint(point, dragged);
  for (CItemNode* place : m_lPlaceNodes) {
    if (!ZoneContains(place->GetPlaceNumber(), at) || !IsFree(*place))
      continue;
    carried.CopyTo(place->GetItemData());
    MoveItemVisual(dragged, place, false);
    place->m_bActive = true;
    carried.m_eNodeState = ITEM_NODE_USED;
    dragged->m_bTakeable = true;
    UpdatePlace(place, 0);
    place->GetItemData().m_eNodeState = ITEM_NODE_PLACED;
    place->m_fBurnedTime = 0.0f;
    ResetTakeMoneyOrder();
    PlaySound(APPARATUS_SOUND_STARTED, true);
    PlaySound(APPARATUS_SOUND_WORKING, false);
    StartPlaceTrack(place->GetPlaceNumber());
    SetPlaceState(place->GetPlaceNumber(), PLACE_ACTIVE, "Active");
    return true;
  }
  return false;
}

void CLoc20Boiler::ResetForLevel()
{
  CCooker::ResetForLevel();
  m_bIdle = 1;
  // m_bDragSoundPending starts out true, so without this the first Update would play a hover sound
  // with no hover.
  m_bDragSoundPending = m_bIdleSoundPending = false;
  m_fDragSoundDelay = m_fIdleSoundDelay = 0.0f;
  for (CItemNode* node : m_lPlaceNodes) {
    SetPlaceState(node->GetPlaceNumber(), PLACE_IDLE, "Idle");
    StopPlaceEffects(node->GetPlaceNumber(), true);
  }
  char idle[32];
  std::snprintf(idle, sizeof idle, "%02dlvl_cooker_idle", GetUpgradeLevel());
  // Spine objects of other levels stay hidden, which also keeps Update from advancing them.
  // Clearing drops leftover cooking tracks before idle goes on track 0.
  for (IObject* spine : m_vecSpineObjects) {
    spine->SetVisible(false);
    Ulmara::CSpineAnimation* animation = AnimationOf(spine);
    if (!animation || GetPropertyApparatusUpgrade(spine) != GetUpgradeLevel())
      continue;
    spine->SetVisible(true);
    animation->ClearAnimation();
    PlayPartAnimation(spine, idle, 0, false);
  }
}

// Stages 2 and 3 can both be dragged, so a burned item can be carried off; earlier stages leave
// the tap unhandled.
int CLoc20Boiler::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  for (CItemNode* place : m_lPlaceNodes) {
    const int stage = place->GetItemData().m_iCookStage;
    if (ZoneContains(place->GetPlaceNumber(), point) && (stage == 2 || stage == 3) && place->m_bShown &&
        place->m_bActive && !place->m_bTakeable && place->m_bEnabled) {
      StartDragItem(place, point, dragSlot);
      return kTapDragStarted;
    }
  }
  return kTapNotHandled;
}

void CLoc20Boiler::UpdatePlace(CItemNode* node, int stage)
{
  CCooker::UpdatePlace(node, stage);
  const int place = node->GetPlaceNumber();
  // Stopping comes first because it ends the place's effects whatever their state; the other way
  // round would stop those just started.
  StopPlaceEffects(place, false);
  StartPlaceEffects(place, stage == 3 ? "Burning" : "Active");
  // Runs after the base call, so records it left visible are hidden again if they belong to
  // another level or are flagged draggableItem.
  for (SItemObject* record : node->GetItemData().m_objects)
    if (record->visible && (record->apparatusUpgrade != GetUpgradeLevel() || record->draggableItem))
      record->visible = false;
  if (stage == 2) {
    SetPlaceState(place, PLACE_DRAGGED_ON, "DraggedOn");
    ClearPlaceTrack(place);
  }
}

void CLoc20Boiler::TakeItem(CItemNode* place)
{
  // Set before the base call, so CCooker finds the output part of the current level in place, or
  // null when there is none.
  place->GetItemData().m_pOutputObject = CurrentOutput(place->GetPlaceNumber());
  CCooker::TakeItem(place);
  StopPlaceEffects(place->GetPlaceNumber(), false);
}

} // namespace Ovenfly
