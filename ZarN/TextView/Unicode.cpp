/*
 * Codes and decodes UTF-8 with small tables indexed by sequence length, and looks up categories
 * and case mappings in the tries of UnicodeData.h. Both readers take the length from the lead
 * byte, make sure that many bytes are present and only then call Utf8Decode, which does not check
 * them.
 */
#include "ZarN/TextView/Unicode.h"

#include "ZarN/TextView/UnicodeData.h"

namespace Zarn::Text {
namespace {

// By lead byte >> 3.
constexpr uint8_t kSequenceLength[32] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 3, 3, 4, 0,
};

// What the lead and continuation marks add up to, by length.
constexpr uint32_t kDecodeOffset[5] = {0, 0, 0x3080, 0xE2080, 0x3C82080};
constexpr uint8_t kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
constexpr uint8_t kLeadMark[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};

} // namespace

int Utf8SequenceLength(uint8_t leadByte) { return kSequenceLength[leadByte >> 3]; }

uint32_t Utf8Decode(const char* bytes, int length)
{
  if (length < 1 || length > 4)
    return kReplacementCharacter;
  uint32_t value = 0;
  for (int i = 0; i < length; ++i)
    value = value * 64 + static_cast<uint8_t>(bytes[i]);
  // One subtraction removes all the marks: C3 A9 sums to 195 * 64 + 169 = 12649, and less 0x3080
  // (12416) that is 233, U+00E9.
  return value - kDecodeOffset[length];
}

int Utf8Encode(char* buffer, uint32_t codePoint)
{
  // The masks stop at bit 20, so higher bits cannot affect the length. 0x20AC has a bit above 10
  // but none above 15 and takes three bytes.
  const int length = !(codePoint & 0x1FFF80) ? 1 : !(codePoint & 0x1FF800) ? 2 : !(codePoint & 0x1F0000) ? 3 : 4;
  // Filled from the back, since the low six bits belong to the last byte.
  for (int i = length - 1; i > 0; --i) {
    buffer[i] = static_cast<char>(0x80 | (codePoint & 0x3F));
    codePoint >>= 6;
  }
  buffer[0] = static_cast<char>(kLeadMark[length] | (codePoint & kLeadMask[length]));
  return length;
}

int Utf8ReadBounded(const char* text, const char* end, uint32_t* codePoint)
{
  const int length = Utf8SequenceLength(static_cast<uint8_t>(*text));
  if (length == 0 || length > end - text) {
    *codePoint = kReplacementCharacter;
    return 1;
  }
  *codePoint = Utf8Decode(text, length);
  return length;
}

int Utf8Read(const char* text, uint32_t* codePoint)
{
  if (*text == 0) {
    *codePoint = 0;
    return 0;
  }
  const int length = Utf8SequenceLength(static_cast<uint8_t>(*text));
  // Stops at the first zero, so no byte beyond the terminator is read.
  for (int i = 1; i < length; ++i)
    if (text[i] == 0) {
      *codePoint = kReplacementCharacter;
      return 1;
    }
  if (length == 0) {
    *codePoint = kReplacementCharacter;
    return 1;
  }
  *codePoint = Utf8Decode(text, length);
  return length;
}

uint32_t GetGeneralCategory(uint32_t codePoint) { return 1u << TrieLookup(kGeneralCategoryTrie, codePoint); }

uint32_t ToUpper(uint32_t codePoint) { return MapCase(kUpperCaseMap, codePoint); }
uint32_t ToLower(uint32_t codePoint) { return MapCase(kLowerCaseMap, codePoint); }
uint32_t ToTitle(uint32_t codePoint) { return MapCase(kTitleCaseMap, codePoint); }

} // namespace Zarn::Text
