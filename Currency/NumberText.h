#pragma once
#include <charconv>
#include <string_view>

namespace currency {

// The number as "%.17g" prints it in the C locale, whatever locale the
// program runs under: the server reads a decimal point.
inline std::string_view NumberText(double value, char (&buffer)[32])
{
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17).ptr;
  return std::string_view(buffer, static_cast<size_t>(end - buffer));
}

} // namespace currency
