/*
 * Runs a wok that is made ready by stirring in circles and then gives out portions for a limited
 * time. OnTap arms the gesture on an idle wok, Update feeds it the pointer, and a completed stir
 * goes to SetReady, which changes state, pictures and the first place together. A tap on the ready
 * wok sends the portion to the drag node through TakeItem, and Refill opens the place for the next
 * tap. An automatic wok skips the gesture, stays ready and shows pictures of its own.
 * ParseEquipmentXML must come before play, since it creates the gesture and the tables by level.
 */
#include "Src/Apparatus/Location24/ovLoc24Wok.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovNames.h"
#include "Src/Nodes/ovLoc24WokNode.h"
#include "ZarN/ZFatal.h"
#include <tinyxml2.h>

namespace Ovenfly {

using Ulmara::Layout::IObject;
using Ulmara::MagicParticles::CEmitter;
namespace L = Ulmara::Layout;

namespace {


// The first object of the list that belongs to the level exactly.
template <class T>
T FirstOfLevel(const std::vector<T>& list, int level)
{
  // There is no fallback to a lower level: a level without an object of its own gets null.
  for (const T& entry : list)
    if (GetPropertyApparatusUpgrade(entry) == level)
      return entry;
  return nullptr;
}

// Back to the setup pose in the skin, posed at once.
void PoseWithSkin(IObject* spine, const char* skin)
{
  Ulmara::CSpineAnimation* animation = AnimationOf(spine);
  if (!animation)
    return;
  spine->SetVisible(true);
  animation->SetToSetupPose();
  // A skin the spine does not have is skipped, and the present one stays.
  if (animation->FindSkin(skin))
    animation->SetSkin(skin);
  animation->Update(kCoarsePoseStep);
}

} // namespace

// The stirring gesture.

void CLoc24Wok::SStirGesture::Reset()
{
  // The direction and the centre are left out on purpose: Step resets a completed gesture before
  // SetReady reads negative to choose the clips, so clearing it here would lose the way the wok
  // was stirred.
  lastStep = lastPoint = startPoint = {0.0f, 0.0f};
  turned = initialTurn = 0.0f;
  steps = invalidSteps = 0;
  active = false;
}

void CLoc24Wok::SStirGesture::Start(const Vector2& point)
{
  Reset();
  active = true;
  startPoint = lastPoint = point;
}

float CLoc24Wok::SStirGesture::TurnAngle(const Vector2& step) const
{
  // Gives the signed turn from the last step to this one. After (1, 0), a step of (0, 1) has
  // cosine 0 and a positive cross product, so about +1.57; (0, -1) gives about -1.57. A last step
  // of zero length counts as no turn.
  const float lengths = std::hypot(lastStep.x, lastStep.y) * std::hypot(step.x, step.y);
  const float cosine = lengths > 0.0f ? (lastStep.x * step.x + lastStep.y * step.y) / lengths : 1.0f;
  // Rounding can push the cosine slightly past 1, where acos would return NaN.
  const float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
  return lastStep.x * step.y - lastStep.y * step.x < 0.0f ? -angle : angle;
}

// The first InitializationSteps steps find the circle and the later ones are checked against it.
// With a value of 3, step 1 only records a direction, steps 2 and 3 add up initialTurn, step 3
// fixes direction and centre, and from step 4 on the turns count towards AngleRequired.
int CLoc24Wok::SStirGesture::Step(const Vector2& point)
{
  if (!active)
    return STIR_GOING;
  const Vector2 step{point.x - lastPoint.x, point.y - lastPoint.y};
  // A short move returns without changing lastPoint, so slow movement adds up over the frames
  // until it makes a full step.
  if (std::hypot(step.x, step.y) < MinStepLength)
    return STIR_GOING;
  const int n = ++steps;
  if (n > InitializationSteps) {
    const float turn = TurnAngle(step);
    // The sum is signed, so turning the wrong way takes progress back. The turns of the first
    // steps are not part of it.
    turned += turn;
    const bool tooClose = std::hypot(point.x - centre.x, point.y - centre.y) < CircleRadius;
    // Only a sharp turn in the stirring direction fails at once; one the other way is counted as a
    // step against it.
    const bool tooSharp = negative ? turn < -MaxAngle : turn > MaxAngle;
    // A perfectly straight step has a cross product of 0 and so counts as positive, which is
    // against a negative stir.
    const bool against = (lastStep.x * step.y - lastStep.y * step.x < 0.0f) != negative;
    // The count rises only when the first two tests pass, and good steps do not lower it. With
    // MaxInvalidSteps at 2, the third step against the direction fails the stir.
    if (tooClose || tooSharp || (against && ++invalidSteps > MaxInvalidSteps)) {
      Reset();
      return STIR_FAILED;
    }
    if (negative ? turned < -AngleRequired : turned > AngleRequired) {
      Reset();
      return STIR_COMPLETE;
    }
  } else if (n >= 2) {
    initialTurn += TurnAngle(step);
    if (n == InitializationSteps) {
      // The sign of the summed turn settles the direction for the rest of the stir.
      negative = initialTurn < 0.0f;
      const Vector2 v{point.x - startPoint.x, point.y - startPoint.y};
      // The normal points to the side the path bends to, where the centre must lie.
      const Vector2 normal = negative ? Vector2{v.y, -v.x} : Vector2{-v.y, v.x};
      const float length = std::hypot(normal.x, normal.y);
      // The centre sits CircleRadius + CircleDistance from the middle of the chord. A chord of
      // (10, 0) turning positive has the normal (0, 10); with radius 5 and distance 15, reach is 2
      // and the centre is the start point plus (5, 20). CircleDistance is thus the room left
      // before a step is too close. A chord of zero length puts the centre on the start point.
      const float reach = length > 0.0f ? (CircleRadius + CircleDistance) / length : 0.0f;
      centre = {startPoint.x + v.x * 0.5f + normal.x * reach, startPoint.y + v.y * 0.5f + normal.y * reach};
    }
  }
  lastPoint = point;
  lastStep = step;
  return STIR_GOING;
}

// The automatic pictures.

void CLoc24Wok::SAutomaticVisuals::Update(float dt)
{
  for (IObject* spine : spines)
    if (Ulmara::CSpineAnimation* animation = AnimationOf(spine))
      animation->Update(dt);
  if (CEmitter* emitter = EmitterOf(effect))
    emitter->Update(dt);
}

void CLoc24Wok::SAutomaticVisuals::Start()
{
  for (IObject* spine : spines) {
    // Pose and skin come first, so the looping clip starts from a clean setup pose.
    PoseWithSkin(spine, "autocooker");
    PlayPartAnimation(spine, "ready", 0, true);
  }
  StartPartEffect(effect, true);
}

// The wok.

CLoc24Wok::~CLoc24Wok()
{
  m_vecIndicators.clear();
  m_vecActiveEffects.clear();
  m_vecAcquiredObjects.clear();
}

bool CLoc24Wok::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const int type = object->GetTypeID();
  const char* part = GetPropertyApparatusPart(object);
  const char* state = GetPropertyApparatusState(object);
  // Tested first, so an automatic part does not land in the lists by level, whatever its part or
  // state says. There is room for one automatic effect, and the last one bound is kept.
  if (GetPropertyApparatusAutomatic(object)) {
    if (type == L::OBJECT_SPINEANIM)
      m_automaticVisuals.spines.push_back(object);
    else if (type == L::OBJECT_SPRITE2D)
      m_automaticVisuals.sprites.push_back(object);
    else if (type == L::OBJECT_EFFECT)
      m_automaticVisuals.effect = object;
    else if (type == L::OBJECT_SOUND)
      m_lSoundParts.push_back(object);
  } else if (Is(part, "Indicator")) {
    if (type == L::OBJECT_SPINEANIM)
      m_vecIndicators.push_back(object);
  } else if (Is(part, "SelectionZone") && GetPropertyPlaceNR(object) != -1) {
    // The offset is a placeholder until RegisterSpineEvents measures it. A selection zone with
    // place number -1 does not enter this branch and can still reach the base cooker.
    if (type == L::OBJECT_DUMMY)
      m_vecTakeZones.push_back({object, {0.0f, 0.0f}});
  } else if (Is(state, "Idle")) {
    if (type == L::OBJECT_SPRITE2D)
      m_vecIdleSprites.push_back(object);
  } else if (Is(state, "Active")) {
    if (type == L::OBJECT_EFFECT)
      m_vecActiveEffects.push_back(object);
  } else {
    // Only what no branch above claims gets here. A claimed part of the wrong type is dropped, and
    // the base cooker's answer is not passed on.
    CCooker::BindLayoutObject(object, kitchen);
  }
  return false;
}

