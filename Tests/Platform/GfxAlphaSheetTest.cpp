#include "Tests/Platform/GfxTestRig.h"

#include "Platform/Gfx/SpanKernelTable.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace GfxTest;

namespace AlphaSheet {

constexpr int kSheetWidth = 32, kSheetHeight = 16;
constexpr int kTargetWidth = 96, kTargetHeight = 40;
constexpr uint32_t kBackground = Rgba(20, 40, 60, 255);

// Coverage as glyphs have it: runs of clear and full with edges between.
std::vector<uint8_t> Coverage()
{
  std::vector<uint8_t> bytes(kSheetWidth * kSheetHeight);
  uint32_t seed = 5;
  for (uint8_t& b : bytes) {
    seed = seed * 1664525u + 1013904223u;
    const uint32_t pick = seed >> 24;
    b = pick < 90 ? 0 : pick < 180 ? 255 : static_cast<uint8_t>(seed >> 8);
  }
  return bytes;
}

std::shared_ptr<Texture> AlphaTexture(Device& device, const std::vector<uint8_t>& coverage)
{
  TextureDesc desc;
  desc.width = kSheetWidth;
  desc.height = kSheetHeight;
  desc.format = Format::R8_UNORM;
  const SubresourceData data{coverage.data(), kSheetWidth};
  return device.CreateTexture(desc, &data);
}

// The same sheet as the white RGBA picture fonts were drawn from before.
std::shared_ptr<Texture> WhiteTexture(Device& device, const std::vector<uint8_t>& coverage)
{
  std::vector<uint32_t> texels;
  for (const uint8_t b : coverage)
    texels.push_back(Rgba(255, 255, 255, b));
  TextureDesc desc;
  desc.width = kSheetWidth;
  desc.height = kSheetHeight;
  const SubresourceData data{texels.data(), kSheetWidth * 4};
  return device.CreateTexture(desc, &data);
}

struct Quad {
  float x, y, width, height, u0, v0, u1, v1, turn; // turn: radians about the centre
};

// Glyph quads texel for texel, moved by fractions, magnified, minified,
// rotated and reaching past the sheet's edges.
const Quad kQuads[] = {
    {0, 0, 32, 16, 0, 0, 1, 1, 0},
    {33.5f, 0.25f, 32, 16, 0, 0, 1, 1, 0},
    {0, 17, 44, 22, 0.1f, 0.2f, 0.6f, 0.9f, 0},
    {66, 0, 13, 7, -0.1f, -0.2f, 1.0f, 1.1f, 0},
    {48, 18, 26, 16, 0.05f, 0.1f, 0.7f, 0.8f, 0.4f},
    {76, 10, 18, 28, -0.3f, 0.2f, 1.4f, 1.3f, -0.7f},
};

struct Drawing {
  const char* program;
  Filter filter;
  AddressMode address;
  uint32_t tint;
  BlendDesc blend;
};

std::vector<uint32_t> Render(const std::shared_ptr<Texture>& texture, const Drawing& d, unsigned threads)
{
  Rig rig(kTargetWidth, kTargetHeight, threads);
  rig.UsePrograms("SimpleGeometry_Tex_VS", d.program);
  rig.SetTexture(texture);
  rig.SetSampler(d.filter, d.address, d.address);
  rig.SetBlend(d.blend);
  rig.SetAlphaReference(0.3f);
  rig.Clear(kBackground);
  const auto r = static_cast<uint8_t>(Channel(d.tint, 0)), g = static_cast<uint8_t>(Channel(d.tint, 1)),
             b = static_cast<uint8_t>(Channel(d.tint, 2)), a = static_cast<uint8_t>(Channel(d.tint, 3));
  for (const Quad& q : kQuads) {
    const float cx = q.x + q.width / 2, cy = q.y + q.height / 2;
    const float c = std::cos(q.turn), n = std::sin(q.turn);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
      const float dx = corners[i][0] * q.width / 2, dy = corners[i][1] * q.height / 2;
      vertices[i] = {cx + dx * c - dy * n, cy + dx * n + dy * c, 0, r, g, b, a, corners[i][0] < 0 ? q.u0 : q.u1,
                     corners[i][1] < 0 ? q.v0 : q.v1};
    }
    rig.Draw(Topology::TriangleList, {vertices[0], vertices[1], vertices[2], vertices[2], vertices[3], vertices[0]});
  }
  return rig.Pixels();
}

