/*
 * Shows and hands out items that a row of numbered places makes by itself. Binding sorts layout
 * objects into state parts for the appliance and pictures and zones for its places; RefreshVisuals
 * then filters the state parts by appliance and ingredient level into m_lShownStateParts, which
 * the later steps switch and fade. A place runs through StartPlace, PreFinishPlace and
 * FinishPlace, and its node counts as ready at cook stage 2. A tap copies a ready place onto the
 * one shared drag node; OnItemArrived gives the item back to its place, while OnItemUsed clears
 * the place and starts it again.
 */
#include "Src/Apparatus/ovSpawner.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovUISoundIDs.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

int SpawnerStateOf(const IObject* object)
{
  // An unknown state name comes back negative and is stored as NONE, so a state part does not
  // carry -1. Item pictures are different: their records may hold -1, which
  // ApplyItemPartVisibility treats like NONE.
  const int state = ApparatusStateFromString(GetPropertyApparatusState(object));
  return state < 0 ? int(APPARATUS_STATE_NONE) : state;
}

// A picture of an item shows or hides; an effect being hidden runs out.
void ShowPicture(SItemObject& record, bool visible)
{
  // For a picture that is no effect, just the record's flag changes here; the layout object's own
  // visibility is left alone.
  record.visible = visible;
  if (!visible && record.object && record.object->GetTypeID() == L::OBJECT_EFFECT)
    InterruptPartEffect(record.object);
}

// A state part shows or hides; an effect being hidden runs out instead.
void HidePart(IObject* object)
{
  if (object->GetTypeID() == L::OBJECT_EFFECT)
    InterruptPartEffect(object);
  else
    object->SetVisible(false);
}

// Whether a picture of the drag item stands for a shown picture of the
// place: -1 on the drag picture matches anything.
bool PictureMatches(const SItemObject& drag, const SItemObject& shown, bool compareDraggable)
{
  // The wildcard works one way: a drag picture with place -1 matches a shown one of place 3, but a
  // drag picture with place 3 does not match a shown one with -1.
  auto same = [](int d, int s) { return d == -1 || d == s; };
  return same(drag.apparatusUpgrade, shown.apparatusUpgrade) && same(drag.ingredientUpgrade, shown.ingredientUpgrade) &&
         same(drag.placeNr, shown.placeNr) && same(drag.ingredientIndex, shown.ingredientIndex) &&
         same(drag.apparatusState, shown.apparatusState) && same(drag.condition, shown.condition) &&
         (!compareDraggable || !drag.draggableItem || shown.draggableItem);
}

// Restaurant counters of finished spawner items.
constexpr int kShrimpLocation = 2;
constexpr int kTeaLocation = 6;

ISoundLoader* SoundLoaderOf(CGameData* game) { return game ? game->GetSoundLoader() : nullptr; }

} // namespace

// Stopping goes through the sound loader of the game data, so the game data must outlive the
// spawner.
CSpawner::~CSpawner()
{
  for (int place = 0; place < kPlaceSounds; ++place)
    StopPlaceSound(place);
}

void CSpawner::StopPlaceSound(int place)
{
  // The place number is the index itself, with no shift by one: place 1 uses slot 1, and numbers
  // outside 0 to 9 are ignored.
  if (place < 0 || place >= kPlaceSounds || m_asPlaceSound[place].invalid)
    return;
  if (ISoundLoader* sounds = SoundLoaderOf(m_pcGameData))
    sounds->StopUISound(m_asPlaceSound[place]);
  m_asPlaceSound[place] = {};
}

bool CSpawner::MatchesLevels(int apparatusUpgrade, int ingredientUpgrade) const
{
  // Without a base ingredient the ingredient level counts as 0. At appliance level 2 and
  // ingredient level 1, a part marked (2, -1) matches and one marked (2, 0) does not.
  const int ingredientLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0;
  return (apparatusUpgrade == -1 || apparatusUpgrade == GetUpgradeLevel()) &&
         (ingredientUpgrade == -1 || ingredientUpgrade == ingredientLevel);
}

bool CSpawner::MatchesLevels(const IObject* part) const
{
  return MatchesLevels(GetPropertyApparatusUpgrade(part), GetPropertyIngredientUpgrade(part));
}

// Returns null for a number no node has, so callers check before use. If numbers repeated, the
// last node would win; CreatePlaces numbers its nodes from 1 without repeats.
CItemNode* CSpawner::FindPlaceNode(int place) const
{
  CItemNode* found = nullptr;
  for (CItemNode* node : m_lPlaceNodes)
    if (node->m_iPlace == place)
      found = node;
  return found;
}

