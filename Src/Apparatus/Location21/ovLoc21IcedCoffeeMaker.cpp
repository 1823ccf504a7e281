/*
 * Moves one cup through a belt cycle kept in m_eBeltState: empty, coming in, running, pouring,
 * running again, at the end. ReceiveItemNode starts the cycle, Update advances the timed phases
 * and the belt animation, and the animation's two events call OnCoffeeSquirt and OnCupTaken.
 * OnPointerUp refills the portions at any time and starts a pour at once if a cup is waiting.
 * OnItemUsed returns the belt to empty, and until then no further cup is accepted. ResetForLevel
 * must run before the first cup, since it registers the event listeners.
 */
#include "Src/Apparatus/Location21/ovLoc21IcedCoffeeMaker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tinyxml2.h>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Spine/Event.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location21/ovLoc21Parts.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

using Ulmara::CSpineAnimation;
using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

namespace {

constexpr const char* kBelt = "belt";
// Indexed in OnCupTaken by an upgrade level clamped to 0 to 3, so the table and the clamp must
// change together.
constexpr float kCoffeeByLevel[] = {0.2f, 0.3f, 0.4f, 0.5f};

} // namespace

// Levels outside the array give null, so callers test the result or pass it through AnimationOf
// first.
IObject* CLoc21IcedCoffeeMaker::CurrentBelt() const
{
  const int level = GetUpgradeLevel();
  return level >= 0 && level < kLevels ? m_apPlaceSpine[level] : nullptr;
}

float CLoc21IcedCoffeeMaker::WorkTime() const { return m_bDurationOverride ? m_fDurationOverride : GetCookingTime(); }

bool CLoc21IcedCoffeeMaker::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const int level = GetPropertyApparatusUpgrade(object);
  const bool inLevels = level >= 0 && level < kLevels;
  // Spine objects are taken as belts and never reach the base class.
  if (object->GetTypeID() == L::OBJECT_SPINEANIM) {
    if (inLevels)
      m_apPlaceSpine[level] = object;
    else
      LogSkipped(GetName(), "belt of level", level);
    return false;
  }
  // The zone is noted per level for OnCupTaken and still goes on to the base class below. An
  // automatic zone with a level out of range is passed on without a log entry.
  if (Is(GetPropertyApparatusPart(object), "SelectionZone") && GetPropertyPlaceNR(object) > 0) {
    if (inLevels)
      m_apCupZone[level] = object;
    else if (!GetPropertyApparatusAutomatic(object))
      LogSkipped(GetName(), "cup zone of level", level);
  }
  return CLoc21CoffeeMaker::BindLayoutObject(object, kitchen);
}

void CLoc21IcedCoffeeMaker::RefreshPresentation()
{
  CLoc21CoffeeMaker::RefreshPresentation();
  if (CSpineAnimation* belt = AnimationOf(CurrentBelt())) {
    belt->SetAnimation(kBelt, false, 0);
    belt->SetSkin("default");
    // A short step makes the new animation and skin take effect while the belt stays practically
    // at its start.
    belt->Update(0.01f);
  }
}

void CLoc21IcedCoffeeMaker::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CLoc21CoffeeMaker::ParseEquipmentXML(element);
  const tinyxml2::XMLElement* list = element ? element->FirstChildElement("UpgradeList") : nullptr;
  for (const tinyxml2::XMLElement* upgrade = list ? list->FirstChildElement("Upgrade") : nullptr; upgrade;
       upgrade = upgrade->NextSiblingElement("Upgrade")) {
    const int level = upgrade->IntAttribute("Level", -1);
    const int count = upgrade->IntAttribute("InputCount", 0);
    // The first unusable entry ends the reading. Levels 0, 1 and 4 in that order fill two slots
    // and stop at the third; slots not filled stay 0, which means no portions from a refill.
    if (level < 0 || level >= kLevels || count <= 0)
      break;
    m_aiInputCount[level] = count;
  }
}

void CLoc21IcedCoffeeMaker::PoseBelt(float fraction)
{
  if (CSpineAnimation* belt = AnimationOf(CurrentBelt()))
    belt->ApplyAnimationAtProgress(kBelt, fraction);
}

