/*
 * Checks how CLocationBackground turns a restaurant's background scenes into one prerendered
 * picture shown by a display sprite. The first tests cover the screen geometry as plain
 * arithmetic. LocationBackgroundTest then covers sorting, the choice of scene and the choice of
 * interior variants without drawing. BackgroundPictureTest draws on a small headless screen and
 * compares pixels. The usual path is AddObject for scenes and sprites, RequestResources, which
 * also selects a scene, and Render, which draws the picture once per selection. Saved item levels
 * are read at selection, so tests store them beforehand.
 */
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/Core/Assets/ulResourceDescriptorList.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulProperty.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Platform/Gfx/HeadlessPresenter.h"
#include "Platform/Gfx/Resources.h"
#include "Src/Game/ovLocationBackground.h"
#include "Tests/Common/BackBufferPixel.h"
#include "Tests/Framework/SimpleShaderSupport.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tools/LayoutWriter.h"
#include "Tools/ProgramWriter.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFrame.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZTransform.h"

namespace {

using Ovenfly::CLocationBackground;
using Ulmara::CResourceTexture;
using Ulmara::Vector2;
using Ulmara::Layout::IObject;

TEST(LocationBackgroundGeometry, ASpriteWiderThanTheScreenIsClippedToIt)
{
  // The visible area runs from -aspect to aspect across and from -1 to 1 upwards, here about
  // -1.778 to 1.778 by -1 to 1.
  const float aspect = 1920.0f / 1080.0f;
  // A box is given as centre, then full size. This one spans x -2 to 2 and is cut on both sides
  // alike, so its width becomes 3.556 and its centre stays at 0.
  const CLocationBackground::SScreenBox clipped = CLocationBackground::ClipToScreen({{0.0f, 0.0f}, {4.0f, 2.0f}}, aspect);
  EXPECT_FLOAT_EQ(clipped.size.x, 2.0f * aspect);
  EXPECT_FLOAT_EQ(clipped.size.y, 2.0f);
  EXPECT_FLOAT_EQ(clipped.offset.x, 0.0f);
  EXPECT_FLOAT_EQ(clipped.offset.y, 0.0f);

  int w = 0, h = 0;
  CLocationBackground::PixelSize(clipped.size, 1920, 1080, w, h);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
  // Half the back buffer's height is one unit on both axes: 4 / 2 × 1080 = 2160 and 2 / 2 × 1080 =
  // 1080. The width of the screen does not limit the result.
  CLocationBackground::PixelSize({4.0f, 2.0f}, 1920, 1080, w, h);
  EXPECT_EQ(w, 2160) << "the render target covers the whole sprite";
  EXPECT_EQ(h, 1080);
  CLocationBackground::PixelSize({4.0f, 2.0f}, 0, 0, w, h);
  EXPECT_EQ(w, 0) << "no screen yet";
  EXPECT_EQ(h, 0);

  // A box hanging over the top right corner keeps only its inner part.
  const CLocationBackground::SScreenBox corner = CLocationBackground::ClipToScreen({{1.5f, 0.8f}, {1.0f, 1.0f}}, aspect);
  // The box spans x 1.0 to 2.0 and y 0.3 to 1.3. Cut at 1.778 and 1, it keeps 0.778 by 0.7 with
  // its centre at about (1.389, 0.65), so the centre moves along with the cut.
  EXPECT_FLOAT_EQ(corner.size.x, aspect - 1.0f);
  EXPECT_FLOAT_EQ(corner.size.y, 0.7f);
  EXPECT_FLOAT_EQ(corner.offset.x, aspect - (aspect - 1.0f) / 2.0f);
  EXPECT_FLOAT_EQ(corner.offset.y, 1.0f - 0.35f);
}

// The wallet client's item table of restaurant 3: the sofa is saved at
// index 4.
class InteriorServer : public FakeServer {
public:
  using FakeServer::FakeServer;
  std::vector<Ovenfly::SInteriorItemName> GetInteriorItems(int location) const override
  {
    // Other restaurants have an empty table, so the names resolve for restaurant 3 alone.
    if (location != 3)
      return {};
    return {{4, "Sofa"}, {7, "Lamp"}};
  }
};

// Restaurant 3 with its record, a texture kind and a layout kind; the scenes'
// layouts are written by the layout writer.
class LocationBackgroundTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    Ovenfly::SGameParts parts;
    // The factory keeps a raw pointer in the fixture and hands the same object to the game data.
    parts.server = [this](Ovenfly::CGameData&) -> Ovenfly::IServerManager* {
      return server = new InteriorServer(log, "Server");
    };
    Make(true, std::move(parts));
    // The record must exist and be the current one, since the tests reach the scene counter and
    // the saved item levels through it.
    Ovenfly::SLocation location;
    location.Nr = 3;
    game->AddSLocation(location);
    game->m_iCurrentLocation = 3;
    manager = Ulmara::CResourceManager::GetInstance();
    textureGroup = Zarn::VideoMemory::AllocateTextureGroup();
    manager->AddLoader(new CResourceTexture::CLoader(textureGroup));
    // The pointer is kept beside the registration because Scene creates its layouts directly
    // through this loader.
    layoutLoader = new Ulmara::CResourceLayout2D::CLoader(nullptr, &dispatcher);
    manager->AddLoader(layoutLoader);
  }
  void TearDown() override
  {
    // Scenes refer to the layouts, so they go first. The texture group was given to the texture
    // loader and is released last, after the base class has torn down.
    objects.clear();
    layouts.clear();
    GameDataTest::TearDown();
    Zarn::VideoMemory::ReleaseGroup(textureGroup);
  }

  // A scene without a layout, enough for tests of sorting, order and placement. The fixture owns
  // it until TearDown and callers get a plain pointer.
  IObject* Scene()
  {
    objects.push_back(std::make_unique<Ulmara::Layout::CSceneObject>(nullptr));
    return objects.back().get();
  }
  // A scene showing a layout of those sprites.
  Ulmara::Layout::CSceneObject* Scene(const std::vector<Tools::SLayoutObject>& children)
  {
    Tools::SLayoutFile file;
    file.xmlObjects = children;
    // Numbering by the layouts made so far keeps the files apart: Scene0, Scene1 and so on.
    const std::string name = "Scene" + std::to_string(layouts.size());
    std::ofstream(TestDir() + "/" + name + ".2dl") << Tools::MakeLayoutDescriptor(file);
    // The layout is not added to the resource manager, so this list is what keeps it alive while
    // the scene shows it.
    layouts.emplace_back(layoutLoader->Create("", name.c_str(), Ulmara::CResourceLayout2D::CParams()));
    layouts.back()->BeginLoad();
    layouts.back()->EndLoad();
    auto* scene = static_cast<Ulmara::Layout::CSceneObject*>(Scene());
    // The asset is set first, then Update and ApplyReplacements bring the layout into the scene.
    // The check below uses EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    scene->m_pAsset->SetValue(layouts.back().get());
    scene->Update();
    scene->ApplyReplacements();
    EXPECT_NE(scene->GetLayout(), nullptr);
    return scene;
  }
  static Tools::SLayoutObject Child(const char* name, std::vector<Tools::SLayoutProperty> properties,
                                    const char* texture = "Texture:White")
  {
    Tools::SLayoutObject child;
    child.type = "Sprite2D";
    child.typeId = Ulmara::Layout::OBJECT_SPRITE2D;
    child.name = name;
    child.properties = std::move(properties);
    child.imageSource = Tools::SLayoutImageSource{"FromTexture", 1, {{"Asset", "Asset", texture}}, {}};
    return child;
  }
  Ulmara::Layout::CSpriteObject* Sprite()
  {
    objects.push_back(std::make_unique<Ulmara::Layout::CSpriteObject>(nullptr));
    return static_cast<Ulmara::Layout::CSpriteObject*>(objects.back().get());
  }
  // The saved level of an interior item in the restaurant's record.
  void SaveItem(int entry, int saveIndex, int level)
  {
    // The entry is a slot in the record and saveIndex says which item the slot holds, and the two
    // need not agree: SaveItem(1, 4, 2) puts item 4, the sofa, at level 2 into slot 1.
    Ovenfly::SLocationSave* block = game->GetCurrentLocationSave();
    block->envTimers[entry].saveIndex = saveIndex;
    block->envTimers[entry].level = level;
  }
  static std::vector<std::string> VisibleChildren(Ulmara::Layout::CSceneObject* scene)
  {
    std::vector<std::string> names;
    Ulmara::Layout::CLayout2D* layout = scene->GetLayout();
    // Names come in layout order, which the expected lists rely on.
    for (int i = 0; i < layout->GetObjectCount(); ++i)
      if (layout->GetObject(i)->IsVisible())
        names.emplace_back(layout->GetObject(i)->GetName());
    return names;
  }

  Ulmara::CResourceManager* manager = nullptr;
  Ulmara::CResourceLayout2D::CLoader* layoutLoader = nullptr;
  int textureGroup = -1;
  std::vector<std::unique_ptr<Ulmara::CResourceBase>> layouts;
  std::vector<std::unique_ptr<IObject>> objects;
};

