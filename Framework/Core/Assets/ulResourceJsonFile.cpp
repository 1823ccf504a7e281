/*
 * Reads a JSON text, plain or zipped, and parses it into a document of its own. Load builds the
 * pending document without touching the current one, and Commit swaps it in, so readers keep the
 * old document until then.
 */
#include "Framework/Core/Assets/ulResourceJsonFile.h"

#include "Framework/Core/ulHelpers.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <vector>

namespace Ulmara {

ResourceJsonFile::Loader::Loader() : CResourceLoader("JsonFile", "", ".json") {}

CResourceBase* ResourceJsonFile::Loader::Create(const CString&, const CString& fileName,
                                               const CResourceParams& params)
{
  auto* resource = new ResourceJsonFile(ComposePath(fileName, params), m_pManager, static_cast<const Params&>(params));
  resource->m_sKindName = m_sKindName;
  return resource;
}

CResourceBase* ResourceJsonFile::Loader::CreateFromXml(const CString& name, const CString& fileName,
                                                      const tinyxml2::XMLElement* element, bool explicitDir)
{
  Params params;
  params.explicitDir = explicitDir;
  params.zipped = IsTrue(element, "Zipped");
  return Create(name, fileName, params);
}

ResourceJsonFile::ResourceJsonFile(const std::string& path, CResourceManager* manager, const Params& params)
  : CResourceBase(path, manager), m_params(params)
{
}

ResourceJsonFile::~ResourceJsonFile() { Unload(); }

void ResourceJsonFile::Release()
{
  // Drops a load not yet committed too, so a later Commit cannot bring it back.
  m_pending.reset();
  m_document.reset();
}

void ResourceJsonFile::Load()
{
  namespace vfs = Zarn::VirtualFileSystem;
  std::vector<unsigned char> text;
  if (m_params.zipped) {
    const std::string path = m_sPath + ".z";
    if (!vfs::LoadZFile(path.c_str(), text))
      ZARN_FATAL("Failed to open \"%s\"", path.c_str());
  } else {
    vfs::CFile* file = vfs::OpenOrFail(m_sPath.c_str());
    text.resize(static_cast<size_t>(file->GetSize()));
    file->Read(text.data(), static_cast<int>(text.size()), true);
    vfs::Close(file);
  }
  // Taken before the terminator is added: a text of 10 bytes records 10, though the buffer grows
  // to 11.
  m_uByteSize = static_cast<uint32_t>(text.size());
  CheckJsonDepth(m_sPath.c_str(), reinterpret_cast<const char*>(text.data()), text.size());
  // Parse is given no length and stops at the zero.
  text.push_back(0);
  auto document = std::make_unique<rapidjson::Document>();
  // The iterative flag keeps nested values off the call stack. Parse copies strings into the
  // document, so the text buffer may go when Load returns.
  document->Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(text.data()));
  m_pending = std::move(document);
}

void ResourceJsonFile::Commit()
{
  // Installing a new document destroys the previous one, so pointers obtained from GetDocument
  // earlier become invalid.
  if (m_pending)
    m_document = std::move(m_pending);
}

} // namespace Ulmara
