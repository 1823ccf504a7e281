/*
 * Builds the application, runs its main loop and moves it from one state to the next. The
 * constructor prepares the engine, the shared services and the start and exit states; Init creates
 * the modules, runs the start-up scripts and enters the start state; Run then repeats RunPass.
 * State requests arrive as events that only fill m_sequence and m_next, and RunPass acts on m_next
 * at the end of a pass through SwitchState. Modules are reached through globals that CreateModules
 * sets and DestroyModules nulls, so code that can run outside that span tests them first.
 */
#include "Framework/Core/Application/ulApplication.h"

#include "Framework/Core/Application/ulAS_Exit.h"
#include "Framework/Core/Application/ulAS_Start.h"
#include "Framework/Core/Application/ulAppContext.h"
#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Application/ulEnginePump.h"
#include "Framework/Core/Application/ulEnvController.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Core/Application/ulNetworkModule.h"
#include "Framework/Core/Application/ulPhysicsModule.h"
#include "Framework/Core/Assets/ulAssetModule.h"
#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Debug/Console/ulConsole.h"
#include "Framework/Core/Debug/ulDebugModule.h"
#include "Framework/Core/Debug/ulSystemInfoNode.h"
#include "Framework/Core/Render/ulLoadingScreen.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Core/Saves/ulSaveModule.h"
#include "Framework/Core/Script/ulScriptModule.h"
#include "Framework/Core/Sound/ulSoundModule.h"
#include "Framework/Layout/ulLayoutHelper.h"
#include "Platform/System/Wait.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZTimer.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Dir.h"
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include <algorithm>

namespace Ulmara {
namespace {

// Longest step in seconds that one pass hands to Update: after a stall of 0.5 s the game advances
// by 0.1 s and the rest is dropped.
constexpr float kMaxPassDelta = 0.1f;

// The asset module's manager; it exists from CreateModules to DestroyModules.
CResourceManager& Resources()
{
  CResourceManager* manager = CResourceManager::GetInstance();
  if (!manager)
    ZARN_FATAL("CApplication: no resource manager");
  return *manager;
}

std::vector<IModule*>* UpdateGroupOf(int moduleId, std::vector<IModule*>& before, std::vector<IModule*>& between,
                                     std::vector<IModule*>& after)
{
  // Update runs the groups around the state's own calls: before, state input, between, state
  // update, after. Physics thus steps once input is handled, and render and sound follow the
  // state's update.
  switch (moduleId) {
  case ModuleId::Physics: return &between;
  case ModuleId::Render:
  case ModuleId::Sound: return &after;
  default: return &before;
  }
}

// Keeps the list ordered by priority, highest first; equal priorities stay in
// insertion order.
void InsertByPriority(std::vector<IModule*>& list, IModule* module)
{
  // The strict comparison keeps equals in order: with 5, 3, 1 in the list, a new 3 goes in front
  // of the 1, behind the 3 already there.
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const IModule* m) { return m->GetPriority() < module->GetPriority(); });
  list.insert(it, module);
}

} // namespace

