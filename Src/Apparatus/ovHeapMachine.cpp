/*
 * Runs a heap that fills its own tray. A press on the machine zone, or StartWorking in automatic
 * mode, starts production; Update then drives Produce, which adds portions through AddPortions,
 * and Spoil, which ages and removes them. Each shown portion has a record tied to a layout
 * picture, and that picture's visibility is the shared state: a hidden picture marks a portion
 * that is taken but not yet settled. TakePortion hides it, after which ReturnPortion shows it
 * again or OnPortionGone drops its record.
 */
#include "Src/Apparatus/ovHeapMachine.h"

#include <algorithm>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

// Restaurant 12 counts the ice its machines make.
constexpr int kIceLocation = 12;

} // namespace

CHeapMachine::CHeapMachine(const char* name, const char* nameId, int kind, CGameData* gameData,
                           Ulmara::CEventDispatcher* dispatcher)
    : CHeap(name, nameId, kind, gameData, dispatcher)
{
  // Unlike a heap the machine always counts its portions.
  m_iLevelPortions = m_iPortions = 0;
}

// Calls the CApparatus binding directly, so sorting the machine's parts happens here instead of in
// CHeap's override. An object without an "ApparatusPart" is kept as a level part, which
// StartWorking later hides. The result is false even when the object was kept.
bool CHeapMachine::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  if (!object->HasProperty("ApparatusPart"))
    m_lLevelParts.push_back(object);
  else if (std::string_view(GetPropertyApparatusPart(object)) == "HeapMachineSelectionZone")
    GetSelectionQuad(*object, m_lMachineQuads.emplace_back().data());
  else
    BindHeapPart(object);
  return false;
}

void CHeapMachine::UnbindLayout()
{
  // The quads are added one by one during binding, so they must be emptied here or a second layout
  // would add its zones to the old ones.
  CHeap::UnbindLayout();
  m_lMachineQuads.clear();
  // The pictures die with their layout.
  m_lPortionRecords.clear();
}

float CHeapMachine::ExpirationTime() const
{
  const SIngredientUpgrade* upgrade = m_pcBaseIngredient ? m_pcBaseIngredient->GetCurrentUpgrade() : nullptr;
  // A missing ingredient, a missing upgrade and a negative time all become 0, which Spoil and
  // OldestFreshPortion read as "keeps forever".
  return upgrade ? std::max(upgrade->ExpirationTime, 0.0f) : 0.0f;
}

bool CHeapMachine::HitMachineZone(const Vector2& point) const
{
  return std::any_of(m_lMachineQuads.begin(), m_lMachineQuads.end(),
                     [&point](const Quad& quad) { return IsPointInQuad(point, quad.data()); });
}

// The order decides what a tap means: the repair button first, then the hand-over or drag of a
// portion, and the machine zone last. A click hand-over does not return, so the same tap can still
// start production where the zones overlap.
int CHeapMachine::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (!m_bEnabled)
    return kTapNotHandled;
  if (TapRepairButton(point))
    return kTapUsed;
  if (m_bClickAction) {
    if (HitTest(point)) {
      // Only a combiner, a blower or a blender takes the machine's hand-over.
      const int kind = m_pcTarget ? m_pcTarget->m_iKind : 0;
      if (!m_pcTarget || kind == int(EApparatusKind::Combiner) || kind == int(EApparatusKind::Blower) ||
          kind == int(EApparatusKind::Blender))
        HandToTarget();
      PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
    }
  } else if (m_iPortions != 0 && HitTest(point) && m_pDragNode) {
    // Portions that all expired are not handed out: they fade and are
    // counted off, and a drag of one would count it twice.
    if (m_lPortionRecords.empty() || OldestFreshPortion())
      return StartPortionDrag(point, dragSlot, true);
  }
  // A full tray refuses to start, and an automatic machine ignores the finger because StartWorking
  // runs it.
  if (HitMachineZone(point) && m_iPortions < m_iCapacity && !IsAutomatic()) {
    StartProduction();
    return kTapUsed;
  }
  return kTapNotHandled;
}

