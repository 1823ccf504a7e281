/*
 * Checks particle effects from the raw effect file up to layout objects, with small hand-built
 * files whose particle positions, pixels and states can be worked out on paper. The helpers build
 * such a file in memory, and read results back from the emitter's vertex and index buffers or from
 * the headless back buffer. ParticleEffects sets up an engine with an open frame and tests effect
 * files, emitters and the resource loader; LayoutEffects adds a loaded resource "Effect:Line" and
 * drives its emitter through layout objects, Lua and the layout renderer. In both, time moves only
 * through explicit update calls, and buffers or pixels tell something new only after a render.
 */
#include "Tests/Common/BackBufferPixel.h"
#include "Tests/Framework/ResourceTestSupport.h"
#include "Tests/Framework/SimpleShaderSupport.h"

#include "Framework/Resources/Effect/ulMagicBuffers.h"
#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Effect/ulResourceEffect.h"
#include "Platform/Gfx/HeadlessPresenter.h"
#include "Platform/Gfx/Resources.h"
#include "Platform/Particles/Particles.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Framework/LayoutFileSupport.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulLayoutHelper.h"
#include "Tests/Framework/LuaTestSupport.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Tools/Image/BmpWriter.h"
#include "Tools/ParticleWriter.h"
#include "Tools/ProgramWriter.h"
#include "Tools/ZWriter.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFrame.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZTransform.h"

#include <gmock/gmock.h>
#include <tinyxml2.h>

#include <cmath>
#include <filesystem>
#include <cstring>
#include <memory>

namespace {

namespace PP = Platform::Particles;
namespace MP = Ulmara::MagicParticles;
using MP::CEffectFile;
using MP::CEmitter;
using Ulmara::CResourceEffect;

constexpr int32_t kEffectGroup = 7;

// An emitter "Line" whose particles fly along its direction at 100 units a
// second, ten births a second, each living 500 ms; emission runs 1000 ms
// from interval 1 (starting plays the timeline up to interval 1 at once).
PP::FileData LineFile(float interval1 = 0.0f)
{
  PP::FileData file;
  // Tests that need a real texture write the picture as Sparks/Spark.bmp and a side file with the
  // texture type Bmp; the rest run without an image.
  file.atlases.push_back({"Spark.png", "Sparks"});
  PP::EmitterDef emitter;
  emitter.name = "Line";
  emitter.interval1 = interval1;
  emitter.interval2 = interval1 + 1000.0f;
  emitter.updateTime = 100.0f;
  PP::ParticleTypeDef type;
  type.rate = 10.0f;
  type.life = 500.0f;
  type.speed = 100.0f;
  type.sizeStart = type.sizeEnd = 10.0f;
  // Only red is set here, so the other channels keep the defaults of the type. Red 200 is the
  // number the colour checks build on: a factor of 0.5 must give 100.
  type.colourStart[0] = type.colourEnd[0] = 200;
  emitter.types.push_back(type);
  file.root.emitters.push_back(emitter);
  return file;
}

std::string Bytes(const PP::FileData& file)
{
  // The string serves as a plain byte container: built from the iterator range, it keeps zero
  // bytes that a C string would end at.
  const std::vector<uint8_t> bytes = Tools::MakeParticleFile(file);
  return {bytes.begin(), bytes.end()};
}

// The particles of the last Render as the emitter's buffers hold them: quad
// centres in library units, rounded to a thousandth (the corners carry float
// rounding).
std::vector<std::array<float, 2>> Centres(const CEmitter& e, int32_t count)
{
  // Reads the quads in draw order, six indices each. The count must not exceed what the last
  // Render returned, or indices left over from elsewhere are followed.
  std::vector<std::array<float, 2>> centres;
  const uint16_t* indices = e.m_pIndexBuffer->m_pData;
  for (int32_t i = 0; i < count * 6; i += 6) {
    // The quad's corners are the first three indices and the sixth.
    float x = 0, y = 0;
    for (int k : {0, 1, 2, 5}) {
      float v[2];
      // A vertex takes 24 bytes and begins with its x and y as floats, so 8 bytes are copied.
      // memcpy avoids reading floats through a byte pointer.
      std::memcpy(v, e.m_pVertexBuffer->m_pData + size_t(indices[i + k]) * 24, 8);
      x += v[0] / 4;
      y += v[1] / 4;
    }
    // The rounding is what lets the tests compare centres such as 25, 15 and 5 exactly.
    centres.push_back({std::round(x * 1000) / 1000, std::round(y * 1000) / 1000});
  }
  return centres;
}

// The red byte of the first vertex in the buffer, 12 bytes in. It reflects the colour factors only
// after a Render that followed their change.
uint8_t FirstRed(const CEmitter& e) { return e.m_pVertexBuffer->m_pData[12]; }

// Library units to framework units through the file matrix.
std::array<float, 2> ToFramework(const CEffectFile& file, std::array<float, 2> p)
{
  // Only the two scale entries of the matrix are applied, which is enough for a matrix without
  // rotation or offset. The y scale is negative, since library y points down: with a reference
  // height of 960, (480, -480) becomes (1, 1).
  return {p[0] * file.m_matrix.m[0][0], p[1] * file.m_matrix.m[1][1]};
}

// Content in a mounted folder, and the engine drawing into a 64 x 32 back
// buffer inside an open frame.
class ParticleEffects : public ResourceTest {
protected:
  void SetUp() override
  {
    // Engine state is global, so it is reset both here and at the end of TearDown to keep one test
    // from leaking into the next.
    Zarn::ResetEngineStateForTests();
    ResourceTest::SetUp();
    // Handed to the manager and not deleted by the fixture; the pointer is kept so that tests can
    // look at the loader's lists.
    effectLoader = new CResourceEffect::CLoader(kEffectGroup);
    manager->AddLoader(effectLoader);
    std::string error;
    ASSERT_TRUE(Tools::WriteBuiltinProgramFiles(dir, error)) << error;
    // The device keeps the address of a fixture member, which is still alive when TearDown resets
    // the engine state.
    Zarn::g_Device.presenter = &presenter;
    // Twice as wide as high: framework y spans -1 to 1 and x spans -2 to 2, so a framework unit is
    // 16 pixels in both directions.
    Zarn::g_Device.windowBounds = [](float& width, float& height) {
      width = 64.0f;
      height = 32.0f;
    };
    Zarn::CreateDevice();
    Zarn::Render::InitRenderState();
    Zarn::SimpleGeometry::Init();
    SimpleShaderTest::LoadSimpleShader(dir, *manager);
    // The frame stays open for the whole test, so that emitters can render and pixels can be read
    // at any point. A test that needs the frame ended does so itself.
    ASSERT_TRUE(Zarn::Render::BeginFrame());
    Zarn::Render::g_RenderState.depthTest = false;
  }
  void TearDown() override
  {
    // A test may have closed the frame already, so it is ended only if still open.
    if (Zarn::Render::IsInFrame())
      Zarn::Render::EndFrame();
    // Unloading a resource changes the lists of its loader, so the resources go before the base
    // class tears down the manager that was given the loader.
    owned.clear();
    ResourceTest::TearDown();
    Zarn::ResetEngineStateForTests();
  }

