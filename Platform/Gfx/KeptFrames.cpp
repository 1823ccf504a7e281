// Kept frames: a target keeping them (the swap chain's buffer) holds its
// frame's clear and draws back as a list. When the frame is finished, or its
// pixels are needed earlier, the list is compared with the one the target
// already shows: draws equal in both, in the same order, give the same pixels
// wherever no other draw touches, so only where some unequal draw of either
// list may touch (column ranges of row bands) is cleared and drawn again.
// The rasterizer draws some rows and columns of a polygon with the pixels
// drawing it whole gives, so the frame comes out exactly as drawn in full.
#include "Platform/Gfx/KeptFrames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform::Gfx {
namespace {

constexpr int kKeptBandRows = 16;
// Column ranges of a band closer than this are drawn as one.
constexpr int kColumnGap = 32;
// Draws looked through for the next pair of equal ones where the lists part
// (draws inserted, removed or changed).
constexpr size_t kLookAhead = 16;
// Beyond this share of the rows the frame is drawn whole the usual way
// (threads, clears skipped under opaque pictures).
constexpr double kWholeFrameShare = 0.6;

uint64_t HashWords(uint64_t h, const void* data, size_t size)
{
  const auto* p = static_cast<const uint8_t*>(data);
  auto mix = [&h](uint64_t w) {
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  };
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    mix(w);
  }
  uint64_t rest = 0;
  std::memcpy(&rest, p + i, size - i);
  mix(rest ^ size);
  return h;
}

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

SamplerDesc SamplerOf(const TextureBinding& binding)
{
  return binding.sampler ? binding.sampler->desc : SamplerDesc{};
}

// Whether a draw still held back reads the texture.
bool HeldReads(const Context::KeptFrames& kept, const Texture& texture);

} // namespace

DrawState Context::KeptDraw::State() const
{
  DrawState drawn = state;
  for (int i = 0; i < kMaxConstantBuffers; ++i)
    if (!constants[i].empty()) {
      drawn.pixelConstants.data[i] = constants[i].data();
      drawn.pixelConstants.size[i] = static_cast<uint32_t>(constants[i].size());
    }
  return drawn;
}

bool Context::KeptDraw::SameAs(const KeptDraw& o) const
{
  if (hash != o.hash || rowTop != o.rowTop || rowBottom != o.rowBottom || columnLeft != o.columnLeft ||
      columnRight != o.columnRight)
    return false;
  const DrawState& a = state;
  const DrawState& b = o.state;
  if (a.color != b.color || !(a.blend == b.blend) || !(a.blendFactor == b.blendFactor) ||
      !(a.depthStencil == b.depthStencil) || !(a.raster == b.raster) || !(a.viewport == b.viewport) ||
      !(a.scissor == b.scissor) || a.pixelProgram != b.pixelProgram || a.varyingCount != b.varyingCount)
    return false;
  for (int i = 0; i < kMaxConstantBuffers; ++i)
    if (constants[i] != o.constants[i])
      return false;
  for (int i = 0; i < kMaxTextureSlots; ++i)
    if (versions[i] != o.versions[i] || !(SamplerOf(a.textures[i]) == SamplerOf(b.textures[i])))
      return false;
  return SameBytes(shaded, o.shaded) && SameBytes(primitives, o.primitives);
}

