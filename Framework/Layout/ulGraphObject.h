#pragma once
#include "Framework/Layout/ulAssetObject.h"
#include "Framework/Layout/ulObjectRenderer.h"
#include "Framework/Layout/ulIObjectLoader.h"

namespace Ulmara {
class CGraph;
}

namespace Ulmara::Layout {

// Binds a layout place to a graph resource the game walks customers along;
// its bounds enclose the graph's placed nodes. Nothing is drawn.
class CGraphObject : public CAssetObject {
  ULMARA_LUA_EXPOSE(CGraphObject, "Ulmara::Layout::CGraphObject");

public:
  explicit CGraphObject(CAppContext* context) : CAssetObject(OBJECT_GRAPH, context) {}

  IObject* Clone() const override { return CloneAs<CGraphObject>(); }
  // The nodes' box, each node widened by a margin of 0.02 units; without a
  // placed node the box stays empty: -2 by -2 at (0, 0).
  void UpdateBounds() override;

  // Null while the resource is not a loaded graph.
  CGraph* GetGraph() const;
};

class CGraphRenderer : public CDebugObjectRenderer {};

class CGraphObjectLoader : public CRecordObjectLoader<CGraphObject> {
public:
  CGraphObjectLoader();
};

} // namespace Ulmara::Layout
