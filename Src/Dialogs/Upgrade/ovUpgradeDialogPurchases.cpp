// What the kitchen-upgrade dialog buys: upgrades (paid at once, completed
// once the new pictures have loaded), repairs, the cupcake kitchen and its
// refills, and the events it answers on the restaurant screen.
#include <algorithm>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Dialogs/Upgrade/ovApparatusRow.h"
#include "Src/Dialogs/Upgrade/ovIngredientRow.h"
#include "Src/Dialogs/Upgrade/ovSpecialOfferRow.h"
#include "Src/Dialogs/Upgrade/ovUpgradeDialog.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovUpgradesButton.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace {

// Index of the achievement that OnRepair advances by one for each paid repair.
constexpr int kRepairAchievement = 30;
// OnUpgrade plays the button's tick at this level even when the row can still go higher.
constexpr int kTopTickLevel = 3;

// Finds the slot for an item in a fixed table of 20. The whole table is searched for the index
// before a free slot (saveIndex -1) is taken: with slots 4, -1, 7 and index 7, a single pass
// accepting either would pick the second slot and leave two records for one item. A full table
// gives null. The slot is not claimed here; the caller does that by writing saveIndex.
template <class Entry>
Entry* EntryFor(Entry (&table)[20], int index)
{
  for (Entry& entry : table)
    if (entry.saveIndex == index)
      return &entry;
  for (Entry& entry : table)
    if (entry.saveIndex == -1)
      return &entry;
  return nullptr;
}

} // namespace

void CUpgradeDialog::OpenShopPrompt(const CRow* row)
{
  // The prompt reads which currency is short from the game data's hints,
  // coins first; without a row the caller has set them.
  if (row && m_pOwner) {
    // CanAfford is called for the hint it leaves, so its result is dropped. ~0u is the largest
    // unsigned amount, asked of the short currency, while the 0 keeps the other one out of the
    // question.
    if (!row->m_bCoinsFine)
      m_pOwner->CanAfford(~0u, 0);
    else
      m_pOwner->CanAfford(0, ~0u);
  }
  CDialogArg arg;
  arg.m_iDialogId = EDialogID::EnterShop;
  arg.m_bFlag = true;
  Post(int(EUserEventType::ShowDialog), &arg);
}

// Purchases run through here in two steps. PreUpgrade and PreUnlockItem take the payment and start
// loading pictures; UpdatePending then posts Upgrade or UnlockItem, which come back here to finish
// the job. Repairs and refills need only one event.
void CUpgradeDialog::OnEvent(const Ulmara::SEvent* event)
{
  if (!event || !OnLocationScreen())
    return;
  switch (EUserEventType(event->id)) {
  case EUserEventType::PreUpgrade: OnPreUpgrade(); break;
  case EUserEventType::Upgrade: OnUpgrade(); break;
  case EUserEventType::Repair: OnRepair(); break;
  case EUserEventType::PreUnlockItem: OnPreUnlock(); break;
  case EUserEventType::UnlockItem: OnUnlocked(); break;
  case EUserEventType::CupcakesRefill: OnRefill(); break;
  // A changed balance can change what the selected row may buy, so the details are refreshed.
  case EUserEventType::EarnedGems:
  case EUserEventType::CoinsAddedToBalance:
  case EUserEventType::CoinsRemovedFromBalance: RefreshDetails(); break;
  case EUserEventType::LanguageChanged:
    // The rows' names too: each was written into its button when shown.
    RefreshRowLooks();
    RefreshDetails();
    break;
  case EUserEventType::ApparatusSwitch: PlaySound(Sound_Kitchen_Upgrade_Selected); break;
  case EUserEventType::SpecialOfferEnded: {
    // The kind tag is checked before the static_cast, since args is only a base pointer. Missing
    // or foreign arguments give null and the event is ignored.
    const auto* arg = event->args && event->args->m_iKind == CObjectArg::kKind
                          ? static_cast<const CObjectArg*>(event->args)
                          : nullptr;
    auto* offer = dynamic_cast<CSpecialOfferRow*>(m_pSelected);
    // m_pObject carries no type, so the machine is converted to SSpecialOfferMachine first and to
    // void after. With several base classes, a pointer to another base of the same machine could
    // hold a different address and never match.
    if (arg && offer && static_cast<void*>(static_cast<SSpecialOfferMachine*>(offer->Machine())) == arg->m_pObject) {
      HideDetails();
      ShowDetail("Text_Offer_Ended", true);
    }
    break;
  }
  case EUserEventType::OfferTimeEnded: OnOfferTimeEnded(); break;
  case EUserEventType::ResolutionChanged: UpdateClipRect(); break;
  case EUserEventType::DialogClosed: {
    const auto* arg = event->args && event->args->m_iKind == CDialogArg::kKind
                          ? static_cast<const CDialogArg*>(event->args)
                          : nullptr;
    if (arg && arg->m_iDialogId == EDialogID::LootBoxIntro)
      OnLootBoxIntroClosed();
    break;
  }
  default: break;
  }
}

