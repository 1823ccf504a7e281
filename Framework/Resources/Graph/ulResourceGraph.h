#pragma once
#include "Framework/Resources/Graph/ulGraph.h"
#include "Framework/Resources/ulDataResource.h"

namespace Ulmara {

// Kind "Graph": a graph of a ".gra" file (or the ".agr" file of the same
// name) in the folder "Graphs\".
class CResourceGraph : public CDataResource<CGraph> {
public:
  class CLoader : public CDataResourceLoader<CResourceGraph> {
  public:
    CLoader() : CDataResourceLoader("Graph", "Graphs\\", ".gra") {}
  };

  using CDataResource::CDataResource;

  void Load() override
  {
    auto graph = std::make_unique<CGraph>();
    graph->Load(m_sPath);
    m_pending = std::move(graph);
  }
  uint64_t GetMemorySize() const override { return m_current ? m_current->GetMemorySize() : 0; }
};

} // namespace Ulmara
