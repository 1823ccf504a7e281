/*
 * Runs one smoothie place: Update steps the node state, and UpdateWorking takes the cook stage
 * from 0 (being made) through 2 (done, may burn) to 3 (burned). One timer measures both the making
 * and the burning and is zeroed between them. Near the end of the making, StartFinishing picks the
 * glass animation from the held fruits, RiseLayers lifts the layer pictures and FinishSmoothie
 * marks the result. Pictures are chosen by comparing their layout properties with the current
 * levels, place and output. SetOutput has to come before the finishing phase, because it sets the
 * fill height and rise rate.
 */
#include "Src/Nodes/ovLoc30SmoothieNode.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <strings.h>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovApparatusNames.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;
using Ulmara::MagicParticles::CEmitter;

namespace {

// Writes the alpha to both the record and its layout object so that the two agree. The value must
// lie in 0 to 1, because the rounded result is cast to a byte: 0.5 becomes 128, while 2.0 would
// wrap to 254.
void Loc30SmoothieNodeSetAlpha(SItemObject& record, float alpha)
{
  record.alpha = uint8_t(std::lround(alpha * 255.0f));
  record.object->SetAlphaI(record.alpha);
  record.object->UpdateTransform();
}

} // namespace

// The keys are fruit names joined in the order they are held, so a mixed pair has two entries:
// Strawberry then Pineapple plays "Red_Yellow_Mix", the reverse "Yellow_Red_Mix".
CLoc30SmoothieNode::CLoc30SmoothieNode(const char* name, CApparatus* owner, bool dragNode)
    : CItemNode(name, owner, dragNode),
      m_colours{{"Strawberry", "Red_Half"},
                {"Pineapple", "Yellow_Half"},
                {"Blueberry", "Blue_Half"},
                {"StrawberryStrawberry", "Red_Full"},
                {"PineapplePineapple", "Yellow_Full"},
                {"BlueberryBlueberry", "Blue_Full"},
                {"StrawberryPineapple", "Red_Yellow_Mix"},
                {"StrawberryBlueberry", "Red_Blue_Mix"},
                {"PineappleBlueberry", "Yellow_Blue_Mix"},
                {"PineappleStrawberry", "Yellow_Red_Mix"},
                {"BlueberryStrawberry", "Blue_Red_Mix"},
                {"BlueberryPineapple", "Blue_Yellow_Mix"}}
{
}

int CLoc30SmoothieNode::MachineLevel() const { return m_pOwner ? m_pOwner->GetUpgradeLevel() : 0; }

int CLoc30SmoothieNode::BaseLevel() const
{
  const CIngredient* base = m_pOwner ? m_pOwner->m_pcBaseIngredient : nullptr;
  return base ? base->GetUpgradeLevel() : 0;
}

// Without an output the answer is false before the owner is read.
bool CLoc30SmoothieNode::NamesOutput(const L::IObject* object) const
{
  return m_pOutput && Is(GetPropertyIngredientLoc(object, m_pOwner->GetLocationNr()), m_pOutput->GetName());
}

// Both values must match exactly, so a picture meant for another machine level or another place is
// passed over.
bool CLoc30SmoothieNode::IsOfPlace(const L::IObject* object) const
{
  return GetPropertyApparatusUpgrade(object) == MachineLevel() && GetPropertyPlaceNR(object) == m_iPlace;
}

bool CLoc30SmoothieNode::HitTest(const Vector2& point) const
{
  const int level = MachineLevel();
  // Automatic mode uses slot 0 whatever the level is. Otherwise the slots are shifted by one, so
  // level 2 tests slot 3, and a level outside 0 to 3 is never hit.
  if (m_pOwner && m_pOwner->IsAutomaticModeOn())
    return IsPointInQuad(point, m_aZones[0]);
  return level >= 0 && level < kLevels && IsPointInQuad(point, m_aZones[1 + level]);
}

void CLoc30SmoothieNode::SetSelectionZone(const L::IObject* object)
{
  const int level = GetPropertyApparatusUpgrade(object);
  // Level -1 counts as automatic even without the automatic property. This has to be settled
  // before the range check, which would otherwise reject -1.
  const bool automatic = GetPropertyApparatusAutomatic(object) || level == -1;
  if (!automatic && (level < 0 || level >= kLevels)) {
    Platform::System::LogTagged("SmoothieNode", "%s: zone of level %d ignored", m_sName.c_str(), level);
    return;
  }
  GetSelectionQuad(*object, m_aZones[automatic ? 0 : 1 + level]);
  // The place's picture is laid out from its zone.
  m_pItemData->m_pMainVisual = const_cast<L::IObject*>(object);
}

