#include "Platform/Gfx/Rasterizer.h"

#include "Platform/Gfx/SpanKernelTable.h"
#include "Platform/Gfx/Unorm.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::Gfx {
namespace {

// Clip-space bound for x and y beyond the viewport, as a multiple of w: keeps
// snapped coordinates and edge products well inside 64 bits.
constexpr float kGuardBand = 1024.0f;
constexpr float kMinW = 1e-6f;
constexpr int kPlaneCount = 7;

float PlaneDistance(const Rasterizer::ClipVertex& p, int plane)
{
  const float x = p.v[0], y = p.v[1], z = p.v[2], w = p.v[3];
  switch (plane) {
  case 0: return z;
  case 1: return w - z;
  case 2: return kGuardBand * w - x;
  case 3: return kGuardBand * w + x;
  case 4: return kGuardBand * w - y;
  case 5: return kGuardBand * w + y;
  default: return w - kMinW;
  }
}

// Whether a vertex output's position lies within every plane of
// PlaneDistance, taken in the same order and arithmetic.
inline __attribute__((always_inline)) bool Inside(const VertexOutput& o)
{
  const float x = o.position[0], y = o.position[1], z = o.position[2], w = o.position[3];
  return !(z < 0.0f) && !(w - z < 0.0f) && !(kGuardBand * w - x < 0.0f) && !(kGuardBand * w + x < 0.0f) &&
         !(kGuardBand * w - y < 0.0f) && !(kGuardBand * w + y < 0.0f) && !(w - kMinW < 0.0f);
}

Rasterizer::ClipVertex Interpolate(const Rasterizer::ClipVertex& a, const Rasterizer::ClipVertex& b, float t,
                                   int floats)
{
  Rasterizer::ClipVertex r;
  for (int i = 0; i < floats; ++i)
    r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
  return r;
}

Rasterizer::ClipVertex FromOutput(const VertexOutput& o, int varyings)
{
  Rasterizer::ClipVertex c;
  for (int i = 0; i < 4; ++i)
    c.v[i] = o.position[i];
  for (int i = 0; i < varyings; ++i)
    c.v[4 + i] = o.varying[i];
  return c;
}

int64_t FloorDiv(int64_t a, int64_t b) // b > 0
{
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// By 256 (a pixel in snapped units): a right shift rounds down.
int64_t FloorDiv256(int64_t a)
{
  return a >> 8;
}

int64_t CeilDiv256(int64_t a)
{
  return -(-a >> 8);
}

// std::llround, with the library call only where a truncation cannot be exact.
int64_t RoundHalfAway(double x)
{
  if (!(std::fabs(x) < 4503599627370496.0)) // 2^52, NaN included
    return std::llround(x);
  int64_t i = static_cast<int64_t>(x);
  const double fraction = x - static_cast<double>(i); // exact
  if (fraction >= 0.5)
    ++i;
  else if (fraction <= -0.5)
    --i;
  return i;
}

// n / d, without dividing a zero n (a value constant along an axis, as
// colours, depth and 1/w mostly are): its sign is the division's.
double Quotient(double n, double d)
{
  if (n == 0.0 && d != 0.0)
    return std::signbit(n) != std::signbit(d) ? -0.0 : 0.0;
  return n / d;
}

bool DepthPasses(Comparison func, uint32_t z, uint32_t stored)
{
  switch (func) {
  case Comparison::Never: return false;
  case Comparison::Less: return z < stored;
  case Comparison::Equal: return z == stored;
  case Comparison::LessEqual: return z <= stored;
  case Comparison::Greater: return z > stored;
  case Comparison::NotEqual: return z != stored;
  case Comparison::GreaterEqual: return z >= stored;
  default: return true;
  }
}

// The depth test of a span with its comparison fixed, so that the loops
// vectorise. 2-D drawing has one depth across a span: it is converted once.
template <Comparison C>
bool DepthSpan(const float* z, const uint32_t* stored, uint32_t* depth24, uint8_t* alive, int count)
{
  const auto first = std::bit_cast<uint32_t>(z[0]);
  uint32_t differ = 0; // bits, so that the check vectorises; equal bits convert alike
  for (int i = 1; i < count; ++i)
    differ |= std::bit_cast<uint32_t>(z[i]) ^ first;
  uint8_t any = 0;
  if (differ == 0) {
    const uint32_t d = DepthToUnorm24(z[0]);
    for (int i = 0; i < count; ++i) {
      depth24[i] = d;
      alive[i] = DepthPasses(C, d, stored[i] & 0xFFFFFFu);
      any |= alive[i];
    }
  } else {
    for (int i = 0; i < count; ++i) {
      depth24[i] = DepthToUnorm24(z[i]);
      alive[i] = DepthPasses(C, depth24[i], stored[i] & 0xFFFFFFu);
      any |= alive[i];
    }
  }
  return any != 0;
}

// The depth test of a span of one depth d (2-D drawing): alive marks the
// pixels passing; returns how many do.
template <Comparison C>
int FlatDepthSpan(uint32_t d, const uint32_t* stored, uint8_t* alive, int count)
{
  int passed = 0;
  for (int i = 0; i < count; ++i) {
    alive[i] = DepthPasses(C, d, stored[i] & 0xFFFFFFu);
    passed += alive[i];
  }
  return passed;
}

// f(std::integral_constant<Comparison, c>{}): the loops are made per comparison.
template <class Fn>
auto WithComparison(Comparison c, Fn&& f)
{
  using K = Comparison;
  switch (c) {
  case K::Never: return f(std::integral_constant<K, K::Never>{});
  case K::Less: return f(std::integral_constant<K, K::Less>{});
  case K::Equal: return f(std::integral_constant<K, K::Equal>{});
  case K::LessEqual: return f(std::integral_constant<K, K::LessEqual>{});
  case K::Greater: return f(std::integral_constant<K, K::Greater>{});
  case K::NotEqual: return f(std::integral_constant<K, K::NotEqual>{});
  case K::GreaterEqual: return f(std::integral_constant<K, K::GreaterEqual>{});
  default: return f(std::integral_constant<K, K::Always>{});
  }
}

using F = BlendFactor;

float Factor(BlendFactor f, float sa, float da, float k)
{
  switch (f) {
  case F::Zero: return 0.0f;
  case F::One: return 1.0f;
  case F::SrcAlpha: return sa;
  case F::InvSrcAlpha: return 1.0f - sa;
  case F::DestAlpha: return da;
  case F::InvDestAlpha: return 1.0f - da;
  case F::BlendFactor: return k;
  default: return 1.0f - k;
  }
}

// The same arithmetic as the span kernels' blending, with the factors chosen per pixel.
uint32_t BlendPixel(const BlendDesc& b, const ColorSpan& s, int i, uint32_t d, const Float4& k)
{
  const float dc[4] = {static_cast<float>(d & 0xFF) * kInv255, static_cast<float>((d >> 8) & 0xFF) * kInv255,
                       static_cast<float>((d >> 16) & 0xFF) * kInv255, static_cast<float>(d >> 24) * kInv255};
  const float sc[4] = {Clamp01(s.r[i]), Clamp01(s.g[i]), Clamp01(s.b[i]), Clamp01(s.a[i])};
  const float kc[4] = {k.r, k.g, k.b, k.a};
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const BlendFactor fs = c < 3 ? b.srcColor : b.srcAlpha, fd = c < 3 ? b.destColor : b.destAlpha;
    out |= FloatToUnorm(sc[c] * Factor(fs, sc[3], dc[3], kc[c]) + dc[c] * Factor(fd, sc[3], dc[3], kc[c])) << (8 * c);
  }
  return out;
}

// Rows of count target pixels from row on, a cache line every 16 pixels
// and the last: each line they meet.
inline __attribute__((always_inline)) void FetchRows(const uint32_t* row, int width, int rows, int count)
{
  if (count <= 16) {
    for (int y = 0; y < rows; ++y, row += width) {
      __builtin_prefetch(row, 1);
      __builtin_prefetch(row + count - 1, 1);
    }
    return;
  }
  for (int y = 0; y < rows; ++y, row += width) {
    __builtin_prefetch(row, 1);
    for (int i = 16; i < count; i += 16)
      __builtin_prefetch(row + i, 1);
    __builtin_prefetch(row + count - 1, 1);
  }
}

} // namespace

bool UsesDepthBuffer(const DrawState& state)
{
  const DepthStencilDesc& ds = state.depthStencil;
  return state.depth && ds.depthEnable && (ds.depthWrite || ds.depthFunc != Comparison::Always);
}

bool Rasterizer::Begin(const DrawState& state)
{
  m_state = state;
  m_shape.valid = false;
  ++m_shapeVersion;
  m_held = false;
  m_recording = nullptr;
  m_walkedTexels = nullptr;
  Texture* target = state.color ? state.color : state.depth;
  if (!target || !state.pixelProgram)
    return false;
  m_attrCount = std::clamp(state.varyingCount, 0, kMaxVaryings);

  Rect clip{0, 0, target->Width(), target->Height()};
  if (state.color && state.depth) {
    clip.right = std::min(clip.right, state.depth->Width());
    clip.bottom = std::min(clip.bottom, state.depth->Height());
  }
  // Pixels whose centres lie inside the viewport.
  const Viewport& vp = state.viewport;
  auto firstCentre = [](float edge) { return static_cast<int>(std::ceil(std::clamp(edge - 0.5f, -1e9f, 1e9f))); };
  clip.left = std::max(clip.left, firstCentre(vp.x));
  clip.top = std::max(clip.top, firstCentre(vp.y));
  clip.right = std::min(clip.right, firstCentre(vp.x + vp.width));
  clip.bottom = std::min(clip.bottom, firstCentre(vp.y + vp.height));
  if (state.raster.scissorEnable) {
    clip.left = std::max(clip.left, state.scissor.left);
    clip.top = std::max(clip.top, state.scissor.top);
    clip.right = std::min(clip.right, state.scissor.right);
    clip.bottom = std::min(clip.bottom, state.scissor.bottom);
  }
  m_clip = clip;
  if (clip.left >= clip.right || clip.top >= clip.bottom)
    return false;

  const DepthStencilDesc& ds = state.depthStencil;
  if (state.depth && ds.depthEnable && ds.depthFunc == Comparison::Never)
    return false;
  m_depthTest = UsesDepthBuffer(state);
  m_depthWrite = m_depthTest && ds.depthWrite;

  const BlendDesc& b = state.blend;
  m_keepMask = 0;
  for (int c = 0; c < 4; ++c)
    if (!(b.writeMask & (1 << c)))
      m_keepMask |= 0xFFu << (8 * c);
  const SpanKernelTable& kernels = SpanKernels();
  m_blend = kernels.overwrite;
  if (b.enable) {
    m_blend = nullptr;
    for (int i = 0; i < kFixedBlendCount; ++i) {
      const BlendMode& mode = kFixedBlendModes[i];
      if (mode.srcColor == b.srcColor && mode.destColor == b.destColor && mode.srcAlpha == b.srcAlpha &&
          mode.destAlpha == b.destAlpha)
        m_blend = kernels.blend[i];
    }
  }

  // The fused path stands in for programs of a known shape, when the blend is
  // one it has a loop for.
  m_fusedTinted = m_fusedWhite = nullptr;
  const PixelProgram& program = *state.pixelProgram;
  const PixelShape shape = program.shapeFor ? program.shapeFor(state.pixelConstants) : program.shape;
  m_overwriteRow = b.enable ? nullptr : program.overwriteRow;
  const bool alpha = shape == PixelShape::AlphaTexturedVertexColor;
  const bool textured = shape == PixelShape::TexturedVertexColor || alpha;
  const TextureBinding& binding = state.textures[0];
  int fusedBlend = -1;
  if (!b.enable)
    fusedBlend = static_cast<int>(FusedBlend::Overwrite);
  else if (m_blend == kernels.blend[0])
    fusedBlend = static_cast<int>(FusedBlend::Alpha);
  else if (m_blend == kernels.blend[1])
    fusedBlend = static_cast<int>(FusedBlend::Additive);
  else if (m_blend == kernels.blend[7])
    fusedBlend = static_cast<int>(FusedBlend::Premultiplied);
  const bool fusedProgram =
      shape != PixelShape::General && m_attrCount >= (textured ? 6 : 4) &&
      (!textured || (binding.texture && binding.texture->HoldsBytes() == alpha && binding.sampler &&
                     binding.sampler->desc.addressU != AddressMode::Mirror &&
                     binding.sampler->desc.addressV != AddressMode::Mirror));
  if (state.color && fusedBlend >= 0 && fusedProgram) {
    m_fusedTextured = textured;
    const int filter = textured ? static_cast<int>(binding.sampler->desc.filter) : 0;
    m_fusedTinted = alpha ? &kernels.alphaTinted[filter][0]
                    : textured ? &kernels.texturedTinted[filter][0] : kernels.colorOnly;
    m_fusedWhite = alpha ? &kernels.alphaWhite[filter][0] : textured ? &kernels.texturedWhite[filter][0] : kernels.colorOnly;
    // Any qualifying blend of an opaque source gives the source.
    m_opaqueTinted = m_fusedTinted + static_cast<int>(FusedBlend::Overwrite);
    m_opaqueWhite = m_fusedWhite + static_cast<int>(FusedBlend::Overwrite);
    m_fusedTinted += fusedBlend;
    m_fusedWhite += fusedBlend;
  }

  m_span = PixelSpan{};
  for (int i = 0; i < kMaxVaryings; ++i)
    m_span.varying[i] = m_varying[i];
  m_span.alive = m_alive;
  m_span.out = &m_out;
  m_span.constants = &m_state.pixelConstants;
  m_span.textures = m_state.textures;
  static std::atomic<uint64_t> draws{0};
  m_span.draw = ++draws;
  return true;
}

