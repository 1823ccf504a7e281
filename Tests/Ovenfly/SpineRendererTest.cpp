/*
 * Checks the game's Spine renderer from the geometry it builds up to the pixels on a headless
 * screen. The fixture writes shaders, atlas pages and a skeleton to disk, loads them through a
 * resource manager and installs the game's rendering, which supplies the shader interfaces that
 * the Spine shaders wait for. Some tests call BuildGeometry and read batches, vertices and
 * indices; others call RenderObject and read the screen back. The framework's own renderer serves
 * as the reference picture, and a customer's lighten value is followed through the renderer
 * attached to its Spine object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulResourceShader.h"
#include "Framework/Core/Render/ulSceneManager.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Framework/Resources/Spine/ulSpineShaderRenderer.h"
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/Slot.h"
#include "Src/Dialogs/Kit/ovRestaurantUIParts.h"
#include "Src/Dialogs/Kit/ovSpineRenderer.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovSharedRenderers.h"
#include "Tests/Framework/SpineTestSupport.h"
#include "Tests/Zarn/RenderTestSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Layout::CSpineAnimObject;

// Bones root, arm (turned and stretched) and hand. Draw order: body (p1),
// badge (p2, orange), cloth (p1, unweighted mesh), skin (p1, mesh whose
// vertices hang half on arm and half on hand).
const char* kSkeleton = R"json({
  "skeleton": { "spine": "3.8.99" },
  "bones": [ { "name": "root" },
             { "name": "arm", "parent": "root", "x": 110, "y": 20, "rotation": 30, "scaleX": 1.5 },
             { "name": "hand", "parent": "arm", "x": 60, "rotation": -50 } ],
  "slots": [
    { "name": "body", "bone": "root", "attachment": "a" },
    { "name": "badge", "bone": "arm", "color": "ff8000ff", "attachment": "d" },
    { "name": "cloth", "bone": "root", "attachment": "m" },
    { "name": "skin", "bone": "arm", "attachment": "w" },
    { "name": "big1", "bone": "root" },
    { "name": "big2", "bone": "root" }
  ],
  "skins": [ { "name": "default", "attachments": {
    "body": { "a": { "x": -90, "y": 30, "rotation": 12, "width": 230, "height": 170 } },
    "badge": { "d": { "width": 110, "height": 90 } },
    "cloth": { "m": { "type": "mesh", "path": "a", "uvs": [0,1, 1,1, 1,0, 0,0], "triangles": [0,1,2, 2,3,0],
                      "vertices": [-170,-190, -20,-175, -35,-40, -185,-55], "hull": 4 } },
    "skin": { "w": { "type": "mesh", "path": "a", "uvs": [0,1, 1,1, 0.5,0], "triangles": [0,1,2],
                     "vertices": [2, 1, 10, -40, 0.5, 2, 10, -40, 0.5,
                                  2, 1, 90, -30, 0.5, 2, 90, -30, 0.5,
                                  2, 1, 50, 60, 0.5, 2, 50, 60, 0.5], "hull": 3 } },
    "big1": { "big": BIG },
    "big2": { "big": BIG }
  } } ]
})json";

// Two pages give two textures, which is what forces the renderer to split batches. Both regions
// fill their page completely, so texture coordinates from 0 to 1 cover the whole page.
const char* kAtlas = R"(
p1.bmp
size: 16,16
format: RGBA8888
filter: Linear,Linear
repeat: none
a
  rotate: false
  xy: 0, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1

p2.bmp
size: 8,8
format: RGBA8888
filter: Linear,Linear
repeat: none
d
  rotate: false
  xy: 0, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
)";

// Writes a page of one flat colour, so a filtered sample inside it is still that colour and
// expected pixels can be worked out by hand. A failed ASSERT returns from this helper only: SetUp
// carries on, but the failure is fatal to the test and its body is not run.
void WritePage(const std::string& path, int size, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
  Tools::SImage image(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint8_t* texel = image.At(x, y);
      texel[0] = r;
      texel[1] = g;
      texel[2] = b;
      texel[3] = a;
    }
  std::string error;
  ASSERT_TRUE(Tools::WriteFileBytes(path, Tools::MakeBmp(image, 32), error)) << error;
}

// Puts the text of a large mesh in place of the BIG marks, since the skeleton is not valid json
// before that. The search is case-sensitive, so the "big" names are left alone. It starts from the
// beginning after each replacement and ends because the inserted mesh holds no such mark. The
// slots big1 and big2 name no attachment in the setup pose, so the meshes are drawn only after a
// call to Show.
std::string SkeletonText()
{
  std::string text = kSkeleton;
  const std::string big = SpineTest::BigMesh(2000);
  for (size_t at = text.find("BIG"); at != std::string::npos; at = text.find("BIG"))
    text.replace(at, 3, big);
  return text;
}

// The skeleton as a Spine object, the simple shader and "SpineShader" in the
// resident group, loaded before the game installs its Spine rendering, as
// the program starts.
class SpineRendering : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    StartFrame();
    // The skeleton's parts overlap and are told apart by draw order alone, so depth testing is off
    // and blending is on.
    Zarn::Render::g_RenderState.depthTest = false;
    Zarn::Render::g_RenderState.blendEnabled = true;
    const std::string dir = ContentDir();
    std::string error;
    std::filesystem::create_directories(dir + "/System/Shaders");
    ASSERT_TRUE(Tools::WriteBuiltinProgramFiles(dir + "/System/Shaders", error)) << error;
    SpineTest::WriteText(dir + "/System/Shaders/Simple.shcfg",
                         "<Shader><VertexShader Path='Shader_Simple_VS.cso'/><PixelShader Path='Shader_Simple_PS.cso'/>"
                         "<ShaderInterface ClassName='VS_mat_PS_tex'/></Shader>");
    SpineTest::WriteText(dir + "/System/Shaders/Spine.shcfg",
                         "<Shader><VertexShader Path='Spine_VS.cso'/><PixelShader Path='Spine_PS.cso'/>"
                         "<ShaderInterface ClassName='Spine'/></Shader>");
    // Shares the vertex program with "SpineShader" but has its own pixel program and interface
    // name, so it too cannot load until that interface is registered.
    SpineTest::WriteText(dir + "/System/Shaders/SpineLighten.shcfg",
                         "<Shader><VertexShader Path='Spine_VS.cso'/><PixelShader Path='SpineLightenShader_PS.cso'/>"
                         "<ShaderInterface ClassName='Spine_PS_f'/></Shader>");
    SpineTest::WriteText(dir + "/System.res", "<Resources><Directory Path='System' ExplicitDir='False'>"
                                              "<Shader Name='Shader:System.Shaders.Simple' FileName='Simple'/>"
                                              "<Shader Name='SpineShader' FileName='Spine'/>"
                                              "<Shader Name='SpineLightenShader' FileName='SpineLighten'/>"
                                              "</Directory></Resources>");
    SpineTest::WriteText(dir + "/hero.json", SkeletonText());
    SpineTest::WriteText(dir + "/hero.atlas", kAtlas);
    WritePage(dir + "/p1.bmp", 16, 200, 100, 50, 255);
    WritePage(dir + "/p2.bmp", 8, 40, 160, 240, 200);
    SpineTest::WriteText(dir + "/hero.xml", "<S><UseAtlas>True</UseAtlas></S>");
    SpineTest::WriteText(dir + "/Spines.res", "<R><SpineAnim Name='SpineAnim:Hero' FileName='hero'/></R>");

    manager = std::make_unique<Ulmara::CResourceManager>();
    // Code under test may ask for the global instance, so it is set before anything loads.
    // TearDown takes it back before the manager is destroyed, which would otherwise leave a
    // dangling pointer.
    Ulmara::CResourceManager::SetInstance(manager.get());
    auto* shaders = new Ulmara::CResourceShader::CLoader();
    // Only the simple shader's interface is registered here. "Spine" and "Spine_PS_f" are left out
    // on purpose, which gives the refusal checked below and lets the test see that the game's
    // installation causes the later load.
    shaders->RegisterInterface("VS_mat_PS_tex",
                               new Ulmara::ShaderInterface_VS_mat_PS_tex(new Ulmara::TexturedVertexConfig()));
    manager->AddLoader(shaders);
    manager->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    manager->AddResourceList("System.res", "System");
    manager->RequestGroup("System");
    manager->LoadRequested();
    // This list belongs to no group, so LoadRequested does not cover it and the skeleton is loaded
    // by hand further down.
    manager->AddResourceList("Spines.res", nullptr);
    ASSERT_FALSE(manager->FindResource("SpineShader")->IsLoaded()) << "refused until the game names its interface";
    InstallSpineRendering(*manager);
    // Borrowed from the shared renderers; the pointer is good until ClearSharedRenderers in
    // TearDown.
    renderer = dynamic_cast<SpineRenderer*>(FindSharedRenderer("Spine"));
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->GetDefaultProgram(), nullptr) << "loaded again once the interface exists";

    auto* resource = manager->FindResource("SpineAnim:Hero");
    resource->BeginLoad();
    resource->EndLoad();
    ASSERT_TRUE(resource->IsLoaded());
    object = std::make_unique<CSpineAnimObject>(nullptr);
    object->m_pAsset->SetValue(resource);
    object->Update();
    ASSERT_NE(Animation(), nullptr);
    // The geometry tests call BuildGeometry without updating the animation themselves, so it is
    // updated once here. A step of zero moves no time on.
    Animation()->Update(0.0f);
  }
  // Runs against the order of SetUp: the object goes before the renderers and the manager whose
  // resource it shows. After a test that released the object, the first reset does nothing.
  void TearDown() override
  {
    object.reset();
    ClearSharedRenderers();
    Ulmara::CResourceManager::SetInstance(nullptr);
    manager.reset();
    RenderTest::TearDown();
  }

  // These helpers dereference the object without a check. SetUp has asserted that the animation
  // exists, but a test that releases the object must not call them afterwards.
  Ulmara::CSpineAnimation* Animation() const { return object->GetAnimation(); }
  Platform::Spine::Skeleton& Skeleton() const { return *Animation()->GetSkeleton(); }
  void Show(const char* slot, const char* attachment) { Animation()->GetSkeleton()->SetAttachment(slot, attachment); }

  // Reads the screen row by row, so entry i is the pixel (i % width, i / width). The picture
  // comparisons and their messages rely on this order.
  static std::vector<uint32_t> Screen()
  {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < Zarn::g_Device.backBufferHeight; ++y)
      for (int x = 0; x < Zarn::g_Device.backBufferWidth; ++x)
        pixels.push_back(Pixel(x, y));
    return pixels;
  }

  std::unique_ptr<Ulmara::CResourceManager> manager;
  SpineRenderer* renderer = nullptr;
  std::unique_ptr<CSpineAnimObject> object;
};

// The third batch may not be merged into the first although both use p1: the cloth and the skin
// would then be drawn before the badge and end up beneath it.
TEST_F(SpineRendering, OneBatchPerTextureChangeInDrawOrder)
{
  renderer->BuildGeometry(Skeleton());
  const std::vector<SSpineBatch>& batches = renderer->GetBatches();
  ASSERT_EQ(batches.size(), 3u) << "p1, p2, then p1 again: a batch per change, not per page";
  EXPECT_EQ(batches[0].texture, batches[2].texture);
  EXPECT_NE(batches[0].texture, batches[1].texture);
  struct SExpected {
    int firstVertex, vertexCount, firstIndex, indexCount;
  };
  // The body and the badge are quads of 4 vertices and 6 indices. The cloth adds another 4 and 6
  // and the skin 3 and 3, so the last batch holds 7 and 9 and starts after 4 + 4 = 8 vertices and
  // 6 + 6 = 12 indices.
  const SExpected expected[3] = {{0, 4, 0, 6}, {4, 4, 6, 6}, {8, 7, 12, 9}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(batches[i].firstVertex, expected[i].firstVertex) << i;
    EXPECT_EQ(batches[i].vertexCount, expected[i].vertexCount) << i;
    EXPECT_EQ(batches[i].firstIndex, expected[i].firstIndex) << i;
    EXPECT_EQ(batches[i].indexCount, expected[i].indexCount) << i;
  }
  const std::vector<uint16_t>& indices = renderer->GetIndices();
  EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 6, indices.begin() + 12), (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}))
      << "the second batch counts from its own first vertex";
  // The batch starts at index 12 and the cloth takes 6, so the skin's triangle is at 18. Its
  // numbers begin at 4 because the cloth's four vertices come first in the batch.
  EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 18, indices.begin() + 21), (std::vector<uint16_t>{4, 5, 6}))
      << "the skin mesh follows the cloth mesh in its batch";
}

// Vertices come in two forms that one vertex program can handle. Quads and unweighted meshes keep
// local positions and carry their bone's matrix, while weighted meshes are blended to world
// positions beforehand and carry the identity matrix.
TEST_F(SpineRendering, VerticesCarryBoneSpaceSlotColourOrTheWeightedResult)
{
  renderer->BuildGeometry(Skeleton());
  const std::vector<SSpineShaderVertex>& vertices = renderer->GetVertices();
  const Platform::Spine::Bone& arm = *Animation()->FindBone("arm");
  const Platform::Spine::Bone& hand = *Animation()->FindBone("hand");

  // Vertex 4 is the badge's first corner, after the four of the body. The matrix is compared
  // exactly because it is copied from the bone, not computed again. The badge is 110 wide, so the
  // corner lies at -55 and shows neither the arm's turn nor its stretch of 1.5.
  const SSpineShaderVertex& badge = vertices[4];
  EXPECT_EQ((std::vector<float>{badge.boneA, badge.boneB, badge.boneC, badge.boneD, badge.worldX, badge.worldY}),
            (std::vector<float>{arm.a, arm.b, arm.c, arm.d, arm.worldX, arm.worldY}));
  EXPECT_NEAR(badge.x, -55.0f, 1e-4f) << "corner offsets stay in the bone's space";

  Skeleton().FindSlot("badge")->color = {1.0f, 0.5f, 0.0f, 1.0f};
  // The reference to the vector outlasts the rebuild and shows the new contents. Elements are
  // looked up again, since a reference to one, such as badge, would dangle if the vector had to
  // grow. The green channel is the telling one: 0.5 * 255 = 127.5 becomes 127, not 128.
  renderer->BuildGeometry(Skeleton());
  EXPECT_EQ((std::vector<int>{vertices[4].r, vertices[4].g, vertices[4].b, vertices[4].a}),
            (std::vector<int>{255, 127, 0, 255}))
      << "channels times 255, truncated";

  const SSpineShaderVertex& cloth = vertices[8];
  EXPECT_FLOAT_EQ(cloth.x, -170.0f);
  EXPECT_FLOAT_EQ(cloth.y, -190.0f);

  // Skin vertex 0: (10, -40) on both bones, weight 0.5 each.
  float ax, ay, hx, hy;
  arm.LocalToWorld(10.0f, -40.0f, ax, ay);
  hand.LocalToWorld(10.0f, -40.0f, hx, hy);
  // The skin begins at 8 + 4 = 12, after the cloth. With two weights of 0.5 the blended position
  // is the plain mean of the two world positions. The identity matrix keeps the vertex program
  // from transforming it a second time.
  const SSpineShaderVertex& skin = vertices[12];
  EXPECT_NEAR(skin.x, (ax + hx) / 2, 1e-3f);
  EXPECT_NEAR(skin.y, (ay + hy) / 2, 1e-3f);
  EXPECT_EQ((std::vector<float>{skin.boneA, skin.boneB, skin.boneC, skin.boneD, skin.worldX, skin.worldY}),
            (std::vector<float>{1, 0, 0, 1, 0, 0}));
}

struct SScreen {
  int width, height;
};

// Takes the whole fixture over and adds only the screen size as a parameter, so the picture
// comparison runs on a square and on a wide screen.
class SpineRenderingOnScreen : public SpineRendering, public ::testing::WithParamInterface<SScreen> {
protected:
  // The size has to be set first, because the base SetUp starts the frame with it.
  void SetUp() override
  {
    windowWidth = float(GetParam().width);
    windowHeight = float(GetParam().height);
    SpineRendering::SetUp();
  }
};

// Draws one skeleton twice on the same target, with a read and a clear in between, and compares
// the pictures channel by channel, alpha included. A difference of 1 is allowed for rounding.
TEST_P(SpineRenderingOnScreen, DrawsAsTheFrameworkDrawsTheSameSkeleton)
{
  // The scene's matrices as the program sets them before its layouts draw.
  Ulmara::CSceneManager scene;
  scene.ApplyMatrices();
  Ulmara::SetSpineRenderer(&Ulmara::CSpineShaderRenderer::Instance());
  Animation()->Render();
  Ulmara::SetSpineRenderer(nullptr);
  const std::vector<uint32_t> framework = Screen();
  Zarn::Render::ClearRenderTarget();
  renderer->RenderObject(object.get(), 0);
  const std::vector<uint32_t> ours = Screen();

  const int width = GetParam().width;
  int drawn = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    // Pixel 0 stands for the background. Counting the pixels that differ from it guards against a
    // false pass, as two blank screens would also match.
    drawn += framework[i] != framework[0] ? 1 : 0;
    for (int shift = 0; shift < 32; shift += 8)
      ASSERT_NEAR(int(ours[i] >> shift & 255), int(framework[i] >> shift & 255), 1)
          << "pixel " << i % width << ", " << i / width << std::hex << ": " << ours[i] << " vs " << framework[i];
  }
  EXPECT_GT(drawn, 300);
}

// The generator builds names such as "64x64", because GoogleTest accepts only letters, digits and
// underscores in them.
INSTANTIATE_TEST_SUITE_P(SquareAndWide, SpineRenderingOnScreen, ::testing::Values(SScreen{64, 64}, SScreen{128, 72}),
                         [](const ::testing::TestParamInfo<SScreen>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The object asks for a shader whose interface is not a SpineShaderInterface, so the renderer has
// to use its default program and pass the skeleton colour there.
TEST_F(SpineRendering, SkeletonColourReachesTheShaderAndForeignShadersFallBack)
{
  object->SetShader(manager->FindResource("Shader:System.Shaders.Simple"));
  Skeleton().color = {0.5f, 0.25f, 1.0f, 1.0f};
  renderer->RenderObject(object.get(), 0);
  auto* shader = dynamic_cast<SpineShaderInterface*>(renderer->GetDefaultProgram()->shaderInterface);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ((std::vector<float>{shader->m_color[0], shader->m_color[1], shader->m_color[2], shader->m_color[3]}),
            (std::vector<float>{0.5f, 0.25f, 1.0f, 1.0f}));
  EXPECT_NE(shader->m_pTexture, nullptr) << "drawn with \"SpineShader\"";
  // The body's page (200, 100, 50) under the skeleton colour.
  const uint32_t centre = Pixel(20, 32);
  // Red is in the lowest byte. The page colour is multiplied by the skeleton colour: 200 * 0.5 =
  // 100, 100 * 0.25 = 25 and 50 * 1 = 50.
  EXPECT_NEAR(int(centre & 255), 100, 1);
  EXPECT_NEAR(int(centre >> 8 & 255), 25, 1);
  EXPECT_NEAR(int(centre >> 16 & 255), 50, 1);
}

// The two large meshes use page p1 like the cloth and the skin, so they join the third batch
// instead of opening new ones. Each adds 2000 vertices and 1998 triangles.
TEST_F(SpineRendering, LargeSkeletonsGrowTheBuffersForLaterDraws)
{
  Show("big1", "big");
  Show("big2", "big");
  renderer->RenderObject(object.get(), 0);
  const std::vector<SSpineBatch>& batches = renderer->GetBatches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[2].vertexCount, 7 + 4000);
  EXPECT_EQ(batches[2].indexCount, 9 + 2 * 1998 * 3);
  // These are the sizes of the buffers, which may exceed what a draw uses, hence the checks for at
  // least 8 + 4007 = 4015 vertices and 12 + 11997 = 12009 indices. The counts in use are in the
  // batches.
  const size_t vertices = renderer->GetVertices().size(), indices = renderer->GetIndices().size();
  EXPECT_GE(vertices, size_t(8 + 7 + 4000));
  EXPECT_GE(indices, size_t(12 + 9 + 2 * 1998 * 3));

  Show("big2", "");
  renderer->RenderObject(object.get(), 0);
  EXPECT_EQ(renderer->GetVertices().size(), vertices) << "kept";
  EXPECT_EQ(renderer->GetIndices().size(), indices);
}

TEST_F(SpineRendering, ACustomerDrawsNearerToWhiteByItsLighten)
{
  // Taken before the first draw, as the picture that the hidden customer must leave at the end.
  const std::vector<uint32_t> blank = Screen();
  renderer->RenderObject(object.get(), 0);
  const std::vector<uint32_t> plain = Screen();
  // Ownership leaves the fixture here, so its TearDown does not delete the object as well. From
  // now on the test uses spine instead of the fixture's helpers.
  CSpineAnimObject* spine = object.release();
  CCustomer customer(0, nullptr);
  CRestaurantUIParts ui;
  customer.AttachSpine(spine, &ui);
  ASSERT_TRUE(manager->FindResource("SpineLightenShader")->IsLoaded()) << "loaded again with its interface";

  // The body's page (200, 100, 50) at the screen's middle row.
  const struct {
    float lighten;
    int r, g, b;
  } cases[] = {{0.0f, 200, 100, 50}, {0.5f, 228, 178, 153}, {1.0f, 255, 255, 255}};
  // The expected colours move from the page towards 255 by the lighten share. At 0.5, red is 200 +
  // 55 / 2 = 227.5, green 100 + 155 / 2 = 177.5 and blue 50 + 205 / 2 = 152.5, rounded up in the
  // table and checked within 1.
  for (const auto& c : cases) {
    Zarn::Render::ClearRenderTarget();
    customer.m_fLighten = c.lighten;
    // Goes through the renderer that the customer attached, not the shared one, which knows
    // nothing of the lighten value. The value is read at the draw: nothing else is called after it
    // is set.
    spine->GetRenderer()->RenderObject(spine, 0);
    const std::vector<uint32_t> drawn = Screen();
    const uint32_t centre = Pixel(20, 32);
    EXPECT_NEAR(int(centre & 255), c.r, 1) << c.lighten;
    EXPECT_NEAR(int(centre >> 8 & 255), c.g, 1) << c.lighten;
    EXPECT_NEAR(int(centre >> 16 & 255), c.b, 1) << c.lighten;
    if (c.lighten == 0.0f) {
      EXPECT_EQ(drawn, plain) << "0 draws the skeleton as it is";
    }
    // Compares red, green and blue over the whole screen and leaves alpha out. This also covers
    // the badge, the meshes and the edges, where the single pixel above says nothing.
    for (size_t i = 0; i < drawn.size(); ++i)
      for (int shift = 0; shift < 24; shift += 8)
        ASSERT_GE(int(drawn[i] >> shift & 255), int(plain[i] >> shift & 255)) << "never darker, pixel " << i;
  }

  // The last case left a white figure, so without this clear the comparison with the blank screen
  // would fail.
  Zarn::Render::ClearRenderTarget();
  spine->SetVisible(false);
  spine->GetRenderer()->RenderObject(spine, 0);
  EXPECT_EQ(Screen(), blank) << "a hidden customer draws nothing";
}

} // namespace
