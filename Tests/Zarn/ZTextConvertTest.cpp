/*
 * Checks conversions between UTF-8, UTF-16 and code points, plus a bounded string copy, mostly at
 * their size limits. One table of inputs feeds both decoders: a helper for each runs the decoder
 * on a buffer filled with a marker value, checks that the marker behind the limit survives, and
 * returns the units up to the terminator. The code point decoder takes no text argument but reads
 * the line stored by SetTextInputLine, so that call has to come first.
 */
#include "Tests/Common/FatalCatcher.h"

#include "ZarN/ZTextConvert.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Units = std::vector<uint32_t>;

// One input and the units it should decode to. In the case of the unchecked continuation byte, C3
// 41 gives (3 << 6) | (0x41 & 0x3F) = 0xC1: the low six bits are used whatever the top two are.
struct DecodeCase {
  const char* name;
  std::string utf8;
  Units expected; // without the terminator
};

// Shared by both decoders; the UTF-16 decoder keeps the low 16 bits.
const DecodeCase kDecodeCases[] = {
    {"ascii and two bytes", "\x68\xC3\xA9", {0x68, 0xE9}},
    {"three bytes", "\xE2\x82\xAC!", {0x20AC, '!'}},
    {"four bytes", "a\xF0\x9F\x98\x80z", {'a', 0x1F600, 'z'}},
    {"stray continuation ends the text", "a\x80" "b", {'a'}},
    {"0x7F ends the text", "a\x7F" "b", {'a'}},
    {"lead 0xF8 ends the text", "a\xF8" "b", {'a'}},
    {"lead 0xFF ends the text", "\xFF", {}},
    {"continuation bytes are not checked", "\xC3\x41x", {0xC1, 'x'}},
    {"sequence cut by the end of the text", "ab\xE2\x82", {'a', 'b'}},
    {"empty", "", {}},
};

Units DecodeUtf16(const std::string& utf8, int capacity)
{
  // Four extra units behind the capacity hold the marker. The loop below ends at the terminator,
  // so the capacity passed in must be at least 1 for one to be written.
  std::vector<char16_t> buffer(size_t(capacity) + 4, char16_t(0xBEEF));
  Zarn::Utf8ToUtf16(utf8.c_str(), buffer.data(), capacity);
  Units units;
  size_t i = 0;
  while (buffer[i] != 0)
    units.push_back(buffer[i++]);
  for (size_t j = size_t(capacity); j < buffer.size(); ++j)
    EXPECT_EQ(buffer[j], char16_t(0xBEEF)) << "wrote past the capacity";
  return units;
}

Units DecodeInputLine(const std::string& utf8)
{
  Zarn::SetTextInputLine(utf8.c_str());
  // The one slot beyond the line size keeps its marker as long as the decoder stays within
  // kTextInputLineSize entries.
  uint32_t buffer[Zarn::kTextInputLineSize + 1];
  std::fill(std::begin(buffer), std::end(buffer), 0xDEADu);
  Zarn::Utf8ToCodePoints(buffer);
  EXPECT_EQ(buffer[Zarn::kTextInputLineSize], 0xDEADu);
  Units units;
  for (size_t i = 0; buffer[i] != 0; ++i)
    units.push_back(buffer[i]);
  return units;
}

} // namespace

TEST(TextConvert, Utf8ToUtf16Decodes)
{
  for (const DecodeCase& c : kDecodeCases) {
    Units expected;
    // The table holds full code points, so 0x1F600 becomes 0xF600 here; the other values fit in 16
    // bits and stay as they are.
    for (uint32_t code : c.expected)
      expected.push_back(code & 0xFFFF);
    EXPECT_EQ(DecodeUtf16(c.utf8, 64), expected) << c.name;
  }
}

TEST(TextConvert, Utf8ToUtf16KeepsOnlyTheLow16BitsOutsideTheBasicPlane)
{
  // No surrogate pair is made: the four bytes give a single unit.
  EXPECT_EQ(DecodeUtf16("\xF0\x9F\x98\x80", 8), Units{0xF600});
}

TEST(TextConvert, Utf8ToUtf16StopsAtCapacity)
{
  // The capacity counts the terminator: 1 leaves room for the zero alone, 3 for two letters and
  // the zero, and with 0 nothing is written, not even a terminator.
  char16_t buffer[4] = {0x1111, 0x2222, 0x3333, 0x4444};
  Zarn::Utf8ToUtf16("abc", buffer, 1);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], 0x2222);

  char16_t cut[4] = {0x1111, 0x2222, 0x3333, 0x4444};
  Zarn::Utf8ToUtf16("abcdef", cut, 3);
  EXPECT_EQ(cut[0], u'a');
  EXPECT_EQ(cut[1], u'b');
  EXPECT_EQ(cut[2], 0);
  EXPECT_EQ(cut[3], 0x4444);

  char16_t exact[3] = {0x1111, 0x2222, 0x3333};
  Zarn::Utf8ToUtf16("ab", exact, 3);
  EXPECT_EQ(exact[0], u'a');
  EXPECT_EQ(exact[1], u'b');
  EXPECT_EQ(exact[2], 0);

  char16_t untouched = 0x1111;
  Zarn::Utf8ToUtf16("ab", &untouched, 0);
  EXPECT_EQ(untouched, 0x1111);
}

