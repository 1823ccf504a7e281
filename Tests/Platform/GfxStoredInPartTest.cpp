#include "Tests/Platform/GfxTestRig.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace GfxTest;

namespace StoredInPart {

// A 5 × 3 picture padded to 16 × 8 as decoded art is: its right column and
// bottom row repeated once, zeros beyond.
constexpr int kLogicalWidth = 16, kLogicalHeight = 8, kPictureWidth = 5, kPictureHeight = 3;
constexpr int kStoredWidth = kPictureWidth + 2, kStoredHeight = kPictureHeight + 2;
constexpr int kTargetWidth = 64;
constexpr uint32_t kBackground = Rgba(20, 40, 60, 255);

std::vector<uint32_t> Padded(bool opaque)
{
  std::vector<uint32_t> texels(kLogicalWidth * kLogicalHeight, 0);
  uint32_t seed = 23;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      texels[y * kLogicalWidth + x] = (seed ^ (seed >> 11)) | (opaque ? 0xFF000000u : 0u);
    }
  for (int y = 0; y < kPictureHeight; ++y)
    texels[y * kLogicalWidth + kPictureWidth] = texels[y * kLogicalWidth + kPictureWidth - 1];
  for (int x = 0; x < kLogicalWidth; ++x)
    texels[kPictureHeight * kLogicalWidth + x] = texels[(kPictureHeight - 1) * kLogicalWidth + x];
  return texels;
}

TextureDesc Desc()
{
  TextureDesc desc;
  desc.width = kLogicalWidth;
  desc.height = kLogicalHeight;
  desc.bindFlags = BindShaderResource | BindRenderTarget;
  return desc;
}

// The padded texels as a texture of all of them, or of the stored part only.
std::shared_ptr<Texture> Make(Device& device, const std::vector<uint32_t>& padded, bool inPart)
{
  const int w = inPart ? kStoredWidth : kLogicalWidth, h = inPart ? kStoredHeight : kLogicalHeight;
  OwnedTexels texels(static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * w * h)));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      texels[y * w + x] = padded[y * kLogicalWidth + x];
  return inPart ? device.CreateTexture(Desc(), std::move(texels), kStoredWidth, kStoredHeight)
                : device.CreateTexture(Desc(), std::move(texels));
}

struct Quad {
  float x, y, width, height, u0, v0, u1, v1, turn; // turn: radians about the centre
};

// Draws reaching the picture's edges and the padding past them: texel for
// texel, shifted by fractions, magnified, minified, rotated, past the
// texture's own edges (where wrapping comes round to the picture).
const Quad kQuads[] = {
    {0, 0, 16, 8, 0, 0, 1, 1, 0},
    {17.5f, 0.5f, 16, 8, 0, 0, 1, 1, 0},
    {0, 9, 40, 20, 0.2f, 0.25f, 0.45f, 0.62f, 0},
    {35, 0, 9, 5, -0.1f, -0.2f, 1.0f, 1.1f, 0},
    {44, 10, 18, 14, 0.1f, 0.1f, 0.5f, 0.7f, 0.5f},
    {40, 24, 22, 7, -0.6f, -0.5f, 1.7f, 1.8f, -0.3f},
    {2, 30, 28, 2, 0.3125f, 0.45f, 0.3125f + 28.0f / 16, 0.45f, 0},
};

