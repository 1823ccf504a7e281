/*
 * Draws 15-bit numbers from one shared Mersenne Twister, or from an injected source while one is
 * set.
 */
#include "Src/Game/ovRandom.h"

#include <random>

namespace Ovenfly {
namespace {

std::mt19937& Generator()
{
  static std::mt19937 generator(1);
  return generator;
}

std::function<int()>& InjectedSource()
{
  static std::function<int()> source;
  return source;
}

} // namespace

int Random()
{
  if (const std::function<int()>& source = InjectedSource())
    return source() & kRandomMax;
  // Keeps the top 32 - 17 = 15 bits, so 0 to 32767.
  return int(Generator()() >> 17);
}

void SeedRandom(uint32_t seed) { Generator().seed(seed); }

void SetRandomSource(std::function<int()> source) { InjectedSource() = std::move(source); }

int RandomIndex(int count) { return count > 0 ? Random() % count : 0; }

int RandomBelow(int bound)
{
  if (bound <= 1)
    return 0;
  const int range = kRandomMax + 1;
  // For bound 10 this is 32768 - 8 = 32760, so draws from 32760 up are repeated.
  const int limit = range - range % bound;
  int draw = Random();
  while (draw >= limit)
    draw = Random();
  return draw % bound;
}

} // namespace Ovenfly
