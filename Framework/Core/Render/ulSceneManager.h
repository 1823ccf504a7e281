#pragma once
#include <string>
#include <vector>

#include "ZarN/ZMath.h"

namespace Ulmara {

namespace Layout {
class CObjectRendererCollection;
}

class ISceneNode;

// The render module's scene: named layers of scene nodes, drawn each frame in
// layer order and insertion order. The manager never owns a node. Entry
// records are the manager's own whatever their freeEntry flag says: no
// caller ever sees one to free it.
class CSceneManager {
public:
  struct SNodeEntry {
    ISceneNode* node;
    std::string layerName;
    int index; // position in the layer when added
    bool freeEntry;
  };

  struct SLayer {
    std::string name;
    std::vector<SNodeEntry> entries;
    bool visible = true;
  };

  static constexpr const char* kDefaultLayer = "Default";
  static constexpr const char* kSystemInfoLayer = "SystemInfo";
  static constexpr const char* kDebugInfoLayer = "DebugInfo";

  CSceneManager();
  virtual ~CSceneManager();
  CSceneManager(const CSceneManager&) = delete;
  CSceneManager& operator=(const CSceneManager&) = delete;

  // Made once; later calls keep the collection there is.
  void CreateRendererCollection();
  // Drops every layer and entry (nodes live on) and rebuilds the default layers.
  void ResetLayers();
  // A missing anchor puts the layer at the end.
  void InsertLayerAfter(const char* name, const char* anchor);
  // Answers the layer's entry count after the append, minus one; -1 (and
  // nothing added) when no layer has the name.
  int AddNode(const char* layerName, ISceneNode* node, int freeEntry);
  // Answers the removed entry's stored index, or -1 when no layer holds the node.
  int RemoveNode(ISceneNode* node);
  // Exact, case-sensitive name.
  SLayer* FindLayer(const char* name);
  void ApplyMatrices();
  void Render();

  const std::vector<SLayer*>& GetLayers() const { return m_layers; }
  Layout::CObjectRendererCollection* GetRendererCollection() const { return m_pRendererCollection; }

  // The projection's first element: screen height / screen width.
  void SetInverseAspect(float inverseAspect) { m_projection.m[0][0] = inverseAspect; }
  float GetInverseAspect() const { return m_projection.m[0][0]; }

  // Row-vector convention; world and view are the identity.
  Zarn::M4 m_world;
  Zarn::M4 m_view;
  Zarn::M4 m_projection;

private:
  void FreeLayers();
  void CreateDefaultLayers();

  std::vector<SLayer*> m_layers; // owned, in drawing order
  Layout::CObjectRendererCollection* m_pRendererCollection = nullptr;
};

} // namespace Ulmara
