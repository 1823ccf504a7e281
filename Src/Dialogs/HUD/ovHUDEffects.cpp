// The heads-up display's per-frame update, balance count-downs, particle
// effects and level timer.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovSpineDataArray.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

using Ulmara::MagicParticles::CEmitter;

// A count-down aims to run off its pending amount within this many seconds.
constexpr float kCountDownDuration = 0.5f;
// The most one update may take off; UpdateCountDown puts it back into maxStep when a count ends.
constexpr int kCountDownMaxStep = 100;

// A running effect is left to finish, so repeated spending or earning does not cut it short. A
// null emitter is skipped.
void RestartIfStopped(CEmitter* emitter)
{
  if (emitter && emitter->m_iState == CEmitter::kStopped)
    emitter->Restart();
}

bool HUDEffectsIsRunning(const CEmitter* emitter) { return emitter && emitter->m_iState != CEmitter::kStopped; }

} // namespace

void CHUD::Update(float dt)
{
  UpdateSlide(dt);
  UpdateCoinBar(dt);
  UpdateXP(dt);
  UpdateEffects(dt);
  // The balances are read from the save on every frame, so a count-down under way follows changes
  // made meanwhile.
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  UpdateCountDown(m_coinCountDown, dt, TextCoins, save ? save->coins : 0);
  UpdateCountDown(m_gemCountDown, dt, TextGems, save ? save->gems : 0);
  if (INotificationManager* notifications = Notifications())
    notifications->Update(dt);
}

void CHUD::UpdateEffects(float dt)
{
  for (CEmitter* emitter :
       {m_pCoinsGet, m_pGameCoinsUsed, m_pMenuCoinsUsed, m_pDiamondsUsed, m_pCoinsEarned, m_pDiamondsEarned})
    if (emitter)
      emitter->Update(dt);
  // Unlike the effects above, these advance only while running; a stopped one stays put until it
  // is restarted.
  for (SEffectElement* effect : m_occasionEffects)
    if (HUDEffectsIsRunning(effect->emitter))
      effect->emitter->Update(dt);
  UpdateFlightEffects(dt);
  if (m_pXPBar)
    m_pXPBar->Update(dt);
  UpdateStars(dt);
  if (m_pRestaurantInfoLayer && IsDialogOpen(EDialogID::RestaurantInfo))
    m_pRestaurantInfoLayer->Update(dt);
  if (m_pSlotMachineOverlay)
    m_pSlotMachineOverlay->Update(dt);
}

// Null both when no offer flight is set and when its object is not an effect, since dynamic_cast
// passes null through.
CEmitter* CHUD::SpecialOfferEmitter() const
{
  auto* effect = dynamic_cast<Ulmara::Layout::CEffectObject*>(m_pSpecialOfferFlight);
  return effect ? effect->GetEmitter() : nullptr;
}

// Advances at most one flight per frame. The upgrade flight comes before the info frame's, and the
// special offer's has its turn only when neither of those is running.
void CHUD::UpdateFlightEffects(float dt)
{
  CEmitter* advanced = nullptr;
  for (SEffectElement* slot : {m_pUpgradeFlight, m_pInfoFrameFlight})
    if (slot && HUDEffectsIsRunning(slot->emitter)) {
      advanced = slot->emitter;
      break;
    }
  const bool special = !advanced && m_pSpecialOfferOwner && m_pSpecialOfferOwner->IsFlightEffectActive();
  if (special)
    advanced = SpecialOfferEmitter();
  if (!advanced)
    return;
  advanced->Update(dt);
  // The XP bar counts on once the flight is nearly there.
  if (HUDEffectsIsRunning(advanced) && advanced->GetProgress() > 0.8f)
    ReleaseXPBar();
  // Tested after the update, so the owner hears of the end in the same frame. Clearing both
  // pointers afterwards keeps it from being told again.
  if (special && !HUDEffectsIsRunning(advanced)) {
    m_pSpecialOfferOwner->OnFlightEffectFinished();
    m_pSpecialOfferFlight = nullptr;
    m_pSpecialOfferOwner = nullptr;
  }
}

// Only the coins-used role has separate menu and in-game emitters, so menuPart matters for that
// role alone.
CEmitter* CHUD::GetEmitter(EHUDPart role, bool menuPart) const
{
  switch (role) {
  case Effect_CoinsGet:
    return m_pCoinsGet;
  case Effect_CoinsUsed:
    return menuPart ? m_pMenuCoinsUsed : m_pGameCoinsUsed;
  case Effect_DiamondsUsed:
    return m_pDiamondsUsed;
  case Effect_XP_Bar:
    return m_pXPBar;
  case Effect_CoinsEarned:
    return m_pCoinsEarned;
  case Effect_DiamondsEarned:
    return m_pDiamondsEarned;
  default:
    return nullptr;
  }
}

