#include "Platform/Store/PriceFormatter.h"

#include "Platform/System/Languages.h"
#include "Platform/System/Locale.h"

#include <cctype>
#include <utility>

namespace Platform::Store {
namespace {

// Languages that write decimals with a comma.
constexpr std::string_view kCommaLanguages[] = {"cs", "da", "de", "es", "fi", "fr", "id", "it", "lt", "nb",
                                                "nl", "pl", "pt", "ru", "sv", "tr", "uk"};
// Currencies without a minor unit.
constexpr std::string_view kWholeCurrencies[] = {"JPY", "KRW", "VND", "CLP", "ISK", "HUF"};
constexpr int64_t kMaxHundredths = int64_t(1) << 53;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSeparator(char c) { return c == '.' || c == ','; }

std::string GroupDigits(const std::string& digits, char separator)
{
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0)
      out += separator;
    out += digits[i];
  }
  return out;
}

} // namespace

PriceFormatter::PriceFormatter(std::string currencyCode, std::string localeName) : m_currency(std::move(currencyCode))
{
  const std::string language = localeName.substr(0, localeName.find('-'));
  for (std::string_view comma : kCommaLanguages)
    m_decimalComma = m_decimalComma || language == comma;
  for (std::string_view whole : kWholeCurrencies)
    if (m_currency == whole)
      m_fractionDigits = 0;
}

std::optional<int64_t> PriceFormatter::ParseHundredths(std::string_view listed)
{
  // The number is the run from the first digit to the last; what is around
  // it may be a symbol, a code or spaces, but no sign.
  const size_t first = listed.find_first_of("0123456789");
  if (first == std::string_view::npos)
    return std::nullopt;
  const size_t last = listed.find_last_of("0123456789");
  for (std::string_view around : {listed.substr(0, first), listed.substr(last + 1)})
    for (char c : around)
      if (IsDigit(c) || IsSeparator(c) || c == '-' || c == '+')
        return std::nullopt;
  const std::string_view number = listed.substr(first, last - first + 1);

  // Decimals: the last separator when one or two digits follow it.
  size_t decimal = std::string_view::npos;
  const size_t lastSeparator = number.find_last_of(".,");
  if (lastSeparator != std::string_view::npos && number.size() - lastSeparator - 1 <= 2)
    decimal = lastSeparator;
  const std::string_view whole = number.substr(0, decimal);
  const std::string_view fraction = decimal == std::string_view::npos ? std::string_view() : number.substr(decimal + 1);

  // The whole part: digits, or groups of three after a first of one to
  // three, all split by one separator: the other one, a space or an
  // apostrophe.
  char groupSeparator = 0;
  std::string digits;
  size_t groupLength = 0;
  bool grouped = false;
  for (char c : whole) {
    if (IsDigit(c)) {
      digits += c;
      ++groupLength;
      continue;
    }
    if (groupSeparator == 0 && (IsSeparator(c) || c == ' ' || c == '\''))
      groupSeparator = c;
    const bool badFirst = !grouped && (groupLength == 0 || groupLength > 3);
    const bool badGroup = grouped && groupLength != 3;
    if (c != groupSeparator || (decimal != std::string_view::npos && c == number[decimal]) || badFirst || badGroup)
      return std::nullopt;
    grouped = true;
    groupLength = 0;
  }
  if (digits.empty() || (grouped && groupLength != 3))
    return std::nullopt;
  for (char c : fraction)
    if (!IsDigit(c))
      return std::nullopt;

  int64_t hundredths = 0;
  for (char c : digits) {
    hundredths = hundredths * 10 + (c - '0');
    if (hundredths > kMaxHundredths / 100)
      return std::nullopt;
  }
  hundredths *= 100;
  if (!fraction.empty())
    hundredths += (fraction[0] - '0') * 10 + (fraction.size() > 1 ? fraction[1] - '0' : 0);
  return hundredths;
}

std::optional<std::string> PriceFormatter::Format(std::string_view listed) const
{
  std::optional<int64_t> hundredths = ParseHundredths(listed);
  if (!hundredths)
    return std::nullopt;
  const char decimalSeparator = m_decimalComma ? ',' : '.';
  const char groupSeparator = m_decimalComma ? '.' : ',';
  std::string number;
  if (m_fractionDigits == 0) {
    number = GroupDigits(std::to_string((*hundredths + 50) / 100), groupSeparator);
  } else {
    const int64_t cents = *hundredths % 100;
    number = GroupDigits(std::to_string(*hundredths / 100), groupSeparator) + decimalSeparator +
             char('0' + cents / 10) + char('0' + cents % 10);
  }
  return m_decimalComma ? number + " " + m_currency : m_currency + " " + number;
}

std::string UserLocaleName()
{
  for (const std::string& tag : System::GetPreferredLanguages())
    if (std::optional<System::LocaleInfo> locale = System::ResolveLocale(tag))
      return locale->name;
  return "en-US";
}

} // namespace Platform::Store
