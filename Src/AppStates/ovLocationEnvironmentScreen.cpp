// The interior-upgrade screen's object, entering and leaving, loading in
// phases, its frame, its events and its ways out.
#include "Src/AppStates/ovLocationEnvironmentScreen.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Render/ulRenderNode.h"
#include "Framework/Core/Render/ulSceneManager.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovDialogRenderer.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Interior/ovInfoFrame.h"
#include "Src/Dialogs/Progress/ovTaskListDialog.h"
#include "Src/Game/ovEnvironmentData.h"
#include "Src/Game/ovEnvironmentItem.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovWheelInput.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZViewport.h"

#include <algorithm>

namespace Ovenfly {
namespace {

// Runs the interior-upgrade screen from entry to exit. OnEnter resets the loading flags, then
// Update calls RunLoadingPhase whenever the resource loader is idle, one phase per call, until
// FinishLoading clears m_bLoading and ordinary frames begin. The phases share their state through
// members: CollectEnvItems creates the layout renderer that BuildScene attaches, and BuildScene
// subscribes to the events OnEvent handles. SwitchToAppState records a leave mode before
// switching, and OnLeave reads it to decide whether the restaurant's data is cleared too.
constexpr int kBuyMoreCommand = 2;
// Number of save slots RestoreEnvUpgrades reads; the envTimers array of a location save must hold
// at least this many.
constexpr int kLocationEnvironmentScreenInteriorEntries = 30;
// What "buy more" grants on this screen.
constexpr int kBuyMoreCoins = 5000;
constexpr int kBuyMoreGems = 50;
constexpr int kBuyMoreXP = 677;

// A null resource and one of another type both give null here, so callers need a single check.
Ulmara::Layout::CLayout2D* LocationEnvironmentScreenLayoutOf(Ulmara::CResourceBase* resource)
{
  auto* layout = dynamic_cast<Ulmara::CResourceLayout2D*>(resource);
  return layout ? layout->GetLayout() : nullptr;
}

} // namespace

CLocationEnvironmentScreen::CLocationEnvironmentScreen(Ulmara::CApplication* application, Ulmara::CAppConfig* config)
  : CAppState(application, config, EnvUpgrades), m_pGameData(g_pGameData)
{
  AddScreenModules();
}

CLocationEnvironmentScreen::~CLocationEnvironmentScreen() = default;

void CLocationEnvironmentScreen::OnResume()
{
  if (CEnvironmentData* interior = Interior())
    interior->ResumeActiveAnimations();
}

// Points into the current location, which keeps ownership. It is looked up on each call instead of
// stored, so callers must handle null when no location is present.
CEnvironmentData* CLocationEnvironmentScreen::Interior() const
{
  CLocationData* location = Location();
  return location ? &location->m_interior : nullptr;
}

IEnvUpgradeDialog* CLocationEnvironmentScreen::UpgradeDialog() const
{
  // A dialog set through SetUpgradeDialog wins over the dialog manager's. The fallback search runs
  // on each call and gives null if the manager or the dialog is missing.
  if (m_pUpgradeDialog)
    return m_pUpgradeDialog;
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  return dialogs ? dynamic_cast<IEnvUpgradeDialog*>(dialogs->FindDialog(EDialogID::EnvironmentUpgrade)) : nullptr;
}

void CLocationEnvironmentScreen::DeclareResources(const char*) { DeclareScreenResources(); }

void CLocationEnvironmentScreen::OnEnter()
{
  ResetPointerTracking();
  InsertKitchenLayers(kLayers);
  SetLayerVisible(kInterstitialLayer, true);
  if (Ulmara::CMappedInput* input = Ulmara::GetMappedInput())
    BindGameKeys(*input);
  // UpdateEdgeBand divides by this value to turn the dialog's reference width into the edge band's
  // width.
  m_fAspectRatio = Zarn::GetViewportAspect();
  if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen())
    loading->ShowOnLayer(kLoadingLayer);
  MarkCurrent();
  // Each flag marks one finished loading phase. They must all be cleared here, or a second visit
  // would skip phases whose results OnLeave has already released.
  m_bLayoutRequested = m_bEnvironmentReady = m_bWaitFrameDone = m_bSceneBuilt = false;
  m_bLoading = true;
  m_bPressed = false;
  m_pCandidate = nullptr;
}

