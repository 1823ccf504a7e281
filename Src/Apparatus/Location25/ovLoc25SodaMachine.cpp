/*
 * Runs a tap-to-take drink machine whose drinks are filled by layout Spine animations.
 * BindLayoutObject sorts layout objects into animations, bottle places and per-level tap zones;
 * SetUpgradeLevel picks the behaviour that drives them, and ResetForLevel clears the shared state
 * before calling its Setup. From then on Update advances the animations marked running, while the
 * machine tells the behaviour when a drink is taken, returned or used. The part and place helpers
 * give behaviours their access to the animations, and m_abBottleReady[0] decides whether a tap may
 * take a drink.
 */
#include "Src/Apparatus/Location25/ovLoc25SodaMachine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/Location25/ovLoc25SodaBehaviours.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovUserEvents.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using L::IObject;
using Ulmara::CSpineAnimation;

constexpr int kSodaLocation = 25;

// Without an ingredient the level is 0, so skin and picture lookups still have a level to work
// with.
int Loc25SodaMachineLevelOf(const CIngredient* ingredient) { return ingredient ? ingredient->GetUpgradeLevel() : 0; }

} // namespace

CLoc25SodaMachine::CLoc25SodaMachine(const char* name, const char* nameId, int kind, CGameData* gameData,
                                     Ulmara::CEventDispatcher* dispatcher)
    : CCooker(name, nameId, kind, gameData, dispatcher)
{
}

// The Spine objects are the layout's: UnbindLayout already took the
// behaviour's listeners off.
CLoc25SodaMachine::~CLoc25SodaMachine() = default;

// Spine objects, effects and dummies are kept here, and other types go to CCooker. A dummy with a
// place number is a bottle place; one without is a tap zone filed under its upgrade level. A zone
// of level 2 lands in m_aZones[2], while level -1 or 4 is logged and dropped, because it would
// index outside the array.
bool CLoc25SodaMachine::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const int type = object->GetTypeID();
  if (type == L::OBJECT_SPINEANIM) {
    m_vecSpines.push_back({false, object});
    return false;
  }
  if (type == L::OBJECT_EFFECT) {
    m_lActiveEffects.push_back(object);
    return false;
  }
  if (type != L::OBJECT_DUMMY)
    return CCooker::BindLayoutObject(object, kitchen);
  if (GetPropertyPlaceNR(object) != -1) {
    m_vecBottlePlaces.push_back(object);
    return false;
  }
  const int level = GetPropertyApparatusUpgrade(object);
  if (level < 0 || level >= kLevels) {
    Platform::System::LogTagged("Apparatus", "%s: zone of level %d has no slot; left out", GetName(), level);
    return false;
  }
  AddZone(m_aZones[size_t(level)], *object);
  return false;
}

void CLoc25SodaMachine::UnbindLayout()
{
  // Must run before m_vecSpines is cleared: the listeners are found through that list, so
  // afterwards they would stay on the layout's animations.
  ClearSpineListeners();
  m_vecSpines.clear();
  m_vecBottlePlaces.clear();
  m_vecAcquiredObjects.clear();
  for (Loc25Zones& zones : m_aZones)
    zones.clear();
  CCooker::UnbindLayout();
}

// The base's equipment only: the machine pours no "Preparation".
void CLoc25SodaMachine::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CApparatus::ParseEquipmentXML(element);
  // The output type is checked first because the static_cast to CDish has no check of its own.
  if (m_pcLastOutput && m_pcLastOutput->m_eOutput == COutputItem::OUTPUT_DISH)
    static_cast<CDish*>(m_pcLastOutput)->m_pProducer = this;
}

void CLoc25SodaMachine::OnItemArrived(int place)
{
  CCooker::OnItemArrived(place);
  if (m_pBehaviour)
    m_pBehaviour->OnReturned();
  PlaySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
}