// 2-D drawing has w = 1, whose reciprocal is exact.
inline double Rasterizer::InverseW(const float* position)
{
  return position[3] == 1.0f ? 1.0 : 1.0 / static_cast<double>(position[3]);
}

inline void Rasterizer::Snap(const float* position, double invW, int64_t& fx, int64_t& fy) const
{
  const Viewport& vp = m_state.viewport;
  const double sx = vp.x + (position[0] * invW + 1.0) * 0.5 * vp.width;
  const double sy = vp.y + (1.0 - position[1] * invW) * 0.5 * vp.height;
  fx = RoundHalfAway(sx * 256.0);
  fy = RoundHalfAway(sy * 256.0);
}

void Rasterizer::ToScreen(const float* position, const float* varying, ScreenVertex& s) const
{
  const Viewport& vp = m_state.viewport;
  const double invW = InverseW(position);
  Snap(position, invW, s.fx, s.fy);
  s.x = static_cast<double>(s.fx) / 256.0;
  s.y = static_cast<double>(s.fy) / 256.0;
  s.z = static_cast<float>(vp.minDepth + position[2] * invW * (vp.maxDepth - vp.minDepth));
  s.invW = static_cast<float>(invW);
  // All of them, in one fixed-size copy: those past the draw's count are never read.
  std::memcpy(s.attr, varying, sizeof s.attr);
}

void Rasterizer::PrefetchRows(const VertexOutput& a, const VertexOutput& b, const VertexOutput& c)
{
  // Only while drawing straight away on the fused path, into texels a walk
  // has already made ready (a pending clear is applied by then).
  if (!m_walkedTexels || m_recording || !m_fusedTinted || a.position[3] != 1.0f || b.position[3] != 1.0f ||
      c.position[3] != 1.0f)
    return;
  const Viewport& vp = m_state.viewport;
  const float x0 = std::min(std::min(a.position[0], b.position[0]), c.position[0]);
  const float x1 = std::max(std::max(a.position[0], b.position[0]), c.position[0]);
  const float y0 = std::min(std::min(a.position[1], b.position[1]), c.position[1]);
  const float y1 = std::max(std::max(a.position[1], b.position[1]), c.position[1]);
  // The pixels whose centres it covers, as near as floats tell: the rows
  // are only fetched.
  const float left = vp.x + (x0 + 1.0f) * 0.5f * vp.width, right = vp.x + (x1 + 1.0f) * 0.5f * vp.width;
  const float top = vp.y + (1.0f - y1) * 0.5f * vp.height, bottom = vp.y + (1.0f - y0) * 0.5f * vp.height;
  // Narrow ones only (NaN fails too). Within the clip the first centres are
  // ⌊edge + ½⌋.
  const auto clipLeft = static_cast<float>(m_clip.left), clipTop = static_cast<float>(m_clip.top);
  if (!(right - left <= static_cast<float>(kNarrowWidth) && left < static_cast<float>(m_clip.right) &&
        right > clipLeft && top < static_cast<float>(m_clip.bottom) && bottom > clipTop && bottom - top < 65536.0f))
    return;
  const int columnLeft = static_cast<int>(std::max(left, clipLeft) + 0.5f);
  const int columnEnd = std::min(m_clip.right, static_cast<int>(right + 0.5f));
  const int rowTop = static_cast<int>(std::max(top, clipTop) + 0.5f);
  // Its first batch of rows: its walk fetches the others batch by batch.
  const int rowEnd = std::min({m_clip.bottom, static_cast<int>(bottom + 0.5f), rowTop + kFusedBatch});
  const int count = columnEnd - columnLeft, width = m_state.color->Width();
  if (count <= 0)
    return;
  FetchRows(m_walkedTexels + static_cast<size_t>(rowTop) * width + columnLeft, width, rowEnd - rowTop, count);
}

void Rasterizer::DrawTriangle(const VertexOutput& a, const VertexOutput& b, const VertexOutput& c)
{
  // The held triangle's vertices lie inside: a sprite's second half repeats
  // two of them.
  const VertexOutput* const* held = m_heldSources[m_heldSlot];
  auto inside = [&](const VertexOutput& o) {
    return (m_held && (held[0] == &o || held[1] == &o || held[2] == &o)) || Inside(o);
  };
  if (inside(a) && inside(b) && inside(c)) {
    DrawUnclippedTriangle(a, b, c);
    return;
  }
  // Cut to a convex polygon by each plane in turn, then drawn as a fan.
  const int floats = 4 + m_attrCount;
  ClipVertex poly[2][kPlaneCount + 3];
  int count = 3;
  poly[0][0] = FromOutput(a, m_attrCount);
  poly[0][1] = FromOutput(b, m_attrCount);
  poly[0][2] = FromOutput(c, m_attrCount);
  int cur = 0;
  for (int plane = 0; plane < kPlaneCount && count > 0; ++plane) {
    int out = 0;
    for (int i = 0; i < count; ++i) {
      const ClipVertex& p = poly[cur][i];
      const ClipVertex& q = poly[cur][(i + 1) % count];
      const float dp = PlaneDistance(p, plane), dq = PlaneDistance(q, plane);
      if (dp >= 0.0f)
        poly[cur ^ 1][out++] = p;
      if ((dp >= 0.0f) != (dq >= 0.0f))
        poly[cur ^ 1][out++] = Interpolate(p, q, dp / (dp - dq), floats);
    }
    count = out;
    cur ^= 1;
  }
  if (count < 3)
    return;
  const bool perspective = !(poly[cur][0].v[3] == a.position[3] && a.position[3] == b.position[3] &&
                             b.position[3] == c.position[3]);
  ScreenVertex screen[kPlaneCount + 3];
  for (int i = 0; i < count; ++i) {
    ToScreen(poly[cur][i].v, poly[cur][i].v + 4, screen[i]);
    if (perspective)
      for (int k = 0; k < m_attrCount; ++k)
        screen[i].attr[k] *= screen[i].invW;
  }
  if (m_held)
    DrawHeld();
  for (int i = 1; i + 1 < count; ++i) {
    const ScreenVertex* tri[3] = {&screen[0], &screen[i], &screen[i + 1]};
    RasterPolygon(tri, 3, perspective);
  }
}

// A triangle needing no clipping, read straight from the vertex outputs.
// A sprite's two halves go through the fused path as one parallelogram:
// each triangle on that path waits to see whether the next completes it.
void Rasterizer::DrawUnclippedTriangle(const VertexOutput& a, const VertexOutput& b, const VertexOutput& c)
{
  const float w = a.position[3];
  const bool perspective = !(w == w && w == b.position[3] && b.position[3] == c.position[3]);
  const bool pairable = m_fusedTinted && !perspective;
  ScreenVertex local[3];
  ScreenVertex* const screen = pairable ? m_heldTriangles[m_heldSlot ^ 1] : local;
  const VertexOutput* const in[3] = {&a, &b, &c};
  int heldIndex[3] = {-1, -1, -1}; // the held triangle's vertex each one repeats
  for (int i = 0; i < 3; ++i) {
    // A sprite's second half repeats two of the first's vertices.
    int j = 0;
    while (pairable && m_held && j < 3 && m_heldSources[m_heldSlot][j] != in[i])
      ++j;
    if (pairable && m_held && j < 3) {
      screen[i] = m_heldTriangles[m_heldSlot][j];
      heldIndex[i] = j;
      continue;
    }
    ToScreen(in[i]->position, in[i]->varying, screen[i]);
    if (perspective)
      for (int k = 0; k < m_attrCount; ++k)
        screen[i].attr[k] *= screen[i].invW;
  }
  if (pairable)
    std::copy(in, in + 3, m_heldSources[m_heldSlot ^ 1]);
  if (m_held) {
    const ScreenVertex* quad[4];
    if (pairable && MakeParallelogram(m_heldTriangles[m_heldSlot], screen, heldIndex, quad)) {
      m_held = false;
      RasterPolygon(quad, 4, false);
      return;
    }
    DrawHeld();
  }
  if (pairable) {
    m_heldSlot ^= 1; // the triangle just set up is the one held
    m_held = true;
    return;
  }
  const ScreenVertex* tri[3] = {&screen[0], &screen[1], &screen[2]};
  RasterPolygon(tri, 3, perspective);
}

void Rasterizer::DrawTrianglePair(const VertexOutput* const* first, const VertexOutput* const* second)
{
  int heldIndex[3], shared = 0, fresh = -1; // as DrawUnclippedTriangle finds them
  for (int j = 0; j < 3; ++j) {
    heldIndex[j] = -1;
    for (int k = 0; k < 3 && heldIndex[j] < 0; ++k)
      if (second[j] == first[k])
        heldIndex[j] = k;
    if (heldIndex[j] >= 0)
      ++shared;
    else
      fresh = j;
  }
  const float w = first[0]->position[3];
  const bool direct = !m_held && m_fusedTinted && shared == 2 && w == w && first[1]->position[3] == w &&
                      first[2]->position[3] == w && second[fresh]->position[3] == w && Inside(*first[0]) &&
                      Inside(*first[1]) && Inside(*first[2]) && Inside(*second[fresh]);
  if (direct) {
    const VertexOutput* const outputs[4] = {first[0], first[1], first[2], second[fresh]};
    if (DrawSpriteAgain(outputs, heldIndex))
      return;
    ScreenVertex h[3], t[3];
    for (int k = 0; k < 3; ++k)
      ToScreen(first[k]->position, first[k]->varying, h[k]);
    for (int j = 0; j < 3; ++j)
      if (heldIndex[j] >= 0)
        t[j] = h[heldIndex[j]];
      else
        ToScreen(second[j]->position, second[j]->varying, t[j]);
    const ScreenVertex* quad[4];
    if (MakeParallelogram(h, t, heldIndex, quad)) {
      const ScreenVertex* ordered[4];
      if (DrawSpriteRows(quad, ordered)) {
        // Its outputs by corner, as DrawSpriteAgain finds them next time.
        auto output = [&](const ScreenVertex* c) { return c == &h[0] ? 0 : c == &h[1] ? 1 : c == &h[2] ? 2 : 3; };
        SpritePair& pair = m_spritePair;
        pair.shapeVersion = m_shapeVersion;
        std::copy(heldIndex, heldIndex + 3, pair.heldIndex);
        for (int i = 0; i < 4; ++i)
          pair.corner[i] = output(ordered[i]);
        pair.edge[0] = output(quad[0]);
        pair.edge[1] = output(quad[2]);
        const int64_t fx0 = h[0].fx, fy0 = h[0].fy;
        for (int axis = 0; axis < 2; ++axis)
          pair.bounds[2 * axis] = pair.bounds[2 * axis + 1] = 0;
        for (int o = 0; o < 4; ++o) {
          const ScreenVertex& c = o < 3 ? h[o] : t[fresh];
          const int64_t offset[2] = {c.fx - fx0, c.fy - fy0};
          for (int axis = 0; axis < 2; ++axis) {
            pair.offset[o][axis] = std::abs(offset[axis]) <= INT32_MAX ? static_cast<int32_t>(offset[axis]) : INT32_MIN;
            pair.bounds[2 * axis] = std::min(pair.bounds[2 * axis], offset[axis]);
            pair.bounds[2 * axis + 1] = std::max(pair.bounds[2 * axis + 1], offset[axis]);
          }
          pair.output[o] = *outputs[o];
        }
        const VertexOutput* const places[6] = {first[0], first[1], first[2], second[0], second[1], second[2]};
        for (int j = 0; j < 6; ++j)
          pair.pattern[j] = static_cast<uint32_t>(places[j] - first[0]);
        return;
      }
      RasterPolygon(quad, 4, false, false);
      return;
    }
  }
  DrawTriangle(*first[0], *first[1], *first[2]);
  DrawTriangle(*second[0], *second[1], *second[2]);
}

