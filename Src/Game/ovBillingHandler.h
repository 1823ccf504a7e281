#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZarN/BillingImpl.h"

namespace Ovenfly {

// What the store wrappers need of the billing handler. Its completions come
// on platform threads and reach the game through the pending-call queue.
class IBillingHandler {
public:
  virtual ~IBillingHandler() = default;
  virtual void AddProduct(const std::string& productId, const std::string& defaultPrice, int coinTier, int gemTier,
                          int offerValue) = 0;
  virtual std::string GetProductPrice(const std::string& productId) = 0;
  virtual void Purchase(const std::string& productId) = 0;
  virtual void RequestListing() = 0;
  virtual bool IsReady() const = 0;
};

// The wallet client's waiting indicator, as a purchase shows and hides it.
class IPurchaseSpinner {
public:
  virtual ~IPurchaseSpinner() = default;
  virtual void ShowSpinner() = 0;
  virtual void HideSpinner() = 0;
};

// The game's side of store purchases: the fixed coin and gem packs and the
// products of backend offers, their listings and price texts, and purchases
// handed to the game data and fulfilled. Game thread only: the store layer
// hands its answers over to it.
class CBillingHandler : public Zarn::BillingImpl::HandlerInterface, public IBillingHandler {
public:
  struct SProduct {
    std::string productId;
    std::string defaultPrice;
    Zarn::BillingImpl::ListingRef listing;
    int coins = -1;
    int gems = -1;
    int reserved = -1;
    // 0 fixed pack, 1 loot-box offer, 2 other offer, 3 starter-pack offer.
    int kind = 0;
  };
  static constexpr int kFixedCount = 12;

  // The process's handler, never destroyed.
  static CBillingHandler& GetInstance();
  // Store wrappers own what their maker gives, so they get a link to the
  // process's handler.
  static std::unique_ptr<IBillingHandler> MakeStoreLink();

  CBillingHandler();

  // Becomes the store layer's handler, with answers run by the pending-call
  // queue, and asks for the listing there: the game data is initialised by
  // then.
  void Register();
  // The wallet client's indicator; the source answers null while there is
  // no game data, server manager or currency manager.
  void SetSpinnerSource(std::function<IPurchaseSpinner*()> source) { m_spinnerSource = std::move(source); }
  // Loot boxes and starter packs are the wallet server's to finish: each is
  // handed to the wallet, which confirms it here once the server has
  // credited it. The shell registers the wallet; unset, such a purchase
  // only waits for its confirmation.
  using WalletHandOver =
      std::function<void(const std::string& transactionId, int32_t coins, int32_t gems, int32_t kind)>;
  void SetWalletHandOver(WalletHandOver handOver) { m_walletHandOver = std::move(handOver); }

  // Tiers 1 to 5 and 7.
  void PurchaseCoins(int tier);
  void PurchaseGems(int tier);
  void Purchase(const std::string& productId) override;
  void AddProduct(const std::string& productId, const std::string& defaultPrice, int coins, int gems,
                  int kind) override;
  std::string GetProductPrice(const std::string& productId) override;
  // Of a fixed product, by index.
  std::string GetPrice(int index) const;
  void RequestListing() override;
  // The purchase's grant is written (or the wallet server credited a
  // purchase left to it): the store is told it is fulfilled.
  void ConfirmPurchase(const std::string& transactionId);
  // Whether a grant of the transaction was written in this or an earlier run.
  static bool IsCredited(const std::string& transactionId);
  // The store's paid purchases still open, left by a run that ended before
  // they were completed: those credited are completed, the others credited
  // as if the store handed them back. Needs the listing.
  void ResumeOpenPurchases();

  bool IsListingReceived() const { return m_bListingReceived; }
  bool IsListingAllowed() const { return m_bListingAllowed.load(); }
  bool IsReady() const override { return IsListingAllowed(); }
  const SProduct& GetFixedProduct(int index) const { return m_fixed[size_t(index)]; }
  const std::vector<SProduct>& GetAddedProducts() const { return m_added; }
  size_t GetPendingCount() const { return m_pending.size(); }

  // A listing with products resumes the open purchases.
  void OnListingReceived(const Zarn::BillingImpl::ListingRef* listings, int count) override;
  void OnPurchaseSucceeded(Zarn::BillingImpl::SPurchaseInfo purchase) override;
  void OnPurchaseDelivered(int value) override;
  void OnPurchaseFailed(const char* message) override;
  void OnPurchaseCancelled() override;

private:
  SProduct* Find(const std::string& productId);
  SProduct* FindPack(int tier, bool gems);
  void StartPurchase(SProduct product);
  void ApplyPrices();
  void HideSpinner();

  std::vector<SProduct> m_fixed;
  std::vector<SProduct> m_added;
  bool m_bListingReceived = false;
  std::atomic<bool> m_bListingAllowed{true};
  std::map<std::string, Zarn::BillingImpl::SPurchaseInfo> m_pending;
  std::function<IPurchaseSpinner*()> m_spinnerSource;
  WalletHandOver m_walletHandOver;
};

} // namespace Ovenfly
