// The restaurant map's scene, built once per entry, its pointer routing and
// leaving it.
#include "Src/AppStates/ovRestaurantSelection.h"
#include "Src/Game/ovDialogIDs.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Core/Render/ulSceneManager.h"
#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovButtonRow.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovDialogRenderer.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovInteractiveButtonSlots.h"
#include "Src/Dialogs/Progress/ovLevelUpDialog.h"
#include "Src/Dialogs/HUD/ovTravelButton.h"
#include "Src/Dialogs/Progress/ovUnlockRestSelDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLoopDelayer.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZOsServices.h"

namespace Ovenfly {
namespace {

constexpr int kScreenResized = 5;
// Challenge states as GetState returns them. A claimed reward ends the matter in
// OnChallengeReleased, while a started challenge leads on to its levels.
constexpr int kChallengeRewardClaimed = 6;
constexpr int kChallengeStarted = 3;

} // namespace

void CRestaurantSelection::COnlineListener::OnOffersChanged() { m_pMap->OnBackendOffersChanged(); }
void CRestaurantSelection::COnlineListener::OnWalletLogin() { g_pGameData->RefreshHolidayDialog(); }
// The offer handed in is not used: the three delegate calls lead to the same full check of the
// shop offers, so it does not matter which of them comes first or how often.
void CRestaurantSelection::RVSManagerDelegate::OnOfferAdded(RVSWrapper::SOffer*) { m_pMap->OnBackendOffersChanged(); }
void CRestaurantSelection::RVSManagerDelegate::OnOffersChanged() { m_pMap->OnBackendOffersChanged(); }
void CRestaurantSelection::RVSManagerDelegate::OnOfferUpdated(RVSWrapper::SOffer*) { m_pMap->OnBackendOffersChanged(); }

// The backend must forget the delegate before it is freed, or it would call into freed memory. A
// second call finds no delegate and returns.
void CRestaurantSelection::DropBackendDelegate()
{
  if (!m_pBackendDelegate)
    return;
  if (RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend())
    backend->RemoveDelegate(m_pBackendDelegate.get());
  m_pBackendDelegate.reset();
}

// Entry into the map. The containers and scene nodes come first, then the layout, then the steps
// that look up buttons made from it. OnLeave and TearDownMap undo this.
void CRestaurantSelection::BuildScene()
{
  // Mode 0 lets HandleInput pass the pointer on to the map; a lock left from before would keep it
  // dead.
  m_pGameData->m_iInputLockMode = 0;
  Subscribe(this, kEvents);
  m_pGameData->Init();
  m_pScroll->Subscribe();
  ResetDialogBackground();
  auto* hud = dynamic_cast<CHUD*>(m_pGameData->GetHUD());
  if (hud)
    hud->RefreshForTopDialog();
  PublishMenuButtonTable();
  // Both must exist before the layout is built: AddInteractiveButton does nothing without the
  // panel, and AddMenuButton leaves its button out of the row without the group.
  m_pMenuGroup = std::make_unique<CButtonRow>();
  m_pPanel = std::make_unique<CInteractiveButtonSlots>();
  // The listener and the backend delegate outlive a change of map, as OnLeave frees them only on
  // exit. The tests keep a later entry from registering them twice.
  if (!m_pOnlineListener) {
    m_pOnlineListener = std::make_unique<COnlineListener>(this);
    if (IServerManager* server = m_pGameData->GetServerManager())
      server->AddOnlineListener(m_pOnlineListener.get());
  }
  if (!m_pBackendDelegate) {
    m_pBackendDelegate = std::make_unique<RVSManagerDelegate>(this);
    if (RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend())
      backend->AddDelegate(m_pBackendDelegate.get());
  }
  auto* dialogs = dynamic_cast<CDialogManager*>(m_pGameData->GetDialogManager());
  Ulmara::CSceneManager* scene = Scene();
  // Without a scene the nodes are left out, but the layout and its buttons are still built.
  if (scene) {
    m_pGameData->GetMapNode().Show();
    scene->AddNode("RestaurantSelection", &m_pGameData->GetMapNode(), 0);
    // The interactive buttons out of their home, over the map and under
    // the dialogs.
    if (auto* buttons = dynamic_cast<Ulmara::ISceneNode*>(m_pGameData->GetButtonRenderer()))
      scene->AddNode("RestaurantSelection", buttons, 0);
    if (CDialogRenderer* layer = dialogs ? dialogs->GetRenderer() : nullptr)
      scene->AddNode("GameDialogsHUD", layer, 0);
  }
  BuildMapLayout();
  UpdateLocationAccess(true);
  PlaceHousesInReach();
  RefreshRestaurantSlots();
  if (scene) {
    if (auto* shade = dynamic_cast<Ulmara::CQuickNode::Delegate*>(m_pGameData->GetScreenShade())) {
      // The wrapper node is owned by the map, and the scene gets a plain pointer. TearDownMap
      // therefore takes it out of the scene before freeing it.
      m_ownedNodes.push_back(std::make_unique<Ulmara::CQuickNode>("ShadeNode", shade));
      scene->AddNode("GameDialogsHUD", m_ownedNodes.back().get(), 0);
    }
    if (ITutorialsManager* tutorials = m_pGameData->GetTutorialsManager()) {
      if (Ulmara::ISceneNode* node = tutorials->GetTutorialNode())
        scene->AddNode("GameDialogsHUD", node, 0);
      tutorials->AddAnimationNodes("GameDialogsHUD");
    }
  }
  m_pGameData->GetDispatcher()->Send(kScreenResized);
  // Has to follow BuildMapLayout, since without the offers button it returns at once.
  RefreshOffersButton();
  if (hud)
    hud->SetScreenMode(m_iKind, false);
  OpenPendingCloudSignIn();
  if (CMusicPlayer* music = m_pGameData->GetMusicPlayer())
    music->PlayMenuMusic(false);
  m_pGameData->ApplyLevelAndVolumes();
  m_pGameData->GetAchievementsMan()->RecheckFromSave();
}

void CRestaurantSelection::OpenPendingCloudSignIn()
{
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  // The level-up dialog holds the pending request, so without that dialog there is nothing to ask
  // for.
  auto* levelUp = dialogs ? dynamic_cast<CLevelUpDialog*>(dialogs->FindDialog(EDialogID::LevelUpXp)) : nullptr;
  if (!levelUp || !levelUp->TakeCloudSignInPending())
    return;
  CDialogArg prompt;
  prompt.m_iDialogId = EDialogID::CloudSignIn;
  prompt.m_bFlag = true;
  m_pGameData->GetDispatcher()->Send(int(EUserEventType::ShowDialog), &prompt);
}

// Offers the pointer from the top layer down: the HUD, the tutorials, the top dialog and last the
// map. A layer that takes a press keeps it from those below.
void CRestaurantSelection::HandleInput(float)
{
  if (m_bLoading || m_bDictionariesPending)
    return;
  if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen(); loading && loading->IsShown())
    return;
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  TakeMouseInputMode();
  if (!g_bMouseInput)
    BeginTouchFrame();
  IHUD* hud = m_pGameData->GetHUD();
  ITutorialsManager* tutorials = m_pGameData->GetTutorialsManager();
  // Read once, so that a press and a release in the same frame follow the same mode even if a
  // handler changes it. Mode 0 means dialogs then map, 1 means dialogs alone, and with other
  // values neither gets the pointer.
  const int lock = m_pGameData->m_iInputLockMode;
  Vector2 point;
  if (IsPointerPressed(point)) {
    // The tutorials are asked only when the HUD has refused the press.
    const bool taken = (hud && hud->OnPointerDown(point)) || (tutorials && tutorials->OnPointerDown(point));
    if (!taken) {
      if (lock == 1 && dialogs)
        dialogs->OnTopDialogPointerDown(point);
      else if (lock == 0 && !(dialogs && dialogs->OnTopDialogPointerDown(point)))
        OnPressed(point);
    }
  }
  // Runs before the release is handled, so the scroll knows the last pointer position when
  // OnRelease judges the gesture.
  if (lock == 0)
    m_pScroll->OnMove(GetPointerPosition());
  if (IsPointerReleased(point)) {
    // Unlike a press, a release reaches the tutorials even when the HUD takes it, and their answer
    // does not stop it from going further.
    if (tutorials)
      tutorials->OnPointerUp(point);
    if (!(hud && hud->OnPointerUp(point))) {
      if (lock == 1 && dialogs)
        dialogs->OnTopDialogPointerUp(point);
      else if (lock == 0 && !(dialogs && dialogs->OnTopDialogPointerUp(point)))
        OnReleased(point);
    }
  }
}

