/*
 * Builds BC1, BC2 and BC3 blocks by hand and compares the decoded texels with palettes worked out
 * from the end points. The first tests call the block decoders directly; the last two send blocks
 * through texture creation, to check levels, cut-off blocks and the level a draw picks. ColorBlock
 * and Cycle supply the colour half for all of them.
 */
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Dxt.h"
#include "Tests/Platform/GfxTestRig.h"

#include <array>
#include <gtest/gtest.h>

using namespace GfxTest;

namespace {

// A colour half: two 5:6:5 end points and sixteen 2-bit indices.
std::array<uint8_t, 8> ColorBlock(uint16_t c0, uint16_t c1, const std::array<int, 16>& indices)
{
  // End points are stored low byte first, so 0xF800 becomes 00 F8.
  std::array<uint8_t, 8> b{static_cast<uint8_t>(c0), static_cast<uint8_t>(c0 >> 8), static_cast<uint8_t>(c1),
                           static_cast<uint8_t>(c1 >> 8)};
  // Each byte holds one row of four texels, the leftmost in the lowest bits: indices 0, 1, 2, 3
  // give 0xE4. An index above 3 would spill into its neighbour.
  for (int i = 0; i < 16; ++i)
    b[4 + i / 4] |= static_cast<uint8_t>(indices[i] << (2 * (i % 4)));
  return b;
}

// Cycle(4) goes through all the palette entries in each row; Cycle(1) is all zeros, a block of the
// first colour only. The period must not be 0.
std::array<int, 16> Cycle(int period)
{
  std::array<int, 16> a{};
  for (int i = 0; i < 16; ++i)
    a[i] = i % period;
  return a;
}

// As numbers, red is greater than blue, and the order of the two end points chooses the block's
// mode.
constexpr uint16_t kRed565 = 0xF800, kBlue565 = 0x001F;

} // namespace

TEST(GfxDxt, BC1FourColorBlock)
{
  // The first end point is greater, so entries 2 and 3 lie at one and two thirds between them: 255
  // * 2 / 3 = 170.
  const auto block = ColorBlock(kRed565, kBlue565, Cycle(4));
  uint32_t texels[16];
  DecodeBC1Block(block.data(), texels);
  const uint32_t palette[4] = {Rgba(255, 0, 0, 255), Rgba(0, 0, 255, 255), Rgba(170, 0, 85, 255), Rgba(85, 0, 170, 255)};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(texels[i], palette[i % 4]) << i;
}

TEST(GfxDxt, BC1ThreeColorBlockHasTransparentBlack)
{
  // With the smaller end point first, entry 2 is the midpoint, 127.5 rounded to 128, and entry 3
  // is fully transparent.
  const auto block = ColorBlock(kBlue565, kRed565, Cycle(4));
  uint32_t texels[16];
  DecodeBC1Block(block.data(), texels);
  const uint32_t palette[4] = {Rgba(0, 0, 255, 255), Rgba(255, 0, 0, 255), Rgba(128, 0, 128, 255), 0};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(texels[i], palette[i % 4]) << i;
}

TEST(GfxDxt, BC2ExplicitAlphaAndAlwaysFourColors)
{
  std::array<uint8_t, 16> block{};
  // Two 4-bit alphas a byte, the earlier texel in the low half: byte 1 is 0x32. Texel i gets alpha
  // i, which widens to 17 * i, so 15 becomes 255.
  for (int k = 0; k < 8; ++k)
    block[k] = static_cast<uint8_t>((2 * k) | ((2 * k + 1) << 4));
  const auto colors = ColorBlock(kBlue565, kRed565, Cycle(4)); // c0 <= c1, still four colours
  std::copy(colors.begin(), colors.end(), block.begin() + 8);
  uint32_t texels[16];
  DecodeBC2Block(block.data(), texels);
  const uint32_t palette[4] = {Rgba(0, 0, 255, 0), Rgba(255, 0, 0, 0), Rgba(85, 0, 170, 0), Rgba(170, 0, 85, 0)};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(texels[i], palette[i % 4] | (static_cast<uint32_t>(17 * i) << 24)) << i;
}

