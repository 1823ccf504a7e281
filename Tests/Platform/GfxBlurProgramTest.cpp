#include "Platform/Gfx/BlurProgram.h"
#include "Tests/Platform/GfxTestRig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes(); // the sanitizer's runtime
#else
#include <malloc.h>
#endif

using namespace GfxTest;

namespace {

constexpr int kWidth = 40, kHeight = 24;

struct Quad {
  const char* name;
  float x0, y0, x1, y1, u0, v0, u1, v1;
};

struct Sampling {
  Filter filter;
  AddressMode u, v;
};

// The blur of a 16 × 8 texture drawn as the quad, its pixels.
std::vector<uint32_t> RenderBlur(const char* program, unsigned threads, const Quad& q, const Sampling& sampling,
                                 float amount, uint32_t tint, bool blended)
{
  std::vector<uint32_t> texels(16 * 8);
  uint32_t seed = 11;
  for (auto& t : texels) {
    seed = seed * 1664525u + 1013904223u;
    t = seed ^ (seed >> 15);
  }
  Rig rig(kWidth, kHeight, threads);
  rig.UsePrograms("SimpleGeometry_Tex_VS", program);
  rig.SetTexture(rig.MakeTexture(16, 8, texels));
  rig.SetSampler(sampling.filter, sampling.u, sampling.v);
  rig.SetBlend({blended, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::Zero});
  const float constants[4] = {amount, 1.0f / 16.0f, 1.0f / 8.0f, 0.0f};
  rig.context.SetPixelConstantBuffer(0, rig.device.CreateBuffer({16, Usage::Dynamic, BindConstantBuffer}, constants));
  rig.Clear(Rgba(20, 40, 60, 255));
  const auto r = static_cast<uint8_t>(Channel(tint, 0)), g = static_cast<uint8_t>(Channel(tint, 1)),
             b = static_cast<uint8_t>(Channel(tint, 2)), a = static_cast<uint8_t>(Channel(tint, 3));
  const Vertex v[4] = {{q.x0, q.y0, 0, r, g, b, a, q.u0, q.v0},
                       {q.x1, q.y0, 0, r, g, b, a, q.u1, q.v0},
                       {q.x1, q.y1, 0, r, g, b, a, q.u1, q.v1},
                       {q.x0, q.y1, 0, r, g, b, a, q.u0, q.v1}};
  rig.Draw(Topology::TriangleList, {v[0], v[1], v[2], v[2], v[3], v[0]});
  return rig.Pixels();
}

const Quad kQuads[] = {
    {"texel for pixel", 2, 3, 18, 11, 0, 0, 1, 1},
    {"half a pixel off", 21.5f, 2.5f, 37.5f, 10.5f, 0, 0, 1, 1},
    {"scaled past the edges", 1.25f, 12.75f, 38, 23.5f, -0.4f, -0.7f, 1.3f, 1.6f},
};
const float kAmounts[] = {0.0f, 0.5f, 1.0f, 1.37f, 2.75f, 6.2f};
const uint32_t kTints[] = {kWhite, Rgba(200, 90, 255, 170)};

void RegisterFloatBlur()
{
  RegisterBuiltinPrograms(); // run alone, no device has registered them yet
  RegisterPixelProgram({"GfxTest_BlurFloat_PS", BlurFloatPS});
}

} // namespace

