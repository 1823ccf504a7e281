#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Application/ulModule.h"

namespace Ulmara {

class CAssetModule;
class CResourceLoader;
class CResourceManager;
struct SImageLoaders;

// One row of the table of resource kinds: the kind name, its folder and
// extension as they go into composed paths, and the loader's maker (null
// while the kind is not in the program yet).
struct SResourceKind {
  const char* kindName;
  const char* folder;
  const char* extension;
  CResourceLoader* (*makeLoader)(CAssetModule& module);
};

// Owns the resource manager: Init adds one loader per kind in the table's
// order, registers the built-in default texture and loads the resident group
// "System" from "System/Configs/SystemResources.res"; Update drives the
// asynchronous loader; Shutdown takes it all down.
class CAssetModule : public IModule {
public:
  static constexpr int kKindCount = 21;
  static const SResourceKind s_kinds[kKindCount];

  explicit CAssetModule(const char* contentRoot = "");
  ~CAssetModule() override;

  bool Init() override;
  bool Shutdown() override;
  // Runs the unload deferred by a background batch once the loader is idle,
  // then commits what the loader has finished.
  void Update() override;

  // Null while not initialised.
  CResourceManager* GetManager() const { return m_pManager; }
  // The engine texture group of the framework's textures; -1 while not
  // initialised.
  int GetTextureGroup() const { return m_textureGroup; }
  // Every frame waits for what is queued to load (runs whose game time does
  // not follow the clock, so scripted input meets the same screens).
  void SetLoadsFinishEachFrame(bool on) { m_bLoadsFinishEachFrame = on; }

  // The content root; the application writes it before setting the
  // manager's root path.
  std::string m_sRootPath;

private:
  void CreateDefaultTexture();

  CResourceManager* m_pManager = nullptr;
  // The JPEG, JPT and WebP loaders, registered while initialised.
  std::unique_ptr<SImageLoaders> m_imageLoaders;
  int m_textureGroup = -1;
  bool m_bLoadsFinishEachFrame = false;
};

inline CAssetModule* g_pAssetModule = nullptr;

} // namespace Ulmara
