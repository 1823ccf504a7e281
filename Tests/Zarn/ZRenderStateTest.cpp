/*
 * Checks how render settings turn into viewports, scissors, state objects and cached matrix
 * products. The cases that only do arithmetic set sizes or counters by hand; the drawing ones call
 * StartEngine, open a frame, clear, draw a full quad and read pixels back before EndFrame.
 * Settings are plain fields in g_Engine, g_RenderState and g_Transform, and the getters look up
 * the matching entry of g_StateTables from them. Because all of this is global, the order of range
 * change, engine start and frame start decides what a test sees.
 */
#include "Tests/Zarn/RenderTestSupport.h"

#include "Platform/Gfx/Device.h"

namespace {

using Zarn::g_Engine;
using Zarn::Render::g_RenderState;
using Zarn::Render::g_StateTables;

class RenderState : public RenderTest {
protected:
  void SetUp() override
  {
    // The counter is zeroed after the base setup, so a resize reported during that setup would not
    // be counted.
    RenderTest::SetUp();
    g_resizeCalls = 0;
  }

  // Writes the size straight into the device and recomputes the viewport from it, so the fitting
  // arithmetic can be tested without starting the engine.
  static void SetBackBuffer(int width, int height)
  {
    Zarn::g_Device.backBufferWidth = width;
    Zarn::g_Device.backBufferHeight = height;
    Zarn::UpdateViewport();
  }
};

TEST_F(RenderState, ViewportFitsIntoTheAspectRange)
{
  struct Case {
    int width, height;
    uint32_t x, y, w, h;
  };
  const Case cases[] = {
      {1920, 1080, 0, 0, 1920, 1080},
      {2560, 1080, 320, 0, 1920, 1080}, // wider than 16:9: narrower viewport
      {1024, 1024, 0, 128, 1024, 768},  // narrower than 4:3: lower viewport
      {1440, 1080, 0, 0, 1440, 1080},   // exactly 4:3
  };
  // Outside the range one side is cut and the rest centred. 2560 x 1080 is about 2.37, so the
  // width becomes 1080 * 16 / 9 = 1920 and x is (2560 - 1920) / 2 = 320. 1024 x 1024 is below 4:3,
  // so the height becomes 1024 * 3 / 4 = 768 and y is 128.
  Zarn::SetAspectRange(4.0f / 3.0f, 16.0f / 9.0f);
  g_Engine.viewportResizedCallback = CountResize;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const int callsBefore = g_resizeCalls;
    SetBackBuffer(c.width, c.height);
    EXPECT_EQ(g_Engine.viewportX, c.x);
    EXPECT_EQ(g_Engine.viewportY, c.y);
    EXPECT_EQ(g_Engine.viewportWidth, c.w);
    EXPECT_EQ(g_Engine.viewportHeight, c.h);
    // Each update reports exactly once, also where the viewport fills the whole back buffer.
    EXPECT_EQ(g_resizeCalls, callsBefore + 1);
  }
  EXPECT_FLOAT_EQ(Zarn::GetViewportAspect(), 1440.0f / 1080.0f);
}

TEST_F(RenderState, AspectRangeRefitsOnlyOnARealChange)
{
  SetBackBuffer(2560, 1080);
  g_Engine.viewportResizedCallback = CountResize;
  // Only the lower bound moves here, and by 1e-5: the new value is kept in minAspect, but the
  // viewport is not refitted and the callback stays silent.
  Zarn::SetAspectRange(1e-6f + 1e-5f, 1e6f);
  EXPECT_EQ(g_resizeCalls, 0) << "a difference of 1e-5 is only stored";
  EXPECT_FLOAT_EQ(g_Engine.minAspect, 1e-6f + 1e-5f);
  EXPECT_EQ(g_Engine.viewportWidth, 2560u);

  // Raising the lower bound to 4:3 leaves 2560 x 1080 as wide as it was, yet it counts as a refit;
  // the upper bound is what narrows the viewport to 1920.
  Zarn::SetAspectRange(4.0f / 3.0f, 16.0f / 9.0f);
  EXPECT_EQ(g_resizeCalls, 2) << "each bound refits on its own";
  EXPECT_EQ(g_Engine.viewportWidth, 1920u);
}

