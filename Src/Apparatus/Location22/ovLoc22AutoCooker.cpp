/*
 * Runs a cooker that either a tap or its automatic part keeps going. In manual mode FinishRun
 * completes every waiting place at once. In automatic mode each run completes one place and notes
 * it in m_lstHandOver, and Update shows that dish once the machine's animation is half done.
 * Automatic runs follow one another while HasPlaceToFill finds a place, and OnItemUsed starts them
 * again when a dish has gone.
 */
#include "Src/Apparatus/Location22/ovLoc22AutoCooker.h"

#include <algorithm>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovCursorOffsetAdjustment.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovManagers.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

using Ulmara::CSpineAnimation;
using Ulmara::Layout::IObject;

// Null for a missing part as well as for one without a Spine animation, so callers need just one
// test.
CSpineAnimation* MachineAnimation(const SAutomaticPart* part)
{
  return part && part->hasSpineMain ? AnimationOf(part->mainObject) : nullptr;
}

} // namespace

void CLoc22AutoCooker::RegisterSpineEvents()
{
  CAutoCooker::RegisterSpineEvents();
  m_vCursorAdjust = ReadCursorOffsetAdjustment(GetLocationNr(), GetName());
}

void CLoc22AutoCooker::OnItemArrived(int place)
{
  CAutoCooker::OnItemArrived(place);
  PlaySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
}

void CLoc22AutoCooker::StartWorking(bool /*playSound*/)
{
  SAutomaticPart* part = GetAutomaticPart();
  if (!part)
    return;
  part->SetVisible(true);
  // The timer and the flags are reset together, so the part begins a full new run with no finished
  // or taken mark left from the last one.
  part->timer = 0.0f;
  part->Set(SAutomaticPart::kWorking, true);
  part->Set(SAutomaticPart::kTaken | SAutomaticPart::kFinished, false);
}

void CLoc22AutoCooker::OnItemUsed(int place)
{
  if (CItemNode* node = FindPlaceNode(place))
    node->Reset();
  // The freed place can take a dish again, so the part and the cooking are both started;
  // StartCooking does nothing if a run is already under way.
  if (IsAutomatic()) {
    StartWorking(true);
    StartCooking(true);
  }
}

bool CLoc22AutoCooker::MachineHalfDone() const
{
  const CSpineAnimation* animation = MachineAnimation(GetAutomaticPart());
  // A machine without an animation counts as half done, otherwise its dishes would wait forever.
  // With a 2 s animation the dish appears from 1 s on.
  return !animation || animation->IsComplete(0) || animation->GetAnimationProgress(0) >= 0.5f;
}

void CLoc22AutoCooker::HandOverWaiting()
{
  for (int place : m_lstHandOver)
    if (CItemNode* node = FindPlaceNode(place)) {
      if (IObject* output = node->GetItemData().m_pOutputObject)
        output->SetVisible(true);
      node->m_bActive = true;
    }
  // The list and the flag are cleared together; a place left in the list would be passed over by
  // HasPlaceToFill and FinishRun.
  m_lstHandOver.clear();
  m_bFinishPending = false;
}

bool CLoc22AutoCooker::HasPlaceToFill() const
{
  return std::any_of(m_lPlaceNodes.begin(), m_lPlaceNodes.end(), [this](const CItemNode* node) {
    // A place in the hand-over list is cooked but not yet active, so without the list test it
    // would look like one still to be filled.
    return node->m_bShown && !node->m_bTakeable && !node->m_bActive &&
           std::find(m_lstHandOver.begin(), m_lstHandOver.end(), node->m_iPlace) == m_lstHandOver.end();
  });
}