void CLoc24Wok::CreateItemNodes()
{
  auto make = [this](const std::string& name, bool dragNode) {
    auto* node = new CLoc24WokNode(name.c_str(), this, dragNode);
    // The function captures the node it is stored in, so it needs no lookup when drawing.
    node->SetRenderFunction([node] { node->RenderItem(); });
    if (m_pcBaseIngredient)
      node->GetItemData().SetOutputItem(m_pcBaseIngredient, true);
    return node;
  };
  m_pDragNode = make(m_szName + "_DragNode", true);
  m_pDragNode->m_bShown = true;
  m_pcDragNode = m_pDragNode;
  // Nodes for all possible places are made at once and only those within the current PlaceCount
  // are shown: with a maximum of 3 and a count of 2, places 1 and 2.
  for (int place = 1; place <= m_iMaxPlaceCount; ++place) {
    CItemNode* node = make(m_szName + "_" + std::to_string(place), false);
    node->m_bShown = m_pcUpgrade && place - 1 < m_pcUpgrade->PlaceCount;
    node->m_iPlace = place;
    m_lItemNodes.push_back(node);
    m_lPlaceNodes.push_back(node);
    // Doors count from 0, places from 1.
    m_lDoors.push_back({place - 1, COOKER_DOOR_CLOSED});
  }
}