TEST_F(LocationBackgroundTest, ObjectsAreSortedByKind)
{
  CLocationBackground background(game.get());
  IObject* scene = Scene();
  IObject* display = Sprite();
  IObject* extra = Sprite();
  // Hidden beforehand to show that AddObject makes the display sprite visible, just as it hides a
  // scene. The first sprite added becomes the display sprite and the later one counts as extra.
  display->SetVisible(false);
  background.AddObject(scene);
  background.AddObject(display);
  background.AddObject(extra);
  EXPECT_FALSE(scene->IsVisible());
  EXPECT_TRUE(display->IsVisible());
  EXPECT_EQ(background.GetDisplaySprite(), display);
  EXPECT_EQ(background.GetScenes(), (std::vector<IObject*>{scene}));
  EXPECT_EQ(background.GetExtraSprites(), (std::vector<IObject*>{extra}));
}

TEST_F(LocationBackgroundTest, ThePictureIsRegisteredAtTheDisplaySpritesPixelSize)
{
  Zarn::g_Device.backBufferWidth = 1920;
  Zarn::g_Device.backBufferHeight = 1080;
  {
    // The inner block ends the background's life before the global back buffer size is set back to
    // zero.
    CLocationBackground background(game.get());
    Ulmara::Layout::CSpriteObject* display = Sprite();
    display->SetSize({4.0f, 2.0f});
    background.AddObject(display);
    EXPECT_EQ(background.GetRenderTarget(), nullptr) << "not without a scene";
    background.AddObject(Scene());
    CResourceTexture* picture = background.GetRenderTarget();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(manager->FindResource("RT_LocationBackground"), picture);
    auto* params = static_cast<CResourceTexture::CParams*>(picture->GetParams());
    EXPECT_TRUE(params->fromMemory);
    // The registered size is that of the whole sprite, 4 / 2 × 1080 = 2160, although the screen is
    // 1920 wide. Cutting to the screen belongs to the prerender.
    EXPECT_EQ(params->widthInMemory, 2160);
    EXPECT_EQ(params->heightInMemory, 1080);
    EXPECT_EQ(picture->GetPixelWidth(), 1) << "pixels come with the first prerender";
    // A further scene must not replace the picture, which all scenes share.
    background.AddObject(Scene());
    EXPECT_EQ(background.GetRenderTarget(), picture);

    // The restaurant's request holds the picture once; its release drops it.
    background.RequestResources();
    background.RequestResources();
    EXPECT_EQ(picture->m_iRequestCount, 1);
    // The sprite is bound to the picture as it would be after a prerender. The release has to
    // detach it too, or the sprite would keep an image source for a picture that is gone.
    display->SetImageSource(new Ulmara::Layout::ImageFromTexture(picture));
    background.ReleaseResources();
    EXPECT_FALSE(manager->HasResource("RT_LocationBackground"));
    EXPECT_EQ(background.GetRenderTarget(), nullptr);
    EXPECT_EQ(display->GetImageSource(), nullptr);
  }
  Zarn::g_Device.backBufferWidth = Zarn::g_Device.backBufferHeight = 0;
}

