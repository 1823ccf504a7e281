#pragma once
#include <atomic>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Currency/ovCurrencyAccount.h"
#include "Src/Currency/ovICurrencyManager.h"
#include "Src/Currency/ovRequest.h"
#include "Src/Dialogs/Kit/ovButton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace currency {
class Client;
}
namespace Ulmara {
class CEventDispatcher;
}

namespace Ovenfly {
struct SSaveData;
class CPieLoading;
} // namespace Ovenfly

namespace Ovenfly::Currency {
class CloudHelper;
class CurrencyDelegate;
class CommandBuilder;
class GetRequest;
} // namespace Ovenfly::Currency

namespace Ovenfly {

// The game's one entry to the wallet server: it owns the client and the
// request queue, keeps the player's account state, reports progress and
// spending as commands and keeps the commands' "extra" answers.
class CCurrencyManager : public ICurrencyAccount {
public:
  using ExtraAnswers = std::map<std::string, std::map<std::string, std::string>>;

  explicit CCurrencyManager(SCurrencyParts parts = {});
  ~CCurrencyManager() override;
  CCurrencyManager(const CCurrencyManager&) = delete;
  CCurrencyManager& operator=(const CCurrencyManager&) = delete;

  // ICurrencyManager.
  ICurrencyAccount* GetAccount() override { return this; }
  currency::Client& GetClient() override { return *m_pClient; }
  const std::string& GetSessionToken() const override { return m_sSession; }
  Currency::RequestQueue& GetRequestQueue() override { return *m_pQueue; }
  void RefreshServerState(bool reload) override;
  int32_t GetResultStatus(const std::string& requestId) override;
  void EraseResult(const std::string& requestId) override;
  void PollConnection() override;
  void DropSession() override;
  void SetExtra(const std::string& command, const std::string& key, const std::string& value) override;
  void OnPlayerCreated(const std::string& token) override;

  void AddDelegate(Currency::CurrencyDelegate* delegate);
  void RemoveDelegate(Currency::CurrencyDelegate* delegate);
  void AddObserver(Currency::RequestDelegate* observer);
  void RemoveObserver(Currency::RequestDelegate* observer);
  // Requests waiting or in flight stop calling a delegate about to go.
  void ForgetRequestDelegate(Currency::RequestDelegate* delegate);
  bool HasRequestFor(const Currency::RequestDelegate* delegate);

  // Store purchases left to the wallet server (kept by
  // Currency::KeepPendingPurchase): once there is a session each is
  // confirmed to the store and reported to the listeners, in hand-over order.
  void FinishPurchases();

  // Account.
  void Connect();
  void Start();
  void EnsureSession() override;
  void EnsureCreate() override;
  void EnsureMigrate() override;
  void Logout();
  void SaveIfDue();
  // Uploads the collected log text while the server wants player logs.
  void SendPendingLog();
  void RequestServerState(const std::vector<std::string>& keys, bool reload) override;
  void CheckStamp(uint64_t stamp);
  void ResetProgress();
  void SetActiveMode(bool active) override;
  void OnPause();
  void OnResume();
  bool IsQueueEmpty();
  bool CanRefresh() const;
  bool HasClockProblem() const;
  // Gates the first cycles: while it holds, failures count towards a report.
  bool IsStarting();
  void Update(float seconds);
  void NotifyLogin(int32_t status) override;
  void NotifyLogout(int32_t status) override;
  void NotifyGetAnswer(Currency::GetRequest* data) override;
  void NotifySessionCleared() override;
  void NotifyReset() override;

