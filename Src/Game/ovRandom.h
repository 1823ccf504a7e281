#pragma once
#include <cstdint>

// The game's one random source: the range of the C library's rand() on this
// platform (0 to 2^31 - 1), seedable so that tests fix the sequence.
namespace Ovenfly {

constexpr int kRandomMax = 0x7fffffff;

int Random();
void SeedRandom(uint32_t seed);

} // namespace Ovenfly