void Rasterizer::End()
{
  if (m_held)
    DrawHeld();
}

void Rasterizer::DrawHeld()
{
  m_held = false;
  const ScreenVertex* held = m_heldTriangles[m_heldSlot];
  const ScreenVertex* tri[3] = {&held[0], &held[1], &held[2]};
  RasterPolygon(tri, 3, false);
}

// Whether triangle t completes the held triangle h to a parallelogram of the
// same winding: it shares an edge p q of h, and its third vertex and
// attributes are those of h's third vertex r mirrored through the edge's
// middle. The parallelogram covers exactly the pixels the two triangles
// would, provided no pixel centre lies on p or q (the top-left rule decides
// those per triangle). heldIndex[j] names the vertex of h that t[j] was
// copied from, or is −1.
bool Rasterizer::MakeParallelogram(const ScreenVertex* h, const ScreenVertex* t, const int* heldIndex,
                                   const ScreenVertex** quad) const
{
  auto area = [](const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    return (b.fx - a.fx) * (c.fy - a.fy) - (c.fx - a.fx) * (b.fy - a.fy);
  };
  const int64_t ah = area(h[0], h[1], h[2]), at = area(t[0], t[1], t[2]);
  if (ah == 0 || at == 0 || (ah > 0) != (at > 0))
    return false;
  auto same = [&](const ScreenVertex& a, const ScreenVertex& b) {
    if (a.fx != b.fx || a.fy != b.fy || a.z != b.z || a.invW != b.invW)
      return false;
    for (int k = 0; k < m_attrCount; ++k)
      if (a.attr[k] != b.attr[k])
        return false;
    return true;
  };
  auto mirrored = [](float p, float q, float r, float d) {
    return static_cast<double>(d) == static_cast<double>(p) + static_cast<double>(q) - static_cast<double>(r);
  };
  auto onCentre = [](const ScreenVertex& a) { return (a.fx & 255) == 128 && (a.fy & 255) == 128; };
  // Whether t is h's edge k, t[ip] to t[iq], with h's third vertex mirrored.
  auto pairs = [&](int k, int ip, int iq) {
    const ScreenVertex &p = h[k], &q = h[(k + 1) % 3], &r = h[(k + 2) % 3];
    if (ip < 0 || iq < 0 || onCentre(p) || onCentre(q))
      return false;
    const ScreenVertex& d = t[3 - ip - iq];
    if (d.fx != p.fx + q.fx - r.fx || d.fy != p.fy + q.fy - r.fy || d.invW != r.invW || !mirrored(p.z, q.z, r.z, d.z))
      return false;
    bool flat = true;
    for (int a = 0; a < m_attrCount; ++a)
      flat &= mirrored(p.attr[a], q.attr[a], r.attr[a], d.attr[a]);
    if (!flat)
      return false;
    quad[0] = &q;
    quad[1] = &r;
    quad[2] = &p;
    quad[3] = &d;
    return true;
  };
  // A sprite's two halves share two vertex outputs: the copies are the same
  // without comparing, and no other edge can pair (t would have to repeat
  // h's third vertex, making one of them flat). A value that is not a
  // number, which the comparison refuses, fails the mirroring instead.
  int copies[2], copyCount = 0;
  for (int j = 0; j < 3; ++j)
    if (heldIndex[j] >= 0 && copyCount < 2)
      copies[copyCount++] = j;
  if (copyCount == 2 && heldIndex[3 - copies[0] - copies[1]] < 0) {
    const int a = copies[0], b = copies[1];
    return heldIndex[b] == (heldIndex[a] + 1) % 3 ? pairs(heldIndex[a], a, b) : pairs(heldIndex[b], b, a);
  }
  for (int k = 0; k < 3; ++k) {
    int ip = -1, iq = -1;
    for (int j = 0; j < 3; ++j) {
      if (same(t[j], h[k]))
        ip = j;
      else if (same(t[j], h[(k + 1) % 3]))
        iq = j;
    }
    if (pairs(k, ip, iq))
      return true;
  }
  return false;
}

// A triangle, or (n = 4) a parallelogram: convex either way, its vertices in
// order and its attributes on one plane. Set up here, then walked at once or
// kept for the row bands it covers.
void Rasterizer::RasterPolygon(const ScreenVertex** v, int corners, bool perspective, bool rows)
{
  if (rows && corners == 4 && !perspective && DrawSpriteRows(v))
    return;
  Polygon& p = m_recording ? m_recording->emplace_back() : m_polygon;
  if (!SetUpPolygon(v, corners, perspective, p)) {
    if (m_recording)
      m_recording->pop_back();
    return;
  }
  if (!m_recording)
    WalkPolygon(p, m_clip.top, m_clip.bottom);
}

bool Rasterizer::SetUpPolygon(const ScreenVertex** v, int corners, bool perspective, Polygon& p)
{
  int64_t area = (v[1]->fx - v[0]->fx) * (v[2]->fy - v[0]->fy) - (v[2]->fx - v[0]->fx) * (v[1]->fy - v[0]->fy);
  if (area == 0)
    return false;
  // On the target, y points down: a positive area is clockwise as seen.
  const bool clockwise = area > 0;
  const bool front = m_state.raster.frontCounterClockwise ? !clockwise : clockwise;
  if (m_state.raster.cull == CullMode::Back && !front)
    return false;
  if (area < 0)
    std::reverse(v + 1, v + corners);

  // Edge i runs from v[i] to v[i + 1]; inside is E >= 0 on top and left
  // edges and E > 0 elsewhere.
  p.corners = corners;
  p.perspective = perspective;
  int64_t minX = v[0]->fx, maxX = minX, minY = v[0]->fy, maxY = minY;
  // An upright edge's test is the same on every row: x ≥ (fx − 128) / 256
  // on the left, x ≤ (fx − 128 − t) / 256 on the right (t the top-left
  // rule's 0 or 1; |dy| ≥ 1 only scales the test). Taken into left and right
  // here, so that walking the rows divides only by sloped edges. A level
  // edge's, y ≥ (fy − 128) / 256 at the top and y ≤ (fy − 128 − t) / 256 at
  // the bottom, is taken into top and bottom, so that no row tests it.
  int64_t uprightLeft = INT64_MIN, uprightRight = INT64_MAX, levelTop = INT64_MIN, levelBottom = INT64_MAX;
  for (int i = 0; i < corners; ++i) {
    const ScreenVertex& a = *v[i];
    const ScreenVertex& b = *v[i + 1 < corners ? i + 1 : 0];
    const int64_t dx = b.fx - a.fx, dy = b.fy - a.fy;
    const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
    p.edgeA[i] = -256 * dy;
    p.edgeK[i] = -dy * (128 - a.fx) - dx * a.fy; // plus dx × (256y + 128) per row
    p.edgeT[i] = topLeft ? 0 : 1;
    p.edgeDx[i] = dx;
    if (dx == 0 && dy < 0) // x ≥ ceil((fx − 128) / 256)
      uprightLeft = std::max(uprightLeft, -FloorDiv256(128 - a.fx - p.edgeT[i]));
    else if (dx == 0 && dy > 0) // x ≤ floor((fx − 128 − t) / 256)
      uprightRight = std::min(uprightRight, FloorDiv256(a.fx - 128 - p.edgeT[i]));
    else if (dy == 0 && dx > 0)
      levelTop = std::max(levelTop, CeilDiv256(a.fy - 128));
    else if (dy == 0) // a corner repeated (dx = 0 too) leaves no row
      levelBottom = std::min(levelBottom, dx < 0 ? FloorDiv256(a.fy - 128 - p.edgeT[i]) : INT64_MIN);
    minX = std::min(minX, a.fx);
    maxX = std::max(maxX, a.fx);
    minY = std::min(minY, a.fy);
    maxY = std::max(maxY, a.fy);
  }
  p.top = std::max({int64_t{m_clip.top}, CeilDiv256(minY - 128), levelTop});
  p.bottom = std::min({int64_t{m_clip.bottom} - 1, FloorDiv256(maxY - 128), levelBottom});
  p.left = std::max({int64_t{m_clip.left}, CeilDiv256(minX - 128), uprightLeft});
  p.right = std::min({int64_t{m_clip.right} - 1, FloorDiv256(maxX - 128), uprightRight});
  if (p.top > p.bottom || p.left > p.right)
    return false;

  // Plane equations value = c + dx·px + dy·py over pixel coordinates, for the
  // varyings (divided by w when perspective), depth and 1/w; the last two
  // only where they are read: with a depth test, or perspective.
  const int planes = m_attrCount + (m_depthTest || perspective ? 2 : 0);
  const double x0 = v[0]->x, y0 = v[0]->y;
  const bool shaped = !perspective && !m_depthTest;
  if (shaped && SameShape(v, corners)) {
    for (int k = 0; k < planes; ++k) {
      p.pdx[k] = m_shape.pdx[k];
      p.pdy[k] = m_shape.pdy[k];
      p.pc[k] = v[0]->attr[k] - p.pdx[k] * x0 - p.pdy[k] * y0;
    }
    p.fused = m_shape.fused;
    if (p.fused) {
      p.fusedFn = m_shape.fusedFn;
      p.fixedFirst = m_shape.fixedFirst;
      p.fixedEnd = m_shape.fixedEnd;
      p.fusedSpan = m_shape.fusedSpan;
      for (int k = p.fixedFirst; k < p.fixedEnd; ++k) {
        p.fixedC[k] = p.pc[k] * m_shape.unit[k];
        p.fixedX[k] = m_shape.fixedX[k];
        p.fixedY[k] = m_shape.fixedY[k];
      }
    }
  } else {
    const double e1x = v[1]->x - x0, e1y = v[1]->y - y0, e2x = v[2]->x - x0, e2y = v[2]->y - y0;
    const double areaD = e1x * e2y - e2x * e1y;
    auto value = [&](const ScreenVertex& s, int k) -> double {
      if (k < m_attrCount)
        return s.attr[k];
      return k == m_attrCount ? s.z : s.invW;
    };
    for (int k = 0; k < planes; ++k) {
      const double a0 = value(*v[0], k), d1 = value(*v[1], k) - a0, d2 = value(*v[2], k) - a0;
      p.pdx[k] = Quotient(d1 * e2y - d2 * e1y, areaD);
      p.pdy[k] = Quotient(d2 * e1x - d1 * e2x, areaD);
      p.pc[k] = a0 - p.pdx[k] * x0 - p.pdy[k] * y0;
    }
    double units[6] = {};
    p.fused = m_fusedTinted && !perspective && SetUpFusedTriangle(v, corners, p, units);
    if (shaped)
      KeepShape(v, corners, p, units);
  }
  // Only wide polygons gain by being known opaque (rows copied, bands
  // covered); narrow ones would pay more for the test than it saves.
  p.opaque = p.fused && p.right - p.left >= kSpanMax && DrawsOpaque(v, corners, p);
  if (p.opaque) // written without reading the target
    p.fusedFn = p.fusedFn == *m_fusedWhite ? *m_opaqueWhite : *m_opaqueTinted;
  return true;
}

// The planes' gradients come from the corners' attributes and from the
// differences of their positions (exact, being multiples of 1/256 well
// inside a double's range); the fused fields from those gradients, the
// attributes and the draw's state. Compared bit for bit: equal bits make
// equal sums.
bool Rasterizer::SameShape(const ScreenVertex* const* v, int n) const
{
  constexpr int64_t kExact = int64_t{1} << 40;
  if (!m_shape.valid || n != m_shape.corners)
    return false;
  for (int i = 1; i < 3; ++i)
    if (v[i]->fx - v[0]->fx != m_shape.offset[i - 1][0] || v[i]->fy - v[0]->fy != m_shape.offset[i - 1][1])
      return false;
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(v[i]->fx) < kExact && std::abs(v[i]->fy) < kExact))
      return false;
  const auto bytes = static_cast<size_t>(m_attrCount) * sizeof(float);
  for (int i = 0; i < n; ++i)
    if (std::memcmp(v[i]->attr, m_shape.attr[i], bytes) != 0)
      return false;
  return true;
}