// The last discount offer ended: every price is whole again.
void CUpgradeDialog::OnOfferTimeEnded()
{
  // While another discount offer runs, the prices stay as they are. Without an offers manager the
  // reset goes ahead.
  IOffersManager* offers = m_pOwner->GetOffersMan();
  if (offers && offers->HasDiscountOffer())
    return;
  ShowDetail("OfferTimerPart", false, -1, -1);
  ILocationData* location = m_pOwner->GetLocationData();
  if (!location)
    return;
  for (IApparatus* apparatus : location->GetApparatusList())
    if (auto* appliance = dynamic_cast<CApparatus*>(apparatus))
      appliance->ClearDiscounts();
  // The upgrades are taken by reference, so the reset reaches the ingredient's own records. The
  // two price fields go to -1, which no real price can be.
  for (CIngredient* ingredient : location->GetIngredients())
    for (SIngredientUpgrade& upgrade : ingredient->m_upgrades) {
      upgrade.percentDiscount = upgrade.discountedGemPrice = false;
      upgrade.newCoinPrice = upgrade.discountedGems = -1;
      upgrade.discountPercent = 0;
    }
  // Refreshed after both loops, so that the panel and the rows read the restored prices.
  RefreshDetails();
  RefreshRowLooks();
}

// A machine bought from a loot box leaves the list of running offers.
void CUpgradeDialog::OnLootBoxIntroClosed()
{
  auto it = std::find_if(m_rows.begin(), m_rows.end(),
                         [](const auto& row) { return row->GetKind() == CRow::KIND_SPECIAL_OFFER; });
  if (it == m_rows.end())
    return;
  const int status = static_cast<CSpecialOfferRow&>(**it).GetStatus();
  if (status == SSaveData::OfferMinus1 || status == SSaveData::OfferMinus2)
    RemoveRow((*it)->GetName().c_str());
  RequestRestaurantResources();
  LoadRequestedResourcesNow();
  RefreshDetails();
  RefreshRowLooks();
}

// First half of an upgrade: raises the level, takes the payment and starts loading. OnUpgrade does
// the rest once UpdatePending finds the loader idle.
void CUpgradeDialog::OnPreUpgrade()
{
  CRow* row = m_pSelected;
  // A second click during loading would pay for another level and overwrite the amounts OnUpgrade
  // still has to report.
  if (!row || IsPurchasePending())
    return;
  if (!row->m_bCoinsFine || !row->m_bGemsFine) {
    OpenShopPrompt(row);
    return;
  }
  // Level, prices and XP are read before UpgradeToNextLevel, because afterwards the row stands at
  // its new level: going from 1 to 2, a later read could give the price of the step to 3. Negative
  // prices become 0, as -1 cast to unsigned would be 4294967295 coins.
  const int levelBefore = row->GetLevel();
  const int coins = std::max(0, row->GetCoinPrice(true));
  const int gems = std::max(0, row->GetGemPrice(true));
  const int xp = row->GetRewardXP();
  // An item that refuses the level (a bin has no upgrades, whatever its
  // records price) is neither paid for nor reported as bought.
  if (!row->UpgradeToNextLevel()) {
    Platform::System::LogTagged("Upgrades", "%s refused its next level; nothing was spent", row->GetName().c_str());
    RefreshDetails();
    return;
  }
  const char* type = row->GetKind() == CRow::KIND_INGREDIENT ? "ingredient" : "apparatus";
  if (IServerManager* server = m_pOwner->GetServerManager())
    server->SendPurchaseItem(LocationNr(), type, row->GetName().c_str(), levelBefore);
  m_bUpgradePending = true;
  // Kept in members because OnUpgrade runs later and passes these amounts to the achievements and
  // tasks.
  m_iLevelBefore = levelBefore;
  m_iCoinsSpent = coins;
  m_iGemsSpent = gems;
  m_iXPGained = xp;
  m_pOwner->SpendCoins(unsigned(m_iCoinsSpent), false);
  m_pOwner->SpendGems(unsigned(m_iGemsSpent), false);
  m_pOwner->AddXP(m_iXPGained, false);
  // Must follow the level change: the request picks the objects that show the items as they now
  // stand and skips those already requested.
  RequestRestaurantResources();
  LoadRequestedResourcesNow();
}

