#pragma once
#include <cstdint>

#include "Framework/Core/Render/ulVertex.h"
#include "ZarN/ZMath.h"

namespace Ulmara {

// Framework units (y up, x from -aspect to +aspect) to the engine's 4096-unit
// screen space (y down, 1792..2304 spans the screen), with aspect = screen
// width / height.
inline float ToScreenX(float x, float aspect) { return x * 256.0f / aspect + 2048.0f; }
inline float ToScreenY(float y) { return 2048.0f - y * 256.0f; }

// One untextured quad in screen space, corners (x0, y0) and (x1, y1), in a
// packed colour.
void DrawScreenQuad(float x0, float y0, float x1, float y1, uint32_t color);


// An untextured, alpha-blended triangle list in screen space (shades).
void DrawBlendedScreenTriangles(const SVertex* vertices, int count);

// Vertex pairs as a line list through world x view x projection, untextured.
void DrawWorldLines(const SVertex* vertices, int count);

// The next simple-geometry draw binds its program again, applying the
// render state.
void ForgetSimpleGeometryProgram();

// The render state's depth test.
void SetDepthTest(bool enabled);

// The identity into the engine's world matrix, counted as a change.
void LoadIdentityWorld();

// The engine's view matrix held at the identity for its lifetime, then put
// back. Screens that scroll move the scene's view; the sprites of dialogs and
// buttons are drawn in screen space and ignore it, so their texts must too or
// they slide away from their sprites.
class CFixedView {
public:
  CFixedView();
  ~CFixedView();
  CFixedView(const CFixedView&) = delete;
  CFixedView& operator=(const CFixedView&) = delete;

private:
  Zarn::M4 m_saved;
};

// Bytes R, G, B, A from the lowest byte up.
inline uint32_t PackRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

} // namespace Ulmara
