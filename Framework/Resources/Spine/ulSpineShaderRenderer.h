#pragma once
#include "Framework/Resources/Spine/ulSpineAnimation.h"

namespace Ulmara {

// Draws skeleton batches through the simple shader resource: the combined
// matrix into its matrix, each batch's page texture into its texture slot.
class CSpineShaderRenderer : public ISpineRenderer {
public:
  void Begin(const Zarn::M4& matrix) override;
  void SetBlendMode(int engineBlendMode) override;
  void Draw(Zarn::VideoMemory::CTexture* texture, const std::vector<SSpineVertex>& vertices,
            const std::vector<uint16_t>& indices) override;

  // The renderer the render module installs.
  static CSpineShaderRenderer& Instance();
};

} // namespace Ulmara
