#include "Platform/Gfx/BlurProgram.h"
#include "Tests/Platform/GfxTestRig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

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
  return std::vector<uint32_t>(rig.target->Texels(), rig.target->Texels() + kWidth * kHeight);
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

} // namespace

// Both lane widths follow the rule to the bit, whether their texels come in
// whole rows (a texel per pixel) or one by one.
TEST(GfxBlurProgram, TheIntegerLoopsFollowTheirRule)
{
  constexpr int kTexWidth = 32, kTexHeight = 16;
  std::vector<uint32_t> texels(kTexWidth * kTexHeight);
  uint32_t seed = 3;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed ^ (seed >> 15);
  };
  for (auto& t : texels)
    t = next();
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
      BlurDraw draw;
      draw.texels = texels.data();
      draw.width = kTexWidth;
      draw.height = kTexHeight;
      draw.uMask = c.uMask;
      draw.vMask = c.vMask;
      draw.ou = static_cast<int32_t>(std::floor(c.amount * 65536.0f + 0.5f));
      draw.ov = draw.ou;
      draw.fw = kTexWidth;
      draw.fh = kTexHeight;
      float varyings[6][kSpanMax];
      for (int i = 0; i < kSpanMax; ++i) {
        for (int ch = 0; ch < 4; ++ch)
          varyings[ch][i] = static_cast<float>(next() % 256) / 255.0f;
        varyings[4][i] = (c.u0 + c.du * static_cast<float>(i)) / kTexWidth;
        varyings[5][i] = (c.v0 + c.dv * static_cast<float>(i)) / kTexHeight;
      }
      for (const BlurSpanFn loop : loops) {
        // Alone, then within one draw: anew, again, a row lower (sharing
        // rows of taps with the first) and the first row once more.
        struct Pass {
          bool inDraw;
          float rowsDown;
        };
        ++drawId;
        for (const Pass pass : {Pass{false, 0}, Pass{true, 0}, Pass{true, 0}, Pass{true, 1}, Pass{true, 0}}) {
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
                  << pass.rowsDown << (pass.inDraw ? " in a draw" : "");
        }
      }
    }
}