void CLoc24Wok::RefreshBreakdownEligibility()
{
  CApparatus::RefreshBreakdownEligibility();
  if (IsAutomatic())
    PlaySound(APPARATUS_SOUND_AUTOMATIC_STARTED, true);
}

void CLoc24Wok::RegisterSpineEvents()
{
  CApparatus::RegisterSpineEvents();
  if (!m_pDragNode)
    return;
  // Measures how far each take zone lies from the carried picture of its level, for TakeItem to
  // hand to the drag node. A zone at (120, 80) and a picture at (100, 100) give (20, -20). The
  // first picture of the level decides; with none, the offset stays (0, 0).
  for (SWokZone& zone : m_vecTakeZones) {
    const int level = GetPropertyApparatusUpgrade(zone.object);
    for (const SItemObject* record : m_pDragNode->GetItemData().m_objects) {
      if (GetPropertyApparatusUpgrade(record->object) != level)
        continue;
      const Vector2 from = zone.object->GetOffset();
      const Vector2 to = record->object->GetPosition();
      zone.offset = {from.x - to.x, from.y - to.y};
      break;
    }
  }
}

void CLoc24Wok::RefreshPresentation()
{
  CCooker::RefreshPresentation();
  if (m_pDragNode)
    for (SItemObject* record : m_pDragNode->GetItemData().m_objects)
      record->visible = false;
  // For an automatic wok this still ends in the ready state, as SetReady overrides the argument.
  SetReady(false);
}

