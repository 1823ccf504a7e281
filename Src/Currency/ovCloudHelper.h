#pragma once
#include "Framework/Core/Application/ulEvents.h"
#include "Src/Currency/ovCurrencyDelegate.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ulmara {
class CEventDispatcher;
}

namespace Ovenfly {
class CCurrencyManager;
}

namespace Ovenfly::Currency {

// A named part of a save record whose bytes travel as one chunk.
struct SSaveRegion {
  struct SRange {
    int32_t offset;
    // A decoded range may be shorter than its length, never below this.
    int32_t minimum;
    int32_t length;
  };
  // Of the bytes when last stored; 0 counts as changed.
  uint32_t checksum = 0;
  int32_t total = 0;
  std::vector<SRange> ranges;
};

// Region name to the chunk's bytes: one zlib stream per range, in order.
using ChunkMap = std::map<std::string, std::string>;

// Cuts the game and tutorial records into regions, finds the regions that
// changed since they were last stored, and writes a server copy back when
// it must win. Owned by the currency manager. While a conflict is being
// resolved, a wallet dialog takes the place of the loading screen.
class CloudHelper : public Ulmara::IEventHandler {
public:
  static constexpr const char* kBackupTokenSetting = "currency_cloud_backup_token";

  explicit CloudHelper(CCurrencyManager* manager);
  ~CloudHelper() override;
  CloudHelper(const CloudHelper&) = delete;
  CloudHelper& operator=(const CloudHelper&) = delete;

  ChunkMap BuildChangedChunks();
  // Map 0 first, each map in name order.
  std::vector<std::string> ListRegionNames() const;
  // True when the server's chunks replaced the records.
  bool ApplyCloudSave(const ChunkMap& chunks, bool force);
  void RecomputeChecksums(int record);
  void StoreDeviceId();
  void OnEvent(const Ulmara::SEvent* event) override;

  const std::map<std::string, SSaveRegion>& Regions(int record) const { return m_regions[record]; }
  const std::string& GetBackupToken() const { return m_sBackupToken; }
  bool IsResuming() const { return m_bResume; }
  CurrencyDelegate* GetDelegate() { return &m_delegate; }

private:
  class Listener : public CurrencyDelegate {
  public:
    explicit Listener(CloudHelper* helper) : m_pHelper(helper) {}
    void OnLoginSucceeded() override;
    void OnLoginFailed(int32_t status) override;
    void OnSessionCleared() override;
    void OnReset() override { m_pHelper->StoreDeviceId(); }

  private:
    CloudHelper* m_pHelper;
  };

  void ZeroChecksums();
  // Fills the scratch of the record with its defaults and the chunks; false
  // when a chunk does not decode or nothing was decoded.
  bool DecodeChunks(int record, const ChunkMap& chunks);

  std::map<std::string, SSaveRegion> m_regions[2];
  CCurrencyManager* m_pManager;
  int32_t m_iLargestRegion = 0;
  bool m_bResume = false;
  std::string m_sBackupToken;
  bool m_bDeviceIdDue = false;
  // The loading screen was hidden for a wallet dialog and comes back when
  // no wallet dialog is left on top.
  bool m_bLoadingHiddenForDialog = false;
  Ulmara::CEventDispatcher* m_pDispatcher = nullptr;
  Listener m_delegate{this};
  // A decoded record waits here until both records decoded.
  std::unique_ptr<uint8_t[]> m_scratch[2];
};

// The save record's save id; 0 without a bound record.
int32_t GetLocalSaveId();
// The id after 2,147,483,647 is 1.
void AdvanceSaveId();

// zlib with window bits 15; -1 on any error. Inflating must reach the
// stream's end.
int CompressRange(uint8_t* destination, size_t capacity, const uint8_t* source, size_t length);
int InflateRange(uint8_t* destination, size_t capacity, const uint8_t* source, size_t length, size_t& consumed);

} // namespace Ovenfly::Currency
