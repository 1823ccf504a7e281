/*
 * Builds wallet messages with the wire writer and JSON texts by hand, and turns both into seed
 * bytes. One fully filled response is copied and changed only in its form, while a small redirect
 * response is the base for the nesting cases.
 */
#include "Tests/Fuzz/Seeds/SeedList.h"

#include "Tools/WalletWireWriter.h"

#include <string>

namespace {

Fuzz::Seed WalletSeed(const std::string& wire)
{
  return Fuzz::Seed(wire.begin(), wire.end());
}

} // namespace

SR_FUZZ_SEEDS(wallet_reader)
{
  using Tools::EWalletForm;
  Tools::SWalletResponse full;
  full.requestId = "0123456789abcdef0123456789abcdef0123";
  full.error = "not-enough";
  full.fields = std::map<std::string, uint64_t>{{"coins", 120}, {"gems", 4}};
  full.extra = "{\"a\":1}";
  full.request = "req";
  full.rewards = std::vector<std::string>{"{\"coins\":5}"};
  full.playerToken = Tools::SWalletToken{"player", "\x01\x02\x03"};
  full.sessionToken = Tools::SWalletToken{"session", "\x04\x05"};
  // The run of 400 equal bytes gives the deflated form something to shrink.
  full.saves = std::vector<Tools::SWalletSave>{{"main", std::string(400, 's'), 1}};
  full.rewardsIterator = 3;
  full.pendingRewards = 1;
  full.bundles = std::vector<std::pair<std::string, std::string>>{{"k", "v"}};
  full.flags = std::vector<std::string>{"passive", "enable-redeem"};
  full.bundleUrl = "http://bundles";
  // Too large for 32 bits, so it has to pass through as a 64-bit number.
  full.time = 1700000000000;
  full.signatureIndex = 2;
  Tools::SWalletResponse deflated = full;
  deflated.form = EWalletForm::Deflate;
  Tools::SWalletResponse raw = full;
  raw.form = EWalletForm::Raw;
  Tools::SWalletResponse redirect;
  redirect.requestId = "r";
  redirect.redirect = "other.host:3100";
  const std::string key = "Ab3dEf7hIj1kLm9n";
  const std::string unknown = Tools::WalletWireWriter().Object("mystery", 1).Number(-5).Wire();
  // An unknown field of arrays nested at the reader's bound, and far past it.
  const auto nested = [](size_t depth) {
    // Each array holds one element, the next array, and the innermost holds null: depth 2 gives
    // [[null]].
    Tools::WalletWireWriter writer;
    for (size_t i = 0; i < depth; ++i)
      writer.Array(1);
    return writer.Null().Wire();
  };
  Tools::SWalletResponse deepest = redirect;
  deepest.otherFields = {{"nested", nested(30)}};
  Tools::SWalletResponse tooDeep = redirect;
  tooDeep.otherFields = {{"nested", nested(200000)}};
  // The last seed joins three messages: the unknown field, a redirect whose first ten bytes are
  // replaced by "response\n", and the full response.
  return {WalletSeed(Tools::WriteWalletResponse(deepest, key)), WalletSeed(Tools::WriteWalletResponse(tooDeep, key)),
          WalletSeed(Tools::WriteWalletResponse(full, key)), WalletSeed(Tools::WriteWalletResponse(deflated, key)),
          WalletSeed(Tools::WriteWalletResponse(raw, key)),
          WalletSeed(unknown + "response\n" + Tools::WriteWalletResponse(redirect, key).substr(10) +
                     Tools::WriteWalletResponse(full, key))};
}

SR_FUZZ_SEEDS(wallet_json)
{
  // The second text holds two top-level values, an array and an empty object, with a real newline
  // between them.
  return {WalletSeed("{\"coins\":5,\"label\":\"caf\\u00e9\",\"list\":[1,-2.5e3,true,false,null],\"o\":{\"k\":\"v\"}}"),
          WalletSeed("[{\"a\":{\"b\":[[],{}]}},\"x\\n\\\"y\"]\n{}")};
}
