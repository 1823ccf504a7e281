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
// And where drawing the draws that meet the changed ranges would cost more
// than this share of drawing every draw: a draw's set-up counts as this many
// pixels drawn, a pixel cleared as kClearShare of one.
constexpr double kWholeCostShare = 0.8;
constexpr double kSetUpPixels = 256;
constexpr double kClearShare = 1.0 / 16;
// A draw met is set up twice and drawn in the ranges only, range by range.
constexpr double kPartsSetUpPixels = 2 * kSetUpPixels;
// What holding a draw back and comparing it costs, in pixels drawn (its
// kept vertices are read from memory no longer in the caches). After
// kUnpaidFrames frames in a row whose keeping cost more than drawing them
// whole would have, holding their draws back a good part of it
// (kHoldingShare: many small draws, not a few large changed ones), frames
// are drawn whole for a rest, longer each time keeping still does not pay
// after it.
constexpr double kKeepPixels = 300;
constexpr double kHoldingShare = 0.25;
constexpr int kUnpaidFrames = 3;
// A frame whose changed ranges meet so many draws that keeping it cost this
// much more than drawing whole starts a longer rest at once: many small
// draws with a few moving among them stay that way a good while.
constexpr double kClearlyUnpaid = 1.0 / kWholeCostShare;
constexpr int kClearRest = 64;
constexpr int kFirstRest = 8, kLongestRest = 256;
// Keeping that did not pay over a whole cycle, rest and the frames after it,
// stops until the scene moves: the draw count by more than this share, or
// most of kProbes draws that differed stop changing. Rests ended by frames
// kept and compared for nothing cost more than keeping could win back.
constexpr size_t kDrawsMovedShare = 8;
constexpr size_t kProbes = 16;
constexpr uint32_t kWatchEvery = 16;
// A compared frame of many small draws is checked early for keeping it
// clearly not paying, or not paying after a frame compared that did not,
// so that the draws after go straight on: when the draws it copied (those
// without an equal shown one) reach kFirstCheckChanges, then kLaterChecks
// times as many, once it holds a kFirstCheckShare-th of the shown frame's
// draws and until it holds half of them: the draws held back before the
// first check are what keeping costs, once, a scene for which it never
// pays, and where a good share of the draws changes a few dozen copied
// already show it. A frame that pays is checked once or twice: a check
// costs what holding a few dozen draws back does. The shown draws the
// changed ranges meet are counted in a sample of kSampledDraws.
constexpr size_t kFirstCheckChanges = 8, kLaterChecks = 8;
constexpr size_t kFirstCheckShare = 128;
constexpr size_t kSampledDraws = 256;

bool DrawCountMoved(size_t now, size_t then)
{
  const size_t moved = now > then ? now - then : then - now;
  return moved * kDrawsMovedShare > then;
}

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

void Context::KeptDraw::Release()
{
  for (auto& texture : textures)
    texture.reset();
  for (auto& sampler : samplers)
    sampler.reset();
}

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

bool Context::KeptDraw::Matches(const DrawState& b, const uint64_t otherVersions[],
                                const std::vector<VertexOutput>& otherShaded,
                                const std::vector<Primitive>& otherPrimitives) const
{
  const DrawState& a = state;
  if (a.color != b.color || !(a.blend == b.blend) || !(a.blendFactor == b.blendFactor) ||
      !(a.depthStencil == b.depthStencil) || !(a.raster == b.raster) || !(a.viewport == b.viewport) ||
      !(a.scissor == b.scissor) || a.pixelProgram != b.pixelProgram || a.varyingCount != b.varyingCount)
    return false;
  for (int i = 0; i < kMaxConstantBuffers; ++i) {
    const uint32_t size = b.pixelConstants.data[i] ? b.pixelConstants.size[i] : 0;
    if (constants[i].size() != size || (size && std::memcmp(constants[i].data(), b.pixelConstants.data[i], size) != 0))
      return false;
  }
  for (int i = 0; i < kMaxTextureSlots; ++i)
    if (versions[i] != otherVersions[i] ||
        (a.textures[i].sampler != b.textures[i].sampler && !(SamplerOf(a.textures[i]) == SamplerOf(b.textures[i]))))
      return false;
  return SameBytes(shaded, otherShaded) && SameBytes(primitives, otherPrimitives);
}

