/*
 * Builds, drives and tears down the resource system. The kinds table supplies a maker per loader;
 * Init runs the makers against a fresh manager, then creates the fallback texture and loads the
 * resident group through them. After that, Update commits finished background loads each pass and
 * runs deferred unloads. The makers read the module's texture group, manager, context and
 * dispatcher, so those must be in place before the table is walked, and Shutdown releases things
 * in an order that respects who still uses what.
 */
#include "Framework/Core/Assets/ulAssetModule.h"

#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Core/Assets/ulResourceDescriptorList.h"
#include "Framework/Core/Assets/ulResourceJsonFile.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Assets/ulResourceXmlFile.h"
#include "Framework/Core/Render/ulResourceShader.h"
#include "Framework/Core/Script/ulResourceScript.h"
#include "Framework/Core/Sound/ulResourceSound.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Resources/Buffer/ulResourceBuffer.h"
#include "Framework/Resources/Camera/ulResourceCamera.h"
#include "Framework/Resources/Collision/ulResourceCollision.h"
#include "Framework/Resources/Effect/ulResourceEffect.h"
#include "Framework/Resources/Graph/ulResourceGraph.h"
#include "Framework/Resources/Mask/ulResourceMask.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulResourceTextureAtlas.h"
#include "Framework/Resources/Spline/ulResourceSpline.h"
#include "Framework/Resources/TexAnim/ulResourceTexAnim.h"
#include "Framework/Resources/Texture/ulImageLoaders.h"
#include "Framework/Resources/Texture/ulResourceRenderTarget.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Framework/Text/ulResourceFont.h"
#include "Framework/Text/ulTextServices.h"
#include "ZarN/TextView/TextServices.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZAudioController.h"

#include <cstring>
#include <memory>

