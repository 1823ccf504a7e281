/*
 * Keeps a running restaurant in step with the game: it resets appliances for a level, drives
 * decorations, applies queued refreshes and hands out customers' coins. Changes elsewhere set bits
 * in m_pendingRefreshes, and ApplyPendingChanges works through them in one pass, calling back into
 * the loader for saved states. Customer sounds and spines are requested and released as a set,
 * guarded by one flag on the restaurant and one on each type or customer; a language switch runs
 * through that same pair. An ingredient upgrade is bracketed by OnBeforeUpgrade and
 * OnAfterUpgrade, which look up the affected appliances among the active ones.
 */
#include <algorithm>

#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Particles/Particles.h"
#include "Platform/Spine/Animation.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLocationLoader.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

namespace PP = Platform::Particles;
using Ulmara::MagicParticles::CEmitter;

// Null when the scene node is not a customer's, so callers test the result before use.
ICustomerNode* AsCustomerNode(Ulmara::ISceneNode* node) { return dynamic_cast<ICustomerNode*>(node); }

// How often an appliance's resources hang on the ingredient: once for a dish
// maker with a dish of it, once per output for an ingredient maker.
int UsesOf(const IApparatus& apparatus, const CIngredient* ingredient)
{
  const std::vector<COutputItem*> outputs = apparatus.GetOutputs();
  // Also guards the front() call below, which needs at least one output.
  if (outputs.empty())
    return 0;
  // The first output decides the kind for the whole appliance. An ingredient listed twice among
  // the outputs counts 2 here.
  if (outputs.front()->m_eOutput == COutputItem::OUTPUT_INGREDIENT)
    return int(std::count(outputs.begin(), outputs.end(), ingredient));
  // Stops at the first match: three dishes that all contain the ingredient still count 1.
  for (COutputItem* output : outputs)
    if (const auto* dish = dynamic_cast<const CDish*>(output))
      for (const SItemRecord& component : dish->m_components)
        if (component.item == ingredient)
          return 1;
  return 0;
}

} // namespace

void CLocationData::ResetForLevel()
{
  for (IApparatus* apparatus : m_activeApparatus)
    apparatus->ResetAll();
  if (m_pGameData)
    m_pGameData->RestoreBrokenAppliances();
  // Running emitters are stopped, in their own state and in the particle library, before the
  // effects are played again.
  for (CIngredient* ingredient : m_ingredients) {
    for (Ulmara::Layout::IObject* object : ingredient->m_upgradeEffects)
      if (auto* effect = dynamic_cast<Ulmara::Layout::CEffectObject*>(object))
        if (CEmitter* emitter = effect->GetEmitter()) {
          emitter->m_iState = CEmitter::kStopped;
          PP::Magic_Stop(emitter->m_iHandle);
        }
    ingredient->PlayUpgradeEffects();
  }
  // The refill button is optional; where present, it shows only while the cupcake heap is empty.
  if (m_pRefillButton)
    m_pRefillButton->SetVisible(IsCupcakeHeapEmpty());
  SetApparatusEnabled(true, nullptr, 0);
}

void CLocationData::StartSpineDecorations()
{
  for (Ulmara::Layout::IObject* object : m_spineDecorations) {
    auto* spine = dynamic_cast<Ulmara::Layout::CSpineAnimObject*>(object);
    Ulmara::CSpineAnimation* animation = spine ? spine->GetAnimation() : nullptr;
    if (!animation)
      continue;
    animation->SetAnimation("animation", true, 0);
    // Stays 0 without "RandomStart". Otherwise it falls between 0 and 99 percent of the first
    // animation: a draw of 37 on a 2 second animation starts it at 0.74 seconds.
    float time = 0.0f;
    // Looping decorations do not start in step.
    if (object->GetBoolPropertyValue("RandomStart"))
      if (const Platform::Spine::Animation* first = animation->GetFirstAnimation())
        time = float(Random() % 100) * 0.01f * first->Duration();
    animation->Update(time);
  }
}