TEST(TextConvert, Utf8ToCodePointsDecodesTheTextInputLine)
{
  for (const DecodeCase& c : kDecodeCases)
    EXPECT_EQ(DecodeInputLine(c.utf8), c.expected) << c.name;
}

TEST(TextConvert, TextInputLineKeeps255Bytes)
{
  EXPECT_EQ(DecodeInputLine(std::string(300, 'x')), Units(255, 'x'));

  // A character cut by the 255-byte limit is dropped, not read past the end.
  EXPECT_EQ(DecodeInputLine(std::string(254, 'a') + "\xC3\xA9"), Units(254, 'a'));
  // 253 letters and the two-byte character come to exactly 255 bytes, so the character is kept.
  EXPECT_EQ(DecodeInputLine(std::string(253, 'a') + "\xC3\xA9"),
            [] { Units u(253, 'a'); u.push_back(0xE9); return u; }());
}

TEST(TextConvert, CodePointsToUtf8EncodesOneToFourBytes)
{
  // The values sit on both sides of the length steps: 0x7FF is the last with two bytes, 0x800 the
  // first with three, 0xFFFF the last with three, 0x10000 the first with four. 0x1FFFFF fills all
  // 21 payload bits of a four-byte sequence.
  const uint32_t text[] = {0x68, 0xE9, 0x7FF, 0x800, 0x20AC, 0xFFFF, 0x10000, 0x1F600, 0x1FFFFF, 0};
  char out[256];
  // With no zero bytes in the buffer beforehand, the string compare below depends on the encoder
  // writing its own terminator.
  std::memset(out, 0x55, sizeof out);
  EXPECT_EQ(Zarn::CodePointsToUtf8(text, out), 0u);
  EXPECT_EQ(std::string(out),
            "\x68" "\xC3\xA9" "\xDF\xBF" "\xE0\xA0\x80" "\xE2\x82\xAC" "\xEF\xBF\xBF"
            "\xF0\x90\x80\x80" "\xF0\x9F\x98\x80" "\xF7\xBF\xBF\xBF");
}

TEST(TextConvert, CodePointsToUtf8WritesOnlyWhatFitsIn255Bytes)
{
  std::vector<uint32_t> letters;
  for (int i = 0; i < 300; ++i)
    letters.push_back(uint32_t('a' + i % 26));
  letters.push_back(0);
  char out[256];
  // The result is the first code point that did not fit, or 0 when the whole text was written.
  // Letters 0 to 254 fill the 255 bytes, so letters[255] comes back.
  EXPECT_EQ(Zarn::CodePointsToUtf8(letters.data(), out), letters[255]);
  EXPECT_EQ(std::strlen(out), 255u);
  EXPECT_EQ(out[254], char(letters[254]));

  // 254 letters leave one byte: a two-byte character is left out whole.
  std::vector<uint32_t> wide(254, 'a');
  wide.push_back(0xE9);
  wide.push_back(0);
  EXPECT_EQ(Zarn::CodePointsToUtf8(wide.data(), out), 0xE9u);
  EXPECT_EQ(std::string(out), std::string(254, 'a'));

  // 253 letters and the same character fill the 255 bytes exactly.
  wide.erase(wide.begin());
  EXPECT_EQ(Zarn::CodePointsToUtf8(wide.data(), out), 0u);
  EXPECT_EQ(std::string(out), std::string(253, 'a') + "\xC3\xA9");
}

TEST(TextConvert, CodePointsToUtf8RefusesCodePointsAbove0x1FFFFF)
{
  const uint32_t text[] = {'a', 0x200000, 0};
  char out[256];
  SR_EXPECT_FATAL(Zarn::CodePointsToUtf8(text, out), "Unsupported unicode range");
}

TEST(TextConvert, StrCopyNCopiesAndTerminates)
{
  struct Case {
    size_t size;
    const char* source;
    std::string expected;
  };
  // The size counts the terminator, so 3 keeps "ab" and 1 keeps only the zero.
  const Case cases[] = {
      {10, "abc", "abc"}, {4, "abc", "abc"}, {3, "abc", "ab"}, {1, "abc", ""}, {5, "", ""},
  };
  for (const Case& c : cases) {
    char out[16];
    std::memset(out, 'Z', sizeof out);
    Zarn::StrCopyN(out, c.size, c.source);
    EXPECT_EQ(std::string(out), c.expected) << c.size << " " << c.source;
    // The byte behind the terminator keeps its marker: the rest is not filled with zeros as
    // strncpy would do.
    EXPECT_EQ(out[c.expected.size() + 1], 'Z');
  }
  char untouched = 'Z';
  Zarn::StrCopyN(&untouched, 0, "abc");
  EXPECT_EQ(untouched, 'Z');
}