namespace Ulmara {

namespace {

constexpr const char* kSystemList = "System/Configs/SystemResources.res";
constexpr int kDefaultTextureSize = 8;

// Serves kinds whose loaders need nothing from the module; the unused parameter keeps the
// signature the table expects.
template <typename Loader>
CResourceLoader* Make(CAssetModule&)
{
  return new Loader();
}

// The shader loader with the framework's nine interfaces.
CResourceLoader* MakeShaderLoader(CAssetModule&)
{
  auto* loader = new CResourceShader::CLoader();
  // Generic because each prototype has its own type, from which the registry name is taken. A new
  // interface needs one more line below, with a vertex config of its own.
  auto add = [&](auto* prototype) { loader->RegisterInterface(prototype->kRegistryName, prototype); };
  add(new ShaderInterface_VS_mat_PS(new TexturedVertexConfig()));
  add(new ShaderInterface_VS_mat_PS_tex(new TexturedVertexConfig()));
  add(new ShaderInterface_VS_mat_PS_tex_f(new TexturedVertexConfig()));
  add(new ShaderInterface_VS_mat_PS_tex_2f(new TexturedVertexConfig()));
  add(new ShaderInterface_VS_mat_PS_tex_3f(new TexturedVertexConfig()));
  add(new ShaderInterface_VS_mat_PS_tex_4f(new TexturedVertexConfig()));
  add(new ShaderInterface_VS_mat_PS_2tex_f(new TexturedVertexConfig()));
  add(new ShaderInterface_VS_mat_PS_2tex_col(new TexturedVertexConfig()));
  add(new ShaderInterface_VS_mat_PS_3tex(new TexturedVertexConfig()));
  return loader;
}

// Loaders of kinds that make engine textures carry the module's group.
template <typename Loader>
CResourceLoader* MakeTextureLoader(CAssetModule& module)
{
  // The group is read once, at construction, so it has to be allocated before this runs; earlier
  // the loader would get -1.
  return new Loader(module.GetTextureGroup());
}

CResourceLoader* MakeDescriptorListLoader(CAssetModule& module)
{
  // Init creates the manager before walking the table, so this pointer is already set.
  return new CResourceDescriptorList::Loader(module.GetManager());
}

CResourceLoader* MakeDictionaryLoader(CAssetModule& module)
{
  // Context and dispatcher are passed as they stand now. Whoever creates the module has to fill
  // them in before Init; setting them later does not change what was passed here. The layout maker
  // works the same way.
  return new CResourceDictionary::Loader(module.m_pContext, module.m_pDispatcher);
}

CResourceLoader* MakeLayoutLoader(CAssetModule& module)
{
  return new CResourceLayout2D::CLoader(module.m_pContext, module.m_pDispatcher);
}

} // namespace

// In the order the loaders are created and added.
const SResourceKind CAssetModule::s_kinds[kKindCount] = {
    {"Font", "Fonts\\", ".fnt", MakeTextureLoader<CResourceFont::Loader>},
    {"Texture", "Textures\\", "", MakeTextureLoader<CResourceTexture::CLoader>}, // the extension follows the format
    {"Camera", "Cameras\\", ".cam", Make<CResourceCamera::CLoader>},
    {"Buffer", "", "", Make<CResourceBuffer::CLoader>},
    {"Sound", "Sounds\\", "", Make<CResourceSound::Loader>},
    {"Script", "Scripts\\", ".lua", Make<CResourceScript::CLoader>},
    {"Spline", "Splines\\", ".spl", Make<CResourceSpline::CLoader>},
    {"Effect", "", ".ptc", MakeTextureLoader<CResourceEffect::CLoader>},
    {"RenderTarget", "", ".bmp", MakeTextureLoader<CResourceRenderTarget::CLoader>},
    {"Collision", "Collision\\", ".bct", Make<CResourceCollision::CLoader>},
    {"Layout2D", "", ".2dl", MakeLayoutLoader},
    {"TexAnim", "TexAnims\\", ".tax", Make<CResourceTexAnim::CLoader>},
    {"Graph", "Graphs\\", ".gra", Make<CResourceGraph::CLoader>},
    {"Mask", "Masks\\", ".msk", Make<CResourceMask::CLoader>},
    {"TextureAtlas", "", ".atlas", MakeTextureLoader<CResourceTextureAtlas::Loader>},
    {"XmlFile", "", ".xml", Make<CResourceXmlFile::CLoader>},
    {"ResourceList", "", ".res", MakeDescriptorListLoader},
    {"SpineAnim", "SpineAnims\\", ".json", MakeTextureLoader<CResourceSpineAnim::CLoader>},
    {"Shader", "Shaders\\", ".shcfg", MakeShaderLoader},
    {"Dictionary", "Dictionaries\\", ".dix", MakeDictionaryLoader},
    {"JsonFile", "", ".json", Make<ResourceJsonFile::Loader>},
};

CAssetModule::CAssetModule(const char* contentRoot) : IModule("AssetModule", 0, 8), m_sRootPath(contentRoot) {}

// Covers a module destroyed while still initialised. After an explicit Shutdown the base class
// returns false and nothing is released twice.
CAssetModule::~CAssetModule() { Shutdown(); }

bool CAssetModule::Init()
{
  // A second call while initialised stops here, before it could replace the live manager.
  if (!IModule::Init())
    return false;
  Zarn::SetSoundGroupVolume(Zarn::GetMusicGroup(), 1.0f);
  Zarn::SetSoundGroupVolume(0, 1.0f);
  m_imageLoaders = std::make_unique<SImageLoaders>();
  // Allocated ahead of the loaders, which take the group number when they are made.
  m_textureGroup = Zarn::VideoMemory::AllocateTextureGroup();
  m_pManager = new CResourceManager();
  // Published before the loaders exist, so code that asks for the global instance while they are
  // being made finds this manager.
  CResourceManager::SetInstance(m_pManager);
  m_pManager->SetRootPath(m_sRootPath.c_str());
  for (const SResourceKind& kind : s_kinds)
    if (kind.makeLoader)
      m_pManager->AddLoader(kind.makeLoader(*this));

  Ulmara::StartTextServices();
  // Needs the texture loader added above, and must come before the default texture is put into the
  // system group.
  CreateDefaultTexture();
  m_pManager->CreateSystemGroup();
  m_pManager->AddDefaultTextureToSystemGroup();
  // The list is added under the group name first; only then is that group requested, and the load
  // acts on what was requested.
  m_pManager->AddResourceList(kSystemList, "System");
  m_pManager->RequestGroup("System");
  m_pManager->LoadRequested();
  return true;
}

void CAssetModule::CreateDefaultTexture()
{
  CResourceTexture::CParams params;
  params.explicitDir = true;
  params.format = CResourceTexture::kJpt;
  // The texture is built from memory at the size given here, with no image file behind it; its
  // pixels are filled below.
  params.fromMemory = true;
  params.widthInMemory = kDefaultTextureSize;
  params.heightInMemory = kDefaultTextureSize;
  const char* name = CResourceManager::kDefaultTextureName;
  CResourceBase* texture = m_pManager->GetLoader("Texture")->Create(name, "System/Textures/Default", params);
  // 8 * 8 * 4 = 256 bytes, each 0xFF, so every channel is at its maximum. The size constant sets
  // both the dimensions and this fill, and the two must stay in step.
  std::memset(static_cast<CResourceTexture*>(texture)->GetPixels(), 0xFF, kDefaultTextureSize * kDefaultTextureSize * 4);
  m_pManager->AddResource(name, texture);
}

bool CAssetModule::Shutdown()
{
  // Clears the initialised flag and turns away repeated calls, so the manager below is not null.
  if (!IModule::Shutdown())
    return false;
  // Drops the hold on the resident group first, so that the unload after it can take those
  // resources too.
  m_pManager->ReleaseGroup("System");
  m_pManager->UnloadUnused();
  // Cleared only if it still points to this manager; an instance set by someone else is left
  // alone.
  if (CResourceManager::GetInstance() == m_pManager)
    CResourceManager::SetInstance(nullptr);
  delete m_pManager;
  m_pManager = nullptr;
  // After the resources, which take their fonts out of the registries.
  Zarn::Text::ReleaseTextServices();
  // Follows the manager's deletion, so the group outlives the resources whose textures were made
  // in it. The number then returns to -1, the value for an uninitialised module.
  Zarn::VideoMemory::ReleaseGroup(m_textureGroup);
  m_textureGroup = -1;
  m_imageLoaders.reset();
  return true;
}

void CAssetModule::Update()
{
  // Lets Update be called before Init or after Shutdown without effect.
  if (!m_pManager)
    return;
  CAsyncLoader* loader = m_pManager->GetAsyncLoader();
  // Idle means the loader has nothing queued, loading or awaiting commit, so the sweep cannot hit
  // a resource in the middle of its load. The pending mark is cleared first, giving one sweep per
  // background batch rather than one per pass.
  if (loader->IsIdle() && m_pManager->IsAsyncPending()) {
    m_pManager->ClearAsyncPending();
    m_pManager->UnloadUnused();
  }
  if (m_bLoadsFinishEachFrame) {
    // The frame waits for its loads anyway: the game thread makes them
    // rather than sleeping while the loader thread finishes one.
    loader->SetGameThreadLoads(true);
    // Returns once the queue is empty and the loads in progress are committed, so later code in
    // the frame sees them finished.
    loader->FinishQueued();
  } else
    loader->ProcessLoaded();
  // Finished resources stay in the done list until this call, and Enqueue ignores a resource found
  // there. Emptying it each pass lets one that was unloaded be queued again.
  loader->ClearDone();
}

} // namespace Ulmara