// Program copies that never take the integer loops.
void RegisterGeneral(const char* from, const char* name)
{
  const PixelProgram* program = FindPixelProgram(from);
  ASSERT_NE(program, nullptr) << from;
  PixelProgram general = *program;
  general.name = name;
  general.shape = PixelShape::General;
  RegisterPixelProgram(general);
}

} // namespace AlphaSheet

// An 8-bit sheet keeps a byte a texel, and text drawn from it through the
// alpha-sheet programs is every pixel the text drawn from the same coverage
// as a white RGBA sheet through the textured ones: on the integer loops and
// the float path, alpha-tested, point and linear, clamped and wrapped, white
// and tinted, blended, added and overwritten, on one raster thread and many.
TEST(GfxAlphaSheet, TextFromAnAlphaSheetDrawsAsFromItsWhiteRgbaSheet)
{
  using namespace AlphaSheet;
  RegisterBuiltinPrograms(); // run alone, no device has registered them yet
  RegisterGeneral("SimpleGeometry_Tex_PS", "GfxTest_AlphaSheetWhiteGeneral_PS");
  RegisterGeneral("SimpleGeometry_TexAlpha_PS", "GfxTest_AlphaSheetGeneral_PS");
  Device device(1);
  const std::vector<uint8_t> coverage = Coverage();
  const std::shared_ptr<Texture> alpha = AlphaTexture(device, coverage), white = WhiteTexture(device, coverage);
  ASSERT_NE(alpha, nullptr);
  ASSERT_TRUE(alpha->HoldsBytes());
  const std::pair<const char*, const char*> programs[] = {
      {"SimpleGeometry_Tex_PS", "SimpleGeometry_TexAlpha_PS"},
      {"SimpleGeometry_Tex_AlphaTest_PS", "SimpleGeometry_TexAlpha_AlphaTest_PS"},
      {"GfxTest_AlphaSheetWhiteGeneral_PS", "GfxTest_AlphaSheetGeneral_PS"},
  };
  const BlendDesc blends[] = {
      {true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::Zero},
      {true, BlendFactor::SrcAlpha, BlendFactor::One, BlendFactor::One, BlendFactor::Zero},
      {false, BlendFactor::One, BlendFactor::Zero, BlendFactor::One, BlendFactor::Zero},
  };
  int compared = 0;
  for (const auto& [whiteProgram, alphaProgram] : programs)
    for (const Filter filter : {Filter::Point, Filter::Linear})
      for (const AddressMode address : {AddressMode::Clamp, AddressMode::Wrap})
        for (const uint32_t tint : {kWhite, Rgba(250, 120, 30, 200)})
          for (const BlendDesc& blend : blends)
            for (const unsigned threads : {1u, 4u}) {
              SCOPED_TRACE(std::string(alphaProgram) + " filter " + std::to_string(int(filter)) + " address " +
                           std::to_string(int(address)) + (tint == kWhite ? " white" : " tinted") + " blend " +
                           std::to_string(int(blend.srcColor)) + "/" + std::to_string(int(blend.destColor)) +
                           (blend.enable ? "" : " off") + " threads " + std::to_string(threads));
              const std::vector<uint32_t> expected =
                  Render(white, {whiteProgram, filter, address, tint, blend}, threads);
              const std::vector<uint32_t> drawn = Render(alpha, {alphaProgram, filter, address, tint, blend}, threads);
              EXPECT_EQ(drawn, expected) << FirstDifference(drawn, expected, kTargetWidth);
              ++compared;
            }
  EXPECT_EQ(compared, 3 * 2 * 2 * 2 * 3 * 2);
  // The texels are still a byte each: sampling never widened them.
  EXPECT_EQ(alpha->Bytes()[5], coverage[5]);
}

