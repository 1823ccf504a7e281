/*
 * Runs the billing layer against a local store that reads a JSON catalogue from the test's own
 * folder. Requests start on the test thread, and their answers are posted to a queue and reach the
 * handler only when the test calls RunNext, so the test thread stands in for the game thread. The
 * handler notes each call as text, which lets a test compare kind, argument and order at once.
 * Listings, store, poster and current handler live outside the fixture, so SetUp installs them and
 * TearDown resets them.
 */
#include "ZarN/BillingImpl.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Store/Catalogue.h"
#include "Platform/Store/LocalStore.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Languages.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tools/StoreCatalogueWriter.h"

namespace {

namespace Billing = Zarn::BillingImpl;
using Platform::Store::PurchaseOutcome;

// The game thread's queue of posted answers; the test thread plays the game
// thread.
class BillingAnswerQueue {
public:
  void Post(std::function<void()> call)
  {
    {
      // The lock covers only the push, so the woken thread does not run straight into a held
      // mutex.
      std::lock_guard hold(m_lock);
      m_calls.push_back(std::move(call));
    }
    m_posted.notify_one();
  }
  // Waits for the next posted answer and runs it here.
  void RunNext()
  {
    std::function<void()> call;
    {
      std::unique_lock hold(m_lock);
      // The condition also covers an answer posted before the wait began. There is no timeout, so
      // a test that expects an answer which is never posted hangs here.
      m_posted.wait(hold, [this] { return !m_calls.empty(); });
      call = std::move(m_calls.front());
      m_calls.pop_front();
    }
    // Runs after the lock is released, since an answer that posts another one would otherwise
    // deadlock on m_lock.
    call();
  }
  bool Empty()
  {
    std::lock_guard hold(m_lock);
    return m_calls.empty();
  }

private:
  // Guards m_calls, which the posting thread and the test thread share.
  std::mutex m_lock;
  std::condition_variable m_posted;
  std::deque<std::function<void()>> m_calls;
};

class RecordingBillingHandler : public Billing::HandlerInterface {
public:
  void OnListingReceived(const Billing::ListingRef* listings, int count) override
  {
    Note("listing " + std::to_string(count));
    // Copies the references, so the tests can use them after the call without relying on the
    // caller's array.
    received.assign(listings, listings + count);
  }
  void OnPurchaseSucceeded(Billing::SPurchaseInfo purchase) override
  {
    Note("succeeded " + purchase.productId);
    purchases.push_back(purchase);
  }
  void OnPurchaseFailed(const char* message) override { Note(std::string("failed ") + message); }
  void OnPurchaseCancelled() override { Note("cancelled"); }

  void Note(const std::string& call)
  {
    calls.push_back(call);
    // Once false it stays false, so one check at the end of a test covers every call before it.
    onGameThread = onGameThread && std::this_thread::get_id() == gameThread;
  }

  std::vector<std::string> calls;
  std::vector<Billing::ListingRef> received;
  std::vector<Billing::SPurchaseInfo> purchases;
  // Taken where the handler is constructed, which is the test thread.
  std::thread::id gameThread = std::this_thread::get_id();
  bool onGameThread = true;
};

class BillingLayer : public ::testing::Test {
protected:
  void SetUp() override
  {
    m_dir = MakeTestDir("billing_impl_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Platform::System::SetDataFolder(m_dir + "/data/");
    Platform::System::SetPreferredLanguages(std::vector<std::string>{"en-US"});
    m_catalogue = m_dir + "/catalogue.json";
    WriteCatalogue("$0.99");
    // Listings outlast a test, and the first one for a product is kept, so leftovers would hide
    // the prices written here.
    Billing::ForgetListings();
    Billing::SetStore(std::make_shared<Platform::Store::LocalStore>(m_catalogue, false));
    Billing::SetResultPoster([this](std::function<void()> call) { answers.Post(std::move(call)); });
    Billing::CurrentHandler = &handler;
  }
  void TearDown() override
  {
    // The store's worker finishes before the queue it posts to goes.
    Billing::SetStore(nullptr);
    Billing::SetResultPoster(nullptr);
    Billing::CurrentHandler = nullptr;
    Billing::ForgetListings();
    Platform::System::SetPreferredLanguages(std::nullopt);
    Platform::System::SetDataFolder("");
  }

  // Only the price of "ok" varies. Tests rewrite the file while the store is in use and expect the
  // next listing to read the new contents.
  void WriteCatalogue(const std::string& okPrice)
  {
    std::ofstream(m_catalogue) << Tools::WriteStoreCatalogue(
        {"US",
         "USD",
         {{"ok", okPrice, PurchaseOutcome::Succeed, ""},
          {"cancel", "$1.99", PurchaseOutcome::Cancel, ""},
          {"fail", "$2.99", PurchaseOutcome::Fail, "Failed with error code 0x80080300"},
          {"owned", "$3.99", PurchaseOutcome::AlreadyPurchased, ""},
          {"open", "Free", PurchaseOutcome::NotFulfilled, ""},
          {"unasked", "$5.99", PurchaseOutcome::Succeed, ""}}});
  }
  // Lists the products and runs the answer.
  void List(const std::vector<std::string>& ids)
  {
    Billing::RequestListing(ids);
    answers.RunNext();
  }

  BillingAnswerQueue answers;
  RecordingBillingHandler handler;
  std::string m_dir;
  std::string m_catalogue;
};

TEST_F(BillingLayer, AListingHoldsTheRequestedProductsTheStoreHasWithTheirCount)
{
  List({"open", "ok", "missing", "cancel"});
  // Four products are asked for and "missing" is not in the catalogue, so three come back.
  EXPECT_EQ(handler.calls, std::vector<std::string>{"listing 3"});
  EXPECT_TRUE(handler.onGameThread);
  std::vector<std::string> ids;
  for (const Billing::ListingRef& listing : handler.received)
    ids.push_back(Billing::GetListingProductId(listing));
  // The products arrive sorted by id, not in the order requested.
  EXPECT_EQ(ids, (std::vector<std::string>{"cancel", "ok", "open"}));
  EXPECT_EQ(Billing::GetListingPrice(Billing::FindListing("ok")), "USD 0.99");
  EXPECT_EQ(Billing::GetListingPrice(Billing::FindListing("open")), "Free") << "not a number: as listed";
  // This one is in the catalogue but was not requested, so it must not turn up.
  EXPECT_EQ(Billing::FindListing("unasked"), nullptr);
  EXPECT_EQ(Billing::FindListing("missing"), nullptr);
}

TEST_F(BillingLayer, PricesPassUnformattedBeforeAnyListing)
{
  // SetUp has forgotten all listings, so the text comes back as it is and not as "USD 0.99".
  EXPECT_EQ(Billing::FormatPrice("$0.99"), "$0.99");
  Billing::RequestListing({});
  EXPECT_TRUE(answers.Empty()) << "an empty request asks nothing";
}

TEST_F(BillingLayer, AListingKeepsEachProductsFirstListing)
{
  List({"ok"});
  const Billing::ListingRef first = Billing::FindListing("ok");
  WriteCatalogue("$7.00");
  List({"ok", "cancel"});
  EXPECT_EQ(Billing::FindListing("ok"), first);
  ASSERT_EQ(handler.received.size(), 2u);
  // Sorted by id, "cancel" is at 0 and "ok" at 1. It must be the very object from the first
  // listing, still with the old price although the catalogue now says $7.00.
  EXPECT_EQ(handler.received[1], first);
  EXPECT_EQ(Billing::GetListingPrice(first), "USD 0.99");
}

TEST_F(BillingLayer, AFailedListingIsReportedAsNothingFound)
{
  // Broken JSON makes the store's listing fail; the second case has no store at all. Both must
  // still post an answer, or RunNext would wait forever.
  std::ofstream(m_catalogue) << "{";
  List({"ok"});
  Billing::SetStore(nullptr);
  List({"ok"});
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"listing 0", "listing 0"}));
}