void Rasterizer::KeepShape(const ScreenVertex* const* v, int n, const Polygon& p, const double* units)
{
  constexpr int64_t kExact = int64_t{1} << 40;
  m_shape.valid = false;
  ++m_shapeVersion;
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(v[i]->fx) < kExact && std::abs(v[i]->fy) < kExact))
      return;
  m_shape.valid = true;
  m_shape.corners = n;
  for (int i = 1; i < 3; ++i) {
    m_shape.offset[i - 1][0] = v[i]->fx - v[0]->fx;
    m_shape.offset[i - 1][1] = v[i]->fy - v[0]->fy;
  }
  const auto bytes = static_cast<size_t>(m_attrCount) * sizeof(float);
  for (int i = 0; i < n; ++i)
    std::memcpy(m_shape.attr[i], v[i]->attr, bytes);
  std::copy(p.pdx, p.pdx + m_attrCount, m_shape.pdx);
  std::copy(p.pdy, p.pdy + m_attrCount, m_shape.pdy);
  m_shape.fused = p.fused;
  m_shape.rows = false;
  if (!p.fused)
    return;
  // An upright rectangle, untinted and textured, u constant down it.
  bool upright = n == 4 && p.fixedFirst == 4 && p.fixedEnd == 6 && p.fixedY[4] == 0.0;
  for (int i = 0; i < n; ++i) {
    const ScreenVertex &a = *v[i], &b = *v[(i + 1) % n];
    upright &= a.fx == b.fx || a.fy == b.fy;
  }
  m_shape.rows = upright;
  m_shape.fusedFn = p.fusedFn;
  m_shape.fixedFirst = p.fixedFirst;
  m_shape.fixedEnd = p.fixedEnd;
  m_shape.fusedSpan = p.fusedSpan;
  for (int k = p.fixedFirst; k < p.fixedEnd; ++k) {
    m_shape.fixedX[k] = p.fixedX[k];
    m_shape.fixedY[k] = p.fixedY[k];
    m_shape.unit[k] = units[k];
  }
}

// A fused polygon without depth test or write mask, blended over its target
// by source alpha 1 at every pixel or not blended: alpha blending then gives
// source × 1 + destination × 0 and alpha 1 × 1 + destination alpha × 0, the
// source exactly. Its colour's alpha is 1 at every vertex, so constant, and
// a texture's texels are opaque wherever it may read them.
bool Rasterizer::DrawsOpaque(const ScreenVertex* const* v, int n, const Polygon& p) const
{
  if (m_depthTest || m_keepMask != 0)
    return false;
  if (!m_state.blend.enable)
    return true;
  if (m_blend != SpanKernels().blend[0])
    return false;
  for (int i = 0; i < n; ++i)
    if (v[i]->attr[3] != 1.0f)
      return false;
  if (!m_fusedTextured)
    return true;
  const Texture& texture = *m_state.textures[0].texture;
  if (p.fusedSpan.texels != texture.StoredTexels(0))
    return false; // a smaller level
  // The texels the loops may weigh at the coordinates' extremes over the
  // polygon's pixel centres: the point sampled one, or the two around the
  // sample point whose weight in 256ths is not 0 (the far one's is for a
  // fraction below 1/512). kSlack covers the steps' fixed-point rounding
  // along a span. Past an edge, the edge's texels when clamped, else any of
  // that axis. Coordinates this small never leave the fused loops.
  constexpr double kSlack = 0x1p-10, kNoWeight = 0x1p-9;
  const SamplerDesc& sampler = m_state.textures[0].sampler->desc;
  const bool linear = sampler.filter == Filter::Linear;
  const AddressMode modes[2] = {sampler.addressU, sampler.addressV};
  const double cx[2] = {static_cast<double>(p.left) + 0.5, static_cast<double>(p.right) + 0.5};
  const double cy[2] = {static_cast<double>(p.top) + 0.5, static_cast<double>(p.bottom) + 0.5};
  int box[2][2];
  const int size[2] = {texture.Width(), texture.Height()};
  for (int axis = 0; axis < 2; ++axis) {
    const int k = 4 + axis;
    double low = INFINITY, high = -INFINITY;
    for (double x : cx)
      for (double y : cy) {
        const double t = (p.pc[k] + p.pdx[k] * x + p.pdy[k] * y) * size[axis];
        low = std::min(low, t);
        high = std::max(high, t);
      }
    if (!(low > -2048.0 && high < 2048.0))
      return false;
    if (linear) {
      box[axis][0] = static_cast<int>(std::floor(low - 0.5 - kSlack + kNoWeight));
      box[axis][1] = static_cast<int>(std::floor(high - 0.5 + kSlack - kNoWeight)) + 2;
    } else {
      box[axis][0] = static_cast<int>(std::floor(low - kSlack));
      box[axis][1] = static_cast<int>(std::floor(high + kSlack)) + 1;
    }
    if (modes[axis] == AddressMode::Clamp) {
      box[axis][0] = std::clamp(box[axis][0], 0, size[axis] - 1);
      box[axis][1] = std::clamp(box[axis][1], 1, size[axis]);
    } else if (box[axis][0] < 0 || box[axis][1] > size[axis]) {
      box[axis][0] = 0;
      box[axis][1] = size[axis];
    }
  }
  return texture.IsOpaque(box[0][0], box[1][0], box[0][1], box[1][1]);
}

bool Rasterizer::CoversRows(const Polygon& p, int rowTop, int rowBottom, int width)
{
  if (!p.opaque || p.top > rowTop || p.bottom < rowBottom - 1 || p.left > 0 || p.right < width - 1)
    return false;
  // Level edges must keep every row, upright ones every column (as
  // WalkPolygon bounds them); a sloped edge is not taken.
  for (int i = 0; i < p.corners; ++i) {
    if (p.edgeA[i] == 0) {
      auto outside = [&](int64_t y) { return p.edgeK[i] + p.edgeDx[i] * (256 * y + 128) < p.edgeT[i]; };
      if (outside(rowTop) || outside(rowBottom - 1))
        return false;
    } else if (p.edgeDx[i] != 0) {
      return false;
    } else {
      const int64_t d = p.edgeA[i] > 0 ? p.edgeA[i] : -p.edgeA[i];
      const int64_t q = FloorDiv(p.edgeK[i] + p.edgeDx[i] * (256 * int64_t{rowTop} + 128) - p.edgeT[i], d);
      if (p.edgeA[i] > 0 ? -q > 0 : q < width - 1)
        return false;
    }
  }
  return true;
}

// Without depth, fused spans only wait to be drawn together.
inline __attribute__((always_inline)) void Rasterizer::QueueFused(FusedSpan& f, int x, int y, int count)
{
  Texture& target = *m_state.color;
  f.row = target.Texels() + static_cast<size_t>(y) * target.Width() + x;
  f.count = count;
  f.room = target.Width() - x;
  f.keep = m_keepMask;
  if (m_columns && !CutToColumns(f, x))
    return;
  // Fetched while the rest of its batch is set up (the loops do not fetch).
  for (int i = 0; i < f.count; i += 16)
    __builtin_prefetch(f.row + i, 1);
  if (++m_fusedBatched == kFusedBatch)
    FlushFused();
}

// The loops work a pixel's values out as the span's start plus whole steps,
// so a span starting further on with those values draws the same pixels.
bool Rasterizer::CutToColumns(FusedSpan& f, int x) const
{
  const int skip = std::max(0, m_columnsLeft - x);
  const int count = std::min(f.count, m_columnsRight - x) - skip;
  if (count <= 0)
    return false;
  for (int k = 0; k < 6; ++k)
    f.start[k] = static_cast<int32_t>(static_cast<uint32_t>(f.start[k]) +
                                      static_cast<uint32_t>(skip) * static_cast<uint32_t>(f.step[k]));
  f.row += skip;
  f.room -= skip;
  f.count = count;
  return true;
}

namespace {

// Fixed-point values (16 fraction bits) stay below 2^29 in magnitude at every
// lane of a span, so that the loops' 32-bit arithmetic, including their step
// past the last group and their rounding, never overflows.
constexpr double kFixedLimit = 536870912.0;

// Rounded half up through a truncation (std::llround is a library call);
// |x| < 2^30.
int32_t RoundFixed(double x)
{
  const double f = x + 0.5;
  const auto t = static_cast<int32_t>(f);
  return t - (f < static_cast<double>(t) ? 1 : 0);
}

// Whether four vertex outputs have another four's depth, w, colour and
// texture coordinates to the bit (the row loops read no other varying),
// compared 16 bytes at a time.
inline __attribute__((always_inline)) bool SameButPlace(const VertexOutput* const* a, const VertexOutput* b)
{
  typedef uint32_t Bits __attribute__((vector_size(16)));
  static_assert(offsetof(VertexOutput, position) == 0 && offsetof(VertexOutput, varying) == 16 && kVarR == 0 &&
                kVarV == 5);
  // Bytes 8 to 40: z and w, then varyings 0 to 5.
  auto at = [](const VertexOutput& o, int i) __attribute__((always_inline)) {
    Bits x;
    std::memcpy(&x, reinterpret_cast<const unsigned char*>(&o) + 8 + i * sizeof x, sizeof x);
    return x;
  };
  auto differ = [&](const VertexOutput& x, const VertexOutput& y) __attribute__((always_inline)) {
    return (at(x, 0) ^ at(y, 0)) | (at(x, 1) ^ at(y, 1));
  };
  const Bits all = differ(*a[0], b[0]) | differ(*a[1], b[1]) | differ(*a[2], b[2]) | differ(*a[3], b[3]);
  uint64_t halves[2];
  std::memcpy(halves, &all, sizeof halves);
  return (halves[0] | halves[1]) == 0;
}

// Whether x, below 2^52 in magnitude, is a whole number: its truncation
// converts back exactly (std::trunc is a library call here).
bool IsWhole(double x)
{
  return x == static_cast<double>(static_cast<int64_t>(x));
}

// Whether a value t + Y·cy is exact at every row down to cyLast: constant
// down the polygon, or t a multiple of ½ and Y a whole number.
bool StepsExactly(double t, double step, double cyLast)
{
  return step == 0.0 || (std::fabs(step) < 0x1p31 && IsWhole(step) && std::fabs(t) < 0x1p50 && IsWhole(2.0 * t) &&
                         std::fabs(step) * cyLast < 0x1p50);
}

// Whether two polygons' span fields are the same. Spans overwrite only their
// own fields (row, count, room, keep and the start values in use), so slots
// filled from one polygon serve another with the same fields.
bool SameFusedFields(const FusedSpan& a, const FusedSpan& b)
{
  static_assert(sizeof(FusedSpan) == 104, "a field added to FusedSpan is compared here too");
  return a.alive == b.alive && a.row == b.row && a.count == b.count && a.room == b.room && a.keep == b.keep &&
         a.texels == b.texels && a.width == b.width && a.height == b.height && a.uMask == b.uMask &&
         a.vMask == b.vMask && std::equal(a.start, a.start + 6, b.start) && std::equal(a.step, a.step + 6, b.step);
}

// The texel row an untinted, overwriting textured span draws one texel per
// pixel, all of it inside the row: the span is then a copy of it. Null for
// any other span. The point-sampled loop's texel index, clamp(floor(u) &
// mask, 0, width − 1), is first + i here; linear filtering reading whole
// texels draws as point sampling does.
const uint32_t* CopiedTexels(const FusedSpan& f, bool linear)
{
  if (f.step[4] != 65536 || f.step[5] != 0 || (linear && !LinearReadsWholeTexels(f)))
    return nullptr;
  const int32_t first = f.start[4] >> 16;
  if (first < 0 || first > f.width - f.count)
    return nullptr;
  const int32_t row = std::clamp((f.start[5] >> 16) & static_cast<int32_t>(f.vMask), 0, f.height - 1);
  return f.texels + static_cast<std::ptrdiff_t>(row) * f.width + first;
}

} // namespace

