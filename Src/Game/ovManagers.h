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
// are built elsewhere: only the operations it calls. Each does nothing until
// the real class takes its place.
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
  virtual void OnOffersChanged() {}
  virtual void OnWalletLogin() {}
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
  virtual void Start() {}
  // One that owns the online parts makes and drives the wallet manager and
  // the backend wrapper from Start on; the game data does otherwise.
  virtual bool OwnsOnlineParts() const { return false; }
  virtual CCurrencyManager* GetCurrencyManager() const { return nullptr; }
  virtual bool IsWalletLoggedIn() const = 0;
  // Signed seconds; 0 until known.
  virtual int64_t GetServerTime() const { return 0; }
  // The wallet client learns that a fresh record is in place.
  virtual void OnCloudSaveApplied() = 0;
  // Readiness flags of the online parts.
  virtual bool IsReady() const { return false; }
  virtual bool IsSecondReady() const { return false; }
  virtual int64_t GetCompanionTime() const { return 0; }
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
  virtual void SendGeneratingCoins(int location, int coins, IRequestDelegate* delegate) = 0;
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
  virtual void OnPause() {}
  virtual void OnResume() {}
  virtual bool IsRunning() const { return false; }
  virtual void Update(float /*dt*/) {}
  // A store product bought: its product code for the companion's report.
  virtual void ReportPurchase(int productCode, int amount) = 0;
  virtual void SetLanguage(int /*language*/) {}
  // The social-network id was stored in the record.
  virtual void SetSocialIdStored() = 0;
  // Content packs of the offers and occasions; the backend's content list
  // says which can be fetched.
  virtual bool CanDownloadContentPack(const char* pack) const = 0;
  virtual bool IsDownloadingContentPack(const char* /*pack*/) const { return false; }
  // Any content pack.
  virtual bool IsDownloadingAnyContentPack() const = 0;
  virtual bool IsContentPackReady(const char* /*pack*/) const { return false; }
  // True when the pack is under way.
  virtual bool DownloadContentPack(const char* pack) = 0;
  virtual bool ContentPackExists(const char* /*pack*/) const { return false; }
  // Makes a content pack's resources loadable.
  virtual void MountContentPack(const char* /*pack*/) {}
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
  virtual int GetLocationOfferId() const { return 0; }
  virtual void SetCurrentSale(int /*location*/) {}
  virtual void SetLocationOfferId(int /*id*/) {}
  // The id of the companion's last offers answer.
  virtual int GetLastOffersVersion() const { return 0; }
  // The shop listener's value; empty while there is no merchandise shop.
  virtual std::string GetShopValue() const { return {}; }
};

// The store purchase handler and the platform's per-frame results.
class IStore : public IGamePart {
public:
  virtual bool IsAvailable() const { return false; }
  virtual void RequestProductListing() {}
  // Hands pending purchase, log-in and share results on.
  virtual void PumpResults() {}
};

class IOffersManager : public IGamePart {
public:
  virtual bool HasLocationOffer() const { return false; }
  virtual bool HasPendingOffer() const { return false; }
  virtual void Refresh() {}
  virtual bool IsHoliday() const { return false; }
  virtual void Update(float /*dt*/) {}
  // End of the current offer in game-time seconds; 0 when none.
  virtual int GetCurrentOfferEnd() const { return 0; }
  virtual void UpdateOfferNotifications(const char* /*text*/) {}
  // Any of the offer entries is open; a coins or gems bonus offer runs; the
  // offers dialog's badge value.
  virtual bool HasOpenOffer() const { return false; }
  // The sale of restaurant 3, 5 or 6 runs.
  virtual bool IsSaleRunning(int location) const = 0;
  virtual bool HasBonusOffer() const { return false; }
  // One of the offers that carry upgrade discounts is open.
  virtual bool HasDiscountOffer() const { return false; }
  virtual int GetOffersBadge() const { return 0; }
  // Every offer entry taken and no sale running.
  virtual void CloseAllOffers() {}
  // Starts the sale of restaurant 3, 5 or 6 unless it runs: the entry is
  // marked changed and the entries are stored in the save record.
  virtual void OpenSale(int /*location*/) {}
};

