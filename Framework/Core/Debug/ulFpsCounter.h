#pragma once
#include <cstdint>

#include "Framework/Core/Render/ulSceneNode.h"

class CFont;

namespace Ulmara {

// Counts drawn frames over windows of 0.1 s and, while flag bit 1 is set,
// prints the rate in the bottom-left corner.
class FpsCounter : public ISceneNode {
public:
  explicit FpsCounter(CFont* font) : ISceneNode("FpsCounter"), m_pFont(font) {}

  // Restarts the window.
  void Update() override;
  // Counts one frame, then prints.
  void Render() override;

  float GetFps() const { return m_fFps; }

  uint8_t m_color[4] = {255, 255, 255, 255};
  float m_fX = -1.0f; // framework units
  float m_fY = -0.9f;
  CFont* m_pFont; // not owned
  float m_fTextSize = 12.0f;
  int m_iFrameCount = 0;
  float m_fWindowStart = 0.0f;
  float m_fWindowLength = 0.1f;
  float m_fFps = 60.0f;
};

} // namespace Ulmara
