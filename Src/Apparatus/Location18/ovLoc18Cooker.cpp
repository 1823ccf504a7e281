/*
 * Runs an oven with a firebox and doors: food is dropped in through an open door and cooks once
 * that door has closed, at the pace the temperature step returns. Binding sorts the layout's
 * objects into doors, firebox and heat parts by part name, state and place number, and
 * RefreshPresentation puts them into their starting state. A tap is tried on the food, then on the
 * doors, then on the firebox. Door animations report back through a complete listener, which turns
 * a closing door into a closed one. Update steps the temperature first, then the food, then the
 * effects.
 */
#include "Src/Apparatus/Location18/ovLoc18Cooker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Framework/Core/Sound/ulSoundModule.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulProperty.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovSubstitute.h"
#include "Src/Nodes/ovLoc18CookerNode.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;
using L::IObject;
using Ulmara::MagicParticles::CEmitter;

namespace {

CLoc18Cooker::Zone Loc18CookerZoneOf(const IObject* object)
{
  CLoc18Cooker::Zone zone{};
  GetSelectionQuad(*object, zone.data());
  return zone;
}

// Halfway along the diagonal from corner 0 to corner 2: corners (0, 0) and (100, 40) give (50,
// 20).
Vector2 Middle(const CLoc18Cooker::Zone& zone)
{
  return {(zone[0].x + zone[2].x) * 0.5f, (zone[0].y + zone[2].y) * 0.5f};
}

// Food that is being dragged does not count, since TakeItem sets m_bTakeable and clears m_bActive
// on its place.
bool HoldsFood(const CItemNode* place)
{
  return place->m_bShown && !place->m_bTakeable && place->m_bEnabled && place->m_bActive && place->m_pItemData &&
         place->m_pItemData->m_pOutputItem;
}

void StopPart(IObject* object)
{
  if (CEmitter* emitter = EmitterOf(object))
    StopEmitter(emitter);
}

} // namespace

CLoc18Cooker::CLoc18Cooker(const char* name, const char* nameId, int kind, CGameData* gameData,
                           Ulmara::CEventDispatcher* dispatcher)
    : CCooker(name, nameId, kind, gameData, dispatcher)
{
}

CLoc18Cooker::~CLoc18Cooker()
{
  // Balances the request in AcquireResources; without the flag, sounds that were never requested
  // would be released.
  if (m_bSoundsAcquired)
    for (IObject* sound : m_lstSoundObjects)
      ReleaseLayoutPart(sound);
}

bool CLoc18Cooker::InLevel() const { return m_pcGameData && m_pcGameData->m_iCurrentAppStateKind == GameScreen; }

bool CLoc18Cooker::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const char* part = GetPropertyApparatusPart(object);
  // An Output object with a selection zone gives its place a hit area. The test has to come before
  // the plain Output one, which would bind the object as the place's picture.
  if (Is(part, "Output") && GetPropertySelectionZone(object)) {
    if (CItemNode* place = FindPlaceNode(GetPropertyPlaceNR(object))) {
      place->GetItemData().m_pSelectionObject = object;
      place->SetSelectionZone(object);
    }
    return false;
  }
  if (Is(part, "Output")) {
    BindOutputPart(object, kitchen);
    return false;
  }
  if (Is(part, "DragableItem")) {
    CCooker::BindLayoutObject(object, kitchen);
    // A carried item never shows the fire.
    if (m_pDragNode) {
      auto& records = m_pDragNode->GetItemData().m_objects;
      auto fire = std::find_if(records.begin(), records.end(), [](const SItemObject* record) {
        return Is(GetPropertyObjectDepiction(record->object), "Fire");
      });
      // The list holds raw pointers, so the record is deleted before its slot is erased. One
      // record at most goes for each object bound.
      if (fire != records.end()) {
        delete *fire;
        records.erase(fire);
      }
    }
    return false;
  }
  CApparatus::BindLayoutObject(object, kitchen);
  const int type = object->GetTypeID();
  const int n = GetPropertyPlaceNR(object);
  const char* state = GetPropertyApparatusState(object);
  if (type == L::OBJECT_SOUND) {
    m_lstSoundObjects.push_back(object);
    return true;
  }
  auto keep = [this, object] { m_lLevelParts.push_back(object); };
  SDoor* door = Door(n);
  // Objects without a part name are told apart by state and place number. An effect with one of
  // the four states belongs to a door; otherwise its PlaceNR is a heat level, so PlaceNR 2 fills
  // slot 1. For a Spine, -1 means the thermometer and a door number means that door.
  if (!*part) {
    if (type == L::OBJECT_EFFECT) {
      if (Is(state, "Burning") || Is(state, "Active")) {
        if (door)
          door->lStateEffects.push_back(object);
      } else if (Is(state, "Finished") || Is(state, "Finishing")) {
        if (door)
          door->lFinishedEffects.push_back(object);
      } else if (n >= 1 && n <= kHeatLevels) {
        m_apHeatEmitters[n - 1] = object;
        object->SetVisible(true);
      } else {
        Platform::System::Log("%s: heat effect with PlaceNR %d ignored", GetName(), n);
      }
    } else if (type == L::OBJECT_SPINEANIM) {
      if (n == -1) {
        m_pThermometerSpine = object;
        object->SetVisible(true);
      } else if (door) {
        object->SetVisible(false);
        door->lSpines.push_back(object);
      } else {
        Platform::System::Log("%s: door Spine with PlaceNR %d ignored", GetName(), n);
      }
    }
    keep();
    return false;
  }
  if (Is(part, "SelectionZone")) {
    // Two zones are bound for a door, open and closed. DOOR_CLOSING has none of its own, so code
    // that indexes aZones by state must rule it out or clamp it.
    if (door)
      door->aZones[Is(state, "Active") ? DOOR_CLOSED : DOOR_OPEN] = Loc18CookerZoneOf(object);
    else
      Platform::System::Log("%s: door zone with PlaceNR %d ignored", GetName(), n);
  } else if (Is(part, "Input")) {
    switch (type) {
    case L::OBJECT_DUMMY:
      // The array is indexed by m_eFireboxDoor, so the Active zone is the one tapped while the
      // firebox is shut.
      m_aFireboxZones[Is(state, "Active") ? 1 : 0] = Loc18CookerZoneOf(object);
      return false;
    case L::OBJECT_SPRITE2D:
      // A sprite with PlaceNR 0 or less is no fire picture, but the break still takes it to the
      // level parts below.
      if (n > 0) {
        object->SetVisible(false);
        m_lstFireSprites.emplace_back(object);
      }
      break;
    case L::OBJECT_EFFECT:
      if (Is(state, "Active") || Is(state, "Finished")) {
        if (door)
          door->lInputEffects.emplace_back(object);
      } else {
        m_lstFireEffects.emplace_back(object);
      }
      break;
    case L::OBJECT_SPINEANIM:
      object->SetVisible(false);
      m_lstFireboxSpines.push_back(object);
      break;
    default:
      return false;
    }
    keep();
  } else if (Is(part, "Trigger") && door) {
    // One level serves all doors, taken from the trigger bound last; RefreshTriggers does nothing
    // below it.
    m_iTriggerLevel = GetPropertyApparatusUpgrade(object);
    object->SetVisible(false);
    door->pTrigger = object;
    keep();
  } else if (Is(part, "Indicator") && door) {
    door->lIndicators.emplace_back(object);
    keep();
  }
  return false;
}