class INotificationManager : public IGamePart {
public:
  virtual bool IsBuilt() const { return false; }
  virtual void Build(Ulmara::CResourceBase* /*layout*/) {}
  // Drops the queued notifications and releases the pop-up's resources.
  virtual void Clear() {}
  // What the heads-up display does with the pop-up: steps and draws it, and
  // moves it with its own vertical offset. A taken press goes no further.
  virtual void Update(float /*dt*/) {}
  virtual void Render() {}
  virtual bool HitTest(const Ulmara::Vector2& /*point*/) { return false; }
  virtual void SetHUDOffset(float /*offset*/) {}
  // Offers were refreshed or ran out: their notifications go.
  virtual void RemoveOfferNotifications() {}
  // The one-time loot-box notice after a level; the rewards side decides
  // whether it is due.
  virtual void NotifyLootBoxUnlocked() {}
  // A notice showing in full leaves a second later.
  virtual void LeaveOneSecondMore() {}
};

class ITutorialsManager : public IGamePart, public Ulmara::IEventHandler {
public:
  void OnEvent(const Ulmara::SEvent*) override {}
  virtual void LoadConfig() {}
  virtual void CreateInteractiveHelp() {}
  // The loading operations: every tutorial (force runs the scripts again),
  // the restaurant map's, the restaurant's once it was built from its files
  // and layout, the level's.
  virtual void LoadAllTutorials(bool /*force*/) {}
  virtual void LoadGeneralTutorials() {}
  virtual void LoadLocationTutorials() {}
  virtual void LoadLevelTutorials() {}
  virtual bool HasUnfinishedTutorial() const { return false; }
  // A tutorial runs and no blocking dialog suspends the manager.
  virtual bool IsTutorialRunning() const { return false; }
  virtual bool IsPaused() const { return false; }
  // A cloud copy replaced the records: the dialogs that paused the scripts
  // are gone.
  virtual void ClearPaused() {}
  virtual void StopTutorial() {}
  virtual void UnloadScripts() {}
  // After a cloud copy: finishes the tutorials the new record marks complete.
  virtual void SyncCompletedTutorials() {}
  // The dialog shade jumps to its target instead of fading.
  virtual bool IsInstantShade() const { return false; }
  // The dialog shade is not drawn.
  virtual bool IsShadeSuppressed() const { return false; }
  virtual void Update(float /*dt*/) {}
  // A tutorial runs that does not allow interruption.
  virtual bool IsBlocking() const { return false; }
  // A level is played again: its tutorial scripts start over.
  virtual void RestartScreenTutorials() {}
  // The level has finished: what a tutorial froze runs again.
  virtual void OnLevelFinished() {}
  // The wallet client reset the game's interface: a running tutorial ends.
  virtual void ForceEnd() {}
  // The pointer over the tutorial box; a handled press is consumed.
  virtual bool OnPointerDown(const Ulmara::Vector2& /*point*/) { return false; }
  virtual void OnPointerUp(const Ulmara::Vector2& /*point*/) {}
  // The tutorial box is shown and keeps the pointer from what lies beneath.
  virtual bool IsBoxModalShown() const { return false; }
  // The tutorial box's node and its animations' nodes, for a screen's layer.
  virtual Ulmara::ISceneNode* GetTutorialNode() { return nullptr; }
  virtual void AddAnimationNodes(const char* /*layer*/) {}
};