TEST_F(LocationBackgroundTest, ScenesTakeTurnsByTheSceneCounter)
{
  CLocationBackground background(game.get());
  std::vector<IObject*> scenes{Scene(), Scene(), Scene()};
  for (auto* scene : scenes)
    background.AddObject(scene);
  background.AddObject(Sprite());
  Ovenfly::SLocation* location = game->GetSLocation(3);
  // The counter is taken modulo the number of scenes: with three scenes, counter 3 gives 3 % 3 =
  // 0, the first again.
  const int expected[] = {0, 1, 2, 0};
  for (int level = 0; level < 4; ++level) {
    background.SelectScene();
    EXPECT_EQ(background.GetSelectedScene(), scenes[size_t(expected[level])]) << "level " << level;
    EXPECT_FALSE(background.IsPrerendered());
    ++location->sceneCounter;
  }
}

TEST_F(LocationBackgroundTest, ASelectedSceneGetsItsPlacementBackWhenAnotherIsSelected)
{
  CLocationBackground background(game.get());
  IObject* first = Scene();
  background.AddObject(first);
  background.AddObject(Scene());
  // The placement is set after AddObject but before SelectScene, so what comes back later is the
  // placement found at selection, not the one at adding.
  first->SetOffset({0.25f, -0.5f});
  first->SetScale({2.0f, 1.5f});
  const Vector2 size = first->GetSize();
  background.SelectScene();
  // Stands for whatever moves or mirrors the scene while it is selected. None of it may survive
  // the next selection.
  first->SetOffset({3.0f, 3.0f});
  first->SetScale({5.0f, -5.0f});
  // Moves the turn on to the second scene. Without it the same scene would be selected again.
  ++game->GetSLocation(3)->sceneCounter;
  background.SelectScene();
  EXPECT_FLOAT_EQ(first->GetOffset().x, 0.25f);
  EXPECT_FLOAT_EQ(first->GetOffset().y, -0.5f);
  EXPECT_FLOAT_EQ(first->GetScale().x, 2.0f) << "the layout's scale stays";
  EXPECT_FLOAT_EQ(first->GetScale().y, 1.5f);
  EXPECT_FLOAT_EQ(first->GetSize().x, size.x);
  EXPECT_FLOAT_EQ(first->GetSize().y, size.y);
}

