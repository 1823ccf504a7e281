#pragma once
#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulApplicationState.h"
#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/Render/ulRenderNode.h"
#include "Src/Game/ovInteriorUIParts.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovRestaurantUIParts.h"
#include "Src/Game/ovTimeLeft.h"
#include "Src/Game/ovTimeValue.h"

namespace tinyxml2 {
class XMLDocument;
}
namespace Ulmara {
class CAppConfig;
class CEnvController;
class CEventDispatcher;
class CSaveModule;
} // namespace Ulmara

namespace Ovenfly {

struct SSaveData;
struct SLocationSave;
struct STutorialsSaveData;
struct SSaveDataView;
class CIntArrayInfoSaver;
class CXmlFileHold;

// Kinds of the game's screens, as in the script table "AppStates".
enum EAppStateKind : int {
  WelcomeScreen = 1,
  RestaurantSelection = 2,
  GameScreen = 3,
  LocationScreen = 4,
  EnvUpgrades = 5,
  RestaurantSelectionParadise = 6,
  RestaurantSelectionMountains = 7,
  StartScreen = 8,
};

// A stored screen kind, read as the map when out of range.
inline int SelectionKind(int stored)
{
  return stored >= WelcomeScreen && stored <= StartScreen ? stored : RestaurantSelection;
}

inline bool IsMapScreen(int screen)
{
  return screen == RestaurantSelection || screen == RestaurantSelectionParadise ||
         screen == RestaurantSelectionMountains;
}

// Id of an occasion name; 32 for one the game does not know.
int OccasionIdFromName(const std::string& name);

// Index (kind - 1) of a screen name; -1 for an unknown name.
int AppStateKindFromName(const char* name);

// Language id of a short code, compared exactly; 23 when it names none.
int LanguageFromCode(const char* code);
// The id the game uses for a regional variant.
int NormalizeLanguage(int language);
constexpr int kNoLanguage = 23;

// A music pack of a restaurant map: its "MusicDlc" element.
struct SMusicDlc {
  std::string name;
  std::string dlcExtension;
  std::string fileExtension;
};

// One restaurant map, built by the start state from the game configuration.
struct SSelectionMapEntry {
  int stateId = -1;
  std::string name; // also the name its state is registered under
  std::string dlcName; // empty when the map names none
  std::vector<SMusicDlc> musicPacks;
  int kind = 0; // 0 for a name the screen table does not know
  ILoadingScreen* loading = nullptr; // owned
  Ulmara::IApplicationState* state = nullptr; // owned by the application
  int xpLevel = 0;
};
using SAppStateEntry = SSelectionMapEntry;

// A restaurant's requirement record from the game configuration.
struct SLocation {
  uint8_t flag = 0;
  unsigned sceneCounter = 0;
  int third = 1;
  int Nr = 0;
  int RealNr = 0;
  int TVSaveIndex = 0;
  int XPLevel = 0;
  int CostCoins = 0;
  int CostGems = 0;
  int CostOfferCoins = 0;
  int CostOfferGems = 0;
  int access = 2; // 0 open, 1 may be unlocked, 2 locked
  SAppStateEntry* appState = nullptr;
};

// One row of the experience table.
struct SXPLevel {
  unsigned Nr = 0;
  int XP = 0; // needed to rise from level Nr - 1 to Nr
  unsigned BonusCoins = 0;
  unsigned BonusGems = 0;
  // Appended beyond the configured table for a level it does not list.
  bool extrapolated = false;
};

// Cupcake refill upgrade level 1 to 3.
struct SCupcakesRefill {
  int refill = 0;
  int costGems = 0;
};

constexpr int kCupcakeRequestTimes = 10;
// Celebrations still to come, and levels one award can pass: more is damage.
constexpr int64_t kMaxPendingLevelUps = 100;

// A message queued for display.
struct SResultMessage {
  int kind = 0;
  bool inLevel = false;
  bool credit = false;
  bool marked = false;
  int coins = 0;
  int gems = 0;
  int third = 0;
};

// A dialog offered again every period until it opens.
struct STimedDialog {
  float period = 0.0f;
  float elapsed = 0.0f;
  int kind = 0;
};

// The one object that holds the game together for the whole run: it owns the
// game's managers and the current restaurant's data, points at the save
// records and the save module, and hands these out.
class CGameData : public Ulmara::CAppStateConfig, public Ulmara::IEventHandler {
public:
  CGameData(Ulmara::CEventDispatcher* dispatcher, Ulmara::CEnvController* envController,
            Ulmara::CAppConfig* appConfig, SGameParts parts = {});
  ~CGameData() override;
  CGameData(const CGameData&) = delete;
  CGameData& operator=(const CGameData&) = delete;

