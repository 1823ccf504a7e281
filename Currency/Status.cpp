#include "Currency/Status.h"

#include <algorithm>
#include <iterator>

namespace currency {

namespace {

constexpr std::string_view kNames[kStatusCount] = {
    "none",        "pending",     "succeeded",  "again",     "alternative", "canceled",  "consumed",
    "expired",     "integrity",   "internal",   "invalid",   "malformed",   "no-currency", "no-player",
    "no-product",  "no-response", "not-allowed", "not-enough", "overloaded", "reimport",  "rollback",
    "socket",      "timeout",     "unavailable", "unhandled", "unknown",    "wrong-signature"};

} // namespace

std::string_view StatusName(int32_t status)
{
  return status >= 0 && status < kStatusCount ? kNames[status] : kNames[kStatusUnknown];
}

int32_t StatusFromError(std::string_view error)
{
  if (error == "success")
    return kStatusSucceeded;
  const auto first = std::begin(kNames) + kStatusAgain;
  const auto found = std::lower_bound(first, std::end(kNames), error);
  return found != std::end(kNames) && *found == error ? static_cast<int32_t>(found - std::begin(kNames))
                                                     : kStatusUnknown;
}

} // namespace currency
