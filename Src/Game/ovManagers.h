#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"

namespace Ulmara {
class CResourceBase;
class ISceneNode;
struct Vector2;
class CSoundData;
struct SSoundHandle;
} // namespace Ulmara
namespace Ulmara::Layout {
class CSoundObject;
}

// What the central object uses of the game's managers and owned parts that
// are built elsewhere: only the operations it calls. Each real part states
// every operation; an operation keeps a body only where doing nothing is what
// some real part means by it.
namespace Ovenfly {

class CApparatusSounds;
class CCurrencyManager;
class CGameData;
class CDictionaryList;
class CIngredient;
class CEnvironmentItem;
class CMusicPlayer;
class COutputItem;
class CItemData;
struct SLevelState;
struct SSaveData;
class IApparatus;
class IInteriorUIParts;
class IRestaurantUIParts;
class IRequestDelegate;
class IItemNode;
struct SLoadedDictionary;

// Base of every part the central object owns and deletes.
class IGamePart {
public:
  virtual ~IGamePart() = default;
};

// What a reward unlocks in a restaurant: an ingredient and an appliance by
// save index, each with a level.
struct SLocationReward {
  int ingredientId = -1;
  int ingredientLevel = 0;
  int apparatusId = -1;
  int apparatusLevel = 0;
};

// An interior item of a restaurant as the wallet client lists it.
struct SInteriorItemName {
  int saveIndex = 0;
  std::string name;
};

// What the online parts tell a restaurant map: the backend's offers or the
// content packs changed; the wallet logged in.
class IOnlineListener {
public:
  virtual ~IOnlineListener() = default;
  virtual void OnOffersChanged() = 0;
  virtual void OnWalletLogin() = 0;
};

// Online parts: the wallet client and the backend services.
class IServerManager : public IGamePart {
public:
  // The wallet client's start-up exchange still runs.
  virtual bool IsWalletStarting() const = 0;
  // The listener hears the wallet, the backend and the content packs until
  // removed.
  virtual void AddOnlineListener(IOnlineListener* listener) = 0;
  virtual void RemoveOnlineListener(IOnlineListener* listener) = 0;
  virtual void Start() = 0;
  // One that owns the online parts makes and drives the wallet manager and
  // the backend wrapper from Start on; the game data does otherwise.
  virtual bool OwnsOnlineParts() const = 0;
  virtual CCurrencyManager* GetCurrencyManager() const = 0;
  virtual bool IsWalletLoggedIn() const = 0;
  // Signed seconds; 0 until known.
  virtual int64_t GetServerTime() const = 0;
  // The wallet client learns that a fresh record is in place.
  virtual void OnCloudSaveApplied() = 0;
  // Readiness flags of the online parts.
  virtual bool IsReady() const = 0;
  virtual bool IsSecondReady() const = 0;
  virtual int64_t GetCompanionTime() const = 0;
  // The wallet client: its first answers arrived; its own dialog is on top;
  // it needs the internet and cannot reach it.
  virtual bool IsWalletReady() const = 0;
  virtual bool IsWalletDialogOnTop() const = 0;
  virtual bool IsWalletWaitingForConnection() const = 0;
  virtual bool HasPendingCommand(const char* command) const = 0;
  // Answered through SDailyRewardDelegate and STwoWeeksRewardDelegate.
  virtual void RequestDaily() = 0;
  virtual void RequestTwoWeeks() = 0;
  // A stored "extra" answer of a command; empty when none.
  virtual std::string GetExtra(const char* command, const char* key) const = 0;
  virtual void ClearExtra(const char* command) = 0;
  // The wallet client is online. A claimed income is reported as
  // "generatingCoins"; the delegate, when given, hears the answer and must
  // outlive the request. A fresh wallet state is queued.
  virtual bool IsWalletOnline() const = 0;
  virtual void SendGeneratingCoins(int location, int coins, const std::shared_ptr<IRequestDelegate>& delegate) = 0;
  virtual void QueueGetRequest() = 0;
  virtual void AddPendingAmounts(int coins, int gems) = 0;
  // Queues a "purchaseItem" report for the wallet server; empty texts are
  // left out.
  virtual void SendPurchaseItem(int location, const char* type, const char* name, int progress) = 0;
  // The wallet side's reward record of a restaurant; null when none.
  virtual const SLocationReward* GetLocationReward(int location) const = 0;
  // The restaurant's interior items from the wallet client's item table.
  virtual std::vector<SInteriorItemName> GetInteriorItems(int location) const = 0;

