/*
 * Runs whole frames through the render device and checks the pixels given to the presenter, the
 * size of the game's screen and who can take the device lock. A test sets the window and panel
 * size, calls StartEngine, and later reports a changed window with UpdateDisplayMetrics, which
 * takes effect at the next BeginFrame. A successful BeginFrame holds the device lock until
 * EndFrame, so a loader or a suspend on another thread waits that long. Where black bars surround
 * the picture, clicks and taps are checked as well as pixels.
 */
#include "Tests/Zarn/RenderTestSupport.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/SwapChain.h"
#include "ZarN/ZInput.h"

#include <atomic>
#include <chrono>
#include <ostream>
#include <thread>
#include <utility>

namespace {

class RenderDevice : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    // CountResize adds to this global, so it would otherwise carry over from the test before.
    g_resizeCalls = 0;
  }

  // True when another thread can take the device lock right now.
  static bool DeviceLockFree()
  {
    bool free = false;
    // Tried from a thread of its own, since the calling thread may be the holder and the question
    // is whether others are kept out. The join comes before free is read, and a lock that was
    // obtained is left again.
    std::thread([&] {
      Platform::System::CriticalSection& lock = Zarn::GetRenderDevice()->Lock();
      free = lock.TryEnter();
      if (free)
        lock.Leave();
    }).join();
    return free;
  }
};

TEST_F(RenderDevice, WindowSizeIsTruncatedToWholePixels)
{
  // The fractions differ on purpose: rounding would turn 1366.6 into 1367, truncation gives 1366.
  windowWidth = 1366.6f;
  windowHeight = 768.4f;
  StartEngine();
  EXPECT_EQ(Zarn::g_Device.backBufferWidth, 1366);
  EXPECT_EQ(Zarn::g_Device.backBufferHeight, 768);
  EXPECT_EQ(Zarn::g_Device.swapChain->Buffer()->Width(), 1366);
  EXPECT_EQ(Zarn::g_Device.swapChain->Buffer()->Height(), 768);
  EXPECT_EQ(Zarn::g_Engine.viewportWidth, 1366u);
  // Scale follows the panel: 1366 pixels over the default 320 units.
  EXPECT_FLOAT_EQ(Zarn::g_Engine.scaleX, 1366.0f / 320.0f);
}

TEST_F(RenderDevice, FramesArePresentedAndTheWindowSizeTakesEffectAtTheNextFrame)
{
  StartEngine();
  // Set after StartEngine, so that resizes during the start are not counted.
  Zarn::g_Engine.viewportResizedCallback = CountResize;
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  Zarn::Render::ClearRenderTarget();
  Zarn::Render::EndFrame();
  EXPECT_EQ(presenter.FrameCount(), 1);
  EXPECT_EQ(presenter.Width(), 64);
  EXPECT_EQ(presenter.Pixels()[3], 255); // opaque black

  windowWidth = 100.0f;
  // Takes note of the new size while the back buffer stays 64 wide; the next BeginFrame rebuilds
  // it at 100 and runs the callback once.
  Zarn::UpdateDisplayMetrics();
  EXPECT_EQ(Zarn::g_Device.backBufferWidth, 64) << "not before the frame";
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  Zarn::Render::EndFrame();
  EXPECT_EQ(presenter.Width(), 100);
  EXPECT_EQ(g_resizeCalls, 1);
}

