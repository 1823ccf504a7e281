#include "Framework/Text/ulTextPreprocessor.h"

#include <cstdlib>
#include <cstring>

namespace Ulmara {

namespace {

// Decimal, or hexadecimal after "0x"; anything else reads as 0.
long ParseValue(const std::string& text)
{
  const char* s = text.c_str();
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    return std::strtol(s + 2, nullptr, 16);
  return std::strtol(s, nullptr, 10);
}

// The argument bytes as a zero-terminated string: they end at the first zero.
std::string ArgumentBytes(long value, int argumentCount)
{
  char bytes[4] = {};
  if (argumentCount == 1) {
    bytes[0] = char(value & 0xFF);
  } else if (argumentCount == 2) {
    bytes[0] = char((value >> 16) & 0xFF);
    bytes[1] = char((value >> 8) & 0xFF);
    bytes[2] = char(value & 0xFF);
  }
  return std::string(bytes, std::strlen(bytes));
}

} // namespace

void TextPreprocessor::RegisterTag(const char* name, std::string bytes, int argumentCount)
{
  m_tags[name] = STag{std::move(bytes), argumentCount};
}

void TextPreprocessor::RegisterDefaultTags()
{
  RegisterTag("byte", "", 1);
  RegisterTag("new-line", "\x0A", 0);
  RegisterTag("strike-through-on", "\x06", 0);
  RegisterTag("strike-through-off", "\x07", 0);
  RegisterTag("visibility-on", "\x09", 0);
  RegisterTag("visibility-off", "\x08", 0);
  RegisterTag("underline-on", "\x0B", 0);
  RegisterTag("underline-off", "\x0C", 0);
  RegisterTag("color", "\x02", 2);
  RegisterTag("alpha", "\x0E", 1);
  RegisterTag("color-restore", "\x03", 0);
  RegisterTag("icon", "\x04", 1);
  RegisterTag("nbsp", "\xC2\xA0", 0);
  RegisterTag("zwsp", "\xE2\x80\x8B", 0);
}

std::string TextPreprocessor::Process(const char* text) const
{
  std::string result = text ? text : "";
  for (const auto& [name, tag] : m_tags) {
    const std::string open = "[" + name + (tag.argumentCount ? "=" : "]");
    for (size_t at = result.find(open); at != std::string::npos; at = result.find(open, at)) {
      size_t end = at + open.size();
      std::string replacement = tag.bytes;
      if (tag.argumentCount) {
        const size_t close = result.find(']', end);
        if (close == std::string::npos)
          break;
        replacement += ArgumentBytes(ParseValue(result.substr(end, close - end)), tag.argumentCount);
        end = close + 1;
      }
      result.replace(at, end - at, replacement);
      at += replacement.size();
    }
  }
  return result;
}

} // namespace Ulmara
