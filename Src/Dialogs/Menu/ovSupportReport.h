#pragma once
#include <string>

namespace Ovenfly {

// What the support screen tells the maker about this player and machine.
struct SSupportFacts {
  std::string deviceId; // at most kSupportDeviceIdLength bytes
  std::string version;  // "major.minor.build.revision"
  std::string osName;
  std::string model;
  bool hasSave = false;
  int xpLevel = 0;
  int xp = 0;
  int xpNeeded = 0;
  int coins = 0;
  int gems = 0;
  bool activeMode = false;
  std::string socialId; // empty when not signed in
};

inline constexpr size_t kSupportDeviceIdLength = 63;
inline constexpr int kSupportGameId = 53;
inline constexpr int kSupportPlatformId = 10;

// The one-line report copied to the clipboard.
std::string BuildSupportReport(const SSupportFacts& facts);
// The save, mode and social parts of the report, without a leading ", "
// before the save part.
std::string BuildSupportLevelText(const SSupportFacts& facts);
// The support page with the facts in its query; origin is "scheme://host".
std::string BuildSupportAddress(const std::string& origin, const SSupportFacts& facts);
// A query value: blanks become '+', and '&', '=', '#', '%', '+' and bytes
// outside printable ASCII are percent-encoded, so no outside text can add or
// change a key.
std::string EscapeSupportQueryText(const std::string& text);

} // namespace Ovenfly
