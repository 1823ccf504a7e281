// The appliance's automatic part: attaching it, its layout objects, the
// working cycle and taking its output.
#include <cstdio>
#include <cstring>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {
namespace {

using Ulmara::CSpineAnimation;
using Ulmara::Layout::IObject;
using Ulmara::MagicParticles::CEmitter;
namespace L = Ulmara::Layout;

// From the setup pose, applied at its first frame.
void PlayOnce(const IObject* object, const char* name)
{
  // Objects without a Spine animation are skipped, so callers may pass whatever main object the
  // part has.
  CSpineAnimation* animation = AnimationOf(object);
  if (!animation)
    return;
  // The old clip is dropped and the pose reset first, because bones and slots that the new clip
  // does not key would otherwise keep the pose the last clip left them in.
  animation->ClearAnimation();
  animation->SetToSetupPose();
  animation->SetAnimation(name, false, 0);
  animation->Update(0.0f);
}

// Shown, looping and from the start of its working interval.
void RestartLooping(IObject* object, CEmitter* emitter)
{
  object->SetVisible(true);
  // The emitter loops with no end of its own; UpdateAutomatic stops it near the end of a timed
  // cycle, and ResetAutomatic stops it on a reset.
  emitter->SetLoopMode(1);
  emitter->Restart();
}

} // namespace

// Adds to the part made by the base class an item node that holds the machine's output. The
// methods below treat a part without a node as having nothing to pick up.
SAutomaticPart* CApparatus::AttachAutomaticPart(const char* name, const char* nameId)
{
  SAutomaticPart* part = IApparatus::AttachAutomaticPart(name, nameId);
  auto* node = new CItemNode("AutomaticApparatusNode", this, false);
  node->m_bRetainItemState = true;
  CItemData& item = node->GetItemData();
  item.SetOutputItem(m_pcBaseIngredient, true);
  item.m_iCookStage = 2;
  // The stage is written to the item and to each record it holds, since every record carries a
  // condition of its own.
  item.m_eCondition = m_iStage;
  for (SItemRecord& held : item.m_held)
    held.condition = m_iStage;
  part->itemNode = node;
  return part;
}

// Sorts one layout object into the part by its type. The result is true on every path, also for
// types nobody uses here and when there is no part or node, so it does not tell whether the object
// was kept.
bool CApparatus::BindAutomaticObject(IObject* object)
{
  SAutomaticPart* part = GetAutomaticPart();
  if (!part || !part->itemNode)
    return true;
  CItemNode* node = part->itemNode;
  switch (object->GetTypeID()) {
  case L::OBJECT_DUMMY:
    if (Is(GetPropertyApparatusPart(object), "SelectionZone"))
      node->SetBounds(object);
    break;
  case L::OBJECT_SPRITE2D:
    object->SetVisible(false);
    part->sprites.push_back(object);
    break;
  case L::OBJECT_LAYOUT2D:
    // Other sub-layouts are left untouched; just the one marked Output becomes the picture of the
    // finished item.
    if (Is(GetPropertyApparatusPart(object), "Output")) {
      AcquireSubLayout(object);
      object->SetVisible(false);
      node->GetItemData().ShowIngredientObject(object);
      node->GetItemData().m_bOutputIsScene = true;
    }
    break;
  case L::OBJECT_EFFECT:
    part->effects.push_back(object);
    // One lead time serves all effects, and the last positive delay wins: delays of 0.5, 0 and 0.8
    // bound in that order leave 0.8.
    if (const float delay = GetPropertyDelay(object); delay > 0.0f)
      part->effectLeadTime = delay;
    break;
  case L::OBJECT_SPINEANIM:
    // A Spine object switches the part from the timer to the animation as its clock. If several
    // are bound, the last one is kept.
    part->mainObject = object;
    part->hasSpineMain = true;
    break;
  default:
    break;
  }
  return true;
}

