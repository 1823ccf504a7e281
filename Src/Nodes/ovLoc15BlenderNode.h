#pragma once
#include "Src/Nodes/ovMultiBlenderNode.h"

namespace Ovenfly {

// A place of the restaurant 15 blender (or its drag node): while the place
// mixes, its content takes on the look of the blend target by the progress.
class CLoc15BlenderNode : public CMultiBlenderNode {
public:
  using CMultiBlenderNode::CMultiBlenderNode;

  // Sprites go through the mix shader; without it they draw plainly.
  void Render() override;

  Ulmara::CResourceBase* m_pMixShader = nullptr;             // the resource manager's
  const Ulmara::Layout::IObject* m_pBlendTarget = nullptr;   // the layout's; null: none
  float m_fBlendProgress = 0.0f;                             // 0 to 1

private:
  void DrawMixedSprite(const SItemObject& record) const;
};

} // namespace Ovenfly