  // The wallet's dialogs (62 to 71, 85): each Show keeps a set of dialogs on
  // top and replaces any other wallet dialog; while the game cannot show one
  // it waits as the pending dialog.
  void ShowNoInternetDialog(const ButtonCallback* retry);
  void ShowTimeoutDialog(const ButtonCallback* retry);
  void ShowIntegrityDialog();
  void ShowSessionDialog(bool force) override;
  void ShowServerGiftsDialog();
  void ShowRollbackDialog();
  void ShowConnectionProblem();
  // Whether and which dialog a failed cycle shows.
  void ReportFailure(int32_t status);
  void SetDialogCode(int32_t status);
  void ShowOrDeferDialog(int id);
  bool IsDialogBlocked() const;
  // The current wallet dialog when it is the dialog on top, else 0.
  int GetActiveCurrencyDialog() const;
  int GetPendingDialog() const { return m_iPendingDialog; }
  // The network check of every update; false while the first probe round
  // of an active player is still out.
  bool CheckConnectivity(float seconds);
  // The server's state replaced local progress: the screens follow.
  void ApplyServerState();
  // After a progress reset of the game data.
  void Reinitialise();
  void RequestReinitialise() { m_bReinitialiseRequested = true; }
  void SyncLevelProgress();
  void UpdateLevelLockedRestaurant();
  // The waiting pie at that speed; null until first shown.
  void ShowWaitingAnimation(float speed);
  CPieLoading* GetWaitingAnimation() const { return m_pPie.get(); }
  // A request is out and the waiting pie already tells the player so.
  bool IsWaitingForRequest();
  // The offers manager's refresh, when the game has one.
  void RefreshOffers() override;

  // The save record's wallet words.
  int32_t GetPendingCoins() const override;
  int32_t GetPendingGems() const override;
  // The server's gifts, kept until the player has seen them.
  void AddAdjustments(int32_t coins, int32_t gems) override;
  // 0 coins, 1 gems.
  int32_t ReadAdjustment(int which) const;
  // The last rollback the player was told of.
  int32_t GetAcknowledgedRollback() const;
  void SetAcknowledgedRollback(int32_t number);
  std::string ReadStoredToken() const;
  void StoreToken() override;
  void ClearAccount() override;
  void SetSetupFlag(bool set) override;
  void StoreStamp() override;
  void AddPendingCurrency(int32_t coins, int32_t gems) override;
  void SubtractPendingCurrency(int32_t coins, int32_t gems, bool clamp) override;
  void ApplyAdjustments() override;
  int32_t GetWalletFlags() const;
  int32_t GetSaveId() const;
  void SetWalletFlag(int32_t bit, bool set) override;
  // The token area of any game record.
  static std::string ReadTokenOf(const SSaveData& record);

  // Commands.
  void SendAchievement(int32_t index);
  void SendChallenge(int32_t location, const std::string& type, Currency::RequestDelegate* delegate);
  void SendTask(int32_t location, int32_t task);
  void SendDailyCheck();
  void SendDailyUsed(bool bonus, int32_t days);
  void SendTwoWeeks();
  void SendFree(const std::string& id, const std::string& type);
  void SendGeneratingCoins(int32_t location, int32_t coins, Currency::RequestDelegate* activeDelegate);
  void SendLevelUp(int32_t level);
  void SendLevelPlayed(int32_t kind, int32_t status, int32_t bonus, int32_t location, int32_t level, int32_t coins,
                       int32_t experience, int64_t time);
  // The level in play, reported with its restaurant, number and the time.
  void ReportLevelState(int32_t challenge, int32_t status, int32_t extra);
  void SendPurchaseItem(int32_t location, const std::string& type, const std::string& name, int32_t progress);
  void SendLootbox(const std::string& type, const std::string& id, const std::vector<int32_t>& locations,
                   int32_t attempts, Currency::RequestDelegate* delegate);
  void SendOccasion(const std::string& type, const std::string& id, int32_t attempts, bool restorable,
                    Currency::RequestDelegate* delegate);
  void SendRedeem(const std::string& type, const std::string& code, int32_t attempts, bool restorable,
                  Currency::RequestDelegate* delegate);
  void SendStarterPack(const std::string& type, const std::string& id, int32_t attempts, bool restorable,
                       Currency::RequestDelegate* delegate);
  void SendCasino(const std::string& type, int32_t id, Currency::RequestDelegate* delegate);
  std::string GetExtra(const std::string& command, const std::string& key) const;
  void ClearExtra(const std::string& command);
  void ReportCupcakeUnlocks();

  const std::string& GetPlayerToken() const override { return m_sPlayerToken; }
  void SetSession(const std::string& session) override { m_sSession = session; }
  bool IsActiveMode() const override { return m_bActiveMode; }
  bool IsLoginInFlight() const { return m_bLoginInFlight; }
  int32_t GetFailureCount() const { return m_iFailureCount; }
  int32_t GetLastFailureStatus() const { return m_iLastFailureStatus; }

