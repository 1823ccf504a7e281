#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The engine's small text conversions.
//
// The UTF-8 decoders read one character per step: a lead byte below 0x7F is
// itself; 110xxxxx, 1110xxxx and 11110xxx take one, two and three
// continuation bytes, whose low six bits are used unchecked. Any other lead
// byte (0x7F, a stray 0x80-0xBF, 0xF8-0xFF) and a sequence cut short by the
// end of the text decode as 0, which ends the text.
namespace Zarn {

constexpr int kTextInputLineSize = 256;

// The line the window's text box fills (UTF-8, zero-terminated). The UI
// thread writes it while the game thread reads it: both go through its lock.
// Copies at most 255 bytes of UTF-8 text into the text-input line.
void SetTextInputLine(const char* utf8);
// A terminated copy of the text-input line.
void ReadTextInputLine(char (&destination)[kTextInputLineSize]);

// Decodes into at most capacity units, the last of them the terminating 0.
// Code points above U+FFFF keep only their low 16 bits.
void Utf8ToUtf16(const char* utf8, char16_t* destination, int capacity);

// Decodes the text-input line into at most 255 code points and a 0;
// destination holds kTextInputLineSize entries.
void Utf8ToCodePoints(uint32_t* destination);

// Encodes zero-terminated code points into a 256-byte destination, writing a
// character only when it fits within the first 255 bytes. Answers the last
// code point read: 0 when everything fitted, else the first one left out.
// A code point above 0x1FFFFF is fatal.
uint32_t CodePointsToUtf8(const uint32_t* codePoints, char* destination);

// Copies min(strlen(source), size - 1) bytes and a terminating 0.
void StrCopyN(char* destination, size_t size, const char* source);

// ASCII letters in upper case, every other byte kept: the key of the
// engine's case-blind name tables.
std::string UpperAscii(std::string_view text);

} // namespace Zarn
