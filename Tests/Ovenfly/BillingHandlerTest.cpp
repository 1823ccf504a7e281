// The game's purchase handler over the real store layer and local store.
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tests/Ovenfly/SavedRecords.h"

#include "Platform/Store/Catalogue.h"
#include "Platform/Store/LocalStore.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Languages.h"
#include "Src/Game/ovBillingHandler.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Game/ovPendingCalls.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Registry/ovGameParts.h"
#include "Src/Save/ovSaveData.h"
#include "Tools/StoreCatalogueWriter.h"
#include "ZarN/BillingImpl.h"

#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <set>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Ovenfly;
namespace Billing = Zarn::BillingImpl;
using Platform::Store::PurchaseOutcome;

// Counts calls and shows nothing; the two counters are never reset, so a test that runs several
// purchases compares them with the value noted before each one.
class CountingPurchaseSpinner : public IPurchaseSpinner {
public:
  void ShowSpinner() override { ++shown; }
  void HideSpinner() override { ++hidden; }
  int shown = 0;
  int hidden = 0;
};

// Notes what reaches the handler and on which thread.
class ObservedBillingHandler : public CBillingHandler {
public:
  // Each override notes its call before passing it to the base class, so the order in calls is the
  // order of arrival, and whatever the base handler does in response comes after the entry. A
  // listing that could not be read shows up here as "listing 0".
  void OnListingReceived(const Billing::ListingRef* listings, int count) override
  {
    Seen("listing " + std::to_string(count));
    CBillingHandler::OnListingReceived(listings, count);
  }
  void OnPurchaseSucceeded(Billing::SPurchaseInfo purchase) override
  {
    Seen("succeeded " + purchase.productId);
    // Kept apart from calls because the store makes a new id for each purchase; tests use it to
    // look up the receipt and to tell a purchase handed back from a new one.
    transactions.push_back(purchase.GetTransactionIdText());
    CBillingHandler::OnPurchaseSucceeded(purchase);
  }
  void OnPurchaseFailed(const char* message) override
  {
    Seen(std::string("failed ") + message);
    CBillingHandler::OnPurchaseFailed(message);
  }
  void OnPurchaseCancelled() override
  {
    Seen("cancelled");
    CBillingHandler::OnPurchaseCancelled();
  }
  void Seen(const std::string& call)
  {
    calls.push_back(call);
    // Latches: one call on another thread turns the flag false for good, so a single check at the
    // end of a test covers every call noted before it.
    onGameThread = onGameThread && std::this_thread::get_id() == gameThread;
  }
  std::vector<std::string> calls;
  std::vector<std::string> transactions;
  // Taken when the object is built, so the handler has to be created on the thread that runs the
  // deferred calls.
  std::thread::id gameThread = std::this_thread::get_id();
  bool onGameThread = true;
};

// Ten of the twelve fixed packs plus two offers. The outcomes are spread over the packs so that a
// test picks a result by picking a tier: coin tier 3 succeeds with 15000 coins, gem tier 7
// cancels, gem tier 5 fails, gem tier 4 is paid but not fulfilled, and coin tier 2 is already
// owned.
std::vector<Platform::Store::CatalogueProduct> FixedPackListings(const std::string& outcomeOfCoinTier3)
{
  // Two fixed packs (coin tier 1, gem tier 1) are not in the store.
  std::vector<Platform::Store::CatalogueProduct> products = {
      {"sr_1.000.000_coins_hd", "$99.99", PurchaseOutcome::Succeed, ""},
      {"sr_100.000_coins_hd", "$19.99", PurchaseOutcome::Succeed, ""},
      {"sr_35.000_coins_hd", "$9.99", PurchaseOutcome::Succeed, ""},
      {"sr_15.000_coins_hd", "$4.99", PurchaseOutcome::Succeed, ""},
      {"sr_8.000_coins_hd", "Free", PurchaseOutcome::AlreadyPurchased, ""},
      {"sr_5.000_gems_hd", "$99.99", PurchaseOutcome::Cancel, ""},
      {"sr_300_gems_hd", "$19.99", PurchaseOutcome::Fail, "Failed with error code 0x80070525"},
      {"sr_125_gems_hd", "$9.99", PurchaseOutcome::NotFulfilled, ""},
      {"sr_60_gems_hd", "$4.99", PurchaseOutcome::Succeed, ""},
      {"sr_35_gems_hd", "$2.99", PurchaseOutcome::Succeed, ""},
      {"offer.box", "$4.49", PurchaseOutcome::Succeed, ""},
      {"offer.coins", "$1.49", PurchaseOutcome::Succeed, ""},
  };
  if (outcomeOfCoinTier3 == "fail")
    products[3].outcome = PurchaseOutcome::Fail, products[3].message = "Busy";
  return products;
}