  // Suspension and resumption of the online parts.
  virtual void OnPause() = 0;
  virtual void OnResume() = 0;
  virtual bool IsRunning() const = 0;
  virtual void Update(float dt) = 0;
  // A store product bought: its product code for the companion's report.
  virtual void ReportPurchase(int productCode, int amount) = 0;
  virtual void SetLanguage(int language) = 0;
  // The social-network id was stored in the record.
  virtual void SetSocialIdStored() = 0;
  // Content packs of the offers and occasions; the backend's content list
  // says which can be fetched.
  virtual bool CanDownloadContentPack(const char* pack) const = 0;
  virtual bool IsDownloadingContentPack(const char* pack) const = 0;
  // Any content pack.
  virtual bool IsDownloadingAnyContentPack() const = 0;
  virtual bool IsContentPackReady(const char* pack) const = 0;
  // True when the pack is under way.
  virtual bool DownloadContentPack(const char* pack) = 0;
  virtual bool ContentPackExists(const char* pack) const = 0;
  // Makes a content pack's resources loadable.
  virtual void MountContentPack(const char* pack) = 0;
  // The wallet's cloud save object is busy.
  virtual bool IsCloudSaveBusy() const = 0;
  // A shown message credited amounts the wallet side still counted as
  // pending; it never counts below 0.
  virtual void ReducePendingAmounts(int coins, int gems) = 0;
  virtual void OnResultMessageShown() = 0;
  // After a progress reset.
  virtual void ResetWallet() = 0;
  // Products whose price listing failed are marked for another try; true
  // when any was.
  virtual bool RetryFailedProductListings() = 0;
  // The backend's current location-offer id ("locoff") and the restaurant
  // whose sale runs now.
  virtual int GetLocationOfferId() const = 0;
  virtual void SetCurrentSale(int location) = 0;
  virtual void SetLocationOfferId(int id) = 0;
  // The id of the companion's last offers answer.
  virtual int GetLastOffersVersion() const = 0;
  // The shop listener's value; empty while there is no merchandise shop.
  virtual std::string GetShopValue() const = 0;
};

// The store purchase handler and the platform's per-frame results.
class IStore : public IGamePart {
public:
  virtual bool IsAvailable() const = 0;
  virtual void RequestProductListing() = 0;
  // Hands pending purchase, log-in and share results on.
  virtual void PumpResults() = 0;
};

class IOffersManager : public IGamePart {
public:
  virtual bool HasLocationOffer() const = 0;
  virtual bool HasPendingOffer() const = 0;
  virtual void Refresh() = 0;
  virtual bool IsHoliday() const = 0;
  virtual void Update(float dt) = 0;
  // End of the current offer in game-time seconds; 0 when none.
  virtual int GetCurrentOfferEnd() const = 0;
  // Asks again which offer notifications are due, each shown once; the
  // text names an occasion.
  virtual void UpdateOfferNotifications(const char* text) = 0;
  // Any of the offer entries is open; a coins or gems bonus offer runs; the
  // offers dialog's badge value.
  virtual bool HasOpenOffer() const = 0;
  // The sale of restaurant 3, 5 or 6 runs.
  virtual bool IsSaleRunning(int location) const = 0;
  virtual bool HasBonusOffer() const = 0;
  // One of the offers that carry upgrade discounts is open.
  virtual bool HasDiscountOffer() const = 0;
  virtual int GetOffersBadge() const = 0;
  // Every offer entry taken and no sale running.
  virtual void CloseAllOffers() = 0;
  // Starts the sale of restaurant 3, 5 or 6 unless it runs: the entry is
  // marked changed and the entries are stored in the save record.
  virtual void OpenSale(int location) = 0;
};

class INotificationManager : public IGamePart {
public:
  virtual bool IsBuilt() const = 0;
  virtual void Build(Ulmara::CResourceBase* layout) = 0;
  // Drops the queued notifications and releases the pop-up's resources.
  virtual void Clear() = 0;
  // What the heads-up display does with the pop-up: steps and draws it, and
  // moves it with its own vertical offset. A taken press goes no further.
  virtual void Update(float dt) = 0;
  virtual void Render() = 0;
  virtual bool HitTest(const Ulmara::Vector2& point) = 0;
  virtual void SetHUDOffset(float offset) = 0;
  // Offers were refreshed or ran out: their notifications go.
  virtual void RemoveOfferNotifications() = 0;
  // The one-time loot-box notice after a level; the rewards side decides
  // whether it is due.
  virtual void NotifyLootBoxUnlocked() = 0;
  // A notice showing in full leaves a second later.
  virtual void LeaveOneSecondMore() = 0;
};

class ITutorialsManager : public IGamePart, public Ulmara::IEventHandler {
public:
  void OnEvent(const Ulmara::SEvent* event) override = 0;
  virtual void LoadConfig() = 0;
  virtual void CreateInteractiveHelp() = 0;
  // The loading operations: every tutorial (force runs the scripts again),
  // the restaurant map's, the restaurant's once it was built from its files
  // and layout, the level's.
  virtual void LoadAllTutorials(bool force) = 0;
  virtual void LoadGeneralTutorials() = 0;
  virtual void LoadLocationTutorials() = 0;
  virtual void LoadLevelTutorials() = 0;
  virtual bool HasUnfinishedTutorial() const = 0;
  // A tutorial runs and no blocking dialog suspends the manager.
  virtual bool IsTutorialRunning() const = 0;
  virtual bool IsPaused() const = 0;
  // A cloud copy replaced the records: the dialogs that paused the scripts
  // are gone.
  virtual void ClearPaused() = 0;
  virtual void StopTutorial() = 0;
  virtual void UnloadScripts() = 0;
  // After a cloud copy: finishes the tutorials the new record marks complete.
  virtual void SyncCompletedTutorials() = 0;
  // The dialog shade jumps to its target instead of fading.
  virtual bool IsInstantShade() const = 0;
  // The dialog shade is not drawn.
  virtual bool IsShadeSuppressed() const { return false; }
  virtual void Update(float dt) = 0;
  // A tutorial runs that does not allow interruption.
  virtual bool IsBlocking() const = 0;
  // A level is played again: its tutorial scripts start over, but for those
  // the player finished, which stay finished.
  virtual void RestartScreenTutorials() = 0;
  // The level has finished: what a tutorial froze runs again.
  virtual void OnLevelFinished() = 0;
  // The wallet client reset the game's interface: a running tutorial ends.
  virtual void ForceEnd() = 0;
  // The pointer over the tutorial box; a handled press is consumed.
  virtual bool OnPointerDown(const Ulmara::Vector2& point) = 0;
  virtual void OnPointerUp(const Ulmara::Vector2& point) = 0;
  // The tutorial box is shown and keeps the pointer from what lies beneath.
  virtual bool IsBoxModalShown() const { return false; }
  // The tutorial box's node and its animations' nodes, for a screen's layer.
  virtual Ulmara::ISceneNode* GetTutorialNode() = 0;
  virtual void AddAnimationNodes(const char* layer) = 0;
};

class IChallengeManager : public IGamePart {
public:
  virtual void Refresh() = 0;
  // The challenge of a restaurant: made current, its levels all played, its
  // state (3 started, 6 reward claimed); the current one, 0 for none.
  virtual void SelectLocation(int location) = 0;
  virtual bool AreAllLevelsPlayed(int location) const = 0;
  virtual int GetState(int location) const = 0;
  virtual int GetCurrentLocation() const = 0;
  virtual void SetInChallenge(bool in) = 0;
  virtual bool IsChallengeActive() const = 0;
  // The next challenge level of the challenge restaurant.
  virtual int GetNextLevelNumber() const = 0;
  virtual void Update(float dt) = 0;
  virtual void UpdateState() = 0;
  // Seconds until the challenge notification; 0 or less for none.
  virtual double GetNotificationDelay() const = 0;
  // The restaurant information shows the challenge part while this is set.
  virtual bool IsShowChallenge() const = 0;
  virtual void SetShowChallenge(bool show) = 0;
  // The challenge stopped running while its part was shown.
  virtual void MarkEndedWhileShown() = 0;
  // The running challenge's end and its clock, in seconds.
  virtual int64_t GetEndTime() const = 0;
  virtual int64_t GetCurrentTime() const = 0;
  virtual int GetLevelCount() const = 0;
  virtual int GetRewardCoins() const = 0;
  virtual int GetRewardGems() const = 0;
  // A challenge period runs; the next update decides the challenge state
  // again.
  virtual bool IsPeriodActive() const = 0;
  virtual void RequestRefresh() = 0;
};

// What the tasks read of a customer whose order was completed.
struct STaskCustomer {
  int order = 0;
  bool child = false;
  bool woman = false;
  int mood = 0; // one mood bit
  std::vector<std::string> dishes;
};

class ITasksManager : public IGamePart {
public:
  // Every running frame of a level.
  virtual void Update(float dt) = 0;
  // The last customer of the level's list walks in.
  virtual void SetLastCustomerPhase(bool on) = 0;
  // Reads "Tasks_Loc%02d" of the restaurant.
  virtual void LoadTasks(int location) = 0;
  // Recounts the task entries that follow the restaurant's kitchen and interior.
  virtual void RecountRestaurantStats() = 0;
  virtual void Refresh() = 0;
  // The coins of a table (counted from 0) were tapped away.
  virtual void OnTableMoneyTaken(int table) = 0;
  // Customers, each named by its order id for the level: a dish served (the
  // served item's data may be null), an order completed, a customer who gave
  // up, a customer who walked in and took its place.
  virtual void OnDishServed(const char* dish, const CItemData* served) = 0;
  virtual void OnCustomerServed(const STaskCustomer& customer) = 0;
  virtual void OnCustomerLeft(int order) = 0;
  virtual void OnCustomerEntered(int order) = 0;
  // A waiting customer's mood fell to that mood flag (8 raging, 4 angry).
  virtual void OnCustomerMood(int mood) = 0;
  // A customer's second request ran out of patience.
  virtual void OnSecondRequestMissed() = 0;
  // Writes every task's state into the current restaurant's block.
  virtual void SaveProgress() = 0;
  // Free coins (currency 0) or gems (1) were granted.
  virtual void OnFreeCurrency(int currency, int amount) = 0;
  // Tasks of the current restaurant completed, and of those claimed.
  virtual int GetCompletedCount() const = 0;
  virtual int GetClaimedCount() const = 0;
  // A repairman finished walking to the appliance.
  virtual void CountRepair(IApparatus* apparatus) = 0;
  virtual void OnTipMissed() = 0;
  // The interior's value of a bonus (kind 0 "Tips", 1 "TipTime", 2
  // "ExtraCustomers", 3 "ExitTime") changed: open tasks it now meets complete.
  virtual void OnBonusChanged(float value, int kind) = 0;
  // An interior item reached the level, bought for those prices.
  virtual void OnItemUpgraded(const char* item, int level, int coins, int gems, int experience,
                              CEnvironmentItem* environmentItem) = 0;
  // A level ended: the tasks forget the level's counts.
  virtual void ResetLevel() = 0;
  // The end of a level, in this order: a replayed completed level marks the
  // replay tasks; one mark per customer lost; the level is evaluated; once
  // the result is recorded the level is closed.
  virtual void MarkReplayTasks() = 0;
  virtual void MarkCustomerLost() = 0;
  virtual void EvaluateLevel() = 0;
  virtual void CloseLevel() = 0;
  // Hands the number of claimable tasks to the heads-up display.
  virtual void UpdateHudTaskCount() = 0;
  // The coin-collecting tasks forget the last table served; every move of
  // an item in the kitchen calls it.
  virtual void ResetTakeMoneyOrder() = 0;
  virtual void OnApparatusUsed(const char* apparatus) = 0;
  // A combiner served a plate of that place (1 to 10) from its table stock.
  virtual void MarkPlaceUsed(int place) = 0;
  // A dish finished on an appliance; item may be null.
  virtual void OnDishMade(const char* dish, COutputItem* item) = 0;
  // A heap machine made that many portions from an empty tray.
  virtual void CheckIcePortionsAtOnce(int count) = 0;
  // A blower's item was released where nothing took it.
  virtual void OnBalloonLost() = 0;
  // An item was parked on a warmer's place, or taken out of it.
  virtual void OnFoodWarmerItemPlaced(IItemNode* place) = 0;
  virtual void OnFoodWarmerItemTaken(IItemNode* place) = 0;
};

class IDialogManager : public IGamePart {
public:
  virtual void DestroyAllDialogs() = 0;
  // Coins another dialog paid, added to the totals of the open result screens.
  virtual void AddToResultScreens(int amount) = 0;
  virtual IGamePart* GetTaskListDialog() = 0;
  // The dialog of that kind, or null.
  virtual IGamePart* FindDialog(int kind) = 0;
  virtual void ResetSlotMachineDialog() = 0;
  virtual bool IsDialogOpen(int kind) const = 0;
  virtual bool IsTopDialog(int kind) const = 0;
  // The kind of the top open dialog, 0 when none is open; -1 without a
  // dialog renderer.
  virtual int GetTopDialogKind() const = 0;
  // Offers the HolidayDailyBonus dialog when its conditions hold.
  virtual void TryShowHolidayDailyBonus() = 0;
  // The dialog renderer's open-dialog list is not empty.
  virtual bool HasOpenDialogs() const = 0;
  // Opening and closing, as the game states and dialogs ask for them.
  virtual void ShowDialog(int kind, bool overlay, int info) = 0;
  virtual void CloseTopDialog() = 0;
  // False when no dialog of that kind is open.
  virtual bool CloseDialog(int kind, bool process) = 0;
  virtual void CloseAllDialogs(bool release, bool process) = 0;
  virtual void Update() = 0;
  // The top open dialog: a pointer event far off screen, then suspension;
  // and resumption.
  virtual void SuspendTopDialog() = 0;
  virtual void ResumeTopDialog() = 0;
  // Marks the screen blur suspended; true when it was not frozen yet, so the
  // current screen must show its layers (the blur is then frozen).
  virtual bool SuspendBlur() = 0;
  virtual void EndSliderDrag() = 0;
  // Every dialog registers its table of button ids for the scripts.
  virtual void RegisterButtonTables() = 0;
  // Resets the flags of the CloudSignIn and LevelUpXp dialogs.
  virtual void ResetProgressFlags() = 0;
  // The dialog of that kind asked to open itself; true when it did.
  virtual bool TryOpen(int kind) = 0;
  // The dialog's timed entry was removed.
  virtual void OnTimerEnded(int kind) = 0;
  virtual void SetButtonsActive(bool active) = 0;
  virtual void ShowUpdates(int mode) = 0;
  // The holiday dialog for an occasion.
  virtual void RefreshHolidayOccasion(const char* occasion) = 0;
  virtual void SetHolidayText(const char* /*occasion*/) {}
  // The holiday dialog sets or clears the central object's flag itself.
  virtual void TryOpenHoliday() = 0;
  virtual void SetUnlockLocation(int location) = 0;
  // The restaurant the UnlockLocation dialog shows; -1 for none.
  virtual int GetUnlockLocation() const = 0;
  // The restaurant the restaurant-information dialog shows.
  virtual void SetRestaurantInfoLocation(int location) = 0;
  virtual int GetRestaurantInfoLocation() const = 0;
  // Opens the coming-soon notice of a whole map or of one restaurant.
  virtual void ShowComingSoon(bool forMap) = 0;
  // The map the unlock dialog of a map shows; the dialog the level-select
  // flow opens next.
  virtual void SetUnlockMapName(const char* name) = 0;
  virtual void RefreshMerchandise() = 0;
  // The program's one offer pop-up: made and registered with the wallet on
  // first use, then it runs the offer flow that waits.
  virtual void RunOfferPopupFlow() = 0;
  virtual void SetNextDialog(int /*kind*/) {}
  // The layout of the dialogs depends on the resolution; marking it changed
  // answers whether it was.
  virtual bool MarkResolutionChanged() = 0;
  // After a level: the task-list and kitchen-upgrades dialogs show the new state.
  virtual void RefreshLevelDialogs() {}
  // The top open dialog, once loaded, takes the pointer; true when taken.
  virtual void OnTopDialogPointerMove(const Ulmara::Vector2& point) = 0;
  virtual bool OnTopDialogPointerDown(const Ulmara::Vector2& point) = 0;
  virtual bool OnTopDialogPointerUp(const Ulmara::Vector2& point) = 0;
  // Escape: the top open dialog goes back (Ovenfly::CBaseDialogNode::GoBack).
  // True while a dialog is open or loading, so that the key does nothing else.
  virtual bool GoBack() = 0;
  // The dialogs' background shade, 0 to 255: where it is and where it fades to.
  virtual float GetShadeFade() const = 0;
  virtual float GetShadeTargetFade() const = 0;
  virtual void SetShadeTargetFade(float fade) = 0;
};

// The kitchen-upgrades dialog's rows, as buying a special offer changes them.
class IKitchenUpgradesDialog {
public:
  virtual ~IKitchenUpgradesDialog() = default;
  virtual void RemoveRow(const char* name) = 0;
  virtual void RefreshRows() = 0;
  // Selects the row with its sound and scrolls it into view.
  virtual void SelectRow(const char* name) = 0;
  // The row to select when the dialog opens.
  virtual void SetRowToSelect(const char* name) = 0;
};

// The task list dialog: its rows as the tasks they show go or change, and
// its layout after a resolution change.
class ITaskListDialog {
public:
  virtual void ClearRows() = 0;
  virtual void RefreshRows() = 0;
  virtual void OnResolutionChanged() = 0;

protected:
  ~ITaskListDialog() = default;
};
// Drops the rows when `dialog` is the task list: the tasks they show are going.
inline void ClearTaskListRows(IGamePart* dialog)
{
  if (auto* list = dynamic_cast<ITaskListDialog*>(dialog))
    list->ClearRows();
}
// Fills the rows again when `dialog` is the task list: its tasks changed while
// it showed.
inline void RefreshTaskListRows(IGamePart* dialog)
{
  if (auto* list = dynamic_cast<ITaskListDialog*>(dialog))
    list->RefreshRows();
}

// The special offer machine's dialog: it closes once the unlock's XP star
// has reached the display.
class ISpecialOfferMachineDialog {
public:
  virtual void CloseAfterUnlock() = 0;

protected:
  ~ISpecialOfferMachineDialog() = default;
};

class IHUD : public IGamePart {
public:
  virtual void RefreshBalances() = 0;
  // Balances and the XP bar as the wallet server corrected them.
  virtual void SetCoins(uint32_t coins) = 0;
  virtual void SetGems(uint32_t gems) = 0;
  virtual void RefreshXPBar() = 0;
  virtual void SetXPLevel(int level, int target) = 0;
  virtual void SetXPText(int xp) = 0;
  // The task badge: completed tasks whose reward is not yet claimed.
  virtual void SetTaskCount(uint32_t count) = 0;
  virtual int GetLevel() const = 0;
  // Sets its buttons for the dialog now on top.
  virtual void RefreshForTopDialog() = 0;
  // Where open dialogs stand vertically: the drop offset plus the reference
  // offset.
  virtual float GetDialogOffset() const = 0;
  // The display moved during the current update.
  virtual bool MovedThisUpdate() const = 0;
  // Selector 2 menu, 4 tasks, 128 add coins, 256 add gems.
  virtual void SetButtonActive(bool active, unsigned selector) = 0;
  // A text the tutorial scripts leave for themselves; nothing shows it.
  virtual void SetScriptText(const char* text) = 0;
  // The earned-coins and earned-gems effects, unless they play already.
  virtual void PlayEarnEffects(bool coins, bool gems) = 0;
  // Picks the effect of the first active occasion.
  virtual void SelectOccasionEffect() = 0;
  // Coins visibly left a table: the counter takes the next queued amount.
  virtual void OnTableCoinsCollected() = 0;
  // The level's customers.
  virtual void SetCustomersRemaining(int count) = 0;
  // The level timer: the length of its Spine animation "animation_reverse" in
  // seconds, and how fast that animation runs over the level.
  virtual float GetLevelTimerDuration() const = 0;
  virtual void SetLevelTimerSpeed(float speed) = 0;
  // A bought special offer's experience: the XP bar's effect pauses while the
  // experience effect plays again from its start.
  virtual void StopXPBarEffect() = 0;
  virtual void RestartXPEffect() = 0;
  // The pointer over the display; a taken press or release goes no further.
  virtual bool OnPointerDown(const Ulmara::Vector2& point) = 0;
  virtual bool OnPointerUp(const Ulmara::Vector2& point) = 0;
  virtual void OnPointerMove(const Ulmara::Vector2& point) = 0;
  // The level's coin total for the counter, once a table's coins were taken.
  virtual void QueueCoinTotal(uint32_t total) = 0;
  // The coin counter still runs after a table's coins were taken; the XP
  // bar still moves.
  virtual bool IsCountingCoins() const = 0;
  virtual bool IsCountingExperience() const = 0;
};

class IAchievementManager : public IGamePart {
public:
  virtual void AddProgress(int achievement, uint32_t amount) = 0;
  virtual void SaveCounters() = 0;
  virtual void OnGemsSpent(uint32_t amount) = 0;
  // The slot machine: coins spent on a spin; a spin's result with its prize.
  virtual void OnCasinoCoinsSpent(uint32_t amount) = 0;
  virtual void OnCasinoSpin(bool won, bool coinPrize, int amount) = 0;
  virtual void RecheckFromSave() = 0;
  // An interior upgrade was bought for the coins and gave the experience.
  virtual void OnUpgradeBought(int coins, int experience) = 0;
  // An interior item of that name reached the level.
  virtual void OnInteriorItemBought(const char* name, int level) = 0;
  // Suspension: marked suspended, the run's play time back to 0 and the
  // play-time achievement checked. Resumption clears the mark.
  virtual void OnSuspend() = 0;
  virtual void OnResume() = 0;
  virtual void UpdatePlayTime(float dt) = 0;
  // After a progress reset: per-run state cleared, counters read again.
  virtual void ResetFromSave() = 0;
  // A game event of that kind (11: a dish burned, 13: the interior is
  // complete).
  virtual void OnGameEvent(int kind) = 0;
  // A main dish was finished in the running level.
  virtual void OnMainDishMade() = 0;
  // The burned-item achievement: minutes a burned item must lie on its
  // place, and whether it was reached already.
  virtual int GetBurnedItemMinutes() const = 0;
  virtual bool IsBurnedItemDone() const = 0;
  virtual void SetBurnedItemDone() = 0;
  virtual void CompleteAchievement(int achievement) = 0;
  // A customer's whole order was served; the kind comes from its type.
  virtual void OnCustomerServed(int kind) = 0;
  virtual void OnDrinkSold() = 0;
  // A level ended: result 0 won (with its stars), 1 lost.
  virtual void OnLevelResult(int result, int stars) = 0;
  // Coins beyond the level's third target that complete achievement 18.
  virtual int GetCoinsAboveTargetGoal() const = 0;
  // Completed achievements whose reward is not yet claimed; and claimed.
  virtual int GetUnclaimedCount() const = 0;
  virtual int GetClaimedCount() const = 0;
};

class ISoundLoader : public IGamePart {
public:
  // UI sound ids 0 to 69; groups are the sound module's.
  virtual void PlayUISound(unsigned id, int group) = 0;
  virtual void StartUISound(int id, Ulmara::SSoundHandle* out) = 0;
  virtual void StopUISound(const Ulmara::SSoundHandle& handle) = 0;
  // Loads the sound object on first use; out may be null.
  virtual void PlaySoundObject(Ulmara::Layout::CSoundObject* object, Ulmara::SSoundHandle* out,
                               int group) = 0;
  virtual void LoadUISound(unsigned id, bool unloadWhenIdle) = 0;
  virtual void UnloadUISound(int id) = 0;
  // Appliance and customer sounds; while held, requests wait for the hold to
  // end and out is written only then. A play whose out is gone by then is
  // left out.
  virtual void PlayGameSound(Ulmara::CSoundData* sound, std::weak_ptr<Ulmara::SSoundHandle> out) = 0;
  virtual void StopGameSound(Ulmara::CSoundData* sound, const Ulmara::SSoundHandle& handle) = 0;
  virtual void StopGameSounds() = 0;
  virtual void SetGameSoundsHeld(bool held) = 0;
  virtual bool AreGameSoundsHeld() const = 0;
  virtual bool IsMuted() const = 0;
  virtual void Update(float dt) = 0;
  // A sound group held while a dialog covers the screen, and let go.
  virtual void PauseSoundGroup(int group) = 0;
  virtual void ResumeSoundGroup(int group) = 0;
  // Sound group 0 paused by a dialog: the pause menu sets it when it pauses
  // the group; the loader resumes the group and clears it once the last of
  // the dialogs that pause it has closed.
  virtual bool IsMusicPaused() const = 0;
  virtual void SetMusicPaused(bool paused) = 0;
};

// One special-offer machine of the configuration.
struct SSpecialOffer {
  int location = 0;
  int type = 0;
  int gameLevel = 0; // the restaurant level from which it is offered
};

// A special-offer machine: an automatic part for some appliances of a
// restaurant, sold for gems.
struct SSpecialOfferMachine {
  virtual ~SSpecialOfferMachine() = default;
  // Becomes the automatic timing source of its appliances.
  virtual void AttachToApparatus() = 0;
  // Ends it as an offer.
  virtual void Expire() = 0;