TEST_F(RenderState, ScissorIsClampedToTheViewportAndShownOffsetByTheBars)
{
  // A 1480 x 720 window wider than the range: a 1280 x 720 back buffer,
  // all of it the viewport, shown 100 pixels in from the window's left.
  windowWidth = 1480.0f;
  windowHeight = 720.0f;
  // The range is set before the engine starts, so the back buffer is created in the fitted shape:
  // 720 * 16 / 9 = 1280 wide, with (1480 - 1280) / 2 = 100 pixels of bar on each side.
  Zarn::SetAspectRange(1.0f, 16.0f / 9.0f);
  StartEngine();
  ASSERT_EQ(Zarn::g_Device.backBufferWidth, 1280);
  ASSERT_EQ(g_Engine.bufferX, 100u);
  ASSERT_EQ(g_Engine.viewportX, 0u);
  ASSERT_EQ(g_Engine.viewportWidth, 1280u);
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  Zarn::Render::ClearRenderTarget();
  g_RenderState.depthTest = false;
  // The rectangle would reach to 5010 in both directions; clamping leaves 1270 x 710 pixels from
  // (10, 10).
  Zarn::Render::SetScissor(10, 10, 5000, 5000);
  EXPECT_EQ(g_RenderState.scissorEnabled, 1);
  Zarn::SimpleGeometry::SVertex quad[4];
  FullQuad(quad, 255, 255, 255, 255);
  Zarn::SimpleGeometry::Draw(Zarn::SimpleGeometry::prim_QuadList, quad, 4);

  // Drawn exactly inside (10, 10) to (1280, 720) of the back buffer.
  const uint32_t white = Rgba(255, 255, 255, 255), black = Rgba(0, 0, 0, 255);
  // The two white probes are the first and last pixel inside; the black ones lie one pixel outside
  // the left and the top edge.
  EXPECT_EQ(Pixel(10, 10), white);
  EXPECT_EQ(Pixel(1279, 719), white);
  EXPECT_EQ(Pixel(9, 10), black);
  EXPECT_EQ(Pixel(10, 9), black);
  Zarn::Render::EndFrame();

  // The window shows it inside (110, 10) to (1380, 720), bars beside.
  ASSERT_EQ(presenter.Width(), 1480);
  ASSERT_EQ(presenter.Height(), 720);
  auto shown = [this](int x, int y) {
    // Rows are taken as 1480 pixels of four bytes without padding, which is why the presenter's
    // size is asserted first.
    const uint8_t* p = presenter.Pixels().data() + (size_t(y) * 1480 + size_t(x)) * 4;
    return Rgba(p[0], p[1], p[2], p[3]);
  };
  // Window x is back buffer x plus the 100 pixel bar: 10 becomes 110 and 1279 becomes 1379, so
  // 1380 is the first column of the right bar.
  EXPECT_EQ(shown(110, 10), white);
  EXPECT_EQ(shown(1379, 719), white);
  EXPECT_EQ(shown(109, 10), black);
  EXPECT_EQ(shown(110, 9), black);
  EXPECT_EQ(shown(1380, 300), black);
  EXPECT_EQ(shown(50, 300), black);
}

// The range changed while a frame is drawn: that frame's buffer stays, its
// viewport fitted inside it, where the scissor is offset; the next frame's
// buffer takes the shape.
TEST_F(RenderState, ARangeChangedDuringAFrameOffsetsTheScissorIntoThatFramesBuffer)
{
  windowWidth = 1480.0f;
  windowHeight = 720.0f;
  StartEngine();
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  Zarn::Render::ClearRenderTarget();
  // Called between BeginFrame and EndFrame, so the bars have to come from viewportX inside the
  // 1480 wide buffer and not from bufferX.
  Zarn::SetAspectRange(1.0f, 16.0f / 9.0f);
  ASSERT_EQ(Zarn::g_Device.backBufferWidth, 1480);
  ASSERT_EQ(g_Engine.viewportX, 100u);
  ASSERT_EQ(g_Engine.viewportWidth, 1280u);
  g_RenderState.depthTest = false;
  Zarn::Render::SetScissor(10, 10, 5000, 5000);
  Zarn::SimpleGeometry::SVertex quad[4];
  FullQuad(quad, 255, 255, 255, 255);
  Zarn::SimpleGeometry::Draw(Zarn::SimpleGeometry::prim_QuadList, quad, 4);

  // Drawn exactly inside (110, 10) to (1380, 720).
  const uint32_t white = Rgba(255, 255, 255, 255), black = Rgba(0, 0, 0, 255);
  // These are back buffer coordinates, already offset: scissor x 10 plus viewportX 100 gives 110.
  EXPECT_EQ(Pixel(110, 10), white);
  EXPECT_EQ(Pixel(1379, 719), white);
  EXPECT_EQ(Pixel(109, 10), black);
  EXPECT_EQ(Pixel(110, 9), black);
  EXPECT_EQ(Pixel(1380, 300), black);
  Zarn::Render::EndFrame();

  // With the new buffer the 100 pixel offset moves from viewportX to bufferX; counting it in both
  // would shift the picture twice.
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  EXPECT_EQ(Zarn::g_Device.backBufferWidth, 1280);
  EXPECT_EQ(g_Engine.bufferX, 100u);
  EXPECT_EQ(g_Engine.viewportX, 0u);
  Zarn::Render::EndFrame();
}

