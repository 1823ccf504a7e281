/*
 * Draws small shapes through SG::Draw into a 64 x 64 back buffer and compares single pixels with
 * expected colours. The fixture opens a frame with depth testing off; its helpers make a texture,
 * bind it with the right dirty flags and draw a full-buffer quad. Drawing reads the globals
 * g_State, g_RenderState and g_Transform, so a change must be made, and flagged where a dirty flag
 * exists, before the draw that should show it. Two tests differ: one checks the index lists
 * without drawing, one expects a fatal error.
 */
#include "Tests/Zarn/RenderTestSupport.h"

#include "ZarN/ZBuffers.h"

#include <vector>

namespace {

namespace SG = Zarn::SimpleGeometry;
using Zarn::Render::g_RenderState;

// Draws into a 64 x 64 back buffer inside an open frame.
class SimpleGeometry : public RenderTest {
protected:
  void SetUp() override
  {
    // The base set-up has to come first, since StartFrame needs what it prepares.
    RenderTest::SetUp();
    StartFrame();
    g_RenderState.depthTest = false;
  }
  void TearDown() override
  {
    // A test may have ended the frame itself, so EndFrame is called just when one is still open.
    if (Zarn::Render::IsInFrame())
      Zarn::Render::EndFrame();
    // Programs keep their bindings; the textures go after the frame.
    m_textures.clear();
    RenderTest::TearDown();
  }

  // A 2 x 2 texture: red, green on top; blue, white below.
  Zarn::VideoMemory::CTexture* MakeTexture(const uint32_t (&texels)[4])
  {
    // The fixture owns the texture and callers get a plain pointer. Because the vector holds
    // unique_ptrs, its growth does not move textures handed out earlier.
    auto* texture = m_textures.emplace_back(std::make_unique<Zarn::VideoMemory::CTexture>()).get();
    texture->textureWidth = texture->imageWidth = 2;
    texture->textureHeight = texture->imageHeight = 2;
    // Held until the function returns, so it covers Create.
    Zarn::SRenderLock lock;
    texture->Create(false, false, texels);
    return texture;
  }

  // Sets texture, filter and clamping together and flags all three, because a changed value takes
  // effect in a draw through its dirty flag.
  static void UseTexture(Zarn::VideoMemory::CTextureBase* texture, bool linear)
  {
    SG::g_State.texture = texture;
    SG::g_State.textureDirty = true;
    SG::g_State.linear = linear;
    SG::g_State.filterDirty = true;
    SG::g_State.addressU = SG::g_State.addressV = 0; // clamp
    SG::g_State.addressDirty = true;
  }

