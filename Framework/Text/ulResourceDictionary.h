#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "Framework/Core/Assets/ulSharedByPath.h"

namespace Ulmara {

class CAppContext;
class CDictionary;
class CEventDispatcher;
class TextPreprocessor;

// A dictionary as a resource (kind "Dictionary", extension ".dix"). Once
// committed it follows the application's language changes.
class CResourceDictionary : public CResourceBase {
public:
  class Params : public CResourceParams {
  public:
    // Kept for the descriptor; loading reads the current language only.
    bool LoadAllLanguages = false;
    bool Zipped = false;
  };

  // A dictionary file's tables and texts, loaded once for every resource
  // that names the file: it follows the language changes from its first
  // commit until the last of them lets it go.
  class Shared;

  // Owns the preprocessor that all its dictionaries share.
  class Loader : public CResourceLoader {
  public:
    Loader(CAppContext* context, CEventDispatcher* dispatcher);
    ~Loader() override;
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    // Reads "LoadAllLanguages" and "Zipped".
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;

    // The dictionary of the file at path, loaded by the first resource
    // that asks while none of them holds it.
    std::shared_ptr<Shared> Share(const std::string& path, bool zipped);
    CEventDispatcher* Dispatcher() const { return m_pDispatcher; }

  private:
    CAppContext* m_pContext;
    CEventDispatcher* m_pDispatcher;
    std::unique_ptr<TextPreprocessor> m_pPreprocessor;
    CSharedByPath<Shared> m_shared;
  };

  CResourceDictionary(const std::string& path, CResourceManager* manager, const Params& params, Loader* loader);
  ~CResourceDictionary() override;

  void Release() override;
  void Load() override;
  void Commit() override;
  bool IsLoaded() const override { return m_dictionary != nullptr; }
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return false; }
  // An estimate from the lengths of every stored text and name.
  uint64_t GetMemorySize() const override;

  // Null until committed; the same for every resource naming the file.
  CDictionary* GetDictionary() const;

private:
  Params m_params;
  Loader* m_pLoader;
  std::shared_ptr<Shared> m_pending;
  std::shared_ptr<Shared> m_dictionary;
};

} // namespace Ulmara
