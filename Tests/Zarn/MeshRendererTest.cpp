/*
 * Covers the renderer registry and the two renderers that start-up puts in it, from name lookup to
 * drawn pixels. Constructing a CRenderer registers it and destroying it removes its entry, so the
 * registry tests work by object lifetime alone. The drawing tests put a texture in common data and
 * matrices in instance data, apply both to the renderer's program, then draw a quad and read
 * pixels back. Registry, parameters, textures and render state are global, which is why the
 * fixture checks that textures and renderers are gone after each test.
 */
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Zarn/RenderTestSupport.h"

#include "Platform/Gfx/Device.h"
#include "Tools/Image/BmpWriter.h"
#include "ZarN/GlobalParams.h"
#include "ZarN/NamedParams.h"
#include "ZarN/VideoMemory/ZVM_TextureRequests.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZBuffers.h"
#include "ZarN/ZEnvCube.h"
#include "ZarN/ZRenderer.h"
#include "ZarN/ZShaderProgram.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Zarn::Render::CRenderer;
using Zarn::Render::FindRenderer;
using Zarn::Render::SRendererEntry;

// Walks the linked entries in registration order. Keys are stored in upper case, so a renderer
// made as "Other" is listed as "OTHER".
std::vector<std::string> RegisteredKeys()
{
  std::vector<std::string> keys;
  for (SRendererEntry* entry = Zarn::Render::GetFirstRendererEntry(); entry; entry = entry->next)
    keys.push_back(entry->key);
  return keys;
}

// Takes the four bytes in memory order, with an explicit length because a tag has no terminator.
// Shorter tags are padded with spaces, as in "UV  ".
std::string Tag(uint32_t tag) { return std::string(reinterpret_cast<const char*>(&tag), 4); }

TEST(RendererRegistry, DuplicateNamesStayRegisteredAndEachRendererRemovesOnlyItsOwnEntry)
{
  // The registry is shared by the whole process, so a renderer left over from another test would
  // upset the counts below.
  ASSERT_EQ(Zarn::Render::GetRendererCount(), 0);
  {
    CRenderer first("Glass");
    // Held by pointer so that it can be destroyed before the other two.
    auto second = std::make_unique<CRenderer>("GLASS");
    CRenderer other("Other");
    EXPECT_EQ(RegisteredKeys(), (std::vector<std::string>{"GLASS", "GLASS", "OTHER"}));
    // Lookup ignores case, and among equal names the earliest registration wins.
    EXPECT_EQ(FindRenderer("glass")->renderer, &first);
    EXPECT_EQ(FindRenderer("Other")->renderer, &other);
    // A mere prefix of a registered name is no match, and a null name gives null instead of
    // failing.
    EXPECT_EQ(FindRenderer("Glas"), nullptr);
    EXPECT_EQ(FindRenderer(nullptr), nullptr);
    EXPECT_STREQ(first.GetPassName(), "Solids");
    EXPECT_EQ(first.GetPass(), nullptr) << "no render pass exists";

    // Removal has to go by the renderer and not by its name: both entries have the key GLASS, and
    // the one of first must survive.
    second.reset();
    EXPECT_EQ(FindRenderer("GLASS")->renderer, &first);
    EXPECT_EQ(Zarn::Render::GetRendererCount(), 2);
  }
  EXPECT_EQ(Zarn::Render::GetRendererCount(), 0);
  EXPECT_EQ(Zarn::Render::GetFirstRendererEntry(), nullptr);
}

TEST(RendererRegistry, RemovingTheFirstOrLastEntryOfABucketKeepsTheRestFindable)
{
  // Single letters hash to their own code modulo 113: "A" (65) and "\x8E"
  // (-114, i.e. 2^32 - 114, which is 65 modulo 113) share a bucket.
  const std::string twin = "\x8E";
  auto a = std::make_unique<CRenderer>("A");
  auto b = std::make_unique<CRenderer>(twin.c_str());
  // Has the same key as the first renderer because case is ignored, so it stays hidden behind a
  // until a is destroyed.
  auto c = std::make_unique<CRenderer>("a");
  b.reset();
  EXPECT_EQ(FindRenderer("A")->renderer, a.get());
  a.reset();
  EXPECT_EQ(FindRenderer("A")->renderer, c.get());
  // The name given up by b can be registered again and leads to the new renderer.
  auto d = std::make_unique<CRenderer>(twin.c_str());
  EXPECT_EQ(FindRenderer(twin.c_str())->renderer, d.get());
  c.reset();
  EXPECT_EQ(FindRenderer(twin.c_str())->renderer, d.get());
  EXPECT_EQ(FindRenderer("a"), nullptr);
}