  // What the account requests and the cloud helper change.
  void Queue(Currency::Request* request) override;
  const SCurrencyParts& GetParts() const override { return m_parts; }
  Currency::CloudHelper& GetCloudHelper() override { return *m_pCloudHelper; }
  std::string GetDeviceId() const override;
  // Empty while the player is not signed in to the social network.
  std::string GetSocialId() const override;
  void SetPlayerToken(const std::string& token) override { m_sPlayerToken = token; }
  void SetLoginInFlight(bool inFlight) override { m_bLoginInFlight = inFlight; }
  bool IsLogoutInFlight() const { return m_bLogoutInFlight; }
  void SetLogoutInFlight(bool inFlight) override { m_bLogoutInFlight = inFlight; }
  bool IsSaveInFlight() const { return m_bSaveInFlight; }
  // A cleared save flag and timer send a SAVE at the next update.
  void SetSaveInFlight(bool inFlight) override { m_bSaveInFlight = inFlight; }
  void SetSaveTimer(float seconds) override { m_fSaveTimer = seconds; }
  bool IsOffersRefreshDue() const { return m_bOffersRefreshDue; }
  void SetOffersRefreshDue(bool due) override { m_bOffersRefreshDue = due; }
  bool IsFirstCheckDone() const override { return m_bFirstCheckDone; }
  void SetFirstCheckDone(bool done) override { m_bFirstCheckDone = done; }
  uint64_t GetDataStamp() const override { return m_uDataStamp; }
  void SetDataStamp(uint64_t stamp) override { m_uDataStamp = stamp; }
  // 1: a server state to apply, 2: the same from a reloading GET.
  int32_t GetPendingNotification() const override { return m_iPendingNotification; }
  void SetPendingNotification(int32_t notification) override { m_iPendingNotification = notification; }
  void SetRefreshAfterNextScreen(bool refresh) override { m_bRefreshAfterNextScreen = refresh; }
  void SetPendingLevelDelta(int32_t delta) override { m_iPendingLevelDelta = delta; }
  bool IsRollbackNoticeDue() const { return m_bRollbackNoticeDue; }
  bool IsCloudDialogOpen() const { return m_bCloudDialogOpen; }
  // The first probe round of an active run was looked at.
  bool IsConnectivityChecked() const { return m_bConnectivityChecked; }
  float GetSaveTimer() const { return m_fSaveTimer; }
  bool IsConnectivityRequired() const { return m_bConnectivityRequired; }
  // Also wallet flag bit 3.
  void SetConnectivityRequired(bool required) override;
  // The player must be online and the device is not, or the probes found no
  // host.
  bool IsWaitingForConnection() const;
  bool ArePlayerLogsEnabled() const { return m_bPlayerLogsEnabled; }
  // Also the log output's; disabling empties its text.
  void SetPlayerLogs(bool enabled) override;
  void LoadStoredStamp() override;
  int32_t GetRollbackNumber() const { return m_iRollbackNumber; }
  void SetRollbackNumber(int32_t number) override { m_iRollbackNumber = number; }
  // The wallet's verdict dialogs.
  static bool IsCurrencyDialogId(int id);
  // One of them is the dialog on top.
  bool IsCurrencyDialogOnTop() const;
  // True for the run's first successful login only.
  bool TakeFirstLogin() override { return !std::exchange(m_bLoggedInBefore, true); }

  // ---- The verdict dialogs hold sending back while they are shown. ----
  bool IsSendingEnabled() const { return m_bSendingEnabled; }
  void SetSendingEnabled(bool enabled) { m_bSendingEnabled = enabled; }

  // The queue's calls; the manager's fields have no lock, so the worker only
  // runs them while the game is leaving or suspending.
  class RequestQueueDelegate : public ICurrencyManager::RequestQueueDelegate {
  public:
    explicit RequestQueueDelegate(CCurrencyManager* manager) : m_pManager(manager) {}
    void OnSendDue() override;
    void OnAnswersReady() override;
    void OnRequestCancelled(Currency::Request* request, int reason) override;

