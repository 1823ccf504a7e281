/*
 * Carries store purchases from the price listing to the fulfilment report. Register connects the
 * handler and queues the first listing request; until a listing with entries arrives, no purchase
 * starts. A successful purchase goes to the game data, which either settles it at once or defers
 * it. Deferred ones wait in m_pending until ConfirmPurchase, which reports them to the store only
 * after their credit is on record. Receipts kept as stored values let a later run finish what an
 * earlier one left open.
 */
#include "Src/Game/ovBillingHandler.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Game/ovPendingCalls.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"

#include <cstring>

namespace Ovenfly {
namespace {

namespace Billing = Zarn::BillingImpl;

constexpr int kBillingHandlerNoInternetMessage = 7;
constexpr int kTransactionFailedMessage = 20;
// OnPurchaseFailed compares its message with these exactly; on a match the spinner closes but the
// player gets no message.
constexpr const char* kSilentFailures[] = {"Failed with error code 0x80070525", "Failed with error code 0x80080300"};

// The coins and gems fields hold pack tiers, not amounts; -1 means the pack does not give that
// currency.
struct SFixedPack {
  const char* productId;
  const char* defaultPrice;
  int coins, gems;
};

constexpr SFixedPack kFixedPacks[CBillingHandler::kFixedCount] = {
    {"sr_1.000.000_coins_hd", "$99.99", 7, -1}, {"sr_100.000_coins_hd", "$19.99", 5, -1},
    {"sr_35.000_coins_hd", "$9.99", 4, -1},     {"sr_15.000_coins_hd", "$4.99", 3, -1},
    {"sr_8.000_coins_hd", "$2.99", 2, -1},      {"sr_2.500_coins_hd", "$0.99", 1, -1},
    {"sr_5.000_gems_hd", "$99.99", -1, 7},      {"sr_300_gems_hd", "$19.99", -1, 5},
    {"sr_125_gems_hd", "$9.99", -1, 4},         {"sr_60_gems_hd", "$4.99", -1, 3},
    {"sr_35_gems_hd", "$2.99", -1, 2},          {"sr_10_gems_hd", "$0.99", -1, 1},
};

// The record's price texts hold 31 bytes; a longer text is cut before a
// character that would not fit whole.
void CopyPriceText(char (&destination)[kPriceTextSize], const std::string& price)
{
  // A euro sign in bytes 29 to 31 shows the cut: length starts at 31, bytes 31 and 30 are
  // continuation bytes, so it steps back to 29 and the whole sign is dropped.
  size_t length = std::min(price.size(), size_t(kPriceTextSize - 1));
  while (length < price.size() && length > 0 && (uint8_t(price[length]) & 0xC0) == 0x80)
    --length;
  std::memcpy(destination, price.data(), length);
  destination[length] = '\0';
}

bool GameReady() { return g_pGameData && g_pGameData->IsInitialised(); }

void QueueMessage(int kind)
{
  if (g_pGameData)
    g_pGameData->QueueResultMessage(kind, 0, 0, 1, false, true);
}

// Holds no state and forwards to the single handler, so destroying a link leaves products and
// pending purchases untouched.
class CBillingHandlerLink final : public IBillingHandler {
public:
  void AddProduct(const std::string& productId, const std::string& defaultPrice, int coins, int gems,
                  int kind) override
  {
    CBillingHandler::GetInstance().AddProduct(productId, defaultPrice, coins, gems, kind);
  }
  std::string GetProductPrice(const std::string& productId) override
  {
    return CBillingHandler::GetInstance().GetProductPrice(productId);
  }
  void Purchase(const std::string& productId) override { CBillingHandler::GetInstance().Purchase(productId); }
  void RequestListing() override { CBillingHandler::GetInstance().RequestListing(); }
  bool IsReady() const override { return CBillingHandler::GetInstance().IsReady(); }
};

} // namespace

CBillingHandler& CBillingHandler::GetInstance()
{
  // Never deleted, so the pointer that Register hands to the billing layer stays valid until the
  // process ends.
  static CBillingHandler* instance = new CBillingHandler();
  return *instance;
}

std::unique_ptr<IBillingHandler> CBillingHandler::MakeStoreLink() { return std::make_unique<CBillingHandlerLink>(); }

CBillingHandler::CBillingHandler()
{
  for (const SFixedPack& pack : kFixedPacks)
    m_fixed.push_back({pack.productId, pack.defaultPrice, nullptr, pack.coins, pack.gems, -1, 0});
}

void CBillingHandler::Register()
{
  // The poster and the handler are in place before the first request is queued, so its answer
  // finds both.
  Billing::SetResultPoster(&QueuePendingCall);
  Billing::CurrentHandler = this;
  QueuePendingCall([this] { RequestListing(); });
}

// The pointer goes into a vector: AddProduct can move the added products, so do not keep it across
// that call.
CBillingHandler::SProduct* CBillingHandler::Find(const std::string& productId)
{
  for (std::vector<SProduct>* products : {&m_fixed, &m_added})
    for (SProduct& product : *products)
      if (product.productId == productId)
        return &product;
  return nullptr;
}

CBillingHandler::SProduct* CBillingHandler::FindPack(int tier, bool gems)
{
  // Without this check, tier -1 would match packs of the other currency: for coins it would find
  // the first gem pack. Tier 6 passes but is in no pack, so it gives null.
  if (tier < 1 || tier > 7)
    return nullptr;
  for (SProduct& product : m_fixed)
    if ((gems ? product.gems : product.coins) == tier)
      return &product;
  return nullptr;
}

void CBillingHandler::PurchaseCoins(int tier)
{
  if (SProduct* product = FindPack(tier, false))
    StartPurchase(*product);
}

void CBillingHandler::PurchaseGems(int tier)
{
  if (SProduct* product = FindPack(tier, true))
    StartPurchase(*product);
}

void CBillingHandler::Purchase(const std::string& productId)
{
  if (SProduct* product = Find(productId))
    StartPurchase(*product);
}

// Takes a copy, so the product stays valid even if the lists change while the spinner or the store
// flow is started.
void CBillingHandler::StartPurchase(SProduct product)
{
  if (!IsInternetAvailable()) {
    QueueMessage(kBillingHandlerNoInternetMessage);
    return;
  }
  // Returns before the spinner is shown, since nothing would follow to hide it.
  if (!m_bListingReceived)
    return;
  if (IPurchaseSpinner* spinner = m_spinnerSource ? m_spinnerSource() : nullptr)
    spinner->ShowSpinner();
  // A product the store did not list, or a flow that does not start, ends as a failed purchase,
  // which also hides the spinner again.
  if (!product.listing || !Billing::StartPurchase(product.listing))
    OnPurchaseFailed("ProductPurchase flow failed");
}

void CBillingHandler::AddProduct(const std::string& productId, const std::string& defaultPrice, int coins, int gems,
                                 int kind)
{
  // The first entry of an id wins; adding it again, or adding a fixed pack's id, changes neither
  // price nor amounts.
  if (!Find(productId))
    m_added.push_back({productId, defaultPrice, nullptr, coins, gems, -1, kind});
}

std::string CBillingHandler::GetPrice(int index) const
{
  // The index is the position in kFixedPacks and is not checked, so it must lie from 0 to
  // kFixedCount - 1.
  const SProduct& product = m_fixed[size_t(index)];
  const std::string listed = Billing::GetListingPrice(product.listing);
  return listed.empty() ? product.defaultPrice : listed;
}

std::string CBillingHandler::GetProductPrice(const std::string& productId)
{
  SProduct* product = Find(productId);
  if (product && product->listing) {
    const std::string listed = Billing::GetListingPrice(product->listing);
    if (!listed.empty())
      return listed;
  }
  // Without a listed price, the one ApplyPrices stored is used, then the default. An id that is
  // not registered can still have a stored price.
  const std::string stored = GetStoredValue(productId + "_Price");
  if (!stored.empty())
    return stored;
  return product ? product->defaultPrice : std::string();
}

void CBillingHandler::RequestListing()
{
  // The exchange takes the permission, so a second call returns until OnListingReceived gives it
  // back. Readiness is tested first so that a call made too early does not use it up.
  if (!GameReady() || m_bListingAllowed.exchange(false) == false)
    return;
  std::vector<std::string> ids;
  for (const std::vector<SProduct>* products : {&m_fixed, &m_added})
    for (const SProduct& product : *products)
      ids.push_back(product.productId);
  Billing::RequestListing(ids);
}

void CBillingHandler::OnListingReceived(const Billing::ListingRef* listings, int count)
{
  for (int i = 0; i < count; ++i) {
    SProduct* product = Find(Billing::GetListingProductId(listings[i]));
    // A product keeps the first listing it got; later answers only fill in products still without
    // one.
    if (product && !product->listing)
      product->listing = listings[i];
  }
  // An empty answer opens no purchases and changes no prices, but the permission below is still
  // given back, so the request can be repeated.
  if (count != 0) {
    m_bListingReceived = true;
    ApplyPrices();
    // Runs after the listings are attached and the prices written, because crediting an open
    // purchase looks its product up through the listing.
    ResumeOpenPurchases();
  }
  m_bListingAllowed.exchange(true);
  // Prices shown before the listing came (offer tiles and pop-ups) are
  // written again from it.
  if (Ulmara::CEventDispatcher* dispatcher = count != 0 && g_pGameData ? g_pGameData->GetDispatcher() : nullptr)
    dispatcher->Send(int(EUserEventType::RefreshPrices));
}

void CBillingHandler::ApplyPrices()
{
  if (SSaveData* record = g_pGameData ? g_pGameData->GetSaveData() : nullptr) {
    for (int i = 0; i < kFixedCount; ++i) {
      const std::string price = GetPrice(i);
      const SProduct& product = m_fixed[size_t(i)];
      // The tier is the index into the record: the pack with coins 7 writes coinPackPrices[7].
      if (product.coins != -1)
        CopyPriceText(record->coinPackPrices[product.coins], price);
      if (product.gems != -1)
        CopyPriceText(record->gemPackPrices[product.gems], price);
    }
  }
  // Added products have no field in the save record here, so their prices go to stored values and
  // are written even without a save.
  for (const SProduct& product : m_added) {
    const std::string listed = Billing::GetListingPrice(product.listing);
    SetStoredValue(product.productId + "_Price", listed.empty() ? product.defaultPrice : listed);
  }
}

void CBillingHandler::OnPurchaseSucceeded(Billing::SPurchaseInfo purchase)
{
  // Before Init the game data keeps the purchase and has it completed once
  // its grant is written.
  if (!purchase.IsKnownProduct() || !g_pGameData)
    return;
  const std::string transactionId = purchase.GetTransactionIdText();
  // Written before a quit let the store know: the store hands it back open,
  // and it is only completed, not credited again; one whose write is still
  // to come is completed after it.
  if (g_pGameData->HoldsPurchaseCredit(transactionId)) {
    if (!IsCredited(transactionId)) {
      m_pending[transactionId] = purchase;
      return;
    }
    Billing::ReportFulfillment(purchase);
    m_pending.erase(transactionId);
    RemoveStoredValue(transactionId);
    return;
  }
  // A purchase handed back without a receipt falls back to the one stored when it was deferred.
  const std::string receipt =
      purchase.GetReceiptText().empty() ? GetStoredValue(transactionId) : purchase.GetReceiptText();
  const SProduct* product = Find(Billing::GetListingProductId(Billing::FindListing(purchase.productId)));
  // Nothing is reported for an unknown product, so the purchase stays open at the store.
  if (!product)
    return;
  // The game data takes the kind as the status: fixed packs (0) are
  // credited by tier, other offers (2) by amount, and loot boxes and starter
  // packs (1, 3) are left to the wallet server.
  const bool deferred = g_pGameData->ProcessPurchaseResult(product->coins, product->gems, product->kind,
                                                           transactionId.c_str(), product->productId.c_str(),
                                                           receipt.c_str());
  if (deferred) {
    // Entered before the hand-over below, so a confirmation that comes back during that call
    // already finds it.
    m_pending[transactionId] = purchase;
    // ConfirmPurchase in a later run recognises the transaction by this stored text, so an empty
    // receipt is not written.
    if (!purchase.GetReceiptText().empty())
      SetStoredValue(transactionId, purchase.GetReceiptText());
    // Loot boxes and starter packs are the wallet server's to finish.
    if ((product->kind == 1 || product->kind == 3) && m_walletHandOver)
      m_walletHandOver(transactionId, product->coins, product->gems, product->kind);
    return;
  }
  // Not deferred: the game data is done with the purchase, so the store is told now and the stored
  // receipt is no longer needed.
  Billing::ReportFulfillment(purchase);
  RemoveStoredValue(transactionId);
}

bool CBillingHandler::IsCredited(const std::string& transactionId)
{
  return g_pGameData && g_pGameData->IsPurchaseCredited(transactionId);
}

void CBillingHandler::ResumeOpenPurchases()
{
  // Crediting needs initialised game data; a call before that leaves the purchases open at the
  // store.
  if (!GameReady())
    return;
  for (const Billing::SPurchaseInfo& purchase : Billing::GetOpenPurchases()) {
    // This run has it in hand already.
    if (m_pending.count(purchase.GetTransactionIdText()) != 0)
      continue;
    // Credited or not, it goes the way of a purchase the store hands back.
    if (purchase.IsKnownProduct())
      OnPurchaseSucceeded(purchase);
  }
}

void CBillingHandler::ConfirmPurchase(const std::string& transactionId)
{
  auto it = m_pending.find(transactionId);
  // Left pending by an earlier run: its receipt is still stored, and the
  // store fulfils by the transaction alone.
  const std::optional<Platform::Store::TransactionId> id = Platform::Store::TransactionId::FromText(transactionId);
  // A transaction this run does not hold needs both a readable id and a stored receipt; otherwise
  // nothing is reported.
  if (it == m_pending.end() && (!id || GetStoredValue(transactionId).empty()))
    return;
  // The store hears only once the record on disk marks the transaction, so
  // it is never credited again however the fulfilment ends; a write that
  // cannot be made now completes it later.
  if (!IsCredited(transactionId) && !(g_pGameData && g_pGameData->WritePurchaseCredit(transactionId)))
    return;
  if (it != m_pending.end()) {
    Billing::ReportFulfillment(it->second);
    m_pending.erase(it);
  } else {
    // The test above guarantees that id has a value on this path. The product id stays empty
    // because only the transaction is known.
    Billing::ReportFulfillment({"", GetStoredValue(transactionId), *id});
  }
  // Removed last, so a run that ends earlier still leaves the receipt for the next one.
  RemoveStoredValue(transactionId);
}

void CBillingHandler::HideSpinner()
{
  // Both the source and the spinner it returns may be missing; then there is nothing to hide.
  if (IPurchaseSpinner* spinner = m_spinnerSource ? m_spinnerSource() : nullptr)
    spinner->HideSpinner();
}

void CBillingHandler::OnPurchaseFailed(const char* message)
{
  // Comes before the silent check so that those failures close the spinner too.
  HideSpinner();
  for (const char* silent : kSilentFailures)
    if (message && std::strcmp(message, silent) == 0)
      return;
  QueueMessage(kTransactionFailedMessage);
}

void CBillingHandler::OnPurchaseCancelled() { HideSpinner(); }

void CBillingHandler::OnPurchaseDelivered(int value)
{
  // The busy indicator is cleared for any value, the spinner only for 0.
  SetBusyIndicator(false);
  if (value == 0)
    HideSpinner();
}

} // namespace Ovenfly
