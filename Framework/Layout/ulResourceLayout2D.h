#pragma once
#include <string>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"

namespace tinyxml2 {
class XMLElement;
}

namespace Ulmara {

class CAppContext;
class CEventDispatcher;

namespace Layout {
class CLayout2D;
class CObjectLoaderCollection;
class CPropertyLoaderCollection;
class IObject;
class ShaderHelperFactory;
} // namespace Layout

// A 2D layout (kind "Layout2D", ".2dl"): an XML descriptor naming the format
// version, listing objects and possibly a "BIL " binary body with more. Load
// builds the document (possibly on the loader thread); Commit applies the
// overrides that hold and attaches the layout to the event dispatcher.
class CResourceLayout2D : public CResourceBase {
public:
  class CParams : public CResourceParams {};

  // Owns the property and object loaders and the shader-helper factory that
  // all layouts share.
  class CLoader : public CResourceLoader {
  public:
    CLoader(CAppContext* context, CEventDispatcher* dispatcher);
    ~CLoader() override;
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;
    // "Resources", in the descriptor's root element or one of its children.
    const char* GetDependencyElement(const char* path) override;
    int GetDependencyDepth(const char* path) override;

    Layout::CObjectLoaderCollection* GetObjectLoaders() const { return m_pObjectLoaders; }

  private:
    CAppContext* m_pContext;
    CEventDispatcher* m_pDispatcher;
    Layout::CPropertyLoaderCollection* m_pPropertyLoaders; // owned
    Layout::CObjectLoaderCollection* m_pObjectLoaders;     // owned
    Layout::ShaderHelperFactory* m_pShaderHelperFactory;   // owned
  };

  CResourceLayout2D(const std::string& path, CResourceManager* manager, const CParams& params, CAppContext* context,
                    CEventDispatcher* dispatcher, Layout::CObjectLoaderCollection* objectLoaders,
                    Layout::ShaderHelperFactory* shaderHelperFactory);
  ~CResourceLayout2D() override;

  void Release() override;
  void Load() override;
  void Commit() override;
  bool IsLoaded() const override { return m_pLayout != nullptr; }
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return true; }
  uint64_t GetMemorySize() const override;

  // Null while not loaded.
  Layout::CLayout2D* GetLayout() const { return m_pLayout; }

  // The version of a descriptor's version text; -1 when not recognised.
  static int ParseVersion(const char* text);

private:
  void ReadBinaryBody(const std::string& path, CResourceBase* defaultShader);
  void ReadXmlObjects(const tinyxml2::XMLElement* list, int version, CResourceBase* defaultShader);
  // After its stored path, marked dirty.
  static void NameObject(Layout::IObject* object, const char* storedName);
  // The loader's shader-helper factory, and the default shader unless it has one.
  void GiveShader(Layout::IObject* object, CResourceBase* defaultShader);

  CParams m_params;
  Layout::CLayout2D* m_pLayout = nullptr;  // owned, committed
  Layout::CLayout2D* m_pPending = nullptr; // owned, built by Load
  CAppContext* m_pContext;
  CEventDispatcher* m_pDispatcher;
  Layout::CObjectLoaderCollection* m_pObjectLoaders;
  Layout::ShaderHelperFactory* m_pShaderHelperFactory;
};

} // namespace Ulmara
