/*
 * Draws untextured quads, triangles and lines by filling the engine's global simple-geometry and
 * render state, then submitting the vertices. State changes go with a dirty flag or a raised
 * counter, and each draw drops the current program beforehand so that the new state is applied.
 * The same globals serve other drawing code, so whatever a helper sets stays set after it returns;
 * only CFixedView puts its matrix back.
 */
#include "Framework/Core/Render/ulDrawHelpers.h"

#include "ZarN/SimpleGeometry.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZShaderProgram.h"
#include "ZarN/ZTransform.h"

#include <algorithm>

namespace Ulmara {

namespace SG = Zarn::SimpleGeometry;

void ForgetSimpleGeometryProgram()
{
  // Textures are unbound through the program, so this must happen before the pointer is cleared;
  // with no current program only the assignment runs.
  if (Zarn::g_pCurrentProgram)
    Zarn::g_pCurrentProgram->UnbindRenderTargetTextures();
  Zarn::g_pCurrentProgram = nullptr;
}

void DrawScreenQuad(float x0, float y0, float x1, float y1, uint32_t color)
{
  ForgetSimpleGeometryProgram();
  SG::g_State.texture = nullptr;
  SG::g_State.textureDirty = true;
  SG::g_State.transformMode = 1;
  SG::g_State.matrixDirty = true;
  // Front facing with y down: bottom-left, bottom-right, top-right, top-left.
  const float top = std::min(y0, y1), bottom = std::max(y0, y1);
  // Sorting keeps the winding front facing when corners arrive swapped: x0 = 2304 and x1 = 1792
  // still give left = 1792.
  const float left = std::min(x0, x1), right = std::max(x0, x1);
  const SVertex quad[4] = {MakeVertex({left, bottom}, color, {}), MakeVertex({right, bottom}, color, {}),
                           MakeVertex({right, top}, color, {}), MakeVertex({left, top}, color, {})};
  SG::Draw(SG::prim_QuadList, quad, 4);
}

void DrawBlendedScreenTriangles(const SVertex* vertices, int count)
{
  ForgetSimpleGeometryProgram();
  Zarn::Render::g_RenderState.blendEnabled = true;
  Zarn::Render::g_RenderState.blendMode = 1;
  SG::g_State.texture = nullptr;
  SG::g_State.textureDirty = true;
  SG::SetTransformMode(1);
  SG::Draw(Zarn::prim_TriangleList, vertices, count);
}

void DrawWorldLines(const SVertex* vertices, int count)
{
  SG::g_State.transformMode = 0;
  SG::g_State.matrixDirty = true;
  SG::g_State.texture = nullptr;
  SG::g_State.textureDirty = true;
  ForgetSimpleGeometryProgram();
  SG::Draw(Zarn::prim_LineList, vertices, count);
}

void SetDepthTest(bool enabled) { Zarn::Render::g_RenderState.depthTest = enabled; }

CFixedView::CFixedView()
{
  Zarn::Render::SCountedMatrix& view = Zarn::Render::g_Transform.view;
  m_saved = view.matrix;
  view.matrix.SetIdentity();
  ++view.counter;
  SG::g_State.matrixDirty = true;
}

// Writes back the saved matrix over any view set meanwhile, so nested objects must end in reverse
// order.
CFixedView::~CFixedView()
{
  Zarn::Render::SCountedMatrix& view = Zarn::Render::g_Transform.view;
  view.matrix = m_saved;
  ++view.counter;
  SG::g_State.matrixDirty = true;
}

void LoadIdentityWorld()
{
  Zarn::Render::g_Transform.world.matrix.SetIdentity();
  ++Zarn::Render::g_Transform.world.counter;
}

} // namespace Ulmara