// As the fused loops make a colour that does not change along the span.
bool Rasterizer::FlatTexel(const Polygon& p, uint32_t& texel) const
{
  if (!p.opaque || m_fusedTextured || p.fixedFirst != 0 || p.fixedEnd != 4)
    return false;
  texel = 0;
  for (int k = 0; k < 4; ++k) {
    if (p.fixedX[k] != 0.0 || p.fixedY[k] != 0.0 || !(std::fabs(p.fixedC[k]) < kFixedLimit))
      return false;
    const auto start = static_cast<uint32_t>(RoundFixed(p.fixedC[k]));
    texel |= static_cast<uint32_t>(std::clamp(static_cast<int32_t>(start + 0x8000u) >> 16, 0, 255)) << (8 * k);
  }
  return true;
}

// The next batch slot set up for a span: the polygon's fields and the values
// at the span's first pixel centre; null when out of range. The slot is
// written field by field, never copied from freshly written fields: a wide
// copy of narrow stores just made stalls on every row. Slots keep the
// polygon's fields until the next polygon.
inline __attribute__((always_inline)) FusedSpan* Rasterizer::SetUpFusedSpan(const Polygon& p, double cx, double cy)
{
  FusedSpan& f = m_fusedBatch[m_fusedBatched];
  if (m_fusedBatched >= m_fusedSlotsReady) { // the polygon's fields, once per slot
    f = m_fused;
    m_fusedSlotsReady = m_fusedBatched + 1;
  }
  // A value constant down the polygon (u of an upright sprite) comes out the
  // same as on the last span when the span starts at the same column: the
  // term in y adds zero. One constant over the polygon (a particle's colour)
  // comes out the same on every span.
  const bool sameColumn = cx == m_fusedCx, started = m_fusedCx >= 0.0;
  for (int k = p.fixedFirst; k < p.fixedEnd; ++k) {
    if (p.fixedY[k] == 0.0 && (sameColumn || (started && p.fixedX[k] == 0.0))) {
      f.start[k] = m_fusedStart[k];
      continue;
    }
    const double value = p.fixedC[k] + p.fixedX[k] * cx + p.fixedY[k] * cy;
    if (!(std::fabs(value) < kFixedLimit)) {
      m_fusedCx = -1.0; // m_fusedStart now holds a mix
      return nullptr;
    }
    f.start[k] = m_fusedStart[k] = RoundFixed(value);
  }
  m_fusedCx = cx;
  m_fusedFn = p.fusedFn;
  return &f;
}

// Rows yStart … yEnd of a fused polygon with only upright and level edges
// (an upright sprite), without depth: every row spans left … right, so each
// row sets up only what changes down it. The spans are WalkPolygon's own,
// values included. False, with nothing drawn, when a span's start value
// could leave the fixed-point range: WalkPolygon then decides span by span.
bool Rasterizer::WalkFusedRectangle(const Polygon& p, int64_t yStart, int64_t yEnd, int64_t left, int64_t right)
{
  if (left > right)
    return true;
  const int first = p.fixedFirst, end = p.fixedEnd;
  const double cxFirst = static_cast<double>(left) + 0.5;
  const double cxLast = static_cast<double>(left + (right - left) / kSpanMax * kSpanMax) + 0.5;
  const double cyFirst = static_cast<double>(yStart) + 0.5, cyLast = static_cast<double>(yEnd) + 0.5;
  auto value = [&p](int k, double cx, double cy) { return p.fixedC[k] + p.fixedX[k] * cx + p.fixedY[k] * cy; };
  // The values are affine, so their extremes are at the corners; half the
  // limit leaves room for rounding between them.
  auto inRange = [&](int k, double cx) {
    return std::fabs(value(k, cx, cyFirst)) < 0.5 * kFixedLimit && std::fabs(value(k, cx, cyLast)) < 0.5 * kFixedLimit;
  };
  for (int k = first; k < end; ++k)
    if (!inRange(k, cxFirst) || (cxLast != cxFirst && !inRange(k, cxLast)))
      return false;
  // At the first column each value is its first row's plus a whole step per
  // row when that is exactly what each row's sum gives: constant down the
  // polygon, or t + Y·cy with t a multiple of ½ and Y a whole number, so
  // that every sum is exact (a sprite drawn one texel per pixel). Other
  // values are worked out on each row. Values not in use stay 0, as in the
  // polygon's fields, so all six are written alike.
  int64_t columnStart[6] = {}, columnStep[6] = {};
  int rowValues[6], rowValueCount = 0;
  for (int k = first; k < end; ++k) {
    const double step = p.fixedY[k];
    if (!StepsExactly(p.fixedC[k] + p.fixedX[k] * cxFirst, step, cyLast)) {
      rowValues[rowValueCount++] = k;
      continue;
    }
    columnStart[k] = RoundFixed(value(k, cxFirst, cyFirst));
    columnStep[k] = static_cast<int64_t>(step);
  }
  Texture& target = *m_state.color;
  const int width = target.Width();
  m_walkedTexels = target.Texels();
  uint32_t* row = m_walkedTexels + static_cast<size_t>(yStart) * width;
  m_fusedFn = p.fusedFn;
  // Counters in locals: the compiler cannot tell the slots' stores from them.
  const uint32_t keep = m_keepMask;
  int batched = m_fusedBatched, ready = m_fusedSlotsReady;
  // The next batch slot, given the polygon's fields the first time it is used.
  auto nextSlot = [&]() -> FusedSpan& {
    FusedSpan& f = m_fusedBatch[batched];
    if (batched >= ready) {
      f = m_fused;
      ready = batched + 1;
    }
    return f;
  };
  // A span's target row is fetched while the rest of its batch is set up
  // (a sprite's row of up to 16 pixels by its first and last pixel).
  auto prefetch = [](const uint32_t* target, int count) {
    __builtin_prefetch(target, 1);
    for (int i = 16; i < count; i += 16)
      __builtin_prefetch(target + i, 1);
    __builtin_prefetch(target + count - 1, 1);
  };
  const bool columns = m_columns;
  // An opaque polygon's untinted texels drawn one for one are copied, runs
  // adjoining in both the target and the texture in one go; its other spans
  // join the batch.
  bool copies = false, linearCopies = false;
  if (p.opaque && m_fused.step[4] == 65536 && m_fused.step[5] == 0) {
    const FusedSpanFn(&loops)[2][kFusedBlendCount] = SpanKernels().texturedWhite;
    const int overwrite = static_cast<int>(FusedBlend::Overwrite);
    linearCopies = p.fusedFn == loops[static_cast<int>(Filter::Linear)][overwrite];
    copies = linearCopies || p.fusedFn == loops[static_cast<int>(Filter::Point)][overwrite];
  }
  uint32_t* copyTo = nullptr;
  const uint32_t* copyFrom = nullptr;
  size_t copyCount = 0;
  auto flushCopy = [&]() {
    if (copyCount > 0)
      std::memcpy(copyTo, copyFrom, copyCount * 4);
    copyCount = 0;
  };
  auto copied = [&](const FusedSpan& f) {
    const uint32_t* const from = copies ? CopiedTexels(f, linearCopies) : nullptr;
    if (!from)
      return false;
    if (copyCount == 0 || f.row != copyTo + copyCount || from != copyFrom + copyCount) {
      flushCopy();
      copyTo = f.row;
      copyFrom = from;
    }
    copyCount += static_cast<size_t>(f.count);
    return true;
  };
  // A filled slot joins the batch.
  auto queue = [&]() {
    if (++batched == kFusedBatch) {
      m_fusedBatched = batched;
      FlushFused();
      batched = 0;
    }
  };
  if (rowValueCount == 0 && right - left < kSpanMax) {
    // One span a row and every value stepping exactly (an upright sprite):
    // the starts step in 32-bit lanes, which wrap as the 64-bit sums'
    // conversions do, and the row's other fields are the same on every row.
    // Colour in one register, texture coordinates in another.
    typedef uint32_t Colors __attribute__((vector_size(16)));
    typedef uint32_t Coordinates __attribute__((vector_size(8)));
    Colors color{}, colorStep{};
    Coordinates uv{}, uvStep{};
    for (int k = 0; k < 4; ++k) {
      color[k] = static_cast<uint32_t>(columnStart[k]);
      colorStep[k] = static_cast<uint32_t>(columnStep[k]);
    }
    for (int k = 0; k < 2; ++k) {
      uv[k] = static_cast<uint32_t>(columnStart[4 + k]);
      uvStep[k] = static_cast<uint32_t>(columnStep[4 + k]);
    }
    const int count = static_cast<int>(right - left + 1), room = width - static_cast<int>(left);
    row += left;
    // Copying rows is a loop of its own: the batch's stays as short.
    auto walk = [&](auto copying) __attribute__((always_inline)) {
      for (int64_t y = yStart; y <= yEnd; ++y, row += width) {
        FusedSpan& f = nextSlot();
        if constexpr (!decltype(copying)::value)
          prefetch(row, count);
        std::memcpy(f.start, &color, sizeof color);
        std::memcpy(f.start + 4, &uv, sizeof uv);
        color += colorStep;
        uv += uvStep;
        f.row = row;
        f.count = count;
        f.room = room;
        f.keep = keep;
        if (columns && !CutToColumns(f, static_cast<int>(left)))
          continue;
        if constexpr (decltype(copying)::value) {
          if (copied(f))
            continue;
          prefetch(row, count);
        }
        queue();
      }
    };
    // Untinted rows one texel per pixel each read a texel row: drawn row
    // after row in one call, without a span each.
    if (!copies && !columns && uvStep[0] == 0) {
      int32_t start[6];
      std::memcpy(start, &color, sizeof color);
      std::memcpy(start + 4, &uv, sizeof uv);
      m_fusedBatched = batched;
      if (DrawTexelRows(p.fusedFn, start, yStart, left, count, static_cast<int>(yEnd - yStart + 1),
                        static_cast<int32_t>(uvStep[1])))
        return true;
    }
    if (copies) {
      walk(std::true_type{});
    } else if (!columns) {
      // Every row joins the batch: its slots are taken a run at a time.
      for (int64_t y = yStart; y <= yEnd;) {
        const int n = static_cast<int>(std::min<int64_t>(kFusedBatch - batched, yEnd - y + 1));
        for (; ready < batched + n; ++ready)
          m_fusedBatch[ready] = m_fused;
        FusedSpan* f = m_fusedBatch + batched;
        for (int i = 0; i < n; ++i, ++f, row += width) {
          prefetch(row, count);
          std::memcpy(f->start, &color, sizeof color);
          std::memcpy(f->start + 4, &uv, sizeof uv);
          color += colorStep;
          uv += uvStep;
          f->row = row;
          f->count = count;
          f->room = room;
          f->keep = keep;
        }
        y += n;
        batched += n;
        if (batched == kFusedBatch) {
          m_fusedBatched = batched;
          FlushFused();
          batched = 0;
        }
      }
    } else {
      walk(std::false_type{});
    }
    flushCopy();
    m_fusedBatched = batched;
    m_fusedSlotsReady = ready;
    FlushFused();
    return true;
  }
  // Values whose every sum along the row is exact too (terms multiples of ½)
  // start each span where the row's first one does plus whole steps: a
  // row's spans are then all copies when its first one, made as long as the
  // row, is one, and the row is copied in one go.
  bool alongExact = copies && rowValueCount == 0;
  for (int k = first; k < end; ++k)
    alongExact &= 2.0 * p.fixedC[k] == std::trunc(2.0 * p.fixedC[k]) && std::fabs(p.fixedC[k]) < 0x1p49 &&
                  p.fixedX[k] == std::trunc(p.fixedX[k]) && std::fabs(p.fixedX[k]) < 0x1p31;
  for (int64_t y = yStart; y <= yEnd; ++y, row += width) {
    if (alongExact) {
      FusedSpan& f = nextSlot();
      for (int k = 0; k < 6; ++k)
        f.start[k] = static_cast<int32_t>(columnStart[k]);
      f.row = row + left;
      f.count = static_cast<int>(right - left + 1);
      f.room = width - static_cast<int>(left);
      if ((columns && !CutToColumns(f, static_cast<int>(left))) || copied(f)) {
        for (int k = 0; k < 6; ++k)
          columnStart[k] += columnStep[k];
        continue;
      }
    }
    const double cy = static_cast<double>(y) + 0.5;
    for (int64_t xs = left; xs <= right; xs += kSpanMax) {
      FusedSpan& f = nextSlot();
      if (xs == left) {
        for (int k = 0; k < 6; ++k) {
          f.start[k] = static_cast<int32_t>(columnStart[k]);
          columnStart[k] += columnStep[k];
        }
        for (int i = 0; i < rowValueCount; ++i)
          f.start[rowValues[i]] = RoundFixed(value(rowValues[i], cxFirst, cy));
      } else {
        const double cx = static_cast<double>(xs) + 0.5;
        for (int k = first; k < end; ++k)
          f.start[k] = RoundFixed(value(k, cx, cy));
      }
      f.row = row + xs;
      f.count = static_cast<int>(std::min<int64_t>(kSpanMax, right - xs + 1));
      f.room = width - static_cast<int>(xs);
      f.keep = keep;
      if ((columns && !CutToColumns(f, static_cast<int>(xs))) || copied(f))
        continue;
      prefetch(f.row, f.count);
      queue();
    }
  }
  flushCopy();
  m_fusedBatched = batched;
  m_fusedSlotsReady = ready;
  FlushFused();
  return true;
}

