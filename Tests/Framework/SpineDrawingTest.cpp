#include "Tests/Common/BackBufferPixel.h"
#include "Tests/Framework/ResourceTestSupport.h"
#include "Tests/Framework/SimpleShaderSupport.h"

#include "Framework/Resources/Spine/ulSpineShaderRenderer.h"
#include "Tests/Common/HeadlessDevice.h"
#include "Tools/Image/BmpWriter.h"
#include "Tools/Spine/SpineWriter.h"
#include "Platform/Gfx/Resources.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFrame.h"
#include "ZarN/ZRenderState.h"

#include <memory>
#include <optional>

namespace {

using Ulmara::CSpineAnimation;

// A skeleton whose slot "body" shows the whole page as a 480-unit square
// about the origin: with the reference height 960 on a 64 x 64 back buffer
// it covers pixels 16..47 both ways. With glow, an additive slot drawn after
// it shows the same square at half alpha.
std::string Skeleton(bool glow)
{
  std::string slots = R"({ "name": "body", "bone": "root", "attachment": "pic" })";
  std::string attachments = R"("body": { "pic": { "width": 480, "height": 480 } })";
  if (glow) {
    slots += R"(, { "name": "glow", "bone": "root", "color": "ffffff80", "blend": "additive", "attachment": "pic" })";
    attachments += R"(, "glow": { "pic": { "width": 480, "height": 480 } })";
  }
  return R"({ "skeleton": { "spine": "3.8.99" }, "bones": [ { "name": "root" } ], "slots": [ )" + slots +
         R"( ], "skins": [ { "name": "default", "attachments": { )" + attachments + " } } ] }";
}

constexpr const char* kAtlas = R"(
page.bmp
size: 4,6
format: RGBA8888
filter: Linear,Linear
repeat: none
pic
  rotate: false
  xy: 0, 0
  size: 4, 6
  orig: 4, 6
  offset: 0, 0
  index: -1
)";

// The picture as seen: top half red on the left and green on the right,
// bottom half blue.
std::string Picture()
{
  Tools::SImage image(4, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* texel = image.At(x, y);
      texel[0] = y < 3 && x < 2 ? 100 : 0;
      texel[1] = y < 3 && x >= 2 ? 100 : 0;
      texel[2] = y >= 3 ? 100 : 0;
      texel[3] = 255;
    }
  const std::vector<uint8_t> bmp = Tools::MakeBmp(image, 32);
  return {bmp.begin(), bmp.end()};
}

// An arrow pointing up, 4 x 6: a head in the top two rows, red on the left
// and green on the right, over a blue shaft in the middle two columns. The
// page stores it turned 90 degrees counter-clockwise, as the exporter does
// for a region marked rotated: 6 wide and 4 tall, the arrow pointing left.
std::string RotatedArrowPage()
{
  const int width = 4, height = 6;
  Tools::SImage page(height, width);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool head = y < 2, shaft = !head && (x == 1 || x == 2);
      uint8_t* texel = page.At(y, width - 1 - x);
      texel[0] = head && x < 2 ? 100 : 0;
      texel[1] = head && x >= 2 ? 100 : 0;
      texel[2] = shaft ? 100 : 0;
      texel[3] = 255;
    }
  const std::vector<uint8_t> bmp = Tools::MakeBmp(page, 32);
  return {bmp.begin(), bmp.end()};
}

class SpineDrawing : public ResourceTest {
protected:
  void SetUp() override
  {
    Zarn::ResetEngineStateForTests();
    ResourceTest::SetUp();
    device.emplace();
    Zarn::Render::InitRenderState();
    SimpleShaderTest::LoadSimpleShader(dir, *manager);
    Ulmara::SetSpineRenderer(&Ulmara::CSpineShaderRenderer::Instance());
    Write("page.bmp", Picture());
    Write("hero.atlas", kAtlas);
    ASSERT_TRUE(Zarn::Render::BeginFrame());
    Zarn::Render::ClearRenderTarget();
    Zarn::Render::g_RenderState.depthTest = false;
    Zarn::Render::g_RenderState.blendEnabled = true;
  }
  void TearDown() override
  {
    if (Zarn::Render::IsInFrame())
      Zarn::Render::EndFrame();
    Ulmara::SetSpineRenderer(nullptr);
    ResourceTest::TearDown();
    device.reset();
    Zarn::ResetEngineStateForTests();
  }

  std::unique_ptr<CSpineAnimation> Make(bool glow)
  {
    Write("hero.json", Skeleton(glow));
    auto animation = std::make_unique<CSpineAnimation>("hero.json", "hero.atlas", 3, false);
    animation->CreateTextures();
    EXPECT_NE(animation->GetSkeleton(), nullptr) << animation->GetError();
    animation->Update(0.0f);
    return animation;
  }

  static uint32_t Pixel(int x, int y) { return BackBufferPixel(x, y); }
  static uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
  static void ExpectNear(uint32_t pixel, uint32_t expected)
  {
    for (int shift = 0; shift < 24; shift += 8)
      EXPECT_NEAR(int(pixel >> shift & 255), int(expected >> shift & 255), 2) << std::hex << pixel;
  }

  std::optional<HeadlessDevice> device;
};

TEST_F(SpineDrawing, ARegionShowsItsPictureUprightInItsColours)
{
  auto animation = Make(false);
  animation->Render();
  ExpectNear(Pixel(20, 20), Rgb(100, 0, 0)); // top left
  ExpectNear(Pixel(44, 20), Rgb(0, 100, 0)); // top right
  ExpectNear(Pixel(20, 44), Rgb(0, 0, 100)); // bottom
  ExpectNear(Pixel(44, 44), Rgb(0, 0, 100));
  ExpectNear(Pixel(8, 8), Rgb(0, 0, 0));     // outside the square
  ExpectNear(Pixel(32, 52), Rgb(0, 0, 0));
  EXPECT_EQ(Zarn::Render::g_RenderState.cullMode, 0);

  // The skeleton's colour tints every slot.
  Zarn::Render::ClearRenderTarget();
  animation->SetColor({255, 255, 0, 255});
  animation->Render();
  ExpectNear(Pixel(20, 20), Rgb(100, 0, 0));
  ExpectNear(Pixel(20, 44), Rgb(0, 0, 0));
}

