#include "Platform/Gfx/Context.h"

#include "Platform/Gfx/KeptFrames.h"
#include "Platform/Gfx/Unorm.h"
#include "Platform/Gfx/Warn.h"
#include "Platform/Gfx/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <cstring>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::Gfx {
namespace {

// Vertices one draw may reference.
constexpr uint32_t kMaxDrawVertices = 1u << 22;
// A draw earns one worker besides the calling thread for each this many
// pixels of the viewport it covers, or primitives it sets up, whichever
// earns more: about a millisecond of one thread's drawing, against the tens
// of microseconds waking a worker costs on a busy machine. Either way the
// pixels are the same.
constexpr double kAreaPerThread = 262144.0;
constexpr size_t kPrimitivesPerThread = 512;
constexpr unsigned kMaxAutoThreads = 8;
// Rows per band of a threaded draw: enough bands for threads to share the
// work evenly, few enough that a sprite touches only a handful.
constexpr int kBandRows = 16;
// Primitives a draw onto a pending clear may have to go band by band on one
// thread.
constexpr size_t kBandedAlone = 16;
// Vertices a thread takes at a time when shading a draw.
constexpr uint32_t kShadeRun = 512;
// Vertices a draw needs before their shading is shared out: a few thousand
// (particles, skeletons) shade in less processor time than waking threads
// for them takes.
constexpr uint32_t kSharedShading = 32768;

template <class T>
T ReadValue(const uint8_t* p)
{
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

uint32_t FormatBytes(Format f)
{
  switch (f) {
  case Format::R32_FLOAT: return 4;
  case Format::R32G32_FLOAT: return 8;
  case Format::R32G32B32_FLOAT: return 12;
  case Format::R32G32B32A32_FLOAT: return 16;
  case Format::R8G8B8A8_UINT:
  case Format::R8G8B8A8_UNORM:
  case Format::R16G16_SINT:
  case Format::R16G16_SNORM: return 4;
  case Format::R16G16B16A16_SINT:
  case Format::R16G16B16A16_SNORM: return 8;
  default: return 0;
  }
}

Float4 DecodeAttribute(Format f, const uint8_t* p)
{
  Float4 v{0, 0, 0, 1};
  float* c = &v.r;
  // The common formats are built whole: the value is copied as a whole, and
  // a wide read of narrow stores just made would stall on every vertex.
  auto at = [p](int i) { return ReadValue<float>(p + 4 * i); };
  switch (f) {
  case Format::R32_FLOAT: return {at(0), 0, 0, 1};
  case Format::R32G32_FLOAT: return {at(0), at(1), 0, 1};
  case Format::R32G32B32_FLOAT: return {at(0), at(1), at(2), 1};
  case Format::R32G32B32A32_FLOAT: return {at(0), at(1), at(2), at(3)};
  case Format::R8G8B8A8_UINT:
    for (int i = 0; i < 4; ++i)
      c[i] = static_cast<float>(p[i]);
    break;
  case Format::R8G8B8A8_UNORM: return {kUnormToFloat[p[0]], kUnormToFloat[p[1]], kUnormToFloat[p[2]], kUnormToFloat[p[3]]};
  case Format::R16G16_SINT:
  case Format::R16G16B16A16_SINT:
    for (uint32_t i = 0; i < FormatBytes(f) / 2; ++i)
      c[i] = static_cast<float>(ReadValue<int16_t>(p + 2 * i));
    break;
  case Format::R16G16_SNORM:
  case Format::R16G16B16A16_SNORM:
    for (uint32_t i = 0; i < FormatBytes(f) / 2; ++i)
      c[i] = std::max(static_cast<float>(ReadValue<int16_t>(p + 2 * i)) / 32767.0f, -1.0f);
    break;
  default:
    break;
  }
  return v;
}

bool Is32BitColor(Format f)
{
  return f == Format::R8G8B8A8_UNORM || f == Format::B8G8R8A8_UNORM;
}

// Texels are stored alike for formats in the same class (see Texture).
bool CopyCompatible(const Texture& a, const Texture& b)
{
  const Format fa = a.Desc().format, fb = b.Desc().format;
  return fa == fb || (Is32BitColor(fa) && Is32BitColor(fb));
}

} // namespace

struct Context::Workers {
  explicit Workers(int size) : pool(size), rasterizers(static_cast<size_t>(size)) {}
  // A run of a threaded draw's triangles, set up, and their order band by
  // band: order[bandStart[b − firstBand]] onwards are those touching band b.
  struct Run {
    std::vector<Rasterizer::Polygon> polygons;
    int firstBand = 0, lastBand = -1;
    std::vector<uint32_t> bandStart, order;

    void SortIntoBands()
    {
      firstBand = INT_MAX;
      lastBand = -1;
      for (const Rasterizer::Polygon& p : polygons) {
        firstBand = std::min(firstBand, static_cast<int>(p.top / kBandRows));
        lastBand = std::max(lastBand, static_cast<int>(p.bottom / kBandRows));
      }
      if (polygons.empty())
        return;
      // A counting sort: how many each band holds, where each band starts,
      // then the polygons in order.
      auto first = [&](const Rasterizer::Polygon& p) { return static_cast<size_t>(p.top / kBandRows - firstBand); };
      auto last = [&](const Rasterizer::Polygon& p) { return static_cast<size_t>(p.bottom / kBandRows - firstBand); };
      const auto bands = static_cast<size_t>(lastBand - firstBand + 1);
      bandStart.assign(bands + 1, 0);
      for (const Rasterizer::Polygon& p : polygons)
        for (size_t b = first(p); b <= last(p); ++b)
          ++bandStart[b + 1];
      for (size_t b = 0; b < bands; ++b)
        bandStart[b + 1] += bandStart[b];
      order.resize(bandStart[bands]);
      next.assign(bandStart.begin(), bandStart.end() - 1);
      for (size_t i = 0; i < polygons.size(); ++i)
        for (size_t b = first(polygons[i]); b <= last(polygons[i]); ++b)
          order[next[b]++] = static_cast<uint32_t>(i);
    }