// A window of 16:9 narrowed to 4:3 during a run: the game keeps drawing its
// 16:9 picture, shown centred between black bars, and a click lands on the
// point of the game it lands on in the picture before the resize.
TEST_F(RenderDevice, AWindowResizedToAnotherShapeShowsTheDrawingShapeBetweenBarsAndClicksFollowIt)
{
  windowWidth = Zarn::g_Device.panelWidth = 128.0f;
  windowHeight = Zarn::g_Device.panelHeight = 72.0f;
  StartEngine();
  const float shape = 16.0f / 9.0f;
  // Equal lower and upper limits pin the drawing shape to 16:9 whatever the window does.
  Zarn::SetAspectRange(shape, shape);
  // The red value tells frames apart: 255 draws white and 0 draws cyan. ASSERT_TRUE leaves the
  // lambda alone, not the test.
  auto drawFrame = [this](uint8_t red) {
    ASSERT_TRUE(Zarn::Render::BeginFrame());
    Zarn::Render::ClearRenderTarget();
    // With the depth test off the quad covers the whole picture whatever the depth buffer holds.
    Zarn::Render::g_RenderState.depthTest = false;
    Zarn::SimpleGeometry::SVertex quad[4];
    FullQuad(quad, red, 255, 255, 255);
    Zarn::SimpleGeometry::Draw(Zarn::SimpleGeometry::prim_QuadList, quad, 4);
    Zarn::Render::EndFrame();
  };
  // Where a click and a tap there land, as shares of the game's screen.
  auto clickAt = [](float x, float y) {
    Zarn::SPointerPoint point;
    point.x = x;
    point.y = y;
    Zarn::OnMousePointer(point);
    return std::pair{Zarn::g_Input.mouseX, Zarn::g_Input.mouseY};
  };
  auto tapAt = [](int id, float x, float y) {
    Zarn::SPointerPoint point;
    point.device = Zarn::EPointerDevice::Touch;
    point.id = id;
    point.x = x;
    point.y = y;
    point.inContact = true;
    Zarn::OnTouchPointer(point);
    // The newest record is the tap just sent. It is in pixels of the game's screen, so dividing by
    // the viewport gives shares from 0 to 1, while the mouse values run from -1 to 1.
    const Zarn::SPointerRecord& record = Zarn::g_Input.incoming.records[Zarn::g_Input.incoming.count - 1];
    return std::pair{record.x / float(Zarn::g_Engine.viewportWidth), record.y / float(Zarn::g_Engine.viewportHeight)};
  };
  drawFrame(255);
  // (96, 54) is three quarters of 128 x 72 in both directions, the point that is aimed at again
  // after the resize.
  const auto before = clickAt(96.0f, 54.0f);
  const auto tappedBefore = tapAt(1, 96.0f, 54.0f);

  // 96 x 72 is 4:3. The largest 16:9 picture in it is 96 x 54, which leaves 72 - 54 = 18 rows, 9
  // above and 9 below.
  windowWidth = Zarn::g_Device.panelWidth = 96.0f;
  Zarn::UpdateDisplayMetrics();
  drawFrame(255);
  // Cyan replaces the white of the frame before, so the pixels checked below can only come from
  // this one.
  drawFrame(0); // the picture's next frame reaches the window too
  EXPECT_FLOAT_EQ(Zarn::g_Engine.minAspect, shape);
  EXPECT_FLOAT_EQ(Zarn::g_Engine.maxAspect, shape);
  // What the game reads as its screen keeps the shape: 96 x 54, all of it
  // the viewport.
  EXPECT_EQ(Zarn::g_Device.backBufferWidth, 96);
  EXPECT_EQ(Zarn::g_Device.backBufferHeight, 54);
  EXPECT_EQ(Zarn::g_Engine.viewportX, 0u);
  EXPECT_EQ(Zarn::g_Engine.viewportY, 0u);
  EXPECT_EQ(Zarn::g_Engine.viewportWidth, 96u);
  EXPECT_EQ(Zarn::g_Engine.viewportHeight, 54u);
  // The window shows it between bars of 9 rows above and below.
  ASSERT_EQ(presenter.Width(), 96);
  ASSERT_EQ(presenter.Height(), 72);
  auto shown = [this](int x, int y) {
    const uint8_t* p = presenter.Pixels().data() + (size_t(y) * 96 + size_t(x)) * 4;
    return Rgba(p[0], p[1], p[2], p[3]);
  };
  const uint32_t black = Rgba(0, 0, 0, 255), picture = Rgba(0, 255, 255, 255);
  // First, middle and last column. The picture covers rows 9 to 62, so both of its edges are
  // tested on either side.
  for (const int x : {0, 48, 95}) {
    EXPECT_EQ(shown(x, 8), black) << x;
    EXPECT_EQ(shown(x, 9), picture) << x;
    EXPECT_EQ(shown(x, 62), picture) << x;
    EXPECT_EQ(shown(x, 63), black) << x;
  }
  // Three quarters of the picture, not of the window: y is 9 + 40.5 = 49.5, and taking off the bar
  // leaves 40.5 of 54, the same share as before.
  const auto after = clickAt(96.0f * 0.75f, 9.0f + 54.0f * 0.75f);
  EXPECT_FLOAT_EQ(after.first, before.first);
  EXPECT_FLOAT_EQ(after.second, before.second);
  // A new id, because the first touch was never lifted.
  const auto tappedAfter = tapAt(2, 96.0f * 0.75f, 9.0f + 54.0f * 0.75f);
  EXPECT_FLOAT_EQ(tappedAfter.first, tappedBefore.first);
  EXPECT_FLOAT_EQ(tappedAfter.second, tappedBefore.second);
}

