/*
 * The loading dots are checked in stages: the bytes of their image, the clock and vertices of a
 * screen that draws no frame, then the pixels and frame count of real frames. The fixture starts
 * the engine for each of its tests and makes the screen square, so they share the same starting
 * state. Its teardown stops the load screen before the base teardown, so a screen left running by
 * a failed assertion does not outlive the renderer.
 */
#include "Tests/Zarn/RenderTestSupport.h"

#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Core/Render/ulLoadingScreen.h"
#include "Platform/System/Wait.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace Ulmara;

namespace {

class LoadingScreenTest : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    StartEngine();
    Zarn::g_Engine.screenAspect = 1.0f;
  }
  void TearDown() override
  {
    Zarn::StopLoadScreen();
    RenderTest::TearDown();
  }

  // Height of dot i in screen units.
  static float DotHeight(const SVertex (&dots)[CLoadingScreen::kDots * 6], int i)
  {
    // The extent is taken over all six corners of the dot, so the result does not depend on the
    // order in which they are built.
    float low = 1e9f, high = -1e9f;
    for (int k = 0; k < 6; ++k) {
      low = std::min(low, dots[i * 6 + k].y);
      high = std::max(high, dots[i * 6 + k].y);
    }
    return high - low;
  }
};

} // namespace

TEST(LoadingDot, TheBuiltInImageIsWhiteWithItsAlphaTable)
{
  uint8_t pixels[8 * 8 * 4];
  CLoadingScreen::FillDotImage(pixels);
  EXPECT_EQ(pixels[0 * 4 + 3], 0);
  EXPECT_EQ(pixels[0 * 4 + 0], 0); // alpha 0 is fully 0
  // A byte's index is (row * 8 + column) * 4 + channel, so this is the alpha of row 0, column 2.
  EXPECT_EQ(pixels[(0 * 8 + 2) * 4 + 3], 4);
  EXPECT_EQ(pixels[(3 * 8 + 3) * 4 + 3], 254);
  EXPECT_EQ(pixels[(3 * 8 + 3) * 4 + 0], 255);
  EXPECT_EQ(pixels[(6 * 8 + 1) * 4 + 3], 20);
}

TEST_F(LoadingScreenTest, TwoScreensShareOneDotTexture)
{
  const int before = Zarn::VideoMemory::CountTextures();
  {
    CLoadingScreen first;
    CLoadingScreen second;
    ASSERT_NE(first.m_pDotTexture, nullptr);
    EXPECT_EQ(first.m_pDotTexture, second.m_pDotTexture);
    EXPECT_EQ(Zarn::VideoMemory::FindTexture("LoadingDot.bmp"), first.m_pDotTexture);
    // One texture serves both screens, but each screen adds its own owner entry. The texture goes
    // only when both have let go of it.
    EXPECT_EQ(first.m_pDotTexture->owners, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(first.m_pDotTexture->imageWidth, 8);
  }
  EXPECT_EQ(Zarn::VideoMemory::FindTexture("LoadingDot.bmp"), nullptr);
  EXPECT_EQ(Zarn::VideoMemory::CountTextures(), before);
}

TEST_F(LoadingScreenTest, ALongFrameAdvancesTheAnimationByATenthOnly)
{
  CLoadingScreen screen;
  screen.m_fLastTime = 10.0f;
  screen.Advance(10.5f);
  // The clock jumped by 0.5 s, but a single step is capped at 0.1 s.
  EXPECT_FLOAT_EQ(screen.m_fElapsed, 0.1f);
  EXPECT_FLOAT_EQ(screen.m_fFadeRemaining, 0.15f);
  screen.Advance(10.4f); // backwards: nothing
  EXPECT_FLOAT_EQ(screen.m_fElapsed, 0.1f);
}

TEST_F(LoadingScreenTest, ThePortraitRingIsHalfAsLargeAndTheBrightDotMoves)
{
  CLoadingScreen screen;
  SVertex landscape[CLoadingScreen::kDots * 6], portrait[CLoadingScreen::kDots * 6];
  screen.BuildDots(landscape, 16.0f / 9.0f);
  screen.BuildDots(portrait, 0.5f);
  EXPECT_NEAR(DotHeight(portrait, 0), DotHeight(landscape, 0) / 2.0f, 1e-3f);
  // Each dot is 32 fainter than the one before it: 255 for dot 0, 223 for dot 1, down to 255 - 7 *
  // 32 = 31 for dot 7.
  EXPECT_EQ(landscape[0].a, 255);
  EXPECT_EQ(landscape[6].a, 223);
  EXPECT_EQ(landscape[7 * 6].a, 31);

  screen.m_fElapsed = 0.1f; // one place on
  screen.BuildDots(landscape, 16.0f / 9.0f);
  // The pattern wraps: dot 0 takes the 223 that dot 1 had, and the full 255 passes to dot 7.
  EXPECT_EQ(landscape[0].a, 223);
  EXPECT_EQ(landscape[7 * 6].a, 255);
}

TEST_F(LoadingScreenTest, AFrameShowsTheBackgroundAndTheRing)
{
  // Waits return at once, so drawing a frame costs the test no real time.
  Platform::System::SetWaitFunction([](unsigned) {});
  CLoadingScreen screen;
  screen.m_uBackgroundColor = PackRGBA(0, 64, 0, 255);
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  screen.DrawFrame();
  Zarn::Render::EndFrame();
  Platform::System::SetWaitFunction({});
  EXPECT_EQ(Pixel(4, 4), Rgba(0, 64, 0, 255));
  // The ring's centre is (0.8, -0.8): pixel (57, 57); its top dot is
  // 0.04125 units above it, about a pixel and a third.
  const uint32_t top = Pixel(57, 56);
  EXPECT_GT(top & 255, 64u); // brighter than the background
}

TEST_F(LoadingScreenTest, TheStarterRunsAndStopsTheFrameworkScreen)
{
  CLoading<CLoadingScreen> loading;
  loading.Start();
  CLoadScreen* screen = Zarn::g_pLoadScreen;
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->m_bCustomDraw);
  // The frames are drawn while this thread sleeps, so it polls for up to 400 * 5 ms = 2 s and
  // leaves the loop as soon as two are counted.
  for (int i = 0; i < 400 && screen->m_iFrameCount < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(screen->m_iFrameCount, 2);
  loading.Stop();
  EXPECT_EQ(Zarn::g_pLoadScreen.load(), nullptr);
}
