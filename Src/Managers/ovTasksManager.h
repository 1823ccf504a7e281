#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Game/ovManagers.h"
#include "Src/Managers/ovTask.h"

namespace Ovenfly {

class CApparatusArg;
class CItemData;
class CLocationData;
struct SLocationSave;


// The wall clock as the time-of-day tasks read it.
struct STaskClock {
  int64_t utcSeconds = 0;
  int32_t localOffset = 0; // local minus UTC, seconds
};

// The level tasks of the current restaurant: read from its table, counted
// from the game's reports by the rules of their kinds, completed into the
// restaurant's save block, and counted for the heads-up display's badge.
// Rewards are paid by the task list when claimed, never here.
class CTasksManager : public ITasksManager, public Ulmara::IEventHandler {
public:
  static constexpr int kSaveEntries = 40;

  CTasksManager(CGameData* gameData, IGamePart* taskListDialog);
  ~CTasksManager() override;
  CTasksManager(const CTasksManager&) = delete;
  CTasksManager& operator=(const CTasksManager&) = delete;

  void OnEvent(const Ulmara::SEvent* event) override;

  // Lifecycle and bookkeeping.
  void LoadTasks(int location) override;
  void ClearTasks();
  void ResetForLevel();
  void Update(float dt) override;
  void SaveProgress() override;
  void LoadSavedProgress(int location);
  void UpdateHudTaskCount() override;
  int GetCompletedCount() const override;
  int GetClaimedCount() const override;
  // The tasks the list shows (neither claimed nor ignored), in table order,
  // with their texts resolved.
  std::vector<STask*> FillTaskList();
  void RefreshTexts();
  const std::vector<std::unique_ptr<STask>>& GetTasks() const { return m_tasks; }

  // Progress entry points.
  void OnDishMade(const char* dish, COutputItem* item) override;
  void OnDishServed(const char* dish, const CItemData* served) override;
  void OnCustomerServed(const STaskCustomer& customer) override;
  void OnCustomerEntered(int order) override;
  void OnItemUpgraded(const char* item, int level, int coins, int gems, int experience,
                      CEnvironmentItem* environmentItem) override;
  // Keyword index: 0 "Tips", 1 "TipTime", 2 "ExtraCustomers", 3 "ExitTime".
  void OnApparatusUsed(const char* apparatus) override;
  void OnApparatusRepaired(const char* apparatus);
  void OnMoneyTaken(int spot);
  void ResetTakeMoneyOrder() override;
  void OnFoodWarmerItemPlaced(IItemNode* place) override;
  void OnFoodWarmerItemTaken(IItemNode* place) override;
  void OnIcePortions(int count);
  void OnBalloonLost() override;
  // Currency 0 coins, 1 gems.
  void OnFreeCurrency(int currency, int amount) override;
  void AddClaimedIncome(int amount);
  void OnLevelEnd();
  void OnLevelResult();
  void OnLevelRepeated();
  void RecheckKitchenUpgrades();
  void CheckRestaurantInfo();
  void RecheckInteriorUpgrades();
  void CheckFullTable();

  // What customers and the level write directly.
  void OnCustomerMood(int mood) override;
  // A customer left unserved.
  void OnCustomerLeft(int order) override;
  void MarkCustomerLost() override { m_bCustomerLost = true; }
  void OnTipMissed() override { m_bTipMissed = true; }
  void OnSecondRequestMissed() override { m_bCupcakesKept = false; }
  void MarkPlaceUsed(int place) override;
  void SetLastCustomerPhase(bool on) override { m_bLastCustomerPhase = on; }

  // The callers that report through the older names.
  void RecountRestaurantStats() override;
  void Refresh() override { RecheckInteriorUpgrades(); }
  void OnTableMoneyTaken(int table) override { OnMoneyTaken(table); }
  void CountRepair(IApparatus* apparatus) override;
  void OnBonusChanged(float value, int kind) override;
  void ResetLevel() override { ResetForLevel(); }
  void MarkReplayTasks() override { OnLevelRepeated(); }
  void EvaluateLevel() override { OnLevelEnd(); }
  void CloseLevel() override { OnLevelResult(); }
  void CheckIcePortionsAtOnce(int count) override { OnIcePortions(count); }

  // Tests give the wall clock.
  void SetClock(std::function<STaskClock()> clock) { m_clock = std::move(clock); }

  // Per-level observations.
  bool m_bAngrySeen = false;
  bool m_bRagingSeen = false;
  bool m_bCustomerLost = false;
  bool m_bCupcakesKept = true;
  bool m_bLastServedChild = false;
  bool m_bLastServedWoman = false;
  bool m_bLastCustomerPhase = false;
  bool m_bTipMissed = false;
  float m_fLevelTime = 0.0f;
  float m_fLastCustomerTime = 0.0f;
  std::array<bool, 10> m_placeUsed{};

private:
  // Warmer places are named by appliance and place number, which outlive
  // the item nodes.
  struct SWarmerTimer {
    std::string apparatus;
    int place;
    float seconds;
  };
  struct SRushOrder {
    int order;
    std::vector<std::string> dishes;
  };

  // The shared last step of every rule.
  void Complete(STask& task);
  void CompleteWhen(STask& task, bool reached);
  // Progress + amount, then complete at Size, else save.
  void Advance(STask& task, float amount);
  SLocationSave* CurrentBlock() const;
  CLocationData* Location() const;
  int CurrentLevelNumber() const;
  // Null when no dictionary has the phrase.
  const char* ResolveText(const std::string& phraseId) const;
  void AddRestaurantCounter();
  template <class Visit>
  void ForEach(ETaskKind kind, Visit visit);

  // Rules that look at the restaurant.
  bool IsItemAtLevel(const std::string& name, int level) const;
  bool CheckUpgradeAll(const STask& task) const;
  bool CheckRestInfo(const STask& task) const;
  bool CheckFullTableTask(const STask& task) const;
  bool IsKitchenEmpty() const;
  bool AreDishesAtOnce(const std::string& list) const;
  bool IsInPlayTime(const STask& task) const;
  void EvaluateServeWithPrior();
  void OnPlaced(const CApparatusArg* arg);
  void OnBurned();
  void OnSocialLike();

  CGameData* m_pGameData;          // not owned
  IGamePart* m_pTaskListDialog;    // not owned
  std::vector<std::unique_ptr<STask>> m_tasks;
  std::vector<SWarmerTimer> m_warmerTimers;
  std::vector<int> m_arrivalQueue;
  std::vector<int> m_enteredOrders;
  std::vector<SRushOrder> m_rushList;
  std::vector<int> m_waitingList;
  std::function<STaskClock()> m_clock;
};

} // namespace Ovenfly