TEST_F(LocationBackgroundTest, InteriorVariantsShowByTheSavedLevelOfTheirItem)
{
  // A child without an item property for restaurant 3 is shown at any level. A child with one is
  // shown when its EnvItemUpgrade equals the saved level. A child with EnvUpgradeScreenPart stays
  // hidden even when its level matches, as SofaFrame does at level 2.
  Ulmara::Layout::CSceneObject* scene = Scene({
      Child("Floor", {}),
      Child("Sofa1", {{"EnvItem_Loc03", "string", "Sofa"}, {"EnvItemUpgrade", "int", "1"}}),
      Child("Sofa2", {{"EnvItem_Loc03", "string", "Sofa"}, {"EnvItemUpgrade", "int", "2"}}),
      // Another restaurant's item property does not count here.
      Child("Rug", {{"EnvItem_Loc04", "string", "Rug"}}),
      Child("Frame", {{"EnvUpgradeScreenPart", "string", "Frame"}}),
      Child("SofaFrame", {{"EnvItem_Loc03", "string", "Sofa"}, {"EnvItemUpgrade", "int", "2"},
                          {"EnvUpgradeScreenPart", "string", "Frame"}}),
      // Not in the wallet client's table: read as the item at index 0.
      Child("Vase", {{"EnvItem_Loc03", "string", "Vase"}, {"EnvItemUpgrade", "int", "3"}}),
  });
  CLocationBackground background(game.get());
  background.AddObject(scene);
  background.AddObject(Sprite());
  struct Case {
    int sofaLevel, indexZeroLevel;
    std::vector<std::string> shown;
  };
  // The -1 for index 0 matches no variant and keeps the vase hidden. Sofa level 0 likewise matches
  // neither Sofa1 nor Sofa2, so no sofa is shown at all.
  const Case cases[] = {
      {1, -1, {"Floor", "Sofa1", "Rug"}},
      {2, -1, {"Floor", "Sofa2", "Rug"}},
      {0, 3, {"Floor", "Rug", "Vase"}},
      {2, 3, {"Floor", "Sofa2", "Rug", "Vase"}},
  };
  for (const Case& c : cases) {
    SaveItem(0, 0, c.indexZeroLevel);
    SaveItem(1, 4, c.sofaLevel);
    background.SelectScene();
    EXPECT_EQ(VisibleChildren(scene), c.shown) << "sofa at level " << c.sofaLevel;
    // The held list contains plain children such as Floor as well as item variants, so its length
    // equals the number of visible children.
    std::vector<std::string> held;
    for (IObject* object : background.GetShownInteriorItems())
      held.emplace_back(object->GetName());
    EXPECT_EQ(held.size(), c.shown.size());
  }
  // An item the record does not hold shows none of its variants.
  SaveItem(1, -1, 0);
  // Slot 1 no longer names item 4, so the sofa has no level. Slot 0 still holds level 3 from the
  // last case, which is why the vase remains.
  background.SelectScene();
  EXPECT_EQ(VisibleChildren(scene), (std::vector<std::string>{"Floor", "Rug", "Vase"}));
}