// Text and lines keep their program bound from draw to draw: a draw after
// the scissor has ended reaches the whole screen, and one after a scissor is
// set stays inside it, without another program bound in between.
TEST_F(RenderState, EndingTheScissorFreesTheNextDrawOfTheSameProgram)
{
  StartEngine();
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  Zarn::Render::ClearRenderTarget();
  g_RenderState.depthTest = false;
  Zarn::SimpleGeometry::SVertex quad[4];
  // Each draw has its own colour, so a pixel tells which draw touched it last.
  FullQuad(quad, 255, 0, 0, 255);
  Zarn::Render::SetScissor(0, 0, 8, 8);
  Zarn::SimpleGeometry::Draw(Zarn::SimpleGeometry::prim_QuadList, quad, 4);
  EXPECT_EQ(Pixel(4, 4), Rgba(255, 0, 0, 255));
  EXPECT_EQ(Pixel(40, 40), Rgba(0, 0, 0, 255)) << "outside the scissor";
  Zarn::Render::EndScissor();
  FullQuad(quad, 0, 255, 0, 255);
  Zarn::SimpleGeometry::Draw(Zarn::SimpleGeometry::prim_QuadList, quad, 4);
  EXPECT_EQ(Pixel(40, 40), Rgba(0, 255, 0, 255)) << "still scissored after the end";
  // Pixel (40, 40) must keep the green of the second draw while (4, 4) turns blue, which shows the
  // new rectangle reached a program that was already in use.
  Zarn::Render::SetScissor(0, 0, 8, 8);
  FullQuad(quad, 0, 0, 255, 255);
  Zarn::SimpleGeometry::Draw(Zarn::SimpleGeometry::prim_QuadList, quad, 4);
  EXPECT_EQ(Pixel(4, 4), Rgba(0, 0, 255, 255));
  EXPECT_EQ(Pixel(40, 40), Rgba(0, 255, 0, 255)) << "the new scissor was not applied";
  Zarn::Render::EndScissor();
  Zarn::Render::EndFrame();
}

TEST_F(RenderState, ScissorOnARenderTargetUsesItsSize)
{
  StartEngine();
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  Zarn::VideoMemory::CTexture target(16, 8);
  target.BindAsTarget();
  // The target is bound and also entered as the current one; both are put back together at the
  // end.
  Zarn::g_Device.currentRenderTarget = &target;
  Zarn::Render::ClearRenderTarget();
  g_RenderState.depthTest = false;
  // x clamps to 15, leaving one column; no viewport offset is added.
  Zarn::Render::SetScissor(40, 2, 10, 3);
  Zarn::SimpleGeometry::SVertex quad[4];
  FullQuad(quad, 255, 0, 0, 255);
  Zarn::SimpleGeometry::Draw(Zarn::SimpleGeometry::prim_QuadList, quad, 4);
  int width = 0, height = 0;
  uint8_t* pixels = target.ReadPixels(width, height);
  ASSERT_NE(pixels, nullptr);
  // The count matters as well as the positions: had nothing been drawn, the checks inside the loop
  // would never run. One column by rows 2 to 4 gives 3 pixels.
  int drawn = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (pixels[4 * (y * width + x)] == 255) {
        ++drawn;
        EXPECT_EQ(x, 15);
        EXPECT_TRUE(y >= 2 && y < 5) << y;
      }
  EXPECT_EQ(drawn, 3);
  // The caller owns the buffer from ReadPixels and releases it with free, not delete.
  std::free(pixels);
  // The back buffer has to be current again before the frame ends and before the local target is
  // destroyed, or the device would keep a pointer to a dead object.
  Zarn::g_Device.backBuffer->BindAsTarget();
  Zarn::g_Device.currentRenderTarget = Zarn::g_Device.backBuffer;
  Zarn::Render::EndFrame();
}

