/*
 * Fills tea glasses through a chain of animations, each step started by the end or an event of the
 * one before. A tap starts a pour on the body; its Start event plays Fill_Half on the cup, and
 * then Drag_Half, Fill_Full and Drag_Full follow until FinishCup marks the glass ready to take.
 * The body serves one pour at a time, and m_eCookState reserves the water for one cup while other
 * half-filled cups wait. Because the chain lives in listeners, they are removed and registered
 * again around layout and level changes.
 */
#include "Src/Apparatus/Location35/ovLoc35Samovar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Event.h"
#include "Platform/Spine/EventTimeline.h"
#include "Platform/Spine/TrackEntry.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

using Ulmara::CSpineAnimation;
using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

namespace {

constexpr int kTeaRestaurant = 35;
constexpr float kTeaPerCup = 0.74431f;

// The time of the animation's first event key of that name; -1 when none.
float EventKeyTime(const Platform::Spine::Animation& animation, const char* name)
{
  // A key without data is skipped, and the first match in timeline order is returned even if a
  // later timeline has an earlier key.
  for (const auto& timeline : animation.Timelines())
    if (const auto* events = dynamic_cast<const Platform::Spine::EventTimeline*>(timeline.get()))
      for (const Platform::Spine::Event& key : events->Keys())
        if (key.data && key.data->name == name)
          return key.time;
  return -1.0f;
}

// The lid's own ends need no answer; its listener only replaces others.
void IgnoreLidEnd(const CSpineAnimation::SEventFunctionParams& /*params*/) {}

// A usable time scale; anything else leaves the previous one.
void KeepFiniteSpeed(float& speed, float candidate)
{
  // Zero, negative, infinite or NaN candidates are dropped, so a zero duration cannot freeze a cup
  // with a speed of 0.
  if (std::isfinite(candidate) && candidate > 0.0f)
    speed = candidate;
}

} // namespace

int CLoc35Samovar::CupState(int cup) const
{
  // Cups count from 1 and the vector from 0, so cup 3 is read at index 2. A number out of range
  // reads as empty.
  return cup >= 1 && size_t(cup) <= m_cupStates.size() ? m_cupStates[size_t(cup - 1)] : CUP_EMPTY;
}

void CLoc35Samovar::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CAutoCooker::ParseEquipmentXML(element);
  // These sizes bound the cup numbers accepted later, so parsing has to come before binding: with
  // empty vectors every tea effect would be logged and ignored. A negative place count becomes 0.
  m_cupStates.assign(size_t(std::max(m_iMaxPlaceCount, 0)), CUP_EMPTY);
  m_cupEffects.assign(m_cupStates.size(), {});
  m_zones.Allocate(m_iMaxPlaceCount);
}

bool CLoc35Samovar::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  // Objects the zones take stop here and do not reach the base class.
  if (m_zones.Bind(object, GetName()))
    return false;
  const int type = object->GetTypeID();
  const char* state = GetPropertyApparatusState(object);
  const int place = GetPropertyPlaceNR(object);
  if (type == L::OBJECT_EFFECT && place != -1 && Is(state, "Active")) {
    if (place >= 1 && size_t(place) <= m_cupEffects.size())
      m_cupEffects[size_t(place - 1)].push_back(object);
    else
      Platform::System::LogTagged("Apparatus", "%s: tea effect of cup %d outside 1 to %d; ignored", GetName(), place,
                                  int(m_cupEffects.size()));
    return false;
  }
  // The carried glass is drawn where its anchor stands in the kitchen.
  if (type == L::OBJECT_DUMMY && Is(GetPropertyApparatusPart(object), "DragableItem")) {
    // The drag node must exist by now for the glass to be drawn at its anchor, so CreateItemNodes
    // has to run before the layout is bound.
    if (kitchen && m_pDragNode)
      AttachSubstituteDelegate(kitchen, object, m_pDragNode->GetRenderFunction());
    return false;
  }
  // Among spine animations the state alone tells the two parts apart: Active is the body and
  // DelayedActive the lid. A later object with the same state replaces the earlier one.
  if (type == L::OBJECT_SPINEANIM && Is(state, "Active")) {
    m_pSamovarAnimation = object;
    return false;
  }
  if (type == L::OBJECT_SPINEANIM && Is(state, "DelayedActive")) {
    m_pLidAnimation = object;
    return false;
  }
  return CAutoCooker::BindLayoutObject(object, kitchen);
}