namespace {

bool HeldReads(const Context::KeptFrames& kept, const Texture& texture)
{
  for (size_t i = kept.drawn; i < kept.draws.size(); ++i)
    for (const TextureBinding& binding : kept.draws[i].state.textures)
      if (binding.texture == &texture)
        return true;
  return false;
}

// What to clear and draw again, band by band: the column ranges where a
// draw of either list without an equal in the other may touch. Equal draws
// are paired in order, each list's draws taken in turn, so every pixel left
// out has the same draws in the same order in both.
using Columns = std::vector<std::pair<int, int>>;
std::vector<Columns> ChangedColumns(const Context::KeptFrames& kept, int width, int height)
{
  const size_t bands = static_cast<size_t>((height + kKeptBandRows - 1) / kKeptBandRows);
  std::vector<Columns> changed(bands);
  if (!kept.shownValid || kept.shownClear != kept.clear) {
    for (Columns& band : changed)
      band.emplace_back(0, width);
    return changed;
  }
  auto mark = [&](const Context::KeptDraw& d) {
    if (d.rowBottom <= d.rowTop || d.columnRight <= d.columnLeft)
      return;
    for (int b = d.rowTop / kKeptBandRows; b <= (d.rowBottom - 1) / kKeptBandRows; ++b)
      changed[static_cast<size_t>(b)].emplace_back(d.columnLeft, d.columnRight);
  };
  const auto& a = kept.shown;
  const auto& b = kept.draws;
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].SameAs(b[j])) {
      ++i;
      ++j;
      continue;
    }
    size_t best = SIZE_MAX, skipA = 0, skipB = 0;
    for (size_t da = 0; da < kLookAhead && i + da < a.size(); ++da)
      for (size_t db = (da == 0 ? 1 : 0); db < kLookAhead && j + db < b.size() && da + db < best; ++db)
        if (a[i + da].SameAs(b[j + db])) {
          best = da + db;
          skipA = da;
          skipB = db;
        }
    if (best == SIZE_MAX)
      skipA = skipB = 1;
    for (size_t n = 0; n < skipA; ++n)
      mark(a[i + n]);
    for (size_t n = 0; n < skipB; ++n)
      mark(b[j + n]);
    i += skipA;
    j += skipB;
  }
  for (; i < a.size(); ++i)
    mark(a[i]);
  for (; j < b.size(); ++j)
    mark(b[j]);
  // Each band's ranges in order, those that overlap or nearly meet joined.
  for (Columns& band : changed) {
    std::sort(band.begin(), band.end());
    Columns joined;
    for (const auto& range : band)
      if (!joined.empty() && range.first <= joined.back().second + kColumnGap)
        joined.back().second = std::max(joined.back().second, range.second);
      else
        joined.push_back(range);
    band = std::move(joined);
  }
  return changed;
}

} // namespace

bool Context::KeepClear(Texture& target, uint32_t texel)
{
  // Kept for the bound target only, whose owner is at hand.
  if (!target.m_keepsFrames || m_color.get() != &target)
    return false;
  if (!m_kept)
    m_kept = std::make_unique<KeptFrames>();
  KeptFrames& k = *m_kept;
  FlushKept();
  if (k.target.lock().get() != &target) {
    k = KeptFrames{};
    k.target = m_color;
  } else {
    // The frame just finished is what the target shows now.
    k.shownValid = k.recording && k.valid;
    k.shownClear = k.clear;
    k.shown = std::move(k.draws);
    if (!k.shownValid)
      k.shown.clear();
  }
  k.draws.clear();
  k.recording = k.valid = true;
  k.applied = false;
  k.drawn = 0;
  k.clear = texel;
  return true;
}