void CLoc30SmoothieNode::AddGlassObject(L::IObject* object)
{
  const int base = GetPropertyIngredientUpgrade(object);
  const int level = GetPropertyApparatusUpgrade(object);
  if (base < 0 || base >= kLevels || level < 0 || level >= kLevels) {
    Platform::System::LogTagged("SmoothieNode", "%s: glass of levels %d and %d ignored", m_sName.c_str(), base,
                                level);
    return;
  }
  // The base level picks the row and the machine level the column: base 2 on machine level 1 goes
  // to 2 * 4 + 1 = 9. A second object of the same levels replaces the first.
  m_apGlasses[base * kLevels + level] = object;
}

void CLoc30SmoothieNode::AcquireResources()
{
  const int base = BaseLevel(), level = MachineLevel();
  if (base >= 0 && base < kLevels && level >= 0 && level < kLevels) {
    if (L::IObject* glass = m_apGlasses[base * kLevels + level]) {
      RequestObjectResource(glass);
      // A filed object that is not a Spine object leaves m_pGlass null, and the glass methods then
      // do nothing.
      m_pGlass = dynamic_cast<L::CSpineAnimObject*>(glass);
    }
  }
  for (L::IObject* extra : m_extraObjects)
    if (GetPropertyIngredientUpgrade(extra) == base && GetPropertyApparatusUpgrade(extra) == level)
      RequestObjectResource(extra);
}

// Objects are picked by the levels at the time of the call, so this must run before either level
// changes; otherwise it would not release what AcquireResources requested.
void CLoc30SmoothieNode::ReleaseResources()
{
  const int base = BaseLevel(), level = MachineLevel();
  if (base >= 0 && base < kLevels && level >= 0 && level < kLevels)
    if (L::IObject* glass = m_apGlasses[base * kLevels + level])
      ReleaseObjectResource(glass, false, false);
  for (L::IObject* extra : m_extraObjects)
    if (GetPropertyIngredientUpgrade(extra) == base && GetPropertyApparatusUpgrade(extra) == level)
      ReleaseObjectResource(extra, false, false);
}

void CLoc30SmoothieNode::PlayGlassAnimation(const char* name, bool loop)
{
  if (!m_pGlass)
    return;
  m_pGlass->SetVisible(true);
  if (Ulmara::CSpineAnimation* animation = m_pGlass->GetAnimation()) {
    animation->SetAnimation(name, loop, 0);
    // The zero-length update applies the new animation now, without moving it forward in time.
    animation->Update(0.0f);
  }
}

void CLoc30SmoothieNode::SetGlassVisible(bool visible)
{
  if (m_pGlass)
    m_pGlass->SetVisible(visible);
}

Vector2 CLoc30SmoothieNode::GetGlassOffset() const { return m_pGlass ? m_pGlass->GetOffset() : Vector2{0.0f, 0.0f}; }

void CLoc30SmoothieNode::AddExtraObject(L::IObject* object) { m_extraObjects.push_back(object); }

// Expects the objects, extras and levels to be in place already, since it searches them. With a
// null output no extra is shown and the fill height keeps its former value.
void CLoc30SmoothieNode::SetOutput(COutputItem* output)
{
  m_pOutput = output;
  for (L::IObject* extra : m_extraObjects)
    if (IsOfPlace(extra) && NamesOutput(extra)) {
      extra->SetVisible(true);
      // A stopped emitter starts over, an interrupted one resumes.
      if (CEmitter* emitter = EmitterOf(extra))
        emitter->Play();
    }
  for (const SItemObject* record : m_pItemData->m_objects)
    if (NamesOutput(record->object)) {
      // The first record that names the output gives the height; its level and place are not
      // compared.
      m_fFillHeight = record->height * kHeightFactor;
      break;
    }
  m_fBreakFill = kBreakLevel * m_fFillHeight;
  // The first rate brings the liquid to 0.7 of the fill height after 0.8 s. A record 200 high
  // gives a fill height of 90, a break at 63 and a rate of 63 / 0.8 = 78.75 per second.
  m_fFirstRiseRate = kBreakLevel * m_fFillHeight / kBreakProgress;
  m_fSecondRiseRate = (m_fFillHeight - kBreakLevel * m_fFillHeight) / (1.0f - kBreakProgress);
}

