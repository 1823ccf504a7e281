/*
 * Runs a drink dispenser as a switch: a tap toggles it between idle and running, and while it is
 * idle a tap on a full cup starts a drag instead. m_bIdle decides which meaning a tap has, and
 * m_eApparatusState records which animation was last chosen. TurnOn and OnItemLeftPlace are the
 * two ends of the switch, each adjusting emitters, animation and ingredient activity before it
 * sends its event. RefreshPresentation puts all places back to the idle, hidden state.
 */
#include "Src/Apparatus/ovDispenser.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovStateSpines.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLocations.h"
#include "Src/Nodes/ovApparatusNode.h"

namespace Ovenfly {
namespace {

} // namespace

void CDispenser::AddStatePart(Ulmara::Layout::IObject* object)
{
  // Parts that carry "ApparatusState" are left out; the list gathered here is the one the reset,
  // play and update calls work on.
  if (!object->HasProperty("ApparatusState"))
    m_lLevelParts.push_back(object);
}

void CDispenser::RefreshVisuals()
{
  CPlaceApparatus::RefreshVisuals();
  OnVisualsRefreshed();
}

void CDispenser::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  ResetPartSpines();
  m_bIdle = 1;
  for (CApparatusNode* place : m_lPlaces) {
    // OnTap reads a cleared m_bActive as "no cup here" and then starts an empty run.
    place->m_bActive = false;
    if (Ulmara::Layout::IObject* render = place->GetItemData().m_pOutputObject)
      render->SetVisible(false);
  }
}

void CDispenser::OnItemUsed(int number)
{
  if (CApparatusNode* place = FindPlace(number)) {
    ClearPlace(*place);
    place->GetItemData().StopEffects();
  }
  // This resets all places, not just the one whose item was used.
  RefreshPresentation();
}

void CDispenser::TurnOn(int number, bool empty)
{
  StartActiveEmitters(number, empty);
  m_bIdle = 0;
  CApparatusNode* place = FindPlace(number);
  if (!empty && place) {
    CItemData& item = place->GetItemData();
    item.SetIngredientActivity(true, "StartsCooking");
    if (item.m_iCookStage == 2 || item.m_iCookStage == 3)
      item.SetIngredientActivity(true, "StartsDisperse");
  }
  // The first place decides the animation, whichever number was passed: a non-zero cook stage
  // loops FINISHED, while stage 0 or no item plays ACTIVE once.
  const CApparatusNode* first = m_lPlaces.empty() ? nullptr : m_lPlaces.front();
  if (first && first->m_pItemData && first->m_pItemData->m_iCookStage != 0) {
    // Comparing with the stored state first keeps an animation that is already chosen from being
    // started again.
    if (m_eApparatusState != APPARATUS_STATE_FINISHED)
      PlayStateAnimation(APPARATUS_STATE_FINISHED, true);
    m_eApparatusState = APPARATUS_STATE_FINISHED;
  } else {
    if (m_eApparatusState != APPARATUS_STATE_ACTIVE)
      PlayStateAnimation(APPARATUS_STATE_ACTIVE, false);
    m_eApparatusState = APPARATUS_STATE_ACTIVE;
  }
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, "", number);
}

void CDispenser::OnItemLeftPlace(int number)
{
  StopActiveEmitters(number);
  m_bIdle = 1;
  if (m_eApparatusState != APPARATUS_STATE_IDLE)
    PlayStateAnimation(APPARATUS_STATE_IDLE, false);
  m_eApparatusState = APPARATUS_STATE_IDLE;
  // An overflowed cup keeps its "StartsDisperse" activity after the switch-off.
  if (CApparatusNode* place = FindPlace(number); place && !place->GetItemData().m_bOverflowed)
    place->GetItemData().SetIngredientActivity(false, "StartsDisperse");
  SendApparatusEvent(EUserEventType::ApparatusTurnedOff, "", number);
}

void CDispenser::ResetPartSpines() { Ovenfly::ResetPartSpines(m_lLevelParts); }

bool CDispenser::PlayStateAnimation(int state, bool loop)
{
  return PlayPartStateAnimation(m_lLevelParts, state, loop, GetName());
}

void CDispenser::Update(const Vector2& pointer, float dt)
{
  // The amount is added once per place, filled or not: at ratio 1, dt 0.02 and two places it is 2
  // * 0.00015 = 0.0003.
  if (m_bIdle == 0 && GetLocationNr() == kCounterLocation)
    for (size_t n = 0; n < m_lPlaces.size(); ++n)
      AddKitchenCounter(1345, LevelSpeedRatio() * dt * 0.0075f);
  UpdatePartSpines(m_lLevelParts, dt);
  CPlaceApparatus::Update(pointer, dt);
}

bool CDispenser::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  // While the tap runs without a cup, drops are refused.
  if (m_bRunningEmpty)
    return false;
  return DropOnPlaces({m_lPlaces.begin(), m_lPlaces.end()}, point, dragged);
}

void CDispenser::ResetForLevel()
{
  CPlaceApparatus::ResetForLevel();
  m_bRunningEmpty = false;
}

int CDispenser::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // Full cups are tested before the switch, so a tap on a cup lying inside the appliance's area
  // grabs it rather than turning the tap on.
  if (m_bIdle == 1)
    for (CApparatusNode* place : m_lPlaces) {
      if (!place->HitTest(point) || !IsFull(*place))
        continue;
      HandOutDrag(place, dragSlot);
      const Ulmara::Layout::IObject* render = place->GetItemData().m_pOutputObject;
      const Vector2 at = render ? render->GetPosition() : place->GetCenter();
      // The cup stays where it was grabbed, touch or not.
      m_pcKindDragNode->m_home = at;
      // A cup at (0.5, 0.4) touched at (0.45, 0.42) gets (0.05, -0.02), so pointer plus offset is
      // the cup's own position.
      m_pcKindDragNode->m_grabOffset = {at.x - point.x, at.y - point.y};
      return kTapDragStarted;
    }
  if (!HitTest(point) || !m_bEnabled)
    return kTapNotHandled;
  CApparatusNode* place = nullptr;
  // The first shown and enabled place is switched, wherever on the appliance the tap fell.
  for (CApparatusNode* candidate : m_lPlaces)
    if (candidate->m_bShown && candidate->m_bEnabled) {
      place = candidate;
      break;
    }
  if (!place)
    return kTapNotHandled;
  CItemData& item = place->GetItemData();
  if (m_bIdle == 1) {
    m_bRunningEmpty = !place->m_bActive;
    TurnOn(place->m_iPlace, m_bRunningEmpty);
    if (!item.m_held.empty()) {
      item.m_eNodeState = ITEM_NODE_WORKING;
      item.m_bWorked = true;
      item.UpdateConditionEffects(item.m_iCookStage, true);
    }
    PlaySound(APPARATUS_SOUND_WORKING, false);
  } else {
    // Used here purely as the switch-off; the cup stays on its place and can be taken by the next
    // tap if it is full.
    OnItemLeftPlace(place->m_iPlace);
    item.m_eNodeState = ITEM_NODE_IDLE;
    m_bRunningEmpty = false;
    StopSound(APPARATUS_SOUND_WORKING, false);
  }
  return kTapUsed;
}

} // namespace Ovenfly
