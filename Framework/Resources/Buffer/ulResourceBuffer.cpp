/*
 * Loads the bytes of a file as a resource, with the loader turning XML attributes into the
 * parameters that Load later reads. Load leaves its result in m_pending, while GetBytes looks at
 * m_current.
 */
#include "Framework/Resources/Buffer/ulResourceBuffer.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

namespace Ulmara {

namespace vfs = Zarn::VirtualFileSystem;

CResourceBuffer::CLoader::CLoader() : CResourceLoader("Buffer", "", "") {}

CResourceBase* CResourceBuffer::CLoader::Create(const CString&, const CString& fileName,
                                               const CResourceParams& params)
{
  // The cast is unchecked, so callers must pass a CResourceBufferParams even though the signature
  // accepts the base type.
  auto* resource = new CResourceBuffer(ComposePath(fileName, params), m_pManager,
                                       static_cast<const CResourceBufferParams&>(params));
  resource->m_sKindName = m_sKindName;
  return resource;
}

CResourceBase* CResourceBuffer::CLoader::CreateFromXml(const CString& name, const CString& fileName,
                                                      const tinyxml2::XMLElement* element, bool explicitDir)
{
  CResourceBufferParams params;
  params.explicitDir = explicitDir;
  params.zipped = IsTrue(element, "Zipped");
  return Create(name, fileName, params);
}

void CResourceBuffer::Load()
{
  auto block = std::make_unique<std::vector<uint8_t>>();
  if (m_params.zipped) {
    const std::string packed = m_sPath + ".z";
    if (!vfs::LoadZFile(packed.c_str(), *block))
      ZARN_FATAL("Failed to open \"%s\"", packed.c_str());
  } else {
    vfs::CFile* opened = vfs::Open(m_sPath.c_str());
    if (!opened)
      ZARN_FATAL("No such file: %s", m_sPath.c_str());
    vfs::CScopedFile file(opened);
    const int size = file->GetSize();
    block->resize(static_cast<size_t>(size));
    if (size > 0)
      file->Read(block->data(), size, true);
  }
  // Taken before the zero is added, so a 10-byte file reports 10 while its block holds 11.
  m_size = static_cast<uint32_t>(block->size());
  block->push_back(0);
  // Handed over only when complete; m_current is not touched here.
  m_pending = std::move(block);
}

} // namespace Ulmara