  static uint32_t Pixel(int x, int y) { return BackBufferPixel(x, y); }

  std::unique_ptr<CEffectFile> Open(const PP::FileData& data, const char* name = "Line.ptc")
  {
    // Writes the data to the content folder and also passes the same bytes straight to the effect
    // file. A side file such as Line.xml for Line.ptc must be written before this call to count.
    // The empty directory makes atlas paths start at the content root, and the first flag, false
    // here, asks for mipmaps.
    Write(name, Bytes(data));
    const std::string bytes = Bytes(data);
    return std::make_unique<CEffectFile>(&effectLoader->m_lock, name, "", bytes.data(), bytes.size(), kEffectGroup,
                                         false, false);
  }

  CResourceEffect* Effect(const char* fileName, bool zipped = false)
  {
    CResourceEffect::CParams params;
    params.zipped = zipped;
    // The file name comes without its extension: "A" leads to A.ptc. The fixture owns the
    // resource, so the returned pointer holds until TearDown.
    auto* resource = static_cast<CResourceEffect*>(effectLoader->Create("", fileName, params));
    owned.emplace_back(resource);
    return resource;
  }

  // The texture slot particles draw with.
  static Ulmara::SShaderTexture& ShaderTexture() { return Ulmara::FindSimpleShader().shader->m_textures[0]; }

  CResourceEffect::CLoader* effectLoader = nullptr;
  // Resources made by Effect(), freed in TearDown rather than by the tests.
  std::vector<std::unique_ptr<CResourceEffect>> owned;
  Platform::Gfx::HeadlessPresenter presenter;
};

TEST_F(ParticleEffects, KnownUpdatesGiveTheParticlesTheParametersImply)
{
  auto file = Open(LineFile());
  CEmitter* e = file->GetEmitter("Line", true);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->m_iState, CEmitter::kStopped);
  EXPECT_EQ(e->Render(), 0) << "a stopped emitter draws nothing";

  e->Play();
  EXPECT_EQ(e->m_iState, CEmitter::kPlaying);
  // Two uneven steps that do not fall on the 100 ms update step: the births must come out at their
  // own times, not at the times of the calls.
  e->Update(0.15f);
  e->Update(0.1f); // 250 ms: births at 0, 100 and 200 ms
  EXPECT_EQ(e->Render(), 3);
  // Three quads of four vertices with 24 bytes each, 288 bytes.
  EXPECT_EQ(e->m_pVertexBuffer->m_iSize, 3 * 4 * 24);
  // Oldest first: at 250 ms the particles are 250, 150 and 50 ms old, and at 100 units a second
  // they have flown 25, 15 and 5 units.
  EXPECT_THAT(Centres(*e, 3), ::testing::ElementsAre(std::array<float, 2>{25, 0}, std::array<float, 2>{15, 0},
                                                     std::array<float, 2>{5, 0}));

  // Turned to point up in framework units, with the live particles.
  e->SetDirection(float(M_PI / 2), true);
  e->Render();
  // The oldest particle is 25 units from the origin, now along y. The reference height of 960
  // units spans 2 framework units, so it must lie 25 * 2 / 960, about 0.052, above the middle.
  const std::array<float, 2> up = ToFramework(*file, Centres(*e, 1)[0]);
  EXPECT_NEAR(up[0], 0.0f, 1e-5f);
  EXPECT_NEAR(up[1], 25.0f * 2 / 960, 1e-5f);

  // Colour factors scale the vertex colours; the state after drawing is
  // alpha blending without culling.
  e->m_fColor[0] = 0.5f;
  // Switched off first, so that finding it on afterwards proves that Render sets it.
  Zarn::Render::g_RenderState.blendEnabled = false;
  e->Render();
  EXPECT_EQ(FirstRed(*e), 100);
  EXPECT_TRUE(Zarn::Render::g_RenderState.blendEnabled);
  EXPECT_EQ(Zarn::Render::g_RenderState.cullMode, 0);
  EXPECT_EQ(Zarn::Render::g_RenderState.blendMode, 1);
  file->ReleaseEmitter(e, true);
}

TEST_F(ParticleEffects, PositionsScaleByTheReferenceHeight)
{
  // A framework unit is half the reference height: 480 library units for the default of 960, 240
  // for a side file that says 480. The last case gives a height without a width, which leaves the
  // default in place.
  const struct {
    const char* side; // null: no side file
    float expected;   // library units for framework (1, 1)
  } cases[] = {
      {nullptr, 480.0f},
      {"<Effect><ReferenceWidth>800</ReferenceWidth><ReferenceHeight>480</ReferenceHeight></Effect>", 240.0f},
      {"<Effect><ReferenceHeight>480</ReferenceHeight></Effect>", 480.0f}, // both or nothing
  };
  for (const auto& c : cases) {
    // The side file is looked for when the effect file is opened, so it has to be written, or a
    // leftover one removed, before Open.
    if (c.side)
      Write("Line.xml", c.side);
    else
      std::filesystem::remove(dir + "/Line.xml");
    auto file = Open(LineFile());
    CEmitter* e = file->GetEmitter("Line", true);
    e->SetPosition({1.0f, 1.0f}, false);
    e->Play();
    e->Update(0.01f); // one particle, born where the emitter is
    ASSERT_EQ(e->Render(), 1);
    // The extra unit in x is the flight since birth: 10 ms at 100 units a second. The y position
    // is negated because library y points down.
    EXPECT_FLOAT_EQ(Centres(*e, 1)[0][0], c.expected + 1.0f) << c.side;
    EXPECT_FLOAT_EQ(Centres(*e, 1)[0][1], -c.expected) << c.side;
    const std::array<float, 2> back = ToFramework(*file, {c.expected, -c.expected});
    EXPECT_FLOAT_EQ(back[0], 1.0f);
    EXPECT_FLOAT_EQ(back[1], 1.0f);
    // The view matrix narrows x by the back buffer's aspect (64 x 32).
    EXPECT_FLOAT_EQ(e->m_combinedMatrix.m[0][0], file->m_matrix.m[0][0] * 0.5f);
    file->ReleaseEmitter(e, true);
  }
}

