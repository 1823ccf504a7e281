#include "Framework/Core/Application/ulAS_Start.h"

#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Application/ulEnvController.h"
#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Core/Application/ulLogo.h"
#include "Framework/Core/Assets/ulAssetModule.h"
#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Debug/ulDebugModule.h"
#include "Framework/Core/Saves/ulSaveModule.h"
#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Core/Script/ulScript.h"
#include "Framework/Core/Script/ulScriptModule.h"
#include "Framework/Text/ulLanguageTags.h"
#include "Platform/System/Log.h"
#include "ZarN/ZSave.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace Ulmara {
namespace {

bool AlwaysUp() { return false; }

bool ResourcesIdle()
{
  CResourceManager* manager = CResourceManager::GetInstance();
  return !manager || manager->IsIdle();
}

bool SavesIdle() { return !g_pSaveModule || g_pSaveModule->IsIdle(); }

} // namespace

CAS_Start::CAS_Start(CApplication* application, CAppConfig* config) : IApplicationState(application, config)
{
  AddModule(ModuleId::Asset);
  AddModule(ModuleId::Debug);
  AddModule(ModuleId::Script);
  AddModule(ModuleId::Render);
  const char* tag = GetLanguageTag(EngineBridge::GetCurrentLanguage());
  m_sStartupLanguage = tag ? tag : "";
}

CAS_Start::~CAS_Start()
{
  ClearLogos();
}

void CAS_Start::DeclareResources(const char*) {}

void CAS_Start::OnEnter()
{
  m_pEnvController->SetLanguage(m_sStartupLanguage.c_str());
  m_fRemainingDelay = m_fStartDelay;

  if (CMappedInput* input = GetMappedInput()) {
    input->Resync();
    // Mouse buttons must not skip the logos.
    for (int key = 0; key < 3; ++key) {
      input->Key(key).stateFunction = AlwaysUp;
      input->Key(key).valueFunction = nullptr;
    }
  }

  CreateLogos(g_pAssetModule ? g_pAssetModule->GetTextureGroup() : 0);
  m_iCurrentLogo = m_logos.empty() ? -1 : 0;

  if (m_pPreloadState && (m_uFlags & StartFlag_PreloadResources)) {
    for (const SGroup& group : m_pPreloadState->GetGroups())
      CResourceManager::GetInstance()->RequestGroup(group.name.c_str());
    CResourceManager::GetInstance()->QueueRequested();
  }
  m_bFirstUpdate = true;
}

void CAS_Start::OnLeave()
{
  if (CMappedInput* input = GetMappedInput())
    for (int key = 0; key < 3; ++key)
      input->Key(key) = CMappedInput::SKey{};
  ClearLogos();
}

void CAS_Start::HandleInput(float)
{
  if (g_pDebugModule && g_pDebugModule->IsConsoleOpen())
    return;
  CMappedInput* input = GetMappedInput();
  if (!input || !input->AnyKeyPressed())
    return;
  SkipLogo();
}

void CAS_Start::SkipLogo()
{
  CLogoBase* logo = GetCurrentLogo();
  if (logo && !(IsLastLogo() && HoldsLastLogo()))
    logo->Skip();
}

bool CAS_Start::IsWaiting() const
{
  return !ResourcesIdle() || !SavesIdle();
}

bool CAS_Start::HoldsLastLogo() const
{
  return ((m_uFlags & StartFlag_PreloadResources) && !ResourcesIdle()) ||
         ((m_uFlags & StartFlag_WaitForSave) && !SavesIdle());
}

void CAS_Start::UpdateLogo(float delta)
{
  if (!HasCurrentLogo())
    return;
  CLogoBase* logo = GetCurrentLogo();
  if (logo) {
    logo->SetHold(IsLastLogo() && HoldsLastLogo());
    logo->Update(delta);
  }
  if (!logo || logo->IsFinished()) {
    ++m_iCurrentLogo;
    if (m_iCurrentLogo >= static_cast<int>(m_logos.size()))
      m_iCurrentLogo = -1;
  }
}