CApplication::CApplication()
{
  s_pInstance = this;

  Zarn::Init();
  PumpEngine();
  EngineBridge::SetScreenAspect(float(EngineBridge::GetScreenWidth()) / float(EngineBridge::GetScreenHeight()));

  Zarn::VirtualFileSystem::MountSystemData();

  Zarn::g_Engine.stopCallback = OnEngineStop;
  Zarn::SetErrorCallback(OnEngineFatalError);
  Zarn::g_Engine.viewportResizedCallback = OnScreenResized;

  // The dispatcher, the context and the environment controller must exist before the first
  // RegisterState, which copies their pointers into the state.
  m_pDispatcher = new CEventDispatcher();
  m_pConfig = new CAppConfig();
  m_pContext = new CAppContext();
  for (EFrameworkEvent id : {EFrameworkEvent::AppLanguageSet, EFrameworkEvent::AppScreenResized,
                             EFrameworkEvent::AppFullscreenToggled, EFrameworkEvent::AppSystemPointerToggled})
    m_pDispatcher->AddHandler(m_pContext, int(id));

  m_pEnvController = new CEnvController(m_pDispatcher);
  g_pEnvController = m_pEnvController;

  m_pStartState = new CAS_Start(this, m_pConfig);
  m_iStartIndex = RegisterState("Start", m_pStartState);
  // The start state becomes current without a switch, so its record is filled by hand and Init
  // calls its OnEnter. The negative duration keeps it running until something asks for the next
  // state.
  m_current.index = m_iStartIndex;
  m_current.entry = FindStateEntry(m_iStartIndex);
  m_current.text = "Startup";
  m_current.parameter = 0;
  m_current.duration = -1.0f;

  m_pExitState = new CAS_Exit(this, m_pConfig);
  m_iExitIndex = RegisterState("Exit", m_pExitState);

  // Resident modules are initialised in CreateModules and stay up across switches. Physics and
  // render are not listed, so they run only for states whose NeedsModule asks for them.
  m_residentModules = {ModuleId::Save,  ModuleId::Network, ModuleId::Script, ModuleId::Asset,
                       ModuleId::Input, ModuleId::Sound,   ModuleId::Debug};
  m_fSwitchTime = 0.0f;
  m_pLayoutHelper = new Layout::CLayoutHelper();
  m_pLoading = new CLoading<CLoadingScreen>();
}

CBaseLoading* CApplication::GetLoading() { return m_pLoading; }

// The current state leaves while the modules still exist, and the script names are removed before
// the objects behind them are deleted.
CApplication::~CApplication()
{
  m_sequence.clear();
  LeaveCurrentState();

  RemoveScriptObjects();

  g_pEnvController = nullptr;
  delete m_pEnvController;
  m_pEnvController = nullptr;

  m_pDispatcher->RemoveHandler(m_pContext);
  if (CAppContext::GetCurrent() == m_pContext)
    CAppContext::SetCurrent(nullptr);
  delete m_pContext;
  m_pContext = nullptr;
  delete m_pConfig;
  m_pConfig = nullptr;

  for (SStateEntry& entry : m_states)
    delete entry.state;
  m_states.clear();
  m_pStartState = nullptr;
  m_pExitState = nullptr;
  // Both records may still point at entries of the list just cleared, so they are reset with it.
  m_current = SStateRecord{};
  m_next = SStateRecord{};

  DestroyModules();
  m_residentModules.clear();
  delete m_pDispatcher;
  m_pDispatcher = nullptr;

  UnmountVolumes();
  Zarn::VirtualFileSystem::Shutdown();
  Zarn::Shutdown();

  Zarn::g_Engine.stopCallback = nullptr;
  Zarn::g_Engine.viewportResizedCallback = nullptr;
  Zarn::SetErrorCallback(nullptr);
  delete m_pLoading;
  m_pLoading = nullptr;
  s_pInstance = nullptr;
}

int CApplication::RegisterState(const char* name, IApplicationState* state)
{
  // Entries are removed only in the destructor, so the list size gives a unique index: Start gets
  // 0, Exit 1 and the game's states follow from 2.
  const int index = int(m_states.size());
  m_states.push_back({index, name ? name : "", state});
  state->m_pDispatcher = m_pDispatcher;
  state->m_pContext = m_pContext;
  state->m_pEnvController = m_pEnvController;
  state->m_iIndex = index;
  return index;
}

CApplication::SStateEntry* CApplication::FindStateEntry(int index)
{
  for (SStateEntry& entry : m_states)
    if (entry.index == index)
      return &entry;
  // An unknown index gives null, which MakeRecord stores as it is; SwitchState raises the fatal
  // error if such a record is ever reached.
  return nullptr;
}

IApplicationState* CApplication::GetCurrentState() const
{
  return m_current.entry ? m_current.entry->state : nullptr;
}

CApplication::SStateRecord CApplication::MakeRecord(const CApplicationEvent& event)
{
  SStateRecord record;
  record.index = event.stateIndex;
  record.entry = FindStateEntry(event.stateIndex);
  record.text = event.text;
  record.parameter = event.parameter;
  record.duration = event.duration;
  return record;
}