float CLoc21IcedCoffeeMaker::EventProgress(const CSpineAnimation::SEventFunctionParams& params) const
{
  const CSpineAnimation* belt = AnimationOf(CurrentBelt());
  const float length = belt ? belt->GetAnimationDuration(kBelt) : 0.0f;
  // An event at 1.5 s in a 3 s animation gives 0.5. A missing event, belt or length gives 0, the
  // start of the belt.
  return params.event && length > 0.0f ? params.event->time / length : 0.0f;
}

void CLoc21IcedCoffeeMaker::OnItemArrived(int place)
{
  CLoc21CoffeeMaker::OnItemArrived(place);
  // TakeItem moved the belt to its end pose; a cup that comes back needs the pose at which it was
  // taken.
  if (m_eBeltState == BELT_AT_END)
    PoseBelt(m_fTakenProgress);
  PlayProviderSound(m_pDragNode, APPARATUS_SOUND_OBJ_DROPED);
}

void CLoc21IcedCoffeeMaker::ReleaseResources()
{
  // The belt is looked up by the present level, so this matches the request in AcquireResources as
  // long as the level is the same in both.
  if (const IObject* belt = CurrentBelt())
    ReleaseObjectResource(belt, false, true);
  CLoc21CoffeeMaker::ReleaseResources();
}

void CLoc21IcedCoffeeMaker::AcquireResources()
{
  CLoc21CoffeeMaker::AcquireResources();
  if (const IObject* belt = CurrentBelt())
    RequestObjectResource(belt);
}

void CLoc21IcedCoffeeMaker::OnItemUsed(int place)
{
  CLoc21CoffeeMaker::OnItemUsed(place);
  // Only this state lets ReceiveItemNode accept the next cup.
  m_eBeltState = BELT_EMPTY;
  ShowStateParts("Empty", -1, false);
  ShowStateParts("Full", -1, true);
}

void CLoc21IcedCoffeeMaker::ResetForLevel()
{
  CLoc21CoffeeMaker::ResetForLevel();
  // The belts of all levels are hidden first, so that one left from another level does not stay
  // beside the current one.
  for (IObject* belt : m_apPlaceSpine)
    if (belt)
      belt->SetVisible(false);
  if (CSpineAnimation* belt = AnimationOf(CurrentBelt())) {
    CurrentBelt()->SetVisible(true);
    belt->ClearAnimation();
    belt->SetToSetupPose();
    belt->Update(0.0f);
    // Old listeners go before the new ones are set, so repeated resets do not pile them up.
    belt->ClearEventListeners();
    using Listener = Ulmara::FunctionMember<CLoc21IcedCoffeeMaker, void, const CSpineAnimation::SEventFunctionParams&>;
    const Listener squirt(this, &CLoc21IcedCoffeeMaker::OnCoffeeSquirt);
    const Listener taken(this, &CLoc21IcedCoffeeMaker::OnCupTaken);
    // The names must match the events stored in the Spine animation; without them the belt would
    // never stop to pour or finish the cup.
    belt->SetEventListener("coffeesquirt", &squirt, nullptr);
    belt->SetEventListener("taken", &taken, nullptr);
  }
  m_fTakenProgress = 0.0f;
  m_eBeltState = BELT_EMPTY;
  ShowStateParts("Empty", -1, false);
  ShowStateParts("Full", -1, true);
  ShowStateParts("Active", -1, false);
  ShowStateParts("Idle", -1, true);
}