template <class Visit>
void CSpawner::ForPlaceStateParts(int place, Visit visit)
{
  // A part without a place number is shared: it is visited for whichever place is passed, so it
  // shows the state of the place that changed last.
  for (SStatePart& part : m_lShownStateParts) {
    const int partPlace = GetPropertyPlaceNR(part.object);
    if (partPlace == -1 || partPlace == place)
      visit(part);
  }
}

// The base gets the first look, and an object it claims does not reach the spawner's own binding.
bool CSpawner::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  return CApparatus::BindLayoutObject(object, kitchen) || BindSpawnerPart(object, kitchen);
}

// Returns true just for the "DragableItem" parts; other objects are recorded or bound and still
// reported as unclaimed.
bool CSpawner::BindSpawnerPart(IObject* object, L::CLayout2D* kitchen)
{
  const char* state = GetPropertyApparatusState(object);
  const int place = GetPropertyPlaceNR(object);
  if (!object->HasProperty("ApparatusPart")) {
    // An object with both a state and an ingredient level is a picture of the item at its place.
    // With one of them missing it is a state part of the appliance.
    if (*state && object->HasProperty("IngredientUpgrade")) {
      for (CItemNode* node : m_lPlaceNodes)
        if (node->m_iPlace == place)
          node->GetItemData().ShowObject(object);
    } else {
      m_lStateParts.push_back({0.0f, 0, object, SpawnerStateOf(object)});
    }
    return false;
  }
  const char* part = GetPropertyApparatusPart(object);
  if (Is(part, "DragableItem")) {
    // A dummy has no picture to show, so it adds none and leaves the height alone, but it can
    // still mark where the drag node is drawn.
    const bool dummy = object->GetTypeID() == L::OBJECT_DUMMY;
    if (!dummy && m_pDragNode) {
      m_pDragNode->GetItemData().ShowObject(object);
      m_fDraggableHeight = object->GetSize().y;
    }
    // The first dummy or nested layout takes the drag node's render function; the flag keeps later
    // ones from attaching it a second time.
    if ((dummy || object->GetTypeID() == L::OBJECT_LAYOUT2D) && m_pDragNode && !m_bDragDelegateBound) {
      AttachSubstituteDelegate(kitchen, object, m_pDragNode->GetRenderFunction());
      m_bDragDelegateBound = true;
    }
    return true;
  }
  // A zone without a place number covers the whole appliance. It has to be caught before the loop,
  // because places count from 1 and none would match -1.
  if (Is(part, "SelectionZone") && place == -1) {
    m_pSelectionObject = object;
    SetSelectionRect(object);
    return false;
  }
  for (CItemNode* node : m_lPlaceNodes) {
    if (node->m_iPlace != place)
      continue;
    CItemData& item = node->GetItemData();
    if (Is(part, "SelectionZone")) {
      // Zones of all levels are collected here; ApplyPlaceSelectionZones picks by level later.
      item.m_extraObjects.push_back(object);
    } else if (Is(part, "Output") || Is(part, "RenderNode")) {
      if (Is(part, "Output"))
        item.ShowObject(object);
      // One object per place draws the node: a "RenderNode" of whatever type, or an "Output" that
      // is a nested layout, whichever is offered first.
      if ((Is(part, "RenderNode") || object->GetTypeID() == L::OBJECT_LAYOUT2D) && !node->m_bRenderBound) {
        AttachSubstituteDelegate(kitchen, object, node->GetRenderFunction());
        node->m_bRenderBound = true;
      }
      object->SetVisible(true);
    }
  }
  return false;
}

void CSpawner::CreateItemNodes() { CreatePlaces<CItemNode>("Spawner_dragable"); }

void CSpawner::RefreshVisuals()
{
  // Without a base ingredient the ingredient level is not known yet, so the shown list and the
  // parts stay as they are.
  if (m_pcBaseIngredient) {
    m_lShownStateParts.clear();
    for (SStatePart& part : m_lStateParts) {
      part.object->SetVisible(false);
      if (!MatchesLevels(part.object))
        continue;
      // Finishing parts join the list hidden, for PreFinishPlace to show. The flag set here
      // switches that warning on and also decides whether AcquireResources loads the spill sound.
      if (part.state == APPARATUS_STATE_FINISHING) {
        m_bHasFinishing = true;
      } else {
        part.object->SetVisible(true);
      }
      // The entry starts with a zero timer and phase 0, so a refresh drops a fade in progress.
      m_lShownStateParts.push_back({0.0f, 0, part.object, part.state});
    }
  }
  for (CItemNode* node : m_lPlaceNodes)
    ApplyPlaceSelectionZones(node);
  ApplyPlaceSelectionZones(m_pDragNode);
  RuleOutBreakdownsWithoutParts();
  CApparatus::RefreshVisuals();
}