  void SetParameter(int) override {}
  void OnEvent(const Ulmara::SEvent* event) override;

  // Set-up, in the order the game calls them.
  CIntArrayInfoSaver* SetSaveData(SSaveData* data, STutorialsSaveData* tutorials, Ulmara::CSaveModule* module);
  void CreateManagers();
  void Init();
  // Only while the application is active.
  void ReleaseManagers();

  // Fatal when absent.
  SLocation* GetSLocation(int nr);
  int GetLocationAccess(int nr);
  ISoundLoader* GetSoundLoader();
  IAchievementManager* GetAchievementsMan();
  IOffersManager* GetOffersMan();
  bool OnlinePartsOwned() const { return m_pServerManager && m_pServerManager->OwnsOnlineParts(); }
  // Null when none; GetOffersMan stops the program then.
  IOffersManager* GetOffersManager() const { return m_pOffersManager; }
  // More than 9 of the 100 progress words from word 131 are positive.
  bool HasEnoughProgressForOffers() const;
  // The companion gave no offers: the stored ones are applied again.
  void RecheckOffers();

  // Null when absent.
  SLocationSave* GetCurrentLocationSave();
  SLocationSave* GetLocationSave(int nr);
  Ulmara::IApplicationState* GetCurrentAppState();
  // A restaurant map's state by its kind, or the level, restaurant or
  // interior screen; null when none is registered.
  Ulmara::IApplicationState* GetAppStateOfKind(int kind);
  bool HasAppState(int kind) const;
  SAppStateEntry* GetAppStateEntry(int kind);
  SAppStateEntry* FindAppStateByName(const char* name);
  SAppStateEntry* GetSavedSelectionState();
  IGamePart* GetDialog(int kind);
  CDictionaryList* GetDictionaryList() const { return m_pDictionaryList; }
  SLoadedDictionary* GetMainDictionary() const { return m_pMainDictionary; }
  SLoadedDictionary* GetSecondDictionary() const { return m_pSecondDictionary; }
  // The challenge level while a challenge runs, else the normal one.
  int GetCurrentLevelNr() const;
  int GetPendingCupcakeReward() const;
  bool HasEnoughPositiveSlots();
  void SetLoadingScreen(ILoadingScreen* screen);
  void SelectLoadingScreenForSavedState();

  void AddSLocation(const SLocation& values);
  // Reads the hints and hands every loading screen a copy.
  void LoadHints();

  // Coins, gems and experience.
  void AddCoins(int amount, bool markDirty, bool flag);
  void AddGems(int amount, bool markDirty, bool flag);
  void SpendCoins(unsigned amount, bool markDirty);
  void SpendGems(unsigned amount, bool markDirty);
  bool CanAfford(unsigned coins, unsigned gems);
  void AddXP(int amount, bool markDirty);
  size_t AddPendingLevelUp(int level);
  void RestorePendingLevelUps();
  // After the XP level word was replaced.
  void UpdateLevelThresholds() { FindXPCursors(); }
  // The levels the save counts as gained and not yet shown.
  void QueueGainedLevels() { RestorePendingLevelUps(); }
  const SXPLevel* GetCurrentXPLevel() const { return m_pCurrentXPLevel; }
  const SXPLevel* GetNextXPLevel() const { return m_pNextXPLevel; }
  const std::list<SXPLevel>& GetXPLevels() const { return m_xpLevels; }
  // Credits a reward; restaurant cupcakes go to the heap of an open restaurant.
  void GrantReward(int coins, int gems, int cupcakes, int location, bool force);
  bool IsShortOfCoins() const { return m_bNotEnoughCoins; }
  bool IsShortOfGems() const { return m_bNotEnoughGems; }
  void ClearShortage() { m_bNotEnoughCoins = m_bNotEnoughGems = false; }
  // A purchase attempt that names both shortages at once.
  void SetShortage(bool coins, bool gems)
  {
    m_bNotEnoughCoins = coins;
    m_bNotEnoughGems = gems;
  }

