/*
 * Looks up the graph behind the bound resource and computes a box around its placed nodes, scaled
 * to layout units.
 */
#include "Framework/Layout/ulGraphObject.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Resources/Graph/ulResourceGraph.h"

#include <algorithm>

namespace Ulmara::Layout {

CGraph* CGraphObject::GetGraph() const
{
  // A missing resource and one of another type both fail the cast and give null.
  auto* resource = dynamic_cast<CResourceGraph*>(GetResource());
  return resource ? resource->GetData() : nullptr;
}

void CGraphObject::UpdateBounds()
{
  // Leaves the base size as the bounds when there is no graph.
  IObject::UpdateBounds();
  const CGraph* graph = GetGraph();
  if (!graph)
    return;
  const float k = GetUnitScale(), margin = 0.02f * k;
  float maxX = -1.0f, minX = 1.0f, maxY = -1.0f, minY = 1.0f;
  for (auto* n = graph->m_nodes.head; n; n = n->next) {
    float x, y;
    if (!n->payload->GetPosition(x, y))
      continue;
    x *= k;
    y *= k;
    // Still inverted means no node was placed yet, so the first one seeds the box. With k = 1, a
    // single node at (0.5, 0) gives 0.04 by 0.04 around (0.5, 0).
    if (maxX < minX || maxY < minY) {
      minX = maxX = x;
      minY = maxY = y;
    }
    minX = std::min(minX, x - margin);
    maxX = std::max(maxX, x + margin);
    minY = std::min(minY, y - margin);
    maxY = std::max(maxY, y + margin);
  }
  m_bounds = {maxX - minX, maxY - minY, (maxX + minX) / 2.0f, (maxY + minY) / 2.0f};
}

CGraphObjectLoader::CGraphObjectLoader() : CRecordObjectLoader(OBJECT_GRAPH, {{PROP_ASSET, "Asset"}}) {}

void CGraphObject::RegisterLuaMethods(lua_State* L)
{
  static const SLuaMethodRow methods[] = {
      {"GetBaseObject", &LuaMethodCall<CGraphObject, &IObject::GetBaseObject>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
