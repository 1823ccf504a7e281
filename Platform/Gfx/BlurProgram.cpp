// The screen blur of the dialog background ("BlurShader_PS", drawn with the
// simple shader's vertex program): a 3 × 3 tent filter whose taps lie
// amount texels apart, times the vertex colour. Pixel constant buffer 0
// holds the amount, then the texel width and height. An amount of 0 copies
// the texture; the blur widens with the amount.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include <utility>

#include "Platform/Gfx/BlurKernel.h"
#include "Platform/Gfx/BlurProgram.h"

namespace Platform::Gfx {
namespace {


// Offsets beyond this many texels take the float form (see BlurKernel.h).
constexpr float kMaxOffset = 4096.0f;

} // namespace

void BlurFloatPS(const PixelSpan& s)
{
  const float amount = s.constants->Read<float>(0, 0);
  const float texelU = s.constants->Read<float>(0, 4), texelV = s.constants->Read<float>(0, 8);
  ColorSpan& out = *s.out;
  for (int i = 0; i < s.count; ++i)
    out.r[i] = out.g[i] = out.b[i] = out.a[i] = 0.0f;

  float u[kSpanMax], v[kSpanMax];
  PixelSpan tap = s;
  tap.varying[kVarU] = u;
  tap.varying[kVarV] = v;
  ColorSpan sample;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const float weight = float((2 - (dx < 0 ? -dx : dx)) * (2 - (dy < 0 ? -dy : dy))) / 16.0f;
      for (int i = 0; i < s.count; ++i) {
        u[i] = s.varying[kVarU][i] + float(dx) * amount * texelU;
        v[i] = s.varying[kVarV][i] + float(dy) * amount * texelV;
      }
      SampleSpan(tap, 0, kVarU, kVarV, sample);
      for (int i = 0; i < s.count; ++i) {
        out.r[i] += weight * sample.r[i];
        out.g[i] += weight * sample.g[i];
        out.b[i] += weight * sample.b[i];
        out.a[i] += weight * sample.a[i];
      }
    }
  for (int i = 0; i < s.count; ++i) {
    out.r[i] *= s.varying[kVarR][i];
    out.g[i] *= s.varying[kVarG][i];
    out.b[i] *= s.varying[kVarB][i];
    out.a[i] *= s.varying[kVarA][i];
  }
}

namespace {

// The draw's integer form, false where it needs the float one.
bool MakeBlurDraw(const PixelSpan& s, BlurDraw& draw)
{
  const TextureBinding& binding = s.textures[0];
  if (!binding.texture)
    return false;
  const Texture& texture = *binding.texture;
  const SamplerDesc desc = binding.sampler ? binding.sampler->desc : SamplerDesc{};
  if (desc.filter != Filter::Linear)
    return false;
  const int level = LinearSampleLevel(texture, s.gradX[kVarU], s.gradX[kVarV], s.gradY[kVarU], s.gradY[kVarV]);
  if (level < 0)
    return false;
  const int width = texture.Width(level), height = texture.Height(level);
  uint32_t uMask = 0, vMask = 0;
  if (!FusedAddressMask(desc.addressU, width, uMask) || !FusedAddressMask(desc.addressV, height, vMask))
    return false;
  const float amount = s.constants->Read<float>(0, 0);
  const float offsetU = amount * s.constants->Read<float>(0, 4) * static_cast<float>(width);
  const float offsetV = amount * s.constants->Read<float>(0, 8) * static_cast<float>(height);
  if (!(std::fabs(offsetU) < kMaxOffset && std::fabs(offsetV) < kMaxOffset))
    return false;

  draw.texels = texture.StoredTexels(level);
  draw.width = texture.StoredWidth(level);
  draw.height = texture.StoredHeight(level);
  draw.uMask = uMask;
  draw.vMask = vMask;
  draw.ou = static_cast<int32_t>(std::floor(offsetU * 65536.0f + 0.5f));
  draw.ov = static_cast<int32_t>(std::floor(offsetV * 65536.0f + 0.5f));
  draw.fw = static_cast<float>(width);
  draw.fh = static_cast<float>(height);
  draw.draw = s.draw;
  return true;
}

} // namespace

