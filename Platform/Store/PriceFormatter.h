#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Store {

// Writes listed prices with the market's currency code in the user's
// locale: "USD 1,234.50" where the locale writes decimals with a point,
// "1.234,50 EUR" where it writes them with a comma.
class PriceFormatter {
public:
  PriceFormatter(std::string currencyCode, std::string localeName);

  // nullopt when the text is not a number; a currency symbol or code before
  // or after it, and spaces, are allowed.
  std::optional<std::string> Format(std::string_view listed) const;

  // The listed text as hundredths of the currency unit. Either "." or ","
  // may separate decimals (one or two digits); the other groups thousands
  // in threes. Negative amounts are not prices.
  static std::optional<int64_t> ParseHundredths(std::string_view listed);

private:
  std::string m_currency;
  bool m_decimalComma = false;
  int m_fractionDigits = 2;
};

// The user's default locale name, "en-US" when the preferred languages name
// none that is known.
std::string UserLocaleName();

} // namespace Platform::Store
