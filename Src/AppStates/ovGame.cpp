// The level screen's object, entering and leaving, switching away and the
// save snapshot a level can be rolled back to.
#include "Src/AppStates/ovGame.h"

#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Core/Render/ulSceneManager.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovApparatusParts.h"
#include "Src/Dialogs/Progress/ovTaskListDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZViewport.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Ovenfly {
namespace {

// UI sounds of the stars reached during a level.
constexpr unsigned kStarSounds[] = {39, 40, 41};
// CancelDrag sends this with the appliance, the output item and the place number the dragged item
// came from.
constexpr int kItemReturned = 17;

} // namespace

// The central object is kept as a pointer here, while the destructor and OnLeave test the global,
// because at the end of a run this screen can outlive it.
CGame::CGame(Ulmara::CApplication* application, Ulmara::CAppConfig* config)
  : CAppState(application, config, GameScreen), m_pGameData(g_pGameData)
{
  using namespace Ulmara::ModuleId;
  for (int module : {Asset, Debug, Input, Render, Save, Sound, Script})
    AddModule(module);
}

CGame::~CGame()
{
  // At the end of the run the central object and its dispatcher may be gone.
  if (m_bHandlersRegistered && g_pGameData && g_pGameData->GetDispatcher())
    g_pGameData->GetDispatcher()->RemoveHandler(this);
}

void CGame::DeclareResources(const char*) { DeclareScreenResources(); }

// Null both without a restaurant and when its effects object is of another class, so callers test
// the result before use.
CCoinsEffectsManager* CGame::CoinsEffects() const
{
  CLocationData* location = Location();
  return location ? dynamic_cast<CCoinsEffectsManager*>(location->m_pCoinsEffects) : nullptr;
}

// Without a restaurant the list is empty, so callers can loop over it without a test of their own.
std::vector<IApparatus*> CGame::ActiveApparatus() const
{
  if (CLocationData* location = Location())
    return location->GetActiveApparatus();
  return {};
}

void CGame::OnEnter()
{
  ResetPointerTracking();
  InsertKitchenLayers(kLayers);
  if (Ulmara::CMappedInput* input = Ulmara::GetMappedInput())
    BindGameKeys(*input);
  m_fAspectRatio = Zarn::GetViewportAspect();
  if (ISoundLoader* sounds = m_pGameData->GetSoundLoader()) {
    for (unsigned sound : kStarSounds)
      sounds->LoadUISound(sound, false);
  }
  if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen())
    loading->ShowOnLayer(kLoadingLayer);
  MarkCurrent();
  // The same object serves level after level. Flags left set from the last one would make the
  // loading stages skip work that has to be done again.
  m_bLoading = true;
  m_bRestaurantRequested = m_bLevelLoaderStarted = m_bRestaurantLoaded = false;
  m_bRestaurantResourcesReady = m_bSceneSetUp = m_bSceneShown = false;
}