TEST_F(ParticleEffects, PlayStopAndRestartFollowTheStateTable)
{
  // Runs each operation from a given state and compares the state it leaves. Two rows stand out:
  // Play leaves a paused emitter paused, while Stop takes a paused one to stopping and not
  // straight to stopped.
  auto file = Open(LineFile());
  CEmitter* e = file->GetEmitter("Line", true);
  using S = CEmitter::EState;
  const struct {
    S from;
    void (CEmitter::*operation)();
    S to;
  } cases[] = {
      {S::kStopped, &CEmitter::Play, S::kPlaying},     {S::kPlaying, &CEmitter::Play, S::kPlaying},
      {S::kStopping, &CEmitter::Play, S::kPlaying},    {S::kPaused, &CEmitter::Play, S::kPaused},
      {S::kStopped, &CEmitter::Stop, S::kStopped},     {S::kPlaying, &CEmitter::Stop, S::kStopping},
      {S::kStopping, &CEmitter::Stop, S::kStopping},   {S::kPaused, &CEmitter::Stop, S::kStopping},
      {S::kStopped, &CEmitter::Restart, S::kPlaying},  {S::kStopping, &CEmitter::Restart, S::kPlaying},
      {S::kPaused, &CEmitter::Restart, S::kPlaying},
  };
  for (const auto& c : cases) {
    // The state is written directly rather than reached through calls, so the live particles need
    // not match it here; only the resulting state is checked.
    e->m_iState = c.from;
    (e->*c.operation)();
    EXPECT_EQ(e->m_iState, c.to) << "from " << c.from;
  }

  // Stopping lets the live particles die out with no births; Stop again
  // changes nothing, and the emitter turns stopped when the last one dies.
  e->m_iState = S::kStopped;
  e->Play();
  e->Update(0.25f);
  e->Stop();
  // Now at 450 ms. Births at 300 and 400 ms would have made five particles, so three shows that
  // none were added, and the oldest still has 50 ms to live.
  e->Update(0.2f);
  e->Stop();
  EXPECT_EQ(e->m_iState, S::kStopping);
  EXPECT_EQ(e->Render(), 3) << "no births while stopping";
  // The updates reach 550 and 650 ms, each just past one death. The update after the loop reaches
  // 750 ms, past the last death at 700, and the state changes in that same update.
  for (int left : {2, 1}) { // deaths at 500, 600 and 700 ms
    e->Update(0.1f);
    EXPECT_EQ(e->Render(), left);
  }
  e->Update(0.1f);
  EXPECT_EQ(e->m_iState, S::kStopped);
  EXPECT_EQ(e->Render(), 0);
  file->ReleaseEmitter(e, true);
}

TEST_F(ParticleEffects, APausedEmitterIsNotUpdatedButStillDrawn)
{
  auto file = Open(LineFile());
  CEmitter* e = file->GetEmitter("Line", true);
  int births = 0;
  struct SCounter {
    // The user data is an integer that carries the address of the test's counter.
    static void Count(MP::SEmitterEventCall* call) { ++*reinterpret_cast<int*>(call->userData); }
  };
  Ulmara::FunctionFunction<void, MP::SEmitterEventCall*> counter(SCounter::Count);
  // The emitter is given addresses of two locals, so both must stay alive through each update that
  // can report a birth.
  e->SetEventCallback(PP::kEventParticleBorn, &counter, reinterpret_cast<uintptr_t>(&births));

  e->Play();
  e->Update(0.25f);
  EXPECT_EQ(births, 3);
  e->m_iState = CEmitter::kPaused;
  // A full second, twice a particle's life: had it been applied, the three particles would have
  // died and others been born. Instead the count and the position of 25 units stay as they were.
  e->Update(1.0f);
  EXPECT_EQ(births, 3);
  EXPECT_EQ(e->Render(), 3);
  EXPECT_EQ(Centres(*e, 3)[0][0], 25.0f) << "not advanced";

  e->m_iState = CEmitter::kPlaying;
  e->Update(0.05f); // the birth at 300 ms
  EXPECT_EQ(births, 4);
  file->ReleaseEmitter(e, true);
}

TEST_F(ParticleEffects, PlayOnAPausedEmitterKeepsItPausedButEndsTheInterrupt)
{
  auto file = Open(LineFile());
  CEmitter* e = file->GetEmitter("Line", true);
  e->Play();
  e->Update(0.25f);
  // Besides changing the state, Stop holds back births. The state is then forced to paused, so the
  // emitter is paused with that hold still on, and Play must lift the hold without leaving the
  // pause.
  e->Stop(); // interrupts the births
  e->m_iState = CEmitter::kPaused;
  e->Play();
  EXPECT_EQ(e->m_iState, CEmitter::kPaused);

  // Births go on once it runs again: the birth at 300 ms happens.
  e->m_iState = CEmitter::kPlaying;
  e->Update(0.1f);
  // At 350 ms the three old particles are still alive and the one of 300 ms has joined them. With
  // births still held back there would be three.
  EXPECT_EQ(e->Render(), 4);
  file->ReleaseEmitter(e, true);
}

TEST_F(ParticleEffects, PlayingAndPausedEmittersReachTheBackBufferStoppedOnesDoNot)
{
  // One still particle, a framework unit across (a quarter of the 64-pixel
  // width, half the 32-pixel height), red 200 at full alpha.
  PP::FileData data = LineFile();
  PP::ParticleTypeDef& type = data.root.emitters[0].types[0];
  type.speed = 0.0f;
  // 480 library units are one framework unit at the default reference height, which is 16 pixels
  // here.
  type.sizeStart = type.sizeEnd = 480.0f;
  auto file = Open(data);
  CEmitter* e = file->GetEmitter("Line", true);
  e->SetPosition({-0.5f, 0.0f}, false);
  e->Play();
  e->Update(0.01f);
  // Takes green out, so that the expected pixel keeps red 200 and blue 255 and a swapped channel
  // would show.
  e->m_fColor[1] = 0.0f;

  // Pixels are packed with red in the lowest byte, then green, blue and alpha. A cleared pixel is
  // black with full alpha.
  const uint32_t kBlack = 255u << 24, kDrawn = 200u | 0u << 8 | 255u << 16 | 255u << 24;
  for (int32_t state : {CEmitter::kPlaying, CEmitter::kPaused, CEmitter::kStopped}) {
    Zarn::Render::ClearRenderTarget();
    // Forced directly, so the particle stays alive in all three rounds and only the state decides
    // whether it is drawn.
    e->m_iState = state;
    e->Render();
    const bool drawn = state != CEmitter::kStopped;
    // Framework x -0.5 is pixel 24 of 64 (x spans -2..2); the particle
    // covers 16..31 across and 8..23 down.
    EXPECT_EQ(Pixel(24, 16), drawn ? kDrawn : kBlack) << state;
    EXPECT_EQ(Pixel(16, 8), drawn ? kDrawn : kBlack) << state;
    // This point and the next lie just past the right edge, column 31, and the bottom edge, row
    // 23. They catch a particle that is too large or shifted.
    EXPECT_EQ(Pixel(33, 16), kBlack) << state;
    EXPECT_EQ(Pixel(24, 25), kBlack) << state;
  }
  file->ReleaseEmitter(e, true);
}