// The arrow drawn as a 480-unit square, as a region and as a mesh over the
// rotated region: both point up.
TEST_F(SpineDrawing, ARotatedRegionShowsItsPictureTheRightWayUp)
{
  Write("arrow.bmp", RotatedArrowPage());
  Write("arrow.atlas", Tools::SpineAtlasWriter().Page("arrow.bmp", 6, 4).Region("pic", 0, 0, 4, 6, true).Text());
  using Writer = Tools::SpineSkeletonWriter;
  const Writer::Json attachments[] = {
      Writer::Region(480, 480),
      Writer::Mesh({0, 1, 1, 1, 1, 0, 0, 0}, {0, 1, 2, 2, 3, 0}, {-240, -240, 240, -240, 240, 240, -240, 240}, 4,
                   "pic")};
  for (const Writer::Json& attachment : attachments) {
    Writer writer;
    writer.Bone("root").Slot("body", {.attachment = "pic"}).Attachment("default", "body", "pic", attachment);
    Write("arrow.json", writer.Text());
    CSpineAnimation animation("arrow.json", "arrow.atlas", 3, false);
    animation.CreateTextures();
    ASSERT_NE(animation.GetSkeleton(), nullptr) << animation.GetError();
    animation.Update(0.0f);
    Zarn::Render::ClearRenderTarget();
    animation.Render();
    SCOPED_TRACE(attachment.dump());
    ExpectNear(Pixel(20, 20), Rgb(100, 0, 0));  // head, left
    ExpectNear(Pixel(44, 20), Rgb(0, 100, 0));  // head, right
    ExpectNear(Pixel(32, 40), Rgb(0, 0, 100));  // shaft
    ExpectNear(Pixel(17, 40), Rgb(0, 0, 0));    // beside the shaft
    ExpectNear(Pixel(46, 40), Rgb(0, 0, 0));
  }
}

// A 12 x 12 page is padded to 16 x 16 when loaded: regions still cut the
// picture where the atlas says, and the page counts its padded memory.
TEST_F(SpineDrawing, ARegionOfAPaddedPageShowsOnlyItsOwnPixels)
{
  Tools::SImage page(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      uint8_t* texel = page.At(x, y);
      texel[0] = x < 6 && y < 6 ? 100 : 0;   // top left
      texel[1] = x >= 6 && y < 6 ? 100 : 0;  // top right
      texel[2] = y >= 6 ? 100 : 0;           // bottom half, the right quarter white
      if (x >= 6 && y >= 6)
        texel[0] = texel[1] = 100;
      texel[3] = 255;
    }
  const std::vector<uint8_t> bmp = Tools::MakeBmp(page, 32);
  Write("quarters.bmp", {bmp.begin(), bmp.end()});
  const struct {
    int x, y;
    uint32_t colour;
  } quarters[] = {{0, 0, Rgb(100, 0, 0)}, {6, 0, Rgb(0, 100, 0)}, {0, 6, Rgb(0, 0, 100)}, {6, 6, Rgb(100, 100, 100)}};
  for (const auto& quarter : quarters) {
    Write("quarters.atlas",
          Tools::SpineAtlasWriter().Page("quarters.bmp", 12, 12).Region("pic", quarter.x, quarter.y, 6, 6).Text());
    Tools::SpineSkeletonWriter writer;
    writer.Bone("root").Slot("body", {.attachment = "pic"}).Attachment("default", "body", "pic",
                                                                        Tools::SpineSkeletonWriter::Region(480, 480));
    Write("quarters.json", writer.Text());
    CSpineAnimation animation("quarters.json", "quarters.atlas", 3, false);
    animation.CreateTextures();
    ASSERT_NE(animation.GetSkeleton(), nullptr) << animation.GetError();
    EXPECT_EQ(animation.GetTextureMemory(), 16u * 16u * 4u);
    animation.Update(0.0f);
    Zarn::Render::ClearRenderTarget();
    animation.Render();
    SCOPED_TRACE(testing::Message() << "quarter at " << quarter.x << ", " << quarter.y);
    for (const int x : {20, 32, 43})
      for (const int y : {20, 32, 43})
        ExpectNear(Pixel(x, y), quarter.colour);
  }
}

TEST_F(SpineDrawing, AnAdditiveSlotAddsToWhatIsBelow)
{
  auto animation = Make(true);
  animation->Render();
  // 100 below plus 100 at alpha 128.
  ExpectNear(Pixel(20, 20), Rgb(150, 0, 0));
  ExpectNear(Pixel(44, 20), Rgb(0, 150, 0));
  ExpectNear(Pixel(20, 44), Rgb(0, 0, 150));
  ExpectNear(Pixel(8, 8), Rgb(0, 0, 0));
  EXPECT_EQ(Zarn::Render::g_RenderState.blendMode, 1) << "normal blending again after the skeleton";
}

TEST_F(SpineDrawing, WithoutTheSimpleShaderNothingIsDrawn)
{
  auto animation = Make(false);
  Ulmara::CResourceManager::SetInstance(nullptr);
  animation->Render();
  ExpectNear(Pixel(32, 32), Rgb(0, 0, 0));
  Ulmara::CResourceManager::SetInstance(manager.get());
}

} // namespace
