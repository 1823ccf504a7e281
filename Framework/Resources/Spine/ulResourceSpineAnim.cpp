/*
 * Loads a Spine skeleton with its atlas and XML side file into a master animation that several
 * resources can hold. Load fills m_pending, through the loader's table of masters when there is
 * one, and Commit creates the textures and moves the result to m_master. Only then do IsLoaded and
 * GetAnimation show it. The side file is read first, because it decides whether an atlas is used
 * and which reference size the animation gets.
 */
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
  // The cast is unchecked, so params must be a CParams. The table of masters is handed over as a
  // shared pointer and stays alive for the resource even after the loader is gone.
  auto* resource = new CResourceSpineAnim(ComposePath(fileName, params), m_iTextureGroup,
                                          static_cast<const CParams&>(params), m_pManager, m_masters);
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

// The side file's values are kept with the animation because a resource that gets a master read by
// another never runs ReadSideFile itself.
struct CResourceSpineAnim::SMaster {
  std::unique_ptr<CSpineAnimation> animation;
  int32_t referenceWidth = 0;
  int32_t referenceHeight = 0;
  bool useAtlas = true;
  // Made by the first commit, on the main thread.
  bool texturesMade = false;
};

CResourceSpineAnim::CResourceSpineAnim(const std::string& path, int32_t textureGroup, const CParams& params,
                                       CResourceManager* manager, std::shared_ptr<CMasters> masters)
  : CResourceBase(path, manager), m_params(params), m_iTextureGroup(textureGroup), m_masters(std::move(masters))
{
}

CResourceSpineAnim::~CResourceSpineAnim() { Unload(); }

// Gives up only this resource's references; a master that another resource still holds lives on.
void CResourceSpineAnim::Release()
{
  m_master.reset();
  m_pending.reset();
}

CSpineAnimation* CResourceSpineAnim::GetAnimation() const { return m_master ? m_master->animation.get() : nullptr; }

namespace {

// The path up to and including its last '.', then the new extension.
std::string WithExtension(const std::string& path, const char* extension)
{
  const size_t dot = path.rfind('.');
  return (dot == std::string::npos ? path + "." : path.substr(0, dot + 1)) + extension;
}

} // namespace

// The extension is replaced before ".z" is added: a zipped "hint.json" has its side file at
// "hint.xml.z".
std::string CResourceSpineAnim::GetSideFilePath() const
{
  return WithExtension(m_sPath, "xml") + (m_params.zipped ? ".z" : "");
}

std::string CResourceSpineAnim::GetAtlasPath() const
{
  return WithExtension(m_sPath, "atlas") + (m_params.zipped ? ".z" : "");
}

// The side file is optional: when it is missing, the size and the atlas flag keep the values they
// had, at first 1600 by 960 and true.
void CResourceSpineAnim::ReadSideFile()
{
  const std::string path = GetSideFilePath();
  tinyxml2::XMLDocument document;
  if (m_params.zipped) {
    std::vector<unsigned char> text;
    if (!Zarn::VirtualFileSystem::LoadZFile(path.c_str(), text))
      return;
    // The parser gets a bare character pointer without a length, so the text must end in a zero
    // byte.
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
  // The size changes only when both elements are there; one alone is ignored.
  if (width && height) {
    const char* w = width->GetText();
    const char* h = height->GetText();
    // GetText returns null for an element without text, which atoi must not be given.
    m_iReferenceWidth = std::atoi(w ? w : "");
    m_iReferenceHeight = std::atoi(h ? h : "");
  }
  if (const tinyxml2::XMLElement* useAtlas = root->FirstChildElement("UseAtlas")) {
    const char* text = useAtlas->GetText();
    // The comparison is exact: "true" or an element without text turns the atlas off.
    m_bUseAtlas = text && std::string(text) == "True";
  }
}

std::shared_ptr<CResourceSpineAnim::SMaster> CResourceSpineAnim::Read()
{
  ReadSideFile();
  const std::string skeleton = m_sPath + (m_params.zipped ? ".z" : "");
  const std::string atlas = GetAtlasPath();
  auto master = std::make_shared<SMaster>();
  // A null atlas path stands for no atlas.
  master->animation = std::make_unique<CSpineAnimation>(skeleton.c_str(), m_bUseAtlas ? atlas.c_str() : nullptr,
                                                        m_iTextureGroup, m_params.generateMipmap);
  master->animation->SetReferenceSize(m_iReferenceWidth, m_iReferenceHeight);
  master->referenceWidth = m_iReferenceWidth;
  master->referenceHeight = m_iReferenceHeight;
  master->useAtlas = m_bUseAtlas;
  return master;
}

void CResourceSpineAnim::Load()
{
  if (!m_masters) {
    m_pending = Read();
    return;
  }
  // Mipmaps or none, the textures differ.
  const std::string key = m_sPath + (m_params.zipped ? ".z" : "") + (m_params.generateMipmap ? "|mipmaps" : "");
  m_pending = m_masters->Share(key, [this] { return Read(); });
  // Copied from the master, as it may have been read by another resource, which would leave this
  // one's own members at their defaults.
  m_iReferenceWidth = m_pending->referenceWidth;
  m_iReferenceHeight = m_pending->referenceHeight;
  m_bUseAtlas = m_pending->useAtlas;
}

void CResourceSpineAnim::Commit()
{
  if (!m_pending)
    return;
  // The flag belongs to the master, so when two resources share it, the first commit creates the
  // textures and the second skips them.
  if (!m_pending->texturesMade) {
    m_pending->animation->CreateTextures();
    m_pending->texturesMade = true;
  }
  // The move empties m_pending, so another Commit without a Load returns early and keeps the
  // master.
  m_master = std::move(m_pending);
}

// Resources sharing a master each report its full size, so adding up their results counts it more
// than once.
uint64_t CResourceSpineAnim::GetMemorySize() const
{
  const CSpineAnimation* animation = GetAnimation();
  if (!animation)
    return 0;
  return animation->GetTextureMemory() + animation->GetVertexBytes() + animation->GetIndexBytes() + 4000;
}

} // namespace Ulmara
