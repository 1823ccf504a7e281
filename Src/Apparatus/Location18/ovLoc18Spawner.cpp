/*
 * Runs taps that fill containers, either by hand or in an automatic mode. By hand, OnTap opens a
 * tap through OpenTap, Update lets its container fill while the tap is open, and UpdateTap then
 * counts the overflow time and takes coins until the tap is closed. Picking up a full container
 * closes its tap, and OnItemUsed leaves an empty one behind. In automatic mode the taps are out of
 * play and OnItemUsed starts the next filling itself. The SPlace entries hold the state of each
 * tap, while the item nodes hold that of the containers.
 */
#include "Src/Apparatus/Location18/ovLoc18Spawner.h"

#include <cstring>

#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;
using L::IObject;

namespace {

// Sprites, effects and the main object of the automatic part.
template <class Visit>
void ForAutomaticObjects(SAutomaticPart* part, Visit visit)
{
  // Without an automatic part nothing is visited, so callers need not test for it.
  if (!part)
    return;
  for (IObject* object : part->sprites)
    visit(object);
  for (IObject* object : part->effects)
    visit(object);
  if (part->mainObject)
    visit(part->mainObject);
}

} // namespace

CLoc18Spawner::~CLoc18Spawner()
{
  for (SPlace& place : m_aPlaces) {
    place.lIndicators.clear();
    place.Text.textObject = nullptr;
  }
}

void CLoc18Spawner::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CApparatus::ParseEquipmentXML(element);
  const float overflow = element->FloatAttribute("OverflowTime", 0.0f);
  // A negative time becomes 0, which means that a full container spills at once.
  m_fOverflowTime = overflow > 0.0f ? overflow : 0.0f;
}

bool CLoc18Spawner::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  // The automatic part's indicators are its own until RegisterSpineEvents.
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  const char* part = GetPropertyApparatusPart(object);
  const int place = GetPropertyPlaceNR(object);
  // A text without any "ApparatusPart" serves the coin losses of all places. They share this one
  // object, and a later text would replace it for each of them.
  if (!object->HasProperty("ApparatusPart") && object->GetTypeID() == L::OBJECT_TEXT) {
    for (SPlace& state : m_aPlaces)
      state.Text.textObject = dynamic_cast<L::CTextObject*>(object);
    if (kitchen)
      AttachSubstituteDelegate(kitchen, object, this);
    return false;
  }
  // A tap's zone opens and closes it; only objects marked "SelectionZone"
  // are where its container is picked up.
  const bool pickUpZone = GetPropertySelectionZone(object);
  // An object that is also a pick-up zone goes on to the tests below after it is bound as a tap
  // zone.
  if (Is(part, "SelectionZone") && place != -1) {
    if (!m_tapZones.Bind(*object))
      Platform::System::Log("%s: tap zone %d of level %d ignored", GetName(), place,
                            GetPropertyApparatusUpgrade(object));
    if (!pickUpZone)
      return false;
  }
  if (Is(part, "Output") && pickUpZone) {
    for (CItemNode* node : m_lPlaceNodes)
      if (node->m_iPlace == place)
        node->GetItemData().m_extraObjects.push_back(object);
    return false;
  }
  if (Is(part, "Indicator")) {
    if (SPlace* state = Place(place)) {
      // The indicator is listed with its tap, to be switched by state, and with the level parts.
      // It then still passes through BindSpawnerPart.
      state->lIndicators.push_back(object);
      m_lLevelParts.push_back(object);
    } else {
      Platform::System::Log("%s: indicator of tap %d ignored", GetName(), place);
    }
  }
  return BindSpawnerPart(object, kitchen);
}

void CLoc18Spawner::OnAutomaticCycleDone()
{
  StopSound(APPARATUS_SOUND_WORKING, true);
  for (int place = 1; place <= m_iMaxPlaceCount; ++place)
    StopActiveEmitters(place);
}

