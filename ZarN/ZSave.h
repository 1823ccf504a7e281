#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Named blocks of save data, each kept as two alternating slot files in the
// "Saves" folder of the application's data folder, so an interrupted write
// never destroys the last good copy. Writes run on a save task and loads on a
// load task; both report through one callback.
//
// Slot file (little-endian): u32 magic 123456789, u32 payload size n,
// i64 time of writing (seconds since 1970), u32 magic 987654321, u32 outer
// checksum of the n + 4 bytes from offset 24, u32 inner checksum of the plain
// payload, then the n payload bytes scrambled. An older layout without magics
// and time (u32 n, u32 outer, u32 inner, payload at 12) is still read.
class CZarnSave {
public:
  class CEntry;

  struct SRequest {
    CEntry* entry = nullptr;
    std::vector<uint8_t> buffer; // kHeaderSize bytes of room, then the payload
    uint32_t size = 0;
    bool pending = false;
    int userValue = 0;
  };

  // One named save. Entries form one global list, newest first; the one with
  // an empty prefix is the default entry (files "0.save" and "1.save").
  class CEntry {
  public:
    explicit CEntry(const char* prefix);
    // Waits for a write or load of this entry that is under way.
    ~CEntry();
    CEntry(const CEntry&) = delete;
    CEntry& operator=(const CEntry&) = delete;

    const char* GetPrefix() const { return m_prefix.c_str(); }
    // "common" for the default entry, else the prefix; not used here.
    const char* GetSecondName() const { return m_secondName.c_str(); }

  private:
    friend class CZarnSave;
    std::string m_prefix;
    std::string m_secondName;
    CEntry* m_next = nullptr;
    std::unique_ptr<SRequest> m_pending;
    // The slot the next write goes to: away from the newest valid copy.
    int m_nextSlot = 1;
    // The time of the newest valid copy, once read or written this run. A
    // clock set back must not make new copies lose to an old one.
    int64_t m_newestTime = 0;
    bool m_newestTimeKnown = false;
  };

  // Status codes. Save: 0 starting, 1 written, 2 replaced by a newer request
  // before it was written, 3 file not created, 4 write, flush or close failed.
  // Load: 0 starting, 1 loaded, 3 no usable slot, 4 no save file.
  class CCallback {
  public:
    virtual ~CCallback() = default;
    virtual void OnSaveStatus(int status, CEntry* entry, int userValue) = 0;
    virtual void OnLoadStatus(int status, CEntry* entry, const void* payload, int size) = 0;
    // Never called by the engine.
    virtual void OnSaveConflict(CEntry* entry, const void* data1, int size1, const void* data2, int size2) = 0;
  };

  static constexpr uint32_t kMagic = 123456789;
  static constexpr uint32_t kSecondMagic = 987654321;
  static constexpr uint32_t kHeaderSize = 28;
  static constexpr uint32_t kOldHeaderSize = 12;

  // Copies the data at once and schedules a write; no file work here.
  static void Save(CEntry* entry, const void* data, uint32_t size, int userValue);
  // Starts loading the entry; false while a load is still running.
  static bool StartLoad(CEntry* entry);

  static void SetCallback(CCallback* callback);
  static CCallback* GetCallback();
  static CEntry* GetDefaultEntry();

  // The slot file of an entry in the current data folder.
  static std::string GetSlotPath(const CEntry* entry, int slot);

  static uint32_t Checksum(const uint8_t* data, uint32_t length);
  // XORs the payload with the save key and the four inner-checksum bytes;
  // its own inverse.
  static void Scramble(uint8_t* payload, uint32_t size, const uint8_t checksumBytes[4]);
  // Fills the header of a buffer of kHeaderSize + size bytes whose payload
  // starts at kHeaderSize, and scrambles the payload.
  static void SealSlot(uint8_t* buffer, uint32_t size, int64_t time);

  struct SSlotInfo {
    bool valid = false;
    int64_t time = 0; // 0 for the older layout and for invalid slots
    uint32_t payloadOffset = 0;
    uint32_t size = 0;
  };
  // Checks a whole slot file held in memory and unscrambles its payload in
  // place.
  static SSlotInfo OpenSlot(uint8_t* buffer, size_t length);

  // The clock that stamps writes (null: the system clock); tests set it.
  using TimeFunction = int64_t (*)();
  static void SetTimeFunction(TimeFunction function);

private:
  friend class CLoadTask;
  static void QueuePending(CEntry* entry, std::unique_ptr<SRequest> request);
  // Moves the first waiting request out of its entry; null when none waits.
  static std::unique_ptr<SRequest> TakeFirstPending();
  // Writes the current job and takes the next one; false when none is left.
  static bool RunSave();
  static int WriteJob(SRequest& job);
  static void RunLoad(CEntry* entry);
  static void PrepareFolder();
};