void CLoc25SodaMachine::ReleaseResources()
{
  CCooker::ReleaseResources();
  if (m_pcUpgrade)
    ReleasePartListResources();
  ReleaseKeptParts(m_vecAcquiredObjects);
}

void CLoc25SodaMachine::AcquireResources()
{
  CCooker::AcquireResources();
  if (m_pcUpgrade)
    AcquirePartListResources();
  // Only animations of the current level are requested. m_vecAcquiredObjects remembers them, so
  // ReleaseResources works from that list and need not ask which level was current at the time.
  const int level = GetUpgradeLevel();
  for (const SSpineEntry& entry : m_vecSpines)
    if (IsPartOfLevel(entry.object, level))
      RequestKeptPart(entry.object, m_vecAcquiredObjects);
  if (!m_pDragNode)
    return;
  // The dragged drink's pictures are chosen by the ingredient's upgrade level, which is separate
  // from the machine's level used above.
  const int ingredientLevel = Loc25SodaMachineLevelOf(m_pcBaseIngredient);
  for (SItemObject* record : m_pDragNode->GetItemData().m_objects)
    if (record->ingredientUpgrade == ingredientLevel)
      RequestKeptPart(record->object, m_vecAcquiredObjects);
}

void CLoc25SodaMachine::OnItemUsed(int place)
{
  CCooker::OnItemUsed(place);
  // Places count from 1 and the flags from 0: using place 1 clears m_abBottleReady[0], the flag
  // OnTap tests.
  if (place >= 1 && place <= 3)
    m_abBottleReady[place - 1] = false;
  if (m_pBehaviour)
    m_pBehaviour->OnUsed();
}

// The speed factor applies to the animations alone; the base gets the unscaled dt. A listener
// fired during an animation's update may start or stop entries, since that only changes flags, but
// adding or removing entries would invalidate this loop.
void CLoc25SodaMachine::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  for (const SSpineEntry& entry : m_vecSpines)
    if (CSpineAnimation* animation = entry.running ? AnimationOf(entry.object) : nullptr)
      animation->Update(m_fAnimationSpeed * dt);
}

const Loc25Zones* CLoc25SodaMachine::CurrentZones() const
{
  const int level = GetUpgradeLevel();
  return level >= 0 && level < kLevels ? &m_aZones[level] : nullptr;
}

// Place 0 or below gives the centre of the level's first tap zone, or the origin when there is
// none. From 1 up, the first bottle place bound for the current level answers, with the zone
// centre as fallback.
Vector2 CLoc25SodaMachine::GetPartPosition(const char* /*part*/, int place)
{
  const Loc25Zones* zones = CurrentZones();
  const Vector2 centre = zones && !zones->empty() ? QuadCenter(zones->front().data()) : Vector2{0.0f, 0.0f};
  if (place < 1)
    return centre;
  for (const IObject* bottle : m_vecBottlePlaces)
    if (GetPropertyApparatusUpgrade(bottle) == GetUpgradeLevel())
      return bottle->GetOffset();
  return centre;
}

bool CLoc25SodaMachine::HitTest(const Vector2& point) const
{
  const Loc25Zones* zones = CurrentZones();
  return zones && ZonesContain(*zones, point);
}

// The listeners come off before the old behaviour is destroyed, otherwise an animation could call
// into a deleted object. The new behaviour exists before the base call but is not set up here;
// ResetForLevel does that.
bool CLoc25SodaMachine::SetUpgradeLevel(int level, bool force)
{
  ClearSpineListeners();
  m_pBehaviour.reset();
  // The unsigned cast catches negative levels too: -1 becomes a huge number and fails the same
  // comparison.
  if (unsigned(level) > 3u)
    ZARN_FATAL("Bad %s apparatus level", GetName());
  if (level == 2)
    m_pBehaviour = std::make_unique<Lvl2ApparatusImpl>(*this);
  else if (level == 3)
    m_pBehaviour = std::make_unique<Lvl3ApparatusImpl>(*this);
  else
    m_pBehaviour = std::make_unique<DefaultApparatusImpl>(*this);
  return CCooker::SetUpgradeLevel(level, force);
}