  private:
    std::vector<uint32_t> next;
  };
  WorkerPool pool;
  std::vector<Rasterizer> rasterizers;
  std::vector<Run> runs;
};

namespace {

// The machine's cores, unless SAUCEPAN_RASTER_THREADS names a count (benchmarks
// compare one thread with all).
unsigned AutoThreads()
{
  if (const char* text = std::getenv("SAUCEPAN_RASTER_THREADS")) {
    const unsigned long count = std::strtoul(text, nullptr, 10);
    if (count >= 1 && count <= 64)
      return unsigned(count);
  }
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxAutoThreads);
}

} // namespace

Context::Context(unsigned threads) : m_threads(threads ? threads : AutoThreads()) {}

Context::~Context() = default;

void Context::SetVertexBuffer(std::shared_ptr<Buffer> buffer, uint32_t stride, uint32_t offset)
{
  m_vertexBuffer = std::move(buffer);
  m_stride = stride;
  m_vertexOffset = offset;
}

void Context::SetIndexBuffer(std::shared_ptr<Buffer> buffer, Format format, uint32_t offset)
{
  m_indexBuffer = std::move(buffer);
  m_indexFormat = format;
  m_indexOffset = offset;
}

void Context::SetVertexConstantBuffer(int slot, std::shared_ptr<Buffer> buffer)
{
  if (slot >= 0 && slot < kMaxConstantBuffers)
    m_vertexConstants[slot] = std::move(buffer);
}

void Context::SetPixelConstantBuffer(int slot, std::shared_ptr<Buffer> buffer)
{
  if (slot >= 0 && slot < kMaxConstantBuffers)
    m_pixelConstants[slot] = std::move(buffer);
}

void Context::SetShaderResource(int slot, std::shared_ptr<Texture> texture)
{
  if (slot >= 0 && slot < kMaxTextureSlots)
    m_textures[slot] = std::move(texture);
}

void Context::SetSampler(int slot, std::shared_ptr<SamplerState> sampler)
{
  if (slot >= 0 && slot < kMaxTextureSlots)
    m_samplers[slot] = std::move(sampler);
}

void Context::SetRenderTarget(std::shared_ptr<Texture> color, std::shared_ptr<Texture> depth)
{
  m_color = std::move(color);
  m_depth = std::move(depth);
  // A rest of kept frames counts the draws into the kept target only.
  if (m_kept && m_kept->counting) {
    m_kept->watching = m_color && !m_kept->target.owner_before(m_color) && !m_color.owner_before(m_kept->target);
    m_keepsDraws = m_keepsDraws || m_kept->watching;
  }
}

void Context::SetBlendState(std::shared_ptr<BlendState> state, const Float4& blendFactor)
{
  m_blendState = std::move(state);
  m_blendFactor = blendFactor;
}