void CLoc18Cooker::BindOutputPart(IObject* object, L::CLayout2D* kitchen)
{
  CItemNode* place = FindPlaceNode(GetPropertyPlaceNR(object));
  if (!place) {
    Platform::System::Log("%s: output with PlaceNR %d ignored", GetName(), GetPropertyPlaceNR(object));
    return;
  }
  AcquireSubLayout(object);
  object->SetVisible(false);
  CItemData& item = place->GetItemData();
  const int level = GetPropertyApparatusUpgrade(object);
  const bool scene = object->GetTypeID() == L::OBJECT_LAYOUT2D;
  if (level >= 0 && scene) {
    // The pictures carry their scene's level, by which the place shows
    // them.
    for (IObject* child : GetSceneChildren(object))
      child->GetProperties()->AddProperty(new L::CGenericProperty<int>("ApparatusUpgrade", level));
    item.ShowPartScene(object);
    m_lstOutputParts.push_back(object);
  }
  // The first output bound for a place supplies its drawing hook. Outputs bound later, such as the
  // scenes of other levels, have been added to the lists above and stop here.
  if (place->m_bRenderBound)
    return;
  place->m_bRenderBound = true;
  item.m_pOutputObject = object;
  item.m_bOutputIsScene = scene;
  if (kitchen)
    AttachSubstituteDelegate(kitchen, object, place->GetRenderFunction());
}

void CLoc18Cooker::AcquireResources()
{
  CCooker::AcquireResources();
  // The places' pictures of every stage come from their own look layout,
  // whose textures nothing else asks for.
  RequestPlacePictures();
  // The pictures are requested on each call, the sounds only while this flag is unset. The
  // destructor reads the same flag.
  if (m_bSoundsAcquired)
    return;
  m_bSoundsAcquired = true;
  for (IObject* sound : m_lstSoundObjects)
    RequestLayoutPart(sound);
}

void CLoc18Cooker::InitSounds()
{
  if (!m_bSoundsInitialised)
    CApparatus::InitSounds();
  for (IObject* object : m_lstSoundObjects) {
    const int slot = ApparatusSoundFromString(GetPropertyApparatusSound(object));
    auto* sound = dynamic_cast<L::CSoundObject*>(object);
    // The slot indexes fixed arrays, so an unknown sound name must be dropped here. Sounds of the
    // Input part go to the firebox's table and the others to the oven's; when two share a table
    // and a slot, the one bound last stays.
    if (slot < 0 || slot >= kApparatusSoundCount || !sound)
      continue;
    (Is(GetPropertyApparatusPart(object), "Input") ? m_apFireboxSounds : m_apOvenSounds)[slot] =
        sound->GetSoundData();
  }
}

void CLoc18Cooker::PlayOwnSound(Ulmara::CSoundData* sound, Ulmara::SSoundHandle* handle, bool restart)
{
  if (!sound || !m_pcGameData)
    return;
  // With restart off, a sound still playing on its handle is left alone, so a loop can be asked
  // for repeatedly without starting over. With no sound module nothing counts as playing.
  if (!restart && Ulmara::g_pSoundModule && Ulmara::g_pSoundModule->IsPlaying(*handle))
    return;
  m_pcGameData->GetSoundLoader()->PlayGameSound(sound, HeldSoundSlot(*handle));
}

void CLoc18Cooker::StopOwnSound(const Ulmara::SSoundHandle& handle)
{
  if (m_pcGameData)
    m_pcGameData->GetSoundLoader()->StopUISound(handle);
}

