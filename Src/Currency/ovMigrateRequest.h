#pragma once
#include "Src/Currency/ovRequest.h"
#include "ZarN/ZThread.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ovenfly {
struct SSaveData;
}

namespace Ovenfly::Currency {

// What the migration reads, copied on the game thread so that the worker
// never walks records the game changes meanwhile.
struct SMigrationSource {
  struct SRestaurant {
    int32_t number = 0;
    int32_t cupcakeApparatus = -1;
    int32_t limitedIngredient = -1;
    int32_t offerMachineType = 0;
  };
  SMigrationSource();
  ~SMigrationSource();
  // The bound records and the game data as they are now.
  static std::unique_ptr<SMigrationSource> Take();

  std::unique_ptr<SSaveData> save;
  // Coins and gems of the pending result messages.
  std::vector<std::pair<int32_t, int32_t>> pendingAmounts;
  int64_t gameTime = 0;
  // The configured restaurants with a save block, in number order.
  std::vector<SRestaurant> restaurants;
};

struct SMigrationRecord {
  std::map<std::string, int64_t> numbers;
  // Command name to JSON text.
  std::map<std::string, std::string> texts;
};

SMigrationRecord BuildMigrationRecord(const SMigrationSource& source);

// Moves a player's local progress into a new wallet account. A worker
// builds the record before the request can be sent.
class MigrateRequest : public Request {
public:
  explicit MigrateRequest(ICurrencyManager* owner);
  ~MigrateRequest() override;

  void Send(const currency::RefOrString& token) override;
  void OnSuccess() override;
  void OnFailure(int32_t status) override;
  void Retry() override;
  void Step() override;

  class WorkerThread : public CThread {
  public:
    WorkerThread(std::unique_ptr<SMigrationSource> source, SMigrationRecord* record)
        : m_pSource(std::move(source)), m_pRecord(record)
    {
    }
    ~WorkerThread() override { Stop(); }
    bool Run() override;

  private:
    std::unique_ptr<SMigrationSource> m_pSource;
    SMigrationRecord* m_pRecord;
  };

  bool m_bWorkerStarted = false;
  SMigrationRecord m_record;

private:
  std::unique_ptr<WorkerThread> m_pWorker;
};

} // namespace Ovenfly::Currency
