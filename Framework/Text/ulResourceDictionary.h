#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"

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

  // Owns the preprocessor that all its dictionaries share.
  class Loader : public CResourceLoader {
  public:
    Loader(CAppContext* context, CEventDispatcher* dispatcher);
    ~Loader() override;
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    // Reads "LoadAllLanguages" and "Zipped".
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;

  private:
    CAppContext* m_pContext;
    CEventDispatcher* m_pDispatcher;
    std::unique_ptr<TextPreprocessor> m_pPreprocessor;
  };

  CResourceDictionary(const std::string& path, CResourceManager* manager, const Params& params, CAppContext* context,
                      CEventDispatcher* dispatcher, const TextPreprocessor* preprocessor);
  ~CResourceDictionary() override;

  void Release() override;
  void Load() override;
  void Commit() override;
  bool IsLoaded() const override { return m_pDictionary != nullptr; }
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return false; }
  // An estimate from the lengths of every stored text and name.
  uint64_t GetMemorySize() const override;

  // Null until committed.
  CDictionary* GetDictionary() const { return m_pDictionary; }

private:
  void Destroy(CDictionary*& dictionary);

  Params m_params;
  CAppContext* m_pContext;
  CEventDispatcher* m_pDispatcher;
  const TextPreprocessor* m_pPreprocessor;
  CDictionary* m_pPending = nullptr;
  CDictionary* m_pDictionary = nullptr;
};

} // namespace Ulmara
