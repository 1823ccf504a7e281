#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "Framework/Core/Assets/ulSharedByPath.h"

namespace tinyxml2 {
class XMLDocument;
}

namespace Ulmara {

// A parsed XML document (kind "XmlFile", extension ".xml"). Zipped, it is
// read from the path with ".z" appended. Parse errors stay in the document
// for the reader to test. The resources a loader makes share the document
// of a file several of them name (a guest kind each, one file).
class CResourceXmlFile : public CResourceBase {
public:
  using CDocuments = CSharedByPath<tinyxml2::XMLDocument>;

  class CParams : public CResourceParams {
  public:
    bool zipped = false;
  };

  class CLoader : public CResourceLoader {
  public:
    CLoader();
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    // Reads "Zipped".
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;

  private:
    std::shared_ptr<CDocuments> m_documents = std::make_shared<CDocuments>();
  };

  // Without documents to share, every load reads the file.
  CResourceXmlFile(const std::string& path, CResourceManager* manager, const CParams& params,
                   std::shared_ptr<CDocuments> documents = nullptr);
  ~CResourceXmlFile() override;

  void Release() override;
  void Load() override;
  void Commit() override;
  bool IsLoaded() const override { return m_document != nullptr; }
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return false; }
  // An estimate: 448 plus the size of every node and attribute in use.
  uint64_t GetMemorySize() const override;

  // Null when not loaded; the same for every resource sharing the file.
  tinyxml2::XMLDocument* GetDocument() const { return m_document.get(); }

private:
  std::shared_ptr<tinyxml2::XMLDocument> Read() const;

  CParams m_params;
  std::shared_ptr<CDocuments> m_documents;
  std::shared_ptr<tinyxml2::XMLDocument> m_document;
  std::shared_ptr<tinyxml2::XMLDocument> m_pending;
};

} // namespace Ulmara