// Coloured textures from memory; the layout sprites draw through the simple
// shader on a 96 x 64 headless screen (aspect 1.5: one pixel is 1/32 unit).
class BackgroundPictureTest : public LocationBackgroundTest {
protected:
  void SetUp() override
  {
    LocationBackgroundTest::SetUp();
    Zarn::ResetEngineStateForTests();
    std::string error;
    // The program files must be on disk before LoadSimpleShader reads from the same directory
    // further down.
    ASSERT_TRUE(Tools::WriteBuiltinProgramFiles(TestDir(), error)) << error;
    // Presenter and window bounds are set before CreateDevice. The back buffer takes its 96 x 64
    // from those bounds, as the check after BeginFrame confirms.
    Zarn::g_Device.presenter = &presenter;
    Zarn::g_Device.windowBounds = [](float& width, float& height) {
      width = 96.0f;
      height = 64.0f;
    };
    Zarn::CreateDevice();
    Zarn::Render::InitRenderState();
    Zarn::SimpleGeometry::Init();
    ASSERT_TRUE(Zarn::Render::BeginFrame());
    ASSERT_EQ(Zarn::g_Device.backBufferWidth, 96);
    renderModule = std::make_unique<Ulmara::CRenderModule>();
    // The global merely borrows the module, and the fixture owns it. TearDown clears the global
    // before it frees the module.
    Ulmara::g_pRenderModule = renderModule.get();
    manager->AddLoader(new Ulmara::CResourceDescriptorList::Loader(manager));
    SimpleShaderTest::LoadSimpleShader(TestDir(), *manager);
    Texture("Texture:Red", 255, 0, 0);
    Texture("Texture:Green", 0, 255, 0);
    Texture("Texture:Blue", 0, 0, 255);
    Texture("Texture:White", 255, 255, 255);
    // As the scene manager draws the layouts.
    Zarn::Render::STransformState& transform = Zarn::Render::g_Transform;
    transform.projection.matrix = Ulmara::Layout::MakeAspectMatrix();
    ++transform.projection.counter;
    Zarn::Render::SRenderState& state = Zarn::Render::g_RenderState;
    // The sprites lie flat over one another, so draw order and not depth decides what is on top.
    // Blending has to be on for the half-transparent wall.
    state.depthTest = false;
    state.cullMode = 0;
    state.blendEnabled = true;
    state.blendMode = 1;
  }
  void TearDown() override
  {
    objects.clear();
    layouts.clear();
    // A failed ASSERT in SetUp may leave no frame open, and TearDown still runs then, so the frame
    // is ended only if there is one.
    if (Zarn::Render::IsInFrame())
      Zarn::Render::EndFrame();
    Ulmara::g_pRenderModule = nullptr;
    renderModule.reset();
    LocationBackgroundTest::TearDown();
    Zarn::ResetEngineStateForTests();
  }

  void Texture(const char* name, uint8_t r, uint8_t g, uint8_t b)
  {
    CResourceTexture::CParams params;
    params.fromMemory = true;
    params.widthInMemory = params.heightInMemory = 4;
    auto* texture = static_cast<CResourceTexture*>(manager->GetLoader("Texture")->Create(name, name, params));
    // Sixteen pixels for 4 x 4, four bytes each in the order red, green, blue, alpha. They are
    // written before the load that turns them into a texture.
    for (int i = 0; i < 16; ++i) {
      uint8_t* pixel = texture->GetPixels() + 4 * i;
      pixel[0] = r;
      pixel[1] = g;
      pixel[2] = b;
      pixel[3] = 255;
    }
    manager->AddResource(name, texture);
    texture->BeginLoad();
    texture->EndLoad();
  }