// By hand the base class shows the taps and the automatic part is hidden. In automatic mode it is
// the other way round, and the base class CSpawner is passed over in favour of CApparatus.
void CLoc18Spawner::RefreshVisuals()
{
  SAutomaticPart* automatic = GetAutomaticPart();
  if (!IsAutomaticModeOn()) {
    CSpawner::RefreshVisuals();
    ForAutomaticObjects(automatic, [](IObject* object) { object->SetVisible(false); });
    return;
  }
  // The list of shown parts is emptied along with hiding them, so that it does not name hidden
  // parts.
  m_lShownStateParts.clear();
  for (SStatePart& part : m_lStateParts)
    part.object->SetVisible(false);
  ForAutomaticObjects(automatic, [](IObject* object) { object->SetVisible(true); });
  for (CItemNode* node : m_lPlaceNodes)
    ApplyItemPartVisibility(node->GetItemData());
  if (m_pDragNode)
    ApplyItemPartVisibility(m_pDragNode->GetItemData());
  // In automatic mode the apparatus can't break down, whatever its state was before.
  m_iRepairState = REPAIR_SAFE;
  m_bCanBreak = false;
  CApparatus::RefreshVisuals();
}

void CLoc18Spawner::RefreshBreakdownEligibility()
{
  // Outside automatic mode the taps, not the level start, start the places.
  if (IsAutomaticModeOn())
    CSpawner::RefreshBreakdownEligibility();
  else
    CApparatus::RefreshBreakdownEligibility();
}

void CLoc18Spawner::RegisterSpineEvents()
{
  CApparatus::RegisterSpineEvents();
  SAutomaticPart* part = GetAutomaticPart();
  if (!part)
    return;
  // The automatic indicators move to their places, which show them by
  // state; the part no longer shows them with itself.
  for (std::vector<IObject*>* list : {&part->sprites, &part->effects})
    std::erase_if(*list, [this](IObject* object) {
      SPlace* state = Place(GetPropertyPlaceNR(object));
      // An indicator without a known place stays with the automatic part. Moved ones leave the
      // part's lists, so a second run would not add them twice.
      if (!state || !Is(GetPropertyApparatusPart(object), "Indicator"))
        return false;
      state->lIndicators.push_back(object);
      return true;
    });
}

// Puts the places back to their starting state with closed taps. With a PlaceCount of 2, places 1
// and 2 are active; automatic mode activates every place, whatever the upgrade says.
void CLoc18Spawner::RefreshPresentation()
{
  const bool automatic = IsAutomaticModeOn();
  const int count = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  for (int i = 1; i <= kPlaces; ++i) {
    SPlace& state = m_aPlaces[i - 1];
    state.bActive = i - 1 < count || automatic;
    if (CItemNode* node = FindPlaceNode(i)) {
      node->m_bActive = node->m_bShown = state.bActive;
      node->m_bEnabled = true;
      ShowPlaceState(i, state.bActive ? "Active" : "");
      ShowIndicators(i, state.bActive ? "Idle" : "");
    }
    // fFullTime is left as it is, since OpenTap clears it before it counts again.
    state.bStopped = 1;
    state.bTapEnabled = true;
    state.fLossTime = 0.0f;
    state.Text.Stop();
    state.Text.visible = false;
    if (!automatic)
      ShowStateParts(i, "Idle");
  }
  for (IObject* effect : m_lFinishedEffects)
    if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(effect))
      emitter->SetLoopMode(1);
}

// "Tap" locks the tap itself, while the base ingredient's name locks picking up its container.
// Other names change nothing. A locked tap also holds the overflow timer in UpdateTap.
void CLoc18Spawner::SetPartPaused(const char* part, int place, bool paused)
{
  if (Is(part, "Tap")) {
    if (SPlace* state = Place(place))
      state->bTapEnabled = !paused;
  } else if (m_pcBaseIngredient && Is(part, m_pcBaseIngredient->GetName())) {
    if (CItemNode* node = FindPlaceNode(place))
      node->m_bEnabled = !paused;
  }
}

// Switches the container pictures of one place. "Active" is a container being filled and "Idle" a
// full one, as StartPlace shows. Pictures without a state, or of another ingredient level, keep
// their visibility.
void CLoc18Spawner::ShowPlaceState(int place, const char* state)
{
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  for (SItemObject* record : node->GetItemData().m_objects) {
    const char* own = GetPropertyApparatusState(record->object);
    if (GetPropertyPlaceNR(record->object) == place && GetPropertyIngredientUpgrade(record->object) == level && *own)
      record->visible = Is(own, state);
  }
}