void CLoc22AutoCooker::FinishRun()
{
  const bool automatic = IsAutomatic();
  for (CItemNode* node : m_lPlaceNodes) {
    const bool waiting =
        std::find(m_lstHandOver.begin(), m_lstHandOver.end(), node->m_iPlace) != m_lstHandOver.end();
    if (!node->m_bShown || node->m_bTakeable || node->m_bActive || waiting)
      continue;
    CItemData& item = node->GetItemData();
    item.m_iCookStage = 2;
    SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, node->m_iPlace);
    if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
      if (item.m_pOutputItem)
        tasks->OnDishMade(item.m_pOutputItem->GetName(), item.m_pOutputItem);
    // One dish per automatic run: with places 1, 2 and 3 open, this run notes place 1 and the next
    // goes on to 2. The node becomes active only in HandOverWaiting.
    if (automatic) {
      m_lstHandOver.push_back(node->m_iPlace);
      m_bFinishPending = true;
      break;
    }
    if (item.m_pOutputObject)
      item.m_pOutputObject->SetVisible(true);
    node->m_bActive = true;
    StartFinishedEmitters(node->m_iPlace);
  }
  // Must come before the restart below, because StartCooking returns at once while the state is
  // still cooking.
  FinishCooking(true);
  if (!automatic)
    return;
  // Starts the animation from the beginning; MachineHalfDone measures the hand-over of the dish
  // just noted against this run.
  if (CSpineAnimation* animation = MachineAnimation(GetAutomaticPart()))
    animation->SetAnimation("animation", false, 0);
  if (HasPlaceToFill()) {
    StartWorking(true);
    StartCooking(true);
  }
}

void CLoc22AutoCooker::Update(const Vector2& pointer, float dt)
{
  const bool automatic = IsAutomatic();
  // The hand-over is checked before the batch timer, so a dish finished in this call waits at
  // least until the next one, when the animation has been restarted.
  if (!automatic)
    UpdateVisibleEffects(dt);
  else if (m_bFinishPending && MachineHalfDone())
    HandOverWaiting();
  if (m_bEnabled) {
    if (m_eCookState == COOK_COOKING) {
      if (AdvanceBatchTimer(dt))
        FinishRun();
    } else if (m_eCookState != COOK_IDLE) {
      ZARN_FATAL("%s m_pcItemData->m_eState not defined", GetName());
    }
    if (!automatic)
      UpdateDelayedActive(dt);
    CApparatus::Update(pointer, dt);
  }
  // Outside the enabled test, so a dish being dragged still follows the pointer when the machine
  // is disabled.
  m_pDragNode->Update(pointer, dt);
}

void CLoc22AutoCooker::ResetForLevel()
{
  // Ends a run silently and also clears the start-sound flag, so the first run of the level can be
  // heard.
  FinishCooking(false);
  CAutoCooker::ResetForLevel();
  m_bFinishPending = false;
  m_lstHandOver.clear();
  if (!IsAutomatic())
    return;
  if (CSpineAnimation* animation = MachineAnimation(GetAutomaticPart())) {
    animation->ClearAnimation();
    animation->SetToSetupPose();
    // A tiny step applies the setup pose without moving the animation noticeably.
    animation->Update(0.00001f);
  }
}

int CLoc22AutoCooker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // Taking a dish comes first, so it is tried even on an automatic or disabled machine; the tests
  // below only limit repairing and starting.
  if (TakeFinishedItem(point, dragSlot)) {
    const CItemData& item = m_pDragNode->GetItemData();
    for (const SItemObject* part : item.m_objects)
      if (part->object && part->object == item.m_pOutputObject) {
        // The cursor offset is applied for the first part that draws the item's output object, and
        // the other parts are not considered.
        ApplyDragCursorOffset(*m_pDragNode, *part, m_vCursorAdjust);
        break;
      }
    return kTapDragStarted;
  }
  if (IsAutomatic() || m_iRepairState == REPAIR_REPAIRED || !m_bEnabled)
    return kTapNotHandled;
  if (TapRepairButton(point)) {
    ResetTakeMoneyOrder();
    return kTapUsed;
  }
  // Unlike the other machines, starting this one is no use of it for the
  // tasks.
  if (HitTest(point) && m_eCookState == COOK_IDLE) {
    StartCooking(true);
    return kTapUsed;
  }
  return kTapNotHandled;
}

void CLoc22AutoCooker::FinishCooking(bool playSound)
{
  if (m_eCookState == COOK_IDLE)
    return;
  CAutoCooker::FinishCooking(playSound);
  // Allows the start sounds again for the next run. The early return above leaves the flag alone
  // when nothing was cooking.
  m_bStartSoundsPlayed = false;
}

void CLoc22AutoCooker::StartCooking(bool playSound)
{
  if (m_eCookState == COOK_COOKING)
    return;
  // Start sounds play once until FinishCooking clears the flag. A silent start does not use them
  // up.
  const bool sounds = playSound && !m_bStartSoundsPlayed;
  if (sounds)
    m_bStartSoundsPlayed = true;
  CAutoCooker::StartCooking(sounds);
}

} // namespace Ovenfly
