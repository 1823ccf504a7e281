/*
 * Draws small scenes through a Rig's device and context, reads the pixels back, and compares them
 * exactly or within a stated bound. What to expect comes from hand-worked tables, from formulas
 * evaluated in the test, or from a second render that takes another path: another thread count,
 * other cuts into draws, or a pixel program without its special shape. A case sets programs,
 * texture, sampler and states on the rig, clears, draws, then reads pixels and sometimes depth.
 * State stays on a rig between draws, so cases sharing one set again whatever they change and
 * clear before drawing. Several tests add colours up or put an odd colour underneath, so that a
 * pixel missed or drawn twice shows.
 */
#include "Platform/Gfx/SpanKernelTable.h"
#include "Tests/Platform/GfxTestRig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace GfxTest;

namespace {


// The float rule the device follows: clamp to [0, 1], times 255, round.
uint32_t ToByte(float v)
{
  // The order of the two calls matters for NaN: fmax returns its other argument, so NaN becomes 0
  // and the cast below never sees it.
  v = std::fmin(std::fmax(v, 0.0f), 1.0f);
  // Adding a half before the cast cuts off the fraction rounds to the nearest byte: 0.5 gives
  // 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
  return static_cast<uint32_t>(v * 255.0f + 0.5f);
}


float Unit(uint32_t byte)
{
  // Multiplying by the reciprocal can differ from dividing by 255 in the last bit. The float rule
  // below is compared for exact pixels, so its rounding hangs on such details.
  return static_cast<float>(byte) * (1.0f / 255.0f);
}

// Blending is on in the result whatever the factors. Colour factors come first, then those for
// alpha, each as source before destination.
BlendDesc Blend(BlendFactor sc, BlendFactor dc, BlendFactor sa, BlendFactor da, uint8_t mask = WriteAll)
{
  return {true, sc, dc, sa, da, mask};
}

} // namespace

// Point sampling with clamping takes the integer path; mirroring (the same
// texels here) the general float one. Each gives its rule's exact pixels.
TEST(GfxRasterizer, TexturedTintedAlphaBlendedQuadGivesExactPixels)
{
  const uint32_t background = Rgba(10, 200, 30, 255);
  const uint32_t tint = Rgba(255, 128, 64, 200);
  std::vector<uint32_t> texels(16);
  // Alpha climbs by 17 from 0 to 255, so the sixteen texels run from fully clear to opaque in even
  // steps, while red rises and green falls.
  for (uint32_t i = 0; i < 16; ++i)
    texels[i] = Rgba(16 * i, 255 - 16 * i, 100, 17 * i);
  // Texel × tint rounded to a byte, then blended and rounded once more.
  auto integerRule = [&](uint32_t t) {
    uint32_t s[4];
    for (int c = 0; c < 4; ++c)
      s[c] = RoundDiv255(Channel(t, c) * Channel(tint, c));
    // Alpha is the source's own, as the blend below uses One and Zero for it. The two colour
    // weights, s[3] and 255 - s[3], add up to 255, so a channel's sum is at most 255 × 255 and its
    // quotient cannot spill into the next channel.
    uint32_t out = s[3] << 24;
    for (int c = 0; c < 3; ++c)
      out |= RoundDiv255(s[c] * s[3] + Channel(background, c) * (255 - s[3])) << (8 * c);
    return out;
  };
  // Float colours throughout, rounded once.
  auto floatRule = [&](uint32_t t) {
    float s[4];
    for (int c = 0; c < 4; ++c)
      s[c] = Unit(Channel(t, c)) * Unit(Channel(tint, c));
    // Texel 8 shows what the missing middle rounding changes. Its alpha is 136 × 200 / 255 =
    // 106.67, and its red 128 over 10 gives 59.36 here, so 59. The integer rule rounds alpha to
    // 107 first and gets 15176 / 255 = 59.51, so 60.
    uint32_t out = ToByte(s[3]) << 24;
    for (int c = 0; c < 3; ++c)
      out |= ToByte(s[c] * s[3] + Unit(Channel(background, c)) * (1.0f - s[3])) << (8 * c);
    return out;
  };
  // If both rules agreed on all sixteen texels, the loop below could not tell which path had drawn
  // a pixel, so at least one has to differ.
  int differing = 0;
  for (const uint32_t t : texels)
    differing += integerRule(t) != floatRule(t);
  EXPECT_GT(differing, 0) << "the texels should tell the two rules apart";

  for (const AddressMode mode : {AddressMode::Clamp, AddressMode::Mirror}) {
    Rig rig(8, 8);
    rig.Clear(background);
    rig.SetTexture(rig.MakeTexture(4, 4, texels));
    rig.SetSampler(Filter::Point, mode, mode);
    rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
    rig.SetBlend(Blend(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::Zero));
    // Four pixels by four for a texture of four texels by four: each pixel centre falls on one
    // texel's centre. The coordinates stay within the texture, which is why mirroring reads the
    // same texels as clamping.
    rig.DrawRect(2, 3, 6, 7, tint);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        if (x < 2 || x >= 6 || y < 3 || y >= 7) {
          EXPECT_EQ(rig.Pixel(x, y), background) << x << "," << y;
          continue;
        }
        // The rectangle's corner at (2, 3) is taken off to find the texel: pixel (3, 5) shows
        // texel 2 × 4 + 1 = 9.
        const uint32_t t = texels[static_cast<size_t>((y - 3) * 4 + (x - 2))];
        EXPECT_EQ(rig.Pixel(x, y), mode == AddressMode::Clamp ? integerRule(t) : floatRule(t))
            << x << "," << y << " mode " << static_cast<int>(mode);
      }
  }
}

