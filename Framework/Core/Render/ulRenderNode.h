#pragma once
#include <vector>

#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Layout/ulRenderer.h"

namespace Ulmara {

// Draws a list of renderers in the order their owner pushed them.
class CRenderNode : public ISceneNode {
public:
  CRenderNode() : ISceneNode("RenderNode") {}

  void Update() override {}
  void Render() override
  {
    for (IRenderer* renderer : m_renderers)
      renderer->Render();
  }

  std::vector<IRenderer*> m_renderers; // not owned
};

} // namespace Ulmara