void Context::GenerateMips(Texture& texture)
{
  if (!(texture.Desc().miscFlags & MiscGenerateMips))
    return;
  FlushKeptFor(texture);
  texture.Changed();
  for (int level = 1; level < texture.LevelCount(); ++level) {
    const uint32_t* src = texture.Texels(level - 1);
    const int sw = texture.Width(level - 1), sh = texture.Height(level - 1);
    uint32_t* dst = texture.Texels(level);
    const int w = texture.Width(level), h = texture.Height(level);
    for (int y = 0; y < h; ++y) {
      // A side of one texel has only one to average along it.
      const uint32_t* row0 = src + static_cast<size_t>(std::min(2 * y, sh - 1)) * sw;
      const uint32_t* row1 = src + static_cast<size_t>(std::min(2 * y + 1, sh - 1)) * sw;
      for (int x = 0; x < w; ++x) {
        const int x0 = std::min(2 * x, sw - 1), x1 = std::min(2 * x + 1, sw - 1);
        const uint32_t t[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
        uint32_t out = 0;
        for (int c = 0; c < 32; c += 8) {
          const uint32_t sum = ((t[0] >> c) & 0xFF) + ((t[1] >> c) & 0xFF) + ((t[2] >> c) & 0xFF) + ((t[3] >> c) & 0xFF);
          out |= ((sum + 2) / 4) << c;
        }
        dst[static_cast<size_t>(y) * w + x] = out;
      }
    }
  }
}

void Context::ClearState()
{
  m_layout.reset();
  SetVertexBuffer(nullptr, 0, 0);
  SetIndexBuffer(nullptr, Format::R16_UINT, 0);
  m_topology = Topology::TriangleList;
  m_vertexShader.reset();
  m_pixelShader.reset();
  for (int i = 0; i < kMaxConstantBuffers; ++i) {
    m_vertexConstants[i].reset();
    m_pixelConstants[i].reset();
  }
  for (int i = 0; i < kMaxTextureSlots; ++i) {
    m_textures[i].reset();
    m_samplers[i].reset();
  }
  SetRenderTarget(nullptr, nullptr);
  SetBlendState(nullptr, {1, 1, 1, 1});
  m_depthState.reset();
  m_rasterState.reset();
  m_viewport = {};
  m_scissor = {};
}

bool Context::PrepareDraw(DrawState& state) const
{
  if (!m_vertexShader || !m_pixelShader || !m_layout || !m_vertexBuffer || (!m_color && !m_depth))
    return false;
  state.color = m_color.get();
  state.depth = m_depth.get();
  state.blend = m_blendState ? m_blendState->desc : BlendDesc{};
  state.blendFactor = m_blendFactor;
  state.depthStencil = m_depthState ? m_depthState->desc : DepthStencilDesc{};
  state.raster = m_rasterState ? m_rasterState->desc : RasterizerDesc{};
  state.viewport = m_viewport;
  state.scissor = m_scissor;
  state.pixelProgram = &m_pixelShader->Program();
  state.varyingCount = m_vertexShader->Program().varyingCount;
  for (int i = 0; i < kMaxConstantBuffers; ++i)
    if (const Buffer* b = m_pixelConstants[i].get()) {
      state.pixelConstants.data[i] = b->Data();
      state.pixelConstants.size[i] = b->Size();
    }
  for (int i = 0; i < kMaxTextureSlots; ++i) {
    const Texture* t = m_textures[i].get();
    state.textures[i].texture = (t && t != state.color && t != state.depth) ? t : nullptr;
    state.textures[i].sampler = m_samplers[i].get();
  }
  return true;
}

// The vertex program over the draw's vertices first … first + count − 1,
// into m_shaded, in runs of kShadeRun that any thread may take.
class Context::VertexShading {
public:
  VertexShading(Context& c, uint32_t first, uint32_t count)
    : m_c(c), m_program(c.m_vertexShader->Program()), m_layout(*c.m_layout), m_data(c.m_vertexBuffer->Data()),
      m_size(c.m_vertexBuffer->Size()), m_first(first), m_count(count)
  {
    for (int i = 0; i < kMaxConstantBuffers; ++i)
      if (const Buffer* b = c.m_vertexConstants[i].get()) {
        m_constants.data[i] = b->Data();
        m_constants.size[i] = b->Size();
      }
    c.m_shaded.resize(count);
    for (int i = 0; i < m_layout.inputCount; ++i) {
      const InputLayout::Field& field = m_layout.fields[i];
      m_fieldsEnd = std::max(m_fieldsEnd, uint64_t{field.byteOffset} + FormatBytes(field.format));
    }
    const InputLayout::Field* f = m_layout.fields;
    m_sprite = m_program.shape == VertexShape::Sprite && m_layout.inputCount == 3 &&
               f[0].format == Format::R32G32B32_FLOAT && f[1].format == Format::R8G8B8A8_UNORM &&
               f[2].format == Format::R32G32_FLOAT && m_constants.data[0] && m_constants.size[0] >= sizeof m_matrix;
    if (m_sprite)
      std::memcpy(m_matrix, m_constants.data[0], sizeof m_matrix);
  }
  uint32_t Count() const { return m_count; }
  size_t Runs() const { return (m_count + kShadeRun - 1) / kShadeRun; }
  void ShadeRun(size_t run) const
  {
    auto from = static_cast<uint32_t>(run * kShadeRun);
    const uint32_t to = std::min(m_count, from + kShadeRun);
    if (m_sprite)
      from = ShadeSprites(from, to);
    VertexInput in;
    for (uint32_t v = from; v < to; ++v) {
      const uint64_t base = m_c.m_vertexOffset + static_cast<uint64_t>(m_first + v) * m_c.m_stride;
      // Reads past the buffer's end give zeros; a vertex lying wholly within
      // it (all but a malformed draw's) is checked once.
      const bool within = base + m_fieldsEnd <= m_size;
      for (int i = 0; i < m_layout.inputCount; ++i) {
        const InputLayout::Field& field = m_layout.fields[i];
        const uint64_t at = base + field.byteOffset;
        in.attr[i] = within || at + FormatBytes(field.format) <= m_size ? DecodeAttribute(field.format, m_data + at)
                                                                        : Float4{};
      }
      VertexOutput& out = m_c.m_shaded[v];
      out = VertexOutput{};
      m_program.function(in, m_constants, out);
    }
  }

private:
  typedef float Row __attribute__((vector_size(16)));

  // Four bytes' kUnormToFloat values, multiplied four at once where the
  // processor can.
  static Row UnormToFloats(const uint8_t* bytes)
  {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(ReadValue<int32_t>(bytes)), zero);
    return reinterpret_cast<Row>(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero)), _mm_set1_ps(kInv255)));
#else
    return Row{kUnormToFloat[bytes[0]], kUnormToFloat[bytes[1]], kUnormToFloat[bytes[2]], kUnormToFloat[bytes[3]]};
