// The restaurant map's object, entering, its staged loading, its frame with
// the pending commands, its events and its way to other screens.
#include "Src/AppStates/ovRestaurantSelection.h"

#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulSceneManager.h"
#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovButtonRow.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovShopButton.h"
#include "Src/Dialogs/HUD/ovTravelButton.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Dialogs/Kit/ovInteractiveButton.h"
#include "Src/Dialogs/Kit/ovInteractiveButtonSlots.h"
#include "Src/Game/ovLoopDelayer.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "ZarN/ZViewport.h"

namespace Ovenfly {
namespace {

// Runs a restaurant map as an application state driven by pending flags. OnEnter sets the flags,
// and Update calls RunLoadingPhase, which handles one stage at a time whenever the resource loader
// is idle, until FinishLoading shows the layers and announces the map. From then on Update
// completes tile refreshes, runs the pending command, updates buttons and steps the scroll.
// OnEvent answers some events at once and leaves the heavier ones as commands or flags for a later
// Update.
constexpr const char* kDictionaries[] = {"Dictionary:Configs.Dictionary", "Dictionary:Configs.PlatformDictionary"};
constexpr const char* kSharedParts[] = {"HUD", "Notification", "InteractiveHelp"};
constexpr int kCurrencyCoins = 100000;
constexpr int kCurrencyGems = 1000;
constexpr int kCoinsAchievementCounter = 11;
constexpr int kLevelUpCaller = 11;

// Checks the kind tag before the cast, so an event with no arguments or with another argument type
// gives null. Callers have to test the result.
const CDialogArg* DialogArgOf(const Ulmara::SEvent* event)
{
  const Ulmara::CEventArgs* args = event ? event->args : nullptr;
  return args && args->m_iKind == CDialogArg::kKind ? static_cast<const CDialogArg*>(args) : nullptr;
}

} // namespace

CRestaurantSelection::CRestaurantSelection(Ulmara::CApplication* application, Ulmara::CAppConfig* config, int kind)
  : CAppState(application, config, kind), m_pGameData(g_pGameData), m_pScroll(std::make_unique<SScroll>(this))
{
  AddScreenModules();
  m_pScroll->Reset();
}

CRestaurantSelection::~CRestaurantSelection()
{
  // Both registrations go first, so that no event or backend call reaches a map that is partly
  // destroyed.
  Unsubscribe();
  DropBackendDelegate();
  for (Ulmara::CResourceBase* resource : m_heldFramework) {
    FlushPendingFontRequests();
    ReleaseResource(resource);
  }
}

// Null without the central object or when it has no entry for this map's kind, so callers test it.
SSelectionMapEntry* CRestaurantSelection::Entry()
{
  return m_pGameData ? m_pGameData->GetAppStateEntry(m_iKind) : nullptr;
}

void CRestaurantSelection::DeclareResources(const char*)
{
  for (const char* group : {"XMLs", "Tutorials", "Shaders"})
    SetGroup(group, LoadInBackground);
  if (!m_pGameData || m_pGameData->m_iCurrentAppStateKind == StartScreen)
    return;
  if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen())
    loading->AcquireResources();
}

