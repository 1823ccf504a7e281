/*
 * Opens particle files in Commit and lets resources whose files hold the same bytes use one
 * CEffectFile. The loader owns the open-file list, the shared records and the lock; a resource
 * keeps only pointers to them, so the loader must outlive its resources. Commit finds or makes a
 * record by digest and counts itself in. Release goes through Drop, which counts out again and
 * deletes the file with its last user.
 */
#include "Framework/Resources/Effect/ulResourceEffect.h"

#include "Framework/Core/ulMD5.h"
#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Platform/Particles/Particles.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cstring>
#include <vector>

namespace Ulmara {

using MagicParticles::CEffectFile;
using MagicParticles::SSharedEffectData;

CResourceEffect::CLoader::CLoader(int32_t textureGroup)
  : CResourceLoader("Effect", "", ".ptc"), m_iTextureGroup(textureGroup)
{
  Platform::Particles::Magic_SetAxis(0);
  Platform::Particles::Magic_SetStartingScaleForAtlas(1.0f);
}

CResourceEffect::CLoader::~CLoader()
{
  m_openFiles.Clear();
  m_sharedData.Clear();
}

CResourceBase* CResourceEffect::CLoader::Create(const CString&, const CString& fileName,
                                               const CResourceParams& params)
{
  // The cast is unchecked: params must really be a CParams, as it is when CreateFromXml calls.
  auto* resource = new CResourceEffect(ComposePath(fileName, params), m_pManager,
                                       static_cast<const CParams&>(params), *this);
  resource->m_sKindName = m_sKindName;
  resource->m_sFileListPath = ComposeFileListPath(fileName, params);
  return resource;
}

CResourceBase* CResourceEffect::CLoader::CreateFromXml(const CString& name, const CString& fileName,
                                                      const tinyxml2::XMLElement* element, bool explicitDir)
{
  CParams params;
  params.explicitDir = explicitDir;
  params.generateMipmaps = IsTrue(element, "GenerateMipmap");
  params.zipped = IsTrue(element, "Zipped");
  return Create(name, fileName, params);
}

CResourceEffect::CResourceEffect(const std::string& path, CResourceManager* manager, const CParams& params,
                                 CLoader& loader)
  : CResourceBase(path, manager), m_params(params), m_sRootFolder(loader.m_sRootPath),
    m_pOpenFiles(&loader.m_openFiles), m_pSharedData(&loader.m_sharedData), m_iTextureGroup(loader.m_iTextureGroup),
    m_pLock(&loader.m_lock)
{
}

// Unload is called here because virtual calls made from the base destructor would no longer reach
// this class's overrides.
CResourceEffect::~CResourceEffect() { Unload(); }

void CResourceEffect::Commit()
{
  namespace VFS = Zarn::VirtualFileSystem;
  std::vector<unsigned char> data;
  if (m_params.zipped) {
    const std::string path = m_sPath + ".z";
    if (!VFS::LoadZFile(path.c_str(), data))
      ZARN_FATAL("Failed to open \"%s\"", path.c_str());
  } else {
    VFS::CScopedFile file(VFS::OpenOrFail(m_sPath.c_str()));
    data.resize(size_t(file->GetSize()));
    file->Read(data.data(), int(data.size()), true);
  }

  uint8_t digest[16];
  ComputeMD5(data.data(), data.size(), digest);
  CEffectFile* effect = nullptr;
  // Matching is by content, not by path: a second path with equal bytes ends on the same record
  // and takes its useCount from 1 to 2.
  for (auto* node = m_pSharedData->head; node; node = node->next) {
    if (std::memcmp(node->payload.digest, digest, sizeof digest) == 0) {
      ++node->payload.useCount;
      effect = node->payload.file;
      break;
    }
  }
  if (!effect) {
    effect = new CEffectFile(m_pLock, m_sPath.c_str(), m_sRootFolder.c_str(), data.data(), data.size(),
                             m_iTextureGroup, m_params.generateMipmaps, m_params.zipped);
    MagicParticles::AddEffectFile(*m_pOpenFiles, effect);
    // The count starts at 1 for the resource that made the file, to be balanced by its own Drop.
    SSharedEffectData shared{effect, {}, 1};
    std::memcpy(shared.digest, digest, sizeof digest);
    m_pSharedData->PushBack(shared);
  }

  m_pPending = effect;
  // The file stays in m_pPending until this returns, so during a first commit IsLoaded is still
  // false and GetEffectFile still null.
  m_pPending->CreateTextures();
  m_pLoaded = m_pPending;
  m_pPending = nullptr;
}

void CResourceEffect::Drop(CEffectFile*& file)
{
  if (!file)
    return;
  for (auto* node = m_pSharedData->head; node; node = node->next) {
    if (node->payload.file != file)
      continue;
    // With two users the first Drop leaves 1 and only clears the caller's pointer; the second
    // reaches 0 and deletes the file. Erase ends the use of node, but file refers to the caller's
    // pointer and can still be used below.
    if (--node->payload.useCount == 0) {
      m_pSharedData->Erase(node);
      MagicParticles::RemoveEffectFile(*m_pOpenFiles, file);
      Platform::System::CriticalSectionLock guard(*m_pLock);
      delete file;
    }
    break;
  }
  file = nullptr;
}

void CResourceEffect::Release()
{
  Drop(m_pLoaded);
  Drop(m_pPending);
}

uint64_t CResourceEffect::GetMemorySize() const { return m_pLoaded ? m_pLoaded->GetMemorySize() : 0; }

} // namespace Ulmara