void CLocationEnvironmentScreen::OnLeave()
{
  // Comes before the teardown and before the early return below, so both ways out undo the
  // subscription made in BuildScene.
  Unsubscribe();
  // A run that ends on this screen leaves it after the central object is gone.
  if (!g_pGameData) {
    // m_pGameData is a plain copy taken at construction and does not turn null with the global
    // pointer, so this path touches only what the screen itself owns.
    m_ownedNodes.clear();
    m_pLayoutRenderer.reset();
    return;
  }
  if (Ulmara::CMappedInput* input = Ulmara::GetMappedInput())
    UnbindGameKeys(*input);
  ResetPointerTracking();
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager()) {
    dialogs->CloseAllDialogs(true, true);
    ClearTaskListRows(dialogs->GetTaskListDialog());
  }
  // The map node belongs to the game data and outlives this screen, so it is emptied here;
  // clearing m_ownedNodes would not reach it.
  m_pGameData->GetMapNode().m_renderers.clear();
  CEnvironmentData* interior = Interior();
  // The flag is set only when CollectEnvItems succeeds, so resources are released once per
  // successful collection and not after a failed one.
  if (m_bEnvironmentLoaded && interior) {
    m_bEnvironmentLoaded = false;
    interior->ReleaseResources();
  }
  // Undoes the two requests of the first loading phase. The pointer is set only if the list was
  // found, and nulling it prevents a second release.
  if (m_pInteriorList) {
    ReleaseResourceContainers(m_pInteriorList);
    ReleaseResourceLeaves(m_pInteriorList);
    m_pInteriorList = nullptr;
  }
  if (interior) {
    // Paid upgrades are settled while the interior still holds its items' state; after Reset it
    // would be too late.
    interior->SettlePaidUpgrades();
    interior->Reset();
  }
  if (IEnvUpgradeDialog* dialog = UpgradeDialog())
    dialog->Close();
  m_pLayoutRenderer.reset();
  CLocationData* location = Location();
  // Mode 4 stands for any target other than the level or the restaurant screen. Those two still
  // need the location, so for modes 3 and 2 its data stays.
  if (m_iLeaveMode == 4 && location) {
    // The player leaves the restaurant.
    if (IRestaurantLoader* loader = m_pGameData->GetRestaurantLoader())
      loader->ResetFlags();
    location->Clear();
  }
  if (const SSaveData* save = m_pGameData->GetSaveData())
    UpdateLanguageFontRequests(save->language);
  m_ownedNodes.clear();
}

void CLocationEnvironmentScreen::SetSceneVisible(bool visible) { SetLayerVisible("EnvUpgrades", visible); }

void CLocationEnvironmentScreen::CollectEnvItems()
{
  CEnvironmentData* interior = Interior();
  std::string name;
  // The number is padded to two digits: location 3 gives "Layout2D:03_EnvUpgrades".
  FormatString(name, "Layout2D:%02d_EnvUpgrades", m_pGameData->m_iCurrentLocation);
  Ulmara::CResourceBase* resource = FindResource(name.c_str());
  Ulmara::Layout::CLayout2D* layout = LocationEnvironmentScreenLayoutOf(resource);
  if (!interior || !layout || !layout->GetRoot()) {
    Platform::System::LogTagged("Interior", "No interior layout %s", name.c_str());
    return;
  }
  for (Ulmara::Layout::IObject* object : layout->GetRoot()->GetChildren())
    interior->AddLayoutObject(object);
  // Without a width the thresholds keep their reset values.
  interior->FinishLayout();
  // Created only once a usable layout is found. BuildScene checks the pointer, so without a layout
  // the interior node is still added but draws nothing.
  m_pLayoutRenderer = std::make_unique<Ulmara::CLayout2DRenderer>(layout);
  m_bEnvironmentLoaded = true;
}

void CLocationEnvironmentScreen::RestoreEnvUpgrades()
{
  CEnvironmentData* interior = Interior();
  SLocationSave* block = m_pGameData->GetCurrentLocationSave();
  if (!interior || !block)
    return;
  // Reset only after the interior and the save block are both known to exist; if either is
  // missing, the earlier count stays.
  interior->m_iUpgradesDone = 0;
  for (int i = 0; i < kLocationEnvironmentScreenInteriorEntries; ++i) {
    const SEnvTimerSave& entry = block->envTimers[i];
    // Entries with a save index of zero or less are treated as empty slots. The loop goes on past
    // them, so used slots need not be contiguous.
    if (entry.saveIndex <= 0)
      continue;
    // A save from another version of the restaurant may name items it lacks.
    if (!interior->RestoreItemState(entry.saveIndex, entry.level, entry.start, entry.end, entry.running != 0))
      Platform::System::LogTagged("Interior", "Saved interior entry %d names no item (%d); skipped", i, entry.saveIndex);
  }
}