// Sliding off the zone stops a hand-run machine, and sliding back on does not restart it: only a
// tap does.
bool CHeapMachine::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  CApparatus::OnPointerMove(point, dragged);
  if (HitMachineZone(point))
    return true;
  if (m_eApparatusState == APPARATUS_STATE_ACTIVE && !IsAutomatic())
    StopProduction();
  return false;
}

bool CHeapMachine::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  if (CApparatus::OnPointerUp(point, dragged))
    return true;
  // Only a machine at work has anything to stop: every release reaches every
  // appliance, and an idle one would report being turned off each time.
  if (m_eApparatusState == APPARATUS_STATE_ACTIVE && !IsAutomatic())
    StopProduction();
  return false;
}

void CHeapMachine::StartProduction()
{
  // The sounds start only on the change from idle to working, so a repeated call does not stack
  // them. An automatic machine gets its start sound from Produce instead.
  if (m_bIdle) {
    if (!IsAutomatic())
      PlaySound(APPARATUS_SOUND_STARTED, true);
    PlaySound(APPARATUS_SOUND_WORKING, false);
  }
  m_bIdle = 0;
  m_eApparatusState = APPARATUS_STATE_ACTIVE;
  if (!IsAutomatic())
    StartActiveEmitters(-1, false);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, "", -1);
  // Remembered for Produce, which checks the ice task only in runs that began with an empty tray.
  m_iPortionsAtStart = m_iPortions;
}

void CHeapMachine::StopProduction() { EndProduction(false); }

void CHeapMachine::ResetProduction() { EndProduction(true); }

void CHeapMachine::EndProduction(bool reset)
{
  // Must be read before m_bIdle is set below, or the sounds of a running machine would never be
  // stopped.
  if (!m_bIdle) {
    StopSound(APPARATUS_SOUND_STARTED, true);
    StopSound(APPARATUS_SOUND_WORKING, false);
  }
  if (SAutomaticPart* part = IsAutomatic() ? GetAutomaticPart() : nullptr) {
    // Only a reset stops an emitter outright; effects without an emitter are interrupted in both
    // cases.
    for (IObject* effect : part->effects)
      if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(effect); emitter && reset)
        StopEmitter(emitter);
      else
        InterruptPartEffect(effect);
    if (Ulmara::CSpineAnimation* animation = AnimationOf(part->mainObject)) {
      if (reset)
        animation->SetToSetupPose();
      else
        animation->ClearAnimation();
    }
  }
  // Unfinished work is lost: with a cooking time of 2 s, letting go after 1.9 s means the next
  // press starts again from 0.
  m_fWorkTimer = 0.0f;
  m_bIdle = 1;
  m_eApparatusState = APPARATUS_STATE_IDLE;
  StopActiveEmitters(-1);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOff, "", -1);
}

void CHeapMachine::StartWorking(bool playSound)
{
  if (playSound)
    PlaySound(APPARATUS_SOUND_AUTOMATIC_STARTED, false);
  SAutomaticPart* automatic = GetAutomaticPart();
  if (automatic)
    automatic->SetVisible(true);
  // A machine already at work keeps its animation and its timer; such a call only refreshes the
  // visibility and the flags. Spoil relies on this when it calls here for every spoiled portion.
  if (m_eApparatusState == APPARATUS_STATE_IDLE) {
    if (automatic) {
      if (Ulmara::CSpineAnimation* animation = AnimationOf(automatic->mainObject)) {
        animation->ClearAnimation();
        animation->SetToSetupPose();
        animation->SetAnimation("Working", true, 0);
      }
      for (IObject* effect : automatic->effects)
        StartPartEffect(effect, true);
    }
    StartProduction();
  }
  for (IObject* part : m_lLevelParts)
    part->SetVisible(false);
  if (automatic) {
    automatic->Set(SAutomaticPart::kWorking, true);
    automatic->Set(SAutomaticPart::kTaken | SAutomaticPart::kFinished, false);
  }
}