namespace {

bool HeldReads(const Context::KeptFrames& kept, const Texture& texture)
{
  for (size_t i = kept.drawn; i < kept.draws.size(); ++i)
    for (const TextureBinding& binding : kept.slots[kept.draws[i].slot].state.textures)
      if (binding.texture == &texture)
        return true;
  return false;
}

// Whether shown draw i and kept draw j are equal.
bool Equal(Context::KeptFrames& kept, size_t i, size_t j)
{
  const Context::KeptPlace& a = kept.shown[i];
  const Context::KeptPlace& b = kept.draws[j];
  if (a.partner != Context::KeptPlace::kNoPartner || b.partner != Context::KeptPlace::kNoPartner)
    return a.partner == j && b.partner == i;
  ++kept.comparisons;
  if (a.hash != b.hash || a.columnLeft != b.columnLeft || a.rowTop != b.rowTop || a.columnRight != b.columnRight ||
      a.rowBottom != b.rowBottom)
    return false;
  const Context::KeptDraw& other = kept.slots[b.slot];
  return kept.slots[a.slot].Matches(other.State(), other.versions, other.shaded, other.primitives);
}

// What to clear and draw again, band by band: the column ranges where a
// draw of either list without an equal in the other may touch. Equal draws
// are paired in order, each list's draws taken in turn, so every pixel left
// out has the same draws in the same order in both.
using Columns = std::vector<std::pair<int, int>>;

std::vector<Columns>& NoChangedColumns(Context::KeptFrames& kept, int height)
{
  std::vector<Columns>& changed = kept.changed;
  changed.resize(static_cast<size_t>((height + kKeptBandRows - 1) / kKeptBandRows));
  for (Columns& band : changed)
    band.clear();
  return changed;
}

void MarkChanged(std::vector<Columns>& changed, const Context::KeptPlace& d)
{
  if (!d.Touches())
    return;
  for (int b = d.rowTop / kKeptBandRows; b <= (d.rowBottom - 1) / kKeptBandRows; ++b)
    changed[static_cast<size_t>(b)].emplace_back(d.columnLeft, d.columnRight);
}

// Each band's ranges in order, those that overlap or nearly meet joined.
void JoinColumns(std::vector<Columns>& changed)
{
  for (Columns& band : changed) {
    std::sort(band.begin(), band.end());
    size_t joined = 0;
    for (size_t n = 0; n < band.size(); ++n)
      if (joined > 0 && band[n].first <= band[joined - 1].second + kColumnGap)
        band[joined - 1].second = std::max(band[joined - 1].second, band[n].second);
      else
        band[joined++] = band[n];
    band.resize(joined);
  }
}

// The changed ranges' pixels, and the rows they are in.
double ChangedPixels(const std::vector<Columns>& changed, int height, int& rows)
{
  double pixels = 0;
  for (size_t b = 0; b < changed.size(); ++b) {
    const int bandRows = std::min(kKeptBandRows, height - static_cast<int>(b) * kKeptBandRows);
    rows += changed[b].empty() ? 0 : bandRows;
    for (const auto& [left, right] : changed[b])
      pixels += static_cast<double>(right - left) * bandRows;
  }
  return pixels;
}

bool MeetsChanged(const std::vector<Columns>& changed, const Context::KeptPlace& d)
{
  for (int b = d.rowTop / kKeptBandRows; b <= (d.rowBottom - 1) / kKeptBandRows; ++b)
    for (const auto& [left, right] : changed[static_cast<size_t>(b)]) {
      if (left >= d.columnRight)
        break;
      if (d.columnLeft < right)
        return true;
    }
  return false;
}

double DrawCost(const Context::KeptPlace& d)
{
  return kSetUpPixels + static_cast<double>(d.rowBottom - d.rowTop) * (d.columnRight - d.columnLeft);
}

void ChangedColumns(Context::KeptFrames& kept, int width, int height)
{
  std::vector<Columns>& changed = NoChangedColumns(kept, height);
  if (!kept.shownValid || kept.shownClear != kept.clear) {
    for (Columns& band : changed)
      band.emplace_back(0, width);
    return;
  }
  auto mark = [&](const Context::KeptPlace& d) { MarkChanged(changed, d); };
  const auto& a = kept.shown;
  const auto& b = kept.draws;
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (Equal(kept, i, j)) {
      ++i;
      ++j;
      continue;
    }
    size_t best = SIZE_MAX, skipA = 0, skipB = 0;
    for (size_t da = 0; da < kLookAhead && i + da < a.size(); ++da)
      for (size_t db = (da == 0 ? 1 : 0); db < kLookAhead && j + db < b.size() && da + db < best; ++db)
        if (Equal(kept, i + da, j + db)) {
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
  JoinColumns(changed);
}

// What keeping the frame being compared would cost against drawing it
// whole, judged by its draws so far: the ranges those it copied change, and
// the share of a sample of the shown draws they meet (each as if all its
// pixels lay in them), as if the rest of the frame changed alike (each
// further part of the draws meeting as many of those not yet met). 0 where
// nothing changed so far or holding back costs little of it; HUGE_VAL where
// the changes would cover nearly all of it, drawn whole then. Not inlined:
// KeepDraw runs for every draw held back, this for a few of a frame.
[[gnu::noinline]] double EarlyCostShare(Context::KeptFrames& kept, int width, int height)
{
  std::vector<Columns>& changed = kept.changed; // marked as the draws were copied
  JoinColumns(changed);
  const double area = static_cast<double>(width) * height;
  int rows = 0;
  const double pixels = ChangedPixels(changed, height, rows);
  if (pixels == 0)
    return 0;
  const size_t step = std::max<size_t>(1, kept.shown.size() / kSampledDraws);
  double sampled = 0, met = 0, costs = 0;
  for (size_t i = 0; i < kept.shown.size(); i += step) {
    const Context::KeptPlace& d = kept.shown[i];
    if (!d.Touches())
      continue;
    ++sampled;
    costs += DrawCost(d);
    met += MeetsChanged(changed, d) ? 1 : 0;
  }
  if (sampled == 0)
    return 0;
  const double draws = static_cast<double>(std::max(kept.draws.size(), kept.shown.size()));
  const double parts = draws / static_cast<double>(kept.draws.size());
  const double cost = costs / sampled;
  const double whole = kClearShare * area + draws * cost;
  const double holding = kKeepPixels * draws;
  if (holding < kHoldingShare * whole)
    return 0;
  const double pixelsAgain = area * (1.0 - std::exp(parts * std::log1p(-pixels / area)));
  if (pixelsAgain > kWholeFrameShare * area)
    return HUGE_VAL;
  const double drawnAgain = kClearShare * pixelsAgain + draws * (1.0 - std::exp(parts * std::log1p(-met / sampled))) *
                                                            (cost - kSetUpPixels + kPartsSetUpPixels);
  return (drawnAgain + holding) / whole;
}

// A rest begins after a frame of this many draws that did not pay, clearly
// or kUnpaidFrames in a row.
void BeginRest(Context::KeptFrames& k, size_t frameDraws, bool clearly)
{
  if (k.afterRest && !DrawCountMoved(frameDraws, k.restDraws)) {
    k.stopped = true;
    k.rest = 1; // until the scene moves
  } else {
    k.rest = std::max(k.restLength, clearly ? kClearRest : kFirstRest);
    k.restLength = std::min(2 * k.rest, kLongestRest);
  }
  k.restDraws = frameDraws;
  k.afterRest = k.counting = k.watching = false;
  // Watched: draws that differed at their place, spread over the frame.
  size_t differed = 0;
  for (const Context::KeptPlace& place : k.draws)
    differed += place.partner == Context::KeptPlace::kNoPartner ? 1 : 0;
  k.probes.clear();
  for (size_t i = 0, n = 0; i < k.draws.size() && k.probes.size() < kProbes; ++i)
    if (k.draws[i].partner == Context::KeptPlace::kNoPartner && n++ * kProbes % differed < kProbes)
      k.probes.push_back({i, 0, 0});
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
  const bool same = k.target.lock().get() == &target;
  if (!same) {
    k = KeptFrames{};
    k.target = m_color;
  } else if (k.recording) {
    // The frame just finished is what the target shows now. The slots of
    // the one before that no draw of it took over are free again.
    for (const KeptPlace& place : k.shown)
      if (place.partner == KeptPlace::kNoPartner) {
        k.slots[place.slot].Release();
        k.freeSlots.push_back(place.slot);
      }
    k.shownValid = k.valid;
    k.shownClear = k.clear;
    std::swap(k.shown, k.draws);
    k.draws.clear();
    for (KeptPlace& place : k.shown)
      place.partner = KeptPlace::kNoPartner;
  }
  k.lastPaired = SIZE_MAX;
  k.shownOffset = 0;
  k.drawn = k.copied = 0;
  if (same && k.rest > 0) {
    // Whether the scene moved during the frame drawn whole just finished.
    const bool moved = k.counting && (DrawCountMoved(k.frameDraws, k.restDraws) ||
                                      (!k.probes.empty() && k.probesMet == k.probes.size() &&
                                       2 * k.probesStill > k.probes.size()));
    if (k.stopped && moved) {
      // Kept again, from this frame, as after a rest.
      k.stopped = k.watching = false;
      k.rest = 0;
      k.afterRest = true;
      k.unpaid = kUnpaidFrames - 1;
    } else if (!k.stopped && k.rest == 1 && k.counting && !moved && !k.probes.empty()) {
      // The same draws still change as when the rest began: keeping would
      // not pay again.
      k.stopped = true;
    }
  }
  if (same && k.rest > 0) {
    // Drawn whole, as a target keeping nothing; one frame more that does
    // not pay after the rest starts the next. The last frame kept stays
    // as it is, stopped too, for the frame after the rest to take its
    // slots over: letting them go would cost a good part of what the rest
    // saves, and copying its draws again the frame after.
    if (!k.stopped && --k.rest == 0) {
      k.unpaid = kUnpaidFrames - 1;
      k.afterRest = true;
    }
    // Watched (the target is bound) at two frames in a row of every
    // kWatchEvery, or a rest's last two: draws in frames not watched cost
    // what they do drawn whole.
    ++k.restFrame;
    k.counting = k.watching = k.stopped ? k.restFrame % kWatchEvery < 2 : k.rest > 0 && k.rest <= 2;
    k.frameDraws = k.probesMet = k.probesStill = 0;
    k.nextProbe = k.probes.empty() ? SIZE_MAX : k.probes[0].index;
    k.recording = k.valid = k.compared = k.shownValid = false;
    k.rowsRedrawn = target.Height();
    m_keepsDraws = k.watching;
    return false;
  }
  k.recording = k.valid = true;
  k.applied = k.compared = false;
  k.clear = texel;
  k.nextCheck = SIZE_MAX;
  // With nothing to compare it with, the frame is drawn as it comes and
  // only kept for the next one.
  if (!k.shownValid || k.shownClear != texel) {
    target.Fill(0, texel);
    k.applied = true;
    k.rowsRedrawn = target.Height();
  } else if (kKeepPixels * static_cast<double>(k.shown.size()) >=
             kHoldingShare * target.Width() * target.Height()) { // holding back may cost a good part
    k.nextCheck = kFirstCheckChanges;
    NoChangedColumns(k, target.Height());
  }
  m_keepsDraws = true;
  return true;
}

bool Context::KeepDraw(DrawState& state, const VertexShading& shading)
{
  if (!m_kept)
    return false;
  KeptFrames& k = *m_kept;
  if (!k.recording) { // one of the probes, counted by KeepsDraw
    KeptFrames::Probe& probe = k.probes[k.probesMet++];
    k.nextProbe = k.probesMet < k.probes.size() ? k.probes[k.probesMet].index : SIZE_MAX;
    if (m_topology == Topology::LineList || m_topology == Topology::LineStrip)
      return false;
    ShadeVertices(shading);
    uint64_t h = HashWords(0, m_shaded.data(), m_shaded.size() * sizeof(VertexOutput));
    h = HashWords(h, m_primitives.data(), m_primitives.size() * sizeof(Context::Primitive));
    k.probesStill += probe.hash == h && probe.frame + 1 == k.restFrame ? 1 : 0;
    probe.hash = h;
    probe.frame = k.restFrame;
    Rasterize(state, nullptr);
    return true;
  }
  // The kept target is nearly always the bound one, which holds it: known
  // so without taking a reference draw by draw.
  std::shared_ptr<Texture> locked;
  Texture* target = nullptr;
  if (m_color && !k.target.owner_before(m_color) && !m_color.owner_before(k.target))
    target = m_color.get();
  else if ((locked = k.target.lock()))
    target = locked.get();
  else
    return false;
  // A draw reading the kept target, or drawing into what a held-back draw
  // reads, comes after what is held back.
  bool after = state.color && state.color != target && HeldReads(k, *state.color);
  for (const TextureBinding& binding : state.textures)
    after = after || binding.texture == target;
  if (after)
    FlushKept();
  if (!k.valid || state.color != target)
    return false;
  if (k.copied >= k.nextCheck && kFirstCheckShare * k.draws.size() >= k.shown.size()) {
    k.nextCheck = 2 * k.draws.size() <= k.shown.size() ? kLaterChecks * k.copied : SIZE_MAX;
    // Changed nearly all over (a scroll, a fade), a frame would be drawn
    // whole by the comparison too: it is drawn whole from here and rests
    // briefly, holding no more of its draws back.
    const double share = EarlyCostShare(k, target->Width(), target->Height());
    const bool clearly = std::isfinite(share) && share >= kClearlyUnpaid;
    if (share >= kClearlyUnpaid || (k.unpaid > 0 && share >= 1.0)) {
      // Drawn whole from here: what is held back at once, the rest as it
      // comes. The rest begins; the frame is not kept, the shown one lends
      // its slots to the frame after the rest.
      DrawKeptWhole(k, *target);
      k.compared = true;
      k.rowsRedrawn = target->Height();
      BeginRest(k, std::max(k.draws.size(), k.shown.size()), clearly);
      for (const KeptPlace& place : k.draws)
        if (place.partner == KeptPlace::kNoPartner) {
          k.slots[place.slot].Release();
          k.freeSlots.push_back(place.slot);
        }
      k.draws.clear();
      for (size_t i = 0; k.lastPaired != SIZE_MAX && i <= k.lastPaired; ++i)
        k.shown[i].partner = KeptPlace::kNoPartner;
      k.recording = k.valid = m_keepsDraws = false;
      return false;
    }
  }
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

  // The state as far as the program reads it.
  const PixelProgram& program = *state.pixelProgram;
  DrawState read = state;
  read.depth = nullptr;
  const uint8_t texturesRead = program.shape == PixelShape::VertexColor ? kNoSlots : program.texturesRead;
  uint64_t versions[kMaxTextureSlots] = {};
  for (int i = 0; i < kMaxConstantBuffers; ++i)
    if (!(program.constantsRead & (1u << i)) || !read.pixelConstants.data[i]) {
      read.pixelConstants.data[i] = nullptr;
      read.pixelConstants.size[i] = 0;
    }
  for (int i = 0; i < kMaxTextureSlots; ++i) {
    if (!(texturesRead & (1u << i)))
      read.textures[i] = TextureBinding{};
    if (read.textures[i].texture)
      versions[i] = read.textures[i].texture->Version();
  }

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
  // The vertices' bounds in normalised device coordinates, then on the
  // target: the viewport maps them in order (y upside down).
  double lowest[2] = {HUGE_VAL, HUGE_VAL}, highest[2] = {-HUGE_VAL, -HUGE_VAL};
  bool anywhere = false;
  for (const Primitive& p : m_primitives)
    for (const uint32_t v : p.v) {
      const float* position = m_shaded[v].position;
      const double at[2] = {static_cast<double>(position[0]) / position[3], static_cast<double>(position[1]) / position[3]};
      if (!(position[3] > 0.0f) || !std::isfinite(at[0]) || !std::isfinite(at[1])) {
        anywhere = true;
        continue;
      }
      for (int axis = 0; axis < 2; ++axis) {
        lowest[axis] = std::min(lowest[axis], at[axis]);
        highest[axis] = std::max(highest[axis], at[axis]);
      }
    }
  const double from[2] = {vp.x + (lowest[0] + 1.0) * 0.5 * vp.width, vp.y + (1.0 - highest[1]) * 0.5 * vp.height};
  const double to[2] = {vp.x + (highest[0] + 1.0) * 0.5 * vp.width, vp.y + (1.0 - lowest[1]) * 0.5 * vp.height};
  const double size[2] = {static_cast<double>(target->Width()), static_cast<double>(target->Height())};
  for (int axis = 0; axis < 2; ++axis) {
    if (!anywhere) {
      box[axis] = std::max(box[axis], std::floor(from[axis]) - 1.0);
      box[axis + 2] = std::min(box[axis + 2], std::ceil(to[axis]) + 2.0);
    }
    // Within the target, however far off its vertices lie.
    box[axis] = std::clamp(box[axis], 0.0, size[axis]);
    box[axis + 2] = std::clamp(box[axis + 2], box[axis], size[axis]);
  }
  const int bounds[4] = {static_cast<int>(box[0]), static_cast<int>(box[1]), static_cast<int>(box[2]),
                         static_cast<int>(box[3])};

  // The shown draw at its place (or a place or two off, where draws came
  // or went) when equal lends its slot instead of this one being copied:
  // drawn with the same pixels whatever the shown frame's state.
  const size_t index = k.draws.size();
  KeptPlace& place = k.draws.emplace_back();
  ++k.heldBack;
  place.columnLeft = bounds[0];
  place.rowTop = bounds[1];
  place.columnRight = bounds[2];
  place.rowBottom = bounds[3];
  const ptrdiff_t expected = static_cast<ptrdiff_t>(index) + k.shownOffset;
  const ptrdiff_t first = k.lastPaired == SIZE_MAX ? 0 : static_cast<ptrdiff_t>(k.lastPaired) + 1;
  for (ptrdiff_t c = std::max(first, expected - 1); c <= expected + 1 && c < static_cast<ptrdiff_t>(k.shown.size()); ++c) {
    KeptPlace& shown = k.shown[static_cast<size_t>(c)];
    ++k.comparisons;
    if (shown.columnLeft == bounds[0] && shown.rowTop == bounds[1] && shown.columnRight == bounds[2] &&
        shown.rowBottom == bounds[3] && k.slots[shown.slot].Matches(read, versions, m_shaded, m_primitives)) {
      place.hash = shown.hash;
      place.slot = shown.slot;
      place.partner = static_cast<size_t>(c);
      shown.partner = index;
      k.lastPaired = static_cast<size_t>(c);
      k.shownOffset = c - static_cast<ptrdiff_t>(index);
      if (k.applied && k.drawn == index) { // drawn as it comes
        Rasterize(state, nullptr);
        k.drawn = k.draws.size();
      }
      return true;
    }
  }
  // Hashed only when copied: a draw taking a slot over keeps its hash.
  uint64_t h = reinterpret_cast<uintptr_t>(&program);
  for (int i = 0; i < kMaxConstantBuffers; ++i)
    if (read.pixelConstants.data[i])
      h = HashWords(h, read.pixelConstants.data[i], read.pixelConstants.size[i]);
  h = HashWords(h, versions, sizeof versions);
  h = HashWords(h, m_shaded.data(), m_shaded.size() * sizeof(VertexOutput));
  h = HashWords(h, m_primitives.data(), m_primitives.size() * sizeof(Context::Primitive));
  place.hash = h;
  ++k.copied;
  if (k.nextCheck != SIZE_MAX)
    MarkChanged(k.changed, place);
  if (k.freeSlots.empty()) {
    place.slot = static_cast<uint32_t>(k.slots.size());
    k.slots.emplace_back();
  } else {
    place.slot = k.freeSlots.back();
    k.freeSlots.pop_back();
  }
  KeptDraw& d = k.slots[place.slot];
  d.state = read;
  d.state.pixelConstants = ConstantBufferSet{}; // the buffers change; State() gives the copies
  for (int i = 0; i < kMaxConstantBuffers; ++i)
    if (const uint8_t* bytes = read.pixelConstants.data[i])
      d.constants[i].assign(bytes, bytes + read.pixelConstants.size[i]);
    else
      d.constants[i].clear();
  for (int i = 0; i < kMaxTextureSlots; ++i) {
    // Owned here while the draw may be drawn or compared.
    d.textures[i] = read.textures[i].texture ? m_textures[i] : nullptr;
    d.samplers[i] = read.textures[i].sampler ? m_samplers[i] : nullptr;
    d.versions[i] = versions[i];
  }
  d.shaded.assign(m_shaded.begin(), m_shaded.end());
  d.primitives.assign(m_primitives.begin(), m_primitives.end());
  if (k.applied && k.drawn == index) { // drawn as it comes
    Rasterize(state, nullptr);
    k.drawn = k.draws.size();
  }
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
      Replay(k.slots[k.draws[i].slot]);
    k.drawn = k.draws.size();
    return;
  }
  k.applied = true;
  k.nextCheck = SIZE_MAX; // decided
  const int width = target->Width(), height = target->Height();
  ChangedColumns(k, width, height);
  int rows = 0;
  const double pixels = ChangedPixels(k.changed, height, rows);
  k.rowsRedrawn = rows;
  // Drawing the frame whole, as a cost in pixels.
  k.wholeCost = kClearShare * width * height;
  for (const KeptPlace& d : k.draws)
    if (d.Touches())
      k.wholeCost += DrawCost(d);
  k.keptCostShare = pixels > 0 ? HUGE_VAL : 0.0;
  if (pixels > kWholeFrameShare * width * height || (pixels > 0 && !DrawKeptParts(k, *target, pixels)))
    DrawKeptWhole(k, *target);
  k.drawn = k.draws.size();
  k.compared = k.shownValid && k.shownClear == k.clear;
  if (k.compared) {
    const double holding = kKeepPixels * static_cast<double>(k.draws.size());
    if (k.keptCostShare < 1.0 || holding < kHoldingShare * k.wholeCost) {
      k.unpaid = 0;
      k.restLength = kFirstRest;
      k.afterRest = false;
    } else if (const bool clearly = std::isfinite(k.keptCostShare) && k.keptCostShare >= kClearlyUnpaid;
               ++k.unpaid >= kUnpaidFrames || clearly) {
      BeginRest(k, k.draws.size(), clearly);
    }
  }
}

void Context::DrawKeptWhole(KeptFrames& k, Texture& target)
{
  target.Fill(0, k.clear);
  for (const KeptPlace& d : k.draws)
    Replay(k.slots[d.slot]);
  k.drawn = k.draws.size();
  k.applied = true;
}

bool Context::DrawKeptParts(KeptFrames& k, Texture& target, double pixels)
{
  const int width = target.Width(), height = target.Height();
  const std::vector<Columns>& changed = k.changed;
  // Runs of bands with the same ranges; each band's run.
  k.parts.clear();
  k.bandPart.assign(changed.size(), -1);
  for (size_t b = 0; b < changed.size(); ++b) {
    if (changed[b].empty())
      continue;
    const int top = static_cast<int>(b) * kKeptBandRows, bottom = std::min(height, top + kKeptBandRows);
    if (!k.parts.empty() && k.parts.back().bottom == top && *k.parts.back().columns == changed[b])
      k.parts.back().bottom = bottom;
    else
      k.parts.push_back({top, bottom, &changed[b]});
    k.bandPart[b] = static_cast<int>(k.parts.size()) - 1;
  }
  // Calls f(part, range) for the ranges of the parts over rows [top, bottom]
  // (inclusive) that columns [left, right] (inclusive) may meet, until it
  // returns true; a part's ranges are in order, so the search ends at the
  // first range past right.
  auto forRanges = [&](int64_t top, int64_t bottom, int64_t left, int64_t right, auto&& f) {
    const int64_t last = std::min<int64_t>(bottom, height - 1) / kKeptBandRows;
    int previous = -1;
    for (int64_t b = std::max<int64_t>(top, 0) / kKeptBandRows; b <= last; ++b) {
      const int part = k.bandPart[static_cast<size_t>(b)];
      if (part < 0 || part == previous)
        continue;
      previous = part;
      for (const auto& columns : *k.parts[static_cast<size_t>(part)].columns) {
        if (columns.first > right)
          break;
        if (left < columns.second && f(k.parts[static_cast<size_t>(part)], columns))
          return true;
      }
    }
    return false;
  };
  // The draws that meet a range, and whether drawing them beats drawing all:
  // first as if each were drawn whole in the ranges, which shows most frames
  // paying; where it does not, from their pixels within the ranges. The
  // search stops once keeping clearly does not pay: what it found is enough
  // to decide the rest.
  const double wholeCost = k.wholeCost;
  const double holding = kKeepPixels * static_cast<double>(k.draws.size());
  const double enough = std::max(kWholeCostShare * wholeCost, kClearlyUnpaid * wholeCost - holding);
  auto search = [&](auto&& metPixels) {
    k.meets.assign(k.draws.size(), 0);
    double cost = kClearShare * pixels;
    for (size_t i = 0; i < k.draws.size() && cost <= enough; ++i) {
      const KeptPlace& d = k.draws[i];
      if (!d.Touches())
        continue;
      if (const int64_t met = metPixels(d); met > 0) {
        k.meets[i] = 1;
        cost += kPartsSetUpPixels + static_cast<double>(met);
      }
    }
    return cost;
  };
  double partsCost = search([&](const KeptPlace& d) -> int64_t {
    const bool met = forRanges(d.rowTop, d.rowBottom - 1, d.columnLeft, d.columnRight - 1,
                               [](const KeptFrames::Part&, const std::pair<int, int>&) { return true; });
    return met ? static_cast<int64_t>(d.rowBottom - d.rowTop) * (d.columnRight - d.columnLeft) : 0;
  });
  if (partsCost > kWholeCostShare * wholeCost || partsCost + holding >= wholeCost)
    partsCost = search([&](const KeptPlace& d) {
      int64_t met = 0;
      forRanges(d.rowTop, d.rowBottom - 1, d.columnLeft, d.columnRight - 1,
                [&](const KeptFrames::Part& part, const std::pair<int, int>& columns) {
                  met += static_cast<int64_t>(std::min(columns.second, d.columnRight) -
                                              std::max(columns.first, d.columnLeft)) *
                         (std::min(part.bottom, d.rowBottom) - std::max(part.top, d.rowTop));
                  return false;
                });
      return met;
    });
  k.keptCostShare = (partsCost + holding) / wholeCost;
  if (partsCost > kWholeCostShare * wholeCost)
    return false;

  uint32_t* texels = target.Texels();
  for (const KeptFrames::Part& part : k.parts)
    for (int y = part.top; y < part.bottom; ++y)
      for (const auto& [left, right] : *part.columns)
        std::fill(texels + static_cast<size_t>(y) * width + left, texels + static_cast<size_t>(y) * width + right,
                  k.clear);
  target.m_opacityKnown = false;
  target.Changed();
  for (size_t i = 0; i < k.draws.size(); ++i) {
    if (!k.meets[i])
      continue;
    const KeptDraw& d = k.slots[k.draws[i].slot];
    // Set up as Rasterize sets up a threaded draw's triangles, then each
    // polygon drawn in the ranges it meets: a pixel still gets the draw's
    // polygons in their order.
    DrawState state = d.State();
    for (const TextureBinding& binding : state.textures)
      if (binding.texture)
        binding.texture->StoredTexels();
    if (!m_rasterizer.Begin(state))
      continue;
    k.polygons.clear();
    m_rasterizer.Record(&k.polygons);
    const size_t count = d.primitives.size();
    for (size_t from = 0; from < count; from += kSetUpRun)
      DrawPrimitives(m_rasterizer, d.shaded, d.primitives, from, std::min(count, from + kSetUpRun), false);
    m_rasterizer.Record(nullptr);
    m_rasterizer.Begin(state);
    for (const Rasterizer::Polygon& p : k.polygons)
      forRanges(p.top, p.bottom, p.left, p.right, [&](const KeptFrames::Part& part, const std::pair<int, int>& columns) {
        m_rasterizer.SetColumns(columns.first, columns.second);
        m_rasterizer.DrawRows(p, part.top, part.bottom);
        return false;
      });
    m_rasterizer.ClearColumns();
  }
  return true;
}

void Context::Replay(KeptDraw& d)
{
  // The draw being made when what is held back must go first keeps its own;
  // the kept draw's vertices are lent, not copied, and given back.
  const Topology topology = m_topology;
  const Viewport viewport = m_viewport;
  m_topology = Topology::TriangleList;
  m_viewport = d.state.viewport;
  std::swap(m_shaded, d.shaded);
  std::swap(m_primitives, d.primitives);
  DrawState state = d.State();
  Rasterize(state, nullptr);
  std::swap(m_shaded, d.shaded);
  std::swap(m_primitives, d.primitives);
  m_topology = topology;
  m_viewport = viewport;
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

bool Context::LastFrameCompared() const
{
  return m_kept && m_kept->compared;
}

size_t Context::DrawsCopied() const
{
  return m_kept ? m_kept->copied : 0;
}

size_t Context::DrawsHeldBack() const
{
  return m_kept ? m_kept->heldBack : 0;
}

size_t Context::DrawsCompared() const
{
  return m_kept ? m_kept->comparisons : 0;
}

} // namespace Platform::Gfx
