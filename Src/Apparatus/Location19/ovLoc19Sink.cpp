/*
 * Washes the base ingredient in one of two ways. By hand, a tap in a tap zone starts a wash on the
 * free places, UpdatePlace switches sounds, parts and effects to the finished state, and a tap in
 * a take zone picks a washed item up. In automatic mode a Spine animation fills numbered plates
 * one after another: its event marks a plate filled, Update runs that plate's timer until it
 * counts as washed, and OnTapAutomatic hands it out through the first place. A taken plate stays
 * filled until OnItemUsed empties it, which lets filling go on.
 */
#include "Src/Apparatus/Location19/ovLoc19Sink.h"

#include <cstring>
#include <string>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;
using L::IObject;
using Ulmara::CSpineAnimation;

namespace {

bool InAny(const std::vector<CLoc19Sink::Quad>& zones, const Vector2& point)
{
  for (const CLoc19Sink::Quad& quad : zones)
    if (IsPointInQuad(point, quad.data()))
      return true;
  return false;
}

// Free means no wash is running or finished here: m_bActive is set when a wash starts and stays
// part of the test in IsReady.
bool IsFree(const CItemNode* place)
{
  return place->m_bShown && place->m_bEnabled && !place->m_bTakeable && !place->m_bActive;
}

// A washed item is still active; only its cook stage tells it from a running wash. OnTap sets
// stage 0, so the place becomes ready once the stage has moved on.
bool IsReady(const CItemNode* place)
{
  return place->m_bShown && place->m_bActive && !place->m_bTakeable && place->m_bEnabled &&
         place->m_pItemData->m_iCookStage != 0;
}

} // namespace

// The wash effects were added to the first place by BindLayoutObject, so their records are dropped
// here, while the base part and its places still exist. The Spine object is only forgotten, not
// deleted.
CLoc19Sink::~CLoc19Sink()
{
  m_lTapZones.clear();
  m_lTakeZones.clear();
  if (CItemNode* first = FirstPlace())
    first->GetItemData().m_effects.clear();
  m_pSpine = nullptr;
}

// Without a base ingredient the level is -1, which in ShowPlateParts matches only the parts meant
// for any level.
int CLoc19Sink::BaseIngredientLevel() const
{
  return m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
}

// Sorts layout objects into the sink's own lists and returns false for those it handles; the rest
// go to CCooker. The order of the tests matters: a zone is recognised by its properties before the
// object's type is looked at. A wash effect that is not automatic is stored with the first place,
// so that place has to exist before the effect is bound.
bool CLoc19Sink::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  Quad quad;
  if (GetPropertySelectionZone(object)) {
    GetSelectionQuad(*object, quad.data());
    m_lTakeZones.push_back(quad);
  } else if (Is(GetPropertyApparatusPart(object), "SelectionZone")) {
    GetSelectionQuad(*object, quad.data());
    m_lTapZones.push_back(quad);
  } else if (object->GetTypeID() == L::OBJECT_EFFECT) {
    if (GetPropertyApparatusAutomatic(object))
      m_lAutoEffects.push_back(object);
    else if (CItemNode* first = FirstPlace())
      first->GetItemData().AddEffect(object, EmitterOf(object));
  } else if (object->GetTypeID() == L::OBJECT_SPINEANIM) {
    // With several Spine objects the last one bound is used.
    m_pSpine = object;
  } else if (GetPropertyApparatusAutomatic(object) &&
             (*GetPropertyIngredientCondition(object) || *GetPropertyApparatusState(object))) {
    m_lAutoParts.push_back(object);
  } else {
    return CCooker::BindLayoutObject(object, kitchen);
  }
  return false;
}

// Covers the tap zones only; a point that lies just in a take zone is not a hit here and is tested
// through InTakeZone.
bool CLoc19Sink::HitTest(const Vector2& point) const { return InAny(m_lTapZones, point); }

bool CLoc19Sink::InTakeZone(const Vector2& point) const { return InAny(m_lTakeZones, point); }

