#pragma once
#include <cstdint>

#include "ZarN/ZMath.h"

namespace Zarn::VideoMemory {
class CTextureBase;
}

namespace Ulmara {

class CResourceBase;

// One textured, rotated, coloured quad: its texture resource, size, corner
// texture coordinates, colour and angle.
class CSpriteData {
public:
  virtual ~CSpriteData() = default;

  // Stores the resource; a loaded texture whose picture is smaller than its
  // allocation sets the uv scales to the picture's share, else they are 1.
  void SetTexture(CResourceBase* texture);
  // Top-left, top-right, bottom-right, bottom-left.
  void SetTexCoords(const Zarn::V2& topLeft, const Zarn::V2& topRight, const Zarn::V2& bottomRight,
                    const Zarn::V2& bottomLeft);
  // The engine texture of the resource; without a resource the picture set
  // directly, if any.
  Zarn::VideoMemory::CTextureBase* GetEngineTexture() const;

  CResourceBase* m_pTexture = nullptr; // not owned
  // A picture that has no resource of its own (a layout sprite's); not owned.
  Zarn::VideoMemory::CTextureBase* m_pEngineTexture = nullptr;
  float m_fWidth = 1.0f;
  float m_fHeight = 1.0f;
  Zarn::V2 m_uv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
  uint32_t m_uColor = 0xFFFFFFFFu;
  float m_fAngle = 0.0f; // radians
  float m_fUvScaleX = 1.0f;
  float m_fUvScaleY = 1.0f;
};

} // namespace Ulmara