class IChallengeManager : public IGamePart {
public:
  virtual void Refresh() {}
  // The challenge of a restaurant: made current, its levels all played, its
  // state (3 started, 6 reward claimed); the current one, 0 for none.
  virtual void SelectLocation(int /*location*/) {}
  virtual bool AreAllLevelsPlayed(int /*location*/) const { return false; }
  virtual int GetState(int /*location*/) const { return 0; }
  virtual int GetCurrentLocation() const { return 0; }
  virtual void SetInChallenge(bool /*in*/) {}
  virtual bool IsChallengeActive() const { return false; }
  // The next challenge level of the challenge restaurant.
  virtual int GetNextLevelNumber() const { return 1; }
  virtual void Update(float /*dt*/) {}
  virtual void UpdateState() {}
  // Seconds until the challenge notification; 0 or less for none.
  virtual double GetNotificationDelay() const { return 0.0; }
  // The restaurant information shows the challenge part while this is set.
  virtual bool IsShowChallenge() const { return false; }
  virtual void SetShowChallenge(bool /*show*/) {}
  // The challenge stopped running while its part was shown.
  virtual void MarkEndedWhileShown() {}
  // The running challenge's end and its clock, in seconds.
  virtual int64_t GetEndTime() const { return 0; }
  virtual int64_t GetCurrentTime() const { return 0; }
  virtual int GetLevelCount() const { return 0; }
  virtual int GetRewardCoins() const { return 0; }
  virtual int GetRewardGems() const { return 0; }
  // A challenge period runs; the next update decides the challenge state
  // again.
  virtual bool IsPeriodActive() const { return false; }
  virtual void RequestRefresh() {}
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
  virtual void Update(float /*dt*/) {}
  // The last customer of the level's list walks in.
  virtual void SetLastCustomerPhase(bool /*on*/) {}
  // Reads "Tasks_Loc%02d" of the restaurant.
  virtual void LoadTasks(int /*location*/) {}
  // Recounts the task entries that follow the restaurant's kitchen and interior.
  virtual void RecountRestaurantStats() {}
  virtual void Refresh() {}
  // The coins of a table (counted from 0) were tapped away.
  virtual void OnTableMoneyTaken(int /*table*/) {}
  // Customers, each named by its order id for the level: a dish served (the
  // served item's data may be null), an order completed, a customer who gave
  // up, a customer who walked in and took its place.
  virtual void OnDishServed(const char* /*dish*/, const CItemData* /*served*/) {}
  virtual void OnCustomerServed(const STaskCustomer& /*customer*/) {}
  virtual void OnCustomerLeft(int /*order*/) {}
  virtual void OnCustomerEntered(int /*order*/) {}
  // A waiting customer's mood fell to that mood flag (8 raging, 4 angry).
  virtual void OnCustomerMood(int /*mood*/) {}
  // A customer's second request ran out of patience.
  virtual void OnSecondRequestMissed() {}
  // Writes every task's state into the current restaurant's block.
  virtual void SaveProgress() {}
  // Free coins (currency 0) or gems (1) were granted.
  virtual void OnFreeCurrency(int /*currency*/, int /*amount*/) {}
  // Tasks of the current restaurant completed, and of those claimed.
  virtual int GetCompletedCount() const { return 0; }
  virtual int GetClaimedCount() const { return 0; }
  // A repairman finished walking to the appliance.
  virtual void CountRepair(IApparatus* /*apparatus*/) {}
  virtual void OnTipMissed() {}
  // The interior's value of a bonus (kind 0 "Tips", 1 "TipTime", 2
  // "ExtraCustomers", 3 "ExitTime") changed: open tasks it now meets complete.
  virtual void OnBonusChanged(float /*value*/, int /*kind*/) {}
  // An interior item reached the level, bought for those prices.
  virtual void OnItemUpgraded(const char* /*item*/, int /*level*/, int /*coins*/, int /*gems*/, int /*experience*/,
                              CEnvironmentItem* /*environmentItem*/)
  {
  }
  // A level ended: the tasks forget the level's counts.
  virtual void ResetLevel() {}
  // The end of a level, in this order: a replayed completed level marks the
  // replay tasks; one mark per customer lost; the level is evaluated; once
  // the result is recorded the level is closed.
  virtual void MarkReplayTasks() {}
  virtual void MarkCustomerLost() {}
  virtual void EvaluateLevel() {}
  virtual void CloseLevel() {}
  // Hands the number of claimable tasks to the heads-up display.
  virtual void UpdateHudTaskCount() {}
  // The coin-collecting tasks forget the last table served; every move of
  // an item in the kitchen calls it.
  virtual void ResetTakeMoneyOrder() {}
  virtual void OnApparatusUsed(const char* /*apparatus*/) {}
  // A combiner served a plate of that place (1 to 10) from its table stock.
  virtual void MarkPlaceUsed(int /*place*/) {}
  // A dish finished on an appliance; item may be null.
  virtual void OnDishMade(const char* /*dish*/, COutputItem* /*item*/) {}
  // A heap machine made that many portions from an empty tray.
  virtual void CheckIcePortionsAtOnce(int /*count*/) {}
  // A blower's item was released where nothing took it.
  virtual void OnBalloonLost() {}
  // An item was parked on a warmer's place, or taken out of it.
  virtual void OnFoodWarmerItemPlaced(IItemNode* /*place*/) {}
  virtual void OnFoodWarmerItemTaken(IItemNode* /*place*/) {}
};

