/*
 * Turns a sprite's size, scale, angle and position into four corners, then into six vertices for
 * one simple-geometry draw. Screen-space corners are mapped here, while the others are left to the
 * transform mode. Texture, wrap and filter travel through the shared g_State, so they are set
 * before the draw.
 */
#include "Framework/Core/Render/ulSprite2DNode.h"

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Render/ulDrawHelpers.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/ZShaderProgram.h"

#include <cmath>

namespace Ulmara {

void CSprite2DNode::GetCorners(Zarn::V2 (&corners)[4]) const
{
  // Half extents put the origin at the centre; a negative scale mirrors the quad.
  const float w = m_fScaleX * m_data.m_fWidth / 2.0f;
  const float h = m_fScaleY * m_data.m_fHeight / 2.0f;
  const float c = std::cos(m_data.m_fAngle);
  const float s = std::sin(m_data.m_fAngle);
  const Zarn::V2 local[4] = {{-w, h}, {w, h}, {w, -h}, {-w, -h}};
  // Positive angles turn clockwise with y up: at a quarter turn, a 4 by 2 sprite's top-left (-2,
  // 1) goes to (1, 2).
  for (int i = 0; i < 4; ++i)
    corners[i] = {local[i].x * c + local[i].y * s + m_fX, -local[i].x * s + local[i].y * c + m_fY};
}

void CSprite2DNode::Render()
{
  namespace SG = Zarn::SimpleGeometry;
  LoadIdentityWorld();

  Zarn::V2 corners[4];
  GetCorners(corners);
  if (m_bScreenSpace) {
    const float aspect = EngineBridge::GetScreenAspect();
    for (Zarn::V2& corner : corners)
      corner = {ToScreenX(corner.x, aspect), ToScreenY(corner.y)};
  }
  SG::g_State.transformMode = m_bScreenSpace ? 1 : 0;
  SG::g_State.matrixDirty = true;

  // Two triangles: (top-left, bottom-left, bottom-right), (bottom-right, top-right, top-left).
  static constexpr int kOrder[6] = {0, 3, 2, 2, 1, 0};
  // One index picks both corner and uv, so m_uv must keep the corner order.
  for (int i = 0; i < 6; ++i)
    m_vertices[i] = MakeVertex(corners[kOrder[i]], m_data.m_uColor, m_data.m_uv[kOrder[i]]);

  ForgetSimpleGeometryProgram();
  SG::g_State.texture = m_data.GetEngineTexture();
  SG::g_State.addressU = m_iWrapU;
  SG::g_State.addressV = m_iWrapV;
  SG::g_State.linear = m_bLinearFilter;
  SG::g_State.textureDirty = SG::g_State.addressDirty = SG::g_State.filterDirty = true;
  SG::Draw(Zarn::prim_TriangleList, m_vertices, 6);
}

} // namespace Ulmara
