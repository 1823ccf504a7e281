/*
 * Turns a shader description file into a ready program in two stages. Load reads the paths and
 * clones the named interface from the loader's prototypes into a pending holder; Commit builds the
 * engine program in that holder and moves it to the committed one, which is what makes the
 * resource count as loaded. Commit must therefore follow a successful Load, and the loader must
 * outlive the resources that still load through it.
 */
#include "Framework/Core/Render/ulResourceShader.h"

#include "Framework/Core/ulHelpers.h"
#include "Platform/System/Log.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <tinyxml2.h>

namespace Ulmara {

CResourceShader::CLoader::CLoader() : CResourceLoader("Shader", "Shaders\\", ".shcfg") {}

CResourceShader::CLoader::~CLoader()
{
  // Prototypes belong to the loader; resources hold clones, so deleting these leaves their
  // interfaces intact.
  for (auto* entry = m_interfaces.first; entry; entry = entry->nextInOrder)
    delete entry->value;
}

void CResourceShader::CLoader::RegisterInterface(const char* name, IShaderInterface* prototype)
{
  // Ownership passes in either case, so a duplicate is deleted here and the caller must not use
  // its pointer afterwards.
  if (m_interfaces.Find(name)) {
    delete prototype;
    return;
  }
  m_interfaces.Insert(name, prototype);
}

const IShaderInterface* CResourceShader::CLoader::FindInterface(const char* name) const
{
  // A null name is accepted, as Load passes one when the description has no class name.
  auto* entry = name ? m_interfaces.Find(name) : nullptr;
  return entry ? entry->value : nullptr;
}

CResourceBase* CResourceShader::CLoader::Create(const CString&, const CString& fileName,
                                               const CResourceParams& params)
{
  std::string folder = m_sRootPath + m_sDirectory;
  if (!params.explicitDir)
    folder += m_sFolder;
  // The parameters must really be a CParams, since the cast does not check.
  auto* resource = new CResourceShader(ComposePath(fileName, params), folder, m_pManager,
                                       static_cast<const CParams&>(params), this);
  resource->m_sKindName = m_sKindName;
  return resource;
}

CResourceBase* CResourceShader::CLoader::CreateFromXml(const CString& name, const CString& fileName,
                                                      const tinyxml2::XMLElement*, bool explicitDir)
{
  CParams params;
  params.explicitDir = explicitDir;
  return Create(name, fileName, params);
}

CResourceShader::CResourceShader(const std::string& path, const std::string& folder, CResourceManager* manager,
                                 const CParams& params, const CLoader* loader)
  : CResourceBase(path, manager), m_params(params), m_sFolder(folder), m_pLoader(loader)
{
}

CResourceShader::~CResourceShader() { Unload(); }

// Also handles a pending holder, whose program is still null.
void CResourceShader::Free(SProgram* program)
{
  if (!program)
    return;
  delete program->shaderInterface;
  delete program->program;
  delete program;
}

void CResourceShader::Release()
{
  m_pending.reset();
  m_committed.reset();
  m_sCompiledPath.clear();
  m_sVertexPath.clear();
  m_sPixelPath.clear();
}

void CResourceShader::Load()
{
  // Opened just to test that the file exists; a missing one ends the load silently, before any XML
  // is parsed.
  Zarn::VirtualFileSystem::CFile* file = Zarn::VirtualFileSystem::Open(m_sPath.c_str());
  if (!file)
    return;
  Zarn::VirtualFileSystem::Close(file);
  tinyxml2::XMLDocument document;
  LoadXmlDocument(m_sPath.c_str(), document);
  const tinyxml2::XMLElement* root = document.RootElement();
  // Yields null for a missing root, element or attribute, so a document without a root ends in the
  // refusal below.
  auto attribute = [&](const char* element, const char* name) -> const char* {
    const tinyxml2::XMLElement* child = root ? root->FirstChildElement(element) : nullptr;
    return child ? child->Attribute(name) : nullptr;
  };
  const char* compiled = attribute("CompiledShader", "Path");
  const char* vertex = attribute("VertexShader", "Path");
  const char* pixel = attribute("PixelShader", "Path");
  const char* className = attribute("ShaderInterface", "ClassName");
  m_sCompiledPath = compiled ? m_sFolder + compiled : "";
  m_sVertexPath = vertex ? m_sFolder + vertex : "";
  m_sPixelPath = pixel ? m_sFolder + pixel : "";

  // An incomplete description is refused rather than crashing at commit.
  const IShaderInterface* prototype = m_pLoader ? m_pLoader->FindInterface(className) : nullptr;
  // The compiled path is optional. After a refusal the paths stay stored, but no new holder is
  // made.
  if (!vertex || !pixel || !prototype) {
    Platform::System::Log("Shader \"%s\": %s; not loaded\n", m_sPath.c_str(),
                 !vertex || !pixel ? "no vertex or pixel shader path" : "unknown shader interface");
    return;
  }
  m_pending.reset(new SProgram{prototype->Clone(), nullptr});
}

void CResourceShader::Commit()
{
  // Nothing is pending after a refused Load or a Commit already done, so a repeated call changes
  // nothing.
  if (!m_pending)
    return;
  SProgram& holder = *m_pending;
  // The bindings come from the vertex config before any layout exists. Init and InitVertexLayout
  // both work on holder.program, so the program has to be made first.
  holder.program = new Zarn::CShaderProgram(m_sVertexPath.c_str(), m_sPixelPath.c_str(),
                                            holder.shaderInterface->m_pVertexConfig->GetBindings());
  holder.shaderInterface->Init(holder);
  holder.shaderInterface->InitVertexLayout(holder);
  // The move frees any earlier committed program and leaves nothing pending.
  m_committed = std::move(m_pending);
}

} // namespace Ulmara