  // The display sprite: 3.25 x 1.5 at (0.25, -0.125), its right part beyond
  // the screen, with the two float parameters of its shader.
  Ulmara::Layout::CSpriteObject* DisplaySprite()
  {
    Ulmara::Layout::CSpriteObject* sprite = Sprite();
    sprite->SetShaderHelperFactory(&factory);
    sprite->SetShader(manager->FindResource(Ulmara::kSimpleShaderName));
    // The sprite spans x -1.375 to 1.875 and y -0.875 to 0.625. Cut at the screen's edge of 1.5 it
    // keeps 2.875 units around x 0.0625, which is 92 pixels starting at (-1.375 + 1.5) × 32 = 4.
    // Its rows run from (1 - 0.625) × 32 = 12 to 60.
    sprite->SetSize({3.25f, 1.5f});
    sprite->SetOffset({0.25f, -0.125f});
    // The properties must exist for the prerender's values to have somewhere to go. They start at
    // zero, so a value that was not written would show.
    for (const char* name : {"ShaderParameter_Float2", "ShaderParameter_Float3"})
      sprite->GetProperties()->AddProperty(
          new Ulmara::Layout::CGenericProperty<float>(name, Ulmara::Layout::PROP_FLOAT, 0.0f));
    sprite->Update();
    return sprite;
  }
  // The picture scene and the display sprite given to the background and
  // drawn once; the display sprite returned.
  Ulmara::Layout::CSpriteObject* ShowPicture(CLocationBackground& background)
  {
    background.AddObject(PictureScene());
    Ulmara::Layout::CSpriteObject* display = DisplaySprite();
    background.AddObject(display);
    // The request selects the scene and so reads the saved sofa level. Callers must call SaveItem
    // before ShowPicture.
    background.RequestResources();
    background.Render();
    return display;
  }
  // Every pixel edge of the scene and the sprite falls on a pixel boundary,
  // the scene is scaled and neither centred on the sprite nor at the origin.
  Ulmara::Layout::CSceneObject* PictureScene()
  {
    // Scaled by 1.25 and moved, the floor covers columns 20 to 84 and rows 24 to 56, the wall
    // columns 20 to 52 and rows 8 to 24, and the sofas columns 60 to 76 and rows 16 to 32. Both
    // sofas share one spot, so colour alone tells the levels apart. A visible Frame would paint
    // everything white.
    Ulmara::Layout::CSceneObject* scene = Scene({
        Child("Floor", {{"Size", "Vector2", "1.6;0.8"}, {"Offset", "Vector2", "0;-0.4"}}, "Texture:Red"),
        Child("Wall", {{"Size", "Vector2", "0.8;0.4"}, {"Offset", "Vector2", "-0.4;0.2"}, {"Color", "RGBA", "255;255;255;128"}},
              "Texture:Green"),
        Child("Sofa1", {{"Size", "Vector2", "0.4;0.4"}, {"Offset", "Vector2", "0.4;0"}, {"EnvItem_Loc03", "string", "Sofa"},
                        {"EnvItemUpgrade", "int", "1"}},
              "Texture:White"),
        Child("Sofa2", {{"Size", "Vector2", "0.4;0.4"}, {"Offset", "Vector2", "0.4;0"}, {"EnvItem_Loc03", "string", "Sofa"},
                        {"EnvItemUpgrade", "int", "2"}},
              "Texture:Blue"),
        Child("Frame", {{"Size", "Vector2", "4;4"}, {"EnvUpgradeScreenPart", "string", "Frame"}}, "Texture:White"),
    });
    scene->SetOffset({0.125f, 0.25f});
    scene->SetScale({1.25f, 1.25f});
    return scene;
  }
  // The picture's 92 x 48 pixels as its texture holds them.
  static std::vector<uint8_t> Picture(CResourceTexture* picture)
  {
    int w = 0, h = 0;
    const Zarn::VideoMemory::PixelBuffer read(picture->GetTexture()->ReadPixels(w, h));
    std::vector<uint8_t> rows;
    // The texture may be larger than the picture, so rows are stepped by the texture's width w and
    // cut to 92 pixels. A failed read gives an empty vector, which is why callers check the length
    // first.
    for (int y = 0; read && y < std::min(h, 48); ++y)
      rows.insert(rows.end(), read.get() + y * w * 4, read.get() + (y * w + std::min(w, 92)) * 4);
    return rows;
  }
  static uint32_t Pixel(int x, int y) { return BackBufferPixel(x, y); }
  static std::vector<uint32_t> Screen()
  {
    // Returns a copy, so a kept screen does not change when later draws overwrite the buffer.
    const Platform::Gfx::Texture& buffer = FinishedBackBuffer();
    return std::vector<uint32_t>(buffer.Texels(), buffer.Texels() + buffer.Width() * buffer.Height());
  }
  static void DrawVisibleChildren(Ulmara::Layout::CSceneObject* scene)
  {
    Ulmara::Layout::CLayout2D* layout = scene->GetLayout();
    // Later objects are drawn over earlier ones, so the sofa ends up on top of the floor.
    for (int i = 0; i < layout->GetObjectCount(); ++i)
      if (IObject* object = layout->GetObject(i); object->IsVisible())
        object->GetRenderer()->RenderObject(object, 0);
  }

