#include "Tests/Zarn/RenderTestSupport.h"

#include <cstdlib>
#include <sys/resource.h>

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

  // Draws a large target, reads it back and ends the process: 0 when the
  // pixels came back and the peak resident size grew by the picture alone.
  [[noreturn]] static void ReadLargeTargetBackAndExit()
  {
    constexpr int kSide = 2048;
    constexpr long kPictureKiB = long(kSide) * kSide * 4 / 1024;
    auto peakKiB = [] {
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      return usage.ru_maxrss;
    };
    CTexture target(kSide, kSide);
    bool drawn = Zarn::Render::BeginFrame();
    target.BindAsTarget();
    Zarn::g_Device.currentRenderTarget = &target;
    Zarn::Render::ClearRenderTarget();
    SG::SVertex quad[4];
    FullQuad(quad, 10, 20, 30, 40);
    SG::Draw(SG::prim_QuadList, quad, 4);
    const long before = peakKiB();
    int width = 0, height = 0;
    uint8_t* pixels = target.ReadPixels(width, height);
    const long grown = peakKiB() - before;
    drawn = drawn && pixels && width == kSide && pixels[4 * (kSide * kSide - 1) + 2] == 30;
    std::free(pixels);
    std::_Exit(drawn && grown < kPictureKiB + kPictureKiB / 4 ? 0 : 1);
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

// Reading a drawn target back costs the memory of the picture it returns,
// no staging copy of the target nor a mapping of that copy beside it (a
// restaurant's background is drawn off screen and read back this way). In
// a new process, whose peak resident size is the test's own.
TEST_F(DeviceTexture, ReadingATargetBackHoldsThePictureOnlyOnceMore)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks aside";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ReadLargeTargetBackAndExit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
