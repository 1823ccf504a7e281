/*
 * Builds 4 x 4 transforms, interpolates quaternions and converts colours between floats and bytes,
 * keeping no state between calls. The matrix builders replace the whole output instead of adding
 * to what it held, so transforms are combined by separate products, and those end in MulM4.
 * PackColor and SlerpQt bring their input into range before the step that needs it.
 */
#include "ZarN/ZMath.h"

#include <cmath>

namespace Zarn {

namespace {

const float kByteToUnit = 0.003921569f; // 1 / 255

float Dot(const Qt& a, const Qt& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// PackColor needs this before its cast, because converting NaN or a float beyond a byte's range is
// undefined.
float ClampUnit(float v)
{
  if (!(v > 0.0f)) // also catches NaN
    return 0.0f;
  return v > 1.0f ? 1.0f : v;
}

} // namespace

M4& M4::SetIdentity()
{
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      m[i][j] = i == j ? 1.0f : 0.0f;
  return *this;
}

M4& M4::Multiply(M4& out, const M4& other) const { return MulM4(out, *this, other); }

M4& TranslationM4(M4& out, float x, float y, float z)
{
  out.SetIdentity();
  out.m[3][0] = x;
  out.m[3][1] = y;
  out.m[3][2] = z;
  return out;
}

M4& ScaleM4(M4& out, float sx, float sy, float sz)
{
  out = M4{};
  out.m[0][0] = sx;
  out.m[1][1] = sy;
  out.m[2][2] = sz;
  out.m[3][3] = 1.0f;
  return out;
}

M4& RotationZM4(M4& out, float angle)
{
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  out.SetIdentity();
  out.m[0][0] = c;
  out.m[0][1] = s;
  out.m[1][0] = -s;
  out.m[1][1] = c;
  return out;
}

M4& RotationAxisM4(M4& out, float x, float y, float z, float angle)
{
  const float length = std::sqrt(x * x + y * y + z * z);
  // The threshold avoids dividing by zero; an all-zero axis leaves the angle's cosine on the first
  // three diagonal elements.
  if (length > 1e-4f) {
    x /= length;
    y /= length;
    z /= length;
  }
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float t = 1.0f - c;
  // A quarter turn about +z has c = 0, s = 1, t = 1, so m[0][1] is -1 and the row vector (1, 0, 0)
  // becomes (0, -1, 0).
  out = M4{{
      {t * x * x + c, t * x * y - z * s, t * x * z + y * s, 0.0f},
      {t * x * y + z * s, t * y * y + c, t * y * z - x * s, 0.0f},
      {t * x * z - y * s, t * y * z + x * s, t * z * z + c, 0.0f},
      {0.0f, 0.0f, 0.0f, 1.0f},
  }};
  return out;
}

M4& MulM4(M4& out, const M4& a, const M4& b)
{
  // Built aside so that out may alias a or b.
  M4 product;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k)
        sum += a.m[i][k] * b.m[k][j];
      product.m[i][j] = sum;
    }
  out = product;
  return out;
}

M4& MulM4BA(M4& out, const M4& b, const M4& a) { return MulM4(out, a, b); }

Qt& SlerpQt(const Qt& a, float t, Qt& out, const Qt& b)
{
  float d = Dot(a, b);
  Qt result;
  if (std::fabs(d) > 0.99999f) {
    // Nearly parallel: a straight blend, without taking the shorter way.
    result = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  } else {
    float w0 = 1.0f - t;
    const float w1 = t;
    // Negating a's weight starts from -a, the same rotation, and so takes the shorter arc. With d
    // = -0.5 and t = 0.25, w0 is -0.75 and the angle 60 degrees: a is weighted sin(-45) / sin(60)
    // = -0.82 and b sin(15) / sin(60) = 0.30.
    if (d < 0.0f) {
      w0 = -w0;
      d = -d;
    }
    const float angle = Acos(d);
    const float s0 = std::sin(angle * w0);
    const float s1 = std::sin(angle * w1);
    // Not near zero, since the branch above took every d close to 1.
    const float s = std::sin(angle);
    result = {(a.x * s0 + b.x * s1) / s, (a.y * s0 + b.y * s1) / s, (a.z * s0 + b.z * s1) / s,
              (a.w * s0 + b.w * s1) / s};
  }
  const float length = std::sqrt(Dot(result, result));
  if (length > 1e-4f)
    result = {result.x / length, result.y / length, result.z / length, result.w / length};
  out = result;
  return out;
}

float Acos(float x) { return std::acos(x); }

uint8_t* PackColor(uint8_t* out, const V4& colour)
{
  const float channels[4] = {colour.x, colour.y, colour.z, colour.w};
  // The cast drops the fraction: 0.5 gives 127.5 and is stored as 127.
  for (int i = 0; i < 4; ++i)
    out[i] = static_cast<uint8_t>(ClampUnit(channels[i]) * 255.0f);
  return out;
}

V4& UnpackColor(const uint8_t* bytes, V4& out)
{
  out = {bytes[0] * kByteToUnit, bytes[1] * kByteToUnit, bytes[2] * kByteToUnit, bytes[3] * kByteToUnit};
  return out;
}

} // namespace Zarn
