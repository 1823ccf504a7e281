#pragma once
#include <cstdint>

#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Core/ulValueTypes.h"

namespace Ulmara {
class CResourceBase;
}

namespace Ovenfly {

using Ulmara::Vector2;

// Base of the game's own scene nodes: a place, an offset, a scale and a size,
// and a debug box, colour and font for drawing helpers. Active and visible at
// construction.
class CBaseNode : public Ulmara::ISceneNode {
public:
  static constexpr const char* kDebugFontName = "Font:System.Fonts.DejaVuSansMono";

  explicit CBaseNode(const char* name);
  // The debug font is the resource manager's: only forgotten.
  ~CBaseNode() override { m_pDebugFont = nullptr; }

  void Update() override {}
  void Render() override {}

  Vector2 m_position{0.0f, 0.0f};
  Vector2 m_offset{0.0f, 0.0f};
  Vector2 m_scale{1.0f, 1.0f};
  Vector2 m_size{0.1f, 0.1f};
  Vector2 m_debugBox[4] = {{99.0f, -99.0f}, {-99.0f, 99.0f}, {-99.0f, -99.0f}, {99.0f, 99.0f}};
  uint32_t m_uDebugColor = 0x80808080u;
  Ulmara::CResourceBase* m_pDebugFont = nullptr; // not owned; null without a resource manager
};

} // namespace Ovenfly