int CLoc19Sink::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (!m_bEnabled)
    return kTapNotHandled;
  // The take zones come first, so where both kinds overlap a tap picks up. If nothing is ready
  // there, the tap ends without starting a wash.
  if (InTakeZone(point)) {
    for (CItemNode* place : m_lPlaceNodes)
      if (IsReady(place)) {
        StartDragItem(place, point, dragSlot);
        SelectWashedPicture(m_pDragNode);
        return kTapDragStarted;
      }
    return kTapNotHandled;
  }
  if (!HitTest(point))
    return kTapNotHandled;
  COutputItem* washed = WashedItem();
  if (!washed) {
    Platform::System::LogTagged("Apparatus", "%s: nothing to wash without an output", GetName());
    return kTapNotHandled;
  }
  // One tap starts a wash on every free place, not just the first: with two places free and one
  // busy, two washes begin and the busy one is left alone.
  for (CItemNode* place : m_lPlaceNodes) {
    if (!IsFree(place))
      continue;
    CItemData& item = place->GetItemData();
    SetStateParts(true);
    place->m_bActive = true;
    item.m_pOutputItem = washed;
    // Update advances only places at stage 0, so a stage left over from an earlier item would keep
    // this wash from running.
    item.m_iCookStage = 0;
    ShowConditionObjects(place, 0, washed, false);
    SetWashEffects("Active");
    item.m_eNodeState = ITEM_NODE_PLACED;
    const int number = place->GetPlaceNumber();
    SendApparatusEvent(EUserEventType::Placed, washed, number);
    PlaySound(APPARATUS_SOUND_STARTED, true);
    PlaySound(APPARATUS_SOUND_WORKING, false);
    if (CApparatus* heap = FindByBaseIngredient(m_pcLocationData, m_pcBaseIngredient))
      heap->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
    SendApparatusEvent(EUserEventType::ApparatusTurnedOn, washed, number);
  }
  return kTapNotHandled;
}

// Hands out the lowest-numbered washed plate. Empty plates and those whose timer is still below
// m_fPlateDelay are passed over.
int CLoc19Sink::OnTapAutomatic(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* first = FirstPlace();
  if (!m_bEnabled || !InTakeZone(point) || !first)
    return kTapNotHandled;
  for (int plate = 1; plate <= kPlates; ++plate) {
    if (!m_abPlateFilled[plate - 1] || m_afPlateTimer[plate - 1] < m_fPlateDelay)
      continue;
    // Plates have no place of their own, so the first place's item is filled in as a finished one
    // for each pick-up. The nonzero stage also makes Update leave it alone.
    CItemData& item = first->GetItemData();
    item.m_iCookStage = 2;
    item.m_eCondition = m_iStage;
    item.m_pOutputItem = WashedItem();
    // Remembered so that OnItemArrived can show this plate again or OnItemUsed can empty it. Until
    // then it still counts as filled and is not refilled under the carried item.
    m_iTakenPlate = plate;
    ShowPlateParts(false, plate, "Cooked");
    StartDragItem(first, point, dragSlot);
    SelectWashedPicture(m_pDragNode);
    return kTapDragStarted;
  }
  return kTapNotHandled;
}

// Ends a wash: the working sound must be stopped before the idle one takes over, and parts,
// picture and effects change from washing to finished. The stage passed in is not used.
void CLoc19Sink::UpdatePlace(CItemNode* node, int /*stage*/)
{
  PlaySound(APPARATUS_SOUND_FINISHED, true);
  StopSound(APPARATUS_SOUND_WORKING, false);
  PlaySound(APPARATUS_SOUND_FINISHED_IDLE, false);
  SetStateParts(false);
  SelectWashedPicture(node);
  SetWashEffects("Idle");
}

void CLoc19Sink::TakeItem(CItemNode* place)
{
  CCooker::TakeItem(place);
  PlayBaseIngredientSound(m_pcLocationData, m_pcBaseIngredient, APPARATUS_SOUND_OBJ_PICKED_UP);
}

// In automatic mode an item coming back only needs its plate's washed picture again, since the
// plate was never marked empty.
void CLoc19Sink::OnItemArrived(int place)
{
  if (IsAutomaticModeOn())
    ShowPlateParts(true, m_iTakenPlate, "Cooked");
  else
    CCooker::OnItemArrived(place);
  PlayBaseIngredientSound(m_pcLocationData, m_pcBaseIngredient, APPARATUS_SOUND_OBJ_DROPED);
}