void CLoc35Samovar::CreateItemNodes()
{
  CAutoCooker::CreateItemNodes();
  // The function captures the node itself, so it stays valid for as long as that node lives.
  m_pDragNode->SetRenderFunction([node = m_pDragNode] { node->RenderItem(); });
}

// The anchor draws the carried glass where its picture stands, shifted by
// the node's displacement: a drag that moved the picture to the pointer as
// well would count the shift twice.
void CLoc35Samovar::OnVisualsRefreshed() { m_pDragNode->GetItemData().m_pSecondVisual = nullptr; }

void CLoc35Samovar::UnbindLayout()
{
  // Listeners are reached through the two animation pointers and the cups' records, so they have
  // to go before any of these are dropped.
  ClearListeners();
  m_pSamovarAnimation = m_pLidAnimation = nullptr;
  for (auto& effects : m_cupEffects)
    effects.clear();
  m_zones.Forget();
  CAutoCooker::UnbindLayout();
}

std::vector<IObject*> CLoc35Samovar::CupSpines(int cup) const
{
  // Only records with a live spine animation are collected, which is why callers use AnimationOf
  // on the results without a null test. A cup without a node gives an empty list.
  std::vector<IObject*> spines;
  if (CItemNode* node = Cup(cup))
    for (const SItemObject* record : node->GetItemData().m_objects)
      if (record->object && record->object->GetTypeID() == L::OBJECT_SPINEANIM && AnimationOf(record->object))
        spines.push_back(record->object);
  return spines;
}

void CLoc35Samovar::ClearListeners()
{
  for (const IObject* object : {m_pSamovarAnimation, m_pLidAnimation})
    if (CSpineAnimation* animation = AnimationOf(object))
      animation->ClearEventListeners();
  for (int cup = 1; cup <= int(m_cupStates.size()); ++cup)
    for (const IObject* spine : CupSpines(cup))
      AnimationOf(spine)->ClearEventListeners();
}

void CLoc35Samovar::RegisterCupListeners()
{
  const Ulmara::FunctionMember<CLoc35Samovar, void, const EventParams&> onCup(this, &CLoc35Samovar::OnCupComplete);
  for (int cup = 1; cup <= int(m_cupStates.size()); ++cup)
    for (const IObject* spine : CupSpines(cup)) {
      CSpineAnimation* animation = AnimationOf(spine);
      animation->ClearEventListeners();
      // The cup's number rides along, so no handler holds a cup.
      animation->SetCompleteListener(&onCup, reinterpret_cast<void*>(intptr_t(cup)));
    }
}

void CLoc35Samovar::RegisterListeners()
{
  CSpineAnimation* body = AnimationOf(m_pSamovarAnimation);
  CSpineAnimation* lid = AnimationOf(m_pLidAnimation);
  // Without both body and lid nothing is registered, not even for the cups, and the filling chain
  // does not run.
  if (!body || !lid)
    return;
  body->ClearEventListeners();
  lid->ClearEventListeners();
  const Ulmara::FunctionMember<CLoc35Samovar, void, const EventParams&> onBody(this, &CLoc35Samovar::OnBodyEvent);
  // The same handler serves the end of the pour and its two events; OnBodyEvent tells them apart
  // by whether an event is present.
  body->SetCompleteListener(&onBody, nullptr);
  body->SetEventListener("Start", &onBody, nullptr);
  body->SetEventListener("Stop", &onBody, nullptr);
  const Ulmara::FunctionFunction<void, const EventParams&> idle(&IgnoreLidEnd);
  lid->SetCompleteListener(&idle, nullptr);
  RegisterCupListeners();
}