void CLoc24Wok::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  // The base cooker has to read the element first, because the loop below relies on the filled
  // upgrade list.
  CCooker::ParseEquipmentXML(element);
  // The appliance's highest level never drops below 0, so the records
  // themselves tell whether any level is usable.
  int highest = m_lUpgrades.empty() ? 0 : m_lUpgrades.front()->Level;
  for (const SApparatusUpgrade* upgrade : m_lUpgrades)
    highest = std::max(highest, upgrade->Level);
  // Checked before the conversion to size_t, where -2 would turn into an enormous table size.
  if (highest < 0)
    ZARN_FATAL("Wok's max upgrade level is negative!");
  // One entry per level from 0 on: a highest level of 3 gives 4 entries, and levels without an
  // "Upgrade" element keep 0.
  const size_t levels = size_t(highest) + 1;
  m_vecActiveDuration.assign(levels, 0.0f);
  m_vecThermsPerSecond.assign(levels, 0.0f);
  const tinyxml2::XMLElement* list = element ? element->FirstChildElement("UpgradeList") : nullptr;
  for (const tinyxml2::XMLElement* upgrade = list ? list->FirstChildElement("Upgrade") : nullptr; upgrade;
       upgrade = upgrade->NextSiblingElement("Upgrade")) {
    const int level = upgrade->IntAttribute("Level", 0);
    // The sign is tested before the cast; an index outside the tables would write past their end.
    if (level < 0 || size_t(level) >= levels) {
      Platform::System::LogTagged("Apparatus", "%s: upgrade level %d is outside 0 to %d; its wok values are left out",
                                  GetName(), level, GetHighestLevel());
      continue;
    }
    m_vecActiveDuration[size_t(level)] = upgrade->FloatAttribute("ActiveDuration", 0.0f);
    m_vecThermsPerSecond[size_t(level)] = upgrade->FloatAttribute("ThermsPerSecond", 0.0f);
  }
  // Dropped before the search, so reading settings without "Stiring" leaves no gesture from an
  // earlier read.
  m_pStirGesture.reset();
  const tinyxml2::XMLElement* stiring = element ? element->FirstChildElement("Stiring") : nullptr;
  if (!stiring)
    return;
  // The settings give angles in degrees while TurnAngle works in radians: 90 becomes about 1.57.
  constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
  m_pStirGesture = std::make_unique<SStirGesture>();
  m_pStirGesture->InitializationSteps = stiring->IntAttribute("InitializationSteps", 0);
  m_pStirGesture->MaxInvalidSteps = stiring->IntAttribute("MaxInvalidSteps", 0);
  m_pStirGesture->MinStepLength = stiring->FloatAttribute("MinStepLength", 0.0f);
  m_pStirGesture->CircleDistance = stiring->FloatAttribute("CircleDistance", 0.0f);
  m_pStirGesture->CircleRadius = stiring->FloatAttribute("CircleRadius", 0.0f);
  m_pStirGesture->MaxAngle = stiring->FloatAttribute("MaxAngle", 0.0f) * kRadiansPerDegree;
  m_pStirGesture->AngleRequired = stiring->FloatAttribute("AngleRequired", 0.0f) * kRadiansPerDegree;
}

float CLoc24Wok::LevelEntry(const std::vector<float>& table, int level) const
{
  // A level outside the table reads as 0. As an active duration, that ends the ready state on the
  // first unfrozen Update with time passed.
  return level >= 0 && size_t(level) < table.size() ? table[size_t(level)] : 0.0f;
}

IObject* CLoc24Wok::FindIndicator() const { return FirstOfLevel(m_vecIndicators, GetUpgradeLevel()); }

IObject* CLoc24Wok::FindActiveEffect() const { return FirstOfLevel(m_vecActiveEffects, GetUpgradeLevel()); }

const CLoc24Wok::SWokZone* CLoc24Wok::FindTakeZone() const
{
  for (const SWokZone& zone : m_vecTakeZones)
    if (GetPropertyApparatusUpgrade(zone.object) == GetUpgradeLevel())
      return &zone;
  return nullptr;
}

