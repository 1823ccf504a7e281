#pragma once

namespace Ulmara {

// The render module's scene: layers of scene nodes drawn each frame. Only the
// operations the application calls exist so far.
class CSceneManager {
public:
  void ResetLayers() {}
  void CreateRendererCollection() {}
  void Render() {}

  // screen height / screen width
  float m_fInvAspect = 1.0f;
};

} // namespace Ulmara