void CLoc35Samovar::PoseBodyAndLid()
{
  char name[32];
  if (CSpineAnimation* body = AnimationOf(m_pSamovarAnimation)) {
    // Body animations are named by level and cup, so level 2 is posed with 2_1, the pour for its
    // first cup.
    std::snprintf(name, sizeof name, "%d_1", GetUpgradeLevel());
    body->SetAnimation(name, false, 0);
    body->SetToSetupPose();
    body->Update(0.0f);
    // Posed only: a level starts with no pour under way.
    body->ClearAnimationTrack(0);
  }
  if (CSpineAnimation* lid = AnimationOf(m_pLidAnimation)) {
    lid->SetAnimation("Close", false, 0);
    // The lid's skin is the level followed by lvl, as in 2lvl, and is set only when the animation
    // has it.
    std::snprintf(name, sizeof name, "%dlvl", GetUpgradeLevel());
    if (lid->FindSkin(name))
      lid->SetSkin(name);
    lid->SetToSetupPose();
    lid->Update(0.0f);
  }
}

void CLoc35Samovar::RegisterSpineEvents()
{
  CAutoCooker::RegisterSpineEvents();
  if (!AnimationOf(m_pSamovarAnimation) || !AnimationOf(m_pLidAnimation))
    return;
  PoseBodyAndLid();
  RegisterListeners();
  m_pSamovarAnimation->SetVisible(true);
  m_pLidAnimation->SetVisible(true);
}

void CLoc35Samovar::RefreshBreakdownEligibility()
{
  CAutoCooker::RefreshBreakdownEligibility();
  // Frees the water, so the next cup that reaches half can start its second fill.
  m_eCookState = COOK_IDLE;
  RegisterListeners();
}

void CLoc35Samovar::RefreshPresentation()
{
  // Listeners come off before the animations are posed again and return in the last step, when all
  // cups are empty and the cooker is idle.
  ClearListeners();
  CAutoCooker::RefreshPresentation();
  PoseBodyAndLid();
  std::fill(m_cupStates.begin(), m_cupStates.end(), CUP_EMPTY);
  m_eCookState = COOK_IDLE;
  char skin[96] = "";
  if (m_pcBaseIngredient)
    std::snprintf(skin, sizeof skin, "%s_%dlvl", m_pcBaseIngredient->GetName(), m_pcBaseIngredient->GetUpgradeLevel());
  for (int cup = 1; cup <= int(m_cupStates.size()); ++cup)
    for (const IObject* spine : CupSpines(cup)) {
      CSpineAnimation* animation = AnimationOf(spine);
      // The speeds are worked out afresh here because the level or the cooking time may have
      // changed.
      ComputeFillSpeeds(spine);
      animation->SetTimeScale(1.0f);
      animation->SetAnimation("Empty", false, 0);
      if (*skin && animation->FindSkin(skin))
        animation->SetSkin(skin);
      animation->SetToSetupPose();
      animation->Update(0.0f);
    }
  if (CSpineAnimation* lid = AnimationOf(m_pLidAnimation)) {
    m_pLidAnimation->SetVisible(true);
    lid->SetAnimation("Close", false, 0);
    lid->Update(0.00001f);
  }
  RegisterListeners();
}