void CApplication::ClearNext()
{
  m_next = SStateRecord{};
}

void CApplication::OnEvent(const CApplicationEvent& event)
{
  switch (event.type) {
  case CApplicationEvent::AppendState: m_sequence.push_back(MakeRecord(event)); break;
  case CApplicationEvent::PushState:
    // Going in at the front makes this the next state while the rest of the queue waits: with A
    // and B queued, pushing C gives C, A, B.
    m_sequence.push_front(MakeRecord(event));
    OnEvent(CApplicationEvent(CApplicationEvent::NextState));
    break;
  case CApplicationEvent::ClearStates:
    m_sequence.clear();
    // A state already chosen for the end of this pass is dropped too, not just the queued ones.
    ClearNext();
    break;
  case CApplicationEvent::NextState:
    // The exit state is final: once it is current, no further switch is accepted.
    if (m_current.index == m_iExitIndex)
      break;
    // Running out of states means exit. Exit queues its own record and sends NextState again,
    // which now finds the sequence filled, so the recursion ends there.
    if (m_sequence.empty()) {
      OnEvent(CApplicationEvent(CApplicationEvent::Exit));
      break;
    }
    m_next = m_sequence.front();
    m_sequence.pop_front();
    break;
  case CApplicationEvent::Exit:
    if (m_current.index == m_iExitIndex)
      break;
    m_sequence.push_front(MakeRecord(CApplicationEvent(CApplicationEvent::AppendState, m_iExitIndex, "", 0, -1.0f)));
    OnEvent(CApplicationEvent(CApplicationEvent::NextState));
    break;
  default: break;
  }
}

void CApplication::Init()
{
  CreateModules();

  // State names become script constants holding their indices. This must come before the start-up
  // scripts run, and a state registered after Init gets no constant.
  for (const SStateEntry& entry : m_states)
    g_pScriptModule->SetConstant(entry.name.c_str(), entry.index);
  PublishScriptObjects();

  // Volumes configured so far are mounted before the start-up scripts run. The scripts can change
  // the configuration, so the root path and the other settings are read only afterwards.
  MountVolumes();
  m_pStartState->RunStartupScripts();

  m_sRootPath = m_pConfig->GetRootPath();
  if (g_pAssetModule)
    g_pAssetModule->m_sRootPath = m_sRootPath;
  Resources().SetRootPath(m_sRootPath.c_str());

  if (m_pStartState->GetFlags() & StartFlag_UnmountVolumes)
    UnmountVolumes();
  // The second call picks up records that have no mounted volume yet, such as those the scripts
  // have just added.
  MountVolumes();

  m_pContext->SetLanguages(*m_pConfig);

  if (m_pConfig->GetAspectRatioUnlimitedFlag())
    EngineBridge::SetAspectRange(1e-6f, 1e6f);
  else
    EngineBridge::SetAspectRange(m_pConfig->GetAspectRatioMin(), m_pConfig->GetAspectRatioMax());

  // The controller call is a toggle, not a set, so it is made only when the two flags differ.
  if (m_pContext->m_bSystemPointer != m_pConfig->GetSystemPointerFlag())
    m_pEnvController->ToggleSystemPointer();

  m_pEnvController->SetLanguage(m_pStartState->GetStartupLanguage());

  InitStateModules();

  // The first queued state declares its resources now, so the start state can preload them. A
  // parameter of 0 counts as none and is not passed on.
  if (!m_sequence.empty() && (m_pStartState->GetFlags() & StartFlag_PreloadResources)) {
    const SStateRecord& first = m_sequence.front();
    if (first.entry) {
      IApplicationState* state = first.entry->state;
      state->DeclareResources(first.text.c_str());
      if (first.parameter != 0)
        state->SetParameter(first.parameter);
      m_pStartState->SetPreloadState(state);
    }
  }

  // The start state does not come in through SwitchState, so its groups are requested and loaded
  // here before OnEnter, whatever load mode they carry.
  IApplicationState* current = GetCurrentState();
  current->DeclareResources(m_current.text.c_str());
  for (const IApplicationState::SGroup& group : current->GetGroups())
    Resources().RequestGroup(group.name.c_str());

  // Holds the starting time for now; the subtraction after OnEnter turns it into the time taken.
  m_fSwitchTime = Zarn::GetFrameTime();
  Resources().LoadRequested();

  current->OnEnter();
  if (g_pRenderModule)
    g_pRenderModule->GetSceneManager().CreateRendererCollection();

  m_fTimeInState = 0.0f;
  ClearNext();
  m_fSwitchTime = Zarn::GetFrameTime() - m_fSwitchTime;

  // The limit is the least time per pass: 0.02 s gives 50 passes a second, 0.04 s gives 25, and a
  // custom 60 gives about 0.0167 s. A custom rate of zero or less means no limit. An unknown kind
  // leaves the value as it was, initially 0, which does not wait either.
  switch (m_pConfig->GetFPSLimit()) {
  case FPS_LIMIT_HIGH: m_fFrameTimeLimit = 0.02f; break;
  case FPS_LIMIT_LOW: m_fFrameTimeLimit = 0.04f; break;
  case FPS_LIMIT_CUSTOM:
    m_fFrameTimeLimit = m_pConfig->GetCustomFps() > 0.0f ? 1.0f / m_pConfig->GetCustomFps() : -1.0f;
    break;
  case FPS_LIMIT_NONE: m_fFrameTimeLimit = -1.0f; break;
  default: break;
  }
}

