#include "Tests/Zarn/RenderTestSupport.h"

#include <cstdlib>

namespace {

namespace SG = Zarn::SimpleGeometry;
using Zarn::VideoMemory::CTexture;

class DeviceTexture : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    StartEngine();
  }

  // Every pixel of the texture, or -1 when they differ.
  static int64_t UniformPixel(CTexture& texture)
  {
    int width = 0, height = 0;
    uint8_t* pixels = texture.ReadPixels(width, height);
    if (!pixels)
      return -1;
    int64_t value = -2;
    for (int i = 0; i < width * height; ++i) {
      uint32_t p;
      std::memcpy(&p, pixels + 4 * i, 4);
      if (value == -2)
        value = p;
      else if (value != p)
        value = -1;
    }
    std::free(pixels);
    return value;
  }
};

TEST_F(DeviceTexture, BackBufferIsARenderTargetOverTheSwapChainBuffer)
{
  CTexture* backBuffer = Zarn::g_Device.backBuffer;
  ASSERT_NE(backBuffer, nullptr);
  EXPECT_EQ(backBuffer->flags, uint32_t(Zarn::VideoMemory::kTextureRenderTarget));
  EXPECT_EQ(backBuffer->textureWidth, 64);
  EXPECT_EQ(backBuffer->imageHeight, 64);
  EXPECT_NE(backBuffer->GetDepthTexture(), nullptr);
}

TEST_F(DeviceTexture, RenderTargetReadsBackWhatWasDrawn)
{
  CTexture target(8, 4);
  EXPECT_EQ(target.flags, uint32_t(Zarn::VideoMemory::kTextureRenderTarget));
  EXPECT_EQ(target.imageWidth, 8);
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  target.BindAsTarget();
  Zarn::g_Device.currentRenderTarget = &target;
  Zarn::Render::ClearRenderTarget();
  EXPECT_EQ(UniformPixel(target), Rgba(0, 0, 0, 255));
  SG::SVertex quad[4];
  FullQuad(quad, 10, 20, 30, 40);
  SG::Draw(SG::prim_QuadList, quad, 4);
  int width = 0, height = 0;
  uint8_t* pixels = target.ReadPixels(width, height);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 8);
  EXPECT_EQ(height, 4);
  EXPECT_EQ(pixels[4 * 31 + 2], 30);
  std::free(pixels);
  Zarn::g_Device.backBuffer->BindAsTarget();
  Zarn::g_Device.currentRenderTarget = Zarn::g_Device.backBuffer;
  Zarn::Render::EndFrame();
}

TEST_F(DeviceTexture, CopyScreenRegionTakesTheFractionOfTheViewport)
{
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  Zarn::Render::ClearRenderTarget();
  Zarn::Render::g_RenderState.depthTest = false;
  // Left half red, right half green.
  SG::SVertex halves[8];
  const float xs[2][2] = {{1792, 2048}, {2048, 2304}};
  for (int h = 0; h < 2; ++h) {
    const float corners[4][2] = {{xs[h][0], 2304}, {xs[h][1], 2304}, {xs[h][1], 1792}, {xs[h][0], 1792}};
    for (int i = 0; i < 4; ++i)
      halves[h * 4 + i] = {corners[i][0], corners[i][1], 0, uint8_t(h ? 0 : 255), uint8_t(h ? 255 : 0), 0, 255, 0, 0};
  }
  SG::Draw(SG::prim_QuadList, halves, 8);

  CTexture right(8, 8), left(8, 8);
  right.CopyScreenRegion(0.5f, 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(Zarn::g_Device.currentRenderTarget, Zarn::g_Device.backBuffer) << "drawing goes back to the screen";
  EXPECT_TRUE(Zarn::Render::g_RenderState.depthTest);
  left.CopyScreenRegion(0.0f, 0.0f, 0.5f, 1.0f);
  EXPECT_EQ(UniformPixel(right), Rgba(0, 255, 0, 255));
  EXPECT_EQ(UniformPixel(left), Rgba(255, 0, 0, 255));
  Zarn::Render::EndFrame();
  SG::g_State.texture = nullptr; // the targets go now
}

} // namespace