class IDialogManager : public IGamePart {
public:
  virtual void DestroyAllDialogs() {}
  // Coins another dialog paid, added to the totals of the open result screens.
  virtual void AddToResultScreens(int /*amount*/) {}
  virtual IGamePart* GetTaskListDialog() { return nullptr; }
  // The dialog of that kind, or null.
  virtual IGamePart* FindDialog(int /*kind*/) { return nullptr; }
  virtual void ResetSlotMachineDialog() {}
  virtual bool IsDialogOpen(int /*kind*/) const { return false; }
  virtual bool IsTopDialog(int /*kind*/) const { return false; }
  // The kind of the top open dialog, 0 when none is open; -1 without a
  // dialog renderer.
  virtual int GetTopDialogKind() const { return -1; }
  // Offers the HolidayDailyBonus dialog when its conditions hold.
  virtual void TryShowHolidayDailyBonus() {}
  // The dialog renderer's open-dialog list is not empty.
  virtual bool HasOpenDialogs() const { return false; }
  // Opening and closing, as the game states and dialogs ask for them.
  virtual void ShowDialog(int /*kind*/, bool /*overlay*/, int /*info*/) {}
  virtual void CloseTopDialog() {}
  // False when no dialog of that kind is open.
  virtual bool CloseDialog(int /*kind*/, bool /*process*/) { return false; }
  virtual void CloseAllDialogs(bool /*release*/, bool /*process*/) {}
  virtual void Update() {}
  // The top open dialog: a pointer event far off screen, then suspension;
  // and resumption.
  virtual void SuspendTopDialog() {}
  virtual void ResumeTopDialog() {}
  // Marks the screen blur suspended; true when it was not frozen yet, so the
  // current screen must show its layers (the blur is then frozen).
  virtual bool SuspendBlur() { return false; }
  virtual void EndSliderDrag() {}
  // Every dialog registers its table of button ids for the scripts.
  virtual void RegisterButtonTables() {}
  // Resets the flags of the CloudSignIn and LevelUpXp dialogs.
  virtual void ResetProgressFlags() {}
  // The dialog of that kind asked to open itself; true when it did.
  virtual bool TryOpen(int /*kind*/) { return false; }
  // The dialog's timed entry was removed.
  virtual void OnTimerEnded(int /*kind*/) {}
  virtual void SetButtonsActive(bool /*active*/) {}
  virtual void ShowUpdates(int /*mode*/) {}
  // The holiday dialog for an occasion.
  virtual void RefreshHolidayOccasion(const char* /*occasion*/) {}
  virtual void SetHolidayText(const char* /*occasion*/) {}
  // The holiday dialog sets or clears the central object's flag itself.
  virtual void TryOpenHoliday() {}
  virtual void SetUnlockLocation(int /*location*/) {}
  // The restaurant the UnlockLocation dialog shows; -1 for none.
  virtual int GetUnlockLocation() const { return -1; }
  // The restaurant the restaurant-information dialog shows.
  virtual void SetRestaurantInfoLocation(int /*location*/) {}
  virtual int GetRestaurantInfoLocation() const { return 0; }
  // Opens the coming-soon notice of a whole map or of one restaurant.
  virtual void ShowComingSoon(bool /*forMap*/) {}
  // The map the unlock dialog of a map shows; the dialog the level-select
  // flow opens next.
  virtual void SetUnlockMapName(const char* /*name*/) {}
  virtual void RefreshMerchandise() {}
  // The program's one offer pop-up: made and registered with the wallet on
  // first use, then it runs the offer flow that waits.
  virtual void RunOfferPopupFlow() {}
  virtual void SetNextDialog(int /*kind*/) {}
  // The layout of the dialogs depends on the resolution; marking it changed
  // answers whether it was.
  virtual bool MarkResolutionChanged() { return false; }
  // After a level: the task-list and kitchen-upgrades dialogs show the new state.
  virtual void RefreshLevelDialogs() {}
  // The top open dialog, once loaded, takes the pointer; true when taken.
  virtual void OnTopDialogPointerMove(const Ulmara::Vector2& /*point*/) {}
  virtual bool OnTopDialogPointerDown(const Ulmara::Vector2& /*point*/) { return false; }
  virtual bool OnTopDialogPointerUp(const Ulmara::Vector2& /*point*/) { return false; }
  // Escape: the top open dialog goes back (Ovenfly::CBaseDialogNode::GoBack).
  // True while a dialog is open or loading, so that the key does nothing else.
  virtual bool GoBack() { return false; }
  // The dialogs' background shade, 0 to 255: where it is and where it fades to.
  virtual float GetShadeFade() const { return 0.0f; }
  virtual float GetShadeTargetFade() const { return 0.0f; }
  virtual void SetShadeTargetFade(float /*fade*/) {}
};