// Plates count from 1 and the arrays from 0. The range check also covers plate 0, the value
// m_iTakenPlate has after a level reset.
void CLoc19Sink::EmptyPlate(int plate)
{
  if (plate < 1 || plate > kPlates)
    return;
  m_abPlateFilled[plate - 1] = false;
  m_afPlateTimer[plate - 1] = 0.0f;
}

void CLoc19Sink::OnItemUsed(int place)
{
  CCooker::OnItemUsed(place);
  if (!IsAutomaticModeOn())
    return;
  // The plate has to be emptied before filling restarts: if all were full, StartAutomaticFill
  // would otherwise find no free one and return.
  EmptyPlate(m_iTakenPlate);
  StartWorking(true);
}

void CLoc19Sink::RefreshBreakdownEligibility()
{
  CApparatus::RefreshBreakdownEligibility();
  if (!IsAutomaticModeOn())
    return;
  StartWorking(true);
  PlaySound(APPARATUS_SOUND_AUTOMATIC_STARTED, true);
}

// Does not force, so a fill animation that is still running is not cut off; the sound flag is
// ignored.
void CLoc19Sink::StartWorking(bool /*playSound*/) { StartAutomaticFill(false); }

// Starts the Spine animation for the first unfilled plate. With force false it waits for the
// running animation to be complete; OnFillAnimationComplete passes true to skip that test. When
// all plates are filled nothing starts, and the next try comes from OnItemUsed.
void CLoc19Sink::StartAutomaticFill(bool force)
{
  CApparatus::StartWorking(false);
  CSpineAnimation* animation = AnimationOf(m_pSpine);
  const float machineTime = GetAutomaticCookingTime();
  if (!animation || machineTime <= 0.0f || !m_pcBaseIngredient) {
    Platform::System::LogTagged("Apparatus", "%s: no fill without a Spine object, machine time or base ingredient",
                                GetName());
    return;
  }
  if (!force && !animation->IsComplete(0))
    return;
  // Gaps are refilled first: with plates 1 and 3 filled, plate 2 is next.
  int plate = 1;
  while (plate <= kPlates && m_abPlateFilled[plate - 1])
    ++plate;
  if (plate > kPlates)
    return;
  const std::string name = m_pcBaseIngredient->GetName();
  animation->ClearAnimation();
  animation->SetToSetupPose();
  // Animation and skin names are built from the ingredient: for one named "x" at level 1, plate 2
  // plays "x_2" with skin "x_lvl1". A skin that is not found leaves the current one in place.
  animation->SetAnimation((name + "_" + std::to_string(plate)).c_str(), false, 0);
  const std::string skin = name + "_lvl" + std::to_string(BaseIngredientLevel());
  if (animation->FindSkin(skin.c_str()))
    animation->SetSkin(skin.c_str());
  animation->Update(0.001f);
  m_iFillingPlate = plate;
  const char* first = animation->GetAnimationCount() > 0 ? animation->GetAnimationName(0) : nullptr;
  // Stretches the animation to the machine's time: 2 seconds of animation at a machine time of 4
  // give speed 0.5, so Update ticks it with half of dt. The check for a positive machine time
  // above keeps this from dividing by zero.
  m_fFillSpeed = first ? animation->GetAnimationDuration(first) / machineTime : 1.0f;
  PlaySound(APPARATUS_SOUND_AUTOMATIC_STARTED, true);
}

// Runs on the animation's "Salad_Put" event. The plate must be marked filled before the animation
// completes, or the next fill would choose the same plate again. The timer starts from 0 here, and
// Update does the rest of the wash.
void CLoc19Sink::OnPlateFilled(const CSpineAnimation::SEventFunctionParams& /*params*/)
{
  const int plate = m_iFillingPlate;
  if (plate < 1 || plate > kPlates)
    return;
  ShowPlateParts(true, plate, "Raw");
  m_abPlateFilled[plate - 1] = true;
  m_afPlateTimer[plate - 1] = 0.0f;
  SetPlateEffects(true, plate);
  ShowPlateParts(true, plate, "Active");
  PlaySound(APPARATUS_SOUND_WORKING, true);
}

void CLoc19Sink::OnFillAnimationComplete(const CSpineAnimation::SEventFunctionParams& /*params*/)
{
  StartAutomaticFill(true);
}