void CLoc24Wok::SetIndicatorSkin(const char* name)
{
  Ulmara::CSpineAnimation* animation = AnimationOf(FindIndicator());
  if (!animation)
    return;
  if (!name)
    animation->SetSkin("");
  else if (animation->FindSkin(name))
    animation->SetSkin(name);
}

void CLoc24Wok::ShowScoopSkin()
{
  if (IsAutomatic())
    return;
  char skin[32];
  // Level 2 gives "scoop_02lvl", the counterpart of the "default" skin that OnTap sets when a
  // portion leaves.
  std::snprintf(skin, sizeof skin, "scoop_0%dlvl", GetUpgradeLevel());
  SetIndicatorSkin(skin);
}

void CLoc24Wok::SetReady(bool ready)
{
  if (IsAutomatic()) {
    // An automatic wok cannot be made idle; its pictures are started by ResetForLevel and not
    // here.
    ready = true;
  } else {
    // The pictures are drawn for a wok stirred the negative way round.
    const bool mirrored = !m_pStirGesture || !m_pStirGesture->negative;
    // Without a gesture the mirrored clips are used, so a wok made ready then plays "ready_rev".
    const char* name = ready ? (mirrored ? "ready_rev" : "ready") : (mirrored ? "idle_rev" : "idle");
    PlayPartAnimation(FindIndicator(), name, 0, true);
    IObject* effect = FindActiveEffect();
    if (ready)
      StartPartEffect(effect, true);
    else
      InterruptPartEffect(effect);
  }
  // The state, the cook stage and the place's active flag change together, because OnTap and
  // Update test them separately.
  m_eApparatusState = ready ? APPARATUS_STATE_ACTIVE : APPARATUS_STATE_IDLE;
  if (CItemNode* place = FirstPlace()) {
    place->GetItemData().m_iCookStage = ready ? kCookedStage : 0;
    place->m_bActive = ready;
  }
}

void CLoc24Wok::Refill(bool cooked)
{
  CItemNode* place = FirstPlace();
  if (!place)
    return;
  // TakeItem sets this flag when the portion leaves, and OnTap refuses the place until it is
  // cleared here.
  place->m_bTakeable = false;
  place->m_bActive = true;
  place->GetItemData().m_iCookStage = cooked ? kCookedStage : 0;
  ShowScoopSkin();
}

void CLoc24Wok::OnItemArrived(int /*place*/)
{
  // A wok that is still ready gets a cooked portion at once; an idle one gets stage 0 and has to
  // be stirred first.
  Refill(m_eApparatusState == APPARATUS_STATE_ACTIVE);
  PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
}

void CLoc24Wok::OnItemUsed(int place)
{
  CCooker::OnItemUsed(place);
  if (CItemNode* first = FirstPlace())
    first->GetItemData().m_eCondition = m_iStage;
  // The portion is cooked even if the ready time has run out meanwhile. OnTap looks at the wok's
  // state first, so an idle wok still asks for a stir.
  Refill(true);
}

void CLoc24Wok::ReleaseResources()
{
  ReleaseKeptParts(m_vecAcquiredObjects);
  CCooker::ReleaseResources();
}

void CLoc24Wok::AcquireResources()
{
  const int level = GetVisualLevel();
  // Requests a node's pictures of the visual level; a missing node is simply skipped.
  auto acquireOfLevel = [this, level](CItemNode* node) {
    if (node)
      for (const SItemObject* record : node->GetItemData().m_objects)
        if (GetPropertyApparatusUpgrade(record->object) == level)
          RequestKeptPart(record->object, m_vecAcquiredObjects);
  };
  acquireOfLevel(m_pDragNode);
  for (IObject* sprite : m_vecIdleSprites)
    if (GetPropertyApparatusUpgrade(sprite) == level)
      RequestKeptPart(sprite, m_vecAcquiredObjects);
  // Either the automatic pictures or the level's indicator and effect are requested, not both,
  // matching what ResetForLevel shows.
  if (IsAutomatic()) {
    for (IObject* sprite : m_automaticVisuals.sprites)
      RequestKeptPart(sprite, m_vecAcquiredObjects);
    acquireOfLevel(FirstPlace());
    for (IObject* spine : m_automaticVisuals.spines)
      RequestKeptPart(spine, m_vecAcquiredObjects);
    if (m_automaticVisuals.effect)
      RequestKeptPart(m_automaticVisuals.effect, m_vecAcquiredObjects);
  } else {
    for (const auto* list : {&m_vecIndicators, &m_vecActiveEffects})
      for (IObject* object : *list)
        if (GetPropertyApparatusUpgrade(object) == level)
          RequestKeptPart(object, m_vecAcquiredObjects);
  }
  CCooker::AcquireResources();
}

