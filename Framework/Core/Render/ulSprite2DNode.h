#pragma once
#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Core/Render/ulSpriteData.h"
#include "Framework/Core/Render/ulVertex.h"

namespace Ulmara {

// Draws one sprite: the data's quad, scaled and rotated about its centre
// (x, y), in framework units mapped to the screen (screenSpace) or through
// world x view x projection.
class CSprite2DNode : public ISceneNode {
public:
  CSprite2DNode() : ISceneNode("sprite") {}

  void Update() override {}
  void Render() override;

  // Corners after scale, rotation and position, before any mapping:
  // top-left, top-right, bottom-right, bottom-left.
  void GetCorners(Zarn::V2 (&corners)[4]) const;

  SVertex m_vertices[6] = {};
  float m_fX = 0.0f;
  float m_fY = 0.0f;
  float m_fScaleX = 1.0f;
  float m_fScaleY = 1.0f;
  CSpriteData m_data;
  int32_t m_iWrapU = 0; // 1 repeats, anything else clamps
  int32_t m_iWrapV = 0;
  bool m_bScreenSpace = true;
  bool m_bLinearFilter = true;
};

} // namespace Ulmara