void CLocationData::StartEffectDecorations()
{
  for (Ulmara::Layout::IObject* object : m_effectDecorations) {
    auto* effect = dynamic_cast<Ulmara::Layout::CEffectObject*>(object);
    CEmitter* emitter = effect ? effect->GetEmitter() : nullptr;
    if (!emitter)
      continue;
    emitter->Restart();
    emitter->SetLoopMode(object->GetBoolPropertyValue("Loop") ? 1 : 0);
    if (object->GetBoolPropertyValue("RandomStart")) {
      // The library answers in milliseconds, while Update takes seconds.
      const float duration = float(PP::Magic_GetDuration(emitter->m_iHandle) * 0.001);
      // One tenth of the random offset, so that the ten updates below add up to it. With a 4000 ms
      // effect and a draw of 50, each step is 0.2 seconds and the effect starts 2 seconds in.
      const float step = float(Random() % 100) * 0.01f * duration * 0.1f;
      for (int i = 0; i < 10; ++i)
        emitter->Update(step);
    }
  }
}

void CLocationData::UpdateDecorations(float dt)
{
  for (const std::vector<Ulmara::Layout::IObject*>* list : {&m_effectDecorations, &m_spineDecorations})
    for (Ulmara::Layout::IObject* object : *list)
      object->Tick(dt);
}

void CLocationData::ArmItemEffects()
{
  for (IApparatus* apparatus : m_activeApparatus)
    apparatus->ArmItemEffects();
}

void CLocationData::ApplyPendingChanges()
{
  if (!m_pendingRefreshes)
    return;
  // Null without game data or when the loader is of another class; the restore steps are then
  // skipped and the rest still runs.
  auto* loader = m_pGameData ? dynamic_cast<CLocationLoader*>(m_pGameData->GetRestaurantLoader()) : nullptr;
  if ((m_pendingRefreshes & REFRESH_CUPCAKES) && loader)
    loader->RestoreIngredientStates();
  // Machines are attached before the appliance states are restored and the active list is rebuilt
  // below. REFRESH_AUTOMATIC alone stops after this step and the resource load.
  if (m_pendingRefreshes & (REFRESH_APPARATUS | REFRESH_AUTOMATIC))
    if (ISpecialOfferMachines* machines = m_pGameData ? m_pGameData->GetSpecialOfferMachines() : nullptr) {
      if (machines->GetMachines(GetLocationNr()).empty())
        machines->Load(GetLocationNr());
      // The list is fetched anew, since Load may just have filled it.
      for (SSpecialOfferMachine* machine : machines->GetMachines(GetLocationNr()))
        machine->AttachToApparatus();
    }
  if (m_pendingRefreshes & REFRESH_APPARATUS) {
    if (loader)
      loader->RestoreApparatusStates();
    RebuildActiveApparatusList();
    // Walks all appliances, not just the active ones, and applies to each bought one the level it
    // already has.
    for (IApparatus* apparatus : m_apparatus)
      if (apparatus->m_bBought)
        apparatus->SetUpgradeLevel(apparatus->GetUpgradeLevel(), true);
  }
  LoadRequestedResourcesNow();
  m_pendingRefreshes = 0;
}

// The answer depends on m_bAlternativesActive, so a type looked up before a language switch may be
// out of date after it.
SCustomerType* CLocationData::CustomerTypeOf(const CCustomer& customer) const
{
  SCustomerType* type = FindCustomerType(customer.m_sCharacterName.c_str());
  return m_bAlternativesActive ? GetAlternative(type) : type;
}

void CLocationData::SetLanguage(int language)
{
  const bool active = std::find(m_alternativeLanguages.begin(), m_alternativeLanguages.end(), language) !=
                      m_alternativeLanguages.end();
  // Switching between two languages on the same side, both with or both without alternatives,
  // reloads nothing.
  if (active == m_bAlternativesActive)
    return;
  // Must change before the request below, because CustomerTypeOf reads it to pick the types whose
  // sounds are loaded.
  m_bAlternativesActive = active;
  ReleaseCustomerResources();
  RequestCustomerResources();
  LoadRequestedResourcesNow();
  // Customers already on screen hold the type they were given earlier, so walking and standing
  // nodes alike are handed the new one.
  for (const std::vector<Ulmara::ISceneNode*>* nodes : {&m_moveNodes, &m_standNodes})
    for (Ulmara::ISceneNode* scene : *nodes) {
      ICustomerNode* node = AsCustomerNode(scene);
      SCustomerState* record = node ? node->GetCustomerRecord() : nullptr;
      if (record && record->m_pCustomer)
        node->SetCustomerType(CustomerTypeOf(*record->m_pCustomer));
    }
}