// Count-downs.

void CHUD::StartCountDown(SCountDown& countDown, int amount)
{
  // An amount added during a count joins what is still pending, and the rate is worked out anew
  // from the total. With 300 pending it is 300 / 0.5 = 600 a second, unless minRate is higher.
  countDown.pending += amount;
  countDown.active = true;
  countDown.rate = std::max(countDown.minRate, float(countDown.pending) / kCountDownDuration);
}

void CHUD::StartCoinCountDown(int amount) { StartCountDown(m_coinCountDown, amount); }

void CHUD::StartGemCountDown(int amount) { StartCountDown(m_gemCountDown, amount); }

// Shows the balance less what is pending, so the text climbs to a sum the save already holds. At
// rate 600 and dt 0.02 the step is 12: 300 pending becomes 288, and a balance of 1000 reads 712.
void CHUD::UpdateCountDown(SCountDown& countDown, float dt, ETextRole role, uint32_t balance)
{
  if (!countDown.active)
    return;
  float step = countDown.rate * dt;
  // At least 1, so that a low rate cannot stall the count when int() drops the fraction; at most
  // maxStep, so large amounts take longer than the planned duration.
  step = step <= 1.0f ? 1.0f : std::min(step, float(countDown.maxStep));
  countDown.pending -= int(step);
  // The last step may overshoot; setting pending to 0 makes the final text exactly the balance.
  if (countDown.pending < 1) {
    countDown.pending = 0;
    countDown.active = false;
    countDown.maxStep = kCountDownMaxStep;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%u", balance - uint32_t(countDown.pending));
  SetRoleText(role, text);
}

// Effects.

void CHUD::PlaySpendEffects(bool coins, bool gems)
{
  if (coins)
    RestartIfStopped(m_pMenuCoinsUsed);
  if (gems)
    RestartIfStopped(m_pDiamondsUsed);
}

void CHUD::PlayEarnEffects(bool coins, bool gems)
{
  if (coins)
    RestartIfStopped(m_pCoinsEarned);
  if (gems)
    RestartIfStopped(m_pDiamondsEarned);
}

// Both choices are reset first, so an occasion that is over leaves no old effect selected. Among
// elements with the same value the last one wins.
void CHUD::SelectOccasionEffect()
{
  const char* occasion = m_pGameData ? m_pGameData->GetFirstOccasionName() : nullptr;
  m_pOccasionEffect = m_pNoOccasionEffect = nullptr;
  for (SEffectElement* effect : m_occasionEffects) {
    const char* value = GetPropertyOccasion(effect->object);
    if (std::strcmp(value, "None") == 0)
      m_pNoOccasionEffect = effect;
    if (occasion && std::strcmp(value, occasion) == 0)
      m_pOccasionEffect = effect;
  }
}

// Restarts the effect even while it is running, unlike the spend and earn effects.
void CHUD::PlayOccasionEffect()
{
  SEffectElement* effect = GetOccasionEffect();
  if (effect && effect->emitter)
    effect->emitter->Restart();
}

// Puts the timer at the start of its animation; AdvanceTimer moves it on from there.
void CHUD::RewindTimer()
{
  Ulmara::CSpineAnimation* animation = m_pTimer ? m_pTimer->animation : nullptr;
  if (!animation) {
    Missing("Spine_Timer");
    return;
  }
  animation->ClearAnimation();
  animation->SetToSetupPose();
  animation->SetAnimation("animation_reverse", false, 0);
  // So small a step applies the first pose while leaving the time practically at the start.
  animation->Update(0.00001f);
}

void CHUD::AdvanceTimer(float dt)
{
  if (Ulmara::CSpineAnimation* animation = m_pTimer ? m_pTimer->animation : nullptr)
    animation->Update(dt);
}

// Gives 0 without a timer animation, so check before dividing by it.
float CHUD::GetLevelTimerDuration() const
{
  Ulmara::CSpineAnimation* animation = m_pTimer ? m_pTimer->animation : nullptr;
  return animation ? animation->GetAnimationDuration("animation_reverse") : 0.0f;
}

void CHUD::SetLevelTimerSpeed(float speed)
{
  m_fLevelTimerSpeed = speed;
  if (Ulmara::CSpineAnimation* animation = m_pTimer ? m_pTimer->animation : nullptr)
    animation->SetTimeScale(speed);
}

// A bought special offer's flight plays again; the XP bar counts on once it
// is nearly there, or at once when there is no flight to wait for.
void CHUD::RestartXPEffect()
{
  // With a flight, the release is left to UpdateFlightEffects.
  if (CEmitter* flight = SpecialOfferEmitter()) {
    flight->Restart();
    return;
  }
  ReleaseXPBar();
}

} // namespace Ovenfly