// The kitchen-upgrades dialog's rows, as buying a special offer changes them.
class IKitchenUpgradesDialog {
public:
  virtual ~IKitchenUpgradesDialog() = default;
  virtual void RemoveRow(const char* /*name*/) {}
  virtual void RefreshRows() {}
  // Selects the row with its sound and scrolls it into view.
  virtual void SelectRow(const char* /*name*/) {}
  // The row to select when the dialog opens.
  virtual void SetRowToSelect(const char* /*name*/) {}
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
  virtual void RefreshBalances() {}
  // Balances and the XP bar as the wallet server corrected them.
  virtual void SetCoins(uint32_t /*coins*/) {}
  virtual void SetGems(uint32_t /*gems*/) {}
  virtual void RefreshXPBar() {}
  virtual void SetXPLevel(int /*level*/, int /*target*/) {}
  virtual void SetXPText(int /*xp*/) {}
  // The task badge: completed tasks whose reward is not yet claimed.
  virtual void SetTaskCount(uint32_t /*count*/) {}
  virtual int GetLevel() const { return 1; }
  // Sets its buttons for the dialog now on top.
  virtual void RefreshForTopDialog() {}
  // Where open dialogs stand vertically: the drop offset plus the reference
  // offset.
  virtual float GetDialogOffset() const { return 0.0f; }
  // The display moved during the current update.
  virtual bool MovedThisUpdate() const { return false; }
  // Selector 2 menu, 4 tasks, 128 add coins, 256 add gems.
  virtual void SetButtonActive(bool /*active*/, unsigned /*selector*/) {}
  // A text the tutorial scripts leave for themselves; nothing shows it.
  virtual void SetScriptText(const char* /*text*/) {}
  // The earned-coins and earned-gems effects, unless they play already.
  virtual void PlayEarnEffects(bool /*coins*/, bool /*gems*/) {}
  // Picks the effect of the first active occasion.
  virtual void SelectOccasionEffect() {}
  // Coins visibly left a table: the counter takes the next queued amount.
  virtual void OnTableCoinsCollected() {}
  // The level's customers.
  virtual void SetCustomersRemaining(int /*count*/) {}
  // The level timer: the length of its Spine animation "animation_reverse" in
  // seconds, and how fast that animation runs over the level.
  virtual float GetLevelTimerDuration() const { return 0.0f; }
  virtual void SetLevelTimerSpeed(float /*speed*/) {}
  // A bought special offer's experience: the XP bar's effect pauses while the
  // experience effect plays again from its start.
  virtual void StopXPBarEffect() {}
  virtual void RestartXPEffect() {}
  // The pointer over the display; a taken press or release goes no further.
  virtual bool OnPointerDown(const Ulmara::Vector2& /*point*/) { return false; }
  virtual bool OnPointerUp(const Ulmara::Vector2& /*point*/) { return false; }
  virtual void OnPointerMove(const Ulmara::Vector2& /*point*/) {}
  // The level's coin total for the counter, once a table's coins were taken.
  virtual void QueueCoinTotal(uint32_t /*total*/) {}
  // The coin counter still runs after a table's coins were taken; the XP
  // bar still moves.
  virtual bool IsCountingCoins() const { return false; }
  virtual bool IsCountingExperience() const { return false; }
};

