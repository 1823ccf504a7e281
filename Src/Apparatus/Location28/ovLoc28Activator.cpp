/*
 * Runs a central machine whose buttons each name another appliance as their target. Binding sorts
 * the layout objects into buttons, indicators, effects and spines, and RefreshPresentation resets
 * them for the current upgrade. A finished run readies the buttons, except those sharing the
 * target animation's appliance, which wait for that animation to complete. A tap on a ready button
 * activates its appliance or lifts a portion to drag. After a portion is used or poured, the
 * target animation is held at the start of "Fill" until the remaining run time is shorter than the
 * animation.
 */
#include "Src/Apparatus/Location28/ovLoc28Activator.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovNames.h"
#include "Src/Nodes/ovApparatusNode.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

// Gives 0 when the spine has no animation or nothing is playing on track 0.
float CurrentDuration(const L::IObject* spine)
{
  const Ulmara::CSpineAnimation* instance = AnimationOf(spine);
  const char* name = instance ? instance->GetCurrentAnimationName(0) : nullptr;
  return name ? instance->GetAnimationDuration(name) : 0.0f;
}

} // namespace

CLoc28Activator::~CLoc28Activator()
{
  m_lButtons.clear();
  m_lIndicators.clear();
  m_lTargetEffects.clear();
}

bool CLoc28Activator::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  const int type = object->GetTypeID();
  // An object that names a target belongs to that target's button; the machine's own parts name
  // none.
  if (*GetPropertyTargetApparatus(object)) {
    if (type == L::OBJECT_DUMMY)
      m_lButtons.insert(m_lButtons.begin(), SButton{true, false, object});
    else if (type == L::OBJECT_SPRITE2D)
      m_lIndicators.insert(m_lIndicators.begin(), object);
    else if (type == L::OBJECT_EFFECT)
      m_lTargetEffects.insert(m_lTargetEffects.begin(), object);
    else if (type == L::OBJECT_SPINEANIM)
      StoreLevelSpine(m_apTargetAnimations, object, GetName());
    else
      return CAutoCooker::BindLayoutObject(object, kitchen);
    return false;
  }
  if (type == L::OBJECT_SPINEANIM) {
    StoreLevelSpine(m_apMachineAnimations, object, GetName());
    return false;
  }
  return CAutoCooker::BindLayoutObject(object, kitchen);
}

void CLoc28Activator::CreateItemNodes()
{
  // Has to run first, since the next line uses the drag node without a check.
  CAutoCooker::CreateItemNodes();
  m_pDragNode->GetItemData().SetOutputItem(m_pcBaseIngredient, true);
}

void CLoc28Activator::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CAutoCooker::ParseEquipmentXML(element);
  m_upgrades.Parse(element, GetName());
}

L::IObject* CLoc28Activator::MachineAnimation() const { return LevelSpine(m_apMachineAnimations, GetUpgradeLevel()); }

L::IObject* CLoc28Activator::TargetAnimation() const { return LevelSpine(m_apTargetAnimations, GetUpgradeLevel()); }

const char* CLoc28Activator::TargetOfAnimation() const
{
  const L::IObject* target = TargetAnimation();
  // Without a target spine the name is empty and equals no button's target, so FinishCooking then
  // readies every button.
  return target ? GetPropertyTargetApparatus(target) : "";
}

bool CLoc28Activator::IsPlaceAvailable(const L::IObject* object) const
{
  const int place = GetPropertyPlaceNR(object);
  // With a place count of 2, the numbers -1, 1 and 2 pass and 3 does not.
  return place == -1 || place <= GetPlaceCount();
}

CLoc28Activator::SButton* CLoc28Activator::PickUpButton()
{
  for (SButton& button : m_lButtons)
    if (GetPropertyPlaceNR(button.zone) == kPickUpPlace)
      return &button;
  return nullptr;
}

void CLoc28Activator::PlayMachineAnimation(int level, const char* animation, bool loop)
{
  L::IObject* spine = LevelSpine(m_apMachineAnimations, level);
  if (!spine)
    return;
  spine->SetVisible(true);
  if (Ulmara::CSpineAnimation* instance = AnimationOf(spine))
    instance->SetAnimation(animation, loop, 0);
}

