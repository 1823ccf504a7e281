#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "Framework/Core/Script/ulScriptManager.h"

namespace Ulmara {

class CScript;

// A script resource (kind "Script", folder "Scripts\\", extension ".lua").
// Load reads the text, possibly on the loader's thread, and never touches
// Lua; Commit installs it on the game thread and, with ExecuteOnLoad, runs
// it once.
class CResourceScript : public CResourceBase {
public:
  class CParams : public CResourceParams {
  public:
    bool executeOnLoad = false;
    // Read from the path with ".z" appended.
    bool zipped = false;
    // The state the script runs in; null runs nothing.
    CScriptManager* scriptManager = nullptr;
  };

  class CLoader : public CResourceLoader {
  public:
    CLoader();
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    // "ExecuteOnLoad" and "Zipped" count only when they are exactly "True".
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;
  };

  CResourceScript(const std::string& path, CResourceManager* manager, const CParams& params);
  ~CResourceScript() override;

  void Release() override;
  // A file no volume has is fatal.
  void Load() override;
  void Commit() override;
  bool IsLoaded() const override { return m_pScript != nullptr; }
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return false; }
  // The text with its terminating NUL.
  uint64_t GetMemorySize() const override;

  // The installed script; null when not loaded.
  CScript* GetScript() const { return m_pScript.get(); }

private:
  CParams m_params;
  std::unique_ptr<CScript> m_pPending;
  std::unique_ptr<CScript> m_pScript;
};

// Where `require` and the script module find script resources: the loaded
// scripts of the process-wide resource manager.
class CScriptResources : public IScriptResourceSource {
public:
  bool HasScriptResource(const char* name) override;
  // Null for a name that is not registered, and with a log line for a
  // resource that is not a loaded script.
  CScript* GetScriptResource(const char* name) override;
};

} // namespace Ulmara
