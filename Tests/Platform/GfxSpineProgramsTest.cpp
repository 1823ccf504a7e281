#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Tests/Platform/GfxTestRig.h"

namespace {

using namespace GfxTest;

// A Spine vertex as the game lays it out: position in its bone's space,
// texture coordinates, colour, the bone's 2×2 transform and world offset.
struct SpineProgramsVertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
  float boneA, boneB, boneC, boneD, worldX, worldY;
};

constexpr int kSpineProgramsWidth = 40, kSpineProgramsHeight = 32;
constexpr uint32_t kSpineProgramsBackground = Rgba(20, 40, 60, 255);

// A slanted quad (two triangles) on an unturned bone, so that the same
// corners drawn with the simple geometry's programs land on the same pixels;
// its texture coordinates reach a little past the texture's edges.
struct SpineProgramsCorner {
  float x, y, u, v;
};
constexpr SpineProgramsCorner kSpineProgramsQuad[4] = {{-17.25f, -9.5f, -0.1f, -0.05f},
                                                        {14.5f, -13.75f, 1.1f, 0.0f},
                                                        {16.0f, 12.25f, 1.0f, 1.15f},
                                                        {-13.75f, 14.5f, 0.0f, 1.0f}};
constexpr float kSpineProgramsOffsetX = 20, kSpineProgramsOffsetY = 16;
// The quad's corner colours, the first white.
constexpr uint32_t kSpineProgramsColours[4] = {Rgba(255, 255, 255, 255), Rgba(230, 77, 13, 200),
                                               Rgba(91, 180, 255, 140), Rgba(0, 128, 64, 255)};

// A float-path copy of a registered pixel program: the same function with
// no shape.
std::string SpineProgramsFloatCopy(const char* name)
{
  const PixelProgram* program = FindPixelProgram(name);
  if (!program) {
    ADD_FAILURE() << name << " is not registered";
    return name;
  }
  PixelProgram copy = *program;
  copy.name = std::string("GfxTest_SpineFloat_") + name;
  copy.shape = PixelShape::General;
  copy.shapeFor = nullptr;
  RegisterPixelProgram(copy);
  return copy.name;
}

// Draws the quad through "Spine_VS" (or, with the same corners, through
// "SimpleGeometry_Tex_VS") over an 8 x 8 texture of varied texels and
// alphas, clamped, with the tint in the vertex constants.
class SpineProgramsRig {
public:
  SpineProgramsRig(Filter filter, bool blended) : m_rig(kSpineProgramsWidth, kSpineProgramsHeight, 1)
  {
    std::vector<uint32_t> texels(64);
    uint32_t seed = 11;
    for (auto& t : texels) {
      seed = seed * 1664525u + 1013904223u;
      t = seed ^ (seed >> 15);
    }
    m_rig.SetTexture(m_rig.MakeTexture(8, 8, texels));
    m_rig.SetSampler(filter, AddressMode::Clamp, AddressMode::Clamp);
    if (blended)
      m_rig.SetBlend({true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::Zero,
                      WriteAll});
    m_constants = m_rig.device.CreateBuffer({80, Usage::Dynamic, BindConstantBuffer}, nullptr);
    SetTint({1, 1, 1, 1});
    m_rig.context.SetVertexConstantBuffer(0, m_constants);
  }

  void SetTint(const Float4& tint)
  {
    // Row-vector matrix taking pixel coordinates to clip space, then the tint.
    float c[20] = {};
    c[0] = 2.0f / kSpineProgramsWidth;
    c[5] = -2.0f / kSpineProgramsHeight;
    c[10] = 1.0f;
    c[12] = -1.0f;
    c[13] = 1.0f;
    c[15] = 1.0f;
    std::memcpy(c + 16, &tint, sizeof tint);
    MappedSubresource mapped;
    ASSERT_TRUE(m_rig.context.Map(*m_constants, MapMode::WriteDiscard, mapped));
    std::memcpy(mapped.data, c, sizeof c);
    m_rig.context.Unmap(*m_constants);
  }