std::vector<uint32_t> Render(const std::shared_ptr<Texture>& texture, const char* program, Filter filter,
                             AddressMode u, AddressMode v, uint32_t tint)
{
  Rig rig(kTargetWidth, 32, 1);
  rig.UsePrograms("SimpleGeometry_Tex_VS", program);
  rig.SetTexture(texture);
  rig.SetSampler(filter, u, v);
  rig.SetBlend({true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::Zero});
  const float blur[4] = {1.37f, 1.0f / kLogicalWidth, 1.0f / kLogicalHeight, 0.0f};
  rig.context.SetPixelConstantBuffer(0, rig.device.CreateBuffer({16, Usage::Dynamic, BindConstantBuffer}, blur));
  rig.Clear(kBackground);
  const auto r = static_cast<uint8_t>(Channel(tint, 0)), g = static_cast<uint8_t>(Channel(tint, 1)),
             b = static_cast<uint8_t>(Channel(tint, 2)), a = static_cast<uint8_t>(Channel(tint, 3));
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
    rig.Draw(Topology::TriangleList,
             {vertices[0], vertices[1], vertices[2], vertices[2], vertices[3], vertices[0]});
  }
  return rig.Pixels();
}

// Pixels of the first quad (texel for texel) and of the last (row 3 from
// texel 5 on, wrapping at 16) that must show given texels: the picture's
// last column, its repeated edge, the zeros past it, the repeated bottom row
// and what wrapping brings back. A zero texel leaves the background with
// alpha 0; opaque ones are drawn as they are.
void ExpectEdgeTexels(const std::vector<uint32_t>& drawn, const std::vector<uint32_t>& padded, Filter filter,
                      AddressMode u)
{
  const uint32_t zero = kBackground & 0x00FFFFFFu;
  auto texel = [&](int x, int y) { return padded[y * kLogicalWidth + x]; };
  struct Expected {
    int x, y;
    uint32_t rgba;
  };
  std::vector<Expected> cases = {
      {4, 0, texel(4, 0)}, {5, 0, texel(4, 0)}, {6, 0, zero},         {15, 0, zero},       {5, 2, texel(4, 2)},
      {0, 3, texel(0, 2)}, {5, 3, texel(4, 2)}, {6, 3, zero},         {0, 4, zero},        {15, 7, zero},
  };
  if (filter == Filter::Point) {
    // Row 30 samples texel row 3.6, texels 5.5, 6.5, … from pixel 2 on.
    cases.push_back({2, 30, texel(4, 2)});
    cases.push_back({3, 30, zero});
    cases.push_back({13, 30, u == AddressMode::Wrap ? texel(0, 2) : zero});
    cases.push_back({14, 30, u == AddressMode::Wrap ? texel(1, 2) : zero});
  }
  for (const Expected& e : cases)
    EXPECT_EQ(drawn[e.y * kTargetWidth + e.x], e.rgba) << "pixel " << e.x << ", " << e.y;
}

} // namespace StoredInPart

// A padded texture stored as its picture, the repeated edge and one zero
// beyond draws every pixel as the same texture stored whole: point and linear
// sampling, clamped, wrapped and mirrored, on the integer loops, the float
// path and the blur, at the picture's edges and past them, the edge texels,
// their repeat and the zeros beyond showing where they lie; and sampling never
// makes it store the rest.
TEST(GfxStoredInPart, APaddedTextureStoredInPartDrawsAsTheWholeOne)
{
  using namespace StoredInPart;
  RegisterBuiltinPrograms(); // run alone, no device has registered them yet
  const PixelProgram* textured = FindPixelProgram("SimpleGeometry_Tex_PS");
  ASSERT_NE(textured, nullptr);
  PixelProgram general = *textured;
  general.name = "GfxTest_StoredInPartGeneral_PS";
  general.shape = PixelShape::General;
  RegisterPixelProgram(general);

  Device device(1);
  struct Sampling {
    Filter filter;
    AddressMode u, v;
  };
  const Sampling samplings[] = {
      {Filter::Point, AddressMode::Clamp, AddressMode::Clamp}, {Filter::Point, AddressMode::Wrap, AddressMode::Wrap},
      {Filter::Point, AddressMode::Mirror, AddressMode::Clamp}, {Filter::Linear, AddressMode::Clamp, AddressMode::Clamp},
      {Filter::Linear, AddressMode::Wrap, AddressMode::Wrap},   {Filter::Linear, AddressMode::Wrap, AddressMode::Clamp},
      {Filter::Linear, AddressMode::Clamp, AddressMode::Mirror},
  };
  for (const bool opaque : {false, true}) {
    const std::vector<uint32_t> padded = Padded(opaque);
    const std::shared_ptr<Texture> whole = Make(device, padded, false), part = Make(device, padded, true);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->Width(), kLogicalWidth);
    ASSERT_EQ(part->StoredWidth(), kStoredWidth);
    for (const char* program : {"SimpleGeometry_Tex_PS", general.name.c_str(), "BlurShader_PS"})
      for (const Sampling& s : samplings)
        for (const uint32_t tint : {kWhite, Rgba(200, 90, 255, 170)}) {
          SCOPED_TRACE(std::string(program) + " filter " + std::to_string(int(s.filter)) + " address " +
                       std::to_string(int(s.u)) + "/" + std::to_string(int(s.v)) + (opaque ? " opaque" : "") +
                       (tint == kWhite ? " white" : " tinted"));
          const std::vector<uint32_t> expected = Render(whole, program, s.filter, s.u, s.v, tint);
          const std::vector<uint32_t> drawn = Render(part, program, s.filter, s.u, s.v, tint);
          EXPECT_EQ(drawn, expected) << FirstDifference(drawn, expected, 64);
          if (opaque && tint == kWhite && program != std::string("BlurShader_PS"))
            ExpectEdgeTexels(drawn, padded, s.filter, s.u);
        }
    EXPECT_EQ(part->StoredWidth(), kStoredWidth);
    EXPECT_EQ(part->StoredHeight(), kStoredHeight);
  }
}