// Accepts null, as there may be no drag node. Zones are applied in bind order when several fit the
// place and level.
void CSpawner::ApplyPlaceSelectionZones(CItemNode* node)
{
  if (!node)
    return;
  for (const IObject* zone : node->GetItemData().m_extraObjects)
    if (GetPropertyPlaceNR(zone) == node->m_iPlace && IsPartOfLevel(zone, GetUpgradeLevel()))
      node->SetBounds(zone);
}

// Besides the base's check, this sets each shown place to work through StartPlace, with its sounds
// and its turned-on event.
void CSpawner::RefreshBreakdownEligibility()
{
  CApparatus::RefreshBreakdownEligibility();
  for (CItemNode* node : m_lPlaceNodes)
    if (node->m_bShown)
      StartPlace(node->m_iPlace);
}

// A call with a negative place changes nothing here, and the base version is not called.
void CSpawner::SetEnabled(bool enabled, int place)
{
  if (place >= 0)
    SetPlacesEnabled(enabled, place);
}

void CSpawner::OnItemReleased(IItemNode* node)
{
  // The place number is read from the node, so the place gets its item back before the node is
  // reset.
  OnItemArrived(node->GetPlaceNumber());
  node->Reset();
}

// Makes the place ready to be tapped again after its item comes back. The cook stage is left
// alone, so a finished item can be taken again without new cooking.
void CSpawner::OnItemArrived(int place)
{
  if (CItemNode* node = FindPlaceNode(place)) {
    node->m_bActive = true;
    node->GetItemData().m_eNodeState = ITEM_NODE_IDLE;
    node->m_bTakeable = false;
  }
}

void CSpawner::OnItemUsed(int place)
{
  // The reset goes first, so that the active flag and the working state set by StartPlace are what
  // remains.
  if (CItemNode* node = FindPlaceNode(place))
    node->Reset();
  StartPlace(place);
}

void CSpawner::ReleaseResources()
{
  if (!ReleaseGuarded())
    return;
  // Parts are picked by the levels in force now. Release therefore has to run before a level
  // changes, or the parts requested for the old level would be passed over.
  for (const SStatePart& part : m_lStateParts)
    if (MatchesLevels(part.object))
      ReleaseLayoutPart(part.object);
  for (CItemNode* node : m_lPlaceNodes)
    node->GetItemData().ReleaseVisibleResources();
  if (m_bHasFinishing)
    if (ISoundLoader* sounds = SoundLoaderOf(m_pcGameData))
      sounds->UnloadUISound(Sound_Spill_Tea);
}

void CSpawner::AcquireResources()
{
  if (!AcquireGuarded())
    return;
  for (const SStatePart& part : m_lStateParts)
    if (MatchesLevels(part.object))
      RequestLayoutPart(part.object);
  for (CItemNode* node : m_lPlaceNodes)
    node->GetItemData().RequestVisibleResources();
  if (m_bHasFinishing)
    if (ISoundLoader* sounds = SoundLoaderOf(m_pcGameData))
      sounds->LoadUISound(Sound_Spill_Tea, false);
}

void CSpawner::UnbindLayout()
{
  // Both lists point at the same layout objects, so they are emptied together; the nodes
  // themselves are kept.
  m_lStateParts.clear();
  m_lShownStateParts.clear();
  m_pSelectionObject = nullptr;
  for (CItemNode* node : m_lPlaceNodes)
    node->GetItemData().ClearObjects();
  if (m_pDragNode)
    m_pDragNode->GetItemData().ClearObjects();
  CApparatus::UnbindLayout();
}

void CSpawner::Update(const Vector2& pointer, float dt)
{
  for (CItemNode* node : m_lPlaceNodes) {
    // The stage is compared across the node's update so that an item counts once: a step from 1 to
    // 2 counts, while staying at 2 does not.
    const int stageBefore = node->GetItemData().m_iCookStage;
    node->Update(pointer, dt);
    if (stageBefore != 2 && node->GetItemData().m_iCookStage == 2)
      CountFinished(node->GetItemData());
  }
  UpdateStateParts(dt);
  if (m_pDragNode)
    m_pDragNode->Update(pointer, dt);
  CApparatus::Update(pointer, dt);
}