namespace {

// How particles were drawn before the simple shader: the emitter's filled
// buffers as a plain triangle list through the engine's simple geometry, the
// combined matrix as its whole transform, additive.
void DrawWithSimpleGeometry(const CEmitter& e, int32_t indexCount, Zarn::VideoMemory::CTextureBase* texture)
{
  namespace SG = Zarn::SimpleGeometry;
  // The simple geometry is given no index buffer, so each index is replaced by a copy of its
  // vertex. This works only while SVertex has the same 24-byte layout as the emitter's vertices.
  std::vector<SG::SVertex> triangles(static_cast<size_t>(indexCount));
  for (int32_t i = 0; i < indexCount; ++i)
    std::memcpy(&triangles[size_t(i)], e.m_pVertexBuffer->m_pData + size_t(e.m_pIndexBuffer->m_pData[i]) * 24, 24);
  SG::g_State.texture = texture;
  SG::g_State.addressU = SG::g_State.addressV = 2;
  // The state fields are written directly, so the flags that mark them as changed have to be set
  // by hand as well.
  SG::g_State.textureDirty = SG::g_State.addressDirty = true;
  Zarn::Render::STransformState& transform = Zarn::Render::g_Transform;
  // The combined matrix already holds the whole transform. It goes in as the world matrix with
  // identity view and projection, so nothing is applied twice, and the counters are raised because
  // the matrices were replaced directly.
  transform.world.matrix = e.m_combinedMatrix;
  transform.view.matrix.SetIdentity();
  transform.projection.matrix.SetIdentity();
  ++transform.world.counter;
  ++transform.view.counter;
  ++transform.projection.counter;
  SG::SetTransformMode(0);
  SG::g_State.matrixDirty = true;
  Zarn::Render::g_RenderState.blendEnabled = true;
  Zarn::Render::g_RenderState.blendMode = 2;
  // Blending is applied before the draw call; setting the fields alone is not relied on.
  Zarn::Render::ApplyStates();
  SG::Draw(Zarn::prim_TriangleList, triangles.data(), indexCount);
}

} // namespace

