#include "Platform/Store/Catalogue.h"
#include "Platform/Store/LocalStore.h"
#include "Platform/Store/PriceFormatter.h"
#include "Platform/Store/TransactionId.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <chrono>
#include <vector>

#include "Platform/System/DataFolder.h"
#include "Platform/System/MessageBox.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/ScopedEnv.h"
#include "Tools/StoreCatalogueWriter.h"

namespace {

using namespace Platform::Store;

class LocalStoreFiles : public ::testing::Test {
protected:
  void SetUp() override
  {
    m_dir = MakeTestDir("local_store_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Platform::System::SetDataFolder(m_dir + "/data/");
  }
  void TearDown() override
  {
    Platform::System::SetMessageBoxPresenter(nullptr);
    Platform::System::SetDataFolder("");
  }

  std::string WriteCatalogue(const Catalogue& catalogue)
  {
    const std::string path = m_dir + "/catalogue.json";
    std::ofstream(path) << Tools::WriteStoreCatalogue(catalogue);
    return path;
  }

  static ListingInformation Listings(LocalStore& store)
  {
    std::promise<ListingInformation> answer;
    store.LoadListingInformation([&answer](ListingInformation information) { answer.set_value(information); });
    return answer.get_future().get();
  }
  static PurchaseResults Buy(LocalStore& store, const std::string& id)
  {
    std::promise<PurchaseResults> answer;
    store.RequestProductPurchase(id, [&answer](PurchaseResults results) { answer.set_value(results); });
    return answer.get_future().get();
  }
  static bool Fulfil(LocalStore& store, const std::string& id, const TransactionId& transaction)
  {
    std::promise<bool> answer;
    store.ReportConsumableFulfillment(id, transaction, [&answer](bool done) { answer.set_value(done); });
    return answer.get_future().get();
  }

  std::string m_dir;
};

Catalogue OutcomeCatalogue()
{
  return {"DE",
          "EUR",
          {{"pack.ok", "0,99 €", PurchaseOutcome::Succeed, ""},
           {"pack.cancel", "1,99 €", PurchaseOutcome::Cancel, ""},
           {"pack.fail", "2,99 €", PurchaseOutcome::Fail, "Failed with error code 0x80070525"},
           {"pack.owned", "3,99 €", PurchaseOutcome::AlreadyPurchased, ""},
           {"pack.open", "4,99 €", PurchaseOutcome::NotFulfilled, ""}}};
}

TEST_F(LocalStoreFiles, ListingsAreTheCatalogueAsWritten)
{
  const Catalogue catalogue = OutcomeCatalogue();
  LocalStore store(WriteCatalogue(catalogue), false);
  const ListingInformation information = Listings(store);
  EXPECT_EQ(information.error, "");
  EXPECT_EQ(information.market, "DE");
  EXPECT_EQ(information.currency, "EUR");
  ASSERT_EQ(information.listings.size(), catalogue.products.size());
  for (size_t i = 0; i < catalogue.products.size(); ++i) {
    EXPECT_EQ(information.listings[i].productId, catalogue.products[i].id);
    EXPECT_EQ(information.listings[i].price, catalogue.products[i].price);
  }
}

TEST_F(LocalStoreFiles, ABadOrMissingCatalogueFailsTheListingNamingTheFile)
{
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {"{\"products\": [{\"id\": \"a\", \"outcome\": \"succeeded\"}]}", "unknown outcome \"succeeded\""},
      {"{\"products\": [{\"price\": \"$1\"}]}", "no \"id\""},
      {"{\"market\": 3, \"products\": []}", "\"market\" is not a string"},
      {"{\"market\": \"US\"}", "no \"products\" array"},
      {"[1, 2", "offset"},
      {std::string(size_t(1) << 20, '['), "nested deeper"},
  };
  const std::string path = m_dir + "/bad.json";
  LocalStore store(path, false);
  EXPECT_NE(Listings(store).error.find("cannot read store catalogue " + path), std::string::npos);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    const ListingInformation information = Listings(store);
    EXPECT_NE(information.error.find(path), std::string::npos) << information.error;
    EXPECT_NE(information.error.find(c.problem), std::string::npos) << information.error;
    EXPECT_TRUE(information.listings.empty());
  }
}