  Platform::Gfx::HeadlessPresenter presenter;
  std::unique_ptr<Ulmara::CRenderModule> renderModule;
  Ulmara::Layout::ShaderHelperFactory factory;
};

TEST_F(BackgroundPictureTest, TheDisplaySpriteShowsTheSceneAsItWouldBeDrawn)
{
  SaveItem(0, 4, 2);
  Ulmara::Layout::CSceneObject* scene = PictureScene();
  Ulmara::Layout::CSpriteObject* display = DisplaySprite();
  CLocationBackground background(game.get());
  background.AddObject(scene);
  background.AddObject(display);
  background.RequestResources();
  ASSERT_EQ(background.GetSelectedScene(), scene);

  // The scene drawn directly, with the variants the selection shows.
  scene->SetVisible(true);
  // AddObject hid the scene, so it is shown again for this direct draw. Which children are visible
  // was already settled by the selection in RequestResources.
  scene->Update();
  Zarn::Render::ClearRenderTarget();
  DrawVisibleChildren(scene);
  const std::vector<uint32_t> direct = Screen();
  // The index is row × 96 + column and red is the lowest byte, so 0x0000FF is the red floor.
  // Column 20 is the floor's first, which also pins down the scene's placement.
  ASSERT_EQ(direct[48 * 96 + 20] & 0xFFFFFFu, 0x0000FFu) << "floor";
  ASSERT_EQ(direct[24 * 96 + 60] & 0xFFFFFFu, 0xFF0000u) << "blue sofa of level 2";

  // The direct drawing is wiped first, so anything on the screen after Render could come from the
  // prerender alone.
  Zarn::Render::ClearRenderTarget();
  background.Render();
  EXPECT_TRUE(background.IsPrerendered());
  EXPECT_TRUE(background.GetShownInteriorItems().empty()) << "held only until the prerender";
  EXPECT_EQ(Zarn::g_Device.currentRenderTarget, Zarn::g_Device.backBuffer);
  EXPECT_EQ(Screen(), std::vector<uint32_t>(96 * 64, 0xFF000000u)) << "the prerender draws off screen";

  // The picture covers the part of the sprite on the screen, x 4 to 96 and
  // y 12 to 60, and stays opaque where the half-transparent wall is.
  CResourceTexture* picture = background.GetRenderTarget();
  ASSERT_EQ(picture->GetPixelWidth(), 92);
  ASSERT_EQ(picture->GetPixelHeight(), 48);
  const std::vector<uint8_t> pixels = Picture(picture);
  ASSERT_EQ(pixels.size(), 92u * 48 * 4);
  for (int i = 0; i < 92 * 48; ++i)
    ASSERT_EQ(pixels[4 * i + 3], 255) << i;
  // The prerender has cut the sprite itself to its visible part, from 3.25 units wide to 2.875, so
  // the picture's 92 pixels fit it one to one.
  EXPECT_FLOAT_EQ(display->GetOffset().x, 0.0625f);
  EXPECT_FLOAT_EQ(display->GetSize().x, 2.875f);
  Zarn::VideoMemory::CTexture* texture = picture->GetTexture();
  ASSERT_NE(texture, nullptr);
  // Both values are two texels of the actual texture, whose sides may exceed the picture's 92 x
  // 48.
  EXPECT_FLOAT_EQ(display->GetFloatPropertyValue("ShaderParameter_Float2"), 2.0f / float(texture->textureWidth));
  EXPECT_FLOAT_EQ(display->GetFloatPropertyValue("ShaderParameter_Float3"), 2.0f / float(texture->textureHeight));

  display->GetRenderer()->RenderObject(display, 0);
  int compared = 0;
  for (int y = 12; y < 60; ++y)
    for (int x = 4; x < 96; ++x) {
      const uint32_t shown = Pixel(x, y), drawn = direct[size_t(y) * 96 + size_t(x)];
      // A tolerance of 2 in 255 per channel allows for rounding, as the colours pass through the
      // picture before they reach the screen.
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(int(shown >> (8 * c) & 255), int(drawn >> (8 * c) & 255), 2)
            << "pixel " << x << ", " << y << std::hex << ": " << shown << " for " << drawn;
      ++compared;
    }
  EXPECT_EQ(compared, 92 * 48);
}