// Clamping and power-of-two wrapping take the integer form: within 2 of the
// float form everywhere, and the same pixels on any number of threads.
TEST(GfxBlurProgram, TheIntegerFormKeepsCloseToTheFloatFormOnAnyThreadCount)
{
  RegisterFloatBlur();
  const Sampling samplings[] = {{Filter::Linear, AddressMode::Clamp, AddressMode::Clamp},
                                {Filter::Linear, AddressMode::Wrap, AddressMode::Wrap},
                                {Filter::Linear, AddressMode::Wrap, AddressMode::Clamp}};
  int largest = 0;
  for (const Quad& quad : kQuads)
    for (const Sampling& sampling : samplings)
      for (const float amount : kAmounts)
        for (const uint32_t tint : kTints)
          for (const bool blended : {false, true}) {
            const std::string where = std::string(quad.name) + " address " + std::to_string(int(sampling.u)) + "," +
                                      std::to_string(int(sampling.v)) + " amount " + std::to_string(amount) +
                                      " tint " + std::to_string(tint) + (blended ? " blended" : " opaque");
            const auto integer = RenderBlur("BlurShader_PS", 1, quad, sampling, amount, tint, blended);
            const auto reference = RenderBlur("GfxTest_BlurFloat_PS", 1, quad, sampling, amount, tint, blended);
            for (const unsigned threads : {2u, 3u, 8u})
              ASSERT_EQ(RenderBlur("BlurShader_PS", threads, quad, sampling, amount, tint, blended), integer)
                  << where << " threads " << threads;
            for (size_t i = 0; i < integer.size(); ++i)
              for (int c = 0; c < 4; ++c) {
                const int difference = std::abs(int(Channel(integer[i], c)) - int(Channel(reference[i], c)));
                largest = std::max(largest, difference);
                ASSERT_LE(difference, 2) << where << " pixel " << i % kWidth << "," << i / kWidth << " channel " << c;
              }
          }
  // Otherwise both renders took the same path and nothing was compared.
  EXPECT_GT(largest, 0);
}

// Samplers the integer form cannot follow give the float form's pixels.
TEST(GfxBlurProgram, OtherSamplersKeepTheFloatForm)
{
  RegisterFloatBlur();
  const Sampling samplings[] = {{Filter::Linear, AddressMode::Mirror, AddressMode::Clamp},
                                {Filter::Linear, AddressMode::Clamp, AddressMode::Mirror},
                                {Filter::Point, AddressMode::Clamp, AddressMode::Clamp},
                                {Filter::Point, AddressMode::Wrap, AddressMode::Wrap}};
  for (const Quad& quad : kQuads)
    for (const Sampling& sampling : samplings)
      for (const float amount : {0.5f, 2.75f})
        EXPECT_EQ(RenderBlur("BlurShader_PS", 1, quad, sampling, amount, kTints[1], true),
                  RenderBlur("GfxTest_BlurFloat_PS", 1, quad, sampling, amount, kTints[1], true))
            << quad.name << " filter " << int(sampling.filter) << " address " << int(sampling.u) << ","
            << int(sampling.v) << " amount " << amount;
}

namespace {

// The integer form's rule (BlurDraw) for one pixel and channel, in scalars.
float BlurRule(const BlurDraw& d, float u, float v, float colour, int channel)
{
  auto index = [](int32_t texel, uint32_t mask, int size) {
    return std::clamp(static_cast<int32_t>(static_cast<uint32_t>(texel) & mask), 0, size - 1);
  };
  const auto pu = static_cast<int32_t>(std::floor(u * d.fw * 65536.0f + 0.5f));
  const auto pv = static_cast<int32_t>(std::floor(v * d.fh * 65536.0f + 0.5f));
  int64_t sum = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int32_t qu = pu + dx * d.ou - 0x8000, qv = pv + dy * d.ov - 0x8000;
      const int32_t wu = ((qu & 0xFFFF) + 128) >> 8, wv = ((qv & 0xFFFF) + 128) >> 8;
      const int tent = (dx == 0 ? 2 : 1) * (dy == 0 ? 2 : 1);
      for (int cy = 0; cy < 2; ++cy)
        for (int cx = 0; cx < 2; ++cx) {
          const uint32_t texel = d.texels[index((qv >> 16) + cy, d.vMask, d.height) * d.width +
                                          index((qu >> 16) + cx, d.uMask, d.width)];
          sum += int64_t(tent) * (cx ? wu : 256 - wu) * (cy ? wv : 256 - wv) * Channel(texel, channel);
        }
    }
  return static_cast<float>((sum + (1 << 19)) >> 20) * (1.0f / 255.0f) * colour;
}