// A first window wider than 16:9 or narrower than 4:3: once the start-up
// clamps the drawing shape, the game's screen is the largest picture of that
// shape the window holds, shown centred between black bars, as after a
// resize, and clicks and taps land on it through the bars.
struct SFirstWindow {
  const char* name;
  int windowWidth, windowHeight;
  float shape; // the start-up's clamp of the window's
  // left and top are the bar sizes in window pixels; in both cases listed below one of them is 0.
  int pictureWidth, pictureHeight, left, top;
};
// GoogleTest finds this overload by the argument's type and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const SFirstWindow& window, std::ostream* out) { *out << window.name; }

class FirstWindowShape : public RenderDevice, public ::testing::WithParamInterface<SFirstWindow> {};

TEST_P(FirstWindowShape, ShowsTheClampedShapeBetweenBarsAndClicksFollowIt)
{
  const SFirstWindow& c = GetParam();
  windowWidth = Zarn::g_Device.panelWidth = float(c.windowWidth);
  windowHeight = Zarn::g_Device.panelHeight = float(c.windowHeight);
  StartEngine();
  Zarn::g_Engine.viewportResizedCallback = CountResize;
  const int callsBefore = g_resizeCalls;
  // Acts at once, unlike a changed window, which waits for BeginFrame: the buffers below already
  // have the new size.
  Zarn::SetAspectRange(c.shape, c.shape);
  // The game's screen has the shape before its next frame, all of it the
  // viewport; the window keeps its size.
  EXPECT_EQ(Zarn::g_Device.backBufferWidth, c.pictureWidth);
  EXPECT_EQ(Zarn::g_Device.backBufferHeight, c.pictureHeight);
  EXPECT_EQ(Zarn::g_Device.swapChain->Buffer()->Width(), c.pictureWidth);
  EXPECT_EQ(Zarn::g_Device.swapChain->Buffer()->Height(), c.pictureHeight);
  EXPECT_EQ(Zarn::g_Engine.viewportX, 0u);
  EXPECT_EQ(Zarn::g_Engine.viewportY, 0u);
  EXPECT_EQ(Zarn::g_Engine.viewportWidth, uint32_t(c.pictureWidth));
  EXPECT_EQ(Zarn::g_Engine.viewportHeight, uint32_t(c.pictureHeight));
  EXPECT_EQ(Zarn::g_Device.windowWidth, c.windowWidth);
  EXPECT_EQ(Zarn::g_Device.windowHeight, c.windowHeight);
  // Asks for more calls than before, not for an exact number, so several resizes on the way are
  // allowed.
  EXPECT_GT(g_resizeCalls, callsBefore) << "the game is told of its screen's new size";

  ASSERT_TRUE(Zarn::Render::BeginFrame());
  Zarn::Render::ClearRenderTarget();
  Zarn::Render::g_RenderState.depthTest = false;
  Zarn::SimpleGeometry::SVertex quad[4];
  FullQuad(quad, 0, 255, 255, 255);
  Zarn::SimpleGeometry::Draw(Zarn::SimpleGeometry::prim_QuadList, quad, 4);
  Zarn::Render::EndFrame();
  EXPECT_EQ(Zarn::g_Device.backBufferWidth, c.pictureWidth) << "the frame keeps it";
  ASSERT_EQ(presenter.Width(), c.windowWidth);
  ASSERT_EQ(presenter.Height(), c.windowHeight);
  auto shown = [&](int x, int y) {
    const uint8_t* p = presenter.Pixels().data() + (size_t(y) * size_t(c.windowWidth) + size_t(x)) * 4;
    return Rgba(p[0], p[1], p[2], p[3]);
  };
  const uint32_t black = Rgba(0, 0, 0, 255), picture = Rgba(0, 255, 255, 255);
  // Both are one past the picture. In the wide case the picture runs from column 20 to 147, and
  // 148 is the first column of the right bar.
  const int right = c.left + c.pictureWidth, bottom = c.top + c.pictureHeight;
  EXPECT_EQ(shown(c.left, c.top), picture);
  EXPECT_EQ(shown(right - 1, bottom - 1), picture);
  // Without a bar on this side, left - 1 would be -1 and the pixel index would leave the row.
  if (c.left > 0) {
    EXPECT_EQ(shown(c.left - 1, c.top), black);
    EXPECT_EQ(shown(right, bottom - 1), black);
  }
  if (c.top > 0) {
    EXPECT_EQ(shown(c.left, c.top - 1), black);
    EXPECT_EQ(shown(right - 1, bottom), black);
  }

  // The picture's corners and centre, clicked and tapped in the window.
  struct Point {
    float x, y, shareX, shareY;
  };
  // The last point below is the outer edge, left + width, not the last pixel, so that its share
  // comes out as exactly 1.
  const float l = float(c.left), t = float(c.top), w = float(c.pictureWidth), h = float(c.pictureHeight);
  for (const Point& point : {Point{l, t, -1.0f, -1.0f}, Point{l + w / 2, t + h / 2, 0.0f, 0.0f},
                             Point{l + w, t + h, 1.0f, 1.0f}}) {
    SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
    Zarn::SPointerPoint click;
    click.x = point.x;
    click.y = point.y;
    Zarn::OnMousePointer(click);
    EXPECT_FLOAT_EQ(Zarn::g_Input.mouseX, point.shareX);
    EXPECT_FLOAT_EQ(Zarn::g_Input.mouseY, point.shareY);
    Zarn::SPointerPoint tap = click;
    tap.device = Zarn::EPointerDevice::Touch;
    tap.id = 7;
    tap.inContact = true;
    Zarn::OnTouchPointer(tap);
    const Zarn::SPointerRecord& record = Zarn::g_Input.incoming.records[Zarn::g_Input.incoming.count - 1];
    // Turns the mouse's -1 to 1 into pixels: -1 gives 0, 0 gives half the width and 1 the full
    // width, so 0, 64 and 128 in the wide case. The bar is not part of the number.
    EXPECT_FLOAT_EQ(record.x, (point.shareX + 1.0f) / 2.0f * w);
    EXPECT_FLOAT_EQ(record.y, (point.shareY + 1.0f) / 2.0f * h);
  }
}

