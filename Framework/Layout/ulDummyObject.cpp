/*
 * Keeps a touch area as a flat list of triangles, fills it from XML or binary layout data and
 * answers whether a point lies in it. A loader reads positions, texture coordinates and indices,
 * BuildMesh expands them to three vertices per triangle, and the result replaces the dummy's mesh;
 * when no mesh can be built, SetSizeRectangle supplies one. UpdateBounds and ContainsPoint work on
 * those vertices and apply the unit scale themselves. The fallback reads "Size" at the moment of
 * the call, so the properties must be set before the extra data is loaded.
 */
#include "Framework/Layout/ulDummyObject.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Core/Render/ulDrawHelpers.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <tinyxml2.h>
#include <type_traits>

namespace Ulmara::Layout {

using Zarn::VirtualFileSystem::CFile;
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The unit square scaled by the size: top left, bottom left, bottom right,
// then bottom right, top right, top left.
std::vector<SVertex> Rectangle(const Vector2& size)
{
  // Each row is x, y, u, v, with v = 1 at the top edge. A size of 2 by 1 puts the first corner at
  // (-1, 0.5).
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
  // The cross product of the edge with the vector from b to the point; only its sign is kept, so
  // the length of the edge does not matter.
  const float e = (a.y - b.y) * (x - b.x) - (a.x - b.x) * (y - b.y);
  return (e > 0.0f) - (e < 0.0f);
}

} // namespace

// The same mesh that SetSizeRectangle would build from the default "Size" of 1 by 1.
CDummyObject::CDummyObject(CAppContext* context) : IObject(OBJECT_DUMMY, context), m_vertices(Rectangle({1, 1})) {}

IObject* CDummyObject::Clone() const
{
  auto* copy = new CDummyObject(GetContext());
  copy->m_vertices = m_vertices;
  CopyBaseInto(copy);
  // Must come last: it runs Update on the copy, which works from the copied properties.
  FinishClone(copy);
  return copy;
}

void CDummyObject::SetSizeRectangle()
{
  auto* size = dynamic_cast<CGenericProperty<Vector2>*>(FindProperty("Size"));
  // The type id is checked besides the cast, so a Vector2 property registered under another id is
  // left alone.
  if (size && size->GetType() == PROP_VECTOR2)
    m_vertices = Rectangle(size->GetValue());
}

void CDummyObject::UpdateBounds()
{
  if (m_vertices.empty())
    return;
  // For coordinates within a million of zero, the first vertex replaces all four start values.
  float minX = 1000000.0f, minY = 1000000.0f, maxX = -1000000.0f, maxY = -1000000.0f;
  for (const SVertex& v : m_vertices) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  const float k = GetUnitScale();
  // Width, height, centre x, centre y. A mesh from (0, 0) to (2, 1) with k = 0.5 gives {1, 0.5,
  // 0.5, 0.25}.
  m_bounds = {(maxX - minX) * k, (maxY - minY) * k, (maxX + minX) / 2.0f * k, (maxY + minY) / 2.0f * k};
}

bool CDummyObject::ContainsPoint(const Vector2& point) const
{
  const float k = GetUnitScale();
  const STransform2D& world = GetWorldTransform();
  // The vertices are stored before the unit scale, so the point and the world position are both
  // divided by it.
  const float dx = point.x / k - world.x / k, dy = point.y / k - world.y / k;
  const float c = std::cos(world.angle), s = std::sin(world.angle);
  // Undoes ComposeTransforms backwards: after the shift, turn back, then divide by the scale. With
  // k = 1, angle 0, world.x = 1 and scaleX = 2, a point at x = 2 lands at 0.5.
  const float x = (dx * c - dy * s) / world.scaleX, y = (dx * s + dy * c) / world.scaleY;
  for (size_t i = 0; i + 2 < m_vertices.size(); i += 3) {
    const SVertex &a = m_vertices[i], &b = m_vertices[i + 1], &d = m_vertices[i + 2];
    const int e1 = Side(a, b, x, y), e2 = Side(b, d, x, y), e3 = Side(d, a, x, y);
    // Equal signs mean the same side of all three edges, so either winding order works.
    if (e1 == e2 && e2 == e3)
      return true;
  }
  return false;
}