void CLoc24Wok::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  if (CEmitter* emitter = EmitterOf(FindActiveEffect()))
    emitter->Update(dt);
  // Both empty: the last portion was taken and used up.
  auto refillWhenEmpty = [this] {
    const CItemNode* place = FirstPlace();
    if (place && !place->m_bActive && m_pDragNode && !m_pDragNode->m_bActive)
      OnItemArrived(place->GetPlaceNumber());
  };
  if (IsAutomatic()) {
    m_automaticVisuals.Update(dt);
    refillWhenEmpty();
  } else {
    if (Ulmara::CSpineAnimation* indicator = AnimationOf(FindIndicator()))
      indicator->Update(dt);
    if (m_eApparatusState == APPARATUS_STATE_ACTIVE) {
      // While cooking is frozen the ready time stands still, and an emptied wok is filled again.
      if (IsCookingFrozen()) {
        refillWhenEmpty();
      } else {
        m_fActiveTime += dt;
        // With a duration of 10 the wok turns idle in the first frame whose sum passes 10. The
        // time is set back so the next stir gets the full duration.
        if (m_fActiveTime > LevelEntry(m_vecActiveDuration, GetUpgradeLevel())) {
          m_fActiveTime = 0.0f;
          SetReady(false);
          StopSound(APPARATUS_SOUND_WORKING, true);
        }
      }
    }
    if (m_eApparatusState != APPARATUS_STATE_ACTIVE && m_pStirGesture) {
      // Until OnTap has armed the gesture, Step just answers STIR_GOING, so calling it every frame
      // is harmless.
      const int result = m_pStirGesture->Step(pointer);
      if (result == SStirGesture::STIR_COMPLETE) {
        if (GetLocationNr() == kCountedLocation)
          AddKitchenCounter(kStirsWord, 1.0f);
        SetReady(true);
        if (const CItemNode* place = FirstPlace())
          SendApparatusEvent(EUserEventType::Cooked, place->GetName().c_str(), place->GetPlaceNumber());
        PlaySound(APPARATUS_SOUND_WORKING, true);
      } else if (result == SStirGesture::STIR_FAILED && HitTest(pointer)) {
        // A failed stir begins again at the pointer without a new tap, provided the pointer is
        // still on the wok; elsewhere the gesture stays off.
        m_pStirGesture->Start(pointer);
      }
    }
  }
  AddThermsUse(dt, GetVisualLevel());
}

void CLoc24Wok::AddThermsUse(float dt, int level)
{
  if (GetLocationNr() != kCountedLocation)
    return;
  m_fThermsTime += dt;
  // Time is gathered until it passes half a second, so the counter is not raised each frame. A
  // rate of 4 after 0.6 seconds adds 2.4.
  if (m_fThermsTime <= 0.5f)
    return;
  AddKitchenCounter(kThermsWord, LevelEntry(m_vecThermsPerSecond, level) * m_fThermsTime);
  m_fThermsTime = 0.0f;
}

int CLoc24Wok::GetLevelValue(int what, int level)
{
  // Value 0 is the base ingredient's income at that level and value 1 the ready time cut to whole
  // seconds, 7.5 becoming 7; other requests give 0.
  if (what == 0) {
    const SIngredientUpgrade* upgrade = m_pcBaseIngredient ? m_pcBaseIngredient->FindUpgrade(level) : nullptr;
    return upgrade ? upgrade->IncomeCoins : 0;
  }
  return what == 1 ? int(LevelEntry(m_vecActiveDuration, level)) : 0;
}

