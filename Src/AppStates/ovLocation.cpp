// The restaurant screen's object, entering and leaving, its frame, its
// pointer input and its way out.
#include "Src/AppStates/ovLocation.h"

#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Core/Render/ulSceneManager.h"
#include "Framework/Core/Render/ulSceneNode.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovDialogRenderer.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Shop/ovSpecialOfferMachineDialog.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZViewport.h"

namespace Ovenfly {
namespace {

// Runs the restaurant screen from entry to exit. OnEnter clears the loading flags, and Update then
// takes the screen through RunLoadingStage over several frames before it runs commands and screen
// parts. HandleInput stays closed until that loading ends, then passes the pointer to the top
// dialog, the HUD and the tutorials. ShowScreen records in m_iLeaveKind where the player goes
// before it switches, and OnLeave reads that value to decide whether the restaurant data is
// dropped or kept.
constexpr int kLocationBuyMoreCommand = 2;

} // namespace

CLocation::CLocation(Ulmara::CApplication* application, Ulmara::CAppConfig* config)
  : CAppState(application, config, LocationScreen), m_pGameData(g_pGameData)
{
  AddScreenModules();
}

CLocation::~CLocation() = default;

void CLocation::DeclareResources(const char*) { DeclareScreenResources(); }

void CLocation::OnEnter()
{
  ResetPointerTracking();
  InsertKitchenLayers(kLayers);
  SetLayerVisible(kInterstitialLayer, true);
  if (Ulmara::CMappedInput* input = Ulmara::GetMappedInput())
    BindGameKeys(*input);
  m_fAspectRatio = Zarn::GetViewportAspect();
  m_pDebugFont = FindResource("Font:System.Fonts.DejaVuSansMono");
  if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen())
    loading->ShowOnLayer(kLoadingLayer);
  MarkCurrent();
  // RunLoadingStage picks its stage from these flags, so all three must be false on entry; one
  // left true would skip its stage.
  m_bRestaurantRequested = m_bLoaderStarted = m_bRestaurantLoaded = false;
  m_bLoading = true;
  m_bPressed = false;
  m_pressPosition = {-99.0f, -99.0f};
}

void CLocation::OnLeave()
{
  // This comes before the early return below, so the event handlers are released on both ways out.
  Unsubscribe();
  // A run that ends on this screen leaves it after the central object is gone.
  if (!g_pGameData) {
    // The test reads the global because m_pGameData is a copy taken in the constructor and would
    // still hold the old address. The rest of the method goes through that copy, so it must not
    // run here.
    m_ownedNodes.clear();
    return;
  }
  if (Ulmara::CMappedInput* input = Ulmara::GetMappedInput())
    UnbindGameKeys(*input);
  ResetPointerTracking();
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager())
    dialogs->CloseAllDialogs(true, true);
  CLocationData* location = Location();
  if (location && (m_iLeaveKind == 4 || m_iLeaveKind == 5)) {
    // The kitchen nodes belong to the restaurant data, which drops them.
    if (Ulmara::CSceneManager* scene = Scene())
      for (Ulmara::ISceneNode* node : location->GetKitchenNodes())
        scene->RemoveNode(node);
    if (IRestaurantLoader* loader = m_pGameData->GetRestaurantLoader())
      loader->ResetFlags();
    // Clear comes last, after the loop has taken the kitchen nodes out of the scene. For leave
    // kind 0, the way to the level, this block is skipped and the restaurant stays loaded.
    location->Clear();
  }
  if (const SSaveData* save = m_pGameData->GetSaveData())
    UpdateLanguageFontRequests(save->language);
  m_ownedNodes.clear();
}

void CLocation::SetSceneVisible(bool visible)
{
  SetLayerVisible("TableAndApparatus", visible);
  SetLayerVisible("CoinsEffects", visible);
}

// A call does at most one stage, and none while the resource loader is busy: request the
// resources, start the restaurant loader, then build the scene. All paths return false, even the
// last, so the frame ends here and normal updates begin on the next one, when m_bLoading is
// already clear.
bool CLocation::RunLoadingStage()
{
  if (!IsResourceLoaderIdle())
    return false;
  CLocationData* location = Location();
  if (!m_bRestaurantRequested) {
    m_bRestaurantRequested = true;
    // A restaurant that is still loaded needs no new list; the queue call below runs in both
    // cases.
    if (!location || !location->IsLoaded())
      RequestRestaurantList(m_pGameData->m_iCurrentLocation);
    QueueRequestedResources();
    return false;
  }
  IRestaurantLoader* loader = m_pGameData->GetRestaurantLoader();
  if (!m_bLoaderStarted) {
    m_bLoaderStarted = true;
    IChallengeManager* challenges = m_pGameData->GetChallengeManager();
    const SLocationSave* block = m_pGameData->GetCurrentLocationSave();
    // An active challenge names its own level. Otherwise the saved last level is used, or 1 when
    // the restaurant has no save block.
    const int level = challenges && challenges->IsChallengeActive() ? challenges->GetNextLevelNumber()
                                                                    : (block ? block->lastLevel : 1);
    // A missing loader counts as finished, otherwise the last stage would never be reached. When
    // LoadLevel returns false, Update keeps calling it until it returns true.
    m_bRestaurantLoaded = !loader || loader->LoadLevel(level);
    QueueRequestedResources();
    return false;
  }
  if (!m_bRestaurantLoaded)
    return false;
  SetUpRestaurantScene();
  m_bLoading = false;
  for (const char* layer : kLayers)
    SetLayerVisible(layer, true);
  OpenArrivalDialog();
  return false;
}