// At 16:9 a height of 72 allows a width of 128, leaving (168 - 128) / 2 = 20 at each side. At 4:3
// a width of 96 allows a height of 72, leaving (96 - 72) / 2 = 12 above and below. The names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(RenderDevice, FirstWindowShape,
                         ::testing::Values(SFirstWindow{"Wide21x9", 168, 72, 16.0f / 9.0f, 128, 72, 20, 0},
                                           SFirstWindow{"Square", 96, 96, 4.0f / 3.0f, 96, 72, 0, 12}),
                         [](const ::testing::TestParamInfo<SFirstWindow>& info) { return info.param.name; });

TEST_F(RenderDevice, HiddenWindowDrawsNoFrame)
{
  StartEngine();
  Zarn::g_Engine.windowVisible = false;
  // A refused frame leaves the device lock free, so it has no EndFrame to match it.
  EXPECT_FALSE(Zarn::Render::BeginFrame());
  EXPECT_TRUE(DeviceLockFree());
  Zarn::g_Engine.windowVisible = true;
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  EXPECT_FALSE(DeviceLockFree()) << "held through the frame";
  Zarn::Render::EndFrame();
  EXPECT_TRUE(DeviceLockFree());
  EXPECT_EQ(presenter.FrameCount(), 1);
}

TEST_F(RenderDevice, OrientationChangeRebuildsTheBackBufferButNotTheViewport)
{
  StartEngine();
  Zarn::g_Engine.viewportResizedCallback = CountResize;
  // Kept to compare addresses, to tell that the texture was replaced.
  const Platform::Gfx::Texture* before = Zarn::g_Device.backBuffer->GetTexture().get();
  // BeginFrame picks this up and moves it to orientation. The size stays the same, so the resize
  // callback has nothing to report.
  Zarn::g_Device.pendingOrientation = 2;
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  Zarn::Render::EndFrame();
  EXPECT_NE(Zarn::g_Device.backBuffer->GetTexture().get(), before);
  EXPECT_EQ(Zarn::g_Device.orientation, 2);
  EXPECT_EQ(g_resizeCalls, 0);
}