constexpr int kBlurTexWidth = 32, kBlurTexHeight = 16;

// Texels of noise for the loops' tests.
std::vector<uint32_t> BlurNoise(uint32_t seed)
{
  std::vector<uint32_t> texels(kBlurTexWidth * kBlurTexHeight);
  for (auto& t : texels) {
    seed = seed * 1664525u + 1013904223u;
    t = seed ^ (seed >> 15);
  }
  return texels;
}

// A draw of those texels at an amount in texels, on both axes.
BlurDraw BlurDrawOf(const std::vector<uint32_t>& texels, float amount, uint32_t uMask, uint32_t vMask)
{
  BlurDraw draw;
  draw.texels = texels.data();
  draw.width = kBlurTexWidth;
  draw.height = kBlurTexHeight;
  draw.uMask = uMask;
  draw.vMask = vMask;
  draw.ou = static_cast<int32_t>(std::floor(amount * 65536.0f + 0.5f));
  draw.ov = draw.ou;
  draw.fw = kBlurTexWidth;
  draw.fh = kBlurTexHeight;
  return draw;
}

} // namespace

// Both lane widths follow the rule to the bit, whether their texels come in
// whole rows (a texel per pixel) or one by one.
TEST(GfxBlurProgram, TheIntegerLoopsFollowTheirRule)
{
  constexpr int kTexWidth = kBlurTexWidth, kTexHeight = kBlurTexHeight;
  const std::vector<uint32_t> texels = BlurNoise(3);
  uint32_t seed = 11;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed ^ (seed >> 15);
  };
  struct Case {
    const char* name;
    float u0, du, v0, dv, amount;
    uint32_t uMask, vMask;
  };
  const Case cases[] = {
      {"texel for pixel", 3.5f, 1, 4.5f, 0, 1.0f, ~0u, ~0u},
      {"texel for pixel, amount 0", 0.5f, 1, 0.5f, 0, 0.0f, ~0u, ~0u},
      {"texel for pixel, fractional amount", 1.5f, 1, 7.5f, 0, 1.37f, ~0u, ~0u},
      {"texel for pixel across the edge, clamped", 20.5f, 1, 15.5f, 0, 2.75f, ~0u, ~0u},
      {"texel for pixel across the edge, wrapped", 20.5f, 1, 15.5f, 0, 2.75f, kTexWidth - 1, kTexHeight - 1},
      {"half a texel off", 2.0f, 1, 3.0f, 0, 0.5f, ~0u, ~0u},
      {"scaled", -3.3f, 0.61f, 2.2f, 0.05f, 1.6f, ~0u, ~0u},
      {"rotated past the edges, wrapped", 40.7f, -0.83f, -5.1f, 0.47f, 3.1f, kTexWidth - 1, kTexHeight - 1},
      {"rotated past the edges, clamped", 40.7f, -0.83f, -5.1f, 0.47f, 3.1f, ~0u, ~0u},
  };
  std::vector<BlurSpanFn> loops = {PortableBlurSpan()};
  if (Avx2BlurSpan())
    loops.push_back(Avx2BlurSpan());
  uint64_t drawId = 0;
  for (const Case& c : cases)
    for (const int count : {1, 7, 8, 13, 64}) {
      BlurDraw draw = BlurDrawOf(texels, c.amount, c.uMask, c.vMask);
      float varyings[6][kSpanMax];
      for (int i = 0; i < kSpanMax; ++i) {
        for (int ch = 0; ch < 4; ++ch)
          varyings[ch][i] = static_cast<float>(next() % 256) / 255.0f;
        varyings[4][i] = (c.u0 + c.du * static_cast<float>(i)) / kTexWidth;
        varyings[5][i] = (c.v0 + c.dv * static_cast<float>(i)) / kTexHeight;
      }
      for (const BlurSpanFn loop : loops) {
        // Alone, then within one draw: anew, again, a row lower (sharing
        // rows of taps with the first), the first row once more, and with
        // every shared line cache held by other threads.
        struct Pass {
          bool inDraw;
          float rowsDown;
          bool cachesHeld = false;
        };
        ++drawId;
        for (const Pass pass :
             {Pass{false, 0}, Pass{true, 0}, Pass{true, 0}, Pass{true, 1}, Pass{true, 0}, Pass{true, 1, true}}) {
          std::vector<std::unique_ptr<BlurLineCache::Held>> held;
          for (int k = 0; k < BlurLineCache::kShared && pass.cachesHeld; ++k)
            held.push_back(std::make_unique<BlurLineCache::Held>(true));
          if (pass.cachesHeld) {
            ASSERT_EQ(BlurLineCache::Held(true).get(), nullptr) << "a cache left free";
          }
          draw.draw = pass.inDraw ? drawId : 0;
          for (int i = 0; i < kSpanMax; ++i)
            varyings[5][i] = (c.v0 + pass.rowsDown + c.dv * static_cast<float>(i)) / kTexHeight;
          PixelSpan span;
          span.count = count;
          for (int k = 0; k < 6; ++k)
            span.varying[k] = varyings[k];
          ColorSpan out{};
          span.out = &out;
          ASSERT_TRUE(loop(draw, span)) << c.name;
          const float* channels[4] = {out.r, out.g, out.b, out.a};
          for (int i = 0; i < count; ++i)
            for (int ch = 0; ch < 4; ++ch)
              ASSERT_EQ(channels[ch][i], BlurRule(draw, varyings[4][i], varyings[5][i], varyings[ch][i], ch))
                  << c.name << " count " << count << " pixel " << i << " channel " << ch
                  << (loop == PortableBlurSpan() ? " four lanes" : " eight lanes") << " rows down "
                  << pass.rowsDown << (pass.inDraw ? " in a draw" : "") << (pass.cachesHeld ? ", caches held" : "");
        }
      }
    }
}