// Automatic mode goes by the indicator's automatic mark and ignores its level; by hand the level
// decides.
bool CLoc18Spawner::IsModeIndicator(const IObject* indicator) const
{
  const bool automatic = IsAutomaticModeOn();
  return automatic ? GetPropertyApparatusAutomatic(indicator)
                   : GetPropertyApparatusUpgrade(indicator) == GetUpgradeLevel();
}

// An indicator of the other mode or of another level is hidden even when its state matches. One
// without a state is left alone.
void CLoc18Spawner::ShowIndicators(int place, const char* state)
{
  SPlace* tap = Place(place);
  if (!tap)
    return;
  for (IObject* indicator : tap->lIndicators) {
    const char* own = GetPropertyApparatusState(indicator);
    if (*own)
      indicator->SetVisible(Is(own, state) && IsModeIndicator(indicator));
  }
}

// Unlike ShowIndicators this leaves parts of other levels as they are instead of hiding them.
void CLoc18Spawner::ShowStateParts(int place, const char* state)
{
  for (SStatePart& part : m_lStateParts) {
    const char* own = GetPropertyApparatusState(part.object);
    if (GetPropertyPlaceNR(part.object) == place && GetPropertyApparatusUpgrade(part.object) == GetUpgradeLevel() &&
        *own)
      part.object->SetVisible(Is(own, state));
  }
}

void CLoc18Spawner::StopPlaceEffects(int place)
{
  for (IObject* effect : m_lFinishedEffects) {
    const int own = GetPropertyPlaceNR(effect);
    // An effect with place -1 belongs to no single tap and stops along with whichever place is
    // stopped.
    if (own == place || own == -1)
      StopEmitter(EmitterOf(effect));
  }
}

// Shared by OpenTap and by the automatic refill in OnItemUsed. Without a node for the place, just
// the sounds and emitters start.
void CLoc18Spawner::StartPlace(int place)
{
  PlaySound(APPARATUS_SOUND_STARTED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
  m_bIdle = 0;
  StartActiveEmitters(place, false);
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  CItemData& item = node->GetItemData();
  node->m_bActive = true;
  // A full container stays full; an empty one fills.
  item.m_eNodeState = item.m_iCookStage == 2 ? ITEM_NODE_IDLE : ITEM_NODE_WORKING;
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, item.m_pOutputItem, place);
  ApplyItemPartVisibility(item);
  // That hides every picture of a state: the container filling stays drawn.
  ShowPlaceState(place, item.m_iCookStage == 2 ? "Idle" : "Active");
}

// The two words differ in sense here: the container picture goes to "Idle" because it is full,
// while the indicator goes to "Active" to show that it is ready.
void CLoc18Spawner::FinishPlace(int place)
{
  PlaySound(APPARATUS_SOUND_FINISHED, true);
  ShowPlaceState(place, "Idle");
  ShowIndicators(place, "Active");
  // No tap is there to be closed in automatic mode, so the stream stops here. By hand it flows on
  // until CloseTap.
  if (IsAutomaticModeOn())
    StopActiveEmitters(place);
}

void CLoc18Spawner::OpenTap(int place)
{
  SPlace* state = Place(place);
  if (!state)
    return;
  StartPlace(place);
  state->bStopped = 0;
  // Each opening gives the whole overflow time again. With an "OverflowTime" of 3, a container
  // left full for 2 seconds, closed and opened again has 3 seconds, not 1.
  state->fFullTime = state->fLossTime = 0.0f;
  ShowStateParts(place, "Active");
  StartActiveEmitters(place, false);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, m_pcBaseIngredient, place);
}

void CLoc18Spawner::CloseTap(int place)
{
  SPlace* state = Place(place);
  if (!state)
    return;
  // This flag stops the filling in Update as well as both timers in UpdateTap.
  state->bStopped = 1;
  ShowStateParts(place, "Idle");
  StopPlaceEffects(place);
  StopActiveEmitters(place);
  // Here this sound goes with closing the tap, not with a breakdown.
  PlaySound(APPARATUS_SOUND_BROKEN_STARTED, false);
  StopSound(APPARATUS_SOUND_WORKING, false);
  StopSound(APPARATUS_SOUND_FINISHED_IDLE, false);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOff, m_pcBaseIngredient, place);
}