TEST_F(LocalStoreFiles, PurchasesEndAsTheCatalogueSays)
{
  LocalStore store(WriteCatalogue(OutcomeCatalogue()), false);
  const struct {
    const char* id;
    std::string error;
    PurchaseStatus status;
    bool paid;
  } cases[] = {
      {"pack.ok", "", PurchaseStatus::Succeeded, true},
      {"pack.cancel", "", PurchaseStatus::NotPurchased, false},
      {"pack.fail", "Failed with error code 0x80070525", PurchaseStatus::NotPurchased, false},
      {"pack.owned", "", PurchaseStatus::AlreadyPurchased, false},
      {"pack.open", "", PurchaseStatus::NotFulfilled, true},
      {"pack.unknown", "Product pack.unknown is not in the store catalogue", PurchaseStatus::NotPurchased, false},
  };
  std::set<std::string> transactions;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const PurchaseResults results = Buy(store, c.id);
    EXPECT_EQ(results.error, c.error);
    EXPECT_EQ(results.status, c.status);
    EXPECT_EQ(!results.receipt.empty(), c.paid);
    if (!c.paid)
      continue;
    const std::string transaction = results.transactionId.ToText();
    EXPECT_TRUE(transactions.insert(transaction).second);
    EXPECT_NE(results.receipt.find(std::string("\"productId\":\"") + c.id + "\""), std::string::npos);
    EXPECT_NE(results.receipt.find(transaction), std::string::npos);
  }
  // Paid purchases stay open on disk until fulfilled.
  std::set<std::string> open;
  for (const LocalStore::OpenPurchase& purchase : LocalStore::ReadOpenPurchases())
    open.insert(purchase.transactionId.ToText());
  EXPECT_EQ(open, transactions);
}

