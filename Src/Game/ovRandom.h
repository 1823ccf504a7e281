#pragma once
#include <cstdint>

// The game's one random source, 0 to 32767 as the game's arithmetic expects
// of rand(); seedable so that tests fix the sequence.
namespace Ovenfly {

constexpr int kRandomMax = 0x7fff;

int Random();
void SeedRandom(uint32_t seed);

} // namespace Ovenfly