namespace {

// The rule's pixels for a span, as a pixel program: the integer form's
// draw made as BlurShader_PS makes it, each pixel summed by BlurRule.
void StepBlurRulePS(const PixelSpan& s)
{
  const Texture& texture = *s.textures[0].texture;
  const SamplerDesc desc = s.textures[0].sampler->desc;
  BlurDraw d;
  d.texels = texture.Texels(0);
  d.width = texture.Width(0);
  d.height = texture.Height(0);
  d.uMask = desc.addressU == AddressMode::Wrap ? static_cast<uint32_t>(d.width - 1) : ~0u;
  d.vMask = desc.addressV == AddressMode::Wrap ? static_cast<uint32_t>(d.height - 1) : ~0u;
  const float amount = s.constants->Read<float>(0, 0);
  const float offsetU = amount * s.constants->Read<float>(0, 4) * static_cast<float>(d.width);
  const float offsetV = amount * s.constants->Read<float>(0, 8) * static_cast<float>(d.height);
  d.ou = static_cast<int32_t>(std::floor(offsetU * 65536.0f + 0.5f));
  d.ov = static_cast<int32_t>(std::floor(offsetV * 65536.0f + 0.5f));
  d.fw = static_cast<float>(d.width);
  d.fh = static_cast<float>(d.height);
  float* channels[4] = {s.out->r, s.out->g, s.out->b, s.out->a};
  for (int i = 0; i < s.count; ++i)
    for (int ch = 0; ch < 4; ++ch)
      channels[ch][i] = BlurRule(d, s.varying[4][i], s.varying[5][i], s.varying[ch][i], ch);
}

constexpr int kStepBlurTexWidth = 64, kStepBlurTexHeight = 8, kStepBlurTargetWidth = 80, kStepBlurTargetHeight = 20;

struct StepBlurQuad {
  const char* name;
  float x0, y0, x1, y1;
  Rect scissor; // all zero: none
};

// What else a draw without blending may meet: a write mask, a nearer quad
// over the target's left half failing the depth test, a colour of the quad's
// right corners other than its left ones' (0: the same).
struct StepBlurTarget {
  uint8_t writeMask = WriteAll;
  bool occluded = false;
  uint32_t rightTint = 0;
};

// A 64 × 8 texture drawn as the quad with blending off, as the dialogs draw
// their capture.
std::vector<uint32_t> RenderStepBlur(const char* program, const StepBlurQuad& q, const Sampling& sampling, float amount,
                                     uint32_t tint, const StepBlurTarget& target = {})
{
  std::vector<uint32_t> texels(kStepBlurTexWidth * kStepBlurTexHeight);
  uint32_t seed = 29;
  for (auto& t : texels) {
    seed = seed * 1664525u + 1013904223u;
    t = seed ^ (seed >> 15);
  }
  Rig rig(kStepBlurTargetWidth, kStepBlurTargetHeight, 1);
  rig.UsePrograms("SimpleGeometry_Tex_VS", program);
  rig.SetTexture(rig.MakeTexture(kStepBlurTexWidth, kStepBlurTexHeight, texels));
  rig.SetSampler(sampling.filter, sampling.u, sampling.v);
  rig.SetBlend({false, BlendFactor::One, BlendFactor::Zero, BlendFactor::One, BlendFactor::Zero, target.writeMask});
  if (target.occluded) {
    const float x = kStepBlurTargetWidth / 2.0f, y = kStepBlurTargetHeight, z = 0.2f;
    rig.Draw(Topology::TriangleList, {{0, 0, z, 0, 0, 0, 0, 0, 0},
                                      {x, 0, z, 0, 0, 0, 0, 0, 0},
                                      {x, y, z, 0, 0, 0, 0, 0, 0},
                                      {x, y, z, 0, 0, 0, 0, 0, 0},
                                      {0, y, z, 0, 0, 0, 0, 0, 0},
                                      {0, 0, z, 0, 0, 0, 0, 0, 0}});
    rig.SetDepth({true, false, Comparison::Less});
  }
  const bool scissored = q.scissor.right > q.scissor.left;
  rig.SetRasterizer({CullMode::None, false, scissored});
  if (scissored)
    rig.context.SetScissorRect(q.scissor);
  const float constants[4] = {amount, 1.0f / kStepBlurTexWidth, 1.0f / kStepBlurTexHeight, 0.0f};
  rig.context.SetPixelConstantBuffer(0, rig.device.CreateBuffer({16, Usage::Dynamic, BindConstantBuffer}, constants));
  rig.Clear(Rgba(20, 40, 60, 255));
  const auto r = static_cast<uint8_t>(Channel(tint, 0)), g = static_cast<uint8_t>(Channel(tint, 1)),
             b = static_cast<uint8_t>(Channel(tint, 2)), a = static_cast<uint8_t>(Channel(tint, 3));
  const uint32_t right = target.rightTint ? target.rightTint : tint;
  const auto rr = static_cast<uint8_t>(Channel(right, 0)), rg = static_cast<uint8_t>(Channel(right, 1)),
             rb = static_cast<uint8_t>(Channel(right, 2)), ra = static_cast<uint8_t>(Channel(right, 3));
  const float z = target.occluded ? 0.5f : 0.0f;
  const Vertex v[4] = {{q.x0, q.y0, z, r, g, b, a, 0, 0},
                       {q.x1, q.y0, z, rr, rg, rb, ra, 1, 0},
                       {q.x1, q.y1, z, rr, rg, rb, ra, 1, 1},
                       {q.x0, q.y1, z, r, g, b, a, 0, 1}};
  rig.Draw(Topology::TriangleList, {v[0], v[1], v[2], v[2], v[3], v[0]});
  return rig.Pixels();
}

} // namespace

