// Breakdowns of an appliance: the breakdown delay, the broken look, the
// repair button and text, and the repairman's visit.
#include <algorithm>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovRepairman.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Save/ovSaveDataView.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::IObject;
using Ulmara::MagicParticles::CEmitter;

const Ulmara::RGBA kAffordableText{255, 255, 255, 255};
const Ulmara::RGBA kUnaffordableText{200, 0, 0, 255};
constexpr int kRepairmanCalledEvent = 7; // achievement game event

} // namespace

// One flag for all appliances, so the repairman's resources are requested once however many of
// them ask. ReleaseRepairmanResources clears it again, which keeps requests and releases in pairs.
bool CApparatus::s_bRepairmanResourcesHeld = false;

bool CApparatus::HasBreakdownParts() const
{
  return m_pcRepairButton && m_pcRepairText && m_pcRepairman && m_pcRepairman->m_bBound;
}

int CApparatus::GetRepairCost() const
{
  // A level without a repair cost stores -1; such a repair is free.
  return m_pcUpgrade ? std::max(0, m_pcUpgrade->RepairCostCoins) : 0;
}

// The normal time applies only while the appliance is armed or safe. In all other repair states,
// including the repairman's visit, BrokenTime is returned, even in automatic mode. Without an
// upgrade the result is 0.
float CApparatus::GetCookingTime() const
{
  if (m_iRepairState == REPAIR_ARMED || m_iRepairState == REPAIR_SAFE) {
    if (IsAutomaticModeOn())
      return GetAutomaticCookingTime();
    return m_pcUpgrade ? m_pcUpgrade->CookingTime : 0.0f;
  }
  return m_pcUpgrade ? m_pcUpgrade->BrokenTime : 0.0f;
}

void CApparatus::RefreshBreakdownEligibility()
{
  m_bMayBreakThisLevel =
      !m_bMayBreakThisLevel && m_pcGameData && m_pcGameData->IsBreakdownLevelRun() && m_bCanBreak && !IsBroken();
  if (IsAutomaticModeOn())
    StartWorking(true);
}

// Moves the repair state along, one step at most per update. Armed turns to broken when the delay
// is used up, called turns to repaired when the repairman starts his work, and repaired turns to
// safe when he leaves. The step from broken to called is not made here but by StartRepair.
void CApparatus::UpdateBreakdown(float dt)
{
  switch (m_iRepairState) {
  case REPAIR_ARMED:
    // Time counts while idle too, but the breakdown itself waits for work. With a delay of 30
    // seconds reached during a pause, the appliance breaks on the first update in which it is no
    // longer idle.
    m_fWorkedTime += dt;
    if (!m_bIdle && m_bMayBreakThisLevel && m_fWorkedTime >= m_fBreakDelay) {
      Break(true);
      if (m_pcGameData)
        m_pcGameData->SaveApparatusBroken(this, true);
    }
    break;
  case REPAIR_REPAIRMAN_CALLED:
    if (m_pcRepairman->m_iState == CRepairman::REPAIRING)
      m_iRepairState = REPAIR_REPAIRED;
    break;
  case REPAIR_REPAIRED:
    // Idle is accepted beside walking out, so the repair still ends if the walk is already over
    // when this update looks.
    if (m_pcRepairman->m_iState == CRepairman::WALKING_OUT || m_pcRepairman->m_iState == CRepairman::IDLE) {
      // Safe is not armed: no case above handles it, so the appliance does not break again until
      // something such as EndBreakdown arms it.
      m_iRepairState = REPAIR_SAFE;
      FinishRepairEffects();
    }
    break;
  default:
    break;
  }
}

// Puts the appliance into its broken state and look. With post false no event is sent, which
// allows the state to be set without announcing a new breakdown. Saving is left to the caller, as
// UpdateBreakdown does.
void CApparatus::Break(bool post)
{
  m_bMayBreakThisLevel = false;
  if (m_pcRepairText)
    m_pcRepairText->SetVisible(true);
  ForBreakdownEffects([](IObject* object, CEmitter* emitter) {
    switch (ApparatusStateFromString(GetPropertyApparatusState(object))) {
    case APPARATUS_STATE_BROKEN:
      // The ongoing broken effect gets loop mode 1 and the moment of breaking gets 0.
      // FinishRepairEffects stops both.
      object->SetVisible(true);
      emitter->SetLoopMode(1);
      emitter->Restart();
      break;
    case APPARATUS_STATE_GETS_BROKEN:
      object->SetVisible(true);
      emitter->SetLoopMode(0);
      emitter->Restart();
      break;
    default:
      break;
    }
  });
  // The state must be set before the refresh, because RefreshRepairButton returns early unless
  // IsBroken. The refresh may then change it to the unaffordable variant.
  m_iRepairState = REPAIR_BROKEN;
  RefreshRepairButton();
  if (post)
    SendApparatusEvent(EUserEventType::ApparatusBroke, "NoOutput", -1);
}