// Adds to a kitchen counter in three restaurants and does nothing elsewhere. In the soup
// restaurant the amount grows with the appliance level: level 2 adds 46, level 0 adds 0.
void CSpawner::CountFinished(const CItemData& item)
{
  switch (GetLocationNr()) {
  case kShrimpLocation:
    AddKitchenCounter(1343, 0.0016f);
    break;
  case kSoupLocation:
    AddKitchenCounter(1343, float(GetUpgradeLevel()) * 23.0f);
    break;
  case kTeaLocation:
    // Other outputs made in this restaurant are not counted.
    if (item.m_pOutputItem && Is(item.m_pOutputItem->GetName(), "TeaDrink"))
      AddKitchenCounter(1344, float(Random() % 7 + 3));
    break;
  default:
    break;
  }
}

// Advances the effects and fades of the shown parts. Effects run on while the appliance is
// disabled, but fades wait, and just the DELAYED_ACTIVE parts fade.
void CSpawner::UpdateStateParts(float dt)
{
  const float activateTime = m_pcUpgrade ? m_pcUpgrade->ActivateTime : 0.0f;
  for (SStatePart& part : m_lShownStateParts) {
    if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(part.object))
      emitter->Update(dt);
    if (!m_bEnabled || part.state != APPARATUS_STATE_DELAYED_ACTIVE)
      continue;
    // Without an activation time the part shows or hides at once.
    if (part.phase == 1) {
      // With an activation time of 0.5 and a timer of 0.1 the alpha is 0.2. The timer is not
      // cleared by StartPlace, so a part restarted while fading out brightens from where it
      // stands.
      part.fadeTimer += dt;
      if (part.fadeTimer > activateTime) {
        // Holding the timer at the full time lets the later fade-out start from full alpha; a
        // negative time is held at 0.
        part.fadeTimer = std::max(activateTime, 0.0f);
        part.phase = 2;
        part.object->SetAlphaF(1.0f);
      } else {
        part.object->SetAlphaF(part.fadeTimer / activateTime);
      }
    } else if (part.phase == 3) {
      // Counts down from wherever the fade-in got to: stopped at 0.2 of 0.5, the part dims from
      // alpha 0.4.
      part.fadeTimer -= dt;
      if (part.fadeTimer <= 0.0f || activateTime <= 0.0f) {
        part.fadeTimer = 0.0f;
        part.phase = 4;
        part.object->SetAlphaF(0.0f);
      } else {
        part.object->SetAlphaF(part.fadeTimer / activateTime);
      }
    }
  }
}

// An unknown place, a place below 1 or a missing part all give (0, 0), so the caller cannot tell
// them from a real origin.
Vector2 CSpawner::GetPartPosition(const char* part, int place)
{
  CItemNode* node = place >= 1 ? FindPlaceNode(place) : nullptr;
  if (!node)
    return {0.0f, 0.0f};
  CItemData& item = node->GetItemData();
  if (Is(part, "SelectionZone")) {
    // The zone must name the current level exactly; unlike in MatchesLevels, -1 does not fit here.
    for (const IObject* zone : item.m_extraObjects)
      if (GetPropertyPlaceNR(zone) == place && GetPropertyApparatusUpgrade(zone) == GetUpgradeLevel())
        return zone->GetPosition();
  } else if (Is(part, "Output") && !item.m_objects.empty()) {
    return item.m_objects.front()->basePosition;
  }
  return {0.0f, 0.0f};
}

bool CSpawner::SetUpgradeLevel(int level, bool force)
{
  // The function passed in reads m_pcUpgrade without a check, so it relies on the new level's
  // record being set when it runs.
  return ApplyUpgradeLevel(level, force, [this] {
    const float activateTime = m_pcUpgrade->ActivateTime;
    // A time of 2 gives 127.5, cut to 127. A time of 0.5 would give 510, so the value is capped at
    // 255 before it is narrowed to a byte.
    m_iFadeRate = activateTime > 0.0f ? int(uint8_t(std::min(255.0f / activateTime, 255.0f))) : 255;
    // A cooking time of 6 with 2 places gives 20 items a minute. A zero time skips the division
    // and keeps the former rate.
    if (m_pcUpgrade->CookingTime > 0.0f)
      m_fItemsPerMinute = 60.0f / m_pcUpgrade->CookingTime * float(m_pcUpgrade->PlaceCount);
    for (size_t i = 0; i < m_lPlaceNodes.size(); ++i)
      m_lPlaceNodes[i]->m_bShown = int(i) < m_pcUpgrade->PlaceCount;
  });
}

