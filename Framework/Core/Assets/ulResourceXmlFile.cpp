/*
 * Loads an XML file into a document that resources naming the same file can share. Load obtains
 * the document, by reading it or from the loader's shared store, and parks it in a pending
 * pointer; Commit then makes it the current one, which is when the resource counts as loaded.
 * Release drops both pointers, and the document is freed once no other resource holds it.
 */
#include "Framework/Core/Assets/ulResourceXmlFile.h"

#include "Framework/Core/ulHelpers.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <tinyxml2.h>
#include <vector>

namespace Ulmara {

namespace {

// Sums everything below the node but not the node itself. An element with one attribute and one
// text inside adds one XMLElement, one XMLAttribute and one XMLText. The recursion goes as deep as
// the document is nested.
uint64_t NodeBytes(const tinyxml2::XMLNode* node)
{
  uint64_t bytes = 0;
  for (const tinyxml2::XMLNode* child = node->FirstChild(); child; child = child->NextSibling()) {
    if (const tinyxml2::XMLElement* element = child->ToElement()) {
      bytes += sizeof(tinyxml2::XMLElement);
      for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next())
        bytes += sizeof(tinyxml2::XMLAttribute);
    } else if (child->ToText()) {
      bytes += sizeof(tinyxml2::XMLText);
    } else {
      // Comments, declarations and unknown nodes share one pool.
      bytes += sizeof(tinyxml2::XMLComment);
    }
    bytes += NodeBytes(child);
  }
  return bytes;
}

} // namespace

CResourceXmlFile::CLoader::CLoader() : CResourceLoader("XmlFile", "", ".xml") {}

CResourceBase* CResourceXmlFile::CLoader::Create(const CString&, const CString& fileName,
                                                const CResourceParams& params)
{
  // The cast is unchecked, so params must really be this class's CParams. The resource also takes
  // a share of the document store, which therefore lives on if the loader goes first.
  auto* resource =
      new CResourceXmlFile(ComposePath(fileName, params), m_pManager, static_cast<const CParams&>(params), m_documents);
  resource->m_sKindName = m_sKindName;
  return resource;
}

CResourceBase* CResourceXmlFile::CLoader::CreateFromXml(const CString& name, const CString& fileName,
                                                       const tinyxml2::XMLElement* element, bool explicitDir)
{
  CParams params;
  params.explicitDir = explicitDir;
  params.zipped = IsTrue(element, "Zipped");
  return Create(name, fileName, params);
}

CResourceXmlFile::CResourceXmlFile(const std::string& path, CResourceManager* manager, const CParams& params,
                                   std::shared_ptr<CDocuments> documents)
  : CResourceBase(path, manager), m_params(params), m_documents(std::move(documents))
{
}

// Unloading has to happen here: in the base destructor a virtual call would no longer reach this
// class's Release.
CResourceXmlFile::~CResourceXmlFile() { Unload(); }

void CResourceXmlFile::Release()
{
  m_document.reset();
  m_pending.reset();
}

void CResourceXmlFile::Load()
{
  if (!m_documents) {
    m_pending = Read();
    return;
  }
  // The ".z" in the key keeps a zipped file and a plain one of the same path apart. Read runs
  // while the store's lock is held, so it must not call Share on the same store, which would
  // deadlock.
  m_pending = m_documents->Share(m_params.zipped ? m_sPath + ".z" : m_sPath, [this] { return Read(); });
}

std::shared_ptr<tinyxml2::XMLDocument> CResourceXmlFile::Read() const
{
  auto document = std::make_shared<tinyxml2::XMLDocument>();
  if (!m_params.zipped) {
    LoadXmlDocument(m_sPath.c_str(), *document);
  } else {
    const std::string path = m_sPath + ".z";
    std::vector<unsigned char> text;
    if (!Zarn::VirtualFileSystem::LoadZFile(path.c_str(), text))
      ZARN_FATAL("Failed to open \"%s\"", path.c_str());
    // The parser gets no length, only a pointer, so the text needs a terminating zero.
    text.push_back(0);
    ParseXmlDocument(path.c_str(), reinterpret_cast<const char*>(text.data()), *document);
  }
  return document;
}

void CResourceXmlFile::Commit()
{
  // The move empties the pending pointer, so a second Commit changes nothing, and a Commit without
  // a Load keeps the current document.
  if (m_pending)
    m_document = std::move(m_pending);
}

// Each resource sharing a document reports its full size, so a sum over resources counts it more
// than once.
uint64_t CResourceXmlFile::GetMemorySize() const { return m_document ? 448 + NodeBytes(m_document.get()) : 0; }

} // namespace Ulmara