// Quads drawn texel for pixel take the texel-a-pixel way, others the older
// ones: either way the rule's pixels to the bit, and within 2 of the float
// form, over the texture's edges, partial spans and amounts past the span.
TEST(GfxBlurProgram, TexelForPixelQuadsGiveTheRulesPixels)
{
  RegisterFloatBlur();
  RegisterPixelProgram({"GfxTest_BlurRule_PS", StepBlurRulePS});
  const StepBlurQuad quads[] = {
      {"texel for pixel at the target's corner", 0, 0, 64, 8, {}},
      {"texel for pixel, from column 7", 7, 9, 71, 17, {}},
      {"half a texel off", 7.5f, 9.5f, 71.5f, 17.5f, {}},
      {"scissored", 7, 9, 71, 17, {20, 10, 50, 15}},
      {"scissored at the texture's right edge", 7, 9, 71, 17, {60, 9, 80, 17}},
      {"a fraction off texel for pixel", 3, 2, 67.75f, 10.5f, {}},
  };
  const Sampling samplings[] = {{Filter::Linear, AddressMode::Clamp, AddressMode::Clamp},
                                {Filter::Linear, AddressMode::Wrap, AddressMode::Wrap},
                                {Filter::Linear, AddressMode::Wrap, AddressMode::Clamp}};
  const float amounts[] = {0.0f, 0.5f, 1.0f, 1.37f, 3.95f, 4.0f, 20.0f, 70.0f};
  for (const StepBlurQuad& quad : quads)
    for (const Sampling& sampling : samplings)
      for (const float amount : amounts)
        for (const uint32_t tint : kTints) {
          const std::string where = std::string(quad.name) + " address " + std::to_string(int(sampling.u)) + "," +
                                    std::to_string(int(sampling.v)) + " amount " + std::to_string(amount) + " tint " +
                                    std::to_string(tint);
          const auto pixels = RenderStepBlur("BlurShader_PS", quad, sampling, amount, tint);
          ASSERT_EQ(pixels, RenderStepBlur("GfxTest_BlurRule_PS", quad, sampling, amount, tint)) << where;
          const auto reference = RenderStepBlur("GfxTest_BlurFloat_PS", quad, sampling, amount, tint);
          for (size_t i = 0; i < pixels.size(); ++i)
            for (int c = 0; c < 4; ++c)
              ASSERT_LE(std::abs(int(Channel(pixels[i], c)) - int(Channel(reference[i], c))), 2)
                  << where << " pixel " << i % kStepBlurTargetWidth << "," << i / kStepBlurTargetWidth << " channel "
                  << c;
        }
}