  std::string typeName;
  int location = 0;
  int typeId = 0;
  int costGems = 0;       // "CostGems"
  int costGemsSecond = 0; // "CostGemsSecond", once the offer came round again
  int rewardXP = 0;       // "RewardXP"
  std::vector<std::string> apparatusNames;
};

class ISpecialOfferMachines : public IGamePart {
public:
  // The loaded machines of the restaurant.
  virtual std::vector<SSpecialOfferMachine*> GetMachines(int location) const = 0;
  virtual void Load(int location) = 0;
  // The current restaurant's machines drive their appliances, in automatic
  // mode where the player bought them and left them on.
  virtual void AttachToCurrentLocation() = 0;
  // Marks the restaurant's running offers whose end has passed as expired.
  virtual void ExpireOffers(int location) = 0;
  virtual std::vector<SSpecialOffer> GetOffers() const = 0;
  virtual void Clear() = 0;
};

class IFacebookHelper : public IGamePart {
public:
  virtual void Refresh() = 0;
  // Empty when not logged in.
  virtual std::string GetFacebookId() const = 0;
  virtual void ProcessPendingAction() = 0;
  // Sends the social-network companion its reset request.
  virtual void ResetCompanion() = 0;
  // A login finished: the pending action runs.
  virtual void OnLoginSucceeded() = 0;
  // The listeners hear how the login ended.
  virtual void TellLoginSucceeded() = 0;
  virtual void TellLoginFailed(const std::string& reason) = 0;
};

class ISocialObjectPool : public IGamePart {
public:
  virtual void Clear() = 0;
};

class IRestaurantLoader : public IGamePart {
public:
  virtual void ResetFlags() = 0;
  // One more step towards the level (-1: the one the restaurant keeps);
  // true once it was started.
  virtual bool LoadLevel(int level) = 0;
  // One more step towards the interior of the restaurant; true once ready.
  virtual bool LoadInterior() = 0;
};

class ILocationData : public IGamePart {
public:
  // Bits of the pending refreshes.
  enum ERefresh : unsigned { REFRESH_APPARATUS = 1, REFRESH_CUPCAKES = 2, REFRESH_AUTOMATIC = 4 };