void CHeapMachine::Update(const Vector2& pointer, float dt)
{
  if (m_eApparatusState == APPARATUS_STATE_ACTIVE)
    Produce(dt);
  // Frozen cooking holds back the ageing and the warning effects, while production above is not
  // tied to it.
  if (!IsCookingFrozen())
    Spoil(dt);
  CHeap::Update(pointer, dt);
}

void CHeapMachine::Produce(float dt)
{
  // m_bQuiet is set when the tray fills and at a level reset, so the start sound plays once when
  // an automatic machine resumes and not on every frame.
  if (IsAutomatic() && m_bQuiet) {
    m_bQuiet = false;
    PlaySound(APPARATUS_SOUND_STARTED, true);
  }
  m_fWorkTimer += dt;
  if (m_fWorkTimer < GetCookingTime())
    return;
  // The surplus is dropped and one call makes at most one portion: with a cooking time of 2 s, a
  // timer at 1.95 and a dt of 0.1 give one portion and a timer of 0, not 0.05.
  m_fWorkTimer = 0.0f;
  if (m_iPortions >= m_iCapacity)
    return;
  AddPortions(1);
  SendApparatusEvent(EUserEventType::Cooked, m_pcBaseIngredient, -1);
  if (GetLocationNr() == kIceLocation) {
    if (m_iPortionsAtStart == 0)
      if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
        tasks->CheckIcePortionsAtOnce(m_iPortions);
    AddKitchenCounter(1344, 1.0f);
  }
  PlaySound(APPARATUS_SOUND_FINISHED, true);
  // Compared after the addition, so the portion that fills the tray also ends the run: with a
  // capacity of 3, going from 2 to 3 stops the machine.
  if (m_iPortions == m_iCapacity) {
    StopProduction();
    if (IsAutomatic() && !m_bQuiet) {
      m_bQuiet = true;
      StopSound(APPARATUS_SOUND_STARTED, false);
    }
  }
}

void CHeapMachine::Spoil(float dt)
{
  const float expiration = ExpirationTime();
  for (auto it = m_lPortionRecords.begin(); it != m_lPortionRecords.end();) {
    SPortion& portion = *it;
    // A taken portion does not age while it is dragged, so one that is returned goes on from the
    // age it had.
    if (!portion.picture->IsVisible()) {
      ++it;
      continue;
    }
    portion.age += dt;
    // An ingredient without an expiration time keeps.
    if (expiration <= 0.0f || portion.age <= expiration) {
      ++it;
      continue;
    }
    if (!portion.warned && portion.warning) {
      portion.warned = true;
      portion.warning->SetVisible(true);
      if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(portion.warning))
        emitter->Play();
    }
    // With an expiration time of 10 s and a fade of 0.3 s, a portion aged 10.1 s is drawn at about
    // two thirds alpha, and past 10.3 s it is removed.
    const float over = portion.age - expiration;
    if (over <= portion.fadeTime) {
      portion.picture->SetAlphaF(1.0f - over / portion.fadeTime);
      ++it;
      continue;
    }
    portion.picture->SetVisible(false);
    // erase yields the next record, so this path must not advance the iterator itself.
    it = m_lPortionRecords.erase(it);
    --m_iPortions;
    --m_iLevelPortions;
    // The freed place gives an automatic machine that had stopped on a full tray something to do
    // again.
    if (IsAutomatic())
      StartWorking(true);
  }
  // The effects among the active portions are advanced by hand here, warnings included.
  for (IObject* part : m_lActivePortions)
    if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(part))
      emitter->Update(dt);
}