// Without blending the blur writes its target's bytes itself: only the
// pixels that pass the depth test, only the channels the write mask lets
// through, each pixel at its own vertex colour where the colour changes
// along a span. The rule's pixels to the bit, as the other programs write
// them.
TEST(GfxBlurProgram, UnblendedBlursWriteOnlyWhatTheDrawLetsThrough)
{
  RegisterPixelProgram({"GfxTest_BlurRule_PS", StepBlurRulePS});
  const StepBlurQuad quad{"texel for pixel, from column 7", 7, 9, 71, 17, {}};
  const Sampling sampling{Filter::Linear, AddressMode::Clamp, AddressMode::Clamp};
  const struct {
    const char* name;
    StepBlurTarget target;
  } cases[] = {
      {"red and blue written", {WriteRed | WriteBlue, false, 0}},
      {"colour without alpha", {WriteRed | WriteGreen | WriteBlue, false, 0}},
      {"the left half nearer", {WriteAll, true, 0}},
      {"a colour changing along the rows", {WriteAll, false, Rgba(40, 250, 120, 90)}},
  };
  for (const auto& c : cases)
    for (const float amount : {0.0f, 1.37f, 3.95f})
      for (const uint32_t tint : kTints) {
        const auto pixels = RenderStepBlur("BlurShader_PS", quad, sampling, amount, tint, c.target);
        EXPECT_EQ(pixels, RenderStepBlur("GfxTest_BlurRule_PS", quad, sampling, amount, tint, c.target))
            << c.name << " amount " << amount << " tint " << tint;
        // The cases reach what they mean to: the background shows through.
        const uint32_t seen = pixels[10 * kStepBlurTargetWidth + 20], background = Rgba(20, 40, 60, 255);
        if (c.target.occluded) {
          EXPECT_EQ(seen, background) << c.name;
        }
        if (!(c.target.writeMask & WriteAlpha)) {
          EXPECT_EQ(Channel(seen, 3), Channel(background, 3)) << c.name;
        }
      }
}