// The door number counts from 1 here, as DoorOfPlace does, while UpdateFireboxSound and m_aDoors
// count from 0. Callers have to convert.
bool CLoc18Cooker::DoorBusy(int door) const
{
  for (const CItemNode* place : m_lPlaceNodes)
    if (DoorOfPlace(place->GetPlaceNumber()) == door && HoldsFood(place))
      return true;
  return false;
}

// Chooses the one fire loop heard for all doors, starting from door index d. Returns true when
// that door's own loop was chosen, and also outside a level, where no sound is touched.
bool CLoc18Cooker::UpdateFireboxSound(int d)
{
  if (!InLevel())
    return true;
  auto silence = [this] {
    StopOwnSound(m_aFireboxSoundHandles[APPARATUS_SOUND_AUTOMATIC_STARTED]);
    StopOwnSound(m_aFireboxSoundHandles[APPARATUS_SOUND_WORKING]);
  };
  // A cold oven stops both loops, and so does an index out of range, such as the -1 that Update
  // passes.
  if (m_fTemperature <= 0.0f || d < 0 || d >= kDoors) {
    silence();
    return false;
  }
  // The two loops exclude each other: one sounds for an open door, the other for a closed or
  // closing one. The one not chosen is stopped first.
  auto loopFor = [this](const SDoor& door) {
    const int chosen = door.eState == DOOR_OPEN ? APPARATUS_SOUND_AUTOMATIC_STARTED : APPARATUS_SOUND_WORKING;
    const int other = chosen == APPARATUS_SOUND_WORKING ? APPARATUS_SOUND_AUTOMATIC_STARTED : APPARATUS_SOUND_WORKING;
    StopOwnSound(m_aFireboxSoundHandles[other]);
    PlayOwnSound(m_apFireboxSounds[chosen], &m_aFireboxSoundHandles[chosen], false);
  };
  const SDoor& mine = m_aDoors[d];
  const SDoor& theirs = m_aDoors[1 - d];
  // For d = 0 the other door is m_aDoors[1] with number 2, for d = 1 it is m_aDoors[0] with number
  // 1. This arithmetic holds for exactly two doors.
  const bool otherBusy = theirs.bInUse && DoorBusy(2 - d);
  if (DoorBusy(d + 1)) {
    // An open door with food takes precedence over a shut one, so the sounds are left as they are.
    if (otherBusy && theirs.eState == DOOR_OPEN && mine.eState != DOOR_OPEN)
      return false;
    loopFor(mine);
    return true;
  }
  if (otherBusy)
    loopFor(theirs);
  else
    silence();
  return false;
}

// Sets flags and nothing else; OnTap reads those of the firebox and the doors before it moves
// them. The door number counts from 1 and matters for "Door" alone, and an unknown part name
// changes nothing.
void CLoc18Cooker::SetPartPaused(const char* part, int door, bool paused)
{
  if (Is(part, "Input"))
    m_bFireboxActive = !paused;
  else if (Is(part, "Thermometer"))
    m_bThermometerActive = !paused;
  else if (SDoor* d = Is(part, "Door") ? Door(door) : nullptr)
    d->bEnabled = !paused;
}

// Doors.

void CLoc18Cooker::PlayDoorAnimation(int number, const char* name)
{
  SDoor* door = Door(number);
  if (!door)
    return;
  const int level = GetUpgradeLevel();
  for (IObject* spine : door->lSpines) {
    // A door can have Spines for several upgrade levels. Those of other levels are hidden, and the
    // one shown becomes pSpine, which OnTap and Update work with.
    if (GetPropertyApparatusUpgrade(spine) != level) {
      spine->SetVisible(false);
      continue;
    }
    spine->SetVisible(true);
    if (Ulmara::CSpineAnimation* animation = AnimationOf(spine)) {
      // Clearing the tracks and returning to the setup pose keeps the previous animation from
      // showing through in the new one.
      animation->ClearAnimation();
      animation->SetToSetupPose();
      // The run's id is kept so that IsDoorRunComplete can tell opening and closing from the
      // "closed" and "burning" animations on the same track. An id of 0 means that no run was
      // started.
      const Platform::Spine::TrackEntry* run = animation->SetAnimation(name, false, 0);
      const uint64_t id = run ? run->id : 0;
      animation->Update(0.0f);
      if (Is(name, "open"))
        door->uOpenRun = id;
      else if (Is(name, "close"))
        door->uCloseRun = id;
    }
    door->pSpine = spine;
  }
}

void CLoc18Cooker::OpenDoor(int number)
{
  SDoor& door = *Door(number);
  // Set before anything else, because the triggers and the fire loop below are chosen by this
  // state. The door counts as open from the start of its animation, so food can be dropped in or
  // taken out at once.
  door.eState = DOOR_OPEN;
  PlayDoorAnimation(number, "open");
  RefreshTriggers();
  for (CItemNode* place : m_lPlaceNodes)
    if (DoorOfPlace(place->GetPlaceNumber()) == number && HoldsFood(place))
      static_cast<CLoc18CookerNode*>(place)->RefreshStateEffects();
  for (CLoc18Effect& effect : door.lInputEffects)
    if (effect.m_pObject)
      effect.m_pObject->SetVisible(true);
  for (CLoc18Effect& indicator : door.lIndicators)
    indicator.FadeOut();
  if (DoorBusy(number) && m_fTemperature > 0.0f)
    UpdateFireboxSound(number - 1);
  PlayOwnSound(m_apFireboxSounds[APPARATUS_SOUND_FINISHED_IDLE],
               &m_aFireboxSoundHandles[APPARATUS_SOUND_FINISHED_IDLE], true);
}

