#pragma once
#include <cstdint>
#include <string_view>

namespace currency {

// The final state of a wallet request. Failures 3 to 26 are named by the
// answers' "error" texts, in byte order of those texts.
enum Status : int32_t {
  kStatusNone = 0,
  kStatusPending = 1,
  kStatusSucceeded = 2,
  kStatusAgain = 3,
  kStatusAlternative = 4,
  kStatusCanceled = 5,
  kStatusConsumed = 6,
  kStatusExpired = 7,
  kStatusIntegrity = 8,
  kStatusInternal = 9,
  kStatusInvalid = 10,
  kStatusMalformed = 11,
  kStatusNoCurrency = 12,
  kStatusNoPlayer = 13,
  kStatusNoProduct = 14,
  kStatusNoResponse = 15,
  kStatusNotAllowed = 16,
  kStatusNotEnough = 17,
  kStatusOverloaded = 18,
  kStatusReimport = 19,
  kStatusRollback = 20,
  kStatusSocket = 21,
  kStatusTimeout = 22,
  kStatusUnavailable = 23,
  kStatusUnhandled = 24,
  kStatusUnknown = 25,
  kStatusWrongSignature = 26,
  kStatusCount
};

// The name of a status as logged; "unknown" for a code outside the table.
std::string_view StatusName(int32_t status);
// The status an answer's "error" text stands for: "success" is 2, a failure
// name its code, anything else 25.
int32_t StatusFromError(std::string_view error);

} // namespace currency