// A run of set frames holds its game time from a request until its answer
// has been given.
TEST_F(LocalStoreFiles, AnOperationIsInFlightUntilItsAnswerIsGiven)
{
  LocalStore store(WriteCatalogue(OutcomeCatalogue()), false);
  EXPECT_FALSE(LocalStore::HasOperationsInFlight());
  std::promise<void> answering, release;
  std::shared_future<void> released = release.get_future().share();
  store.RequestProductPurchase("pack.ok", [&answering, released](PurchaseResults) {
    answering.set_value();
    released.wait();
  });
  EXPECT_TRUE(LocalStore::HasOperationsInFlight());
  answering.get_future().wait();
  EXPECT_TRUE(LocalStore::HasOperationsInFlight()) << "while the answer is given";
  release.set_value();
  // The next operation is answered after the first has ended.
  std::promise<void> listed;
  store.LoadListingInformation([&listed](ListingInformation) { listed.set_value(); });
  listed.get_future().wait();
  for (int i = 0; i < 5000 && LocalStore::HasOperationsInFlight(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(LocalStore::HasOperationsInFlight());
}

TEST_F(LocalStoreFiles, AnOpenPurchaseOutlivesTheStoreUntilFulfilledOnce)
{
  const std::string path = WriteCatalogue(OutcomeCatalogue());
  TransactionId first;
  {
    LocalStore store(path, false);
    const PurchaseResults bought = Buy(store, "pack.ok");
    ASSERT_EQ(bought.status, PurchaseStatus::Succeeded);
    first = bought.transactionId;
  }
  LocalStore restarted(path, false);
  const PurchaseResults again = Buy(restarted, "pack.ok");
  EXPECT_EQ(again.status, PurchaseStatus::NotFulfilled) << "not sold twice while open";
  EXPECT_EQ(again.transactionId, first);
  EXPECT_FALSE(Fulfil(restarted, "pack.cancel", first)) << "another product's transaction";
  EXPECT_TRUE(Fulfil(restarted, "", first)) << "the transaction alone is enough";
  EXPECT_FALSE(Fulfil(restarted, "pack.ok", first));
  EXPECT_TRUE(LocalStore::ReadOpenPurchases().empty());
  const PurchaseResults fresh = Buy(restarted, "pack.ok");
  EXPECT_EQ(fresh.status, PurchaseStatus::Succeeded);
  EXPECT_NE(fresh.transactionId, first);
}

TEST_F(LocalStoreFiles, ADamagedPurchaseListIsKeptAside)
{
  const std::string path = WriteCatalogue(OutcomeCatalogue());
  std::filesystem::create_directories(m_dir + "/data");
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"cut short", "[{\"productId\": \"pack.ok\"}"},
      {"1 MB of brackets", std::string(size_t(1) << 20, '[')},
      {"a list longer than any player's", "[" + std::string(size_t(2) << 20, ' ') + "]"},
      {"an entry that is a number", "[2]"},
      {"an entry that is a text", "[\"receipt\"]"},
      {"an entry that is a list", "[[-1]]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(m_dir + "/data/store-purchases.damaged");
    std::ofstream(m_dir + "/data/store-purchases", std::ios::binary | std::ios::trunc) << c.text;
    LocalStore store(path, false);
    EXPECT_EQ(Buy(store, "pack.ok").status, PurchaseStatus::Succeeded);
    EXPECT_TRUE(std::filesystem::exists(m_dir + "/data/store-purchases.damaged"));
    EXPECT_EQ(LocalStore::ReadOpenPurchases().size(), 1u);
  }
}

std::vector<std::string> g_storeQuestions;
int g_storeAnswer = 1;

int AnswerStoreQuestion(const char* title, const char* text, const char* button1, const char* button2)
{
  g_storeQuestions.push_back(std::string(title) + "|" + text + "|" + button1 + "|" + button2);
  return g_storeAnswer;
}

TEST_F(LocalStoreFiles, TheAskedPlayerBuysOrCancels)
{
  const ScopedEnv language("LANGUAGE", "de"), all("LC_ALL", nullptr), lang("LANG", nullptr);
  Platform::System::SetMessageBoxPresenter(AnswerStoreQuestion);
  g_storeQuestions.clear();
  LocalStore store(WriteCatalogue(OutcomeCatalogue()), true);
  for (int answer : {0, 1}) {
    g_storeAnswer = answer;
    EXPECT_EQ(Buy(store, "pack.ok").status, PurchaseStatus::NotPurchased) << "dismissed or cancelled";
  }
  EXPECT_TRUE(LocalStore::ReadOpenPurchases().empty());
  g_storeAnswer = 2;
  EXPECT_EQ(Buy(store, "pack.fail").error, "Failed with error code 0x80070525") << "the catalogue decides after Buy";
  EXPECT_EQ(Buy(store, "pack.ok").status, PurchaseStatus::Succeeded);
  EXPECT_EQ(Buy(store, "pack.ok").status, PurchaseStatus::NotFulfilled) << "an open purchase asks nothing";
  // The price as the listing's formatter writes it for the player's locale.
  const std::string okQuestion = "Store|Buy pack.ok for 0,99 EUR?|Cancel|Buy";
  EXPECT_EQ(g_storeQuestions, (std::vector<std::string>{okQuestion, okQuestion,
                                                        "Store|Buy pack.fail for 2,99 EUR?|Cancel|Buy", okQuestion}));
}

// The question names the product as the catalogue does and writes its price
// as the shop shows it ("USD 0.99", not the market's "$0.99"); a product
// with no name is asked for by its id, and a catalogue with no currency
// leaves the price as listed.
TEST_F(LocalStoreFiles, TheQuestionNamesTheProductAndItsPriceAsTheShopWritesIt)
{
  const ScopedEnv language("LANGUAGE", "en_US"), all("LC_ALL", nullptr), lang("LANG", nullptr);
  Platform::System::SetMessageBoxPresenter(AnswerStoreQuestion);
  g_storeAnswer = 1;
  const struct {
    const char* currency;
    const char* name;
    const char* question;
  } cases[] = {
      {"USD", "2,500 coins", "Store|Buy 2,500 coins for USD 0.99?|Cancel|Buy"},
      {"USD", "", "Store|Buy sr_2.500_coins_hd for USD 0.99?|Cancel|Buy"},
      {"", "2,500 coins", "Store|Buy 2,500 coins for $0.99?|Cancel|Buy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    g_storeQuestions.clear();
    Catalogue catalogue{"US", c.currency, {{"sr_2.500_coins_hd", "$0.99", PurchaseOutcome::Succeed, "", c.name}}};
    LocalStore store(WriteCatalogue(catalogue), true);
    EXPECT_EQ(Buy(store, "sr_2.500_coins_hd").status, PurchaseStatus::NotPurchased);
    EXPECT_EQ(g_storeQuestions, std::vector<std::string>{c.question});
  }
}

TEST(StorePriceFormatter, ListedNumbersAreWrittenWithTheCurrencyCode)
{
  const struct {
    const char* currency;
    const char* locale;
    const char* listed;
    std::optional<std::string> written;
  } cases[] = {
      {"USD", "en-US", "$0.99", "USD 0.99"},
      {"USD", "en-US", "$1,234.5", "USD 1,234.50"},
      {"USD", "en-US", "US$ 1000000", "USD 1,000,000.00"},
      {"EUR", "de-DE", "0,99 €", "0,99 EUR"},
      {"EUR", "de-DE", "1.234,56 €", "1.234,56 EUR"},
      {"EUR", "fr-FR", "1 234,56 €", "1.234,56 EUR"},
      {"JPY", "ja-JP", "¥1,200", "JPY 1,200"},
      {"EUR", "en-GB", "€2", "EUR 2.00"},
      {"USD", "en-US", "Free", std::nullopt},
      {"USD", "en-US", "", std::nullopt},
      {"USD", "en-US", "-$1.00", std::nullopt},
      {"USD", "en-US", "$1.2345", std::nullopt},
      {"USD", "en-US", "1,23,456", std::nullopt},
      {"USD", "en-US", "1,234,56", std::nullopt},
      {"USD", "en-US", "1.5 or 2", std::nullopt},
      {"USD", "en-US", "99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listed);
    EXPECT_EQ(PriceFormatter(c.currency, c.locale).Format(c.listed), c.written);
  }
}

TEST(StoreTransactionId, TextRoundTripsAndRefusesMalformedText)
{
  const TransactionId id = TransactionId::Random();
  EXPECT_NE(TransactionId::Random(), id);
  const std::string text = id.ToText();
  ASSERT_EQ(text.size(), 38u);
  EXPECT_EQ(text[15], '4') << "version 4";
  EXPECT_EQ(TransactionId::FromText(text), id);
  std::string lower = text;
  for (char& c : lower)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(TransactionId::FromText(lower), id);
  for (const std::string& bad : {text.substr(1, 36), text.substr(0, 37) + "]", "{" + text.substr(2), std::string(""),
                                text.substr(0, 9) + "X" + text.substr(10)})
    EXPECT_EQ(TransactionId::FromText(bad), std::nullopt) << bad;
}

} // namespace