  // The current restaurant's tables of the save record. The appliance and
  // ingredient savers need a bound save module.
  void SaveApparatusStates();
  void UpdateApparatusSaveData(bool markDirty);
  void SaveApparatusBroken(IApparatus* apparatus, bool broken);
  void SaveHeapValue();
  // At level start: breaks again, silently, what the table lists as broken.
  void RestoreBrokenAppliances();
  void SaveIngredientUpgrades(bool markDirty);
  // Answers the dish's save index.
  int MarkDishPrepared(const char* dish);
  // An interior item's timer; the earliest notified end is kept for the
  // notification.
  void SaveTimedItem(const char* name, int key, int value, const STimeValue* start, const STimeValue* end,
                     bool notify);
  void SaveLevelProgressAll();
  // Both flag words of every configured restaurant.
  void InitRestaurantFlags();
  bool IsSpecialOfferMachineAvailable(int location);
  // The reward tables of any record; additions take the first free entry.
  static bool HasSavedIngredient(SSaveData& record, int location, int id);
  static bool HasSavedApparatus(SSaveData& record, int location, int id);
  static void AddSavedIngredient(SSaveData& record, int location, int id, int level);
  static void AddSavedApparatus(SSaveData& record, int location, int id, int level);

  // Levels of the current restaurant. StartLevel answers whether the level
  // file was read and the customers placed.
  bool StartLevel(int level);
  // Counts one use of the level's file and loads it at once; null when it is
  // not registered or does not load.
  tinyxml2::XMLDocument* GetLevelFile(int level);
  void ReleaseLevelFile(int level);
  void LoadLevelFile(int level, tinyxml2::XMLDocument* document);
  // The level counters of the restaurant whose screen is loaded.
  void LoadLocation();
  void SaveCurrentLevel();
  void AdvanceLevel();
  // Results and play counts of levels 1 to 100 (a challenge's after the
  // normal levels); others read 0 and are not written.
  void SetLevelResult(int level, int result);
  int GetLevelResult(int level);
  void IncrementLevelPlayCount();
  void DecrementLevelPlayCount();
  // The current level's play count is 1 or a multiple of 5.
  bool IsBreakdownLevelRun();
  // After a level.
  void ResetLevelState();

  // Return rewards, checked every 2 s.
  void CheckWelcomeBonus();
  void ApplyDailyReward();
  void CheckTwoWeeksReward();
  void ApplyTwoWeeksReward();
  // Marks the welcome for the first active occasion.
  void MarkWelcomeOccasion();
  int GetConsecutiveDays() const { return m_iConsecutiveDays; }
  bool IsWelcomePending() const { return m_bWelcomePending; }

  // Game configuration.
  const SCupcakesRefill& GetCupcakesRefill(int level) const { return m_cupcakesRefill[level - 1]; }
  // Null outside levels 1 to 3.
  SCupcakesRefill* FindCupcakesRefill(int level)
  {
    return level >= 1 && level <= 3 ? &m_cupcakesRefill[level - 1] : nullptr;
  }
  const int* GetCupcakeRequestTimes() const { return m_cupcakeRequestTimes; }
  int GetCupcakeRequestDelay() const { return m_iCupcakeRequestDelay; }

