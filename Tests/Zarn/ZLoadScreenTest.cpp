/*
 * Tests the loading screen, which draws its own frames from a background thread, against a small
 * render target. It covers the render lock that keeps this thread from drawing, the hidden window,
 * the limit on progress and the default picture. Some tests start the thread and wait for its
 * effects; others call DrawFrame directly and can check the result at once.
 */
#include "Tests/Zarn/RenderTestSupport.h"

#include "Platform/System/Wait.h"
#include "ZarN/ZLoadScreen.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Counts its custom frames and fills the screen with one colour.
class CountingScreen : public CLoadScreen {
public:
  // The thread must end here, while this class is still whole: once the destructor is done, draws
  // is gone and a virtual call no longer reaches this Draw.
  ~CountingScreen() override { Stop(); }
  void Draw() override
  {
    ++draws;
    Zarn::Render::ClearRenderTarget();
  }
  void Prepare() override {}

  // Atomic because the loading thread counts while the test reads.
  std::atomic<int> draws{0};
};

class LoadScreenTest : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    windowWidth = windowHeight = 128.0f; // 4 units a pixel
    StartEngine();
  }
  void TearDown() override
  {
    // The loading thread has to stop before the base class takes down what it draws with.
    Zarn::StopLoadScreen();
    RenderTest::TearDown();
  }

  // Polls until the condition holds; false after a generous while.
  template <class Condition>
  static bool Eventually(Condition condition)
  {
    // 2000 waits of 5 ms make at least 10 s before giving up.
    for (int i = 0; i < 2000; ++i) {
      if (condition())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
  }
};

} // namespace

TEST_F(LoadScreenTest, NoFrameIsDrawnWhileAnotherThreadHoldsTheRenderLock)
{
  auto* screen = new CountingScreen();
  screen->m_bCustomDraw = true;
  // Taken before Start, so that no frame can slip in ahead of the lock.
  Zarn::LockRender();
  Zarn::g_pLoadScreen = screen;
  screen->Start();
  // Every step in this while finds the lock held.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(screen->m_iFrameCount, 0);
  EXPECT_EQ(screen->draws, 0);
  Zarn::UnlockRender();
  EXPECT_TRUE(Eventually([&] { return screen->m_iFrameCount >= 2; }));
  EXPECT_EQ(screen->draws.load(), screen->m_iFrameCount.load());
  Zarn::StopLoadScreen();
  EXPECT_EQ(Zarn::g_pLoadScreen.load(), nullptr);
}

// A hidden window makes DrawFrame return before it touches the progress, so 1.5 survives the first
// call and is cut to 1 by the second.
TEST_F(LoadScreenTest, AHiddenWindowDrawsNothingAndProgressIsLimitedToOne)
{
  CountingScreen screen;
  screen.m_bCustomDraw = true;
  screen.m_fProgress = 1.5f;
  Zarn::g_Engine.windowVisible = false;
  EXPECT_FALSE(screen.DrawFrame());
  EXPECT_FLOAT_EQ(screen.m_fProgress, 1.5f);
  Zarn::g_Engine.windowVisible = true;
  EXPECT_TRUE(screen.DrawFrame());
  EXPECT_FLOAT_EQ(screen.m_fProgress, 1.0f);
  EXPECT_EQ(screen.draws, 1);
}

TEST_F(LoadScreenTest, TheDefaultPictureIsTheBackgroundWithThreeDots)
{
  CountingScreen screen;
  screen.m_backgroundColor[0] = 0;
  screen.m_backgroundColor[1] = 0;
  screen.m_backgroundColor[2] = 255;
  ASSERT_TRUE(screen.DrawFrame());
  // 128 pixels span 1792..2304; the dots, at least 3 units each way, sit
  // around y 2240 and x 2240, 2208, 2176: pixel centres 2242, 2210, 2178.
  EXPECT_EQ(Pixel(8, 8), Rgba(0, 0, 255, 255));
  EXPECT_EQ(Pixel(112, 112), Rgba(255, 255, 255, 255));
  EXPECT_EQ(Pixel(104, 112), Rgba(255, 255, 255, 255));
  EXPECT_EQ(Pixel(96, 112), Rgba(255, 255, 255, 255));
  // Row 90 has its centre at y 2154, well away from the dots, so the background shows there.
  EXPECT_EQ(Pixel(112, 90), Rgba(0, 0, 255, 255));
  // m_bCustomDraw was left unset, so Draw must not have been called.
  EXPECT_EQ(screen.draws, 0);
}

TEST_F(LoadScreenTest, StoppingWithoutALoadingScreenDoesNothing)
{
  Zarn::StopLoadScreen();
  EXPECT_EQ(Zarn::g_pLoadScreen.load(), nullptr);
}