void CRestaurantSelection::OnPressed(Vector2 point)
{
  // The menu buttons are objects of the map's layout, drawn where the view
  // has scrolled them.
  const Vector2 onMap{point.x - m_pScroll->offset, point.y};
  for (SMenuButton& menu : m_menuButtons)
    if (menu.button->OnPointerDown(onMap))
      return;
  // The panel does not scroll with the map, so it gets the screen point.
  if (m_pPanel && m_pPanel->OnPointerDown(point))
    return;
  // Told of the press even when a map button lies under it, so a drag can start on a button. It
  // needs the screen point, which is why this comes before the conversion.
  m_pScroll->OnPress(point);
  // The map's content moves with the view.
  point = {point.x - m_pScroll->offset, point.y};
  // The first taker wins, in the order map buttons, restaurant slots, travel buttons. Once it is
  // set, the remaining ones are not asked and so do not go down as well.
  CButtonNode* taken = nullptr;
  for (CButton* button : m_mapButtons)
    if (!taken && button->OnPointerDown(point))
      taken = button;
  for (const auto& slot : m_slots)
    if (!taken && slot)
      taken = slot->HitTest(point);
  for (const auto& travel : m_travelButtons)
    if (!taken && travel->OnPointerDown(point))
      taken = travel.get();
  // Remembered so that the scroll can let go of the button later, as OnSuspend does through
  // DropPressedItem.
  if (taken)
    m_pScroll->pressedItem = taken;
}