TEST_F(RenderState, BlendStateFollowsEnableModeAndWriteMask)
{
  StartEngine();
  g_RenderState.blendMode = 2;
  g_RenderState.blendEnabled = false;
  // The first index is the write mask group, the second the blend mode, with 0 used while blending
  // is off. Group 2 writes all four channels, group 0 has mask 7 and group 1 has mask 8.
  EXPECT_EQ(Zarn::Render::GetBlendState(), g_StateTables.blend[2][0]) << "mode ignored while off";
  EXPECT_FALSE(Zarn::Render::GetBlendState()->desc.enable);
  g_RenderState.blendEnabled = true;
  EXPECT_EQ(Zarn::Render::GetBlendState(), g_StateTables.blend[2][2]);
  // Turning alpha writes off changes only the group: the lookup moves from [2][2] to [0][2] and
  // the blend mode stays.
  Zarn::Render::DisableAlphaWrite();
  EXPECT_EQ(g_RenderState.writeMask, 7);
  EXPECT_FALSE(g_RenderState.alphaWrite);
  EXPECT_EQ(Zarn::Render::GetBlendState(), g_StateTables.blend[0][2]);
  EXPECT_EQ(Zarn::Render::GetBlendState()->desc.writeMask, 7);
  Zarn::Render::EnableAlphaWrite();
  EXPECT_EQ(g_RenderState.writeMaskGroup, 2);
  EXPECT_EQ(g_StateTables.blend[1][5]->desc.writeMask, 8);

  using BF = Platform::Gfx::BlendFactor;
  const Platform::Gfx::BlendDesc& additive = g_StateTables.blend[2][2]->desc;
  EXPECT_EQ(additive.srcColor, BF::SrcAlpha);
  EXPECT_EQ(additive.destColor, BF::One);
  // Mode 7 replaces the colour with the source scaled by the alpha already in the target, and
  // leaves that alpha as it was.
  const Platform::Gfx::BlendDesc& keepAlpha = g_StateTables.blend[2][7]->desc;
  EXPECT_EQ(keepAlpha.srcColor, BF::DestAlpha);
  EXPECT_EQ(keepAlpha.destColor, BF::Zero);
  EXPECT_EQ(keepAlpha.srcAlpha, BF::Zero);
  EXPECT_EQ(keepAlpha.destAlpha, BF::One);
}

TEST_F(RenderState, DepthTestOffStillWritesDepthWithComparisonAlways)
{
  StartEngine();
  // Graphics APIs commonly drop depth writes together with the depth test, so "off" is expressed
  // as a comparison that always passes. Depth function 3 is ignored until the test is on again,
  // where it means LessEqual.
  g_RenderState.depthTest = false;
  g_RenderState.depthWrite = 1;
  g_RenderState.depthFunc = 3;
  const auto& state = Zarn::Render::GetDepthStencilState();
  EXPECT_EQ(state, g_StateTables.depthStencil[15]);
  EXPECT_TRUE(state->desc.depthWrite);
  EXPECT_EQ(state->desc.depthFunc, Platform::Gfx::Comparison::Always);
  g_RenderState.depthTest = true;
  g_RenderState.depthWrite = 0;
  EXPECT_EQ(Zarn::Render::GetDepthStencilState()->desc.depthFunc, Platform::Gfx::Comparison::LessEqual);
  EXPECT_FALSE(Zarn::Render::GetDepthStencilState()->desc.depthWrite);

  // Only the counter-clockwise rasterizer entries are bound.
  g_RenderState.cullMode = 0;
  g_RenderState.scissorEnabled = 1;
  EXPECT_EQ(Zarn::Render::GetRasterizerState(), g_StateTables.rasterizer[3]);
  EXPECT_TRUE(Zarn::Render::GetRasterizerState()->desc.frontCounterClockwise);
  EXPECT_EQ(Zarn::Render::GetRasterizerState()->desc.cull, Platform::Gfx::CullMode::None);
}