// Every blend mode of the engine's table, with each write mask, against its
// formula evaluated here in double precision.
TEST(GfxRasterizer, EachBlendStateMatchesItsFormula)
{
  using F = BlendFactor;
  struct Mode {
    F sc, dc, sa, da;
  };
  const Mode modes[] = {{F::SrcAlpha, F::InvSrcAlpha, F::One, F::Zero}, {F::SrcAlpha, F::One, F::One, F::Zero},
                        {F::DestAlpha, F::InvDestAlpha, F::Zero, F::One}, {F::DestAlpha, F::One, F::Zero, F::One},
                        {F::BlendFactor, F::InvBlendFactor, F::One, F::Zero}, {F::Zero, F::Zero, F::Zero, F::Zero},
                        {F::DestAlpha, F::Zero, F::Zero, F::One},         {F::One, F::InvSrcAlpha, F::One, F::InvSrcAlpha}};
  // The source is 0.8, 0.4, 0.2 with alpha 0.6. Its channels differ from one another and from the
  // destination's, so a swapped channel or factor tends to change the result.
  const uint32_t src = Rgba(204, 102, 51, 153), dst = Rgba(40, 120, 200, 100);
  const double k[4] = {0.25, 0.5, 0.75, 0.5};
  // Gives a factor's value for channel c. Only the constant factors depend on the channel; the
  // alpha ones read index 3 whatever c is. The default case serves InvBlendFactor, the one factor
  // in the table that has no case of its own, so a new factor in the table needs a case here.
  auto factor = [&](F f, int c, const double* s, const double* d) -> double {
    switch (f) {
    case F::Zero: return 0;
    case F::One: return 1;
    case F::SrcAlpha: return s[3];
    case F::InvSrcAlpha: return 1 - s[3];
    case F::DestAlpha: return d[3];
    case F::InvDestAlpha: return 1 - d[3];
    case F::BlendFactor: return k[c];
    default: return 1 - k[c];
    }
  };
  Rig rig(2, 2);
  rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
  // Bit c of the mask lets channel c be written, so 7 is red, green and blue without alpha, and 8
  // is alpha alone.
  for (const uint8_t mask : {uint8_t{WriteAll}, uint8_t{7}, uint8_t{8}}) {
    // Round -1 has blending off. One and Zero then make the formula yield the source itself, so
    // the same check serves for it.
    for (int m = -1; m < 8; ++m) {
      const bool enabled = m >= 0;
      const Mode mode = enabled ? modes[m] : Mode{F::One, F::Zero, F::One, F::Zero};
      // The blend reads what the target holds, so each round has to start from dst again and not
      // from the round before.
      rig.Clear(dst);
      rig.SetBlend({enabled, mode.sc, mode.dc, mode.sa, mode.da, mask},
                   {static_cast<float>(k[0]), static_cast<float>(k[1]), static_cast<float>(k[2]),
                    static_cast<float>(k[3])});
      rig.DrawRect(0, 0, 2, 2, src);
      double s[4], d[4];
      for (int c = 0; c < 4; ++c) {
        s[c] = Channel(src, c) / 255.0;
        d[c] = Channel(dst, c) / 255.0;
      }
      for (int c = 0; c < 4; ++c) {
        // For the first mode red is 0.8 × 0.6 + 40/255 × 0.4, that is 138.4 of 255, and 138 is
        // expected. Alpha has its own pair of factors and gives 153.
        double v = c < 3 ? s[c] * factor(mode.sc, c, s, d) + d[c] * factor(mode.dc, c, s, d)
                         : s[3] * factor(mode.sa, 3, s, d) + d[3] * factor(mode.da, 3, s, d);
        v = std::fmin(std::fmax(v, 0.0), 1.0);
        // A channel that the mask leaves out must keep the byte it was cleared to, whatever the
        // formula says.
        const uint32_t expected = (mask & (1 << c)) ? static_cast<uint32_t>(std::lround(v * 255.0)) : Channel(dst, c);
        for (int p = 0; p < 4; ++p)
          EXPECT_EQ(Channel(rig.Pixel(p % 2, p / 2), c), expected) << "mode " << m << " mask " << int(mask) << " channel " << c;
      }
    }
  }
}

// A 2×1 texture, black then white, across 8 pixels with u running 0 to 2.
TEST(GfxRasterizer, PointAndLinearSamplingWithEachAddressMode)
{
  // Each pixel steps half a texel, its centre at (x + 0.5) / 2 texels. Texel centres lie at 0.5
  // and 1.5, so linear pixel 0, at 0.25, takes three quarters of texel 0 and a quarter of its left
  // neighbour. Wrapping makes that neighbour white, giving 64, while clamping repeats the black
  // one, giving 0. At point pixel 6 the texel index is 3, which wrapping turns into 1, and
  // mirroring into 0.
  struct Case {
    Filter filter;
    AddressMode address;
    uint32_t expected[8]; // red channel per pixel
  };
  const Case cases[] = {
      {Filter::Point, AddressMode::Wrap, {0, 0, 255, 255, 0, 0, 255, 255}},
      {Filter::Point, AddressMode::Clamp, {0, 0, 255, 255, 255, 255, 255, 255}},
      {Filter::Point, AddressMode::Mirror, {0, 0, 255, 255, 255, 255, 0, 0}},
      {Filter::Linear, AddressMode::Wrap, {64, 64, 191, 191, 64, 64, 191, 191}},
      {Filter::Linear, AddressMode::Clamp, {0, 64, 191, 255, 255, 255, 255, 255}},
      {Filter::Linear, AddressMode::Mirror, {0, 64, 191, 255, 255, 191, 64, 0}},
  };
  Rig rig(8, 1);
  rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
  rig.SetBlend({});
  rig.SetTexture(rig.MakeTexture(2, 1, {kBlack, kWhite}));
  for (const Case& c : cases) {
    // Red 1 is in none of the expected rows, so a pixel that was not drawn cannot pass for a black
    // one.
    rig.Clear(Rgba(1, 2, 3, 4));
    rig.SetSampler(c.filter, c.address, AddressMode::Clamp);
    rig.DrawRect(0, 0, 8, 1, kWhite, 2.0f, 1.0f);
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(Channel(rig.Pixel(x, 0), 0), c.expected[x])
          << "filter " << int(c.filter) << " address " << int(c.address) << " pixel " << x;
  }
}