void CRestaurantSelection::OnEnter()
{
  // The update waits for the central object's set-up, which the scene
  // build would only do after that wait: it is done here first.
  m_pGameData->Init();
  if (ITutorialsManager* tutorials = m_pGameData->GetTutorialsManager())
    tutorials->LoadGeneralTutorials();
  if (Ulmara::CSceneManager* scene = Scene()) {
    // Each after the one before it; the interstitials go between the dialogs
    // and the loading screen.
    const char* previous = Ulmara::CSceneManager::kDefaultLayer;
    for (const char* layer : kLayers) {
      // Without this step the interstitials would follow LoadingLayer. Going back to
      // GameDialogsHUD gives the order GameDialogsHUD, InterstitialNode, LoadingLayer, since the
      // later insertion lands directly after its anchor.
      if (std::string_view(layer) == "InterstitialNode")
        previous = "GameDialogsHUD";
      scene->InsertLayerAfter(layer, previous);
      previous = layer;
    }
  }
  ResetPointerTracking();
  // Hidden until FinishLoading shows the same six layers again, so a half-built map is not seen.
  // OffersBadge and LoadingLayer are left alone.
  for (const char* layer : {"Background", "RestaurantSelection", "AchievementsBadge", "BlurNode", "GameDialogsHUD",
                            "InterstitialNode"})
    SetLayerVisible(layer, false);
  if (Ulmara::CMappedInput* input = Ulmara::GetMappedInput())
    BindGameKeys(*input);
  // Kept before MarkCurrent runs, because the way the loading screen appears depends on where the
  // player came from.
  m_iPreviousKind = m_pGameData->m_iCurrentAppStateKind;
  MarkCurrent();
  DismissStartupElement();
  if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen()) {
    if (m_iPreviousKind == StartScreen)
      loading->ShowKeepingOpacity(kLoadingLayer);
    else
      loading->ShowOnLayer(kLoadingLayer);
  }
  // The flag for acquiring the dictionaries is not set again: those resources stay held until the
  // destructor, so that stage runs once for the object while these four run on each entry.
  m_bScriptTablesPending = m_bSceneBuildPending = m_bContainersPending = m_bDictionariesPending = true;
  m_bLoading = true;
  m_iLeaveMode = LeaveNormal;
  if (SSelectionMapEntry* entry = Entry())
    m_pLayoutResource = FindResource(entry->name.c_str());
  if (SSaveDataView* save = m_pGameData->GetSaveView())
    save->SelectionState() = m_iKind;
  m_pGameData->UpdateOccasions(false);
  if (IStore* store = m_pGameData->GetStore())
    store->RequestProductListing();
}

void CRestaurantSelection::SetSceneVisible(bool visible)
{
  for (const char* layer : {"Background", "RestaurantSelection", "AchievementsBadge"})
    SetLayerVisible(layer, visible);
}

// The order of the stages matters: each queues its requests, clears its flag and ends the frame,
// and the next starts only when the loader is idle and can use what was loaded. Returns true after
// FinishLoading; Update does not use the result, as m_bLoading tells it when loading is over.
bool CRestaurantSelection::RunLoadingPhase(float dt)
{
  if (!IsResourceLoaderIdle())
    return false;
  auto hold = [this](const char* name) {
    Ulmara::CResourceBase* resource = FindResource(name);
    // A resource already held is not requested again, because the destructor releases each entry
    // of m_heldFramework once.
    if (!resource || std::find(m_heldFramework.begin(), m_heldFramework.end(), resource) != m_heldFramework.end())
      return;
    RequestResource(resource, true);
    m_heldFramework.push_back(resource);
  };
  if (m_bDictionariesAcquirePending) {
    for (const char* name : kDictionaries)
      hold(name);
    QueueRequestedResources();
    m_bDictionariesAcquirePending = false;
    return false;
  }
  if (m_bContainersPending) {
    if (m_pLayoutResource)
      RequestResourceContainers(m_pLayoutResource);
    for (const char* name : kSharedParts)
      hold(name);
    QueueRequestedResources();
    m_bContainersPending = false;
    return false;
  }
  if (m_bScriptTablesPending) {
    // Cleared before the work, so this stage does not repeat whatever the progress reset returns.
    m_bScriptTablesPending = false;
    PublishMenuButtonTable();
    return !m_pGameData->PerformProgressReset();
  }
  if (m_bDictionariesPending) {
    SLoadedDictionary* slots[] = {m_pGameData->GetMainDictionary(), m_pGameData->GetSecondDictionary()};
    for (int i = 0; i < 2; ++i) {
      auto* resource = dynamic_cast<Ulmara::CResourceDictionary*>(FindResource(kDictionaries[i]));
      // A dictionary that was not found, or is of another type, leaves its slot as it was.
      if (slots[i] && resource) {
        slots[i]->pResource = resource;
        slots[i]->pDictionary = resource->GetDictionary();
      }
    }
    if (CDictionaryList* list = m_pGameData->GetDictionaryList(); list && slots[0] && slots[0]->pResource)
      list->AddUnique(slots[0]);
    // Comes before QueueRequestedResources so that the requests for the map's objects go out with
    // this stage.
    HoldMapObjects();
    m_bDictionariesPending = false;
    QueueRequestedResources();
    return false;
  }
  if (m_bSceneBuildPending) {
    BuildScene();
    QueueRequestedResources();
    m_bSceneBuildPending = false;
    ClearScheduledNotifications();
    return false;
  }
  // The wallet's start-up exchange finishes before the map takes input; its
  // timers run with the frames meanwhile.
  if (IServerManager* server = m_pGameData->GetServerManager(); server && server->IsWalletStarting()) {
    server->Update(dt);
    return false;
  }
  FinishLoading();
  return true;
}