TEST_F(RenderDevice, RemovedDeviceIsAnsweredWithANewSwapChainOfTheSameSize)
{
  windowWidth = 80.0f;
  windowHeight = 48.0f;
  StartEngine();
  Zarn::g_Engine.viewportResizedCallback = CountResize;
  Platform::Gfx::Device* lost = Zarn::GetRenderDevice();
  lost->Remove();
  // The frame on the removed device still begins and ends normally. Nothing is presented, and once
  // EndFrame returns a new device is in place.
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  Zarn::Render::EndFrame();
  EXPECT_EQ(presenter.FrameCount(), 0) << "the lost frame is not shown";
  EXPECT_NE(Zarn::GetRenderDevice(), lost);
  EXPECT_EQ(Zarn::g_Device.backBufferWidth, 80);
  EXPECT_EQ(Zarn::g_Device.backBufferHeight, 48);
  EXPECT_EQ(g_resizeCalls, 1) << "the viewport is fitted again";
  // State objects belong to a device, so the tables must be filled again for the new one; one
  // entry is taken as a sample.
  EXPECT_NE(Zarn::Render::g_StateTables.blend[2][1], nullptr);
  EXPECT_TRUE(DeviceLockFree());

  // The simple-geometry programs were made on the old device; drawing on
  // the new one presents a frame of the same size.
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  Zarn::Render::ClearRenderTarget();
  Zarn::Render::EndFrame();
  EXPECT_EQ(presenter.FrameCount(), 1);
  EXPECT_EQ(presenter.Width(), 80);
  EXPECT_EQ(presenter.Height(), 48);
}

TEST_F(RenderDevice, NestedRenderLocksEnterTheDeviceLockOnce)
{
  StartEngine();
  Zarn::LockRender();
  // The second call raises the count without entering the device lock again, and the lock is left
  // when the count is back at 0.
  Zarn::LockRender();
  EXPECT_EQ(Zarn::GetRenderLockCount(), 2);
  EXPECT_FALSE(DeviceLockFree());
  Zarn::UnlockRender();
  EXPECT_EQ(Zarn::GetRenderLockCount(), 1);
  EXPECT_FALSE(DeviceLockFree());
  Zarn::UnlockRender();
  EXPECT_EQ(Zarn::GetRenderLockCount(), 0);
  EXPECT_TRUE(DeviceLockFree());
  // Ignored: the count stays at 0. If it fell to -1, the next LockRender would bring it to 0
  // instead of 1 and the nesting would be off by one.
  Zarn::UnlockRender(); // one too many
  EXPECT_EQ(Zarn::GetRenderLockCount(), 0);
  EXPECT_TRUE(DeviceLockFree());
  Zarn::LockRender();
  EXPECT_FALSE(DeviceLockFree());
  Zarn::UnlockRender();
}

