#pragma once
#include "Platform/Gfx/Program.h"
#include "Platform/Gfx/Resources.h"
#include "Platform/Gfx/SpanKernelTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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

// Whether a draw reads or writes its depth buffer: a test that always passes
// without writing costs nothing.
bool UsesDepthBuffer(const DrawState& state);

// Turns clip-space primitives into shaded, blended pixels. Spans are
// processed in whole groups of kLaneGroup pixels; lanes past a span's end
// carry defined values and never change the target (the fused loops may
// write its texels back unchanged within the same row). Pixel centres sit
// at half-integer positions, vertices snap to 1/256 pixel, and the top-left
// rule decides pixels on shared edges, so adjoining triangles never overlap.
//
// Draws whose pixel program has a known shape (PixelShape), with a common
// blend and a texture read from one mip level, run affine triangles through
// the fused integer loops (rounding rule in SpanKernelTable.h); everything
// else, perspective and mirroring included, runs the program over float spans. On the fused
// path two triangles forming a parallelogram (a sprite) are drawn as one, and
// an upright one without depth is walked as a rectangle.
class Rasterizer {
public:
  // A triangle or parallelogram set up for drawing: its edges, rows and
  // columns within the clip, and its planes. What the fused path reads comes
  // first (see Prefetch).
  struct Polygon {
    int corners = 0;
    bool perspective = false, fused = false;
    // Every pixel it draws comes out the same whatever the target held.
    bool opaque = false;
    int64_t top = 0, bottom = 0, left = 0, right = 0; // inclusive
    int64_t edgeK[4], edgeA[4], edgeT[4], edgeDx[4];
    // The fused path: its loop, the values in use (colour 0 to 3, texture
    // coordinates 4 and 5) as planes in fixed-point units, and the span
    // fields every span shares.
    FusedSpanFn fusedFn = nullptr;
    int fixedFirst = 0, fixedEnd = 0;
    double fixedC[6], fixedX[6], fixedY[6];
    FusedSpan fusedSpan;
    double pc[kMaxVaryings + 2], pdx[kMaxVaryings + 2], pdy[kMaxVaryings + 2];
  };

  // A primitive's vertices: their places among the draw's vertex outputs
  // (the third unused for lines).
  struct Primitive {
    uint32_t v[3];
  };

  // Returns false when nothing can be drawn (no target, an empty area or a
  // depth test that never passes).
  bool Begin(const DrawState& state);
  void DrawTriangle(const VertexOutput& a, const VertexOutput& b, const VertexOutput& c);
  // Two triangles in a row, drawn as DrawTriangle would draw them one after
  // the other: a sprite's halves, which share two corners, are paired
  // without holding the first back.
  void DrawTrianglePair(const VertexOutput* const* first, const VertexOutput* const* second);
  // A later small 2-D triangle's target rows are fetched while the ones
  // before it are drawn: a sprite's rows are scattered, and fetched only as
  // it is walked they arrive too late. Only a hint: nothing is drawn.
  void PrefetchRows(const VertexOutput& a, const VertexOutput& b, const VertexOutput& c);
  // Sprites, primitives paired from the first of count on, each pair made
  // as the last one DrawTrianglePair drew from its corners and moved (see
  // DrawSpriteAgain): drawn in order straight from the outputs, a batch at
  // a time, each as DrawTrianglePair would draw it. Returns how many pairs
  // it drew; it stops before the first it cannot draw so.
  size_t DrawSpritesAgain(const VertexOutput* shaded, const Primitive* primitives, size_t count);
  void DrawLine(const VertexOutput& a, const VertexOutput& b);
  // Finishes the draw: DrawTriangle may hold a triangle back until then.
  void End();

  // Drawing in row bands: while recording, triangles are set up into the
  // list instead of being drawn (lines are drawn at once). Another
  // rasterizer, begun with the same state, then draws any rows of them; each
  // pixel comes out as drawing straight away would make it.
  void Record(std::vector<Polygon>* polygons) { m_recording = polygons; }
  void DrawRows(const Polygon& polygon, int rowTop, int rowBottom) { WalkPolygon(polygon, rowTop, rowBottom); }
  // Drawing only the pixels of columns [left, right), each as drawing the
  // whole row would make it (kept frames redraw a part of a row).
  void SetColumns(int left, int right)
  {
    m_columnsLeft = left;
    m_columnsRight = right;
    m_columns = true;
  }
  void ClearColumns() { m_columns = false; }
  // Whether an opaque polygon draws every pixel of rows [rowTop, rowBottom)
  // of a target width pixels wide: whatever was drawn there before it is lost.
  static bool CoversRows(const Polygon& polygon, int rowTop, int rowBottom, int width);
  // The one texel an opaque polygon of a single colour, set up by this
  // rasterizer, draws at every pixel; false for any other polygon.
  bool FlatTexel(const Polygon& polygon, uint32_t& texel) const;
  // Polygons set up on another thread are cold here: fetch the next one
  // while drawing this one, as far as the fused path reads it (the planes
  // of the float path are most of it).
  static void Prefetch(const Polygon& polygon)
  {
    for (size_t offset = 0; offset < offsetof(Polygon, pc); offset += 64)
      __builtin_prefetch(reinterpret_cast<const char*>(&polygon) + offset);
  }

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

