#include <gtest/gtest.h>

#include "Platform/Companion/CheckForUpdate.h"
#include "Platform/Companion/Facebook.h"
#include "Platform/Companion/Registry.h"
#include "Platform/Companion/Twitter.h"
#include "Platform/System/DataFolder.h"
#include "Src/Game/ovBillingHandler.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovPlatformResults.h"
#include "Src/Game/ovStore.h"
#include "Tests/Common/FatalCatcher.h"

#include <fstream>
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
  void TearDown() override { Ovenfly::SetBillingHandlerMaker(nullptr); }

  StoreCallLog m_log;
};

TEST_F(StoreWrappers, TheFirstCallMakesTheOneHandlerAndEveryCallIsForwarded)
{
  EXPECT_EQ(m_log.handlersMade, 0) << "made on first use only";
  Ovenfly::AddStoreProduct("coins.small", "0.99", 2, 0, 10);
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

TEST(PlatformResultsPoll, EachAnswerReachesItsHandlerOnceOnThePollingThread)
{
  const std::string folder = MakeTestDir("platform_results_poll") + "/";
  std::ofstream(folder + "companion-answers")
    << "facebook-login=success\nfacebook-user-id=77\ntwitter-result=followed\nupdate-available=yes\n"
       "offer=5 60 {}\noffer-values=7 8\npoints=coins 40 1\n";
  Platform::System::SetDataFolder(folder);
  ASSERT_TRUE(Platform::Companion::ActivateClass("OvenflyCSharp.Facebook"));
  ASSERT_TRUE(Platform::Companion::ActivateClass("OvenflyCSharp.Twitter"));
  ASSERT_TRUE(Platform::Companion::ActivateClass("adsystem.impl.Offers"));
  ASSERT_TRUE(Platform::Companion::ActivateClass("adsystem.impl.Points"));
  Platform::Companion::Facebook::Login();
  Platform::Companion::CheckForUpdate::Check();

  std::vector<std::string> heard;
  Ovenfly::SetPlatformResultHandlers({
    [&](int result) { heard.push_back("login " + std::to_string(result)); },
    [&](int result) { heard.push_back("follow " + std::to_string(result)); },
    [&](bool available) { heard.push_back(available ? "update" : "no update"); },
    [&](int id, int, int minutes, const std::string& json) {
      heard.push_back("offer " + std::to_string(id) + " " + std::to_string(minutes) + " " + json);
    },
    [&](int first, int second) { heard.push_back("values " + std::to_string(first) + " " + std::to_string(second)); },
    [&](const std::string& name, int amount, int currency) {
      heard.push_back("points " + name + " " + std::to_string(amount) + " " + std::to_string(currency));
      return true;
    },
  });
  Ovenfly::PollPlatformResults();
  Ovenfly::PollPlatformResults();
  const std::vector<std::string> expected = {"login 1",          "follow 2",  "update",
                                             "offer 5 60 {}",    "values 7 8", "points coins 40 1"};
  EXPECT_EQ(heard, expected);

  // Without handlers the answers are taken and dropped, not kept for later.
  Ovenfly::SetPlatformResultHandlers({});
  Platform::Companion::Facebook::Login();
  Ovenfly::PollPlatformResults();
  EXPECT_EQ(Platform::Companion::Facebook::TakeLoginResult(), Platform::Companion::Facebook::kNoLoginResult);
  Platform::System::SetDataFolder("");
}

} // namespace