class IAchievementManager : public IGamePart {
public:
  virtual void AddProgress(int /*achievement*/, uint32_t /*amount*/) {}
  virtual void SaveCounters() {}
  virtual void OnGemsSpent(uint32_t /*amount*/) {}
  // The slot machine: coins spent on a spin; a spin's result with its prize.
  virtual void OnCasinoCoinsSpent(uint32_t /*amount*/) {}
  virtual void OnCasinoSpin(bool /*won*/, bool /*coinPrize*/, int /*amount*/) {}
  virtual void RecheckFromSave() {}
  // An interior upgrade was bought for the coins and gave the experience.
  virtual void OnUpgradeBought(int /*coins*/, int /*experience*/) {}
  // An interior item of that name reached the level.
  virtual void OnInteriorItemBought(const char* /*name*/, int /*level*/) {}
  // Suspension: marked suspended, the run's play time back to 0 and the
  // play-time achievement checked. Resumption clears the mark.
  virtual void OnSuspend() {}
  virtual void OnResume() {}
  virtual void UpdatePlayTime(float /*dt*/) {}
  // After a progress reset: per-run state cleared, counters read again.
  virtual void ResetFromSave() {}
  // A game event of that kind (11: a dish burned, 13: the interior is
  // complete).
  virtual void OnGameEvent(int /*kind*/) {}
  // A main dish was finished in the running level.
  virtual void OnMainDishMade() {}
  // The burned-item achievement: minutes a burned item must lie on its
  // place, and whether it was reached already.
  virtual int GetBurnedItemMinutes() const { return 0; }
  virtual bool IsBurnedItemDone() const { return true; }
  virtual void SetBurnedItemDone() {}
  virtual void CompleteAchievement(int /*achievement*/) {}
  // A customer's whole order was served; the kind comes from its type.
  virtual void OnCustomerServed(int /*kind*/) {}
  virtual void OnDrinkSold() {}
  // A level ended: result 0 won (with its stars), 1 lost.
  virtual void OnLevelResult(int /*result*/, int /*stars*/) {}
  // Coins beyond the level's third target that complete achievement 18.
  virtual int GetCoinsAboveTargetGoal() const { return 0; }
  // Completed achievements whose reward is not yet claimed; and claimed.
  virtual int GetUnclaimedCount() const { return 0; }
  virtual int GetClaimedCount() const { return 0; }
};

