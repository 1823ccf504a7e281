/*
 * Builds the game's parts in stages, answers lookups on them and takes them down again. The
 * constructor makes what the later stages build on, SetSaveData binds the save record,
 * CreateManagers makes the managers and subscribes to events, and Init makes the parts that need
 * those, such as the HUD and the dialogs. Parts come from the makers handed in at construction; a
 * missing maker leaves a null pointer, so code that uses a part tests it first. ReleaseManagers
 * deletes the parts while the object itself lives on, and the destructor can follow it because
 * released pointers are null.
 */
#include "Src/Game/ovGameData.h"

#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Saves/ulSaveModule.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovGameClock.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovXmlFileHold.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "ZarN/BillingImpl.h"
#include "ZarN/ZFatal.h"

#include <cstring>

namespace Ovenfly {
namespace {

// The events the central object handles, subscribed in this order.
constexpr EUserEventType kSubscriptions[] = {EUserEventType::DialogClosed, EUserEventType::OfferOpened,
                                             EUserEventType::OfferTimeEnded, EUserEventType::OffersRefresh,
                                             EUserEventType::AppStateLoaded};

// Takes the pointer by reference so that the member itself is cleared and a second release does
// nothing. The member still holds the old address while the part's destructor runs.
template <class T>
void DeleteAndNull(T*& part)
{
  delete part;
  part = nullptr;
}

} // namespace

template <class T>
T* CGameData::Make(const SGameParts::Maker<T>& maker)
{
  return maker ? maker(*this) : nullptr;
}

CGameData::CGameData(Ulmara::CEventDispatcher* dispatcher, Ulmara::CEnvController* envController,
                     Ulmara::CAppConfig* appConfig, SGameParts parts)
  : m_parts(std::move(parts)), m_pAppConfig(appConfig), m_pDispatcher(dispatcher), m_pEnvController(envController)
{
  // Set before any maker runs, so a part can already reach this object through the global while it
  // is being made. Members assigned further down are still null at that point.
  g_pGameData = this;
  m_pStartUpHold = std::make_unique<CXmlFileHold>();
  m_pRestaurantUI.reset(Make(m_parts.restaurantUI));
  m_pInteriorUI.reset(Make(m_parts.interiorUI));
  m_pDictionaryList = Make(m_parts.dictionaryList);
  m_pMainDictionary = Make(m_parts.mainDictionary);
  m_pSecondDictionary = Make(m_parts.secondDictionary);
  // The list owns the main entry from the start, so it goes with the list.
  if (m_pDictionaryList)
    m_pDictionaryList->AddUnique(m_pMainDictionary);
  m_pScreenShade = Make(m_parts.screenShade);
  m_startGameTime.SetToGameTime();
  m_startTickSeconds = TickSeconds();
  m_pLocationData = Make(m_parts.locationData);
  Ulmara::CApplication::SetResizeHook(&CGameData::OnResolutionChanged);
}

CGameData::~CGameData()
{
  ReleaseDictionaries();
  // Made by the constructor, so it goes with the object even when the
  // managers were never released.
  DeleteAndNull(m_pRestaurantLoader);
  DeleteAndNull(m_pLocationData);
  DeleteAndNull(m_pScreenShade);
  // Only the loading screens are deleted, since the application owns the states. After
  // ReleaseManagers these pointers are null and the loop has nothing to free.
  for (SAppStateEntry& entry : m_appStates)
    delete entry.loading;
  // If another object has taken over the global since, its resize hook and billing handler must
  // stay in place.
  if (g_pGameData == this) {
    g_pGameData = nullptr;
    Ulmara::CApplication::SetResizeHook(nullptr);
    // The billing handler stays; store answers arriving later are dropped.
    Zarn::BillingImpl::CurrentHandler = nullptr;
  }
}

CIntArrayInfoSaver* CGameData::SetSaveData(SSaveData* data, STutorialsSaveData* tutorials, Ulmara::CSaveModule* module)
{
  m_pSaveData = data;
  m_pTutorialsSaveData = tutorials;
  m_pSaveModule = module;
  // The game polls the module's reports itself.
  if (module && module->GetCallback())
    module->GetCallback()->SetSaveListener(nullptr);
  // The view and the saver are both built on the record's address, so a new record needs new ones.
  // Pointers obtained before a repeated call are dangling afterwards. The returned saver stays
  // owned here; the caller must not delete it.
  delete m_pSaveView;
  delete m_pInfoSaver;
  m_pSaveView = new SSaveDataView(data);
  m_pInfoSaver = new CIntArrayInfoSaver(data, true);
  return m_pInfoSaver;
}

void CGameData::CreateManagers()
{
  m_pFacebook = Make(m_parts.facebook);
  m_pOffersManager = Make(m_parts.offers);
  m_pNotificationManager = Make(m_parts.notifications);
  m_pServerManager = Make(m_parts.server);
  ReadLocationRequirements();
  // The wallet's item catalog is sized by the restaurants just read. A
  // server manager that owns the online parts makes it and starts the
  // backend; without one the game data does.
  if (OnlinePartsOwned()) {
    m_pServerManager->Start();
  } else {
    m_pCurrencyManager.reset(Make(m_parts.currency));
    if (RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend())
      backend->Start();
  }
  // Covers the maps registered by now. The cast gives null for an entry without a state and for a
  // state that is no IAppStateScreen, and both are skipped.
  for (SAppStateEntry& entry : m_appStates)
    if (auto* screen = dynamic_cast<IAppStateScreen*>(entry.state))
      screen->BuildRestaurantSlots();
  ReadCupcakeTables();
  m_pSpecialOfferMachines = Make(m_parts.specialOfferMachines);
  UpdateOccasions(true);
  m_pTutorialsManager = Make(m_parts.tutorials);
  m_pRestaurantLoader = Make(m_parts.restaurantLoader);
  if (m_pServerManager)
    m_pServerManager->Start();
  m_bManagersCreated = true;
  if (m_pSaveData)
    for (SResultMessage& message : m_resultMessages)
      if (!message.marked)
        MirrorResultMessage(message);
  ClampStoredBalances();
  RestoreResultMessages();
  // Comes last, so none of the subscribed events can arrive while the managers above are still
  // being made.
  Subscribe();
}

void CGameData::Subscribe()
{
  if (!m_pDispatcher)
    return;
  for (EUserEventType id : kSubscriptions)
    m_pDispatcher->AddHandler(this, int(id));
}

void CGameData::AddSLocation(const SLocation& values)
{
  // The list keeps its own copy, and its elements do not move, so pointers handed out by
  // GetSLocation survive later additions. Duplicate numbers are not refused; lookups then find the
  // first one.
  SLocation& location = m_locations.emplace_back(values);
  // The run-time fields are reset whatever the caller passed in.
  location.flag = 0;
  location.sceneCounter = 0;
  location.third = 1;
  location.access = 0;
  // Restaurant 1 stays open whatever is stored. For the others a stored 0 or 1 is taken as it is
  // and any other value is read as locked: a stored 5 gives 2. Without a record or a block the
  // access remains 0.
  if (location.Nr != 1 && m_pSaveData)
    if (const SLocationSave* block = GetLocationSave(location.Nr))
      location.access = block->access == 0 ? 0 : block->access == 1 ? 1 : 2;
  // Keeps the largest number, not the count: restaurants 1, 2 and 7 give 7, in whatever order they
  // are added.
  if (location.Nr > m_iHighestLocation)
    m_iHighestLocation = location.Nr;
}

void CGameData::Init()
{
  // The guarded part runs once per object. ReleaseManagers leaves the flag set, so a later call
  // does not make these parts again; the steps below the block run on every call.
  if (!m_bInitialised) {
    ReadXPLevels();
    if (m_pTutorialsManager && m_pDispatcher)
      m_pDispatcher->AddGlobalHandler(m_pTutorialsManager);
    if (m_pTutorialsManager)
      m_pTutorialsManager->LoadConfig();
    m_pMusicPlayer = Make(m_parts.musicPlayer);
    m_pSocialPool = Make(m_parts.socialPool);
    m_pChallengeManager = Make(m_parts.challenges);
    m_pDialogManager = Make(m_parts.dialogs);
    m_pHUD = Make(m_parts.hud);
    // The restaurant data was made in the constructor, long before there was a HUD, so it gets the
    // pointer here.
    if (m_pLocationData)
      m_pLocationData->SetHUD(m_pHUD);
    // The tasks maker takes the task list dialog as a second argument. The dialog manager must
    // therefore exist already, and Make, which passes only this object, cannot be used.
    IGamePart* taskList = m_pDialogManager ? m_pDialogManager->GetTaskListDialog() : nullptr;
    m_pTasksManager = m_parts.tasks ? m_parts.tasks(*this, taskList) : nullptr;
    m_pAchievementManager = Make(m_parts.achievements);
    m_pSoundLoader = Make(m_parts.soundLoader);
    m_pButtonRenderer = Make(m_parts.buttonRenderer);
    if (m_pTutorialsManager)
      m_pTutorialsManager->CreateInteractiveHelp();
    RegisterScriptTables();
    RestorePendingLevelUps();
    if (m_pSaveData)
      m_bRateReward = m_pSaveData->ratingRewardPending != 0;
    if (m_pFacebook)
      m_pFacebook->Refresh();
    m_bFreshSave = m_pSaveData && m_pSaveData->resetMarker == 0;
    // Once for the process: it outlives this object.
    static bool billingStarted = false;
    // The flag is set only when a starter was really called, so an object without one leaves the
    // start to a later object.
    if (!billingStarted && m_parts.startBillingHandler) {
      m_parts.startBillingHandler();
      billingStarted = true;
    }
    m_bInitialised = true;
    m_pStartUpHold.reset();
  }
  // The pop-up is built from its layout once that is loaded: the map holds
  // it only after its first initialisation, and initialises again when its
  // scene is built.
  if (m_pNotificationManager && !m_pNotificationManager->IsBuilt())
    m_pNotificationManager->Build(FindResource("Notification"));
  InitRestaurantFlags();
  // Stands outside the guard, so a cloud copy loaded after the first initialisation is announced
  // by the next call. The flag is cleared even without a dispatcher; the event is then dropped,
  // not kept.
  if (g_bCloudSaveLoaded) {
    if (m_pDispatcher)
      m_pDispatcher->Send(int(EUserEventType::ICloudSaveLoaded));
    g_bCloudSaveLoaded = false;
  }
}

void CGameData::ReleaseManagers()
{
  if (!m_bAppActive)
    return;
  for (SAppStateEntry& entry : m_appStates) {
    if (auto* screen = dynamic_cast<IAppStateScreen*>(entry.state))
      screen->FreeRestaurantSlots();
    // The application owns the state, so the pointer is only forgotten. The entry stays in the
    // list with its kind.
    entry.state = nullptr;
    // The selected loading screen is a second pointer to an entry's screen. It has to be cleared
    // before the delete, because SetLoadingScreen calls into the old screen.
    if (m_pLoadingScreen == entry.loading)
      m_pLoadingScreen = nullptr;
    DeleteAndNull(entry.loading);
    entry.name.clear();
    entry.dlcName.clear();
    entry.musicPacks.clear();
  }
  if (m_pRestaurantLoader)
    m_pRestaurantLoader->ResetFlags();
  if (m_pLocationData)
    m_pLocationData->ResetLevelState();
  if (m_pTutorialsManager) {
    if (m_pTutorialsManager->HasUnfinishedTutorial())
      m_pTutorialsManager->StopTutorial();
    m_pTutorialsManager->UnloadScripts();
  }
  if (m_pDialogManager)
    m_pDialogManager->DestroyAllDialogs();
  if (m_pSocialPool)
    m_pSocialPool->Clear();
  // The dispatcher is not owned here and lives on, so both handlers are taken out before the
  // tutorials manager is deleted.
  if (m_pDispatcher) {
    m_pDispatcher->RemoveHandler(this);
    if (m_pTutorialsManager)
      m_pDispatcher->RemoveHandler(m_pTutorialsManager);
  }
  if (Ulmara::CResourceManager* resources = Ulmara::CResourceManager::GetInstance())
    for (const char* name : {"LoadingScreen", "LoadingScreenParadise", "LoadingScreenMountains"})
      if (Ulmara::CResourceBase* resource = resources->FindResource(name))
        Ulmara::CResourceManager::Release(resource, true);

  DeleteAndNull(m_pHUD);
  DeleteAndNull(m_pOffersManager);
  DeleteAndNull(m_pSpecialOfferMachines);
  DeleteAndNull(m_pButtonRenderer);
  DeleteAndNull(m_pMusicPlayer);
  DeleteAndNull(m_pTasksManager);
  DeleteAndNull(m_pTutorialsManager);
  DeleteAndNull(m_pLocationData);
  DeleteAndNull(m_pSoundLoader);
  DeleteAndNull(m_pAchievementManager);
  DeleteAndNull(m_pChallengeManager);
  DeleteAndNull(m_pDialogManager);
  DeleteAndNull(m_pSocialPool);
  DeleteAndNull(m_pRestaurantLoader);
  DeleteAndNull(m_pInfoSaver);
  DeleteAndNull(m_pSaveView);
  DeleteAndNull(m_pNotificationManager);
  ReleaseDictionaries();
  DeleteAndNull(m_pScreenShade);
  DeleteAndNull(m_pFacebook);
  // While the wallet manager still holds the wrapper's listener.
  if (RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend(); backend && !OnlinePartsOwned())
    backend->Clear();
  // OnlinePartsOwned asks this manager, so the backend test has to come first. After the delete it
  // would answer false even where the server manager had owned the online parts.
  DeleteAndNull(m_pServerManager);
  m_pCurrencyManager.reset();
  DeleteAndNull(m_pStore);
}

void CGameData::ReleaseDictionaries()
{
  // The main entry goes with the list unless it was taken out of it.
  if (!m_pDictionaryList || !m_pDictionaryList->Contains(m_pMainDictionary))
    delete m_pMainDictionary;
  // The membership test above needs the list alive, so the list goes after it. By now the main
  // entry has been freed one way or the other and its pointer is only cleared. A second run, from
  // the destructor, finds nulls and does nothing.
  DeleteAndNull(m_pDictionaryList);
  m_pMainDictionary = nullptr;
  DeleteAndNull(m_pSecondDictionary);
}

// Callers need no null test: an unknown number ends in the fatal error. The pointer leads into the
// list itself, so changes made through it are kept.
SLocation* CGameData::GetSLocation(int nr)
{
  for (SLocation& location : m_locations)
    if (location.Nr == nr)
      return &location;
  ZARN_FATAL("GetSLocation(int iNr), iNr = %d, not found.", nr);
}

int CGameData::GetLocationAccess(int nr)
{
  for (const SLocation& location : m_locations)
    if (location.Nr == nr)
      return location.access;
  ZARN_FATAL("GetLocationAccess(int iNr), iNr = %d, not found.", nr);
}

// Usable only between Init, which makes the loader, and ReleaseManagers; a call outside that span
// is fatal.
ISoundLoader* CGameData::GetSoundLoader()
{
  if (!m_pSoundLoader)
    ZARN_FATAL("GetSoundLoader(): return NULL");
  return m_pSoundLoader;
}

IAchievementManager* CGameData::GetAchievementsMan()
{
  if (!m_pAchievementManager)
    ZARN_FATAL("GetAchievementsMan(): return NULL");
  return m_pAchievementManager;
}

IOffersManager* CGameData::GetOffersMan()
{
  if (!m_pOffersManager)
    ZARN_FATAL("GetOffersMan(): return NULL");
  return m_pOffersManager;
}

SLocationSave* CGameData::GetCurrentLocationSave()
{
  // A restaurant number of 0, the initial value, means that none is current.
  return m_pSaveData && m_iCurrentLocation > 0 ? GetLocationSave(m_iCurrentLocation) : nullptr;
}

SLocationSave* CGameData::GetLocationSave(int nr) { return m_pSaveData ? m_pSaveData->Location(nr) : nullptr; }

Ulmara::IApplicationState* CGameData::GetCurrentAppState() { return GetAppStateOfKind(m_iCurrentAppStateKind); }

Ulmara::IApplicationState* CGameData::GetAppStateOfKind(int kind)
{
  // A registered entry decides the answer even when its state is null, as after ReleaseManagers.
  // The three fixed screens are tried only for a kind without an entry.
  if (SAppStateEntry* entry = GetAppStateEntry(kind))
    return entry->state;
  switch (kind) {
  case GameScreen: return m_pGameState;
  case LocationScreen: return m_pLocationState;
  case EnvUpgrades: return m_pEnvironmentState;
  default: return nullptr;
  }
}

// Tells whether an entry is registered, not whether its state exists: after ReleaseManagers it can
// be true while GetAppStateOfKind gives null.
bool CGameData::HasAppState(int kind) const
{
  for (const SAppStateEntry& entry : m_appStates)
    if (entry.kind == kind)
      return true;
  return false;
}

SAppStateEntry* CGameData::GetAppStateEntry(int kind)
{
  for (SAppStateEntry& entry : m_appStates)
    if (entry.kind == kind)
      return &entry;
  return nullptr;
}

// The name lookup gives kind - 1, so one is added: index 5 becomes kind 6,
// RestaurantSelectionParadise.
SAppStateEntry* CGameData::FindAppStateByName(const char* name) { return GetAppStateEntry(AppStateKindFromName(name) + 1); }

SAppStateEntry* CGameData::GetSavedSelectionState()
{
  // Without a view the 0 is out of range and SelectionKind turns it into RestaurantSelection, as
  // it does a stored 9. A stored 3 is in range and passes, so the result is null if no entry has
  // that kind.
  return GetAppStateEntry(SelectionKind(m_pSaveView ? m_pSaveView->SelectionState() : 0));
}

IGamePart* CGameData::GetDialog(int kind) { return m_pDialogManager ? m_pDialogManager->FindDialog(kind) : nullptr; }

int CGameData::GetCurrentLevelNr() const
{
  if (!m_pLocationData)
    return 0;
  // The challenge manager is made only in Init; until then the normal level number is used.
  const bool challenge = m_pChallengeManager && m_pChallengeManager->IsChallengeActive();
  return challenge ? m_pLocationData->GetChallengeLevelNr() : m_pLocationData->GetLevelNr();
}

int CGameData::GetPendingCupcakeReward() const
{
  return m_pInfoSaver ? m_pInfoSaver->CupcakeRewardGroup().Get(0) : 0;
}

bool CGameData::HasEnoughPositiveSlots()
{
  if (!m_pSaveData)
    return false;
  int positive = 0;
  // Both ends count, which makes 100 words, and each comparison adds 0 or 1. Nine positive words
  // are not enough, ten are. Word's result is dereferenced untested, so the whole range must lie
  // within the record.
  for (int n = 131; n <= 230; ++n)
    positive += *m_pSaveData->Word(n) > 0;
  return positive > 9;
}

void CGameData::SetLoadingScreen(ILoadingScreen* screen)
{
  // Selecting the screen that is already set leaves it showing. Passing null hides the old screen
  // and selects none.
  if (m_pLoadingScreen && m_pLoadingScreen != screen && m_pLoadingScreen->IsShown())
    m_pLoadingScreen->Hide();
  m_pLoadingScreen = screen;
}

void CGameData::SelectLoadingScreenForSavedState()
{
  SAppStateEntry* entry = GetSavedSelectionState();
  SetLoadingScreen(entry ? entry->loading : nullptr);
}

const char* CGameData::GetCountdownText()
{
  // The text is rebuilt only when the flag is set, so code that changes the time must set it or
  // the old text stays. 1 hour, 5 minutes and 9 seconds give "01:05:09"; two digits are a minimum,
  // so 120 hours print as "120". The returned pointer holds only until the next rebuild.
  if (m_countdown.changed) {
    m_countdown.text = Ulmara::CString::Format("%02d:%02d:%02d", m_countdown.hours, m_countdown.minutes,
                                               m_countdown.seconds);
    m_countdown.changed = false;
  }
  return m_countdown.text.c_str();
}

} // namespace Ovenfly
