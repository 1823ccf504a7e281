/*
 * Draws sprites, debug renderers, the console, a scene and shader resources into a 64 x 64 target
 * and reads single pixels back to check place, colour and blending. Framework coordinates run from
 * -1 to 1 with y up and map to screen units, so x lands at pixel 32 + 32x and y at row 32 - 32y.
 * The drawing goes through global render, transform and geometry state, which the fixture sets
 * first and several tests read back afterwards. The second half adds a fixture that registers
 * small programs, writes shader files to a mounted folder, and takes them through creation, the
 * two load steps and a draw.
 */
#include "Tests/Common/TestFont.h"
#include "Tests/Zarn/RenderTestSupport.h"

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Debug/Console/ulConsole.h"
#include "Framework/Core/Debug/ulDebugRenderers.h"
#include "Framework/Core/Debug/ulFpsCounter.h"
#include "Framework/Core/Debug/ulSystemInfoNode.h"
#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Core/Render/ulResourceShader.h"
#include "Framework/Core/Render/ulSceneManager.h"
#include "Framework/Core/Render/ulSprite2DNode.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Platform/Gfx/Program.h"
#include "ZarN/Font.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>

using namespace Ulmara;
namespace SG = Zarn::SimpleGeometry;

namespace {

// A headless 64 x 64 engine with simple geometry, inside a frame; the screen
// square 1792..2304 covers the 64 pixels, so 8 units make one pixel.
class DrawTest : public RenderTest {
protected:
  void SetUp() override
  {
    // The base fixture comes first, since the frame and the state below need its engine.
    RenderTest::SetUp();
    StartFrame();
    // The target is square, so one framework unit covers 32 pixels in both directions.
    EngineBridge::SetScreenAspect(1.0f);
    // The render state is global. With culling, depth and alpha tests off, a quad cannot vanish
    // because of its winding, depth or alpha, and a missing pixel points at the code under test.
    Zarn::Render::g_RenderState.cullMode = 0;
    Zarn::Render::g_RenderState.depthTest = false;
    Zarn::Render::g_RenderState.alphaTest = false;
    // Blending must be on for the half-transparent backdrops below to mix with what lies under
    // them.
    Zarn::Render::g_RenderState.blendEnabled = true;
  }


  static uint32_t Grey(uint32_t level) { return Rgba(level, level, level, 255); }

  // Red, green and blue; blending changes the target's alpha too.
  static void ExpectNear(uint32_t pixel, uint32_t expected, int tolerance = 2)
  {
    // Shifts 0, 8 and 16 visit the three colour bytes and leave out the alpha byte at 24. The
    // tolerance absorbs rounding: half of 255 may come out as 127 or 128.
    for (int shift = 0; shift < 24; shift += 8)
      EXPECT_NEAR(int(pixel >> shift & 255), int(expected >> shift & 255), tolerance)
          << std::hex << pixel << " vs " << expected;
  }
};

} // namespace

TEST_F(DrawTest, ASpriteNodeDrawsItsColouredQuadMappedIntoScreenSpace)
{
  CSprite2DNode sprite;
  sprite.m_data.m_uColor = PackRGBA(255, 0, 0, 255);
  // The quad is centred on the sprite's position and spans its scale, so 0.5 gives 0.25 to either
  // side.
  sprite.m_fScaleX = 0.5f; // framework units: x from -0.25 to 0.25
  sprite.m_fY = 0.5f;      // y from 0 to 1: the top half
  sprite.Render();
  // x -0.25..0.25 -> 1984..2112 -> pixels 24..40; y 1..0 -> 1792..2048 -> rows 0..32.
  EXPECT_EQ(Pixel(32, 16), Rgba(255, 0, 0, 255));
  // These two probes sit just inside opposite corners of the quad, so a wrong size or offset in
  // either direction shows up.
  EXPECT_EQ(Pixel(25, 1), Rgba(255, 0, 0, 255));
  EXPECT_EQ(Pixel(38, 30), Rgba(255, 0, 0, 255));
  // Two pixels beyond the left, right and bottom edges the target keeps its black.
  EXPECT_EQ(Pixel(22, 16), Rgba(0, 0, 0, 255));
  EXPECT_EQ(Pixel(42, 16), Rgba(0, 0, 0, 255));
  EXPECT_EQ(Pixel(32, 34), Rgba(0, 0, 0, 255));
  // Mode 1 belongs to drawing in screen space; a sprite drawn through the world matrices leaves 0.
  EXPECT_EQ(SG::g_State.transformMode, 1);
}

