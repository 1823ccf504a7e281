/*
 * Runs one item place of an appliance: it tests hits, and hands each frame to the rule of the
 * owner's kind. The cooker rule here steps the item through placed, working, dragged, returning
 * and used, while the cook stage goes from 0 to 2 to 3. Both cooking and burning count on
 * m_fWorkTimer, which restarts at each stage change. The owner, and its ICookerPlaces side when it
 * has one, hear of each change.
 */
#include "Src/Nodes/ovItemNode.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "Framework/Layout/ulDummyObject.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {


// The ribs grill of restaurant 32 and the shrimp of restaurant 2 count
// towards their restaurants' tasks.
constexpr int kRibsLocation = 32;

} // namespace

CItemNode::CItemNode(const char* name, CApparatus* owner, bool dragNode) : CApparatusNode(name, owner, dragNode)
{
  m_pItemData = new CItemData;
  m_pItemData->Init(owner ? owner->m_pcLocationData : nullptr, owner);
  m_pSaturateShader = FindResource("SaturateShader");
}

CItemNode::~CItemNode()
{
  m_pItemData->Clear();
  delete m_pItemData;
}

// Turns the point back by the node's angle about m_home, then tests it against the unrotated
// bounds, which are in the same coordinates as the point. With home at (0, 0) and a quarter turn,
// the point (0, 1) is tested as (1, 0).
bool CItemNode::HitTest(const Vector2& p) const
{
  const float dx = p.x - m_home.x, dy = p.y - m_home.y;
  const float c = std::cos(m_fAngle), s = std::sin(m_fAngle);
  const float x = m_home.x + dx * c + dy * s;
  const float y = m_home.y - dx * s + dy * c;
  return m_boundsMin.x <= x && x <= m_boundsMax.x && m_boundsMin.y <= y && y <= m_boundsMax.y;
}

void CItemNode::Reset()
{
  CApparatusNode::Reset();
  m_bWarned = m_bBasePlaced = m_bCombined = false;
  if (!m_bRetainItemState)
    m_pItemData->Reset();
}

void CItemNode::ResetObjectPoses()
{
  const CItemData& item = GetItemData();
  for (const SItemObject* record : item.m_objects)
    if (record->object && record->object->GetTypeID() == Ulmara::Layout::OBJECT_SPINEANIM)
      item.RestartSpinePose(record->object);
}

void CItemNode::SetBounds(const Ulmara::Layout::IObject* object)
{
  const Vector2 size = object->GetSize();
  // A mirrored object may have a negative size; the absolute value keeps the minimum below the
  // maximum, which HitTest relies on.
  const float hw = std::fabs(size.x * 0.5f), hh = std::fabs(size.y * 0.5f);
  const Vector2 offset = object->GetOffset();
  m_boundsMin = {offset.x - hw, offset.y - hh};
  m_boundsMax = {offset.x + hw, offset.y + hh};
  m_home = object->GetPosition();
  m_fAngle = object->GetAngle();
}

bool CItemNode::HitTestObjects(const Vector2& point) const
{
  // Only dummy objects can be hit; an object of another type counts as a miss.
  auto contains = [&point](const Ulmara::Layout::IObject* object) {
    auto* dummy = dynamic_cast<const Ulmara::Layout::CDummyObject*>(object);
    return dummy && dummy->ContainsPoint(point);
  };
  if (m_pItemData->m_pSelectionObject && contains(m_pItemData->m_pSelectionObject))
    return true;
  for (const Ulmara::Layout::IObject* extra : m_pItemData->m_extraObjects)
    if (contains(extra))
      return true;
  return false;
}

void CItemNode::Update(const Vector2& pointer, float dt)
{
  // The rules use m_pOwner without testing it again, so a node without an owner must stop here.
  if (!m_bShown || !m_bActive || !m_bEnabled || !m_pOwner)
    return;
  using K = EApparatusKind;
  switch (K(m_pOwner->m_iKind)) {
  case K::Heap:
  case K::HeapMachine:
    UpdateOnHeap(pointer, dt);
    break;
  case K::Combiner:
    UpdateOnCombiner(pointer, dt);
    break;
  case K::Cooker:
    UpdateOnCooker(pointer, dt);
    break;
  case K::AutoCooker:
    UpdateOnAutoCooker(pointer, dt);
    break;
  case K::Warmer:
    UpdateOnWarmer(pointer, dt);
    break;
  case K::Spawner:
    UpdateOnSpawner(pointer, dt);
    break;
  default:
    break;
  }
}

void CItemNode::CheckState(int state, bool placesWork)
{
  const bool working = state == ITEM_NODE_PLACED || state == ITEM_NODE_WORKING;
  if (state < 0 || state >= kItemNodeStateCount || (working && !placesWork))
    ZARN_FATAL("BAD EItemNodeState");
}

// Null when the owner does not implement ICookerPlaces, so callers test the result before each
// use.
ICookerPlaces* CItemNode::Cooker() const { return dynamic_cast<ICookerPlaces*>(m_pOwner); }

