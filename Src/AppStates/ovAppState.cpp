/*
 * Supplies steps that the game's screens share: event subscription, scene layers, resource
 * requests and the parts of a frame. The helpers reach the game through g_pGameData and the scene
 * through the render module; Location and Scene return null when these are absent. For a frame,
 * BeginScreenUpdate tells whether the game is active, HoldForLoadingScreen whether the loading
 * screen is still shown, and UpdateScreenParts advances the HUD, the dialogs and the game data. A
 * change of state is not made here but posted to the application as commands.
 */
#include "Src/AppStates/ovAppState.h"

#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Platform/System/CriticalSection.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Core/Render/ulSceneManager.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovDialogRenderer.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovScreenBlurShaderNode.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovPendingCalls.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly {

CAppState::CAppState(Ulmara::CApplication* application, Ulmara::CAppConfig* config, int kind)
  : IApplicationState(application, config), m_iKind(kind)
{
}

CAppState::~CAppState()
{
  // At the end of the run the central object and its dispatcher may be gone.
  if (m_pSubscriber && g_pGameData && g_pGameData->GetDispatcher())
    g_pGameData->GetDispatcher()->RemoveHandler(m_pSubscriber);
}

void CAppState::AddScreenModules()
{
  using namespace Ulmara::ModuleId;
  for (int module : {Asset, Debug, Input, Render, Save, Sound})
    AddModule(module);
}

// Takes one handler at a time: while m_pSubscriber is set, a further call adds nothing, not even
// new events, until Unsubscribe clears it.
void CAppState::Subscribe(Ulmara::IEventHandler* handler, std::span<const int> events)
{
  if (m_pSubscriber || !g_pGameData)
    return;
  // Held over the whole loop, so another holder of this lock never sees the handler registered for
  // only some of its events.
  std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
  for (int event : events)
    g_pGameData->GetDispatcher()->AddHandler(handler, event);
  m_pSubscriber = handler;
}

void CAppState::Unsubscribe()
{
  if (!m_pSubscriber)
    return;
  if (g_pGameData && g_pGameData->GetDispatcher()) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    g_pGameData->GetDispatcher()->RemoveHandler(m_pSubscriber);
  }
  // Cleared even when the dispatcher is already gone, so that Subscribe can work again and the
  // destructor does not remove the handler a second time.
  m_pSubscriber = nullptr;
}

void CAppState::ResetDialogBackground()
{
  auto* dialogs = g_pGameData ? dynamic_cast<CDialogManager*>(g_pGameData->GetDialogManager()) : nullptr;
  CScreenBlurShaderNode* blur = dialogs && dialogs->GetRenderer() ? dialogs->GetRenderer()->m_pBlur : nullptr;
  if (!blur)
    return;
  // A capture hides the scene of the screen it is taken on, which may be
  // this one on an earlier visit: a new screen always shows its scene.
  SetSceneVisible(true);
  // Brings the blur node's own record in line with the scene just shown, and drops the old capture
  // along with its blur and shade.
  blur->m_bSceneLayersShown = true;
  blur->m_bCaptured = false;
  blur->m_fBlurAmount = 0.0f;
  blur->m_fShadeAlpha = 0.0f;
}

// Reading clears the command, so each one is handed out once; a second call gives kNoCommand until
// another is set.
int CAppState::TakePendingCommand()
{
  const int command = m_iPendingCommand;
  m_iPendingCommand = kNoCommand;
  return command;
}

void CAppState::SwitchTo(int stateId)
{
  using Ulmara::CApplicationEvent;
  // The state is appended before MoveOn asks for the next one, so that it is there to move to.
  PostAppCommand(CApplicationEvent(CApplicationEvent::AppendState, stateId, "", 0, -1.0f));
  MoveOn();
}

void CAppState::MoveOn() { PostAppCommand(Ulmara::CApplicationEvent(Ulmara::CApplicationEvent::NextState)); }

void CAppState::PostAppCommand(const Ulmara::CApplicationEvent& command) { m_pApplication->OnEvent(command); }

void CAppState::MarkCurrent()
{
  if (g_pGameData)
    g_pGameData->m_iCurrentAppStateKind = m_iKind;
}

CLocationData* CAppState::Location()
{
  return g_pGameData ? dynamic_cast<CLocationData*>(g_pGameData->GetLocationData()) : nullptr;
}

Ulmara::CSceneManager* CAppState::Scene()
{
  return Ulmara::g_pRenderModule ? &Ulmara::g_pRenderModule->GetSceneManager() : nullptr;
}

void CAppState::SetLayerVisible(const char* name, bool visible)
{
  if (Ulmara::CSceneManager* scene = Scene())
    if (Ulmara::CSceneManager::SLayer* layer = scene->FindLayer(name))
      layer->visible = visible;
}