TEST_F(BillingLayer, PurchaseResultsReachTheHandlerOnTheGameThread)
{
  // Purchases start from a listing, so FindListing needs these products listed first.
  List({"ok", "cancel", "fail", "owned", "open"});
  handler.calls.clear();
  const struct {
    const char* id;
    const char* call;
  } cases[] = {
      {"ok", "succeeded ok"},
      {"cancel", "cancelled"},
      {"fail", "failed Failed with error code 0x80080300"},
      {"owned", "failed Already Purchased"},
      {"open", "succeeded open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // A refused purchase posts no answer, so the test has to stop here before RunNext waits for
    // one.
    ASSERT_TRUE(Billing::StartPurchase(Billing::FindListing(c.id)));
    answers.RunNext();
    EXPECT_EQ(handler.calls.back(), c.call);
  }
  EXPECT_TRUE(handler.onGameThread);
  // Only "ok" and "open" report success; the other three leave no purchase record.
  ASSERT_EQ(handler.purchases.size(), 2u);
  for (const Billing::SPurchaseInfo& purchase : handler.purchases) {
    EXPECT_TRUE(purchase.IsKnownProduct());
    EXPECT_EQ(purchase.GetTransactionIdText().front(), '{');
    EXPECT_NE(purchase.GetReceiptText().find(purchase.GetTransactionIdText()), std::string::npos);
  }
  // Both purchases stay open in the store until their fulfilment is reported.
  EXPECT_EQ(Platform::Store::LocalStore::ReadOpenPurchases().size(), 2u);

  // Fulfilment is queued before the next listing, so it is done when that
  // answers.
  for (const Billing::SPurchaseInfo& purchase : handler.purchases)
    Billing::ReportFulfillment(purchase);
  List({"ok"});
  EXPECT_TRUE(Platform::Store::LocalStore::ReadOpenPurchases().empty());
}

TEST_F(BillingLayer, APurchaseOfAProductNeverListedIsInvalid)
{
  EXPECT_FALSE(Billing::StartPurchase(nullptr));
  // A null listing and one with an empty product id are turned down at once, with nothing posted.
  EXPECT_FALSE(Billing::StartPurchase(std::make_shared<Platform::Store::ProductListing>()));
  // A hand-made listing does start a purchase, even though "unasked" was never requested; the
  // refusal comes later, through the answer.
  ASSERT_TRUE(Billing::StartPurchase(std::make_shared<Platform::Store::ProductListing>(
      Platform::Store::ProductListing{"unasked", "$5.99"})));
  answers.RunNext();
  EXPECT_EQ(handler.calls, std::vector<std::string>{"failed Invalid product"});
}

TEST_F(BillingLayer, AnswersArrivingWithoutAHandlerAreDropped)
{
  List({"ok"});
  handler.calls.clear();
  ASSERT_TRUE(Billing::StartPurchase(Billing::FindListing("ok")));
  // Cleared between the start and the answer, which shows that the handler is looked up when the
  // answer runs, not when the purchase starts.
  Billing::CurrentHandler = nullptr;
  answers.RunNext();
  EXPECT_TRUE(handler.calls.empty());

  {
    // Nothing in this block resets CurrentHandler; the handler's destruction at the closing brace
    // has to do it.
    RecordingBillingHandler passing;
    Billing::CurrentHandler = &passing;
  }
  EXPECT_EQ(Billing::CurrentHandler, nullptr) << "a handler going away is no longer current";
}

} // namespace