// Asks in the same order as OnPressed, and the first part that accepts the release ends it.
void CRestaurantSelection::OnReleased(Vector2 point)
{
  const Vector2 onMap{point.x - m_pScroll->offset, point.y};
  for (SMenuButton& menu : m_menuButtons)
    if (menu.button->OnPointerUp(onMap))
      return;
  if (m_pPanel && m_pPanel->OnPointerUp(point))
    return;
  // When the scroll claims the release, the map's buttons do not hear of it and nothing is
  // clicked.
  if (m_pScroll->OnRelease(point))
    return;
  m_pScroll->pressedItem = nullptr;
  point = {point.x - m_pScroll->offset, point.y};
  for (CButton* button : m_mapButtons) {
    if (!button->OnPointerUp(point))
      continue;
    // Challenge buttons are also among the map buttons; this search finds the restaurant that
    // belongs to the one released.
    for (auto& [challenge, restaurant] : m_challengeButtons)
      if (challenge == button)
        OnChallengeReleased(*challenge, restaurant);
    return;
  }
  for (const auto& slot : m_slots)
    if (slot && slot->OnRelease(point))
      return;
  for (const auto& travel : m_travelButtons)
    if (travel->OnPointerUp(point)) {
      OnTravelReleased(*travel);
      return;
    }
}