// Linear filtering on the integer path stays within 2 of the float path in
// every channel: sprites scaled down and up, shifted by fractions of a pixel,
// rotated, and reading past the texture's edges, white and tinted, for each
// pair of the address modes that path takes. The float path runs the same
// program registered without its shape.
TEST(GfxRasterizer, LinearFilteringOnTheIntegerPathKeepsCloseToTheFloatPath)
{
  RegisterBuiltinPrograms(); // run alone, no device has registered them yet
  const PixelProgram* textured = FindPixelProgram("SimpleGeometry_Tex_PS");
  ASSERT_NE(textured, nullptr);
  // A copy is changed and the registered entry stays as it is, so both programs can be drawn with
  // by name. Only the name and the shape differ; the shading stays the same, which makes the two
  // renders comparable.
  PixelProgram general = *textured;
  general.name = "GfxTest_TexturedGeneral_PS";
  general.shape = PixelShape::General;
  RegisterPixelProgram(general);

  // A sprite's place before turning, in pixels, and the texture coordinates of its first and
  // opposite corners. Coordinates below 0 or above 1 make the address modes matter.
  struct Sprite {
    const char* name;
    float x, y, width, height, u0, v0, u1, v1, turn; // turn: radians about the centre
  };
  const Sprite sprites[] = {
      {"texel for pixel", 2, 2, 8, 8, 0, 0, 1, 1, 0},
      {"half a pixel off", 12.5f, 2.5f, 8, 8, 0, 0, 1, 1, 0},
      {"scaled up", 1.25f, 12.75f, 21, 13, 0, 0, 1, 1, 0},
      {"scaled down", 24, 2, 5.5f, 3.25f, 0, 0, 1, 1, 0},
      {"stretched one way", 24, 8, 14.3f, 4, 0, 0, 1, 1, 0},
      {"past the edges", 24, 14, 15, 15, -0.7f, -1.3f, 1.9f, 2.2f, 0},
      {"rotated", 40, 4, 14, 10, 0, 0, 1, 1, 0.4f},
      {"rotated past the edges", 40, 17, 12, 12, -0.5f, 0.2f, 1.6f, 1.4f, -1.1f},
  };
  std::vector<uint32_t> texels(64);
  uint32_t seed = 5;
  for (auto& t : texels) {
    // The low bits of such a generator repeat after few steps, and red is the low byte. Folding
    // higher bits into them gives red a scatter like that of the other channels.
    seed = seed * 1664525u + 1013904223u;
    t = seed ^ (seed >> 13);
  }
  // The largest difference seen over all renders. It has to end above 0, as the check after the
  // loops explains.
  int largest = 0;
  for (const AddressMode au : {AddressMode::Wrap, AddressMode::Clamp})
    for (const AddressMode av : {AddressMode::Wrap, AddressMode::Clamp})
      for (const uint32_t tint : {kWhite, Rgba(200, 90, 255, 170)}) {
        // Draws every sprite with the named pixel program on a fresh one-thread rig. Everything
        // but the program is the same from call to call, so a difference between two results comes
        // from the program's path.
        auto render = [&](const char* program) {
          Rig rig(56, 32, 1);
          rig.UsePrograms("SimpleGeometry_Tex_VS", program);
          rig.SetTexture(rig.MakeTexture(8, 8, texels));
          rig.SetSampler(Filter::Linear, au, av);
          rig.SetBlend(Blend(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::Zero));
          rig.Clear(Rgba(20, 40, 60, 255));
          for (const Sprite& s : sprites) {
            const float cx = s.x + s.width / 2, cy = s.y + s.height / 2;
            const float c = std::cos(s.turn), n = std::sin(s.turn);
            Vertex v[4];
            // Signs of the corners about the centre, clockwise from the top left on a target with
            // y down. The same signs choose the texture coordinates, so the picture turns with its
            // sprite.
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int i = 0; i < 4; ++i) {
              const float dx = corners[i][0] * s.width / 2, dy = corners[i][1] * s.height / 2;
              v[i] = {cx + dx * c - dy * n, cy + dx * n + dy * c, 0,
                      static_cast<uint8_t>(Channel(tint, 0)), static_cast<uint8_t>(Channel(tint, 1)),
                      static_cast<uint8_t>(Channel(tint, 2)), static_cast<uint8_t>(Channel(tint, 3)),
                      corners[i][0] < 0 ? s.u0 : s.u1, corners[i][1] < 0 ? s.v0 : s.v1};
            }
            rig.Draw(Topology::TriangleList, {v[0], v[1], v[2], v[2], v[3], v[0]});
          }
          return rig.Pixels();
        };
        const auto integer = render("SimpleGeometry_Tex_PS"), reference = render(general.name.c_str());
        for (size_t i = 0; i < integer.size(); ++i)
          for (int c = 0; c < 4; ++c) {
            // Both channels become int before the subtraction, since an unsigned 3 - 5 would wrap
            // round to a huge number.
            const int difference = std::abs(int(Channel(integer[i], c)) - int(Channel(reference[i], c)));
            largest = std::max(largest, difference);
            ASSERT_LE(difference, 2) << "address " << int(au) << "," << int(av) << " tint " << tint << " pixel "
                                     << i % 56 << "," << i / 56 << " channel " << c;
          }
      }
  // Otherwise both renders took the same path and nothing was compared.
  EXPECT_GT(largest, 0);
}

// Wrapping a size other than a power of two cannot be a bit mask.
TEST(GfxRasterizer, PointSamplingWrapsATextureOfThreeTexels)
{
  // Two runs of three texels over six pixels put one texel on each pixel. Indices 3, 4 and 5 must
  // come back as 0, 1 and 2; masking with 3 - 1 = 2 would turn index 1 into 0 already.
  Rig rig(6, 1);
  rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
  rig.SetBlend({});
  rig.SetTexture(rig.MakeTexture(3, 1, {Rgba(10, 0, 0, 255), Rgba(20, 0, 0, 255), Rgba(30, 0, 0, 255)}));
  rig.SetSampler(Filter::Point, AddressMode::Wrap, AddressMode::Clamp);
  rig.DrawRect(0, 0, 6, 1, kWhite, 2.0f, 1.0f);
  const uint32_t expected[6] = {10, 20, 30, 10, 20, 30};
  for (int x = 0; x < 6; ++x)
    EXPECT_EQ(Channel(rig.Pixel(x, 0), 0), expected[x]) << x;
}

// Only v leaves the texture, running 0 to 2 down eight rows, and only v wraps. Rows 4 and 5 reach
// texel index 2, which wraps to the black texel 0; with u's clamping applied to v they would stay
// white.
TEST(GfxRasterizer, AddressModesApplyToEachAxisSeparately)
{
  Rig rig(1, 8);
  rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
  rig.SetTexture(rig.MakeTexture(1, 2, {kBlack, kWhite}));
  rig.SetSampler(Filter::Point, AddressMode::Clamp, AddressMode::Wrap);
  rig.DrawRect(0, 0, 1, 8, kWhite, 1.0f, 2.0f);
  const uint32_t expected[8] = {0, 0, 255, 255, 0, 0, 255, 255};
  for (int y = 0; y < 8; ++y)
    EXPECT_EQ(Channel(rig.Pixel(0, y), 0), expected[y]) << y;
}

// The rectangle's left and top are inside it, its right and bottom are not: (2, 3, 5, 7) lets
// through columns 2 to 4 and rows 3 to 6, twelve pixels. It takes effect only while the rasterizer
// state's last flag is on, which the second half of the test checks.
TEST(GfxRasterizer, ScissorLimitsDrawingToItsRectangle)
{
  Rig rig(8, 8);
  rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
  rig.Clear(kBlack);
  rig.context.SetScissorRect({2, 3, 5, 7});
  rig.SetRasterizer({CullMode::None, true, true});
  rig.DrawRect(0, 0, 8, 8, kWhite);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 3 && y < 7;
      EXPECT_EQ(rig.Pixel(x, y), inside ? kWhite : kBlack) << x << "," << y;
    }
  // The same rectangle is ignored while the rasterizer state leaves scissoring off.
  rig.SetRasterizer({CullMode::None, true, false});
  // Cleared again so that white at (0, 0), a pixel outside the scissor rectangle, can only come
  // from the draw that follows.
  rig.Clear(kBlack);
  rig.DrawRect(0, 0, 8, 8, kWhite);
  EXPECT_EQ(rig.Pixel(0, 0), kWhite);
}