void CLoc28Activator::ShowIndicators(const char* target, bool filled)
{
  for (L::IObject* indicator : m_lIndicators) {
    const char* own = GetPropertyTargetApparatus(indicator);
    // A null target lets the indicators of every target through.
    if (!*own || (target && !Is(own, target)) || GetPropertyApparatusUpgrade(indicator) != GetUpgradeLevel() ||
        !IsPlaceAvailable(indicator))
      continue;
    const char* state = GetPropertyApparatusState(indicator);
    // Passing true shows the "Empty" indicators and hides the "Full" ones, as at the end of a run;
    // SwitchOn passes false for the reverse. Indicators in other states keep their visibility.
    if (Is(state, "Empty"))
      indicator->SetVisible(filled);
    else if (Is(state, "Full"))
      indicator->SetVisible(!filled);
  }
}

template <class Visit>
void CLoc28Activator::ForPourPictures(bool baseOnly, Visit visit) const
{
  const char* base = m_pcBaseIngredient ? m_pcBaseIngredient->GetName() : "";
  for (const SAutoCookerPart& part : m_lParts) {
    // Parts of other levels and parts without an ingredient type are skipped.
    if (GetPropertyApparatusUpgrade(part.object) != GetUpgradeLevel() ||
        GetPropertyIngredientTypeID(part.object) == -1)
      continue;
    if (!baseOnly || Is(GetPropertyIngredientLoc(part.object, GetLocationNr()), base))
      visit(part.object);
  }
}

void CLoc28Activator::HoldTargetAtFill()
{
  PoseAtStart(TargetAnimation(), "Fill");
  // While this is set, Update gives the target animation no time, so it stays in the pose.
  m_bTargetFrozen = true;
}

float CLoc28Activator::WorkDuration() const { return m_bDurationOverride ? m_fDurationOverride : GetCookingTime(); }

void CLoc28Activator::ReleaseTargetWhenDue()
{
  // With 10 s of work and a 2 s animation, a timer at 8.5 releases it (10 < 10.5), while a timer
  // at exactly 8 still holds it.
  if (m_bTargetFrozen && m_eCookState == COOK_COOKING &&
      WorkDuration() < m_fCookTimer + CurrentDuration(TargetAnimation()))
    m_bTargetFrozen = false;
}

void CLoc28Activator::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  for (L::IObject* indicator : m_lIndicators)
    indicator->SetVisible(false);
  L::IObject* target = TargetAnimation();
  if (Ulmara::CSpineAnimation* instance = AnimationOf(target)) {
    // Cleared before the listener is set, so repeated refreshes do not pile up listeners.
    instance->ClearEventListeners();
    const Ulmara::FunctionMember<CLoc28Activator, void, const Ulmara::CSpineAnimation::SEventFunctionParams&>
        listener(this, &CLoc28Activator::OnTargetAnimationComplete);
    instance->SetCompleteListener(&listener, nullptr);
  }
  PlayMachineAnimation(GetUpgradeLevel(), "Idle", false);
  if (Ulmara::CSpineAnimation* machine = AnimationOf(MachineAnimation()))
    machine->Update(0.0f);
  PoseAtEnd(MachineAnimation(), "Active");
  for (SButton& button : m_lButtons)
    button.ready = false;
  // Comes before the place checks below, because GetPlaceCount and IsPlaceAvailable read the
  // upgrade chosen here.
  m_upgrades.ChooseInForce(m_pcGameData ? m_pcGameData->GetCurrentLocationSave() : nullptr);
  if (GetPlaceCount() > 1)
    HoldTargetAtFill();
  // Nothing is filled yet, so the level's indicators show unless their state is "Full".
  for (L::IObject* indicator : m_lIndicators)
    if (GetPropertyApparatusUpgrade(indicator) == GetUpgradeLevel() && *GetPropertyTargetApparatus(indicator))
      indicator->SetVisible(IsPlaceAvailable(indicator) && !Is(GetPropertyApparatusState(indicator), "Full"));
  m_bPouring = false;
  m_fPourTimer = 0.0f;
  // Full alpha is restored as well, since an interrupted pour can leave the pictures partly faded.
  ForPourPictures(true, [](L::IObject* picture) {
    picture->SetVisible(false);
    picture->SetAlphaI(255);
  });
}