// Puts a dragged container back on its place. The tap that PickUpItem closed stays closed.
void CLoc18Spawner::OnItemArrived(int place)
{
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  node->m_bTakeable = false;
  node->m_bActive = true;
  CItemData& item = node->GetItemData();
  item.InterruptEffects();
  // The effects are interrupted first and then set again from the cook stage, so the place shows
  // those of its present condition.
  item.UpdateConditionEffects(item.m_iCookStage, true);
  if (m_pDragNode)
    m_pDragNode->GetItemData().m_effects.clear();
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, item.m_pOutputItem, place);
  ShowPlaceState(place, "Idle");
}

void CLoc18Spawner::OnItemUsed(int place)
{
  if (CItemNode* node = FindPlaceNode(place)) {
    // A new empty container stands there.
    node->Reset();
    node->m_bActive = node->m_bShown = true;
    node->GetItemData().m_iCookStage = 0;
    node->GetItemData().m_eNodeState = ITEM_NODE_IDLE;
    ShowPlaceState(place, "Active");
    // The automatic mode refills at once; by hand the empty container waits for its tap to be
    // opened.
    if (IsAutomaticModeOn()) {
      StartPlace(place);
      StartWorking(true);
    }
  }
  StopPlaceEffects(place);
  ShowIndicators(place, "Idle");
  if (SPlace* state = Place(place))
    state->fLossTime = 0.0f;
}

void CLoc18Spawner::PickUpItem(CItemNode* place)
{
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  CSpawner::PickUpItem(place);
  const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  for (SItemObject* record : m_pDragNode->GetItemData().m_objects) {
    // The record and the layout object are both set, so that the dragged picture is right before
    // the next refresh.
    record->visible = GetPropertyIngredientUpgrade(record->object) == level;
    record->object->SetVisible(record->visible);
  }
  ShowPlaceState(place->m_iPlace, "");
  // Otherwise the tap would run on with no container under it.
  if (!IsAutomaticModeOn())
    CloseTap(place->m_iPlace);
}

// Full containers are tested before the taps, so where the two overlap the container is picked up.
// A container that is still filling is not taken, and the touch goes on to its tap.
int CLoc18Spawner::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* taken = nullptr;
  for (CItemNode* node : m_lPlaceNodes)
    if (node->m_bShown && node->m_bActive && node->m_bEnabled && !node->m_bTakeable &&
        node->GetItemData().m_iCookStage == 2 && node->HitTest(point)) {
      taken = node;
      break;
    }
  if (taken) {
    if (m_pDragNode->m_bActive) {
      // A container still in hand returns to its place before the drag node takes the new one. The
      // place number must be read before Reset.
      OnItemArrived(m_pDragNode->m_iPlace);
      m_pDragNode->Reset();
    }
    if (dragSlot)
      *dragSlot = m_pDragNode;
    PickUpItem(taken);
    m_pDragNode->m_home = taken->m_home;
    m_pDragNode->m_grabOffset = {0.0f, TouchLift(m_fDraggableHeight)};
    SendApparatusEvent(EUserEventType::DragStarted, m_pDragNode->GetItemData().m_pOutputItem, taken->m_iPlace);
    PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, false);
    ResetTakeMoneyOrder();
    return kTapDragStarted;
  }
  if (!IsAutomaticModeOn()) {
    for (int place = 1; place <= kPlaces; ++place) {
      const SPlace& state = m_aPlaces[place - 1];
      if (!state.bActive || !m_bEnabled || !state.bTapEnabled ||
          !m_tapZones.Contains(GetUpgradeLevel(), place, point))
        continue;
      if (state.bStopped)
        OpenTap(place);
      else
        CloseTap(place);
      // Switching a tap is reported as not handled, so the result does not tell it from a miss.
      // The return also keeps the same touch from reaching the repair button.
      return kTapNotHandled;
    }
  }
  if (m_iRepairState != REPAIR_REPAIRED && m_bEnabled && TapRepairButton(point))
    return kTapUsed;
  return kTapNotHandled;
}

// Gates the loss of coins. Missing location, level or game data count as a level that is not
// running.
bool CLoc18Spawner::LevelRunning() const
{
  const SLevelState* level = m_pcLocationData ? m_pcLocationData->GetLevelState() : nullptr;
  return level && level->timeLeft > 0.0f && m_pcGameData && m_pcGameData->m_iLevelPhase == 0;
}

