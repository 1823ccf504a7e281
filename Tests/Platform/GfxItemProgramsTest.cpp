/*
 * Draws single texels through three pixel programs that change colours by one float, and checks
 * the resulting pixel against values worked out by hand. Drawn does the whole round for the tests,
 * from a new target to the pixel read back, so no state passes from one call to the next.
 */
#include <gtest/gtest.h>

#include "Tests/Platform/GfxTestRig.h"

namespace {

using namespace GfxTest;

// One texel (and a second one in slot 1) drawn over a 2 x 2 target with the
// tint and the program's float; the pixel it gives.
uint32_t Drawn(const char* program, uint32_t texel, float value, uint32_t second = 0,
               uint32_t tint = Rgba(255, 255, 255, 255))
{
  Rig rig(2, 2);
  rig.Clear(Rgba(0, 0, 0, 0));
  rig.SetTexture(rig.MakeTexture(1, 1, {texel}));
  rig.SetTexture(rig.MakeTexture(1, 1, {second}), 1);
  // With a 1 × 1 texture and clamping, any coordinate reads the same texel, so the result does not
  // depend on where in the target it is taken.
  rig.SetSampler(Filter::Point, AddressMode::Clamp, AddressMode::Clamp);
  rig.UsePrograms("SimpleGeometry_Tex_VS", program);
  // This one setting carries the float for each program: pulse, amount or progress.
  rig.SetAlphaReference(value);
  rig.DrawRect(0, 0, 2, 2, tint);
  return rig.Pixel(1, 1);
}

TEST(GfxItemPrograms, SaturationGrowsWithThePulseAndZeroLeavesTheTexture)
{
  const uint32_t reddish = Rgba(150, 120, 110, 255);
  EXPECT_EQ(Drawn("SaturateShader_PS", reddish, 0.0f), reddish);
  uint32_t previous = reddish;
  for (float pulse : {1.0f, 2.0f}) {
    const uint32_t drawn = Drawn("SaturateShader_PS", reddish, pulse);
    // Each pulse is compared with the one before, so the effect has to keep growing: the strongest
    // channel rises and a weaker one falls, while alpha stays.
    EXPECT_GT(Channel(drawn, 0), Channel(previous, 0)) << pulse;
    EXPECT_LT(Channel(drawn, 1), Channel(previous, 1)) << pulse;
    EXPECT_EQ(Channel(drawn, 3), 255u);
    previous = drawn;
  }
  const uint32_t grey = Rgba(120, 120, 120, 255);
  EXPECT_EQ(Drawn("SaturateShader_PS", grey, 2.0f), grey) << "grey has no colour to strengthen";
  const uint32_t vivid = Drawn("SaturateShader_PS", Rgba(250, 10, 10, 255), 2.0f);
  EXPECT_EQ(Channel(vivid, 0), 255u) << "clamped";
  EXPECT_EQ(Channel(vivid, 1), 0u);
}

TEST(GfxItemPrograms, LighteningMovesTowardsWhiteByItsAmount)
{
  const uint32_t dark = Rgba(0, 100, 200, 128);
  struct Case {
    float amount;
    uint32_t expected;
  };
  // Each colour covers the given share of its distance to 255: 100 + 155 * 0.5 = 177.5, about 178.
  // Alpha stays at 128, and an amount of 3 acts like 1.
  const Case cases[] = {{0.0f, dark}, {0.5f, Rgba(128, 178, 228, 128)}, {1.0f, Rgba(255, 255, 255, 128)},
                        {3.0f, Rgba(255, 255, 255, 128)}};
  for (const Case& c : cases) {
    const uint32_t drawn = Drawn("LightenShader_PS", dark, c.amount);
    // Halves such as 127.5 may round either way, so a difference of one step is allowed.
    for (int channel = 0; channel < 4; ++channel)
      EXPECT_NEAR(double(Channel(drawn, channel)), double(Channel(c.expected, channel)), 1.0)
          << "amount " << c.amount << " channel " << channel;
  }
}

TEST(GfxItemPrograms, MixingTurnsTheFirstTextureIntoTheSecondByItsProgress)
{
  const uint32_t source = Rgba(200, 0, 40, 255);
  const uint32_t target = Rgba(0, 100, 240, 128);
  struct Case {
    float progress;
    uint32_t tint;
    uint32_t expected;
  };
  const uint32_t white = Rgba(255, 255, 255, 255);
  // Alpha is mixed too: (255 + 128) / 2 = 191.5, about 192. Progress below 0 or above 1 acts like
  // the nearer end. In the last case the tint multiplies the mixed colour, turning green from 50
  // to 0.
  const Case cases[] = {{0.0f, white, source},
                        {0.5f, white, Rgba(100, 50, 140, 192)},
                        {1.0f, white, target},
                        {-1.0f, white, source},
                        {2.0f, white, target},
                        {0.5f, Rgba(255, 0, 255, 255), Rgba(100, 0, 140, 192)}};
  for (const Case& c : cases) {
    const uint32_t drawn = Drawn("MixShader_PS", source, c.progress, target, c.tint);
    for (int channel = 0; channel < 4; ++channel)
      EXPECT_NEAR(double(Channel(drawn, channel)), double(Channel(c.expected, channel)), 1.0)
          << "progress " << c.progress << " channel " << channel;
  }
}

} // namespace