bool CLoc28Activator::SwitchOn(SButton& button, IApparatus* target)
{
  auto* controler = dynamic_cast<IActivateControler*>(target);
  // A target that cannot be activated leaves the button ready for another tap.
  if (!controler || !controler->CanActivate())
    return false;
  // Cleared before StartTargetEffects, which skips buttons that are still ready.
  button.ready = false;
  controler->Activate();
  StartTargetEffects();
  ShowIndicators(GetPropertyTargetApparatus(button.zone), false);
  return true;
}

void CLoc28Activator::TakePortion(IItemNode** dragSlot, const Vector2& point)
{
  const SButton* pickUp = PickUpButton();
  const Vector2 at = pickUp ? pickUp->zone->GetPosition() : Vector2{0.0f, 0.0f};
  if (dragSlot)
    *dragSlot = m_pDragNode;
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  CItemData& drag = m_pDragNode->GetItemData();
  m_pDragNode->m_bActive = true;
  m_pDragNode->m_bTakeable = false;
  // Place -1 marks the carried portion; OnItemUsed tests for the same number.
  m_pDragNode->m_iPlace = -1;
  m_pDragNode->m_home = m_pDragNode->m_current = at;
  drag.m_eNodeState = ITEM_NODE_DRAGGED;
  // Shows each record of the current level; if there are several, the last one becomes the output
  // object.
  for (SItemObject* record : drag.m_objects)
    if (record->apparatusUpgrade == GetUpgradeLevel()) {
      record->visible = true;
      record->object->SetVisible(true);
      drag.m_pOutputObject = record->object;
    }
  // The drag node is reused, so the base ingredient is added only when nothing is held and
  // repeated pick-ups do not stack it.
  if (drag.m_held.empty())
    drag.m_held.insert(drag.m_held.begin(), SItemRecord{m_pcBaseIngredient, 0, -1, 0, 0.3f, 0.0f});
  const float height = pickUp ? pickUp->zone->GetSize().y : 0.0f;
  // With a mouse the portion keeps its distance from the pointer: a zone at (100, 50) grabbed at
  // (90, 45) gives (10, 5). Otherwise it is lifted according to the zone's height.
  m_pDragNode->m_grabOffset = g_bMouseInput ? Vector2{at.x - point.x, at.y - point.y} : Vector2{0.0f, DragLift(height)};
  SendApparatusEvent(EUserEventType::DragStarted, "", -1);
  ResetTakeMoneyOrder();
}

int CLoc28Activator::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // Without location data the list is empty, so no button can act and the tap goes to the
  // inherited handling.
  const std::vector<IApparatus*> kitchen =
      m_pcLocationData ? m_pcLocationData->GetApparatusList() : std::vector<IApparatus*>{};
  for (SButton& button : m_lButtons) {
    const auto* zone = dynamic_cast<const L::CDummyObject*>(button.zone);
    if (!button.active || !button.ready || !zone || !zone->ContainsPoint(point) || !IsPlaceAvailable(button.zone))
      continue;
    const char* target = GetPropertyTargetApparatus(button.zone);
    for (IApparatus* apparatus : kitchen) {
      if (!apparatus || !Is(apparatus->GetName(), target))
        continue;
      // A successful switch-on starts no drag and leaves dragSlot untouched. A refused one lets
      // the search go on.
      if (Is(target, "TofuPress") && SwitchOn(button, apparatus))
        return kTapNotHandled;
      // No second portion can be lifted while a pour is running or queued.
      if (Is(target, "MilkMachine") && !m_bPouring && !m_bPourQueued) {
        if (L::IObject* fill = TargetAnimation())
          fill->SetVisible(false);
        // The button stays ready while the portion is carried. It is spent in OnItemUsed or at the
        // end of the pour.
        m_bTargetFrozen = true;
        TakePortion(dragSlot, point);
        return kTapDragStarted;
      }
    }
  }
  return CAutoCooker::OnTap(point, dragSlot);
}