void CAppState::InsertLayers(std::span<const char* const> layers)
{
  Ulmara::CSceneManager* scene = Scene();
  if (!scene)
    return;
  // Each layer is anchored to the one before it, which keeps the given order: A and B end up as
  // default, A, B.
  const char* previous = Ulmara::CSceneManager::kDefaultLayer;
  for (const char* layer : layers) {
    scene->InsertLayerAfter(layer, previous);
    previous = layer;
  }
}

void CAppState::InsertKitchenLayers(std::span<const char* const> layers)
{
  Ulmara::CSceneManager* scene = Scene();
  if (!scene || layers.empty())
    return;
  // Must come before the next two inserts, which use the last given layer as their anchor. Only
  // the given layers are hidden afterwards, not the loading and interstitial ones.
  InsertLayers(layers);
  scene->InsertLayerAfter(kLoadingLayer, layers.back());
  scene->InsertLayerAfter(kInterstitialLayer, layers.back());
  for (const char* layer : layers)
    SetLayerVisible(layer, false);
}

void CAppState::DeclareScreenResources()
{
  for (const char* group : {"XMLs", "Tutorials", "Shaders"})
    SetGroup(group, LoadInBackground);
  if (!g_pGameData)
    return;
  if (ILoadingScreen* loading = g_pGameData->GetLoadingScreen())
    loading->AcquireResources();
  g_pGameData->m_bScreenEntered = true;
}

void CAppState::RequestRestaurantList(int location)
{
  std::string name;
  FormatString(name, "%02d_Location", location);
  Ulmara::CResourceBase* list = FindResource(name.c_str());
  if (!list)
    return;
  RequestResourceContainers(list);
  RequestResourceLeaves(list);
}

void CAppState::LoadLocationDictionary(int restaurant)
{
  std::string name;
  FormatString(name, "Dictionary:Configs.%d_Location.%d_Dictionary", restaurant, restaurant);
  auto* resource = dynamic_cast<Ulmara::CResourceDictionary*>(FindResource(name.c_str()));
  // A dictionary that is already loaded is left alone, so it is not listed a second time. The file
  // may be present under its plain path or with .z added.
  if (!resource || resource->IsLoaded() ||
      !(FileExists(resource->m_sPath.c_str()) || FileExists((resource->m_sPath + ".z").c_str())))
    return;
  RequestResource(resource, true);
  if (const SSaveData* save = g_pGameData->GetSaveData())
    UpdateLanguageFontRequests(save->language);
  LoadRequestedResourcesNow();
  if (CDictionaryList* list = g_pGameData->GetDictionaryList())
    list->AddUnique(new SLoadedDictionary(resource, resource->GetDictionary()));
}

bool CAppState::BeginScreenUpdate(float dt)
{
  // Runs before the test below, so deferred calls are carried out even while the game is inactive;
  // false then tells the caller that nothing else was updated.
  RunDeferredCalls();
  if (!g_pGameData || !g_pGameData->IsAppActive())
    return false;
  if (ILoadingScreen* loading = g_pGameData->GetLoadingScreen())
    loading->Update(dt);
  if (CMusicPlayer* music = g_pGameData->GetMusicPlayer())
    music->Update(dt);
  if (IDialogManager* dialogs = g_pGameData->GetDialogManager())
    dialogs->Update();
  return true;
}

bool CAppState::HoldForLoadingScreen()
{
  ILoadingScreen* loading = g_pGameData ? g_pGameData->GetLoadingScreen() : nullptr;
  if (!loading || !loading->IsShown())
    return false;
  IDialogManager* dialogs = g_pGameData->GetDialogManager();
  // An idle loader alone does not end the wait: a dialog must be open too. The call that hides the
  // loading screen still returns true, so the hold lasts through that call.
  if (IsResourceLoaderIdle() && dialogs && dialogs->HasOpenDialogs())
    loading->Hide();
  return true;
}

void CAppState::UpdateScreenParts(float dt)
{
  if (!g_pGameData)
    return;
  if (!g_bMouseInput)
    UpdatePointerMotion();
  if (auto* hud = dynamic_cast<CHUD*>(g_pGameData->GetHUD()))
    hud->Update(dt);
  auto* dialogs = dynamic_cast<CDialogManager*>(g_pGameData->GetDialogManager());
  CDialogRenderer* layer = dialogs ? dialogs->GetRenderer() : nullptr;
  if (layer) {
    layer->ApplyHudOffset();
    layer->UpdateDialogs(dt);
  }
  g_pGameData->Update(dt);
  // Asked after the game data's update, so the blur is refreshed from this frame's state, and left
  // out while the loading screen is shown.
  ILoadingScreen* loading = g_pGameData->GetLoadingScreen();
  if (layer && !(loading && loading->IsShown()))
    layer->RefreshBlur();
}

} // namespace Ovenfly