void CHeapMachine::ResetForLevel()
{
  m_iPortions = 0;
  CHeap::ResetForLevel();
  m_lPortionRecords.clear();
  m_fWorkTimer = 0.0f;
  ResetProduction();
  // Lets the first Produce of an automatic machine play the start sound.
  m_bQuiet = true;
}

void CHeapMachine::ReturnPortion(const Vector2& from)
{
  // The first hidden record is taken as the returned portion, and one call brings back one
  // portion. Without a hidden record nothing happens.
  for (SPortion& portion : m_lPortionRecords)
    if (!portion.picture->IsVisible()) {
      portion.picture->SetOffset(from);
      portion.picture->SetAlphaI(255);
      portion.picture->SetVisible(true);
      return;
    }
}

void CHeapMachine::RefreshIngredientParts(bool visible)
{
  if (m_lTableIngredientParts.empty() || !m_pcBaseIngredient)
    return;
  for (IObject* part : m_lTableIngredientParts)
    if (std::string_view(GetPropertyApparatusState(part)) == "Idle")
      part->SetVisible(visible);
}

// The base does the counting; this override then gives a portion its picture and record. One call
// shows one picture whatever the count, and none when every place is in use.
void CHeapMachine::AddPortions(int count)
{
  CHeap::AddPortions(count);
  // A dragged portion's picture is hidden but its record still holds the place. Without this test
  // a new portion could claim the same picture, and two records would share it.
  auto held = [this](int place) {
    return std::any_of(m_lPortionRecords.begin(), m_lPortionRecords.end(),
                       [place](const SPortion& portion) { return portion.place == place; });
  };
  for (IObject* part : m_lActivePortions) {
    if (part->GetTypeID() != L::OBJECT_SPRITE2D || part->IsVisible() || held(GetPropertyPlaceNR(part)))
      continue;
    part->SetAlphaI(255);
    part->SetVisible(true);
    SPortion portion;
    portion.picture = part;
    portion.place = GetPropertyPlaceNR(part);
    for (IObject* effect : m_lActivePortions)
      if (effect->GetTypeID() == L::OBJECT_EFFECT && GetPropertyPlaceNR(effect) == portion.place)
        portion.warning = effect;
    m_lPortionRecords.push_back(portion);
    return;
  }
}

IObject* CHeapMachine::TakePortion()
{
  const int records = int(m_lPortionRecords.size());
  // Fewer records than portions means the pictures cannot stand for the count, as with 3 portions
  // and 2 records, so no picture is hidden.
  if (records < m_iPortions || (records == 0 && m_iPortions > 0))
    return nullptr;
  SPortion* oldest = OldestFreshPortion();
  if (!oldest)
    return nullptr;
  // The record stays, with its picture hidden, until the portion is returned or gone.
  oldest->picture->SetVisible(false);
  return oldest->picture;
}

// The result points into m_lPortionRecords, so it must not be kept across a call that adds or
// removes records.
CHeapMachine::SPortion* CHeapMachine::OldestFreshPortion()
{
  const float expiration = ExpirationTime();
  SPortion* oldest = nullptr;
  for (SPortion& portion : m_lPortionRecords) {
    if (!portion.picture->IsVisible() || (expiration > 0.0f && portion.age >= expiration))
      continue;
    if (!oldest || portion.age >= oldest->age)
      oldest = &portion;
  }
  return oldest;
}

void CHeapMachine::OnPortionGone(bool trashed)
{
  // Read before the base handles the loss, so the decision rests on the count as it stood when the
  // portion went.
  const bool counted = m_iPortions > 0;
  CHeap::OnPortionGone(trashed);
  if (counted)
    DropTakenPortions();
}

void CHeapMachine::DropTakenPortions()
{
  // Dropping the record also frees its place for AddPortions.
  std::erase_if(m_lPortionRecords, [](const SPortion& portion) { return !portion.picture->IsVisible(); });
}

} // namespace Ovenfly