// Flags and speed are reset before Setup, so that whatever Setup starts or stretches is not wiped
// again.
void CLoc25SodaMachine::ResetForLevel()
{
  CCooker::ResetForLevel();
  m_abBottleReady.fill(false);
  for (SSpineEntry& entry : m_vecSpines)
    entry.running = false;
  m_fAnimationSpeed = 1.0f;
  if (m_pBehaviour)
    m_pBehaviour->Setup();
}

int CLoc25SodaMachine::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (!HitTest(point) || !m_bEnabled || !m_abBottleReady[0] || m_lPlaceNodes.empty() || !m_pDragNode)
    return kTapNotHandled;
  CItemNode* place = m_lPlaceNodes.front();
  TakeItem(place);
  if (dragSlot)
    *dragSlot = m_pDragNode;
  // TakeItem has to come first, because it decides which pictures of the drag node are visible,
  // and the height below is read from the first visible one.
  m_pDragNode->m_home = GetPartPosition(nullptr, 1);
  const IObject* shown = nullptr;
  for (const SItemObject* record : m_pDragNode->GetItemData().m_objects)
    if (record->visible && !shown)
      shown = record->object;
  const float height = shown ? shown->GetSize().y : 0.0f;
  // A quarter of the picture's height, held between 0.065 and 0.09, plus 0.035. A height of 0.3
  // gives 0.075 + 0.035 = 0.11; with no visible picture the result is 0.1.
  m_pDragNode->m_grabOffset = {0.0f, std::clamp(height * 0.25f, 0.065f, 0.09f) + 0.035f};
  SendApparatusEvent(EUserEventType::DragStarted, m_pDragNode->GetItemData().m_pOutputItem, place->GetPlaceNumber());
  return kTapDragStarted;
}

// Moves the drink from its place to the drag node, which takes over the place number. Requires
// m_pDragNode, which OnTap has checked. The behaviour hears of it last, when both nodes are
// already updated.
void CLoc25SodaMachine::TakeItem(CItemNode* place)
{
  place->m_bTakeable = true;
  place->m_bActive = false;
  m_pDragNode->m_bActive = true;
  m_pDragNode->m_bTakeable = false;
  m_pDragNode->m_iPlace = place->GetPlaceNumber();
  CItemData& item = m_pDragNode->GetItemData();
  item.m_eNodeState = ITEM_NODE_DRAGGED;
  item.m_pOutputItem = m_pcLastOutput;
  item.m_iCookStage = 2;
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  const int level = Loc25SodaMachineLevelOf(m_pcBaseIngredient);
  const Vector2 at = GetPartPosition(nullptr, 1);
  for (SItemObject* record : item.m_objects) {
    record->visible = record->ingredientUpgrade == level;
    record->object->SetVisible(record->visible);
    if (record->visible)
      record->UpdateTransform(at);
  }
  if (m_pBehaviour)
    m_pBehaviour->OnTaken();
}

// Visits all animations that match both part and place, so one call may act on several objects;
// FindSpine returns only the first match.
template <class Visit>
void CLoc25SodaMachine::ForSpines(const char* part, int place, Visit visit)
{
  for (SSpineEntry& entry : m_vecSpines)
    if (CSpineAnimation* animation = AnimationOf(entry.object))
      if (Is(GetPropertyApparatusPart(entry.object), part) && GetPropertyPlaceNR(entry.object) == place)
        visit(entry, *animation);
}

