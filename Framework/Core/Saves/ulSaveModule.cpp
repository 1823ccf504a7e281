/*
 * Keeps named memory blocks and moves them to and from the engine's save entries. Save and Load
 * only start the work and mark the record busy; the engine's answers wait in the callback's queues
 * until Update takes them and sets states and flags. So a record becomes idle again only if Update
 * keeps running, which WaitUntilIdle does itself. Failed writes collect in m_retries and are
 * started again from an idle Update once the retry time has passed.
 */
#include "Framework/Core/Saves/ulSaveModule.h"
#include "Platform/System/Log.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Saves/ulDataIniter.h"
#include "Framework/Text/ulDictionary.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Platform/System/Wait.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZOsServices.h"
#include "ZarN/ZTimer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Ulmara {

namespace {

void SaveWarning(const char* text, const char* name)
{
  Platform::System::LogTagged("SaveModule", "%s \"%s\"", text, name);
}

const CDictionary* SystemDictionary()
{
  CResourceManager* manager = CResourceManager::GetInstance();
  auto* resource =
      dynamic_cast<CResourceDictionary*>(manager ? manager->FindResource(CSaveModule::kDictionaryName) : nullptr);
  return resource ? resource->GetDictionary() : nullptr;
}

} // namespace

CSaveModule::CSaveModule() : IModule("SaveModule", ModuleId::Save, 6) {}

CSaveModule::~CSaveModule()
{
  Shutdown();
  // Shutdown returns early on a module that is not initialised, so records registered without Init
  // are freed here.
  FreeRecords();
  delete m_pConverter;
}

void CSaveModule::FreeRecords()
{
  for (auto& [name, record] : m_records) {
    delete record.initialiser;
    std::free(record.data);
    // Waits for a task still working for the entry.
    if (record.ownsEntry)
      delete record.entry;
  }
  m_records.clear();
}

bool CSaveModule::Init()
{
  if (!IModule::Init())
    return false;
  const CDictionary* dictionary = SystemDictionary();
  // A missing dictionary is not an error: the phrases stay null and saving still works.
  if (!dictionary)
    SaveWarning("messages have no text without", kDictionaryName);
  auto find = [dictionary](const char* id) -> const CPhrase* {
    return dictionary ? dictionary->FindPhrase(id) : nullptr;
  };
  m_pSaveFailedPath = find("SAVE_FAILEDPATH");
  m_pSaveFailedSize = find("SAVE_FAILEDSIZE");
  m_pLoadCorrupt = find("LOAD_CORRUPT");
  m_pOk = find("OK");
  m_pRetry = find("RETRY");
  m_pCallback = new CSaveCallback();
  CZarnSave::SetCallback(m_pCallback);
  return true;
}

bool CSaveModule::Shutdown()
{
  if (!m_bInitialised)
    return false;
  // Needs the callback, because Update takes no reports without it and the records would stay
  // busy.
  WaitUntilIdle();
  m_retries.clear();
  // Ends the life of every block RegisterRecord returned. It comes before the callback is removed,
  // since an entry's task may still report while its deletion waits.
  FreeRecords();
  CZarnSave::SetCallback(nullptr);
  delete m_pCallback;
  m_pCallback = nullptr;
  m_pSaveFailedPath = m_pSaveFailedSize = m_pLoadCorrupt = m_pOk = m_pRetry = nullptr;
  return IModule::Shutdown();
}

void CSaveModule::SetConverter(ISaveDataConverter* converter)
{
  delete m_pConverter;
  m_pConverter = converter;
}