bool CLoc21IcedCoffeeMaker::ReceiveItemNode(CItemNode* from)
{
  if (m_eBeltState != BELT_EMPTY)
    return false;
  CItemNode* node = PlaceCup(from);
  if (!node)
    return false;
  // The cast is unchecked and relies on PlaceCup leaving an ingredient, not a dish, as the node's
  // item.
  auto* cup = static_cast<CIngredient*>(node->GetItemData().m_pOutputItem);
  if (CSpineAnimation* belt = AnimationOf(CurrentBelt())) {
    belt->SetAnimation(kBelt, false, 0);
    char skin[128];
    // The skin name joins the cup's name and its two-digit level: a cup named "Glass" at level 2
    // uses "Glass02lvl".
    std::snprintf(skin, sizeof skin, "%s%02dlvl", cup->GetName(), cup->GetUpgradeLevel());
    belt->SetSkin(skin);
    belt->Update(0.01f);
    // The timed phases before and after the pour share what the animation
    // leaves of the work time.
    const float work = WorkTime();
    const float rest = work - belt->GetAnimationDuration(kBelt);
    // Each timed phase runs until m_fBeltTime passes the work time. With 5 s of work and a 3 s
    // animation, rest is 2 and the speed 2 * 5 / 2 = 5, so each phase lasts 1 s and both fill the
    // 2 s left. The floor of 0.01 keeps the speed positive and finite when the animation is as
    // long as the work time or longer. Pour timers come on top.
    m_fBeltSpeed = 2.0f * work / (rest < 0.01f ? 0.01f : rest);
  }
  if (CApparatus* heap = FindProvider(m_pcLocationData, cup, false))
    heap->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  PlaySound(APPARATUS_SOUND_STARTED, true);
  SendApparatusEvent(EUserEventType::Placed, cup, node->GetPlaceNumber());
  ShowStateParts("Full", -1, false);
  ShowStateParts("Empty", -1, true);
  SetStateEmitters("Empty", -1, true, false);
  m_eBeltState = BELT_COMING_IN;
  m_fBeltTime = 0.0f;
  return true;
}

void CLoc21IcedCoffeeMaker::Update(const Vector2& pointer, float dt)
{
  if (m_pDragNode)
    m_pDragNode->Update(pointer, dt);
  for (const IObject* effect : m_lEffects)
    if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(effect))
      emitter->Update(dt);
  switch (m_eBeltState) {
  case BELT_COMING_IN:
    m_fBeltTime += m_fBeltSpeed * dt;
    if (m_fBeltTime > WorkTime()) {
      ShowStateParts("Full", -1, true);
      ShowStateParts("Empty", -1, false);
      SetStateEmitters("Empty", -1, false, false);
      // Back to zero because RunPouring counts the phase after the pour with the same variable.
      m_fBeltTime = 0.0f;
      m_eBeltState = BELT_RUNNING;
    }
    break;
  case BELT_RUNNING:
    // The events fire inside this call, so the state may already be pouring or at the end when it
    // returns.
    if (CSpineAnimation* belt = AnimationOf(CurrentBelt()))
      belt->Update(dt);
    break;
  case BELT_POURING:
    RunPouring(dt);
    break;
  default:
    break;
  }
}

void CLoc21IcedCoffeeMaker::RunPouring(float dt)
{
  const bool automatic = IsAutomaticModeOn();
  bool anyRunning = false;
  for (float& timer : m_afWorkTimer) {
    if (timer <= 0.0f)
      continue;
    // Also set in the frame in which a timer runs out, so the closing phase starts counting one
    // frame later.
    anyRunning = true;
    timer -= dt;
    if (timer > 0.0f)
      continue;
    timer = 0.0f;
    SetStateEmitters("Finishing", -1, true, false);
    if (!automatic) {
      // Runs before the counters drop, so that it still covers the portion just used: with
      // m_iPortions at 2 it stops the effects of 0, 1 and 2.
      for (int portion = 0; portion <= m_iPortions; ++portion)
        SetStateEmitters("Active", portion, false, false);
      --m_iBrewing;
      --m_iPortions;
      if (m_iBrewing == 0)
        SetStateEmitters("Active", -1, false, false);
      PlaySound(APPARATUS_SOUND_WORKING, true);
      StopSound(APPARATUS_SOUND_BROKEN_STARTED, true);
    }
    ShowIndicator();
  }
  // With no working place no pour has been started, so the cup waits here until OnPointerUp brings
  // beans.
  if (anyRunning || m_iWorkingPlaces <= 0)
    return;
  m_fBeltTime += m_fBeltSpeed * dt;
  if (m_fBeltTime <= WorkTime())
    return;
  m_fBeltTime = 0.0f;
  --m_iWorkingPlaces;
  // The animation goes on from the pouring pose towards its "taken" event.
  m_eBeltState = BELT_RUNNING;
  SetStateEmitters("Finishing", -1, false, false);
  ShowStateParts("Active", -1, false);
  ShowStateParts("Idle", -1, true);
}