// Kind 0 listens for the start, 1 for completion, and other values for the named event; the event
// name is ignored for 0 and 1. The callback goes on that part's animations at all places, so it
// has to read the place from its user data.
void CLoc25SodaMachine::RegisterSpineListener(const char* part, int kind, const char* event,
                                              const CSpineAnimation::Listener& callback)
{
  // The place rides along so that a bottle's listener knows its bottle.
  for (SSpineEntry& entry : m_vecSpines) {
    CSpineAnimation* animation = AnimationOf(entry.object);
    if (!animation || !Is(GetPropertyApparatusPart(entry.object), part))
      continue;
    void* place = reinterpret_cast<void*>(static_cast<intptr_t>(GetPropertyPlaceNR(entry.object)));
    if (kind == 0)
      animation->SetStartListener(&callback, place);
    else if (kind == 1)
      animation->SetCompleteListener(&callback, place);
    else
      animation->SetEventListener(event, &callback, place);
  }
}

void CLoc25SodaMachine::ClearSpineListeners()
{
  for (const SSpineEntry& entry : m_vecSpines)
    if (CSpineAnimation* animation = AnimationOf(entry.object))
      animation->ClearEventListeners();
}

IObject* CLoc25SodaMachine::FindSpine(const char* part, int place) const
{
  for (const SSpineEntry& entry : m_vecSpines)
    if (AnimationOf(entry.object) && Is(GetPropertyApparatusPart(entry.object), part) &&
        GetPropertyPlaceNR(entry.object) == place)
      return entry.object;
  return nullptr;
}

// Only stops Update from advancing the animation; the object stays visible in its last pose.
void CLoc25SodaMachine::StopSpine(const char* part, int place)
{
  ForSpines(part, place, [](SSpineEntry& entry, CSpineAnimation&) { entry.running = false; });
}

void CLoc25SodaMachine::PlaySpine(const char* part, const char* name, int place, bool loop)
{
  // Skins are named by ingredient level with two digits, so level 2 asks for "02lvl". An animation
  // without that skin keeps the one it has.
  char skin[16];
  std::snprintf(skin, sizeof skin, "%02dlvl", Loc25SodaMachineLevelOf(m_pcBaseIngredient));
  ForSpines(part, place, [&](SSpineEntry& entry, CSpineAnimation& animation) {
    entry.object->SetVisible(true);
    entry.running = true;
    animation.ClearAnimation();
    animation.SetAnimation(name, loop, 0);
    if (animation.FindSkin(skin)) {
      animation.SetSkin(skin);
      // In Spine, slots keep their old attachments after a skin change until the setup pose is
      // restored.
      animation.SetToSetupPose();
    }
    animation.Update(0.0f);
  });
}

// Places an animation at a fraction of its length: progress 0.25 of a 2 second animation sets the
// track to 0.5 seconds. With running false it stays frozen there, since Update skips it.
void CLoc25SodaMachine::PoseSpine(const char* part, const char* name, int place, float progress, bool running)
{
  ForSpines(part, place, [&](SSpineEntry& entry, CSpineAnimation& animation) {
    entry.object->SetVisible(true);
    entry.running = running;
    animation.SetAnimation(name, false, 0);
    animation.SetTrackTime(0, std::clamp(progress, 0.0f, 1.0f) * animation.GetAnimationDuration(name));
    animation.Update(0.0f);
  });
}

void CLoc25SodaMachine::ShowStateParts(const char* state, bool visible)
{
  const int level = GetUpgradeLevel();
  for (const SCookerStatePart& part : m_lStateParts)
    if (GetPropertyApparatusUpgrade(part.object) == level && Is(GetPropertyApparatusState(part.object), state))
      part.object->SetVisible(visible);
}

// A 3 second animation and a cooking time of 6 give a speed of 0.5, so the animation lasts 6
// seconds. The check also avoids dividing by zero. The factor is shared by all animations of the
// machine.
void CLoc25SodaMachine::StretchToCookingTime(float duration)
{
  const float time = GetCookingTime();
  if (time > 0.0f)
    m_fAnimationSpeed = duration / time;
}

// Does nothing when the current location is not number 25.
void CLoc25SodaMachine::CountFilling()
{
  if (GetLocationNr() == kSodaLocation)
    AddKitchenCounter(1345, 1.0f);
}

} // namespace Ovenfly