  void ToScreen(const float* position, const float* varying, ScreenVertex& s) const;
  void DrawUnclippedTriangle(const VertexOutput& a, const VertexOutput& b, const VertexOutput& c);
  void RasterPolygon(const ScreenVertex** v, int n, bool perspective, bool rows = true);
  bool SetUpPolygon(const ScreenVertex** v, int n, bool perspective, Polygon& p);
  void WalkPolygon(const Polygon& p, int rowTop, int rowBottom);
  bool WalkFusedRectangle(const Polygon& p, int64_t yStart, int64_t yEnd, int64_t left, int64_t right);
  bool DrawTexelRows(FusedSpanFn fn, const int32_t* start, int64_t top, int64_t left, int count, int rows,
                     int32_t vStep, int fetched = 0);
  bool BeginTexelRows(FusedSpanFn fn, FusedRows& r, FusedRowsFn& loop);
  bool PlaceTexelRows(FusedRows& r, const int32_t* start, int64_t top, int64_t left, int count, int rows,
                      int32_t vStep, int fetched) const;
  void UseFusedFields(const FusedSpan& fields, int first, int end);
  // A sprite of the last polygon's shape; ordered: its corners as drawn.
  bool DrawSpriteRows(const ScreenVertex* const* corners, const ScreenVertex** ordered = nullptr);
  bool DrawSpriteAgain(const VertexOutput* const* outputs, const int* heldIndex);
  bool DrawShapeRows(const ScreenVertex* const* v);
  // Where the rows of a sprite of the last shape go (DrawShapeRows'), from
  // its corners' bounds and its first corner's place and texture
  // coordinates; false where they could go another way. No rows: nothing
  // to draw.
  struct ShapeRows {
    int64_t top = 0, left = 0;
    int count = 0, rows = 0;
    int32_t start[6] = {};
    int32_t vStep = 0;
  };
  bool PlaceShapeRows(const int64_t* bounds, double x0, double y0, float u0, float v0, ShapeRows& place) const;
  // The moved sprite pair at outputs (see DrawSpriteAgain) placed; false
  // for any other pair.
  bool PlaceSpriteAgain(const VertexOutput* const* outputs, ShapeRows& place) const;
  bool SnapSprite(const VertexOutput* const* outputs, double invW, float guard, int32_t (*snapped)[2]) const;
  bool DrawPlacedRows(const ShapeRows& place);
  bool SpriteRowsMayDraw() const
  {
    return m_shape.rows && !m_recording && !m_columns && !m_depthTest && m_fusedBatched == 0;
  }
  static double InverseW(const float* position);
  void Snap(const float* position, double invW, int64_t& fx, int64_t& fy) const;
  void DrawHeld();
  bool MakeParallelogram(const ScreenVertex* h, const ScreenVertex* t, const int* heldIndex,
                         const ScreenVertex** quad) const;
  void RasterLine(const ScreenVertex& a, const ScreenVertex& b, bool perspective);
  void Shade(int x, int y, int count);
  bool TestDepth(int x, int y, int count, uint32_t*& depthRow);
  // units: each fixed value's scale, in fixed-point units per value.
  bool SetUpFusedTriangle(const ScreenVertex* const* v, int n, Polygon& p, double* units) const;
  bool SameShape(const ScreenVertex* const* v, int n) const;
  void KeepShape(const ScreenVertex* const* v, int n, const Polygon& p, const double* units);
  bool DrawsOpaque(const ScreenVertex* const* v, int n, const Polygon& p) const;
  FusedSpan* SetUpFusedSpan(const Polygon& p, double cx, double cy);
  void ShadeFused(FusedSpan& f, int x, int y, int count); // with the depth test
  void ShadeFusedFlatDepth(FusedSpan& f, uint32_t depth24, int x, int y, int count);
  void DrawFusedMasked(FusedSpan& f, int x, int y, int count);
  void QueueFused(FusedSpan& f, int x, int y, int count); // without
  bool CutToColumns(FusedSpan& f, int x) const;
  void FlushFused();

