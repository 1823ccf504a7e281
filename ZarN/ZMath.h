#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

// The engine's small value types. Vectors are rows multiplied from the left
// (v' = v x M): a translation sits in the last row of a matrix and the product
// A x B applies A first, so the transform chain reads world x view x projection.
// Every operation writes through its output argument (or the object) and
// returns it.
namespace Zarn {

struct V2 {
  float x = 0, y = 0;
};

struct V3 {
  float x = 0, y = 0, z = 0;
};

// A number made from content or arithmetic on it, as an integer: NaN is 0 and
// values beyond the type's range stop at its ends, where a plain conversion
// is undefined.
template <class T>
T SaturatingCast(double value)
{
  static_assert(std::is_integral_v<T>);
  if (std::isnan(value))
    return 0;
  if (value <= double(std::numeric_limits<T>::min()))
    return std::numeric_limits<T>::min();
  if (value >= double(std::numeric_limits<T>::max()))
    return std::numeric_limits<T>::max();
  return T(value);
}

// Key value of the animation's vector tracks.
using V3X = V3;

// Also a float colour: x, y, z, w hold red, green, blue, alpha in 0..1.
struct V4 {
  float x = 0, y = 0, z = 0, w = 0;
};

struct Qt {
  float x = 0, y = 0, z = 0, w = 0;
};

// 4 x 4 floats, row by row; m[3][0..2] is the translation.
struct M4 {
  float m[4][4] = {};

  M4& SetIdentity();
  // out = this x other.
  M4& Multiply(M4& out, const M4& other) const;
};

static_assert(sizeof(V4) == 16 && sizeof(M4) == 64, "shader constants copy these types as raw floats");

M4& TranslationM4(M4& out, float x, float y, float z);
M4& ScaleM4(M4& out, float sx, float sy, float sz);
// Positive angles (radians) turn +x towards +y.
M4& RotationZM4(M4& out, float angle);
// Column-vector axis rotation: about +z it turns the opposite way to
// RotationZM4. An axis of length 1e-4 or less is used as it is.
M4& RotationAxisM4(M4& out, float x, float y, float z, float angle);

// out = a x b. The output may be one of the inputs.
M4& MulM4(M4& out, const M4& a, const M4& b);
// out = a x b with the operands given the other way round.
M4& MulM4BA(M4& out, const M4& b, const M4& a);

// Interpolates from a (t = 0) to b (t = 1); the result is normalised unless it
// is (nearly) zero long.
Qt& SlerpQt(const Qt& a, float t, Qt& out, const Qt& b);

float Acos(float x);

// Writes red, green, blue, alpha bytes: each channel clamped to 0..1 (NaN
// counts as 0), times 255, truncated.
uint8_t* PackColor(uint8_t* out, const V4& colour);
V4& UnpackColor(const uint8_t* bytes, V4& out);

} // namespace Zarn