// Takes ownership of the initialiser in every case. A repeated name returns the first block and
// ignores the new size. The block keeps its address until the records are freed.
void* CSaveModule::RegisterRecord(const std::string& name, int size, CBaseDataIniter* initialiser)
{
  auto [it, added] = m_records.try_emplace(name);
  SSaveRecord& record = it->second;
  if (!added) {
    SaveWarning("record registered twice:", name.c_str());
    delete initialiser;
    return record.data;
  }
  if (name.empty()) {
    record.entry = CZarnSave::GetDefaultEntry();
  } else {
    record.entry = new CZarnSave::CEntry(name.c_str());
    record.ownsEntry = true;
  }
  record.size = size;
  // Zeroed, so bytes the initialiser leaves alone are 0; at least one byte is requested even for
  // size 0.
  record.data = std::calloc(size_t(std::max(size, 1)), 1);
  record.initialiser = initialiser;
  if (initialiser) {
    // The block must be handed over first, because Init fills the remembered pointer.
    initialiser->SetData(record.data);
    initialiser->Init();
  }
  return record.data;
}

SSaveRecord* CSaveModule::FindRecord(const std::string& name)
{
  auto it = m_records.find(name);
  return it == m_records.end() ? nullptr : &it->second;
}

void CSaveModule::Save(const std::string& name, int value)
{
  SSaveRecord* record = FindRecord(name);
  if (!record) {
    SaveWarning("no record", name.c_str());
    return;
  }
  auto retry = std::find_if(m_retries.begin(), m_retries.end(),
                            [&name](const SaveStatusData& failed) { return failed.name == name; });
  // If a write fails at frame time 10, a Save at 12 only replaces the value. The retry, from 15
  // on, writes the block as it stands then, so newer data is included.
  if (retry != m_retries.end() && Zarn::GetFrameTime() < m_fRetryAt) {
    retry->value = value;
    return;
  }
  record->state = SSaveRecord::Saving;
  // Saves of one record may overlap; the count keeps it busy until the last one has reported.
  ++record->pendingSaves;
  CZarnSave::Save(record->entry, record->data, uint32_t(record->size), value);
}

bool CSaveModule::Load(const std::string& name)
{
  SSaveRecord* record = FindRecord(name);
  if (!record) {
    SaveWarning("no record", name.c_str());
    return false;
  }
  if (record->state != SSaveRecord::Idle)
    return false;
  // Set before the start, since TakeReports looks for load reports only on records in this state.
  record->state = SSaveRecord::Loading;
  if (CZarnSave::StartLoad(record->entry))
    return true;
  // Nothing will report for a load that never started.
  record->state = SSaveRecord::Idle;
  return false;
}

// True as well when no record is registered.
bool CSaveModule::IsIdle() const
{
  return std::all_of(m_records.begin(), m_records.end(),
                     [](const auto& pair) { return pair.second.state == SSaveRecord::Idle; });
}

void CSaveModule::WaitUntilIdle()
{
  while (!IsIdle()) {
    Platform::System::Wait(1);
    Update();
  }
}

void CSaveModule::Update()
{
  // If the lock is already taken, this update is skipped rather than blocking the caller.
  if (!m_lock.TryEnter())
    return;
  // Adopts the lock TryEnter took, so every return below releases it.
  std::lock_guard<Platform::System::CriticalSection> hold(m_lock, std::adopt_lock);
  if (!m_pCallback)
    return;
  if (IsIdle()) {
    RetryFailedSaves();
    // Normally the reports of retries just started are left to later updates; with the flag set
    // they are awaited below.
    if (!m_bFinishEachUpdate)
      return;
  }
  TakeReports();
  while (m_bFinishEachUpdate && !IsIdle()) {
    Platform::System::Wait(1);
    TakeReports();
  }
}

// Takes at most one report per record and call, so a record with two pending saves needs at least
// two calls.
void CSaveModule::TakeReports()
{
  for (auto& [name, record] : m_records) {
    if (record.state == SSaveRecord::Loading)
      HandleLoadStatus(name, record);
    else if (record.state == SSaveRecord::Saving)
      HandleSaveStatus(name, record);
  }
}

void CSaveModule::RetryFailedSaves()
{
  if (m_retries.empty() || Zarn::GetFrameTime() < m_fRetryAt)
    return;
  std::list<SaveStatusData> retries;
  // Emptied first, so that new failures build a fresh list and Save finds no waiting retry to
  // join.
  retries.swap(m_retries);
  for (const SaveStatusData& retry : retries)
    Save(retry.name, retry.value);
}