// Four texels lie on four pixels, with alphas either side of the reference and one equal to it.
// Alpha 100 is dropped and 101 kept, so the test is "below", not "at or below". Blending is off,
// so a kept pixel shows its texel unchanged, alpha included.
TEST(GfxRasterizer, AlphaTestDropsPixelsBelowTheReference)
{
  Rig rig(4, 1);
  rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_AlphaTest_PS");
  rig.SetSampler(Filter::Point, AddressMode::Clamp, AddressMode::Clamp);
  rig.SetTexture(rig.MakeTexture(4, 1, {Rgba(255, 0, 0, 0), Rgba(255, 0, 0, 100), Rgba(255, 0, 0, 101), Rgba(255, 0, 0, 255)}));
  rig.SetBlend({});
  rig.SetDepth({true, true, Comparison::Less});
  rig.SetAlphaReference(101.0f / 255.0f);
  rig.Clear(kBlack);
  rig.DrawRect(0, 0, 4, 1, kWhite);
  EXPECT_EQ(rig.Pixel(0, 0), kBlack);
  EXPECT_EQ(rig.Pixel(1, 0), kBlack);
  EXPECT_EQ(rig.Pixel(2, 0), Rgba(255, 0, 0, 101));
  EXPECT_EQ(rig.Pixel(3, 0), Rgba(255, 0, 0, 255));
  // Dropped pixels leave the depth buffer alone too.
  EXPECT_EQ(rig.depth->Texels()[0] & 0xFFFFFF, 0xFFFFFFu);
  // The mask takes the low 24 bits, which hold the depth. A kept pixel has the rectangle's depth 0
  // there, where a dropped one still has the cleared depth, all ones.
  EXPECT_EQ(rig.depth->Texels()[2] & 0xFFFFFF, 0u);

  // Reference 0 (alpha test off) keeps every pixel.
  rig.SetAlphaReference(0.0f);
  // With Always, no depth left by the first draw can reject a pixel, so only the alpha test is in
  // question.
  rig.SetDepth({true, true, Comparison::Always});
  rig.Clear(kBlack);
  rig.DrawRect(0, 0, 4, 1, kWhite);
  EXPECT_EQ(rig.Pixel(0, 0), Rgba(255, 0, 0, 0));
}

// Two triangles sharing a diagonal and quads sharing an edge through pixel
// centres, drawn additively: every pixel is covered exactly once.
TEST(GfxRasterizer, TopLeftRuleCoversSharedEdgesOnce)
{
  // The edges at x = 4.5 and y = 3.5 run through the centres of column 4 and row 3. Adding makes
  // the count visible: a pixel missed stays 0, one drawn once is 64 and one drawn twice is 128.
  Rig rig(8, 8);
  rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
  rig.SetBlend(Blend(BlendFactor::One, BlendFactor::One, BlendFactor::One, BlendFactor::One));
  rig.Clear(Rgba(0, 0, 0, 0));
  const uint32_t quarter = Rgba(64, 64, 64, 64);
  rig.DrawRect(0, 0, 4.5f, 3.5f, quarter);
  rig.DrawRect(4.5f, 0, 8, 3.5f, quarter);
  rig.DrawRect(0, 3.5f, 4.5f, 8, quarter);
  rig.DrawRect(4.5f, 3.5f, 8, 8, quarter);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(rig.Pixel(x, y), quarter) << x << "," << y;
}

// The corners lie tens of thousands of pixels outside, and the long side is the line x + y =
// 40000, so the target is well within the triangle. Clipping may cut such a triangle into pieces;
// as the blend adds, a pixel drawn by two pieces would be 18 and not 9.
TEST(GfxRasterizer, TriangleCoveringMoreThanTheTargetIsClippedToIt)
{
  Rig rig(6, 5);
  rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
  rig.SetBlend(Blend(BlendFactor::One, BlendFactor::One, BlendFactor::One, BlendFactor::One));
  rig.Clear(Rgba(0, 0, 0, 0));
  rig.Draw(Topology::TriangleList, {{-20000, -20000, 0, 9, 9, 9, 9, 0, 0},
                                    {60000, -20000, 0, 9, 9, 9, 9, 0, 0},
                                    {-20000, 60000, 0, 9, 9, 9, 9, 0, 0}});
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(rig.Pixel(x, y), Rgba(9, 9, 9, 9));
}

// The rasterizer state's second flag says which winding is the front. With it on,
// counter-clockwise triangles are kept; with it off, clockwise ones. The same clockwise triangle
// is therefore first dropped and later drawn.
TEST(GfxRasterizer, BackFacesAreCulledByWinding)
{
  Rig rig(4, 4);
  rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
  rig.SetRasterizer({CullMode::Back, true, false});
  // Clockwise on the target (y down): a back face when fronts are counter-clockwise.
  const std::vector<Vertex> clockwise = {{0, 0, 0, 255, 255, 255, 255, 0, 0},
                                         {4, 0, 0, 255, 255, 255, 255, 0, 0},
                                         {0, 4, 0, 255, 255, 255, 255, 0, 0}};
  // Swapping two corners turns the winding round and leaves the covered area as it was.
  const std::vector<Vertex> counterClockwise = {clockwise[0], clockwise[2], clockwise[1]};
  rig.Clear(kBlack);
  rig.Draw(Topology::TriangleList, clockwise);
  EXPECT_EQ(rig.Pixel(0, 0), kBlack);
  rig.Draw(Topology::TriangleList, counterClockwise);
  EXPECT_EQ(rig.Pixel(0, 0), kWhite);
  rig.SetRasterizer({CullMode::Back, false, false});
  rig.Clear(kBlack);
  rig.Draw(Topology::TriangleList, clockwise);
  EXPECT_EQ(rig.Pixel(0, 0), kWhite);
}