void CGame::OnLeave()
{
  // A run that ends in a level leaves it after the central object is gone.
  if (!g_pGameData) {
    // Everything else below goes through the central object, so the nodes are all that can still
    // be released here.
    m_ownedNodes.clear();
    return;
  }
  // Clearing the flag keeps the destructor from removing the handler a second time. With the
  // handler gone, the teardown below must not rely on its own events coming back; CancelDrag
  // clears the drag itself.
  if (m_bHandlersRegistered) {
    m_pGameData->GetDispatcher()->RemoveHandler(this);
    m_bHandlersRegistered = false;
  }
  if (Ulmara::CMappedInput* input = Ulmara::GetMappedInput())
    UnbindGameKeys(*input);
  if (ITasksManager* tasks = m_pGameData->GetTasksManager())
    tasks->SaveProgress();
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager()) {
    dialogs->CloseAllDialogs(true, true);
    ClearTaskListRows(dialogs->GetTaskListDialog());
  }
  ResetPointerTracking();
  ReportPause(false);
  m_tableStates.clear();
  CancelDrag();
  m_pSnapshot.reset();
  CLocationData* location = Location();
  if (CCoinsEffectsManager* coins = CoinsEffects())
    coins->Clear();
  if (location && (m_iLeaveKind == LocationScreen || m_iLeaveKind == EnvUpgrades)) {
    // The records let go of the customers before the schedule goes.
    location->ResetCustomers();
    location->ClearCustomerQueues();
  }
  if (location && m_iLeaveKind == 4) {
    if (IRestaurantLoader* loader = m_pGameData->GetRestaurantLoader())
      loader->ResetFlags();
    location->Clear();
  }
  if (ISoundLoader* sounds = m_pGameData->GetSoundLoader()) {
    for (unsigned sound : kStarSounds)
      sounds->UnloadUISound(int(sound));
  }
  // The scene drops its layers on the switch; the nodes they held go with them.
  m_ownedNodes.clear();
  m_bSceneShown = false;
}

// BlurNode and GameDialogsHUD are left out: the blurred picture and the dialogs have to stay drawn
// while the scene behind them is hidden.
void CGame::SetSceneVisible(bool visible)
{
  for (const char* layer : {"GameBackground", "StandingChars", "CoinsEffects", "TableAndApparatus",
                            "ApparatusAnimation"})
    SetLayerVisible(layer, visible);
}

// Ends a press still held on an appliance, since the real release may not arrive while the game is
// suspended. The point (-99, -99) is meant to lie away from anything in the kitchen.
void CGame::OnSuspend()
{
  for (IApparatus* apparatus : ActiveApparatus())
    if (auto* real = dynamic_cast<CApparatus*>(apparatus))
      real->OnPointerUp({-99.0f, -99.0f}, nullptr);
}

// The target stays -1 when the kind is unknown or its state is missing, and then nothing is
// switched. SwitchTo only queues the change; OnLeave later reads the leave kind stored here.
void CGame::ShowScreen(int kind)
{
  int target = -1;
  if (SAppStateEntry* map = kind > 0 ? m_pGameData->GetAppStateEntry(kind) : nullptr;
      map && kind != LocationScreen && kind != EnvUpgrades && kind != GameScreen) {
    // Leaving for a map with a total below all three targets rolls the save back. With targets
    // 400, 600 and 800, a total of 300 restores the snapshot and 450 keeps the gains.
    const SLevelState* level = Location() ? Location()->GetLevelState() : nullptr;
    if (level && level->total < level->TargetLow && level->total < level->TargetMedium &&
        level->total < level->TargetHigh)
      RestoreSaveSnapshot();
    target = map->stateId;
    m_iLeaveKind = 4;
  } else if (kind == LocationScreen && m_pGameData->m_pLocationState) {
    target = m_pGameData->m_pLocationState->GetIndex();
    m_iLeaveKind = 2;
  } else if (kind == EnvUpgrades && m_pGameData->m_pEnvironmentState) {
    target = m_pGameData->m_pEnvironmentState->GetIndex();
    m_iLeaveKind = 5;
  }
  if (target >= 0)
    SwitchTo(target);
}

void CGame::TakeSaveSnapshot()
{
  const SSaveData* data = m_pGameData->GetSaveData();
  if (!data)
    return;
  // The buffer is allocated once and overwritten by later snapshots until OnLeave frees it.
  if (!m_pSnapshot)
    m_pSnapshot = std::make_unique<SSaveData>();
  // A raw copy of the whole block, so SSaveData has to stay trivially copyable, without strings,
  // vectors or owning pointers.
  std::memcpy(m_pSnapshot.get(), data, sizeof(SSaveData));
}