// Returns the appliance to its idle look: fitting idle parts show, working and finishing parts are
// hidden with their emitters stopped, and sounds and the drag node are cleared.
void CSpawner::ResetForLevel()
{
  for (SStatePart& part : m_lShownStateParts) {
    part.fadeTimer = 0.0f;
    part.object->SetVisible(MatchesLevels(part.object));
    if (part.state == APPARATUS_STATE_ACTIVE || part.state == APPARATUS_STATE_DELAYED_ACTIVE ||
        part.state == APPARATUS_STATE_FINISHING) {
      part.object->SetVisible(false);
      if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(part.object))
        emitter->Stop();
    }
  }
  for (CItemNode* node : m_lPlaceNodes) {
    node->Reset();
    // Places beyond the level's PlaceCount stay as the reset left them.
    if (node->m_bShown) {
      node->m_bActive = true;
      ApplyItemPartVisibility(node->GetItemData());
    }
  }
  for (int place = 0; place < kPlaceSounds; ++place)
    StopPlaceSound(place);
  if (m_pDragNode)
    m_pDragNode->Reset();
}

bool CSpawner::IsAnyPlaceWorking() const
{
  return std::any_of(m_lPlaceNodes.begin(), m_lPlaceNodes.end(), [](CItemNode* node) {
    return node->m_bShown && node->m_bActive && node->GetItemData().m_eNodeState == ITEM_NODE_WORKING;
  });
}

// Gives the item pictures their look without cooking: those that fit the levels and have no state
// show, the rest are hidden.
void CSpawner::ApplyItemPartVisibility(CItemData& item)
{
  for (SItemObject* record : item.m_objects) {
    if (!MatchesLevels(record->apparatusUpgrade, record->ingredientUpgrade)) {
      ShowPicture(*record, false);
      continue;
    }
    // Marks that this place has its own finishing pictures, which PreFinishPlace checks before it
    // goes through them.
    if (record->apparatusState == APPARATUS_STATE_FINISHING)
      item.m_bApparatusFlags[0] = true;
    ShowPicture(*record, record->apparatusState == -1 || record->apparatusState == APPARATUS_STATE_NONE);
  }
}

// Sounds, emitters and state parts come before the node check, so they change even for a place
// that is unknown or hidden. The node's working state and the event need a shown place.
void CSpawner::StartPlace(int place)
{
  PlaySound(APPARATUS_SOUND_STARTED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
  m_bIdle = 0;
  StartActiveEmitters(place, false);
  ForPlaceStateParts(place, [](SStatePart& part) {
    if (part.state == APPARATUS_STATE_ACTIVE || part.state == APPARATUS_STATE_DELAYED_ACTIVE) {
      part.object->SetVisible(true);
      part.phase = 1;
      StartPartEffect(part.object, true);
    } else {
      HidePart(part.object);
    }
  });
  CItemNode* node = FindPlaceNode(place);
  if (!node || !node->m_bShown)
    return;
  node->m_bActive = true;
  node->GetItemData().m_eNodeState = ITEM_NODE_WORKING;
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, node->GetItemData().m_pOutputItem, place);
  ApplyItemPartVisibility(node->GetItemData());
}

void CSpawner::PreFinishPlace(int place)
{
  if (!m_bHasFinishing)
    return;
  // The finishing parts replace the working ones; FinishPlace hides them again.
  ForPlaceStateParts(place, [](SStatePart& part) {
    if (part.state == APPARATUS_STATE_FINISHING) {
      part.object->SetVisible(true);
      StartPartEffect(part.object, true);
    } else
      HidePart(part.object);
  });
  if (place >= 0 && place < kPlaceSounds)
    if (ISoundLoader* sounds = SoundLoaderOf(m_pcGameData))
      sounds->StartUISound(Sound_Spill_Tea, &m_asPlaceSound[place]);
  CItemNode* node = FindPlaceNode(place);
  if (!node || !node->GetItemData().m_bApparatusFlags[0])
    return;
  node->m_bActive = true;
  for (SItemObject* record : node->GetItemData().m_objects)
    if (record->apparatusState == APPARATUS_STATE_FINISHING &&
        MatchesLevels(record->apparatusUpgrade, record->ingredientUpgrade)) {
      ShowPicture(*record, true);
      StartPartEffect(record->object, true);
    }
}