class BillingHandlerRun : public GameDataTest {
protected:
  // The catalogue file is written before the store is built on its path, and the store is set
  // before the handler exists, so a test can register at once.
  void SetUp() override
  {
    GameDataTest::SetUp();
    Platform::System::SetDataFolder(TestDir() + "/data/");
    Platform::System::SetPreferredLanguages(std::vector<std::string>{"en-US"});
    Platform::System::FixInternetConnectionProfile(
        Platform::System::ConnectionProfile{Platform::System::NetworkConnectivityLevel::InternetAccess});
    m_catalogue = TestDir() + "/store.json";
    WriteStoreFile(FixedPackListings(""));
    // Listings are held outside the handler, so those of an earlier test would otherwise still be
    // there; TearDown clears them again.
    Billing::ForgetListings();
    m_store = std::make_shared<Platform::Store::LocalStore>(m_catalogue, false);
    Billing::SetStore(m_store);
    handler = std::make_unique<ObservedBillingHandler>();
    // The handler asks for the spinner through this callback, which points into the fixture.
    // TearDown therefore destroys the handler while the spinner member still lives.
    handler->SetSpinnerSource([this]() -> IPurchaseSpinner* { return &spinner; });
  }
  // Both references to the store held here go first, then the calls still queued are run while the
  // handler they may name exists, and only then is the handler destroyed. The data folder stays
  // set until the base class has finished its own teardown.
  void TearDown() override
  {
    m_store.reset();
    Billing::SetStore(nullptr);
    RunDeferredCalls();
    handler.reset();
    Billing::SetResultPoster(nullptr);
    Billing::ForgetListings();
    Platform::System::UnfixInternetConnectionProfile();
    Platform::System::SetPreferredLanguages(std::nullopt);
    GameDataTest::TearDown();
    Platform::System::SetDataFolder("");
  }

  void WriteStoreFile(std::vector<Platform::Store::CatalogueProduct> products)
  {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    // The store reads the file again for each listing, so a test changes what the next listing
    // returns by writing here.
    std::ofstream(m_catalogue) << Tools::WriteStoreCatalogue({"US", "USD", std::move(products)});
  }
  // Brings the game up to the point where the first listing has arrived. Init comes before
  // Register because a listing asked for without initialised game data is dropped. Products a test
  // adds must be added before this call to be part of that listing.
  CGameData& Started()
  {
    CGameData& central = Make(true, AllParts());
    central.Init();
    handler->Register();
    Settle();
    return central;
  }
  // The store works in order on its own thread: once an operation asked
  // for after the queued calls ran is done, every answer before it has been
  // handed over, and the game thread's queue runs them.
  // Waits for the store's worker alone: what it answered is not handed over.
  void WaitForStore()
  {
    // The callback refers to this local promise, so the function must not return before the store
    // has answered; get() blocks until then.
    std::promise<void> done;
    m_store->LoadListingInformation([&done](Platform::Store::ListingInformation) { done.set_value(); });
    done.get_future().get();
  }
  // The first run of the queue lets waiting calls reach the store, the marker request waits until
  // the store has worked through them, and the second run delivers the answers. If an answer
  // itself asks the store for something, such as completing a purchase, that request is only
  // waited for by the next Settle, which is why some tests call it twice.
  void Settle()
  {
    RunDeferredCalls();
    std::promise<void> done;
    m_store->LoadListingInformation([&done](Platform::Store::ListingInformation) { done.set_value(); });
    done.get_future().get();
    RunDeferredCalls();
  }
  // Buys an offer product of the kind, one the game data leaves to the
  // wallet server; its transaction id text.
  std::string BuyLeftToTheWallet(int kind)
  {
    // Added before Started so that the listing asks for it. The -1 stands in the coin place and
    // the 3 in the gem place, which is how the wallet later receives them.
    handler->AddProduct("offer.box", "$5.00", -1, 3, kind);
    Started();
    handler->Purchase("offer.box");
    Settle();
    // An ASSERT cannot be used in a function that returns a value, so the check goes on after a
    // failure and the next line has to allow for an empty list.
    EXPECT_EQ(handler->transactions.size(), 1u);
    return handler->transactions.empty() ? std::string() : handler->transactions[0];
  }
  // Read through a static function and not through m_store, so it also works while no game data
  // exists. A purchase counts as open from payment until it is completed.
  size_t OpenPurchases() { return Platform::Store::LocalStore::ReadOpenPurchases().size(); }
  // The next run of the program on the records' folder, initialised, a
  // fresh store handler registered and its first answers taken. The
  // transactions seen are kept.
  void Restart(SavedRecords& records)
  {
    // A test may already have dropped the game to act out a kill, so there can be nothing to
    // release. Where there is, the managers go before the object that owns them.
    if (game)
      game->ReleaseManagers();
    game.reset();
    // Moved out before the old handler is replaced, so a test can compare ids from both sides of
    // the restart. The spinner counts and the store object carry over as well.
    std::vector<std::string> seen = std::move(handler->transactions);
    handler = std::make_unique<ObservedBillingHandler>();
    handler->SetSpinnerSource([this]() -> IPurchaseSpinner* { return &spinner; });
    handler->transactions = std::move(seen);
    game = std::make_unique<CGameData>(&dispatcher, nullptr, nullptr, Registry::WithRequiredParts(AllParts()));
    // The records and both save names have to be in place before CreateManagers, and Init must be
    // done before Register, or the first listing would be dropped.
    records.Bind(*game);
    game->m_saveDataName = kSaveDataName;
    game->m_tutorialsSaveDataName = kTutorialsSaveDataName;
    game->CreateManagers();
    game->Init();
    handler->Register();
    Settle();
  }
  // Coins granted since the count began: in the record and still to be shown.
  uint32_t CoinsCredited(const SavedRecords& records, uint32_t coinsBefore)
  {
    // A grant is either already in the record or still in a message of kind 0, so both are added.
    // With the record unchanged and one message of 15000 the result is 15000; a second grant of
    // the same pack would make it 30000.
    uint32_t credited = records.data->coins - coinsBefore;
    for (const SResultMessage& message : game->GetResultMessages())
      credited += uint32_t(message.kind == 0 ? message.coins : 0);
    return credited;
  }
  // The kinds in queue order, so a comparison checks both which messages are waiting and that
  // there are no others.
  std::vector<int> MessageKinds()
  {
    std::vector<int> kinds;
    for (const SResultMessage& message : game->GetResultMessages())
      kinds.push_back(message.kind);
    return kinds;
  }

