#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Assets/ulResourceDescriptorList.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Application/ulAppContext.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Text/ulResourceFont.h"
#include "Tests/Common/TestFont.h"
#include "Tests/Framework/SimpleShaderSupport.h"
#include "Tests/Zarn/RenderTestSupport.h"
#include "Tools/LayoutWriter.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"

// The whole of a white texture.
class WhitePicture : public Ulmara::Layout::ImageSource {
public:
  explicit WhitePicture(Zarn::VideoMemory::CTextureBase* texture) : ImageSource(TYPE_TEXTURE), texture(texture) {}
  void Apply(Ulmara::Layout::SSpriteQuad& quad) override { quad.texture = texture; }
  ImageSource* Clone() const override { return new WhitePicture(texture); }
  Zarn::VideoMemory::CTextureBase* texture;
};

// A 2 x 2 texture of one colour (R | G << 8 | B << 16 | A << 24). Needs the
// engine's device.
inline std::unique_ptr<Zarn::VideoMemory::CTexture> PlainTexture(uint32_t rgba)
{
  auto texture = std::make_unique<Zarn::VideoMemory::CTexture>();
  texture->textureWidth = texture->imageWidth = 2;
  texture->textureHeight = texture->imageHeight = 2;
  const uint32_t texels[4] = {rgba, rgba, rgba, rgba};
  Zarn::SRenderLock lock;
  texture->Create(false, false, texels);
  return texture;
}

// A layout object of the given size placed at the given offset.
inline Tools::SLayoutObject PlacedObject(const char* type, int typeId, const char* name, const char* size,
                                         const char* offset)
{
  Tools::SLayoutObject object;
  object.type = type;
  object.typeId = typeId;
  object.name = name;
  object.properties = {{"Size", "Vector2", size}, {"Offset", "Vector2", offset}};
  return object;
}

// An open frame on the headless screen, ready for sprite arrays: no depth
// test or culling, the simple shader loaded by a new current manager and a
// white 2 x 2 texture.
struct SpriteScreen {
  void Start(const std::string& contentDir)
  {
    manager = std::make_unique<Ulmara::CResourceManager>();
    Prepare(contentDir, *manager);
  }
  // The same over a fixture's own manager, whose content folder is mounted.
  void Prepare(const std::string& contentDir, Ulmara::CResourceManager& target)
  {
    Zarn::Render::g_RenderState.depthTest = false;
    Zarn::Render::g_RenderState.cullMode = 0;
    if (!target.GetLoader("ResourceList"))
      target.AddLoader(new Ulmara::CResourceDescriptorList::Loader(&target));
    SimpleShaderTest::LoadSimpleShader(contentDir, target);
    white = PlainTexture(~0u);
  }
  // Start, with loaders for fonts and layouts and the box-glyph font "Box.fnt"
  // written beside the content.
  Ulmara::CResourceManager* StartWithLayouts(const std::string& contentDir, Ulmara::CAppContext& context,
                                             Ulmara::CEventDispatcher& dispatcher)
  {
    Start(contentDir);
    manager->AddLoader(new Ulmara::CResourceFont::Loader(5));
    manager->AddLoader(new Ulmara::CResourceLayout2D::CLoader(&context, &dispatcher));
    WriteFont(contentDir, "Box.fnt", AsciiBoxFont());
    return manager.get();
  }
  void Stop()
  {
    Ulmara::CResourceManager::SetInstance(nullptr);
    manager.reset();
    white.reset();
  }

  std::unique_ptr<Ulmara::CResourceManager> manager;
  std::unique_ptr<Zarn::VideoMemory::CTexture> white;
};

// For fixtures that are no render tests: the engine's device on a headless
// screen of the given size, as the shell starts it, with an open frame and a
// sprite screen over the fixture's manager. The screen is two layout units
// high, as the scene draws layouts.
struct HeadlessGameScreen {
  void Start(const std::string& contentDir, Ulmara::CResourceManager& manager, int screenWidth, int screenHeight)
  {
    width = screenWidth;
    height = screenHeight;
    Zarn::ResetEngineStateForTests();
    std::string error;
    ASSERT_TRUE(Tools::WriteBuiltinProgramFiles(contentDir, error)) << error;
    Zarn::g_Device.presenter = &presenter;
    Zarn::g_Device.windowBounds = [this](float& w, float& h) {
      w = float(width);
      h = float(height);
    };
    Zarn::CreateDevice();
    Zarn::Render::InitRenderState();
    Zarn::SimpleGeometry::Init();
    ASSERT_TRUE(Zarn::Render::BeginFrame());
    Zarn::Render::ClearRenderTarget();
    sprites.Prepare(contentDir, manager);
    Zarn::Render::STransformState& transform = Zarn::Render::g_Transform;
    transform.projection.matrix = Ulmara::Layout::MakeAspectMatrix();
    ++transform.projection.counter;
    Zarn::Render::g_RenderState.blendEnabled = true;
  }
  // Before the fixture's own tear-down.
  void EndFrame()
  {
    sprites.white.reset();
    if (Zarn::Render::IsInFrame())
      Zarn::Render::EndFrame();
  }
  // After it, once nothing holds engine objects.
  static void Reset() { Zarn::ResetEngineStateForTests(); }
  static uint32_t Pixel(int x, int y) { return BackBufferPixel(x, y); }

  Platform::Gfx::HeadlessPresenter presenter;
  SpriteScreen sprites;
  int width = 0;
  int height = 0;
};