void CLoc35Samovar::ComputeFillSpeeds(const IObject* cupObject)
{
  CSpineAnimation* body = AnimationOf(m_pSamovarAnimation);
  CSpineAnimation* cup = AnimationOf(cupObject);
  if (!body || !cup)
    return;
  char name[32];
  // The place number comes from the cup's own layout object, so the timing is that of the pour
  // meant for this cup.
  std::snprintf(name, sizeof name, "%d_%d", GetUpgradeLevel(), GetPropertyPlaceNR(cupObject));
  if (const Platform::Spine::Animation* pour = body->FindAnimation(name)) {
    const float start = EventKeyTime(*pour, "Start");
    const float stop = EventKeyTime(*pour, "Stop");
    // Fill_Half is stretched to last as long as the stream. If it takes 2 seconds and the events
    // lie at 0.5 and 1.5, the speed is 2 and the cup is half full when the stream stops.
    if (start >= 0.0f && stop > start)
      KeepFiniteSpeed(m_fHalfFillSpeed, cup->GetAnimationDuration("Fill_Half") / (stop - start));
  }
  // Drag_Half, Fill_Full and Drag_Full together get half the cooking time. For 10 seconds of
  // cooking and drags of 1 second each, 3 seconds are left, so a Fill_Full of 6 seconds runs at
  // speed 2. If nothing is left, the previous speed stays.
  const float left =
      GetCookingTime() * 0.5f - cup->GetAnimationDuration("Drag_Half") - cup->GetAnimationDuration("Drag_Full");
  if (left > 0.0f)
    KeepFiniteSpeed(m_fFullFillSpeed, cup->GetAnimationDuration("Fill_Full") / left);
}

void CLoc35Samovar::PlayCup(int cup, const char* animation, float speed)
{
  for (const IObject* spine : CupSpines(cup)) {
    CSpineAnimation* instance = AnimationOf(spine);
    // The time scale stays on the animation, so each step sets its own; otherwise a drag would run
    // at the speed of the fill before it.
    instance->SetTimeScale(speed);
    instance->SetAnimation(animation, false, 0);
  }
}

template <class Visit>
void CLoc35Samovar::ForPartSounds(Visit visit) const
{
  const CApparatusSounds* sounds = m_pcLocationData ? m_pcLocationData->GetApparatusSounds() : nullptr;
  if (!sounds)
    return;
  const int restaurant = GetLocationNr();
  // Sounds must name this appliance and have both a part and a sound kind. The visitor returns
  // false to end the walk early.
  for (L::CSoundObject* object : sounds->GetSounds())
    if (Is(GetPropertyApparatusLoc(object, restaurant), GetName()) && *GetPropertyIngredientPart(object) &&
        *GetPropertyApparatusSound(object) && !visit(object))
      return;
}

void CLoc35Samovar::PlayPartSounds(int level, const char* part, const char* sound, bool every) const
{
  ISoundLoader* loader = m_pcGameData ? m_pcGameData->GetSoundLoader() : nullptr;
  if (!loader)
    return;
  ForPartSounds([&](L::CSoundObject* object) {
    // The level is compared exactly, so -1 selects sounds marked -1 and is not a wildcard. Callers
    // wanting both common and level sounds call twice.
    if (GetPropertyApparatusUpgrade(object) != level || !Is(GetPropertyIngredientPart(object), part) ||
        !Is(GetPropertyApparatusSound(object), sound))
      return true;
    loader->PlaySoundObject(object, nullptr, 0);
    // Returning false after the first match plays a single sound; true goes on to the others.
    return every;
  });
}

bool CLoc35Samovar::BodyPours() const
{
  const CSpineAnimation* body = AnimationOf(m_pSamovarAnimation);
  return body && body->IsPlaying(0);
}