bool Context::KeepDraw(DrawState& state, const VertexShading& shading)
{
  if (!m_kept || !m_kept->recording)
    return false;
  KeptFrames& k = *m_kept;
  const std::shared_ptr<Texture> target = k.target.lock();
  if (!target)
    return false;
  // A draw reading the kept target, or drawing into what a held-back draw
  // reads, comes after what is held back.
  bool after = state.color && state.color != target.get() && HeldReads(k, *state.color);
  for (const TextureBinding& binding : state.textures)
    after = after || binding.texture == target.get();
  if (after)
    FlushKept();
  if (!k.valid || state.color != target.get())
    return false;
  // Lines are drawn at once, not by rows: the list then no longer describes
  // the target until the next frame.
  if (m_topology == Topology::LineList || m_topology == Topology::LineStrip) {
    FlushKept();
    k.valid = false;
    return false;
  }
  ShadeVertices(shading);
  DropClearedDepthTest(state);
  if (UsesDepthBuffer(state)) { // the depth buffer is not kept
    FlushKept();
    k.valid = false;
    Rasterize(state, nullptr);
    return true;
  }

  KeptDraw& d = k.draws.emplace_back();
  d.state = state;
  d.state.depth = nullptr;
  uint64_t h = reinterpret_cast<uintptr_t>(state.pixelProgram);
  for (int i = 0; i < kMaxConstantBuffers; ++i)
    if (const uint8_t* bytes = state.pixelConstants.data[i]) {
      d.constants[i].assign(bytes, bytes + state.pixelConstants.size[i]);
      h = HashWords(h, bytes, state.pixelConstants.size[i]);
    }
  d.state.pixelConstants = ConstantBufferSet{}; // the buffers change; State() gives the copies
  // A program of the vertex colour alone reads no texture, whatever is bound.
  if (state.pixelProgram->shape == PixelShape::VertexColor)
    for (TextureBinding& binding : d.state.textures)
      binding = TextureBinding{};
  for (int i = 0; i < kMaxTextureSlots; ++i) {
    // Owned here while the draw may be drawn or compared.
    if (d.state.textures[i].texture) {
      d.textures[i] = m_textures[i];
      d.versions[i] = state.textures[i].texture->Version();
    }
    if (d.state.textures[i].sampler)
      d.samplers[i] = m_samplers[i];
    h = HashWords(h, &d.versions[i], sizeof d.versions[i]);
  }
  d.shaded = m_shaded;
  d.primitives = m_primitives;
  h = HashWords(h, d.shaded.data(), d.shaded.size() * sizeof(VertexOutput));
  d.hash = HashWords(h, d.primitives.data(), d.primitives.size() * sizeof(Primitive));

  // Where it may touch: its vertices' bounds, with a pixel to spare each
  // side, within the viewport (and scissor) and target.
  const Viewport& vp = state.viewport;
  double box[4] = {std::max(0.0, std::floor(static_cast<double>(vp.x))), std::max(0.0, std::floor(static_cast<double>(vp.y))),
                   std::min<double>(target->Width(), std::ceil(static_cast<double>(vp.x) + vp.width)),
                   std::min<double>(target->Height(), std::ceil(static_cast<double>(vp.y) + vp.height))};
  if (state.raster.scissorEnable) {
    box[0] = std::max<double>(box[0], state.scissor.left);
    box[1] = std::max<double>(box[1], state.scissor.top);
    box[2] = std::min<double>(box[2], state.scissor.right);
    box[3] = std::min<double>(box[3], state.scissor.bottom);
  }
  double lowest[2] = {HUGE_VAL, HUGE_VAL}, highest[2] = {-HUGE_VAL, -HUGE_VAL};
  bool anywhere = false;
  for (const Primitive& p : m_primitives)
    for (const uint32_t v : p.v) {
      const float* position = m_shaded[v].position;
      const double at[2] = {vp.x + (static_cast<double>(position[0]) / position[3] + 1.0) * 0.5 * vp.width,
                            vp.y + (1.0 - static_cast<double>(position[1]) / position[3]) * 0.5 * vp.height};
      if (!(position[3] > 0.0f) || !std::isfinite(at[0]) || !std::isfinite(at[1])) {
        anywhere = true;
        continue;
      }
      for (int axis = 0; axis < 2; ++axis) {
        lowest[axis] = std::min(lowest[axis], at[axis]);
        highest[axis] = std::max(highest[axis], at[axis]);
      }
    }
  const double size[2] = {static_cast<double>(target->Width()), static_cast<double>(target->Height())};
  for (int axis = 0; axis < 2; ++axis) {
    if (!anywhere) {
      box[axis] = std::max(box[axis], std::floor(lowest[axis]) - 1.0);
      box[axis + 2] = std::min(box[axis + 2], std::ceil(highest[axis]) + 2.0);
    }
    // Within the target, however far off its vertices lie.
    box[axis] = std::clamp(box[axis], 0.0, size[axis]);
    box[axis + 2] = std::clamp(box[axis + 2], box[axis], size[axis]);
  }
  d.columnLeft = static_cast<int>(box[0]);
  d.rowTop = static_cast<int>(box[1]);
  d.columnRight = static_cast<int>(box[2]);
  d.rowBottom = static_cast<int>(box[3]);
  return true;
}

void Context::FlushKept()
{
  if (!m_kept || !m_kept->recording)
    return;
  KeptFrames& k = *m_kept;
  const std::shared_ptr<Texture> target = k.target.lock();
  if (!target) {
    k = KeptFrames{};
    return;
  }
  if (k.applied) { // the target holds the frame's first draws
    for (size_t i = k.drawn; i < k.draws.size(); ++i)
      Replay(k.draws[i]);
    k.drawn = k.draws.size();
    return;
  }
  k.applied = true;
  const int width = target->Width(), height = target->Height();
  const std::vector<Columns> changed = ChangedColumns(k, width, height);
  double pixels = 0;
  int rows = 0;
  for (size_t b = 0; b < changed.size(); ++b) {
    const int bandRows = std::min(kKeptBandRows, height - static_cast<int>(b) * kKeptBandRows);
    rows += changed[b].empty() ? 0 : bandRows;
    for (const auto& [left, right] : changed[b])
      pixels += static_cast<double>(right - left) * bandRows;
  }
  k.rowsRedrawn = rows;
  if (pixels > kWholeFrameShare * width * height) {
    target->Fill(0, k.clear);
    for (const KeptDraw& d : k.draws)
      Replay(d);
  } else if (pixels > 0) {
    DrawKeptParts(k, *target, changed);
  }
  k.drawn = k.draws.size();
}