// The texel-a-pixel way takes exactly the spans whose pixels share their
// taps' weights: positions a few units off the texel grid still (as the
// interpolation gives them), not those whose error moves a weight, nor
// spans scaled, sloped or with taps too far apart.
TEST(GfxBlurProgram, TheTexelStepWayTakesOnlySpansWithSharedWeights)
{
  constexpr int kTexWidth = kBlurTexWidth, kTexHeight = kBlurTexHeight;
  const std::vector<uint32_t> texels = BlurNoise(5);
  struct Case {
    const char* name;
    float u0, du, v0, dv, amount;
    float jitter; // in 1/65536 texel, added to every other pixel's position
    bool wrapped, steps;
  };
  const float unit = 1.0f / 65536.0f;
  const Case cases[] = {
      {"amount 0", 0.5f, 1, 0.5f, 0, 0.0f, 0, false, true},
      {"fractional amount", 3.5f, 1, 4.5f, 0, 1.37f, 0, false, true},
      {"whole amount", 3.5f, 1, 7.5f, 0, 2.0f, 0, true, true},
      {"near 4", 20.5f, 1, 15.5f, 0, 3.95f, 0, false, true},
      {"near 4, wrapped", 20.5f, 1, 15.5f, 0, 3.95f, 0, true, true},
      {"larger than the span, wrapped", 2.5f, 1, 0.5f, 0, 20.0f, 0, true, true},
      {"larger than the span, clamped", 2.5f, 1, 0.5f, 0, 20.0f, 0, false, true},
      {"taps too far apart", 2.5f, 1, 0.5f, 0, 70.0f, 0, false, false},
      {"half a texel off", 2.0f, 1, 3.0f, 0, 0.5f, 0, false, true},
      {"a few units off the grid", 5.5f, 1, 2.5f, 0, 1.37f, -4, false, true},
      {"an error that moves a weight", 3.5f + 128 * unit, 1, 2.5f, 0, 0.0f, -4, false, false},
      {"a fraction off a texel a pixel", 3.5f, 1.01f, 2.5f, 0, 1.0f, 0, false, false},
      {"sloped", 3.5f, 1, 2.5f, 0.05f, 1.0f, 0, false, false},
  };
  std::vector<std::pair<BlurSpanFn, BlurSpanFn>> loops = {{PortableBlurStepSpan(), PortableBlurSpan()}};
  if (Avx2BlurStepSpan())
    loops.emplace_back(Avx2BlurStepSpan(), Avx2BlurSpan());
  for (const Case& c : cases)
    for (const int count : {1, 7, 8, 13, 64}) {
      BlurDraw draw = BlurDrawOf(texels, c.amount, c.wrapped ? kTexWidth - 1 : ~0u, c.wrapped ? kTexHeight - 1 : ~0u);
      float varyings[6][kSpanMax];
      for (int i = 0; i < kSpanMax; ++i) {
        for (int ch = 0; ch < 4; ++ch)
          varyings[ch][i] = 1.0f;
        varyings[4][i] = (c.u0 + c.du * static_cast<float>(i) + (i % 2 ? c.jitter * unit : 0.0f)) / kTexWidth;
        varyings[5][i] = (c.v0 + c.dv * static_cast<float>(i)) / kTexHeight;
      }
      PixelSpan span;
      span.count = count;
      for (int k = 0; k < 6; ++k)
        span.varying[k] = varyings[k];
      for (const auto& [stepLoop, loop] : loops)
        for (const BlurSpanFn fn : {stepLoop, loop}) {
          ColorSpan out{};
          span.out = &out;
          const bool took = fn(draw, span);
          // A single pixel has nothing to step from: either way will do.
          if (count > 1 || fn == loop) {
            ASSERT_EQ(took, fn == loop || c.steps) << c.name << " count " << count;
          }
          if (!took)
            continue;
          const float* channels[4] = {out.r, out.g, out.b, out.a};
          for (int i = 0; i < count; ++i)
            for (int ch = 0; ch < 4; ++ch)
              ASSERT_EQ(channels[ch][i], BlurRule(draw, varyings[4][i], varyings[5][i], 1.0f, ch))
                  << c.name << " count " << count << " pixel " << i << " channel " << ch
                  << (fn == stepLoop ? " texel-a-pixel way" : " whole loop");
        }
    }
}