void CLoc18Cooker::CloseDoor(int number)
{
  // Closing has a state of its own that lasts until OnDoorAnimationComplete turns it into
  // DOOR_CLOSED. Meanwhile unburned food does not cook and taps on the door are ignored.
  Door(number)->eState = DOOR_CLOSING;
  PlayDoorAnimation(number, "close");
  if (DoorBusy(number) && m_fTemperature > 0.0f)
    UpdateFireboxSound(number - 1);
  PlayOwnSound(m_apFireboxSounds[APPARATUS_SOUND_STARTED], &m_aFireboxSoundHandles[APPARATUS_SOUND_STARTED], true);
}

void CLoc18Cooker::OnDoorAnimationComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params)
{
  // The user data is the door's layout Spine, registered in RefreshPresentation, and its PlaceNR
  // is the door number.
  const int number = GetPropertyPlaceNR(static_cast<const IObject*>(params.userData));
  SDoor* door = Door(number);
  if (!door)
    return;
  // The door's state decides here, not the animation's name. When "closed" or "burning" ends, the
  // state is already DOOR_CLOSED and neither branch runs.
  if (door->eState == DOOR_CLOSING) {
    door->eState = DOOR_CLOSED;
    SendApparatusEvent(EUserEventType::ApparatusTurnedOn, "", number);
    // A shut door hides the effects of the food behind it; OpenDoor has the nodes refresh them.
    for (CItemNode* place : m_lPlaceNodes)
      if (DoorOfPlace(place->GetPlaceNumber()) == number)
        for (SItemObject* record : place->GetItemData().m_objects)
          if (record->object->GetTypeID() == L::OBJECT_EFFECT)
            record->visible = false;
    RefreshTriggers();
    RefreshDoorStateEffects();
  } else if (door->eState == DOOR_OPEN) {
    SendApparatusEvent(EUserEventType::ApparatusTurnedOff, "", number);
  }
}

bool CLoc18Cooker::IsDoorRunComplete(const SDoor& door) const
{
  Ulmara::CSpineAnimation* animation = AnimationOf(door.pSpine);
  if (!animation || animation->IsComplete(0))
    return true;
  // Not complete, so track 0 has an entry.
  const uint64_t current = animation->GetState()->GetCurrent(0)->id;
  // Only opening and closing hold a tap back. A "burning" run still in progress matches neither
  // stored id, so the door can be opened.
  return current != door.uOpenRun && current != door.uCloseRun;
}

void CLoc18Cooker::RefreshTriggers()
{
  // Below the triggers' own level their visibility is left as it is.
  if (!m_pcUpgrade || m_pcUpgrade->Level < m_iTriggerLevel)
    return;
  for (int d = 0; d < kDoors; ++d) {
    SDoor& door = m_aDoors[d];
    // A trigger shows while its door is closed and in use with food at cook stage 2 behind it.
    // Opening the door hides it, since the state is tested again then.
    bool marked = false;
    if (door.bInUse && door.eState == DOOR_CLOSED)
      for (const CItemNode* place : m_lPlaceNodes)
        marked |= DoorOfPlace(place->GetPlaceNumber()) == d + 1 && place->m_bShown && place->m_bActive &&
                  place->m_pItemData->m_iCookStage == 2;
    if (door.pTrigger)
      door.pTrigger->SetVisible(marked);
  }
}

// Burned food outranks the rest: stages 2 and 3 together give "Burning", stages 0 and 2 give
// "Active". Food at stage 1 counts for neither, so a door with nothing else behind it gives null,
// like an empty one.
const char* CLoc18Cooker::WantedDoorState(int number) const
{
  int cooking = 0;
  int burned = 0;
  for (const CItemNode* place : m_lPlaceNodes) {
    if (DoorOfPlace(place->GetPlaceNumber()) != number || !HoldsFood(place))
      continue;
    const int stage = place->m_pItemData->m_iCookStage;
    cooking += stage == 0 || stage == 2;
    burned += stage == 3;
  }
  return burned ? "Burning" : cooking ? "Active" : nullptr;
}

void CLoc18Cooker::RefreshDoorStateEffects()
{
  const int level = GetUpgradeLevel();
  for (int d = 0; d < kDoors; ++d) {
    SDoor& door = m_aDoors[d];
    // Open and closing doors are passed over; OpenDoor fades the indicators of its door out
    // itself.
    if (door.eState != DOOR_CLOSED)
      continue;
    const char* wanted = WantedDoorState(d + 1);
    for (CLoc18Effect& indicator : door.lIndicators) {
      if (wanted && GetPropertyApparatusUpgrade(indicator.m_pObject) == level &&
          Is(GetPropertyApparatusState(indicator.m_pObject), wanted))
        indicator.FadeIn();
      else
        indicator.FadeOut();
    }
  }
}

