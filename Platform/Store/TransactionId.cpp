#include "Platform/Store/TransactionId.h"

#include <cstdio>
#include <mutex>
#include <random>

namespace Platform::Store {
namespace {

// Byte positions of the text form: the first three groups are written as
// little-endian numbers, as the platform's GUID text does.
constexpr int kTextOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

int HexValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

bool DashAfter(int index) { return index == 3 || index == 5 || index == 7 || index == 9; }

} // namespace

TransactionId TransactionId::Random()
{
  static std::mutex lock;
  static std::mt19937_64 generator{std::random_device{}()};
  TransactionId id;
  {
    std::lock_guard hold(lock);
    for (size_t i = 0; i < id.bytes.size(); i += 8) {
      const uint64_t bits = generator();
      for (size_t k = 0; k < 8; ++k)
        id.bytes[i + k] = uint8_t(bits >> (8 * k));
    }
  }
  id.bytes[7] = uint8_t((id.bytes[7] & 0x0F) | 0x40);
  id.bytes[8] = uint8_t((id.bytes[8] & 0x3F) | 0x80);
  return id;
}

std::string TransactionId::ToText() const
{
  std::string text = "{";
  for (int i = 0; i < 16; ++i) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", bytes[size_t(kTextOrder[i])]);
    text += hex;
    if (DashAfter(i))
      text += '-';
  }
  return text + "}";
}

std::optional<TransactionId> TransactionId::FromText(std::string_view text)
{
  if (text.size() != 38 || text.front() != '{' || text.back() != '}')
    return std::nullopt;
  TransactionId id;
  size_t at = 1;
  for (int i = 0; i < 16; ++i) {
    const int high = HexValue(text[at]), low = HexValue(text[at + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    id.bytes[size_t(kTextOrder[i])] = uint8_t(high * 16 + low);
    at += 2;
    if (DashAfter(i) && text[at++] != '-')
      return std::nullopt;
  }
  return id;
}

} // namespace Platform::Store