void CApplication::Run()
{
  while (Zarn::g_Engine.running)
    if (!RunPass())
      break;
}

bool CApplication::RunPass()
{
  if (!PumpEngine())
    return false;
  const float passStart = Zarn::GetTime();

  if (GetMappedInput() && g_pRenderModule)
    if (CSystemInfoNode* info = g_pRenderModule->GetSystemInfoNode()) {
      info->m_sText.clear();
      info->Hide();
    }

  const float delta = std::clamp(Zarn::GetFrameDelta(), 0.0f, kMaxPassDelta);
  Update(delta);

  DrawFrame();

  // Switching only here, after update and drawing, means no state or module is replaced while its
  // own Update is still running.
  if (m_next.index != -1)
    SwitchState();
  LimitFrameRate(passStart, 0.0f);
  return true;
}

void CApplication::DrawFrame()
{
  // Only drawing is skipped, EndFrame included; updates and state switches go on.
  if (!EngineBridge::BeginFrame())
    return; // window hidden
  EngineBridge::ClearTarget();
  if (g_pRenderModule && g_pRenderModule->IsInitialised())
    g_pRenderModule->GetSceneManager().Render();
  // The start-up logos cover the screen while the start state runs.
  if (m_current.index == m_iStartIndex && m_pStartState)
    m_pStartState->RenderLogo();
  EngineBridge::EndFrame();
}

void CApplication::Update(float delta)
{
  auto updateGroup = [](const std::vector<IModule*>& group) {
    for (IModule* module : group) {
      // The groups are filled once with every module, so those the current state does not use are
      // passed over here.
      if (!module->IsInitialised())
        continue;
      ++module->m_uUpdateCount;
      module->Update();
    }
  };
  // The pointer holds for the whole update because events only set m_next; m_current changes in
  // SwitchState.
  IApplicationState* state = GetCurrentState();
  updateGroup(m_updateBefore);
  state->HandleInput(delta);
  updateGroup(m_updateBetween);
  state->Update(delta);
  updateGroup(m_updateAfter);

  m_fTimeInState += delta;
  // A duration of 2 ends the state in the first pass that takes its time above 2 s; a negative one
  // never does.
  if (m_current.duration >= 0.0f && m_fTimeInState > m_current.duration)
    OnEvent(CApplicationEvent(CApplicationEvent::NextState));
}

