#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "Framework/Core/Render/ulShaderInterface.h"
#include "Framework/Core/ulHashTable.h"

namespace Ulmara {

// A shader description (kind "Shader", ".shcfg"): the compiled vertex and
// pixel shaders and the registry name of the interface that feeds them.
// Load reads the file and clones the interface; Commit makes the engine
// program and lets the interface declare its constants on it.
class CResourceShader : public CResourceBase {
public:
  using SProgram = SShaderProgram;

  class CParams : public CResourceParams {};

  class CLoader : public CResourceLoader {
  public:
    CLoader();
    ~CLoader() override;
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;

    // Takes the prototype; a name already there keeps its first prototype.
    void RegisterInterface(const char* name, IShaderInterface* prototype);
    const IShaderInterface* FindInterface(const char* name) const;

  private:
    CHashTable<IShaderInterface*, 64> m_interfaces;
  };

  CResourceShader(const std::string& path, const std::string& folder, CResourceManager* manager,
                  const CParams& params, const CLoader* loader);
  ~CResourceShader() override;

  void Release() override;
  void Load() override;
  void Commit() override;
  bool IsLoaded() const override { return m_committed != nullptr; }
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return false; }

  // Null while not loaded.
  SProgram* GetProgram() const { return m_committed.get(); }
  const std::string& GetFolder() const { return m_sFolder; }
  const std::string& GetCompiledShaderPath() const { return m_sCompiledPath; }
  const std::string& GetVertexShaderPath() const { return m_sVertexPath; }
  const std::string& GetPixelShaderPath() const { return m_sPixelPath; }

private:
  struct SOwnedProgram;
  static void Free(SProgram* program);
  using ProgramPtr = std::unique_ptr<SProgram, void (*)(SProgram*)>;

  CParams m_params;
  std::string m_sFolder;
  const CLoader* m_pLoader;
  std::string m_sCompiledPath;
  std::string m_sVertexPath;
  std::string m_sPixelPath;
  ProgramPtr m_pending{nullptr, Free};
  ProgramPtr m_committed{nullptr, Free};
};

} // namespace Ulmara
