/*
 * Assembles a wrap step by step and mirrors each step on one shared Spine object. PlaceBase shows
 * the empty wrap, AddIngredient plays an Add animation and counts it in m_iAdded, OnTap arms a
 * roll once the count is full, and OnPointerMove starts it after a long enough swipe. The complete
 * listener set in ResetForLevel then turns the finished roll into cook stage 2, after which OnTap
 * lets the plate be dragged. m_iAdded and m_bHasBase together tell these phases apart, so they
 * must stay in step.
 */
#include "Src/Apparatus/Location19/ovLoc19Wrapper.h"

#include <string>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location19/ovLoc19Heap.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;
using L::IObject;
using Ulmara::CSpineAnimation;

// The scale and position read here are the home values that later moves and highlights go back to.
bool CLoc19Wrapper::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (object->GetTypeID() != L::OBJECT_SPINEANIM)
    return CCombiner::BindLayoutObject(object, kitchen);
  m_pSpine = object;
  m_vSpineScale = object->m_pScale->GetValue();
  m_vSpinePosition = object->GetPosition();
  return false;
}

// The output type is tested first because the cast to CDish is unchecked. A result of 0 makes
// OnTap compare m_iAdded with -1, which a count from 0 up can't match, so no roll is armed.
int CLoc19Wrapper::ComponentCount() const
{
  const COutputItem* first = m_lOutputs.empty() ? nullptr : m_lOutputs.front();
  if (!first || first->m_eOutput != COutputItem::OUTPUT_DISH)
    return 0;
  return int(static_cast<const CDish*>(first)->m_components.size());
}

void CLoc19Wrapper::RegisterSpineEvents()
{
  CCombiner::RegisterSpineEvents();
  if (m_pSpine && m_pcKindDragNode)
    m_pcKindDragNode->GetItemData().ShowObjectAt(m_pSpine, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1);
}

void CLoc19Wrapper::MoveSpineHome()
{
  m_pSpine->SetPosition(m_vSpinePosition);
  m_pSpine->Update();
}

// The factor applies to the layout's scale, not to the current one, so repeated calls don't add
// up: a layout scale of 0.8 and a factor of 1.5 give 1.2 every time.
void CLoc19Wrapper::SetSpineScale(float factor)
{
  if (CSpineAnimation* animation = AnimationOf(m_pSpine)) {
    animation->m_fScaleX = m_vSpineScale.x * factor;
    animation->m_fScaleY = m_vSpineScale.y * factor;
  }
}

void CLoc19Wrapper::OnItemArrived(int place)
{
  CCombiner::OnItemArrived(place);
  if (!m_lPlates.empty())
    if (IObject* substitute = m_lPlates.front()->GetItemData().m_pOutputObject)
      substitute->SetVisible(true);
  if (m_pSpine)
    MoveSpineHome();
}

void CLoc19Wrapper::OnItemUsed(int place)
{
  CCombiner::OnItemUsed(place);
  if (!m_pSpine)
    return;
  m_pSpine->SetVisible(false);
  MoveSpineHome();
}

void CLoc19Wrapper::ReleaseResources()
{
  CCombiner::ReleaseResources();
  if (m_pSpine)
    ReleaseObjectResource(m_pSpine, false, true);
}

void CLoc19Wrapper::AcquireResources()
{
  CCombiner::AcquireResources();
  if (m_pSpine)
    RequestLayoutPart(m_pSpine);
}

void CLoc19Wrapper::Update(const Vector2& pointer, float dt)
{
  CCombiner::Update(pointer, dt);
  if (m_pSpine)
    m_pSpine->Tick(dt);
}