void CRestaurantSelection::FinishLoading()
{
  m_bLoading = false;
  ShowLoadedLayers();
  if (IOffersManager* offers = m_pGameData->GetOffersMan())
    offers->UpdateOfferNotifications(nullptr);
  // The flag is shared by all maps, so the starting sound and the storing of the social id happen
  // once in a run and not on each change of map.
  if (!g_bMapLoadedOnce) {
    g_bMapLoadedOnce = true;
    m_pGameData->GetSoundLoader()->PlayUISound(Sound_Game_Starts, 0);
    m_pGameData->StoreSocialId();
  }
  m_pGameData->OnRestaurantMapEntered();
  // Only noted here; Update opens the dialog once the counters are still.
  if (!m_pGameData->GetPendingLevelUps().empty())
    m_pGameData->m_bLevelUpPending = true;
  if (ISpecialOfferMachines* machines = m_pGameData->GetSpecialOfferMachines())
    for (const SSelectionMapEntry* entry = Entry(); const SLocation& location : m_pGameData->GetLocations())
      if (entry && location.appState == entry)
        machines->ExpireOffers(location.Nr);
  UpdateSelectionLocks();
  m_pScroll->SnapToSoftBounds();
  // Back from a restaurant, the map stands at it before the loading screen
  // goes, so that what it shows there loads behind that screen.
  if (float offset = 0.0f; m_pScroll->active && RestaurantLeftOffset(offset))
    m_pScroll->offset = m_pScroll->current.x = m_pScroll->target.x = offset;
  m_pScroll->Apply();
  // Sent last, when layers, locks and scroll are in place. The argument lives on the stack, so a
  // handler must not keep the pointer.
  CDialogArg loaded;
  loaded.m_iStateId = m_iKind;
  m_pGameData->GetDispatcher()->Send(int(EUserEventType::AppStateLoaded), &loaded);
  CheckNewRestaurantIntro();
}

void CRestaurantSelection::ShowLoadedLayers()
{
  for (const char* layer : {"Background", "RestaurantSelection", "AchievementsBadge", "BlurNode", "GameDialogsHUD",
                            "InterstitialNode"})
    SetLayerVisible(layer, true);
}