// Runs the places itself and then calls CApparatus::Update directly, not the CCooker version.
// Places with a nonzero cook stage are left as they are, so a finished item does not go on
// cooking; on a disabled place only the effects move.
void CLoc19Sink::Update(const Vector2& pointer, float dt)
{
  for (CItemNode* place : m_lPlaceNodes) {
    CItemData& item = place->GetItemData();
    if (item.m_iCookStage != 0)
      continue;
    if (place->m_bEnabled)
      place->Update(pointer, dt);
    else
      item.UpdateEffects(dt);
  }
  if (m_pDragNode)
    m_pDragNode->Update(pointer, dt);
  if (IsAutomaticModeOn()) {
    if (m_pSpine)
      m_pSpine->Tick(m_fFillSpeed * dt);
    for (IObject* effect : m_lAutoEffects)
      effect->Tick(dt);
    for (int plate = 1; plate <= kPlates; ++plate) {
      float& timer = m_afPlateTimer[plate - 1];
      // A washed plate stays washed: it is not handled a second time.
      if (!m_abPlateFilled[plate - 1] || timer >= m_fPlateDelay)
        continue;
      // The change to washed happens in the one frame that crosses the delay: with a delay of 0.5
      // and steps of 0.2 the timer goes 0.2, 0.4, 0.6 and the third step switches the pictures. It
      // then stays at 0.6, which OnTapAutomatic reads as ready.
      timer += dt;
      if (timer < m_fPlateDelay)
        continue;
      StopSound(APPARATUS_SOUND_WORKING, false);
      SetPlateEffects(false, plate);
      ShowPlateParts(false, plate, "Raw");
      ShowPlateParts(false, plate, "Active");
      ShowPlateParts(true, plate, "Cooked");
      StartWorking(true);
    }
  }
  CApparatus::Update(pointer, dt);
}

// Returns both modes to their starting state. All state parts are hidden first because
// SetStateParts touches only those of the current upgrade level; pictures of another level would
// otherwise stay on screen. In automatic mode they remain hidden.
void CLoc19Sink::ResetForLevel()
{
  CCooker::ResetForLevel();
  for (SCookerStatePart& part : m_lStateParts)
    part.object->SetVisible(false);
  if (!IsAutomaticModeOn())
    SetStateParts(false);
  if (CItemNode* first = FirstPlace())
    for (SItemEffect& effect : first->GetItemData().m_effects)
      if (effect.emitter)
        StopEmitter(effect.emitter);
  m_iTakenPlate = 0;
  m_fFillSpeed = 1.0f;
  if (m_pSpine) {
    m_pSpine->SetVisible(IsAutomaticModeOn());
    CSpineAnimation* animation = AnimationOf(m_pSpine);
    if (IsAutomaticModeOn() && animation) {
      animation->ClearAnimation();
      animation->SetToSetupPose();
      animation->Update(0.001f);
      // Earlier listeners are cleared before the two are set again, as this runs at each reset.
      animation->ClearEventListeners();
      const Ulmara::FunctionMember<CLoc19Sink, void, const CSpineAnimation::SEventFunctionParams&> onFilled(
          this, &CLoc19Sink::OnPlateFilled);
      const Ulmara::FunctionMember<CLoc19Sink, void, const CSpineAnimation::SEventFunctionParams&> onComplete(
          this, &CLoc19Sink::OnFillAnimationComplete);
      animation->SetEventListener("Salad_Put", &onFilled, nullptr);
      animation->SetCompleteListener(&onComplete, nullptr);
    }
  }
  for (IObject* part : m_lAutoParts)
    part->SetVisible(false);
  for (int plate = 1; plate <= kPlates; ++plate)
    EmptyPlate(plate);
  for (IObject* effect : m_lAutoEffects) {
    effect->SetVisible(false);
    if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(effect))
      StopEmitter(emitter);
  }
}

// Shows one of the "Active" and "Idle" sets and hides the other. Parts of other upgrade levels or
// without a state keep their visibility.
void CLoc19Sink::SetStateParts(bool active)
{
  for (SCookerStatePart& part : m_lStateParts) {
    const char* state = GetPropertyApparatusState(part.object);
    if (GetPropertyApparatusUpgrade(part.object) == GetUpgradeLevel() && *state)
      part.object->SetVisible(Is(state, active ? "Active" : "Idle"));
  }
}