void CLoc28Activator::StartCooking(bool playSound)
{
  CAutoCooker::StartCooking(playSound);
  // Must be cleared before StartTargetEffects, which returns at once while the output is ready.
  m_bOutputReady = false;
  PlayMachineAnimation(GetUpgradeLevel(), "Active", false);
  StartTargetEffects();
}

void CLoc28Activator::FinishCooking(bool playSound)
{
  CAutoCooker::FinishCooking(playSound);
  m_bOutputReady = true;
  const char* held = TargetOfAnimation();
  // Buttons of the target animation's appliance are left out here; OnTargetAnimationComplete
  // readies them once the filling has been seen to its end.
  for (SButton& button : m_lButtons)
    if (!Is(GetPropertyTargetApparatus(button.zone), held))
      button.ready = true;
  ShowIndicators(nullptr, true);
  for (const L::IObject* effect : m_lTargetEffects)
    InterruptPartEffect(effect);
  if (m_pcUpgrade && m_pcUpgrade->PlaceCount == 0)
    SendApparatusEvent(EUserEventType::Cooked, "", -1);
}

void CLoc28Activator::OnTargetAnimationComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& /*params*/)
{
  const char* held = TargetOfAnimation();
  for (SButton& button : m_lButtons)
    if (Is(GetPropertyTargetApparatus(button.zone), held))
      button.ready = true;
}

void CLoc28Activator::StartTargetEffects()
{
  // Effects belong to a running batch, so none start once the output is ready.
  if (m_bOutputReady)
    return;
  const L::IObject* target = TargetAnimation();
  const char* held = TargetOfAnimation();
  for (const SButton& button : m_lButtons) {
    if (button.ready)
      continue;
    const char* name = GetPropertyTargetApparatus(button.zone);
    for (L::IObject* effect : m_lTargetEffects) {
      if (!Is(GetPropertyTargetApparatus(effect), name) || !IsPlaceAvailable(effect) ||
          GetPropertyApparatusUpgrade(effect) != GetUpgradeLevel())
        continue;
      // The target spine is hidden while its portion is carried, and its effects stay off for that
      // time.
      if (Is(name, held) && !(target && target->IsVisible()))
        continue;
      StartPartEffect(effect, true);
    }
  }
}

void CLoc28Activator::SetPouring(bool on)
{
  m_bPouring = on;
  // Shows or hides the level's pictures of every ingredient, while the fade in UpdatePouring
  // touches only those of the base ingredient with type 1.
  ForPourPictures(false, [on](L::IObject* picture) { picture->SetVisible(on); });
}

void CLoc28Activator::UpdatePouring(float dt)
{
  if (!m_bPouring || m_bPourQueued)
    return;
  m_fPourTimer += dt;
  // A 1 s pour at 0.25 s gives 0.75, set as alpha 191. The clamp covers a frame that overshoots
  // the end, and a zero duration gives 0 without dividing.
  const float alpha = m_fPourDuration > 0.0f ? std::max(0.0f, 1.0f - m_fPourTimer / m_fPourDuration) : 0.0f;
  ForPourPictures(true, [alpha](L::IObject* picture) {
    if (GetPropertyIngredientTypeID(picture) == 1)
      picture->SetAlphaI(uint8_t(alpha * 255.0f));
  });
  if (m_fPourTimer <= m_fPourDuration)
    return;
  // Spent before StartTargetEffects below, which would otherwise pass over this button.
  if (SButton* pickUp = PickUpButton())
    pickUp->ready = false;
  SetPouring(false);
  m_fPourTimer = 0.0f;
  // Alpha returns to 255 while the pictures are hidden, so the next pour does not begin with faded
  // ones.
  ForPourPictures(true, [](L::IObject* picture) {
    picture->SetVisible(false);
    picture->SetAlphaI(255);
  });
  // Holding comes before the release test, which may clear the flag again at once when the run is
  // nearly over.
  HoldTargetAtFill();
  ReleaseTargetWhenDue();
  StartTargetEffects();
}