void CRestaurantSelection::Update(float dt)
{
  if (!m_pGameData || !m_pGameData->IsInitialised() || !BeginScreenUpdate(dt))
    return;
  if (m_bLoading) {
    RunLoadingPhase(dt);
    return;
  }
  ShowLoadedPictures();
  const bool idle = IsResourceLoaderIdle();
  // Second half of a tile refresh. The new state is applied before the old objects are released
  // and unused resources unloaded, so a tile keeps its former picture until the next one is ready.
  if (m_bSlotRefreshRunning && idle) {
    m_bSlotRefreshRunning = false;
    for (const auto& slot : m_slots)
      if (slot) {
        slot->ApplyState();
        slot->ReleaseObjects();
      }
    Ulmara::CResourceManager::GetInstance()->UnloadUnused();
    // Refresh leaves this flag so that the locks are worked out after the tiles have their new
    // state.
    if (m_bSelectionLocksPending) {
      m_bSelectionLocksPending = false;
      UpdateSelectionLocks();
    }
    m_pScroll->Apply();
  }
  if (m_bHighlightRefreshRunning && idle) {
    m_bHighlightRefreshRunning = false;
    for (const auto& slot : m_slots)
      if (slot)
        slot->ShowHighlights();
  }
  // A new refresh waits for both running halves to end. Several requests in between collapse into
  // one, since they only set the same flag.
  if (!m_bSlotRefreshRunning && !m_bHighlightRefreshRunning && m_bRefreshWanted) {
    m_bRefreshWanted = false;
    UpdateLocationAccess(false);
    RefreshRestaurantSlots();
    RefreshHighlights();
    if (const SSaveData* save = m_pGameData->GetSaveData())
      UpdateLanguageFontRequests(save->language);
    QueueRequestedResources();
  }
  if (m_bLogoSwitchPending && idle) {
    SwapLogos();
    ResetDialogBackground();
  }
  for (const auto& slot : m_slots)
    if (slot)
      slot->Update(dt);
  for (auto& [button, restaurant] : m_challengeButtons)
    button->Update(dt);
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  // The level-up waits for the display's counters to settle.
  IHUD* hud = m_pGameData->GetHUD();
  // Without a heads-up display there is nothing to wait for and the dialog opens at once.
  if (m_pGameData->m_bLevelUpPending && !(hud && (hud->IsCountingCoins() || hud->IsCountingExperience()))) {
    m_pGameData->m_bLevelUpPending = false;
    if (dialogs)
      dialogs->ShowDialog(EDialogID::LevelUpXp, true, kLevelUpCaller);
  }
  ILoadingScreen* loading = m_pGameData->GetLoadingScreen();
  // As long as the loading screen is shown the frame ends here, so Escape, pending commands and
  // the scroll wait. The screen is hidden only when the loader is idle, and StartShowing then puts
  // the map in motion or at rest.
  if (loading && loading->IsShown()) {
    if (idle) {
      loading->Hide();
      StartShowing();
    }
    return;
  }
  // Read once before Escape is handled, so a dialog opened by Escape holds back the buttons and
  // the scroll only from the next frame on.
  const bool dialogOpen = dialogs && dialogs->HasOpenDialogs();
  // Escape goes back from the top dialog, or offers the way out of the game
  // while nothing else is asked.
  if (dialogs && IsEscapePressed() && !dialogs->GoBack())
    dialogs->ShowDialog(EDialogID::Exit, true, 0);
  if (!dialogOpen) {
    for (SMenuButton& menu : m_menuButtons)
      menu.button->Update(dt);
    // The buttons out of their home list themselves again as they update.
    if (auto* buttons = dynamic_cast<Ulmara::ISceneNode*>(m_pGameData->GetButtonRenderer()))
      buttons->Update();
    if (m_pPanel)
      for (SInteractiveSlotEntry* entry : m_pPanel->m_entries)
        entry->button->Update(dt);
  }
  if (m_iPendingCommand != kNoCommand) {
    RunPendingCommand();
    // After ExitGame the rest of the frame is skipped, unless another command has been posted in
    // the meantime.
    if (m_iPendingCommand == kNoCommand && m_iLeaveMode == LeaveExit)
      return;
  }
  UpdateScreenParts(dt);
  if (!dialogOpen) {
    if (m_pLoopDelayer)
      for (const auto& group : m_pLoopDelayer->GetGroups())
        group->Update(dt);
    for (IObject* object : m_spines)
      object->Tick(dt);
    for (IObject* object : m_effects)
      object->Tick(dt);
    // The scroll waits until the fading loading screen is below 0.3 opacity, so that its movement
    // can be seen.
    if (!loading || loading->GetOpacity() < 0.3f)
      m_pScroll->Step();
  }
  if (m_bIntroPending && !dialogOpen)
    OpenNewRestaurantIntro();
}