// The alpha loops of both lane forms draw every span as the textured loops
// draw the white texels the bytes stand for: magnified, unscaled, minified,
// mirrored, slanted and across the edges, every blend, white and tinted.
TEST(GfxAlphaSheet, TheAlphaLoopsOfEveryLaneFormReadBytesAsWhiteTexels)
{
  using namespace AlphaSheet;
  constexpr int kWidth = 64, kHeight = 8;
  std::vector<uint8_t> bytes(kWidth * kHeight / 4 * 4 + 4); // with the word past the last byte
  std::vector<uint32_t> texels(kWidth * kHeight);
  uint32_t seed = 77;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    seed = seed * 1664525u + 1013904223u;
    bytes[i] = static_cast<uint8_t>(seed >> 20);
    texels[i] = Rgba(255, 255, 255, bytes[i]);
  }
  struct Case {
    const char* name;
    double u, du, v, dv;
  };
  const Case cases[] = {
      {"magnified", 3.3, 0.41, 2.7, 0},           {"texel for pixel", 4, 1, 3.5, 0},
      {"between texels", 0.25, 1, 1.75, 0},        {"minified", 1.6, 1.9, 3.2, 0},
      {"mirrored", 60.2, -0.55, 4.4, 0},           {"past the right edge", 50.6, 0.7, 7.6, 0},
      {"slanted", 5.2, 0.5, 0.3, 0.11},            {"across the left edge", -4.5, 0.3, 2.5, 0},
      {"magnified many times", 3.3, 0.05, 2.7, 0},
  };
  std::vector<std::pair<const char*, const SpanKernelTable*>> forms = {{"four lanes", &PortableSpanKernels()}};
  if (Avx2SpanKernels())
    forms.emplace_back("eight lanes", Avx2SpanKernels());
  for (const auto& [name, table] : forms)
    for (const Case& c : cases)
      for (int filter = 0; filter < 2; ++filter)
        for (int blend = 0; blend < kFusedBlendCount; ++blend)
          for (const bool tinted : {false, true})
            for (const bool wrap : {false, true}) {
              FusedSpan f;
              f.count = 45;
              f.room = f.count;
              f.start[4] = static_cast<int32_t>(c.u * 65536.0);
              f.step[4] = static_cast<int32_t>(c.du * 65536.0);
              f.start[5] = static_cast<int32_t>(c.v * 65536.0);
              f.step[5] = static_cast<int32_t>(c.dv * 65536.0);
              const int32_t colour[4] = {200, 90, 255, 170};
              for (int k = 0; k < 4; ++k) {
                f.start[k] = (tinted ? colour[k] : 255) << 16;
                f.step[k] = tinted ? 1500 * (k + 1) : 0;
              }
              f.width = kWidth;
              f.height = kHeight;
              f.uMask = wrap ? kWidth - 1 : ~0u;
              f.vMask = wrap ? kHeight - 1 : ~0u;
              std::vector<uint32_t> expected(kSpanMax + 8, Rgba(30, 60, 90, 120)), drawn = expected;
              FusedSpan w = f;
              w.texels = texels.data();
              w.row = expected.data();
              (tinted ? table->texturedTinted : table->texturedWhite)[filter][blend](&w, 1);
              f.texels = reinterpret_cast<const uint32_t*>(bytes.data());
              f.row = drawn.data();
              (tinted ? table->alphaTinted : table->alphaWhite)[filter][blend](&f, 1);
              ASSERT_EQ(drawn, expected) << name << " " << c.name << " filter " << filter << " blend " << blend
                                         << (tinted ? " tinted" : " white") << (wrap ? " wrapped" : " clamped");
            }
}
