/*
 * Cuts triangles down to the part that lies inside a clip polygon. ClipStart takes the polygon in
 * world space and splits it into counter-clockwise triangles, ClipTriangles intersects the input
 * with each of them and appends the pieces to the result vectors, and ClipEnd switches clipping
 * off and empties everything. The results describe the latest ClipTriangles call alone, so read
 * them before the next call or before ClipEnd. A polygon that yields no triangles leaves the
 * output empty.
 */
#include "Platform/Spine/SkeletonClipping.h"

#include "Platform/Spine/Attachment.h"
#include "Platform/Spine/Slot.h"

#include <algorithm>
#include <cmath>

namespace Platform::Spine {

namespace {

struct Point {
  float x, y;
};

// Twice the signed area of o, a, b: positive when b lies left of the line from o to a. For (0,0),
// (1,0), (0,1) it is 1; swapping a and b gives -1.
float Cross(const Point& o, const Point& a, const Point& b)
{
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Holds for counter-clockwise triangles only. A point on an edge counts as inside, so an ear that
// merely touches another vertex is refused.
bool InTriangle(const Point& p, const Point& a, const Point& b, const Point& c)
{
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a simple polygon into counter-clockwise triangles.
std::vector<float> Triangulate(std::vector<Point> polygon)
{
  // Shoelace sum, twice the signed area. A negative sum means clockwise order, which is reversed
  // because the ear tests below take a positive cross product as a convex corner.
  float area = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Point& a = polygon[i];
    const Point& b = polygon[(i + 1) % polygon.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0)
    std::reverse(polygon.begin(), polygon.end());

  std::vector<float> triangles;
  auto emit = [&](const Point& a, const Point& b, const Point& c) {
    triangles.insert(triangles.end(), {a.x, a.y, b.x, b.y, c.x, c.y});
  };
  while (polygon.size() > 3) {
    size_t count = polygon.size();
    bool clipped = false;
    for (size_t i = 0; i < count; ++i) {
      const Point& prev = polygon[(i + count - 1) % count];
      const Point& here = polygon[i];
      const Point& next = polygon[(i + 1) % count];
      if (Cross(prev, here, next) <= 0)
        continue;
      bool empty = true;
      // An ear may be cut only when no other vertex lies in it; otherwise the triangle would cover
      // ground outside the polygon.
      for (size_t j = 0; j < count && empty; ++j) {
        if (j == i || j == (i + 1) % count || j == (i + count - 1) % count)
          continue;
        empty = !InTriangle(polygon[j], prev, here, next);
      }
      if (!empty)
        continue;
      emit(prev, here, next);
      // The erase invalidates here and next, so the ear has to be emitted first, and the search
      // starts over with the shorter polygon.
      polygon.erase(polygon.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped)
      break;  // degenerate polygon: what remains is dropped
  }
  if (polygon.size() == 3 && Cross(polygon[0], polygon[1], polygon[2]) > 0)
    emit(polygon[0], polygon[1], polygon[2]);
  return triangles;
}

// Sutherland–Hodgman against one counter-clockwise triangle.
std::vector<Point> ClipToTriangle(std::vector<Point> subject, const float* clip)
{
  // Each edge trims what the edge before it left, and the loop stops early once nothing remains.
  for (int edge = 0; edge < 3 && !subject.empty(); ++edge) {
    Point a{clip[edge * 2], clip[edge * 2 + 1]};
    Point b{clip[(edge + 1) % 3 * 2], clip[(edge + 1) % 3 * 2 + 1]};
    std::vector<Point> output;
    for (size_t i = 0; i < subject.size(); ++i) {
      const Point& p = subject[i];
      const Point& q = subject[(i + 1) % subject.size()];
      float sideP = Cross(a, b, p), sideQ = Cross(a, b, q);
      if (sideP >= 0)
        output.push_back(p);
      // The edge is crossed between p and q. One side is negative and the other is not, so the
      // divisor cannot be zero. With sideP 3 and sideQ -1, t is 0.75 of the way to q.
      if ((sideP >= 0) != (sideQ >= 0)) {
        float t = sideP / (sideP - sideQ);
        output.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
      }
    }
    subject = std::move(output);
  }
  return subject;
}

} // namespace

void SkeletonClipping::ClipStart(const Slot& slot, const ClippingAttachment& clip)
{
  if (m_active)
    return;
  std::vector<float> world(clip.worldVerticesLength);
  clip.ComputeWorldVertices(slot, world.data());
  std::vector<Point> polygon;
  for (size_t i = 0; i + 1 < world.size(); i += 2)
    polygon.push_back({world[i], world[i + 1]});
  m_convexParts = Triangulate(std::move(polygon));
  m_active = true;
  m_endSlotIndex = clip.endSlotIndex;
}

void SkeletonClipping::ClipEnd(const Slot& slot)
{
  if (m_active && slot.data.index == m_endSlotIndex)
    ClipEnd();
}

void SkeletonClipping::ClipEnd()
{
  m_active = false;
  m_endSlotIndex = -1;
  m_convexParts.clear();
  m_vertices.clear();
  m_uvs.clear();
  m_triangles.clear();
}

void SkeletonClipping::ClipTriangles(const float* vertices, const uint16_t* triangles, int triangleIndexCount,
                                     const float* uvs, int stride)
{
  m_vertices.clear();
  m_uvs.clear();
  m_triangles.clear();
  for (int t = 0; t + 2 < triangleIndexCount; t += 3) {
    Point corner[3];
    float cornerU[3], cornerV[3];
    for (int k = 0; k < 3; ++k) {
      // The stride counts floats and serves both arrays: index 3 with stride 8 reads floats 24 and
      // 25 of each.
      int index = triangles[t + k] * stride;
      corner[k] = {vertices[index], vertices[index + 1]};
      cornerU[k] = uvs[index];
      cornerV[k] = uvs[index + 1];
    }
    float area = Cross(corner[0], corner[1], corner[2]);
    for (size_t part = 0; part + 5 < m_convexParts.size(); part += 6) {
      std::vector<Point> clipped = ClipToTriangle({corner[0], corner[1], corner[2]}, &m_convexParts[part]);
      if (clipped.size() < 3)
        continue;
      // Indices count vertices while m_vertices holds two floats for each, hence the halving.
      // Pieces never share vertices, even when they come from the same input triangle.
      auto first = static_cast<uint16_t>(m_vertices.size() / 2);
      for (const Point& p : clipped) {
        // Barycentric weights in the original triangle carry the coordinates.
        float w0 = 1, w1 = 0, w2 = 0;
        // Either winding works, because the sign cancels between the products and the area. A
        // triangle with almost no area would divide by nearly zero, so its pieces take the first
        // corner's coordinates.
        if (std::fabs(area) > 1e-12f) {
          w0 = Cross(p, corner[1], corner[2]) / area;
          w1 = Cross(corner[0], p, corner[2]) / area;
          w2 = 1 - w0 - w1;
        }
        m_vertices.insert(m_vertices.end(), {p.x, p.y});
        m_uvs.push_back(cornerU[0] * w0 + cornerU[1] * w1 + cornerU[2] * w2);
        m_uvs.push_back(cornerV[0] * w0 + cornerV[1] * w1 + cornerV[2] * w2);
      }
      // The piece is convex, so a fan from its first point covers it: five points give (0,1,2),
      // (0,2,3) and (0,3,4).
      for (size_t k = 1; k + 1 < clipped.size(); ++k)
        m_triangles.insert(m_triangles.end(),
                           {first, static_cast<uint16_t>(first + k), static_cast<uint16_t>(first + k + 1)});
    }
  }
}

} // namespace Platform::Spine