// Acts on the first record that matches machine level, output and part, then stops. A null output
// matches nothing.
void CLoc30SmoothieNode::ShowIngredientPart(bool show, const COutputItem* output, const char* part)
{
  const int restaurant = m_pOwner->GetLocationNr();
  for (SItemObject* record : m_pItemData->m_objects) {
    L::IObject* object = record->object;
    if (GetPropertyApparatusUpgrade(object) != MachineLevel() || !output ||
        !Is(GetPropertyIngredientLoc(object, restaurant), output->GetName()) ||
        !Is(GetPropertyIngredientPart(object), part))
      continue;
    record->visible = show;
    if (show) {
      // Showing a part also undoes what an earlier round left behind: the shift from RiseLayers
      // and the alpha from FadeStep.
      object->SetOffset(record->placementOffset);
      Loc30SmoothieNodeSetAlpha(*record, 1.0f);
    }
    return;
  }
}

void CLoc30SmoothieNode::RefreshIdleParts()
{
  const size_t held = m_pPreorderNode ? m_pPreorderNode->GetItemData().m_held.size() : 0;
  const size_t full = size_t(m_iPreorderCapacity);
  // The idle picture goes once the pre-order is full, or one short of full while this place works.
  // With a capacity of 2, one held fruit hides it during work but not at rest. Without a pre-order
  // node the count is 0.
  const bool hidden = held == full || (held + 1 == full && m_pItemData->m_eNodeState == ITEM_NODE_WORKING);
  for (SItemObject* record : m_pItemData->m_objects)
    if (IsOfPlace(record->object) && Is(GetPropertyApparatusState(record->object), "Idle"))
      record->visible = !hidden;
}

void CLoc30SmoothieNode::ClearPresentation()
{
  const int restaurant = m_pOwner->GetLocationNr();
  for (SItemObject* record : m_pItemData->m_objects) {
    const char* ingredient = GetPropertyIngredientLoc(record->object, restaurant);
    // Only pictures that name an ingredient are hidden; the rest of the place, such as parts
    // without one, keeps its visibility. The alpha below is restored for all records, so a
    // half-done fade leaves no trace.
    if (m_pOutput && IsOfPlace(record->object) && ingredient && *ingredient)
      record->visible = false;
    Loc30SmoothieNodeSetAlpha(*record, 1.0f);
  }
  for (L::IObject* extra : m_extraObjects)
    if (CEmitter* emitter = EmitterOf(extra))
      StopEmitterAtOnce(emitter);
  m_bFinishing = false;
  if (m_pPreorderNode)
    m_pPreorderNode->GetItemData().m_held.clear();
}

void CLoc30SmoothieNode::Reset()
{
  // The base reset goes first because RefreshIdleParts reads the node state.
  CItemNode::Reset();
  RefreshIdleParts();
}

void CLoc30SmoothieNode::Update(const Vector2& pointer, float dt)
{
  CItemData& item = *m_pItemData;
  // An inactive place that can be taken still finishes its fade here. The IDLE case below needs
  // the place active, so a fade never advances twice in one frame.
  if (!m_bActive && m_bTakeable && m_bFading)
    FadeStep(dt);
  if (m_bShown && m_bActive && m_bEnabled && m_pOwner) {
    for (L::IObject* extra : m_extraObjects)
      extra->Tick(dt);
    switch (item.m_eNodeState) {
    case ITEM_NODE_IDLE:
      item.FadeInEffects(dt);
      if (m_bFading)
        FadeStep(dt);
      break;
    case ITEM_NODE_PLACED:
      // The state changes now but the work timer starts counting with the next update. All three
      // timers are cleared so that nothing carries over from the previous smoothie.
      item.m_eNodeState = ITEM_NODE_WORKING;
      item.m_iCookStage = 0;
      if (auto* cooker = dynamic_cast<ICookerPlaces*>(m_pOwner))
        cooker->ShowPlaceIndicator(m_iPlace);
      ClearPulse();
      m_fBurnedTime = m_fWorkTimer = m_fIdleTimer = 0.0f;
      for (SItemObject* record : item.m_objects)
        if (GetPropertyApparatusUpgrade(record->object) == MachineLevel() && NamesOutput(record->object))
          Loc30SmoothieNodeSetAlpha(*record, 1.0f);
      break;
    case ITEM_NODE_WORKING:
      UpdateWorking(dt);
      break;
    case ITEM_NODE_DRAGGED:
      ClearPulse();
      item.FadeOutEffects(dt);
      FollowPointer(pointer);
      break;
    case ITEM_NODE_RETURNING:
      item.FadeOutEffects(dt);
      if (AdvanceFlight(dt))
        CookerArrived();
      break;
    case ITEM_NODE_USED:
    case ITEM_NODE_TRASHED:
      item.StopEffects();
      item.m_effects.clear();
      // The owner hears of the use before Reset runs on the place.
      m_pOwner->OnItemUsed(m_iPlace);
      if (item.m_pSecondVisual)
        item.m_pSecondVisual->SetVisible(false);
      if (auto* cooker = dynamic_cast<ICookerPlaces*>(m_pOwner))
        cooker->HidePlaceIndicator(m_iPlace);
      Reset();
      ClearPulse();
      break;
    default:
      ZARN_FATAL("BAD EItemNodeState");
    }
  }
  AdvanceGlass(dt);
}