void CLoc18Cooker::RefreshHeatEffects()
{
  const int level = GetUpgradeLevel();
  for (SDoor& door : m_aDoors)
    for (CLoc18Effect& effect : door.lInputEffects) {
      CEmitter* emitter = EmitterOf(effect.m_pEffectObject);
      if (!emitter)
        continue;
      const char* state = GetPropertyApparatusState(effect.m_pObject);
      // Heat level 3 calls for the "Finished" effects, every other level for the "Active" ones.
      // Effects of another upgrade level fade out.
      const bool wanted = GetPropertyApparatusUpgrade(effect.m_pObject) == level &&
                          (m_iHeatLevel == 3 ? Is(state, "Finished") : Is(state, "Active"));
      if (!wanted) {
        effect.FadeOut();
        continue;
      }
      // Behind a closed door the effect fades in without being made visible here; OpenDoor shows
      // it later.
      if (door.eState != DOOR_CLOSED)
        effect.m_pObject->SetVisible(true);
      emitter->SetLoopMode(1);
      effect.FadeIn();
    }
}

// Plays the first effect of the current level with the given state and leaves any further match
// alone. The place must belong to a door, as the lookup is dereferenced directly.
void CLoc18Cooker::StartDoorEffect(int place, const char* state)
{
  SDoor& door = *Door(DoorOfPlace(place));
  const int level = GetUpgradeLevel();
  for (IObject* effect : door.lFinishedEffects)
    if (GetPropertyApparatusUpgrade(effect) == level && Is(GetPropertyApparatusState(effect), state)) {
      effect->SetVisible(true);
      if (CEmitter* emitter = EmitterOf(effect))
        emitter->Play();
      return;
    }
}

// Level start and presentation.

void CLoc18Cooker::RefreshBreakdownEligibility()
{
  m_lPlaceEffects.clear();
  m_lActiveEffects.clear();
  m_lFinishedEffects.clear();
  for (IObject* heat : m_apHeatEmitters)
    if (CEmitter* emitter = EmitterOf(heat)) {
      // Playing heat emitters are paused and stopped ones stay stopped. The first is then started
      // again at the end, so the lowest heat level is the one that runs.
      if (emitter->m_iState == CEmitter::kPlaying)
        emitter->m_iState = CEmitter::kPaused;
      emitter->SetLoopMode(1);
    }
  for (CLoc18Effect& effect : m_lstFireEffects)
    if (CEmitter* emitter = EmitterOf(effect.m_pEffectObject))
      emitter->SetLoopMode(1);
  // SetUpgradeLevel raises this flag, so the oven's start and working sounds are played once after
  // an upgrade and not on each call.
  if (m_bLevelChanged) {
    m_bLevelChanged = false;
    for (int id : {APPARATUS_SOUND_STARTED, APPARATUS_SOUND_WORKING})
      PlayOwnSound(m_apOvenSounds[id], &m_aOvenSoundHandles[id], false);
  }
  FadeFire(0, -1, false);
  if (CEmitter* emitter = EmitterOf(m_apHeatEmitters[0]))
    emitter->Play();
}

void CLoc18Cooker::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  m_bThermometerActive = true;
  // At rest the object stays visible while its fade is set to hidden and its emitter is stopped.
  // Update passes over these effects as long as the emitter is stopped.
  auto rest = [](CLoc18Effect& effect) {
    if (!effect.m_pObject)
      return;
    effect.m_pObject->SetVisible(true);
    effect.m_eFade = CLoc18Object::FADE_HIDDEN;
    StopPart(effect.m_pEffectObject);
  };
  for (int d = 0; d < kDoors; ++d) {
    SDoor& door = m_aDoors[d];
    // PlaceCount is compared with the door index here: with a count of 1, door 1 starts open,
    // while door 2 shows its "closed" animation and does not react to taps.
    door.bInUse = m_pcUpgrade && d < m_pcUpgrade->PlaceCount;
    door.eState = door.bInUse ? DOOR_OPEN : DOOR_CLOSED;
    door.bEnabled = true;
    PlayDoorAnimation(d + 1, door.bInUse ? "open" : "closed");
    for (IObject* effect : door.lFinishedEffects)
      StopPart(effect);
    for (IObject* effect : door.lStateEffects)
      StopPart(effect);
    for (CLoc18Effect& effect : door.lInputEffects)
      rest(effect);
    for (CLoc18Effect& indicator : door.lIndicators) {
      if (CEmitter* emitter = EmitterOf(indicator.m_pEffectObject))
        emitter->SetLoopMode(1);
      rest(indicator);
    }
  }
  for (IObject* heat : m_apHeatEmitters)
    if (heat) {
      heat->SetVisible(false);
      StopPart(heat);
    }
  m_bWoodArriving = false;
  m_bFireboxActive = true;
  // Starting from the shut state makes the call below a real change, from 1 to 0, whatever the
  // firebox was before.
  m_eFireboxDoor = 1;
  SetFireboxDoor(0);
  // All heat emitters were hidden and stopped above; the first alone is shown again.
  if (m_apHeatEmitters[0])
    m_apHeatEmitters[0]->SetVisible(true);
  ResetThermometer();
  const Ulmara::FunctionMember<CLoc18Cooker, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> firebox(
      this, &CLoc18Cooker::OnFireboxAnimationComplete);
  for (IObject* spine : m_lstFireboxSpines)
    if (Ulmara::CSpineAnimation* animation = AnimationOf(spine))
      animation->SetCompleteListener(&firebox, nullptr);
  // One listener serves all doors, so each animation registers its layout Spine as user data to
  // tell the listener which door has finished. The firebox listener gets null.
  const Ulmara::FunctionMember<CLoc18Cooker, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> doors(
      this, &CLoc18Cooker::OnDoorAnimationComplete);
  for (SDoor& door : m_aDoors)
    for (IObject* spine : door.lSpines)
      if (Ulmara::CSpineAnimation* animation = AnimationOf(spine))
        animation->SetCompleteListener(&doors, spine);
  for (int place = 1; place <= m_iMaxPlaceCount; ++place)
    OnItemUsed(place);
  m_fTemperature = 0.0f;
}

