#include "Src/Game/ovRandom.h"

#include <random>

namespace Ovenfly {
namespace {

std::mt19937& Generator()
{
  static std::mt19937 generator(1);
  return generator;
}

} // namespace

int Random() { return int(Generator()() >> 17); }

void SeedRandom(uint32_t seed) { Generator().seed(seed); }

} // namespace Ovenfly