void CApparatus::SetAutomaticMode(bool on)
{
  SAutomaticPart* part = GetAutomaticPart();
  if (!part)
    return;
  // Availability is set even when the mode is being turned off; kAutomaticMode alone decides
  // whether the part runs.
  part->Set(SAutomaticPart::kAutomaticAvailable, true);
  part->Set(SAutomaticPart::kAutomaticMode, on);
  if (part->itemNode)
    part->itemNode->m_bShown = on;
}

// Begins a cycle from time zero. Callers that restart silently, such as ResetAutomatic, pass
// false.
void CApparatus::StartWorking(bool playSound)
{
  SAutomaticPart* part = GetAutomaticPart();
  if (!part)
    return;
  // A start sound that is still playing is not started a second time over itself.
  if (playSound && !IsSoundPlaying(APPARATUS_SOUND_AUTOMATIC_STARTED))
    PlaySound(APPARATUS_SOUND_AUTOMATIC_STARTED, false);
  part->SetVisible(true);
  part->timer = 0.0f;
  // Outside the idle state the animation and effects are left alone, but the timer and flags below
  // still begin a new cycle.
  if (m_eApparatusState == APPARATUS_STATE_IDLE) {
    if (part->hasSpineMain)
      RestartAutomaticWorking();
    else
      RestartAutomaticEffects(-1);
  }
  for (IObject* object : m_lLevelParts)
    object->SetVisible(false);
  // Working, Taken and Finished are kept exclusive: each change of state clears the other two.
  part->Set(SAutomaticPart::kTaken | SAutomaticPart::kFinished, false);
  part->Set(SAutomaticPart::kWorking, true);
}

// The clip does not loop, so its completion on track 0 can mark the end of the cycle for
// IsAutomaticCycleOver and OnTapAutomatic.
void CApparatus::RestartAutomaticWorking()
{
  if (SAutomaticPart* part = GetAutomaticPart())
    PlayOnce(part->mainObject, "Working");
}

// A place of -1 restarts the effects of every place; 2 restarts just those whose place number is
// 2. Effects without an emitter are passed over.
void CApparatus::RestartAutomaticEffects(int place)
{
  if (SAutomaticPart* part = GetAutomaticPart())
    for (IObject* effect : part->effects)
      if (CEmitter* emitter = EmitterOf(effect); emitter && (place == -1 || GetPropertyPlaceNR(effect) == place))
        RestartLooping(effect, emitter);
}

void CApparatus::InterruptAutomaticEffects(int place)
{
  if (SAutomaticPart* part = GetAutomaticPart())
    for (const IObject* effect : part->effects)
      if (place == -1 || GetPropertyPlaceNR(effect) == place)
        InterruptPartEffect(effect);
}

void CApparatus::UpdateAutomatic(float dt)
{
  SAutomaticPart* part = GetAutomaticPart();
  if (!part || !part->Has(SAutomaticPart::kAutomaticMode))
    return;
  // Emitters advance before the returns below, so they keep moving with a Spine main object and
  // also when no cycle is running.
  for (IObject* effect : part->effects)
    if (CEmitter* emitter = EmitterOf(effect))
      emitter->Update(dt);
  // While the Spine object is visible its animation is the clock: the timer stands still and
  // OnAutomaticCycleDone is not called from here.
  if (part->hasSpineMain && part->mainObject && part->mainObject->IsVisible()) {
    if (CSpineAnimation* animation = AnimationOf(part->mainObject))
      animation->Update(dt);
    return;
  }
  if (!part->Has(SAutomaticPart::kWorking))
    return;
  part->timer += dt;
  const float cycle = GetAutomaticCookingTime();
  // Clearing Working makes the next update return early, so the callback runs once per cycle.
  if (part->timer >= cycle) {
    part->Set(SAutomaticPart::kWorking | SAutomaticPart::kTaken, false);
    part->Set(SAutomaticPart::kFinished, true);
    OnAutomaticCycleDone();
  }
  // With a cycle of 10 and a lead time of 2 the emitters stop from 8 on. The timer is read again
  // after the callback, so if that restarted the cycle, the value compared is the new one.
  if (part->timer >= cycle - part->effectLeadTime)
    for (IObject* effect : part->effects)
      if (CEmitter* emitter = EmitterOf(effect))
        emitter->Stop();
}