void CRestaurantSelection::RunPendingCommand()
{
  switch (TakePendingCommand()) {
  case GrantCurrency:
    GrantCurrencyCommand();
    return;
  case ExitGame:
    // Nothing is saved after this: what changed since the last save is
    // written now rather than lost.
    if (m_pGameData->IsSaveDirty() && m_pGameData->GetSaveModule()) {
      m_pGameData->SaveNow();
      m_pGameData->ClearSaveDirty();
    }
    MoveOn();
    m_iLeaveMode = LeaveExit;
    return;
  case ResetProgress:
    m_pGameData->RequestProgressReset();
    return;
  default:
    return;
  }
}

void CRestaurantSelection::GrantCurrencyCommand()
{
  SSaveData* save = m_pGameData->GetSaveData();
  if (!save)
    return;
  Ulmara::CEventDispatcher* dispatcher = m_pGameData->GetDispatcher();
  save->coins += kCurrencyCoins;
  m_pGameData->SetSaveDirty();
  // Both events carry 1 and not the amount. The record is changed before each is sent, so a
  // handler reading it finds the new balance.
  CIntArg one(1);
  dispatcher->Send(int(EUserEventType::CoinsAddedToBalance), &one);
  IAchievementManager* achievements = m_pGameData->GetAchievementsMan();
  achievements->AddProgress(kCoinsAchievementCounter, kCurrencyCoins);
  achievements->SaveCounters();
  save->gems += kCurrencyGems;
  dispatcher->Send(int(EUserEventType::EarnedGems), &one);
  const SXPLevel* next = m_pGameData->GetNextXPLevel();
  // Adds just the experience missing to the next level: with 500 needed and 320 held, 180.
  m_pGameData->AddXP((next ? next->XP : 0) - save->xp, true);
}

void CRestaurantSelection::SwitchToAppState(int kind)
{
  Ulmara::IApplicationState* target = nullptr;
  int mode = LeaveNormal;
  if (kind == LocationScreen) {
    target = m_pGameData->m_pLocationState;
    mode = LeaveToRestaurant;
  } else if (kind == EnvUpgrades) {
    target = m_pGameData->m_pEnvironmentState;
  } else {
    // GameScreen skips the entry lookup and takes the game state directly; other kinds are looked
    // up by their entry.
    SSelectionMapEntry* entry = kind == GameScreen ? nullptr : m_pGameData->GetAppStateEntry(kind);
    target = entry ? entry->state : nullptr;
    if (!target && kind == GameScreen)
      target = m_pGameData->m_pGameState;
  }
  // An unknown kind, or a state without an index, changes nothing, not even the leave mode.
  if (!target || target->GetIndex() < 0)
    return;
  // Set before the switch, because the leave mode decides what leaving tears down.
  m_iLeaveMode = mode;
  SwitchTo(target->GetIndex());
}