TEST_F(RenderDevice, RenderLockOfAnotherThreadWaitsForTheFrame)
{
  StartEngine();
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  std::atomic<bool> locked{false};
  std::thread loader([&] {
    Zarn::SRenderLock lock;
    locked = true;
  });
  // The loader raises the count before it waits for the device lock, so a count above 0 shows that
  // it has arrived.
  while (Zarn::GetRenderLockCount() == 0)
    std::this_thread::yield();
  // Gives the loader time to get through if the frame did not hold it back.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(locked.load());
  // Has to come before the join: the loader cannot finish while the frame holds the lock.
  Zarn::Render::EndFrame();
  loader.join();
  EXPECT_TRUE(locked.load());
  EXPECT_EQ(Zarn::GetRenderLockCount(), 0);
}

TEST_F(RenderDevice, SuspendWaitsForTheFrameBeingDrawn)
{
  StartEngine();
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  std::atomic<bool> suspended{false};
  std::thread shell([&] {
    Zarn::Suspend();
    suspended = true;
  });
  // Suspend hides the window before it waits for the device, so this loop ends while the frame is
  // still open.
  while (Zarn::g_Engine.windowVisible)
    std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(suspended.load()) << "the device is flushed only after the frame";
  EXPECT_TRUE(Zarn::g_Device.lifecycleChanged);
  Zarn::Render::EndFrame();
  // Joined after EndFrame, since Suspend cannot return earlier.
  shell.join();
  EXPECT_TRUE(suspended.load());
  EXPECT_FALSE(Zarn::Render::BeginFrame()) << "suspended windows count as hidden";
}

TEST_F(RenderDevice, EngineStartUpMakesSimpleGeometryAndShutdownReleasesIt)
{
  Zarn::CreateDevice();
  // Spoils one element that is 0 in an identity matrix, so the check after Init proves that the
  // transforms were reset.
  Zarn::Render::g_Transform.world.matrix.m[3][0] = 5;
  Zarn::Init();
  EXPECT_NE(Zarn::SimpleGeometry::g_Programs[Zarn::SimpleGeometry::program_Textured].program, nullptr);
  EXPECT_NE(Zarn::SimpleGeometry::g_QuadIndices, nullptr);
  EXPECT_EQ(Zarn::Render::g_Transform.world.matrix.m[3][0], 0) << "transforms start as identity";
  EXPECT_EQ(Zarn::Render::g_Transform.world.counter, 1);
  Zarn::Shutdown();
  EXPECT_EQ(Zarn::SimpleGeometry::g_Programs[Zarn::SimpleGeometry::program_Textured].program, nullptr);
  EXPECT_EQ(Zarn::SimpleGeometry::g_QuadIndices, nullptr);
  EXPECT_EQ(Zarn::SimpleGeometry::g_FanIndices, nullptr);
}

TEST_F(RenderDevice, PumpPostsADisplayMetricsRefreshEvery31Calls)
{
  // The 31st call posts the refresh, not the 30th, and the count then starts over. The exchange
  // below clears the flag, as otherwise the second round could not be told from the first.
  for (int i = 0; i < 30; ++i)
    Zarn::Pump();
  EXPECT_FALSE(Zarn::g_Device.metricsRefreshPosted);
  Zarn::Pump();
  EXPECT_TRUE(Zarn::g_Device.metricsRefreshPosted.exchange(false));
  for (int i = 0; i < 30; ++i)
    Zarn::Pump();
  EXPECT_FALSE(Zarn::g_Device.metricsRefreshPosted);
  Zarn::Pump();
  EXPECT_TRUE(Zarn::g_Device.metricsRefreshPosted);
}

TEST_F(RenderDevice, MissingProgramFileIsFatal)
{
  Zarn::CreateDevice();
  // Fatal already while constructing the program, and the message names the file that is missing.
  SR_EXPECT_FATAL(Zarn::CShaderProgram("Missing_VS.cso", "SimpleGeometry_Col_PS.cso", {}),
                  "File \"Missing_VS.cso\" not found");
}

} // namespace