void CItemNode::UpdateOnCooker(const Vector2& pointer, float dt)
{
  CItemData& item = *m_pItemData;
  item.UpdateEffects(dt);
  CheckState(item.m_eNodeState, true);
  switch (item.m_eNodeState) {
  case ITEM_NODE_IDLE:
    item.FadeInEffects(dt);
    break;
  case ITEM_NODE_PLACED:
    // Being placed takes one update: the timers start from zero here and cooking begins with the
    // next one.
    item.m_eNodeState = ITEM_NODE_WORKING;
    item.m_iCookStage = 0;
    if (ICookerPlaces* cooker = Cooker())
      cooker->ShowPlaceIndicator(m_iPlace);
    ClearPulse();
    m_fBurnedTime = m_fWorkTimer = m_fIdleTimer = 0.0f;
    break;
  case ITEM_NODE_WORKING:
    if (m_bEnabled)
      CookerWorking(dt);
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
  default: // used or trashed
    if (m_bCookerStopsUsedEffects) {
      item.StopEffects();
      item.m_effects.clear();
    }
    // The owner is told before Reset, while the item state is still in place.
    m_pOwner->OnItemUsed(m_iPlace);
    if (item.m_pSecondVisual)
      item.m_pSecondVisual->SetVisible(false);
    if (ICookerPlaces* cooker = Cooker())
      cooker->HidePlaceIndicator(m_iPlace);
    Reset();
    ClearPulse();
    break;
  }
}

void CItemNode::CookerWorking(float dt)
{
  CItemData& item = *m_pItemData;
  m_fWorkTimer += dt;
  item.FadeInEffects(dt);
  if (item.m_iCookStage == 2) {
    if (BurnCountdownHeld()) {
      // Takes back the time added above, so a frozen countdown stands still and later resumes from
      // the same value. The return also holds the pulse.
      m_fWorkTimer -= dt;
      return;
    }
    // Without an upgrade record the burn time is 0, and a cooked item burns on its next working
    // step unless the countdown is held.
    const float burnTime = m_pOwner->m_pcUpgrade ? m_pOwner->m_pcUpgrade->BurnTime : 0.0f;
    if (m_fWorkTimer >= burnTime)
      BurnOnCooker();
    StepPulse(dt);
  } else if (item.m_iCookStage == 0) {
    if (m_fWorkTimer >= WorkDuration()) {
      if (m_pOwner->GetLocationNr() == kRibsLocation && m_pOwner->m_szName == "RibsGrill")
        m_pOwner->AddKitchenCounter(1344, 0.5f);
      item.m_iCookStage = 2;
      item.m_eCondition = m_pOwner->m_iStage;
      for (SItemRecord& held : item.m_held)
        held.condition = m_pOwner->m_iStage;
      // Burning is timed from the moment of being cooked: with 5 seconds of cooking and a BurnTime
      // of 8, the item burns after 13 seconds on the place, not 8.
      m_fWorkTimer = 0.0f;
      if (ICookerPlaces* cooker = Cooker())
        cooker->UpdatePlace(this, 2);
      m_pOwner->SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, m_iPlace);
      ReportDishMade(*this);
    }
  }
  if (m_pOwner->GetLocationNr() == kSeafoodLocation)
    m_pOwner->AddKitchenCounter(1345, dt * 0.0008f);
}

bool CItemNode::BurnCountdownHeld() const { return m_pOwner->IsCookingFrozen(); }

void CItemNode::StepPulse(float dt)
{
  m_fPulsePhase += dt * kPulseSpeed;
  // The half-turn shift makes the pulse start at 0 when the phase is 0. At speed 6 it peaks at 2
  // after about 0.52 seconds and is back at 0 after about 1.05.
  m_fPulse = std::cos(m_fPulsePhase + std::numbers::pi_v<float>) + 1.0f;
}

void CItemNode::BurnOnCooker()
{
  CItemData& item = *m_pItemData;
  item.m_iCookStage = 3;
  // Idle keeps the cooker rule from calling CookerWorking again, so the burned item gathers no
  // more time.
  item.m_eNodeState = ITEM_NODE_IDLE;
  item.m_eCondition = ITEM_CONDITION_BURNED;
  for (SItemRecord& held : item.m_held)
    held.condition = ITEM_CONDITION_BURNED;
  m_fWorkTimer = 0.0f;
  if (ICookerPlaces* cooker = Cooker())
    cooker->UpdatePlace(this, 3);
  m_pOwner->SendApparatusEvent(EUserEventType::Burned, item.m_pOutputItem, m_iPlace);
  ClearPulse();
}

float CItemNode::WorkDuration() const
{
  // Read afresh on each cooking step, so a changed override or cooking time also applies to an
  // item already cooking.
  return m_pOwner->m_bDurationOverride ? m_pOwner->m_fDurationOverride : m_pOwner->GetCookingTime();
}

void CItemNode::CookerArrived()
{
  CItemData& item = *m_pItemData;
  if (ICookerPlaces* cooker = Cooker())
    cooker->ResomeCooker(m_iPlace);
  // A burned item goes back to idle, any other works on. m_fWorkTimer is left alone and does not
  // run during drag or flight, so an item lifted at 3 of 5 seconds still needs 2 more.
  if (item.m_iCookStage == 3) {
    item.m_eNodeState = ITEM_NODE_IDLE;
  } else {
    item.m_eNodeState = ITEM_NODE_WORKING;
    ClearPulse();
  }
  m_fFlightTimer = 0.0f;
  m_pOwner->OnItemArrived(m_iPlace);
  // Update skips this node from here on, until it is made active again.
  m_bActive = false;
  if (item.m_pSecondVisual)
    item.m_pSecondVisual->SetVisible(false);
  item.StopEffects();
  SendItemReturned();
  m_pOwner->PlaySound(m_iCookerLandingSound, true);
}

} // namespace Ovenfly
