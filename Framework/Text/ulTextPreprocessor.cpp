/*
 * Replaces bracket tags in texts with bytes, using a table of tags sorted by name. AddTag fills
 * the table, and Process rewrites a copy of the text one tag at a time, so bytes written by one
 * tag are seen by the tags after it.
 */
#include "Framework/Text/ulTextPreprocessor.h"

#include <cstdlib>
#include <cstring>

namespace Ulmara {

namespace {

// The argument bytes as a zero-terminated string: they end at the first zero.
std::string ArgumentBytes(long value, int argumentCount)
{
  char bytes[4] = {};
  if (argumentCount == 1) {
    bytes[0] = char(value & 0xFF);
  } else if (argumentCount == 2) {
    // The highest byte goes first: FF8040 gives FF, 80 and 40.
    bytes[0] = char((value >> 16) & 0xFF);
    bytes[1] = char((value >> 8) & 0xFF);
    bytes[2] = char(value & 0xFF);
  }
  return std::string(bytes, std::strlen(bytes));
}

} // namespace

void TextPreprocessor::AddTag(const char* name, const char* replacement, int argumentCount)
{
  // Adding a name again replaces the tag; texts already processed keep their bytes.
  m_tags[name] = STag{name, Process(replacement), argumentCount};
}

void TextPreprocessor::RegisterDefaultTags()
{
  AddTag("byte", "", 1);
  AddTag("new-line", "\x0A", 0);
  AddTag("strike-through-on", "\x06", 0);
  AddTag("strike-through-off", "\x07", 0);
  AddTag("visibility-on", "\x09", 0);
  AddTag("visibility-off", "\x08", 0);
  AddTag("underline-on", "\x0B", 0);
  AddTag("underline-off", "\x0C", 0);
  AddTag("color", "\x02", 2);
  AddTag("alpha", "\x0E", 1);
  AddTag("color-restore", "\x03", 0);
  AddTag("icon", "\x04", 1);
  // These two give UTF-8 characters, U+00A0 and U+200B, rather than control bytes.
  AddTag("nbsp", "\xC2\xA0", 0);
  AddTag("zwsp", "\xE2\x80\x8B", 0);
}

std::string TextPreprocessor::Process(const char* text) const
{
  std::string result = text ? text : "";
  for (const auto& [name, tag] : m_tags) {
    const std::string pattern = "[" + name + (tag.argumentCount ? "=" : "]");
    for (size_t at = result.find(pattern); at != std::string::npos; at = result.find(pattern, at)) {
      std::string replacement = tag.replacement;
      size_t length = pattern.size();
      if (tag.argumentCount) {
        const size_t valueStart = at + pattern.size();
        const size_t close = result.find(']', valueStart);
        const size_t valueLength = (close == std::string::npos ? result.size() : close) - valueStart;
        const std::string value = result.substr(valueStart, valueLength);
        replacement += ArgumentBytes(std::strtol(value.c_str(), nullptr, 16), tag.argumentCount);
        // A value without "]" runs to the end; the missing "]" is counted
        // anyway, which only clamps at the end of the text.
        length += valueLength + 1;
      }
      // In "[icon=41]x" the pattern takes 6 characters and the value with its bracket 3, so 9 are
      // replaced by byte 04 and "A".
      result.replace(at, length, replacement);
      // Skips the new bytes for this tag only; a later name can still match them: "[byte=5B]nbsp]"
      // becomes "[nbsp]" and then a no-break space.
      at += replacement.size();
    }
  }
  return result;
}

} // namespace Ulmara
