/*
 * Checks sprites, their image sources and animated sprites of layouts, from records in a
 * descriptor or binary body to quads, playback and pixels. The fixture brings up a headless
 * device, loads small pictures and leaves a frame open, so a test can render and read pixels
 * straight away. A sprite owns an image source, the source binds a texture or atlas, and the
 * sprite turns that into the corners and texture coordinates of its quad. Animated sprites share
 * the fixture but play a copy of a resource's animation record. The last test looks at image
 * sources from scripts, without that fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulAnimSpriteObject.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulLayoutHelper.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Spine/ulResourceTextureAtlas.h"
#include "Framework/Resources/TexAnim/ulResourceTexAnim.h"
#include "Framework/Resources/Texture/ulImageLoaders.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Platform/Gfx/HeadlessPresenter.h"
#include "Platform/Gfx/Resources.h"
#include "Tests/Common/BackBufferPixel.h"
#include "Tests/Framework/LayoutFileSupport.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Framework/LuaTestSupport.h"
#include "Tests/Framework/ResourceTestSupport.h"
#include "Tests/Framework/SimpleShaderSupport.h"
#include "Tools/Image/BmpWriter.h"
#include "Tools/Image/Image.h"
#include "Tools/LayoutWriter.h"
#include "Tools/ProgramWriter.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFrame.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"

namespace {

using namespace Ulmara;
using namespace Ulmara::Layout;
using Tools::SLayoutFile;
using Tools::SLayoutImageSource;
using Tools::SLayoutObject;
using Tools::SLayoutProperty;
using Tools::SLayoutReplacement;

constexpr int kSpriteGroup = 7;

// A page of 64 x 64 pixels with a plain region and a turned one, and a
// 48 x 24 page that is padded to 64 x 32 when loaded.
const char* const kAtlas = R"(
Sheet.bmp
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
plain
  rotate: false
  xy: 0, 0
  size: 16, 32
  orig: 16, 32
  offset: 0, 0
  index: -1
turned
  rotate: true
  xy: 16, 32
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1

Odd.bmp
size: 48,24
format: RGBA8888
filter: Linear,Linear
repeat: none
padded
  rotate: false
  xy: 12, 6
  size: 24, 12
  orig: 24, 12
  offset: 0, 0
  index: -1
)";

// Textures "Wide" (300 x 200), "White", "Red" and "Blue" (8 x 8), the atlas
// "Sheet", all loaded; layouts are registered by the tests. The engine draws
// into a 64 x 64 back buffer inside an open frame, with the simple shader.
class LayoutSprites : public LayoutFileTest {
protected:
  void SetUp() override
  {
    Zarn::ResetEngineStateForTests();
    LayoutFileTest::SetUp();
    context = MakeContext(64, 64);
    std::string error;
    // The program files have to be on disk before LoadSimpleShader looks for them in the same
    // directory below.
    ASSERT_TRUE(Tools::WriteBuiltinProgramFiles(dir, error)) << error;
    // Presenter and window size are set before CreateDevice so that the device comes up with them.
    // The square size also keeps the aspect at 1, so a unit quad covers 32 x 32 pixels.
    Zarn::g_Device.presenter = &presenter;
    Zarn::g_Device.windowBounds = [](float& width, float& height) { width = height = 64.0f; };
    Zarn::CreateDevice();
    Zarn::Render::InitRenderState();
    Zarn::SimpleGeometry::Init();
    SimpleShaderTest::LoadSimpleShader(dir, *manager);

    manager->AddLoader(new CResourceTexture::CLoader(kSpriteGroup));
    manager->AddLoader(new CResourceTextureAtlas::Loader(kSpriteGroup));
    Image("Textures/Wide.bmp", 300, 200, 255, 255, 255);
    Image("Textures/White.bmp", 8, 8, 255, 255, 255);
    Image("Textures/Red.bmp", 8, 8, 255, 0, 0);
    Image("Textures/Blue.bmp", 8, 8, 0, 0, 255);
    Image("Sheet.bmp", 64, 64, 255, 255, 255);
    Image("Odd.bmp", 48, 24, 255, 255, 255);
    Write("Sheet.atlas", kAtlas);
    Write("Pictures.res", "<Resources><Directory Path='' ExplicitDir='False'>"
                          "<Texture Name='Texture:Wide' FileName='Wide' Format='Bmp'/>"
                          "<Texture Name='Texture:White' FileName='White' Format='Bmp'/>"
                          "<Texture Name='Texture:Red' FileName='Red' Format='Bmp'/>"
                          "<Texture Name='Texture:Blue' FileName='Blue' Format='Bmp'/>"
                          "<TextureAtlas Name='TextureAtlas:Sheet' FileName='Sheet'/>"
                          "</Directory></Resources>");
    manager->AddResourceList("Pictures.res", "Pictures");
    manager->RequestGroup("Pictures");
    manager->LoadRequested();
    ASSERT_TRUE(Resource("Texture:Wide")->IsLoaded());
    ASSERT_TRUE(Resource("TextureAtlas:Sheet")->IsLoaded());

    // The frame stays open until TearDown, so that draw calls in the tests need no frame of their
    // own.
    ASSERT_TRUE(Zarn::Render::BeginFrame());
    Zarn::Render::ClearRenderTarget();
    Zarn::Render::g_RenderState.depthTest = false;
    Zarn::Render::g_RenderState.cullMode = 0;
  }
  void TearDown() override
  {
    // gtest runs TearDown even when an ASSERT in SetUp failed, and then no frame may be open yet.
    if (Zarn::Render::IsInFrame())
      Zarn::Render::EndFrame();
    LayoutFileTest::TearDown();
    // The device was given the address of presenter, a member of this fixture, so the reset has to
    // come before that member is destroyed.
    Zarn::ResetEngineStateForTests();
  }

  void Image(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b)
  {
    Tools::SImage image(width, height);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
      image.rgba[i] = r;
      image.rgba[i + 1] = g;
      image.rgba[i + 2] = b;
      image.rgba[i + 3] = 255;
    }
    const std::vector<uint8_t> bytes = Tools::MakeBmp(image, 32);
    Write(path, std::string(bytes.begin(), bytes.end()));
  }

  CResourceBase* Resource(const char* name) { return manager->FindResource(name); }
  Zarn::VideoMemory::CTexture* Texture(const char* name)
  {
    // name must be that of a registered texture: neither the lookup nor the cast is checked.
    return static_cast<CResourceTexture*>(Resource(name))->GetTexture();
  }

  // One sprite in the descriptor (or in the body when a body version is given).
  CSpriteObject* LoadSprite(const std::string& name, SLayoutObject sprite, const char* version = "1.8",
                            int bodyVersion = -1)
  {
    // Type, id and name are overwritten here, so callers fill in just the properties and the image
    // source. A bodyVersion of 0 or more selects the binary body, the default -1 the descriptor.
    sprite.type = "Sprite2D";
    sprite.typeId = OBJECT_SPRITE2D;
    sprite.name = "S";
    return dynamic_cast<CSpriteObject*>(LoadSingle(name, sprite, bodyVersion >= 0, version, bodyVersion));
  }

  // The number after the type name is 1 for a texture and 2 for an atlas, one more than the 0 and
  // 1 that GetTypeID answers.
  static SLayoutImageSource TextureSource(const char* asset) { return {"FromTexture", 1, {{"Asset", "Asset", asset}}, {}}; }
  static SLayoutImageSource AtlasSource(const char* spriteName)
  {
    return {"FromAtlas", 2, {{"Asset", "Asset", "TextureAtlas:Sheet"}, {"SpriteName", "string", spriteName}}, {}};
  }

  // Corners run clockwise from the top left, as the positions in the "Wide" test show. For an
  // unflipped, unturned picture the top has the larger v, so corner 0 carries the highest v and
  // corner 2 the lowest.
  static void ExpectUV(const SSpriteQuad& quad, const std::array<Vector2, 4>& expected, const char* what = "")
  {
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(quad.uv[i].x, expected[i].x, 1e-6f) << what << " corner " << i;
      EXPECT_NEAR(quad.uv[i].y, expected[i].y, 1e-6f) << what << " corner " << i;
    }
  }

  static uint32_t Pixel(int x, int y) { return BackBufferPixel(x, y); }
  // Within 2 of that colour in each channel.
  static bool Near(uint32_t pixel, uint32_t r, uint32_t g, uint32_t b)
  {
    // Red is the lowest byte: 0x0080ff reads as 255, 128, 0. The channels go through int because
    // an unsigned difference would wrap instead of turning negative.
    return std::abs(int(pixel & 255) - int(r)) <= 2 && std::abs(int(pixel >> 8 & 255) - int(g)) <= 2 &&
           std::abs(int(pixel >> 16 & 255) - int(b)) <= 2;
  }

  SImageLoaders imageLoaders;
  Platform::Gfx::HeadlessPresenter presenter;
};

TEST_F(LayoutSprites, ATextureSourceMapsThePartItsPictureFillsAndFollowsItsLoads)
{
  SLayoutObject object;
  object.properties = {{"Size", "Vector2", "2;1"}, {"Offset", "Vector2", "0.5;0.25"}};
  object.imageSource = TextureSource("Texture:Wide");
  CSpriteObject* sprite = LoadSprite("Wide", object);
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->GetImageSource(), nullptr);
  EXPECT_EQ(sprite->GetImageSource()->GetOwner(), sprite);
  EXPECT_TRUE(sprite->ResourcesAvailable());
  const SSpriteQuad& quad = sprite->GetQuad();
  EXPECT_EQ(quad.texture, Texture("Texture:Wide"));
  // The texture is 512 x 256, the next powers of two above 300 x 200, and the quad samples only
  // the filled part: 300 / 512 = 0.586 across and 200 / 256 = 0.781 up.
  ExpectUV(quad, {{{0.0f, 200.0f / 256}, {300.0f / 512, 200.0f / 256}, {300.0f / 512, 0.0f}, {0.0f, 0.0f}}});
  // Size 2 x 1 around the offset (0.5, 0.25) spans 0.5 - 1 = -0.5 to 1.5 in x and 0.25 + 0.5 =
  // 0.75 down to -0.25 in y.
  const Vector2 corners[4] = {{-0.5f, 0.75f}, {1.5f, 0.75f}, {1.5f, -0.25f}, {-0.5f, -0.25f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(quad.positions[i].x, corners[i].x, 1e-6f) << i;
    EXPECT_NEAR(quad.positions[i].y, corners[i].y, 1e-6f) << i;
  }

  // The texture's unload takes the picture away; its next load brings it back.
  Resource("Texture:Wide")->Unload();
  // quad is a reference into the sprite, so it shows the change at once; no Update is called
  // between the unload and this check.
  EXPECT_EQ(quad.texture, nullptr);
  EXPECT_FALSE(sprite->ResourcesAvailable());
  Resource("Texture:Wide")->BeginLoad();
  Resource("Texture:Wide")->EndLoad();
  EXPECT_EQ(quad.texture, Texture("Texture:Wide"));
}

TEST_F(LayoutSprites, FlipsSwapTextureCoordinatesAndNegativeScalesMirrorCorners)
{
  CSpriteObject sprite(&context);
  sprite.SetImageSource(new ImageFromTexture(Resource("Texture:White")));
  struct SCase {
    bool flipX, flipY;
    float scaleX;
    std::array<Vector2, 4> uv;
    float corner0X;
  };
  // A flip in x exchanges the u of the left and right corners, a flip in y the v of top and
  // bottom: corner 0 goes from (0, 1) to (1, 1) or (0, 0). The positions do not depend on the
  // flips.
  const SCase cases[] = {
      {false, false, 1.0f, {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}}, -0.5f},
      {true, false, 1.0f, {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}}, -0.5f},
      {false, true, 1.0f, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, -0.5f},
      // Both: half a turn.
      {true, true, 1.0f, {{{1, 0}, {0, 0}, {0, 1}, {1, 1}}}, -0.5f},
      // A negative scale mirrors the corners; the flip still swaps.
      {false, false, -1.0f, {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}}, 0.5f},
      {true, false, -1.0f, {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}}, 0.5f},
  };
  for (const SCase& c : cases) {
    sprite.m_pFlipX->SetValue(c.flipX);
    sprite.m_pFlipY->SetValue(c.flipY);
    // The quad is read right after SetScale, with no Update in between, so the setter has to leave
    // it current for the scale of this case.
    sprite.SetScale({c.scaleX, 1.0f});
    ExpectUV(sprite.GetQuad(), c.uv);
    EXPECT_EQ(sprite.GetFlipX(), c.flipX);
    EXPECT_FLOAT_EQ(sprite.GetQuad().positions[0].x, c.corner0X);
    EXPECT_FLOAT_EQ(sprite.GetQuad().positions[0].y, 0.5f);
  }
  // The world's flips count: a flipped parent flips its sprite.
  CSpriteObject parent(&context);
  parent.m_pFlipY->SetValue(true);
  parent.Update();
  sprite.m_pFlipX->SetValue(false);
  sprite.m_pFlipY->SetValue(false);
  sprite.SetScale({1.0f, 1.0f});
  sprite.SetParent(&parent);
  ExpectUV(sprite.GetQuad(), {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
  // parent was declared after sprite and is destroyed first, so the sprite is detached before its
  // parent pointer would dangle.
  sprite.SetParent(nullptr);
}

TEST_F(LayoutSprites, AtlasRegionsMapToTheCornersPlainOrTurned)
{
  CSpriteObject sprite(&context);
  auto* source = new ImageFromAtlas(Resource("TextureAtlas:Sheet"), "plain");
  sprite.SetImageSource(source);
  EXPECT_EQ(source->GetTypeID(), ImageSource::TYPE_ATLAS);
  sprite.Update();
  ASSERT_NE(sprite.GetQuad().texture, nullptr);
  // On the 64 x 64 page "plain" covers x 0 to 16 and y 0 to 32, counted from the top. u is 0 to
  // 0.25, and v is 1 - y / 64, so the top edge is 1 and the bottom edge 0.5.
  ExpectUV(sprite.GetQuad(), {{{0.0f, 1.0f}, {0.25f, 1.0f}, {0.25f, 0.5f}, {0.0f, 0.5f}}}, "plain");
  // Left 0.25, top 0.5, right 0.5, bottom 0.75 on the page.
  source->m_pSpriteName->SetValue("turned");
  sprite.Update();
  // A turned region lies on its side, so the corners step through its rectangle shifted by one:
  // corner 0 takes the lower left of the page area, (0.25, 1 - 0.75), and corner 1 its upper left.
  ExpectUV(sprite.GetQuad(), {{{0.25f, 0.25f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.25f}}}, "turned");
  // Picture fractions scaled into the padded texture: its picture ends at 0.75 both ways.
  source->m_pSpriteName->SetValue("padded");
  sprite.Update();
  // x runs from 12 / 48 = 0.25 to 0.75 of the picture, and times 48 / 64 = 0.75 that gives 0.1875
  // to 0.5625. y runs from 6 / 24 = 0.25 to 0.75 and ends in the same two numbers, with the larger
  // at the top.
  ExpectUV(sprite.GetQuad(), {{{0.1875f, 0.5625f}, {0.5625f, 0.5625f}, {0.5625f, 0.1875f}, {0.1875f, 0.1875f}}},
           "padded");
  // An unknown region and an empty name must both clear the texture, or the sprite would go on
  // showing the previous region.
  source->m_pSpriteName->SetValue("missing");
  sprite.Update();
  EXPECT_EQ(sprite.GetQuad().texture, nullptr);
  source->m_pSpriteName->SetValue("");
  sprite.Update();
  EXPECT_EQ(sprite.GetQuad().texture, nullptr);
}

TEST_F(LayoutSprites, AnEmptyOwnSpriteNameShowsNothingWhateverItsOverrideNames)
{
  context.m_sLanguageCode = "en";
  // Both passes have the same override for the current language, and it sets the property to
  // "plain" each time. What differs is the name in the source's own record: with an empty one the
  // quad stays without texture.
  for (const char* own : {"", "turned"}) {
    SLayoutObject object;
    object.imageSource = AtlasSource(own);
    object.imageSource->replacements = {{4, 0, "en", "", {{"SpriteName", "string", "plain"}}}};
    CSpriteObject* sprite = LoadSprite(std::string("Named") + own, object);
    ASSERT_NE(sprite, nullptr);
    auto* source = dynamic_cast<ImageFromAtlas*>(sprite->GetImageSource());
    ASSERT_NE(source, nullptr);
    EXPECT_STREQ(source->m_pSpriteName->GetValue(), "plain");
    if (*own) // the override's region shows
      ExpectUV(sprite->GetQuad(), {{{0.0f, 1.0f}, {0.25f, 1.0f}, {0.25f, 0.5f}, {0.0f, 0.5f}}});
    else
      EXPECT_EQ(sprite->GetQuad().texture, nullptr);
  }
}

TEST_F(LayoutSprites, ALanguageOverrideOfTheAssetShowsAtTheNextTransformUpdate)
{
  context.m_sLanguageCode = "en";
  SLayoutObject object;
  object.imageSource = TextureSource("Texture:Red");
  object.imageSource->replacements = {{4, 0, "de", "", {{"Asset", "Asset", "Texture:Blue"}}}};
  CSpriteObject* sprite = LoadSprite("Language", object);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetQuad().texture, Texture("Texture:Red"));
  context.m_sLanguageCode = "de";
  // The event alone leaves red bound and shown. Binding the override's asset is left to the
  // UpdateTransform below, so code that reads the quad between the two still sees the old texture.
  sprite->OnLayoutEvent(PropertyReplacement::KIND_LANGUAGE);
  EXPECT_EQ(sprite->GetImageSource()->GetBoundResource(), Resource("Texture:Red"));
  EXPECT_EQ(sprite->GetQuad().texture, Texture("Texture:Red"));
  sprite->UpdateTransform();
  EXPECT_EQ(sprite->GetImageSource()->GetBoundResource(), Resource("Texture:Blue"));
  EXPECT_EQ(sprite->GetQuad().texture, Texture("Texture:Blue"));
}

TEST_F(LayoutSprites, ACloneDrawsOnAfterItsSourceIsGone)
{
  auto sprite = std::make_unique<CSpriteObject>(&context);
  sprite->SetImageSource(new ImageFromTexture(Resource("Texture:Red")));
  sprite->SetName("Original");
  sprite->Update();
  // Clone returns a raw pointer that the caller owns. The copy must have a source of its own that
  // names the copy as owner; a source shared with the original would be gone after sprite.reset().
  std::unique_ptr<CSpriteObject> copy(static_cast<CSpriteObject*>(sprite->Clone()));
  ASSERT_NE(copy->GetImageSource(), nullptr);
  EXPECT_NE(copy->GetImageSource(), sprite->GetImageSource());
  EXPECT_EQ(copy->GetImageSource()->GetOwner(), copy.get());
  sprite.reset();
  EXPECT_EQ(copy->GetQuad().texture, Texture("Texture:Red"));
  EXPECT_TRUE(copy->ResourcesAvailable());
  // A replaced source is deleted and stops listening; none leaves nothing available.
  copy->SetImageSource(nullptr);
  EXPECT_FALSE(copy->ResourcesAvailable());
  // Nothing is checked afterwards: if the deleted source were still listening, this unload would
  // reach into freed memory.
  Resource("Texture:Red")->Unload();
}

TEST_F(LayoutSprites, DescriptorRecordsOfTheImageSource)
{
  struct SCase {
    const char* what;
    const char* version;
    std::vector<SLayoutProperty> properties;
    std::optional<SLayoutImageSource> source;
    int type; // -1: no source
    const char* bound;
  };
  // A 1.5 descriptor without a source takes the object's own Asset as a texture, while 1.8 ignores
  // it. An unknown type name falls back to a texture at 1.5 and yields no source at 1.8; an empty
  // type name yields none even at 1.5, although the object has an Asset.
  const SCase cases[] = {
      {"own asset", "1.5", {{"Asset", "Asset", "Texture:Red"}}, std::nullopt, ImageSource::TYPE_TEXTURE, "Texture:Red"},
      {"no type", "1.5", {{"Asset", "Asset", "Texture:Red"}}, SLayoutImageSource{"", 1, {}, {}}, -1, nullptr},
      {"odd type, old", "1.5", {{"Asset", "Asset", "Texture:Red"}},
       SLayoutImageSource{"Teapot", 1, {{"Asset", "Asset", "Texture:Blue"}}, {}}, ImageSource::TYPE_TEXTURE,
       "Texture:Blue"},
      {"odd type", "1.8", {}, SLayoutImageSource{"Teapot", 1, {}, {}}, -1, nullptr},
      {"no source", "1.8", {{"Asset", "Asset", "Texture:Red"}}, std::nullopt, -1, nullptr},
      {"texture", "1.8", {}, TextureSource("Texture:Blue"), ImageSource::TYPE_TEXTURE, "Texture:Blue"},
      {"atlas", "1.6", {}, AtlasSource("plain"), ImageSource::TYPE_ATLAS, "TextureAtlas:Sheet"},
  };
  int n = 0;
  for (const SCase& c : cases) {
    SLayoutObject object;
    object.properties = c.properties;
    object.imageSource = c.source;
    CSpriteObject* sprite = LoadSprite("Xml" + std::to_string(n++), object, c.version);
    ASSERT_NE(sprite, nullptr) << c.what;
    ImageSource* source = sprite->GetImageSource();
    ASSERT_EQ(source ? source->GetTypeID() : -1, c.type) << c.what;
    if (source) {
      EXPECT_EQ(source->GetBoundResource(), Resource(c.bound)) << c.what;
    }
  }
}

TEST_F(LayoutSprites, BodyRecordsOfEveryVersion)
{
  struct SCase {
    int version;
    std::vector<SLayoutProperty> properties;
    std::optional<SLayoutImageSource> source;
    int type;
    const char* bound;
    const char* spriteName;
  };
  // This source also carries an extra property and an override of its own, so the body reader has
  // more to get through. The override does not apply here, and the name stays "plain".
  SLayoutImageSource withOwn = AtlasSource("plain");
  withOwn.properties.push_back({"Extra", "int", "4"});
  withOwn.replacements = {{5, 1, "", "", {{"SpriteName", "string", "turned"}}}};
  // In version 5 the object's own Asset becomes a texture source. In the later versions the source
  // is a record of its own, and an empty type name or no source at all gives a sprite without one.
  const SCase cases[] = {
      {5, {{"Asset", "Asset", "Texture:Red"}}, std::nullopt, ImageSource::TYPE_TEXTURE, "Texture:Red", nullptr},
      {6, {}, TextureSource("Texture:Blue"), ImageSource::TYPE_TEXTURE, "Texture:Blue", nullptr},
      {6, {}, AtlasSource("turned"), ImageSource::TYPE_ATLAS, "TextureAtlas:Sheet", "turned"},
      {6, {}, SLayoutImageSource{"", 3, {}, {}}, -1, nullptr, nullptr},
      {7, {}, TextureSource("Texture:Red"), ImageSource::TYPE_TEXTURE, "Texture:Red", nullptr},
      {8, {}, withOwn, ImageSource::TYPE_ATLAS, "TextureAtlas:Sheet", "plain"},
      {8, {}, std::nullopt, -1, nullptr, nullptr},
  };
  int n = 0;
  for (const SCase& c : cases) {
    SLayoutObject object;
    object.properties = c.properties;
    object.properties.push_back({"UVShift", "Vector2", "0.5;0.25"});
    object.properties.push_back({"UVWrapModeV", "TextureWrap", "1"});
    // Tail is written after everything else, so a source record read a few bytes too short or too
    // long would spoil its 2.5.
    object.properties.push_back({"Tail", "float", "2.5"});
    object.imageSource = c.source;
    CSpriteObject* sprite = LoadSprite("Body" + std::to_string(n++), object, "1.8", c.version);
    ASSERT_NE(sprite, nullptr) << c.version;
    // The record was read to its end: the properties after it are right.
    EXPECT_FLOAT_EQ(sprite->GetFloatPropertyValue("Tail"), 2.5f) << c.version;
    auto* shift = dynamic_cast<CGenericProperty<Vector2>*>(sprite->FindProperty("UVShift"));
    ASSERT_NE(shift, nullptr) << c.version;
    EXPECT_FLOAT_EQ(shift->GetValue().y, 0.25f);
    EXPECT_EQ(sprite->GetIntPropertyValue("UVWrapModeV"), 1) << c.version;
    for (const char* name : {"UVSize", "UVDir", "UVCalcMode", "UVWrapModeU"})
      EXPECT_TRUE(sprite->HasProperty(name)) << c.version << " " << name;
    ImageSource* source = sprite->GetImageSource();
    ASSERT_EQ(source ? source->GetTypeID() : -1, c.type) << c.version;
    if (!source)
      continue;
    EXPECT_EQ(source->GetBoundResource(), Resource(c.bound)) << c.version;
    if (c.spriteName) {
      EXPECT_STREQ(static_cast<ImageFromAtlas*>(source)->m_pSpriteName->GetValue(), c.spriteName) << c.version;
    }
  }
}

TEST_F(LayoutSprites, BodySourcesKeepTheirOwnPropertiesAndOverrides)
{
  context.m_sLanguageCode = "fr";
  SLayoutObject object;
  object.imageSource = AtlasSource("plain");
  object.imageSource->properties.push_back({"Extra", "int", "4"});
  // "Nope" names no property of the source, so its entry is dropped while the one for SpriteName
  // stays: two entries written, one kept.
  object.imageSource->replacements = {{4, 3, "", "", {{"SpriteName", "string", "turned"}, {"Nope", "int", "1"}}}};
  CSpriteObject* sprite = LoadSprite("Own", object, "1.8", 7);
  ASSERT_NE(sprite, nullptr);
  PropertyCollection* properties = sprite->GetImageSource()->GetProperties();
  auto* extra = properties->Find<CGenericProperty<int>>("Extra");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->GetValue(), 4);
  EXPECT_FALSE(sprite->HasProperty("Extra"));
  ASSERT_EQ(properties->GetReplacements().size(), 1u);
  EXPECT_EQ(properties->GetReplacements()[0]->GetEntries().size(), 1u);
}

TEST_F(LayoutSprites, ATintedTurnedSpriteOfALayoutDrawsThroughItsShaderHelper)
{
  SLayoutObject object;
  object.properties = {{"Angle", "float", std::to_string(std::numbers::pi / 4)}, {"Color", "RGBA", "255;128;0;255"}};
  object.imageSource = TextureSource("Texture:White");
  CSpriteObject* sprite = LoadSprite("Drawn", object);
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->GetShaderHelper(), nullptr);
  CSpriteRenderer renderer;
  renderer.RenderObject(sprite, 0);
  // A diamond of half-diagonal 0.71 around the centre: 22.6 pixels.
  auto near = &LayoutSprites::Near;
  // One unit is 32 pixels, so the diamond reaches 0.7071 * 32 = 22.6 pixels from the centre along
  // the axes. Points 19 pixels out on an axis lie inside it; (14, 14) lies outside, since 14 + 14
  // = 28 is more than 22.6, though each 14 is below the 16 of the unturned square.
  EXPECT_TRUE(near(Pixel(32, 32), 255, 128, 0)) << std::hex << Pixel(32, 32);
  EXPECT_TRUE(near(Pixel(32, 32 + 19), 255, 128, 0)) << std::hex << Pixel(32, 51);
  EXPECT_TRUE(near(Pixel(32 + 19, 32), 255, 128, 0)) << std::hex << Pixel(51, 32);
  // Inside the unturned square, outside the diamond.
  EXPECT_TRUE(near(Pixel(32 + 14, 32 + 14), 0, 0, 0)) << std::hex << Pixel(46, 46);
  EXPECT_TRUE(near(Pixel(32 - 14, 32 - 14), 0, 0, 0)) << std::hex << Pixel(18, 18);

  // Without texture or without helper nothing is drawn.
  Zarn::Render::ClearRenderTarget();
  sprite->GetImageSource()->SetAsset(nullptr);
  sprite->Update();
  renderer.RenderObject(sprite, 0);
  EXPECT_TRUE(near(Pixel(32, 32), 0, 0, 0));
  sprite->GetImageSource()->SetAsset(Resource("Texture:White"));
  sprite->SetShader(nullptr);
  sprite->Update();
  // The texture is back, so the helper is the one thing the sprite lacks, and the black pixel
  // below is due to that alone.
  ASSERT_NE(sprite->GetQuad().texture, nullptr);
  renderer.RenderObject(sprite, 0);
  renderer.RenderObject(nullptr, 0);
  EXPECT_TRUE(near(Pixel(32, 32), 0, 0, 0));
}

// "TexAnim:Anim": ten frames over one second, the first nine red, the last
// blue; "TexAnim:Split": one frame of a picture red on the left, blue on the
// right. Neither loops or plays by itself.
class LayoutAnimSprites : public LayoutSprites {
protected:
  void SetUp() override
  {
    LayoutSprites::SetUp();
    manager->AddLoader(new CResourceTexAnim::CLoader());
    Tools::SImage split(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        uint8_t* p = split.At(x, y);
        p[0] = x < 4 ? 255 : 0;
        p[2] = x < 4 ? 0 : 255;
        p[3] = 255;
      }
    const std::vector<uint8_t> bytes = Tools::MakeBmp(split, 32);
    Write("Textures/Split.bmp", std::string(bytes.begin(), bytes.end()));
    std::string frames;
    // Ten frames over one second last 0.1 each; the blue one at index 9 lets a test tell the last
    // frame by its colour.
    for (int i = 0; i < 10; ++i)
      frames += std::string("<Frame><Resource Type='Texture'>") + (i < 9 ? "Texture:Red" : "Texture:Blue") +
                "</Resource></Frame>";
    Write("TexAnims/Anim.tax", Tax(10, frames));
    Write("TexAnims/Split.tax", Tax(1, "<Frame><Resource Type='Texture'>Texture:Split</Resource></Frame>"));
    Write("Anims.res", "<Resources><Directory Path='' ExplicitDir='False'>"
                       "<Texture Name='Texture:Split' FileName='Split' Format='Bmp'/></Directory>"
                       "<TexAnim Name='TexAnim:Anim' FileName='Anim'/>"
                       "<TexAnim Name='TexAnim:Split' FileName='Split'/></Resources>");
    manager->AddResourceList("Anims.res", "Anims");
    // The frames name textures that the base fixture has loaded already, apart from "Split", which
    // the same list registers ahead of its animation.
    manager->RequestGroup("Anims");
    manager->LoadRequested();
    ASSERT_TRUE(Resource("TexAnim:Anim")->IsLoaded());
  }

  static std::string Tax(int frameCount, const std::string& frames)
  {
    return "<TexAnim><Version>1</Version><Params><FrameCount>" + std::to_string(frameCount) +
           "</FrameCount><Duration>1</Duration></Params><Frames>" + frames + "</Frames></TexAnim>";
  }

  // One animated sprite of unit size, from the descriptor or the body.
  CAnimSpriteObject* LoadAnim(const std::string& name, const char* asset, bool binary = false,
                              std::vector<SLayoutProperty> properties = {})
  {
    properties.push_back({"Tail", "float", "2.5"});
    SLayoutObject object = KindObject("TexAnim", OBJECT_TEXANIM, "A", Tools::AssetRecord(asset), properties);
    return dynamic_cast<CAnimSpriteObject*>(LoadSingle(name, object, binary));
  }
};

TEST_F(LayoutAnimSprites, LayoutRecordsBindTheAnimationAndCopyItsRecord)
{
  for (bool binary : {false, true}) {
    CAnimSpriteObject* sprite = LoadAnim(binary ? "Body" : "Xml", "TexAnim:Anim", binary);
    ASSERT_NE(sprite, nullptr) << binary;
    EXPECT_EQ(sprite->GetResource(), Resource("TexAnim:Anim"));
    EXPECT_FLOAT_EQ(sprite->GetFloatPropertyValue("Tail"), 2.5f) << binary;
    ASSERT_NE(sprite->GetAnimation(), nullptr) << binary;
    // The sprite plays on its own copy of the record, so its progress, loop flag and speed do not
    // reach the resource or other sprites that use it.
    EXPECT_NE(sprite->GetAnimation(), static_cast<CResourceTexAnim*>(Resource("TexAnim:Anim"))->GetTexAnim());
    EXPECT_EQ(sprite->GetAnimationFrameCount(), 10);
    EXPECT_FALSE(sprite->AnimationIsPlaying());
    EXPECT_TRUE(sprite->ResourcesAvailable());
  }
}

TEST_F(LayoutAnimSprites, PlaybackStopsOrWrapsAtTheEndAndFollowsSpeedAndSeeks)
{
  CAnimSpriteObject* sprite = LoadAnim("Play", "TexAnim:Anim");
  ASSERT_NE(sprite, nullptr);
  sprite->AnimationPlay();
  // Four ticks of 0.25 add up to exactly 1. At the end the animation stops with progress 1, and
  // the frame is the last index 9 rather than 10 * 1 = 10.
  for (int i = 0; i < 4; ++i)
    sprite->Tick(0.25f);
  EXPECT_FALSE(sprite->AnimationIsPlaying());
  EXPECT_FLOAT_EQ(sprite->GetAnimationProgress(), 1.0f);
  EXPECT_EQ(sprite->GetAnimationCurrentFrame(), 9);
  sprite->Tick(0.25f);
  EXPECT_FLOAT_EQ(sprite->GetAnimationProgress(), 1.0f);

  // Looping wraps once per tick.
  sprite->SetAnimationLoop(true);
  EXPECT_TRUE(sprite->AnimationIsLooped());
  sprite->AnimationPlay();
  EXPECT_FLOAT_EQ(sprite->GetAnimationProgress(), 0.0f);
  sprite->SetAnimationProgress(0.9f);
  // 0.9 + 0.2 = 1.1 passes the end by 0.1, and looping carries that rest over instead of starting
  // at 0.
  sprite->Tick(0.2f);
  EXPECT_NEAR(sprite->GetAnimationProgress(), 0.1f, 1e-5f);
  EXPECT_TRUE(sprite->AnimationIsPlaying());

  // A pause holds the progress; resuming goes on from there.
  sprite->AnimationPause();
  sprite->Tick(0.3f);
  EXPECT_TRUE(sprite->AnimationIsPaused());
  EXPECT_NEAR(sprite->GetAnimationProgress(), 0.1f, 1e-5f);
  sprite->AnimationResume();
  sprite->Tick(0.3f);
  EXPECT_NEAR(sprite->GetAnimationProgress(), 0.4f, 1e-5f);

  sprite->SetAnimationSpeed(2.0f);
  // Speed and duration are two views of one value: the record's 1 second at speed 2 takes 0.5,
  // which makes 10 / 0.5 = 20 frames per second. Setting the duration to 4 gives speed 1 / 4 and
  // 10 / 4 = 2.5 frames per second.
  EXPECT_FLOAT_EQ(sprite->GetAnimationDuration(), 0.5f);
  EXPECT_FLOAT_EQ(sprite->GetAnimation()->frameRate, 20.0f);
  sprite->SetAnimationDuration(4.0f);
  EXPECT_FLOAT_EQ(sprite->GetAnimationSpeed(), 0.25f);
  EXPECT_FLOAT_EQ(sprite->GetAnimation()->frameRate, 2.5f);
  sprite->SetAnimationCurrentFrame(5);
  EXPECT_FLOAT_EQ(sprite->GetAnimationProgress(), 0.5f);
  EXPECT_EQ(sprite->GetAnimationCurrentFrame(), 5);
  // Seeks are not limited; the frame stays within the frames.
  for (const auto& [progress, frame] : {std::pair{-3.0f, 0}, {7.0f, 9}, {1e30f, 9}, {-1e30f, 0}}) {
    // A progress of 7 means frame 70, held to 9. The huge values lie far outside the range of int,
    // so the limit has to apply before the conversion.
    sprite->SetAnimationProgress(progress);
    EXPECT_EQ(sprite->GetAnimationCurrentFrame(), frame) << progress;
  }

  // Backwards from a stop starts at the end; a reset returns to it stopped.
  sprite->AnimationStop();
  // Speed goes back to 1 so that a tick of 0.25 again moves the progress by 0.25, here from 1 down
  // to 0.75.
  sprite->SetAnimationSpeed(1.0f);
  sprite->AnimationPlayBackward();
  EXPECT_TRUE(sprite->AnimationIsBackwards());
  EXPECT_FLOAT_EQ(sprite->GetAnimationProgress(), 1.0f);
  sprite->Tick(0.25f);
  EXPECT_FLOAT_EQ(sprite->GetAnimationProgress(), 0.75f);
  sprite->AnimationPause();
  sprite->AnimationReset();
  // A reset goes by direction: backwards it returns to 1, and the paused flag is cleared along
  // with the playing one.
  EXPECT_FLOAT_EQ(sprite->GetAnimationProgress(), 1.0f);
  EXPECT_FALSE(sprite->AnimationIsPlaying());
  EXPECT_FALSE(sprite->AnimationIsPaused());
  sprite->AnimationPlayForward();
  EXPECT_FALSE(sprite->AnimationIsBackwards());
  EXPECT_FLOAT_EQ(sprite->GetAnimationProgress(), 0.0f);
}

TEST_F(LayoutAnimSprites, WithoutAnAnimationEveryOperationDoesNothing)
{
  CAnimSpriteObject sprite(&context);
  sprite.Update();
  ASSERT_EQ(sprite.GetAnimation(), nullptr);
  sprite.AnimationPlay();
  sprite.AnimationPlayBackward();
  sprite.AnimationPause();
  sprite.AnimationReset();
  sprite.SetAnimationLoop(true);
  sprite.SetAnimationSpeed(2.0f);
  sprite.SetAnimationDuration(2.0f);
  sprite.SetAnimationProgress(0.5f);
  sprite.SetAnimationCurrentFrame(3);
  sprite.Tick(1.0f);
  EXPECT_FALSE(sprite.AnimationIsPlaying() || sprite.AnimationIsPaused() || sprite.AnimationIsBackwards() ||
               sprite.AnimationIsLooped());
  // Speed, duration and progress were all set just before; with no record to hold them the getters
  // answer 0.
  EXPECT_EQ(sprite.GetAnimationDuration() + sprite.GetAnimationSpeed() + sprite.GetAnimationProgress(), 0.0f);
  EXPECT_EQ(sprite.GetAnimationFrameCount(), 0);
  EXPECT_EQ(sprite.GetAnimationCurrentFrame(), 0);
  EXPECT_FALSE(sprite.ResourcesAvailable());
}

TEST_F(LayoutAnimSprites, ScriptsSeekByFrameAndKeepTheFrameWithinTheFrames)
{
  std::string frames;
  // Eight frames make the steps exact binary fractions, so frame 2 is 2 / 8 and prints as "0.25".
  for (int i = 0; i < 8; ++i)
    frames += "<Frame><Resource Type='Texture'>Texture:Red</Resource></Frame>";
  Write("Eight.tax", Tax(8, frames));
  Write("Eight.res", "<Resources><TexAnim Name='TexAnim:Eight' FileName='Eight'/></Resources>");
  manager->AddResourceList("Eight.res", "Eight");
  manager->RequestGroup("Eight");
  manager->LoadRequested();
  CAnimSpriteObject* sprite = LoadAnim("Frames", "TexAnim:Eight");
  ASSERT_NE(sprite, nullptr);
  CAnimSpriteObject none(&context);
  CLayoutHelper helper;
  LuaRunner lua;
  lua.Start();
  lua.SetGlobal("helper", &helper);
  lua.SetGlobal("base", static_cast<IObject*>(sprite));
  lua.SetGlobal("none", &none);
  ASSERT_TRUE(lua.Run("a = helper:CastToAnimatedSprite(base) a:SetAnimationCurrentFrame(2)")) << lua.LastError();
  EXPECT_EQ(lua.Eval("a:GetAnimationFrameCount()"), "8");
  EXPECT_EQ(lua.Eval("a:GetAnimationProgress()"), "0.25");
  EXPECT_EQ(lua.Eval("a:GetAnimationCurrentFrame()"), "2");
  const struct {
    const char* progress;
    const char* frame;
  } seeks[] = {{"1", "7"}, {"-0.5", "0"}, {"0.99", "7"}, {"0.5", "4"}};
  // The frame is progress times 8, cut to an integer and held to 0 to 7: 1 gives 8, hence 7; -0.5
  // gives 0; 0.99 gives 7.92, hence 7; 0.5 gives 4.
  for (const auto& seek : seeks) {
    ASSERT_TRUE(lua.Run(std::string("a:SetAnimationProgress(") + seek.progress + ")"));
    EXPECT_EQ(lua.Eval("a:GetAnimationCurrentFrame()"), seek.frame) << seek.progress;
  }
  ASSERT_TRUE(lua.Run("a:SetAnimationLoop(true) a:SetAnimationSpeed(4) a:AnimationPlayBackward()"));
  EXPECT_EQ(lua.Eval("a:AnimationIsPlaying() and a:AnimationIsBackwards() and a:AnimationIsLooped()"), "true");
  EXPECT_EQ(lua.Eval("a:GetAnimationDuration()"), "0.25");
  ASSERT_TRUE(lua.Run("a:AnimationPause()"));
  EXPECT_EQ(lua.Eval("a:AnimationIsPaused()"), "true");
  ASSERT_TRUE(lua.Run("a:AnimationReset()"));
  EXPECT_EQ(lua.Eval("a:AnimationIsPaused() or a:AnimationIsPlaying()"), "false");
  EXPECT_EQ(lua.Eval("a:GetAnimationProgress()"), "1.0");
  EXPECT_EQ(lua.Eval("a:GetBaseObject() == base"), "true");

  // Without an animation the answers are false and 0.
  ASSERT_TRUE(lua.Run("none:AnimationPlay() none:SetAnimationCurrentFrame(3)"));
  EXPECT_EQ(lua.Eval("none:AnimationIsPlaying()"), "false");
  EXPECT_EQ(lua.Eval("none:GetAnimationFrameCount() + none:GetAnimationCurrentFrame()"), "0");
  lua.Stop();
}

TEST_F(LayoutAnimSprites, RebuildsStartOverFromTheResource)
{
  CAnimSpriteObject* sprite = LoadAnim("Rebuild", "TexAnim:Anim");
  ASSERT_NE(sprite, nullptr);
  CResourceBase* anim = Resource("TexAnim:Anim");
  // Puts the sprite in a state that differs from a new one in the three things fresh checks: it
  // plays, loops and stands at 0.5.
  auto played = [&] {
    sprite->AnimationPlay();
    sprite->SetAnimationLoop(true);
    sprite->Tick(0.5f);
    EXPECT_TRUE(sprite->AnimationIsPlaying());
  };
  auto fresh = [&](const char* what) {
    ASSERT_NE(sprite->GetAnimation(), nullptr) << what;
    EXPECT_FALSE(sprite->AnimationIsPlaying()) << what;
    EXPECT_FALSE(sprite->AnimationIsLooped()) << what;
    EXPECT_FLOAT_EQ(sprite->GetAnimationProgress(), 0.0f) << what;
  };
  played();
  anim->Unload();
  EXPECT_EQ(sprite->GetAnimation(), nullptr);
  anim->BeginLoad();
  anim->EndLoad();
  fresh("reload");
  played();
  // ApplyReplacements rebuilds the record even though this layout has no override, so playback
  // state set from outside is lost with it.
  sprite->ApplyReplacements();
  fresh("replacements");
  played();
  // A copy starts from the resource too, with a record of its own.
  std::unique_ptr<IObject> copy(sprite->Clone());
  auto* cloned = static_cast<CAnimSpriteObject*>(copy.get());
  ASSERT_NE(cloned->GetAnimation(), nullptr);
  EXPECT_NE(cloned->GetAnimation(), sprite->GetAnimation());
  // The original was playing and looping when it was cloned, so the stopped copy was built from
  // the resource and not from the original's record.
  EXPECT_FALSE(cloned->AnimationIsPlaying());
  // Another "Asset" replaces the record at the next update.
  sprite->m_pAsset->SetValue(Resource("TexAnim:Split"));
  sprite->Update();
  fresh("other asset");
  EXPECT_EQ(sprite->GetAnimationFrameCount(), 1);
}

TEST_F(LayoutAnimSprites, TheCurrentFrameDrawsOnlyWhenItsTextureIsLoaded)
{
  CAnimSpriteObject* sprite = LoadAnim("Drawn", "TexAnim:Anim");
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->GetShaderHelper(), nullptr);
  CAnimSpriteRenderer renderer;
  renderer.RenderObject(sprite, 0);
  // A unit quad: 32 pixels wide around the centre.
  EXPECT_TRUE(Near(Pixel(32, 32), 255, 0, 0)) << std::hex << Pixel(32, 32);
  // The quad spans pixels 16 to 48 both ways, so (20, 44) is near its corner and (8, 32) outside
  // it.
  EXPECT_TRUE(Near(Pixel(20, 44), 255, 0, 0)) << std::hex << Pixel(20, 44);
  EXPECT_TRUE(Near(Pixel(8, 32), 0, 0, 0)) << std::hex << Pixel(8, 32);

  Zarn::Render::ClearRenderTarget();
  sprite->SetAnimationCurrentFrame(9);
  // Frame 9 is the blue one. With its texture unloaded nothing is drawn, and after the reload the
  // frame shows again without any call to the sprite.
  Resource("Texture:Blue")->Unload();
  renderer.RenderObject(sprite, 0);
  EXPECT_TRUE(Near(Pixel(32, 32), 0, 0, 0)) << std::hex << Pixel(32, 32);
  Resource("Texture:Blue")->BeginLoad();
  Resource("Texture:Blue")->EndLoad();
  renderer.RenderObject(sprite, 0);
  EXPECT_TRUE(Near(Pixel(32, 32), 0, 0, 255)) << std::hex << Pixel(32, 32);

  // Without its record nothing is drawn.
  Zarn::Render::ClearRenderTarget();
  Resource("TexAnim:Anim")->Unload();
  renderer.RenderObject(sprite, 0);
  renderer.RenderObject(nullptr, 0);
  EXPECT_TRUE(Near(Pixel(32, 32), 0, 0, 0)) << std::hex << Pixel(32, 32);
}

TEST_F(LayoutAnimSprites, FlipsOfTheObjectOrAnOddNumberOfAncestorsMirrorThePicture)
{
  CAnimSpriteObject* sprite = LoadAnim("Flipped", "TexAnim:Split");
  ASSERT_NE(sprite, nullptr);
  CContainerObject outer(&context), inner(&context);
  inner.SetParent(&outer);
  sprite->SetParent(&inner);
  struct SCase {
    bool own, inner, outer;
    bool mirrored;
  };
  // The rows fit a count of the flips that are set: two cancel out, one or three mirror the
  // picture.
  const SCase cases[] = {
      {false, false, false, false}, {true, false, false, true}, {false, true, false, true},
      {false, true, true, false},   {true, true, true, true},
  };
  for (const SCase& c : cases) {
    outer.m_pFlipX->SetValue(c.outer);
    inner.m_pFlipX->SetValue(c.inner);
    sprite->m_pFlipX->SetValue(c.own);
    // Updates run from the outermost parent inwards because each object takes in its parent's
    // world flip; in another order a child could use the one of the previous case.
    outer.Update();
    inner.Update();
    sprite->Update();
    Zarn::Render::ClearRenderTarget();
    CAnimSpriteRenderer().RenderObject(sprite, 0);
    // 22 and 42 lie ten pixels left and right of the centre, inside the quad's 16 to 48 and clear
    // of the colour edge at 32.
    const bool redLeft = Near(Pixel(22, 32), 255, 0, 0) && Near(Pixel(42, 32), 0, 0, 255);
    const bool redRight = Near(Pixel(22, 32), 0, 0, 255) && Near(Pixel(42, 32), 255, 0, 0);
    EXPECT_TRUE(c.mirrored ? redRight : redLeft)
        << c.own << c.inner << c.outer << std::hex << " " << Pixel(22, 32) << " " << Pixel(42, 32);
  }
  // The sprite belongs to its layout and outlives the two local containers, so it is detached
  // before they go.
  sprite->SetParent(nullptr);
  inner.SetParent(nullptr);
}

} // namespace

namespace {

using ImageSourceScripts = LuaFixture;

TEST_F(ImageSourceScripts, TwoProxiesPerSourceAndNoneOwnsIt)
{
  // The test holds the sources and scripts get plain pointers, so ownership can be checked by
  // collecting the proxies.
  auto atlas = std::make_unique<Ulmara::Layout::ImageFromAtlas>();
  auto texture = std::make_unique<Ulmara::Layout::ImageFromTexture>();
  SetGlobal("atlas", atlas.get());
  SetGlobal("texture", texture.get());
  EXPECT_EQ(Eval("atlas:GetBaseObject() ~= atlas"), "true");
  EXPECT_EQ(Eval("atlas:GetBaseObject() == atlas:GetBaseObject()"), "true");
  EXPECT_EQ(Eval("atlas:GetBaseObject():GetTypeID()"), "1");
  EXPECT_EQ(Eval("texture:GetBaseObject():GetTypeID()"), "0");
  // GetThis answers the source's own class, from either view.
  EXPECT_EQ(Eval("atlas:GetBaseObject():GetThis() == atlas"), "true");
  EXPECT_EQ(Eval("texture:GetThis() == texture"), "true");
  EXPECT_EQ(Eval("getmetatable(atlas).__type"), "Ulmara::Layout::ImageFromAtlas");
  EXPECT_EQ(Eval("getmetatable(atlas:GetBaseObject()).__type"), "Ulmara::Layout::ImageSource");
  EXPECT_EQ(Eval("type(_G['Ulmara::Layout::ImageFromTexture'])"), "table");

  // A self of another class gives no values; one that is no proxy raises.
  EXPECT_EQ(Eval("select('#', atlas:GetBaseObject().GetTypeID(atlas))"), "0");
  // GetThis is taken from the texture's class but called with an atlas proxy. A proxy of the wrong
  // class ends in zero values, whereas the empty table in the next check raises an error.
  EXPECT_EQ(Eval("select('#', texture.GetThis(atlas))"), "0");
  EXPECT_NE(Eval("atlas:GetBaseObject().GetTypeID({})").find("Failed to cast table"), std::string::npos);

  // Collecting every proxy deletes nothing.
  ASSERT_TRUE(Run("atlas, texture = nil, nil collectgarbage() collectgarbage()"));
  // The source still answers after both collections, so no finaliser of a proxy deleted it.
  EXPECT_EQ(atlas->GetTypeID(), Ulmara::Layout::ImageSource::TYPE_ATLAS);
  // A source deleted first leaves its proxies unusable, not dangling.
  SetGlobal("kept", texture.get());
  // The script reaches the source through the new global "kept", since the earlier ones were set
  // to nil. Eval hands back the error text, which the check searches.
  texture.reset();
  EXPECT_NE(Eval("kept:GetThis()").find("error"), std::string::npos);
}

} // namespace