TEST_F(DrawTest, ASpriteDrawsItsTextureResourceTintedByItsColour)
{
  CResourceTexture::CLoader loader(1);
  CResourceTexture::CParams params;
  // The pixels come from the test through AllocatePixels, so no picture file is needed.
  params.fromMemory = true;
  // Create hands back a base pointer, hence the cast; the unique_ptr then owns the texture.
  std::unique_ptr<CResourceTexture> texture(static_cast<CResourceTexture*>(loader.Create("Quads", "Quads", params)));
  // Top row red, green; bottom row blue, white.
  const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  // Two by two texels of four bytes fill the 16 bytes, and they must be in place before loading
  // starts.
  std::copy(texels, texels + 16, texture->AllocatePixels(2, 2));
  // Loading has two steps, and the texture is checked for being loaded after both.
  texture->BeginLoad();
  texture->EndLoad();
  ASSERT_TRUE(texture->IsLoaded());

  CSprite2DNode sprite;
  sprite.m_data.SetTexture(texture.get());
  // SetTexture also sets the uv scale: a 2 x 2 picture fills its allocation, so the scale is 1.
  EXPECT_FLOAT_EQ(sprite.m_data.m_fUvScaleX, 1.0f);
  sprite.m_data.m_uColor = PackRGBA(255, 255, 255, 255);
  // Without filtering every texel becomes a flat block of 32 x 32 pixels, so a probe in the middle
  // of a block gives the exact texel colour.
  sprite.m_bLinearFilter = false;
  sprite.m_fScaleX = sprite.m_fScaleY = 2.0f; // the whole screen
  // The default coordinates put v = 1, the picture's last row, at the top.
  sprite.Render();
  // The picture is upside down here: the top left shows the bottom row's blue, the bottom right
  // the top row's green.
  EXPECT_EQ(Pixel(16, 16), Rgba(0, 0, 255, 255));
  EXPECT_EQ(Pixel(48, 48), Rgba(0, 255, 0, 255));
  // The coordinates follow the corner order of GetCorners: top left, top right, bottom right,
  // bottom left. With v = 0 at the top the picture stands upright.
  sprite.m_data.SetTexCoords({0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f});
  sprite.Render();
  EXPECT_EQ(Pixel(16, 16), Rgba(255, 0, 0, 255));
  EXPECT_EQ(Pixel(48, 16), Rgba(0, 255, 0, 255));
  EXPECT_EQ(Pixel(16, 48), Rgba(0, 0, 255, 255));
  EXPECT_EQ(Pixel(48, 48), Rgba(255, 255, 255, 255));

  // The mask clears one colour byte of the tint. The white texel times (1, 1, 0) then gives
  // yellow, which shows that texture and colour are multiplied.
  sprite.m_data.m_uColor = PackRGBA(255, 255, 255, 255) & 0xFF00FFFFu; // no blue
  sprite.Render();
  EXPECT_EQ(Pixel(48, 48), Rgba(255, 255, 0, 255));

  // A picture smaller than its allocation scales the uv range.
  std::unique_ptr<CResourceTexture> odd(static_cast<CResourceTexture*>(loader.Create("Odd", "Odd", params)));
  // Three by two texels of four bytes make 24 bytes.
  std::fill_n(odd->AllocatePixels(3, 2), 24, uint8_t(255));
  odd->BeginLoad();
  odd->EndLoad();
  sprite.m_data.SetTexture(odd.get());
  // The width 3 is allocated as 4, so the picture ends at u = 3 / 4; the height 2 needs no padding
  // and keeps 1.
  EXPECT_FLOAT_EQ(sprite.m_data.m_fUvScaleX, 0.75f);
  EXPECT_FLOAT_EQ(sprite.m_data.m_fUvScaleY, 1.0f);
  // The frame ends while the textures it bound still exist.
  Zarn::Render::EndFrame();
}

