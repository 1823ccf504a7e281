/*
 * Turns script files into resources in two phases, so that reading text stays apart from running
 * Lua. The loader builds a resource with its own copy of the parameters, Load fills a pending
 * script, and Commit moves that one into place and may run it. Lookups by name then hand out the
 * installed script, which the resource still owns.
 */
#include "Framework/Core/Script/ulResourceScript.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Script/ulScript.h"
#include "Framework/Core/Script/ulScriptModule.h"
#include "Platform/System/Log.h"
#include "ZarN/ZFatal.h"

#include <cstdio>

namespace Ulmara {

CResourceScript::CLoader::CLoader() : CResourceLoader("Script", "Scripts\\", ".lua") {}

CResourceBase* CResourceScript::CLoader::Create(const CString&, const CString& fileName, const CResourceParams& params)
{
  // The cast is unchecked, so params must really be a CParams. Whatever manager the caller set in
  // it is replaced by the script module's, or by null while there is no module.
  CParams scriptParams = static_cast<const CParams&>(params);
  scriptParams.scriptManager = g_pScriptModule ? &g_pScriptModule->GetManager() : nullptr;
  auto* resource = new CResourceScript(ComposePath(fileName, params), m_pManager, scriptParams);
  resource->m_sKindName = m_sKindName;
  return resource;
}

CResourceBase* CResourceScript::CLoader::CreateFromXml(const CString& name, const CString& fileName,
                                                      const tinyxml2::XMLElement* element, bool explicitDir)
{
  CParams params;
  params.explicitDir = explicitDir;
  params.executeOnLoad = IsTrue(element, "ExecuteOnLoad");
  params.zipped = IsTrue(element, "Zipped");
  return Create(name, fileName, params);
}

CResourceScript::CResourceScript(const std::string& path, CResourceManager* manager, const CParams& params)
  : CResourceBase(path, manager), m_params(params)
{
}

CResourceScript::~CResourceScript() { Unload(); }

void CResourceScript::Release()
{
  // Drops the pending script as well, so a Commit after this installs nothing.
  m_pScript.reset();
  m_pPending.reset();
}

void CResourceScript::Load()
{
  auto script = std::make_unique<CScript>();
  const bool found = m_params.zipped ? script->LoadZipped(m_sPath.c_str()) : script->Load(m_sPath.c_str());
  if (!found)
    ZARN_FATAL("Failed to open \"%s%s\"", m_sPath.c_str(), m_params.zipped ? ".z" : "");
  // Only stores the pointer to the state; no Lua call happens here.
  if (m_params.scriptManager)
    script->SetState(&m_params.scriptManager->GetState());
  // Kept aside so that an already installed script stays usable until Commit replaces it.
  m_pPending = std::move(script);
}

void CResourceScript::Commit()
{
  if (!m_pPending)
    return;
  // Destroys the previously installed script, so pointers from GetScript do not outlive a reload.
  m_pScript = std::move(m_pPending);
  // Without a script manager the script has no state: Execute returns at once and leaves it
  // unexecuted, so RunScriptResource can still bind and run it later.
  if (m_params.executeOnLoad && !m_pScript->IsExecuted())
    m_pScript->Execute(false);
}

uint64_t CResourceScript::GetMemorySize() const
{
  return m_pScript ? m_pScript->GetTextSize() : 0;
}

bool CScriptResources::HasScriptResource(const char* name)
{
  CResourceManager* manager = CResourceManager::GetInstance();
  // Asks by name alone; GetScriptResource settles whether the resource is a loaded script.
  return manager && name && manager->HasResource(name);
}

CScript* CScriptResources::GetScriptResource(const char* name)
{
  CResourceManager* manager = CResourceManager::GetInstance();
  CResourceBase* resource = manager && name ? manager->FindResource(name) : nullptr;
  if (!resource)
    return nullptr;
  // A resource of another kind gives null here and ends in the log line below.
  auto* scriptResource = dynamic_cast<CResourceScript*>(resource);
  CScript* script = scriptResource ? scriptResource->GetScript() : nullptr;
  if (!script)
    Platform::System::Log("Resource \"%s\" is no loaded script\n", name);
  return script;
}

} // namespace Ulmara