// A completed clip on track 0 ends the cycle whichever clip it is. Otherwise the timer decides,
// also for a Spine part whose clip is still running.
bool CApparatus::IsAutomaticCycleOver() const
{
  const SAutomaticPart* part = GetAutomaticPart();
  if (!part)
    return false;
  if (const CSpineAnimation* animation = part->hasSpineMain ? AnimationOf(part->mainObject) : nullptr;
      animation && animation->IsComplete(0))
    return true;
  return GetAutomaticCookingTime() <= part->timer;
}

// Without a machine the time is 0, so a timed cycle finishes on its first update.
float CApparatus::GetAutomaticCookingTime() const
{
  const SAutomaticPart* part = GetAutomaticPart();
  return part && part->machine ? part->machine->cookingTime : 0.0f;
}

int CApparatus::OnTapAutomatic(const Vector2& point, IItemNode** dragSlot)
{
  SAutomaticPart* part = GetAutomaticPart();
  CItemNode* node = part ? part->itemNode : nullptr;
  const CSpineAnimation* animation = part ? AnimationOf(part->mainObject) : nullptr;
  // A pick-up needs a Spine animation that has played to its end; parts driven by the timer alone
  // do not handle the tap here.
  if (!node || !animation || !animation->IsComplete(0) || !node->HitTest(point))
    return kTapNotHandled;
  // A node with m_bTakeable set is refused as well; PlayAutomaticPlaced clears that flag when an
  // item arrives.
  if (!part->Has(SAutomaticPart::kWorking | SAutomaticPart::kFinished) || !node->IsShown() || !node->IsEnabled() ||
      node->m_bTakeable)
    return kTapNotHandled;
  StartDragItem(node, point, dragSlot);
  PlayAutomaticTaken();
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  return kTapDragStarted;
}

void CApparatus::PlayAutomaticTaken()
{
  SAutomaticPart* part = GetAutomaticPart();
  if (!part)
    return;
  if (part->mainObject) {
    // UpdateAutomatic advances the animation just for a visible object, so a hidden one would stay
    // on the first frame of the clip.
    part->mainObject->SetVisible(true);
    PlayOnce(part->mainObject, "Taken");
  }
  part->Set(SAutomaticPart::kWorking | SAutomaticPart::kFinished, false);
  part->Set(SAutomaticPart::kTaken, true);
}

void CApparatus::PlayAutomaticPlaced()
{
  SAutomaticPart* part = GetAutomaticPart();
  if (!part)
    return;
  if (part->itemNode)
    part->itemNode->m_bTakeable = false;
  part->SetVisible(true);
  // Unlike PlayOnce, this neither resets the pose nor applies the first frame; the clip takes
  // effect with the next animation update.
  if (CSpineAnimation* animation = AnimationOf(part->mainObject))
    animation->SetAnimation("Placed", false, 0);
  part->Set(SAutomaticPart::kWorking | SAutomaticPart::kTaken, false);
  part->Set(SAutomaticPart::kFinished, true);
}

void CApparatus::OnItemArrived(int /*place*/)
{
  if (IsAutomaticModeOn())
    PlayAutomaticPlaced();
}

void CApparatus::OnItemUsed(int /*place*/)
{
  if (!IsAutomaticModeOn())
    return;
  // The node is emptied before the next cycle starts, so the machine goes on by itself after each
  // item is used.
  if (SAutomaticPart* part = GetAutomaticPart(); part->itemNode)
    part->itemNode->Reset();
  StartWorking(true);
}

void CApparatus::RegisterSpineEvents()
{
  SAutomaticPart* part = GetAutomaticPart();
  CSpineAnimation* animation = part ? AnimationOf(part->mainObject) : nullptr;
  if (!animation)
    return;
  const Ulmara::FunctionMember<CApparatus, void, const CSpineAnimation::SEventFunctionParams&> onSteam(
      this, &CApparatus::OnSteamFX);
  animation->SetEventListener("SteamFX", &onSteam, nullptr);
}