TEST_F(ParticleEffects, TheSimpleShaderDrawsTheSamePixelsAsTheSimpleGeometryDid)
{
  // A still additive particle a framework unit across showing a 2 x 2
  // picture: red and green above, blue and grey below.
  Tools::SImage image(2, 2);
  const uint8_t texels[4][4] = {{100, 0, 0, 255}, {0, 100, 0, 255}, {0, 0, 100, 255}, {100, 100, 100, 255}};
  std::memcpy(image.rgba.data(), texels, sizeof(texels));
  Write("Sparks/Spark.bmp", [&] {
    const std::vector<uint8_t> bmp = Tools::MakeBmp(image, 32);
    return std::string(bmp.begin(), bmp.end());
  }());
  // The atlas is declared as Spark.png; this side file makes the effect look for Spark.bmp, the
  // file written above.
  Write("Line.xml", "<Effect><TextureType>Bmp</TextureType></Effect>");
  PP::FileData data = LineFile();
  PP::ParticleTypeDef& type = data.root.emitters[0].types[0];
  type.speed = 0.0f;
  type.sizeStart = type.sizeEnd = 480.0f;
  type.blend = PP::BlendMode::Additive;
  // White, opaque vertices leave the texture's colours unchanged, so the texels can be expected as
  // they are in the back buffer.
  std::fill_n(type.colourStart, 4, uint8_t(255));
  std::fill_n(type.colourEnd, 4, uint8_t(255));
  auto file = Open(data);
  // Opening the file does not stand in for this step: the textures are made by this call, which
  // has to come before the render.
  file->CreateTextures();
  ASSERT_NE(file->m_atlases[0]->texture, nullptr);
  CEmitter* e = file->GetEmitter("Line", true);
  e->SetPosition({-0.5f, 0.0f}, false);
  e->Play();
  e->Update(0.01f);

  Zarn::Render::ClearRenderTarget();
  ASSERT_EQ(e->Render(), 1);
  // The particle covers pixels 16..31 across and 8..23 down, upright.
  const uint32_t kBlack = 255u << 24;
  // Each texel covers 8 x 8 pixels. The four samples sit close to the particle's corners, away
  // from the seams between texels, so they show pure colours and prove that the picture is neither
  // flipped nor turned.
  EXPECT_EQ(Pixel(17, 9), 100u | kBlack);
  EXPECT_EQ(Pixel(30, 9), 100u << 8 | kBlack);
  EXPECT_EQ(Pixel(17, 22), 100u << 16 | kBlack);
  EXPECT_EQ(Pixel(30, 22), 0x646464u | kBlack);
  EXPECT_EQ(Pixel(33, 16), kBlack);
  // Keeps the whole back buffer as the reference for the second way of drawing, before anything
  // else is drawn over it.
  std::vector<uint32_t> shader(64 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      shader[size_t(y * 64 + x)] = Pixel(x, y);

  // Additive: drawn again, the colours add up.
  e->Render();
  EXPECT_EQ(Pixel(17, 9), 200u | kBlack);

  // The additive check above has doubled the colours, so the buffer must be cleared before the
  // comparison. Six indices make up the one quad.
  Zarn::Render::ClearRenderTarget();
  DrawWithSimpleGeometry(*e, 6, file->m_atlases[0]->texture);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(Pixel(x, y), shader[size_t(y * 64 + x)]) << x << ", " << y;
  file->ReleaseEmitter(e, true);
}

TEST_F(ParticleEffects, ProgressRunsFromIntervalOneToIntervalTwo)
{
  // Emission runs from 400 to 1400 ms. Progress is measured from interval 1, so it is 0 right
  // after Play although the timeline already stands at 400, then 0.25 after 250 ms, and it stays
  // at 1 however far the time goes past the end.
  auto file = Open(LineFile(400.0f));
  CEmitter* e = file->GetEmitter("Line", true);
  EXPECT_FLOAT_EQ(e->GetDuration(), 1.0f);
  e->Play();
  EXPECT_FLOAT_EQ(e->GetProgress(), 0.0f);
  e->Update(0.25f);
  EXPECT_FLOAT_EQ(e->GetProgress(), 0.25f);
  e->Update(2.0f);
  EXPECT_FLOAT_EQ(e->GetProgress(), 1.0f);
  file->ReleaseEmitter(e, true);
}

TEST_F(ParticleEffects, TheFirstRequestGetsThePrototypeLaterOnesDuplicates)
{
  // Builds a second emitter "Puff" in a sub-folder from a copy of "Line"; renaming the copy leaves
  // the original alone.
  PP::FileData data = LineFile();
  PP::FolderDef folder;
  folder.name = "Smoke";
  folder.emitters.push_back(data.root.emitters[0]);
  folder.emitters[0].name = "Puff";
  data.root.folders.push_back(folder);
  auto file = Open(data);
  EXPECT_EQ(file->m_prototypes.count, 2) << "emitters of sub-folders load too";
  EXPECT_EQ(file->GetEmitter("Missing", true), nullptr);

  // Names are matched without regard to case: "line", "LINE" and "Line" lead to the same entry.
  CEmitter* prototype = file->m_prototypes.Find("line")->value->emitter;
  CEmitter* first = file->GetEmitter("LINE", true);
  CEmitter* second = file->GetEmitter("Line", true);
  CEmitter* third = file->GetEmitter("Line", false);
  EXPECT_EQ(first, prototype);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_NE(second, prototype);
  EXPECT_NE(second, third);
  // A duplicate has its own library emitter behind it, so playing or moving one does not touch
  // another.
  EXPECT_NE(second->m_iHandle, third->m_iHandle);
  EXPECT_EQ(second->m_pOwner, file.get());
  EXPECT_EQ(file->m_prototypes.Find("Line")->value->duplicates.count, 2);

  // Giving back the prototype frees it for the next request; a duplicate
  // given back is destroyed.
  file->ReleaseEmitter(first, true);
  EXPECT_EQ(file->GetEmitter("Line", true), prototype);
  file->ReleaseEmitter(second, true);
  EXPECT_EQ(file->m_prototypes.Find("Line")->value->duplicates.count, 1);
  EXPECT_EQ(file->GetEmitter("Puff", true), file->m_prototypes.Find("Puff")->value->emitter);
  // The rest die with the file.
}

TEST_F(ParticleEffects, ADamagedFileHasNoEmitters)
{
  Write("Bad.ptc", "SRPT garbage");
  const std::string bytes = "SRPT garbage";
  // Bytes that cannot be read do not stop the construction. The result is an empty file with
  // handle 0 and no atlases, whose GetEmitter returns null, so callers have to check the emitter
  // they get.
  CEffectFile file(&effectLoader->m_lock, "Bad.ptc", "", bytes.data(), bytes.size(), kEffectGroup, false, false);
  EXPECT_EQ(file.m_iHandle, 0);
  EXPECT_EQ(file.GetEmitter("Line", true), nullptr);
  EXPECT_EQ(file.m_iAtlasCount, 0);
}

TEST_F(ParticleEffects, TheSideFileChoosesTheAtlasImageType)
{
  const struct {
    const char* type;
    const char* path;
  } cases[] = {
      {"Bmp", "Content/Sparks/Spark.bmp"},
      {"webp", "Content/Sparks/Spark.mpt"}, // the case matters
      {"Dctz", "Content/Sparks/Spark.dctz"},
  };
  for (const auto& c : cases) {
    // Here the directory is not empty, so the expected paths carry the Content/ prefix. The
    // lower-case "webp" is not matched as a type and ends up with the .mpt path.
    Write("Content/Line.xml", std::string("<Effect><TextureType>") + c.type + "</TextureType></Effect>");
    const std::string bytes = Bytes(LineFile());
    CEffectFile file(&effectLoader->m_lock, "Content/Line.ptc", "Content/", bytes.data(), bytes.size(), kEffectGroup, false,
                     false);
    ASSERT_EQ(file.m_atlases.size(), 1u);
    EXPECT_EQ(file.m_atlases[0]->path, c.path);
    EXPECT_EQ(file.m_atlases[0]->data, nullptr) << "no such image";
  }
}

TEST_F(ParticleEffects, AtlasTexturesAreMadeAndChosenByTheAtlasBase)
{
  Tools::SImage image(4, 2);
  Write("Sparks/Spark.bmp", [&] {
    const std::vector<uint8_t> bmp = Tools::MakeBmp(image, 32);
    return std::string(bmp.begin(), bmp.end());
  }());
  Write("Line.xml", "<Effect><TextureType>Bmp</TextureType></Effect>");
  Write("Two.xml", "<Effect><TextureType>Bmp</TextureType></Effect>");
  PP::FileData two = LineFile();
  // Puts a picture that does not exist in front, so that Spark is atlas 1 of this file but atlas 0
  // of the other. Sharing then has to go by name, not by position.
  two.atlases.insert(two.atlases.begin(), {"Other.png", "Sparks"});
  two.root.emitters[0].types[0].atlas = 1;

  Ulmara::CList<CEffectFile*> open;
  {
    auto first = Open(LineFile());
    auto second = Open(two, "Two.ptc");
    MP::AddEffectFile(open, first.get());
    MP::AddEffectFile(open, second.get());
    // Adding a file that is already in the list does not list it twice. The bases count the
    // atlases of the files before: 0 for the first, and 1 for the second because the first has one
    // atlas.
    MP::AddEffectFile(open, second.get());
    EXPECT_EQ(open.count, 2);
    EXPECT_EQ(first->m_iAtlasBase, 0);
    EXPECT_EQ(second->m_iAtlasBase, 1);

    first->CreateTextures();
    second->CreateTextures();
    ASSERT_NE(first->m_atlases[0]->texture, nullptr);
    EXPECT_EQ(second->m_atlases[0]->texture, nullptr) << "Sparks/Other.bmp does not exist";
    EXPECT_EQ(second->m_atlases[1]->texture, first->m_atlases[0]->texture) << "shared by name";
    // 4 x 2 pixels of four bytes, 32 bytes.
    EXPECT_EQ(first->GetMemorySize(), 4u * 2 * 4);

    CEmitter* e = second->GetEmitter("Line", true);
    e->Play();
    e->Update(0.01f);
    e->Render();
    EXPECT_EQ(ShaderTexture().texture, second->m_atlases[1]->texture);
    // Atlas numbers outside the file's own clamp to its first or last atlas.
    for (const auto& [base, atlas] : {std::pair{5, 0}, std::pair{-10, 1}}) {
      // The base is changed behind the list's back. Too high a base puts the atlas number below
      // the file's range, which gives atlas 0; too low a base puts it beyond the end, which gives
      // atlas 1.
      second->m_iAtlasBase = base;
      e->Render();
      EXPECT_EQ(ShaderTexture().texture, second->m_atlases[size_t(atlas)]->texture) << base;
    }
    // The file is listed already, but adding it again still renumbers the list, which restores the
    // base spoiled by the loop.
    MP::AddEffectFile(open, second.get());
    EXPECT_EQ(second->m_iAtlasBase, 1);
    second->ReleaseEmitter(e, true);

    MP::RemoveEffectFile(open, first.get());
    EXPECT_EQ(second->m_iAtlasBase, 0);
    // The engine's programs keep their texture bindings until the frame ends.
    Zarn::Render::EndFrame();

    // With mipmaps each atlas counts a third more than its own pixels.
    PP::FileData twice = LineFile();
    twice.atlases.push_back(twice.atlases[0]);
    Write("Twice.xml", "<Effect><TextureType>Bmp</TextureType></Effect>");
    const std::string bytes = Bytes(twice);
    CEffectFile mipmapped(&effectLoader->m_lock, "Twice.ptc", "", bytes.data(), bytes.size(), kEffectGroup, true, false);
    mipmapped.CreateTextures();
    // The third is rounded down for each atlas: 32 + 10 = 42, twice 84. Rounding the sum instead
    // would give 85. The same picture listed twice is also counted twice.
    EXPECT_EQ(mipmapped.GetMemorySize(), 2u * (32 + 32 / 3));
  }
  EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 0) << "both references went with the files";
}