void CLocation::OpenArrivalDialog()
{
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  if (!dialogs)
    return;
  // The leave reason doubles as a dialog id: it is opened here as it stands and compared with
  // KitchenUpgrades below.
  dialogs->ShowDialog(m_pGameData->m_iLeaveReason, false, 0);
  // A first visit to the kitchen upgrades starts the restaurant's machine
  // offer and shows it on top.
  const int restaurant = m_pGameData->m_iCurrentLocation;
  SSaveData* save = m_pGameData->GetSaveData();
  if (m_pGameData->m_iLeaveReason != EDialogID::KitchenUpgrades || !save ||
      !m_pGameData->IsSpecialOfferMachineAvailable(restaurant) ||
      save->GetSpecialMachineOfferStatus(restaurant) != SSaveData::OfferNoSlot)
    return;
  auto* offer = dynamic_cast<CSpecialOfferMachineDialog*>(dialogs->FindDialog(EDialogID::SpecialOfferMachine));
  // Without the dialog object the offer is not started either, so its status is not touched by a
  // visit that could not show it.
  if (!offer)
    return;
  offer->StartOffer();
  CDialogArg arg;
  arg.m_iDialogId = EDialogID::SpecialOfferMachine;
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData->GetDispatcher())
    dispatcher->Send(int(EUserEventType::ShowDialog), &arg);
}

void CLocation::Update(float dt)
{
  if (!BeginScreenUpdate(dt))
    return;
  // The loader keeps its own level once started.
  if (m_bLoaderStarted && !m_bRestaurantLoaded)
    if (IRestaurantLoader* loader = m_pGameData->GetRestaurantLoader())
      m_bRestaurantLoaded = loader->LoadLevel(-1);
  // The loader is polled before this, so a load that finishes in this frame lets the last stage
  // run in the same frame.
  if (m_bLoading && !RunLoadingStage())
    return;
  if (HoldForLoadingScreen())
    return;
  RunPendingCommand();
  UpdateScreenParts(dt);
}

void CLocation::RunPendingCommand()
{
  if (TakePendingCommand() != kLocationBuyMoreCommand)
    return;
  // Exactly what the player lacks for the next experience level.
  const SXPLevel* next = m_pGameData->GetNextXPLevel();
  const SSaveData* save = m_pGameData->GetSaveData();
  // With 500 needed and 420 owned, 80 is added. A player who already has the amount, or has no
  // next level, gets nothing.
  if (next && save && next->XP > save->xp)
    m_pGameData->AddXP(next->XP - save->xp, true);
}

void CLocation::HandleInput(float)
{
  if (!m_bRestaurantLoaded || m_bLoading)
    return;
  if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen(); loading && loading->IsShown())
    return;
  auto* dialogs = dynamic_cast<CDialogManager*>(m_pGameData->GetDialogManager());
  CDialogRenderer* layer = dialogs ? dialogs->GetRenderer() : nullptr;
  CBaseDialogNode* top = layer ? layer->GetTopDialog() : nullptr;
  // A dialog that is not yet both open and loaded is treated as absent: it gets no Escape and no
  // pointer, while the HUD and the tutorials still hear the press.
  if (top && !(top->m_bOpen && top->m_bLoaded))
    top = nullptr;
  if (top && IsEscapePressed())
    dialogs->GoBack();
  TakeMouseInputMode();
  if (!g_bMouseInput)
    BeginTouchFrame();
  auto* hud = dynamic_cast<CHUD*>(m_pGameData->GetHUD());
  if (top)
    top->OnPointerMove(GetPointerPosition());
  ITutorialsManager* tutorials = m_pGameData->GetTutorialsManager();
  Ulmara::Vector2 point;
  if (IsPointerPressed(point)) {
    m_pressPosition = point;
    m_bPressed = true;
    // All three hear the press; nothing beneath them takes it here.
    if (top)
      top->OnPointerDown(point);
    if (hud)
      hud->OnPointerDown(point);
    if (tutorials)
      tutorials->OnPointerDown(point);
  }
  if (IsPointerReleased(point)) {
    m_bPressed = false;
    if (top)
      top->OnPointerUp(point);
    if (hud)
      hud->OnPointerUp(point);
    if (tutorials)
      tutorials->OnPointerUp(point);
  }
}

void CLocation::ShowScreen(int kind)
{
  // A map is any kind outside the three named screens that has an app state entry. LocationScreen
  // is therefore no map and falls out at the next test, so the screen cannot switch to itself.
  const bool map = kind != GameScreen && kind != LocationScreen && kind != EnvUpgrades &&
                   m_pGameData->GetAppStateEntry(kind);
  if (kind != GameScreen && kind != EnvUpgrades && !map)
    return;
  Ulmara::IApplicationState* target = m_pGameData->GetAppStateOfKind(kind);
  if (!target)
    return;
  // Set before SwitchTo, because OnLeave reads it. A kind whose state is not found has returned
  // above and leaves the old value alone.
  m_iLeaveKind = map ? 4 : kind == EnvUpgrades ? 5 : 0;
  SwitchTo(target->GetIndex());
}

} // namespace Ovenfly
