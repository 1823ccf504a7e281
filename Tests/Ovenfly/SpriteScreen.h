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
    Zarn::Render::g_RenderState.depthTest = false;
    Zarn::Render::g_RenderState.cullMode = 0;
    manager = std::make_unique<Ulmara::CResourceManager>();
    manager->AddLoader(new Ulmara::CResourceDescriptorList::Loader(manager.get()));
    SimpleShaderTest::LoadSimpleShader(contentDir, *manager);
    white = std::make_unique<Zarn::VideoMemory::CTexture>();
    white->textureWidth = white->imageWidth = 2;
    white->textureHeight = white->imageHeight = 2;
    const uint32_t texels[4] = {~0u, ~0u, ~0u, ~0u};
    Zarn::SRenderLock lock;
    white->Create(false, false, texels);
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
