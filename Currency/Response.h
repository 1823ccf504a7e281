#pragma once
#include "Currency/Status.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace currency {

// One wallet answer, as revived from the wire and kept in the result table.
struct Response {
  int32_t status = kStatusSucceeded;
  std::map<std::string, uint64_t> fields;
  std::string requestId;
  // A text part, "." and base64 of the byte part.
  std::string playerToken;
  std::string sessionToken;
  std::string extra;
  // Raw bytes.
  std::string signature;
  std::string request;
  std::string bundleUrl;
  // An address: host name, ":" and port.
  std::string redirect;
  std::map<std::string, std::string> saves;
  std::map<std::string, std::string> bundles;
  std::set<std::string> flags;
  double rewardsIterator = 0;
  double pendingRewards = 0;
  std::vector<std::string> rewards;
  // Milliseconds since 1970 on the server's clock.
  double time = 0;

  void Clear() { *this = Response(); }
};

} // namespace currency