  std::unique_ptr<ObservedBillingHandler> handler;
  CountingPurchaseSpinner spinner;
  std::string m_catalogue;
  std::shared_ptr<Platform::Store::LocalStore> m_store;
};

TEST_F(BillingHandlerRun, AListingTakesWhatTheStoreHoldsAndSpreadsThePrices)
{
  // Never registered, so its product ids are the built-in ones; the loop below checks that a
  // listing leaves ids and their order alone.
  CBillingHandler fresh;
  handler->AddProduct("offer.box", "$5.00", -1, 1, 1);
  handler->AddProduct("offer.gone", "$1.00", 500, -1, 2);
  // Tier 6 has a price slot but no pack, so its text must survive the listing unchanged.
  const std::string noPackPrice = data->coinPackPrices[6];
  Started();
  // Twelve fixed and two added products are asked for. The store has ten of the fixed ones and
  // "offer.box"; "offer.gone" is not in the file, and "offer.coins" is in it but was not asked
  // for, which leaves 11.
  EXPECT_EQ(handler->calls, std::vector<std::string>{"listing 11"}) << "10 fixed and 1 added of 14 asked";
  EXPECT_TRUE(handler->IsListingReceived());
  EXPECT_TRUE(handler->IsListingAllowed());
  EXPECT_TRUE(handler->onGameThread);
  for (int i = 0; i < CBillingHandler::kFixedCount; ++i)
    EXPECT_EQ(handler->GetFixedProduct(i).productId, fresh.GetFixedProduct(i).productId);
  // Index 5 is one of the fixed packs the store does not hold, so no listing is attached to it.
  EXPECT_EQ(handler->GetFixedProduct(5).listing, nullptr);

  // A "$99.99" in the file comes out as "USD 99.99", with the currency code in front, while "Free"
  // is passed through as it is. Tier 1 of both kinds is not in the store and keeps its default
  // "$0.99".
  const struct {
    int tier;
    const char* coins;
    const char* gems;
  } prices[] = {{7, "USD 99.99", "USD 99.99"}, {5, "USD 19.99", "USD 19.99"}, {2, "Free", "USD 2.99"},
                {1, "$0.99", "$0.99"}};
  for (const auto& p : prices) {
    SCOPED_TRACE(p.tier);
    EXPECT_STREQ(data->coinPackPrices[p.tier], p.coins);
    EXPECT_STREQ(data->gemPackPrices[p.tier], p.gems);
  }
  EXPECT_EQ(data->coinPackPrices[6], noPackPrice) << "no pack has tier 6";
  EXPECT_EQ(GetStoredValue("offer.box_Price"), "USD 4.49");
  // An added product the store does not know is stored too, with its default price.
  EXPECT_EQ(GetStoredValue("offer.gone_Price"), "$1.00");
  EXPECT_EQ(handler->GetProductPrice("offer.box"), "USD 4.49");
  EXPECT_EQ(handler->GetPrice(0), "USD 99.99");

  // A later listing keeps the first one of each product.
  std::vector<Platform::Store::CatalogueProduct> dearer = FixedPackListings("");
  // Every price is changed, so any value taken from the second listing would show in the checks
  // below.
  for (Platform::Store::CatalogueProduct& product : dearer)
    product.price = "$1000";
  WriteStoreFile(dearer);
  handler->RequestListing();
  Settle();
  EXPECT_EQ(handler->GetPrice(0), "USD 99.99");
  EXPECT_STREQ(data->coinPackPrices[7], "USD 99.99");
  EXPECT_EQ(GetStoredValue("offer.box_Price"), "USD 4.49");
}