TEST(RendererRegistry, NamesLongerThan255CharactersAreRegisteredButNeverFound)
{
  const std::string name(256, 'x');
  CRenderer renderer(name.c_str());
  // An overlong name still takes up an entry, so the count and a walk over the list include a
  // renderer that lookup cannot reach.
  EXPECT_EQ(Zarn::Render::GetRendererCount(), 1);
  EXPECT_EQ(FindRenderer(name.c_str()), nullptr);
  // 255 characters is the longest name that lookup accepts.
  const std::string fits(255, 'x');
  CRenderer fitting(fits.c_str());
  EXPECT_EQ(FindRenderer(fits.c_str())->renderer, &fitting);
}

TEST(RendererRegistry, BaseRendererAnswersWithItsDefaults)
{
  CRenderer renderer("Plain");
  // A plain renderer has no program and makes no data, so code that handles renderers in general
  // must expect -1 and null here.
  EXPECT_EQ(renderer.GetMaxBones(), -1);
  EXPECT_EQ(renderer.CreateCommonData(1), nullptr);
  EXPECT_EQ(renderer.CreateInstanceData(nullptr), nullptr);
  EXPECT_EQ(renderer.GetProgram(), nullptr);
  EXPECT_TRUE(renderer.GetFields().empty());
}

TEST(UnitScaleMatrix, IsTheIdentity)
{
  Zarn::M4 identity;
  identity.SetIdentity();
  // Compares the raw bytes, which is stricter than comparing floats: a -0.0 in place of 0.0 would
  // fail.
  EXPECT_EQ(std::memcmp(&Zarn::Render::GetUnitScaleMatrix(), &identity, sizeof identity), 0);
}

// The engine started on a headless device, with the programs in the content.
class MeshRenderers : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    Zarn::CreateDevice();
    Zarn::Init();
    // Looked up after start-up, which registers both. Before that FindRenderer would return null,
    // and the result is dereferenced unchecked.
    textureOnly = FindRenderer("TextureOnly")->renderer;
    skin = FindRenderer("TextureOnlySkin")->renderer;
  }
  void TearDown() override
  {
    // The tests create their textures in groups 1 and 2. Releasing both should leave none, so the
    // count below catches a texture still held by some other owner.
    Zarn::VideoMemory::ReleaseGroup(1);
    Zarn::VideoMemory::ReleaseGroup(2);
    EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 0);
    RenderTest::TearDown();
    // The registry tests start from an empty registry, so shutting down must take the engine's
    // renderers out again.
    EXPECT_EQ(Zarn::Render::GetRendererCount(), 0);
  }

  // 2 x 2 texels: red, green over blue, white.
  static Zarn::VideoMemory::CTexture* Checker(int group = 1, const char* name = "Checker")
  {
    static const uint8_t kTexels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // The texel array is static, so the pointer passed here stays valid after the function
    // returns.
    auto* data = new Zarn::VideoMemory::CDataRGBA(const_cast<uint8_t*>(kTexels), false, 2, 2, 2, 2, false);
    return Zarn::VideoMemory::CreateTexture(group, name, data);
  }

  // Borrowed from the registry: the tests use these renderers but must not delete them, and they
  // are gone after TearDown.
  CRenderer* textureOnly = nullptr;
  CRenderer* skin = nullptr;
};