bool CLoc19Wrapper::OnPointerMove(const Vector2& point, IItemNode* draggedBase)
{
  const float dx = point.x - m_vRollStart.x;
  const float dy = point.y - m_vRollStart.y;
  // Comparing squares spares a square root. With the limit at 0.2 * 0.2 = 0.04, a swipe of 0.15 by
  // 0.15 gives 0.045 and rolls, while 0.1 by 0.15 gives 0.0325 and keeps waiting.
  if (m_bRolling && dx * dx + dy * dy > m_fRollDistanceSq) {
    PlayRollAnimation();
    // The count and the base flag are both cleared; that pair lets OnAnimationComplete tell the
    // end of the roll from the end of an Add.
    m_iAdded = 0;
    m_bRolling = false;
    m_bHasBase = false;
    PlaySound(APPARATUS_SOUND_STARTED, true);
    return false;
  }
  CSpineAnimation* animation = AnimationOf(m_pSpine);
  if (!animation)
    return false;
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  Vector2 at = point;
  if (dragged && dragged->GetItemData().m_eNodeState == ITEM_NODE_DRAGGED)
    at = {point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  for (CItemNode* plate : m_lPlates) {
    if (!plate->m_bEnabled)
      continue;
    const float scale = animation->m_fScaleX;
    if (dragged && plate->HitTest(at) && plate->m_bActive && !plate->m_bTakeable &&
        plate->GetItemData().GetStackLevel(dragged->GetItemData()).accepted) {
      // The sound marks the wrap growing, not every move over it.
      if (scale < kHighlightScale * m_vSpineScale.x) {
        PlaySound(APPARATUS_SOUND_OBJ_DRAGED, true);
        SetSpineScale(kHighlightScale);
      }
    } else if (scale != m_vSpineScale.x) {
      SetSpineScale(1.0f);
    }
  }
  return false;
}

bool CLoc19Wrapper::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  // Lifting the pointer disarms the roll, so press and swipe must be one gesture.
  m_bRolling = false;
  return CCombiner::OnPointerUp(point, dragged);
}

int CLoc19Wrapper::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* first = m_lPlates.empty() ? nullptr : m_lPlates.front();
  // The base is not counted in m_iAdded, so a dish of four components arms the roll at three added
  // ingredients: 3 == 4 - 1.
  if (first && m_iAdded == ComponentCount() - 1 && first->HitTest(point)) {
    if (!m_pSpine) {
      Platform::System::LogTagged("Apparatus", "%s: no wrap to roll without a Spine object", GetName());
    } else {
      m_vRollStart = point;
      m_bRolling = true;
      return kTapUsed;
    }
  }
  for (CItemNode* plate : m_lPlates) {
    const CItemData& item = plate->GetItemData();
    if (!plate->m_bShown || !plate->m_bActive || plate->m_bTakeable || !plate->m_bEnabled || !plate->HitTest(point) ||
        item.m_held.empty() || item.m_iCookStage != 2)
      continue;
    // A wrap still on the drag node is cleared and sent home first, since both nodes share the one
    // Spine object.
    if (m_pcKindDragNode && m_pcKindDragNode->m_bActive) {
      ClearPlateNode(m_pcKindDragNode);
      OnItemArrived(m_pcKindDragNode->GetPlaceNumber());
    }
    m_ppcDragSlot = dragSlot;
    m_pcHeldPlate = plate;
    m_vPressPoint = point;
    StartPlateDrag(point);
    return kTapDragStarted;
  }
  // While a base lies unrolled the combiner gets no tap; the start of the roll clears m_bHasBase
  // and opens this path again.
  return m_bHasBase ? kTapNotHandled : CCombiner::OnTap(point, dragSlot);
}

void CLoc19Wrapper::PlaceBase(CItemNode* plate)
{
  CCombiner::PlaceBase(plate);
  plate->GetItemData().m_iCookStage = 0;
  m_bHasBase = true;
  m_iAdded = 0;
  if (CSpineAnimation* animation = AnimationOf(m_pSpine)) {
    m_pSpine->SetVisible(true);
    // Clearing the tracks alone would leave the bones as the last wrap's animation left them, so
    // the setup pose is restored too.
    animation->ClearAnimation();
    animation->SetToSetupPose();
  }
  PlayEntrySound(APPARATUS_SOUND_OBJ_DROPED);
}

void CLoc19Wrapper::AddIngredient(CItemNode* plate, const SItemRecord& record)
{
  CCombiner::AddIngredient(plate, record);
  PlayAddAnimation(record.item);
  PlayBaseIngredientSound(m_pcLocationData, record.item, APPARATUS_SOUND_OBJ_DROPED);
}

void CLoc19Wrapper::PickUpItem(CItemNode* plate)
{
  CCombiner::PickUpItem(plate);
  if (!m_pcKindDragNode)
    return;
  for (SItemObject* record : m_pcKindDragNode->GetItemData().m_objects)
    if (record->object == m_pSpine) {
      record->ownScale = {kHighlightScale, kHighlightScale};
      record->origin = {0.1f * record->width, 0.1f * record->height};
      record->visible = true;
    }
}

