#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Currency/ovRequest.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

class CGameData;
struct SLocationSave;

// A restaurant's challenge, as its save block keeps it; below 1 is none.
enum class EChallengeState : int {
  None = 0,
  Selected = 1,
  Seen = 2,
  Started = 3,
  Finished = 4,
  Consoled = 5,
  RewardPending = 6,
};

// The wallet's "challenge" command as this manager sends it; the delegate,
// when given, must outlive the request.
class IChallengeCommands {
public:
  virtual ~IChallengeCommands() = default;
  virtual void SendChallenge(int location, const char* type, Currency::RequestDelegate* delegate) = 0;
};

// Restaurant challenges: fortnightly cycles whose first 87 hours offer one
// eligible restaurant's extra levels. The clock follows the wallet server,
// or offline the device clock from the last known challenge time.
class CChallengeManager : public IChallengeManager, public Ulmara::IEventHandler {
public:
  static constexpr int64_t kCycleStart = 64800;
  static constexpr int64_t kCycleLength = 1209600;
  static constexpr int64_t kPeriodLength = 313200;
  static constexpr int64_t kLastDay = 86400;
  static constexpr int64_t kSeenAgain = 3024000;
  static constexpr int kMinXPLevel = 10;
  static constexpr int kNoChallengeRestaurant = 9;
  static constexpr int kTimeoutValue = 600;

  // Commands go to the game data's currency manager unless a sender is given.
  explicit CChallengeManager(CGameData* gameData, std::unique_ptr<IChallengeCommands> commands = nullptr);
  ~CChallengeManager() override;
  CChallengeManager(const CChallengeManager&) = delete;
  CChallengeManager& operator=(const CChallengeManager&) = delete;

  void OnEvent(const Ulmara::SEvent* event) override;
  void Update(float seconds) override;
  void Refresh() override;
  void UpdateState() override;

  // The challenge clock in seconds since 1970; 0 when unknown.
  int64_t GetCurrentTime() const override;
  int64_t GetEndTime() const override { return m_iPeriodEnd; }
  int GetNextLevelNumber() const override;
  static bool AreChallengeLevelsCompleted(const SLocationSave* block, int count, int firstIndex);
  bool HasNoConsolationResult() const;
  double GetSecondsUntilNextChallenge() const;
  double GetNotificationDelay() const override { return GetSecondsUntilNextChallenge(); }
  void LoadConfig();
  void ClearConfig();

  // What the restaurant map and the challenge dialogs read and change.
  void SelectLocation(int location) override;
  bool AreAllLevelsPlayed(int location) const override;
  int GetState(int location) const override;
  int GetCurrentLocation() const override { return m_iCurrentLocation; }
  void SetInChallenge(bool in) override { m_bChallengeMode = in; }
  bool IsChallengeActive() const override { return m_bChallengeMode; }
  bool IsPeriodActive() const override { return m_bActive; }
  void RequestRefresh() override { m_bRefreshPending = true; }
  int GetLevelCount() const override { return m_config.challengeLevels; }
  int GetRewardCoins() const override { return m_config.rewardCoins; }
  int GetRewardGems() const override { return m_config.rewardGems; }
  // The restaurant information shows the challenge part while set; the
  // dialogs mark a challenge that stopped while its part or dialog showed.
  bool IsShowChallenge() const override { return m_bShowChallenge; }
  void SetShowChallenge(bool show) override { m_bShowChallenge = show; }
  void MarkEndedWhileShown() override { m_bEndedWhileShown = true; }
  bool HasEndedWhileShown() const { return m_bEndedWhileShown; }
  bool IsRewardClaimed() const { return m_bRewardClaimed; }
  void SetRewardClaimed(bool claimed) { m_bRewardClaimed = claimed; }
  void SetLevelStartPending() { m_bLevelStartPending = true; }
  bool IsLevelStartPending() const { return m_bLevelStartPending; }
  bool IsStartPending() const { return m_bStartPending; }
  bool IsTimeoutPending() const { return m_bTimeoutPending; }
  bool IsLocalClockAllowed() const { return m_bLocalClockAllowed; }
  int GetRequiredLevel(int location) const;
  bool HasChallenges(int location) const;
  const CNotificationArg& GetTimeoutNotification() const { return *m_pNotification; }

  struct SConfig {
    int consolationCoins = 0;
    int consolationGems = 0;
    int priceCoins = 0;
    int priceGems = 0;
    int rewardCoins = 0;
    int rewardGems = 0;
    int normalLevels = 0;
    int challengeLevels = 0;
  };
  const SConfig& GetConfig() const { return m_config; }

  // Answers the timeout notification's text.
  struct SNotificationListener : CNotificationArgListener {
    Ulmara::CString GetNotificationText(int value) override;
    void OnNotificationAction(int) override {}
  };
  // A "seen" command cancelled for want of a session goes out again.
  struct SSeenRequestDelegate : Currency::RequestDelegate {
    void OnCancelled(Currency::Request* request, int reason) override;
  };
  // A "select" cancelled when a new account's migration clears the queue
  // goes out again: the migrated record holds no selection of this period.
  struct SSelectRequestDelegate : Currency::RequestDelegate {
    void OnCancelled(Currency::Request* request, int reason) override;
  };

private:
  void LoadAllConfigs();
  bool ReadConfig(int location, SConfig* config, int* requiredLevel, bool* hasChallenges) const;
  void SyncLocalClock();
  int64_t GetWindowStart() const;
  void CheckWindow();
  void CollectCandidates(std::vector<int>& fresh, std::vector<int>& seen) const;
  void PostRewardIfDue();
  void Send(int location, const char* type, Currency::RequestDelegate* delegate = nullptr);
  void SendEvent(int id, Ulmara::CEventArgs* args);
  void ShowDialog(int dialog);
  void SetBadge(int location, bool shown);
  bool OnMap() const;
  bool NoDialogOpen() const;
  int TopDialog() const;
  bool TutorialAllows() const;
  void StoreDeviceTime();
  SLocationSave* Block(int location) const;

  bool m_bRefreshPending = true;
  bool m_bFirstUpdate = true;
  bool m_bActive = false;
  bool m_bRewardClaimed = false;
  bool m_bChallengeMode = false;
  bool m_bLocalClockAllowed = false;
  bool m_bTimeoutPending = false;
  bool m_bStartPending = false;
  bool m_bLevelStartPending = false;
  bool m_bShowChallenge = false;
  bool m_bEndedWhileShown = false;
  float m_fCounterBlink = 0.0f;
  float m_fStateCheck = 0.0f;
  float m_fWindowCheck = 10.0f;
  float m_fTimeRefresh = 10.0f;
  int m_iCurrentLocation = 0;
  int64_t m_iPeriodEnd = 0;
  int64_t m_iLocalOffset = 0;
  CGameData* m_pGameData; // not owned
  std::unique_ptr<CNotificationArg> m_pNotification;
  std::vector<int> m_requiredLevel; // by restaurant number - 1
  std::vector<uint8_t> m_hasChallenges;
  SConfig m_config;
  std::unique_ptr<IChallengeCommands> m_pCommands;
};

} // namespace Ovenfly