bool CLoc24Wok::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  // Over the wok the move counts as handled, and the base cooker is not asked.
  return HitTest(point) || CCooker::OnPointerMove(point, dragged);
}

bool CLoc24Wok::OnPointerUp(const Vector2& /*point*/, IItemNode* /*dragged*/)
{
  // Lifting the pointer gives up a stir in progress, wherever it happens.
  if (!IsAutomatic() && m_pStirGesture && m_pStirGesture->active)
    m_pStirGesture->Reset();
  return false;
}

bool CLoc24Wok::SetUpgradeLevel(int level, bool force)
{
  // Level 0 takes the ingredient out of play before the base cooker applies the level.
  if (level == 0 && m_pcBaseIngredient)
    m_pcBaseIngredient->m_bAvailable = false;
  const bool set = CCooker::SetUpgradeLevel(level, force);
  // The ingredient follows the wok's level. The saved record is then matched to the level the
  // ingredient really has, which is read back and not assumed to be the requested one.
  if (level > 0 && m_pcBaseIngredient && m_pcGameData) {
    m_pcBaseIngredient->SetUpgradeLevel(level, force);
    const int index = m_pcLocationData ? m_pcLocationData->GetIngredientIndex(m_pcBaseIngredient->GetName()) : -1;
    CatchUpSavedIngredient(*m_pcGameData, index, m_pcBaseIngredient->GetUpgradeLevel(), m_pcBaseIngredient->GetName());
  }
  return set;
}

void CLoc24Wok::ResetForLevel()
{
  CCooker::ResetForLevel();
  if (m_pStirGesture)
    m_pStirGesture->Reset();
  m_fActiveTime = m_fThermsTime = 0.0f;
  SetReady(false);
  // SetReady leaves this effect alone on an automatic wok, so it is stopped here for both kinds.
  if (CEmitter* emitter = EmitterOf(FindActiveEffect()))
    StopEmitter(emitter);
  const bool automatic = IsAutomatic();
  for (const auto* list : {&m_automaticVisuals.spines, &m_automaticVisuals.sprites})
    for (IObject* object : *list)
      object->SetVisible(automatic);
  if (m_automaticVisuals.effect)
    m_automaticVisuals.effect->SetVisible(automatic);
  if (m_pDragNode) {
    const Vector2 size = m_pSelectionZone ? m_pSelectionZone->GetSize() : Vector2{0.0f, 0.0f};
    // The rim is 0.45 of the selection zone's diagonal: a zone of 60 by 80 has a diagonal of 100
    // and a radius of 45. The cast holds because CreateItemNodes makes the drag node as a
    // CLoc24WokNode.
    static_cast<CLoc24WokNode*>(m_pDragNode)->m_fRimRadius = 0.45f * std::hypot(size.x, size.y);
  }
  // An automatic wok hides the stirring indicators and is done here; the rest prepares the stirred
  // one.
  if (automatic) {
    for (IObject* indicator : m_vecIndicators)
      if (!GetPropertyApparatusAutomatic(indicator))
        indicator->SetVisible(false);
    m_automaticVisuals.Start();
    return;
  }
  if (IObject* effect = FindActiveEffect()) {
    effect->SetVisible(true);
    if (CEmitter* emitter = EmitterOf(effect))
      emitter->SetLoopMode(1);
  }
  char skin[32];
  std::snprintf(skin, sizeof skin, "scoop_0%dlvl", GetUpgradeLevel());
  PoseWithSkin(FindIndicator(), skin);
}