namespace {

// The bytes the program's allocations hold now, all threads together.
size_t AllocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// A texture blurred four times magnified over a 2048 × 1024 target (large
// enough for eight threads): upright spans that do not step a texel a pixel,
// which keep their rows' sums in the line caches.
constexpr int kMagnifiedWidth = 2048, kMagnifiedHeight = 1024;

std::vector<uint32_t> RenderMagnifiedBlur(unsigned threads, size_t& grown)
{
  constexpr int kTexWidth = kMagnifiedWidth / 4, kTexHeight = kMagnifiedHeight / 4;
  std::vector<uint32_t> texels(kTexWidth * kTexHeight);
  uint32_t seed = 5;
  for (auto& t : texels) {
    seed = seed * 1664525u + 1013904223u;
    t = seed ^ (seed >> 15);
  }
  Rig rig(kMagnifiedWidth, kMagnifiedHeight, threads);
  rig.UsePrograms("SimpleGeometry_Tex_VS", "BlurShader_PS");
  rig.SetTexture(rig.MakeTexture(kTexWidth, kTexHeight, texels));
  rig.SetSampler(Filter::Linear, AddressMode::Clamp, AddressMode::Clamp);
  rig.SetBlend({false, BlendFactor::One, BlendFactor::Zero, BlendFactor::One, BlendFactor::Zero});
  const float constants[4] = {1.5f, 1.0f / kTexWidth, 1.0f / kTexHeight, 0.0f};
  rig.context.SetPixelConstantBuffer(0, rig.device.CreateBuffer({16, Usage::Dynamic, BindConstantBuffer}, constants));
  rig.Clear(kBlack);
  rig.Pixels(); // the target's pending clear filled before counting
  const size_t before = AllocatedBytes();
  rig.DrawRect(0, 0, kMagnifiedWidth, kMagnifiedHeight, kWhite);
  grown = AllocatedBytes() - std::min(before, AllocatedBytes());
  return rig.Pixels();
}

} // namespace

// The line caches are shared by the raster threads: drawing on eight holds
// no more for them than a few caches of the target's width (and a span
// past it, in spans), with the same pixels as one thread draws.
TEST(GfxBlurProgram, TheLineCachesDoNotGrowWithTheRasterThreads)
{
  RegisterBuiltinPrograms();
  size_t grownAlone = 0, grown = 0;
  const std::vector<uint32_t> alone = RenderMagnifiedBlur(1, grownAlone);
  const std::vector<uint32_t> shared = RenderMagnifiedBlur(8, grown);
  EXPECT_EQ(shared, alone) << FirstDifference(shared, alone, kMagnifiedWidth);
  const size_t row = size_t(BlurLineCache::kRows) * 5 * sizeof(int32_t);
  const size_t oneCache = row * (kMagnifiedWidth + 2 * kSpanMax);
  EXPECT_GE(BlurLineCache::SharedBytes(), row * kMagnifiedWidth) << "the draw kept nothing";
  EXPECT_LE(BlurLineCache::SharedBytes(), BlurLineCache::kShared * oneCache);
  EXPECT_LT(grown, (BlurLineCache::kShared + 1) * oneCache) << "on eight threads";
}