void CApplication::LimitFrameRate(float passStart, float extra)
{
  if (!m_bFrameLimiter)
    return;
  float elapsed = Zarn::GetTime() + extra - passStart;
  // The clock is read again after each wait, so a wait that returns early is followed by another
  // one.
  while (m_fFrameTimeLimit > elapsed) {
    // Elapsed time is negative if the clock was restarted after passStart was taken. Without this
    // test, -3 s against a limit of 0.02 s would wait for 3.02 s.
    if (elapsed < 0.0f || m_fFrameTimeLimit <= 0.0f)
      break;
    const float rest = m_fFrameTimeLimit - elapsed - extra;
    // The wait is cut to whole milliseconds: a 0.02 s limit with 0.005 s used waits about 15 ms.
    if (rest > 0.0f)
      Platform::System::Wait(unsigned(rest * 1000.0f));
    elapsed = Zarn::GetTime() + extra - passStart;
  }
}

void CApplication::SwitchState()
{
  // A script can name any index; switching to nothing would crash later.
  if (!m_next.entry)
    ZARN_FATAL("Unknown application state %d", m_next.index);
  m_fSwitchTime = Zarn::GetFrameTime();
  CBaseLoading* loading = m_next.entry->loading;
  if (loading)
    loading->Start();
  IApplicationState* target = m_next.entry->state;
  IApplicationState* leaving = GetCurrentState();

  // Every state entered by a switch gets this group, so it stays loaded from one such state to the
  // next.
  target->SetGroup("System", IApplicationState::LoadDuringSwitch);
  target->DeclareResources(m_next.text.c_str());
  if (m_next.parameter != 0)
    target->SetParameter(m_next.parameter);

  // Works on m_current, so it must come before the new record is copied in.
  LeaveCurrentState();

  // Groups wanted by both states are neither released nor requested again: leaving A and B for B
  // and C releases A, keeps B and requests C.
  std::vector<IApplicationState::SGroup> keep;
  for (const IApplicationState::SGroup& group : target->GetGroups())
    if (group.mode == IApplicationState::LoadDuringSwitch || group.mode == IApplicationState::LoadInBackground)
      keep.push_back(group);
  auto kept = [&](const std::string& name) {
    return std::any_of(keep.begin(), keep.end(), [&](const IApplicationState::SGroup& g) { return g.name == name; });
  };
  for (const IApplicationState::SGroup& group : leaving->GetGroups())
    if (!kept(group.name))
      Resources().ReleaseGroup(group.name.c_str());
  for (const IApplicationState::SGroup& group : keep)
    if (group.mode == IApplicationState::LoadDuringSwitch && !Resources().IsGroupRequested(group.name.c_str()))
      Resources().RequestGroup(group.name.c_str());
  // Runs after the new requests are in, so what the target shares with the old state still counts
  // as used, and before loading, so the two sets need not be in memory together.
  Resources().UnloadUnused();

  // InitStateModules asks the current state what it needs, so the record must change first.
  // Clearing the index before OnEnter lets a state chosen inside OnEnter stand for the next pass.
  m_current = m_next;
  m_next.index = -1;

  InitStateModules();

  // Counted before the background groups are requested, so the screen expects only what is loaded
  // during the switch.
  if (CLoadScreen* screen = Zarn::g_pLoadScreen) {
    screen->m_iExpected = static_cast<int>(Resources().GetPendingLoads().size());
    screen->m_iLoaded = 0;
  }
  GiveResourceContext();
  Resources().LoadRequested();
  // Background groups are requested only after LoadRequested, which would otherwise load them
  // within the switch; QueueRequested takes them instead.
  for (const IApplicationState::SGroup& group : keep)
    if (group.mode == IApplicationState::LoadInBackground && !Resources().IsGroupRequested(group.name.c_str()))
      Resources().RequestGroup(group.name.c_str());
  GiveResourceContext();
  Resources().QueueRequested();

  target->OnEnter();
  // The listener captures the state pointer, so its id is kept and LeaveCurrentState removes it
  // before the state is left.
  if (CMappedInput* input = GetMappedInput())
    m_iInputListenerId = input->AddListener([target](CMappedInput& in) { target->OnInput(in); });
  if (g_pRenderModule)
    g_pRenderModule->GetSceneManager().CreateRendererCollection();

  m_pDispatcher->Send(int(EFrameworkEvent::AppStateSwitched));
  if (loading)
    loading->Stop();

  m_fSwitchTime = Zarn::GetFrameTime() - m_fSwitchTime;
  m_fTimeInState = 0.0f;
  // Loading time must not reach the new state as a frame delta.
  Zarn::InitTimer();
}