  static void DrawFull(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
  {
    SG::SVertex quad[4];
    FullQuad(quad, r, g, b, a);
    SG::Draw(SG::prim_QuadList, quad, 4);
  }

  static constexpr uint32_t kRed = Rgba(255, 0, 0, 255), kGreen = Rgba(0, 255, 0, 255);
  static constexpr uint32_t kBlue = Rgba(0, 0, 255, 255), kWhite = Rgba(255, 255, 255, 255);
  static constexpr uint32_t kBlack = Rgba(0, 0, 0, 255);

private:
  std::vector<std::unique_ptr<Zarn::VideoMemory::CTexture>> m_textures;
};

TEST_F(SimpleGeometry, TexturedTintedAlphaBlendedQuadGivesExactPixels)
{
  // Gives the blend a known destination: blue 200 everywhere.
  DrawFull(0, 0, 200, 255); // opaque background, blending off
  auto texture = MakeTexture({kRed, kGreen, kBlue, kWhite});
  UseTexture(texture, false);
  g_RenderState.blendEnabled = true;
  g_RenderState.blendMode = 1;
  DrawFull(255, 255, 255, 128);

  // Colour: texel x 128/255 over the background x 127/255; alpha: the
  // source's.
  EXPECT_EQ(Pixel(10, 10), Rgba(128, 0, 100, 128));
  EXPECT_EQ(Pixel(50, 10), Rgba(0, 128, 100, 128));
  // The texel adds 128 and the background 200 x 127/255 = 99.6, so blue is 227.6, rounded to 228.
  // Where the texel has no blue, the background's share alone gives 100.
  EXPECT_EQ(Pixel(10, 50), Rgba(0, 0, 228, 128));
  EXPECT_EQ(Pixel(50, 50), Rgba(128, 128, 228, 128));
  // Each texel covers 32 x 32 pixels, so (31, 31) is the last pixel of the red quadrant.
  EXPECT_EQ(Pixel(31, 31), Pixel(0, 0)) << "point sampling keeps whole quadrants";
}

TEST_F(SimpleGeometry, ATextureDestroyedInTheFrameIsDroppedFromItsBindings)
{
  // Made by hand instead of with MakeTexture, because the test deletes it; m_textures would delete
  // it a second time.
  auto* target = new Zarn::VideoMemory::CTexture();
  target->textureWidth = target->imageWidth = 2;
  target->textureHeight = target->imageHeight = 2;
  {
    Zarn::SRenderLock lock;
    target->Create(true, false, nullptr);
  }
  UseTexture(target, false);
  DrawFull(255, 255, 255, 255);
  delete target; // mid-frame, still bound
  // Destroying the texture also clears the pending state, so the next draw does not bind a
  // dangling pointer.
  EXPECT_EQ(SG::g_State.texture, nullptr);
  Zarn::Render::EndFrame(); // unbinds render targets: must not touch the freed one
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  // With no texture left in the state, the vertex colour reaches the buffer unchanged.
  DrawFull(0, 255, 0, 255);
  EXPECT_EQ(Pixel(5, 5), kGreen);
}

TEST_F(SimpleGeometry, LinearFilteringBlendsOnlyNearTexelBorders)
{
  auto texture = MakeTexture({kRed, kGreen, kBlue, kWhite});
  UseTexture(texture, true);
  DrawFull(255, 255, 255, 255);
  EXPECT_EQ(Pixel(0, 0), kRed) << "clamped at the edge";
  EXPECT_EQ(Pixel(63, 63), kWhite);
  // Column 31 is the last one on the red side; the green texel starts at column 32.
  const uint32_t border = Pixel(31, 0);
  EXPECT_NE(border, kRed);
  // Red sits in the lowest byte, so shifting by 8 leaves green in the low byte.
  EXPECT_GT(border >> 8 & 0xFF, 0u) << "some green mixed in";

  // Back to point sampling once the filter is flagged.
  UseTexture(texture, false);
  DrawFull(255, 255, 255, 255);
  EXPECT_EQ(Pixel(31, 0), kRed);
}

TEST_F(SimpleGeometry, SubstituteIsWhatGetsSampled)
{
  auto texture = MakeTexture({kRed, kRed, kRed, kRed});
  auto substitute = MakeTexture({kGreen, kGreen, kGreen, kGreen});
  // The binding still names the red texture; the draw has to follow this pointer to the green one.
  texture->substitute = substitute;
  UseTexture(texture, false);
  DrawFull(255, 255, 255, 255);
  EXPECT_EQ(Pixel(20, 20), kGreen);
}

TEST_F(SimpleGeometry, AlphaTestDropsPixelsBelowTheReference)
{
  g_RenderState.alphaTest = true;
  // A pixel passes when its alpha is at least the reference: 127 is dropped and 128 is drawn.
  g_RenderState.alphaTestRef = 128;
  DrawFull(255, 255, 255, 127);
  EXPECT_EQ(Pixel(20, 20), kBlack);
  DrawFull(255, 255, 255, 128);
  const uint32_t kept = Rgba(255, 255, 255, 128);
  EXPECT_EQ(Pixel(20, 20), kept) << "at the reference: drawn";

  // The tested alpha is texel times vertex alpha: 100 x 255/255 = 100, below 128, so the top left
  // quadrant keeps what the previous draw left there.
  auto texture = MakeTexture({Rgba(255, 0, 0, 100), kGreen, kGreen, kGreen});
  UseTexture(texture, false);
  DrawFull(255, 255, 255, 255);
  EXPECT_EQ(Pixel(10, 10), kept) << "texel alpha 100 is dropped";
  EXPECT_EQ(Pixel(50, 50), kGreen);
}

TEST_F(SimpleGeometry, QuadListsAreDrawnInChunksOfAtMost43688Vertices)
{
  // 25,000 quads: the first and the last cover a corner, the others are empty.
  std::vector<SG::SVertex> vertices(100000, SG::SVertex{2048, 2048, 0, 0, 0, 0, 255, 0, 0});
  // The buffer shows 1792 to 2304 on both axes, 8 units to a pixel, so a 64-unit quad covers 8 x 8
  // pixels: 0 to 7 for the first corner and 56 to 63 for the last.
  auto corner = [&](int quad, float x0, float y0, uint8_t g) {
    const float x1 = x0 + 64, y1 = y0 + 64;
    const float corners[4][2] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    for (int i = 0; i < 4; ++i)
      vertices[size_t(quad * 4 + i)] = {corners[i][0], corners[i][1], 0, 255, g, 0, 255, 0, 0};
  };
  // Red and yellow differ in green, which tells the first quad from the last one.
  corner(0, 1792, 1792, 0);
  corner(24999, 2240, 2240, 255);
  SG::Draw(SG::prim_QuadList, vertices.data(), int(vertices.size()));
  EXPECT_EQ(Pixel(2, 2), kRed);
  EXPECT_EQ(Pixel(61, 61), Rgba(255, 255, 0, 255)) << "the last chunk's last quad";
  // The empty quads all sit at 2048, the centre of the buffer, and must leave no mark there.
  EXPECT_EQ(Pixel(32, 32), kBlack);
  // Two full chunks share one 1 MiB buffer; the rest needs a smaller one.
  EXPECT_EQ(Zarn::CountFreeTransientBuffers(20), 1);
  // Sizes are powers of two, 2^20 and 2^19 bytes. Two chunks take 87,376 vertices, which leaves
  // 12,624 for the smaller buffer.
  EXPECT_EQ(Zarn::CountFreeTransientBuffers(19), 1);
}

TEST_F(SimpleGeometry, IndexListsOfQuadsAndFans)
{
  std::vector<uint16_t> quads(SG::kQuadIndexCount);
  SG::FillQuadIndices(quads.data());
  EXPECT_EQ(std::vector<uint16_t>(quads.begin() + 6, quads.begin() + 12), (std::vector<uint16_t>{4, 5, 6, 6, 7, 4}));
  // Each quad's last index repeats its first vertex, so the last quad uses vertices 65532 to
  // 65535, the end of the 16-bit range.
  EXPECT_EQ(quads.back(), 65532);

  std::vector<uint16_t> fan(SG::kFanIndexCount);
  SG::FillFanIndices(fan.data());
  EXPECT_EQ(std::vector<uint16_t>(fan.begin(), fan.begin() + 6), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(std::vector<uint16_t>(fan.end() - 3, fan.end()), (std::vector<uint16_t>{0, 65534, 65535}));
}

TEST_F(SimpleGeometry, FanAndStripCoverTheSquare)
{
  SG::SVertex quad[4];
  FullQuad(quad, 0, 255, 0, 255);
  SG::Draw(SG::prim_TriangleFan, quad, 4);
  EXPECT_EQ(Pixel(1, 62), kGreen);
  EXPECT_EQ(Pixel(62, 1), kGreen);

  // As a strip the same corners make a bow tie: one triangle faces away.
  FullQuad(quad, 0, 0, 255, 255);
  // The order becomes 0, 1, 3, 2, so the strip's two triangles share the edge 1-3 and together
  // fill the square.
  std::swap(quad[2], quad[3]);
  SG::Draw(Zarn::prim_TriangleStrip, quad, 4);
  EXPECT_EQ(Pixel(32, 32), kBlue);
}

TEST_F(SimpleGeometry, KindAboveFiveIsRefused)
{
  SG::SVertex quad[4];
  FullQuad(quad, 255, 255, 255, 255);
  SR_EXPECT_FATAL(SG::Draw(6, quad, 4), "Not implemented!");
}

TEST_F(SimpleGeometry, WorldChangeWaitsForMatrixDirtyWhileTheProgramStays)
{
  Zarn::Render::g_Transform.projection.matrix = SG::ScreenMatrix();
  ++Zarn::Render::g_Transform.projection.counter;
  // In this mode the draw takes its matrices from g_Transform, so the projection is set up
  // beforehand.
  SG::SetTransformMode(0);
  SG::SVertex left[4];
  const float corners[4][2] = {{1792, 2304}, {1856, 2304}, {1856, 2240}, {1792, 2240}};
  for (int i = 0; i < 4; ++i)
    left[i] = {corners[i][0], corners[i][1], 0, 255, 0, 0, 255, 0, 0};
  SG::Draw(SG::prim_QuadList, left, 4);
  EXPECT_EQ(Pixel(2, 61), kRed);

  // 256 units are 32 pixels, so the quad should move from column 2 to column 34.
  Zarn::TranslationM4(Zarn::Render::g_Transform.world.matrix, 256, 0, 0);
  ++Zarn::Render::g_Transform.world.counter;
  // A new colour for each draw shows which draw wrote a pixel: red, then yellow, then white.
  for (SG::SVertex& v : left)
    v.g = 255;
  SG::Draw(SG::prim_QuadList, left, 4);
  EXPECT_EQ(Pixel(2, 61), Rgba(255, 255, 0, 255)) << "still the old matrix";
  EXPECT_EQ(Pixel(34, 61), kBlack);

  // Raising the world counter was not enough; this flag makes the next draw pick up the new
  // matrix.
  SG::g_State.matrixDirty = true;
  for (SG::SVertex& v : left)
    v.b = 255;
  SG::Draw(SG::prim_QuadList, left, 4);
  EXPECT_EQ(Pixel(34, 61), kWhite);
}

} // namespace
