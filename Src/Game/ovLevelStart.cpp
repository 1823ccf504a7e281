/*
 * Readies the customers and the clock for a level: resets records and nodes, adds the interior's
 * bonuses to the queue, derives the level time from that queue and fills the records with the
 * positions of their places. ComputeLevelTime reads the queue and the exit times that
 * ApplyInteriorBonuses changes, so it has to run after it.
 */
#include <cmath>

#include "Src/Game/ovCustomer.h"
#include "ZarN/ZMath.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

ICustomerNode* LevelStartAsCustomerNode(Ulmara::ISceneNode* node) { return dynamic_cast<ICustomerNode*>(node); }

} // namespace

void CLocationData::ResetCustomers()
{
  const size_t pairs = std::min(m_moveNodes.size(), m_customerStates.size());
  for (size_t i = 0; i < pairs; ++i) {
    SCustomerState* record = m_customerStates[i].get();
    record->Reset();
    if (ICustomerNode* node = LevelStartAsCustomerNode(m_moveNodes[i])) {
      node->Reset();
      node->SetCustomerRecord(record);
    }
  }
  for (Ulmara::ISceneNode* stand : m_standNodes)
    if (ICustomerNode* node = LevelStartAsCustomerNode(stand))
      node->Reset();
}

void CLocationData::ApplyInteriorBonuses()
{
  if (!m_pGameData || !m_pGameData->GetCurrentLocationSave())
    return;
  const SInteriorBonuses bonuses = m_interior.GetBonuses();
  // Only the difference from the customers already added is moved, so a repeated call adds none.
  // With a bonus of 3 and 1 already added, two more come from the front of the reserve, or fewer
  // if it runs out.
  for (int k = bonuses.extraCustomers - m_iExtraCustomersAdded; k > 0 && !m_extraCustomers.empty(); --k) {
    m_levelCustomers.push_back(std::move(m_extraCustomers.front()));
    m_extraCustomers.erase(m_extraCustomers.begin());
    ++m_iExtraCustomersAdded;
  }
  const int count = int(m_levelCustomers.size());
  m_level.customers = m_level.customersAtStart = count;
  if (IHUD* hud = m_pHUD ? m_pHUD : m_pGameData->GetHUD())
    hud->SetCustomersRemaining(count);

  // Each customer gets the whole part of the tip bonus, and the fraction becomes one extra coin
  // for the first few. A bonus of 1.25 over 10 customers gives ceil(2.5) = 3, so three customers
  // get 2 and seven get 1.
  float whole = 0.0f;
  const float fraction = std::modf(bonuses.tips, &whole);
  const int rounded = int(std::ceil(fraction * float(count)));
  for (int i = 0; i < count; ++i) {
    CCustomer& customer = *m_levelCustomers[size_t(i)];
    // These values are rebuilt from the base figures, so calling this again does not pile bonuses
    // up.
    customer.m_fMaxTip = customer.m_fBaseMaxTip + whole + (i < rounded ? 1.0f : 0.0f);
    customer.m_fExitTime = customer.m_fBaseExitTime + bonuses.exitTime;
    customer.m_fTipTime = customer.m_fBaseTipTime + bonuses.tipTime;
  }
}

void CLocationData::ComputeLevelTime()
{
  float arrival = 0.0f;
  float end = 0.0f;
  for (const auto& customer : m_levelCustomers) {
    // Wait delays add up along the queue, and the latest leaver sets the end. Delays 0, 5, 5 with
    // exit times 30, 10, 10 end at 30, 15 and 20, so the first customer decides.
    arrival += customer->m_fWaitDelay;
    end = std::max(end, arrival + customer->m_fExitTime);
  }
  // Twice the screen's width in scene units, for walking in and out.
  const float walk = std::ceil(4.0f * GetScreenAspect() + end);
  const float time = m_level.TimeMultiplier * walk + m_level.TimeInSeconds;
  m_level.levelTime = m_level.timeLeft = time;
  m_level.wholeSeconds = time > 0.0f ? Zarn::SaturatingCast<int>(std::ceil(time)) : 0;
  IHUD* hud = m_pHUD ? m_pHUD : (m_pGameData ? m_pGameData->GetHUD() : nullptr);
  // The speed stretches the timer over the level: a duration of 10 and a time of 200 give 0.05.
  // The test above keeps the division away from zero.
  if (hud && time > 0.0f)
    hud->SetLevelTimerSpeed(hud->GetLevelTimerDuration() / time);
}

void CLocationData::PlaceCustomers()
{
  // Emptied first because the nodes are added again below; otherwise a second call would list them
  // twice.
  for (const auto& renderer : m_customersRenderers)
    if (renderer)
      renderer->Clear();
  for (const auto& record : m_customerStates) {
    const int p = record->m_iPlace;
    record->m_positions[0] = GetCoinsSelectionZonePosition(p);
    record->m_positions[1] = GetBubblePlacePosition(p);
    record->m_positions[2] = GetCupcakeBubblePlacePosition(p);
    record->m_positions[3] = GetCharSelectionZoneSize(p);
    record->m_positions[5] = GetCharSelectionZonePosition(p);
    record->m_pDishBubble = &m_dishBubble;
    record->m_pCupcakeBubble = &m_cupcakeBubble;
    record->m_pGameData = m_pGameData;
    // A place outside 1 to kPlaceCount has no rectangle, so its record keeps the bounds it had.
    if (p >= 1 && p <= kPlaceCount) {
      const SPlaceRect& rect = m_placeRects[p - 1];
      record->m_bounds[0] = rect.minX;
      record->m_bounds[1] = rect.minY;
      record->m_bounds[2] = rect.maxX;
      record->m_bounds[3] = rect.maxY;
    }
    record->AllocateVisualTables();
  }
  for (Ulmara::ISceneNode* stand : m_standNodes)
    if (m_customersRenderers[0])
      m_customersRenderers[0]->Add(stand);
  for (Ulmara::ISceneNode* move : m_moveNodes) {
    if (m_customersRenderers[1])
      m_customersRenderers[1]->Add(move);
    if (ICustomerNode* node = LevelStartAsCustomerNode(move))
      node->Relayout();
  }
}

void CLocationData::ClearCustomerQueues()
{
  m_levelCustomers.clear();
  m_extraCustomers.clear();
}

void CLocationData::ReopenRequests()
{
  for (const auto& customer : m_levelCustomers) {
    for (SCustomerRequest& request : customer->m_requests)
      request.open = 1;
    customer->m_bRequestsOpen = true;
  }
}

} // namespace Ovenfly
