/*
 * Answers every call on the manager interfaces with a fixed value or an empty body, so that code
 * under test can run beside managers it does not care about. The classes add no fields of their
 * own: a setter drops its argument, and the matching getter does not follow it. Control enters a
 * method and returns at once, save in the loading screen, where two methods go through others that
 * a fake may override. No order of calls is needed. Each method is marked override, so a changed
 * signature in an interface stops the build here.
 */
#pragma once
// Parts that do nothing, one for each interface the central object uses of its
// managers: a test's fake derives from one and states only what it fakes.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Src/Game/ovManagers.h"

namespace Ovenfly {

// A server that is never ready, never online and has nothing pending. Start() and Update() do not
// change that, so a test that waits in a loop for IsReady() needs a fake that overrides it.
class NullServerManager : public IServerManager {
public:
  bool IsWalletStarting() const override { return false; }
  // The listener is not kept, so it hears nothing through this object; a test that needs online
  // events calls the listener itself or overrides this.
  void AddOnlineListener(IOnlineListener* /*listener*/) override {}
  void RemoveOnlineListener(IOnlineListener* /*listener*/) override {}
  void Start() override {}
  bool OwnsOnlineParts() const override { return false; }
  // Null, so code that goes through the currency manager needs a null check or a fake that returns
  // one.
  CCurrencyManager* GetCurrencyManager() const override { return nullptr; }
  bool IsWalletLoggedIn() const override { return false; }
  // Time stands at 0 however often Update() runs; a test of a countdown overrides this and moves
  // the value by hand.
  int64_t GetServerTime() const override { return 0; }
  void OnCloudSaveApplied() override {}
  bool IsReady() const override { return false; }
  bool IsSecondReady() const override { return false; }
  int64_t GetCompanionTime() const override { return 0; }
  bool IsWalletReady() const override { return false; }
  bool IsWalletDialogOnTop() const override { return false; }
  bool IsWalletWaitingForConnection() const override { return false; }
  bool HasPendingCommand(const char* /*command*/) const override { return false; }
  void RequestDaily() override {}
  void RequestTwoWeeks() override {}
  std::string GetExtra(const char* /*command*/, const char* /*key*/) const override { return {}; }
  void ClearExtra(const char* /*command*/) override {}
  bool IsWalletOnline() const override { return false; }
  // The delegate is neither called nor stored, so a caller that waits for an answer gets none, and
  // no extra reference keeps the delegate alive.
  void SendGeneratingCoins(int /*location*/, int /*coins*/, const std::shared_ptr<IRequestDelegate>& /*delegate*/) override {}
  void QueueGetRequest() override {}
  void AddPendingAmounts(int /*coins*/, int /*gems*/) override {}
  void SendPurchaseItem(int /*location*/, const char* /*type*/, const char* /*name*/, int /*progress*/) override {}
  const SLocationReward* GetLocationReward(int /*location*/) const override { return nullptr; }
  std::vector<SInteriorItemName> GetInteriorItems(int /*location*/) const override { return {}; }
  void OnPause() override {}
  void OnResume() override {}
  bool IsRunning() const override { return false; }
  void Update(float /*dt*/) override {}
  void ReportPurchase(int /*productCode*/, int /*amount*/) override {}
  void SetLanguage(int /*language*/) override {}
  void SetSocialIdStored() override {}
  // The content pack answers agree with each other: DownloadContentPack() gives false, and
  // afterwards no pack is downloading, ready or present. No caller sees a download that starts and
  // never ends.
  bool CanDownloadContentPack(const char* /*pack*/) const override { return false; }
  bool IsDownloadingContentPack(const char* /*pack*/) const override { return false; }
  bool IsDownloadingAnyContentPack() const override { return false; }
  bool IsContentPackReady(const char* /*pack*/) const override { return false; }
  bool DownloadContentPack(const char* /*pack*/) override { return false; }
  bool ContentPackExists(const char* /*pack*/) const override { return false; }
  void MountContentPack(const char* /*pack*/) override {}
  bool IsCloudSaveBusy() const override { return false; }
  // No balance is held, so adding 50 coins and then reducing by 80 cannot go below zero.
  void ReducePendingAmounts(int /*coins*/, int /*gems*/) override {}
  void OnResultMessageShown() override {}
  void ResetWallet() override {}
  bool RetryFailedProductListings() override { return false; }
  int GetLocationOfferId() const override { return 0; }
  void SetCurrentSale(int /*location*/) override {}
  // The id is dropped: after SetLocationOfferId(7), GetLocationOfferId() still gives 0. A test
  // that reads it back overrides both.
  void SetLocationOfferId(int /*id*/) override {}
  int GetLastOffersVersion() const override { return 0; }
  std::string GetShopValue() const override { return {}; }
};

// A shop that is not available. RequestProductListing() queues nothing, so PumpResults() has
// nothing to deliver, whichever is called first.
class NullStore : public IStore {
public:
  bool IsAvailable() const override { return false; }
  void RequestProductListing() override {}
  void PumpResults() override {}
};

// No offer exists here, pending, open or on sale, and opening one does not change the answers:
// OpenSale(3) followed by IsSaleRunning(3) gives false.
class NullOffersManager : public IOffersManager {
public:
  bool HasLocationOffer() const override { return false; }
  bool HasPendingOffer() const override { return false; }
  void Refresh() override {}
  bool IsHoliday() const override { return false; }
  void Update(float /*dt*/) override {}
  // A fake that reports an offer should override this too, or its offer comes with an end of 0.
  int GetCurrentOfferEnd() const override { return 0; }
  void UpdateOfferNotifications(const char* /*text*/) override {}
  bool HasOpenOffer() const override { return false; }
  bool IsSaleRunning(int /*location*/) const override { return false; }
  bool HasBonusOffer() const override { return false; }
  bool HasDiscountOffer() const override { return false; }
  int GetOffersBadge() const override { return 0; }
  void CloseAllOffers() override {}
  void OpenSale(int /*location*/) override {}
};

// IsBuilt() stays false even after Build(), so code that builds on demand calls Build() again each
// time it checks.
class NullNotificationManager : public INotificationManager {
public:
  bool IsBuilt() const override { return false; }
  void Build(Ulmara::CResourceBase* /*layout*/) override {}
  void Clear() override {}
  void Update(float /*dt*/) override {}
  void Render() override {}
  bool HitTest(const Ulmara::Vector2& /*point*/) override { return false; }
  void SetHUDOffset(float /*offset*/) override {}
  void RemoveOfferNotifications() override {}
  void NotifyLootBoxUnlocked() override {}
  void LeaveOneSecondMore() override {}
};

// Loading, stopping and restarting leave the queries as they were: all bool answers are false, so
// nothing is reported as running, paused, blocking or unfinished.
class NullTutorialsManager : public ITutorialsManager {
public:
  void LoadConfig() override {}
  void CreateInteractiveHelp() override {}
  void LoadAllTutorials(bool /*force*/) override {}
  void LoadGeneralTutorials() override {}
  void LoadLocationTutorials() override {}
  void LoadLevelTutorials() override {}
  bool HasUnfinishedTutorial() const override { return false; }
  bool IsTutorialRunning() const override { return false; }
  bool IsPaused() const override { return false; }
  void ClearPaused() override {}
  void StopTutorial() override {}
  void UnloadScripts() override {}
  void SyncCompletedTutorials() override {}
  bool IsInstantShade() const override { return false; }
  bool IsShadeSuppressed() const override { return false; }
  void Update(float /*dt*/) override {}
  bool IsBlocking() const override { return false; }
  void RestartScreenTutorials() override {}
  void OnLevelFinished() override {}
  void ForceEnd() override {}
  bool OnPointerDown(const Ulmara::Vector2& /*point*/) override { return false; }
  void OnPointerUp(const Ulmara::Vector2& /*point*/) override {}
  bool IsBoxModalShown() const override { return false; }
  // There is no node to attach or draw, so a caller has to test the pointer before using it.
  Ulmara::ISceneNode* GetTutorialNode() override { return nullptr; }
  void AddAnimationNodes(const char* /*layer*/) override {}
  void OnEvent(const Ulmara::SEvent*) override {}
};

// No challenge is active, shown or in its period. SetInChallenge(true) leaves IsChallengeActive()
// false, and SetShowChallenge(true) leaves IsShowChallenge() false.
class NullChallengeManager : public IChallengeManager {
public:
  void Refresh() override {}
  void SelectLocation(int /*location*/) override {}
  bool AreAllLevelsPlayed(int /*location*/) const override { return false; }
  int GetState(int /*location*/) const override { return 0; }
  int GetCurrentLocation() const override { return 0; }
  void SetInChallenge(bool /*in*/) override {}
  bool IsChallengeActive() const override { return false; }
  // This is 1 while GetLevelCount() is 0, so the next number already lies beyond the count. A test
  // that picks levels by it overrides both together.
  int GetNextLevelNumber() const override { return 1; }
  void Update(float /*dt*/) override {}
  void UpdateState() override {}
  double GetNotificationDelay() const override { return 0.0; }
  bool IsShowChallenge() const override { return false; }
  void SetShowChallenge(bool /*show*/) override {}
  void MarkEndedWhileShown() override {}
  // End and current time are both 0, so end minus current is 0. A fake that overrides only the
  // end, say with 600, gets 600 left for good, because the current time stays at 0.
  int64_t GetEndTime() const override { return 0; }
  int64_t GetCurrentTime() const override { return 0; }
  int GetLevelCount() const override { return 0; }
  int GetRewardCoins() const override { return 0; }
  int GetRewardGems() const override { return 0; }
  bool IsPeriodActive() const override { return false; }
  void RequestRefresh() override {}
};

// Every report about customers, dishes and apparatus is dropped, so the completed and claimed
// counts stay 0 whatever happens in a level. No method here calls another, so a fake can record
// one event by overriding just that method.
class NullTasksManager : public ITasksManager {
public:
  void Update(float /*dt*/) override {}
  void SetLastCustomerPhase(bool /*on*/) override {}
  void LoadTasks(int /*location*/) override {}
  void RecountRestaurantStats() override {}
  void Refresh() override {}
  void OnTableMoneyTaken(int /*table*/) override {}
  void OnDishServed(const char* /*dish*/, const CItemData* /*served*/) override {}
  void OnCustomerServed(const STaskCustomer& /*customer*/) override {}
  void OnCustomerLeft(int /*order*/) override {}
  void OnCustomerEntered(int /*order*/) override {}
  void OnCustomerMood(int /*mood*/) override {}
  void OnSecondRequestMissed() override {}
  void SaveProgress() override {}
  void OnFreeCurrency(int /*currency*/, int /*amount*/) override {}
  int GetCompletedCount() const override { return 0; }
  int GetClaimedCount() const override { return 0; }
  void CountRepair(IApparatus* /*apparatus*/) override {}
  void OnTipMissed() override {}
  void OnBonusChanged(float /*value*/, int /*kind*/) override {}
  // The item pointer is not read here, so it may be null.
  void OnItemUpgraded(const char* /*item*/, int /*level*/, int /*coins*/, int /*gems*/, int /*experience*/,
                      CEnvironmentItem* /*environmentItem*/) override
  {
  }
  void ResetLevel() override {}
  void MarkReplayTasks() override {}
  void MarkCustomerLost() override {}
  void EvaluateLevel() override {}
  void CloseLevel() override {}
  void UpdateHudTaskCount() override {}
  void ResetTakeMoneyOrder() override {}
  void OnApparatusUsed(const char* /*apparatus*/) override {}
  void MarkPlaceUsed(int /*place*/) override {}
  void OnDishMade(const char* /*dish*/, COutputItem* /*item*/) override {}
  void CheckIcePortionsAtOnce(int /*count*/) override {}
  void OnBalloonLost() override {}
  void OnFoodWarmerItemPlaced(IItemNode* /*place*/) override {}
  void OnFoodWarmerItemTaken(IItemNode* /*place*/) override {}
};

// No dialog ever opens: after ShowDialog(4, false, 0), IsDialogOpen(4) and HasOpenDialogs() are
// still false. A fake that tracks an open dialog has to override IsDialogOpen(), IsTopDialog(),
// GetTopDialogKind() and HasOpenDialogs() together, or they contradict each other.
class NullDialogManager : public IDialogManager {
public:
  void DestroyAllDialogs() override {}
  void AddToResultScreens(int /*amount*/) override {}
  IGamePart* GetTaskListDialog() override { return nullptr; }
  IGamePart* FindDialog(int /*kind*/) override { return nullptr; }
  void ResetSlotMachineDialog() override {}
  bool IsDialogOpen(int /*kind*/) const override { return false; }
  bool IsTopDialog(int /*kind*/) const override { return false; }
  // With -1 rather than 0 this agrees with IsTopDialog(), which denies kind 0 like every other
  // kind.
  int GetTopDialogKind() const override { return -1; }
  void TryShowHolidayDailyBonus() override {}
  bool HasOpenDialogs() const override { return false; }
  void ShowDialog(int /*kind*/, bool /*overlay*/, int /*info*/) override {}
  void CloseTopDialog() override {}
  bool CloseDialog(int /*kind*/, bool /*process*/) override { return false; }
  void CloseAllDialogs(bool /*release*/, bool /*process*/) override {}
  void Update() override {}
  void SuspendTopDialog() override {}
  void ResumeTopDialog() override {}
  bool SuspendBlur() override { return false; }
  void EndSliderDrag() override {}
  void RegisterButtonTables() override {}
  void ResetProgressFlags() override {}
  bool TryOpen(int /*kind*/) override { return false; }
  void OnTimerEnded(int /*kind*/) override {}
  void SetButtonsActive(bool /*active*/) override {}
  void ShowUpdates(int /*mode*/) override {}
  void RefreshHolidayOccasion(const char* /*occasion*/) override {}
  void SetHolidayText(const char* /*occasion*/) override {}
  void TryOpenHoliday() override {}
  void SetUnlockLocation(int /*location*/) override {}
  // Stays -1 even after SetUnlockLocation(2), whereas GetRestaurantInfoLocation() answers 0; a
  // test that compares locations cannot treat the two defaults alike.
  int GetUnlockLocation() const override { return -1; }
  void SetRestaurantInfoLocation(int /*location*/) override {}
  int GetRestaurantInfoLocation() const override { return 0; }
  void ShowComingSoon(bool /*forMap*/) override {}
  void SetUnlockMapName(const char* /*name*/) override {}
  void RefreshMerchandise() override {}
  void RunOfferPopupFlow() override {}
  void SetNextDialog(int /*kind*/) override {}
  bool MarkResolutionChanged() override { return false; }
  void RefreshLevelDialogs() override {}
  void OnTopDialogPointerMove(const Ulmara::Vector2& /*point*/) override {}
  bool OnTopDialogPointerDown(const Ulmara::Vector2& /*point*/) override { return false; }
  bool OnTopDialogPointerUp(const Ulmara::Vector2& /*point*/) override { return false; }
  bool GoBack() override { return false; }
  // Current and target fade are both 0, and SetShadeTargetFade() does not move them, so code that
  // waits for the fade to reach its target goes on at once.
  float GetShadeFade() const override { return 0.0f; }
  float GetShadeTargetFade() const override { return 0.0f; }
  void SetShadeTargetFade(float /*fade*/) override {}
};

// There are no rows, so names are not looked up, and an unknown or repeated name makes no
// difference.
class NullKitchenUpgradesDialog : public IKitchenUpgradesDialog {
public:
  void RemoveRow(const char* /*name*/) override {}
  void RefreshRows() override {}
  void SelectRow(const char* /*name*/) override {}
  void SetRowToSelect(const char* /*name*/) override {}
};

// Balances, counters and texts are not held: to see what was shown, a fake overrides the setter
// and records its argument. Pointer presses and releases answer false for every point.
class NullHUD : public IHUD {
public:
  void RefreshBalances() override {}
  void SetCoins(uint32_t /*coins*/) override {}
  void SetGems(uint32_t /*gems*/) override {}
  void RefreshXPBar() override {}
  void SetXPLevel(int /*level*/, int /*target*/) override {}
  void SetXPText(int /*xp*/) override {}
  void SetTaskCount(uint32_t /*count*/) override {}
  // Starts at 1, not 0, and stays there after SetXPLevel(5, 100).
  int GetLevel() const override { return 1; }
  void RefreshForTopDialog() override {}
  float GetDialogOffset() const override { return 0.0f; }
  bool MovedThisUpdate() const override { return false; }
  void SetButtonActive(bool /*active*/, unsigned /*selector*/) override {}
  void SetScriptText(const char* /*text*/) override {}
  void PlayEarnEffects(bool /*coins*/, bool /*gems*/) override {}
  void SelectOccasionEffect() override {}
  void OnTableCoinsCollected() override {}
  void SetCustomersRemaining(int /*count*/) override {}
  // Code that divides by the duration needs a fake that returns more than 0.
  float GetLevelTimerDuration() const override { return 0.0f; }
  void SetLevelTimerSpeed(float /*speed*/) override {}
  void StopXPBarEffect() override {}
  void RestartXPEffect() override {}
  bool OnPointerDown(const Ulmara::Vector2& /*point*/) override { return false; }
  bool OnPointerUp(const Ulmara::Vector2& /*point*/) override { return false; }
  void OnPointerMove(const Ulmara::Vector2& /*point*/) override {}
  void QueueCoinTotal(uint32_t /*total*/) override {}
  // QueueCoinTotal() starts no counting, so this is false right after it and a wait for the count
  // to end is over at once.
  bool IsCountingCoins() const override { return false; }
  bool IsCountingExperience() const override { return false; }
};

// Progress is not counted, so the claimed and unclaimed totals stay 0 even after
// CompleteAchievement().
class NullAchievementManager : public IAchievementManager {
public:
  void AddProgress(int /*achievement*/, uint32_t /*amount*/) override {}
  void SaveCounters() override {}
  void OnGemsSpent(uint32_t /*amount*/) override {}
  void OnCasinoCoinsSpent(uint32_t /*amount*/) override {}
  void OnCasinoSpin(bool /*won*/, bool /*coinPrize*/, int /*amount*/) override {}
  void RecheckFromSave() override {}
  void OnUpgradeBought(int /*coins*/, int /*experience*/) override {}
  void OnInteriorItemBought(const char* /*name*/, int /*level*/) override {}
  void OnSuspend() override {}
  void OnResume() override {}
  void UpdatePlayTime(float /*dt*/) override {}
  void ResetFromSave() override {}
  void OnGameEvent(int /*kind*/) override {}
  void OnMainDishMade() override {}
  int GetBurnedItemMinutes() const override { return 0; }
  // True, unlike the other queries of this kind, and so already in the state that
  // SetBurnedItemDone() asks for. A test of the progress towards it overrides this to start from
  // false.
  bool IsBurnedItemDone() const override { return true; }
  void SetBurnedItemDone() override {}
  void CompleteAchievement(int /*achievement*/) override {}
  void OnCustomerServed(int /*kind*/) override {}
  void OnDrinkSold() override {}
  void OnLevelResult(int /*result*/, int /*stars*/) override {}
  int GetCoinsAboveTargetGoal() const override { return 0; }
  int GetUnclaimedCount() const override { return 0; }
  int GetClaimedCount() const override { return 0; }
};

// Nothing plays, and SetMusicPaused(true) or SetGameSoundsHeld(true) cannot be read back:
// IsMusicPaused() and AreGameSoundsHeld() stay false.
class NullSoundLoader : public ISoundLoader {
public:
  void PlayUISound(unsigned /*id*/, int /*group*/) override {}
  // The out handle is not written, so it keeps what the caller put there. A caller that later
  // hands it to StopUISound() must have initialized it.
  void StartUISound(int /*id*/, Ulmara::SSoundHandle* /*out*/) override {}
  void StopUISound(const Ulmara::SSoundHandle& /*handle*/) override {}
  void PlaySoundObject(Ulmara::Layout::CSoundObject* /*object*/, Ulmara::SSoundHandle* /*out*/,
                       int /*group*/) override
  {
  }
  void LoadUISound(unsigned /*id*/, bool /*unloadWhenIdle*/) override {}
  void UnloadUISound(int /*id*/) override {}
  // The weak pointer is not locked, so a handle that has already expired makes no difference.
  void PlayGameSound(Ulmara::CSoundData* /*sound*/, std::weak_ptr<Ulmara::SSoundHandle> /*out*/) override {}
  void StopGameSound(Ulmara::CSoundData* /*sound*/, const Ulmara::SSoundHandle& /*handle*/) override {}
  void StopGameSounds() override {}
  void SetGameSoundsHeld(bool /*held*/) override {}
  bool AreGameSoundsHeld() const override { return false; }
  bool IsMuted() const override { return false; }
  void Update(float /*dt*/) override {}
  void PauseSoundGroup(int /*group*/) override {}
  void ResumeSoundGroup(int /*group*/) override {}
  bool IsMusicPaused() const override { return false; }
  void SetMusicPaused(bool /*paused*/) override {}
};

// Only the two calls are filled in; data inherited from the base struct is left as the test set
// it, even by Expire().
struct NullSpecialOfferMachine : public SSpecialOfferMachine {
  void AttachToApparatus() override {}
  void Expire() override {}
};

// No location has machines, before or after Load(). The list holds plain pointers, so a fake that
// returns machines has to keep them alive while callers use them.
class NullSpecialOfferMachines : public ISpecialOfferMachines {
public:
  std::vector<SSpecialOfferMachine*> GetMachines(int /*location*/) const override { return {}; }
  void Load(int /*location*/) override {}
  void AttachToCurrentLocation() override {}
  void ExpireOffers(int /*location*/) override {}
  std::vector<SSpecialOffer> GetOffers() const override { return {}; }
  void Clear() override {}
};

// Login results go nowhere: after OnLoginSucceeded(), GetFacebookId() still gives an empty string,
// and the reason passed to TellLoginFailed() is dropped.
class NullFacebookHelper : public IFacebookHelper {
public:
  void Refresh() override {}
  std::string GetFacebookId() const override { return {}; }
  void ProcessPendingAction() override {}
  void ResetCompanion() override {}
  void OnLoginSucceeded() override {}
  void TellLoginSucceeded() override {}
  void TellLoginFailed(const std::string& /*reason*/) override {}
};

class NullSocialObjectPool : public ISocialObjectPool {
public:
  void Clear() override {}
};

class NullRestaurantLoader : public IRestaurantLoader {
public:
  void ResetFlags() override {}
  // Reports success on the first call for any level number, though nothing is loaded. With false,
  // a caller that repeats the call until it succeeds would never move on.
  bool LoadLevel(int /*level*/) override { return true; }
  bool LoadInterior() override { return true; }
};

// An empty location: searches by name find nothing, lists are empty and level counts are 0, so
// loops over its contents run zero times.
class NullLocationData : public ILocationData {
public:
  void SetHUD(IHUD* /*hud*/) override {}
  void SetApparatusDiscount(int /*percent*/, const char* /*name*/, int /*level*/) override {}
  void SetIngredientDiscount(int /*percent*/, const char* /*name*/, int /*level*/) override {}
  void SetApparatusItemOffer(const char* /*name*/, int /*level*/, int /*coins*/, int /*gems*/) override {}
  void ResetLevelState() override {}
  // ResetLevelState() creates no state either, so code that reads through this pointer unchecked
  // needs a fake that returns one.
  SLevelState* GetLevelState() override { return nullptr; }
  int GetLevelNr() const override { return 0; }
  int GetChallengeLevelNr() const override { return 0; }
  int GetLevelCount() const override { return 0; }
  int GetChallengeLevelCount() const override { return 0; }
  int GetHighestLevelNr() const override { return 0; }
  std::vector<std::pair<int, int>> GetLevelBonuses() const override { return {}; }
  float GetWinLoseCoinsEffectDelay() const override { return 0.0f; }
  // Stays false even when NullRestaurantLoader reports success, because the two share nothing.
  bool IsLoaded() const override { return false; }
  CIngredient* FindIngredient(const char* /*name*/) const override { return nullptr; }
  IApparatus* FindApparatus(const char* /*name*/) const override { return nullptr; }
  IApparatus* FindCupcakeHeap() const override { return nullptr; }
  void SetRefillButtonVisible(bool /*visible*/) override {}
  // No entry can have index -1, whereas 0 could name the first one. Passing the result on is
  // consistent too: GetIngredientAt(-1) gives null.
  int GetIngredientIndex(const char* /*name*/) const override { return -1; }
  int GetApparatusIndex(const char* /*name*/) const override { return -1; }
  int GetDishIndex(const char* /*name*/) const override { return -1; }
  CIngredient* GetIngredientAt(int /*saveIndex*/) const override { return nullptr; }
  IApparatus* GetApparatusAt(int /*saveIndex*/) const override { return nullptr; }
  void RebuildActiveApparatusList() override {}
  void AddPendingRefresh(unsigned /*bits*/) override {}
  void ReloadTexts(int /*language*/) override {}
  // Both rates are 1 so that multiplying by them keeps an amount: 40 * 1.0 * 1.0 is 40, while a
  // rate of 0 would wipe it out.
  float GetLevelXPRate() const override { return 1.0f; }
  float GetRestaurantXPRate() const override { return 1.0f; }
  // Coins and tip are left unwritten, so a caller sets them beforehand or checks for null before
  // adding them up.
  void* TakeCustomerCoins(int /*customerId*/, unsigned& /*coins*/, unsigned& /*tip*/) override { return nullptr; }
  void AddLevelEarnings(unsigned /*total*/, unsigned /*coins*/, unsigned /*tip*/, int /*experience*/) override {}
  void OnInteriorFocusLost() override {}
  std::vector<CIngredient*> GetIngredients() const override { return {}; }
  std::vector<IApparatus*> GetApparatusList() const override { return {}; }
  const CApparatusSounds* GetApparatusSounds() const override { return nullptr; }
};

// A screen that is not shown, even after ShowOnLayer().
class NullLoadingScreen : public ILoadingScreen {
public:
  bool IsShown() const override { return false; }
  void Hide() override {}
  void AddHint(const SHint& /*hint*/) override {}
  void ResetHintPosition() override {}
  void Build(const std::string& /*variant*/) override {}
  void Refresh() override {}
  void SetScreenType(int /*type*/) override {}
  void AcquireResources() override {}
  void ShowOnLayer(const char* /*layer*/) override {}
  // Goes through the virtual ShowOnLayer(), so a fake that records the layer there sees these
  // calls as well.
  void ShowKeepingOpacity(const char* layer) override { ShowOnLayer(layer); }
  // Follows the virtual IsShown(): a fake that answers true there gets 1.0 here without overriding
  // this, and the default is 0.0.
  float GetOpacity() const override { return IsShown() ? 1.0f : 0.0f; }
  void Update(float /*dt*/) override {}
};

} // namespace Ovenfly