#endif
  }

  // Vertices [from, to) by the program's own arithmetic (VertexShape::Sprite),
  // without decoding every field through the general formats, up to the
  // first not lying wholly within the buffer: returns where it stopped.
  uint32_t ShadeSprites(uint32_t from, uint32_t to) const
  {
    static_assert(sizeof(VertexOutput) == 4 * sizeof(Row) && kVarR == 0 && kVarU == 4 && kVarV == 5);
    Row m[4];
    std::memcpy(m, m_matrix, sizeof m);
    const InputLayout::Field* f = m_layout.fields;
    const uint32_t positionAt = f[0].byteOffset, colorAt = f[1].byteOffset, uvAt = f[2].byteOffset;
    const uint64_t stride = m_c.m_stride;
    uint64_t base = m_c.m_vertexOffset + static_cast<uint64_t>(m_first + from) * stride;
    VertexOutput* out = m_c.m_shaded.data() + from;
    uint32_t v = from;
    for (; v < to && base + m_fieldsEnd <= m_size; ++v, base += stride, ++out) {
      const uint8_t* const vertex = m_data + base;
      const uint8_t* const position = vertex + positionAt;
      const uint8_t* const color = vertex + colorAt;
      const float x = ReadValue<float>(position), y = ReadValue<float>(position + 4);
      const float z = ReadValue<float>(position + 8);
      // The four components at once, each summed in the same order; every
      // varying past u and v is 0, as the program starts them.
      const Row clip = x * m[0] + y * m[1] + z * m[2] + 1.0f * m[3];
      const Row colour = UnormToFloats(color);
      const Row uv = {ReadValue<float>(vertex + uvAt), ReadValue<float>(vertex + uvAt + 4), 0.0f, 0.0f};
      const Row rest{};
      auto* const bytes = reinterpret_cast<unsigned char*>(out);
      std::memcpy(bytes, &clip, sizeof clip);
      std::memcpy(bytes + sizeof clip, &colour, sizeof colour);
      std::memcpy(bytes + 2 * sizeof clip, &uv, sizeof uv);
      std::memcpy(bytes + 3 * sizeof clip, &rest, sizeof rest);
    }
    return v;
  }

  Context& m_c;
  const VertexProgram& m_program;
  const InputLayout& m_layout;
  const uint8_t* m_data;
  uint64_t m_size;
  uint32_t m_first, m_count;
  uint64_t m_fieldsEnd = 0; // the end of a vertex's last field
  ConstantBufferSet m_constants;
  bool m_sprite = false; // shaded by ShadeSprite, with this matrix
  float m_matrix[16] = {};
};

void Context::ShadeVertices(const VertexShading& shading)
{
  const size_t runs = shading.Runs();
  if (shading.Count() < kSharedShading || m_threads < 2) {
    for (size_t run = 0; run < runs; ++run)
      shading.ShadeRun(run);
    return;
  }
  // Each vertex on its own: runs of them go to whichever thread is free.
  SharedSteps steps(runs);
  Pool().pool.Run([&](int) { steps.Take([&](size_t run) { shading.ShadeRun(run); }); }, static_cast<int>(runs) - 1);
}

Context::Workers& Context::Pool()
{
  if (!m_workers)
    m_workers = std::make_unique<Workers>(static_cast<int>(m_threads));
  return *m_workers;
}

void Context::Draw(uint32_t vertexCount, uint32_t firstVertex)
{
  DrawState state;
  if (vertexCount == 0 || vertexCount > kMaxDrawVertices || !PrepareDraw(state))
    return;
  m_indices.resize(vertexCount);
  for (uint32_t i = 0; i < vertexCount; ++i)
    m_indices[i] = i;
  AssemblePrimitives(vertexCount, m_indices.data(), 0);
  const VertexShading shading(*this, firstVertex, vertexCount);
  if (!KeepsDraw() || !KeepDraw(state, shading))
    Rasterize(state, &shading);
}

void Context::DrawIndexed(uint32_t indexCount, uint32_t firstIndex, int32_t baseVertex)
{
  DrawState state;
  if (indexCount == 0 || !m_indexBuffer || !PrepareDraw(state))
    return;
  const uint32_t indexBytes = m_indexFormat == Format::R32_UINT ? 4 : 2;
  const uint64_t start = m_indexOffset + static_cast<uint64_t>(firstIndex) * indexBytes;
  const uint64_t available = start < m_indexBuffer->Size() ? (m_indexBuffer->Size() - start) / indexBytes : 0;
  indexCount = static_cast<uint32_t>(std::min<uint64_t>(indexCount, available));
  if (indexCount == 0)
    return;
  // Shade the referenced range of vertices once, then assemble from it.
  m_indices.resize(indexCount);
  const uint8_t* p = m_indexBuffer->Data() + start;
  int64_t lowest = INT64_MAX, highest = INT64_MIN;
  for (uint32_t i = 0; i < indexCount; ++i) {
    const int64_t index = indexBytes == 4 ? ReadValue<uint32_t>(p + 4 * i) : ReadValue<uint16_t>(p + 2 * i);
    const int64_t vertex = index + baseVertex;
    lowest = std::min(lowest, vertex);
    highest = std::max(highest, vertex);
    m_indices[i] = static_cast<uint32_t>(index);
  }
  if (lowest < 0 || highest - lowest >= kMaxDrawVertices) {
    Warn("draw skipped: indices reach vertices %lld to %lld", static_cast<long long>(lowest),
         static_cast<long long>(highest));
    return;
  }
  AssemblePrimitives(indexCount, m_indices.data(), static_cast<int64_t>(baseVertex) - lowest);
  const VertexShading shading(*this, static_cast<uint32_t>(lowest), static_cast<uint32_t>(highest - lowest + 1));
  if (!KeepsDraw() || !KeepDraw(state, shading))
    Rasterize(state, &shading);
}

