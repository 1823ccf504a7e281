#pragma once
#include <cstdint>
#include <string>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Game/ovAchievementEvents.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

class CGameData;
struct SSaveData;


// The player's 66 achievements: targets from "XmlFile:Configs.Achievements",
// progress in the save record, counted from the game's reports. A completion
// posts AchievementCompleted and a notification; rewards are the dialog's.
class CAchievementManager : public IAchievementManager,
                            public Ulmara::IEventHandler,
                            public CNotificationArgListener {
public:
  static constexpr int kCount = 66;
  // The fixed ids by index; the configuration names them exactly.
  static const char* const kIds[kCount];

  explicit CAchievementManager(CGameData* gameData);
  ~CAchievementManager() override;
  CAchievementManager(const CAchievementManager&) = delete;
  CAchievementManager& operator=(const CAchievementManager&) = delete;

  // Persistence.
  void SaveCounters() override;
  void ResetFromSave() override;
  void RecheckFromSave() override;

  // Primitives; each ignores an achievement the configuration does not name.
  void AddProgress(int n, uint32_t amount) override;
  void SetProgress(int n, int32_t value);
  void CompleteAchievement(int n) override;
  bool IsCompleted(int n) const;
  bool IsEnabled(int n) const { return n >= 0 && n < kCount && m_enabled[n]; }
  uint32_t GetTarget(int n) const { return m_target[n]; }
  uint32_t GetProgress(int n) const;
  Ulmara::CString GetNotificationText(int value) override;

  int GetUnclaimedCount() const override;
  int GetClaimedCount() const override;

  // Reports.
  void OnEvent(const Ulmara::SEvent* event) override;
  void OnGameEvent(int kind) override;
  void OnLevelResult(int result, int stars) override;
  void OnCustomerServed(int kind) override;
  void OnDrinkSold() override;
  void OnGemsSpent(uint32_t amount) override;
  void OnUpgradeBought(int coins, int experience) override;
  void OnDailyReward(int days, int coins, int gems);
  void OnCasinoCoinsSpent(uint32_t amount) override;
  void OnCasinoSpin(bool won, bool coinPrize, int amount) override;
  void OnInteriorItemBought(const char* name, int level) override;
  void OnMainDishMade() override { m_bMainDishMade = true; }
  void UpdatePlayTime(float dt) override;
  void OnSuspend() override;
  void OnResume() override { m_bSuspended = false; }
  int GetBurnedItemMinutes() const override { return m_iBurningMinutesTarget; }
  bool IsBurnedItemDone() const override { return m_bBurningAlert; }
  void SetBurnedItemDone() override { m_bBurningAlert = true; }
  int GetCoinsAboveTargetGoal() const override { return m_iCoinsAboveTarget; }

  float GetContinuousPlayTime() const { return m_fPlayTime; }

private:
  void ReadConfiguration();
  void LoadCounters(bool withCasino);
  void ClearLevelCounters();
  void WonBranch();
  void CheckPlayTime();
  void SetXPLevelProgress();
  void RecordLevelWon();
  void CheckThreeStarRestaurants();
  // 63 when the cookers' places burning at this moment are exactly its
  // target; once per run.
  void CheckBurningDishes();
  void SetUnlessCompleted(int n, int32_t value);
  SSaveData* Save() const;

  CGameData* m_pGameData; // not owned
  uint32_t m_target[kCount] = {};
  bool m_enabled[kCount] = {};
  std::string m_analyticsName[kCount]; // kept; nothing reads it
  int m_iDishesBinned = 0;
  int m_iRunWithoutBurning = 0;
  int m_iResultRun = 0;
  int m_iServeStreak = 0;
  int m_iWinRun = 0;
  int m_iRunWithoutLostCustomers = 0;
  int m_iXPForUpgrade = 0;
  int m_iFastServeCount = 4;
  int m_iLostLevelsTarget = 0;
  int m_iWinRunTarget = 0;
  int m_iDishesBinnedTarget = 0;
  int m_iCoinsAboveTarget = 0;
  int m_iCasinoLossRun = 0;
  int m_iCasinoLossesTarget = 0;
  int m_iCasinoWinTarget = 0;
  int m_iBurningMinutesTarget = 0;
  int m_iBurningDishesTarget = 0; // -1 once 63 fired in this run
  int m_iLastResult = 2; // 0 won, 1 lost, 2 none yet
  float m_fPlayTimeTarget = 0.0f;
  float m_fFastServeWindow = 3.0f;
  float m_fFastServeClock = 0.0f;
  float m_fPlayTimeStep = 0.0f;
  float m_fPlayTime = 0.0f;
  bool m_bFastServeDone = false;
  bool m_bPaused = false;
  bool m_bSuspended = false;
  bool m_bMainDishMade = false;
  bool m_bBurningAlert = false;
  bool m_bDishBurned = false;
  bool m_bCustomerLost = false;
  CNotificationArg* m_pNotification = nullptr; // owned
};

} // namespace Ovenfly
