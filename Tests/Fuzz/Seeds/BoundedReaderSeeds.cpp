#include "Tests/Fuzz/Seeds/SeedList.h"

#include "Platform/Store/Catalogue.h"
#include "Platform/Store/LocalStore.h"
#include "Platform/System/BoundedJson.h"
#include "Platform/System/DataFolder.h"
#include "Tools/StoreCatalogueWriter.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <future>
#include <string>

// Seeds of the readers bounded in size and nesting: well-formed inputs, and
// nesting at the bound, just past it and far past it, where a reader that
// recursed over the input would run out of stack.
namespace {

using Platform::System::kJsonDepthLimit;

Fuzz::Seed SeedOf(const std::string& text)
{
  return Fuzz::Seed(text.begin(), text.end());
}

// Arrays nested depth deep around the innermost text, closed or left open.
std::string Nested(size_t depth, const std::string& inner, bool closed = true)
{
  return std::string(depth, '[') + inner + (closed ? std::string(depth, ']') : std::string());
}

// Deeper than the stack of a recursive parser holds.
constexpr size_t kFarTooDeep = 200000;

// Nesting seeds around the bound, each holding the well-formed text.
std::vector<Fuzz::Seed> DepthSeeds(const std::string& inner)
{
  return {SeedOf(Nested(kJsonDepthLimit - 1, inner)), SeedOf(Nested(kJsonDepthLimit, inner)),
          SeedOf(Nested(kFarTooDeep, inner, false))};
}

std::vector<Fuzz::Seed> With(std::vector<Fuzz::Seed> seeds, const std::vector<Fuzz::Seed>& more)
{
  seeds.insert(seeds.end(), more.begin(), more.end());
  return seeds;
}

Platform::Store::Catalogue StoreCatalogue()
{
  using Platform::Store::PurchaseOutcome;
  Platform::Store::Catalogue catalogue;
  catalogue.market = "US";
  catalogue.currency = "USD";
  catalogue.products = {{"coins.small", "$0.99", PurchaseOutcome::Succeed, {}},
                        {"gems.large", "$19.99", PurchaseOutcome::Succeed, {}},
                        {"cancelled", "$1.99", PurchaseOutcome::Cancel, {}},
                        {"failing", "$2.99", PurchaseOutcome::Fail, "The card was declined"},
                        {"unfulfilled", "$3.99", PurchaseOutcome::NotFulfilled, {}},
                        {"owned", "$4.99", PurchaseOutcome::AlreadyPurchased, {}}};
  return catalogue;
}

} // namespace

SR_FUZZ_SEEDS(bounded_json)
{
  const nlohmann::json answer = {
      {"status", 0},
      {"offers", {{{"ID", "Offer1"}, {"Price", "$1.99"}, {"End", 1700000000000}, {"Ratio", -2.5e3}}}},
      {"label", "caf\u00e9 \"quoted\"\n"},
      {"flags", {true, false, nullptr}},
      {"empty", {{"list", nlohmann::json::array()}, {"object", nlohmann::json::object()}}}};
  const std::string text = answer.dump();
  return With({SeedOf(text), SeedOf(answer.dump(2)), SeedOf(std::string(kJsonDepthLimit, '{') + "\"a\":1}")},
              DepthSeeds(text));
}

SR_FUZZ_SEEDS(store_catalogue)
{
  const std::string text = Tools::WriteStoreCatalogue(StoreCatalogue());
  return With({SeedOf(text)}, DepthSeeds(text));
}

SR_FUZZ_SEEDS(store_purchases)
{
  // Open purchases as the store writes them: a catalogue's purchases paid
  // for and not yet fulfilled.
  const std::string folder = Fuzz::ScratchPath("store") + "/";
  std::filesystem::create_directories(folder);
  Platform::System::SetDataFolder(folder);
  const std::string cataloguePath = folder + "catalogue.json";
  {
    std::FILE* file = std::fopen(cataloguePath.c_str(), "wb");
    const std::string catalogue = Tools::WriteStoreCatalogue(StoreCatalogue());
    std::fwrite(catalogue.data(), 1, catalogue.size(), file);
    std::fclose(file);
  }
  {
    Platform::Store::LocalStore store(cataloguePath, false);
    for (const char* product : {"coins.small", "gems.large"}) {
      std::promise<void> bought;
      store.RequestProductPurchase(product, [&bought](Platform::Store::PurchaseResults) { bought.set_value(); });
      bought.get_future().get();
    }
  }
  const Fuzz::Seed open = Fuzz::TakeFile(folder + "store-purchases");
  std::filesystem::remove_all(folder);
  return With({open}, DepthSeeds(std::string(open.begin(), open.end())));
}