void CSpawner::FinishPlace(int place)
{
  StopSound(APPARATUS_SOUND_WORKING, false);
  PlaySound(APPARATUS_SOUND_FINISHED, true);
  StopPlaceSound(place);
  StopActiveEmitters(place);
  // This place counts too if its node still stands at WORKING, since its state is not changed
  // here.
  if (!IsAnyPlaceWorking())
    m_bIdle = 1;
  ForPlaceStateParts(place, [](SStatePart& part) {
    part.phase = 3;
    // DELAYED_ACTIVE parts stay visible on purpose: hiding them at once would cut off the fade-out
    // that phase 3 starts in UpdateStateParts.
    if (part.state != APPARATUS_STATE_ACTIVE && part.state != APPARATUS_STATE_FINISHING)
      part.object->SetVisible(true);
    else
      HidePart(part.object);
  });
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  node->m_bActive = true;
  for (SItemObject* record : node->GetItemData().m_objects) {
    // The finished item rests without its working pictures and without those marked draggable.
    const bool working =
        record->apparatusState == APPARATUS_STATE_ACTIVE || record->apparatusState == APPARATUS_STATE_FINISHING;
    ShowPicture(*record, MatchesLevels(record->apparatusUpgrade, record->ingredientUpgrade) && !working &&
                             !record->draggableItem);
  }
}

// Moves the item's look to the drag node. The dragged state is set after the copy, so it holds
// whatever the copy brought along.
void CSpawner::PickUpItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  from.CopyTo(to);
  m_pDragNode->m_bActive = true;
  // The drag node takes over the place's home and number; OnItemReleased and HandOutPlace use the
  // number to find the place again.
  m_pDragNode->m_home = m_pDragNode->m_current = place->m_home;
  m_pDragNode->m_iPlace = place->m_iPlace;
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  m_pDragNode->m_bTakeable = false;
  // These two flags make OnTap pass the place over while its item is away; OnItemArrived turns
  // both back.
  place->m_bActive = false;
  place->m_bTakeable = true;
  const bool placeHasDraggable = std::any_of(from.m_objects.begin(), from.m_objects.end(),
                                             [](const SItemObject* record) { return record->draggableItem; });
  for (SItemObject* drag : to.m_objects) {
    const bool compare = !placeHasDraggable && !drag->draggableItem;
    // A drag picture shows if at least one picture now visible at the place matches it, so the
    // item looks the same in the hand.
    drag->visible = std::any_of(from.m_objects.begin(), from.m_objects.end(), [&](const SItemObject* shown) {
      return shown->visible && PictureMatches(*drag, *shown, compare);
    });
  }
}

// Tries a ready place under the finger first, then the appliance's whole area, which gives the
// first ready place in order, and last the repair button.
int CSpawner::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  auto ready = [](CItemNode* node) {
    return node->m_bShown && node->m_bActive && node->m_bEnabled && !node->m_bTakeable &&
           node->GetItemData().m_iCookStage == 2;
  };
  CItemNode* taken = nullptr;
  for (CItemNode* node : m_lPlaceNodes)
    if (ready(node) && node->HitTest(point)) {
      taken = node;
      break;
    }
  if (!taken && HitTest(point)) {
    auto first = std::find_if(m_lPlaceNodes.begin(), m_lPlaceNodes.end(), ready);
    taken = first == m_lPlaceNodes.end() ? nullptr : *first;
  }
  if (!taken) {
    if (m_iRepairState == REPAIR_REPAIRED || !m_bEnabled)
      return kTapNotHandled;
    return TapRepairButton(point) ? kTapUsed : kTapNotHandled;
  }
  return HandOutPlace(taken, dragSlot);
}

int CSpawner::HandOutPlace(CItemNode* taken, IItemNode** dragSlot)
{
  // There is one drag node, so an item still on its way must go back first. Its place number is
  // read before the reset, and both steps precede PickUpItem, which overwrites the node.
  if (m_pDragNode->m_bActive) {
    OnItemArrived(m_pDragNode->m_iPlace);
    m_pDragNode->Reset();
  }
  if (dragSlot)
    *dragSlot = m_pDragNode;
  PickUpItem(taken);
  m_pDragNode->m_grabOffset = {0.0f, TouchLift(m_fDraggableHeight)};
  SendApparatusEvent(EUserEventType::DragStarted, taken->GetItemData().m_pOutputItem, taken->m_iPlace);
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  ResetTakeMoneyOrder();
  return kTapDragStarted;
}

} // namespace Ovenfly
