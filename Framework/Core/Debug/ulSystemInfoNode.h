#pragma once
#include <string>

#include "Framework/Core/Render/ulSceneNode.h"

class CFont;

namespace Ulmara {

// A text box in the middle of the screen on a half-transparent black
// backdrop; draws nothing while its text is empty.
class CSystemInfoNode : public ISceneNode {
public:
  static constexpr float kTextSize = 14.0f;
  static constexpr float kLineWidth = 392.0f;
  static constexpr float kHalfWidth = 206.0f;

  explicit CSystemInfoNode(CFont* font) : ISceneNode("SystemInfoNode"), m_pFont(font) {}

  void Update() override { m_sText.clear(); }
  void Render() override;

  // 4096-unit screen space; the screen's centre.
  float m_fX = 2048.0f;
  float m_fY = 2048.0f;
  std::string m_sText = "Test system text!";
  CFont* m_pFont; // not owned
};

} // namespace Ulmara
