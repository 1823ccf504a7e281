#include "Framework/Resources/Spine/ulResourceSpineAnim.h"

#include "Framework/Core/ulHelpers.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <vector>

namespace Ulmara {

CResourceSpineAnim::CLoader::CLoader(int32_t textureGroup)
  : CResourceLoader("SpineAnim", "SpineAnims\\", ".json"), m_iTextureGroup(textureGroup)
{
}

CResourceBase* CResourceSpineAnim::CLoader::Create(const CString&, const CString& fileName,
                                                   const CResourceParams& params)
{
  auto* resource = new CResourceSpineAnim(ComposePath(fileName, params), m_iTextureGroup,
                                          static_cast<const CParams&>(params), m_pManager);
  resource->m_sKindName = "SpineAnim";
  resource->m_sFileListPath = ComposeFileListPath(fileName, params);
  return resource;
}

CResourceBase* CResourceSpineAnim::CLoader::CreateFromXml(const CString& name, const CString& fileName,
                                                          const tinyxml2::XMLElement* element, bool explicitDir)
{
  CParams params;
  params.explicitDir = explicitDir;
  params.generateMipmap = IsTrue(element, "GenerateMipmap");
  params.zipped = IsTrue(element, "Zipped");
  return Create(name, fileName, params);
}

CResourceSpineAnim::CResourceSpineAnim(const std::string& path, int32_t textureGroup, const CParams& params,
                                       CResourceManager* manager)
  : CResourceBase(path, manager), m_params(params), m_iTextureGroup(textureGroup)
{
}

CResourceSpineAnim::~CResourceSpineAnim() { Unload(); }

void CResourceSpineAnim::Release()
{
  delete m_pAnimation;
  m_pAnimation = nullptr;
  delete m_pPending;
  m_pPending = nullptr;
}

namespace {

// The path up to and including its last '.', then the new extension.
std::string WithExtension(const std::string& path, const char* extension)
{
  const size_t dot = path.rfind('.');
  return (dot == std::string::npos ? path + "." : path.substr(0, dot + 1)) + extension;
}

} // namespace

std::string CResourceSpineAnim::GetSideFilePath() const
{
  return WithExtension(m_sPath, "xml") + (m_params.zipped ? ".z" : "");
}

std::string CResourceSpineAnim::GetAtlasPath() const
{
  return WithExtension(m_sPath, "atlas") + (m_params.zipped ? ".z" : "");
}

void CResourceSpineAnim::ReadSideFile()
{
  const std::string path = GetSideFilePath();
  tinyxml2::XMLDocument document;
  if (m_params.zipped) {
    std::vector<unsigned char> text;
    if (!Zarn::VirtualFileSystem::LoadZFile(path.c_str(), text))
      return;
    text.push_back(0);
    ParseXmlDocument(path.c_str(), reinterpret_cast<const char*>(text.data()), document);
  } else {
    if (!Zarn::VirtualFileSystem::Exists(path.c_str()))
      return;
    LoadXmlDocument(path.c_str(), document);
  }
  const tinyxml2::XMLElement* root = document.RootElement();
  if (!root)
    return;
  const tinyxml2::XMLElement* width = root->FirstChildElement("ReferenceWidth");
  const tinyxml2::XMLElement* height = root->FirstChildElement("ReferenceHeight");
  if (width && height) {
    const char* w = width->GetText();
    const char* h = height->GetText();
    m_iReferenceWidth = std::atoi(w ? w : "");
    m_iReferenceHeight = std::atoi(h ? h : "");
  }
  if (const tinyxml2::XMLElement* useAtlas = root->FirstChildElement("UseAtlas")) {
    const char* text = useAtlas->GetText();
    m_bUseAtlas = text && std::string(text) == "True";
  }
}

void CResourceSpineAnim::Load()
{
  ReadSideFile();
  const std::string skeleton = m_sPath + (m_params.zipped ? ".z" : "");
  const std::string atlas = GetAtlasPath();
  delete m_pPending;
  m_pPending = new CSpineAnimation(skeleton.c_str(), m_bUseAtlas ? atlas.c_str() : nullptr, m_iTextureGroup,
                                   m_params.generateMipmap);
  m_pPending->SetReferenceSize(m_iReferenceWidth, m_iReferenceHeight);
}

void CResourceSpineAnim::Commit()
{
  if (!m_pPending)
    return;
  m_pPending->CreateTextures();
  delete m_pAnimation;
  m_pAnimation = m_pPending;
  m_pPending = nullptr;
}

uint64_t CResourceSpineAnim::GetMemorySize() const
{
  if (!m_pAnimation)
    return 0;
  return m_pAnimation->GetTextureMemory() + m_pAnimation->GetVertexBytes() + m_pAnimation->GetIndexBytes() + 4000;
}

} // namespace Ulmara