TEST(GfxDxt, BC3InterpolatedAlphaInBothModes)
{
  struct Case {
    uint8_t a0, a1;
    uint32_t table[8];
  };
  // With a0 greater, six values lie between in sevenths: (6 * 200 + 100) / 7 rounds to 186.
  // Otherwise four lie between in fifths, 50 + 40 = 90 first, and the last two entries are 0 and
  // 255.
  const Case cases[] = {{200, 100, {200, 100, 186, 171, 157, 143, 129, 114}},
                        {50, 250, {50, 250, 90, 130, 170, 210, 0, 255}}};
  for (const Case& c : cases) {
    std::array<uint8_t, 16> block{c.a0, c.a1};
    uint64_t bits = 0;
    // Sixteen 3-bit indices make 48 bits, written low byte first into bytes 2 to 7. An index can
    // straddle two bytes, hence the packing in one integer.
    for (int i = 0; i < 16; ++i)
      bits |= static_cast<uint64_t>(i % 8) << (3 * i);
    for (int k = 0; k < 6; ++k)
      block[2 + k] = static_cast<uint8_t>(bits >> (8 * k));
    const auto colors = ColorBlock(kRed565, kRed565, Cycle(1));
    std::copy(colors.begin(), colors.end(), block.begin() + 8);
    uint32_t texels[16];
    DecodeBC3Block(block.data(), texels);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(texels[i], Rgba(255, 0, 0, c.table[i % 8])) << int(c.a0) << " pixel " << i;
  }
}

// A 6×5 texture is two blocks wide and two high; the blocks' outer texels are cut.
TEST(GfxDxt, CompressedTextureWithLevelsAndPartialBlocks)
{
  Device device;
  const auto red = ColorBlock(kRed565, kRed565, Cycle(1));
  const auto blue = ColorBlock(kBlue565, kBlue565, Cycle(1));
  std::vector<uint8_t> level0; // blocks: red, blue / blue, red
  for (const auto* b : {&red, &blue, &blue, &red})
    level0.insert(level0.end(), b->begin(), b->end());
  std::vector<uint8_t> level1(blue.begin(), blue.end()); // 3×2: one block
  // The pitch counts a row of blocks, not of texels: two blocks of 8 bytes make 16.
  const SubresourceData data[2] = {{level0.data(), 16}, {level1.data(), 8}};
  TextureDesc desc;
  desc.width = 6;
  desc.height = 5;
  desc.mipLevels = 2;
  desc.format = Format::BC1_UNORM;
  desc.usage = Usage::Immutable;
  auto texture = device.CreateTexture(desc, data);
  ASSERT_TRUE(texture);
  ASSERT_EQ(texture->LevelCount(), 2);
  EXPECT_EQ(texture->Width(1), 3);
  EXPECT_EQ(texture->Height(1), 2);
  const uint32_t r = Rgba(255, 0, 0, 255), b = Rgba(0, 0, 255, 255);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(texture->Texels(0)[y * 6 + x], ((x < 4) == (y < 4)) ? r : b) << x << "," << y;
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(texture->Texels(1)[i], b);

  // Immutable without data, or as a render target, is refused.
  EXPECT_FALSE(device.CreateTexture(desc, nullptr));
  // Default usage with data given leaves the render target binding as the reason for refusal.
  desc.usage = Usage::Default;
  desc.bindFlags = BindShaderResource | BindRenderTarget;
  EXPECT_FALSE(device.CreateTexture(desc, data));
}

// A minified draw picks the smaller level.
TEST(GfxDxt, MinificationSamplesTheSmallerLevel)
{
  Rig rig(2, 2);
  const auto red = ColorBlock(kRed565, kRed565, Cycle(1));
  const auto blue = ColorBlock(kBlue565, kBlue565, Cycle(1));
  // Level 1 is 2 × 2 but still takes a whole block. Each level has its own colour, so the pixel
  // tells which was sampled.
  const SubresourceData data[2] = {{red.data(), 8}, {blue.data(), 8}};
  TextureDesc desc;
  desc.width = 4;
  desc.height = 4;
  desc.mipLevels = 2;
  desc.format = Format::BC1_UNORM;
  desc.usage = Usage::Immutable;
  rig.SetTexture(rig.device.CreateTexture(desc, data));
  rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
  rig.SetSampler(Filter::Point, AddressMode::Clamp, AddressMode::Clamp);
  rig.DrawRect(0, 0, 2, 2, Rgba(255, 255, 255, 255)); // 4 texels over 2 pixels: level 1
  EXPECT_EQ(rig.Pixel(0, 0), Rgba(0, 0, 255, 255));
  rig.DrawRect(0, 0, 2, 2, Rgba(255, 255, 255, 255), 0.5f, 0.5f); // 2 texels over 2 pixels: level 0
  EXPECT_EQ(rig.Pixel(0, 0), Rgba(255, 0, 0, 255));
}
