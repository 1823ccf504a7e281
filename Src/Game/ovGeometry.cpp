#include "Src/Game/ovGeometry.h"

namespace Ovenfly {
namespace {

using Ulmara::Vector2;

float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }

bool IsPointInTriangle(const Vector2& point, const Vector2& q0, const Vector2& qa, const Vector2& qb)
{
  const Vector2 a{qa.x - q0.x, qa.y - q0.y}, b{qb.x - q0.x, qb.y - q0.y}, p{point.x - q0.x, point.y - q0.y};
  const float aa = Dot(a, a), ab = Dot(a, b), bb = Dot(b, b), ap = Dot(a, p), bp = Dot(b, p);
  const float area = aa * bb - ab * ab;
  if (area == 0.0f)
    return false;
  const float inv = 1.0f / area;
  const float u = (bb * ap - ab * bp) * inv;
  const float v = (aa * bp - ab * ap) * inv;
  return u >= 0.0f && v >= 0.0f && u + v < 1.0f;
}

} // namespace

bool IsPointInQuad(const Vector2& point, const Vector2 quad[4])
{
  return IsPointInTriangle(point, quad[0], quad[1], quad[2]) || IsPointInTriangle(point, quad[0], quad[2], quad[3]);
}

} // namespace Ovenfly
