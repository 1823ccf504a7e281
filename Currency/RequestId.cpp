#include "Currency/RequestId.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>

namespace currency {

namespace {

struct SIdSource {
  std::mutex lock;
  std::mt19937 random;
  // The generator's first output starts the counter.
  uint32_t counter = static_cast<uint32_t>(random());
};

SIdSource& IdSource()
{
  static SIdSource source;
  return source;
}

// count nibbles of value from nibble first on, the lowest first.
void PutNibbles(std::string& id, uint64_t value, int first, int count)
{
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int i = first; i < first + count; ++i)
    id += kDigits[(value >> (4 * i)) & 0xF];
}

} // namespace

std::string MakeRequestId()
{
  const uint64_t time = static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
  SIdSource& source = IdSource();
  uint64_t random;
  uint32_t counter;
  {
    std::lock_guard<std::mutex> guard(source.lock);
    const uint64_t high = source.random();
    random = (high << 32) | source.random();
    counter = ++source.counter;
  }
  std::string id;
  id.reserve(36);
  PutNibbles(id, time, 0, 8);
  id += '-';
  PutNibbles(id, time, 8, 4);
  id += '-';
  PutNibbles(id, random, 0, 4);
  id += '-';
  PutNibbles(id, counter, 0, 4);
  id += '-';
  PutNibbles(id, random, 4, 12);
  return id;
}

} // namespace currency