namespace {

// A mesh list: its "Length" values from the text, separated by ";". False
// when the element is missing, the length is not given or negative, or the
// text holds fewer values.
template <class T>
bool ReadMeshList(const tinyxml2::XMLElement* element, std::vector<T>& values)
{
  int length = -1;
  if (!element || element->QueryIntAttribute("Length", &length) != tinyxml2::XML_SUCCESS || length < 0)
    return false;
  const char* text = element->GetText();
  for (int i = 0; i < length; ++i) {
    // Missing text is a failure only while values are still due; a Length of 0 succeeds without
    // text.
    if (!text || !*text)
      return false;
    char* end = nullptr;
    values.push_back(std::is_same_v<T, float> ? T(std::strtof(text, &end)) : T(std::strtol(text, &end, 10)));
    if (end == text)
      return false;
    // Steps over one separator. "1;2;3" with Length 2 yields 1 and 2 and leaves the rest unread.
    text = *end == ';' ? end + 1 : end;
  }
  return true;
}

// The triangles of the indices, or nothing when an index names no position.
std::optional<std::vector<SVertex>> BuildMesh(const std::vector<float>& positions, const std::vector<float>& uv,
                                              const std::vector<int>& indices, uint32_t color)
{
  std::vector<SVertex> vertices;
  for (int j : indices) {
    // Positions and uv are flat pairs. Eight floats hold positions 0 to 3; index 4 would need
    // element 9 and is refused.
    if (j < 0 || size_t(j) * 2 + 1 >= positions.size() || size_t(j) * 2 + 1 >= uv.size())
      return std::nullopt;
    vertices.push_back(MakeVertex({positions[2 * j], positions[2 * j + 1]}, color, {uv[2 * j], uv[2 * j + 1]}));
  }
  return vertices;
}

} // namespace

void DummyObjectLoader::LoadExtraXml(IObject* object, const tinyxml2::XMLElement* element,
                                     const SLoadContext& context)
{
  auto* dummy = dynamic_cast<CDummyObject*>(object);
  if (!dummy)
    return;
  // Versions 0 to 7 skip the mesh; a negative version still looks for it.
  const tinyxml2::XMLElement* mesh = context.version >= 0 && context.version <= 7
                                         ? nullptr
                                         : element->FirstChildElement("Mesh");
  std::vector<float> positions, uv;
  std::vector<int> indices;
  std::optional<std::vector<SVertex>> vertices;
  // The tests run left to right and stop at the first failure: whole pairs, one uv pair per
  // position, whole triangles.
  if (mesh && ReadMeshList(mesh->FirstChildElement("Vertices"), positions) && positions.size() % 2 == 0 &&
      ReadMeshList(mesh->FirstChildElement("UV"), uv) && uv.size() == positions.size() &&
      ReadMeshList(mesh->FirstChildElement("Indices"), indices) && indices.size() % 3 == 0)
    vertices = BuildMesh(positions, uv, indices, kWhite);
  if (vertices)
    dummy->SetMesh(std::move(*vertices));
  else
    dummy->SetSizeRectangle();
}

void DummyObjectLoader::LoadExtraBinary(IObject* object, CFile* file, const SLoadContext& context)
{
  auto* dummy = dynamic_cast<CDummyObject*>(object);
  if (context.version < 8) {
    if (dummy)
      dummy->SetSizeRectangle();
    return;
  }
  // The counts are read in this order, which is their order in the file. The first two count
  // pairs, not floats.
  const int positionCount = file->ReadInt32(), uvCount = file->ReadInt32(), indexCount = file->ReadInt32();
  std::optional<std::vector<SVertex>> vertices;
  if (positionCount > 0 && uvCount == positionCount && indexCount > 0 && indexCount % 3 == 0) {
    // Read value by value: a count beyond the file ends at its end, not in
    // a huge allocation.
    std::vector<float> positions, uv;
    std::vector<int> indices;
    // 64-bit, because twice a large count would overflow an int.
    for (int64_t i = 0; i < int64_t(positionCount) * 2; ++i)
      positions.push_back(file->ReadFloat());
    for (int64_t i = 0; i < int64_t(uvCount) * 2; ++i)
      uv.push_back(file->ReadFloat());
    for (int i = 0; i < indexCount; ++i)
      indices.push_back(file->ReadInt32());
    // Binary meshes take the object's "Color" as it is now, where XML meshes are white; a later
    // colour change does not repaint the vertices.
    const RGBA c = object->GetColor();
    vertices = BuildMesh(positions, uv, indices, PackRGBA(c.r, c.g, c.b, c.a));
  }
  // Tested only here, so an accepted mesh is read past even when the object is no dummy.
  if (!dummy)
    return;
  if (vertices)
    dummy->SetMesh(std::move(*vertices));
  else
    dummy->SetSizeRectangle();
}

void CDummyObject::RegisterLuaMethods(lua_State* L)
{
  static const SLuaMethodRow methods[] = {
      {"GetBaseObject", &LuaMethodCall<CDummyObject, &IObject::GetBaseObject>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