// Button_Travel goes straight to the target map. A travel button of another name opens the unlock
// dialog for that map, and an unknown target does nothing.
void CRestaurantSelection::OnTravelReleased(CTravelButton& travel)
{
  SSelectionMapEntry* target = m_pGameData->FindAppStateByName(travel.m_target.c_str());
  if (!target)
    return;
  if (std::string_view(travel.GetName()) == "Button_Travel") {
    // Set before the state change is sent, so the switch starts with the right loading screen. An
    // unknown loading map leaves the present one.
    if (SSelectionMapEntry* loading = m_pGameData->FindAppStateByName(travel.m_loadingMap.c_str()))
      m_pGameData->SetLoadingScreen(loading->loading);
    CDialogArg arg;
    arg.m_iStateId = target->kind;
    m_pGameData->GetDispatcher()->Send(int(EUserEventType::ShowAppState), &arg);
    return;
  }
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager()) {
    dialogs->SetUnlockMapName(target->name.c_str());
    dialogs->ShowDialog(EDialogID::UnlockRestaurantSelection, true, 0);
    // Opened again while it was still closing, the dialog was cleared and
    // forgot the name.
    dialogs->SetUnlockMapName(target->name.c_str());
    if (auto* unlock = dynamic_cast<CUnlockRestSelDialog*>(dialogs->FindDialog(EDialogID::UnlockRestaurantSelection)))
      unlock->Refresh();
  }
}

void CRestaurantSelection::ShowChallengeBadge(int restaurant, bool shown)
{
  // Restaurant 0 stands for all: ShowChallengeBadge(0, false) hides every challenge button, while
  // 5 touches only those of restaurant 5.
  for (auto& [button, place] : m_challengeButtons)
    if (restaurant == 0 || place == restaurant)
      button->SetVisible(shown);
}

void CRestaurantSelection::OnChallengeReleased(CButton&, int restaurant)
{
  IChallengeManager* challenges = m_pGameData->GetChallengeManager();
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  // The location is set before the state is judged, so the dialogs and the challenge manager point
  // at this restaurant whichever branch follows.
  if (dialogs)
    dialogs->SetRestaurantInfoLocation(restaurant);
  if (challenges)
    challenges->SelectLocation(restaurant);
  // A finished or claimed challenge opens nothing and is only refreshed. The null test must stay
  // first, as the other two conditions use the manager.
  if (!challenges || challenges->AreAllLevelsPlayed(restaurant) ||
      challenges->GetState(restaurant) == kChallengeRewardClaimed) {
    if (challenges)
      challenges->Refresh();
    return;
  }
  if (challenges->GetState(restaurant) == kChallengeStarted) {
    // The next dialog is named before the restaurant info opens, so that the level selection is
    // known as its successor.
    if (dialogs)
      dialogs->SetNextDialog(EDialogID::LevelSelect);
    challenges->SetInChallenge(true);
    OpenRestaurantInfo(restaurant);
    return;
  }
  // The remaining states show the dialog prepared in m_pChallengeArg, if there is one.
  if (m_pChallengeArg)
    m_pGameData->GetDispatcher()->Send(int(EUserEventType::ShowDialog), m_pChallengeArg.get());
}

// The release of a held pointer may not arrive after a suspend, so the presses are ended here.
void CRestaurantSelection::OnSuspend()
{
  m_pScroll->DropPressedItem();
  m_pScroll->dragging = m_pScroll->pressed = false;
  // A release far off the buttons lets them go up without counting as a click.
  const Vector2 outside{-99.0f, -99.0f};
  for (SMenuButton& menu : m_menuButtons)
    menu.button->OnPointerUp(outside);
  if (m_pPanel)
    m_pPanel->OnPointerUp(outside);
}