void Context::AssemblePrimitives(uint32_t count, const uint32_t* indices, int64_t shift)
{
  auto at = [&](uint32_t i) { return static_cast<uint32_t>(indices[i] + shift); };
  m_primitives.clear();
  switch (m_topology) {
  case Topology::TriangleList:
    m_primitives.resize(count / 3);
    for (uint32_t i = 0; i + 2 < count; i += 3)
      m_primitives[i / 3] = Primitive{{at(i), at(i + 1), at(i + 2)}};
    break;
  case Topology::TriangleStrip:
    // Every other triangle is reversed so that all keep the strip's winding.
    for (uint32_t i = 0; i + 2 < count; ++i)
      m_primitives.push_back((i & 1) ? Primitive{{at(i + 1), at(i), at(i + 2)}} : Primitive{{at(i), at(i + 1), at(i + 2)}});
    break;
  case Topology::LineList:
    for (uint32_t i = 0; i + 1 < count; i += 2)
      m_primitives.push_back({{at(i), at(i + 1), 0}});
    break;
  case Topology::LineStrip:
    for (uint32_t i = 0; i + 1 < count; ++i)
      m_primitives.push_back({{at(i), at(i + 1), 0}});
    break;
  }
}

// How much of the viewport the draw's triangles, already shaded, cover,
// counted up to enough. Only what falls inside the viewport counts (a
// scrolled map draws most of its pictures beside the screen): a triangle
// counts at most its bounding box there, and all at most the viewport.
// Triangles crossing w = 0 count as enough: they may cover anything.
double Context::ViewportArea(double enough) const
{
  const double halfWidth = 0.5 * m_viewport.width, halfHeight = 0.5 * m_viewport.height;
  enough = std::min(enough, 4.0 * halfWidth * halfHeight);
  double area = 0;
  for (const Primitive& p : m_primitives) {
    double x[3], y[3];
    for (int k = 0; k < 3; ++k) {
      const float* position = m_shaded[p.v[k]].position;
      if (!(position[3] > 0.0f))
        return enough;
      x[k] = position[0] / position[3] * halfWidth;
      y[k] = position[1] / position[3] * halfHeight;
    }
    auto inside = [](const double* v, double half) {
      return std::min(std::max({v[0], v[1], v[2]}), half) - std::max(std::min({v[0], v[1], v[2]}), -half);
    };
    const double boxWidth = inside(x, halfWidth), boxHeight = inside(y, halfHeight);
    if (!(boxWidth > 0 && boxHeight > 0))
      continue;
    const double triangle = std::fabs((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0])) * 0.5;
    area += std::min(triangle, boxWidth * boxHeight);
    if (area >= enough)
      return enough;
  }
  return area;
}

// Whether every pixel of the draw's triangles, already shaded, passes the
// depth test against a depth buffer that still holds one cleared depth. The
// depths between the vertices' are checked at both ends of their range,
// widened well beyond rounding, for the comparisons that order depths.
bool Context::PassesClearedDepth(const DrawState& state) const
{
  const Texture& depth = *state.depth;
  if (!depth.m_fillPending || (depth.m_fillKeep & 0xFFFFFFu) != 0)
    return false;
  const uint32_t stored = depth.m_fillSet & 0xFFFFFFu;
  double lowest = 2, highest = -1;
  for (const Primitive& p : m_primitives)
    for (int k = 0; k < 3; ++k) {
      const float* position = m_shaded[p.v[k]].position;
      if (!(position[3] > 0.0f))
        return false;
      const double z = m_viewport.minDepth + static_cast<double>(position[2]) / position[3] *
                                                 (m_viewport.maxDepth - m_viewport.minDepth);
      if (!std::isfinite(z))
        return false;
      lowest = std::min(lowest, z);
      highest = std::max(highest, z);
    }
  constexpr double kMargin = 1e-6; // some 17 steps of 24 bits
  const uint32_t low = DepthToUnorm24(static_cast<float>(lowest - kMargin));
  const uint32_t high = DepthToUnorm24(static_cast<float>(highest + kMargin));
  switch (state.depthStencil.depthFunc) {
  case Comparison::Less: return high < stored;
  case Comparison::LessEqual: return high <= stored;
  case Comparison::Greater: return low > stored;
  case Comparison::GreaterEqual: return low >= stored;
  default: return false;
  }
}

// A draw tested against a depth buffer it does not write may find it still
// holding its clear. A test every pixel passes then decides nothing: drawn
// without it, the depth buffer's clear may go unapplied for the whole frame
// (2-D drawing).
void Context::DropClearedDepthTest(DrawState& state) const
{
  if (UsesDepthBuffer(state) && !state.depthStencil.depthWrite && state.depth->m_fillPending &&
      PassesClearedDepth(state))
    state.depthStencil.depthEnable = false;
}