void CSaveModule::HandleLoadStatus(const std::string& name, SSaveRecord& record)
{
  LoadStatusData status = m_pCallback->PopLoadStatus(record.entry->GetPrefix());
  if (!status.valid)
    return;
  // Status 0 leaves the record loading, so the next update looks again. Statuses 3 and 4 end the
  // load without touching the block, which keeps its defaults if nothing has changed them.
  switch (status.status) {
  case 0: break;
  case 1:
    record.state = SSaveRecord::Idle;
    // A payload of another size, say 48 bytes for a 64-byte record, needs a converter; without one
    // it is fatal.
    if (status.size == record.size)
      std::memcpy(record.data, status.data.data(), size_t(record.size));
    else if (m_pConverter)
      m_pConverter->Convert(record.data, record.size, status.data.data(), status.size);
    else
      ZARN_FATAL("Data size mismatch!");
    record.loaded = true;
    break;
  case 3:
    record.state = SSaveRecord::Idle;
    SaveWarning("damaged; starts from its defaults:", name.c_str());
    if (m_bMessages)
      ShowPhrase(LoadCorruptPhrase(name), m_pOk);
    record.failed = true;
    break;
  case 4:
    // A first run has no save: no message.
    record.state = SSaveRecord::Idle;
    record.failed = true;
    break;
  default: break;
  }
}

void CSaveModule::HandleSaveStatus(const std::string& name, SSaveRecord& record)
{
  SaveStatusData status = m_pCallback->PopSaveStatus(record.entry->GetPrefix());
  if (!status.valid)
    return;
  // An interim report: it does not count as one of the pending writes' final answers.
  if (status.status == 0) {
    record.state = SSaveRecord::Saving;
    return;
  }
  // With two saves pending, the first final report leaves 1 and the record stays busy; the second
  // makes it idle. A failed write counts as finished too.
  if (--record.pendingSaves <= 0) {
    record.pendingSaves = 0;
    record.state = SSaveRecord::Idle;
  }
  switch (status.status) {
  case 1:
    // After a load that found nothing usable, the first good write makes the block count as
    // loaded.
    if (record.failed) {
      record.loaded = true;
      record.failed = false;
    }
    record.writeFailed = false;
    m_bSaveFailureShown = false;
    break;
  case 3:
  case 4: {
    // One message covers a run of failures: none appears while another record's retry is waiting
    // or before some write has succeeded.
    if (m_retries.empty() && !m_bSaveFailureShown) {
      ShowPhrase(status.status == 3 ? m_pSaveFailedPath : m_pSaveFailedSize, m_pRetry);
      m_bSaveFailureShown = true;
    }
    record.writeFailed = true;
    // Only the newest failed write of a record is written again.
    m_retries.remove_if([&name](const SaveStatusData& retry) { return retry.name == name; });
    // The report carries the entry's prefix, but Save looks records up by their registered name.
    status.name = name;
    m_retries.push_back(std::move(status));
    // Counted from after the message, which may wait for the player.
    m_fRetryAt = Zarn::GetFrameTime() + kRetryInterval;
    break;
  }
  default: break;
  }
}

// Only one record may be lost while the others load: a record's own phrase,
// when the dictionary has one, tells the player which.
const CPhrase* CSaveModule::LoadCorruptPhrase(const std::string& name) const
{
  // A record named "Profile" would look for "LOAD_CORRUPT_Profile"; the unnamed record goes
  // straight to the general phrase.
  const CDictionary* dictionary = name.empty() ? nullptr : SystemDictionary();
  const CPhrase* own = dictionary ? dictionary->FindPhrase(("LOAD_CORRUPT_" + name).c_str()) : nullptr;
  return own ? own : m_pLoadCorrupt;
}

void CSaveModule::ShowPhrase(const CPhrase* text, const CPhrase* button)
{
  // Either phrase may be null when the dictionary lacks it; its text is then passed as null.
  Zarn::ShowMessage(text ? text->GetCurrentText() : nullptr, button ? button->GetCurrentText() : nullptr);
}

} // namespace Ulmara