bool CLoc18Cooker::SetUpgradeLevel(int level, bool force)
{
  if (!CCooker::SetUpgradeLevel(level, force))
    return false;
  // The doors in use and the Spines shown depend on the level, so the whole presentation is set up
  // again. This also runs OnItemUsed for every place.
  RefreshPresentation();
  m_bLevelChanged = true;
  return true;
}

void CLoc18Cooker::CreateItemNodes()
{
  auto* drag = new CLoc18CookerNode("Loc18CookerNode", this, true);
  drag->SetRenderFunction([drag] { drag->RenderItem(); });
  drag->m_bShown = true;
  m_pDragNode = drag;
  m_pcDragNode = drag;
  const bool first = !m_pcUpgrade || m_pcUpgrade->Level == 0;
  for (int i = 1; i <= m_iMaxPlaceCount; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%sNode%d", GetName(), i);
    auto* node = new CLoc18CookerNode(name, this, false);
    node->SetRenderFunction([node] { node->RenderItem(); });
    node->m_iPlace = i;
    // At level 0, or with no upgrade set, place 1 is the only one shown. ResetForLevel works this
    // out again from PlaceCount.
    node->m_bShown = i == 1 && first;
    CItemData& item = node->GetItemData();
    item.SetOutputItem(m_pcBaseIngredient, true);
    FillItemOutputs(item);
    item.UpdateAcceptedItems();
    m_lItemNodes.push_back(node);
    m_lPlaceNodes.push_back(node);
  }
}

void CLoc18Cooker::ResetForLevel()
{
  CApparatus::ResetForLevel();
  const bool first = !m_pcUpgrade || m_pcUpgrade->Level == 0;
  const int count = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  for (CItemNode* place : m_lPlaceNodes) {
    const int number = place->GetPlaceNumber();
    // With PlaceCount 3, places 1 to 3 show; at level 0 it is place 1 alone, whatever the count
    // says.
    place->m_bShown = first ? number == 1 : number <= count;
    OnItemUsed(number);
  }
  if (m_pDragNode)
    m_pDragNode->Reset();
  // The fire is put out at once: the hidden state and zero alpha are set directly, without waiting
  // for a fade to end.
  for (CLoc18Effect& effect : m_lstFireEffects) {
    effect.m_eFade = CLoc18Object::FADE_HIDDEN;
    StopPart(effect.m_pEffectObject);
  }
  for (CLoc18Sprite& sprite : m_lstFireSprites) {
    sprite.SetAlpha(0.0f);
    sprite.FadeOut();
    if (sprite.m_pObject)
      sprite.m_pObject->SetVisible(false);
  }
  m_iFireIndex = 0;
  m_fShownTemperature = 0.0f;
}

// Items.