void CApplication::GiveResourceContext()
{
  // Called once per batch of requests, before loading starts, because only resources still pending
  // are reached.
  if (m_pResourceContext)
    for (CResourceBase* resource : Resources().GetPendingLoads())
      resource->SetContext(reinterpret_cast<uintptr_t>(m_pResourceContext));
}

void CApplication::LeaveCurrentState()
{
  if (g_pRenderModule)
    g_pRenderModule->GetSceneManager().ResetLayers();
  if (CMappedInput* input = GetMappedInput(); input && m_iInputListenerId >= 0)
    input->RemoveListener(m_iInputListenerId);
  m_iInputListenerId = -1;
  if (IApplicationState* state = GetCurrentState())
    state->OnLeave();
  ShutdownNonResidentModules();
}

bool CApplication::IsResident(int moduleId) const
{
  return std::find(m_residentModules.begin(), m_residentModules.end(), moduleId) != m_residentModules.end();
}

void CApplication::CreateModules()
{
  g_pAssetModule = new CAssetModule();
  g_pDebugModule = new CDebugModule();
  g_pInputModule = new CInputModule();
  g_pNetworkModule = new CNetworkModule();
  g_pPhysicsModule = new CPhysicsModule();
  g_pRenderModule = new CRenderModule();
  g_pScriptModule = new CScriptModule();
  g_pSoundModule = new CSoundModule();
  g_pSaveModule = new CSaveModule();
  for (IModule* module : std::initializer_list<IModule*>{g_pAssetModule, g_pDebugModule, g_pInputModule,
                                                         g_pNetworkModule, g_pPhysicsModule, g_pRenderModule,
                                                         g_pScriptModule, g_pSoundModule, g_pSaveModule})
    InsertByPriority(m_modules, module);

  // Every module exists and its global is set before the first Init runs, so one module can find
  // another whatever their priorities. Init goes from the highest priority down.
  for (IModule* module : m_modules) {
    module->m_pContext = m_pContext;
    module->m_pDispatcher = m_pDispatcher;
    if (IsResident(module->GetId()))
      module->Init();
  }
  for (IModule* module : m_modules)
    InsertByPriority(*UpdateGroupOf(module->GetId(), m_updateBefore, m_updateBetween, m_updateAfter), module);
}

void CApplication::InitStateModules()
{
  IApplicationState* state = GetCurrentState();
  // The test skips resident modules and others already running, so none is initialised twice.
  for (IModule* module : m_modules)
    if (state->NeedsModule(module->GetId()) && !module->IsInitialised())
      module->Init();
}

void CApplication::ShutdownNonResidentModules()
{
  // Shutdown runs against the order of initialisation, lowest priority first.
  for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it)
    if ((*it)->IsInitialised() && !IsResident((*it)->GetId()))
      (*it)->Shutdown();
}

void CApplication::DestroyModules()
{
  // Shutting down and deleting are separate passes: during every Shutdown all module objects and
  // globals are still there.
  for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it)
    if ((*it)->IsInitialised())
      (*it)->Shutdown();
  g_pAssetModule = nullptr;
  g_pDebugModule = nullptr;
  g_pInputModule = nullptr;
  g_pNetworkModule = nullptr;
  g_pPhysicsModule = nullptr;
  g_pRenderModule = nullptr;
  g_pScriptModule = nullptr;
  g_pSoundModule = nullptr;
  g_pSaveModule = nullptr;
  m_updateBefore.clear();
  m_updateBetween.clear();
  m_updateAfter.clear();
  for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it)
    delete *it;
  m_modules.clear();
}