void CLoc18Spawner::UpdateTap(int place, SPlace& state, float dt)
{
  // The coin text moves on even while the apparatus is disabled; the timers below do not.
  state.Text.Advance(dt);
  if (!m_bEnabled)
    return;
  CItemNode* node = FindPlaceNode(place);
  const bool full = node && node->GetItemData().m_iCookStage == 2;
  if (state.bActive && state.bTapEnabled && !state.bStopped && state.fFullTime < m_fOverflowTime && full) {
    state.fFullTime += dt;
    // Reached once per opening, since the outer test fails as soon as the limit is met. With an
    // overflow time of 0 this block is not entered at all.
    if (state.fFullTime >= m_fOverflowTime) {
      StartFinishedEmitters(place);
      PlaySound(APPARATUS_SOUND_FINISHED_IDLE, false);
    }
  }
  // Only a full container spills: without "OverflowTime" the timer is
  // always at its limit, and a filling one must not cost coins.
  if (state.fFullTime < m_fOverflowTime || state.bStopped || !full || !LevelRunning())
    return;
  // With an overflow time of 3 and a loss interval of 1, the first coin goes about 4 seconds after
  // the container is full.
  state.fLossTime += dt;
  if (state.fLossTime <= m_fLossInterval)
    return;
  // Subtracting keeps the remainder: 1.02 seconds at an interval of 1 leaves 0.02 for the next
  // coin. At most one coin is lost per call.
  state.fLossTime -= m_fLossInterval;
  // LevelRunning was true above, so the location data and the level state exist.
  m_pcLocationData->GetLevelState()->LoseCoins(1);
  state.Text.Start(GetPartPosition("", place), 1);
}

void CLoc18Spawner::Update(const Vector2& pointer, float dt)
{
  const bool automatic = IsAutomaticModeOn();
  for (CItemNode* node : m_lPlaceNodes) {
    const SPlace* state = Place(node->m_iPlace);
    // By hand a container fills only while its tap is open. Closing the tap halts the node where
    // it is, and opening it again goes on from there.
    if (automatic || (state && !state->bStopped))
      node->Update(pointer, dt);
  }
  UpdateStateParts(dt);
  if (!automatic)
    for (int place = 1; place <= kPlaces; ++place)
      UpdateTap(place, m_aPlaces[place - 1], dt);
  if (m_pDragNode)
    m_pDragNode->Update(pointer, dt);
  // Calls CApparatus directly, because the nodes have been updated above under the rule for taps.
  CApparatus::Update(pointer, dt);
}

Vector2 CLoc18Spawner::GetPartPosition(const char* /*part*/, int place)
{
  // The place is a tap number; UpdateTap starts the lost-coin text at this point.
  return m_tapZones.Center(GetUpgradeLevel(), place);
}

// Draws the coin texts in place of the text object, for which BindLayoutObject attached this
// apparatus as the delegate.
void CLoc18Spawner::Render()
{
  for (SPlace& state : m_aPlaces)
    state.Text.Render();
}

void CLoc18Spawner::ReleaseResources()
{
  if (m_pcLocationData && m_pcLocationData->IsLoaded() && m_bResourcesHeld) {
    if (m_pDragNode)
      m_pDragNode->GetItemData().ReleaseVisibleResources();
    for (SPlace& state : m_aPlaces)
      for (IObject* indicator : state.lIndicators)
        if (IsModeIndicator(indicator))
          ReleaseObjectResource(indicator, false, false);
  }
  CSpawner::ReleaseResources();
}

// Requests the drag node's visible pictures and the indicators of the current mode, once the
// location is loaded.
void CLoc18Spawner::AcquireResources()
{
  CSpawner::AcquireResources();
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded())
    return;
  if (m_pDragNode)
    m_pDragNode->GetItemData().RequestVisibleResources();
  for (int place = 1; place <= kPlaces; ++place) {
    for (IObject* indicator : m_aPlaces[place - 1].lIndicators)
      if (IsModeIndicator(indicator))
        RequestObjectResource(indicator);
    // Indicators start as "Idle" after loading, whatever they showed before.
    ShowIndicators(place, "Idle");
  }
}

} // namespace Ovenfly