// Returns without counting when there is no animation or the ingredient is the base itself, so
// m_iAdded covers only what was put on top of the base.
void CLoc19Wrapper::PlayAddAnimation(const COutputItem* ingredient)
{
  CSpineAnimation* animation = AnimationOf(m_pSpine);
  if (!animation || !ingredient || ingredient == m_pcBaseIngredient)
    return;
  // Level 2 of an ingredient named X tries Add_X_lvl2 first and falls back to Add_X.
  std::string name = "Add_" + ingredient->m_sName + "_lvl" + std::to_string(ingredient->GetUpgradeLevel());
  if (!animation->DoesAnimationExist(name.c_str()))
    name = "Add_" + ingredient->m_sName;
  // The count doubles as the track number, so a new Add runs beside the earlier ones and doesn't
  // replace them.
  animation->SetAnimation(name.c_str(), false, m_iAdded);
  animation->Update(0.001f);
  // A clip of 0.1 seconds or less leaves the heap usable; a longer one disables it until
  // ReleaseBusySource runs.
  if (animation->GetAnimationDuration(name.c_str()) > kBusyAnimationTime) {
    // A heap still busy from an earlier Add would otherwise stay disabled.
    ReleaseBusySource();
    m_pBusySource = FindByBaseIngredient(m_pcLocationData, ingredient);
    if (auto* heap = dynamic_cast<CHeap*>(m_pBusySource); heap && heap->m_iKind == int(EApparatusKind::Heap)) {
      heap->m_bEnabled = false;
      heap->ShowIngredientState("Active");
      if (auto* restaurantHeap = dynamic_cast<CLoc19Heap*>(heap))
        restaurantHeap->m_bBusy = true;
    }
  }
  ++m_iAdded;
}

void CLoc19Wrapper::PlayRollAnimation()
{
  CSpineAnimation* animation = AnimationOf(m_pSpine);
  if (!animation)
    return;
  animation->ClearAnimation();
  animation->SetToSetupPose();
  animation->SetAnimation("Roll", false, 0);
  animation->Update(0.001f);
}

void CLoc19Wrapper::OnAnimationComplete()
{
  // An Add also completes here, but m_bHasBase is still true then, so it doesn't cook the wrap.
  // The stage test keeps Cooked from being sent twice for one wrap.
  if (m_iAdded == 0 && !m_bHasBase && !m_lPlates.empty()) {
    CItemNode* first = m_lPlates.front();
    if (first->m_bActive && first->GetItemData().m_iCookStage != 2) {
      first->GetItemData().m_iCookStage = 2;
      SendApparatusEvent(EUserEventType::Cooked, m_lOutputs.empty() ? nullptr : m_lOutputs.front(), 1);
    }
  }
  ReleaseBusySource();
}

void CLoc19Wrapper::OnSpineComplete(const CSpineAnimation::SEventFunctionParams& /*params*/)
{
  OnAnimationComplete();
}

// Does no harm without a busy source, as dynamic_cast of null gives null, so callers need no check
// of their own.
void CLoc19Wrapper::ReleaseBusySource()
{
  if (auto* heap = dynamic_cast<CHeap*>(m_pBusySource); heap && heap->m_iKind == int(EApparatusKind::Heap)) {
    heap->m_bEnabled = true;
    if (auto* restaurantHeap = dynamic_cast<CLoc19Heap*>(heap))
      restaurantHeap->m_bBusy = false;
    heap->ShowIngredientState("Idle");
  }
  m_pBusySource = nullptr;
}

void CLoc19Wrapper::ResetForLevel()
{
  CCombiner::ResetForLevel();
  if (CSpineAnimation* animation = AnimationOf(m_pSpine)) {
    SetSpineScale(1.0f);
    MoveSpineHome();
    m_pSpine->SetVisible(false);
    animation->ClearAnimation();
    animation->SetToSetupPose();
    if (m_pcKindDragNode)
      m_pcKindDragNode->GetItemData().m_pOutputObject = m_pSpine;
    if (!m_lPlates.empty())
      m_lPlates.front()->GetItemData().m_pOutputObject = m_pSpine;
    animation->ClearEventListeners();
    const Ulmara::FunctionMember<CLoc19Wrapper, void, const CSpineAnimation::SEventFunctionParams&> onComplete(
        this, &CLoc19Wrapper::OnSpineComplete);
    animation->SetCompleteListener(&onComplete, nullptr);
  }
  m_bRolling = false;
  m_bHasBase = false;
  m_iAdded = 0;
  ReleaseBusySource();
}

} // namespace Ovenfly
