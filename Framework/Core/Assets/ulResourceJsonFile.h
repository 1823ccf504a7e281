#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"

namespace Ulmara {

// A parsed JSON document (kind "JsonFile", extension ".json"). Zipped, it is
// read from the path with ".z" appended. The parse result stays in the
// document for the reader to test (HasParseError).
class ResourceJsonFile : public CResourceBase {
public:
  class Params : public CResourceParams {
  public:
    bool zipped = false;
  };

  class Loader : public CResourceLoader {
  public:
    Loader();
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    // Reads "Zipped".
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;
  };

  ResourceJsonFile(const std::string& path, CResourceManager* manager, const Params& params);
  ~ResourceJsonFile() override;

  void Release() override;
  void Load() override;
  void Commit() override;
  bool IsLoaded() const override { return m_document != nullptr; }
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return false; }
  // The length of the text read, not the size of the parsed document.
  uint64_t GetMemorySize() const override { return m_document ? m_uByteSize : 0; }

  // Null when not loaded.
  rapidjson::Document* GetDocument() const { return m_document.get(); }

private:
  Params m_params;
  uint32_t m_uByteSize = 0;
  std::unique_ptr<rapidjson::Document> m_pending;
  std::unique_ptr<rapidjson::Document> m_document;
};

} // namespace Ulmara
