// The level's loading stages and the one-time set-up of its scene.
#include "Src/AppStates/ovGame.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulRenderNode.h"
#include "Framework/Core/Render/ulSceneManager.h"
#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovDialogRenderer.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationBackground.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovSubstitute.h"

#include <cstring>

namespace Ovenfly {
namespace {

constexpr int kGameSceneAppStateLoaded = 24;
constexpr const char* kDialogsLayer = "GameDialogsHUD";

std::string Named(const char* pattern, int first, int second = 0)
{
  std::string text;
  FormatString(text, pattern, first, second);
  return text;
}

// A null resource or one of another kind gives null, so callers test only the result.
Ulmara::Layout::CLayout2D* GameSceneLayoutOf(Ulmara::CResourceBase* resource)
{
  auto* layout = dynamic_cast<Ulmara::CResourceLayout2D*>(resource);
  return layout ? layout->GetLayout() : nullptr;
}

} // namespace

bool CGame::AdvanceRestaurantLoader()
{
  IRestaurantLoader* loader = m_pGameData->GetRestaurantLoader();
  // Once the level has loaded the loader is not called again. Without a loader the flag is
  // returned as it stands.
  if (!loader || m_bRestaurantLoaded)
    return m_bRestaurantLoaded;
  m_bRestaurantLoaded = loader->LoadLevel(m_pGameData->GetCurrentLevelNr());
  return m_bRestaurantLoaded;
}

// Meant to be called again and again: each call does at most one stage and returns false until the
// last one returns true. The flags remember which stages are behind, so their order here is the
// order of loading.
bool CGame::RunLoadingStage()
{
  // Every stage waits for the loader to be idle, so resources queued by one stage are finished
  // before the next one uses them.
  if (!IsResourceLoaderIdle())
    return false;
  ILocationData* location = m_pGameData->GetLocationData();
  if (!m_bRestaurantRequested) {
    m_bRestaurantRequested = true;
    // A restaurant that is already loaded requests nothing, but the stage still ends here and the
    // next call goes on.
    if (location && !location->IsLoaded()) {
      RequestRestaurantList(m_pGameData->m_iCurrentLocation);
      QueueRequestedResources();
    }
    return false;
  }
  if (!m_bLevelLoaderStarted) {
    m_bLevelLoaderStarted = true;
    AdvanceRestaurantLoader();
    return false;
  }
  // The stage above starts the loader only once; while the level is not loaded, this holds back
  // everything that follows.
  if (!m_bRestaurantLoaded)
    return false;
  // Customer resources can be requested only once the restaurant is loaded. Returning here lets
  // the idle test above wait for them before the scene is built.
  if (!m_bRestaurantResourcesReady) {
    if (CLocationData* data = Location())
      data->RequestCustomerResources();
    QueueRequestedResources();
    m_bRestaurantResourcesReady = true;
    return false;
  }
  // The scene is set up once. ResetLevel, called inside, sets m_bLoading and clears
  // m_bRestaurantResourcesReady, so the steps below must finish in this same call, where
  // m_bLoading is cleared.
  if (!m_bSceneSetUp) {
    m_bSceneSetUp = true;
    SetUpLevelScene();
  }
  // A replay opened the dialog already.
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager(); dialogs && !dialogs->IsDialogOpen(EDialogID::LevelStart))
    dialogs->ShowDialog(EDialogID::LevelStart, false, 0);
  // This must follow the opening of the level-start dialog, since it chooses the game status by
  // whether that dialog is on top.
  PrepareLevelStart();
  StartPendingReveals();
  m_bLoading = false;
  m_bSceneShown = true;
  for (const char* layer : kLayers)
    SetLayerVisible(layer, true);
  if (Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance())
    manager->UnloadUnused();
  return true;
}