  // colours: RGBA of each corner.
  std::vector<uint32_t> DrawSpine(const std::string& pixelProgram, float lighten, const uint32_t colours[4])
  {
    UsePrograms("Spine_VS", pixelProgram);
    std::vector<SpineProgramsVertex> vertices;
    for (int i : {0, 1, 2, 2, 3, 0}) {
      const SpineProgramsCorner& k = kSpineProgramsQuad[i];
      const uint32_t c = colours[i];
      vertices.push_back({k.x, k.y, k.u, k.v, uint8_t(Channel(c, 0)), uint8_t(Channel(c, 1)), uint8_t(Channel(c, 2)),
                          uint8_t(Channel(c, 3)), 1, 0, 0, 1, kSpineProgramsOffsetX, kSpineProgramsOffsetY});
    }
    return Drawn(lighten, vertices.data(), sizeof(SpineProgramsVertex));
  }

  std::vector<uint32_t> DrawSimple(const std::string& pixelProgram, const uint32_t colours[4])
  {
    UsePrograms("SimpleGeometry_Tex_VS", pixelProgram);
    std::vector<Vertex> vertices;
    for (int i : {0, 1, 2, 2, 3, 0}) {
      const SpineProgramsCorner& k = kSpineProgramsQuad[i];
      const uint32_t c = colours[i];
      vertices.push_back({k.x + kSpineProgramsOffsetX, k.y + kSpineProgramsOffsetY, 0, uint8_t(Channel(c, 0)),
                          uint8_t(Channel(c, 1)), uint8_t(Channel(c, 2)), uint8_t(Channel(c, 3)), k.u, k.v});
    }
    return Drawn(0, vertices.data(), sizeof(Vertex));
  }

private:
  void UsePrograms(const char* vertexProgram, const std::string& pixelProgram)
  {
    const auto vs = EncodeProgramFile(ProgramStage::Vertex, vertexProgram);
    const auto ps = EncodeProgramFile(ProgramStage::Pixel, pixelProgram);
    const bool spine = std::string(vertexProgram) == "Spine_VS";
    const InputElement spineElements[] = {{"POSITION", 0, Format::R32G32_FLOAT, 0},
                                          {"TEXCOORD", 0, Format::R32G32_FLOAT, 8},
                                          {"COLOR", 0, Format::R8G8B8A8_UNORM, 16},
                                          {"TEXCOORD", 1, Format::R32G32B32A32_FLOAT, 20},
                                          {"TEXCOORD", 2, Format::R32G32_FLOAT, 36}};
    const InputElement simpleElements[] = {{"POS", 0, Format::R32G32B32_FLOAT, 0},
                                           {"COL", 0, Format::R8G8B8A8_UNORM, 12},
                                           {"UV", 0, Format::R32G32_FLOAT, 16}};
    auto vertexShader = m_rig.device.CreateVertexShader(vs.data(), vs.size());
    auto pixelShader = m_rig.device.CreatePixelShader(ps.data(), ps.size());
    auto layout = spine ? m_rig.device.CreateInputLayout(spineElements, 5, vs.data(), vs.size())
                        : m_rig.device.CreateInputLayout(simpleElements, 3, vs.data(), vs.size());
    ASSERT_TRUE(vertexShader && pixelShader && layout) << pixelProgram;
    m_rig.context.SetVertexShader(vertexShader);
    m_rig.context.SetPixelShader(pixelShader);
    m_rig.context.SetInputLayout(layout);
  }

  std::vector<uint32_t> Drawn(float lighten, const void* vertices, uint32_t stride)
  {
    m_rig.SetAlphaReference(lighten); // the float at the start of pixel constant buffer 0
    m_rig.Clear(kSpineProgramsBackground);
    auto buffer = m_rig.device.CreateBuffer({6 * stride, Usage::Immutable, BindVertexBuffer}, vertices);
    m_rig.context.SetVertexBuffer(buffer, stride, 0);
    m_rig.context.SetTopology(Topology::TriangleList);
    m_rig.context.Draw(6, 0);
    const uint32_t* texels = m_rig.target->Texels();
    return {texels, texels + kSpineProgramsWidth * kSpineProgramsHeight};
  }

  Rig m_rig;
  std::shared_ptr<Platform::Gfx::Buffer> m_constants;
};

// The largest difference of one channel between two renders.
int SpineProgramsLargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
  int largest = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int c = 0; c < 4; ++c)
      largest = std::max(largest, std::abs(int(Channel(a[i], c)) - int(Channel(b[i], c))));
  return largest;
}