void CAS_Start::RenderLogo()
{
  if (CLogoBase* logo = GetCurrentLogo())
    logo->Render();
}

CLogoBase* CAS_Start::GetCurrentLogo() const
{
  return HasCurrentLogo() ? m_logos[static_cast<size_t>(m_iCurrentLogo)].logo : nullptr;
}

void CAS_Start::CreateLogos(int32_t textureGroup)
{
  const std::string root = m_pConfig ? m_pConfig->GetRootPath() : "(null)";
  for (SLogoEntry& entry : m_logos) {
    delete entry.logo;
    const std::string path = root + entry.path;
    switch (entry.kind) {
    case SLogoEntry::Texture:
      entry.logo = new CLogoTexture(entry.config, path.c_str(), textureGroup);
      break;
    case SLogoEntry::TexAnim:
      entry.logo = new CLogoTexAnim(entry.config);
      break;
    case SLogoEntry::SpineAnim:
      entry.logo = new CLogoSpineAnim(entry.config, path.c_str(), textureGroup);
      break;
    default:
      entry.logo = new CLogoDirectory(entry.config);
      break;
    }
  }
  CResourceManager* manager = CResourceManager::GetInstance();
  CAsyncLoader* loader = manager ? manager->GetAsyncLoader() : nullptr;
  if (loader)
    loader->LockBatch();
  for (SLogoEntry& entry : m_logos) {
    CResourceBase* resource = entry.logo->GetResource();
    if (!resource)
      continue;
    if (loader) {
      loader->Enqueue(resource);
    } else {
      resource->BeginLoad();
      resource->EndLoad();
    }
  }
  if (loader)
    loader->UnlockBatch();
}

void CAS_Start::Update(float delta)
{
  if (m_bFirstUpdate) {
    m_bFirstUpdate = false;
    // The game's main record has the empty name and the engine's default slot.
    if (CZarnSave::GetDefaultEntry() && g_pSaveModule && g_pSaveModule->IsInitialised() &&
        g_pSaveModule->FindRecord(""))
      g_pSaveModule->Load("");
  }
  m_fRemainingDelay -= delta;
  CleanSaveIfNeeded();
  UpdateLogo(delta);

  if (m_fRemainingDelay <= 0.0f && !HasCurrentLogo() && !IsWaiting())
    m_pApplication->OnEvent(CApplicationEvent(CApplicationEvent::NextState));
}

void CAS_Start::CleanSaveIfNeeded()
{
  // A missing or broken main save is overwritten with the defaults once.
  if (!(m_uFlags & StartFlag_CleanSaveIfNeeded) || !g_pSaveModule)
    return;
  const SSaveRecord* record = g_pSaveModule->FindRecord("");
  if (record && record->failed && g_pSaveModule->IsIdle())
    g_pSaveModule->Save("", 0);
}

void CAS_Start::RunStartupScripts()
{
  m_sStartupScriptFailure.clear();
  if (!g_pScriptModule)
    return;
  CLuaState& state = g_pScriptModule->GetManager().GetState();
  // A broken start-up script must not stop the program: its error is logged
  // and start-up goes on with what the script managed to set.
  std::unique_ptr<LuaTextHandler> previous(state.GetErrorHandler() ? state.GetErrorHandler()->Clone() : nullptr);
  FunctionMember<CAS_Start, void, const char*> logError(this, &CAS_Start::OnStartupScriptError);
  state.SetErrorHandler(&logError);

  if (!m_sStartupScript.empty() && !Zarn::VirtualFileSystem::Exists(m_sStartupScript.c_str()))
    m_sStartupScriptFailure = "no volume has " + m_sStartupScript;
  if (!m_sStartupScript.empty())
    ExecuteScript(m_sStartupScript.c_str());
  m_bExternalScriptRunning = true;
  if (m_bExternalScriptEnabled && !m_sExternalScript.empty()) {
    CScript script;
    if (script.LoadFromFile(m_sExternalScript.c_str())) {
      script.SetState(&state);
      script.Execute(false);
    } else { // not an error, but the user named it
      Platform::System::LogTagged("startup", "cannot read start-up script \"%s\"; none run\n", m_sExternalScript.c_str());
    }
  }
  m_bExternalScriptRunning = false;

  state.SetErrorHandler(previous.get());
}