  DrawState m_state;
  Rect m_clip;
  bool m_columns = false;
  int m_columnsLeft = 0, m_columnsRight = 0;
  int m_attrCount = 0;
  BlendSpanFn m_blend = nullptr;
  PixelRowFunction m_overwriteRow = nullptr; // the program's, without blending
  uint32_t m_keepMask = 0; // destination bits the write mask protects
  bool m_depthTest = false, m_depthWrite = false;
  std::vector<Polygon>* m_recording = nullptr;
  Polygon m_polygon; // the one being drawn when not recording
  // The target's texels once a walk has asked for them (PrefetchRows).
  uint32_t* m_walkedTexels = nullptr;

  // The fused integer path (see FusedSpan): its loops for this draw's blend
  // (null: the draw does not qualify), the one for the current span, the
  // polygon's span fields and the last span's start values.
  const FusedSpanFn* m_fusedTinted = nullptr;
  const FusedSpanFn* m_fusedWhite = nullptr;
  const FusedSpanFn* m_opaqueTinted = nullptr; // the overwriting loops, for opaque polygons
  const FusedSpanFn* m_opaqueWhite = nullptr;
  FusedSpanFn m_fusedFn = nullptr;
  bool m_fusedTextured = false;
  FusedSpan m_fused;
  int32_t m_fusedStart[6] = {};
  double m_fusedCx = -1.0; // where the last span starts (pixel centres are never negative)
  // Spans waiting to be drawn in one call, all of the polygon being walked.
  static constexpr int kFusedBatch = 16;
  FusedSpan m_fusedBatch[kFusedBatch];
  int m_fusedBatched = 0;
  int m_fusedSlotsReady = 0; // slots holding the current polygon's fields
  int m_fusedFirst = 0, m_fusedEnd = 0; // the values m_fused's polygon sets per span
  // The last polygon set up without perspective or depth: its corners'
  // attributes and offsets from the first, and what its planes and fused
  // fields came to. A polygon of the same shape elsewhere (a batch's sprites
  // of one picture) has the same gradients, which depend only on those;
  // only the values at the origin are worked out again.
  struct Shape {
    bool valid = false, fused = false;
    // Fused, and an upright rectangle whose rows DrawSpriteRows may draw.
    bool rows = false;
    int corners = 0;
    int64_t offset[2][2] = {}; // v[1] and v[2] from v[0], in 1/256 pixel
    float attr[4][kMaxVaryings] = {};
    double pdx[kMaxVaryings] = {}, pdy[kMaxVaryings] = {};
    FusedSpanFn fusedFn = nullptr;
    int fixedFirst = 0, fixedEnd = 0;
    double fixedX[6] = {}, fixedY[6] = {}, unit[6] = {};
    FusedSpan fusedSpan;
  };
  Shape m_shape;
  // Changes whenever m_shape may have.
  uint64_t m_shapeVersion = 0;
  // The last sprite pair drawn from its corners by DrawSpriteRows, under
  // the shape of m_shapeVersion then (see DrawSpriteAgain). Its outputs are
  // the first triangle's three, then the second's other one.
  struct SpritePair {
    uint64_t shapeVersion = 0;
    int heldIndex[3] = {};
    int corner[4] = {}; // the output at each corner, in SetUpPolygon's order
    int edge[2] = {};   // the outputs at the shared edge's ends
    // Each output's snapped position from output 0's; INT32_MIN where it
    // does not fit, which no other pair's offset equals.
    int32_t offset[4][2] = {};
    int64_t bounds[4] = {};      // the corners' least and most x, then y, from output 0's
    // The places of the two triangles' vertices, from the first one's: a
    // pair placed alike has the same vertices in common.
    uint32_t pattern[6] = {};
    VertexOutput output[4] = {}; // the outputs (SameButPlace compares them)
  };
  SpritePair m_spritePair;
  bool m_held = false;
  // Two triangles' screen vertices: the held one's, and room for the next.
  ScreenVertex m_heldTriangles[2][3];
  const VertexOutput* m_heldSources[2][3] = {}; // what each was made from, within this draw
  int m_heldSlot = 0;

  // Per-span buffers.
  float m_varying[kMaxVaryings][kSpanMax] = {};
  // The first lanes of a varying known to hold one value, those bits: a
  // value filled again for the next span is left as it is.
  int m_filledLanes[kMaxVaryings] = {};
  uint32_t m_filledBits[kMaxVaryings] = {};
  float m_depthValues[kSpanMax] = {};
  uint32_t m_depth24[kSpanMax] = {};
  uint8_t m_alive[kSpanMax] = {};
  ColorSpan m_out = {};
  PixelSpan m_span;
};

} // namespace Platform::Gfx
