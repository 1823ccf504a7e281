#pragma once
#include <initializer_list>
#include <string>

namespace Ovenfly {

// printf-style formatting into a string; the result is always complete. A
// null format gives "".
void FormatString(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Dictionary texts used as formats. Only the expected conversions are
// filled: each "%d" takes the next number, the first "%s" the text; "%%"
// gives "%". Every other conversion, and one with no value left, is copied
// as written, so a translated text can never read past its values. A null
// format gives "".
std::string FormatNumbers(const char* format, std::initializer_list<int> numbers);
std::string FormatText(const char* format, const char* text);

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
