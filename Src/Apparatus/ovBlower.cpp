/*
 * Works an ingredient on the first place and hands out the result by drag, on top of what
 * CPlaceApparatus does for the places. ReceiveItem checks the place, starts the work through
 * BeginWork and sets up the appear animation; OnTap gives the item to the drag node once its cook
 * stage is 2. m_bIdle is the busy flag of the whole machine: BeginWork sets it to 0, and until
 * OnItemUsed or OnItemLeftPlace sets it back to 1, ReceiveItem takes nothing more.
 */
#include "Src/Apparatus/ovBlower.h"

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"

namespace Ovenfly {

bool CBlower::BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen)
{
  // The base hands the parts the places draw themselves to them.
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  CPlaceApparatus::BindLayoutObject(object, kitchen);
  return false;
}

void CBlower::OnItemUsed(int number)
{
  if (CApparatusNode* place = FindPlace(number)) {
    ClearPlace(*place);
    place->GetItemData().StopEffects();
  }
  // The machine goes idle only when no shown place is active any more, so emptying one does not
  // end the work of another.
  bool working = false;
  for (const CApparatusNode* place : m_lPlaces)
    working = working || (place->m_bShown && place->m_bActive);
  if (!working)
    m_bIdle = 1;
  RefreshPresentation();
}

void CBlower::OnItemLeftPlace(int place)
{
  StopActiveEmitters(place);
  m_bIdle = 1;
  m_eApparatusState = APPARATUS_STATE_IDLE;
}

bool CBlower::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  if (m_bIdle == 0)
    return false;
  return DropOnPlaces({m_lPlaces.begin(), m_lPlaces.end()}, point, dragged);
}

bool CBlower::SetUpgradeLevel(int level, bool force)
{
  const bool taken = CPlaceApparatus::SetUpgradeLevel(level, force);
  // One item per place every CookingTime seconds: 4 seconds and 2 places give 60 / 4 * 2 = 30 per
  // minute. A time of 0 keeps the previous rate and avoids the division.
  if (taken && m_pcUpgrade->CookingTime > 0.0f)
    m_fItemsPerMinute = 60.0f / m_pcUpgrade->CookingTime * float(m_pcUpgrade->PlaceCount);
  return taken;
}

void CBlower::ResetForLevel()
{
  CPlaceApparatus::ResetForLevel();
  // ReceiveItem overwrites the base ingredient with what it was given, so an optional one is
  // forgotten between levels.
  if (m_bBaseIngredientOptional)
    m_pcBaseIngredient = nullptr;
}

void CBlower::ReceiveItem(CIngredient* ingredient, CApparatus* source)
{
  CApparatusNode* place = m_lPlaces.empty() ? nullptr : m_lPlaces.front();
  if (!place || !place->m_bShown || !place->m_bEnabled || place->m_bTakeable || m_bIdle != 1 || place->m_bActive)
    return;
  m_pcBaseIngredient = ingredient;
  CItemData& item = place->GetItemData();
  if (!item.HasItem(SItemRecord{ingredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f}))
    return;
  BeginWork(place->m_iPlace, true);
  item.m_eNodeState = ITEM_NODE_WORKING;
  Ulmara::CSpineAnimation* appear = item.PlayAppearAnimation(ingredient);
  // Animation length over work time: 2 seconds of animation for 4 seconds of work give 0.5. It
  // stays 1 without an animation or a cooking time.
  float factor = 1.0f;
  const char* name = appear ? appear->GetCurrentAnimationName(0) : nullptr;
  if (name && m_pcUpgrade && m_pcUpgrade->CookingTime > 0.0f)
    factor = appear->GetAnimationDuration(name) / m_pcUpgrade->CookingTime;
  // The cast relies on CreateItemNodes building the places as CBlowerNode.
  static_cast<CBlowerNode*>(place)->SetAppearAnimation(appear, factor);
  place->m_bActive = true;
  if (item.m_pOutputObject)
    item.m_pOutputObject->SetVisible(true);
  ResetTakeMoneyOrder();
  if (source)
    source->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
}

void CBlower::BeginWork(int place, bool empty)
{
  StartActiveEmitters(place, empty);
  m_bIdle = 0;
  m_eApparatusState = APPARATUS_STATE_ACTIVE;
  PlaySound(APPARATUS_SOUND_STARTED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
}

int CBlower::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (m_bIdle == 1 || !HitTest(point))
    return kTapNotHandled;
  for (CApparatusNode* place : m_lPlaces) {
    if (!IsFull(*place) || place->GetItemData().m_iCookStage != 2)
      continue;
    HandOutDrag(place, dragSlot);
    const Ulmara::Layout::IObject* render = place->GetItemData().m_pOutputObject;
    m_pcKindDragNode->m_home = render ? render->GetPosition() : place->GetCenter();
    m_pcKindDragNode->m_grabOffset = {0.0f, TouchLift(place->GetItemData().m_fOutputHeight)};
    StopSound(APPARATUS_SOUND_WORKING, false);
    return kTapDragStarted;
  }
  return kTapNotHandled;
}

} // namespace Ovenfly
