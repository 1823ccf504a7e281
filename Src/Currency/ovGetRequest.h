#pragma once
#include "Src/Currency/ovRequest.h"
#include "ZarN/ZThread.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Ovenfly::Currency {

// One restaurant as the server sees it.
struct SServerLocation {
  bool bought = false;
  bool specialAppliance = false;
  int32_t unlockedLevels = 0;
  int32_t cupcakes = 0;
  // -1: the server named none.
  int32_t challengeState = -1;
  int32_t automaticMachine = 0;
  std::map<int32_t, int32_t> appliances;
  std::map<int32_t, int32_t> ingredients;
  std::map<int32_t, int32_t> interior;
};

// One reward of an answer: its label ("for") and its amounts by name.
struct SServerReward {
  std::string label;
  std::map<std::string, int32_t> amounts;
};

using ServerValues = std::map<std::string, uint64_t>;

// The answer's data stamp travels as its rewards iterator; a value no stamp
// can be reads as none.
uint64_t DataStampOf(double iterator);

// Fetches the player's state as the server keeps it. In active mode the
// server wins: rewards become pending amounts and gifts, the totals and the
// restaurants are corrected to its values. A cancelled GET ignores its
// answer.
class GetRequest : public Request {
public:
  // Reads the restaurant values off the thread that asked.
  class WorkerThread : public CThread {
  public:
    WorkerThread(std::vector<SServerLocation>* records, const ServerValues* values)
        : m_pRecords(records), m_pValues(values)
    {
    }
    ~WorkerThread() override { Stop(); }
    bool Run() override;

  private:
    std::vector<SServerLocation>* m_pRecords;
    const ServerValues* m_pValues;
  };

  GetRequest(ICurrencyManager* owner, bool reload, std::vector<std::string> keys);

  void Send(const currency::RefOrString& token) override;
  void Cancel(int reason) override;
  void OnSuccess() override;
  void OnFailure(int32_t status) override;
  void Retry() override;

  // Record r - 1 of restaurant r gets the values named "D:r:c" or
  // "D:r:c:i"; other names are ignored.
  static void ParseLocationValues(std::vector<SServerLocation>& records, const ServerValues& values);
  static std::vector<SServerReward> ParseRewards(const std::vector<std::string>& texts);
  void ApplyRewards(const std::vector<SServerReward>& rewards);
  static void LogRewards(const std::vector<std::string>& texts);

  void Reconcile();
  void ReconcileTotals();
  void ReconcileCoins(int64_t server);
  void ReconcileGems(int64_t server);
  void ReconcileLevelXp(int64_t experience, int64_t level);
  // The rules of one restaurant; each answers whether it changed something.
  bool ReconcileRestaurantState(int location);
  bool ReconcileLevelLocks(int location);
  bool ReconcileChallenge(int location);
  bool ReconcileIngredients(int location);
  bool ReconcileAppliances(int location);
  bool ReconcileAutomaticMachine(int location);
  bool ReconcileInterior(int location);
  // The raised levels of the restaurant go to its tasks.
  void ReportUpgrades(int location);

  // Empty: every value.
  std::vector<std::string> m_keys;
  std::vector<SServerLocation> m_locations;
  ServerValues m_values;
  std::vector<SServerReward> m_rewards;
  // (item name, level) of the restaurant being reconciled.
  std::vector<std::pair<std::string, int32_t>> m_upgrades;
  bool m_bReload;
  bool m_bCancelled = false;

private:
  void SetPendingNotification();
  WorkerThread m_worker{&m_locations, &m_values};
};

} // namespace Ovenfly::Currency
