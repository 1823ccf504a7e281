#pragma once
#include <cstdint>

namespace Ulmara {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;
};

// Four floats; the fourth is always 0 (the layout properties store it so).
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
};

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
};

struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
};

// Channel bytes in memory order; read as one little-endian word, r is the
// lowest byte and a the highest.
struct RGBA {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  RGBA() = default;
  // Keeps the low 8 bits of each value.
  RGBA(unsigned int red, unsigned int green, unsigned int blue, unsigned int alpha)
      : r(static_cast<uint8_t>(red)), g(static_cast<uint8_t>(green)),
        b(static_cast<uint8_t>(blue)), a(static_cast<uint8_t>(alpha))
  {
  }

  bool operator==(const RGBA&) const = default;
};

static_assert(sizeof(Vector2) == 8 && sizeof(Vector3) == 16 && sizeof(RGBA) == 4);

} // namespace Ulmara
