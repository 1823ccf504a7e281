/*
 * Routes application events into the restaurant's state and carries out the purchase of a special
 * offer. OnEvent switches on the event id, and a case that needs an argument does nothing when the
 * event brings none or one of another kind. A purchase has two halves joined by m_pPendingOffer:
 * OnSpecialOfferUnlock stores the machine and checks the gems, then UnlockSpecialOffer charges the
 * price, updates the dialogs and clears the pointer. If the gems fall short, the machine stays
 * stored while the shop is shown.
 */
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Render/ulSceneNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

constexpr int kCountedLocation = 32;

template <class Arg>
const Arg* ArgOf(const Ulmara::SEvent* event)
{
  // The kind tag is compared before the cast, since the base argument alone does not tell its
  // type. No argument or a foreign kind gives null.
  return event->args && event->args->m_iKind == Arg::kKind ? static_cast<const Arg*>(event->args) : nullptr;
}

void ShowDialog(Ulmara::CEventDispatcher* dispatcher, int dialog)
{
  // The argument lives on this stack frame, so a receiver must not keep its address after
  // ShowDialog returns.
  CDialogArg arg;
  arg.m_iDialogId = dialog;
  arg.m_bFlag = true;
  if (dispatcher)
    dispatcher->Send(int(EUserEventType::ShowDialog), &arg);
}

} // namespace

void CLocationData::OnEvent(const Ulmara::SEvent* event)
{
  switch (EUserEventType(event->id)) {
  case EUserEventType::RestartIncompletedLevel:
    MarkActiveRevealsSeen();
    break;
  case EUserEventType::UpgradeIngredient:
  case EUserEventType::PreUpgradeIngredient:
    if (const auto* arg = ArgOf<CUpgradeIngredientArg>(event)) {
      // Both ids carry the same argument type, so the id alone decides whether dependants let go
      // before the change or take hold again after it.
      if (event->id == int(EUserEventType::UpgradeIngredient))
        OnAfterUpgrade(arg->m_pIngredient, true);
      else
        OnBeforeUpgrade(arg->m_pIngredient, true);
    }
    break;
  case EUserEventType::NewApparatusUnlocked:
    if (const auto* arg = ArgOf<CObjectArg>(event)) {
      // The kind only proves that an object was sent. The sender must have stored it as an
      // IApparatus pointer for this cast to hold.
      if (const auto* apparatus = static_cast<const IApparatus*>(arg->m_pObject))
        OnAfterUpgrade(apparatus->GetBaseIngredient(), false);
      if (m_pGameData) {
        m_pGameData->SaveApparatusStates();
        m_pGameData->SaveIngredientUpgrades(false);
        m_pGameData->SetSaveDirty();
      }
    }
    break;
  case EUserEventType::PreNewApparatusUnlocked:
    if (const auto* arg = ArgOf<CObjectArg>(event))
      if (const auto* apparatus = static_cast<const IApparatus*>(arg->m_pObject))
        OnBeforeUpgrade(apparatus->GetBaseIngredient(), false);
    break;
  case EUserEventType::EarnedGems:
    if (m_pRefillPanel)
      m_pRefillPanel->RefreshTexts();
    break;
  case EUserEventType::StartLevel:
    OnStartLevel();
    break;
  case EUserEventType::ResolutionChanged:
    // Nodes that are not ICustomerNode are passed over.
    for (Ulmara::ISceneNode* move : m_moveNodes)
      if (auto* node = dynamic_cast<ICustomerNode*>(move))
        node->Relayout();
    break;
  case EUserEventType::LanguageChanged:
    // The customer types are switched only in application states from GameScreen to EnvUpgrades
    // and with save data present; the interior names are refreshed in every state.
    if (m_pGameData && m_pGameData->m_iCurrentAppStateKind >= GameScreen &&
        m_pGameData->m_iCurrentAppStateKind <= EnvUpgrades && m_pGameData->GetSaveData())
      SetLanguage(m_pGameData->GetSaveData()->language);
    m_interior.RefreshItemNames();
    break;
  case EUserEventType::SpecialOfferUnlock:
    if (const auto* arg = ArgOf<CObjectArg>(event))
      OnSpecialOfferUnlock(static_cast<SSpecialOfferMachine*>(arg->m_pObject));
    break;
  default:
    break;
  }
}