int CLoc24Wok::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* place = FirstPlace();
  // A set m_bTakeable means the portion is already out, so the tap is refused until Refill.
  if (!place || !place->m_bShown || !m_bEnabled || !place->m_bEnabled || place->m_bTakeable || !HitTest(point))
    return kTapNotHandled;
  if (m_eApparatusState != APPARATUS_STATE_ACTIVE) {
    // An equipment without stirring settings has no gesture to arm.
    if (!m_pStirGesture)
      return kTapNotHandled;
    m_pStirGesture->Start(point);
    // The tap is used up by starting the stir; nothing is dragged yet.
    return kTapUsed;
  }
  if (place->GetItemData().m_iCookStage == 0)
    return kTapNotHandled;
  // A portion still on the drag node goes back first: its picture is hidden, the wok refilled and
  // the node reset, as TakeItem is about to fill that same node.
  if (m_pDragNode->m_bActive) {
    if (IObject* shown = m_pDragNode->GetItemData().m_pOutputObject)
      shown->SetVisible(false);
    OnItemArrived(m_pDragNode->GetPlaceNumber());
    m_pDragNode->Reset();
  }
  if (!IsAutomatic())
    SetIndicatorSkin("default");
  if (dragSlot)
    *dragSlot = m_pDragNode;
  TakeItem(place);
  // Read after TakeItem, which is what sets the output object; its height decides the lift.
  const IObject* shown = m_pDragNode->GetItemData().m_pOutputObject;
  m_pDragNode->m_grabOffset = {0.0f, TouchLift(shown ? shown->GetSize().y : 0.0f)};
  SendApparatusEvent(EUserEventType::DragStarted, place->GetName().c_str(), place->GetPlaceNumber());
  ResetTakeMoneyOrder();
  return kTapDragStarted;
}

Vector2 CLoc24Wok::GetTakePosition() const
{
  const IObject* from = nullptr;
  if (IsAutomatic()) {
    // The automatic sprite with the largest area marks the start. Beginning at -1 lets even a
    // sprite of zero size count, and on a tie the earlier one stays.
    float largest = -1.0f;
    for (const IObject* sprite : m_automaticVisuals.sprites)
      if (const Vector2 size = sprite->GetSize(); size.x * size.y > largest) {
        largest = size.x * size.y;
        from = sprite;
      }
  } else {
    from = FirstOfLevel(m_vecIdleSprites, GetUpgradeLevel());
  }
  return from ? from->GetOffset() : Vector2{0.0f, 0.0f};
}

void CLoc24Wok::TakeItem(CItemNode* place)
{
  CItemData& item = place->GetItemData();
  // Condition and held entry are stamped before the copy, so the carried item has them too.
  item.m_eCondition = m_iStage;
  // front() on an empty container is undefined, hence the test.
  if (!item.m_held.empty())
    item.m_held.front().condition = m_iStage;
  place->m_bTakeable = true;
  place->m_bActive = false;
  const Vector2 start = GetTakePosition();
  auto* drag = static_cast<CLoc24WokNode*>(m_pDragNode);
  CItemData& carried = drag->GetItemData();
  item.CopyTo(carried);
  // Without a take zone for this level the drag node keeps the picture offset it had.
  if (const SWokZone* zone = FindTakeZone()) {
    drag->m_pictureOffset = zone->offset;
    carried.m_pMainVisual = zone->object;
  }
  // All three positions start equal, so the portion does not jump when the drag begins.
  drag->m_current = drag->m_home = drag->m_anchor = start;
  drag->m_iPlace = place->GetPlaceNumber();
  carried.m_eNodeState = ITEM_NODE_DRAGGED;
  drag->m_bActive = true;
  drag->m_bTakeable = false;
  const int level = GetVisualLevel();
  for (SItemObject* record : carried.m_objects) {
    // Only pictures of the visual level show, and the last of them becomes the output object that
    // OnTap measures.
    record->visible = record->ingredientUpgrade == level;
    if (!record->visible)
      continue;
    record->UpdateTransform(start);
    carried.m_pOutputObject = record->object;
  }
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
}

} // namespace Ovenfly
