/*
 * Converts text between UTF-8, UTF-16 and code points in zero-terminated buffers, and guards the
 * one text-input line that threads share. Readers take a copy under the lock and decode that copy,
 * so the lock is never held while decoding. Both decoding loops call DecodeUtf8 until it answers 0
 * or only the place for the terminator is left.
 */
#include "ZarN/ZTextConvert.h"

#include "ZarN/ZFatal.h"

#include <cstring>
#include <mutex>

namespace Zarn {

namespace {

std::mutex g_textInputLock;
char g_TextInputLine[kTextInputLineSize];

// Decodes the character at text and moves past it. The end of the text is
// never passed: a zero continuation byte ends the text like a zero lead byte.
uint32_t DecodeUtf8(const unsigned char*& text)
{
  const unsigned lead = *text;
  int continuation;
  uint32_t code;
  // A zero lead byte takes this path too and moves text past the terminator, so a caller must stop
  // at the first 0.
  if (lead < 0x7F) {
    ++text;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0) {
    continuation = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    continuation = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    continuation = 3;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // Checked in order and before any is used, so nothing behind the terminator is read.
  for (int i = 1; i <= continuation; ++i)
    if (text[i] == 0)
      return 0;
  // Each byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
  for (int i = 1; i <= continuation; ++i)
    code = (code << 6) | (text[i] & 0x3F);
  text += continuation + 1;
  return code;
}

} // namespace

void SetTextInputLine(const char* utf8)
{
  std::lock_guard<std::mutex> hold(g_textInputLock);
  StrCopyN(g_TextInputLine, sizeof g_TextInputLine, utf8);
}

void ReadTextInputLine(char (&destination)[kTextInputLineSize])
{
  std::lock_guard<std::mutex> hold(g_textInputLock);
  std::memcpy(destination, g_TextInputLine, sizeof destination);
  destination[kTextInputLineSize - 1] = 0;
}

void Utf8ToUtf16(const char* utf8, char16_t* destination, int capacity)
{
  if (capacity <= 0)
    return;
  auto text = reinterpret_cast<const unsigned char*>(utf8);
  int written = 0;
  // One unit is reserved for the 0, so a capacity of 1 yields an empty string.
  while (written < capacity - 1) {
    const uint32_t code = DecodeUtf8(text);
    if (code == 0)
      break;
    destination[written++] = char16_t(code & 0xFFFF);
  }
  destination[written] = 0;
}

void Utf8ToCodePoints(uint32_t* destination)
{
  char line[kTextInputLineSize];
  ReadTextInputLine(line);
  auto text = reinterpret_cast<const unsigned char*>(line);
  int written = 0;
  while (written < kTextInputLineSize - 1) {
    const uint32_t code = DecodeUtf8(text);
    if (code == 0)
      break;
    destination[written++] = code;
  }
  destination[written] = 0;
}

uint32_t CodePointsToUtf8(const uint32_t* codePoints, char* destination)
{
  constexpr int kLimit = kTextInputLineSize - 1;
  int length = 0;
  uint32_t code;
  while ((code = *codePoints++) != 0) {
    unsigned char bytes[4];
    int count;
    if (code <= 0x7F) {
      bytes[0] = static_cast<unsigned char>(code);
      count = 1;
    } else if (code <= 0x7FF) {
      bytes[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
      count = 2;
    } else if (code <= 0xFFFF) {
      bytes[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
      count = 3;
    } else if (code <= 0x1FFFFF) {
      bytes[0] = static_cast<unsigned char>(0xF0 | (code >> 18));
      count = 4;
    } else {
      ZARN_FATAL("Unsupported unicode range");
    }
    // The highest six bits come first: for 0x20AC the lead is E2, then shifts of 6 and 0 give 82
    // and AC.
    for (int i = 1; i < count; ++i)
      bytes[i] = static_cast<unsigned char>(0x80 | ((code >> (6 * (count - 1 - i))) & 0x3F));
    // Stops at the first character that does not fit, even if a later one would: at length 254 a
    // two-byte character ends the loop, and its nonzero code is returned.
    if (length + count > kLimit)
      break;
    std::memcpy(destination + length, bytes, size_t(count));
    length += count;
  }
  destination[length] = 0;
  return code;
}

void StrCopyN(char* destination, size_t size, const char* source)
{
  if (size == 0)
    return;
  size_t length = std::strlen(source);
  // The cut counts bytes and may split a UTF-8 character; DecodeUtf8 ends the text at such a
  // remnant.
  if (length > size - 1)
    length = size - 1;
  std::memcpy(destination, source, length);
  destination[length] = 0;
}

std::string UpperAscii(std::string_view text)
{
  std::string key(text);
  for (char& c : key)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return key;
}

} // namespace Zarn
