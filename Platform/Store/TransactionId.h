#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Store {

// A purchase's transaction GUID.
struct TransactionId {
  std::array<uint8_t, 16> bytes{};

  // A fresh random (version 4) id.
  static TransactionId Random();
  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex.
  std::string ToText() const;
  // The text form, braces required, hex of either case.
  static std::optional<TransactionId> FromText(std::string_view text);

  bool operator==(const TransactionId&) const = default;
};

} // namespace Platform::Store