  virtual void SetHUD(IHUD* hud) = 0;
  // Upgrade discounts and item offers of the current restaurant: on every
  // appliance or ingredient of that name (null: on all); level -1 means
  // every upgrade level.
  virtual void SetApparatusDiscount(int percent, const char* name, int level) = 0;
  virtual void SetIngredientDiscount(int percent, const char* name, int level) = 0;
  // Nothing when no appliance has that name.
  virtual void SetApparatusItemOffer(const char* name, int level, int coins, int gems) = 0;
  virtual void ResetLevelState() = 0;
  // The figures of the level being played; null when there is none.
  virtual SLevelState* GetLevelState() = 0;
  virtual int GetLevelNr() const = 0;
  virtual int GetChallengeLevelNr() const = 0;
  // Levels of the current restaurant.
  virtual int GetLevelCount() const = 0;
  virtual int GetChallengeLevelCount() const = 0;
  virtual int GetHighestLevelNr() const = 0;
  // The restaurant's bonus levels as (level, bonus coins), in file order.
  virtual std::vector<std::pair<int, int>> GetLevelBonuses() const = 0;
  // Seconds between the result screens' coin effects.
  virtual float GetWinLoseCoinsEffectDelay() const = 0;

  // The current restaurant's things, found by exact name; null when absent.
  virtual bool IsLoaded() const = 0;
  virtual CIngredient* FindIngredient(const char* name) const = 0;
  virtual IApparatus* FindApparatus(const char* name) const = 0;
  // The refillable cupcake heap.
  virtual IApparatus* FindCupcakeHeap() const = 0;
  // The restaurant's cupcake refill button on the heads-up display, when it
  // has one.
  virtual void SetRefillButtonVisible(bool visible) = 0;
  // Save indexes in the restaurant's name tables; -1 when absent.
  virtual int GetIngredientIndex(const char* name) const = 0;
  virtual int GetApparatusIndex(const char* name) const = 0;
  virtual int GetDishIndex(const char* name) const = 0;
  virtual CIngredient* GetIngredientAt(int saveIndex) const = 0;
  virtual IApparatus* GetApparatusAt(int saveIndex) const = 0;
  virtual void RebuildActiveApparatusList() = 0;
  virtual void AddPendingRefresh(unsigned bits) = 0;
  // Texts of the current restaurant in another language.
  virtual void ReloadTexts(int language) = 0;
  virtual float GetLevelXPRate() const = 0;
  virtual float GetRestaurantXPRate() const = 0;
  // A served customer's money taken: the state of that customer id leaves
  // phase 7 for 6 and is marked collected; null when there is none.
  virtual void* TakeCustomerCoins(int customerId, unsigned& coins, unsigned& tip) = 0;
  // The level's earned coins and its coin, tip and experience totals.
  virtual void AddLevelEarnings(unsigned total, unsigned coins, unsigned tip, int experience) = 0;
  // The window lost the focus during the interior screen.
  virtual void OnInteriorFocusLost() {}
  // In restaurant order.
  virtual std::vector<CIngredient*> GetIngredients() const = 0;
  virtual std::vector<IApparatus*> GetApparatusList() const = 0;
  // The appliance sounds of the restaurant's layout; null while none is built.
  virtual const CApparatusSounds* GetApparatusSounds() const = 0;
};

// What the central object asks of a game screen.
class IAppStateScreen {
public:
  virtual ~IAppStateScreen() = default;
  virtual void BuildRestaurantSlots() {}
  virtual void FreeRestaurantSlots() {}
  virtual void OnSuspend() {}
  virtual void OnResume() {}
  virtual void SetSceneVisible(bool /*show*/) {}
  // The restaurant selection after a progress reset.
  virtual void Refresh() {}
  virtual void Command(int /*command*/) {}
  // The values of a pending unlock request.
  virtual void ReceiveValues(float /*value*/, int /*number*/) {}
  // The level screen keeps a revealed appliance upgrade in its level-start
  // snapshot.
  virtual void KeepApparatusUpgrade(int /*saveIndex*/, int /*level*/) {}
  // The level screen reveals an appliance upgrade bought elsewhere once its
  // next level is set up.
  virtual void RevealApparatusUpgrade(const std::string& /*apparatusName*/) {}
  // The level screen's copy of the save record from the level start; null
  // elsewhere.
  virtual SSaveData* GetLevelStartSave() { return nullptr; }
  // The interior screen takes the interior layout's objects and the saved
  // upgrades while the restaurant loader prepares the interior.
  virtual void CollectEnvItems() {}
  virtual void RestoreEnvUpgrades() {}
  // The screen still loads its resources.
  virtual bool IsLoadingResources() const { return false; }
};

// A loading-screen hint from the hints file.
struct SHint {
  enum EPlace : int { MainMenu = 0, Location = 1, RestaurantSelection = 2 };
  std::string hintId;
  int place = RestaurantSelection;
  int minXP = 0;
  int location = 0;
  int level = 0;
  float fontSize = 0.0f;
};

// A loading screen shown between screens; owned by its app-state entry.
class ILoadingScreen : public IGamePart {
public:
  virtual bool IsShown() const = 0;
  virtual void Hide() = 0;
  virtual void AddHint(const SHint& hint) = 0;
  virtual void ResetHintPosition() = 0;
  // Builds the screen for a layout variant ("" for the plain one).
  virtual void Build(const std::string& variant) = 0;
  virtual void Refresh() = 0;
  // 0 before a restaurant map, 1 before a restaurant, 2 any.
  virtual void SetScreenType(int type) = 0;
  // Requests what the screen shows (once).
  virtual void AcquireResources() = 0;
  // The first screen of the run: put on the layer, texts in the current
  // language, shown at full opacity.
  virtual void ShowOnLayer(const char* layer) = 0;
  // Put on the layer and shown at the opacity it has (the start state's
  // screen going on into the first map).
  virtual void ShowKeepingOpacity(const char* layer) = 0;
  // 0 to 1.
  virtual float GetOpacity() const = 0;
  virtual void Update(float dt) = 0;
};

// Makes the owned parts. An empty maker, and a maker that makes nothing,
// leaves its part absent; the real parts come from the registry.
struct SGameParts {
  template <class T>
  using Maker = std::function<T*(CGameData&)>;

