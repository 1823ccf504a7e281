/*
 * Forwards the game's store calls to one billing handler, which a registered maker creates on
 * first use. Maker and handler are file-level variables without a lock, so the calls belong on one
 * thread. Each call fetches the handler again and does nothing, or answers empty or false, while
 * there is none.
 */
#include "Src/Game/ovStore.h"

#include "Platform/System/Log.h"
#include "Src/Game/ovBillingHandler.h"
#include "Src/Game/ovGameData.h"

#include <utility>

namespace Ovenfly {
namespace {

std::function<std::unique_ptr<IBillingHandler>()> g_billingMaker;
std::unique_ptr<IBillingHandler> g_billingHandler;

IBillingHandler* BillingHandler()
{
  // A maker that returned null is asked again on the next call.
  if (!g_billingHandler && g_billingMaker)
    g_billingHandler = g_billingMaker();
  // The notice is logged once per run, however often the store is called.
  static bool told = false;
  if (!g_billingHandler && !std::exchange(told, true))
    Platform::System::LogTagged("Store", "no billing handler; the store stays empty");
  return g_billingHandler.get();
}

} // namespace

void SetBillingHandlerMaker(std::function<std::unique_ptr<IBillingHandler>()> maker)
{
  g_billingHandler.reset();
  g_billingMaker = std::move(maker);
}

void AddStoreProduct(const std::string& productId, const std::string& defaultPrice, int coinTier, int gemTier,
                     int offerValue)
{
  if (IBillingHandler* billing = BillingHandler())
    billing->AddProduct(productId, defaultPrice, coinTier, gemTier, offerValue);
}

std::string GetProductPrice(const std::string& productId)
{
  IBillingHandler* billing = BillingHandler();
  return billing ? billing->GetProductPrice(productId) : std::string();
}

void PurchaseProduct(const std::string& productId)
{
  if (IBillingHandler* billing = BillingHandler())
    billing->Purchase(productId);
}

void RequestProductListing()
{
  if (IBillingHandler* billing = BillingHandler())
    billing->RequestListing();
}

bool IsStoreReady()
{
  // Checked first, so asking early does not yet create the handler.
  if (!g_pGameData || !g_pGameData->IsInitialised())
    return false;
  IBillingHandler* billing = BillingHandler();
  return billing && billing->IsReady();
}

} // namespace Ovenfly
