#pragma once
#include <cstdint>

namespace Platform::Particles {

// The emitter's seeded generator. Draws are keyed by particle type, particle
// serial and draw number rather than taken from a running sequence, so an
// effect comes out the same however its time is cut into updates, and
// particles skipped at birth cost nothing.
class ParticleRandom {
public:
  explicit ParticleRandom(uint32_t seed) : m_seed(seed) {}

  // A number in [0, 1).
  float Draw(uint32_t type, uint64_t serial, uint32_t draw) const
  {
    uint64_t x = (uint64_t(m_seed) << 32 | type) ^ Mix(serial * 4 + draw);
    return static_cast<float>(Mix(x) >> 40) * (1.0f / 16777216.0f);
  }

private:
  // splitmix64's finaliser
  static uint64_t Mix(uint64_t x)
  {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  }

  uint32_t m_seed;
};

} // namespace Platform::Particles