void CLoc28Activator::Update(const Vector2& pointer, float dt)
{
  // The inherited update runs first, so the release test below sees this frame's cook timer.
  CAutoCooker::Update(pointer, dt);
  UpdatePouring(dt);
  // Applies only with more than one place. Besides freeing the animation, it stops the target's
  // effects, which ran while the animation was held.
  if (GetPlaceCount() > 1 && m_bTargetFrozen && WorkDuration() < m_fCookTimer + CurrentDuration(TargetAnimation())) {
    m_bTargetFrozen = false;
    const char* held = TargetOfAnimation();
    for (const L::IObject* effect : m_lTargetEffects)
      if (Is(GetPropertyTargetApparatus(effect), held) && IsPlaceAvailable(effect) &&
          GetPropertyApparatusUpgrade(effect) == GetUpgradeLevel())
        InterruptPartEffect(effect);
  }
  if (Ulmara::CSpineAnimation* machine = AnimationOf(MachineAnimation()))
    machine->Update(dt);
  if (Ulmara::CSpineAnimation* target = m_bTargetFrozen ? nullptr : AnimationOf(TargetAnimation()))
    target->Update(dt);
}

void CLoc28Activator::OnItemUsed(int place)
{
  CAutoCooker::OnItemUsed(place);
  // Only the carried portion has place -1. During a pour, the end of UpdatePouring spends the
  // button and holds the animation instead.
  if (place != -1 || m_bPouring || m_bPourQueued)
    return;
  if (SButton* pickUp = PickUpButton())
    pickUp->ready = false;
  HoldTargetAtFill();
}

void CLoc28Activator::OnItemArrived(int place)
{
  CAutoCooker::OnItemArrived(place);
  // Undoes the hiding done in OnTap when the portion was lifted.
  if (L::IObject* target = TargetAnimation())
    target->SetVisible(true);
  PlaySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
}

Vector2 CLoc28Activator::GetPartPosition(const char* part, int place)
{
  // Other part names, and places without a button, give the origin.
  if (Is(part, "Output"))
    for (const SButton& button : m_lButtons)
      if (GetPropertyPlaceNR(button.zone) == place)
        return button.zone->GetPosition();
  return {0.0f, 0.0f};
}

void CLoc28Activator::SetWorkDuration(float seconds) { SetWorkPace(MachineAnimation(), seconds); }

void CLoc28Activator::ResetWorkSpeed() { SetWorkPace(MachineAnimation(), 0.0f); }

void CLoc28Activator::AcquireResources()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded())
    return;
  // Only the current level's spines and indicators are requested; m_heldParts keeps track of them
  // for ReleaseResources.
  m_heldParts.Request(MachineAnimation());
  m_heldParts.Request(TargetAnimation());
  for (const L::IObject* indicator : m_lIndicators)
    if (GetPropertyApparatusUpgrade(indicator) == GetUpgradeLevel())
      m_heldParts.Request(indicator);
  CAutoCooker::AcquireResources();
}

void CLoc28Activator::ReleaseResources()
{
  // Does nothing unless resources are held, so a release without a matching acquire has no effect.
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded() || !m_bResourcesHeld)
    return;
  m_heldParts.ReleaseAll();
  CAutoCooker::ReleaseResources();
}

void CLoc28Activator::UnbindLayout()
{
  // Done while the spine table is still filled; after the fill below, TargetAnimation would find
  // nothing and the listener would keep pointing at this object.
  if (Ulmara::CSpineAnimation* target = AnimationOf(TargetAnimation()))
    target->ClearEventListeners();
  m_lButtons.clear();
  m_lIndicators.clear();
  m_lTargetEffects.clear();
  m_apMachineAnimations.fill(nullptr);
  m_apTargetAnimations.fill(nullptr);
  CAutoCooker::UnbindLayout();
}

} // namespace Ovenfly