  // Store purchases. Answers whether the store may not complete the
  // transaction yet (false once the packs were granted).
  bool ProcessPurchaseResult(int coinsPack, int gemsPack, int status, const char* message, const char* productId,
                             const char* receipt);
  void GrantPurchase(int coinsPack, int gemsPack, int status);
  bool IsPurchasePending() const { return !m_keptPurchases.empty(); }
  // Granted purchases the store has not been told to complete, because the
  // record holding their grant is not written yet.
  size_t GetUnsavedPurchaseCount() const { return m_unsavedPurchases.size() + m_savingPurchases.size(); }
  // The record on disk holds the transaction's grant (its mark is written
  // with it).
  bool IsPurchaseCredited(const std::string& transactionId) const;
  // A purchase the wallet server finished: its mark is written at once;
  // true once it is on disk. Otherwise a later write completes it.
  bool WritePurchaseCredit(const std::string& transactionId);
  // The live record marks the transaction, written or not.
  bool HoldsPurchaseCredit(const std::string& transactionId) const;

  // The window hidden and shown again.
  void OnEnterBackground();
  void OnEnterForeground();
  void ScheduleNotifications();

  // Occasions: the active ones of the configuration, else the saved map's.
  void UpdateOccasions(bool reload);
  void SetOccasion(const char* name);
  // Null when none is active.
  const char* GetFirstOccasionName() const;
  static std::string GetContentPackName(const char* occasion);
  void RefreshHolidayDialog();

  // Small bookkeeping on the record.
  void ApplyLevelAndVolumes();
  // The saved volumes to the sound effects group and the music player.
  void ApplySoundVolume();
  void ApplyMusicSetting();
  void MarkIncomeReady();
  void RefreshTimedState();
  void UpdateGeneratingCoins(int level);
  void StoreSocialId();
  // The restaurant map runs it once each time it has been entered.
  void OnRestaurantMapEntered();
  void QueueComeBackReward();
  void ResetProgressState();
  int GetLevelXP(int level) const;
  // The experience of the record over what the next level needs; 0 without
  // a next level.
  float GetXPRatio() const;
  // The offers listener's value pair; the second is the offer minutes.
  void SetOfferValues(int first, int second);
  int GetOfferMinutes() const { return m_iOfferMinutes; }

  // The game's enumerations as fields of the scripts' `system` table.
  void RegisterScriptTables();

  // Progress reset and language.
  void RequestProgressReset();
  bool PerformProgressReset();
  int DetectSystemLanguage() const;
  void DetectAndApplyLanguage();
  void AddLanguageCode(const std::string& code) { m_languageCodes.push_back(code); }
  const std::list<std::string>& GetLanguageCodes() const { return m_languageCodes; }

  // Per-frame update, saving and the UI.
  void Update(float dt);
  void AutoSaveTick(float dt);
  void SaveNow();
  // Writes unsaved changes unless a level runs or something holds the save;
  // the autosave calls it.
  bool SaveIfAllowed();
  // The last write of a program that ends: unsaved changes as the autosave
  // writes them, or, in an unfinished level, its level-start copy with the
  // player's settings (SaveThrough), so that the level's unfinished
  // progress is not kept.
  bool SaveBeforeEnd();
  // Balances stay within what the game's signed counts can show.
  static constexpr uint32_t kBalanceLimit = 0x7FFFFFFF;
  // balance + amount, a negative amount adding nothing, at most the limit.
  static uint32_t AddedBalance(uint32_t balance, int64_t amount);
  // A record written before additions saturated may hold a wrapped balance:
  // it is brought down to the limit, with a log line.
  void ClampStoredBalances();
  // Writes the record at once for what must not wait for the autosave (a
  // new wallet account, a paid purchase). An unfinished level is never
  // written: its level-start copy, which such writers change as well, is
  // written in its place, with the settings the player chose in the level.
  // Nothing is written while something holds the save; false then.
  bool SaveThrough();
  // The level screen's level-start copy of the record; null elsewhere.
  SSaveData* GetLevelStartRecord();
  void ProcessResultMessages(float dt);
  STimedDialog* AddTimedDialog(float period, int kind);
  void RemoveTimedDialog(int kind);
  bool HasTimedDialog(int kind) const;
  void SetUIActive(bool active);
  bool IsUIActive() const { return m_bUIActive; }
  // The level screen takes a served customer's money.
  void CollectCustomerCoins(int customerId);
  // The engine's resolution-change callback.
  static void OnResolutionChanged();
  void CheckPauseOnFocusLoss();
  void ShowPendingUnlockDialog();
  void ShowPendingCloudLoaded();