// FusedRows from the polygon's span fields (m_fused) and its first row's
// start values, when its loop fn is an untinted point-sampled one and every
// row reads a texel row; false, with nothing drawn, for any other.
bool Rasterizer::DrawTexelRows(FusedSpanFn fn, const int32_t* start, int64_t top, int64_t left, int count, int rows,
                               int32_t vStep, int fetched)
{
  FusedRows r;
  FusedRowsFn loop = nullptr;
  if (rows <= 0 || !BeginTexelRows(fn, r, loop) || !PlaceTexelRows(r, start, top, left, count, rows, vStep, fetched))
    return false;
  FlushFused(); // what was queued first is drawn first
  loop(&r, 1);
  return true;
}

// The fields every FusedRows of the polygon (m_fused) shares, and the row
// loop of its loop fn; false where fn is not an untinted point-sampled one.
bool Rasterizer::BeginTexelRows(FusedSpanFn fn, FusedRows& r, FusedRowsFn& loop)
{
  const SpanKernelTable& kernels = SpanKernels();
  const FusedSpanFn* const white = kernels.texturedWhite[static_cast<int>(Filter::Point)];
  const auto blend = std::find(white, white + kFusedBlendCount, fn) - white;
  if (blend == kFusedBlendCount)
    return false;
  loop = kernels.texelRows[blend];
  Texture& target = *m_state.color;
  m_walkedTexels = target.Texels();
  r.span = m_fused;
  r.span.keep = m_keepMask;
  r.pitch = target.Width();
  return true;
}

// The rest of r (BeginTexelRows'); false where its rows would not read
// texel rows.
inline __attribute__((always_inline)) bool Rasterizer::PlaceTexelRows(FusedRows& r, const int32_t* start, int64_t top,
                                                                      int64_t left, int count, int rows, int32_t vStep,
                                                                      int fetched) const
{
  std::copy(start, start + 6, r.span.start);
  r.span.row = m_walkedTexels + static_cast<size_t>(top) * r.pitch + left;
  r.span.count = count;
  r.span.room = r.pitch - static_cast<int>(left);
  r.rows = rows;
  r.vStep = vStep;
  r.fetched = fetched;
  return ReadsTexelRows(r.span);
}

// A parallelogram of the last polygon's shape (see Shape::rows), walked as
// SetUpPolygon, WalkPolygon and WalkFusedRectangle would walk it, without
// the set-up they share with every other polygon: its bounds from its
// corners, its texture coordinates at its first pixel as they work them
// out, its rows drawn by DrawTexelRows. False, with nothing drawn, where
// they could go another way.
bool Rasterizer::DrawSpriteRows(const ScreenVertex* const* corners, const ScreenVertex** ordered)
{
  if (!SpriteRowsMayDraw())
    return false;
  const int64_t area = (corners[1]->fx - corners[0]->fx) * (corners[2]->fy - corners[0]->fy) -
                       (corners[2]->fx - corners[0]->fx) * (corners[1]->fy - corners[0]->fy);
  if (area == 0)
    return false;
  const bool clockwise = area > 0;
  if (m_state.raster.cull == CullMode::Back && clockwise == m_state.raster.frontCounterClockwise)
    return false;
  // SetUpPolygon's order: clockwise on the target.
  const ScreenVertex* v[4] = {corners[0], corners[1], corners[2], corners[3]};
  if (area < 0)
    std::reverse(v + 1, v + 4);
  if (!SameShape(v, 4))
    return false;
  if (ordered)
    std::copy(v, v + 4, ordered);
  return DrawShapeRows(v);
}

// A sprite pair of the one DrawSpriteRows last drew from DrawTrianglePair,
// moved: its outputs' positions snapped at the same offsets from each
// other, and their depth, w, colour and texture coordinates the same to
// the bit. Their screen vertices then differ from those by the move alone
// (as far as the row loops read them), so that
// MakeParallelogram makes the same corners of them (the edge they share
// decided anew: whether its ends lie on pixel centres moves with them),
// and SetUpPolygon's order and shape are the same: DrawShapeRows draws it.
// False, with nothing drawn, for any other pair.
bool Rasterizer::DrawSpriteAgain(const VertexOutput* const* outputs, const int* heldIndex)
{
  const SpritePair& pair = m_spritePair;
  if (pair.shapeVersion != m_shapeVersion || !SpriteRowsMayDraw() || !std::equal(heldIndex, heldIndex + 3, pair.heldIndex))
    return false;
  ShapeRows place;
  return PlaceSpriteAgain(outputs, place) && DrawPlacedRows(place);
}

inline __attribute__((always_inline)) bool Rasterizer::PlaceSpriteAgain(const VertexOutput* const* outputs,
                                                                        ShapeRows& place) const
{
  const SpritePair& pair = m_spritePair;
  // Every z and w is the pair's then, inside its planes.
  if (!SameButPlace(outputs, pair.output))
    return false;
  const float w = pair.output[0].position[3];
  int32_t snapped[4][2];
  if (!SnapSprite(outputs, InverseW(pair.output[0].position), kGuardBand * w, snapped))
    return false;
  // Two outputs' offsets at a time (within ±2^31: no wrapping).
  typedef int32_t Pairs __attribute__((vector_size(16)));
  Pairs first, second, offsets[2];
  std::memcpy(&first, snapped[0], sizeof first);
  std::memcpy(&second, snapped[2], sizeof second);
  std::memcpy(offsets, pair.offset, sizeof offsets);
  const Pairs origin = __builtin_shufflevector(first, first, 0, 1, 0, 1);
  const Pairs differ = ((first - origin) != offsets[0]) | ((second - origin) != offsets[1]);
  uint64_t halves[2];
  std::memcpy(halves, &differ, sizeof halves);
  if ((halves[0] | halves[1]) != 0)
    return false;
  for (const int o : pair.edge)
    if ((snapped[o][0] & 255) == 128 && (snapped[o][1] & 255) == 128)
      return false;
  // The corners lie at the pair's offsets: so do their bounds.
  const int64_t fx = snapped[0][0], fy = snapped[0][1];
  const int64_t bounds[4] = {fx + pair.bounds[0], fx + pair.bounds[1], fy + pair.bounds[2], fy + pair.bounds[3]};
  const int o = pair.corner[0];
  return PlaceShapeRows(bounds, static_cast<double>(snapped[o][0]) / 256.0, static_cast<double>(snapped[o][1]) / 256.0,
                        outputs[o]->varying[4], outputs[o]->varying[5], place);
}

// Four outputs' positions snapped as Snap snaps them, each coordinate
// within ±2^30 (their differences then fit too), on the inner side of
// Inside's x and y planes for a w of guard / kGuardBand; false where one
// is not. Two coordinates at a time where the processor can.
inline __attribute__((always_inline)) bool Rasterizer::SnapSprite(const VertexOutput* const* outputs, double invW,
                                                                  float guard, int32_t (*snapped)[2]) const
{
  const Viewport& vp = m_state.viewport;
#if defined(__SSE2__)
  // x in the low lanes, y in the next: sy's 1 − y·invW is (−y)·invW + 1
  // exactly, which makes both sx's form.
  const __m128 g = _mm_set1_ps(guard), zero = _mm_setzero_ps();
  const __m128d sign = _mm_set_pd(-1.0, 1.0), inverse = _mm_set1_pd(invW), one = _mm_set1_pd(1.0);
  const __m128d half = _mm_set1_pd(0.5), minusHalf = _mm_set1_pd(-0.5);
  const __m128d size = _mm_set_pd(vp.height, vp.width), origin = _mm_set_pd(vp.y, vp.x);
  const __m128d scale = _mm_set1_pd(256.0), limit = _mm_set1_pd(0x1p30);
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(INT64_MAX));
  int outside = 0;
  for (int o = 0; o < 4; ++o) {
    const __m128 p = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(outputs[o]->position)));
    // Inside's g − x < 0 and g + x < 0, a NaN passing as it does there.
    outside |= _mm_movemask_ps(_mm_or_ps(_mm_cmplt_ps(_mm_sub_ps(g, p), zero), _mm_cmplt_ps(_mm_add_ps(g, p), zero)));
    const __m128d t = _mm_add_pd(_mm_mul_pd(_mm_mul_pd(_mm_cvtps_pd(p), sign), inverse), one);
    const __m128d s = _mm_mul_pd(_mm_add_pd(origin, _mm_mul_pd(_mm_mul_pd(t, half), size)), scale);
    // Rounded half away from zero as RoundHalfAway rounds: truncated, then
    // a fraction of ½ or more taken up (NaN fails the limit).
    outside |= _mm_movemask_pd(_mm_cmpnlt_pd(_mm_and_pd(s, magnitude), limit)) << 2;
    const __m128i whole = _mm_cvttpd_epi32(s);
    const __m128d fraction = _mm_sub_pd(s, _mm_cvtepi32_pd(whole));
    const __m128i up = _mm_castpd_si128(_mm_cmpge_pd(fraction, half));
    const __m128i down = _mm_castpd_si128(_mm_cmple_pd(fraction, minusHalf));
    const __m128i rounded = _mm_add_epi32(whole, _mm_shuffle_epi32(_mm_sub_epi32(down, up), _MM_SHUFFLE(3, 3, 2, 0)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(snapped[o]), rounded);
  }
  return (outside & 15) == 0;
#else
  (void)vp;
  for (int o = 0; o < 4; ++o) {
    const float x = outputs[o]->position[0], y = outputs[o]->position[1];
    if (guard - x < 0.0f || guard + x < 0.0f || guard - y < 0.0f || guard + y < 0.0f)
      return false;
    int64_t fx, fy;
    Snap(outputs[o]->position, invW, fx, fy);
    if (!(std::abs(fx) < (int64_t{1} << 30) && std::abs(fy) < (int64_t{1} << 30)))
      return false;
    snapped[o][0] = static_cast<int32_t>(fx);
    snapped[o][1] = static_cast<int32_t>(fy);
  }
  return true;
#endif
}