int CLoc35Samovar::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // Full glasses are looked for ahead of the automatic, repair and enabled checks, so they can
  // still be taken when the machine accepts no new pour.
  CItemNode* full = FindInTakeOrder([&](const CItemNode* node) {
    return CupState(node->m_iPlace) == CUP_FULL && m_zones.PlaceContains(node->m_iPlace, point) && node->m_bActive &&
           node->m_bEnabled && !node->m_bTakeable;
  });
  if (full) {
    HandOutItem(*m_pDragNode, *full, dragSlot, [this, full] { TakeItem(full); });
    // The carried glass's pictures are bound hidden; taken, it shows them.
    for (SItemObject* record : m_pDragNode->GetItemData().m_objects)
      record->visible = true;
    m_pDragNode->m_grabOffset = {0.0f, 0.0f};
    return kTapDragStarted;
  }
  if (IsAutomatic() || m_iRepairState == REPAIR_REPAIRED || !m_bEnabled)
    return kTapNotHandled;
  if (TapRepairButton(point))
    return kTapUsed;
  CSpineAnimation* body = AnimationOf(m_pSamovarAnimation);
  // One pour at a time: a tap during a running pour is not handled.
  if (!body || !m_zones.MachineContains(point) || BodyPours())
    return kTapNotHandled;
  const int count = m_pcUpgrade ? std::min(m_pcUpgrade->PlaceCount, int(m_cupStates.size())) : 0;
  for (int cup = 1; cup <= count; ++cup) {
    const CItemNode* node = Cup(cup);
    // CupState stays CUP_EMPTY until Fill_Half ends, so during the pour it is the BodyPours test
    // above that keeps a second tap from choosing the same cup.
    if (CupState(cup) != CUP_EMPTY || !node || !node->m_bEnabled)
      continue;
    char name[32];
    // For level 2 and cup 3 this plays 2_3, whose events then drive the cup.
    std::snprintf(name, sizeof name, "%d_%d", GetUpgradeLevel(), cup);
    body->SetAnimation(name, false, 0);
    PlayPartSounds(-1, "Top", "Apparatus_Started", false);
    if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
      tasks->OnApparatusUsed(GetName());
    StartCooking(true);
    return kTapUsed;
  }
  return kTapNotHandled;
}

void CLoc35Samovar::StartCooking(bool /*playSound*/)
{
  // The parts show the machine at work; the busy state is the water
  // station's alone.
  const int busy = m_eCookState;
  // If m_eCookState came out of this call as COOK_COOKING, OnCupComplete would take the water for
  // busy and leave the cup at half, so the value is saved and put back.
  ShowStateParts(COOK_COOKING);
  m_eCookState = busy;
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, m_pcLastOutput, -1);
  ResetTakeMoneyOrder();
}

void CLoc35Samovar::OnBodyEvent(const EventParams& params)
{
  // No event means that the pour's animation has ended.
  if (!params.event) {
    PlayPartSounds(-1, "Top", "Apparatus_Finished", false);
    return;
  }
  const std::string& name = params.event->data->name;
  // The cup is taken from the event key's integer, not from the animation's name, and a number out
  // of range is ignored.
  const int cup = params.event->intValue;
  if (cup < 1 || size_t(cup) > m_cupEffects.size())
    return;
  if (name == "Start") {
    PlayPartSounds(GetUpgradeLevel(), "Top", "Apparatus_Working", false);
    for (IObject* effect : m_cupEffects[size_t(cup - 1)])
      StartPartEffect(effect, true);
    const std::vector<IObject*> spines = CupSpines(cup);
    // The speeds are members shared by all cups, so they are computed for this cup just before
    // use.
    if (!spines.empty())
      ComputeFillSpeeds(spines.front());
    PlayCup(cup, "Fill_Half", m_fHalfFillSpeed);
  } else if (name == "Stop") {
    for (const IObject* effect : m_cupEffects[size_t(cup - 1)])
      InterruptPartEffect(effect);
  }
}

void CLoc35Samovar::StartWater(int cup)
{
  // Reserves the water until FinishCup sets the state back to idle.
  m_eCookState = COOK_COOKING;
  PlayCup(cup, "Drag_Half", 1.0f);
}

void CLoc35Samovar::FinishCup(int cup)
{
  m_cupStates[size_t(cup - 1)] = CUP_FULL;
  // The water is released before the search for the next cup, because StartWater reserves it
  // again.
  m_eCookState = COOK_IDLE;
  if (CItemNode* node = Cup(cup)) {
    // OnTap asks for an active place as well as CUP_FULL, so both are set before the glass can be
    // taken.
    node->m_bActive = true;
    node->GetItemData().m_iCookStage = 2;
  }
  SendApparatusEvent(EUserEventType::Cooked, m_pcBaseIngredient ? m_pcBaseIngredient->GetName() : "", cup);
  if (GetLocationNr() == kTeaRestaurant)
    AddKitchenCounter(1344, kTeaPerCup);
  // The lowest numbered waiting cup goes next, not the one that has waited longest. With cups
  // full, half and half, index 1 is found and cup 2 is started.
  const auto waiting = std::find(m_cupStates.begin(), m_cupStates.end(), int(CUP_HALF));
  if (waiting != m_cupStates.end())
    StartWater(int(waiting - m_cupStates.begin()) + 1);
}