// Each step depends on the depth left by the one before. Red at 0.5 makes green at 0.75 fail
// LessEqual, then Always lets the same green replace both colour and depth.
TEST(GfxRasterizer, DepthComparisonAndWrite)
{
  Rig rig(2, 1);
  rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
  rig.Clear(kBlack);
  rig.SetDepth({true, true, Comparison::LessEqual});
  auto drawAt = [&](float z, uint32_t rgba) {
    // Each cast keeps the low byte of the shifted colour. Its alpha is not used: the vertices are
    // given 255.
    const auto r = static_cast<uint8_t>(rgba), g = static_cast<uint8_t>(rgba >> 8), b = static_cast<uint8_t>(rgba >> 16);
    rig.Draw(Topology::TriangleStrip,
             {{0, 0, z, r, g, b, 255, 0, 0}, {2, 0, z, r, g, b, 255, 0, 0}, {0, 1, z, r, g, b, 255, 0, 0}, {2, 1, z, r, g, b, 255, 0, 0}});
  };
  drawAt(0.5f, Rgba(255, 0, 0, 255));
  drawAt(0.75f, Rgba(0, 255, 0, 255)); // farther: rejected
  EXPECT_EQ(rig.Pixel(0, 0), Rgba(255, 0, 0, 255));
  // Comparison "always" with writing on replaces colour and depth.
  rig.SetDepth({true, true, Comparison::Always});
  drawAt(0.75f, Rgba(0, 255, 0, 255));
  EXPECT_EQ(rig.Pixel(0, 0), Rgba(0, 255, 0, 255));
  // A depth of 0.75 is stored in 24 bits: 0.75 × 16777215 = 12582911.25, kept as 12582911.
  EXPECT_EQ(rig.depth->Texels()[0] & 0xFFFFFF, 12582911u);
  // Without writing, the depth stays.
  rig.SetDepth({true, false, Comparison::Always});
  // At 0.25 the new depth differs from the stored 0.75, so a write made in spite of the state
  // would show in the check below.
  drawAt(0.25f, Rgba(0, 0, 255, 255));
  EXPECT_EQ(rig.Pixel(0, 0), Rgba(0, 0, 255, 255));
  EXPECT_EQ(rig.depth->Texels()[0] & 0xFFFFFF, 12582911u);
}

// A line draws the pixel it starts in but not the one it ends in, so joined lines share no pixel.
// The first segment covers columns 0 to 3 and the second 4 to 6, leaving out 7. The blend adds, so
// a joint drawn by both segments would read 100 and not 50.
TEST(GfxRasterizer, LinesLeaveOutTheirLastPixel)
{
  Rig rig(8, 3);
  rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
  rig.SetBlend(Blend(BlendFactor::One, BlendFactor::One, BlendFactor::One, BlendFactor::One));
  rig.Clear(Rgba(0, 0, 0, 0));
  const uint8_t v = 50;
  rig.Draw(Topology::LineStrip, {{0.5f, 1.5f, 0, v, v, v, v, 0, 0},
                                 {4.5f, 1.5f, 0, v, v, v, v, 0, 0},
                                 {7.5f, 1.5f, 0, v, v, v, v, 0, 0}});
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(rig.Pixel(x, 1), x < 7 ? Rgba(v, v, v, v) : 0u) << x; // the joint at 4 drawn once
    EXPECT_EQ(rig.Pixel(x, 0), 0u);
    EXPECT_EQ(rig.Pixel(x, 2), 0u);
  }
  rig.Clear(Rgba(0, 0, 0, 0));
  // This line ends at y = 3, half a pixel beyond the centre of row 2, so that row is not its last
  // pixel and all three rows are drawn.
  rig.Draw(Topology::LineList, {{2.5f, 0.5f, 0, v, v, v, v, 0, 0}, {2.5f, 3.0f, 0, v, v, v, v, 0, 0}});
  for (int y = 0; y < 3; ++y)
    EXPECT_EQ(rig.Pixel(2, y), Rgba(v, v, v, v)) << y;
}

namespace {

// Passes a four-float position through untransformed (x, y, z, w in clip space).
void ClipSpaceVS(const VertexInput& in, const ConstantBufferSet&, VertexOutput& out)
{
  // The vertex format's four floats arrive as a colour's r, g, b and a, and stand here for x, y, z
  // and w.
  out.position[0] = in.attr[0].r;
  out.position[1] = in.attr[0].g;
  out.position[2] = in.attr[0].b;
  out.position[3] = in.attr[0].a;
  for (int i = 0; i < 4; ++i)
    out.varying[i] = 1.0f;
  // The first four varyings are the tint, left at 1 so that texels come through unchanged. The
  // texture coordinates follow them at 4 and 5, where the textured pixel program is fed from.
  out.varying[4] = in.attr[1].r;
  out.varying[5] = in.attr[1].g;
}

} // namespace

// Draws one quad whose right edge has three times the w of its left edge, and reads from each
// pixel which texel it sampled. Pixel 4 tells the two mappings apart: s is 4.5 / 8 = 0.5625, so u
// is 0.5625 / 1.875 = 0.3, which is texel 1, where an affine mapping would reach texel 2.
TEST(GfxRasterizer, InterpolationIsPerspectiveCorrect)
{
  // The program files below are made from a stage and a name alone, so the function has to be
  // registered under that name before a shader is created from them. Six varyings are declared, as
  // many as the function writes.
  RegisterVertexProgram({"Test_ClipSpace_VS", {{"POS", 0}, {"UV", 0}}, 6, ClipSpaceVS});
  Rig rig(8, 1);
  const auto vs = EncodeProgramFile(ProgramStage::Vertex, "Test_ClipSpace_VS");
  const auto ps = EncodeProgramFile(ProgramStage::Pixel, "SimpleGeometry_Tex_PS");
  const InputElement elements[] = {{"POS", 0, Format::R32G32B32A32_FLOAT, 0}, {"UV", 0, Format::R32G32_FLOAT, 16}};
  rig.context.SetVertexShader(rig.device.CreateVertexShader(vs.data(), vs.size()));
  rig.context.SetPixelShader(rig.device.CreatePixelShader(ps.data(), ps.size()));
  rig.context.SetInputLayout(rig.device.CreateInputLayout(elements, 2, vs.data(), vs.size()));
  rig.SetSampler(Filter::Point, AddressMode::Clamp, AddressMode::Clamp);
  // Each texel's red is its own index, so the red of a pixel says directly which texel was read.
  rig.SetTexture(rig.MakeTexture(4, 1, {Rgba(0, 0, 0, 255), Rgba(1, 0, 0, 255), Rgba(2, 0, 0, 255), Rgba(3, 0, 0, 255)}));
  // Left edge at w = 1, right edge at w = 3; u runs 0 to 1.
  const float quad[4][6] = {{-1, 1, 0, 1, 0, 0}, {3, 3, 0, 3, 1, 0}, {-1, -1, 0, 1, 0, 1}, {3, -3, 0, 3, 1, 1}};
  auto buffer = rig.device.CreateBuffer({sizeof(quad), Usage::Immutable, BindVertexBuffer}, quad);
  rig.context.SetVertexBuffer(buffer, 24, 0);
  rig.context.SetTopology(Topology::TriangleStrip);
  rig.context.Draw(4, 0);
  // u at screen fraction s is s / (3 - 2s); an affine mapping would give s.
  const uint32_t expected[8] = {0, 0, 0, 0, 1, 1, 2, 3};
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(Channel(rig.Pixel(x, 0), 0), expected[x]) << x;
}