bool CLoc18Cooker::OnPointerUp(const Vector2& point, IItemNode* node)
{
  auto* dragged = dynamic_cast<CItemNode*>(node);
  if (!dragged || dragged->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  CItemData& carried = dragged->GetItemData();
  // Only raw food from this cooker's own outputs goes in, so food that has been cooked and taken
  // out cannot be dropped in again.
  const bool raw = carried.m_iCookStage == 0 && carried.m_eCondition == ITEM_CONDITION_NONE;
  if (!raw || std::find(m_lOutputs.begin(), m_lOutputs.end(), carried.m_pOutputItem) == m_lOutputs.end())
    return false;
  const Vector2 at{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  for (CItemNode* place : m_lPlaceNodes) {
    const SDoor& door = m_aDoors[DoorOfPlace(place->GetPlaceNumber()) - 1];
    // A place must be empty behind an open door. One with m_bTakeable set is not free either: its
    // food is being dragged and may still come back through OnItemArrived.
    if (!place->m_bShown || place->m_bTakeable || !place->m_bEnabled || place->m_bActive || !door.bInUse ||
        door.eState != DOOR_OPEN)
      continue;
    if (!place->HitTest(at))
      continue;
    CItemData& item = place->GetItemData();
    item.AddItem(SItemRecord{carried.m_pOutputItem, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f});
    item.m_pOutputItem = carried.m_pOutputItem;
    item.m_eCondition = ITEM_CONDITION_NONE;
    item.m_iCookStage = 0;
    item.m_eNodeState = ITEM_NODE_WORKING;
    item.m_fTimer = 0.0f;
    place->m_bActive = true;
    place->m_fWorkTimer = 0.0f;
    auto* node = static_cast<CLoc18CookerNode*>(place);
    node->ShowStage(m_iStage, 0);
    // Remembered so that OnTap can later play the pick-up sound of the appliance the food came
    // from.
    node->m_pSource = FindByBaseIngredient(m_pcLocationData, carried.m_pOutputItem);
    SendApparatusEvent(EUserEventType::Placed, carried.m_pOutputItem, place->GetPlaceNumber());
    if (auto* source = dragged->GetOwner())
      source->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
    // The door is open at this point, so over a lit fire the open-door loop is the right one.
    // Restart is off, so a loop already running goes on.
    if (m_fTemperature > 0.0f)
      PlayOwnSound(m_apFireboxSounds[APPARATUS_SOUND_AUTOMATIC_STARTED],
                   &m_aFireboxSoundHandles[APPARATUS_SOUND_AUTOMATIC_STARTED], false);
    carried.m_eNodeState = ITEM_NODE_USED;
    return true;
  }
  return false;
}

void CLoc18Cooker::OnItemArrived(int number)
{
  CItemNode* place = FindPlaceNode(number);
  if (!place)
    return;
  // Reverses TakeItem for food that returns to its place: the place is active again and takes the
  // timer back from the drag node, whose effects are stopped.
  place->m_bTakeable = false;
  place->m_bActive = true;
  static_cast<CLoc18CookerNode*>(place)->RefreshStateEffects();
  if (m_pDragNode) {
    place->GetItemData().TakeTimer(m_pDragNode->GetItemData());
    m_pDragNode->GetItemData().StopEffects();
  }
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, place->GetItemData().m_pOutputItem, number);
}

void CLoc18Cooker::ResetItems()
{
  for (CItemNode* node : m_lPlaceNodes) {
    node->GetItemData().ArmEffects();
    PlaceEmitters(node);
  }
  if (m_pDragNode) {
    m_pDragNode->GetItemData().ArmEffects();
    PlaceEmitters(m_pDragNode);
  }
}

void CLoc18Cooker::TakeItem(CItemNode* place)
{
  // The place keeps its item data and just becomes takeable and inactive, which is what lets the
  // food return. Timer and source move to the drag node, along with the place's number and
  // position.
  auto* drag = static_cast<CLoc18CookerNode*>(m_pDragNode);
  CItemData& from = place->GetItemData();
  CItemData& to = drag->GetItemData();
  drag->m_pSource = static_cast<CLoc18CookerNode*>(place)->m_pSource;
  to.TakeTimer(from);
  drag->m_bActive = true;
  place->m_bActive = false;
  // The place's picture is the output scene of its place and level.
  for (IObject* output : m_lstOutputParts)
    if (GetPropertyPlaceNR(output) == place->GetPlaceNumber() && GetPropertyApparatusUpgrade(output) == GetUpgradeLevel())
      from.m_pOutputObject = output;
  const Vector2 at = from.m_pOutputObject ? from.m_pOutputObject->GetPosition() : place->m_home;
  drag->m_home = at;
  drag->m_iPlace = place->GetPlaceNumber();
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bTakeable = true;
  drag->m_bTakeable = false;
  drag->ShowStage(from.m_eCondition, from.m_iCookStage);
  drag->RefreshStateEffects();
  for (SItemObject* record : to.m_objects)
    record->UpdateTransform(at);
}

void CLoc18Cooker::OnItemUsed(int number)
{
  if (CItemNode* place = FindPlaceNode(number)) {
    ClearPlace(*place);
    StopActiveEmitters(number);
    // Has to follow the clearing: DoorBusy would otherwise still count this place, and the fire
    // loop would go on for an empty oven.
    UpdateFireboxSound(DoorOfPlace(number) - 1);
  }
  RefreshTriggers();
}

int CLoc18Cooker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  for (CItemNode* place : m_lPlaceNodes) {
    const SDoor& door = m_aDoors[DoorOfPlace(place->GetPlaceNumber()) - 1];
    const int stage = place->GetItemData().m_iCookStage;
    // Food comes out through an open door at stage 2 or 3. At stage 0 or 1 the tap falls through
    // to the doors below.
    if (HoldsFood(place) && door.bInUse && door.eState == DOOR_OPEN && place->HitTest(point) &&
        (stage == 2 || stage == 3)) {
      CApparatus* source = static_cast<CLoc18CookerNode*>(place)->m_pSource;
      StartDragItem(place, point, dragSlot);
      if (source)
        source->PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
      return kTapDragStarted;
    }
  }
  for (int d = 0; d < kDoors; ++d) {
    SDoor& door = m_aDoors[d];
    // A closing door is ruled out before its state is used as the zone index. A door whose opening
    // or closing animation is still running does not take the tap either.
    if (!door.pSpine || door.eState == DOOR_CLOSING || !IsPointInQuad(point, door.aZones[door.eState].data()) ||
        !IsDoorRunComplete(door))
      continue;
    // The tap did hit this door, so it ends here even when the door is paused or not in use, and
    // does not reach the firebox.
    if (!m_bEnabled || !door.bInUse || !door.bEnabled)
      return kTapNotHandled;
    if (door.eState == DOOR_OPEN) {
      CloseDoor(d + 1);
      // Moving a door or the firebox is still reported as not handled; a started drag is the one
      // result that differs.
      return kTapNotHandled;
    }
    OpenDoor(d + 1);
    // On opening, the first effect that fits the level and the food plays, such as "Burning" for
    // burned food. A null state plays none.
    if (const char* wanted = WantedDoorState(d + 1))
      for (IObject* effect : door.lStateEffects)
        if (GetPropertyApparatusUpgrade(effect) == GetUpgradeLevel() &&
            Is(GetPropertyApparatusState(effect), wanted)) {
          effect->SetVisible(true);
          if (CEmitter* emitter = EmitterOf(effect))
            emitter->Play();
          break;
        }
    return kTapNotHandled;
  }
  // The firebox stays as it is while its animation runs, while wood is arriving or while it is
  // paused.
  if ((m_pFireboxSpine && AnimationOf(m_pFireboxSpine) && !AnimationOf(m_pFireboxSpine)->IsComplete(0)) ||
      m_bWoodArriving || !m_bFireboxActive)
    return kTapNotHandled;
  if (IsPointInQuad(point, m_aFireboxZones[m_eFireboxDoor].data()))
    SetFireboxDoor(m_eFireboxDoor == 1 ? 0 : 1);
  return kTapNotHandled;
}

