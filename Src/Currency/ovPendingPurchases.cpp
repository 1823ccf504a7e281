/*
 * Holds unfinished store purchases as lines of text in one local setting. Keeping a purchase first
 * loads the list to look for its id, then appends to the raw text, so the writer and Parse must
 * agree on the four-field line. Nothing is cached in memory: keeping and loading both read the
 * setting afresh.
 */
#include "Src/Currency/ovPendingPurchases.h"

#include "Platform/System/Log.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovLocalSettings.h"

#include <sstream>

namespace Ovenfly::Currency {
namespace {

// One purchase a line: "id;coins;gems;kind".
constexpr const char* kPurchasesKey = "walletPurchases";

// Fails on any other field count, an empty id or a number that does not parse; "T1;100;5;2" gives
// id T1, 100 coins, 5 gems and kind 2. After a failure purchase may be partly filled.
bool Parse(const std::string& line, SPendingPurchase& purchase)
{
  std::vector<std::string> fields;
  std::istringstream stream(line);
  for (std::string field; std::getline(stream, field, ';');)
    fields.push_back(field);
  if (fields.size() != 4 || fields[0].empty())
    return false;
  purchase.transactionId = fields[0];
  return TryParseInt(fields[1].c_str(), purchase.coins) && TryParseInt(fields[2].c_str(), purchase.gems) &&
         TryParseInt(fields[3].c_str(), purchase.kind);
}

} // namespace

void KeepPendingPurchase(const SPendingPurchase& purchase)
{
  if (purchase.transactionId.empty() || purchase.transactionId.find_first_of(";\n\r") != std::string::npos) {
    Platform::System::LogTagged("Wallet", "purchase with an unusable transaction id not kept");
    return;
  }
  // A purchase the store hands back again is kept once.
  for (const SPendingPurchase& kept : LoadPendingPurchases())
    if (kept.transactionId == purchase.transactionId)
      return;
  std::string list = GetStoredValue(kPurchasesKey);
  // Without the line break the new record would join an unterminated last line, and Parse would
  // reject both.
  if (!list.empty() && list.back() != '\n')
    list += '\n';
  list += purchase.transactionId + ";" + std::to_string(purchase.coins) + ";" + std::to_string(purchase.gems) + ";" +
          std::to_string(purchase.kind) + "\n";
  SetStoredValue(kPurchasesKey, list);
}

std::vector<SPendingPurchase> LoadPendingPurchases()
{
  std::vector<SPendingPurchase> purchases;
  std::istringstream stream(GetStoredValue(kPurchasesKey));
  for (std::string line; std::getline(stream, line);) {
    SPendingPurchase purchase;
    if (Parse(line, purchase))
      purchases.push_back(purchase);
    else if (!line.empty())
      Platform::System::LogTagged("Wallet", "damaged kept purchase skipped");
  }
  return purchases;
}

void ClearPendingPurchases() { RemoveStoredValue(kPurchasesKey); }

} // namespace Ovenfly::Currency