// Base vertex 1 is added to every index, so indices 0 to 3 read vertices 1 to 4. Vertex 0 is a
// black corner far off at (9, 9); were the base left out, it would be drawn with and the red
// square would lose its shape.
TEST(GfxRasterizer, IndexedDrawingWithBaseVertex)
{
  Rig rig(4, 4);
  rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
  rig.Clear(kBlack);
  const std::vector<Vertex> vertices = {{9, 9, 0, 0, 0, 0, 255, 0, 0},  // unused
                                        {0, 0, 0, 255, 0, 0, 255, 0, 0},
                                        {2, 0, 0, 255, 0, 0, 255, 0, 0},
                                        {2, 2, 0, 255, 0, 0, 255, 0, 0},
                                        {0, 2, 0, 255, 0, 0, 255, 0, 0}};
  const uint16_t indices[] = {0, 1, 2, 2, 3, 0};
  auto vb = rig.device.CreateBuffer({static_cast<uint32_t>(vertices.size() * sizeof(Vertex)), Usage::Immutable, BindVertexBuffer},
                                    vertices.data());
  auto ib = rig.device.CreateBuffer({sizeof(indices), Usage::Immutable, BindIndexBuffer}, indices);
  rig.context.SetVertexBuffer(vb, sizeof(Vertex), 0);
  rig.context.SetIndexBuffer(ib, Format::R16_UINT, 0);
  rig.context.SetTopology(Topology::TriangleList);
  rig.context.DrawIndexed(6, 0, 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(rig.Pixel(x, y), x < 2 && y < 2 ? Rgba(255, 0, 0, 255) : kBlack) << x << "," << y;
}

// The viewport maps a pixel position (x, y) to (4 + x / 2, 2 + y / 2), so the corner (8, 8) lands
// on (8, 6). The rectangle that would fill the target covers columns 4 to 7 and rows 2 to 5 only.
TEST(GfxRasterizer, ViewportPlacesTheDrawing)
{
  Rig rig(8, 8);
  rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
  rig.Clear(kBlack);
  // Pixel coordinates of an 8×8 target, squeezed into a 4×4 viewport at (4, 2).
  rig.context.SetViewport({4, 2, 4, 4, 0, 1});
  rig.DrawRect(0, 0, 8, 8, kWhite);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(rig.Pixel(x, y), x >= 4 && y >= 2 && y < 6 ? kWhite : kBlack) << x << "," << y;
}

namespace {

// A repeatable run of numbers below a range, to scatter primitives with.
class ScatterNumbers {
public:
  // The same seed gives the same run on each platform, as unsigned arithmetic wraps in a defined
  // way. Scenes built from it are therefore the same in every run.
  explicit ScatterNumbers(uint32_t seed) : m_seed(seed) {}
  uint32_t operator()(uint32_t range)
  {
    m_seed = m_seed * 1664525u + 1013904223u;
    // The lowest eight bits repeat soonest and are dropped before the range is applied. The range
    // must not be 0, as the remainder would then be undefined.
    return (m_seed >> 8) % range;
  }

private:
  uint32_t m_seed;
};

} // namespace

// Large draws are set up once and shared out among threads by row bands;
// the pixels must not depend on how many threads there are, nor on how the
// draws are cut, whatever the blend, depth and alpha-test states.
TEST(GfxRasterizer, ThreadCountDoesNotChangePixels)
{
  std::vector<Vertex> quads;
  ScatterNumbers next(7);
  for (int q = 0; q < 1800; ++q) { // enough to be shared out among eight threads
    // Each number is drawn in an initializer of its own, which fixes their order. Drawn as
    // arguments of one function call, they could be taken in any order and the scene would vary by
    // compiler. Positions start at -5, so some quads hang over the target's edges.
    const float x = static_cast<float>(next(600)) / 10.0f - 5.0f, y = static_cast<float>(next(450)) / 10.0f - 5.0f;
    const float size = 3.0f + static_cast<float>(next(150)) / 10.0f;
    const float z = static_cast<float>(next(100)) / 100.0f;
    const auto r = static_cast<uint8_t>(next(256)), g = static_cast<uint8_t>(next(256)), a = static_cast<uint8_t>(next(256));
    // The third corner has depth 1 - z, so depth varies across a quad and quads can cut through
    // one another. u runs to 1.5, past the texture's edge, where wrapping and mirroring part ways.
    const Vertex v[4] = {{x, y, z, r, g, 200, a, 0, 0},
                         {x + size, y, z, r, g, 200, a, 1.5f, 0},
                         {x + size, y + size * 0.7f, 1.0f - z, r, g, 200, a, 1.5f, 1},
                         {x, y + size * 0.7f, z, r, g, 200, a, 0, 1}};
    for (const int i : {0, 1, 2, 2, 3, 0})
      quads.push_back(v[i]);
  }
  std::vector<uint32_t> texels(16);
  for (uint32_t i = 0; i < 16; ++i)
    texels[i] = Rgba(i * 16, 255 - i * 8, i * 5, 128 + i * 8);

  using F = BlendFactor;
  // One set of output states to draw the whole scene with; the name goes into a failure's message.
  struct State {
    const char* name;
    BlendDesc blend;
    DepthStencilDesc depth;
    bool alphaTest;
  };
  const DepthStencilDesc noDepth{true, false, Comparison::Always};
  std::vector<State> states = {
      {"opaque", {}, noDepth, false},
      {"depth less, written", {}, {true, true, Comparison::Less}, false},
      {"depth greater, kept", {}, {true, false, Comparison::Greater}, false},
      {"depth off", {}, {false, true, Comparison::Less}, false},
      {"alpha test", {}, {true, true, Comparison::LessEqual}, true},
      {"general blend", Blend(F::InvSrcAlpha, F::SrcAlpha, F::Zero, F::One), noDepth, false},
      {"masked alpha blend", Blend(F::SrcAlpha, F::InvSrcAlpha, F::One, F::Zero, WriteRed | WriteAlpha), noDepth,
       false},
  };
  for (const BlendMode& mode : kFixedBlendModes)
    states.push_back({"fixed blend", Blend(mode.srcColor, mode.destColor, mode.srcAlpha, mode.destAlpha),
                      {true, true, Comparison::LessEqual}, false});

  // Wrapping and clamping take the integer path, with either filter;
  // mirroring the float one. Untextured, each quad is one flat colour.
  auto render = [&](Rig& rig, const State& state, Filter filter, AddressMode u, bool oneQuadPerDraw,
                    bool textured = true) {
    if (textured)
      rig.UsePrograms("SimpleGeometry_Tex_VS",
                      state.alphaTest ? "SimpleGeometry_Tex_AlphaTest_PS" : "SimpleGeometry_Tex_PS");
    else
      rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
    rig.SetAlphaReference(0.5f);
    rig.SetTexture(rig.MakeTexture(4, 4, texels));
    rig.SetSampler(filter, u, AddressMode::Clamp);
    rig.SetBlend(state.blend, {0.25f, 0.5f, 0.75f, 0.5f});
    rig.SetDepth(state.depth);
    rig.Clear(Rgba(20, 40, 60, 255));
    // The scene's depths spread over 0 to 1, so clearing to 0.6 lets some pixels pass and others
    // fail for Less as well as for Greater.
    rig.context.ClearDepthStencil(*rig.depth, ClearDepth, 0.6f, 0);
    // Six vertices make one quad, so the cuts fall between quads and never within one. Order is
    // kept, which blending and depth depend on.
    if (oneQuadPerDraw)
      for (size_t q = 0; q < quads.size(); q += 6)
        rig.Draw(Topology::TriangleList, std::vector<Vertex>(quads.begin() + static_cast<std::ptrdiff_t>(q),
                                                             quads.begin() + static_cast<std::ptrdiff_t>(q + 6)));
    else
      rig.Draw(Topology::TriangleList, quads);
    std::vector<uint32_t> pixels(rig.target->Texels(), rig.target->Texels() + 64 * 48);
    // The depths are put after the colours, so one comparison covers both buffers and a wrong
    // depth is caught even where the colours agree.
    pixels.insert(pixels.end(), rig.depth->Texels(), rig.depth->Texels() + 64 * 48);
    return pixels;
  };
  // The reference always comes from this rig, on one thread and a quad at a time. The list below
  // has a one-thread rig too, drawing all in one go, which tells a fault of cutting the draws from
  // one of sharing them out.
  Rig one(64, 48, 1);
  std::vector<std::unique_ptr<Rig>> rigs;
  for (const unsigned threads : {1u, 2u, 3u, 8u})
    rigs.push_back(std::make_unique<Rig>(64, 48, threads));
  for (const State& state : states)
    for (const Filter filter : {Filter::Linear, Filter::Point})
      for (const AddressMode u : {AddressMode::Wrap, AddressMode::Mirror}) {
        const auto reference = render(one, state, filter, u, true);
        for (const auto& rig : rigs)
          EXPECT_EQ(render(*rig, state, filter, u, false), reference)
              << state.name << ", " << rig->device.ImmediateContext().Threads() << " threads, "
              << (filter == Filter::Point ? "point" : "linear") << ", address " << int(u);
      }
  for (const State& state : states) {
    const auto reference = render(one, state, Filter::Point, AddressMode::Clamp, true, false);
    for (const auto& rig : rigs)
      EXPECT_EQ(render(*rig, state, Filter::Point, AddressMode::Clamp, false, false), reference)
          << state.name << ", " << rig->device.ImmediateContext().Threads() << " threads, colour only";
  }
}

// A draw of a few primitives covering much of the target is shared out by row
// bands too: a magnified, linearly filtered quad over all of it and a large
// blended triangle come out as on one thread.
TEST(GfxRasterizer, AFewLargePrimitivesComeOutTheSameOnAnyThreadCount)
{
  constexpr int kWidth = 1280, kHeight = 720; // a screen: enough pixels for several threads
  std::vector<uint32_t> texels(6 * 4);
  for (uint32_t i = 0; i < texels.size(); ++i)
    texels[i] = Rgba(i * 10, 250 - i * 9, 40 + i * 7, 60 + i * 8);
  auto render = [&](unsigned threads) {
    Rig rig(kWidth, kHeight, threads);
    rig.Clear(Rgba(20, 40, 60, 255));
    rig.SetBlend(Blend(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::Zero));
    rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
    rig.SetTexture(rig.MakeTexture(6, 4, texels));
    // The second layer is blended over the first. Texture coordinates run to 1.5 and 1.25, so
    // clamping and wrapping differ along the right and the bottom, and no texel is opaque, so both
    // layers show in the result.
    for (const AddressMode address : {AddressMode::Clamp, AddressMode::Wrap}) {
      rig.SetSampler(Filter::Linear, address, address);
      rig.DrawRect(0, 0, kWidth, kHeight, Rgba(255, 255, 255, 255), 1.5f, 1.25f);
    }
    rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
    // The first corner lies left of the target, so the triangle is cut by its edge as well as by
    // the row bands.
    rig.Draw(Topology::TriangleList, {{-20, 10, 0, 200, 30, 90, 140, 0, 0},
                                      {390, 40, 0, 10, 220, 60, 90, 0, 0},
                                      {150, 330, 0, 70, 80, 250, 200, 0, 0}});
    return rig.Pixels();
  };
  const auto reference = render(1);
  for (const unsigned threads : {2u, 3u, 8u})
    EXPECT_EQ(render(threads), reference) << threads << " threads";
}

// A draw of tens of thousands of vertices (a big mesh) has them shaded on
// several threads, each vertex as on one.
TEST(GfxRasterizer, ManyVerticesShadeOnThreadsAsOnOne)
{
  std::vector<Vertex> triangles;
  ScatterNumbers next(13);
  for (int t = 0; t < 12000; ++t) { // 36,000 vertices
    const float x = static_cast<float>(next(640)) / 10.0f, y = static_cast<float>(next(480)) / 10.0f;
    const auto r = static_cast<uint8_t>(next(256)), a = static_cast<uint8_t>(next(256));
    // The same bytes sit in a different channel at each corner, so a vertex shaded from its
    // neighbour's data would change colours and not only positions.
    triangles.push_back({x, y, 0, r, 90, 40, a, 0, 0});
    triangles.push_back({x + 2.5f, y + 0.5f, 0, 40, r, 90, a, 0, 0});
    triangles.push_back({x + 0.5f, y + 2.0f, 0, 90, 40, r, a, 0, 0});
  }
  auto render = [&](unsigned threads) {
    Rig rig(64, 48, threads);
    rig.Clear(kBlack);
    // Without a depth test every triangle is blended over those before it, so the result also
    // depends on the triangles being drawn in their given order.
    rig.SetDepth({false, false, Comparison::Always});
    rig.SetBlend(Blend(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::Zero));
    rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
    rig.Draw(Topology::TriangleList, triangles);
    return rig.Pixels();
  };
  EXPECT_EQ(render(3), render(1));
}

// A threaded draw's threads share out the fill of its cleared target: every
// texel the draw leaves, far from it too, is the clear colour, whatever was
// there before.
TEST(GfxRasterizer, AThreadedDrawFillsAllOfItsClearedTarget)
{
  constexpr int kWidth = 400, kHeight = 300; // several threads' shares of the fill
  const uint32_t kRed = Rgba(255, 0, 0, 255), kBlue = Rgba(0, 0, 255, 255);
  std::vector<Vertex> quads; // 100 squares of 3 pixels, 4 apart, in the top left corner
  for (int q = 0; q < 100; ++q) {
    // The grid has ten squares a row: square 37 is at column 7 and row 3, so at (28, 12).
    const float x = static_cast<float>(q % 10 * 4), y = static_cast<float>(q / 10 * 4);
    const Vertex v[4] = {{x, y, 0, 255, 255, 255, 255, 0, 0},
                         {x + 3, y, 0, 255, 255, 255, 255, 0, 0},
                         {x + 3, y + 3, 0, 255, 255, 255, 255, 0, 0},
                         {x, y + 3, 0, 255, 255, 255, 255, 0, 0}};
    for (const int i : {0, 1, 2, 2, 3, 0})
      quads.push_back(v[i]);
  }
  for (const unsigned threads : {1u, 3u, 8u}) {
    Rig rig(kWidth, kHeight, threads);
    rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
    rig.SetBlend({});
    // Red lies under the blue clear, so any texel that the shared fill leaves out shows as red.
    rig.DrawRect(0, 0, kWidth, kHeight, kRed);
    rig.Clear(kBlue);
    rig.Draw(Topology::TriangleList, quads);
    // Wrong pixels are counted and checked once, so a failure gives one number and not up to
    // 120,000 messages.
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // In each step of four pixels the first three belong to a square and the fourth is a gap:
        // x = 28 to 30 is white and 31 is blue.
        const bool inQuad = x < 40 && y < 40 && x % 4 < 3 && y % 4 < 3;
        wrong += rig.Pixel(x, y) != (inQuad ? kWhite : kBlue);
      }
    EXPECT_EQ(wrong, 0) << threads << " threads";
  }
}