void Context::DrawKeptParts(KeptFrames& k, Texture& target, const std::vector<std::vector<std::pair<int, int>>>& changed)
{
  const int width = target.Width(), height = target.Height();
  uint32_t* texels = target.Texels();
  // Runs of bands with the same ranges, cleared first.
  struct Part {
    int top, bottom;
    const Columns* columns;
  };
  std::vector<Part> parts;
  for (size_t b = 0; b < changed.size(); ++b) {
    if (changed[b].empty())
      continue;
    const int top = static_cast<int>(b) * kKeptBandRows, bottom = std::min(height, top + kKeptBandRows);
    if (!parts.empty() && parts.back().bottom == top && *parts.back().columns == changed[b])
      parts.back().bottom = bottom;
    else
      parts.push_back({top, bottom, &changed[b]});
    for (int y = top; y < bottom; ++y)
      for (const auto& [left, right] : changed[b])
        std::fill(texels + static_cast<size_t>(y) * width + left, texels + static_cast<size_t>(y) * width + right,
                  k.clear);
  }
  target.m_opacityKnown = false;
  target.Changed();
  std::vector<Rasterizer::Polygon> polygons;
  for (const KeptDraw& d : k.draws) {
    auto touches = [&](const Part& part, const std::pair<int, int>& columns) {
      return d.rowTop < part.bottom && part.top < d.rowBottom && d.columnLeft < columns.second &&
             columns.first < d.columnRight;
    };
    bool any = false;
    for (const Part& part : parts)
      for (const auto& columns : *part.columns)
        any = any || touches(part, columns);
    if (!any)
      continue;
    // Set up as Rasterize sets up a threaded draw's triangles, then drawn
    // part by part.
    DrawState state = d.State();
    for (const TextureBinding& binding : state.textures)
      if (binding.texture)
        binding.texture->Texels();
    if (!m_rasterizer.Begin(state))
      continue;
    polygons.clear();
    m_rasterizer.Record(&polygons);
    const size_t count = d.primitives.size();
    for (size_t from = 0; from < count; from += kSetUpRun)
      DrawPrimitives(m_rasterizer, d.shaded, d.primitives, from, std::min(count, from + kSetUpRun), false);
    m_rasterizer.Record(nullptr);
    m_rasterizer.Begin(state);
    for (const Part& part : parts)
      for (const auto& columns : *part.columns) {
        if (!touches(part, columns))
          continue;
        m_rasterizer.SetColumns(columns.first, columns.second);
        for (const Rasterizer::Polygon& p : polygons)
          if (p.top < part.bottom && part.top <= p.bottom && p.left < columns.second && columns.first <= p.right)
            m_rasterizer.DrawRows(p, part.top, part.bottom);
      }
    m_rasterizer.ClearColumns();
  }
}

void Context::Replay(const KeptDraw& d)
{
  // The draw being made when what is held back must go first keeps its own.
  const Topology topology = m_topology;
  const Viewport viewport = m_viewport;
  std::vector<VertexOutput> shaded = std::move(m_shaded);
  std::vector<Primitive> primitives = std::move(m_primitives);
  m_topology = Topology::TriangleList;
  m_viewport = d.state.viewport;
  m_shaded = d.shaded;
  m_primitives = d.primitives;
  DrawState state = d.State();
  Rasterize(state, nullptr);
  m_topology = topology;
  m_viewport = viewport;
  m_shaded = std::move(shaded);
  m_primitives = std::move(primitives);
}

void Context::FlushKeptFor(const Texture& texture)
{
  if (!m_kept || !m_kept->recording)
    return;
  if (m_kept->target.lock().get() == &texture || HeldReads(*m_kept, texture))
    FlushKept();
}

void Context::ForgetKept(const Texture& texture)
{
  if (m_kept && m_kept->recording && m_kept->target.lock().get() == &texture)
    m_kept->valid = false;
}

void Context::FinishFrame(Texture& target)
{
  if (m_kept && m_kept->target.lock().get() == &target)
    FlushKept();
}

int Context::RowsRedrawn() const
{
  return m_kept ? m_kept->rowsRedrawn : 0;
}

} // namespace Platform::Gfx
