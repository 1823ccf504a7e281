// The restaurant screen's scene, set up once the restaurant is loaded, and
// its events.
#include "Src/AppStates/ovLocation.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Render/ulSceneManager.h"
#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovDialogRenderer.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovCoinsEffectsManager.h"
#include "Src/Save/ovSaveData.h"

#include <cstring>

namespace Ovenfly {
namespace {

// Puts the loaded restaurant on screen and answers its events. SetUpRestaurantScene subscribes,
// adds the kitchen, HUD, dialog and tutorial nodes, and calls BindRestaurantLayout midway for the
// nodes that the kitchen layout asks for. Nodes created here are kept in m_ownedNodes while the
// scene holds raw pointers to them. OnEvent then turns events into dialog calls, pending commands
// or a change of screen.
constexpr int kAppStateLoaded = 24;

} // namespace

// Needs the restaurant's data to be loaded already. Without a scene manager the nodes are skipped,
// but the HUD mode, the language and the closing announcement are still handled.
void CLocation::SetUpRestaurantScene()
{
  Subscribe(this, kEvents);
  m_pGameData->m_eGameStatus = 1;
  auto* hud = dynamic_cast<CHUD*>(m_pGameData->GetHUD());
  if (hud) {
    hud->SetScreenMode(LocationScreen, false);
    hud->RefreshForTopDialog();
  }
  ResetDialogBackground();
  auto* dialogs = dynamic_cast<CDialogManager*>(m_pGameData->GetDialogManager());
  CDialogRenderer* layer = dialogs ? dialogs->GetRenderer() : nullptr;

  Ulmara::CSceneManager* scene = Scene();
  CLocationData* location = Location();
  if (scene) {
    if (location)
      for (Ulmara::ISceneNode* node : location->GetKitchenNodes())
        scene->AddNode("TableAndApparatus", node, 0);
    if (hud) {
      // The wrapper node is created and owned here, while the HUD it draws belongs to the game
      // data. The kitchen nodes and the dialog renderer already exist elsewhere and are added
      // without taking ownership.
      m_ownedNodes.push_back(std::make_unique<Ulmara::CQuickNode>("HUD", hud));
      scene->AddNode("HUD", m_ownedNodes.back().get(), 0);
    }
    if (layer)
      scene->AddNode("Dialog", layer, 0);
  }
  BindRestaurantLayout();
  if (scene) {
    // The shade joins the scene only if it can also act as a node delegate; otherwise the cast
    // gives null and it is left out.
    if (auto* shade = dynamic_cast<Ulmara::CQuickNode::Delegate*>(m_pGameData->GetScreenShade())) {
      m_ownedNodes.push_back(std::make_unique<Ulmara::CQuickNode>("ShadeNode", shade));
      scene->AddNode("HUD", m_ownedNodes.back().get(), 0);
    }
    if (ITutorialsManager* tutorials = m_pGameData->GetTutorialsManager()) {
      if (Ulmara::ISceneNode* node = tutorials->GetTutorialNode())
        scene->AddNode("HUD", node, 0);
      tutorials->AddAnimationNodes("HUD");
    }
  }
  if (location) {
    if (const SSaveData* save = m_pGameData->GetSaveData())
      location->SetLanguage(save->language);
    // Visibility is set both ways: an empty cupcake heap shows the refill button, and a heap with
    // anything left hides it.
    if (location->m_pRefillButton)
      location->m_pRefillButton->SetVisible(location->IsCupcakeHeapEmpty());
  }
  // Sent last, when the nodes are in place; the state id tells listeners which screen is ready.
  CDialogArg loaded;
  loaded.m_iStateId = LocationScreen;
  m_pGameData->GetDispatcher()->Send(kAppStateLoaded, &loaded);
}

void CLocation::BindRestaurantLayout()
{
  CLocationData* location = Location();
  Ulmara::CSceneManager* scene = Scene();
  auto* resource = location ? dynamic_cast<Ulmara::CResourceLayout2D*>(location->m_pLayoutResource) : nullptr;
  Ulmara::Layout::CLayout2D* kitchen = resource ? resource->GetLayout() : nullptr;
  // After this check location needs no test of its own, because kitchen can only be non-null if
  // location was.
  if (!scene || !kitchen || !kitchen->GetRoot())
    return;
  auto* coins = dynamic_cast<CCoinsEffectsManager*>(location->m_pCoinsEffects);
  auto* hud = dynamic_cast<CHUD*>(m_pGameData->GetHUD());
  // Only direct children of the layout's root are examined; a marker on an object nested deeper
  // has no effect.
  for (Ulmara::Layout::IObject* object : kitchen->GetRoot()->GetChildren()) {
    // The node takes the layout object's name but draws the manager's single effect renderer, so
    // two marked objects would give two nodes sharing one renderer.
    if (coins && Is(object->GetStringPropertyValue("LocationPart"), "CoinsEffect")) {
      m_ownedNodes.push_back(std::make_unique<Ulmara::CQuickNode>(object->GetName(), &coins->m_effectRenderer));
      scene->AddNode("CoinsEffects", m_ownedNodes.back().get(), 0);
    }
    if (hud && Is(object->GetStringPropertyValue("Renderer"), "HUD")) {
      m_ownedNodes.push_back(std::make_unique<Ulmara::CQuickNode>("HUD", hud));
      scene->AddNode("HUD", m_ownedNodes.back().get(), 0);
    }
  }
}

void CLocation::OnEvent(const Ulmara::SEvent* event)
{
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  const auto* arg = event ? dynamic_cast<const CDialogArg*>(event->args) : nullptr;
  // A missing event becomes -1 and falls to the default, which is why the cases below can read
  // event->id without a check.
  switch (event ? event->id : -1) {
  case int(EUserEventType::GoBack):
  case int(EUserEventType::CloseDialog):
    if (dialogs)
      dialogs->CloseTopDialog();
    return;
  case 20:
  case 21:
    // Replays belong to the level; this screen ignores both.
    SetPendingCommand(event->id == 20 ? 14 : 15);
    return;
  case int(EUserEventType::ShowAppState):
    // A request without an argument, or for a kind that has no registered state, is dropped before
    // anything is unloaded.
    if (!arg || !m_pGameData->GetAppStateOfKind(arg->m_iStateId))
      return;
    {
      std::string name;
      // The number appears twice and unpadded: location 3 gives
      // "Dictionary:Configs.3_Location.3_Dictionary".
      const int number = m_pGameData->m_iCurrentLocation;
      FormatString(name, "Dictionary:Configs.%d_Location.%d_Dictionary", number, number);
      if (FindResource(name.c_str()))
        if (CDictionaryList* list = m_pGameData->GetDictionaryList())
          list->Unload(name.c_str());
      if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen())
        loading->SetScreenType(0);
    }
    ShowScreen(arg->m_iStateId);
    return;
  case int(EUserEventType::ShowDialog):
    if (arg && dialogs)
      dialogs->ShowDialog(arg->m_iDialogId, arg->m_bFlag, arg->m_iValue);
    return;
  case int(EUserEventType::NewLevelReached):
    // The dialog opens only if a level-up is actually waiting; the flag is set first, so it is
    // already up when the dialog is shown.
    if (dialogs && !m_pGameData->GetPendingLevelUps().empty()) {
      m_pGameData->m_bLevelUpPending = true;
      dialogs->ShowDialog(EDialogID::LevelUpXp, true, 32);
    }
    return;
  case int(EUserEventType::ResolutionChanged):
    UpdateLevelListClip(dialogs);
    return;
  case int(EUserEventType::BuyMore):
    // Only recorded here; the command is carried out later by whoever takes the pending one.
    SetPendingCommand(2);
    if (dialogs)
      dialogs->CloseTopDialog();
    return;
  case int(EUserEventType::StartHighestLevel): {
    IChallengeManager* challenges = m_pGameData->GetChallengeManager();
    SLocationSave* block = m_pGameData->GetCurrentLocationSave();
    // During a challenge the save's highest level is not used, even if the block exists.
    if (challenges && challenges->IsChallengeActive()) {
      if (block)
        block->lastLevel = challenges->GetNextLevelNumber();
    } else if (block) {
      // A save with no level reached yet holds 0, which becomes level 1.
      block->lastLevel = std::max(block->highestLevel, 1);
    }
    // Runs with or without a save block; lacking one, the level number is simply not updated.
    ShowScreen(GameScreen);
    return;
  }
  default:
    return;
  }
}

} // namespace Ovenfly