  // Result messages and cloud copies.
  SResultMessage* QueueResultMessage(int kind, int coins, int gems, int third, bool inLevel, bool credit);
  void MirrorResultMessage(SResultMessage& message);
  void ClearResultMessage(const SResultMessage& message);
  void RestoreResultMessages();
  // Replaces the game record (index 0) or the tutorial record (index 1) with a
  // downloaded copy; a copy of any other size is refused and changes nothing.
  bool ApplyCloudSave(const void* copy, size_t size, int index);

  void SetSaveDirty() { m_bSaveDirty = true; }
  bool IsSaveDirty() const { return m_bSaveDirty; }
  void ClearSaveDirty() { m_bSaveDirty = false; }
  bool IsInitialised() const { return m_bInitialised; }
  bool AreManagersCreated() const { return m_bManagersCreated; }
  bool IsAppActive() const { return m_bAppActive; }
  void SetAppActive(bool active) { m_bAppActive = active; }
  bool IsFreshSave() const { return m_bFreshSave; }
  bool IsRateRewardPending() const { return m_bRateReward; }
  void ClearRateRewardPending() { m_bRateReward = false; }
  // A social-network login finished before the helper existed.
  bool IsFacebookLoginPending() const { return m_bFacebookLoginPending; }
  void SetFacebookLoginPending(bool pending) { m_bFacebookLoginPending = pending; }

  SSaveData* GetSaveData() const { return m_pSaveData; }
  STutorialsSaveData* GetTutorialsSaveData() const { return m_pTutorialsSaveData; }
  Ulmara::CSaveModule* GetSaveModule() const { return m_pSaveModule; }
  SSaveDataView* GetSaveView() const { return m_pSaveView; }
  CIntArrayInfoSaver* GetInfoSaver() const { return m_pInfoSaver; }
  Ulmara::CEventDispatcher* GetDispatcher() const { return m_pDispatcher; }
  Ulmara::CEnvController* GetEnvController() const { return m_pEnvController; }
  Ulmara::CAppConfig* GetAppConfig() const { return m_pAppConfig; }

  IServerManager* GetServerManager() const { return m_pServerManager; }
  // Held here until the server manager owns it; null before CreateManagers.
  // The server manager's when it owns the online parts.
  CCurrencyManager* GetCurrencyManager() const
  {
    return m_pCurrencyManager ? m_pCurrencyManager.get()
                              : m_pServerManager ? m_pServerManager->GetCurrencyManager() : nullptr;
  }
  // Made on first use.
  IStore* GetStore();
  ILocationData* GetLocationData() const { return m_pLocationData; }
  ITutorialsManager* GetTutorialsManager() const { return m_pTutorialsManager; }
  IChallengeManager* GetChallengeManager() const { return m_pChallengeManager; }
  ITasksManager* GetTasksManager() const { return m_pTasksManager; }
  ISpecialOfferMachines* GetSpecialOfferMachines() const { return m_pSpecialOfferMachines; }
  IRestaurantLoader* GetRestaurantLoader() const { return m_pRestaurantLoader; }
  IDialogManager* GetDialogManager() const { return m_pDialogManager; }
  IFacebookHelper* GetFacebookHelper() const { return m_pFacebook; }
  IHUD* GetHUD() const { return m_pHUD; }
  INotificationManager* GetNotificationManager() const { return m_pNotificationManager; }
  ILoadingScreen* GetLoadingScreen() const { return m_pLoadingScreen; }
  // The tutorial and dialog shade (a CShadeNode unless a test made another).
  IGamePart* GetScreenShade() const { return m_pScreenShade; }
  // The buttons drawn on top (a CButtonRenderer unless a test made another).
  IGamePart* GetButtonRenderer() const { return m_pButtonRenderer; }
  // What makes the restaurant's and the interior's UI parts; null when none
  // was handed in.
  IRestaurantUIParts* GetRestaurantUI() const { return m_pRestaurantUI.get(); }
  IInteriorUIParts* GetInteriorUI() const { return m_pInteriorUI.get(); }
  // Made by Init.
  CMusicPlayer* GetMusicPlayer() const { return m_pMusicPlayer; }
  // Drawn in the current screen's layers; the screen empties it on leaving.
  Ulmara::CRenderNode& GetMapNode() { return m_mapNode; }