void Context::DrawPrimitives(Rasterizer& rasterizer, const std::vector<VertexOutput>& shaded,
                             const std::vector<Primitive>& primitives, size_t from, size_t to, bool lines)
{
  for (size_t i = from; i < to; ++i) {
    const Primitive& p = primitives[i];
    if (lines) {
      rasterizer.DrawLine(shaded[p.v[0]], shaded[p.v[1]]);
      continue;
    }
    // Sprites like the last one drawn go on straight from their outputs.
    if ((i - from) % 2 == 0 && i + 1 < to)
      if (const size_t pairs = rasterizer.DrawSpritesAgain(shaded.data(), primitives.data() + i, to - i)) {
        i += 2 * pairs - 1;
        continue;
      }
    // The next sprite's rows (two triangles on) are fetched while this one
    // is drawn; its second half covers the same rows.
    if ((i - from) % 2 == 0 && i + 2 < to) {
      const Primitive& next = primitives[i + 2];
      rasterizer.PrefetchRows(shaded[next.v[0]], shaded[next.v[1]], shaded[next.v[2]]);
    }
    if ((i - from) % 2 == 0 && i + 1 < to) {
      const Primitive& q = primitives[i + 1];
      const VertexOutput* first[3] = {&shaded[p.v[0]], &shaded[p.v[1]], &shaded[p.v[2]]};
      const VertexOutput* second[3] = {&shaded[q.v[0]], &shaded[q.v[1]], &shaded[q.v[2]]};
      rasterizer.DrawTrianglePair(first, second);
      ++i;
      continue;
    }
    rasterizer.DrawTriangle(shaded[p.v[0]], shaded[p.v[1]], shaded[p.v[2]]);
  }
  rasterizer.End();
}

void Context::Rasterize(DrawState& state, const VertexShading* shading)
{
  if (state.color)
    state.color->Changed();
  const bool lines = m_topology == Topology::LineList || m_topology == Topology::LineStrip;
  const size_t count = m_primitives.size();
  // Shaded first, to see how large the triangles are and whether they pass
  // the depth test (many vertices are shared out among the threads there).
  // One thread drawing without a depth buffer and without bands needs
  // neither: it shades the vertices run by run as it draws, while they are
  // still in the cache.
  const bool banded = !lines && count <= kBandedAlone && state.color && state.color->m_fillPending;
  const VertexShading* const later = m_threads < 2 && !banded && !UsesDepthBuffer(state) ? shading : nullptr;
  if (shading && !later)
    ShadeVertices(*shading);
  if (!lines && state.color)
    DropClearedDepthTest(state);
  // Workers woken besides this thread (lines stay on it).
  int helpers = 0;
  if (!lines && m_threads >= 2) {
    const auto most = static_cast<size_t>(m_threads - 1);
    const auto byArea = static_cast<size_t>(ViewportArea(static_cast<double>(most) * kAreaPerThread) / kAreaPerThread);
    helpers = static_cast<int>(std::min(most, std::max(byArea, count / kPrimitivesPerThread)));
  }
  // A small draw onto a pending clear goes band by band even on one thread:
  // the bands an opaque picture in it covers then skip the clear. Many
  // polygons cost more to set up apart than that saves.
  const bool threaded = helpers > 0 || banded;
  // Textures cleared but not yet filled are filled now, before threads share
  // them; a threaded draw's target is filled by the threads, band by band.
  if (UsesDepthBuffer(state))
    state.depth->Texels();
  if (state.color && state.color->m_storedInPart)
    state.color->StoreWhole(); // drawn into: the bands below write whole rows
  for (const TextureBinding& binding : state.textures)
    if (binding.texture) {
      binding.texture->StoredTexels();
      // Opaque pictures skip their clear and what is under them, and are
      // drawn without reading the target; worked out before threads read it.
      if (binding.texture != state.color)
        binding.texture->FindOpaqueBlocks();
    }
  if (state.color)
    state.color->m_opacityKnown = false; // before the threads write it
  const Texture* fill = state.color && state.color->m_fillPending && threaded ? state.color : nullptr;
  if (state.color && !fill)
    state.color->Texels();

  if (!m_rasterizer.Begin(state)) {
    if (fill)
      fill->ApplyFill();
    return;
  }
  auto draw = [&](Rasterizer& rasterizer, size_t from, size_t to) {
    DrawPrimitives(rasterizer, m_shaded, m_primitives, from, to, lines);
  };
  if (!threaded) {
    // Triangles pair up into sprites only within runs of kSetUpRun, as
    // they do when the runs are set up in parallel.
    size_t shadedRuns = 0;
    for (size_t from = 0; from < count; from += kSetUpRun) {
      const size_t to = std::min(count, from + kSetUpRun);
      if (later) {
        uint32_t highest = 0;
        for (size_t i = from; i < to; ++i)
          highest = std::max({highest, m_primitives[i].v[0], m_primitives[i].v[1], m_primitives[i].v[2]});
        for (; shadedRuns <= highest / kShadeRun; ++shadedRuns)
          later->ShadeRun(shadedRuns);
      }
      draw(m_rasterizer, from, to);
    }
    return;
  }

  // A single rectangle of one opaque colour over the whole target (a
  // backdrop) is a clear: left pending, the next draw covering a band
  // leaves it out there too.
  if (count <= 2 && state.color) {
    std::vector<Rasterizer::Polygon> polygons;
    m_rasterizer.Record(&polygons);
    draw(m_rasterizer, 0, count);
    m_rasterizer.Record(nullptr);
    uint32_t texel = 0;
    if (polygons.size() == 1 &&
        Rasterizer::CoversRows(polygons[0], 0, state.color->Height(), state.color->Width()) &&
        m_rasterizer.FlatTexel(polygons[0], texel)) {
      state.color->Fill(0, texel);
      return;
    }
  }

  // One job in two steps, each shared out among the threads in it: set up
  // runs of triangles, each into its own list, sorted by the row bands they
  // touch; then draw band by band (filling a cleared target's band first),
  // each band's triangles in draw order. Bands share no pixel, so any number
  // of threads gives the same picture.
  Workers& w = Pool();
  const size_t runs = (count + kSetUpRun - 1) / kSetUpRun;
  if (w.runs.size() < runs)
    w.runs.resize(runs);
  SharedSteps setUp(runs);
  // The bands are filled explicitly: Texels() must not fill the whole.
  if (fill)
    fill->m_fillPending = false;
  // Each thread draws a slice of neighbouring bands, the same one draw after
  // draw, so that the rows stay in its cache.
  NeighbourSteps bands(helpers + 1);
  w.pool.Run([&](int index) {
    Rasterizer& rasterizer = w.rasterizers[static_cast<size_t>(index)];
    rasterizer.Begin(state);
    setUp.Take([&](size_t run) {
      Workers::Run& r = w.runs[run];
      r.polygons.clear();
      rasterizer.Record(&r.polygons);
      draw(rasterizer, run * kSetUpRun, std::min(count, (run + 1) * kSetUpRun));
      rasterizer.Record(nullptr);
      r.SortIntoBands();
    });
    rasterizer.Begin(state);
    // Every thread finds the same bands.
    int firstBand = INT_MAX, lastBand = -1;
    for (size_t run = 0; run < runs; ++run)
      if (!w.runs[run].polygons.empty()) {
        firstBand = std::min(firstBand, w.runs[run].firstBand);
        lastBand = std::max(lastBand, w.runs[run].lastBand);
      }
    // A cleared target is filled band by band, each just before it is drawn
    // while its rows are in cache: every band of it is taken.
    if (fill) {
      firstBand = 0;
      lastBand = (fill->Height() - 1) / kBandRows;
    }
    const auto bandCount = static_cast<size_t>(std::max(lastBand - firstBand + 1, 0));
    for (size_t b = 0; bands.Next(bandCount, index, b);) {
      const int band = firstBand + static_cast<int>(b);
      const int rowTop = band * kBandRows;
      // The last triangle drawing the whole band without reading it (a
      // background) hides the clear and everything drawn before it.
      size_t firstRun = 0, firstIndex = 0;
      bool covered = false;
      const int targetWidth = state.color ? state.color->Width() : 0;
      const int rowBottom = state.color ? std::min(rowTop + kBandRows, state.color->Height()) : rowTop + kBandRows;
      for (size_t run = runs; state.color && run-- > 0 && !covered;) {
        const Workers::Run& r = w.runs[run];
        if (band < r.firstBand || band > r.lastBand)
          continue;
        const size_t begin = r.bandStart[static_cast<size_t>(band - r.firstBand)];
        for (size_t i = r.bandStart[static_cast<size_t>(band - r.firstBand) + 1]; i-- > begin;)
          if (Rasterizer::CoversRows(r.polygons[r.order[i]], rowTop, rowBottom, targetWidth)) {
            firstRun = run;
            firstIndex = i;
            covered = true;
            break;
          }
      }
      if (fill && !covered) {
        const auto width = static_cast<size_t>(fill->Width());
        fill->ApplyFill(static_cast<size_t>(rowTop) * width, static_cast<size_t>(rowBottom) * width);
      }
      for (size_t run = firstRun; run < runs; ++run) {
        const Workers::Run& r = w.runs[run];
        if (band < r.firstBand || band > r.lastBand)
          continue;
        const size_t end = r.bandStart[static_cast<size_t>(band - r.firstBand) + 1];
        size_t i = r.bandStart[static_cast<size_t>(band - r.firstBand)];
        if (run == firstRun)
          i = std::max(i, firstIndex);
        for (; i < end; ++i) {
          if (i + 1 < end)
            Rasterizer::Prefetch(r.polygons[r.order[i + 1]]);
          rasterizer.DrawRows(r.polygons[r.order[i]], rowTop, rowTop + kBandRows);
        }
      }
    }
  }, helpers);
}

