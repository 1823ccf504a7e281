/*
 * Turns numbers and texts into strings and back. FormatNumbers and FormatText share one walker,
 * which asks a callback for the value of a conversion and copies the conversion unchanged when the
 * callback declines. FormatString is the plain printf route for formats the code itself supplies,
 * and the integer readers all rest on TryParseInt.
 */
#include "Src/Game/ovFormat.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace Ovenfly {

bool TryParseInt(const char* text, int& value)
{
  if (!text)
    return false;
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  if (end == text)
    return false;
  // Where long has 64 bits, "3000000000" arrives whole and is cut to 2147483647 here; a 32-bit
  // long is already clamped by strtol.
  value = number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : int(number);
  return true;
}

namespace {

// Walks the format; fill answers the value of a conversion character, or
// false to leave the conversion as written. A number may ask for a width of
// zeros ("%02d": a clock's minutes and seconds).
template <class Fill>
std::string FormatChecked(const char* format, Fill fill)
{
  std::string out;
  for (const char* p = format; p && *p; ++p) {
    // A lone percent sign at the very end has no conversion character after it and is copied as
    // text.
    if (*p != '%' || !p[1]) {
      out += *p;
      continue;
    }
    ++p;
    const bool padded = p[0] == '0' && p[1] >= '1' && p[1] <= '9' && p[2] == 'd';
    const size_t width = padded ? size_t(p[1] - '0') : 0;
    // Moves on to the 'd', which leaves the width digit at p[-1] for writing an unfilled "%02d"
    // back as it was.
    if (padded)
      p += 2;
    // Marks where the value begins, so zeros go in front of it but after a minus sign: "%02d" with
    // 5 gives "05", "%03d" with -5 gives "-05".
    const size_t start = out.size();
    if (*p == '%')
      out += '%';
    else if (!fill(*p, out))
      (out += padded ? std::string("%0") + p[-1] : std::string("%")) += *p;
    else if (out.size() - start < width)
      out.insert(out[start] == '-' ? start + 1 : start, width - (out.size() - start), '0');
  }
  return out;
}

} // namespace

std::string FormatNumbers(const char* format, std::initializer_list<int> numbers)
{
  // The callback holds this by reference, so it moves on between conversions: "%d/%d" with only 3
  // gives "3/%d".
  const int* next = numbers.begin();
  return FormatChecked(format, [&](char conversion, std::string& out) {
    if (conversion != 'd' || next == numbers.end())
      return false;
    out += std::to_string(*next++);
    return true;
  });
}

std::string FormatText(const char* format, const char* text)
{
  bool used = false;
  return FormatChecked(format, [&](char conversion, std::string& out) {
    if (conversion != 's' || used)
      return false;
    out += text ? text : "";
    used = true;
    return true;
  });
}

void FormatString(std::string& out, const char* format, ...)
{
  // The result is emptied before the arguments are read, so none of them may point into it.
  out.clear();
  if (!format)
    return;
  // Short texts take one pass on the stack; longer ones a second into the result.
  char buffer[64];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  if (length < 0)
    return;
  // A length of 63 still fits with its terminator; from 64 on the buffer holds a cut text and the
  // second pass runs.
  if (length < int(sizeof(buffer))) {
    out.assign(buffer, size_t(length));
    return;
  }
  out.resize(size_t(length) + 1);
  // The first vsnprintf used up the argument list, so it has to be started again.
  va_start(args, format);
  std::vsnprintf(out.data(), out.size(), format, args);
  va_end(args);
  out.resize(size_t(length));
}

bool ParseBool(const char* text)
{
  if (!text)
    return false;
  const std::string value = text;
  return value == "1" || value == "true";
}

int ParseIntOrMinusOne(const char* text)
{
  int value;
  return TryParseInt(text, value) ? value : -1;
}

int ParseInt(const std::string& text, int fallback)
{
  int value;
  return TryParseInt(text.c_str(), value) ? value : fallback;
}

std::string ToLower(const std::string& text)
{
  std::string out = text;
  // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined
  // behaviour.
  for (char& c : out)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

} // namespace Ovenfly
