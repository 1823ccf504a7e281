/*
 * Converts bytes to Base64 text and back by regrouping bits: three bytes of 8 bits are four
 * sextets of 6.
 */
#include "RVS/Utils/Base64.h"

#include <cstdint>

namespace RVS::Utils {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c)
{
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}

} // namespace

std::string Base64Encode(std::string_view bytes)
{
  std::string text;
  // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  size_t at = 0;
  for (; at + 3 <= bytes.size(); at += 3) {
    // Without the uint8_t step a negative char would spread its sign over the other bytes of the
    // group.
    const uint32_t group = uint32_t(uint8_t(bytes[at])) << 16 | uint32_t(uint8_t(bytes[at + 1])) << 8 |
                           uint8_t(bytes[at + 2]);
    for (int shift = 18; shift >= 0; shift -= 6)
      text += kAlphabet[(group >> shift) & 63];
  }
  const size_t rest = bytes.size() - at;
  if (rest > 0) {
    uint32_t group = uint32_t(uint8_t(bytes[at])) << 16;
    if (rest == 2)
      group |= uint32_t(uint8_t(bytes[at + 1])) << 8;
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    // One left-over byte ends in "==", two end in "=": "M" becomes "TQ==".
    text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::string Base64Decode(std::string_view text)
{
  std::string bytes;
  uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    const int sextet = SextetOf(c);
    if (sextet < 0)
      break;
    group = (group << 6) | uint32_t(sextet);
    bits += 6;
    // At most one byte is ready per sextet; "TQ" brings 12 bits, of which 8 make "M" and the last
    // 4 are dropped.
    if (bits >= 8) {
      bits -= 8;
      bytes += char((group >> bits) & 0xFF);
    }
  }
  return bytes;
}

} // namespace RVS::Utils
