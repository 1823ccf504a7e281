#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Saves/ulSaveCallback.h"
#include "Platform/System/CriticalSection.h"

namespace Ulmara {

class CBaseDataIniter;
class CPhrase;
class ISaveDataConverter;

struct SSaveRecord {
  enum EState { Idle = 0, Loading = 1, Saving = 2 };

  // The engine's entry of the record; owned unless it is the default entry.
  CZarnSave::CEntry* entry = nullptr;
  bool ownsEntry = false;
  int32_t size = 0;
  void* data = nullptr; // owned
  CBaseDataIniter* initialiser = nullptr; // owned, may be null
  // Valid data was read, or the block was written after a failed load.
  bool loaded = false;
  // A load found no save or a corrupt one.
  bool failed = false;
  // The newest write failed; the module writes the block again later.
  bool writeFailed = false;
  int32_t state = Idle;
  // Writes asked for whose final status has not arrived.
  int32_t pendingSaves = 0;
};

// The game's persistent records. Each is a block of fixed size that the
// engine keeps in two alternating slot files; the module turns the engine's
// reports into states and flags the game polls, shows a message when a write
// fails or a save is corrupt, and writes a failed record again once every
// record is idle, at most every kRetryInterval seconds of frame time.
class CSaveModule : public IModule {
public:
  static constexpr const char* kDictionaryName = "Dictionary:System.Configs.SystemDictionary";
  static constexpr float kRetryInterval = 5.0f;

  CSaveModule();
  ~CSaveModule() override;

  bool Init() override;
  // Returns once every record is idle.
  bool Shutdown() override;
  void Update() override;

  // Once per name. The empty name uses the engine's default save. The
  // initialiser, when given, writes the defaults into the block at once.
  void* RegisterRecord(const std::string& name, int size, CBaseDataIniter* initialiser);
  // While a failed write of the record waits for its retry, the request
  // joins that retry instead of trying the disk again at once.
  void Save(const std::string& name, int value);
  // False while the record is busy or the engine is still loading.
  bool Load(const std::string& name);
  // True when no record is loading or saving.
  bool IsIdle() const;
  // Runs Update until every record is idle.
  void WaitUntilIdle();
  // For runs in which a frame number must mean the same moment every time:
  // each update waits for the loads and writes under way to report, so no
  // record's state depends on how fast the disk or its thread was.
  void SetSavesFinishEachUpdate(bool on) { m_bFinishEachUpdate = on; }
  // Null for an unregistered name.
  SSaveRecord* FindRecord(const std::string& name);

  // Null while not initialised.
  CSaveCallback* GetCallback() const { return m_pCallback; }
  // Takes ownership; null removes it.
  void SetConverter(ISaveDataConverter* converter);

  // Enables the message about a corrupt save.
  bool m_bMessages = true;

private:
  void HandleLoadStatus(const std::string& name, SSaveRecord& record);
  const CPhrase* LoadCorruptPhrase(const std::string& name) const;
  void HandleSaveStatus(const std::string& name, SSaveRecord& record);
  void RetryFailedSaves();
  void TakeReports();
  void FreeRecords();
  static void ShowPhrase(const CPhrase* text, const CPhrase* button);

  std::map<std::string, SSaveRecord> m_records;
  Platform::System::CriticalSection m_lock;
  CSaveCallback* m_pCallback = nullptr;
  ISaveDataConverter* m_pConverter = nullptr;
  const CPhrase* m_pSaveFailedPath = nullptr;
  const CPhrase* m_pSaveFailedSize = nullptr;
  const CPhrase* m_pLoadCorrupt = nullptr;
  const CPhrase* m_pOk = nullptr;
  const CPhrase* m_pRetry = nullptr;
  // The newest failed write of each record, written again when all are idle.
  std::list<SaveStatusData> m_retries;
  // A failing write's message shows once until a write succeeds.
  bool m_bSaveFailureShown = false;
  // The frame time before which failed writes are not tried again: a folder
  // that cannot be written would otherwise be tried at every idle update.
  float m_fRetryAt = 0.0f;
  bool m_bFinishEachUpdate = false;
};

inline CSaveModule* g_pSaveModule = nullptr;

} // namespace Ulmara