// Waits for the pictures of a paid upgrade or unlock. Until the loader is idle it changes nothing,
// so it can be called repeatedly.
void CUpgradeDialog::UpdatePending()
{
  if (!IsPurchasePending() || !IsResourceLoaderIdle())
    return;
  // The kind of purchase is copied before both flags are cleared, and they are cleared before
  // posting, so a handler sees no purchase pending.
  const bool upgrade = m_bUpgradePending;
  m_bUpgradePending = m_bUnlockPending = false;
  Post(int(upgrade ? EUserEventType::Upgrade : EUserEventType::UnlockItem));
  RefreshDetails();
}

// Writes the row's current level into the restaurant's save block, so the level must be raised
// before the call. Items marked m_bSkipSave get no record.
void CUpgradeDialog::StoreLevel(CRow& row)
{
  SLocationSave* block = Block();
  ILocationData* location = m_pOwner ? m_pOwner->GetLocationData() : nullptr;
  if (!block || !location)
    return;
  if (auto* apparatusRow = dynamic_cast<CApparatusRow*>(&row)) {
    const IApparatus* apparatus = apparatusRow->Apparatus();
    if (apparatus && !apparatus->m_bSkipSave) {
      const int index = location->GetApparatusIndex(row.GetName().c_str());
      if (SApparatusSave* entry = EntryFor(block->apparatus, index)) {
        // Read before saveIndex is overwritten. Only an apparatus without an earlier record needs
        // the active list rebuilt; a new level in an existing record does not.
        const bool fresh = entry->saveIndex == -1;
        entry->saveIndex = index;
        entry->level = row.GetLevel();
        if (fresh)
          location->RebuildActiveApparatusList();
      }
    }
  } else if (auto* ingredientRow = dynamic_cast<CIngredientRow*>(&row)) {
    const CIngredient* ingredient = ingredientRow->Ingredient();
    if (ingredient && !ingredient->m_bSkipSave) {
      const int index = location->GetIngredientIndex(row.GetName().c_str());
      if (SIngredientSave* entry = EntryFor(block->ingredients, index)) {
        entry->saveIndex = index;
        entry->level = row.GetLevel();
      }
    }
  }
  m_pOwner->SetSaveDirty();
}

// Second half of an upgrade. The level is already raised and paid for; here it is saved, reported
// and shown.
void CUpgradeDialog::OnUpgrade()
{
  CRow* row = m_pSelected;
  if (row && row->m_bCoinsFine && row->m_bGemsFine) {
    IHUD* hud = m_pOwner->GetHUD();
    if (hud)
      hud->StopXPBarEffect();
    m_pOwner->GetAchievementsMan()->OnUpgradeBought(m_iCoinsSpent, m_iXPGained);
    if (auto* loader = dynamic_cast<CLocationLoader*>(m_pOwner->GetRestaurantLoader()))
      loader->ComputeUpgradeTotals();
    StoreLevel(*row);
    if (row->GetKind() == CRow::KIND_APPARATUS)
      if (auto* level = dynamic_cast<IAppStateScreen*>(m_pOwner->m_pGameState))
        level->RevealApparatusUpgrade(row->GetName());
    // A row with five levels ticks at 3 and at 5, but not at 4.
    if ((row->IsMaxLevel() || row->GetLevel() == kTopTickLevel) && row->m_pButton)
      row->m_pButton->PlayTick();
    if (row->IsNew()) {
      row->SetNew(false);
      m_pOwner->SaveApparatusStates();
      m_pOwner->SaveIngredientUpgrades(true);
    }
    RefreshDetails();
    if (row->IsMaxLevel())
      PlaySound(Sound_Upgrade_Max_Level);
    row->MarkNewShown();
    RefreshRowLooks();
    CheckAllUpgraded();
    if (hud)
      hud->RestartXPEffect();
    if (ITasksManager* tasks = m_pOwner->GetTasksManager())
      tasks->OnItemUpgraded(row->GetName().c_str(), row->GetLevel(), m_iCoinsSpent, m_iGemsSpent, m_iXPGained,
                            nullptr);
    SetOffset(m_offset);
  }
  // Set even when the block above was skipped.
  m_bClosingDone1 = m_bClosingDone2 = true;
}

// Repairs cost coins only and wait for no pictures, so everything is finished in this one call.
void CUpgradeDialog::OnRepair()
{
  CRow* row = m_pSelected;
  if (!row || !row->NeedsRepair())
    return;
  if (!row->m_bCoinsFine) {
    OpenShopPrompt(row);
    return;
  }
  if (IServerManager* server = m_pOwner->GetServerManager())
    server->SendPurchaseItem(LocationNr(), "repair", row->GetName().c_str(), 0);
  m_pOwner->SpendCoins(unsigned(std::max(0, row->GetRepairCost())), true);
  // The repair is finished before UpdateApparatusSaveData, so that the saved state is the repaired
  // one.
  row->FinishRepair();
  SetClaim(int(EUserEventType::PreUpgrade), m_iClaimState);
  IAchievementManager* achievements = m_pOwner->GetAchievementsMan();
  achievements->AddProgress(kRepairAchievement, 1);
  achievements->SaveCounters();
  m_pOwner->UpdateApparatusSaveData(true);
  RefreshDetails();
  PlaySound(Sound_Apparatus_Fixed);
}