void CLocationData::RequestCustomerResources()
{
  // A repeated call first gives back the earlier set, so requests do not pile up.
  if (m_bCustomerResourcesRequested)
    ReleaseCustomerResources();
  m_bCustomerResourcesRequested = true;
  // Customers can share a type, so the type's own flag is checked before its sounds are requested.
  // The type must exist, as it is used unchecked.
  auto requestSounds = [this](const CCustomer& customer) {
    SCustomerType* type = CustomerTypeOf(customer);
    if (!type->resourcesRequested)
      type->RequestSoundResources();
  };
  for (const auto& customer : m_levelCustomers) {
    customer->RequestResources();
    requestSounds(*customer);
  }
  // Extra customers get only their type's sounds; RequestResources is not called for them.
  for (const auto& customer : m_extraCustomers)
    requestSounds(*customer);
}

void CLocationData::ReleaseCustomerResources()
{
  if (!m_bCustomerResourcesRequested)
    return;
  m_bCustomerResourcesRequested = false;
  // Goes by each type's flag rather than by the current customers, so it does not depend on which
  // language is active.
  for (SCustomerType* type : m_customerTypes) {
    if (!type->resourcesRequested)
      continue;
    type->resourcesRequested = false;
    for (Ulmara::Layout::IObject* sound : type->sounds)
      if (sound)
        ReleaseObjectResource(sound, true, false);
  }
  for (const auto& customer : m_levelCustomers) {
    if (!customer->m_bResourcesRequested)
      continue;
    customer->m_bResourcesRequested = false;
    if (customer->m_pSpine)
      ReleaseObjectResource(customer->m_pSpine, true, false);
  }
}

void CLocationData::OnBeforeUpgrade(CIngredient* ingredient, bool ownApparatus)
{
  if (!ingredient)
    return;
  ingredient->ReleaseUpgradeEffects();
  // Looked up even when ownApparatus is false, because the loop below has to leave this appliance
  // out.
  IApparatus* own = FindActiveApparatusByIngredient(ingredient);
  if (own && ownApparatus)
    own->ReleaseResources();
  for (IApparatus* apparatus : m_activeApparatus)
    if (apparatus != own)
      for (int n = UsesOf(*apparatus, ingredient); n > 0; --n)
        apparatus->ReleaseResources();
  m_dishBubble.ReleaseObjects();
  m_cupcakeBubble.ReleaseObjects();
}

void CLocationData::OnAfterUpgrade(CIngredient* ingredient, bool ownApparatus)
{
  if (!ingredient)
    return;
  ingredient->RequestUpgradeEffects();
  IApparatus* own = FindActiveApparatusByIngredient(ingredient);
  if (own && ownApparatus)
    own->AcquireResources();
  for (IApparatus* apparatus : m_activeApparatus)
    if (apparatus != own)
      for (int n = UsesOf(*apparatus, ingredient); n > 0; --n) {
        apparatus->ReleaseResources();
        apparatus->AcquireResources();
      }
  m_dishBubble.RequestObjects();
  m_cupcakeBubble.RequestObjects();
}

// The total is added as the caller gives it, not worked out from coins and tip.
void CLocationData::AddLevelEarnings(unsigned total, unsigned coins, unsigned tip, int experience)
{
  m_level.total += int(total);
  m_level.coins += int(coins);
  m_level.tips += int(tip);
  m_level.experience += experience;
}

// Returns the customer's record when coins were taken, or null with coins and tip left untouched.
void* CLocationData::TakeCustomerCoins(int place, unsigned& coins, unsigned& tip)
{
  SCustomerState* record = FindCustomerByPlace(place);
  // A table's coins are credited once, whether tapped or collected at the end.
  const int state = record ? record->m_iState : SCustomerState::STATE_IDLE;
  // A missing record reads as STATE_IDLE, which makes this false and keeps the test below from
  // touching a null record.
  const bool paid = state == SCustomerState::STATE_PAID || state == SCustomerState::STATE_PAID_WITH_TIP ||
                    state == SCustomerState::GONE_COINS_WAITING;
  if (!paid || record->m_bCoinsTaken)
    return nullptr;
  // Only a customer who has already gone turns idle here; the two paid states stay as they are,
  // and m_bCoinsTaken alone blocks a second payout.
  if (record->m_iState == SCustomerState::GONE_COINS_WAITING)
    record->m_iState = SCustomerState::STATE_IDLE;
  record->m_bCoinsTaken = true;
  coins = unsigned(record->m_iCoins);
  tip = unsigned(record->m_iTip);
  return record;
}

} // namespace Ovenfly
