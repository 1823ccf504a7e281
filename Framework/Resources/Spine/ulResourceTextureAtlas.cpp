/*
 * Loads a Spine texture atlas in two steps. Load reads the atlas file into a new record held in
 * m_pending, and Commit creates the textures and moves the record to m_committed. Commit therefore
 * has an effect only after a Load, and Release drops the records of both steps.
 */
#include "Framework/Resources/Spine/ulResourceTextureAtlas.h"

#include "Platform/Spine/Atlas.h"

namespace Ulmara {

CResourceTextureAtlas::Loader::Loader(int32_t textureGroup)
  : CResourceLoader("TextureAtlas", "", ".atlas"), m_iTextureGroup(textureGroup)
{
}

CResourceBase* CResourceTextureAtlas::Loader::Create(const CString&, const CString& fileName,
                                                     const CResourceParams& params)
{
  // The cast is unchecked: params must be this class's own Params, as CreateFromXml passes.
  auto* resource = new CResourceTextureAtlas(ComposePath(fileName, params), m_iTextureGroup,
                                             static_cast<const Params&>(params), m_pManager);
  resource->m_sKindName = "TextureAtlas";
  return resource;
}

CResourceBase* CResourceTextureAtlas::Loader::CreateFromXml(const CString& name, const CString& fileName,
                                                            const tinyxml2::XMLElement* element, bool explicitDir)
{
  Params params;
  params.explicitDir = explicitDir;
  params.generateMipmap = IsTrue(element, "GenerateMipmap");
  return Create(name, fileName, params);
}

CResourceTextureAtlas::CResourceTextureAtlas(const std::string& path, int32_t textureGroup, const Params& params,
                                             CResourceManager* manager)
  : CResourceBase(path, manager), m_params(params), m_iTextureGroup(textureGroup)
{
}

CResourceTextureAtlas::~CResourceTextureAtlas() { Unload(); }

void CResourceTextureAtlas::Release()
{
  m_committed.reset();
  m_pending.reset();
}

void CResourceTextureAtlas::Load()
{
  // Comes first so that the hooks are in place when the atlas is created below.
  InstallSpineHooks();
  auto record = std::make_unique<SAtlas>();
  record->params = {m_iTextureGroup, m_params.generateMipmap};
  // The atlas is given the address of the params inside the record, so they are filled in
  // beforehand. The record is on the heap, and moving its unique_ptr later does not change that
  // address.
  record->atlas = Platform::Spine::Atlas::CreateFromFile(m_sPath, &record->params);
  m_pending = std::move(record);
}

void CResourceTextureAtlas::Commit()
{
  if (!m_pending)
    return;
  // A record without an atlas is still committed, just without textures, so users of m_committed
  // must check its atlas for null.
  if (m_pending->atlas)
    CreateSpineAtlasTextures(*m_pending->atlas);
  m_committed = std::move(m_pending);
}

} // namespace Ulmara
