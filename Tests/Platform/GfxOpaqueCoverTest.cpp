#include "Platform/Gfx/SpanKernelTable.h"
#include "Platform/Gfx/Unorm.h"
#include "Tests/Platform/GfxTestRig.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GfxTest;

namespace {

// Large enough for a draw to be shared out among threads by row bands.
constexpr int kCoverWidth = 640, kCoverHeight = 480;

enum class CoverTexture { None, Opaque, OneTexelNearlyOpaque, AtlasOpaqueHalf, AtlasAcrossHalves, PaddedPage };

struct CoverCase {
  const char* name;
  CoverTexture texture;
  Filter filter;
  AddressMode address;
  bool blended;
  uint8_t tintAlpha;
  float right, bottom; // the background's far corner; 0, 0 is its near one
  float turn;          // radians about the target's centre
  float shift = 0;     // pixels right and down
};

// Backgrounds covering the target and ones that miss it by a little: a
// texel or a tint not quite opaque, a pixel short, turned, reading across
// an atlas page's transparent half.
const CoverCase kCoverCases[] = {
    {"opaque", CoverTexture::Opaque, Filter::Linear, AddressMode::Clamp, true, 255, 640, 480, 0},
    {"opaque point", CoverTexture::Opaque, Filter::Point, AddressMode::Wrap, true, 255, 640, 480, 0},
    {"opaque larger", CoverTexture::Opaque, Filter::Linear, AddressMode::Clamp, true, 255, 700.5f, 490.25f, 0},
    {"one texel 254", CoverTexture::OneTexelNearlyOpaque, Filter::Linear, AddressMode::Clamp, true, 255, 640, 480, 0},
    {"tint 254", CoverTexture::Opaque, Filter::Linear, AddressMode::Clamp, true, 254, 640, 480, 0},
    {"a pixel short right", CoverTexture::Opaque, Filter::Linear, AddressMode::Clamp, true, 255, 639, 480, 0},
    {"a pixel short below", CoverTexture::Opaque, Filter::Point, AddressMode::Clamp, true, 255, 640, 479, 0},
    {"half a pixel short", CoverTexture::Opaque, Filter::Linear, AddressMode::Clamp, true, 255, 639.4f, 480, 0},
    {"turned", CoverTexture::Opaque, Filter::Linear, AddressMode::Clamp, true, 255, 640, 480, 0.01f},
    {"turned larger", CoverTexture::Opaque, Filter::Linear, AddressMode::Clamp, true, 255, 900, 700, 0.2f},
    {"atlas opaque half", CoverTexture::AtlasOpaqueHalf, Filter::Linear, AddressMode::Clamp, true, 255, 640, 480, 0},
    {"atlas across", CoverTexture::AtlasAcrossHalves, Filter::Linear, AddressMode::Clamp, true, 255, 640, 480, 0},
    {"atlas wrapped", CoverTexture::AtlasOpaqueHalf, Filter::Linear, AddressMode::Wrap, true, 255, 640, 480, 0},
    {"texel for pixel", CoverTexture::PaddedPage, Filter::Linear, AddressMode::Clamp, true, 255, 640, 480, 0},
    {"texel for pixel point", CoverTexture::PaddedPage, Filter::Point, AddressMode::Wrap, true, 255, 640, 480, 0},
    {"texel for pixel moved", CoverTexture::PaddedPage, Filter::Linear, AddressMode::Clamp, true, 255, 640, 480, 0,
     -0.01f},
    {"colour", CoverTexture::None, Filter::Point, AddressMode::Clamp, true, 255, 640, 480, 0},
    {"colour 254", CoverTexture::None, Filter::Point, AddressMode::Clamp, true, 254, 640, 480, 0},
    {"not blended", CoverTexture::OneTexelNearlyOpaque, Filter::Linear, AddressMode::Clamp, false, 120, 640, 480, 0},
};

// 64 × 32 texels; the atlas's right half is partly transparent. A padded
// page is 1024 × 512, a picture of the target's size then clear texels.
int CoverTextureWidth(CoverTexture kind) { return kind == CoverTexture::PaddedPage ? 1024 : 64; }
int CoverTextureHeight(CoverTexture kind) { return kind == CoverTexture::PaddedPage ? 512 : 32; }

std::vector<uint32_t> CoverTexels(CoverTexture kind)
{
  const auto width = static_cast<uint32_t>(CoverTextureWidth(kind));
  std::vector<uint32_t> texels(width * static_cast<uint32_t>(CoverTextureHeight(kind)));
  for (uint32_t i = 0; i < texels.size(); ++i) {
    const uint32_t x = i % width, y = i / width;
    const bool clear = ((kind == CoverTexture::AtlasOpaqueHalf || kind == CoverTexture::AtlasAcrossHalves) && x >= 32) ||
                       (kind == CoverTexture::PaddedPage && (x >= kCoverWidth || y >= kCoverHeight));
    texels[i] = Rgba(i * 37 % 256, i * 91 % 256, i * 13 % 256, clear ? 40 + i % 200 : 255);
  }
  if (kind == CoverTexture::OneTexelNearlyOpaque)
    texels[20 * 64 + 17] &= Rgba(255, 255, 255, 254);
  return texels;
}

std::vector<uint32_t> CoverRender(const CoverCase& c, unsigned threads, bool cleared)
{
  Rig rig(kCoverWidth, kCoverHeight, threads);
  const bool textured = c.texture != CoverTexture::None;
  if (textured) {
    rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
    rig.SetTexture(rig.MakeTexture(CoverTextureWidth(c.texture), CoverTextureHeight(c.texture), CoverTexels(c.texture)));
    rig.SetSampler(c.filter, c.address, c.address);
  } else {
    rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
  }
  rig.SetDepth({false, false, Comparison::Always});
  const BlendDesc alpha{true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::Zero,
                        WriteAll};
  rig.SetBlend(alpha);
  // A first picture under the clear, so that a clear left out would show.
  rig.DrawRect(0, 0, kCoverWidth, kCoverHeight, Rgba(200, 10, 90, 255));
  if (cleared)
    rig.Clear(Rgba(20, 40, 60, 128));
  rig.SetBlend(c.blended ? alpha : BlendDesc{});
  // A backdrop of one colour, alone in its draw: where it is opaque, it
  // stands for a clear.
  rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
  rig.DrawRect(0, 0, kCoverWidth, kCoverHeight, Rgba(250, 240, 220, c.tintAlpha));
  if (textured)
    rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
  // In one draw: sprites under the background, the background, sprites over it.
  std::vector<Vertex> all;
  auto quad = [&](float x0, float y0, float x1, float y1, float turn, uint32_t rgba, float u0, float u1, float v1) {
    const float cx = kCoverWidth * 0.5f, cy = kCoverHeight * 0.5f;
    auto at = [&](float x, float y, float u, float v) {
      const float dx = x - cx, dy = y - cy;
      return Vertex{cx + dx * std::cos(turn) - dy * std::sin(turn), cy + dx * std::sin(turn) + dy * std::cos(turn), 0,
                    static_cast<uint8_t>(Channel(rgba, 0)), static_cast<uint8_t>(Channel(rgba, 1)),
                    static_cast<uint8_t>(Channel(rgba, 2)), static_cast<uint8_t>(Channel(rgba, 3)), u, v};
    };
    const Vertex v[4] = {at(x0, y0, u0, 0), at(x1, y0, u1, 0), at(x1, y1, u1, v1), at(x0, y1, u0, v1)};
    for (const int i : {0, 1, 2, 2, 3, 0})
      all.push_back(v[i]);
  };
  for (int i = 0; i < 40; ++i)
    quad(i * 15.5f, i * 11.25f, i * 15.5f + 60, i * 11.25f + 45, 0, Rgba(255, 128, 30, 150 + i), 0, 1, 1);
  const float u1 = c.texture == CoverTexture::AtlasOpaqueHalf ? 0.45f : c.texture == CoverTexture::AtlasAcrossHalves
                                                                           ? 0.55f
                                                                           : 1.0f;
  const bool padded = c.texture == CoverTexture::PaddedPage;
  quad(c.shift, c.shift, c.right + c.shift, c.bottom + c.shift, c.turn, Rgba(255, 255, 255, c.tintAlpha), 0,
       padded ? 640.0f / 1024 : u1, padded ? 480.0f / 512 : 1);
  for (int i = 0; i < 40; ++i)
    quad(600 - i * 14.75f, i * 10.5f, 640 - i * 14.75f, i * 10.5f + 70, 0.3f, Rgba(90, 255, 200, 100 + i * 3), 0, 1, 1);
  rig.Draw(Topology::TriangleList, all);
  return rig.Pixels();
}

} // namespace

