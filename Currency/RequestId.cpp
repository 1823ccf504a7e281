/*
 * Makes request ids in groups of 8-4-4-4-12 digits from clock, random and counter bits. Several
 * threads may ask at once: the shared counter changes under its lock, and the other parts are
 * local to the call.
 */
#include "Currency/RequestId.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>

namespace currency {

namespace {

// From the system's random source, so no two runs (or forks) share ids.
uint64_t OsRandom()
{
  uint64_t value = 0;
  size_t got = 0;
  while (got < sizeof(value)) {
    const ssize_t read = getrandom(reinterpret_cast<char*>(&value) + got, sizeof(value) - got, 0);
    // An interrupted read is tried again; the bytes got so far stay.
    if (read < 0 && errno == EINTR)
      continue;
    // On failure all 8 bytes come anew from random_device, whatever was already read.
    if (read <= 0) {
      std::random_device device;
      return (uint64_t(device()) << 32) | device();
    }
    got += size_t(read);
  }
  return value;
}

struct SIdSource {
  std::mutex lock;
  uint32_t counter = static_cast<uint32_t>(OsRandom());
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
  // 0x1234 with first 0 and count 4 gives "4321"; first 2 and count 2 gives "21".
  for (int i = first; i < first + count; ++i)
    id += kDigits[(value >> (4 * i)) & 0xF];
}

} // namespace

std::string MakeRequestId()
{
  // Only the low 48 bits go into the id, so its clock digits repeat after about 78 hours.
  const uint64_t time = static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
  SIdSource& source = IdSource();
  const uint64_t random = OsRandom();
  uint32_t counter;
  {
    std::lock_guard<std::mutex> guard(source.lock);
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
  // The low 16 bits of the counter: these digits repeat after 65536 ids.
  PutNibbles(id, counter, 0, 4);
  id += '-';
  PutNibbles(id, random, 4, 12);
  return id;
}

} // namespace currency