// Shifts what the layout's own scrolling does not carry: spine animations and effects get their
// matrices moved by the offset.
void CRestaurantSelection::MoveScrolledObjects(float offset)
{
  namespace L = Ulmara::Layout;
  HoldPicturesInReach(offset);
  HoldHousesInReach(offset);
  // The static cast demands that m_spines holds nothing but spine objects. The effect list is
  // looser, as its entries are tested with a dynamic cast.
  for (IObject* object : m_spines)
    if (auto* spine = static_cast<L::CSpineAnimObject*>(object); spine->IsVisible() && spine->GetAnimation())
      spine->SetMatrix(ScrolledMatrix(spine->GetMatrix(), offset));
  // Works on a copy, because the effects of the slots and challenge buttons are gathered anew at
  // each call and would pile up in m_effects.
  std::vector<IObject*> effects = m_effects;
  for (const auto& slot : m_slots)
    if (slot && slot->play && slot->play->m_bInputEnabled)
      slot->play->CollectEffects(effects);
  IChallengeManager* challenges = m_pGameData->GetChallengeManager();
  // Only the buttons of the challenge now running add their effects.
  for (auto& [button, restaurant] : m_challengeButtons)
    if (challenges && challenges->IsChallengeActive() && challenges->GetCurrentLocation() == restaurant)
      button->CollectEffects(effects);
  for (IObject* object : effects)
    if (auto* effect = dynamic_cast<L::CEffectObject*>(object); effect && effect->IsVisible() && effect->GetEmitter())
      effect->SetMatrix(ScrolledMatrix(effect->GetMatrix(), offset));
}

void CRestaurantSelection::OnLeave()
{
  Unsubscribe();
  // With the game data gone, just the map's own nodes are freed, as the steps below all go through
  // it.
  if (!g_pGameData) {
    m_ownedNodes.clear();
    return;
  }
  if (Ulmara::CMappedInput* input = Ulmara::GetMappedInput())
    UnbindGameKeys(*input);
  ResetPointerTracking();
  m_scrollDelegate.End(*m_pScroll);
  m_pScroll->Reset();
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager())
    dialogs->CloseAllDialogs(m_iLeaveMode != LeaveExit, false);
  // The map node belongs to the game data and outlives this map, so its renderer list is emptied
  // before the map's own parts are freed.
  m_pGameData->GetMapNode().m_renderers.clear();
  TearDownMap();
  // Only leaving the game ends the backend connections and shuts down sound and application. A
  // change to another map keeps the listener and delegate.
  if (m_iLeaveMode == LeaveExit) {
    if (IServerManager* server = m_pGameData->GetServerManager())
      server->RemoveOnlineListener(m_pOnlineListener.get());
    m_pOnlineListener.reset();
    DropBackendDelegate();
    if (Zarn::g_Engine.running) {
      Zarn::StopSoundSystem();
      Zarn::ReleaseSharedObjects();
      Zarn::ExitApplication();
    }
  }
  if (const SSaveData* save = m_pGameData->GetSaveData())
    UpdateLanguageFontRequests(save->language);
}

// Frees in order of dependence: nodes leave the scene before they die, and lists of plain pointers
// are emptied before the owners of what they point to.
void CRestaurantSelection::TearDownMap()
{
  if (Ulmara::CSceneManager* scene = Scene()) {
    for (const auto& node : m_ownedNodes)
      scene->RemoveNode(node.get());
    if (auto* buttons = dynamic_cast<Ulmara::ISceneNode*>(m_pGameData->GetButtonRenderer()))
      scene->RemoveNode(buttons);
  }
  m_spines.clear();
  m_effects.clear();
  ReleaseHeld();
  m_pPanel.reset();
  m_pShopButton = nullptr;
  m_pLootBoxButton = nullptr;
  // The row holds pointers to the menu buttons, so it goes before m_menuButtons, which owns them
  // and their dialog arguments.
  m_pMenuGroup.reset();
  m_menuButtons.clear();
  m_mapButtons.clear();
  m_comingSoonButtons.clear();
  m_challengeButtons.clear();
  m_ownedButtons.clear();
  m_pChallengeArg.reset();
  m_pLoopDelayer.reset();
  // The slots themselves stay and are only reset.
  for (const auto& slot : m_slots)
    if (slot)
      slot->Reset();
  m_travelButtons.clear();
  m_selectionParts.clear();
  m_pLayoutRenderer.reset();
  m_ownedNodes.clear();
}

} // namespace Ovenfly