// Texture coordinates too large for the integer path's fixed point are
// sampled through the float path, exactly: a 2×1 texture wrapped an odd
// number of times per pixel alternates between its texels.
TEST(GfxRasterizer, FarTextureCoordinatesStillSampleTheRightTexels)
{
  Rig rig(8, 1);
  rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
  rig.SetBlend({});
  rig.SetTexture(rig.MakeTexture(2, 1, {kBlack, kWhite}));
  rig.SetSampler(Filter::Point, AddressMode::Wrap, AddressMode::Clamp);
  // Pixel 0 falls at 131072.5 texels, an even index and so black, and pixel 1 at 393217.5, odd and
  // so white. These values, up to pixel 7's 1966087.5, are exact in a float, so no rounding can
  // shift a texel.
  constexpr float kTexelsPerPixel = 262145.0f; // u × 2 at pixel x's centre: 262145 × (x + 0.5)
  rig.DrawRect(0, 0, 8, 1, kWhite, 4.0f * kTexelsPerPixel, 1.0f);
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(rig.Pixel(x, 0), x % 2 ? kWhite : kBlack) << x;
}

// The integer path draws a sprite's two triangles as one parallelogram; the
// pixels must be those of the triangles drawn apart (one per draw, so never
// paired). Corners on whole pixels, on pixel centres (not paired: the
// top-left rule decides those per triangle), on quarters and scaled, and a
// rotated parallelogram; as a list and as a strip, back faces culled.
TEST(GfxRasterizer, SpritePairsDrawLikeTheirTwoTriangles)
{
  struct Corner {
    float x, y, u, v;
  };
  // Corners go round each sprite clockwise. The third reads from -0.5 to 1.5 in u, so wrapping is
  // at work; the fourth has sides (8, 4) and (-4, 8), a square turned off the axes.
  const std::vector<std::array<Corner, 4>> sprites = {
      {{{2, 1, 0, 0}, {10, 1, 1, 0}, {10, 9, 1, 1}, {2, 9, 0, 1}}},
      {{{12.5f, 2.5f, 0, 0}, {18.5f, 2.5f, 1, 0}, {18.5f, 8.5f, 1, 1}, {12.5f, 8.5f, 0, 1}}},
      {{{3.25f, 11.75f, -0.5f, 0}, {15.25f, 11.75f, 1.5f, 0}, {15.25f, 17.75f, 1.5f, 1}, {3.25f, 17.75f, -0.5f, 1}}},
      {{{22, 2, 0, 0}, {30, 6, 1, 0}, {26, 14, 1, 1}, {18, 10, 0, 1}}},
  };
  std::vector<uint32_t> texels(16);
  for (uint32_t i = 0; i < 16; ++i)
    texels[i] = Rgba(i * 16, 255 - i * 8, i * 5, 100 + i * 9);
  for (const bool strip : {false, true}) {
    std::vector<std::vector<Vertex>> triangles;
    std::vector<Vertex> all;
    for (size_t s = 0; s < sprites.size(); ++s) {
      Vertex v[4];
      for (int i = 0; i < 4; ++i) {
        const Corner& c = sprites[s][static_cast<size_t>(i)];
        // Green is 60 times the sprite's number, which gives every sprite its own flat tint.
        v[i] = {c.x, c.y, 0, 255, static_cast<uint8_t>(60 * s), 200, 180, c.u, c.v};
      }
      // The list cuts a sprite along corners 0 and 2, the strip along 1 and 3. The strip's second
      // triangle is written 3 1 2 to keep the winding of the first, as a strip does, or culling
      // would drop it.
      const int order[2][6] = {{0, 1, 2, 2, 3, 0}, {0, 1, 3, 3, 1, 2}}; // strip 0 1 3 2 as its two triangles
      for (int t = 0; t < 2; ++t) {
        std::vector<Vertex> triangle;
        for (int i = 0; i < 3; ++i)
          triangle.push_back(v[order[strip][3 * t + i]]);
        all.insert(all.end(), triangle.begin(), triangle.end());
        triangles.push_back(triangle);
      }
    }
    auto render = [&](bool apart) {
      Rig rig(32, 20, 1);
      rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
      rig.SetTexture(rig.MakeTexture(4, 4, texels));
      rig.SetSampler(Filter::Point, AddressMode::Wrap, AddressMode::Clamp);
      rig.SetBlend(Blend(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::Zero));
      // With the second flag off clockwise triangles are fronts, so all of these are kept. A
      // triangle whose winding came out reversed would vanish and leave a hole.
      rig.SetRasterizer({CullMode::Back, false, false});
      rig.Clear(Rgba(20, 40, 60, 255));
      if (apart)
        for (const auto& t : triangles)
          rig.Draw(Topology::TriangleList, t);
      else
        rig.Draw(Topology::TriangleList, all);
      return rig.Pixels();
    };
    const auto together = render(false);
    // The vertices and their order are the same both times. Only the grouping into draws differs,
    // so any difference comes from pairing.
    EXPECT_EQ(together, render(true)) << "strip " << strip;
    // Two empty pictures would be equal too, so at least one of the 640 pixels must have changed
    // from the clear colour.
    EXPECT_NE(std::count(together.begin(), together.end(), Rgba(20, 40, 60, 255)), 32 * 20) << "nothing drawn";
  }
}