Vector2 CLoc18Cooker::GetPartPosition(const char* part, int place)
{
  // Place -1 means the firebox, whatever part is named. Above 0 the number is a place for "Output"
  // and a door for any other part.
  if (place == -1)
    return Middle(m_aFireboxZones[m_eFireboxDoor]);
  if (place < 1)
    return {0.0f, 0.0f};
  if (Is(part, "Output")) {
    const CItemNode* node = FindPlaceNode(place);
    return node ? node->GetCenter() : Vector2{0.0f, 0.0f};
  }
  const SDoor* door = Door(place);
  // The clamp gives a closing door the closed zone, since no later state has a zone of its own.
  return door ? Middle(door->aZones[std::min(door->eState, int(DOOR_CLOSED))]) : Vector2{0.0f, 0.0f};
}

void CLoc18Cooker::Update(const Vector2& pointer, float dt)
{
  // The temperature step comes first because the loop below reads the heat level. Its factor
  // replaces dt for the food in the oven, while timers and effects run on dt itself.
  const float factor = StepTemperature(dt);
  bool burning[kDoors] = {};
  for (CItemNode* place : m_lPlaceNodes) {
    if (!place->m_bActive)
      continue;
    const int d = DoorOfPlace(place->GetPlaceNumber()) - 1;
    const SDoor& door = m_aDoors[d];
    CItemData& item = place->GetItemData();
    auto* node = static_cast<CLoc18CookerNode*>(place);
    // At heat level 3, working food behind a closed door burns whatever stage it had reached. The
    // door is just noted here, so that two places burning in the same frame start its animation
    // once, further down.
    if (door.eState == DOOR_CLOSED && m_iHeatLevel == 3 && item.m_iCookStage != 3 &&
        item.m_eNodeState == ITEM_NODE_WORKING) {
      node->Burn();
      burning[d] = true;
    }
    // Behind an open or closing door only burned food is still updated; the rest stands still
    // until the door has closed.
    if (door.bInUse && (door.eState == DOOR_CLOSED || item.m_iCookStage == 3))
      node->Update(pointer, factor);
    item.CountUp(dt);
    item.UpdateEffects(dt);
    if (item.m_iCookStage == 3)
      CountBurnedTime(*place, dt);
  }
  if (m_pDragNode && m_pDragNode->m_bActive) {
    m_pDragNode->Update(pointer, dt);
    m_pDragNode->GetItemData().UpdateEffects(dt);
  }
  if (m_pFireboxSpine)
    m_pFireboxSpine->Tick(dt);
  // Below heat level 3 the thermometer's Spine is not advanced and holds its pose.
  if (m_iHeatLevel == 3 && m_pThermometerSpine)
    m_pThermometerSpine->Tick(dt);
  // The firebox counts as shut once its closing animation has also ended. Until then the fire can
  // be seen and has to be advanced; afterwards its effects and sprites are frozen.
  const bool fireboxShut = m_eFireboxDoor == 1 && (!AnimationOf(m_pFireboxSpine) || AnimationOf(m_pFireboxSpine)->IsComplete(0));
  if (!fireboxShut) {
    for (CLoc18Effect& effect : m_lstFireEffects) {
      const CEmitter* emitter = EmitterOf(effect.m_pEffectObject);
      if (effect.m_pObject && effect.m_pObject->IsVisible() && emitter && emitter->m_iState != CEmitter::kStopped)
        effect.Update(dt);
    }
    for (CLoc18Sprite& sprite : m_lstFireSprites)
      sprite.Update(dt);
  }
  for (IObject* heat : m_apHeatEmitters)
    if (CEmitter* emitter = EmitterOf(heat); emitter && emitter->m_iState != CEmitter::kStopped)
      emitter->Update(dt);
  for (int d = 0; d < kDoors; ++d) {
    SDoor& door = m_aDoors[d];
    if (!door.bInUse)
      continue;
    if (door.pSpine)
      door.pSpine->Tick(dt);
    if (burning[d] && door.eState == DOOR_CLOSED)
      PlayDoorAnimation(d + 1, "burning");
    for (IObject* effect : door.lStateEffects)
      if (CEmitter* emitter = EmitterOf(effect); emitter && effect->IsVisible() && emitter->m_iState == CEmitter::kPlaying)
        emitter->Update(dt);
    for (IObject* effect : door.lFinishedEffects)
      if (CEmitter* emitter = EmitterOf(effect); emitter && effect->IsVisible() && emitter->m_iState == CEmitter::kPlaying)
        emitter->Update(dt);
    for (std::vector<CLoc18Effect>* faders : {&door.lInputEffects, &door.lIndicators})
      for (CLoc18Effect& fader : *faders) {
        const CEmitter* emitter = EmitterOf(fader.m_pEffectObject);
        if (!emitter || emitter->m_iState == CEmitter::kStopped)
          continue;
        fader.Update(dt);
        // With the fire out, input effects and indicators are told to fade on each frame for as
        // long as their emitters are not stopped.
        if (m_fTemperature <= 0.0f)
          fader.FadeOut();
      }
  }
  if (m_fTemperature <= 0.0f)
    UpdateFireboxSound(-1);
  // Once per frame, whatever else the frame did.
  AddKitchenCounter(1344, dt);
}

} // namespace Ovenfly