  std::list<SResultMessage>& GetResultMessages() { return m_resultMessages; }
  std::list<SAppStateEntry>& GetAppStateEntries() { return m_appStates; }
  std::list<SLocation>& GetLocations() { return m_locations; }
  // The configured restaurant numbers that have a save block, ascending and
  // each once; they need not run from 1 to the restaurant count.
  std::vector<int> GetLocationNumbers() const;
  std::list<int>& GetPendingLevelUps() { return m_pendingLevelUps; }
  // Names of the active occasions, the first one leading.
  std::list<std::string>& GetOccasions() { return m_occasions; }
  int GetHighestLocationNr() const { return m_iHighestLocation; }

  int m_iCurrentLocation = 0;
  // The countdown of the current offers and its text.
  STimeLeft m_countdown;
  // "hh:mm:ss" of the countdown, rebuilt when it changed.
  const char* GetCountdownText();
  // Cleared at the first suspension of the run.
  bool m_bNoSuspension = true;
  // The level screen's game status as of its last update: 0 while a level
  // runs, 1 paused under a dialog, 2 once its result is recorded.
  int m_iLevelPhase = 0;
  // 0 running, 1 paused while dialogs are open, 2 stopped by the level flow.
  int m_eGameStatus = 0;
  // Tutorials hold the customers' second requests.
  bool m_bCustomersPaused = false;
  int m_iCurrentAppStateKind = StartScreen;
  // A full progress reset waits for the restaurant selection.
  bool m_bProgressResetPending = false;
  // The player asked to leave the game.
  bool m_bExitRequested = false;
  // Set by the level, restaurant and interior screens.
  bool m_bScreenEntered = false;
  // Pending level-ups wait to be shown.
  bool m_bLevelUpPending = false;
  // Auto-saving waits while the hold or either blocker is set.
  bool m_bSaveHold = false;
  bool m_bSaveBlocker[2] = {false, false};
  // Open the ICloudLoaded or ICloudPlaying dialog at the next update.
  bool m_bCloudLoaded = false;
  bool m_bCloudPlaying = false;
  // Offer the holiday dialog or the holiday bonus every 2 s; the dialogs
  // clear them once shown.
  bool m_bHolidayDialog = false;
  bool m_bHolidayBonus = false;
  // 1 or 2 opens the Updates dialog in that mode.
  int m_iUpdatesMode = 0;
  // The wallet's login named a loot-box notification not seen before.
  bool m_bLootBoxNotification = false;
  // A requested UnlockLocation dialog: shown when the screen of that kind is
  // current; the value and number go to that screen.
  int m_iUnlockLocation = -1;
  int m_iUnlockScreenKind = 9;
  float m_fUnlockValue = 0.0f;
  int m_iUnlockNumber = 0;
  bool m_bPausePending = false;
  // Save-record names: the game record's is empty, the tutorial record's "tutorials".
  std::string m_saveDataName;
  std::string m_tutorialsSaveDataName;
  // The dialog the restaurant screen opens on arrival; the level sets it when
  // it is left (14, the menu) or continued from its result (32).
  int m_iLeaveReason = 14;
  // The registered "Game", "Location" and "LocationEnvironment" states.
  Ulmara::IApplicationState* m_pGameState = nullptr;
  Ulmara::IApplicationState* m_pLocationState = nullptr;
  Ulmara::IApplicationState* m_pEnvironmentState = nullptr;
  // 0 normal, 1 only the top dialog hears the pointer, other values ignore it.
  int m_iInputLockMode = 0;
  // Tutorials may hold the interior screen's camera.
  bool m_bInteriorScroll = true;
  // Percent off the interior's coin prices; 0 for none. The interior offer
  // of the companion's offers ("env") gives it.
  int m_iInteriorDiscount = 0;

private:
  // The part its maker makes; null without one.
  template <class T>
  T* Make(const SGameParts::Maker<T>& maker);
  void AddToPlayCount(int delta);
  void ReadLocationRequirements();
  void ReadCupcakeTables();
  void ReadXPLevels();
  // Keeps both experience cursors valid: moves them to level n - 1 and n, or
  // searches them again for the saved level.
  void StepXPCursors(int n);
  void FindXPCursors();
  void Subscribe();
  void ReleaseDictionaries();
  void Post(int id, Ulmara::CEventArgs* args = nullptr);
  void ShowDialog(int dialog);
  // The dialog and connectivity guards of the return rewards.
  bool RewardsWait() const;
  // The current block when the save tables may be written; null otherwise.
  SLocationSave* GetSaveTableBlock(bool needModule);
  void StoreHeapValue(SLocationSave& block);
  // The restaurant's reward ingredient and appliance.
  void UnlockLocationReward(int location);
  IAppStateScreen* GetCurrentScreen();
  bool IsStoreAvailable();
  // A tutorial runs that does not allow interruption.
  bool TutorialBlocks() const;
  bool InRunningLevel() const { return m_iCurrentAppStateKind == GameScreen && m_iLevelPhase == 0; }
  // A level not yet won, lost or left, paused or not: what it earned so far
  // is not the player's yet.
  bool InUnfinishedLevel() const { return m_iCurrentAppStateKind == GameScreen && m_eGameStatus != 2; }
  bool IsDialogOpen(int kind) const;
  void ShowMessage(const SResultMessage& message);
  void RequestContentPack(const char* occasion);
  // Purchase results that came before Init.
  void ProcessPendingPurchase();
  // Tells the store to complete the purchases whose grant is on disk.
  void CompleteSavedPurchases();
  // Marks the transaction in the record and the level-start copy: the write
  // that takes the grant takes the mark.
  void MarkPurchaseCredited(const std::string& transactionId);