void CLocationData::OnStartLevel()
{
  if (GetLocationNr() == kCountedLocation)
    if (SLocationSave* block = m_pGameData->GetCurrentLocationSave()) {
      block->levelStatistic += 1.0f;
      m_pGameData->SetSaveDirty();
    }
  for (IApparatus* apparatus : GetActiveApparatus())
    apparatus->RefreshBreakdownEligibility();
  if (IsCupcakeHeapEmpty() && m_level.dispatcher)
    m_level.dispatcher->Send(int(EUserEventType::NoCupcakesLeft));
}

int CLocationData::SpecialOfferPrice(const SSpecialOfferMachine& machine) const
{
  // The save data holds one flag for each pair of location and machine type. Without save data the
  // first price applies.
  SSaveData* record = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  const bool second = record && record->GetSpecialMachineOfferFlag(machine.location, machine.typeId);
  return second ? machine.costGemsSecond : machine.costGems;
}

void CLocationData::OnSpecialOfferUnlock(SSpecialOfferMachine* machine)
{
  if (!machine || !m_pGameData)
    return;
  // Stored before the gems are checked, so that the purchase can still be completed through
  // UnlockSpecialOffer after the shop was opened.
  m_pPendingOffer = machine;
  // Short of gems, the shop opens on its gems tab.
  if (!m_pGameData->CanAfford(0, unsigned(SpecialOfferPrice(*machine)))) {
    ShowDialog(m_level.dispatcher, EDialogID::EnterShop);
    return;
  }
  if (IServerManager* server = m_pGameData->GetServerManager())
    server->SendPurchaseItem(GetLocationNr(), "automaticApparatus", machine->typeName.c_str(), 0);
  UnlockSpecialOffer();
}

void CLocationData::UnlockSpecialOffer()
{
  SSpecialOfferMachine* machine = m_pPendingOffer;
  // With nothing pending the call ends before any gems are spent, so a repeated call after a
  // completed purchase is harmless.
  if (!machine || !m_pGameData)
    return;
  m_pGameData->SpendGems(unsigned(SpecialOfferPrice(*machine)), false);
  m_pGameData->AddXP(machine->rewardXP, false);
  if (IHUD* hud = m_pHUD ? m_pHUD : m_pGameData->GetHUD()) {
    hud->StopXPBarEffect();
    hud->RestartXPEffect();
  }
  machine->Expire();

  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  // A non-null kitchen implies a non-null dialogs, which is why the later block tests kitchen
  // alone.
  auto* kitchen = dialogs ? dynamic_cast<IKitchenUpgradesDialog*>(dialogs->FindDialog(EDialogID::KitchenUpgrades)) : nullptr;
  if (dialogs && dialogs->HasOpenDialogs()) {
    // Only the topmost dialog decides here. With some other dialog on top, none is closed or
    // opened and no row is removed in this step.
    if (dialogs->IsTopDialog(EDialogID::SpecialOfferMachine)) {
      // The offer dialog closes once the XP star has reached the display.
      if (auto* offer = dynamic_cast<ISpecialOfferMachineDialog*>(dialogs->FindDialog(EDialogID::SpecialOfferMachine)))
        offer->CloseAfterUnlock();
      else
        dialogs->CloseDialog(EDialogID::SpecialOfferMachine, true);
      ShowDialog(m_level.dispatcher, EDialogID::KitchenUpgrades);
    } else if (dialogs->IsTopDialog(EDialogID::KitchenUpgrades) && kitchen) {
      kitchen->RemoveRow(machine->typeName.c_str());
    }
  }
  if (kitchen) {
    kitchen->RefreshRows();
    const std::string first = machine->apparatusNames.empty() ? std::string() : machine->apparatusNames.front();
    // An open dialog selects the row at once; otherwise the name is left with the dialog through
    // SetRowToSelect.
    if (dialogs->IsDialogOpen(EDialogID::KitchenUpgrades)) {
      if (ISpecialOfferMachines* machines = m_pGameData->GetSpecialOfferMachines()) {
        const std::vector<SSpecialOfferMachine*> own = machines->GetMachines(GetLocationNr());
        if (!own.empty())
          kitchen->RemoveRow(own.front()->typeName.c_str());
      }
      kitchen->SelectRow(first.c_str());
    } else {
      kitchen->SetRowToSelect(first.c_str());
    }
  }
  m_pGameData->SetSaveDirty();
  CStringArg unlocked(machine->typeName.c_str());
  if (m_level.dispatcher)
    m_level.dispatcher->Send(int(EUserEventType::SpecialOfferUnlocked), &unlocked);
  m_pGameData->SetSaveDirty();
  // Cleared last, because the machine is what marks a purchase as still to be completed.
  m_pPendingOffer = nullptr;
}

} // namespace Ovenfly