TEST_F(MeshRenderers, StartUpRegistersTheSkinnedRendererFirst)
{
  EXPECT_EQ(RegisteredKeys(), (std::vector<std::string>{"TEXTUREONLYSKIN", "TEXTUREONLY"}));
  EXPECT_EQ(FindRenderer("textureonly"), Zarn::Render::GetFirstRendererEntry()->next);
  EXPECT_EQ(textureOnly->GetMaxBones(), 59);
  EXPECT_EQ(skin->GetMaxBones(), 59);
  EXPECT_NE(textureOnly->GetProgram(), nullptr);

  struct SField {
    std::string tag, name;
    int layout, data;
    // Lets whole vectors of fields be compared with a single EXPECT_EQ.
    bool operator==(const SField&) const = default;
  };
  auto fields = [](const CRenderer* renderer) {
    std::vector<SField> out;
    for (const CRenderer::SVertexField& field : renderer->GetFields()) {
      EXPECT_FALSE(field.flag);
      out.push_back({Tag(field.tag), field.name, field.layoutFormat, field.dataFormat});
    }
    return out;
  };
  const std::vector<SField> plain = {{"POS ", "a_Position", 2, 2}, {"UV  ", "a_TexCoord", 1, 1}};
  EXPECT_EQ(fields(textureOnly), plain);
  // The skinned layout is the plain one with bone indices and weights appended, so the first two
  // fields must stay the same in both.
  std::vector<SField> skinned = plain;
  skinned.push_back({"BI8 ", "a_BoneIndex", 4, 15});
  skinned.push_back({"BW8 ", "a_BoneWeight", 5, 16});
  EXPECT_EQ(fields(skin), skinned);

  // The skinned program has the transform in buffer 0 and the bones in 1.
  const auto& buffers = skin->GetProgram()->ConstantBuffers();
  ASSERT_EQ(buffers.size(), 2u);
  // Sizes in bytes: one matrix of 16 floats is 64, and 59 bones of 64 each make 3776, which
  // matches GetMaxBones.
  for (const auto& buffer : buffers)
    EXPECT_EQ(buffer->cpu.size(), buffer->slot == 0 ? 64u : 3776u);
}

TEST_F(MeshRenderers, StartUpMakesTheEnvironmentCubeAndTheClearPassIndices)
{
  const Zarn::Render::SEnvCube& cube = Zarn::Render::g_EnvCube;
  ASSERT_NE(cube.program, nullptr);
  EXPECT_EQ(cube.vertices.elementSize, 12);
  // One vertex per corner, each of three floats, which gives the 12 bytes.
  EXPECT_EQ(cube.vertices.count, 8);
  EXPECT_EQ(cube.indices.elementSize, 2);
  // Six faces of two triangles with three indices each: 6 * 2 * 3 = 36.
  EXPECT_EQ(cube.indices.count, 36);
  EXPECT_EQ(cube.geometry.indexFormat, Platform::Gfx::Format::R16_UINT);
  // The geometry points at the layout inside the same struct, so a copy of the cube would still
  // refer to the original's layout.
  EXPECT_EQ(cube.geometry.layout, &cube.layout);
  EXPECT_NE(cube.layout.layout, nullptr);
  // One quad as two triangles.
  EXPECT_EQ(Zarn::Render::g_ClearEnvPass.quadIndices.count, 6);
  EXPECT_NE(Zarn::Render::g_ClearEnvPass.quadIndices.buffer, nullptr);
}

TEST_F(MeshRenderers, ClearPassChecksTheTypesOfItsGlobalParameters)
{
  // Start-up has already filled the list, so it is emptied to let a parameter of the wrong type
  // take the name.
  Zarn::g_GlobalParams.Clear();
  Zarn::g_GlobalParams.CreateParam(Zarn::paramtype_V4, "Zarn_ViewDnRt");
  SR_EXPECT_FATAL(Zarn::Render::InitClearEnvPass(),
                  "Parameter \"Zarn_ViewDnRt\" has type paramtype_V4 instead of requested paramtype_V3");
  Zarn::g_GlobalParams.Clear();
  Zarn::Render::InitClearEnvPass(); // missing names are skipped
}

TEST_F(MeshRenderers, CommonDataFlagsChooseFilteringAndWrapping)
{
  Zarn::VideoMemory::CTexture* texture = Checker();
  CRenderer::CCommonData* data = textureOnly->CreateCommonData(1);
  Zarn::CShaderProgram* program = textureOnly->GetProgram();
  program->Bind(false);

  // The flags 0x0E set the bits 2, 4 and 8. They turn filtering on and give address mode 0 on both
  // axes, while flags of 0 below give no filtering and mode 2.
  textureOnly->SetTexture(data, "smpDiffuse", texture, 0x0E);
  textureOnly->ApplyCommonData(data);
  // The sampler state is read after Upload, once the applied data has reached the device state.
  program->Upload();
  EXPECT_TRUE(Zarn::g_CurrentSampler.filtered);
  EXPECT_EQ(Zarn::g_CurrentSampler.addressU, 0);
  EXPECT_EQ(Zarn::g_CurrentSampler.addressV, 0);

  textureOnly->SetTexture(data, "smpDiffuse", texture, 0);
  textureOnly->ApplyCommonData(data);
  program->Upload();
  EXPECT_FALSE(Zarn::g_CurrentSampler.filtered);
  EXPECT_EQ(Zarn::g_CurrentSampler.addressU, 2);
  EXPECT_EQ(Zarn::g_CurrentSampler.addressV, 2);

  // Names compare case-sensitively: the flags stay 0.
  textureOnly->SetTexture(data, "SMPDIFFUSE", texture, 0x0E);
  textureOnly->ApplyCommonData(data);
  program->Upload();
  EXPECT_FALSE(Zarn::g_CurrentSampler.filtered);
  textureOnly->DestroyCommonData(data);
  // The one owner left is the group that Checker created the texture in, so the texture lives on
  // until TearDown releases that group.
  EXPECT_EQ(texture->owners.size(), 1u) << "a texture set by pointer is not the data's";
}