// What the opaque-block search finds of a box, and every texel read whole
// (a copy, then drawing into it), are as of the texture stored whole.
TEST(GfxStoredInPart, OpaqueBoxesAndTheWholeTexelsAreAsOfTheWholeTexture)
{
  using namespace StoredInPart;
  Device device(1);
  const std::vector<uint32_t> padded = Padded(true);
  const std::shared_ptr<Texture> whole = Make(device, padded, false), part = Make(device, padded, true);
  ASSERT_NE(part, nullptr);
  whole->FindOpaqueBlocks();
  part->FindOpaqueBlocks();
  // x0, y0, x1, y1: the picture, with its repeated edge, into the zeros, past
  // the stored part, whole.
  const int boxes[][4] = {{0, 0, 5, 3},  {0, 0, 6, 4},   {4, 2, 6, 4},  {0, 0, 7, 3},   {0, 0, 5, 5},
                          {6, 0, 16, 8}, {0, 0, 16, 8},  {5, 3, 6, 4},  {3, 0, 6, 1},   {1, 3, 4, 4}};
  for (const auto& b : boxes)
    EXPECT_EQ(part->IsOpaque(b[0], b[1], b[2], b[3]), whole->IsOpaque(b[0], b[1], b[2], b[3]))
        << b[0] << " " << b[1] << " " << b[2] << " " << b[3];
  EXPECT_TRUE(part->IsOpaque(0, 0, 6, 4));
  EXPECT_FALSE(part->IsOpaque(0, 0, 7, 3));

  TextureDesc staging = Desc();
  staging.usage = Usage::Staging;
  staging.bindFlags = 0;
  const std::shared_ptr<Texture> copy = device.CreateTexture(staging, nullptr);
  ASSERT_NE(copy, nullptr);
  device.ImmediateContext().CopySubresourceRegion(*copy, 0, 0, 0, *part, 0, nullptr);
  const uint32_t* copied = std::as_const(*copy).Texels();
  EXPECT_EQ(std::vector<uint32_t>(copied, copied + padded.size()), padded);
  EXPECT_EQ(part->StoredWidth(), kLogicalWidth);
  EXPECT_EQ(part->StoredHeight(), kLogicalHeight);
  const uint32_t* texels = std::as_const(*part).Texels();
  EXPECT_EQ(std::vector<uint32_t>(texels, texels + padded.size()), padded);
}