size_t Rasterizer::DrawSpritesAgain(const VertexOutput* shaded, const Primitive* primitives, size_t count)
{
  const SpritePair& pair = m_spritePair;
  if (count < 2 || m_held || pair.shapeVersion != m_shapeVersion || !SpriteRowsMayDraw())
    return 0;
  const int fresh = pair.heldIndex[0] < 0 ? 0 : pair.heldIndex[1] < 0 ? 1 : 2;
  // The pair from primitive i placed, when its vertices are the last one's
  // alike and DrawTrianglePair would draw it from its outputs.
  // The pattern, its last two places twice over: four places at a time.
  typedef uint32_t Places __attribute__((vector_size(16)));
  static_assert(sizeof(Primitive) == 3 * sizeof(uint32_t));
  const Places patternFirst = {pair.pattern[0], pair.pattern[1], pair.pattern[2], pair.pattern[3]};
  const Places patternLast = {pair.pattern[4], pair.pattern[5], pair.pattern[4], pair.pattern[5]};
  auto place = [&](size_t i, ShapeRows& rows) __attribute__((always_inline)) {
    const Primitive &p = primitives[i], &q = primitives[i + 1];
    // Places within one draw differ by less than 2^31: wrapping, the
    // differences compare as they are.
    Places first, last = {q.v[1], q.v[2], q.v[1], q.v[2]};
    std::memcpy(&first, &p, sizeof first);
    const Places differ = ((first - p.v[0]) != patternFirst) | ((last - p.v[0]) != patternLast);
    uint64_t halves[2];
    std::memcpy(halves, &differ, sizeof halves);
    if ((halves[0] | halves[1]) != 0)
      return false;
    // Inside, as DrawTrianglePair asks: its x and y planes checked with the
    // snapping, its others passed with the pair's z and w.
    const VertexOutput* const outputs[4] = {shaded + p.v[0], shaded + p.v[1], shaded + p.v[2], shaded + q.v[fresh]};
    return PlaceSpriteAgain(outputs, rows);
  };
  // A batch of sprites is placed, then drawn by the row loop: the placing
  // of one does not wait on the one before, and each slot is given the
  // fields they share once. The loop fetches each one's first rows while
  // drawing the one before; the first one's are fetched here, while the
  // others are placed.
  constexpr int kBatch = 8;
  FusedRows r, batch[kBatch];
  FusedRowsFn loop = nullptr;
  int ready = 0;
  const int width = m_state.color->Width();
  const size_t pairs = count / 2;
  size_t drawn = 0;
  for (bool stopped = false; drawn < pairs && !stopped;) {
    ShapeRows rows[kBatch];
    int placed = 0;
    for (; placed < kBatch && drawn + placed < pairs && place(2 * (drawn + placed), rows[placed]); ++placed)
      if (placed == 0 && rows[0].rows > 0 && rows[0].count <= kNarrowWidth)
        FetchRows(m_walkedTexels + static_cast<size_t>(rows[0].top) * width + rows[0].left, width,
                  std::min(rows[0].rows, kFusedBatch), rows[0].count);
    stopped = placed < kBatch && drawn + placed < pairs;
    if (placed > 0 && !loop) {
      UseFusedFields(m_shape.fusedSpan, m_shape.fixedFirst, m_shape.fixedEnd);
      if (!BeginTexelRows(m_shape.fusedFn, r, loop))
        return 0;
    }
    int slots = 0, done = 0;
    for (; done < placed; ++done) {
      const ShapeRows& s = rows[done];
      if (s.rows == 0)
        continue;
      if (slots == ready)
        batch[ready++] = r;
      if (!PlaceTexelRows(batch[slots], s.start, s.top, s.left, s.count, s.rows, s.vStep,
                          done == 0 && s.count <= kNarrowWidth ? kFusedBatch : 0)) {
        stopped = true;
        break;
      }
      ++slots;
    }
    if (slots > 0)
      loop(batch, slots);
    drawn += static_cast<size_t>(done);
  }
  // The sprite after, drawn another way, has its rows fetched as
  // DrawPrimitives would have.
  if (drawn > 0 && 2 * drawn < count) {
    const Primitive& p = primitives[2 * drawn];
    PrefetchRows(shaded[p.v[0]], shaded[p.v[1]], shaded[p.v[2]]);
  }
  return drawn;
}

// DrawSpriteRows' rows, its corners in SetUpPolygon's order (only their
// positions and first corner's texture coordinates are read).
bool Rasterizer::DrawShapeRows(const ScreenVertex* const* v)
{
  int64_t bounds[4] = {v[0]->fx, v[0]->fx, v[0]->fy, v[0]->fy};
  for (int i = 1; i < 4; ++i) {
    bounds[0] = std::min(bounds[0], v[i]->fx);
    bounds[1] = std::max(bounds[1], v[i]->fx);
    bounds[2] = std::min(bounds[2], v[i]->fy);
    bounds[3] = std::max(bounds[3], v[i]->fy);
  }
  ShapeRows place;
  return PlaceShapeRows(bounds, v[0]->x, v[0]->y, v[0]->attr[4], v[0]->attr[5], place) && DrawPlacedRows(place);
}

inline __attribute__((always_inline)) bool Rasterizer::PlaceShapeRows(const int64_t* bounds, double x0, double y0,
                                                                      float u0, float v0, ShapeRows& place) const
{
  // Upright edges bound the columns, level ones the rows, by the top-left
  // rule: the left and top edges take the pixel centres on them.
  const int64_t top = std::max<int64_t>(m_clip.top, CeilDiv256(bounds[2] - 128));
  const int64_t bottom = std::min<int64_t>(m_clip.bottom - 1, FloorDiv256(bounds[3] - 129));
  const int64_t left = std::max<int64_t>(m_clip.left, CeilDiv256(bounds[0] - 128));
  const int64_t right = std::min<int64_t>(m_clip.right - 1, FloorDiv256(bounds[1] - 129));
  place.rows = 0;
  if (top > bottom || left > right)
    return true;
  // Narrower than a span: one span a row, never known opaque.
  if (right - left >= kSpanMax)
    return false;
  const double cx = static_cast<double>(left) + 0.5;
  const double cyFirst = static_cast<double>(top) + 0.5, cyLast = static_cast<double>(bottom) + 0.5;
  const float corner[2] = {u0, v0};
  for (int k = 4; k < 6; ++k) {
    const double pc = corner[k - 4] - m_shape.pdx[k] * x0 - m_shape.pdy[k] * y0;
    const double c = pc * m_shape.unit[k], along = m_shape.fixedX[k], down = m_shape.fixedY[k];
    const double first = c + along * cx + down * cyFirst, last = c + along * cx + down * cyLast;
    if (!(std::fabs(first) < 0.5 * kFixedLimit && std::fabs(last) < 0.5 * kFixedLimit) ||
        !StepsExactly(c + along * cx, down, cyLast))
      return false;
    place.start[k] = RoundFixed(first);
    place.vStep = static_cast<int32_t>(down);
  }
  place.top = top;
  place.left = left;
  place.count = static_cast<int>(right - left + 1);
  place.rows = static_cast<int>(bottom - top + 1);
  return true;
}

// A sprite's placed rows drawn (DrawShapeRows').
bool Rasterizer::DrawPlacedRows(const ShapeRows& place)
{
  if (place.rows == 0)
    return true;
  // The fields WalkPolygon would keep in the slots.
  UseFusedFields(m_shape.fusedSpan, m_shape.fixedFirst, m_shape.fixedEnd);
  // A narrow sprite's first rows were fetched while the one before it was
  // drawn (PrefetchRows).
  return DrawTexelRows(m_shape.fusedFn, place.start, place.top, place.left, place.count, place.rows, place.vStep,
                       place.count <= kNarrowWidth ? kFusedBatch : 0);
}

// The polygon's span fields kept in the slots, unless they are already.
void Rasterizer::UseFusedFields(const FusedSpan& fields, int first, int end)
{
  if (!SameFusedFields(m_fused, fields) || first != m_fusedFirst || end != m_fusedEnd) {
    m_fused = fields;
    m_fusedFirst = first;
    m_fusedEnd = end;
    m_fusedSlotsReady = 0;
  }
}

// Rows [rowTop, rowBottom) of a set-up polygon.
void Rasterizer::WalkPolygon(const Polygon& p, int rowTop, int rowBottom)
{
  int64_t yStart = std::max<int64_t>(p.top, rowTop);
  int64_t yEnd = std::min<int64_t>(p.bottom, rowBottom - 1);
  const int corners = p.corners;
  // Level edges bound top and bottom (SetUpPolygon).
  if (yStart > yEnd)
    return;
  const bool perspective = p.perspective;
  const int zPlane = m_attrCount, wPlane = m_attrCount + 1;
  // Only the program needs the gradients: fused spans set them on falling back.
  bool gradients = false;
  auto setGradients = [&] {
    gradients = true;
    for (int k = 0; k < m_attrCount; ++k) {
      m_span.gradX[k] = static_cast<float>(p.pdx[k]);
      m_span.gradY[k] = static_cast<float>(p.pdy[k]);
    }
  };
  if (p.fused) {
    // Sprites of one texture and scale share these fields: the slots keep
    // them from the last polygon.
    UseFusedFields(p.fusedSpan, p.fixedFirst, p.fixedEnd);
    m_fusedCx = -1.0; // no span yet
  } else {
    setGradients();
  }

  // Each sloped edge bounds the row's span at floor(m / d) with
  // m = E(x = 0) − threshold growing by a fixed step per row: kept as an exact
  // quotient and remainder, so no division runs per row, and any first row
  // gives the same bounds. A vertical edge's bound is the same on every row.
  // Separate arrays: a struct's neighbouring fields get vectorised together
  // and then stall on the scalar stores of the previous row.
  int64_t firstLeft = p.left, firstRight = p.right;
  int64_t wq[4], wr[4], wqStep[4], wrStep[4], wd[4];
  bool wLeft[4];
  int sloped = 0;
  for (int i = 0; i < corners; ++i) {
    if (p.edgeA[i] == 0 || p.edgeDx[i] == 0) // upright ones are in left and right
      continue;
    const int64_t d = p.edgeA[i] > 0 ? p.edgeA[i] : -p.edgeA[i];
    const int64_t m = p.edgeK[i] + p.edgeDx[i] * (256 * yStart + 128) - p.edgeT[i];
    const int64_t q = FloorDiv(m, d);
    const int64_t step = 256 * p.edgeDx[i];
    wLeft[sloped] = p.edgeA[i] > 0;
    wd[sloped] = d;
    wq[sloped] = q;
    wr[sloped] = m - q * d;
    wqStep[sloped] = FloorDiv(step, d);
    wrStep[sloped] = step - wqStep[sloped] * d;
    ++sloped;
  }
  if (p.fused && !m_depthTest && sloped == 0 && WalkFusedRectangle(p, yStart, yEnd, firstLeft, firstRight))
    return;
  const double* pc = p.pc;
  const double* pdx = p.pdx;
  const double* pdy = p.pdy;
  // A polygon of one depth (2-D drawing) converts it once; its values at
  // every pixel would be exactly this.
  const bool flatDepth = m_depthTest && pdx[zPlane] == 0.0 && pdy[zPlane] == 0.0;
  const uint32_t flatDepth24 = flatDepth ? DepthToUnorm24(static_cast<float>(pc[zPlane])) : 0;
  for (int64_t y = yStart; y <= yEnd; ++y) {
    int64_t left = firstLeft, right = firstRight;
    for (int i = 0; i < sloped; ++i) {
      if (wLeft[i])
        left = std::max(left, -wq[i]); // x ≥ ceil(−m / d)
      else
        right = std::min(right, wq[i]); // x ≤ floor(m / d)
      // The carry without a branch: on a sloped edge it comes irregularly.
      wr[i] += wrStep[i];
      const int64_t carry = wr[i] >= wd[i];
      wr[i] -= wd[i] & -carry;
      wq[i] += wqStep[i] + carry;
    }
    const double cy = static_cast<double>(y) + 0.5;
    // Within columns, the spans wholly outside them are left out; the others
    // keep their places.
    int64_t xsFirst = left, xsLast = right;
    if (m_columns) {
      xsFirst = left + std::max<int64_t>(0, (m_columnsLeft - left) / kSpanMax) * kSpanMax;
      xsLast = std::min<int64_t>(right, m_columnsRight - 1);
    }
    for (int64_t xs = xsFirst; xs <= xsLast; xs += kSpanMax) {
      const int n = static_cast<int>(std::min<int64_t>(kSpanMax, right - xs + 1));
      const double cx = static_cast<double>(xs) + 0.5;
      const int lanes = RoundUpToLanes(n); // kernels work on whole groups of lanes
      FusedSpan* const f = p.fused ? SetUpFusedSpan(p, cx, cy) : nullptr;
      if (f && !m_depthTest) {
        QueueFused(*f, static_cast<int>(xs), static_cast<int>(y), n);
        continue;
      }
      if (f && flatDepth) {
        ShadeFusedFlatDepth(*f, flatDepth24, static_cast<int>(xs), static_cast<int>(y), n);
        continue;
      }
      if (m_depthTest) {
        const float s = static_cast<float>(pc[zPlane] + pdx[zPlane] * cx + pdy[zPlane] * cy);
        const float step = static_cast<float>(pdx[zPlane]);
        for (int i = 0; i < lanes; ++i)
          m_depthValues[i] = s + step * static_cast<float>(i);
      }
      if (f) {
        ShadeFused(*f, static_cast<int>(xs), static_cast<int>(y), n);
        continue;
      }
      if (!gradients)
        setGradients();
      float invW[kSpanMax];
      if (perspective) {
        const float s = static_cast<float>(pc[wPlane] + pdx[wPlane] * cx + pdy[wPlane] * cy);
        const float step = static_cast<float>(pdx[wPlane]);
        for (int i = 0; i < lanes; ++i)
          invW[i] = 1.0f / (s + step * static_cast<float>(i));
      }
      for (int k = 0; k < m_attrCount; ++k) {
        const float s = static_cast<float>(pc[k] + pdx[k] * cx + pdy[k] * cy);
        const float step = static_cast<float>(pdx[k]);
        float* out = m_varying[k];
        if (!perspective && step == 0.0f) {
          // The same value, zero's sign and all, at every pixel.
          const float value = s + step * 0.0f;
          uint32_t bits;
          std::memcpy(&bits, &value, sizeof bits);
          if (m_filledLanes[k] < lanes || m_filledBits[k] != bits) {
            std::fill(out, out + lanes, value);
            m_filledLanes[k] = lanes;
            m_filledBits[k] = bits;
          }
          continue;
        }
        m_filledLanes[k] = 0;
        if (perspective)
          for (int i = 0; i < lanes; ++i)
            out[i] = (s + step * static_cast<float>(i)) * invW[i];
        else
          for (int i = 0; i < lanes; ++i)
            out[i] = s + step * static_cast<float>(i);
      }
      if (perspective) {
        // Gradients of the divided values at the span's middle.
        const int m = n / 2;
        for (int k = 0; k < m_attrCount; ++k) {
          const float a = m_varying[k][m];
          m_span.gradX[k] = static_cast<float>((pdx[k] - a * pdx[wPlane]) * invW[m]);
          m_span.gradY[k] = static_cast<float>((pdy[k] - a * pdy[wPlane]) * invW[m]);
        }
      }
      Shade(static_cast<int>(xs), static_cast<int>(y), n);
    }
  }
  FlushFused();
}