class ISoundLoader : public IGamePart {
public:
  // UI sound ids 0 to 69; groups are the sound module's.
  virtual void PlayUISound(unsigned /*id*/, int /*group*/) {}
  virtual void StartUISound(int /*id*/, Ulmara::SSoundHandle* /*out*/) {}
  virtual void StopUISound(const Ulmara::SSoundHandle& /*handle*/) {}
  // Loads the sound object on first use; out may be null.
  virtual void PlaySoundObject(Ulmara::Layout::CSoundObject* /*object*/, Ulmara::SSoundHandle* /*out*/,
                               int /*group*/)
  {
  }
  virtual void LoadUISound(unsigned /*id*/, bool /*unloadWhenIdle*/) {}
  virtual void UnloadUISound(int /*id*/) {}
  // Appliance and customer sounds; while held, requests wait for the hold to
  // end and out is written only then. A play whose out is gone by then is
  // left out.
  virtual void PlayGameSound(Ulmara::CSoundData* /*sound*/, std::weak_ptr<Ulmara::SSoundHandle> /*out*/) {}
  virtual void StopGameSound(Ulmara::CSoundData* /*sound*/, const Ulmara::SSoundHandle& /*handle*/) {}
  virtual void StopGameSounds() {}
  virtual void SetGameSoundsHeld(bool /*held*/) {}
  virtual bool AreGameSoundsHeld() const { return false; }
  virtual bool IsMuted() const { return false; }
  virtual void Update(float /*dt*/) {}
  // A sound group held while a dialog covers the screen, and let go.
  virtual void PauseSoundGroup(int /*group*/) {}
  virtual void ResumeSoundGroup(int /*group*/) {}
  // Sound group 0 paused by a dialog: the pause menu sets it when it pauses
  // the group; the loader resumes the group and clears it once the last of
  // the dialogs that pause it has closed.
  virtual bool IsMusicPaused() const { return false; }
  virtual void SetMusicPaused(bool /*paused*/) {}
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
  virtual void AttachToApparatus() {}
  // Ends it as an offer.
  virtual void Expire() {}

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
  virtual std::vector<SSpecialOfferMachine*> GetMachines(int /*location*/) const { return {}; }
  virtual void Load(int /*location*/) {}
  // The current restaurant's machines drive their appliances, in automatic
  // mode where the player bought them and left them on.
  virtual void AttachToCurrentLocation() {}
  // Marks the restaurant's running offers whose end has passed as expired.
  virtual void ExpireOffers(int /*location*/) {}
  virtual std::vector<SSpecialOffer> GetOffers() const { return {}; }
  virtual void Clear() {}
};

class IFacebookHelper : public IGamePart {
public:
  virtual void Refresh() {}
  // Empty when not logged in.
  virtual std::string GetFacebookId() const { return {}; }
  virtual void ProcessPendingAction() {}
  // Sends the social-network companion its reset request.
  virtual void ResetCompanion() {}
  // A login finished: the pending action runs.
  virtual void OnLoginSucceeded() {}
  // The listeners hear how the login ended.
  virtual void TellLoginSucceeded() {}
  virtual void TellLoginFailed(const std::string& /*reason*/) {}
};

class ISocialObjectPool : public IGamePart {
public:
  virtual void Clear() {}
};

class IRestaurantLoader : public IGamePart {
public:
  virtual void ResetFlags() {}
  // One more step towards the level (-1: the one the restaurant keeps);
  // true once it was started.
  virtual bool LoadLevel(int /*level*/) { return true; }
  // One more step towards the interior of the restaurant; true once ready.
  virtual bool LoadInterior() { return true; }
};

class ILocationData : public IGamePart {
public:
  // Bits of the pending refreshes.
  enum ERefresh : unsigned { REFRESH_APPARATUS = 1, REFRESH_CUPCAKES = 2, REFRESH_AUTOMATIC = 4 };

  virtual void SetHUD(IHUD* /*hud*/) {}
  // Upgrade discounts and item offers of the current restaurant: on every
  // appliance or ingredient of that name (null: on all); level -1 means
  // every upgrade level.
  virtual void SetApparatusDiscount(int /*percent*/, const char* /*name*/, int /*level*/) {}
  virtual void SetIngredientDiscount(int /*percent*/, const char* /*name*/, int /*level*/) {}
  // Nothing when no appliance has that name.
  virtual void SetApparatusItemOffer(const char* /*name*/, int /*level*/, int /*coins*/, int /*gems*/) {}
  virtual void ResetLevelState() {}
  // The figures of the level being played; null when there is none.
  virtual SLevelState* GetLevelState() { return nullptr; }
  virtual int GetLevelNr() const { return 0; }
  virtual int GetChallengeLevelNr() const { return 0; }
  // Levels of the current restaurant.
  virtual int GetLevelCount() const { return 0; }
  virtual int GetChallengeLevelCount() const { return 0; }
  virtual int GetHighestLevelNr() const { return 0; }
  // The restaurant's bonus levels as (level, bonus coins), in file order.
  virtual std::vector<std::pair<int, int>> GetLevelBonuses() const { return {}; }
  // Seconds between the result screens' coin effects.
  virtual float GetWinLoseCoinsEffectDelay() const { return 0.0f; }