TEST_F(MeshRenderers, SkinnedPaletteTakesTheIndexedBonesOrTheIdentity)
{
  std::vector<Zarn::M4> bones(4);
  // Bone i scales x by i + 1, so m[0][0] alone tells which bone a matrix came from: 1 for bone 0,
  // 4 for bone 3.
  for (int i = 0; i < 4; ++i)
    Zarn::ScaleM4(bones[size_t(i)], float(i + 1), 1.0f, 1.0f);
  Zarn::CNamedParamM4Arr boneParam("mxBone", 0);
  // The parameter holds a pointer to the matrices, so the vector must outlive its use and must not
  // grow meanwhile.
  boneParam.value = bones.data();
  boneParam.count = 4;
  Zarn::CNamedParamM4 transform("mxWVP", 0);
  transform.value.SetIdentity();

  CRenderer::CInstanceData* data = skin->CreateInstanceData(nullptr);
  skin->SetMatrixParam(data, "mxWVP", &transform);
  skin->SetBoneParam(data, "mxBone", &boneParam);
  skin->ApplyInstanceData(data);
  // Each entry names the bone for one palette slot: slot 0 takes bone 3 (scale 4) and slot 1 takes
  // bone 0 (scale 1).
  const int32_t indices[2] = {3, 0};
  skin->SetBonePalette(data, indices, 2);

  const Zarn::CShaderProgram::SConstantBuffer* boneBuffer = nullptr;
  for (const auto& buffer : skin->GetProgram()->ConstantBuffers())
    if (buffer->slot == 1)
      boneBuffer = buffer.get();
  ASSERT_NE(boneBuffer, nullptr);
  auto matrix = [&](int i) {
    Zarn::M4 m;
    // Copied out because the buffer is plain bytes. The matrices lie 64 bytes apart, so slot 1
    // starts at byte 64.
    std::memcpy(&m, boneBuffer->cpu.data() + 64 * i, 64);
    return m.m[0][0];
  };
  EXPECT_EQ(matrix(0), 4.0f);
  EXPECT_EQ(matrix(1), 1.0f);
  // The palette was written to the CPU copy and still waits for its upload.
  EXPECT_TRUE(boneBuffer->dirty);

  // With a count of 0 the first slot is still written, with the identity, so vertices bound to
  // bone 0 are not moved by an old matrix.
  skin->SetBonePalette(data, indices, 0);
  EXPECT_EQ(std::memcmp(boneBuffer->cpu.data(), &Zarn::Render::GetUnitScaleMatrix(), 64), 0);
  skin->DestroyInstanceData(data);
}

TEST_F(MeshRenderers, InstanceDataWithoutItsMatrixIsFatal)
{
  CRenderer::CInstanceData* data = textureOnly->CreateInstanceData(nullptr);
  Zarn::CNamedParamM4 transform("mxWorld", 0);
  textureOnly->SetMatrixParam(data, "mxWorld", &transform); // only "mxWVP" counts
  // Setting an unknown name passes silently. The missing matrix is reported when the data is
  // applied.
  SR_EXPECT_FATAL(textureOnly->ApplyInstanceData(data), "TextureOnly: no \"mxWVP\" parameter set");
  textureOnly->DestroyInstanceData(data);
}

// Draws a quad over clip space [-extent, extent] with texture coordinates
// 0..1, through the renderer's program and the given vertex bytes.
struct SMeshVertex {
  // The member order fixes the byte offsets that DrawQuad passes on: position at 0, texture
  // coordinates at 12, bones at 20, weights at 24, 28 bytes in all.
  float x, y, z, u, v;
  uint8_t bones[4];
  uint8_t weights[4];
};