// Only the fields named here go back to the level's start; anything else in the save keeps its
// present value. A new field that a level can change has to be added here to be rolled back.
void CGame::RestoreSaveSnapshot()
{
  SSaveData* data = m_pGameData->GetSaveData();
  if (!data || !m_pSnapshot)
    return;
  data->coins = m_pSnapshot->coins;
  data->gems = m_pSnapshot->gems;
  if (IHUD* hud = m_pGameData->GetHUD())
    hud->RefreshBalances();
  for (int i = 0; i < kLocationCount; ++i) {
    SLocationSave& block = data->locations[i];
    const SLocationSave& kept = m_pSnapshot->locations[i];
    block.access = kept.access;
    block.lastLevel = kept.lastLevel;
    block.highestLevel = kept.highestLevel;
    std::memcpy(block.apparatus, kept.apparatus, sizeof(block.apparatus));
    std::memcpy(block.envTimers, kept.envTimers, sizeof(block.envTimers));
    std::memcpy(block.ingredients, kept.ingredients, sizeof(block.ingredients));
  }
  // Runs after the loop, when every restaurant block holds its restored appliance records.
  m_pGameData->UpdateApparatusSaveData(false);
  std::memcpy(data->tutorials, m_pSnapshot->tutorials, sizeof(data->tutorials));
  m_pGameData->SetSaveDirty();
}

// Writes into the snapshot, not the live save, so that an upgrade survives a later rollback. Steps
// are cumulative: level 2 sets steps 0, 1 and 2. Restaurants count from 1, so restaurant 1 is
// block 0.
void CGame::KeepApparatusUpgrade(int apparatusId, int level)
{
  const int location = m_pGameData->m_iCurrentLocation;
  if (!m_pSnapshot || level < 0 || level > 4 || location < 1 || location > kLocationCount)
    return;
  for (SApparatusSave& entry : m_pSnapshot->locations[location - 1].apparatus)
    if (entry.saveIndex == apparatusId)
      for (int flag = 0; flag <= level; ++flag)
        entry.upgradeSteps[flag] = 1;
}

void CGame::RevealApparatusUpgrade(const std::string& apparatusName)
{
  // Asking twice for the same appliance keeps one entry, so its reveal runs once.
  if (std::find(m_pendingReveals.begin(), m_pendingReveals.end(), apparatusName) == m_pendingReveals.end())
    m_pendingReveals.push_back(apparatusName);
}

void CGame::StartPendingReveals()
{
  // Without a restaurant the names stay in the list for a later call.
  CLocationData* location = Location();
  if (!location)
    return;
  // The member list is emptied before the first reveal starts, so a name added meanwhile waits for
  // the next call instead of changing the list being walked.
  for (const std::string& name : std::exchange(m_pendingReveals, {}))
    if (IApparatus* apparatus = location->FindApparatus(name.c_str()))
      location->StartUpgradeReveal(apparatus);
}

// Does nothing in game status 2 or when the node is no longer in the dragged state.
void CGame::CancelDrag()
{
  if (!m_pDragNode || m_pGameData->m_eGameStatus == 2)
    return;
  CItemData& item = m_pDragNode->GetItemData();
  if (item.m_eNodeState != ITEM_NODE_DRAGGED)
    return;
  // The appliance takes the item back first; the event then tells the other listeners.
  auto* owner = dynamic_cast<CApparatus*>(item.m_pApparatus);
  if (owner)
    owner->OnItemReleased(m_pDragNode);
  if (item.m_pApparatus && item.m_pOutputItem) {
    // The argument is built before sending, because this screen's own handler may clear
    // m_pDragNode during the call.
    CApparatusArg arg(item.m_pApparatus->GetName(), item.m_pOutputItem->GetName(), m_pDragNode->GetPlaceNumber());
    m_pGameData->GetDispatcher()->Send(kItemReturned, &arg);
  }
  // Cleared here as well, for an item without an appliance or output item, which sends no event,
  // and for a screen whose handler is already removed.
  m_pDragNode = nullptr;
  m_bDragConsumed = false;
}

} // namespace Ovenfly
