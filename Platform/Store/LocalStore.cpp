/*
 * Runs a store from local files: listings and purchase outcomes come from the catalogue, and paid
 * purchases are kept in a JSON list in the data folder until they are fulfilled. Each public
 * request queues a work item on m_worker, and the answer is given through its callback from inside
 * that item. Purchase adds an entry to the list and Fulfil removes it; until then, buying the same
 * product again returns the open entry. One mutex guards the list for all stores in the process,
 * and one counter covers the pending operations of them all.
 */
#include "Platform/Store/LocalStore.h"

#include "Platform/Store/Catalogue.h"
#include "Platform/Store/PriceFormatter.h"
#include "Platform/System/BoundedJson.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"
#include "Platform/System/MessageBox.h"
#include "Platform/System/WholeFile.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>

namespace Platform::Store {
namespace {

constexpr const char* kLogTag = "Store";
// Far more open purchases than a player can have at once.
constexpr size_t kMaxOpenPurchasesSize = size_t(1) << 20;

// Stores in several tests may share a data folder one after another.
std::mutex g_openPurchasesLock;

// Operations of every store asked for and not yet answered.
std::atomic<int> g_operationsInFlight{0};

// Counts an operation from its request until its answer has been given.
class CInFlight {
public:
  // Copying is deleted because a copy would lower the count twice for one increase.
  CInFlight() { g_operationsInFlight.fetch_add(1); }
  CInFlight(const CInFlight&) = delete;
  CInFlight& operator=(const CInFlight&) = delete;
  ~CInFlight() { g_operationsInFlight.fetch_sub(1); }
};

// The two parts are joined as plain text, so the folder has to end with its separator.
std::string OpenPurchasesPath() { return System::GetDataFolder() + "store-purchases"; }

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void WriteField(Writer& writer, const char* name, const std::string& value)
{
  writer.Key(name);
  writer.String(value.c_str(), rapidjson::SizeType(value.size()));
}

std::string Now()
{
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // gmtime_r fills the caller's own struct instead of a shared one, so threads cannot disturb each
  // other; UTC is what the closing Z in the format promises.
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string MakeReceipt(const std::string& productId, const TransactionId& transactionId)
{
  rapidjson::StringBuffer buffer;
  Writer writer(buffer);
  writer.StartObject();
  WriteField(writer, "productId", productId);
  WriteField(writer, "transactionId", transactionId.ToText());
  WriteField(writer, "purchaseDate", Now());
  writer.EndObject();
  return buffer.GetString();
}

// A file that cannot be read as the list is kept aside, so no open purchase
// is overwritten unseen.
std::vector<LocalStore::OpenPurchase> LoadOpenPurchases()
{
  // Takes no lock itself: callers hold g_openPurchasesLock, for the load alone or across load,
  // change and save.
  const std::string path = OpenPurchasesPath();
  std::ifstream in(path, std::ios::binary);
  // A missing file is the normal state before the first purchase and means an empty list.
  if (!in)
    return {};
  // Read no further than the bound, so a runaway file is refused, not read.
  std::string text(kMaxOpenPurchasesSize + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(in.gcount()));
  in.close();
  rapidjson::Document document;
  std::vector<LocalStore::OpenPurchase> open;
  bool damaged = !System::ParseBoundedDocument(text, document, {.maxBytes = kMaxOpenPurchasesSize}) || !document.IsArray();
  // `damaged` is tested first because Size may only be called on an array.
  for (size_t i = 0; !damaged && i < document.Size(); ++i) {
    const rapidjson::Value& entry = document[rapidjson::SizeType(i)];
    auto field = [&entry](const char* key) -> const rapidjson::Value* {
      // Member lookups are only defined on an object: an entry that is a
      // number, a text or a list is a damaged file, not a crash.
      if (!entry.IsObject())
        return nullptr;
      auto it = entry.FindMember(key);
      return it != entry.MemberEnd() && it->value.IsString() ? &it->value : nullptr;
    };
    const rapidjson::Value* product = field("productId");
    const rapidjson::Value* transaction = field("transactionId");
    const rapidjson::Value* receipt = field("receipt");
    std::optional<TransactionId> id =
        transaction ? TransactionId::FromText(transaction->GetString()) : std::optional<TransactionId>();
    // One bad entry condemns the whole file: the entries already collected are not returned, and
    // the file is moved aside with all of them in it.
    damaged = !product || !receipt || !id;
    if (!damaged)
      open.push_back({product->GetString(), *id, receipt->GetString()});
  }
  if (!damaged)
    return open;
  const std::string aside = path + ".damaged";
  // Once the file is renamed, the next load finds none and starts from an empty list.
  if (std::rename(path.c_str(), aside.c_str()) == 0)
    System::LogTagged(kLogTag, "%s is damaged; kept as %s", path.c_str(), aside.c_str());
  else
    System::LogTagged(kLogTag, "%s is damaged and cannot be kept aside", path.c_str());
  return {};
}

bool SaveOpenPurchases(const std::vector<LocalStore::OpenPurchase>& open)
{
  // Writes the complete list each time, so `open` must hold every purchase that is to survive.
  rapidjson::StringBuffer buffer;
  Writer writer(buffer);
  writer.StartArray();
  for (const LocalStore::OpenPurchase& purchase : open) {
    writer.StartObject();
    WriteField(writer, "productId", purchase.productId);
    WriteField(writer, "transactionId", purchase.transactionId.ToText());
    WriteField(writer, "receipt", purchase.receipt);
    writer.EndObject();
  }
  writer.EndArray();
  std::error_code ignored;
  // An error here is not reported on its own; the result of the write below is what the caller
  // gets.
  std::filesystem::create_directories(System::GetDataFolder(), ignored);
  return System::WriteWholeFile(OpenPurchasesPath(), buffer.GetString(), kLogTag);
}

PurchaseResults Failure(std::string error)
{
  PurchaseResults results;
  results.error = std::move(error);
  return results;
}

} // namespace

LocalStore::LocalStore(std::string cataloguePath, bool askPlayer)
  : m_cataloguePath(std::move(cataloguePath)), m_askPlayer(askPlayer)
{
}

LocalStore::~LocalStore() = default;

void LocalStore::LoadListingInformation(std::function<void(ListingInformation)> done)
{
  // Counted before the item is queued, so HasOperationsInFlight never misses a waiting request.
  // The shared pointer lets the lambda be copied although CInFlight cannot be; the count drops
  // when the last copy is destroyed, after `done` has run.
  auto counted = std::make_shared<CInFlight>();
  m_worker.Submit(
      [this, done = std::move(done), counted] {
        ListingInformation information;
        // The file is read anew for each request, so edits to it take effect without a restart. If
        // it cannot be read, `done` still runs, with the error set and no listings.
        if (std::optional<Catalogue> catalogue = ReadCatalogue(m_cataloguePath, information.error)) {
          information.market = catalogue->market;
          information.currency = catalogue->currency;
          for (const CatalogueProduct& product : catalogue->products)
            information.listings.push_back({product.id, product.price});
        }
        done(std::move(information));
      },
      System::WorkItemPriority::Normal);
}

void LocalStore::RequestProductPurchase(std::string productId, std::function<void(PurchaseResults)> done)
{
  auto counted = std::make_shared<CInFlight>();
  // Everything in Purchase, including the wait for the player's answer, happens inside the work
  // item. The lambda uses `this`, so the store must still exist when it runs.
  m_worker.Submit([this, productId = std::move(productId), done = std::move(done), counted] { done(Purchase(productId)); },
                  System::WorkItemPriority::Normal);
}

void LocalStore::ReportConsumableFulfillment(std::string productId, TransactionId transactionId,
                                             std::function<void(bool fulfilled)> done)
{
  auto counted = std::make_shared<CInFlight>();
  m_worker.Submit(
      [this, productId = std::move(productId), transactionId, done = std::move(done), counted] {
        const bool fulfilled = Fulfil(productId, transactionId);
        // The callback may be empty here; the other two requests call theirs without checking.
        if (done)
          done(fulfilled);
      },
      System::WorkItemPriority::Normal);
}

bool LocalStore::HasOperationsInFlight() { return g_operationsInFlight.load() > 0; }

std::vector<LocalStore::OpenPurchase> LocalStore::ReadOpenPurchases()
{
  // Purchase and Fulfil must not call this while holding the lock, as std::mutex cannot be locked
  // twice by one thread.
  std::lock_guard hold(g_openPurchasesLock);
  return LoadOpenPurchases();
}

PurchaseResults LocalStore::Purchase(const std::string& productId)
{
  std::string error;
  std::optional<Catalogue> catalogue = ReadCatalogue(m_cataloguePath, error);
  if (!catalogue)
    return Failure(error);
  const CatalogueProduct* product = catalogue->Find(productId);
  if (!product)
    return Failure("Product " + productId + " is not in the store catalogue");

  // Checked before the player is asked and before the outcome is looked at: an unfulfilled
  // purchase comes back with its first receipt and transaction id, so the player does not pay
  // again.
  for (const OpenPurchase& purchase : ReadOpenPurchases())
    if (purchase.productId == productId)
      return {{}, PurchaseStatus::NotFulfilled, purchase.receipt, purchase.transactionId};

  // Cancel comes first: a message answered for the player (no presenter,
  // or the window going away) takes the first button, and that must never
  // spend money.
  if (m_askPlayer) {
    // As the game shows the product: by its name, with the price written
    // as the listing's formatter writes it.
    const std::string name = product->name.empty() ? productId : product->name;
    // The listed price is used as it stands when no currency is set or the formatter cannot read
    // it.
    const std::string price = catalogue->currency.empty()
                                  ? product->price
                                  : PriceFormatter(catalogue->currency, UserLocaleName())
                                        .Format(product->price)
                                        .value_or(product->price);
    const std::string question = "Buy " + name + " for " + price + "?";
    // Buttons count from 1, so only 2, "Buy", goes on; every other answer is a purchase not made.
    if (System::ShowMessageBox("Store", question.c_str(), "Cancel", "Buy") != 2)
      return {{}, PurchaseStatus::NotPurchased, {}, {}};
  }
  // The outcome decides only after the player has agreed. Cancel, Fail and AlreadyPurchased return
  // without writing anything to disk.
  switch (product->outcome) {
  case PurchaseOutcome::Cancel: return {{}, PurchaseStatus::NotPurchased, {}, {}};
  case PurchaseOutcome::Fail: return Failure(product->message);
  case PurchaseOutcome::AlreadyPurchased: return {{}, PurchaseStatus::AlreadyPurchased, {}, {}};
  case PurchaseOutcome::Succeed:
  case PurchaseOutcome::NotFulfilled: break;
  }
  // Paid: the purchase is open until its fulfilment, and is on disk before
  // anyone hears of it.
  const TransactionId transactionId = TransactionId::Random();
  const std::string receipt = MakeReceipt(productId, transactionId);
  // The lock is taken only now, so it is not held while the message box waits. The list is loaded
  // again under it, since another store may have changed the file in the meantime, and stays
  // locked until saved.
  std::lock_guard hold(g_openPurchasesLock);
  std::vector<OpenPurchase> open = LoadOpenPurchases();
  open.push_back({productId, transactionId, receipt});
  // If the list cannot be written, the caller gets an error and neither receipt nor transaction
  // id.
  if (!SaveOpenPurchases(open))
    return Failure("The purchase could not be recorded");
  // Both outcomes leave the same entry on disk; only the reported status differs.
  const PurchaseStatus status =
      product->outcome == PurchaseOutcome::NotFulfilled ? PurchaseStatus::NotFulfilled : PurchaseStatus::Succeeded;
  return {{}, status, receipt, transactionId};
}

bool LocalStore::Fulfil(const std::string& productId, const TransactionId& transactionId)
{
  std::lock_guard hold(g_openPurchasesLock);
  std::vector<OpenPurchase> open = LoadOpenPurchases();
  for (auto it = open.begin(); it != open.end(); ++it) {
    // The transaction id must match. The product id is compared only when given, so an empty one
    // accepts the transaction for whatever product it belongs to.
    if (it->transactionId != transactionId || (!productId.empty() && it->productId != productId))
      continue;
    open.erase(it);
    // Returning at once matters because erase has invalidated the iterator. False here means the
    // entry was found but the shortened list could not be written.
    return SaveOpenPurchases(open);
  }
  // No entry matched, which is also the answer when the same fulfilment is reported a second time.
  return false;
}

} // namespace Platform::Store