// What a shop tile does on event 83: reads the offer product's price again.
struct PriceReader : Ulmara::IEventHandler {
  // Holds a plain reference, so the handler must outlive the reader.
  explicit PriceReader(CBillingHandler& billing) : handler(billing) {}
  void OnEvent(const Ulmara::SEvent* event) override
  {
    if (event && event->id == int(EUserEventType::RefreshPrices))
      shown.push_back(handler.GetProductPrice("offer.box"));
  }
  CBillingHandler& handler;
  std::vector<std::string> shown;
};

TEST_F(BillingHandlerRun, AListingHasThePricesShownBeforeItWrittenAgain)
{
  handler->AddProduct("offer.box", "$5.00", -1, 1, 1);
  CGameData& central = Make(true, AllParts());
  central.Init();
  PriceReader tile(*handler);
  {
    // The handler list is changed under the dispatcher's lock; the braces release it before the
    // listing is run.
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    central.GetDispatcher()->AddHandler(&tile, int(EUserEventType::RefreshPrices));
  }
  EXPECT_EQ(handler->GetProductPrice("offer.box"), "$5.00") << "before the listing";
  handler->Register();
  Settle();
  EXPECT_EQ(tile.shown, std::vector<std::string>{"USD 4.49"});

  // A file that cannot be parsed gives a listing of no products, and that must not send the
  // refresh event.
  std::ofstream(m_catalogue) << "{ broken";
  handler->RequestListing();
  Settle();
  EXPECT_EQ(tile.shown.size(), 1u) << "a failed listing changes no price";
  std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
  // The tile is a local variable, so it has to leave the dispatcher before the test ends, or the
  // dispatcher would keep a pointer to a destroyed object.
  central.GetDispatcher()->RemoveHandler(&tile);
}

TEST_F(BillingHandlerRun, ListingWaitsForTheGameDataAndRunsOneAtATime)
{
  // Walks through the states in turn: no game data, game data without Init, then initialised. In
  // the first two a request is dropped and not kept for later, so each stage has to ask again.
  handler->Register();
  RunDeferredCalls();
  handler->RequestListing();
  Settle();
  EXPECT_TRUE(handler->calls.empty()) << "no game data yet";

  CGameData& central = Make(true, AllParts());
  handler->RequestListing();
  Settle();
  EXPECT_TRUE(handler->calls.empty()) << "not initialised yet";

  central.Init();
  std::ofstream(m_catalogue) << "{ broken";
  handler->RequestListing();
  // The flag closes as soon as a request is out and opens again when its answer arrives, whether
  // or not that answer holds products.
  EXPECT_FALSE(handler->IsListingAllowed());
  // Made while the first request is still unanswered. Had it been queued, a second "listing 0"
  // would follow.
  handler->RequestListing();
  Settle();
  EXPECT_EQ(handler->calls, std::vector<std::string>{"listing 0"}) << "the second request was dropped";
  EXPECT_TRUE(handler->IsListingAllowed()) << "a failed listing allows the next";
  EXPECT_FALSE(handler->IsListingReceived());

  WriteStoreFile(FixedPackListings(""));
  handler->RequestListing();
  Settle();
  EXPECT_TRUE(handler->IsListingReceived());
  std::ofstream(m_catalogue) << "{ broken";
  handler->RequestListing();
  Settle();
  // Once a listing with products has arrived, the received flag stays set; the later empty result
  // is noted but does not clear it.
  EXPECT_EQ(handler->calls, (std::vector<std::string>{"listing 0", "listing 10", "listing 0"}));
  EXPECT_TRUE(handler->IsListingReceived()) << "an empty result leaves it as it was";
  EXPECT_TRUE(handler->IsListingAllowed());
}

