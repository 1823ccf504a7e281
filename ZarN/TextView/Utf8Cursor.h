#pragma once
#include <cstdint>

namespace Zarn::Text {

// Walks a zero-terminated UTF-8 text, decoding each character once and only
// when asked. Never moves past the terminating zero.
struct Utf8Cursor {
  explicit Utf8Cursor(const char* text) : position(text) {}

  // The character at the position; 0 at the terminating zero. A byte that
  // starts no sequence, or a sequence cut short by the zero, is U+FFFD of
  // one byte.
  uint32_t Current();
  // Moves past the current character.
  void Advance();

  const char* position;
  int32_t sequenceLength = 0; // 0 while not decoded
  uint32_t codePoint = 0;
};

} // namespace Zarn::Text