// Does one step per call, the flags choosing which: request the list, prepare the interior, let
// one pass go by, build the scene, finish. Update calls it only while the resource loader is idle,
// so what one step queues is loaded before the next begins. With an interior that is ready at
// once, that makes five calls.
void CLocationEnvironmentScreen::RunLoadingPhase()
{
  IRestaurantLoader* loader = m_pGameData->GetRestaurantLoader();
  if (!m_bLayoutRequested) {
    m_bLayoutRequested = true;
    // The restaurant screen gives the restaurant's texts back as it leaves;
    // the interior's names come from them.
    LoadLocationDictionary(m_pGameData->m_iCurrentLocation);
    std::string name;
    FormatString(name, "%02d_EnvUpgrades", m_pGameData->m_iCurrentLocation);
    if (Ulmara::CResourceBase* list = FindResource(name.c_str())) {
      RequestResourceContainers(list);
      RequestResourceLeaves(list);
      // Kept so that OnLeave can release the same list it was requested from.
      m_pInteriorList = list;
    }
    if (IEnvUpgradeDialog* dialog = UpgradeDialog())
      dialog->Load();
  } else if (!m_bEnvironmentReady) {
    // An unfinished interior leaves the flag unset, so the same step is tried again on a later
    // call. Without a restaurant loader the step counts as done.
    if (loader && !loader->LoadInterior())
      return;
    m_bEnvironmentReady = true;
  } else if (!m_bWaitFrameDone) {
    // Does no work of its own; it puts one more pass through the queue and the idle check between
    // preparing the interior and building the scene.
    m_bWaitFrameDone = true;
  } else if (!m_bSceneBuilt) {
    BuildScene();
    m_bSceneBuilt = true;
  } else {
    FinishLoading();
    return;
  }
  // Reached after each step that completes, but not while the interior is still being prepared nor
  // after FinishLoading.
  QueueRequestedResources();
}

void CLocationEnvironmentScreen::FinishLoading()
{
  CEnvironmentData* interior = Interior();
  if (interior) {
    for (const auto& item : interior->GetPlaces()) {
      item->RefreshLevel();
      item->RestartUpgradeEffects();
    }
    interior->ApplyScroll(true);
  }
  UpdateEdgeBand();
  RefreshTopInfoFrame();
  // From here Update runs ordinary frames, and IsLoadingResources reports false.
  m_bLoading = false;
  if (interior && m_pGameData->m_iInteriorDiscount > 0)
    interior->ApplyDiscount(m_pGameData->m_iInteriorDiscount);
  for (const char* layer : kLayers)
    SetLayerVisible(layer, true);
  if (interior)
    interior->CheckInteriorComplete();
}

void CLocationEnvironmentScreen::RefreshTopInfoFrame()
{
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  if (!dialogs || !dialogs->IsTopDialog(EDialogID::InfoFrame))
    return;
  auto* frame = dynamic_cast<CInfoFrame*>(dialogs->FindDialog(EDialogID::InfoFrame));
  CEnvironmentData* interior = Interior();
  if (!frame || !interior)
    return;
  // The frame's item is only compared by address with the current places and never dereferenced,
  // since it may point to an item of an earlier interior that no longer exists.
  for (const auto& item : interior->GetPlaces())
    if (item.get() == frame->GetItem())
      frame->ShowItem(item.get());
}

