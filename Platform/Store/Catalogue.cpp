/*
 * Turns a JSON store catalogue into a Catalogue, or refuses it with a message. ReadCatalogue loads
 * a bounded amount of the file and hands the text to ParseCatalogue, which checks every product
 * and returns either the whole catalogue or nothing. OutcomeName holds the words for the outcomes,
 * and the parser matches against those same words.
 */
#include "Platform/Store/Catalogue.h"

#include "Platform/System/BoundedJson.h"

#include <rapidjson/document.h>

#include <fstream>

namespace Platform::Store {
namespace {

// 1,048,576 bytes, applied both when reading the file and when parsing text given directly.
constexpr size_t kMaxCatalogueSize = size_t(1) << 20;

// The parser tries only the outcomes listed here, so a new one must be added both here and in
// OutcomeName or it is refused as unknown.
constexpr PurchaseOutcome kOutcomes[] = {PurchaseOutcome::Succeed, PurchaseOutcome::Cancel, PurchaseOutcome::Fail,
                                         PurchaseOutcome::NotFulfilled, PurchaseOutcome::AlreadyPurchased};

// Absent reads as the fallback; present, it must be a string.
bool ReadText(const rapidjson::Value& object, const char* key, std::string& out, std::string& error)
{
  auto it = object.FindMember(key);
  // `out` is left untouched, so whatever the caller put there is the default. A JSON null is
  // present and not a string, so it is refused.
  if (it == object.MemberEnd())
    return true;
  if (!it->value.IsString()) {
    error = std::string("\"") + key + "\" is not a string";
    return false;
  }
  out.assign(it->value.GetString(), it->value.GetStringLength());
  return true;
}

} // namespace

const char* OutcomeName(PurchaseOutcome outcome)
{
  switch (outcome) {
  case PurchaseOutcome::Succeed: return "succeed";
  case PurchaseOutcome::Cancel: return "cancel";
  case PurchaseOutcome::Fail: return "fail";
  case PurchaseOutcome::NotFulfilled: return "notFulfilled";
  case PurchaseOutcome::AlreadyPurchased: return "alreadyPurchased";
  }
  return "";
}

const CatalogueProduct* Catalogue::Find(const std::string& id) const
{
  // With duplicate ids the first product wins. The pointer leads into `products` and lasts only as
  // long as that list stays unchanged.
  for (const CatalogueProduct& product : products)
    if (product.id == id)
      return &product;
  return nullptr;
}

std::optional<Catalogue> ParseCatalogue(const std::string& text, std::string& error)
{
  rapidjson::Document document;
  if (!System::ParseBoundedDocument(text, document, {.maxBytes = kMaxCatalogueSize}, &error))
    return std::nullopt;
  if (!document.IsObject()) {
    error = "not an object";
    return std::nullopt;
  }
  Catalogue catalogue;
  if (!ReadText(document, "market", catalogue.market, error) ||
      !ReadText(document, "currency", catalogue.currency, error))
    return std::nullopt;
  auto products = document.FindMember("products");
  if (products == document.MemberEnd() || !products->value.IsArray()) {
    error = "no \"products\" array";
    return std::nullopt;
  }
  for (const rapidjson::Value& entry : products->value.GetArray()) {
    // Every accepted entry has been appended and a bad one ends the parse, so the size is the
    // entry's index from zero: the third entry is "product 2".
    const std::string where = "product " + std::to_string(catalogue.products.size()) + ": ";
    if (!entry.IsObject()) {
      error = where + "not an object";
      return std::nullopt;
    }
    CatalogueProduct product;
    std::string outcome = OutcomeName(PurchaseOutcome::Succeed);
    if (!ReadText(entry, "id", product.id, error) || !ReadText(entry, "price", product.price, error) ||
        !ReadText(entry, "outcome", outcome, error) || !ReadText(entry, "message", product.message, error) ||
        !ReadText(entry, "name", product.name, error)) {
      error = where + error;
      return std::nullopt;
    }
    // A missing id and an empty one end up the same here. Price, message and name may stay empty.
    if (product.id.empty()) {
      error = where + "no \"id\"";
      return std::nullopt;
    }
    bool known = false;
    // The comparison is exact, so "Succeed" with a capital is unknown.
    for (PurchaseOutcome candidate : kOutcomes)
      if (outcome == OutcomeName(candidate)) {
        product.outcome = candidate;
        known = true;
      }
    if (!known) {
      error = where + "unknown outcome \"" + outcome + "\"";
      return std::nullopt;
    }
    catalogue.products.push_back(std::move(product));
  }
  return catalogue;
}

std::optional<Catalogue> ReadCatalogue(const std::string& path, std::string& error)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read store catalogue " + path;
    return std::nullopt;
  }
  // Read no further than a catalogue can sensibly be, so a device or a
  // runaway file is refused rather than read without end.
  std::string text(kMaxCatalogueSize + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  // A file shorter than the buffer ends the read early and sets the stream's fail state, so the
  // count of bytes read is what matters. The one byte beyond the limit tells a file that just fits
  // from one that is too large.
  text.resize(size_t(in.gcount()));
  if (text.size() > kMaxCatalogueSize) {
    error = "store catalogue " + path + " is larger than " + std::to_string(kMaxCatalogueSize) + " bytes";
    return std::nullopt;
  }
  std::optional<Catalogue> catalogue = ParseCatalogue(text, error);
  // The messages nest, as in: store catalogue, path, "product 2: no "id"".
  if (!catalogue)
    error = "store catalogue " + path + ": " + error;
  return catalogue;
}

} // namespace Platform::Store