TEST_F(ParticleEffects, ResourcesWithIdenticalBytesShareOneEffectFile)
{
  Write("A.ptc", Bytes(LineFile()));
  Write("B.ptc", Bytes(LineFile()));
  // A different interval is enough to make the bytes differ, so C cannot share with the other two.
  Write("C.ptc", Bytes(LineFile(300.0f)));
  Write("A.xml", "<E><ReferenceWidth>800</ReferenceWidth><ReferenceHeight>600</ReferenceHeight>"
                 "<VertexBufferSize>77</VertexBufferSize></E>");
  CResourceEffect* a = Effect("A");
  CResourceEffect* b = Effect("B");
  CResourceEffect* c = Effect("C");
  EXPECT_EQ(a->m_sPath, "A.ptc");
  EXPECT_EQ(a->m_sKindName, "Effect");
  EXPECT_EQ(a->m_sFileListPath, "AssetFiles/Effect-A.filelist");
  // Both kinds of slash in the loader's directory turn into dots in the file list name. The
  // directory is cleared again before the loads, whose files lie in the content root.
  effectLoader->m_sDirectory = "Effects\\Kitchen/";
  EXPECT_EQ(Effect("Fire")->m_sFileListPath, "AssetFiles/Effect-Effects.Kitchen.Fire.filelist");
  effectLoader->m_sDirectory.clear();
  // The order matters: C is opened first and gets atlas base 0, A opens the second file with base
  // 1, and B finds A's bytes already open and only raises the use count of that last entry to 2.
  for (CResourceEffect* r : {c, a, b}) {
    r->BeginLoad();
    r->EndLoad();
    ASSERT_TRUE(r->IsLoaded());
  }
  EXPECT_EQ(a->GetEffectFile(), b->GetEffectFile());
  EXPECT_NE(a->GetEffectFile(), c->GetEffectFile());
  EXPECT_EQ(effectLoader->m_openFiles.count, 2);
  ASSERT_EQ(effectLoader->m_sharedData.count, 2);
  EXPECT_EQ(effectLoader->m_sharedData.tail->payload.useCount, 2);
  // Opened as the first resource (A) had it, with A's side file.
  EXPECT_EQ(b->GetEffectFile()->m_sPath, "A.ptc");
  EXPECT_EQ(b->GetEffectFile()->m_iReferenceHeight, 600);
  EXPECT_EQ(b->GetEffectFile()->m_iVertexBufferSize, 77);
  EXPECT_EQ(a->GetEffectFile()->m_iAtlasBase, 1);

  // One user less, but the shared file stays open for B, which can still take an emitter from it.
  // Only when B unloads as well does the entry disappear.
  a->Unload();
  EXPECT_FALSE(a->IsLoaded());
  EXPECT_EQ(effectLoader->m_sharedData.tail->payload.useCount, 1);
  EXPECT_NE(b->GetEffectFile()->GetEmitter("Line", true), nullptr);
  c->Unload();
  EXPECT_EQ(b->GetEffectFile()->m_iAtlasBase, 0) << "renumbered";
  b->Unload();
  EXPECT_EQ(effectLoader->m_openFiles.count, 0);
  EXPECT_EQ(effectLoader->m_sharedData.count, 0);
}

TEST_F(ParticleEffects, ZippedEffectsAndTheirDescriptorAttributes)
{
  const std::string bytes = Bytes(LineFile());
  const std::vector<uint8_t> z = Tools::MakeZ(bytes.data(), bytes.size());
  // Only compressed forms of the effect and its side file exist, so a resource that looks for the
  // plain Z.ptc cannot be loaded.
  Write("Z.ptc.z", std::string(z.begin(), z.end()));
  const std::string side = "<E><ReferenceWidth>640</ReferenceWidth><ReferenceHeight>320</ReferenceHeight></E>";
  const std::vector<uint8_t> sideZ = Tools::MakeZ(side.data(), side.size());
  Write("Z.xml.z", std::string(sideZ.begin(), sideZ.end()));

  tinyxml2::XMLDocument document;
  // The attribute has to read "True" exactly; the lower-case "true" of the second element counts
  // as false, and its load ends in the fatal error checked at the end.
  document.Parse("<R><Effect Zipped='True' GenerateMipmap='True'/><Effect Zipped='true'/></R>");
  const tinyxml2::XMLElement* exact = document.RootElement()->FirstChildElement();
  std::unique_ptr<Ulmara::CResourceBase> zipped(effectLoader->CreateFromXml("", "Z", exact, false));
  std::unique_ptr<Ulmara::CResourceBase> plain(
      effectLoader->CreateFromXml("", "Z", exact->NextSiblingElement(), false));
  auto* params = static_cast<CResourceEffect::CParams*>(zipped->GetParams());
  EXPECT_TRUE(params->zipped);
  EXPECT_TRUE(params->generateMipmaps);
  EXPECT_FALSE(static_cast<CResourceEffect::CParams*>(plain->GetParams())->zipped);

  zipped->BeginLoad();
  zipped->EndLoad();
  CEffectFile* file = static_cast<CResourceEffect*>(zipped.get())->GetEffectFile();
  ASSERT_NE(file, nullptr);
  // The height comes from the side file, which shows that it was unpacked too and not only the
  // effect.
  EXPECT_EQ(file->m_iReferenceHeight, 320);
  EXPECT_NE(file->GetEmitter("Line", true), nullptr);

  SR_EXPECT_FATAL(plain->EndLoad(), "Failed to open");
}

// Effect objects of layouts from the layout loader, over the emitter "Line"
// of "Effect:Line".
class LayoutEffects : public WithLayoutFiles<ParticleEffects> {
protected:
  void SetUp() override
  {
    WithLayoutFiles<ParticleEffects>::SetUp();
    Write("Line.ptc", Bytes(LineFile()));
    Write("effects.res", "<R><Effect Name='Effect:Line' FileName='Line'/></R>");
    manager->AddResourceList("effects.res", nullptr);
    // Loaded before any layout is, so that effect objects can take their emitter as soon as they
    // are loaded.
    line = static_cast<CResourceEffect*>(manager->FindResource("Effect:Line"));
    line->BeginLoad();
    line->EndLoad();
    ASSERT_TRUE(line->IsLoaded());
  }

  // A layout with one effect object "Effect" on "Line".
  Ulmara::Layout::CEffectObject* LoadEffect(const std::string& name, std::vector<Tools::SLayoutProperty> properties = {},
                                            bool binary = true)
  {
    // Gives null if the layout holds no effect object, so tests check the result first. The object
    // belongs to the layout resource "Layout2D:" plus the name and dies when that is unloaded; a
    // test that loads several layouts gives each its own name.
    return dynamic_cast<Ulmara::Layout::CEffectObject*>(
        LoadSingle(name,
                   KindObject("Effect", Ulmara::Layout::OBJECT_EFFECT, "Effect",
                              Tools::EffectRecord("Effect:Line", "Line"), std::move(properties)),
                   binary));
  }

