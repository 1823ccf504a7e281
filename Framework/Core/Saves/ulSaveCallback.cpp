/*
 * Carries save, load and conflict reports from the reporting thread to whoever polls for them.
 * Each report is copied into a queue under one lock, so it no longer depends on the engine's
 * buffers, and the pop methods later take it out. Listeners are called with the lock released; the
 * same lock guards the swapping of listeners.
 */
#include "Framework/Core/Saves/ulSaveCallback.h"

#include <cstring>

namespace Ulmara {

using Platform::System::CriticalSectionLock;

namespace {

// Null data or a size of zero or less gives an empty vector.
std::vector<uint8_t> Copy(const void* data, int size)
{
  if (!data || size <= 0)
    return {};
  const auto* bytes = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(bytes, bytes + size);
}

// Records are pushed at the back, so the first match is the oldest. Reports of other names keep
// their places. The caller must hold the lock.
template <class Record>
Record PopNamed(std::list<Record>& queue, const std::string& name)
{
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (it->name == name) {
      Record record = std::move(*it);
      queue.erase(it);
      return record;
    }
  }
  // The default leaves valid false, which is how callers tell that nothing was queued.
  Record empty;
  empty.name = name;
  return empty;
}

} // namespace

CSaveCallback::~CSaveCallback()
{
  CriticalSectionLock lock(m_lock);
  m_loadQueue.clear();
  m_saveQueue.clear();
  m_conflictQueue.clear();
}

// The listener hears of a status before the module can: once the module has
// taken the status (and may call the record idle), the listener has run.
void CSaveCallback::OnSaveStatus(int status, CZarnSave::CEntry* entry, int value)
{
  SaveListener* listener;
  {
    CriticalSectionLock lock(m_lock);
    listener = m_pSaveListener.get();
  }
  if (listener)
    listener->Invoke(status, entry->GetPrefix(), value);
  CriticalSectionLock lock(m_lock);
  m_saveQueue.push_back({entry->GetPrefix(), true, status, value});
}

void CSaveCallback::OnLoadStatus(int status, CZarnSave::CEntry* entry, const void* data, int size)
{
  LoadListener* listener;
  {
    CriticalSectionLock lock(m_lock);
    listener = m_pLoadListener.get();
  }
  if (listener)
    listener->Invoke(status, entry->GetPrefix(), data, size);
  LoadStatusData record;
  record.name = entry->GetPrefix();
  record.valid = true;
  record.status = status;
  // Only status 1 carries a payload; any other status is queued with empty data and size 0.
  if (status == 1)
    record.data = Copy(data, size);
  // Taken from the copy, so size and data agree even when the engine passed null.
  record.size = int32_t(record.data.size());
  CriticalSectionLock lock(m_lock);
  m_loadQueue.push_back(std::move(record));
}

// Unlike the other two reports, this one is queued before its listener runs. The sizes are stored
// as passed, not measured from the copies.
void CSaveCallback::OnSaveConflict(CZarnSave::CEntry* entry, const void* data1, int size1, const void* data2,
                                   int size2)
{
  ConflictListener* listener;
  {
    CriticalSectionLock lock(m_lock);
    SaveConflictData record;
    record.valid = true;
    record.firstData = Copy(data1, size1);
    record.firstSize = size1;
    record.secondData = Copy(data2, size2);
    record.secondSize = size2;
    record.name = entry->GetPrefix();
    m_conflictQueue.push_back(std::move(record));
    listener = m_pConflictListener.get();
  }
  if (listener)
    listener->Invoke(entry->GetPrefix(), data1, unsigned(size1), data2, unsigned(size2));
}

LoadStatusData CSaveCallback::PopLoadStatus(const std::string& name)
{
  CriticalSectionLock lock(m_lock);
  return PopNamed(m_loadQueue, name);
}

SaveStatusData CSaveCallback::PopSaveStatus(const std::string& name)
{
  CriticalSectionLock lock(m_lock);
  return PopNamed(m_saveQueue, name);
}

// Conflicts are taken in order of arrival, whatever their entry; an empty queue gives a record
// with valid false.
SaveConflictData CSaveCallback::PopConflict()
{
  CriticalSectionLock lock(m_lock);
  if (m_conflictQueue.empty())
    return {};
  SaveConflictData record = std::move(m_conflictQueue.front());
  m_conflictQueue.pop_front();
  return record;
}

template <class Listener>
void CSaveCallback::Replace(std::unique_ptr<Listener>& slot, const Listener* listener)
{
  // Cloned before the lock is taken. After the swap this holds the old listener, which is
  // destroyed only after the lock is released, since locals go in reverse order.
  std::unique_ptr<Listener> copy(listener ? listener->Clone() : nullptr);
  CriticalSectionLock lock(m_lock);
  slot.swap(copy);
}

void CSaveCallback::SetSaveListener(const SaveListener* listener) { Replace(m_pSaveListener, listener); }
void CSaveCallback::SetLoadListener(const LoadListener* listener) { Replace(m_pLoadListener, listener); }
void CSaveCallback::SetConflictListener(const ConflictListener* listener) { Replace(m_pConflictListener, listener); }

} // namespace Ulmara