// Marks the washed picture for a node: condition "Cooked", at exactly the ingredient's upgrade
// level. The drag node takes the "DragableItem" part and a place takes the others, so the same
// records serve both. An ingredient that cannot be found hides its picture.
void CLoc19Sink::SelectWashedPicture(CItemNode* node)
{
  const bool dragNode = node == m_pDragNode;
  for (SItemObject* record : node->GetItemData().m_objects) {
    record->marker = 0;
    const CIngredient* ingredient = m_pcLocationData
                                        ? m_pcLocationData->FindIngredient(
                                              GetPropertyIngredientLoc(record->object, GetLocationNr()))
                                        : nullptr;
    record->visible = Is(GetPropertyIngredientCondition(record->object), "Cooked") && ingredient &&
                      GetPropertyIngredientUpgrade(record->object) == ingredient->GetUpgradeLevel() &&
                      Is(GetPropertyApparatusPart(record->object), "DragableItem") == dragNode;
  }
}

// The effects sit on the first place but serve the whole sink. Those matching the state and
// upgrade level start; the others are hidden and interrupted, so "Idle" also ends the "Active"
// ones.
void CLoc19Sink::SetWashEffects(const char* state)
{
  CItemNode* first = FirstPlace();
  if (!first)
    return;
  for (SItemEffect& effect : first->GetItemData().m_effects) {
    if (GetPropertyApparatusUpgrade(effect.object) == GetUpgradeLevel() &&
        Is(GetPropertyApparatusState(effect.object), state)) {
      StartPartEffect(effect.object, true);
      effect.object->SetVisible(true);
    } else {
      effect.object->SetVisible(false);
      InterruptPartEffect(effect.object);
    }
  }
}

// The name is compared with both the ingredient condition and the apparatus state, so "Raw",
// "Cooked" and "Active" all work here. An upgrade of -1 fits any level: at level 2, parts marked
// -1 or 2 change and those marked 1 do not.
void CLoc19Sink::ShowPlateParts(bool visible, int plate, const char* name)
{
  const int level = BaseIngredientLevel();
  for (IObject* part : m_lAutoParts) {
    const int upgrade = GetPropertyIngredientUpgrade(part);
    if (GetPropertyPlaceNR(part) == plate && (upgrade == -1 || upgrade == level) &&
        (Is(GetPropertyIngredientCondition(part), name) || Is(GetPropertyApparatusState(part), name)))
      part->SetVisible(visible);
  }
}

// Stopping interrupts the effect but leaves its object visible, unlike SetWashEffects.
void CLoc19Sink::SetPlateEffects(bool start, int plate)
{
  for (IObject* effect : m_lAutoEffects) {
    if (GetPropertyPlaceNR(effect) != plate)
      continue;
    effect->SetVisible(true);
    if (start)
      StartPartEffect(effect, true);
    else
      InterruptPartEffect(effect);
  }
}

// Gives back exactly what AcquireResources recorded, even if the automatic mode has changed since.
// Clearing the list keeps a second call from releasing the same objects again.
void CLoc19Sink::ReleaseResources()
{
  for (const IObject* object : m_lLoadedObjects)
    ReleaseObjectResource(object, false, true);
  m_lLoadedObjects.clear();
  CCooker::ReleaseResources();
}

void CLoc19Sink::AcquireResources()
{
  CCooker::AcquireResources();
  // Without this every level start would take a request from each picture's
  // texture, two from the one the washed and the carried lettuce share,
  // until it is unloaded.
  RequestPlacePictures();
  // Each request is recorded together with its object; one made without the record would never be
  // given back by ReleaseResources.
  auto request = [this](IObject* object) {
    RequestLayoutPart(object);
    m_lLoadedObjects.push_back(object);
  };
  if (CItemNode* first = FirstPlace())
    for (const SItemEffect& effect : first->GetItemData().m_effects)
      request(effect.object);
  if (!IsAutomaticModeOn())
    return;
  if (m_pSpine)
    request(m_pSpine);
  for (IObject* effect : m_lAutoEffects)
    request(effect);
  for (IObject* part : m_lAutoParts)
    request(part);
}

} // namespace Ovenfly