void Context::ClearRenderTarget(Texture& target, const Float4& color)
{
  if (KeepClear(target, PackTexel(color)))
    return;
  FlushKeptFor(target);
  ForgetKept(target);
  // Like a target view, only the top level.
  target.Fill(0, PackTexel(color));
}

void Context::DiscardResource(Texture& texture)
{
  FlushKeptFor(texture);
  ForgetKept(texture);
  texture.Discard();
}

void Context::ClearDepthStencil(Texture& target, uint32_t clearFlags, float depth, uint8_t stencil)
{
  FlushKeptFor(target);
  const uint32_t z = DepthToUnorm24(depth);
  uint32_t keep = 0xFFFFFFFFu, set = 0;
  if (clearFlags & ClearDepth) {
    keep &= 0xFF000000u;
    set |= z;
  }
  if (clearFlags & ClearStencil) {
    keep &= 0x00FFFFFFu;
    set |= static_cast<uint32_t>(stencil) << 24;
  }
  target.Fill(keep, set);
}

bool Context::Map(Buffer& buffer, MapMode mode, MappedSubresource& mapped)
{
  const Usage usage = buffer.Desc().usage;
  if ((mode == MapMode::WriteDiscard && usage != Usage::Dynamic) || (mode == MapMode::Read && usage != Usage::Staging))
    return false;
  mapped.data = buffer.Data();
  mapped.rowPitch = buffer.Size();
  return true;
}