// Expects a begun frame and the renderer's common and instance data already applied, since it sets
// up just the geometry and render state.
void DrawQuad(CRenderer* renderer, bool skinned)
{
  // Corners run from the top left by way of the top right. Each vertex puts its whole weight, 255,
  // on palette slot 0.
  const SMeshVertex vertices[4] = {
      {-1, 1, 0, 0, 0, {0, 0, 0, 0}, {255, 0, 0, 0}},
      {1, 1, 0, 1, 0, {0, 0, 0, 0}, {255, 0, 0, 0}},
      {1, -1, 0, 1, 1, {0, 0, 0, 0}, {255, 0, 0, 0}},
      {-1, -1, 0, 0, 1, {0, 0, 0, 0}, {255, 0, 0, 0}},
  };
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  Zarn::CShaderProgram* program = renderer->GetProgram();
  std::vector<Zarn::CShaderProgram::SVertexField> fields = {{"a_Position", 2, 0, false}, {"a_TexCoord", 1, 12, false}};
  if (skinned) {
    fields.push_back({"a_BoneIndex", 4, 20, false});
    fields.push_back({"a_BoneWeight", 5, 24, false});
  }
  // Both cases use the full vertex as stride. Without skinning the last 8 bytes of each vertex are
  // skipped.
  const Zarn::CShaderProgram::SVertexLayout layout =
      program->CreateVertexLayout(sizeof(SMeshVertex), fields.data(), int(fields.size()));
  auto vertexBuffer =
      Zarn::CreateBuffer(Platform::Gfx::BindVertexBuffer, Platform::Gfx::Usage::Immutable, vertices, sizeof vertices);
  auto indexBuffer =
      Zarn::CreateBuffer(Platform::Gfx::BindIndexBuffer, Platform::Gfx::Usage::Immutable, indices, sizeof indices);
  // With these off, neither depth nor winding can drop a triangle, and a pixel gets the texel's
  // exact colour instead of a blend.
  Zarn::Render::g_RenderState.depthTest = false;
  Zarn::Render::g_RenderState.cullMode = 0;
  Zarn::Render::g_RenderState.blendEnabled = false;
  program->Bind(true);
  program->DrawBuffers(Zarn::prim_TriangleList, layout, vertexBuffer, sizeof(SMeshVertex), indexBuffer,
                       Platform::Gfx::Format::R16_UINT, 6);
}

TEST_F(MeshRenderers, TexturedMeshDrawsItsTexelsThroughTheTransform)
{
  CRenderer::CCommonData* material = textureOnly->CreateCommonData(1);
  // Flags of 0 turn filtering off, so the pixels below can be compared with exact texel colours.
  textureOnly->SetTexture(material, "smpDiffuse", Checker(), 0);
  Zarn::CNamedParamM4 transform("mxWVP", 0);
  transform.value.SetIdentity();
  CRenderer::CInstanceData* object = textureOnly->CreateInstanceData(nullptr);
  textureOnly->SetMatrixParam(object, "mxWVP", &transform);

  ASSERT_TRUE(Zarn::Render::BeginFrame());
  Zarn::Render::ClearRenderTarget();
  textureOnly->ApplyCommonData(material);
  textureOnly->ApplyInstanceData(object);
  DrawQuad(textureOnly, false);
  // Four texels cover 64 x 64 pixels, 32 x 32 each, so 16 and 48 are the middles of the quarters.
  // Rows count downwards, which puts blue at (16, 48).
  EXPECT_EQ(Pixel(16, 16), Rgba(255, 0, 0, 255));
  EXPECT_EQ(Pixel(48, 16), Rgba(0, 255, 0, 255));
  EXPECT_EQ(Pixel(16, 48), Rgba(0, 0, 255, 255));
  EXPECT_EQ(Pixel(48, 48), Rgba(255, 255, 255, 255));
  Zarn::Render::EndFrame();
  textureOnly->DestroyInstanceData(object);
  textureOnly->DestroyCommonData(material);
}