void CLocationEnvironmentScreen::BuildScene()
{
  // Events reach OnEvent only from this point on, after the interior has been prepared.
  Subscribe(this, kEvents);
  // Update pans the picture only while this mode is 0, so a lock left by another screen would stop
  // the scrolling.
  m_pGameData->m_iInputLockMode = 0;
  auto* hud = dynamic_cast<CHUD*>(m_pGameData->GetHUD());
  if (hud)
    hud->SetScreenMode(EnvUpgrades, false);
  Deselect();
  if (hud)
    hud->RefreshForTopDialog();
  ResetDialogBackground();
  auto* dialogs = dynamic_cast<CDialogManager*>(m_pGameData->GetDialogManager());
  CDialogRenderer* layer = dialogs ? dialogs->GetRenderer() : nullptr;
  if (Ulmara::CSceneManager* scene = Scene()) {
    auto interiorNode = std::make_unique<Ulmara::CRenderNode>();
    interiorNode->m_sName = "EnvironmentLayout";
    if (m_pLayoutRenderer)
      interiorNode->m_renderers.push_back(m_pLayoutRenderer.get());
    // The scene receives a raw pointer while m_ownedNodes takes ownership. Moving the unique_ptr
    // does not move the node, so the pointer given to the scene stays valid.
    scene->AddNode("EnvUpgrades", interiorNode.get(), 0);
    m_ownedNodes.push_back(std::move(interiorNode));
    if (IEnvUpgradeDialog* dialog = UpgradeDialog()) {
      dialog->Open(hud ? hud->GetDialogOffset() : 0.0f);
      m_ownedNodes.push_back(std::make_unique<Ulmara::CQuickNode>("EnvUpgradeButtons", dialog));
      scene->AddNode("EnvUpgrades", m_ownedNodes.back().get(), 0);
    }
    m_pGameData->GetMapNode().Show();
    scene->AddNode("Dialog", &m_pGameData->GetMapNode(), 0);
    if (layer)
      scene->AddNode("Dialog", layer, 0);
    if (hud) {
      m_ownedNodes.push_back(std::make_unique<Ulmara::CQuickNode>("HUD", hud));
      scene->AddNode("HUD", m_ownedNodes.back().get(), 0);
    }
    if (auto* shade = dynamic_cast<Ulmara::CQuickNode::Delegate*>(m_pGameData->GetScreenShade())) {
      m_ownedNodes.push_back(std::make_unique<Ulmara::CQuickNode>("ShadeNode", shade));
      scene->AddNode("HUD", m_ownedNodes.back().get(), 0);
    }
    if (ITutorialsManager* tutorials = m_pGameData->GetTutorialsManager()) {
      if (Ulmara::ISceneNode* node = tutorials->GetTutorialNode())
        scene->AddNode("HUD", node, 0);
      // Runs even if there is no tutorial node, because the animation nodes are added separately.
      tutorials->AddAnimationNodes("HUD");
    }
  }
  if (CLocationData* location = Location())
    if (const SSaveData* save = m_pGameData->GetSaveData())
      location->SetLanguage(save->language);
  // Announced once the scene is complete, but m_bLoading is still true at this moment;
  // FinishLoading follows in a later call.
  CDialogArg loaded;
  loaded.m_iStateId = EnvUpgrades;
  m_pGameData->GetDispatcher()->Send(int(EUserEventType::AppStateLoaded), &loaded);
}

void CLocationEnvironmentScreen::Update(float dt)
{
  if (!BeginScreenUpdate(dt))
    return;
  if (m_bLoading) {
    if (IsResourceLoaderIdle())
      RunLoadingPhase();
    return;
  }
  // The frame ends here even when the loading screen has just been hidden, so commands, motion and
  // the interior start on the next frame at the earliest.
  if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen(); loading && loading->IsShown()) {
    if (IsResourceLoaderIdle())
      loading->Hide();
    return;
  }
  // Purchases are granted here and not in OnEvent, which only leaves a pending command; one made
  // during loading waits until ordinary frames run.
  if (TakePendingCommand() == kBuyMoreCommand)
    GrantBuyMore();
  UpdateWheelInput(dt);
  UpdateScreenParts(dt);
  if (m_pGameData->m_iInputLockMode == 0 && m_pGameData->m_bInteriorScroll)
    UpdateMotion(dt);
  if (CEnvironmentData* interior = Interior())
    interior->Update(dt);
  UpdateEdgeBand();
  // Stored last, so that everything earlier in the frame can still compare the current pointer
  // with the previous one.
  m_previousPointer = m_currentPointer;
}

void CLocationEnvironmentScreen::GrantBuyMore()
{
  // The achievement counter hears the coins through AddCoins.
  m_pGameData->AddCoins(kBuyMoreCoins, true, true);
  m_pGameData->AddGems(kBuyMoreGems, true, true);
  m_pGameData->AddXP(kBuyMoreXP, true);
}

void CLocationEnvironmentScreen::UpdateEdgeBand()
{
  IEnvUpgradeDialog* dialog = UpgradeDialog();
  const IEnvUpgradeDialog::SReference reference = dialog ? dialog->GetReference() : IEnvUpgradeDialog::SReference{};
  auto* hud = dynamic_cast<CHUD*>(m_pGameData->GetHUD());
  m_fEdgeBandWidth = m_fAspectRatio > 0.0f ? reference.width / m_fAspectRatio : 0.0f;
  m_fEdgeBandTop = reference.height / 2.0f + reference.y + (hud ? hud->GetDialogOffset() : 0.0f);
}