TEST_F(DrawTest, SpriteCornersFollowScaleAngleAndTheScreenMapping)
{
  CSprite2DNode sprite;
  // Width 2 and the default height 1 give half extents of 1 and 0.5.
  sprite.m_fScaleX = 2.0f;
  Zarn::V2 corners[4];
  sprite.GetCorners(corners);
  // The order is clockwise from the top left, with y pointing up.
  const float expected[4][2] = {{-1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, -0.5f}, {-1.0f, -0.5f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(corners[i].x, expected[i][0]);
    EXPECT_FLOAT_EQ(corners[i].y, expected[i][1]);
  }
  // A positive angle turns clockwise: a quarter turn takes (x, y) to (y, -x).
  sprite.m_data.m_fAngle = std::numbers::pi_v<float> / 2.0f;
  sprite.GetCorners(corners);
  // Top-right (+w, +h) = (1, 0.5) lands at (h, -w) = (0.5, -1).
  EXPECT_NEAR(corners[1].x, 0.5f, 1e-6f);
  EXPECT_NEAR(corners[1].y, -1.0f, 1e-6f);

  // The centre is 2048 and one unit is 256: x = 1 gives 2048 + 256, while y = 1 gives 2048 - 256
  // because screen rows grow downwards.
  EXPECT_FLOAT_EQ(ToScreenX(1.0f, 1.0f), 2304.0f);
  EXPECT_FLOAT_EQ(ToScreenY(1.0f), 1792.0f);

  // Through world x view x projection when not in screen space.
  sprite.m_bScreenSpace = false;
  // This draw is made for the mode it leaves behind; no pixel is checked.
  sprite.Render();
  EXPECT_EQ(SG::g_State.transformMode, 0);
}

TEST_F(DrawTest, TheSystemInfoBackdropIs412UnitsWideAndHalfTransparent)
{
  // A white screen makes the dark backdrop measurable: half-transparent black over 255 leaves
  // about 127.
  DrawScreenQuad(1792, 1792, 2304, 2304, PackRGBA(255, 255, 255, 255));
  std::unique_ptr<CFont> font = LoadBoxFont(ContentDir(), "Box.fnt", true);
  CSystemInfoNode node(font.get());
  node.m_sText = "";
  node.Render();
  EXPECT_EQ(Pixel(32, 32), Grey(255)); // nothing without a text
  node.m_sText = "Memory";
  node.Render();
  // 2048 +- 206 -> pixels 6.25 .. 57.75, rows 30..33 around the text's
  // 14 units and 20 more.
  ExpectNear(Pixel(32, 30), Grey(127));
  // Pixel 7 is the first one wholly inside the left edge at 6.25, and 56 the last one wholly
  // inside the right edge at 57.75. The probes at 5 and 58 lie wholly outside, so partly covered
  // pixels do not matter.
  ExpectNear(Pixel(7, 32), Grey(127));
  ExpectNear(Pixel(56, 32), Grey(127));
  EXPECT_EQ(Pixel(5, 32), Grey(255));
  EXPECT_EQ(Pixel(58, 32), Grey(255));
  // 14 + 20 units are 34, or 4.25 pixels around row 32, so the backdrop reaches from about 29.9 to
  // 34.1 and row 28 stays white.
  EXPECT_EQ(Pixel(32, 28), Grey(255)); // only as tall as the text and 20 units
  EXPECT_EQ(Pixel(32, 5), Grey(255));
  // The text itself, from the centre to the right: white boxes.
  ExpectNear(Pixel(32, 32), Grey(255));
  // No glyph vertices may stay queued in the font once the node has drawn.
  EXPECT_EQ(font->m_nGlyphVertices, 0);
}

TEST_F(DrawTest, TheFpsCounterPrintsOnlyWhileFlagBitOneIsSet)
{
  std::unique_ptr<CFont> font = LoadBoxFont(ContentDir(), "Box.fnt", true);
  FpsCounter counter(font.get());
  // 64 units at 8 units per pixel.
  counter.m_fTextSize = 64.0f; // 8 pixels
  counter.m_fX = -1.0f;
  counter.m_fY = 0.5f;         // row 16
  // Bit one has the value 2. Clearing and setting it by mask leaves the other flags as the
  // constructor made them.
  counter.m_uFlags &= ~2u;
  counter.Render();
  EXPECT_EQ(Pixel(2, 20), Rgba(0, 0, 0, 255));
  counter.m_uFlags |= 2u;
  counter.Render();
  // The text starts at the left edge and covers rows 16 to 24, so (2, 20) is inside the first
  // glyph and (2, 12) is above the line.
  EXPECT_EQ(Pixel(2, 20), Rgba(255, 255, 255, 255)); // the "F"
  EXPECT_EQ(Pixel(2, 12), Rgba(0, 0, 0, 255));
  // The font's size is a factor on its line height, so a height of 64 units is divided by that
  // line height.
  EXPECT_FLOAT_EQ(font->m_fSize, 64.0f / font->m_fLineHeight);
}

TEST_F(DrawTest, DebugTextsDrawByKeyWithTheirSizeAndColourOverAShadow)
{
  std::unique_ptr<CFont> font = LoadBoxFont(ContentDir(), "Box.fnt", true);
  Debug::CDR_Text2D texts(font.get());
  Debug::CDR_Text2D::SText a;
  // The key is left at its default, which Render(0) below matches.
  a.text = "a";
  a.size = 64.0f;
  a.x = 1856.0f; // pixel 8
  a.y = 1920.0f; // row 16
  Debug::CDR_Text2D::SText b = a;
  // The copy keeps size and row but gets its own key, and at x = 2048 it starts at pixel 32, well
  // clear of the first text.
  b.key = 3;
  b.text = "b";
  b.x = 2048.0f;
  texts.Add(a);
  texts.Add(b);
  texts.Render(0);
  EXPECT_EQ(Pixel(10, 20), Rgba(255, 255, 255, 255));
  EXPECT_EQ(Pixel(34, 20), Rgba(0, 0, 0, 255)); // another key
  // Rendering sets up the shared font from the text's own size and colour, and those values can
  // still be read here.
  EXPECT_FLOAT_EQ(font->m_fSize, 64.0f / font->m_fLineHeight);
  EXPECT_FLOAT_EQ(font->m_afTopColor[0], 1.0f); // 128 is full intensity
  // The shadow flag is off again after drawing, so it does not carry over to the font's next user.
  EXPECT_EQ(font->m_bShadow, 0);
  // Removal goes by key. Rendering key 3 afterwards finds nothing, so the place of the second text
  // stays black.
  texts.Remove(3);
  texts.Render(3);
  EXPECT_EQ(Pixel(34, 20), Rgba(0, 0, 0, 255));
}

TEST_F(DrawTest, TheSceneLoadsItsMatricesAndRenderStateBeforeItsNodes)
{
  CSceneManager scene;
  scene.SetInverseAspect(0.5f);
  CSprite2DNode sprite;
  sprite.m_data.m_uColor = PackRGBA(0, 255, 0, 255);
  // Larger than the screen needs, so the quad still covers it if x is halved by the inverse
  // aspect.
  sprite.m_fScaleX = sprite.m_fScaleY = 4.0f; // the whole screen
  scene.AddNode("Default", &sprite, 1);
  // Both values are the opposite of what the scene should set, so the checks below cannot pass on
  // state left by the fixture.
  Zarn::Render::g_RenderState.cullMode = 1;
  Zarn::Render::g_RenderState.depthTest = true;
  // Taken before rendering, so that the difference counts the projection updates made by this one
  // Render.
  const int32_t projectionCounter = Zarn::Render::g_Transform.projection.counter;
  scene.Render();
  // The inverse aspect ends up as the projection's x scale.
  EXPECT_FLOAT_EQ(Zarn::Render::g_Transform.projection.matrix.m[0][0], 0.5f);
  EXPECT_EQ(Zarn::Render::g_Transform.projection.counter, projectionCounter + 1);
  // A reference, so the checks read the state as Render left it.
  const Zarn::Render::SRenderState& state = Zarn::Render::g_RenderState;
  EXPECT_EQ(state.cullMode, 0);
  EXPECT_FALSE(state.depthTest);
  EXPECT_EQ(state.depthWrite, 0);
  EXPECT_EQ(state.depthFunc, 3);
  EXPECT_TRUE(state.blendEnabled);
  EXPECT_EQ(state.blendMode, 1);
  EXPECT_FALSE(state.alphaTest);
  // The node itself was drawn too, under that state.
  EXPECT_EQ(Pixel(32, 32), Rgba(0, 255, 0, 255));
}

TEST_F(DrawTest, DebugLinesDrawByKeyThroughTheWorldTransform)
{
  Debug::CDR_Line lines;
  Debug::CDR_Line::SLine line;
  line.start[0] = -1.0f; // clip space: world, view and projection are the identity
  line.end[0] = 1.0f;
  line.start[1] = line.end[1] = 0.5f;
  line.color = PackRGBA(255, 255, 0, 255);
  lines.Add(line);

  // A value the line renderer would change, so finding 1 afterwards proves that Render left early
  // for a key without lines.
  SG::g_State.transformMode = 1;
  lines.Render(3); // no line of that key: nothing drawn, nothing changed
  EXPECT_EQ(SG::g_State.transformMode, 1);
  EXPECT_EQ(Pixel(20, 16), Rgba(0, 0, 0, 255));

  lines.Render(0);
  EXPECT_EQ(SG::g_State.transformMode, 0);
  // y 0.5 in clip space is a quarter down the screen.
  const bool onRow = Pixel(20, 15) == Rgba(255, 255, 0, 255) || Pixel(20, 16) == Rgba(255, 255, 0, 255);
  // Clip y 0.5 falls exactly between rows 15 and 16, so the line may fill either of them.
  EXPECT_TRUE(onRow);
  lines.Remove(0);
  // The earlier line is still in the target; without clearing it, the last check would read old
  // pixels.
  Zarn::Render::ClearRenderTarget();
  lines.Render(0);
  EXPECT_EQ(Pixel(20, 16), Rgba(0, 0, 0, 255));
}

TEST_F(DrawTest, AVisibleConsoleDrawsItsWindow)
{
  std::unique_ptr<CFont> font = LoadBoxFont(ContentDir(), "Box.fnt", true);
  // Counts pure white pixels in the upper left quarter, the area that the console window is given
  // below.
  auto whiteInWindow = [] {
    int count = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        count += Pixel(x, y) == Grey(255);
    return count;
  };
  Console console(font.get());
  console.SetFontSize(32.0f); // 4 pixels
  // One framework unit is 32 pixels, and the corner (-1, 1) is pixel (0, 0), so the window covers
  // exactly the quarter that is counted.
  console.SetBigWindowSize(1.0f, 1.0f);
  console.SetTopLeftCorner(-1.0f, 1.0f);
  console.Print("old");
  console.Print("new");
  // The console starts hidden: printed lines are kept, but Draw leaves the target black.
  console.Draw();
  EXPECT_EQ(Pixel(16, 16), Rgba(0, 0, 0, 255));
  EXPECT_EQ(whiteInWindow(), 0);
  // The screen turns white before the second Draw, so the translucent backdrop can be measured:
  // 255 * (1 - 192 / 255) = 63.
  DrawScreenQuad(1792, 1792, 2304, 2304, PackRGBA(255, 255, 255, 255));
  console.Show();
  console.Type("he");
  console.Draw();
  ExpectNear(Pixel(16, 4), Grey(63)); // the window's backdrop: black at 192
  // The backdrop dims the whole counted area, so any pure white left in it comes from glyphs.
  EXPECT_GT(whiteInWindow(), 20);     // two lines and the command line
  EXPECT_EQ(font->m_nGlyphVertices, 0);
  // Outside the window the screen keeps its white.
  EXPECT_EQ(Pixel(48, 48), Grey(255));
}

// ---- shader resources ----

namespace {

// A vertex program with the framework's semantics: position times the
// matrix of vertex buffer 0, colour and texture coordinates passed on.
void MatrixVS(const Platform::Gfx::VertexInput& in, const Platform::Gfx::ConstantBufferSet& constants,
              Platform::Gfx::VertexOutput& out)
{
  // The matrix lies as 16 packed floats, so element i is at byte 4 * i.
  float m[16];
  for (int i = 0; i < 16; ++i)
    m[i] = constants.Read<float>(0, uint32_t(4 * i));
  const float v[4] = {in.attr[0].r, in.attr[0].g, in.attr[0].b, 1.0f};
  // The position is a row vector: x becomes x * m[0] + y * m[4] + z * m[8] + m[12], so the
  // translation sits in the last four elements. A transposed upload would move the vertices.
  for (int c = 0; c < 4; ++c)
    out.position[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + v[3] * m[12 + c];
  // Four varyings, the number given when the program is registered.
  out.varying[0] = in.attr[1].r;
  out.varying[1] = in.attr[1].g;
  out.varying[2] = in.attr[1].b;
  out.varying[3] = in.attr[1].a;
}

// Paints the colour constant of pixel buffer 0.
void ConstantColourPS(const Platform::Gfx::PixelSpan& s)
{
  // One call covers a run of pixels; the four floats of the colour sit at bytes 0, 4, 8 and 12.
  for (int i = 0; i < s.count; ++i) {
    s.out->r[i] = s.constants->Read<float>(0, 0);
    s.out->g[i] = s.constants->Read<float>(0, 4);
    s.out->b[i] = s.constants->Read<float>(0, 8);
    s.out->a[i] = s.constants->Read<float>(0, 12);
  }
}

class ShaderResourceTest : public DrawTest {
protected:
  void SetUp() override
  {
    DrawTest::SetUp();
    using namespace Platform::Gfx;
    // The name is the link between code and file: the program files written below carry it, and
    // loading resolves it to these functions. The three semantics give the order of attr[0] to
    // attr[2].
    RegisterVertexProgram({"Test_VS_mat", {{"POSITION", 0}, {"COLOR", 0}, {"TEXCOORD", 0}}, 4, MatrixVS});
    RegisterPixelProgram({"Test_PS_const", ConstantColourPS});
    m_folder = MakeTestDir("shader_resource");
    std::filesystem::create_directories(m_folder + "/Data/Shaders");
    WriteBytes("Data/Shaders/Mat.vs", EncodeProgramFile(ProgramStage::Vertex, "Test_VS_mat"));
    WriteBytes("Data/Shaders/Const.ps", EncodeProgramFile(ProgramStage::Pixel, "Test_PS_const"));
    WriteBytes("Data/Shaders/Colour.ps", EncodeProgramFile(ProgramStage::Pixel, "SimpleGeometry_Col_PS"));
    // The volume must be mounted before a test loads a shader, because the loader's paths are
    // relative to it.
    m_volume = std::make_unique<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8>(m_folder.c_str());
    m_volume->Mount();
    loader.m_sRootPath = "Data/";
    // The name must equal the ClassName in a description; that is how a shader gets its interface.
    loader.RegisterInterface("VS_mat_PS", new ShaderInterface_VS_mat_PS(new TexturedVertexConfig()));
    loader.RegisterInterface("VS_mat_PS_2tex_col", new ShaderInterface_VS_mat_PS_2tex_col(new TexturedVertexConfig()));
  }

  void TearDown() override
  {
    // The volume goes before the base fixture takes the engine down.
    m_volume->Unmount();
    DrawTest::TearDown();
  }

  void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
  {
    // Binary mode keeps the bytes as they are; text mode may translate line ends on some
    // platforms.
    std::ofstream(m_folder + "/" + path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  std::streamsize(bytes.size()));
  }
  void WriteText(const std::string& path, const std::string& text)
  {
    std::ofstream(m_folder + "/" + path, std::ios::binary) << text;
  }

  // Creates the resource without loading it, so a test can look at the state between BeginLoad and
  // EndLoad.
  std::unique_ptr<CResourceShader> Make(const char* name)
  {
    CResourceShader::CParams params;
    return std::unique_ptr<CResourceShader>(static_cast<CResourceShader*>(loader.Create(name, name, params)));
  }

  CResourceShader::CLoader loader;
  std::string m_folder;
  std::unique_ptr<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8> m_volume;
};

std::string Description(const char* vertex, const char* pixel, const char* className)
{
  // Unused.cso is never written, yet shaders built from this text load, so that entry needs no
  // file.
  return std::string("<Shader><CompiledShader Path=\"Unused.cso\"/><VertexShader Path=\"") + vertex +
         "\"/><PixelShader Path=\"" + pixel + "\"/><ShaderInterface ClassName=\"" + className + "\"/></Shader>";
}

} // namespace

TEST_F(ShaderResourceTest, PathsAreTheResourceFolderFollowedByTheAttributes)
{
  WriteText("Data/Shaders/Plain.shcfg", Description("Mat.vs", "Colour.ps", "VS_mat_PS"));
  auto shader = Make("Plain");
  // The path is the loader's root, the shader folder with a backslash, the name and the extension.
  EXPECT_EQ(shader->m_sPath, "Data/Shaders\\Plain.shcfg");
  EXPECT_EQ(shader->GetFolder(), "Data/Shaders\\");
  shader->BeginLoad();
  // BeginLoad has already read the description, so the paths are known while IsLoaded is still
  // false; EndLoad completes the program.
  EXPECT_EQ(shader->GetVertexShaderPath(), "Data/Shaders\\Mat.vs");
  EXPECT_EQ(shader->GetPixelShaderPath(), "Data/Shaders\\Colour.ps");
  EXPECT_EQ(shader->GetCompiledShaderPath(), "Data/Shaders\\Unused.cso");
  EXPECT_FALSE(shader->IsLoaded());
  shader->EndLoad();
  ASSERT_TRUE(shader->IsLoaded());
  EXPECT_EQ(shader->GetProgram()->shaderInterface->m_iTypeId, -1);
  shader->Unload();
  EXPECT_FALSE(shader->IsLoaded());
  // Unloading also forgets the paths read from the description.
  EXPECT_EQ(shader->GetVertexShaderPath(), "");
}

TEST_F(ShaderResourceTest, IncompleteOrUnknownDescriptionsAreNotLoaded)
{
  WriteText("Data/Shaders/Unknown.shcfg", Description("Mat.vs", "Colour.ps", "NoSuchInterface"));
  WriteText("Data/Shaders/NoPixel.shcfg", "<Shader><VertexShader Path=\"Mat.vs\"/>"
                                          "<ShaderInterface ClassName=\"VS_mat_PS\"/></Shader>");
  // Three ways to fail: an interface name nobody registered, no pixel shader entry, and no file at
  // all. Both load steps are still called and must leave the shader unloaded.
  for (const char* name : {"Unknown", "NoPixel", "Missing"}) {
    auto shader = Make(name);
    shader->BeginLoad();
    shader->EndLoad();
    EXPECT_FALSE(shader->IsLoaded()) << name;
  }
}

TEST_F(ShaderResourceTest, DrawVertexArrayDrawsTwoTrianglesThroughTheInterface)
{
  WriteText("Data/Shaders/Plain.shcfg", Description("Mat.vs", "Colour.ps", "VS_mat_PS"));
  auto shader = Make("Plain");
  shader->BeginLoad();
  shader->EndLoad();
  ASSERT_TRUE(shader->IsLoaded());
  CResourceShader::SProgram& holder = *shader->GetProgram();
  // The vertices are given in screen units, so the interface needs the screen matrix before the
  // draw.
  holder.shaderInterface->m_matrix = SG::ScreenMatrix();
  const uint32_t blue = PackRGBA(0, 0, 255, 255);
  // The left half of the screen as two triangles.
  const SVertex vertices[6] = {
      MakeVertex({1792, 2304}, blue, {}), MakeVertex({2048, 2304}, blue, {}), MakeVertex({2048, 1792}, blue, {}),
      MakeVertex({2048, 1792}, blue, {}), MakeVertex({1792, 1792}, blue, {}), MakeVertex({1792, 2304}, blue, {})};
  DrawVertexArray(vertices, 6, holder);
  // The diagonal runs from the lower left to the upper right of the half, so (8, 8) tests the
  // second triangle and (30, 60) the first.
  EXPECT_EQ(Pixel(8, 8), Rgba(0, 0, 255, 255));
  EXPECT_EQ(Pixel(30, 60), Rgba(0, 0, 255, 255));
  EXPECT_EQ(Pixel(40, 8), Rgba(0, 0, 0, 255));
  EXPECT_EQ(Zarn::g_pCurrentProgram, holder.program);

  // Indexed: the right half as a quad of four vertices.
  const uint32_t green = PackRGBA(0, 255, 0, 255);
  const SVertex corners[4] = {MakeVertex({2048, 2304}, green, {}), MakeVertex({2304, 2304}, green, {}),
                              MakeVertex({2304, 1792}, green, {}), MakeVertex({2048, 1792}, green, {})};
  // Both triangles share the diagonal between corners 0 and 2, so four vertices are enough.
  const uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
  DrawIndexedVertexArray(corners, 4, sizeof(SVertex), indices, 6, holder);
  EXPECT_EQ(Pixel(40, 8), Rgba(0, 255, 0, 255));
  // The first draw's half is untouched by the second.
  EXPECT_EQ(Pixel(8, 8), Rgba(0, 0, 255, 255));
}

TEST_F(ShaderResourceTest, TheColourInterfaceUploadsItsBytesAsFractionsOf255)
{
  WriteText("Data/Shaders/Col.shcfg", Description("Mat.vs", "Const.ps", "VS_mat_PS_2tex_col"));
  auto shader = Make("Col");
  shader->BeginLoad();
  shader->EndLoad();
  ASSERT_TRUE(shader->IsLoaded());
  CResourceShader::SProgram& holder = *shader->GetProgram();
  auto& colour = static_cast<ShaderInterface_VS_mat_PS_2tex_col&>(*holder.shaderInterface);
  EXPECT_EQ(colour.m_iTypeId, 6);
  const uint8_t bytes[4] = {255, 128, 0, 255};
  std::copy(bytes, bytes + 4, colour.m_color);
  // Changed from its default so that the clone below can be seen to copy it.
  colour.m_textures[1].repeatU = true;
  colour.m_matrix = SG::ScreenMatrix();
  // Apply is called directly, so the uploaded bytes can be read before anything is drawn.
  colour.Apply(holder);

  // The pixel buffer holds the colour as floats.
  const Zarn::CShaderProgram::SConstantBuffer* pixelBuffer = nullptr;
  // The program has buffers for both stages; the one not marked as vertex stage holds the colour.
  for (const auto& buffer : holder.program->ConstantBuffers())
    if (!buffer->vertexStage)
      pixelBuffer = buffer.get();
  ASSERT_NE(pixelBuffer, nullptr);
  float uploaded[4];
  std::memcpy(uploaded, pixelBuffer->cpu.data(), sizeof(uploaded));
  EXPECT_FLOAT_EQ(uploaded[0], 1.0f);
  // 128 / 255 = 0.50196, so the divisor is 255 and not 256.
  EXPECT_NEAR(uploaded[1], 0.50196f, 1e-5f);
  EXPECT_FLOAT_EQ(uploaded[2], 0.0f);
  EXPECT_FLOAT_EQ(uploaded[3], 1.0f);

  // The vertex colours are 0, so the orange read back can come only from the constant.
  const SVertex vertices[6] = {MakeVertex({1792, 2304}, 0, {}), MakeVertex({2304, 2304}, 0, {}),
                               MakeVertex({2304, 1792}, 0, {}), MakeVertex({2304, 1792}, 0, {}),
                               MakeVertex({1792, 1792}, 0, {}), MakeVertex({1792, 2304}, 0, {})};
  DrawVertexArray(vertices, 6, holder);
  ExpectNear(Pixel(32, 32), Rgba(255, 128, 0, 255), 1);

  // A clone copies the parameters and has its own vertex config.
  std::unique_ptr<IShaderInterface> clone(colour.Clone());
  auto& copy = static_cast<ShaderInterface_VS_mat_PS_2tex_col&>(*clone);
  EXPECT_EQ(copy.m_color[1], 128);
  EXPECT_TRUE(copy.m_textures[1].repeatU);
  EXPECT_TRUE(copy.m_textures[0].linear);
  EXPECT_NE(copy.m_pVertexConfig, colour.m_pVertexConfig);
  // The original has drawn by now, but its clone starts with a config whose layout is not yet
  // made.
  EXPECT_FALSE(copy.m_pVertexConfig->m_bHasLayout);
}
