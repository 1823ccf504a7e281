#pragma once
#include "Platform/Gfx/Program.h"
#include "Platform/Gfx/Resources.h"
#include "Platform/Gfx/SpanKernelTable.h"

namespace Platform::Gfx {

// Everything a draw call fixes for the rasterizer.
struct DrawState {
  Texture* color = nullptr;
  Texture* depth = nullptr;
  BlendDesc blend;
  Float4 blendFactor;
  DepthStencilDesc depthStencil;
  RasterizerDesc raster;
  Viewport viewport;
  Rect scissor;
  const PixelProgram* pixelProgram = nullptr;
  int varyingCount = 0;
  ConstantBufferSet pixelConstants;
  TextureBinding textures[kMaxTextureSlots];
};

// Turns clip-space primitives into shaded, blended pixels. Spans are
// processed in whole groups of kLaneGroup pixels; lanes past a span's end
// carry defined values and never change the target (the fused loops may
// write its texels back unchanged within the same row). Pixel centres sit
// at half-integer positions, vertices snap to 1/256 pixel, and the top-left
// rule decides pixels on shared edges, so adjoining triangles never overlap.
//
// Draws whose pixel program has a known shape (PixelShape), with a point
// sampler and a common blend, run affine triangles through the fused integer
// loops (rounding rule in SpanKernelTable.h); everything else, perspective and
// linear filtering included, runs the program over float spans. On the fused
// path two triangles forming a parallelogram (a sprite) are drawn as one.
class Rasterizer {
public:
  // Returns false when nothing can be drawn (no target or an empty area).
  // With several bands, this rasterizer draws only the rows of its band:
  // blocks of 16 rows dealt out in turn.
  bool Begin(const DrawState& state, int band = 0, int bandCount = 1);
  void DrawTriangle(const VertexOutput& a, const VertexOutput& b, const VertexOutput& c);
  void DrawLine(const VertexOutput& a, const VertexOutput& b);
  // Finishes the draw: DrawTriangle may hold a triangle back until then.
  void End();

  // A clipped vertex in clip space: x, y, z, w, then the varyings.
  struct ClipVertex {
    float v[4 + kMaxVaryings];
  };

private:
  struct ScreenVertex {
    int64_t fx, fy; // 1/256 pixel
    double x, y;
    float z, invW;
    float attr[kMaxVaryings];
  };

  void ToScreen(const ClipVertex& c, ScreenVertex& s) const;
  void RasterPolygon(const ScreenVertex** v, int n, bool perspective);
  void DrawHeld();
  bool MakeParallelogram(const ScreenVertex* h, const ScreenVertex* t, const ScreenVertex** quad) const;
  void RasterLine(const ScreenVertex& a, const ScreenVertex& b, bool perspective);
  void Shade(int x, int y, int count);
  bool TestDepth(int x, int y, int count, uint32_t*& depthRow);
  bool SetUpFusedTriangle(const ScreenVertex* const* v, int n, const double* pc, const double* pdx,
                          const double* pdy);
  bool SetUpFusedSpan(double cx, double cy);
  void ShadeFused(int x, int y, int count);
  bool OwnsRow(int64_t y) const { return m_bandCount == 1 || ((y >> 4) % m_bandCount) == m_band; }

  DrawState m_state;
  Rect m_clip;
  int m_attrCount = 0;
  int m_band = 0, m_bandCount = 1;
  BlendSpanFn m_blend = nullptr;
  uint32_t m_keepMask = 0; // destination bits the write mask protects
  bool m_depthTest = false, m_depthWrite = false;

  // The fused integer path (see FusedSpan): its loops for this draw's blend
  // (null: the draw does not qualify), the one chosen for the current
  // triangle, and the span being set up.
  const FusedSpanFn* m_fusedTinted = nullptr;
  const FusedSpanFn* m_fusedWhite = nullptr;
  FusedSpanFn m_fusedFn = nullptr;
  bool m_fusedTextured = false;
  FusedSpan m_fused;
  bool m_held = false;
  ScreenVertex m_heldTriangle[3];
  int m_fixedFirst = 0, m_fixedEnd = 0; // the values in use: colour (0 to 3), texture coordinates (4, 5)
  double m_fixedC[6] = {}, m_fixedX[6] = {}, m_fixedY[6] = {}; // planes in fixed-point units

  // Per-span buffers.
  float m_varying[kMaxVaryings][kSpanMax] = {};
  float m_depthValues[kSpanMax] = {};
  uint32_t m_depth24[kSpanMax] = {};
  uint8_t m_alive[kSpanMax] = {};
  ColorSpan m_out = {};
  PixelSpan m_span;
};

} // namespace Platform::Gfx