  SGameParts m_parts;
  IServerManager* m_pServerManager = nullptr;
  std::unique_ptr<CCurrencyManager> m_pCurrencyManager;
  IFacebookHelper* m_pFacebook = nullptr;
  std::list<SResultMessage> m_resultMessages;
  std::list<std::string> m_languageCodes;
  // The configuration files start-up reads stay parsed until the first
  // initialisation has read them again.
  std::unique_ptr<CXmlFileHold> m_pStartUpHold;
  bool m_bManagersCreated = false;
  struct SKeptPurchase {
    int coins = -1;
    int gems = -1;
    int status = -1;
    // The store's transaction id.
    std::string message;
    std::string product;
    std::string receipt;
  };
  std::vector<SKeptPurchase> m_keptPurchases;
  // Transaction ids: granted, then handed to a save, then completed once
  // that save is written.
  std::vector<std::string> m_unsavedPurchases;
  std::vector<std::string> m_savingPurchases;
  int m_iOfferMinutes = -1;
  IStore* m_pStore = nullptr;
  bool m_bUIActive = true;
  bool m_bSaveCooldown = true;
  std::list<STimedDialog> m_timedDialogs;
  // The 2-second welcome timer, the holiday timers and the 3-second
  // product-listing timer.
  float m_fWelcomeTimer = 0.0f;
  float m_fHolidayTimer = 0.0f;
  float m_fHolidayBonusTimer = 0.0f;
  float m_fListingTimer = 0.0f;
  // Server-points messages wait this long after the cloud dialogs close.
  float m_fServerMessageDelay = 0.0f;
  // End of the offers manager's current offer, for its countdown.
  int m_iOfferCountdownEnd = 0;
  bool m_bAppActive = true;
  bool m_bRateReward = false;
  bool m_bFacebookLoginPending = false;
  bool m_bFreshSave = false;
  int m_iHighestLocation = 0;
  ISpecialOfferMachines* m_pSpecialOfferMachines = nullptr;
  IGamePart* m_pButtonRenderer = nullptr;
  // These outlive the restaurant data, which the destructor deletes.
  std::unique_ptr<IRestaurantUIParts> m_pRestaurantUI;
  std::unique_ptr<IInteriorUIParts> m_pInteriorUI;
  IChallengeManager* m_pChallengeManager = nullptr;
  IDialogManager* m_pDialogManager = nullptr;
  IRestaurantLoader* m_pRestaurantLoader = nullptr;
  ISocialObjectPool* m_pSocialPool = nullptr;
  ILocationData* m_pLocationData = nullptr;
  ITutorialsManager* m_pTutorialsManager = nullptr;
  ITasksManager* m_pTasksManager = nullptr;
  IOffersManager* m_pOffersManager = nullptr;
  CMusicPlayer* m_pMusicPlayer = nullptr;
  Ulmara::CAppConfig* m_pAppConfig;
  INotificationManager* m_pNotificationManager = nullptr;
  Ulmara::CEventDispatcher* m_pDispatcher;
  CDictionaryList* m_pDictionaryList = nullptr;
  SLoadedDictionary* m_pMainDictionary = nullptr; // held in the dictionary list
  SLoadedDictionary* m_pSecondDictionary = nullptr;
  std::list<std::string> m_occasions;
  std::list<int> m_pendingLevelUps;
  std::list<SAppStateEntry> m_appStates;
  std::list<SLocation> m_locations;
  ISoundLoader* m_pSoundLoader = nullptr;
  IAchievementManager* m_pAchievementManager = nullptr;
  Ulmara::CEnvController* m_pEnvController;
  ILoadingScreen* m_pLoadingScreen = nullptr;
  bool m_bInitialised = false;
  bool m_bSaveDirty = false;
  IHUD* m_pHUD = nullptr;
  SSaveData* m_pSaveData = nullptr;
  STutorialsSaveData* m_pTutorialsSaveData = nullptr;
  CIntArrayInfoSaver* m_pInfoSaver = nullptr;
  SSaveDataView* m_pSaveView = nullptr;
  Ulmara::CSaveModule* m_pSaveModule = nullptr;
  IGamePart* m_pScreenShade = nullptr;
  Ulmara::CRenderNode m_mapNode;
  std::list<SXPLevel> m_xpLevels;
  SXPLevel* m_pCurrentXPLevel = nullptr;
  SXPLevel* m_pNextXPLevel = nullptr;
  SCupcakesRefill m_cupcakesRefill[3];
  int m_cupcakeRequestTimes[kCupcakeRequestTimes] = {};
  int m_iCupcakeRequestDelay = 0;
  bool m_bNotEnoughCoins = false;
  bool m_bNotEnoughGems = false;
  int m_iConsecutiveDays = 0;
  bool m_bWelcomePending = false;
  bool m_bWelcomeTested = false;

public:
  // Base of the clock shift.
  uint64_t m_startTickSeconds = 0;
  STimeValue m_startGameTime;
};

// The central object of the run; null before it is made and after it is gone.
inline CGameData* g_pGameData = nullptr;
// Set once a screen other than Start was loaded; it never clears.
inline bool g_bGameScreenLoaded = false;
// Auto-saving: the cooldown timer, and a request to end the cooldown at the
// next frame.
inline float g_fAutoSaveTimer = 0.0f;
inline bool g_bSaveAtOnce = false;
// The auto-pause request: set when the window lost the focus, taken once
// per frame.
inline std::atomic<bool> g_bFocusLost{false};
// Set when a cloud copy was loaded before the game was initialised; Init
// posts ICloudSaveLoaded for it.
inline bool g_bCloudSaveLoaded = false;

} // namespace Ovenfly