void Rasterizer::DrawLine(const VertexOutput& a, const VertexOutput& b)
{
  End();
  const int floats = 4 + m_attrCount;
  ClipVertex p = FromOutput(a, m_attrCount), q = FromOutput(b, m_attrCount);
  for (int plane = 0; plane < kPlaneCount; ++plane) {
    const float dp = PlaneDistance(p, plane), dq = PlaneDistance(q, plane);
    if (dp < 0.0f && dq < 0.0f)
      return;
    if (dp < 0.0f)
      p = Interpolate(p, q, dp / (dp - dq), floats);
    else if (dq < 0.0f)
      q = Interpolate(p, q, dp / (dp - dq), floats);
  }
  const bool perspective = !(a.position[3] == b.position[3]);
  ScreenVertex s[2];
  ToScreen(p.v, p.v + 4, s[0]);
  ToScreen(q.v, q.v + 4, s[1]);
  if (perspective)
    for (auto& sv : s)
      for (int k = 0; k < m_attrCount; ++k)
        sv.attr[k] *= sv.invW;
  RasterLine(s[0], s[1], perspective);
}

// Steps along the longer axis, one pixel per pixel centre passed from the
// start (included) to the end (excluded), so strips draw joints once.
void Rasterizer::RasterLine(const ScreenVertex& a, const ScreenVertex& b, bool perspective)
{
  const double dx = b.x - a.x, dy = b.y - a.y;
  const bool xMajor = std::fabs(dx) >= std::fabs(dy);
  const double major0 = xMajor ? a.x : a.y, major1 = xMajor ? b.x : b.y;
  const double length = major1 - major0;
  if (length == 0.0)
    return;
  for (int k = 0; k < m_attrCount; ++k)
    m_span.gradX[k] = m_span.gradY[k] = 0.0f;
  const bool forward = length > 0;
  // Pixel indices whose centres lie in [major0, major1) or (major1, major0].
  int64_t first, last;
  if (forward) {
    first = static_cast<int64_t>(std::ceil(major0 - 0.5));
    last = static_cast<int64_t>(std::ceil(major1 - 0.5)) - 1;
  } else {
    first = static_cast<int64_t>(std::floor(major0 - 0.5));
    last = static_cast<int64_t>(std::floor(major1 - 0.5)) + 1;
  }
  const int64_t step = forward ? 1 : -1;
  for (int64_t i = first; forward ? i <= last : i >= last; i += step) {
    const double t = (static_cast<double>(i) + 0.5 - major0) / length;
    const double minor = xMajor ? a.y + dy * t : a.x + dx * t;
    const int64_t px = xMajor ? i : static_cast<int64_t>(std::floor(minor));
    const int64_t py = xMajor ? static_cast<int64_t>(std::floor(minor)) : i;
    if (px < m_clip.left || px >= m_clip.right || py < m_clip.top || py >= m_clip.bottom)
      continue;
    const float tf = static_cast<float>(t);
    const float w = perspective ? a.invW + (b.invW - a.invW) * tf : 1.0f;
    for (int k = 0; k < m_attrCount; ++k) {
      m_varying[k][0] = (a.attr[k] + (b.attr[k] - a.attr[k]) * tf) / w;
      m_filledLanes[k] = 0;
    }
    m_depthValues[0] = a.z + (b.z - a.z) * tf;
    Shade(static_cast<int>(px), static_cast<int>(py), 1);
  }
}

// Marks the span's pixels alive, or only those passing the depth test; false
// when none is.
bool Rasterizer::TestDepth(int x, int y, int count, uint32_t*& depthRow)
{
  std::fill(m_alive + count, m_alive + RoundUpToLanes(count), uint8_t{0});
  depthRow = nullptr;
  if (!m_depthTest) {
    std::fill(m_alive, m_alive + count, uint8_t{1});
    return true;
  }
  depthRow = m_state.depth->Texels() + static_cast<size_t>(y) * m_state.depth->Width() + x;
  return WithComparison(m_state.depthStencil.depthFunc, [&](auto c) {
    return DepthSpan<decltype(c)::value>(m_depthValues, depthRow, m_depth24, m_alive, count);
  });
}

// Colours within [0, 1] (so that bytes hold them) and, with a texture, one
// mip level addressed by clamping or by wrapping a power-of-two size; steps
// per pixel within the fixed-point range.
bool Rasterizer::SetUpFusedTriangle(const ScreenVertex* const* v, int n, Polygon& p, double* units) const
{
  // A vertex's four colours compared at once; all are nearly always bytes.
  typedef float Color __attribute__((vector_size(16)));
  typedef int32_t Lanes __attribute__((vector_size(16)));
  Lanes bytes = Lanes{} - 1, white = bytes;
  for (int i = 0; i < n; ++i) {
    Color c;
    std::memcpy(&c, v[i]->attr, sizeof c);
    bytes &= (c >= 0.0f) & (c <= 1.0f);
    white &= c == 1.0f;
  }
  if ((bytes[0] & bytes[1] & bytes[2] & bytes[3]) == 0)
    return false;
  const bool allWhite = (white[0] & white[1] & white[2] & white[3]) != 0;
  p.fusedFn = allWhite ? *m_fusedWhite : *m_fusedTinted;
  double scale[6] = {255.0, 255.0, 255.0, 255.0, 0.0, 0.0};
  // The white loops read no colour.
  p.fixedFirst = allWhite && m_fusedTextured ? 4 : 0;
  p.fixedEnd = 4;
  FusedSpan& f = p.fusedSpan;
  f = FusedSpan{};
  if (m_fusedTextured) {
    const Texture& texture = *m_state.textures[0].texture;
    const SamplerDesc& sampler = m_state.textures[0].sampler->desc;
    const auto levelFor = sampler.filter == Filter::Point ? PointSampleLevel : LinearSampleLevel;
    const int level = levelFor(texture, static_cast<float>(p.pdx[4]), static_cast<float>(p.pdx[5]),
                               static_cast<float>(p.pdy[4]), static_cast<float>(p.pdy[5]));
    if (level < 0)
      return false;
    f.texels = texture.HoldsBytes() ? reinterpret_cast<const uint32_t*>(texture.Bytes(level))
                                    : texture.StoredTexels(level);
    f.width = texture.StoredWidth(level);
    f.height = texture.StoredHeight(level);
    if (!FusedAddressMask(sampler.addressU, texture.Width(level), f.uMask) ||
        !FusedAddressMask(sampler.addressV, texture.Height(level), f.vMask))
      return false;
    scale[4] = texture.Width(level);
    scale[5] = texture.Height(level);
    p.fixedEnd = 6;
  }
  constexpr int kMostSteps = kSpanMax + kLaneGroup;
  for (int k = p.fixedFirst; k < p.fixedEnd; ++k) {
    const double unit = units[k] = scale[k] * 65536.0;
    p.fixedC[k] = p.pc[k] * unit;
    p.fixedX[k] = p.pdx[k] * unit;
    p.fixedY[k] = p.pdy[k] * unit;
    if (!(std::fabs(p.fixedX[k]) * kMostSteps < kFixedLimit))
      return false;
    f.step[k] = RoundFixed(p.fixedX[k]);
  }
  return true;
}

void Rasterizer::ShadeFused(FusedSpan& f, int x, int y, int count)
{
  uint32_t* depthRow;
  if (!TestDepth(x, y, count, depthRow))
    return;
  if (m_depthWrite)
    for (int i = 0; i < count; ++i) // branch-free, so that it vectorises
      depthRow[i] = m_alive[i] ? (depthRow[i] & 0xFF000000u) | m_depth24[i] : depthRow[i];
  DrawFusedMasked(f, x, y, count);
}

void Rasterizer::ShadeFusedFlatDepth(FusedSpan& f, uint32_t depth24, int x, int y, int count)
{
  uint32_t* const depthRow = m_state.depth->Texels() + static_cast<size_t>(y) * m_state.depth->Width() + x;
  const int passed = WithComparison(m_state.depthStencil.depthFunc, [&](auto c) {
    return FlatDepthSpan<decltype(c)::value>(depth24, depthRow, m_alive, count);
  });
  if (passed == 0)
    return;
  if (m_depthWrite)
    for (int i = 0; i < count; ++i)
      depthRow[i] = m_alive[i] ? (depthRow[i] & 0xFF000000u) | depth24 : depthRow[i];
  // A span passing whole is drawn as if there were no test.
  if (passed == count) {
    QueueFused(f, x, y, count);
    return;
  }
  std::fill(m_alive + count, m_alive + RoundUpToLanes(count), uint8_t{0});
  DrawFusedMasked(f, x, y, count);
}

// Draws a span with its pixels marked in m_alive straight from its slot,
// without taking the slot.
void Rasterizer::DrawFusedMasked(FusedSpan& f, int x, int y, int count)
{
  Texture& target = *m_state.color;
  uint32_t* const row = target.Texels() + static_cast<size_t>(y) * target.Width() + x;
  f.alive = m_alive;
  f.row = row;
  // The next row is most likely this triangle's next span: fetch it meanwhile.
  if (y + 1 < target.Height())
    for (int i = 0; i < count; i += 16)
      __builtin_prefetch(row + target.Width() + i, 1);
  f.count = count;
  f.room = target.Width() - x;
  f.keep = m_keepMask;
  m_fusedFn(&f, 1);
  f.alive = nullptr; // the slot may take a queued span next
}

void Rasterizer::FlushFused()
{
  if (m_fusedBatched > 0)
    m_fusedFn(m_fusedBatch, m_fusedBatched);
  m_fusedBatched = 0;
}

void Rasterizer::Shade(int x, int y, int count)
{
  m_span.x = x;
  m_span.y = y;
  m_span.count = count;
  uint32_t* depthRow;
  uint32_t* depth = m_depth24;
  if (!TestDepth(x, y, count, depthRow))
    return;
  if (m_columns) // the span's values are as across the whole row; only its pixels within are drawn
    for (int i = 0; i < count; ++i)
      m_alive[i] &= static_cast<uint8_t>(x + i >= m_columnsLeft && x + i < m_columnsRight);
  uint32_t* row = m_state.color ? m_state.color->Texels() + static_cast<size_t>(y) * m_state.color->Width() + x : nullptr;
  // The target row is needed only after the program has run: fetch it meanwhile.
  if (row)
    for (int i = 0; i < count; i += 16)
      __builtin_prefetch(row + i, 1);
  const bool written = row && m_overwriteRow && m_overwriteRow(m_span, row, m_keepMask);
  if (!written)
    m_state.pixelProgram->function(m_span);
  if (m_depthWrite)
    for (int i = 0; i < count; ++i)
      if (m_alive[i])
        depthRow[i] = (depthRow[i] & 0xFF000000u) | depth[i];
  if (!row || written)
    return;
  if (m_blend) {
    m_blend(m_alive, m_out, row, count, m_state.blendFactor, m_keepMask);
    return;
  }
  for (int i = 0; i < count; ++i)
    if (m_alive[i]) {
      const uint32_t out = BlendPixel(m_state.blend, m_out, i, row[i], m_state.blendFactor);
      row[i] = (out & ~m_keepMask) | (row[i] & m_keepMask);
    }
}

} // namespace Platform::Gfx