// Pays for the cupcake kitchen, opens it and saves it at once. Only the visible part waits for the
// pictures, in OnUnlocked.
void CUpgradeDialog::OnPreUnlock()
{
  CRow* row = m_pSelected;
  ILocationData* location = m_pOwner->GetLocationData();
  IApparatus* heap = location ? location->FindCupcakeHeap() : nullptr;
  if (!row || !row->CanBeBoughtOpen() || row->IsUnlocked() || !heap || IsPurchasePending())
    return;
  if (!row->m_bCoinsFine || !row->m_bGemsFine) {
    OpenShopPrompt(row);
    return;
  }
  CIngredient* ingredient = heap->GetBaseIngredient();
  if (IServerManager* server = m_pOwner->GetServerManager())
    server->SendPurchaseItem(LocationNr(), "ingredient", ingredient ? ingredient->GetName() : "", 0);
  m_pOwner->SpendCoins(unsigned(std::max(0, heap->m_iCupcakeUnlockCoins)), false);
  m_pOwner->SpendGems(unsigned(std::max(0, heap->m_iCupcakeUnlockGems)), false);
  if (ingredient && !ingredient->m_bAvailable)
    ingredient->m_bAcknowledged = true;
  if (auto* data = dynamic_cast<CLocationData*>(location))
    data->UnlockApparatus(heap);
  StoreLevel(*row);
  RequestRestaurantResources();
  LoadRequestedResourcesNow();
  // With this flag set, UpdatePending posts UnlockItem when the loader is idle.
  m_bUnlockPending = true;
}

// Payment and saving were done in OnPreUnlock; this only updates the display and announces the
// opened kitchen.
void CUpgradeDialog::OnUnlocked()
{
  CRow* row = m_pSelected;
  if (!row || !row->CanBeBoughtOpen())
    return;
  RefreshDetails();
  row->MarkNewShown();
  if (row->m_pButton) {
    row->m_pButton->SelectSet(0);
    RefreshRowLook(*row);
  }
  SetOffset(m_offset);
  Post(int(EUserEventType::UnlockCupcakesKitchen));
  PlaySound(Sound_Buy_Upgrade);
}

void CUpgradeDialog::OnRefill()
{
  auto* location = dynamic_cast<CLocationData*>(m_pOwner->GetLocationData());
  IApparatus* heap = location ? location->FindCupcakeHeap() : nullptr;
  CIngredient* ingredient = heap ? heap->GetBaseIngredient() : nullptr;
  if (!ingredient)
    return;
  const int before = heap->GetPortionCount();
  // The size of a refill depends on the ingredient's upgrade level, and there may be no record for
  // it.
  const SCupcakesRefill* refill = m_pOwner->FindCupcakesRefill(ingredient->GetUpgradeLevel());
  // A stand already holding a refill's worth (gifts may put more on it)
  // would be paid for and gain nothing, or even lose cupcakes.
  if (refill && before >= refill->refill) {
    Platform::System::LogTagged("Upgrades", "the cake stand holds %d of a refill's %d; not refilled", before,
                                refill->refill);
    return;
  }
  const int price = location->GetCupcakeRefillPrice();
  if (!m_pOwner->CanAfford(0, unsigned(std::max(0, price)))) {
    // No row is passed, because the CanAfford call just above has already set the hint for gems.
    OpenShopPrompt(nullptr);
    return;
  }
  if (IServerManager* server = m_pOwner->GetServerManager())
    server->SendPurchaseItem(LocationNr(), "cupcakesRefill", ingredient->GetName(), before);
  // The count is set, not added: with 3 cupcakes left and a refill of 10, the stand holds 10, not
  // 13.
  heap->SetCupcakeCounts(refill ? refill->refill : before);
  m_pOwner->SpendGems(unsigned(std::max(0, price)), true);
  // Read back from the stand, so the save holds the count it really has.
  if (SLocationSave* block = Block())
    block->cupcakes = heap->GetPortionCount();
  m_pOwner->SetSaveDirty();
  RefreshDetails();
  PlaySound(Sound_Buy_Upgrade);
  Post(int(EUserEventType::RefillCupcakesKitchen));
  // The refill button shows only for a bought stand that is empty, so a refill that puts cupcakes
  // on it hides the button.
  location->SetRefillButtonVisible(heap->m_bBought && heap->GetPortionCount() == 0);
}

} // namespace Ovenfly