TEST_F(MeshRenderers, SkinnedMeshMovesWithItsPaletteBone)
{
  CRenderer::CCommonData* material = skin->CreateCommonData(1);
  skin->SetTexture(material, "smpDiffuse", Checker(), 0);
  Zarn::CNamedParamM4 transform("mxWVP", 0);
  transform.value.SetIdentity();
  std::vector<Zarn::M4> bones(3);
  bones[0].SetIdentity();
  bones[1].SetIdentity();
  Zarn::ScaleM4(bones[2], 0.5f, 0.5f, 1.0f); // the quad shrinks to the middle
  Zarn::CNamedParamM4Arr boneParam("mxBone", 0);
  boneParam.value = bones.data();
  boneParam.count = 3;
  CRenderer::CInstanceData* object = skin->CreateInstanceData(nullptr);
  skin->SetMatrixParam(object, "mxWVP", &transform);
  skin->SetBoneParam(object, "mxBone", &boneParam);

  ASSERT_TRUE(Zarn::Render::BeginFrame());
  Zarn::Render::ClearRenderTarget();
  skin->ApplyCommonData(material);
  skin->ApplyInstanceData(object);
  const int32_t palette[1] = {2}; // the vertices' bone 0 is the skeleton's bone 2
  skin->SetBonePalette(object, palette, 1);
  DrawQuad(skin, true);
  // At half size the quad covers pixels 16 to 47. Without the palette it would use bone 0, the
  // identity, and this pixel would be red.
  EXPECT_EQ(Pixel(4, 4), Rgba(0, 0, 0, 255)) << "outside the shrunk quad";
  EXPECT_EQ(Pixel(60, 60), Rgba(0, 0, 0, 255));
  // Inside the shrunk quad red covers 16 to 31 and white 32 to 47 on both axes, so 24 and 40 are
  // the middles of those quarters.
  EXPECT_EQ(Pixel(24, 24), Rgba(255, 0, 0, 255));
  EXPECT_EQ(Pixel(40, 40), Rgba(255, 255, 255, 255));
  Zarn::Render::EndFrame();
  skin->DestroyInstanceData(object);
  skin->DestroyCommonData(material);
}

TEST_F(MeshRenderers, TextureFilesAreSharedByNameAcrossGroups)
{
  ScopedDiskVolume disk;
  const std::string dir = MakeTestDir("MeshRenderersTextureFiles");
  Tools::SImage image(2, 2);
  for (size_t i = 0; i < image.rgba.size(); ++i)
    image.rgba[i] = 200;
  std::string error;
  ASSERT_TRUE(Tools::WriteFileBytes(dir + "/Crate.bmp", Tools::MakeBmp(image, 32), error)) << error;
  const std::string file = dir + "/Crate.bmp";

  CRenderer::CCommonData* first = textureOnly->CreateCommonData(1);
  CRenderer::CCommonData* second = textureOnly->CreateCommonData(2);
  textureOnly->SetTextureFile(first, "smpDiffuse", file.c_str(), 0);
  // Loading the same file for group 2 finds the existing texture by its key and adds an owner to
  // it.
  textureOnly->SetTextureFile(second, "smpDiffuse", file.c_str(), 0);
  char key[256];
  Zarn::VideoMemory::CTexture* texture =
      Zarn::VideoMemory::FindTexture(Zarn::VideoMemory::MakeTextureKey(key, 7, file.c_str()));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 1);
  EXPECT_EQ(texture->owners, (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(texture->flags & Zarn::VideoMemory::kTextureMipmaps) << "mesh textures are mipmapped";

  // Data that loaded its texture releases it with its group.
  textureOnly->DestroyCommonData(first);
  EXPECT_EQ(texture->owners, (std::vector<int32_t>{2}));
  // The last owner goes here, and the texture with it.
  textureOnly->DestroyCommonData(second);
  EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 0);

  SR_EXPECT_FATAL(Zarn::VideoMemory::LoadTexture(1, "Crate.xyz"), "Unsupported file extension");
}

TEST(TextureKey, IsTheFileNameAfterIdCutTo255Characters)
{
  char key[256];
  EXPECT_STREQ(Zarn::VideoMemory::MakeTextureKey(key, 3, "Props\\Crate.mpt"), "ID$Props\\Crate.mpt");
  const std::string longName(300, 'n');
  // The prefix ID$ counts towards the limit, so 252 characters of the name remain and, with the
  // terminator, fill the 256-byte buffer. Longer names that agree in those 252 characters get the
  // same key.
  EXPECT_EQ(std::strlen(Zarn::VideoMemory::MakeTextureKey(key, 3, longName.c_str())), 255u);
}

} // namespace