TEST_F(BillingHandlerRun, AddedProductsKeepTheFirstAndPriceFromAnEarlierRun)
{
  // The price stored by an earlier run takes precedence over the default given to AddProduct, so
  // the shop shows "2,49 EUR" and not "$5.00" until a listing arrives. Nothing is registered in
  // this test, so all answers come without the store.
  SetStoredValue("offer.box_Price", "2,49 EUR");
  handler->AddProduct("offer.box", "$5.00", -1, 1, 1);
  // A repeated id is ignored as a whole: price, amounts and kind stay those of the first call. The
  // id of a fixed pack on the next line is refused too, so three different ids leave two added
  // products.
  handler->AddProduct("offer.box", "$9.00", 3, 3, 2);
  handler->AddProduct("sr_10_gems_hd", "$9.00", 3, 3, 2);
  handler->AddProduct("offer.coins", "$1.49", 300, -1, 2);
  ASSERT_EQ(handler->GetAddedProducts().size(), 2u);
  const CBillingHandler::SProduct& box = handler->GetAddedProducts()[0];
  EXPECT_EQ(box.defaultPrice, "$5.00");
  EXPECT_EQ(box.gems, 1);
  EXPECT_EQ(box.kind, 1);
  EXPECT_EQ(box.reserved, -1);
  EXPECT_EQ(handler->GetProductPrice("offer.box"), "2,49 EUR");
  EXPECT_EQ(handler->GetProductPrice("offer.coins"), "$1.49");
  EXPECT_EQ(handler->GetProductPrice("sr_10_gems_hd"), "$0.99");
  // An id that is neither fixed nor added gives an empty text.
  EXPECT_EQ(handler->GetProductPrice("unknown"), "");
}

TEST_F(BillingHandlerRun, ACreditedPurchaseIsFulfilledAtOnce)
{
  Started();
  handler->PurchaseCoins(3);
  // Delivers the success and credits the coins; completing the purchase is asked for while this
  // answer is handled, so the Settle further down waits for it.
  Settle();
  EXPECT_EQ(handler->calls.back(), "succeeded sr_15.000_coins_hd");
  ASSERT_EQ(MessageKinds(), std::vector<int>{0});
  EXPECT_EQ(game->GetResultMessages().front().coins, 15000);
  Settle();
  EXPECT_EQ(OpenPurchases(), 0u);
  // The receipt is stored under the transaction id and removed once the purchase is completed.
  EXPECT_EQ(GetStoredValue(handler->transactions.back()), "");
  EXPECT_EQ(handler->GetPendingCount(), 0u);
  EXPECT_EQ(spinner.shown, 1);
}

TEST_F(BillingHandlerRun, APaidButUnfulfilledPurchaseIsCreditedAndFulfilled)
{
  Started();
  // Gem tier 4 is the pack with the NotFulfilled outcome. It reaches the handler as an ordinary
  // success and must end the same way, credited once and no longer open.
  handler->PurchaseGems(4);
  Settle();
  Settle();
  EXPECT_EQ(handler->calls.back(), "succeeded sr_125_gems_hd");
  ASSERT_EQ(MessageKinds(), std::vector<int>{1});
  EXPECT_EQ(game->GetResultMessages().front().gems, 125);
  EXPECT_EQ(OpenPurchases(), 0u);
}

TEST_F(BillingHandlerRun, ADeferredPurchaseWaitsForItsConfirmation)
{
  const std::string transaction = BuyLeftToTheWallet(1);
  EXPECT_TRUE(MessageKinds().empty()) << "left to the wallet server";
  EXPECT_EQ(handler->GetPendingCount(), 1u);
  // The transaction id is the key, and the stored receipt text contains it as well.
  EXPECT_NE(GetStoredValue(transaction).find(transaction), std::string::npos) << "its receipt is kept";
  // Another round with the store shows that the purchase stays open by itself; only the
  // confirmation completes it.
  Settle();
  EXPECT_EQ(OpenPurchases(), 1u);

  handler->ConfirmPurchase("{00000000-0000-0000-0000-000000000000}");
  handler->ConfirmPurchase(transaction);
  Settle();
  EXPECT_EQ(OpenPurchases(), 0u);
  EXPECT_EQ(handler->GetPendingCount(), 0u);
  EXPECT_EQ(GetStoredValue(transaction), "");
  // A repeated confirmation finds neither a pending purchase nor a receipt and changes nothing.
  handler->ConfirmPurchase(transaction);
  Settle();
  EXPECT_EQ(OpenPurchases(), 0u);
}