  private:
    CCurrencyManager* m_pManager;
  };

private:
  // Hears the screens, dialogs and downloads the wallet's dialogs wait for.
  class EventHandler : public Ulmara::IEventHandler {
  public:
    explicit EventHandler(CCurrencyManager* manager) : m_pManager(manager) {}
    void OnEvent(const Ulmara::SEvent* event) override;

  private:
    CCurrencyManager* m_pManager;
  };

  void OnEvent(const Ulmara::SEvent* event);
  void Subscribe();
  void Unsubscribe();
  // Closes the current wallet dialog on top unless its id is kept; false
  // when it was kept.
  bool ReplaceDialogOnTop(std::initializer_list<int> keep);
  void SendPendingDialog();
  void RefreshProbes(float seconds);
  void QueueAccountRequest(Currency::ERequestKind kind);
  bool HasWaitingOrInFlight(Currency::ERequestKind kind);
  void AdvanceSaveId();
  void SaveNow();
  // The kept last server time; 0 without one, or for one that cannot be.
  static double StoredServerTime();
  void KeepServerTime();
  // Builds the command, runs EnsureSession first when there is no session
  // and queues it.
  void SendCommand(Currency::CommandBuilder& builder);
  bool IsNetworkAvailable() const;
  bool CycleHasReportedHardFailure();
  void BackOff();

  SCurrencyParts m_parts;
  std::vector<Currency::CurrencyDelegate*> m_delegates;
  std::vector<Currency::RequestDelegate*> m_observers;
  ExtraAnswers m_extra;
  std::string m_sPlayerToken;
  std::string m_sSession;
  uint64_t m_uDataStamp = 0;
  std::unique_ptr<currency::Client> m_pClient;
  std::unique_ptr<Currency::RequestQueue> m_pQueue;
  std::unique_ptr<RequestQueueDelegate> m_pQueueDelegate;
  std::unique_ptr<Currency::CloudHelper> m_pCloudHelper;
  // By id: the dialog manager owns the dialog.
  int32_t m_iCurrentDialog = 0;
  std::unique_ptr<CPieLoading> m_pPie;
  int32_t m_iPendingDialog = -1;
  int32_t m_iPendingLevelDelta = 0;
  int32_t m_iRetryExponent = 0;
  int32_t m_iFailureCount = 0;
  int32_t m_iRollbackNumber = -1;
  float m_fRefreshTimer = 1.0f;
  float m_fProbeTimer = 0.0f;
  float m_fConnectivityTimer = 1.0f;
  float m_fSaveTimer = 0.0f;
  int32_t m_iLastFailureStatus = 0;
  // The last server time written to the local settings.
  double m_fKeptServerTime = 0.0;
  int32_t m_iPendingNotification = 0;
  bool m_bCloudDialogOpen = false;
  bool m_bReinitialiseRequested = false;
  // Apart from the first GET's answer, which the login's REWARD waits for.
  bool m_bConnectivityChecked = false;
  bool m_bRollbackNoticeDue = false;
  bool m_bAdjustmentNoticeDue = false;
  bool m_bSendingEnabled = true;
  bool m_bLoginInFlight = false;
  // Cleared by the queue's worker, read by the shutdown wait on the game thread.
  std::atomic<bool> m_bLogoutInFlight{false};
  bool m_bClientReset = false;
  bool m_bActiveMode = false;
  bool m_bPlayerLogsEnabled = false;
  bool m_bRefreshAfterNextScreen = false;
  bool m_bOffersRefreshDue = false;
  bool m_bLoggedInBefore = false;
  bool m_bSaveInFlight = false;
  bool m_bFirstCheckDone = false;
  bool m_bConnectivityRequired = false;
  bool m_bStartGate = true;

  // The game's answers to "daily" and "twoWeeks", as request delegates.
  class ReturnRewardDelegate : public Currency::RequestDelegate {
  public:
    explicit ReturnRewardDelegate(bool daily) : m_bDaily(daily) {}
    void OnSuccess(Currency::Request* request) override;

  private:
    bool m_bDaily;
  };
  ReturnRewardDelegate m_dailyDelegate{true};
  ReturnRewardDelegate m_twoWeeksDelegate{false};
  Ulmara::CEventDispatcher* m_pDispatcher = nullptr;
  EventHandler m_eventHandler{this};
};

} // namespace Ovenfly
