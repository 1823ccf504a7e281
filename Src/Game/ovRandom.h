#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The game's one random source, 0 to 32767 as the game's arithmetic expects
// of rand(); seedable so that tests fix the sequence.
namespace Ovenfly {

constexpr int kRandomMax = 0x7fff;

int Random();
void SeedRandom(uint32_t seed);

// Replaces the generator behind Random() until an empty source puts it back;
// tests inject draws they choose.
void SetRandomSource(std::function<int()> source);

// A position 0 to count - 1 as the game draws it (Random() modulo count);
// 0 for an empty range.
int RandomIndex(int count);

// 0 to bound - 1 without the modulo's bias: draws above the largest multiple
// of bound within the range are drawn again.
int RandomBelow(int bound);

// Swaps, for k = 1 to n - 1, element k with one drawn from 0 to k.
template <class T>
void ShuffleUniform(std::vector<T>& items)
{
  for (size_t k = 1; k < items.size(); ++k)
    std::swap(items[k], items[size_t(RandomBelow(int(k + 1)))]);
}

} // namespace Ovenfly