TEST_F(BillingHandlerRun, APurchaseLeftToTheWalletIsHandedToTheRegisteredWalletAndOthersAreNot)
{
  struct SHandedOver {
    std::string transaction;
    int32_t coins, gems, kind;
  };
  std::vector<SHandedOver> handed;
  handler->SetWalletHandOver([&handed](const std::string& transaction, int32_t coins, int32_t gems, int32_t kind) {
    handed.push_back({transaction, coins, gems, kind});
  });
  // Added before the helper calls Started, so both offers are in the one listing this test
  // receives.
  handler->AddProduct("offer.coins", "$1.49", 300, -1, 2);
  const std::string transaction = BuyLeftToTheWallet(3);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].transaction, transaction);
  EXPECT_EQ(handed[0].coins, -1);
  EXPECT_EQ(handed[0].gems, 3);
  EXPECT_EQ(handed[0].kind, 3);
  EXPECT_EQ(handler->GetPendingCount(), 1u) << "it still waits for the wallet's confirmation";

  // Cleared so that the size check below counts the second purchase alone.
  handler->transactions.clear();
  handler->Purchase("offer.coins");
  Settle();
  EXPECT_EQ(handler->transactions.size(), 1u) << "the sale was bought";
  // An offer of kind 2 does not go to the wallet, so the list still holds just the first purchase,
  // of kind 3.
  EXPECT_EQ(handed.size(), 1u) << "the game data credits other offers itself";
}

TEST_F(BillingHandlerRun, ADeferredPurchaseIsConfirmedAfterARestart)
{
  const std::string transaction = BuyLeftToTheWallet(3);

  // A new handler has no pending purchase in memory, so the confirmation can only work from the
  // receipt stored by the first one.
  ObservedBillingHandler restarted;
  restarted.ConfirmPurchase(transaction);
  Settle();
  EXPECT_EQ(OpenPurchases(), 0u);
  EXPECT_EQ(GetStoredValue(transaction), "");
}