void CLoc35Samovar::OnCupComplete(const EventParams& params)
{
  // The user data holds the cup number set in RegisterCupListeners. Since cups count from 1, a
  // null pointer reads as 0 and is refused.
  const int cup = int(reinterpret_cast<intptr_t>(params.userData));
  if (cup < 1 || size_t(cup) > m_cupStates.size() || !params.entry || !params.entry->animation)
    return;
  const std::string& name = params.entry->animation->Name();
  if (name == "Fill_Half") {
    m_cupStates[size_t(cup - 1)] = CUP_HALF;
    // Only one cup fills with water at a time; the others wait for it.
    if (m_eCookState == COOK_IDLE)
      StartWater(cup);
  } else if (name == "Drag_Half") {
    // The emitters and the open lid last for the Fill_Full step and are undone when it completes.
    StartActiveEmitters(-1, false);
    if (CSpineAnimation* lid = AnimationOf(m_pLidAnimation))
      lid->SetAnimation("Open", false, 0);
    const std::vector<IObject*> spines = CupSpines(cup);
    if (!spines.empty())
      ComputeFillSpeeds(spines.front());
    PlayCup(cup, "Fill_Full", m_fFullFillSpeed);
    // Common sounds of the bottom part all play, while of those for the current level only the
    // first does.
    PlayPartSounds(-1, "Bottom", "Apparatus_Working", true);
    PlayPartSounds(GetUpgradeLevel(), "Bottom", "Apparatus_Working", false);
  } else if (name == "Fill_Full") {
    StopActiveEmitters(-1);
    if (CSpineAnimation* lid = AnimationOf(m_pLidAnimation))
      lid->SetAnimation("Close", false, 0);
    PlayCup(cup, "Drag_Full", 1.0f);
    PlayPartSounds(-1, "Bottom", "Apparatus_Finished", false);
  } else if (name == "Drag_Full") {
    FinishCup(cup);
  }
}

void CLoc35Samovar::OnItemUsed(int place)
{
  CAutoCooker::OnItemUsed(place);
  if (place >= 1 && size_t(place) <= m_cupStates.size()) {
    // The emptied cup becomes a candidate for the next tap on the machine.
    m_cupStates[size_t(place - 1)] = CUP_EMPTY;
    ShowEmptyCup(place);
  }
}

void CLoc35Samovar::ShowEmptyCup(int cup)
{
  CItemNode* node = Cup(cup);
  if (!node)
    return;
  for (SItemObject* record : node->GetItemData().m_objects) {
    CSpineAnimation* animation = AnimationOf(record->object);
    if (!animation)
      continue;
    // Both the record and the layout object are switched on, since ResetForLevel may find either
    // of them hidden.
    record->visible = true;
    record->object->SetVisible(true);
    animation->SetTimeScale(1.0f);
    animation->SetAnimation("Empty", false, 0);
    animation->SetToSetupPose();
    animation->Update(0.0f);
  }
}