  // The current restaurant's things, found by exact name; null when absent.
  virtual bool IsLoaded() const { return false; }
  virtual CIngredient* FindIngredient(const char* /*name*/) const { return nullptr; }
  virtual IApparatus* FindApparatus(const char* /*name*/) const { return nullptr; }
  // The refillable cupcake heap.
  virtual IApparatus* FindCupcakeHeap() const { return nullptr; }
  // The restaurant's cupcake refill button on the heads-up display, when it
  // has one.
  virtual void SetRefillButtonVisible(bool /*visible*/) {}
  // Save indexes in the restaurant's name tables; -1 when absent.
  virtual int GetIngredientIndex(const char* /*name*/) const { return -1; }
  virtual int GetApparatusIndex(const char* /*name*/) const { return -1; }
  virtual int GetDishIndex(const char* /*name*/) const { return -1; }
  virtual CIngredient* GetIngredientAt(int /*saveIndex*/) const { return nullptr; }
  virtual IApparatus* GetApparatusAt(int /*saveIndex*/) const { return nullptr; }
  virtual void RebuildActiveApparatusList() {}
  virtual void AddPendingRefresh(unsigned /*bits*/) {}
  // Texts of the current restaurant in another language.
  virtual void ReloadTexts(int /*language*/) {}
  virtual float GetLevelXPRate() const { return 1.0f; }
  virtual float GetRestaurantXPRate() const { return 1.0f; }
  // A served customer's money taken: the state of that customer id leaves
  // phase 7 for 6 and is marked collected; null when there is none.
  virtual void* TakeCustomerCoins(int /*customerId*/, unsigned& /*coins*/, unsigned& /*tip*/) { return nullptr; }
  // The level's earned coins and its coin, tip and experience totals.
  virtual void AddLevelEarnings(unsigned /*total*/, unsigned /*coins*/, unsigned /*tip*/, int /*experience*/) {}
  // The window lost the focus during the interior screen.
  virtual void OnInteriorFocusLost() {}
  // In restaurant order.
  virtual std::vector<CIngredient*> GetIngredients() const { return {}; }
  virtual std::vector<IApparatus*> GetApparatusList() const { return {}; }
  // The appliance sounds of the restaurant's layout; null while none is built.
  virtual const CApparatusSounds* GetApparatusSounds() const { return nullptr; }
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
  virtual bool IsShown() const { return false; }
  virtual void Hide() {}
  virtual void AddHint(const SHint& /*hint*/) {}
  virtual void ResetHintPosition() {}
  // Builds the screen for a layout variant ("" for the plain one).
  virtual void Build(const std::string& /*variant*/) {}
  virtual void Refresh() {}
  // 0 before a restaurant map, 1 before a restaurant, 2 any.
  virtual void SetScreenType(int /*type*/) {}
  // Requests what the screen shows (once).
  virtual void AcquireResources() {}
  // The first screen of the run: put on the layer, texts in the current
  // language, shown at full opacity.
  virtual void ShowOnLayer(const char* /*layer*/) {}
  // Put on the layer and shown at the opacity it has (the start state's
  // screen going on into the first map).
  virtual void ShowKeepingOpacity(const char* layer) { ShowOnLayer(layer); }
  // 0 to 1.
  virtual float GetOpacity() const { return IsShown() ? 1.0f : 0.0f; }
  virtual void Update(float /*dt*/) {}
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
