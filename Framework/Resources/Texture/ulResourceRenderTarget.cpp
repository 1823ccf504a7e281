/*
 * Creates render targets as resources and keeps one further screen-sized target in the loader.
 * CreateFromXml gathers the size and passes it to Create, which only builds the resource; the
 * texture itself appears in Commit and goes in Release. Both kinds of target are created and
 * released under the loader's texture group, which each resource copies.
 */
#include "Framework/Resources/Texture/ulResourceRenderTarget.h"

#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZRenderDevice.h"

#include <cstdlib>
#include <tinyxml2.h>

namespace Ulmara {

CResourceRenderTarget::CLoader::CLoader(int textureGroup)
  : CResourceLoader("RenderTarget", "", ".bmp"), m_textureGroup(textureGroup)
{
}

CResourceRenderTarget::CLoader::~CLoader()
{
  // The screen target belongs to the loader, not to a resource, so it is let go here.
  if (m_pScreenTexture)
    Zarn::VideoMemory::ReleaseTexture(m_textureGroup, m_pScreenTexture);
}

Zarn::VideoMemory::CTexture* CResourceRenderTarget::CLoader::GetScreenTexture()
{
  const int width = Zarn::g_Device.backBufferWidth, height = Zarn::g_Device.backBufferHeight;
  // Once made it is returned as it is, whatever size the back buffer takes later.
  if (!m_pScreenTexture && width > 0 && height > 0)
    m_pScreenTexture = Zarn::VideoMemory::CreateRenderTarget(m_textureGroup, "ScreenRenderTarget", width, height);
  return m_pScreenTexture;
}

CResourceBase* CResourceRenderTarget::CLoader::Create(const CString&, const CString& fileName,
                                                      const CResourceParams& params)
{
  // The cast requires params to really be this class's CParams, as CreateFromXml passes.
  auto* resource = new CResourceRenderTarget(ComposePath(fileName, params), m_pManager,
                                             static_cast<const CParams&>(params), m_textureGroup);
  resource->m_sKindName = m_sKindName;
  return resource;
}

CResourceBase* CResourceRenderTarget::CLoader::CreateFromXml(const CString& name, const CString& fileName,
                                                             const tinyxml2::XMLElement* element, bool explicitDir)
{
  CParams params;
  params.explicitDir = explicitDir;
  // A missing element or attribute leaves the default of 8.
  if (const char* width = element ? element->Attribute("Width") : nullptr)
    params.width = std::atoi(width);
  if (const char* height = element ? element->Attribute("Height") : nullptr)
    params.height = std::atoi(height);
  return Create(name, fileName, params);
}

CResourceRenderTarget::CResourceRenderTarget(const std::string& path, CResourceManager* manager,
                                             const CParams& params, int textureGroup)
  : CResourceBase(path, manager), m_params(params), m_textureGroup(textureGroup)
{
}

// Called here because virtual calls made from the base destructor would no longer reach this
// class's overrides.
CResourceRenderTarget::~CResourceRenderTarget() { Unload(); }

void CResourceRenderTarget::Release()
{
  if (m_texture) {
    Zarn::VideoMemory::ReleaseTexture(m_textureGroup, m_texture);
    // Makes IsLoaded false and a second Release do nothing.
    m_texture = nullptr;
  }
}

void CResourceRenderTarget::Commit()
{
  m_texture = Zarn::VideoMemory::CreateRenderTarget(m_textureGroup, m_sPath.c_str(), m_params.width, m_params.height);
}

uint64_t CResourceRenderTarget::GetMemorySize() const
{
  return m_texture ? static_cast<uint64_t>(m_texture->textureWidth) * m_texture->textureHeight * 4 : 0;
}

} // namespace Ulmara