  // Found through the manager and not owned by the fixture.
  CResourceEffect* line = nullptr;
};

TEST_F(LayoutEffects, TheWorldAngleTurnsTheEmitterAndItsParticlesOnce)
{
  Ulmara::Layout::CEffectObject* effect = LoadEffect("Turn");
  ASSERT_NE(effect, nullptr);
  CEmitter* e = effect->GetEmitter();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(effect->GetEffectFile(), line->GetEffectFile());
  EXPECT_TRUE(effect->ResourcesAvailable());
  effect->EmitterStart();
  effect->Tick(0.25f);
  ASSERT_EQ(e->Render(), 3);
  EXPECT_FLOAT_EQ(Centres(*e, 1)[0][0], 25.0f);

  effect->SetAngle(float(M_PI / 2));
  // The object's angle is in radians and counter-clockwise, the library's in degrees and the other
  // way round, as its y points down: pi / 2 becomes -90.
  EXPECT_FLOAT_EQ(PP::Magic_GetEmitterDirection(e->m_iHandle), -90.0f);
  e->Render();
  const std::array<float, 2> turned = ToFramework(*line->GetEffectFile(), Centres(*e, 1)[0]);
  EXPECT_NEAR(turned[0], 0.0f, 1e-5f);
  EXPECT_NEAR(turned[1], 25.0f * 2 / 960, 1e-5f);

  effect->ApplyTransformToEmitter(); // again: nothing changes
  EXPECT_FLOAT_EQ(PP::Magic_GetEmitterDirection(e->m_iHandle), -90.0f);
  e->Render();
  // If the turn were added again instead of set, the live particles would be at 180 degrees now.
  EXPECT_EQ(ToFramework(*line->GetEffectFile(), Centres(*e, 1)[0]), turned);
}

TEST_F(LayoutEffects, TheScaleFactorFollowsTheScreen)
{
  const struct {
    int width, height;
    bool scalePolicy;
    float expected; // emitter scale for a world scale y of 2
  } cases[] = {
      {1920, 1080, false, 2.0f},
      {1080, 1920, false, 2.0f * 0.5625f},
      // "ByHeight" on a screen as high as the design: 960 / 1080.
      {1920, 1080, true, 2.0f * 960.0f / 1080.0f},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The context stands for the screen and has to be replaced before the layout is loaded on it.
    // The portrait screen shrinks the scale by 1080 / 1920 = 0.5625, so 2 becomes 1.125.
    context = MakeContext(c.width, c.height);
    std::vector<Tools::SLayoutProperty> properties = {{"Scale", "Vector2", "1;2"}};
    if (c.scalePolicy) {
      properties.push_back({"UseScalePolicy", "bool", "True"});
      properties.push_back({"ScalePolicy", "ScalePolicy", "ByHeight"});
    }
    Ulmara::Layout::CEffectObject* effect = LoadEffect("Scale" + std::to_string(n++), properties, false);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->GetEmitter(), nullptr);
    EXPECT_FLOAT_EQ(PP::Magic_GetScale(effect->GetEmitter()->m_iHandle), c.expected) << c.width << " " << c.scalePolicy;
  }
}

TEST_F(LayoutEffects, AutoplayStartsAStoppedEmitterAtUpdateOnly)
{
  Ulmara::Layout::CEffectObject* effect = LoadEffect("Auto", {{"Autoplay", "bool", "True"}});
  ASSERT_NE(effect, nullptr);
  CEmitter* e = effect->GetEmitter();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->m_iState, CEmitter::kPlaying) << "started by the layout's first Update";
  // Killing goes straight to stopped, without the stopping phase. The tick that follows shows that
  // passing time does not start the emitter again; Update does.
  effect->EmitterKill();
  EXPECT_EQ(e->m_iState, CEmitter::kStopped);
  effect->Tick(0.1f);
  EXPECT_EQ(e->m_iState, CEmitter::kStopped);
  effect->Update();
  EXPECT_EQ(e->m_iState, CEmitter::kPlaying);
}

TEST_F(LayoutEffects, ScriptOperationsFollowTheEmitterState)
{
  // Looping keeps the timeline from running out, so that the state changes below come from the
  // operations alone.
  Ulmara::Layout::CEffectObject* effect = LoadEffect("Script", {{"Loop", "bool", "True"}});
  ASSERT_NE(effect, nullptr);
  CEmitter* e = effect->GetEmitter();
  ASSERT_NE(e, nullptr);
  effect->EmitterStop();
  EXPECT_EQ(e->m_iState, CEmitter::kStopped) << "stopping a stopped emitter does nothing";
  effect->EmitterResume();
  EXPECT_EQ(e->m_iState, CEmitter::kStopped);
  effect->EmitterStart();
  effect->Tick(0.35f);
  effect->EmitterPause();
  EXPECT_TRUE(effect->EmitterIsPaused());
  effect->EmitterResume();
  EXPECT_EQ(e->m_iState, CEmitter::kPlaying);
  effect->EmitterStop();
  EXPECT_EQ(e->m_iState, CEmitter::kStopping);
  effect->EmitterRestart();
  EXPECT_EQ(e->m_iState, CEmitter::kPlaying);
  // The timeline stood at 350 ms before; after the restart it is back at interval 1.
  EXPECT_EQ(PP::Magic_GetPosition(e->m_iHandle), PP::Magic_GetInterval1(e->m_iHandle)) << "from the start";
  // Scripts are told no duration, progress or activity.
  EXPECT_EQ(effect->GetEmitterDuration(), 0.0f);
  EXPECT_EQ(effect->GetEmitterProgress(), 0.0f);
  EXPECT_FALSE(effect->EmitterIsActive());
  EXPECT_FALSE(effect->EmitterIsStopping());

  // Without an emitter every operation is ignored.
  Ulmara::Layout::CEffectObject none(&context);
  none.EmitterStart();
  none.EmitterKill();
  none.Tick(0.1f);
  EXPECT_FALSE(none.EmitterIsPaused());
  EXPECT_FALSE(none.ResourcesAvailable());
}

