/*
 * Turns bytes into base64 text and back in groups of three bytes and four characters, each passed
 * through one 24-bit number with the first byte on top.
 */
#include "Currency/Base64.h"

#include <algorithm>
#include <cstdint>

namespace currency {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

uint32_t SextetOf(char c)
{
  if (c >= 'A' && c <= 'Z')
    return static_cast<uint32_t>(c - 'A');
  if (c >= 'a' && c <= 'z')
    return static_cast<uint32_t>(c - 'a' + 26);
  if (c >= '0' && c <= '9')
    return static_cast<uint32_t>(c - '0' + 52);
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return 0;
}

} // namespace

std::string Base64Encode(std::string_view bytes)
{
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t group = std::min<size_t>(3, bytes.size() - i);
    uint32_t bits = 0;
    for (size_t k = 0; k < 3; ++k)
      bits = (bits << 8) | (k < group ? static_cast<uint8_t>(bytes[i + k]) : 0u);
    // A group of n bytes gives n + 1 characters, the missing bytes counting as 0: the single byte
    // 77 becomes 19 and 16, "TQ".
    for (size_t k = 0; k <= group; ++k)
      text += kAlphabet[(bits >> (18 - 6 * k)) & 63];
  }
  return text;
}

std::string Base64Decode(std::string_view text)
{
  while (!text.empty() && text.back() == '=')
    text.remove_suffix(1);
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3 + 2);
  for (size_t i = 0; i < text.size(); i += 4) {
    const size_t group = std::min<size_t>(4, text.size() - i);
    // Six bits cannot fill a byte.
    if (group == 1)
      break;
    uint32_t bits = 0;
    for (size_t k = 0; k < 4; ++k)
      bits = (bits << 6) | (k < group ? SextetOf(text[i + k]) : 0u);
    // The reverse of the encoder's rule: n characters give n - 1 bytes, so "TQ" gives back 77.
    for (size_t k = 0; k + 1 < group; ++k)
      bytes += static_cast<char>((bits >> (16 - 8 * k)) & 0xFF);
  }
  return bytes;
}

} // namespace currency