  // Made by the constructor, the UI parts first: the restaurant and the
  // interior take their parts from them.
  Maker<IRestaurantUIParts> restaurantUI;
  Maker<IInteriorUIParts> interiorUI;
  Maker<CDictionaryList> dictionaryList;
  Maker<SLoadedDictionary> mainDictionary, secondDictionary;
  Maker<IGamePart> screenShade;
  Maker<ILocationData> locationData;
  // Made by CreateManagers.
  Maker<IFacebookHelper> facebook;
  Maker<IOffersManager> offers;
  Maker<INotificationManager> notifications;
  Maker<IServerManager> server;
  // Made when no server manager owns the online parts.
  Maker<CCurrencyManager> currency;
  Maker<ISpecialOfferMachines> specialOfferMachines;
  Maker<ITutorialsManager> tutorials;
  Maker<IRestaurantLoader> restaurantLoader;
  // Made by Init.
  Maker<CMusicPlayer> musicPlayer;
  Maker<ISocialObjectPool> socialPool;
  Maker<IChallengeManager> challenges;
  Maker<IDialogManager> dialogs;
  Maker<IHUD> hud;
  std::function<ITasksManager*(CGameData&, IGamePart* taskListDialog)> tasks;
  Maker<IAchievementManager> achievements;
  Maker<ISoundLoader> soundLoader;
  Maker<IGamePart> buttonRenderer;
  // Made on first use.
  Maker<IStore> store;
  // The store purchase handler, made once for the process and started.
  std::function<void()> startBillingHandler;
};

} // namespace Ovenfly