// Chooses between the two broken states by the coins at hand, then colours the text and sets the
// button to match. With a cost of 50, 49 coins are too few and 50 are enough; a free repair is
// affordable even with 0 coins. The choice holds for the moment of the call, so it needs repeating
// when the coins change.
void CApparatus::RefreshRepairButton()
{
  if (!m_pcRepairText || !m_pcRepairButton || !IsBroken())
    return;
  const SSaveDataView* save = m_pcGameData ? m_pcGameData->GetSaveView() : nullptr;
  const unsigned coins = save ? save->Coins() : 0;
  const bool unaffordable = m_pcUpgrade && coins < unsigned(GetRepairCost());
  m_iRepairState = unaffordable ? REPAIR_BROKEN_UNAFFORDABLE : REPAIR_BROKEN;
  m_pcRepairText->SetColorProperty(unaffordable ? kUnaffordableText : kAffordableText);
  m_pcRepairButton->SetState(unaffordable ? Disabled : Available);
}

// Only the press is taken here; paying and calling the repairman wait for OnPointerUp. True means
// the button took the press.
bool CApparatus::PressRepairButton(const Vector2& point)
{
  if (m_iRepairState == REPAIR_REPAIRED || !m_bEnabled || !m_pcRepairButton || !m_pcRepairButton->OnPointerDown(point))
    return false;
  ResetTakeMoneyOrder();
  return true;
}

// Returns true whenever the button took the release, even if StartRepair refused.
bool CApparatus::OnPointerUp(const Vector2& point, IItemNode* /*dragged*/)
{
  if (!m_pcRepairButton || !m_pcRepairButton->OnPointerUp(point))
    return false;
  // Only a repair that was paid for is reported.
  if (StartRepair())
    if (IServerManager* server = m_pcGameData ? m_pcGameData->GetServerManager() : nullptr)
      server->SendPurchaseItem(GetLocationNr(), "repair", GetName(), 0);
  ResetTakeMoneyOrder();
  return true;
}

// Accepts only the plain broken state. That excludes a repair found unaffordable at the last
// refresh, and also a second call, since the state moves on to the repairman below before anything
// else can ask again.
bool CApparatus::StartRepair()
{
  if (!m_bEnabled || m_iRepairState != REPAIR_BROKEN)
    return false;
  if (m_pcGameData) {
    m_pcGameData->SpendCoins(unsigned(GetRepairCost()), true);
  }
  m_iRepairState = REPAIR_REPAIRMAN_CALLED;
  // The repairman is told which appliance he serves before he starts.
  m_pcRepairman->m_pApparatus = this;
  m_pcRepairman->Start();
  if (m_pcRepairButton)
    m_pcRepairButton->SetState(Hidden, true);
  if (m_pcRepairText)
    m_pcRepairText->SetVisible(false);
  SendApparatusEvent(EUserEventType::CallRepairman, "NoOutput", -1);
  if (m_pcGameData) {
    if (IAchievementManager* achievements = m_pcGameData->GetAchievementsMan())
      achievements->OnGameEvent(kRepairmanCalledEvent);
    // The breakdown is saved as over once the repair is paid for, without waiting for the
    // repairman to finish.
    m_pcGameData->SaveApparatusBroken(this, false);
  }
  return true;
}

// Serves both the end of a visit and EndBreakdown. The broken effects are stopped but their
// objects are not hidden, while the fixed effect is shown and restarted with loop mode 0.
void CApparatus::FinishRepairEffects()
{
  ForBreakdownEffects([](IObject* object, CEmitter* emitter) {
    switch (ApparatusStateFromString(GetPropertyApparatusState(object))) {
    case APPARATUS_STATE_BROKEN:
    case APPARATUS_STATE_GETS_BROKEN:
      emitter->Stop();
      break;
    case APPARATUS_STATE_GETS_FIXED:
      object->SetVisible(true);
      emitter->SetLoopMode(0);
      emitter->Restart();
      break;
    default:
      break;
    }
  });
}

// Ends a breakdown without coins or a repairman. The appliance is armed again if it can break at
// all, but m_fWorkedTime is kept; clearing that is the task of ResetRepair.
void CApparatus::EndBreakdown()
{
  m_iRepairState = m_bCanBreak ? REPAIR_ARMED : REPAIR_SAFE;
  FinishRepairEffects();
  if (m_pcRepairButton)
    m_pcRepairButton->SetState(Hidden, true);
  if (m_pcRepairText)
    m_pcRepairText->SetVisible(false);
}

// Clears the worked time, the repairman, the text and the button, but leaves m_iRepairState as it
// is. A caller that also wants the breakdown gone has to set the state separately, for instance
// through EndBreakdown.
void CApparatus::ResetRepair()
{
  m_fWorkedTime = 0.0f;
  m_pcRepairman->Reset();
  if (m_pcRepairText) {
    m_pcRepairText->SetColorProperty(kAffordableText);
    m_pcRepairText->SetVisible(false);
  }
  if (m_pcRepairButton) {
    m_pcRepairButton->SetState(Hidden, true);
    m_pcRepairButton->StopEffects();
  }
}

void CApparatus::AcquireRepairmanResources()
{
  if (s_bRepairmanResourcesHeld || !m_pcRepairman->m_pBound)
    return;
  s_bRepairmanResourcesHeld = true;
  RequestObjectResource(m_pcRepairman->m_pBound);
}

void CApparatus::ReleaseRepairmanResources()
{
  if (!s_bRepairmanResourcesHeld || !m_pcRepairman->m_pBound)
    return;
  s_bRepairmanResourcesHeld = false;
  ReleaseObjectResource(m_pcRepairman->m_pBound, false, true);
}

} // namespace Ovenfly
