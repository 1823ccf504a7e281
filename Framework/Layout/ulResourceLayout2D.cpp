/*
 * Loads a 2D layout from an XML file, and from the binary body that file may name, into a tree of
 * objects. The loader owns the object loaders, property loaders and shader helper factory and
 * lends them to the resources it creates, so it must outlive their use. Load fills a pending
 * layout: objects are created, read, named and registered, and links are resolved once a body's
 * objects are all in. Commit then finishes the pending layout and swaps it in for the current one,
 * which stays in place until that point.
 */
#include "Framework/Layout/ulResourceLayout2D.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulSimpleShader.h"
#include "Framework/Core/ulHelpers.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObjectLoader.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "Platform/System/Log.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cstring>
#include <memory>
#include <tinyxml2.h>
#include <vector>

namespace Ulmara {
namespace {

using Layout::IObject;
using Zarn::VirtualFileSystem::CFile;

constexpr int kMaxString = 1024;

// A stored object name is a path: its first part goes.
const char* StripFirstPathPart(const char* name)
{
  // Main/Panel/Title becomes Panel/Title, and a name without a slash is kept whole.
  const char* slash = std::strchr(name, '/');
  return slash ? slash + 1 : name;
}

} // namespace

// The object loaders are built from the property loaders, so m_pPropertyLoaders must be declared
// before m_pObjectLoaders in the class: members are initialised in declaration order, not in the
// order listed here.
CResourceLayout2D::CLoader::CLoader(CAppContext* context, CEventDispatcher* dispatcher)
  : CResourceLoader("Layout2D", "", ".2dl"),
    m_pContext(context),
    m_pDispatcher(dispatcher),
    m_pPropertyLoaders(new Layout::CPropertyLoaderCollection()),
    m_pObjectLoaders(new Layout::CObjectLoaderCollection(m_pPropertyLoaders)),
    m_pShaderHelperFactory(new Layout::ShaderHelperFactory())
{
}

CResourceLayout2D::CLoader::~CLoader()
{
  // The object loaders were given the property loaders, so they go before them.
  delete m_pShaderHelperFactory;
  delete m_pObjectLoaders;
  delete m_pPropertyLoaders;
}

CResourceBase* CResourceLayout2D::CLoader::Create(const CString&, const CString& fileName,
                                                  const CResourceParams& params)
{
  // The cast of the parameters is unchecked, so a caller must pass this class's own CParams, as
  // CreateFromXml does.
  auto* resource =
      new CResourceLayout2D(ComposePath(fileName, params), m_pManager, static_cast<const CParams&>(params), m_pContext,
                            m_pDispatcher, m_pObjectLoaders, m_pShaderHelperFactory);
  resource->m_sKindName = m_sKindName;
  return resource;
}

CResourceBase* CResourceLayout2D::CLoader::CreateFromXml(const CString& name, const CString& fileName,
                                                         const tinyxml2::XMLElement*, bool explicitDir)
{
  CParams params;
  params.explicitDir = explicitDir;
  return Create(name, fileName, params);
}

const char* CResourceLayout2D::CLoader::GetDependencyElement(const char*) { return "Resources"; }

int CResourceLayout2D::CLoader::GetDependencyDepth(const char*) { return 1; }

CResourceLayout2D::CResourceLayout2D(const std::string& path, CResourceManager* manager, const CParams& params,
                                     CAppContext* context, CEventDispatcher* dispatcher,
                                     Layout::CObjectLoaderCollection* objectLoaders,
                                     Layout::ShaderHelperFactory* shaderHelperFactory)
  : CResourceBase(path, manager),
    m_params(params),
    m_pContext(context),
    m_pDispatcher(dispatcher),
    m_pObjectLoaders(objectLoaders),
    m_pShaderHelperFactory(shaderHelperFactory)
{
  m_sKindName = "Layout2D";
}

CResourceLayout2D::~CResourceLayout2D() { Unload(); }

int CResourceLayout2D::ParseVersion(const char* text)
{
  static const char* const kVersions[] = {"Dev", "1.0.0.0", "1.0.0.1", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8"};
  for (int i = 0; text && i < int(std::size(kVersions)); ++i)
    if (std::strcmp(text, kVersions[i]) == 0)
      return i;
  return -1;
}

// Drops the pending layout as well as the committed one, and clears both pointers so that it can
// run again.
void CResourceLayout2D::Release()
{
  delete m_pLayout;
  m_pLayout = nullptr;
  delete m_pPending;
  m_pPending = nullptr;
}

void CResourceLayout2D::Load()
{
  tinyxml2::XMLDocument document;
  LoadXmlDocument(m_sPath.c_str(), document);
  const tinyxml2::XMLElement* root = document.FirstChildElement();
  const tinyxml2::XMLElement* versionElement = root ? root->FirstChildElement("Version") : nullptr;
  const int version = ParseVersion(versionElement ? versionElement->GetText() : nullptr);
  CResourceBase* shader =
      m_pManager && m_pManager->HasResource(kSimpleShaderName) ? m_pManager->FindResource(kSimpleShaderName) : nullptr;

  // Replaces a pending layout that was never committed; m_pLayout is left alone until Commit.
  delete m_pPending;
  m_pPending = new Layout::CLayout2D(m_pContext);
  m_pPending->GetRoot()->SetShaderHelperFactory(m_pShaderHelperFactory);
  m_pPending->GetRoot()->SetShader(shader);

  // Version 0 keeps its objects under Layout; every other version, an unrecognised one too, uses
  // Objects.
  const tinyxml2::XMLElement* list = root ? root->FirstChildElement(version == 0 ? "Layout" : "Objects") : nullptr;
  if (!list) {
    Platform::System::Log("Layout \"%s\" lists no objects", m_sPath.c_str());
    return;
  }
  if (const char* binary = list->Attribute("BinaryFile")) {
    std::string path = m_sPath;
    for (char& c : path)
      if (c == '/')
        c = '\\';
    path = path.substr(0, path.find_last_of('\\') + 1) + binary;
    ReadBinaryBody(path, shader);
  }
  // Runs after a binary body too, so Object elements listed beside it join the same pending
  // layout.
  ReadXmlObjects(list, version, shader);
}

void CResourceLayout2D::NameObject(IObject* object, const char* storedName)
{
  object->SetName(StripFirstPathPart(storedName));
  object->SetFlags(IObject::kDirtyFlag);
}

void CResourceLayout2D::GiveShader(IObject* object, CResourceBase* defaultShader)
{
  object->SetShaderHelperFactory(m_pShaderHelperFactory);
  // Only an object that has no shader after loading takes the default.
  if (!object->GetCachedShader())
    object->SetShader(defaultShader);
}

void CResourceLayout2D::ReadBinaryBody(const std::string& path, CResourceBase* defaultShader)
{
  CFile* file = Zarn::VirtualFileSystem::Open(path.c_str());
  if (!file) {
    Platform::System::Log("Layout \"%s\": no body \"%s\"", m_sPath.c_str(), path.c_str());
    return;
  }
  Zarn::VirtualFileSystem::CScopedFile closer(file);
  char magic[4];
  file->Read(magic, 4, true);
  if (std::memcmp(magic, "BIL ", 4) != 0) {
    Platform::System::Log("Layout body \"%s\" is not a \"BIL \" file", path.c_str());
    return;
  }
  // The header fields follow the magic in fixed order; those whose result is dropped are read to
  // reach the next one.
  file->ReadInt16();
  const int headerVersion = file->ReadInt16();
  const int stringsAt = file->ReadInt32();
  file->ReadInt32();
  const int objectsAt = file->ReadInt32();
  file->ReadInt32();

  file->SeekSet(stringsAt);
  const int stringCount = file->ReadInt32();
  // Every string takes a byte at least; a larger count is a broken table.
  if (stringCount < 0 || stringCount > file->GetSize())
    ZARN_FATAL("Layout body \"%s\": bad string count %d", path.c_str(), stringCount);
  // The table points into these strings, so the vector is sized once and must not grow afterwards:
  // moving a short string moves its characters and would leave the table dangling.
  std::vector<std::string> strings(stringCount);
  std::vector<const char*> table(stringCount);
  char buffer[kMaxString];
  for (int i = 0; i < stringCount; ++i) {
    file->ReadString(buffer, kMaxString);
    strings[i] = buffer;
    table[i] = strings[i].c_str();
  }

  Layout::SLoadContext context;
  context.resources = m_pManager;
  // A number outside 0 to 8 becomes -1, the same mark ParseVersion gives.
  context.version = headerVersion >= 0 && headerVersion <= 8 ? headerVersion : -1;
  context.strings = table.data();
  context.stringCount = stringCount;
  context.fileName = path.c_str();

  file->SeekSet(objectsAt);
  const int objectCount = file->ReadInt32();
  for (int i = 0; i < objectCount; ++i) {
    // Type codes are unsigned: a stored byte 0xC8 is looked up as 200, not as -56.
    const int type = uint8_t(file->ReadInt8());
    const char* name = context.GetString(file->ReadInt32());
    Layout::IObjectLoader* loader = m_pObjectLoaders->Find(type);
    // The record's size is known only to its loader.
    if (!loader)
      ZARN_FATAL("Layout body \"%s\": unknown object type %d", path.c_str(), type);
    // Owned here until registered, so a refused record frees it.
    std::unique_ptr<IObject> object(loader->CreateObject(m_pContext));
    if (!object)
      continue;
    loader->LoadFromBinary(object.get(), file, context);
    NameObject(object.get(), name);
    // The layout takes ownership on registration, so the unique_ptr lets go first; the raw pointer
    // remains for GiveShader.
    IObject* registered = object.release();
    m_pPending->RegisterObject(registered);
    GiveShader(registered, defaultShader);
  }
  // A link may name an object that comes later in the body, so links wait until all are
  // registered.
  m_pPending->ResolveLinks();
}

void CResourceLayout2D::ReadXmlObjects(const tinyxml2::XMLElement* list, int version, CResourceBase* defaultShader)
{
  Layout::SLoadContext context;
  context.resources = m_pManager;
  context.version = version;
  context.fileName = m_sPath.c_str();

  // Owned here until registered, so a refused object frees them all.
  std::vector<std::unique_ptr<IObject>> created;
  for (const tinyxml2::XMLElement* e = list->FirstChildElement("Object"); e; e = e->NextSiblingElement("Object")) {
    Layout::IObjectLoader* loader = m_pObjectLoaders->Find(e->Attribute("Type"));
    if (!loader) {
      Platform::System::Log("Layout \"%s\": object \"%s\" of unknown type \"%s\" skipped", m_sPath.c_str(),
                            e->Attribute("Name") ? e->Attribute("Name") : "", e->Attribute("Type") ? e->Attribute("Type") : "");
      continue;
    }
    std::unique_ptr<IObject> object(loader->CreateObject(m_pContext));
    if (!object)
      continue;
    loader->LoadFromXml(object.get(), e, context);
    const char* name = e->Attribute("Name");
    NameObject(object.get(), name ? name : "(null)");
    object->Update();
    GiveShader(object.get(), defaultShader);
    created.push_back(std::move(object));
  }
  // Registration follows document order and starts only when every object has been read, whereas
  // the binary body registers record by record.
  for (std::unique_ptr<IObject>& object : created)
    m_pPending->RegisterObject(object.release());
  m_pPending->ResolveLinks();
}

void CResourceLayout2D::Commit()
{
  if (!m_pPending)
    return;
  m_pPending->SetEventDispatcher(m_pDispatcher);
  // Overrides whose condition already holds are linked before the root is updated, so the update
  // sees the effective values.
  for (IObject* child : m_pPending->GetRoot()->GetChildren())
    child->ApplyReplacements();
  m_pPending->GetRoot()->Update();
  // The old layout goes only when the new one is ready; pointers to its objects are invalid from
  // here on.
  delete m_pLayout;
  m_pLayout = m_pPending;
  m_pPending = nullptr;
}

uint64_t CResourceLayout2D::GetMemorySize() const
{
  // Counts the committed layout only; a pending one adds nothing until Commit.
  return m_pLayout ? m_pLayout->GetMemorySize() : 0;
}

} // namespace Ulmara