void CApplication::PublishScriptObjects()
{
  // The console's class exists for scripts even when no console does.
  lua_State* L = g_pScriptModule->GetManager().GetState().GetState();
  LuaExposed<Console>::RegisterLuaClass(L);
  // Takes the one value left by the registration off the Lua stack.
  lua_pop(L, 1);

  g_pScriptModule->PublishObject("AppConfig", m_pConfig);
  g_pScriptModule->PublishObject("LayoutHelper", m_pLayoutHelper);
  g_pScriptModule->PublishObject("AppStart", m_pStartState);
  if (g_pDebugModule && g_pDebugModule->GetConsole())
    g_pScriptModule->PublishObject("Console", g_pDebugModule->GetConsole());
}

// Also run when Init never was: then the script module does not exist yet.
void CApplication::RemoveScriptObjects()
{
  if (g_pScriptModule) {
    if (g_pDebugModule && g_pDebugModule->GetConsole())
      g_pScriptModule->RemoveObject("Console");
    g_pScriptModule->RemoveObject("AppStart");
    g_pScriptModule->RemoveObject("LayoutHelper");
  }
  // Deleted only after its script name is gone, so scripts cannot reach it through that name.
  delete m_pLayoutHelper;
  m_pLayoutHelper = nullptr;
  m_pConfig->ClearLanguages();
  m_pConfig->ClearVolumes();
  if (g_pScriptModule)
    g_pScriptModule->RemoveObject("AppConfig");
}

void CApplication::MountVolumes()
{
  for (CAppConfig::SVolume* descriptor : m_pConfig->GetVolumes()) {
    // Makes the method repeatable: Init calls it twice and a record is mounted once.
    if (descriptor->mounted)
      continue;
    namespace Volume = Zarn::VirtualFileSystem::Volume;
    Volume::CBase* volume = nullptr;
    switch (descriptor->kind) {
    case MOUNT_DIR: volume = new Volume::CVolumeDir_Win8(descriptor->path.c_str()); break;
    case MOUNT_PKF: volume = new Volume::CVolumePkf_Win8(descriptor->path.c_str()); break;
    case MOUNT_PKF_ASYNC: ZARN_FATAL("Async volume is not supported on this platform"); break;
    // A record of unknown kind is passed over and stays unmounted.
    default: continue;
    }
    descriptor->mounted = volume;
    volume->Mount();
    m_volumes.push_back(volume);
  }
}

void CApplication::UnmountVolumes()
{
  m_pResourceContext = nullptr;
  // Unmounts in reverse, so the volume mounted last goes first.
  for (auto it = m_volumes.rbegin(); it != m_volumes.rend(); ++it) {
    (*it)->Unmount();
    delete *it;
  }
  m_volumes.clear();
}

void CApplication::WaitForSaves()
{
  if (g_pSaveModule)
    g_pSaveModule->WaitUntilIdle();
}

void CApplication::OnEngineStop()
{
  // Can be called with no modules in place, hence the tests. Pending loads are drained before the
  // loader stops, and saves under way are waited for at the end.
  if (g_pAssetModule && g_pAssetModule->GetManager()) {
    CAsyncLoader* loader = g_pAssetModule->GetManager()->GetAsyncLoader();
    loader->Drain();
    loader->Stop();
  }
  if (g_pSoundModule)
    g_pSoundModule->StopTicker();
  WaitForSaves();
}

void CApplication::OnEngineFatalError(const char*, int, const char*)
{
  // An error can strike while modules are still starting, so this also asks whether they are
  // initialised. The loader is drained but not stopped.
  if (g_pAssetModule && g_pAssetModule->IsInitialised() && g_pAssetModule->GetManager())
    g_pAssetModule->GetManager()->GetAsyncLoader()->Drain();
  if (g_pSaveModule && g_pSaveModule->IsInitialised())
    WaitForSaves();
}

void CApplication::OnScreenResized()
{
  // The controller handles the resize first, then the scene manager gets height over width: 1920
  // by 1080 gives 0.5625.
  if (g_pEnvController)
    g_pEnvController->OnResize();
  if (g_pRenderModule)
    g_pRenderModule->GetSceneManager().SetInverseAspect(float(EngineBridge::GetScreenHeight()) /
                                                        float(EngineBridge::GetScreenWidth()));
  if (s_resizeHook)
    s_resizeHook();
}

} // namespace Ulmara