void CLocationEnvironmentScreen::OnEvent(const Ulmara::SEvent* event)
{
  if (!event)
    return;
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  const Ulmara::CEventArgs* args = event->args;
  // The kind is checked before the static cast, so arg stays null for events carrying other
  // arguments or none; the cases below test it before use.
  const auto* arg = args && args->m_iKind == CDialogArg::kKind ? static_cast<const CDialogArg*>(args) : nullptr;
  switch (EUserEventType(event->id)) {
  case EUserEventType::CloseDialog:
    if (dialogs)
      dialogs->CloseTopDialog();
    return;
  case EUserEventType::ShowAppState:
    if (!arg)
      return;
    // For this target the dialog id field carries the reason for leaving; zero or less keeps the
    // earlier reason.
    if (arg->m_iStateId == LocationScreen && arg->m_iDialogId > 0)
      m_pGameData->m_iLeaveReason = arg->m_iDialogId;
    if (m_pGameData->GetAppStateEntry(arg->m_iStateId) && arg->m_iStateId != EnvUpgrades)
      if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen())
        loading->SetScreenType(0);
    SwitchToAppState(arg->m_iStateId);
    return;
  case EUserEventType::ShowDialog:
    if (!arg || !dialogs)
      return;
    // The info button names the item the dialog shows.
    if (arg->m_iDialogId == EDialogID::InfoFrame && arg->m_pObject)
      if (auto* frame = dynamic_cast<CInfoFrame*>(dialogs->FindDialog(EDialogID::InfoFrame)))
        frame->SetItem(static_cast<CEnvironmentItem*>(arg->m_pObject));
    // The information frame already has its item by now, so it is shown with the new one and not
    // the one from last time.
    dialogs->ShowDialog(arg->m_iDialogId, arg->m_bFlag, arg->m_iValue);
    return;
  case EUserEventType::NewLevelReached:
    if (dialogs && !m_pGameData->GetPendingLevelUps().empty()) {
      m_pGameData->m_bLevelUpPending = true;
      dialogs->ShowDialog(EDialogID::LevelUpXp, true, EnvUpgrades);
    }
    return;
  case EUserEventType::BuyMore:
    SetPendingCommand(kBuyMoreCommand);
    if (dialogs)
      dialogs->CloseTopDialog();
    return;
  case EUserEventType::StartHighestLevel: {
    IChallengeManager* challenges = m_pGameData->GetChallengeManager();
    // An active challenge supplies its own level number. Otherwise the highest level is used, but
    // at least 1, so a fresh save with 0 starts level 1. The switch below happens even without a
    // save block.
    if (SLocationSave* block = m_pGameData->GetCurrentLocationSave())
      block->lastLevel = challenges && challenges->IsChallengeActive() ? challenges->GetNextLevelNumber()
                                                                     : std::max(block->highestLevel, 1);
    SwitchToAppState(GameScreen);
    return;
  }
  case EUserEventType::ResolutionChanged:
    UpdateLevelListClip(m_pGameData->GetDialogManager());
    UpdateEdgeBand();
    // A scripted move carries on to its target; any other motion is replaced by the spring back,
    // since the new size may leave the picture out of range.
    if (m_eMotion != AutoMove)
      m_eMotion = SpringBack;
    return;
  case EUserEventType::EnvAutoMoveStart:
    if (args && args->m_iKind == CFloatArg::kKind)
      StartAutoMove(static_cast<const CFloatArg*>(args)->m_fValue);
    return;
  default:
    return;
  }
}

void CLocationEnvironmentScreen::SwitchToAppState(int kind)
{
  Ulmara::IApplicationState* target = nullptr;
  int mode = 4;
  if (kind == GameScreen) {
    target = m_pGameData->m_pGameState;
    mode = 3;
  } else if (kind == LocationScreen) {
    target = m_pGameData->m_pLocationState;
    mode = 2;
  } else if (SAppStateEntry* map = kind != EnvUpgrades ? m_pGameData->GetAppStateEntry(kind) : nullptr) {
    target = map->state;
  } else if (kind == EnvUpgrades) {
    target = this;
  }
  // An unknown or unregistered target changes nothing: the leave mode, the selection and the
  // screen stay as they were.
  if (!target || target->GetIndex() < 0)
    return;
  // Must be set before SwitchTo, because OnLeave reads it to decide whether to clear the location.
  m_iLeaveMode = mode;
  Deselect();
  SwitchTo(target->GetIndex());
}

} // namespace Ovenfly