// Bands that an opaque background draws whole leave out the clear and what
// was drawn before, and an opaque backdrop becomes a clear; a draw on one
// thread fills and draws everything. Both give the same pixels, whether the
// background covers the target or not.
TEST(GfxOpaqueCover, BandsAnOpaqueBackgroundCoversComeOutAsFilledAndDrawnInFull)
{
  for (const CoverCase& c : kCoverCases)
    for (const bool cleared : {true, false}) {
      const auto general = CoverRender(c, 1, cleared);
      const auto banded = CoverRender(c, 3, cleared);
      EXPECT_EQ(banded, general) << c.name << (cleared ? ", cleared" : "") << ": first difference at "
                                 << FirstDifference(banded, general, kCoverWidth);
    }
}

// The rule that lets a covered band go unread: blending a source of alpha 1
// by source alpha (the only blend besides none that qualifies) gives the
// source whatever the destination, in the float loops and the fused ones.
TEST(GfxOpaqueCover, AlphaBlendingAnOpaqueSourceGivesTheSourceWhateverTheDestination)
{
  std::vector<const SpanKernelTable*> forms = {&PortableSpanKernels()};
  if (Avx2SpanKernels())
    forms.push_back(Avx2SpanKernels());
  const uint32_t destinations[] = {0u, 0xFFFFFFFFu, 0x80402010u, 0x00FF7F01u, 0x12345678u};
  for (const SpanKernelTable* table : forms) {
    ColorSpan source{};
    for (int i = 0; i < kSpanMax; ++i) {
      source.r[i] = static_cast<float>(i % 256) * kInv255;
      source.g[i] = static_cast<float>((i * 7) % 256) * kInv255;
      source.b[i] = static_cast<float>(i) / kSpanMax;
      source.a[i] = 1.0f;
    }
    uint8_t alive[kSpanMax];
    std::fill(alive, alive + kSpanMax, uint8_t{1});
    std::vector<uint32_t> first;
    for (const uint32_t d : destinations) {
      std::vector<uint32_t> row(kSpanMax, d);
      table->blend[0](alive, source, row.data(), kSpanMax, Float4{1, 1, 1, 1}, 0);
      for (int i = 0; i < kSpanMax; ++i)
        ASSERT_EQ(row[i], FloatToUnorm(source.r[i]) | (FloatToUnorm(source.g[i]) << 8) |
                              (FloatToUnorm(source.b[i]) << 16) | 0xFF000000u)
            << "pixel " << i;
    }
    // Opaque texels, tinted by colours of alpha 255 or not at all, or a
    // colour alone, point sampled and linearly filtered.
    std::vector<uint32_t> texels(16 * 16);
    for (uint32_t i = 0; i < texels.size(); ++i)
      texels[i] = (i * 2654435761u) | 0xFF000000u;
    const FusedSpanFn loops[] = {table->colorOnly[static_cast<int>(FusedBlend::Alpha)],
                                 table->texturedWhite[0][static_cast<int>(FusedBlend::Alpha)],
                                 table->texturedTinted[0][static_cast<int>(FusedBlend::Alpha)],
                                 table->texturedWhite[1][static_cast<int>(FusedBlend::Alpha)],
                                 table->texturedTinted[1][static_cast<int>(FusedBlend::Alpha)]};
    for (const FusedSpanFn loop : loops) {
      FusedSpan f;
      f.count = kSpanMax - 3;
      f.room = f.count;
      f.start[0] = 10 << 16, f.step[0] = 1 << 15;
      f.start[1] = 200 << 16, f.step[1] = -(1 << 14);
      f.start[2] = 77 << 16;
      f.start[3] = 255 << 16;
      f.start[4] = 3 << 15, f.step[4] = 21000;
      f.start[5] = 5 << 16, f.step[5] = 3000;
      f.texels = texels.data();
      f.width = f.height = 16;
      std::vector<uint32_t> expected;
      for (const uint32_t d : destinations) {
        std::vector<uint32_t> row(kSpanMax, d);
        f.row = row.data();
        loop(&f, 1);
        row.resize(static_cast<size_t>(f.count));
        if (expected.empty())
          expected = row;
        ASSERT_EQ(row, expected) << "destination " << d;
        for (const uint32_t p : row)
          ASSERT_EQ(p >> 24, 255u);
      }
    }
  }
}
