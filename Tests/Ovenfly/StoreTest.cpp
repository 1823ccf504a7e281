/*
 * Drives the free store functions of Ovenfly and reads back from a shared log what reached the
 * billing handler. The fixture registers a maker, the first store call runs it, and the handler
 * made there writes each forwarded call as one line of text. The last test has no maker, so the
 * same functions must end without a handler.
 */
#include <gtest/gtest.h>

#include "Src/Game/ovBillingHandler.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovStore.h"
#include "Tests/Common/FatalCatcher.h"

#include <memory>
#include <string>
#include <vector>

namespace {

struct StoreCallLog {
  int handlersMade = 0;
  std::vector<std::string> calls;
  bool ready = true;
};

class FakeStoreBilling : public Ovenfly::IBillingHandler {
public:
  explicit FakeStoreBilling(StoreCallLog& log) : m_log(log) {}
  void AddProduct(const std::string& id, const std::string& price, int coins, int gems, int offer) override
  {
    m_log.calls.push_back("add " + id + " " + price + " " + std::to_string(coins) + " " + std::to_string(gems) +
                          " " + std::to_string(offer));
  }
  std::string GetProductPrice(const std::string& id) override
  {
    m_log.calls.push_back("price " + id);
    return "1,99 EUR";
  }
  void Purchase(const std::string& id) override { m_log.calls.push_back("buy " + id); }
  void RequestListing() override { m_log.calls.push_back("listing"); }
  bool IsReady() const override { return m_log.ready; }

private:
  // A reference to the fixture's log, so the calls stay readable without access to the handler,
  // which the store side owns.
  StoreCallLog& m_log;
};

class StoreWrappers : public ::testing::Test {
protected:
  void SetUp() override
  {
    Ovenfly::SetBillingHandlerMaker([this] {
      ++m_log.handlersMade;
      return std::make_unique<FakeStoreBilling>(m_log);
    });
  }
  // The maker captures this fixture, so it must not stay registered after the test.
  void TearDown() override { Ovenfly::SetBillingHandlerMaker(nullptr); }

  StoreCallLog m_log;
};

TEST_F(StoreWrappers, TheFirstCallMakesTheOneHandlerAndEveryCallIsForwarded)
{
  EXPECT_EQ(m_log.handlersMade, 0) << "made on first use only";
  Ovenfly::AddStoreProduct("coins.small", "0.99", 2, 0, 10);
  // The price comes from the handler, not from the 0.99 given when the product was added.
  EXPECT_EQ(Ovenfly::GetProductPrice("coins.small"), "1,99 EUR");
  Ovenfly::PurchaseProduct("coins.small");
  Ovenfly::RequestProductListing();
  EXPECT_EQ(m_log.handlersMade, 1);
  const std::vector<std::string> expected = {"add coins.small 0.99 2 0 10", "price coins.small", "buy coins.small",
                                             "listing"};
  EXPECT_EQ(m_log.calls, expected);
}

TEST_F(StoreWrappers, TheStoreIsNotReadyBeforeTheGameData)
{
  // Readiness needs both parts: the log says ready here, so the missing game data alone must give
  // false.
  ASSERT_EQ(Ovenfly::g_pGameData, nullptr);
  EXPECT_FALSE(Ovenfly::IsStoreReady()) << "a ready handler is not enough";
}

TEST(StoreWithoutBilling, CallsDoNothingAndThePriceIsEmpty)
{
  Ovenfly::SetBillingHandlerMaker(nullptr);
  Ovenfly::AddStoreProduct("gems", "4.99", 0, 1, 0);
  Ovenfly::PurchaseProduct("gems");
  Ovenfly::RequestProductListing();
  EXPECT_EQ(Ovenfly::GetProductPrice("gems"), "");
  EXPECT_FALSE(Ovenfly::IsStoreReady());
}

} // namespace