TEST_F(LayoutEffects, ScriptsDriveTheEmitterThroughItsState)
{
  Ulmara::Layout::CEffectObject* effect = LoadEffect("Lua", {{"Loop", "bool", "True"}});
  ASSERT_NE(effect, nullptr);
  CEmitter* e = effect->GetEmitter();
  ASSERT_NE(e, nullptr);
  Ulmara::Layout::CLayoutHelper helper;
  LuaRunner lua;
  lua.Start();
  lua.SetGlobal("helper", &helper);
  // Passed as the base interface, the way a script gets objects, so that the script has to go
  // through CastToEffect to reach the emitter's functions.
  lua.SetGlobal("base", static_cast<Ulmara::Layout::IObject*>(effect));
  ASSERT_TRUE(lua.Run("fx = helper:CastToEffect(base) fx:EmitterPause()")) << lua.LastError();
  EXPECT_EQ(e->m_iState, CEmitter::kStopped) << "pausing a stopped emitter does nothing";
  ASSERT_TRUE(lua.Run("fx:EmitterStart() fx:EmitterResume()"));
  EXPECT_EQ(e->m_iState, CEmitter::kPlaying) << "resuming a playing emitter does nothing";
  ASSERT_TRUE(lua.Run("fx:EmitterPause()"));
  EXPECT_EQ(lua.Eval("fx:EmitterIsPaused()"), "true");
  ASSERT_TRUE(lua.Run("fx:EmitterResume() fx:EmitterStop()"));
  EXPECT_EQ(e->m_iState, CEmitter::kStopping);
  ASSERT_TRUE(lua.Run("fx:EmitterRestart()"));
  EXPECT_EQ(e->m_iState, CEmitter::kPlaying);
  ASSERT_TRUE(lua.Run("fx:EmitterKill()"));
  EXPECT_EQ(e->m_iState, CEmitter::kStopped);
  // The sum covers both functions at once: it is 0.0 only if both return numbers that cancel out,
  // here zero each.
  EXPECT_EQ(lua.Eval("fx:GetEmitterDuration() + fx:GetEmitterProgress()"), "0.0");
  EXPECT_EQ(lua.Eval("fx:EmitterIsActive() or fx:EmitterIsStopping()"), "false");
  EXPECT_EQ(lua.Eval("fx:GetBaseObject() == base"), "true");
  lua.Stop();
}

TEST_F(LayoutEffects, ACloneTakesItsOwnEmitterAndEveryEmitterGoesBack)
{
  Ulmara::Layout::CEffectObject* effect = LoadEffect("Clone");
  ASSERT_NE(effect, nullptr);
  effect->EmitterStart();
  CEffectFile* file = line->GetEffectFile();
  {
    // The caller owns the clone. At the end of this block it is deleted while the original goes on
    // with its own emitter.
    std::unique_ptr<Ulmara::Layout::IObject> copy(effect->Clone());
    auto* clone = static_cast<Ulmara::Layout::CEffectObject*>(copy.get());
    ASSERT_NE(clone->GetEmitter(), nullptr);
    EXPECT_NE(clone->GetEmitter(), effect->GetEmitter());
    EXPECT_EQ(clone->GetEmitter()->m_iState, CEmitter::kStopped) << "the state is not copied";
    EXPECT_EQ(effect->GetEmitter()->m_iState, CEmitter::kPlaying);
  }
  // Unloading takes the emitter back; the finished load gives a new one.
  line->Unload();
  EXPECT_EQ(effect->GetEmitter(), nullptr);
  EXPECT_FALSE(effect->ResourcesAvailable());
  line->BeginLoad();
  line->EndLoad();
  ASSERT_NE(effect->GetEmitter(), nullptr);
  // The file fetched earlier went with the unload, so the pointer has to be read again.
  file = line->GetEffectFile();
  // Deletes the layout's objects, so the effect pointer must not be used from here on.
  manager->FindResource("Layout2D:Clone")->Unload();
  // The deleted object gave its emitter back: the prototype is free again.
  CEmitter* prototype = file->GetEmitter("Line", true);
  ASSERT_NE(prototype, nullptr);
  bool free = false;
  // A request made while the prototype is taken returns a duplicate instead. Finding the returned
  // emitter among the prototypes therefore proves that it had been given back.
  for (auto* p = file->m_prototypes.first; p; p = p->nextInOrder)
    free = free || p->value->emitter == prototype;
  EXPECT_TRUE(free);
  file->ReleaseEmitter(prototype, true);
}

TEST_F(LayoutEffects, ApplyToEmitterPlacesAnotherEmitterAfterTheObject)
{
  Ulmara::Layout::CEffectObject* effect =
      LoadEffect("Apply", {{"Offset", "Vector2", "0.5;0"}, {"Color", "RGBA", "255;0;0;128"}, {"Angle", "float", "0.25"}});
  ASSERT_NE(effect, nullptr);
  CEmitter* other = line->GetEffectFile()->GetEmitter("Line", true);
  ASSERT_NE(other, nullptr);
  effect->ApplyToEmitter(other, {0.1f, 0.2f}, {2.0f, 3.0f}, float(M_PI));
  // The emitter has a single scale and takes the y factor, 3, not the x factor.
  EXPECT_FLOAT_EQ(PP::Magic_GetScale(other->m_iHandle), 3.0f);
  // The object's own angle adds to the one passed in: 0.25 + pi in degrees, with the sign turned,
  // is about -194.3.
  EXPECT_NEAR(PP::Magic_GetEmitterDirection(other->m_iHandle), (0.25f + float(M_PI)) * -57.295776f, 1e-3f);
  EXPECT_FLOAT_EQ(other->m_fColor[0], 1.0f);
  EXPECT_FLOAT_EQ(other->m_fColor[1], 0.0f);
  EXPECT_FLOAT_EQ(other->m_fColor[3], 128.0f / 255.0f);
  // Born where it was put: the offset doubled and turned by pi about the
  // base; one update step of 100 ms moves it by 10 units (0.021) at most.
  other->Play();
  other->Update(0.01f);
  ASSERT_EQ(other->Render(), 1);
  const std::array<float, 2> at = ToFramework(*line->GetEffectFile(), Centres(*other, 1)[0]);
  // The offset 0.5 is scaled by the x factor 2 to 1 and turned by pi to -1, then added to the base
  // 0.1, which gives -0.9. The object's own angle of 0.25 does not turn the offset.
  EXPECT_NEAR(at[0], 0.1f - 1.0f, 0.021f);
  EXPECT_NEAR(at[1], 0.2f, 0.021f);
  line->GetEffectFile()->ReleaseEmitter(other, true);
  effect->ApplyToEmitter(nullptr, {}, {1, 1}, 0); // ignored
}

TEST_F(LayoutEffects, TheLayoutRendererDrawsTheEmitter)
{
  RenderModuleScope render;
  Ulmara::Layout::CEffectObject* effect = LoadEffect("Drawn", {{"Autoplay", "bool", "True"}});
  ASSERT_NE(effect, nullptr);
  ASSERT_NE(effect->GetRenderer(), nullptr);
  // 250 ms bring the three births at 0, 100 and 200 ms.
  effect->Tick(0.25f);
  auto* resource = static_cast<Ulmara::CResourceLayout2D*>(manager->FindResource("Layout2D:Drawn"));
  Ulmara::CLayout2DRenderer renderer(resource->GetLayout());
  renderer.Render();
  // Three quads in the buffer show that the layout renderer went through to the emitter, since the
  // test itself never calls its Render.
  EXPECT_EQ(effect->GetEmitter()->m_pVertexBuffer->m_iSize, 3 * 4 * 24);
}

} // namespace