// Runs when the animation raises its SteamFX event. It restarts the emitters but, unlike
// RestartLooping, leaves their loop mode and visibility as they are.
void CApparatus::OnSteamFX(const CSpineAnimation::SEventFunctionParams& /*params*/)
{
  if (SAutomaticPart* part = GetAutomaticPart())
    for (IObject* effect : part->effects)
      if (CEmitter* emitter = EmitterOf(effect))
        emitter->Restart();
}

void CApparatus::SetEnabled(bool enabled, int /*place*/)
{
  if (SAutomaticPart* part = GetAutomaticPart(); part && part->itemNode)
    part->itemNode->m_bEnabled = enabled;
}

void CApparatus::ResetAutomatic()
{
  SAutomaticPart* part = GetAutomaticPart();
  if (!part)
    return;
  // With the mode off the part is just hidden; its flags, effects and item stay as they were.
  if (!part->Has(SAutomaticPart::kAutomaticMode)) {
    part->SetVisible(false);
    return;
  }
  part->Set(SAutomaticPart::kWorking | SAutomaticPart::kTaken | SAutomaticPart::kFinished, false);
  for (IObject* effect : part->effects)
    if (CEmitter* emitter = EmitterOf(effect))
      StopEmitter(emitter);
  if (part->itemNode)
    part->itemNode->Reset();
  StartWorking(false);
}

void CApparatus::PresentAutomatic()
{
  SAutomaticPart* part = GetAutomaticPart();
  if (!part || !part->Has(SAutomaticPart::kAutomaticMode))
    return;
  CSpineAnimation* animation = part->hasSpineMain ? AnimationOf(part->mainObject) : nullptr;
  // A skeleton with a single skin keeps it. Otherwise the skin name is the ingredient name
  // followed by its level, so "Soup" at level 2 selects "Soup2".
  if (animation && animation->GetSkinCount() > 1 && m_pcBaseIngredient) {
    char skin[128];
    std::snprintf(skin, sizeof skin, "%s%d", m_pcBaseIngredient->GetName(), m_pcBaseIngredient->GetUpgradeLevel());
    animation->SetSkin(skin);
  }
  StartWorking(false);
}

void CApparatus::RefreshAutomaticItem()
{
  SAutomaticPart* part = GetAutomaticPart();
  if (!part || !part->itemNode)
    return;
  // Without a base ingredient the level is -1, so just the records meant for any level can match.
  const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  for (SItemObject* record : part->itemNode->GetItemData().m_objects) {
    const IObject* object = record->object;
    const bool ofLevel = record->ingredientUpgrade == -1 || record->ingredientUpgrade == level;
    // At level 2, cooked records marked -1 or 2 are shown unless they are the draggable item. A
    // record whose state is Active is shown whatever its level.
    record->visible = (ofLevel && Is(GetPropertyIngredientCondition(object), "Cooked") && !record->draggableItem) ||
                      Is(GetPropertyApparatusState(object), "Active");
  }
}

// Requests and releases walk the same lists, so they balance if each acquire is paired with one
// release. The mode must be the same at both calls, since either does nothing while it is off.
void CApparatus::AcquireAutomaticResources(bool acquire)
{
  SAutomaticPart* part = GetAutomaticPart();
  if (!part || !part->Has(SAutomaticPart::kAutomaticMode))
    return;
  auto each = [acquire](const IObject* object) {
    if (acquire)
      RequestLayoutPart(object);
    else
      ReleaseLayoutPart(object);
  };
  if (part->mainObject)
    each(part->mainObject);
  for (auto* list : {&part->effects, &part->sprites})
    for (const IObject* object : *list)
      each(object);
  if (part->itemNode) {
    CItemData& item = part->itemNode->GetItemData();
    if (acquire)
      item.RequestVisibleResources();
    else
      item.ReleaseVisibleResources();
  }
}

} // namespace Ovenfly