// The picture's pixels live in its texture alone; a device reset, which
// unloads every texture and loads what is asked for again, shows the same
// picture.
TEST_F(BackgroundPictureTest, ThePictureKeepsNoBufferBesideItsTextureAndSurvivesADeviceReset)
{
  SaveItem(0, 4, 1);
  CLocationBackground background(game.get());
  Ulmara::Layout::CSpriteObject* display = ShowPicture(background);
  CResourceTexture* picture = background.GetRenderTarget();
  EXPECT_EQ(picture->GetPixels(), nullptr);
  Zarn::Render::ClearRenderTarget();
  display->GetRenderer()->RenderObject(display, 0);
  const std::vector<uint32_t> shown = Screen();
  // Makes sure that there is something to see. Otherwise two black screens would compare equal at
  // the end.
  ASSERT_NE(shown, std::vector<uint32_t>(96 * 64, 0xFF000000u));

  picture->Unload();
  // The request made in ShowPicture still stands, so the unloaded picture is among those loaded
  // again. The background does not render here, so the pixels have to come back without a new
  // prerender.
  manager->LoadRequested();
  ASSERT_TRUE(picture->IsLoaded());
  EXPECT_EQ(picture->GetPixels(), nullptr);
  display->Update();
  Zarn::Render::ClearRenderTarget();
  display->GetRenderer()->RenderObject(display, 0);
  EXPECT_EQ(Screen(), shown);
}

TEST_F(BackgroundPictureTest, OnlyTheFirstDrawAfterASelectionPrerenders)
{
  SaveItem(0, 4, 1);
  CLocationBackground background(game.get());
  Ulmara::Layout::CSpriteObject* display = ShowPicture(background);
  CResourceTexture* picture = background.GetRenderTarget();
  const std::vector<uint8_t> first = Picture(picture);
  ASSERT_EQ(first.size(), 92u * 48 * 4);
  // The pointer is kept because a repeated prerender could show itself by a new image source, even
  // with equal pixels.
  const Ulmara::Layout::ImageSource* source = display->GetImageSource();

  // A second draw changes nothing and draws nothing.
  SaveItem(0, 4, 2);
  Zarn::Render::ClearRenderTarget();
  background.Render();
  EXPECT_EQ(Screen(), std::vector<uint32_t>(96 * 64, 0xFF000000u));
  EXPECT_EQ(display->GetImageSource(), source);
  EXPECT_EQ(Picture(picture), first);

  // A screen too low for one row of the picture gives no pixels: the picture
  // keeps its own, the sprite still shows it.
  Zarn::g_Device.backBufferHeight = 1;
  // The sprite is 1.5 units high, which on one pixel of screen height makes 1.5 / 2 × 1 = 0.75 of
  // a row. Only the recorded height changes, and it is put back before any pixels are read.
  background.SelectScene();
  background.Render();
  Zarn::g_Device.backBufferHeight = 64;
  // The attempt counts as done although nothing was drawn, so Render does not try again until the
  // next selection.
  EXPECT_TRUE(background.IsPrerendered());
  ASSERT_EQ(picture->GetPixelWidth(), 92);
  EXPECT_EQ(Picture(picture), first);
  ASSERT_NE(display->GetImageSource(), nullptr);
  EXPECT_EQ(display->GetImageSource()->GetBoundResource(), picture);
  EXPECT_EQ(Zarn::g_Device.currentRenderTarget, Zarn::g_Device.backBuffer);

  // The next selection draws the new level of the sofa.
  background.SelectScene();
  background.Render();
  // Level 2 was saved earlier in this test but takes effect with this selection: the blue sofa
  // replaces the white one.
  EXPECT_NE(Picture(picture), first);
}

} // namespace