void CGame::SetUpLevelScene()
{
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  if (dialogs)
    dialogs->CloseAllDialogs(false, false);
  // This flag keeps the handlers from being added a second time, which could make one event be
  // handled twice.
  if (!m_bHandlersRegistered) {
    for (int event : kEvents)
      m_pGameData->GetDispatcher()->AddHandler(this, event);
    m_bHandlersRegistered = true;
  }
  // A starting value only; PrepareLevelStart sets the status again once the level-start dialog is
  // open.
  m_pGameData->m_eGameStatus = 0;
  auto* hud = dynamic_cast<CHUD*>(m_pGameData->GetHUD());
  if (hud)
    hud->SetScreenMode(GameScreen, true);
  m_bLevelStarted = false;
  if (CMusicPlayer* music = m_pGameData->GetMusicPlayer())
    music->PlayLevelMusic();
  ResetLevel();

  CLocationData* location = Location();
  for (IApparatus* apparatus : ActiveApparatus())
    apparatus->RefreshVisuals();
  ResetApplianceItems();
  if (IHUD* anyHud = m_pGameData->GetHUD())
    anyHud->RefreshForTopDialog();
  if (location) {
    location->StartEffectDecorations();
    location->StartSpineDecorations();
    location->AddPendingRefresh(ILocationData::REFRESH_CUPCAKES);
  }
  // One zero entry is made per customer place. The max guards the cast: a count of -1 would
  // otherwise turn into a huge size_t.
  m_tableStates.assign(location ? size_t(std::max(location->m_iCustomerPlaceCount, 0)) : 0, 0);
  SetSceneVisible(true);

  if (Ulmara::CSceneManager* scene = Scene()) {
    CheckLevelFiles();
    // Runs before the shade, dialogs and tutorials are added because it puts the display into the
    // same layer, and they have to come after it.
    BuildKitchenScene();
    // The dialogs draw over the heads-up display, the shade and tutorials over both.
    auto* manager = dynamic_cast<CDialogManager*>(dialogs);
    if (CDialogRenderer* layer = manager ? manager->GetRenderer() : nullptr)
      scene->AddNode(kDialogsLayer, layer, 0);
    if (auto* shade = dynamic_cast<Ulmara::CQuickNode::Delegate*>(m_pGameData->GetScreenShade())) {
      // The scene is handed a raw pointer while m_ownedNodes owns the node, so the entry must
      // outlive its use in the scene. Growth of the vector moves the owners, not the nodes.
      m_ownedNodes.push_back(std::make_unique<Ulmara::CQuickNode>("ShadeNode", shade));
      scene->AddNode(kDialogsLayer, m_ownedNodes.back().get(), 0);
    }
    if (ITutorialsManager* tutorials = m_pGameData->GetTutorialsManager()) {
      if (Ulmara::ISceneNode* node = tutorials->GetTutorialNode())
        scene->AddNode(kDialogsLayer, node, 0);
      tutorials->AddAnimationNodes(kDialogsLayer);
    }
  } else {
    CheckLevelFiles();
  }
  // Each level of the restaurant shows the next of its background scenes.
  if (location && location->m_pBackground && !location->m_pBackground->GetScenes().empty()) {
    location->m_pBackground->SelectScene();
    // The counter goes up after the scene is selected, so the step takes effect at the next
    // set-up.
    ++m_pGameData->GetSLocation(m_pGameData->m_iCurrentLocation)->sceneCounter;
  }

  CDialogArg loaded;
  loaded.m_iStateId = GameScreen;
  m_pGameData->GetDispatcher()->Send(kGameSceneAppStateLoaded, &loaded);
  m_bCollectionRunning = false;
}

// Checks six resource names made from the restaurant and level numbers. For restaurant 3, level 12
// they include "Dishes_Loc03", "Level_12_Loc03" and "03_Location"; in the level's name the level
// number comes first. The first missing name is logged and ends the check.
void CGame::CheckLevelFiles()
{
  const int location = m_pGameData->m_iCurrentLocation;
  const int level = m_pGameData->GetCurrentLevelNr();
  const std::string names[] = {Named("Dishes_Loc%02d", location),     Named("Equipment_Loc%02d", location),
                               Named("Ingredients_Loc%02d", location), Named("Loc%02d", location),
                               Named("Level_%02d_Loc%02d", level, location), Named("%02d_Location", location)};
  for (const std::string& name : names) {
    if (FindResource(name.c_str()))
      continue;
    Platform::System::LogTagged("Game", "%s is missing; back to restaurant 1", name.c_str());
    m_pGameData->m_iCurrentLocation = 1;
    return;
  }
}

void CGame::BuildKitchenScene()
{
  CLocationData* location = Location();
  Ulmara::CSceneManager* scene = Scene();
  if (!location || !scene)
    return;
  for (Ulmara::ISceneNode* node : location->GetKitchenNodes())
    scene->AddNode("TableAndApparatus", node, 0);
  Ulmara::Layout::CLayout2D* kitchen = GameSceneLayoutOf(location->m_pLayoutResource);
  if (!kitchen || !kitchen->GetRoot())
    return;
  CCoinsEffectsManager* coins = CoinsEffects();
  // The children are held in a separate list, so attaching delegates during the loop cannot
  // disturb the walk.
  const std::vector<Ulmara::Layout::IObject*> objects = kitchen->GetRoot()->GetChildren();
  for (Ulmara::Layout::IObject* object : objects) {
    const char* part = object->GetStringPropertyValue("LocationPart");
    // LocationPart and Renderer are tested apart, so one object may serve as the coins' place and
    // also carry a renderer.
    if (Is(part, "CoinsEffect") && coins) {
      object->SetVisible(true);
      AttachSubstituteDelegate(kitchen, object, &coins->m_coinsRenderer);
    }
    const char* renderer = object->GetStringPropertyValue("Renderer");
    if (Is(renderer, "StandCharacters")) {
      // Index 0 draws the standing customers and index 1 the walking ones. The location keeps
      // ownership of both; the layout is given only a pointer.
      if (ICustomersLayer* stands = location->m_customersRenderers[0].get())
        AttachSubstituteDelegate(kitchen, object, stands);
    } else if (Is(renderer, "WalkCharacters")) {
      if (ICustomersLayer* walkers = location->m_customersRenderers[1].get())
        AttachSubstituteDelegate(kitchen, object, walkers);
    } else if (Is(renderer, "HUD")) {
      // The display is added only if the kitchen layout has an object with this renderer. Its node
      // is owned by m_ownedNodes in the same way as the shade's.
      if (auto* hud = dynamic_cast<CHUD*>(m_pGameData->GetHUD())) {
        m_ownedNodes.push_back(std::make_unique<Ulmara::CQuickNode>("HUD", hud));
        scene->AddNode(kDialogsLayer, m_ownedNodes.back().get(), 0);
      }
    }
  }
}

} // namespace Ovenfly