void CLoc21IcedCoffeeMaker::OnCoffeeSquirt(const CSpineAnimation::SEventFunctionParams& params)
{
  m_eBeltState = BELT_POURING;
  // A frame can step past the event, so the belt is set back to the event's exact time before it
  // waits.
  PoseBelt(EventProgress(params));
  ShowStateParts("Active", -1, true);
  ShowStateParts("Idle", -1, false);
  StartBrewing();
  SetStateEmitters("Active", m_iPortions, true, false);
  StopWorkingSound(1);
  PlayEntrySound(APPARATUS_SOUND_BROKEN_STARTED);
}

void CLoc21IcedCoffeeMaker::OnCupTaken(const CSpineAnimation::SEventFunctionParams& params)
{
  m_eBeltState = BELT_AT_END;
  // Kept for OnItemArrived, which restores this pose when the cup is put back.
  m_fTakenProgress = EventProgress(params);
  PoseBelt(m_fTakenProgress);
  CItemNode* node = FindPlaceNode(1);
  if (!node)
    return;
  CItemData& item = node->GetItemData();
  item.m_iCookStage = 2;
  item.m_pOutputItem = m_pcLastOutput;
  item.m_eNodeState = ITEM_NODE_IDLE;
  // A dish output replaces the held items with its recipe; a plain ingredient leaves them as they
  // are.
  if (auto* dish = dynamic_cast<CDish*>(m_pcLastOutput))
    item.m_held = dish->m_components;
  for (SItemObject* record : item.m_objects)
    record->visible = false;
  const int level = GetUpgradeLevel();
  if (level >= 0 && level < kLevels && m_apCupZone[level])
    item.m_pOutputObject = m_apCupZone[level];
  SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, 1);
  // The amount follows the level of the first held ingredient: level 2 adds 0.4, and a level above
  // 3 counts as 3 and adds 0.5.
  if (GetLocationNr() == kRestaurant && !item.m_held.empty() && item.m_held.front().item)
    AddKitchenCounter(1344, kCoffeeByLevel[std::clamp(item.m_held.front().item->GetUpgradeLevel(), 0, 3)]);
  PlaySound(APPARATUS_SOUND_FINISHED, true);
}

bool CLoc21IcedCoffeeMaker::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  CItemData* beans = AcceptedBeans(point, dragged);
  if (!beans)
    return false;
  const int level = GetUpgradeLevel();
  // Beans set the portions to the level's count and do not add to it: with 1 left and a count of 4
  // the result is 4.
  m_iPortions = level >= 0 && level < kLevels ? m_aiInputCount[level] : 0;
  ShowIndicator();
  if (m_eBeltState == BELT_POURING) {
    // StartBrewing may change m_iBrewing, so the old number is kept to switch off its effect
    // before the new one starts.
    const int brewing = m_iBrewing;
    StartBrewing();
    SetStateEmitters("Active", brewing, false, true);
    SetStateEmitters("Active", m_iBrewing, true, true);
  }
  PlaySound(APPARATUS_SOUND_HEAP_OBJ_DROPED_ON_COMBINER, true);
  SendApparatusEvent(EUserEventType::Placed, beans->m_pOutputItem, 0);
  beans->m_eNodeState = ITEM_NODE_USED;
  return true;
}

void CLoc21IcedCoffeeMaker::TakeItem(CItemNode* place)
{
  CLoc21CoffeeMaker::TakeItem(place);
  // While the cup is dragged the belt rests at the end of its animation.
  PoseBelt(1.0f);
  PlayProviderSound(m_pDragNode, APPARATUS_SOUND_OBJ_PICKED_UP);
}

} // namespace Ovenfly