void CAS_Start::OnStartupScriptError(const char* text)
{
  Platform::System::Log("Start-up script error: %s\n", text);
  if (!m_bExternalScriptRunning && m_sStartupScriptFailure.empty())
    m_sStartupScriptFailure = text;
}

void CAS_Start::ExecuteScript(const char* file)
{
  if (!g_pScriptModule)
    return;
  CScript script;
  if (!script.Load(file))
    return;
  script.SetState(&g_pScriptModule->GetManager().GetState());
  script.Execute(false);
}

void CAS_Start::EnableExternalScript(const char* file)
{
  SetExternalScript(file);
  m_bExternalScriptEnabled = true;
}

void CAS_Start::SetStartupState(int stateIndex, const char* text, float duration)
{
  ClearStateSequence();
  AddStateToSequence(stateIndex, text, duration);
}

void CAS_Start::ClearStateSequence()
{
  m_pApplication->OnEvent(CApplicationEvent(CApplicationEvent::ClearStates));
}

void CAS_Start::AddStateToSequence(int stateIndex, const char* text, float duration)
{
  m_pApplication->OnEvent(CApplicationEvent(CApplicationEvent::AppendState, stateIndex, text, 0, duration));
}

void CAS_Start::ClearLogos()
{
  CResourceManager* manager = CResourceManager::GetInstance();
  CAsyncLoader* loader = manager ? manager->GetAsyncLoader() : nullptr;
  for (SLogoEntry& entry : m_logos) {
    if (entry.logo && entry.logo->GetResource() && loader) {
      // A resource the loader still holds must not be freed under it.
      loader->Cancel(entry.logo->GetResource());
      while (loader->IsQueued(entry.logo->GetResource())) {
        loader->ProcessLoaded();
        loader->ClearDone();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    delete entry.logo;
    delete entry.config;
  }
  m_logos.clear();
  m_iCurrentLogo = -1;
}

CLogoConfig* CAS_Start::AddLogo(const char* name, int kind)
{
  CLogoConfig* config = new CLogoConfig();
  m_logos.push_back({name ? name : "", config, kind});
  return config;
}

void CAS_Start::RegisterLuaMethods(lua_State* L)
{
  using C = CAS_Start;
  static const SLuaMethodRow methods[] = {
      {"ExecuteScript", &LuaMethodCall<C, &C::ExecuteScript>},
      {"SetStartDelay", &LuaMethodCall<C, &C::SetStartDelay>},
      {"SetStartupLanguage", &LuaMethodCall<C, &C::SetStartupLanguage>},
      {"GetStartupLanguage", &LuaMethodCall<C, &C::GetStartupLanguage>},
      {"SetStartupState", &LuaMethodCall<C, &C::SetStartupState>},
      {"ClearStateSequence", &LuaMethodCall<C, &C::ClearStateSequence>},
      {"AddStateToSequence", &LuaMethodCall<C, &C::AddStateToSequence>},
      {"ClearLogos", &LuaMethodCall<C, &C::ClearLogos>},
      {"AddLogo_Texture", &LuaMethodCall<C, &C::AddLogo_Texture>},
      {"AddLogo_TexAnim", &LuaMethodCall<C, &C::AddLogo_TexAnim>},
      {"AddLogo_SpineAnim", &LuaMethodCall<C, &C::AddLogo_SpineAnim>},
      {"AddLogo_Directory", &LuaMethodCall<C, &C::AddLogo_Directory>},
      {"SetStartupScript", &LuaMethodCall<C, &C::SetStartupScript>},
      {"GetStartupScript", &LuaMethodCall<C, &C::GetStartupScript>},
      {"SetExternalScript", &LuaMethodCall<C, &C::SetExternalScript>},
      {"GetExternalScript", &LuaMethodCall<C, &C::GetExternalScript>},
      {"SetFlags", &LuaMethodCall<C, &C::SetFlags>},
      {"GetFlags", &LuaMethodCall<C, &C::GetFlags>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara
