#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/ulFunction.h"
#include "Platform/System/CriticalSection.h"
#include "ZarN/ZSave.h"

namespace Ulmara {

// A load report of one save entry; data holds a copy of the payload.
struct LoadStatusData {
  std::string name; // the entry's file-name prefix
  bool valid = false;
  int32_t status = 0;
  std::vector<uint8_t> data;
  int32_t size = 0;
};

struct SaveStatusData {
  std::string name; // the entry's file-name prefix
  bool valid = false;
  int32_t status = 0;
  int32_t value = 0; // the caller's value passed to Save
};

struct SaveConflictData {
  bool valid = false;
  std::vector<uint8_t> firstData;
  int32_t firstSize = 0;
  std::vector<uint8_t> secondData;
  int32_t secondSize = 0;
  std::string name = "#not-provided";
};

// Receives the engine's save and load reports on the engine's threads and
// queues them for the game thread. Listeners are called after queueing,
// outside the lock, on the reporting thread.
class CSaveCallback : public CZarnSave::CCallback {
public:
  using SaveListener = FunctionBase<void, int, const char*, int>;
  using LoadListener = FunctionBase<void, int, const char*, const void*, int>;
  using ConflictListener = FunctionBase<void, const char*, const void*, unsigned, const void*, unsigned>;

  CSaveCallback() = default;
  ~CSaveCallback() override;
  CSaveCallback(const CSaveCallback&) = delete;
  CSaveCallback& operator=(const CSaveCallback&) = delete;

  void OnSaveStatus(int status, CZarnSave::CEntry* entry, int value) override;
  void OnLoadStatus(int status, CZarnSave::CEntry* entry, const void* data, int size) override;
  void OnSaveConflict(CZarnSave::CEntry* entry, const void* data1, int size1, const void* data2, int size2) override;

  // The oldest report of the named entry; one with valid clear when none is
  // queued.
  LoadStatusData PopLoadStatus(const std::string& name);
  SaveStatusData PopSaveStatus(const std::string& name);
  SaveConflictData PopConflict();

  // Each keeps its own clone; null removes the listener.
  void SetSaveListener(const SaveListener* listener);
  void SetLoadListener(const LoadListener* listener);
  void SetConflictListener(const ConflictListener* listener);

private:
  template <class Listener>
  void Replace(std::unique_ptr<Listener>& slot, const Listener* listener);

  std::unique_ptr<SaveListener> m_pSaveListener;
  std::unique_ptr<LoadListener> m_pLoadListener;
  std::unique_ptr<ConflictListener> m_pConflictListener;
  Platform::System::CriticalSection m_lock;
  std::list<LoadStatusData> m_loadQueue;
  std::list<SaveStatusData> m_saveQueue;
  std::list<SaveConflictData> m_conflictQueue;
};

} // namespace Ulmara