void CLoc30SmoothieNode::UpdateWorking(float dt)
{
  CItemData& item = *m_pItemData;
  m_fWorkTimer += dt;
  item.FadeInEffects(dt);
  // Stage 2 is a finished smoothie on its way to burning; here the timer counts burning time, as
  // FinishSmoothie zeroed it.
  if (item.m_iCookStage == 2) {
    if (m_pOwner->IsCookingFrozen()) {
      item.m_eNodeState = ITEM_NODE_IDLE;
      // Takes back this frame's dt, added above, so that the frozen frame does not count towards
      // burning.
      m_fWorkTimer -= dt;
      ClearPulse(); // no stuck glow on a frozen machine
      return;
    }
    const float burnTime = m_pOwner->m_pcUpgrade ? m_pOwner->m_pcUpgrade->BurnTime : 0.0f;
    if (m_fWorkTimer >= burnTime) {
      item.m_iCookStage = 3;
      item.m_eNodeState = ITEM_NODE_IDLE;
      item.m_eCondition = ITEM_CONDITION_BURNED;
      for (SItemRecord& held : item.m_held)
        held.condition = ITEM_CONDITION_BURNED;
      m_fWorkTimer = 0.0f;
      m_pOwner->SendApparatusEvent(EUserEventType::Burned, item.m_pOutputItem, m_iPlace);
      ClearPulse();
    }
    m_fPulsePhase += dt * kPulseSpeed;
    // Shifting the cosine by pi makes the glow start dark: the pulse is 0 at phase 0, 2 at phase
    // pi and 0 again at 2 pi.
    m_fPulse = std::cos(m_fPulsePhase + std::numbers::pi_v<float>) + 1.0f;
    return;
  }
  if (item.m_iCookStage != 0)
    return;
  const float duration = WorkDuration();
  // With a duration of 5 s and a lead time of 1 s the finishing starts at 4 s, and at 4.3 s the
  // layers are given t = 0.3. A duration shorter than the lead time makes this negative, so
  // finishing starts at once.
  const float finishAt = duration - m_fLeadTime;
  if (!m_bFinishing && m_fWorkTimer >= finishAt)
    StartFinishing();
  const float t = m_fWorkTimer - finishAt;
  if (m_bFinishing && t < m_fLeadTime)
    RiseLayers(t);
  // Tested after the finishing steps, so one long frame can both start the finishing and complete
  // the smoothie.
  if (m_fWorkTimer >= duration)
    FinishSmoothie();
}

// Runs once per smoothie, guarded by m_bFinishing, which FinishSmoothie clears again.
void CLoc30SmoothieNode::StartFinishing()
{
  m_bFinishing = true;
  m_pOwner->PlaySound(APPARATUS_SOUND_FINISHED_IDLE, true);
  const CIngredient* base = m_pOwner->m_pcBaseIngredient;
  std::string fruits;
  // The base ingredient is left out because the colour keys hold fruits only. The order of the
  // held items matters; a combination without a key leaves the glass animation as it is.
  for (const SItemRecord& held : m_pItemData->m_held)
    if (held.item && !(base && Is(held.item->GetName(), base->GetName())))
      fruits += held.item->GetName();
  for (const auto& [key, animation] : m_colours)
    if (strcasecmp(key.c_str(), fruits.c_str()) == 0)
      PlayGlassAnimation(animation.c_str(), false);
  // The particles of the pouring die out by themselves.
  for (L::IObject* extra : m_extraObjects)
    if (IsOfPlace(extra) && NamesOutput(extra))
      if (CEmitter* emitter = EmitterOf(extra))
        emitter->Stop();
}

