#pragma once
#include <string>

namespace Ovenfly {

// printf-style formatting into a string; the result is always complete. A
// null format gives "".
void FormatString(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// True only for exactly "1" or "true".
bool ParseBool(const char* text);
// The decimal number at the start of the text (leading blanks and a sign
// allowed, clamped to int); false, value untouched, when no digit is read.
bool TryParseInt(const char* text, int& value);
// The decimal number at the start of the text (leading blanks and a sign
// allowed); -1 when no digit is read.
int ParseIntOrMinusOne(const char* text);
// The same, with the given fallback.
int ParseInt(const std::string& text, int fallback);
std::string ToLower(const std::string& text);

} // namespace Ovenfly