void CRestaurantSelection::OnEvent(const Ulmara::SEvent* event)
{
  if (!event)
    return;
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  const CDialogArg* arg = DialogArgOf(event);
  switch (EUserEventType(event->id)) {
  case EUserEventType::GoBack:
  case EUserEventType::CloseDialog:
    if (dialogs)
      dialogs->CloseTopDialog();
    return;
  case EUserEventType::ShowAppState: {
    if (!arg)
      return;
    const SSelectionMapEntry* map = m_pGameData->GetAppStateEntry(arg->m_iStateId);
    // The loading screen's type is changed only when the target is not another map: a kind without
    // an entry, or the game screen.
    if (!map || arg->m_iStateId == GameScreen)
      if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen())
        loading->SetScreenType(1);
    m_pGameData->SetSaveDirty();
    SwitchToAppState(arg->m_iStateId);
    return;
  }
  case EUserEventType::ShowDialog:
    if (arg && dialogs)
      dialogs->ShowDialog(arg->m_iDialogId, arg->m_bFlag, 0);
    return;
  case EUserEventType::UnlockLocation:
    if (!arg)
      return;
    // This event reuses the dialog argument: m_iDialogId holds the restaurant's number, and an
    // m_iStateId of 1 or more means it was unlocked through a sale.
    UnlockRestaurant(arg->m_iDialogId, arg->m_iStateId >= 1);
    // Access values come first, as the tiles and highlights are chosen by them; queueing comes
    // last to send out what both requested. Update shows the result once the loader is idle.
    UpdateLocationAccess(false);
    RefreshRestaurantSlots();
    RefreshHighlights();
    QueueRequestedResources();
    // A sale used is remembered by the backend's offer id.
    if (IsSaleRunning(arg->m_iDialogId)) {
      IServerManager* server = m_pGameData->GetServerManager();
      if (SSaveData* save = m_pGameData->GetSaveData())
        save->saleOfferId = server ? server->GetLocationOfferId() : 0;
      m_pGameData->GetDispatcher()->Send(int(EUserEventType::OffersRefresh));
    }
    return;
  case EUserEventType::NewLevelReached:
    UpdateSelectionLocks();
    if (dialogs && !m_pGameData->GetPendingLevelUps().empty())
      dialogs->ShowDialog(EDialogID::LevelUpXp, true, kLevelUpCaller);
    CheckLootBoxIntro();
    return;
  case EUserEventType::BuyMore:
    // Posted rather than done here, so the record changes within Update and not in the middle of
    // event dispatch.
    SetPendingCommand(GrantCurrency);
    if (dialogs)
      dialogs->CloseTopDialog();
    return;
  case EUserEventType::DeleteSaves:
    SetPendingCommand(ResetProgress);
    return;
  case EUserEventType::AchievementCompleted:
  case EUserEventType::AchievementClaimed:
    UpdateAchievementsBadge();
    return;
  case EUserEventType::ExitGame:
    m_pGameData->m_bExitRequested = true;
    SetPendingCommand(ExitGame);
    return;
  case EUserEventType::OfferOpened:
  case EUserEventType::OfferTimeEnded:
  case EUserEventType::OffersRefresh:
    RefreshOffersButton();
    return;
  case EUserEventType::ICloudSaveLoaded:
    // The sales are reconsidered before Refresh, so that the tiles are rebuilt from the result.
    RecheckSales();
    Refresh();
    return;
  case EUserEventType::LanguageChanged:
    OnLanguageChanged();
    return;
  case EUserEventType::TutorialFinished:
    // End takes the delegate off the listeners when an automatic scroll is over. Unless it is
    // added again, it would not hear of a finished tutorial.
    m_pScroll->AddListener(&m_scrollDelegate);
    return;
  default:
    return;
  }
}

// Brings badges, balances and tiles in line with the save record. Tiles are left out until the
// central object is initialised, and their new pictures appear later, when Update finds the loader
// idle.
void CRestaurantSelection::Refresh()
{
  UpdateAchievementsBadge();
  if (IHUD* hud = m_pGameData->GetHUD())
    hud->RefreshBalances();
  if (m_pGameData->IsInitialised()) {
    UpdateLocationAccess(false);
    RefreshRestaurantSlots();
    RefreshHighlights();
  }
  QueueRequestedResources();
  RefreshOffersButton();
  CheckNewRestaurantIntro();
  // Set for Update, which handles it only at the end of a tile refresh.
  m_bSelectionLocksPending = true;
}

} // namespace Ovenfly