// Tinting by halves and a quarter keeps the tinted colours exactly the floats
// of bytes (those below), so the Spine programs' fused draws must equal the
// simple textured program's draw of those bytes pixel for pixel, and differ
// from their own float path's where linear filtering rounds differently. The
// kitchen items' programs at their neutral 0 draw the same way.
TEST(GfxSpinePrograms, DrawsAtTheNeutralZeroRunFusedAsTextureTimesTheTintedColour)
{
  SpineProgramsRig rig(Filter::Linear, true);
  const uint32_t colours[4] = {Rgba(200, 90, 240, 204), Rgba(254, 10, 128, 254), Rgba(62, 255, 4, 120),
                               Rgba(140, 0, 252, 250)};
  uint32_t tinted[4];
  for (int i = 0; i < 4; ++i)
    tinted[i] = Rgba(Channel(colours[i], 0) / 2, Channel(colours[i], 1), Channel(colours[i], 2) / 4,
                     Channel(colours[i], 3) / 2);
  const auto fusedReference = rig.DrawSimple("SimpleGeometry_Tex_PS", tinted);
  rig.SetTint({0.5f, 1.0f, 0.25f, 0.5f});
  for (const char* program : {"Spine_PS", "SpineLightenShader_PS"}) {
    const auto drawn = rig.DrawSpine(program, 0.0f, colours);
    EXPECT_EQ(SpineProgramsLargestDifference(drawn, fusedReference), 0) << program;
    EXPECT_GT(SpineProgramsLargestDifference(drawn, rig.DrawSpine(SpineProgramsFloatCopy(program), 0.0f, colours)), 0)
        << program << ": the renders compared are not the fused and the float path's";
  }
  for (const char* program : {"SaturateShader_PS", "LightenShader_PS", "MixShader_PS"}) {
    const auto drawn = rig.DrawSimple(program, tinted);
    EXPECT_EQ(SpineProgramsLargestDifference(drawn, fusedReference), 0) << program;
    EXPECT_GT(SpineProgramsLargestDifference(drawn, rig.DrawSimple(SpineProgramsFloatCopy(program), tinted)), 0)
        << program << ": the renders compared are not the fused and the float path's";
  }
}

// Fused and float paths round the same products, so they differ by at most
// one step per channel; linear filtering's 8-bit weights may add one more.
TEST(GfxSpinePrograms, FusedSpineDrawsKeepToTheFloatPath)
{
  struct Case {
    Filter filter;
    int tolerance;
  };
  for (const Case& c : {Case{Filter::Point, 1}, Case{Filter::Linear, 2}})
    for (const Float4 tint : {Float4{1, 1, 1, 1}, Float4{0.8f, 0.6f, 0.93f, 0.7f}}) {
      SpineProgramsRig rig(c.filter, true);
      rig.SetTint(tint);
      for (const char* program : {"Spine_PS", "SpineLightenShader_PS"}) {
        const auto fused = rig.DrawSpine(program, 0.0f, kSpineProgramsColours);
        const auto reference = rig.DrawSpine(SpineProgramsFloatCopy(program), 0.0f, kSpineProgramsColours);
        EXPECT_LE(SpineProgramsLargestDifference(fused, reference), c.tolerance)
            << program << " filter " << int(c.filter) << " tint " << tint.r;
      }
    }
}

// A hovered customer's draw is lightened as the float path lightens, whatever
// the draws before and after it took: every draw learns its own shape.
TEST(GfxSpinePrograms, LightenedSpineDrawsMoveTowardsWhite)
{
  SpineProgramsRig rig(Filter::Linear, false);
  rig.SetTint({0.9f, 0.7f, 1.0f, 1.0f});
  const auto plain = rig.DrawSpine(SpineProgramsFloatCopy("SpineLightenShader_PS"), 0.0f, kSpineProgramsColours);
  const auto fused = rig.DrawSpine("SpineLightenShader_PS", 0.0f, kSpineProgramsColours);
  const auto lightened = rig.DrawSpine("SpineLightenShader_PS", 0.5f, kSpineProgramsColours);
  EXPECT_EQ(rig.DrawSpine("SpineLightenShader_PS", 0.0f, kSpineProgramsColours), fused);
  int inside = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == kSpineProgramsBackground)
      continue;
    ++inside;
    for (int c = 0; c < 3; ++c) {
      // Half way to white from the unlightened pixel, itself rounded.
      const double expected = Channel(plain[i], c) + (255.0 - Channel(plain[i], c)) * 0.5;
      ASSERT_NEAR(double(Channel(lightened[i], c)), expected, 1.0) << "pixel " << i << " channel " << c;
    }
    ASSERT_EQ(Channel(lightened[i], 3), Channel(plain[i], 3)) << "pixel " << i;
  }
  EXPECT_GT(inside, 300);
}

} // namespace
