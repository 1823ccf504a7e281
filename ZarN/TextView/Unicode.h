#pragma once
#include <cstdint>

// The Unicode 9.0 services of the text view: UTF-8 coding, general
// categories, simple case mappings and the line-break, grapheme and word
// segmenters. Pure functions over
// constant tables; any thread may call them.
namespace Zarn::Text {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

// General category masks: one bit per category, in the order of
// GeneralCategory (UnicodeData.h).
constexpr uint32_t kCategoryUppercaseLetter = 1u << 0;
constexpr uint32_t kCategoryNonspacingMark = 1u << 5;
constexpr uint32_t kCategoryOtherSymbol = 1u << 21;
constexpr uint32_t kCategorySpaceSeparator = 1u << 22;
constexpr uint32_t kCategoryControl = 1u << 25;
constexpr uint32_t kCategoryFormat = 1u << 26;
constexpr uint32_t kCategorySurrogate = 1u << 27;
constexpr uint32_t kCategoryPrivateUse = 1u << 28;
constexpr uint32_t kCategoryUnassigned = 1u << 29;

// 1 to 4 from the lead byte; 0 for a byte that starts no sequence
// (0x80-0xBF, 0xF8-0xFF).
int Utf8SequenceLength(uint8_t leadByte);

// Combines length bytes unchecked (length 1 to 4); any other length gives
// U+FFFD. The caller makes sure the bytes are there.
uint32_t Utf8Decode(const char* bytes, int length);

// Writes 1 to 4 bytes into buffer and answers how many. Values up to
// 0x1FFFFF take four bytes like any other; higher bits are dropped.
int Utf8Encode(char* buffer, uint32_t codePoint);

// Reads the character at text, never past the terminating zero: answers its
// byte length, 0 at the terminating zero (code point 0). A byte that starts
// no sequence, and a sequence cut short by the zero, read as U+FFFD of one
// byte.
int Utf8Read(const char* text, uint32_t* codePoint);

// Reads the character at text inside [text, end), text < end: answers its
// byte length. A byte that starts no sequence, and a sequence that does not
// fit before end, read as U+FFFD of one byte.
int Utf8ReadBounded(const char* text, const char* end, uint32_t* codePoint);

// One bit of the masks above; U+10FFFF and beyond are Unassigned.
uint32_t GetGeneralCategory(uint32_t codePoint);

// The simple (one code point) case mappings of UnicodeData; a code point
// without one maps to itself.
uint32_t ToUpper(uint32_t codePoint);
uint32_t ToLower(uint32_t codePoint);
uint32_t ToTitle(uint32_t codePoint);

// The segmenters. The caller feeds the characters of a zero-terminated text
// in order, the terminating zero last, one call each; state starts at 0 and
// is the caller's. length 0 asks for the character at text to be read here,
// otherwise codePoint and length are the caller's reading of it. The answer
// is about the place just before the character.

constexpr int kLineBreakMandatory = 0;
constexpr int kLineBreakAllowed = 1;
constexpr int kLineBreakNone = 2;
// Line breaking of UAX #14.
int LineBreakStep(int& state, const char* text, uint32_t codePoint, int length);

// Grapheme cluster boundaries of UAX #29: 1 for a boundary, 0 for none.
int GraphemeStep(int& state, const char* text, uint32_t codePoint, int length);

// Word boundaries of UAX #29: 1 for a boundary, 0 for none. Reads ahead
// where a rule needs the next character.
int WordStep(int& state, const char* text, uint32_t codePoint, int length);

} // namespace Zarn::Text