void CLoc35Samovar::Update(const Vector2& pointer, float dt)
{
  CSpineAnimation* body = AnimationOf(m_pSamovarAnimation);
  // The body moves first, so a cup whose Start event fires in this step already begins filling in
  // the same frame.
  if (body)
    body->Update(dt);
  if (CSpineAnimation* lid = AnimationOf(m_pLidAnimation))
    lid->Update(dt);
  // The emitters follow the bone while a pour runs; afterwards they keep their last position and
  // fade out there.
  const Platform::Spine::Bone* bone = body && BodyPours() ? body->FindBone(m_strEffectBone.c_str()) : nullptr;
  const float width = body && body->m_iReferenceWidth ? float(body->m_iReferenceWidth) : 1.0f;
  const int count = m_pcUpgrade ? std::min(m_pcUpgrade->PlaceCount, int(m_cupEffects.size())) : 0;
  for (int cup = 1; cup <= count; ++cup) {
    for (const IObject* effect : m_cupEffects[size_t(cup - 1)])
      if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(effect)) {
        // Half the reference width maps to 1 on both axes: with a width of 1000, a bone at x 250
        // puts the emitter at 0.5. A width of 0 is replaced by 1 to avoid dividing by zero.
        if (bone)
          emitter->SetPosition({bone->worldX * 2.0f / width, bone->worldY * 2.0f / width}, true);
        emitter->Update(dt);
      }
    for (const IObject* spine : CupSpines(cup))
      AnimationOf(spine)->Update(dt);
  }
  const bool automatic = IsAutomatic();
  if (!automatic)
    UpdateVisibleEffects(dt);
  if (m_bEnabled) {
    // The samovar uses just the idle and cooking states; any other value here is treated as fatal.
    if (m_eCookState != COOK_IDLE && m_eCookState != COOK_COOKING)
      ZARN_FATAL("%s m_pcItemData->m_eState not defined", GetName());
    if (!automatic)
      UpdateDelayedActive(dt);
    // Calls CApparatus and not CAutoCooker, so the cooker's own update does not run and the
    // listeners alone carry the filling forward.
    CApparatus::Update(pointer, dt);
  }
  // Outside the enabled test, so a glass already being carried keeps moving when the machine is
  // disabled.
  m_pDragNode->Update(pointer, dt);
}

void CLoc35Samovar::ResetForLevel()
{
  CAutoCooker::ResetForLevel();
  const int count = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  // The cooker's reset hides every place's picture; the cups in use stand
  // empty from the start, or none would be seen to fill.
  for (CItemNode* node : m_lPlaceNodes) {
    // With a place count of 2, cups 1 and 2 stand empty and visible while cup 3 is hidden.
    if (node->m_iPlace <= count) {
      ShowEmptyCup(node->m_iPlace);
      continue;
    }
    for (SItemObject* record : node->GetItemData().m_objects) {
      record->visible = false;
      record->object->SetVisible(false);
    }
  }
  for (const auto& effects : m_cupEffects)
    for (IObject* effect : effects) {
      // Tea streams of the previous level are hidden and their emitters stopped, so none carries
      // on into the new one.
      effect->SetVisible(false);
      StopEmitter(EmitterOf(effect));
    }
}

void CLoc35Samovar::AcquireResources()
{
  CAutoCooker::AcquireResources();
  // The base class decides whether the resources are held; without that nothing is requested here,
  // and ReleaseResources follows the same flag.
  if (!m_bResourcesHeld)
    return;
  for (const IObject* object : {m_pSamovarAnimation, m_pLidAnimation})
    if (object)
      RequestLayoutPart(object);
  ForPartSounds([this](const L::CSoundObject* object) {
    // ReleaseResources uses the same level test, so the upgrade level must not change between the
    // two calls, or requests and releases would not pair up.
    if (IsPartOfLevel(object, GetUpgradeLevel()))
      RequestLayoutPart(object);
    return true;
  });
}

void CLoc35Samovar::ReleaseResources()
{
  // Read before the base call, which may change the flag; afterwards it would no longer tell
  // whether these parts had been requested.
  const bool held = m_bResourcesHeld;
  CAutoCooker::ReleaseResources();
  if (!held)
    return;
  for (const IObject* object : {m_pSamovarAnimation, m_pLidAnimation})
    if (object)
      ReleaseLayoutPart(object);
  ForPartSounds([this](const L::CSoundObject* object) {
    if (IsPartOfLevel(object, GetUpgradeLevel()))
      ReleaseLayoutPart(object);
    return true;
  });
}

} // namespace Ovenfly