bool Context::Map(Texture& texture, MapMode mode, MappedSubresource& mapped)
{
  const Usage usage = texture.Desc().usage;
  if (texture.m_isMapped || IsBlockCompressed(texture.Desc().format) ||
      (mode == MapMode::WriteDiscard && usage != Usage::Dynamic) || (mode == MapMode::Read && usage != Usage::Staging))
    return false;
  FlushKeptFor(texture);
  const uint32_t pitch = texture.RowPitch(0);
  texture.m_mapped.assign(static_cast<size_t>(pitch) * texture.Height(), 0);
  if (mode == MapMode::Read)
    texture.Load(0, 0, 0, texture.Width(), texture.Height(), texture.m_mapped.data(), pitch);
  texture.m_isMapped = true;
  texture.m_mapMode = mode;
  mapped.data = texture.m_mapped.data();
  mapped.rowPitch = pitch;
  return true;
}

bool Context::ReadTexels(const Texture& texture, void* bytes, uint32_t rowPitch)
{
  if (IsBlockCompressed(texture.Desc().format))
    return false;
  FlushKeptFor(texture);
  texture.Load(0, 0, 0, texture.Width(), texture.Height(), bytes, rowPitch);
  return true;
}

void Context::Unmap(Texture& texture)
{
  if (!texture.m_isMapped)
    return;
  if (texture.m_mapMode == MapMode::WriteDiscard) {
    FlushKeptFor(texture);
    ForgetKept(texture);
    texture.Store(0, 0, 0, texture.Width(), texture.Height(), texture.m_mapped.data(), texture.RowPitch(0));
  }
  texture.m_isMapped = false;
  texture.m_mapped.clear();
  texture.m_mapped.shrink_to_fit();
}

void Context::UpdateSubresource(Texture& texture, int level, const Rect* box, const void* data, uint32_t rowPitch)
{
  if (!data || level < 0 || level >= texture.LevelCount() || texture.Desc().usage == Usage::Immutable)
    return;
  const int w = texture.Width(level), h = texture.Height(level);
  Rect r = box ? *box : Rect{0, 0, w, h};
  if (r.left < 0 || r.top < 0 || r.right > w || r.bottom > h || r.left >= r.right || r.top >= r.bottom) {
    Warn("texture update outside the texture skipped");
    return;
  }
  if (IsBlockCompressed(texture.Desc().format) && ((r.left | r.top) & 3)) {
    Warn("compressed texture update not aligned to blocks skipped");
    return;
  }
  FlushKeptFor(texture);
  ForgetKept(texture);
  texture.Store(level, r.left, r.top, r.right - r.left, r.bottom - r.top, data, rowPitch);
}

void Context::CopyResource(Texture& dest, const Texture& source)
{
  if (&dest == &source || !CopyCompatible(dest, source) || dest.LevelCount() != source.LevelCount() ||
      dest.Width() != source.Width() || dest.Height() != source.Height())
    return;
  FlushKeptFor(source);
  FlushKeptFor(dest);
  ForgetKept(dest);
  dest.Changed();
  for (int level = 0; level < source.LevelCount(); ++level) {
    const size_t count = static_cast<size_t>(source.Width(level)) * source.Height(level);
    if (source.HoldsBytes())
      std::copy_n(source.Bytes(level), count, dest.Bytes(level));
    else
      std::copy_n(source.Texels(level), count, dest.Texels(level));
  }
}

void Context::CopySubresourceRegion(Texture& dest, int destLevel, int x, int y, const Texture& source,
                                    int sourceLevel, const Rect* sourceBox)
{
  if (!CopyCompatible(dest, source) || destLevel < 0 || destLevel >= dest.LevelCount() || sourceLevel < 0 ||
      sourceLevel >= source.LevelCount())
    return;
  const int sw = source.Width(sourceLevel), sh = source.Height(sourceLevel);
  Rect r = sourceBox ? *sourceBox : Rect{0, 0, sw, sh};
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, sw);
  r.bottom = std::min(r.bottom, sh);
  // Parts falling outside the destination are dropped.
  const int dw = dest.Width(destLevel), dh = dest.Height(destLevel);
  if (x < 0) {
    r.left -= x;
    x = 0;
  }
  if (y < 0) {
    r.top -= y;
    y = 0;
  }
  r.right = std::min(r.right, r.left + (dw - x));
  r.bottom = std::min(r.bottom, r.top + (dh - y));
  if (r.left >= r.right || r.top >= r.bottom)
    return;
  FlushKeptFor(source);
  FlushKeptFor(dest);
  ForgetKept(dest);
  dest.Changed();
  const bool sameTexture = &dest == &source && destLevel == sourceLevel;
  const int w = r.right - r.left, h = r.bottom - r.top;
  auto copy = [&](const auto* src, auto* dst) {
    std::vector<std::remove_const_t<std::remove_pointer_t<decltype(src)>>> rows;
    if (sameTexture) { // copy through a buffer so overlapping regions stay intact
      rows.resize(static_cast<size_t>(w) * h);
      for (int j = 0; j < h; ++j)
        std::copy_n(src + static_cast<size_t>(r.top + j) * sw + r.left, w, rows.data() + static_cast<size_t>(j) * w);
    }
    for (int j = 0; j < h; ++j) {
      const auto* from = sameTexture ? rows.data() + static_cast<size_t>(j) * w
                                     : src + static_cast<size_t>(r.top + j) * sw + r.left;
      std::copy_n(from, w, dst + static_cast<size_t>(y + j) * dw + x);
    }
  };
  if (source.HoldsBytes())
    copy(source.Bytes(sourceLevel), dest.Bytes(destLevel));
  else
    copy(source.Texels(sourceLevel), dest.Texels(destLevel));
}

} // namespace Platform::Gfx