// Moves the output's "Bottom" layer and, if visible, the "Top" layer of the first pre-ordered item
// by the same amount, so they rise together.
void CLoc30SmoothieNode::RiseLayers(float t)
{
  const float fill = std::min(m_fFillHeight, m_fFirstRiseRate * t);
  const int restaurant = m_pOwner->GetLocationNr();
  const CItemData* preorder = m_pPreorderNode ? &m_pPreorderNode->GetItemData() : nullptr;
  const COutputItem* top = preorder && !preorder->m_held.empty() ? preorder->m_held.front().item : nullptr;
  for (SItemObject* record : m_pItemData->m_objects) {
    L::IObject* object = record->object;
    if (!IsOfPlace(object))
      continue;
    const char* ingredient = GetPropertyIngredientLoc(object, restaurant);
    const char* part = GetPropertyIngredientPart(object);
    const bool bottom = NamesOutput(object) && Is(part, "Bottom");
    const bool topLayer = top && Is(ingredient, top->GetName()) && Is(part, "Top") && object->IsVisible();
    if (!bottom && !topLayer)
      continue;
    // The offset is worked out from the placement each time rather than added to the current one,
    // so repeated calls do not pile up. At a rate of 78.75, t = 0.4 lifts the layer by 31.5.
    object->SetOffset({record->placementOffset.x, record->placementOffset.y - fill});
    object->UpdateTransform();
  }
}

// The item and its held records get the same condition, the owner's stage, before the cooker and
// the event listeners are told.
void CLoc30SmoothieNode::FinishSmoothie()
{
  CItemData& item = *m_pItemData;
  m_bFinishing = false;
  item.m_iCookStage = 2;
  item.m_eCondition = m_pOwner->m_iStage;
  for (SItemRecord& held : item.m_held)
    held.condition = m_pOwner->m_iStage;
  // The timer now starts over for the burning time.
  m_fWorkTimer = 0.0f;
  if (auto* cooker = dynamic_cast<ICookerPlaces*>(m_pOwner))
    cooker->UpdatePlace(this, 2);
  // Only a dish reports its place with the event; other outputs send -1.
  const bool dish = item.m_pOutputItem && item.m_pOutputItem->m_eOutput == COutputItem::OUTPUT_DISH;
  m_pOwner->SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, dish ? m_iPlace : -1);
  ReportDishMade(*this);
}

// With a fade time of 0.5 s from alpha 1 to 0, a timer of 0.25 s gives 1 - 1 / 0.5 * 0.25 = 0.5.
// The step that reaches the fade time sets the end alpha exactly and rewinds the timer for the
// next fade.
void CLoc30SmoothieNode::FadeStep(float dt)
{
  m_fFadeTimer += dt;
  float alpha = m_fFadeEndAlpha;
  if (m_fFadeTimer < m_fFadeTime) {
    alpha = 1.0f - (m_fFadeStartAlpha - m_fFadeEndAlpha) / m_fFadeTime * m_fFadeTimer;
  } else {
    m_fFadeTimer = 0.0f;
    m_bFading = false;
  }
  for (SItemObject* record : m_pItemData->m_objects)
    if (GetPropertyApparatusUpgrade(record->object) == MachineLevel() && NamesOutput(record->object) &&
        Is(GetPropertyIngredientPart(record->object), "Bottom"))
      Loc30SmoothieNodeSetAlpha(*record, alpha);
}

// Called at the end of every Update, so the glass keeps moving even while the place is inactive or
// disabled.
void CLoc30SmoothieNode::AdvanceGlass(float dt)
{
  Ulmara::CSpineAnimation* animation = m_pGlass ? m_pGlass->GetAnimation() : nullptr;
  if (!animation)
    return;
  float step = dt;
  // The glass animation spans an overridden work time.
  if (m_pOwner && m_pOwner->m_bDurationOverride && m_pOwner->m_fDurationOverride > 0.0f) {
    const char* name = animation->GetCurrentAnimationName(0);
    // Scales the step so that one run of the animation takes the overridden time: a 2 s animation
    // over 4 s advances 0.05 s for a dt of 0.1. With no current animation the step is 0.
    step = dt * (name ? animation->GetAnimationDuration(name) : 0.0f) / m_pOwner->m_fDurationOverride;
  }
  animation->Update(step);
}

} // namespace Ovenfly
