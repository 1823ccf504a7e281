#include "Framework/Layout/ulDummyObject.h"

#include <algorithm>
#include <cmath>

namespace Ulmara::Layout {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The unit square scaled by the size: top left, bottom left, bottom right,
// then bottom right, top right, top left.
std::vector<SVertex> Rectangle(const Vector2& size)
{
  static const float kCorners[6][4] = {{-0.5f, 0.5f, 0, 1}, {-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0},
                                       {0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 1},   {-0.5f, 0.5f, 0, 1}};
  std::vector<SVertex> vertices;
  for (const auto& c : kCorners)
    vertices.push_back(MakeVertex({c[0] * size.x, c[1] * size.y}, kWhite, {c[2], c[3]}));
  return vertices;
}

// Which side of the edge from a to b the point lies on: -1, 0 or 1.
int Side(const SVertex& a, const SVertex& b, float x, float y)
{
  const float e = (a.y - b.y) * (x - b.x) - (a.x - b.x) * (y - b.y);
  return (e > 0.0f) - (e < 0.0f);
}

} // namespace

CDummyObject::CDummyObject(CAppContext* context) : IObject(OBJECT_DUMMY, context), m_vertices(Rectangle({1, 1})) {}

IObject* CDummyObject::Clone() const
{
  auto* copy = new CDummyObject(GetContext());
  copy->m_vertices = m_vertices;
  CopyBaseInto(copy);
  FinishClone(copy);
  return copy;
}

void CDummyObject::SetSizeRectangle()
{
  auto* size = dynamic_cast<CGenericProperty<Vector2>*>(FindProperty("Size"));
  if (size && size->GetType() == PROP_VECTOR2)
    m_vertices = Rectangle(size->GetValue());
}

void CDummyObject::UpdateBounds()
{
  if (m_vertices.empty())
    return;
  float minX = 1000000.0f, minY = 1000000.0f, maxX = -1000000.0f, maxY = -1000000.0f;
  for (const SVertex& v : m_vertices) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  const float k = GetUnitScale();
  m_bounds = {(maxX - minX) * k, (maxY - minY) * k, (maxX + minX) / 2.0f * k, (maxY + minY) / 2.0f * k};
}

bool CDummyObject::ContainsPoint(const Vector2& point) const
{
  const float k = GetUnitScale();
  const STransform2D& world = GetWorldTransform();
  const float dx = point.x / k - world.x / k, dy = point.y / k - world.y / k;
  const float c = std::cos(world.angle), s = std::sin(world.angle);
  const float x = (dx * c - dy * s) / world.scaleX, y = (dx * s + dy * c) / world.scaleY;
  for (size_t i = 0; i + 2 < m_vertices.size(); i += 3) {
    const SVertex &a = m_vertices[i], &b = m_vertices[i + 1], &d = m_vertices[i + 2];
    const int e1 = Side(a, b, x, y), e2 = Side(b, d, x, y), e3 = Side(d, a, x, y);
    if (e1 == e2 && e2 == e3)
      return true;
  }
  return false;
}

} // namespace Ulmara::Layout