TEST_F(BillingHandlerRun, FailuresAndCancelsHideTheSpinner)
{
  Started();
  handler->calls.clear();
  // A tier of -1 means the row buys the other currency. A cancel and a failure reported by the
  // store leave no message, while an owned pack and a pack missing from the store each leave one
  // of kind 20.
  const struct {
    int gemTier, coinTier;
    const char* call;
    std::vector<int> messages;
  } cases[] = {
      {7, -1, "cancelled", {}},
      {5, -1, "failed Failed with error code 0x80070525", {}},
      {-1, 2, "failed Already Purchased", {20}},
      {1, -1, "failed ProductPurchase flow failed", {20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    // Emptied for each row, so the kinds compared below come from this purchase only.
    game->GetResultMessages().clear();
    const int hidden = spinner.hidden;
    if (c.gemTier > 0)
      handler->PurchaseGems(c.gemTier);
    else
      handler->PurchaseCoins(c.coinTier);
    Settle();
    EXPECT_EQ(handler->calls.back(), c.call);
    // Exactly one more than before: a purchase that ends badly must hide the spinner, and must not
    // hide it twice.
    EXPECT_EQ(spinner.hidden, hidden + 1);
    EXPECT_EQ(MessageKinds(), c.messages);
  }
  EXPECT_EQ(spinner.shown, 4);
  EXPECT_TRUE(handler->onGameThread);
}

TEST_F(BillingHandlerRun, PurchasesThatCannotStartAskTheStoreNothing)
{
  CGameData& central = Make(true, AllParts());
  central.Init();
  // Init has run but no listing has arrived, so the purchase must stop before the spinner is
  // shown.
  handler->PurchaseCoins(7);
  EXPECT_EQ(spinner.shown, 0) << "before any listing";
  handler->Register();
  Settle();
  handler->calls.clear();
  // No pack has tier 6 or tier 0. This differs from tier 1, which is a known pack the store lacks,
  // so a purchase of it does start and then fails.
  handler->PurchaseCoins(6);
  handler->PurchaseGems(6);
  handler->PurchaseGems(0);
  handler->Purchase("unknown");
  // No profile at all means no connection, so a pack that could be bought a moment ago is now
  // turned down.
  Platform::System::FixInternetConnectionProfile(std::nullopt);
  handler->PurchaseCoins(7);
  Settle();
  EXPECT_EQ(spinner.shown, 0);
  EXPECT_TRUE(handler->calls.empty());
  // Six attempts in all leave a single message, of kind 7.
  EXPECT_EQ(MessageKinds(), std::vector<int>{7});
}

TEST_F(BillingHandlerRun, APurchaseBeforeInitIsCompletedOnlyOnceItsGrantIsWritten)
{
  SavedRecords records(Platform::System::GetDataFolder());
  Started(); // an earlier start received the listing
  game->ReleaseManagers();
  game.reset();
  // The new game data gets its managers but not Init, so a purchase can be answered before the
  // game is able to credit it.
  game = std::make_unique<CGameData>(&dispatcher, nullptr, nullptr, Registry::WithRequiredParts(AllParts()));
  records.Bind(*game);
  game->m_saveDataName = kSaveDataName;
  game->m_tutorialsSaveDataName = kTutorialsSaveDataName;
  game->CreateManagers();
  handler->Register(); // the old game data took the store's handler with it
  const uint32_t coinsBefore = records.data->coins;

  handler->PurchaseCoins(3);
  Settle();
  EXPECT_EQ(handler->calls.back(), "succeeded sr_15.000_coins_hd");
  // The handler has heard of the success, but the grant is held back, so the store must not be
  // told yet.
  EXPECT_TRUE(game->IsPurchasePending());
  Settle();
  EXPECT_EQ(OpenPurchases(), 1u) << "a quit now must find it again";

  game->Init();
  // The held purchase is credited in an update after Init, not by Init itself being called.
  game->Update(0.1f);
  ASSERT_EQ(MessageKinds(), std::vector<int>{0});
  // The grant is written at once; the store hears once the write is done.
  records.module->WaitUntilIdle();
  // The write runs apart from the game thread and its end is acted on in an update, so waits and
  // updates alternate here before the store is asked.
  game->Update(0.1f);
  records.module->WaitUntilIdle();
  game->Update(0.1f);
  Settle();
  EXPECT_EQ(OpenPurchases(), 0u);
  EXPECT_EQ(handler->GetPendingCount(), 0u);
  EXPECT_EQ(game->GetUnsavedPurchaseCount(), 0u);

  game->ReleaseManagers();
  game.reset();
  records.Open(true);
  const SResultMessageSave& entry = records.data->ResultMessage(0);
  // The grant may be in the record's coins or still in the first message slot, where state 1 marks
  // it as waiting. Either 0 + 15000 or 15000 + 0 passes; a lost grant gives 0.
  EXPECT_EQ(records.data->coins - coinsBefore + uint32_t(entry.state == 1 ? entry.coins : 0), 15000u)
      << "the next run has the grant";
}

// The program killed after the store's answer and before any autosave: the
// pack is on disk, the store still holds the purchase open, and the next
// start completes it without a second grant.
TEST_F(BillingHandlerRun, APaidPackIsOnDiskBeforeTheStoreHearsAndAReplayAfterAKillIsNotCreditedTwice)
{
  SavedRecords records(Platform::System::GetDataFolder());
  Started(); // an earlier start received the listing
  // Started sets up game data without these records; the restart binds them, so that the grant is
  // written to disk.
  Restart(records);
  const uint32_t coinsBefore = records.data->coins;

  handler->PurchaseCoins(3);
  Settle();
  ASSERT_EQ(handler->calls.back(), "succeeded sr_15.000_coins_hd");
  const std::string transaction = handler->transactions.back();
  Settle();
  EXPECT_EQ(OpenPurchases(), 1u) << "the store waits for the grant's write";

  // Killed: no autosave, no save at the end.
  game->ReleaseManagers();
  game.reset();
  records.Open(true);
  // Read back after Open, so this shows what was written and not what the released game held in
  // memory.
  const SResultMessageSave& entry = records.data->ResultMessage(0);
  EXPECT_EQ(entry.state, 1);
  EXPECT_EQ(entry.coins, 15000);

  // Restart keeps the ids seen so far, so they are cleared to leave only what the store hands back
  // at the next start.
  handler->transactions.clear();
  Restart(records);
  game->Update(0.1f);
  Settle();
  EXPECT_EQ(handler->transactions, std::vector<std::string>{transaction}) << "handed back once, at start";
  EXPECT_EQ(OpenPurchases(), 0u);
  EXPECT_EQ(CoinsCredited(records, coinsBefore), 15000u) << "granted once";
}

// Killed the moment the store had the purchase paid, before the game heard
// of it; and killed the moment the record holding the grant was written,
// with nothing written after it reaching the disk. Either way the next start
// grants the pack once and completes the purchase, and a later purchase of
// the pack is a new one.
TEST_F(BillingHandlerRun, AKillAtAnyPointOfAPurchaseLeavesOneGrantAndTheNextStartCompletesIt)
{
  for (const bool heard : {false, true}) {
    SCOPED_TRACE(heard ? "killed after the grant's write" : "killed before the game heard");
    // A folder of each case's own: the records of the case before cleared
    // the data folder as they went.
    const std::string folder = TestDir() + (heard ? "/heard/" : "/unheard/");
    SavedRecords records(folder);
    Started(); // an earlier start received the listing
    Restart(records);
    const uint32_t coinsBefore = records.data->coins;
    const std::string settingsPath = folder + "local-settings";
    std::ifstream settingsIn(settingsPath, std::ios::binary);
    // A copy of the settings file from before the purchase, put back after the kill so that
    // whatever the purchase wrote there is lost.
    const std::string settingsBefore{std::istreambuf_iterator<char>(settingsIn), std::istreambuf_iterator<char>()};
    settingsIn.close();
    handler->transactions.clear();

    handler->PurchaseCoins(3);
    if (heard) {
      Settle();
      ASSERT_EQ(handler->calls.back(), "succeeded sr_15.000_coins_hd");
      records.module->WaitUntilIdle();
    } else {
      // The store has taken the payment, but its answer stays in the queue, because nothing here
      // runs the deferred calls.
      WaitForStore();
    }
    EXPECT_EQ(OpenPurchases(), 1u);

    game->ReleaseManagers();
    game.reset();
    // Run after the game data is gone, so the queued answer is dropped and cannot credit the
    // purchase.
    Settle(); // an answer the game never heard
    std::ofstream(settingsPath, std::ios::binary | std::ios::trunc) << settingsBefore;
    records.Open(true);
    // With the answer heard, the grant is in the first slot; otherwise the slot has no coins and
    // the grant must come from the replay.
    ASSERT_EQ(records.data->ResultMessage(0).coins, heard ? 15000 : 0) << "the grant was written";

    Restart(records);
    // The grant of a purchase the game never heard of is written, then the
    // store hears.
    for (int step = 0; step < 2; ++step) {
      records.module->WaitUntilIdle();
      game->Update(0.1f);
      Settle();
    }
    EXPECT_EQ(OpenPurchases(), 0u) << "completed at start";
    EXPECT_EQ(CoinsCredited(records, coinsBefore), 15000u);
    ASSERT_FALSE(handler->transactions.empty());
    // The list was cleared before the purchase, so its first id is that of the interrupted
    // purchase in both cases.
    const std::string transaction = handler->transactions.front();

    handler->PurchaseCoins(3);
    Settle();
    Settle();
    EXPECT_NE(handler->transactions.back(), transaction) << "bought anew, not handed back";
    // The set counts a purchase handed back after the restart only once. If the ids seen are A, A
    // and B, two were paid and 30000 coins are expected.
    const size_t paid = std::set<std::string>(handler->transactions.begin(), handler->transactions.end()).size();
    EXPECT_EQ(CoinsCredited(records, coinsBefore), 15000u * paid) << "each paid purchase granted once";
    game->ReleaseManagers();
    game.reset();
  }
}

TEST_F(BillingHandlerRun, AnswersAfterTheGameDataWentAreDropped)
{
  Started();
  handler->PurchaseCoins(7);
  // The game data goes while the store's answer is still outstanding. The success is not even
  // noted by the handler, so the purchase is neither credited nor completed and stays open.
  game->ReleaseManagers();
  game.reset();
  Settle();
  EXPECT_EQ(handler->calls, std::vector<std::string>{"listing 10"});
  EXPECT_EQ(OpenPurchases(), 1u) << "paid, so it waits for the next run";
}

// The twelve packs, then the mystery box the backend's "Lootbox" offer sells
// and the starter pack its "Starter_Pack_1" offer sells.
TEST(BillingDemoCatalogue, SellsTheTwelvePacksTheMysteryBoxAndTheStarterPackInOneCurrencyAsTheWriterWritesIt)
{
  const std::string path = std::string(SR_SOURCE_DIR) + "/Content/StoreCatalogue.json";
  std::string error;
  const std::optional<Platform::Store::Catalogue> catalogue = Platform::Store::ReadCatalogue(path, error);
  ASSERT_TRUE(catalogue) << error;
  EXPECT_FALSE(catalogue->currency.empty());
  const CBillingHandler handler;
  // Twelve packs and two offers make 14. The test stops here on a mismatch, since the lines below
  // index the list directly.
  ASSERT_EQ(catalogue->products.size(), size_t(CBillingHandler::kFixedCount) + 2);
  for (const auto& [index, id] : {std::pair{CBillingHandler::kFixedCount, "sr_special_offer_hd"},
                                  {CBillingHandler::kFixedCount + 1, "sr_starter_pack_hd"}}) {
    EXPECT_EQ(catalogue->products[size_t(index)].id, id);
    EXPECT_EQ(catalogue->products[size_t(index)].outcome, PurchaseOutcome::Succeed);
  }
  // Products are compared by position, so the packs in the file must be in the handler's own
  // order, with the handler's default prices.
  for (int i = 0; i < CBillingHandler::kFixedCount; ++i) {
    const Platform::Store::CatalogueProduct& product = catalogue->products[size_t(i)];
    EXPECT_EQ(product.id, handler.GetFixedProduct(i).productId);
    EXPECT_EQ(product.price, handler.GetFixedProduct(i).defaultPrice);
    EXPECT_EQ(product.outcome, PurchaseOutcome::Succeed);
  }
  // Opened in binary so that line endings are compared as well: the file must match the writer's
  // output byte for byte, and an edit that only changes its layout fails.
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(text, Tools::WriteStoreCatalogue(*catalogue));
}

} // namespace
