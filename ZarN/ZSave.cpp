// Save entries, the save and load tasks and slot-file input and output.
#include "ZarN/ZSave.h"
#include "Platform/System/Log.h"

#include "Platform/System/CriticalSection.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/ThreadPool.h"
#include "ZarN/ZThread.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

using Platform::System::CriticalSection;
using Platform::System::CriticalSectionLock;

// The writes, one job after another while any is queued, on the shared
// pool. A save hands its copy over without waiting for a thread to start or
// end: the game thread is held for the copy alone.
class CSaveTask {
public:
  explicit CSaveTask(CriticalSection& requestLock) : m_requestLock(requestLock) {}
  // Pending writes are finished, not dropped.
  ~CSaveTask()
  {
    for (;;) {
      {
        CriticalSectionLock lock(m_requestLock);
        if (!m_jobActive)
          return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Set by Save when it hands the task a job, cleared by RunSave when
  // nothing is left (the job's run touches nothing after); under the
  // request lock.
  bool m_jobActive = false;

private:
  CriticalSection& m_requestLock;
};

class CLoadTask : public CThread {
public:
  CLoadTask() { SetName("CLoadTask"); }
  ~CLoadTask() override { Stop(); }
  bool Run() override;

  std::atomic<CZarnSave::CEntry*> m_entry{nullptr};
};

namespace {

using CEntry = CZarnSave::CEntry;
using SRequest = CZarnSave::SRequest;

// Larger slot files are refused rather than read into memory.
constexpr long kMaxSlotFileSize = 256L << 20;

struct SaveState {
  // Requests, the current job, the entry list and the job-active flag.
  CriticalSection requestLock;
  // Every slot-file read and write, and the entries' next slots.
  CriticalSection slotFileLock;
  // One load at a time.
  CriticalSection loadLock;

  CEntry* entries = nullptr;
  CEntry* defaultEntry = nullptr;
  std::unique_ptr<SRequest> currentJob;
  std::atomic<CZarnSave::CCallback*> callback{nullptr};
  std::atomic<CZarnSave::TimeFunction> timeFunction{nullptr};

  // Last, so they end before the state they use.
  CSaveTask saveTask{requestLock};
  CLoadTask loadTask;
};

SaveState& State()
{
  static SaveState state;
  return state;
}

// The debug log of these paths.
void SaveLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SaveLog(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  Platform::System::LogTaggedV(nullptr, format, args);
  va_end(args);
}

int64_t Now()
{
  if (CZarnSave::TimeFunction function = State().timeFunction.load())
    return function();
  return int64_t(std::time(nullptr));
}

void ReportSave(int status, CEntry* entry, int userValue)
{
  if (CZarnSave::CCallback* callback = State().callback.load())
    callback->OnSaveStatus(status, entry, userValue);
}

void ReportLoad(int status, CEntry* entry, const void* payload, int size)
{
  if (CZarnSave::CCallback* callback = State().callback.load())
    callback->OnLoadStatus(status, entry, payload, size);
}

// Writes a whole slot file: 1 written, 3 not created (a symbolic link in the
// slot's place included), 4 write, flush, sync or close failed. Caller holds
// the slot-file lock.
int WriteSlotFile(const CEntry* entry, int slot, const uint8_t* data, size_t length)
{
  const std::string path = CZarnSave::GetSlotPath(entry, slot);
  // Never through a link: it would overwrite, or create, a file outside.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  std::FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (!file) {
    if (fd >= 0)
      close(fd);
    SaveLog("%s%d: Failed to create file\n", entry->GetPrefix(), slot);
    return 3;
  }
  const size_t written = std::fwrite(data, 1, length, file);
  // The data must be on the disk before the other slot is ever overwritten.
  const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  const bool closed = std::fclose(file) == 0;
  if (written != length || !flushed || !closed) {
    SaveLog("%s%d: Failed to write file (%d of %d written)\n", entry->GetPrefix(), slot, int(written), int(length));
    return 4;
  }
  return 1;
}

// Reads a whole slot file: 1 read, 4 missing, 3 a symbolic link, empty,
// short or too large. Caller holds the slot-file lock.
int ReadSlotFile(const CEntry* entry, int slot, std::vector<uint8_t>& data)
{
  const std::string path = CZarnSave::GetSlotPath(entry, slot);
  // A link is refused like a damaged slot; its target is no save of ours.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  const bool isLink = fd < 0 && errno == ELOOP;
  // A slot not written yet is no fault: a first run, or a first save.
  const bool missing = fd < 0 && errno == ENOENT;
  std::FILE* file = fd >= 0 ? fdopen(fd, "rb") : nullptr;
  if (!file) {
    if (fd >= 0)
      close(fd);
    if (!missing)
      SaveLog("%s%d:Failed to open file\n", entry->GetPrefix(), slot);
    return isLink ? 3 : 4;
  }
  long length = -1;
  if (std::fseek(file, 0, SEEK_END) == 0)
    length = std::ftell(file);
  std::rewind(file);
  if (length == 0) {
    SaveLog("%s%d:Zero length file\n", entry->GetPrefix(), slot);
    std::fclose(file);
    return 3;
  }
  if (length < 0 || length > kMaxSlotFileSize) {
    SaveLog("%s%d:Failed to read file (%d of %d read)\n", entry->GetPrefix(), slot, 0, int(length));
    std::fclose(file);
    return 3;
  }
  data.resize(size_t(length));
  const size_t got = std::fread(data.data(), 1, data.size(), file);
  std::fclose(file);
  if (got != data.size()) {
    SaveLog("%s%d:Failed to read file (%d of %d read)\n", entry->GetPrefix(), slot, int(got), int(length));
    data.clear();
    return 3;
  }
  return 1;
}

// The time of the newest valid slot of the entry; 0 when none is valid.
// Caller holds the slot-file lock.
int64_t NewestSlotTime(const CEntry* entry)
{
  int64_t newest = 0;
  for (int slot = 0; slot < 2; ++slot) {
    std::vector<uint8_t> data;
    if (ReadSlotFile(entry, slot, data) != 1)
      continue;
    const CZarnSave::SSlotInfo info = CZarnSave::OpenSlot(data.data(), data.size());
    if (info.valid)
      newest = std::max(newest, info.time);
  }
  return newest;
}

} // namespace

// ---- entries ----

CZarnSave::CEntry::CEntry(const char* prefix)
    : m_prefix(prefix ? prefix : "")
    , m_secondName(m_prefix.empty() ? "common" : m_prefix)
{
  SaveState& state = State();
  CriticalSectionLock lock(state.requestLock);
  m_next = state.entries;
  state.entries = this;
  if (m_prefix.empty())
    state.defaultEntry = this;
}

CZarnSave::CEntry::~CEntry()
{
  SaveState& state = State();
  {
    CriticalSectionLock lock(state.requestLock);
    for (CEntry** link = &state.entries; *link; link = &(*link)->m_next) {
      if (*link == this) {
        *link = m_next;
        break;
      }
    }
    if (state.defaultEntry == this)
      state.defaultEntry = nullptr;
    m_pending.reset();
  }
  // A task may be working for this entry right now.
  while (true) {
    bool inUse;
    {
      CriticalSectionLock lock(state.requestLock);
      inUse = state.currentJob && state.currentJob->entry == this;
    }
    inUse = inUse || (state.loadTask.m_entry.load() == this && !state.loadTask.IsFinished());
    if (!inUse)
      break;
    SleepOneMillisecond();
  }
}

// ---- interface ----

void CZarnSave::SetCallback(CCallback* callback) { State().callback.store(callback); }
CZarnSave::CCallback* CZarnSave::GetCallback() { return State().callback.load(); }
void CZarnSave::SetTimeFunction(TimeFunction function) { State().timeFunction.store(function); }

CZarnSave::CEntry* CZarnSave::GetDefaultEntry()
{
  SaveState& state = State();
  CriticalSectionLock lock(state.requestLock);
  return state.defaultEntry;
}

std::string CZarnSave::GetSlotPath(const CEntry* entry, int slot)
{
  return Platform::System::GetDataFolder() + "Saves/" + entry->m_prefix + std::to_string(slot) + ".save";
}

// Made before every save and load: the data folder may change (tests, the
// shell's option) and the folder may vanish while the program runs.
void CZarnSave::PrepareFolder()
{
  std::error_code ignored; // a missing folder shows up as a failed write
  std::filesystem::create_directories(Platform::System::GetDataFolder() + "Saves", ignored);
}

void CZarnSave::QueuePending(CEntry* entry, std::unique_ptr<SRequest> request)
{
  if (entry->m_pending) {
    ReportSave(2, entry, entry->m_pending->userValue);
    entry->m_pending.reset();
  }
  request->pending = true;
  entry->m_pending = std::move(request);
}

std::unique_ptr<CZarnSave::SRequest> CZarnSave::TakeFirstPending()
{
  for (CEntry* entry = State().entries; entry; entry = entry->m_next) {
    if (entry->m_pending) {
      entry->m_pending->pending = false;
      return std::move(entry->m_pending);
    }
  }
  return nullptr;
}

void CZarnSave::Save(CEntry* entry, const void* data, uint32_t size, int userValue)
{
  if (!entry)
    return;
  auto request = std::make_unique<SRequest>();
  request->entry = entry;
  request->buffer.resize(kHeaderSize + size_t(size));
  if (size)
    std::memcpy(request->buffer.data() + kHeaderSize, data, size);
  request->size = size;
  request->userValue = userValue;

  SaveState& state = State();
  {
    CriticalSectionLock lock(state.requestLock);
    if (state.saveTask.m_jobActive) {
      QueuePending(entry, std::move(request));
      return;
    }
    state.currentJob = TakeFirstPending();
    if (state.currentJob)
      QueuePending(entry, std::move(request));
    else
      state.currentJob = std::move(request);
    state.saveTask.m_jobActive = true;
  }
  // Outside the lock: the task takes it first thing.
  Platform::System::RunAsync(
      [] {
        while (RunSave()) {
        }
      },
      Platform::System::WorkItemPriority::Normal);
}

int CZarnSave::WriteJob(SRequest& job)
{
  PrepareFolder(); // here, not on the game thread: it asks the file system
  SaveState& state = State();
  CriticalSectionLock lock(state.slotFileLock);
  CEntry* entry = job.entry;
  if (!entry->m_newestTimeKnown) {
    entry->m_newestTime = NewestSlotTime(entry);
    entry->m_newestTimeKnown = true;
  }
  // Later than every valid copy, whatever the clock says; a copy may already
  // carry the last second there is.
  const int64_t newest = entry->m_newestTime;
  const int64_t time = std::max(Now(), newest == INT64_MAX ? newest : newest + 1);
  SealSlot(job.buffer.data(), job.size, time);
  const int slot = entry->m_nextSlot;
  const int result = WriteSlotFile(entry, slot, job.buffer.data(), job.buffer.size());
  // After a failed write the other slot still holds the newest good copy.
  if (result != 1)
    return result;
  entry->m_nextSlot = 1 - slot;
  entry->m_newestTime = time;
  // Equal times load slot 0, so a copy that could not be stamped later must
  // be there too; written only now that slot 1 holds it safely.
  if (time == newest && slot == 1)
    return WriteSlotFile(entry, 0, job.buffer.data(), job.buffer.size());
  return 1;
}

bool CZarnSave::RunSave()
{
  SaveState& state = State();
  SRequest* job;
  {
    CriticalSectionLock lock(state.requestLock);
    job = state.currentJob.get();
  }
  ReportSave(0, job->entry, job->userValue);
  const int result = WriteJob(*job);
  ReportSave(result, job->entry, job->userValue);

  CriticalSectionLock lock(state.requestLock);
  state.currentJob = TakeFirstPending();
  state.saveTask.m_jobActive = state.currentJob != nullptr;
  // The next save may come the moment it sees the task is done: it should
  // find this thread idle rather than start another.
  if (!state.saveTask.m_jobActive)
    Platform::System::ThreadPool::WorkItemEnding();
  return state.saveTask.m_jobActive;
}

bool CZarnSave::StartLoad(CEntry* entry)
{
  if (!entry)
    return false;
  PrepareFolder();
  SaveState& state = State();
  if (!state.loadTask.IsFinished())
    return false;
  {
    CriticalSectionLock lock(state.loadLock);
    state.loadTask.m_entry.store(entry);
  }
  state.loadTask.Start();
  return true;
}

bool CLoadTask::Run()
{
  SaveState& state = State();
  CriticalSectionLock lock(state.loadLock);
  CZarnSave::RunLoad(m_entry.load());
  return false;
}

void CZarnSave::RunLoad(CEntry* entry)
{
  SaveState& state = State();
  ReportLoad(0, entry, nullptr, 0);

  std::vector<uint8_t> raw[2];
  std::vector<uint8_t> plain[2];
  SSlotInfo info[2];
  int chosen = -1;
  int result;
  {
    CriticalSectionLock lock(state.slotFileLock);
    int code[2];
    for (int slot = 0; slot < 2; ++slot)
      code[slot] = ReadSlotFile(entry, slot, raw[slot]);

    if (code[0] != 1 && code[1] != 1) {
      result = code[1];
    } else {
      for (int slot = 0; slot < 2; ++slot) {
        if (code[slot] != 1)
          continue;
        plain[slot] = raw[slot];
        info[slot] = OpenSlot(plain[slot].data(), plain[slot].size());
        if (!info[slot].valid) {
          SaveLog("%s%d corruption detected\n", entry->GetPrefix(), slot);
          code[slot] = 3;
        }
      }
      if (!info[0].valid && !info[1].valid) {
        result = 3;
      } else {
        // Rebuild a bad slot from the good one.
        for (int slot = 0; slot < 2; ++slot) {
          if (info[slot].valid)
            continue;
          const std::vector<uint8_t>& good = raw[1 - slot];
          const int written = WriteSlotFile(entry, slot, good.data(), good.size());
          if (written != 1)
            SaveLog("%s%d restoring failed: %d\n", entry->GetPrefix(), slot, written);
        }
        // The later time wins; on equal times the first valid slot.
        if (info[0].valid && info[1].valid)
          chosen = info[1].time > info[0].time ? 1 : 0;
        else
          chosen = info[0].valid ? 0 : 1;
        result = 1;
      }
    }
    for (int slot = 0; slot < 2; ++slot)
      if (code[slot] != 1 && code[slot] != 4)
        SaveLog("%s%d load failed: %d\n", entry->GetPrefix(), slot, code[slot]);
    entry->m_nextSlot = chosen < 0 ? 1 : 1 - chosen;
    entry->m_newestTime = chosen < 0 ? 0 : info[chosen].time;
    entry->m_newestTimeKnown = true;
  }

  if (chosen >= 0) {
    const SSlotInfo& slot = info[chosen];
    ReportLoad(1, entry, plain[chosen].data() + slot.payloadOffset, int(slot.size));
  } else {
    ReportLoad(result, entry, nullptr, 0);
  }
}

namespace {
// The entry of the common save, present from program start.
CZarnSave::CEntry s_defaultEntry("");
} // namespace