namespace {

// The span's draw in the integer form, null where it needs the float one.
// A draw's spans share their texture, sampler and constants, and a
// triangle's its gradients (which choose the level): worked out once for
// them per thread.
const BlurDraw* IntegerBlurDraw(const PixelSpan& s)
{
  struct Kept {
    uint64_t draw = 0;
    float gradients[4] = {};
    BlurDraw blur;
    bool integer = false;
  };
  thread_local Kept kept;
  const float gradients[4] = {s.gradX[kVarU], s.gradX[kVarV], s.gradY[kVarU], s.gradY[kVarV]};
  if (s.draw == 0 || kept.draw != s.draw || std::memcmp(kept.gradients, gradients, sizeof gradients) != 0) {
    kept.integer = MakeBlurDraw(s, kept.blur);
    kept.draw = s.draw;
    std::memcpy(kept.gradients, gradients, sizeof gradients);
  }
  return kept.integer ? &kept.blur : nullptr;
}

} // namespace

bool BlurIntegerPS(const PixelSpan& s)
{
  const BlurDraw* draw = IntegerBlurDraw(s);
  static const BlurSpanFn loop = Avx2BlurSpan() ? Avx2BlurSpan() : PortableBlurSpan();
  return draw && loop(*draw, s);
}

bool BlurIntegerRow(const PixelSpan& s, uint32_t* row, uint32_t keep)
{
  const BlurDraw* draw = IntegerBlurDraw(s);
  static const BlurRowFn loop = Avx2BlurRow() ? Avx2BlurRow() : PortableBlurRow();
  return draw && loop(*draw, s, row, keep);
}

namespace {

BlurLineCache g_lineCaches[BlurLineCache::kShared];

} // namespace

BlurLineCache* BlurLineCache::Hold()
{
  // The cache the thread held last first, its rows likely the thread's own.
  thread_local int last = 0;
  for (int k = 0; k < kShared; ++k) {
    const int at = (last + k) % kShared;
    if (!g_lineCaches[at].m_held.exchange(true, std::memory_order_acquire)) {
      last = at;
      return &g_lineCaches[at];
    }
  }
  return nullptr;
}

BlurLineCache::Row& BlurLineCache::Take(uint64_t draw, int32_t row, int x, int count)
{
  const auto end = static_cast<size_t>(x + count);
  if (end > m_columns) {
    // What was kept is dropped: every row is emptied on its next use.
    m_columns = (end + kSpanMax - 1) / kSpanMax * kSpanMax;
    m_storage = std::make_unique_for_overwrite<int32_t[]>(m_columns * kRows * 5);
    for (int r = 0; r < kRows; ++r) {
      Row& kept = m_rows[r];
      kept.draw = 0;
      kept.pu = m_storage.get() + m_columns * size_t(r) * 5;
      for (int ch = 0; ch < 4; ++ch)
        kept.line[ch] = kept.pu + m_columns * size_t(ch + 1);
    }
  }
  Row& r = m_rows[static_cast<size_t>(row & (kRows - 1))];
  // A draw id is never 0, so a row never used is emptied too.
  if (r.draw != draw || r.row != row) {
    r.draw = draw;
    r.row = row;
    std::fill(r.pu, r.pu + m_columns, kNone);
  }
  return r;
}

size_t BlurLineCache::SharedBytes()
{
  size_t bytes = 0;
  for (const BlurLineCache& cache : g_lineCaches)
    bytes += cache.m_columns * kRows * 5 * sizeof(int32_t);
  return bytes;
}

#if defined(__x86_64__) || defined(__i386__)
BlurSpanFn MakeAvx2BlurSpan(); // SpanKernelsAvx2.cpp
BlurSpanFn MakeAvx2BlurStepSpan();
BlurRowFn MakeAvx2BlurRow();
#endif

BlurSpanFn PortableBlurSpan() { return BlurSpanLoop<4>; }
BlurSpanFn PortableBlurStepSpan() { return BlurSpanLoop<4, true>; }
BlurRowFn PortableBlurRow() { return BlurRowLoop<4>; }

BlurSpanFn Avx2BlurSpan()
{
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx2"))
    return MakeAvx2BlurSpan();
#endif
  return nullptr;
}

BlurRowFn Avx2BlurRow()
{
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx2"))
    return MakeAvx2BlurRow();
#endif
  return nullptr;
}

BlurSpanFn Avx2BlurStepSpan()
{
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx2"))
    return MakeAvx2BlurStepSpan();
#endif
  return nullptr;
}

namespace {

void BlurPS(const PixelSpan& s)
{
  if (!BlurIntegerPS(s))
    BlurFloatPS(s);
}

} // namespace

void RegisterBlurProgram() { RegisterPixelProgram({"BlurShader_PS", BlurPS, PixelShape::General, nullptr, kSlot0, kSlot0, BlurIntegerRow}); }

} // namespace Platform::Gfx