TEST_F(RenderState, SamplerIndexFormulaSelectsFilterAndAddressModes)
{
  StartEngine();
  struct Case {
    bool mipmaps, linear;
    int u, v, index;
  };
  const Case cases[] = {
      {false, false, 0, 0, 0}, {false, false, 2, 1, 7}, {true, false, 0, 0, 9},
      {false, true, 0, 2, 20}, {true, true, 2, 0, 33}, {true, true, 2, 2, 35},
  };
  using AM = Platform::Gfx::AddressMode;
  const AM modes[] = {AM::Wrap, AM::Mirror, AM::Clamp};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The cases fit index = 18 * linear + 9 * mipmaps + 3 * u + v: linear with mipmaps, u 2 and v
    // 0 gives 18 + 9 + 6 = 33. The largest result is 35.
    EXPECT_EQ(Zarn::Render::GetSamplerIndex(c.mipmaps, c.linear, c.u, c.v), c.index);
    const Platform::Gfx::SamplerDesc& desc = g_StateTables.sampler[c.index]->desc;
    EXPECT_EQ(desc.filter, c.linear ? Platform::Gfx::Filter::Linear : Platform::Gfx::Filter::Point);
    EXPECT_EQ(desc.addressU, modes[c.u]);
    EXPECT_EQ(desc.addressV, modes[c.v]);
  }
}

TEST_F(RenderState, TableReleaseClearsEverySlot)
{
  StartEngine();
  Zarn::Render::ReleaseSamplerStates();
  Zarn::Render::ReleaseSamplerStates(); // already empty: nothing happens
  for (const auto& sampler : g_StateTables.sampler)
    EXPECT_EQ(sampler, nullptr);
  // Releasing the samplers must leave the other tables filled.
  EXPECT_NE(g_StateTables.rasterizer[0], nullptr);
}

TEST_F(RenderState, FrameStartResetsAlphaTestWriteMaskAndDepthWrite)
{
  StartEngine();
  // The state is dirtied before BeginFrame, so the values checked afterwards can only come from
  // the frame start.
  g_RenderState.alphaTest = true;
  Zarn::Render::DisableAlphaWrite();
  g_RenderState.depthWrite = 0;
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  EXPECT_FALSE(g_RenderState.alphaTest);
  EXPECT_TRUE(g_RenderState.alphaWrite);
  EXPECT_EQ(g_RenderState.writeMask, 15);
  EXPECT_EQ(g_RenderState.depthWrite, 1);
  // The quad is drawn just to get a program bound; its colour does not matter.
  Zarn::SimpleGeometry::SVertex quad[4];
  FullQuad(quad, 1, 2, 3, 4);
  Zarn::SimpleGeometry::Draw(Zarn::SimpleGeometry::prim_QuadList, quad, 4);
  EXPECT_NE(Zarn::g_pCurrentProgram, nullptr);
  Zarn::Render::EndFrame();
  EXPECT_EQ(Zarn::g_pCurrentProgram, nullptr) << "the next frame binds again";
}

TEST_F(RenderState, ProductsAreComputedOnlyWhenASourceMoves)
{
  Zarn::Render::InitRenderState();
  Zarn::Render::STransformState& t = Zarn::Render::g_Transform;
  // A source counts as moved when its counter is raised, so every matrix written here is followed
  // by an increment.
  Zarn::TranslationM4(t.world.matrix, 1, 0, 0);
  ++t.world.counter;
  Zarn::ScaleM4(t.projection.matrix, 2, 2, 2);
  ++t.projection.counter;
  const Zarn::M4& wvp = Zarn::Render::GetWorldViewProjection();
  // The translation by 1 is doubled by the scale that follows it; in the opposite order this
  // element would be 1.
  EXPECT_EQ(wvp.m[3][0], 2); // translated, then scaled
  EXPECT_EQ(wvp.m[0][0], 2);
  const int32_t counter = t.worldViewProjection.counter;
  const Zarn::M4& again = Zarn::Render::GetWorldViewProjection();
  // The getter returns a reference to the cached product, so an unchanged second call gives the
  // same object and the same counter.
  EXPECT_EQ(&again, &wvp);
  EXPECT_EQ(t.worldViewProjection.counter, counter) << "nothing recomputed";

  int32_t vpCounter = 0;
  Zarn::Render::GetViewProjection(vpCounter);
  int32_t vpAgain = 0;
  Zarn::Render::GetViewProjection(vpAgain);
  EXPECT_EQ(vpAgain, vpCounter);
  // Only the counter is raised and the matrix stays the same: the product is still recomputed,
  // since contents are not compared.
  ++t.view.counter;
  Zarn::Render::GetViewProjection(vpAgain);
  EXPECT_EQ(vpAgain, vpCounter + 1);
}

} // namespace
